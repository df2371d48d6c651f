// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The desktop's lists of default applications (mimeapps.list): read as
// the desktop reads them, edited line by line, the player's lines kept.

enum class TDefaut { Nomme, Aucun, Illisible };

// Whether a list that may be missing names a default for the type in its
// defaults group, read piece by piece within a bound.
TDefaut DefautDansListe(const QString& chemin, const QByteArray& type);

// The list with "type=valeur" added to its defaults group (created at the
// end when missing); every other line stays as it was.
QByteArray AvecDefaut(const QByteArray& liste, const QByteArray& type, const QByteArray& valeur);

// The list without the line "entree" (or "entree;") of its defaults group;
// the group too when it is left empty and is last (after a blank line, or
// alone).  Equal to the list when it holds no such line.
QByteArray SansDefaut(const QByteArray& liste, const QByteArray& entree);

// The mimeapps.list files in the order the desktop reads them.
QStringList ListesAssociations(const QString& config, const QString& donnees);

// Makes the game the type's default in config's list unless some list on
// the lookup path names one.  Another game or the player may write the list
// at the same time: the line is only added to the list as it was checked,
// and it is checked again right before it is replaced.
bool AssocierParDefaut(const QString& config, const QString& donnees);

// Takes the game's default line out of config's list, the player's other
// lines kept; a list that held nothing else goes.  For an uninstall only:
// starts never remove it.
bool RetirerDefaut(const QString& config);

// Run once the user's list has been read and found to need the default,
// right before it is replaced: tests race the registration there.
void DefinirPauseAvantDefaut(std::function<void()> pause);
