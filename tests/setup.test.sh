# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup with a stand-in package manager on PATH: nothing is
# installed, and apt-get and sudo only note what they are asked.  The
# game's list asks for no test tool and has the Wayland plugin; --tests
# asks for both lists.
set -eu
bac=$(mktemp -d)
trap 'rm -rf "$bac"' EXIT
mkdir "$bac/faux"
cat >"$bac/faux/dpkg-query" <<'FIN'
#!/bin/sh
exit 1
FIN
cat >"$bac/faux/apt-get" <<'FIN'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$JOURNAL"
FIN
cat >"$bac/faux/sudo" <<'FIN'
#!/bin/sh
echo "sudo" >>"$JOURNAL"
exec "$@"
FIN
# A user of their own, so that sudo is asked; "root" for the root case.
cat >"$bac/faux/id" <<'FIN'
#!/bin/sh
[ "$1" = -u ] && { [ "$FAUX_UTILISATEUR" = root ] && echo 0 || echo 1000; exit 0; }
exec /usr/bin/id "$@"
FIN
chmod +x "$bac/faux/"*

echec=0
faux() { echo "FAIL: $*" >&2; echec=1; }

# Runs setup with its arguments; the packages it asked for land in
# $bac/paquets, one a line.
installer() {
    utilisateur=$1
    shift
    : >"$bac/journal"
    PATH="$bac/faux:$PATH" JOURNAL="$bac/journal" FAUX_UTILISATEUR=$utilisateur \
        sh "$VTL_SOURCE_DIR/scripts/setup" "$@" >/dev/null
    sed -n 's/^apt-get install -y -q --no-install-recommends \(.*\) (DEBIAN_FRONTEND=noninteractive)$/\1/p' \
        "$bac/journal" | tr ' ' '\n' | sed '/^$/d' | sort >"$bac/paquets"
}

JEU="cmake g++ qt6-base-dev qt6-qpa-plugins qt6-wayland qt6-translations-l10n fonts-wine shared-mime-info
desktop-file-utils binutils"
TESTS="xvfb xauth xdotool libglib2.0-bin xdg-utils libfile-mimeinfo-perl dbus-x11 libbenchmark-dev clang libclang-rt-14-dev strace"

installer utilisateur
[ "$(head -n 1 "$bac/journal")" = sudo ] || faux "setup did not go through sudo"
grep -q '^apt-get update' "$bac/journal" || faux "no apt-get update"
for p in $JEU; do grep -qx "$p" "$bac/paquets" || faux "scripts/setup does not ask for $p"; done
for p in $TESTS; do ! grep -qx "$p" "$bac/paquets" || faux "scripts/setup asks for $p, which only the tests use"; done
cp "$bac/paquets" "$bac/jeu"

installer root --tests
! grep -q '^sudo' "$bac/journal" || faux "setup --tests went through sudo as root"
for p in $JEU $TESTS; do grep -qx "$p" "$bac/paquets" || faux "scripts/setup --tests does not ask for $p"; done
comm -23 "$bac/jeu" "$bac/paquets" | grep . && faux "scripts/setup --tests misses some of the game's packages"

# With everything there, nothing is asked.
cat >"$bac/faux/dpkg-query" <<'FIN'
#!/bin/sh
echo "install ok installed"
FIN
installer utilisateur --tests
[ ! -s "$bac/journal" ] || faux "all is there, and setup asks: $(cat "$bac/journal")"

exit $echec
