// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours/tabcouleurs.h"

quint32 TabCouleurs[3] = {CouleurPlateauDefaut, CouleurJoueur1Defaut, CouleurJoueur2Defaut};
