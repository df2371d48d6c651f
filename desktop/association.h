// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIcon;

// The name under which the desktop knows the program: desktop entry id,
// icon name and MIME package name.
inline constexpr char IdentifiantBureau[] = "valdrecs-tetralune";
// The saved games' MIME type outside Windows.
inline constexpr char TypeMimePartie[] = "application/x-vtl";

// Registers the saved-game file type with the desktop for the program at
// cheminProgramme (its absolute path): the registry under HKEY_CLASSES_ROOT
// on Windows, the user's freedesktop data elsewhere.  The program's own
// entries are brought up to date, the extension's association is made only
// when none exists.  Returns false when something could not be written;
// the caller shows the box.
bool AssocierTypeFichier(const QString& cheminProgramme);

// Takes the player's whole registration of the game away again (for an
// uninstall; freedesktop desktops only): false when something stayed.
bool RetirerAssociationTypeFichier();

// While held (as often as released), the desktop database refreshes that a
// registration starts wait: the window holds them until it has been
// painted, so that the tools do not run beside its start-up.
void RetenirRafraichissements();
void LibererRafraichissements();

// One hold, for as long as it lives or until Liberer.
class TRetenueRafraichissements
{
public:
    TRetenueRafraichissements() { RetenirRafraichissements(); }
    ~TRetenueRafraichissements() { Liberer(); }
    TRetenueRafraichissements(const TRetenueRafraichissements&) = delete;
    TRetenueRafraichissements& operator=(const TRetenueRafraichissements&) = delete;
    void Liberer()
    {
        if (Tenue)
            LibererRafraichissements();
        Tenue = false;
    }

private:
    bool Tenue = true;
};

// The program's icon, as shipped inside it (for the windows' icon).
QIcon IconeProgramme();
