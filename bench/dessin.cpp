// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the main window into its kept image, each case beside a
// plain fill of the same client area, on the offscreen platform.
#include "bench/mesures.h"
#include "window/essai_form_main.h"
#include "bench/sans_dialogue.h"
#include "bench/tableau.h"
#include "tests/support/bureau_isole.h"

#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// Borrowed from the unique_ptr in main. The cases capture only a size and reach the window through
// this pointer, so it must be set before LancerMesures runs them.
TFormMain* Fenetre = nullptr;

// Client areas, without the menu bar. main judges the full repaint only at 3840 × 2160 and spells
// that size out again, so a change here must be made there too.
const QSize Tailles[] = {{392, 466}, {1920, 1080}, {3840, 2160}};
// The falling disc's column: it holds two discs, so rows 4 to 6 are free.
constexpr int ColonneChute = 5;

// Key of a case, such as "DessinerCase/392x466". It is built once to register the case and again
// to look up its time, so both calls must pass the same words.
std::string Nom(const char* cas, QSize taille)
{
    return Format("%s/%dx%d", cas, taille.width(), taille.height());
}

// The window is taller than its client area by the menu bar, hence the added height. The kept
// image is checked as well, since painting one of another size would be compared with the wrong
// fill.
bool DonnerTailleClient(QSize client)
{
    if (Essai(*Fenetre).TailleClient() != client) {
        Fenetre->resize(client.width(), client.height() + Fenetre->menuBar()->height());
        QCoreApplication::processEvents();
    }
    return Essai(*Fenetre).TailleClient() == client && Essai(*Fenetre).ImageClient().size() == client;
}

// A game in its middle: 20 discs, no line, player 1 to move.
void PreparerPartie()
{
    Essai(*Fenetre).MenuItemPartieNouvelle()->trigger();
    for (int c : {4, 4, 3, 5, 3, 3, 5, 2, 6, 1, 2, 7, 1, 6, 7, 2, 1, 6, 7, 4}) {
        Partie->NouveauCoup();
        // Climbs to the lowest empty cell. Nothing bounds the climb, so the column must have room:
        // the list gives no column more than three discs.
        int r = 1;
        while (Partie->Case(c, r) != 0)
            ++r;
        Partie->Case(c, r) = Partie->JoueurCourant();
    }
    // The cells were written directly, past the column commands and their falls, so the picture is
    // redrawn once here.
    Essai(*Fenetre).DessinerPlateau();
}

void Enregistrer(QSize taille)
{
    Repeter(benchmark::RegisterBenchmark(Nom("Remplissage", taille).c_str(), [taille](benchmark::State& etat) {
        // Allocated outside the loop, so that only the painter's set-up, the fill and the
        // painter's end are timed.
        QImage image(taille, QImage::Format_RGB32);
        const QColor fond(Qt::black);
        for (auto _ : etat) {
            QPainter p(&image);
            p.fillRect(QRect(QPoint(), taille), fond);
        }
        benchmark::DoNotOptimize(image.constBits());
    }));
    Repeter(benchmark::RegisterBenchmark(Nom("DessinerPlateau", taille).c_str(), [taille](benchmark::State& etat) {
        // Resizing stays out of the timed loop. After SkipWithError the loop runs no iteration, so
        // no return is needed.
        if (!DonnerTailleClient(taille))
            etat.SkipWithError("client size not reached");
        for (auto _ : etat)
            Essai(*Fenetre).DessinerPlateau();
    }));
    Repeter(benchmark::RegisterBenchmark(Nom("DessinerCase", taille).c_str(), [taille](benchmark::State& etat) {
        if (!DonnerTailleClient(taille))
            etat.SkipWithError("client size not reached");
        for (auto _ : etat)
            Essai(*Fenetre).DessinerCase(4, 1);
    }));
    Repeter(benchmark::RegisterBenchmark(Nom("DessinerNumeros", taille).c_str(), [taille](benchmark::State& etat) {
        if (!DonnerTailleClient(taille))
            etat.SkipWithError("client size not reached");
        for (auto _ : etat)
            Essai(*Fenetre).DessinerNumeros();
    }));
    // One step of a fall from row 5 to row 4: the disc in row 5, row 6 emptied.
    Repeter(benchmark::RegisterBenchmark(Nom("TimerChuteTimer", taille).c_str(), [taille](benchmark::State& etat) {
        if (!DonnerTailleClient(taille))
            etat.SkipWithError("client size not reached");
        for (auto _ : etat) {
            // The tick takes the fall from row 5 to row 4, so it is set back before each one; this
            // reset is part of the time.
            Essai(*Fenetre).DefinirChute(ColonneChute, 5);
            Essai(*Fenetre).TimerChuteTimer();
        }
        if (Essai(*Fenetre).LigneChute() != 4)
            etat.SkipWithError("the tick did not move the disc down");
        // Empties row 5 and ends the fall, so that the next repeat or size starts from the
        // position PreparerPartie left.
        Partie->Case(ColonneChute, 5) = 0;
        Essai(*Fenetre).DefinirChute(0, 0);
    }));
}

} // namespace

int main(int argc, char* argv[])
{
    // Read when QApplication is built, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dossier;
    IsolerBureau(dossier);
    QApplication application(argc, argv);
    TSansDialogue sansDialogue;

    auto fenetre = std::make_unique<TFormMain>();
    Fenetre = fenetre.get();
    fenetre->show();
    for (int i = 0; i < 500 && !(fenetre->windowHandle() && fenetre->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    PreparerPartie();
    // Column 5 comes twice in PreparerPartie's list: row 2 must be filled and row 3 empty, or the
    // step from row 5 to row 4 would not be a free fall.
    if (Partie->Case(ColonneChute, 3) != 0 || Partie->Case(ColonneChute, 2) == 0) {
        std::fprintf(stderr, "bench_dessin: the falling column is not as expected\n");
        return 1;
    }

    for (QSize taille : Tailles)
        Enregistrer(taille);
    auto m = LancerMesures(argc, argv);

    for (QSize t : Tailles) {
        const std::string taille = Format("%d × %d", t.width(), t.height());
        // A case that did not run (filtered out, or skipped with an error) reads 0.
        const double fond = m[Nom("Remplissage", t)];
        const double plateau = m[Nom("DessinerPlateau", t)];
        const double cas = m[Nom("DessinerCase", t)];
        const double numeros = m[Nom("DessinerNumeros", t)];
        const double tick = m[Nom("TimerChuteTimer", t)];
        // One missing time drops the whole size, as the ratios below divide by the fill and by the
        // repaint.
        if (!fond || !plateau || !cas || !numeros || !tick)
            continue; // filtered out
        const bool objectif = t == QSize(3840, 2160);
        ImprimerLigne({"Painting: plain fill of the client area, " + taille, Duree(fond), "", "", "", ""});
        ImprimerLigne({"Painting: full repaint (DessinerPlateau), " + taille, Duree(plateau), Duree(fond) + " fill",
                       Format("%.2f ×", plateau / fond), objectif ? "≤ 2 × plain fill" : "",
                       objectif ? OuiNon(plateau <= 2 * fond) : ""});
        ImprimerLigne({"Painting: one cell (DessinerCase), " + taille, Duree(cas), Duree(fond) + " fill",
                       Format("%.3f ×", cas / fond), "", ""});
        ImprimerLigne({"Painting: column numbers (DessinerNumeros), " + taille, Duree(numeros), Duree(fond) + " fill",
                       Format("%.3f ×", numeros / fond), "", ""});
        // Compared with the full repaint, not the fill: if that takes 4 ms, a tick may take 0.2
        // ms.
        ImprimerLigne({"Painting: one drop tick (TimerChuteTimer), " + taille, Duree(tick),
                       Duree(plateau) + " full repaint", Format("%.1f %%", tick / plateau * 100),
                       "≤ 5 % of a full repaint", OuiNon(tick <= 0.05 * plateau)});
    }
    // Destroyed while the application still exists. Fenetre dangles from here on, so no case may
    // run later.
    fenetre.reset();
    return 0;
}
