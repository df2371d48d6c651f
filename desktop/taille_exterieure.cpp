#include "desktop/taille_exterieure.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>

#ifdef VTL_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#endif

namespace {

#ifdef VTL_XCB
// _NET_FRAME_EXTENTS of the window, which the window manager sets (left,
// right, top, bottom in device pixels); nothing without it.
bool CadreX11(const QWidget& fenetre, QMargins& cadre)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const char nom[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atome(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(nom), nom), nullptr), &std::free);
    if (!atome || atome->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> valeur(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(fenetre.winId()), atome->atom,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!valeur || valeur->format != 32 || xcb_get_property_value_length(valeur.get()) != 16)
        return false;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(valeur.get()));
    cadre = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    return true;
}
#endif

// Qt's rounding of a logical length into device pixels, at a logical
// origin: it rounds both ends, so a half pixel goes up or down with the
// origin's own half pixel.
int EnPixelsNatifs(int logique, qreal ratio, int origine = 0)
{
    return qRound((origine + logique) * ratio) - qRound(origine * ratio);
}

} // namespace

QMargins CadreNatif(const QWidget& fenetre)
{
#ifdef VTL_XCB
    QMargins cadre;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && CadreX11(fenetre, cadre))
        return cadre;
#endif
    const QWindow* fenetreQt = fenetre.windowHandle();
    const QMargins m = fenetreQt ? fenetreQt->frameMargins() : QMargins();
    const qreal ratio = fenetre.devicePixelRatioF();
    return QMargins(EnPixelsNatifs(m.left(), ratio), EnPixelsNatifs(m.top(), ratio),
                    EnPixelsNatifs(m.right(), ratio), EnPixelsNatifs(m.bottom(), ratio));
}

int CoteClient(int exterieur, qreal ratio, int cadre, bool auMoins, int origine)
{
    const int voulu = EnPixelsNatifs(exterieur, ratio) - cadre;
    // The candidates around voulu / ratio, in increasing order.
    const int premier = qMax(1, int(std::floor(voulu / ratio)) - 1);
    int meilleur = premier;
    for (int l = premier; l <= premier + 3; ++l) {
        const int ecart = EnPixelsNatifs(l, ratio, origine) - voulu;
        if (auMoins) {
            if (ecart >= 0)
                return l;
            meilleur = l;
        } else if (std::abs(ecart) <= std::abs(EnPixelsNatifs(meilleur, ratio, origine) - voulu)) {
            // On a tie, the larger one.
            meilleur = l;
        }
    }
    return meilleur;
}
