// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a player meets it: start-up, painting, column choice,
// the fall of a disc and the win.

#include "support/bureau_isole.h"
#include "window/essai_form_main.h"
#include "support/faux_interactions.h"
#include "support/pion_a_la_main.h"
#include "support/jouer_colonne.h"

#include "colours/tabcouleurs.h"
#include "dialogs/dialogue_fichier.h"
#include "window/main_f.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// The expected colours are fixed from the defaults, while the window paints with TabCouleurs,
// which tests can change. Exact comparisons against these constants therefore need the table back
// at its defaults, as cleanup() leaves it.
const QColor Fond = VersQColor(CouleurFondDefaut);
const QColor Plateau = VersQColor(CouleurPlateauDefaut);
const QColor Joueur1 = VersQColor(CouleurJoueur1Defaut);
const QColor Joueur2 = VersQColor(CouleurJoueur2Defaut);

// A draw: 42 discs, no line of four.
const QList<int> PartieNulle = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4,
                                4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7};

// Gives the drawing area the asked size. The menu bar lies outside that area, so its height is
// added to the window's; the status bar's is not, because its strip counts as part of the client
// size. Call it once the window is shown, when the menu bar has its real height.
void DonnerTailleClient(TFormMain& w, QSize client)
{
    w.resize(client.width(), client.height() + w.menuBar()->height());
    // Runs what the resize has queued, so that the caller reads an image already repainted at the
    // new size.
    QCoreApplication::processEvents();
}

// Counts exact matches, so it suits flat areas and not antialiased edges. The zone must lie inside
// the image.
int PixelsDeCouleur(const QImage& image, const QRect& zone, const QColor& couleur)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive bounds here and in PixelsTeintes().
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixelColor(x, y) == couleur;
    return n;
}

// Pixels of text drawn in a colour over the black background: antialiased
// text gives shades of the colour (the colour scaled by the pixel's coverage).
int PixelsTeintes(const QImage& image, const QRect& zone, const QColor& couleur)
{
    // The strongest channel gives the scale for the coverage below, so the colour sought must not
    // be black.
    const int maxCouleur = qMax(couleur.red(), qMax(couleur.green(), couleur.blue()));
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int maxPixel = qMax(p.red(), qMax(p.green(), p.blue()));
            // Near black the tolerance of 12 would accept any hue: (10, 10, 10) is within 10 of a
            // dark yellow (10, 10, 0). Such faint pixels are left out.
            if (maxPixel < 64)
                continue;
            // Coverage is estimated from the strongest channels, then each channel must fit it.
            // For yellow (255, 255, 0), a pixel (128, 128, 0) gives a = 0.5 and is counted; (128,
            // 0, 0) gives the same a, but its green is 128 too low and it is not.
            const double a = double(maxPixel) / maxCouleur;
            n += qAbs(p.red() - a * couleur.red()) < 12 && qAbs(p.green() - a * couleur.green()) < 12
                 && qAbs(p.blue() - a * couleur.blue()) < 12;
        }
    return n;
}

// Tolerant comparison for pixels on the rim of a circle, where antialiasing blends in some of the
// neighbouring colour. Each channel may differ by up to 47.
bool Proche(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 48 && qAbs(a.green() - b.green()) < 48 && qAbs(a.blue() - b.blue()) < 48;
}

// Returns the column commands in the order 1 to 7. menus() compares this list with the popup
// menu's actions, so the order matters.
QList<QAction*> ToutesLesCommandes(TFormMain& w)
{
    QList<QAction*> actions;
    for (int n = 1; n <= 7; ++n)
        actions << Essai(w).CommandeColonne(n);
    return actions;
}

} // namespace

class TestMainF : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    // Records the messages shown, and holds the answers and file names that a test queues
    // beforehand. Declared before w so that it is destroyed after the window.
    std::unique_ptr<TFauxInteractions> faux;
    std::unique_ptr<TFormMain> w;

    // Builds, shows and sizes the window of the current test. The arguments are those of the
    // command line, handled by the time this returns. The reference stays valid until cleanup() or
    // the next call, which replaces the window.
    TFormMain& Ouvrir(QSize client = QSize(392, 466), const QStringList& arguments = {})
    {
        w = std::make_unique<TFormMain>(arguments);
        w->show();
        // QVERIFY cannot be used here, since on failure it returns without a value; a window that
        // is not exposed gives a warning and the test goes on.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        DonnerTailleClient(*w, client);
        return *w;
    }

    // The strip above column n where its number is drawn: one cell wide, one line of text high,
    // ending just above the board. At 392 x 466, column 3 starts at x = 45 + 2 * 43 = 131.
    QRect BandeNumero(const TFormMain& f, int n) const
    {
        const int hauteur = QFontMetrics(f.font()).height();
        return QRect(Essai(f).GauchePlateau() + (n - 1) * Essai(f).TailleCase(), Essai(f).HautPlateau() - hauteur, Essai(f).TailleCase(), hauteur);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        // Must come before the first window, because opening one writes the file registration. A
        // failure in this function makes Qt Test skip all the tests.
        IsolerBureau(donnees);
    }

    void init()
    {
        // A new object for each test, so message counts start from zero and no queued answer
        // carries over. It must exist before Ouvrir(), since start-up itself may show a message.
        faux = std::make_unique<TFauxInteractions>();
        // Away from the window: New and Open read where the pointer stands.
        QCursor::setPos(0, 0);
    }

    void cleanup()
    {
        w.reset();
        faux.reset();
        // The colour table is global and couleurChangee() writes into it. Without this reset the
        // later tests would compare against colours no longer in use. The entry is told by its
        // address: index 0 is the board, 1 is player 1, the rest player 2.
        for (quint32& c : TabCouleurs)
            c = (&c == &TabCouleurs[0]) ? CouleurPlateauDefaut : (&c == &TabCouleurs[1]) ? CouleurJoueur1Defaut
                                                                                          : CouleurJoueur2Defaut;
    }

    void demarrageSansPartie()
    {
        TFormMain& f = Ouvrir();
        QCOMPARE(f.windowTitle(), QStringLiteral("Valdrec's Tetralune"));
        QVERIFY(!Partie);
        // With no game there is nothing to play, save, undo or redo; New stays available as a way
        // in.
        QList<QAction*> desactivees = ToutesLesCommandes(f);
        desactivees << Essai(f).MenuItemPartieEnregistrer() << Essai(f).MenuItemPartieEnregistrerSous() << Essai(f).MenuItemDefaire()
                    << Essai(f).MenuItemRefaire();
        // The action's name goes into the failure message, since the loop alone would not tell
        // which command was wrong.
        for (QAction* a : desactivees)
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(Essai(f).MenuItemPartieNouvelle()->isEnabled());
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        QVERIFY(faux->messages.isEmpty());
        const QImage& image = Essai(f).ImageClient();
        QCOMPARE(image.size(), QSize(392, 466));
        // Each pixel of the client area is background, so neither board nor column numbers have
        // been painted.
        QCOMPARE(PixelsDeCouleur(image, image.rect(), Fond), 392 * 466);

        // Wherever the pointer goes, nothing is offered; keys and clicks do nothing.
        Essai(f).FormMouseMove(200, 200);
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        QTest::keyClick(&f, Qt::Key_4);
        Essai(f).FormClick();
        QVERIFY(!Partie);
    }

    // Fixes the names, texts, shortcuts and layout of the menus. Actions are looked up by object
    // name, so renaming one breaks this test even if its text is unchanged.
    void menus()
    {
        TFormMain& f = Ouvrir();
        struct Attendu { const char* nom; const char* texte; const char* raccourci; };
        const Attendu attendus[] = {
            {"MenuItemPartieNouvelle", "&Nouvelle...", "Ctrl+N"},
            {"MenuItemPartieOuvrir", "&Ouvrir...", "Ctrl+O"},
            {"MenuItemPartieEnregistrer", "&Enregistrer...", "Ctrl+E"},
            {"MenuItemPartieEnregistrerSous", "&Enregistrer sous...", ""},
            {"MenuItemPartieQuitter", "&Quitter", "Ctrl+Q"},
            {"MenuItemDefaire", "&Défaire", "Ctrl+Z"},
            {"MenuItemRefaire", "&Refaire", "Ctrl+Y"},
            {"MenuItemCouleurs", "&Couleurs...", "Ctrl+C"},
            {"MenuItemAPropos", "&?", "F1"},
            {"MenuItemColonne1", "Colonne &1", "1"},
            {"MenuItemColonne7", "Colonne &7", "7"},
        };
        for (const Attendu& a : attendus) {
            auto* action = f.findChild<QAction*>(QString::fromLatin1(a.nom));
            QVERIFY2(action, a.nom);
            // The expected texts hold accented letters in UTF-8 and need this conversion; the
            // object names are plain ASCII, for which Latin-1 is enough.
            QCOMPARE(action->text(), QString::fromUtf8(a.texte));
            QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(a.raccourci));
        }
        auto* partie = f.findChild<QMenu*>(QStringLiteral("MenuItemPartie"));
        auto* edition = f.findChild<QMenu*>(QStringLiteral("MenuItemEdition"));
        QVERIFY(partie && edition);
        QCOMPARE(partie->title(), QStringLiteral("&Partie"));
        QCOMPARE(edition->title(), QStringLiteral("&Edition"));
        // The bar: two menus, then "&?" as a command of its own.
        const QList<QAction*> barre = f.menuBar()->actions();
        QCOMPARE(barre.size(), 3);
        QCOMPARE(barre[0]->menu(), partie);
        QCOMPARE(barre[1]->menu(), edition);
        QCOMPARE(barre[2], Essai(f).MenuItemAPropos());
        QVERIFY(edition->actions().at(2)->isSeparator());
        // The lists are compared by pointer: the popup holds the very same action objects as the
        // column commands, so disabling a command disables its entry there as well.
        QCOMPARE(Essai(f).PopupMenuJoue()->actions(), ToutesLesCommandes(f));
        // Each command carries its column number in the Tag property, which is how one handler can
        // serve all seven.
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(Essai(f).CommandeColonne(n)->property("Tag").toInt(), n);
        QCOMPARE(Essai(f).TimerChute()->interval(), 50);
        QCOMPARE(Essai(f).TimerAlignement()->interval(), 500);
        // Tag is the blink's phase: 1 while the line is shown, 0 while it is hidden. At rest it
        // must be 1, so that the first tick hides.
        QCOMPARE(Essai(f).TimerAlignement()->property("Tag").toInt(), 1);
        QCOMPARE(Essai(f).StatusBar()->height(), 19);
        // QFontInfo describes the font really used after matching, not the one asked for, so this
        // also requires that Tahoma can be found.
        QCOMPARE(QFontInfo(f.font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(QFontInfo(f.font()).pixelSize(), 11);
        // Sizes are outer sizes, frame included where the window system reports one.
        const QSize cadre = f.frameGeometry().size() - f.geometry().size();
        // With no frame reported the minimum is 320 x 384 itself; with a frame adding 16 x 39 it
        // would be 304 x 345.
        QCOMPARE(f.minimumSize() + cadre, QSize(320, 384));
    }

    // The expected cell is a ninth of the smaller side, rounded down, and the board is centred.
    // For 900 x 400: 400 / 9 gives 44, the left edge is (900 - 7 * 44) / 2 = 296 and the top (400
    // - 6 * 44) / 2 = 68. The first row also covers an odd remainder: (392 - 301) / 2 gives 45.
    void geometrie_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("taille");
        QTest::addColumn<int>("gauche");
        QTest::addColumn<int>("haut");
        QTest::newRow("392x466") << QSize(392, 466) << 43 << 45 << 104;
        QTest::newRow("900x400") << QSize(900, 400) << 44 << 296 << 68;
        QTest::newRow("405x500") << QSize(405, 500) << 45 << 45 << 115;
    }

    void geometrie()
    {
        QFETCH(QSize, client);
        QFETCH(int, taille);
        QFETCH(int, gauche);
        QFETCH(int, haut);
        TFormMain& f = Ouvrir(client);
        // Checked first: if the client size were off, the values after it would be wrong for that
        // reason alone.
        QCOMPARE(Essai(f).TailleClient(), client);
        QCOMPARE(Essai(f).TailleCase(), taille);
        QCOMPARE(Essai(f).HauteurPlateau(), 6 * taille);
        QCOMPARE(Essai(f).LargeurPlateau(), 7 * taille);
        QCOMPARE(Essai(f).GauchePlateau(), gauche);
        QCOMPARE(Essai(f).HautPlateau(), haut);
    }

    // Cell fills, seams and holes to the pixel at 392 x 466.
    void dessinPlateau()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const QImage& im = Essai(f).ImageClient();
        // Cell (1, 6) fills (46, 105)-(87, 146), right and bottom edges outside.
        QCOMPARE(im.pixelColor(46, 105), Plateau);
        // Grid lines stand one cell apart, at x = 45 and 88. The fill starts at 46 and stops
        // before 87, so 86 is its last column and 87 is left to the background. Downwards it is
        // the same: 105 to 145 filled, 146 free, the next line at 147.
        QCOMPARE(im.pixelColor(85, 144), Plateau);
        QCOMPARE(im.pixelColor(86, 120), Plateau);
        QCOMPARE(im.pixelColor(87, 120), Fond); // seam left of the next vertical line
        QCOMPARE(im.pixelColor(60, 146), Fond); // seam above the next horizontal line
        QCOMPARE(im.pixelColor(88, 120), Plateau); // the vertical line itself
        QCOMPARE(im.pixelColor(45, 104), Plateau); // top-left corner of the grid
        // Cell (7, 1) fills (304, 320)-(345, 361); the board's bottom-right point stays background.
        QCOMPARE(im.pixelColor(304, 320), Plateau);
        // The same arithmetic at the far corner: the lines before this cell are at x = 45 + 6 * 43
        // = 303 and y = 104 + 5 * 43 = 319, and the closing ones at 346 and 362.
        QCOMPARE(im.pixelColor(343, 359), Plateau);
        QCOMPARE(im.pixelColor(344, 360), Plateau);
        QCOMPARE(im.pixelColor(345, 340), Fond);
        QCOMPARE(im.pixelColor(320, 361), Fond);
        QCOMPARE(im.pixelColor(346, 362), Fond);    // no line reaches the bottom-right point
        QCOMPARE(im.pixelColor(346, 361), Plateau); // the last vertical line stops just above it
        QCOMPARE(im.pixelColor(345, 362), Plateau); // the last horizontal line stops just left of it
        // Holes: circle (50, 109)-(83, 142) of cell (1, 6).
        QCOMPARE(im.pixelColor(66, 125), Fond);
        // Inside the cell's fill but in the corner that the circle does not reach, so the board
        // shows.
        QCOMPARE(im.pixelColor(48, 107), Plateau);
        // Outside the board only the background.
        QCOMPARE(im.pixelColor(10, 10), Fond);
        QCOMPARE(im.pixelColor(391, 465), Fond);
    }

    // Half-way products round outward: the disc is as large as possible.
    void disqueDemiPixel()
    {
        // This size gives a cell of 45 pixels, whose fractions fall on exact halves; the default
        // 43 would not show which way they round.
        TFormMain& f = Ouvrir(QSize(405, 500));
        Essai(f).MenuItemPartieNouvelleClick();
        const QImage& im = Essai(f).ImageClient();
        // Circle of cell (1, 6): (50, 120)-(85, 155).
        QVERIFY(Proche(im.pixelColor(67, 120), Fond));
        QCOMPARE(im.pixelColor(67, 119), Plateau);
        QVERIFY(Proche(im.pixelColor(50, 137), Fond));
        QCOMPARE(im.pixelColor(49, 137), Plateau);
        // The right and bottom limits are outside the circle, so its last column is 84 and not 85.
        QVERIFY(Proche(im.pixelColor(84, 137), Fond));
        QCOMPARE(im.pixelColor(85, 137), Plateau);
        QVERIFY(Proche(im.pixelColor(67, 154), Fond));
        QCOMPARE(im.pixelColor(67, 155), Plateau);
    }

    void numerosEtDisques()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        // The numbers take the colour of the player to move, player 1 in a new game. Both colours
        // are checked, since a number half repainted would hold pixels of each.
        for (int n = 1; n <= 7; ++n) {
            QVERIFY(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, n), Joueur1) > 0);
            QCOMPARE(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, n), Joueur2), 0);
        }
        // The numbers redrawn as a disc lands show nothing of the last ones:
        // the same pixels as a whole repaint.
        QRect numeros;
        for (int n = 1; n <= 7; ++n)
            numeros |= BandeNumero(f, n);
        // The strip is copied before DessinerPlateau() paints over it. If traces of the former
        // digits had stayed under the new ones, the full repaint would remove them and the two
        // copies would differ.
        const auto commeRepeints = [&] {
            const QImage posees = Essai(f).ImageClient().copy(numeros);
            Essai(f).DessinerPlateau();
            return posees == Essai(f).ImageClient().copy(numeros);
        };
        JouerColonne(f, 1);
        // Row 1 is the lowest and sits five cells below the top: 104 + 5 * 43 + 21 = 340. The next
        // row up is 43 pixels higher, at 297.
        QCOMPARE(Essai(f).ImageClient().pixelColor(66, 340), Joueur1); // disc of move 1 in cell (1, 1)
        QVERIFY(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, 4), Joueur2) > 0);
        QCOMPARE(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, 4), Joueur1), 0);
        QVERIFY(commeRepeints());
        JouerColonne(f, 1);
        QCOMPARE(Essai(f).ImageClient().pixelColor(66, 297), Joueur2); // cell (1, 2)
        QVERIFY(commeRepeints());
        // A resize repaints at the new size with the discs of the shown move.
        DonnerTailleClient(f, QSize(900, 400));
        QCOMPARE(Essai(f).TailleCase(), 44);
        const int x = Essai(f).GauchePlateau() + 22;
        // Rows count upwards while y grows downwards, so row r starts (6 - r) cells below the
        // board's top; 22 more is half a cell of 44.
        QCOMPARE(Essai(f).ImageClient().pixelColor(x, Essai(f).HautPlateau() + 5 * 44 + 22), Joueur1);
        QCOMPARE(Essai(f).ImageClient().pixelColor(x, Essai(f).HautPlateau() + 4 * 44 + 22), Joueur2);
        QCOMPARE(Essai(f).ImageClient().pixelColor(x, Essai(f).HautPlateau() + 3 * 44 + 22), Fond);
    }

    // Each look of a cell is drawn for its colours: after a change of any
    // one, cells show it, the disc's one-pixel outline in the background too.
    void couleurChangee_data()
    {
        QTest::addColumn<int>("quelle"); // -1: the background, else the index in TabCouleurs
        QTest::addColumn<QPoint>("pixel");
        // The points belong to the board at 392 x 466 after one disc in column 1. Here x = 50 is
        // the leftmost column of that disc's circle, and so on its outline.
        QTest::newRow("background, disc's outline") << -1 << QPoint(50, 340);
        QTest::newRow("background, hole") << -1 << QPoint(66, 125);
        QTest::newRow("board, around a disc") << 0 << QPoint(47, 321);
        QTest::newRow("player 1, disc") << 1 << QPoint(66, 340);
    }

    void couleurChangee()
    {
        QFETCH(int, quelle);
        QFETCH(QPoint, pixel);
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        JouerColonne(f, 1); // player 1's disc in cell (1, 1): circle (50, 324)-(83, 357)
        const QColor avant = quelle < 0 ? Fond : VersQColor(TabCouleurs[quelle]);
        // Makes sure that the pixel shows the old colour first. Without it, a badly chosen point
        // could pass the final check for another reason.
        QVERIFY(Proche(Essai(f).ImageClient().pixelColor(pixel), avant));
        const quint32 nouvelle = 0x80FFFF;
        if (quelle < 0)
            Essai(f).SetColor(nouvelle);
        else
            TabCouleurs[quelle] = nouvelle;
        // TabCouleurs is a plain array, so writing to it tells the window nothing; the repaint has
        // to be asked for.
        Essai(f).DessinerPlateau();
        QVERIFY2(Proche(Essai(f).ImageClient().pixelColor(pixel), VersQColor(nouvelle)),
                 qPrintable(Essai(f).ImageClient().pixelColor(pixel).name()));
    }

    // The board covers 0 to 7 * T - 1 across and 0 to 6 * T - 1 down, and the column is dx / T +
    // 1: dx = 100 gives 3, and 300, the last pixel, gives 7, while 301 is already outside and
    // gives 0, meaning no column.
    void survol_data()
    {
        QTest::addColumn<int>("dx"); // from the board's left edge
        QTest::addColumn<int>("dy"); // from its top edge
        QTest::addColumn<int>("colonne");
        // Must equal the cell size at Ouvrir()'s default client size; otherwise the edge rows no
        // longer fall on an edge.
        const int T = 43;
        QTest::newRow("top-left corner") << 0 << 0 << 1;
        QTest::newRow("last pixel of column 7") << 7 * T - 1 << 10 << 7;
        QTest::newRow("right of the board") << 7 * T << 10 << 0;
        QTest::newRow("bottom row") << 100 << 6 * T - 1 << 3;
        QTest::newRow("below the board") << 100 << 6 * T << 0;
        QTest::newRow("numbers above the board") << 100 << -1 << 0;
        // Integer division rounds towards zero, so -1 / T is 0 and would pass for column 1; the
        // left edge needs a test of its own.
        QTest::newRow("left of the board") << -1 << 10 << 0;
        QTest::newRow("second column starts") << T << 10 << 2;
    }

    void survol()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, colonne);
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).FormMouseMove(Essai(f).GauchePlateau() + dx, Essai(f).HautPlateau() + dy);
        QCOMPARE(Essai(f).ColonneSurvolee(), colonne);
        // The hint and the arrow go together: both appear over a playable column and both go
        // elsewhere.
        QCOMPARE(Essai(f).Curseur(), colonne ? Qt::ArrowCursor : Qt::ForbiddenCursor);
        // A single arg() fills both occurrences of %1.
        QCOMPARE(Essai(f).TexteStatut(), colonne ? QStringLiteral("Tapez %1 ou cliquez pour lâcher un pion dans la colonne %1.")
                                                .arg(colonne)
                                          : QString());
    }

    void survolTransitions()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const int y = Essai(f).HautPlateau() + 50;
        // Five pixels into column 3, which runs from x = 131 to 173. Adding 20 gives 156, still
        // column 3; adding a whole cell gives 179, in column 4.
        const int x3 = Essai(f).GauchePlateau() + 2 * Essai(f).TailleCase() + 5;
        Essai(f).FormMouseMove(x3, y);
        QCOMPARE(Essai(f).TexteStatut(), QStringLiteral("Tapez 3 ou cliquez pour lâcher un pion dans la colonne 3."));
        Essai(f).FormMouseMove(x3 + 20, y + 40); // same column: nothing changes
        QCOMPARE(Essai(f).ColonneSurvolee(), 3);
        Essai(f).FormMouseMove(x3 + Essai(f).TailleCase(), y); // the next column rewrites the hint
        QCOMPARE(Essai(f).TexteStatut(), QStringLiteral("Tapez 4 ou cliquez pour lâcher un pion dans la colonne 4."));
        Essai(f).FormMouseMove(5, 5); // leaving the board gives the column up
        QCOMPARE(Essai(f).ColonneSurvolee(), 0);
        // So does the pointer going down into the status bar's strip.
        Essai(f).FormMouseMove(x3, y);
        // A real mouse event sent to the status bar. The drawing surface does not receive it, so
        // the window has to notice in another way that the pointer has left the board.
        QTest::mouseMove(Essai(f).StatusBar(), QPoint(x3, 5));
        QCOMPARE(Essai(f).ColonneSurvolee(), 0);
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        // Leaving again with no column hovered leaves the status bar alone.
        Essai(f).FormMouseMove(x3, y);
        Essai(f).FormMouseMove(5, 5);
        Essai(f).FormMouseMove(6, 6);
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        // Browsing the menus keeps the hint.
        Essai(f).FormMouseMove(x3, y);
        // Qt sends such events while menus are browsed, and a main window normally shows their
        // text in its status bar, which would overwrite the hint.
        QStatusTipEvent astuce(QStringLiteral("autre chose"));
        QCoreApplication::sendEvent(&f, &astuce);
        QCOMPARE(Essai(f).TexteStatut(), QStringLiteral("Tapez 3 ou cliquez pour lâcher un pion dans la colonne 3."));
    }

    // The three ways of choosing a column play the same command.
    void troisChemins()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        // A digit key.
        QTest::keyClick(&f, Qt::Key_3);
        QVERIFY(Essai(f).ChuteEnCours());
        QCOMPARE(Essai(f).ColonneChute(), 3);
        QVERIFY(Essai(f).MenuItemDefaire()->isEnabled());
        // Each move must land before the next is asked, because a command given during a fall is
        // discarded.
        LaisserTomber(f);
        // A click on the hovered column, with real mouse events.
        const QPoint point(Essai(f).GauchePlateau() + 5 * Essai(f).TailleCase() + 10, Essai(f).HautPlateau() + 30);
        // The move has to come before the click: FormClick() takes no position and plays the
        // hovered column. Here (270 - 45) / 43 gives 5, so column 6.
        QTest::mouseMove(Essai(f).Surface(), point);
        QCOMPARE(Essai(f).ColonneSurvolee(), 6);
        QTest::mouseClick(Essai(f).Surface(), Qt::LeftButton, {}, point);
        QCOMPARE(Essai(f).ColonneChute(), 6);
        LaisserTomber(f);
        // The right-click menu plays its column wherever the pointer is.
        Essai(f).CommandeColonne(1)->trigger();
        QCOMPARE(Essai(f).ColonneChute(), 1);
        LaisserTomber(f);
        QCOMPARE(Partie->NumCoup, 3);
        // Cellule() takes the move, the column and the row. After move 3 the three discs lie in
        // row 1 of their columns, with the players alternating.
        QCOMPARE(Partie->Cellule(3, 3, 1), 1);
        QCOMPARE(Partie->Cellule(3, 6, 1), 2);
        QCOMPARE(Partie->Cellule(3, 1, 1), 1);
    }

    // The second press of a double-click plays no second disc.
    void doubleClic()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const QPoint point(Essai(f).GauchePlateau() + 10, Essai(f).HautPlateau() + 30);
        QTest::mouseMove(Essai(f).Surface(), point);
        QTest::mouseClick(Essai(f).Surface(), Qt::LeftButton, {}, point);
        // The first disc must have landed. During a fall any second move is refused, and the test
        // would pass without showing anything about double-clicks.
        LaisserTomber(f);
        QCOMPARE(Partie->NumCoup, 1);
        // For the second press of a double-click Qt sends this event in place of an ordinary
        // press, followed by a normal release. The pair is built by hand because the first click
        // has already been sent.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, point, Essai(f).Surface()->mapToGlobal(point), Qt::LeftButton,
                        Qt::LeftButton, {});
        QCoreApplication::sendEvent(Essai(f).Surface(), &dbl);
        QMouseEvent relache(QEvent::MouseButtonRelease, point, Essai(f).Surface()->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, {});
        QCoreApplication::sendEvent(Essai(f).Surface(), &relache);
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 1);
    }

    // The caption shows the name as it was given, "[*]" included.
    void titreAvecMarque()
    {
        TFormMain& f = Ouvrir();
        Essai(f).DefinirNomFichier(QStringLiteral("/tmp/partie[*].vtl"));
        // Qt treats "[*]" in a window title as the place of its modified mark and removes it. The
        // title is therefore read from the native window, which holds what is really displayed.
        QCOMPARE(f.windowHandle()->title(),
                 QStringLiteral("Valdrec's Tetralune [%1]").arg(QDir::toNativeSeparators(QStringLiteral("/tmp/partie[*].vtl"))));
    }

    void commandeDesactiveeNeJouePas()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).CommandeColonne(2)->setEnabled(false);
        // Qt itself ignores trigger() and shortcuts on a disabled action. The direct call two
        // lines below goes round that, so the handler has to check the command's state too.
        Essai(f).CommandeColonne(2)->trigger();
        QTest::keyClick(&f, Qt::Key_2);
        Essai(f).MenuItemColonneClick(Essai(f).CommandeColonne(2));
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 0);
    }

    void chuteRangParRang()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).CommandeColonne(4)->trigger();
        QVERIFY(Essai(f).TimerChute()->isActive());
        QCOMPARE(Essai(f).TimerChute()->interval(), 50);
        // The move is counted as soon as it is chosen; the falling disc is shown afterwards, tick
        // by tick.
        QCOMPARE(Partie->NumCoup, 1);
        QVERIFY(Essai(f).MenuItemPartieEnregistrer()->isEnabled());
        QVERIFY(Essai(f).MenuItemPartieEnregistrerSous()->isEnabled());
        QCOMPARE(Partie->Case(4, 6), 0); // nothing painted before the first tick
        const int x = Essai(f).GauchePlateau() + 3 * Essai(f).TailleCase() + Essai(f).TailleCase() / 2;
        // One tick per row, from 6 down to 1. At each step the disc must be in that row and no
        // other of the column.
        for (int ligne = 6; ligne >= 1; --ligne) {
            Essai(f).TimerChuteTimer();
            for (int r = 1; r <= 6; ++r)
                QCOMPARE(Partie->Case(4, r), r == ligne ? 1 : 0);
            const int y = Essai(f).HautPlateau() + (6 - ligne) * Essai(f).TailleCase() + Essai(f).TailleCase() / 2;
            QCOMPARE(Essai(f).ImageClient().pixelColor(x, y), Joueur1);
            // The cell just left must be an empty hole again. Row 6 has none above it, hence the
            // condition.
            if (ligne < 6)
                QCOMPARE(Essai(f).ImageClient().pixelColor(x, y - Essai(f).TailleCase()), Fond);
            // The tick that reaches the lowest free row also ends the fall, without an extra tick
            // to find out that the disc has landed.
            QCOMPARE(Essai(f).TimerChute()->isActive(), ligne > 1);
        }
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Essai(f).ColonneChute(), 0);
        QCOMPARE(Partie->Direction, 4);
        // A move asked while a disc falls is discarded.
        Essai(f).CommandeColonne(4)->trigger();
        Essai(f).CommandeColonne(5)->trigger();
        QCOMPARE(Essai(f).ColonneChute(), 4);
        QCOMPARE(Partie->NumCoup, 2);
    }

    // A disc played on a game opened at start-up, shown but not yet drawn
    // over: during the fall the numbers keep the mover's colour.
    void chuteApresLaPremierePeinture()
    {
        // A separate game, used to write the file; the window loads its own into Partie. Two moves
        // are played so that player 1 is next.
        TTetralune t;
        PoserPion(t, 1);
        PoserPion(t, 2);
        const QString nom = donnees.filePath(QStringLiteral("ouverte.vtl"));
        QVERIFY(t.Sauvegarder(nom));
        // Ouvrir() is not used, because its resize would repaint the board and lose the state
        // under test.
        w = std::make_unique<TFormMain>(QStringList{nom});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        TFormMain& f = *w;
        Essai(f).CommandeColonne(4)->trigger();
        Essai(f).TimerChuteTimer();
        QCOMPARE(Partie->NumCoup, 3);
        // Move 3 is player 1's and the turn would pass to player 2, but the numbers change colour
        // when the disc lands and not before.
        for (int n = 1; n <= 7; ++n) {
            QVERIFY(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, n), Joueur1) > 0);
            QCOMPARE(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, n), Joueur2), 0);
        }
    }

    // With the timer running, an empty column lands on the sixth tick.
    void chuteEnTempsReel()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).CommandeColonne(2)->trigger();
        // Six ticks of 50 ms take about 300 ms; the limit is far higher to allow for a slow
        // machine. The macro runs the event loop, so here the timer fires by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!Essai(f).ChuteEnCours(), 5000);
        QCOMPARE(Partie->Case(2, 1), 1);
        QVERIFY(Essai(f).CommandeColonne(2)->isEnabled());
    }

    void colonnePleine()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const int x = Essai(f).GauchePlateau() + Essai(f).TailleCase() / 2;
        Essai(f).FormMouseMove(x, Essai(f).HautPlateau() + 10);
        QCOMPARE(Essai(f).ColonneSurvolee(), 1);
        for (int i = 0; i < 5; ++i)
            JouerColonne(f, 1);
        QVERIFY(Essai(f).CommandeColonne(1)->isEnabled());
        // The sixth disc is drawn in row 6 and lands there at once.
        Essai(f).CommandeColonne(1)->trigger();
        // Five discs leave row 6 as the lowest free row, so a single tick both shows the disc and
        // ends the fall.
        Essai(f).TimerChuteTimer();
        QVERIFY(!Essai(f).TimerChute()->isActive());
        QVERIFY(!Essai(f).CommandeColonne(1)->isEnabled());
        // The pointer has not moved, yet the column is given up because it can no longer be
        // played. The hint's text stays until the next mouse move, which the lines below check.
        QCOMPARE(Essai(f).ColonneSurvolee(), 0);
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        QCOMPARE(Essai(f).TexteStatut(), QStringLiteral("Tapez 1 ou cliquez pour lâcher un pion dans la colonne 1."));
        Essai(f).FormMouseMove(x + 1, Essai(f).HautPlateau() + 10);
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        QVERIFY(Essai(f).CommandeColonne(2)->isEnabled());
    }

    void victoire()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).FormMouseMove(Essai(f).GauchePlateau() + 10, Essai(f).HautPlateau() + 10);
        // Player 1 gets three discs in column 1 and player 2 three in column 2; the seventh move
        // then completes the line.
        for (int coup : {1, 2, 1, 2, 1, 2})
            JouerColonne(f, coup);
        const QRect bande = BandeNumero(f, 3);
        JouerColonne(f, 1); // four of player 1 in column 1
        QCOMPARE(Partie->Gagnant, 1);
        QCOMPARE(Essai(f).TexteStatut(), QStringLiteral("C'est gagné ! Choisir Partie | Nouvelle (Ctrl+N) pour rejouer."));
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);
        QCOMPARE(Essai(f).ColonneSurvolee(), 0);
        for (QAction* a : ToutesLesCommandes(f))
            QVERIFY(!a->isEnabled());
        QVERIFY(!Essai(f).MenuItemDefaire()->isEnabled());
        // ChuteEnCours() stays true after a win, although nothing falls any more. That is what
        // refuses further moves while the line blinks.
        QVERIFY(Essai(f).ChuteEnCours());
        QVERIFY(Essai(f).TimerAlignement()->isActive());
        // The numbers keep the colour of the player who has just won.
        QVERIFY(PixelsTeintes(Essai(f).ImageClient(), bande, Joueur1) > 0);
        // Pointing at the board keeps the message.
        Essai(f).FormMouseMove(Essai(f).GauchePlateau() + 100, Essai(f).HautPlateau() + 10);
        QVERIFY(Essai(f).TexteStatut().startsWith(QStringLiteral("C'est gagné !")));
        QCOMPARE(Essai(f).Curseur(), Qt::ForbiddenCursor);

        const int x = Essai(f).GauchePlateau() + Essai(f).TailleCase() / 2;
        auto pixel = [&](int r) { return Essai(f).ImageClient().pixelColor(x, Essai(f).HautPlateau() + (6 - r) * Essai(f).TailleCase() + Essai(f).TailleCase() / 2); };
        // The blink is stepped by hand. Hiding empties the cells of Partie and not just their
        // picture, so code that reads Case() during this phase sees 0 on the winning line.
        Essai(f).TimerAlignementTimer(); // hidden
        QCOMPARE(Essai(f).TimerAlignement()->property("Tag").toInt(), 0);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(Partie->Case(1, r), 0);
            QCOMPARE(pixel(r), Fond);
        }
        Essai(f).TimerAlignementTimer(); // shown
        QCOMPARE(Essai(f).TimerAlignement()->property("Tag").toInt(), 1);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(Partie->Case(1, r), 1);
            QCOMPARE(pixel(r), Joueur1);
        }
        // A column command would start nothing, even if it were enabled.
        Essai(f).CommandeColonne(5)->setEnabled(true);
        Essai(f).CommandeColonne(5)->trigger();
        QCOMPARE(Partie->NumCoup, 7);
        // A full repaint shows the winner's colour, not that of player 2 whose turn it would be.
        Essai(f).DessinerPlateau();
        QVERIFY(PixelsTeintes(Essai(f).ImageClient(), bande, Joueur1) > 0);
        QCOMPARE(PixelsTeintes(Essai(f).ImageClient(), bande, Joueur2), 0);
        // New ends the blink.
        Essai(f).MenuItemPartieNouvelleClick();
        QVERIFY(!Essai(f).TimerAlignement()->isActive());
        QCOMPARE(Essai(f).TimerAlignement()->property("Tag").toInt(), 1);
        QVERIFY(!Essai(f).ChuteEnCours());
        for (QAction* a : ToutesLesCommandes(f))
            QVERIFY(a->isEnabled());
    }

    void ligneDeCinqClignoteEntiere()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        // Player 1 takes columns 1, 2, 4 and 5 of row 1, with player 2 above each. Column 3 then
        // joins both pairs into five at once.
        for (int coup : {1, 1, 2, 2, 4, 4, 5, 5})
            JouerColonne(f, coup);
        JouerColonne(f, 3);
        QCOMPARE(Partie->Gagnant, 1);
        // The line is counted as the discs on either side of the last one played, plus that disc:
        // here 2 + 2 + 1.
        QCOMPARE(Partie->NbArriere + Partie->NbAvant + 1, 5);
        Essai(f).TimerAlignementTimer();
        for (int c = 1; c <= 5; ++c) {
            QCOMPARE(Partie->Case(c, 1), 0);
            // Player 2's discs in row 2 must not blink. Column 3 holds one disc, so its row 2 was
            // empty already.
            QCOMPARE(Partie->Case(c, 2), c == 3 ? 0 : 2);
        }
    }

    void nouvellePendantUneChute()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        Essai(f).CommandeColonne(4)->trigger();
        Essai(f).TimerChuteTimer();
        Essai(f).MenuItemPartieNouvelleClick();
        QVERIFY(!Essai(f).TimerChute()->isActive());
        QCOMPARE(Essai(f).ColonneChute(), 0);
        QCOMPARE(Essai(f).LigneChute(), 0);
        QCOMPARE(Partie->NumCoup, 0);
        // More than two timer intervals of 50 ms, enough for a tick left over from the old game to
        // show itself.
        QTest::qWait(120);
        // Looks at the position stored for move 1, not the one shown at move 0: a late landing
        // would leave its disc there.
        for (int r = 1; r <= 6; ++r)
            QCOMPARE(Partie->Cellule(1, 4, r), 0);
        QVERIFY(Essai(f).MenuItemPartieEnregistrer()->isEnabled()); // enabled by the earlier move
    }

    // After a win, New and Open tell of the new game at once, wherever the
    // pointer stands and before it moves: no win is left over.
    void apresUneVictoire_data()
    {
        QTest::addColumn<QList<int>>("ouverte"); // the saved game's moves; empty: New
        QTest::addColumn<bool>("lisible");
        QTest::addColumn<bool>("surColonne3"); // else away from the window
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("survolee");
        // Left empty on purpose: an empty list of moves selects New instead of Open in the test.
        const QList<int> nouvelle;
        const QList<int> deuxCoups = {1, 2};
        const QList<int> gagnee = {1, 2, 1, 2, 1, 2, 1};
        const QString indice = QStringLiteral("Tapez 3 ou cliquez pour lâcher un pion dans la colonne 3.");
        const QString victoire = QStringLiteral("C'est gagné ! Choisir Partie | Nouvelle (Ctrl+N) pour rejouer.");
        QTest::newRow("New, pointer away") << nouvelle << true << false << QString() << 0;
        QTest::newRow("New, pointer on column 3") << nouvelle << true << true << indice << 3;
        QTest::newRow("Open, pointer away") << deuxCoups << true << false << QString() << 0;
        QTest::newRow("Open, pointer on column 3") << deuxCoups << true << true << indice << 3;
        // After a failed Open there is no game at all, so nothing is offered even with the pointer
        // on column 3.
        QTest::newRow("Open fails, pointer on column 3") << deuxCoups << false << true << QString() << 0;
        // A won game opened keeps the status bar's text; no column of it plays.
        QTest::newRow("Open a won game, pointer on column 3") << gagnee << true << true << victoire << 0;
    }

    void apresUneVictoire()
    {
        QFETCH(QList<int>, ouverte);
        QFETCH(bool, lisible);
        QFETCH(bool, surColonne3);
        QFETCH(QString, texte);
        QFETCH(int, survolee);
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const QPoint colonne3(Essai(f).GauchePlateau() + 2 * Essai(f).TailleCase() + 5, Essai(f).HautPlateau() + 50);
        // The real pointer is placed as well as the simulated move below, because New and Open
        // read its position themselves. The other place is 5 pixels outside the corner of the
        // frame.
        QCursor::setPos(surColonne3 ? Essai(f).Surface()->mapToGlobal(colonne3)
                                    : f.frameGeometry().topLeft() - QPoint(5, 5));
        Essai(f).FormMouseMove(colonne3.x(), colonne3.y());
        for (int coup : {1, 2, 1, 2, 1, 2, 1})
            JouerColonne(f, coup);
        QVERIFY(Essai(f).TexteStatut().startsWith(QStringLiteral("C'est gagné !")));

        if (ouverte.isEmpty()) {
            Essai(f).MenuItemPartieNouvelleClick();
        } else {
            const QString chemin = donnees.filePath(QStringLiteral("apres_victoire.vtl"));
            TTetralune t;
            for (int c : ouverte)
                PoserPion(t, c);
            QVERIFY(t.Sauvegarder(chemin));
            // The file is saved properly first, then overwritten with text, so it exists and can
            // be opened but holds no game.
            if (!lisible) {
                QFile fichier(chemin);
                QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
                fichier.write("pas une partie");
            }
            faux->fichiers.push_back(chemin);
            Essai(f).MenuItemPartieOuvrirClick(Essai(f).MenuItemPartieOuvrir());
            // A failed Open does not keep the former game: Partie is null afterwards.
            QCOMPARE(Partie != nullptr, lisible);
        }
        QCOMPARE(Essai(f).TexteStatut(), texte);
        QCOMPARE(Essai(f).Curseur(), survolee ? Qt::ArrowCursor : Qt::ForbiddenCursor);
        QCOMPARE(Essai(f).ColonneSurvolee(), survolee);
    }

    void quaranteDeuxiemeSansLigne()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        // Columns 1 to 3 are filled first, so each row starts with three discs of one colour. Move
        // 19 in column 5 then shifts the turn, and column 4 begins with player 2: row 1 ends as 1
        // 1 1 2 1 1 1 and row 2 as 2 2 2 1 2 2 2. Changing the order of moves could make a line.
        for (int coup : PartieNulle) {
            QVERIFY(Essai(f).CommandeColonne(coup)->isEnabled());
            JouerColonne(f, coup);
            QCOMPARE(Partie->Gagnant, 0);
        }
        QCOMPARE(Partie->NumCoup, 42);
        for (QAction* a : ToutesLesCommandes(f))
            QVERIFY(!a->isEnabled());
        QVERIFY(Essai(f).TexteStatut().isEmpty());
        QVERIFY(!Essai(f).TimerAlignement()->isActive());
        // Move 42 is player 2's, so without a winner the numbers pass to player 1 as after any
        // other move.
        QVERIFY(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, 1), Joueur1) > 0);
        QCOMPARE(PixelsTeintes(Essai(f).ImageClient(), BandeNumero(f, 1), Joueur2), 0);
        // Even a stale enabled command cannot drop a 43rd disc.
        Essai(f).CommandeColonne(1)->setEnabled(true);
        Essai(f).CommandeColonne(1)->trigger();
        QCOMPARE(Partie->NumCoup, 42);
        QVERIFY(!Essai(f).ChuteEnCours());
    }

    // The question depends on the number of the move shown: it is asked above 0 and not at 0, even
    // when undone moves could still be redone. A coups of -1 means that no game is started.
    void fermeture_data()
    {
        QTest::addColumn<int>("coups");
        QTest::addColumn<int>("defaits"); // Undo after the moves
        QTest::addColumn<int>("reponse"); // -1: no question expected
        QTest::addColumn<bool>("ferme");
        QTest::newRow("no game") << -1 << 0 << -1 << true;
        QTest::newRow("new game at move 0") << 0 << 0 << -1 << true;
        QTest::newRow("a move played, Oui") << 1 << 0 << int(TInteractions::Reponse::Oui) << true;
        QTest::newRow("a move played, Non") << 1 << 0 << int(TInteractions::Reponse::Non) << false;
        QTest::newRow("every move undone") << 2 << 2 << -1 << true;
        QTest::newRow("one of two moves undone, Non") << 2 << 1 << int(TInteractions::Reponse::Non) << false;
    }

    void fermeture()
    {
        QFETCH(int, coups);
        QFETCH(int, defaits);
        QFETCH(int, reponse);
        QFETCH(bool, ferme);
        TFormMain& f = Ouvrir();
        if (coups >= 0)
            Essai(f).MenuItemPartieNouvelleClick();
        for (int i = 0; i < coups; ++i)
            JouerColonne(f, 1);
        for (int i = 0; i < defaits; ++i)
            Essai(f).MenuItemDefaire()->trigger();
        // An answer is queued just for the rows that expect the question; the message count below
        // catches a question asked in the others.
        if (reponse >= 0)
            faux->reponses.push_back(TInteractions::Reponse(reponse));
        Essai(f).MenuItemPartieQuitter()->trigger();
        QCOMPARE(faux->messages.size(), reponse >= 0 ? 1 : 0);
        if (reponse >= 0) {
            const auto& m = faux->messages.first();
            QCOMPARE(m.icone, TInteractions::Icone::Question);
            QCOMPARE(m.titre, QStringLiteral("Confirmation"));
            QCOMPARE(m.texte, QStringLiteral("Êtes-vous sûr(e) de vouloir abandonner la partie en cours ?"));
            QVERIFY(m.ouiNon);
        }
        QCOMPARE(f.isVisible(), !ferme);
        // After a refusal the game must be untouched: two moves with one undone leave NumCoup at
        // 1.
        if (!ferme)
            QCOMPARE(Partie->NumCoup, coups - defaits);
    }

    void aPropos()
    {
        TFormMain& f = Ouvrir();
        QTest::keyClick(&f, Qt::Key_F1);
        QCOMPARE(faux->messages.size(), 1);
        const auto& m = faux->messages.first();
        QCOMPARE(m.icone, TInteractions::Icone::Information);
        QCOMPARE(m.titre, QStringLiteral("À propos de Valdrec's Tetralune"));
        // Fragments are checked one by one, so the layout of the text between them may change
        // freely.
        QVERIFY(m.texte.contains(QStringLiteral("Valdrec's Tetralune")));
        // qVersion() gives the version of Qt running, which can differ from the one compiled
        // against.
        QVERIFY(m.texte.contains(QStringLiteral("Réalisé en C++ avec Qt ") + QString::fromLatin1(qVersion())));
        QVERIFY(m.texte.contains(QStringLiteral("Les auteurs de Valdrec's Tetralune")));
        QVERIFY(m.texte.contains(QStringLiteral("licence GPL-3.0 ou ultérieure")));
        QVERIFY(m.texte.contains(QStringLiteral("dossier « licences »")));
    }

    void argumentInvalide_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/partie.vtl");
        // A path that exists but is not a file must be refused like a missing one.
        QTest::newRow("a folder") << QStringLiteral("/tmp");
    }

    void argumentInvalide()
    {
        QFETCH(QString, argument);
        TFormMain& f = Ouvrir(QSize(392, 466), {argument});
        QCOMPARE(faux->messages.size(), 1);
        // EcartErreur() gives an empty text when the message is as expected; comparing with
        // QString() makes a failure print the difference.
        QCOMPARE(faux->EcartErreur(0, QStringLiteral("Impossible d'ouvrir le fichier automatiquement"),
                                   QStringLiteral("Le paramètre passé en ligne de commande n'est pas un nom de "
                                                  "fichier correct ou existant.")),
                 QString());
        QVERIFY(!Partie);
        QCOMPARE(f.windowTitle(), QStringLiteral("Valdrec's Tetralune"));
        QCOMPARE(Essai(f).OpenDialog()->property("Tag").toInt(), 0);
    }

    // The window of a test registers the test program in the stand-in only,
    // never in the user's own registry.
    void enregistrementDansLeRemplacant()
    {
#ifndef Q_OS_WIN
        QSKIP("the registry is Windows's");
#else
        Ouvrir();
        // The registered path uses the system's separators, and the comparison is exact.
        const QString programme = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        const QSettings remplacant(donnees.filePath(QStringLiteral("registre.ini")), QSettings::IniFormat);
        QCOMPARE(remplacant.value(QStringLiteral("Vtl/DefaultIcon/.")).toString(), programme + QStringLiteral(",0"));
        const QSettings utilisateur(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
        // Registry key names ignore case, so the search does too.
        QVERIFY(!utilisateur.childGroups().contains(QStringLiteral("Vtl"), Qt::CaseInsensitive));
#endif
    }

    // A data folder that cannot be written: one box, and the window still opens.
    void enregistrementImpossible()
    {
        QTemporaryDir dossier;
        // A plain file stands where a folder is needed. Nothing can be created beneath it,
        // whatever rights the user running the tests has.
        const QString fichier = dossier.filePath(QStringLiteral("un-fichier"));
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray avant = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", fichier.toUtf8());
        // The name is captured by value, since the store is made later, when the window opens.
        RemplacerMagasinCles([fichier] {
            return std::make_unique<TMagasinClesQSettings>(fichier + QStringLiteral("/registre.ini"),
                                                           QSettings::IniFormat);
        });
        TFormMain& fenetre = Ouvrir();
        // The environment and the isolated store are put back before any check. A failed check
        // leaves the function at once, and the tests after it would otherwise inherit the unusable
        // store.
        qputenv("XDG_DATA_HOME", avant);
        IsolerBureau(donnees);
        QCOMPARE(faux->messages.size(), 1);
        QCOMPARE(faux->EcartErreur(0, QStringLiteral("Valdrec's Tetralune"),
                                   QStringLiteral("Impossible d'ouvrir et/ou de mettre à jour la base de registres")),
                 QString());
        // The failed registration is reported and start-up carries on.
        QVERIFY(fenetre.isVisible());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT declared in a source file needs its generated code in the same
// unit.
QTEST_MAIN(TestMainF)
#include "tst_main_f.moc"
