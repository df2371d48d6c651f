#pragma once

class QFont;

// The window font: Tahoma, 11-pixel characters (8 points at 96 dpi),
// registered from Debian's fonts-wine copy where the system lacks it.
QFont PoliceFenetre();

// Makes it the font of every part of the program: menus, boxes, dialogs,
// tooltips.
void AppliquerPoliceProgramme();
