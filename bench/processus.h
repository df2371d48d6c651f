// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting a measured program and reading its memory and CPU from /proc.

#include <string>
#include <utility>
#include <vector>

namespace Processus {

// Starts the program in its folder, with these variables set (or removed
// when the value is empty), its standard output sent to standard error.
// Returns its pid, or -1.
int Lancer(const std::string& programme, const std::vector<std::string>& arguments, const std::string& dossier,
           const std::vector<std::pair<std::string, std::string>>& variables);

// Whether the process has ended (it is then reaped).
bool Termine(int pid);

// Sends SIGTERM and waits for the end.
void Arreter(int pid);

// Runs a command to its end; returns its exit status.
int Executer(const std::vector<std::string>& commande);

// Peak resident set (VmHWM) in KiB, or -1.
long PicMemoireKo(int pid);

// CPU time used so far by all the process's threads, in seconds.
double TempsCpu(int pid);

// Waits (at most some seconds) until no process's command line holds this text.
void AttendreProcessusNommant(const std::string& texte, double secondesMax);

// Monotonic clock, in seconds.
double Maintenant();

void Dormir(double secondes);

} // namespace Processus
