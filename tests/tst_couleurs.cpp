// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialog and VTL.ini: what start-up reads and writes, what each
// button applies, what a failed write leaves behind, and how a screen reader
// names each colour.

#include "support/bureau_isole.h"
#include "support/fichiers.h"
#include "window/essai_form_main.h"
#include "support/faux_interactions.h"

#include "colours/tabcouleurs.h"
#include "files/chemin_brut.h"
#include "files/dossier_accueillant.h"
#include "settings/couleurs_f.h"
#include "settings/dossiers_systeme.h"
#include "settings/forme_couleur.h"
#include "settings/nom_couleur.h"
#include "window/main_f.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_LINUX
#include "support/limite_taille_fichier.h"
#include "support/fichiers_non_reguliers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Colours are numbers of the form 0x00BBGGRR. In decimal, as VTL.ini stores them, these two are
// 65280 and 8421504, the values found in the tables below.
constexpr quint32 Vert = 0x00FF00;
constexpr quint32 Gris = 0x808080;

// Also records the custom slots it is given, and changes one when it confirms.
class TFauxCouleurs : public TFauxInteractions
{
public:
    // One entry per opening of the colour picker, copied before the picker can change the slots.
    QList<CouleursPerso> persoVus;

    std::optional<quint32> Couleur(QWidget* parent, quint32 initiale, CouleursPerso& perso) override
    {
        persoVus.append(perso);
        const auto choisie = TFauxInteractions::Couleur(parent, initiale, perso);
        // A cancelled choice has no value and leaves the slots alone. A confirmed one goes into
        // slot 4, which lets a later opening show whether the change was kept.
        if (choisie)
            perso[4] = *choisie;
        return choisie;
    }
};

// Empty lines are dropped but the section heading counts: a file with the four keys alone has 5
// lines.
QStringList Lignes(const QString& chemin)
{
    return QString::fromUtf8(Lire(chemin)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The four key lines, in decimal and without the heading, for tests that do not care about their
// order.
QStringList LignesAttendues(const TCouleurs& c)
{
    return {QStringLiteral("Fond=%1").arg(c.Fond), QStringLiteral("Plateau=%1").arg(c.Plateau),
            QStringLiteral("Joueur1=%1").arg(c.Joueur1), QStringLiteral("Joueur2=%1").arg(c.Joueur2)};
}

// What the program is using now: the background comes from the window, the other three from the
// global table. The order is that of TCouleurs' members, as the braces fill them by position.
TCouleurs Appliquees(const TFormMain& main)
{
    return {Essai(main).Color(), TabCouleurs[0], TabCouleurs[1], TabCouleurs[2]};
}

// What the dialog's swatches show, which can differ from the applied colours until "Appliquer" or
// "Valider" is pressed.
TCouleurs Affichees(const TFormCouleurs& d)
{
    return {d.ShapeFond->Couleur(), d.Shape0->Couleur(), d.Shape1->Couleur(), d.Shape2->Couleur()};
}

// Finds a button by object name and stops the whole run when there is none, as the callers use the
// pointer without testing it.
QPushButton* Bouton(const TFormCouleurs& d, const char* nom)
{
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(nom));
    if (!b)
        qFatal("no button %s", nom);
    return b;
}

// The bytes read from the low end: FF red, 80 green, 00 blue. It has no name of its own, so its
// spoken form is "rouge 255, vert 128, bleu 0".
constexpr quint32 Orange = 0x0080FF;

// The four "Changer" buttons, in the swatches' order.
constexpr const char* Boutons[4] = {"ButtonFond", "Button0", "Button1", "Button2"};

// What a screen reader reads of each "Changer" button.
QStringList Noms(const TFormCouleurs& d)
{
    // Takes the accessible name and not the button's text, which is "Changer" on all four and
    // tells a listener nothing.
    QStringList noms;
    for (const char* nom : Boutons)
        noms << QAccessible::queryAccessibleInterface(Bouton(d, nom))->text(QAccessible::Name);
    return noms;
}

// Joins each fixed label to its colour, in the same order as Boutons, so that the lists can be
// compared whole.
QStringList NomsAttendus(const QString& fond, const QString& plateau, const QString& joueur1,
                         const QString& joueur2)
{
    return {QStringLiteral("Couleur du fond : ") + fond, QStringLiteral("Couleur du plateau : ") + plateau,
            QStringLiteral("Couleur du joueur 1 : ") + joueur1, QStringLiteral("Couleur du joueur 2 : ") + joueur2};
}

// The names of the default colours: 0 is black, 16711680 blue, 65535 yellow and 255 red.
const QStringList NomsDefaut = NomsAttendus(QStringLiteral("noir"), QStringLiteral("bleu"), QStringLiteral("jaune"),
                                            QStringLiteral("rouge"));

// What start-up writes when it finds no usable file: the heading, then the four default colours in
// decimal, in the program's key order.
const QByteArray IniDefaut = "[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";

// When set, this variable makes the test binary behave as the program's start-up instead of
// running tests. main looks at it.
const char* const VariableDemarrage = "VTL_TEST_COULEURS_DEMARRAGE";
// A child that only probes the folder it names, and says "oui" or "non".
const char* const VariableSonde = "VTL_TEST_SONDE";

} // namespace

// For QCOMPARE's messages.
char* toString(const TCouleurs& c)
{
    // QCOMPARE frees the text with delete[], so it must come from qstrdup. Callers outside
    // QCOMPARE hold it in a unique_ptr<char[]> for the same reason. Each colour is padded to six
    // hexadecimal digits: 65280 prints as 00ff00.
    return qstrdup(QStringLiteral("{Fond %1, Plateau %2, Joueur1 %3, Joueur2 %4}")
                       .arg(c.Fond, 6, 16, QLatin1Char('0'))
                       .arg(c.Plateau, 6, 16, QLatin1Char('0'))
                       .arg(c.Joueur1, 6, 16, QLatin1Char('0'))
                       .arg(c.Joueur2, 6, 16, QLatin1Char('0'))
                       .toLatin1()
                       .constData());
}

// Lets TCouleurs be a column of a data table. The macro specialises a Qt template and must stand
// outside any namespace, which is why the unnamed one is closed above and opened again below.
Q_DECLARE_METATYPE(TCouleurs)

namespace {

// The child: the program's start-up, VTL.ini in its usual place.  Prints
// the colours applied, then each box as its caption and text.
int DemarrerCouleurs()
{
    // Created before the window so that a box asked for during start-up is recorded, and destroyed
    // after it.
    TFauxInteractions faux;
    TFormMain main;
    // No path is given, so the program finds the place of VTL.ini by itself. That choice is what
    // the parent test examines.
    main.CreerFormCouleurs();
    std::unique_ptr<char[]> couleurs(toString(Appliquees(main)));
    // The parent compares this output word for word: first the colours, then one line per box with
    // its title and text separated by a tab.
    std::printf("%s\n", couleurs.get());
    for (const TFauxInteractions::MessageVu& m : faux.messages)
        std::printf("%s\t%s\n", qPrintable(m.titre), qPrintable(m.texte));
    return 0;
}

} // namespace

// A test usually writes a VTL.ini, runs start-up through Demarrer, works the dialog's buttons, and
// compares three things: the applied colours, the swatches and the bytes of the file. Boxes and
// colour choices go through faux, which answers from a list and records what it was asked. Cases
// that need another user, a read-only folder or a changed library run this same program again as a
// child, with an environment variable to say what it should do.
class TestCouleurs : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    // Made anew for each row, unlike donnees, which serves the whole run. No settings file can
    // pass from one row to the next.
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TFauxCouleurs> faux;
    std::unique_ptr<TFormMain> main;
    // Belongs to the window, so it is never deleted here and is set back to null once the window
    // is gone.
    TFormCouleurs* dialogue = nullptr;

    // Usable between init and cleanup only, while dossier holds a folder.
    QString CheminIni() const { return dossier->filePath(QStringLiteral("VTL.ini")); }

    // Start-up as the program does it: the main window, then the dialog, then the first showing.
    TFormCouleurs& Demarrer(const QString& cheminIni)
    {
        main = std::make_unique<TFormMain>();
        dialogue = main->CreerFormCouleurs(cheminIni);
        return *dialogue;
    }

    // Shows the window at a known size for the tests that read pixels. Adding the menu bar's
    // height keeps the space below it at 466 whatever the style's bar measures.
    void Montrer()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->resize(392, 466 + main->menuBar()->height());
        // The resize and its repaint must be over before the image is read.
        QCoreApplication::processEvents();
    }

    // Samples the board's left edge, 5 pixels below its top, in the image the window paints from.
    // It shows the painted colour, not just the stored one.
    QColor CouleurGrille() const
    {
        return Essai(*main).ImageClient().pixelColor(Essai(*main).GauchePlateau(), Essai(*main).HautPlateau() + 5);
    }

    // Requires exactly one box so far, with this title and this path in it. EcartErreur describes
    // the difference, and an empty text means a match. The path is given in the platform's own
    // separators.
    void VerifierEchec(const QString& chemin)
    {
        QCOMPARE(faux->messages.size(), 1);
        QCOMPARE(faux->EcartErreur(0, QStringLiteral("Valdrec's Tetralune"),
                                   QStringLiteral("Impossible d'écrire dans %1.").arg(QDir::toNativeSeparators(chemin))),
                 QString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        IsolerBureau(donnees);
    }

    // Runs before each row. faux must exist before Demarrer, because start-up can already ask for
    // a box.
    void init()
    {
        dossier = std::make_unique<QTemporaryDir>();
        QVERIFY(dossier->isValid());
        faux = std::make_unique<TFauxCouleurs>();
    }

    void cleanup()
    {
        // The window goes first, while faux and the folder it may use still exist.
        main.reset(); // and the dialog with it
        dialogue = nullptr;
        faux.reset();
        dossier.reset();
        // The colour table is global and outlives the window. Without this, a green board from one
        // test would be the starting colour of the next.
        TabCouleurs[0] = CouleurPlateauDefaut;
        TabCouleurs[1] = CouleurJoueur1Defaut;
        TabCouleurs[2] = CouleurJoueur2Defaut;
    }

    // Each row gives the file before start-up, the colours it must lead to, and the exact bytes
    // start-up must leave. The written form is part of the contract: a key already there is
    // rewritten in place, and the missing ones are added at the section's end.
    void demarrage_data()
    {
        QTest::addColumn<QByteArray>("contenu"); // null: no file
        QTest::addColumn<TCouleurs>("attendues");
        QTest::addColumn<QByteArray>("ecrit");

        const TCouleurs defaut;
        // Starts from the default colours and changes only what the row names, so a row shows just
        // its differences.
        auto avec = [](auto changer) {
            TCouleurs c;
            changer(c);
            return c;
        };
        QTest::newRow("sans fichier")
            << QByteArray() << defaut
            << QByteArray("[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n");
        // 0x00FF00 is written back as 65280 on its own line, and the three missing keys follow it
        // in the usual order.
        QTest::newRow("Joueur2 en hexadécimal")
            << QByteArray("[Couleurs]\nJoueur2=0x00FF00\n") << avec([](TCouleurs& c) { c.Joueur2 = Vert; })
            << QByteArray("[Couleurs]\nJoueur2=65280\nFond=0\nPlateau=16711680\nJoueur1=65535\n");
        // A value that is no number falls back to its default, and the default replaces the text
        // in the file.
        QTest::newRow("Plateau pas un nombre")
            << QByteArray("[Couleurs]\nPlateau=bleu\n") << defaut
            << QByteArray("[Couleurs]\nPlateau=16711680\nFond=0\nJoueur1=65535\nJoueur2=255\n");
        // Both prefixes are read as hexadecimal, in either case, and blanks around a key or a
        // value are allowed: $808080 becomes 8421504 and 0X00ff00 becomes 65280.
        QTest::newRow("préfixes $ et 0X, blancs")
            << QByteArray("[Couleurs]\nFond=$808080\nPlateau = 0X00ff00\nJoueur1=  255 \n")
            << avec([](TCouleurs& c) { c.Fond = Gris; c.Plateau = Vert; c.Joueur1 = 0xFF; })
            << QByteArray("[Couleurs]\nFond=8421504\nPlateau=65280\nJoueur1=255\nJoueur2=255\n");
        // 16777215 is 0xFFFFFF, the highest value accepted, in three spellings.
        QTest::newRow("blanc, la plus haute couleur")
            << QByteArray("[Couleurs]\nFond=16777215\nPlateau=0xFFFFFF\nJoueur1=$ffffff\n")
            << avec([](TCouleurs& c) { c.Fond = c.Plateau = c.Joueur1 = 0xFFFFFF; })
            << QByteArray("[Couleurs]\nFond=16777215\nPlateau=16777215\nJoueur1=16777215\nJoueur2=255\n");
        // One past the limit, below zero, and a number with a fourth byte are all refused. They
        // are not cut down to 24 bits: each key gets its default.
        QTest::newRow("hors de 0 à 0xFFFFFF")
            << QByteArray("[Couleurs]\nFond=16777216\nPlateau=-1\nJoueur1=$FFFFFFFF\nJoueur2=0x1000000\n") << defaut
            << QByteArray("[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n");
        // A prefix without digits is no number. The last line has no "=", so it is not a key and
        // stays as it was, after the rewritten Joueur2.
        QTest::newRow("vide, liste, préfixe seul, sans =")
            << QByteArray("[Couleurs]\nFond=\nPlateau=1,2\nJoueur1=$\nJoueur2=0x\nJoueur2\n") << defaut
            << QByteArray("[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\nJoueur2\n");
        // A commented key is not read. The new keys go after the section's last filled line and
        // before the blank one, and the last line gains the line end it lacked.
        QTest::newRow("autres sections, commentaires et blancs gardés")
            << QByteArray("; réglages\n[Autre]\ncle=valeur\n\n[Couleurs]\n;Fond=8421504\nZoom=2\n\n[Fin]\nx=1")
            << defaut
            << QByteArray("; réglages\n[Autre]\ncle=valeur\n\n[Couleurs]\n;Fond=8421504\nZoom=2\nFond=0\n"
                          "Plateau=16711680\nJoueur1=65535\nJoueur2=255\n\n[Fin]\nx=1\n");
        // The section and key names match whatever their case, and quotes around a number are
        // dropped. Keys are rewritten in the program's spelling, while the heading, the byte order
        // mark and the CRLF line ends are kept.
        QTest::newRow("casse, guillemets, CRLF, BOM")
            << QByteArray("\xEF\xBB\xBF[ couleurs ]\r\nJOUEUR1=65280\r\nfond=\"8421504\"\r\n")
            << avec([](TCouleurs& c) { c.Joueur1 = Vert; c.Fond = Gris; })
            << QByteArray("\xEF\xBB\xBF[ couleurs ]\r\nJoueur1=65280\r\nFond=8421504\r\nPlateau=16711680\r\n"
                          "Joueur2=255\r\n");
        // A heading without its closing bracket opens no section, so the Fond under it is ignored.
        // With two proper sections only the first is read and completed: the Joueur1 of the second
        // neither applies nor changes.
        QTest::newRow("section mal fermée, puis la première seule lue")
            << QByteArray("[Couleurs\nFond=8421504\n[Couleurs]\nPlateau=65280\n[Couleurs]\nJoueur1=65280\n")
            << avec([](TCouleurs& c) { c.Plateau = Vert; })
            << QByteArray("[Couleurs\nFond=8421504\n[Couleurs]\nPlateau=65280\nFond=0\nJoueur1=65535\n"
                          "Joueur2=255\n[Couleurs]\nJoueur1=65280\n");

        // Long files: every line is walked, the keys go to the section's end.
        QByteArray lignes;
        // Two hundred thousand unknown keys between the known one and the place where the missing
        // ones belong.
        for (int i = 0; i < 200000; ++i)
            lignes += "cle" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        // The three new keys come after the last of the long list and before the two empty lines
        // that end the section.
        QTest::newRow("200 000 lignes dans la section")
            << "[Couleurs]\nJoueur2=0x00FF00\n" + lignes + "\n\n[Fin]\n"
            << avec([](TCouleurs& c) { c.Joueur2 = Vert; })
            << "[Couleurs]\nJoueur2=65280\n" + lignes + "Fond=0\nPlateau=16711680\nJoueur1=65535\n\n\n[Fin]\n";
        // 1 << 20 is 1048576 line ends, each of them an empty line before any section.
        const QByteArray vides(1 << 20, '\n');
        QTest::newRow("un million de lignes vides, puis la section")
            << vides + "[Couleurs]\nPlateau=$00FF00\n" << avec([](TCouleurs& c) { c.Plateau = Vert; })
            << vides + "[Couleurs]\nPlateau=65280\nFond=0\nJoueur1=65535\nJoueur2=255\n";
        // With no section at all, the heading and the four keys are added after the empty lines,
        // which are kept.
        QTest::newRow("un million de lignes vides, sans section")
            << vides << defaut
            << vides + "[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";
        // Read up to its bound; past it, no file of ours: replaced whole.
        const QByteArray fin = "[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=65280\n";
        // Padded with line ends so that the total is exactly TailleIniMaximale. The end is already
        // in its final form, so start-up must write back the same bytes.
        const QByteArray aLaBorne = QByteArray(TailleIniMaximale - fin.size(), '\n') + fin;
        QTest::newRow("à la borne") << aLaBorne << avec([](TCouleurs& c) { c.Joueur2 = Vert; }) << aLaBorne;
        // One more byte and the content is not used: the green Joueur2 is ignored, the defaults
        // apply, and the file is replaced by the default one.
        QTest::newRow("un octet au-delà") << '\n' + aLaBorne << defaut << IniDefaut;
    }

    void demarrage()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(TCouleurs, attendues);
        QFETCH(QByteArray, ecrit);
        // Null means that no file is made. An empty QByteArray compares equal to a null one, so
        // isNull is what tells them apart.
        if (!contenu.isNull())
            QVERIFY(Ecrire(CheminIni(), contenu));

        TFormCouleurs& d = Demarrer(CheminIni());
        // The colours in use and the dialog's swatches are compared separately, since start-up has
        // to set both.
        QCOMPARE(Appliquees(*main), attendues);
        QCOMPARE(Affichees(d), attendues);
        QVERIFY(faux->messages.isEmpty());
        // Compared byte for byte, so a change to order, line ends or spacing shows up here.
        QCOMPARE(Lire(CheminIni()), ecrit);
    }

    void demarrageEcritureImpossible_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("VTL.ini est un dossier") << QStringLiteral("dossier");
        // A plain file named "bin" stands where the folder should be, so no path below it can be
        // created.
        QTest::newRow("son dossier est un fichier") << QStringLiteral("fichier");
#ifdef Q_OS_LINUX
        // The limit on file size stands in for a full disk: the write begins but cannot finish.
        QTest::newRow("fichier trop grand pour le disque") << QStringLiteral("plein");
        // Never waited on, read as no file, and never replaced.
        QTest::newRow("VTL.ini est une FIFO") << QStringLiteral("fifo");
        QTest::newRow("VTL.ini est un périphérique") << QStringLiteral("peripherique");
#endif
    }

    // The box, the colours applied all the same, the old file as it was, and start-up goes on.
    void demarrageEcritureImpossible()
    {
        QFETCH(QString, cas);
        // Not const, because the case where a file takes the folder's place points to another
        // path.
        QString chemin = CheminIni();
        TCouleurs attendues;
        QByteArray ancien;
        if (cas == QLatin1String("dossier")) {
            // The folder named VTL.ini is given a folder inside, which lets the test see
            // afterwards that nothing was cleared away to make room.
            QVERIFY(QDir().mkpath(chemin + QStringLiteral("/garde")));
        } else if (cas == QLatin1String("fichier")) {
            QVERIFY(Ecrire(dossier->filePath(QStringLiteral("bin")), "rien"));
            chemin = dossier->filePath(QStringLiteral("bin/VTL.ini"));
#ifdef Q_OS_LINUX
        } else if (cas == QLatin1String("fifo") || cas == QLatin1String("peripherique")) {
            if (!CreerNoeud(chemin, cas == QLatin1String("fifo") ? TNoeud::Fifo : TNoeud::Peripherique))
                QSKIP("cannot make this node here (a device needs root)");
            // Taken before start-up, to show afterwards that the node is the same one.
            ancien = EmpreinteNoeud(chemin);
#endif
        } else {
            // An old file that the new one would outgrow.
            ancien = "[Couleurs]\nJoueur2=$00FF00\n[Notes]\ntexte=" + QByteArray(300, 'x') + "\n";
            // Rewriting this file would add 36 bytes: 38 for the three missing keys, less 2 for
            // the shorter form of the green.
            QVERIFY(Ecrire(chemin, ancien));
            // Only writing fails in this case. The file can be read, so its green must still be
            // applied.
            attendues.Joueur2 = Vert;
        }

#ifdef Q_OS_LINUX
        if (cas == QLatin1String("plein")) {
            // Leaves room for 10 bytes more where 36 are needed. The object lives in this block
            // only, so the limit covers start-up and not the checks after it.
            const LimiteTailleFichier limite(rlim_t(ancien.size() + 10));
            QVERIFY(limite.ok);
            Demarrer(chemin);
        } else {
            // Opening a FIFO with no one at the other end can block for good. The guard must not
            // have been needed, which shows that start-up did not wait on the node.
            const TGardeFifo garde(chemin);
            Demarrer(chemin);
            QVERIFY(!garde.Declenchee());
        }
#else
        Demarrer(chemin);
#endif

        VerifierEchec(chemin);
        QCOMPARE(Appliquees(*main), attendues);
        if (cas == QLatin1String("dossier"))
            QVERIFY(QFileInfo(chemin + QStringLiteral("/garde")).isDir());
        else if (cas == QLatin1String("fichier"))
            QCOMPARE(Lire(dossier->filePath(QStringLiteral("bin"))), QByteArray("rien"));
#ifdef Q_OS_LINUX
        else if (cas == QLatin1String("fifo") || cas == QLatin1String("peripherique"))
            QCOMPARE(EmpreinteNoeud(chemin), ancien);
#endif
        else {
            QCOMPARE(Lire(chemin), ancien);
            // No other entry, hidden ones included: a half-written temporary file must not be left
            // behind.
            QCOMPARE(QDir(dossier->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("VTL.ini")});
        }

        // The program goes on: the window shows, painted in the applied colours.
        Montrer();
        // The board is the default colour in all the cases, as none of the old files names
        // Plateau.
        Essai(*main).MenuItemPartieNouvelleClick();
        QCOMPARE(CouleurGrille(), VersQColor(CouleurPlateauDefaut));
    }

    // A program whose folder takes no file, or that the system's own folders
    // hold (a system-wide install, where root could write): no box, the
    // colours kept in the player's own settings, first read from a VTL.ini
    // beside the program when there is one.  The program is this test again,
    // under a read-only bind of its folder, which stops root too, or under a
    // writable one in a system folder.
    void dossierProgrammeEnLectureSeule_data()
    {
        // The first columns describe the installation, the next two the files that exist before,
        // and the last three what must be in use and on disk afterwards.
        QTest::addColumn<bool>("lectureSeule");           // the program's folder
        QTest::addColumn<QString>("systeme");             // the system folder that holds it; empty: none
        QTest::addColumn<bool>("xdg");                    // XDG_CONFIG_HOME absolute, else relative (ignored)
        QTest::addColumn<bool>("configurationEcrivable"); // the player's settings folder
        QTest::addColumn<QByteArray>("aCote");            // VTL.ini beside the program; null: none
        QTest::addColumn<QByteArray>("joueur");           // the player's own VTL.ini; null: none
        QTest::addColumn<TCouleurs>("attendues");
        QTest::addColumn<QByteArray>("aCoteApres");
        QTest::addColumn<QByteArray>("joueurApres");

        const QByteArray vert = "[Couleurs]\nJoueur2=0x00FF00\n";
        // Already in the form the program writes, so a rewrite leaves it unchanged and it can
        // serve as both the file before and the file after.
        const QByteArray gris = "[Couleurs]\nFond=8421504\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";
        TCouleurs joueur2Vert;
        joueur2Vert.Joueur2 = Vert;
        TCouleurs fondGris;
        fondGris.Fond = Gris;
        // With nothing to read, the defaults apply and are written to the player's folder. The
        // program's folder stays empty.
        QTest::newRow("sans VTL.ini") << true << QString() << true << true << QByteArray() << QByteArray() << TCouleurs()
                                      << QByteArray() << IniDefaut;
        // A relative XDG_CONFIG_HOME is ignored, so the file belongs under .config in the home
        // folder.
        QTest::newRow("XDG_CONFIG_HOME relatif : ~/.config")
            << true << QString() << false << true << QByteArray() << QByteArray() << TCouleurs() << QByteArray() << IniDefaut;
        // The file beside the program supplies the colours this once and is not touched. The
        // player's own copy is then written in full.
        QTest::newRow("VTL.ini à côté, lu une première fois")
            << true << QString() << true << true << vert << QByteArray() << joueur2Vert << vert
            << QByteArray("[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=65280\n");
        // Once the player has a file, it wins: its gray background applies, and the green beside
        // the program no longer counts.
        QTest::newRow("celui du joueur, ensuite") << true << QString() << true << true << vert << gris << fondGris << vert << gris;
        // Neither place takes a file. The defaults still apply, and this is the one row that
        // expects a box.
        QTest::newRow("aucune place où écrire")
            << true << QString() << true << false << QByteArray() << QByteArray() << TCouleurs() << QByteArray() << QByteArray();
        // Today's players keep theirs beside the program.
        QTest::newRow("dossier du programme inscriptible")
            << false << QString() << true << true << vert << gris << joueur2Vert
            << QByteArray("[Couleurs]\nJoueur2=65280\nFond=0\nPlateau=16711680\nJoueur1=65535\n") << gris;
        // Installed for the system: even a folder root may write is not the game's.
        QTest::newRow("sous /opt, inscriptible")
            << false << QStringLiteral("/opt") << true << true << vert << QByteArray() << joueur2Vert << vert
            << QByteArray("[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=65280\n");
        // No file anywhere and a writable folder, yet the settings go to the player's folder,
        // because the program sits in a system one.
        QTest::newRow("sous /usr/local, inscriptible")
            << false << QStringLiteral("/usr/local") << true << true << QByteArray() << QByteArray() << TCouleurs()
            << QByteArray() << IniDefaut;
    }

    void dossierProgrammeEnLectureSeule()
    {
        QFETCH(bool, lectureSeule);
        QFETCH(QString, systeme);
        QFETCH(bool, xdg);
        QFETCH(bool, configurationEcrivable);
        QFETCH(QByteArray, aCote);
        QFETCH(QByteArray, joueur);
        QFETCH(TCouleurs, attendues);
        QFETCH(QByteArray, aCoteApres);
        QFETCH(QByteArray, joueurApres);
        // bwrap gives the child its own view of the file system. Without it the test is skipped,
        // not failed.
        const QString bwrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
        if (bwrap.isEmpty())
            QSKIP("bwrap is missing (scripts/setup --tests installs it)");

        // The program's folder holds a stand-in onto which this test is bound.
        const QString programme = dossier->filePath(QStringLiteral("jeu"));
        // An empty file that serves as the mount point: a file can only be bound onto a path that
        // exists.
        const QString exe = programme + QStringLiteral("/tst_couleurs");
        const QString maison = dossier->filePath(QStringLiteral("maison"));
        const QString configuration = dossier->filePath(QStringLiteral("config"));
        // The expected place follows the rule under test: XDG_CONFIG_HOME when it is absolute,
        // otherwise .config in the home folder.
        const QString fichierJoueur = (xdg ? configuration : maison + QStringLiteral("/.config"))
                                      + QStringLiteral("/valdrecs-tetralune/VTL.ini");
        QVERIFY(Ecrire(exe, QByteArray()) && QDir().mkpath(maison) && QDir().mkpath(configuration));
        // The game's own settings folder has to exist before it can be bound read-only.
        if (!configurationEcrivable)
            QVERIFY(QDir().mkpath(QFileInfo(fichierJoueur).path()));
        const QString fichierACote = programme + QStringLiteral("/VTL.ini");
        if (!aCote.isNull())
            QVERIFY(Ecrire(fichierACote, aCote));
        if (!joueur.isNull())
            QVERIFY(Ecrire(fichierJoueur, joueur));

        // bwrap applies its options in order, later ones on top. This first one shows the whole
        // system as it is, and the following ones cover parts of it.
        QStringList arguments{QStringLiteral("--dev-bind"), QStringLiteral("/"), QStringLiteral("/")};
        // Where the child sees its folder: in a system folder, an empty one of its own.
        const QString vu = systeme.isEmpty() ? programme : systeme + QStringLiteral("/tetralune");
        // An empty memory file system hides the real system folder from the child, so nothing
        // there is read or written. The program's folder is then bound inside it.
        if (!systeme.isEmpty())
            arguments << QStringLiteral("--tmpfs") << systeme << QStringLiteral("--bind") << programme << vu;
        // Binding the folder onto itself read-only stops writes even for root, whom permission
        // bits would not stop.
        if (lectureSeule)
            arguments << QStringLiteral("--ro-bind") << programme << programme;
        // The game's folder alone: the registration writes beside it.
        const QString dossierJoueur = QFileInfo(fichierJoueur).path();
        if (!configurationEcrivable)
            arguments << QStringLiteral("--ro-bind") << dossierJoueur << dossierJoueur;
        // Comes last, on top of the placeholder. An earlier bind of the whole folder would
        // otherwise cover it.
        arguments << QStringLiteral("--ro-bind") << QCoreApplication::applicationFilePath()
                  << vu + QStringLiteral("/tst_couleurs");
        QProcess essai;
        // Tries the same binds with a command that does nothing. A refusal here means the machine
        // does not allow them, so the test is skipped instead of blaming the program.
        essai.start(bwrap, QStringList(arguments) << QStringLiteral("/bin/true"));
        if (!essai.waitForFinished(30000) || essai.exitCode() != 0)
            QSKIP("bwrap cannot make read-only binds here (no namespaces)");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(VariableDemarrage), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), maison);
        // The relative value names a folder that does exist under the child's working directory.
        // If it were honoured, the file would land there and the checks on .config would fail.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg ? configuration : QStringLiteral("config"));
        // The registration's refreshes may outlive the child: in the folder that outlives the test.
        env.insert(QStringLiteral("XDG_DATA_HOME"), donnees.filePath(QStringLiteral("enfant")));
        QProcess enfant;
        enfant.setProcessEnvironment(env);
        // Errors go straight to this test's own output, so standard output holds only the lines to
        // compare.
        enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        enfant.setWorkingDirectory(dossier->path());
        // Started by the path inside the system folder when there is one, since the program judges
        // its folder by where it runs from.
        enfant.start(bwrap, arguments << vu + QStringLiteral("/tst_couleurs"));
        QVERIFY2(enfant.waitForFinished(60000), "the child did not end");
        QCOMPARE(enfant.exitCode(), 0);

        std::unique_ptr<char[]> couleurs(toString(attendues));
        QStringList sortie{QString::fromLatin1(couleurs.get())};
        // The box line as DemarrerCouleurs prints it: title, tab, text. In the other rows the
        // colours must be the only line, so an unexpected box fails the comparison.
        if (!configurationEcrivable)
            sortie << QStringLiteral("Valdrec's Tetralune\tImpossible d'écrire dans %1.").arg(fichierJoueur);
        QCOMPARE(QString::fromUtf8(enfant.readAllStandardOutput()).trimmed(), sortie.join(QLatin1Char('\n')));
        // Existence is checked apart from content, because a null expectation and an empty file
        // would compare equal.
        QCOMPARE(QFileInfo::exists(fichierACote), !aCoteApres.isNull());
        QCOMPARE(Lire(fichierACote), aCoteApres);
        QCOMPARE(QFileInfo::exists(fichierJoueur), !joueurApres.isNull());
        QCOMPARE(Lire(fichierJoueur), joueurApres);
        // Nothing else beside the program: the folder was tried without leaving a file.
        QStringList attendus{QStringLiteral("tst_couleurs")};
        // Put first because the listing is sorted by name, and a capital V comes before a small t.
        if (!aCoteApres.isNull())
            attendus.prepend(QStringLiteral("VTL.ini"));
        QCOMPARE(QDir(programme).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 attendus);
    }

    // Whether the colours can be kept beside the program: the folder itself
    // is judged, for the player who runs the game (as root, a folder
    // without write bits takes files all the same), on a disk with unnamed
    // files or without them; a yes leaves nothing behind.
    void sondeDuDossier_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("joueur");       // run as a player (uid 65534), not as this test's user
        QTest::addColumn<bool>("sansTmpfile");  // on a disk without O_TMPFILE
        QTest::addColumn<bool>("accueille");
        // Each case runs twice, once as the disk is and once with unnamed files taken away, since
        // the probe has to give the same answer both ways.
        for (const bool sansTmpfile : {false, true}) {
            const char* disque = sansTmpfile ? ", sans fichier anonyme" : "";
            QTest::addRow("inscriptible%s", disque) << QStringLiteral("inscriptible") << false << sansTmpfile << true;
            // The parent would take files, but it is the folder itself that is asked about: a
            // missing one is a no, and it must not be created.
            QTest::addRow("absent, parent inscriptible%s", disque) << QStringLiteral("absent") << false << sansTmpfile << false;
#ifdef Q_OS_LINUX
            QTest::addRow("inscriptible, joueur%s", disque) << QStringLiteral("inscriptible") << true << sansTmpfile << true;
            // Mode 0555 lets others read and enter but not write. It is tried as a player because
            // root ignores those bits.
            QTest::addRow("sans droit d'écrire, joueur%s", disque) << QStringLiteral("0555") << true << sansTmpfile << false;
#endif
        }
    }
    void sondeDuDossier()
    {
        QFETCH(QString, cas);
        QFETCH(bool, joueur);
        QFETCH(bool, sansTmpfile);
        QFETCH(bool, accueille);
        const QString parent = dossier->filePath(QStringLiteral("parent"));
        const QString sonde = parent + QStringLiteral("/sonde");
        QVERIFY(QDir().mkpath(parent));
        if (cas != QLatin1String("absent"))
            QVERIFY(QDir().mkpath(sonde));
#ifdef Q_OS_LINUX
        // Open to the player all the way, but for the case's own folder.
        for (const QString& d : {dossier->path(), parent})
            QCOMPARE(::chmod(QFile::encodeName(d).constData(), 0777), 0);
        // chmod sets the mode exactly, while the folder as mkpath made it depends on the umask.
        if (cas != QLatin1String("absent"))
            QCOMPARE(::chmod(QFile::encodeName(sonde).constData(), cas == QLatin1String("0555") ? 0555 : 0777), 0);
#endif
        // The plain case is a direct call. The user and the preloaded library are fixed for a
        // whole process, so the other cases need a child.
        if (!joueur && !sansTmpfile) {
            QCOMPARE(DossierAccueilleFichiers(sonde), accueille);
        } else {
#ifdef Q_OS_LINUX
            QStringList commande{QCoreApplication::applicationFilePath()};
            if (joueur) {
                if (::geteuid() != 0)
                    QSKIP("running as another user needs root");
                const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
                if (setpriv.isEmpty())
                    QSKIP("setpriv is missing");
                // Each option goes in front of the last, so the final order is setpriv, the user,
                // the group, the cleared groups, then this program. Clearing the groups matters:
                // one kept from root could still grant access.
                commande.prepend(QStringLiteral("--clear-groups"));
                commande.prepend(QStringLiteral("--regid=65534"));
                commande.prepend(QStringLiteral("--reuid=65534"));
                commande.prepend(setpriv);
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(VariableSonde), sonde);
            if (sansTmpfile) {
                // The path of a library to preload, which takes O_TMPFILE away from the child.
                // Without the variable this half of the cases is skipped.
                const QString shim = qEnvironmentVariable("VTL_SANS_OTMPFILE");
                if (shim.isEmpty())
                    QSKIP("VTL_SANS_OTMPFILE names the preloaded library (set by ctest)");
                env.insert(QStringLiteral("LD_PRELOAD"), shim);
                // The address sanitizer refuses to start when another library is loaded before its
                // own. This turns that check off for the child.
                env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
            }
            QProcess enfant;
            enfant.setProcessEnvironment(env);
            enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // takeFirst removes the program's name from the list, and start receives the list by
            // reference. The child therefore gets the rest as its arguments, whichever of the two
            // is evaluated first.
            enfant.start(commande.takeFirst(), commande);
            QVERIFY2(enfant.waitForFinished(30000), "the child did not end");
            QCOMPARE(enfant.exitCode(), 0);
            // The child prints the bare word without a line end, so the whole output is compared.
            QCOMPARE(enfant.readAllStandardOutput(), QByteArray(accueille ? "oui" : "non"));
#endif
        }
        // Nothing left in the folder, nor beside it.
        if (cas != QLatin1String("absent"))
            QCOMPARE(QDir(sonde).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The parent must hold the probed folder and nothing else. For a missing folder it must
        // hold nothing, which shows that the probe did not create it.
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 cas == QLatin1String("absent") ? QStringList() : QStringList{QStringLiteral("sonde")});
    }

#ifndef Q_OS_WIN
    // Under a system folder means component by component, through links.
    void sousDossierSysteme_data()
    {
        QTest::addColumn<QString>("chemin"); // "@" stands for the test's folder
        QTest::addColumn<QStringList>("systeme");
        QTest::addColumn<bool>("dedans");
        const QStringList usr{QStringLiteral("/usr")};
        QTest::newRow("le dossier même") << QStringLiteral("/usr") << usr << true;
        QTest::newRow("en dessous") << QStringLiteral("/usr/local/games") << usr << true;
        // "usrx" begins with the letters of "usr" but is another folder, so comparing the paths as
        // plain text would give the wrong answer.
        QTest::newRow("un nom qui commence pareil") << QStringLiteral("@/usrx") << QStringList{QStringLiteral("@/usr")}
                                                    << false;
        QTest::newRow("barre finale") << QStringLiteral("/opt/jeu") << QStringList{QStringLiteral("/opt/")} << true;
        // The root contains everything, and its path is nothing but a separator, which a
        // comparison by components has to allow for.
        QTest::newRow("la racine") << QStringLiteral("@") << QStringList{QStringLiteral("/")} << true;
        // The link leads to /usr, so the path counts as inside it although its own text never
        // mentions it.
        QTest::newRow("par un lien") << QStringLiteral("@/lien/games") << usr << true;
        QTest::newRow("ailleurs") << QStringLiteral("@") << QStringList{QStringLiteral("/usr"), QStringLiteral("/opt")}
                                  << false;
        // "." would name whichever folder the test runs in. A relative entry is left out instead.
        QTest::newRow("relatif, ignoré") << QStringLiteral("@") << QStringList{QStringLiteral(".")} << false;
        // An empty path lies in no folder, so the answer is no.
        QTest::newRow("sans dossier") << QString() << usr << false;
    }

    void sousDossierSysteme()
    {
        QFETCH(QString, chemin);
        QFETCH(QStringList, systeme);
        QFETCH(bool, dedans);
        QVERIFY(QDir().mkpath(dossier->filePath(QStringLiteral("usrx"))));
        QVERIFY(QDir().mkpath(dossier->filePath(QStringLiteral("usr"))));
        QVERIFY(QFile::link(QStringLiteral("/usr"), dossier->filePath(QStringLiteral("lien"))));
        // The temporary folder may itself be reached through a link. Using its real path keeps the
        // "@" rows about the folder they name.
        const QString racine = QFileInfo(dossier->path()).canonicalFilePath();
        // The "@" is replaced in the list as well as in the path, so both sides speak of the same
        // folder.
        for (QString& s : systeme)
            s.replace(QLatin1Char('@'), racine);
        QCOMPARE(DansDossierSysteme(chemin.replace(QLatin1Char('@'), racine), systeme), dedans);
    }
#endif

#ifdef Q_OS_LINUX
    // A program in a folder deeper than one system call can name reads and
    // writes its VTL.ini there.
    void dossierAuCheminLong()
    {
        // Each name stays below the usual limit of 255 bytes. Only the whole path is too long.
        const QByteArray nom(200, 'p');
        QByteArray profond = QFile::encodeName(dossier->path());
        int fd = ::open(profond.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Goes down one folder at a time through a descriptor, so each call names a single
        // component. After 25 steps of 200 bytes and a separator, the path has grown by 5025
        // bytes, past the 4096 that one call accepts.
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(::mkdirat(fd, nom.constData(), 0700), 0);
            // The next folder is opened through the current one, so the current descriptor is
            // closed only afterwards.
            const int suivant = ::openat(fd, nom.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = suivant;
            QVERIFY(fd >= 0);
            profond += '/' + nom;
        }
        QVERIFY(profond.size() > 4096);
        const QByteArray vert = "[Couleurs]\nJoueur2=0x00FF00\n";
        // Opened relative to the deepest folder, since the full path could not be passed to open.
        const int ini = ::openat(fd, "VTL.ini", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(ini >= 0);
        QCOMPARE(::write(ini, vert.constData(), size_t(vert.size())), ssize_t(vert.size()));
        ::close(ini);

        const QString chemin = CheminDepuisOctets(profond);
        QVERIFY(!chemin.isEmpty());
        Demarrer(chemin + QStringLiteral("/VTL.ini"));
        QVERIFY(faux->messages.isEmpty());
        QCOMPARE(TabCouleurs[2], Vert);
        QByteArray lu(256, '\0');
        // Opened again by name instead of reusing the first descriptor: if the program replaced
        // the file, the old descriptor would still show the old content.
        const int relu = ::openat(fd, "VTL.ini", O_RDONLY | O_CLOEXEC);
        QVERIFY(relu >= 0);
        lu.truncate(qsizetype(::read(relu, lu.data(), size_t(lu.size()))));
        ::close(relu);
        ::close(fd);
        QCOMPARE(lu, QByteArray("[Couleurs]\nJoueur2=65280\nFond=0\nPlateau=16711680\nJoueur1=65535\n"));
        // rm walks down by itself and clears the deep folders before the temporary folder is
        // removed at cleanup.
        QCOMPARE(::system(("rm -rf '" + QFile::encodeName(dossier->filePath(QString::fromLatin1(nom))) + "'").constData()), 0);
    }

    // A huge sparse VTL.ini is no settings file of ours: not read past the
    // bound (a read of it all would take seconds and its size in memory),
    // the defaults applied without a box, and the file replaced.
    void iniCreuxDUnGigaoctet()
    {
        // The beginning is a valid file with a green Joueur2. Getting the defaults afterwards
        // shows that not even this part was used.
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nJoueur2=0x00FF00\n"));
        // 1 << 30 bytes is one gigabyte. Growing the file this way adds a hole, so the disk does
        // not have to hold it.
        QVERIFY(QFile::resize(CheminIni(), qint64(1) << 30));
        Demarrer(CheminIni());
        QVERIFY(faux->messages.isEmpty());
        QCOMPARE(Appliquees(*main), TCouleurs());
        QCOMPARE(Lire(CheminIni()), IniDefaut);
    }
#endif

    // After "Valider" the dialog still closes with OK; once the file is writable again,
    // the next write goes through without a box.
    void validerEcritureImpossible()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        // Start-up has just written this file. A folder in its place makes the next write fail,
        // even for root.
        QVERIFY(QFile::remove(CheminIni()));
        QVERIFY(QDir().mkdir(CheminIni()));

        d.show();
        // The answers for the colour picker are queued before the click that opens it.
        faux->couleurs.push_back(Vert);
        Bouton(d, "Button2")->click();
        Bouton(d, "ButtonOk")->click();
        VerifierEchec(CheminIni());
        // The failed write costs only the storage: the dialog is accepted and closed, and the
        // green is in use for this run.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(TabCouleurs[2], Vert);

        QVERIFY(QDir().rmdir(CheminIni()));
        d.show();
        Bouton(d, "ButtonOk")->click();
        // Still the one box from before, so the second write succeeded in silence.
        QCOMPARE(faux->messages.size(), 1);
        QVERIFY(Lignes(CheminIni()).contains(QStringLiteral("Joueur2=65280")));
    }

    // Checks what the window itself promises: its name, owner, fixed size, title bar without
    // buttons, font, swatch shapes, place over the main window, and the keyboard's way through it.
    void fenetre()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        QCOMPARE(d.objectName(), QStringLiteral("FormCouleurs"));
        QCOMPARE(d.parent(), main.get());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.windowTitle(), QStringLiteral("Personnalisation des couleurs"));
        QCOMPARE(d.size(), QSize(217, 259));
        // Equal limits mean that the player cannot resize the dialog.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const Qt::WindowFlags drapeaux = d.windowFlags();
        QVERIFY(drapeaux & Qt::CustomizeWindowHint);
        QVERIFY(drapeaux & Qt::WindowTitleHint);
        QVERIFY(!(drapeaux & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(d.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(d.font().pixelSize(), 11);
        QCOMPARE(d.palette().color(QPalette::Window), d.palette().color(QPalette::Button));

        QCOMPARE(d.Shape0->forme(), TFormeCouleur::Forme::Carre);
        QCOMPARE(d.ShapeFond->forme(), TFormeCouleur::Forme::Carre);
        QCOMPARE(d.Shape1->forme(), TFormeCouleur::Forme::Cercle);
        QCOMPARE(d.Shape2->forme(), TFormeCouleur::Forme::Cercle);

        // Enter presses "Valider" unless another button has the focus.
        QVERIFY(Bouton(d, "ButtonOk")->isDefault());

        Montrer();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The centres may be up to 2 pixels apart, which leaves room for rounding when an odd size
        // is halved.
        QVERIFY((d.frameGeometry().center() - main->frameGeometry().center()).manhattanLength() <= 2);

        // Tab order, from the first button round to it again.
        const char* ordre[] = {"ButtonFond", "Button0", "Button1", "Button2", "ButtonReinitialiser",
                               "ButtonOk", "ButtonAppliquer", "ButtonAnnuler", "ButtonFond"};
        // The first name comes again at the end of the list, so the loop also checks that Tab goes
        // from the last button back to the first.
        Bouton(d, ordre[0])->setFocus();
        for (const char* nom : ordre) {
            QCOMPARE(QApplication::focusWidget(), Bouton(d, nom));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }

        // Esc cancels.
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }

    // Every text shows whole in its control, ink included (a descender
    // too), in the window's font and the platform's style.
    void textesEntiers()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        // The cut texts are collected and reported together, so one run shows all the labels and
        // buttons that need room.
        QStringList rognes;
        // The text as drawn: centred up and down in the zone, from its left.
        auto verifier = [&rognes](const QWidget* w, QString texte, const QRect& zone) {
            // The "&" only marks the shortcut letter and is not drawn as such, so it must not
            // count in the width.
            texte.remove(u'&');
            const QFontMetrics fm = w->fontMetrics();
            const QRect encre = fm.tightBoundingRect(texte);
            // The baseline of a line centred in the zone. With a zone from 0 to 16, a font 13 high
            // and an ascent of 11: (17 - 13) / 2 + 11 = 13. Ink from -8 to 2 around it covers 5 to
            // 15, which fits.
            const int ligne = zone.top() + (zone.height() - fm.height()) / 2 + fm.ascent();
            if (fm.horizontalAdvance(texte) > zone.width() || ligne + encre.top() < zone.top()
                || ligne + encre.bottom() > zone.bottom())
                rognes << QStringLiteral("\"%1\" %2x%3 in %4x%5").arg(texte).arg(fm.horizontalAdvance(texte))
                              .arg(encre.height()).arg(zone.width()).arg(zone.height());
        };
        for (const QLabel* l : d.findChildren<QLabel*>())
            verifier(l, l->text(), l->contentsRect());
        for (const QPushButton* b : d.findChildren<QPushButton*>()) {
            // A button's text does not have the whole button to itself. The style is asked for the
            // inner rectangle, from an option filled in as if it were about to draw the button.
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            verifier(b, b->text(), b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b));
        }
        QVERIFY2(rognes.isEmpty(), qPrintable(rognes.join(QLatin1String(", "))));
    }

    // Each showing starts on the first control of the tab order, and Enter
    // means "Valider" even there.
    void focusEtEntree()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        Montrer();
        // The menu command does not return until the dialog closes. The timer therefore has to be
        // set first, and it fires from the dialog's own event loop.
        QTimer::singleShot(0, &d, [&d] {
            QCOMPARE(d.focusWidget(), Bouton(d, "ButtonFond"));
            QTest::keyClick(&d, Qt::Key_Return);
        });
        Essai(*main).MenuItemCouleursClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Return pressed the default button and not the focused "Changer": no colour picker was
        // opened.
        QVERIFY(faux->couleursInitiales.isEmpty()); // "Changer" was not pressed
    }

    void formes_data()
    {
        QTest::addColumn<TFormeCouleur::Forme>("forme");
        QTest::newRow("carré") << TFormeCouleur::Forme::Carre;
        QTest::newRow("cercle") << TFormeCouleur::Forme::Cercle;
    }

    // A one-pixel black outline around the fill; a circle leaves its corners alone.
    void formes()
    {
        // Paints one swatch over a white parent and reads single pixels, so that whatever the
        // shape leaves uncovered shows as white.
        QFETCH(TFormeCouleur::Forme, forme);
        QWidget fond;
        fond.setAutoFillBackground(true);
        QPalette p = fond.palette();
        p.setColor(QPalette::Window, Qt::white);
        fond.setPalette(p);
        // Larger than the 32 pixel swatch, so the column just outside it can be read as well.
        fond.resize(40, 40);
        auto* s = new TFormeCouleur(&fond);
        s->setGeometry(0, 0, 32, 32);
        s->setForme(forme);
        s->DefinirCouleur(Vert);
        const QImage image = fond.grab().toImage();

        QCOMPARE(image.pixelColor(16, 16), VersQColor(Vert));
        // The middles of the four sides at 0 and 31, the outermost pixels of a 32 pixel shape. The
        // outline must touch each of them for both shapes.
        for (const QPoint bord : {QPoint(16, 0), QPoint(0, 16), QPoint(31, 16), QPoint(16, 31)})
            QCOMPARE(image.pixelColor(bord), QColor(Qt::black));
        // The second pixel is already the fill, so the outline is one pixel thick; the next check
        // finds nothing drawn past the edge.
        QCOMPARE(image.pixelColor(16, 1), VersQColor(Vert));
        QCOMPARE(image.pixelColor(32, 16), QColor(Qt::white));
        // A square has its outline in the corner, while a circle leaves the parent's white there.
        QCOMPARE(image.pixelColor(0, 0), forme == TFormeCouleur::Forme::Carre ? QColor(Qt::black) : QColor(Qt::white));
    }

    void changerOuvreSurCouleurAppliquee_data()
    {
        QTest::addColumn<QString>("bouton");
        // The index into TabCouleurs. The background is not in that table, hence the -1.
        QTest::addColumn<int>("indice"); // -1: the background
        QTest::newRow("ButtonFond") << QStringLiteral("ButtonFond") << -1;
        QTest::newRow("Button0") << QStringLiteral("Button0") << 0;
        QTest::newRow("Button1") << QStringLiteral("Button1") << 1;
        QTest::newRow("Button2") << QStringLiteral("Button2") << 2;
    }

    // Green chosen, then "Changer" again: the dialog opens on the applied colour; a cancel keeps green.
    void changerOuvreSurCouleurAppliquee()
    {
        QFETCH(QString, bouton);
        QFETCH(int, indice);
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nFond=8421504\n"));
        TFormCouleurs& d = Demarrer(CheminIni());
        d.show();
        // Read after start-up, which completes the file. The comparison at the end then concerns
        // only what the dialog did.
        const QByteArray avant = Lire(CheminIni());
        const quint32 appliquee = indice < 0 ? Gris : TabCouleurs[indice];
        // Finds the swatch by name: -1 gives "ShapeFond" and 2 gives "Shape2".
        auto couleurSwatch = [&] { return d.findChild<TFormeCouleur*>(indice < 0 ? QStringLiteral("ShapeFond") : QStringLiteral("Shape%1").arg(indice))->Couleur(); };

        // Only one answer is queued, so the second click finds none and counts as a cancel.
        faux->couleurs.push_back(Vert);
        Bouton(d, qPrintable(bouton))->click();
        QCOMPARE(couleurSwatch(), Vert);
        Bouton(d, qPrintable(bouton))->click(); // cancelled
        // Both openings start from the applied colour, not from the green waiting in the swatch.
        QCOMPARE(faux->couleursInitiales, (QList<quint32>{appliquee, appliquee}));
        QCOMPARE(couleurSwatch(), Vert);
        // A choice in the picker changes the swatch alone: neither the colours in use nor the file
        // may move before a button applies them.
        QCOMPARE(Appliquees(*main), (TCouleurs{Gris, CouleurPlateauDefaut, CouleurJoueur1Defaut, CouleurJoueur2Defaut}));
        QCOMPARE(Lire(CheminIni()), avant);

        // The custom slots: the defaults at first, then as the colour dialog left them.
        QCOMPARE(faux->persoVus.size(), 2);
        QCOMPARE(faux->persoVus[0], TFormCouleurs::CouleursPersoDefaut);
        QCOMPARE(faux->persoVus[0][0], 0x00FFFFu);
        QCOMPARE(faux->persoVus[0][8], 0x0000FFu);
        // Slot 4 was changed during the first opening, and the second one sees it: the dialog
        // keeps the slots between openings.
        QCOMPARE(faux->persoVus[1][4], Vert);
    }

    // The custom slots live for the run in the dialog, never in the settings file.
    void slotsPersoJamaisStockes()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        d.show();
        // This value differs from the other colours in use here, so finding it in a slot can only
        // come from this choice.
        faux->couleurs.push_back(0x123456);
        Bouton(d, "Button0")->click();
        Bouton(d, "ButtonOk")->click();
        d.show();
        // No answer is left in the queue. The click serves only to see which slots the picker is
        // given after the dialog was accepted and shown again.
        Bouton(d, "Button1")->click();
        QCOMPARE(faux->persoVus.last()[4], 0x123456u);
        // The heading and the four keys: a stored slot would add a line.
        QCOMPARE(Lignes(CheminIni()).size(), 5);
    }

    void reinitialiserPuisAnnuler()
    {
        // The two players' colours are the defaults exchanged, and the other two differ from
        // theirs as well. A reset therefore changes all four swatches.
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nFond=8421504\nPlateau=65280\nJoueur1=255\nJoueur2=65535\n"));
        TFormCouleurs& d = Demarrer(CheminIni());
        const TCouleurs lues{Gris, Vert, 0x0000FF, 0x00FFFF};
        const QByteArray avant = Lire(CheminIni());

        d.show();
        QCOMPARE(Affichees(d), lues);
        Bouton(d, "ButtonReinitialiser")->click();
        // "Réinitialiser" changes the swatches only; the colours in use stay as read until one of
        // the applying buttons is pressed.
        QCOMPARE(Affichees(d), TCouleurs{});
        QCOMPARE(Appliquees(*main), lues);
        Bouton(d, "ButtonAnnuler")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        QCOMPARE(Appliquees(*main), lues);
        QCOMPARE(Lire(CheminIni()), avant);

        d.show();
        // Showing the dialog again reloads the applied colours, so a reset that was cancelled
        // leaves no trace.
        QCOMPARE(Affichees(d), lues);
    }

    void appliquerPuisAnnuler()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        Montrer();
        Essai(*main).MenuItemPartieNouvelleClick();
        d.show();
        faux->couleurs.push_back(Vert);
        Bouton(d, "Button0")->click();
        // The board still has its old colour after the choice, which makes the change below the
        // work of "Appliquer".
        QCOMPARE(CouleurGrille(), VersQColor(CouleurPlateauDefaut));

        Bouton(d, "ButtonAppliquer")->click();
        QVERIFY(d.isVisible());
        QCOMPARE(TabCouleurs[0], Vert);
        QCOMPARE(CouleurGrille(), VersQColor(Vert));
        QVERIFY(Lignes(CheminIni()).contains(QStringLiteral("Plateau=65280")));

        Bouton(d, "ButtonAnnuler")->click();
        // Cancelling drops what is still pending. What "Appliquer" has already put in place stays,
        // in the table, on the board and in the file.
        QCOMPARE(TabCouleurs[0], Vert);
        QCOMPARE(CouleurGrille(), VersQColor(Vert));
        QVERIFY(Lignes(CheminIni()).contains(QStringLiteral("Plateau=65280")));
        QVERIFY(faux->messages.isEmpty());
    }

    // Through the "&Couleurs..." command: all four keys written though nothing changed.
    void validerSansChangement()
    {
        Demarrer(CheminIni());
        // Changed behind the program's back: the file now names one key, with a colour that is not
        // in use. "Valider" has to put all four applied values back, so Fond becomes 0 again.
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nFond=8421504\n"));
        // Set before the command, which returns only once the dialog has closed.
        QTimer::singleShot(0, dialogue, [this] { Bouton(*dialogue, "ButtonOk")->click(); });
        Essai(*main).MenuItemCouleursClick();
        QCOMPARE(dialogue->result(), int(QDialog::Accepted));
        const QStringList lignes = Lignes(CheminIni());
        for (const QString& l : LignesAttendues(TCouleurs{}))
            QVERIFY2(lignes.contains(l), qPrintable(lignes.join('\n')));
        QCOMPARE(lignes.size(), 5);
    }

    // The very first painting uses the stored colours, and "Valider" through the command repaints.
    void peintureAuxCouleursStockees()
    {
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nFond=8421504\nPlateau=65280\n"));
        // Start-up reads the file before the window is shown, so no painting with the default
        // colours comes first.
        Demarrer(CheminIni());
        Montrer();
        // Before a game the corner pixel already shows the stored background. After one starts,
        // the board and a pixel near the corner are checked as well.
        QCOMPARE(Essai(*main).ImageClient().pixelColor(0, 0), VersQColor(Gris));
        Essai(*main).MenuItemPartieNouvelleClick();
        QCOMPARE(CouleurGrille(), VersQColor(Vert));
        QCOMPARE(Essai(*main).ImageClient().pixelColor(1, 1), VersQColor(Gris));

        faux->couleurs.push_back(0x0000FF);
        // Works the dialog from inside its own event loop while the command below is waiting for
        // it.
        QTimer::singleShot(0, dialogue, [this] {
            Bouton(*dialogue, "Button0")->click();
            Bouton(*dialogue, "ButtonOk")->click();
        });
        Essai(*main).MenuItemCouleursClick();
        QCOMPARE(CouleurGrille(), VersQColor(0x0000FF));
    }

    void nomCouleur_data()
    {
        // Only the eight colours whose parts are all 0 or 255 have a word. Any other is read out
        // as its three parts, red first.
        QTest::addColumn<quint32>("couleur"); // 0x00BBGGRR
        QTest::addColumn<QString>("nom");

        QTest::newRow("noir") << 0x000000u << "noir";
        QTest::newRow("blanc") << 0xFFFFFFu << "blanc";
        // The low byte is red, so 0x0000FF is "rouge" and 0xFF0000, two rows down, is "bleu".
        QTest::newRow("rouge") << 0x0000FFu << "rouge";
        QTest::newRow("vert") << 0x00FF00u << "vert";
        QTest::newRow("bleu") << 0xFF0000u << "bleu";
        QTest::newRow("jaune") << 0x00FFFFu << "jaune";
        QTest::newRow("cyan") << 0xFFFF00u << "cyan";
        QTest::newRow("magenta") << 0xFF00FFu << "magenta";
        QTest::newRow("orange") << Orange << "rouge 255, vert 128, bleu 0";
        QTest::newRow("vert de Qt") << 0x008000u << "rouge 0, vert 128, bleu 0";
        // One step away from black is already no longer "noir": a near match gets its numbers.
        QTest::newRow("presque noir, rouge") << 0x000001u << "rouge 1, vert 0, bleu 0";
        QTest::newRow("presque noir, bleu") << 0x010000u << "rouge 0, vert 0, bleu 1";
        QTest::newRow("presque blanc") << 0xFEFFFFu << "rouge 255, vert 255, bleu 254";
        // The top byte is no part of the colour: 0xFF00FFFF is read as 0x00FFFF, yellow.
        QTest::newRow("octet haut ignoré") << 0xFF00FFFFu << "jaune";
    }

    void nomCouleur()
    {
        QFETCH(quint32, couleur);
        QFETCH(QString, nom);
        QCOMPARE(NomCouleur(couleur), nom);
    }

    // Named from the colours read at start-up, white included: a swatch
    // starts white, so reading white changes nothing in it.
    void boutonsAuDemarrage()
    {
        QVERIFY(Ecrire(CheminIni(), "[Couleurs]\nFond=16777215\nPlateau=8421504\n"));
        const TFormCouleurs& d = Demarrer(CheminIni());
        // 8421504 is 0x808080, so the gray has no word and is spoken as 128 three times. The
        // players' colours are missing from the file and keep their default names.
        QCOMPARE(Noms(d), NomsAttendus(QStringLiteral("blanc"), QStringLiteral("rouge 128, vert 128, bleu 128"),
                                       QStringLiteral("jaune"), QStringLiteral("rouge")));
        // The visible text stays the same short word. Only the accessible name carries the colour.
        for (const char* nom : Boutons)
            QCOMPARE(Bouton(d, nom)->text(), QStringLiteral("Changer"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Bouton(d, "Button1"))->text(QAccessible::Description),
                 QStringLiteral("Changer la couleur du joueur 1"));
    }

    // Each button says its swatch's pending colour, and the applied one again
    // when the dialog shows anew.
    void boutonsSuiventLaCouleur()
    {
        TFormCouleurs& d = Demarrer(CheminIni());
        d.show();
        QCOMPARE(Noms(d), NomsDefaut);

        // One answer per button, used up in the order of Boutons.
        faux->couleurs = {0xFFFFFF, Orange, 0x00FF00, 0xFF00FF};
        for (const char* nom : Boutons)
            Bouton(d, nom)->click();
        const QStringList choisis = NomsAttendus(QStringLiteral("blanc"), QStringLiteral("rouge 255, vert 128, bleu 0"),
                                                 QStringLiteral("vert"), QStringLiteral("magenta"));
        QCOMPARE(Noms(d), choisis);
        QCOMPARE(Bouton(d, "Button0")->text(), QStringLiteral("Changer"));

        Bouton(d, "ButtonAnnuler")->click();
        d.show();
        // The cancelled choices are gone from the names as well as from the swatches.
        QCOMPARE(Noms(d), NomsDefaut);

        // The first round used up the queue, so it is filled again for the round that does apply.
        faux->couleurs = {0xFFFFFF, Orange, 0x00FF00, 0xFF00FF};
        for (const char* nom : Boutons)
            Bouton(d, nom)->click();
        Bouton(d, "ButtonAppliquer")->click();
        Bouton(d, "ButtonAnnuler")->click();
        d.show();
        QCOMPARE(Noms(d), choisis);

        // A reset renames the buttons at once, without waiting for the colours to be applied.
        Bouton(d, "ButtonReinitialiser")->click();
        QCOMPARE(Noms(d), NomsDefaut);
    }
};

// Written by hand instead of QTEST_MAIN, because the tests start this program again as a child and
// it must then do something else than run tests.
int main(int argc, char* argv[])
{
    // Answered before a QApplication exists: the probe needs no display, and its output must be
    // the bare word.
    if (qEnvironmentVariableIsSet(VariableSonde)) {
        std::fputs(DossierAccueilleFichiers(qEnvironmentVariable(VariableSonde)) ? "oui" : "non", stdout);
        return 0;
    }
    // The start-up child builds a real window, so this comes before its branch as well as before
    // the tests.
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(VariableDemarrage))
        return DemarrerCouleurs();
    TestCouleurs test;
    // Records where this source lies, as QTEST_MAIN would, so that Qt Test can look up files
    // relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_couleurs.moc"
