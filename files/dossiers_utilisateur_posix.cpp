// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dossiers_utilisateur.h"
#include "files/dossiers_utilisateur_systeme.h"

#include <cerrno>
#include <vector>

#include <pwd.h>
#include <unistd.h>

// Finds the home folder in the user database, and the settings folder through DossierXdg, which
// may itself need that home when the variables give no absolute path.
QByteArray MaisonDeLaBase()
{
    // The reentrant call: the registration runs beside the window's thread.
    long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> tampon(size_t(taille > 0 ? taille : 4096));
    for (;;) {
        passwd entree;
        passwd* trouvee = nullptr;
        const int erreur = ::getpwuid_r(::geteuid(), &entree, tampon.data(), tampon.size(), &trouvee);
        // From 4096 bytes the buffer can double eight times, to 1 MiB; ERANGE there ends in an
        // empty result.
        if (erreur == ERANGE && tampon.size() < (size_t(1) << 20)) {
            tampon.resize(tampon.size() * 2);
            continue;
        }
        return erreur == 0 && trouvee && trouvee->pw_dir ? QByteArray(trouvee->pw_dir) : QByteArray();
    }
}

QString BaseConfigurationUtilisateur()
{
    return DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
}
