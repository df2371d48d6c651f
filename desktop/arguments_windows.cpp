// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/arguments.h"

#include <QCoreApplication>

QStringList ArgumentsDeLancement(const QCoreApplication& application, int, char**)
{
    // Qt reads the wide command line: argv holds the names in the ANSI code
    // page, which cannot spell most of them.
    return application.arguments().mid(1);
}
