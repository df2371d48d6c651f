// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Must not build: desktop/ sees no folder above it.
#include "settings/couleurs_f.h"
