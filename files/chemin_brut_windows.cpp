// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/chemin_brut_systeme.h"

// Qt names every file here: no descriptor names are needed.

bool NomTropLongPourUnAppel(const QByteArray&)
{
    return false;
}

int OuvrirPourLaDuree(const QByteArray&)
{
    return -1;
}

QByteArray NomDuProgramme(bool& sansNom)
{
    sansNom = false;
    return QByteArray();
}
