#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu bar by keyboard, heard through the real screen reader.

Run as tests/outils/orca_joueur.py is, in the session of
tests/orca_barre.test.sh.  While a menu of the bar or its lit title has the
keys, Orca says nothing of the board; once Escape has given the keys back,
it hears the board, not a title, and the next arrow and digit are the
board's.  Exits 0 when so.

    orca_barre.py VTL_EXE WORK_DIR
"""

import sys
import time

from orca_joueur import Joueur
from seance import Echec, executer

# What only the board says: its table, its cells and its news.
DU_PLATEAU = ("Plateau", "tableau", "rangée", "Au tour du joueur")
TITRES = ("Partie", "Edition")


def rien_du_plateau(dites, quand):
    for d in dites:
        if any(mot in d for mot in DU_PLATEAU):
            raise Echec("%s, Orca said %r of the board: %r" % (quand, d, dites))


def scenario(j):
    j.demarrer()
    j.touche("ctrl+n")
    j.entendre("Au tour du joueur 1.")
    j.touche("4")
    j.entendre("4 rangée 1, joueur 2.")

    # Alt+P then Right: the Edition menu, and nothing of the board.
    j.touche("alt+p")
    j.entendre("Nouvelle")
    j.touche("Right")
    dites = j.entendre("Défaire")
    time.sleep(1.5)
    dites = j.paroles()[j.lu:]
    rien_du_plateau(dites, "with the Edition menu open")
    print("Edition: %r" % dites)

    # Escape: the lit title has the keys, and still nothing of the board.
    j.touche("Escape")
    time.sleep(1.5)
    dites = j.paroles()[j.lu:]
    rien_du_plateau(dites, "with the title lit")
    print("Escape: %r" % dites)

    # Escape again: the board has the keys and Orca hears it, not a title.
    j.touche("Escape")
    dites = j.attendre("Orca to speak of the board", lambda: (
        lambda d: d if any(any(mot in p for mot in DU_PLATEAU) for p in d) else None)(j.paroles()[j.lu:]))
    time.sleep(1.0)
    dites = [d for d in j.paroles()[j.lu:] if not d.endswith(" ")]
    for d in dites:
        if d.rstrip(".") in TITRES:
            raise Echec("back on the board, Orca said the title %r: %r" % (d, dites))
    print("Escape, Escape: %r" % dites)

    # The keys are the board's: an arrow reads a cell, a digit plays.
    j.touche("Right")
    j.entendre("Colonne 5, rangée 1")
    j.touche("5")
    j.entendre("5 rangée 1, joueur 1.")


if __name__ == "__main__":
    sys.exit(executer(Joueur, scenario, "the menu bar kept the board quiet, and gave it back to Orca", __doc__))
