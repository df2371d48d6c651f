#include "window/main_f.h"
#include "ui_main_f.h"

#include "window/association.h"
#include "window/dialogue_fichier.h"
#include "window/interactions.h"
#include "window/police.h"
#include "window/surface_plateau.h"
#include "window/tabcouleurs.h"
#include "window/titre.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>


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
      Enregistrement(std::async(std::launch::async, AssocierTypeFichier, QCoreApplication::applicationFilePath()))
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

    setFont(PoliceFenetre());
    ImagePlateau = QImage(1, 1, QImage::Format_RGB32);
    ImagePlateau.fill(CouleurImage);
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

    // The column commands act by their digit keys while the menu is closed too.
    // On a French keyboard the digit keys give & é " ' ( - è unshifted: the
    // same keys play the same columns.
    const Qt::Key azerty[NbColonnes] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe,
                                        Qt::Key_ParenLeft, Qt::Key_Minus, Qt::Key_Egrave};
    for (int n = 1; n <= NbColonnes; ++n) {
        QAction* action = CommandeColonne(n);
        action->setShortcuts({action->shortcut(), QKeySequence(azerty[n - 1])});
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { MenuItemColonneClick(action); });
    }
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
    if (const QScreen* ecran = screen()) {
        QRect zone(QPoint(), size());
        zone.moveCenter(ecran->availableGeometry().center());
        move(zone.topLeft());
    }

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
    const QFileInfo info(Arguments.first());
    if (info.exists() && !info.isDir()) {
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
    // "[*]" would be taken for Qt's modified-window mark: doubled, it shows as written.
    QString affiche = NomFichier;
    affiche.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(NomFichier.isEmpty() ? titre : QStringLiteral("%1 [%2]").arg(titre, affiche));
}

void TFormMain::AssocierExtension()
{
    // The registration started with the window, or a new one; its box comes
    // before the window either way.
    const bool fait = Enregistrement.valid() ? Enregistrement.get()
                                             : AssocierTypeFichier(QCoreApplication::applicationFilePath());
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
    return QMainWindow::event(e);
}

bool TFormMain::eventFilter(QObject* objet, QEvent* e)
{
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

// The sizes at creation are outer sizes: take the frame off, once, as soon
// as the window system has reported it.
void TFormMain::AjusterCadre()
{
    if (CadreAjuste || !isVisible())
        return;
    const QSize cadre = frameGeometry().size() - geometry().size();
    if (cadre.width() <= 0 && cadre.height() <= 0)
        return;
    CadreAjuste = true;
    setMinimumSize(320 - cadre.width(), 384 - cadre.height());
    if (size() == QSize(400, 520))
        resize(400 - cadre.width(), 520 - cadre.height());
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
    } catch (const std::exception&) {
        Interactions().Message(this, TInteractions::Icone::Erreur, QStringLiteral("Problème de mémoire"),
                               QStringLiteral("Impossible de commencer une nouvelle partie (mémoire insuffisante ?)"));
    }
}

void TFormMain::MenuItemPartieQuitterClick()
{
    close();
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
                           QStringLiteral("%1 version %2\nRéalisé en C++ avec Qt %3\nLes auteurs de %1")
                               .arg(titre, QStringLiteral(VTL_VERSION), QString::fromLatin1(qVersion())));
}
