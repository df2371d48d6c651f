// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plateau_lu.h"

TPlateauLu::TPlateauLu(const std::optional<TTetralune>& position, const QString& nouvelle) : Nouvelle(nouvelle)
{
    // Without a game the grid stays empty and the counters zero; only Nouvelle is set, which Etat
    // needs for its hint.
    if (!position)
        return;
    const TTetralune& p = *position;
    PartieExiste = true;
    Coup = p.NumCoup;
    CoupMax = p.NumCoupMax;
    Gagnant = p.Gagnant;
    Direction = p.Direction;
    int nouveaux = 0;
    for (int c = 1; c <= NbColonnes; ++c)
        for (int r = 1; r <= NbLignes; ++r) {
            Cases[c - 1][r - 1] = p.Case(c, r);
            // The last move is the one disc that the grid before did not hold.
            if (Coup > 0 && p.Case(c, r) != 0 && p.Cellule(Coup - 1, c, r) == 0) {
                ++nouveaux;
                ColonneDuDernier = c;
                LigneDuDernier = r;
            }
        }
    // With several new discs the scan keeps merely the last one it met, so the cell is trusted
    // only when the count is exactly one.
    if (nouveaux != 1)
        ColonneDuDernier = LigneDuDernier = 0;
}

QString TPlateauLu::NomCase(int colonne, int ligne) const
{
    const int v = Case(colonne, ligne);
    return QStringLiteral("Colonne %1, rangée %2 : %3")
        .arg(colonne)
        .arg(ligne)
        .arg(v == 0 ? QStringLiteral("vide") : QStringLiteral("pion du joueur %1").arg(v));
}

QString TPlateauLu::Position(int colonne, int ligne) const
{
    return PartieExiste ? NomCase(colonne, ligne) + QStringLiteral(". ") + Etat() : Etat();
}

bool TPlateauLu::Plein() const
{
    for (int c = 1; c <= NbColonnes; ++c)
        if (Case(c, NbLignes) == 0)
            return false;
    return true;
}

QString TPlateauLu::Etat() const
{
    if (!PartieExiste)
        return QStringLiteral("Aucune partie. Choisir Partie | Nouvelle (%1) pour commencer.").arg(Nouvelle);
    if (Gagnant != 0) {
        // Direction of the line as TesteAlignement reports it, rows counting upward.
        static const char* const sens[5] = {"", " à la verticale", " en diagonale descendante", " à l'horizontale",
                                            " en diagonale montante"};
        return QStringLiteral("C'est gagné ! Le joueur %1 a aligné ses pions%2.")
            .arg(Gagnant)
            .arg(QString::fromUtf8(Direction >= 1 && Direction <= 4 ? sens[Direction] : ""));
    }
    return Plein() ? QStringLiteral("Partie nulle : le plateau est plein.")
                   : QStringLiteral("Au tour du joueur %1.").arg(Coup % 2 + 1);
}

// Spoken after every move: the column's number alone names it, as the digit
// key did, and no pause before the turn (espeak pauses at each full stop).
QString TPlateauLu::Suite() const
{
    if (Gagnant != 0)
        return QStringLiteral("joueur %1 gagne.").arg(Gagnant);
    return Plein() ? QStringLiteral("partie nulle.") : QStringLiteral("joueur %1.").arg(Coup % 2 + 1);
}

QString TPlateauLu::Nouvelles(const TPlateauLu& avant) const
{
    if (!PartieExiste)
        return TexteRefus(Refus::AucunePartie);
    int poses = 0, retires = 0, autres = 0, colonne = 0, ligne = 0;
    for (int c = 1; c <= NbColonnes && avant.PartieExiste; ++c)
        for (int r = 1; r <= NbLignes; ++r) {
            const int a = avant.Case(c, r), b = Case(c, r);
            if (a == b)
                continue;
            (a == 0 ? poses : b == 0 ? retires : autres) += 1;
            colonne = c;
            ligne = r;
        }
    const auto ou = [](int c, int r) { return QStringLiteral("%1 rangée %2, ").arg(c).arg(r); };
    if (poses == 1 && retires + autres == 0)
        return ou(colonne, ligne) + Suite();
    // An undone move stays to be redone; a new game after one move keeps none.
    if (retires == 1 && poses + autres == 0 && CoupMax > Coup)
        return QStringLiteral("Retiré ") + ou(colonne, ligne) + Suite();
    if (Coup == 0)
        return QStringLiteral("Nouvelle partie. ") + Etat();
    // An opened game follows no move of the listener's: the turn in full, so
    // that the player named is not taken for the last disc's.
    if (ColonneDuDernier != 0)
        return QStringLiteral("Dernier pion %1, rangée %2. ").arg(ColonneDuDernier).arg(LigneDuDernier) + Etat();
    return Etat();
}

QString TPlateauLu::TexteRefus(Refus refus, int colonne)
{
    switch (refus) {
    case Refus::AucunePartie: return QStringLiteral("Aucune partie.");
    case Refus::ColonnePleine: return QStringLiteral("Colonne %1 pleine.").arg(colonne);
    case Refus::PionTombe: return QStringLiteral("Un pion tombe.");
    case Refus::PartieGagnee: return QStringLiteral("Partie gagnée.");
    case Refus::RienADefaire: return QStringLiteral("Rien à défaire.");
    case Refus::RienARefaire: return QStringLiteral("Rien à refaire.");
    }
    return QString();
}

QString TPlateauLu::Enregistree()
{
    return QStringLiteral("Partie enregistrée.");
}
