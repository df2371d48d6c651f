// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/ecran_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <vector>

namespace {

// A measured process may close its window between two requests: the error
// that follows must not end the benchmark.
int IgnorerErreur(Display*, XErrorEvent*)
{
    // Xlib ignores this value. The failed call still reports through its own result, a zero status
    // or a null image, which the methods below test.
    return 0;
}

Display* D(void* affichage)
{
    return static_cast<Display*>(affichage);
}

// Pixel value of the default TrueColor visual back to 0xRRGGBB.
uint32_t VersRgb(const XImage* image, unsigned long pixel)
{
    auto canal = [pixel](unsigned long masque) -> uint32_t {
        if (!masque)
            return 0;
        // A zero mask has returned already; it would keep this loop from ending. For a mask of
        // 0xF800 the shift is 11 and the maximum 31, so a channel value of 16 becomes 16 * 255 /
        // 31 = 131.
        int decalage = 0;
        while (!((masque >> decalage) & 1))
            ++decalage;
        const unsigned long max = masque >> decalage;
        return uint32_t(((pixel & masque) >> decalage) * 255 / max);
    };
    return (canal(image->red_mask) << 16) | (canal(image->green_mask) << 8) | canal(image->blue_mask);
}

} // namespace

// Owns the image that Lire puts in it and frees it on every way out of the caller. Lire overwrites
// the pointer, so pass a fresh one each time.
struct TEcranX::XImageLue
{
    XImage* image = nullptr;
    ~XImageLue()
    {
        if (image)
            XDestroyImage(image);
    }
};

TEcranX::TEcranX()
{
    // A server just started may not take connections yet.
    Display* d = XOpenDisplay(nullptr);
    // Up to 50 more tries, 0.1 s apart: about 5 s before giving up.
    for (int i = 0; !d && i < 50; ++i) {
        usleep(100000);
        d = XOpenDisplay(nullptr);
    }
    // The methods that send requests do not test Affichage, so the caller must check that the
    // display opened before using them.
    if (!d)
        return;
    Affichage = d;
    // Xlib keeps one error handler for the whole process, not one for each display.
    XSetErrorHandler(IgnorerErreur);
    Racine = DefaultRootWindow(d);
    AtomePid = XInternAtom(d, "_NET_WM_PID", False);
}

TEcranX::~TEcranX()
{
    if (Affichage)
        XCloseDisplay(D(Affichage));
}

void TEcranX::PeindreRacine(uint32_t rgb)
{
    Display* d = D(Affichage);
    XColor couleur{};
    // X colour channels have 16 bits: times 257, 0x13 becomes 0x1313 and 0xFF becomes 0xFFFF.
    couleur.red = uint16_t(((rgb >> 16) & 0xFF) * 257);
    couleur.green = uint16_t(((rgb >> 8) & 0xFF) * 257);
    couleur.blue = uint16_t((rgb & 0xFF) * 257);
    XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &couleur);
    XSetWindowBackground(d, Racine, couleur.pixel);
    // A new background shows only once the window is cleared; the XSync then waits until the
    // server has done it, before any program is started.
    XClearWindow(d, Racine);
    XSync(d, False);
    // Peinte compares with this value exactly, so PeindreRacine must come first, and the visual
    // must keep eight bits per channel.
    CouleurRacine = rgb;
}

unsigned long TEcranX::FenetreDe(int pid)
{
    Display* d = D(Affichage);
    Window racine = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, Racine, &racine, &parent, &enfants, &n))
        return 0;
    unsigned long trouvee = 0;
    // XQueryTree lists children from bottom to top, so this starts at the topmost. Only direct
    // children of the root are looked at, not windows inside a frame.
    for (unsigned int i = n; i-- > 0 && !trouvee;) {
        Atom type = 0;
        int format = 0;
        unsigned long nombre = 0, reste = 0;
        unsigned char* valeur = nullptr;
        if (XGetWindowProperty(d, enfants[i], AtomePid, 0, 1, False, XA_CARDINAL, &type, &format, &nombre, &reste,
                               &valeur)
                == Success
            && valeur) {
            // Xlib hands out format 32 items as longs, even where a long has 64 bits.
            const bool sien = format == 32 && nombre == 1 && int(*reinterpret_cast<unsigned long*>(valeur)) == pid;
            XFree(valeur);
            // The size test passes over small helper windows that carry the same pid.
            XWindowAttributes attributs{};
            if (sien && XGetWindowAttributes(d, enfants[i], &attributs) && attributs.map_state == IsViewable
                && attributs.width >= 100 && attributs.height >= 100)
                trouvee = enfants[i];
        }
    }
    if (enfants)
        XFree(enfants);
    return trouvee;
}

bool TEcranX::Lire(unsigned long fenetre, bool rangeeDuMilieu, XImageLue& lue)
{
    Display* d = D(Affichage);
    XWindowAttributes attributs{};
    if (!XGetWindowAttributes(d, fenetre, &attributs) || attributs.map_state != IsViewable)
        return false;
    // For a height of 466 this reads row 233 alone, which keeps the frequent polling by Peinte
    // cheap.
    const int y = rangeeDuMilieu ? attributs.height / 2 : 0;
    const unsigned int hauteur = rangeeDuMilieu ? 1 : unsigned(attributs.height);
    lue.image = XGetImage(d, fenetre, 0, y, unsigned(attributs.width), hauteur, AllPlanes, ZPixmap);
    return lue.image != nullptr;
}

bool TEcranX::Peinte(unsigned long fenetre)
{
    XImageLue lue;
    if (!Lire(fenetre, true, lue))
        return false;
    // A window just mapped may still show the root's colour where it has drawn nothing, so a
    // single such pixel means not painted yet.
    for (int x = 0; x < lue.image->width; ++x)
        if (VersRgb(lue.image, XGetPixel(lue.image, x, 0)) == CouleurRacine)
            return false;
    return true;
}

uint64_t TEcranX::Empreinte(unsigned long fenetre)
{
    XImageLue lue;
    if (!Lire(fenetre, false, lue))
        return 0;
    // Each step depends on the one before, so the same pixels in another order give another value.
    // Raw pixels suffice to compare pictures of one window; 0 stands for a failed read.
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < lue.image->height; ++y)
        for (int x = 0; x < lue.image->width; ++x)
            h = (h ^ XGetPixel(lue.image, x, y)) * 1099511628211ull;
    return h;
}

long TEcranX::PixelsDeCouleur(unsigned long fenetre, uint32_t rgb)
{
    XImageLue lue;
    // The -1 also falls below a caller's minimum count, so an unreadable window fails that test
    // like an empty one.
    if (!Lire(fenetre, false, lue))
        return -1;
    long n = 0;
    for (int y = 0; y < lue.image->height; ++y)
        for (int x = 0; x < lue.image->width; ++x)
            n += VersRgb(lue.image, XGetPixel(lue.image, x, y)) == rgb;
    return n;
}
