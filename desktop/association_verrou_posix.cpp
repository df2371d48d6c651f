// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_verrou.h"

#include "files/chemin_brut.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TVerrouDossier::TVerrouDossier(const QString& dossier)
{
    Fd = ::open(OctetsDuChemin(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    // Bounded: a holder that never lets go must not stall the start-up.
    for (int essai = 0; essai < 200; ++essai) {
        if (::flock(Fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        ::usleep(10000);
    }
    Occupe = true;
}

TVerrouDossier::~TVerrouDossier()
{
    if (Fd >= 0)
        ::close(Fd); // lets go of the lock
}
