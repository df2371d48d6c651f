// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/traductions_qt.h"

// Windows has no copy of Qt's catalogues, and a static Qt would look for
// them in the folder it was built in: the French one is built in.
QString DossierTraductionsQt()
{
    return QStringLiteral(":/traductions");
}
