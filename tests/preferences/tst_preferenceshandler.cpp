// The settings bridge: typed reads and writes, the relays, the confirmed
// destructive requests, the database commands, QML access through
// QtPreferencesHandler, and the settings caches dropped on every write.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "preferences/PreferencesHandler.h"
#include "store/XADBHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>

namespace {
// A QML object that uses the bridge as the preferences pages do.
const char *const kPrefsQml = R"QML(
            import QtQml 2.15
            QtObject {
                property int absent: QtPreferencesHandler.getIntFromSettings("absentKey")
                property string text: QtPreferencesHandler.getStringFromSettings("absentText", "dflt")
                property int stored: -1
                Component.onCompleted: {
                    QtPreferencesHandler.setIntForSettings("taskViewNodeStyle", 2)
                    QtPreferencesHandler.setStringForSettings("displayUIBackgroundColorCode5Selection", "#000000")
                    stored = QtPreferencesHandler.getIntFromSettings("taskViewNodeStyle", 9)
                    QtPreferencesHandler.defaultDisplaySettingsChanged()
                }
            })QML";
} // namespace

// Records URLs handed to the desktop services.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they arrived; an empty list proves that nothing was opened.
    QList<QUrl> urls;
public slots:
    // Has to stay a slot with this name and one QUrl argument: QDesktopServices calls it by the
    // name given to setUrlHandler, so a rename compiles and then fails at run time.
    void open(const QUrl &url) { urls << url; }
};

// Tests the handler without any page. A handler is made inside each test, while the settings
// store, the settings caches and the dialog responder are global and are put back around each test
// by init() and cleanup().
class TestPreferencesHandler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again for each data row, so no row sees
    // values written by the one before it.
    void init()
    {
        TestEnvironment::clearSettings();
        // Clearing the store goes past the bridge, so the caches may still hold values from the
        // previous test and are dropped separately.
        dropSettingsCaches();
        XAQMLHelper::setResponder(nullptr);
    }

    void cleanup()
    {
        // The responders installed below are lambdas that capture locals of the test by reference.
        // Qt Test runs cleanup() even when a check has left the test early, so the responder is
        // taken away before another test could call it with dead references.
        XAQMLHelper::setResponder(nullptr);
        XADebug::setGlobalEnabled(false);
    }

    void readsAndWrites()
    {
        PreferencesHandler handler;
        // Without a second argument the default for an absent key is 0.
        QCOMPARE(handler.getIntFromSettings("absentKey"), 0);
        QCOMPARE(handler.getIntFromSettings("absentKey", 5), 5);
        QCOMPARE(handler.getStringFromSettings("absentKey", "fallback"), QString("fallback"));

        // The default stands in for an absent key only. This key exists but its text is no number,
        // so the read gives 0 and not the 7 passed as default.
        handler.setStringForSettings("displayUIThemeIntegratedSelection", "not a number");
        QCOMPARE(handler.getIntFromSettings("displayUIThemeIntegratedSelection", 7), 0);

        // Integers and texts share one store: the 7 written as an integer reads back as "7"
        // through the text getter, and as 7, not the default 1, through the integer getter.
        handler.setIntForSettings("displayLibraryUITabSize5Selection", 7);
        QCOMPARE(handler.getStringFromSettings("displayLibraryUITabSize5Selection", ""), QString("7"));
        QCOMPARE(handler.getIntFromSettings("displayLibraryUITabSize5Selection", 1), 7);
        // Written through at once: another reader sees it.
        QCOMPARE(QSettings().value("displayLibraryUITabSize5Selection").toInt(), 7);
    }

    // The slot column is a bare name because invokeMethod() takes one; the signal column carries
    // its parentheses because it is compared with the full signature that QSignalSpy::signal()
    // returns. A new relay without arguments needs one row here.
    void relaysEmitTheirSignal_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("display") << QByteArray("defaultDisplaySettingsChanged") << QByteArray("displaySettingsChanged()");
        QTest::newRow("task list") << QByteArray("defaultTaskListSettingsChanged") << QByteArray("taskListSettingsChanged()");
        QTest::newRow("inspector") << QByteArray("defaultInspectorSettingsChanged") << QByteArray("inspectorSettingsChanged()");
        QTest::newRow("review") << QByteArray("defaultReviewSettingsChanged") << QByteArray("reviewSettingsChanged()");
        QTest::newRow("calendar") << QByteArray("defaultCalSidebarSettingsChanged") << QByteArray("calSidebarSettingsChanged()");
        QTest::newRow("icon") << QByteArray("defaultIconSettingsChanged") << QByteArray("iconSettingsChanged()");
        QTest::newRow("quick add") << QByteArray("defaultQuickAddSettingsChanged") << QByteArray("quickAddSettingsChanged()");
        QTest::newRow("notification") << QByteArray("defaultNotificationSettingsChanged") << QByteArray("notificationSettingsChanged()");
        QTest::newRow("network") << QByteArray("defaultNetworkSettingsChanged") << QByteArray("networkSettingsChanged()");
        QTest::newRow("wifi") << QByteArray("defaultWiFiSettingsChanged") << QByteArray("wifiSettingsChanged()");
        QTest::newRow("database") << QByteArray("defaultDatabaseChanged") << QByteArray("databasePreferencesChanged()");
        QTest::newRow("drop frame") << QByteArray("defaultDropFrameSettingsChanged") << QByteArray("dropFrameSettingsChanged()");
        QTest::newRow("hide") << QByteArray("hidePreferences") << QByteArray("hidePreferencesRequested()");
        QTest::newRow("full push") << QByteArray("defaultFullPushSyncWithCloudRequested") << QByteArray("fullPushSyncWithCloudRequested()");
        QTest::newRow("sync now") << QByteArray("defaultSyncWithCloudRequested") << QByteArray("syncNowWithCloudRequested()");
    }

    void relaysEmitTheirSignal()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, signal);
        PreferencesHandler handler;
        // Exactly one signal of the handler, the expected one.
        QStringList emitted;
        // Starting at methodOffset() leaves out what is inherited from QObject, such as
        // destroyed(), and spies on the signals declared by the handler itself.
        const QMetaObject *mo = handler.metaObject();
        QList<QSignalSpy *> spies;
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            // The "2" is the code that the SIGNAL() macro puts in front of a signature; QSignalSpy
            // refuses a string without it.
            if (m.methodType() == QMetaMethod::Signal)
                spies << new QSignalSpy(&handler, QByteArray("2" + m.methodSignature()).constData());
        }
        // The call is by name, so a misspelt or removed slot makes invokeMethod() return false.
        // Handler and test share a thread, so the slot has finished and its signals are counted
        // when the call returns.
        QVERIFY(QMetaObject::invokeMethod(&handler, slot.constData()));
        // One entry goes in per emission, so a relay that emits twice, or emits a second signal as
        // well, makes the list longer than the single expected entry.
        for (QSignalSpy *spy : spies) {
            for (int n = 0; n < spy->count(); ++n)
                emitted << QString::fromLatin1(spy->signal());
        }
        // The spies are freed before the comparison because a failing QCOMPARE returns from the
        // function at once.
        qDeleteAll(spies);
        QCOMPARE(emitted, QStringList({QString::fromLatin1(signal)}));
    }

    void relaysWithValues()
    {
        PreferencesHandler handler;
        QSignalSpy partner(&handler, &PreferencesHandler::resetSyncWithPartnerRequested);
        QSignalSpy cloud(&handler, &PreferencesHandler::reloadPrivateSyncConnectionRequested);
        QSignalSpy language(&handler, &PreferencesHandler::languageSettingsChanged);
        QSignalSpy print(&handler, &PreferencesHandler::printCurrentList);
        handler.defaultResetSyncWithPartnerRequested("PARTNER-7");
        handler.defaultReloadPrivateSyncConnectionRequested(-1);
        handler.updateAppLanguageSelection(2);
        handler.printNow(1, 14, 9, true);
        // QList::value() gives an empty value when the index is out of range, so a signal that was
        // not emitted fails the comparison instead of stopping the program.
        QCOMPARE(partner.value(0).value(0).toString(), QString("PARTNER-7"));
        QCOMPARE(cloud.value(0).value(0).toInt(), -1);
        QCOMPARE(language.count(), 1);
        // The relay only announces the language; storing "appLanguage" is left to the caller, so
        // the key is still absent after the call.
        QVERIFY(!QSettings().contains("appLanguage"));
        QCOMPARE(print.value(0), QVariantList({1, 14, 9, true}));
        QCOMPARE(handler.colorNameFromColor(QColor(255, 0, 0)), QString("#ff0000"));
        // The alpha of 10 is left out of the name: red 0x21, green 0x46 and blue 0xa7 give
        // "#2146a7".
        QCOMPARE(handler.colorNameFromColor(QColor(0x21, 0x46, 0xa7, 10)), QString("#2146a7"));
    }

    // The destructive requests return at once, ask 1 ms later, and act only
    // on ok, with their signals in order.
    void destructiveRequests_data()
    {
        // The answer column is what the dialog returns: 1 is ok, 0 cancel and 2 help, and only 1
        // may lead to signals. The expected column is in emission order, which differs between the
        // requests: the plain reset hides the preferences last, the reset with tour hides them
        // first.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("okLabel");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("clean up, ok") << QByteArray("defaultVacuumDatabaseRequested") << "Clean Up Database" << "Clean Up" << 1
                                      << QStringList({"cleanUpDatabaseRequested"});
        QTest::newRow("clean up, cancel") << QByteArray("defaultVacuumDatabaseRequested") << "Clean Up Database" << "Clean Up" << 0 << none;
        QTest::newRow("reset, ok") << QByteArray("defaultResetAllTablesRequested") << "Reset Database" << "Reset" << 1
                                   << QStringList({"resetAllTablesRequested", "hidePreferencesRequested"});
        QTest::newRow("reset, cancel") << QByteArray("defaultResetAllTablesRequested") << "Reset Database" << "Reset" << 0 << none;
        QTest::newRow("reset with tour, ok") << QByteArray("defaultResetAllTablesAndCreateTourRequested")
                                             << "Reset Database and create Tour" << "Reset" << 1
                                             << QStringList({"hidePreferencesRequested", "resetAllTablesRequested", "runTourRequested"});
        QTest::newRow("reset with tour, help") << QByteArray("defaultResetAllTablesAndCreateTourRequested")
                                               << "Reset Database and create Tour" << "Reset" << 2 << none;
    }

    void destructiveRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, title);
        QFETCH(QString, okLabel);
        QFETCH(int, answer);
        QFETCH(QStringList, expected);

        PreferencesHandler handler;
        // One list shared by four connections keeps the order across different signals, which a
        // separate spy for each signal could not show.
        QStringList order;
        connect(&handler, &PreferencesHandler::cleanUpDatabaseRequested, this, [&]() { order << "cleanUpDatabaseRequested"; });
        connect(&handler, &PreferencesHandler::resetAllTablesRequested, this, [&]() { order << "resetAllTablesRequested"; });
        connect(&handler, &PreferencesHandler::hidePreferencesRequested, this, [&]() { order << "hidePreferencesRequested"; });
        connect(&handler, &PreferencesHandler::runTourRequested, this, [&]() { order << "runTourRequested"; });
        // Each question is stored as the dialog kind followed by its texts, so the texts start at
        // index 1.
        QList<QStringList> asked;
        XAQMLHelper::setResponder([&](const QString &kind, const QStringList &texts) {
            asked << (QStringList() << kind << texts);
            return answer;
        });

        QVERIFY(QMetaObject::invokeMethod(&handler, request.constData()));
        QVERIFY(asked.isEmpty()); // asked later, from the event loop
        // QTRY_COMPARE runs the event loop until the delayed question has been asked, or fails
        // after its timeout.
        QTRY_COMPARE(asked.size(), 1);
        // Index 0 is the kind, and the title appears twice, at 1 and 2. Index 3 is the
        // explanation, checked by its beginning, and from 4 on come two empty texts, the cancel
        // label and the ok label.
        QCOMPARE(asked.first().mid(0, 3), QStringList({"message", title, title}));
        QVERIFY(asked.first().at(3).startsWith(title.startsWith("Clean") ? "Clean Up your database" : "Delete everything"));
        QCOMPARE(asked.first().mid(4), QStringList({"", "", "Cancel", okLabel}));
        QTRY_COMPARE(order, expected);
    }

    void destructiveRequestWithoutWindowDoesNothing()
    {
        // Without a root item there is nothing to show a question on. The request must then end as
        // if it had been refused, not go ahead unconfirmed.
        setQMLRootItem(nullptr);
        PreferencesHandler handler;
        QSignalSpy reset(&handler, &PreferencesHandler::resetAllTablesRequested);
        QSignalSpy hide(&handler, &PreferencesHandler::hidePreferencesRequested);
        handler.defaultResetAllTablesRequested();
        // The question would come 1 ms after the request, so 20 ms leaves time for a wrong signal
        // to show up.
        QTest::qWait(20);
        QCOMPARE(reset.count() + hide.count(), 0);
    }

    void revealFolders()
    {
        UrlCatcher catcher;
        // From here on QDesktopServices passes "file" URLs to the catcher, so no file manager
        // opens during the test.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QList<QStringList> asked;
        // The kind is dropped here, so positions are one lower than in destructiveRequests(): the
        // title is at 0 and the ok label at 6.
        XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
            asked << texts;
            return 1;
        });
        PreferencesHandler handler;

        // Backup folder missing: the information dialog, nothing opened.
        const QString missing = TestEnvironment::homePath() + "/no-such-backups";
        handler.setStringForSettings("prefBackupPath", missing);
        handler.revealBackupPath();
        QCOMPARE(catcher.urls.size(), 0);
        // This dialog is asked inside the call, so it can be checked without running the event
        // loop.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().mid(0, 2), QStringList({"Backup Folder does not exist", "Backup Folder does not exist"}));
        QCOMPARE(asked.first().at(6), QString("Close"));

        // Existing folder: shown in the file manager.
        const QString existing = TestEnvironment::homePath() + "/backups here";
        // The space in the folder name checks that the path is turned into a proper file URL and
        // not pasted together as text.
        QVERIFY(QDir().mkpath(existing));
        handler.setStringForSettings("prefBackupPath", existing);
        handler.revealBackupPath();
        QCOMPARE(catcher.urls, QList<QUrl>({QUrl::fromLocalFile(existing)}));

        // The database folder.
        const QString dbFolder = QFileInfo(XADBHelper::pathForActiveDatabaseFile(false)).absolutePath();
        // Takes the folder away so that the missing-folder branch runs first; it is made again
        // below for the other branch.
        QDir(dbFolder).removeRecursively();
        handler.revealDatabaseFile();
        // The count goes from 1 to 2, which also shows that the existing backup folder above
        // caused no dialog.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().at(0), QString("Database Folder does not exist"));
        QVERIFY(QDir().mkpath(dbFolder));
        handler.revealDatabaseFile();
        // What is opened is the folder around the database file, not the file itself.
        QCOMPARE(catcher.urls.last(), QUrl::fromLocalFile(dbFolder));
        QCOMPARE(handler.pathForActiveDatabaseFile(), XADBHelper::pathForActiveDatabaseFile(false));
        // The catcher is a local object, so it must not stay registered once the test has ended.
        QDesktopServices::unsetUrlHandler("file");
    }

    void databaseSelectionEmitsOnlyForAPath()
    {
        PreferencesHandler handler;
        QSignalSpy changed(&handler, &PreferencesHandler::databasePreferencesChanged);
        // An empty path is how the file dialog reports a cancel. Neither command may then announce
        // a change of database.
        XADBHelper::setFileDialogResponder([](const QString &, bool) { return QString(); });
        handler.selectDatabaseFile();
        handler.createDatabaseFile();
        QCOMPARE(changed.count(), 0);

        const QString folder = XADBHelper::defaultPathForStorageFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/second.qdb";
        XADBHelper::setFileDialogResponder([&](const QString &, bool) { return path; });
        // Creating makes the file on disk and then counts as a switch to it, hence one signal and
        // an existing file.
        handler.createDatabaseFile();
        QCOMPARE(changed.count(), 1);
        QVERIFY(QFileInfo::exists(path));
        // Selecting the path that was just created emits again: the count becomes 2, with no check
        // for a repeated path.
        handler.selectDatabaseFile();
        QCOMPARE(changed.count(), 2);
        // The lambda refers to the local path, so it is removed before that string goes away.
        XADBHelper::setFileDialogResponder(nullptr);

        // This variant gets its path directly and reports success by its return value, without a
        // dialog.
        QVERIFY(handler.createDatabaseWithPath(folder + "/third.qdb"));
    }

    // pixelScaleFactor() and the node fonts are cached; a write through the
    // bridge takes effect at the next call.
    void writesThroughTheBridgeReachTheCaches()
    {
        _applicationFontFamily = "Open Sans";
        PreferencesHandler handler;
        // These two reads come before the writes on purpose: they fill the caches from the empty
        // store, so a write that failed to drop them would still show 1.0 and 14 below.
        QCOMPARE(pixelScaleFactor(), 1.0);
        QCOMPARE(XAHelper::sectionHeaderFontWithSize(30).pixelSize(), 14);

        // The stored factor is an index, not the factor: with source 1, index 2 gives 2.0 and
        // index 1 gives 1.5.
        handler.setIntForSettings("appUIScaleFactorSource", 1);
        handler.setIntForSettings("appUIScaleFactor", 2);
        QCOMPARE(pixelScaleFactor(), 2.0);
        handler.setIntForSettings("displayTaskStyleSet5", 4);
        const QFont header = XAHelper::sectionHeaderFontWithSize(-1);
        QCOMPARE(header.family(), QString("Open Sans"));
        QCOMPARE(header.pixelSize(), 26);

        // One write has to drop both caches, as the font size depends on the scale. The header
        // goes from 26 at 2.0 to 19 at 1.5, in line with 13 pixels at scale 1 and 19.5 cut to 19.
        handler.setIntForSettings("appUIScaleFactor", 1);
        QCOMPARE(pixelScaleFactor(), 1.5);
        QCOMPARE(XAHelper::sectionHeaderFontWithSize(-1).pixelSize(), 19);
    }

    void qmlReadsAndWritesThroughTheBridge()
    {
        // Declared before the engine so that it is destroyed after it: a context property is not
        // owned by the engine, and the QML object calls into the handler.
        PreferencesHandler handler;
        QSignalSpy display(&handler, &PreferencesHandler::displaySettingsChanged);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("QtPreferencesHandler", &handler);
        QQmlComponent component(&engine);
        // The source comes from memory; the URL only serves as base address and as the name in
        // error messages.
        component.setData(kPrefsQml, QUrl("qrc:/test/Prefs.qml"));
        // create() returns after Component.onCompleted has run, so the writes made there can be
        // checked at once. The caller owns the object, hence the unique_ptr.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("absent").toInt(), 0);
        QCOMPARE(object->property("text").toString(), QString("dflt"));
        // 2 is the value written from QML; -1 would mean that the handler never ran, and 9 that
        // the read fell back to its default.
        QCOMPARE(object->property("stored").toInt(), 2);
        QCOMPARE(QSettings().value("displayUIBackgroundColorCode5Selection").toString(), QString("#000000"));
        QCOMPARE(display.count(), 1);
    }

    // Secret values stay out of the log (and, without keyring, in the private file).
    void secretsAreNeverLogged()
    {
        // A message handler is a plain function pointer, so the lambda cannot capture anything and
        // the list has to be static. It is cleared first because a static list outlives a single
        // run.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            lines << msg;
        });
        XADebug::setGlobalEnabled(true);
        PreferencesHandler handler;
        handler.setStringForSettings("prefPrivateCloudToken", "tok-9f8e7d");
        handler.setStringForSettings("networkManualProxyConnectionPassword", "pw-5c4b3a");
        // Written past the bridge, so that only the read of this key can bring its value into the
        // log.
        QSettings().setValue("PWLevel99", QByteArray("digest-1a2b3c"));
        handler.getStringFromSettings("PWLevel99", "");
        const QString token = handler.getStringFromSettings("prefPrivateCloudToken", "");
        const QString password = handler.getStringFromSettings("networkManualProxyConnectionPassword", "");
        // Logging and the previous message handler are restored before the checks, because a
        // failing check returns at once and its own output must not end up in the list.
        XADebug::setGlobalEnabled(false);
        qInstallMessageHandler(previous);

        QCOMPARE(token, QString("tok-9f8e7d"));
        QCOMPARE(password, QString("pw-5c4b3a"));
        // Without this the test would also pass when nothing had been logged at all. The last
        // check goes further: the key name is in the log although its value is not.
        QVERIFY(!lines.isEmpty());
        const QString all = lines.join("\n");
        QVERIFY2(!all.contains("tok-9f8e7d") && !all.contains("pw-5c4b3a") && !all.contains("digest-1a2b3c"),
                 qPrintable(all));
        QVERIFY(all.contains("prefPrivateCloudToken"));
    }
};

QUENMARK_TEST_MAIN(TestPreferencesHandler)
#include "tst_preferenceshandler.moc"
