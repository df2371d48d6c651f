#!/usr/bin/python3
"""A blind player's game, heard through the real screen reader.

Run on an X display of its own inside a D-Bus session of its own (see
tests/orca.test.sh): starts Orca with a speech server that cannot be
reached, so that what it would say is only written to its debug log, then
the game; plays by key and reads, after each key, the "SPEECH OUTPUT:" lines
that Orca wrote.  Exits 0 when every disc, the undo, the arrows' cells and
the win were spoken, each once.

    orca_joueur.py VTL_EXE WORK_DIR
"""

import os
import re
import subprocess
import sys
import time

from seance import Echec, Seance, executer

DELAI = 30.0  # seconds; a loaded machine is slow, and nothing here may hang

PAROLE = re.compile(r" - SPEECH OUTPUT: '(.*)' ?\{")

# Runs Orca as installed, with two changes for a private session: its debug
# log is written line by line (Orca opens it block-buffered and never
# flushes it, so that the last thing it said would wait in the buffer), and
# an Orca of another session of this user (it looks for them by process
# name) does not stop this one.
LANCEUR = """
import builtins, runpy, shutil, sys
journal = sys.argv[1]
sys.argv = ["orca"] + sys.argv[2:]
orca = runpy.run_path(shutil.which("orca"), run_name="orca_du_test")["main"].__globals__
orca["otherOrcas"] = lambda: []
orca["open"] = lambda nom, mode="r", *a, **k: (
    builtins.open(nom, mode, 1) if nom == journal else builtins.open(nom, mode, *a, **k))
sys.exit(orca["main"]())
"""


class Joueur(Seance):
    def __init__(self, exe, atelier):
        super().__init__(exe, atelier)
        self.journal = os.path.join(atelier, "orca.log")
        self.lu = 0  # sayings already looked at

    def lancer_journal(self, arguments, journal, **options):
        """A program whose output and errors go to the file journal."""
        return self.lancer(arguments, stdin=subprocess.DEVNULL, stdout=open(journal, "w"),
                           stderr=subprocess.STDOUT, **options)

    def paroles(self):
        """Everything Orca said so far, one utterance a line."""
        try:
            with open(self.journal, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(PAROLE.search, f) if m]
        except FileNotFoundError:
            return []

    def attendre(self, quoi, condition, delai=DELAI):
        fin = time.monotonic() + delai
        while True:
            valeur = condition()
            if valeur:
                return valeur
            for p in self.processus:
                if p.poll() is not None:
                    raise Echec("%s ended (%d) while waiting for %s" % (p.args[0], p.returncode, quoi))
            if time.monotonic() > fin:
                raise Echec("timed out waiting for %s; Orca said since the last key: %r"
                            % (quoi, self.paroles()[self.lu:]))
            time.sleep(0.05)

    def entendre(self, *attendues):
        """Waits until Orca has said each text, in this order, after the last key;
        each text is one utterance or a part of one (a column header may come
        before a cell).  Returns what it said."""
        def entendu():
            dites = self.paroles()[self.lu:]
            i = 0
            for parole in dites:
                if i < len(attendues) and attendues[i] in parole:
                    i += 1
            return dites if i == len(attendues) else None
        return self.attendre("Orca to say %r" % (attendues,), entendu)

    def touche(self, touche):
        self.lu = len(self.paroles())
        subprocess.run(["xdotool", "key", "--clearmodifiers", touche], check=True, timeout=DELAI)

    def une_fois(self, dites, texte):
        n = sum(texte in d for d in dites)
        if n != 1:
            raise Echec("%r said %d times: %r" % (texte, n, dites))

    def demarrer(self):
        env = dict(os.environ)
        # Orca's speech server is never there, nor started (no such command):
        # Orca only writes down what it would say.
        absent = os.path.join(self.atelier, "sans-parole")
        env["SPEECHD_ADDRESS"] = "unix_socket:" + os.path.join(absent, "speechd.sock")
        env["SPEECHD_CMD"] = os.path.join(absent, "speech-dispatcher")
        self.lancer_journal([sys.executable, "-c", LANCEUR, self.journal, "--user-prefs",
                             os.path.join(self.atelier, "orca"), "--debug-file", self.journal],
                            os.path.join(self.atelier, "orca.out"), env=env)
        self.attendre("Orca to start", lambda: any("Screen reader on" in p for p in self.paroles()))
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        jeu = self.lancer_journal([self.exe], os.path.join(self.atelier, "jeu.log"), env=env)
        fenetre = self.attendre("the game's X window", lambda: subprocess.run(
            # Once mapped: the focus cannot go to a window not yet viewable.
            ["xdotool", "search", "--onlyvisible", "--pid", str(jeu.pid), "--name", "^Valdrec's Tetralune$"],
            capture_output=True, text=True, timeout=DELAI).stdout.split())[0]
        # No window manager: the test gives the window the focus, again if the
        # game was not yet on the bus when it first came.
        for essai in range(4):
            subprocess.run(["xdotool", "windowfocus", "--sync", fenetre], check=True, timeout=DELAI)
            try:
                self.attendre("the board's focus", lambda: "Plateau." in self.paroles(), delai=DELAI / 3)
                return
            except Echec:
                if essai == 3:
                    raise

    def jouer(self, colonne, rangee, joueur, suite):
        self.touche(str(colonne))
        cellule = "Colonne %d, rangée %d : pion du joueur %d" % (colonne, rangee, joueur)
        dites = self.entendre(cellule, suite)
        self.une_fois(dites, cellule)
        self.une_fois(dites, suite)
        print("disc %d: %r" % (colonne, dites))


def scenario(j):
    j.demarrer()
    j.touche("ctrl+n")
    j.entendre("Colonne 4, rangée 1 : vide", "Au tour du joueur 1.")

    # The first disc lands on the cell the cursor is already on.
    j.jouer(4, 1, 1, "Au tour du joueur 2.")
    j.jouer(4, 2, 2, "Au tour du joueur 1.")
    j.touche("ctrl+z")
    dites = j.entendre("Colonne 4, rangée 1 : pion du joueur 1", "Au tour du joueur 2.")
    j.une_fois(dites, "Au tour du joueur 2.")
    print("undo: %r" % dites)

    for touche, cellule in (("Up", "Colonne 4, rangée 2 : vide"), ("Left", "Colonne 3, rangée 2 : vide"),
                            ("Home", "Colonne 1, rangée 2 : vide"), ("Down", "Colonne 1, rangée 1 : vide")):
        j.touche(touche)
        dites = j.entendre(cellule)
        j.une_fois(dites, cellule)
        print("%s: %r" % (touche, dites))

    # The cursor read the cells only: the digits still play their own column.
    j.jouer(4, 2, 2, "Au tour du joueur 1.")
    j.jouer(3, 1, 1, "Au tour du joueur 2.")
    j.jouer(3, 2, 2, "Au tour du joueur 1.")
    j.jouer(5, 1, 1, "Au tour du joueur 2.")
    j.jouer(5, 2, 2, "Au tour du joueur 1.")
    j.jouer(6, 1, 1, "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale.")


if __name__ == "__main__":
    sys.exit(executer(Joueur, scenario, "every disc, the undo, the cursor's cells and the win were spoken by Orca",
                      __doc__))
