// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_entree_systeme.h"

#include "desktop/association.h"
#include "desktop/association_exec.h"
#include "desktop/association_fichiers.h"
#include "desktop/association_textes.h"
#include "files/chemin_brut.h"
#include "files/fichier_regulier.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

bool Etat(const QString& chemin, struct stat& etat)
{
    return !chemin.isEmpty() && ::stat(NomPourLeSysteme(chemin).constData(), &etat) == 0;
}

bool MemeFichier(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The last value of a key, as the desktop's key files keep it.
QByteArray Valeur(const QByteArray& entree, const QByteArray& cle)
{
    const QList<QByteArray> valeurs = ValeursEntree(entree, cle);
    return valeurs.isEmpty() ? QByteArray() : valeurs.last();
}

// GLib's loading of an entry: an application, whose TryExec, when given,
// names a program found (absolute, or on PATH).  One it cannot load gives
// way to the same id in the next data folder.
bool ChargeeParLeBureau(const QByteArray& entree)
{
    if (Valeur(entree, "Type") != "Application")
        return false;
    const QString essai = QString::fromUtf8(Valeur(entree, "TryExec"));
    if (essai.isEmpty())
        return true;
    if (!essai.contains(u'/'))
        return !QStandardPaths::findExecutable(essai).isEmpty();
    const QFileInfo programme(essai);
    return programme.isAbsolute() && programme.isFile() && programme.isExecutable();
}

} // namespace

bool EstLeProgramme(const QString& chemin, const QString& cheminProgramme)
{
    struct stat a, b;
    return Etat(chemin, a) && Etat(cheminProgramme, b) && MemeFichier(a, b);
}

bool EntreeDuSysteme(const QString& cheminProgramme, const QString& donnees)
{
    const QString nom = QStringLiteral("/applications/%1.desktop").arg(QLatin1String(IdentifiantBureau));
    // The player's own entry is no system entry, whether XDG_DATA_DIRS
    // lists the player's data folder or a system folder links to it.
    struct stat sienne;
    const bool sienneConnue = Etat(donnees + nom, sienne);
    for (const QString& d : DossiersXdg("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")})) {
        struct stat fichier;
        const QString chemin = d + nom;
        if (!Etat(chemin, fichier) || !S_ISREG(fichier.st_mode) || (sienneConnue && MemeFichier(fichier, sienne)))
            continue;
        const TContenuLu lu = LireFichierRegulier(chemin, LimiteLecture);
        if (lu.Etat != TLecture::Lu || !lu.Complet || !ChargeeParLeBureau(lu.Octets))
            continue;
        // The one the desktop takes: it counts only when it opens saved
        // games with this very program, and nothing else.
        const QList<QByteArray> exec = ValeursEntree(lu.Octets, "Exec");
        return Valeur(lu.Octets, "Hidden") != "true" && exec.size() == 1 && OuvreDesFichiers(exec.first())
            && Valeur(lu.Octets, "MimeType").split(';').contains(QByteArray(TypeMimePartie))
            && EstLeProgramme(ProgrammeExec(exec.first()), cheminProgramme);
    }
    return false;
}
