#include "files/dossier_accueillant.h"

#include <QTemporaryFile>

bool DossierAccueilleFichiers(const QString& dossier)
{
    QTemporaryFile essai(dossier + QStringLiteral("/VTL-essai-XXXXXX"));
    return essai.open(); // removed when it goes out of scope
}
