// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/arguments.h"

#include "files/chemin_brut.h"

#include <QCoreApplication>

// Swaps only the first entry of Qt's list for argv's raw bytes; later ones stay as Qt decoded
// them.
QStringList ArgumentsDeLancement(const QCoreApplication& application, int argc, char** argv)
{
    QStringList arguments = application.arguments().mid(1);
    // Entry 0 matches argv[1] only because Qt has already removed its own options from argv.
    if (argc > 1 && !arguments.isEmpty())
        arguments[0] = CheminDepuisOctets(QByteArray(argv[1]));
    return arguments;
}
