#include "window/association_bureau.h"

#include "window/association.h"
#include "window/titre.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#else
#include <QProcess>
#endif

// The icons live in a static library: pull its resources in explicitly.
static void ChargerIcones()
{
    Q_INIT_RESOURCE(icone);
}

namespace {

const QByteArray GroupeDefauts = QByteArrayLiteral("[Default Applications]");

QString Id()
{
    return QString::fromLatin1(IdentifiantBureau);
}

// A base folder from its variable; a relative path there is invalid and ignored.
QString DossierXdg(const char* variable, const QString& sousMaison)
{
    const QString valeur = qEnvironmentVariable(variable);
    if (!valeur.isEmpty() && QDir::isAbsolutePath(valeur))
        return valeur;
    return QDir::homePath() + QLatin1Char('/') + sousMaison;
}

QStringList DossiersXdg(const char* variable, const QStringList& defaut)
{
    QStringList dossiers;
    for (const QString& d : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(d))
            dossiers << d;
    }
    return dossiers.isEmpty() ? defaut : dossiers;
}

// One Exec argument: as it stands when it holds none of the reserved
// characters (simple launchers take quotes literally), else between double
// quotes, with ", `, $ and \ escaped by a backslash; % is always doubled so
// that it is no field code.
QString ArgumentExec(const QString& argument)
{
    static const QString reserves = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool simple = !argument.isEmpty()
                        && std::none_of(argument.begin(), argument.end(),
                                        [](QChar c) { return reserves.contains(c); });
    if (simple) {
        QString r = argument;
        return r.replace(QLatin1Char('%'), QLatin1String("%%"));
    }
    QString r(QLatin1Char('"'));
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            r += QLatin1Char('\\');
        else if (c == u'%')
            r += QLatin1Char('%');
        r += c;
    }
    return r + QLatin1Char('"');
}

// A desktop entry string value; the Exec quoting comes before this.
QString ValeurChaine(const QString& texte)
{
    QString r;
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        default: r += c;
        }
    }
    return r;
}

QByteArray EntreeBureau(const QString& cheminProgramme)
{
    const QString texte = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=%1\n"
        "Exec=%2\n"
        "Icon=%3\n"
        "MimeType=%4;\n"
        "Terminal=false\n"
        "Categories=Game;BoardGame;\n")
        .arg(ValeurChaine(QString::fromUtf8(TitreProduit)),
             ValeurChaine(ArgumentExec(cheminProgramme) + QStringLiteral(" %f")), Id(),
             QString::fromLatin1(TypeMimePartie));
    return texte.toUtf8();
}

QByteArray PaquetMime()
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>Partie de Tetralune</comment>\n"
        "    <icon name=\"%2\"/>\n"
        "    <glob pattern=\"*.vtl\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n")
        .arg(QString::fromLatin1(TypeMimePartie), Id())
        .toUtf8();
}

// Reads a file that may be missing (contenu then empty); false only when it
// exists and cannot be read.
bool LireSiPresent(const QString& chemin, QByteArray& contenu)
{
    contenu.clear();
    QFile f(chemin);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    contenu = f.readAll();
    return f.error() == QFile::NoError;
}

// Writes the file, atomically, only when its content differs; sets change
// when it did write.
bool EcrireSiDifferent(const QString& chemin, const QByteArray& contenu, bool& change)
{
    {
        QFile actuel(chemin);
        if (actuel.open(QIODevice::ReadOnly) && actuel.size() == contenu.size() && actuel.readAll() == contenu)
            return true;
    }
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return false;
    // Written beside the target and renamed over it, so a reader never sees
    // half a file.  Not synced to disk: these entries are rewritten at every
    // start, and a sync per file would cost the start-up more than all the rest.
    QTemporaryFile f(chemin + QStringLiteral(".XXXXXX"));
    if (!f.open() || f.write(contenu) != contenu.size() || !f.flush())
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);
    f.close();
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(chemin).constData()) != 0)
        return false;
    f.setAutoRemove(false);
    change = true;
    return true;
}

bool InstallerIcones(const QString& donnees, bool& change)
{
    const QString nom = Id();
    struct Icone { QString ressource, dossier, extension; };
    const Icone icones[] = {
        {QStringLiteral(":/icones/%1.svg").arg(nom), QStringLiteral("scalable"), QStringLiteral("svg")},
        {QStringLiteral(":/icones/%1-16.png").arg(nom), QStringLiteral("16x16"), QStringLiteral("png")},
        {QStringLiteral(":/icones/%1-32.png").arg(nom), QStringLiteral("32x32"), QStringLiteral("png")},
        {QStringLiteral(":/icones/%1-48.png").arg(nom), QStringLiteral("48x48"), QStringLiteral("png")},
        {QStringLiteral(":/icones/%1-256.png").arg(nom), QStringLiteral("256x256"), QStringLiteral("png")},
    };
    for (const Icone& icone : icones) {
        QFile ressource(icone.ressource);
        if (!ressource.open(QIODevice::ReadOnly))
            return false;
        const QString cible =
            QStringLiteral("%1/icons/hicolor/%2/apps/%3.%4").arg(donnees, icone.dossier, nom, icone.extension);
        if (!EcrireSiDifferent(cible, ressource.readAll(), change))
            return false;
    }
    return true;
}

bool EstEntete(const QByteArray& ligne)
{
    return ligne.trimmed().startsWith('[');
}

// Whether a "key=value" line has this key, and then whether its value is empty.
bool EstCle(const QByteArray& ligne, const QByteArray& cle, bool* valeurVide = nullptr)
{
    const qsizetype egal = ligne.indexOf('=');
    if (egal < 0 || ligne.left(egal).trimmed() != cle)
        return false;
    if (valeurVide)
        *valeurVide = ligne.mid(egal + 1).trimmed().isEmpty();
    return true;
}

bool DefautDefini(const QByteArray& liste, const QByteArray& type)
{
    bool dansDefauts = false;
    for (const QByteArray& ligne : liste.split('\n')) {
        if (EstEntete(ligne)) {
            dansDefauts = ligne.trimmed() == GroupeDefauts;
            continue;
        }
        bool vide = true;
        if (dansDefauts && EstCle(ligne, type, &vide) && !vide)
            return true;
    }
    return false;
}

// The list with "type=valeur" added to its defaults group (created at the
// end when missing); every other line stays as it was.
QByteArray AvecDefaut(const QByteArray& liste, const QByteArray& type, const QByteArray& valeur)
{
    const QByteArray entree = type + '=' + valeur;
    QList<QByteArray> lignes = liste.split('\n');
    if (lignes.last().isEmpty())
        lignes.removeLast(); // the final newline, or an empty file

    qsizetype groupe = 0;
    while (groupe < lignes.size() && lignes[groupe].trimmed() != GroupeDefauts)
        ++groupe;
    if (groupe == lignes.size()) {
        if (!lignes.isEmpty() && !lignes.last().trimmed().isEmpty())
            lignes << QByteArray();
        lignes << GroupeDefauts << entree;
        return lignes.join('\n') + '\n';
    }

    qsizetype derniere = groupe; // the group's last line that is not blank
    for (qsizetype i = groupe + 1; i < lignes.size() && !EstEntete(lignes[i]); ++i) {
        bool vide = false;
        if (EstCle(lignes[i], type, &vide) && vide) {
            lignes[i] = entree; // an empty value names no default
            return lignes.join('\n') + '\n';
        }
        if (!lignes[i].trimmed().isEmpty())
            derniere = i;
    }
    lignes.insert(derniere + 1, entree);
    return lignes.join('\n') + '\n';
}

// The mimeapps.list files in the order the desktop reads them.
QStringList ListesAssociations(const QString& config, const QString& donnees)
{
    QStringList bureaux;
    for (const QString& b : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        bureaux << b.toLower();

    QStringList dossiers{config};
    dossiers << DossiersXdg("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    dossiers << donnees + QStringLiteral("/applications");
    for (const QString& d : DossiersXdg("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")}))
        dossiers << d + QStringLiteral("/applications");

    QStringList listes;
    for (const QString& dossier : dossiers) {
        for (const QString& bureau : bureaux)
            listes << QStringLiteral("%1/%2-mimeapps.list").arg(dossier, bureau);
        listes << dossier + QStringLiteral("/mimeapps.list");
    }
    return listes;
}

// Makes the program the type's default application unless some list
// already names one.
bool AssocierParDefaut(const QString& config, const QString& donnees)
{
    const QByteArray type(TypeMimePartie);
    QByteArray contenu;
    for (const QString& liste : ListesAssociations(config, donnees)) {
        if (LireSiPresent(liste, contenu) && DefautDefini(contenu, type))
            return true;
    }
    const QString liste = config + QStringLiteral("/mimeapps.list");
    // An unreadable list is not replaced: it would lose the user's choices.
    if (!LireSiPresent(liste, contenu))
        return false;
    bool change = false;
    return EcrireSiDifferent(liste, AvecDefaut(contenu, type, Id().toLatin1() + ".desktop"), change);
}

// Started in the background, from a worker thread so that even starting the
// tool costs the start-up nothing (the application waits for the pool's
// work when it ends); when the tool is missing the desktop goes without it.
// A shell started without a copy of this process (a fork would stall the
// window's thread while the page tables are copied, then on every page it
// writes) leaves the tool running on its own and ends at once.
void Rafraichir(const QString& outil, const QString& dossier)
{
    QThreadPool::globalInstance()->start([outil, dossier] {
        const QString programme = QStandardPaths::findExecutable(outil);
        if (programme.isEmpty())
            return;
#ifdef Q_OS_UNIX
        const QByteArray chemin = QFile::encodeName(programme);
        const QByteArray argument = QFile::encodeName(dossier);
        const char* arguments[] = {"sh", "-c", "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &", chemin.constData(),
                                   argument.constData(), nullptr};
        pid_t shell = -1;
        if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) == 0)
            waitpid(shell, nullptr, 0);
#else
        QProcess::startDetached(programme, {dossier});
#endif
    });
}

} // namespace

bool AssocierTypeFichierBureau(const QString& cheminProgramme)
{
    if (!QDir::isAbsolutePath(cheminProgramme))
        return false;
    ChargerIcones();

    const QString donnees = DossierXdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
    const QString config = DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString nom = Id();

    bool iconeChangee = false;
    bool paquetChange = false;
    bool entreeChangee = false;
    const bool ok = InstallerIcones(donnees, iconeChangee)
        && EcrireSiDifferent(QStringLiteral("%1/mime/packages/%2.xml").arg(donnees, nom), PaquetMime(), paquetChange)
        && EcrireSiDifferent(QStringLiteral("%1/applications/%2.desktop").arg(donnees, nom),
                             EntreeBureau(cheminProgramme), entreeChangee)
        && AssocierParDefaut(config, donnees);

    if (paquetChange)
        Rafraichir(QStringLiteral("update-mime-database"), donnees + QStringLiteral("/mime"));
    if (entreeChangee)
        Rafraichir(QStringLiteral("update-desktop-database"), donnees + QStringLiteral("/applications"));
    return ok;
}
