// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window registers the file type at creation: programs that build
// one outside the desktop keep that registration in a scratch folder: the
// freedesktop data, and an ini file in place of the registry.

#include "support/magasin_qsettings.h"

#include <QTemporaryDir>

inline void IsolerBureau(const QTemporaryDir& dossier)
{
    qputenv("XDG_DATA_HOME", dossier.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dossier.filePath(QStringLiteral("config")).toUtf8());
    RemplacerMagasinCles([registre = dossier.filePath(QStringLiteral("registre.ini"))] {
        return std::make_unique<TMagasinClesQSettings>(registre, QSettings::IniFormat);
    });
}
