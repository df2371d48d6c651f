#pragma once

#include "dialogs/interactions.h"

#include <QFileDialog>

// Qt's own file dialog as the program shows it, whatever the desktop: in
// French and in the program's font, opening in the given folder, listing
// each filter entry's patterns under its label, with every column header
// whole at its first size.  The chosen name, or nothing when cancelled.
std::optional<QString> FichierQt(QWidget* parent, const TInteractions::ParametresFichier& p,
                                 QFileDialog::AcceptMode mode);
