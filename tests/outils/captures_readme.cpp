// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the README's pictures from the real windows, off screen:
//   captures_readme FOLDER   writes FOLDER/partie.png and FOLDER/couleurs.png
// The program's registration and colours file go to a temporary folder, so
// nothing of the user's desktop changes.

#include "support/faux_interactions.h"
#include "support/jouer_colonne.h"
#include "window/essai_form_main.h"

#include "settings/couleurs_f.h"
#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A game under way: player 1 (yellow) is to move, with a threat on the board.
const int Coups[] = {4, 4, 3, 5, 2, 2, 5, 3, 3, 6};

bool Enregistrer(QWidget& fenetre, const QString& chemin)
{
    QApplication::processEvents();
    const QPixmap image = fenetre.grab();
    if (image.isNull() || !image.save(chemin, "PNG")) {
        std::fprintf(stderr, "captures_readme: cannot write %s\n", qPrintable(chemin));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(chemin)));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir bac;
    if (!bac.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(bac.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(bac.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(bac.path()));

    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: captures_readme FOLDER\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dossier))
        return 1;

    // No box may wait for an answer here; a failure shows in the result.
    TFauxInteractions reponses;
    TFormMain fenetre;
    auto* couleurs = fenetre.CreerFormCouleurs(bac.filePath(QStringLiteral("VTL.ini")));
    fenetre.show();
    QApplication::processEvents();

    Essai(fenetre).MenuItemPartieNouvelleClick();
    for (const int colonne : Coups)
        JouerColonne(fenetre, colonne);
    // The pointer over column 6: its hint in the status bar.
    Essai(fenetre).FormMouseMove(Essai(fenetre).GauchePlateau() + 5 * Essai(fenetre).TailleCase() + Essai(fenetre).TailleCase() / 2,
                          Essai(fenetre).HautPlateau() + Essai(fenetre).TailleCase());

    bool ok = Enregistrer(fenetre, QDir(dossier).filePath(QStringLiteral("partie.png")));

    couleurs->show();
    ok = Enregistrer(*couleurs, QDir(dossier).filePath(QStringLiteral("couleurs.png"))) && ok;
    couleurs->hide();

    if (!reponses.messages.isEmpty()) {
        for (const auto& m : reponses.messages)
            std::fprintf(stderr, "captures_readme: unexpected box \"%s\": %s\n", qPrintable(m.titre),
                         qPrintable(m.texte));
        ok = false;
    }
    return ok ? 0 : 1;
}
