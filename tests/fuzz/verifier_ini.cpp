// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verificateurs.h"

#include "settings/fichier_couleurs.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Made at the first call and deleted at normal exit, so that a long run does not create a folder
// per input.
const QTemporaryDir& Brouillon()
{
    static const QTemporaryDir dossier;
    return dossier;
}

QByteArray LireFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

// Defaults are colours too, so one bound covers both.
QString Valide(const char* cle, quint32 lue)
{
    if (lue > 0xFFFFFF)
        return QStringLiteral("%1 read as 0x%2, not a colour").arg(QLatin1String(cle)).arg(lue, 0, 16);
    return {};
}

QString Texte(const TCouleurs& c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(c.Fond, 0, 16).arg(c.Plateau, 0, 16).arg(c.Joueur1, 0, 16).arg(c.Joueur2, 0, 16);
}

} // namespace

QString VerifierIni(const uint8_t* donnees, size_t taille)
{
    if (!Brouillon().isValid())
        return QStringLiteral("no scratch folder");
    const QString chemin = Brouillon().filePath(QStringLiteral("VTL.ini"));
    {
        // The inner block closes the file before TFichierCouleurs opens it; Truncate drops what
        // the previous input left.
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char*>(donnees), qint64(taille)) != qint64(taille) || !f.flush())
            return QStringLiteral("cannot write the scratch file");
    }
    const TFichierCouleurs fichier(chemin);
    const TCouleurs lues = fichier.Lire();
    for (const QString& faute : {Valide("Fond", lues.Fond), Valide("Plateau", lues.Plateau),
                                 Valide("Joueur1", lues.Joueur1), Valide("Joueur2", lues.Joueur2)})
        if (!faute.isEmpty())
            return faute;

    // Writing what was read changes nothing that is read, and a second write
    // leaves the lines as the first one made them.
    if (!fichier.Ecrire(lues))
        return QStringLiteral("the colours read cannot be written back");
    if (fichier.Lire() != lues)
        return QStringLiteral("written back, the colours read %1 instead of %2").arg(Texte(fichier.Lire()), Texte(lues));
    // Compared as bytes, because Lire alone would not show a line that a second write repeats or
    // moves.
    const QByteArray premier = LireFichier(chemin);
    if (!fichier.Ecrire(lues) || LireFichier(chemin) != premier)
        return QStringLiteral("writing the same colours again changed the file");

    // Other colours, whatever else the file holds, are read back as written.
    const TCouleurs autres{lues.Fond ^ 0x0F0F0F, lues.Plateau ^ 0x00FF00, lues.Joueur1 ^ 0x123456, lues.Joueur2 ^ 0xFFFFFF};
    // The masks are nonzero and within 24 bits, so each colour changes yet stays valid: 0x0000FF ^
    // 0x0F0F0F gives 0x0F0FF0.
    if (!fichier.Ecrire(autres))
        return QStringLiteral("new colours cannot be written");
    if (fichier.Lire() != autres)
        return QStringLiteral("new colours %1 read back as %2").arg(Texte(autres), Texte(fichier.Lire()));
    return {};
}
