// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray Lire(const QString& chemin);
// The whole file written, its folder made first; false when any of it failed.
bool Ecrire(const QString& chemin, const QByteArray& octets);
