// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names as the system takes and shows them: the caption in the system's
// separators, games saved and opened past 260 characters, and a name that
// would write inside another file refused.

#include "support/bureau_isole.h"
#include "support/fenetre_montree.h"
#include "support/fichiers.h"
#include "support/jouer_colonne.h"
#include "window/essai_form_main.h"

#include "files/chemin_brut.h"
#include "window/main_f.h"

#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Titre = QStringLiteral("Valdrec's Tetralune");

// Hidden and system entries are listed too, so a leftover file of either kind shows up in a
// comparison. "." and ".." are left out, which makes an empty folder give an empty list.
QStringList Contenu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// Each test gets a fresh folder from init() and opens its own window through Ouvrir(). The dialogs
// are driven through montree->faux: file names are queued in fichiers before an action, and the
// boxes shown are read from messages after it.
class TestChemins : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TFenetreMontree> montree;

    // The reference belongs to montree: it is good until the next call or cleanup(), whichever
    // comes first.
    TFormMain& Ouvrir(const QStringList& arguments = {})
    {
        montree = std::make_unique<TFenetreMontree>(arguments);
        return montree->fenetre;
    }

    // A game of one move, saved through the dialog under that name.
    TFormMain& EnregistrerSous(const QString& nom)
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        JouerColonne(f, 4);
        // The name must be queued before trigger(), because the save has already run when
        // trigger() returns.
        montree->faux.fichiers.push_back(nom);
        Essai(f).MenuItemPartieEnregistrerSous()->trigger();
        return f;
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
    }

    void cleanup()
    {
        // The window goes before the folder, so nothing it may still hold open there gets in the
        // way of the removal.
        montree.reset();
        dossier.reset();
    }

    void nomPourWindows_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("attendu");
        const QString a(100, u'a'), b(100, u'b'), c(100, u'c');
        QTest::newRow("short") << QStringLiteral("C:/Users/moi/une partie.vtl")
                               << QStringLiteral("C:\\Users\\moi\\une partie.vtl");
        // 3 + 100 + 1 + 100 + 1 + 54 = 259 characters, the longest that fits in MAX_PATH, whose
        // 260 include the closing null. Only the separators change.
        QTest::newRow("259 characters, as it is") << QStringLiteral("C:/") + a + u'/' + b + u'/' + QString(54, u'c')
                                                  << QStringLiteral("C:\\") + a + u'\\' + b + u'\\' + QString(54, u'c');
        // One "c" more makes 260, the first length to get the long prefix.
        QTest::newRow("260 characters") << QStringLiteral("C:/") + a + u'/' + b + u'/' + QString(55, u'c')
                                        << QStringLiteral("\\\\?\\C:\\") + a + u'\\' + b + u'\\' + QString(55, u'c');
        // Windows does not tidy a path behind the long prefix, so ".", "x\.." and the doubled "//"
        // must be resolved before it is added.
        QTest::newRow("long, with . and ..")
            << QStringLiteral("d:\\") + a + QStringLiteral("\\.\\x\\..\\") + b + QStringLiteral("//") + c + QStringLiteral("\\p.vtl")
            << QStringLiteral("\\\\?\\d:\\") + a + u'\\' + b + u'\\' + c + QStringLiteral("\\p.vtl");
        // There is nothing above the root, so the ".." is dropped and the drive stays.
        QTest::newRow("long, .. past the root") << QStringLiteral("C:/../") + a + u'/' + b + u'/' + c
                                                << QStringLiteral("\\\\?\\C:\\") + a + u'\\' + b + u'\\' + c;
        // The two leading slashes of a share are replaced by the UNC prefix, not kept after it.
        QTest::newRow("long network share") << QStringLiteral("//serveur/partage/") + a + u'/' + b + u'/' + c
                                            << QStringLiteral("\\\\?\\UNC\\serveur\\partage\\") + a + u'\\' + b + u'\\' + c;
        // The prefix must not be added a second time.
        QTest::newRow("long, already in the long form") << QStringLiteral("\\\\?\\C:\\") + a + u'\\' + b + u'\\' + c
                                                        << QStringLiteral("\\\\?\\C:\\") + a + u'\\' + b + u'\\' + c;
        // The long prefix takes only absolute paths, so at 302 characters this one still gets
        // nothing but its separators changed.
        QTest::newRow("long relative: left to the caller") << a + u'/' + b + u'/' + c
                                                           << a + u'\\' + b + u'\\' + c;
    }

    void nomPourWindows()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, attendu);
        QCOMPARE(NomPourWindows(chemin), attendu);
    }

    // Named with "/" on the command line (or by the dialog, which gives "/"
    // on every system): shown in the system's separators.
    void titreDepuisLaLigneDeCommande()
    {
        const QString chemin = dossier->filePath(QStringLiteral("une partie.vtl"));
        TTetralune t;
        QVERIFY(t.Sauvegarder(chemin));
        TFormMain& f = Ouvrir({QDir::fromNativeSeparators(chemin)});
        QVERIFY(montree->faux.messages.isEmpty());
        QVERIFY(Partie);
        const QString affiche = QDir::toNativeSeparators(chemin);
#ifdef Q_OS_WIN
        // Makes sure that the expected title really differs from the "/" form given on the command
        // line.
        QVERIFY2(!affiche.contains(u'/') && affiche.contains(u'\\'), qPrintable(affiche));
#endif
        QCOMPARE(f.windowTitle(), QStringLiteral("%1 [%2]").arg(Titre, affiche));
    }

    // Past MAX_PATH: saved, then opened again, through the window.
    void cheminLong()
    {
        QString long_ = dossier->path();
        // Each turn adds 61 characters: a folder of 40 grows to 345 in five turns. The length is
        // spread over names of 60 because a single name is limited to about 255.
        while (long_.size() < 300)
            long_ += u'/' + QString(60, u'd');
        QVERIFY(QDir().mkpath(long_));
        const QString chemin = long_ + QStringLiteral("/une partie.vtl");
        QVERIFY(chemin.size() > 300); // past MAX_PATH, whatever the temporary folder
        TFormMain& f = EnregistrerSous(chemin);
        // The message may be evaluated even when the check holds, so first() is kept away from an
        // empty list.
        QVERIFY2(montree->faux.messages.isEmpty(), montree->faux.messages.isEmpty() ? "" : qPrintable(montree->faux.messages.first().texte));
        // Kept by value, so the bytes can still be compared once this game has ended and another
        // is opened from the file.
        const QByteArray octets = Partie->VersOctets();
        QCOMPARE(Lire(chemin), octets);
        // The full name must be there, and no working file left beside it.
        QCOMPARE(Contenu(long_), QStringList{QStringLiteral("une partie.vtl")});

        Essai(f).TerminerPartie();
        montree->faux.fichiers.push_back(chemin);
        Essai(f).MenuItemPartieOuvrir()->trigger();
        QVERIFY(montree->faux.messages.isEmpty());
        QVERIFY(Partie);
        QCOMPARE(Partie->VersOctets(), octets);
        QCOMPARE(f.windowTitle(), QStringLiteral("%1 [%2]").arg(Titre, QDir::toNativeSeparators(chemin)));
    }

    void nomDeFlux_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("existant"); // a.vtl is there already
        QTest::newRow("a.vtl:x") << QStringLiteral("a.vtl:x") << false;
        QTest::newRow("a.vtl:x, a.vtl there") << QStringLiteral("a.vtl:x") << true;
        QTest::newRow("a.vtl:$DATA") << QStringLiteral("a.vtl:$DATA") << false;
    }

    // On Windows "a.vtl:x" is a stream inside a.vtl: the save is refused
    // with its box, and the folder is as it was.
    void nomDeFlux()
    {
#ifndef Q_OS_WIN
        QSKIP("':' is a character of file names here, not a stream's mark");
#else
        QFETCH(QString, nom);
        QFETCH(bool, existant);
        const QString a = dossier->filePath(QStringLiteral("a.vtl"));
        const QByteArray avant("pas une partie");
        if (existant)
            QVERIFY(Ecrire(a, avant));
        // Taken after a.vtl is written, so that file counts as part of the folder's earlier state.
        const QStringList contenu = Contenu(dossier->path());
        EnregistrerSous(dossier->filePath(nom));
        // Checked first, since the next comparison reads message 0.
        QCOMPARE(montree->faux.messages.size(), 1);
        QCOMPARE(montree->faux.EcartErreur(0, QStringLiteral("Erreur à l'enregistrement"),
                                   QStringLiteral("Impossible d'enregistrer la partie !")),
                 QString());
        QCOMPARE(Contenu(dossier->path()), contenu);
        // The listing compares names only and would miss an a.vtl emptied or overwritten in place,
        // hence the look at its bytes.
        if (existant)
            QCOMPARE(Lire(a), avant);
#endif
    }
};

QTEST_MAIN(TestChemins)
#include "tst_chemins.moc"
