// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// The column (1..7) that a key press plays, 0 for none.  The digit keys of
// the main keyboard's top row count by their place, whatever character the
// layout puts on them: unshifted, or with Shift where the layout needs it
// for the digit.  The keypad digits 1..7 play too.  Where the window system
// tells nothing of the key's place, its character decides: the digit alone.
int ColonneDeTouche(const QKeyEvent& e);
