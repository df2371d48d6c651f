#include "window/plateau_accessible.h"

#include "window/cellule_accessible.h"
#include "window/main_f.h"

#include <QAction>
#include <QKeySequence>

namespace {

constexpr int NbCases = NbColonnes * NbLignes;

// Where the reading cursor starts: on the last disc, or at the bottom of the
// middle column (table rows count from the top).
int IndexDepart(const TPlateauLu& plateau)
{
    const int c = plateau.ColonneDernier() != 0 ? plateau.ColonneDernier() : 4;
    const int r = plateau.ColonneDernier() != 0 ? plateau.LigneDernier() : 1;
    return (NbLignes - r) * NbColonnes + c - 1;
}

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("TSurfacePlateau") && objet && objet->isWidgetType())
        return new TPlateauAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

} // namespace

TPlateauAccessible::TPlateauAccessible(QWidget* surface)
    : QAccessibleWidget(surface, QAccessible::Table), Signale(Lire())
{
}

TPlateauAccessible::~TPlateauAccessible()
{
    for (QAccessible::Id id : Ids)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

TFormMain* TPlateauAccessible::Fenetre() const
{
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
    case QAccessible::Description:
        return Lire().Description();
    default:
        return QAccessibleWidget::text(t);
    }
}

int TPlateauAccessible::rowCount() const
{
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

QAccessibleInterface* TPlateauAccessible::EnTete(int colonne) const
{
    return colonne >= 0 && colonne < NbColonnes ? Cellule(NbCases + colonne) : nullptr;
}

QAccessibleInterface* TPlateauAccessible::childAt(int x, int y) const
{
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
    return QStringLiteral("Rangée %1").arg(NbLignes - ligne);
}

QString TPlateauAccessible::NomCellule(int ligne, int colonne) const
{
    if (ligne < 0)
        return columnDescription(colonne);
    const TPlateauLu plateau = Lire();
    return plateau.Partie() ? plateau.NomCase(colonne + 1, NbLignes - ligne) : QString();
}

QRect TPlateauAccessible::RectangleCellule(int ligne, int colonne) const
{
    const TFormMain* f = Fenetre();
    if (!f || f->TailleCase <= 0)
        return QRect();
    const int taille = f->TailleCase;
    // Headers sit over the column numbers, one cell high.
    const QRect zone(f->GauchePlateau + colonne * taille, f->HautPlateau + ligne * taille, taille, taille);
    return QRect(widget()->mapToGlobal(zone.topLeft()), zone.size());
}

void TPlateauAccessible::Signaler()
{
    const TPlateauLu maintenant = Lire();
    const TPlateauLu avant = Signale;
    Signale = maintenant;
    const int cible = maintenant.Partie() ? IndexDepart(maintenant) : -1;
    if (cible >= 0 && cible == IndexFocalise && widget()->hasFocus() && Ids[size_t(cible)] != 0) {
        // A reader says nothing for the focus of the object it stands on:
        // the cell comes back as a new object, before anything is said of it.
        QAccessible::deleteAccessibleInterface(Ids[size_t(cible)]);
        Ids[size_t(cible)] = 0;
    }
    if (avant.Partie() != maintenant.Partie()) {
        // The table has grown its 42 cells, or lost them.
        QAccessibleTableModelChangeEvent remise(widget(), QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&remise);
        for (int i = 0; i < NbCases; ++i) {
            QAccessibleEvent e(Cellule(i), maintenant.Partie() ? QAccessible::ObjectCreated
                                                               : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&e);
        }
    } else if (maintenant.Partie()) {
        for (int i = 0; i < NbCases; ++i) {
            const int c = i % NbColonnes + 1;
            const int r = NbLignes - i / NbColonnes;
            if (avant.Case(c, r) == maintenant.Case(c, r))
                continue;
            QAccessibleEvent e(Cellule(i), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    }
    QAccessibleEvent description(widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);

    if (!maintenant.Partie()) {
        IndexCurseur = IndexFocalise = -1;
        Suite.clear();
        // No cell left to stand on: the board itself, which says there is no game.
        if (widget()->hasFocus()) {
            QAccessibleEvent focus(widget(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return;
    }
    IndexCurseur = cible;
    Suite = maintenant.Etat();
    Focaliser();
}

int TPlateauAccessible::Curseur() const
{
    if (!Partie)
        return -1;
    // A reader that came during the game finds it where a change would have put it.
    return IndexCurseur >= 0 ? IndexCurseur : IndexDepart(Lire());
}

QAccessibleInterface* TPlateauAccessible::focusChild() const
{
    const int i = Curseur();
    return i >= 0 && widget()->hasFocus() ? Cellule(i) : nullptr;
}

void TPlateauAccessible::Focaliser()
{
    if (!widget()->hasFocus()) {
        IndexFocalise = -1;
        return;
    }
    IndexFocalise = IndexCurseur;
    QAccessibleEvent focus(Cellule(IndexCurseur), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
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
    // Up is toward the top row, table row 0.
    case Qt::Key_Up: ligne = qMax(0, ligne - 1); break;
    case Qt::Key_Down: ligne = qMin(NbLignes - 1, ligne + 1); break;
    case Qt::Key_Home: colonne = 0; break;
    case Qt::Key_End: colonne = NbColonnes - 1; break;
    default: return false;
    }
    Suite.clear();
    IndexCurseur = ligne * NbColonnes + colonne;
    if (IndexCurseur != i)
        Focaliser();
    return true;
}

QString TPlateauAccessible::SuiteCellule(int ligne, int colonne) const
{
    return ligne * NbColonnes + colonne == IndexCurseur ? Suite : QString();
}

void InstallerPlateauAccessible()
{
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(installee);
}

bool DeplacerCurseurPlateau(QWidget* surface, int touche)
{
    if (!QAccessible::isActive())
        return false;
    auto* plateau = dynamic_cast<TPlateauAccessible*>(QAccessible::queryAccessibleInterface(surface));
    return plateau && plateau->DeplacerCurseur(touche);
}

void SignalerPlateau(QWidget* surface)
{
    if (!QAccessible::isActive())
        return;
    if (auto* plateau = dynamic_cast<TPlateauAccessible*>(QAccessible::queryAccessibleInterface(surface)))
        plateau->Signaler();
}
