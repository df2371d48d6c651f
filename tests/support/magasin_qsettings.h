// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the registry over QSettings (an ini file in tests), so
// that the registration's steps run anywhere.

#include "desktop/association_registre.h"

#include <QSettings>
#include <QStringList>

class TMagasinClesQSettings : public TMagasinCles
{
public:
    explicit TMagasinClesQSettings(const QString& racine = QStringLiteral("HKEY_CLASSES_ROOT"),
                                   QSettings::Format format = QSettings::NativeFormat)
        : Reglages(racine, format)
    {
    }

    bool CleExiste(const QString& cle) override
    {
        const QString chemin = VersQSettings(cle);
        const qsizetype barre = chemin.lastIndexOf(QLatin1Char('/'));
        Reglages.beginGroup(barre < 0 ? QString() : chemin.left(barre));
        const QStringList sousCles = Reglages.childGroups();
        Reglages.endGroup();
        // Registry key names ignore case.
        return sousCles.contains(chemin.mid(barre + 1), Qt::CaseInsensitive);
    }
    std::optional<QString> LireValeurDefaut(const QString& cle) override
    {
        const QVariant valeur = Reglages.value(VersQSettings(cle) + QStringLiteral("/."));
        if (!valeur.isValid())
            return std::nullopt;
        return valeur.toString();
    }
    bool OuvrirCle(const QString& cle) override
    {
        // QSettings creates the key and its path with the first value written.
        CleOuverte = VersQSettings(cle);
        return Reglages.isWritable();
    }
    bool EcrireValeurDefaut(const QString& valeur) override
    {
        // "." names the key's default value.
        Reglages.setValue(CleOuverte + QStringLiteral("/."), valeur);
        Reglages.sync();
        return Reglages.status() == QSettings::NoError;
    }

private:
    static QString VersQSettings(QString cle) { return cle.replace(QLatin1Char('\\'), QLatin1Char('/')); }

    QSettings Reglages;
    QString CleOuverte; // '/' between subkeys
};
