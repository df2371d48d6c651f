// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/limite_taille_fichier.h"
#include "model/basetl.h"
#include "support/fichiers.h"
#include "support/fichiers_non_reguliers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <climits>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the board record TTetralune: playing moves, finding a line of four, and the trip to disk
// and back. Helpers play a game from a string of column digits, draw a grid from text, and reduce
// two records to their first difference; the test slots build on them. The expected file is a
// 16-byte header followed by 43 grids of 42 cells, 1822 bytes. Refusal tests copy the record or
// list the folder first, make the call, then compare, because a refused load or save must change
// nothing. init() gives each test, and each data row, a fresh folder.
Q_DECLARE_METATYPE(TTetralune)
Q_DECLARE_METATYPE(TNoeud)

namespace {

// Drops a disc of the player to move into the column, as the window does.
quint8 Jouer(TTetralune& p, int colonne)
{
    // The new grid has to be opened before the search: it starts as a copy of the previous one and
    // makes JoueurCourant() the player of this move. Searching first would write the disc into the
    // grid of the move before.
    p.NouveauCoup();
    int ligne = 1;
    // Rows count from 1 at the bottom, so the first empty cell is where the disc lands. The caller
    // must pick a column with an empty cell, since nothing else ends the loop.
    while (p.Case(colonne, ligne) != 0)
        ++ligne;
    p.Case(colonne, ligne) = p.JoueurCourant();
    // The test needs the disc already in place, because it reads the player from the cell itself.
    // It returns 0 for no line, else the number of the direction in which a line was found.
    const quint8 d = p.TesteAlignement(quint8(colonne), quint8(ligne));
    if (d != 0)
        p.Gagnant = p.JoueurCourant();
    return d;
}

// A game played column after column ("1213" = columns 1, 2, 1, 3).
TTetralune PartieJouee(const char* colonnes)
{
    TTetralune p;
    for (; *colonnes; ++colonnes)
        Jouer(p, *colonnes - '0');
    return p;
}

// Fills the board without any line of four.
const char PlateauPlein[] = "111111222222333333544444455555666666777777";

// The first field or cell where two records differ, empty when they are equal.
QString Ecart(const TTetralune& a, const TTetralune& b)
{
    // Yields an empty string for equal values, so the caller can take the first non-empty one. As
    // qint64, the byte fields print as numbers instead of characters.
    auto champ = [](const char* nom, qint64 x, qint64 y) {
        return x == y ? QString() : QStringLiteral("%1: %2 / %3").arg(QLatin1String(nom)).arg(x).arg(y);
    };
    for (const QString& e : {champ("EnTete", a.EnTete, b.EnTete), champ("NumCoup", a.NumCoup, b.NumCoup),
                             champ("NumCoupMax", a.NumCoupMax, b.NumCoupMax),
                             champ("NbArriere", a.NbArriere, b.NbArriere), champ("NbAvant", a.NbAvant, b.NbAvant),
                             champ("Direction", a.Direction, b.Direction), champ("Gagnant", a.Gagnant, b.Gagnant)})
        if (!e.isEmpty())
            return e;
    // All 43 grids are compared, those after NumCoupMax included, so a stray change in a grid that
    // is not part of the current game still counts as a difference.
    for (int m = 0; m <= NbCoupsMax; ++m)
        for (int c = 1; c <= NbColonnes; ++c)
            for (int r = 1; r <= NbLignes; ++r)
                if (a.Cellule(m, c, r) != b.Cellule(m, c, r))
                    return QStringLiteral("case (%1, %2, %3): %4 / %5")
                        .arg(m).arg(c).arg(r).arg(a.Cellule(m, c, r)).arg(b.Cellule(m, c, r));
    return {};
}

int NbPions(const TTetralune& p, int coup, quint8 joueur)
{
    int n = 0;
    for (int c = 1; c <= NbColonnes; ++c)
        for (int r = 1; r <= NbLignes; ++r)
            n += p.Cellule(coup, c, r) == joueur;
    return n;
}

// Grid from a picture, top row first: '.' empty, 'X' player 1, 'O' player 2.
void Dessiner(TTetralune& p, const QStringList& dessin)
{
    for (int r = 1; r <= NbLignes; ++r)
        for (int c = 1; c <= NbColonnes; ++c) {
            // The picture is read from the bottom up: row 1 comes from the last string, index 5,
            // and row 6 from index 0. The list must therefore hold six strings of at least seven
            // characters.
            const QChar ch = dessin.at(NbLignes - r).at(c - 1);
            p.Case(c, r) = ch == u'X' ? 1 : ch == u'O' ? 2 : 0;
        }
}

// Every entry under a directory with its content (directories map to "/").
QMap<QString, QByteArray> Contenu(const QString& dossier)
{
    // QMap keeps its keys sorted, so two snapshots compare equal whatever order the file system
    // lists its entries in, and keys() can be checked against a fixed alphabetical list.
    QMap<QString, QByteArray> contenu;
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        contenu.insert(QDir(dossier).relativeFilePath(chemin),
                       it.fileInfo().isDir() ? QByteArray("/") : Lire(chemin));
    }
    return contenu;
}

// Bytes this process has read so far, through any call; -1 when the system
// does not count them.
qint64 OctetsLus()
{
    // On Linux, rchar counts the bytes returned by read calls, cached or not. Reading the counter
    // adds to it as well, so the difference between two calls includes the small text read by the
    // first.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : io.readAll().split('\n'))
        if (ligne.startsWith("rchar:"))
            return ligne.mid(6).trimmed().toLongLong();
    return -1;
}

#ifndef Q_OS_WIN
mode_t Mode(const QString& chemin)
{
    // stat() follows links, so for a link this is the mode of its target. The mask drops the file
    // type bits, and mode_t(-1) has bits outside the mask, so a failed call can't pass for a real
    // mode.
    struct stat etat;
    return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : mode_t(-1);
}
#endif

} // namespace

// Qt Test runs the private slots in order of declaration, with init() before and cleanup() after
// each data row as well as each plain test. A slot whose name ends in _data fills the table from
// which the slot of the same name fetches its arguments.
class TstBasetl : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier;
    QString Chemin(const QString& nom) const { return dossier->filePath(nom); }

private slots:
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
    }
    void cleanup() { dossier.reset(); }

    void nouvellePartie()
    {
        const TTetralune p;
        QCOMPARE(p.EnTete, 1);
        QCOMPARE(p.NumCoup, 0);
        QCOMPARE(p.NumCoupMax, 0);
        QCOMPARE(p.NbArriere, 0);
        QCOMPARE(p.NbAvant, 0);
        QCOMPARE(p.Direction, 0);
        QCOMPARE(p.Gagnant, 0);
        for (int m = 0; m <= NbCoupsMax; ++m)
            QCOMPARE(NbPions(p, m, 0), NbColonnes * NbLignes);
        // Nobody has played at move 0, but the player follows from the parity of NumCoup: 0 gives
        // 2, 1 gives 1, so the first real move is player 1's.
        QCOMPARE(p.JoueurCourant(), 2);
        for (int c = 1; c <= NbColonnes; ++c)
            QVERIFY(p.ColonneJouable(c));
    }

    void premierCoup()
    {
        TTetralune p;
        p.Direction = 4;
        p.NbAvant = 2;
        p.NbArriere = 1;
        p.NouveauCoup();
        QCOMPARE(p.NumCoup, 1);
        QCOMPARE(p.NumCoupMax, 1);
        QCOMPARE(p.JoueurCourant(), 1);
        QCOMPARE(NbPions(p, 1, 0), NbColonnes * NbLignes);
        // Opening a grid leaves the last test's fields alone.
        QCOMPARE(p.Direction, 4);
        QCOMPARE(p.NbAvant, 2);
        QCOMPARE(p.NbArriere, 1);
        QCOMPARE(p.Gagnant, 0);
    }

    void plateauPlein()
    {
        TTetralune p;
        // The lone 5 before the six 4s shifts the turn order: column 4 starts with player 2 while
        // the others start with player 1. Row 1 then reads X X X O X X X, and column 4 breaks up
        // each row the same way.
        for (const char* c = PlateauPlein; *c; ++c) {
            QCOMPARE(Jouer(p, *c - '0'), 0);
            QCOMPARE(p.Gagnant, 0);
            for (int col = 1; col <= NbColonnes; ++col)
                QCOMPARE(p.ColonneJouable(col), p.Case(col, NbLignes) == 0);
        }
        QCOMPARE(p.NumCoup, NbCoupsMax);
        QCOMPARE(p.NumCoupMax, NbCoupsMax);
        for (int k = 0; k <= NbCoupsMax; ++k) {
            // Grid k holds the first k moves, with player 1 taking the odd ones: at k = 5 that is
            // 3 discs for player 1 and 2 for player 2.
            QCOMPARE(NbPions(p, k, 1), (k + 1) / 2);
            QCOMPARE(NbPions(p, k, 2), k / 2);
        }
        for (int col = 0; col <= NbColonnes + 1; ++col)
            QVERIFY(!p.ColonneJouable(col));
    }

    void victoireEnJouant()
    {
        // Player 1 stacks column 1 in moves 1, 3 and 5 while player 2 goes elsewhere; move 7 puts
        // the fourth disc on row 4. The walk goes down from there, hence 0 behind and 3 ahead.
        TTetralune p = PartieJouee("121314");
        QCOMPARE(Jouer(p, 1), 1);
        QCOMPARE(p.Gagnant, 1);
        QCOMPARE(p.NbArriere, 0);
        QCOMPARE(p.NbAvant, 3);
        for (int col = 1; col <= NbColonnes; ++col)
            QVERIFY(!p.ColonneJouable(col));
    }

    void retourPuisNouveauCoup()
    {
        TTetralune p = PartieJouee("12345");
        const TTetralune avant = p;
        // Stepping back is just a lower NumCoup: from 5 to 3. The next move opens grid 4 over the
        // old one, and since move 4 is even the disc is player 2's. NumCoupMax keeps 5.
        p.NumCoup -= 2;
        Jouer(p, 7);
        QCOMPARE(p.NumCoup, 4);
        QCOMPARE(p.NumCoupMax, 5);
        TTetralune attendu = avant;
        // The new grid 4 must come from grid 3, the position stepped back to, and not from what
        // grid 4 held, which had a disc in column 4.
        std::memcpy(attendu.Grilles[4], avant.Grilles[3], sizeof attendu.Grilles[4]);
        attendu.Cellule(4, 7, 1) = 2;
        attendu.NumCoup = 4;
        attendu.NbArriere = p.NbArriere;
        attendu.NbAvant = p.NbAvant;
        attendu.Direction = p.Direction;
        // Only grid 4 changed: grid 5 still holds the abandoned line.
        QCOMPARE(Ecart(p, attendu), QString());
    }

    void dansGrille_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<bool>("dedans");
        QTest::newRow("coin bas gauche") << 1 << 1 << true;
        QTest::newRow("coin haut droit") << 7 << 6 << true;
        QTest::newRow("coin haut gauche") << 1 << 6 << true;
        QTest::newRow("coin bas droit") << 7 << 1 << true;
        QTest::newRow("colonne 0") << 0 << 3 << false;
        QTest::newRow("colonne 8") << 8 << 3 << false;
        QTest::newRow("ligne 0") << 4 << 0 << false;
        QTest::newRow("ligne 7") << 4 << 7 << false;
        QTest::newRow("colonne negative") << -1 << 3 << false;
        QTest::newRow("ligne negative") << 4 << -1 << false;
        QTest::newRow("extremes") << INT_MIN << INT_MIN << false;
        QTest::newRow("tres grand") << INT_MAX << 1 << false;
    }
    void dansGrille()
    {
        QFETCH(int, colonne);
        QFETCH(int, ligne);
        QFETCH(bool, dedans);
        QCOMPARE(TTetralune::DansGrille(colonne, ligne), dedans);
    }

    void alignement_data()
    {
        QTest::addColumn<QStringList>("dessin");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("resultat");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("arriere");
        QTest::addColumn<int>("avant");
        const QString vide = QStringLiteral(".......");
        // Adds empty rows on top until there are six, so a data row can give just the rows with
        // discs, bottom row last.
        auto dessin = [&](QStringList bas) {
            while (bas.size() < NbLignes)
                bas.prepend(vide);
            return bas;
        };
        QTest::newRow("verticale")
            << dessin({"...X...", "...X...", "...X...", "...X..."}) << 4 << 4 << 1 << 1 << 0 << 3;
        // Direction 3 runs to the right. From column 3 of a line over columns 2 to 5 there is one
        // disc behind and two ahead; the disc itself is counted in neither.
        QTest::newRow("milieu de ligne") << dessin({".XXXX.."}) << 3 << 1 << 3 << 3 << 1 << 2;
        QTest::newRow("bout de ligne") << dessin({".XXXX.."}) << 5 << 1 << 3 << 3 << 3 << 0;
        QTest::newRow("bord gauche") << dessin({"XXXX..."}) << 1 << 1 << 3 << 3 << 0 << 3;
        QTest::newRow("cinq") << dessin({"XXXXX.."}) << 3 << 1 << 3 << 3 << 2 << 2;
        QTest::newRow("sept") << dessin({"XXXXXXX"}) << 4 << 1 << 3 << 3 << 3 << 3;
        QTest::newRow("diagonale montante")
            << dessin({"...X...", "..XO...", ".XOO...", "XOOO..."}) << 4 << 4 << 4 << 4 << 3 << 0;
        QTest::newRow("verticale et horizontale")
            << dessin({"XXXX...", "OOOX...", "OOOX...", "XOOX..."}) << 4 << 4 << 1 << 1 << 0 << 3;
        // Player 2 has two lines through (3, 2): down from (1, 4) to (4, 1) and along row 2. The
        // result is 2, not 3, because a line in a lower-numbered direction takes precedence, as
        // the rows before and after this one also show.
        QTest::newRow("descendante et horizontale")
            << dessin({"O......", "XO.....", "XXOOOO.", "XXXOXX."}) << 3 << 2 << 2 << 2 << 2 << 1;
        QTest::newRow("horizontale et montante")
            << dessin({"......X", ".....XO", "....XOO", "XXXXOOO"}) << 4 << 1 << 3 << 3 << 3 << 0;
        // With no line the result is 0, and Direction and the two counts keep what the last
        // direction tried, 4, left there. The three discs in row 1 do not show in the counts.
        QTest::newRow("trois") << dessin({"XXX...."}) << 3 << 1 << 0 << 4 << 0 << 0;
        QTest::newRow("premier pion") << dessin({"...X..."}) << 4 << 1 << 0 << 4 << 0 << 0;
        QTest::newRow("arret sur l'autre joueur et le bord")
            << dessin({"...O...", "..XX...", ".XOO...", "XOOX..."}) << 2 << 2 << 0 << 4 << 1 << 1;
        // Behind (3, 3) the X at (2, 2) counts and the O at (1, 1) ends the walk. Ahead, (4, 4) is
        // empty, so the X beyond it at (5, 5) is not reached: 1 and 0.
        QTest::newRow("arret sur une case vide")
            << dessin({"....X..", "....O..", "..XOO..", ".XOXX..", "OOXOO.."}) << 3 << 3 << 0 << 4 << 1 << 0;
    }
    void alignement()
    {
        QFETCH(QStringList, dessin);
        QFETCH(int, colonne);
        QFETCH(int, ligne);
        QFETCH(int, resultat);
        QFETCH(int, direction);
        QFETCH(int, arriere);
        QFETCH(int, avant);
        TTetralune p;
        Dessiner(p, dessin);
        const TTetralune avantTest = p;
        // Taken from the grid, not from JoueurCourant(): the picture sits in grid 0, where
        // JoueurCourant() gives 2 even when the disc tested is player 1's.
        const quint8 v = p.Case(colonne, ligne);

        QCOMPARE(int(p.TesteAlignement(quint8(colonne), quint8(ligne))), resultat);
        QCOMPARE(int(p.Direction), direction);
        QCOMPARE(p.NbArriere, arriere);
        QCOMPARE(p.NbAvant, avant);
        QCOMPARE(int(p.Gagnant), resultat ? v : 0);
        QCOMPARE(std::memcmp(p.Grilles, avantTest.Grilles, sizeof p.Grilles), 0);

        if (resultat) {
            // The line as the blink walks it: every cell is the player's, and
            // the cells just past both ends are not.
            const int dc = DeltaColonne[p.Direction], dl = DeltaLigne[p.Direction];
            for (int i = -p.NbArriere; i <= p.NbAvant; ++i) {
                QVERIFY(TTetralune::DansGrille(colonne + i * dc, ligne + i * dl));
                QCOMPARE(p.Case(colonne + i * dc, ligne + i * dl), v);
            }
            // For a line over columns 2 to 5 tested from column 3, i is -2 and then 3, which gives
            // columns 1 and 6.
            for (int i : {-p.NbArriere - 1, p.NbAvant + 1}) {
                const int c = colonne + i * dc, l = ligne + i * dl;
                QVERIFY(!TTetralune::DansGrille(c, l) || p.Case(c, l) != v);
            }
        }
    }

    void directions()
    {
        for (int d = 1; d <= 8; ++d) {
            QCOMPARE(DeltaColonne[Opposee[d]], -DeltaColonne[d]);
            QCOMPARE(DeltaLigne[Opposee[d]], -DeltaLigne[d]);
            QCOMPARE(Opposee[Opposee[d]], d);
        }
        QCOMPARE(Opposee[0], 0);
    }

    void octetsApresUnCoup_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::newRow("colonne 1") << 1;
        QTest::newRow("colonne 4") << 4;
        QTest::newRow("colonne 7") << 7;
    }
    void octetsApresUnCoup()
    {
        QFETCH(int, colonne);
        TTetralune p;
        QCOMPARE(Jouer(p, colonne), 0);
        // 16 header bytes and 43 grids of 42 cells, grid 0 being the empty board: 16 + 43 * 42 =
        // 1822.
        QByteArray attendu(1822, '\0');
        attendu[0] = 1;
        attendu[4] = 1;
        attendu[5] = 1;
        // The move finds no line, and the line test then leaves 4, the last direction tried, which
        // the file stores as it is.
        attendu[14] = 4;
        // Grid 1 starts at 16 + 42 = 58, and cells run up each column before the next one begins.
        // Column 4 on row 1 is thus 58 + 6 * 3 = 76.
        attendu[58 + 6 * (colonne - 1)] = 1;
        QVERIFY(p.Sauvegarder(Chemin("un.vtl")));
        QCOMPARE(Lire(Chemin("un.vtl")), attendu);
    }

    void disposition()
    {
        TTetralune p;
        p.EnTete = -2;
        p.NumCoup = 42;
        p.NumCoupMax = 41;
        p.NbArriere = 0x12345678;
        p.NbAvant = -0x12345678;
        p.Direction = 3;
        p.Gagnant = 2;
        p.Cellule(0, 1, 1) = 1;
        p.Cellule(1, 1, 2) = 2;
        p.Cellule(3, 2, 5) = 2;
        p.Cellule(42, 7, 6) = 1;
        QByteArray attendu(1822, '\0');
        // The 32-bit fields are stored low byte first, negatives in two's complement: -2 gives FE
        // FF FF FF, and -0x12345678 is 0xEDCBA988, stored as 88 A9 CB ED.
        const char entete[16] = {'\xFE', '\xFF', '\xFF', '\xFF', 42, 41, 0x78, 0x56, 0x34, 0x12,
                                 '\x88', '\xA9', '\xCB', '\xED', 3, 2};
        attendu.replace(0, 16, QByteArray(entete, 16));
        attendu[16] = 1;
        attendu[59] = 2;
        attendu[152] = 2;
        attendu[1821] = 1;
        QVERIFY(p.Sauvegarder(Chemin("d.vtl")));
        QCOMPARE(Lire(Chemin("d.vtl")), attendu);
    }

    void tailleDuFichier_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("charge");
        const QByteArray image = PartieJouee("4455").VersOctets();
        QTest::newRow("vide") << QByteArray() << false;
        QTest::newRow("un octet") << image.left(1) << false;
        QTest::newRow("en-tete seul") << image.left(16) << false;
        QTest::newRow("1821 octets") << image.left(1821) << false;
        QTest::newRow("1822 octets") << image << true;
        // Bytes past the game would be refused if they were read as cells.
        QTest::newRow("1823 octets") << image + QByteArray(1, '\xFF') << true;
        QTest::newRow("40000 octets") << image + QByteArray(40000 - 1822, '\xFF') << true;
    }
    void tailleDuFichier()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, charge);
        QVERIFY(Ecrire(Chemin("t.vtl"), octets));
        TTetralune p = PartieJouee("1213141");
        const TTetralune avant = p;
        QCOMPARE(p.Charger(Chemin("t.vtl")), charge);
        if (charge)
            QCOMPARE(Ecart(p, PartieJouee("4455")), QString());
        else
            QCOMPARE(Ecart(p, avant), QString());
    }

    void fichierClairseme()
    {
        // A gigabyte of holes behind a valid game: only the game is read.
        const TTetralune partie = PartieJouee("4455");
        QFile f(Chemin("gros.vtl"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(partie.VersOctets()), 1822);
        QVERIFY(f.resize(qint64(1) << 30));
        f.close();
        TTetralune p;
        const qint64 avant = OctetsLus();
        QVERIFY(p.Charger(Chemin("gros.vtl")));
        const qint64 lus = OctetsLus() - avant;
        QCOMPARE(Ecart(p, partie), QString());
        if (avant < 0)
            QSKIP("this system does not count the bytes a process reads");
        // The limit leaves room for buffered reads and for the counter's own text, yet is far
        // below the gigabyte.
        QVERIFY2(lus < 65536, qPrintable(QStringLiteral("%1 bytes read").arg(lus)));
    }

    void fichierSpecial_data()
    {
        QTest::addColumn<TNoeud>("noeud");
        QTest::addColumn<bool>("avecPartie");
        QTest::newRow("FIFO sans écrivain") << TNoeud::Fifo << false;
        QTest::newRow("FIFO qui tient une partie") << TNoeud::Fifo << true;
        QTest::newRow("périphérique") << TNoeud::Peripherique << false;
        QTest::newRow("socket") << TNoeud::Socket << false;
    }
    void fichierSpecial()
    {
        EXIGER_NOEUDS();
#ifndef Q_OS_WIN
        // Neither loaded (whatever it holds) nor replaced, and never waited on.
        QFETCH(TNoeud, noeud);
        QFETCH(bool, avecPartie);
        const QString chemin = Chemin("noeud.vtl");
        if (!CreerNoeud(chemin, noeud))
            QSKIP("cannot make this node here (a device needs root)");
        // Taken before the load and the save, to be compared after both: the node must still be
        // the same one, not a regular file put in its place.
        const QByteArray empreinte = EmpreinteNoeud(chemin);
        const TTetralune partie = PartieJouee("4455");
        int ecrivain = -1;
        if (avecPartie) {
            // On Linux, opening a FIFO with O_RDWR succeeds without a process at the other end,
            // and the descriptor held open keeps the bytes in the pipe until they are read back
            // below.
            ecrivain = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(ecrivain >= 0);
            QCOMPARE(::write(ecrivain, partie.VersOctets().constData(), 1822), 1822);
        }
        TTetralune p = PartieJouee("1213141");
        const TTetralune avant = p;
        {
            TGardeFifo garde(chemin);
            QVERIFY(!p.Charger(chemin));
            QVERIFY(!partie.Sauvegarder(chemin));
            QVERIFY(!garde.Declenchee());
        }
        QCOMPARE(Ecart(p, avant), QString());
        QCOMPARE(EmpreinteNoeud(chemin), empreinte);
        if (avecPartie) {
            // Nothing was taken out of it either.
            char bloc[2000];
            QCOMPARE(::read(ecrivain, bloc, sizeof bloc), 1822);
            ::close(ecrivain);
        }
        QCOMPARE(QDir(dossier->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{QStringLiteral("noeud.vtl")});
#endif
    }

    void lienVersUnePartie()
    {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shell shortcut on Windows, a file of its own");
#endif
        // The link stays a link; its target is read, then replaced with its mode kept.
        const TTetralune partie = PartieJouee("4455");
        QVERIFY(QDir(dossier->path()).mkdir(QStringLiteral("parties")));
        const QString cible = Chemin("parties/vraie.vtl");
        QVERIFY(partie.Sauvegarder(cible));
        QVERIFY(QFile::setPermissions(cible, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The link text is relative and is resolved from the folder of the link, not from the
        // working folder.
        QVERIFY(QFile::link(QStringLiteral("parties/vraie.vtl"), Chemin("lien.vtl")));
        TTetralune p;
        QVERIFY(p.Charger(Chemin("lien.vtl")));
        QCOMPARE(Ecart(p, partie), QString());
        const TTetralune autre = PartieJouee("1213141");
        QVERIFY(autre.Sauvegarder(Chemin("lien.vtl")));
        QVERIFY(QFileInfo(Chemin("lien.vtl")).isSymLink());
        QCOMPARE(QFileInfo(Chemin("lien.vtl")).symLinkTarget(), QFileInfo(cible).absoluteFilePath());
        QCOMPARE(Lire(cible), autre.VersOctets());
        // On Unix, Qt reports the rights of the current user next to those of the owner, so the
        // expected set holds both.
        QCOMPARE(QFile::permissions(cible), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                | QFileDevice::WriteUser);
        QCOMPARE(QDir(Chemin("parties")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vraie.vtl")});
    }

    void lienVersUnNoeud()
    {
        EXIGER_NOEUDS();
        const QString chemin = Chemin("tube");
        QVERIFY(CreerNoeud(chemin, TNoeud::Fifo));
        QVERIFY(QFile::link(chemin, Chemin("lien.vtl")));
        const QByteArray empreinte = EmpreinteNoeud(chemin);
        TGardeFifo garde(chemin);
        TTetralune p;
        QVERIFY(!p.Charger(Chemin("lien.vtl")));
        QVERIFY(!p.Sauvegarder(Chemin("lien.vtl")));
        QVERIFY(!garde.Declenchee());
        QVERIFY(QFileInfo(Chemin("lien.vtl")).isSymLink());
        QCOMPARE(EmpreinteNoeud(chemin), empreinte);
    }

    void fichierAbsent()
    {
        TTetralune p = PartieJouee("1213141");
        const TTetralune avant = p;
        QVERIFY(!p.Charger(Chemin("absent.vtl")));
        QVERIFY(!QFile::exists(Chemin("absent.vtl")));
        QVERIFY(!p.Charger(dossier->path()));
        QVERIFY(!p.Charger(QString()));
        QCOMPARE(Ecart(p, avant), QString());
        QVERIFY(Contenu(dossier->path()).isEmpty());
    }

    void allerRetour_data()
    {
        QTest::addColumn<TTetralune>("partie");
        // Ten moves, four back, a move in column 7, one more back: NumCoup is 6 while NumCoupMax
        // is still 10. The file must carry the grids after the current one, or going forward again
        // would be lost.
        TTetralune abandon = PartieJouee("1234567123");
        abandon.NumCoup -= 4;
        Jouer(abandon, 7);
        abandon.NumCoup -= 1;
        QTest::newRow("ligne abandonnee") << abandon;
        QTest::newRow("partie gagnee") << PartieJouee("1213141");
        QTest::newRow("plateau plein") << PartieJouee(PlateauPlein);
        TTetralune entete;
        entete.EnTete = -123456789;
        entete.NumCoup = 7;
        entete.NumCoupMax = 3;
        entete.NbArriere = INT_MIN;
        entete.NbAvant = INT_MAX;
        entete.Direction = 4;
        QTest::newRow("en-tete inhabituel") << entete;
    }
    void allerRetour()
    {
        QFETCH(TTetralune, partie);
        QVERIFY(partie.Sauvegarder(Chemin("ar.vtl")));
        QCOMPARE(QFileInfo(Chemin("ar.vtl")).size(), 1822);
        TTetralune lue;
        QVERIFY(lue.Charger(Chemin("ar.vtl")));
        QCOMPARE(Ecart(lue, partie), QString());
    }

    void limites_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("charge");
        const QByteArray base = PartieJouee("334455").VersOctets();
        const QByteArray plein = PartieJouee(PlateauPlein).VersOctets();
        // Takes the image by value, so each row patches its own copy of base or plein. The pairs
        // are byte offset and new value.
        auto avec = [](QByteArray image, std::initializer_list<std::pair<int, int>> octets) {
            for (auto [i, v] : octets)
                image[i] = char(v);
            return image;
        };
        // Works out to 1821, the last byte of the file: grid 42, column 7, row 6. In the full
        // board it is the cell filled by move 42.
        const int hautColonne7Grille42 = 16 + 42 * 42 + 6 * 6 + 5;
        QTest::newRow("NumCoup 43") << avec(base, {{4, 43}}) << false;
        QTest::newRow("NumCoup 255") << avec(base, {{4, 255}}) << false;
        QTest::newRow("NumCoupMax 43") << avec(base, {{5, 43}}) << false;
        QTest::newRow("Gagnant 3") << avec(base, {{15, 3}}) << false;
        QTest::newRow("case 3 en grille 0") << avec(base, {{16, 3}}) << false;
        QTest::newRow("case 255 en grille 42") << avec(base, {{1821, 255}}) << false;
        // Grid 42 is empty in this game, so at move 42 the columns would still be open, and the
        // next move would need a grid 43 that the record does not have. Hence the refusal.
        QTest::newRow("grille 42 jouable par NumCoup") << avec(base, {{4, 42}}) << false;
        QTest::newRow("grille 42 jouable par NumCoupMax") << avec(base, {{5, 42}}) << false;
        QTest::newRow("plateau plein sauf une case")
            << avec(plein, {{hautColonne7Grille42, 0}}) << false;
        // NumCoup 41 is fine by itself, but NumCoupMax is 42, and stepping forward would reach
        // that grid with its hole.
        QTest::newRow("plateau plein sauf une case, en avant")
            << avec(plein, {{4, 41}, {hautColonne7Grille42, 0}}) << false;

        QTest::newRow("valide") << base << true;
        QTest::newRow("EnTete 0") << avec(base, {{0, 0}}) << true;
        QTest::newRow("EnTete -1") << avec(base, {{0, 255}, {1, 255}, {2, 255}, {3, 255}}) << true;
        QTest::newRow("NumCoup au-dessus de NumCoupMax") << avec(base, {{4, 6}, {5, 2}}) << true;
        // Offset 99 is the top of column 7 in grid 1. A disc there follows from no move, yet the
        // load accepts it: it does not ask that each grid continue the one before.
        QTest::newRow("grilles sans suite") << avec(base, {{16 + 42 + 41, 2}}) << true;
        // Direction 200 and a negative NbArriere (top byte 0x80 at offset 9) are accepted: a load
        // does not refuse odd alignment fields.
        QTest::newRow("alignement quelconque") << avec(base, {{14, 200}, {6, 0xFB}, {9, 0x80}}) << true;
        QTest::newRow("plateau plein") << plein << true;
        // An empty grid 42 is accepted here because a winner closes the columns, so no move 43 can
        // follow.
        QTest::newRow("grille 42 vide mais gagnant") << avec(base, {{4, 42}, {15, 1}}) << true;
    }
    void limites()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, charge);
        QVERIFY(Ecrire(Chemin("l.vtl"), octets));
        TTetralune p = PartieJouee("1213141");
        const TTetralune avant = p;
        QCOMPARE(p.Charger(Chemin("l.vtl")), charge);
        if (charge)
            QCOMPARE(p.VersOctets(), octets);
        else
            QCOMPARE(Ecart(p, avant), QString());
    }

    void remplaceLeFichier()
    {
        const TTetralune p = PartieJouee("12");
        QVERIFY(p.Sauvegarder(Chemin("neuf.vtl")));
        QCOMPARE(Lire(Chemin("neuf.vtl")), p.VersOctets());
        // Longer than 1822 bytes, so writing over the start of the old file without cutting it
        // would leave a tail of x.
        QVERIFY(Ecrire(Chemin("ancien.vtl"), QByteArray(5000, 'x')));
        QVERIFY(p.Sauvegarder(Chemin("ancien.vtl")));
        QCOMPARE(Lire(Chemin("ancien.vtl")), p.VersOctets());
        QCOMPARE(Contenu(dossier->path()).keys(), QStringList({"ancien.vtl", "neuf.vtl"}));
    }

    // Saving again keeps the mode the saved game had, whatever the new
    // file was made with or the umask would give.
    void modeGarde_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0644") << 0644;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0604") << 0604;
    }
    void modeGarde()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no POSIX modes");
#else
        QFETCH(int, mode);
        const QByteArray nom = QFile::encodeName(Chemin("p.vtl"));
        QVERIFY(PartieJouee("4455").Sauvegarder(Chemin("p.vtl")));
        QCOMPARE(::chmod(nom.constData(), mode_t(mode)), 0);
        const TTetralune autre = PartieJouee("1213141");
        QVERIFY(autre.Sauvegarder(Chemin("p.vtl")));
        QCOMPARE(Lire(Chemin("p.vtl")), autre.VersOctets());
        struct stat etat;
        QCOMPARE(::stat(nom.constData(), &etat), 0);
        QCOMPARE(QString::number(etat.st_mode & 07777, 8), QString::number(mode, 8));
#endif
    }

    // A saved game the player made read-only is left as it is, even for root.
    void lectureSeule_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("parUnLien");
        QTest::newRow("0444") << 0444 << false;
        QTest::newRow("0400") << 0400 << false;
        QTest::newRow("0555") << 0555 << false;
        QTest::newRow("0444, through a link") << 0444 << true;
    }
    void lectureSeule()
    {
        QFETCH(int, mode);
        QFETCH(bool, parUnLien);
#ifdef Q_OS_WIN
        if (parUnLien)
            QSKIP("QFile::link makes a shell shortcut on Windows, a file of its own");
#endif
        const QString cible = Chemin("p.vtl");
        QVERIFY(PartieJouee("4455").Sauvegarder(cible));
        QCOMPARE(::chmod(QFile::encodeName(cible).constData(), mode_t(mode)), 0);
        const QString chemin = parUnLien ? Chemin("lien.vtl") : cible;
        if (parUnLien)
            QVERIFY(QFile::link(QStringLiteral("p.vtl"), chemin));
        const auto avant = Contenu(dossier->path());
        QVERIFY(!PartieJouee("1213141").Sauvegarder(chemin));
        QCOMPARE(Contenu(dossier->path()), avant);
#ifdef Q_OS_WIN
        QVERIFY(!QFileInfo(cible).isWritable()); // of a mode, Windows keeps the read-only attribute
#else
        QCOMPARE(Mode(cible), mode_t(mode));
#endif
    }

    // The longest name a file may have is saved, new or over a game.
    void nomLePlusLong_data()
    {
        QTest::addColumn<QString>("nom");
        // 251 + 4 = 255 bytes, the usual limit for one name. A temporary named by adding something
        // to this name would be too long, so saving cannot depend on one.
        QTest::newRow("255 ASCII bytes") << QString(251, u'p') + QStringLiteral(".vtl");
        QTest::newRow("255 bytes, two per letter") << QStringLiteral("x") + QString(125, u'é') + QStringLiteral(".vtl");
    }
    void nomLePlusLong()
    {
        QFETCH(QString, nom);
#ifndef Q_OS_WIN // names are UTF-16 there, 255 units at most
        QCOMPARE(QFile::encodeName(nom).size(), 255);
#endif
        const TTetralune premiere = PartieJouee("4455");
        const TTetralune seconde = PartieJouee("1213141");
        QVERIFY(premiere.Sauvegarder(Chemin(nom)));
        QCOMPARE(Lire(Chemin(nom)), premiere.VersOctets());
        QVERIFY(seconde.Sauvegarder(Chemin(nom)));
        TTetralune p;
        QVERIFY(p.Charger(Chemin(nom)));
        QCOMPARE(Ecart(p, seconde), QString());
        QCOMPARE(Contenu(dossier->path()).keys(), QStringList{nom});
    }

    void sauvegardeImpossible_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("dossier") << "dossier";
        QTest::newRow("sous un fichier") << "fichier/p.vtl";
        QTest::newRow("dossier absent") << "absent/p.vtl";
        QTest::newRow("nom vide") << "";
    }
    void sauvegardeImpossible()
    {
        QFETCH(QString, nom);
        QVERIFY(QDir(dossier->path()).mkdir("dossier"));
        QVERIFY(Ecrire(Chemin("dossier/garde.vtl"), "dedans"));
        QVERIFY(Ecrire(Chemin("fichier"), "ordinaire"));
        const auto avant = Contenu(dossier->path());
        // Chemin() would put the folder's path in front of an empty name, so the null string is
        // passed as it is.
        const QString chemin = nom.isEmpty() ? QString() : Chemin(nom);
        QVERIFY(!PartieJouee("12").Sauvegarder(chemin));
        QCOMPARE(Contenu(dossier->path()), avant);
    }

    void echecGardeLAncienFichier()
    {
        EXIGER_LIMITE_TAILLE();
        const QByteArray ancien = PartieJouee("4455").VersOctets() + "et la suite";
        QVERIFY(Ecrire(Chemin("p.vtl"), ancien));
        const auto avant = Contenu(dossier->path());
        bool ecrit;
        {
            // 1000 is below the 1822 bytes of a game, so the save has to fail. The block ends
            // before the checks, so that they run after limite is destroyed.
            LimiteTailleFichier limite(1000);
            QVERIFY(limite.ok);
            ecrit = PartieJouee("1213141").Sauvegarder(Chemin("p.vtl"));
        }
        QVERIFY(!ecrit);
        // The old game is still there, whole, and no temporary is left over.
        QCOMPARE(Contenu(dossier->path()), avant);
    }
};

QTEST_GUILESS_MAIN(TstBasetl)
#include "tst_basetl.moc"
