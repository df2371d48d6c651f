// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/dialogue_fichier_qt.h"

#include <QFileInfo>

std::optional<QString> FichierQt(QWidget* parent, const TInteractions::ParametresFichier& p,
                                 QFileDialog::AcceptMode mode, QByteArray& etat)
{
    // The system's own dialog, as every Windows program shows it, in the
    // system's language: Qt gives it to a plain QFileDialog left with its
    // native option.  It keeps its places and views itself.
    Q_UNUSED(etat);
    QFileDialog dialogue(parent, p.titre);
    dialogue.setAcceptMode(mode);
    // A name typed freely is accepted; only loading it tells.
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);

    QStringList entrees;
    for (int i = 0; i < p.filtres.size(); ++i)
        entrees << p.filtres[i] + QLatin1String(" (") + p.motifs.value(i, QStringLiteral("*")) + QLatin1Char(')');
    dialogue.setOption(QFileDialog::HideNameFilterDetails);
    dialogue.setNameFilters(entrees);
    if (!entrees.isEmpty())
        dialogue.selectNameFilter(entrees.first());

    dialogue.setDefaultSuffix(p.extensionDefaut);
    if (!p.dossier.isEmpty())
        dialogue.setDirectory(p.dossier);
    if (!p.nomInitial.isEmpty())
        dialogue.selectFile(QFileInfo(p.nomInitial).fileName());
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().first();
}
