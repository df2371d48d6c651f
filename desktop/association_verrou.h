// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Held by the player's games from reading a list to replacing it.  Taken on
// the folder, which stays, so that no lock file is left behind; where the
// file system has no such locks the check right before the rename remains.
class TVerrouDossier
{
public:
    explicit TVerrouDossier(const QString& dossier);
    ~TVerrouDossier();
    TVerrouDossier(const TVerrouDossier&) = delete;
    TVerrouDossier& operator=(const TVerrouDossier&) = delete;

    bool Occupe = false; // another held it all along

private:
    int Fd = -1;
};
