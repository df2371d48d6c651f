// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks the game as running in the player's session for as long as it
// lives, so that the installer and the uninstaller wait for it to close
// instead of half-replacing a program in use.  Nothing where no installer
// asks.
class TMarqueInstance
{
public:
    TMarqueInstance();
    ~TMarqueInstance();
    TMarqueInstance(const TMarqueInstance&) = delete;
    TMarqueInstance& operator=(const TMarqueInstance&) = delete;

private:
    [[maybe_unused]] void* Poignee = nullptr; // the Windows side's mutex
};
