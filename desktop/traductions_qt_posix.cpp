/*
 * Returns the translations folder that the Qt library itself reports.
 */
#include "desktop/traductions_qt.h"

#include <QLibraryInfo>

QString DossierTraductionsQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
