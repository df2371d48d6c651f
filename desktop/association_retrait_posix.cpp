// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_retrait.h"

#include "desktop/association.h"
#include "desktop/association_dossiers.h"
#include "desktop/association_entree_systeme.h"
#include "desktop/association_exec.h"
#include "desktop/association_fichiers.h"
#include "desktop/association_liste.h"
#include "desktop/association_rafraichir.h"
#include "desktop/association_textes.h"
#include "files/dossiers_utilisateur.h"
#include "files/fichier_regulier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Takes the game's desktop entry, MIME package, icons and default line back out of the player's
// folders. Both public functions deal with the entry first, then hand the rest to RetirerFichiers,
// telling it whether an entry was removed so that it knows if the applications folder needs
// attention. One removes only what matches the game's own bytes; the other removes the game's
// files whatever they hold, then the default line. Caches are refreshed or deleted only after the
// files they describe are gone.
QString Id()
{
    return QString::fromLatin1(IdentifiantBureau);
}

// What the MIME database tool makes in its folder.
const char* const CachesMime[] = {"XMLnamespaces", "aliases", "generic-icons", "globs",    "globs2", "icons",
                                  "magic",         "mime.cache", "subclasses", "treemagic", "types", "version"};

// Removes each file that is the game's (tout: whatever it holds; else only
// with the very bytes the game writes), the entry apart; then the caches
// are made again for what remains, or go with the game's folders when
// nothing does.
bool RetirerFichiers(const QString& donnees, bool tout, bool entreeRetiree)
{
    bool ok = true;
    const auto estDuJeu = [tout](const QString& chemin, const QByteArray& contenu) {
        // isFile follows links, so a dangling link is only seen by isSymLink.
        return tout ? QFileInfo(chemin).isFile() || QFileInfo(chemin).isSymLink() : Contient(chemin, contenu);
    };
    const QString mime = donnees + QStringLiteral("/mime");
    const QString paquet = QStringLiteral("%1/packages/%2.xml").arg(mime, Id());
    bool paquetRetire = false;
    if (estDuJeu(paquet, PaquetMime())) {
        ok = Retirer(paquet);
        // Only a package that is really gone leads to the cache work below.
        paquetRetire = ok;
    }
    for (const TIcone& icone : Icones(donnees)) {
        QFile ressource(icone.Ressource);
        // After a failed removal no further icon is touched, and ok stays false to the end. An
        // icon whose resource cannot be opened is left in place, even with tout.
        if (ok && ressource.open(QIODevice::ReadOnly) && estDuJeu(icone.Fichier, ressource.readAll())) {
            ok = Retirer(icone.Fichier);
            RetirerDossiersDuJeu(QFileInfo(icone.Fichier).path());
        }
    }

    const QString applications = donnees + QStringLiteral("/applications");
    if (entreeRetiree) {
        // Any other entry, hidden ones included, or any subfolder still needs the cache, so it is
        // rebuilt rather than deleted.
        if (!QDir(applications).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden).isEmpty()
            || !QDir(applications).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            Rafraichir(QStringLiteral("update-desktop-database"), applications);
        } else {
            QFile::remove(applications + QStringLiteral("/mimeinfo.cache"));
            RetirerDossiersDuJeu(applications);
        }
    }
    if (paquetRetire) {
        // The type's file, and its media type's folder when it held only
        // that: the database tool's output, made again as needed.
        QFile::remove(QStringLiteral("%1/%2.xml").arg(mime, QLatin1String(TypeMimePartie)));
        // rmdir fails on a folder that is not empty, so other types' files there keep it.
        QDir(mime).rmdir(QStringLiteral("application"));
        // Read after the game's package has gone: a package listed here is someone else's, and the
        // database must be made again for it.
        if (!QDir(mime + QStringLiteral("/packages")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty()) {
            Rafraichir(QStringLiteral("update-mime-database"), mime);
        } else {
            for (const char* cache : CachesMime)
                QFile::remove(mime + u'/' + QLatin1String(cache));
            RetirerDossiersDuJeu(mime + QStringLiteral("/packages"));
        }
    }
    return ok;
}

QString EntreeUtilisateur(const QString& donnees)
{
    return QStringLiteral("%1/applications/%2.desktop").arg(donnees, Id());
}

// Whether the system's data folders hold an entry by the game's id.
bool EntreeSystemePresente(const QString& donnees)
{
    for (const QString& d : DossiersXdg("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")})) {
        // XDG_DATA_DIRS may also list the player's own data folder; an entry there does not count
        // as the system's.
        if (QDir(d) != QDir(donnees) && QFileInfo(QStringLiteral("%1/applications/%2.desktop").arg(d, Id())).isFile())
            return true;
    }
    return false;
}

} // namespace

bool RetirerEntreesUtilisateur(const QString& cheminProgramme, const QString& donnees)
{
    const QString entree = EntreeUtilisateur(donnees);
    bool entreeRetiree = false;
    if (QFileInfo::exists(entree) || QFileInfo(entree).isSymLink()) {
        const TContenuLu lu = LireFichierRegulier(entree, LimiteLecture);
        const QList<QByteArray> exec = lu.Etat == TLecture::Lu ? ValeursEntree(lu.Octets, "Exec") : QList<QByteArray>();
        // A failed read, no Exec line or several of them all leave the path empty.
        const QString programme = exec.size() == 1 ? ProgrammeExec(exec.first()) : QString();
        // The expected text is rebuilt from the path the entry itself names, so the byte
        // comparison does not depend on cheminProgramme being spelled the same way.
        if (!EstLeProgramme(programme, cheminProgramme) || lu.Octets != EntreeBureau(programme))
            return true; // another copy's, or the player's own
        if (!Retirer(entree))
            return false;
        entreeRetiree = true;
    }
    // Also reached when there was no entry at all: the package and icons are still checked, but
    // the applications folder is left as it is.
    return RetirerFichiers(donnees, false, entreeRetiree);
}

bool RetirerInscriptionBureau()
{
    const QString donnees = DossierXdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
    const QString config = DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
    if (donnees.isEmpty() || config.isEmpty())
        return false;
    const QString entree = EntreeUtilisateur(donnees);
    // Kept from before the removal, since RetirerFichiers needs to know that an entry was there.
    const bool presente = QFileInfo(entree).isFile() || QFileInfo(entree).isSymLink();
    if (presente && !Retirer(entree))
        return false;
    bool ok = RetirerFichiers(donnees, true, presente);
    // The default line is tried only without a system entry. The second branch is therefore
    // reached with no system entry only when RetirerDefaut failed; with one, ok keeps the files'
    // result.
    if (!EntreeSystemePresente(donnees) && RetirerDefaut(config))
        RetirerDossiersDuJeu(config);
    else if (!EntreeSystemePresente(donnees))
        ok = false;
    return ok;
}
