// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/dossiers_systeme.h"

#include "colours/tabcouleurs.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The four colours as the settings file names them, 0x00BBGGRR each.
struct TCouleurs
{
    quint32 Fond = CouleurFondDefaut;
    quint32 Plateau = CouleurPlateauDefaut;
    quint32 Joueur1 = CouleurJoueur1Defaut;
    quint32 Joueur2 = CouleurJoueur2Defaut;

    bool operator==(const TCouleurs&) const = default;
};

// A colour as written by hand in the file: decimal, or hexadecimal after
// "0x", "0X" or "$", blanks around it allowed.  Nothing when it is not
// such a number or lies outside 0x000000..0xFFFFFF.
std::optional<quint32> LireValeurCouleur(QStringView texte);

// Far more than the few lines the game writes: a file past it is no
// settings file of ours, read as holding no colours and replaced whole.
constexpr qint64 TailleIniMaximale = 4 << 20;

// Where the colours are kept: the file read and written, and the one read
// in its place while it does not exist.
struct TPlaceCouleurs
{
    QString Fichier;
    QString Repli;
    bool CreerDossier = false; // the folder of Fichier made at its first write
};

// VTL.ini beside the program where its folder takes files and is none of the
// system's (portable copies, builds, and the players who keep their colours
// there); else in the player's own settings, root's too, read from beside
// the program until that holds a file of its own.
TPlaceCouleurs PlaceCouleurs(const QString& dossierProgramme, const QStringList& dossiersSysteme = DossiersSysteme());

// Section "Couleurs" (keys "Fond", "Plateau", "Joueur1", "Joueur2") of the
// ini file at a given path.  Section and key names match in any letter
// case, as on the system the file format comes from; every other line of
// the file, comments and blank lines included, is kept as it is.
class TFichierCouleurs
{
public:
    explicit TFichierCouleurs(QString chemin);
    explicit TFichierCouleurs(TPlaceCouleurs place);

    const QString& Chemin() const { return Place.Fichier; }

    // Each missing, empty or unreadable key gives its default.
    TCouleurs Lire() const;
    // Writes all four keys as signed decimals.  The new file replaces the
    // old one whole, or nothing changes; false then.  A file that exists
    // but cannot be read is not replaced; one past the bound is, by the
    // four keys alone.
    bool Ecrire(const TCouleurs& couleurs) const;

private:
    TPlaceCouleurs Place;
};
