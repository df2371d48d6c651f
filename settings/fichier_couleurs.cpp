#include "settings/fichier_couleurs.h"

#include "model/fichier_regulier.h"

#include <QByteArrayView>

#include <array>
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
// text is kept whole and walked line by line; only the places of our
// section and keys are noted, in one pass, so time and memory grow with the
// file's size and not with its number of lines.
class TTexteIni
{
public:
    static std::optional<TTexteIni> Charger(const QString& chemin)
    {
        TTexteIni texte;
        TContenuLu lu = LireFichierRegulier(chemin, TailleDuFichier);
        if (lu.Etat == TLecture::Absent)
            return texte;
        // A file still growing while read is taken for an unreadable one.
        if (lu.Etat != TLecture::Lu || !lu.Complet)
            return std::nullopt;
        QByteArray contenu = std::move(lu.Octets);

        if (contenu.startsWith(Bom)) {
            texte.Debut = Bom;
            contenu.remove(0, qsizetype(sizeof Bom) - 1);
        }
        const qsizetype fin = contenu.indexOf('\n');
        if (fin > 0 && contenu.at(fin - 1) == '\r')
            texte.FinLigne = "\r\n";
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
    // last line that is not blank, or the section added at the end.
    QByteArray Contenu(const std::array<QByteArray, 4>& valeurs) const
    {
        QByteArray contenu;
        contenu.reserve(Debut.size() + Corps.size() + Corps.size() / 8 + 128);
        contenu += Debut;
        auto cle = [&](qsizetype i) { return QByteArray(Cles[i]) + '=' + valeurs[i]; };
        auto ajouterManquantes = [&] {
            for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
                if (LignesCles[i].Debut < 0)
                    contenu += cle(i) + FinLigne;
        };
        qsizetype numero = 0;
        Parcourir([&](QByteArrayView ligne) {
            qsizetype remplacee = -1;
            const qsizetype debut = ligne.data() - Corps.constData();
            for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
                if (LignesCles[i].Debut == debut)
                    remplacee = i;
            if (remplacee >= 0)
                contenu += cle(remplacee);
            else
                contenu += ligne;
            contenu += FinLigne;
            if (numero == Apres)
                ajouterManquantes();
            ++numero;
            return true;
        });
        if (Entete < 0) {
            if (!DerniereVide)
                contenu += FinLigne;
            contenu += '[' + QByteArray(Section) + ']' + FinLigne;
            ajouterManquantes();
        }
        return contenu;
    }

    // Whether writing these values would change nothing.
    bool Tient(const std::array<QByteArray, 4>& valeurs) const
    {
        for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
            if (LignesCles[i].Debut < 0 || Ligne(i) != QByteArrayView(QByteArray(Cles[i]) + '=' + valeurs[i]))
                return false;
        return true;
    }

private:
    // Calls f on each line, without its line end; stops when f returns false.
    template <class F>
    void Parcourir(F f) const
    {
        if (Corps.isEmpty())
            return;
        const QByteArrayView corps(Corps);
        for (qsizetype debut = 0;;) {
            qsizetype fin = corps.indexOf('\n', debut);
            const bool derniere = fin < 0;
            if (derniere)
                fin = corps.size();
            QByteArrayView ligne = corps.sliced(debut, fin - debut);
            // Only the CR of a CRLF line end: any other CR is the line's own.
            if (FinLigne == "\r\n" && ligne.endsWith('\r'))
                ligne.chop(1);
            if (!f(ligne) || derniere)
                return;
            debut = fin + 1;
        }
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

    // The first section of our name (the system the format comes from reads
    // no further), its last line that is not blank, and in it the first line
    // of each key.
    void Reperer()
    {
        qsizetype numero = 0;
        Parcourir([&](QByteArrayView ligne) {
            const qsizetype n = numero++;
            DerniereVide = ligne.trimmed().isEmpty();
            QByteArrayView nom;
            if (Entete < 0) {
                if (EstSection(ligne, &nom) && MemeNom(nom, Section))
                    Entete = Apres = n;
                return true;
            }
            if (EstSection(ligne))
                return false;
            const QByteArrayView debut = ligne.trimmed();
            if (debut.isEmpty())
                return true;
            Apres = n;
            if (debut.startsWith(';') || debut.startsWith('#'))
                return true;
            const qsizetype egal = ligne.indexOf('=');
            if (egal < 0)
                return true;
            const QByteArrayView cle = ligne.first(egal).trimmed();
            for (qsizetype i = 0; i < qsizetype(Cles.size()); ++i)
                if (LignesCles[i].Debut < 0 && MemeNom(cle, Cles[i]))
                    LignesCles[i] = {ligne.data() - Corps.constData(), ligne.size()};
            return true;
        });
    }

    QByteArray Debut;
    QByteArray FinLigne = "\n";
    QByteArray Corps; // without the BOM and the last line end
    qsizetype Entete = -1;
    qsizetype Apres = -1;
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

TFichierCouleurs::TFichierCouleurs(QString chemin) : CheminFichier(std::move(chemin)) {}

TCouleurs TFichierCouleurs::Lire() const
{
    const TTexteIni texte = TTexteIni::Charger(CheminFichier).value_or(TTexteIni());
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
    const auto texte = TTexteIni::Charger(CheminFichier);
    if (!texte)
        return false;
    const std::array<QByteArray, 4> valeurs = {
        QByteArray::number(qint32(couleurs.Fond)), QByteArray::number(qint32(couleurs.Plateau)),
        QByteArray::number(qint32(couleurs.Joueur1)), QByteArray::number(qint32(couleurs.Joueur2))};
    // A file that already holds these bytes is left alone: no cost at every start.
    if (texte->Tient(valeurs))
        return true;
    // Written beside the old file and renamed over it.
    return RemplacerFichierRegulier(CheminFichier, texte->Contenu(valeurs));
}
