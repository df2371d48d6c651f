#pragma once

#include "window/interactions.h"

// Qt's colour-picking dialog, opened on a colour with the given custom slots.
std::optional<quint32> CouleurQt(QWidget* parent, quint32 initiale, TInteractions::CouleursPerso& perso);
