#include "desktop/association_bureau.h"

#include "desktop/association.h"
#include "desktop/titre.h"
#include "files/chemin_brut.h"
#include "files/dossiers_utilisateur.h"
#include "files/fichier_regulier.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Bytes as printf's octal escapes, all but the plainest ones.
QByteArray EnOctal(const QByteArray& octets)
{
    QByteArray echappe;
    for (const char c : octets) {
        const uchar u = uchar(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '/' || c == '.'
            || c == '_' || c == '-')
            echappe += c;
        else
            echappe += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
    }
    return echappe;
}

// Shell words that set p to these bytes; the "x" keeps a final newline
// from being cut by the command substitution.
QString VersP(const QByteArray& octets)
{
    return QStringLiteral("p=$(printf '%1x'); p=\"${p%x}\"").arg(QLatin1String(EnOctal(octets)));
}

// The longest name the system takes in one call (PATH_MAX less its end).
constexpr qsizetype NomMaximal = 4095;

// A program whose path is longer than any call takes: its folder is opened
// piece by piece through the descriptor of the previous piece, made the
// working folder, and the program started from there.
QString ScriptCheminLong(const QByteArray& octets)
{
    const qsizetype barre = octets.lastIndexOf('/');
    QStringList etapes;
    qsizetype debut = 0;
    while (debut < barre) {
        // Whole components, well below the limit with the descriptor's name before them.
        qsizetype fin = barre;
        if (fin - debut > 2048) {
            fin = octets.lastIndexOf('/', debut + 2048);
            if (fin <= debut)
                fin = octets.indexOf('/', debut + 1);
        }
        const QByteArray morceau = octets.mid(debut, fin - debut);
        etapes << VersP(debut == 0 ? morceau : "/proc/self/fd/3/" + morceau.mid(1))
                      + QStringLiteral("; exec 4<\"$p\" && exec 3<&4 4<&-");
        debut = fin;
    }
    etapes << QStringLiteral("cd /proc/self/fd/3 && exec 3<&-") << VersP(octets.mid(barre + 1))
           << QStringLiteral("exec \"./$p\" \"$@\"");
    return etapes.join(QStringLiteral("; "));
}

// Whether the path can stand in the entry as itself, quoted if need be.
// A path that is not UTF-8 cannot stand in a desktop entry; one with "%" is
// looked for by GLib as written, before "%%" is decoded, so that GLib drops
// the entry; control characters make the entry invalid; and launchers that
// pass the first word through a shell (xdg-open outside a desktop) expand
// patterns and braces in it, quoted or not, and may start another program.
bool TelQuel(const QByteArray& octets)
{
    const QString texte = QString::fromUtf8(octets);
    if (texte.toUtf8() != octets)
        return false;
    return std::none_of(texte.begin(), texte.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || QStringLiteral("%*?[]{}").contains(c);
    });
}

// The Exec arguments that start the program; where the path cannot stand
// as itself, a shell rebuilds it from octal escapes, which no launcher
// expands.
QString CommandeProgramme(const QString& cheminProgramme)
{
    const QByteArray octets = OctetsDuChemin(cheminProgramme);
    if (octets.size() > NomMaximal)
        return QStringLiteral("/bin/sh -c ") + ArgumentExec(ScriptCheminLong(octets)) + QStringLiteral(" sh");
    if (TelQuel(octets))
        return ArgumentExec(QString::fromUtf8(octets));
    const QString script = VersP(octets) + QStringLiteral("; exec \"$p\" \"$@\"");
    return QStringLiteral("/bin/sh -c ") + ArgumentExec(script) + QStringLiteral(" sh");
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
             ValeurChaine(CommandeProgramme(cheminProgramme) + QStringLiteral(" %f")), Id(),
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

// Far more than any list or entry of a desktop holds (a few kilobytes) and
// than our largest icon: a file past it is no file of ours to go through.
constexpr qint64 LimiteLecture = 4 << 20;

// Reads a file that may be missing (contenu then empty); false when it
// exists and is not a regular file that can be read whole within the bound.
bool LireSiPresent(const QString& chemin, QByteArray& contenu)
{
    TContenuLu lu = LireFichierRegulier(chemin, LimiteLecture);
    contenu = std::move(lu.Octets);
    if (lu.Etat == TLecture::Absent)
        contenu.clear();
    return lu.Etat == TLecture::Absent || (lu.Etat == TLecture::Lu && lu.Complet);
}

// Writes the file, atomically, only when its content differs; sets change
// when it did write.  Through a link the target is written and keeps its
// mode; a FIFO, a device or a folder in the way is a failure.
bool EcrireSiDifferent(const QString& chemin, const QByteArray& contenu, bool& change)
{
    const TContenuLu actuel = LireFichierRegulier(chemin, LimiteLecture);
    if (actuel.Etat == TLecture::Lu && actuel.Complet && actuel.Octets == contenu)
        return true;
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return false;
    // Not synced to disk: these entries are rewritten at every start, and a
    // sync per file would cost the start-up more than all the rest.
    TOptionsEcriture options;
    options.Synchroniser = false;
    options.ModeNouveau = 0644;
    if (!RemplacerFichierRegulier(chemin, contenu, options))
        return false;
    change = true;
    return true;
}

struct TIcone
{
    QString Ressource, Fichier; // in the program, and below the data folder
};

QList<TIcone> Icones(const QString& donnees)
{
    const QString nom = Id();
    QList<TIcone> icones;
    const auto ajouter = [&](const QString& ressource, const QString& dossier, const QString& extension) {
        icones.append({ressource, QStringLiteral("%1/icons/hicolor/%2/apps/%3.%4").arg(donnees, dossier, nom, extension)});
    };
    ajouter(QStringLiteral(":/icones/%1.svg").arg(nom), QStringLiteral("scalable"), QStringLiteral("svg"));
    for (const int taille : {16, 32, 48, 256})
        ajouter(QStringLiteral(":/icones/%1-%2.png").arg(nom).arg(taille), QStringLiteral("%1x%1").arg(taille),
                QStringLiteral("png"));
    return icones;
}

bool InstallerIcones(const QString& donnees, bool& change)
{
    for (const TIcone& icone : Icones(donnees)) {
        QFile ressource(icone.Ressource);
        if (!ressource.open(QIODevice::ReadOnly))
            return false;
        if (!EcrireSiDifferent(icone.Fichier, ressource.readAll(), change))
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

// How far a list is gone through for a default: far past any list a
// desktop writes, yet a sparse file of any size costs no more.
constexpr qint64 LimiteBalayage = qint64(16) << 20;
// A line's start that tells whether it names the default (the rest of a
// longer line is skipped, never held).
constexpr qsizetype DebutLigne = 4096;

enum class TDefaut { Nomme, Aucun, Illisible };

// Whether a list that may be missing names a default for the type, read
// piece by piece, so that a large one is gone through without holding it.
TDefaut DefautDansListe(const QString& chemin, const QByteArray& type)
{
    QFile fichier;
#ifdef Q_OS_UNIX
    // Never waits on a FIFO or a device: a regular file, or nothing.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? TDefaut::Aucun : TDefaut::Illisible;
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || !fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TDefaut::Illisible;
    }
#else
    fichier.setFileName(chemin);
    if (!fichier.exists())
        return TDefaut::Aucun;
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        return TDefaut::Illisible;
#endif
    bool dansDefauts = false;
    QByteArray ligne;
    auto juger = [&] {
        bool vide = true;
        if (EstEntete(ligne))
            dansDefauts = ligne.trimmed() == GroupeDefauts;
        else if (dansDefauts && EstCle(ligne, type, &vide) && !vide)
            return true;
        ligne.clear();
        return false;
    };
    QByteArray morceau(64 << 10, Qt::Uninitialized);
    for (qint64 total = 0; total < LimiteBalayage;) {
        const qint64 lus = fichier.read(morceau.data(), qMin<qint64>(morceau.size(), LimiteBalayage - total));
        if (lus < 0)
            return TDefaut::Illisible;
        if (lus == 0)
            return juger() ? TDefaut::Nomme : TDefaut::Aucun;
        total += lus;
        for (qsizetype debut = 0; debut < lus;) {
            const qsizetype fin = qsizetype(std::find(morceau.cbegin() + debut, morceau.cbegin() + lus, '\n') - morceau.cbegin());
            ligne.append(morceau.constData() + debut, qMin(fin - debut, DebutLigne - ligne.size()));
            if (fin < lus && juger())
                return TDefaut::Nomme;
            debut = fin + 1;
        }
    }
    return TDefaut::Illisible; // past the bound: not known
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

std::function<void()>& PauseAvantDefaut()
{
    static std::function<void()> pause;
    return pause;
}

// Whether a list on the desktop's lookup path names a default for the type.
TDefaut DefautSurLeChemin(const QString& config, const QString& donnees)
{
    for (const QString& liste : ListesAssociations(config, donnees)) {
        const TDefaut defaut = DefautDansListe(liste, TypeMimePartie);
        if (defaut == TDefaut::Illisible) {
            // One the desktop may not read either does not count; any other
            // (a FIFO, a device, past the bound) stops the step.
            const QFileInfo info(liste);
            if (info.isFile() && !info.isReadable())
                continue;
            return TDefaut::Illisible;
        }
        if (defaut == TDefaut::Nomme)
            return defaut;
    }
    return TDefaut::Aucun;
}

// Held by the user's games from reading the list to replacing it.  Taken on
// the folder, which stays, so that no lock file is left behind; where the
// file system has no such locks the check right before the rename remains.
class TVerrouDossier
{
public:
    explicit TVerrouDossier(const QString& dossier)
    {
#ifdef Q_OS_UNIX
        Fd = ::open(OctetsDuChemin(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Fd < 0)
            return;
        // Bounded: a holder that never lets go must not stall the start-up.
        for (int essai = 0; essai < 200; ++essai) {
            if (::flock(Fd, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            ::usleep(10000);
        }
        Occupe = true;
#else
        Q_UNUSED(dossier);
#endif
    }
    ~TVerrouDossier()
    {
#ifdef Q_OS_UNIX
        if (Fd >= 0)
            ::close(Fd); // lets go of the lock
#endif
    }
    TVerrouDossier(const TVerrouDossier&) = delete;
    TVerrouDossier& operator=(const TVerrouDossier&) = delete;

    bool Occupe = false; // another held it all along

private:
    int Fd = -1;
};

// Makes the program the type's default application unless some list
// already names one.  Another game or the player may write the list at the
// same time: the default is only added to the list as it was checked, and
// it is checked again right before it is replaced.
bool AssocierParDefaut(const QString& config, const QString& donnees)
{
    // Most starts find a default: no folder made, no lock taken.
    const TDefaut avant = DefautSurLeChemin(config, donnees);
    if (avant != TDefaut::Aucun)
        return avant == TDefaut::Nomme;
    if (!QDir().mkpath(config))
        return false;
    const TVerrouDossier verrou(config);
    if (verrou.Occupe)
        return false;

    const QString liste = config + QStringLiteral("/mimeapps.list");
    for (int essai = 0; essai < 8; ++essai) {
        QByteArray base;
        // An unreadable list is not replaced: it would lose the user's choices.
        if (!LireSiPresent(liste, base))
            return false;
        const TDefaut defaut = DefautSurLeChemin(config, donnees);
        if (defaut != TDefaut::Aucun)
            return defaut == TDefaut::Nomme;
        if (PauseAvantDefaut())
            PauseAvantDefaut()();

        bool changee = false;
        TOptionsEcriture options;
        options.Synchroniser = false;
        options.ModeNouveau = 0644;
        options.AvantRemplacement = [&] {
            QByteArray maintenant;
            changee = !LireSiPresent(liste, maintenant) || maintenant != base;
            return !changee;
        };
        if (RemplacerFichierRegulier(liste, AvecDefaut(base, TypeMimePartie, Id().toLatin1() + ".desktop"), options))
            return true;
        if (!changee)
            return false;
    }
    return false; // rewritten under us again and again
}

// The refreshes held back, and how many holds there are.
struct TRetenue
{
    std::mutex verrou;
    int nombre = 0;
    std::vector<std::function<void()>> enAttente;
};

TRetenue& Retenue()
{
    static TRetenue retenue;
    return retenue;
}

// Started in the background, from a worker thread so that even starting the
// tool costs the start-up nothing (the application waits for the pool's
// work when it ends); when the tool is missing the desktop goes without it.
// A shell started without a copy of this process (a fork would stall the
// window's thread while the page tables are copied, then on every page it
// writes) leaves the tool running on its own and ends at once.
void Rafraichir(const QString& outil, const QString& dossier)
{
    std::function<void()> travail = [outil, dossier] {
        const QString programme = QStandardPaths::findExecutable(outil);
        if (programme.isEmpty())
            return;
#ifdef Q_OS_UNIX
        const QByteArray chemin = QFile::encodeName(programme);
        QByteArray argument = QFile::encodeName(dossier);
        // A folder named through a descriptor of ours (its bytes are not
        // UTF-8): the tool is handed the folder itself, as its descriptor 3.
        int fd = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (NomLisible(dossier) != dossier) {
#ifdef O_PATH
            fd = ::open(argument.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
            fd = ::open(argument.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
            if (fd == 3) { // dup2 onto itself would leave it closed on exec
                const int autre = ::fcntl(fd, F_DUPFD_CLOEXEC, 4);
                ::close(fd);
                fd = autre;
            }
            if (fd < 0) {
                posix_spawn_file_actions_destroy(&actions);
                return;
            }
            posix_spawn_file_actions_adddup2(&actions, fd, 3);
            argument = QByteArrayLiteral("/proc/self/fd/3");
        }
        const char* arguments[] = {"sh", "-c", "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &", chemin.constData(),
                                   argument.constData(), nullptr};
        pid_t shell = -1;
        if (posix_spawn(&shell, "/bin/sh", &actions, nullptr, const_cast<char**>(arguments), environ) == 0)
            waitpid(shell, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (fd >= 0)
            ::close(fd);
#else
        QProcess::startDetached(programme, {dossier});
#endif
    };
    TRetenue& retenue = Retenue();
    {
        const std::lock_guard<std::mutex> garde(retenue.verrou);
        if (retenue.nombre > 0) {
            retenue.enAttente.push_back(std::move(travail));
            return;
        }
    }
    QThreadPool::globalInstance()->start(std::move(travail));
}


// A key's value in the entry's [Desktop Entry] group, as written; empty
// when it has none.
QByteArray ValeurEntree(const QByteArray& entree, const QByteArray& cle)
{
    bool dansGroupe = false;
    for (const QByteArray& ligne : entree.split('\n')) {
        if (EstEntete(ligne)) {
            dansGroupe = ligne.trimmed() == "[Desktop Entry]";
            continue;
        }
        if (dansGroupe && EstCle(ligne, cle))
            return ligne.mid(ligne.indexOf('=') + 1).trimmed();
    }
    return {};
}

// The program an Exec value starts: its first argument, string escapes and
// quoting undone, looked for on PATH when it is a bare name.
QString ProgrammeExec(const QByteArray& exec)
{
    QString valeur;
    const QString brute = QString::fromUtf8(exec);
    for (qsizetype i = 0; i < brute.size(); ++i) {
        if (brute[i] != u'\\' || i + 1 == brute.size()) {
            valeur += brute[i];
            continue;
        }
        switch (brute[++i].unicode()) {
        case u's': valeur += u' '; break;
        case u'n': valeur += u'\n'; break;
        case u't': valeur += u'\t'; break;
        case u'r': valeur += u'\r'; break;
        case u'\\': valeur += u'\\'; break;
        default: valeur += u'\\'; valeur += brute[i];
        }
    }
    QString programme;
    qsizetype i = 0;
    if (valeur.startsWith(u'"')) {
        for (i = 1; i < valeur.size() && valeur[i] != u'"'; ++i) {
            if (valeur[i] == u'\\' && i + 1 < valeur.size())
                ++i;
            programme += valeur[i];
        }
        if (i == valeur.size())
            return {};
    } else {
        programme = valeur.section(u' ', 0, 0);
    }
    programme.replace(QLatin1String("%%"), QLatin1String("%"));
    if (programme.isEmpty() || programme.contains(u'/'))
        return programme;
    return QStandardPaths::findExecutable(programme);
}

// Whether the file at chemin is the program's file itself.
bool EstLeProgramme(const QString& chemin, const QString& cheminProgramme)
{
#ifdef Q_OS_UNIX
    struct stat a, b;
    return !chemin.isEmpty() && ::stat(NomPourLeSysteme(chemin).constData(), &a) == 0
        && ::stat(NomPourLeSysteme(cheminProgramme).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
#else
    return !chemin.isEmpty() && QFileInfo(chemin).canonicalFilePath() == QFileInfo(cheminProgramme).canonicalFilePath();
#endif
}

// Whether the desktop entry that the system's data folders give for the
// program's id starts this very program and opens its saved games: a
// package installed it, and the player's own data must not shadow it.
bool EntreeDuSysteme(const QString& cheminProgramme)
{
    for (const QString& d : DossiersXdg("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")})) {
        const TContenuLu lu =
            LireFichierRegulier(QStringLiteral("%1/applications/%2.desktop").arg(d, Id()), LimiteLecture);
        if (lu.Etat == TLecture::Absent)
            continue;
        // The first one found is the one the desktop takes.
        if (lu.Etat != TLecture::Lu || !lu.Complet || ValeurEntree(lu.Octets, "Hidden") == "true")
            return false;
        const QList<QByteArray> types = ValeurEntree(lu.Octets, "MimeType").split(';');
        return types.contains(QByteArray(TypeMimePartie))
            && EstLeProgramme(ProgrammeExec(ValeurEntree(lu.Octets, "Exec")), cheminProgramme);
    }
    return false;
}

// Whether the file holds exactly these bytes (and is ours to remove).
bool Contient(const QString& chemin, const QByteArray& contenu)
{
    const TContenuLu lu = LireFichierRegulier(chemin, LimiteLecture);
    return lu.Etat == TLecture::Lu && lu.Complet && lu.Octets == contenu;
}

bool Retirer(const QString& chemin)
{
    return QFile::remove(chemin) || !QFileInfo(chemin).isFile();
}

void RetirerSiVides(const QStringList& dossiers)
{
    for (const QString& dossier : dossiers)
        QDir().rmdir(dossier);
}

// The list without the default line the game adds; the defaults group goes
// too when it is the game's (last, after a blank line or alone) and is left
// empty.  Equal to the list when it holds no such line.
QByteArray SansDefaut(const QByteArray& liste, const QByteArray& entree)
{
    QList<QByteArray> lignes = liste.split('\n');
    const bool finDeLigne = lignes.last().isEmpty();
    if (finDeLigne)
        lignes.removeLast();
    QList<QByteArray> gardees;
    bool dansDefauts = false;
    bool retiree = false;
    for (const QByteArray& ligne : lignes) {
        const QByteArray t = ligne.trimmed();
        if (EstEntete(ligne))
            dansDefauts = t == GroupeDefauts;
        else if (dansDefauts && (t == entree || t == entree + ';')) {
            retiree = true;
            continue;
        }
        gardees << ligne;
    }
    if (!retiree)
        return liste;
    qsizetype fin = gardees.size();
    while (fin > 0 && gardees[fin - 1].trimmed().isEmpty())
        --fin;
    if (fin > 0 && gardees[fin - 1].trimmed() == GroupeDefauts && (fin == 1 || gardees[fin - 2].trimmed().isEmpty())) {
        gardees.resize(fin - 1);
        if (gardees.size() > 1 && gardees.last().trimmed().isEmpty() && !gardees[gardees.size() - 2].trimmed().isEmpty())
            gardees.removeLast(); // the blank line put before the group
    }
    return gardees.isEmpty() ? QByteArray() : gardees.join('\n') + (finDeLigne ? "\n" : "");
}

// Takes the game's default line out of the user's list, under the lock the
// registration takes to add it, the player's other lines kept.  A list that
// held nothing else goes.
bool RetirerDefaut(const QString& config)
{
    const QString liste = config + QStringLiteral("/mimeapps.list");
    const QByteArray entree = TypeMimePartie + QByteArrayLiteral("=") + Id().toLatin1() + ".desktop";
    QByteArray base;
    if (!LireSiPresent(liste, base))
        return DefautDansListe(liste, TypeMimePartie) != TDefaut::Illisible; // too large to rewrite: left alone
    if (SansDefaut(base, entree) == base)
        return true;
    const TVerrouDossier verrou(config);
    if (verrou.Occupe)
        return false;
    for (int essai = 0; essai < 8; ++essai) {
        if (!LireSiPresent(liste, base))
            return false;
        const QByteArray nouvelle = SansDefaut(base, entree);
        if (nouvelle == base)
            return true;
        if (nouvelle.trimmed().isEmpty() && !QFileInfo(liste).isSymLink()) {
            // Ours alone: removed, unless the player wrote it meanwhile.
            QByteArray maintenant;
            if (LireSiPresent(liste, maintenant) && maintenant == base)
                return Retirer(liste);
            continue;
        }
        bool changee = false;
        TOptionsEcriture options;
        options.Synchroniser = false;
        options.AvantRemplacement = [&] {
            QByteArray maintenant;
            changee = !LireSiPresent(liste, maintenant) || maintenant != base;
            return !changee;
        };
        if (RemplacerFichierRegulier(liste, nouvelle, options))
            return true;
        if (!changee)
            return false;
    }
    return false;
}

// What earlier starts of this same program wrote into the player's data,
// removed now that a system entry stands for it: the entry when it is the
// game's own for this program; then, with no entry of the game's left
// there (a copy elsewhere keeps its own), the MIME package, the icons and
// the default line.  Other files, and the player's own choice of default,
// stay.
bool RetirerEntreesUtilisateur(const QString& cheminProgramme, const QString& donnees, const QString& config)
{
    const QString nom = Id();
    const QString applications = donnees + QStringLiteral("/applications");
    const QString entree = QStringLiteral("%1/%2.desktop").arg(applications, nom);
    bool ok = true;
    bool entreeRetiree = false;
    if (QFileInfo::exists(entree)) {
        const TContenuLu lu = LireFichierRegulier(entree, LimiteLecture);
        const QString programme = lu.Etat == TLecture::Lu ? ProgrammeExec(ValeurEntree(lu.Octets, "Exec")) : QString();
        if (!EstLeProgramme(programme, cheminProgramme) || lu.Octets != EntreeBureau(programme))
            return true; // another copy's, or the player's own
        ok = Retirer(entree);
        entreeRetiree = ok;
    }

    const QString mime = donnees + QStringLiteral("/mime");
    const QString paquet = QStringLiteral("%1/packages/%2.xml").arg(mime, nom);
    bool paquetRetire = false;
    if (ok && Contient(paquet, PaquetMime())) {
        ok = Retirer(paquet);
        paquetRetire = ok;
    }
    for (const TIcone& icone : Icones(donnees)) {
        QFile ressource(icone.Ressource);
        if (ok && ressource.open(QIODevice::ReadOnly) && Contient(icone.Fichier, ressource.readAll())) {
            ok = Retirer(icone.Fichier);
            const QString apps = QFileInfo(icone.Fichier).path();
            RetirerSiVides({apps, QFileInfo(apps).path()});
        }
    }
    RetirerSiVides({donnees + QStringLiteral("/icons/hicolor"), donnees + QStringLiteral("/icons")});
    ok = ok && RetirerDefaut(config);

    // The caches are made again for what remains, or go with their folder
    // when nothing does.
    if (entreeRetiree) {
        if (!QDir(applications).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden).isEmpty()
            || !QDir(applications).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            Rafraichir(QStringLiteral("update-desktop-database"), applications);
        } else {
            QFile::remove(applications + QStringLiteral("/mimeinfo.cache"));
            RetirerSiVides({applications});
        }
    }
    if (paquetRetire) {
        QFile::remove(mime + QStringLiteral("/application/x-vtl.xml"));
        if (!QDir(mime + QStringLiteral("/packages")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty()) {
            Rafraichir(QStringLiteral("update-mime-database"), mime);
        } else {
            for (const char* cache : {"XMLnamespaces", "aliases", "generic-icons", "globs", "globs2", "icons", "magic",
                                      "mime.cache", "subclasses", "treemagic", "types", "version"})
                QFile::remove(mime + u'/' + QLatin1String(cache));
            RetirerSiVides({mime + QStringLiteral("/application"), mime + QStringLiteral("/packages"), mime});
        }
    }
    return ok;
}

} // namespace

void RetenirRafraichissements()
{
    TRetenue& retenue = Retenue();
    const std::lock_guard<std::mutex> garde(retenue.verrou);
    ++retenue.nombre;
}

void LibererRafraichissements()
{
    std::vector<std::function<void()>> prets;
    {
        TRetenue& retenue = Retenue();
        const std::lock_guard<std::mutex> garde(retenue.verrou);
        if (retenue.nombre == 0 || --retenue.nombre > 0)
            return;
        prets.swap(retenue.enAttente);
    }
    for (std::function<void()>& travail : prets)
        QThreadPool::globalInstance()->start(std::move(travail));
}

bool AssocierTypeFichierBureau(const QString& cheminProgramme)
{
    if (!QDir::isAbsolutePath(cheminProgramme))
        return false;
    ChargerIcones();

    const QString donnees = DossierXdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
    const QString config = DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
    if (EntreeDuSysteme(cheminProgramme))
        return donnees.isEmpty() || config.isEmpty() || RetirerEntreesUtilisateur(cheminProgramme, donnees, config);
    if (donnees.isEmpty() || config.isEmpty())
        return false;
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

void DefinirPauseAvantDefaut(std::function<void()> pause)
{
    PauseAvantDefaut() = std::move(pause);
}
