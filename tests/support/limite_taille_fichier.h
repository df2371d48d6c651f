// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Caps the size of the files this process writes (writes past it fail as on
// a full disk, even for root) and ignores the signal that would kill it;
// both come back when it goes.  Windows has no such limit: the tests that
// need one start with EXIGER_LIMITE_TAILLE().

#include <QtGlobal>

#ifdef Q_OS_WIN

#define EXIGER_LIMITE_TAILLE() QSKIP("Windows has no limit on the size of the files a process writes")
using rlim_t = quint64;

class LimiteTailleFichier
{
public:
    explicit LimiteTailleFichier(rlim_t) {}
    bool ok = false;
};

#else

#include <csignal>
#include <sys/resource.h>

#define EXIGER_LIMITE_TAILLE() (void)0

class LimiteTailleFichier
{
public:
    explicit LimiteTailleFichier(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &ancienne);
        ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nouvelle = ancienne;
        nouvelle.rlim_cur = octets;
        ok = setrlimit(RLIMIT_FSIZE, &nouvelle) == 0;
    }
    ~LimiteTailleFichier()
    {
        setrlimit(RLIMIT_FSIZE, &ancienne);
        std::signal(SIGXFSZ, ancienSignal);
    }
    LimiteTailleFichier(const LimiteTailleFichier&) = delete;
    LimiteTailleFichier& operator=(const LimiteTailleFichier&) = delete;
    bool ok = false;

private:
    rlimit ancienne{};
    void (*ancienSignal)(int) = SIG_DFL;
};

#endif
