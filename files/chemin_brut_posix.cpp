// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/chemin_brut.h"
#include "files/chemin_brut_systeme.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest name the system takes in one call (PATH_MAX less its end).
constexpr qsizetype NomMaximal = PATH_MAX - 1;

// A name too long for one call, opened a few whole components at a time,
// each piece through the descriptor of the one before.
int OuvrirParMorceaux(const QByteArray& octets)
{
    int fd = octets.startsWith('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    qsizetype debut = 0;
    while (debut < octets.size()) {
        while (debut < octets.size() && octets.at(debut) == '/')
            ++debut;
        qsizetype fin = octets.size();
        if (fin - debut > 2048) {
            fin = octets.lastIndexOf('/', debut + 2048);
            if (fin <= debut)
                fin = octets.indexOf('/', debut);
            if (fin < 0)
                fin = octets.size();
        }
        if (fin == debut)
            break;
        const int suivant = ::openat(fd, octets.mid(debut, fin - debut).constData(), O_PATH | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        if (suivant < 0)
            return -1;
        fd = suivant;
        debut = fin;
    }
    return fd;
}

} // namespace

bool NomTropLongPourUnAppel(const QByteArray& octets)
{
    return octets.size() > NomMaximal;
}

int OuvrirPourLaDuree(const QByteArray& octets)
{
    return octets.size() > NomMaximal ? OuvrirParMorceaux(octets) : ::open(octets.constData(), O_PATH | O_CLOEXEC);
}

QByteArray NomDuProgramme(bool& sansNom)
{
    const char* lance = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    const QByteArray nom = CheminProgrammeDepuis("/proc/self/exe", lance ? QByteArray(lance) : QByteArray());
    struct stat programme;
    sansNom = nom.isEmpty() && ::stat("/proc/self/exe", &programme) == 0;
    return nom;
}

QByteArray CibleDuLien(const QByteArray& lien)
{
    QByteArray cible(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(lien.constData(), cible.data(), size_t(cible.size()));
        if (n < 0)
            return QByteArray();
        if (n < cible.size()) {
            cible.truncate(n);
            return cible;
        }
        if (cible.size() >= (1 << 20))
            return QByteArray();
        cible.resize(cible.size() * 2);
    }
}

QByteArray CheminProgrammeDepuis(const QByteArray& lien, const QByteArray& nomLance)
{
    struct stat programme;
    if (::stat(lien.constData(), &programme) != 0)
        return QByteArray();
    auto menePareil = [&programme](const QByteArray& nom) {
        struct stat e;
        return ::stat(nom.constData(), &e) == 0 && e.st_dev == programme.st_dev && e.st_ino == programme.st_ino;
    };
    // A file replaced or removed since it was started keeps its old name in
    // the link, with " (deleted)" after it: only a name that leads to the
    // very file counts.
    const QByteArray cible = CibleDuLien(lien);
    if (cible.startsWith('/') && menePareil(cible))
        return cible;
    // Else the name the program was started by, from the working folder, if
    // it leads to that file (past PATH_MAX the system names the program no
    // more).  A descriptor's name would not outlive this process.
    if (nomLance.isEmpty() || nomLance.startsWith("/proc/") || !menePareil(nomLance))
        return QByteArray();
    if (nomLance.startsWith('/'))
        return nomLance;
    char* courant = ::getcwd(nullptr, 0); // of any length with the GNU C library
    if (!courant)
        return QByteArray();
    QByteArray chemin(courant);
    std::free(courant);
    if (!chemin.startsWith('/') || chemin.startsWith("/proc/"))
        return QByteArray();
    QByteArray relatif = nomLance;
    while (relatif.startsWith("./"))
        relatif.remove(0, 2);
    return (chemin.endsWith('/') ? chemin : chemin + '/') + relatif;
}
