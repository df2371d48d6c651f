// What the real-display tests share: their own X server, the programs
// they drive (xdotool, the screenshot helper), the windows of a process, and
// the board that the geometry predicts, compared with a screenshot.
#pragma once

#include "model/basetl.h"
#include "pion_a_la_main.h"
#include "colours/tabcouleurs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

// The test's own colours file: a grey background tells the client area
// from the screen's black; the rest are the defaults.
constexpr quint32 CouleurFond = 0x303030;
const QByteArray IniTest = "[Couleurs]\nFond=3158064\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";
// Generous: the sanitizer build starts and draws slowly.
constexpr int Delai = 20000;
const QString Titre = QStringLiteral("Valdrec's Tetralune");

QRgb Rgb(quint32 couleur)
{
    return VersQColor(couleur).rgb();
}

// Children die with the test, however it ends.
void LierAuTest(QProcess& p)
{
#ifdef Q_OS_LINUX
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(p);
#endif
}

struct TResultat
{
    int code = -1;
    QString sortie;
    QString erreurs;
};

TResultat Executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env,
                   int delai = 15000)
{
    QProcess p;
    LierAuTest(p);
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    TResultat r;
    if (!p.waitForFinished(delai)) {
        p.kill();
        p.waitForFinished();
        r.erreurs = QStringLiteral("(timed out)");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.sortie = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    r.erreurs = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

template <typename F>
bool Attendre(F condition, int delai = Delai)
{
    QElapsedTimer chrono;
    chrono.start();
    for (;;) {
        if (condition())
            return true;
        if (chrono.elapsed() > delai)
            return false;
        QTest::qWait(40);
    }
}

// Xvfb on the first free display number, which it reports itself.
class TEcranVirtuel
{
public:
    ~TEcranVirtuel() { Arreter(); }

    QString Demarrer(const QString& xvfb, const QString& journal, const QString& taille = QStringLiteral("1024x768x24"))
    {
        LierAuTest(serveur);
        serveur.setStandardErrorFile(journal);
        // -noreset: the keyboard layout set before the program starts stays
        // when the last client leaves.
        serveur.start(xvfb, {QStringLiteral("-noreset"), QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), taille, QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!serveur.waitForStarted(Delai))
            return QStringLiteral("Xvfb did not start");
        QByteArray lu;
        QElapsedTimer chrono;
        chrono.start();
        while (!lu.contains('\n')) {
            if (serveur.state() != QProcess::Running || chrono.elapsed() > Delai)
                return QStringLiteral("Xvfb gave no display number");
            serveur.waitForReadyRead(200);
            lu += serveur.readAllStandardOutput();
        }
        numero = QStringLiteral(":") + QString::fromLatin1(lu.trimmed());
        return QString();
    }

    void Arreter()
    {
        if (serveur.state() == QProcess::NotRunning)
            return;
        serveur.terminate();
        if (!serveur.waitForFinished(5000)) {
            serveur.kill();
            serveur.waitForFinished();
        }
    }

    QString Display() const { return numero; }

private:
    QProcess serveur;
    QString numero;
};

struct TFenetreX
{
    QString id;
    QString nom;
    QRect cadre; // in screen pixels
};

// The board as the program computes it from the window: the client area is
// all below the menu bar, the status bar's strip included.  The geometry is
// in the program's own pixels; the screen's are the scale times larger.
struct TGeometrie
{
    int menu = 0; // height of the menu bar in screen pixels: the client area starts there
    double echelle = 1;
    int largeur = 0;
    int hauteur = 0; // of the client area
    int T = 0;
    int G = 0;
    int H = 0;

    // The screen pixel that holds the middle of a client pixel, in the window.
    QPoint Fenetre(int x, int y) const
    {
        return QPoint(int(std::floor((x + 0.5) * echelle)), menu + int(std::floor((y + 0.5) * echelle)));
    }
    QPoint CentreCase(int c, int r) const
    {
        return Fenetre(G + (c - 1) * T + T / 2, H + (6 - r) * T + T / 2);
    }
};

// A game as the program must hold it, played by the model itself.
struct TPartieAttendue
{
    TTetralune t;

    void Jouer(int colonne) { PoserPion(t, colonne); }
    void Defaire() { --t.NumCoup; }
    void Refaire() { ++t.NumCoup; }
};

QString Hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

bool ProcheDe(QRgb p, QRgb c)
{
    return qAbs(qRed(p) - qRed(c)) < 60 && qAbs(qGreen(p) - qGreen(c)) < 60 && qAbs(qBlue(p) - qBlue(c)) < 60;
}

// What the geometry predicts for a game, compared with a screenshot of the
// window: for every cell its fill, the two seams that keep the background,
// its grid lines and the disc or hole at its centre; above every column
// its number in the colour of the player to move (or of the winner).
// Returns the first difference, or nothing.
QString Ecarts(const QImage& image, const TGeometrie& g, const TTetralune& partie)
{
    const QRgb fond = Rgb(CouleurFond);
    const QRgb plateau = Rgb(CouleurPlateauDefaut);
    const QRgb joueurs[3] = {fond, Rgb(CouleurJoueur1Defaut), Rgb(CouleurJoueur2Defaut)};
    const int T = g.T;
    auto voir = [&](const char* quoi, int c, int r, int x, int y, QRgb attendue) -> QString {
        const QPoint p = g.Fenetre(x, y);
        const QRgb vue = image.pixel(p) & 0xFFFFFF;
        if (vue == (attendue & 0xFFFFFF))
            return QString();
        return QStringLiteral("cell (%1,%2) %3 at client (%4,%5): %6 instead of %7")
            .arg(c).arg(r).arg(QLatin1String(quoi)).arg(x).arg(y).arg(Hex(vue), Hex(attendue));
    };
    QString e;
    for (int c = 1; c <= NbColonnes; ++c) {
        for (int r = 1; r <= NbLignes; ++r) {
            const int x0 = g.G + (c - 1) * T;
            const int y0 = g.H + (6 - r) * T;
            const QRgb disque = joueurs[partie.Case(c, r) <= 2 ? partie.Case(c, r) : 0];
            if (!(e = voir("fill, top-left", c, r, x0 + 2, y0 + 2, plateau)).isEmpty()
                || !(e = voir("fill, bottom-right", c, r, x0 + T - 2, y0 + T - 2, plateau)).isEmpty()
                || !(e = voir("seam on the right", c, r, x0 + T - 1, y0 + T / 2, fond)).isEmpty()
                || !(e = voir("seam below", c, r, x0 + T / 2, y0 + T - 1, fond)).isEmpty()
                || !(e = voir("left grid line", c, r, x0, y0 + T / 2, plateau)).isEmpty()
                || !(e = voir("top grid line", c, r, x0 + T / 2, y0, plateau)).isEmpty()
                || !(e = voir("disc", c, r, x0 + T / 2, y0 + T / 2, disque)).isEmpty())
                return e;
        }
    }
    const int k = partie.Gagnant != 0 ? partie.Gagnant : (partie.NumCoup & 1) + 1;
    const QRgb numero = joueurs[k];
    const QRgb autre = joueurs[3 - k];
    for (int n = 1; n <= NbColonnes; ++n) {
        int siens = 0;
        int autres = 0;
        for (int y = qMax(0, g.H - T); y < g.H; ++y)
            for (int x = g.G + (n - 1) * T; x < g.G + n * T; ++x) {
                const QRgb p = image.pixel(g.Fenetre(x, y));
                siens += ProcheDe(p, numero);
                autres += ProcheDe(p, autre);
            }
        if (siens < 2 || autres > 0)
            return QStringLiteral("number %1: %2 pixels of %3 and %4 of %5 above the column")
                .arg(n).arg(siens).arg(Hex(numero)).arg(autres).arg(Hex(autre));
    }
    return QString();
}

QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// The variable that marks what a scenario started, with the scenario's
// home for its value.
const QString Marque = QStringLiteral("VTL_ESSAI");

// A player's session with a home of its own: on X11, no desktop named, no
// scaling and no XDG folders but those the test sets.  No session bus
// either, and none launched on demand: without an address, D-Bus starts a
// daemon of its own for the display, which outlives the game.
QProcessEnvironment EnvironnementJoueur(const QString& maison)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"WAYLAND_DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX",
                          "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QT_QPA_PLATFORMTHEME",
                          "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        env.remove(QString::fromLatin1(v));
    QDir().mkpath(maison + QStringLiteral("/run"));
    QFile::setPermissions(maison + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), maison);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), maison + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + maison + QStringLiteral("/run/aucun-bus"));
    env.insert(Marque, maison);
    return env;
}

// The processes still running with the mark of the scenario whose home
// this is, as "PID name".
QStringList Survivants(const QString& maison)
{
    QStringList restants;
    const QByteArray cherche = '\0' + Marque.toLatin1() + '=' + QFile::encodeName(maison) + '\0';
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool nombre = false;
        pid.toLongLong(&nombre);
        if (!nombre)
            continue;
        if (('\0' + Lire(proc.filePath(pid + QStringLiteral("/environ")))).contains(cherche))
            restants << pid + QLatin1Char(' ') + QString::fromLocal8Bit(Lire(proc.filePath(pid + QStringLiteral("/comm")))).trimmed();
    }
    return restants;
}

// Nothing that the scenario started outlives it; what does is named, then killed.
inline bool RienNeSurvit(const QString& maison, QString& restants)
{
    QStringList vus;
    if (Attendre([&] { return (vus = Survivants(maison)).isEmpty(); }, 5000))
        return true;
    restants = QStringLiteral("left running after the scenario: ") + vus.join(QLatin1String(", "));
#ifdef Q_OS_LINUX
    for (const QString& v : vus)
        ::kill(pid_t(v.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
#endif
    return false;
}

// The program's own copy in a folder of its own, with the test's colours;
// empty when it could not be made.
QString InstallerJeu(const QString& exe, const QString& dossier)
{
    QDir().mkpath(dossier);
    const QString copie = QDir(dossier).filePath(QStringLiteral("VTL"));
    if (!QFile::copy(exe, copie) || !Ecrire(QDir(dossier).filePath(QStringLiteral("VTL.ini")), IniTest))
        return QString();
    QFile::setPermissions(copie, QFile::permissions(exe));
    return copie;
}

// The programs a scenario starts, each writing its output and errors into
// the scenario's folder (sortie-N.txt, erreurs-N.txt, N in the order of
// starting).
class TLances
{
public:
    QProcess* Lancer(const QString& journaux, const QString& travail, const QString& programme,
                     const QStringList& arguments, const QProcessEnvironment& env)
    {
        auto p = std::make_unique<QProcess>();
        LierAuTest(*p);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(travail);
        p->setStandardOutputFile(QDir(journaux).filePath(QStringLiteral("sortie-%1.txt").arg(lances.size())));
        p->setStandardErrorFile(QDir(journaux).filePath(QStringLiteral("erreurs-%1.txt").arg(lances.size())));
        p->start(programme, arguments);
        p->waitForStarted(Delai);
        lances.push_back(std::move(p));
        return lances.back().get();
    }

    int Nombre() const { return int(lances.size()); }

    static QString Journal(const QString& journaux, int i)
    {
        return QString::fromLocal8Bit(Lire(QDir(journaux).filePath(QStringLiteral("erreurs-%1.txt").arg(i))));
    }

    // Killed at once: a window manager may take its time over a polite end.
    void Arreter()
    {
        for (auto& p : lances)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        lances.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> lances;
};

} // namespace

// The menu bar ends where the background starts; the client area's size in
// the program's pixels follows from the window's size on the screen.
inline bool Mesurer(const QImage& image, double echelle, TGeometrie& g)
{
    if (image.isNull())
        return false;
    const QRgb fond = Rgb(CouleurFond) & 0xFFFFFF;
    const int limite = int(80 * echelle);
    int y = 0;
    while (y < limite
           && ((image.pixel(2, y) & 0xFFFFFF) != fond || (image.pixel(image.width() - 3, y) & 0xFFFFFF) != fond))
        ++y;
    if (y < 5 || y >= limite)
        return false;
    g.menu = y;
    g.echelle = echelle;
    g.largeur = qRound(image.width() / echelle);
    g.hauteur = qRound((image.height() - y) / echelle);
    g.T = qMin(g.largeur, g.hauteur) / 9;
    g.G = (g.largeur - 7 * g.T) / 2;
    g.H = (g.hauteur - 6 * g.T) / 2;
    return true;
}

// One X display as a test drives it: xdotool for the windows, keys and
// clicks, the screenshot helper for what it shows.
class TSessionX
{
public:
    TSessionX(QString xdotool, QString capture, QString dossier, QProcessEnvironment env)
        : xdotool(std::move(xdotool)), capture(std::move(capture)), dossier(std::move(dossier)), env(std::move(env))
    {
    }

    QString X(const QStringList& arguments, bool* ok = nullptr) const
    {
        const TResultat r = Executer(xdotool, arguments, env);
        if (ok)
            *ok = r.code == 0;
        return r.sortie;
    }

    TFenetreX Decrire(const QString& id) const
    {
        TFenetreX f{id, {}, {}};
        bool ok = false;
        f.nom = X({QStringLiteral("getwindowname"), id}, &ok);
        const QString geo = X({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QHash<QString, int> v;
        for (const QString& ligne : geo.split(QLatin1Char('\n'))) {
            const qsizetype egal = ligne.indexOf(QLatin1Char('='));
            if (egal > 0)
                v.insert(ligne.left(egal), ligne.mid(egal + 1).toInt());
        }
        if (ok && v.contains(QStringLiteral("WIDTH")))
            f.cadre = QRect(v.value(QStringLiteral("X")), v.value(QStringLiteral("Y")), v.value(QStringLiteral("WIDTH")),
                            v.value(QStringLiteral("HEIGHT")));
        return f;
    }

    // The visible windows of a process.
    QList<TFenetreX> Fenetres(qint64 pid) const
    {
        QList<TFenetreX> liste;
        const QString ids =
            X({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const TFenetreX f = Decrire(id.trimmed());
            if (f.cadre.isValid())
                liste << f;
        }
        return liste;
    }

    QImage Capture() const
    {
        const QString png = QDir(dossier).filePath(QStringLiteral("ecran.png"));
        QFile::remove(png);
        const TResultat r = Executer(capture, {png}, env);
        if (r.code != 0)
            qWarning("capture_ecran: %s", qPrintable(r.erreurs));
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }

    QImage Capture(const TFenetreX& f) const { return Capture().copy(f.cadre); }

    void Focaliser(const TFenetreX& f) const { X({QStringLiteral("windowfocus"), QStringLiteral("--sync"), f.id}); }

    void Touche(const TFenetreX& f, const QString& touche) const
    {
        Focaliser(f);
        X({QStringLiteral("key"), touche});
    }

    void Cliquer(const TFenetreX& f, QPoint point, int bouton) const
    {
        X({QStringLiteral("mousemove"), QStringLiteral("--window"), f.id, QString::number(point.x()),
           QString::number(point.y())});
        X({QStringLiteral("click"), QString::number(bouton)});
    }

    const QProcessEnvironment& Environnement() const { return env; }

private:
    QString xdotool;
    QString capture;
    QString dossier;
    QProcessEnvironment env;
};
