// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The product title: application title, window caption, caption of some boxes.
inline constexpr char TitreProduit[] = "Valdrec's Tetralune";
