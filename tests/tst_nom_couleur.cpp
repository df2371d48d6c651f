// How a screen reader names the colours of the colour dialog: the words for
// a colour, and the "Changer" buttons that say their swatch's colour.

#include "bureau_isole.h"
#include "faux_interactions.h"

#include "settings/couleurs_f.h"
#include "settings/nom_couleur.h"
#include "window/main_f.h"
#include "colours/tabcouleurs.h"

#include <QAccessible>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the words NomCouleur gives for a colour, then the accessible names of the four buttons.
// The table-driven test calls the function directly. The button tests build a fresh main window,
// take its colour dialog with a scratch VTL.ini, and read names through QAccessible. Colours
// picked by clicks come from the list in the fake interactions, which has to be filled before the
// clicks. Window, fake and folder are made anew for each test, and the global colour table is put
// back afterwards.
constexpr quint32 Orange = 0x0080FF;

// The four "Changer" buttons, in the swatches' order.
constexpr const char* Boutons[4] = {"ButtonFond", "Button0", "Button1", "Button2"};

QPushButton* Bouton(const TFormCouleurs& d, const char* nom)
{
    // Looked up by object name. A missing button ends the whole program, since a helper that
    // returns a reference has nothing to give back.
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(nom));
    if (!b)
        qFatal("no button %s", nom);
    return b;
}

// What a screen reader reads of each "Changer" button.
QStringList Noms(const TFormCouleurs& d)
{
    QStringList noms;
    // Qt falls back to a button's own text when it has no accessible name, so an unnamed button
    // would read "Changer" here and fail the comparison.
    for (const char* nom : Boutons)
        noms << QAccessible::queryAccessibleInterface(Bouton(d, nom))->text(QAccessible::Name);
    return noms;
}

QStringList NomsAttendus(const QString& fond, const QString& plateau, const QString& joueur1,
                         const QString& joueur2)
{
    // Same order as Boutons, because the two lists are compared position by position.
    return {QStringLiteral("Couleur du fond : ") + fond, QStringLiteral("Couleur du plateau : ") + plateau,
            QStringLiteral("Couleur du joueur 1 : ") + joueur1, QStringLiteral("Couleur du joueur 2 : ") + joueur2};
}

// Expected when the scratch folder has no VTL.ini, and again after ButtonReinitialiser.
const QStringList NomsDefaut = NomsAttendus(QStringLiteral("noir"), QStringLiteral("bleu"), QStringLiteral("jaune"),
                                            QStringLiteral("rouge"));

} // namespace

class TestNomCouleur : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    std::unique_ptr<QTemporaryDir> dossier;
    std::unique_ptr<TFauxInteractions> faux;
    std::unique_ptr<TFormMain> main;

    QString CheminIni() const { return dossier->filePath(QStringLiteral("VTL.ini")); }

    TFormCouleurs& Demarrer()
    {
        // A test that wants its own starting colours must write VTL.ini before this.
        main = std::make_unique<TFormMain>();
        return *main->CreerFormCouleurs(CheminIni());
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
        // The window goes first, while the fake and the folder it was given still exist.
        main.reset();
        faux.reset();
        dossier.reset();
        // This table is global and outlives the window, so colours applied by one test would
        // otherwise reach the next.
        TabCouleurs[0] = CouleurPlateauDefaut;
        TabCouleurs[1] = CouleurJoueur1Defaut;
        TabCouleurs[2] = CouleurJoueur2Defaut;
    }

    void nomCouleur_data()
    {
        QTest::addColumn<quint32>("couleur"); // 0x00BBGGRR
        QTest::addColumn<QString>("nom");

        QTest::newRow("noir") << 0x000000u << "noir";
        QTest::newRow("blanc") << 0xFFFFFFu << "blanc";
        QTest::newRow("rouge") << 0x0000FFu << "rouge";
        QTest::newRow("vert") << 0x00FF00u << "vert";
        QTest::newRow("bleu") << 0xFF0000u << "bleu";
        QTest::newRow("jaune") << 0x00FFFFu << "jaune";
        QTest::newRow("cyan") << 0xFFFF00u << "cyan";
        QTest::newRow("magenta") << 0xFF00FFu << "magenta";
        // Red is the low byte: 0x0080FF splits into FF = 255 red, 80 = 128 green and 00 = 0 blue.
        QTest::newRow("orange") << Orange << "rouge 255, vert 128, bleu 0";
        QTest::newRow("vert de Qt") << 0x008000u << "rouge 0, vert 128, bleu 0";
        // One step away from a named colour is enough to get the three numbers instead of a word.
        QTest::newRow("presque noir, rouge") << 0x000001u << "rouge 1, vert 0, bleu 0";
        QTest::newRow("presque noir, bleu") << 0x010000u << "rouge 0, vert 0, bleu 1";
        QTest::newRow("presque blanc") << 0xFEFFFFu << "rouge 255, vert 255, bleu 254";
        // Only the low 24 bits count: 0xFF00FFFF is read as 0x00FFFF, yellow.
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
        QFile f(CheminIni());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 16777215 is 0xFFFFFF, white, and 8421504 is 0x808080, 128 for each component. The
        // players have no key, so they keep their default yellow and red.
        f.write("[Couleurs]\nFond=16777215\nPlateau=8421504\n");
        f.close();
        const TFormCouleurs& d = Demarrer();
        QCOMPARE(Noms(d), NomsAttendus(QStringLiteral("blanc"), QStringLiteral("rouge 128, vert 128, bleu 128"),
                                       QStringLiteral("jaune"), QStringLiteral("rouge")));
        for (const char* nom : Boutons)
            QCOMPARE(Bouton(d, nom)->text(), QStringLiteral("Changer"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Bouton(d, "Button1"))->text(QAccessible::Description),
                 QStringLiteral("Changer la couleur du joueur 1"));
    }

    // Each button says its swatch's pending colour, and the applied one again
    // when the dialog shows anew.
    void boutonsSuiventLaCouleur()
    {
        TFormCouleurs& d = Demarrer();
        d.show();
        QCOMPARE(Noms(d), NomsDefaut);

        // One colour per click, in the order of Boutons: white for the background, orange for the
        // board, then green and magenta.
        faux->couleurs = {0xFFFFFF, Orange, 0x00FF00, 0xFF00FF};
        for (const char* nom : Boutons)
            Bouton(d, nom)->click();
        const QStringList choisis = NomsAttendus(QStringLiteral("blanc"), QStringLiteral("rouge 255, vert 128, bleu 0"),
                                                 QStringLiteral("vert"), QStringLiteral("magenta"));
        QCOMPARE(Noms(d), choisis);
        QCOMPARE(Bouton(d, "Button0")->text(), QStringLiteral("Changer"));

        // Cancelled without applying, so the four choices must be gone at the next opening.
        Bouton(d, "ButtonAnnuler")->click();
        d.show();
        QCOMPARE(Noms(d), NomsDefaut);

        faux->couleurs = {0xFFFFFF, Orange, 0x00FF00, 0xFF00FF};
        for (const char* nom : Boutons)
            Bouton(d, nom)->click();
        // Once applied, the same choices must survive the cancel that closes the dialog.
        Bouton(d, "ButtonAppliquer")->click();
        Bouton(d, "ButtonAnnuler")->click();
        d.show();
        QCOMPARE(Noms(d), choisis);

        // Reset shows in the names at once, without a click on ButtonAppliquer.
        Bouton(d, "ButtonReinitialiser")->click();
        QCOMPARE(Noms(d), NomsDefaut);
    }
};

QTEST_MAIN(TestNomCouleur)
#include "tst_nom_couleur.moc"
