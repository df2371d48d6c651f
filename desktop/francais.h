// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The interface is French whatever the system's locale: French forms of
// dates, numbers and sizes, Qt's own French translation, and the texts of
// Qt's dialogs that this translation lacks.  The translators are children
// of the application.
void InstallerFrancais(QCoreApplication& application);
