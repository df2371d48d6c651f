// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/association_bureau.h"

#include "desktop/association.h"
#include "desktop/association_entree_systeme.h"
#include "desktop/association_fichiers.h"
#include "desktop/association_liste.h"
#include "desktop/association_rafraichir.h"
#include "desktop/association_retrait.h"
#include "desktop/association_textes.h"
#include "files/dossiers_utilisateur.h"

#include <QDir>

// The icons live in a static library: pull its resources in explicitly.
static void ChargerIcones()
{
    // The macro declares a function of the global namespace, so this call has to stay outside any
    // namespace.
    Q_INIT_RESOURCE(icone);
}

bool AssocierTypeFichierBureau(const QString& cheminProgramme)
{
    // With a relative path, Exec would depend on the launcher's working folder; nothing has been
    // written or removed yet.
    if (!QDir::isAbsolutePath(cheminProgramme))
        return false;
    ChargerIcones();

    const QString donnees = DossierXdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
    const QString config = DossierXdg("XDG_CONFIG_HOME", QStringLiteral(".config"));
    // Tested before config is checked, since the removal needs only the data folder; with no data
    // folder there is nothing to remove, which counts as success.
    if (EntreeDuSysteme(cheminProgramme, donnees))
        return donnees.isEmpty() || RetirerEntreesUtilisateur(cheminProgramme, donnees);
    if (donnees.isEmpty() || config.isEmpty())
        return false;
    const QString nom = QString::fromLatin1(IdentifiantBureau);
    const QByteArray entree = EntreeBureau(cheminProgramme);
    if (entree.isEmpty())
        return false;

    bool iconeChangee = false;
    bool paquetChange = false;
    bool entreeChangee = false;
    // The first failure skips the steps after it, so the default is set only once the desktop
    // entry is in place. The change flags keep what was written before a failure, and the
    // refreshes below still run for it.
    const bool ok = InstallerIcones(donnees, iconeChangee)
        && EcrireSiDifferent(QStringLiteral("%1/mime/packages/%2.xml").arg(donnees, nom), PaquetMime(), paquetChange)
        && EcrireSiDifferent(QStringLiteral("%1/applications/%2.desktop").arg(donnees, nom), entree, entreeChangee)
        && AssocierParDefaut(config, donnees);

    if (paquetChange)
        Rafraichir(QStringLiteral("update-mime-database"), donnees + QStringLiteral("/mime"));
    if (entreeChangee)
        Rafraichir(QStringLiteral("update-desktop-database"), donnees + QStringLiteral("/applications"));
    return ok;
}
