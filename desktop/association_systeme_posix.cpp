// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association.h"

#include "desktop/association_bureau.h"
#include "desktop/association_registre.h"
#include "desktop/association_retrait.h"

// Forwards the registration and removal of the file type to the desktop's own code, and gives a
// null key store, as there is no registry here.
bool AssocierTypeFichier(const QString& cheminProgramme)
{
    return AssocierTypeFichierBureau(cheminProgramme);
}

bool RetirerAssociationTypeFichier()
{
    return RetirerInscriptionBureau();
}

std::unique_ptr<TMagasinCles> MagasinClesSysteme()
{
    return nullptr;
}
