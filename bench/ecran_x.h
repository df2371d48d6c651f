// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the start-up measures need of the X display: find a process's window
// and tell from its pixels whether it has been painted.  Kept apart from the
// Qt code because the X headers define macros that clash with Qt's names.

#include <cstdint>

class TEcranX
{
public:
    TEcranX();  // the display named by DISPLAY
    ~TEcranX();
    TEcranX(const TEcranX&) = delete;
    TEcranX& operator=(const TEcranX&) = delete;

    bool Ouvert() const { return Affichage != nullptr; }

    // Paints the root window in a colour no measured program uses, so that
    // a window mapped but not yet painted shows it.
    void PeindreRacine(uint32_t rgb);

    // The viewable top-level window of the process (its _NET_WM_PID), or 0.
    unsigned long FenetreDe(int pid);

    // True once the window's middle row shows none of the root's colour.
    bool Peinte(unsigned long fenetre);

    // A checksum of the window's whole picture, to see it change.
    uint64_t Empreinte(unsigned long fenetre);

    // Pixels of exactly this colour in the window's picture.
    long PixelsDeCouleur(unsigned long fenetre, uint32_t rgb);

private:
    struct XImageLue;
    bool Lire(unsigned long fenetre, bool rangeeDuMilieu, XImageLue& image);

    void* Affichage = nullptr; // Display*
    unsigned long Racine = 0;
    unsigned long AtomePid = 0;
    uint32_t CouleurRacine = 0;
};
