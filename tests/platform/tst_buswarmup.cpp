// The message buses are connected ahead only where the accessibility bridge
// connects to the session bus anyway (X11): runs on other platforms (the
// offscreen tests, Wayland) start no bus connection, and so no D-Bus
// autolaunch, that they would not have made.
#include "TestEnvironment.h"
#include "platform/XABusWarmUp.h"

#include <QGuiApplication>

class TestBusWarmUp : public QObject
{
    Q_OBJECT
private slots:
    void onlyX11UsesTheSessionBus_data();
    void onlyX11UsesTheSessionBus();
    void nothingStartsOffX11();
};

void TestBusWarmUp::onlyX11UsesTheSessionBus_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("warmedUp");
    QTest::newRow("xcb") << QStringLiteral("xcb") << true;
    QTest::newRow("wayland") << QStringLiteral("wayland") << false;
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << false;
    QTest::newRow("minimal") << QStringLiteral("minimal") << false;
    QTest::newRow("none") << QString() << false;
}

void TestBusWarmUp::onlyX11UsesTheSessionBus()
{
    QFETCH(QString, platform);
    QFETCH(bool, warmedUp);
    QCOMPARE(XABusWarmUp::platformUsesSessionBus(platform), warmedUp);
}

void TestBusWarmUp::nothingStartsOffX11()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    XABusWarmUp warmUp;
    warmUp.start();
    QVERIFY(!warmUp.started());
    warmUp.wait();
}

QUENMARK_TEST_MAIN(TestBusWarmUp)
#include "tst_buswarmup.moc"
