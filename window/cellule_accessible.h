// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>

class TPlateauAccessible;

// One cell of the board's accessible table, or the header of a column
// (ligne -1).  Rows count as the game does: row 0 is the board's row 1.  Owned by Qt's accessibility cache, deleted by the table.
class TCelluleAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    TCelluleAccessible(TPlateauAccessible* table, int ligne, int colonne);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Colonne; }
    int rowIndex() const override { return Ligne; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    bool EstTitreDeColonne() const { return Ligne < 0; }

    TPlateauAccessible* Table;
    int Ligne;
    int Colonne;
};
