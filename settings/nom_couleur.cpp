// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/nom_couleur.h"

namespace {

struct CouleurNommee
{
    quint32 couleur;
    const char* nom;
};

// Pure components only: Qt's "green" (0x008000) is not "vert" here.
constexpr CouleurNommee Base[] = {
    {0x000000, "noir"},  {0xFFFFFF, "blanc"}, {0x0000FF, "rouge"}, {0x00FF00, "vert"},
    {0xFF0000, "bleu"},  {0x00FFFF, "jaune"}, {0xFFFF00, "cyan"},  {0xFF00FF, "magenta"},
};

} // namespace

QString NomCouleur(quint32 couleur)
{
    couleur &= 0xFFFFFF;
    for (const CouleurNommee& c : Base)
        if (c.couleur == couleur)
            return QString::fromLatin1(c.nom);
    // Red is the low byte: 0x336699 gives "rouge 153, vert 102, bleu 51".
    return QStringLiteral("rouge %1, vert %2, bleu %3")
        .arg(couleur & 0xFF)
        .arg((couleur >> 8) & 0xFF)
        .arg((couleur >> 16) & 0xFF);
}
