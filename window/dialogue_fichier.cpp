/*
 * Runs an open or save dialog through Interactions(), from the title, filter, extension and name
 * set beforehand. Execute returns true only when a name was chosen, and leaves it in FileName,
 * which also serves as the initial name of the next call.
 */
#include "window/dialogue_fichier.h"

#include "window/interactions.h"

#include <QFileInfo>

TDialogueFichier::TDialogueFichier(Mode mode, const QString& nomObjet, QObject* parent)
    : QObject(parent), mode(mode)
{
    setObjectName(nomObjet);
    setProperty("Tag", 0);
}

// "Label (*.x)|*.x|..." becomes the entries Qt shows, each naming its pattern.
static QStringList EntreesFiltre(const QString& filtre)
{
    QStringList entrees;
    const QStringList morceaux = filtre.split(QLatin1Char('|'));
    // Pieces go in pairs, and a last one without a partner is dropped. "Tout|*.*" gives "Tout
    // (*.*)", while "Partie (*.x)|*.x" keeps its label as it is.
    for (int i = 0; i + 1 < morceaux.size(); i += 2) {
        const QString& libelle = morceaux[i];
        const QString& motif = morceaux[i + 1];
        entrees << (libelle.contains(QLatin1Char('(') + motif + QLatin1Char(')'))
                        ? libelle
                        : libelle + QLatin1String(" (") + motif + QLatin1Char(')'));
    }
    return entrees;
}

bool TDialogueFichier::Execute(QWidget* parent)
{
    const TInteractions::ParametresFichier p{Title, EntreesFiltre(Filter), DefaultExt, FileName};
    const std::optional<QString> choix = mode == Mode::Ouvrir ? Interactions().FichierOuvrir(parent, p)
                                                              : Interactions().FichierEnregistrer(parent, p);
    // Cancelling leaves FileName untouched.
    if (!choix || choix->isEmpty())
        return false;
    QString nom = *choix;
    // A name typed without extension gets the default one, unless an
    // existing file answers to it as it stands.
    const QFileInfo info(nom);
    // With DefaultExt "x", saving "a" gives "a.x"; opening "a" keeps it if such a file exists.
    if (!DefaultExt.isEmpty() && info.suffix().isEmpty() && !info.fileName().isEmpty()
        && (mode == Mode::Enregistrer || !info.exists()))
        nom += QLatin1Char('.') + DefaultExt;
    FileName = nom;
    return true;
}
