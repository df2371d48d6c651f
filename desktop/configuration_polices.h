// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// The system's font configuration read on a worker thread while the
// application connects to the display: fontconfig parses its XML files and
// maps its caches at the first use of a font, several milliseconds that the
// start-up would otherwise wait for.  Qt's font database then finds it done.
class TConfigurationPolices
{
public:
    TConfigurationPolices();
    ~TConfigurationPolices();
    TConfigurationPolices(const TConfigurationPolices&) = delete;
    TConfigurationPolices& operator=(const TConfigurationPolices&) = delete;

    // Before the first use of a font: no two threads read the configuration.
    void Attendre();

private:
    std::thread Lecture;
};
