// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_f.h"
#include "ui_main_f.h"

#include "colours/tabcouleurs.h"
#include "desktop/association.h"
#include "desktop/police.h"
#include "desktop/taille_exterieure.h"
#include "desktop/titre.h"
#include "dialogs/dialogue_fichier.h"
#include "dialogs/interactions.h"
#include "files/chemin_brut.h"
#include "settings/couleurs_f.h"
#include "window/barre_clavier.h"
#include "window/plateau_accessible.h"
#include "window/surface_plateau.h"
#include "window/touche_colonne.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>


std::unique_ptr<TTetralune> Partie;

namespace {

constexpr int HauteurBarreEtat = 19;

void DefinirTag(QObject* objet, int valeur)
{
    objet->setProperty("Tag", valeur);
}

} // namespace

TFormMain::TFormMain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFormMain>()), Arguments(arguments),
      // Its checks and writes touch nothing of the window: they run while it
      // is built, and FormCreate waits for them before it goes on.
      Enregistrement(std::async(std::launch::async, AssocierTypeFichier, CheminProgramme()))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormMain"));

    MenuItemPartieNouvelle = ui->MenuItemPartieNouvelle;
    MenuItemPartieOuvrir = ui->MenuItemPartieOuvrir;
    MenuItemPartieEnregistrer = ui->MenuItemPartieEnregistrer;
    MenuItemPartieEnregistrerSous = ui->MenuItemPartieEnregistrerSous;
    MenuItemPartieQuitter = ui->MenuItemPartieQuitter;
    MenuItemDefaire = ui->MenuItemDefaire;
    MenuItemRefaire = ui->MenuItemRefaire;
    MenuItemCouleurs = ui->MenuItemCouleurs;
    MenuItemAPropos = ui->MenuItemAPropos;
    PopupMenuJoue = ui->PopupMenuJoue;
    StatusBar = ui->StatusBar;
    SurfacePlateau = ui->SurfacePlateau;
    SurfacePlateau->DefinirFenetre(this);
    SurfacePlateau->setFocus();
    BarreClavier = new TBarreClavier(menuBar(), SurfacePlateau, {ui->MenuItemPartie, ui->MenuItemEdition});

    setFont(PoliceFenetre());
    ImageGardee = QImage(1, 1, QImage::Format_RGB32);
    ImageGardee.fill(CouleurImage);
    ClientImage = QSize(1, 1);

    TimerChute = new QTimer(this);
    TimerChute->setObjectName(QStringLiteral("TimerChute"));
    TimerChute->setInterval(50);
    TimerChute->setTimerType(Qt::PreciseTimer);
    TimerAlignement = new QTimer(this);
    TimerAlignement->setObjectName(QStringLiteral("TimerAlignement"));
    TimerAlignement->setInterval(500);
    // A coarse timer would let the blink drift by up to 5 % of its period.
    TimerAlignement->setTimerType(Qt::PreciseTimer);
    DefinirTag(TimerAlignement, 1);

    const QString filtre = QStringLiteral("Parties de Tetralune (*.vtl)|*.vtl|Tous fichiers (*.*)|*.*");
    OpenDialog = new TDialogueFichier(TDialogueFichier::Mode::Ouvrir, QStringLiteral("OpenDialog"), this);
    OpenDialog->Title = QStringLiteral("Spécifiez un nom de partie sauvegardée");
    SaveDialog = new TDialogueFichier(TDialogueFichier::Mode::Enregistrer, QStringLiteral("SaveDialog"), this);
    SaveDialog->Title = QStringLiteral("Spécifiez un nom à votre partie de sauvegarde");
    for (TDialogueFichier* d : {OpenDialog, SaveDialog}) {
        d->Filter = filtre;
        d->DefaultExt = QStringLiteral("vtl");
    }

    // One text that stays until the program changes it.
    StatusBar->setFixedHeight(HauteurBarreEtat);
    StatusBar->setSizeGripEnabled(true);
    TexteBarre = new QLabel(StatusBar);
    TexteBarre->setObjectName(QStringLiteral("StatusBarTexte"));
    StatusBar->addWidget(TexteBarre, 1);

    SurfacePlateau->setCursor(Qt::ForbiddenCursor);
    // The status bar's strip belongs to the client area: the pointer moving
    // there has left the board.
    StatusBar->setMouseTracking(true);
    StatusBar->installEventFilter(this);
    TexteBarre->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The column commands keep their digit shortcuts for the menus to show;
    // the keys themselves are taken by their place (keyPressEvent), never by
    // the character a layout puts on them.
    for (int n = 1; n <= NbColonnes; ++n) {
        QAction* action = CommandeColonne(n);
        connect(action, &QAction::triggered, this, [this, action] { MenuItemColonneClick(action); });
    }
    PopupMenuJoue->installEventFilter(this);
    connect(MenuItemPartieNouvelle, &QAction::triggered, this, &TFormMain::MenuItemPartieNouvelleClick);
    connect(MenuItemPartieOuvrir, &QAction::triggered, this, [this] { MenuItemPartieOuvrirClick(MenuItemPartieOuvrir); });
    connect(MenuItemPartieEnregistrer, &QAction::triggered, this,
            [this] { MenuItemPartieEnregistrerClick(MenuItemPartieEnregistrer); });
    connect(MenuItemPartieEnregistrerSous, &QAction::triggered, this, &TFormMain::MenuItemPartieEnregistrerSousClick);
    connect(MenuItemPartieQuitter, &QAction::triggered, this, &TFormMain::MenuItemPartieQuitterClick);
    connect(MenuItemDefaire, &QAction::triggered, this, &TFormMain::MenuItemDefaireClick);
    connect(MenuItemRefaire, &QAction::triggered, this, &TFormMain::MenuItemRefaireClick);
    connect(MenuItemCouleurs, &QAction::triggered, this, &TFormMain::MenuItemCouleursClick);
    connect(MenuItemAPropos, &QAction::triggered, this, &TFormMain::MenuItemAProposClick);
    connect(TimerChute, &QTimer::timeout, this, &TFormMain::TimerChuteTimer);
    connect(TimerAlignement, &QTimer::timeout, this, &TFormMain::TimerAlignementTimer);

    resize(400, 520);
    setMinimumSize(320, 384);
    Centrer();

    FormCreate();
}

TFormMain::~TFormMain()
{
    FormDestroy();
}

QAction* TFormMain::CommandeColonne(int n) const
{
    return findChild<QAction*>(QStringLiteral("MenuItemColonne") + QString::number(n));
}

QWidget* TFormMain::Surface() const
{
    return SurfacePlateau;
}

QSize TFormMain::TailleClient() const
{
    return QSize(SurfacePlateau->width(), SurfacePlateau->height() + StatusBar->height());
}

QString TFormMain::TexteStatut() const
{
    return TexteBarre->text();
}

void TFormMain::DefinirTexteStatut(const QString& texte)
{
    TexteBarre->setText(texte);
}

Qt::CursorShape TFormMain::Curseur() const
{
    return SurfacePlateau->cursor().shape();
}

void TFormMain::DefinirCurseur(Qt::CursorShape curseur)
{
    SurfacePlateau->setCursor(curseur);
}

void TFormMain::SetColor(quint32 couleur)
{
    Couleur = couleur & 0xFFFFFF;
}

// ---- Creation, closing, reset -------------------------------------------

void TFormMain::FormCreate()
{
    AssocierExtension();
    Partie.reset();
    TerminerPartie();
    ActualiserColonnes();
    setWindowTitle(QString::fromUtf8(TitreProduit));

    if (Arguments.isEmpty())
        return;
    // Only a regular file (or a link to one) is opened: a FIFO or a device is no saved game.
    if (QFileInfo(Arguments.first()).isFile()) {
        DefinirTag(OpenDialog, 1);
        struct RemiseAZero
        {
            TDialogueFichier* d;
            ~RemiseAZero() { d->setProperty("Tag", 0); }
        } remise{OpenDialog};
        MenuItemPartieOuvrirClick(MenuItemPartieOuvrir);
    } else {
        Interactions().Message(this, TInteractions::Icone::Erreur,
                               QStringLiteral("Impossible d'ouvrir le fichier automatiquement"),
                               QStringLiteral("Le paramètre passé en ligne de commande n'est pas un nom de fichier "
                                              "correct ou existant."));
    }
}

void TFormMain::FormDestroy()
{
    TerminerPartie();
}

void TFormMain::FormCloseQuery(bool& canClose)
{
    canClose = true;
    if (Partie && Partie->NumCoup != 0)
        canClose = Interactions().Message(this, TInteractions::Icone::Question, QStringLiteral("Confirmation"),
                                          QStringLiteral("Êtes-vous sûr(e) de vouloir abandonner la partie en cours ?"),
                                          true)
                   == TInteractions::Reponse::Oui;
}

void TFormMain::closeEvent(QCloseEvent* e)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        e->accept();
    else
        e->ignore();
}

void TFormMain::TerminerPartie()
{
    TimerAlignement->stop();
    DefinirTag(TimerAlignement, 1);
    // A reset also ends a fall in flight: no tick may run on a cleared state.
    TimerChute->stop();
    MenuItemDefaire->setEnabled(false);
    Partie.reset();
    ColonneChute = 0;
    LigneChute = 0;
    ColonneSurvolee = 0;
    DefinirNomFichier(QString());
}

void TFormMain::DefinirNomFichier(const QString& nom)
{
    NomFichier = nom;
    const QString titre = QString::fromUtf8(TitreProduit);
    // In the system's separators ("C:\\...\\partie.vtl" on Windows, whichever the
    // dialog or the command line gave); "[*]" would be taken for Qt's
    // modified-window mark: doubled, it shows as written.
    QString affiche = QDir::toNativeSeparators(NomLisible(NomFichier));
    affiche.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(NomFichier.isEmpty() ? titre : QStringLiteral("%1 [%2]").arg(titre, affiche));
}

void TFormMain::AssocierExtension()
{
    // The registration started with the window, or a new one; its box comes
    // before the window either way.
    const bool fait = Enregistrement.valid() ? Enregistrement.get()
                                             : AssocierTypeFichier(CheminProgramme());
    if (!fait)
        Interactions().Message(this, TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                               QStringLiteral("Impossible d'ouvrir et/ou de mettre à jour la base de registres"));
}

// ---- Events the window toolkit delivers ---------------------------------

bool TFormMain::event(QEvent* e)
{
    // The status bar keeps its one text while menus are browsed.
    if (e->type() == QEvent::StatusTip)
        return true;
    // A box or dialog that closes gives the keys back to the window, and so
    // to the board, also where no window manager would.
    if (e->type() == QEvent::WindowUnblocked && isVisible())
        activateWindow();
    return QMainWindow::event(e);
}

bool TFormMain::eventFilter(QObject* objet, QEvent* e)
{
    // In the open menu too, the key in the digit's place chooses its column.
    if (objet == PopupMenuJoue && e->type() == QEvent::KeyPress)
        if (const int n = ColonneDeTouche(*static_cast<QKeyEvent*>(e))) {
            if (CommandeColonne(n)->isEnabled()) {
                PopupMenuJoue->close();
                CommandeColonne(n)->trigger();
            }
            return true;
        }
    if (objet == StatusBar && e->type() == QEvent::MouseMove) {
        const QPoint point = StatusBar->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
        const QPoint client = SurfacePlateau->mapFrom(this, point);
        FormMouseMove(client.x(), client.y());
    }
    return QMainWindow::eventFilter(objet, e);
}

void TFormMain::contextMenuEvent(QContextMenuEvent* e)
{
    PopupMenuJoue->popup(e->globalPos());
    e->accept();
}

void TFormMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    QTimer::singleShot(0, this, &TFormMain::AjusterCadre);
}

void TFormMain::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    // The window manager reports the frame when it has put it around the window.
    AjusterCadre();
}

// Centred on the desktop, its top-left corner kept on the screen so that the
// title bar and the menu bar stay within reach on a small screen.  A move
// before the first showing gives the frame's place, which every window
// manager takes.
void TFormMain::Centrer()
{
    const QScreen* ecran = screen();
    if (!ecran)
        return;
    const QRect bureau = ecran->availableGeometry();
    QRect zone(QPoint(), size());
    zone.moveCenter(bureau.center());
    move(qMax(zone.left(), bureau.left()), qMax(zone.top(), bureau.top()));
    // Under scaling Qt gives the window manager a base size of -1 logical
    // pixel times the scale; some managers then size the window 65534 pixels
    // wide and high.  A base size of 0 is the size hints' own "none".
    winId();
    if (QWindow* fenetre = windowHandle())
        fenetre->setBaseSize(QSize(0, 0));
}

// The sizes at creation are outer sizes: take the frame off, once, as soon
// as the window system has reported it, counted in device pixels so that
// the outer sizes come out exact at any density.
void TFormMain::AjusterCadre()
{
    if (CadreAjuste || !isVisible())
        return;
    const QSize cadreLogique = frameGeometry().size() - geometry().size();
    if (cadreLogique.width() <= 0 && cadreLogique.height() <= 0)
        return;
    CadreAjuste = true;
    const QMargins cadre = CadreNatif(*this);
    const qreal ratio = devicePixelRatioF();
    const auto client = [&](QSize exterieur, bool auMoins, QPoint origine) {
        return QSize(CoteClient(exterieur.width(), ratio, cadre.left() + cadre.right(), auMoins, origine.x()),
                     CoteClient(exterieur.height(), ratio, cadre.top() + cadre.bottom(), auMoins, origine.y()));
    };
    setMinimumSize(client(QSize(320, 384), true, QPoint()));
    if (size() == QSize(400, 520))
        resize(client(QSize(400, 520), false, geometry().topLeft()));
}

// ---- Commands of the window ---------------------------------------------

void TFormMain::MenuItemPartieNouvelleClick()
{
    TerminerPartie();
    Partie = std::make_unique<TTetralune>();
    try {
        CalculerDimensions();
        DessinerPlateau();
        ActualiserColonnes();
        SignalerPlateau(Surface());
    } catch (const std::exception&) {
        Interactions().Message(this, TInteractions::Icone::Erreur, QStringLiteral("Problème de mémoire"),
                               QStringLiteral("Impossible de commencer une nouvelle partie (mémoire insuffisante ?)"));
    }
    ActualiserSurvol();
}

void TFormMain::MenuItemPartieQuitterClick()
{
    close();
}

TFormCouleurs* TFormMain::CreerFormCouleurs(const QString& cheminIni)
{
    auto* couleurs = new TFormCouleurs(this);
    connect(couleurs, &TFormCouleurs::FondApplique, this, &TFormMain::SetColor);
    connect(couleurs, &TFormCouleurs::Appliquees, this, &TFormMain::DessinerPlateau);
    couleurs->FormCreate(cheminIni);
    return couleurs;
}

void TFormMain::MenuItemCouleursClick()
{
    if (auto* dialogue = findChild<QDialog*>(QStringLiteral("FormCouleurs")))
        if (dialogue->exec() == QDialog::Accepted)
            DessinerPlateau();
}

void TFormMain::MenuItemAProposClick()
{
    const QString titre = QString::fromUtf8(TitreProduit);
    Interactions().Message(this, TInteractions::Icone::Information, QStringLiteral("À propos de ") + titre,
                           QStringLiteral("%1 version %2\nRéalisé en C++ avec Qt %3\nLes auteurs de %1\n\n"
                                          "Logiciel libre sous licence GPL-3.0 ou ultérieure, sans aucune garantie. "
                                          "Les textes des licences, celles de Qt et de ses composants compris, "
                                          "accompagnent le jeu : dossier « licences » à côté du programme sous "
                                          "Windows, /usr/share/doc/valdrecs-tetralune sous Debian.")
                               .arg(titre, QStringLiteral(VTL_VERSION), QString::fromLatin1(qVersion())));
}
