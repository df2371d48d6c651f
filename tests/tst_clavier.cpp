// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The column keys by their place on the keyboard, on the layouts players use.
// The key codes, characters and modifiers are those that X11 reports (XKB
// key codes: the evdev code plus 8), captured under Xvfb with setxkbmap and
// xdotool, or read from the layouts' symbols where Xvfb would not load them.

#include "support/bureau_isole.h"
#include "support/faux_interactions.h"
#include "window/essai_form_main.h"
#include "support/fenetre_montree.h"
#include "support/jouer_colonne.h"

#include "settings/couleurs_f.h"

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The tests build a fresh window with a new game and deliver events to a chosen widget. To see
// what a key did, they read the falling column and the move counter. A function ending in _data
// fills the table for the test of the same name without that ending, and Qt Test runs that test
// once per row. Appuyer sends one key with its native code, while Gestes plays a written sequence
// of keys and clicks for the menu bar tests.
class TestClavier : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    // Sole owner of the window under test. It is declared after the temporary folder, so at
    // destruction the window goes first and the folder last.
    std::unique_ptr<TFenetreMontree> m;

    // Starts a game in a new window and returns a reference into m. The reference dies at the next
    // call or at cleanup, so a test must not keep it any longer.
    TFormMain& NouvellePartie()
    {
        // Had m still held a window, the new one would be built before the old one is destroyed.
        // cleanup empties m after each row, so two windows do not meet here.
        m = std::make_unique<TFenetreMontree>();
        Essai(m->fenetre).MenuItemPartieNouvelleClick();
        return m->fenetre;
    }

    // A key press as the window system delivers it, to the widget with the focus.
    static void Appuyer(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs, quint32 code,
                        const QString& texte)
    {
#ifdef Q_OS_WIN
        // Windows names the key by its virtual key: VK_1..VK_9 and VK_0 on
        // the top row (X11's 10..19) whatever the layout, another elsewhere.
        const quint32 virtuelle = code == 0 ? 0 : code >= 10 && code <= 19 ? 0x30 + (code - 9) % 10 : 0xBD;
        // Takes off the 8 that X11 adds to the evdev code: code 10 becomes scan code 2. The test
        // on 8 keeps a missing code at 0, since an unsigned 0 - 8 would wrap to a huge number.
        const quint32 scan = code >= 8 ? code - 8 : 0;
#else
        // Outside Windows the key's place travels in the scan code alone, as the X11 code without
        // any change, and the virtual key stays 0.
        const quint32 virtuelle = 0;
        const quint32 scan = code;
#endif
        // This constructor takes the native scan code and virtual key, which QTest::keyClick has
        // no parameter for. The rows that tell two keys with the same character apart depend on
        // it.
        QKeyEvent appui(QEvent::KeyPress, touche, modificateurs, scan, virtuelle, 0, texte);
        // sendEvent calls the handlers before it returns, so the caller can check the result on
        // its next line. It does not go through Qt's shortcut matching either: what plays here was
        // handled as a key press by the widget or a parent it was passed on to.
        QCoreApplication::sendEvent(cible, &appui);
        // The release follows at once, so that the key does not count as held when the next one is
        // sent.
        QKeyEvent relache(QEvent::KeyRelease, touche, modificateurs, scan, virtuelle, 0, texte);
        QCoreApplication::sendEvent(cible, &relache);
    }

private slots:
    // Runs once, before the first row. The folder must be known to exist before IsolerBureau is
    // given it.
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        IsolerBureau(donnees);
    }

    // Runs after each row, even one that failed, so a piece still falling at the end of a test
    // cannot reach the next one.
    void cleanup() { m.reset(); }

    // Each row gives a key as the window system reports it and the column it must play, with 0 for
    // no move. The top row's first seven places are codes 10 to 16, so the expected column there
    // is the code minus 9.
    void touches_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("colonne");
        // The modifiers are kept as int because QFETCH must name exactly the type given to
        // addColumn. touches turns them back into Qt::KeyboardModifiers.
        const int sans = Qt::NoModifier;
        const int maj = Qt::ShiftModifier;
        const int pave = Qt::KeypadModifier;
        // AltGr reaches Qt on X11 as this modifier, distinct from Ctrl and Alt.
        const int altgr = Qt::GroupSwitchModifier;
        const int ctrl = Qt::ControlModifier;
        // us
        QTest::newRow("us 1") << int(Qt::Key_1) << sans << 10u << "1" << 1;
        // Code 13 is the fourth place: 13 - 9 = 4.
        QTest::newRow("us 4") << int(Qt::Key_4) << sans << 13u << "4" << 4;
        QTest::newRow("us 7") << int(Qt::Key_7) << sans << 16u << "7" << 7;
        // The same place as column 1, yet refused: on this layout Shift turns the digit into a
        // sign. The French row with Shift on the same code 10 gives a digit and does play.
        QTest::newRow("us Shift+1 !") << int(Qt::Key_Exclam) << maj << 10u << "!" << 0;
        // With Shift, "&" on the seventh key plays nothing, while the French "&" without Shift on
        // the first key plays column 1. The character alone therefore settles nothing.
        QTest::newRow("us Shift+7 &") << int(Qt::Key_Ampersand) << maj << 16u << "&" << 0;
        QTest::newRow("us Shift+9 (") << int(Qt::Key_ParenLeft) << maj << 18u << "(" << 0;
        // Code 20 lies past the seven places, so this "-" is refused, while the French "-" at code
        // 15 plays column 6.
        QTest::newRow("us -") << int(Qt::Key_Minus) << sans << 20u << "-" << 0;
        QTest::newRow("us '") << int(Qt::Key_Apostrophe) << sans << 48u << "'" << 0;
        // The eighth place, code 17, is the first one beyond the board's seven columns. Its digit
        // must not be taken for a column.
        QTest::newRow("us 8") << int(Qt::Key_8) << sans << 17u << "8" << 0;
        QTest::newRow("us 0") << int(Qt::Key_0) << sans << 19u << "0" << 0;
        // The digit and the place both fit column 2, so only the modifier can explain the refusal.
        // The same holds for Ctrl in the next row.
        QTest::newRow("us AltGr+2") << int(Qt::Key_2) << altgr << 11u << "2" << 0;
        QTest::newRow("us Ctrl+1") << int(Qt::Key_1) << ctrl << 10u << "" << 0;
        // Keypad codes lie outside 10 to 16, so there the digit together with the keypad modifier
        // gives the column.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << pave << 87u << "1" << 1;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << pave << 79u << "7" << 7;
        // The keypad has the same upper limit as the top row: 8 plays nothing.
        QTest::newRow("keypad 8") << int(Qt::Key_8) << pave << 80u << "8" << 0;
        // fr: & é " ' ( - è unshifted, the digits with Shift
        QTest::newRow("fr &") << int(Qt::Key_Ampersand) << sans << 10u << "&" << 1;
        // An accented letter plays because of where its key is: code 11 gives 11 - 9 = 2.
        QTest::newRow("fr é") << int(Qt::Key_Eacute) << sans << 11u << "é" << 2;
        QTest::newRow("fr \"") << int(Qt::Key_QuoteDbl) << sans << 12u << "\"" << 3;
        QTest::newRow("fr '") << int(Qt::Key_Apostrophe) << sans << 13u << "'" << 4;
        QTest::newRow("fr (") << int(Qt::Key_ParenLeft) << sans << 14u << "(" << 5;
        QTest::newRow("fr -") << int(Qt::Key_Minus) << sans << 15u << "-" << 6;
        QTest::newRow("fr è") << int(Qt::Key_Egrave) << sans << 16u << "è" << 7;
        // Shift yields the digit on this layout, so both the shifted and the unshifted key play
        // column 1.
        QTest::newRow("fr Shift+& 1") << int(Qt::Key_1) << maj << 10u << "1" << 1;
        QTest::newRow("fr Shift+è 7") << int(Qt::Key_7) << maj << 16u << "7" << 7;
        QTest::newRow("fr _") << int(Qt::Key_Underscore) << sans << 17u << "_" << 0;
        QTest::newRow("fr ç") << int(Qt::Key_Ccedilla) << sans << 18u << "ç" << 0;
        QTest::newRow("fr )") << int(Qt::Key_ParenRight) << sans << 20u << ")" << 0;
        // AltGr refuses the key here too, though code 11 without it plays column 2.
        QTest::newRow("fr AltGr+é ~") << int(Qt::Key_AsciiTilde) << altgr << 11u << "~" << 0;
        // be: § in place of -
        QTest::newRow("be &") << int(Qt::Key_Ampersand) << sans << 10u << "&" << 1;
        // A sign that the French layout does not have at this place. Code 15 still gives 15 - 9 =
        // 6.
        QTest::newRow("be §") << int(Qt::Key_section) << sans << 15u << "§" << 6;
        QTest::newRow("be Shift+§ 6") << int(Qt::Key_6) << maj << 15u << "6" << 6;
        QTest::newRow("be è") << int(Qt::Key_Egrave) << sans << 16u << "è" << 7;
        QTest::newRow("be !") << int(Qt::Key_Exclam) << sans << 17u << "!" << 0;
        // This "-" is at code 21, outside the seven places, whereas the French one at code 15
        // plays.
        QTest::newRow("be -") << int(Qt::Key_Minus) << sans << 21u << "-" << 0;
        // de
        QTest::newRow("de 1") << int(Qt::Key_1) << sans << 10u << "1" << 1;
        QTest::newRow("de 7") << int(Qt::Key_7) << sans << 16u << "7" << 7;
        QTest::newRow("de Shift+7 /") << int(Qt::Key_Slash) << maj << 16u << "/" << 0;
        QTest::newRow("de ß") << int(Qt::Key_ssharp) << sans << 20u << "ß" << 0;
        // ch(fr)
        QTest::newRow("ch 4") << int(Qt::Key_4) << sans << 13u << "4" << 4;
        // On this layout the digits are unshifted, so Shift on the fourth key must play nothing
        // even though it produces a letter.
        QTest::newRow("ch Shift+4 ç") << int(Qt::Key_Ccedilla) << maj << 13u << "ç" << 0;
        QTest::newRow("ch Shift+6 &") << int(Qt::Key_Ampersand) << maj << 15u << "&" << 0;
        QTest::newRow("ch '") << int(Qt::Key_Apostrophe) << sans << 20u << "'" << 0;
        // The same letter as the French key at code 16, but at code 34: it plays nothing.
        QTest::newRow("ch è") << int(Qt::Key_Egrave) << sans << 34u << "è" << 0;
        // No key code (offscreen, some remote displays): the digit alone.
        QTest::newRow("no code 3") << int(Qt::Key_3) << sans << 0u << "3" << 3;
        // Without a code the place is unknown, and a digit from 1 to 7 is enough, with or without
        // Shift.
        QTest::newRow("no code Shift+3") << int(Qt::Key_3) << maj << 0u << "3" << 3;
        // A sign without a code could stand at different places depending on the layout, so it
        // plays nothing.
        QTest::newRow("no code &") << int(Qt::Key_Ampersand) << sans << 0u << "&" << 0;
        QTest::newRow("no code 8") << int(Qt::Key_8) << sans << 0u << "8" << 0;
    }

    void touches()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        QFETCH(uint, code);
        QFETCH(QString, texte);
        QFETCH(int, colonne);
        TFormMain& f = NouvellePartie();
        // Keys go to the widget with the focus. The window itself stands in when nothing has it,
        // for example when the platform has not activated the window.
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        Appuyer(cible, touche, Qt::KeyboardModifiers(modificateurs), code, texte);
        // A fall starts while the event is being handled, so no waiting is needed. Column 0 and no
        // fall in progress must go together, and the two comparisons check that they agree.
        QCOMPARE(Essai(f).ColonneChute(), colonne);
        QCOMPARE(Essai(f).ChuteEnCours(), colonne != 0);
    }

    // The same keys in the open right-click menu.
    void touchesDansLeMenu_data()
    {
        // There is no column for modifiers: the rows are sent without any.
        QTest::addColumn<int>("touche");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("colonne");
        QTest::newRow("us 5") << int(Qt::Key_5) << 14u << "5" << 5;
        QTest::newRow("fr é") << int(Qt::Key_Eacute) << 11u << "é" << 2;
        QTest::newRow("us -") << int(Qt::Key_Minus) << 20u << "-" << 0;
    }

    void touchesDansLeMenu()
    {
        QFETCH(int, touche);
        QFETCH(uint, code);
        QFETCH(QString, texte);
        QFETCH(int, colonne);
        TFormMain& f = NouvellePartie();
        // popup returns at once, whereas exec would block until the menu closed and leave no
        // chance to send the key.
        Essai(f).PopupMenuJoue()->popup(f.mapToGlobal(QPoint(50, 80)));
        QVERIFY(QTest::qWaitForWindowExposed(Essai(f).PopupMenuJoue()));
        // Sent to the menu, since an open popup is what receives the keyboard.
        Appuyer(Essai(f).PopupMenuJoue(), touche, {}, code, texte);
        QCOMPARE(Essai(f).ColonneChute(), colonne);
        // A key that plays must also close the menu. For a key that plays nothing, the test does
        // not say whether the menu stays open.
        if (colonne != 0)
            QVERIFY(!Essai(f).PopupMenuJoue()->isVisible());
        // Needed for the row that plays nothing, where the menu can still be open. On a menu
        // already hidden it changes nothing.
        Essai(f).PopupMenuJoue()->close();
    }

    // A disabled column plays by no key, in the window or in the menu.
    void commandeDesactivee()
    {
        // Tries column 2 in three ways: by its place on the top row, on the keypad, and in the
        // menu. The checks come once at the end, as a move from one of them would show either as a
        // fall in progress or as a counted move.
        TFormMain& f = NouvellePartie();
        Essai(f).CommandeColonne(2)->setEnabled(false);
        Appuyer(&f, Qt::Key_Eacute, {}, 11, QStringLiteral("é"));
        // Code 88 is the keypad's 2, one above the keypad 1 at code 87.
        Appuyer(&f, Qt::Key_2, Qt::KeypadModifier, 88, QStringLiteral("2"));
        Essai(f).PopupMenuJoue()->popup(f.mapToGlobal(QPoint(50, 80)));
        QVERIFY(QTest::qWaitForWindowExposed(Essai(f).PopupMenuJoue()));
        Appuyer(Essai(f).PopupMenuJoue(), Qt::Key_2, {}, 11, QStringLiteral("2"));
        Essai(f).PopupMenuJoue()->close();
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 0);
    }

    // A menu of the menu bar keeps the keys while it is open: the digit its
    // menu does not take plays nothing behind it, and the menu stays as it was.
    void toucheDansUnMenuDeLaBarre_data()
    {
        // This column holds the menu's object name, which the test gives to findChild and also
        // uses to choose the letter after Alt.
        QTest::addColumn<QString>("menu");
        // A menu can be opened by a click or by Alt and its letter. Both ways are covered, as they
        // leave the bar through different paths.
        QTest::addColumn<bool>("parClic");
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("texte");
        const int sans = Qt::NoModifier;
        const int pave = Qt::KeypadModifier;
        QTest::newRow("Alt+P, us 1") << "MenuItemPartie" << false << int(Qt::Key_1) << sans << 10u << "1";
        QTest::newRow("Alt+E, fr &") << "MenuItemEdition" << false << int(Qt::Key_Ampersand) << sans << 10u
                                     << "&";
        QTest::newRow("click Partie, us 4") << "MenuItemPartie" << true << int(Qt::Key_4) << sans << 13u << "4";
        QTest::newRow("click Edition, keypad 7")
            << "MenuItemEdition" << true << int(Qt::Key_7) << pave << 79u << "7";
        QTest::newRow("click Edition, no code 3")
            << "MenuItemEdition" << true << int(Qt::Key_3) << sans << 0u << "3";
    }

    void toucheDansUnMenuDeLaBarre()
    {
        QFETCH(QString, menu);
        QFETCH(bool, parClic);
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        QFETCH(uint, code);
        QFETCH(QString, texte);
        TFormMain& f = NouvellePartie();
        // The window must be active first: Alt with a letter and the focus checks below depend on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QMenuBar* barre = f.menuBar();
        auto* ouvert = f.findChild<QMenu*>(menu);
        QVERIFY(ouvert);
        // actionGeometry is in the bar's own coordinates, so the click goes to the bar and not to
        // the window.
        if (parClic)
            QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(ouvert->menuAction()).center());
        else
            QTest::keyClick(&f, menu == QLatin1String("MenuItemPartie") ? Qt::Key_P : Qt::Key_E, Qt::AltModifier);
        // The menu may open only after more events have run, so this polls instead of comparing
        // once.
        QTRY_COMPARE(QApplication::activePopupWidget(), ouvert);
        QVERIFY(QTest::qWaitForWindowExposed(ouvert));
        // The highlighted entry, possibly none, and the enabled state of each entry are noted
        // before the key and compared after it. A key that moves the highlight or changes an entry
        // fails the test even when nothing is played.
        QAction* actif = ouvert->activeAction();
        QList<bool> actifs;
        for (QAction* a : ouvert->actions())
            actifs << a->isEnabled();

        Appuyer(ouvert, touche, Qt::KeyboardModifiers(modificateurs), code, texte);
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 0);
        // The same menu must still be the active popup: a key it does not take must not close it.
        QCOMPARE(QApplication::activePopupWidget(), ouvert);
        QCOMPARE(ouvert->activeAction(), actif);
        QList<bool> apres;
        for (QAction* a : ouvert->actions())
            apres << a->isEnabled();
        QCOMPARE(apres, actifs);

        // Escape closes the menu, its title lit; Escape again gives the
        // keys back to the board, and the same key plays again.
        QTest::keyClick(ouvert, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // After the first Escape no popup is left but the title stays lit, so the bar still has
        // the keys.
        QCOMPARE(barre->activeAction(), ouvert->menuAction());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), Essai(f).Surface());
        // The very key that did nothing in the menu now has to play, which shows that the menu was
        // what held it back.
        Appuyer(QApplication::focusWidget() ? QApplication::focusWidget() : &f, touche,
                Qt::KeyboardModifiers(modificateurs), code, texte);
        QVERIFY(Essai(f).ChuteEnCours());
    }

    // The keys at the menu bar, token by token: "Alt" tapped, "F10",
    // "Shift+F10", "Alt+P" or "Alt+E", a title's letter ("P", "E", and with
    // Shift "?" or "Shift+E"), "Left", "Right", "Down", "Esc" and "Return"
    // to whatever has the keys, "clic Partie" or "clic Edition" on a title, "clic plateau"
    // on column 3; a digit that plays and lands, "~N" a digit that plays
    // nothing.
    void Gestes(TFormMain& f, const QString& gestes)
    {
        // Tokens are separated by commas and run from left to right. A failed check in here
        // returns from this helper only, and the calling test then goes on to its own checks.
        QMenuBar* barre = f.menuBar();
        // Worked out anew for each token, because a token can open or close a menu. An open popup
        // comes first, then the focus widget, then the window.
        const auto cible = [&f]() -> QWidget* {
            if (QWidget* w = QApplication::activePopupWidget())
                return w;
            return QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        };
        // Tokens that are one plain key without modifiers. Those that need Shift or Alt have
        // branches of their own.
        const QHash<QString, Qt::Key> touches{
            {QStringLiteral("F10"), Qt::Key_F10},     {QStringLiteral("Left"), Qt::Key_Left},
            {QStringLiteral("Right"), Qt::Key_Right}, {QStringLiteral("Down"), Qt::Key_Down},
            {QStringLiteral("Esc"), Qt::Key_Escape},  {QStringLiteral("Return"), Qt::Key_Return},
            {QStringLiteral("P"), Qt::Key_P},         {QStringLiteral("E"), Qt::Key_E},
        };
        for (const QString& geste : gestes.split(QLatin1Char(','))) {
            const QString g = geste.trimmed();
            if (g == QLatin1String("Alt")) {
                QTest::keyClick(cible(), Qt::Key_Alt, Qt::AltModifier);
            } else if (g == QLatin1String("Shift+F10")) {
                QTest::keyClick(cible(), Qt::Key_F10, Qt::ShiftModifier);
            } else if (g == QLatin1String("Shift+E")) {
                QTest::keyClick(cible(), Qt::Key_E, Qt::ShiftModifier);
            } else if (g.startsWith(QLatin1String("Alt+"))) {
                // The bare "Alt" was matched whole further up, so it does not land here. The last
                // letter chooses the menu: P for "Alt+P", otherwise E.
                QTest::keyClick(cible(), g.endsWith(QLatin1Char('P')) ? Qt::Key_P : Qt::Key_E, Qt::AltModifier);
                // The next token must find the menu open, or it would go to the board or the bar.
                QTRY_VERIFY(QApplication::activePopupWidget());
            } else if (g == QLatin1String("?")) {
                QTest::keyClick(cible(), Qt::Key_Question, Qt::ShiftModifier);
            } else if (touches.contains(g)) {
                QTest::keyClick(cible(), touches.value(g));
            } else if (g.startsWith(QLatin1String("clic "))) {
                if (g == QLatin1String("clic plateau")) {
                    // Aims at the middle of column 3: two whole cells and half of a third. With
                    // cells of 40 pixels that is 80 + 20 = 100 pixels from the board's left edge,
                    // within the 80 to 120 of that column.
                    const int t = Essai(f).TailleCase();
                    const QPoint p(Essai(f).GauchePlateau() + 2 * t + t / 2, Essai(f).HautPlateau() + 3 * t);
                    QTest::mouseMove(Essai(f).Surface(), p);
                    QTest::mouseClick(Essai(f).Surface(), Qt::LeftButton, {}, p);
                    // The piece must land before the next token and before the moves are counted.
                    LaisserTomber(f);
                    continue;
                }
                // mid(5) drops "clic " with its space: "clic Partie" leads to the menu named
                // "MenuItemPartie".
                auto* menu = f.findChild<QMenu*>(QStringLiteral("MenuItem") + g.mid(5));
                QVERIFY(menu);
                QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(menu->menuAction()).center());
            } else {
                const bool rien = g.startsWith(QLatin1Char('~'));
                // Skips the "~" when there is one: "~1" gives 1. toInt returns 0 for anything that
                // is not a number, so a misspelt token fails the next check, which prints it.
                const int n = g.mid(rien ? 1 : 0).toInt();
                QVERIFY2(n >= 1 && n <= 7, qPrintable(g));
                // Builds the digit as an unshifted top row key: for 3, the code is 9 + 3 = 12 and
                // the text "3".
                Appuyer(cible(), Qt::Key_0 + n, {}, quint32(9 + n), QString::number(n));
                // A plain digit requires a fall and a "~" digit requires none, so one comparison
                // serves both.
                QVERIFY2(Essai(f).ChuteEnCours() != rien, qPrintable(g));
                if (!rien)
                    LaisserTomber(f);
            }
            // What the bar leaves for later is settled before the next key.
            QCoreApplication::processEvents();
        }
    }

    // After the keys: the title lit (without its "&"), the menu open, the
    // moves played.  A title is lit exactly while the bar or its menu has
    // the keys, and a digit plays exactly when neither has them.
    void barreAuClavier_data()
    {
        // The sequence for Gestes, then what must hold afterwards: the lit title, the open menu's
        // object name, and the number of moves. An empty string means no title or no menu.
        QTest::addColumn<QString>("gestes");
        QTest::addColumn<QString>("allume");
        QTest::addColumn<QString>("ouvert");
        QTest::addColumn<int>("coups");
        const QString rien;
        const QString partie = QStringLiteral("Partie");
        const QString edition = QStringLiteral("Edition");
        const QString aide = QStringLiteral("?");
        const QString menuPartie = QStringLiteral("MenuItemPartie");
        const QString menuEdition = QStringLiteral("MenuItemEdition");
        QTest::newRow("Alt") << "Alt" << partie << rien << 0;
        QTest::newRow("F10") << "F10" << partie << rien << 0;
        QTest::newRow("Alt, Alt") << "Alt, Alt" << rien << rien << 0;
        QTest::newRow("F10, F10") << "F10, F10" << rien << rien << 0;
        QTest::newRow("Alt, F10") << "Alt, F10" << rien << rien << 0;
        QTest::newRow("Alt, Esc") << "Alt, Esc" << rien << rien << 0;
        QTest::newRow("Alt, Esc, Esc") << "Alt, Esc, Esc" << rien << rien << 0;
        QTest::newRow("Alt, digit") << "Alt, ~1" << partie << rien << 0;
        QTest::newRow("Alt, Right") << "Alt, Right" << edition << rien << 0;
        // The bar has three titles, so two steps right reach the last one. The next row takes a
        // third step and comes round to the first.
        QTest::newRow("Alt, Right, Right") << "Alt, Right, Right" << aide << rien << 0;
        QTest::newRow("Alt, Right x3") << "Alt, Right, Right, Right" << partie << rien << 0;
        // Going left from the first title wraps to the last.
        QTest::newRow("Alt, Left") << "Alt, Left" << aide << rien << 0;
        QTest::newRow("Alt, Down") << "Alt, Down" << partie << menuPartie << 0;
        QTest::newRow("Alt, Right, Return") << "Alt, Right, Return" << edition << menuEdition << 0;
        QTest::newRow("Alt, E") << "Alt, E" << edition << menuEdition << 0;
        QTest::newRow("Alt, Shift+E") << "Alt, Shift+E" << edition << menuEdition << 0;
        QTest::newRow("F10, P") << "F10, P" << partie << menuPartie << 0;
        QTest::newRow("Alt+P") << "Alt+P" << partie << menuPartie << 0;
        QTest::newRow("Alt+P, digit") << "Alt+P, ~1" << partie << menuPartie << 0;
        // Escape steps back one level at a time: it closes the menu and leaves the title lit. A
        // second one, two rows below, puts the title out.
        QTest::newRow("Alt+P, Esc") << "Alt+P, Esc" << partie << rien << 0;
        QTest::newRow("Alt+P, Esc, digit") << "Alt+P, Esc, ~1" << partie << rien << 0;
        QTest::newRow("Alt+P, Esc, Esc") << "Alt+P, Esc, Esc" << rien << rien << 0;
        QTest::newRow("Alt+E, Esc, Alt") << "Alt+E, Esc, Alt" << rien << rien << 0;
        QTest::newRow("Alt+P, Right") << "Alt+P, Right" << edition << menuEdition << 0;
        // The "?" title has no menu, so moving onto it leaves no popup open, only a lit title.
        QTest::newRow("Alt+P, Right, Right") << "Alt+P, Right, Right" << aide << rien << 0;
        QTest::newRow("Alt+P, Right, Right, Esc") << "Alt+P, Right, Right, Esc" << rien << rien << 0;
        QTest::newRow("Alt+P, Right, Right, Esc, Esc") << "Alt+P, Right, Right, Esc, Esc" << rien << rien << 0;
        QTest::newRow("Alt+P, Right, Right, Alt") << "Alt+P, Right, Right, Alt" << rien << rien << 0;
        QTest::newRow("Alt+P, Right, Right, F10") << "Alt+P, Right, Right, F10" << rien << rien << 0;
        // A click on the board counts as a move and takes the keys away from the bar in one go.
        QTest::newRow("Alt+P, Right, Right, click board")
            << "Alt+P, Right, Right, clic plateau" << rien << rien << 1;
        QTest::newRow("Alt, Alt+E, Esc") << "Alt, Alt+E, Esc" << edition << rien << 0;
        QTest::newRow("Alt, Alt+E, Esc, Esc") << "Alt, Alt+E, Esc, Esc" << rien << rien << 0;
        QTest::newRow("click Partie, Esc") << "clic Partie, Esc" << partie << rien << 0;
        QTest::newRow("click Partie, Esc, Esc") << "clic Partie, Esc, Esc" << rien << rien << 0;
        QTest::newRow("click Partie, click Partie") << "clic Partie, clic Partie" << rien << rien << 0;
        QTest::newRow("click Edition, Right") << "clic Edition, Right" << aide << rien << 0;
        QTest::newRow("click Edition, Right, Esc") << "clic Edition, Right, Esc" << rien << rien << 0;
        QTest::newRow("Alt, click board") << "Alt, clic plateau" << rien << rien << 1;
        QTest::newRow("Alt, Shift+F10") << "Alt, Shift+F10" << partie << rien << 0;
        // With the bar unlit, this opens the board's own menu. With the bar lit, the row above
        // expects no popup.
        QTest::newRow("Shift+F10") << "Shift+F10" << rien << "PopupMenuJoue" << 0;
        QTest::newRow("Shift+F10, 3") << "Shift+F10, 3" << rien << rien << 1;
        // Défaire is the first entry of its menu.
        QTest::newRow("4, Alt+E, Return, 5") << "4, Alt+E, Return, 5" << rien << rien << 1;
        // Escape closes the menu, so Return opens it again from its lit title instead of undoing:
        // the move from 4 still counts.
        QTest::newRow("4, Alt+E, Esc, Return") << "4, Alt+E, Esc, Return" << edition << menuEdition << 1;
        // The Alt of Alt+E coming late, once the menu is open, leaves it open.
        QTest::newRow("4, Alt+E, Alt, Return") << "4, Alt+E, Alt, Return" << rien << rien << 0;
    }

    // Plays one sequence, compares the state with the row, then sends a final digit as a probe of
    // who has the keyboard.
    void barreAuClavier()
    {
        QFETCH(QString, gestes);
        QFETCH(QString, allume);
        QFETCH(QString, ouvert);
        QFETCH(int, coups);
        TFormMain& f = NouvellePartie();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The sequences assume that the board has the keyboard at the start. This tells a bad
        // start from a bad result.
        QCOMPARE(QApplication::focusWidget(), Essai(f).Surface());
        Gestes(f, gestes);
        // Polled, because a menu may still be opening or closing when the last token returns. With
        // no popup the name is empty and equals an empty expectation.
        QTRY_COMPARE(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName() : QString(),
                     ouvert);
        QCOMPARE(Partie->NumCoup, coups);
        QAction* titre = f.menuBar()->activeAction();
        // The action's text still carries the "&" that marks its letter, so it is removed before
        // comparing.
        QCOMPARE(titre ? titre->text().remove(QLatin1Char('&')) : QString(), allume);
        const bool clavierAuPlateau = allume.isEmpty() && ouvert.isEmpty();
        if (clavierAuPlateau)
            QCOMPARE(QApplication::focusWidget(), Essai(f).Surface());
        // The right-click menu's digits choose their column.
        const bool joue = clavierAuPlateau || ouvert == QLatin1String("PopupMenuJoue");
        // The digit 1 must play exactly when the board or its right-click menu has the keys. After
        // "Alt" alone a title is lit and the expected column is 0; after "Alt, Esc" it is 1.
        Appuyer(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget(),
                Qt::Key_1, {}, 10, QStringLiteral("1"));
        QCOMPARE(Essai(f).ColonneChute(), joue ? 1 : 0);
        // Some rows end with a menu open. It is closed here so that no popup is left over when the
        // window is destroyed.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }

    // "?" on the lit bar, its letter with Shift as the layouts have it, is
    // its command: the About box, the keys back to the board.
    void lettreDuTitreSansMenu()
    {
        TFormMain& f = NouvellePartie();
        // Records the boxes the program asks for and stands in for them, so the About command does
        // not wait for a player.
        TFauxInteractions interactions;
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Gestes(f, QStringLiteral("Alt, ?"));
        QCOMPARE(interactions.messages.size(), 1);
        QVERIFY(interactions.messages.first().titre.startsWith(QStringLiteral("À propos de ")));
        QTRY_COMPARE(QApplication::focusWidget(), Essai(f).Surface());
        QVERIFY(!f.menuBar()->activeAction());
    }

    // While a box or dialog is open, no digit plays, even one that reaches
    // the window; once it is closed, the digit plays again.
    void toucheSousUneBoite_data()
    {
        QTest::addColumn<bool>("boite");
        QTest::newRow("about box") << true;
        QTest::newRow("colours dialog") << false;
    }

    void toucheSousUneBoite()
    {
        QFETCH(bool, boite);
        // The box stays open once the command has asked for it.
        struct TBoiteOuverte : TFauxInteractions
        {
            // A QPointer, because the box deletes itself when closed and this member must then
            // read as null.
            QPointer<QMessageBox> ouverte;
            // Shows a real modal box with show, which returns at once, then lets the base class
            // record the message and give its answer. The command ends normally while the box is
            // still on screen.
            Reponse Message(QWidget* parent, Icone icone, const QString& titre, const QString& texte,
                            bool ouiNon) override
            {
                ouverte = new QMessageBox(QMessageBox::Information, titre, texte, QMessageBox::Ok, parent);
                ouverte->setAttribute(Qt::WA_DeleteOnClose);
                ouverte->setWindowModality(Qt::ApplicationModal);
                ouverte->show();
                return TFauxInteractions::Message(parent, icone, titre, texte, ouiNon);
            }
        };
        TFormMain& f = NouvellePartie();
        TBoiteOuverte interactions;
        // Chosen before the box opens. Later the focus may lie in the box, and the first key is
        // meant for the window behind it.
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QPointer<QWidget> ouverte;
        if (boite) {
            Essai(f).MenuItemAProposClick();
            ouverte = interactions.ouverte.data();
        } else {
            auto* dialogue = f.CreerFormCouleurs(donnees.filePath(QStringLiteral("VTL.ini")));
            // open shows the dialog as modal without blocking, so the test carries on.
            dialogue->open();
            ouverte = dialogue;
        }
        QVERIFY(ouverte);
        QVERIFY(QTest::qWaitForWindowExposed(ouverte));
        QTRY_COMPARE(QApplication::activeModalWidget(), ouverte.data());
        // One digit goes to the window behind and one to the box itself. Neither may play a move
        // or close the box.
        Appuyer(cible, Qt::Key_1, {}, 10, QStringLiteral("1"));
        Appuyer(ouverte, Qt::Key_2, {}, 11, QStringLiteral("2"));
        QVERIFY(!Essai(f).ChuteEnCours());
        QCOMPARE(Partie->NumCoup, 0);
        QVERIFY(ouverte->isVisible());

        ouverte->close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The same widget and the same key as before, so the only difference is that the box has
        // gone.
        Appuyer(cible, Qt::Key_1, {}, 10, QStringLiteral("1"));
        QCOMPARE(Essai(f).ColonneChute(), 1);
    }

    // The right-click menu shows the digits beside its entries, also where
    // the platform hides shortcuts in context menus.
    void raccourcisMontresDansLeMenu_data()
    {
        QTest::addColumn<bool>("attribut");
        QTest::newRow("style hint") << false;
        QTest::newRow("application attribute") << true;
    }

    void raccourcisMontresDansLeMenu()
    {
        QFETCH(bool, attribut);
        // The hint is application-wide and would outlast this test, so its value is kept to be put
        // back.
        const bool montres = QGuiApplication::styleHints()->showShortcutsInContextMenus();
        if (attribut)
            QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
        else
            QGuiApplication::styleHints()->setShowShortcutsInContextMenus(false);
        // A failed comparison returns early, and the guard still runs then. It restores both
        // switches whichever one the row changed.
        const auto retablir = qScopeGuard([montres] {
            QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
            QGuiApplication::styleHints()->setShowShortcutsInContextMenus(montres);
        });
        TFormMain& f = NouvellePartie();
        // The texts the menu draws its entries with.
        struct TStyleLu : QProxyStyle
        {
            // Filled while the menu is being painted. drawControl is const in Qt's interface,
            // hence the const_cast where it is appended to.
            QStringList textes;
            void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                             const QWidget* w) const override
            {
                if (element == CE_MenuItem)
                    if (const auto* entree = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                        const_cast<TStyleLu*>(this)->textes << entree->text;
                // Drawing still goes on to the real style, so the menu is painted as usual and the
                // texts are only observed.
                QProxyStyle::drawControl(element, option, p, w);
            }
        };
        TStyleLu style;
        Essai(f).PopupMenuJoue()->setStyle(&style);
        // grab paints the menu into a pixmap without showing it, which is what brings drawControl
        // into play.
        Essai(f).PopupMenuJoue()->grab();
        // setStyle does not take ownership. The style is a local object and the menu outlives it,
        // so it must be taken off before this function returns.
        Essai(f).PopupMenuJoue()->setStyle(nullptr);
        QStringList attendus;
        // The tab separates the label from the shortcut in a menu entry's text, and arg fills both
        // places: entry 3 is "Colonne &3", a tab, then "3". As the whole lists are compared, an
        // eighth entry or another order fails too.
        for (int n = 1; n <= 7; ++n)
            attendus << QStringLiteral("Colonne &%1\t%1").arg(n);
        QCOMPARE(style.textes, attendus);
    }

    // No shortcut answers to a column's character: through Qt's own
    // shortcut handling, the characters that once played play nothing.
    void aucunRaccourciParCaractere_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::newRow("-") << int(Qt::Key_Minus) << int(Qt::NoModifier);
        QTest::newRow("'") << int(Qt::Key_Apostrophe) << int(Qt::NoModifier);
        QTest::newRow("Shift+&") << int(Qt::Key_Ampersand) << int(Qt::ShiftModifier);
        QTest::newRow("Shift+(") << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier);
        QTest::newRow("é") << int(Qt::Key_Eacute) << int(Qt::NoModifier);
    }

    void aucunRaccourciParCaractere()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        TFormMain& f = NouvellePartie();
        // Unlike Appuyer, keyClick offers the key to Qt's shortcuts first. It carries no native
        // code, so the character is all there is to go by.
        QTest::keyClick(&f, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        QVERIFY(!Essai(f).ChuteEnCours());
    }

    // The menu commands keep their shortcuts, whatever the column keys do.
    void raccourcisDesMenus()
    {
        TFormMain& f = NouvellePartie();
        // Plays column 1 by the French key, so that the shortcuts below have a move to undo and
        // redo.
        Appuyer(&f, Qt::Key_Ampersand, {}, 10, QStringLiteral("&"));
        LaisserTomber(f);
        QCOMPARE(Partie->NumCoup, 1);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Partie->NumCoup, 0);
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Partie->NumCoup, 1);
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Partie->NumCoup, 0);
        // NumCoup also reads 0 after a simple undo. The second counter at 0 is what tells a new
        // game from one with moves still to redo.
        QCOMPARE(Partie->NumCoupMax, 0);
    }
};

// Generates a main with a QApplication. The moc file is included below because a class with
// Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestClavier)
#include "tst_clavier.moc"
