// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A long seeded random stream of what players and the desktop do, played on
// the real main window: columns by key, click and menu, pointer moves, undo,
// redo, new, open and save of good and bad files, resizes, colour changes,
// and timers left running.  After every event the game record, the window's
// enabled states and every file saved so far are checked.
//
// Replay or lengthen: VTL_SOAK_SEED=<seed> VTL_SOAK_EVENTS=<count>.

#include "support/bureau_isole.h"
#include "support/fichiers.h"
#include "window/essai_form_main.h"
#include "support/faux_interactions.h"
#include "fuzz/verificateurs.h"
#include "support/fichiers_non_reguliers.h"
#include "support/pion_a_la_main.h"

#include "colours/tabcouleurs.h"
#include "settings/couleurs_f.h"
#include "settings/fichier_couleurs.h"
#include "settings/forme_couleur.h"
#include "window/main_f.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <optional>
#include <random>

namespace {

// Used unless VTL_SOAK_EVENTS parses as a whole number above 0; a zero, negative or non-numeric
// value leaves this count in place.
constexpr int EvenementsDefaut = 40000;
const QString Titre = QStringLiteral("Valdrec's Tetralune");

// Where the current game comes from: only a game built by play (or saved
// from one) keeps the invariants of play; a file within the limits loads as
// read, whatever its grids hold.
enum class Origine { Jeu, Fichier };

// What the test knows about a saved game on disk. Ouvrir predicts success or failure from these
// bytes and takes the origin back from here, so a game that follows no play stays marked as such
// after being saved and reopened under another name.
struct FichierConnu
{
    QByteArray octets; // what the file must hold
    Origine origine = Origine::Fichier;
};

// The four applied colours: background, then TabCouleurs.
using Couleurs = std::array<quint32, 4>;

// The state seen before an event.
struct Avant
{
    bool partie = false;
    QByteArray octets;
    int numCoup = 0, numCoupMax = 0, gagnant = 0;
    int colonneChute = 0, ligneChute = 0;
    std::array<bool, 8> colonnes{};
    QString nomFichier;
};

// Counts the cells of grid coup that hold joueur, 1 or 2. Columns and rows are numbered from 1.
int NbPions(const TTetralune& p, int coup, int joueur)
{
    int n = 0;
    for (int c = 1; c <= NbColonnes; ++c)
        for (int r = 1; r <= NbLignes; ++r)
            n += p.Cellule(coup, c, r) == joueur;
    return n;
}

// Row 1 is the bottom. Looking one row down is enough: if a column has a hole under a disc
// somewhere, it also has a disc lying directly on an empty cell.
bool Empiles(const TTetralune& p, int coup)
{
    for (int c = 1; c <= NbColonnes; ++c)
        for (int r = 2; r <= NbLignes; ++r)
            if (p.Cellule(coup, c, r) != 0 && p.Cellule(coup, c, r - 1) == 0)
                return false;
    return true;
}

// Compares the raw bytes of one grid from each game. The two grid numbers are separate so that a
// grid can be matched with the one before it, as VerifierPartie does with NumCoup and NumCoup - 1.
bool MemeGrille(const TTetralune& a, int ga, const TTetralune& b, int gb)
{
    return std::memcmp(a.Grilles[ga], b.Grilles[gb], sizeof a.Grilles[0]) == 0;
}

// The cells of the winning line through (c, l), or nothing when they leave the board.
std::optional<QList<QPoint>> LigneGagnante(const TTetralune& p, int c, int l)
{
    // The direction is checked before it indexes the two delta tables. A run shorter than four
    // cells, the played one included, is refused as well.
    const int d = p.Direction;
    if (d < 1 || d > 4 || p.NbArriere < 0 || p.NbAvant < 0 || p.NbArriere + p.NbAvant + 1 < 4)
        return std::nullopt;
    QList<QPoint> cases;
    // The cells run from NbArriere steps behind (c, l) to NbAvant steps ahead of it. With
    // NbArriere 1 and NbAvant 2, k goes from -1 to 2, which gives four cells.
    for (int k = -p.NbArriere; k <= p.NbAvant; ++k) {
        const QPoint q(c + k * DeltaColonne[d], l + k * DeltaLigne[d]);
        if (!TTetralune::DansGrille(q.x(), q.y()))
            return std::nullopt;
        cases << q;
    }
    return cases;
}

// The game as it stands once the falling disc has landed, with the winning
// line in place whatever the blink shows: what a save must hold.
TTetralune PositionPosee(const TTetralune& enCours, int c, int l)
{
    // Works on a copy, so the running game keeps its falling disc and its blink.
    TTetralune p = enCours;
    // With no drop and no blink the window gives column 0 and row 0, which lie off the board: the
    // game is returned unchanged.
    if (!TTetralune::DansGrille(c, l))
        return p;
    // With no winner yet the disc is still falling, and its landing is worked out here. For l = 4
    // the disc hangs in row 5: that cell is emptied, then r goes down from 4 while the cell below
    // is free, reaching 1 in an empty column. When l is the top row, no disc is on the grid yet
    // and there is nothing to empty.
    if (p.Gagnant == 0) {
        // The disc hangs one row above l, the row it enters next.
        if (l < NbLignes)
            p.Case(c, l + 1) = 0;
        int r = l;
        while (r > 1 && p.Case(c, r - 1) == 0)
            --r;
        // The winner is recorded here too, because a save made during the fall must hold the
        // result the landing will bring.
        const quint8 joueur = p.JoueurCourant();
        p.Case(c, r) = joueur;
        if (p.TesteAlignement(quint8(c), quint8(r)) != 0)
            p.Gagnant = joueur;
    } else if (const auto ligne = LigneGagnante(p, c, l)) {
        // The blink empties these cells in one of its two phases; they are filled again so that
        // the result does not depend on the moment of the save.
        for (const QPoint& q : *ligne)
            p.Case(q.x(), q.y()) = p.Gagnant;
    }
    return p;
}

// Where two saved games differ, for the failure message.
QString Ecart(const QByteArray& lu, const QByteArray& attendu)
{
    // When the lengths differ only the lengths are reported, which also keeps the loop below from
    // reading past the end of the shorter array.
    if (lu.size() != attendu.size())
        return QStringLiteral(" (%1 bytes, expected %2)").arg(lu.size()).arg(attendu.size());
    QStringList ecarts;
    // Stops after eight differences to keep the message readable. An entry such as "@4: 7 not 6"
    // means that byte 4 was read as 7 where 6 was expected.
    for (qsizetype i = 0; i < lu.size() && ecarts.size() < 8; ++i)
        if (lu[i] != attendu[i])
            ecarts << QStringLiteral("@%1: %2 not %3").arg(i).arg(quint8(lu[i])).arg(quint8(attendu[i]));
    return QStringLiteral(" (%1)").arg(ecarts.join(QStringLiteral(", ")));
}

} // namespace

// Keeps a small model of the window beside the real one. An event draws its action, records it
// with Noter, performs it, and updates the expected flags, files, colours and box count; Verifier
// then compares the window with that model. An event that changes the window without updating the
// model shows up as a fault, so both sides must be changed together.
class TestEndurance : public QObject
{
    Q_OBJECT

    QTemporaryDir donnees;
    // Holds the saved games, the special nodes and VTL.ini, apart from donnees, which goes to
    // IsolerBureau.
    QTemporaryDir dossier;
    std::unique_ptr<TFauxInteractions> faux;
    std::unique_ptr<TFormMain> fenetre;
    // Plain pointer to the window owned by fenetre; it must not be used once cleanupTestCase has
    // reset fenetre.
    TFormMain* w = nullptr;
    // Created once before the window is first shown; ScriptCouleurs drives this same dialog at
    // each colour event.
    TFormCouleurs* dialogue = nullptr;
    QString cheminIni;

    // The draws of the stream come from this one generator, so adding, removing or reordering a
    // single draw changes everything that follows for a given seed. The mapping done by
    // uniform_int_distribution belongs to the standard library, so a seed may give other events
    // with another library.
    std::mt19937_64 alea;
    quint64 graine = 0;
    int nbEvenements = EvenementsDefaut;
    int evenement = 0;
    int derniereColonne = 4;
    QStringList journal;
    QMap<QString, int> comptes;
    QMap<QString, int> etats; // how often the stream met the states that matter

    // What the window's rules say the state must be.
    bool defaire = false, refaire = false, enregistrer = false;
    // Follows the current game: New sets it to Jeu, a successful Open copies it from the file, and
    // a save stores it with the file. Jeu turns on the strict disc counts at the end of
    // VerifierPartie.
    Origine origine = Origine::Jeu;
    // Taken from the snapshot before the move, it gives VerifierPartie the grids that must not
    // change while the disc falls or the line blinks.
    QByteArray depart;                  // the record when the current drop began
    std::array<bool, 8> colonnesDepart{}; // the column commands then
    // Running total of message boxes. An event that expects a box adds one before comparing, and
    // Verifier compares again after the event, so an unexpected box is caught as well.
    qsizetype messagesAttendus = 0;
    // In the order of Lues: background, board, player 1, player 2. The same index is used for the
    // dialog's buttons.
    Couleurs appliquees{};
    QMap<QString, FichierConnu> fichiers;
    QMap<QString, FichierConnu> originaux; // the prepared files as first written
    QStringList ouvrables;       // names offered to Open
    QStringList inscriptibles;   // names offered to Save As that can be written
    QStringList impossibles;     // and those that cannot
    QMap<QString, QByteArray> empreintes; // nodes that must stay as they are
    QStringList attenteAtterrissage; // saved during the current fall
    // ScriptCouleurs is started by a timer and has no caller to return a fault to; it leaves the
    // fault here and ChangerCouleurs reads it once the dialog has closed.
    QString fauteDialogue;
    bool reinitialise = false; // the event ran New or Open

    // Both ends are included, and a must not exceed b. Callers whose upper end comes from the
    // board's size therefore clamp it with qMax(0, ...).
    int Au(int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); }
    // Chance(30) is true for draws 1 to 30 out of 100; 0 never succeeds and 100 always does, which
    // PartieSansSuite relies on for empty and full grids.
    bool Chance(int pourcent) { return Au(1, 100) <= pourcent; }
    // The list must not be empty. The result refers into the list, so when the list is a
    // temporary, as in Remplacer, it has to be copied within the same statement.
    template <typename T>
    const T& Un(const QList<T>& liste) { return liste.at(Au(0, int(liste.size()) - 1)); }

    QString Chemin(const QString& nom) const { return dossier.filePath(nom); }

    void Noter(const QString& quoi)
    {
        // The text before the first space is the counter's name: "key 3" and "key 5" both count as
        // "key", and "undo (key)" counts as "undo". Start a new kind of event with its own first
        // word.
        ++comptes[quoi.section(QLatin1Char(' '), 0, 0)];
        journal << QStringLiteral("#%1 %2").arg(evenement).arg(quoi);
        if (journal.size() > 25)
            journal.removeFirst();
    }

    // Gives the seed and the event count with the fault, so that a failure can be replayed from
    // the log alone. Events are numbered from 0.
    QString Contexte(const QString& faute) const
    {
        return QStringLiteral("%1\n  at event %2; replay with VTL_SOAK_SEED=%3 VTL_SOAK_EVENTS=%4\n  last events:\n    %5")
            .arg(faute)
            .arg(evenement)
            .arg(graine)
            .arg(nbEvenements)
            .arg(journal.join(QStringLiteral("\n    ")));
    }

    Couleurs Lues() const { return {Essai(*w).Color(), TabCouleurs[0], TabCouleurs[1], TabCouleurs[2]}; }

    // LigneChute is also non-zero while a winning line blinks; the test on Gagnant tells the fall
    // from the blink.
    bool Chute() const { return Partie && Essai(*w).LigneChute() != 0 && Partie->Gagnant == 0; }

    // Copies what an event may change. Without a game the byte array stays empty and the numbers
    // stay 0. The column flags are stored at 1 to 7, so a column number indexes them directly and
    // entry 0 stays false.
    Avant Capturer() const
    {
        Avant a;
        a.partie = bool(Partie);
        if (Partie) {
            a.octets = Partie->VersOctets();
            a.numCoup = Partie->NumCoup;
            a.numCoupMax = Partie->NumCoupMax;
            a.gagnant = Partie->Gagnant;
        }
        a.colonneChute = Essai(*w).ColonneChute();
        a.ligneChute = Essai(*w).LigneChute();
        for (int n = 1; n <= NbColonnes; ++n)
            a.colonnes[n] = Essai(*w).CommandeColonne(n)->isEnabled();
        a.nomFichier = Essai(*w).NomFichier();
        return a;
    }

    // ---- The files the stream opens and saves ------------------------------

    // A game played by the model alone, with some moves taken back.
    TTetralune PartieJouee(int coups)
    {
        TTetralune p;
        for (int i = 0; i < coups && p.Gagnant == 0; ++i) {
            // One turn in ten takes a move back by lowering NumCoup alone, which leaves the later
            // grids for redo. It uses up a turn, so the game may hold fewer moves than coups.
            if (p.NumCoup > 0 && Chance(10)) {
                --p.NumCoup;
                continue;
            }
            QList<int> jouables;
            for (int c = 1; c <= NbColonnes; ++c)
                if (p.ColonneJouable(c))
                    jouables << c;
            // A full board leaves no playable column, so asking for up to 60 moves ends cleanly
            // although the board has 42 cells.
            if (jouables.isEmpty())
                break;
            const int c = Un(jouables);
            PoserPion(p, c);
        }
        return p;
    }

    // A file within the limits whose grids follow no play, often one or two moves from the end.
    QByteArray PartieSansSuite()
    {
        // The record as used here: byte 4 is NumCoup, byte 5 NumCoupMax, byte 15 the winner, and
        // the grids start at byte 16, 42 bytes each, column after column from the bottom row up.
        // Cell (c, r) of grid g is at 16 + 42 * g + 6 * (c - 1) + (r - 1).
        QByteArray o(TailleFichierPartie, '\0');
        const int numCoup = Chance(60) ? Au(38, 42) : Au(0, 42);
        const int numCoupMax = Chance(50) ? numCoup : Au(0, 42);
        o[0] = char(Au(0, 255));
        o[4] = char(numCoup);
        o[5] = char(numCoupMax);
        for (int i = 6; i < 15; ++i)
            o[i] = char(Au(0, 255));
        // Mostly no winner, because a game that is already won offers no column to play.
        o[15] = char(Chance(80) ? 0 : Au(1, 2));
        // One density for the whole file, so that some files have nearly empty grids and others
        // nearly full ones.
        const int densite = Au(0, 100);
        for (int i = 16; i < TailleFichierPartie; ++i)
            o[i] = char(Chance(densite) ? Au(1, 2) : 0);
        // The only repair needed is to the top row of grid 42. In this loop c starts at 0: the
        // first column's top cell is at 16 + 1764 + 5 = 1785 and the last one's at 1821. Cells
        // already filled keep their disc.
        if (!PartieDansLesLimites(o))
            for (int c = 0; c < NbColonnes; ++c)
                if (o[16 + 42 * 42 + 6 * c + 5] == 0)
                    o[16 + 42 * 42 + 6 * c + 5] = char(Au(1, 2));
        return o;
    }

    // Registers a file in both maps: fichiers follows later saves, originaux keeps the first
    // content for Remplacer. Malformed files are offered to Save As as well, since saving over
    // them must work. A failed QVERIFY leaves this function only, not its caller.
    void Poser(const QString& nom, const QByteArray& octets, Origine o)
    {
        QVERIFY(Ecrire(Chemin(nom), octets));
        fichiers.insert(Chemin(nom), {octets, o});
        originaux.insert(Chemin(nom), {octets, o});
        ouvrables << Chemin(nom);
        inscriptibles << Chemin(nom);
    }

    // Another program puts one of the prepared files back (saves overwrite them).
    QString Remplacer()
    {
        const QString nom = Un(originaux.keys());
        FichierConnu f = originaux.value(nom);
        // These files get new random content at each replacement, so a long run meets more than
        // the first four.
        if (QFileInfo(nom).fileName().startsWith(QLatin1String("sans_suite")))
            f.octets = PartieSansSuite();
        Noter(QStringLiteral("replace %1").arg(QFileInfo(nom).fileName()));
        if (!Ecrire(nom, f.octets))
            return QStringLiteral("cannot write %1").arg(nom);
        fichiers.insert(nom, f);
        // The file no longer holds a save made during the current fall, so it must not be compared
        // with the landing position.
        attenteAtterrissage.removeAll(nom);
        return {};
    }

    // Fills the lists from which Ouvrir, Enregistrer and Remplacer draw. It runs before the window
    // exists and draws from the seeded generator, so the files are part of what a seed replays.
    void PreparerFichiers()
    {
        for (int i = 0; i < 3; ++i)
            Poser(QStringLiteral("jouee_%1.vtl").arg(i), PartieJouee(Au(1, 60)).VersOctets(), Origine::Jeu);
        for (int i = 0; i < 4; ++i)
            Poser(QStringLiteral("sans_suite_%1.vtl").arg(i), PartieSansSuite(), Origine::Fichier);
        // A drawn game two moves before its end.
        TTetralune presque;
        // The single 5 before the fourth column is essential. Columns 1 to 3 take six discs each,
        // so each starts with player 1; without the 5, column 4 would start with player 1 at move
        // 19 and complete the bottom row. With it, column 4 starts at move 20, player 2. Two cells
        // stay free, at the top of column 7.
        for (int c : {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6,
                      6, 6, 7, 7, 7, 7}) {
            presque.NouveauCoup();
            // Finds the lowest free row. The loop has no upper bound and relies on the list above
            // giving no column more than six discs.
            int r = 1;
            while (presque.Case(c, r) != 0)
                ++r;
            presque.Case(c, r) = presque.JoueurCourant();
            presque.TesteAlignement(quint8(c), quint8(r));
        }
        QVERIFY(presque.Gagnant == 0 && presque.NumCoup == 40);
        Poser(QStringLiteral("presque_nulle.vtl"), presque.VersOctets(), Origine::Jeu);
        // Extra bytes after a complete record do not prevent opening: Ouvrir expects the game to
        // match the first TailleFichierPartie bytes.
        Poser(QStringLiteral("longue.vtl"), PartieJouee(12).VersOctets() + QByteArray(40, '\x05'), Origine::Jeu);
        const QByteArray bonne = PartieJouee(8).VersOctets();
        Poser(QStringLiteral("courte.vtl"), bonne.left(TailleFichierPartie - 1), Origine::Fichier);
        Poser(QStringLiteral("vide.vtl"), QByteArray(), Origine::Fichier);
        // The broken files below start again from the good record, so each has one altered byte
        // and a refusal can have only that cause.
        QByteArray o = bonne;
        // Byte 144 is grid 3, column 1, row 3; a cell holds 0, 1 or 2.
        o[16 + 42 * 3 + 2] = 3;
        Poser(QStringLiteral("case_3.vtl"), o, Origine::Fichier);
        o = bonne;
        o[4] = 43;
        Poser(QStringLiteral("coup_43.vtl"), o, Origine::Fichier);
        o = bonne;
        o[15] = 3;
        Poser(QStringLiteral("gagnant_3.vtl"), o, Origine::Fichier);
        o = bonne;
        // Announces 42 moves while grid 42 of this game of at most eight moves still has an open
        // top row.
        o[5] = 42;
        Poser(QStringLiteral("grille42_ouverte.vtl"), o, Origine::Fichier);
        // These do not exist yet. Opening a.vtl or b.vtl fails until a save creates it, and c.vtl
        // is offered to Open only after its first save.
        for (const char* nom : {"a.vtl", "b.vtl", "c.vtl"})
            inscriptibles << Chemin(QString::fromLatin1(nom));
        // Two ways for a save to fail: the target is a directory, or its parent directory does not
        // exist.
        QVERIFY(QDir().mkpath(Chemin(QStringLiteral("dossier.vtl"))));
        impossibles << Chemin(QStringLiteral("dossier.vtl")) << Chemin(QStringLiteral("absent/partie.vtl"));
        ouvrables << Chemin(QStringLiteral("dossier.vtl")) << Chemin(QStringLiteral("absent.vtl"))
                  << Chemin(QStringLiteral("a.vtl")) << Chemin(QStringLiteral("b.vtl"));
        // Nodes that are no saved game: opening them fails, saving over them
        // (directly or through a link) fails, and they stay as they are.
        // Windows has none.
        if (!NoeudsPossibles)
            return;
        QVERIFY(CreerNoeud(Chemin(QStringLiteral("tube.vtl")), TNoeud::Fifo));
        QVERIFY(CreerNoeud(Chemin(QStringLiteral("prise.vtl")), TNoeud::Socket));
        QVERIFY(QFile::link(Chemin(QStringLiteral("tube.vtl")), Chemin(QStringLiteral("lien_tube.vtl"))));
        QStringList noeuds{QStringLiteral("tube.vtl"), QStringLiteral("prise.vtl"), QStringLiteral("lien_tube.vtl")};
        // Creating a device node needs privileges, so it joins the list only when the call
        // succeeds; the run goes on without it.
        if (CreerNoeud(Chemin(QStringLiteral("zero.vtl")), TNoeud::Peripherique)) // as root
            noeuds << QStringLiteral("zero.vtl");
        for (const QString& n : std::as_const(noeuds)) {
            impossibles << Chemin(n);
            ouvrables << Chemin(n);
            // Recorded before the stream starts; VerifierFichiers compares it after each event to
            // notice a node that was replaced by a regular file.
            empreintes.insert(Chemin(n), EmpreinteNoeud(Chemin(n)));
        }
    }

    // ---- Checks after every event ------------------------------------------

    QString VerifierEtats()
    {
        for (QAction* a : {Essai(*w).MenuItemPartieNouvelle(), Essai(*w).MenuItemPartieOuvrir(), Essai(*w).MenuItemPartieQuitter(),
                           Essai(*w).MenuItemCouleurs(), Essai(*w).MenuItemAPropos()})
            if (!a->isEnabled())
                return a->objectName() + QStringLiteral(" disabled");
        // Both save commands follow one flag, which the first started drop sets and nothing in the
        // stream clears, not even New or a failed Open.
        if (Essai(*w).MenuItemPartieEnregistrer()->isEnabled() != enregistrer
            || Essai(*w).MenuItemPartieEnregistrerSous()->isEnabled() != enregistrer)
            return QStringLiteral("save commands enabled: %1, expected %2")
                .arg(Essai(*w).MenuItemPartieEnregistrer()->isEnabled()).arg(enregistrer);
        if (Essai(*w).MenuItemDefaire()->isEnabled() != defaire)
            return QStringLiteral("undo enabled: %1, expected %2").arg(Essai(*w).MenuItemDefaire()->isEnabled()).arg(defaire);
        if (Essai(*w).MenuItemRefaire()->isEnabled() != refaire)
            return QStringLiteral("redo enabled: %1, expected %2").arg(Essai(*w).MenuItemRefaire()->isEnabled()).arg(refaire);
        // The expected state of a column has three cases: off without a game or after a win,
        // frozen as it was before the move while a disc falls, and otherwise on when moves remain
        // and the column's top cell is empty.
        for (int n = 1; n <= NbColonnes; ++n) {
            bool attendu = false;
            if (!Partie || Partie->Gagnant != 0)
                attendu = false;
            else if (Chute())
                attendu = colonnesDepart[n]; // the states of the grid before the move
            else
                attendu = Partie->NumCoup < NbCoupsMax && Partie->Case(n, NbLignes) == 0;
            // From grid 41 of a game that follows no play, only a move that
            // fills the top row is offered (a command that would not play is
            // caught by the column events).
            const bool seulementSi = origine == Origine::Fichier && Partie && Partie->NumCoup == NbCoupsMax - 1 && !Chute();
            // The exception goes one way: a column that is off is accepted here, but one that is
            // on must still meet the ordinary rule.
            if (seulementSi && !Essai(*w).CommandeColonne(n)->isEnabled())
                continue;
            // The message prints !attendu as the actual state, which holds because the two differ
            // on this path.
            if (Essai(*w).CommandeColonne(n)->isEnabled() != attendu)
                return QStringLiteral("column %1 enabled: %2, expected %3").arg(n).arg(!attendu).arg(attendu);
        }
        // 0 means that no column is hovered. Any other value must be a column that can be played
        // now, with the ordinary arrow cursor.
        const int survolee = Essai(*w).ColonneSurvolee();
        if (survolee != 0
            && (survolee < 1 || survolee > NbColonnes || !Partie || Partie->Gagnant != 0
                || !Essai(*w).CommandeColonne(survolee)->isEnabled() || Essai(*w).Curseur() != Qt::ArrowCursor))
            return QStringLiteral("column %1 hovered, but it cannot be played or the cursor says so").arg(survolee);
        const QString titre = Essai(*w).NomFichier().isEmpty() ? Titre : QStringLiteral("%1 [%2]").arg(Titre, QDir::toNativeSeparators(Essai(*w).NomFichier()));
        if (w->windowTitle() != titre)
            return QStringLiteral("caption \"%1\", expected \"%2\"").arg(w->windowTitle(), titre);
        return {};
    }

    QString VerifierPartie()
    {
        const int C = Essai(*w).ColonneChute(), L = Essai(*w).LigneChute();
        if (!Partie) {
            if (C || L || Essai(*w).TimerChute()->isActive() || Essai(*w).TimerAlignement()->isActive())
                return QStringLiteral("no game, yet a drop or a blink is under way");
            return {};
        }
        const TTetralune& p = *Partie;
        // During a fall the record may be outside the limits for a moment: when the last disc is
        // to land in the top row and has not entered the grid, grid 42 is still open at the top.
        // The landed position is checked further down instead.
        if (!PartieDansLesLimites(p.VersOctets()) && !Chute())
            return QStringLiteral("the game left the limits of a saved game");
        if (p.NumCoup > NbCoupsMax || p.NumCoupMax > NbCoupsMax)
            return QStringLiteral("NumCoup %1, NumCoupMax %2").arg(p.NumCoup).arg(p.NumCoupMax);

        // The drop and the blink, each in its state.
        TTetralune posee = p;
        // Will hold the position without the effects of the drop or the blink: the disc landed, or
        // the line lit.
        if (L == 0) {
            if (C != 0 || Essai(*w).TimerChute()->isActive() || Essai(*w).TimerAlignement()->isActive())
                return QStringLiteral("idle, yet ColonneChute %1 or a timer runs").arg(C);
        } else if (!TTetralune::DansGrille(C, L)) {
            return QStringLiteral("drop state (%1, %2) off the board").arg(C).arg(L);
        } else {
            // The game before the move, decoded from depart. The move in progress may alter the
            // grid of the new move number and no other.
            const TTetralune avantCoup = TTetralune::Decoder(depart).value_or(TTetralune());
            if (p.NumCoup != avantCoup.NumCoup + 1)
                return QStringLiteral("NumCoup %1 moved during the drop of move %2").arg(p.NumCoup).arg(avantCoup.NumCoup + 1);
            for (int g = 0; g <= NbCoupsMax; ++g)
                if (g != p.NumCoup && !MemeGrille(p, g, avantCoup, g))
                    return QStringLiteral("grid %1 changed during the drop or blink of move %2").arg(g).arg(p.NumCoup);
            if (p.Gagnant == 0) {
                if (!Essai(*w).TimerChute()->isActive() || Essai(*w).TimerAlignement()->isActive())
                    return QStringLiteral("falling, but the drop timer is off or the blink on");
                // While falling, L is the row the disc enters next, so it must be free; the disc
                // itself is in row L + 1, or not on the board yet when L is the top row.
                if (p.Case(C, L) != 0)
                    return QStringLiteral("the row the disc enters next, (%1, %2), is taken").arg(C).arg(L);
                if (L < NbLignes) {
                    if (p.Case(C, L + 1) != p.JoueurCourant())
                        return QStringLiteral("no falling disc of player %1 at (%2, %3)").arg(p.JoueurCourant()).arg(C).arg(L + 1);
                    posee.Case(C, L + 1) = 0;
                }
                // With the falling disc lifted out, the new grid must equal the one before it. For
                // move 5 with L = 3, player 1's disc is removed from row 4 and grid 5 is compared
                // with grid 4.
                if (!MemeGrille(posee, p.NumCoup, p, p.NumCoup - 1))
                    return QStringLiteral("grid %1 holds more than the previous one and the falling disc").arg(p.NumCoup);
                // Starts again from p, because the falling disc has just been taken out of posee
                // and the helper looks for it itself.
                posee = PositionPosee(p, C, L);
            } else {
                if (Essai(*w).TimerChute()->isActive() || !Essai(*w).TimerAlignement()->isActive())
                    return QStringLiteral("won, but the drop timer is on or the blink off");
                const auto ligne = LigneGagnante(p, C, L);
                if (!ligne)
                    return QStringLiteral("the winning line through (%1, %2) is not a line of four on the board").arg(C).arg(L);
                // Phase 1 shows the line and phase 0 empties it, so a cell of the line must hold
                // phase * Gagnant.
                const int phase = Essai(*w).TimerAlignement()->property("Tag").toInt();
                for (const QPoint& q : *ligne) {
                    if (p.Case(q.x(), q.y()) != phase * p.Gagnant)
                        return QStringLiteral("blink phase %1, yet cell (%2, %3) holds %4")
                            .arg(phase).arg(q.x()).arg(q.y()).arg(p.Case(q.x(), q.y()));
                    posee.Case(q.x(), q.y()) = p.Gagnant;
                }
                if (p.Gagnant != p.JoueurCourant())
                    return QStringLiteral("won by %1 with the disc of %2").arg(p.Gagnant).arg(p.JoueurCourant());
                TTetralune sansLeCoup = posee;
                // During the blink (C, L) is the winning disc's own cell, unlike during the fall.
                // Removing that disc from the lit grid must give back the previous grid.
                sansLeCoup.Case(C, L) = 0;
                if (posee.Case(C, L) != p.Gagnant || !MemeGrille(sansLeCoup, p.NumCoup, p, p.NumCoup - 1))
                    return QStringLiteral("the winning grid is not the previous one and the winning disc");
            }
        }
        // Applies to all states: idle, the position as it is; falling or blinking, the position
        // that a save would write.
        if (!PartieDansLesLimites(posee.VersOctets()))
            return QStringLiteral("the landed game is outside the limits of a saved game");

        // The invariants of play, with the line shown; the grid of a falling
        // disc was matched with the one before it above.
        if (origine == Origine::Jeu) {
            const bool tombe = L != 0 && p.Gagnant == 0;
            const TTetralune& q = tombe ? p : posee;
            if (q.NumCoup > q.NumCoupMax)
                return QStringLiteral("NumCoup %1 above NumCoupMax %2").arg(q.NumCoup).arg(q.NumCoupMax);
            for (int k = 0; k <= NbCoupsMax; ++k) {
                if (tombe && k == p.NumCoup)
                    continue;
                // Player 1 makes the odd moves. Grid 7 must hold 4 discs of player 1 and 3 of
                // player 2; grids above NumCoupMax must be empty.
                const int a1 = k <= q.NumCoupMax ? (k + 1) / 2 : 0, a2 = k <= q.NumCoupMax ? k / 2 : 0;
                const int n1 = NbPions(q, k, 1), n2 = NbPions(q, k, 2);
                if (n1 != a1 || n2 != a2 || !Empiles(q, k))
                    return QStringLiteral("grid %1 holds %2 and %3 discs (expected %4 and %5), or discs above a hole")
                        .arg(k).arg(n1).arg(n2).arg(a1).arg(a2);
            }
        }
        return {};
    }

    // Rereads each known file after each event, so a write to the wrong file is noticed at the
    // event that made it.
    QString VerifierFichiers()
    {
        for (auto it = empreintes.cbegin(); it != empreintes.cend(); ++it)
            if (EmpreinteNoeud(it.key()) != it.value())
                return QStringLiteral("%1 was replaced").arg(it.key());
        for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it) {
            if (Lire(it.key()) != it.value().octets)
                return QStringLiteral("%1 does not hold what was last written to it").arg(it.key());
        }
        return {};
    }

    // A fall that ended: without a line the turn passed, with one the blink
    // began; what was saved during it is the position it landed in.
    QString Atterrissage(const Avant& avant)
    {
        // Goes on only when a disc was falling in the snapshot and no longer falls now, with the
        // same game still in place. New and Open also end a fall, but without a landing.
        if (reinitialise || !avant.partie || !Partie || avant.ligneChute == 0 || avant.gagnant != 0 || Chute())
            return {};
        // A win switches undo off, so the expected flag must follow before VerifierEtats reads it.
        if (Partie->Gagnant != 0)
            defaire = false;
        // An idle game passes through unchanged and a blinking one gets its line back, so both
        // endings compare with what was saved in mid-air.
        const QByteArray pose = PositionPosee(*Partie, Essai(*w).ColonneChute(), Essai(*w).LigneChute()).VersOctets();
        for (const QString& nom : std::as_const(attenteAtterrissage))
            if (fichiers.value(nom).octets != pose)
                return QStringLiteral("%1, saved during the fall, differs from the position it landed in%2")
                    .arg(nom, Ecart(fichiers.value(nom).octets, pose));
        // Colonne may call this before Verifier does for the same landing; the second call then
        // finds an empty list.
        attenteAtterrissage.clear();
        return {};
    }

    QString Verifier(const Avant& avant)
    {
        // Tested first because an unexpected error box is often the most telling sign, and its
        // text goes into the message.
        if (faux->messages.size() != messagesAttendus)
            return QStringLiteral("%1 boxes shown, expected %2; last: \"%3\"")
                .arg(faux->messages.size())
                .arg(messagesAttendus)
                .arg(faux->messages.isEmpty() ? QString() : faux->messages.last().texte);
        if (const QString faute = Atterrissage(avant); !faute.isEmpty())
            return faute;
        if (Partie && avant.ligneChute != 0 && avant.gagnant == 0 && !Chute() && !reinitialise)
            ++etats[Partie->Gagnant != 0 ? "wins" : Partie->NumCoup == NbCoupsMax ? "full boards" : "landings"];
        if (Partie && origine == Origine::Fichier && Partie->NumCoup == NbCoupsMax - 1 && !Chute())
            ++etats["at grid 41 of a game that follows no play"];
        if (Lues() != appliquees)
            return QStringLiteral("applied colours differ from those chosen");
        for (auto f : {&TestEndurance::VerifierPartie, &TestEndurance::VerifierFichiers})
            if (const QString faute = (this->*f)(); !faute.isEmpty())
                return faute;
        // Comes last because it uses the undo flag that Atterrissage may have changed and reads
        // the game that VerifierPartie has just checked.
        return VerifierEtats();
    }

    // ---- The events ---------------------------------------------------------

    QString ApresReinitialisation()
    {
        reinitialise = true;
        // Undo goes off with the old game, but the expected redo and save flags are kept as they
        // were. A redo command left on after New goes off once it is used with nothing to redo.
        defaire = false;
        depart.clear();
        attenteAtterrissage.clear();
        if (Essai(*w).TimerChute()->isActive() || Essai(*w).TimerAlignement()->isActive() || Essai(*w).ColonneChute() || Essai(*w).LigneChute())
            return QStringLiteral("a reset left a drop or a blink running");
        return {};
    }

    // No move was started (the fall under way may have gone on: the input
    // functions let timers tick).
    bool AucunCoup(const Avant& avant) const
    {
        // The move number must stand still, and the drop column must be the former one or 0 if the
        // disc landed meanwhile. From an idle game the former column is 0, so a drop that has
        // started is noticed.
        if (!avant.partie)
            return !Partie;
        return Partie && Partie->NumCoup == avant.numCoup && (Essai(*w).ColonneChute() == avant.colonneChute || Essai(*w).ColonneChute() == 0);
    }

    QString Colonne(const Avant& avantMouvement)
    {
        // A private copy, because the click route below takes a new snapshot after its pointer
        // move.
        Avant avant = avantMouvement;
        // Often the same column again: lines form sooner.
        const int n = Chance(30) ? derniereColonne : Au(1, NbColonnes);
        derniereColonne = n;
        // The three ways to play a column, equally likely: digit key, mouse click, menu command.
        const int voie = Au(0, 2);
        int jouee = n;
        if (voie == 0) {
            Noter(QStringLiteral("key %1").arg(n));
            QTest::keyClick(w, Qt::Key(Qt::Key_1 + n - 1));
        } else if (voie == 1) {
            // A point within column n, at an offset of 0 to TailleCase() - 1 from its left edge
            // and at any height of the board.
            const QPoint point(Essai(*w).GauchePlateau() + (n - 1) * Essai(*w).TailleCase() + Au(0, qMax(0, Essai(*w).TailleCase() - 1)),
                               Essai(*w).HautPlateau() + Au(0, qMax(0, 6 * Essai(*w).TailleCase() - 1)));
            Noter(QStringLiteral("click %1 at (%2, %3)").arg(n).arg(point.x()).arg(point.y()));
            QTest::mouseMove(Essai(*w).Surface(), point);
            // The move lets timers tick: the click meets the state it left.
            if (const QString faute = Atterrissage(avant); !faute.isEmpty())
                return faute;
            // The pointer move may have let a disc land, which can make a column playable; the
            // older snapshot would then predict the wrong result for the click.
            avant = Capturer();
            // A click plays the hovered column, whichever the last move made it.
            jouee = Essai(*w).ColonneSurvolee();
            QTest::mouseClick(Essai(*w).Surface(), Qt::LeftButton, {}, point);
            if (jouee == 0)
                return AucunCoup(avant) ? QString() : QStringLiteral("a click off any playable column played");
        } else {
            Noter(QStringLiteral("menu %1").arg(n));
            Essai(*w).CommandeColonne(n)->trigger();
        }
        // A drop starts only if the column's command was on and neither a fall nor a blink was
        // under way, since ligneChute is non-zero in both.
        const bool lance = avant.partie && avant.colonnes[jouee] && !(avant.ligneChute != 0);
        if (!lance)
            return AucunCoup(avant) ? QString() : QStringLiteral("column %1 played though its command could not run").arg(jouee);
        defaire = true;
        const TTetralune avantCoup = TTetralune::Decoder(avant.octets).value_or(TTetralune());
        // A drop that has just started waits above the top row, with the new move number already
        // set.
        if (!Partie || Essai(*w).LigneChute() != NbLignes || Essai(*w).ColonneChute() != jouee || Partie->NumCoup != avant.numCoup + 1)
            return QStringLiteral("column %1 could be played, but no drop started there").arg(jouee);
        // Checks the command itself against the game before the move: even an enabled command must
        // not play into a full column, after a win or beyond move 42. This covers the columns that
        // VerifierEtats leaves open at grid 41.
        if (avantCoup.Gagnant != 0 || avantCoup.NumCoup >= NbCoupsMax || avantCoup.Case(jouee, NbLignes) != 0)
            return QStringLiteral("a drop started into a full column, a won game or past grid 42");
        enregistrer = true;
        // The reference for the whole fall and blink; it has to come from before the move, since
        // the record now carries the new move number.
        depart = avant.octets;
        colonnesDepart = avant.colonnes;
        return {};
    }

    void Survol()
    {
        // Most points fall on the board; the others lie in the strip above it, where no column is
        // under the pointer.
        QPoint point;
        if (Chance(70) && Essai(*w).TailleCase() > 0)
            point = QPoint(Essai(*w).GauchePlateau() + Au(0, 7 * Essai(*w).TailleCase() - 1), Essai(*w).HautPlateau() + Au(0, 6 * Essai(*w).TailleCase() - 1));
        else
            point = QPoint(Au(0, Essai(*w).Surface()->width() - 1), Au(0, qMax(0, Essai(*w).HautPlateau() - 1)));
        if (Chance(15)) {
            // Far outside, as a drag beyond the window reports it.
            point = QPoint(Au(-5000, 5000), Au(-5000, 5000));
            Noter(QStringLiteral("pointer (%1, %2)").arg(point.x()).arg(point.y()));
            // Called directly because these coordinates can be far outside the widget.
            Essai(*w).FormMouseMove(point.x(), point.y());
            return;
        }
        Noter(QStringLiteral("pointer (%1, %2)").arg(point.x()).arg(point.y()));
        QTest::mouseMove(Essai(*w).Surface(), point);
    }

    QString Historique(const Avant& avant, bool enArriere)
    {
        const bool parTouche = Chance(50);
        Noter(QStringLiteral("%1%2").arg(enArriere ? "undo" : "redo", parTouche ? " (key)" : ""));
        QAction* commande = enArriere ? Essai(*w).MenuItemDefaire() : Essai(*w).MenuItemRefaire();
        const bool active = commande->isEnabled();
        if (parTouche)
            QTest::keyClick(w, enArriere ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        else
            commande->trigger();
        // During a fall or a blink the commands may be enabled yet must not act, so the
        // expectations below stay unchanged.
        const bool agit = active && avant.partie && avant.ligneChute == 0;
        // Undo and redo move the current position and nothing else: the expected record is the old
        // one with byte 4 changed. Undo at move 5 of 7 gives byte 4 the value 4 and leaves the
        // grids and byte 5 alone.
        QByteArray attendus = avant.octets;
        if (agit) {
            if (enArriere && avant.numCoup > 0) {
                attendus[4] = char(avant.numCoup - 1);
                refaire = true;
            } else if (!enArriere && avant.numCoup < avant.numCoupMax) {
                attendus[4] = char(avant.numCoup + 1);
                defaire = true;
            }
            // Worked out again even when no move was possible: undo from move 1 gives 0 and goes
            // off, and redo goes off on reaching numCoupMax, or when the command was on with
            // nothing to redo.
            if (enArriere)
                defaire = quint8(attendus[4]) > 0;
            else
                refaire = quint8(attendus[4]) < avant.numCoupMax;
        }
        // Only an idle game stands still; otherwise the move number alone must not change.
        const bool change = avant.ligneChute == 0 ? Capturer().octets != attendus
                                                  : !Partie || Partie->NumCoup != avant.numCoup;
        if (change)
            return QStringLiteral("%1 changed more than the current move").arg(enArriere ? "undo" : "redo");
        return {};
    }

    QString Nouvelle()
    {
        const bool parTouche = Chance(50);
        Noter(QStringLiteral("new%1").arg(parTouche ? " (key)" : ""));
        if (parTouche)
            QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
        else
            Essai(*w).MenuItemPartieNouvelle()->trigger();
        origine = Origine::Jeu;
        // The record must equal that of a newly built game byte for byte, so leftovers in later
        // grids would be noticed too.
        if (!Partie || Partie->VersOctets() != TTetralune().VersOctets() || !Essai(*w).NomFichier().isEmpty())
            return QStringLiteral("New did not give a new game without a name");
        return ApresReinitialisation();
    }

    QString Ouvrir(const Avant& avant)
    {
        const bool annule = Chance(10);
        const QString nom = Un(ouvrables);
        Noter(QStringLiteral("open %1").arg(annule ? QStringLiteral("(cancelled)") : QFileInfo(nom).fileName()));
        // The answer is queued before the command runs, because the file dialog is asked for
        // during the call. If it is still in the queue afterwards, Open did not ask.
        faux->fichiers.push_back(annule ? std::nullopt : std::optional<QString>(nom));
        if (Chance(50))
            QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        else
            Essai(*w).MenuItemPartieOuvrir()->trigger();
        if (!faux->fichiers.empty())
            return QStringLiteral("Open asked for no file");
        if (annule)
            return Capturer().octets == avant.octets && Essai(*w).NomFichier() == avant.nomFichier
                       ? QString()
                       : QStringLiteral("a cancelled Open changed the game");
        // The outcome is predicted from the bytes the test knows to be on disk. A name missing
        // from the map, such as a directory or a file not saved yet, must fail.
        const auto connu = fichiers.constFind(nom);
        if (connu != fichiers.cend() && PartieDansLesLimites(connu->octets)) {
            if (!Partie || Partie->VersOctets() != connu->octets.left(TailleFichierPartie) || Essai(*w).NomFichier() != nom)
                return QStringLiteral("%1 did not open as it was saved").arg(nom);
            origine = connu->origine;
        } else {
            ++messagesAttendus;
            if (faux->messages.size() != messagesAttendus)
                return QStringLiteral("%1 cannot be opened, yet no box was shown").arg(nom);
            const QString ecart = faux->EcartErreur(-1, QStringLiteral("Erreur à l'ouverture"),
                                                    QStringLiteral("Impossible d'ouvrir la partie sauvegardée !"));
            if (!ecart.isEmpty())
                return QStringLiteral("wrong box for a failed Open: %1").arg(ecart);
            // A failed Open still discards the current game and its name, which is why the reset
            // below applies to both outcomes.
            if (Partie || !Essai(*w).NomFichier().isEmpty())
                return QStringLiteral("a failed Open left a game or a name");
        }
        return ApresReinitialisation();
    }

    QString Enregistrer(const Avant& avant, bool sous)
    {
        const bool parTouche = !sous && Chance(50);
        const bool annule = Chance(10);
        const bool possible = Chance(85);
        const QString nom = possible ? Un(inscriptibles) : Un(impossibles);
        // True when a name has to be asked for: Save As, or Save on a game without a name. Inside
        // this function it hides the member dialogue.
        const bool dialogue = sous || avant.nomFichier.isEmpty();
        Noter(QStringLiteral("%1%2 %3")
                  .arg(sous ? "save-as" : "save", parTouche ? " (key)" : "",
                       !dialogue ? QStringLiteral("[%1]").arg(QFileInfo(avant.nomFichier).fileName())
                       : annule  ? QStringLiteral("(cancelled)")
                                 : nom.mid(dossier.path().size() + 1)));
        // The count before the command tells whether the dialog was asked for; the queue cannot
        // tell, since it is emptied below.
        const qsizetype demandes = faux->fichiersDemandes.size();
        faux->fichiers.clear();
        faux->fichiers.push_back(annule ? std::nullopt : std::optional<QString>(nom));
        if (parTouche)
            QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
        else if (sous)
            Essai(*w).MenuItemPartieEnregistrerSous()->trigger();
        else
            Essai(*w).MenuItemPartieEnregistrer()->trigger();
        const bool demande = faux->fichiersDemandes.size() > demandes;
        // A save under the current name leaves the answer unused. Were it kept, the next Open
        // would receive it.
        faux->fichiers.clear();

        // The save flag survives a reset, so after a failed Open the commands may be on with no
        // game. Nothing may happen then, not even a question.
        if (!enregistrer || !avant.partie) {
            if (demande || Essai(*w).NomFichier() != avant.nomFichier)
                return QStringLiteral("a save that could not run asked for a name or took one");
            return {};
        }
        if (demande != dialogue)
            return QStringLiteral("the save dialog was %1 shown").arg(demande ? "" : "not");
        if (dialogue && annule)
            return Essai(*w).NomFichier() == avant.nomFichier ? QString() : QStringLiteral("a cancelled save changed the name");
        const QString cible = dialogue ? nom : avant.nomFichier;
        // The new name is kept even when writing fails, so this is checked before the failure
        // case. A later Save then goes to the same impossible path and must show its box again.
        if (Essai(*w).NomFichier() != cible)
            return QStringLiteral("saved under \"%1\", expected \"%2\"").arg(Essai(*w).NomFichier(), cible);
        if (impossibles.contains(cible)) {
            ++messagesAttendus;
            if (faux->messages.size() != messagesAttendus || faux->messages.last().titre != QStringLiteral("Erreur à l'enregistrement")
                || faux->messages.last().texte != QStringLiteral("Impossible d'enregistrer la partie !"))
                return QStringLiteral("a save to %1 failed without its box").arg(cible);
            return {};
        }
        // The expected bytes come from the snapshot taken before the save: a falling disc is
        // landed and a blinking line is lit.
        const TTetralune enCours = TTetralune::Decoder(avant.octets).value_or(TTetralune());
        const QByteArray pose = PositionPosee(enCours, avant.colonneChute, avant.ligneChute).VersOctets();
        if (faux->messages.size() != messagesAttendus)
            return QStringLiteral("saving to %1 failed: \"%2\"").arg(cible, faux->messages.last().texte);
        if (Lire(cible) != pose)
            return QStringLiteral("%1 does not hold the landed position%2").arg(cible, Ecart(Lire(cible), pose));
        TTetralune relue;
        // Reading the file back through the game's own loader catches a record that is written as
        // expected but refused on opening.
        if (!relue.Charger(cible) || relue.VersOctets() != pose)
            return QStringLiteral("%1 does not load back into the landed position").arg(cible);
        if (avant.ligneChute != 0)
            ++etats[avant.gagnant == 0 ? "saved while falling" : "saved while blinking"];
        fichiers.insert(cible, {pose, origine});
        if (!ouvrables.contains(cible))
            ouvrables << cible;
        // The landing was predicted by PositionPosee; Atterrissage compares this file with the
        // real one once the disc is down.
        if (avant.ligneChute != 0 && avant.gagnant == 0)
            attenteAtterrissage << cible;
        return {};
    }

    void Redimensionner()
    {
        const QSize mini = w->minimumSize();
        // One time in five the request is up to 40 pixels below the minimum on each side, which
        // Geometrie then expects the window not to follow. Otherwise the sides go from the minimum
        // to 900, so the minimum must not exceed 900.
        const QSize taille = Chance(20) ? mini - QSize(Au(0, 40), Au(0, 40))
                                        : QSize(Au(mini.width(), 900), Au(mini.height(), 900));
        Noter(QStringLiteral("resize %1x%2").arg(taille.width()).arg(taille.height()));
        w->resize(taille);
    }

    QString Geometrie() const
    {
        if (w->width() < w->minimumWidth() || w->height() < w->minimumHeight())
            return QStringLiteral("the window went below its minimum size");
        const QSize client = Essai(*w).TailleClient();
        // At least one cell of margin is required to the left of the board and above it. With
        // cells of 40 pixels, GauchePlateau must be 40 or more and the client width at least
        // GauchePlateau + 280.
        if (Essai(*w).TailleCase() <= 0 || Essai(*w).GauchePlateau() < Essai(*w).TailleCase() || Essai(*w).HautPlateau() < Essai(*w).TailleCase()
            || Essai(*w).GauchePlateau() + 7 * Essai(*w).TailleCase() > client.width() || Essai(*w).HautPlateau() + 6 * Essai(*w).TailleCase() > client.height())
            return QStringLiteral("the board does not fit the client area %1x%2").arg(client.width()).arg(client.height());
        return {};
    }

    // Runs inside the colour dialog's own event loop.
    void ScriptCouleurs()
    {
        auto* d = dialogue;
        if (!d->isVisible()) {
            fauteDialogue = QStringLiteral("the colour dialog is not shown");
            // Without this the dialog's event loop would go on and ChangerCouleurs would never
            // return.
            d->reject();
            return;
        }
        // The colours chosen but not applied yet. Apply and OK copy them to appliquees; cancelling
        // drops them.
        Couleurs enAttente = appliquees;
        if (QList<quint32>{d->ShapeFond->Couleur(), d->Shape0->Couleur(), d->Shape1->Couleur(), d->Shape2->Couleur()}
            != QList<quint32>(appliquees.begin(), appliquees.end()))
            fauteDialogue = QStringLiteral("the dialog opened on other colours than the applied ones");
        // In the order of Couleurs, so that k selects the button and its colour together.
        const char* boutons[] = {"ButtonFond", "Button0", "Button1", "Button2"};
        for (int i = Au(0, 4); i > 0; --i) {
            const int action = Au(0, 9);
            if (action < 6) {
                const int k = Au(0, 3);
                const bool confirme = Chance(70);
                const quint32 couleur = quint32(Au(0, 0xFFFFFF));
                // Queued before the click, since the colour picker is asked for during it; an
                // empty answer stands for a cancelled picker.
                faux->couleurs.push_back(confirme ? std::optional<quint32>(couleur) : std::nullopt);
                d->findChild<QPushButton*>(QString::fromLatin1(boutons[k]))->click();
                // The picker starts from the applied colour, not the pending one: after choosing a
                // board colour without applying it, a second click on Button0 must still offer
                // appliquees[1].
                if (faux->couleursInitiales.isEmpty() || faux->couleursInitiales.last() != appliquees[k])
                    fauteDialogue = QStringLiteral("the colour picker did not open on the applied colour");
                if (confirme)
                    enAttente[k] = couleur;
            } else if (action < 7) {
                d->findChild<QPushButton*>(QStringLiteral("ButtonReinitialiser"))->click();
                // The reset changes the pending colours only; the window keeps its own until Apply
                // or OK.
                enAttente = {CouleurFondDefaut, CouleurPlateauDefaut, CouleurJoueur1Defaut, CouleurJoueur2Defaut};
            } else if (action < 9) {
                d->findChild<QPushButton*>(QStringLiteral("ButtonAppliquer"))->click();
                appliquees = enAttente;
            } else {
                // The drop and the blink go on while the dialog is open.
                QTest::qWait(Au(1, 60));
            }
        }
        const bool valide = Chance(50);
        if (valide) {
            // What was applied earlier with Apply stays applied even when the dialog is then
            // cancelled.
            appliquees = enAttente;
            d->findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        } else if (Chance(50)) {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            d->findChild<QPushButton*>(QStringLiteral("ButtonAnnuler"))->click();
        }
        if (d->isVisible()) {
            fauteDialogue = QStringLiteral("the colour dialog did not close");
            d->reject();
        }
    }

    QString ChangerCouleurs()
    {
        Noter(QStringLiteral("colours"));
        fauteDialogue.clear();
        // Must be armed before the command: the dialog runs its own event loop inside the call,
        // and that loop fires the timer.
        QTimer::singleShot(0, this, [this] { ScriptCouleurs(); });
        if (Chance(50))
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        else
            Essai(*w).MenuItemCouleurs()->trigger();
        if (!fauteDialogue.isEmpty())
            return fauteDialogue;
        // Read again from disk through a new reader, so the check does not rest on values held in
        // memory.
        if (TFichierCouleurs(cheminIni).Lire() != TCouleurs{appliquees[0], appliquees[1], appliquees[2], appliquees[3]})
            return QStringLiteral("VTL.ini does not hold the applied colours");
        return {};
    }

    void Attendre()
    {
        if (Chance(8)) {
            const int ms = Au(1, 40);
            Noter(QStringLiteral("wait %1 ms").arg(ms));
            QTest::qWait(ms);
            return;
        }
        // The ticks come now, as a busy event loop would deliver them.
        int chute = 0, clignotement = 0;
        // The timer is tested before each tick because a tick may end the fall. If it ends in a
        // win, the blink loop below can run in the same event.
        for (int i = Au(1, 7); i > 0 && Essai(*w).TimerChute()->isActive(); --i, ++chute)
            Essai(*w).TimerChuteTimer();
        for (int i = Au(0, 3); i > 0 && Essai(*w).TimerAlignement()->isActive(); --i, ++clignotement)
            Essai(*w).TimerAlignementTimer();
        Noter(QStringLiteral("ticks %1 drop, %2 blink").arg(chute).arg(clignotement));
    }

    QString Fermer()
    {
        // The question is asked only once a move is on the board; a new game, or one undone to
        // move 0, may be closed without it.
        if (Partie && Partie->NumCoup != 0) {
            Noter(QStringLiteral("close (answered no)"));
            // The answer is prepared before close(), which asks the question during the call. It
            // is no, so that the window stays open for the rest of the stream.
            faux->reponses.push_back(TInteractions::Reponse::Non);
            w->close();
            ++messagesAttendus;
            if (faux->messages.size() != messagesAttendus || faux->messages.last().icone != TInteractions::Icone::Question
                || faux->messages.last().titre != QStringLiteral("Confirmation"))
                return QStringLiteral("closing during a game asked nothing");
            return w->isVisible() ? QString() : QStringLiteral("the window closed though the answer was no");
        }
        Noter(QStringLiteral("close query"));
        bool peutFermer = false;
        // Puts the question alone, without closing, because the window is needed for the events
        // that follow.
        Essai(*w).FormCloseQuery(peutFermer);
        return peutFermer ? QString() : QStringLiteral("closing without a game in play was refused");
    }

    QString Evenement(const Avant& avant)
    {
        // Out of 1000; resets are rare enough for games to reach wins and full boards.
        int tirage = Au(0, 999);
        // Subtracts each weight in turn until the draw goes below 0. A draw of 300 becomes 50
        // after the 250 for columns, then -40 after the 90 for the pointer, so the pointer moves.
        // Each call changes tirage, so the weights must be tested one after the other, once each.
        const auto tombe = [&tirage](int poids) { return (tirage -= poids) < 0; };
        if (tombe(250))
            return Colonne(avant);
        if (tombe(90)) {
            Survol();
            return {};
        }
        if (tombe(35))
            return Historique(avant, true);
        if (tombe(30))
            return Historique(avant, false);
        if (tombe(5))
            return Nouvelle();
        if (tombe(9))
            return Ouvrir(avant);
        if (tombe(25))
            return Enregistrer(avant, false);
        if (tombe(25))
            return Enregistrer(avant, true);
        if (tombe(25)) {
            Redimensionner();
            return {};
        }
        if (tombe(8))
            return ChangerCouleurs();
        if (tombe(6))
            return Fermer();
        if (tombe(4))
            return Remplacer();
        // Takes what is left: the weights above add up to 512, so 488 events in 1000 let time
        // pass.
        Attendre();
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(donnees.isValid());
        QVERIFY(dossier.isValid());
        IsolerBureau(donnees);
        bool ok = false;
        // An unset variable or one that is not a number leaves ok false, and a fresh seed is drawn
        // instead.
        graine = qEnvironmentVariable("VTL_SOAK_SEED").toULongLong(&ok);
        if (!ok)
            graine = QRandomGenerator::securelySeeded().generate64();
        const int n = qEnvironmentVariableIntValue("VTL_SOAK_EVENTS", &ok);
        if (ok && n > 0)
            nbEvenements = n;
        alea.seed(graine);
        // Logged at the start, so that even a run that crashes leaves what is needed to replay it.
        qInfo("VTL_SOAK_SEED=%llu VTL_SOAK_EVENTS=%d", static_cast<unsigned long long>(graine), nbEvenements);
    }

    void partieAleatoire()
    {
        faux = std::make_unique<TFauxInteractions>();
        PreparerFichiers();
        cheminIni = Chemin(QStringLiteral("VTL.ini"));
        // Start-up as the program does it: the window, then the colour dialog, then the first showing.
        fenetre = std::make_unique<TFormMain>();
        w = fenetre.get();
        dialogue = w->CreerFormCouleurs(cheminIni);
        // The starting point for the colour checks is whatever the program applied at start-up,
        // read after the dialog was created.
        appliquees = Lues();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(400, 520);
        QCoreApplication::processEvents();
        QCOMPARE(faux->messages.size(), 0);

        for (evenement = 0; evenement < nbEvenements; ++evenement) {
            // Shortcuts act in the active window: get it back after a dialog.
            if (QApplication::activeWindow() != w || QGuiApplication::focusWindow() != w->windowHandle()) {
                w->activateWindow();
                QVERIFY(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == w->windowHandle(); }));
            }
            // Taken after the wait above, which lets the timers run; an earlier snapshot would
            // blame the event for their changes.
            const Avant avant = Capturer();
            reinitialise = false;
            QString faute = Evenement(avant);
            // Lets posted events such as repaints and resizes take effect before the checks look
            // at the window.
            QCoreApplication::processEvents();
            if (faute.isEmpty())
                faute = Geometrie();
            if (faute.isEmpty())
                faute = Verifier(avant);
            // The run stops at the first fault, because the model and the window no longer agree
            // and later faults would only be consequences.
            if (!faute.isEmpty())
                QFAIL(qPrintable(Contexte(faute)));
        }

        QStringList resume;
        for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
            resume << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        qInfo("%d events: %s", nbEvenements, qPrintable(resume.join(QStringLiteral(", "))));
        resume.clear();
        for (auto it = etats.cbegin(); it != etats.cend(); ++it)
            resume << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        qInfo("met: %s", qPrintable(resume.join(QStringLiteral(", "))));
    }

    void cleanupTestCase()
    {
        fenetre.reset();
        faux.reset();
    }
};

QTEST_MAIN(TestEndurance)
#include "tst_endurance.moc"
