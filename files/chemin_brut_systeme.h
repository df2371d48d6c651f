// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The platform's side of chemin_brut.cpp.

// Whether a name is longer than one system call takes.
bool NomTropLongPourUnAppel(const QByteArray& octets);

// A descriptor of the file or folder with these bytes, kept open for the
// whole run; -1 where that is impossible.
int OuvrirPourLaDuree(const QByteArray& octets);

// The running program's absolute path, as bytes; empty where the system
// names it not.  sansNom: the system knows the file, but no name leads to
// it any more.
QByteArray NomDuProgramme(bool& sansNom);
