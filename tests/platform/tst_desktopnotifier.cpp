// Desktop notifications against a recording notification service on a
// private session bus that the test starts (dbus-daemon --session): the
// Notify arguments, the escaped body, the "To Project" action, closing,
// and a missing or hung service that never blocks the caller.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "platform/XADesktopNotifier.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAOSXSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

// A stand-in for the desktop's notification server; records every call.
class RecordingNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList capabilities{"body", "body-markup", "actions"};
    QList<QVariantList> calls;
    bool hang = false;
    uint nextId = 41;

public slots:
    QStringList GetCapabilities(const QDBusMessage &message)
    {
        if (hang)
            message.setDelayedReply(true); // never answered
        return capabilities;
    }
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        calls << QVariantList{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout};
        return ++nextId;
    }
    void CloseNotification(uint id) { Q_UNUSED(id) }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = "tests";
        version = "1";
        specVersion = "1.2";
        return "recorder";
    }
};

class TestDesktopNotifier : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void notifyArgumentsAndEscapedBody();
    void actionOpensProjectAndCloseForgets();
    void withoutActionsNoButton();
    void missingServiceDoesNotBlock();
    void hungServiceDoesNotBlock();
    void helperReachesTheIntegrationObject();

private:
    bool emitSignal(const QString &name, const QVariantList &args);

    QProcess _daemon;
    QString _address;
    int _connectionCount = 0;
    std::unique_ptr<QDBusConnection> _serviceBus;
    std::unique_ptr<QDBusConnection> _clientBus;
    RecordingNotificationService _service;
};

void TestDesktopNotifier::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    _daemon.start(daemon, {"--session", "--nofork", "--print-address"});
    QVERIFY(_daemon.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(_daemon.canReadLine(), 5000);
    _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    QVERIFY(!_address.isEmpty());
}

void TestDesktopNotifier::cleanupTestCase()
{
    if (_daemon.state() != QProcess::NotRunning) {
        _daemon.terminate();
        _daemon.waitForFinished(3000);
    }
}

void TestDesktopNotifier::init()
{
    ++_connectionCount;
    _serviceBus.reset(new QDBusConnection(
        QDBusConnection::connectToBus(_address, QStringLiteral("service%1").arg(_connectionCount))));
    _clientBus.reset(new QDBusConnection(
        QDBusConnection::connectToBus(_address, QStringLiteral("client%1").arg(_connectionCount))));
    QVERIFY(_serviceBus->isConnected());
    QVERIFY(_clientBus->isConnected());
    _service.calls.clear();
    _service.hang = false;
    _service.capabilities = QStringList{"body", "body-markup", "actions"};
}

void TestDesktopNotifier::cleanup()
{
    _serviceBus->unregisterObject("/org/freedesktop/Notifications");
    _serviceBus->unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus(_serviceBus->name());
    QDBusConnection::disconnectFromBus(_clientBus->name());
}

bool TestDesktopNotifier::emitSignal(const QString &name, const QVariantList &args)
{
    QDBusMessage message =
        QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
    message.setArguments(args);
    return _serviceBus->send(message);
}

namespace {
bool registerService(QDBusConnection &bus, QObject *service)
{
    return bus.registerObject("/org/freedesktop/Notifications", service, QDBusConnection::ExportAllSlots)
        && bus.registerService("org.freedesktop.Notifications");
}
} // namespace

void TestDesktopNotifier::notifyArgumentsAndEscapedBody()
{
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    notifier.notify("Call <Anna>", "Home & Garden", "Bring <b>tools</b> & \"seeds\"", "task-1", "project-1");
    QVERIFY(posted.wait(5000));
    QCOMPARE(posted.at(0).at(0).toUInt(), 42u);
    QCOMPARE(_service.calls.size(), 1);
    const QVariantList call = _service.calls.at(0);
    QCOMPARE(call.at(0).toString(), QStringLiteral("Quenmark"));
    QCOMPARE(call.at(1).toUInt(), 0u);
    // The summary is plain text by the protocol; the body is escaped.
    QCOMPARE(call.at(3).toString(), QStringLiteral("Call <Anna>"));
    QCOMPARE(call.at(4).toString(),
             QStringLiteral("Home &amp; Garden\nBring &lt;b&gt;tools&lt;/b&gt; &amp; &quot;seeds&quot;"));
    QCOMPARE(call.at(5).toStringList(), (QStringList{"to-project", "To Project"}));
    QCOMPARE(call.at(6).toMap().value("desktop-entry").toString(), QStringLiteral("quenmark"));
    QCOMPARE(call.at(7).toInt(), -1);
    QVERIFY(notifier.serviceHasActions());

    // Two more go out in order, each with its own id.
    notifier.notify("Second", "", "", "task-2", "project-2");
    notifier.notify("Third", "Project", "", "task-3", "project-3");
    QTRY_COMPARE(posted.count(), 3);
    QCOMPARE(_service.calls.at(1).at(4).toString(), QString());
    QCOMPARE(_service.calls.at(2).at(4).toString(), QStringLiteral("Project"));
    QCOMPARE(notifier.shownNotifications().size(), 3);
}

void TestDesktopNotifier::actionOpensProjectAndCloseForgets()
{
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    QSignalSpy requested(&notifier, &XADesktopNotifier::projectRequested);
    notifier.notify("Call Anna", "Family", "", "task-1", "project-1");
    QVERIFY(posted.wait(5000));
    const uint id = posted.at(0).at(0).toUInt();

    // Another program's notification and the default action do nothing.
    QVERIFY(emitSignal("ActionInvoked", {id + 100, QString("to-project")}));
    QVERIFY(emitSignal("ActionInvoked", {id, QString("default")}));
    QVERIFY(emitSignal("ActionInvoked", {id, QString("to-project")}));
    QVERIFY(requested.wait(5000));
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("project-1"));

    QVERIFY(emitSignal("NotificationClosed", {id, 2u}));
    QTRY_VERIFY(notifier.shownNotifications().isEmpty());
    QVERIFY(emitSignal("ActionInvoked", {id, QString("to-project")}));
    QTest::qWait(200);
    QCOMPARE(requested.count(), 1);
}

void TestDesktopNotifier::withoutActionsNoButton()
{
    _service.capabilities = QStringList{"body"};
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    notifier.notify("Call Anna", "", "", "task-1", "project-1");
    QVERIFY(posted.wait(5000));
    QCOMPARE(_service.calls.at(0).at(5).toStringList(), QStringList());
    QVERIFY(!notifier.serviceHasActions());
}

void TestDesktopNotifier::missingServiceDoesNotBlock()
{
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    QElapsedTimer timer;
    timer.start();
    notifier.notify("Nobody listens", "", "", "task-1", "project-1");
    notifier.notify("Nobody listens", "", "", "task-2", "project-2");
    QVERIFY(timer.elapsed() < 1000);
    QTest::qWait(300);
    QCOMPARE(posted.count(), 0);
    // The service turning up later gets the next notification.
    QVERIFY(registerService(*_serviceBus, &_service));
    notifier.notify("Now it listens", "", "", "task-3", "project-3");
    QVERIFY(posted.wait(5000));
    QCOMPARE(_service.calls.size(), 1);
    QCOMPARE(_service.calls.at(0).at(3).toString(), QStringLiteral("Now it listens"));
}

void TestDesktopNotifier::hungServiceDoesNotBlock()
{
    _service.hang = true;
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i)
        notifier.notify("Waiting", "", "", "task", "project");
    QVERIFY(timer.elapsed() < 1000);
    QTest::qWait(200);
    QCOMPARE(_service.calls.size(), 0);
}

void TestDesktopNotifier::helperReachesTheIntegrationObject()
{
    QVERIFY(registerService(*_serviceBus, &_service));
    XAOSXSupport support(nullptr, 0, false);
    auto *notifier = new XADesktopNotifier(*_clientBus, &support);
    support.setDesktopNotifier(notifier);
    QSignalSpy posted(notifier, &XADesktopNotifier::notificationPosted);
    QSignalSpy goTo(&support, &XAOSXSupport::goToProjectRequested);
    // Without the process's integration object nothing happens.
    XAOSXHelper::showNotification("Lost", "", "", "t", "p");
    _osxSupport = &support;
    XAOSXHelper::showNotification("Review", "Garden", "Water the roses", "task-9", "project-9");
    QVERIFY(posted.wait(5000));
    _osxSupport = nullptr;
    QCOMPARE(_service.calls.size(), 1);
    QVERIFY(emitSignal("ActionInvoked", {posted.at(0).at(0).toUInt(), QString("to-project")}));
    QVERIFY(goTo.wait(5000));
    QCOMPARE(goTo.at(0).at(0).toString(), QStringLiteral("project-9"));
}

QUENMARK_TEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
