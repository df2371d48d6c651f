#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows program's save and open dialogs are the system's, under Wine
# on an X server of its own (a native dialog needs a real display): a game
# saved by a name typed without extension lands in the documents with the
# default one, is opened again by its name, and the caption shows it in
# backslashes.
#   tests/dialogues_wine.sh VTL.exe
set -eu
ici=$(cd "$(dirname "$0")" && pwd)
. "$ici/outils/essais.sh"
. "$ici/outils/xvfb.sh"
exe=$1
exiger Xvfb xdotool wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -x "$wineserver" ] || passer "wineserver is missing"

bac=$(mktemp -d "${TMPDIR:-/tmp}/vtl-dialogues-XXXXXX")
WINEPREFIX=$bac/prefixe
HOME=$bac/maison
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
# Qt's dialog helper says when it runs the system's dialog.
QT_LOGGING_RULES=qt.qpa.dialogs=true
QT_FORCE_STDERR_LOGGING=1
QT_MESSAGE_PATTERN="%{category}: %{message}"
export WINEPREFIX HOME WINEDEBUG WINEDLLOVERRIDES QT_LOGGING_RULES QT_FORCE_STDERR_LOGGING QT_MESSAGE_PATTERN
# Wine hands Qt's variables to the program under these names too.
export WINEQT_LOGGING_RULES="$QT_LOGGING_RULES" WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_MESSAGE_PATTERN="$QT_MESSAGE_PATTERN"
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -p "$HOME" "$bac/jeu"
fin() {
    "$wineserver" -k 2>/dev/null || true
    [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$bac"
}
trap fin EXIT
trap 'exit 130' INT TERM
echec() {
    echo "ÉCHEC : $*" >&2
    echo "--- sortie du jeu" >&2
    cat "$bac/vtl.log" >&2 2>/dev/null || true
    exit 1
}

demarrer_xvfb "$bac" 1024x768x24
wineboot -i >/dev/null 2>&1
"$wineserver" -w
# A copy of its own: its VTL.ini goes beside it, not into the build.
cp "$exe" "$bac/jeu/VTL.exe"
(cd "$bac" && exec wine "$bac/jeu/VTL.exe" >"$bac/vtl.log" 2>&1) &

fenetre() {
    xdotool search --name "$1" 2>/dev/null | tail -n 1
}
titre() {
    xdotool getwindowname "$jeu" 2>/dev/null
}
trouve() {
    [ -n "$(fenetre "$1")" ]
}
# A key for the window that has the focus, once it has it.
touche() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --window "$1" "$2"
}
taper() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool type --delay 20 "$2"
    xdotool key Return
}
TITRE="Valdrec's Tetralune"
ENREGISTRER="^Spécifiez un nom à votre partie de sauvegarde\$"
OUVRIR="^Spécifiez un nom de partie sauvegardée\$"

attendre 120 trouve "^$TITRE\$" || echec "the game's window did not show"
jeu=$(fenetre "^$TITRE\$")
touche "$jeu" ctrl+n
touche "$jeu" 4

touche "$jeu" ctrl+e
attendre 60 trouve "$ENREGISTRER" || echec "no save dialog"
taper "$(fenetre "$ENREGISTRER")" natif
enregistre() {
    titre | grep -Eq "^$TITRE \\[C:\\\\users\\\\[^\\\\]+\\\\Documents\\\\natif\\.vtl\\]\$"
}
attendre 60 enregistre || echec "caption after the save: $(titre)"
nom=$(titre | sed 's/^[^[]*\[C:\\\(.*\)\]$/\1/' | tr '\\' '/')
sauve=$WINEPREFIX/drive_c/$nom
[ -s "$sauve" ] || echec "$sauve was not written"

cp "$sauve" "${sauve%/*}/autre.vtl"
touche "$jeu" ctrl+o
attendre 60 trouve "$OUVRIR" || echec "no open dialog"
taper "$(fenetre "$OUVRIR")" autre
ouvert() {
    titre | grep -Eq "^$TITRE \\[C:\\\\users\\\\[^\\\\]+\\\\Documents\\\\autre\\.vtl\\]\$"
}
attendre 60 ouvert || echec "caption after the open: $(titre)"

# Both were Windows' own dialogs, not Qt's drawn ones.
natifs=$(grep -c '^qt\.qpa\.dialogs: > doExec' "$bac/vtl.log" || true)
[ "$natifs" -eq 2 ] || echec "$natifs of the 2 dialogs were the system's"
echo "Enregistré et rouvert par les boîtes de dialogue du système : ${sauve#"$WINEPREFIX"/}"
