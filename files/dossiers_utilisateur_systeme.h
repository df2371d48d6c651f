// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The platform's side of dossiers_utilisateur.cpp.

// The effective user's home as the system's user database gives it; empty
// when it gives none.
QByteArray MaisonDeLaBase();

// The player's base folder for settings, which may not exist yet; empty
// when the player has none.
QString BaseConfigurationUtilisateur();
