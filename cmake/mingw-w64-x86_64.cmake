# SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VTL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VTL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VTL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VTL_MINGW}-windres)
set(CMAKE_AR ${VTL_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VTL_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Programs with the header of today's Windows: subsystem 6.0 (never XP's
# 5.2), terminal-server aware, ASLR with high entropy and DEP; no time stamp,
# so that a build from the same sources gives the same file.  Options of the
# link itself, so that a CMAKE_EXE_LINKER_FLAGS given on the command line
# (-static) keeps them.
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--major-subsystem-version,6,--minor-subsystem-version,0,--tsaware,--dynamicbase,--high-entropy-va,--nxcompat,--no-insert-timestamp>")

# Libraries and headers come from the MinGW root and the Windows Qt only,
# never from the build machine; its programs (moc, uic, rcc) stay usable.
set(CMAKE_FIND_ROOT_PATH /usr/${VTL_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, rcc, uic) are those of Debian's own Qt, of the same version.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    file(GLOB VTL_QT_HOTE ${QT_HOST_PATH}/lib/*/cmake/Qt6HostInfo)
    if(VTL_QT_HOTE)
        list(GET VTL_QT_HOTE 0 VTL_QT_HOTE)
        get_filename_component(QT_HOST_PATH_CMAKE_DIR ${VTL_QT_HOTE} DIRECTORY)
    endif()
endif()

# The build machine's pkg-config would hand out Linux libraries (xcb,
# fontconfig): it is kept out.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# Programs built here run under Wine.
find_program(VTL_WINE NAMES wine64 wine)
if(VTL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VTL_WINE})
endif()
