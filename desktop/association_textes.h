// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The files the registration writes, as the project ships them (data/),
// built into the program.

// The desktop entry, its "Exec=VTL %f" line naming the program at
// cheminProgramme instead; empty if the shipped entry has no such line.
QByteArray EntreeBureau(const QString& cheminProgramme);

// The MIME package of the saved-game type.
QByteArray PaquetMime();

// The values of a key in the entry's [Desktop Entry] group, as written, in
// their order: one for a sound entry.
QList<QByteArray> ValeursEntree(const QByteArray& entree, const QByteArray& cle);
