// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/plateau_lu.h"

#include <QAccessibleWidget>

#include <array>

class TCelluleAccessible;
class TFormMain;

// What a key asked for that the game refused.
enum class TRefus { Colonne, Defaire, Refaire };

// The board surface as screen readers see it: a table named "Plateau" of
// 6 rows by 7 columns (none without a game), rows in the game's order (row
// 0 is the bottom one), whose cells say what they hold, described by the
// reading cursor's cell and whose turn it is or the win.  The board keeps
// the focus; the cursor and the news are told by notifications.  It reads
// the settled position only, so the fall and the blink change nothing.
class TPlateauAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TPlateauAccessible(QWidget* surface);
    ~TPlateauAccessible() override;

    QAccessible::Role role() const override { return QAccessible::Table; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int ligne, int colonne) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int colonne) const override;
    QString rowDescription(int ligne) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // What the board reads now.
    TPlateauLu Lire() const;
    // A cell's name and place on screen (table row 0 is the board's row 1);
    // the header of a column for row -1.
    QString NomCellule(int ligne, int colonne) const;
    QRect RectangleCellule(int ligne, int colonne) const;
    QAccessibleInterface* TitreDeColonne(int colonne) const;

    // Tells screen readers what changed since the last time: the cells that
    // changed and the descriptions, then the news, said once.  Waits while a
    // menu, box or dialog holds the keyboard, until the board has it again.
    void Signaler();
    // Gives the cursor's cell and the state again (Tab), or the lack of a game.
    void AnnoncerPosition();
    // Says that the game was saved.
    void AnnoncerEnregistrement();
    // Says why a key played nothing.
    void Refuser(TRefus refus, int colonne);
    // The board has the keyboard again: what waited is told.
    void Reprendre();

    // The reading cursor: the cell a screen reader is on (table index), -1
    // without a game.
    int Curseur() const;
    // Moves it by an arrow, Home or End key; false for any other key.
    bool DeplacerCurseur(int touche);
    // What every cell says beyond its name: the state of the game.
    QString SuiteCellule() const;

private:
    TFormMain* Fenetre() const;
    TCelluleAccessible* Cellule(int index) const;

    // Cells then column headers, created when first asked for.
    mutable std::array<QAccessible::Id, NbColonnes * NbLignes + NbColonnes> Ids{};
    TPlateauLu Signale;
    int IndexCurseur = -1;
    QAccessible::Id IdAnnonce = 0;
    bool EnAttente = false;
    // A message that came while the keyboard was elsewhere.
    QString Attente;

    // No menu, box or dialog holds the keyboard: news of the board may go out.
    bool Libre() const;
    void Annoncer(const QString& texte);
};

// Lets Qt build the board's interface when a screen reader first asks for it.
void InstallerPlateauAccessible();

// Called by the window when a disc lands and after undo, redo, open and new
// game.  Costs nothing while no screen reader listens.
void SignalerPlateau(QWidget* surface);

// The reading cursor moved by a key pressed on the board; false when the key
// is no cursor key or no screen reader listens.
bool DeplacerCurseurPlateau(QWidget* surface, int touche);

// A digit (of column colonne), Undo or Redo pressed that did nothing: told to
// screen readers only.
void SignalerRefus(QWidget* surface, TRefus refus, int colonne = 0);

// The game was saved: told to screen readers only.
void SignalerEnregistrement(QWidget* surface);

// Tab on the board: its state said again.
void AnnoncerPositionPlateau(QWidget* surface);

// The board has the keyboard back from a menu, box or dialog.
void ReprendrePlateau(QWidget* surface);
