#include "desktop/police.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

static void EnregistrerTahoma()
{
    static const bool fait = [] {
        if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            for (const char* chemin : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
                if (QFontDatabase::addApplicationFont(QString::fromLatin1(chemin)) >= 0)
                    break;
        return true;
    }();
    Q_UNUSED(fait);
}

QFont PoliceFenetre()
{
    EnregistrerTahoma();
    QFont police(QStringLiteral("Tahoma"));
    police.setPixelSize(11);
    return police;
}

void AppliquerPoliceProgramme()
{
    // Without a class name this also drops the fonts that the platform theme
    // gives per class (menus, message boxes, tooltips, item views...).
    QApplication::setFont(PoliceFenetre());
}
