#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build installed and played under Wine: the setup program
# that scripts/windows made, driven by tst_e2e_wine (a Linux program, from
# the Linux build) on an X server of its own, in a Wine prefix of its own.
#   tests/windows/e2e_wine.sh [linux build folder]
set -eu
racine=$(cd "$(dirname "$0")/../.." && pwd)
construction=${1:-$racine/build}
version=$("$racine/scripts/version")
VTL_SETUP=${VTL_SETUP:-$racine/dist/valdrecs-tetralune-$version-setup.exe}
if [ ! -f "$VTL_SETUP" ]; then
    echo "e2e_wine: $VTL_SETUP is missing (scripts/windows builds it)" >&2
    exit 1
fi
cmake --build "$construction" --target tst_e2e_wine capture_ecran -j"${VTL_JOBS:-$(nproc)}" >/dev/null
VTL_CAPTURE=$construction/tests/capture_ecran
export VTL_SETUP VTL_CAPTURE
unset WINEPREFIX QT_QPA_PLATFORM
exec "$construction/tests/tst_e2e_wine"
