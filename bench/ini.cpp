// VTL.ini at start-up, for a file of the usual size and for long ones: the
// read of the colours and the write-back (which reads the file again and,
// the colours being there already, writes nothing), as the colour dialog's
// creation does them.  Also a "Valider" that changes a colour (the file
// rewritten and synced), and the peak memory of the 100 MB start-up.
#include "bench/mesures.h"
#include "bench/tableau.h"

#include "settings/fichier_couleurs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

const QByteArray Couleurs = "[Couleurs]\nFond=0\nPlateau=16711680\nJoueur1=65535\nJoueur2=255\n";

bool Ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// The section first, then other lines up to the size: every key is found
// early, and the whole file is still walked to copy it.
QByteArray SectionPuisLignes(qsizetype taille)
{
    QByteArray contenu = Couleurs;
    for (int i = 0; contenu.size() < taille; ++i)
        contenu += "cle" + QByteArray::number(i) + "=une valeur quelconque\n";
    return contenu;
}

void Demarrage(benchmark::State& etat, const QString& chemin)
{
    const TFichierCouleurs fichier(chemin);
    for (auto _ : etat) {
        const TCouleurs c = fichier.Lire();
        if (!fichier.Ecrire(c))
            etat.SkipWithError("write-back failed");
    }
}

// Peak resident memory in bytes, after resetting it.
qint64 Pic()
{
    std::ifstream etat("/proc/self/status");
    std::string ligne;
    while (std::getline(etat, ligne))
        if (ligne.rfind("VmHWM:", 0) == 0)
            return qint64(std::stoll(ligne.substr(6))) * 1024;
    return -1;
}

void RemettrePic()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dossier;
    if (!dossier.isValid())
        return 1;
    // Each case's VTL.ini in a folder of its own.
    const auto ini = [&dossier](const char* nom) {
        QDir(dossier.path()).mkdir(QString::fromLatin1(nom));
        return dossier.filePath(QString::fromLatin1(nom) + QStringLiteral("/VTL.ini"));
    };
    const QString usuel = ini("usuel");
    const QString unMo = ini("1mo");
    const QString centMo = ini("100mo");
    const QString centMoSection = ini("100mo-section");
    const QString centMoEcrit = ini("100mo-ecrit");
    const QString change = ini("change");
    constexpr qsizetype Mo = 1 << 20;
    // 100 MB of empty lines, then the section: the case that once took 26 s and 4.8 GB.
    if (!Ecrire(usuel, Couleurs) || !Ecrire(unMo, SectionPuisLignes(Mo)) || !Ecrire(change, SectionPuisLignes(Mo))
        || !Ecrire(centMo, QByteArray(100 * Mo, '\n') + Couleurs)
        || !Ecrire(centMoSection, Couleurs + QByteArray(100 * Mo, '\n')))
        return 1;

    Repeter(benchmark::RegisterBenchmark("usuel", [&](benchmark::State& e) { Demarrage(e, usuel); }));
    Repeter(benchmark::RegisterBenchmark("1 Mo", [&](benchmark::State& e) { Demarrage(e, unMo); }));
    Repeter(benchmark::RegisterBenchmark("100 Mo", [&](benchmark::State& e) { Demarrage(e, centMo); }));
    Repeter(benchmark::RegisterBenchmark("100 Mo, section", [&](benchmark::State& e) { Demarrage(e, centMoSection); }));
    Repeter(benchmark::RegisterBenchmark("Valider, 1 Mo", [&](benchmark::State& e) {
        const TFichierCouleurs fichier(change);
        TCouleurs c = fichier.Lire();
        for (auto _ : e) {
            c.Fond ^= 1;
            if (!fichier.Ecrire(c))
                e.SkipWithError("write failed");
        }
    }));

    auto m = LancerMesures(argc, argv);

    // The start-up that must write: a key missing, the whole file copied around the new line.
    if (!Ecrire(centMoEcrit, QByteArray(100 * Mo, '\n') + "[Couleurs]\nFond=0\n"))
        return 1;
    RemettrePic();
    const qint64 avant = Pic();
    {
        const TFichierCouleurs fichier(centMoEcrit);
        if (!fichier.Ecrire(fichier.Lire()))
            return 1;
    }
    const qint64 pic = Pic() - avant;

    const double usuelS = m["usuel"], unMoS = m["1 Mo"], centMoS = m["100 Mo"];
    ImprimerLigne({"VTL.ini at start-up (read, write-back unchanged), usual file of 4 keys", Duree(usuelS), "", "", "",
                   ""});
    const double ajout = unMoS - usuelS;
    ImprimerLigne({"VTL.ini at start-up, 1 MB (the section, then other lines)", Duree(unMoS),
                   Duree(usuelS) + " usual file", Format("+%.2f ms", ajout * 1e3), "at most +5 ms",
                   OuiNon(ajout <= 5e-3)});
    const double lineaire = centMoS / (100 * unMoS);
    ImprimerLigne({"VTL.ini at start-up, 100 MB (empty lines, then the section)", Duree(centMoS),
                   Duree(100 * unMoS) + " = 100 × 1 MB", Format("%.2f", lineaire), "≤ 2 (linear in the size)",
                   OuiNon(lineaire <= 2)});
    const double section = m["100 Mo, section"] / (100 * unMoS);
    ImprimerLigne({"VTL.ini at start-up, 100 MB (the section, then empty lines in it)", Duree(m["100 Mo, section"]),
                   Duree(100 * unMoS) + " = 100 × 1 MB", Format("%.2f", section), "≤ 2 (linear in the size)",
                   OuiNon(section <= 2)});
    ImprimerLigne({"VTL.ini, peak memory added by a 100 MB start-up that writes (a key missing)", Format("%.0f MiB", double(pic) / Mo),
                   "100 MiB file", Format("%.2f ×", double(pic) / (100.0 * Mo)), "≤ 4 × the file's size",
                   OuiNon(pic >= 0 && pic <= 4 * 100 * Mo)});
    ImprimerLigne({"VTL.ini, \"Valider\" with a colour changed, 1 MB (rewritten and synced)", Duree(m["Valider, 1 Mo"]),
                   "", "", "", ""});
    return 0;
}
