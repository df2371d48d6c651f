#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times what the screen reader says, as Orca's defaults say it (espeak-ng,
# French, 175 words a minute): each news that bench_paroles prints, alone
# and after the echo of the key that brought it (a digit).  One table row
# each.
#
#   bench/paroles.sh BENCH_PAROLES
set -eu
atelier=$(mktemp -d)
trap 'rm -rf "$atelier"' EXIT
duree() {
    espeak-ng -v fr -s 175 -w "$atelier/f.wav" "$1"
    soxi -D "$atelier/f.wav"
}
echo_touche=$(duree "4 ")
"$1" | while IFS="	" read -r nature but texte; do
    seul=$(duree "$texte")
    avec=$(awk -v a="$seul" -v b="$echo_touche" 'BEGIN { printf "%.2f", a + b }')
    if [ "$but" = 0.0 ]; then
        printf '| Speech, %s: "%s" | %.2f s | %.2f s with the key'"'"'s echo |  |  |  |\n' "$nature" "$texte" "$seul" "$avec"
    else
        met=$(awk -v s="$seul" -v a="$avec" -v g="$but" 'BEGIN { print (s <= g && a <= g + 0.6) ? "yes" : "no" }')
        printf '| Speech, %s: "%s" | %.2f s | %.2f s with the key'"'"'s echo |  | ≤ %s s, %.1f s with the echo | %s |\n' \
            "$nature" "$texte" "$seul" "$avec" "$but" "$(awk -v g="$but" 'BEGIN { print g + 0.6 }')" "$met"
    fi
done
