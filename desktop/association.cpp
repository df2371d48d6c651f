// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The icons live in a static library: pull its resources in explicitly.
static void ChargerIcones()
{
    Q_INIT_RESOURCE(icone);
}

QIcon IconeProgramme()
{
    ChargerIcones();
    QIcon icone;
    // The window's sizes as raw RGBA rows: decoding PNGs would look up and
    // load the image decoders at every start.  The large size is for the
    // desktop's icon theme only.
    for (const int taille : {16, 32, 48}) {
        QFile fichier(QStringLiteral(":/icones/%1-%2.rgba").arg(QLatin1String(IdentifiantBureau)).arg(taille));
        if (!fichier.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pixels = fichier.readAll();
        if (pixels.size() != taille * taille * 4)
            continue;
        icone.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()), taille,
                                                  taille, taille * 4, QImage::Format_RGBA8888)));
    }
    return icone;
}
