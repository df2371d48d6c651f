// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The player's own folders, named from their bytes (see chemin_brut.h).

// HOME when it is absolute, else the user database's home if it exists.
// Empty when there is none: the root or the working folder would be no
// one's home.
QString MaisonUtilisateur();

// A base folder from its XDG variable when that is absolute, else sousMaison
// under the home.  Empty when the folder cannot be named.
QString DossierXdg(const char* variable, const QString& sousMaison);

// The game's folder among the player's settings, which may not exist yet:
// $XDG_CONFIG_HOME/valdrecs-tetralune on freedesktop systems, elsewhere the
// same name in the platform's per-user configuration folder.  Empty when
// the player has none.
QString DossierConfigurationJeu();

// The effective user's home folder as the user database gives it (empty
// when it gives none), for when HOME is unset or not absolute.  Tests put
// their own source in its place; nullptr brings the database back.
using TMaisonUtilisateur = QByteArray (*)();
void DefinirMaisonUtilisateur(TMaisonUtilisateur source);
