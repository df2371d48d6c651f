#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon: a blue board with yellow and red discs.

Writes the SVG, the PNGs at the sizes the desktop looks for, the ICO that
the Windows executable carries and the raw pixels of the window's icon
(RGBA rows, which the program takes as they are instead of decoding PNGs
at every start), all from one geometry, so they match.
Run it from anywhere; the files land beside it.  Standard library only.
"""
import os
import struct
import zlib

ICI = os.path.dirname(os.path.abspath(__file__))
NOM = "valdrecs-tetralune"

TAILLE = 256                     # the drawing's own units
PLATEAU = (10, 44, 246, 240)     # x0, y0, x1, y1 of the board
ARRONDI = 22
COLONNES, LIGNES = 7, 6
PAS_X = (PLATEAU[2] - PLATEAU[0]) / COLONNES
PAS_Y = (PLATEAU[3] - PLATEAU[1]) / LIGNES
RAYON = 13.5
BORD = 3.0                       # darker ring of a disc
TAILLES_FENETRE = (16, 32, 48)   # the window's icon

BLEU = (31, 79, 216)
BLEU_BORD = (18, 50, 150)
TROU = (12, 22, 52)
JAUNE = (255, 210, 31)
JAUNE_BORD = (200, 150, 0)
ROUGE = (224, 36, 43)
ROUGE_BORD = (150, 18, 24)

# Discs per column from the bottom up: 1 yellow, 2 red.  Red lines up
# four on the rising diagonal; one more red disc is falling into column 5.
COLONNES_PIONS = [[2], [1, 2], [1, 1, 2], [2, 1, 1, 2], [1, 2], [1], [2, 1]]
PION_TOMBANT = (5, 22)           # column, centre height above the board

COULEURS = {1: (JAUNE, JAUNE_BORD), 2: (ROUGE, ROUGE_BORD)}


def centre(colonne, ligne):
    """Centre of the cell; columns and rows from 1, rows from the bottom."""
    x = PLATEAU[0] + (colonne - 0.5) * PAS_X
    y = PLATEAU[3] - (ligne - 0.5) * PAS_Y
    return x, y


def disques():
    """(x, y, kind) of every hole and disc: kind 0 is an empty hole."""
    for c in range(1, COLONNES + 1):
        pions = COLONNES_PIONS[c - 1]
        for l in range(1, LIGNES + 1):
            x, y = centre(c, l)
            yield x, y, pions[l - 1] if l <= len(pions) else 0


def tombant():
    c, haut = PION_TOMBANT
    x, _ = centre(c, 1)
    return x, PLATEAU[1] - haut


def svg():
    x0, y0, x1, y1 = PLATEAU
    lignes = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{TAILLE}" height="{TAILLE}" '
        f'viewBox="0 0 {TAILLE} {TAILLE}">',
        f'  <rect x="{x0 + 1.5}" y="{y0 + 1.5}" width="{x1 - x0 - 3}" height="{y1 - y0 - 3}" '
        f'rx="{ARRONDI}" fill="#{"%02x%02x%02x" % BLEU}" stroke="#{"%02x%02x%02x" % BLEU_BORD}" '
        f'stroke-width="3"/>',
    ]

    def rond(x, y, genre):
        if genre == 0:
            return f'  <circle cx="{x:g}" cy="{y:g}" r="{RAYON}" fill="#{"%02x%02x%02x" % TROU}"/>'
        fond, bord = COULEURS[genre]
        return (f'  <circle cx="{x:g}" cy="{y:g}" r="{RAYON - BORD / 2}" '
                f'fill="#{"%02x%02x%02x" % fond}" stroke="#{"%02x%02x%02x" % bord}" '
                f'stroke-width="{BORD}"/>')

    for x, y, genre in disques():
        lignes.append(rond(x, y, genre))
    x, y = tombant()
    lignes.append(rond(x, y, 2))
    lignes.append("</svg>")
    return "\n".join(lignes) + "\n"


def couleur_en(px, py):
    """RGBA of the drawing at a point, painted back to front."""
    x0, y0, x1, y1 = PLATEAU
    couleur = None
    # Board with rounded corners and a darker edge.
    dx = max(x0 + ARRONDI - px, 0, px - (x1 - ARRONDI))
    dy = max(y0 + ARRONDI - py, 0, py - (y1 - ARRONDI))
    if x0 <= px <= x1 and y0 <= py <= y1 and dx * dx + dy * dy <= ARRONDI * ARRONDI:
        if dx > 0 and dy > 0:
            interieur = ARRONDI - (dx * dx + dy * dy) ** 0.5
        else:
            interieur = min(px - x0, x1 - px, py - y0, y1 - py)
        couleur = BLEU_BORD if interieur < 3 else BLEU
    cercles = list(disques()) + [(*tombant(), 2)]
    for cx, cy, genre in cercles:
        d2 = (px - cx) ** 2 + (py - cy) ** 2
        if d2 <= RAYON * RAYON:
            if genre == 0:
                couleur = TROU
            else:
                fond, bord = COULEURS[genre]
                couleur = bord if d2 > (RAYON - BORD) ** 2 else fond
    return (0, 0, 0, 0) if couleur is None else (*couleur, 255)


def image(taille, sur=4):
    """Rows of RGBA bytes, each pixel averaged over sur x sur samples."""
    echelle = TAILLE / taille
    rangees = []
    for j in range(taille):
        rangee = bytearray()
        for i in range(taille):
            r = g = b = a = 0
            for sj in range(sur):
                for si in range(sur):
                    px = (i + (si + 0.5) / sur) * echelle
                    py = (j + (sj + 0.5) / sur) * echelle
                    cr, cg, cb, ca = couleur_en(px, py)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a:
                rangee += bytes((round(r / a), round(g / a), round(b / a), round(a / (sur * sur))))
            else:
                rangee += bytes(4)
        rangees.append(bytes(rangee))
    return rangees


def png(rangees):
    taille = len(rangees)

    def morceau(genre, donnees):
        corps = genre + donnees
        return struct.pack(">I", len(donnees)) + corps + struct.pack(">I", zlib.crc32(corps))

    brut = b"".join(b"\0" + r for r in rangees)
    return (b"\x89PNG\r\n\x1a\n"
            + morceau(b"IHDR", struct.pack(">IIBBBBB", taille, taille, 8, 6, 0, 0, 0))
            + morceau(b"IDAT", zlib.compress(brut, 9))
            + morceau(b"IEND", b""))


def ico(pngs):
    """An ICO whose entries are PNG images (read by Windows since Vista)."""
    entete = struct.pack("<HHH", 0, 1, len(pngs))
    position = 6 + 16 * len(pngs)
    repertoire = b""
    for taille, donnees in pngs:
        cote = 0 if taille >= 256 else taille
        repertoire += struct.pack("<BBBBHHII", cote, cote, 0, 0, 1, 32, len(donnees), position)
        position += len(donnees)
    return entete + repertoire + b"".join(d for _, d in pngs)


def main():
    with open(os.path.join(ICI, NOM + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    pngs = []
    for taille in (16, 32, 48, 256):
        rangees = image(taille)
        if taille in TAILLES_FENETRE:
            with open(os.path.join(ICI, f"{NOM}-{taille}.rgba"), "wb") as f:
                f.write(b"".join(rangees))
        donnees = png(rangees)
        pngs.append((taille, donnees))
        with open(os.path.join(ICI, f"{NOM}-{taille}.png"), "wb") as f:
            f.write(donnees)
    with open(os.path.join(ICI, NOM + ".ico"), "wb") as f:
        f.write(ico(pngs))


if __name__ == "__main__":
    main()
