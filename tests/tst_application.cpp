// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application's general error report: an error raised inside an event
// handler becomes a box, and the program goes on.  And the start without a
// display to show on: one line and exit status 1.

#include "support/faux_interactions.h"

#include "desktop/application_vtl.h"
#include "desktop/arguments.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// Checks how the application behaves at its edges: exceptions thrown in event handlers, launch
// arguments, and a start with no display. The error tests throw from inside the event loop of the
// TApplicationVTL built in main and read the resulting boxes from a TFauxInteractions. The other
// two start child processes and judge them by exit code and output. For the argument test the
// child is this same executable, which main turns into an argument printer when
// VTL_ESSAI_ARGUMENTS is set, before any test object exists.
class TLanceur : public QObject
{
public:
    int recus = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            // Counted before the throw, so that recus shows the delivery even though the handler
            // never returns normally.
            ++recus;
            throw std::runtime_error("Impossible d'écrire dans /nulle/part/VTL.ini");
        }
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void erreurDansUnGestionnaire()
    {
        TFauxInteractions faux;
        TLanceur lanceur;
        QCoreApplication::postEvent(&lanceur, new QEvent(QEvent::User));
        // The second event shows that the loop still delivers after the first exception. postEvent
        // takes ownership, hence the heap allocation.
        QCoreApplication::postEvent(&lanceur, new QEvent(QEvent::User));
        QTRY_COMPARE(lanceur.recus, 2);
        QCOMPARE(faux.messages.size(), 2);
        // The box ends with a full stop that the exception's text lacks. An empty result means no
        // difference from the expected title and text.
        QCOMPARE(faux.EcartErreur(0, QStringLiteral("Valdrec's Tetralune"),
                                  QStringLiteral("Impossible d'écrire dans /nulle/part/VTL.ini.")),
                 QString());
    }

    // A timer's handler that throws is reported too, and the timer keeps ticking.
    void erreurDansUnTimer()
    {
        TFauxInteractions faux;
        QTimer timer;
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] {
            ++ticks;
            throw std::runtime_error("panne");
        });
        timer.start(5);
        QTRY_VERIFY(ticks >= 2);
        timer.stop();
        // At least two rather than exactly two: the 5 ms timer may tick again before the wait
        // notices the second tick.
        QVERIFY(faux.messages.size() >= 2);
        QCOMPARE(faux.messages[0].texte, QStringLiteral("panne."));
    }

    // The saved game's name as the program gets it, from a child started
    // with it: the name must come through whole, in any script.
    void argumentsDeLancement_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("ASCII") << QStringLiteral("partie.vtl");
        QTest::newRow("accents et blancs") << QStringLiteral("ma partie sauvée.vtl");
        QTest::newRow("hors de la page de code") << QStringLiteral("日本.vtl");
    }
    void argumentsDeLancement()
    {
        QFETCH(QString, nom);
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VTL_ESSAI_ARGUMENTS"), QStringLiteral("1"));
        enfant.setProcessEnvironment(env);
        // The second argument shows where the name ends: "ma partie sauvée.vtl" must come back as
        // one line, followed by "suite" on its own.
        enfant.start(QCoreApplication::applicationFilePath(), {nom, QStringLiteral("suite")});
        QVERIFY(enfant.waitForFinished(60000));
        QCOMPARE(enfant.exitCode(), 0);
        // Windows' text mode ends lines with \r\n.
        QCOMPARE(QString::fromUtf8(enfant.readAllStandardOutput()).remove(u'\r'), nom + QStringLiteral("\nsuite\n"));
    }

    void sansEcran_data()
    {
        // A display number nobody serves here.
        int n = 150;
        // A number counts as taken if either its socket or its lock file exists. If only X150 is
        // present, n becomes 151 and x ":151".
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
               || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        const QString x = QStringLiteral(":%1").arg(n);
        QTest::addColumn<QStringList>("variables");
        // An empty list leaves the child with none of the four display variables that sansEcran
        // removes.
        QTest::newRow("aucun écran") << QStringList();
        QTest::newRow("DISPLAY qui ne répond pas") << QStringList{QStringLiteral("DISPLAY=") + x};
        QTest::newRow("xcb demandé, DISPLAY qui ne répond pas")
            << QStringList{QStringLiteral("DISPLAY=") + x, QStringLiteral("QT_QPA_PLATFORM=xcb")};
        QTest::newRow("Wayland qui ne répond pas")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=vtl-absent-%1").arg(n), QStringLiteral("XDG_SESSION_TYPE=wayland")};
        QTest::newRow("les deux ne répondent pas")
            << QStringList{QStringLiteral("DISPLAY=") + x, QStringLiteral("WAYLAND_DISPLAY=vtl-absent-%1").arg(n),
                           QStringLiteral("QT_QPA_PLATFORM=wayland;xcb")};
    }
    void sansEcran()
    {
#ifdef Q_OS_WIN
        QSKIP("a Windows session always has its display");
#endif
        QFETCH(QStringList, variables);
        const QString exe = qEnvironmentVariable("VTL_EXE");
        if (exe.isEmpty())
            QSKIP("VTL_EXE names the built program (set by ctest)");
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("run")));
        // A runtime folder must belong to its owner alone; Qt can warn on stderr about other
        // permissions, which would upset the exact comparison below.
        QVERIFY(QFile::setPermissions(dossier.filePath(QStringLiteral("run")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed before the row's own values go in, so that the session running the tests cannot
        // lend its display to the child.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), dossier.path());
        // A relative WAYLAND_DISPLAY is looked up in this folder, which is new and empty, so no
        // compositor answers there.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier.filePath(QStringLiteral("run")));
        // Split at the first equals sign only: "QT_QPA_PLATFORM=wayland;xcb" gives the name
        // QT_QPA_PLATFORM and the value "wayland;xcb".
        for (const QString& v : variables)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        QProcess vtl;
        vtl.setProcessEnvironment(env);
        vtl.setWorkingDirectory(dossier.path());
        vtl.start(exe, {});
        QVERIFY(vtl.waitForStarted());
        // The result is kept so that a hung child is killed first: QVERIFY2 leaves the function as
        // soon as it fails.
        const bool fini = vtl.waitForFinished(60000);
        if (!fini)
            vtl.kill();
        QVERIFY2(fini, "the program did not end");
        // Checked before the exit code, which means nothing after a crash. Qt's own answer to a
        // missing platform is to abort, and that would show here.
        QCOMPARE(vtl.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vtl.exitCode(), 1);
        // The whole of stderr is compared, so one extra line from Qt or a platform plugin fails
        // the test.
        QCOMPARE(QString::fromUtf8(vtl.readAllStandardError()),
                 QStringLiteral("Valdrec's Tetralune : aucun écran graphique n'est disponible ; "
                                "lancez le jeu depuis une session graphique.\n"));
        QVERIFY(vtl.readAllStandardOutput().isEmpty());
    }
};

int main(int argc, char* argv[])
{
    // Comes before TApplicationVTL so that the child needs only a QCoreApplication and runs no
    // tests, which would start further children.
    if (qEnvironmentVariableIsSet("VTL_ESSAI_ARGUMENTS")) {
        const QCoreApplication enfant(argc, argv);
        // One argument per line in UTF-8, the form that argumentsDeLancement decodes and compares.
        for (const QString& argument : ArgumentsDeLancement(enfant, argc, argv))
            std::fputs((argument + QLatin1Char('\n')).toUtf8().constData(), stdout);
        return 0;
    }
    // Must exist before qExec: the tests post events, run timers and ask for the application's
    // file path.
    TApplicationVTL application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
