// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_fichiers.h"
#include "desktop/association_dossiers.h"

#include "desktop/association.h"
#include "files/fichier_regulier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList DossiersXdg(const char* variable, const QStringList& defaut)
{
    QStringList dossiers;
    for (const QString& d : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d))
            dossiers << d;
    }
    return dossiers.isEmpty() ? defaut : dossiers;
}

// Reads a file that may be missing (contenu then empty); false when it
// exists and is not a regular file that can be read whole within the bound.
bool LireSiPresent(const QString& chemin, QByteArray& contenu)
{
    TContenuLu lu = LireFichierRegulier(chemin, LimiteLecture);
    contenu = std::move(lu.Octets);
    if (lu.Etat == TLecture::Absent)
        contenu.clear();
    return lu.Etat == TLecture::Absent || (lu.Etat == TLecture::Lu && lu.Complet);
}

// Writes the file, atomically, only when its content differs; sets change
// when it did write.  Through a link the target is written and keeps its
// mode; a FIFO, a device or a folder in the way is a failure.
bool EcrireSiDifferent(const QString& chemin, const QByteArray& contenu, bool& change)
{
    const TContenuLu actuel = LireFichierRegulier(chemin, LimiteLecture);
    if (actuel.Etat == TLecture::Lu && actuel.Complet && actuel.Octets == contenu)
        return true;
    if (!CreerDossiers(QFileInfo(chemin).path()))
        return false;
    // Not synced to disk: these entries are rewritten at every start, and a
    // sync per file would cost the start-up more than all the rest.
    TOptionsEcriture options;
    options.Synchroniser = false;
    options.ModeNouveau = 0644;
    if (!RemplacerFichierRegulier(chemin, contenu, options))
        return false;
    change = true;
    return true;
}

// Whether the file holds exactly these bytes (and is ours to remove).
bool Contient(const QString& chemin, const QByteArray& contenu)
{
    const TContenuLu lu = LireFichierRegulier(chemin, LimiteLecture);
    return lu.Etat == TLecture::Lu && lu.Complet && lu.Octets == contenu;
}

bool Retirer(const QString& chemin)
{
    return QFile::remove(chemin) || !QFileInfo(chemin).isFile();
}

QList<TIcone> Icones(const QString& donnees)
{
    const QString nom = QString::fromLatin1(IdentifiantBureau);
    QList<TIcone> icones;
    const auto ajouter = [&](const QString& ressource, const QString& dossier, const QString& extension) {
        icones.append({ressource, QStringLiteral("%1/icons/hicolor/%2/apps/%3.%4").arg(donnees, dossier, nom, extension)});
    };
    ajouter(QStringLiteral(":/icones/%1.svg").arg(nom), QStringLiteral("scalable"), QStringLiteral("svg"));
    for (const int taille : {16, 32, 48, 256})
        ajouter(QStringLiteral(":/icones/%1-%2.png").arg(nom).arg(taille), QStringLiteral("%1x%1").arg(taille),
                QStringLiteral("png"));
    return icones;
}

bool InstallerIcones(const QString& donnees, bool& change)
{
    for (const TIcone& icone : Icones(donnees)) {
        QFile ressource(icone.Ressource);
        if (!ressource.open(QIODevice::ReadOnly))
            return false;
        if (!EcrireSiDifferent(icone.Fichier, ressource.readAll(), change))
            return false;
    }
    return true;
}
