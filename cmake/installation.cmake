# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What `cmake --install` puts in place: the program, and on freedesktop
# systems its menu entry, saved games' type, icons, software-centre
# metadata and manual page, each in its standard folder under the prefix.
include(GNUInstallDirs)

# bin/ by default; Debian passes games.
set(VTL_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder of the installed program, relative to the prefix or absolute")

install(TARGETS VTL RUNTIME DESTINATION ${VTL_INSTALL_BINDIR})

if(WIN32)
    return()
endif()

set(VTL_DONNEES ${PROJECT_SOURCE_DIR}/data)
set(VTL_ICONES ${PROJECT_SOURCE_DIR}/desktop/icones)
set(VTL_ID_METAINFO example.valdrecs_tetralune.tetralune)

# A link made at install time, under DESTDIR: install() has no rule for one.
# The folder is relative to the prefix unless absolute.
function(vtl_installer_lien dossier nom cible)
    install(CODE "
        set(dossier [==[${dossier}]==])
        if(NOT IS_ABSOLUTE \"\${dossier}\")
            set(dossier \"\${CMAKE_INSTALL_PREFIX}/\${dossier}\")
        endif()
        message(STATUS \"Installing: \$ENV{DESTDIR}\${dossier}/${nom}\")
        file(CREATE_LINK ${cible} \"\$ENV{DESTDIR}\${dossier}/${nom}\" SYMBOLIC)
    ")
endfunction()

# The lowercase command the manual page and the metainfo name.
vtl_installer_lien("${VTL_INSTALL_BINDIR}" vtl VTL)

# The entry's Exec names the installed program: made at install time, so
# that `cmake --install --prefix` gets its own path.
install(CODE "
    set(VTL_ENTREE_SOURCE [==[${VTL_DONNEES}/valdrecs-tetralune.desktop]==])
    set(VTL_ENTREE_SORTIE [==[${CMAKE_CURRENT_BINARY_DIR}/installation/valdrecs-tetralune.desktop]==])
    set(VTL_ENTREE_DOSSIER [==[${VTL_INSTALL_BINDIR}]==])
    include([==[${CMAKE_CURRENT_LIST_DIR}/entree_bureau.cmake]==])
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installation/valdrecs-tetralune.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VTL_DONNEES}/valdrecs-tetralune.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(taille 16 32 48 256)
    install(FILES ${VTL_ICONES}/valdrecs-tetralune-${taille}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps
        RENAME valdrecs-tetralune.png)
endforeach()
install(FILES ${VTL_ICONES}/valdrecs-tetralune.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VTL_DONNEES}/valdrecs-tetralune.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME ${VTL_ID_METAINFO}.metainfo.xml)
install(FILES ${VTL_DONNEES}/vtl.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
vtl_installer_lien("${CMAKE_INSTALL_MANDIR}/man6" VTL.6 vtl.6)

# A program in the folder it is installed to keeps its settings in the
# player's folders, not beside itself.  The folder alone, not the whole
# prefix: a prefix of one's own may hold one's clones.
if(IS_ABSOLUTE "${VTL_INSTALL_BINDIR}")
    set(dossier "${VTL_INSTALL_BINDIR}")
else()
    set(dossier "${CMAKE_INSTALL_PREFIX}/${VTL_INSTALL_BINDIR}")
endif()
target_compile_definitions(vtl_settings PRIVATE "VTL_DOSSIER_INSTALLE=\"${dossier}\"")
