// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/police.h"

#include <QApplication>
#include <QFont>

QFont PoliceFenetre()
{
    EnregistrerTahoma();
    QFont police(QStringLiteral("Tahoma"));
    police.setPixelSize(11);
    // Where Tahoma is missing all the same, a sans-serif like it, never the
    // serif that a plain fallback gives on Windows.
    police.setStyleHint(QFont::SansSerif);
    return police;
}

void AppliquerPoliceProgramme()
{
    // Without a class name this also drops the fonts that the platform theme
    // gives per class (menus, message boxes, tooltips, item views...).
    QApplication::setFont(PoliceFenetre());
}
