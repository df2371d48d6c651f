// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The application object: reports an error raised inside an event handler
// in a box (its text and a full stop, product title as caption) and goes on.
// Qt's own dialogs store nothing of theirs in the user's settings.
class TApplicationVTL : public QApplication
{
    Q_OBJECT

public:
    TApplicationVTL(int& argc, char** argv);
    bool notify(QObject* destinataire, QEvent* evenement) override;
};
