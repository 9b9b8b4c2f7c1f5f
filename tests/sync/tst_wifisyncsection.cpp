// The "Wi-Fi Sync" section of Preferences > Network, offscreen: the switch
// writes enableWiFiServer and calls the Wi-Fi relay, the status line follows
// the server, the paired partners are listed with their last sync, and
// "Forget" removes one pairing. Partner names are shown as plain text.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/PreferencesHandler.h"
#include "sync/SyncServer.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>
#include <memory>

// Drives the network settings page from C++ with a real PreferencesHandler and SyncServer behind
// it, which the QML reaches by name as context properties. init() builds handler, server and
// engine anew around a fresh database, loadPage() creates the page in that engine, and find()
// picks items out of it by object name. The tests then change one side, a control on the page or
// the state of the server, and read the result on the other. Stored partners and database rows are
// written before the page is loaded, so that it finds them when it is created.
class TestWiFiSyncSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switchWritesTheSettingAndRelays();
    void statusFollowsTheServer();
    void partnersAreListedAndForgotten();
    void discoveryLinesFollowTheServer_data();
    void discoveryLinesFollowTheServer();
    void screenshot();

private:
    QObject *loadPage();
    QObject *find(const QString &name) const;
    QString statusText() const;
    QQuickItem *partnerRow(QObject *repeater, int index) const;

    std::unique_ptr<PreferencesHandler> _handler;
    std::unique_ptr<SyncServer> _server;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QObject> _page;
};

void TestWiFiSyncSection::initTestCase()
{
    // QML type registration holds for the whole process, so it is done once here and not in
    // init(). It must come before the first component that imports these types is created.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
}

void TestWiFiSyncSection::init()
{
    // Cleared before the handler and the server are made, so that neither can start from a value
    // an earlier test stored, such as enableWiFiServer.
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
    _handler = std::make_unique<PreferencesHandler>();
    _server = std::make_unique<SyncServer>();
    // The tests insert their aisync rows through this same MASTER connection, so the server reads
    // the table they filled.
    _server->setDatabase(QSqlDatabase::database("MASTER"));
    _engine = std::make_unique<QQmlEngine>();
    // A context property is a plain pointer, and the engine does not own the object behind it. The
    // names must be set before a page is created, because its bindings look them up then.
    _engine->rootContext()->setContextProperty("QtPreferencesHandler", _handler.get());
    _engine->rootContext()->setContextProperty("QtWiFiSyncServer", _server.get());
    _engine->rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
}

void TestWiFiSyncSection::cleanup()
{
    // Taken down against the order of building: the page's bindings read the server and the
    // handler, and the engine keeps bare pointers to both. Freeing the server first would leave
    // live bindings on a deleted object.
    _page.reset();
    _engine.reset();
    _server.reset();
    _handler.reset();
    // The pairings are reached through static methods and outlive the server object, so they are
    // removed separately.
    SyncServer::forgetPairings();
}

QObject *TestWiFiSyncSection::loadPage()
{
    // A qrc address is loaded synchronously, so create() can follow at once without waiting for
    // the component to become ready.
    QQmlComponent component(_engine.get(), QUrl("qrc:/QMLUI/Map/Settings/SettingsPanelNetwork.qml"));
    // Calling this a second time in one test replaces the page with one that starts from the
    // current settings. When creation fails, null is stored and returned, and the caller's QVERIFY
    // stops the test.
    _page.reset(component.create());
    if (!_page)
        qWarning("%s", qPrintable(component.errorString()));
    // Without a window or a parent item nothing gives the page a size, so it gets one by hand for
    // its layout to work with.
    if (auto *item = qobject_cast<QQuickItem *>(_page.get())) {
        item->setWidth(640);
        item->setHeight(900);
    }
    return _page.get();
}

QQuickItem *TestWiFiSyncSection::partnerRow(QObject *repeater, int index) const
{
    // Repeater has no public C++ class, so itemAt is called by name through the meta-object. The
    // result stays null when the call fails or the index has no row.
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
    return item;
}

QObject *TestWiFiSyncSection::find(const QString &name) const
{
    // Searches the whole object tree below the page. Null means no page or no object of that name,
    // so check the result where the object may be missing.
    return _page ? _page->findChild<QObject *>(name) : nullptr;
}

QString TestWiFiSyncSection::statusText() const
{
    QObject *text = find("wifiSyncStatusText");
    // A missing status item gives an empty string, so a comparison fails with a readable message
    // instead of a crash.
    return text ? text->property("text").toString() : QString();
}

void TestWiFiSyncSection::switchWritesTheSettingAndRelays()
{
    // Attached before the page is loaded, so a relay sent by merely opening the page would be
    // counted too and break the count of 1 below.
    QSignalSpy relayed(_handler.get(), &PreferencesHandler::wifiSettingsChanged);
    QVERIFY(loadPage());
    QObject *option = find("enableWiFiServer");
    QObject *toggle = find("enableWiFiServerSwitch");
    QVERIFY(option && toggle);
    // Off for a new user.
    QCOMPARE(toggle->property("checked").toBool(), false);
    // Asks for the key and not its value: opening the page must not write the default into the
    // settings.
    QVERIFY(!QSettings().contains("enableWiFiServer"));
    // A QML function with untyped parameters takes them as QVariant, so the bool has to be passed
    // as one or the call is not found.
    QVERIFY(QMetaObject::invokeMethod(option, "choose", Q_ARG(QVariant, true)));
    QCOMPARE(QSettings().value("enableWiFiServer").toInt(), 1);
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(toggle->property("checked").toBool(), true);
    QVERIFY(QMetaObject::invokeMethod(option, "choose", Q_ARG(QVariant, false)));
    QCOMPARE(QSettings().value("enableWiFiServer").toInt(), 0);
    QCOMPARE(relayed.count(), 2);
    // A stored value shows when the page is loaded again.
    QSettings().setValue("enableWiFiServer", 1);
    // The value was written straight to the settings, past the page, so a new page is needed to
    // read it.
    QVERIFY(loadPage());
    QCOMPARE(find("enableWiFiServerSwitch")->property("checked").toBool(), true);
}

void TestWiFiSyncSection::statusFollowsTheServer()
{
    QVERIFY(loadPage());
    // The page is loaded while the server is still stopped. The later texts therefore prove that
    // the line follows changes, not just the state found at loading.
    QCOMPARE(statusText(), QStringLiteral("Off"));
    QVERIFY(_server->startListening(QHostAddress::LocalHost));
    // No port was asked for, so the expected number is read back from the server.
    QCOMPARE(statusText(), QStringLiteral("Waiting for partners on port %1").arg(_server->serverPort()));
    const quint16 taken = _server->serverPort();
    _server->stopListening();
    QCOMPARE(statusText(), QStringLiteral("Off"));
    // A port in use: the server's error on the status line.
    QTcpServer other;
    // Port 0 lets the system choose a free port. The socket lives to the end of the function and
    // so keeps that port taken while the server tries it.
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    QVERIFY(!_server->startListening(QHostAddress::LocalHost, other.serverPort()));
    QVERIFY2(statusText().startsWith("Not started: "), qPrintable(statusText()));
    // Something must follow the prefix; its wording is left open.
    QVERIFY(statusText().size() > int(strlen("Not started: ")));
    Q_UNUSED(taken)
}

void TestWiFiSyncSection::partnersAreListedAndForgotten()
{
    // An entry is the name, an @ and the address. The second name holds markup, to show that it
    // reaches the page as typed.
    QSettings().setValue("wifiSyncPairedPartners",
                         QStringList{"Anna's phone@192.168.1.23", "<b>Bold</b>@192.168.1.24"});
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    // syncpartner holds the bare name, the part before the @, which is how a pairing finds its
    // last sync. The doubled apostrophe is SQL quoting for a single one.
    QVERIFY(q.exec("insert into aisync (syncpartner, lastsync, success) values "
                   "('Anna''s phone', '2024-03-03 14:05:09 +0000', 'YES'), ('<b>Bold</b>', '2024-03-04 10:00:00 +0000', 'YES')"));
    QSignalSpy reset(_server.get(), &SyncServer::resetSyncWithPartnerRequested);
    QVERIFY(loadPage());
    QObject *repeater = find("wifiSyncPartners");
    QVERIFY(repeater);
    QCOMPARE(repeater->property("count").toInt(), 2);
    QVERIFY(!find("wifiSyncNoPartners")->property("visible").toBool());
    // The name as the device sent it, never read as markup; the address and last sync beside it.
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        QQuickItem *row = partnerRow(repeater, i);
        QVERIFY(row);
        QObject *name = row->findChild<QObject *>("wifiSyncPartnerName");
        QVERIFY(name);
        // Text guesses the format by default and would show the second name in bold with its tags
        // gone, so the format is checked as well as the string.
        QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
        shown << name->property("text").toString();
    }
    QCOMPARE(shown, (QStringList{"Anna's phone", "<b>Bold</b>"}));

    QObject *forget = partnerRow(repeater, 0)->findChild<QObject *>("wifiSyncForget0");
    QVERIFY(forget);
    // Invoking the signal runs the button's handler without a mouse event or a window.
    QVERIFY(QMetaObject::invokeMethod(forget, "clicked"));
    QCOMPARE(SyncServer::pairedPartners(), QStringList{"<b>Bold</b>@192.168.1.24"});
    QCOMPARE(reset.count(), 1);
    // The signal carries the name without the address, unlike the stored entry.
    QCOMPARE(reset.first().first().toString(), QStringLiteral("Anna's phone"));
    QTRY_COMPARE(repeater->property("count").toInt(), 1);
    // Once the first row is gone the other partner moves up to index 0 and its button takes the
    // name wifiSyncForget0. The wait for a count of 1 must come first, or the old row could be
    // clicked again.
    QVERIFY(QMetaObject::invokeMethod(partnerRow(repeater, 0)->findChild<QObject *>("wifiSyncForget0"), "clicked"));
    QVERIFY(SyncServer::pairedPartners().isEmpty());
    QCOMPARE(reset.count(), 2);
    QTRY_COMPARE(repeater->property("count").toInt(), 0);
    QVERIFY(find("wifiSyncNoPartners")->property("visible").toBool());
}

void TestWiFiSyncSection::discoveryLinesFollowTheServer_data()
{
    // The first four columns are put into the server, the last two are the texts expected on the
    // page.
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("announcedText");
    QTest::addColumn<QString>("seenText");

    // Two seen services come out as one text with a line break between them.
    QTest::newRow("announced, two seen") << true << "Quenmark:Mac desk #2" << 0 << QStringList{"Partner", "<b>x</b>"}
                                         << "Quenmark:Mac desk #2" << "Partner\n<b>x</b>";
    QTest::newRow("waiting for the daemon") << true << QString() << 0 << QStringList() << "Announcing…" << "None";
    QTest::newRow("daemon not running") << true << QString() << -65563 << QStringList()
                                        << "Not announced: the local network service (Avahi) is not running" << "None";
    // The texts are checked even though the lines are hidden in this row.
    QTest::newRow("off") << false << QString() << 0 << QStringList() << QString() << "None";
}

void TestWiFiSyncSection::discoveryLinesFollowTheServer()
{
    QFETCH(bool, listening);
    QFETCH(QString, announced);
    QFETCH(int, error);
    QFETCH(QStringList, seen);
    QFETCH(QString, announcedText);
    QFETCH(QString, seenText);
    QVERIFY(loadPage());
    // Runs after the page is loaded, so these calls have to reach a page that already shows its
    // lines.
    if (listening)
        QVERIFY(_server->startListening(QHostAddress::LocalHost));
    if (!announced.isEmpty())
        _server->setAnnouncedName(announced);
    // 0 stands for no error and is not passed on. The daemon row thus sets an error and no name.
    if (error)
        _server->setAnnouncementError(error);
    _server->setSeenServices(seen);
    // Visibility hangs on listening alone, so the line stays in view to show why announcing
    // failed.
    QCOMPARE(find("wifiSyncAnnounced")->property("visible").toBool(), listening);
    QCOMPARE(find("wifiSyncSeen")->property("visible").toBool(), listening);
    QCOMPARE(find("wifiSyncAnnouncedText")->property("text").toString(), announcedText);
    QCOMPARE(find("wifiSyncSeenText")->property("text").toString(), seenText);
    // Names come from other devices: never read as markup.
    QCOMPARE(find("wifiSyncSeenText")->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(find("wifiSyncAnnouncedText")->property("textFormat").toInt(), int(Qt::PlainText));
    // Withdrawn: nothing announced, nothing seen.
    _server->clearDiscovery();
    QCOMPARE(find("wifiSyncSeenText")->property("text").toString(), QStringLiteral("None"));
    // The server is still listening here, so the text returns to the waiting state. That holds for
    // the daemon row too: clearing drops the error along with the name.
    QCOMPARE(find("wifiSyncAnnouncedText")->property("text").toString(),
             listening ? QStringLiteral("Announcing…") : QString());
}

// The page with the server waiting and one paired partner (written under X only).
void TestWiFiSyncSection::screenshot()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("pictures are taken under X");
    QSettings().setValue("enableWiFiServer", 1);
    QSettings().setValue("wifiSyncPairedPartners", QStringList{"Anna's phone@192.168.1.23"});
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("insert into aisync (syncpartner, lastsync, success) values "
                   "('Anna''s phone', '2024-03-03 14:05:09 +0000', 'YES')"));
    QVERIFY(_server->startListening(QHostAddress::LocalHost));
    // Shares the test's engine, so the page sees the same context properties. As a local, the view
    // is gone before cleanup() frees that engine.
    QQuickView view(_engine.get(), nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(640, 620);
    view.setSource(QUrl("qrc:/QMLUI/Map/Settings/SettingsPanelNetwork.qml"));
    QVERIFY2(view.errors().isEmpty(), qPrintable(view.errors().value(0).toString()));
    view.show();
    // An unexposed window may not have drawn anything yet; the short wait after it gives the page
    // time to settle before the grab.
    QVERIFY(QTest::qWaitForWindowExposed(&view, 60000));
    QTest::qWait(300);
    QVERIFY(view.grabWindow().save("wifi-sync-section.png"));
}

QUENMARK_TEST_MAIN(TestWiFiSyncSection)
#include "tst_wifisyncsection.moc"
