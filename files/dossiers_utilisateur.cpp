#include "files/dossiers_utilisateur.h"

#include "files/chemin_brut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <vector>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The name of the game's own folders, the same on every platform.
const QString NomDossierJeu = QStringLiteral("valdrecs-tetralune");

QByteArray MaisonDeLaBase()
{
#ifdef Q_OS_UNIX
    // The reentrant call: the registration runs beside the window's thread.
    long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> tampon(size_t(taille > 0 ? taille : 4096));
    for (;;) {
        passwd entree;
        passwd* trouvee = nullptr;
        const int erreur = ::getpwuid_r(::geteuid(), &entree, tampon.data(), tampon.size(), &trouvee);
        if (erreur == ERANGE && tampon.size() < (size_t(1) << 20)) {
            tampon.resize(tampon.size() * 2);
            continue;
        }
        return erreur == 0 && trouvee && trouvee->pw_dir ? QByteArray(trouvee->pw_dir) : QByteArray();
    }
#else
    return QFile::encodeName(QDir::homePath());
#endif
}

std::atomic<TMaisonUtilisateur> SourceMaison{MaisonDeLaBase};

} // namespace

QString MaisonUtilisateur()
{
    const QByteArray maison = qgetenv("HOME");
    if (maison.startsWith('/'))
        return CheminDepuisOctets(maison);
    const QByteArray base = SourceMaison.load()();
    if (!base.startsWith('/'))
        return QString();
    // A home such as /nonexistent is not made.
    const QString m = CheminDepuisOctets(base);
    return !m.isEmpty() && QFileInfo(m).isDir() ? m : QString();
}

QString DossierXdg(const char* variable, const QString& sousMaison)
{
    // Taken from its bytes; a relative path there is invalid and ignored.
    const QByteArray valeur = qgetenv(variable);
    if (valeur.startsWith('/'))
        return CheminDepuisOctets(valeur);
    const QString m = MaisonUtilisateur();
    return m.isEmpty() ? QString() : m + QLatin1Char('/') + sousMaison;
}

QString DossierConfigurationJeu()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString base = DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
#else
    // Local, not roaming: beside the per-user install of the program.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    return base.isEmpty() ? QString() : base + QLatin1Char('/') + NomDossierJeu;
}

void DefinirMaisonUtilisateur(TMaisonUtilisateur source)
{
    SourceMaison = source ? source : MaisonDeLaBase;
}
