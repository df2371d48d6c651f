// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/chemin_brut.h"
#include "files/chemin_brut_systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

namespace {

// Turns file names between bytes and the QString Qt works with. A name that does not survive
// decoding, or is too long for one call, is opened and called "/proc/self/fd/N"; a table under a
// mutex remembers its bytes. The functions that go back to bytes or readable text look there
// first, through Decomposer, and treat other names as ordinary ones.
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
    // With UTF-8 names, a lone byte FF decodes to U+FFFD and comes back as the three bytes EF BF
    // BD, so the comparison fails.
    return QFile::encodeName(QFile::decodeName(octets)) == octets;
}

// The descriptor's name and what follows it, when the name starts with one we opened.
bool Decomposer(const QString& chemin, QByteArray& octets, QString& reste)
{
    if (!chemin.startsWith(PrefixeDescripteur))
        return false;
    // "/proc/self/fd/7/sub" splits into the key "/proc/self/fd/7" and the rest "/sub"; without a
    // further slash the rest is empty. A number missing from the table is left to the caller as a
    // plain path.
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

} // namespace

QString CheminDepuisOctets(const QByteArray& octets)
{
    if (Intact(octets) && !NomTropLongPourUnAppel(octets))
        return QFile::decodeName(octets);
    const int fd = OuvrirPourLaDuree(octets);
    if (fd < 0)
        return QString();
    const QString nom = PrefixeDescripteur + QString::number(fd);
    TDescripteurs& d = Descripteurs();
    QMutexLocker verrou(&d.Verrou);
    // The descriptor stays open for the run, so N cannot come to mean another file while this
    // entry exists.
    d.Octets.insert(nom, octets);
    return nom;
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
        // Past what one call takes, only the descriptor leads there.
        if (NomTropLongPourUnAppel(octets))
            return QFile::encodeName(chemin);
        return octets;
    }
    return QFile::encodeName(chemin);
}

QString NomPourWindows(const QString& chemin)
{
    constexpr qsizetype PlusLongSansPrefixe = 259; // MAX_PATH less its end
    QString nom = chemin;
    nom.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // 259 characters pass unchanged and 260 go on. Slashes are already turned, so "//?/" is
    // recognised as a prefix too.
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
    // Cleaning needs forward slashes. For "\\server\share\a" the two leading backslashes are
    // dropped, as the UNC root replaces them; for "C:\a\..\b" the three of "C:\" are, leaving "b".
    QString reste = QDir::cleanPath(nom.mid(racine.endsWith(QLatin1String("UNC\\")) ? 2 : 3)
                                        .replace(QLatin1Char('\\'), QLatin1Char('/')));
    // Nothing lies above the root.
    while (reste == QLatin1String("..") || reste.startsWith(QLatin1String("../")))
        reste.remove(0, 3);
    // cleanPath gives "." when all parts cancel out, as in "a/..", and the prefixed form would
    // take that literally.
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
    bool sansNom = false;
    // An empty name means two things: with sansNom true the result is empty, with false Qt is
    // asked.
    const QByteArray nom = NomDuProgramme(sansNom);
    if (!nom.isEmpty())
        return CheminDepuisOctets(nom);
    // Qt would guess a name from the same link or from the command line.
    if (sansNom)
        return QString();
    return QCoreApplication::applicationFilePath();
}

QString DossierProgramme()
{
    bool sansNom = false;
    const QByteArray nom = NomDuProgramme(sansNom);
    const qsizetype barre = nom.lastIndexOf('/');
    // For "/prog" the slash is at 0, and left(0) would give an empty name instead of the root.
    if (barre >= 0)
        return CheminDepuisOctets(barre == 0 ? QByteArray("/") : nom.left(barre));
    return QCoreApplication::applicationDirPath();
}
