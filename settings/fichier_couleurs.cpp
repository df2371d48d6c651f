// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/fichier_couleurs.h"

#include "settings/dossiers_systeme.h"

#include "files/dossier_accueillant.h"
#include "files/dossiers_utilisateur.h"
#include "files/fichier_regulier.h"

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <vector>
#include <utility>

namespace {

constexpr char Section[] = "Couleurs";
constexpr char CleFond[] = "Fond";
constexpr char ClePlateau[] = "Plateau";
constexpr char CleJoueur1[] = "Joueur1";
constexpr char CleJoueur2[] = "Joueur2";

constexpr quint64 CouleurMax = 0xFFFFFF;
constexpr char Bom[] = "\xEF\xBB\xBF";

int ValeurChiffre(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v < base ? v : -1;
}

bool MemeNom(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const std::array<const char*, 4> Cles = {CleFond, ClePlateau, CleJoueur1, CleJoueur2};

// The lines of an ini text, edited so that what is not ours stays.  The
// text is kept whole; only the places of our section and keys are noted,
// in one pass, and the new text is copied from the old one around them, so
// time and memory grow with the file's size and not faster.
class TTexteIni
{
public:
    static std::optional<TTexteIni> Charger(const QString& chemin, bool* absent = nullptr)
    {
        TTexteIni texte;
        TContenuLu lu = LireFichierRegulier(chemin, TailleIniMaximale);
        if (absent)
            *absent = lu.Etat == TLecture::Absent;
        if (lu.Etat == TLecture::Absent)
            return texte;
        if (lu.Etat != TLecture::Lu)
            return std::nullopt;
        if (!lu.Complet)
            return texte;
        QByteArray contenu = std::move(lu.Octets);

        if (contenu.startsWith(Bom)) {
            texte.Debut = Bom;
            contenu.remove(0, qsizetype(sizeof Bom) - 1);
        }
        const qsizetype fin = contenu.indexOf('\n');
        texte.Crlf = fin > 0 && contenu.at(fin - 1) == '\r';
        if (contenu.endsWith('\n'))
            contenu.chop(1);
        texte.Corps = std::move(contenu);
        texte.Reperer();
        return texte;
    }

    std::optional<QByteArray> Valeur(qsizetype cle) const
    {
        if (LignesCles[cle].Debut < 0)
            return std::nullopt;
        const QByteArrayView l = Ligne(cle);
        QByteArrayView valeur = l.sliced(l.indexOf('=') + 1).trimmed();
        if (valeur.size() >= 2 && (valeur.front() == '"' || valeur.front() == '\'') && valeur.back() == valeur.front())
            valeur = valeur.sliced(1, valeur.size() - 2);
        return valeur.toByteArray();
    }

    // The text as it is written back, with the four keys set to these values:
    // each key's line replaced, or the missing keys added after the section's
    // last line that is not blank, or the section added at the end.  Every
    // line ends with the file's line end.
    QByteArray Contenu(const std::array<QByteArray, 4>& valeurs) const
    {
        const QByteArray finLigne = Crlf ? "\r\n" : "\n";
        QByteArray manquantes;
        for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
            if (LignesCles[i].Debut < 0)
                manquantes += Cles[i] + ('=' + valeurs[i]) + finLigne;

        // Positions run over the text with its last line end given back: that
        // one stands at corps.size(), just past the end.
        const QByteArrayView corps(Corps);
        const qsizetype taille = corps.size();
        const qsizetype total = corps.isEmpty() ? 0 : taille + 1;
        QByteArray contenu;
        contenu.reserve(Debut.size() + total + (Crlf ? total / 4 : 0) + manquantes.size() + 64);
        contenu += Debut;
        auto copier = [&](qsizetype de, qsizetype a) {
            while (de < a) {
                qsizetype fin = Crlf ? corps.indexOf('\n', de) : -1;
                if (fin < 0)
                    fin = taille;
                if (fin >= a) {
                    contenu += corps.sliced(de, a - de);
                    return;
                }
                // In a CRLF file each line gets its CRLF, whether it had the CR or not.
                contenu += corps.sliced(de, fin - de);
                if (Crlf && (fin == de || corps.at(fin - 1) != '\r'))
                    contenu += '\r';
                contenu += '\n';
                de = fin + 1;
            }
        };

        // The replaced lines and the place of the missing keys, in the order of the text.
        struct TEdition
        {
            qsizetype Debut, Fin;
            QByteArray Texte;
        };
        std::vector<TEdition> editions;
        for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
            if (LignesCles[i].Debut >= 0)
                editions.push_back(
                    {LignesCles[i].Debut, LignesCles[i].Debut + LignesCles[i].Taille, Cles[i] + ('=' + valeurs[i])});
        if (Entete >= 0 && !manquantes.isEmpty()) {
            const qsizetype fin = corps.indexOf('\n', Apres);
            const qsizetype apres = (fin < 0 ? taille : fin) + 1;
            editions.push_back({apres, apres, manquantes});
        }
        std::sort(editions.begin(), editions.end(),
                  [](const TEdition& x, const TEdition& y) { return x.Debut < y.Debut; });
        qsizetype position = 0;
        for (const TEdition& e : editions) {
            copier(position, e.Debut);
            contenu += e.Texte;
            position = e.Fin;
        }
        copier(position, total);
        if (Entete < 0) {
            if (!DerniereVide)
                contenu += finLigne;
            contenu += '[' + QByteArray(Section) + ']' + finLigne + manquantes;
        }
        return contenu;
    }

    // Whether writing these values would change nothing.
    bool Tient(const std::array<QByteArray, 4>& valeurs) const
    {
        for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
            if (LignesCles[i].Debut < 0 || Ligne(i) != QByteArrayView(Cles[i] + ('=' + valeurs[i])))
                return false;
        return true;
    }

private:
    // The line that starts at debut, without its line end (and, in a CRLF
    // file, without the CR of it); fin is then where its LF stands or the end.
    QByteArrayView LigneA(qsizetype debut, qsizetype& fin) const
    {
        const QByteArrayView corps(Corps);
        fin = corps.indexOf('\n', debut);
        if (fin < 0)
            fin = corps.size();
        QByteArrayView ligne = corps.sliced(debut, fin - debut);
        // Only the CR of a CRLF line end: any other CR is the line's own.
        if (Crlf && ligne.endsWith('\r'))
            ligne.chop(1);
        return ligne;
    }

    static bool EstSection(QByteArrayView ligne, QByteArrayView* nom = nullptr)
    {
        const QByteArrayView l = ligne.trimmed();
        // Without its closing bracket the line is no section header.
        const qsizetype fin = l.indexOf(']');
        if (!l.startsWith('[') || fin < 0)
            return false;
        if (nom)
            *nom = l.sliced(1, fin - 1).trimmed();
        return true;
    }

    static bool Blanc(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }

    // The first section of our name (the system the format comes from reads
    // no further), its last line that is not blank, and in it the first line
    // of each key.
    void Reperer()
    {
        if (Corps.isEmpty())
            return;
        const QByteArrayView corps(Corps);
        const qsizetype taille = corps.size();
        qsizetype fin = 0;
        DerniereVide = LigneA(corps.lastIndexOf('\n') + 1, fin).trimmed().isEmpty();

        // Only a line whose first character that is not blank is '[' can be
        // the header: jump from one '[' to the next, each line looked at once.
        qsizetype position = 0;
        for (;;) {
            const qsizetype crochet = corps.indexOf('[', position);
            if (crochet < 0)
                return;
            qsizetype debut = crochet;
            while (debut > position && corps.at(debut - 1) != '\n' && Blanc(corps.at(debut - 1)))
                --debut;
            const bool enTete = debut == position || corps.at(debut - 1) == '\n';
            QByteArrayView nom;
            const QByteArrayView ligne = LigneA(debut, fin);
            const bool trouvee = enTete && EstSection(ligne, &nom) && MemeNom(nom, Section);
            if (trouvee)
                Entete = Apres = debut;
            if (fin == taille)
                return;
            position = fin + 1;
            if (trouvee)
                break;
        }

        for (qsizetype debut = position;;) {
            // Empty lines change nothing: passed over without a look.
            while (debut < taille && (corps.at(debut) == '\n' || (Crlf && corps.sliced(debut).startsWith("\r\n"))))
                debut += corps.at(debut) == '\n' ? 1 : 2;
            if (debut == taille)
                return;
            const QByteArrayView ligne = LigneA(debut, fin);
            if (EstSection(ligne))
                return;
            const QByteArrayView texte = ligne.trimmed();
            if (!texte.isEmpty()) {
                Apres = debut;
                const qsizetype egal = ligne.indexOf('=');
                if (!texte.startsWith(';') && !texte.startsWith('#') && egal >= 0) {
                    const QByteArrayView cle = ligne.first(egal).trimmed();
                    for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
                        if (LignesCles[i].Debut < 0 && MemeNom(cle, Cles[i]))
                            LignesCles[i] = {debut, ligne.size()};
                }
            }
            if (fin == taille)
                return;
            debut = fin + 1;
        }
    }

    QByteArray Debut;
    bool Crlf = false;
    QByteArray Corps; // without the BOM and the last line end
    qsizetype Entete = -1; // where our section's header starts in Corps
    qsizetype Apres = -1;  // where its last line that is not blank starts
    bool DerniereVide = true;
    struct TPlace
    {
        qsizetype Debut = -1, Taille = 0;
    };
    std::array<TPlace, 4> LignesCles{}; // within Corps

    QByteArrayView Ligne(qsizetype cle) const
    {
        return QByteArrayView(Corps).sliced(LignesCles[cle].Debut, LignesCles[cle].Taille);
    }
};

quint32 LireCle(const TTexteIni& texte, qsizetype cle, quint32 defaut)
{
    const auto valeur = texte.Valeur(cle);
    if (!valeur)
        return defaut;
    return LireValeurCouleur(QString::fromUtf8(*valeur)).value_or(defaut);
}

} // namespace

std::optional<quint32> LireValeurCouleur(QStringView texte)
{
    QStringView reste = texte.trimmed();
    bool negatif = false;
    int base = 10;
    if (reste.startsWith(u'$')) {
        base = 16;
        reste = reste.mid(1);
    } else if (reste.startsWith(u"0x") || reste.startsWith(u"0X")) {
        base = 16;
        reste = reste.mid(2);
    } else if (reste.startsWith(u'-') || reste.startsWith(u'+')) {
        negatif = reste.front() == u'-';
        reste = reste.mid(1);
    }
    if (reste.isEmpty())
        return std::nullopt;

    quint64 valeur = 0;
    for (const QChar c : reste) {
        const int chiffre = ValeurChiffre(c, base);
        if (chiffre < 0)
            return std::nullopt;
        valeur = valeur * quint64(base) + quint64(chiffre);
        if (valeur > CouleurMax)
            return std::nullopt; // also keeps the sum from overflowing
    }
    if (negatif && valeur != 0)
        return std::nullopt;
    return quint32(valeur);
}

TPlaceCouleurs PlaceCouleurs(const QString& dossierProgramme, const QStringList& dossiersSysteme)
{
    const QString aCote = dossierProgramme.isEmpty() ? QString() : dossierProgramme + QStringLiteral("/VTL.ini");
    if (!aCote.isEmpty() && !DansDossierSysteme(dossierProgramme, dossiersSysteme)
        && DossierAccueilleFichiers(dossierProgramme))
        return {aCote, QString(), false};
    const QString configuration = DossierConfigurationJeu();
    if (configuration.isEmpty())
        return {aCote, QString(), false};
    return {configuration + QStringLiteral("/VTL.ini"), aCote, true};
}

TFichierCouleurs::TFichierCouleurs(QString chemin) : Place{std::move(chemin), QString(), false} {}

TFichierCouleurs::TFichierCouleurs(TPlaceCouleurs place) : Place(std::move(place)) {}

TCouleurs TFichierCouleurs::Lire() const
{
    bool absent = false;
    std::optional<TTexteIni> lu = TTexteIni::Charger(Place.Fichier, &absent);
    if (absent && !Place.Repli.isEmpty())
        lu = TTexteIni::Charger(Place.Repli);
    const TTexteIni texte = lu.value_or(TTexteIni());
    TCouleurs c;
    c.Fond = LireCle(texte, 0, CouleurFondDefaut);
    c.Plateau = LireCle(texte, 1, CouleurPlateauDefaut);
    c.Joueur1 = LireCle(texte, 2, CouleurJoueur1Defaut);
    c.Joueur2 = LireCle(texte, 3, CouleurJoueur2Defaut);
    return c;
}

bool TFichierCouleurs::Ecrire(const TCouleurs& couleurs) const
{
    // Read again: another run may have changed the rest of the file meanwhile.
    const auto texte = TTexteIni::Charger(Place.Fichier);
    if (!texte)
        return false;
    const std::array<QByteArray, 4> valeurs = {
        QByteArray::number(qint32(couleurs.Fond)), QByteArray::number(qint32(couleurs.Plateau)),
        QByteArray::number(qint32(couleurs.Joueur1)), QByteArray::number(qint32(couleurs.Joueur2))};
    // A file that already holds these bytes is left alone: no cost at every start.
    if (texte->Tient(valeurs))
        return true;
    // Written beside the old file and renamed over it.  A file not there yet
    // holds nothing a crash could lose: no sync, which is a journal commit,
    // milliseconds on a busy disk at a first start.
    TOptionsEcriture options;
    options.Synchroniser = QFileInfo::exists(Place.Fichier);
    if (Place.CreerDossier && !options.Synchroniser && !QDir().mkpath(QFileInfo(Place.Fichier).path()))
        return false;
    return RemplacerFichierRegulier(Place.Fichier, texte->Contenu(valeurs), options);
}
