// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ecran_reel.h"

#include "colours/tabcouleurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

// Runs the real program on a virtual X screen and judges what it paints. TEcranVirtuel starts the
// server and learns its display number, EnvironnementJoueur prepares a separate home, TLances
// starts programs, and TSessionX finds windows, sends input and takes captures through outside
// tools. Mesurer must fill a TGeometrie from a capture before Ecarts can compare the picture with
// a game record. The Marque variable set in the environment is what Survivants searches for
// afterwards, so processes that outlive a scenario can be found and killed.
const QByteArray IniTest = "[Couleurs]\nFond=3158064\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";
const QString Titre = QStringLiteral("Valdrec's Tetralune");
const QString Marque = QStringLiteral("VTL_ESSAI");

QRgb Rgb(quint32 couleur)
{
    // Colours are stored as 0x00BBGGRR but QRgb is 0xAARRGGBB, so red and blue trade places: 255
    // is red and becomes 0xFFFF0000.
    return VersQColor(couleur).rgb();
}

void LierAuTest(QProcess& p)
{
#ifdef Q_OS_LINUX
    // Runs in the child between fork and exec, and the setting survives exec, so a crashed test
    // does not leave its children behind. The kernel ties it to the thread that started the child,
    // which must therefore live as long as the child is needed.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(p);
#endif
}

TResultat Executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env,
                   int delai)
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
    // A crash has no useful exit code; -1 keeps it from being taken for success.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.sortie = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    r.erreurs = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

QString TEcranVirtuel::Demarrer(const QString& xvfb, const QString& journal, const QString& taille)
{
    LierAuTest(serveur);
    // Only the error output goes to a file. Standard output stays a pipe, because -displayfd 1
    // makes the server write its display number there.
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
    // The server picks a free number and ends it with a newline. Waiting for the newline avoids
    // using half a number when the bytes arrive in pieces.
    while (!lu.contains('\n')) {
        // A server that has died ends the wait at once instead of using up the whole delay.
        if (serveur.state() != QProcess::Running || chrono.elapsed() > Delai)
            return QStringLiteral("Xvfb gave no display number");
        serveur.waitForReadyRead(200);
        lu += serveur.readAllStandardOutput();
    }
    // For example, "99\n" becomes ":99", the form DISPLAY takes.
    numero = QStringLiteral(":") + QString::fromLatin1(lu.trimmed());
    return QString();
}

void TEcranVirtuel::Arreter()
{
    if (serveur.state() == QProcess::NotRunning)
        return;
    // A polite stop first lets the server remove its lock file and socket; it is killed only if it
    // is still there after 5 seconds.
    serveur.terminate();
    if (!serveur.waitForFinished(5000)) {
        serveur.kill();
        serveur.waitForFinished();
    }
}

QString Hex(QRgb c)
{
    // The mask drops the alpha byte and the padding keeps six digits: 0xFF0000FF gives "#0000ff".
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

bool ProcheDe(QRgb p, QRgb c)
{
    // The tolerance accepts the blended pixels at the edges of drawn digits, which exact equality
    // would miss.
    return qAbs(qRed(p) - qRed(c)) < 60 && qAbs(qGreen(p) - qGreen(c)) < 60 && qAbs(qBlue(p) - qBlue(c)) < 60;
}

QString Ecarts(const QImage& image, const TGeometrie& g, const TTetralune& partie)
{
    const QRgb fond = Rgb(CouleurFond);
    const QRgb plateau = Rgb(CouleurPlateauDefaut);
    // Indexed by cell value: 0 is an empty cell, through which the background shows.
    const QRgb joueurs[3] = {fond, Rgb(CouleurJoueur1Defaut), Rgb(CouleurJoueur2Defaut)};
    const int T = g.T;
    // Returns an empty text when the pixel matches exactly, alpha aside. The coordinates are
    // relative to the client area, and g.Fenetre turns them into a position in the capture.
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
            // Row 1 is at the bottom. With H = 90 and T = 60, row 1 starts at y = 390 and row 6 at
            // y = 90.
            const int y0 = g.H + (6 - r) * T;
            // A value above 2 falls back to 0, which keeps the index inside the array.
            const QRgb disque = joueurs[partie.Case(c, r) <= 2 ? partie.Case(c, r) : 0];
            // The chain stops at the first difference, leaving its text in e. In a cell of T = 60,
            // offsets 0 and 58 must show the board and offset 59, the seam, the background.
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
    // The numbers take the winner's colour, or else that of the player to move: NumCoup 0 gives 1,
    // NumCoup 1 gives 2. The other player is then 3 - k.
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
        // Some pixels must have the expected colour and none the other player's, so numbers left
        // in the previous colour are caught.
        if (siens < 2 || autres > 0)
            return QStringLiteral("number %1: %2 pixels of %3 and %4 of %5 above the column")
                .arg(n).arg(siens).arg(Hex(numero)).arg(autres).arg(Hex(autre));
    }
    return QString();
}

QProcessEnvironment EnvironnementJoueur(const QString& maison)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Desktop, theme and scale settings of the person running the tests would change the window's
    // look or size, and the XDG folders would lead outside the scratch home.
    for (const char* v : {"WAYLAND_DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX",
                          "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QT_QPA_PLATFORMTHEME",
                          "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        env.remove(QString::fromLatin1(v));
    QDir().mkpath(maison + QStringLiteral("/run"));
    // The runtime folder must be open to its owner alone; Qt checks this and complains otherwise.
    QFile::setPermissions(maison + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), maison);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), maison + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Names a socket that nothing here creates. With the variable merely removed, a D-Bus client
    // could look for a session bus or launch one.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + maison + QStringLiteral("/run/aucun-bus"));
    env.insert(Marque, maison);
    return env;
}

QStringList Survivants(const QString& maison)
{
    QStringList restants;
    // Entries in environ are separated by NUL bytes. Having one on both sides matches the whole
    // entry, so "/tmp/a" does not also find "/tmp/ab".
    const QByteArray cherche = '\0' + Marque.toLatin1() + '=' + QFile::encodeName(maison) + '\0';
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool nombre = false;
        pid.toLongLong(&nombre);
        if (!nombre)
            continue;
        // The first entry has no NUL before it, so one is added to let it match too.
        if (('\0' + Lire(proc.filePath(pid + QStringLiteral("/environ")))).contains(cherche))
            restants << pid + QLatin1Char(' ') + QString::fromLocal8Bit(Lire(proc.filePath(pid + QStringLiteral("/comm")))).trimmed();
    }
    return restants;
}

bool RienNeSurvit(const QString& maison, QString& restants)
{
    QStringList vus;
    // Each look stores its list in vus, so after a timeout the message and the kills use the last
    // one seen.
    if (Attendre([&] { return (vus = Survivants(maison)).isEmpty(); }, 5000))
        return true;
    restants = QStringLiteral("left running after the scenario: ") + vus.join(QLatin1String(", "));
#ifdef Q_OS_LINUX
    // Each entry reads like "1234 VTL", so the part before the first space is the process number.
    for (const QString& v : vus)
        ::kill(pid_t(v.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
#endif
    return false;
}

QString InstallerJeu(const QString& exe, const QString& dossier)
{
    QDir().mkpath(dossier);
    const QString copie = QDir(dossier).filePath(QStringLiteral("VTL"));
    // QFile::copy does not overwrite, so a folder that already holds a VTL gives the empty result,
    // as any failure here does.
    if (!QFile::copy(exe, copie) || !Ecrire(QDir(dossier).filePath(QStringLiteral("VTL.ini")), IniTest))
        return QString();
    QFile::setPermissions(copie, QFile::permissions(exe));
    return copie;
}

QProcess* TLances::Lancer(const QString& journaux, const QString& travail, const QString& programme,
                      const QStringList& arguments, const QProcessEnvironment& env)
{
    auto p = std::make_unique<QProcess>();
    LierAuTest(*p);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(travail);
    // The number is the index this process will have in lances, which is also what Journal
    // expects. It holds for both files because the push comes last; after Arreter, numbering
    // starts again at 0.
    p->setStandardOutputFile(QDir(journaux).filePath(QStringLiteral("sortie-%1.txt").arg(lances.size())));
    p->setStandardErrorFile(QDir(journaux).filePath(QStringLiteral("erreurs-%1.txt").arg(lances.size())));
    p->start(programme, arguments);
    p->waitForStarted(Delai);
    lances.push_back(std::move(p));
    // The vector owns the process through a pointer, so this address stays valid as more are
    // launched, but not after Arreter.
    return lances.back().get();
}

QString TLances::Journal(const QString& journaux, int i)
{
    return QString::fromLocal8Bit(Lire(QDir(journaux).filePath(QStringLiteral("erreurs-%1.txt").arg(i))));
}

void TLances::Arreter()
{
    for (auto& p : lances)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
    lances.clear();
}

bool Mesurer(const QImage& image, double echelle, TGeometrie& g)
{
    if (image.isNull())
        return false;
    const QRgb fond = Rgb(CouleurFond) & 0xFFFFFF;
    const int limite = int(80 * echelle);
    int y = 0;
    // Goes down from the top to the first row that shows the background near both edges, which is
    // taken as the top of the client area. The search covers 80 logical pixels, 160 at scale 2.
    while (y < limite
           && ((image.pixel(2, y) & 0xFFFFFF) != fond || (image.pixel(image.width() - 3, y) & 0xFFFFFF) != fond))
        ++y;
    if (y < 5 || y >= limite)
        return false;
    g.menu = y;
    g.echelle = echelle;
    g.largeur = qRound(image.width() / echelle);
    g.hauteur = qRound((image.height() - y) / echelle);
    // A 1200 by 1140 capture at scale 2 with y = 60 gives a client area of 600 by 540, hence T =
    // 60, G = 90 and H = 90.
    g.T = qMin(g.largeur, g.hauteur) / 9;
    g.G = (g.largeur - 7 * g.T) / 2;
    g.H = (g.hauteur - 6 * g.T) / 2;
    return true;
}

TSessionX::TSessionX(QString xdotool, QString capture, QString dossier, QProcessEnvironment env)
    : xdotool(std::move(xdotool)), capture(std::move(capture)), dossier(std::move(dossier)), env(std::move(env))
{
}

QString TSessionX::X(const QStringList& arguments, bool* ok) const
{
    const TResultat r = Executer(xdotool, arguments, env);
    if (ok)
        *ok = r.code == 0;
    return r.sortie;
}

TFenetreX TSessionX::Decrire(const QString& id) const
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
    // The frame stays invalid when the name query failed or no size came back, as for a window
    // that closed meanwhile; Fenetres drops such entries.
    if (ok && v.contains(QStringLiteral("WIDTH")))
        f.cadre = QRect(v.value(QStringLiteral("X")), v.value(QStringLiteral("Y")), v.value(QStringLiteral("WIDTH")),
                        v.value(QStringLiteral("HEIGHT")));
    return f;
}

QList<TFenetreX> TSessionX::Fenetres(qint64 pid) const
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

QImage TSessionX::Capture() const
{
    const QString png = QDir(dossier).filePath(QStringLiteral("ecran.png"));
    // Without this, a failed capture would hand back the previous picture. As it is, the image
    // comes back null, which Mesurer refuses.
    QFile::remove(png);
    const TResultat r = Executer(capture, {png}, env);
    if (r.code != 0)
        qWarning("capture_ecran: %s", qPrintable(r.erreurs));
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

void TSessionX::Focaliser(const TFenetreX& f) const
{
    // With --sync the tool waits for the focus to change before it returns, so input sent next
    // does not go to the old window.
    X({QStringLiteral("windowfocus"), QStringLiteral("--sync"), f.id});
}

void TSessionX::Touche(const TFenetreX& f, const QString& touche) const
{
    Focaliser(f);
    // No window is named, so the key goes to whichever one has the focus; Focaliser must come
    // first.
    X({QStringLiteral("key"), touche});
}

void TSessionX::Cliquer(const TFenetreX& f, QPoint point, int bouton) const
{
    // The point is relative to the window. The click below acts wherever the pointer is, so the
    // move has to be done before it.
    X({QStringLiteral("mousemove"), QStringLiteral("--window"), f.id, QString::number(point.x()),
       QString::number(point.y())});
    X({QStringLiteral("click"), QString::number(bouton)});
}
