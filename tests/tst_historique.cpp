// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo through a game's history, opening and saving games, and the
// saved game named on the command line.

#include "support/bureau_isole.h"
#include "support/fichiers.h"
#include "window/essai_form_main.h"
#include "support/faux_interactions.h"
#include "files/chemin_brut.h"
#include "support/fichiers_non_reguliers.h"
#include "support/pion_a_la_main.h"
#include "support/jouer_colonne.h"

#include "colours/tabcouleurs.h"
#include "dialogs/dialogue_fichier.h"
#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#ifndef Q_OS_WIN
#include <dirent.h>
#endif
#include <sys/stat.h>

namespace {

// Drives the real main window through its menu actions, slots and timer handlers, then checks the
// global Partie, the pixels drawn, the caption and the files on disk. The expected game is built a
// second time without a window by JoueALaMain, and the two are compared as whole byte images, so
// undone moves count as much as the position shown. File dialogs and message boxes go to a fake
// that hands out queued names in order and records what was asked; with an empty queue a dialog
// counts as cancelled. Each test gets its own temporary folder, fake and window, set up by init
// and taken down by cleanup in a fixed order.
const QColor Fond = VersQColor(CouleurFondDefaut);
const QColor Joueur1 = VersQColor(CouleurJoueur1Defaut);
const QColor Joueur2 = VersQColor(CouleurJoueur2Defaut);
const QString Titre = QStringLiteral("Valdrec's Tetralune");

// The game built by hand, move by move: each disc is put on its stack and
// tested, as it stands once landed.  A 0 steps back one move.
TTetralune JoueALaMain(const QList<int>& coups)
{
    // The list is replayed on a default game. {1, 2, 3, 0} ends with NumCoup at 2 and NumCoupMax
    // still at 3, like a player who undid once. A number after a 0 plays from the earlier move, so
    // {1, 2, 3, 0, 5} puts its third disc in column 5.
    TTetralune t;
    for (int c : coups) {
        if (c == 0) {
            --t.NumCoup;
            continue;
        }
        PoserPion(t, c);
    }
    return t;
}

void JouerTout(TFormMain& w, const QList<int>& coups)
{
    // Entries go straight to JouerColonne as column numbers: the 0 that means Undo in JoueALaMain
    // has no such meaning here.
    for (int c : coups)
        JouerColonne(w, c);
}

// Samples the centre of a cell in the window's image. Columns count from 1 at the left and rows
// from 1 at the bottom, while pixels count downwards: row 1 lies 6 - 1 = 5 cells below the top of
// the board, row 6 lies 0 below it.
QColor Pixel(const TFormMain& w, int colonne, int ligne)
{
    return Essai(w).ImageClient().pixelColor(Essai(w).GauchePlateau() + (colonne - 1) * Essai(w).TailleCase() + Essai(w).TailleCase() / 2,
                                Essai(w).HautPlateau() + (6 - ligne) * Essai(w).TailleCase() + Essai(w).TailleCase() / 2);
}

#ifndef Q_OS_WIN
// Files named by their bytes, past Qt's UTF-8.
void EcrireOctets(const QByteArray& nom, const QByteArray& octets)
{
    // O_TRUNC empties a file that already exists, so nothing of a longer content can remain behind
    // the new bytes.
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    // The write has to take the whole array in one call; a short count fails the comparison.
    QCOMPARE(::write(fd, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
    ::close(fd);
}

QByteArray LireOctets(const QByteArray& nom)
{
    // The buffer is larger than the 1822 bytes of a saved game, so a file that had grown would
    // show as a different length instead of being cut to the expected one.
    QByteArray octets(4096, '\0');
    const int fd = ::open(nom.constData(), O_RDONLY);
    // A failed open gives -1, just like a failed read, and both end as an empty array. That can't
    // be mistaken for a saved game in a comparison.
    const ssize_t n = fd >= 0 ? ::read(fd, octets.data(), size_t(octets.size())) : -1;
    if (fd >= 0)
        ::close(fd);
    octets.truncate(n < 0 ? 0 : qsizetype(n));
    return octets;
}
#endif

// The folder's entries, as names.
#ifdef Q_OS_WIN
QByteArrayList EntreesOctets(const QByteArray& dossier)
{
    // Names are encoded back to bytes so that callers compare the same type on both platforms.
    QByteArrayList noms;
    for (const QString& nom : QDir(QFile::decodeName(dossier)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        noms << QFile::encodeName(nom);
    return noms;
}
#else
// readdir gives the names as the bytes stored on disk, where a pass through QString could change
// one that is not UTF-8. The order is whatever the file system returns, so a caller expecting
// several names must sort first. A folder that can't be opened gives an empty list.
QByteArrayList EntreesOctets(const QByteArray& dossier)
{
    QByteArrayList noms;
    if (DIR* d = ::opendir(dossier.constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                noms << QByteArray(e->d_name);
        ::closedir(d);
    }
    return noms;
}
#endif

// Caption expected while a game has a name: the title, a blank, then the path in square brackets
// with the platform's own separators. Without a name the caption is Titre alone.
QString Legende(const QString& nom)
{
    return Titre + QStringLiteral(" [") + QDir::toNativeSeparators(nom) + QLatin1Char(']');
}

// Snapshot of the enabled states, in the order of the actions given, so that a before and an after
// can be compared in one check.
QList<bool> Etats(const QList<QAction*>& actions)
{
    QList<bool> etats;
    for (const QAction* a : actions)
        etats << a->isEnabled();
    return etats;
}

// The seven column commands, column 1 first. The list is returned by value, so a caller may append
// other actions to it.
QList<QAction*> Colonnes(const TFormMain& w)
{
    QList<QAction*> actions;
    for (int n = 1; n <= 7; ++n)
        actions << Essai(w).CommandeColonne(n);
    return actions;
}

// Titles and filters are compared letter for letter in VerifierDialogue, so a change of wording in
// the program has to be made here too.
const QString TitreOuvrir = QStringLiteral("Spécifiez un nom de partie sauvegardée");
const QString TitreEnregistrer = QStringLiteral("Spécifiez un nom à votre partie de sauvegarde");
const QStringList Filtres = {QStringLiteral("Parties de Tetralune (*.vtl)"), QStringLiteral("Tous fichiers (*.*)")};

} // namespace

// Lets addColumn and QFETCH carry a TNoeud in a test table. The macro specialises a template of
// Qt, hence its place at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TNoeud)

class TestHistorique : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    // Working directory at the start of the run. ligneDeCommande moves into the test's folder, and
    // cleanup comes back here.
    QString repertoireInitial;
    // Held by pointer so that init can make a new, empty folder for each test and each row of a
    // table; several tests count the entries in it.
    std::unique_ptr<QTemporaryDir> dossier;
    // The fake that answers dialogs and boxes. Its records start empty for each test, so index 0
    // in the checks is the first dialog or box of that test.
    std::unique_ptr<TFauxInteractions> faux;
    // Declared after the folder and the fake, so that it would be destroyed before them even
    // without cleanup.
    std::unique_ptr<TFormMain> w;

    // Shows a window and returns it once it has its size and has handled its events. It sits
    // outside the slots section because QTest would run a private slot as a test.
    TFormMain& Ouvrir(const QStringList& arguments = {})
    {
        // The new window is built before the assignment destroys the previous one, so on a second
        // call both exist for a moment and share the global Partie.
        w = std::make_unique<TFormMain>(arguments);
        w->show();
        // A warning rather than QVERIFY: that macro leaves with a bare return, which does not
        // compile in a function returning a reference.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        // The menu bar takes its height from the window, so it is added to leave 392 by 466 pixels
        // beneath it whatever the style or font.
        w->resize(392, 466 + w->menuBar()->height());
        QCoreApplication::processEvents();
        return *w;
    }

    // Window with a new game begun, through the slot of the New item rather than through the menu.
    TFormMain& Nouvelle()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        return f;
    }

    // Full path in the test's own folder. Nothing is created, so the name may be one that must not
    // exist yet.
    QString Chemin(const QString& nom) const { return dossier->filePath(nom); }

    // EcartErreur describes how box i differs from the one expected; an empty string means it
    // matches, and comparing with one prints the difference on failure. A failed check leaves this
    // helper only: the test is marked failed but its next lines still run.
    void VerifierErreur(int i, const QString& titre, const QString& texte)
    {
        QVERIFY(faux->messages.size() > i);
        QCOMPARE(faux->EcartErreur(i, titre, texte), QString());
    }

    void VerifierDialogue(int i, const QString& titre, const QString& nomInitial)
    {
        // The size is checked first, since the reference below would otherwise point past the end
        // of the list. Dialogs are numbered across Open and Save alike, cancelled ones included.
        QVERIFY(faux->fichiersDemandes.size() > i);
        const TInteractions::ParametresFichier& p = faux->fichiersDemandes[i];
        QCOMPARE(p.titre, titre);
        QCOMPARE(p.filtres, Filtres);
        // "*.*" lists every file, names without a dot too.
        QCOMPARE(p.motifs, QStringList({QStringLiteral("*.vtl"), QStringLiteral("*")}));
        QCOMPARE(p.extensionDefaut, QStringLiteral("vtl"));
        QCOMPARE(p.nomInitial, nomInitial);
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of init and so ahead of the first window: the desktop settings are
        // isolated before anything in the program can read them.
        QVERIFY(donnees.isValid());
        IsolerBureau(donnees);
        repertoireInitial = QDir::currentPath();
    }

    void init()
    {
        // Runs again for each row of a table, so files written for one row are not there for the
        // next.
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        faux = std::make_unique<TFauxInteractions>();
    }

    void cleanup()
    {
        // The window goes first, while the fake it talks to still exists. The working directory is
        // restored before the folder is deleted, because some systems refuse to remove the current
        // directory and the next test would otherwise start in one that is gone.
        w.reset();
        faux.reset();
        QDir::setCurrent(repertoireInitial);
        dossier.reset();
    }

    // ---- Undo and redo ----------------------------------------------------

    void defaireAuPremierCoup()
    {
        TFormMain& f = Nouvelle();
        JouerColonne(f, 4);
        QCOMPARE(Pixel(f, 4, 1), Joueur1);
        Essai(f).MenuItemDefaire()->trigger();
        QCOMPARE(Partie->NumCoup, 0);
        QCOMPARE(Partie->NumCoupMax, 1);
        QCOMPARE(Partie->Cellule(1, 4, 1), 1); // the history keeps the move
        QCOMPARE(Pixel(f, 4, 1), Fond);
        QVERIFY(!Essai(f).MenuItemDefaire()->isEnabled());
        QVERIFY(Essai(f).MenuItemRefaire()->isEnabled());
        // The slot is called directly, past the disabled item, to reach its own test for move 0.
        Essai(f).MenuItemDefaireClick(); // at move 0: nothing more
        QCOMPARE(Partie->NumCoup, 0);
    }

    void refaireJusquauBout()
    {
        TFormMain& f = Nouvelle();
        JouerTout(f, {1, 2, 3});
        for (int i = 0; i < 3; ++i)
            Essai(f).MenuItemDefaire()->trigger();
        QCOMPARE(Partie->NumCoup, 0);
        QVERIFY(!Essai(f).MenuItemDefaire()->isEnabled());
        // Redo has to go out exactly on the step that reaches the last move: after n = 1 and 2 it
        // is still enabled, after n = 3 it is not.
        for (int n = 1; n <= 3; ++n) {
            Essai(f).MenuItemRefaire()->trigger();
            QCOMPARE(Partie->NumCoup, n);
            QVERIFY(Essai(f).MenuItemDefaire()->isEnabled());
            QCOMPARE(Essai(f).MenuItemRefaire()->isEnabled(), n < 3);
        }
        QCOMPARE(Pixel(f, 3, 1), Joueur1);
        QCOMPARE(Partie->VersOctets(), JoueALaMain({1, 2, 3}).VersOctets());

        // Back one, a new move: Redo is still enabled but has nowhere to go.
        Essai(f).MenuItemDefaire()->trigger();
        // One Undo from 3 leaves move 2, and the new disc makes move 3 again, equal to NumCoupMax.
        // The item is left enabled at this point, and it is the click below that finds nothing to
        // redo and turns it off without touching the game.
        JouerColonne(f, 7);
        QCOMPARE(Partie->NumCoup, Partie->NumCoupMax);
        QVERIFY(Essai(f).MenuItemRefaire()->isEnabled());
        const QByteArray avant = Partie->VersOctets();
        Essai(f).MenuItemRefaire()->trigger();
        QVERIFY(!Essai(f).MenuItemRefaire()->isEnabled());
        QVERIFY(Essai(f).MenuItemDefaire()->isEnabled());
        QCOMPARE(Partie->VersOctets(), avant);
    }

    // Redo after a new move steps into the grids the abandoned line left.
    void ligneAbandonnee()
    {
        TFormMain& f = Nouvelle();
        JouerTout(f, {1, 2, 3, 4, 5});
        // Copy of the position after the fifth move, taken before the Undo steps, to compare with
        // what Redo brings back.
        quint8 grille5[NbColonnes][NbLignes];
        std::memcpy(grille5, Partie->Grilles[5], sizeof grille5);
        Essai(f).MenuItemDefaire()->trigger();
        Essai(f).MenuItemDefaire()->trigger();
        // Two Undo steps lead to move 3, so this disc is move 4 and belongs to player 2. It
        // rewrites grid 4 while grid 5 still holds the old line, and NumCoupMax stays at 5.
        JouerColonne(f, 7);
        QCOMPARE(Partie->NumCoup, 4);
        QCOMPARE(Partie->NumCoupMax, 5);
        QCOMPARE(Pixel(f, 7, 1), Joueur2);
        // Move 5 shows the old discs in columns 4 and 5 and no disc in column 7, although column 7
        // was played just before: each grid is a full position, not a change added to the one
        // before it.
        Essai(f).MenuItemRefaire()->trigger();
        QCOMPARE(Partie->NumCoup, 5);
        QVERIFY(std::memcmp(grille5, Partie->Grilles[5], sizeof grille5) == 0);
        QCOMPARE(Pixel(f, 7, 1), Fond);
        QCOMPARE(Pixel(f, 4, 1), Joueur2);
        QCOMPARE(Pixel(f, 5, 1), Joueur1);
        QVERIFY(!Essai(f).MenuItemRefaire()->isEnabled());
    }

    // The column commands, the hint and the cursor follow the grid shown.
    void colonnesSuiventLaGrilleMontree()
    {
        TFormMain& f = Nouvelle();
        // Six discs fill the column to the top, which must turn its command off.
        for (int i = 0; i < 6; ++i)
            JouerColonne(f, 1);
        QVERIFY(!Essai(f).CommandeColonne(1)->isEnabled());
        Essai(f).MenuItemDefaire()->trigger();
        QVERIFY(Essai(f).CommandeColonne(1)->isEnabled());
        // A point 5 pixels inside the top left corner of the board, so over column 1. The mouse is
        // not moved again in this test: the changes of hint and cursor below come from Redo alone.
        Essai(f).FormMouseMove(Essai(f).GauchePlateau() + 5, Essai(f).HautPlateau() + 5);
        QCOMPARE(Essai(f).ColonneSurvolee(), 1);
        QCOMPARE(Essai(f).Curseur(), Qt::ArrowCursor);
        Essai(f).MenuItemRefaire()->trigger();
        QVERIFY(!Essai(f).CommandeColonne(1)->isEnabled());
        QCOMPARE(Essai(f).ColonneSurvolee(), 0);
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        // The keyboard must refuse a full column as well: no fall starts and the game stays at
        // move 6.
        QTest::keyClick(&f, Qt::Key_1);
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 6);
    }

    // A falling disc and a winning line act on their own move's grid only.
    void historiqueFigePendantChuteEtVictoire_data()
    {
        QTest::addColumn<QList<int>>("coups");  // played before, 0 = Undo
        QTest::addColumn<int>("colonne");       // then dropped
        QTest::addColumn<bool>("victoire");
        // Four moves and two Undo steps leave move 2 of 4. The disc in column 6 becomes move 3, so
        // a later grid from the old line is there during the fall.
        QTest::newRow("fall") << QList<int>{1, 2, 3, 4, 0, 0} << 6 << false;
        // Eight moves and two Undo steps leave move 6 of 8, with player 1 holding three discs in
        // column 1. The fourth is move 7 and wins, with the old grid 8 still behind it.
        QTest::newRow("win") << QList<int>{1, 2, 1, 2, 1, 2, 5, 5, 0, 0} << 1 << true;
    }

    void historiqueFigePendantChuteEtVictoire()
    {
        QFETCH(QList<int>, coups);
        QFETCH(int, colonne);
        QFETCH(bool, victoire);
        TFormMain& f = Nouvelle();
        for (int c : coups)
            c ? JouerColonne(f, c) : Essai(f).MenuItemDefaire()->trigger();
        // The two rows stop at different moments: the win is played out until its line is ready to
        // blink, the other disc is started by its command and moved by a single tick.
        if (victoire) {
            JouerColonne(f, colonne);
            QVERIFY(Essai(f).TimerAlignement()->isActive());
        } else {
            Essai(f).CommandeColonne(colonne)->trigger();
            Essai(f).TimerChuteTimer();
            QVERIFY(Essai(f).TimerChute()->isActive());
        }
        QVERIFY(Essai(f).ChuteEnCours());
        // Without a later move, Redo would have nowhere to go and the checks below would pass for
        // the wrong reason.
        QVERIFY(Partie->NumCoup < Partie->NumCoupMax);
        QVERIFY(Essai(f).MenuItemRefaire()->isEnabled());
        const QList<QAction*> items{Essai(f).MenuItemDefaire(), Essai(f).MenuItemRefaire()};
        const QList<bool> etats = Etats(items);
        const QByteArray avant = Partie->VersOctets();

        // Undo and Redo are tried through their slots, which bypass the state of the items, then
        // Redo through its enabled item. Neither way may change a byte of the game or the state of
        // an item.
        Essai(f).MenuItemDefaireClick();
        Essai(f).MenuItemRefaireClick();
        Essai(f).MenuItemRefaire()->trigger();
        QCOMPARE(Etats(items), etats);
        QCOMPARE(Partie->VersOctets(), avant);

        // The fall lands, or the line blinks, in the grid of the move.
        if (victoire) {
            // The first tick hides the line and the second shows it again, so the discs are back
            // in place for the comparison.
            Essai(f).TimerAlignementTimer();
            Essai(f).TimerAlignementTimer();
        }
        LaisserTomber(f);
        // The expected list repeats the same Undo steps, so the comparison also covers the moves
        // left from the old line: a fall or a blink that wrote into a later grid would show here.
        QCOMPARE(Partie->VersOctets(), JoueALaMain(coups + QList<int>{colonne}).VersOctets());
    }

    // ---- Open ---------------------------------------------------------------

    void ouvrirPuisAnnuler_data()
    {
        QTest::addColumn<QString>("tape"); // the name typed in the dialog
        QTest::newRow("full name") << QStringLiteral("partie.vtl");
        QTest::newRow("no extension") << QStringLiteral("partie");
    }

    void ouvrirPuisAnnuler()
    {
        QFETCH(QString, tape);
        // Saved at move 3 of 5: the two undone moves are in the file as well and must come back
        // with it.
        const TTetralune sauvee = JoueALaMain({1, 2, 3, 4, 5, 0, 0});
        const QString chemin = Chemin(QStringLiteral("partie.vtl"));
        QVERIFY(sauvee.Sauvegarder(chemin));
        TFormMain& f = Ouvrir();
        // The dialog answers with the name as typed. Both rows must end on the same file, so a
        // missing extension has to be completed when opening.
        faux->fichiers.push_back(Chemin(tape));
        Essai(f).MenuItemPartieOuvrir()->trigger();
        VerifierDialogue(0, TitreOuvrir, QString());
        QVERIFY(faux->messages.isEmpty());
        QVERIFY(Partie);
        QCOMPARE(Partie->VersOctets(), sauvee.VersOctets());
        QCOMPARE(Essai(f).NomFichier(), chemin);
        QCOMPARE(f.windowTitle(), Legende(chemin));
        // The board at move 3 of 5, and no Undo until a move is played.
        QCOMPARE(Pixel(f, 3, 1), Joueur1);
        QCOMPARE(Pixel(f, 4, 1), Fond);
        QVERIFY(!Essai(f).MenuItemDefaire()->isEnabled());
        QVERIFY(!Essai(f).MenuItemRefaire()->isEnabled());
        for (QAction* a : Colonnes(f))
            QVERIFY(a->isEnabled());

        // Cancelled: the game, its name and the caption stay; the dialog offered the last name.
        TTetralune* partie = Partie.get();
        // No answer is left in the queue, so this dialog is cancelled.
        Essai(f).MenuItemPartieOuvrir()->trigger();
        VerifierDialogue(1, TitreOuvrir, chemin);
        // Comparing addresses shows that the game was kept, not replaced by an equal one.
        QCOMPARE(Partie.get(), partie);
        QCOMPARE(Partie->VersOctets(), sauvee.VersOctets());
        QCOMPARE(Essai(f).NomFichier(), chemin);
        QCOMPARE(f.windowTitle(), Legende(chemin));

        // Play goes on from move 3: the disc is move 4, the old move 5 remains as NumCoupMax, and
        // Undo becomes available.
        JouerColonne(f, 7);
        QCOMPARE(Partie->NumCoup, 4);
        QCOMPARE(Partie->NumCoupMax, 5);
        QVERIFY(Essai(f).MenuItemDefaire()->isEnabled());
    }

    void ouvrirPartieGagnee()
    {
        // Player 1 has the odd moves 1, 3, 5 and 7, all in column 1: four discs in a column at
        // rows 1 to 4.
        const TTetralune sauvee = JoueALaMain({1, 2, 1, 2, 1, 2, 1});
        QCOMPARE(sauvee.Gagnant, 1);
        const QString chemin = Chemin(QStringLiteral("gagnee.vtl"));
        QVERIFY(sauvee.Sauvegarder(chemin));
        TFormMain& f = Nouvelle();
        // Hovering over a column puts a hint in the status bar. It is noted here because opening a
        // game must leave that text as it is.
        Essai(f).FormMouseMove(Essai(f).GauchePlateau() + 5, Essai(f).HautPlateau() + 5);
        const QString texte = Essai(f).TexteStatut();
        QVERIFY(!texte.isEmpty());
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieOuvrir()->trigger();
        QCOMPARE(Partie->Gagnant, 1);
        for (QAction* a : Colonnes(f))
            QVERIFY(!a->isEnabled());
        // A win read from a file is shown with its discs steady; the blink belongs to a win just
        // played.
        QVERIFY(!Essai(f).TimerAlignement()->isActive());
        QVERIFY(!Essai(f).ChuteEnCours());
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(Pixel(f, 1, r), Joueur1);
        QCOMPARE(Essai(f).TexteStatut(), texte);
    }

    void ouvrirEchoue_data()
    {
        QTest::addColumn<int>("taille");  // bytes written, -1: no file
        QTest::addColumn<int>("position"); // a byte replaced, -1: none
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("noeud");    // a TNoeud in the file's place, -1: none
        QTest::newRow("missing") << -1 << -1 << 0 << -1;
        // One byte less than a whole saved game.
        QTest::newRow("1,821 bytes") << 1821 << -1 << 0 << -1;
        // The board has 7 x 6 = 42 cells, so no game has a 43rd move, neither as the current one
        // nor as the last.
        QTest::newRow("NumCoup 43") << 1822 << 4 << 43 << -1;
        QTest::newRow("NumCoupMax 43") << 1822 << 5 << 43 << -1;
        QTest::newRow("Gagnant 3") << 1822 << 15 << 3 << -1;
        // 16 + 84 + 18 = 118: past the first 16 bytes, two grids of 42 cells and three columns of
        // 6, which is the bottom cell of column 4 after move 2. Discs are 1 or 2, so a 3 must be
        // refused.
        QTest::newRow("a cell at 3") << 1822 << 16 + 42 * 2 + 6 * 3 << 3 << -1;
        // Files that are not regular: never waited on, never loaded.
        QTest::newRow("a FIFO with no writer") << -1 << -1 << 0 << int(TNoeud::Fifo);
        QTest::newRow("a device") << -1 << -1 << 0 << int(TNoeud::Peripherique);
        QTest::newRow("a socket") << -1 << -1 << 0 << int(TNoeud::Socket);
    }

    void ouvrirEchoue()
    {
        QFETCH(int, taille);
        QFETCH(int, position);
        QFETCH(int, valeur);
        QFETCH(int, noeud);
        if (noeud >= 0)
            EXIGER_NOEUDS();
        const QString chemin = Chemin(QStringLiteral("mauvaise.vtl"));
        if (taille >= 0) {
            // The starting point is a valid game, so the one byte replaced or cut off is the sole
            // reason for the refusal. left(1822) keeps all of it, left(1821) drops the last byte.
            QByteArray octets = JoueALaMain({1, 2}).VersOctets();
            if (position >= 0)
                octets[position] = char(valeur);
            QVERIFY(Ecrire(chemin, octets.left(taille)));
        } else if (noeud >= 0 && !CreerNoeud(chemin, TNoeud(noeud))) {
            QSKIP("cannot make this node here (a device needs root)");
        }
        // Taken before the window touches the path and compared after Open, to show that a refused
        // file or node is left as it was.
        const QByteArray empreinte = EmpreinteNoeud(chemin);
        // A named game with Redo enabled: all of it must go.
        TFormMain& f = Nouvelle();
        JouerTout(f, {1, 2});
        Essai(f).MenuItemDefaire()->trigger();
        faux->fichiers.push_back(Chemin(QStringLiteral("avant.vtl")));
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(Essai(f).NomFichier(), Chemin(QStringLiteral("avant.vtl")));

        faux->fichiers.push_back(chemin);
        {
            // Set up before Open and asked before the end of the block, so it watches this one
            // action and not the saves around it.
            const TGardeFifo garde(chemin);
            Essai(f).MenuItemPartieOuvrir()->trigger();
            QVERIFY(!garde.Declenchee());
        }
        QCOMPARE(faux->messages.size(), 1);
        VerifierErreur(0, QStringLiteral("Erreur à l'ouverture"), QStringLiteral("Impossible d'ouvrir la partie sauvegardée !"));
        QCOMPARE(EmpreinteNoeud(chemin), empreinte);
        // A failed Open doesn't fall back on the earlier game: Partie is null from here on, and
        // the name and caption go with it.
        QVERIFY(!Partie);
        QVERIFY(Essai(f).NomFichier().isEmpty());
        QCOMPARE(f.windowTitle(), Titre);
        const QList<QAction*> eteintes = Colonnes(f) << Essai(f).MenuItemDefaire();
        for (QAction* a : eteintes)
            QVERIFY(!a->isEnabled());
        QCOMPARE(Pixel(f, 1, 1), Fond);
        // True on both sides in the "missing" row, false on both sides in the others, where a file
        // or node was put there first.
        QCOMPARE(taille == -1 && noeud < 0, !QFileInfo::exists(chemin)); // opening creates nothing

        // Without a game, Redo, Save and Save As leave it alone.
        QVERIFY(Essai(f).MenuItemRefaire()->isEnabled());
        QVERIFY(Essai(f).MenuItemPartieEnregistrer()->isEnabled());
        // Two answers are queued, one for each save item, so that a dialog opened by mistake would
        // get a name and leave a file behind. The count of 2 below is the earlier save to
        // avant.vtl and the failed Open.
        faux->fichiers.push_back(Chemin(QStringLiteral("x.vtl")));
        faux->fichiers.push_back(Chemin(QStringLiteral("x.vtl")));
        Essai(f).MenuItemRefaire()->trigger();
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        Essai(f).MenuItemPartieEnregistrerSous()->trigger();
        QVERIFY(!Partie);
        QCOMPARE(faux->fichiersDemandes.size(), 2);
        QCOMPARE(faux->messages.size(), 1);
        QVERIFY(!QFile::exists(Chemin(QStringLiteral("x.vtl"))));
        QCOMPARE(f.windowTitle(), Titre);
    }

    // Open stays possible during a fall and a blink, and ends them.
    void ouvrirPendantChuteOuClignotement_data()
    {
        QTest::addColumn<bool>("victoire");
        QTest::newRow("fall") << false;
        QTest::newRow("blink") << true;
    }

    void ouvrirPendantChuteOuClignotement()
    {
        QFETCH(bool, victoire);
        const TTetralune sauvee = JoueALaMain({3, 3});
        const QString chemin = Chemin(QStringLiteral("partie.vtl"));
        QVERIFY(sauvee.Sauvegarder(chemin));
        TFormMain& f = Nouvelle();
        if (victoire) {
            JouerTout(f, {1, 2, 1, 2, 1, 2, 1});
            // One tick hides the winning line, so Open arrives in the middle of a blink.
            Essai(f).TimerAlignementTimer();
        } else {
            JouerTout(f, {1, 2});
            Essai(f).CommandeColonne(4)->trigger();
            Essai(f).TimerChuteTimer();
        }
        QVERIFY(Essai(f).ChuteEnCours());
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieOuvrir()->trigger();
        QVERIFY(!Essai(f).TimerChute()->isActive());
        QVERIFY(!Essai(f).TimerAlignement()->isActive());
        QVERIFY(!Essai(f).ChuteEnCours());
        // 0 means that no column has a falling disc.
        QCOMPARE(Essai(f).ColonneChute(), 0);
        QCOMPARE(Partie->VersOctets(), sauvee.VersOctets());
        // After the win the column commands were off; the opened game has no winner and must turn
        // them on again.
        for (QAction* a : Colonnes(f))
            QVERIFY(a->isEnabled());
    }

    // ---- Save ---------------------------------------------------------------

    void enregistrerSansNom()
    {
        TFormMain& f = Nouvelle();
        JouerColonne(f, 4);
        // The queue is empty. A cancelled first save must leave no file, no name and the plain
        // caption.
        Essai(f).MenuItemPartieEnregistrer()->trigger(); // dialog cancelled
        VerifierDialogue(0, TitreEnregistrer, QString());
        QVERIFY(QDir(dossier->path()).isEmpty());
        QVERIFY(Essai(f).NomFichier().isEmpty());
        QCOMPARE(f.windowTitle(), Titre);

        faux->fichiers.push_back(Chemin(QStringLiteral("partie"))); // typed without extension
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        VerifierDialogue(1, TitreEnregistrer, QString());
        const QString chemin = Chemin(QStringLiteral("partie.vtl"));
        QCOMPARE(Lire(chemin), JoueALaMain({4}).VersOctets());
        QCOMPARE(Essai(f).NomFichier(), chemin);
        QCOMPARE(f.windowTitle(), Legende(chemin));

        // Named: the next save writes at once.
        JouerColonne(f, 4);
        // No answer is queued here: a dialog would count as a third request and leave the file at
        // its first move.
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(faux->fichiersDemandes.size(), 2);
        QCOMPARE(Lire(chemin), JoueALaMain({4, 4}).VersOctets());
        QVERIFY(faux->messages.isEmpty());
    }

    // The save items stay enabled from an earlier game: the new game is written at move 0.
    void enregistrerApresNouvelle()
    {
        TFormMain& f = Nouvelle();
        JouerColonne(f, 1);
        Essai(f).MenuItemPartieNouvelleClick();
        QVERIFY(Essai(f).MenuItemPartieEnregistrer()->isEnabled());
        const QString chemin = Chemin(QStringLiteral("neuve.vtl"));
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        // A default game gives the expected bytes: nothing of the disc played before New may be
        // left in the history.
        QCOMPARE(Lire(chemin), TTetralune().VersOctets());
    }

    void enregistrerSurUnFichierExistant()
    {
        const QString chemin = Chemin(QStringLiteral("ancienne.vtl"));
        // 3000 bytes are more than a saved game takes, so an overwrite that did not shorten the
        // file would leave a tail and fail the comparison.
        QVERIFY(Ecrire(chemin, QByteArray(3000, 'x')));
        TFormMain& f = Nouvelle();
        JouerColonne(f, 2);
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QVERIFY(faux->messages.isEmpty()); // no question
        QCOMPARE(Lire(chemin), JoueALaMain({2}).VersOctets());
    }

    void enregistrementImpossible()
    {
        TFormMain& f = Nouvelle();
        JouerColonne(f, 3);
        // The parent folder doesn't exist, so the file can't be created. The name is kept all the
        // same, in NomFichier and in the caption.
        const QString chemin = Chemin(QStringLiteral("absent/partie.vtl"));
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(faux->messages.size(), 1);
        VerifierErreur(0, QStringLiteral("Erreur à l'enregistrement"), QStringLiteral("Impossible d'enregistrer la partie !"));
        QCOMPARE(Essai(f).NomFichier(), chemin);
        QCOMPARE(f.windowTitle(), Legende(chemin));
        QCOMPARE(Partie->VersOctets(), JoueALaMain({3}).VersOctets());

        // The next save tries the same name, without a dialog.
        QVERIFY(QDir(dossier->path()).mkdir(QStringLiteral("absent")));
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        // Still the one dialog and the one box of the first attempt, so the second save was
        // silent.
        QCOMPARE(faux->fichiersDemandes.size(), 1);
        QCOMPARE(faux->messages.size(), 1);
        QCOMPARE(Lire(chemin), JoueALaMain({3}).VersOctets());
    }

    // Save never replaces what is not a regular file, even through a link:
    // the box, the node as it was, the name kept for the next Save.
    void enregistrerSurUnNoeud_data()
    {
        QTest::addColumn<TNoeud>("noeud");
        QTest::addColumn<bool>("parUnLien");
        QTest::newRow("a FIFO") << TNoeud::Fifo << false;
        QTest::newRow("a device") << TNoeud::Peripherique << false;
        QTest::newRow("a socket") << TNoeud::Socket << false;
        QTest::newRow("a link to a FIFO") << TNoeud::Fifo << true;
        QTest::newRow("a link to a device") << TNoeud::Peripherique << true;
    }
    void enregistrerSurUnNoeud()
    {
        EXIGER_NOEUDS();
        QFETCH(TNoeud, noeud);
        QFETCH(bool, parUnLien);
        const QString noeudChemin = Chemin(QStringLiteral("noeud.vtl"));
        // Creating a node may need rights the user running the tests lacks; the row is then
        // skipped rather than failed.
        if (!CreerNoeud(noeudChemin, noeud))
            QSKIP("cannot make this node here (a device needs root)");
        const QString chemin = parUnLien ? Chemin(QStringLiteral("lien.vtl")) : noeudChemin;
        if (parUnLien)
            QVERIFY(QFile::link(noeudChemin, chemin));
        // The fingerprint is of the node itself, not of the link, since a save that followed the
        // link would change its target.
        const QByteArray empreinte = EmpreinteNoeud(noeudChemin);
        TFormMain& f = Nouvelle();
        JouerColonne(f, 3);
        faux->fichiers.push_back(chemin);
        {
            const TGardeFifo garde(noeudChemin);
            // Save As takes the queued name and fails. Save then reuses the name kept from that
            // failure, without a dialog, and fails in turn: one box each.
            Essai(f).MenuItemPartieEnregistrerSous()->trigger();
            Essai(f).MenuItemPartieEnregistrer()->trigger();
            QVERIFY(!garde.Declenchee());
        }
        QCOMPARE(faux->messages.size(), 2);
        VerifierErreur(0, QStringLiteral("Erreur à l'enregistrement"), QStringLiteral("Impossible d'enregistrer la partie !"));
        VerifierErreur(1, QStringLiteral("Erreur à l'enregistrement"), QStringLiteral("Impossible d'enregistrer la partie !"));
        QCOMPARE(EmpreinteNoeud(noeudChemin), empreinte);
        QCOMPARE(QFileInfo(chemin).isSymLink(), parUnLien);
        QCOMPARE(f.windowTitle(), Legende(chemin));
        QCOMPARE(Partie->VersOctets(), JoueALaMain({3}).VersOctets());
        // The node, plus the link if there is one: a temporary file left in the folder would raise
        // the count. On Unix QDir lists FIFOs, sockets and devices only with QDir::System.
        QCOMPARE(QDir(dossier->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
                 parUnLien ? 2 : 1);
    }

    // A saved game the player made read-only is not replaced: the box, the
    // file as it was, nothing beside it, the name kept.
    void enregistrerSurUnePartieEnLectureSeule_data()
    {
        QTest::addColumn<bool>("sous");
        QTest::newRow("Save") << false;
        QTest::newRow("Save As") << true;
    }
    void enregistrerSurUnePartieEnLectureSeule()
    {
        QFETCH(bool, sous);
        const QString chemin = Chemin(QStringLiteral("gardee.vtl"));
        TFormMain& f = Nouvelle();
        JouerColonne(f, 2);
        faux->fichiers.push_back(chemin);
        // This first save creates the file with one move, and that content has to survive the
        // refused save below.
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        const QByteArray nom = QFile::encodeName(chemin);
        // The folder itself stays writable. On Unix a rename over a read-only file succeeds in
        // such a folder, so content, mode and folder listing are all checked afterwards.
        QCOMPARE(::chmod(nom.constData(), 0444), 0);
        JouerColonne(f, 3);
        // Save As opens a dialog and needs an answer; Save reuses the name kept from the first
        // save.
        if (sous)
            faux->fichiers.push_back(chemin);
        (sous ? Essai(f).MenuItemPartieEnregistrerSous() : Essai(f).MenuItemPartieEnregistrer())->trigger();
        QCOMPARE(faux->messages.size(), 1);
        VerifierErreur(0, QStringLiteral("Erreur à l'enregistrement"), QStringLiteral("Impossible d'enregistrer la partie !"));
        QCOMPARE(Lire(chemin), JoueALaMain({2}).VersOctets());
        struct stat etat;
        QCOMPARE(::stat(nom.constData(), &etat), 0);
        // The mask drops the file type bits and keeps the permissions, with the set-id and sticky
        // bits.
        QCOMPARE(etat.st_mode & 07777, mode_t(0444));
        QCOMPARE(EntreesOctets(QFile::encodeName(dossier->path())), QByteArrayList{"gardee.vtl"});
        QCOMPARE(Essai(f).NomFichier(), chemin);
        // The refused save leaves the game in memory at two moves, one ahead of the file.
        QCOMPARE(Partie->VersOctets(), JoueALaMain({2, 3}).VersOctets());
    }

    // A name typed without extension saves to it with ".vtl", replaced
    // without a question; a file of the name as typed is left alone.  Qt's
    // own dialog too, as the player types the name.
    void nomSansExtension_data()
    {
        QTest::addColumn<bool>("sous");
        QTest::addColumn<bool>("tapeExiste");   // a file of the name as typed
        QTest::addColumn<bool>("partieExiste"); // the name with ".vtl" already a file
        QTest::addColumn<bool>("dialogueReel");
        QTest::newRow("Save As") << true << false << false << false;
        QTest::newRow("Save As, a file of that name") << true << true << false << false;
        QTest::newRow("Save As, both exist") << true << true << true << false;
        QTest::newRow("first Save, a file of that name") << false << true << false << false;
        QTest::newRow("Qt's dialog, a file of that name") << true << true << false << true;
        QTest::newRow("Qt's dialog, both exist") << true << true << true << true;
    }
    void nomSansExtension()
    {
        QFETCH(bool, sous);
        QFETCH(bool, tapeExiste);
        QFETCH(bool, partieExiste);
        QFETCH(bool, dialogueReel);
        const QString tape = Chemin(QStringLiteral("partie"));
        const QString voulu = tape + QStringLiteral(".vtl");
        const QByteArray notes = "mes notes\n";
        if (tapeExiste)
            QVERIFY(Ecrire(tape, notes));
        // The file already there has the size of a saved game, so the content has to be compared
        // to see that it was replaced.
        if (partieExiste)
            QVERIFY(Ecrire(voulu, QByteArray(1822, '\0')));
        TFormMain& f = Nouvelle();
        JouerColonne(f, 4);
        // The name typed into Qt's dialog once it shows, and Return.
        QTimer joueur;
        // trigger() does not return while Qt's dialog is open, so the typing has to come from a
        // timer that runs inside the dialog's own event loop. It polls until a file dialog is the
        // active modal widget.
        QObject::connect(&joueur, &QTimer::timeout, [&joueur, tape] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped before typing, so that another tick can't send the name and Return twice.
            joueur.stop();
            auto* champ = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The field is found by the object name it has in Qt's own dialog. Without it the
            // dialog is closed, so that trigger() returns and the checks below fail, where the
            // test would otherwise hang.
            if (!champ) {
                d->reject();
                return;
            }
            champ->setText(tape);
            QTest::keyClick(champ, Qt::Key_Return);
        });
        if (dialogueReel) {
            // The fake is taken out so that the real dialog opens, and the timer is started before
            // the call that blocks.
            DefinirInteractions(nullptr);
            joueur.start(10);
        } else {
            faux->fichiers.push_back(tape);
        }
        (sous ? Essai(f).MenuItemPartieEnregistrerSous() : Essai(f).MenuItemPartieEnregistrer())->trigger();
        // Put back before the first check, because a failing check returns at once and would skip
        // it.
        DefinirInteractions(faux.get());
        QVERIFY(faux->messages.isEmpty());
        QCOMPARE(Essai(f).NomFichier(), voulu);
        QCOMPARE(f.windowTitle(), Legende(voulu));
        QCOMPARE(Lire(voulu), JoueALaMain({4}).VersOctets());
        if (tapeExiste)
            QCOMPARE(Lire(tape), notes);
        // The file saved, plus the one of the typed name if it was there: nothing else may be
        // left, hidden files included.
        QCOMPARE(QDir(dossier->path()).entryList(QDir::Files | QDir::Hidden).size(), tapeExiste ? 2 : 1);
    }

    void enregistrerSous()
    {
        TFormMain& f = Nouvelle();
        JouerColonne(f, 1);
        // The first save goes to a.vtl, which must stay at one move while the later ones go
        // elsewhere.
        const QString a = Chemin(QStringLiteral("a.vtl"));
        const QString b = Chemin(QStringLiteral("b.vtl"));
        faux->fichiers.push_back(a);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        JouerColonne(f, 2);

        // Always the dialog, even with a name; cancelled, nothing changes.
        Essai(f).MenuItemPartieEnregistrerSous()->trigger();
        VerifierDialogue(1, TitreEnregistrer, a);
        QCOMPARE(Essai(f).NomFichier(), a);
        QCOMPARE(Lire(a), JoueALaMain({1}).VersOctets());

        // The cancelled dialog above left the name alone, so this one still offers a.vtl. Once
        // b.vtl is written it becomes the name for later saves.
        faux->fichiers.push_back(b);
        Essai(f).MenuItemPartieEnregistrerSous()->trigger();
        VerifierDialogue(2, TitreEnregistrer, a);
        QCOMPARE(Lire(b), JoueALaMain({1, 2}).VersOctets());
        QCOMPARE(f.windowTitle(), Legende(b));

        JouerColonne(f, 3);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(faux->fichiersDemandes.size(), 3);
        QCOMPARE(Lire(b), JoueALaMain({1, 2, 3}).VersOctets());
        QCOMPARE(Lire(a), JoueALaMain({1}).VersOctets());
        QVERIFY(faux->messages.isEmpty());
    }

    // A save during a fall writes the game as it stands once the disc has landed.
    void enregistrerPendantUneChute_data()
    {
        QTest::addColumn<QList<int>>("coups");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("sous"); // Save As rather than Save
        QTest::newRow("before the first tick") << QList<int>{} << 4 << 0 << false;
        QTest::newRow("in the top row") << QList<int>{} << 4 << 1 << false;
        // The first tick puts the disc in row 6 and each later one moves it a row down. Here it is
        // at row 5 after two ticks and will land on row 3.
        QTest::newRow("half-way, Save As") << QList<int>{4, 4} << 4 << 2 << true;
        // Four ticks put the disc at row 3, just above row 2 where it lands.
        QTest::newRow("one row above landing") << QList<int>{5} << 5 << 4 << false;
        QTest::newRow("into the top cell") << QList<int>{1, 1, 1, 1, 1} << 1 << 0 << false;
        QTest::newRow("the winning disc") << QList<int>{1, 2, 1, 2, 1, 2} << 1 << 2 << true;
    }

    void enregistrerPendantUneChute()
    {
        QFETCH(QList<int>, coups);
        QFETCH(int, colonne);
        QFETCH(int, ticks);
        QFETCH(bool, sous);
        TFormMain& f = Nouvelle();
        JouerTout(f, coups);
        Essai(f).CommandeColonne(colonne)->trigger();
        for (int i = 0; i < ticks; ++i)
            Essai(f).TimerChuteTimer();
        QVERIFY(Essai(f).TimerChute()->isActive());
        // Bytes of the game in mid-fall. They must be the same after the save, which therefore
        // can't land the disc in the game being played.
        const QByteArray ecran = Partie->VersOctets();
        const QString chemin = Chemin(QStringLiteral("chute.vtl"));
        faux->fichiers.push_back(chemin);
        (sous ? Essai(f).MenuItemPartieEnregistrerSous() : Essai(f).MenuItemPartieEnregistrer())->trigger();
        // The file must hold the landed disc and, in the last row, the winner it makes, though the
        // window has not got that far.
        const QByteArray attendu = JoueALaMain(coups + QList<int>{colonne}).VersOctets();
        QCOMPARE(Lire(chemin), attendu);
        // The fall goes on undisturbed and lands on the same position.
        QCOMPARE(Partie->VersOctets(), ecran);
        QVERIFY(Essai(f).TimerChute()->isActive());
        LaisserTomber(f);
        QCOMPARE(Partie->VersOctets(), attendu);
    }

    // While the winning line blinks, a save writes the winner's discs in place.
    void enregistrerPendantLeClignotement_data()
    {
        QTest::addColumn<int>("pas"); // blink steps before the save
        QTest::newRow("not blinked yet") << 0;
        QTest::newRow("hidden") << 1;
        QTest::newRow("shown again") << 2;
        QTest::newRow("hidden again") << 3;
    }

    void enregistrerPendantLeClignotement()
    {
        QFETCH(int, pas);
        // Player 1 takes the bottom cells of columns 1, 2, 4 and 5, player 2 the cells above them;
        // the ninth move fills column 3.
        const QList<int> coups{1, 1, 2, 2, 4, 4, 5, 5, 3}; // a line of five, both sides of the last disc
        TFormMain& f = Nouvelle();
        JouerTout(f, coups);
        QCOMPARE(Partie->Gagnant, 1);
        for (int i = 0; i < pas; ++i)
            Essai(f).TimerAlignementTimer();
        // Whatever the blink shows at this moment must still be there after the save, while the
        // file holds the complete line.
        const QByteArray ecran = Partie->VersOctets();
        const QString chemin = Chemin(QStringLiteral("gagnee.vtl"));
        faux->fichiers.push_back(chemin);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(Lire(chemin), JoueALaMain(coups).VersOctets());
        QCOMPARE(Partie->VersOctets(), ecran);
        QVERIFY(Essai(f).TimerAlignement()->isActive());
        // The tag is 1 while the discs show and 0 while they are hidden: for 0, 1, 2 and 3 steps
        // it is 1, 0, 1, 0. A save that moved the blink on would flip it.
        QCOMPARE(Essai(f).TimerAlignement()->property("Tag").toInt(), 1 - pas % 2);
    }

    // ---- The command line -----------------------------------------------------

    void ligneDeCommande_data()
    {
        QTest::addColumn<QStringList>("arguments"); // relative to the test's folder
        QTest::addColumn<bool>("absolu");           // the first one given as a full path
        QTest::addColumn<QString>("boite");         // caption of the expected box, empty: none
        QTest::addColumn<bool>("ouverte");
        // Two captions for two failures: this one when the argument names no regular file, the
        // next when the file is there but doesn't load as a game.
        const QString ligne = QStringLiteral("Impossible d'ouvrir le fichier automatiquement");
        const QString ouverture = QStringLiteral("Erreur à l'ouverture");
        QTest::newRow("saved game, full path") << QStringList{"partie.vtl"} << true << QString() << true;
        QTest::newRow("name with blanks") << QStringList{"ma partie sauvée.vtl"} << false << QString() << true;
        QTest::newRow("further arguments ignored") << QStringList{"partie.vtl", "absente.vtl"} << false << QString()
                                                   << true;
        QTest::newRow("missing") << QStringList{"absente.vtl"} << false << ligne << false;
        QTest::newRow("a folder") << QStringList{"un dossier"} << false << ligne << false;
        QTest::newRow("too short to be a game") << QStringList{"courte.vtl"} << true << ouverture << false;
        // Not a regular file: no saved game to open, and never waited on.
        QTest::newRow("a FIFO") << QStringList{"tube.vtl"} << false << ligne << false;
        QTest::newRow("a device") << QStringList{"zero.vtl"} << true << ligne << false;
        QTest::newRow("a socket") << QStringList{"prise.vtl"} << false << ligne << false;
    }

    void ligneDeCommande()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, absolu);
        QFETCH(QString, boite);
        QFETCH(bool, ouverte);
        if (QStringList{"tube.vtl", "zero.vtl", "prise.vtl"}.contains(arguments[0]))
            EXIGER_NOEUDS();
        // Saved at move 2 of 3, so the pixel check below finds the disc of column 2 and an empty
        // cell in column 3.
        const TTetralune sauvee = JoueALaMain({1, 2, 3, 0});
        QVERIFY(sauvee.Sauvegarder(Chemin(QStringLiteral("partie.vtl"))));
        QVERIFY(sauvee.Sauvegarder(Chemin(QStringLiteral("ma partie sauvée.vtl"))));
        // The first 100 bytes of a valid game: a regular file that passes as a name and fails on
        // loading.
        QVERIFY(Ecrire(Chemin(QStringLiteral("courte.vtl")), sauvee.VersOctets().left(100)));
        QVERIFY(QDir(dossier->path()).mkdir(QStringLiteral("un dossier")));
        if (NoeudsPossibles) {
            QVERIFY(CreerNoeud(Chemin(QStringLiteral("tube.vtl")), TNoeud::Fifo));
            CreerNoeud(Chemin(QStringLiteral("zero.vtl")), TNoeud::Peripherique); // root only: else missing, same box
            QVERIFY(CreerNoeud(Chemin(QStringLiteral("prise.vtl")), TNoeud::Socket));
        }
        const TGardeFifo garde(Chemin(QStringLiteral("tube.vtl")));
        // Relative arguments are looked up from here, as if the program had been started in the
        // test's folder.
        QVERIFY(QDir::setCurrent(dossier->path()));
        if (absolu)
            arguments[0] = Chemin(arguments[0]);
        faux->fichiers.push_back(Chemin(QStringLiteral("partie.vtl"))); // a dialog would get this

        TFormMain& f = Ouvrir(arguments);
        // The command line must be handled without asking for a file, and the answer queued above
        // is still there for the Open at the end.
        QVERIFY(faux->fichiersDemandes.isEmpty());
        QCOMPARE(faux->messages.size(), boite.isEmpty() ? 0 : 1);
        if (boite == QStringLiteral("Erreur à l'ouverture"))
            VerifierErreur(0, boite, QStringLiteral("Impossible d'ouvrir la partie sauvegardée !"));
        else if (!boite.isEmpty())
            VerifierErreur(0, boite,
                           QStringLiteral("Le paramètre passé en ligne de commande n'est pas un nom de fichier "
                                          "correct ou existant."));
        QCOMPARE(Essai(f).OpenDialog()->property("Tag").toInt(), 0);
        QCOMPARE(bool(Partie), ouverte);
        if (ouverte) {
            QCOMPARE(Partie->VersOctets(), sauvee.VersOctets());
            // The name is kept as it was given: a relative argument stays relative, in the caption
            // too.
            QCOMPARE(Essai(f).NomFichier(), arguments[0]);
            QCOMPARE(f.windowTitle(), Legende(arguments[0]));
            QCOMPARE(Pixel(f, 2, 1), Joueur2);
            QCOMPARE(Pixel(f, 3, 1), Fond);
            QVERIFY(!Essai(f).MenuItemDefaire()->isEnabled());
            QVERIFY(Essai(f).CommandeColonne(1)->isEnabled());
        } else {
            QVERIFY(Essai(f).NomFichier().isEmpty());
            QCOMPARE(f.windowTitle(), Titre);
            QVERIFY(!Essai(f).CommandeColonne(1)->isEnabled());
        }
        // The dialog of Open is back to its ordinary use.
        Essai(f).MenuItemPartieOuvrir()->trigger();
        QCOMPARE(faux->fichiersDemandes.size(), 1);
        QVERIFY(Partie);
        QVERIFY(!garde.Declenchee());
    }

    // Names that are not UTF-8, as the shell passes them: the game opens, the
    // caption shows the name as it reads, and Save writes that very file.
    void ligneDeCommandeNomPasUtf8()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names files in UTF-16: no name is bytes outside UTF-8");
#else
        // The bytes 0xFF and 0xFE occur in no UTF-8 text. In these literals a hexadecimal escape
        // runs on as long as hexadecimal digits follow; here it stops at the end of the string or
        // at the dot.
        const QByteArray dossierOctets = QFile::encodeName(dossier->path()) + "/jeu\xff\xfe";
        const QByteArray octets = dossierOctets + "/partie\xfe.vtl";
        QCOMPARE(::mkdir(dossierOctets.constData(), 0700), 0);
        const TTetralune sauvee = JoueALaMain({1, 2, 3, 0});
        EcrireOctets(octets, sauvee.VersOctets());

        // CheminDepuisOctets makes the QString argument from the raw bytes, and the save below
        // must find its way back to those same bytes. The caption is compared with the plain UTF-8
        // reading of the name instead.
        TFormMain& f = Ouvrir({CheminDepuisOctets(octets)});
        QVERIFY(faux->messages.isEmpty());
        QVERIFY(Partie);
        QCOMPARE(Partie->VersOctets(), sauvee.VersOctets());
        QCOMPARE(f.windowTitle(), Legende(QString::fromUtf8(octets)));
        JouerColonne(f, 5);
        Essai(f).MenuItemPartieEnregistrer()->trigger();
        QVERIFY(faux->messages.isEmpty());
        // Read back under the raw name: the file first opened holds the new move, with column 5 as
        // move 3 in place of the undone one.
        QCOMPARE(LireOctets(octets), JoueALaMain({1, 2, 3, 0, 5}).VersOctets());
        QCOMPARE(EntreesOctets(dossierOctets), QByteArrayList{"partie\xfe.vtl"}); // nothing left beside it

        // A missing one is no file either.
        faux->messages.clear();
        Ouvrir({CheminDepuisOctets(dossierOctets + "/absente\xff.vtl")});
        QCOMPARE(faux->messages.size(), 1);
        VerifierErreur(0, QStringLiteral("Impossible d'ouvrir le fichier automatiquement"),
                       QStringLiteral("Le paramètre passé en ligne de commande n'est pas un nom de fichier "
                                      "correct ou existant."));
        // The game of the first window must not survive into the second, whose argument failed.
        QVERIFY(!Partie);
        // Qt could not remove them.
        QCOMPARE(::unlink(octets.constData()), 0);
        QCOMPARE(::rmdir(dossierOctets.constData()), 0);
#endif
    }
};

// Supplies main with an application object and runs the private slots as tests, each fed by the
// slot of the same name ending in _data if there is one. The .moc file has to be included after
// the class, because a class with Q_OBJECT defined in a source file gets its generated code that
// way.
QTEST_MAIN(TestHistorique)
#include "tst_historique.moc"
