// Start-up of Valdrec's Tetralune.
#include "settings/couleurs_f.h"
#include "window/application_vtl.h"
#include "window/association.h"
#include "window/francais.h"
#include "window/main_f.h"
#include "window/police.h"
#include "window/titre.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt would only print its platform-plugin error.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Valdrec's Tetralune : aucun écran graphique (DISPLAY) n'est disponible ; "
                             "lancez-le sous un écran virtuel : xvfb-run %s\n", argv[0]);
        return EXIT_FAILURE;
    }
#endif
    TApplicationVTL application(argc, argv);
    application.setApplicationName(QString::fromUtf8(TitreProduit));
    // Lets the desktop match the window with the entry that the registration writes.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(IdentifiantBureau));
    QApplication::setWindowIcon(IconeProgramme());

    // Standard buttons and dialogs in French ("Oui", "Non", ...), in the window's font.
    InstallerFrancais(application);
    AppliquerPoliceProgramme();

    // The first argument after Qt's own options names a saved game.
    TFormMain FormMain(application.arguments().mid(1));
    // Created before the first showing, so the board is painted in the stored colours.
    new TFormCouleurs(&FormMain);
    FormMain.show();
    return application.exec();
}
