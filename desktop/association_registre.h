// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The few registry operations the registration needs, each reporting
// success, so that its steps can run on a stand-in store.  Key paths are
// relative to the store's root, subkeys separated by a backslash.
class TMagasinCles
{
public:
    virtual ~TMagasinCles() = default;

    virtual bool CleExiste(const QString& cle) = 0;
    // The key's default value as a string, where the writes go; nothing
    // when the key or the value is missing.
    virtual std::optional<QString> LireValeurDefaut(const QString& cle) = 0;
    // Opens the key, creating it and any missing key on its path; it becomes
    // the open key, in place of the one opened before.
    virtual bool OuvrirCle(const QString& cle) = 0;
    // Writes the open key's default value, as a string.
    virtual bool EcrireValeurDefaut(const QString& valeur) = 0;
};

// The entries of the saved-game type: ".vtl" naming "Vtl" when no ".vtl"
// key exists, then the description, icon and open command of "Vtl"; a
// value that already reads as wanted is not written again, so that an
// unchanged registration touches nothing.  cheminNatif is the program's
// full path with the platform's separators.  Stops at the first step that
// fails and returns false; what was written before stays.
bool EcrireEntreesRegistre(TMagasinCles& magasin, const QString& cheminNatif);

// The store the registration writes to: the system's (the registry on
// Windows), unless a test has put a stand-in in its place.  An empty
// fabrique gives the system's back; null where the system has no registry.
using TFabriqueMagasin = std::function<std::unique_ptr<TMagasinCles>()>;
void RemplacerMagasinCles(TFabriqueMagasin fabrique);
std::unique_ptr<TMagasinCles> OuvrirMagasinCles();
// Defined by the platform's side of the registration.
std::unique_ptr<TMagasinCles> MagasinClesSysteme();
