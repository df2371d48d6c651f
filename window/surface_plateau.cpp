#include "window/surface_plateau.h"

#include "window/main_f.h"

#include <QMouseEvent>
#include <QPainter>

TSurfacePlateau::TSurfacePlateau(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Everything is drawn from the kept image: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSurfacePlateau::paintEvent(QPaintEvent* e)
{
    if (!Fenetre)
        return;
    Fenetre->FormPaint();
    QPainter p(this);
    Fenetre->MontrerImage(p, e->rect());
}

void TSurfacePlateau::resizeEvent(QResizeEvent*)
{
    if (Fenetre)
        Fenetre->FormResize();
}

void TSurfacePlateau::mouseMoveEvent(QMouseEvent* e)
{
    if (Fenetre)
        Fenetre->FormMouseMove(qRound(e->position().x()), qRound(e->position().y()));
}

void TSurfacePlateau::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        BoutonGaucheEnfonce = true;
    QWidget::mousePressEvent(e);
}

// A click is a left press and release inside the client area.
void TSurfacePlateau::mouseReleaseEvent(QMouseEvent* e)
{
    const bool clic = e->button() == Qt::LeftButton && BoutonGaucheEnfonce && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        BoutonGaucheEnfonce = false;
    if (clic && Fenetre)
        Fenetre->FormClick();
    QWidget::mouseReleaseEvent(e);
}

// The second press of a double-click is no new click: one disc, not two.
void TSurfacePlateau::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}
