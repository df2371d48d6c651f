// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

// A message for screen readers alone: a notification of the status bar,
// never drawn, holding the text as its one label, which "shows" each time
// it is said.  Screen readers speak a status bar's notification by its
// label alone, without its role, and keep it among their notifications to
// be asked for again.  Owned by Qt's accessibility cache.
class TAnnonceAccessible final : public QAccessibleInterface
{
public:
    explicit TAnnonceAccessible(QWidget* barre);
    ~TAnnonceAccessible() override;

    void Dire(const QString& texte);

    bool isValid() const override { return !Barre.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* enfant) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

    const QString& Texte() const { return Message; }

private:
    QPointer<QWidget> Barre;
    QString Message;
    QAccessible::Id IdTexte = 0;
};
