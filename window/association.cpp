#include "window/association.h"

#include "window/association_bureau.h"
#include "window/association_registre.h"

#include <QDir>
#include <QIcon>
#include <QSize>

// The icons live in a static library: pull its resources in explicitly.
static void ChargerIcones()
{
    Q_INIT_RESOURCE(icone);
}

bool AssocierTypeFichier(const QString& cheminProgramme)
{
#ifdef Q_OS_WIN
    TMagasinClesQSettings magasin;
    return EcrireEntreesRegistre(magasin, QDir::toNativeSeparators(cheminProgramme));
#else
    return AssocierTypeFichierBureau(cheminProgramme);
#endif
}

QIcon IconeProgramme()
{
    ChargerIcones();
    QIcon icone;
    // The large size is for the desktop's icon theme only: decoding it for the
    // window would cost the start-up for nothing.
    for (const int taille : {16, 32, 48})
        icone.addFile(QStringLiteral(":/icones/%1-%2.png").arg(QLatin1String(IdentifiantBureau)).arg(taille),
                      QSize(taille, taille));
    return icone;
}
