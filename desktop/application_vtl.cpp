#include "desktop/application_vtl.h"

#include "dialogs/interactions.h"
#include "desktop/titre.h"

#include <exception>

TApplicationVTL::TApplicationVTL(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplicationVTL::notify(QObject* destinataire, QEvent* evenement)
{
    try {
        return QApplication::notify(destinataire, evenement);
    } catch (const std::exception& e) {
        Interactions().Message(activeWindow(), TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                               QString::fromLocal8Bit(e.what()) + QLatin1Char('.'));
    } catch (...) {
        Interactions().Message(activeWindow(), TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                               QStringLiteral("Erreur inattendue."));
    }
    return false;
}
