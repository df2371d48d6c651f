/*
 * Implements the key store with the Windows registry API. Each call splits its root into a hive
 * and a subkey, then puts the key's path after that subkey. CleExiste looks in Vue and leaves the
 * open key alone, while OuvrirCle keeps a handle under Ecriture for EcrireValeurDefaut. The
 * destructor closes the handle and notifies the shell once, however many values were written.
 */
#include "desktop/magasin_registre.h"

#include <windows.h>
#include <shlobj.h>

namespace {

struct TRacine
{
    HKEY Ruche = nullptr;
    QString SousCle;
};

// "HKEY_CURRENT_USER\Software\Classes" gives that hive and "Software\Classes". Without a
// backslash, left(-1) keeps the whole name and the subkey is empty. An unknown hive gives a null
// Ruche, which callers must test.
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

// Both character types are 16 bits wide on Windows. The pointer lives only as long as the string,
// so a temporary serves just within the call's own expression.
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
    Ouverte = nullptr;
}

bool TMagasinClesRegistre::CleExiste(const QString& cle)
{
    const TRacine racine = Decouper(Vue);
    HKEY k = nullptr;
    if (!racine.Ruche || ::RegOpenKeyExW(racine.Ruche, Large(SousCle(racine, cle)), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(k);
    return true;
}

bool TMagasinClesRegistre::OuvrirCle(const QString& cle)
{
    // Closing first means that a failed opening leaves no key open, so the next write returns
    // false instead of landing in the previous key.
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
    // The null name selects the key's default value; "Vtl" is written as (3 + 1) * 2 = 8 bytes.
    const bool ok = ::RegSetValueExW(static_cast<HKEY>(Ouverte), nullptr, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(valeur.utf16()), taille)
                    == ERROR_SUCCESS;
    // One success is enough to notify the shell, even if a later write fails.
    Ecrit = Ecrit || ok;
    return ok;
}
