// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The registration's files in the player's folders: read within a bound,
// written only when they differ, removed only when they are the game's.

// Far more than any list or entry of a desktop holds (a few kilobytes) and
// than our largest icon: a file past it is no file of ours to go through.
inline constexpr qint64 LimiteLecture = 4 << 20;

// The absolute folders of an XDG list variable, or defaut when it names none.
QStringList DossiersXdg(const char* variable, const QStringList& defaut);

// Reads a file that may be missing (contenu then empty); false when it
// exists and is not a regular file that can be read whole within the bound.
bool LireSiPresent(const QString& chemin, QByteArray& contenu);

// Writes the file, atomically, only when its content differs; sets change
// when it did write.  Through a link the target is written and keeps its
// mode; a FIFO, a device or a folder in the way is a failure.
bool EcrireSiDifferent(const QString& chemin, const QByteArray& contenu, bool& change);

// Whether the file holds exactly these bytes (and is ours to remove).
bool Contient(const QString& chemin, const QByteArray& contenu);

// Removes the file; true when no regular file is left there.
bool Retirer(const QString& chemin);

struct TIcone
{
    QString Ressource, Fichier; // in the program, and below the data folder
};

// The game's icons in the theme below the data folder, at each size.
QList<TIcone> Icones(const QString& donnees);
bool InstallerIcones(const QString& donnees, bool& change);
