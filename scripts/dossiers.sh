# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/install and scripts/uninstall: where the game goes for
# the current user, the same folders the program uses (a relative
# XDG_DATA_HOME or XDG_CONFIG_HOME is ignored, as by the program).
id=valdrecs-tetralune
data=${XDG_DATA_HOME:-}
case $data in /*) ;; *) data=$HOME/.local/share ;; esac
config=${XDG_CONFIG_HOME:-}
case $config in /*) ;; *) config=$HOME/.config ;; esac
prefix=$data/$id
bindir=$HOME/.local/bin

# Rebuilds the desktop's caches of a folder now, and waits for it; where the
# tool is missing the desktop goes without, as at the game's starts.
#   rafraichir update-mime-database|update-desktop-database FOLDER
rafraichir() {
    command -v "$1" >/dev/null 2>&1 || return 0
    if ! "$1" "$2" >/dev/null 2>&1; then
        echo "$1 $2 a échoué." >&2
        return 1
    fi
}
