// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/touche_colonne.h"

#include <QKeyEvent>

namespace {

// 1..7 for the top-row keys under the digits 1..7, 0 for another key,
// -1 when the event does not tell the key's place.
int PlaceDansLaRangee(const QKeyEvent& e)
{
#if defined(Q_OS_WIN)
    // Virtual keys VK_1..VK_7 name these keys on every layout.
    const quint32 vk = e.nativeVirtualKey();
    if (vk == 0)
        return -1;
    return vk >= 0x31 && vk <= 0x37 ? int(vk - 0x30) : 0;
#elif defined(Q_OS_MACOS)
    Q_UNUSED(e);
    return -1;
#else
    // X11 and Wayland report the XKB key code, the evdev code plus 8:
    // KEY_1..KEY_7 are 2..8.
    const quint32 code = e.nativeScanCode();
    if (code == 0)
        return -1;
    return code >= 10 && code <= 16 ? int(code - 9) : 0;
#endif
}

} // namespace

int ColonneDeTouche(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers modificateurs = e.modifiers();
    // Ctrl, Alt, Meta and AltGr make another key of it.
    if (modificateurs & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier))
        return 0;
    const int chiffre = e.key() >= Qt::Key_1 && e.key() <= Qt::Key_7 ? e.key() - Qt::Key_0 : 0;
    if (modificateurs & Qt::KeypadModifier)
        return chiffre;
    int n = PlaceDansLaRangee(e);
    if (n < 0)
        n = chiffre;
    if (n == 0)
        return 0;
    // Shift only where the layout needs it for the digit (French, Belgian).
    if ((modificateurs & Qt::ShiftModifier) && e.text() != QString::number(n))
        return 0;
    return n;
}
