#!/bin/sh
# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The installer and the uninstaller under Wine, silent, as scripts/windows
# made them: the file type right after the install, a running game that
# neither replaces nor removes, an upgrade that keeps the colours and saved
# games, a downgrade refused, and the uninstall beside a portable copy that
# owns the file type.  Runs in the Wine prefix of WINEPREFIX (a scratch one:
# it installs and uninstalls there), on no display.
#   tests/windows/installation.sh SETUP.exe INPUTS_FOLDER ZIP
# INPUTS_FOLDER is scripts/windows's installateur/, from which a newer
# version's installer is made.
set -eu
setup=$1
entrees=$2
zip=$3
racine=$(cd "$(dirname "$0")/../.." && pwd)
version=$("$racine/scripts/version")
: "${WINEPREFIX:?}"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

bac=$(mktemp -d "${TMPDIR:-/tmp}/vtl-installation-XXXXXX")
jeu=
fin() {
    [ -z "$jeu" ] || kill "$jeu" 2>/dev/null || true
    rm -rf "$bac"
}
trap fin EXIT
trap 'exit 130' INT TERM

echecs=0
ok() { printf 'ok - %s\n' "$1"; }
echec() { printf 'ÉCHEC - %s\n' "$1" >&2; echecs=$((echecs + 1)); }
verifier() { # description, command...
    d=$1
    shift
    if "$@"; then ok "$d"; else echec "$d"; fi
}
egal() { [ "$1" = "$2" ] || { printf '  « %s » au lieu de « %s »\n' "$1" "$2" >&2; return 1; }; }

# A registry value as text (the default value without a name), or nothing.
valeur() {
    if [ $# -gt 1 ]; then set -- "$1" /v "$2"; else set -- "$1" /ve; fi
    wine reg query "$@" 2>/dev/null | tr -d '\r' | sed -n 's/^.*REG_SZ[[:space:]]*//p' | head -n 1
}
cle_existe() { wine reg query "$1" >/dev/null 2>&1; }
# The exit code of a Windows program, run to its end from a batch file
# (which keeps the uninstaller's _?= argument as it is written).
code() {
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$bac/lancer.bat"
    r=0
    wine cmd /c "$(winepath -w "$bac/lancer.bat")" >/dev/null 2>&1 || r=$?
    echo "$r"
}

classes='HKCU\Software\Classes'
entree='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\valdrecs-tetralune'
local_win=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
dossier_win="$local_win\\Programs\\Valdrec's Tetralune"
dossier=$(winepath -u "$dossier_win" 2>/dev/null)
programme_win="$dossier_win\\VTL.exe"
commande="\"$programme_win\" \"%1\""

# A newer version: another program, to tell which one is in place.
cp -R "$entrees" "$bac/nouvelle"
printf 'nouvelle' >>"$bac/nouvelle/VTL.exe"
(cd "$bac/nouvelle" && makensis -V1 -NOCD -DVERSION=9.9.9 -DSORTIE=nouvelle.exe "$racine/installer/VTL.nsi")
nouvelle=$bac/nouvelle/nouvelle.exe

# The game started from its install; it is up once it has written again
# the icon that was spoilt before.
lancer_jeu() {
    wine reg add "$classes\\Vtl\\DefaultIcon" /ve /d gâché /f >/dev/null 2>&1
    wine "$programme_win" >"$bac/jeu.log" 2>&1 &
    jeu=$!
    n=0
    while [ "$(valeur "$classes\\Vtl\\DefaultIcon")" != "$programme_win,0" ]; do
        n=$((n + 1))
        [ $n -lt 120 ] || { cat "$bac/jeu.log" >&2; echec "le jeu ne démarre pas"; exit 1; }
        sleep 0.5
    done
}
# Wine's taskkill may miss a program still starting: asked again until
# it is gone, and the last resort is the process itself.
arreter_jeu() {
    n=0
    while kill -0 "$jeu" 2>/dev/null; do
        n=$((n + 1))
        [ $n -lt 20 ] || { kill -9 "$jeu" 2>/dev/null || true; break; }
        wine taskkill /f /im VTL.exe >/dev/null 2>&1 || true
        sleep 0.5
    done
    wait "$jeu" 2>/dev/null || true
    jeu=
}
# The uninstaller goes on from a copy of itself: done once it has removed
# itself, the last of its files.
desinstaller() {
    wine "$dossier_win\\Desinstaller.exe" /S >/dev/null 2>&1 || true
    n=0
    while [ -e "$dossier/Desinstaller.exe" ]; do
        n=$((n + 1))
        [ $n -lt 120 ] || { echec "la désinstallation ne finit pas"; return 1; }
        sleep 0.5
    done
}

echo "# Installation silencieuse, avant tout démarrage du jeu"
verifier "installation : code 0" egal "$(code "\"$(winepath -w "$setup")\" /S")" 0
verifier "VTL.exe installé" cmp -s "$entrees/VTL.exe" "$dossier/VTL.exe"
verifier ".vtl nomme Vtl" egal "$(valeur "$classes\\.vtl")" Vtl
verifier "Vtl s'ouvre par le programme installé" egal "$(valeur "$classes\\Vtl\\shell\\open\\command")" "$commande"
verifier "Vtl se décrit" egal "$(valeur "$classes\\Vtl")" "Partie de Tetralune"
verifier "Vtl a l'icône du programme" egal "$(valeur "$classes\\Vtl\\DefaultIcon")" "$programme_win,0"
verifier ".vtl propose Vtl" cle_existe "$classes\\.vtl\\OpenWithProgids"
verifier "l'entrée nomme la version $version" egal "$(valeur "$entree" DisplayVersion)" "$version"
verifier "l'entrée a un commentaire" test -n "$(valeur "$entree" Comments)"
# What VTL.exe owes, in the install folder and in the zip alike.
unzip -q "$zip" -d "$bac/zip"
for f in GPL-3.0-or-later.txt Qt-LGPL-3.0.txt Qt-GPL-3.0.txt LISEZMOI.txt tiers/freetype.txt \
    tiers/harfbuzz-ng.txt tiers/libpng.txt tiers/zlib.txt tiers/pcre2.txt tiers/md4c.txt \
    tiers/doubleconversion.txt tiers/mingw-w64.txt tiers/wine-tahoma.txt LGPL-2.1.txt; do
    verifier "licence $f installée" test -s "$dossier/licences/$f"
    verifier "licence $f dans le zip" test -s "$bac/zip/valdrecs-tetralune-$version/licences/$f"
done
verifier "la LGPL est celle de Qt" grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$dossier/licences/Qt-LGPL-3.0.txt"
verifier "la notice de FreeType cite sa licence" grep -q "FreeType Project" "$dossier/licences/tiers/freetype.txt"

echo "# Le jeu ouvert"
lancer_jeu
verifier "version plus récente, jeu ouvert : code 3" egal "$(code "\"$(winepath -w "$nouvelle")\" /S")" 3
verifier "l'ancien programme reste" cmp -s "$entrees/VTL.exe" "$dossier/VTL.exe"
verifier "l'entrée nomme toujours $version" egal "$(valeur "$entree" DisplayVersion)" "$version"
verifier "désinstallation, jeu ouvert : code 3" \
    egal "$(code "\"$dossier_win\\Desinstaller.exe\" /S _?=$dossier_win")" 3
verifier "le programme reste" test -f "$dossier/VTL.exe"
verifier "le désinstalleur reste" test -f "$dossier/Desinstaller.exe"
verifier "l'entrée reste" egal "$(valeur "$entree" DisplayVersion)" "$version"
arreter_jeu

echo "# Mise à jour"
printf '[Couleurs]\nFond=#123456\n' >"$dossier/VTL.ini"
printf 'partie' >"$dossier/partie.vtl"
cp "$dossier/VTL.ini" "$dossier/partie.vtl" "$bac/"
verifier "version plus récente : code 0" egal "$(code "\"$(winepath -w "$nouvelle")\" /S")" 0
verifier "le nouveau programme est en place" cmp -s "$bac/nouvelle/VTL.exe" "$dossier/VTL.exe"
verifier "l'entrée nomme 9.9.9" egal "$(valeur "$entree" DisplayVersion)" 9.9.9
verifier "les couleurs restent" cmp -s "$bac/VTL.ini" "$dossier/VTL.ini"
verifier "la partie enregistrée reste" cmp -s "$bac/partie.vtl" "$dossier/partie.vtl"
journal=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')")/valdrecs-tetralune-installation.log
rm -f "$journal"
verifier "version plus ancienne : code 4" egal "$(code "\"$(winepath -w "$setup")\" /S")" 4
verifier "le refus est dit dans le journal" sh -c "iconv -f UTF-16 -t UTF-8 \"\$1\" | grep -q \"plus récent que $version\"" - "$journal"
verifier "le programme récent reste" cmp -s "$bac/nouvelle/VTL.exe" "$dossier/VTL.exe"
verifier "l'entrée nomme toujours 9.9.9" egal "$(valeur "$entree" DisplayVersion)" 9.9.9

echo "# Désinstallation à côté d'une copie portable qui tient le type"
portable_win='C:\portable\VTL.exe'
mkdir -p "$WINEPREFIX/drive_c/portable"
cp "$entrees/VTL.exe" "$WINEPREFIX/drive_c/portable/VTL.exe"
# What the portable copy writes at its start.
wine reg add "$classes\\Vtl\\DefaultIcon" /ve /d "$portable_win,0" /f >/dev/null 2>&1
wine reg add "$classes\\Vtl\\shell\\open\\command" /ve /d "\"$portable_win\" \"%1\"" /f >/dev/null 2>&1
desinstaller
verifier "le programme est parti" test ! -e "$dossier/VTL.exe"
verifier "les licences sont parties" test ! -e "$dossier/licences"
verifier "la partie enregistrée reste" cmp -s "$bac/partie.vtl" "$dossier/partie.vtl"
verifier "Vtl s'ouvre toujours par la copie portable" \
    egal "$(valeur "$classes\\Vtl\\shell\\open\\command")" "\"$portable_win\" \"%1\""
verifier ".vtl nomme toujours Vtl" egal "$(valeur "$classes\\.vtl")" Vtl

echo "# Désinstallation du type qui est le sien"
wine reg delete "$classes\\Vtl" /f >/dev/null 2>&1
wine reg delete "$classes\\.vtl" /f >/dev/null 2>&1
verifier "réinstallation : code 0" egal "$(code "\"$(winepath -w "$setup")\" /S")" 0
desinstaller
verifier "Vtl est parti" eval '! cle_existe "$classes\\Vtl"'
verifier ".vtl est parti" eval '! cle_existe "$classes\\.vtl"'

echo "# Une extension que le joueur a donnée à un autre programme"
wine reg add "$classes\\.vtl" /ve /d AutreType /f >/dev/null 2>&1
verifier "installation : code 0" egal "$(code "\"$(winepath -w "$setup")\" /S")" 0
verifier ".vtl nomme toujours l'autre programme" egal "$(valeur "$classes\\.vtl")" AutreType
verifier "le jeu est proposé pour .vtl" eval 'wine reg query "$classes\\.vtl\\OpenWithProgids" /v Vtl >/dev/null 2>&1'
desinstaller
verifier ".vtl nomme toujours l'autre programme, après" egal "$(valeur "$classes\\.vtl")" AutreType
verifier "le jeu n'est plus proposé" eval '! cle_existe "$classes\\.vtl\\OpenWithProgids"'
wine reg delete "$classes\\.vtl" /f >/dev/null 2>&1
rm -rf "$WINEPREFIX/drive_c/portable"

[ "$echecs" -eq 0 ] || { echo "$echecs échec(s)" >&2; exit 1; }
echo "Installation sous Wine : tout est bon"
