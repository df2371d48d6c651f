// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dossiers_systeme.h"

// The installer puts the game in the player's own folders, and the system's
// refuse a player's writes by themselves.
QStringList DossiersSysteme()
{
    return {};
}
