// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The Exec key of a desktop entry, both ways.

// The Exec arguments that start the program at cheminProgramme, quoted as
// the desktop entry rules ask; a path that cannot stand as itself is
// rebuilt by a shell from octal escapes.
QString CommandeProgramme(const QString& cheminProgramme);

// A desktop entry string value: backslash, newline, tab and return escaped.
QString ValeurChaine(const QString& texte);

// The program an Exec value starts: its first argument, string escapes and
// quoting undone, looked for on PATH when it is a bare name.
QString ProgrammeExec(const QByteArray& exec);

// Whether an Exec value hands the program the file opened (%f, %F, %u, %U).
bool OuvreDesFichiers(const QByteArray& exec);
