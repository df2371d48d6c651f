// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/taille_exterieure.h"
#include "desktop/taille_exterieure_systeme.h"

#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace {

// Qt's rounding of a logical length into device pixels, at a logical
// origin: it rounds both ends, so a half pixel goes up or down with the
// origin's own half pixel.
int EnPixelsNatifs(int logique, qreal ratio, int origine = 0)
{
    return qRound((origine + logique) * ratio) - qRound(origine * ratio);
}

} // namespace

QMargins CadreNatif(const QWidget& fenetre)
{
    QMargins cadre;
    if (CadreDuSysteme(fenetre, cadre))
        return cadre;
    const QWindow* fenetreQt = fenetre.windowHandle();
    const QMargins m = fenetreQt ? fenetreQt->frameMargins() : QMargins();
    const qreal ratio = fenetre.devicePixelRatioF();
    return QMargins(EnPixelsNatifs(m.left(), ratio), EnPixelsNatifs(m.top(), ratio),
                    EnPixelsNatifs(m.right(), ratio), EnPixelsNatifs(m.bottom(), ratio));
}

int CoteClient(int exterieur, qreal ratio, int cadre, bool auMoins, int origine)
{
    const int voulu = EnPixelsNatifs(exterieur, ratio) - cadre;
    // The candidates around voulu / ratio, in increasing order.
    const int premier = qMax(1, int(std::floor(voulu / ratio)) - 1);
    int meilleur = premier;
    for (int l = premier; l <= premier + 3; ++l) {
        const int ecart = EnPixelsNatifs(l, ratio, origine) - voulu;
        if (auMoins) {
            if (ecart >= 0)
                return l;
            meilleur = l;
        } else if (std::abs(ecart) <= std::abs(EnPixelsNatifs(meilleur, ratio, origine) - voulu)) {
            // On a tie, the larger one.
            meilleur = l;
        }
    }
    return meilleur;
}
