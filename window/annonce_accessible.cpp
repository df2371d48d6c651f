// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/annonce_accessible.h"

#include <QWidget>

namespace {

// The notification's text, as a label within it.
class TTexteAnnonce final : public QAccessibleInterface
{
public:
    // The back pointer is plain and owns nothing: the notification's destructor deletes this
    // label, so the label does not outlive it.
    explicit TTexteAnnonce(TAnnonceAccessible* annonce) : Annonce(annonce) {}

    bool isValid() const override { return Annonce->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Annonce->window(); }
    QAccessibleInterface* parent() const override { return Annonce; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    // Read from the notification at each query, so the label needs no refresh when the message
    // changes; kinds of text other than the name come back empty.
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Annonce->Texte() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return Annonce->state(); }

private:
    TAnnonceAccessible* Annonce;
};

} // namespace

// Only the label's id is kept, as the registration hands the object to Qt's cache. The label just
// stores the pointer it gets here, before this object is fully built.
TAnnonceAccessible::TAnnonceAccessible(QWidget* barre)
    : Barre(barre), IdTexte(QAccessible::registerAccessibleInterface(new TTexteAnnonce(this)))
{
}

TAnnonceAccessible::~TAnnonceAccessible()
{
    // Takes the label out of the cache and deletes it; left there, it would point to a destroyed
    // notification.
    QAccessible::deleteAccessibleInterface(IdTexte);
}

QAccessibleInterface* TAnnonceAccessible::child(int index) const
{
    return index == 0 ? QAccessible::accessibleInterface(IdTexte) : nullptr;
}

int TAnnonceAccessible::indexOfChild(const QAccessibleInterface* enfant) const
{
    // The null test matters: a failed lookup in child(0) gives null too, and a null argument would
    // then match as index 0.
    return enfant && enfant == child(0) ? 0 : -1;
}

void TAnnonceAccessible::Dire(const QString& texte)
{
    // Stored before the event goes out, since a reader may ask for the label's text as soon as it
    // is told.
    Message = texte;
    // Built from the interface, as there is no QObject behind it. Saying the same text twice
    // raises the event twice.
    QAccessibleEvent e(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&e);
}

QWindow* TAnnonceAccessible::window() const
{
    // The pointer turns null when the bar is destroyed; the handle can also be null while the
    // top-level window has no native window yet.
    return Barre ? Barre->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TAnnonceAccessible::parent() const
{
    return Barre ? QAccessible::queryAccessibleInterface(Barre) : nullptr;
}

QString TAnnonceAccessible::text(QAccessible::Text) const
{
    return QString();
}

QAccessible::State TAnnonceAccessible::state() const
{
    QAccessible::State etat;
    etat.readOnly = true;
    return etat;
}
