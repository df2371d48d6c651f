// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/instance.h"

#include <windows.h>

// installer/VTL.nsi opens the same name: the session's namespace, the
// product's id.
TMarqueInstance::TMarqueInstance()
    : Poignee(::CreateMutexW(nullptr, FALSE, L"Local\\valdrecs-tetralune"))
{
}

TMarqueInstance::~TMarqueInstance()
{
    if (Poignee)
        ::CloseHandle(static_cast<HANDLE>(Poignee));
}
