#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of the game, through the desktop's accessibility bus.

Run on an X display of its own inside a D-Bus session of its own (see
tests/accessibilite_bus.test.sh): starts the accessibility bus and the game,
finds the board's table, reads every cell, plays by key on the focused
board, reads again, checks the events it was sent, then wins and reads the
win.  Exits 0 when everything was read as expected.

    lecteur_ecran.py VTL_EXE WORK_DIR
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402
from seance import Echec, Seance, executer  # noqa: E402

DELAI = 20.0  # seconds; a shared machine can be slow, and nothing here should hang


def pomper():
    """Lets the bus deliver what it holds (the event listeners run here)."""
    contexte = GLib.MainContext.default()
    while contexte.pending():
        contexte.iteration(False)


def attendre(quoi, condition, delai=DELAI):
    fin = time.monotonic() + delai
    while True:
        pomper()
        try:
            valeur = condition()
        except Exception:  # the object may not be there yet
            valeur = None
        if valeur:
            return valeur
        if time.monotonic() > fin:
            raise Echec("timed out waiting for " + quoi)
        time.sleep(0.05)


def chercher(racine, critere, profondeur=0):
    if racine is None or profondeur > 12:
        return None
    if critere(racine):
        return racine
    for i in range(racine.childCount):
        trouve = chercher(racine.getChildAtIndex(i), critere, profondeur + 1)
        if trouve is not None:
            return trouve
    return None


def nom_attendu(colonne, rangee, cases):
    v = cases.get((colonne, rangee), 0)
    contenu = "vide" if v == 0 else "pion du joueur %d" % v
    return "Colonne %d, rangée %d : %s" % (colonne, rangee, contenu)


class Lecteur(Seance):
    def __init__(self, exe, atelier):
        super().__init__(exe, atelier)
        self.evenements = []
        self.fenetre = None

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), check=True, timeout=DELAI)

    def au_clavier(self):
        """The board focused in the game, and the game's window holding the X keyboard focus."""
        if not self.focalise():
            return False
        focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, timeout=DELAI)
        return focus.stdout.split() == [self.fenetre]

    def touche(self, touche):
        self.xdotool("key", "--clearmodifiers", touche)

    def noter(self, evenement):
        source = evenement.source
        try:
            self.evenements.append((evenement.type, source.getRole(), source.name, str(evenement.any_data)))
        except Exception:
            pass

    def demarrer(self):
        # The session bus starts the accessibility bus (at-spi-bus-launcher) on demand.
        attendre("the accessibility bus", lambda: pyatspi.Registry.getDesktop(0) is not None)
        pyatspi.Registry.registerEventListener(self.noter, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description")
        env = dict(os.environ)
        env.update({
            "HOME": os.path.join(self.atelier, "maison"),
            "XDG_DATA_HOME": os.path.join(self.atelier, "donnees"),
            "XDG_CONFIG_HOME": os.path.join(self.atelier, "config"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        for d in ("maison", "donnees", "config"):
            os.makedirs(os.path.join(self.atelier, d), exist_ok=True)
        jeu = self.lancer([self.exe], env=env, stdout=subprocess.DEVNULL,
                          stderr=open(os.path.join(self.atelier, "jeu.log"), "w"))

        def application():
            bureau = pyatspi.Registry.getDesktop(0)
            for i in range(bureau.childCount):
                app = bureau.getChildAtIndex(i)
                if app is not None and app.get_process_id() == jeu.pid:
                    return app
            return None

        self.application = attendre("the game on the bus", application)
        self.plateau = attendre("the board's table", lambda: chercher(
            self.application, lambda a: a.getRole() == pyatspi.ROLE_TABLE and a.name == "Plateau"))
        self.fenetre = attendre("the game's X window", lambda: subprocess.run(
            # Once mapped: the focus cannot go to a window not yet viewable.
            ["xdotool", "search", "--onlyvisible", "--pid", str(jeu.pid), "--name", "^Valdrec's Tetralune$"],
            capture_output=True, text=True).stdout.split())[0]
        # No window manager: the test gives the window the focus, once.
        self.xdotool("windowfocus", "--sync", self.fenetre)

    def description(self):
        pomper()
        return self.plateau.description

    def titre_menu(self, titre):
        return chercher(self.application, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == titre)

    def cliquer_titre(self, titre):
        cadre = self.titre_menu(titre).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xdotool("mousemove", str(cadre.x + cadre.width // 2), str(cadre.y + cadre.height // 2))
        self.xdotool("click", "1")

    def menu_ouvert(self, titre):
        """The menu under the menu bar's title is on screen."""
        menu = chercher(self.titre_menu(titre), lambda a: a.getRole() == pyatspi.ROLE_POPUP_MENU)
        return menu is not None and menu.getState().contains(pyatspi.STATE_SHOWING)

    def focalise(self):
        return self.plateau.getState().contains(pyatspi.STATE_FOCUSED)

    def lire(self):
        """The 42 names, cell by cell through the table, keyed by (column, row)."""
        table = self.plateau.queryTable()
        if (table.nRows, table.nColumns) != (6, 7):
            raise Echec("table of %d x %d" % (table.nRows, table.nColumns))
        # Rows as the game counts them: row 0 is the bottom one.
        return {(c + 1, r + 1): table.getAccessibleAt(r, c).name for r in range(6) for c in range(7)}

    def verifier_cases(self, cases):
        lus = self.lire()
        for (colonne, rangee), nom in sorted(lus.items()):
            if nom != nom_attendu(colonne, rangee, cases):
                raise Echec("cell %d,%d reads %r" % (colonne, rangee, nom))

    def jouer(self, colonne, etat, cases):
        """Plays by key on the focused board; the landed disc is told by a
        name change, and no description change goes out (it would carry an
        object, not text).  The board reads its cursor's cell, column 4 row
        1, and the state."""
        self.evenements.clear()
        self.touche(str(colonne))
        description = nom_attendu(4, 1, cases) + ". " + etat
        attendre("the description %r" % description, lambda: self.description() == description)
        attendre("the cell's name change event", lambda: any(
            t == "object:property-change:accessible-name" and r == pyatspi.ROLE_TABLE_CELL
            for t, r, _, _ in self.evenements))
        if any(t == "object:property-change:accessible-description" for t, _, _, _ in self.evenements):
            raise Echec("a description change went out: %r" % self.evenements)

    def jouer_coups(self, coups, cases):
        """Plays (column, player, row) moves that win nothing, noting each landed disc in cases."""
        for colonne, joueur, rangee in coups:
            cases[(colonne, rangee)] = joueur
            self.jouer(colonne, "Au tour du joueur %d." % (3 - joueur), cases)


def scenario(lecteur):
    lecteur.demarrer()
    if lecteur.plateau.childCount != 0 or not lecteur.description().startswith("Aucune partie."):
        raise Echec("without a game the board reads %d cells, %r"
                    % (lecteur.plateau.childCount, lecteur.description()))
    attendre("the focus on the board", lecteur.focalise)

    lecteur.touche("ctrl+n")
    attendre("a new game", lambda: lecteur.description() == "Colonne 4, rangée 1 : vide. Au tour du joueur 1.")
    lecteur.verifier_cases({})
    table = lecteur.plateau.queryTable()
    entetes = [table.getColumnHeader(c).name for c in range(7)]
    if entetes != ["Colonne %d" % n for n in range(1, 8)]:
        raise Echec("column headers %r" % entetes)

    cases = {}
    lecteur.jouer_coups(((4, 1, 1), (4, 2, 2), (3, 1, 1)), cases)
    lecteur.verifier_cases(cases)

    # A box and a menu: the focus comes back to the board, and the keys play from there.
    lecteur.touche("F1")
    attendre("the About box", lambda: not lecteur.focalise())
    lecteur.touche("Return")
    attendre("the focus back on the board after the box", lecteur.au_clavier)
    lecteur.touche("ctrl+c")
    # The dialog lives hidden from the start: wait for it shown, with the keys.
    dialogue = attendre("the colour dialog", lambda: chercher(
        lecteur.application, lambda a: a.getRole() == pyatspi.ROLE_DIALOG
        and a.name == "Personnalisation des couleurs" and a.getState().contains(pyatspi.STATE_ACTIVE)))
    attendre("the board left by the keys", lambda: not lecteur.focalise())
    for nom in ("Fond : #000000", "Plateau : #0000FF", "Joueur 1 : #FFFF00", "Joueur 2 : #FF0000",
                "Couleur du fond : noir", "Couleur du plateau : bleu",
                "Couleur du joueur 1 : jaune", "Couleur du joueur 2 : rouge"):
        if chercher(dialogue, lambda a: a.name == nom) is None:
            raise Echec("the colour dialog has nothing named %r" % nom)
    lecteur.touche("Escape")
    attendre("the focus back on the board after the colour dialog", lecteur.au_clavier)
    # The menu opened by a click on its title: under load the toolkit's
    # bridge to the accessibility bus can hand the game keys out of order
    # (Alt+P's shortcut opens the menu, then the Alt press held back for the
    # bus reaches the open menu and closes it).
    lecteur.cliquer_titre("Partie")
    attendre("the menu Partie open", lambda: lecteur.menu_ouvert("Partie"))
    # Esc closes the menu, and Esc again leaves the menu bar.
    lecteur.touche("Escape")
    attendre("the menu Partie closed", lambda: not lecteur.menu_ouvert("Partie"))
    lecteur.touche("Escape")
    attendre("the focus back on the board after the menu", lecteur.au_clavier)

    lecteur.jouer_coups(((4, 2, 3), (5, 1, 1), (4, 2, 4)), cases)
    cases[(6, 1)] = 1
    lecteur.jouer(6, "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale.", cases)
    # The line blinks on screen; the table reads it whole in every phase.
    fin = time.monotonic() + 1.2
    while time.monotonic() < fin:
        lecteur.verifier_cases(cases)
        time.sleep(0.1)
    barre = chercher(lecteur.application, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR)
    texte = chercher(barre, lambda a: a.name.startswith("C'est gagné !"))
    if texte is None:
        raise Echec("the status bar does not tell the win")


if __name__ == "__main__":
    sys.exit(executer(Lecteur, scenario, "the board was read, followed and won through the accessibility bus", __doc__))
