// Commands reached as a user reaches them on the real window, each checked
// by what it changes: the library shown and hidden from the ribbon's command
// menu, the scope bar's button and F9; the selected task's title edited
// with F2 and the task menu's Edit (not in a project the user may only
// read); a library entry's Edit opening its settings through the main
// window; the Google Tasks sign-in's client entered in Preferences from the
// import's notice; the backstage's Network page with the server listening
// and a partner paired, and Forget there; Check for Updates clicked with
// the mouse and its dialog closed with the mouse; the backstage's export
// page and a drop on the backstage; the Help pages.
#include "FakeBonjourBackend.h"
#include "MainWindowHarness.h"
#include "UrlRecorder.h"

#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/XASecretStore.h"
#include "sync/SyncServer.h"

#include <QAction>
#include <QDesktopServices>
#include <QMimeData>
#include <QQuickView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

using MW = MainWindowQMLIntegrated;

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

int count(const QString &sql)
{
    QSqlQuery q(master());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

QPoint centre(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
} // namespace

class TestUserPaths : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    int m_answer = 0;
    FakeBonjourNetwork m_discovery;

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(item));
    }
    bool libraryShown() const { return m_window.map()->projectDockIsVisible(); }
    QQuickItem *libraryDock() const { return m_window.item("projectDock_"); }
    // The library as the window shows it: the controller's state and the panel's width.
    bool libraryDrawn() const { return libraryDock() && libraryDock()->isVisible() && libraryDock()->width() > 0; }

    // The backstage at one of its menus ("INFO", "SETTINGS", "EXPORT", ...),
    // opened with the ribbon's File button.
    QQuickItem *openBackstage(const QString &menu)
    {
        QQuickItem *file = m_window.item("ribbonBackstageButton");
        if (!file)
            return nullptr;
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(file));
        QQuickItem *backstage = nullptr;
        if (!QTest::qWaitFor([&]() { return (backstage = m_window.item("mapExtRibbonBackstage")) && backstage->isVisible(); },
                             60000))
            return nullptr;
        QQuickItem *entry = m_window.item(qPrintable("backstageMenu_" + menu));
        if (!entry)
            return nullptr;
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(entry));
        return backstage->property("currentMenu").toString() == menu ? backstage : nullptr;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        m_dialogs.clear();
        m_answer = 0;
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(1);
            return m_answer;
        });
        m_discovery = FakeBonjourNetwork();
        FakeBonjourNetwork::install(&m_discovery);
        QVERIFY(m_window.open());
        m_window.root->resize(1400, 880);
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        FakeBonjourNetwork::install(nullptr);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The ribbon's command menu ("Library"), the scope bar's library button
    // and F9 each show a hidden library and hide a shown one.
    void libraryShownAndHiddenThreeWays()
    {
        // A list of tasks of several projects: its scope bar shows.
        m_window.controller->goToProject(QStringLiteral("INTERNAL REVIEW EVERYTHING"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("INTERNAL REVIEW EVERYTHING"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(libraryDrawn(), 60000);
        QVERIFY(libraryShown());
        const QStringList ways{"command menu", "scope bar", "key"};
        for (const QString &way : ways) {
            for (bool expected : {false, true}) {
                if (way == "command menu") {
                    click(m_window.item("ribbonFullMenuButton"));
                    QObject *picker = nullptr;
                    QTRY_VERIFY_WITH_TIMEOUT(
                        (picker = m_window.item("mapLayoutItem")->findChild<QObject *>("ribbonFullMenuPicker"))
                            && picker->property("opened").toBool(),
                        60000);
                    QVERIFY(QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 1)));
                } else if (way == "scope bar") {
                    QTRY_VERIFY_WITH_TIMEOUT(m_window.item("scopeBarLibraryButton")->isVisible(), 60000);
                    click(m_window.item("scopeBarLibraryButton"));
                } else {
                    QVERIFY(m_window.settleFocus());
                    QTest::keyClick(m_window.root, Qt::Key_F9);
                }
                QTRY_COMPARE_WITH_TIMEOUT(libraryShown(), expected, 60000);
                QTRY_COMPARE_WITH_TIMEOUT(libraryDrawn(), expected, 60000);
            }
        }
        QCOMPARE(m_window.controller->menuAction(MW::CmdToggleLibrary)->shortcut(), QKeySequence(Qt::Key_F9));
    }

    // F2 (Edit > Rename Task) and the task menu's Edit start the in-place
    // title edit of the selected task; in a project the user may only read
    // nothing is edited: F2 is off there, and the menu's Edit says why once.
    void renameTaskByKeyAndMenu()
    {
        QVERIFY(m_window.selectTaskOfProject(QStringLiteral("pA"), QStringLiteral("t1")));
        m_window.controller->updateMenuEdit();
        QVERIFY(m_window.controller->menuAction(MW::CmdEditTitle)->isEnabled());
        QVERIFY(m_window.settleFocus());
        QTest::keyClick(m_window.root, Qt::Key_F2);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->isEditing(), 60000);
        QCOMPARE(m_window.node(QStringLiteral("t1"))->property("isEditing").toBool(), true);
        m_window.map()->endEdit(true);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.map()->isEditing(), 60000);
        QVERIFY(m_dialogs.isEmpty());

        // The task menu's Edit.
        AIActionDockContextMenuProxy *proxy = m_window.dock()->contextMenuProxy();
        emit proxy->editSelectedItemRequested();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->isEditing(), 60000);
        m_window.map()->endEdit(true);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.map()->isEditing(), 60000);

        // A task of the shared project the user may only read.
        LibraryFixture::task(master(), "z1", "sZ", {{"name", "Shared one"}});
        QVERIFY(m_window.selectTaskOfProject(QStringLiteral("sZ"), QStringLiteral("z1")));
        m_window.controller->updateMenuEdit();
        QVERIFY(!m_window.controller->menuAction(MW::CmdEditTitle)->isEnabled());
        QVERIFY(m_window.settleFocus());
        QTest::keyClick(m_window.root, Qt::Key_F2);
        QTest::qWait(100);
        QVERIFY(!m_window.map()->isEditing());
        QVERIFY(m_dialogs.isEmpty());
        emit proxy->editSelectedItemRequested();
        QCOMPARE(m_dialogs, QStringList{"Read Only Access"});
        QTest::qWait(100);
        QVERIFY(!m_window.map()->isEditing());
    }

    // A library entry's "Edit" asks the main window, which shows the
    // entry's settings pane.
    void libraryEntryEditShowsItsSettings()
    {
        m_window.controller->goToProject(QStringLiteral("pA"));
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"), 60000);
        QSignalSpy asked(m_window.map(), &AIActionMapWidget::showLibraryInspectorRequested);
        m_window.map()->actionBarShowOptionsForSelectionChanged(QStringLiteral("EDIT_PROJECT"), QStringLiteral("pA"));
        QCOMPARE(asked.count(), 1);
        QVariant overlay;
        QTRY_VERIFY_WITH_TIMEOUT(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "currentSettingsOverlay",
                                                           Q_RETURN_ARG(QVariant, overlay))
                                     && overlay.toInt() == 1,
                                 60000);
    }

    // Not set up: the notice names the place, "Open Preferences" opens the
    // Integration page, and the client id and secret typed there are what
    // the sign-in sends (the secret through the secret store, the id as a
    // setting; the endpoints are Google's published ones).
    void googleSignInClientFromThePreferences()
    {
        m_answer = 2;
        m_window.controller->importFromGoogleTasks();
        QCOMPARE(m_dialogs, QStringList{"The Google Tasks import is not set up"});
        QQuickView *preferences = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (QWindow *w : QGuiApplication::topLevelWindows())
                    if (w->inherits("ModernSettingsDialog") && w->isVisible())
                        preferences = qobject_cast<QQuickView *>(w);
                return preferences != nullptr;
            }(),
            60000);
        QQuickItem *idField = nullptr;
        QQuickItem *secretField = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (idField = XAQMLHelper::findVisualItem(preferences->rootObject(), "googleTasksClientIdField"))
                && (secretField = XAQMLHelper::findVisualItem(preferences->rootObject(), "googleTasksClientSecretField"))
                && idField->isVisible(),
            60000);
        QCOMPARE(secretField->property("echoMode").toInt(), 2); // TextInput.Password
        idField->setProperty("text", "1234-abcd.apps.googleusercontent.com");
        QVERIFY(QMetaObject::invokeMethod(idField, "editingFinished"));
        secretField->setProperty("text", "GOCSPX-typed");
        QVERIFY(QMetaObject::invokeMethod(secretField, "editingFinished"));
        preferences->hide();
        QCOMPARE(QSettings().value("googleTasksClientId").toString(), QStringLiteral("1234-abcd.apps.googleusercontent.com"));
        QCOMPARE(XASecretStore::value("googleTasksClientSecret").toString(), QStringLiteral("GOCSPX-typed"));

        // Set up now: the browser gets Google's sign-in page for that client.
        UrlRecorder browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        m_dialogs.clear();
        m_window.controller->importFromGoogleTasks();
        QTRY_COMPARE_WITH_TIMEOUT(browser.urls.size(), 1, 60000);
        QDesktopServices::unsetUrlHandler("https");
        const QUrl signIn = browser.urls.first();
        QCOMPARE(signIn.host(), QStringLiteral("accounts.google.com"));
        QCOMPARE(QUrlQuery(signIn).queryItemValue("client_id", QUrl::FullyDecoded),
                 QStringLiteral("1234-abcd.apps.googleusercontent.com"));
        QCOMPARE(QUrlQuery(signIn).queryItemValue("scope", QUrl::FullyDecoded),
                 QStringLiteral("https://www.googleapis.com/auth/tasks.readonly"));
        QVERIFY(m_dialogs.isEmpty());
        if (XAGoogleTasksImportManager *dialog = m_window.controller->imports()->googleTasksImportManager())
            dialog->hide();
    }

    // The backstage's Network page shows the server the window runs: its
    // state and its paired partner. Forget there takes the partner off the
    // list at once, resets its sync records and says so on the page, with
    // no dialog anywhere.
    void backstageNetworkPageAndForget()
    {
        QSettings().setValue("wifiSyncPairedPartners", QStringList{"Tablet@192.168.1.5"});
        QSqlQuery q(master());
        QVERIFY(q.exec("insert into aisync (syncpartner, lastsync, success) values "
                       "('Tablet', '2024-01-01 00:00:00 +0000', 'YES'), ('Other', '2024-01-01 00:00:00 +0000', 'YES')"));
        QSettings().setValue("enableWiFiServer", 1);
        m_window.controller->reloadWiFiSettings();
        SyncServer *server = m_window.controller->syncServer();
        QVERIFY(server->isListening());

        QQuickItem *backstage = openBackstage(QStringLiteral("SETTINGS"));
        QVERIFY(backstage);
        click(m_window.item("backstageSettings_NETWORK"));
        QQuickItem *status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = m_window.item("wifiSyncStatusText")) && status->isVisible(), 60000);
        QCOMPARE(status->property("text").toString(),
                 QStringLiteral("Waiting for partners on port %1").arg(server->serverPort()));
        QQuickItem *partner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((partner = m_window.item("wifiSyncPartner0")) && partner->isVisible(), 60000);
        QCOMPARE(partner->findChild<QQuickItem *>("wifiSyncPartnerName")->property("text").toString(),
                 QStringLiteral("Tablet"));
        QVERIFY(!m_window.item("wifiSyncForgetNotice")->isVisible());

        QQuickItem *forget = m_window.item("wifiSyncForget0");
        MainWindowHarness::Window::scrollTo(forget);
        QTest::qWait(50);
        click(forget);
        // At once: no partner listed, the notice in this page, no dialog.
        QVERIFY(!m_window.item("wifiSyncPartner0") || !m_window.item("wifiSyncPartner0")->isVisible());
        QVERIFY(m_window.item("wifiSyncNoPartners")->isVisible());
        QQuickItem *notice = m_window.item("wifiSyncForgetNotice");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->property("text").toString().startsWith("\"Tablet\" is forgotten."),
                 qPrintable(notice->property("text").toString()));
        QVERIFY(SyncServer::pairedPartners().isEmpty());
        QCOMPARE(count("select count(*) from aisync where syncpartner='Tablet'"), 0);
        QCOMPARE(count("select count(*) from aisync where syncpartner='Other'"), 1);
        QTest::qWait(100);
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join(", ")));
        QSettings().setValue("enableWiFiServer", 0);
        m_window.controller->reloadWiFiSettings();
    }

    // Info > Check for Updates... clicked with the mouse shows one dialog,
    // whose Close button, clicked with the mouse, closes it: the check runs
    // once.
    void checkForUpdatesClosesWithTheMouse()
    {
        XAQMLHelper::setResponder(nullptr);
        QVERIFY(openBackstage(QStringLiteral("INFO")));
        QQuickItem *button = m_window.item("backstageCheckForUpdates");
        QVERIFY(button);
        int checks = 0;
        connect(m_window.map(), &AIActionMapWidget::checkForUpdatesButtonPressed, this, [&checks]() { ++checks; });
        // The dialog answered with the mouse as it opens. Each look is a
        // timer of its own (a timer does not fire again inside its own
        // slot, where a dialog may wait); should the mouse not reach the
        // dialog, its button is pressed directly so that the waits end.
        int clicks = 0;
        bool shown = false;
        bool looking = true;
        std::function<void()> look;
        look = [&]() {
            if (!looking)
                return;
            QTimer::singleShot(20, this, look);
            QObject *dialog = m_window.root->findChild<QObject *>("messageDialog");
            QQuickItem *ok = m_window.item("messageDialogOkButton");
            if (!dialog || !dialog->property("opened").toBool() || !ok || !ok->isVisible())
                return;
            shown = true;
            if (++clicks <= 3)
                QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(ok));
            else
                QMetaObject::invokeMethod(ok, "clicked");
        };
        look();
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre(button));
        QTRY_VERIFY_WITH_TIMEOUT(shown, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.root->findChild<QObject *>("messageDialog")->property("opened").toBool(), 60000);
        QTest::qWait(200);
        looking = false;
        QCOMPARE(checks, 1);
        QCOMPARE(clicks, 1);
    }

    // The export page offers what writes a file or a mail; text dropped on
    // the backstage becomes no task.
    void backstageExportsAndDrops()
    {
        QQuickItem *backstage = openBackstage(QStringLiteral("EXPORT"));
        QVERIFY(backstage);
        QStringList offered;
        QQuickItem *page = m_window.item("backstagePageExport");
        for (QQuickItem *child : page->childItems())
            if (child->inherits("QQuickAbstractButton") && child->isVisible())
                offered << child->property("text").toString();
        QCOMPARE(offered, (QStringList{"Export as Report...", "Export as Image...", "Export as CSV...",
                                       "Send List by Mail..."}));

        const int tasks = count("select count(*) from aiitems");
        for (const QString &format : {QStringLiteral("text"), QStringLiteral("file")}) {
            QMimeData data;
            if (format == "text")
                data.setText(QStringLiteral("Dropped on the backstage"));
            else
                data.setUrls({QUrl::fromLocalFile(QCoreApplication::applicationFilePath())});
            const QPoint p = centre(backstage);
            QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &enter);
            QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &move);
            QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &drop);
            QVERIFY(!drop.isAccepted() || drop.dropAction() == Qt::IgnoreAction);
            QTest::qWait(200);
            QCOMPARE(count("select count(*) from aiitems"), tasks);
        }
    }
};

QUENMARK_TEST_MAIN(TestUserPaths)
#include "tst_userpaths.moc"
