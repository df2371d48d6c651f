// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/magasin_registre.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace {

// A root split into its hive and the subkey below it. A null Ruche means the hive's name was not
// recognised, which each method here that splits a root tests before it calls the registry.
struct TRacine
{
    HKEY Ruche = nullptr;
    QString SousCle;
};

TRacine Decouper(const QString& racine)
{
    static const struct
    {
        const char* nom;
        HKEY ruche;
    } ruches[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    };
    // With no backslash barre is -1, and left(-1) gives the whole text: "HKEY_CLASSES_ROOT" has an
    // empty subkey, while "HKEY_CURRENT_USER\Software\Classes" splits into that hive and
    // "Software\Classes".
    const qsizetype barre = racine.indexOf(QLatin1Char('\\'));
    const QString nom = racine.left(barre);
    for (const auto& r : ruches)
        if (nom.compare(QLatin1String(r.nom), Qt::CaseInsensitive) == 0)
            return {r.ruche, barre < 0 ? QString() : racine.mid(barre + 1)};
    return {};
}

QString SousCle(const TRacine& racine, const QString& cle)
{
    return racine.SousCle.isEmpty() ? cle : racine.SousCle + QLatin1Char('\\') + cle;
}

// The pointer belongs to texte. Given a temporary, it lasts only to the end of the full
// expression, so use it within the call and never store it.
const wchar_t* Large(const QString& texte)
{
    return reinterpret_cast<const wchar_t*>(texte.utf16());
}

} // namespace

TMagasinClesRegistre::TMagasinClesRegistre(const QString& vue, const QString& ecriture)
    : Vue(vue), Ecriture(ecriture)
{
}

TMagasinClesRegistre::~TMagasinClesRegistre()
{
    Fermer();
    // Explorer keeps the types' icons and commands until told.
    if (Ecrit)
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void TMagasinClesRegistre::Fermer()
{
    if (Ouverte)
        ::RegCloseKey(static_cast<HKEY>(Ouverte));
    // Null again, so that a second call closes nothing and EcrireValeurDefaut refuses to write.
    Ouverte = nullptr;
}

bool TMagasinClesRegistre::CleExiste(const QString& cle)
{
    // A failure to open for any reason, denied access included, counts as absent.
    const auto existe = [&cle](const QString& racineTexte) {
        const TRacine racine = Decouper(racineTexte);
        HKEY k = nullptr;
        if (!racine.Ruche
            || ::RegOpenKeyExW(racine.Ruche, Large(SousCle(racine, cle)), 0, KEY_READ, &k) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(k);
        return true;
    };
    // Windows' HKEY_CLASSES_ROOT shows the user's own classes; Wine's does not.
    return existe(Vue) || existe(Ecriture);
}

std::optional<QString> TMagasinClesRegistre::LireValeurDefaut(const QString& cle)
{
    const TRacine racine = Decouper(Ecriture);
    if (!racine.Ruche)
        return std::nullopt;
    const std::wstring chemin = SousCle(racine, cle).toStdWString();
    // The size asked first; a value that grows meanwhile is read again.
    for (int essai = 0; essai < 3; ++essai) {
        DWORD taille = 0;
        if (::RegGetValueW(racine.Ruche, chemin.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &taille)
            != ERROR_SUCCESS)
            return std::nullopt;
        // One character more than asked for: 8 bytes give 5 characters, so lu starts at 10.
        std::wstring texte(taille / sizeof(wchar_t) + 1, L'\0');
        DWORD lu = DWORD(texte.size() * sizeof(wchar_t));
        const LSTATUS r = ::RegGetValueW(racine.Ruche, chemin.c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                                         texte.data(), &lu);
        if (r == ERROR_MORE_DATA)
            continue;
        if (r != ERROR_SUCCESS)
            return std::nullopt;
        // lu now holds the bytes read, terminator included: "abc" gives 8, thus 4 characters, and
        // the loop below drops the null.
        texte.resize(lu / sizeof(wchar_t));
        while (!texte.empty() && texte.back() == L'\0')
            texte.pop_back();
        return QString::fromStdWString(texte);
    }
    // Three tries in a row found the value larger than just measured.
    return std::nullopt;
}

bool TMagasinClesRegistre::OuvrirCle(const QString& cle)
{
    // At most one key is open at a time. If the new one fails, Ouverte stays null, so a later
    // write cannot land in the previous key.
    Fermer();
    const TRacine racine = Decouper(Ecriture);
    HKEY k = nullptr;
    if (!racine.Ruche
        || ::RegCreateKeyExW(racine.Ruche, Large(SousCle(racine, cle)), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, &k, nullptr)
               != ERROR_SUCCESS)
        return false;
    Ouverte = k;
    return true;
}

bool TMagasinClesRegistre::EcrireValeurDefaut(const QString& valeur)
{
    if (!Ouverte)
        return false;
    // REG_SZ counts its bytes, the terminating null included.
    const DWORD taille = DWORD((valeur.size() + 1) * sizeof(wchar_t));
    // The null name designates the key's default value.
    const bool ok = ::RegSetValueExW(static_cast<HKEY>(Ouverte), nullptr, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(valeur.utf16()), taille)
                    == ERROR_SUCCESS;
    // Once true it stays so: a later failed write must not cancel the destructor's notification.
    Ecrit = Ecrit || ok;
    return ok;
}
