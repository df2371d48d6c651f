// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_rafraichir.h"

#include "desktop/association_retenue.h"
#include "files/chemin_brut.h"

#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QStandardPaths>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct TSuivi
{
    QMutex Verrou;
    TSuiviRafraichissement Suivi;
};

TSuivi& Suivi()
{
    static TSuivi s;
    return s;
}

void Signaler(const QString& outil, const QString& dossier)
{
    TSuivi& s = Suivi();
    QMutexLocker verrou(&s.Verrou);
    if (s.Suivi)
        s.Suivi(outil, dossier);
}

} // namespace

// Started in the background, from a worker thread so that even starting the
// tool costs the start-up nothing (the application waits for the pool's
// work when it ends); when the tool is missing the desktop goes without it.
// A shell started without a copy of this process (a fork would stall the
// window's thread while the page tables are copied, then on every page it
// writes) leaves the tool running on its own and ends at once.
void Rafraichir(const QString& outil, const QString& dossier)
{
    std::function<void()> travail = [outil, dossier] {
        const auto fin = qScopeGuard([&] { Signaler(outil, dossier); });
        const QString programme = QStandardPaths::findExecutable(outil);
        if (programme.isEmpty())
            return;
        const QByteArray chemin = QFile::encodeName(programme);
        QByteArray argument = QFile::encodeName(dossier);
        // A folder named through a descriptor of ours (its bytes are not
        // UTF-8): the tool is handed the folder itself, as its descriptor 3.
        int fd = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (NomLisible(dossier) != dossier) {
            fd = ::open(argument.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd == 3) { // dup2 onto itself would leave it closed on exec
                const int autre = ::fcntl(fd, F_DUPFD_CLOEXEC, 4);
                ::close(fd);
                fd = autre;
            }
            if (fd < 0) {
                posix_spawn_file_actions_destroy(&actions);
                return;
            }
            posix_spawn_file_actions_adddup2(&actions, fd, 3);
            argument = QByteArrayLiteral("/proc/self/fd/3");
        }
        const char* arguments[] = {"sh", "-c", "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &", chemin.constData(),
                                   argument.constData(), nullptr};
        pid_t shell = -1;
        if (posix_spawn(&shell, "/bin/sh", &actions, nullptr, const_cast<char**>(arguments), environ) == 0)
            waitpid(shell, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (fd >= 0)
            ::close(fd);
    };
    LancerHorsRetenue(std::move(travail));
}

void DefinirSuiviRafraichissements(TSuiviRafraichissement suivi)
{
    TSuivi& s = Suivi();
    QMutexLocker verrou(&s.Verrou);
    s.Suivi = std::move(suivi);
}
