// VTL-associer PROGRAMME: makes the desktop know the game without starting
// it, for the program at PROGRAMME: the menu entry, the saved-game file type
// and its icons, and the default application for saved games when there is
// none.  It runs the registration the game itself runs at every start, so
// that an install (scripts/install) is known to the desktop at once; the
// entries name PROGRAMME, as the installed program's own starts will.
#include "desktop/association.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : %s CHEMIN_DU_PROGRAMME\n", argv[0]);
        return 2;
    }
    const QFileInfo programme(QFile::decodeName(argv[1]));
    if (!programme.isFile() || !programme.isExecutable()) {
        std::fprintf(stderr, "VTL-associer : %s n'est pas un programme.\n", argv[1]);
        return EXIT_FAILURE;
    }
    // The path the program itself reports when it runs, so that its first
    // start finds the entries already right.
    if (!AssocierTypeFichier(programme.canonicalFilePath())) {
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
