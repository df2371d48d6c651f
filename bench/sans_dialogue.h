// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmarks never wait on a box or a dialog: every question gets OK,
// every file or colour dialog is cancelled.

#include "dialogs/interactions.h"

class TSansDialogue : public TInteractions
{
public:
    TSansDialogue() { DefinirInteractions(this); }
    ~TSansDialogue() override { DefinirInteractions(nullptr); }

    Reponse Message(QWidget*, Icone, const QString&, const QString&, bool ouiNon) override
    {
        return ouiNon ? Reponse::Oui : Reponse::Ok;
    }
    std::optional<QString> FichierOuvrir(QWidget*, const ParametresFichier&) override { return std::nullopt; }
    std::optional<QString> FichierEnregistrer(QWidget*, const ParametresFichier&) override { return std::nullopt; }
    std::optional<quint32> Couleur(QWidget*, quint32, CouleursPerso&) override { return std::nullopt; }
};
