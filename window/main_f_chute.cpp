// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The disc's fall, row by row, and the blink of a winning line.
#include "window/main_f.h"

#include "window/plateau_accessible.h"

#include <QAction>
#include <QKeySequence>
#include <QTimer>

void TFormMain::LacherPion(quint8 colonne)
{
    // The enabled states can be stale (after undo or redo): check the grid shown.
    if (!Partie || !Partie->ColonneJouable(colonne))
        return;
    // What follows draws cell by cell over the picture as it shows now.
    RattraperImage();
    ColonneChute = colonne;
    LigneChute = NbLignes;
    Partie->NouveauCoup();
    MenuItemPartieEnregistrer->setEnabled(true);
    MenuItemPartieEnregistrerSous->setEnabled(true);
    TimerChute->start();
}

void TFormMain::TimerChuteTimer()
{
    RattraperImage();
    if (!Partie || !TTetralune::DansGrille(ColonneChute, LigneChute) || Partie->Gagnant != 0) {
        TimerChute->stop();
        return;
    }
    const int C = ColonneChute;
    const int L = LigneChute;
    Partie->Case(C, L) = Partie->JoueurCourant();
    DessinerCase(quint8(C), quint8(L));
    if (L < NbLignes) {
        Partie->Case(C, L + 1) = 0;
        DessinerCase(quint8(C), quint8(L + 1));
    }
    if (L != 1 && Partie->Case(C, L - 1) == 0) {
        LigneChute = L - 1;
        return;
    }
    TimerChute->stop();
    if (Partie->TesteAlignement(quint8(C), quint8(L)) == 0) {
        DessinerNumeros();
        ActualiserColonnes();
        ColonneChute = 0;
        LigneChute = 0;
        SignalerPlateau(Surface());
        return;
    }
    Partie->Gagnant = Partie->JoueurCourant();
    DefinirTexteStatut(QStringLiteral("C'est gagné ! Choisir Partie | Nouvelle (%1) pour rejouer.")
                           .arg(MenuItemPartieNouvelle->shortcut().toString(QKeySequence::NativeText)));
    DefinirCurseur(Qt::ForbiddenCursor);
    ColonneSurvolee = 0;
    ActualiserColonnes();
    DebuterClignotement();
    SignalerPlateau(Surface());
}

void TFormMain::DebuterClignotement()
{
    MenuItemDefaire->setEnabled(false);
    TimerAlignement->start();
}

void TFormMain::TimerAlignementTimer()
{
    RattraperImage();
    if (!Partie || Partie->Gagnant == 0 || Partie->Direction < 1 || Partie->Direction > 4) {
        TimerAlignement->stop();
        return;
    }
    const int phase = 1 - TimerAlignement->property("Tag").toInt();
    TimerAlignement->setProperty("Tag", phase);
    const int d = Partie->Direction;
    for (int k = -Partie->NbArriere; k <= Partie->NbAvant; ++k) {
        const int c = ColonneChute + k * DeltaColonne[d];
        const int r = LigneChute + k * DeltaLigne[d];
        if (!TTetralune::DansGrille(c, r))
            continue;
        Partie->Case(c, r) = quint8(phase * Partie->Gagnant);
        DessinerCase(quint8(c), quint8(r));
    }
}

TTetralune TFormMain::PositionPosee() const
{
    TTetralune position = *Partie;
    const int C = ColonneChute;
    const int L = LigneChute;
    // No disc in flight and no line blinking (a game opened already won keeps its cells).
    if (!TTetralune::DansGrille(C, L))
        return position;
    if (position.Gagnant == 0) {
        // Land the falling disc where it will stop and test it, as the last tick will.
        const quint8 joueur = position.JoueurCourant();
        // After a tick the disc is drawn one row above LigneChute (the row it
        // enters next); nothing else stands that high in its column.
        for (int r = L; r <= NbLignes; ++r)
            position.Case(C, r) = 0;
        int r = L;
        while (r > 1 && position.Case(C, r - 1) == 0)
            --r;
        position.Case(C, r) = joueur;
        if (position.TesteAlignement(quint8(C), quint8(r)) != 0)
            position.Gagnant = joueur;
    } else {
        // The blink may be hiding the line: put the winner's discs back.
        const int d = position.Direction;
        for (int k = -position.NbArriere; k <= position.NbAvant && d >= 1 && d <= 4; ++k) {
            const int c = C + k * DeltaColonne[d];
            const int r = L + k * DeltaLigne[d];
            if (TTetralune::DansGrille(c, r))
                position.Case(c, r) = position.Gagnant;
        }
    }
    return position;
}

std::optional<TTetralune> TFormMain::PositionLue() const
{
    if (!Partie)
        return std::nullopt;
    // A falling disc counts once it has landed: until then, the grid before its move.
    if (Partie->Gagnant == 0 && TTetralune::DansGrille(ColonneChute, LigneChute)) {
        TTetralune avant = *Partie;
        --avant.NumCoup;
        return avant;
    }
    return PositionPosee();
}
