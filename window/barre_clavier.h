// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menu bar by keyboard, on every style: Alt pressed and released or F10
// lights the first title and gives the bar the keys; the arrows walk the
// titles, Down or Return opens one, a title's letter opens its menu; Escape
// from a menu comes back to its lit title, and Escape, Alt, F10 or a click
// give the keys back to the board.  No title stays lit once the bar has
// given the keys back.
class TBarreClavier : public QObject
{
public:
    // plateau: where the keys go back to.  menus: the bar's menus.
    TBarreClavier(QMenuBar* barre, QWidget* plateau, std::initializer_list<QMenu*> menus);

    // The bar has the keys: a title is lit and no menu is open.
    bool TientLeClavier() const;
    // F10: lights the first title, or gives the keys back.
    void Basculer();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    bool MenuOuvert() const;
    QAction* TitreDeLettre(const QString& texte) const;
    void Examiner();
    void Verifier();
    void Eteindre();

    QMenuBar* Barre;
    QPointer<QWidget> Plateau;
    QList<QMenu*> Menus;
    // An arrow walked the titles since the last check.
    bool Parcours = false;
    bool ExamenPrevu = false;
};
