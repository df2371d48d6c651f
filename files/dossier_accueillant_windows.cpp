// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dossier_accueillant.h"

#include <QTemporaryFile>

bool DossierAccueilleFichiers(const QString& dossier)
{
    QTemporaryFile essai(dossier + QStringLiteral("/VTL-essai-XXXXXX"));
    return essai.open(); // removed when it goes out of scope
}
