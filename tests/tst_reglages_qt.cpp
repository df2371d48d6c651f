// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker's custom slots, from one opening to the next, and
// nothing of Qt's own in the player's settings: the slots last until the
// program ends, and the file dialogs' sizes, history and last folder are not
// kept either.  A child process (this program again) opens the real dialogs,
// closes each with Escape and ends; its scratch home must be left as it was.

#include "desktop/application_vtl.h"
#include "dialogs/interactions.h"

#include <QColorDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const char* const VariableEnfant = "VTL_TEST_DIALOGUES_ENFANT";

// The child: the colour picker with slots of its own, then both file
// dialogs, each cancelled with Escape as soon as it shows.
int OuvrirEtFermerDialogues()
{
    QTimer echap;
    QObject::connect(&echap, &QTimer::timeout, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            QTest::keyClick(d, Qt::Key_Escape);
    });
    echap.start(20);

    TInteractions::CouleursPerso perso;
    perso.fill(0xFFFFFFFF);
    perso[0] = 0x0000FF;
    perso[9] = 0x123456;
    const TInteractions::ParametresFichier p{QStringLiteral("Ouvrir une partie"),
                                             {QStringLiteral("Parties de Tetralune (*.vtl)")},
                                             QStringLiteral("vtl"),
                                             {},
                                             {QStringLiteral("*.vtl")},
                                             QDir::homePath()};
    const bool couleur = Interactions().Couleur(nullptr, 0x00FF00, perso).has_value();
    const bool ouvrir = Interactions().FichierOuvrir(nullptr, p).has_value();
    const bool enregistrer = Interactions().FichierEnregistrer(nullptr, p).has_value();
    if (couleur || ouvrir || enregistrer) {
        std::fputs("a dialog was not cancelled\n", stderr);
        return 1;
    }
    return 0;
}

// Every entry under a folder, hidden ones included, relative to it.
QString Contenu(const QString& dossier)
{
    QStringList noms;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        noms << QDir(dossier).relativeFilePath(it.next());
    noms.sort();
    return noms.join(QLatin1String(", "));
}

// Runs f on the colour picker that the next call opens; f closes it.
void SurLePicker(std::function<void(QColorDialog&)> f)
{
    QTimer::singleShot(0, [f] {
        // exec() shows the picker before it dispatches this.
        if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
            f(*d);
    });
}

// What the picker's wells show, in Qt's order (column by column).
QList<QRgb> Puits()
{
    QList<QRgb> puits;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        puits << QColorDialog::customColor(i).rgba();
    return puits;
}

void AjouterAuxPersonnalisees(QColorDialog& d)
{
    const QString texte = QColorDialog::tr("&Add to Custom Colors");
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == texte)
            b->click();
}

} // namespace

class TestReglagesQt : public QObject
{
    Q_OBJECT

private slots:
    // The real picker shows the slots first row, then second row; a colour
    // added to them comes back once confirmed, and is shown at the next
    // opening; a cancelled opening gives nothing back.
    void slotsDuneOuvertureALautre()
    {
        constexpr QRgb Vide = 0xFFFFFFFF;
        TInteractions::CouleursPerso perso;
        perso.fill(Vide);
        perso[1] = 0x00FF00;
        perso[9] = 0x123456; // 0x00BBGGRR
        QList<QRgb> vus;
        SurLePicker([&vus](QColorDialog& d) {
            vus = Puits();
            AjouterAuxPersonnalisees(d); // into the first well
            d.accept();
        });
        QCOMPARE(Interactions().Couleur(nullptr, 0x0000FF, perso), std::optional<quint32>(0x0000FF));
        QList<QRgb> attendus(16, Vide);
        attendus[2] = 0xFF00FF00; // slot 1: second well of the first row
        attendus[3] = 0xFF563412; // slot 9: first well of the second row
        QCOMPARE(vus, attendus);
        TInteractions::CouleursPerso voulus;
        voulus.fill(Vide);
        voulus[0] = 0x0000FF;
        voulus[1] = 0x00FF00;
        voulus[9] = 0x123456;
        QCOMPARE(perso, voulus);

        SurLePicker([&vus](QColorDialog& d) {
            vus = Puits();
            d.setCurrentColor(Qt::blue);
            AjouterAuxPersonnalisees(d);
            d.reject();
        });
        QCOMPARE(Interactions().Couleur(nullptr, 0x00FFFF, perso), std::nullopt);
        attendus[0] = 0xFFFF0000;
        QCOMPARE(vus, attendus);
        QCOMPARE(perso, voulus);
    }

    // The file dialogs' view carries from one opening to the next in a run,
    // open and save alike, and each still opens in the folder it is given.
    void vueDuneOuvertureALautre()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows' own file dialog keeps its view itself");
#endif
        QTemporaryDir premier, second;
        QVERIFY(premier.isValid() && second.isValid());
        TInteractions::ParametresFichier p{QStringLiteral("Ouvrir une partie"),
                                           {QStringLiteral("Parties de Tetralune (*.vtl)")},
                                           QStringLiteral("vtl"),
                                           {},
                                           {QStringLiteral("*.vtl")},
                                           premier.path()};
        QList<QFileDialog::ViewMode> vues;
        QStringList dossiers;
        const auto surLeDialogue = [&](std::function<void(QFileDialog&)> f) {
            QTimer::singleShot(0, [&vues, &dossiers, f] {
                if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    vues << d->viewMode();
                    dossiers << d->directory().path();
                    f(*d);
                    d->reject();
                }
            });
        };
        surLeDialogue([](QFileDialog& d) { d.setViewMode(QFileDialog::List); });
        QCOMPARE(Interactions().FichierOuvrir(nullptr, p), std::nullopt);
        p.dossier = second.path();
        surLeDialogue([](QFileDialog& d) { d.setViewMode(QFileDialog::Detail); });
        QCOMPARE(Interactions().FichierEnregistrer(nullptr, p), std::nullopt);
        surLeDialogue([](QFileDialog&) {});
        QCOMPARE(Interactions().FichierOuvrir(nullptr, p), std::nullopt);
        QCOMPARE(vues, QList<QFileDialog::ViewMode>({QFileDialog::Detail, QFileDialog::List, QFileDialog::Detail}));
        QCOMPARE(dossiers, QStringList({premier.path(), second.path(), second.path()}));
    }

    void rienDEcritParLesDialogues_data()
    {
        QTest::addColumn<bool>("configurationAPart");
        // Another Qt program's settings, there before the game starts.
        QTest::addColumn<QByteArray>("dejaLa");
        QTest::newRow("XDG_CONFIG_HOME") << true << QByteArray();
        QTest::newRow("~/.config") << false << QByteArray();
        QTest::newRow("QtProject.conf d'un autre programme")
            << true << QByteArray("; mine\n[Qt]\ncustomColors\\0=4278190335\n");
    }
    void rienDEcritParLesDialogues()
    {
        QFETCH(bool, configurationAPart);
        QFETCH(QByteArray, dejaLa);
        QTemporaryDir maison, configuration, ailleurs;
        QVERIFY(maison.isValid() && configuration.isValid() && ailleurs.isValid());
        QFile autre(configuration.filePath(QStringLiteral("QtProject.conf")));
        if (!dejaLa.isEmpty()) {
            QVERIFY(autre.open(QIODevice::WriteOnly) && autre.write(dejaLa) == dejaLa.size());
            autre.close();
        }
        const QString run = ailleurs.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkdir(run));
        QVERIFY(QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(VariableEnfant), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), maison.path());
        if (configurationAPart)
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), configuration.path());
        else
            env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        // Caches (fontconfig's) and runtime files are not settings.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), ailleurs.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);

        QProcess enfant;
        enfant.setProcessEnvironment(env);
        enfant.setWorkingDirectory(ailleurs.path());
        enfant.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(enfant.waitForStarted());
        const bool fini = enfant.waitForFinished(60000);
        if (!fini)
            enfant.kill();
        QVERIFY2(fini, "the child did not end");
        QVERIFY2(enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0,
                 enfant.readAllStandardError().constData());
        QCOMPARE(Contenu(maison.path()), QString());
        if (dejaLa.isEmpty()) {
            QCOMPARE(Contenu(configuration.path()), QString());
            return;
        }
        QCOMPARE(Contenu(configuration.path()), QStringLiteral("QtProject.conf"));
        QVERIFY(autre.open(QIODevice::ReadOnly));
        QCOMPARE(autre.readAll(), dejaLa);
    }
};

int main(int argc, char* argv[])
{
    TApplicationVTL application(argc, argv);
    if (qEnvironmentVariableIsSet(VariableEnfant))
        return OuvrirEtFermerDialogues();
    TestReglagesQt test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reglages_qt.moc"
