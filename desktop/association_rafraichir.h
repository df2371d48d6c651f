// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Runs the desktop's database tool (update-mime-database,
// update-desktop-database) on the folder, in the background and after the
// holds; when the tool is missing the desktop goes without it.
void Rafraichir(const QString& outil, const QString& dossier);

// Told of each refresh once its work has run (the tool started, or found
// missing), on the worker's thread: tests count them.  Empty: no one.
using TSuiviRafraichissement = std::function<void(const QString& outil, const QString& dossier)>;
void DefinirSuiviRafraichissements(TSuiviRafraichissement suivi);
