// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Builds: settings/ sees the folders below it.
#include "colours/tabcouleurs.h"
#include "desktop/titre.h"
#include "dialogs/interactions.h"
#include "files/chemin_brut.h"
