#include "files/chemin_brut.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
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

#ifdef Q_OS_LINUX
QByteArray LienProgramme()
{
    QByteArray cible(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", cible.data(), size_t(cible.size()));
    if (n <= 0 || n >= cible.size())
        return QByteArray();
    cible.truncate(n);
    return cible;
}
#endif

} // namespace

QString CheminDepuisOctets(const QByteArray& octets)
{
    if (Intact(octets))
        return QFile::decodeName(octets);
#ifdef Q_OS_LINUX
    // Kept open for the whole run: the name stays valid as long as the program needs it.
    const int fd = ::open(octets.constData(), O_PATH | O_CLOEXEC);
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
