// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// VTL-associer PROGRAMME: makes the desktop know the game without starting
// it, for the program at PROGRAMME: the menu entry, the saved-game file type
// and its icons, and the default application for saved games when there is
// none.  It runs the registration the game itself runs at every start, so
// that an install (scripts/install) is known to the desktop at once; the
// entries name PROGRAMME, as the installed program's own starts will.
// VTL-associer --retirer: takes that registration away again
// (scripts/uninstall).
#include "desktop/association.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s CHEMIN_DU_PROGRAMME\n       %s --retirer\n", argv[0], argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--retirer") == 0) {
        const bool ok = RetirerAssociationTypeFichier();
        // The databases' refreshes run on the pool: they must be started before the end.
        QThreadPool::globalInstance()->waitForDone();
        if (!ok) {
            std::fprintf(stderr, "VTL-associer : l'inscription du jeu auprès du bureau n'a pas pu être retirée en "
                                 "entier des dossiers de l'utilisateur.\n");
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    const QFileInfo programme(QFile::decodeName(argv[1]));
    if (!programme.isFile() || !programme.isExecutable()) {
        std::fprintf(stderr, "VTL-associer : %s n'est pas un programme.\n", argv[1]);
        return EXIT_FAILURE;
    }
    // The path the program itself reports when it runs, so that its first
    // start finds the entries already right.
    const bool ok = AssocierTypeFichier(programme.canonicalFilePath());
    QThreadPool::globalInstance()->waitForDone();
    if (!ok) {
        std::fprintf(stderr,
                     "VTL-associer : impossible d'inscrire %s auprès du bureau : l'entrée de menu, le type de "
                     "fichier des parties, ses icônes ou l'application par défaut n'ont pas pu être écrits dans "
                     "les dossiers de l'utilisateur (XDG_DATA_HOME ou ~/.local/share, XDG_CONFIG_HOME ou "
                     "~/.config).\n",
                     argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
