// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class TFormMain;

// The client area under the menu bar: shows the window's kept image and
// passes paint, resize and mouse events on to the window's handlers.
class TSurfacePlateau : public QWidget
{
    Q_OBJECT

public:
    explicit TSurfacePlateau(QWidget* parent = nullptr);
    void DefinirFenetre(TFormMain* fenetre) { Fenetre = fenetre; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    QPoint PixelSousPointeur(const QMouseEvent& e) const;

    TFormMain* Fenetre = nullptr;
    bool BoutonGaucheEnfonce = false;
};
