// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A colour 0x00BBGGRR as a screen reader says it: the eight corners of the
// colour cube by their French names ("noir", "jaune", ...), any other as
// "rouge 255, vert 128, bleu 0".  The top byte is ignored, as the swatches do.
QString NomCouleur(quint32 couleur);
