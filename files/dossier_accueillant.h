// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a new file can be made in the folder: false when it is refused
// there (a read-only file system, no right to write, an immutable folder)
// or when the folder is missing.  A passing failure (a full disk) counts as
// a yes: the write that follows reports it.  Leaves nothing behind.
bool DossierAccueilleFichiers(const QString& dossier);
