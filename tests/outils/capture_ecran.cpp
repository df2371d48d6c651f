// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves what an X display shows (its root window) to a PNG file, for the
// tests that look at the real program on a virtual screen.
//   capture_ecran FILE.png     (DISPLAY names the screen)

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture_ecran FILE.png\n");
        return 2;
    }
    QScreen* ecran = QGuiApplication::primaryScreen();
    if (!ecran)
        return 1;
    const QPixmap image = ecran->grabWindow(0);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 1;
    return 0;
}
