// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/interactions.h"
#include "settings/fichier_couleurs.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAbstractButton;
class TFormeCouleur;

namespace Ui { class TFormCouleurs; }

// The colour dialog (object name "FormCouleurs"): shows the four colours,
// changes, resets, applies and stores them.  Created once at start-up as a
// child of the main window, which takes the background colour from
// FondApplique; FormCreate then applies the stored colours.
class TFormCouleurs : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCouleurs(QWidget* principale);
    ~TFormCouleurs() override;

    // The colour dialog's sixteen custom slots, kept for the run and never stored.
    TInteractions::CouleursPerso CouleursPerso;
    // The settings file; freed by FormDestroy.
    std::unique_ptr<TFichierCouleurs> FichierIni;

    TFormeCouleur* ShapeFond = nullptr;
    TFormeCouleur* Shape0 = nullptr;
    TFormeCouleur* Shape1 = nullptr;
    TFormeCouleur* Shape2 = nullptr;

    // The defaults of CouleursPerso.
    static const TInteractions::CouleursPerso CouleursPersoDefaut;

    // Event handlers.  cheminIni: the settings file; empty means VTL.ini in
    // its usual place (PlaceCouleurs).
    void FormCreate(const QString& cheminIni = QString());
    void FormShow();
    void FormDestroy();
    void ButtonFondClick();
    void ButtonClick(QObject* sender);
    void ButtonReinitialiserClick();
    // Applies the four swatches and writes them; false when the write failed
    // (the box has been shown, the colours are applied all the same).
    bool ButtonOkClick();
    void ButtonAppliquerClick();

    void setVisible(bool visible) override;

signals:
    // The apply step: the main window's own colour, then TabCouleurs set.
    void FondApplique(quint32 fond);
    // "Appliquer": the main window repaints in the applied colours.
    void Appliquees();

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TFormeCouleur* Swatch(int i) const;
    void DefinirSwatches(const TCouleurs& couleurs);
    TCouleurs CouleursSwatches() const;
    void CentrerSurPrincipale();
    void RefuserReduction();

    std::unique_ptr<Ui::TFormCouleurs> ui;
    // The background colour last applied, the main window's.
    quint32 Fond = CouleurFondDefaut;
    // The frame the window manager puts around the dialog, once it is known.
    std::optional<QMargins> Cadre;
};
