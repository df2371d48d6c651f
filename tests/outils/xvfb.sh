# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests and bench/run.
#   demarrer_xvfb FOLDER SIZE [SERVER_OPTION...]
# Starts a virtual X server of its own (it takes the first free display
# number and writes it down), sets XVFB_PID and exports DISPLAY; on failure
# prints the server's log and returns 1.
demarrer_xvfb() {
    _dossier=$1
    _taille=$2
    shift 2
    rm -f "$_dossier/ecran"
    # -noreset: when its last client leaves, the server would reset, and a
    # program connecting at that moment (the game, while a test's xdotool
    # comes and goes) would be turned away and find no display.
    Xvfb -noreset -displayfd 3 -screen 0 "$_taille" -nolisten tcp "$@" 3>"$_dossier/ecran" 2>"$_dossier/xvfb.log" &
    XVFB_PID=$!
    _n=0
    while [ ! -s "$_dossier/ecran" ]; do
        _n=$((_n + 1))
        if [ "$_n" -gt 200 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            cat "$_dossier/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$(cat "$_dossier/ecran")
    export DISPLAY
}
