// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/interactions.h"

// Qt's colour-picking dialog, opened on a colour (0x00BBGGRR) with the given
// custom slots (first row, then second row); the chosen colour, or nothing
// when cancelled.  On confirm, perso takes back the dialog's slots.
std::optional<quint32> CouleurQt(QWidget* parent, quint32 initiale, TInteractions::CouleursPerso& perso);
