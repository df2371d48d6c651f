// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dossiers_utilisateur_systeme.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QByteArray MaisonDeLaBase()
{
    return QFile::encodeName(QDir::homePath());
}

QString BaseConfigurationUtilisateur()
{
    // Local, not roaming: beside the per-user install of the program.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
