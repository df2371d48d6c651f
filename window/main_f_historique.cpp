// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, redo, open and save.
#include "window/main_f.h"

#include "dialogs/dialogue_fichier.h"
#include "dialogs/interactions.h"
#include "window/plateau_accessible.h"

#include <QAction>

// Undo and redo step Partie->NumCoup back and forward below NumCoupMax, then repaint the board,
// refresh the column commands and tell the screen reader, in that order. Open replaces the current
// game with one loaded from NomFichier, and both save commands write the landed position to that
// same name. Undo and redo are refused while a disc falls.
void TFormMain::MenuItemDefaireClick()
{
    // The falling disc and the blink act on their own move's grid only.
    if (!Partie || ChuteEnCours()) {
        SignalerRefus(Surface(), TRefus::Defaire);
        return;
    }
    if (Partie->NumCoup > 0) {
        --Partie->NumCoup;
        MenuItemRefaire->setEnabled(true);
        DessinerPlateau();
        ActualiserColonnes();
        SignalerPlateau(Surface());
    }
    // With one move played, undo brings NumCoup from 1 to 0 and this turns the command off.
    MenuItemDefaire->setEnabled(Partie->NumCoup > 0);
}

void TFormMain::MenuItemRefaireClick()
{
    if (!Partie || ChuteEnCours()) {
        SignalerRefus(Surface(), TRefus::Refaire);
        return;
    }
    if (Partie->NumCoup < Partie->NumCoupMax) {
        ++Partie->NumCoup;
        MenuItemDefaire->setEnabled(true);
        DessinerPlateau();
        ActualiserColonnes();
        SignalerPlateau(Surface());
    } else {
        SignalerRefus(Surface(), TRefus::Refaire);
    }
    // NumCoupMax stays put here: after one undo from 5 of 5, redo goes from 4 to 5, and 5 < 5
    // disables it.
    MenuItemRefaire->setEnabled(Partie->NumCoup < Partie->NumCoupMax);
}

void TFormMain::MenuItemPartieOuvrirClick(QObject*)
{
    // A Tag of 1 skips the dialog and takes the name from Arguments.
    const bool ligneDeCommande = OpenDialog->property("Tag").toInt() == 1;
    if (!ligneDeCommande && !OpenDialog->Execute(this))
        return;
    // Only after the dialog is accepted, so cancelling leaves the current game untouched.
    TerminerPartie();
    DefinirNomFichier(ligneDeCommande ? Arguments.value(0) : OpenDialog->FileName);
    Partie = std::make_unique<TTetralune>();
    try {
        if (!Partie->Charger(NomFichier)) {
            Interactions().Message(this, TInteractions::Icone::Erreur, QStringLiteral("Erreur à l'ouverture"),
                                   QStringLiteral("Impossible d'ouvrir la partie sauvegardée !"));
            TerminerPartie();
        }
        ActualiserColonnes();
        DessinerPlateau();
        SignalerPlateau(Surface());
    } catch (const std::exception&) {
        Interactions().Message(this, TInteractions::Icone::Erreur, QStringLiteral("Problème de mémoire"),
                               QStringLiteral("Impossible de démarrer la partie ouverte (mémoire insuffisante ?)"));
    }
    // Runs after a failed load too, and after ActualiserColonnes, whose enabled states decide the
    // hover text and cursor.
    ActualiserSurvol();
}

void TFormMain::MenuItemPartieEnregistrerClick(QObject*)
{
    if (!Partie)
        return;
    if (NomFichier.isEmpty()) {
        if (!SaveDialog->Execute(this))
            return;
        DefinirNomFichier(SaveDialog->FileName);
    }
    // Always the landed position, whatever the fall or the blink shows now.
    if (!PositionPosee().Sauvegarder(NomFichier))
        Interactions().Message(this, TInteractions::Icone::Erreur, QStringLiteral("Erreur à l'enregistrement"),
                               QStringLiteral("Impossible d'enregistrer la partie !"));
    else
        SignalerEnregistrement(Surface());
}

void TFormMain::MenuItemPartieEnregistrerSousClick()
{
    if (!Partie || !SaveDialog->Execute(this))
        return;
    DefinirNomFichier(SaveDialog->FileName);
    // With NomFichier now set, the save goes straight to writing without a second dialog.
    MenuItemPartieEnregistrerClick(MenuItemPartieEnregistrerSous);
}
