// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that never lose a game: a save that fails at any point of its write
// keeps the previous file whole, and a process killed while saving leaves
// either the old game or the new one, never a mix or a stub.

#include "support/bureau_isole.h"
#include "support/fichiers.h"
#include "window/essai_form_main.h"
#include "support/faux_interactions.h"
#include "support/limite_taille_fichier.h"
#include "support/pion_a_la_main.h"
#include "support/jouer_colonne.h"

#include "files/fichier_regulier.h"
#include "settings/fichier_couleurs.h"
#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString NomPartie = QStringLiteral("partie.vtl");
const char ArgumentBoucle[] = "--sauver-en-boucle";
const char ArgumentUneFois[] = "--sauver-une-fois";
const char ArgumentCouleurs[] = "--couleurs-une-fois";
const TCouleurs CouleursEcrites{0x112233, 0x445566, 0x778899, 0xAABBCC};
const char ArgumentTenu[] = "--tenu-avant-renommage";
const char ArgumentTenuAilleurs[] = "--tenu-avant-renommage-ailleurs";
#ifndef Q_OS_WIN // Windows ends a process one way only, as SIGKILL does
const int SignauxDeFin[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// A helper ends on these as a program started by the desktop would, whatever
// this test inherited (a shell in the background ignores SIGINT), and dumps
// no core into the working folder on SIGQUIT.
void SignauxParDefaut()
{
    const rlimit sansCore{0, 0};
    setrlimit(RLIMIT_CORE, &sansCore);
    sigset_t signaux;
    sigemptyset(&signaux);
    for (int s : SignauxDeFin) {
        std::signal(s, SIG_DFL);
        sigaddset(&signaux, s);
    }
    sigprocmask(SIG_UNBLOCK, &signaux, nullptr);
}
#endif

QStringList Entrees(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Two games that differ all along the file: A a short game, B won with a long history.
TTetralune PartieA()
{
    TTetralune p;
    for (int c : {4, 3, 5})
        PoserPion(p, c);
    return p;
}

TTetralune PartieB()
{
    TTetralune p;
    for (int c : {1, 2, 1, 2, 3, 7, 6, 6, 5, 5, 4, 1, 2, 1, 2, 1, 2})
        PoserPion(p, c);
    p.EnTete = 0x01020304;
    return p;
}

// The helper process: saves A and B in turn, forever, until it is killed.
int SauverEnBoucle(const QString& chemin)
{
    const TTetralune a = PartieA();
    const TTetralune b = PartieB();
    if (!a.Sauvegarder(chemin))
        return 1;
    std::fputs("pret\n", stdout);
    std::fflush(stdout);
    for (;;)
        if (!b.Sauvegarder(chemin) || !a.Sauvegarder(chemin))
            return 2;
}

#ifndef Q_OS_WIN
// The helper process: saves A, then B over it, and stays inside that save,
// its new file complete and not yet renamed, until a signal ends it.
// ailleurs: the save runs in a second thread, the first one waiting for it.
int TenirAvantRenommage(const QString& chemin, bool ailleurs)
{
    if (!PartieA().Sauvegarder(chemin))
        return 1;
    TOptionsEcriture options;
    options.AvantRemplacement = []() -> bool {
        std::fputs("tenu\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    };
    const auto sauver = [&] { RemplacerFichierRegulier(chemin, PartieB().VersOctets(), options); };
    if (ailleurs)
        std::thread(sauver).join();
    else
        sauver();
    return 2;
}
#endif

// The file that a rename line of strace -y moved, in full, and the name it got.
bool LireRenommage(const QString& ligne, QString& de, QString& vers)
{
    static const QRegularExpression appel(QStringLiteral("^\\d+\\s+rename(?:at2?)?\\((.*)\\)\\s+=\\s+0$"));
    static const QRegularExpression argument(QStringLiteral("(?:\\d+|AT_FDCWD)<([^>]*)>|\"([^\"]*)\""));
    const QRegularExpressionMatch m = appel.match(ligne);
    if (!m.hasMatch())
        return false;
    // rename(old, new) or renameat(dir, old, dir, new[, flags]): each name
    // relative to the folder before it.
    QStringList noms;
    QString dossier;
    for (const QRegularExpressionMatch& a : argument.globalMatch(m.captured(1))) {
        if (a.capturedLength(1) > 0) {
            dossier = a.captured(1);
            continue;
        }
        const QString nom = a.captured(2);
        noms << (nom.startsWith(QLatin1Char('/')) || dossier.isEmpty() ? nom : dossier + QLatin1Char('/') + nom);
    }
    if (noms.size() != 2)
        return false;
    de = noms[0];
    vers = noms[1];
    return true;
}

int Nombre(const char* variable, int defaut)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : defaut;
}

} // namespace

class TestSauvegarde : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TFauxInteractions> faux;
    std::unique_ptr<TFormMain> w;

    QString Chemin(const QString& nom) const { return dossier->filePath(nom); }

    // A window whose game has moves and is saved under a name, its disc landed.
    TFormMain& FenetreAvecPartieEnregistree(const QString& chemin)
    {
        w = std::make_unique<TFormMain>();
        w->show();
        Essai(*w).MenuItemPartieNouvelleClick();
        for (int c : {4, 4, 3})
            Jouer(c);
        faux->fichiers.push_back(chemin);
        Essai(*w).MenuItemPartieEnregistrerSous()->trigger();
        return *w;
    }

    void Jouer(int colonne) { JouerColonne(*w, colonne); }

    void VerifierBoiteDEchec(qsizetype avant)
    {
        QCOMPARE(faux->messages.size(), avant + 1);
        QCOMPARE(faux->EcartErreur(-1, QStringLiteral("Erreur à l'enregistrement"),
                                   QStringLiteral("Impossible d'enregistrer la partie !")),
                 QString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        IsolerBureau(donnees);
    }

    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        faux = std::make_unique<TFauxInteractions>();
    }

    void cleanup()
    {
        w.reset();
        faux.reset();
        dossier.reset();
    }

    // The disk fills up after every possible number of bytes of the new file.
    void disquePleinAChaqueOctet()
    {
        EXIGER_LIMITE_TAILLE();
        const QString chemin = Chemin(NomPartie);
        TFormMain& f = FenetreAvecPartieEnregistree(chemin);
        QVERIFY(faux->messages.isEmpty());
        const QByteArray ancien = Lire(chemin);
        QCOMPARE(ancien.size(), TailleFichierPartie);
        Jouer(5);
        const QByteArray nouveau = Partie->VersOctets();
        QVERIFY(nouveau != ancien);

        for (int octets = 0; octets < TailleFichierPartie; ++octets) {
            const qsizetype avant = faux->messages.size();
            {
                LimiteTailleFichier limite{rlim_t(octets)};
                QVERIFY(limite.ok);
                Essai(f).MenuItemPartieEnregistrer()->trigger();
            }
            VerifierBoiteDEchec(avant);
            QVERIFY2(Lire(chemin) == ancien, qPrintable(QStringLiteral("after %1 bytes").arg(octets)));
            // Nothing is left beside it either.
            QCOMPARE(Entrees(dossier->path()), QStringList{NomPartie});
        }
        QCOMPARE(Essai(f).NomFichier(), chemin);

        const qsizetype avant = faux->messages.size();
        {
            LimiteTailleFichier limite{rlim_t(TailleFichierPartie)};
            Essai(f).MenuItemPartieEnregistrer()->trigger();
        }
        QCOMPARE(faux->messages.size(), avant);
        QCOMPARE(Lire(chemin), nouveau);
    }

    void cibleImpossible_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("missing folder") << QStringLiteral("absent");
        QTest::newRow("a folder in the file's place") << QStringLiteral("dossier");
    }

    void cibleImpossible()
    {
        QFETCH(QString, cas);
        const QString ancienChemin = Chemin(NomPartie);
        TFormMain& f = FenetreAvecPartieEnregistree(ancienChemin);
        const QByteArray ancien = Lire(ancienChemin);
        QString chemin;
        if (cas == QLatin1String("absent")) {
            chemin = Chemin(QStringLiteral("absent/") + NomPartie);
        } else {
            chemin = Chemin(QStringLiteral("dossier.vtl"));
            QVERIFY(QDir().mkpath(chemin + QStringLiteral("/garde")));
        }
        const QStringList entrees = Entrees(dossier->path());

        faux->fichiers.push_back(chemin);
        qsizetype avant = faux->messages.size();
        Essai(f).MenuItemPartieEnregistrerSous()->trigger();
        VerifierBoiteDEchec(avant);
        QCOMPARE(Essai(f).NomFichier(), chemin);
        QCOMPARE(f.windowTitle(), QStringLiteral("Valdrec's Tetralune [%1]").arg(QDir::toNativeSeparators(chemin)));
        // The next Save tries the same name again, without a dialog.
        const qsizetype dialogues = faux->fichiersDemandes.size();
        avant = faux->messages.size();
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        VerifierBoiteDEchec(avant);
        QCOMPARE(faux->fichiersDemandes.size(), dialogues);

        QCOMPARE(Entrees(dossier->path()), entrees);
        QCOMPARE(Lire(ancienChemin), ancien);
        if (cas == QLatin1String("dossier"))
            QCOMPARE(Entrees(chemin), QStringList{QStringLiteral("garde")});
    }

    // The colour settings' writer keeps its old file the same way.
    void couleursDisquePleinAChaqueOctet()
    {
        EXIGER_LIMITE_TAILLE();
        const QString chemin = Chemin(QStringLiteral("VTL.ini"));
        const QByteArray ancien = "; mes couleurs\n[Couleurs]\nFond=0\nPlateau=255\n\n[Autre]\ncle=valeur\n";
        {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ancien);
        }
        const TFichierCouleurs fichier(chemin);
        const TCouleurs nouvelles{0x112233, 0x445566, 0x778899, 0xAABBCC};
        qsizetype taille = 0;
        {
            // The size of the new text, measured on a copy.
            const QString copie = Chemin(QStringLiteral("copie.ini"));
            QVERIFY(QFile::copy(chemin, copie));
            QVERIFY(TFichierCouleurs(copie).Ecrire(nouvelles));
            taille = Lire(copie).size();
            QVERIFY(QFile::remove(copie));
        }
        for (qsizetype octets = 0; octets < taille; ++octets) {
            bool ecrit = true;
            {
                LimiteTailleFichier limite{rlim_t(octets)};
                QVERIFY(limite.ok);
                ecrit = fichier.Ecrire(nouvelles);
            }
            QVERIFY2(!ecrit, qPrintable(QStringLiteral("after %1 bytes").arg(octets)));
            QVERIFY2(Lire(chemin) == ancien, qPrintable(QStringLiteral("after %1 bytes").arg(octets)));
            QCOMPARE(Entrees(dossier->path()), QStringList{QStringLiteral("VTL.ini")});
        }
        {
            LimiteTailleFichier limite{rlim_t(taille)};
            QVERIFY(fichier.Ecrire(nouvelles));
        }
        QCOMPARE(fichier.Lire(), nouvelles);
    }

    // A save as another user than the game's owner (uid 65534, with no root
    // rights to pass the modes): another user's game in a folder open to all
    // is not replaced, as writing it would fail, unless it is open to all
    // too; in a folder the player may not write the save fails.  Either way
    // a refusal leaves the old game and nothing else.
    void partieDUnAutre_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("modeDossier");
        QTest::addColumn<bool>("remplacee");
        QTest::newRow("0644") << 0644 << 0777 << false;
        QTest::newRow("0666") << 0666 << 0777 << true;
        QTest::newRow("0666, dossier en lecture seule") << 0666 << 0555 << false;
    }

    void partieDUnAutre()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no POSIX owners");
#else
        QFETCH(int, mode);
        QFETCH(int, modeDossier);
        QFETCH(bool, remplacee);
        if (::geteuid() != 0)
            QSKIP("saving as another user needs root");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is missing");
        const QString chemin = Chemin(NomPartie);
        QVERIFY(PartieA().Sauvegarder(chemin));
        QCOMPARE(::chmod(QFile::encodeName(chemin).constData(), mode_t(mode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(dossier->path()).constData(), mode_t(modeDossier)), 0);

        QProcess aide;
        aide.setProcessChannelMode(QProcess::ForwardedChannels);
        aide.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                             QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                             QString::fromLatin1(ArgumentUneFois), chemin});
        QVERIFY2(aide.waitForFinished(60000), qPrintable(aide.errorString()));
        QCOMPARE(::chmod(QFile::encodeName(dossier->path()).constData(), 0700), 0);
        QCOMPARE(aide.exitStatus(), QProcess::NormalExit);
        QCOMPARE(aide.exitCode(), remplacee ? 0 : 1);
        QCOMPARE(Lire(chemin), (remplacee ? PartieB() : PartieA()).VersOctets());
        QCOMPARE(Entrees(dossier->path()), QStringList{NomPartie});
#endif
    }

    // Root saving over a player's game where it cannot give the file back
    // (no right to change owners, as on a file system that keeps none): the
    // game is root's then, without the set-id bits, which would act as root.
    void proprietaireQuiNeSeGardePas()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no POSIX owners");
#else
        if (::geteuid() != 0)
            QSKIP("saving over another user's file needs root");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is missing");
        const QString chemin = Chemin(NomPartie);
        const QByteArray octets = QFile::encodeName(chemin);
        QVERIFY(PartieA().Sauvegarder(chemin));
        QCOMPARE(::chown(octets.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(octets.constData(), 06755), 0);

        QProcess aide;
        aide.setProcessChannelMode(QProcess::ForwardedChannels);
        aide.start(setpriv, {QStringLiteral("--bounding-set=-chown"), QCoreApplication::applicationFilePath(),
                             QString::fromLatin1(ArgumentUneFois), chemin});
        QVERIFY2(aide.waitForFinished(60000), qPrintable(aide.errorString()));
        QCOMPARE(aide.exitStatus(), QProcess::NormalExit);
        QCOMPARE(aide.exitCode(), 0);
        QCOMPARE(Lire(chemin), PartieB().VersOctets());
        struct stat etat;
        QCOMPARE(::stat(octets.constData(), &etat), 0);
        QCOMPARE(etat.st_uid, uid_t(0));
        QCOMPARE(int(etat.st_mode & 07777), 0755);
#endif
    }

    // A file within the limits loads as read, even when its grids follow no
    // play; the move into grid 42 must then still leave a game that saves
    // into a file that opens again.
    void derniereGrilleDUnePartieOuverte_data()
    {
        QTest::addColumn<int>("ouvertes"); // columns with room left in grid 41
        QTest::addColumn<int>("vides");    // empty cells at the top of each of them
        QTest::addColumn<int>("premiere"); // the first of them
        QTest::newRow("one open column") << 1 << 1 << 1;
        QTest::newRow("three open columns") << 3 << 1 << 1;
        // Its disc would land below the top and make no line: grid 42 open.
        QTest::newRow("one open column, two cells deep") << 1 << 2 << 7;
    }

    void derniereGrilleDUnePartieOuverte()
    {
        QFETCH(int, ouvertes);
        QFETCH(int, vides);
        QFETCH(int, premiere);
        TTetralune p;
        p.NumCoup = p.NumCoupMax = 41;
        // Grid 41: columns 1 to 7 full but for the top cells of the open ones.
        for (int c = 1; c <= NbColonnes; ++c)
            for (int r = 1; r <= NbLignes; ++r) {
                const bool ouverte = c >= premiere && c < premiere + ouvertes;
                p.Cellule(41, c, r) = (!ouverte || r <= NbLignes - vides) ? quint8(1 + (c + r) % 2) : 0;
            }
        // Keep any line of four out of it: a board where columns alternate in pairs.
        for (int c = 1; c <= NbColonnes; ++c)
            for (int r = 1; r <= NbLignes; ++r)
                if (p.Cellule(41, c, r) != 0)
                    p.Cellule(41, c, r) = quint8(1 + ((c - 1) / 2 + (r - 1) / 2 + r) % 2);
        const QString chemin = Chemin(NomPartie);
        QVERIFY(p.Sauvegarder(chemin));

        w = std::make_unique<TFormMain>(QStringList{chemin});
        w->show();
        QVERIFY(Partie);
        for (int c = 1; c <= NbColonnes; ++c)
            Jouer(c);
        // Whatever was played, the game saves and opens again as it stands.
        const QByteArray joue = Partie->VersOctets();
        if (Partie->NumCoup == 42) {
            faux->fichiers.push_back(chemin);
            Essai(*w).MenuItemPartieEnregistrerSous()->trigger();
            QVERIFY(faux->messages.isEmpty());
            faux->fichiers.push_back(chemin);
            Essai(*w).MenuItemPartieOuvrir()->trigger();
            QVERIFY2(faux->messages.isEmpty(), qPrintable(faux->messages.value(0).texte));
            QVERIFY(Partie);
            QCOMPARE(Partie->VersOctets(), joue);
        }
        // Every column was tried: none is offered that would not play.
        for (int c = 1; c <= NbColonnes; ++c)
            QVERIFY(!Essai(*w).CommandeColonne(c)->isEnabled());
        QCOMPARE(Partie->NumCoup, ouvertes == 1 && vides == 1 ? 42 : 41);
    }

    // The new game is on the disk before it takes the saved game's name: a
    // crash just after the rename leaves the game, not an empty file.  strace
    // shows the calls as the system saw them.
    void surLeDisqueAvantLeRenommage_data()
    {
        QTest::addColumn<bool>("existante");
        QTest::addColumn<bool>("couleurs"); // VTL.ini's write-back, not a save
        QTest::newRow("a saved game replaced") << true << false;
        QTest::newRow("a new file") << false << false;
        // A new VTL.ini may skip the sync: there is nothing a crash could lose.
        QTest::newRow("VTL.ini replaced") << true << true;
    }

    void surLeDisqueAvantLeRenommage()
    {
        QFETCH(bool, existante);
        QFETCH(bool, couleurs);
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/setup installs it)");
        const QString chemin = Chemin(couleurs ? QStringLiteral("VTL.ini") : NomPartie);
        if (existante && couleurs)
            QVERIFY(TFichierCouleurs(chemin).Ecrire(TCouleurs()));
        else if (existante)
            QVERIFY(PartieA().Sauvegarder(chemin));
        QTemporaryDir traces;
        QVERIFY(traces.isValid());
        const QString journal = traces.filePath(QStringLiteral("strace.log"));

        QProcess aide;
        aide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        aide.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
                            QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"), QStringLiteral("-o"),
                            journal, QCoreApplication::applicationFilePath(),
                            QString::fromLatin1(couleurs ? ArgumentCouleurs : ArgumentUneFois), chemin});
        QVERIFY2(aide.waitForFinished(60000), qPrintable(aide.errorString()));
        QCOMPARE(aide.exitStatus(), QProcess::NormalExit);
        QCOMPARE(aide.exitCode(), 0);
        if (couleurs)
            QCOMPARE(TFichierCouleurs(chemin).Lire(), CouleursEcrites);
        else
            QCOMPARE(Lire(chemin), PartieB().VersOctets());

        static const QRegularExpression synchro(QStringLiteral("^\\d+\\s+f(?:data)?sync\\(\\d+<([^>]*)>\\)\\s+=\\s+0$"));
        QStringList synchronises;
        QString renomme;
        const QStringList lignes = QString::fromUtf8(Lire(journal)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& ligne : lignes) {
            if (const QRegularExpressionMatch m = synchro.match(ligne); m.hasMatch())
                synchronises << m.captured(1);
            QString de, vers;
            if (LireRenommage(ligne, de, vers) && vers == chemin) {
                renomme = de;
                break;
            }
        }
        QVERIFY2(!renomme.isEmpty(), qPrintable(lignes.join(QLatin1Char('\n'))));
        QVERIFY2(renomme != chemin, qPrintable(renomme));
        QVERIFY2(synchronises.contains(renomme), qPrintable(lignes.join(QLatin1Char('\n'))));
    }

    // A signal that ends the program during a save leaves the old game whole
    // and nothing beside it, whichever thread it reaches.
    void signalPendantLEnregistrement_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("ailleurs");
#ifndef Q_OS_WIN
        for (int s : SignauxDeFin) {
            QTest::addRow("%s, in the saving thread", strsignal(s)) << s << false;
            QTest::addRow("%s, in another thread", strsignal(s)) << s << true;
        }
#else
        QTest::newRow("Windows") << 0 << false;
#endif
    }

    void signalPendantLEnregistrement()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no POSIX signals");
#else
        QFETCH(int, signal);
        QFETCH(bool, ailleurs);
        const QString chemin = Chemin(NomPartie);
        QProcess aide;
        aide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        aide.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(ailleurs ? ArgumentTenuAilleurs : ArgumentTenu), chemin});
        QVERIFY2(aide.waitForStarted(10000), qPrintable(aide.errorString()));
        while (!aide.canReadLine() && aide.state() == QProcess::Running)
            aide.waitForReadyRead(100);
        QCOMPARE(aide.readLine(), QByteArray("tenu\n"));
        QCOMPARE(Entrees(dossier->path()).size(), 2); // the game and the new file beside it
        QCOMPARE(::kill(pid_t(aide.processId()), signal), 0);
        QVERIFY(aide.waitForFinished(30000));
        QCOMPARE(aide.exitStatus(), QProcess::CrashExit);
        QCOMPARE(Lire(chemin), PartieA().VersOctets());
        QCOMPARE(Entrees(dossier->path()), QStringList{NomPartie});
#endif
    }

    // A process that saves two games in turn is killed at random moments:
    // the file is always one of them, whole.  A signal that may be caught
    // leaves nothing beside it; only SIGKILL may leave the unfinished file.
    void arretBrutalPendantLEnregistrement()
    {
        const int arrets = Nombre("VTL_SAUVEGARDE_ARRETS", 200);
        const QString chemin = Chemin(NomPartie);
        const QByteArray a = PartieA().VersOctets();
        const QByteArray b = PartieB().VersOctets();
        QVERIFY(a != b);
        // Kills spread over the first few saves of the helper, however fast the disk.
        QElapsedTimer chrono;
        chrono.start();
        for (int i = 0; i < 5; ++i)
            QVERIFY(PartieB().Sauvegarder(chemin));
        qint64 uneSauvegardeUs = qMax<qint64>(chrono.nsecsElapsed() / 5000, 50);
        QRandomGenerator alea = QRandomGenerator::securelySeeded();
        int vusA = 0, vusB = 0, restes = 0;
        for (int i = 0; i < arrets; ++i) {
            QProcess aide;
            aide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            aide.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ArgumentBoucle), chemin});
            QVERIFY2(aide.waitForStarted(10000), qPrintable(aide.errorString()));
            while (!aide.canReadLine() && aide.state() == QProcess::Running)
                aide.waitForReadyRead(100);
            QCOMPARE(aide.readLine().trimmed(), QByteArray("pret")); // \r\n in Windows' text mode
            // Still one game only after a while: this machine saves slower than measured.
            if (i >= 10 && (vusA == 0 || vusB == 0))
                uneSauvegardeUs += uneSauvegardeUs / 2;
            QThread::usleep(alea.bounded(quint64(6 * uneSauvegardeUs + 1000)));
#ifdef Q_OS_WIN
            const bool brutal = true;
            const QString arret = QStringLiteral("TerminateProcess");
            aide.kill();
#else
            const int signal = i % 4 == 0 ? SIGKILL : SignauxDeFin[alea.bounded(int(std::size(SignauxDeFin)))];
            const bool brutal = signal == SIGKILL;
            const QString arret = QString::fromLocal8Bit(strsignal(signal));
            QCOMPARE(::kill(pid_t(aide.processId()), signal), 0);
#endif
            QVERIFY(aide.waitForFinished(10000));
            QCOMPARE(aide.exitStatus(), QProcess::CrashExit);

            const QByteArray lu = Lire(chemin);
            QVERIFY2(lu == a || lu == b, qPrintable(QStringLiteral("round %1: %2 bytes, neither game").arg(i).arg(lu.size())));
            (lu == a ? vusA : vusB)++;
            TTetralune relue;
            QVERIFY(relue.Charger(chemin));
            QCOMPARE(relue.VersOctets(), lu);
            // What a kill leaves beside it is the writer's own unfinished file, never the game.
            for (const QString& nom : Entrees(dossier->path())) {
                if (nom == NomPartie)
                    continue;
                QVERIFY2(nom.startsWith(NomPartie + QLatin1Char('.')), qPrintable(nom));
                QVERIFY2(brutal, qPrintable(QStringLiteral("round %1: %2 left by %3").arg(i).arg(nom, arret)));
                QVERIFY(QFile::remove(Chemin(nom)));
                ++restes;
            }
        }
        qInfo("%d signals: game A %d times, game B %d times; %d unfinished files left beside it by SIGKILL", arrets,
              vusA, vusB, restes);
        // Kills fell on both sides of a save.
        QVERIFY(vusA > 0 && vusB > 0);
    }
};

int main(int argc, char** argv)
{
#ifndef Q_OS_WIN
    if (argc == 3 && argv[1][0] == '-')
        SignauxParDefaut();
    if (argc == 3 && qstrcmp(argv[1], ArgumentTenu) == 0)
        return TenirAvantRenommage(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && qstrcmp(argv[1], ArgumentTenuAilleurs) == 0)
        return TenirAvantRenommage(QString::fromLocal8Bit(argv[2]), true);
#endif
    if (argc == 3 && qstrcmp(argv[1], ArgumentBoucle) == 0)
        return SauverEnBoucle(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], ArgumentUneFois) == 0)
        return PartieB().Sauvegarder(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 3 && qstrcmp(argv[1], ArgumentCouleurs) == 0)
        return TFichierCouleurs(QString::fromLocal8Bit(argv[2])).Ecrire(CouleursEcrites) ? 0 : 1;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSauvegarde test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sauvegarde.moc"
