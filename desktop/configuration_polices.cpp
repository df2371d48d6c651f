// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/configuration_polices.h"

#include <system_error>

#ifdef VTL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TConfigurationPolices::TConfigurationPolices()
{
#ifdef VTL_FONTCONFIG
    try {
        Lecture = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration itself when it needs it.
    }
#endif
}

TConfigurationPolices::~TConfigurationPolices()
{
    Attendre();
}

void TConfigurationPolices::Attendre()
{
    if (Lecture.joinable())
        Lecture.join();
}
