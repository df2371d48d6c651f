// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folders the registration makes are marked as the game's (an extended
// attribute, so that no file is left for it): only those are removed again,
// and only when empty.  Where the file system keeps no such mark, every
// folder stays.

// Makes the folder and the missing ones above it, marking each one made.
bool CreerDossiers(const QString& dossier);

// Removes the folder, then each one above it, for as long as they are
// empty and marked.
void RetirerDossiersDuJeu(const QString& dossier);
