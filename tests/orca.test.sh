#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game heard through the screen reader Orca: its own X display
# (Xvfb), its own D-Bus session with the accessibility bus, a scratch home
# for Orca's settings, and a driver (tests/outils/orca_joueur.py) that plays
# by key and reads what Orca would have said from its debug log.  Skipped
# (77) only where a tool is missing.  VTL_ORCA_SCENARIO names another
# driver of tests/outils/ for the same session.
set -eu

: "${VTL_EXE:?the built VTL}"
source_dir=${VTL_SOURCE_DIR:-$(dirname "$0")/..}

. "$source_dir/tests/outils/essais.sh"
exiger Xvfb xdotool dbus-run-session orca
[ -x /usr/libexec/at-spi-bus-launcher ] || passer "at-spi-bus-launcher (at-spi2-core) is missing"

atelier=$(mktemp -d)
XVFB_PID=""
garder=""
finir() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    if [ -n "$garder" ]; then
        echo "Orca's whole debug log and the game's messages are kept in $atelier" >&2
    else
        rm -rf "$atelier"
    fi
}
trap finir EXIT
trap 'exit 1' INT TERM HUP

. "$source_dir/tests/outils/xvfb.sh"
demarrer_xvfb "$atelier" 1024x768x24 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XDG_CURRENT_DESKTOP SPEECHD_ADDRESS SPEECHD_CMD
# Orca, the game and the buses keep nothing of the developer's: a scratch
# home.
export XDG_RUNTIME_DIR="$atelier/run" HOME="$atelier/maison" XDG_CONFIG_HOME="$atelier/config" \
    XDG_DATA_HOME="$atelier/donnees" XDG_CACHE_HOME="$atelier/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$atelier/orca" "$atelier/jeu"
# The program writes VTL.ini beside itself: a copy of its own, default colours.
cp "$VTL_EXE" "$atelier/jeu/VTL"

set +e
dbus-run-session -- /usr/bin/python3 "$source_dir/tests/outils/${VTL_ORCA_SCENARIO:-orca_joueur}.py" "$atelier/jeu/VTL" "$atelier"
resultat=$?
set -e
if [ "$resultat" -ne 0 ]; then
    garder=1
    for journal in jeu.log orca.out; do
        [ -s "$atelier/$journal" ] && { echo "--- $journal:" >&2; tail -n 50 "$atelier/$journal" >&2; }
    done
    [ -s "$atelier/orca.log" ] && { echo "--- the end of Orca's debug log:" >&2; tail -n 80 "$atelier/orca.log" >&2; }
fi
exit "$resultat"
