// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are 0x00BBGGRR values: red in the lowest byte.
inline QColor VersQColor(quint32 couleur)
{
    return QColor(int(couleur & 0xFF), int((couleur >> 8) & 0xFF), int((couleur >> 16) & 0xFF));
}

inline quint32 DepuisQColor(const QColor& couleur)
{
    return quint32(couleur.red()) | (quint32(couleur.green()) << 8) | (quint32(couleur.blue()) << 16);
}

// [0] board, [1] player 1, [2] player 2; set only by the colour dialog's apply step.
extern quint32 TabCouleurs[3];

constexpr quint32 CouleurFondDefaut = 0x000000;      // black
constexpr quint32 CouleurPlateauDefaut = 0xFF0000;   // blue
constexpr quint32 CouleurJoueur1Defaut = 0x00FFFF;   // yellow
constexpr quint32 CouleurJoueur2Defaut = 0x0000FF;   // red
