// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/traductions_qt.h"

#include <QLibraryInfo>

QString DossierTraductionsQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
