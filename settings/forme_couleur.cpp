// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/forme_couleur.h"

#include "colours/tabcouleurs.h"

#include <QPainter>

TFormeCouleur::TFormeCouleur(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TFormeCouleur::DefinirCouleur(quint32 couleur)
{
    // Masked before the comparison, so 0x01FFFFFF equals a stored 0xFFFFFF and emits nothing.
    couleur &= 0xFFFFFF;
    if (couleur == CouleurRemplissage)
        return;
    CouleurRemplissage = couleur;
    Nommer();
    update();
    // Emitted last, so a directly connected slot reading Couleur() gets the new value.
    emit CouleurChangee(couleur);
}

void TFormeCouleur::DefinirLibelle(const QString& libelle)
{
    Libelle = libelle;
    Nommer();
}

void TFormeCouleur::Nommer()
{
    // Written as colour pickers show it, red first.
    if (!Libelle.isEmpty())
        setAccessibleName(QStringLiteral("%1 : %2").arg(Libelle, VersQColor(CouleurRemplissage).name().toUpper()));
}

void TFormeCouleur::setForme(Forme forme)
{
    if (forme == Contour)
        return;
    Contour = forme;
    update();
}

void TFormeCouleur::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // Width 0 makes the pen cosmetic: transforms don't thicken it.
    peintre.setPen(QPen(Qt::black, 0));
    peintre.setBrush(VersQColor(CouleurRemplissage));
    // The outline's last pixels sit on the widget's last row and column.
    const QRect cadre = rect().adjusted(0, 0, -1, -1);
    if (Contour == Forme::Cercle)
        peintre.drawEllipse(cadre);
    else
        peintre.drawRect(cadre);
}
