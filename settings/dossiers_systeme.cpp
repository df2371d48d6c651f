// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dossiers_systeme.h"

#include "files/chemin_brut.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The bytes of a folder's name as the system resolves it, without a final
// slash ("/" itself becomes empty, the start of every name).
QByteArray NomResolu(const QString& dossier)
{
    const QString resolu = QFileInfo(dossier).canonicalFilePath();
    QByteArray octets = OctetsDuChemin(resolu.isEmpty() ? QDir::cleanPath(dossier) : resolu);
    while (octets.endsWith('/'))
        octets.chop(1);
    return octets;
}

} // namespace

bool DansDossierSysteme(const QString& dossier, const QStringList& systeme)
{
    if (dossier.isEmpty())
        return false;
    const QByteArray nom = NomResolu(dossier) + '/';
    for (const QString& s : systeme) {
        if (!s.isEmpty() && QDir::isAbsolutePath(s) && nom.startsWith(NomResolu(s) + '/'))
            return true;
    }
    return false;
}
