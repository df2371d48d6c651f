// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/taille_exterieure_systeme.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// On X11: _NET_FRAME_EXTENTS of the window, which the window manager sets (left,
// right, top, bottom in device pixels); nothing without it.
bool CadreDuSysteme(const QWidget& fenetre, QMargins& cadre)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const char nom[] = "_NET_FRAME_EXTENTS";
    // The 1 asks for the atom only if it already exists, else XCB_ATOM_NONE comes back. The caller
    // owns xcb replies, which are allocated with malloc, hence std::free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atome(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(nom), nom), nullptr), &std::free);
    if (!atome || atome->atom == XCB_ATOM_NONE)
        return false;
    // Offset and length count 32-bit units: 4 of them make the 16 bytes checked below. winId()
    // creates the native window if there is none yet.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> valeur(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(fenetre.winId()), atome->atom,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // A property that is not set replies with format 0, so it stops here and cadre is left
    // untouched.
    if (!valeur || valeur->format != 32 || xcb_get_property_value_length(valeur.get()) != 16)
        return false;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(valeur.get()));
    // QMargins takes left, top, right, bottom, so the middle two swap: 1, 2, 30, 4 becomes
    // QMargins(1, 30, 2, 4).
    cadre = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    return true;
}
