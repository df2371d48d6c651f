// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Starts the work on the global thread pool, or, while the refreshes are
// held (RetenirRafraichissements), once the last hold is released.
void LancerHorsRetenue(std::function<void()> travail);
