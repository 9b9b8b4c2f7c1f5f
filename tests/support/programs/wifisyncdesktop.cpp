// The desktop side of the Wi-Fi sync as a program of its own, for the test
// on a private network with a real Avahi daemon:
//   quenmark_wifisyncdesktop
// Listens with a fresh database, announces "Quenmark:Mac <host>" and
// follows the services of the sync type. Writes one line per event:
//   LISTENING <port>, ANNOUNCED <name>, ERROR <code>, SEEN <name>|<name>...,
//   SYNCED (an exchange ended). Every pairing is allowed. Runs until ended.
//   quenmark_wifisyncdesktop --screenshot <file.png>
// Also shows the preferences' network page and, once the service is
// announced and another one seen, saves a picture of it ("SHOT <file>").
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourRegistrar.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/PreferencesHandler.h"
#include "sync/SyncServer.h"

#include <QApplication>
#include <QHostInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment::setUpProcess();
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    TestDatabase::openFreshMaster();

    SyncServer server;
    server.setDatabase(QSqlDatabase::database("MASTER"));
    server.setPairingPrompt([&server](const QString &, const QString &, const QString &) {
        QTimer::singleShot(0, &server, [&server]() { server.answerPairing(true); });
    });
    QObject::connect(&server, &SyncServer::closeConnection, []() { say("SYNCED"); });
    if (!server.startListening(QHostAddress::Any, 0)) {
        say("ERROR listen " + server.errorString());
        return 1;
    }
    say(QStringLiteral("LISTENING %1").arg(server.serverPort()));

    AIBonjourRegistrar registrar;
    QObject::connect(&registrar, &AIBonjourRegistrar::serviceRegistered,
                     [](const AIBonjourRecord &r) { say("ANNOUNCED " + r.serviceName); });
    QObject::connect(&registrar, &AIBonjourRegistrar::error, [](int code) { say(QStringLiteral("ERROR %1").arg(code)); });
    registrar.registerService(AIBonjourRecord(QStringLiteral("Quenmark:Mac %1").arg(QHostInfo::localHostName()),
                                              QStringLiteral("_corbelnest1._tcp"), QString()),
                              server.serverPort());

    AIBonjourBrowser browser;
    QObject::connect(&browser, &AIBonjourBrowser::currentBonjourRecordsChanged, [](const QList<AIBonjourRecord> &list) {
        QStringList names;
        for (const AIBonjourRecord &r : list)
            names << r.serviceName;
        say("SEEN " + names.join('|'));
    });
    browser.browseForServiceType(QStringLiteral("_corbelnest1._tcp"));

    const int shotAt = app.arguments().indexOf(QStringLiteral("--screenshot"));
    const QString shot = shotAt > 0 ? app.arguments().value(shotAt + 1) : QString();
    PreferencesHandler handler;
    QQmlEngine engine;
    QQuickView *view = nullptr;
    if (!shot.isEmpty()) {
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
        engine.rootContext()->setContextProperty("QtPreferencesHandler", &handler);
        engine.rootContext()->setContextProperty("QtWiFiSyncServer", &server);
        engine.rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
        QSettings().setValue("enableWiFiServer", 1);
        view = new QQuickView(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(640, 620);
        view->setSource(QUrl("qrc:/QMLUI/Map/Settings/SettingsPanelNetwork.qml"));
        view->show();
        // The section shows what the main window hands it.
        QObject::connect(&registrar, &AIBonjourRegistrar::serviceRegistered, &server,
                         [&server](const AIBonjourRecord &r) { server.setAnnouncedName(r.serviceName); });
        QObject::connect(&browser, &AIBonjourBrowser::currentBonjourRecordsChanged, &server,
                         [&server](const QList<AIBonjourRecord> &list) {
                             QStringList names;
                             for (const AIBonjourRecord &r : list)
                                 names << r.serviceName;
                             server.setSeenServices(names);
                         });
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&, poll]() {
            if (!registrar.isRegistered() || server.seenServices().size() < 2 || !view->isExposed())
                return;
            poll->stop();
            QTimer::singleShot(500, [view, shot]() {
                if (view->grabWindow().save(shot))
                    say("SHOT " + shot);
                else
                    say("ERROR screenshot " + shot);
            });
        });
        poll->start(200);
    }
    const int result = app.exec();
    delete view;
    return result;
}
