# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the clone says under which licence it comes, and each
# licence named has its text in LICENSES/: reuse lint finds the clone
# compliant.
set -eu
. "$VTL_SOURCE_DIR/tests/outils/essais.sh"
exiger reuse git
# Outside a clone (a source tarball, a package build), reuse cannot tell
# the sources from a build folder inside them.
haut=$(git -C "$VTL_SOURCE_DIR" rev-parse --show-toplevel 2>/dev/null || true)
if [ "$haut" != "$(cd "$VTL_SOURCE_DIR" && pwd -P)" ]; then
    echo "SKIP: $VTL_SOURCE_DIR is not a git clone of its own"
    exit 77
fi
journal=$(mktemp)
trap 'rm -f "$journal"' EXIT
if ! (cd "$VTL_SOURCE_DIR" && reuse lint) >"$journal" 2>&1; then
    cat "$journal" >&2
    echo "FAIL: reuse lint finds files without a licence or a licence without its text" >&2
    exit 1
fi
