// Desktop notifications against a recording notification service on a
// private bus that the test starts (dbus-daemon with its own configuration:
// no service is ever started on demand, so an installed notification
// daemon never answers in place of the missing one): the Notify arguments,
// the escaped body, the "To Project" action, closing, and a missing or
// hung service that never blocks the caller.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "platform/XADesktopNotifier.h"
#include "platform/XAOSXHelper.h"
#include "platform/XAOSXSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    // The capability questions left unanswered while hanging.
    QList<QDBusMessage> unanswered;

public slots:
    QStringList GetCapabilities(const QDBusMessage &message)
    {
        if (hang) {
            message.setDelayedReply(true); // answered only by the test
            unanswered << message;
        }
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
    void failedQuestionKeepsLaterNotifications();
    void helperReachesTheIntegrationObject();
    void selectionRequestTakesTheClipboard();

private:
    bool emitSignal(const QString &name, const QVariantList &args);

    QProcess _daemon;
    QTemporaryDir _busDir;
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
    // A session-type bus without service directories: a name nobody owns
    // stays missing (the session configuration would start any installed
    // notification daemon for it).
    QVERIFY(_busDir.isValid());
    QFile config(_busDir.filePath("bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig>\n"
                 "  <type>session</type>\n"
                 "  <listen>unix:dir=" + _busDir.path().toUtf8() + "</listen>\n"
                 "  <auth>EXTERNAL</auth>\n"
                 "  <policy context=\"default\">\n"
                 "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                 "    <allow eavesdrop=\"true\"/>\n"
                 "    <allow own=\"*\"/>\n"
                 "  </policy>\n"
                 "</busconfig>\n");
    config.close();
    _daemon.start(daemon, {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
    QVERIFY(_daemon.waitForStarted(60000));
    QTRY_VERIFY_WITH_TIMEOUT(_daemon.canReadLine(), 60000);
    _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    QVERIFY(!_address.isEmpty());
}

void TestDesktopNotifier::cleanupTestCase()
{
    if (_daemon.state() != QProcess::NotRunning) {
        _daemon.terminate();
        _daemon.waitForFinished(60000);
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
    _service.unanswered.clear();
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
    QVERIFY(posted.wait(60000));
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
    QVERIFY(posted.wait(60000));
    const uint id = posted.at(0).at(0).toUInt();

    // Another program's notification and the default action do nothing.
    QVERIFY(emitSignal("ActionInvoked", {id + 100, QString("to-project")}));
    QVERIFY(emitSignal("ActionInvoked", {id, QString("default")}));
    QVERIFY(emitSignal("ActionInvoked", {id, QString("to-project")}));
    QVERIFY(requested.wait(60000));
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
    QVERIFY(posted.wait(60000));
    QCOMPARE(_service.calls.at(0).at(5).toStringList(), QStringList());
    QVERIFY(!notifier.serviceHasActions());
}

void TestDesktopNotifier::missingServiceDoesNotBlock()
{
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    notifier.notify("Nobody listens", "", "", "task-1", "project-1");
    notifier.notify("Nobody listens", "", "", "task-2", "project-2");
    QTest::qWait(300);
    QCOMPARE(posted.count(), 0);
    // The service turning up later gets the next notification. The two
    // before wait for the answer to the capability question: when the bus
    // said "nobody there" before the service came they are dropped; when
    // the question was still on its way, the late service answers it and
    // gets them first, in order (queued and delivered is fine: a late
    // service receives earlier messages). None is shown twice and the
    // newest comes last.
    QVERIFY(registerService(*_serviceBus, &_service));
    notifier.notify("Now it listens", "", "", "task-3", "project-3");
    QTRY_VERIFY(!_service.calls.isEmpty()
                && _service.calls.last().at(3).toString() == QStringLiteral("Now it listens"));
    QTRY_COMPARE(posted.count(), _service.calls.size());
    QVERIFY2(_service.calls.size() >= 1 && _service.calls.size() <= 3,
             qPrintable(QString::number(_service.calls.size())));
    for (int i = 0; i + 1 < _service.calls.size(); ++i)
        QCOMPARE(_service.calls.at(i).at(3).toString(), QStringLiteral("Nobody listens"));
    QCOMPARE(_service.calls.last().at(3).toString(), QStringLiteral("Now it listens"));
}

void TestDesktopNotifier::hungServiceDoesNotBlock()
{
    _service.hang = true;
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    for (int i = 0; i < 5; ++i)
        notifier.notify("Waiting", "", "", "task", "project");
    // Every call returned although the service (on this thread) had not
    // even seen the question: it arrives now, once, and stays unanswered.
    QCOMPARE(_service.unanswered.size(), 0);
    QTRY_COMPARE(_service.unanswered.size(), 1);
    QTest::qWait(200);
    QCOMPARE(_service.unanswered.size(), 1);
    QCOMPARE(_service.calls.size(), 0);
    QCOMPARE(posted.count(), 0);
    // Once it answers, the five waiting notifications go out.
    QVERIFY(_serviceBus->send(_service.unanswered.takeFirst().createReply(QVariant(_service.capabilities))));
    QTRY_COMPARE(posted.count(), 5);
    QCOMPARE(_service.calls.size(), 5);
}

// A notification given while the capability question is on its way is not
// lost when that question fails: it asks again, and a service there by then
// shows it.
void TestDesktopNotifier::failedQuestionKeepsLaterNotifications()
{
    _service.hang = true;
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);
    notifier.notify("Before the question", "", "", "task-1", "project-1");
    QTRY_COMPARE(_service.unanswered.size(), 1);
    notifier.notify("While it is asked", "", "", "task-2", "project-2");
    _service.hang = false;
    QVERIFY(_serviceBus->send(_service.unanswered.takeFirst().createErrorReply(
        QDBusError::ServiceUnknown, QStringLiteral("not there yet"))));
    QTRY_COMPARE(posted.count(), 1);
    QTest::qWait(200);
    QCOMPARE(posted.count(), 1);
    QCOMPARE(_service.calls.size(), 1);
    QCOMPARE(_service.calls.at(0).at(3).toString(), QStringLiteral("While it is asked"));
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
    QVERIFY(posted.wait(60000));
    _osxSupport = nullptr;
    QCOMPARE(_service.calls.size(), 1);
    QVERIFY(emitSignal("ActionInvoked", {posted.at(0).at(0).toUInt(), QString("to-project")}));
    QVERIFY(goTo.wait(60000));
    QCOMPARE(goTo.at(0).at(0).toString(), QStringLiteral("project-9"));
}

QUENMARK_TEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"

// "--add-selection" where the platform has no selection (offscreen): the
// clipboard's text becomes the request; nothing there gives the notice
// "No text selected" and no task.
void TestDesktopNotifier::selectionRequestTakesTheClipboard()
{
    QVERIFY(registerService(*_serviceBus, &_service));
    XADesktopNotifier notifier(*_clientBus);
    XAOSXSupport support(nullptr, 0, false);
    support.setDesktopNotifier(&notifier);
    QSignalSpy added(&support, &XAOSXSupport::addItemRequestedByOSService);
    QSignalSpy posted(&notifier, &XADesktopNotifier::notificationPosted);

    QGuiApplication::clipboard()->setText(QStringLiteral("Copied line\nwith more"));
    QVERIFY(support.handleExternalRequest(XAOSXAppDelegates::Request::Selection, QString()));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("Copied line"));
    QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("Copied line\nwith more"));
    QCOMPARE(added.at(0).at(2).toString(), QStringLiteral("GLOBAL INBOX"));
    QCOMPARE(posted.count(), 0);

    QGuiApplication::clipboard()->setText(QStringLiteral("  \n "));
    QVERIFY(support.handleExternalRequest(XAOSXAppDelegates::Request::Selection, QString()));
    QVERIFY(posted.wait(60000));
    QCOMPARE(added.count(), 1);
    QCOMPARE(_service.calls.size(), 1);
    QCOMPARE(_service.calls.at(0).at(4).toString(), QStringLiteral("No text selected"));
    support.setDesktopNotifier(nullptr);
}
