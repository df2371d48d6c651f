// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFont;

// The window font: Tahoma, 11-pixel characters (8 points at 96 dpi).
QFont PoliceFenetre();

// Makes Tahoma known where the system lacks it: on Linux from Debian's
// fonts-wine copy; Windows has its own.  Once per run; PoliceFenetre calls it.
void EnregistrerTahoma();

// Makes it the font of every part of the program: menus, boxes, dialogs,
// tooltips.
void AppliquerPoliceProgramme();
