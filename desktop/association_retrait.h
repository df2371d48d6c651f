// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What starts of this same program wrote into the player's data, removed
// now that a system entry stands for it: the entry when it is the game's
// own for this program; then, with no entry of the game's left there (a
// copy elsewhere keeps its own), the MIME package and the icons.  Other
// files, the default line (which names the system's entry as well) and the
// folders the game did not make stay.
bool RetirerEntreesUtilisateur(const QString& cheminProgramme, const QString& donnees);

// The player's whole registration of the game, for an uninstall: the
// entry, the MIME package and the icons, and the default line unless the
// system has an entry of the game's for it to name.
bool RetirerInscriptionBureau();
