#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind player's game, heard through the real screen reader.

Run on an X display of its own inside a D-Bus session of its own (see
tests/orca.test.sh): starts Orca with a speech server that cannot be
reached, so that what it would say is only written to its debug log, then
the game; plays by key and reads, after each key, the "SPEECH OUTPUT:" lines
that Orca wrote.  Exits 0 when every disc, the undo and redo, the refusals,
the win, the first New, the save and the opens were spoken first, each once
and short, the arrows gave one cell each (after a box too), Where am I and
Tab gave the cell and the turn, and Orca never got an event it could not
speak.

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

    def nouvelles(self, touche, texte, mots_au_plus=None):
        """The key, then Orca's first words after its echo must be texte, said
        once and alone.  A landed disc's news is at most MOTS_POSE words
        (bench/paroles.sh times them with a voice)."""
        self.touche(touche)
        dites = self.entendre(texte)
        # A key's echo is its name and a space; everything else is the game's.
        paroles = [d for d in dites if not d.endswith(" ")]
        if paroles != [texte]:
            raise Echec("after %s, Orca said %r, not only %r" % (touche, dites, texte))
        mots = len(re.findall(r"\w+", texte))
        if mots_au_plus is not None and mots > mots_au_plus:
            raise Echec("%r is %d words, over %d" % (texte, mots, mots_au_plus))
        print("%s: %r" % (touche, dites))
        return dites

    def jouer(self, colonne, rangee, suite):
        return self.nouvelles(str(colonne), "%d rangée %d, %s" % (colonne, rangee, suite), MOTS_POSE)

    def ouvrir(self, nom):
        """Ctrl+O, the name typed in the dialog, Return."""
        self.touche("ctrl+o")
        self.attendre("the open dialog", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Spécifiez"], capture_output=True,
            timeout=DELAI).returncode == 0)
        self.nommer(nom)
        self.touche("Return")

    def nommer(self, nom):
        """Types a file's name in the dialog that is up."""
        time.sleep(0.5)
        self.touche("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "20", nom], check=True, timeout=DELAI)
        # The letters flood Orca with the dialog's events, and Orca drops
        # notifications in a flood: on once it has echoed them all.
        self.entendre(*[("dot " if c == "." else c + " ") for c in nom])
        time.sleep(2)

    def sans_mauvais_contenu(self):
        with open(self.journal, encoding="utf-8", errors="replace") as f:
            mauvais = [ligne for ligne in f if "bad content sent to speak()" in ligne]
        if mauvais:
            raise Echec("Orca got %d events it could not speak: %s" % (len(mauvais), mauvais[0].strip()))


# The news of a landed disc, in words ("4 rangée 2, joueur 1.").
MOTS_POSE = 5

# The game goes on; the texts of the win and the refusals.
GAGNE = "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale."


def scenario(j):
    # The dialogs start in the home folder: names are typed as they are.
    partie = os.path.join(j.atelier, "maison", "partie.vtl")
    j.demarrer()
    j.nouvelles("4", "Aucune partie.")
    # The first New is said first, and no row of empty cells.
    j.nouvelles("ctrl+n", "Nouvelle partie. Au tour du joueur 1.")

    # Each disc is heard alone, in its row or another one.
    j.jouer(4, 1, "joueur 2.")
    j.jouer(4, 2, "joueur 1.")
    j.nouvelles("ctrl+z", "Retiré 4 rangée 2, joueur 2.")
    j.nouvelles("ctrl+y", "4 rangée 2, joueur 1.")
    j.nouvelles("ctrl+y", "Rien à refaire.")

    # The reading cursor stayed on column 4, row 1: each step says its one
    # cell, the column once.
    for touche, cellule in (("Up", "Colonne 4, rangée 2 : pion du joueur 2."), ("Left", "Colonne 3, rangée 2 : vide."),
                            ("Home", "Colonne 1, rangée 2 : vide."), ("Down", "Colonne 1, rangée 1 : vide.")):
        j.nouvelles(touche, cellule)
    # Where am I gives the cell with its row as the game counts it, and the
    # turn; Tab the same.
    j.touche("KP_Enter")
    dites = j.entendre("Colonne 1, rangée 1 : vide. Au tour du joueur 1.")
    if any(re.search(r"row \d+ of|ligne \d+ sur", d) for d in dites):
        raise Echec("where am I counted the rows otherwise: %r" % dites)
    print("where am I: %r" % dites)
    j.nouvelles("Tab", "Colonne 1, rangée 1 : vide. Au tour du joueur 1.")

    # The save, heard alone; the box it opens first.
    j.touche("ctrl+e")
    j.attendre("the save dialog", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Spécifiez"], capture_output=True, timeout=DELAI).returncode == 0)
    time.sleep(0.5)
    j.nommer("partie.vtl")
    # Orca says the window and the board as the focus comes back, then the save.
    j.touche("Return")
    dites = j.entendre("Partie enregistrée.")
    j.une_fois(dites, "Partie enregistrée.")
    if not os.path.exists(partie):
        raise Echec("the game was not saved in %s" % partie)
    print("save: %r" % dites)
    # After the box, one step reads one cell.
    j.nouvelles("Right", "Colonne 2, rangée 1 : vide.")

    # Column 1 filled, without a line; then refused.
    for rangee, joueur in ((1, 2), (2, 1), (3, 2), (4, 1), (5, 2), (6, 1)):
        j.jouer(1, rangee, "joueur %d." % joueur)
    j.nouvelles("1", "Colonne 1 pleine.")

    j.jouer(3, 1, "joueur 2.")
    j.jouer(3, 2, "joueur 1.")
    j.jouer(5, 1, "joueur 2.")
    j.jouer(5, 2, "joueur 1.")
    j.nouvelles("6", "6 rangée 1, joueur 1 gagne.")
    j.nouvelles("2", "Partie gagnée.")
    j.nouvelles("ctrl+z", "Partie gagnée.")
    j.nouvelles("ctrl+y", "Rien à refaire.")

    # A failed Open leaves no game; the next Open says the last disc.
    j.ouvrir("absente.vtl")
    j.attendre("the open's box", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Erreur"], capture_output=True, timeout=DELAI).returncode == 0)
    time.sleep(0.5)
    j.touche("Return")
    j.entendre("Aucune partie.")
    j.ouvrir("partie.vtl")
    dites = j.entendre("Dernier pion 4, rangée 2. Au tour du joueur 1.")
    j.une_fois(dites, "Dernier pion 4, rangée 2. Au tour du joueur 1.")
    print("open: %r" % dites)
    j.nouvelles("Left", "Colonne 3, rangée 2 : vide.")
    j.sans_mauvais_contenu()


if __name__ == "__main__":
    sys.exit(executer(Joueur, scenario, "every news, refusal, cursor step, save and open was spoken by Orca, alone and short",
                      __doc__))
