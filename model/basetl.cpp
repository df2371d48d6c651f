// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basetl.h"

#include "files/fichier_regulier.h"

#include <QtEndian>

#include <cstring>

// Keeps the record of one game as a stack of grids, one per move, and turns it into a file image
// and back. A move opens a new grid with NouveauCoup, the caller puts the disc in it, and
// TesteAlignement then looks for a line through that cell. NumCoup selects the grid that Case, and
// so the play and line tests, work on. Loading goes from file to bytes to a separate record, which
// replaces this one only after EstUtilisable accepts it.
const qint32 DeltaColonne[9] = {0, 0, +1, +1, +1, 0, -1, -1, -1};
const qint32 DeltaLigne[9] = {0, -1, -1, 0, +1, +1, +1, 0, -1};
// Direction 0 is no step. Opposites lie four apart: 3 steps (+1, 0) and its opposite 7 steps (-1,
// 0), so directions 1 to 4 cover every line through a cell.
const quint8 Opposee[9] = {0, 5, 6, 7, 8, 1, 2, 3, 4};

// 43 grids of 7 x 6 one-byte cells; with the 16 header bytes they make the 1,822 of
// TailleFichierPartie.
static_assert(sizeof(TTetralune::Grilles) == 1806);

TTetralune::TTetralune()
{
    EnTete = 1;
    NumCoup = 0;
    NumCoupMax = 0;
    NbArriere = 0;
    NbAvant = 0;
    Direction = 0;
    Gagnant = 0;
    std::memset(Grilles, 0, sizeof Grilles);
}

void TTetralune::NouveauCoup()
{
    ++NumCoup;
    NumCoupMax = qMax(NumCoup, NumCoupMax);
    // NumCoup has already moved on, so the source is the grid just left; it stays intact as
    // history.
    std::memcpy(Grilles[NumCoup], Grilles[NumCoup - 1], sizeof Grilles[0]);
}

quint8 TTetralune::JoueurCourant() const
{
    return 2 - (NumCoup & 1);
}

bool TTetralune::DansGrille(qint32 colonne, qint32 ligne)
{
    return colonne >= 1 && colonne <= NbColonnes && ligne >= 1 && ligne <= NbLignes;
}

// The cell must already hold a disc, since its value is what neighbours are compared with and what
// Gagnant receives. For discs in columns 2 to 5 of a row, tested from column 4, direction 3 counts
// 1 ahead and 2 behind: 1 + 2 + 1 = 4, so it returns 3.
quint8 TTetralune::TesteAlignement(quint8 colonne, quint8 ligne)
{
    const quint8 v = Case(colonne, ligne);
    Direction = 0;
    NbArriere = 0;
    NbAvant = 0;
    while (Direction != 4 && NbArriere + NbAvant + 1 < 4) {
        ++Direction;
        NbArriere = 0;
        NbAvant = 0;
        const int d = Direction;
        // DansGrille must come first: it stops the walk at the border before Case indexes outside
        // the grid.
        while (DansGrille(colonne + (NbAvant + 1) * DeltaColonne[d], ligne + (NbAvant + 1) * DeltaLigne[d])
               && Case(colonne + (NbAvant + 1) * DeltaColonne[d], ligne + (NbAvant + 1) * DeltaLigne[d]) == v)
            ++NbAvant;
        const int o = Opposee[d];
        while (DansGrille(colonne + (NbArriere + 1) * DeltaColonne[o], ligne + (NbArriere + 1) * DeltaLigne[o])
               && Case(colonne + (NbArriere + 1) * DeltaColonne[o], ligne + (NbArriere + 1) * DeltaLigne[o]) == v)
            ++NbArriere;
    }
    if (NbArriere + NbAvant + 1 >= 4) {
        Gagnant = v;
        return Direction;
    }
    return 0;
}

bool TTetralune::ColonneJouable(int colonne) const
{
    // The range tests precede Case, which does not check its column. A filled top row means a full
    // column.
    if (Gagnant != 0 || colonne < 1 || colonne > NbColonnes || NumCoup >= NbCoupsMax || Case(colonne, NbLignes) != 0)
        return false;
    // A loaded game need not follow from play: the move into grid 42 must
    // fill its top row, or grid 42 would leave a move open and the game
    // could no longer be saved and opened again.
    if (NumCoup == NbCoupsMax - 1) {
        // Row 5 must be taken so that the disc lands in row 6.
        if (Case(colonne, NbLignes - 1) == 0)
            return false;
        for (int c = 1; c <= NbColonnes; ++c)
            if (c != colonne && Case(c, NbLignes) == 0)
                return false;
    }
    return true;
}

// Header layout: EnTete 4, NumCoup 1, NumCoupMax 1, NbArriere 4, NbAvant 4,
// Direction 1, Gagnant 1, then the 1,806 cells.
QByteArray TTetralune::VersOctets() const
{
    QByteArray octets(TailleFichierPartie, '\0');
    char* p = octets.data();
    qToLittleEndian<qint32>(EnTete, p);
    p[4] = char(NumCoup);
    p[5] = char(NumCoupMax);
    qToLittleEndian<qint32>(NbArriere, p + 6);
    qToLittleEndian<qint32>(NbAvant, p + 10);
    p[14] = char(Direction);
    p[15] = char(Gagnant);
    std::memcpy(p + 16, Grilles, sizeof Grilles);
    return octets;
}

std::optional<TTetralune> TTetralune::Decoder(const QByteArray& octets)
{
    if (octets.size() < TailleFichierPartie)
        return std::nullopt;
    TTetralune lu;
    const char* p = octets.constData();
    lu.EnTete = qFromLittleEndian<qint32>(p);
    lu.NumCoup = quint8(p[4]);
    lu.NumCoupMax = quint8(p[5]);
    lu.NbArriere = qFromLittleEndian<qint32>(p + 6);
    lu.NbAvant = qFromLittleEndian<qint32>(p + 10);
    lu.Direction = quint8(p[14]);
    lu.Gagnant = quint8(p[15]);
    std::memcpy(lu.Grilles, p + 16, sizeof Grilles);
    return lu;
}

bool TTetralune::DepuisOctets(const QByteArray& octets)
{
    const std::optional<TTetralune> lu = Decoder(octets);
    // Checked before the assignment, so a refused image leaves the current game untouched.
    if (!lu || !lu->EstUtilisable())
        return false;
    *this = *lu;
    return true;
}

bool TTetralune::EstUtilisable() const
{
    // These bounds protect later indexing: NumCoup picks a grid directly, and 42 is the last
    // index.
    if (NumCoup > NbCoupsMax || NumCoupMax > NbCoupsMax || Gagnant > 2)
        return false;
    for (const auto& grille : Grilles)
        for (const auto& colonne : grille)
            for (quint8 cellule : colonne)
                if (cellule > 2)
                    return false;
    // Grid 42 is the last one: no move may be played from it.
    if ((NumCoup == NbCoupsMax || NumCoupMax == NbCoupsMax) && Gagnant == 0)
        for (int c = 1; c <= NbColonnes; ++c)
            if (Cellule(NbCoupsMax, c, NbLignes) == 0)
                return false;
    return true;
}

bool TTetralune::Charger(const QString& nomFichier)
{
    // Nothing past the game is read, and a FIFO or a device is no game.
    const TContenuLu lu = LireFichierRegulier(nomFichier, TailleFichierPartie);
    // A longer file is accepted for its first 1,822 bytes; a shorter one yields too few bytes and
    // Decoder refuses it.
    return lu.Etat == TLecture::Lu && DepuisOctets(lu.Octets);
}

bool TTetralune::Sauvegarder(const QString& nomFichier) const
{
    return RemplacerFichierRegulier(nomFichier, VersOctets());
}
