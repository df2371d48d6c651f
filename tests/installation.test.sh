# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-user install from the build folder into scratch homes, with no
# package manager: the desktop knows the game before its first start (menu
# entry, file type, default application), the program is stripped, a saved
# game opened through the desktop starts it with that game, and uninstalling
# brings each home back to exactly what it was, the user's own files kept.
set -eu

. "$VTL_SOURCE_DIR/tests/outils/essais.sh"
exiger Xvfb xdotool gio xdg-mime desktop-file-validate readelf update-mime-database update-desktop-database

bac=$(mktemp -d)
bac=$(cd "$bac" && pwd -P)
XVFB_PID=""
jeu=""
echec=0
finir() {
    [ -z "$jeu" ] || kill -9 "$jeu" 2>/dev/null || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
    if [ $echec -ne 0 ]; then
        echo "kept for a look: $bac"
    else
        rm -rf "$bac"
    fi
}
trap finir EXIT
trap 'exit 1' INT TERM
faux() { echo "FAIL: $*" >&2; echec=1; }

# A player's session outside any desktop; the runtime folder stays out of
# the homes.
for v in XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION \
    XDG_MENU_PREFIX KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS \
    QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR; do
    unset "$v"
done
mkdir -m 700 "$bac/run"
export XDG_RUNTIME_DIR=$bac/run
# No session bus, and none started on demand: without an address, D-Bus
# would launch a daemon of its own for the display into the home, which
# outlives the game.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bac/run/aucun-bus"
installer() { sh "$VTL_SOURCE_DIR/scripts/install" "$VTL_BUILD_DIR" >"$bac/sortie" 2>&1; }
desinstaller() { sh "$VTL_SOURCE_DIR/scripts/uninstall" "$VTL_BUILD_DIR" >"$bac/sortie" 2>&1; }

# Every path under the home with its type, mode and content (a link's
# target).  ~/.cache is the toolkit's and the system's and is left out.
etat() {
    (cd "$1" && find . -path ./.cache -prune -o -printf '%p\t%y %m %l\n' | LC_ALL=C sort | while IFS= read -r ligne; do
        chemin=${ligne%%	*}
        if [ -f "$chemin" ] && [ ! -L "$chemin" ]; then
            echo "$ligne $(sha256sum <"$chemin" | cut -d' ' -f1)"
        else
            echo "$ligne"
        fi
    done)
}
memes() { # FILE_BEFORE FILE_AFTER WHAT
    if ! diff "$1" "$2" >"$bac/ecart"; then
        faux "$3:"
        cat "$bac/ecart" >&2
    fi
}

# A saved game, outside the homes, in a folder whose name has a blank: an
# empty board is 1,822 zero bytes.
partie="$bac/mes parties/partie 1.vtl"
mkdir -p "$bac/mes parties"
head -c 1822 /dev/zero >"$partie"

# 1. An empty home, the default folders.
# (No blank in the homes' paths: xdg-mime splits its search path at blanks.)
export HOME="$bac/maison-vide"
mkdir "$HOME"
printf 'export EDITOR=vi\n' >"$HOME/.profile"
etat "$HOME" >"$bac/avant"
installer || { cat "$bac/sortie" >&2; faux "scripts/install failed"; exit 1; }
prefixe=$HOME/.local/share/valdrecs-tetralune
programme=$prefixe/bin/VTL
entree=$HOME/.local/share/applications/valdrecs-tetralune.desktop

# Known before any start.
[ ! -e "$prefixe/bin/VTL.ini" ] || faux "the program was started by the install"
[ "$(readlink -f "$HOME/.local/bin/vtl")" = "$programme" ] || faux "the vtl command does not start $programme"
grep -qxF "Exec=$programme %f" "$entree" 2>/dev/null || faux "the menu entry does not start the installed program: $(grep '^Exec=' "$entree" 2>&1)"
validation=$(desktop-file-validate "$entree" 2>&1) || faux "desktop-file-validate failed"
[ -z "$validation" ] || faux "desktop-file-validate: $validation"
for icone in scalable/apps/valdrecs-tetralune.svg 48x48/apps/valdrecs-tetralune.png; do
    [ -s "$HOME/.local/share/icons/hicolor/$icone" ] || faux "no icon $icone"
done
type=$(xdg-mime query filetype "$partie" 2>&1) || true
[ "$type" = application/x-vtl ] || faux "xdg-mime gives the saved game the type \"$type\""
defaut=$(xdg-mime query default application/x-vtl 2>&1) || true
[ "$defaut" = valdrecs-tetralune.desktop ] || faux "xdg-mime names \"$defaut\" as the saved games' default"
if readelf -S --wide "$programme" | grep -E '\.debug_|\.symtab|\.zdebug' >"$bac/sections"; then
    faux "the installed program is not stripped: $(cat "$bac/sections")"
fi
etat "$HOME" | grep -v '/VTL\.ini[[:space:]]' >"$bac/installe"

# The desktop opens the saved game with the installed program, on a display
# of its own.
. "$VTL_SOURCE_DIR/tests/outils/xvfb.sh"
demarrer_xvfb "$bac" 1024x768x24 || { faux "Xvfb gave no display"; exit 1; }
export QT_QPA_PLATFORM=xcb
# What the desktop starts carries a mark of its own, to find what outlives the game.
VTL_ESSAI=$bac gio open "$partie" >"$bac/jeu.log" 2>&1 || faux "gio open failed: $(cat "$bac/jeu.log")"
fenetre() { xdotool search --onlyvisible --name '^Valdrec.s Tetralune \[' >"$bac/fenetres" 2>/dev/null; }
if attendre 60 fenetre; then
    id=$(head -n 1 "$bac/fenetres")
    jeu=$(xdotool getwindowpid "$id")
    titre=$(xdotool getwindowname "$id")
    [ "$titre" = "Valdrec's Tetralune [$partie]" ] || faux "the window is titled \"$titre\""
    [ "$(readlink -f "/proc/$jeu/exe")" = "$programme" ] || faux "the desktop started $(readlink -f "/proc/$jeu/exe")"
    [ -f "$prefixe/bin/VTL.ini" ] || faux "no VTL.ini beside the installed program"
    kill "$jeu"
    attendre 20 eval '! kill -0 "$jeu" 2>/dev/null' || kill -9 "$jeu"
    jeu=""
    if attendre 5 eval '[ -z "$(survivants "$bac")" ]'; then :; else
        faux "left running after the game: $(survivants "$bac")"
        for p in $(survivants "$bac"); do kill -9 "${p%%:*}" 2>/dev/null || true; done
    fi
else
    faux "the desktop did not start the game: $(cat "$bac/jeu.log")"
fi
# Its start found the registration as it would have made it.
etat "$HOME" | grep -v '/VTL\.ini[[:space:]]' >"$bac/demarre"
memes "$bac/installe" "$bac/demarre" "the game's start changed what the install registered"

desinstaller || { cat "$bac/sortie" >&2; faux "scripts/uninstall failed"; }
etat "$HOME" >"$bac/apres"
memes "$bac/avant" "$bac/apres" "uninstall did not bring the empty home back"

# 2. Homes with things of the user's own, the folders named by XDG_*: their
# defaults list, icons, a menu entry, a MIME package, a command; each list a
# different shape for the game's default to go into, the last one with a
# default of its own for saved games, which stays the default.
n=0
for liste in '[Added Associations]\ntext/plain=mon-editeur.desktop;\n' \
    '[Default Applications]\ntext/plain=mon-editeur.desktop\n\n[Added Associations]\nimage/png=visionneuse.desktop;\n' \
    '# mes choix\n[Default Applications]\n' \
    '[Default Applications]\napplication/x-vtl=mon-editeur.desktop\n'; do
    n=$((n + 1))
    export HOME="$bac/maison-$n"
    export XDG_DATA_HOME=$HOME/donnees XDG_CONFIG_HOME=$HOME/reglages
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/icons/hicolor/48x48/apps" \
        "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$HOME/.local/bin"
    printf "$liste" >"$XDG_CONFIG_HOME/mimeapps.list"
    # Kept in a dotfiles folder, linked: edited through the link, which stays.
    if [ $n -eq 3 ]; then
        mkdir "$HOME/dotfiles"
        mv "$XDG_CONFIG_HOME/mimeapps.list" "$HOME/dotfiles/mimeapps.list"
        ln -s ../dotfiles/mimeapps.list "$XDG_CONFIG_HOME/mimeapps.list"
    fi
    # Empty folders of the player's own, where the game puts its icons.
    mkdir -p "$XDG_DATA_HOME/icons/hicolor/scalable/apps" "$XDG_DATA_HOME/icons/hicolor/16x16"
    head -c 100 /dev/urandom >"$XDG_DATA_HOME/icons/hicolor/48x48/apps/mon-editeur.png"
    printf '#!/bin/sh\n' >"$HOME/.local/bin/mon-editeur"
    chmod +x "$HOME/.local/bin/mon-editeur"
    printf '[Desktop Entry]\nType=Application\nName=Mon éditeur\nExec=%s %%f\nMimeType=text/plain;\n' \
        "$HOME/.local/bin/mon-editeur" >"$XDG_DATA_HOME/applications/mon-editeur.desktop"
    update-desktop-database "$XDG_DATA_HOME/applications"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">\n  <mime-type type="text/x-mes-notes">\n    <comment>Mes notes</comment>\n    <glob pattern="*.notes"/>\n  </mime-type>\n</mime-info>\n' \
        >"$XDG_DATA_HOME/mime/packages/mes-notes.xml"
    update-mime-database "$XDG_DATA_HOME/mime" >/dev/null 2>&1
    etat "$HOME" >"$bac/avant"

    installer || { cat "$bac/sortie" >&2; faux "scripts/install failed in home $n"; continue; }
    defaut=$(xdg-mime query default application/x-vtl 2>&1) || true
    attendu=valdrecs-tetralune.desktop
    case $liste in *x-vtl=mon-editeur*) attendu=mon-editeur.desktop ;; esac
    [ "$defaut" = "$attendu" ] || faux "home $n: xdg-mime names \"$defaut\" as the default, not $attendu"
    type=$(xdg-mime query filetype "$partie" 2>&1) || true
    [ "$type" = application/x-vtl ] || faux "home $n: xdg-mime gives the saved game the type \"$type\""
    [ -s "$XDG_DATA_HOME/icons/hicolor/48x48/apps/valdrecs-tetralune.png" ] || faux "home $n: no icon"

    desinstaller || { cat "$bac/sortie" >&2; faux "scripts/uninstall failed in home $n"; }
    etat "$HOME" >"$bac/apres"
    memes "$bac/avant" "$bac/apres" "uninstall did not bring home $n back"
done

# 3. A registration that cannot be written fails the install with a clear
# message.
export HOME="$bac/maison-bloquee"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME/.local/share"
: >"$HOME/.local/share/applications"
if installer; then
    faux "scripts/install succeeded with ~/.local/share/applications a regular file"
elif ! grep -q "VTL-associer : impossible d'inscrire" "$bac/sortie"; then
    faux "no clear message when the registration fails: $(cat "$bac/sortie")"
fi
if "$VTL_BUILD_DIR/VTL-associer" "$bac/absent" 2>"$bac/sortie"; then
    faux "VTL-associer registered a program that does not exist"
fi

exit $echec
