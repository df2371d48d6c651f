// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verificateurs.h"

#include "model/basetl.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// One scratch folder for the whole run: the game goes through real files,
// as Open and Save take it.
const QTemporaryDir& Brouillon()
{
    // Created on the first call and deleted with its contents at normal exit. Each run reuses the
    // same file names, so it must overwrite or remove what the previous run left.
    static const QTemporaryDir dossier;
    return dossier;
}

bool EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    // The flush forces buffered bytes out here, so that a late failure such as a full disk gives
    // false instead of being lost when the file closes.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() && f.flush();
}

QByteArray LireFichier(const QString& chemin)
{
    QFile f(chemin);
    // The marker keeps an unreadable file from passing for an empty one, and at 11 bytes it cannot
    // equal a saved game.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

// Checks the limits again on the decoded record, through its own fields and Cellule, so a byte
// that passed the raw check but landed in the wrong place is still noticed.
QString Limites(const TTetralune& p)
{
    if (p.NumCoup > 42 || p.NumCoupMax > 42 || p.Gagnant > 2)
        return QStringLiteral("accepted with NumCoup %1, NumCoupMax %2, Gagnant %3")
            .arg(p.NumCoup).arg(p.NumCoupMax).arg(p.Gagnant);
    for (int m = 0; m <= NbCoupsMax; ++m)
        for (int c = 1; c <= NbColonnes; ++c)
            for (int r = 1; r <= NbLignes; ++r)
                if (p.Cellule(m, c, r) > 2)
                    return QStringLiteral("accepted with cell (%1, %2, %3) = %4").arg(m).arg(c).arg(r).arg(p.Cellule(m, c, r));
    // Either counter at 42 is enough. With NumCoup 10, NumCoupMax 42, Gagnant 0 and cell (42, 3,
    // 6) at 0, column 3 is reported.
    if ((p.NumCoup == NbCoupsMax || p.NumCoupMax == NbCoupsMax) && p.Gagnant == 0)
        for (int c = 1; c <= NbColonnes; ++c)
            if (p.Cellule(NbCoupsMax, c, NbLignes) == 0)
                return QStringLiteral("accepted with column %1 playable in grid 42").arg(c);
    return {};
}

} // namespace

QString VerifierPartie(const uint8_t* donnees, size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    // Shorter input is returned whole, but then the game is expected to be refused and this value
    // is not compared.
    const QByteArray tete = octets.left(TailleFichierPartie);
    const bool attendu = PartieDansLesLimites(octets);
    // The bytes of an untouched record, the reference for both refusals below.
    const QByteArray neuve = TTetralune().VersOctets();

    // From the bytes.
    TTetralune p;
    const bool accepte = p.DepuisOctets(octets);
    if (accepte != attendu)
        return accepte ? QStringLiteral("a game outside the limits was accepted")
                       : QStringLiteral("a game within the limits was refused");
    if (!accepte && p.VersOctets() != neuve)
        return QStringLiteral("a refused game changed the record");
    if (accepte) {
        if (const QString faute = Limites(p); !faute.isEmpty())
            return faute;
        if (p.VersOctets() != tete)
            return QStringLiteral("the record does not give back the bytes it was read from");
    }

    // From a file, and saved to another one.
    if (!Brouillon().isValid())
        return QStringLiteral("no scratch folder");
    const QString entree = Brouillon().filePath(QStringLiteral("entree.vtl"));
    const QString sortie = Brouillon().filePath(QStringLiteral("sortie.vtl"));
    if (!EcrireFichier(entree, octets))
        return QStringLiteral("cannot write the scratch file");
    // A second fresh record, so nothing decoded into p can hide a fault in loading from the file.
    TTetralune q;
    const bool charge = q.Charger(entree);
    if (charge != accepte)
        return QStringLiteral("loading the file and reading its bytes disagree");
    if (!charge)
        return q.VersOctets() == neuve ? QString() : QStringLiteral("a refused file changed the record");
    if (q.VersOctets() != p.VersOctets())
        return QStringLiteral("the file loads into another record than its bytes");
    // Without this, a save that reported success but wrote nothing would be compared with the file
    // of an earlier run.
    QFile::remove(sortie);
    if (!q.Sauvegarder(sortie))
        return QStringLiteral("an accepted game cannot be saved");
    // Bytes after the game are dropped: an input of 2,000 bytes must save as its first 1,822.
    if (LireFichier(sortie) != tete)
        return QStringLiteral("saving again does not give back the first 1,822 bytes");
    return {};
}
