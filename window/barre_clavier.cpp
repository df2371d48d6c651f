// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/barre_clavier.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <utility>

namespace {

// The window's style, with the bar's keyboard mode on whatever the style
// says.  Inside an open menu Alt means nothing: Qt's bridge to screen
// readers may deliver the Alt of the Alt+letter that opened it late, and
// that Alt would close it.
class TStyleBarre : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return qobject_cast<const QMenuBar*>(widget) ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }

    // Some styles (Fusion) light a title only while its menu is open: the
    // title the bar's keys stand on is drawn as that one.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected))
            if (const auto* titre = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem allume = *titre;
                allume.state |= State_Sunken;
                QProxyStyle::drawControl(element, &allume, p, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, p, widget);
    }
};

bool EstParcours(int touche)
{
    return touche == Qt::Key_Left || touche == Qt::Key_Right || touche == Qt::Key_Tab || touche == Qt::Key_Backtab;
}

} // namespace

TBarreClavier::TBarreClavier(QMenuBar* barre, QWidget* plateau, std::initializer_list<QMenu*> menus)
    : QObject(barre), Barre(barre), Plateau(plateau), Menus(menus)
{
    auto* style = new TStyleBarre(QApplication::style()->name());
    style->setParent(this);
    Barre->setStyle(style);
    Barre->installEventFilter(this);
    if (Plateau)
        Plateau->installEventFilter(this);
    for (QMenu* menu : Menus) {
        menu->setStyle(style);
        connect(menu, &QMenu::aboutToHide, this, &TBarreClavier::Examiner);
    }
}

bool TBarreClavier::TientLeClavier() const
{
    return Barre->hasFocus();
}

bool TBarreClavier::MenuOuvert() const
{
    for (const QMenu* menu : Menus)
        if (menu->isVisible())
            return true;
    return false;
}

// The title whose access key the text is, visible titles only.
QAction* TBarreClavier::TitreDeLettre(const QString& texte) const
{
    if (texte.size() != 1)
        return nullptr;
    const QChar lettre = texte.at(0).toUpper();
    for (QAction* titre : Barre->actions()) {
        const QString nom = titre->text();
        const qsizetype esperluette = nom.indexOf(QLatin1Char('&'));
        if (titre->isVisible() && esperluette >= 0 && esperluette + 1 < nom.size()
            && nom.at(esperluette + 1).toUpper() == lettre)
            return titre;
    }
    return nullptr;
}

// The bar's own Alt-tap handling, as a tap of Alt would start it: the bar
// offers no other way in.
void TBarreClavier::Basculer()
{
    QWidget* fenetre = Barre->window();
    // An Alt key event reports Alt among its modifiers when built without it.
    QKeyEvent appui(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(fenetre, &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(fenetre, &relache);
    Examiner();
}

// Escape, as the bar takes it: no title lit, the keys back where they were.
void TBarreClavier::Eteindre()
{
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Barre, &echap);
    if (Barre->hasFocus() && Plateau)
        Plateau->setFocus(Qt::MenuBarFocusReason);
}

void TBarreClavier::Examiner()
{
    if (ExamenPrevu)
        return;
    ExamenPrevu = true;
    QTimer::singleShot(0, this, &TBarreClavier::Verifier);
}

// Once the bar has settled: a lit title means the bar has the keys, and
// the bar has them only with a lit title.  Qt leaves a title without a
// menu lit when the keys go back or a menu opened by a click is left for
// it, and leaves the keys to the bar itself when Alt+letter opened a menu
// from the lit bar.
void TBarreClavier::Verifier()
{
    ExamenPrevu = false;
    const bool parcours = std::exchange(Parcours, false);
    if (MenuOuvert())
        return;
    QAction* allume = Barre->activeAction();
    if (Barre->hasFocus()) {
        if (!allume)
            Eteindre();
        return;
    }
    if (!allume)
        return;
    if (parcours && Barre->window()->isActiveWindow())
        Basculer();
    else
        Eteindre();
}

bool TBarreClavier::eventFilter(QObject* objet, QEvent* e)
{
    // A click on the board gives it the keys, whatever its focus policy.
    if (objet == Plateau && e->type() == QEvent::MouseButtonPress && !MenuOuvert()
        && (Barre->hasFocus() || Barre->activeAction()))
        Eteindre();
    if (objet != Barre)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* touche = static_cast<QKeyEvent*>(e);
        if (EstParcours(touche->key()))
            Parcours = true;
        // A title's letter on the lit bar, with Shift where the layout needs
        // it ("?"); a title with no menu runs its command.
        const Qt::KeyboardModifiers modificateurs = touche->modifiers() & ~Qt::KeypadModifier;
        if (Barre->hasFocus() && !MenuOuvert()
            && (modificateurs == Qt::NoModifier || modificateurs == Qt::ShiftModifier))
            if (QAction* titre = TitreDeLettre(touche->text())) {
                if (!titre->menu()) {
                    Eteindre();
                    titre->trigger();
                    return true;
                }
                if (modificateurs == Qt::ShiftModifier) {
                    QKeyEvent sans(QEvent::KeyPress, touche->key(), Qt::NoModifier, touche->text());
                    QCoreApplication::sendEvent(Barre, &sans);
                    Examiner();
                    return true;
                }
            }
        Examiner();
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Shortcut:
    case QEvent::MouseButtonRelease:
        Examiner();
        break;
    default:
        break;
    }
    return false;
}
