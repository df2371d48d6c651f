#include "settings/forme_couleur.h"

#include "window/tabcouleurs.h"

#include <QPainter>

TFormeCouleur::TFormeCouleur(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TFormeCouleur::DefinirCouleur(quint32 couleur)
{
    couleur &= 0xFFFFFF;
    if (couleur == CouleurRemplissage)
        return;
    CouleurRemplissage = couleur;
    update();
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
    peintre.setPen(QPen(Qt::black, 0));
    peintre.setBrush(VersQColor(CouleurRemplissage));
    // The outline's last pixels sit on the widget's last row and column.
    const QRect cadre = rect().adjusted(0, 0, -1, -1);
    if (Contour == Forme::Cercle)
        peintre.drawEllipse(cadre);
    else
        peintre.drawRect(cadre);
}
