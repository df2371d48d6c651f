// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_dossiers.h"

#include "files/chemin_brut.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char Marque[] = "user.valdrecs-tetralune.dossier";

bool EstMarque(const QString& dossier)
{
    // A value longer than this one byte makes the call fail and counts as no mark.
    char valeur;
    return ::getxattr(NomPourLeSysteme(dossier).constData(), Marque, &valeur, 1) >= 0;
}

} // namespace

bool CreerDossiers(const QString& dossier)
{
    QStringList manquants;
    // Parents go first: with only /a present, /a/b/c gives /a/b, then /a/b/c.
    for (QString d = QDir::cleanPath(dossier); !QFileInfo::exists(d) && d != QFileInfo(d).path();
         d = QFileInfo(d).path())
        manquants.prepend(d);
    for (const QString& d : manquants) {
        const QByteArray nom = NomPourLeSysteme(d);
        // On EEXIST the folder appeared since the check: it is used but not marked here, so
        // RetirerDossiersDuJeu leaves it alone.
        if (::mkdir(nom.constData(), 0777) == 0)
            ::setxattr(nom.constData(), Marque, "1", 1, 0);
        else if (errno != EEXIST)
            return false;
    }
    return QFileInfo(dossier).isDir();
}

void RetirerDossiersDuJeu(const QString& dossier)
{
    for (QString d = QDir::cleanPath(dossier); d != QFileInfo(d).path() && EstMarque(d); d = QFileInfo(d).path()) {
        // rmdir refuses a folder that still holds something, so no separate test for emptiness is
        // needed.
        if (::rmdir(NomPourLeSysteme(d).constData()) != 0)
            return;
    }
}
