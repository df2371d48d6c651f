# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by scripts/deb and installed on this machine
# with apt-get, as a player installs it: a player of their own, on a virtual
# display, finds the menu entry with gio and starts the game from it, opens
# a saved game through the desktop, keeps the colours in their own folder
# with no box; root's start keeps its colours in its own settings too and
# changes nothing under /usr; purging the package leaves none of its files,
# and nothing in the player's home but the colours and the saved game.  The package is
# purged on every way out.
set -eu

. "$VTL_SOURCE_DIR/tests/outils/essais.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing a package on this machine needs root (as CI runs)"
    exit 77
fi
exiger apt-get dpkg-deb dpkg-buildpackage lintian appstreamcli flock setpriv Xvfb xdotool xprop gio od

paquet=valdrecs-tetralune
# One run at a time on the machine: two would install and purge the same package.
exec 9>/run/lock/vtl-paquet-debian.lock
flock -w 1800 9 || { echo "FAIL: another run of this test held its lock for half an hour" >&2; exit 1; }
if dpkg-query -W -f='${Status}' $paquet 2>/dev/null | grep -q installed; then
    echo "SKIP: $paquet is already installed on this machine, and the test would purge it"
    exit 77
fi

ini_racine=$(ls /usr/games/VTL.ini 2>/dev/null || true)
bac=$(mktemp -d)
chmod 755 "$bac"
XVFB_PID=""
jeu=""
installe=0
echec=0
finir() {
    [ -z "$jeu" ] || kill -9 "$jeu" 2>/dev/null || true
    for p in $(survivants "$bac"); do kill -9 "${p%%:*}" 2>/dev/null || true; done
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
    # What root's start wrote beside the program, should the purge leave it.
    [ -n "$ini_racine" ] || rm -f /usr/games/VTL.ini
    if [ $installe -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 $paquet >"$bac/purge.log" 2>&1 \
            || { cat "$bac/purge.log" >&2; echo "FAIL: the package could not be purged" >&2; echec=1; }
    fi
    if [ $echec -ne 0 ]; then
        echo "kept for a look: $bac"
    else
        rm -rf "$bac"
    fi
}
trap 'finir; exit $echec' EXIT
trap 'echec=1; exit 1' INT TERM
faux() { echo "FAIL: $*" >&2; echec=1; }

sh "$VTL_SOURCE_DIR/scripts/deb" "$bac/dist" >"$bac/deb.log" 2>&1 || { cat "$bac/deb.log" >&2; faux "scripts/deb failed"; exit 1; }
deb=$(tail -n 1 "$bac/deb.log")
case $deb in "$bac"/dist/${paquet}_*.deb) ;; *) faux "scripts/deb wrote no package: $deb"; exit 1 ;; esac

# What the package holds, and which of its folders the machine had before.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' >"$bac/contenu"
while IFS= read -r chemin; do
    if [ -e "$chemin" ]; then echo "$chemin"; fi
done <"$bac/contenu" >"$bac/deja"

installe=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" \
    >"$bac/installation.log" 2>&1 || { cat "$bac/installation.log" >&2; faux "apt-get install failed"; exit 1; }
dpkg -L $paquet | grep -v '^/\.$' >"$bac/liste"
while IFS= read -r chemin; do
    [ -e "$chemin" ] || [ -L "$chemin" ] || faux "installed, but not on the disk: $chemin"
done <"$bac/liste"
[ "$(readlink -f /usr/games/vtl)" = /usr/games/VTL ] || faux "/usr/games/vtl does not start /usr/games/VTL"

# A player of their own: an uid no account has, a home with nothing in it,
# caches and the runtime folder outside it, no desktop and no session bus.
uid=61000
while getent passwd $uid >/dev/null || getent group $uid >/dev/null; do uid=$((uid + 1)); done
maison=$bac/joueur
mkdir -m 700 "$maison" "$bac/run" "$bac/cache"
chown $uid:$uid "$maison" "$bac/run" "$bac/cache"
joueur() {
    setpriv --reuid=$uid --regid=$uid --clear-groups env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
        HOME="$maison" XDG_RUNTIME_DIR="$bac/run" XDG_CACHE_HOME="$bac/cache" DISPLAY="$DISPLAY" \
        QT_QPA_PLATFORM=xcb LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$bac/run/aucun-bus" VTL_ESSAI="$bac" \
        "$@"
}

# The screen's memory as a file, to read the game's pixels.
. "$VTL_SOURCE_DIR/tests/outils/xvfb.sh"
mkdir "$bac/memoire"
demarrer_xvfb "$bac" 1024x768x24 -fbdir "$bac/memoire" || { faux "Xvfb gave no display"; exit 1; }
# pixel X Y: the colour at that point of the screen, as RRGGBB.
octets() { od -An -tu4 -j "$1" -N 4 --endian=big "$bac/memoire/Xvfb_screen0" | tr -d ' '; }
pixel() {
    entete=$(octets 0)
    ligne=$(octets 48)
    couleurs=$(octets 76)
    od -An -tx1 -j $((entete + couleurs * 12 + $2 * ligne + $1 * 4)) -N 3 "$bac/memoire/Xvfb_screen0" \
        | awk '{ print $3 $2 $1 }'
}
# fenetre TITLE: the game's main window with that title (a box takes the
# game's title too, but is a dialog), its id in $bac/fenetre.
fenetre() {
    for f in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if xprop -id "$f" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_NORMAL'; then
            echo "$f" >"$bac/fenetre"
            return 0
        fi
    done
    return 1
}
# Every window of the display that shows, with its title and type.
fenetres() {
    for f in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        printf '"%s" %s; ' "$(xdotool getwindowname "$f")" "$(xprop -id "$f" _NET_WM_WINDOW_TYPE | sed 's/.*= //')"
    done
}
# jeu_montre TITLE: the game started as the player, with that window alone
# (no box, before it or after it); the game's pid in jeu.
jeu_montre() {
    motif=$(printf '%s' "$1" | sed 's/[][\.*^$]/\\&/g')
    if ! attendre 60 fenetre "$motif"; then
        faux "no window \"$1\"; showing: $(fenetres)"
        for p in $(survivants "$bac"); do kill -9 "${p%%:*}" 2>/dev/null || true; done
        return 1
    fi
    fen=$(cat "$bac/fenetre")
    jeu=$(xdotool getwindowpid "$fen")
    [ "$(readlink -f "/proc/$jeu/exe")" = /usr/games/VTL ] || faux "the desktop started $(readlink -f "/proc/$jeu/exe")"
    [ "$(stat -c %u "/proc/$jeu")" = $uid ] || faux "the game does not run as the player"
    sleep 1
    for f in $(xdotool search --onlyvisible --pid "$jeu" 2>/dev/null); do
        [ "$f" = "$fen" ] || faux "a window besides the game's: \"$(xdotool getwindowname "$f")\""
    done
}
quitter() {
    kill "$jeu"
    attendre 20 eval '! kill -0 "$jeu" 2>/dev/null' || kill -9 "$jeu"
    jeu=""
    attendre 5 eval '[ -z "$(survivants "$bac")" ]' || faux "left running after the game: $(survivants "$bac")"
}

# The menu entry, found by the desktop's own tools as the saved games' application.
joueur gio mime application/x-vtl >"$bac/gio" 2>&1 || true
grep -q "$paquet\.desktop" "$bac/gio" || faux "gio does not know the menu entry for saved games: $(cat "$bac/gio")"

# A first start from the menu entry writes the default colours in the
# player's folder.
ini=$maison/.config/valdrecs-tetralune/VTL.ini
joueur gio launch /usr/share/applications/$paquet.desktop >"$bac/jeu.log" 2>&1 || faux "gio launch failed: $(cat "$bac/jeu.log")"
if jeu_montre "Valdrec's Tetralune"; then
    attendre 20 test -s "$ini" || faux "no colours in $ini after a start"
    quitter
fi
[ ! -e /usr/games/VTL.ini ] || faux "the game wrote /usr/games/VTL.ini"

# The player's own background (red), then a saved game opened through the
# desktop: the game shows it in the player's colours, which stay.
if [ -f "$ini" ]; then
    sed -i 's/^Fond=.*/Fond=255/' "$ini"
fi
joueur mkdir "$maison/parties"
partie="$maison/parties/partie 1.vtl"
head -c 1822 /dev/zero | joueur sh -c 'cat >"$1"' sh "$partie"
joueur gio open "$partie" >"$bac/jeu.log" 2>&1 || faux "gio open failed: $(cat "$bac/jeu.log")"
if jeu_montre "Valdrec's Tetralune [$partie]"; then
    eval "$(xdotool getwindowgeometry --shell "$fen")"
    fond=$(pixel $((X + 4)) $((Y + HEIGHT / 2)))
    [ "$fond" = ff0000 ] || faux "the background is $fond, not the player's red"
    quitter
fi
grep -qx 'Fond=255' "$ini" 2>/dev/null || faux "the player's colour was not kept: $(cat "$ini" 2>&1)"

# Nothing in the home but the colours and the saved game.
(cd "$maison" && find . -mindepth 1 | LC_ALL=C sort) >"$bac/maison"
printf '%s\n' ./.config ./.config/valdrecs-tetralune ./.config/valdrecs-tetralune/VTL.ini ./parties \
    "./parties/partie 1.vtl" >"$bac/attendu"
diff "$bac/attendu" "$bac/maison" >"$bac/ecart" || faux "the player's home holds more than the colours and the saved game: $(cat "$bac/ecart")"

# Root may write in /usr/games, yet its start from the vtl command keeps its
# colours in its own settings, like any player's, and changes nothing
# under /usr.
mkdir -m 700 "$bac/root" "$bac/run-root"
touch "$bac/avant-root"
sleep 1
env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$bac/root" XDG_RUNTIME_DIR="$bac/run-root" \
    XDG_CACHE_HOME="$bac/cache" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$bac/run/aucun-bus" VTL_ESSAI="$bac" vtl >"$bac/jeu.log" 2>&1 &
uid=0
if jeu_montre "Valdrec's Tetralune"; then
    attendre 20 test -s "$bac/root/.config/valdrecs-tetralune/VTL.ini" || faux "root's start kept no colours in its settings"
    quitter
fi
[ ! -e /usr/games/VTL.ini ] || faux "root's start wrote /usr/games/VTL.ini"
# The game's folder, and anything of its name under /usr: the machine's
# other packages may change the rest meanwhile.
ecrits=$( (find /usr/games -newer "$bac/avant-root"
    find /usr \( -iname '*vtl*' -o -iname '*valdrecs*' \) -newer "$bac/avant-root") 2>/dev/null || true)
[ -z "$ecrits" ] || faux "root's start changed files under /usr: $ecrits"
(cd "$bac/root" && find . -mindepth 1 | LC_ALL=C sort) >"$bac/maison-root"
printf '%s\n' ./.config ./.config/valdrecs-tetralune ./.config/valdrecs-tetralune/VTL.ini >"$bac/attendu-root"
diff "$bac/attendu-root" "$bac/maison-root" >"$bac/ecart" || faux "root's start wrote more into its home than its colours: $(cat "$bac/ecart")"

# The menu entry as the sources hold it, but for the program's path; the
# package's own test (autopkgtest) on the installed game.
sed 's|^Exec=VTL %f$|Exec=/usr/games/VTL %f|' "$VTL_SOURCE_DIR/data/$paquet.desktop" \
    | cmp -s - /usr/share/applications/$paquet.desktop || faux "the installed menu entry is not data/$paquet.desktop"
(cd "$VTL_SOURCE_DIR" && sh debian/tests/partie-ouverte) >"$bac/autopkgtest.log" 2>&1 \
    || faux "debian/tests/partie-ouverte failed: $(cat "$bac/autopkgtest.log")"

# Purged, the package leaves none of its files, nor what the desktop's
# databases held of it.
installe=0
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 $paquet >"$bac/purge.log" 2>&1 \
    || { cat "$bac/purge.log" >&2; faux "apt-get purge failed"; }
while IFS= read -r chemin; do
    if { [ -e "$chemin" ] || [ -L "$chemin" ]; } && ! grep -qxF "$chemin" "$bac/deja"; then
        faux "left after the purge: $chemin"
    fi
done <"$bac/liste"
for reste in /usr/games/VTL.ini /usr/share/mime/application/x-vtl.xml; do
    [ ! -e "$reste" ] || faux "left after the purge: $reste"
done
! grep -qs "$paquet" /usr/share/applications/mimeinfo.cache || faux "the menu's cache still names the game"

exit $echec
