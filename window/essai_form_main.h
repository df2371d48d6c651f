// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/main_f.h"

// The tests' and benchmarks' way into the main window beyond its public
// face: its components, board geometry and drop state, and its handlers,
// called as the window toolkit would.
// F is TFormMain, or const TFormMain for reading only.
template <class F>
class TEssaiFormMain
{
public:
    // Only a reference is kept: the window must outlive this object, and what it reads is the
    // window's state at the moment of the call.
    explicit TEssaiFormMain(F& f) : f(f) {}

    QTimer* TimerChute() const { return f.TimerChute; }
    QTimer* TimerAlignement() const { return f.TimerAlignement; }
    QAction* MenuItemPartieNouvelle() const { return f.MenuItemPartieNouvelle; }
    QAction* MenuItemPartieOuvrir() const { return f.MenuItemPartieOuvrir; }
    QAction* MenuItemPartieEnregistrer() const { return f.MenuItemPartieEnregistrer; }
    QAction* MenuItemPartieEnregistrerSous() const { return f.MenuItemPartieEnregistrerSous; }
    QAction* MenuItemPartieQuitter() const { return f.MenuItemPartieQuitter; }
    QAction* MenuItemDefaire() const { return f.MenuItemDefaire; }
    QAction* MenuItemRefaire() const { return f.MenuItemRefaire; }
    QAction* MenuItemCouleurs() const { return f.MenuItemCouleurs; }
    QAction* MenuItemAPropos() const { return f.MenuItemAPropos; }
    QMenu* PopupMenuJoue() const { return f.PopupMenuJoue; }
    QStatusBar* StatusBar() const { return f.StatusBar; }
    TDialogueFichier* OpenDialog() const { return f.OpenDialog; }
    TDialogueFichier* SaveDialog() const { return f.SaveDialog; }
    // The geometry stays 0 until CalculerDimensions has run, as it does when a new game starts.
    qint32 TailleCase() const { return f.TailleCase; }
    qint32 HauteurPlateau() const { return f.HauteurPlateau; }
    qint32 LargeurPlateau() const { return f.LargeurPlateau; }
    qint32 GauchePlateau() const { return f.GauchePlateau; }
    qint32 HautPlateau() const { return f.HautPlateau; }
    // After a win this and LigneChute keep the winning disc's place, from which the blink counts
    // its cells; a landing that wins nothing sets both back to 0.
    qint32 ColonneChute() const { return f.ColonneChute; }
    qint32 LigneChute() const { return f.LigneChute; }
    qint32 ColonneSurvolee() const { return f.ColonneSurvolee; }
    const QString& NomFichier() const { return f.NomFichier; }
    // A disc placed by hand in mid-fall (0, 0: none).
    void DefinirChute(qint32 colonne, qint32 ligne)
    {
        // Only the place is set: no move is counted, no cell filled and no timer started. In a
        // game not yet won, with column 3 empty, (3, 2) takes two calls of TimerChuteTimer: the
        // first draws the disc in row 2 and sets LigneChute to 1, the second moves it to row 1 and
        // ends the fall.
        f.ColonneChute = colonne;
        f.LigneChute = ligne;
    }

    bool ChuteEnCours() const { return f.ChuteEnCours(); }
    void DessinerCase(quint8 colonne, quint8 ligne) const { f.DessinerCase(colonne, ligne); }
    void DessinerNumeros() const { f.DessinerNumeros(); }
    void DessinerPlateau() const { f.DessinerPlateau(); }
    void DefinirNomFichier(const QString& nom) const { f.DefinirNomFichier(nom); }
    // Frees the game without asking, stops both timers and clears the file name.
    void TerminerPartie() const { f.TerminerPartie(); }
    quint32 Color() const { return f.Color(); }
    // The top byte is dropped (0xFF123456 is kept as 0x123456), and nothing is redrawn until
    // DessinerPlateau.
    void SetColor(quint32 couleur) const { f.SetColor(couleur); }
    QSize TailleClient() const { return f.TailleClient(); }
    const QImage& ImageClient() const { return f.ImageClient(); }
    QWidget* Surface() const { return f.Surface(); }
    QString TexteStatut() const { return f.TexteStatut(); }
    Qt::CursorShape Curseur() const { return f.Curseur(); }
    // Null when no command bears that number.
    QAction* CommandeColonne(int n) const { return f.CommandeColonne(n); }
    // The value passed in is overwritten; the question is asked only once a move has been played.
    void FormCloseQuery(bool& canClose) const { f.FormCloseQuery(canClose); }
    void FormMouseMove(int x, int y) const { f.FormMouseMove(x, y); }
    void FormClick() const { f.FormClick(); }
    void MenuItemColonneClick(QObject* sender) const { f.MenuItemColonneClick(sender); }
    void TimerChuteTimer() const { f.TimerChuteTimer(); }
    // Each call flips the timer's Tag and writes the line's cells in the grid itself: 0 at phase
    // 0, the winner's number at phase 1.
    void TimerAlignementTimer() const { f.TimerAlignementTimer(); }
    void MenuItemPartieNouvelleClick() const { f.MenuItemPartieNouvelleClick(); }
    void MenuItemPartieOuvrirClick(QObject* sender = nullptr) const { f.MenuItemPartieOuvrirClick(sender); }
    void MenuItemDefaireClick() const { f.MenuItemDefaireClick(); }
    void MenuItemRefaireClick() const { f.MenuItemRefaireClick(); }
    void MenuItemCouleursClick() const { f.MenuItemCouleursClick(); }
    void MenuItemAProposClick() const { f.MenuItemAProposClick(); }

private:
    // A const member may still change the window through this reference, unless F is const; the
    // calls that change it then fail to compile, but only if used.
    F& f;
};

inline TEssaiFormMain<TFormMain> Essai(TFormMain& f)
{
    return TEssaiFormMain<TFormMain>(f);
}

// Chosen for a const window.
inline TEssaiFormMain<const TFormMain> Essai(const TFormMain& f)
{
    return TEssaiFormMain<const TFormMain>(f);
}
