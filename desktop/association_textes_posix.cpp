// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_textes.h"

#include "desktop/association.h"
#include "desktop/association_exec.h"

#include <QFile>

namespace {

// Builds the desktop entry and the MIME package from resources built into the program, and reads a
// key's values back from an entry's text. A resource that cannot be opened reads as empty, which
// makes EntreeBureau return empty too.
QByteArray Ressource(const char* extension)
{
    QFile fichier(QStringLiteral(":/bureau/%1.%2").arg(QLatin1String(IdentifiantBureau), QLatin1String(extension)));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

bool EstEntete(const QByteArray& ligne)
{
    return ligne.trimmed().startsWith('[');
}

} // namespace

QByteArray EntreeBureau(const QString& cheminProgramme)
{
    // The shipped entry names the installed program by its bare name.
    static const QByteArray modele = QByteArrayLiteral("\nExec=VTL %f\n");
    // The added newline lets an Exec line at the very top match the pattern; mid(1) drops it
    // again.
    QByteArray entree = '\n' + Ressource("desktop");
    const qsizetype ligne = entree.indexOf(modele);
    if (ligne < 0)
        return {};
    const QByteArray exec = ValeurChaine(CommandeProgramme(cheminProgramme) + QStringLiteral(" %f")).toUtf8();
    // Skips the newline and "Exec=" (6 bytes), then replaces 13 - 7 = 6 bytes, "VTL %f", keeping
    // the final newline.
    entree.replace(ligne + 6, modele.size() - 7, exec);
    return entree.mid(1);
}

QByteArray PaquetMime()
{
    return Ressource("xml");
}

QList<QByteArray> ValeursEntree(const QByteArray& entree, const QByteArray& cle)
{
    QList<QByteArray> valeurs;
    bool dansGroupe = false;
    for (const QByteArray& ligne : entree.split('\n')) {
        if (EstEntete(ligne)) {
            dansGroupe = ligne.trimmed() == "[Desktop Entry]";
            continue;
        }
        // Split at the first '=', so "Exec=a=b" gives "a=b".
        const qsizetype egal = ligne.indexOf('=');
        if (dansGroupe && egal > 0 && ligne.left(egal).trimmed() == cle)
            valeurs << ligne.mid(egal + 1).trimmed();
    }
    return valeurs;
}
