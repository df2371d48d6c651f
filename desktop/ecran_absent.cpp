// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/ecran_absent.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct TMessage
{
    QtMsgType Type;
    QByteArray Categorie;
    QString Texte;
};

QtMessageHandler Precedent = nullptr;
QList<TMessage> Retenus;

void Filtrer(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    // While the application is being created, Qt's one fatal error is that
    // no platform plugin could start: no display to show the game on.
    if (type == QtFatalMsg) {
        SignalerEcranAbsent();
        std::_Exit(EXIT_FAILURE);
    }
    Retenus.append({type, contexte.category ? contexte.category : "default", message});
}

} // namespace

void SignalerEcranAbsent()
{
    // What the player can do: a virtual screen would show them nothing.
    std::fputs("Valdrec's Tetralune : aucun écran graphique n'est disponible ; "
               "lancez le jeu depuis une session graphique.\n", stderr);
}

TGardeEcran::TGardeEcran()
{
    Precedent = qInstallMessageHandler(Filtrer);
}

TGardeEcran::~TGardeEcran()
{
    qInstallMessageHandler(Precedent);
    for (const TMessage& m : std::as_const(Retenus)) {
        const QMessageLogContext contexte(nullptr, 0, nullptr, m.Categorie.constData());
        Precedent(m.Type, contexte, m.Texte);
    }
    Retenus.clear();
}
