// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folders of the system's own programs, which nothing writes into while
// they run, even where root could: the system's own prefixes and the
// folder the game is installed to.
QStringList DossiersSysteme();

// Whether the folder is one of them or lies under one, named as the
// system names it (links resolved), component by component.
bool DansDossierSysteme(const QString& dossier, const QStringList& systeme);
