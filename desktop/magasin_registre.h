// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/association_registre.h"

// Windows only: the registry itself.  Keys are looked up in one view (and
// where they are written, which Wine's HKEY_CLASSES_ROOT leaves out) and
// written in another, by default HKEY_CLASSES_ROOT, which merges the
// machine's classes with the user's, and the user's own part of it,
// HKEY_CURRENT_USER\Software\Classes, which needs no administrator rights
// (a key created through HKEY_CLASSES_ROOT lands in the machine's part).
// Each root is a hive's full name, optionally followed by a backslash and
// a subkey.  Values are read where they are written.  The shell is told
// that associations changed only when something was written.
class TMagasinClesRegistre final : public TMagasinCles
{
public:
    explicit TMagasinClesRegistre(const QString& vue = QStringLiteral("HKEY_CLASSES_ROOT"),
                                  const QString& ecriture = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"));
    ~TMagasinClesRegistre() override;
    TMagasinClesRegistre(const TMagasinClesRegistre&) = delete;
    TMagasinClesRegistre& operator=(const TMagasinClesRegistre&) = delete;

    bool CleExiste(const QString& cle) override;
    std::optional<QString> LireValeurDefaut(const QString& cle) override;
    bool OuvrirCle(const QString& cle) override;
    bool EcrireValeurDefaut(const QString& valeur) override;

private:
    void Fermer();

    QString Vue;
    QString Ecriture;
    void* Ouverte = nullptr; // the open key's HKEY
    bool Ecrit = false;
};
