# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run at install time: the menu entry with its Exec line naming the
# installed program, quoted as the desktop-entry format asks.
#   VTL_ENTREE_SOURCE   the entry as the sources hold it, "Exec=VTL %f"
#   VTL_ENTREE_SORTIE   where the installed entry is written
#   VTL_ENTREE_DOSSIER  the program's folder, absolute or under the prefix

if(IS_ABSOLUTE "${VTL_ENTREE_DOSSIER}")
    set(programme "${VTL_ENTREE_DOSSIER}/VTL")
else()
    set(programme "${CMAKE_INSTALL_PREFIX}/${VTL_ENTREE_DOSSIER}/VTL")
endif()

# Quoted only when it holds a reserved character: simple launchers take
# quotes literally.
string(FIND "${programme}" ";" position)
if(position EQUAL -1)
    set(reserve FALSE)
else()
    set(reserve TRUE)
endif()
foreach(c " " "\t" "\n" "\"" "'" "\\" ">" "<" "~" "|" "&" "$" "*" "?" "#" "(" ")" "`")
    string(FIND "${programme}" "${c}" position)
    if(NOT position EQUAL -1)
        set(reserve TRUE)
    endif()
endforeach()
set(argument "${programme}")
if(reserve)
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    string(REPLACE "`" "\\`" argument "${argument}")
    string(REPLACE "$" "\\$" argument "${argument}")
    set(argument "\"${argument}\"")
endif()
# % alone would be a field code.
string(REPLACE "%" "%%" argument "${argument}")
# Then the escapes of any string value.
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "\n" "\\n" argument "${argument}")
string(REPLACE "\t" "\\t" argument "${argument}")
string(REPLACE "\r" "\\r" argument "${argument}")

file(READ "${VTL_ENTREE_SOURCE}" entree)
string(FIND "${entree}" "\nExec=VTL %f\n" position)
if(position EQUAL -1)
    message(FATAL_ERROR "${VTL_ENTREE_SOURCE} has no line \"Exec=VTL %f\"")
endif()
string(REPLACE "\nExec=VTL %f\n" "\nExec=${argument} %f\n" entree "${entree}")
file(WRITE "${VTL_ENTREE_SORTIE}" "${entree}")
