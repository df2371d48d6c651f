// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Properties that every input must keep, checked by the libFuzzer targets and
// by the corpus replay that every build runs.  Each returns what went wrong,
// or an empty text when all holds.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// A saved game read from arbitrary bytes: it is accepted exactly when it is
// long enough and within the limits below; an accepted game saves back to
// exactly its first 1,822 bytes; a refused one leaves the record as it was.
QString VerifierPartie(const uint8_t* donnees, size_t taille);

// The colour settings read from an arbitrary ini file: each colour is a
// valid 0x00BBGGRR value (or its key's default), and whatever the file
// holds, colours written to it are the colours read back.
QString VerifierIni(const uint8_t* donnees, size_t taille);

// The limits of a saved game, read straight from its bytes: NumCoup and
// NumCoupMax at most 42, Gagnant and every cell at most 2, and no playable
// column left in grid 42 when it can be reached without a winner.
inline bool PartieDansLesLimites(const QByteArray& octets)
{
    constexpr int Taille = 1822;
    constexpr int DebutGrilles = 16;
    constexpr int DebutGrille42 = DebutGrilles + 42 * 42;
    if (octets.size() < Taille)
        return false;
    const auto octet = [&](int i) { return quint8(octets.at(i)); };
    const int numCoup = octet(4), numCoupMax = octet(5), gagnant = octet(15);
    if (numCoup > 42 || numCoupMax > 42 || gagnant > 2)
        return false;
    for (int i = DebutGrilles; i < Taille; ++i)
        if (octet(i) > 2)
            return false;
    if ((numCoup == 42 || numCoupMax == 42) && gagnant == 0)
        for (int colonne = 0; colonne < 7; ++colonne)
            if (octet(DebutGrille42 + 6 * colonne + 5) == 0)
                return false;
    return true;
}
