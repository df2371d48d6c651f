#include "desktop/association_registre.h"

#include <QMutex>

namespace {

QString VersQSettings(const QString& cle)
{
    QString r = cle;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

struct TRemplacant
{
    QMutex Verrou;
    TFabriqueMagasin Fabrique;
};

TRemplacant& Remplacant()
{
    static TRemplacant r;
    return r;
}

} // namespace

void RemplacerMagasinCles(TFabriqueMagasin fabrique)
{
    TRemplacant& r = Remplacant();
    QMutexLocker verrou(&r.Verrou);
    r.Fabrique = std::move(fabrique);
}

std::unique_ptr<TMagasinCles> OuvrirMagasinCles()
{
    TRemplacant& r = Remplacant();
    QMutexLocker verrou(&r.Verrou);
    return r.Fabrique ? r.Fabrique() : MagasinClesSysteme();
}

TMagasinClesQSettings::TMagasinClesQSettings(const QString& racine, QSettings::Format format)
    : Reglages(racine, format)
{
}

bool TMagasinClesQSettings::CleExiste(const QString& cle)
{
    const QString chemin = VersQSettings(cle);
    const qsizetype barre = chemin.lastIndexOf(QLatin1Char('/'));
    const QString parent = barre < 0 ? QString() : chemin.left(barre);
    const QString nom = chemin.mid(barre + 1);

    Reglages.beginGroup(parent);
    const QStringList sousCles = Reglages.childGroups();
    Reglages.endGroup();
    // Registry key names ignore case.
    return sousCles.contains(nom, Qt::CaseInsensitive);
}

std::optional<QString> TMagasinClesQSettings::LireValeurDefaut(const QString& cle)
{
    const QVariant valeur = Reglages.value(VersQSettings(cle) + QStringLiteral("/."));
    if (!valeur.isValid())
        return std::nullopt;
    return valeur.toString();
}

bool TMagasinClesQSettings::OuvrirCle(const QString& cle)
{
    // QSettings creates the key and its path with the first value written.
    CleOuverte = VersQSettings(cle);
    return Reglages.isWritable();
}

bool TMagasinClesQSettings::EcrireValeurDefaut(const QString& valeur)
{
    // "." names the key's default value.
    Reglages.setValue(CleOuverte + QStringLiteral("/."), valeur);
    Reglages.sync();
    return Reglages.status() == QSettings::NoError;
}

bool EcrireEntreesRegistre(TMagasinCles& magasin, const QString& cheminNatif)
{
    const auto ecrire = [&magasin](const QString& cle, const QString& valeur) {
        if (magasin.LireValeurDefaut(cle) == valeur)
            return true;
        return magasin.OuvrirCle(cle) && magasin.EcrireValeurDefaut(valeur);
    };

    // Someone else's choice for the extension is kept.
    if (!magasin.CleExiste(QStringLiteral(".vtl")) && !ecrire(QStringLiteral(".vtl"), QStringLiteral("Vtl")))
        return false;
    return ecrire(QStringLiteral("Vtl"), QStringLiteral("Partie de Tetralune"))
        && ecrire(QStringLiteral("Vtl\\DefaultIcon"), cheminNatif + QStringLiteral(",0"))
        && ecrire(QStringLiteral("Vtl\\shell\\open\\command"),
                  QLatin1Char('"') + cheminNatif + QStringLiteral("\" \"%1\""));
}
