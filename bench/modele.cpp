// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game model, per operation: the four-in-a-row test, opening the next
// grid, and one save and one load of a saved game.
#include "bench/mesures.h"
#include "bench/tableau.h"

#include "model/basetl.h"
#include "tests/support/pion_a_la_main.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A game in its middle, 20 moves, no line of four.
TTetralune MiPartie()
{
    TTetralune t;
    for (int c : {4, 4, 3, 5, 3, 3, 5, 2, 6, 1, 2, 7, 1, 6, 7, 2, 1, 6, 7, 4}) {
        PoserPion(t, c);
    }
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 1;
    const QString fichier = dossier.filePath(QStringLiteral("partie.vtl"));
    const TTetralune partie = MiPartie();
    if (partie.Gagnant != 0 || !partie.Sauvegarder(fichier))
        return 1;

    // The last disc played, in column 4, completes no line: all four directions are walked.
    Repeter(benchmark::RegisterBenchmark("TesteAlignement, no line", [&](benchmark::State& etat) {
        TTetralune t = partie;
        for (auto _ : etat)
            benchmark::DoNotOptimize(t.TesteAlignement(4, 3));
        if (t.Gagnant != 0)
            etat.SkipWithError("a line was found");
    }));
    // A line found in the first direction tried.
    Repeter(benchmark::RegisterBenchmark("TesteAlignement, winning line", [&](benchmark::State& etat) {
        TTetralune t;
        for (int r = 1; r <= 4; ++r)
            t.Case(1, r) = 1;
        for (auto _ : etat)
            benchmark::DoNotOptimize(t.TesteAlignement(1, 4));
        if (t.Gagnant != 1)
            etat.SkipWithError("no line found");
    }));
    Repeter(benchmark::RegisterBenchmark("NouveauCoup", [&](benchmark::State& etat) {
        TTetralune t = partie;
        for (auto _ : etat) {
            t.NumCoup = 20;
            t.NouveauCoup();
            benchmark::ClobberMemory();
        }
    }));
    Repeter(benchmark::RegisterBenchmark("Sauvegarder", [&](benchmark::State& etat) {
        for (auto _ : etat)
            if (!partie.Sauvegarder(fichier))
                etat.SkipWithError("save failed");
    }));
    Repeter(benchmark::RegisterBenchmark("Charger", [&](benchmark::State& etat) {
        TTetralune t;
        for (auto _ : etat)
            if (!t.Charger(fichier))
                etat.SkipWithError("load failed");
    }));

    auto m = LancerMesures(argc, argv);
    auto ligne = [&](const char* cas, const std::string& mesure) {
        ImprimerLigne({mesure, Duree(m[cas]), "", "", "", ""});
    };
    ligne("TesteAlignement, no line", "Model: TesteAlignement, no line (all four directions)");
    ligne("TesteAlignement, winning line", "Model: TesteAlignement, line of four found first");
    ligne("NouveauCoup", "Model: NouveauCoup");
    const std::string ou = QDir::toNativeSeparators(QDir::tempPath()).toStdString();
    ligne("Sauvegarder", Format("Model: save, 1,822 bytes written, atomic replace included (in %s)", ou.c_str()));
    ligne("Charger", Format("Model: load, 1,822 bytes read (in %s)", ou.c_str()));
    return 0;
}
