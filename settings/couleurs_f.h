#pragma once

#include "settings/fichier_couleurs.h"
#include "window/interactions.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAbstractButton;
class TFormMain;
class TFormeCouleur;

namespace Ui { class TFormCouleurs; }

// The colour dialog (object name "FormCouleurs"): shows the four colours,
// changes, resets, applies and stores them.  Created once at start-up as a
// child of the main window; creating it applies the stored colours.
class TFormCouleurs : public QDialog
{
    Q_OBJECT

public:
    // cheminIni: the settings file; empty means "VTL.ini" beside the executable.
    explicit TFormCouleurs(TFormMain* main, const QString& cheminIni = QString());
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

    // Event handlers.
    void FormCreate(const QString& cheminIni);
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

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static QString CheminIniProgramme();
    TFormeCouleur* Swatch(int i) const;
    void DefinirSwatches(const TCouleurs& couleurs);
    TCouleurs CouleursSwatches() const;
    void CentrerSurPrincipale();
    void RefuserReduction();

    std::unique_ptr<Ui::TFormCouleurs> ui;
    TFormMain* Main;
    // The frame the window manager puts around the dialog, once it is known.
    std::optional<QMargins> Cadre;
};
