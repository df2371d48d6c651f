// The application's general error report: an error raised inside an event
// handler becomes a box, and the program goes on.

#include "faux_interactions.h"

#include "window/application_vtl.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class TLanceur : public QObject
{
public:
    int recus = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++recus;
            throw std::runtime_error("Impossible d'écrire dans /nulle/part/VTL.ini");
        }
        return QObject::event(e);
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void erreurDansUnGestionnaire()
    {
        TFauxInteractions faux;
        TLanceur lanceur;
        QCoreApplication::postEvent(&lanceur, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&lanceur, new QEvent(QEvent::User));
        QTRY_COMPARE(lanceur.recus, 2);
        QCOMPARE(faux.messages.size(), 2);
        QCOMPARE(faux.messages[0].icone, TInteractions::Icone::Erreur);
        QCOMPARE(faux.messages[0].titre, QStringLiteral("Valdrec's Tetralune"));
        QCOMPARE(faux.messages[0].texte, QStringLiteral("Impossible d'écrire dans /nulle/part/VTL.ini."));
    }

    // A timer's handler that throws is reported too, and the timer keeps ticking.
    void erreurDansUnTimer()
    {
        TFauxInteractions faux;
        QTimer timer;
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] {
            ++ticks;
            throw std::runtime_error("panne");
        });
        timer.start(5);
        QTRY_VERIFY(ticks >= 2);
        timer.stop();
        QVERIFY(faux.messages.size() >= 2);
        QCOMPARE(faux.messages[0].texte, QStringLiteral("panne."));
    }
};

int main(int argc, char* argv[])
{
    TApplicationVTL application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
