#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game read by a screen reader through the real accessibility bus: its
# own X display (Xvfb), its own D-Bus session with the accessibility bus,
# and an AT-SPI client (tests/outils/lecteur_ecran.py) that reads the board,
# plays by key and reads the win.  Skipped (77) only where a tool is missing.
set -eu

: "${VTL_EXE:?the built VTL}"
source_dir=${VTL_SOURCE_DIR:-$(dirname "$0")/..}

. "$source_dir/tests/outils/essais.sh"
exiger Xvfb xdotool dbus-run-session
[ -x /usr/libexec/at-spi-bus-launcher ] || passer "at-spi-bus-launcher (at-spi2-core) is missing"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null \
    || passer "python3-pyatspi is missing"

atelier=$(mktemp -d)
XVFB_PID=""
finir() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$atelier"
}
trap finir EXIT
trap 'exit 1' INT TERM HUP

. "$source_dir/tests/outils/xvfb.sh"
demarrer_xvfb "$atelier" 1024x768x24 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XDG_CURRENT_DESKTOP
export XDG_RUNTIME_DIR="$atelier/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program writes VTL.ini beside itself: a copy of its own, default colours.
mkdir "$atelier/jeu"
cp "$VTL_EXE" "$atelier/jeu/VTL"

# What the session starts (the bus, the accessibility bus, the game) carries
# a mark of its own, to find what outlives it.
set +e
VTL_ESSAI=$atelier dbus-run-session -- /usr/bin/python3 "$source_dir/tests/outils/lecteur_ecran.py" "$atelier/jeu/VTL" "$atelier"
resultat=$?
set -e
n=0
while [ -n "$(survivants "$atelier")" ] && [ $n -lt 50 ]; do
    n=$((n + 1))
    sleep 0.1
done
restants=$(survivants "$atelier")
if [ -n "$restants" ]; then
    echo "FAIL: left running after the session: $restants" >&2
    for p in $restants; do kill -9 "${p%%:*}" 2>/dev/null || true; done
    resultat=1
fi
if [ "$resultat" -ne 0 ] && [ -s "$atelier/jeu.log" ]; then
    echo "--- the game's messages:" >&2
    cat "$atelier/jeu.log" >&2
fi
exit "$resultat"
