#pragma once

#include "dialogs/interactions.h"

#include <QFileDialog>

// Qt's own file dialog as the program shows it, whatever the desktop: in
// French and in the program's font, opening in the given folder, listing
// each filter entry's patterns under its label, with every column header
// whole at its first size.  etat: the dialogs' view, sizes, sidebar and
// history, carried from one opening to the next (Qt would keep them in its
// settings file, which the game never writes).  The chosen name, or nothing
// when cancelled.
std::optional<QString> FichierQt(QWidget* parent, const TInteractions::ParametresFichier& p,
                                 QFileDialog::AcceptMode mode, QByteArray& etat);
