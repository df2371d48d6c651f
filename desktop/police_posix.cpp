// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/police.h"

#include <QFontDatabase>
#include <QStringList>

void EnregistrerTahoma()
{
    // A static's initialiser runs once, even with concurrent callers. The loop stops at the first
    // file that loads, since addApplicationFont returns -1 on failure.
    static const bool fait = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            for (const char* chemin : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
                if (QFontDatabase::addApplicationFont(QString::fromLatin1(chemin)) >= 0)
                    break;
        return true;
    }();
    Q_UNUSED(fait);
}
