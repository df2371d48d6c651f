// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// VTL.ini at start-up, for a file of the usual size and for long ones up to
// the bound: the read of the colours and the write-back (which reads the file
// again and, the colours being there already, writes nothing), as the colour
// dialog's creation does them.  Also a "Valider" that changes a colour (the
// file rewritten and synced), the read of a 1 GiB sparse file past the
// bound, and the peak memory of start-ups that must write.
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

void LectureSeule(benchmark::State& etat, const QString& chemin)
{
    const TFichierCouleurs fichier(chemin);
    for (auto _ : etat)
        benchmark::DoNotOptimize(fichier.Lire());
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
    const QString borne = ini("borne");
    const QString borneSection = ini("borne-section");
    const QString borneEcrit = ini("borne-ecrit");
    const QString creux = ini("creux");
    const QString creuxEcrit = ini("creux-ecrit");
    const QString change = ini("change");
    constexpr qsizetype Mo = 1 << 20;
    constexpr qint64 Gio = qint64(1) << 30;
    const qsizetype taille = qsizetype(TailleIniMaximale);
    // A file at the bound: empty lines before the section, or after it in it.
    if (!Ecrire(usuel, Couleurs) || !Ecrire(unMo, SectionPuisLignes(Mo)) || !Ecrire(change, SectionPuisLignes(Mo))
        || !Ecrire(borne, QByteArray(taille - Couleurs.size(), '\n') + Couleurs)
        || !Ecrire(borneSection, Couleurs + QByteArray(taille - Couleurs.size(), '\n'))
        || !Ecrire(creux, Couleurs) || !QFile::resize(creux, Gio))
        return 1;

    Repeter(benchmark::RegisterBenchmark("usuel", [&](benchmark::State& e) { Demarrage(e, usuel); }));
    Repeter(benchmark::RegisterBenchmark("1 Mo", [&](benchmark::State& e) { Demarrage(e, unMo); }));
    Repeter(benchmark::RegisterBenchmark("borne", [&](benchmark::State& e) { Demarrage(e, borne); }));
    Repeter(benchmark::RegisterBenchmark("borne, section", [&](benchmark::State& e) { Demarrage(e, borneSection); }));
    Repeter(benchmark::RegisterBenchmark("lecture, borne", [&](benchmark::State& e) { LectureSeule(e, borne); }));
    // Read only: the start-up would replace it at once.
    Repeter(benchmark::RegisterBenchmark("lecture, 1 Gio", [&](benchmark::State& e) { LectureSeule(e, creux); }));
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

    // Start-ups that must write: at the bound with a key missing (the whole
    // file copied around the new line), and the 1 GiB file replaced.
    const auto picDemarrage = [](const QString& chemin) -> qint64 {
        RemettrePic();
        const qint64 avant = Pic();
        const TFichierCouleurs fichier(chemin);
        if (!fichier.Ecrire(fichier.Lire()))
            return -1;
        return Pic() - avant;
    };
    if (!Ecrire(borneEcrit, QByteArray(taille - 20, '\n') + "[Couleurs]\nFond=0\n") || !Ecrire(creuxEcrit, Couleurs)
        || !QFile::resize(creuxEcrit, Gio))
        return 1;
    const qint64 picBorne = picDemarrage(borneEcrit);
    const qint64 picCreux = picDemarrage(creuxEcrit);

    const double usuelS = m["usuel"], unMoS = m["1 Mo"], borneS = m["borne"];
    const double mo = double(taille) / Mo;
    ImprimerLigne({"VTL.ini at start-up (read, write-back unchanged), usual file of 4 keys", Duree(usuelS), "", "", "",
                   ""});
    const double ajout = unMoS - usuelS;
    ImprimerLigne({"VTL.ini at start-up, 1 MB (the section, then other lines)", Duree(unMoS),
                   Duree(usuelS) + " usual file", Format("+%.2f ms", ajout * 1e3), "at most +5 ms",
                   OuiNon(ajout <= 5e-3)});
    const double lineaire = borneS / (mo * unMoS);
    ImprimerLigne({"VTL.ini at start-up, 4 MiB, the bound (empty lines, then the section)", Duree(borneS),
                   Duree(mo * unMoS) + " = 4 × 1 MB", Format("%.2f", lineaire), "≤ 2 (linear in the size)",
                   OuiNon(lineaire <= 2)});
    const double section = m["borne, section"] / (mo * unMoS);
    ImprimerLigne({"VTL.ini at start-up, 4 MiB (the section, then empty lines in it)", Duree(m["borne, section"]),
                   Duree(mo * unMoS) + " = 4 × 1 MB", Format("%.2f", section), "≤ 2 (linear in the size)",
                   OuiNon(section <= 2)});
    const double creuxR = m["lecture, 1 Gio"] / m["lecture, borne"];
    ImprimerLigne({"VTL.ini read, 1 GiB sparse file (past the bound)", Duree(m["lecture, 1 Gio"]),
                   Duree(m["lecture, borne"]) + " 4 MiB file", Format("%.2f", creuxR), "≤ 3 (read to the bound only)",
                   OuiNon(creuxR <= 3)});
    ImprimerLigne({"VTL.ini, peak memory added by a 4 MiB start-up that writes (a key missing)",
                   Format("%.0f MiB", double(picBorne) / Mo), "4 MiB file",
                   Format("%.2f ×", double(picBorne) / double(taille)), "≤ 4 × the file's size",
                   OuiNon(picBorne >= 0 && picBorne <= 4 * taille)});
    ImprimerLigne({"VTL.ini, peak memory added by a 1 GiB sparse start-up (replaced)",
                   Format("%.0f MiB", double(picCreux) / Mo), "4 MiB bound",
                   Format("%.2f ×", double(picCreux) / double(taille)), "≤ 4 × the bound",
                   OuiNon(picCreux >= 0 && picCreux <= 4 * taille)});
    ImprimerLigne({"VTL.ini, \"Valider\" with a colour changed, 1 MB (rewritten and synced)", Duree(m["Valider, 1 Mo"]),
                   "", "", "", ""});
    return 0;
}
