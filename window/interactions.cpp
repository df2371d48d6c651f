/*
 * Puts every message, file and colour question behind one replaceable object. Interactions()
 * returns the Qt version, which shows modal dialogs and waits for the answer, unless
 * DefinirInteractions has installed another. Callers should fetch it at each use, since a kept
 * reference would miss a later replacement.
 */
#include "window/interactions.h"

#include "settings/dialogue_couleur_qt.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

class TInteractionsQt final : public TInteractions
{
public:
    Reponse Message(QWidget* parent, Icone icone, const QString& titre, const QString& texte,
                    bool ouiNon) override
    {
        const QMessageBox::Icon icon = icone == Icone::Information ? QMessageBox::Information
                                       : icone == Icone::Question  ? QMessageBox::Question
                                                                   : QMessageBox::Critical;
        QMessageBox box(icon, titre, texte,
                        ouiNon ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
        const int r = box.exec();
        if (!ouiNon)
            return Reponse::Ok;
        // Anything but Yes counts as no, including closing the box with Escape.
        return r == QMessageBox::Yes ? Reponse::Oui : Reponse::Non;
    }

    std::optional<QString> FichierOuvrir(QWidget* parent, const ParametresFichier& p) override
    {
        return Fichier(parent, p, QFileDialog::AcceptOpen);
    }

    std::optional<QString> FichierEnregistrer(QWidget* parent, const ParametresFichier& p) override
    {
        return Fichier(parent, p, QFileDialog::AcceptSave);
    }

    std::optional<quint32> Couleur(QWidget* parent, quint32 initiale, CouleursPerso& perso) override
    {
        return CouleurQt(parent, initiale, perso);
    }

private:
    static std::optional<QString> Fichier(QWidget* parent, const ParametresFichier& p,
                                          QFileDialog::AcceptMode mode)
    {
        QFileDialog dialogue(parent, p.titre);
        dialogue.setAcceptMode(mode);
        // A name typed freely is accepted; only loading it tells.
        dialogue.setFileMode(QFileDialog::AnyFile);
        // The dialog returns the name of an existing file without asking, so any confirmation
        // before overwriting is up to the caller.
        dialogue.setOption(QFileDialog::DontConfirmOverwrite);
        dialogue.setNameFilters(p.filtres);
        // first() must not be called on an empty list; the filters are also set before one of them
        // is selected.
        if (!p.filtres.isEmpty())
            dialogue.selectNameFilter(p.filtres.first());
        dialogue.setDefaultSuffix(p.extensionDefaut);
        if (!p.nomInitial.isEmpty())
            dialogue.selectFile(p.nomInitial);
        // No value means cancelled, or accepted with nothing selected.
        if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
            return std::nullopt;
        return dialogue.selectedFiles().first();
    }
};

// Not owned; null means the Qt version is in use.
TInteractions* interactionsTest = nullptr;

} // namespace

TInteractions& Interactions()
{
    // Built on the first call and kept until the program ends.
    static TInteractionsQt reelles;
    return interactionsTest ? *interactionsTest : reelles;
}

void DefinirInteractions(TInteractions* interactions)
{
    // Passing null brings the Qt version back. An installed object must stay alive until it is
    // replaced.
    interactionsTest = interactions;
}
