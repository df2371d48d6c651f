// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A move played through the window, the way a player plays it: the column's
// command, then the drop timer's ticks until the disc has landed.

#include "model/basetl.h"
#include "window/essai_form_main.h"
#include "window/main_f.h"

#include <QTimer>

// Lets the falling disc land, tick by tick; no more ticks than a fall takes,
// so a drop that never ends fails the test instead of hanging it.
inline void LaisserTomber(TFormMain& f)
{
    for (int i = 0; i <= NbLignes && Essai(f).TimerChute()->isActive(); ++i)
        Essai(f).TimerChuteTimer();
}

// Plays a column and lets its disc land.
inline void JouerColonne(TFormMain& f, int colonne)
{
    Essai(f).CommandeColonne(colonne)->trigger();
    LaisserTomber(f);
}
