// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association.h"
#include "desktop/association_bureau.h"
#include "desktop/association_liste.h"
#include "desktop/association_rafraichir.h"
#include "desktop/association_registre.h"
#include "support/magasin_qsettings.h"
#ifdef Q_OS_WIN
#include "desktop/magasin_registre.h"

#include <windows.h>
#endif
#include "files/chemin_brut.h"
#include "files/dossiers_utilisateur.h"
#include "support/fichiers.h"
#include "support/pion_a_la_main.h"
#include "support/fichiers_non_reguliers.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThreadPool>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
// The freedesktop side is not built for Windows: its tests skip (init).
void DefinirPauseAvantDefaut(std::function<void()>) {}
void DefinirSuiviRafraichissements(TSuiviRafraichissement) {}
#endif

namespace {

const QString NomEntree = QStringLiteral("valdrecs-tetralune");
const QByteArray DefautProgramme = "application/x-vtl=valdrecs-tetralune.desktop";

// The home the user database gives, for the test that sets it.
QByteArray MaisonDeLaBase;
QByteArray MaisonFactice()
{
    return MaisonDeLaBase;
}

// A desktop entry's string value, unescaped.
QString ValeurChaine(const QString& brute)
{
    QString r;
    for (qsizetype i = 0; i < brute.size(); ++i) {
        if (brute[i] != u'\\' || i + 1 == brute.size()) {
            r += brute[i];
            continue;
        }
        switch (brute[++i].unicode()) {
        case u's': r += u' '; break;
        case u'n': r += u'\n'; break;
        case u't': r += u'\t'; break;
        case u'r': r += u'\r'; break;
        case u'\\': r += u'\\'; break;
        default: r += u'\\'; r += brute[i];
        }
    }
    return r;
}

// What a launcher runs for an Exec line and one file: arguments split on
// blanks, quoting undone, then the field codes expanded.  An empty list
// when the line breaks the rules.
QStringList CommandeLancee(const QString& exec, const QString& fichier)
{
    QStringList arguments;
    QString courant;
    bool dansArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == u' ') {
            if (dansArgument)
                arguments << courant;
            courant.clear();
            dansArgument = false;
        } else if (c == u'"') {
            dansArgument = true;
            for (++i; i < exec.size() && exec[i] != u'"'; ++i) {
                if (exec[i] == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1]))
                    ++i;
                else if (QStringLiteral("`$\\").contains(exec[i]))
                    return {}; // must be escaped inside quotes
                courant += exec[i];
            }
            if (i == exec.size())
                return {}; // unterminated quote
        } else if (QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c)) {
            return {}; // reserved outside quotes
        } else {
            courant += c;
            dansArgument = true;
        }
    }
    if (dansArgument)
        arguments << courant;

    for (QString& argument : arguments) {
        QString developpe;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%') {
                developpe += argument[i];
                continue;
            }
            if (i + 1 == argument.size())
                return {};
            const QChar code = argument[++i];
            if (code == u'%')
                developpe += u'%';
            else if (code == u'f')
                developpe += fichier;
            else
                return {}; // no other field code is expected here
        }
        argument = developpe;
    }
    return arguments;
}

// The program and arguments that a command starts: those of the shell's
// script when the command is the entry's /bin/sh form, told by the shell
// itself instead of started.
QStringList CeQuiDemarre(const QStringList& commande)
{
    const QString lancement = QStringLiteral("exec \"$p\" \"$@\"");
    if (commande.size() < 4 || commande[0] != QLatin1String("/bin/sh") || commande[1] != QLatin1String("-c")
        || commande[2].count(lancement) != 1)
        return commande;
    QString script = commande[2];
    script.replace(lancement, QStringLiteral("printf '%s\\0' \"$p\" \"$@\""));
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script} + commande.mid(3));
    if (!sh.waitForFinished(10000) || sh.exitCode() != 0)
        return {};
    QStringList r = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
    r.removeLast();
    return r;
}

QString CleEntree(const QByteArray& entree, const QByteArray& cle)
{
    for (const QByteArray& ligne : entree.split('\n')) {
        if (ligne.startsWith(cle + '='))
            return QString::fromUtf8(ligne.mid(cle.size() + 1));
    }
    return {};
}

// Stand-in for the registry: every key with its default value, if any, and
// the operations in the order they came.  The operation named by echec fails.
class TMagasinFactice : public TMagasinCles
{
public:
    QMap<QString, std::optional<QString>> Cles;
    QStringList Journal;
    QString Echec;

    bool CleExiste(const QString& cle) override
    {
        return Noter(QStringLiteral("existe ") + cle) && Cles.contains(cle);
    }
    std::optional<QString> LireValeurDefaut(const QString& cle) override
    {
        Journal << QStringLiteral("lit ") + cle;
        return Cles.value(cle);
    }
    bool OuvrirCle(const QString& cle) override
    {
        if (!Noter(QStringLiteral("ouvre ") + cle))
            return false;
        const QStringList parties = cle.split(u'\\');
        for (qsizetype n = 1; n <= parties.size(); ++n) {
            const QString chemin = parties.first(n).join(u'\\');
            if (!Cles.contains(chemin))
                Cles.insert(chemin, std::nullopt);
        }
        Ouverte = cle;
        return true;
    }
    bool EcrireValeurDefaut(const QString& valeur) override
    {
        if (!Noter(QStringLiteral("ecrit ") + Ouverte))
            return false;
        Cles[Ouverte] = valeur;
        return true;
    }

    // "key=value", or the bare key when it has no value.
    QStringList Contenu() const
    {
        QStringList r;
        for (auto i = Cles.cbegin(); i != Cles.cend(); ++i)
            r << (i.value() ? i.key() + u'=' + *i.value() : i.key());
        return r;
    }
    void Remplir(const QStringList& contenu)
    {
        for (const QString& entree : contenu) {
            const qsizetype egal = entree.indexOf(u'=');
            if (egal < 0)
                Cles.insert(entree, std::nullopt);
            else
                Cles.insert(entree.left(egal), entree.mid(egal + 1));
        }
    }

private:
    bool Noter(const QString& operation)
    {
        Journal << operation;
        return operation != Echec;
    }

    QString Ouverte;
};

const QString CheminWindows = QStringLiteral("C:\\Program Files\\Valdrec's Tetralune\\VTL.exe");

QStringList TableRegistre(const QString& chemin, const QString& vtl = QStringLiteral(".vtl=Vtl"))
{
    QStringList r{vtl,
                  QStringLiteral("Vtl=Partie de Tetralune"),
                  QStringLiteral("Vtl\\DefaultIcon=") + chemin + QStringLiteral(",0"),
                  QStringLiteral("Vtl\\shell"),
                  QStringLiteral("Vtl\\shell\\open"),
                  QStringLiteral("Vtl\\shell\\open\\command=\"") + chemin + QStringLiteral("\" \"%1\"")};
    r.sort();
    return r;
}

} // namespace

class TestAssociation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> Dossier;
    // Outlives the tests: a refresh may still be writing when a test ends.
    std::unique_ptr<QTemporaryDir> Journaux;
    int NumeroTest = 0;
    std::atomic<int> Faits = 0;
    QString Journal;
    QByteArray PathOrigine;
    QString Donnees;
    QString Config;

    // A virtual display for the launchers that need one, started once.
    std::unique_ptr<QProcess> Xvfb;
    QString Affichage;
    bool EcranVirtuel()
    {
        if (Xvfb)
            return !Affichage.isEmpty();
        Xvfb = std::make_unique<QProcess>();
        Xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!Xvfb->waitForStarted(10000))
            return false;
        QByteArray numero;
        while (!numero.contains('\n') && Xvfb->waitForReadyRead(30000))
            numero += Xvfb->readAllStandardOutput();
        if (numero.trimmed().isEmpty())
            return false;
        Affichage = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());
        return true;
    }

    QString Chemin(const QString& relatif) const { return Dossier->filePath(relatif); }

    // The program (jeu/VTL), another one (autre/VTL) and a link to the
    // first (lien); returns the program's path.
    QString ProgrammesEssai()
    {
        for (const QString& p : {QStringLiteral("jeu/VTL"), QStringLiteral("autre/VTL")}) {
            if (!Ecrire(Chemin(p), "#!/bin/sh\n")
                || !QFile::setPermissions(Chemin(p), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return {};
        }
        QFile::link(Chemin(QStringLiteral("jeu/VTL")), Chemin(QStringLiteral("lien")));
        return Chemin(QStringLiteral("jeu/VTL"));
    }

    // The program's entry in the system's data, as a package installs it.
    void EcrireEntreeSysteme(QByteArray exec, const QByteArray& autres)
    {
        exec.replace('@', QFile::encodeName(Dossier->path()));
        const bool sonType = autres.startsWith("Type=") || autres.contains("\nType=");
        const QByteArray type = sonType ? QByteArray() : QByteArray("Type=Application\n");
        QVERIFY(Ecrire(Chemin(QStringLiteral("systeme-donnees/applications/valdrecs-tetralune.desktop")),
                       "[Desktop Entry]\n" + type + "Name=Valdrec's Tetralune\nExec=" + exec + '\n' + autres
                           + "Icon=valdrecs-tetralune\nCategories=Game;BoardGame;\n"));
    }
    // Another installed program that claims saved games too.
    void EcrireAutreClaimant()
    {
        QVERIFY(Ecrire(Chemin(QStringLiteral("systeme-donnees/applications/autre.desktop")),
                       "[Desktop Entry]\nType=Application\nName=Autre\nExec=/bin/true %f\n"
                       "MimeType=application/x-vtl;\n"));
    }

    // The default application for saved games as GLib's own tool names it;
    // empty for none, null when gio is missing.
    QString DefautSelonGio() const
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            return QString();
        QProcess p;
        p.start(gio, {QStringLiteral("mime"), QString::fromLatin1(TypeMimePartie)});
        if (!p.waitForFinished(30000))
            return QStringLiteral("(gio hung)");
        const QString dit = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression ligne(QStringLiteral("application/x-vtl\\S*: (\\S+)\\n"));
        const QRegularExpressionMatch m = ligne.match(dit);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("");
    }
    QString Entree() const { return Donnees + QStringLiteral("/applications/") + NomEntree + QStringLiteral(".desktop"); }
    QString Paquet() const { return Donnees + QStringLiteral("/mime/packages/") + NomEntree + QStringLiteral(".xml"); }
    QString Associations() const { return Config + QStringLiteral("/mimeapps.list"); }

    // The refreshes started so far, one "tool folder" line each, sorted.
    QStringList Rafraichissements() const
    {
        QStringList lignes = QString::fromUtf8(Lire(Journal))
                                 .split(u'\n', Qt::SkipEmptyParts);
        lignes.sort();
        return lignes;
    }
    // The refreshes whose work has run, once the pool has done all it was given.
    int RafraichissementsFaits()
    {
        QThreadPool::globalInstance()->waitForDone();
        return Faits.load();
    }
    QStringList RafraichissementsDuPremier() const
    {
        return {QStringLiteral("update-desktop-database ") + Donnees + QStringLiteral("/applications"),
                QStringLiteral("update-mime-database ") + Donnees + QStringLiteral("/mime")};
    }

    // Every file the registration may touch, with its time and content.
    QMap<QString, QPair<QDateTime, QByteArray>> Etat() const
    {
        QMap<QString, QPair<QDateTime, QByteArray>> etat;
        for (const QString& racine : {Donnees, Config}) {
            QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                etat.insert(f, {QFileInfo(f).lastModified(), Lire(f)});
            }
        }
        return etat;
    }

    // Dates every file back, so that any rewrite shows.
    void Vieillir(const QString& racine)
    {
        QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
    }

    static void ValiderEntree(const QString& entree)
    {
        // The desktop's own checker, when installed, judges the entry too.
        const QString validateur = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validateur.isEmpty())
            return;
        QProcess p;
        p.start(validateur, {entree});
        QVERIFY(p.waitForFinished());
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    }

private slots:
    void initTestCase()
    {
        PathOrigine = qgetenv("PATH");
        Journaux = std::make_unique<QTemporaryDir>();
        QVERIFY(Journaux->isValid());

        // Database refreshes that only say they ran, in the journal of the
        // test that started them.
        const QString bin = Journaux->filePath(QStringLiteral("bin"));
        for (const QString& outil : {QStringLiteral("update-mime-database"), QStringLiteral("update-desktop-database")}) {
            const QString script = bin + u'/' + outil;
            QVERIFY(Ecrire(script, QStringLiteral("#!/bin/sh\necho \"%1 $1\" >> \"$VTL_JOURNAL_RAFRAICHIS\"\n").arg(outil).toUtf8()));
            QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner));
        }
        qputenv("PATH", bin.toUtf8() + ':' + PathOrigine);
        DefinirSuiviRafraichissements([this](const QString&, const QString&) { ++Faits; });
    }

    void cleanupTestCase()
    {
        if (Xvfb) {
            Xvfb->terminate();
            Xvfb->waitForFinished();
        }
        qputenv("PATH", PathOrigine);
        DefinirSuiviRafraichissements({});
    }

    void init()
    {
#ifdef Q_OS_WIN
        const QByteArray test = QTest::currentTestFunction();
        if (!test.startsWith("registre") && !test.startsWith("magasin"))
            QSKIP("the freedesktop registration is not used on Windows");
#endif
        Dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(Dossier->isValid());
        Donnees = Chemin(QStringLiteral("donnees"));
        Config = Chemin(QStringLiteral("config"));
        // No list of the machine's may name a default for the type.
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("systeme-config"))));
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("systeme-donnees"))));
        qputenv("XDG_DATA_HOME", Donnees.toUtf8());
        qputenv("XDG_CONFIG_HOME", Config.toUtf8());
        qputenv("XDG_CONFIG_DIRS", Chemin(QStringLiteral("systeme-config")).toUtf8());
        qputenv("XDG_DATA_DIRS", Chemin(QStringLiteral("systeme-donnees")).toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "Essai:Autre");
        Journal = Journaux->filePath(QStringLiteral("%1.log").arg(++NumeroTest));
        qputenv("VTL_JOURNAL_RAFRAICHIS", Journal.toUtf8());
    }

    void cleanup()
    {
        Dossier.reset();
    }

    void premierDemarrage()
    {
        const QString programme = QStringLiteral("/opt/Valdrec Tetralune/VTL");
        QVERIFY(AssocierTypeFichier(programme));

        const QByteArray paquet = Lire(Paquet());
        QVERIFY(paquet.contains("<mime-type type=\"application/x-vtl\">"));
        QVERIFY(paquet.contains("<glob pattern=\"*.vtl\"/>"));
        QVERIFY(paquet.contains("<comment>Partie de Tetralune</comment>"));
        QVERIFY(paquet.contains("<icon name=\"valdrecs-tetralune\"/>"));

        const QByteArray entree = Lire(Entree());
        QCOMPARE(CleEntree(entree, "Type"), QStringLiteral("Application"));
        QCOMPARE(CleEntree(entree, "Name"), QStringLiteral("Valdrec's Tetralune"));
        QCOMPARE(CleEntree(entree, "MimeType"), QStringLiteral("application/x-vtl;"));
        QCOMPARE(CleEntree(entree, "Icon"), NomEntree);
        QCOMPARE(CommandeLancee(ValeurChaine(CleEntree(entree, "Exec")), QStringLiteral("/tmp/p.vtl")),
                 QStringList({programme, QStringLiteral("/tmp/p.vtl")}));
        ValiderEntree(Entree());

        const QString icones = Donnees + QStringLiteral("/icons/hicolor/");
        QCOMPARE(Lire(icones + QStringLiteral("scalable/apps/valdrecs-tetralune.svg")),
                 Lire(QStringLiteral(":/icones/valdrecs-tetralune.svg")));
        QCOMPARE(Lire(icones + QStringLiteral("48x48/apps/valdrecs-tetralune.png")),
                 Lire(QStringLiteral(":/icones/valdrecs-tetralune-48.png")));
        QVERIFY(!Lire(QStringLiteral(":/icones/valdrecs-tetralune.svg")).isEmpty());
        QVERIFY(!IconeProgramme().pixmap(48, 48).isNull());

        QCOMPARE(Lire(Associations()), QByteArray("[Default Applications]\n") + DefautProgramme + '\n');
        QTRY_COMPARE(Rafraichissements(), RafraichissementsDuPremier());
    }

    void paquetLuParLaBaseMime()
    {
        // The real database tool accepts the package and files *.vtl under the type.
        const QString outil = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"),
                                                             QString::fromLocal8Bit(PathOrigine).split(u':'));
        if (outil.isEmpty())
            QSKIP("update-mime-database is not installed");
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        QProcess p;
        p.start(outil, {Donnees + QStringLiteral("/mime")});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(Lire(Donnees + QStringLiteral("/mime/globs2")).contains(":application/x-vtl:*.vtl"));
        QVERIFY(Lire(Donnees + QStringLiteral("/mime/application/x-vtl.xml")).contains("Partie de Tetralune"));
    }

    void rafraichissementsRetenus()
    {
        // Two holds: the refreshes wait until both are released.
        TRetenueRafraichissements fenetre;
        TRetenueRafraichissements autre;
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        const int avant = RafraichissementsFaits();
        autre.Liberer();
        QCOMPARE(RafraichissementsFaits(), avant);
        fenetre.Liberer();
        QCOMPARE(RafraichissementsFaits(), avant + 2);
        QTRY_COMPARE(Rafraichissements(), RafraichissementsDuPremier());
        // Released once only.
        fenetre.Liberer();
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/autre/VTL")));
        QTRY_COMPARE(Rafraichissements().size(), 3);
    }

    void secondDemarrageNeChangeRien()
    {
        const QString programme = QStringLiteral("/opt/Valdrec Tetralune/VTL");
        QVERIFY(AssocierTypeFichier(programme));
        QTRY_COMPARE(Rafraichissements(), RafraichissementsDuPremier());
        Vieillir(Donnees);
        Vieillir(Config);
        const auto avant = Etat();

        const int faits = RafraichissementsFaits();
        QVERIFY(AssocierTypeFichier(programme));
        QCOMPARE(Etat(), avant);
        QCOMPARE(RafraichissementsFaits(), faits);
    }

    void programmeDeplace()
    {
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/ancien/VTL")));
        QTRY_COMPARE(Rafraichissements(), RafraichissementsDuPremier());
        Vieillir(Donnees);
        const QDateTime datePaquet = QFileInfo(Paquet()).lastModified();
        const QByteArray associations = Lire(Associations());

        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/nouveau/VTL")));
        QCOMPARE(CommandeLancee(ValeurChaine(CleEntree(Lire(Entree()), "Exec")), QStringLiteral("p.vtl")),
                 QStringList({QStringLiteral("/opt/nouveau/VTL"), QStringLiteral("p.vtl")}));
        QCOMPARE(QFileInfo(Paquet()).lastModified(), datePaquet);
        QCOMPARE(Lire(Associations()), associations);
        // Only the desktop database has something new to read.
        QTRY_COMPARE(Rafraichissements().size(), 3);
        QCOMPARE(Rafraichissements().count(QStringLiteral("update-desktop-database ") + Donnees
                                           + QStringLiteral("/applications")),
                 2);
    }

    void associationExistante_data()
    {
        QTest::addColumn<QString>("liste");      // where the list stands before the start
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<bool>("utilisateurEcrit"); // whether the user's mimeapps.list exists afterwards
        QTest::addColumn<QByteArray>("attendu");    // its content then

        const QByteArray autre = "[Default Applications]\napplication/x-vtl=autre.desktop\n";
        QTest::newRow("choix de l'utilisateur") << "config/mimeapps.list"
                                                << QByteArray("# mes choix\n") + autre + "text/plain=b.desktop\n"
                                                << true << QByteArray("# mes choix\n") + autre + "text/plain=b.desktop\n";
        QTest::newRow("choix pour ce bureau") << "config/essai-mimeapps.list" << autre << false << QByteArray();
        QTest::newRow("choix pour un autre bureau listé")
            << "config/autre-mimeapps.list" << autre << false << QByteArray();
        QTest::newRow("choix du système") << "systeme-config/mimeapps.list" << autre << false << QByteArray();
        QTest::newRow("choix des données du système")
            << "systeme-donnees/applications/mimeapps.list" << autre << false << QByteArray();
        QTest::newRow("pour un autre bureau seulement")
            << "config/gnome-mimeapps.list" << autre << true
            << QByteArray("[Default Applications]\n") + DefautProgramme + '\n';

        QTest::newRow("autres contenus gardés")
            << "config/mimeapps.list"
            << QByteArray("# mes choix\n[Added Associations]\napplication/x-vtl=autre.desktop;\n\n"
                          "[Default Applications]\ntext/plain=b.desktop\n\n"
                          "[Removed Associations]\nimage/png=c.desktop;\n")
            << true
            << QByteArray("# mes choix\n[Added Associations]\napplication/x-vtl=autre.desktop;\n\n"
                          "[Default Applications]\ntext/plain=b.desktop\n") + DefautProgramme + "\n\n"
                   "[Removed Associations]\nimage/png=c.desktop;\n";
        QTest::newRow("sans groupe des défauts ni fin de ligne")
            << "config/mimeapps.list" << QByteArray("[Added Associations]\ntext/plain=a.desktop;") << true
            << QByteArray("[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n") + DefautProgramme
                   + '\n';
        // Lists past what is read whole: gone through for the default all the same.
        const QByteArray grand = QByteArray("text/x-essai=a.desktop\n").repeated(5 << 20 >> 4);
        QTest::newRow("grande liste, défaut au début") << "config/mimeapps.list" << autre + grand << true << autre + grand;
        const QByteArray defautALaFin = "[Default Applications]\n" + grand + "application/x-vtl=autre.desktop\n";
        QTest::newRow("grande liste, défaut à la fin") << "config/mimeapps.list" << defautALaFin << true << defautALaFin;
        QTest::newRow("grande liste du système") << "systeme-config/mimeapps.list" << defautALaFin << false << QByteArray();
        const QByteArray longueLigne = "[Default Applications]\n#" + QByteArray(1 << 20, 'x')
                                       + "\napplication/x-vtl=autre.desktop\n";
        QTest::newRow("longue ligne avant le défaut") << "config/mimeapps.list" << longueLigne << true << longueLigne;
        QTest::newRow("défaut sur la dernière ligne, sans fin de ligne")
            << "config/mimeapps.list" << autre.chopped(1) << true << autre.chopped(1);
        // A default for the type in a later group is no default.
        QTest::newRow("le type dans un groupe après les défauts")
            << "config/mimeapps.list"
            << QByteArray("[Default Applications]\ntext/plain=b.desktop\n[Added Associations]\napplication/x-vtl=autre.desktop;\n")
            << true
            << QByteArray("[Default Applications]\ntext/plain=b.desktop\n") + DefautProgramme
                   + "\n[Added Associations]\napplication/x-vtl=autre.desktop;\n";
        QTest::newRow("valeur vide") << "config/mimeapps.list"
                                     << QByteArray("[Default Applications]\napplication/x-vtl = \ntext/plain=b.desktop\n")
                                     << true
                                     << QByteArray("[Default Applications]\n") + DefautProgramme
                                            + "\ntext/plain=b.desktop\n";
    }

    void associationExistante()
    {
        QFETCH(QString, liste);
        QFETCH(QByteArray, initial);
        QFETCH(bool, utilisateurEcrit);
        QFETCH(QByteArray, attendu);

        QVERIFY(Ecrire(Chemin(liste), initial));
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        QCOMPARE(QFile::exists(Associations()), utilisateurEcrit);
        if (utilisateurEcrit)
            QCOMPARE(Lire(Associations()), attendu);
        QVERIFY(QFile::exists(Entree())); // the program's own entries are written all the same
    }

    // The player's choice saved while the registration is between reading
    // the list and replacing it: the choice stays, and the game's line is
    // not added beside it.
    void defautChoisiEntreTemps()
    {
        const QByteArray choix = "[Default Applications]\napplication/x-vtl=autre.desktop\n";
        QVERIFY(Ecrire(Associations(), "[Added Associations]\ntext/plain=a.desktop;\n"));
        DefinirPauseAvantDefaut([&] { QVERIFY(Ecrire(Associations(), choix)); });
        const bool ok = AssocierTypeFichier(QStringLiteral("/opt/VTL"));
        DefinirPauseAvantDefaut({});
        QVERIFY(ok);
        QCOMPARE(Lire(Associations()), choix);
    }

    // A second game starting while the first is between reading the list
    // and replacing it: one line of the game's, whoever writes it.
    void deuxDemarrages()
    {
        QVERIFY(Ecrire(Associations(), "[Added Associations]\ntext/plain=a.desktop;\n"));
        std::atomic<int> pauses = 0;
        std::future<bool> second;
        DefinirPauseAvantDefaut([&] {
            if (pauses++ > 0)
                return;
            second = std::async(std::launch::async, AssocierTypeFichier, QStringLiteral("/opt/VTL"));
            // Either it runs to its end here, or it waits for the first.
            second.wait_for(std::chrono::milliseconds(300));
        });
        const bool premier = AssocierTypeFichier(QStringLiteral("/opt/VTL"));
        const bool deuxieme = second.valid() && second.get();
        DefinirPauseAvantDefaut({});
        QVERIFY(premier);
        QVERIFY(deuxieme);
        QCOMPARE(Lire(Associations()), "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n"
                                           + DefautProgramme + '\n');
    }

    // Games starting together, each its own process: one line of the
    // game's, the player's lines kept.
    void demarragesSimultanes()
    {
        const QString exe = qEnvironmentVariable("VTL_EXE");
        const QString associer = QFileInfo(exe).path() + QStringLiteral("/VTL-associer");
        if (exe.isEmpty() || !QFileInfo(associer).isExecutable())
            QSKIP("VTL_EXE names the built program, VTL-associer beside it (set by ctest)");
        const QByteArray avant = "[Added Associations]\ntext/plain=a.desktop;\n";
        QVERIFY(Ecrire(Associations(), avant));
        std::vector<std::unique_ptr<QProcess>> jeux;
        for (int i = 0; i < 20; ++i) {
            jeux.push_back(std::make_unique<QProcess>());
            jeux.back()->start(associer, {exe});
        }
        for (const auto& jeu : jeux) {
            QVERIFY(jeu->waitForFinished(30000));
            QCOMPARE(jeu->exitCode(), 0);
        }
        QCOMPARE(Lire(Associations()), avant + "\n[Default Applications]\n" + DefautProgramme + '\n');
    }

    void cheminExec_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::newRow("blancs") << QStringLiteral("/opt/Valdrec Tetralune/bin/VTL");
        QTest::newRow("guillemets") << QStringLiteral("/opt/dit \"oui\"/VTL");
        QTest::newRow("apostrophe") << QStringLiteral("/opt/Valdrec's Tetralune/VTL");
        QTest::newRow("barres inverses") << QStringLiteral("/opt/a\\b\\\\c\\/VTL");
        QTest::newRow("échappements de chaîne") << QStringLiteral("/opt/\\s\\n\\t\\\"/VTL");
        QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/${PATH}/VTL");
        QTest::newRow("accent grave") << QStringLiteral("/opt/`id`/VTL");
        QTest::newRow("tabulation et saut de ligne") << QStringLiteral("/opt/a\tb\nc\rd/VTL");
        QTest::newRow("signes du shell") << QStringLiteral("/opt/a;b|c&d>e<f*?#~()=[x]/VTL");
        QTest::newRow("accents") << QStringLiteral("/opt/Partie à deux/VTL");
        QTest::newRow("motifs") << QStringLiteral("/opt/[ab]/*/?/VTL");
        QTest::newRow("accolades") << QStringLiteral("/opt/{a,b}/VTL");
        QTest::newRow("tilde") << QStringLiteral("/opt/~x/VTL");
        QTest::newRow("caractères de contrôle") << QStringLiteral("/opt/a\x01b\x1b[0m\x7f\u0085/VTL");
    }

    void cheminExec()
    {
        QFETCH(QString, programme);
        QVERIFY(AssocierTypeFichier(programme));
        const QByteArray entree = Lire(Entree());
        // The path cannot break the entry's lines.
        QCOMPARE(entree.count('\n'), Lire(QStringLiteral(":/bureau/valdrecs-tetralune.desktop")).count('\n'));
        const QString partie = QStringLiteral("/home/x/ma partie.vtl");
        QCOMPARE(CeQuiDemarre(CommandeLancee(ValeurChaine(CleEntree(entree, "Exec")), partie)),
                 QStringList({programme, partie}));
        ValiderEntree(Entree());
    }

    // The entry as the desktop's launchers read it: GLib's (gio launch and
    // gio open, the type's default), gtk-launch and xdg-open outside any
    // desktop, which passes the command's first word through a shell.  Each
    // starts the program at that very place with the saved game, never the
    // ones beside it that a pattern in the path would name; xdg-open may
    // instead start nothing at all.
    void lanceParLesLanceurs_data()
    {
        QTest::addColumn<QString>("dossier"); // of the program, below the test's folder
        QTest::addColumn<bool>("parXdgOpen"); // whether xdg-open starts it
        QTest::newRow("simple") << QStringLiteral("Valdrec-Tetralune") << true;
        QTest::newRow("pour cent") << QStringLiteral("100%") << false;
        QTest::newRow("codes de champ") << QStringLiteral("100%/%f %U %%/a%") << false;
        QTest::newRow("blancs et guillemets") << QStringLiteral("Valdrec Tetralune/dit \"oui\"") << false;
        QTest::newRow("dollar et accent grave") << QStringLiteral("$HOME/`id`") << false;
        QTest::newRow("crochets") << QStringLiteral("[ab]") << false;
        // Escaped in octal, a blank before a digit needs its three digits.
        QTest::newRow("blanc avant un chiffre") << QStringLiteral("jeux 1[x] (2)") << false;
        QTest::newRow("étoile") << QStringLiteral("*") << false;
        QTest::newRow("point d'interrogation") << QStringLiteral("?") << false;
        QTest::newRow("accolades") << QStringLiteral("{a,b}") << false;
        QTest::newRow("tilde") << QStringLiteral("~") << false;
        QTest::newRow("barre inverse") << QStringLiteral("a\\b") << false;
        QTest::newRow("tabulation et contrôle") << QStringLiteral("a\tb\x01") << false;
    }
    void lanceParLesLanceurs()
    {
        QFETCH(QString, dossier);
        QFETCH(bool, parXdgOpen);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        const QStringList cheminOrigine = QString::fromLocal8Bit(PathOrigine).split(u':');
        const QString baseMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"), cheminOrigine);
        if (gio.isEmpty() || baseMime.isEmpty())
            QSKIP("gio or update-mime-database is not installed (scripts/setup installs them)");
        const QString programme = Chemin(dossier + QStringLiteral("/VTL"));
        const QString sortie = Chemin(QStringLiteral("lance.txt"));
        const QString leurres = Chemin(QStringLiteral("leurres.txt"));
        auto programmeEcrivant = [](const QString& chemin, const QString& journal) {
            QVERIFY(Ecrire(chemin, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> '%1'\n").arg(journal).toUtf8()));
            QVERIFY(QFile::setPermissions(chemin, QFile::permissions(chemin) | QFile::ExeOwner));
        };
        programmeEcrivant(programme, sortie);
        // What a pattern or braces in the path would name instead (alone, so
        // that a shell's pattern gives it as the only program).
        programmeEcrivant(Chemin(QStringLiteral("a/VTL")), leurres);
        QVERIFY(AssocierTypeFichier(programme));
        ValiderEntree(Entree());
        {
            QProcess p;
            p.start(baseMime, {Donnees + QStringLiteral("/mime")});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
        }
        const QString partie = Chemin(QStringLiteral("mes parties/partie 1.vtl"));
        QVERIFY(Ecrire(partie, QByteArray("VTL\x01\x02\x00\x00", 7)));

        // No desktop, no session bus (none started on demand either).
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                              "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + Chemin(QStringLiteral("aucun-bus")));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
        auto executer = [&](const QString& outil, const QStringList& arguments, int* statut = nullptr) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(Dossier->path());
            p.start(outil, arguments);
            if (!p.waitForFinished(30000))
                p.kill();
            if (statut)
                *statut = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        };
        const QString attendu = programme + u'\n' + partie + u'\n';
        auto lance = [&](const QString& outil, const QStringList& arguments) {
            QFile::remove(sortie);
            const QString dit = executer(outil, arguments);
            QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(sortie), qPrintable(outil + u' ' + dit), 20000);
            QTRY_COMPARE(QString::fromUtf8(Lire(sortie)), attendu);
        };

        const QString types = executer(gio, {QStringLiteral("mime"), QString::fromLatin1(TypeMimePartie)});
        QVERIFY2(types.contains(QStringLiteral("\u201capplication/x-vtl\u201d: valdrecs-tetralune.desktop")),
                 qPrintable(types));
        lance(gio, {QStringLiteral("launch"), Entree(), partie});
        lance(gio, {QStringLiteral("open"), partie});

        const QString gtkLaunch = QStandardPaths::findExecutable(QStringLiteral("gtk-launch"));
        if (!gtkLaunch.isEmpty()) {
            QVERIFY2(EcranVirtuel(), "gtk-launch needs a display: Xvfb did not start");
            env.insert(QStringLiteral("DISPLAY"), Affichage);
            lance(gtkLaunch, {NomEntree, partie});
            env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
        }

        // xdg-open waits for what it starts: afterwards, it ran or nothing did.
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!xdgOpen.isEmpty()) {
            QFile::remove(sortie);
            int statut = 0;
            const QString dit = executer(xdgOpen, {partie}, &statut);
            if (parXdgOpen) {
                QVERIFY2(statut == 0, qPrintable(dit));
                QCOMPARE(QString::fromUtf8(Lire(sortie)), attendu);
            } else {
                QVERIFY2(statut == 0 || !QFile::exists(sortie), qPrintable(dit));
                if (statut == 0)
                    QCOMPARE(QString::fromUtf8(Lire(sortie)), attendu);
            }
        }
        QVERIFY2(!QFile::exists(leurres), Lire(leurres).constData());
    }

    // HOME unset or relative, and the base folders unset or relative: the
    // user database's home, or nothing at all when it gives none.  Never
    // the root nor the working folder.
    void maisonHorsEnvironnement_data()
    {
        QTest::addColumn<QByteArray>("home");  // "-": unset
        QTest::addColumn<QByteArray>("xdg");   // for both base folders; "-": unset
        QTest::addColumn<QString>("base");     // the database's home, below the test's folder; "-": none
        QTest::addColumn<bool>("inscrit");
        QTest::newRow("HOME absent") << QByteArray("-") << QByteArray("-") << QStringLiteral("maison") << true;
        QTest::newRow("HOME vide") << QByteArray("") << QByteArray("-") << QStringLiteral("maison") << true;
        QTest::newRow("HOME relatif") << QByteArray("moi") << QByteArray("-") << QStringLiteral("maison") << true;
        QTest::newRow("HOME et XDG relatifs") << QByteArray("moi") << QByteArray("xdg") << QStringLiteral("maison") << true;
        QTest::newRow("pas de maison") << QByteArray("-") << QByteArray("-") << QStringLiteral("-") << false;
        QTest::newRow("maison absente") << QByteArray("moi") << QByteArray("-") << QStringLiteral("absente") << false;
    }
    void maisonHorsEnvironnement()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, xdg);
        QFETCH(QString, base);
        QFETCH(bool, inscrit);
        const QString maison = Chemin(QStringLiteral("maison"));
        QVERIFY(QDir().mkpath(maison));
        const QString courant = Chemin(QStringLiteral("courant"));
        QVERIFY(QDir().mkpath(courant));

        const QByteArray homeAvant = qgetenv("HOME");
        const QString courantAvant = QDir::currentPath();
        auto regler = [](const char* variable, const QByteArray& valeur) {
            if (valeur == "-")
                qunsetenv(variable);
            else
                qputenv(variable, valeur);
        };
        regler("HOME", home);
        regler("XDG_DATA_HOME", xdg);
        regler("XDG_CONFIG_HOME", xdg);
        MaisonDeLaBase = base == QLatin1String("-") ? QByteArray() : QFile::encodeName(Chemin(base));
        DefinirMaisonUtilisateur(MaisonFactice);
        QVERIFY(QDir::setCurrent(courant));
        const bool ok = AssocierTypeFichier(QStringLiteral("/opt/VTL"));
        QDir::setCurrent(courantAvant);
        DefinirMaisonUtilisateur(nullptr);
        qputenv("HOME", homeAvant);

        QCOMPARE(ok, inscrit);
        QCOMPARE(QDir(courant).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.local/share/applications/valdrecs-tetralune.desktop")));
        QVERIFY(!Lire(QStringLiteral("/.config/mimeapps.list")).contains(DefautProgramme));
        QCOMPARE(QFile::exists(maison + QStringLiteral("/.local/share/applications/valdrecs-tetralune.desktop")), inscrit);
        QCOMPARE(Lire(maison + QStringLiteral("/.config/mimeapps.list")).contains(DefautProgramme), inscrit);
        if (!inscrit)
            QCOMPARE(QDir(maison).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A program installed with a system entry of its own (a package's) for
    // the saved-game type: its starts write nothing into the player's home,
    // which would shadow that entry.  An entry for another program, not for
    // the type or hidden is no such entry.
    void entreeDuSysteme_data()
    {
        QTest::addColumn<QByteArray>("exec");   // "@" stands for the test's folder
        QTest::addColumn<QByteArray>("autres"); // the entry's other lines
        QTest::addColumn<bool>("respectee");    // the home left alone
        const QByteArray type = "MimeType=application/x-vtl;\n";
        QTest::newRow("ce programme") << QByteArray("@/jeu/VTL %f") << type << true;
        QTest::newRow("entre guillemets") << QByteArray("\"@/jeu/VTL\" %f") << type << true;
        QTest::newRow("par son nom sur PATH") << QByteArray("VTL %f") << QByteArray("MimeType=text/plain;application/x-vtl\n") << true;
        QTest::newRow("par un lien") << QByteArray("@/lien %F") << type << true;
        QTest::newRow("un autre programme") << QByteArray("@/autre/VTL %f") << type << false;
        QTest::newRow("un programme absent") << QByteArray("@/absent/VTL %f") << type << false;
        QTest::newRow("sans le type") << QByteArray("@/jeu/VTL %f") << QByteArray("MimeType=text/plain;\n") << false;
        QTest::newRow("cachée") << QByteArray("@/jeu/VTL %f") << type + "Hidden=true\n" << false;
        // As GLib takes entries: one it cannot load does not count.
        QTest::newRow("hors des menus") << QByteArray("@/jeu/VTL %f") << type + "NoDisplay=true\n" << true;
        QTest::newRow("TryExec trouvé") << QByteArray("@/jeu/VTL %f") << type + "TryExec=VTL\n" << true;
        QTest::newRow("TryExec sans programme") << QByteArray("@/jeu/VTL %f") << type + "TryExec=@/absent/VTL\n" << false;
        QTest::newRow("TryExec d'un nom introuvable") << QByteArray("@/jeu/VTL %f") << type + "TryExec=vtl-introuvable\n" << false;
        QTest::newRow("un lien, pas une application") << QByteArray("@/jeu/VTL %f") << type + "Type=Link\n" << false;
        QTest::newRow("sans type") << QByteArray("@/jeu/VTL %f") << type + "Type=\n" << false;
        QTest::newRow("sans fichier à ouvrir") << QByteArray("@/jeu/VTL") << type << false;
        QTest::newRow("%%f n'est pas %f") << QByteArray("@/jeu/VTL %%f") << type << false;
        QTest::newRow("par %U") << QByteArray("@/jeu/VTL %U") << type << true;
        QTest::newRow("deux Exec") << QByteArray("@/jeu/VTL %f") << type + "Exec=@/jeu/VTL %F\n" << false;
    }
    void entreeDuSysteme()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QByteArray, autres);
        QFETCH(bool, respectee);
        const QString programme = ProgrammesEssai();
        autres.replace('@', QFile::encodeName(Dossier->path()));
        EcrireEntreeSysteme(exec, autres);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Chemin(QStringLiteral("jeu"))) + ':' + path);
        const bool ok = AssocierTypeFichier(programme);
        qputenv("PATH", path);
        QVERIFY(ok);
        QCOMPARE(QFileInfo::exists(Donnees), !respectee);
        QCOMPARE(QFileInfo::exists(Config), !respectee);
        if (!respectee) {
            QVERIFY(QFile::exists(Entree()));
            QVERIFY(Lire(Associations()).contains(DefautProgramme));
        }
    }

    // What earlier starts of the same program wrote into the home, before
    // its system entry was there, goes at the next start: the entry, the
    // MIME package, the icons, and the folders the game made for them.  The
    // list stays as it was, the game's default line too (it names the
    // system's entry as well).  Another copy's registration, or an entry the
    // player changed, stays whole.
    void entreesRetireesSousLeSysteme_data()
    {
        QTest::addColumn<QByteArray>("liste"); // the player's mimeapps.list before; "-": none
        QTest::addColumn<QString>("cas");      // "copie": another copy registered; "modifiee": the entry changed;
                                               // "voisins": other programs' entry and MIME package there
        const QByteArray aucune("-");
        const QByteArray ajouts = "[Added Associations]\ntext/plain=a.desktop;\n";
        const QByteArray choix = "[Default Applications]\napplication/x-vtl=autre.desktop\n";
        const QByteArray groupe = "# mes choix\n[Default Applications]\ntext/plain=b.desktop\n\n[Removed Associations]\nimage/png=c.desktop;\n";
        QTest::newRow("liste du jeu seule") << aucune << QString();
        QTest::newRow("lignes du joueur") << ajouts << QString();
        QTest::newRow("choix du joueur") << choix << QString();
        QTest::newRow("groupe des défauts du joueur") << groupe << QString();
        QTest::newRow("entrée et type d'autres programmes") << ajouts << QStringLiteral("voisins");
        QTest::newRow("autre copie") << ajouts << QStringLiteral("copie");
        QTest::newRow("entrée changée par le joueur") << aucune << QStringLiteral("modifiee");
    }
    void entreesRetireesSousLeSysteme()
    {
        QFETCH(QByteArray, liste);
        QFETCH(QString, cas);
        const QString programme = ProgrammesEssai();
        if (liste != "-")
            QVERIFY(Ecrire(Associations(), liste));
        const bool voisins = cas == QLatin1String("voisins");
        if (voisins) {
            QVERIFY(Ecrire(Donnees + QStringLiteral("/applications/autre.desktop"), "[Desktop Entry]\n"));
            QVERIFY(Ecrire(Donnees + QStringLiteral("/mime/packages/autre.xml"), "<mime-info/>\n"));
        }
        QVERIFY(AssocierTypeFichier(cas == QLatin1String("copie") ? Chemin(QStringLiteral("autre/VTL")) : programme));
        QTRY_COMPARE(Rafraichissements(), RafraichissementsDuPremier());
        if (cas == QLatin1String("modifiee")) {
            QFile entree(Entree());
            QVERIFY(entree.open(QIODevice::Append));
            entree.write("NoDisplay=true\n");
        }
        const auto avant = Etat();
        const QByteArray listeAvant = Lire(Associations());

        EcrireEntreeSysteme("@/jeu/VTL %f", "MimeType=application/x-vtl;\n");
        QVERIFY(AssocierTypeFichier(programme));
        if (!cas.isEmpty() && !voisins) {
            QCOMPARE(Etat(), avant);
            return;
        }
        QCOMPARE(Lire(Associations()), listeAvant);
        QVERIFY(!QFileInfo::exists(Entree()));
        QVERIFY(!QFileInfo::exists(Paquet()));
        QVERIFY(!QFileInfo::exists(Donnees + QStringLiteral("/icons")));
        // The desktop's caches forget the entry and the type: made again for
        // the other programs, or gone with their folders.
        QCOMPARE(QFileInfo::exists(Donnees + QStringLiteral("/applications")), voisins);
        QCOMPARE(QFileInfo::exists(Donnees + QStringLiteral("/mime")), voisins);
        QStringList rafraichis = RafraichissementsDuPremier();
        if (voisins)
            rafraichis += RafraichissementsDuPremier();
        rafraichis.sort();
        QTRY_COMPARE(Rafraichissements(), rafraichis);
        // And the next start finds nothing to do.
        const auto apres = Etat();
        QVERIFY(AssocierTypeFichier(programme));
        QCOMPARE(Etat(), apres);
    }

    // Starts again and again beside what the desktop holds, each judged by
    // GLib's own tool: saved games open in this game unless the player
    // chose otherwise, and no start undoes another.
    void demarragesJugesParGio_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("attendu"); // the default gio names after every start
        const QString jeu = NomEntree + QStringLiteral(".desktop");
        QTest::newRow("choisi avec xdg-mime, à côté de l'entrée du système et d'un autre") << QStringLiteral("xdg-mime") << jeu;
        QTest::newRow("les données du joueur dans XDG_DATA_DIRS") << QStringLiteral("donnees-systeme") << jeu;
        QTest::newRow("entrée du système au TryExec sans programme") << QStringLiteral("tryexec") << jeu;
        QTest::newRow("lien du système vers l'entrée du joueur") << QStringLiteral("lien") << jeu;
        QTest::newRow("choix d'un autre sur la dernière ligne, sans fin de ligne")
            << QStringLiteral("sans-fin-de-ligne") << QStringLiteral("autre.desktop");
    }
    void demarragesJugesParGio()
    {
        QFETCH(QString, cas);
        QFETCH(QString, attendu);
        if (DefautSelonGio().isNull())
            QSKIP("gio is not installed (scripts/setup installs it)");
        const QString programme = ProgrammesEssai();
        EcrireAutreClaimant();
        const QString systeme = Chemin(QStringLiteral("systeme-donnees"));
        if (cas == QLatin1String("xdg-mime")) {
            EcrireEntreeSysteme("@/jeu/VTL %f", "MimeType=application/x-vtl;\n");
            const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
            if (xdgMime.isEmpty())
                QSKIP("xdg-mime is not installed");
            QProcess p;
            p.start(xdgMime, {QStringLiteral("default"), NomEntree + QStringLiteral(".desktop"),
                              QString::fromLatin1(TypeMimePartie)});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(Lire(Associations()).contains(DefautProgramme));
        } else if (cas == QLatin1String("donnees-systeme")) {
            qputenv("XDG_DATA_DIRS", QFile::encodeName(Donnees + u':' + systeme));
        } else if (cas == QLatin1String("tryexec")) {
            EcrireEntreeSysteme("@/jeu/VTL %f", "MimeType=application/x-vtl;\nTryExec=/nulle/part/VTL\n");
        } else if (cas == QLatin1String("lien")) {
            QVERIFY(AssocierTypeFichier(programme));
            QVERIFY(QFile::link(Entree(), systeme + QStringLiteral("/applications/valdrecs-tetralune.desktop")));
        } else {
            QVERIFY(Ecrire(Associations(), "[Default Applications]\napplication/x-vtl=autre.desktop"));
        }
        const QByteArray liste = Lire(Associations());
        for (int demarrage = 1; demarrage <= 4; ++demarrage) {
            QVERIFY(AssocierTypeFichier(programme));
            QVERIFY(QThreadPool::globalInstance()->waitForDone());
            QCOMPARE(DefautSelonGio() + QStringLiteral(" after start %1").arg(demarrage),
                     attendu + QStringLiteral(" after start %1").arg(demarrage));
            if (cas == QLatin1String("xdg-mime") || cas == QLatin1String("sans-fin-de-ligne"))
                QCOMPARE(Lire(Associations()), liste);
        }
    }

    // The player's own empty folders where the game puts its files stay,
    // whether the game registers or steps back beside a system entry.
    void dossiersDuJoueurGardes()
    {
        const QString programme = ProgrammesEssai();
        const QStringList siens{Donnees + QStringLiteral("/icons/hicolor/48x48/apps"),
                                Donnees + QStringLiteral("/icons/hicolor/scalable"), Donnees + QStringLiteral("/mime")};
        for (const QString& d : siens)
            QVERIFY(QDir().mkpath(d));
        QVERIFY(AssocierTypeFichier(programme));
        QVERIFY(QFileInfo::exists(Donnees + QStringLiteral("/icons/hicolor/48x48/apps/valdrecs-tetralune.png")));
        EcrireEntreeSysteme("@/jeu/VTL %f", "MimeType=application/x-vtl;\n");
        for (int demarrage = 1; demarrage <= 2; ++demarrage) {
            QVERIFY(AssocierTypeFichier(programme));
            QVERIFY(!QFileInfo::exists(Donnees + QStringLiteral("/icons/hicolor/48x48/apps/valdrecs-tetralune.png")));
            for (const QString& d : siens)
                QVERIFY2(QFileInfo(d).isDir(), qPrintable(d));
            // What the game made for itself goes.
            QVERIFY(!QFileInfo::exists(Donnees + QStringLiteral("/icons/hicolor/16x16")));
        }
    }

    // A list holding the game's line needs no change beside a system
    // entry, whatever its mode or type: it is neither read nor written.
    void listeSansChangementSousLeSysteme_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::newRow("0444") << QStringLiteral("0444");
        QTest::newRow("FIFO") << QStringLiteral("FIFO");
    }
    void listeSansChangementSousLeSysteme()
    {
        QFETCH(QString, sorte);
        const QString programme = ProgrammesEssai();
        EcrireEntreeSysteme("@/jeu/VTL %f", "MimeType=application/x-vtl;\n");
        QVERIFY(QDir().mkpath(Config));
        if (sorte == QLatin1String("FIFO")) {
            QVERIFY(CreerNoeud(Associations(), TNoeud::Fifo));
        } else {
            QVERIFY(Ecrire(Associations(), "[Default Applications]\n" + DefautProgramme + '\n'));
            QVERIFY(QFile::setPermissions(Associations(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray empreinte = EmpreinteNoeud(Associations());
        const QDateTime date = QFileInfo(Associations()).lastModified();
        {
            const TGardeFifo garde(Associations());
            QVERIFY(AssocierTypeFichier(programme));
            QVERIFY(!garde.Declenchee());
        }
        QCOMPARE(EmpreinteNoeud(Associations()), empreinte);
        QCOMPARE(QFileInfo(Associations()).lastModified(), date);
    }

    void dossierInutilisable_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("données") << QByteArray("XDG_DATA_HOME");
        QTest::newRow("configuration") << QByteArray("XDG_CONFIG_HOME");
    }

    void dossierInutilisable()
    {
        QFETCH(QByteArray, variable);
        // A plain file where the folder should be: nothing can be made below it.
        const QString fichier = Chemin(QStringLiteral("fichier"));
        QVERIFY(Ecrire(fichier, "x"));
        qputenv(variable.constData(), fichier.toUtf8());
        QVERIFY(!AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        QCOMPARE(Lire(fichier), QByteArray("x"));
    }

    // Each file the user may have linked into a dotfiles folder: written
    // through the link into its target, which keeps its mode.
    void fichiersLies_data()
    {
        QTest::addColumn<QString>("fichier"); // relative to the data folder, or "mimeapps.list"
        QTest::addColumn<QByteArray>("avant");
        QTest::newRow("mimeapps.list") << QStringLiteral("mimeapps.list") << QByteArray("[Added Associations]\n");
        QTest::newRow("entrée du bureau") << QStringLiteral("applications/valdrecs-tetralune.desktop") << QByteArray("x");
        QTest::newRow("paquet MIME") << QStringLiteral("mime/packages/valdrecs-tetralune.xml") << QByteArray("x");
        QTest::newRow("icône") << QStringLiteral("icons/hicolor/48x48/apps/valdrecs-tetralune.png") << QByteArray("x");
    }
    void fichiersLies()
    {
        QFETCH(QString, fichier);
        QFETCH(QByteArray, avant);
        const QString lien = fichier == QLatin1String("mimeapps.list") ? Associations() : Donnees + u'/' + fichier;
        const QString cible = Chemin(QStringLiteral("dotfiles/") + QFileInfo(fichier).fileName());
        QVERIFY(Ecrire(cible, avant));
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        QVERIFY(QFile::setPermissions(cible, mode));
        QVERIFY(QDir().mkpath(QFileInfo(lien).path()));
        QVERIFY(QFile::link(cible, lien));

        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        QVERIFY(QFileInfo(lien).isSymLink());
        QCOMPARE(QFileInfo(lien).symLinkTarget(), cible);
        QCOMPARE(QFile::permissions(cible), mode);
        const QByteArray apres = Lire(cible);
        if (fichier == QLatin1String("mimeapps.list"))
            QCOMPARE(apres, avant + "\n[Default Applications]\n" + DefautProgramme + '\n');
        else
            QVERIFY(apres != avant && !apres.isEmpty());
        QCOMPARE(QDir(Chemin(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(cible).fileName()});
        // A second start finds it right and leaves it alone.
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        QCOMPARE(Lire(cible), apres);
    }

    // A FIFO, a device or a file past the bound among the files the
    // registration reads or writes: never waited on, read no further than
    // the bound, left as it is, and the registration fails (the box).
    void fichiersSpeciaux_data()
    {
        QTest::addColumn<QString>("fichier"); // relative to the test's folder
        QTest::addColumn<QString>("sorte");
        const QString liste = QStringLiteral("config/mimeapps.list");
        for (const QString& sorte : {QStringLiteral("FIFO"), QStringLiteral("périphérique"),
                                     QStringLiteral("lien vers /dev/zero"), QStringLiteral("64 Mo")})
            QTest::newRow(qPrintable(QStringLiteral("mimeapps.list, ") + sorte)) << liste << sorte;
        QTest::newRow("mimeapps.list du système, FIFO") << QStringLiteral("systeme-config/mimeapps.list")
                                                        << QStringLiteral("FIFO");
        QTest::newRow("mimeapps.list du bureau, lien vers /dev/zero")
            << QStringLiteral("config/essai-mimeapps.list") << QStringLiteral("lien vers /dev/zero");
        const QString entree = QStringLiteral("donnees/applications/valdrecs-tetralune.desktop");
        QTest::newRow("entrée du bureau, FIFO") << entree << QStringLiteral("FIFO");
        QTest::newRow("entrée du bureau, périphérique") << entree << QStringLiteral("périphérique");
        QTest::newRow("paquet MIME, FIFO") << QStringLiteral("donnees/mime/packages/valdrecs-tetralune.xml")
                                           << QStringLiteral("FIFO");
        QTest::newRow("icône, lien vers /dev/zero")
            << QStringLiteral("donnees/icons/hicolor/scalable/apps/valdrecs-tetralune.svg")
            << QStringLiteral("lien vers /dev/zero");
    }
    void fichiersSpeciaux()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, sorte);
        const QString chemin = Chemin(fichier);
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        if (sorte == QLatin1String("FIFO"))
            QVERIFY(CreerNoeud(chemin, TNoeud::Fifo));
        else if (sorte == QStringLiteral("périphérique") && !CreerNoeud(chemin, TNoeud::Peripherique))
            QSKIP("a device node needs root");
        else if (sorte == QLatin1String("lien vers /dev/zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chemin));
        else if (sorte == QLatin1String("64 Mo")) {
            // Holes only: one line of junk, then nothing but zeros.
            QVERIFY(Ecrire(chemin, "[Default Applications]\n"));
            QVERIFY(QFile::resize(chemin, qint64(64) << 20));
        }
        const QByteArray empreinte = EmpreinteNoeud(chemin);
        {
            const TGardeFifo garde(chemin);
            QVERIFY(!AssocierTypeFichier(QStringLiteral("/opt/VTL")));
            QVERIFY(!garde.Declenchee());
        }
        QCOMPARE(EmpreinteNoeud(chemin), empreinte);
        QCOMPARE(QFileInfo(chemin).isSymLink(), sorte == QLatin1String("lien vers /dev/zero"));
        QCOMPARE(QFileInfo(QStringLiteral("/dev/zero")).isFile(), false);
    }

    // Folders whose names are not UTF-8, as the environment gives them: the
    // registration goes there, or fails without writing anywhere else.
    void dossiersPasUtf8()
    {
#ifndef Q_OS_WIN // names are bytes, and programs are found through /proc
        const QByteArray donnees = QFile::encodeName(Chemin(QString())) + "/donn\xe9" "es";
        QCOMPARE(::mkdir(donnees.constData(), 0700), 0);
        qputenv("XDG_DATA_HOME", donnees);
        QVERIFY(AssocierTypeFichier(QStringLiteral("/opt/VTL")));
        struct stat e;
        QCOMPARE(::stat((donnees + "/applications/valdrecs-tetralune.desktop").constData(), &e), 0);
        QVERIFY(S_ISREG(e.st_mode));

        // One that does not exist cannot be named: nothing is written, not even in HOME.
        const auto avant = QDir(Dossier->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        qputenv("XDG_DATA_HOME", QFile::encodeName(Chemin(QString())) + "/absent\xff");
        const QByteArray maison = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(Chemin(QStringLiteral("maison"))));
        const bool ok = AssocierTypeFichier(QStringLiteral("/opt/VTL"));
        qputenv("HOME", maison);
        QVERIFY(!ok);
        QCOMPARE(QDir(Dossier->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), avant);
        QCOMPARE(::system(("rm -rf '" + donnees + "'").constData()), 0); // Qt could not remove it
#endif
    }

    // A home whose name is not UTF-8, as the player's account gives it: the
    // desktop's real tools refresh its caches, so that a double-click finds
    // the game.
    void maisonPasUtf8Rafraichie()
    {
#ifndef Q_OS_WIN // names are bytes
        const QStringList cheminOrigine = QString::fromLocal8Bit(PathOrigine).split(u':');
        if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database"), cheminOrigine).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"), cheminOrigine).isEmpty())
            QSKIP("update-mime-database or update-desktop-database is not installed (scripts/setup installs them)");
        const QByteArray maison = QFile::encodeName(Chemin(QString())) + "/maison\xe9\xff";
        QCOMPARE(::mkdir(maison.constData(), 0700), 0);
        const QByteArray homeAvant = qgetenv("HOME");
        const QByteArray pathAvant = qgetenv("PATH");
        qputenv("HOME", maison);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("PATH", PathOrigine);
        const bool ok = AssocierTypeFichier(QStringLiteral("/opt/VTL"));
        qputenv("HOME", homeAvant);
        const QString donnees = CheminDepuisOctets(maison + "/.local/share");
        auto rafraichi = [&] {
            return Lire(donnees + QStringLiteral("/applications/mimeinfo.cache")).contains(DefautProgramme + ';')
                && Lire(donnees + QStringLiteral("/mime/globs2")).contains(":application/x-vtl:*.vtl")
                && QFileInfo::exists(donnees + QStringLiteral("/mime/mime.cache"));
        };
        // The tools are looked for when the refresh starts, in the background.
        const bool fait = ok && !donnees.isEmpty() && QTest::qWaitFor(rafraichi, 30000);
        qputenv("PATH", pathAvant);
        QVERIFY(ok);
        QVERIFY(fait);
        QCOMPARE(::system(("rm -rf '" + maison + "'").constData()), 0); // Qt could not remove it
#endif
    }

    // The program itself run from a folder whose name is not UTF-8: no box,
    // VTL.ini beside it (and never at the root), and the desktop entry's
    // command starts that very program.
    void programmeDansUnDossierPasUtf8()
    {
#ifndef Q_OS_WIN // names are bytes, and programs are found through /proc
        const QString exe = qEnvironmentVariable("VTL_EXE");
        if (exe.isEmpty())
            QSKIP("VTL_EXE names the built program (set by ctest)");
        const QByteArray jeu = QFile::encodeName(Chemin(QString())) + "/jeu\xff\xfe";
        QCOMPARE(::mkdir(jeu.constData(), 0700), 0);
        const QString dossierJeu = CheminDepuisOctets(jeu);
        QVERIFY(QFile::copy(exe, dossierJeu + QStringLiteral("/VTL")));
        const bool racineAvant = QFileInfo::exists(QStringLiteral("/VTL.ini"));

        auto lancer = [&](QProcess& p, const QString& programme, const QStringList& arguments) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("HOME"), Chemin(QString()));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(Chemin(QString()));
            p.start(programme, arguments);
            QVERIFY(p.waitForStarted());
        };
        auto arreter = [](QProcess& p) {
            p.kill();
            p.waitForFinished();
        };
        // Started by the shell with a saved game whose name is not UTF-8 either:
        // the bytes are rebuilt from octal escapes, as no QString holds them.
        auto octal = [](const QByteArray& octets) {
            QString r;
            for (const char c : octets)
                r += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
            return r;
        };
        const QByteArray partie = jeu + "/partie\xfe.vtl";
        TTetralune jouee;
        for (int c : {4, 4, 5})
            PoserPion(jouee, c);
        const QByteArray image = jouee.VersOctets();
        {
            const int fd = ::open(partie.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, image.constData(), size_t(image.size())), ssize_t(image.size()));
            ::close(fd);
        }
        QProcess vtl;
        lancer(vtl, QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("exec \"$(printf '%1')\" \"$(printf '%2')\"")
                                          .arg(octal(jeu + "/VTL"), octal(partie))});
        struct stat e;
        // VTL.ini comes after the registration and the opening of the game,
        // and only once a box of theirs (if any) is closed.
        QTRY_VERIFY_WITH_TIMEOUT(::stat((jeu + "/VTL.ini").constData(), &e) == 0, 30000);
        arreter(vtl);
        QVERIFY(S_ISREG(e.st_mode));
        QCOMPARE(QFileInfo::exists(QStringLiteral("/VTL.ini")), racineAvant);
        QCOMPARE(::stat(partie.constData(), &e), 0);
        QCOMPARE(qint64(e.st_size), qint64(image.size()));

        const QStringList commande =
            CommandeLancee(ValeurChaine(CleEntree(Lire(Entree()), "Exec")), Chemin(QStringLiteral("p.vtl")));
        QVERIFY(commande.size() >= 2);
        QProcess lance;
        lancer(lance, commande.first(), commande.mid(1));
        const QByteArray lien = "/proc/" + QByteArray::number(lance.processId()) + "/exe";
        auto programmeLance = [&] {
            QByteArray cible(4096, '\0');
            const ssize_t n = ::readlink(lien.constData(), cible.data(), size_t(cible.size()));
            return n > 0 ? cible.left(n) : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(programmeLance(), jeu + "/VTL", 10000);
        arreter(lance);
        QCOMPARE(::system(("rm -rf '" + jeu + "'").constData()), 0); // Qt could not remove it
#endif
    }

    // Where the link cannot be read, or no longer leads to the program's
    // file (replaced or removed since it started: the link then names the
    // old path followed by " (deleted)"), the name the program was started
    // by counts only when it leads to the very same file.
    void cheminProgrammeDepuis_data()
    {
        QTest::addColumn<QString>("lien");     // below the test's folder; empty: VTL open, then replaced
        QTest::addColumn<QByteArray>("lance"); // relative to the test's folder, or absolute
        QTest::addColumn<QString>("attendu");  // below the test's folder; empty: none
        QTest::newRow("lien lisible") << QStringLiteral("lien") << QByteArray("./autre") << QStringLiteral("VTL");
        QTest::newRow("nom relatif, même fichier") << QStringLiteral("VTL") << QByteArray("./bin/../VTL")
                                                   << QStringLiteral("bin/../VTL");
        QTest::newRow("nom relatif, autre fichier") << QStringLiteral("VTL") << QByteArray("autre") << QString();
        QTest::newRow("nom d'un descripteur") << QStringLiteral("VTL") << QByteArray("/proc/self/fd/0") << QString();
        QTest::newRow("aucun nom") << QStringLiteral("VTL") << QByteArray() << QString();
        QTest::newRow("remplacé") << QString() << QByteArray("./VTL") << QString();
        QTest::newRow("remplacé, lancé par un autre nom") << QString() << QByteArray("copie") << QStringLiteral("copie");
    }
    void cheminProgrammeDepuis()
    {
#ifndef Q_OS_WIN // names are bytes, and programs are found through /proc
        QFETCH(QString, lien);
        QFETCH(QByteArray, lance);
        QFETCH(QString, attendu);
        QVERIFY(Ecrire(Chemin(QStringLiteral("VTL")), "programme"));
        QVERIFY(Ecrire(Chemin(QStringLiteral("autre")), "autre"));
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("bin"))));
        QVERIFY(QFile::link(Chemin(QStringLiteral("VTL")), Chemin(QStringLiteral("lien"))));
        QByteArray nomLien = QFile::encodeName(Chemin(lien));
        int ouvert = -1;
        if (lien.isEmpty()) {
            // The running program's file as the system holds it: open, its
            // name then given to a new version.
            QCOMPARE(::link(QFile::encodeName(Chemin(QStringLiteral("VTL"))).constData(),
                            QFile::encodeName(Chemin(QStringLiteral("copie"))).constData()), 0);
            ouvert = ::open(QFile::encodeName(Chemin(QStringLiteral("VTL"))).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(ouvert >= 0);
            QVERIFY(Ecrire(Chemin(QStringLiteral("nouveau")), "nouvelle version"));
            QCOMPARE(::rename(QFile::encodeName(Chemin(QStringLiteral("nouveau"))).constData(),
                              QFile::encodeName(Chemin(QStringLiteral("VTL"))).constData()), 0);
            nomLien = "/proc/self/fd/" + QByteArray::number(ouvert);
        }
        const QString courant = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Dossier->path()));
        const QByteArray chemin = CheminProgrammeDepuis(nomLien, lance);
        QDir::setCurrent(courant);
        if (ouvert >= 0)
            ::close(ouvert);
        QCOMPARE(chemin, attendu.isEmpty() ? QByteArray() : QFile::encodeName(Chemin(attendu)));
#endif
    }

    // The program replaced by a new version while it starts: the entry
    // names neither the old file by what the system calls it ("… (deleted)")
    // nor the new one in its place, which is not the running program; the
    // registration fails (the box).  A copy of this test program plays the
    // program, held until its file is replaced.
    void programmeRemplaceAuDemarrage()
    {
        const QString echange = qEnvironmentVariable("VTL_ESSAI_REMPLACE");
        if (!echange.isEmpty()) {
            QVERIFY(Ecrire(echange + QStringLiteral("/pret"), "1"));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(echange + QStringLiteral("/remplace")), 60000);
            const QString chemin = CheminProgramme();
            const bool ok = AssocierTypeFichier(chemin);
            QVERIFY(Ecrire(echange + QStringLiteral("/resultat"),
                           (ok ? "inscrit\n" : "refus\n") + chemin.toUtf8() + '\n' + Lire(Entree())));
            return;
        }
        const QString jeu = Chemin(QStringLiteral("jeu/VTL"));
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("jeu"))));
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("echange"))));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), jeu));
        QProcess copie;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VTL_ESSAI_REMPLACE"), Chemin(QStringLiteral("echange")));
        copie.setProcessEnvironment(env);
        copie.start(jeu, {QStringLiteral("programmeRemplaceAuDemarrage")});
        QVERIFY(copie.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Chemin(QStringLiteral("echange/pret"))), 60000);
        QVERIFY(Ecrire(Chemin(QStringLiteral("jeu/VTL.nouveau")), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(Chemin(QStringLiteral("jeu/VTL.nouveau")), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(::rename(QFile::encodeName(Chemin(QStringLiteral("jeu/VTL.nouveau"))).constData(),
                          QFile::encodeName(jeu).constData()), 0);
        QVERIFY(Ecrire(Chemin(QStringLiteral("echange/remplace")), "1"));
        QVERIFY(copie.waitForFinished(60000));
        QVERIFY2(copie.exitCode() == 0, copie.readAllStandardOutput().constData());
        QCOMPARE(Lire(Chemin(QStringLiteral("echange/resultat"))), QByteArray("refus\n\n"));
    }

    // The program itself run from a folder whose path is longer than the
    // system lets one name in a single call: it registers itself, keeps its
    // VTL.ini beside it, and the entry's command starts that very program.
    void programmeAuCheminLong()
    {
#ifndef Q_OS_WIN // names are bytes, and programs are found through /proc
        const QString exe = qEnvironmentVariable("VTL_EXE");
        if (exe.isEmpty())
            QSKIP("VTL_EXE names the built program (set by ctest)");
        // Made one folder at a time: no call is given the whole path.
        const QByteArray nom(200, 'p');
        int dossier = ::open(QFile::encodeName(Chemin(QString())).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(dossier >= 0);
        QByteArray profond = QFile::encodeName(Chemin(QString()));
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(::mkdirat(dossier, nom.constData(), 0700), 0);
            const int suivant = ::openat(dossier, nom.constData(), O_RDONLY | O_DIRECTORY);
            ::close(dossier);
            dossier = suivant;
            QVERIFY(dossier >= 0);
            profond += '/' + nom;
        }
        QVERIFY(profond.size() > 4096);
        const QByteArray image = Lire(exe);
        QVERIFY(!image.isEmpty());
        const int fd = ::openat(dossier, "VTL", O_WRONLY | O_CREAT | O_EXCL, 0755);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, image.constData(), size_t(image.size())), ssize_t(image.size()));
        ::close(fd);
        struct stat copie;
        QCOMPARE(::fstatat(dossier, "VTL", &copie, 0), 0);
        struct TFermeture
        {
            int fd;
            QByteArray arbre;
            ~TFermeture()
            {
                ::close(fd);
                (void)::system(("rm -rf '" + arbre + "'").constData()); // Qt could not remove it
            }
        } fermeture{dossier, QFile::encodeName(Chemin(QString::fromLatin1(nom)))};

        auto lancer = [&](QProcess& p, const QString& programme, const QStringList& arguments) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("HOME"), Chemin(QString()));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(Chemin(QString()));
            p.start(programme, arguments);
            QVERIFY(p.waitForStarted());
        };
        // Started from its own folder, as a shell's cd would.
        QProcess vtl;
        vtl.setChildProcessModifier([dossier] {
            if (::fchdir(dossier) != 0)
                ::_exit(127);
        });
        lancer(vtl, QStringLiteral("./VTL"), {});
        // The default application is the registration's last step.
        QTRY_VERIFY_WITH_TIMEOUT(Lire(Associations()).contains(DefautProgramme), 30000);
        struct stat ini;
        QTRY_VERIFY_WITH_TIMEOUT(::fstatat(dossier, "VTL.ini", &ini, 0) == 0, 30000);
        vtl.kill();
        vtl.waitForFinished();
        QVERIFY(S_ISREG(ini.st_mode));
        ValiderEntree(Entree());

        const QStringList commande =
            CommandeLancee(ValeurChaine(CleEntree(Lire(Entree()), "Exec")), Chemin(QStringLiteral("p.vtl")));
        QVERIFY(commande.size() >= 2);
        QProcess lance;
        lancer(lance, commande.first(), commande.mid(1));
        // The kernel cannot name it either: the very file, by its numbers.
        const QByteArray lien = "/proc/" + QByteArray::number(lance.processId()) + "/exe";
        auto memeFichier = [&] {
            struct stat e;
            return ::stat(lien.constData(), &e) == 0 && e.st_dev == copie.st_dev && e.st_ino == copie.st_ino;
        };
        QTRY_VERIFY_WITH_TIMEOUT(memeFichier(), 10000);
        lance.kill();
        lance.waitForFinished();
#endif
    }

    void registrePremierDemarrage()
    {
        TMagasinFactice magasin;
        QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        QCOMPARE(magasin.Contenu(), TableRegistre(CheminWindows));
    }

    void registreVtlExistant_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QStringList>("attendu");
        const QString autre = QStringLiteral("D:\\Autre\\VTL.exe");
        QTest::newRow("autre type") << QStringList{QStringLiteral(".vtl=AutreType")}
                                    << TableRegistre(CheminWindows, QStringLiteral(".vtl=AutreType"));
        QTest::newRow("sans valeur") << QStringList{QStringLiteral(".vtl")}
                                     << TableRegistre(CheminWindows, QStringLiteral(".vtl"));
        QTest::newRow("programme déplacé") << TableRegistre(autre) << TableRegistre(CheminWindows);
    }

    void registreVtlExistant()
    {
        QFETCH(QStringList, initial);
        QFETCH(QStringList, attendu);
        TMagasinFactice magasin;
        magasin.Remplir(initial);
        QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        QCOMPARE(magasin.Contenu(), attendu);
        QVERIFY(!magasin.Journal.contains(QStringLiteral("ouvre .vtl")));
    }

    // Only what differs is written: an unchanged registration opens no key,
    // so that the shell is told nothing.
    void registreSeulementDifferences_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QStringList>("ecritures");
        const QString commande = QStringLiteral("Vtl\\shell\\open\\command");
        QStringList iconeAutre = TableRegistre(CheminWindows);
        iconeAutre.replaceInStrings(QStringLiteral("VTL.exe,0"), QStringLiteral("VTL.exe,1"));
        QStringList sansCommande = TableRegistre(CheminWindows);
        sansCommande.replaceInStrings(QRegularExpression(QStringLiteral("^Vtl.shell.open.command=.*")), commande);
        QTest::newRow("tout à jour") << TableRegistre(CheminWindows) << QStringList();
        QTest::newRow("icône changée") << iconeAutre << QStringList{QStringLiteral("ecrit Vtl\\DefaultIcon")};
        QTest::newRow("commande sans valeur") << sansCommande << QStringList{QStringLiteral("ecrit ") + commande};
    }

    void registreSeulementDifferences()
    {
        QFETCH(QStringList, initial);
        QFETCH(QStringList, ecritures);
        TMagasinFactice magasin;
        magasin.Remplir(initial);
        QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        QCOMPARE(magasin.Contenu(), TableRegistre(CheminWindows));
        QCOMPARE(magasin.Journal.filter(QRegularExpression(QStringLiteral("^ecrit "))), ecritures);
    }

    void registreEchec_data()
    {
        QTest::addColumn<QString>("echec");
        QTest::addColumn<QStringList>("attendu");
        const QString icone = QStringLiteral("Vtl\\DefaultIcon=") + CheminWindows + QStringLiteral(",0");
        QTest::newRow("ouvrir .vtl") << "ouvre .vtl" << QStringList();
        QTest::newRow("écrire .vtl") << "ecrit .vtl" << QStringList{QStringLiteral(".vtl")};
        QTest::newRow("ouvrir Vtl") << "ouvre Vtl" << QStringList{QStringLiteral(".vtl=Vtl")};
        QTest::newRow("écrire Vtl") << "ecrit Vtl" << QStringList{QStringLiteral(".vtl=Vtl"), QStringLiteral("Vtl")};
        QTest::newRow("ouvrir l'icône")
            << "ouvre Vtl\\DefaultIcon"
            << QStringList{QStringLiteral(".vtl=Vtl"), QStringLiteral("Vtl=Partie de Tetralune")};
        QTest::newRow("écrire la commande")
            << "ecrit Vtl\\shell\\open\\command"
            << QStringList{QStringLiteral(".vtl=Vtl"), QStringLiteral("Vtl=Partie de Tetralune"), icone,
                           QStringLiteral("Vtl\\shell"), QStringLiteral("Vtl\\shell\\open"),
                           QStringLiteral("Vtl\\shell\\open\\command")};
    }

    void registreEchec()
    {
        QFETCH(QString, echec);
        QFETCH(QStringList, attendu);
        TMagasinFactice magasin;
        magasin.Echec = echec;
        QVERIFY(!EcrireEntreesRegistre(magasin, CheminWindows));
        QCOMPARE(magasin.Journal.last(), echec); // nothing tried after the failing step
        attendu.sort();
        QCOMPARE(magasin.Contenu(), attendu);
    }

    void magasinQSettings()
    {
        // The QSettings store, over an ini file standing in for the registry.
        const QString fichier = Chemin(QStringLiteral("hkcr.ini"));
        {
            TMagasinClesQSettings magasin(fichier, QSettings::IniFormat);
            QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        }
        QSettings relu(fichier, QSettings::IniFormat);
        QCOMPARE(relu.value(QStringLiteral(".vtl/.")).toString(), QStringLiteral("Vtl"));
        QCOMPARE(relu.value(QStringLiteral("Vtl/.")).toString(), QStringLiteral("Partie de Tetralune"));
        QCOMPARE(relu.value(QStringLiteral("Vtl/DefaultIcon/.")).toString(), CheminWindows + QStringLiteral(",0"));
        QCOMPARE(relu.value(QStringLiteral("Vtl/shell/open/command/.")).toString(),
                 QLatin1Char('"') + CheminWindows + QStringLiteral("\" \"%1\""));
        relu.setValue(QStringLiteral(".vtl/."), QStringLiteral("AutreType"));
        relu.sync();

        {
            TMagasinClesQSettings magasin(fichier, QSettings::IniFormat);
            QVERIFY(magasin.CleExiste(QStringLiteral(".VTL")));
            QVERIFY(magasin.CleExiste(QStringLiteral("Vtl\\shell\\open")));
            QVERIFY(!magasin.CleExiste(QStringLiteral("Vtl\\shell\\edit")));
            QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        }
        relu.sync();
        QCOMPARE(relu.value(QStringLiteral(".vtl/.")).toString(), QStringLiteral("AutreType"));

        QVERIFY(Ecrire(Chemin(QStringLiteral("ordinaire")), "x"));
        TMagasinClesQSettings impossible(Chemin(QStringLiteral("ordinaire/hkcr.ini")), QSettings::IniFormat);
        QVERIFY(!EcrireEntreesRegistre(impossible, CheminWindows));
    }

    // The registry store over a scratch pair of keys in the user's hive:
    // looked up in one (HKEY_CLASSES_ROOT's view), written in the other.
    void magasinRegistre()
    {
#ifndef Q_OS_WIN
        QSKIP("the registry is Windows's");
#else
        const QString essai = QStringLiteral("Software\\VTL-essai-%1").arg(QCoreApplication::applicationPid());
        const QString vue = QStringLiteral("HKEY_CURRENT_USER\\") + essai + QStringLiteral("\\vue");
        const QString ecriture = QStringLiteral("HKEY_CURRENT_USER\\") + essai + QStringLiteral("\\classes");
        const auto nettoyer = qScopeGuard([&] {
            QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
                .remove(essai.mid(9));
        });
        {
            TMagasinClesRegistre magasin(vue, ecriture);
            QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        }
        QSettings ecrit(ecriture, QSettings::NativeFormat);
        QCOMPARE(ecrit.value(QStringLiteral(".vtl/Default")).toString(), QStringLiteral("Vtl"));
        QCOMPARE(ecrit.value(QStringLiteral("Vtl/Default")).toString(), QStringLiteral("Partie de Tetralune"));
        QCOMPARE(ecrit.value(QStringLiteral("Vtl/DefaultIcon/Default")).toString(), CheminWindows + QStringLiteral(",0"));
        QCOMPARE(ecrit.value(QStringLiteral("Vtl/shell/open/command/Default")).toString(),
                 QLatin1Char('"') + CheminWindows + QStringLiteral("\" \"%1\""));
        QVERIFY(ecrit.childGroups().contains(QStringLiteral("Vtl")));
        QCOMPARE(ecrit.allKeys().size(), 4);
        // Stored with its final NUL, as string values must be: readers that
        // trust the size would otherwise cut or overrun the text.
        {
            HKEY cle = nullptr;
            const std::wstring nom = (essai + QStringLiteral("\\classes\\Vtl")).toStdWString();
            QCOMPARE(::RegOpenKeyExW(HKEY_CURRENT_USER, nom.c_str(), 0, KEY_READ, &cle), LONG(ERROR_SUCCESS));
            DWORD type = 0;
            DWORD taille = 0;
            const LONG lu = ::RegQueryValueExW(cle, nullptr, nullptr, &type, nullptr, &taille);
            ::RegCloseKey(cle);
            QCOMPARE(lu, LONG(ERROR_SUCCESS));
            QCOMPARE(type, DWORD(REG_SZ));
            QCOMPARE(taille, DWORD((QStringLiteral("Partie de Tetralune").size() + 1) * sizeof(wchar_t)));
        }

        // Unchanged, a second registration writes no key.
        const auto dateEcriture = [&] {
            const std::wstring cle = (essai + QStringLiteral("\\classes\\Vtl\\shell\\open\\command")).toStdWString();
            HKEY k = nullptr;
            FILETIME t{};
            if (::RegOpenKeyExW(HKEY_CURRENT_USER, cle.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
                ::RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, &t);
                ::RegCloseKey(k);
            }
            return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        const quint64 avant = dateEcriture();
        QVERIFY(avant != 0);
        QThread::msleep(50);
        {
            TMagasinClesRegistre magasin(vue, ecriture);
            QVERIFY(EcrireEntreesRegistre(magasin, CheminWindows));
        }
        QCOMPARE(dateEcriture(), avant);

        // A .vtl seen in the view, whatever it names, is not written again.
        QSettings(vue, QSettings::NativeFormat).setValue(QStringLiteral(".VTL/Default"), QStringLiteral("AutreType"));
        ecrit.remove(QStringLiteral(".vtl"));
        ecrit.sync();
        {
            TMagasinClesRegistre magasin(vue, ecriture);
            QVERIFY(magasin.CleExiste(QStringLiteral(".vtl")));
            QVERIFY(magasin.CleExiste(QStringLiteral("Vtl"))); // where it was written
            QVERIFY(!magasin.CleExiste(QStringLiteral("Vtl\\shell\\edit")));
            QVERIFY(EcrireEntreesRegistre(magasin, QStringLiteral("D:\\Jeux\\VTL.exe")));
        }
        ecrit.sync();
        QVERIFY(!ecrit.childGroups().contains(QStringLiteral(".vtl"), Qt::CaseInsensitive));

        // Nor a .vtl of the player's own classes that the view leaves out.
        QSettings(vue, QSettings::NativeFormat).remove(QStringLiteral(".VTL"));
        ecrit.setValue(QStringLiteral(".vtl/Default"), QStringLiteral("AutreType"));
        ecrit.sync();
        {
            TMagasinClesRegistre magasin(vue, ecriture);
            QVERIFY(EcrireEntreesRegistre(magasin, QStringLiteral("D:\\Jeux\\VTL.exe")));
        }
        ecrit.sync();
        QCOMPARE(ecrit.value(QStringLiteral(".vtl/Default")).toString(), QStringLiteral("AutreType"));
        QCOMPARE(ecrit.value(QStringLiteral("Vtl/DefaultIcon/Default")).toString(), QStringLiteral("D:\\Jeux\\VTL.exe,0"));
        QVERIFY(dateEcriture() != avant); // the date does follow writes

        TMagasinClesRegistre impossible(vue, QStringLiteral("HKEY_NULLE\\Classes"));
        QVERIFY(!EcrireEntreesRegistre(impossible, CheminWindows));
#endif
    }
};

QTEST_MAIN(TestAssociation)
#include "tst_association.moc"
