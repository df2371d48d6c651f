// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/processus.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

// Starts child processes with posix_spawn and reads what they use from Linux's /proc. The pid that
// Lancer returns is the handle the other calls take. It stays a child of this process until
// Termine or Arreter reaps it, so memory and CPU must be read before that. Executer does the start
// and the wait in one call.
extern char** environ;

namespace Processus {

int Lancer(const std::string& programme, const std::vector<std::string>& arguments, const std::string& dossier,
           const std::vector<std::pair<std::string, std::string>>& variables)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string ligne = *e;
        bool remplacee = false;
        // The "=" is part of the comparison, so replacing AB leaves ABC=1 alone.
        for (const auto& [nom, valeur] : variables)
            remplacee |= ligne.compare(0, nom.size() + 1, nom + "=") == 0;
        if (!remplacee)
            env.push_back(ligne);
    }
    for (const auto& [nom, valeur] : variables)
        if (!valeur.empty())
            env.push_back(nom + "=" + valeur);

    std::vector<char*> argv{const_cast<char*>(programme.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers borrow the strings of env, which must not grow or change from here until the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dossier.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
    // Standard output is kept for the table's rows, so the child's goes to standard error.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = -1;
    const int erreur = posix_spawnp(&pid, programme.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return erreur == 0 ? int(pid) : -1;
}

bool Termine(int pid)
{
    int etat = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its pid once, when it is reaped; a
    // later call gets -1 and so answers false.
    return waitpid(pid, &etat, WNOHANG) == pid;
}

void Arreter(int pid)
{
    kill(pid, SIGTERM);
    int etat = 0;
    waitpid(pid, &etat, 0);
}

int Executer(const std::vector<std::string>& commande)
{
    const int pid = Lancer(commande.front(), {commande.begin() + 1, commande.end()}, {}, {});
    // A pid of -1 must not reach waitpid, which would take it as any child.
    if (pid < 0)
        return -1;
    int etat = 0;
    waitpid(pid, &etat, 0);
    // A command ended by a signal has no exit status and gives -1 too.
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

long PicMemoireKo(int pid)
{
    std::ifstream statut("/proc/" + std::to_string(pid) + "/status");
    std::string ligne;
    while (std::getline(statut, ligne))
        if (ligne.rfind("VmHWM:", 0) == 0)
            return std::strtol(ligne.c_str() + 6, nullptr, 10);
    return -1;
}

// schedstat's first field is the time on CPU in nanoseconds, per thread:
// finer than the clock ticks of stat.
double TempsCpu(int pid)
{
    const std::string taches = "/proc/" + std::to_string(pid) + "/task";
    DIR* dossier = opendir(taches.c_str());
    if (!dossier)
        return -1;
    double total = 0;
    while (const dirent* e = readdir(dossier)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(taches + "/" + e->d_name + "/schedstat");
        unsigned long long ns = 0;
        // A thread that ends between the listing and this read yields no number and adds nothing.
        if (f >> ns)
            total += double(ns) * 1e-9;
    }
    closedir(dossier);
    return total;
}

void AttendreProcessusNommant(const std::string& texte, double secondesMax)
{
    const double fin = Maintenant() + secondesMax;
    while (Maintenant() < fin) {
        bool present = false;
        if (DIR* proc = opendir("/proc")) {
            while (const dirent* e = readdir(proc)) {
                if (e->d_name[0] < '0' || e->d_name[0] > '9')
                    continue;
                std::ifstream f(std::string("/proc/") + e->d_name + "/cmdline");
                std::stringstream contenu;
                contenu << f.rdbuf();
                // Arguments in cmdline are separated by NUL bytes, so a text spanning two of them
                // is not found. The caller's own command line is searched too: if it holds the
                // text, the wait lasts to its limit.
                if (contenu.str().find(texte) != std::string::npos) {
                    present = true;
                    break;
                }
            }
            closedir(proc);
        }
        if (!present)
            return;
        Dormir(0.01);
    }
}

double Maintenant()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Dormir(double secondes)
{
    timespec t{};
    t.tv_sec = time_t(secondes);
    // 1.25 s becomes 1 s and 250,000,000 ns; nanosleep needs the second part below 1e9.
    t.tv_nsec = long((secondes - double(t.tv_sec)) * 1e9);
    nanosleep(&t, nullptr);
}

} // namespace Processus
