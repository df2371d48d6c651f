// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the registered Google Benchmark cases, with their own report on
// standard error, and keeps each case's median wall time per iteration for
// the table.

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

class TCollecteur : public benchmark::ConsoleReporter
{
public:
    TCollecteur() : ConsoleReporter(OO_Tabular)
    {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                Medianes[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }

    std::map<std::string, double> Medianes; // seconds per iteration
};

// The settings every case shares: five repetitions, their median kept.
inline benchmark::internal::Benchmark* Repeter(benchmark::internal::Benchmark* b)
{
    return b->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->MinTime(0.1);
}

inline std::map<std::string, double> LancerMesures(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TCollecteur collecteur;
    benchmark::RunSpecifiedBenchmarks(&collecteur);
    benchmark::Shutdown();
    return collecteur.Medianes;
}
