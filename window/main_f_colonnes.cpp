// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a column: the seven column commands, the hovered column, clicks.
#include "window/main_f.h"

#include "window/barre_clavier.h"
#include "window/plateau_accessible.h"
#include "window/touche_colonne.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>

bool TFormMain::ChuteEnCours() const
{
    return LigneChute != 0;
}

void TFormMain::ActualiserColonnes()
{
    for (int n = 1; n <= NbColonnes; ++n)
        CommandeColonne(n)->setEnabled(Partie && Partie->ColonneJouable(n));
    if (ColonneSurvolee >= 1 && ColonneSurvolee <= NbColonnes && !CommandeColonne(ColonneSurvolee)->isEnabled()) {
        ColonneSurvolee = 0;
        DefinirCurseur(Qt::ForbiddenCursor);
    }
}

void TFormMain::AbandonnerColonneSurvolee()
{
    ColonneSurvolee = 0;
    if (!Partie || Partie->Gagnant == 0)
        DefinirTexteStatut(QString());
    DefinirCurseur(Qt::ForbiddenCursor);
}

// After New and Open the status bar and the cursor tell of the new game at
// once, as the pointer's next movement would where it stands now: no win
// of the game before stays over one that is not won.
void TFormMain::ActualiserSurvol()
{
    AbandonnerColonneSurvolee();
    const QPoint pointeur = QCursor::pos();
    if (Surface()->isVisible() && QApplication::widgetAt(pointeur) == Surface()) {
        const QPoint p = Surface()->mapFromGlobal(pointeur);
        FormMouseMove(p.x(), p.y());
    }
}

void TFormMain::FormMouseMove(int x, int y)
{
    const bool surPlateau = TailleCase > 0 && x >= GauchePlateau && x < GauchePlateau + 7 * TailleCase
                            && y >= HautPlateau && y < HautPlateau + 6 * TailleCase;
    if (!surPlateau) {
        if (ColonneSurvolee != 0)
            AbandonnerColonneSurvolee();
        return;
    }
    const int c = (x - GauchePlateau) / TailleCase + 1;
    if (c == ColonneSurvolee)
        return;
    ColonneSurvolee = c;
    if (CommandeColonne(c)->isEnabled()) {
        DefinirTexteStatut(QStringLiteral("Tapez %1 ou cliquez pour lâcher un pion dans la colonne %1.").arg(c));
        DefinirCurseur(Qt::ArrowCursor);
    } else {
        AbandonnerColonneSurvolee();
    }
}

void TFormMain::FormClick()
{
    if (ColonneSurvolee >= 1 && ColonneSurvolee <= NbColonnes) {
        QAction* commande = CommandeColonne(ColonneSurvolee);
        if (commande->isEnabled())
            MenuItemColonneClick(commande);
    }
}

void TFormMain::MenuItemColonneClick(QObject* sender)
{
    auto* commande = qobject_cast<QAction*>(sender);
    // A disabled command never runs, whatever route it came by.
    if (!commande || !commande->isEnabled() || ChuteEnCours())
        return;
    LacherPion(quint8(commande->property("Tag").toInt()));
    // Only a drop that started (the grid shown may refuse a stale command) is a move to undo.
    if (ChuteEnCours() && !MenuItemDefaire->isEnabled())
        MenuItemDefaire->setEnabled(true);
}

// An open menu, box or dialog, or the lit menu bar, keeps the keys: a digit
// that they let through goes on to the window and must play nothing behind
// them.  The right-click menu plays its digits itself (eventFilter) before
// they get here.
bool TFormMain::ClavierALaFenetre() const
{
    return !QApplication::activePopupWidget() && !QApplication::activeModalWidget()
           && !BarreClavier->TientLeClavier();
}

// The digit keys 1 to 7, by their place on the keyboard; F10 for the menu
// bar, Shift+F10 for the board's menu, as the Menu key.
void TFormMain::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers modificateurs = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F10 && modificateurs == Qt::NoModifier && !e->isAutoRepeat()) {
        BarreClavier->Basculer();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F10 && modificateurs == Qt::ShiftModifier && ClavierALaFenetre()) {
        // Where Qt puts the Menu key's menu: the focused widget's middle.
        const QPoint milieu = Surface()->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, milieu, Surface()->mapToGlobal(milieu));
        QCoreApplication::sendEvent(Surface(), &menu);
        e->accept();
        return;
    }
    if (const int n = ColonneDeTouche(*e); n && ClavierALaFenetre()) {
        if (!e->isAutoRepeat() && (!CommandeColonne(n)->isEnabled() || ChuteEnCours()))
            SignalerRefus(Surface(), TRefus::Colonne, n);
        // trigger() does nothing for a disabled command.
        CommandeColonne(n)->trigger();
        e->accept();
        return;
    }
    // The shortcut of a disabled Undo or Redo comes here: a screen reader hears why.
    for (QAction* commande : {MenuItemDefaire, MenuItemRefaire})
        if (!commande->isEnabled() && !e->isAutoRepeat() && ClavierALaFenetre()
            && QKeySequence(e->keyCombination()) == commande->shortcut())
            SignalerRefus(Surface(), commande == MenuItemDefaire ? TRefus::Defaire : TRefus::Refaire);
    QMainWindow::keyPressEvent(e);
}
