#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs those of the Debian packages named that are missing.
#   scripts/paquets.sh PACKAGE...
# Works as root or through sudo.
set -eu
missing=""
for p in "$@"; do
    etat=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || etat=""
    case $etat in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
    esac
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "Paquets manquants :$missing" >&2
    echo "Installez-les en tant que root (apt-get install$missing)." >&2
    exit 1
fi
echo "Installation de :$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
