/*
 * Lends the caller's custom slots to Qt's colour dialog, whose own slots are shared by the whole
 * application.
 */
#include "settings/dialogue_couleur_qt.h"

#include "window/tabcouleurs.h"

#include <QColorDialog>

std::optional<quint32> CouleurQt(QWidget* parent, quint32 initiale, TInteractions::CouleursPerso& perso)
{
    for (int i = 0; i < int(perso.size()); ++i)
        QColorDialog::setCustomColor(i, perso[i] == 0xFFFFFFFF ? QColor(Qt::white) : VersQColor(perso[i]));
    const QColor choisie = QColorDialog::getColor(VersQColor(initiale), parent);
    if (!choisie.isValid())
        return std::nullopt;
    // Reached only after a choice: cancelling leaves perso as it was.
    for (int i = 0; i < int(perso.size()); ++i)
        perso[i] = DepuisQColor(QColorDialog::customColor(i));
    return DepuisQColor(choisie);
}
