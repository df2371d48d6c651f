// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/cellule_accessible.h"

#include "window/plateau_accessible.h"

// Holds coordinates only: name, rectangle and visibility are asked of the table at each query, so
// the table must outlive its cells.
TCelluleAccessible::TCelluleAccessible(TPlateauAccessible* table, int ligne, int colonne)
    : Table(table), Ligne(ligne), Colonne(colonne)
{
}

bool TCelluleAccessible::isValid() const
{
    return Table->isValid();
}

QWindow* TCelluleAccessible::window() const
{
    return Table->window();
}

QAccessibleInterface* TCelluleAccessible::parent() const
{
    return Table;
}

QAccessibleInterface* TCelluleAccessible::table() const
{
    return Table;
}

QString TCelluleAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return Table->NomCellule(Ligne, Colonne);
    // The description comes from a call without coordinates, unlike the name; headers go without
    // one.
    if (t == QAccessible::Description && !EstTitreDeColonne())
        return Table->SuiteCellule();
    return QString();
}

QRect TCelluleAccessible::rect() const
{
    return Table->RectangleCellule(Ligne, Colonne);
}

QAccessible::Role TCelluleAccessible::role() const
{
    return EstTitreDeColonne() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

// The row count is read at each call, so one cell object can vanish and come back. With 0 rows,
// row 0 is invisible (0 >= 0), while a header, at -1, stays visible.
QAccessible::State TCelluleAccessible::state() const
{
    QAccessible::State etat;
    etat.readOnly = true;
    // Outside a game the table has no rows: its cells are gone.
    etat.invisible = !EstTitreDeColonne() && Ligne >= Table->rowCount();
    return etat;
}

void* TCelluleAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void*: with two base classes, the cell interface
    // lies at another address than the object's start.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

QList<QAccessibleInterface*> TCelluleAccessible::columnHeaderCells() const
{
    // A header has no header above it.
    if (EstTitreDeColonne())
        return {};
    return {Table->TitreDeColonne(Colonne)};
}
