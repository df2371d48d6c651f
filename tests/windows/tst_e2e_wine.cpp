// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build as a player gets it, under Wine on an X display of its
// own: the silent install of the setup program, the game started from the
// Start-menu shortcut's target, played by keys and clicks with the board
// checked on screenshots, saved through the dialog, reopened from the
// command line; the registry's entries; the silent uninstall, which leaves
// the saved game and nothing else.  A Linux program: Wine, Xvfb, xdotool
// and the screenshot helper are driven from here.
//   VTL_SETUP=…-setup.exe VTL_CAPTURE=…/capture_ecran tst_e2e_wine

#include "support/ecran_reel.h"

#include <QDirIterator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// A Windows path in the prefix, as a Linux one: C: is drive_c, through the
// prefix's own drive links.
QString CheminLinux(const QString& prefixe, const QString& windows)
{
    if (windows.size() < 3 || windows[1] != u':')
        return QString();
    QString reste = windows.mid(3);
    reste.replace(u'\\', u'/');
    return QStringLiteral("%1/dosdevices/%2:/%3").arg(prefixe, windows.left(1).toLower(), reste);
}

// The target of a shortcut file: the local path its link information holds.
QString CibleRaccourci(const QByteArray& lnk)
{
    auto mot32 = [&lnk](qsizetype o) { return o + 4 <= lnk.size() ? qFromLittleEndian<quint32>(lnk.constData() + o) : 0u; };
    if (lnk.size() < 0x4C || mot32(0) != 0x4C)
        return QString();
    const quint32 drapeaux = mot32(0x14);
    qsizetype o = 0x4C;
    if (drapeaux & 0x1) // the item id list comes first
        o += 2 + qFromLittleEndian<quint16>(lnk.constData() + o);
    if (!(drapeaux & 0x2) || o + 0x1C > lnk.size())
        return QString();
    const qsizetype base = o + qsizetype(mot32(o + 0x10));
    if (base >= lnk.size())
        return QString();
    return QString::fromLatin1(lnk.constData() + base);
}

// Every entry below the folder, links named but never followed (Wine links
// the user's folders to the home).
QSet<QString> Arbre(const QString& dossier)
{
    QSet<QString> vus;
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        vus.insert(it.next().mid(dossier.size()));
    return vus;
}

QString PremiereDifference(const QByteArray& vu, const QByteArray& attendu)
{
    return vu == attendu ? QString()
                         : QStringLiteral("%1 bytes instead of %2").arg(vu.size()).arg(attendu.size());
}

} // namespace

class TestE2eWine : public QObject
{
    Q_OBJECT

private:
    TEcranVirtuel ecran;
    QTemporaryDir bac;
    QString wine;
    QString wineserver;
    QString xdotool;
    QString capture;
    QString setup;
    TLances lances;

    QString Prefixe() const { return bac.filePath(QStringLiteral("prefixe")); }
    QString Maison() const { return bac.filePath(QStringLiteral("maison")); }

    QProcessEnvironment Environnement() const
    {
        QProcessEnvironment env = EnvironnementJoueur(Maison());
        env.insert(QStringLiteral("DISPLAY"), ecran.Display());
        env.insert(QStringLiteral("WINEPREFIX"), Prefixe());
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
        for (const char* v : {"QT_QPA_PLATFORM", "WINEQT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        return env;
    }

    TSessionX Session() const { return TSessionX(xdotool, capture, bac.path(), Environnement()); }

    TResultat Wine(const QStringList& arguments, int delai = 120000)
    {
        return Executer(wine, arguments, Environnement(), delai);
    }

    // Waits until nothing runs in the prefix any more.
    void AttendreWine() { Executer(wineserver, {QStringLiteral("-w")}, Environnement(), 120000); }

    // A value under a key of the registry, by Windows' own reg tool: the
    // default value when nom is empty; null when there is none.
    QString Valeur(const QString& cle, const QString& nom = QString())
    {
        QStringList arguments{QStringLiteral("reg"), QStringLiteral("query"), cle};
        arguments << (nom.isEmpty() ? QStringList{QStringLiteral("/ve")} : QStringList{QStringLiteral("/v"), nom});
        const TResultat r = Wine(arguments);
        if (r.code != 0)
            return QString();
        for (const QString& ligne : r.sortie.split(QLatin1Char('\n'))) {
            const qsizetype type = ligne.indexOf(QLatin1String("REG_SZ"));
            if (type >= 0)
                return ligne.mid(type + 6).trimmed().remove(u'\r');
        }
        return QString();
    }

    bool CleExiste(const QString& cle)
    {
        return Wine({QStringLiteral("reg"), QStringLiteral("query"), cle}).code == 0;
    }

    bool AttendrePrincipale(qint64 pid, TFenetreX& f)
    {
        return Attendre([&] {
            for (const TFenetreX& v : Session().Fenetres(pid))
                if (v.nom.startsWith(Titre) && v.cadre.width() >= 300 && v.cadre.height() >= 350) {
                    f = v;
                    return true;
                }
            return false;
        }, 60000);
    }

    bool AttendreAutre(qint64 pid, const TFenetreX& principale, TFenetreX& autre)
    {
        return Attendre([&] {
            for (const TFenetreX& v : Session().Fenetres(pid))
                if (v.id != principale.id) {
                    autre = v;
                    return true;
                }
            return false;
        });
    }

    // Measured again on every screenshot: Wine may settle the window's
    // size after it is mapped.
    // Ctrl+Q on a game under way, and "Oui" to the question.
    bool Quitter(QProcess* vtl, const TFenetreX& f)
    {
        Session().Touche(f, QStringLiteral("ctrl+q"));
        TFenetreX question;
        if (!AttendreAutre(vtl->processId(), f, question))
            return false;
        Session().Touche(question, QStringLiteral("alt+o"));
        return vtl->waitForFinished(Delai);
    }

    bool AttendreEcran(TFenetreX& f, TGeometrie& g, const TTetralune& partie, QString& ecart)
    {
        return Attendre([&] {
            f = Session().Decrire(f.id);
            const QImage image = Session().Capture(f);
            if (!::Mesurer(image, 1, g)) {
                ecart = QStringLiteral("the menu bar's bottom was not found");
                return false;
            }
            ecart = Ecarts(image, g, partie);
            return ecart.isEmpty();
        });
    }

private slots:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
        if (wineserver.isEmpty())
            wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"), {QStringLiteral("/usr/lib/wine")});
        if (xvfb.isEmpty() || xdotool.isEmpty() || wine.isEmpty() || wineserver.isEmpty())
            QSKIP("Wine, Xvfb or xdotool is not installed (scripts/test-windows installs them)");
        setup = qEnvironmentVariable("VTL_SETUP");
        capture = qEnvironmentVariable("VTL_CAPTURE");
        QVERIFY2(QFileInfo(setup).isFile(), "VTL_SETUP must name the setup program that scripts/windows builds");
        QVERIFY2(QFileInfo(capture).isExecutable(), "VTL_CAPTURE must name the screenshot helper");
        QVERIFY(bac.isValid());
        const QString erreur = ecran.Demarrer(xvfb, bac.filePath(QStringLiteral("xvfb.txt")));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        // Wine's first start, in the test's own prefix.
        QVERIFY(QDir().mkpath(Maison()));
        Wine({QStringLiteral("wineboot"), QStringLiteral("-i")}, 300000);
        AttendreWine();
        QVERIFY(QFileInfo(Prefixe() + QStringLiteral("/drive_c/windows")).isDir());
    }

    void cleanupTestCase()
    {
        lances.Arreter();
        if (!wineserver.isEmpty() && QFileInfo(Prefixe()).isDir())
            Executer(wineserver, {QStringLiteral("-k")}, Environnement());
        QString restants;
        const bool seul = RienNeSurvit(Maison(), restants);
        ecran.Arreter();
        if (!seul)
            qWarning("%s", qPrintable(restants));
    }

    void installeJoueDesinstalle()
    {
        const QSet<QString> avant = Arbre(Prefixe() + QStringLiteral("/drive_c"));

        // Silent, per user, no administrator.
        const QString setupWindows = QStringLiteral("Z:") + QString(setup).replace(u'/', u'\\');
        TResultat r = Wine({setupWindows, QStringLiteral("/S")}, 300000);
        AttendreWine();
        QVERIFY2(r.code == 0, qPrintable(r.erreurs));

        // The Start-menu shortcut, and the program it starts.
        const QString menu = Prefixe() + QStringLiteral("/drive_c/users");
        QString raccourci;
        QDirIterator it(menu, {QStringLiteral("*.lnk")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString lnk = it.next();
            if (lnk.contains(QLatin1String("/Start Menu/Programs/")))
                raccourci = lnk;
        }
        QVERIFY2(!raccourci.isEmpty(), "no shortcut in the Start menu");
        const QString cible = CibleRaccourci(Lire(raccourci));
        QVERIFY2(cible.endsWith(QLatin1String("\\VTL.exe")), qPrintable(cible));
        QVERIFY2(cible.contains(QLatin1String("\\AppData\\Local\\Programs\\")), qPrintable(cible));
        const QString exe = CheminLinux(Prefixe(), cible);
        QVERIFY2(QFileInfo(exe).isFile(), qPrintable(exe));
        // The test's colours, beside the program, where it keeps them.
        QVERIFY(Ecrire(QFileInfo(exe).path() + QStringLiteral("/VTL.ini"), IniTest));

        // Started as the shortcut starts it, played by keys and clicks.
        QProcess* vtl = lances.Lancer(bac.path(), Maison(), wine, {cible}, Environnement());
        TFenetreX f;
        QVERIFY2(AttendrePrincipale(vtl->processId(), f), qPrintable(TLances::Journal(bac.path(), 0)));
        TGeometrie g;
        QVERIFY2(::Mesurer(Session().Capture(f), 1, g), "the menu bar's bottom was not found");
        TPartieAttendue attendue;
        QString ecart;
        Session().Touche(f, QStringLiteral("ctrl+n"));
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        for (const int c : {4, 3, 4, 5}) {
            if (c == 3)
                Session().Cliquer(f, g.CentreCase(c, 4), 1);
            else
                Session().Touche(f, QString::number(c));
            attendue.Jouer(c);
            QVERIFY2(AttendreEcran(f, g, attendue.t, ecart),
                     qPrintable(QStringLiteral("move %1: %2").arg(attendue.t.NumCoup).arg(ecart)));
        }

        // Saved through the dialog, in the player's documents.
        QStringList utilisateurs = QDir(Prefixe() + QStringLiteral("/drive_c/users")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        utilisateurs.removeAll(QStringLiteral("Public"));
        QCOMPARE(utilisateurs.size(), 1);
        const QString documents = QStringLiteral("C:\\users\\%1\\Documents\\").arg(utilisateurs.first());
        const QString nomTape = documents + QStringLiteral("partie 1.vtl");
        Session().Touche(f, QStringLiteral("ctrl+e"));
        TFenetreX dialogue;
        QVERIFY2(AttendreAutre(vtl->processId(), f, dialogue), "no save dialog");
        Session().Focaliser(dialogue);
        Session().X({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), nomTape});
        Session().X({QStringLiteral("key"), QStringLiteral("Return")});
        const QString sauvee = CheminLinux(Prefixe(), nomTape);
        QVERIFY2(Attendre([&] { return PremiereDifference(Lire(sauvee), attendue.t.VersOctets()).isEmpty(); }),
                 qPrintable(PremiereDifference(Lire(sauvee), attendue.t.VersOctets())));
        QVERIFY2(Quitter(vtl, f), "still running after Ctrl+Q and \"Oui\"");

        // Reopened from the command line, by a name outside the ANSI code
        // page: the board shows it.
        const QString nomWindows = documents + QStringLiteral("partie 日本.vtl");
        QVERIFY(QFile::copy(sauvee, CheminLinux(Prefixe(), nomWindows)));
        QProcess* rouvert = lances.Lancer(bac.path(), Maison(), wine, {cible, nomWindows}, Environnement());
        QVERIFY2(AttendrePrincipale(rouvert->processId(), f), qPrintable(TLances::Journal(bac.path(), 1)));
        QCOMPARE(f.nom, QStringLiteral("%1 [%2]").arg(Titre, nomWindows));
        QVERIFY2(::Mesurer(Session().Capture(f), 1, g), "the menu bar's bottom was not found");
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        QVERIFY2(Quitter(rouvert, f), "still running after Ctrl+Q and \"Oui\"");
        AttendreWine();

        // The four entries, in the user's own classes.
        const QString classes = QStringLiteral("HKCU\\Software\\Classes\\");
        QCOMPARE(Valeur(classes + QStringLiteral(".vtl")), QStringLiteral("Vtl"));
        QCOMPARE(Valeur(classes + QStringLiteral("Vtl")), QStringLiteral("Partie de Tetralune"));
        QCOMPARE(Valeur(classes + QStringLiteral("Vtl\\DefaultIcon")), cible + QStringLiteral(",0"));
        QCOMPARE(Valeur(classes + QStringLiteral("Vtl\\shell\\open\\command")),
                 QLatin1Char('"') + cible + QStringLiteral("\" \"%1\""));

        // The entry of the installed apps, whose command uninstalls.
        const QString applis = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
        r = Wine({QStringLiteral("reg"), QStringLiteral("query"), applis});
        QString entree;
        for (const QString& ligne : r.sortie.split(QLatin1Char('\n')))
            if (ligne.trimmed().startsWith(QLatin1String("HKEY_")) && Valeur(ligne.trimmed(), QStringLiteral("DisplayName")) == Titre)
                entree = ligne.trimmed();
        QVERIFY2(!entree.isEmpty(), qPrintable(r.sortie));
        QCOMPARE(Valeur(entree, QStringLiteral("Publisher")), Titre);
        QVERIFY(!Valeur(entree, QStringLiteral("DisplayVersion")).isEmpty());
        QVERIFY(!Valeur(entree, QStringLiteral("DisplayIcon")).isEmpty());
        QString desinstaller = Valeur(entree, QStringLiteral("UninstallString"));
        QVERIFY(!desinstaller.isEmpty());
        desinstaller.remove(u'"');
        r = Wine({desinstaller, QStringLiteral("/S")}, 300000);
        AttendreWine(); // the uninstaller goes on from a copy of itself
        QVERIFY2(r.code == 0, qPrintable(r.erreurs));

        // Nothing left but the saved game (the documents are the home's).
        QVERIFY(!CleExiste(classes + QStringLiteral(".vtl")));
        QVERIFY(!CleExiste(classes + QStringLiteral("Vtl")));
        QVERIFY(!CleExiste(entree));
        QCOMPARE(Lire(sauvee), attendue.t.VersOctets());
        QStringList restes;
        for (const QString& e : Arbre(Prefixe() + QStringLiteral("/drive_c")) - avant)
            // Wine's own traces of running programs, and the per-user
            // programs folder, which Windows has and Wine makes on demand.
            if (!e.contains(QLatin1String("/Temp/")) && !e.endsWith(QLatin1String("/Temp"))
                && !e.endsWith(QLatin1String("/AppData/Local/Programs")))
                restes << e;
        restes.sort();
        QVERIFY2(restes.isEmpty(), qPrintable(restes.join(QLatin1String(", "))));
    }
};

QTEST_GUILESS_MAIN(TestE2eWine)
#include "tst_e2e_wine.moc"
