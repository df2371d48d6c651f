#pragma once

// Caps the size of the files this process writes (writes past it fail as on
// a full disk, even for root) and ignores the signal that would kill it;
// both come back when it goes.

#include <csignal>
#include <sys/resource.h>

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
