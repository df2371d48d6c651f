#include "settings/fichier_couleurs.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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

// A file that is not there yet is written beside its place and moved there
// without the sync that replacing one needs: it holds nothing that a crash
// could lose, and the sync is a journal commit, milliseconds on a busy disk
// at a first start.  False when it could not be written or when a file has
// come into its place meanwhile.
bool CreerFichier(const QString& chemin, const QByteArray& contenu)
{
    for (int essai = 0; essai < 8; ++essai) {
        QFile f(chemin + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (f.exists())
                continue;
            return false;
        }
        const bool ecrit = f.write(contenu) == contenu.size() && f.flush();
        f.close();
        if (ecrit && f.error() == QFileDevice::NoError && f.rename(chemin))
            return true;
        f.remove();
        return false;
    }
    return false;
}

// The lines of an ini text, edited in place so that what is not ours stays.
class TTexteIni
{
public:
    static std::optional<TTexteIni> Charger(const QString& chemin)
    {
        TTexteIni texte;
        QFile fichier(chemin);
        if (!fichier.exists())
            return texte;
        if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray contenu = fichier.readAll();
        if (fichier.error() != QFileDevice::NoError)
            return std::nullopt;

        if (contenu.startsWith(Bom)) {
            texte.Debut = Bom;
            contenu.remove(0, qsizetype(sizeof Bom) - 1);
        }
        const qsizetype fin = contenu.indexOf('\n');
        if (fin > 0 && contenu.at(fin - 1) == '\r')
            texte.FinLigne = "\r\n";
        if (contenu.endsWith('\n'))
            contenu.chop(1);
        if (!contenu.isEmpty())
            for (QByteArray& ligne : contenu.split('\n')) {
                // Only the CR of a CRLF line end: any other CR is the line's own.
                if (texte.FinLigne == "\r\n" && ligne.endsWith('\r'))
                    ligne.chop(1);
                texte.Lignes.append(ligne);
            }
        return texte;
    }

    std::optional<QByteArray> Valeur(QByteArrayView section, QByteArrayView cle) const
    {
        const auto entete = Entete(section);
        if (!entete)
            return std::nullopt;
        const auto ligne = LigneCle(*entete, cle);
        if (!ligne)
            return std::nullopt;
        const QByteArray& l = Lignes.at(*ligne);
        QByteArray valeur = l.mid(l.indexOf('=') + 1).trimmed();
        if (valeur.size() >= 2 && (valeur.front() == '"' || valeur.front() == '\'') && valeur.back() == valeur.front())
            valeur = valeur.mid(1, valeur.size() - 2);
        return valeur;
    }

    // Replaces the key's line, or adds the key after the section's last line,
    // or the section at the end of the text.
    void Ecrire(QByteArrayView section, QByteArrayView cle, const QByteArray& valeur)
    {
        const QByteArray nouvelle = cle.toByteArray() + '=' + valeur;
        auto entete = Entete(section);
        if (!entete) {
            if (!Lignes.isEmpty() && !Lignes.constLast().trimmed().isEmpty())
                Lignes.append(QByteArray());
            Lignes.append('[' + section.toByteArray() + ']');
            entete = Lignes.size() - 1;
        }
        if (const auto ligne = LigneCle(*entete, cle)) {
            Lignes[*ligne] = nouvelle;
            return;
        }
        qsizetype apres = *entete;
        for (qsizetype i = *entete + 1; i < FinSection(*entete); ++i)
            if (!Lignes.at(i).trimmed().isEmpty())
                apres = i;
        Lignes.insert(apres + 1, nouvelle);
    }

    QByteArray Contenu() const
    {
        QByteArray contenu = Debut;
        for (const QByteArray& ligne : Lignes)
            contenu += ligne + FinLigne;
        return contenu;
    }

private:
    static std::optional<QByteArray> NomSection(const QByteArray& ligne)
    {
        const QByteArray l = ligne.trimmed();
        // Without its closing bracket the line is no section header.
        const qsizetype fin = l.indexOf(']');
        if (!l.startsWith('[') || fin < 0)
            return std::nullopt;
        return l.mid(1, fin - 1).trimmed();
    }

    // The first section of that name: the system the format comes from reads no further.
    std::optional<qsizetype> Entete(QByteArrayView section) const
    {
        for (qsizetype i = 0; i < Lignes.size(); ++i)
            if (const auto nom = NomSection(Lignes.at(i)); nom && MemeNom(*nom, section))
                return i;
        return std::nullopt;
    }

    qsizetype FinSection(qsizetype entete) const
    {
        for (qsizetype i = entete + 1; i < Lignes.size(); ++i)
            if (NomSection(Lignes.at(i)))
                return i;
        return Lignes.size();
    }

    std::optional<qsizetype> LigneCle(qsizetype entete, QByteArrayView cle) const
    {
        for (qsizetype i = entete + 1; i < FinSection(entete); ++i) {
            const QByteArray& l = Lignes.at(i);
            const QByteArray debut = l.trimmed();
            if (debut.startsWith(';') || debut.startsWith('#'))
                continue;
            const qsizetype egal = l.indexOf('=');
            if (egal >= 0 && MemeNom(l.left(egal).trimmed(), cle))
                return i;
        }
        return std::nullopt;
    }

    QByteArray Debut;
    QByteArray FinLigne = "\n";
    QByteArrayList Lignes;
};

quint32 LireCle(const TTexteIni& texte, const char* cle, quint32 defaut)
{
    const auto valeur = texte.Valeur(Section, cle);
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
    c.Fond = LireCle(texte, CleFond, CouleurFondDefaut);
    c.Plateau = LireCle(texte, ClePlateau, CouleurPlateauDefaut);
    c.Joueur1 = LireCle(texte, CleJoueur1, CouleurJoueur1Defaut);
    c.Joueur2 = LireCle(texte, CleJoueur2, CouleurJoueur2Defaut);
    return c;
}

bool TFichierCouleurs::Ecrire(const TCouleurs& couleurs) const
{
    // Read again: another run may have changed the rest of the file meanwhile.
    auto texte = TTexteIni::Charger(CheminFichier);
    if (!texte)
        return false;
    const QByteArray avant = texte->Contenu();
    texte->Ecrire(Section, CleFond, QByteArray::number(qint32(couleurs.Fond)));
    texte->Ecrire(Section, ClePlateau, QByteArray::number(qint32(couleurs.Plateau)));
    texte->Ecrire(Section, CleJoueur1, QByteArray::number(qint32(couleurs.Joueur1)));
    texte->Ecrire(Section, CleJoueur2, QByteArray::number(qint32(couleurs.Joueur2)));

    // Written beside the old file and renamed over it.  The explicit flush
    // matters: QSaveFile::commit (Qt 6.4) misses a write cut short by a full
    // disk in its final flush, and would put the truncated file in place.
    const QByteArray contenu = texte->Contenu();
    // A file that already holds these bytes is left alone: no cost at every start.
    const QFileInfo info(CheminFichier);
    if (contenu == avant && info.isFile())
        return true;
    if (!info.exists() && !info.isSymLink()) {
        if (CreerFichier(CheminFichier, contenu))
            return true;
        if (!QFileInfo::exists(CheminFichier))
            return false;
    }
    QSaveFile fichier(CheminFichier);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    if (fichier.write(contenu) != contenu.size() || !fichier.flush())
        return false; // the new file is dropped, the old one stays
    return fichier.commit();
}
