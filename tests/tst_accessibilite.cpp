// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader reads it: a table of cells holding the
// settled position, a description telling the turn, the last disc and the
// win, and the events that announce each change.

#include "support/bureau_isole.h"
#include "window/essai_form_main.h"
#include "support/fenetre_montree.h"
#include "support/pion_a_la_main.h"
#include "support/jouer_colonne.h"

#include "settings/couleurs_f.h"
#include "window/main_f.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What a screen reader was told, as "événement cible".
QStringList Evenements;
// What it was given the focus of: a cell as "colonne,rangée", or an object's name.
QStringList Focalisations;
// The objects whose name change it was told of, to ask them afterwards.
QList<QAccessible::Id> Renommes;
// What it was given to say at once: the label of a notification shown.
QStringList Annonces;
// The cells whose description it was told changed.
QStringList CellulesDecrites;

void Noter(QAccessibleEvent* e)
{
    QAccessibleInterface* iface = e->accessibleInterface();
    if (!iface)
        return;
    QString cible;
    if (QAccessibleTableCellInterface* cellule = iface->tableCellInterface())
        cible = QStringLiteral("%1,%2").arg(cellule->columnIndex() + 1).arg(cellule->rowIndex() + 1);
    else if (iface->object())
        cible = iface->object()->objectName();
    if (e->type() == QAccessible::Focus)
        Focalisations << cible;
    if (e->type() == QAccessible::NameChanged)
        Renommes << QAccessible::uniqueId(iface);
    if (e->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
        Annonces << iface->child(0)->text(QAccessible::Name);
    if (e->type() == QAccessible::DescriptionChanged && iface->tableCellInterface()) {
        CellulesDecrites << cible;
        return;
    }
    const char* type = e->type() == QAccessible::NameChanged              ? "nom"
                       : e->type() == QAccessible::DescriptionChanged     ? "description"
                       : e->type() == QAccessible::ObjectCreated          ? "création"
                       : e->type() == QAccessible::ObjectDestroyed        ? "destruction"
                       : e->type() == QAccessible::TableModelChanged      ? "tableau"
                                                                          : nullptr;
    if (type)
        Evenements << QString::fromUtf8(type) + QLatin1Char(' ') + cible;
}

// The name is built from the record kept by hand, not from the window, so that comparing the two
// means something. Case() gives 0 for an empty cell and otherwise the player's number: 1 at column
// 4, row 3 gives "Colonne 4, rangée 3 : pion du joueur 1".
QString NomAttendu(const TTetralune& p, int colonne, int ligne)
{
    const int v = p.Case(colonne, ligne);
    return QStringLiteral("Colonne %1, rangée %2 : %3")
        .arg(colonne)
        .arg(ligne)
        .arg(v == 0 ? QStringLiteral("vide") : QStringLiteral("pion du joueur %1").arg(v));
}

// The names in child order, the order NomsAttendus() follows, so the two lists compare directly.
// Without a game the board has no children and the list is empty.
QStringList Noms(QAccessibleInterface* plateau)
{
    QStringList noms;
    for (int i = 0; i < plateau->childCount(); ++i)
        noms << plateau->child(i)->text(QAccessible::Name);
    return noms;
}

// The 42 names in the table's order: the bottom row first, then up, as the
// game counts its rows.
QStringList NomsAttendus(const TTetralune& p)
{
    QStringList noms;
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c)
            noms << NomAttendu(p, c, r);
    return noms;
}

const QString SansPartie = QStringLiteral("Aucune partie. Choisir Partie | Nouvelle (Ctrl+N) pour commencer.");

} // namespace

class TestAccessibilite : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier;
    // Owns the window and its fake interactions. The two pointers below point into it and hold
    // only between init() and cleanup().
    std::unique_ptr<TFenetreMontree> m;
    TFauxInteractions* faux = nullptr;
    TFormMain* w = nullptr;
    QString fichierPartie;

    QAccessibleInterface* Plateau() const { return QAccessible::queryAccessibleInterface(Essai(*w).Surface()); }

    // Runs the actions on the window and on a record kept by hand: a digit
    // plays its column, n a new game, u undo, r redo, o opens the saved game,
    // x opens a missing file.
    std::optional<TTetralune> Agir(const QString& actions, std::optional<TTetralune> attendu = std::nullopt)
    {
        // A digit, u or r needs a game in the record, because the optional is dereferenced
        // unchecked: the actions must start with n or o, or the caller must pass the position
        // reached so far. The record is taken by value, so the caller's own stays as it was.
        for (const QChar a : actions) {
            if (a.isDigit()) {
                Essai(*w).CommandeColonne(a.digitValue())->trigger();
                LaisserTomber(*w);
                PoserPion(*attendu, a.digitValue());
            } else if (a == QLatin1Char('n')) {
                Essai(*w).MenuItemPartieNouvelle()->trigger();
                attendu.emplace();
            } else if (a == QLatin1Char('u')) {
                Essai(*w).MenuItemDefaire()->trigger();
                // Undo only moves the count back. The undone move stays in the record, which is
                // why r can restore it by adding one. The record steps back even where the window
                // refuses, as after a win, so the result of such a call no longer matches the
                // window and must not be compared with it.
                --attendu->NumCoup;
            } else if (a == QLatin1Char('r')) {
                Essai(*w).MenuItemRefaire()->trigger();
                ++attendu->NumCoup;
            } else if (a == QLatin1Char('o') || a == QLatin1Char('x')) {
                // The answer is queued before the action, since the window asks for the file name
                // while trigger() runs.
                faux->fichiers.push_back(a == QLatin1Char('o') ? fichierPartie : dossier.filePath("absente.vtl"));
                Essai(*w).MenuItemPartieOuvrir()->trigger();
                // Opening drops the current game even when it fails: after x the record is empty,
                // as the window is, until an n or an o follows.
                attendu.reset();
                if (a == QLatin1Char('o')) {
                    attendu.emplace();
                    attendu->Charger(fichierPartie);
                }
            }
        }
        return attendu;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dossier.isValid());
        IsolerBureau(dossier);
        // Installed before the first window is made, so that even the creation of the first cells
        // reaches Noter().
        QAccessible::installUpdateHandler(Noter);
        // What the desktop's accessibility bus does when a screen reader starts.
        // No public way turns it on without a bus (QAccessible::setActive only
        // tells observers), as in Qt 6.4: were this to change, the test would
        // stop at the check below.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
        // A game saved at move 2 of 3: 3, 3, then 5 undone.
        TTetralune sauvee;
        for (int c : {3, 3, 5})
            PoserPion(sauvee, c);
        // Moves 1 and 2 both went to column 3, so the file opens with player 2's disc at column 3,
        // row 2 as the last one and player 1 to move. The third move, column 5, stays in the file
        // to be redone, which the row "n4uor" relies on.
        sauvee.NumCoup = 2;
        fichierPartie = dossier.filePath("partie.vtl");
        QVERIFY(sauvee.Sauvegarder(fichierPartie));
    }

    void init()
    {
        m = std::make_unique<TFenetreMontree>();
        faux = &m->faux;
        w = &m->fenetre;
        // TFenetreMontree only warns when its window is not exposed; here that fails the test,
        // since positions on the screen and the focus depend on it.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Drops what showing the window gave rise to, so a test sees only its own events.
        Evenements.clear();
    }

    void cleanup()
    {
        // The pointers are nulled along with the object they point into, so that nothing keeps an
        // address inside a destroyed window.
        m.reset();
        w = nullptr;
        faux = nullptr;
    }

    void sansPartie()
    {
        QAccessibleInterface* plateau = Plateau();
        QVERIFY(plateau);
        QCOMPARE(plateau->role(), QAccessible::Table);
        QCOMPARE(plateau->text(QAccessible::Name), QStringLiteral("Plateau"));
        QCOMPARE(plateau->text(QAccessible::Description), SansPartie);
        QCOMPARE(plateau->tableInterface()->rowCount(), 0);
        QCOMPARE(plateau->childCount(), 0);
        // An empty table must answer with no cell, not with one made for coordinates outside it.
        QVERIFY(!plateau->tableInterface()->cellAt(0, 0));
    }

    void table()
    {
        Agir("n");
        QAccessibleTableInterface* table = Plateau()->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(Plateau()->childCount(), 42);
        for (int i = 0; i < 42; ++i) {
            QAccessibleInterface* cellule = Plateau()->child(i);
            QCOMPARE(cellule->role(), QAccessible::Cell);
            QCOMPARE(cellule->parent(), Plateau());
            QCOMPARE(Plateau()->indexOfChild(cellule), i);
            QCOMPARE(table->cellAt(i / 7, i % 7), cellule);
            QAccessibleTableCellInterface* c = cellule->tableCellInterface();
            QCOMPARE(c->rowIndex(), i / 7);
            QCOMPARE(c->columnIndex(), i % 7);
            QCOMPARE(c->columnHeaderCells().size(), 1);
            QCOMPARE(c->columnHeaderCells().first()->text(QAccessible::Name),
                     QStringLiteral("Colonne %1").arg(i % 7 + 1));
            QCOMPARE(c->columnHeaderCells().first()->role(), QAccessible::ColumnHeader);
            // A header is the column's name alone: the state is the cells'.
            QCOMPARE(c->columnHeaderCells().first()->text(QAccessible::Description), QString());
            // Each cell lies on its hole of the board.
            const QPoint centre = Essai(*w).Surface()->mapToGlobal(
                QPoint(Essai(*w).GauchePlateau() + (i % 7) * Essai(*w).TailleCase() + Essai(*w).TailleCase() / 2,
                       Essai(*w).HautPlateau() + (5 - i / 7) * Essai(*w).TailleCase() + Essai(*w).TailleCase() / 2));
            QVERIFY(cellule->rect().contains(centre));
            QCOMPARE(Plateau()->childAt(centre.x(), centre.y()), cellule);
        }
        QCOMPARE(Plateau()->child(3)->text(QAccessible::Name), QStringLiteral("Colonne 4, rangée 1 : vide"));
        QCOMPARE(Plateau()->child(41)->text(QAccessible::Name), QStringLiteral("Colonne 7, rangée 6 : vide"));
        QCOMPARE(table->columnDescription(0), QStringLiteral("Colonne 1"));
        QCOMPARE(table->rowDescription(0), QStringLiteral("Rangée 1"));
    }

    // The board is described by the reading cursor's cell (column 4, row 1
    // in a game begun with New) and the state.
    void cellules_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("etat");
        QTest::newRow("nouvelle") << "n" << "Au tour du joueur 1.";
        QTest::newRow("un pion") << "n4" << "Au tour du joueur 2.";
        QTest::newRow("trois pions") << "n443" << "Au tour du joueur 2.";
        QTest::newRow("défaire") << "n443u" << "Au tour du joueur 1.";
        QTest::newRow("défaire tout") << "n443uuu" << "Au tour du joueur 1.";
        QTest::newRow("refaire") << "n443uur" << "Au tour du joueur 1.";
        QTest::newRow("ouverture") << "n4o" << "Au tour du joueur 1.";
        QTest::newRow("refaire après ouverture") << "n4uor" << "Au tour du joueur 2.";
        QTest::newRow("horizontale") << "n1122334" << "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale.";
        QTest::newRow("verticale") << "n51212121" << "C'est gagné ! Le joueur 2 a aligné ses pions à la verticale.";
        QTest::newRow("diagonale montante") << "n12234334454"
                                            << "C'est gagné ! Le joueur 1 a aligné ses pions en diagonale montante.";
        QTest::newRow("diagonale descendante")
            << "n76654554434" << "C'est gagné ! Le joueur 1 a aligné ses pions en diagonale descendante.";
        QTest::newRow("partie nulle") << "n111111222222333333544444455555666666777777"
                                      << "Partie nulle : le plateau est plein.";
        QTest::newRow("plein sauf la colonne 7") << "n111111222222333333544444455555666666777777u"
                                                 << "Au tour du joueur 2.";
        QTest::newRow("nouvelle après un gain") << "n1122334n" << "Au tour du joueur 1.";
    }

    void cellules()
    {
        QFETCH(QString, actions);
        QFETCH(QString, etat);
        const std::optional<TTetralune> attendu = Agir(actions);
        QVERIFY(attendu);
        QCOMPARE(Noms(Plateau()), NomsAttendus(*attendu));
        QCOMPARE(Plateau()->text(QAccessible::Description), NomAttendu(*attendu, 4, 1) + QStringLiteral(". ") + etat);
    }

    // A failed Open leaves no game: no cell, and none a reader kept is shown.
    void ouvertureRatee()
    {
        Agir("n4");
        QList<QAccessibleInterface*> cellules;
        for (int i = 0; i < 42; ++i)
            cellules << Plateau()->child(i);
        Agir("x");
        QCOMPARE(Plateau()->childCount(), 0);
        QCOMPARE(Plateau()->text(QAccessible::Description), SansPartie);
        for (QAccessibleInterface* cellule : cellules)
            QVERIFY2(cellule->state().invisible, qPrintable(cellule->text(QAccessible::Name)));
    }

    // While a disc falls, the table holds the position before its move, and
    // says nothing until the disc lands.
    void pendantLaChute_data()
    {
        QTest::addColumn<int>("ticks");
        for (int t : {0, 1, 3})
            QTest::addRow("%d ticks", t) << t;
    }

    void pendantLaChute()
    {
        QFETCH(int, ticks);
        const std::optional<TTetralune> avant = Agir("n44");
        const QString description = Plateau()->text(QAccessible::Description);
        Evenements.clear();
        CellulesDecrites.clear();
        Essai(*w).CommandeColonne(4)->trigger();
        for (int i = 0; i < ticks; ++i)
            Essai(*w).TimerChuteTimer();
        QVERIFY(Essai(*w).TimerChute()->isActive());
        QCOMPARE(Noms(Plateau()), NomsAttendus(*avant));
        QCOMPARE(Plateau()->text(QAccessible::Description), description);
        QCOMPARE(Evenements, QStringList());
        QCOMPARE(CellulesDecrites, QStringList());
        LaisserTomber(*w);
        QCOMPARE(Plateau()->child(2 * 7 + 3)->text(QAccessible::Name),
                 QStringLiteral("Colonne 4, rangée 3 : pion du joueur 1"));
        QCOMPARE(Evenements, QStringList({"nom 4,3"}));
    }

    // The blink hides and shows the line: the table shows it all along, silently.
    void pendantLeClignotement()
    {
        const std::optional<TTetralune> gagne = Agir("n1122334");
        QVERIFY(Essai(*w).TimerAlignement()->isActive());
        const QString description = Plateau()->text(QAccessible::Description);
        Evenements.clear();
        CellulesDecrites.clear();
        Annonces.clear();
        for (int phase = 0; phase < 4; ++phase) {
            Essai(*w).TimerAlignementTimer();
            // The blink empties and refills the cells of the line in Partie itself: (1,1) is 0
            // after the first and third ticks, and 1 after the second and fourth. The table must
            // therefore keep showing the settled position, not what Partie holds at that instant.
            QCOMPARE(Partie->Case(1, 1), phase % 2 == 0 ? 0 : 1); // the blink did act
            QCOMPARE(Noms(Plateau()), NomsAttendus(*gagne));
            QCOMPARE(Plateau()->text(QAccessible::Description), description);
        }
        QCOMPARE(Evenements, QStringList());
        QCOMPARE(CellulesDecrites, QStringList());
        QCOMPARE(Annonces, QStringList());
    }

    // One name change per cell that changed, and no description change: Qt
    // sends those with an object where screen readers expect text.
    void evenements_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("un pion posé") << "n" << "4" << QStringList{"nom 4,1"};
        QTest::newRow("le pion gagnant") << "n112233" << "4" << QStringList{"nom 4,1"};
        QTest::newRow("défaire") << "n44" << "u" << QStringList{"nom 4,2"};
        QTest::newRow("refaire") << "n44u" << "r" << QStringList{"nom 4,2"};
        QTest::newRow("défaire refusé après un gain") << "n1122334" << "u" << QStringList{};
        QTest::newRow("nouvelle") << "n443" << "n" << QStringList{"nom 3,1", "nom 4,1", "nom 4,2"};
        QTest::newRow("ouverture") << "n4" << "o" << QStringList{"nom 3,1", "nom 4,1", "nom 3,2"};
        QStringList creees{"tableau SurfacePlateau"}, detruites{"tableau SurfacePlateau"};
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c) {
                creees << QStringLiteral("création %1,%2").arg(c).arg(r);
                detruites << QStringLiteral("destruction %1,%2").arg(c).arg(r);
            }
        QTest::newRow("première partie") << "" << "n" << creees;
        QTest::newRow("ouverture ratée") << "n" << "x" << detruites;
    }

    void evenements()
    {
        QFETCH(QString, avant);
        QFETCH(QString, action);
        QFETCH(QStringList, attendus);
        std::optional<TTetralune> position = Agir(avant);
        QCOMPARE(Plateau()->text(QAccessible::Name), QStringLiteral("Plateau")); // a reader is there
        Evenements.clear();
        CellulesDecrites.clear();
        Agir(action, position);
        Evenements.removeIf([](const QString& e) { return e.startsWith(QLatin1String("nom StatusBar")); });
        QCOMPARE(Evenements, attendus);
        QCOMPARE(CellulesDecrites, QStringList());
    }

    void barreEtat()
    {
        Agir("n112233");
        Evenements.clear();
        // Agir() needs a record to play a digit on. A blank one will do, because the position it
        // returns is not used.
        Agir("4", TTetralune());
        auto* texte = w->findChild<QLabel*>(QStringLiteral("StatusBarTexte"));
        QAccessibleInterface* barre = QAccessible::queryAccessibleInterface(texte);
        QCOMPARE(barre->text(QAccessible::Name), QStringLiteral("C'est gagné ! Choisir Partie | Nouvelle (Ctrl+N) pour rejouer."));
        QVERIFY(Evenements.contains(QStringLiteral("nom StatusBarTexte")));
    }

    void focus()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), Essai(*w).Surface());
        QVERIFY(Plateau()->state().focusable);
        QVERIFY(Plateau()->state().focused);
        // Back on the board once the colour dialog is closed.
        auto* dialogue = w->CreerFormCouleurs(dossier.filePath("VTL.ini"));
        bool actif = false;
        // trigger() below does not return until the dialog is closed, so the closing is scheduled
        // first and runs inside the dialog's own event loop. reject() is called even if the dialog
        // never became active: the test then fails on actif instead of hanging.
        QTimer::singleShot(0, dialogue, [dialogue, &actif] {
            actif = QTest::qWaitFor([dialogue] { return dialogue->isActiveWindow(); }, 5000);
            dialogue->reject();
        });
        Essai(*w).MenuItemCouleurs()->trigger();
        QVERIFY(actif);
        // The focus may come back only after some more events, so it is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), Essai(*w).Surface());
    }

    // Each change is told once, in a few words, by a notification the
    // screen reader speaks at once.  No focus moves: a reader coming to a
    // cell from elsewhere reads its whole row first.
    void annonces_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("annonce");
        QTest::newRow("première partie") << "" << "n" << "Nouvelle partie. Au tour du joueur 1.";
        QTest::newRow("premier pion") << "n" << "4" << "4 rangée 1, joueur 2.";
        QTest::newRow("une autre rangée") << "n4" << "4" << "4 rangée 2, joueur 1.";
        QTest::newRow("défaire") << "n44" << "u" << "Retiré 4 rangée 2, joueur 2.";
        QTest::newRow("défaire le premier") << "n4" << "u" << "Retiré 4 rangée 1, joueur 1.";
        QTest::newRow("refaire") << "n44u" << "r" << "4 rangée 2, joueur 1.";
        QTest::newRow("gagnant") << "n112233" << "4" << "4 rangée 1, joueur 1 gagne.";
        QTest::newRow("partie nulle") << "n11111122222233333354444445555566666677777" << "7"
                                      << "7 rangée 6, partie nulle.";
        // After one move a new game takes the same disc away: it is no undo.
        QTest::newRow("nouvelle après un pion") << "n4" << "n" << "Nouvelle partie. Au tour du joueur 1.";
        QTest::newRow("nouvelle après un gain") << "n1122334" << "n" << "Nouvelle partie. Au tour du joueur 1.";
        QTest::newRow("ouverture") << "n4" << "o" << "Dernier pion 3, rangée 2. Au tour du joueur 1.";
        QTest::newRow("première ouverture") << "" << "o" << "Dernier pion 3, rangée 2. Au tour du joueur 1.";
        QTest::newRow("ouverture ratée") << "n4" << "x" << "Aucune partie.";
        QTest::newRow("ouverture après une ratée") << "n4x" << "o" << "Dernier pion 3, rangée 2. Au tour du joueur 1.";
    }

    void annonces()
    {
        QFETCH(QString, avant);
        QFETCH(QString, action);
        QFETCH(QString, annonce);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const std::optional<TTetralune> position = Agir(avant);
        Focalisations.clear();
        Annonces.clear();
        Renommes.clear();
        Agir(action, position);
        QCOMPARE(Annonces, QStringList{annonce});
        // The board's own focus back from a box, no cell's.
        Focalisations.removeAll(QStringLiteral("SurfacePlateau"));
        QCOMPARE(Focalisations, QStringList());
        // A reader asks the cells it was told of for their new name.
        for (QAccessible::Id id : Renommes)
            QVERIFY(QAccessible::accessibleInterface(id));
    }

    // Nothing while the disc falls; its landing once.
    void nouvellesApresLaChute()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Agir("n44");
        Annonces.clear();
        Essai(*w).CommandeColonne(4)->trigger();
        for (int i = 0; i < 3; ++i)
            Essai(*w).TimerChuteTimer();
        QVERIFY(Essai(*w).TimerChute()->isActive());
        QCOMPARE(Annonces, QStringList());
        LaisserTomber(*w);
        QCOMPARE(Annonces, QStringList{"4 rangée 3, joueur 2."});
    }

    // Every cell tells the state of the game, wherever the cursor is, and is
    // told anew when the state changes.
    void etatDesCellules_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("etat");
        QTest::newRow("nouvelle") << "n" << "Au tour du joueur 1.";
        QTest::newRow("un pion") << "n4" << "Au tour du joueur 2.";
        QTest::newRow("défaire") << "n443u" << "Au tour du joueur 1.";
        QTest::newRow("gagné") << "n1122334" << "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale.";
        QTest::newRow("partie nulle") << "n111111222222333333544444455555666666777777"
                                      << "Partie nulle : le plateau est plein.";
    }

    void etatDesCellules()
    {
        QFETCH(QString, actions);
        QFETCH(QString, etat);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const std::optional<TTetralune> position = Agir(actions.chopped(1));
        Agir(actions.right(1), position);
        for (Qt::Key touche : {Qt::Key_unknown, Qt::Key_Up, Qt::Key_Left}) {
            if (touche != Qt::Key_unknown)
                QTest::keyClick(Essai(*w).Surface(), touche);
            for (int i = 0; i < 42; ++i)
                QCOMPARE(Plateau()->child(i)->text(QAccessible::Description), etat);
        }
    }

    // Tab gives the cursor's cell and the state again, or the lack of a
    // game, and the focus stays on the board.
    void tabulation_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("annonce");
        QTest::newRow("sans partie") << "" << SansPartie;
        QTest::newRow("nouvelle") << "n" << "Colonne 4, rangée 1 : vide. Au tour du joueur 1.";
        // The new game put the cursor at column 4, row 1, and the moves left it there. Tab
        // therefore reads that cell, not the last disc at column 3.
        QTest::newRow("le curseur resté") << "n43" << "Colonne 4, rangée 1 : pion du joueur 1. Au tour du joueur 1.";
        QTest::newRow("gagné") << "n1122334"
                               << "Colonne 4, rangée 1 : pion du joueur 1. "
                                  "C'est gagné ! Le joueur 1 a aligné ses pions à l'horizontale.";
    }

    void tabulation()
    {
        QFETCH(QString, actions);
        QFETCH(QString, annonce);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Agir(actions);
        for (Qt::KeyboardModifiers sens : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            Annonces.clear();
            // Shift with Tab reaches a widget as Key_Backtab, so both the key and the modifier
            // change with the direction.
            QTest::keyClick(Essai(*w).Surface(), sens ? Qt::Key_Backtab : Qt::Key_Tab, sens);
            QCOMPARE(Annonces, QStringList{annonce});
            // Tab normally hands the focus to the next widget. The board has to keep it, or the
            // next arrow or digit would go elsewhere.
            QCOMPARE(QApplication::focusWidget(), Essai(*w).Surface());
        }
    }

    // A key that plays nothing says why, once, to the screen reader alone:
    // the picture and the status bar stay as they were.  Keys: a digit,
    // z Ctrl+Z, y Ctrl+Y; the last one is refused.
    void refus_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("refus");
        QTest::newRow("sans partie") << "" << "4" << "Aucune partie.";
        QTest::newRow("défaire sans partie") << "" << "z" << "Aucune partie.";
        QTest::newRow("colonne pleine") << "n111111" << "1" << "Colonne 1 pleine.";
        QTest::newRow("colonne 7 pleine") << "n777777" << "7" << "Colonne 7 pleine.";
        QTest::newRow("pendant la chute") << "n" << "44" << "Un pion tombe.";
        QTest::newRow("défaire pendant la chute") << "n4" << "3z" << "Un pion tombe.";
        QTest::newRow("après un gain") << "n1122334" << "5" << "Partie gagnée.";
        QTest::newRow("défaire après un gain") << "n1122334" << "z" << "Partie gagnée.";
        QTest::newRow("refaire après un gain") << "n1122334" << "y" << "Rien à refaire.";
        QTest::newRow("rien à défaire") << "n" << "z" << "Rien à défaire.";
        QTest::newRow("rien à refaire") << "n4" << "y" << "Rien à refaire.";
        QTest::newRow("tout refait") << "n44ur" << "y" << "Rien à refaire.";
        // Redo stays enabled after a new move beside an undone one.
        QTest::newRow("refaire après un nouveau coup") << "n44u3" << "y" << "Rien à refaire.";
    }

    void refus()
    {
        QFETCH(QString, avant);
        QFETCH(QString, touches);
        QFETCH(QString, refus);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Agir(avant);
        const auto touche = [](QChar t) {
            return t == QLatin1Char('z')   ? Qt::Key_Z
                   : t == QLatin1Char('y') ? Qt::Key_Y
                                           : Qt::Key(Qt::Key_0 + t.digitValue());
        };
        const auto modificateur = [](QChar t) { return t.isDigit() ? Qt::NoModifier : Qt::ControlModifier; };
        const auto presser = [&](QChar t) { QTest::keyClick(Essai(*w).Surface(), touche(t), modificateur(t)); };
        // These keys only prepare the situation, such as a falling disc. What they change is not
        // part of the refusal, so the state is recorded after them.
        for (const QChar t : touches.chopped(1))
            presser(t);
        // Deep copies of the picture and of the game, so that a later change in the window cannot
        // alter what it is compared with.
        const QImage image = Essai(*w).ImageClient().copy();
        const QString statut = Essai(*w).TexteStatut();
        const std::optional<TTetralune> position = Partie ? std::optional<TTetralune>(*Partie) : std::nullopt;
        Annonces.clear();
        Focalisations.clear();
        presser(touches.back());
        QCOMPARE(Annonces, QStringList{refus});
        // A key held down says it once.  (Undo stays enabled while a disc
        // falls, a fall far shorter than the delay before a key repeats.)
        if (touches.back() != QLatin1Char('z') || !Essai(*w).TimerChute()->isActive()) {
            // The last argument marks the event as an auto-repeat. It is sent by hand because
            // keyClick() has no way to set it.
            QKeyEvent repetee(QEvent::KeyPress, touche(touches.back()), modificateur(touches.back()), QString(), true);
            QApplication::sendEvent(Essai(*w).Surface(), &repetee);
            QCOMPARE(Annonces, QStringList{refus});
        }
        QCOMPARE(Focalisations, QStringList());
        QCOMPARE(Essai(*w).ImageClient(), image);
        QCOMPARE(Essai(*w).TexteStatut(), statut);
        // Both must exist or neither: a failure here ends the test, so the record below is not
        // dereferenced while empty.
        QCOMPARE(bool(Partie), bool(position));
        if (Partie)
            QCOMPARE(Partie->VersOctets(), position->VersOctets());
    }

    // While a menu, box or dialog holds the keyboard the board tells no
    // cell anything; the landing that came meanwhile is told once it is back.
    void rienSousUnMenu_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("menu contextuel") << true;
        QTest::newRow("boîte") << false;
    }

    void rienSousUnMenu()
    {
        QFETCH(bool, menu);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Agir("n44");
        Essai(*w).CommandeColonne(4)->trigger();
        QDialog boite(w);
        if (menu) {
            w->findChild<QMenu*>(QStringLiteral("PopupMenuJoue"))->popup(w->geometry().center());
            QTRY_VERIFY(QApplication::activePopupWidget());
        } else {
            boite.setWindowModality(Qt::ApplicationModal);
            boite.show();
            QTRY_VERIFY(QApplication::activeModalWidget());
        }
        Evenements.clear();
        CellulesDecrites.clear();
        Focalisations.clear();
        Annonces.clear();
        LaisserTomber(*w);
        QCOMPARE(Evenements, QStringList());
        QCOMPARE(CellulesDecrites, QStringList());
        QCOMPARE(Focalisations, QStringList());
        QCOMPARE(Annonces, QStringList());
        if (menu)
            QApplication::activePopupWidget()->close();
        else
            boite.close();
        QTRY_COMPARE(Annonces, QStringList{"4 rangée 3, joueur 2."});
        QCOMPARE(Evenements, QStringList({"nom 4,3"}));
        // The board's own focus back from the box, no cell's.
        Focalisations.removeAll(QStringLiteral("SurfacePlateau"));
        QCOMPARE(Focalisations, QStringList());
    }

    // The arrows, Home and End walk the reading cursor over the cells, each
    // step saying the cell it reaches, and nothing else; at an edge it
    // stays, silent.  Where the cursor is describes the board.
    // Keys: < > ^ v the arrows, [ Home, ] End.
    void curseur_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QStringList>("cellules");
        QTest::newRow("depuis le dernier pion") << "n44u" << "^<[]v" << QStringList{"4,2", "3,2", "1,2", "7,2", "7,1"};
        QTest::newRow("sur un pion") << "n443" << "<^>" << QStringList{"3,1", "3,2", "4,2"};
        QTest::newRow("bords") << "n" << "v>>>>^^^^^^"
                               << QStringList{"5,1", "6,1", "7,1", "7,2", "7,3", "7,4", "7,5", "7,6"};
        QTest::newRow("début et fin au bord") << "n1" << "[[]]" << QStringList{"1,1", "7,1"};
        QTest::newRow("après un gain") << "n1122334" << "<" << QStringList{"3,1"};
        QTest::newRow("après une ouverture") << "o" << "<v^" << QStringList{"2,2", "2,1", "2,2"};
    }

    void curseur()
    {
        QFETCH(QString, avant);
        QFETCH(QString, touches);
        QFETCH(QStringList, cellules);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const std::optional<TTetralune> position = Agir(avant);
        Focalisations.clear();
        Annonces.clear();
        for (const QChar t : touches) {
            const Qt::Key touche = t == QLatin1Char('<')   ? Qt::Key_Left
                                   : t == QLatin1Char('>') ? Qt::Key_Right
                                   : t == QLatin1Char('^') ? Qt::Key_Up
                                   : t == QLatin1Char('v') ? Qt::Key_Down
                                   : t == QLatin1Char('[') ? Qt::Key_Home
                                                           : Qt::Key_End;
            QTest::keyClick(Essai(*w).Surface(), touche);
        }
        QStringList noms;
        for (const QString& cellule : cellules)
            noms << NomAttendu(*position, cellule.section(',', 0, 0).toInt(), cellule.section(',', 1).toInt()) + '.';
        QCOMPARE(Annonces, noms);
        QCOMPARE(Focalisations, QStringList());
        QVERIFY2(Plateau()->text(QAccessible::Description).startsWith(noms.last() + ' '),
                 qPrintable(Plateau()->text(QAccessible::Description)));
    }

    // The cursor is the screen reader's: the picture, the status bar and the
    // game stay as they were, a digit still plays its own column, and keys
    // with a modifier or without a game move nothing.
    void curseurSansEffet()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Annonces.clear();
        QTest::keyClick(Essai(*w).Surface(), Qt::Key_Left);
        QCOMPARE(Annonces, QStringList());
        Agir("n44");
        const QImage image = Essai(*w).ImageClient().copy();
        const QString statut = Essai(*w).TexteStatut();
        const TTetralune avant = *Partie;
        Annonces.clear();
        for (Qt::Key touche : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_End, Qt::Key_Home})
            QTest::keyClick(Essai(*w).Surface(), touche);
        QCOMPARE(Annonces.size(), 5);
        QCOMPARE(Essai(*w).ImageClient(), image);
        QCOMPARE(Essai(*w).TexteStatut(), statut);
        QCOMPARE(Partie->NumCoup, avant.NumCoup);
        QCOMPARE(Partie->VersOctets(), avant.VersOctets());
        Annonces.clear();
        QTest::keyClick(Essai(*w).Surface(), Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(Essai(*w).Surface(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(Annonces, QStringList());
        const QString ici = QStringLiteral("Colonne 1, rangée 2 : vide. ");
        QVERIFY(Plateau()->text(QAccessible::Description).startsWith(ici));
        QTest::keyClick(Essai(*w).Surface(), Qt::Key_6);
        LaisserTomber(*w);
        QCOMPARE(Partie->Case(6, 1), 1);
        // The news of the move; the cursor stays.
        QCOMPARE(Annonces, QStringList{"6 rangée 1, joueur 2."});
        QVERIFY(Plateau()->text(QAccessible::Description).startsWith(ici));
    }

    // A save is told to the screen reader alone; a failed one has its box
    // and nothing else.  One made while a box holds the keyboard is told
    // once the board has it back.
    void enregistrement_data()
    {
        QTest::addColumn<bool>("reussie");
        QTest::addColumn<bool>("sousUneBoite");
        QTest::newRow("réussie") << true << false;
        QTest::newRow("ratée") << false << false;
        QTest::newRow("réussie sous une boîte") << true << true;
    }

    void enregistrement()
    {
        QFETCH(bool, reussie);
        QFETCH(bool, sousUneBoite);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Agir("n4");
        const QString nom = reussie ? dossier.filePath("enregistree.vtl") : dossier.filePath("absent/enregistree.vtl");
        faux->fichiers.push_back(nom);
        const QImage image = Essai(*w).ImageClient().copy();
        const QString statut = Essai(*w).TexteStatut();
        QDialog boite(w);
        if (sousUneBoite) {
            boite.setWindowModality(Qt::ApplicationModal);
            boite.show();
            QTRY_VERIFY(QApplication::activeModalWidget());
        }
        Annonces.clear();
        Essai(*w).MenuItemPartieEnregistrer()->trigger();
        QCOMPARE(QFileInfo::exists(nom), reussie);
        QCOMPARE(faux->messages.size(), reussie ? 0 : 1);
        if (sousUneBoite) {
            QCOMPARE(Annonces, QStringList());
            boite.close();
            QTRY_COMPARE(Annonces, QStringList{"Partie enregistrée."});
        }
        QCOMPARE(Annonces, reussie ? QStringList{"Partie enregistrée."} : QStringList());
        QCOMPARE(Essai(*w).ImageClient(), image);
        QCOMPARE(Essai(*w).TexteStatut(), statut);
    }

    void dialogueCouleurs()
    {
        auto* dialogue = w->CreerFormCouleurs(dossier.filePath("VTL.ini"));
        // Finds a widget by its object name and gives what a reader hears for it.
        const auto nom = [dialogue](const char* objet) {
            return QAccessible::queryAccessibleInterface(dialogue->findChild<QWidget*>(QLatin1String(objet)))
                ->text(QAccessible::Name);
        };
        QCOMPARE(nom("ShapeFond"), QStringLiteral("Fond : #000000"));
        QCOMPARE(nom("Shape0"), QStringLiteral("Plateau : #0000FF"));
        QCOMPARE(nom("Shape1"), QStringLiteral("Joueur 1 : #FFFF00"));
        QCOMPARE(nom("Shape2"), QStringLiteral("Joueur 2 : #FF0000"));
        QCOMPARE(nom("ButtonFond"), QStringLiteral("Couleur du fond : noir"));
        QCOMPARE(nom("Button0"), QStringLiteral("Couleur du plateau : bleu"));
        QCOMPARE(nom("Button1"), QStringLiteral("Couleur du joueur 1 : jaune"));
        QCOMPARE(nom("Button2"), QStringLiteral("Couleur du joueur 2 : rouge"));
        // The visible text is the same short word whatever the colour, so the accessible name has
        // to say which colour the button changes.
        QCOMPARE(dialogue->findChild<QPushButton*>("Button1")->text(), QStringLiteral("Changer"));
        // The pending colour is told as soon as it is chosen.
        faux->couleurs.push_back(0x00FF80);
        Evenements.clear();
        dialogue->findChild<QPushButton*>("Button1")->click();
        // Colours are held with red in the lowest byte, while the text gives red first: 0x00FF80
        // has red 80, green FF and blue 00, so it reads #80FF00.
        QCOMPARE(nom("Shape1"), QStringLiteral("Joueur 1 : #80FF00"));
        // Both the swatch and its button carry the colour in their names, so both must be told as
        // changed, the swatch first.
        QCOMPARE(Evenements, (QStringList{"nom Shape1", "nom Button1"}));
        // Brings back the default yellow without asking for a colour: no answer is left in the
        // queue.
        dialogue->findChild<QPushButton*>("ButtonReinitialiser")->click();
        QCOMPARE(nom("Shape1"), QStringLiteral("Joueur 1 : #FFFF00"));
    }
};

// The class is declared in a source file, so the code moc generates for it has to be included
// after it, as done below.
QTEST_MAIN(TestAccessibilite)
#include "tst_accessibilite.moc"
