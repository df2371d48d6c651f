#pragma once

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

// Section "Couleurs" (keys "Fond", "Plateau", "Joueur1", "Joueur2") of the
// ini file at a given path.  Section and key names match in any letter
// case, as on the system the file format comes from; every other line of
// the file, comments and blank lines included, is kept as it is.
class TFichierCouleurs
{
public:
    explicit TFichierCouleurs(QString chemin);

    const QString& Chemin() const { return CheminFichier; }

    // Each missing, empty or unreadable key gives its default.
    TCouleurs Lire() const;
    // Writes all four keys as signed decimals.  The new file replaces the
    // old one whole, or nothing changes; false then.  A file that exists
    // but cannot be read is not replaced.
    bool Ecrire(const TCouleurs& couleurs) const;

private:
    QString CheminFichier;
};
