// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_liste.h"

#include "desktop/association.h"
#include "desktop/association_dossiers.h"
#include "desktop/association_fichiers.h"
#include "desktop/association_verrou.h"
#include "files/fichier_regulier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray GroupeDefauts = QByteArrayLiteral("[Default Applications]");

QByteArray EntreeDuJeu()
{
    return QByteArrayLiteral("%1.desktop").replace("%1", IdentifiantBureau);
}

bool EstEntete(const QByteArray& ligne)
{
    return ligne.trimmed().startsWith('[');
}

// Whether a "key=value" line has this key, and then whether its value is empty.
bool EstCle(const QByteArray& ligne, const QByteArray& cle, bool* valeurVide = nullptr)
{
    const qsizetype egal = ligne.indexOf('=');
    if (egal < 0 || ligne.left(egal).trimmed() != cle)
        return false;
    if (valeurVide)
        *valeurVide = ligne.mid(egal + 1).trimmed().isEmpty();
    return true;
}

// How far a list is gone through for a default: far past any list a
// desktop writes, yet a sparse file of any size costs no more.
constexpr qint64 LimiteBalayage = qint64(16) << 20;
// A line's start that tells whether it names the default (the rest of a
// longer line is skipped, never held).
constexpr qsizetype DebutLigne = 4096;

std::function<void()>& PauseAvantDefaut()
{
    static std::function<void()> pause;
    return pause;
}

// Whether a list on the desktop's lookup path names a default for the type.
TDefaut DefautSurLeChemin(const QString& config, const QString& donnees)
{
    for (const QString& liste : ListesAssociations(config, donnees)) {
        const TDefaut defaut = DefautDansListe(liste, TypeMimePartie);
        if (defaut == TDefaut::Illisible) {
            // One the desktop may not read either does not count; any other
            // (a FIFO, a device, past the bound) stops the step.
            const QFileInfo info(liste);
            if (info.isFile() && !info.isReadable())
                continue;
            return TDefaut::Illisible;
        }
        if (defaut == TDefaut::Nomme)
            return defaut;
    }
    return TDefaut::Aucun;
}

} // namespace

TDefaut DefautDansListe(const QString& chemin, const QByteArray& type)
{
    QFile fichier;
    // Never waits on a FIFO or a device: a regular file, or nothing.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? TDefaut::Aucun : TDefaut::Illisible;
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || !fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TDefaut::Illisible;
    }
    bool dansDefauts = false;
    QByteArray ligne;
    auto juger = [&] {
        bool vide = true;
        if (EstEntete(ligne))
            dansDefauts = ligne.trimmed() == GroupeDefauts;
        else if (dansDefauts && EstCle(ligne, type, &vide) && !vide)
            return true;
        ligne.clear();
        return false;
    };
    QByteArray morceau(64 << 10, Qt::Uninitialized);
    for (qint64 total = 0; total < LimiteBalayage;) {
        const qint64 lus = fichier.read(morceau.data(), qMin<qint64>(morceau.size(), LimiteBalayage - total));
        if (lus < 0)
            return TDefaut::Illisible;
        if (lus == 0)
            return juger() ? TDefaut::Nomme : TDefaut::Aucun;
        total += lus;
        for (qsizetype debut = 0; debut < lus;) {
            const qsizetype fin = qsizetype(std::find(morceau.cbegin() + debut, morceau.cbegin() + lus, '\n') - morceau.cbegin());
            ligne.append(morceau.constData() + debut, qMin(fin - debut, DebutLigne - ligne.size()));
            if (fin < lus && juger())
                return TDefaut::Nomme;
            debut = fin + 1;
        }
    }
    return TDefaut::Illisible; // past the bound: not known
}

// The list with "type=valeur" added to its defaults group (created at the
// end when missing); every other line stays as it was.
QByteArray AvecDefaut(const QByteArray& liste, const QByteArray& type, const QByteArray& valeur)
{
    const QByteArray entree = type + '=' + valeur;
    QList<QByteArray> lignes = liste.split('\n');
    if (lignes.last().isEmpty())
        lignes.removeLast(); // the final newline, or an empty file

    qsizetype groupe = 0;
    while (groupe < lignes.size() && lignes[groupe].trimmed() != GroupeDefauts)
        ++groupe;
    if (groupe == lignes.size()) {
        if (!lignes.isEmpty() && !lignes.last().trimmed().isEmpty())
            lignes << QByteArray();
        lignes << GroupeDefauts << entree;
        return lignes.join('\n') + '\n';
    }

    qsizetype derniere = groupe; // the group's last line that is not blank
    for (qsizetype i = groupe + 1; i < lignes.size() && !EstEntete(lignes[i]); ++i) {
        bool vide = false;
        if (EstCle(lignes[i], type, &vide) && vide) {
            lignes[i] = entree; // an empty value names no default
            return lignes.join('\n') + '\n';
        }
        if (!lignes[i].trimmed().isEmpty())
            derniere = i;
    }
    lignes.insert(derniere + 1, entree);
    return lignes.join('\n') + '\n';
}

QStringList ListesAssociations(const QString& config, const QString& donnees)
{
    QStringList bureaux;
    for (const QString& b : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        bureaux << b.toLower();

    QStringList dossiers{config};
    dossiers << DossiersXdg("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    dossiers << donnees + QStringLiteral("/applications");
    for (const QString& d : DossiersXdg("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}))
        dossiers << d + QStringLiteral("/applications");

    QStringList listes;
    for (const QString& dossier : dossiers) {
        for (const QString& bureau : bureaux)
            listes << QStringLiteral("%1/%2-mimeapps.list").arg(dossier, bureau);
        listes << dossier + QStringLiteral("/mimeapps.list");
    }
    return listes;
}

// Makes the program the type's default application unless some list
// already names one.  Another game or the player may write the list at the
// same time: the default is only added to the list as it was checked, and
// it is checked again right before it is replaced.
bool AssocierParDefaut(const QString& config, const QString& donnees)
{
    // Most starts find a default: no folder made, no lock taken.
    const TDefaut avant = DefautSurLeChemin(config, donnees);
    if (avant != TDefaut::Aucun)
        return avant == TDefaut::Nomme;
    if (!CreerDossiers(config))
        return false;
    const TVerrouDossier verrou(config);
    if (verrou.Occupe)
        return false;

    const QString liste = config + QStringLiteral("/mimeapps.list");
    for (int essai = 0; essai < 8; ++essai) {
        QByteArray base;
        // An unreadable list is not replaced: it would lose the user's choices.
        if (!LireSiPresent(liste, base))
            return false;
        const TDefaut defaut = DefautSurLeChemin(config, donnees);
        if (defaut != TDefaut::Aucun)
            return defaut == TDefaut::Nomme;
        if (PauseAvantDefaut())
            PauseAvantDefaut()();

        bool changee = false;
        TOptionsEcriture options;
        options.Synchroniser = false;
        options.ModeNouveau = 0644;
        options.AvantRemplacement = [&] {
            QByteArray maintenant;
            changee = !LireSiPresent(liste, maintenant) || maintenant != base;
            return !changee;
        };
        if (RemplacerFichierRegulier(liste, AvecDefaut(base, TypeMimePartie, EntreeDuJeu()), options))
            return true;
        if (!changee)
            return false;
    }
    return false; // rewritten under us again and again
}

// The list without the default line the game adds; the defaults group goes
// too when it is the game's (last, after a blank line or alone) and is left
// empty.  Equal to the list when it holds no such line.
QByteArray SansDefaut(const QByteArray& liste, const QByteArray& entree)
{
    QList<QByteArray> lignes = liste.split('\n');
    const bool finDeLigne = lignes.last().isEmpty();
    if (finDeLigne)
        lignes.removeLast();
    QList<QByteArray> gardees;
    bool dansDefauts = false;
    bool retiree = false;
    for (const QByteArray& ligne : lignes) {
        const QByteArray t = ligne.trimmed();
        if (EstEntete(ligne))
            dansDefauts = t == GroupeDefauts;
        else if (dansDefauts && (t == entree || t == entree + ';')) {
            retiree = true;
            continue;
        }
        gardees << ligne;
    }
    if (!retiree)
        return liste;
    qsizetype fin = gardees.size();
    while (fin > 0 && gardees[fin - 1].trimmed().isEmpty())
        --fin;
    if (fin > 0 && gardees[fin - 1].trimmed() == GroupeDefauts && (fin == 1 || gardees[fin - 2].trimmed().isEmpty())) {
        gardees.resize(fin - 1);
        if (gardees.size() > 1 && gardees.last().trimmed().isEmpty() && !gardees[gardees.size() - 2].trimmed().isEmpty())
            gardees.removeLast(); // the blank line put before the group
    }
    return gardees.isEmpty() ? QByteArray() : gardees.join('\n') + (finDeLigne ? "\n" : "");
}

// Takes the game's default line out of the user's list, under the lock the
// registration takes to add it, the player's other lines kept.  A list that
// held nothing else goes.
bool RetirerDefaut(const QString& config)
{
    const QString liste = config + QStringLiteral("/mimeapps.list");
    const QByteArray entree = TypeMimePartie + QByteArrayLiteral("=") + EntreeDuJeu();
    QByteArray base;
    if (!LireSiPresent(liste, base))
        return DefautDansListe(liste, TypeMimePartie) != TDefaut::Illisible; // too large to rewrite: left alone
    if (SansDefaut(base, entree) == base)
        return true;
    const TVerrouDossier verrou(config);
    if (verrou.Occupe)
        return false;
    for (int essai = 0; essai < 8; ++essai) {
        if (!LireSiPresent(liste, base))
            return false;
        const QByteArray nouvelle = SansDefaut(base, entree);
        if (nouvelle == base)
            return true;
        if (nouvelle.trimmed().isEmpty() && !QFileInfo(liste).isSymLink()) {
            // Ours alone: removed, unless the player wrote it meanwhile.
            QByteArray maintenant;
            if (LireSiPresent(liste, maintenant) && maintenant == base)
                return Retirer(liste);
            continue;
        }
        bool changee = false;
        TOptionsEcriture options;
        options.Synchroniser = false;
        options.AvantRemplacement = [&] {
            QByteArray maintenant;
            changee = !LireSiPresent(liste, maintenant) || maintenant != base;
            return !changee;
        };
        if (RemplacerFichierRegulier(liste, nouvelle, options))
            return true;
        if (!changee)
            return false;
    }
    return false;
}

void DefinirPauseAvantDefaut(std::function<void()> pause)
{
    PauseAvantDefaut() = std::move(pause);
}
