// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <QString>
#include <QByteArray>

#include <optional>

// Number of columns, rows and move numbers of the board.
constexpr int NbColonnes = 7;
constexpr int NbLignes = 6;
constexpr int NbCoupsMax = NbColonnes * NbLignes; // 42: the board is full
constexpr int TailleFichierPartie = 1822;          // bytes of a saved game

// Direction steps, indexed 0..8 (rows count upward, so +1 is up).
extern const qint32 DeltaColonne[9];
extern const qint32 DeltaLigne[9];
extern const quint8 Opposee[9];

// The record of one game, with every grid from the empty board up to the
// highest move recorded.  Cells: 0 empty, 1 player 1, 2 player 2.
class TTetralune
{
public:
    qint32 EnTete;
    quint8 NumCoup;
    quint8 NumCoupMax;
    qint32 NbArriere;
    qint32 NbAvant;
    quint8 Direction;
    quint8 Gagnant;
    // One grid per move 0..42; columns and rows are stored from 0, so the
    // block has the cell order of a saved game.  Use Cellule() with the
    // board's own numbering (columns 1..7, rows 1..6).
    quint8 Grilles[NbCoupsMax + 1][NbColonnes][NbLignes];

    TTetralune();

    // Opens grid NumCoup + 1 as a copy of grid NumCoup.  The caller makes
    // sure a column is playable, hence NumCoup < 42.
    void NouveauCoup();

    // Owner of the disc of move NumCoup: 1 when odd, 2 when even.
    quint8 JoueurCourant() const;

    static bool DansGrille(qint32 colonne, qint32 ligne);

    // Tests the lines through cell (colonne, ligne) of grid NumCoup.
    // Returns the direction 1..4 of a line of four or more, else 0.
    quint8 TesteAlignement(quint8 colonne, quint8 ligne);

    // Cell (move, column 1..7, row 1..6).
    quint8 Cellule(int coup, int colonne, int ligne) const { return Grilles[coup][colonne - 1][ligne - 1]; }
    quint8& Cellule(int coup, int colonne, int ligne) { return Grilles[coup][colonne - 1][ligne - 1]; }
    // Cell of the current grid.
    quint8 Case(int colonne, int ligne) const { return Cellule(NumCoup, colonne, ligne); }
    quint8& Case(int colonne, int ligne) { return Cellule(NumCoup, colonne, ligne); }

    // True when column n (1..7) can take a disc in the current grid, and the
    // move keeps the record within the limits of a saved game.
    bool ColonneJouable(int colonne) const;

    // The 1,822-byte image of a saved game, and its reverse.  Depuis()
    // refuses (returns false and changes nothing) when fewer than 1,822
    // bytes are given or when the record would be outside the limits.
    QByteArray VersOctets() const;
    bool DepuisOctets(const QByteArray& octets);
    // The record an image holds as it is, within the limits or not (a game
    // caught mid-fall need not be); none when fewer than 1,822 bytes are given.
    static std::optional<TTetralune> Decoder(const QByteArray& octets);

    // True when the record stays within what the program can use.
    bool EstUtilisable() const;

    // Reads the first 1,822 bytes of a file; false when the file is not a
    // regular file, cannot be read, is shorter, or holds an unusable record
    // (then nothing changes).
    bool Charger(const QString& nomFichier);

    // Writes the record atomically: the old file is replaced only once the
    // new one is complete, and kept on any failure.  A name that is, or links
    // to, anything but a regular file is never replaced, nor a game the
    // player may not write.
    bool Sauvegarder(const QString& nomFichier) const;
};
