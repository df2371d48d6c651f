// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the screen's density, whole or fractional: ctest runs this
// at QT_SCALE_FACTOR 1, 1.5 and 2.  Geometry stays in logical pixels; the
// pointer and the outer sizes are exact in device pixels.

#include "support/bureau_isole.h"
#include "window/essai_form_main.h"
#include "support/fenetre_montree.h"
#include "support/pion_a_la_main.h"

#include "colours/tabcouleurs.h"
#include "desktop/taille_exterieure.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>


namespace {

// The offscreen platform draws a frame of 2 device pixels on each side.
constexpr int CadreOffscreen = 2;

} // namespace

class TestEchelle : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    std::unique_ptr<TFenetreMontree> m;

    TFormMain& Ouvrir()
    {
        m = std::make_unique<TFenetreMontree>();
        TFormMain& f = m->fenetre;
        // The frame is taken off once the window system has reported it.
        if (!QTest::qWaitFor([&f] { return f.minimumSize() != QSize(320, 384); }))
            qWarning("no frame reported");
        return f;
    }

    // The pointer on device pixel (x, y) of the window, as the window system
    // reports it: in logical coordinates, a device pixel's top-left corner.
    static void PointerSurPixel(TFormMain& f, int x, int y)
    {
        const qreal r = f.devicePixelRatioF();
        const QPointF fenetre(x / r, y / r);
        const QPointF local = fenetre - QPointF(Essai(f).Surface()->mapTo(&f, QPoint()));
        QMouseEvent e(QEvent::MouseMove, local, fenetre, f.mapToGlobal(fenetre), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(Essai(f).Surface(), &e);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        IsolerBureau(donnees);
        qInfo("device pixel ratio %g", qApp->devicePixelRatio());
    }

    void cleanup() { m.reset(); }

    // Outer size 400 x 520 and minimum 320 x 384, in logical pixels, to the
    // device pixel.
    void taillesExterieures()
    {
        TFormMain& f = Ouvrir();
        const qreal r = f.devicePixelRatioF();
        // Qt scales a window's geometry by its two corners, a size alone as is.
        const auto natif = [r](int debut, int longueur) { return qRound((debut + longueur) * r) - qRound(debut * r); };
        const QRect g = f.geometry();
        const QSize bords(2 * CadreOffscreen, 2 * CadreOffscreen);
        QCOMPARE(CadreNatif(f), QMargins(CadreOffscreen, CadreOffscreen, CadreOffscreen, CadreOffscreen));
        QCOMPARE(QSize(natif(g.x(), g.width()), natif(g.y(), g.height())) + bords,
                 QSize(qRound(400 * r), qRound(520 * r)));
        QCOMPARE(QSize(natif(0, f.minimumWidth()), natif(0, f.minimumHeight())) + bords,
                 QSize(qRound(320 * r), qRound(384 * r)));
    }

    // The client side for an outer side, where the frame's device pixels
    // do not divide evenly.
    void coteClient_data()
    {
        QTest::addColumn<int>("exterieur");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("cadre");
        QTest::addColumn<bool>("auMoins");
        QTest::addColumn<int>("origine");
        QTest::addColumn<int>("client");
        QTest::newRow("1, no frame") << 400 << 1.0 << 0 << false << 0 << 400;
        QTest::newRow("1, 2 + 22") << 520 << 1.0 << 24 << false << 0 << 496;
        QTest::newRow("2, 1 + 1") << 400 << 2.0 << 2 << false << 0 << 399;
        QTest::newRow("2, odd frame: nearest, the larger") << 520 << 2.0 << 23 << false << 0 << 509;
        QTest::newRow("2, odd frame: minimum not below") << 384 << 2.0 << 23 << true << 0 << 373;
        QTest::newRow("1.5, 2 + 2") << 400 << 1.5 << 4 << false << 0 << 397;
        QTest::newRow("1.5, 1 + 1: tie, the larger") << 400 << 1.5 << 2 << false << 0 << 399;
        QTest::newRow("1.5, minimum 1 + 1") << 320 << 1.5 << 2 << true << 0 << 319;
        QTest::newRow("1.5, minimum 2 + 2") << 384 << 1.5 << 4 << true << 0 << 381;
        // Qt rounds both ends of a window's geometry: at an odd origin a half
        // pixel goes the other way.
        QTest::newRow("1.5 at 335, 1 + 1") << 400 << 1.5 << 2 << false << 335 << 399;
        QTest::newRow("1.5 at 153, 20 + 5: no exact side") << 520 << 1.5 << 25 << false << 153 << 504;
        QTest::newRow("1.5 at 154, 20 + 5") << 520 << 1.5 << 25 << false << 154 << 503;
    }

    void coteClient()
    {
        QFETCH(int, exterieur);
        QFETCH(double, ratio);
        QFETCH(int, cadre);
        QFETCH(bool, auMoins);
        QFETCH(int, origine);
        QFETCH(int, client);
        QCOMPARE(CoteClient(exterieur, ratio, cadre, auMoins, origine), client);
    }

    // Every device pixel across each column edge plays the column whose
    // painting covers it (Qt fills logical pixel L over the device pixels
    // qRound(L * r) to qRound((L + 1) * r) - 1): the seam left of a grid line
    // is the left column's, the line the right one's; the board's last line
    // lies outside.
    void colonnesAuPixelPres()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const qreal r = f.devicePixelRatioF();
        const QImage& image = Essai(f).ImageClient();
        const int T = Essai(f).TailleCase();
        const int G = Essai(f).GauchePlateau();
        const int yImage = int((Essai(f).HautPlateau() + T / 2) * r);
        const int yFenetre = yImage + qRound(Essai(f).Surface()->mapTo(&f, QPoint()).y() * r);
        const QColor fond = VersQColor(Essai(f).Color());
        const QColor plateau = VersQColor(TabCouleurs[0]);
        const auto debut = [r](int logique) { return qRound(logique * r); };
        for (int k = 0; k <= 7; ++k) {
            const int bord = G + k * T;
            for (int p = debut(bord - 2); p < debut(bord + 2); ++p) {
                int logique = bord - 2;
                while (debut(logique + 1) <= p)
                    ++logique;
                const int attendue = logique >= G && logique < G + 7 * T ? (logique - G) / T + 1 : 0;
                PointerSurPixel(f, p, yFenetre);
                QVERIFY2(Essai(f).ColonneSurvolee() == attendue,
                         qPrintable(QStringLiteral("edge %1, device pixel %2: column %3, expected %4")
                                        .arg(k).arg(p).arg(Essai(f).ColonneSurvolee()).arg(attendue)));
                if (logique == bord - 1)
                    QCOMPARE(image.pixelColor(p, yImage), fond);
                if (logique == bord)
                    QCOMPARE(image.pixelColor(p, yImage), plateau);
            }
        }
        // At scale 2, the last device pixel before an edge is the left column's.
        if (r == 2.0) {
            PointerSurPixel(f, 2 * (G + T) - 1, yFenetre);
            QCOMPARE(Essai(f).ColonneSurvolee(), 1);
            PointerSurPixel(f, 2 * (G + T), yFenetre);
            QCOMPARE(Essai(f).ColonneSurvolee(), 2);
        }
    }

    // With a saved game on the command line the first paint draws the board
    // straight into the window: the very pixels of the kept image, which is
    // drawn only afterwards.
    void premierePeintureCommeImage()
    {
        TTetralune t;
        for (int c : {4, 4, 3, 5, 2, 2, 7})
            PoserPion(t, c);
        const QString nom = donnees.filePath(QStringLiteral("premiere.vtl"));
        QVERIFY(t.Sauvegarder(nom));
        m = std::make_unique<TFenetreMontree>(QStringList{nom});
        TFormMain& f = m->fenetre;
        const QImage ecran = f.screen()->grabWindow(f.winId()).toImage();
        QVERIFY(!ecran.isNull());
        const QImage& image = Essai(f).ImageClient();
        const qreal r = f.devicePixelRatioF();
        const QPoint coin = (QPointF(Essai(f).Surface()->mapTo(&f, QPoint())) * r).toPoint();
        const QSize surface = (QSizeF(Essai(f).Surface()->size()) * r).toSize().boundedTo(ecran.size() - QSize(coin.x(), coin.y()));
        int ecarts = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                ecarts += (ecran.pixel(coin.x() + x, coin.y() + y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(ecarts, 0);
        QVERIFY(image.pixelColor(qRound((Essai(f).GauchePlateau() + 3 * Essai(f).TailleCase() + Essai(f).TailleCase() / 2) * r),
                                 qRound((Essai(f).HautPlateau() + 5 * Essai(f).TailleCase() + Essai(f).TailleCase() / 2) * r))
                == VersQColor(TabCouleurs[1]));
    }

    // The board's top and bottom edges, by device rows of the window, in the
    // first column: the top line is on the board, the bottom line outside.
    void hautEtBasAuPixelPres()
    {
        TFormMain& f = Ouvrir();
        Essai(f).MenuItemPartieNouvelleClick();
        const qreal r = f.devicePixelRatioF();
        // The window drawn as its backing store is, widgets at their offsets.
        QImage ecran(qRound(f.width() * r), qRound(f.height() * r), QImage::Format_RGB32);
        ecran.setDevicePixelRatio(r);
        f.render(&ecran);
        const int x = qRound((Essai(f).GauchePlateau() + 2) * r);
        const QColor plateau = VersQColor(TabCouleurs[0]);
        const int origine = Essai(f).Surface()->mapTo(&f, QPoint()).y();
        for (const int bord : {Essai(f).HautPlateau(), Essai(f).HautPlateau() + 6 * Essai(f).TailleCase()}) {
            // From the seam above the bottom line, the background above the top one.
            const int premier = qRound((origine + bord - 1) * r);
            const int dernier = qRound((origine + bord + 2) * r);
            int ligne = premier;
            while (ligne < dernier && ecran.pixelColor(x, ligne) != plateau)
                ++ligne;
            QVERIFY(ligne < dernier);
            for (int p = premier; p < dernier; ++p) {
                PointerSurPixel(f, x, p);
                const bool surPlateau = Essai(f).ColonneSurvolee() != 0;
                QVERIFY2(surPlateau == (bord == Essai(f).HautPlateau() ? p >= ligne : p < ligne),
                         qPrintable(QStringLiteral("edge at %1, device row %2, line from %3").arg(bord).arg(p).arg(ligne)));
            }
        }
    }
};

QTEST_MAIN(TestEchelle)
#include "tst_echelle.moc"
