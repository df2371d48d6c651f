// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/basetl.h"

#include <QString>

#include <optional>

// What the board says to a screen reader: its cells and its state in
// French words, from a settled position (see TFormMain::PositionLue).
// Every text a screen reader hears from the board is written here.
class TPlateauLu
{
public:
    // Why a key played nothing.
    enum class Refus { AucunePartie, ColonnePleine, PionTombe, PartieGagnee, RienADefaire, RienARefaire };

    // nouvelle: the New command's shortcut text, for the hint without a game.
    TPlateauLu(const std::optional<TTetralune>& position, const QString& nouvelle);

    bool AUnePartie() const { return PartieExiste; }
    // Cell (column 1..7, row 1..6): 0 empty, 1 or 2 a player's disc.
    quint8 Case(int colonne, int ligne) const { return Cases[colonne - 1][ligne - 1]; }
    // "Colonne 4, rangée 1 : pion du joueur 1"
    QString NomCase(int colonne, int ligne) const;
    // The cell and the state, for Tab and "where am I"; the hint without a game.
    QString Position(int colonne, int ligne) const;
    // Whose turn it is, who won or that the board is full.
    QString Etat() const;
    // What changed from avant to this position, in as few words as the
    // other player needs: where the disc landed, came back or was taken
    // back, then whose turn it is or how the game ended.
    QString Nouvelles(const TPlateauLu& avant) const;
    static QString TexteRefus(Refus refus, int colonne = 0);
    static QString Enregistree();
    // The last disc's cell; column 0 when there is none.
    int ColonneDernier() const { return ColonneDuDernier; }
    int LigneDernier() const { return LigneDuDernier; }

private:
    bool PartieExiste = false;
    quint8 Cases[NbColonnes][NbLignes] = {};
    int Coup = 0;
    int CoupMax = 0;
    int Gagnant = 0;
    int Direction = 0;
    // The disc of the last move; 0 when there is none (move 0, or a loaded
    // grid that does not follow from the one before).
    int ColonneDuDernier = 0;
    int LigneDuDernier = 0;
    QString Nouvelle;

    bool Plein() const;
    // The short end of a news: the turn, the winner or the draw.
    QString Suite() const;
};
