// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Qt decodes file names as UTF-8 and loses the bytes that are not, and no
// system call takes a name longer than PATH_MAX.  Such a name is opened once
// (a long one piece by piece) and named through its descriptor,
// "/proc/self/fd/N", which Qt's file classes accept; these functions give
// such a name back as bytes or as readable text.

// A name Qt can use for the file or folder with these bytes: the decoded
// text when it names the same bytes, else the descriptor's name.  Empty when
// neither is possible (the file does not exist, or the system has no /proc).
QString CheminDepuisOctets(const QByteArray& octets);

// The bytes that a name given by CheminDepuisOctets (or any other) stands for.
QByteArray OctetsDuChemin(const QString& chemin);

// The bytes to give the system's calls for it: those of OctetsDuChemin, or,
// where they are longer than one call takes, the descriptor's name.
QByteArray NomPourLeSysteme(const QString& chemin);

// The name to give Windows' wide calls: in its native separators, and, past
// what they take without it (259 characters), in the "\\?\" form that
// lifts the limit, which only an absolute path can take (cleaned of "." and
// "..", which that form does not resolve).  Pure text: the same on any system.
QString NomPourWindows(const QString& chemin);

// The name as a person reads it: the original bytes, invalid ones shown as U+FFFD.
QString NomLisible(const QString& chemin);

// The target of a link, of any length; empty when it cannot be read.
QByteArray CibleDuLien(const QByteArray& lien);

// A program's absolute path from the link to it (/proc/self/exe), or, where
// that name no longer leads to the program's file (replaced, removed, or
// longer than PATH_MAX), from the name it was started by and the working
// folder; either only when it leads to the file the link leads to.  Empty
// when neither does.
QByteArray CheminProgrammeDepuis(const QByteArray& lien, const QByteArray& nomLance);

// The running executable and its folder, named as above; empty when impossible.
QString CheminProgramme();
QString DossierProgramme();
