// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/surface_plateau.h"

#include "window/main_f.h"
#include "window/plateau_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TSurfacePlateau::TSurfacePlateau(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The window paints all of it: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The column keys are played from here, and screen readers follow the
    // game on the focused board.
    setFocusPolicy(Qt::StrongFocus);
    InstallerPlateauAccessible();
}

void TSurfacePlateau::paintEvent(QPaintEvent* e)
{
    if (!Fenetre)
        return;
    QPainter p(this);
    Fenetre->FormPaint(p, e->rect());
}

void TSurfacePlateau::resizeEvent(QResizeEvent*)
{
    if (Fenetre)
        Fenetre->FormResize();
}

// The arrows, Home and End move the screen reader's cursor over the cells;
// with a modifier they are someone else's.
void TSurfacePlateau::keyPressEvent(QKeyEvent* e)
{
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && DeplacerCurseurPlateau(this, e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Back from a menu, box or dialog: screen readers hear what the board kept.
void TSurfacePlateau::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    ReprendrePlateau(this);
}

// Tab moves the focus nowhere (the board is all there is to focus): it gives
// screen readers the board's state again.
bool TSurfacePlateau::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        if ((touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab)
            && !(touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            AnnoncerPositionPlateau(this);
    }
    return QWidget::event(e);
}

// The logical pixel under the pointer: the one whose painting covers the
// device pixel that the window system reports.  Qt fills logical pixel L
// over the device pixels qRound(L * ratio) to qRound((L + 1) * ratio) - 1.
// Rounding the logical position instead gave the last device pixel of a
// column to the next one at scale 2, and missed by one at fractional scales.
QPoint TSurfacePlateau::PixelSousPointeur(const QMouseEvent& e) const
{
    const qreal ratio = devicePixelRatioF();
    // The kept image starts on the device pixel nearest the surface's origin.
    const QPointF origine = QPointF(mapTo(window(), QPoint())) * ratio;
    const QPointF pixel = e.scenePosition() * ratio;
    const auto axe = [ratio](qreal p, qreal o) {
        const qreal dansImage = std::floor(p + 0.001) - qRound(o);
        return int(std::ceil((dansImage + 0.5) / ratio)) - 1;
    };
    return QPoint(axe(pixel.x(), origine.x()), axe(pixel.y(), origine.y()));
}

void TSurfacePlateau::mouseMoveEvent(QMouseEvent* e)
{
    if (Fenetre) {
        const QPoint p = PixelSousPointeur(*e);
        Fenetre->FormMouseMove(p.x(), p.y());
    }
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
    const bool clic = e->button() == Qt::LeftButton && BoutonGaucheEnfonce && rect().contains(PixelSousPointeur(*e));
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
