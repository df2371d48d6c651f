// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on the desktops players use: real window managers at
// screen scales 1, 1.5 and 2, five keyboard layouts, and a Wayland
// compositor.  Each case starts its own display; what is checked is what
// the window manager reports and what the screen shows.

#include "support/ecran_reel.h"

#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

const QString TitreCouleurs = QStringLiteral("Personnalisation des couleurs");

// The numbers of an X property as xprop prints them ("NAME(TYPE) = 1, 2").
QList<int> Nombres(const QString& texte)
{
    QList<int> n;
    const qsizetype egal = texte.indexOf(QLatin1Char('='));
    if (egal < 0)
        return n;
    for (const QString& mot : texte.mid(egal + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        n << mot.trimmed().toInt();
    return n;
}

// Processor time of a process so far, in seconds.
double TempsProcesseur(qint64 pid)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(pid);
    return -1;
#else
    const QByteArray stat = Lire(QStringLiteral("/proc/%1/stat").arg(pid));
    const QList<QByteArray> champs = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (champs.size() < 13)
        return -1;
    return double(champs[11].toLongLong() + champs[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
#endif
}

QPoint Centre(const QRect& r)
{
    return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2);
}

// What one session of a case showed, property by property.  A property
// the session never reached counts as a fault.
struct TReleve
{
    struct TConstat
    {
        bool juste;
        QString ecart;
    };

    QString cas;
    // Where the session's logs and screenshots are.
    QString dossier;
    // Why the case cannot run on this machine.
    QString saute;
    // What ended the session before the rest could be seen.
    QString arret;
    QHash<QString, TConstat> constats;

    // Seen more than once, the first fault is the one kept.
    void Constater(const QString& propriete, bool juste, const QString& ecart = QString())
    {
        const auto it = constats.find(propriete);
        if (it == constats.end())
            constats.insert(propriete, {juste, ecart});
        else if (it->juste && !juste)
            *it = {juste, ecart};
    }

    void Arreter(const QString& raison) { arret = raison; }

    bool Juste(const QString& propriete) const
    {
        const auto it = constats.find(propriete);
        return it != constats.end() && it->juste;
    }

    QString Ecart(const QString& propriete) const
    {
        const auto it = constats.find(propriete);
        if (it != constats.end())
            return it->ecart.isEmpty() ? QStringLiteral("failed") : it->ecart;
        return QStringLiteral("not reached: ") + (arret.isEmpty() ? QStringLiteral("the session ended before") : arret);
    }

    bool Fautif() const
    {
        if (!arret.isEmpty())
            return true;
        for (const TConstat& c : constats)
            if (!c.juste)
                return true;
        return false;
    }
};

// The properties of a window manager case, in the order a session sees them.
const char* const Proprietes[] = {"fenetre",        "taille",         "minimum",
                                  "centre",         "plateau",        "colonnes",
                                  "repos",          "dialogue",       "dialogueTaille",
                                  "dialogueCentre", "dialoguePlace",  "dialogueSansAgrandir",
                                  "dialogueReduire", "dialogueRetour", "dialogueEchap"};

} // namespace

class TestBureaux : public QObject
{
    Q_OBJECT

private:
    QString xvfb;
    QString xdotool;
    QString xprop;
    QString capture;
    QString exe;
    std::unique_ptr<QTemporaryDir> bac;
    std::unique_ptr<TEcranVirtuel> ecran;
    TLances lances;
    // The last window manager case seen, for its other rows.
    TReleve releve;
    // Keep the session's folder though the row that ran it passed.
    bool garder = false;
    bool seulementLu = false;

    QProcessEnvironment Environnement() const
    {
        QProcessEnvironment env = EnvironnementJoueur(bac->filePath(QStringLiteral("maison")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), bac->filePath(QStringLiteral("maison/donnees")));
        if (ecran)
            env.insert(QStringLiteral("DISPLAY"), ecran->Display());
        // fluxbox's wallpaper helper would open a message window over the game.
        env.insert(QStringLiteral("PATH"), bac->filePath(QStringLiteral("outils")) + QLatin1Char(':')
                                              + env.value(QStringLiteral("PATH")));
        return env;
    }

    TSessionX Session() const { return TSessionX(xdotool, capture, bac->path(), Environnement()); }

    QString Propriete(const QString& id, const QString& nom) const
    {
        return Executer(xprop, {QStringLiteral("-id"), id, nom}, Environnement()).sortie;
    }

    QString ProprieteRacine(const QString& nom) const
    {
        return Executer(xprop, {QStringLiteral("-root"), nom}, Environnement()).sortie;
    }

    QString Demarrer(const QString& taille)
    {
        ecran = std::make_unique<TEcranVirtuel>();
        return ecran->Demarrer(xvfb, bac->filePath(QStringLiteral("xvfb.txt")), taille);
    }

    QProcess* Lancer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& env)
    {
        return lances.Lancer(bac->path(), bac->path(), programme, arguments, env);
    }

    QString Installer() { return InstallerJeu(exe, bac->filePath(QStringLiteral("jeu"))); }

    QString Journal(int i) const { return TLances::Journal(bac->path(), i); }

    // The one visible window of the process whose name starts so.
    bool AttendreFenetre(qint64 pid, const QString& debut, TFenetreX& f, const QString& autreQue = QString())
    {
        const TSessionX x = Session();
        return Attendre([&] {
            for (const TFenetreX& v : x.Fenetres(pid))
                if (v.nom.startsWith(debut) && v.id != autreQue) {
                    f = v;
                    return true;
                }
            return false;
        });
    }

    // The frame the window manager has put around a window: left, right, top, bottom.
    QMargins Cadre(const QString& id)
    {
        QList<int> n;
        Attendre([&] {
            n = Nombres(Propriete(id, QStringLiteral("_NET_FRAME_EXTENTS")));
            return n.size() == 4;
        });
        return n.size() == 4 ? QMargins(n[0], n[2], n[1], n[3]) : QMargins();
    }

    // A window's client area in screen pixels, where it stands on the root
    // window (xdotool counts a reparented window's offset twice).
    QRect Client(const QString& id) const
    {
        const QString info = Executer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, Environnement()).sortie;
        auto valeur = [&](const char* nom) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString::fromLatin1(nom) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(valeur("Absolute upper-left X"), valeur("Absolute upper-left Y"), valeur("Width"),
                     valeur("Height"));
    }

    // A click at a point of the client area, in screen pixels.
    void Cliquer(const TFenetreX& f, QPoint point) const
    {
        const TSessionX x = Session();
        x.X({QStringLiteral("mousemove"), QString::number(f.cadre.x() + point.x()),
             QString::number(f.cadre.y() + point.y())});
        x.X({QStringLiteral("click"), QStringLiteral("1")});
    }

    bool Visible(const QString& id)
    {
        return Executer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, Environnement())
            .sortie.contains(QLatin1String("IsViewable"));
    }

    // What the screen shows of the game, with the window's own scale.
    bool AttendreEcran(const TFenetreX& f, const TGeometrie& g, const TTetralune& partie, QString& ecart)
    {
        const TSessionX x = Session();
        return Attendre([&] {
            ecart = Ecarts(x.Capture(f), g, partie);
            return ecart.isEmpty();
        });
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("the real-display tests run on Linux");
#endif
        xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xvfb.isEmpty() || xdotool.isEmpty() || xprop.isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QSKIP("Xvfb, xdotool, xprop or xwininfo is missing (scripts/setup installs them)");
        exe = qEnvironmentVariable("VTL_EXE");
        capture = qEnvironmentVariable("VTL_CAPTURE");
        QVERIFY2(QFileInfo(exe).isExecutable(), "VTL_EXE must name the built program");
        QVERIFY2(QFileInfo(capture).isExecutable(), "VTL_CAPTURE must name the screenshot helper");
    }

    void init()
    {
        bac = std::make_unique<QTemporaryDir>();
        QVERIFY(bac->isValid());
        const QString outils = bac->filePath(QStringLiteral("outils"));
        QVERIFY(Ecrire(outils + QStringLiteral("/fbsetbg"), "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(outils + QStringLiteral("/fbsetbg"), QFile::permissions(outils + QStringLiteral("/fbsetbg"))
                                                                      | QFileDevice::ExeOwner);
    }

    void cleanup()
    {
        lances.Arreter();
        QString restants;
        const bool seul = RienNeSurvit(bac->filePath(QStringLiteral("maison")), restants);
        ecran.reset();
        // A row that only read the record of an earlier session has nothing to keep.
        const bool lu = std::exchange(seulementLu, false);
        if (std::exchange(garder, false) || (QTest::currentTestFailed() && !lu) || !seul) {
            bac->setAutoRemove(false);
            qWarning("kept for a look: %s", qPrintable(bac->path()));
        }
        bac.reset();
        QVERIFY2(seul, qPrintable(restants));
    }

private:
    // One session of a window manager case, start to end, each property
    // noted instead of asserted: a fault in one leaves the others checked.
    void Observer(const QString& gestionnaire, double echelle, int dpi, TReleve& r)
    {
        const QString programme = QStandardPaths::findExecutable(gestionnaire);
        if (programme.isEmpty()) {
            r.saute = QStringLiteral("this window manager is not installed (scripts/setup installs openbox and fluxbox)");
            return;
        }
        const QString erreur = Demarrer(QStringLiteral("1920x1200x24"));
        if (!erreur.isEmpty())
            return r.Arreter(erreur);
        if (dpi != 0
            && Executer(xprop, {QStringLiteral("-root"), QStringLiteral("-format"), QStringLiteral("RESOURCE_MANAGER"),
                                QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                                QStringLiteral("Xft.dpi:\t%1").arg(dpi)},
                        Environnement())
                       .code
                   != 0)
            return r.Arreter(QStringLiteral("xprop could not set Xft.dpi"));
        Lancer(programme, {}, Environnement());
        if (!Attendre([&] { return ProprieteRacine(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id")); }))
            return r.Arreter(QStringLiteral("the window manager did not start"));

        const QString copie = Installer();
        if (copie.isEmpty())
            return r.Arreter(QStringLiteral("the game could not be copied"));
        QProcessEnvironment env = Environnement();
        if (dpi == 0)
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(echelle));
        QProcess* vtl = Lancer(copie, {}, env);
        const TSessionX x = Session();
        TFenetreX f;
        if (!AttendreFenetre(vtl->processId(), Titre, f))
            return r.Arreter(QStringLiteral("no game window: ") + Journal(1));
        const QMargins cadre = Cadre(f.id);
        if (cadre.isNull())
            return r.Arreter(QStringLiteral("the window manager reported no frame"));
        r.Constater(QStringLiteral("fenetre"), true);
        // The window manager may still be settling the frame: the place it keeps.
        Attendre([&] {
            const QRect v = Client(f.id);
            const bool stable = v == f.cadre;
            f.cadre = v;
            return stable;
        });

        // Outer size and minimum in screen pixels.
        const QRect exterieur = f.cadre.marginsAdded(cadre);
        // Qt sizes the client in whole logical pixels: where the frame's
        // device pixels leave no exact client, the nearest one, a pixel off.
        const int jeu = int(std::ceil(echelle)) - 1;
        const auto proche = [jeu](QSize vue, QSize voulue) {
            return qAbs(vue.width() - voulue.width()) <= jeu && qAbs(vue.height() - voulue.height()) <= jeu;
        };
        const QSize voulue(qRound(400 * echelle), qRound(520 * echelle));
        r.Constater(QStringLiteral("taille"), proche(exterieur.size(), voulue),
                    QStringLiteral("outer %1x%2 (frame %3 %4 %5 %6), %7x%8 wanted")
                        .arg(exterieur.width()).arg(exterieur.height())
                        .arg(cadre.left()).arg(cadre.top()).arg(cadre.right()).arg(cadre.bottom())
                        .arg(voulue.width()).arg(voulue.height()));
        const QString indications = Propriete(f.id, QStringLiteral("WM_NORMAL_HINTS"));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(indications);
        if (!m.hasMatch()) {
            r.Constater(QStringLiteral("minimum"), false, QStringLiteral("no minimum size in ") + indications);
        } else {
            const QSize minimum(m.captured(1).toInt() + cadre.left() + cadre.right(),
                                m.captured(2).toInt() + cadre.top() + cadre.bottom());
            const QSize plancher(qRound(320 * echelle), qRound(384 * echelle));
            r.Constater(QStringLiteral("minimum"),
                        minimum.width() >= plancher.width() && minimum.height() >= plancher.height()
                            && proche(minimum, plancher),
                        QStringLiteral("outer minimum %1x%2, %3x%4 wanted")
                            .arg(minimum.width()).arg(minimum.height()).arg(plancher.width()).arg(plancher.height()));
        }

        // Centred on the desktop's free area.
        const QList<int> zone = Nombres(ProprieteRacine(QStringLiteral("_NET_WORKAREA")));
        if (zone.size() < 4) {
            r.Constater(QStringLiteral("centre"), false, QStringLiteral("the window manager gave no _NET_WORKAREA"));
        } else {
            const QRect bureau(zone[0], zone[1], zone[2], zone[3]);
            const QPoint ecartCentre = Centre(exterieur) - Centre(bureau);
            r.Constater(QStringLiteral("centre"), qAbs(ecartCentre.x()) <= 2 && qAbs(ecartCentre.y()) <= 2,
                        QStringLiteral("outer %1,%2 %3x%4 on the desktop %5,%6 %7x%8")
                            .arg(exterieur.x()).arg(exterieur.y()).arg(exterieur.width()).arg(exterieur.height())
                            .arg(bureau.x()).arg(bureau.y()).arg(bureau.width()).arg(bureau.height()));
        }

        // The board, then the column edges: a click on each side of each one.
        TGeometrie g;
        TPartieAttendue attendue;
        QString ecart;
        if (!Mesurer(x.Capture(f), echelle, g)) {
            r.Constater(QStringLiteral("plateau"), false, QStringLiteral("the menu bar's bottom was not found"));
        } else {
            x.Touche(f, QStringLiteral("ctrl+n"));
            r.Constater(QStringLiteral("plateau"), AttendreEcran(f, g, attendue.t, ecart), ecart);
        }
        if (!r.Juste(QStringLiteral("plateau"))) {
            r.Constater(QStringLiteral("colonnes"), false, QStringLiteral("not checked: the board is not drawn right"));
        } else {
            const int y = g.Fenetre(0, g.H + 3 * g.T + g.T / 2).y();
            // Left sides first, then right sides: two clicks a pixel apart would
            // make a double-click, whose second press drops nothing.
            bool justes = true;
            for (int cote = 0; cote <= 1 && justes; ++cote)
                for (int bord = 0; bord <= NbColonnes && justes; ++bord) {
                    const int e = int(std::ceil((g.G + bord * g.T) * echelle)); // first screen pixel right of the edge
                    const int px = e - 1 + cote;
                    const int colonne = bord + cote;
                    Cliquer(f, QPoint(px, y));
                    if (colonne < 1 || colonne > NbColonnes) {
                        // Outside the board: nothing falls; the key 4 then shows it.
                        x.Touche(f, QStringLiteral("4"));
                        attendue.Jouer(4);
                    } else {
                        attendue.Jouer(colonne);
                    }
                    justes = AttendreEcran(f, g, attendue.t, ecart);
                    if (!justes)
                        ecart = QStringLiteral("click at x = %1 (edge %2): %3").arg(px).arg(bord).arg(ecart);
                    else if (attendue.t.NumCoup == 6) {
                        x.Touche(f, QStringLiteral("ctrl+n"));
                        attendue = TPartieAttendue();
                        justes = AttendreEcran(f, g, attendue.t, ecart);
                        if (!justes)
                            ecart = QStringLiteral("new game: ") + ecart;
                    }
                }
            r.Constater(QStringLiteral("colonnes"), justes, ecart);
        }

        // Idle once the discs have landed: a loose bound, against a loop that spins.
        const double avant = TempsProcesseur(vtl->processId());
        QTest::qWait(1000);
        const double idle = TempsProcesseur(vtl->processId()) - avant;
        r.Constater(QStringLiteral("repos"), avant >= 0 && idle >= 0 && idle < 0.5,
                    QStringLiteral("%1 s of processor in one idle second").arg(idle));

        // The colour dialog, twice: centred, its size, no maximise, and a
        // minimise that does not stick.
        QRect premier;
        for (int fois = 0; fois < 2; ++fois) {
            x.Touche(f, QStringLiteral("ctrl+c"));
            TFenetreX d;
            if (!AttendreFenetre(vtl->processId(), TitreCouleurs, d))
                return r.Arreter(fois == 0 ? QStringLiteral("no colour dialog")
                                           : QStringLiteral("no colour dialog at the second showing"));
            if (fois == 1)
                r.Constater(QStringLiteral("dialogue"), true);
            const QMargins cd = Cadre(d.id);
            QRect dehors;
            // Placed once the window manager has framed it.
            Attendre([&] {
                d.cadre = Client(d.id);
                dehors = d.cadre.marginsAdded(Cadre(d.id));
                const QPoint c = Centre(dehors) - Centre(exterieur);
                return qAbs(c.x()) <= 2 && qAbs(c.y()) <= 2;
            });
            const QString quand = fois == 0 ? QStringLiteral("first showing: ") : QStringLiteral("second showing: ");
            const QSize taille(qRound(217 * echelle), qRound(259 * echelle));
            r.Constater(QStringLiteral("dialogueTaille"), d.cadre.size() == taille,
                        quand + QStringLiteral("%1x%2, %3x%4 wanted")
                                    .arg(d.cadre.width()).arg(d.cadre.height()).arg(taille.width()).arg(taille.height()));
            const QPoint c = Centre(dehors) - Centre(exterieur);
            r.Constater(QStringLiteral("dialogueCentre"), qAbs(c.x()) <= 2 && qAbs(c.y()) <= 2,
                        quand + QStringLiteral("dialog frame %1,%2 %3x%4 (frame %5 %6 %7 %8) over %9,%10 %11x%12")
                                    .arg(dehors.x()).arg(dehors.y()).arg(dehors.width()).arg(dehors.height())
                                    .arg(cd.left()).arg(cd.top()).arg(cd.right()).arg(cd.bottom())
                                    .arg(exterieur.x()).arg(exterieur.y()).arg(exterieur.width()).arg(exterieur.height()));
            if (fois == 0)
                premier = dehors;
            else
                r.Constater(QStringLiteral("dialoguePlace"), dehors == premier,
                            QStringLiteral("second showing at %1,%2 %3x%4, the first at %5,%6 %7x%8")
                                .arg(dehors.x()).arg(dehors.y()).arg(dehors.width()).arg(dehors.height())
                                .arg(premier.x()).arg(premier.y()).arg(premier.width()).arg(premier.height()));
            const QString actions = Propriete(d.id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
            r.Constater(QStringLiteral("dialogueSansAgrandir"), !actions.contains(QLatin1String("MAXIMIZE")), quand + actions);

            if (fois == 0) {
                x.X({QStringLiteral("windowminimize"), d.id});
                Attendre([&] { return !Visible(d.id); }, 700);
            }
            r.Constater(QStringLiteral("dialogueReduire"), Attendre([&] { return Visible(d.id) && Visible(f.id); }),
                        quand + QStringLiteral("the minimise stuck"));
            // openbox animates the restore: the frame passes through other
            // places before it is back.
            QRect rendu;
            r.Constater(QStringLiteral("dialogueRetour"), Attendre([&] { return (rendu = Client(d.id)) == d.cadre; }),
                        quand + QStringLiteral("dialog back at %1,%2 %3x%4, shown at %5,%6 %7x%8")
                                    .arg(rendu.x()).arg(rendu.y()).arg(rendu.width()).arg(rendu.height())
                                    .arg(d.cadre.x()).arg(d.cadre.y()).arg(d.cadre.width()).arg(d.cadre.height()));

            x.Focaliser(d);
            x.X({QStringLiteral("key"), QStringLiteral("Escape")});
            if (!Attendre([&] { return !Visible(d.id); })) {
                r.Constater(QStringLiteral("dialogueEchap"), false, quand + QStringLiteral("Esc did not close the dialog"));
                // Another Ctrl+C would only find this one.
                return r.Arreter(QStringLiteral("the colour dialog stayed open"));
            }
            r.Constater(QStringLiteral("dialogueEchap"), true);
        }
    }

private slots:
    void gestionnaires_data()
    {
        QTest::addColumn<QString>("gestionnaire");
        QTest::addColumn<double>("echelle");
        // The screen's density as the desktop sets it (Xft.dpi), else 0.
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("propriete");
        const auto cas = [](const char* nom, const char* gestionnaire, double echelle, int dpi) {
            for (const char* p : Proprietes)
                QTest::addRow("%s: %s", nom, p) << QString::fromLatin1(gestionnaire) << echelle << dpi
                                                << QString::fromLatin1(p);
        };
        for (const char* g : {"openbox", "fluxbox"})
            for (const double e : {1.0, 1.5, 2.0})
                cas(qPrintable(QStringLiteral("%1 x%2").arg(QLatin1String(g)).arg(e)), g, e, 0);
        cas("fluxbox Xft.dpi 192", "fluxbox", 2.0, 192);
    }

    // The window appears centred, stays idle, has its outer size and
    // minimum; the board is drawn and hit to the screen pixel; the colour
    // dialog is centred over it at every showing and cannot be minimised.
    // One session per case, at its first row; each row judges one property.
    void gestionnaires()
    {
        QFETCH(QString, gestionnaire);
        QFETCH(double, echelle);
        QFETCH(int, dpi);
        QFETCH(QString, propriete);
        const QString cas = QStringLiteral("%1 %2 %3").arg(gestionnaire).arg(echelle).arg(dpi);
        if (releve.cas != cas) {
            releve = TReleve();
            releve.cas = cas;
            releve.dossier = bac->path();
            Observer(gestionnaire, echelle, dpi, releve);
            garder = releve.Fautif();
        } else {
            seulementLu = true;
        }
        if (!releve.saute.isEmpty())
            QSKIP(qPrintable(releve.saute));
        QVERIFY2(releve.Juste(propriete),
                 qPrintable(releve.Ecart(propriete) + QStringLiteral(" (the session's files: ") + releve.dossier
                            + QLatin1Char(')')));
    }

    void petitEcran_data()
    {
        QTest::addColumn<QString>("gestionnaire");
        QTest::newRow("no window manager") << QString();
        QTest::newRow("openbox") << QStringLiteral("openbox");
        QTest::newRow("fluxbox") << QStringLiteral("fluxbox");
    }

    // On a screen smaller than the window, its title bar and menu bar stay
    // on the screen.
    void petitEcran()
    {
        QFETCH(QString, gestionnaire);
        const QString erreur = Demarrer(QStringLiteral("640x480x24"));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        if (!gestionnaire.isEmpty()) {
            const QString programme = QStandardPaths::findExecutable(gestionnaire);
            if (programme.isEmpty())
                QSKIP("this window manager is not installed (scripts/setup installs openbox and fluxbox)");
            Lancer(programme, {}, Environnement());
            QVERIFY2(Attendre([&] {
                         return ProprieteRacine(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id"));
                     }),
                     "the window manager did not start");
        }
        const QString copie = Installer();
        QVERIFY(!copie.isEmpty());
        QProcess* vtl = Lancer(copie, {}, Environnement());
        TFenetreX f;
        QVERIFY2(AttendreFenetre(vtl->processId(), Titre, f), qPrintable(Journal(lances.Nombre() - 1)));
        const QMargins cadre = gestionnaire.isEmpty() ? QMargins() : Cadre(f.id);
        QRect dehors;
        QRect bureau(0, 0, 640, 480);
        const QList<int> zone = Nombres(ProprieteRacine(QStringLiteral("_NET_WORKAREA")));
        if (zone.size() >= 4)
            bureau = QRect(zone[0], zone[1], zone[2], zone[3]);
        // Once the window manager has framed and placed it.
        const bool place = Attendre([&] {
            dehors = Client(f.id).marginsAdded(cadre);
            return dehors.top() >= bureau.top() && dehors.left() >= bureau.left();
        }, 3000);
        QVERIFY2(place, qPrintable(QStringLiteral("outer %1,%2 %3x%4 on the desktop %5,%6 %7x%8")
                                       .arg(dehors.x()).arg(dehors.y()).arg(dehors.width()).arg(dehors.height())
                                       .arg(bureau.x()).arg(bureau.y()).arg(bureau.width()).arg(bureau.height())));
        QCOMPARE(dehors.top(), bureau.top());
    }

    // The menu bar by keyboard under openbox: a lit title is seen on the
    // screen, a menu is a window of its own, and a digit plays exactly once
    // the board has the keys back.
    void barreAuClavier()
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            QSKIP("openbox is not installed (scripts/setup installs it)");
        const QString erreur = Demarrer(QStringLiteral("1024x768x24"));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        Lancer(openbox, {}, Environnement());
        QVERIFY2(Attendre([&] { return ProprieteRacine(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id")); }),
                 "the window manager did not start");
        const QString copie = Installer();
        QVERIFY(!copie.isEmpty());
        QProcess* vtl = Lancer(copie, {}, Environnement());
        const TSessionX x = Session();
        TFenetreX f;
        QVERIFY2(AttendreFenetre(vtl->processId(), Titre, f), qPrintable(Journal(1)));
        Attendre([&] {
            const QRect v = Client(f.id);
            const bool stable = v == f.cadre;
            f.cadre = v;
            return stable;
        });
        // The pointer off the window: no title lit by hovering.
        x.X({QStringLiteral("mousemove"), QStringLiteral("1010"), QStringLiteral("750")});
        TGeometrie g;
        QVERIFY2(Mesurer(x.Capture(f), 1, g), "the menu bar's bottom was not found");
        TPartieAttendue attendue;
        QString ecart;
        x.Touche(f, QStringLiteral("ctrl+n"));
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));

        const auto barre = [&] { return x.Capture(f).copy(0, 0, f.cadre.width(), g.menu); };
        const QImage eteinte = barre();
        // The columns of the bar that differ from the unlit one.
        const auto allume = [&](const QImage& vue) {
            int gauche = -1;
            int droite = -1;
            for (int xx = 0; xx < vue.width(); ++xx)
                for (int yy = 0; yy < vue.height(); ++yy)
                    if (vue.pixel(xx, yy) != eteinte.pixel(xx, yy)) {
                        if (gauche < 0)
                            gauche = xx;
                        droite = xx;
                        break;
                    }
            return std::pair{gauche, droite};
        };
        const auto attendreAllume = [&](std::pair<int, int>& titre) {
            return Attendre([&] { return (titre = allume(barre())).first >= 0; });
        };
        const auto attendreEteinte = [&] { return Attendre([&] { return allume(barre()).first < 0; }); };
        const auto menus = [&] {
            QList<TFenetreX> autres;
            for (const TFenetreX& v : x.Fenetres(vtl->processId()))
                if (v.id != f.id)
                    autres << v;
            return autres;
        };
        const auto attendreMenu = [&](TFenetreX& menu) {
            return Attendre([&] {
                const QList<TFenetreX> m = menus();
                if (m.isEmpty())
                    return false;
                menu = m.first();
                menu.cadre = Client(menu.id);
                return true;
            });
        };
        const auto touche = [&](const char* nom) { x.X({QStringLiteral("key"), QString::fromLatin1(nom)}); };
        const auto jouer = [&](int c) {
            touche(QByteArray::number(c).constData());
            attendue.Jouer(c);
            return AttendreEcran(f, g, attendue.t, ecart);
        };
        x.Focaliser(f);

        // A tap of Alt lights the first title, F10 too; a digit then plays
        // nothing, and one Escape gives the keys back.
        std::pair<int, int> partie;
        for (const char* entree : {"Alt_L", "F10"}) {
            touche(entree);
            QVERIFY2(attendreAllume(partie), entree);
            QVERIFY2(partie.first < 20, entree);
            touche("3");
            QTest::qWait(300);
            touche("Escape");
            QVERIFY2(attendreEteinte(), entree);
            QVERIFY2(jouer(1), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(entree), ecart)));
        }

        // Alt then E opens the Edition menu, right of Partie's.
        touche("Alt_L");
        QVERIFY(attendreAllume(partie));
        touche("e");
        TFenetreX menu;
        QVERIFY2(attendreMenu(menu), "Alt then E opened no menu");
        QVERIFY2(menu.cadre.left() > f.cadre.left() + partie.second,
                 qPrintable(QStringLiteral("menu at %1, the window at %2").arg(menu.cadre.left()).arg(f.cadre.left())));
        touche("Escape");
        QVERIFY(Attendre([&] { return menus().isEmpty(); }));
        std::pair<int, int> titre;
        QVERIFY2(attendreAllume(titre), "Escape left no title lit");
        QVERIFY(titre.first > partie.second);
        touche("Escape");
        QVERIFY(attendreEteinte());
        QVERIFY2(jouer(2), qPrintable(ecart));

        // Alt+P, Right, Right: "?" lit, right of the rest; two Escapes
        // leave nothing lit.
        touche("alt+p");
        QVERIFY(attendreMenu(menu));
        touche("Right");
        touche("Right");
        QVERIFY(Attendre([&] { return menus().isEmpty(); }));
        QVERIFY(Attendre([&] { return (titre = allume(barre())).first > partie.second + 20; }));
        touche("Escape");
        touche("Escape");
        QVERIFY2(attendreEteinte(), "a title stays lit");
        QVERIFY2(jouer(3), qPrintable(ecart));

        // Shift+F10 opens the board's menu, where a digit chooses its column.
        touche("shift+F10");
        QVERIFY2(attendreMenu(menu), "Shift+F10 opened no menu");
        touche("5");
        attendue.Jouer(5);
        QVERIFY(Attendre([&] { return menus().isEmpty(); }));
        QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
        QVERIFY2(allume(barre()).first < 0, "a title is lit");
    }

    void claviers_data()
    {
        QTest::addColumn<QStringList>("disposition");
        // xdotool key names that play columns 1 to 7 in order, then keys that play nothing.
        QTest::addColumn<QStringList>("jouent");
        QTest::addColumn<QStringList>("rien");
        const QStringList chiffres{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
        auto liste = [](const char* mots) { return QString::fromLatin1(mots).split(QLatin1Char(' ')); };
        // xdotool presses Shift where the layout needs it for the digit, AltGr for
        // "#" (fr) and "{" (de).
        QTest::newRow("us") << liste("us") << chiffres
                            << liste("minus apostrophe ampersand parenleft exclam 8 equal");
        QTest::newRow("fr") << liste("fr") << chiffres + liste("ampersand eacute quotedbl apostrophe parenleft minus egrave")
                            << liste("underscore ccedilla parenright equal section 8 numbersign");
        QTest::newRow("be") << liste("be") << chiffres + liste("ampersand eacute quotedbl apostrophe parenleft section egrave")
                            << liste("exclam ccedilla parenright minus 8");
        QTest::newRow("de") << liste("de") << chiffres << liste("ssharp minus exclam section slash parenleft braceleft");
        QTest::newRow("ch(fr)") << liste("ch fr") << chiffres
                                << liste("apostrophe minus plus ccedilla slash parenleft 8");
    }

    // The top-row keys play their columns whatever the layout puts on them;
    // the other keys do not.  A fresh display each: xdotool leaves spare key
    // codes bound to the keysyms it lacked.
    void claviers()
    {
        QFETCH(QStringList, disposition);
        QFETCH(QStringList, jouent);
        QFETCH(QStringList, rien);
        const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
        if (setxkbmap.isEmpty())
            QSKIP("setxkbmap is not installed (scripts/setup installs x11-xkb-utils)");
        const QString erreur = Demarrer(QStringLiteral("800x600x24"));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QStringList options{QStringLiteral("-layout"), disposition.value(0)};
        if (disposition.size() > 1)
            options << QStringLiteral("-variant") << disposition.value(1);
        const TResultat r = Executer(setxkbmap, options, Environnement());
        QVERIFY2(r.code == 0, qPrintable(r.erreurs));

        const QString copie = Installer();
        QVERIFY(!copie.isEmpty());
        QProcess* vtl = Lancer(copie, {}, Environnement());
        const TSessionX x = Session();
        TFenetreX f;
        QVERIFY2(AttendreFenetre(vtl->processId(), Titre, f), qPrintable(Journal(0)));
        TGeometrie g;
        f.cadre = Client(f.id);
        QVERIFY2(Mesurer(x.Capture(f), 1, g), "the menu bar's bottom was not found");
        TPartieAttendue attendue;
        QString ecart;
        // Each key that plays, with one that must not before it: had that one
        // played, its disc would fall first and the expected one would not.
        for (qsizetype i = 0; i < jouent.size(); ++i) {
            if (attendue.t.NumCoup % 6 == 0) {
                x.Touche(f, QStringLiteral("ctrl+n"));
                attendue = TPartieAttendue();
                QVERIFY2(AttendreEcran(f, g, attendue.t, ecart), qPrintable(ecart));
            }
            const QString avant = rien.value(i);
            if (!avant.isEmpty())
                x.Touche(f, avant);
            x.Touche(f, jouent[i]);
            attendue.Jouer(int(i % NbColonnes) + 1);
            QVERIFY2(AttendreEcran(f, g, attendue.t, ecart),
                     qPrintable(QStringLiteral("\"%1\" then \"%2\": %3").arg(avant, jouent[i], ecart)));
        }
    }

    // Under a Wayland compositor the program starts, with a saved game on
    // the board as it must be, and its outer size counts the frame that Qt
    // draws there.
    void wayland()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        const QString capteur = QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter"));
        if (weston.isEmpty() || capteur.isEmpty())
            QSKIP("weston is not installed (scripts/setup installs it)");
        QProcessEnvironment env = Environnement();
        env.remove(QStringLiteral("DISPLAY"));
        const QString prise = QStringLiteral("vtl-%1").arg(QCoreApplication::applicationPid());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), prise);
        Lancer(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--socket=") + prise, QStringLiteral("--idle-time=0"), QStringLiteral("--debug"),
                        QStringLiteral("--width=1024"), QStringLiteral("--height=768")},
               env);
        const QString socket = env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QLatin1Char('/') + prise;
        QVERIFY2(Attendre([&] { return QFileInfo::exists(socket); }), qPrintable(Journal(0)));

        TPartieAttendue attendue;
        for (const int c : {4, 4, 3, 5, 2, 6, 7})
            attendue.Jouer(c);
        const QString partie = bac->filePath(QStringLiteral("partie.vtl"));
        QVERIFY(attendue.t.Sauvegarder(partie));
        const QString copie = Installer();
        QVERIFY(!copie.isEmpty());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QProcess* vtl = Lancer(copie, {partie}, env);

        // The client area is the one block of the test's background colour,
        // the status bar's strip below it.
        const QRgb fond = Rgb(CouleurFond) & 0xFFFFFF;
        QString ecart = QStringLiteral("no screenshot");
        const bool vu = Attendre([&] {
            if (vtl->state() != QProcess::Running)
                return false;
            const QDir dossier(bac->path());
            for (const QString& ancien : dossier.entryList({QStringLiteral("wayland-screenshot*.png")}))
                QFile::remove(dossier.filePath(ancien));
            QProcess p;
            LierAuTest(p);
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(bac->path());
            p.start(capteur, {});
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished();
                return false;
            }
            const QStringList images = dossier.entryList({QStringLiteral("wayland-screenshot*.png")});
            if (images.isEmpty())
                return false;
            const QImage image = QImage(dossier.filePath(images.first())).convertToFormat(QImage::Format_RGB32);
            QRect client;
            for (int yy = 0; yy < image.height(); yy += 2)
                for (int xx = 0; xx < image.width(); xx += 2)
                    if ((image.pixel(xx, yy) & 0xFFFFFF) == fond)
                        client |= QRect(xx, yy, 2, 2);
            if (client.width() < 300)
                return false;
            // Exact edges of the block, along its top-left corner.
            const auto estFond = [&](int xx, int yy) {
                return image.valid(xx, yy) && (image.pixel(xx, yy) & 0xFFFFFF) == fond;
            };
            const int milieu = client.top() + 2;
            while (estFond(client.left() - 1, milieu))
                client.setLeft(client.left() - 1);
            while (client.width() > 1 && !estFond(client.right(), milieu))
                client.setRight(client.right() - 1);
            while (estFond(client.left() + 2, client.top() - 1))
                client.setTop(client.top() - 1);
            while (client.height() > 1 && !estFond(client.left() + 2, client.bottom()))
                client.setBottom(client.bottom() - 1);
            // Qt's own frame, in the window's colour all round the client area.
            const QRgb cadre = image.pixel(client.left() - 2, milieu) & 0xFFFFFF;
            const auto estCadre = [&](int xx, int yy) {
                if (!image.valid(xx, yy))
                    return false;
                const QRgb p = image.pixel(xx, yy);
                return qAbs(qRed(p) - qRed(cadre)) < 12 && qAbs(qGreen(p) - qGreen(cadre)) < 12
                       && qAbs(qBlue(p) - qBlue(cadre)) < 12;
            };
            QRect dehors(client.left() - 1, client.top(), 1, 1);
            while (estCadre(dehors.left() - 1, milieu))
                dehors.setLeft(dehors.left() - 1);
            dehors.setRight(client.right() + 1);
            while (estCadre(dehors.right() + 1, milieu))
                dehors.setRight(dehors.right() + 1);
            // Up and down left of the icon and the first menu title, clear of
            // the frame's rounded corners.
            const int bord = client.left() + 2;
            // Past the menu bar's bottom line, then up to the frame's top.
            dehors.setTop(client.top() - 2);
            while (estCadre(bord, dehors.top() - 1))
                dehors.setTop(dehors.top() - 1);
            dehors.setBottom(client.bottom());
            while (estCadre(bord, dehors.bottom() + 1))
                dehors.setBottom(dehors.bottom() + 1);
            if (dehors.size() != QSize(400, 520)) {
                ecart = QStringLiteral("outer %1x%2 with Qt's frame").arg(dehors.width()).arg(dehors.height());
                return false;
            }
            TGeometrie g;
            g.largeur = client.width();
            g.hauteur = client.height() + 19;
            g.T = qMin(g.largeur, g.hauteur) / 9;
            g.G = (g.largeur - 7 * g.T) / 2;
            g.H = (g.hauteur - 6 * g.T) / 2;
            ecart = Ecarts(image.copy(client.adjusted(0, 0, 0, 19)), g, attendue.t);
            return ecart.isEmpty();
        });
        QVERIFY2(vu, qPrintable(ecart + QStringLiteral("\n") + Journal(1)));
    }
};

QTEST_GUILESS_MAIN(TestBureaux)
#include "tst_bureaux.moc"
