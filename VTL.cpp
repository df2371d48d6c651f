// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of Valdrec's Tetralune.
#include "desktop/application_vtl.h"
#include "desktop/arguments.h"
#include "desktop/association.h"
#include "desktop/configuration_polices.h"
#include "desktop/ecran_absent.h"
#include "desktop/francais.h"
#include "desktop/instance.h"
#include "desktop/police.h"
#include "desktop/titre.h"
#include "window/main_f.h"

#include <QGuiApplication>

#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    const TMarqueInstance instance; // the installer waits while the game runs
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt would only print its platform-plugin error.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        SignalerEcranAbsent();
        return EXIT_FAILURE;
    }
#endif
    TConfigurationPolices polices; // read while Qt connects to the display
    std::optional<TGardeEcran> garde(std::in_place); // a display that does not answer
    TApplicationVTL application(argc, argv);
    garde.reset();
    application.setApplicationName(QString::fromUtf8(TitreProduit));
    // Lets the desktop match the window with the entry that the registration writes.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(IdentifiantBureau));
    QApplication::setWindowIcon(IconeProgramme());

    // Standard buttons and dialogs in French ("Oui", "Non", ...), in the window's font.
    InstallerFrancais(application);
    polices.Attendre();
    AppliquerPoliceProgramme();

    TFormMain FormMain(ArgumentsDeLancement(application, argc, argv));
    // Created before the first showing, so the board is painted in the stored colours.
    FormMain.CreerFormCouleurs();
    FormMain.show();
    return application.exec();
}
