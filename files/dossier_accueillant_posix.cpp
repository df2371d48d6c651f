// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dossier_accueillant.h"

#include "files/chemin_brut.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

#ifdef O_PATH
constexpr int OuvertureDossier = O_PATH; // no right to read the folder needed
#else
constexpr int OuvertureDossier = O_RDONLY;
#endif

bool Refuse(int erreur)
{
    return erreur == EROFS || erreur == EACCES || erreur == EPERM || erreur == ENOENT || erreur == ENOTDIR;
}

} // namespace

bool DossierAccueilleFichiers(const QString& dossier)
{
    const QByteArray nom = NomPourLeSysteme(dossier);
    if (nom.isEmpty())
        return false;
    int fd = -1;
#ifdef O_TMPFILE
    // A file without a name: nothing to remove, nothing a crash could leave,
    // and the folder itself unchanged.
    fd = ::open(nom.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return !Refuse(errno);
#endif
    // A file system without them: a named file, removed at once.
    const int d = ::open(nom.constData(), OuvertureDossier | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return !Refuse(errno);
    bool accueille = true;
    for (int essai = 0; essai < 16; ++essai) {
        const QByteArray essaiNom = ".VTL-essai." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(d, essaiNom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(d, essaiNom.constData(), 0);
            break;
        }
        if (errno != EEXIST) {
            accueille = !Refuse(errno);
            break;
        }
    }
    ::close(d);
    return accueille;
}
