// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that are not regular files, for the tests of everything that opens
// or replaces a file: a FIFO with no writer, a device node (as root; the
// same device as /dev/zero), a socket.  Also a guard that frees a reader
// stuck on a FIFO, so that a fault shows as a failed check, not as a hang.
// Windows has none of these in its file system: the tests that make them
// start with EXIGER_NOEUDS().

#include <QByteArray>
#include <QFile>
#include <QString>

enum class TNoeud { Fifo, Peripherique, Socket };

#ifdef Q_OS_WIN

#define EXIGER_NOEUDS() QSKIP("Windows has no FIFOs, device nodes or sockets among its files")
inline constexpr bool NoeudsPossibles = false;

inline bool CreerNoeud(const QString&, TNoeud)
{
    return false;
}

inline QByteArray EmpreinteNoeud(const QString&)
{
    return QByteArray();
}

class TGardeFifo
{
public:
    explicit TGardeFifo(const QString&) {}
    bool Declenchee() const { return false; }
};

#else

#define EXIGER_NOEUDS() (void)0
inline constexpr bool NoeudsPossibles = true;

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// False when it cannot be made here (a device node needs root).
inline bool CreerNoeud(const QString& chemin, TNoeud noeud)
{
    const QByteArray nom = QFile::encodeName(chemin);
    switch (noeud) {
    case TNoeud::Fifo:
        return ::mkfifo(nom.constData(), 0600) == 0;
    case TNoeud::Peripherique:
        return ::mknod(nom.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case TNoeud::Socket: {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (size_t(nom.size()) >= sizeof adresse.sun_path)
            return false;
        std::memcpy(adresse.sun_path, nom.constData(), size_t(nom.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
        if (s >= 0)
            ::close(s);
        return ok;
    }
    }
    return false;
}

// What identifies the node itself: it is the same node exactly when this is unchanged.
inline QByteArray EmpreinteNoeud(const QString& chemin)
{
    struct stat e;
    if (::lstat(QFile::encodeName(chemin).constData(), &e) != 0)
        return "absent";
    return QByteArray::number(quint64(e.st_ino)) + ' ' + QByteArray::number(quint64(e.st_mode), 8) + ' '
           + QByteArray::number(quint64(e.st_rdev)) + ' ' + QByteArray::number(qint64(e.st_size));
}

// Opens the FIFO as a writer if the test has not ended within the delay,
// and again every second: a reader stuck in open() is then let go, and
// Declenchee() tells.
class TGardeFifo
{
public:
    explicit TGardeFifo(const QString& chemin, std::chrono::seconds delai = std::chrono::seconds(10))
        : Nom(QFile::encodeName(chemin))
    {
        Fil = std::thread([this, delai] {
            std::unique_lock<std::mutex> verrou(Verrou);
            // Again each second after the first time: a reader may open it more than once.
            for (auto attente = delai; !Condition.wait_for(verrou, attente, [this] { return Fin; });
                 attente = std::chrono::seconds(1)) {
                Declenche = true;
                const int fd = ::open(Nom.constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) {
                    verrou.unlock();
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    ::close(fd);
                    verrou.lock();
                }
            }
        });
    }
    ~TGardeFifo()
    {
        {
            std::lock_guard<std::mutex> verrou(Verrou);
            Fin = true;
        }
        Condition.notify_all();
        Fil.join();
    }
    TGardeFifo(const TGardeFifo&) = delete;
    TGardeFifo& operator=(const TGardeFifo&) = delete;
    bool Declenchee() const { return Declenche; }

private:
    QByteArray Nom;
    std::mutex Verrou;
    std::condition_variable Condition;
    bool Fin = false;
    std::atomic<bool> Declenche{false};
    std::thread Fil;
};

#endif
