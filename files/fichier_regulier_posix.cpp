// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fichier_regulier.h"

#include "files/chemin_brut.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifdef O_PATH
constexpr int OuvertureDossier = O_PATH; // no right to read the folder needed
#else
constexpr int OuvertureDossier = O_RDONLY;
#endif

class TDescripteur
{
public:
    explicit TDescripteur(int fd = -1) : Fd(fd) {}
    ~TDescripteur()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TDescripteur(const TDescripteur&) = delete;
    TDescripteur& operator=(const TDescripteur&) = delete;
    int Fd;
};

bool EcrireTout(int fd, const char* p, qint64 n)
{
    while (n > 0) {
        const ssize_t ecrit = ::write(fd, p, size_t(qMin<qint64>(n, 1 << 30)));
        if (ecrit < 0 && errno == EINTR)
            continue;
        if (ecrit <= 0)
            return false;
        p += ecrit;
        n -= ecrit;
    }
    return true;
}

qint64 LireJusque(int fd, char* p, qint64 n)
{
    qint64 lu = 0;
    while (lu < n) {
        const ssize_t r = ::read(fd, p + lu, size_t(qMin<qint64>(n - lu, 1 << 30)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        lu += r;
    }
    return lu;
}

QByteArray Dossier(const QByteArray& chemin)
{
    const qsizetype barre = chemin.lastIndexOf('/');
    if (barre < 0)
        return QByteArrayLiteral(".");
    return barre == 0 ? QByteArrayLiteral("/") : chemin.left(barre);
}

// The end of the chain of links that starts at chemin; etat is then that
// file's status, or existe false when nothing is there yet.
bool SuivreLiens(QByteArray& chemin, struct stat& etat, bool& existe)
{
    for (int sauts = 0; sauts < 40; ++sauts) {
        if (::lstat(chemin.constData(), &etat) != 0) {
            existe = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(etat.st_mode)) {
            existe = true;
            return true;
        }
        QByteArray cible(4096, '\0');
        const ssize_t n = ::readlink(chemin.constData(), cible.data(), size_t(cible.size()));
        if (n <= 0 || n >= cible.size())
            return false;
        cible.truncate(n);
        chemin = cible.startsWith('/') ? cible : Dossier(chemin) + '/' + cible;
    }
    return false; // a loop
}

// A file the caller may not write is not replaced, as writing it in place
// would fail.  Root may write anything: a file with no write bit at all is
// read-only for root too.
bool LectureSeule(int dossier, const QByteArray& base, const struct stat& etat)
{
    return (etat.st_mode & 0222) == 0 || ::faccessat(dossier, base.constData(), W_OK, AT_EACCESS) != 0;
}

// The temporary file of the save under way, for the handler that removes it
// when a signal ends the program before the rename.  Etat: 0 none, 1 being
// created (the saving thread holds the signals meanwhile), 2 on disk.
// SIGQUIT too: the core it dumps is rarely wanted, a stray file never.
constexpr int SignauxDeFin[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
std::atomic<int> EtatTemporaire{0};
int DossierTemporaire = -1;
char NomTemporaire[256];

extern "C" void RetirerTemporaire(int signal)
{
    // Another thread may be creating it: its name is known once it exists.
    while (EtatTemporaire.load() == 1) {
    }
    if (EtatTemporaire.load() == 2)
        ::unlinkat(DossierTemporaire, NomTemporaire, 0);
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    ::sigaction(signal, &defaut, nullptr);
    ::raise(signal); // delivered once this returns, with its own action
}

// While it lives, the signals that would end the program unlink the
// temporary file first; a handler or an ignore of the program's own stays.
class TGardeTemporaire
{
public:
    explicit TGardeTemporaire(int dossier)
    {
        DossierTemporaire = dossier;
        struct sigaction retrait {};
        retrait.sa_handler = RetirerTemporaire;
        sigemptyset(&retrait.sa_mask);
        sigemptyset(&signaux);
        for (int i = 0; i < NbSignaux; ++i) {
            sigaddset(&signaux, SignauxDeFin[i]);
            sigaddset(&retrait.sa_mask, SignauxDeFin[i]);
        }
        for (int i = 0; i < NbSignaux; ++i) {
            struct sigaction avant {};
            ::sigaction(SignauxDeFin[i], nullptr, &avant);
            pris[i] = !(avant.sa_flags & SA_SIGINFO) && avant.sa_handler == SIG_DFL
                && ::sigaction(SignauxDeFin[i], &retrait, nullptr) == 0;
        }
    }
    ~TGardeTemporaire()
    {
        EtatTemporaire = 0;
        struct sigaction defaut {};
        defaut.sa_handler = SIG_DFL;
        for (int i = 0; i < NbSignaux; ++i) {
            struct sigaction maintenant {};
            if (pris[i] && ::sigaction(SignauxDeFin[i], nullptr, &maintenant) == 0
                && maintenant.sa_handler == RetirerTemporaire)
                ::sigaction(SignauxDeFin[i], &defaut, nullptr);
        }
    }
    TGardeTemporaire(const TGardeTemporaire&) = delete;
    TGardeTemporaire& operator=(const TGardeTemporaire&) = delete;

    // openat(O_EXCL) of the name, known to the handler from the moment it exists.
    int Creer(const QByteArray& nom, mode_t mode)
    {
        sigset_t avant;
        pthread_sigmask(SIG_BLOCK, &signaux, &avant);
        std::memcpy(NomTemporaire, nom.constData(), size_t(nom.size()) + 1);
        EtatTemporaire = 1;
        const int fd =
            ::openat(DossierTemporaire, NomTemporaire, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        const int erreur = errno;
        EtatTemporaire = fd >= 0 ? 2 : 0;
        pthread_sigmask(SIG_SETMASK, &avant, nullptr);
        errno = erreur;
        return fd;
    }

private:
    static constexpr int NbSignaux = int(std::size(SignauxDeFin));
    sigset_t signaux;
    bool pris[NbSignaux] = {};
};

// One save at a time per process: the handler knows a single name.
std::mutex SauvegardeEnCours;

} // namespace

TContenuLu LireFichierRegulier(const QString& chemin, qint64 maximum)
{
    TContenuLu r;
    const QByteArray nom = NomPourLeSysteme(chemin);
    if (nom.isEmpty())
        return r;
    // Looked at first so that no device is even opened; checked again once
    // open, in case the name changed in between.
    struct stat etat;
    if (::stat(nom.constData(), &etat) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            r.Etat = TLecture::Absent;
        return r;
    }
    if (!S_ISREG(etat.st_mode))
        return r;
    TDescripteur f(::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.Fd < 0 || ::fstat(f.Fd, &etat) != 0 || !S_ISREG(etat.st_mode))
        return r;

    const qint64 borne = maximum < 0 ? qint64(etat.st_size) : maximum;
    const qint64 attendu = qMin<qint64>(borne, etat.st_size);
    r.Octets.resize(qsizetype(attendu));
    qint64 lu = LireJusque(f.Fd, r.Octets.data(), attendu);
    if (lu < 0)
        return TContenuLu();
    if (lu == attendu && lu < borne) {
        // The file may have grown since fstat: read on up to the bound.
        char reste[4096];
        for (;;) {
            const qint64 n = LireJusque(f.Fd, reste, qMin<qint64>(qint64(sizeof reste), borne - lu));
            if (n < 0)
                return TContenuLu();
            if (n == 0)
                break;
            r.Octets.append(reste, qsizetype(n));
            lu += n;
            if (lu >= borne)
                break;
        }
    }
    r.Octets.truncate(qsizetype(lu));
    if (lu < borne) {
        r.Complet = true;
    } else {
        char octet;
        const qint64 n = LireJusque(f.Fd, &octet, 1);
        if (n < 0)
            return TContenuLu();
        r.Complet = n == 0;
    }
    r.Etat = TLecture::Lu;
    return r;
}

bool RemplacerFichierRegulier(const QString& chemin, const QByteArray& contenu, TOptionsEcriture options)
{
    QByteArray cible = NomPourLeSysteme(chemin);
    if (cible.isEmpty() || cible.endsWith('/'))
        return false;
    struct stat etat;
    bool existe = false;
    if (!SuivreLiens(cible, etat, existe) || (existe && !S_ISREG(etat.st_mode)))
        return false;

    const qsizetype barre = cible.lastIndexOf('/');
    const QByteArray base = cible.mid(barre + 1);
    TDescripteur dossier(::open(Dossier(cible).constData(), OuvertureDossier | O_DIRECTORY | O_CLOEXEC));
    if (dossier.Fd < 0 || (existe && LectureSeule(dossier.Fd, base, etat)))
        return false;

    const std::lock_guard<std::mutex> seul(SauvegardeEnCours);
    TGardeTemporaire garde(dossier.Fd);
    QByteArray temporaire;
    int fd = -1;
    for (int essai = 0; essai < 16 && fd < 0; ++essai) {
        // Never longer than a name may be, whatever the game's name.
        temporaire = base.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = garde.Creer(temporaire, existe ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    TDescripteur nouveau(fd);
    bool ok = true;
    if (existe) {
        mode_t mode = etat.st_mode & 07777;
        // Root gives the file back to its owner, a player to a group of theirs.
        // Where that is refused the save goes on as the saver's file, without
        // the set-id bits, which would then act in the saver's name.
        if ((etat.st_uid != ::geteuid() || etat.st_gid != ::getegid())
            && ::fchown(fd, etat.st_uid, etat.st_gid) != 0)
            mode &= ~mode_t(S_ISUID | S_ISGID);
        ok = ::fchmod(fd, mode) == 0;
    } else if (options.ModeNouveau >= 0) {
        ok = ::fchmod(fd, mode_t(options.ModeNouveau)) == 0;
    }
    ok = ok && EcrireTout(fd, contenu.constData(), contenu.size());
    ok = ok && (!options.Synchroniser || ::fsync(fd) == 0);
    nouveau.Fd = -1;
    ok = ::close(fd) == 0 && ok;
    ok = ok && (!options.AvantRemplacement || options.AvantRemplacement());
    ok = ok && ::renameat(dossier.Fd, temporaire.constData(), dossier.Fd, base.constData()) == 0;
    if (!ok)
        ::unlinkat(dossier.Fd, temporaire.constData(), 0);
    return ok;
}
