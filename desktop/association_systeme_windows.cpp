// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association.h"

#include "desktop/association_registre.h"
#include "desktop/magasin_registre.h"

#include <QDir>

std::unique_ptr<TMagasinCles> MagasinClesSysteme()
{
    return std::make_unique<TMagasinClesRegistre>();
}

bool AssocierTypeFichier(const QString& cheminProgramme)
{
    const std::unique_ptr<TMagasinCles> magasin = OuvrirMagasinCles();
    return magasin && EcrireEntreesRegistre(*magasin, QDir::toNativeSeparators(cheminProgramme));
}

bool RetirerAssociationTypeFichier()
{
    // The installer's uninstaller removes the registry keys.
    return false;
}
