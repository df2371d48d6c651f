// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/instance.h"

// Packages replace files of a running program safely here.
TMarqueInstance::TMarqueInstance() = default;
TMarqueInstance::~TMarqueInstance() = default;
