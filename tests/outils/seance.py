# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen-reader tests' drivers share: their failure, the programs
they start and end, and how they run a scenario from the command line."""

import subprocess
import sys


class Echec(Exception):
    pass


class Seance:
    """The game and the programs around it, started for one scenario."""

    def __init__(self, exe, atelier):
        self.exe = exe
        self.atelier = atelier
        self.processus = []

    def lancer(self, arguments, **options):
        p = subprocess.Popen(arguments, **options)
        self.processus.append(p)
        return p

    def fermer(self):
        """Ends what was started, the last first."""
        for p in reversed(self.processus):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def executer(fabrique, scenario, reussite, usage):
    """script VTL_EXE WORK_DIR: the scenario on a session made by fabrique;
    0 when it passed, 1 when it failed, 2 for a wrong command line."""
    if len(sys.argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    seance = fabrique(sys.argv[1], sys.argv[2])
    try:
        scenario(seance)
    except Echec as e:
        print("FAIL: %s" % e, file=sys.stderr)
        return 1
    finally:
        seance.fermer()
    print("PASS: " + reussite)
    return 0
