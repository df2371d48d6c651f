// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: any property that fails stops the run with its reason.
#include "verificateurs.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const QString faute = VerifierIni(donnees, taille);
    if (!faute.isEmpty()) {
        std::fprintf(stderr, "VerifierIni: %s\n", qPrintable(faute));
        std::abort();
    }
    return 0;
}
