// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialogue_fichier_qt.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// Qt's file list writes sizes and dates in the system's locale: here they
// take the program's (French) forms.
class TListeEnFrancais final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant texte = QIdentityProxyModel::data(index, role);
        const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers || texte.toString().isEmpty())
            return texte;
        const QFileInfo info = fichiers->fileInfo(mapToSource(index));
        if (index.column() == ColonneTaille)
            return QLocale().formattedDataSize(info.size());
        if (index.column() == ColonneDate)
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        return texte;
    }

private:
    static constexpr int ColonneTaille = 1;
    static constexpr int ColonneDate = 3;
};

// At its first showing, the columns of the detailed list take at least the
// width of their header, and the dialog widens to hold them.
class TEntetesEntieres final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        auto* dialogue = qobject_cast<QFileDialog*>(objet);
        if (!dialogue || e->type() != QEvent::Show || fait)
            return false;
        fait = true;
        // Only the detailed list has headers; Qt may bring back the plain one.
        // No public way reaches the list: the dialog's own tree view, as in
        // Qt 6.4.  Without one found, the columns keep Qt's widths.
        auto* liste = dialogue->findChild<QTreeView*>();
        if (!liste || liste->isHidden())
            return false;
        QHeaderView* entete = liste->header();
        int largeur = 0;
        for (int i = 0; i < entete->count(); ++i)
            if (!entete->isSectionHidden(i)) {
                entete->resizeSection(i, qMax(entete->sectionSize(i), entete->sectionSizeHint(i)));
                largeur += entete->sectionSize(i);
            }
        const int manque = largeur - liste->viewport()->width();
        if (manque > 0)
            dialogue->resize(dialogue->width() + manque, dialogue->height());
        return false;
    }

private:
    bool fait = false;
};

} // namespace

std::optional<QString> FichierQt(QWidget* parent, const TInteractions::ParametresFichier& p,
                                 QFileDialog::AcceptMode mode, QByteArray& etat)
{
    QFileDialog dialogue(parent, p.titre);
    // The desktop's own dialog would follow neither the language nor the font.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(mode);
    // A name typed freely is accepted; only loading it tells.
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setProxyModel(new TListeEnFrancais(&dialogue));
    // Before the folder is set: the state holds one of its own.
    if (!etat.isEmpty())
        dialogue.restoreState(etat);

    // Each entry shows its label alone; its patterns follow in a last pair
    // of brackets, which the dialog applies and does not show.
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
    TEntetesEntieres entetes;
    dialogue.installEventFilter(&entetes);
    const int fin = dialogue.exec();
    etat = dialogue.saveState();
    if (fin != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().first();
}
