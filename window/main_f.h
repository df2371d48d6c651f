// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/association.h"
#include "model/basetl.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFontMetrics;
class QLabel;
class QMenu;
class QPainter;
class QStatusBar;
class QTimer;
class TBarreClavier;
class TDialogueFichier;
class TFormCouleurs;
class TSurfacePlateau;

namespace Ui { class TFormMain; }

// The current game, or none.  Only New and Open create it; only
// TFormMain::TerminerPartie frees it.
extern std::unique_ptr<TTetralune> Partie;

class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    // arguments: the command line after the program's name and Qt's options.
    explicit TFormMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The colour dialog, created once as the window's child: it applies the
    // stored colours to the window before it returns.  cheminIni: the
    // settings file; empty means VTL.ini in its usual place.
    TFormCouleurs* CreerFormCouleurs(const QString& cheminIni = QString());

private:
    // The board surface and its accessibility belong to the window; the
    // tests read and drive it through their own interface.
    friend class TSurfacePlateau;
    friend class TPlateauAccessible;
    template <class F>
    friend class TEssaiFormMain;

    // Components, also found by name with findChild.
    QTimer* TimerChute = nullptr;
    QTimer* TimerAlignement = nullptr;
    QAction* MenuItemPartieNouvelle = nullptr;
    QAction* MenuItemPartieOuvrir = nullptr;
    QAction* MenuItemPartieEnregistrer = nullptr;
    QAction* MenuItemPartieEnregistrerSous = nullptr;
    QAction* MenuItemPartieQuitter = nullptr;
    QAction* MenuItemDefaire = nullptr;
    QAction* MenuItemRefaire = nullptr;
    QAction* MenuItemCouleurs = nullptr;
    QAction* MenuItemAPropos = nullptr;
    QMenu* PopupMenuJoue = nullptr;
    QStatusBar* StatusBar = nullptr;
    TDialogueFichier* OpenDialog = nullptr;
    TDialogueFichier* SaveDialog = nullptr;

    // Board geometry, in client pixels.
    qint32 TailleCase = 0;
    qint32 HauteurPlateau = 0;
    qint32 LargeurPlateau = 0;
    qint32 GauchePlateau = 0;
    qint32 HautPlateau = 0;
    // Falling disc (or winning disc after a win), and hovered column; 0 = none.
    qint32 ColonneChute = 0;
    qint32 LigneChute = 0;
    qint32 ColonneSurvolee = 0;
    QString NomFichier;

    bool ChuteEnCours() const;
    void ActualiserColonnes();
    void DebuterClignotement();
    void LacherPion(quint8 colonne);
    void AssocierExtension();
    void CalculerDimensions();
    void DessinerCase(quint8 colonne, quint8 ligne);
    void DessinerNumeros();
    void DessinerPlateau();
    void DefinirNomFichier(const QString& nom);
    void TerminerPartie();

    // The window's own colour (the board's background), 0x00BBGGRR.
    quint32 Color() const { return Couleur; }
    void SetColor(quint32 couleur);

    // What a player sees: the client area (below the menu bar, the status
    // bar's strip included), its kept image, the status text and cursor.
    QSize TailleClient() const;
    const QImage& ImageClient() const;
    // Paints the client area's part zone from the kept image.
    void MontrerImage(QPainter& p, const QRect& zone) const;
    QWidget* Surface() const;
    QString TexteStatut() const;
    Qt::CursorShape Curseur() const;
    // The command of column n, found by its name.
    QAction* CommandeColonne(int n) const;
    // The game as a screen reader reads it, settled: while a disc falls the
    // position before its move, then the landed one; the winning line in
    // place whatever the blink shows.  None without a game.
    std::optional<TTetralune> PositionLue() const;

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void FormCloseQuery(bool& canClose);
    // Paints the client area's part zone, with the painter of the paint event.
    void FormPaint(QPainter& p, const QRect& zone);
    void FormResize();
    void FormMouseMove(int x, int y);
    void FormClick();
    void MenuItemColonneClick(QObject* sender);
    void TimerChuteTimer();
    void TimerAlignementTimer();
    void MenuItemPartieNouvelleClick();
    void MenuItemPartieOuvrirClick(QObject* sender = nullptr);
    void MenuItemPartieEnregistrerClick(QObject* sender = nullptr);
    void MenuItemPartieEnregistrerSousClick();
    void MenuItemPartieQuitterClick();
    void MenuItemDefaireClick();
    void MenuItemRefaireClick();
    void MenuItemCouleursClick();
    void MenuItemAProposClick();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    class PeintreImage;

    void DefinirTexteStatut(const QString& texte);
    void DefinirCurseur(Qt::CursorShape curseur);
    void AbandonnerColonneSurvolee();
    void ActualiserSurvol();
    bool ClavierALaFenetre() const;
    // Where the kept image lies: its part of the client area (in client
    // pixels) and its size in device pixels.
    struct EmplacementImage
    {
        QRect zone;
        QSize client;
        qreal ratio = 1;
        QSize pixels;
    };
    EmplacementImage CalculerEmplacement() const;
    void PreparerImage();
    void RattraperImage();
    void TracerPlateau();
    static QRect RectangleImage(QPoint origine, QSize pixels, qreal ratio);
    void RemplirAutour(QPainter& p, const QRect& zone, const QRect& image) const;
    void Centrer();
    void CopierCase(const PeintreImage& dessin, const QImage& vue, int x0, int y0, QPoint phase);
    QImage ImageCase(int T, qreal ratio, QPoint phase, const QColor& plateau, const QColor& fond,
                     const QColor& remplissage);
    QRect ZoneDessinee() const;
    QRect BoiteNumero(int n, const QFontMetrics& mesure, QRect* encre = nullptr) const;
    void AjusterCadre();
    // The game as it stands once the falling disc has landed, with the
    // winning line in place whatever the blink shows.
    TTetralune PositionPosee() const;

    std::unique_ptr<Ui::TFormMain> ui;
    TSurfacePlateau* SurfacePlateau = nullptr;
    TBarreClavier* BarreClavier = nullptr;
    QLabel* TexteBarre = nullptr;
    // The kept image of the board's part of the client area, which starts
    // at OrigineImage; the rest shows CouleurImage.
    QImage ImageGardee;
    QPoint OrigineImage;
    QRect ZoneImage;
    QSize ClientImage;
    QColor CouleurImage = Qt::black;
    // The whole client area as it shows, composed when asked for.
    mutable QImage ImageClientComposee;
    // Until the first paint the picture waits to be drawn where it is first
    // needed: the kept image then lags behind it.
    bool PeintureFaite = false;
    bool ImageEnRetard = false;
    PeintreImage* PeintreCourant = nullptr;
    // The looks of a cell drawn so far, each copied where it shows.
    struct VueCase
    {
        int taille;
        qreal ratio;
        QPoint phase;
        QRgb plateau, fond, remplissage;
        QImage image;
    };
    std::vector<VueCase> VuesCases;
    quint32 Couleur = 0x000000;
    QStringList Arguments;
    // The registration, started as the window is being built; the database
    // refreshes it starts wait for the first paint.
    TRetenueRafraichissements Rafraichissements;
    std::future<bool> Enregistrement;
    bool CadreAjuste = false;
};
