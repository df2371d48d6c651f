// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

// The window's sizes are given with its frame, in logical pixels, and must
// come out exact in the screen's pixels at any density.  The window system
// counts the frame in its own (device) pixels and Qt sets the client in
// whole logical pixels, each scaled and rounded.

// The frame that the window system puts around a top-level window, in
// device pixels: read from the X server where it tells it, else Qt's
// logical frame scaled back.
QMargins CadreNatif(const QWidget& fenetre);

// The logical client side whose device size plus the frame's (device
// pixels) comes nearest the outer side wanted; with auMoins, the smallest
// whose outer side is not below it.  origine: the client's logical
// position on that axis, for a window's geometry (Qt rounds both of its
// ends); 0 for a size alone (the minimum).
int CoteClient(int exterieur, qreal ratio, int cadre, bool auMoins, int origine = 0);
