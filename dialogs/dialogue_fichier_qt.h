// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/interactions.h"

#include <QFileDialog>

// The file dialog.  On Windows, the system's own, with the same title,
// filters, default extension, starting folder and name.  Elsewhere Qt's
// own, whatever the desktop: in French and in the program's font, opening
// in the given folder, listing each filter entry's patterns under its
// label, with every column header whole at its first size.  etat: the
// dialogs' view, sizes, sidebar and history, carried from one opening to
// the next (Qt would keep them in its settings file, which the game never
// writes; Windows' dialog keeps its own).  The chosen name, or nothing when
// cancelled.
std::optional<QString> FichierQt(QWidget* parent, const TInteractions::ParametresFichier& p,
                                 QFileDialog::AcceptMode mode, QByteArray& etat);
