/*
 * Registration goes through the desktop's files; the null store means there are no registry keys.
 */
#include "desktop/association.h"

#include "desktop/association_bureau.h"
#include "desktop/association_registre.h"

bool AssocierTypeFichier(const QString& cheminProgramme)
{
    return AssocierTypeFichierBureau(cheminProgramme);
}

std::unique_ptr<TMagasinCles> MagasinClesSysteme()
{
    return nullptr;
}
