// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder that holds Qt's own catalogues (qtbase_fr.qm): the system's
// copy where there is one, else the copy built into the program.
QString DossierTraductionsQt();
