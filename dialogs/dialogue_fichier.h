// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A file-open or file-save dialog kept by the window between uses, so that
// the name last chosen is offered again.  Its integer "Tag" property is a
// small value slot for its owner.
class TDialogueFichier : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Ouvrir, Enregistrer };

    TDialogueFichier(Mode mode, const QString& nomObjet, QObject* parent);

    QString Title;
    // Entries "label|pattern|label|pattern"; the first one is selected.
    QString Filter;
    QString DefaultExt;
    QString FileName;

    // Shows the dialog; true when a name was chosen (then in FileName).
    bool Execute(QWidget* parent);

private:
    Mode mode;
};
