// SPDX-FileCopyrightText: 2026-2027 Valdrec's Tetralune developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's font does not depend on the folder it is started from: a
// shortcut starts it in its install folder, a terminal anywhere.

#include "desktop/police.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPolice : public QObject
{
    Q_OBJECT

    QTemporaryDir ailleurs;
    QString avant;

private slots:
    void initTestCase()
    {
        // Before the font's first use, which registers it: a folder on the
        // system drive under Windows (the temporary folder is there), where
        // no other program's files lie.
        QVERIFY(ailleurs.isValid());
        avant = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ailleurs.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(avant); }

    void tahomaQuelQueSoitLeDossier()
    {
        const QFontInfo info(PoliceFenetre());
        QCOMPARE(info.family(), QStringLiteral("Tahoma"));
        QCOMPARE(info.pixelSize(), 11);
        QCOMPARE(info.styleHint(), QFont::SansSerif);
        AppliquerPoliceProgramme();
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
    }
};

QTEST_MAIN(TestPolice)
#include "tst_police.moc"
