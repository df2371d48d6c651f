// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drop and blink timing against their nominal durations, in the program's
// own event loop on the offscreen platform.
//
// bench_animation [drops [blink periods]]
//
// The landing and the blink steps are timed from a slot connected to each
// timer after the window's own, so it runs right after the window's tick.
#include "bench/sans_dialogue.h"
#include "window/essai_form_main.h"
#include "bench/tableau.h"
#include "tests/support/bureau_isole.h"

#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QElapsedTimer Horloge;

double Ms()
{
    return double(Horloge.nsecsElapsed()) / 1e6;
}

// Runs the event loop until fin() holds right after a tick of the timer;
// returns the time of that tick in ms, or -1.
double AttendreTick(QTimer* minuterie, const std::function<bool()>& fin, int limiteMs = 5000)
{
    double instant = -1;
    QEventLoop boucle;
    const auto connexion = QObject::connect(minuterie, &QTimer::timeout, &boucle, [&] {
        if (fin()) {
            instant = Ms();
            boucle.quit();
        }
    });
    QTimer::singleShot(limiteMs, &boucle, &QEventLoop::quit);
    boucle.exec();
    QObject::disconnect(connexion);
    return instant;
}

// Plays a column and returns the time from the command to the landing, in ms.
double Lacher(TFormMain& f, int colonne)
{
    const double debut = Ms();
    Essai(f).CommandeColonne(colonne)->trigger();
    const double atterri = AttendreTick(Essai(f).TimerChute(), [&] { return !Essai(f).TimerChute()->isActive(); });
    return atterri < 0 ? -1 : atterri - debut;
}

void Imprimer(const char* quoi, int n, double nominal, const std::vector<double>& ecarts)
{
    const double mediane = Mediane(ecarts);
    const double pire = PireEcart(ecarts);
    ImprimerLigne({Format("%s (%d): median", quoi, n), Duree((nominal + mediane) / 1e3),
                   Format("%g ms nominal", nominal), Format("%+.2f ms", mediane), "within 5 ms",
                   OuiNon(std::fabs(mediane) <= 5)});
    ImprimerLigne({Format("%s (%d): worst deviation", quoi, n), Format("%.2f ms", pire),
                   Format("%g ms nominal", nominal),
                   "", "within 17 ms (one 60 Hz frame)", OuiNon(pire <= 17)});
}

// Plays a win for player 1 on the bottom row and times the blink steps.
bool MesurerClignotement(TFormMain& f, int periodes, const char* periode, const char* premier)
{
    Essai(f).MenuItemPartieNouvelle()->trigger();
    for (int colonne : {1, 1, 2, 2, 3, 3})
        if (Lacher(f, colonne) < 0)
            return false;
    Essai(f).CommandeColonne(4)->trigger();
    const double gagne = AttendreTick(Essai(f).TimerChute(), [&] { return Partie && Partie->Gagnant != 0; });
    std::vector<double> ticks;
    AttendreTick(
        Essai(f).TimerAlignement(),
        [&] {
            ticks.push_back(Ms());
            return int(ticks.size()) > periodes;
        },
        (periodes + 3) * 500);
    if (gagne < 0 || int(ticks.size()) <= periodes) {
        std::fprintf(stderr, "bench_animation: no win or no blink\n");
        return false;
    }
    // The line shows for a period before its first step, too.
    std::vector<double> ecarts{ticks[0] - gagne - 500};
    for (size_t i = 1; i < ticks.size(); ++i)
        ecarts.push_back(ticks[i] - ticks[i - 1] - 500);
    Imprimer(periode, periodes + 1, 500, ecarts);
    ImprimerLigne({premier, Duree((ticks[0] - gagne) / 1e3), "500 ms nominal",
                   Format("%+.2f ms", ticks[0] - gagne - 500),
                   "", ""});
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dossier;
    IsolerBureau(dossier);
    QApplication application(argc, argv);
    TSansDialogue sansDialogue;
    const int chutes = argc > 1 ? std::atoi(argv[1]) : 60;
    const int periodes = argc > 2 ? std::atoi(argv[2]) : 20;

    TFormMain f;
    f.show();
    for (int i = 0; i < 500 && !(f.windowHandle() && f.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    Horloge.start();

    // One drop to warm up, then the measured ones, column after column.
    std::vector<double> ecartsChute;
    for (int i = -1; i < chutes; ++i) {
        Essai(f).MenuItemPartieNouvelle()->trigger();
        QCoreApplication::processEvents();
        const double duree = Lacher(f, (i + 7) % 7 + 1);
        if (duree < 0) {
            std::fprintf(stderr, "bench_animation: the disc did not land\n");
            return 1;
        }
        if (i >= 0)
            ecartsChute.push_back(duree - 300);
    }
    Imprimer("Drop into an empty column, command to landing", chutes, 300, ecartsChute);

    if (!MesurerClignotement(f, periodes, "Blink period, from the win on", "Win to the first blink step"))
        return 1;
    // A coarse timer may fire up to 5 % early: show what a precise one gives.
    if (Essai(f).TimerAlignement()->timerType() != Qt::PreciseTimer) {
        Essai(f).TimerAlignement()->setTimerType(Qt::PreciseTimer);
        if (!MesurerClignotement(f, periodes, "Blink period with a precise TimerAlignement (proposed fix)",
                                 "Win to the first blink step, precise timer"))
            return 1;
    }
    return 0;
}
