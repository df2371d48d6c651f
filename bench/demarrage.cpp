// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and idle measures on the X display in DISPLAY: the program
// against a bare window of the same toolkit (the floor), started the same
// way and watched the same way from outside.
//
// bench_demarrage [--wine] VTL PLANCHER [runs [idle seconds]]
//
// With --wine, VTL and PLANCHER are Windows programs started under Wine (in
// the WINEPREFIX given, its server kept running by the caller): the
// start-ups without scaling only, since Wine hands Qt none of its variables.
//
// Start-up is the wall time from the spawn to the window being viewable with
// its middle row painted (the root is painted in a colour no program uses),
// and the peak resident set a moment later, against a run of the floor at
// the same scale (QT_SCALE_FACTOR) right before or after it.  The program runs from a copy
// of its executable in a folder of its own, since it writes VTL.ini beside
// it and registers its file type under XDG_DATA_HOME and XDG_CONFIG_HOME.
#include "bench/ecran_x.h"
#include "bench/processus.h"
#include "bench/tableau.h"

#include "model/basetl.h"
#include "tests/support/pion_a_la_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Processus;

namespace {

constexpr uint32_t CouleurRacine = 0x13F7A5; // painted by none of the programs
constexpr double Repos = 0.2;                // after the paint, before reading the memory
constexpr double LimiteDemarrage = 30;
constexpr double Objectif = 1.10; // time and memory, times the floor

// The q-quantile of the values, interpolated between the two nearest.
double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double rang = q * double(v.size() - 1);
    const size_t bas = size_t(rang);
    const size_t haut = std::min(bas + 1, v.size() - 1);
    return v[bas] + (v[haut] - v[bas]) * (rang - double(bas));
}

struct TVariante
{
    std::string nom;
    bool plancher = false;
    bool partie = false;   // a saved game on the command line
    bool premiere = false; // a fresh folder for every run
    std::string echelle;   // QT_SCALE_FACTOR, empty for none
};

struct TDossier
{
    std::string racine, programme, donnees, config;
};

std::string Absolu(const char* chemin)
{
    return QFileInfo(QString::fromLocal8Bit(chemin)).absoluteFilePath().toStdString();
}

struct TMesure
{
    double secondes = 0;
    long picKo = 0;
};

class TBanc
{
public:
    TBanc(const char* vtl, const char* plancher, bool wine) : Vtl(Absolu(vtl)), Plancher(Absolu(plancher)), Wine(wine)
    {
    }

    bool Preparer()
    {
        if (!Travail.isValid()) {
            std::fprintf(stderr, "bench_demarrage: no temporary folder\n");
            return false;
        }
        if (!Ecran.Ouvert()) {
            std::fprintf(stderr, "bench_demarrage: cannot open the X display %s\n", qgetenv("DISPLAY").constData());
            return false;
        }
        Ecran.PeindreRacine(CouleurRacine);
        Partie = Travail.filePath(QStringLiteral("presque-gagnee.vtl")).toStdString();
        if (!PartiePresqueGagnee().Sauvegarder(QString::fromStdString(Partie))) {
            std::fprintf(stderr, "bench_demarrage: cannot write %s\n", Partie.c_str());
            return false;
        }
        Repete = NouveauDossier("repete");
        return !Repete.programme.empty();
    }

    // A folder with its own copy of the program and its own XDG folders.
    TDossier NouveauDossier(const std::string& nom)
    {
        TDossier d;
        const QString racine = Travail.filePath(QString::fromStdString(nom));
        QDir().mkpath(racine + QStringLiteral("/donnees"));
        QDir().mkpath(racine + QStringLiteral("/config"));
        const QString copie = racine + (Wine ? QStringLiteral("/VTL.exe") : QStringLiteral("/VTL"));
        if (!QFile::copy(QString::fromStdString(Vtl), copie))
            return d;
        d.racine = racine.toStdString();
        d.programme = copie.toStdString();
        d.donnees = d.racine + "/donnees";
        d.config = d.racine + "/config";
        return d;
    }

    // Starts the variant and returns its pid once its window is painted
    // (-1 on failure), with the time that took.
    int Demarrer(const TVariante& v, const TDossier& d, double& secondes, unsigned long& fenetre)
    {
        const std::vector<std::pair<std::string, std::string>> variables = {
            {"QT_QPA_PLATFORM", "xcb"}, {"XDG_DATA_HOME", d.donnees}, {"XDG_CONFIG_HOME", d.config},
            {"QT_SCALE_FACTOR", v.echelle}};
        const std::string programme = v.plancher ? Plancher : d.programme;
        std::vector<std::string> arguments;
        if (Wine)
            arguments.push_back(programme);
        if (v.partie)
            arguments.push_back(Partie);
        const double debut = Maintenant();
        // Wine runs the program in the process it was started as.
        const int pid = Lancer(Wine ? "wine" : programme, arguments, d.racine, variables);
        if (pid < 0) {
            std::fprintf(stderr, "bench_demarrage: cannot start %s\n", v.nom.c_str());
            return -1;
        }
        fenetre = 0;
        while (Maintenant() - debut < LimiteDemarrage) {
            if (!fenetre)
                fenetre = Ecran.FenetreDe(pid);
            if (fenetre && Ecran.Peinte(fenetre)) {
                secondes = Maintenant() - debut;
                return pid;
            }
            if (Termine(pid)) {
                std::fprintf(stderr, "bench_demarrage: %s ended before painting\n", v.nom.c_str());
                return -1;
            }
            Dormir(0.0005);
        }
        std::fprintf(stderr, "bench_demarrage: %s painted nothing in %g s\n", v.nom.c_str(), LimiteDemarrage);
        Arreter(pid);
        return -1;
    }

    bool Mesurer(const TVariante& v, int tour, TMesure& m)
    {
        TDossier d = Repete;
        if (v.premiere && !v.plancher)
            d = NouveauDossier(v.nom.substr(0, 1) + std::to_string(tour) + (v.partie ? "p" : "v"));
        if (d.programme.empty()) {
            std::fprintf(stderr, "bench_demarrage: cannot copy %s\n", Vtl.c_str());
            return false;
        }
        unsigned long fenetre = 0;
        const int pid = Demarrer(v, d, m.secondes, fenetre);
        if (pid < 0)
            return false;
        Dormir(Repos);
        m.picKo = PicMemoireKo(pid);
        if (v.partie && Ecran.PixelsDeCouleur(fenetre, 0x0000FF) < 1000) {
            std::fprintf(stderr, "bench_demarrage: %s shows no board\n", v.nom.c_str());
            Arreter(pid);
            return false;
        }
        Arreter(pid);
        // The first start refreshes the desktop's caches in the background.
        AttendreProcessusNommant(d.racine, 10);
        return true;
    }

    // CPU used over some seconds by a started variant, after it has settled.
    bool MesurerRepos(const TVariante& v, bool clignotement, double duree, double& cpu)
    {
        double secondes = 0;
        unsigned long fenetre = 0;
        const int pid = Demarrer(v, Repete, secondes, fenetre);
        if (pid < 0)
            return false;
        Dormir(1);
        bool ok = true;
        if (clignotement) {
            // The winning move: focus the window and press 4.
            ok = Executer({"xdotool", "windowfocus", "--sync", std::to_string(fenetre), "key", "4"}) == 0;
            Dormir(1);
            // The picture must change every half second.
            std::map<uint64_t, int> vues;
            for (int i = 0; i < 5; ++i) {
                ++vues[Ecran.Empreinte(fenetre)];
                Dormir(0.3);
            }
            if (vues.size() < 2) {
                std::fprintf(stderr, "bench_demarrage: the winning line does not blink\n");
                ok = false;
            }
        }
        const double avant = TempsCpu(pid);
        Dormir(duree);
        cpu = TempsCpu(pid) - avant;
        Arreter(pid);
        return ok;
    }

    std::string Vtl, Plancher, Partie;
    bool Wine = false;
    QTemporaryDir Travail;
    TEcranX Ecran;
    TDossier Repete;

private:
    // Player 1 holds columns 1 to 3 of the bottom row, player 2 the row
    // above: column 4 wins for player 1.
    static TTetralune PartiePresqueGagnee()
    {
        TTetralune t;
        for (int c : {1, 1, 2, 2, 3, 3}) {
            PoserPion(t, c);
        }
        return t;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const bool wine = argc > 1 && std::string(argv[1]) == "--wine";
    if (wine) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_demarrage [--wine] VTL PLANCHER [runs [idle seconds]]\n");
        return 2;
    }
    const int tours = argc > 3 ? std::atoi(argv[3]) : 10;
    const double duree = argc > 4 ? std::atof(argv[4]) : 10;
    TBanc banc(argv[1], argv[2], wine);
    if (!banc.Preparer())
        return 1;

    std::vector<TVariante> variantes = {
        {"floor", true, false, false, ""},
        {"repeated start, no game", false, false, false, ""},
        {"repeated start, saved game", false, true, false, ""},
        {"first start, no game", false, false, true, ""},
        {"first start, saved game", false, true, true, ""},
        {"floor, scale 2", true, false, false, "2"},
        {"repeated start, no game, scale 2", false, false, false, "2"},
        {"repeated start, saved game, scale 2", false, true, false, "2"},
        {"floor, scale 1.5", true, false, false, "1.5"},
        {"repeated start, no game, scale 1.5", false, false, false, "1.5"},
        {"repeated start, saved game, scale 1.5", false, true, false, "1.5"},
    };
    if (wine)
        std::erase_if(variantes, [](const TVariante& v) { return !v.echelle.empty(); });
    // Each variant against the floor at its scale.
    std::vector<size_t> plancherDe(variantes.size());
    for (size_t i = 0; i < variantes.size(); ++i)
        for (size_t j = 0; j < variantes.size(); ++j)
            if (variantes[j].plancher && variantes[j].echelle == variantes[i].echelle)
                plancherDe[i] = j;
    // The shared folder has been started before the first measure.
    {
        TMesure m;
        if (!banc.Mesurer(variantes[2], 0, m))
            return 1;
    }

    // Each run of the program is paired with a run of the floor at its scale
    // right before or after it (at random), seconds apart, so that the load
    // of the machine weighs on both alike.  Each round takes the kinds in
    // another order drawn at random, the same from one table to the next.
    std::vector<std::vector<double>> temps(variantes.size()), memoire(variantes.size());
    std::vector<std::vector<double>> rapportsTemps(variantes.size()), rapportsMemoire(variantes.size());
    std::mt19937 hasard(16);
    std::vector<size_t> ordre;
    for (size_t i = 0; i < variantes.size(); ++i)
        if (!variantes[i].plancher)
            ordre.push_back(i);
    for (int tour = 0; tour < tours; ++tour) {
        std::shuffle(ordre.begin(), ordre.end(), hasard);
        for (const size_t i : ordre) {
            const bool plancherAvant = hasard() & 1;
            TMesure m, p;
            for (const bool plancher : {plancherAvant, !plancherAvant})
                if (!banc.Mesurer(variantes[plancher ? plancherDe[i] : i], tour, plancher ? p : m))
                    return 1;
            temps[i].push_back(m.secondes);
            memoire[i].push_back(double(m.picKo));
            temps[plancherDe[i]].push_back(p.secondes);
            memoire[plancherDe[i]].push_back(double(p.picKo));
            rapportsTemps[i].push_back(m.secondes / p.secondes);
            rapportsMemoire[i].push_back(double(m.picKo) / double(p.picKo));
        }
    }

    // The verdict is on the median of the pairs' ratios, their interquartile
    // range beside it.
    auto rangees = [&](const std::vector<std::vector<double>>& mesures,
                       const std::vector<std::vector<double>>& rapports, const char* titre, bool duree) {
        auto valeur = [duree](double x) { return duree ? Duree(x) : Format("%.1f MiB", x / 1024); };
        for (size_t i = 0; i < variantes.size(); ++i) {
            const double mediane = Mediane(mesures[i]);
            const std::string nom =
                Format("%s, %s (median of %zu)", titre, variantes[i].nom.c_str(), mesures[i].size());
            if (variantes[i].plancher) {
                ImprimerLigne({nom, valeur(mediane), "", "", "", ""});
                continue;
            }
            const double r = Mediane(rapports[i]);
            ImprimerLigne({nom, valeur(mediane), valeur(Mediane(mesures[plancherDe[i]])) + " floor",
                           Format("%.2f (%.2f–%.2f)", r, Quantile(rapports[i], 0.25), Quantile(rapports[i], 0.75)),
                           Format("≤ %.2f × floor", Objectif), OuiNon(r <= Objectif)});
        }
    };
    rangees(temps, rapportsTemps, wine ? "Under Wine, start-up to first paint" : "Start-up to first paint", true);
    rangees(memoire, rapportsMemoire, wine ? "Under Wine, peak resident memory" : "Peak resident memory", false);
    if (wine)
        return 0;

    double cpuPlancher = 0, cpuPartie = 0, cpuVide = 0, cpuClignote = 0;
    if (!banc.MesurerRepos(variantes[0], false, duree, cpuPlancher)
        || !banc.MesurerRepos(variantes[2], false, duree, cpuPartie)
        || !banc.MesurerRepos(variantes[1], false, duree, cpuVide)
        || !banc.MesurerRepos(variantes[2], true, duree, cpuClignote))
        return 1;
    const std::string sur = Format(" over %g s", duree);
    ImprimerLigne({"Idle CPU, floor" + sur, Duree(cpuPlancher), "", "", "", ""});
    for (const auto& [nom, cpu] : {std::pair{"saved game open", cpuPartie}, std::pair{"no game", cpuVide}}) {
        const double ecart = cpu - cpuPlancher;
        const bool atteint = ecart < 0.0005; // rounds to 0 ms
        ImprimerLigne({std::string("Idle CPU, ") + nom + sur, Duree(cpu), Duree(cpuPlancher) + " floor",
                       Format("%+.2f ms", ecart * 1e3), "0 ms beyond floor", OuiNon(atteint)});
    }
    const double part = cpuClignote / duree * 100;
    ImprimerLigne({"CPU while the winning line blinks" + sur, Duree(cpuClignote), "one core",
                   Format("%.3f %%", part), "well under 1 % (< 0.25 %)", OuiNon(part < 0.25)});
    return 0;
}
