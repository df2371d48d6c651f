// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

// The frame the window system itself reports around the window, in device
// pixels; false where it tells none (Qt's margins are then used).
bool CadreDuSysteme(const QWidget& fenetre, QMargins& cadre);
