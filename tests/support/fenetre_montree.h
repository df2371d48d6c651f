// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real main window shown on the test's platform, its boxes and dialogs
// answered by the fake interactions for as long as it lives.

#include "support/faux_interactions.h"

#include "window/main_f.h"

#include <QTest>

struct TFenetreMontree
{
    // Declared first, so it outlives the window.
    TFauxInteractions faux;
    TFormMain fenetre;

    explicit TFenetreMontree(const QStringList& arguments = {}) : fenetre(arguments)
    {
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
    }
};
