// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialogue_couleur_qt.h"

#include "colours/tabcouleurs.h"

#include <QColorDialog>

namespace {

constexpr int NombreSlots = 16;
constexpr int Lignes = 2;
constexpr quint32 Vide = 0xFFFFFFFF;

// Slot k of ours reads row by row (eight per row); Qt numbers its wells
// column by column.
int SlotQt(int k)
{
    return (k % 8) * Lignes + k / 8;
}

QRgb VersRgb(quint32 couleur)
{
    // Qt's own empty slot is opaque white, all bits set like ours.
    return couleur == Vide ? QRgb(Vide) : VersQColor(couleur).rgba();
}

using SlotsQt = std::array<QRgb, NombreSlots>;

SlotsQt LireSlotsQt()
{
    SlotsQt s{};
    for (int i = 0; i < NombreSlots; ++i)
        s[i] = QColorDialog::customColor(i).rgba();
    return s;
}

void EcrireSlotsQt(const SlotsQt& s)
{
    for (int i = 0; i < NombreSlots; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgba(s[i]));
}

} // namespace

std::optional<quint32> CouleurQt(QWidget* parent, quint32 initiale, TInteractions::CouleursPerso& perso)
{
    SlotsQt nos{};
    for (int k = 0; k < NombreSlots; ++k)
        nos[SlotQt(k)] = VersRgb(perso[k]);

    QColorDialog dialogue(VersQColor(initiale), parent);
    // The desktop's own picker would show no custom slots.
    dialogue.setOption(QColorDialog::DontUseNativeDialog);
    EcrireSlotsQt(nos);

    if (dialogue.exec() != QDialog::Accepted)
        return std::nullopt;

    const SlotsQt apres = LireSlotsQt();
    for (int k = 0; k < NombreSlots; ++k)
        if (apres[SlotQt(k)] != nos[SlotQt(k)]) // unchanged slots keep their value, "empty" included
            perso[k] = DepuisQColor(QColor::fromRgba(apres[SlotQt(k)]));
    return DepuisQColor(dialogue.selectedColor());
}
