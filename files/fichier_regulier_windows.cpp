// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fichier_regulier.h"

#include "files/chemin_brut.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>

#include <windows.h>

namespace {

class TPoignee
{
public:
    explicit TPoignee(HANDLE h = INVALID_HANDLE_VALUE) : H(h) {}
    ~TPoignee() { Fermer(); }
    TPoignee(const TPoignee&) = delete;
    TPoignee& operator=(const TPoignee&) = delete;
    bool Fermer()
    {
        const bool ok = H == INVALID_HANDLE_VALUE || ::CloseHandle(H);
        H = INVALID_HANDLE_VALUE;
        return ok;
    }
    bool Valide() const { return H != INVALID_HANDLE_VALUE; }
    HANDLE H;
};

std::wstring Large(const QString& chemin)
{
    // Past MAX_PATH only the "\\?\" form of the absolute name opens,
    // whatever the manifest says (long paths are also a system setting).
    const QString nom = QDir::toNativeSeparators(chemin);
    return NomPourWindows(nom.size() > 259 ? QFileInfo(chemin).absoluteFilePath() : nom).toStdWString();
}

// "a.vtl:x" names a stream inside a.vtl, not a file: writing it would leave
// an empty a.vtl behind.  (A drive's "C:" before the first separator is no
// part of the name.)
bool NomDeFlux(const QString& chemin)
{
    const qsizetype separateur = qMax(chemin.lastIndexOf(QLatin1Char('/')), chemin.lastIndexOf(QLatin1Char('\\')));
    QString nom = chemin.mid(separateur + 1);
    if (separateur < 0 && nom.size() >= 2 && nom[1] == QLatin1Char(':'))
        nom.remove(0, 2);
    return nom.contains(QLatin1Char(':'));
}

// Names like NUL or COM1 (with any extension) open a device, not a file:
// only what the handle says is a disk file counts.
bool FichierDisque(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info)
           && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Absent(DWORD erreur)
{
    return erreur == ERROR_FILE_NOT_FOUND || erreur == ERROR_PATH_NOT_FOUND;
}

qint64 LireJusque(HANDLE h, char* p, qint64 n)
{
    qint64 lu = 0;
    while (lu < n) {
        DWORD r = 0;
        if (!::ReadFile(h, p + lu, DWORD(qMin<qint64>(n - lu, 1 << 30)), &r, nullptr))
            return -1;
        if (r == 0)
            break;
        lu += r;
    }
    return lu;
}

bool EcrireTout(HANDLE h, const char* p, qint64 n)
{
    while (n > 0) {
        DWORD ecrit = 0;
        if (!::WriteFile(h, p, DWORD(qMin<qint64>(n, 1 << 30)), &ecrit, nullptr) || ecrit == 0)
            return false;
        p += ecrit;
        n -= ecrit;
    }
    return true;
}

// The end of a chain of symbolic links; shell shortcuts (.lnk) are files of their own.
QString SuivreLiens(QString chemin)
{
    for (int sauts = 0; sauts < 40; ++sauts) {
        const QFileInfo info(chemin);
        if (!info.isSymbolicLink())
            return chemin;
        chemin = info.symLinkTarget();
    }
    return QString();
}

} // namespace

TContenuLu LireFichierRegulier(const QString& chemin, qint64 maximum)
{
    TContenuLu r;
    if (chemin.isEmpty())
        return r;
    TPoignee f(::CreateFileW(Large(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.Valide()) {
        if (Absent(::GetLastError()))
            r.Etat = TLecture::Absent;
        return r;
    }
    LARGE_INTEGER taille;
    if (!FichierDisque(f.H) || !::GetFileSizeEx(f.H, &taille))
        return r;
    const qint64 borne = maximum < 0 ? qint64(taille.QuadPart) : maximum;
    // One byte past the bound tells whether the whole file fitted.
    r.Octets.resize(qsizetype(qMin<qint64>(borne, qint64(taille.QuadPart)) + 1));
    const qint64 lu = LireJusque(f.H, r.Octets.data(), r.Octets.size());
    if (lu < 0)
        return TContenuLu();
    r.Complet = lu <= borne;
    r.Octets.truncate(qsizetype(qMin(lu, borne)));
    r.Etat = TLecture::Lu;
    return r;
}

bool RemplacerFichierRegulier(const QString& chemin, const QByteArray& contenu, TOptionsEcriture options)
{
    static std::mutex une;
    const std::lock_guard<std::mutex> verrou(une);
    if (NomDeFlux(chemin))
        return false;
    const QString cible = SuivreLiens(chemin);
    if (cible.isEmpty() || cible.endsWith(QLatin1Char('/')) || cible.endsWith(QLatin1Char('\\')) || NomDeFlux(cible))
        return false;
    const std::wstring nomCible = Large(cible);
    bool existe = false;
    {
        TPoignee actuel(::CreateFileW(nomCible.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (actuel.Valide()) {
            if (!FichierDisque(actuel.H))
                return false;
            existe = true;
        } else if (!Absent(::GetLastError())) {
            return false;
        }
    }
    // A read-only file is the player's "do not change": it is not replaced.
    if (existe && (::GetFileAttributesW(nomCible.c_str()) & FILE_ATTRIBUTE_READONLY))
        return false;

    const QFileInfo info(cible);
    std::wstring nomTemporaire;
    TPoignee nouveau;
    for (int essai = 0; essai < 16 && !nouveau.Valide(); ++essai) {
        // Short: under Wine the name becomes UTF-8 on a host file system
        // that holds 255 bytes at most.
        nomTemporaire = Large(info.path() + QLatin1Char('/') + info.fileName().left(64) + QLatin1Char('.')
                              + QString::number(QRandomGenerator::global()->generate(), 36));
        nouveau.H = ::CreateFileW(nomTemporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (!nouveau.Valide() && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (!nouveau.Valide())
        return false;
    bool ok = FichierDisque(nouveau.H) && EcrireTout(nouveau.H, contenu.constData(), contenu.size());
    ok = ok && (!options.Synchroniser || ::FlushFileBuffers(nouveau.H));
    ok = nouveau.Fermer() && ok;
    ok = ok && (!options.AvantRemplacement || options.AvantRemplacement());
    // One rename, never a moment without the old file or the new one
    // (ReplaceFileW, which keeps the old file's permissions, is not one
    // step under Wine: a process ended inside it left an empty file).
    ok = ok && ::MoveFileExW(nomTemporaire.c_str(), nomCible.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileW(nomTemporaire.c_str());
    return ok;
}
