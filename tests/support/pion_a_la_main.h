// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A move played straight on the game record, the way the window's drop
// ends: the disc in the lowest free cell, then the test for a line.  Tests
// build the position they expect with it, independently of the window.

#include "model/basetl.h"

inline void PoserPion(TTetralune& p, int colonne)
{
    p.NouveauCoup();
    int r = 1;
    while (p.Case(colonne, r) != 0)
        ++r;
    p.Case(colonne, r) = p.JoueurCourant();
    if (p.TesteAlignement(quint8(colonne), quint8(r)) != 0)
        p.Gagnant = p.JoueurCourant();
}
