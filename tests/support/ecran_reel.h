// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the real-display tests share: their own X server, the programs
// they drive (xdotool, the screenshot helper), the windows of a process, a
// player's session around the game, and the board that the geometry
// predicts, compared with a screenshot.
#pragma once

#include "model/basetl.h"
#include "support/pion_a_la_main.h"
#include "support/fichiers.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

// The test's own colours file: a grey background tells the client area
// from the screen's black; the rest are the defaults.
constexpr quint32 CouleurFond = 0x303030;
extern const QByteArray IniTest;
// Generous: the sanitizer build starts and draws slowly.
constexpr int Delai = 20000;
extern const QString Titre;
// The variable that marks what a scenario started, with the scenario's
// home for its value.
extern const QString Marque;

QRgb Rgb(quint32 couleur);
QString Hex(QRgb c);
bool ProcheDe(QRgb p, QRgb c);

// Children die with the test, however it ends.
void LierAuTest(QProcess& p);

struct TResultat
{
    int code = -1;
    QString sortie;
    QString erreurs;
};

TResultat Executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env,
                   int delai = 15000);

template <typename F>
bool Attendre(F condition, int delai = Delai)
{
    QElapsedTimer chrono;
    chrono.start();
    for (;;) {
        if (condition())
            return true;
        if (chrono.elapsed() > delai)
            return false;
        QTest::qWait(40);
    }
}

// Xvfb on the first free display number, which it reports itself.
class TEcranVirtuel
{
public:
    ~TEcranVirtuel() { Arreter(); }

    // An error, or nothing once the server answers.
    QString Demarrer(const QString& xvfb, const QString& journal, const QString& taille = QStringLiteral("1024x768x24"));
    void Arreter();
    QString Display() const { return numero; }

private:
    QProcess serveur;
    QString numero;
};

struct TFenetreX
{
    QString id;
    QString nom;
    QRect cadre; // in screen pixels
};

// The board as the program computes it from the window: the client area is
// all below the menu bar, the status bar's strip included.  The geometry is
// in the program's own pixels; the screen's are the scale times larger.
struct TGeometrie
{
    int menu = 0; // height of the menu bar in screen pixels: the client area starts there
    double echelle = 1;
    int largeur = 0;
    int hauteur = 0; // of the client area
    int T = 0;
    int G = 0;
    int H = 0;

    // The screen pixel that holds the middle of a client pixel, in the window.
    QPoint Fenetre(int x, int y) const
    {
        return QPoint(int(std::floor((x + 0.5) * echelle)), menu + int(std::floor((y + 0.5) * echelle)));
    }
    QPoint CentreCase(int c, int r) const
    {
        return Fenetre(G + (c - 1) * T + T / 2, H + (6 - r) * T + T / 2);
    }
};

// A game as the program must hold it, played by the model itself.
struct TPartieAttendue
{
    TTetralune t;

    void Jouer(int colonne) { PoserPion(t, colonne); }
    void Defaire() { --t.NumCoup; }
    void Refaire() { ++t.NumCoup; }
};

// What the geometry predicts for a game, compared with a screenshot of the
// window: for every cell its fill, the two seams that keep the background,
// its grid lines and the disc or hole at its centre; above every column
// its number in the colour of the player to move (or of the winner).
// Returns the first difference, or nothing.
QString Ecarts(const QImage& image, const TGeometrie& g, const TTetralune& partie);

// The menu bar ends where the background starts; the client area's size in
// the program's pixels follows from the window's size on the screen.
bool Mesurer(const QImage& image, double echelle, TGeometrie& g);

// A player's session with a home of its own: on X11, no desktop named, no
// scaling and no XDG folders but those the test sets.  No session bus
// either, and none launched on demand: without an address, D-Bus starts a
// daemon of its own for the display, which outlives the game.
QProcessEnvironment EnvironnementJoueur(const QString& maison);

// The processes still running with the mark of the scenario whose home
// this is, as "PID name".
QStringList Survivants(const QString& maison);

// Nothing that the scenario started outlives it; what does is named, then killed.
bool RienNeSurvit(const QString& maison, QString& restants);

// The program's own copy in a folder of its own, with the test's colours;
// empty when it could not be made.
QString InstallerJeu(const QString& exe, const QString& dossier);

// The programs a scenario starts, each writing its output and errors into
// the scenario's folder (sortie-N.txt, erreurs-N.txt, N in the order of
// starting).
class TLances
{
public:
    QProcess* Lancer(const QString& journaux, const QString& travail, const QString& programme,
                     const QStringList& arguments, const QProcessEnvironment& env);
    int Nombre() const { return int(lances.size()); }
    static QString Journal(const QString& journaux, int i);
    // Killed at once: a window manager may take its time over a polite end.
    void Arreter();

private:
    std::vector<std::unique_ptr<QProcess>> lances;
};

// One X display as a test drives it: xdotool for the windows, keys and
// clicks, the screenshot helper for what it shows.
class TSessionX
{
public:
    TSessionX(QString xdotool, QString capture, QString dossier, QProcessEnvironment env);

    QString X(const QStringList& arguments, bool* ok = nullptr) const;
    TFenetreX Decrire(const QString& id) const;
    // The visible windows of a process.
    QList<TFenetreX> Fenetres(qint64 pid) const;
    QImage Capture() const;
    QImage Capture(const TFenetreX& f) const { return Capture().copy(f.cadre); }
    void Focaliser(const TFenetreX& f) const;
    void Touche(const TFenetreX& f, const QString& touche) const;
    void Cliquer(const TFenetreX& f, QPoint point, int bouton) const;
    const QProcessEnvironment& Environnement() const { return env; }

private:
    QString xdotool;
    QString capture;
    QString dossier;
    QProcessEnvironment env;
};
