// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QCoreApplication;

// The arguments after the program's name and Qt's own options, the first
// naming a saved game: rebuilt from its bytes where names are bytes
// (Qt's list loses those that are not UTF-8), Qt's own list where the
// system hands the command line over as UTF-16.
QStringList ArgumentsDeLancement(const QCoreApplication& application, int argc, char** argv);
