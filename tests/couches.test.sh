#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Includes run downward only: a source of a folder's library that includes
# a folder above it does not build; one that includes the folders below does.
set -eu
: "${VTL_BUILD_DIR:?the build folder}"
source_dir=${VTL_SOURCE_DIR:-$(dirname "$0")/..}
journal=$(mktemp)
trap 'rm -f "$journal"' EXIT
echec=0
for source in "$source_dir"/tests/couches/*.cpp; do
    cas=$(basename "$source" .cpp)
    entete=$(sed -n 's/^#include "\(.*\)"$/\1/p' "$source" | head -n 1)
    if cmake --build "$VTL_BUILD_DIR" --target "vtl_couche_$cas" >"$journal" 2>&1; then
        case $cas in
        *_vers_le_bas) ;;
        *) echo "FAIL: $cas built: ${cas%%_vers_*}/ reaches $entete" >&2; echec=1 ;;
        esac
    else
        case $cas in
        *_vers_le_bas) echo "FAIL: $cas did not build:" >&2; tail -n 20 "$journal" >&2; echec=1 ;;
        *)
            # Refused for the header that cannot be found, not for another reason.
            if ! grep -q "$entete: No such file or directory" "$journal"; then
                echo "FAIL: $cas failed for another reason:" >&2
                tail -n 20 "$journal" >&2
                echec=1
            fi
            ;;
        esac
    fi
done
exit "$echec"
