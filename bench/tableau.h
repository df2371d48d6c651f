// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One row of the benchmark table.  Every benchmark program prints its rows
// on standard output in this one format; bench/run gathers them under one
// header.  Anything else they print goes to standard error.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

struct TLigne
{
    std::string mesure;    // what was measured
    std::string valeur;    // the measured value, with its unit
    std::string reference; // what it is compared with, or empty
    std::string rapport;   // ratio or difference to the reference, or empty
    std::string objectif;  // the goal, or empty when the row only informs
    std::string atteint;   // "yes", "no", or empty
};

inline std::string Format(const char* format, ...)
{
    char tampon[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(tampon, sizeof tampon, format, arguments);
    va_end(arguments);
    return tampon;
}

inline const char* OuiNon(bool atteint)
{
    return atteint ? "yes" : "**no**";
}

inline void ImprimerLigne(const TLigne& l)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", l.mesure.c_str(), l.valeur.c_str(), l.reference.c_str(),
                l.rapport.c_str(), l.objectif.c_str(), l.atteint.c_str());
    std::fflush(stdout);
}

// A duration chosen to read well: ns, µs or ms.
inline std::string Duree(double secondes)
{
    if (secondes < 1e-6)
        return Format("%.1f ns", secondes * 1e9);
    if (secondes < 1e-3)
        return Format("%.2f µs", secondes * 1e6);
    return Format("%.2f ms", secondes * 1e3);
}

inline double Mediane(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double PireEcart(const std::vector<double>& v)
{
    double pire = 0;
    for (double x : v)
        pire = std::max(pire, std::fabs(x));
    return pire;
}
