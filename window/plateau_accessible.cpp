// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/plateau_accessible.h"

#include "window/annonce_accessible.h"
#include "window/cellule_accessible.h"
#include "window/main_f.h"

#include <QAction>
#include <QKeySequence>
#include <QStatusBar>

#include <utility>

namespace {

constexpr int NbCases = NbColonnes * NbLignes;

// Where the reading cursor starts: on the last disc, or at the bottom of the
// middle column.  Table row 0 is the board's row 1, as the game counts.
int IndexDepart(const TPlateauLu& plateau)
{
    const int c = plateau.ColonneDernier() != 0 ? plateau.ColonneDernier() : 4;
    const int r = plateau.ColonneDernier() != 0 ? plateau.LigneDernier() : 1;
    return (r - 1) * NbColonnes + c - 1;
}

// Qt offers the factory the class names of an object in turn; a null answer lets it try other
// factories and then the parent class.
QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("TSurfacePlateau") && objet && objet->isWidgetType())
        return new TPlateauAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

} // namespace

// Signale starts from the position read here, so the first Signaler reports only what has changed
// since the interface was made.
TPlateauAccessible::TPlateauAccessible(QWidget* surface)
    : QAccessibleWidget(surface, QAccessible::Table), Signale(Lire())
{
}

// The interfaces were registered with Qt, so they are deleted through their ids. An id of 0 marks
// one that was never created.
TPlateauAccessible::~TPlateauAccessible()
{
    for (QAccessible::Id id : Ids)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    if (IdAnnonce != 0)
        QAccessible::deleteAccessibleInterface(IdAnnonce);
}

TFormMain* TPlateauAccessible::Fenetre() const
{
    // Null when the surface's top-level window is not a TFormMain, which is why callers test the
    // result.
    return qobject_cast<TFormMain*>(widget()->window());
}

TPlateauLu TPlateauAccessible::Lire() const
{
    const TFormMain* f = Fenetre();
    if (!f)
        return TPlateauLu(std::nullopt, QString());
    return TPlateauLu(f->PositionLue(), f->MenuItemPartieNouvelle->shortcut().toString(QKeySequence::NativeText));
}

QString TPlateauAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return QStringLiteral("Plateau");
    case QAccessible::Description: {
        // A screen reader's "where am I" stays on the board, which keeps
        // the focus: the cursor's cell and the state.
        const int i = Curseur();
        return i < 0 ? Lire().Etat() : Lire().Position(i % NbColonnes + 1, i / NbColonnes + 1);
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

int TPlateauAccessible::rowCount() const
{
    // Without a game the table is empty. childCount, child, cellAt and childAt all take their
    // limits from here, so none of them hands out a cell then.
    return Partie ? NbLignes : 0;
}

int TPlateauAccessible::columnCount() const
{
    return rowCount() == 0 ? 0 : NbColonnes;
}

int TPlateauAccessible::childCount() const
{
    return rowCount() * columnCount();
}

// Indexes 0 to 41 are cells and those from 42 on are column headers, built with row -1: index 45
// is the header of table column 3. The index is not checked here, so callers must keep it in
// range.
TCelluleAccessible* TPlateauAccessible::Cellule(int index) const
{
    QAccessible::Id& id = Ids[size_t(index)];
    if (id == 0) {
        auto* cellule = index < NbCases ? new TCelluleAccessible(const_cast<TPlateauAccessible*>(this),
                                                                 index / NbColonnes, index % NbColonnes)
                                        : new TCelluleAccessible(const_cast<TPlateauAccessible*>(this), -1,
                                                                 index - NbCases);
        id = QAccessible::registerAccessibleInterface(cellule);
    }
    return static_cast<TCelluleAccessible*>(QAccessible::accessibleInterface(id));
}

QAccessibleInterface* TPlateauAccessible::child(int index) const
{
    return index >= 0 && index < childCount() ? Cellule(index) : nullptr;
}

int TPlateauAccessible::indexOfChild(const QAccessibleInterface* enfant) const
{
    const int n = childCount();
    // Compares only with cells that already exist, so a search creates none. Headers lie outside
    // childCount and give -1.
    for (int i = 0; i < n; ++i)
        if (Ids[size_t(i)] != 0 && QAccessible::accessibleInterface(Ids[size_t(i)]) == enfant)
            return i;
    return -1;
}

QAccessibleInterface* TPlateauAccessible::cellAt(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= rowCount() || colonne < 0 || colonne >= columnCount())
        return nullptr;
    return Cellule(ligne * NbColonnes + colonne);
}

// Headers do not depend on rowCount, so they can be asked for even when there is no game.
QAccessibleInterface* TPlateauAccessible::TitreDeColonne(int colonne) const
{
    return colonne >= 0 && colonne < NbColonnes ? Cellule(NbCases + colonne) : nullptr;
}

QAccessibleInterface* TPlateauAccessible::childAt(int x, int y) const
{
    // The point is in screen coordinates, as are the rectangles from RectangleCellule, so the two
    // compare directly.
    for (int i = 0; i < childCount(); ++i)
        if (RectangleCellule(i / NbColonnes, i % NbColonnes).contains(x, y))
            return Cellule(i);
    return nullptr;
}

void* TPlateauAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TPlateauAccessible::columnDescription(int colonne) const
{
    return QStringLiteral("Colonne %1").arg(colonne + 1);
}

QString TPlateauAccessible::rowDescription(int ligne) const
{
    return QStringLiteral("Rangée %1").arg(ligne + 1);
}

QString TPlateauAccessible::NomCellule(int ligne, int colonne) const
{
    if (ligne < 0)
        return columnDescription(colonne);
    const TPlateauLu plateau = Lire();
    return plateau.AUnePartie() ? plateau.NomCase(colonne + 1, ligne + 1) : QString();
}

QRect TPlateauAccessible::RectangleCellule(int ligne, int colonne) const
{
    const TFormMain* f = Fenetre();
    if (!f || f->TailleCase <= 0)
        return QRect();
    const int taille = f->TailleCase;
    // Headers sit over the column numbers, one cell high, and the board's
    // row 1 at the bottom.
    const int haut = ligne < 0 ? -1 : NbLignes - 1 - ligne;
    const QRect zone(f->GauchePlateau + colonne * taille, f->HautPlateau + haut * taille, taille, taille);
    return QRect(widget()->mapToGlobal(zone.topLeft()), zone.size());
}

bool TPlateauAccessible::Libre() const
{
    const TFormMain* f = Fenetre();
    return f && f->ClavierALaFenetre();
}

void TPlateauAccessible::Signaler()
{
    // A reader on a menu, box or dialog hears nothing of the board: it is
    // told once the board has the keyboard again.
    if (!Libre()) {
        EnAttente = true;
        return;
    }
    EnAttente = false;
    const TPlateauLu maintenant = Lire();
    const TPlateauLu avant = Signale;
    Signale = maintenant;
    if (avant.AUnePartie() != maintenant.AUnePartie()) {
        // The table has grown its 42 cells, or lost them.
        QAccessibleTableModelChangeEvent remise(widget(), QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&remise);
        for (int i = 0; i < NbCases; ++i) {
            QAccessibleEvent e(Cellule(i), maintenant.AUnePartie() ? QAccessible::ObjectCreated
                                                               : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&e);
        }
    } else if (maintenant.AUnePartie()) {
        for (int i = 0; i < NbCases; ++i) {
            const int c = i % NbColonnes + 1;
            const int r = i / NbColonnes + 1;
            if (avant.Case(c, r) == maintenant.Case(c, r))
                continue;
            QAccessibleEvent e(Cellule(i), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    }
    // No description change goes out: Qt's bridge sends it with an object
    // where screen readers expect the text, and they read descriptions
    // afresh when asked.

    // New cells: the cursor starts on the last disc.  It moves no focus:
    // a screen reader that comes to a cell from elsewhere reads its whole
    // row first.
    if (!avant.AUnePartie() || !maintenant.AUnePartie())
        IndexCurseur = maintenant.AUnePartie() ? IndexDepart(maintenant) : -1;
    Annoncer(maintenant.Nouvelles(avant));
}

void TPlateauAccessible::Annoncer(const QString& texte)
{
    const TFormMain* f = Fenetre();
    if (!f)
        return;
    // The announcer is created at the first message and kept for the later ones, until the
    // destructor releases it.
    if (IdAnnonce == 0)
        IdAnnonce = QAccessible::registerAccessibleInterface(new TAnnonceAccessible(f->StatusBar));
    static_cast<TAnnonceAccessible*>(QAccessible::accessibleInterface(IdAnnonce))->Dire(texte);
}

void TPlateauAccessible::AnnoncerPosition()
{
    Annoncer(text(QAccessible::Description));
}

void TPlateauAccessible::AnnoncerEnregistrement()
{
    // Said once the keyboard is back from the save dialog.
    if (!Libre()) {
        Attente = TPlateauLu::Enregistree();
        return;
    }
    Annoncer(TPlateauLu::Enregistree());
}

void TPlateauAccessible::Refuser(TRefus refus, int colonne)
{
    const TFormMain* f = Fenetre();
    if (!f)
        return;
    using R = TPlateauLu::Refus;
    R pourquoi;
    if (!Partie)
        pourquoi = R::AucunePartie;
    // The won game keeps its last disc's place, as a fall does: no disc
    // falls.  Its last move is the last one there is, so nothing is redone.
    else if (Partie->Gagnant != 0)
        pourquoi = refus == TRefus::Refaire ? R::RienARefaire : R::PartieGagnee;
    else if (f->ChuteEnCours())
        pourquoi = R::PionTombe;
    else if (refus == TRefus::Colonne)
        pourquoi = R::ColonnePleine;
    else
        pourquoi = refus == TRefus::Defaire ? R::RienADefaire : R::RienARefaire;
    Annoncer(TPlateauLu::TexteRefus(pourquoi, colonne));
}

void TPlateauAccessible::Reprendre()
{
    if (EnAttente)
        Signaler();
    if (!Attente.isEmpty() && Libre())
        Annoncer(std::exchange(Attente, QString()));
}

int TPlateauAccessible::Curseur() const
{
    if (!Partie)
        return -1;
    // A reader that came during the game finds it on the last disc.
    return IndexCurseur >= 0 ? IndexCurseur : IndexDepart(Lire());
}


bool TPlateauAccessible::DeplacerCurseur(int touche)
{
    const int i = Curseur();
    if (i < 0)
        return false;
    int ligne = i / NbColonnes;
    int colonne = i % NbColonnes;
    switch (touche) {
    case Qt::Key_Left: colonne = qMax(0, colonne - 1); break;
    case Qt::Key_Right: colonne = qMin(NbColonnes - 1, colonne + 1); break;
    case Qt::Key_Up: ligne = qMin(NbLignes - 1, ligne + 1); break;
    case Qt::Key_Down: ligne = qMax(0, ligne - 1); break;
    case Qt::Key_Home: colonne = 0; break;
    case Qt::Key_End: colonne = NbColonnes - 1; break;
    default: return false;
    }
    IndexCurseur = ligne * NbColonnes + colonne;
    if (IndexCurseur != i)
        Annoncer(NomCellule(ligne, colonne) + QLatin1Char('.'));
    return true;
}

QString TPlateauAccessible::SuiteCellule() const
{
    return Lire().Etat();
}

namespace {

// The board's interface, only while a screen reader listens.
TPlateauAccessible* PlateauLu(QWidget* surface)
{
    if (!QAccessible::isActive())
        return nullptr;
    // The cast gives null if Qt answers with another kind of interface, and callers treat that
    // like having no reader.
    return dynamic_cast<TPlateauAccessible*>(QAccessible::queryAccessibleInterface(surface));
}

} // namespace

void InstallerPlateauAccessible()
{
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(installee);
}

// False when no reader listens, which tells the caller that the key was not used here.
bool DeplacerCurseurPlateau(QWidget* surface, int touche)
{
    TPlateauAccessible* plateau = PlateauLu(surface);
    return plateau && plateau->DeplacerCurseur(touche);
}



void SignalerEnregistrement(QWidget* surface)
{
    if (TPlateauAccessible* plateau = PlateauLu(surface))
        plateau->AnnoncerEnregistrement();
}

// Changes made while no reader listens are not signalled one by one; the next call that gets
// through compares with whatever Signale holds.
void SignalerPlateau(QWidget* surface)
{
    if (TPlateauAccessible* plateau = PlateauLu(surface))
        plateau->Signaler();
}

void SignalerRefus(QWidget* surface, TRefus refus, int colonne)
{
    if (TPlateauAccessible* plateau = PlateauLu(surface))
        plateau->Refuser(refus, colonne);
}

void AnnoncerPositionPlateau(QWidget* surface)
{
    if (TPlateauAccessible* plateau = PlateauLu(surface))
        plateau->AnnoncerPosition();
}

// Delivers what Signaler put off while the keyboard was elsewhere; with nothing waiting it has no
// effect.
void ReprendrePlateau(QWidget* surface)
{
    if (TPlateauAccessible* plateau = PlateauLu(surface))
        plateau->Reprendre();
}
