# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows program's header and manifest, as Windows reads them from the
# file: subsystem 6.0 or later, terminal-server aware, ASLR with high
# entropy, DEP, and exactly one application manifest saying what the game
# needs of the system.
#   cmake -DEXE=VTL.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P entete_exe.cmake

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE entete RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()
set(fautes "")

string(REGEX MATCH "MajorSubsystemVersion[ \t]+([0-9]+)" _ "${entete}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 6)
    string(APPEND fautes "subsystem version ${CMAKE_MATCH_1}, not 6 or later\n")
endif()
foreach(drapeau HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE)
    if(NOT entete MATCHES "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${drapeau}\n")
        string(APPEND fautes "DllCharacteristics without ${drapeau}\n")
    endif()
endforeach()

# The resource tree: types at the first level, names below, then languages
# and their leaves, each line headed by its offset in the tree.
string(REGEX MATCH "The \\.rsrc Resource Directory section:\n.*" arbre "${entete}")
string(REGEX MATCHALL "\n[0-9a-f]+   Entry: ID: 0x000018, Value: 0x8[0-9a-f]+" types "${arbre}")
list(LENGTH types n)
if(NOT n EQUAL 1)
    message(FATAL_ERROR "${fautes}${n} resource types RT_MANIFEST (24) instead of 1")
endif()
string(REGEX MATCH "Value: 0x8([0-9a-f]+)" _ "${types}")
math(EXPR noms "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x0*" "" noms "${noms}")
if(NOT arbre MATCHES "\n${noms}    Name Table: [^\n]*Num Names: 0, IDs: 1\n[0-9a-f]+     Entry: ID: 0x000001, Value: 0x8([0-9a-f]+)")
    message(FATAL_ERROR "${fautes}RT_MANIFEST holds other resources than one numbered 1")
endif()
math(EXPR langues "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x0*" "" langues "${langues}")
if(NOT arbre MATCHES "\n${langues}      Language Table: [^\n]*IDs: 1\n[0-9a-f]+       Entry: ID: 0x[0-9a-f]+, Value: 0x0*([0-9a-f]+)")
    message(FATAL_ERROR "${fautes}the manifest comes in more than one language")
endif()
if(NOT arbre MATCHES "\n${CMAKE_MATCH_1}        Leaf: Addr: 0x([0-9a-f]+), Size: 0x([0-9a-f]+)")
    message(FATAL_ERROR "${fautes}the manifest's data is not found")
endif()
math(EXPR rva "0x${CMAKE_MATCH_1}")
math(EXPR taille "0x${CMAKE_MATCH_2}")

# From its address in memory to its place in the file, through .rsrc's.
execute_process(COMMAND ${OBJDUMP} -h ${EXE} OUTPUT_VARIABLE sections)
string(REGEX MATCH "\\.rsrc +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+)" _ "${sections}")
set(vma "0x${CMAKE_MATCH_1}")
set(debut "0x${CMAKE_MATCH_2}")
string(REGEX MATCH "ImageBase[ \t]+([0-9a-f]+)" _ "${entete}")
math(EXPR place "${rva} - (${vma} - 0x${CMAKE_MATCH_1}) + ${debut}")
file(READ ${EXE} manifeste OFFSET ${place} LIMIT ${taille})
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifeste "${manifeste}")

foreach(attendu
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
        "<requestedExecutionLevel level=\"asInvoker\""
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>"
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>"
        "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>")
    string(FIND "${manifeste}" "${attendu}" trouve)
    if(trouve LESS 0)
        string(APPEND fautes "the manifest lacks ${attendu}\n")
    endif()
endforeach()
if(NOT manifeste MATCHES "^<\\?xml [^>]*encoding=\"UTF-8\"[^>]*\\?>")
    string(APPEND fautes "the manifest does not start with its XML declaration\n")
endif()
if(NOT manifeste MATCHES "</assembly>[ \t\r\n]*$")
    string(APPEND fautes "the manifest does not end with </assembly>\n")
endif()

if(fautes)
    message(FATAL_ERROR "${fautes}")
endif()
message(STATUS "${EXE}: header and manifest as expected")
