#include "window/annonce_accessible.h"

#include <QWidget>

TAnnonceAccessible::TAnnonceAccessible(QWidget* barre) : Barre(barre)
{
}

void TAnnonceAccessible::Dire(const QString& texte)
{
    Texte = texte;
    QAccessibleEvent e(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&e);
}

QWindow* TAnnonceAccessible::window() const
{
    return Barre ? Barre->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TAnnonceAccessible::parent() const
{
    return Barre ? QAccessible::queryAccessibleInterface(Barre) : nullptr;
}

QString TAnnonceAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? Texte : QString();
}

QAccessible::State TAnnonceAccessible::state() const
{
    QAccessible::State etat;
    etat.readOnly = true;
    return etat;
}
