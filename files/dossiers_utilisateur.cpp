// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dossiers_utilisateur.h"

#include "files/chemin_brut.h"
#include "files/dossiers_utilisateur_systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

// The name of the game's own folders, the same on every platform.
const QString NomDossierJeu = QStringLiteral("valdrecs-tetralune");

std::atomic<TMaisonUtilisateur> SourceMaison{MaisonDeLaBase};

} // namespace

QString MaisonUtilisateur()
{
    const QByteArray maison = qgetenv("HOME");
    if (maison.startsWith('/'))
        return CheminDepuisOctets(maison);
    const QByteArray base = SourceMaison.load()();
    if (!base.startsWith('/'))
        return QString();
    // A home such as /nonexistent is not made.
    const QString m = CheminDepuisOctets(base);
    return !m.isEmpty() && QFileInfo(m).isDir() ? m : QString();
}

QString DossierXdg(const char* variable, const QString& sousMaison)
{
    // Taken from its bytes; a relative path there is invalid and ignored.
    const QByteArray valeur = qgetenv(variable);
    if (valeur.startsWith('/'))
        return CheminDepuisOctets(valeur);
    const QString m = MaisonUtilisateur();
    return m.isEmpty() ? QString() : m + QLatin1Char('/') + sousMaison;
}

QString DossierConfigurationJeu()
{
    const QString base = BaseConfigurationUtilisateur();
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + NomDossierJeu;
}

void DefinirMaisonUtilisateur(TMaisonUtilisateur source)
{
    SourceMaison = source ? source : MaisonDeLaBase;
}
