// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_retenue.h"

#include "desktop/association.h"

#include <QThreadPool>

#include <mutex>
#include <vector>

namespace {

// The work held back, and how many holds there are.
struct TRetenue
{
    // Guards both the count and the queue, which must change together.
    std::mutex verrou;
    int nombre = 0;
    std::vector<std::function<void()>> enAttente;
};

TRetenue& Retenue()
{
    static TRetenue retenue;
    return retenue;
}

} // namespace

void LancerHorsRetenue(std::function<void()> travail)
{
    TRetenue& retenue = Retenue();
    {
        const std::lock_guard<std::mutex> garde(retenue.verrou);
        // Tested and queued under one lock: otherwise the last release could empty the queue in
        // between and leave this work waiting for a later hold.
        if (retenue.nombre > 0) {
            retenue.enAttente.push_back(std::move(travail));
            return;
        }
    }
    QThreadPool::globalInstance()->start(std::move(travail));
}

void RetenirRafraichissements()
{
    TRetenue& retenue = Retenue();
    const std::lock_guard<std::mutex> garde(retenue.verrou);
    ++retenue.nombre;
}

void LibererRafraichissements()
{
    std::vector<std::function<void()>> prets;
    {
        TRetenue& retenue = Retenue();
        const std::lock_guard<std::mutex> garde(retenue.verrou);
        // A release without a hold is ignored. With two holds, the first release brings the count
        // to 1 and returns; the second reaches 0 and goes on.
        if (retenue.nombre == 0 || --retenue.nombre > 0)
            return;
        // Taken out under the lock, then started outside it in the order queued.
        prets.swap(retenue.enAttente);
    }
    for (std::function<void()>& travail : prets)
        QThreadPool::globalInstance()->start(std::move(travail));
}
