// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Board geometry and painting of the main window.
#include "window/main_f.h"

#include "colours/tabcouleurs.h"
#include "window/surface_plateau.h"

#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

// Every drawing operation paints into the kept image through one painter:
// nested calls share the painter of the outermost one.
class TFormMain::PeintreImage
{
public:
    // The kept image, brought up to the picture first when it lags behind.
    explicit PeintreImage(TFormMain& f) : fenetre(f)
    {
        if (fenetre.PeintreCourant)
            return;
        const bool enRetard = std::exchange(fenetre.ImageEnRetard, false);
        if (enRetard)
            fenetre.PreparerImage();
        Commencer(fenetre.ImageGardee, fenetre.OrigineImage);
        if (enRetard)
            fenetre.TracerPlateau();
    }
    ~PeintreImage()
    {
        if (peintre)
            fenetre.PeintreCourant = nullptr;
    }
    QPainter& operator*() const { return *courante().peintre; }
    QPainter* operator->() const { return &*courante().peintre; }
    QImage& Cible() const { return *courante().image; }
    QPoint Origine() const { return courante().origine; }

private:
    void Commencer(QImage& cible, QPoint coin)
    {
        image = &cible;
        origine = coin;
        peintre.emplace(&cible);
        peintre->translate(-coin);
        fenetre.PeintreCourant = this;
    }
    const PeintreImage& courante() const { return peintre ? *this : *fenetre.PeintreCourant; }

    TFormMain& fenetre;
    QImage* image = nullptr;
    QPoint origine;
    mutable std::optional<QPainter> peintre;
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


// The smallest step of client pixels that lands on whole device pixels at
// this ratio, or 0 when there is none worth taking.
int PasEntier(qreal ratio)
{
    for (int pas = 1; pas <= 8; ++pas) {
        const qreal produit = pas * ratio;
        if (std::abs(produit - std::round(produit)) < 1e-9)
            return pas;
    }
    return 0;
}

// Pixels of the board's part beyond the ink of what is drawn there.
constexpr int MargeImage = 2;

} // namespace

// The antialiased disc costs far more than copying pixels, and every cell
// of a size and colours looks the same: each look is drawn once, then copied.
// Where a cell's corner falls between device pixels (ratio 1.5: on odd
// client pixels) it is drawn with the same offset from a whole pixel.
QImage TFormMain::ImageCase(int T, qreal ratio, QPoint phase, const QColor& plateau, const QColor& fond,
                            const QColor& remplissage)
{
    std::vector<VueCase>& vues = VuesCases;
    for (const VueCase& v : vues)
        if (v.taille == T && v.ratio == ratio && v.phase == phase && v.plateau == plateau.rgb()
            && v.fond == fond.rgb() && v.remplissage == remplissage.rgb())
            return v.image;
    // Three looks are in use at a time (hole and two players), at up to four
    // offsets: the rest are stale.
    if (vues.size() >= 24)
        vues.clear();
    const int cote = phase.isNull() && ratio == int(ratio) ? T : T + 2;
    QImage image(int(std::ceil(cote * ratio)), int(std::ceil(cote * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(plateau);
    {
        QPainter p(&image);
        PeindreCase(p, phase.x(), phase.y(), T, plateau, fond, remplissage);
    }
    vues.push_back({T, ratio, phase, plateau.rgb(), fond.rgb(), remplissage.rgb(), image});
    return image;
}


void TFormMain::CalculerDimensions()
{
    const QSize client = TailleClient();
    TailleCase = qMin(client.width(), client.height()) / 9;
    HauteurPlateau = 6 * TailleCase;
    LargeurPlateau = 7 * TailleCase;
    GauchePlateau = (client.width() - LargeurPlateau) / 2;
    HautPlateau = (client.height() - HauteurPlateau) / 2;
}

// Column number n's box and the ink of its digit, in client pixels.
QRect TFormMain::BoiteNumero(int n, const QFontMetrics& mesure, QRect* encre) const
{
    const QString s = QString::number(n);
    const int largeur = mesure.horizontalAdvance(s);
    const int hauteur = mesure.height();
    const int x = (TailleCase - largeur) / 2 + (n - 1) * TailleCase + GauchePlateau;
    const int y = HautPlateau - hauteur;
    if (encre)
        *encre = mesure.boundingRect(s).translated(x, y + mesure.ascent());
    return QRect(x, y, largeur, hauteur);
}

// Outside the grid and its column numbers the client area only ever shows
// the background: the kept image holds that part alone (at a high pixel
// density a whole-window image would cost megabytes for one colour), and
// the rest is filled where it is shown.
QRect TFormMain::ZoneDessinee() const
{
    if (!Partie)
        return QRect();
    QRect zone(GauchePlateau, HautPlateau, LargeurPlateau + 1, HauteurPlateau + 1);
    const QFontMetrics mesure(font());
    for (int n = 1; n <= NbColonnes; ++n) {
        QRect encre;
        zone |= BoiteNumero(n, mesure, &encre);
        zone |= encre;
    }
    return zone.adjusted(-MargeImage, -MargeImage, MargeImage, MargeImage);
}

// The kept image follows the client size, the board and the screen's pixel
// density.  Its corner lies on whole device pixels, so what is drawn there
// is the same picture as over the whole client area.
TFormMain::EmplacementImage TFormMain::CalculerEmplacement() const
{
    EmplacementImage place;
    place.client = TailleClient().expandedTo(QSize(1, 1));
    place.ratio = SurfacePlateau->devicePixelRatioF();
    const qreal ratio = place.ratio;
    QRect zone = ZoneDessinee() & QRect(QPoint(), place.client);
    const int pas = PasEntier(ratio);
    if (pas == 0)
        zone = QRect(QPoint(), place.client);
    else if (zone.isEmpty())
        zone = QRect(0, 0, pas, pas);
    else
        zone.setTopLeft(QPoint(zone.left() / pas * pas, zone.top() / pas * pas));
    // In device pixels, cut where the whole client area's image would end.
    const QSize plein = place.client * ratio;
    const QPoint coin(qRound(zone.left() * ratio), qRound(zone.top() * ratio));
    const int droite = qMin(plein.width(), int(std::ceil((zone.right() + 1) * ratio)));
    const int bas = qMin(plein.height(), int(std::ceil((zone.bottom() + 1) * ratio)));
    place.zone = zone;
    place.pixels = QSize(droite - coin.x(), bas - coin.y());
    return place;
}

void TFormMain::PreparerImage()
{
    const EmplacementImage place = CalculerEmplacement();
    if (place.zone == ZoneImage && place.client == ClientImage && place.ratio == ImageGardee.devicePixelRatio())
        return;
    ZoneImage = place.zone;
    ClientImage = place.client;
    OrigineImage = place.zone.topLeft();
    ImageGardee = QImage(place.pixels, QImage::Format_RGB32);
    ImageGardee.setDevicePixelRatio(place.ratio);
    // DessinerPlateau fills it whole right after.
}

const QImage& TFormMain::ImageClient() const
{
    // Only when the picture is drawn changes: it is the same.
    if (ImageEnRetard)
        const_cast<TFormMain*>(this)->RattraperImage();
    const qreal ratio = ImageGardee.devicePixelRatio();
    const QSize plein = ClientImage * ratio;
    if (OrigineImage.isNull() && ImageGardee.size() == plein)
        return ImageGardee;
    // The whole client area as it shows: the background, then the board's part.
    ImageClientComposee = QImage(plein, QImage::Format_RGB32);
    ImageClientComposee.setDevicePixelRatio(ratio);
    ImageClientComposee.fill(CouleurImage);
    const int x = qRound(OrigineImage.x() * ratio);
    const int y = qRound(OrigineImage.y() * ratio);
    const int largeur = qMin(ImageGardee.width(), plein.width() - x);
    for (int j = 0; j < ImageGardee.height() && y + j < plein.height(); ++j)
        std::memcpy(ImageClientComposee.scanLine(y + j) + x * 4, ImageGardee.constScanLine(j), size_t(largeur) * 4);
    return ImageClientComposee;
}

// Before the game changes under a picture that the kept image lags behind,
// and before anything is drawn over it.
void TFormMain::RattraperImage()
{
    if (ImageEnRetard)
        PeintreImage dessin(*this);
}

// The board's part covers its whole client pixels, and at most one more
// partial device pixel, which it paints over the fill.
QRect TFormMain::RectangleImage(QPoint origine, QSize pixels, qreal ratio)
{
    return QRect(origine, QSize(int(pixels.width() / ratio), int(pixels.height() / ratio)));
}

void TFormMain::RemplirAutour(QPainter& p, const QRect& zone, const QRect& image) const
{
    for (const QRect& r : QRegion(zone).subtracted(image))
        p.fillRect(r, CouleurImage);
}

void TFormMain::MontrerImage(QPainter& p, const QRect& zone) const
{
    const QRect image = RectangleImage(OrigineImage, ImageGardee.size(), ImageGardee.devicePixelRatio());
    RemplirAutour(p, zone, image);
    if (zone.intersects(image.adjusted(0, 0, 1, 1)))
        p.drawImage(OrigineImage, ImageGardee);
}

void TFormMain::FormPaint(QPainter& p, const QRect& zone)
{
    RattraperImage();
    MontrerImage(p, zone);
    if (!PeintureFaite)
        QTimer::singleShot(0, this, [this] { Rafraichissements.Liberer(); });
    PeintureFaite = true;
}

void TFormMain::FormResize()
{
    CalculerDimensions();
    DessinerPlateau();
}

void TFormMain::DessinerPlateau()
{
    // Before the first paint nothing shows yet, and the layout may still
    // resize the window: the picture is drawn once, at the first paint or
    // as soon as something draws over it.
    if (!PeintureFaite && !PeintreCourant) {
        ImageEnRetard = true;
        SurfacePlateau->update();
        return;
    }
    ImageEnRetard = false;
    PreparerImage();
    {
        PeintreImage dessin(*this);
        TracerPlateau();
    }
    SurfacePlateau->update();
}

// The whole picture into the kept image.
void TFormMain::TracerPlateau()
{
    PeintreImage dessin(*this);
    const QSize client = TailleClient();
    CouleurImage = VersQColor(Couleur);
    dessin->fillRect(QRect(0, 0, client.width(), client.height()), CouleurImage);
    if (!Partie)
        return;
    DessinerNumeros();
    // Lines are drawn as one-pixel rectangles: start point in, end point out.
    const QColor plateau = VersQColor(TabCouleurs[0]);
    for (int i = 0; i <= 7; ++i) {
        dessin->fillRect(GauchePlateau + i * TailleCase, HautPlateau, 1, HauteurPlateau, plateau);
        if (i <= 6)
            dessin->fillRect(GauchePlateau, HautPlateau + i * TailleCase, LargeurPlateau, 1, plateau);
    }
    for (int c = 1; c <= NbColonnes; ++c)
        for (int r = 1; r <= NbLignes; ++r)
            DessinerCase(quint8(c), quint8(r));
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
        PeintreImage dessin(*this);
        const quint8 v = Partie->Case(c, r);
        const QColor plateau = VersQColor(TabCouleurs[0]);
        const QColor fond = VersQColor(Couleur);
        const QColor remplissage = v >= 1 && v <= 2 ? VersQColor(TabCouleurs[v]) : fond;
        // A copy is the same picture only where cells lie on whole device
        // pixels, or where a cell's device pixels are those of the look drawn
        // with the same offset; its disc must then keep inside its fill.
        const qreal ratio = dessin.Cible().devicePixelRatio();
        const int entier = int(ratio);
        if (T > 2 && entier == ratio)
            CopierCase(dessin, ImageCase(T, entier, QPoint(), plateau, fond, remplissage), x0, y0, QPoint());
        else if (T >= 20 && PasEntier(ratio) == 2)
            CopierCase(dessin, ImageCase(T, ratio, QPoint(x0 & 1, y0 & 1), plateau, fond, remplissage), x0, y0,
                       QPoint(x0 & 1, y0 & 1));
        else
            PeindreCase(*dessin, x0, y0, T, plateau, fond, remplissage);
    }
    if (!PeintreCourant)
        SurfacePlateau->update(QRect(x0, y0, T, T));
}

// The fill of a cell's inside (its disc lies within) from a look drawn at
// the cell's offset from whole device pixels, copied pixel for pixel: the
// fill's edges round in device pixels exactly as they would over the
// canvas, whole pixels away.  A painter would scale the look by 1 at a high
// density, which costs several times the copy.
void TFormMain::CopierCase(const PeintreImage& dessin, const QImage& vue, int x0, int y0, QPoint phase)
{
    QImage& image = dessin.Cible();
    const QPoint origine = dessin.Origine();
    const qreal ratio = image.devicePixelRatio();
    const int T = TailleCase;
    const QRect source(QPoint(qRound((phase.x() + 1) * ratio), qRound((phase.y() + 1) * ratio)),
                       QPoint(qRound((phase.x() + T - 1) * ratio) - 1, qRound((phase.y() + T - 1) * ratio) - 1));
    // Whole device pixels from the look's corner to the cell's in the canvas.
    const QPoint decalage(qRound((x0 - phase.x() - origine.x()) * ratio), qRound((y0 - phase.y() - origine.y()) * ratio));
    const QRect cible = source.translated(decalage) & image.rect();
    if (cible.isEmpty())
        return;
    uchar* const pixels = image.bits();
    const qsizetype ligne = image.bytesPerLine();
    for (int y = cible.top(); y <= cible.bottom(); ++y)
        std::memcpy(pixels + y * ligne + cible.left() * 4,
                    vue.constScanLine(y - decalage.y()) + (cible.left() - decalage.x()) * 4, size_t(cible.width()) * 4);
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
        PeintreImage dessin(*this);
        dessin->setFont(font());
        dessin->setPen(texte);
        for (int n = 1; n <= NbColonnes; ++n) {
            QRect encre;
            const QRect boite = BoiteNumero(n, mesure, &encre);
            // The ink may reach past the advance (so Windows draws Tahoma): cleared too.
            dessin->fillRect(boite | encre, fond);
            dessin->drawText(boite.x(), boite.y() + mesure.ascent(), QString::number(n));
            zone |= boite | encre;
        }
    }
    if (!PeintreCourant)
        SurfacePlateau->update(zone);
}
