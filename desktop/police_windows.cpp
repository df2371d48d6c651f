// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/police.h"

#include <QFontDatabase>
#include <QStringList>

// Tahoma is one of Windows' own fonts.  Where the system lacks it (Wine,
// Qt's offscreen platform, which sees no system font), the copy built into
// the program: no file path, which Windows would take on the working
// folder's drive.
void EnregistrerTahoma()
{
    static const bool fait = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            QFontDatabase::addApplicationFont(QStringLiteral(":/polices/tahoma.ttf"));
        return true;
    }();
    Q_UNUSED(fait);
}
