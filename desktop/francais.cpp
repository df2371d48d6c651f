// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/francais.h"

#include "desktop/traductions_qt.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {

// The few texts of Qt's dialogs missing from Qt's French catalogue.  They
// are too few for a catalogue of their own to be worth a build step.
class TComplementFrancais final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexte, const char* source, const char*, int) const override
    {
        struct Texte
        {
            const char* contexte;
            const char* source;
            const char* francais;
        };
        static const Texte textes[] = {
            {"QAbstractFileIconProvider", "Folder", "Dossier"},
            {"QAbstractFileIconProvider", "Drive", "Lecteur"},
            {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
            {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
        };
        if (contexte && source)
            for (const Texte& t : textes)
                if (std::strcmp(contexte, t.contexte) == 0 && std::strcmp(source, t.source) == 0)
                    return QString::fromUtf8(t.francais);
        return QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

void InstallerFrancais(QCoreApplication& application)
{
    const QLocale france(QLocale::French, QLocale::France);
    QLocale::setDefault(france);
    auto* qt = new QTranslator(&application);
    if (qt->load(france, QStringLiteral("qtbase"), QStringLiteral("_"), DossierTraductionsQt()))
        QCoreApplication::installTranslator(qt);
    // Installed last, so it is asked first.
    QCoreApplication::installTranslator(new TComplementFrancais(&application));
}
