#include "files/chemin_brut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_UNIX
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/auxv.h>
#endif

namespace {

const QString PrefixeDescripteur = QStringLiteral("/proc/self/fd/");

struct TDescripteurs
{
    QMutex Verrou;
    QHash<QString, QByteArray> Octets; // "/proc/self/fd/N" -> the bytes opened
};

TDescripteurs& Descripteurs()
{
    static TDescripteurs d;
    return d;
}

bool Intact(const QByteArray& octets)
{
    return QFile::encodeName(QFile::decodeName(octets)) == octets;
}

// The descriptor's name and what follows it, when the name starts with one we opened.
bool Decomposer(const QString& chemin, QByteArray& octets, QString& reste)
{
    if (!chemin.startsWith(PrefixeDescripteur))
        return false;
    qsizetype fin = chemin.indexOf(QLatin1Char('/'), PrefixeDescripteur.size());
    if (fin < 0)
        fin = chemin.size();
    TDescripteurs& d = Descripteurs();
    QMutexLocker verrou(&d.Verrou);
    const auto it = d.Octets.constFind(chemin.left(fin));
    if (it == d.Octets.constEnd())
        return false;
    octets = *it;
    reste = chemin.mid(fin);
    return true;
}

#ifdef Q_OS_UNIX
// The longest name the system takes in one call (PATH_MAX less its end).
constexpr qsizetype NomMaximal = PATH_MAX - 1;
#endif

#ifdef Q_OS_LINUX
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

QByteArray LienProgramme()
{
    const char* lance = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return CheminProgrammeDepuis("/proc/self/exe", lance ? QByteArray(lance) : QByteArray());
}
#endif

} // namespace

#ifdef Q_OS_UNIX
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
#endif

QString CheminDepuisOctets(const QByteArray& octets)
{
#ifdef Q_OS_LINUX
    const bool court = octets.size() <= NomMaximal;
#else
    const bool court = true;
#endif
    if (Intact(octets) && court)
        return QFile::decodeName(octets);
#ifdef Q_OS_LINUX
    // Kept open for the whole run: the name stays valid as long as the program needs it.
    const int fd = octets.size() > NomMaximal ? OuvrirParMorceaux(octets)
                                              : ::open(octets.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const QString nom = PrefixeDescripteur + QString::number(fd);
    TDescripteurs& d = Descripteurs();
    QMutexLocker verrou(&d.Verrou);
    d.Octets.insert(nom, octets);
    return nom;
#else
    return QString();
#endif
}

QByteArray OctetsDuChemin(const QString& chemin)
{
    QByteArray octets;
    QString reste;
    if (Decomposer(chemin, octets, reste))
        return octets + QFile::encodeName(reste);
    return QFile::encodeName(chemin);
}

QByteArray NomPourLeSysteme(const QString& chemin)
{
    QByteArray octets;
    QString reste;
    if (Decomposer(chemin, octets, reste)) {
        octets += QFile::encodeName(reste);
#ifdef Q_OS_UNIX
        // Past what one call takes, only the descriptor leads there.
        if (octets.size() > NomMaximal)
            return QFile::encodeName(chemin);
#endif
        return octets;
    }
    return QFile::encodeName(chemin);
}

QString NomPourWindows(const QString& chemin)
{
    constexpr qsizetype PlusLongSansPrefixe = 259; // MAX_PATH less its end
    QString nom = chemin;
    nom.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (nom.size() <= PlusLongSansPrefixe || nom.startsWith(QLatin1String("\\\\?\\"))
        || nom.startsWith(QLatin1String("\\\\.\\")))
        return nom;
    QString racine;
    if (nom.size() >= 3 && nom[0].unicode() < 128 && nom[0].isLetter() && nom[1] == QLatin1Char(':')
        && nom[2] == QLatin1Char('\\'))
        racine = QLatin1String("\\\\?\\") + nom.left(3);
    else if (nom.startsWith(QLatin1String("\\\\")))
        racine = QStringLiteral("\\\\?\\UNC\\");
    else
        return nom; // relative: the caller makes it absolute first
    QString reste = QDir::cleanPath(nom.mid(racine.endsWith(QLatin1String("UNC\\")) ? 2 : 3)
                                        .replace(QLatin1Char('\\'), QLatin1Char('/')));
    // Nothing lies above the root.
    while (reste == QLatin1String("..") || reste.startsWith(QLatin1String("../")))
        reste.remove(0, 3);
    if (reste == QLatin1String("."))
        reste.clear();
    return racine + reste.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString NomLisible(const QString& chemin)
{
    QByteArray octets;
    QString reste;
    if (Decomposer(chemin, octets, reste))
        return QString::fromUtf8(octets) + reste;
    return chemin;
}

QString CheminProgramme()
{
#ifdef Q_OS_LINUX
    const QByteArray lien = LienProgramme();
    if (!lien.isEmpty())
        return CheminDepuisOctets(lien);
    // The system knows the file but no name leads to it any more: Qt would
    // guess one from the same link or from the command line.
    struct stat programme;
    if (::stat("/proc/self/exe", &programme) == 0)
        return QString();
#endif
    return QCoreApplication::applicationFilePath();
}

QString DossierProgramme()
{
#ifdef Q_OS_LINUX
    const QByteArray lien = LienProgramme();
    const qsizetype barre = lien.lastIndexOf('/');
    if (barre >= 0)
        return CheminDepuisOctets(barre == 0 ? QByteArray("/") : lien.left(barre));
#endif
    return QCoreApplication::applicationDirPath();
}
