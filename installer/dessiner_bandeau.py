#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the picture of the installer's first and last pages: the game's
icon, from the icon's own geometry, on a deep blue band, as a 24-bit BMP
of 164 x 314 pixels (the size those pages show).
   dessiner_bandeau.py OUTPUT.bmp
Standard library only; the same bytes on every run."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icones"))
import dessiner_icone  # noqa: E402

LARGEUR, HAUTEUR = 164, 314
ICONE, HAUT_ICONE = 136, 64
HAUT, BAS = (18, 50, 150), (12, 22, 52)  # the board's edge, its holes


def fond(y):
    t = y / (HAUTEUR - 1)
    return tuple(round(h + (b - h) * t) for h, b in zip(HAUT, BAS))


def main():
    icone = dessiner_icone.image(ICONE, sur=3)
    gauche = (LARGEUR - ICONE) // 2
    pixels = []
    for y in range(HAUTEUR):
        rangee = [fond(y)] * LARGEUR
        j = y - HAUT_ICONE
        if 0 <= j < ICONE:
            for i in range(ICONE):
                r, g, b, a = icone[j][4 * i:4 * i + 4]
                f = rangee[gauche + i]
                rangee[gauche + i] = tuple(round((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), f))
        pixels.append(rangee)

    pas = (LARGEUR * 3 + 3) & ~3
    corps = bytearray()
    for rangee in reversed(pixels):  # BMP rows run bottom up
        ligne = bytearray()
        for r, g, b in rangee:
            ligne += bytes((b, g, r))
        corps += ligne + bytes(pas - len(ligne))
    entete = struct.pack("<IiiHHIIiiII", 40, LARGEUR, HAUTEUR, 1, 24, 0, len(corps), 2835, 2835, 0, 0)
    fichier = struct.pack("<2sIHHI", b"BM", 14 + len(entete) + len(corps), 0, 0, 14 + len(entete))
    with open(sys.argv[1], "wb") as f:
        f.write(fichier + entete + corps)


if __name__ == "__main__":
    main()
