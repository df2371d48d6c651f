// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The saved-game type for freedesktop desktops, in the player's own data and
// configuration folders (no administrator rights needed):
//  - rewritten when their content differs: the MIME package (mime/packages),
//    the desktop entry (applications) whose Exec names cheminProgramme, and
//    the icons (icons/hicolor), all as the project ships them;
//  - the program becomes the MIME type's default application in
//    $XDG_CONFIG_HOME/mimeapps.list only when no mimeapps.list on the lookup
//    path names a default for it yet.
// When the entry that the desktop takes from the system's data folders
// opens saved games with this very program (a package's), nothing is
// written: what earlier starts of the same program wrote there goes
// instead, the default line and the player's own choices kept.
// The MIME and desktop databases are refreshed in the background, and only
// for what changed.  Returns false when a file could not be written or
// removed.
bool AssocierTypeFichierBureau(const QString& cheminProgramme);
