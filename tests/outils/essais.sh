# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests.

# passer WHY: the test is skipped (exit 77), and says what installs the tool.
passer() {
    echo "SKIP: $* (scripts/setup --tests installs it)"
    exit 77
}

# exiger TOOL...: skipped unless every tool is on the PATH.
exiger() {
    for _outil; do
        command -v "$_outil" >/dev/null 2>&1 || passer "$_outil is missing"
    done
}

# survivants MARK: the processes still running whose environment holds
# VTL_ESSAI=MARK (what a scenario started carries its mark), as PID:NAME.
survivants() {
    for _e in /proc/[0-9]*/environ; do
        if { tr '\0' '\n' <"$_e"; } 2>/dev/null | grep -qxF "VTL_ESSAI=$1"; then
            _p=${_e#/proc/}
            _p=${_p%/environ}
            printf '%s:%s ' "$_p" "$(cat "/proc/$_p/comm" 2>/dev/null)"
        fi
    done
}

# attendre SECONDS COMMAND...: until the command succeeds; 1 when it has
# not within that time.
attendre() {
    _fin=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt $_fin ] || return 1
        sleep 0.2
    done
}
