// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up measures: a bare main window of the same
// toolkit, at the program's size and place, with a menu bar and a status
// bar and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow fenetre;
    fenetre.setWindowTitle(QStringLiteral("Plancher"));
    // A menu bar needs entries to take its height: the program's three.
    fenetre.menuBar()->addMenu(QStringLiteral("&Partie"));
    fenetre.menuBar()->addMenu(QStringLiteral("&Edition"));
    fenetre.menuBar()->addAction(QStringLiteral("&?"));
    fenetre.statusBar();
    fenetre.resize(400, 520);
    if (const QScreen* ecran = fenetre.screen()) {
        QRect zone(QPoint(), fenetre.size());
        zone.moveCenter(ecran->availableGeometry().center());
        fenetre.move(zone.topLeft());
    }
    fenetre.show();
    return application.exec();
}
