// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/couleurs_f.h"
#include "files/chemin_brut.h"
#include "ui_couleurs_f.h"

#include "colours/tabcouleurs.h"
#include "desktop/police.h"
#include "desktop/titre.h"
#include "settings/forme_couleur.h"
#include "settings/nom_couleur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr quint32 Vide = 0xFFFFFFFF;

} // namespace

// First row then second row of the colour dialog's custom slots.
const TInteractions::CouleursPerso TFormCouleurs::CouleursPersoDefaut = {
    0x00FFFF, 0xFF0000, 0xFFFF00, 0xFF00FF, Vide,     Vide,     Vide,     Vide,
    0x0000FF, 0x00FF00, 0x0080FF, 0x800080, Vide,     Vide,     Vide,     Vide,
};

TFormCouleurs::TFormCouleurs(QWidget* principale)
    : QDialog(principale, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      CouleursPerso(CouleursPersoDefaut), ui(std::make_unique<Ui::TFormCouleurs>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormCouleurs"));
    setFixedSize(217, 259);
    setFont(PoliceFenetre());
    QPalette fond = palette();
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);

    ShapeFond = ui->ShapeFond;
    Shape0 = ui->Shape0;
    Shape1 = ui->Shape1;
    Shape2 = ui->Shape2;
    // Screen readers say what each swatch and "Changer" button is for.
    const QString roles[4] = {QStringLiteral("Fond"), QStringLiteral("Plateau"), QStringLiteral("Joueur 1"),
                              QStringLiteral("Joueur 2")};
    const QString complements[4] = {QStringLiteral("du fond"), QStringLiteral("du plateau"),
                                    QStringLiteral("du joueur 1"), QStringLiteral("du joueur 2")};
    QPushButton* const changer[4] = {ui->ButtonFond, ui->Button0, ui->Button1, ui->Button2};
    TFormeCouleur* const formes[4] = {ShapeFond, Shape0, Shape1, Shape2};
    // A "Changer" button is named after its swatch and that swatch's colour,
    // so that the focus on it says "Couleur du fond : noir"; what it does
    // goes in its description.
    for (int i = 0; i < 4; ++i) {
        formes[i]->DefinirLibelle(roles[i]);
        QPushButton* const bouton = changer[i];
        const QString libelle = QStringLiteral("Couleur ") + complements[i];
        const auto nommer = [bouton, libelle](quint32 couleur) {
            bouton->setAccessibleName(QStringLiteral("%1 : %2").arg(libelle, NomCouleur(couleur)));
        };
        nommer(formes[i]->Couleur());
        connect(formes[i], &TFormeCouleur::CouleurChangee, bouton, nommer);
        bouton->setAccessibleDescription(QStringLiteral("Changer la couleur ") + complements[i]);
    }

    // Enter always means "Valider", whichever button has the focus; Space
    // presses the focused one.
    for (QPushButton* bouton : findChildren<QPushButton*>())
        bouton->setAutoDefault(bouton == ui->ButtonOk);

    connect(ui->ButtonFond, &QPushButton::clicked, this, &TFormCouleurs::ButtonFondClick);
    for (QPushButton* bouton : {ui->Button0, ui->Button1, ui->Button2})
        connect(bouton, &QPushButton::clicked, this, [this, bouton] { ButtonClick(bouton); });
    connect(ui->ButtonReinitialiser, &QPushButton::clicked, this, &TFormCouleurs::ButtonReinitialiserClick);
    // "Valider" closes with OK even when the write failed.
    connect(ui->ButtonOk, &QPushButton::clicked, this, [this] {
        ButtonOkClick();
        accept();
    });
    connect(ui->ButtonAppliquer, &QPushButton::clicked, this, &TFormCouleurs::ButtonAppliquerClick);
    connect(ui->ButtonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

TFormCouleurs::~TFormCouleurs()
{
    FormDestroy();
}

void TFormCouleurs::FormCreate(const QString& cheminIni)
{
    FichierIni = cheminIni.isEmpty() ? std::make_unique<TFichierCouleurs>(PlaceCouleurs(DossierProgramme()))
                                     : std::make_unique<TFichierCouleurs>(cheminIni);
    DefinirSwatches(FichierIni->Lire());
    ButtonOkClick();
}

void TFormCouleurs::FormShow()
{
    ShapeFond->DefinirCouleur(Fond);
    for (int i = 0; i < 3; ++i)
        Swatch(i)->DefinirCouleur(TabCouleurs[i]);
}

void TFormCouleurs::FormDestroy()
{
    FichierIni.reset();
}

void TFormCouleurs::ButtonFondClick()
{
    // The applied colour, not the pending one.
    if (const auto choisie = Interactions().Couleur(this, Fond, CouleursPerso))
        ShapeFond->DefinirCouleur(*choisie);
}

void TFormCouleurs::ButtonClick(QObject* sender)
{
    const int i = sender->property("Tag").toInt();
    if (i < 0 || i > 2)
        return;
    if (const auto choisie = Interactions().Couleur(this, TabCouleurs[i], CouleursPerso))
        Swatch(i)->DefinirCouleur(*choisie);
}

void TFormCouleurs::ButtonReinitialiserClick()
{
    DefinirSwatches(TCouleurs{});
}

bool TFormCouleurs::ButtonOkClick()
{
    Fond = ShapeFond->Couleur();
    for (int i = 0; i < 3; ++i)
        TabCouleurs[i] = Swatch(i)->Couleur();
    emit FondApplique(Fond);

    if (!FichierIni || FichierIni->Ecrire(CouleursSwatches()))
        return true;
    const QString chemin = FichierIni->Chemin();
    Interactions().Message(this, TInteractions::Icone::Erreur, QString::fromUtf8(TitreProduit),
                           QStringLiteral("Impossible d'écrire dans %1.")
                               .arg(chemin.isEmpty() ? QStringLiteral("VTL.ini")
                                                     : QDir::toNativeSeparators(
                                                           NomLisible(QFileInfo(chemin).absoluteFilePath()))));
    return false;
}

void TFormCouleurs::ButtonAppliquerClick()
{
    // Repainted even when the write failed: the colours are applied.
    ButtonOkClick();
    emit Appliquees();
}

void TFormCouleurs::showEvent(QShowEvent* e)
{
    // Not when the window system merely shows it again (after a minimise).
    if (!e->spontaneous()) {
        FormShow();
        CentrerSurPrincipale();
    }
    QDialog::showEvent(e);
}

void TFormCouleurs::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    // The window manager reports its frame once the dialog is on screen:
    // centred again with it.
    const QRect cadre = frameGeometry();
    const QRect client = geometry();
    const QMargins marges(client.left() - cadre.left(), client.top() - cadre.top(), cadre.right() - client.right(),
                          cadre.bottom() - client.bottom());
    if (isVisible() && !marges.isNull() && marges != Cadre) {
        Cadre = marges;
        CentrerSurPrincipale();
    }
}

void TFormCouleurs::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &TFormCouleurs::RefuserReduction);
}

// Some window managers minimise a dialog whatever its hints say, and the
// main window with it, leaving no way back without a task bar: both come
// back at once.
void TFormCouleurs::RefuserReduction()
{
    if (!isVisible())
        return;
    if (QWidget* principale = parentWidget(); principale && principale->isMinimized())
        principale->showNormal();
    showNormal();
    raise();
    activateWindow();
}

// The dialog's frame centred over the main window's, at every showing.
// Before the dialog's own frame is known, the main window's stands for it.
void TFormCouleurs::CentrerSurPrincipale()
{
    if (!parentWidget())
        return;
    const QRect principale = parentWidget()->frameGeometry();
    const QRect clientPrincipal = parentWidget()->geometry();
    const QMargins marges = Cadre.value_or(QMargins(clientPrincipal.left() - principale.left(),
                                                    clientPrincipal.top() - principale.top(),
                                                    clientPrincipal.left() - principale.left(),
                                                    clientPrincipal.left() - principale.left()));
    QRect cadre(QPoint(), size().grownBy(marges));
    cadre.moveCenter(principale.center());
    setGeometry(QRect(cadre.topLeft() + QPoint(marges.left(), marges.top()), size()));
}

void TFormCouleurs::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Each showing starts at the first control of the tab order; the dialog
    // would otherwise put the focus on its default button.
    if (visible)
        ui->ButtonFond->setFocus(Qt::TabFocusReason);
}

TFormeCouleur* TFormCouleurs::Swatch(int i) const
{
    return i == 0 ? Shape0 : i == 1 ? Shape1 : Shape2;
}

void TFormCouleurs::DefinirSwatches(const TCouleurs& couleurs)
{
    ShapeFond->DefinirCouleur(couleurs.Fond);
    Shape0->DefinirCouleur(couleurs.Plateau);
    Shape1->DefinirCouleur(couleurs.Joueur1);
    Shape2->DefinirCouleur(couleurs.Joueur2);
}

TCouleurs TFormCouleurs::CouleursSwatches() const
{
    return {ShapeFond->Couleur(), Shape0->Couleur(), Shape1->Couleur(), Shape2->Couleur()};
}
