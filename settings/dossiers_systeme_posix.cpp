// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dossiers_systeme.h"

QStringList DossiersSysteme()
{
    // /usr holds /usr/local; /opt is the system's for add-on programs.
    QStringList dossiers{QStringLiteral("/usr"), QStringLiteral("/opt")};
#ifdef VTL_DOSSIER_INSTALLE
    dossiers << QString::fromUtf8(VTL_DOSSIER_INSTALLE);
#endif
    return dossiers;
}
