// Announcing, browsing and resolving the Wi-Fi sync service against a fake
// network (no daemon, no multicast): the browser's list through adds,
// removals and the burst a daemon sends as soon as a browse starts; the
// registrar answering with the name in use after a clash; the resolver
// answering once per request and resolving again afterwards. Without a
// system bus the Avahi backend fails at once instead of waiting for ever.
#include "FakeBonjourBackend.h"
#include "TestEnvironment.h"

#include "sync/AIAvahiBackend.h"
#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourRegistrar.h"
#include "sync/AIBonjourResolver.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Type shared by service(), the browse calls and the check on registeredType, so a record built
// here and the type browsed for compare equal.
const QString kType = QStringLiteral("_corbelnest1._tcp");

// The domain defaults to "local". The registrar tests pass QString() instead, because they check
// that the request reaches the network with an empty domain.
AIBonjourRecord service(const QString &name, const QString &domain = QStringLiteral("local"))
{
    return AIBonjourRecord(name, kType, domain);
}

// Turns records into "name@domain" strings, the notation of the data rows, so that QCOMPARE prints
// a readable difference. The order of the list is kept and therefore compared too; the registered
// type is left out.
QStringList namesOf(const QList<AIBonjourRecord> &records)
{
    QStringList names;
    for (const AIBonjourRecord &r : records)
        names << r.serviceName + QLatin1Char('@') + r.replyDomain;
    return names;
}
} // namespace

// Each test builds its browser, registrar or resolver as a local object that talks to _net, which
// init() resets and installs and cleanup() takes out again. A test sets up _net first, calls the
// object, lets the event loop run until the answer has come, and then checks both the signals and
// what _net recorded. The last two tests go to AIAvahiBackend directly and do not use the fake
// network.
class TestBonjourDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void browserFollowsTheNetwork_data();
    void browserFollowsTheNetwork();
    void registrarAnswersWithTheNameInUse_data();
    void registrarAnswersWithTheNameInUse();
    void registrarMisuseOnlyWarns();
    void stopBrowsingKeepsTheRegistration();
    void resolverResolvesAgain();
    void secondResolveWhileOneRunsIsRefused();
    void daemonErrorsMapToCodes_data();
    void daemonErrorsMapToCodes();
    void noSystemBusAnswersAtOnce();

private:
    // A member, because init() installs its address: it has to outlive the objects the tests
    // create and stay at one place from test to test.
    FakeBonjourNetwork _net;
};

void TestBonjourDiscovery::init()
{
    // init() runs before each data row too, so assigning a fresh network drops the services, taken
    // names and counters of the row before. The object itself stays the same; only its contents
    // are replaced.
    _net = FakeBonjourNetwork();
    FakeBonjourNetwork::install(&_net);
}

void TestBonjourDiscovery::cleanup()
{
    // Runs after the test function has returned, also after a failed check, so its local
    // registrars and browsers are already gone. A registrar withdraws its announcement when
    // deleted and needs the network still installed at that moment.
    FakeBonjourNetwork::install(nullptr);
}

void TestBonjourDiscovery::browserFollowsTheNetwork_data()
{
    // before: services on the network when the browse starts ("name@domain");
    // atOnce: the daemon answers inside the browse call; steps: "+name@domain"
    // announced, "-name@domain" withdrawn afterwards.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // Counted from the start of the browse: one for the whole first burst, whatever its size, plus
    // one for each step, even a step that changes nothing. "removal" gives 1 + 1 = 2, "domains
    // compared as plain text" 1 + 2 = 3, and three services in one burst give 1.
    QTest::addColumn<int>("signalCount");

    QTest::newRow("add") << QStringList() << false << QStringList{"+A@local"} << QStringList{"A@local"} << 1;
    QTest::newRow("duplicate add still tells the list")
        << QStringList() << false << QStringList{"+A@local", "+A@local"} << QStringList{"A@local"} << 2;
    QTest::newRow("removal of an unknown record")
        << QStringList() << false << QStringList{"+A@local", "-B@local"} << QStringList{"A@local"} << 2;
    QTest::newRow("removal") << QStringList{"A@local", "B@local"} << false << QStringList{"-A@local"}
                             << QStringList{"B@local"} << 2;
    QTest::newRow("burst sent inside the browse call")
        << QStringList{"A@local", "B@local", "C@local"} << true << QStringList()
        << QStringList{"A@local", "B@local", "C@local"} << 1;
    QTest::newRow("burst from the event loop")
        << QStringList{"A@local", "B@local"} << false << QStringList() << QStringList{"A@local", "B@local"} << 1;
    QTest::newRow("domains compared as plain text")
        << QStringList{"A@local"} << false << QStringList{"+A@local.", "+A@LOCAL"}
        << QStringList{"A@local", "A@local.", "A@LOCAL"} << 3;
}

void TestBonjourDiscovery::browserFollowsTheNetwork()
{
    QFETCH(QStringList, before);
    QFETCH(bool, atOnce);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(int, signalCount);
    auto parse = [](const QString &text) {
        const QStringList parts = text.split(QLatin1Char('@'));
        return service(parts.at(0), parts.at(1));
    };
    for (const QString &b : before)
        _net.services << parse(b);
    _net.answerAtOnce = atOnce;

    AIBonjourBrowser browser;
    // The spy is attached before the browse starts: with atOnce the daemon answers inside that
    // call, and a signal sent from there would be missed by a later spy.
    QSignalSpy changed(&browser, &AIBonjourBrowser::currentBonjourRecordsChanged);
    browser.browseForServiceType(kType);
    QCOMPARE(_net.browsing, QStringList{kType});
    // The burst has to be told before the steps begin, or its signal could not be counted apart
    // from theirs. With no services at the start there is no burst, and waiting for a signal would
    // run into the timeout.
    if (!before.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 60000);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('+')))
            _net.announce(parse(step.mid(1)));
        else
            _net.withdraw(parse(step.mid(1)));
    }
    // Compared without another wait: announce() and withdraw() have to reach the browser, and the
    // browser its listeners, within the call.
    QCOMPARE(changed.count(), signalCount);
    QCOMPARE(namesOf(browser.currentRecords()), expected);
    // The signal carries the complete list after the change, not the difference, so its last
    // argument equals currentRecords().
    QCOMPARE(namesOf(changed.last().first().value<QList<AIBonjourRecord>>()), expected);
}

void TestBonjourDiscovery::registrarAnswersWithTheNameInUse_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("daemonError");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<int>("expectedError");

    QTest::newRow("free name") << QStringList() << 0 << "Quenmark:Mac host" << 0;
    QTest::newRow("clash takes another name") << QStringList{"Quenmark:Mac host"} << 0 << "Quenmark:Mac host #2" << 0;
    QTest::newRow("two clashes")
        << QStringList{"Quenmark:Mac host", "Quenmark:Mac host #2"} << 0 << "Quenmark:Mac host #3" << 0;
    // After a failure no name is in use, so the expected name is empty and the code of the daemon
    // comes back unchanged.
    QTest::newRow("daemon not running") << QStringList() << int(AIBonjourBackend::ServiceNotRunningError) << QString()
                                        << int(AIBonjourBackend::ServiceNotRunningError);
}

void TestBonjourDiscovery::registrarAnswersWithTheNameInUse()
{
    QFETCH(QStringList, taken);
    QFETCH(int, daemonError);
    QFETCH(QString, expectedName);
    QFETCH(int, expectedError);
    _net.takenNames = taken;
    _net.registrationError = daemonError;

    AIBonjourRegistrar registrar;
    QSignalSpy registered(&registrar, &AIBonjourRegistrar::serviceRegistered);
    QSignalSpy failed(&registrar, &AIBonjourRegistrar::error);
    registrar.registerService(service("Quenmark:Mac host", QString()), 4242);
    // Asynchronous: nothing is known before the daemon answers.
    QVERIFY(!registrar.isRegistered());
    // The sum of both counts ends the wait on success as well as on failure, and a registrar that
    // reported both would not pass.
    QTRY_COMPARE_WITH_TIMEOUT(registered.count() + failed.count(), 1, 60000);
    QCOMPARE(registrar.isRegistered(), expectedError == 0);
    QCOMPARE(registrar.lastError(), expectedError);
    QCOMPARE(registrar.registeredRecord().serviceName, expectedName);
    // The port holds in the failing row too: registeredPort() gives the port asked for, whether or
    // not the daemon accepted the service.
    QCOMPARE(registrar.registeredPort(), quint16(4242));
    if (expectedError == 0) {
        QCOMPARE(registered.first().first().value<AIBonjourRecord>().serviceName, expectedName);
        QCOMPARE(registrar.registeredRecord().registeredType, kType);
    } else {
        QCOMPARE(failed.first().first().toInt(), expectedError);
    }
    // What was asked is the name given, with no domain.
    QCOMPARE(_net.registered.size(), 1);
    QCOMPARE(_net.registered.first().first.serviceName, QStringLiteral("Quenmark:Mac host"));
    QVERIFY(_net.registered.first().first.replyDomain.isEmpty());
}

void TestBonjourDiscovery::registrarMisuseOnlyWarns()
{
    AIBonjourRegistrar registrar;
    // ignoreMessage() has to come before the call that warns. It also makes the test fail if the
    // warning does not appear, so the text is part of what is checked.
    QTest::ignoreMessage(QtWarningMsg, "no service registered");
    registrar.deregisterService();
    QCOMPARE(_net.deregistered, 0);

    registrar.registerService(service("Desk", QString()), 1);
    QTest::ignoreMessage(QtWarningMsg, "Already registered a service");
    // Sent while the first request is still unanswered: a pending registration already counts as
    // one, and the second never reaches the network.
    registrar.registerService(service("Other", QString()), 2);
    QCOMPARE(_net.registered.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(registrar.isRegistered(), 60000);

    // Twice after one registration: withdrawn once, warned once.
    registrar.deregisterService();
    QTest::ignoreMessage(QtWarningMsg, "no service registered");
    registrar.deregisterService();
    QCOMPARE(_net.deregistered, 1);
    QVERIFY(!registrar.isRegistered());
    // And it may register again.
    registrar.registerService(service("Desk", QString()), 3);
    QTRY_VERIFY_WITH_TIMEOUT(registrar.isRegistered(), 60000);
    // Port 3 belongs to the last request; 1 would be left over from the withdrawn registration and
    // 2 from the refused one.
    QCOMPARE(registrar.registeredPort(), quint16(3));
}

void TestBonjourDiscovery::stopBrowsingKeepsTheRegistration()
{
    auto registrar = std::make_unique<AIBonjourRegistrar>();
    registrar->registerService(service("Desk", QString()), 7);
    QTRY_VERIFY_WITH_TIMEOUT(registrar->isRegistered(), 60000);
    registrar->stopBrowsing();
    QVERIFY(registrar->isRegistered());
    QCOMPARE(_net.deregistered, 0);
    // Deleting it withdraws the announcement.
    registrar.reset();
    QCOMPARE(_net.deregistered, 1);

    // Stopped before the daemon answered: the answer is not taken.
    AIBonjourRegistrar late;
    QSignalSpy registered(&late, &AIBonjourRegistrar::serviceRegistered);
    late.registerService(service("Late", QString()), 8);
    late.stopBrowsing();
    // The name turning up among the taken ones shows that the network has handled the request. The
    // events processed after that give a queued answer its chance to arrive before the count of 0
    // is checked.
    QTRY_VERIFY_WITH_TIMEOUT(_net.takenNames.contains("Late"), 60000);
    QCoreApplication::processEvents();
    QCOMPARE(registered.count(), 0);
    QCOMPARE(_net.deregistered, 1);
}

void TestBonjourDiscovery::resolverResolvesAgain()
{
    _net.addresses.insert("Desk", {"192.0.2.1", 5001});
    _net.addresses.insert("Laptop", {"192.0.2.2", 5002});
    AIBonjourResolver resolver;
    QSignalSpy resolved(&resolver, &AIBonjourResolver::recordResolved);
    QSignalSpy failed(&resolver, &AIBonjourResolver::error);
    const QStringList names{"Desk", "Nowhere", "Laptop"};
    for (const QString &name : names) {
        // A request made while another runs is refused with a warning, so each round waits for the
        // one before. "Nowhere" has no address: it ends in error(), and resolved.at(1) is
        // therefore the answer for "Laptop".
        QTRY_VERIFY_WITH_TIMEOUT(!resolver.isResolving(), 60000);
        resolver.resolveBonjourRecord(service(name));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!resolver.isResolving(), 60000);
    QCOMPARE(_net.resolves.size(), 3);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(resolved.count(), 2);
    const QHostInfo first = resolved.at(0).at(0).value<QHostInfo>();
    QCOMPARE(first.hostName(), QStringLiteral("Desk.local"));
    QCOMPARE(first.addresses(), QList<QHostAddress>{QHostAddress("192.0.2.1")});
    QCOMPARE(resolved.at(0).at(1).toInt(), 5001);
    QCOMPARE(resolved.at(1).at(0).value<QHostInfo>().addresses(), QList<QHostAddress>{QHostAddress("192.0.2.2")});
    QCOMPARE(resolved.at(1).at(1).toInt(), 5002);
}

void TestBonjourDiscovery::secondResolveWhileOneRunsIsRefused()
{
    _net.addresses.insert("Desk", {"192.0.2.1", 5001});
    // Holding the answer back makes the two requests overlap for certain; without it the first
    // could be finished before the second is made.
    _net.holdResolves = true;
    AIBonjourResolver resolver;
    QSignalSpy resolved(&resolver, &AIBonjourResolver::recordResolved);
    resolver.resolveBonjourRecord(service("Desk"));
    QTest::ignoreMessage(QtWarningMsg, "Resolve already in process");
    resolver.resolveBonjourRecord(service("Laptop"));
    QCOMPARE(_net.resolves.size(), 1);
    _net.answerResolves();
    QTRY_COMPARE_WITH_TIMEOUT(resolved.count(), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!resolver.isResolving(), 60000);
    QCOMPARE(resolved.first().at(1).toInt(), 5001);
}

void TestBonjourDiscovery::daemonErrorsMapToCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("no daemon") << "org.freedesktop.DBus.Error.ServiceUnknown"
                               << int(AIBonjourBackend::ServiceNotRunningError);
    QTest::newRow("no bus") << "org.freedesktop.DBus.Error.Disconnected"
                            << int(AIBonjourBackend::ServiceNotRunningError);
    QTest::newRow("clash") << "org.freedesktop.Avahi.CollisionError" << int(AIBonjourBackend::NameConflictError);
    QTest::newRow("bad name") << "org.freedesktop.Avahi.InvalidServiceNameError"
                              << int(AIBonjourBackend::InvalidError);
    // A D-Bus name with no code of its own ends as UnknownError.
    QTest::newRow("other") << "org.freedesktop.Avahi.TimeoutError" << int(AIBonjourBackend::UnknownError);
}

void TestBonjourDiscovery::daemonErrorsMapToCodes()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(AIAvahiBackend::errorCode(name), code);
}

// No system bus (so no Avahi daemon): a registration and a browse fail at
// once with "the service is not running", so the page can say so (a
// pending call on a missing bus never finishes).
void TestBonjourDiscovery::noSystemBusAnswersAtOnce()
{
    QTemporaryDir dir;
    // Qt opens the system bus on first use and keeps that connection, so the address has to be set
    // before anything asks for it. The path lies in a new, empty directory, so nothing listens
    // there. The variable stays set afterwards; this slot is declared last and so runs last.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.filePath("no-bus")).toUtf8());
    if (QDBusConnection::systemBus().isConnected())
        QSKIP("this process reached a system bus before the address was set");
    AIAvahiBackend backend;
    QSignalSpy failed(&backend, &AIBonjourBackend::failed);
    backend.registerService(service("Quenmark:Mac test"), 4711);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
    QCOMPARE(failed.at(0).at(0).toInt(), int(AIBonjourBackend::ServiceNotRunningError));
    backend.browse(kType);
    // The spy is not cleared in between: the browse adds the second failure to that of the
    // registration.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 60000);
    QCOMPARE(failed.at(1).at(0).toInt(), int(AIBonjourBackend::ServiceNotRunningError));
}

QUENMARK_TEST_MAIN(TestBonjourDiscovery)
#include "tst_bonjourdiscovery.moc"
