#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu bar by keyboard, heard through the screen reader Orca: the orca
# test's session, with a driver (tests/outils/orca_barre.py) that opens the
# menus by key and reads what Orca would have said.
VTL_ORCA_SCENARIO=orca_barre exec sh "$(dirname "$0")/orca.test.sh"
