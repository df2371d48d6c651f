// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting with no display to show the window on: one clear line and exit
// status 1, whether the display is missing or does not answer.

// The line, on the error output.
void SignalerEcranAbsent();

// While it lives (around the creation of the application object), Qt's
// platform messages are held back: a display that does not answer gives
// the line above and exit status 1 instead of Qt's abort; otherwise they
// are passed on when it goes.  Nothing is done when all goes well.
class TGardeEcran
{
public:
    TGardeEcran();
    ~TGardeEcran();
    TGardeEcran(const TGardeEcran&) = delete;
    TGardeEcran& operator=(const TGardeEcran&) = delete;
};
