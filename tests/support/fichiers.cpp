// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Whole-file reads and writes for tests; Lire returns the same empty array for an empty file and
// an unopenable one.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ecrire(const QString& chemin, const QByteArray& octets)
{
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return false;
    QFile f(chemin);
    // Flushing makes errors still hidden by buffering count.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() && f.flush();
}
