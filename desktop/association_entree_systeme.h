// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether the entry that the desktop takes for the game's id from the
// system's data folders (a package's) opens saved games with the program at
// cheminProgramme: the player's own registration would then only shadow it.
// donnees is the player's own data folder, whose entry is never the
// system's.
bool EntreeDuSysteme(const QString& cheminProgramme, const QString& donnees);

// Whether the file at chemin is the program's file itself.
bool EstLeProgramme(const QString& chemin, const QString& cheminProgramme);
