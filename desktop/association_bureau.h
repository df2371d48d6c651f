#pragma once

#include <QString>

#include <functional>

// The saved-game type for freedesktop desktops, in the user's own data and
// configuration folders (no administrator rights needed):
//  - rewritten when their content differs: the MIME package (mime/packages),
//    the desktop entry (applications) whose Exec names cheminProgramme, and
//    the icon (icons/hicolor);
//  - the program becomes the MIME type's default application in
//    $XDG_CONFIG_HOME/mimeapps.list only when no mimeapps.list on the lookup
//    path names a default for it yet.
// When the system's data folders already hold the program's own desktop
// entry for this very program and the type (a package's), nothing is
// written: what earlier starts of the same program wrote there goes
// instead (the player's own choice of default stays).
// The MIME and desktop databases are refreshed in the background, and only
// for what changed.  Returns false when a file could not be written or
// removed.
bool AssocierTypeFichierBureau(const QString& cheminProgramme);

// Run once the user's mimeapps.list has been read and found to need the
// default, right before it is replaced: tests race the registration there.
// An empty function takes it away.
void DefinirPauseAvantDefaut(std::function<void()> pause);
