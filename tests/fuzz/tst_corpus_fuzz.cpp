// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzers' seed corpus, replayed through the same property checks in
// every build (the fuzzers themselves need clang).

#include "verificateurs.h"

#include <QDir>
#include <QTest>

// Replays stored fuzzer inputs as ordinary Qt test rows. Each _data slot turns the files of one
// corpus folder into rows that hold a path; the slot of the same name then runs once per row,
// reads that file and passes its bytes to the matching property check. Whatever text the check
// returns becomes the failure message.
class TestCorpusFuzz : public QObject
{
    Q_OBJECT

    static void Fichiers(const char* sousDossier)
    {
        // Must come before the first newRow, and its name and type must match the QFETCH in both
        // slots.
        QTest::addColumn<QString>("chemin");
        const QDir dossier(QStringLiteral(VTL_CORPUS_DIR "/") + QLatin1String(sousDossier));
        const QStringList noms = dossier.entryList(QDir::Files, QDir::Name);
        // A missing or empty folder would otherwise give no rows, and nothing would be replayed.
        QVERIFY2(!noms.isEmpty(), qPrintable(dossier.path()));
        for (const QString& nom : noms)
            QTest::newRow(qPrintable(nom)) << dossier.filePath(nom);
    }

    static QByteArray Lire(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void partie_data() { Fichiers("corpus_partie"); }
    void partie()
    {
        QFETCH(QString, chemin);
        const QByteArray octets = Lire(chemin);
        const QString faute = VerifierPartie(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()));
        QVERIFY2(faute.isEmpty(), qPrintable(faute));
    }

    void ini_data() { Fichiers("corpus_ini"); }
    void ini()
    {
        QFETCH(QString, chemin);
        const QByteArray octets = Lire(chemin);
        const QString faute = VerifierIni(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()));
        QVERIFY2(faute.isEmpty(), qPrintable(faute));
    }
};

QTEST_GUILESS_MAIN(TestCorpusFuzz)
#include "tst_corpus_fuzz.moc"
