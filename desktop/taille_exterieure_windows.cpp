// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/taille_exterieure_systeme.h"

// Qt's own frame margins are right here.
bool CadreDuSysteme(const QWidget&, QMargins&)
{
    return false;
}
