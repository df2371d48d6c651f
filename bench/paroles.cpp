// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the board tells a screen reader in each kind of news, one
// "kind<TAB>goal in seconds<TAB>text" a line, for bench/run to time with a
// voice.  A goal of 0 only informs.
#include "tests/support/pion_a_la_main.h"
#include "window/plateau_lu.h"

#include <cstdio>

namespace {

TTetralune Partie(const char* coups)
{
    TTetralune p;
    for (const char* c = coups; *c; ++c)
        PoserPion(p, *c - '0');
    return p;
}

void Ligne(const char* nature, double but, const QString& texte)
{
    std::printf("%s\t%.1f\t%s\n", nature, but, texte.toUtf8().constData());
}

TPlateauLu Lu(const std::optional<TTetralune>& p)
{
    return TPlateauLu(p, QStringLiteral("Ctrl+N"));
}

} // namespace

int main()
{
    const TPlateauLu sans = Lu(std::nullopt);
    // The longest landed disc: two digits are no more than one.
    Ligne("Landed disc", 1.9, Lu(Partie("44")).Nouvelles(Lu(Partie("4"))));
    Ligne("Winning disc", 0, Lu(Partie("1122334")).Nouvelles(Lu(Partie("112233"))));
    Ligne("Last disc (draw)", 0,
          Lu(Partie("111111222222333333544444455555666666777777"))
              .Nouvelles(Lu(Partie("11111122222233333354444445555566666677777"))));
    TTetralune defaite = Partie("44");
    --defaite.NumCoup;
    Ligne("Undo", 0, Lu(defaite).Nouvelles(Lu(Partie("44"))));
    Ligne("New game", 0, Lu(TTetralune()).Nouvelles(sans));
    Ligne("Open", 0, Lu(Partie("335")).Nouvelles(sans));
    Ligne("Save", 0, TPlateauLu::Enregistree());
    using R = TPlateauLu::Refus;
    for (R r : {R::AucunePartie, R::ColonnePleine, R::PionTombe, R::PartieGagnee, R::RienADefaire, R::RienARefaire})
        Ligne("Refusal", 0, TPlateauLu::TexteRefus(r, 7));
    return 0;
}
