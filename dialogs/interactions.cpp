// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/interactions.h"

#include "dialogs/dialogue_couleur_qt.h"
#include "dialogs/dialogue_fichier_qt.h"

#include <QMessageBox>

namespace {

// Puts the real Qt dialogs behind TInteractions and picks which implementation callers get.
// Interactions() returns the object set through DefinirInteractions, or the one static Qt object
// when none is set. That object passes file and colour requests on to FichierQt and CouleurQt, and
// lends both file dialogs the same state buffer.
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
        // Whatever ends the box other than Yes counts as Non, so closing the question never
        // confirms it.
        return r == QMessageBox::Yes ? Reponse::Oui : Reponse::Non;
    }

    std::optional<QString> FichierOuvrir(QWidget* parent, const ParametresFichier& p) override
    {
        return FichierQt(parent, p, QFileDialog::AcceptOpen, EtatFichiers);
    }

    std::optional<QString> FichierEnregistrer(QWidget* parent, const ParametresFichier& p) override
    {
        return FichierQt(parent, p, QFileDialog::AcceptSave, EtatFichiers);
    }

    std::optional<quint32> Couleur(QWidget* parent, quint32 initiale, CouleursPerso& perso) override
    {
        return CouleurQt(parent, initiale, perso);
    }

private:
    // Shared by Open and Save, until the program ends.
    QByteArray EtatFichiers;
};

TInteractions* interactionsTest = nullptr;

} // namespace

TInteractions& Interactions()
{
    // Built on the first call, even when a replacement is set, and kept until the program ends, so
    // EtatFichiers lasts from one dialog to the next.
    static TInteractionsQt reelles;
    return interactionsTest ? *interactionsTest : reelles;
}

void DefinirInteractions(TInteractions* interactions)
{
    interactionsTest = interactions;
}
