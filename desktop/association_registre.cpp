// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_registre.h"

#include <QMutex>

namespace {

// Writes the file type's entries into a key store reached only through its interface, and keeps
// the replaceable factory that decides which store callers open. Installing a factory and opening
// a store take the same mutex.
struct TRemplacant
{
    QMutex Verrou;
    TFabriqueMagasin Fabrique;
};

TRemplacant& Remplacant()
{
    static TRemplacant r;
    return r;
}

} // namespace

void RemplacerMagasinCles(TFabriqueMagasin fabrique)
{
    TRemplacant& r = Remplacant();
    QMutexLocker verrou(&r.Verrou);
    r.Fabrique = std::move(fabrique);
}

std::unique_ptr<TMagasinCles> OuvrirMagasinCles()
{
    TRemplacant& r = Remplacant();
    QMutexLocker verrou(&r.Verrou);
    // The factory runs with the mutex held, so it must not call back into either of these two
    // functions.
    return r.Fabrique ? r.Fabrique() : MagasinClesSysteme();
}

bool EcrireEntreesRegistre(TMagasinCles& magasin, const QString& cheminNatif)
{
    const auto ecrire = [&magasin](const QString& cle, const QString& valeur) {
        // A missing value is an empty optional, which equals no string, so it is written.
        if (magasin.LireValeurDefaut(cle) == valeur)
            return true;
        return magasin.OuvrirCle(cle) && magasin.EcrireValeurDefaut(valeur);
    };

    // Someone else's choice for the extension is kept.
    if (!magasin.CleExiste(QStringLiteral(".vtl")) && !ecrire(QStringLiteral(".vtl"), QStringLiteral("Vtl")))
        return false;
    // For C:\Mes jeux\jeu.exe the command is "C:\Mes jeux\jeu.exe" "%1": the quotes keep paths
    // with spaces whole.
    return ecrire(QStringLiteral("Vtl"), QStringLiteral("Partie de Tetralune"))
        && ecrire(QStringLiteral("Vtl\\DefaultIcon"), cheminNatif + QStringLiteral(",0"))
        && ecrire(QStringLiteral("Vtl\\shell\\open\\command"),
                  QLatin1Char('"') + cheminNatif + QStringLiteral("\" \"%1\""));
}
