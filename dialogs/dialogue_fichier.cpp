// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialogue_fichier.h"

#include "dialogs/interactions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TDialogueFichier::TDialogueFichier(Mode mode, const QString& nomObjet, QObject* parent)
    : QObject(parent), mode(mode)
{
    setObjectName(nomObjet);
    setProperty("Tag", 0);
}

namespace {

// "Label (*.x)|*.x|..." becomes the entries Qt shows, each naming its
// pattern, and the patterns they list.  "*.*" names every file, as it does
// on Windows; elsewhere it would need a dot in the name.
void EntreesFiltre(const QString& filtre, QStringList& libelles, QStringList& motifs)
{
    const QStringList morceaux = filtre.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < morceaux.size(); i += 2) {
        const QString& libelle = morceaux[i];
        const QString& motif = morceaux[i + 1];
        libelles << (libelle.contains(QLatin1Char('(') + motif + QLatin1Char(')'))
                         ? libelle
                         : libelle + QLatin1String(" (") + motif + QLatin1Char(')'));
        QStringList liste = motif.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& m : liste)
            if (m.trimmed() == QLatin1String("*.*"))
                m = QStringLiteral("*");
        motifs << liste.join(QLatin1Char(' '));
    }
}

// The folder of the name last chosen, else the user's documents, else home;
// never the working folder.
QString DossierDeDepart(const QString& dernierNom)
{
    if (!dernierNom.isEmpty()) {
        const QFileInfo dossier(QFileInfo(dernierNom).absolutePath());
        if (QFileInfo(dernierNom).isAbsolute() && dossier.isDir())
            return dossier.absoluteFilePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

bool TDialogueFichier::Execute(QWidget* parent)
{
    TInteractions::ParametresFichier p{Title, {}, DefaultExt, FileName, {}, DossierDeDepart(FileName)};
    EntreesFiltre(Filter, p.filtres, p.motifs);
    const std::optional<QString> choix = mode == Mode::Ouvrir ? Interactions().FichierOuvrir(parent, p)
                                                              : Interactions().FichierEnregistrer(parent, p);
    if (!choix || choix->isEmpty())
        return false;
    QString nom = *choix;
    // A name typed without extension gets the default one, unless an
    // existing file answers to it as it stands.
    const QFileInfo info(nom);
    if (!DefaultExt.isEmpty() && info.suffix().isEmpty() && !info.fileName().isEmpty()
        && (mode == Mode::Enregistrer || !info.exists()))
        nom += QLatin1Char('.') + DefaultExt;
    FileName = nom;
    return true;
}
