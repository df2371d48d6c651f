// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's interface on any desktop: one font in every part of it,
// French in Qt's own dialogs whatever the system's locale (this test also
// runs under LANG=C.UTF-8 and LC_ALL=C), the file dialogs' filter and
// start folder.

#include "support/bureau_isole.h"
#include "window/essai_form_main.h"
#include "support/fenetre_montree.h"

#include "desktop/francais.h"
#include "desktop/police.h"
#include "dialogs/dialogue_fichier.h"
#include "window/main_f.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <functional>

namespace {

// Runs f on the modal dialog that the next call opens, then closes it.
void SurLeDialogue(std::function<void(QDialog&)> f)
{
    // The timer fires only once an event loop runs, and the next one to run is the dialog's own.
    // So this must be called before the blocking call that opens the dialog. f is copied because
    // this function has returned by then.
    QTimer::singleShot(0, [f] {
        QDialog* d = nullptr;
        // The dialog may not be active yet, so this keeps trying while handling events.
        QTRY_VERIFY((d = qobject_cast<QDialog*>(QApplication::activeModalWidget())));
        f(*d);
        d->reject();
    });
}

// Widgets of w (w included) whose font is not the program's.
QStringList AutresPolices(QWidget& w)
{
    QStringList autres;
    QList<QWidget*> tous = w.findChildren<QWidget*>();
    tous.prepend(&w);
    for (QWidget* enfant : tous) {
        // QFontInfo describes the font in use after matching, not the one asked for, so a Tahoma
        // that is missing and replaced by another family is reported.
        const QFontInfo info(enfant->font());
        if (info.family() != QLatin1String("Tahoma") || info.pixelSize() != 11)
            autres << QStringLiteral("%1 %2: %3 %4px")
                          .arg(QString::fromLatin1(enfant->metaObject()->className()), enfant->objectName(),
                               info.family())
                          .arg(info.pixelSize());
    }
    return autres;
}

// Every text a dialog shows: labels, buttons, tooltips, filter entries,
// list headers and the rows of its lists.
QStringList Textes(QWidget& d)
{
    QStringList textes;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            textes << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            textes << b->text();
        textes << w->toolTip();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                textes << c->itemText(i);
        // Rows are read under the view's root index: in a file dialog the model covers the file
        // system, and its top level is not the folder shown.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                textes << m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
                    textes << m->index(r, c, v->rootIndex()).data().toString();
            }
        }
    }
    textes.removeAll(QString());
    return textes;
}

// Reads the names from column 0 of the detailed list in Qt's own dialog. A native dialog has no
// such child view, so findChild() would find nothing there.
QStringList Lignes(QFileDialog& d)
{
    QStringList noms;
    auto* liste = d.findChild<QTreeView*>();
    for (int r = 0; r < liste->model()->rowCount(liste->rootIndex()); ++r)
        noms << liste->model()->index(r, 0, liste->rootIndex()).data().toString();
    return noms;
}

// Looks the row up by name since its position depends on sorting. The text <absent> for a missing
// name matches no expected value, so it shows up in the failure message.
QString Cellule(QFileDialog& d, const QString& nom, int colonne)
{
    auto* liste = d.findChild<QTreeView*>();
    const QAbstractItemModel* m = liste->model();
    for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r)
        if (m->index(r, 0, liste->rootIndex()).data().toString() == nom)
            return m->index(r, colonne, liste->rootIndex()).data().toString();
    return QStringLiteral("<absent>");
}

} // namespace

// initTestCase() runs once and builds the folders, fonts and language that the tests share. Since
// they share one documents folder, a test that moves it has to put it back.
class TestBureauFr : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    QTemporaryDir maison;
    QString documents;
    const QLocale France{QLocale::French, QLocale::France};

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid() && maison.isValid());
        IsolerBureau(donnees);
        // Has to precede the lookups of the home and documents folders, which Qt derives from HOME
        // on Unix.
        qputenv("HOME", maison.path().toUtf8());
        documents = maison.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents + QStringLiteral("/un dossier")));
        QFile partie(documents + QStringLiteral("/partie.vtl"));
        // 1822 bytes, the size of a saved game; the file dialog test expects it to be shown as
        // 1,78 Kio.
        QVERIFY(partie.open(QIODevice::WriteOnly) && partie.write(QByteArray(1822, '\0')) == 1822);
        partie.close();
        QFile sansPoint(documents + QStringLiteral("/sans_point"));
        QVERIFY(sansPoint.open(QIODevice::WriteOnly));
        sansPoint.close();
        // A platform theme gives fonts of its own per class of widget.
        const QFont autre(QStringLiteral("DejaVu Sans"), 9);
        // A font set for a class wins over the application's general font for those widgets. They
        // are set before AppliquerPoliceProgramme() so that it has to get past them too.
        for (const char* classe : {"QMenu", "QMenuBar", "QMessageBox", "QTipLabel", "QStatusBar", "QLabel",
                                   "QAbstractItemView", "QHeaderView", "QPushButton", "QComboBox"})
            QApplication::setFont(autre, classe);
        InstallerFrancais(*qApp);
        AppliquerPoliceProgramme();
    }

    // The menu bar, the drop-down and right-click menus, the status bar.
    void policeDeLaFenetre()
    {
        TFenetreMontree m;
        TFormMain& f = m.fenetre;
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(AutresPolices(*f.menuBar()), QStringList());
        QCOMPARE(AutresPolices(*Essai(f).StatusBar()), QStringList());
        const QList<QMenu*> menus = f.findChildren<QMenu*>();
        // Guards the loop below, which would pass without a check if no menu was found.
        QVERIFY(menus.contains(Essai(f).PopupMenuJoue()) && menus.size() >= 3);
        for (QMenu* m : menus) {
            // popup() returns at once, whereas exec() would block until the menu closes and leave
            // no chance to look at it.
            m->popup(f.mapToGlobal(QPoint(20, 40)));
            QVERIFY(QTest::qWaitForWindowExposed(m));
            QCOMPARE(AutresPolices(*m), QStringList());
            m->close();
        }
        QToolTip::showText(f.mapToGlobal(QPoint(30, 60)), QStringLiteral("Aide"), &f);
        QWidget* bulle = nullptr;
        // The tip's class is private to Qt, so it is found by class name among the top-level
        // widgets. The cast on the null pointer gives both returns of the lambda the same type.
        QTRY_VERIFY((bulle = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        }()));
        QCOMPARE(AutresPolices(*bulle), QStringList());
        QToolTip::hideText();
    }

    // The About and question boxes, the file dialogs, Qt's colour picker.
    void policeDesDialogues()
    {
        QStringList autres;
        // Each opening needs its own SurLeDialogue(noter) just before it, as one call handles one
        // dialog. The findings add up in autres and are compared once after the five dialogs.
        const auto noter = [&autres](QDialog& d) { autres << AutresPolices(d); };
        SurLeDialogue(noter);
        Interactions().Message(nullptr, TInteractions::Icone::Information, QStringLiteral("À propos"),
                               QStringLiteral("Texte"));
        SurLeDialogue(noter);
        Interactions().Message(nullptr, TInteractions::Icone::Question, QStringLiteral("Confirmation"),
                               QStringLiteral("Texte ?"), true);
        TInteractions::ParametresFichier p{QStringLiteral("Titre"), {QStringLiteral("Tous (*)")}, {}, {},
                                           {QStringLiteral("*")}, documents};
        SurLeDialogue(noter);
        Interactions().FichierOuvrir(nullptr, p);
        SurLeDialogue(noter);
        Interactions().FichierEnregistrer(nullptr, p);
        TInteractions::CouleursPerso perso;
        perso.fill(0xFFFFFFFF);
        SurLeDialogue(noter);
        Interactions().Couleur(nullptr, 0x0000FF, perso);
        QCOMPARE(autres, QStringList());
    }

    void localeFrancaise()
    {
        QCOMPARE(QLocale().language(), QLocale::French);
        QCOMPARE(QLocale().territory(), QLocale::France);
    }

    // The file dialogs as the window opens them: French texts, sizes and
    // dates, headers whole, the filter entries, the start folder.
    void dialoguesFichier_data()
    {
        QTest::addColumn<bool>("enregistrer");
        QTest::newRow("ouvrir") << false;
        QTest::newRow("enregistrer") << true;
    }

    void dialoguesFichier()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the documents folder from the shell, not from HOME: no folder of the test's");
#endif
        QFETCH(bool, enregistrer);
        TFauxInteractions faux;
        TFormMain f;
        // The window is built with faux in place; after this call the test needs real dialogs,
        // since it reads a live QFileDialog.
        DefinirInteractions(nullptr);
        // Filled while the dialog is open and compared after it closes. A failed check inside the
        // lambda would return from the lambda alone, and the test would go on.
        QStringList textes, entrees, tousFichiers, parties, entetesCoupes;
        QString dossier, typeDossier, taille, date, nomTape;
        SurLeDialogue([&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            dossier = fd.directory().absolutePath();
            const auto* types = fd.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; i < types->count(); ++i)
                entrees << types->itemText(i);
            // QFileSystemModel gathers its rows on another thread, so the names can appear some
            // time after the dialog does.
            QTRY_VERIFY(Lignes(fd).contains(QStringLiteral("partie.vtl")));
            parties = Lignes(fd);
            // Qt would put the pattern's extension "*" in place of the name's.
            auto* nom = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            nom->setText(QStringLiteral("ma partie.vtl"));
            // Selects the second entry, which shows all files. The name typed before must survive
            // the change, and the list is filtered again, hence the second wait.
            fd.selectNameFilter(fd.nameFilters().value(1));
            nomTape = nom->text();
            QTRY_VERIFY(Lignes(fd).contains(QStringLiteral("sans_point")));
            tousFichiers = Lignes(fd);
            textes = Textes(fd);
            typeDossier = Cellule(fd, QStringLiteral("un dossier"), 2);
            taille = Cellule(fd, QStringLiteral("partie.vtl"), 1);
            date = Cellule(fd, QStringLiteral("partie.vtl"), 3);
            const QHeaderView* entete = fd.findChild<QTreeView*>()->header();
            // A heading counts as cut when its section is narrower than its size hint or its right
            // edge lies beyond the visible width.
            for (int i = 0; i < entete->count(); ++i)
                if (!entete->isSectionHidden(i)
                    && (entete->sectionSize(i) < entete->sectionSizeHint(i)
                        || entete->sectionViewportPosition(i) + entete->sectionSize(i) > entete->viewport()->width()))
                    entetesCoupes << entete->model()->headerData(i, Qt::Horizontal).toString();
        });
        (enregistrer ? Essai(f).SaveDialog() : Essai(f).OpenDialog())->Execute(&f);

        QCOMPARE(dossier, documents);
        QCOMPARE(entrees, QStringList({QStringLiteral("Parties de Tetralune (*.vtl)"),
                                       QStringLiteral("Tous fichiers (*.*)")}));
        QVERIFY(!parties.contains(QStringLiteral("sans_point")));
        // The entry reads *.*, yet a name without a dot must be listed: as a plain wildcard the
        // pattern would miss it.
        QVERIFY(tousFichiers.contains(QStringLiteral("sans_point")));
        QVERIFY(tousFichiers.contains(QStringLiteral("partie.vtl")));
        QCOMPARE(nomTape, QStringLiteral("ma partie.vtl"));
        QCOMPARE(entetesCoupes, QStringList());
        QCOMPARE(typeDossier, QStringLiteral("Dossier"));
        // 1822 / 1024 = 1.779, shown with two decimals, a French comma and the French unit.
        QCOMPARE(taille, QStringLiteral("1,78 Kio"));
        QCOMPARE(date, France.toString(QFileInfo(documents + QStringLiteral("/partie.vtl")).lastModified(),
                                       QLocale::ShortFormat));
        for (const char* francais : {"Voir dans :", "&Nom de fichier :", "Fichiers de type :", "Annuler",
                                     "Précédent", "Suivant", "Dossier parent", "Créer un nouveau dossier",
                                     "Vue en liste", "Vue détaillée", "Nom", "Taille", "Type",
                                     "Dernière modification", "Ordinateur"})
            QVERIFY2(textes.contains(QString::fromUtf8(francais)), francais);
        QVERIFY(textes.contains(enregistrer ? QStringLiteral("&Enregistrer") : QStringLiteral("&Ouvrir")));
        // Searched as substrings in each text, so names of the test's files must not contain one
        // of these words. Type is not listed because French uses the same word.
        for (const char* anglais : {"Look in:", "File name:", "Files of type:", "Open", "Save", "Cancel", "Back",
                                    "Forward", "Parent Directory", "Create New Folder", "List View", "Detail View",
                                    "Name", "Size", "Date Modified", "Folder", "Computer", "KiB", "Dec"})
            for (const QString& t : textes)
                QVERIFY2(!t.contains(QLatin1String(anglais)), qPrintable(t));
    }

    // Qt's colour picker shows French texts only.
    void dialogueCouleurEnFrancais()
    {
        QStringList textes;
        SurLeDialogue([&textes](QDialog& d) { textes = Textes(d); });
        TInteractions::CouleursPerso perso;
        perso.fill(0xFFFFFFFF);
        Interactions().Couleur(nullptr, 0x00FF00, perso);
        for (const char* francais : {"Couleurs de &base", "&Couleurs personnalisées", "&Teinte :", "&Rouge :",
                                     "&Vert :", "Ble&u :", "OK", "Annuler"})
            QVERIFY2(textes.contains(QString::fromUtf8(francais)), francais);
        for (const char* anglais : {"Basic colors", "Custom colors", "Hue", "Red", "Green", "Blue", "Cancel",
                                    "Pick Screen Color", "Add to Custom Colors"})
            for (const QString& t : textes)
                QVERIFY2(!t.contains(QLatin1String(anglais)), qPrintable(t));
    }

    // The folder of the name last chosen in that dialog, else the documents
    // folder, else home; never the working folder.
    void dossierDeDepart()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the documents folder from the shell, not from HOME: no folder of the test's");
#endif
        TFauxInteractions faux;
        TFormMain f;
        QTemporaryDir travail, ailleurs;
        // An empty folder of its own serves as the working folder, so a dialog that fell back on
        // it would be recognised by its path.
        QDir::setCurrent(travail.path());
        const QString partie = ailleurs.filePath(QStringLiteral("partie.vtl"));
        // faux answers the dialogs in turn: the first picks partie, and std::nullopt stands for a
        // dialog with no name chosen.
        faux.fichiers = {partie, std::nullopt, std::nullopt, std::nullopt};
        Essai(f).OpenDialog()->Execute(&f);
        Essai(f).SaveDialog()->Execute(&f);
        Essai(f).OpenDialog()->Execute(&f);
        // With the remembered folder gone, the next opening must fall back on the documents
        // folder; once that is renamed too, on home.
        QVERIFY(QDir(ailleurs.path()).removeRecursively());
        Essai(f).OpenDialog()->Execute(&f);
        QVERIFY(QDir(documents).rename(documents, documents + QStringLiteral(".cache")));
        Essai(f).OpenDialog()->Execute(&f);
        QVERIFY(QDir().rename(documents + QStringLiteral(".cache"), documents));
        // Leaves travail before its destructor runs, since some systems refuse to delete the
        // current folder.
        QDir::setCurrent(QDir::tempPath());
        QStringList vus;
        for (const TInteractions::ParametresFichier& p : faux.fichiersDemandes)
            vus << p.dossier;
        // The save dialog does not take over the folder chosen in the open dialog: the second
        // entry is still documents, and the third, for the open dialog again, is ailleurs.
        QCOMPARE(vus, QStringList({documents, documents, ailleurs.path(), documents, maison.path()}));
    }
};

QTEST_MAIN(TestBureauFr)
#include "tst_bureau_fr.moc"
