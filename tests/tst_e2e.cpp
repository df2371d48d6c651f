// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on a real X display of its own (Xvfb), driven as a
// player drives it: X key presses and clicks (xdotool), the right-click
// menu, the real boxes and file dialogs.  What is checked is what the
// player and the disk see: screenshots, the saved files' bytes and the
// desktop's file type.  The per-user install has its own test
// (installation.test.sh).

#include "support/ecran_reel.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#endif


namespace {

// Without a game the client area shows the background alone, up to the
// status bar.
QString FondSeul(const QImage& image, const TGeometrie& g)
{
    const QRgb fond = Rgb(CouleurFond);
    for (int y = 0; y < g.hauteur - 19; y += 3)
        for (int x = 0; x < g.largeur; x += 3)
            if ((image.pixel(g.Fenetre(x, y)) & 0xFFFFFF) != (fond & 0xFFFFFF))
                return QStringLiteral("client (%1,%2) is %3, not the background")
                    .arg(x).arg(y).arg(Hex(image.pixel(g.Fenetre(x, y))));
    return QString();
}

QString PremiereDifference(const QByteArray& vu, const QByteArray& attendu)
{
    if (vu == attendu)
        return QString();
    const qsizetype n = qMin(vu.size(), attendu.size());
    qsizetype i = 0;
    while (i < n && vu[i] == attendu[i])
        ++i;
    return QStringLiteral("%1 bytes instead of %2; first difference at offset %3")
        .arg(vu.size()).arg(attendu.size()).arg(i);
}

} // namespace

class TestE2e : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir atelier;
    TEcranVirtuel ecran;
    QString xdotool;
    QString capture;
    QString exe;
    // What one scenario started; ended in cleanup() if still there.
    TLances lances;
    QList<qint64> pidsTrouves;
    // Captions seen and expected, compared at the end of a scenario so that
    // a wrong caption does not hide the rest.
    QList<std::pair<QString, QString>> titres;
    std::unique_ptr<QTemporaryDir> bac;

    // A player's session: a home of its own, the display, no desktop named.
    QProcessEnvironment Environnement(bool dossiersXdg) const
    {
        QProcessEnvironment env = EnvironnementJoueur(bac->filePath(QStringLiteral("maison")));
        env.insert(QStringLiteral("DISPLAY"), ecran.Display());
        if (dossiersXdg) {
            env.insert(QStringLiteral("XDG_DATA_HOME"), bac->filePath(QStringLiteral("donnees")));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), bac->filePath(QStringLiteral("config")));
        }
        return env;
    }

    TSessionX Session() const { return TSessionX(xdotool, capture, bac->path(), Environnement(false)); }

    QString X(const QStringList& arguments, bool* ok = nullptr) { return Session().X(arguments, ok); }

    QString Installer(const QString& dossier) { return InstallerJeu(exe, dossier); }

    QProcess* Lancer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env)
    {
        return lances.Lancer(bac->path(), QFileInfo(programme).path(), programme, arguments, env);
    }

    QString Journal(int i) const { return TLances::Journal(bac->path(), i); }

    TFenetreX Decrire(const QString& id) { return Session().Decrire(id); }
    QList<TFenetreX> Fenetres(qint64 pid) { return Session().Fenetres(pid); }

    // Every visible window of the screen, for a failure's message.
    QString Inventaire()
    {
        QStringList noms;
        const QString ids = X({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral(".")});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const TFenetreX f = Decrire(id.trimmed());
            noms << QStringLiteral("\"%1\" %2x%3").arg(f.nom).arg(f.cadre.width()).arg(f.cadre.height());
        }
        return noms.join(QLatin1String(", "));
    }

    static bool EstPrincipale(const TFenetreX& f)
    {
        return f.nom.startsWith(Titre) && f.cadre.width() >= 300 && f.cadre.height() >= 350;
    }

    // The main window once it is the process's only visible window: a box
    // shown at start-up would come first and fail this.
    bool AttendrePrincipale(qint64 pid, TFenetreX& principale)
    {
        QList<TFenetreX> vues;
        const bool ok = Attendre([&] {
            vues = Fenetres(pid);
            return !vues.isEmpty();
        });
        if (!ok || vues.size() != 1 || !EstPrincipale(vues.first())) {
            for (const TFenetreX& f : vues)
                qWarning("window %s \"%s\" %dx%d", qPrintable(f.id), qPrintable(f.nom), f.cadre.width(),
                         f.cadre.height());
            return false;
        }
        principale = vues.first();
        return true;
    }

    // A window of the process other than the main one (a box, a dialog, a menu).
    bool AttendreAutre(qint64 pid, const TFenetreX& principale, TFenetreX& autre)
    {
        return Attendre([&] {
            for (const TFenetreX& f : Fenetres(pid))
                if (f.id != principale.id) {
                    autre = f;
                    return true;
                }
            return false;
        });
    }

    bool AttendreSeule(qint64 pid, const TFenetreX& principale)
    {
        return Attendre([&] {
            const QList<TFenetreX> vues = Fenetres(pid);
            return vues.size() == 1 && vues.first().id == principale.id;
        });
    }

    QImage Capture(const TFenetreX& f) { return Session().Capture(f); }

    bool Mesurer(const TFenetreX& f, TGeometrie& g) { return ::Mesurer(Capture(f), 1, g); }

    // Waits until the screen shows the game; fails with the last difference.
    bool AttendreEcran(const TFenetreX& f, const TGeometrie& g, const TTetralune& partie, QString& ecart)
    {
        return Attendre([&] {
            ecart = Ecarts(Capture(f), g, partie);
            return ecart.isEmpty();
        });
    }

    void Focaliser(const TFenetreX& f) { Session().Focaliser(f); }
    void Touche(const TFenetreX& f, const QString& touche) { Session().Touche(f, touche); }
    void Cliquer(const TFenetreX& f, QPoint point, int bouton) { Session().Cliquer(f, point, bouton); }

    // Column c through the right-click menu, by its keyboard.
    bool ChoisirDansLeMenu(qint64 pid, const TFenetreX& f, const TGeometrie& g, int c)
    {
        Cliquer(f, g.CentreCase(4, 3), 3);
        TFenetreX menu;
        if (!AttendreAutre(pid, f, menu))
            return false;
        QStringList touches{QStringLiteral("key")};
        for (int i = 0; i < c; ++i)
            touches << QStringLiteral("Down");
        touches << QStringLiteral("Return");
        X(touches);
        return AttendreSeule(pid, f);
    }

    void NoterTitre(const QString& vu, const QString& attendu) { titres.append({vu, attendu}); }

    void ComparerTitres()
    {
        for (const auto& [vu, attendu] : std::as_const(titres))
            QCOMPARE(vu, attendu);
    }

    bool AttendreFichier(const QString& chemin, const QByteArray& attendu, QString& ecart)
    {
        return Attendre([&] {
            ecart = PremiereDifference(Lire(chemin), attendu);
            return ecart.isEmpty();
        });
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("the real-display tests run on Linux with Xvfb");
#endif
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb or xdotool is not installed (scripts/setup installs both)");
        exe = qEnvironmentVariable("VTL_EXE");
        capture = qEnvironmentVariable("VTL_CAPTURE");
        QVERIFY2(QFileInfo(exe).isExecutable(), "VTL_EXE must name the built program");
        QVERIFY2(QFileInfo(capture).isExecutable(), "VTL_CAPTURE must name the screenshot helper");
        QVERIFY(atelier.isValid());
        const QString erreur = ecran.Demarrer(xvfb, atelier.filePath(QStringLiteral("xvfb.txt")));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    }

    void cleanupTestCase() { ecran.Arreter(); }

    void init()
    {
        bac = std::make_unique<QTemporaryDir>();
        QVERIFY(bac->isValid());
    }

    void cleanup()
    {
        lances.Arreter();
#ifdef Q_OS_LINUX
        for (const qint64 pid : pidsTrouves)
            ::kill(pid_t(pid), SIGKILL);
#endif
        pidsTrouves.clear();
        titres.clear();
        QString restants;
        const bool seul = RienNeSurvit(bac->filePath(QStringLiteral("maison")), restants);
        if (QTest::currentTestFailed() || !seul) {
            bac->setAutoRemove(false);
            qWarning("kept for a look: %s", qPrintable(bac->path()));
        }
        bac.reset();
        QVERIFY2(seul, qPrintable(restants));
    }

    // Keys, clicks and the right-click menu play; undo, redo and a new move
    // branch off; the saved file holds exactly that history.  The screen
    // shows every step as the geometry predicts it.
    void partieJoueeDefaiteRefaiteEnregistree()
    {
        const QString copie = Installer(bac->filePath(QStringLiteral("jeu")));
        QVERIFY(!copie.isEmpty());
        const QString nom = bac->filePath(QStringLiteral("partie.vtl"));
        TPartieAttendue attendue;
        QVERIFY(attendue.t.Sauvegarder(nom));

        QProcess* vtl = Lancer(copie, {nom}, Environnement(true));
        TFenetreX f;
        QVERIFY2(AttendrePrincipale(vtl->processId(), f), qPrintable(Journal(0)));
        NoterTitre(f.nom, QStringLiteral("%1 [%2]").arg(Titre, nom));
        TGeometrie g;
        QVERIFY2(Mesurer(f, g), "the menu bar's bottom was not found");
        QString ecart;
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));

        struct Geste
        {
            enum { Touche, Clic, Menu, Defaire, Refaire } sorte;
            int colonne;
        };
        const Geste gestes[] = {
            {Geste::Touche, 4}, {Geste::Clic, 3},  {Geste::Menu, 5},    {Geste::Touche, 4},
            {Geste::Clic, 4},   {Geste::Defaire, 0}, {Geste::Defaire, 0}, {Geste::Defaire, 0},
            {Geste::Refaire, 0}, {Geste::Touche, 6},
        };
        for (const Geste& geste : gestes) {
            switch (geste.sorte) {
            case Geste::Touche:
                Touche(f, QString::number(geste.colonne));
                break;
            case Geste::Clic:
                Cliquer(f, g.CentreCase(geste.colonne, 4), 1);
                break;
            case Geste::Menu:
                QVERIFY2(ChoisirDansLeMenu(vtl->processId(), f, g, geste.colonne), "the right-click menu");
                break;
            case Geste::Defaire:
                Touche(f, QStringLiteral("ctrl+z"));
                break;
            case Geste::Refaire:
                Touche(f, QStringLiteral("ctrl+y"));
                break;
            }
            if (geste.sorte == Geste::Defaire)
                attendue.Defaire();
            else if (geste.sorte == Geste::Refaire)
                attendue.Refaire();
            else
                attendue.Jouer(geste.colonne);
            QVERIFY2(AttendreEcran(f, g, attendue.t, ecart),
                     qPrintable(QStringLiteral("move %1: %2").arg(attendue.t.NumCoup).arg(ecart)));
        }
        // The branch left the abandoned fifth grid above the current move.
        QCOMPARE(int(attendue.t.NumCoup), 4);
        QCOMPARE(int(attendue.t.NumCoupMax), 5);

        // Named on the command line: Ctrl+E writes at once.
        Touche(f, QStringLiteral("ctrl+e"));
        QVERIFY2(AttendreFichier(nom, attendue.t.VersOctets(), ecart), qPrintable(ecart));

        // A game under way: the question, answered "Oui" by its access key.
        Touche(f, QStringLiteral("ctrl+q"));
        TFenetreX question;
        QVERIFY2(AttendreAutre(vtl->processId(), f, question), "no close question");
        NoterTitre(question.nom, QStringLiteral("Confirmation"));
        Touche(question, QStringLiteral("alt+o"));
        QVERIFY2(vtl->waitForFinished(Delai), "still running after \"Oui\"");
        QCOMPARE(vtl->exitStatus(), QProcess::NormalExit);
        QCOMPARE(vtl->exitCode(), 0);
        ComparerTitres();
    }

    // A win blinks on screen; the save dialog writes the won game with its
    // line whatever the blink shows; "Non" keeps the program, a new game
    // closes without a question.
    void victoireClignoteEtEnregistreeParLeDialogue()
    {
        const QString copie = Installer(bac->filePath(QStringLiteral("jeu")));
        QVERIFY(!copie.isEmpty());
        QProcess* vtl = Lancer(copie, {}, Environnement(true));
        TFenetreX f;
        QVERIFY2(AttendrePrincipale(vtl->processId(), f), qPrintable(Journal(0)));
        NoterTitre(f.nom, Titre);
        TGeometrie g;
        QVERIFY2(Mesurer(f, g), "the menu bar's bottom was not found");
        const QString vide = FondSeul(Capture(f), g);
        QVERIFY2(vide.isEmpty(), qPrintable(vide));

        TPartieAttendue attendue;
        QString ecart;
        Touche(f, QStringLiteral("ctrl+n"));
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        for (const int c : {1, 2, 1, 2, 1, 2}) {
            Touche(f, QString::number(c));
            attendue.Jouer(c);
            QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        }
        Touche(f, QStringLiteral("1"));
        attendue.Jouer(1);
        QCOMPARE(int(attendue.t.Gagnant), 1);
        TTetralune cachee = attendue.t;
        for (int r = 1; r <= 4; ++r)
            cachee.Case(1, r) = 0;

        // Every screenshot shows the line or its holes, and two taken half a
        // second apart differ there.
        auto phase = [&](const QImage& image) {
            if (Ecarts(image, g, attendue.t).isEmpty())
                return 1;
            if (Ecarts(image, g, cachee).isEmpty())
                return 0;
            return -1;
        };
        QVERIFY2(Attendre([&] { return phase(Capture(f)) >= 0; }), qPrintable(Ecarts(Capture(f), g, attendue.t)));
        bool clignote = false;
        for (int essai = 0; essai < 4 && !clignote; ++essai) {
            const int avant = phase(Capture(f));
            QTest::qWait(500);
            const int apres = phase(Capture(f));
            QVERIFY2(avant >= 0 && apres >= 0, "a screenshot showed neither the line nor its holes");
            clignote = avant != apres;
        }
        QVERIFY2(clignote, "the winning line does not blink");

        // No name yet: Ctrl+E asks for one in the real save dialog.
        Touche(f, QStringLiteral("ctrl+e"));
        TFenetreX dialogue;
        QVERIFY2(AttendreAutre(vtl->processId(), f, dialogue), "no save dialog");
        NoterTitre(dialogue.nom, QStringLiteral("Spécifiez un nom à votre partie de sauvegarde"));
        const QString nom = bac->filePath(QStringLiteral("gagnee.vtl"));
        Focaliser(dialogue);
        X({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), nom});
        X({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(AttendreFichier(nom, attendue.t.VersOctets(), ecart), qPrintable(ecart));
        QVERIFY(AttendreSeule(vtl->processId(), f));
        NoterTitre(Decrire(f.id).nom, QStringLiteral("%1 [%2]").arg(Titre, nom));

        // "Non": the program and the game stay.
        Touche(f, QStringLiteral("ctrl+q"));
        TFenetreX question;
        QVERIFY2(AttendreAutre(vtl->processId(), f, question), "no close question");
        NoterTitre(question.nom, QStringLiteral("Confirmation"));
        Touche(question, QStringLiteral("alt+n"));
        QVERIFY2(AttendreSeule(vtl->processId(), f), "the question stays after \"Non\"");
        QTest::qWait(300);
        QCOMPARE(vtl->state(), QProcess::Running);
        QVERIFY(Attendre([&] { return phase(Capture(f)) >= 0; }));

        // A new game at move 0 closes without a question.
        Touche(f, QStringLiteral("ctrl+n"));
        QVERIFY2(AttendreEcran(f, g, TTetralune(), ecart), qPrintable(ecart));
        Touche(f, QStringLiteral("ctrl+q"));
        QVERIFY2(vtl->waitForFinished(Delai), "a game at move 0 asked before closing");
        QCOMPARE(vtl->exitCode(), 0);
        ComparerTitres();
    }

    // A menu of the menu bar keeps the digits while it is open: none drops a
    // disc behind it.  Escape closes it, its title lit; Escape again gives
    // the keys back to the board: the next digit plays, and the screen then
    // shows that disc.  A command chosen in a menu gives them back too.
    void chiffreSousUnMenuDeLaBarre()
    {
        const QString copie = Installer(bac->filePath(QStringLiteral("jeu")));
        QVERIFY(!copie.isEmpty());
        QProcess* vtl = Lancer(copie, {}, Environnement(true));
        TFenetreX f;
        QVERIFY2(AttendrePrincipale(vtl->processId(), f), qPrintable(Journal(0)));
        TGeometrie g;
        QVERIFY2(Mesurer(f, g), "the menu bar's bottom was not found");
        TPartieAttendue attendue;
        QString ecart;
        Touche(f, QStringLiteral("ctrl+n"));
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));

        for (const auto& [menu, chiffre] : {std::pair{"alt+p", "1"}, std::pair{"alt+e", "3"}}) {
            Touche(f, QString::fromLatin1(menu));
            TFenetreX ouvert;
            QVERIFY2(AttendreAutre(vtl->processId(), f, ouvert), menu);
            X({QStringLiteral("key"), QString::fromLatin1(chiffre)});
            X({QStringLiteral("key"), QStringLiteral("Escape")});
            QVERIFY2(AttendreSeule(vtl->processId(), f), menu);
            X({QStringLiteral("key"), QStringLiteral("Escape")});
        }
        X({QStringLiteral("key"), QStringLiteral("2")});
        attendue.Jouer(2);
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));

        // "Défaire", the first entry of its menu, by the keyboard alone.
        for (const char* touche : {"Escape", "Return"}) {
            X({QStringLiteral("key"), QStringLiteral("alt+e")});
            TFenetreX ouvert;
            QVERIFY2(AttendreAutre(vtl->processId(), f, ouvert), touche);
            X({QStringLiteral("key"), QString::fromLatin1(touche)});
            QVERIFY2(AttendreSeule(vtl->processId(), f), touche);
        }
        attendue.Defaire();
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        X({QStringLiteral("key"), QStringLiteral("5")});
        attendue.Jouer(5);
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        Touche(f, QStringLiteral("ctrl+q"));
        TFenetreX question;
        QVERIFY2(AttendreAutre(vtl->processId(), f, question), "no close question");
        Touche(question, QStringLiteral("alt+o"));
        QVERIFY2(vtl->waitForFinished(Delai), "still running after \"Oui\"");
    }

    // After a start the desktop knows the saved games and opens one with
    // the program, even from folders whose names hold blanks.
    void partieOuverteParLeBureau()
    {
        const QString copie = Installer(bac->filePath(QStringLiteral("dossier du jeu")));
        QVERIFY(!copie.isEmpty());
        const QProcessEnvironment env = Environnement(true);
        QProcess* vtl = Lancer(copie, {}, env);
        TFenetreX f;
        QVERIFY2(AttendrePrincipale(vtl->processId(), f), qPrintable(Journal(0)));
        Touche(f, QStringLiteral("ctrl+q"));
        QVERIFY(vtl->waitForFinished(Delai));

        TPartieAttendue attendue;
        for (const int c : {4, 4, 3, 5, 5})
            attendue.Jouer(c);
        const QString nom = bac->filePath(QStringLiteral("mes parties/partie 1.vtl"));
        QDir().mkpath(QFileInfo(nom).path());
        QVERIFY(attendue.t.Sauvegarder(nom));

        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty(),
                 "xdg-mime is not installed (scripts/setup installs xdg-utils)");
        // The MIME database is rebuilt in the background after the start.
        TResultat type;
        Attendre([&] {
            type = Executer(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), nom}, env);
            return type.sortie == QLatin1String("application/x-vtl");
        });
        QVERIFY2(type.sortie == QLatin1String("application/x-vtl"),
                 qPrintable(QStringLiteral("xdg-mime names \"%1\" (%2); outside a desktop it reads the MIME "
                                           "database through mimetype, from libfile-mimeinfo-perl")
                                .arg(type.sortie, type.erreurs)));
        const TResultat defaut = Executer(
            QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-vtl")},
            env);
        QCOMPARE(defaut.sortie, QStringLiteral("valdrecs-tetralune.desktop"));

        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        QVERIFY2(!gio.isEmpty(), "gio is not installed (scripts/setup installs it)");
        // gio reads the database's cache, which may come a moment later.
        QVERIFY2(Attendre([&] {
                     return Executer(gio, {QStringLiteral("info"), QStringLiteral("-a"),
                                           QStringLiteral("standard::content-type"), nom},
                                     env)
                         .sortie.contains(QLatin1String("standard::content-type: application/x-vtl"));
                 }),
                 "gio does not know the saved game's type");
        const TResultat ouvert = Executer(gio, {QStringLiteral("open"), nom}, env);
        QVERIFY2(ouvert.code == 0, qPrintable(ouvert.erreurs));

        // The program's window, with the game on the board.
        const QString titre = QStringLiteral("%1 [%2]").arg(Titre, nom);
        QString id;
        QVERIFY2(Attendre([&] {
                     const QString ids = X({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^Valdrec's Tetralune \\[")});
                     id = ids.section(QLatin1Char('\n'), 0, 0).trimmed();
                     return !id.isEmpty();
                 }),
                 qPrintable(QStringLiteral("the desktop did not start the program; windows: ") + Inventaire()));
        bool ok = false;
        const qint64 pid = X({QStringLiteral("getwindowpid"), id}, &ok).toLongLong();
        QVERIFY(ok && pid > 0);
        pidsTrouves << pid;
        f = Decrire(id);
        NoterTitre(f.nom, titre);
        TGeometrie g;
        QVERIFY(Mesurer(f, g));
        QString ecart;
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
                 QFileInfo(copie).canonicalFilePath());
        ComparerTitres();
    }
};

QTEST_GUILESS_MAIN(TestE2e)
#include "tst_e2e.moc"
