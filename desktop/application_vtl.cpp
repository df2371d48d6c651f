// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/application_vtl.h"

#include "desktop/titre.h"
#include "dialogs/interactions.h"

#include <QSettings>

#include <exception>

namespace {

// Qt's dialogs keep their state (the colour picker's custom slots, the file
// dialogs' folders and sizes) in QSettings(QSettings::UserScope, "QtProject"),
// in the native format, and offer no way to turn that off (Qt 6.4 checked).
// That format's folder becomes /dev/null, where no folder can be made: Qt
// reads nothing there and gives up before creating any file, lock or folder.
// The game's own files name their path.
void NeRienGarderPourQt()
{
    const QString nulle = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nulle);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nulle);
}

} // namespace

TApplicationVTL::TApplicationVTL(int& argc, char** argv) : QApplication(argc, argv)
{
    NeRienGarderPourQt();
}

// The program's own errors are UTF-8, like its sources, whatever the
// system's code page.
bool TApplicationVTL::notify(QObject* destinataire, QEvent* evenement)
{
    try {
        return QApplication::notify(destinataire, evenement);
    } catch (const std::exception& e) {
        Interactions().Message(activeWindow(), TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                               QString::fromUtf8(e.what()) + QLatin1Char('.'));
    } catch (...) {
        Interactions().Message(activeWindow(), TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                               QStringLiteral("Erreur inattendue."));
    }
    return false;
}
