// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Files that come from outside may be FIFOs, devices, sockets, links or
// huge.  These two never block, never read past a bound, and only ever
// read or replace a regular file (or one that links lead to).

enum class TLecture { Lu, Absent, Refuse };

struct TContenuLu
{
    TLecture Etat = TLecture::Refuse;
    QByteArray Octets;
    bool Complet = false; // the whole file fitted within the bound
};

// The size the file had when opened stands for the bound.
constexpr qint64 TailleDuFichier = -1;

// At most `maximum` bytes from the start of the file.  Absent when nothing
// has that name; Refuse when it is not a regular file or cannot be read.
TContenuLu LireFichierRegulier(const QString& chemin, qint64 maximum);

struct TOptionsEcriture
{
    bool Synchroniser = true; // on disk before the rename
    int ModeNouveau = -1;     // permissions of a new file; -1: 0666 less the umask
    // Asked once the new content is ready, right before it takes the old
    // one's place: false leaves the old file as it is, and the call fails.
    // It replaces no file itself: one replacement at a time runs in the process.
    std::function<bool()> AvantRemplacement;
};

// Replaces the file whole: the new content is written beside it and renamed
// over it, so the old one stays on any failure.  Through links, the target
// is replaced and the links stay; an existing target keeps its mode and
// owner.  False, and nothing changed, when the target exists and is not a
// regular file, or is one the caller may not write (for root: one with no
// write bit).  SIGTERM, SIGHUP and SIGINT, left to their default action,
// remove the unfinished file before they end the program.
bool RemplacerFichierRegulier(const QString& chemin, const QByteArray& contenu, TOptionsEcriture options = {});
