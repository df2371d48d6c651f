#pragma once

#include <QAccessibleInterface>
#include <QPointer>

// A message for screen readers alone: a notification of the status bar,
// never drawn, whose name is the text and which "shows" each time it is
// said.  Screen readers speak a status bar's notification by its text
// alone, without its role.  Owned by Qt's accessibility cache.
class TAnnonceAccessible final : public QAccessibleInterface
{
public:
    explicit TAnnonceAccessible(QWidget* barre);

    void Dire(const QString& texte);

    bool isValid() const override { return !Barre.isNull(); }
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
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> Barre;
    QString Texte;
};
