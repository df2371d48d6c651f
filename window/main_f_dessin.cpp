// Board geometry and painting of the main window.
#include "window/main_f.h"

#include "window/surface_plateau.h"
#include "window/tabcouleurs.h"

#include <QPainter>

#include <optional>
#include <vector>

// Every drawing operation paints into the kept image; nested calls share
// the painter of the outermost one.
class TFormMain::Toile
{
public:
    explicit Toile(TFormMain& f) : fenetre(f)
    {
        if (!fenetre.PeintreCourant) {
            propre.emplace(&fenetre.ImagePlateau);
            fenetre.PeintreCourant = &*propre;
        }
    }
    ~Toile()
    {
        if (propre)
            fenetre.PeintreCourant = nullptr;
    }
    QPainter& operator*() const { return *fenetre.PeintreCourant; }
    QPainter* operator->() const { return fenetre.PeintreCourant; }

private:
    TFormMain& fenetre;
    std::optional<QPainter> propre;
};

namespace {

// A cell's fill and its disc, the cell's top-left grid corner at (x0, y0).
void PeindreCase(QPainter& p, int x0, int y0, int T, const QColor& plateau, const QColor& fond,
                 const QColor& remplissage)
{
    p.fillRect(QRect(QPoint(x0 + 1, y0 + 1), QPoint(x0 + T - 2, y0 + T - 2)), plateau);
    // Disc rectangle from 0.1 to 0.9 of the cell, one pixel in on each side;
    // half-way products round outward so the disc is as large as possible.
    const int gauche = x0 + (T + 4) / 10 + 1;
    const int haut = y0 + (T + 4) / 10 + 1;
    const int droite = x0 + (9 * T + 5) / 10 - 1;
    const int bas = y0 + (9 * T + 5) / 10 - 1;
    if (droite > gauche && bas > haut) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(fond, 1));
        p.setBrush(remplissage);
        p.drawEllipse(QRectF(gauche + 0.5, haut + 0.5, droite - gauche - 1, bas - haut - 1));
        p.restore();
    }
}

// The antialiased disc costs far more than copying pixels, and every cell
// of a size and colours looks the same: each look is drawn once, then copied.
QImage ImageCase(int T, const QColor& plateau, const QColor& fond, const QColor& remplissage)
{
    struct Vue
    {
        int taille;
        QRgb plateau, fond, remplissage;
        QImage image;
    };
    static std::vector<Vue> vues;
    for (const Vue& v : vues)
        if (v.taille == T && v.plateau == plateau.rgb() && v.fond == fond.rgb() && v.remplissage == remplissage.rgb())
            return v.image;
    // Three looks are in use at a time (hole and two players): the rest are stale.
    if (vues.size() >= 6)
        vues.clear();
    QImage image(T, T, QImage::Format_RGB32);
    image.fill(plateau);
    {
        QPainter p(&image);
        PeindreCase(p, 0, 0, T, plateau, fond, remplissage);
    }
    vues.push_back({T, plateau.rgb(), fond.rgb(), remplissage.rgb(), image});
    return image;
}

} // namespace


void TFormMain::CalculerDimensions()
{
    const QSize client = TailleClient();
    TailleCase = qMin(client.width(), client.height()) / 9;
    HauteurPlateau = 6 * TailleCase;
    LargeurPlateau = 7 * TailleCase;
    GauchePlateau = (client.width() - LargeurPlateau) / 2;
    HautPlateau = (client.height() - HauteurPlateau) / 2;
}

// The kept image follows the client size and the screen's pixel density.
void TFormMain::PreparerImage()
{
    const QSize client = TailleClient().expandedTo(QSize(1, 1));
    const qreal ratio = SurfacePlateau->devicePixelRatioF();
    if (ImagePlateau.deviceIndependentSize().toSize() == client && ImagePlateau.devicePixelRatio() == ratio)
        return;
    ImagePlateau = QImage(client * ratio, QImage::Format_RGB32);
    ImagePlateau.setDevicePixelRatio(ratio);
    ImagePlateau.fill(VersQColor(Couleur));
}

void TFormMain::FormPaint()
{
    // The kept image is always current: painting only shows it.
}

void TFormMain::FormResize()
{
    CalculerDimensions();
    DessinerPlateau();
}

void TFormMain::DessinerPlateau()
{
    PreparerImage();
    {
        Toile toile(*this);
        const QSize client = TailleClient();
        toile->fillRect(QRect(0, 0, client.width(), client.height()), VersQColor(Couleur));
        if (Partie) {
            DessinerNumeros();
            // Lines are drawn as one-pixel rectangles: start point in, end point out.
            const QColor plateau = VersQColor(TabCouleurs[0]);
            for (int i = 0; i <= 7; ++i) {
                toile->fillRect(GauchePlateau + i * TailleCase, HautPlateau, 1, HauteurPlateau, plateau);
                if (i <= 6)
                    toile->fillRect(GauchePlateau, HautPlateau + i * TailleCase, LargeurPlateau, 1, plateau);
            }
            for (int c = 1; c <= NbColonnes; ++c)
                for (int r = 1; r <= NbLignes; ++r)
                    DessinerCase(quint8(c), quint8(r));
        }
    }
    SurfacePlateau->update();
}

void TFormMain::DessinerCase(quint8 c, quint8 r)
{
    if (!Partie || !TTetralune::DansGrille(c, r))
        return;
    const int T = TailleCase;
    const int G = GauchePlateau;
    const int H = HautPlateau;
    const int x0 = G + (c - 1) * T;
    const int y0 = H + (6 - r) * T;
    {
        Toile toile(*this);
        const quint8 v = Partie->Case(c, r);
        const QColor plateau = VersQColor(TabCouleurs[0]);
        const QColor fond = VersQColor(Couleur);
        const QColor remplissage = v >= 1 && v <= 2 ? VersQColor(TabCouleurs[v]) : fond;
        // A copy is the same picture only where cells lie on whole device pixels.
        if (T > 2 && ImagePlateau.devicePixelRatio() == 1.0)
            toile->drawImage(QPoint(x0 + 1, y0 + 1), ImageCase(T, plateau, fond, remplissage),
                             QRect(1, 1, T - 2, T - 2));
        else
            PeindreCase(*toile, x0, y0, T, plateau, fond, remplissage);
    }
    if (!PeintreCourant)
        SurfacePlateau->update(QRect(x0, y0, T, T));
}

void TFormMain::DessinerNumeros()
{
    if (!Partie)
        return;
    const QFontMetrics mesure(font());
    const quint8 k = Partie->Gagnant != 0 ? Partie->Gagnant : quint8((Partie->NumCoup & 1) + 1);
    const QColor texte = k <= 2 ? VersQColor(TabCouleurs[k]) : VersQColor(Couleur);
    const QColor fond = VersQColor(Couleur);
    QRect zone;
    {
        Toile toile(*this);
        toile->setFont(font());
        toile->setPen(texte);
        for (int n = 1; n <= NbColonnes; ++n) {
            const QString s = QString::number(n);
            const int largeur = mesure.horizontalAdvance(s);
            const int hauteur = mesure.height();
            const int x = (TailleCase - largeur) / 2 + (n - 1) * TailleCase + GauchePlateau;
            const int y = HautPlateau - hauteur;
            const QRect boite(x, y, largeur, hauteur);
            toile->fillRect(boite, fond);
            toile->drawText(x, y + mesure.ascent(), s);
            zone |= boite;
        }
    }
    if (!PeintreCourant)
        SurfacePlateau->update(zone);
}
