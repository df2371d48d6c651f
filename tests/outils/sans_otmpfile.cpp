// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a test's child: open() refuses O_TMPFILE as the file
// systems without unnamed files do (FAT, older network file systems), so
// that their fallback runs on any disk.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using TOpen = int (*)(const char*, int, ...);

int Ouvrir(const char* nomReel, const char* chemin, int options, va_list suite)
{
    const mode_t mode = (options & O_CREAT) || (options & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(suite, int)) : 0;
    if ((options & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return reinterpret_cast<TOpen>(::dlsym(RTLD_NEXT, nomReel))(chemin, options, mode);
}

} // namespace

extern "C" int open(const char* chemin, int options, ...)
{
    va_list suite;
    va_start(suite, options);
    const int fd = Ouvrir("open", chemin, options, suite);
    va_end(suite);
    return fd;
}

extern "C" int open64(const char* chemin, int options, ...)
{
    va_list suite;
    va_start(suite, options);
    const int fd = Ouvrir("open64", chemin, options, suite);
    va_end(suite);
    return fd;
}
