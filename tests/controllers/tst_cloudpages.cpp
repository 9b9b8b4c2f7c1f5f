// The work area's cloud pages on the real window: the cloud sync
// controller's nine signals reaching the library menu and the login page,
// the account handler's page switches and relays, and the sharing page's
// state by sign-in and list.
#include "FakeCloudServer.h"
#include "MainWindowHarness.h"
#include "TestDatabase.h"

#include "controllers/bars/WorkAreaBarsController.h"
#include "core/XANotices.h"
#include "preferences/XASecretStore.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "sync/XAPrivateCloudSyncController.h"
#include "controllers/taskpanel/TaskPanelController.h"

#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// Drives the cloud pages of a real main window and reads the results back from QML items found by
// object name. The simpler tests emit signals of the sync controller or the account handler by
// hand and compare item properties; the fuller ones run a FakeCloudServer on the local machine and
// let the controller sign in, pull and push against it. Qt Test runs init before and cleanup after
// each test and each data row, so a test starts with a newly opened window whose cloud pages are
// already made. Sign-in state travels through QSettings and the secret store, which have to be
// filled before the connection is reloaded.
class TestCloudPages : public QObject
{
    Q_OBJECT

    XAPrivateCloudSyncController *cloud() const { return m_window.map()->privateCloudSyncController(); }
    // Asked of the window at each call, as cloud() is, and not kept in a member: some tests close
    // and open the window halfway, and a stored pointer would then belong to the window that is
    // gone.
    AICloudLoginInspectorHandler *account() const { return m_window.map()->cloudLoginHandler(); }
    // The item must exist, since its pointer is used unchecked. A property name the item doesn't
    // have yields an invalid QVariant, which converts to 0 or false, so a check for 0 means
    // something only next to one that saw another value.
    QVariant menu(const char *property) const { return m_window.item("menu_content_")->property(property); }
    // Usable only once the cloud pages are made: item() gives null for the login page before that,
    // as the tests that open a window without the pages check first.
    QVariant login(const char *property) const { return m_window.item("cloudLoginPicker")->property(property); }
    QString sharePage() const { return m_window.item("cloudSharePicker")->property("currentPage").toString(); }

    // Signs in without a service: the stored address, access uid and token are enough for the
    // window to count as signed in, and nothing needs to answer at the address. Tests that
    // exchange data use signInTo or the login form instead.
    void signIn()
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", "127.0.0.1");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/test");
        XASecretStore::setValue("prefPrivateCloudToken", "tok-1");
        // Comes last, so that the reload finds the values stored above.
        cloud()->reloadSyncConnection();
    }

private slots:
    void initTestCase()
    {
        // Registered types can be carried by queued signals and recorded by signal spies. Once for
        // the process is enough, hence here and not in init.
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        // Answers the dialogs with 0 in place of a user, so that none waits for a click. It is set
        // before the window opens; a test that needs another button installs its own responder
        // over this one.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
        QVERIFY(cloud());
        QVERIFY(m_window.item("menu_content_"));
        // The cloud pages are made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "cloudPickers"));
        // Both pages come from the one cloudPickers call, and they must be there as soon as it
        // returns: no event loop runs in between.
        QVERIFY(m_window.item("cloudLoginPicker"));
        QVERIFY(m_window.item("cloudSharePicker"));
    }

    // Qt Test calls this after a failed test too, so the token doesn't stay behind and let the
    // next window start signed in.
    void cleanup()
    {
        // Dropped before the window closes: some tests install a responder that holds a reference
        // to a local list, and that list is gone by the time cleanup runs.
        XAQMLHelper::setResponder(nullptr);
        XASecretStore::remove("prefPrivateCloudToken");
        m_window.close();
    }

    void backlogAndIndicators()
    {
        // The first number is the pull backlog and the second the push backlog: (3, 5) must read
        // as pull 3 and push 5. Two different values are used so that a swap would show.
        emit cloud()->cloudSyncStatusUpdate(3, 5);
        QCOMPARE(menu("cloudSyncPushBacklog").toInt(), 5);
        QCOMPARE(menu("cloudSyncPullBacklog").toInt(), 3);
        // Polled, unlike the counts above, which must be right the moment the signal returns.
        QTRY_VERIFY(m_window.item("libraryCloudStatus")->isVisible());
        // Neither a start nor a change of the connection may touch the counts: push still reads 5
        // afterwards. Only the completed signal sets both back to 0.
        emit cloud()->cloudSyncStarted();
        emit cloud()->cloudSyncConnectionStatusChanged();
        QCOMPARE(menu("cloudSyncPushBacklog").toInt(), 5);
        emit cloud()->cloudSyncCompleted();
        QCOMPARE(menu("cloudSyncPushBacklog").toInt(), 0);
        QCOMPARE(menu("cloudSyncPullBacklog").toInt(), 0);

        // Check and list run on both the menu and the login page.
        emit cloud()->cloudSyncUpdateCheckStarted();
        emit cloud()->cloudSyncUpdateListStarted();
        // Checked without waiting, so both pages have to be reached while the signals are being
        // emitted.
        QVERIFY(menu("cloudSyncInCheckRequest").toBool() && login("cloudSyncInCheckRequest").toBool());
        QVERIFY(menu("cloudSyncInListRequest").toBool() && login("cloudSyncInListRequest").toBool());
        emit cloud()->cloudSyncUpdateCheckCompleted();
        emit cloud()->cloudSyncUpdateListCompleted();
        QVERIFY(!menu("cloudSyncInCheckRequest").toBool() && !login("cloudSyncInCheckRequest").toBool());
        QVERIFY(!menu("cloudSyncInListRequest").toBool() && !login("cloudSyncInListRequest").toBool());

        // The indicators are the bars' cloud pages: the menu and the login
        // page follow it whatever their items are named.
        WorkAreaBarsController *bars = m_window.map()->bars();
        QQuickItem *library = m_window.item("menu_content_");
        // With its name changed, the menu can't be found by a lookup. Signals sent now arrive only
        // if the pages follow the bars' cloud object instead.
        library->setObjectName("menu_content_away");
        emit cloud()->cloudSyncUpdateCheckStarted();
        emit cloud()->cloudSyncStatusUpdate(1, 2);
        // The name is put back before anything is read, because menu() finds the item by it.
        library->setObjectName("menu_content_");
        QVERIFY(bars->cloud()->cloudSyncInCheckRequest() && login("cloudSyncInCheckRequest").toBool());
        QVERIFY(menu("cloudSyncInCheckRequest").toBool());
        // The signal sent while the name was away carried (1, 2): pull 1 and push 2, both in the
        // bars' object and in the menu.
        QCOMPARE(bars->cloud()->cloudSyncPushBacklog(), 2);
        QCOMPARE(menu("cloudSyncPushBacklog").toInt(), 2);
        QCOMPARE(menu("cloudSyncPullBacklog").toInt(), 1);
        emit cloud()->cloudSyncUpdateCheckCompleted();
        QVERIFY(!login("cloudSyncInCheckRequest").toBool() && !menu("cloudSyncInCheckRequest").toBool());
    }

    // The two rows go straight into the queue table by SQL, so no signal tells of them. The
    // restart has to find them there and announce them: the push backlog goes from 0 to 2.
    void restartAnnouncesTheQueue()
    {
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("insert into aisyncdispatch (action, tablename, uid) values ('INSERT', 'aiitems', 't1')"));
        QVERIFY(q.exec("insert into aisyncdispatch (action, tablename, uid) values ('UPDATE', 'aiitems', 't2')"));
        m_window.map()->privateCloudSyncRestart();
        QTRY_COMPARE(menu("cloudSyncPushBacklog").toInt(), 2);
    }

    void tokenAndResetsShowNotLoggedIn()
    {
        // Moves the sharing page away from NOT-LOGGED-IN first; otherwise the check after the
        // signal would pass even if the signal did nothing. The blocks below prepare the page the
        // same way.
        emit account()->sharePickerShowPage("MEMBERS");
        QCOMPARE(sharePage(), QStringLiteral("MEMBERS"));
        // Even a valid token sends the sharing page to NOT-LOGGED-IN, while the login page goes to
        // STATUS. The sharing page gets its real state later, from the handler's own page signal.
        emit cloud()->cloudSyncUpdateBaseTokenValid(true);
        QVERIFY(login("baseTokenValid").toBool());
        QCOMPARE(login("currentPage").toString(), QStringLiteral("STATUS"));
        QCOMPARE(sharePage(), QStringLiteral("NOT-LOGGED-IN"));

        emit account()->sharePickerShowPage("NON-SHAREABLE");
        // The arguments must land in the form: the server and the e-mail in their text fields, and
        // false as an unticked SSL box.
        emit account()->pickerResetLoginWithEmail("cloud.example.org", false, "a@x.org", true);
        QCOMPARE(login("currentPage").toString(), QStringLiteral("LOGIN"));
        QCOMPARE(m_window.item("cloudLoginServer")->property("text").toString(), QStringLiteral("cloud.example.org"));
        QCOMPARE(m_window.item("cloudLoginEmail")->property("text").toString(), QStringLiteral("a@x.org"));
        QVERIFY(!m_window.item("cloudLoginSSL")->property("checked").toBool());
        QCOMPARE(sharePage(), QStringLiteral("NOT-LOGGED-IN"));

        emit account()->pickerShowPage("STATUS");
        QCOMPARE(login("currentPage").toString(), QStringLiteral("STATUS"));
        emit account()->sharePickerShowPage("MEMBERS");
        // Filled in so that the reset has something to clear. The plain reset must empty the
        // password and send the sharing page back as well.
        m_window.item("cloudLoginPassword")->setProperty("text", "secret");
        emit account()->pickerResetLogin();
        QCOMPARE(m_window.item("cloudLoginPassword")->property("text").toString(), QString());
        QCOMPARE(sharePage(), QStringLiteral("NOT-LOGGED-IN"));
    }

    void shareStatusInvalidatesAndRebuildsTheTopBar()
    {
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        // Kept to compare after each rebuild: a change of the share status has to rebuild the bar
        // without losing the title of the shown project.
        const QString title = bar->property("projectTitle").toString();
        QVERIFY(!title.isEmpty());
        // The invalidations are only counted here.
        QObject::disconnect(map, &AIActionMapWidget::projectInvalidated, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::contextInvalidated, nullptr, nullptr);
        // The spies are made after the disconnects and must stay there: a disconnect with a null
        // receiver drops each connection of that signal, and a spy is one of them.
        QSignalSpy projects(map, &AIActionMapWidget::projectInvalidated);
        QSignalSpy contexts(map, &AIActionMapWidget::contextInvalidated);
        for (MemberModel::MemberOptions type : {MemberModel::MemberOptionContext, MemberModel::MemberOptionProject}) {
            // Made anew in each pass, so it counts from 0, and each status change must rebuild the
            // bar exactly once.
            QSignalSpy rebuilt(map->bars(), &WorkAreaBarsController::topBarChanged);
            emit account()->shareStatusChanged("pA", type);
            QCOMPARE(rebuilt.count(), 1);
            QCOMPARE(bar->property("projectTitle").toString(), title);
        }
        // One each after two passes: the context type raised only the context signal and the
        // project type only the project signal. Had both types raised both signals, each count
        // would be 2.
        QCOMPARE(contexts.count(), 1);
        QCOMPARE(projects.count(), 1);
        QCOMPARE(contexts.at(0).at(0).toString(), QStringLiteral("pA"));
    }

    // Emits the handler's requests and counts the map widget's signals of the same names. The
    // counts are compared without waiting, so the relay has to be direct.
    void accountRequestsAreRelayed()
    {
        AIActionMapWidget *map = m_window.map();
        // The receivers empty tables and open windows: only the relays count.
        QObject::disconnect(map, &AIActionMapWidget::resetAllTablesRequested, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::reloadPrivateSyncConnectionRequested, nullptr, nullptr);
        QObject::disconnect(map, &AIActionMapWidget::showPrivateSyncSettingsRequested, nullptr, nullptr);
        // Made after the disconnects, which would otherwise cut the spies off together with the
        // real receivers.
        QSignalSpy reset(map, &AIActionMapWidget::resetAllTablesRequested);
        QSignalSpy reload(map, &AIActionMapWidget::reloadPrivateSyncConnectionRequested);
        QSignalSpy settings(map, &AIActionMapWidget::showPrivateSyncSettingsRequested);
        emit account()->resetAllTablesRequested();
        // The argument has to pass through the relay unchanged, so the check below reads -1 back
        // from the map widget's signal.
        emit account()->reloadPrivateSyncConnectionRequested(-1);
        emit account()->showPrivateSyncSettingsRequested();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(reload.at(0).at(0).toInt(), -1);
        QCOMPARE(settings.count(), 1);
    }

    void sharePageBySignInAndList_data()
    {
        // The type is an int here and is cast to MemberModel::MemberOptions in the test. In the
        // members column, -1 stands for no member model at all, which differs from 0, a model
        // without rows as the Inbox has it.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("members");
        QTest::newRow("signed out") << false << "pA" << 0 << "NOT-LOGGED-IN" << -1;
        QTest::newRow("own project") << true << "pA" << 0 << "MEMBERS" << 1;
        QTest::newRow("inbox") << true << "GLOBAL INBOX" << 0 << "MEMBERS" << 0;
        QTest::newRow("global list") << true << "GLOBAL TODAY" << 0 << "NON-SHAREABLE" << -1;
        QTest::newRow("review list") << true << "INTERNAL REVIEW ALL" << 0 << "NON-SHAREABLE" << -1;
        QTest::newRow("context list") << true << "" << 1 << "NON-SHAREABLE" << -1;
    }

    void sharePageBySignInAndList()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, uid);
        QFETCH(int, type);
        QFETCH(QString, page);
        QFETCH(int, members);
        // The signed-out row needs nothing done: cleanup removed the token after the test before.
        if (signedIn)
            signIn();
        // Made before the call, since the handler sends the page while it handles the selection.
        // Exactly one page signal is allowed: a second would mean that the page was switched twice
        // for one selection.
        QSignalSpy pages(account(), &AICloudLoginInspectorHandler::sharePickerShowPage);
        account()->setMemberModelNeedsRefreshWithType(uid, MemberModel::MemberOptions(type));
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toString(), page);
        QCOMPARE(sharePage(), page);
        MemberModel *model = account()->memberModel();
        // Tells a missing model from an empty one: null gives -1, as in the signed-out row, and
        // the Inbox's model gives 0.
        QCOMPARE(model ? model->rowCount() : -1, members);
        // The same selection again changes nothing.
        account()->setCurrentSelection(uid, MemberModel::MemberOptions(type));
        QCOMPARE(pages.count(), 1);
    }

    // "Share" from the library before the cloud pages were ever made (they
    // are made when first asked for): the sign-in checked earlier still
    // decides between the sharing page and the login page.
    void shareBeforeThePagesExistFollowsTheSignIn_data()
    {
        QTest::addColumn<bool>("tokenValid");
        QTest::addColumn<QString>("shownPage");
        QTest::newRow("signed in") << true << "cloudSharePicker";
        QTest::newRow("sign-in refused") << false << "cloudLoginPicker";
    }

    void shareBeforeThePagesExistFollowsTheSignIn()
    {
        QFETCH(bool, tokenValid);
        QFETCH(QString, shownPage);
        // init has already made the cloud pages in its window, so a new one is opened in which
        // they don't exist. The check two lines down confirms it.
        m_window.close();
        QVERIFY(m_window.open());
        QVERIFY(!m_window.item("cloudLoginPicker"));
        QSettings().setValue("prefPrivateCloudEmail", "me@example.org");
        // The result of the token check arrives while no login page exists to take it. It has to
        // be kept and handed to the page when Share makes it, which the baseTokenValid comparison
        // below verifies for both rows.
        m_window.map()->privateCloudSyncUpdateBaseTokenValid(tokenValid);
        m_window.map()->actionBarShowOptionsForSelectionChanged("SHARE_PROJECT", "pA");
        // Looked up without waiting: Share has to make the pages before it returns, though the
        // chosen one may become visible later.
        QVERIFY(m_window.item("cloudLoginPicker"));
        QCOMPARE(login("baseTokenValid").toBool(), tokenValid);
        // The timeout is a limit and not a pause: the macro polls and goes on as soon as the
        // condition holds. A slow machine gets its minute, and a fast one loses nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item(qPrintable(shownPage))->isVisible(), 60000);
        // The page that must stay hidden. Checking it too catches a Share that opens both.
        const QString other = shownPage == "cloudSharePicker" ? "cloudLoginPicker" : "cloudSharePicker";
        QVERIFY(!m_window.item(qPrintable(other))->isVisible());
        QSettings().remove("prefPrivateCloudEmail");
    }

    // The menu's cloud line opens the account page; the share command the
    // sharing page; a press outside closes them.
    void pagesOpenAndClose()
    {
        // A backlog makes the menu's cloud line appear; without it there is no visible line to
        // click.
        emit cloud()->cloudSyncStatusUpdate(2, 7);
        QQuickItem *line = m_window.item("libraryCloudStatus");
        QTRY_VERIFY(line->isVisible());
        // Invoked by name, which runs the item's handler without a mouse event, so the test
        // doesn't depend on where the line lies in the window.
        QMetaObject::invokeMethod(line, "clicked");
        QQuickItem *loginPage = m_window.item("cloudLoginPicker");
        QTRY_VERIFY(loginPage->isVisible());
        // Each page hangs from the bar above on a popover balloon, its
        // handle up and clear of the page's title.
        const auto hangsOnABalloon = [](QQuickItem *page, const char *balloonName, const char *titleName) {
            QQuickItem *balloon = XAQMLHelper::findVisualItem(page, balloonName);
            QQuickItem *title = XAQMLHelper::findVisualItem(page, titleName);
            // The balloon must cover the page exactly in width and height and show its handle, and
            // the title must start at least 16 below the page's top: a title at 15 fails.
            return balloon && title && balloon->inherits("XAPopOverItem") && balloon->property("showHandle").toBool()
                   && balloon->property("direction").toInt() == 1 && balloon->width() == page->width()
                   && balloon->height() == page->height() && title->mapToItem(page, QPointF(0, 0)).y() >= 8 + 8;
        };
        QVERIFY(hangsOnABalloon(loginPage, "cloudLoginPickerBalloon", "cloudLoginTitle"));
        emit cloud()->cloudSyncUpdateListStarted();
        // Pictures are taken only when the variable is set, and the relative name puts them in the
        // working directory. The pause gives the window time to draw its present state before it
        // is grabbed.
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-login.png"));
        }
        // Called while the login page is open. That page must be hidden by the time the call
        // returns, so that the two never stand over each other.
        m_window.map()->showShareOnCloudPicker();
        QVERIFY(!loginPage->isVisible());
        QQuickItem *sharePage = m_window.item("cloudSharePicker");
        QTRY_VERIFY(sharePage->isVisible());
        QVERIFY(hangsOnABalloon(sharePage, "cloudSharePickerBalloon", "cloudShareTitle"));
        // Nobody is signed in during this test, so the sharing page offers its login button
        // instead of the members.
        QQuickItem *loginButton = m_window.item("cloudShareLoginButton");
        QVERIFY(loginButton->isVisible());
        // The page is as tall as its texts and button, with its margin below.
        const QRectF button = loginButton->mapRectToItem(sharePage, loginButton->boundingRect());
        // The button must end inside the page with less than 40 left below it. On a page 300 high,
        // a bottom edge at 270 leaves 30 and passes; one at 250 leaves 50 and fails, as the page
        // would be too tall for its content.
        QVERIFY(button.bottom() < sharePage->height());
        QVERIFY(sharePage->height() - button.bottom() < 40);
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-share.png"));
        }
        QQuickItem *area = m_window.item("mapLayoutItem");
        QMetaObject::invokeMethod(area, "hideAllPicker");
        QVERIFY(!m_window.item("cloudSharePicker")->isVisible());
    }

    // Signed in: the account page with its tabs, the sync's last failure,
    // and the sharing page's members and invite form.
    void accountAndSharePages()
    {
        signIn();
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("insert into aiprojects (uid, name) values ('pS', 'Garden')"));
        QVERIFY(q.exec("insert into aiitems (uid, name, aiprojects_uid) values ('tS', 'Plant roses', 'pS')"));
        // A logged change for the activity tab below, which expects at least one entry.
        QVERIFY(q.exec("insert into aisynclog (uid, changetype, tablename, dts) values "
                       "('tS', 'INSERT', 'aiitems', '2099-01-01 09:00:00 +0000')"));
        m_window.map()->showCloudLoginPicker();
        QQuickItem *loginPage = m_window.item("cloudLoginPicker");
        QTRY_VERIFY(loginPage->isVisible());
        QTRY_COMPARE(login("currentPage").toString(), QStringLiteral("STATUS"));
        QVERIFY(m_window.item("cloudLoginTabs")->isVisible());
        QVERIFY(m_window.item("cloudLoginLogoutButton")->isVisible());
        // Not signed in to a live server: no invitations, no status service.
        QTRY_VERIFY(m_window.item("cloudInvitationEmpty")->isVisible());
        const char *tabs[] = {"invitations", "activity", "status"};
        // The index is the page's tab number: 0 invitations, 1 activity, 2 status. The names in
        // the array serve only for the picture files.
        for (int tab = 0; tab < 3; ++tab) {
            loginPage->setProperty("currentTab", tab);
            if (tab == 1) {
                // At least 1 and not exactly 1, so that other logged changes don't break the test.
                QTRY_VERIFY(m_window.item("cloudActivityList")->property("count").toInt() >= 1);
                QVERIFY(!m_window.item("cloudActivityEmpty")->isVisible());
            }
            if (tab == 2)
                QTRY_VERIFY(m_window.item("cloudUptimeEmpty")->isVisible());
            if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
                QTest::qWait(200);
                QVERIFY(m_window.root->grabWindow().save(QStringLiteral("cloud-account-%1.png").arg(tabs[tab])));
            }
        }
        // A failed sync request shows its reason on the page.
        QQuickItem *failure = m_window.item("cloudLoginSyncFailure");
        // Nothing is expected to answer on this port, so the check has to fail. Only the setting
        // is changed, without a reload of the connection.
        QSettings().setValue("prefPrivateCloudServer", "127.0.0.1:1");
        cloud()->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 60000);
        // Being visible isn't enough: the line must carry a reason.
        QVERIFY(!failure->property("text").toString().isEmpty());

        // The sharing page of the project: two members and the invite form.
        account()->setCurrentSelection("pS", MemberModel::MemberOptionProject);
        QCOMPARE(account()->sharePageName(), QStringLiteral("MEMBERS"));
        // Two invitations to the new project give the two rows expected below. The second has an
        // apostrophe both in the name and in the address, which would break any SQL put together
        // without quoting or binding.
        account()->inviteButtonPressed("Bob Stone", "bob@example.org", 0);
        account()->inviteButtonPressed("Oona O'Neil", "o'neil@example.org", 1);
        m_window.map()->showShareOnCloudPicker();
        QQuickItem *sharePicker = m_window.item("cloudSharePicker");
        QTRY_VERIFY(sharePicker->isVisible());
        QTRY_COMPARE(m_window.item("cloudShareMembers")->property("count").toInt(), 2);
        QVERIFY(m_window.item("cloudShareInviteForm")->isVisible());
        // An address already shared is not invited again.
        m_window.item("cloudShareInviteEmail")->setProperty("text", "O'NEIL@example.org");
        // The address in the form differs from the stored one only in case, O'NEIL against o'neil,
        // and must count as the same. The page says so and the model keeps its two rows.
        QMetaObject::invokeMethod(sharePicker, "invite");
        QCOMPARE(sharePicker->property("inviteMessage").toString(), QStringLiteral("Already invited."));
        QCOMPARE(account()->memberModel()->rowCount(), 2);
        // Only fills the form, so that the picture shows it in use; this invitation is never sent.
        m_window.item("cloudShareInviteName")->setProperty("text", "Carla");
        m_window.item("cloudShareInviteEmail")->setProperty("text", "carla@example.org");
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-share-members.png"));
        }
    }

    // Two accounts share a project through the service: Ann (owner) and
    // Bob (member, this window), who shows the joined project. Ann takes
    // Bob off the project (or Bob logs out): the project leaves the window
    // with a notice, the Inbox is shown, and a task Bob adds then is filed
    // in the Inbox, never in the project that is gone.
    void withdrawnShareLeavesTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the owner withdraws the share") << "withdrawn";
        QTest::newRow("the member logs out") << "log out";
    }

    void withdrawnShareLeavesTheWindow()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        // Declared after the directory and therefore destroyed before it, so the service has let
        // go of its database file by the time the directory is deleted.
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        server.addAccount("ann@example.org", "pw-ann"); // db1
        server.addAccount("bob@example.org", "pw-bob"); // db2
        // Ann's project, its task, and her invitation of Bob.
        server.addChange("aiprojects", "pGarden", "INSERT", {{"uid", "pGarden"}, {"name", "Garden"}}, "DESKTOP/ann", "db1");
        server.addChange("aiitems", "gDig", "INSERT",
                         {{"uid", "gDig"}, {"name", "Dig the bed"}, {"aiprojects_uid", "pGarden"}, {"comment", ""}},
                         "DESKTOP/ann", "db1");
        // The invitation is a row in the owner's base. Its accessuid names the shared project and
        // its e-mail address the invited account; it stays UNVERIFIED until the member accepts.
        server.addChange("aisyncmembers", "mBob", "INSERT",
                         {{"uid", "mBob"}, {"accesstype", "PROJECT;1"}, {"accessuid", "pGarden"}, {"name", "Bob"},
                          {"email", "bob@example.org"}, {"status", "UNVERIFIED"}},
                         "DESKTOP/ann", "db1");
        QList<XAMessageSink::Message> notices;
        // Collects the notices in a list instead of showing them, so the test can count them and
        // read their texts.
        setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
        // The hook holds a reference to the local list, and a failing check returns from the test
        // at once. The guard removes the hook on each way out, and as it is declared after the
        // list, it runs before the list is destroyed.
        auto unhook = qScopeGuard([]() { setNoticeHook(nullptr); });
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; }); // Logout

        // Bob signs in and accepts; the joined project comes with the pull.
        QSettings settings;
        // The port is known only once the service has started, so the address can't be stored any
        // earlier.
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(server.port()));
        settings.setValue("prefPrivateCloudUseSSL", "0");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/bob");
        settings.setValue("prefPrivateCloudEmail", "bob@example.org");
        XASecretStore::setValue("prefPrivateCloudToken", server.tokenOf("bob@example.org"));
        QVERIFY(cloud()->reloadSyncConnection());
        // Takes out the pause between pushes, which would only lengthen the test.
        cloud()->setPushSpacing(0);
        // Names the owner's base, db1, where the invitation row lies, and not the member's own
        // base.
        cloud()->acceptInvitation("mBob", "db1");
        QTRY_COMPARE_WITH_TIMEOUT(server.memberStatus("mBob"), QStringLiteral("ACCEPTED"), 60000);
        const auto stored = [](const QString &sql) { return TestDatabase::scalar(sql).toInt(); };
        // Asked for only after the service has recorded the acceptance, so that this check can
        // already bring the shared project and its task.
        cloud()->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiitems where uid='gDig'"), 1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiprojects where uid='pGarden'"), 1, 60000);
        // The sync is at rest only when all four hold. A row may have left one stage and wait in
        // the next: a pull can be over while its records still wait to be applied, so testing the
        // pull alone would go on too early.
        const auto rest = [this]() {
            return !cloud()->pushActive() && cloud()->pushBacklog() == 0 && !cloud()->pullBusy()
                   && cloud()->applyBacklog() == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rest(), 60000);
        // Selects the project as a choice in the library would. The task's node has to be on
        // screen before the share ends, or its disappearance later would prove nothing.
        emit m_window.map()->projectSelectionChanged("S", "pGarden");
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("gDig"), 60000);
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pGarden"));

        if (how == "withdrawn") {
            server.removeMember("mBob");
            cloud()->checkCloudForUpdates();
        } else {
            // The log-out asks for confirmation, and the responder set above answers it with 1.
            account()->logoutButtonPressed();
        }
        // Waits for the project's row to go first; the window and the notice are checked after
        // that, each with its own wait.
        QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiprojects where uid='pGarden'"), 0, 60000);
        // The project leaves the window, and the user is told.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.node("gDig"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 60000);
        QCOMPARE(notices.first().text, QStringLiteral("“Garden” Is Gone"));
        QVERIFY(notices.first().informativeText.contains("The Inbox is shown instead"));

        // A task added now is the Inbox's; nothing names the project.
        const QString added = m_window.dock()->addNewItem(-1, 0, false, "After the share", true);
        // A non-empty uid means that the task was made. It must be filed under the Inbox even
        // though the window showed the project until a moment ago.
        QVERIFY(!added.isEmpty());
        QCOMPARE(TestDatabase::scalar("select aiprojects_uid from aiitems where uid=?", {added}).toString(),
                 QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(stored("select count(*) from aiitems where aiprojects_uid='pGarden'"), 0);
        // Nor can any write: a task filed straight into the project is refused.
        QVERIFY(m_window.model()->appendRowToCollection("pGarden", "late", QString(), QString(), QString(), QString(),
                                                        QString(), QString())
                    .isEmpty());
        // The second way to add a row, with the project given as an argument. An empty uid is the
        // refusal here too, and the count below confirms that neither attempt left a row behind.
        QVERIFY(m_window.model()->appendRowAsSibling(-1, QModelIndex(), -1, "late", QString(), QString(), "pGarden", false)
                    .isEmpty());
        QCOMPARE(stored("select count(*) from aiitems where aiprojects_uid='pGarden'"), 0);
        // Gives a second notice time to arrive. Without the pause, the check for exactly one would
        // pass before a late duplicate could show.
        QTest::qWait(300);
        QCOMPARE(notices.size(), 1);
        settings.remove("prefPrivateCloudServer");
    }

    // Signed in to a service that has an invitation and a status page: the
    // tabs list them, and Accept answers the invitation.
    void accountTabsFromTheService()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        server.addAccount("ann@example.org", "pw-ann");
        server.addAccount("bob@example.org", "pw-bob");
        server.addChange("aisyncmembers", "m1", "INSERT",
                         {{"uid", "m1"}, {"accesstype", "PROJECT;0"}, {"accessuid", "pG"}, {"name", "Garden"},
                          {"email", "bob@example.org"}, {"status", "UNVERIFIED"}},
                         "DESKTOP/ann", "db1");
        // The reply the status tab is built from: its subheadtitle becomes the header, and its two
        // page descriptions become the two entries counted below. The key has to match the one
        // stored in the settings further down.
        server.setStatusPage("k-1", R"({"page": {"subheadtitle": "All Systems Operational", "subheadinfo": "Updated a minute ago"},
            "pagedescriptions": [{"name": "Sync", "lastAPIStatus": {"serviceStatus": 10}},
                                 {"name": "Sharing", "lastAPIStatus": {"serviceStatus": 20}}]})");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        QSettings settings;
        // The status page is served by the same fake service, only under another path.
        settings.setValue("cloudStatusServiceURL", "http://" + host + "/uptime/json/");
        settings.setValue("cloudStatusServiceKey", "k-1");
        settings.setValue("prefPrivateCloudServer", host);
        settings.setValue("prefPrivateCloudUseSSL", "0");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/bob");
        settings.setValue("prefPrivateCloudEmail", "bob@example.org");
        XASecretStore::setValue("prefPrivateCloudToken", server.tokenOf("bob@example.org"));
        cloud()->reloadSyncConnection();

        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QQuickItem *loginPage = m_window.item("cloudLoginPicker");
        QTRY_VERIFY(loginPage->isVisible());
        QTRY_COMPARE(login("currentPage").toString(), QStringLiteral("STATUS"));
        // The Accept button belongs to a list entry, so it is looked up only after the list
        // reports one invitation.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.item("cloudInvitationList")->property("count").toInt(), 1, 60000);
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-account-invitation-listed.png"));
        }
        QQuickItem *accept = m_window.item("cloudInvitationAccept");
        QVERIFY(accept && accept->isVisible());
        QMetaObject::invokeMethod(accept, "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(server.memberStatus("m1"), QStringLiteral("ACCEPTED"), 60000);
        // Looked up again at each poll, as the item may not exist until the answered invitation is
        // shown anew; the null test keeps the condition valid until then.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("cloudInvitationRemove") && m_window.item("cloudInvitationRemove")->isVisible(), 60000);

        // Switched by number, as in accountAndSharePages: 2 is the status tab.
        loginPage->setProperty("currentTab", 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.item("cloudUptimeList")->property("count").toInt(), 2, 60000);
        QTRY_COMPARE(m_window.item("cloudLoginUptimeHeader")->property("text").toString(),
                     QStringLiteral("All Systems Operational"));
        QVERIFY(!m_window.item("cloudUptimeEmpty")->isVisible());
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-account-status-listed.png"));
        }
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "hideAllPicker");
        // Removed because the service ends with this test; a later window would otherwise ask an
        // address where nothing answers.
        settings.remove("cloudStatusServiceURL");
        settings.remove("cloudStatusServiceKey");
    }

    // A new user logs in from the page (Merge): the window's controller
    // reloads the connection and pushes the local rows; Log Out clears it.
    void loginAndLogoutFromThePage()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        server.addAccount("ann@example.org", "pw-ann");
        QStringList dialogs;
        // Records the first text of each dialog and answers 1, which merges at the login and
        // confirms at the log-out. One answer serves both dialogs.
        XAQMLHelper::setResponder([&dialogs](const QString &, const QStringList &texts) {
            dialogs << texts.value(0);
            return 1; // Merge, Logout
        });
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudLoginPicker")->isVisible());
        // Fills the form as a user would, so that the page's own path to the handler is tested and
        // not only the handler.
        m_window.item("cloudLoginServer")->setProperty("text", QStringLiteral("127.0.0.1:%1").arg(server.port()));
        m_window.item("cloudLoginSSL")->setProperty("checked", false);
        m_window.item("cloudLoginEmail")->setProperty("text", "ann@example.org");
        m_window.item("cloudLoginPassword")->setProperty("text", "pw-ann");
        QMetaObject::invokeMethod(m_window.item("cloudLoginButton"), "clicked");
        // Compared right after the click: the password has to leave the form at once, not when the
        // service answers.
        QCOMPARE(m_window.item("cloudLoginPassword")->property("text").toString(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 60000);
        // Exactly one dialog so far, and it was already shown when the controller began to count
        // as logged in.
        QCOMPARE(dialogs, QStringList{"Cloud Login Successful"});
        // The local rows have to reach the service through the merge. At least 2 is enough, so the
        // test doesn't depend on how many rows the library starts with.
        QTRY_VERIFY_WITH_TIMEOUT(server.storedCount() >= 2, 60000);
        QCOMPARE(login("currentPage").toString(), QStringLiteral("STATUS"));
        // One click must cause one login request; a second would mean that the form is connected
        // twice or that the login is repeated.
        QCOMPARE(server.requestsTo("loginuser.php").size(), 1);

        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudLoginLogoutButton")->isVisible());
        QMetaObject::invokeMethod(m_window.item("cloudLoginLogoutButton"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!cloud()->isLoggedIn(), 60000);
        QCOMPARE(dialogs.last(), QStringLiteral("Logout from Cloud"));
        // Logging out must also empty the queue, or changes waiting for this account could be
        // pushed after the next sign-in.
        QTRY_COMPARE_WITH_TIMEOUT(TestDatabase::rowCount("aisyncdispatch"), 0, 60000);
        QCOMPARE(login("currentPage").toString(), QStringLiteral("LOGIN"));
        QCOMPARE(account()->sharePageName(), QStringLiteral("NOT-LOGGED-IN"));
    }

    // Signed in, Share opened before any other cloud page shows the
    // members of the project on screen, not "Log in": the sharing page
    // asks for its state when it is made. The same after a restart with
    // the sign-in stored.
    void sharePageMadeFirstShowsTheMembers()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        server.addAccount("ann@example.org", "pw-ann");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; }); // Merge
        for (bool restart : {false, true}) {
            // A window whose cloud pages were never made.
            m_window.close();
            // The first pass opens a window that is signed out and logs in below. The second
            // reopens and must be signed in from what the first pass stored, so the order of the
            // passes matters.
            QVERIFY(restart ? m_window.reopen() : m_window.open());
            QVERIFY(!m_window.item("cloudPickerLayer"));
            if (!restart) {
                // The handler sends this signal when the login has ended. The spy is made before
                // the press so that the signal can't be missed.
                QSignalSpy ended(account(), &AICloudLoginInspectorHandler::pickerResetLogin);
                account()->loginButtonPressed(host, false, "ann@example.org", "pw-ann");
                QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 60000);
            // Checked again after the login, which must not make the pages either; otherwise Share
            // would no longer be the first to ask for them.
            QVERIFY(!m_window.item("cloudPickerLayer"));
            m_window.controller->goToProject("pA");
            QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"), 60000);
            // Share, from the library entry's options.
            m_window.map()->actionBarShowOptionsForSelectionChanged("SHARE_PROJECT", "pA");
            QQuickItem *page = nullptr;
            // The page is looked up again at each poll and kept in the variable for the checks
            // below. It is null until Share has made it, which the condition allows for.
            QTRY_VERIFY_WITH_TIMEOUT((page = m_window.item("cloudSharePicker")) && page->isVisible(), 60000);
            QCOMPARE(page->property("currentPage").toString(), QStringLiteral("MEMBERS"));
            QVERIFY(!m_window.item("cloudSharePageText")->isVisible());
            QVERIFY(m_window.item("cloudShareMembers")->isVisible());
            QVERIFY(!m_window.item("cloudLoginPicker")->isVisible());
        }
    }

    // The account steps a user takes against the service, and after each
    // what the pages show: whether Share opens the sharing page (signed in
    // and not refused) or the account page, the page the account picker
    // shows, and the two sync indicators once the sync has come to rest.
    void pagesAfterEachAccountStep_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("sharing"); // Share opens the sharing page
        QTest::addColumn<QString>("page"); // the account picker's page
        QTest::addColumn<bool>("failureTold"); // the account page names a failure
        QTest::newRow("log in") << QStringList{"login"} << true << "STATUS" << false;
        QTest::newRow("log in, out") << QStringList{"login", "logout"} << false << "LOGIN" << false;
        QTest::newRow("log in, out, in") << QStringList{"login", "logout", "login"} << true << "STATUS" << false;
        // A refused token ends the sign-in, so the page turns to LOGIN and Share leads to the
        // account page. The failing requests below differ: they leave the sign-in as it is, and
        // the page stays on STATUS and only names the failure.
        QTest::newRow("sign-in refused") << QStringList{"login", "expired"} << false << "LOGIN" << true;
        // A new login must also clear the failure that the refusal left, hence false in the last
        // column.
        QTest::newRow("sign-in refused, log in again")
            << QStringList{"login", "expired", "login"} << true << "STATUS" << false;
        QTest::newRow("check fails") << QStringList{"login", "check fails"} << true << "STATUS" << true;
        QTest::newRow("list fails") << QStringList{"login", "list fails"} << true << "STATUS" << true;
        QTest::newRow("service gone") << QStringList{"login", "unreachable"} << true << "STATUS" << true;
        // Breaking off a check by logging out is no failure: nothing may be told afterwards.
        QTest::newRow("log out during a check") << QStringList{"login", "held check", "logout"} << false << "LOGIN"
                                                << false;
        QTest::newRow("sign-in refused to a push") << QStringList{"login", "push refused"} << false << "LOGIN" << true;
    }

    void pagesAfterEachAccountStep()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, sharing);
        QFETCH(QString, page);
        QFETCH(bool, failureTold);
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        server.addAccount("ann@example.org", "pw-ann");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; }); // Merge, Logout
        cloud()->setPushSpacing(0);
        // Pushes, pulls and records still to be applied have to be done before the indicators are
        // read, or a step still on its way could change them after the check.
        auto rest = [this]() {
            return !cloud()->pushActive() && cloud()->pushBacklog() == 0 && !cloud()->pullBusy()
                   && cloud()->applyBacklog() == 0;
        };
        // A change waits on the service: every check lists it.
        server.addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From the cloud"}, {"comment", ""}});
        for (const QString &step : steps) {
            // Counted before the step, so that the wait further down sees only a check sent by
            // this step and not one left from the login.
            const int checks = server.requestsTo("updatecheck.php").size();
            if (step == "login") {
                QSignalSpy ended(account(), &AICloudLoginInspectorHandler::pickerResetLogin);
                account()->loginButtonPressed(host, false, "ann@example.org", "pw-ann");
                QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60000);
                // Not polled: once the handler reports the end of the login, the controller must
                // already be signed in.
                QVERIFY(cloud()->isLoggedIn());
                QTRY_VERIFY_WITH_TIMEOUT(rest(), 60000);
            } else if (step == "logout") {
                account()->logoutButtonPressed();
                QTRY_VERIFY_WITH_TIMEOUT(!cloud()->isLoggedIn(), 60000);
            } else if (step == "push refused") {
                // Every push is refused from now on; no check goes out while
                // the change waits to be pushed.
                server.refuseNext(1000000, "Token not valid");
                QSqlQuery q(QSqlDatabase::database("MASTER"));
                QVERIFY(q.exec("insert into aiitems (uid, name) values ('tX', 'Written here')"));
                // The row above was written by SQL alone, which queues nothing; this call puts the
                // change into the push queue.
                cloud()->dispatchSyncRequest("INSERT", "aiitems", "tX");
                QTRY_VERIFY_WITH_TIMEOUT(!cloud()->lastFailureText().isEmpty(), 60000);
            } else if (step == "held check") {
                // The service takes the request but keeps its answer back until releaseHeld after
                // the loop. The log-out that follows therefore falls into the middle of a running
                // check.
                server.holdScript("updatecheck.php");
                cloud()->checkCloudForUpdates();
                QTRY_COMPARE_WITH_TIMEOUT(server.heldCount(), 1, 60000);
            } else {
                // The fault is set up before the check that is to meet it. These replies hold for
                // a single request, so a later login in the same row finds the service working
                // again.
                if (step == "expired")
                    server.replyOnceWith("updatecheck.php", R"({"success":false,"errors":{"reason":"Token not valid"}})");
                else if (step == "check fails")
                    server.failScript("updatecheck.php", 1, 500);
                else if (step == "list fails")
                    server.failScript("updatelist.php", 1, 500);
                else if (step == "unreachable")
                    QSettings().setValue("prefPrivateCloudServer", "127.0.0.1:1");
                cloud()->checkCloudForUpdates();
                // An unreachable step never gets to the fake service, so its request count
                // wouldn't grow and the wait would run out.
                if (step != "unreachable")
                    QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo("updatecheck.php").size() > checks, 60000);
                QTRY_VERIFY_WITH_TIMEOUT(!cloud()->lastFailureText().isEmpty(), 60000);
                QTRY_VERIFY_WITH_TIMEOUT(rest(), 60000);
            }
        }
        // Lets the held answer go to an account that has logged out in the meantime. Arriving
        // late, it must neither switch an indicator on again nor change the page. In rows that
        // held nothing, there is nothing to let go.
        server.releaseHeld();
        // After a refused push the change stays in the queue, so the push backlog never falls to 0
        // and the wait would fail.
        if (steps.last() != "push refused")
            QTRY_VERIFY_WITH_TIMEOUT(rest(), 60000);
        // Delivers signals that are still queued, so the indicators below are read in their final
        // state.
        QCoreApplication::processEvents();

        QTRY_COMPARE(login("currentPage").toString(), page);
        QCOMPARE(menu("cloudSyncInCheckRequest").toBool(), false);
        QCOMPARE(menu("cloudSyncInListRequest").toBool(), false);
        QCOMPARE(login("cloudSyncInCheckRequest").toBool(), false);
        // Compares only whether there is a failure text, not its wording, so one column covers the
        // different reasons.
        QCOMPARE(!account()->syncFailureText().isEmpty(), failureTold);
        // Share, from the options of a project.
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "hideAllPicker");
        // The pages were closed just before, so what becomes visible now was opened by Share and
        // not by an earlier step.
        m_window.map()->actionBarShowOptionsForSelectionChanged("SHARE_PROJECT", "pA");
        const QString shown = sharing ? "cloudSharePicker" : "cloudLoginPicker";
        const QString other = sharing ? "cloudLoginPicker" : "cloudSharePicker";
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item(qPrintable(shown))->isVisible(), 60000);
        QVERIFY(!m_window.item(qPrintable(other))->isVisible());
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "hideAllPicker");
        // The unreachable step leaves an address without a service and the other rows one whose
        // service ends here; neither may reach the next test.
        QSettings().remove("prefPrivateCloudServer");
    }

    // Signed out: the login form with the handler's message and the
    // warning of an unencrypted connection; Sign Up switches the form.
    void loginPageMessage()
    {
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QQuickItem *loginPage = m_window.item("cloudLoginPicker");
        QTRY_VERIFY(loginPage->isVisible());
        QCOMPARE(login("currentPage").toString(), QStringLiteral("LOGIN"));
        // Set through the handler and read from the page, which shows that the message reaches the
        // form without a login attempt.
        account()->setBaseLoginMessage("Please verify your login credentials.");
        QQuickItem *message = m_window.item("cloudLoginMessage");
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), QStringLiteral("Please verify your login credentials."));
        QQuickItem *warning = m_window.item("cloudLoginPlainWarning");
        // Ticked first, so that the warning is seen to follow the box both ways: hidden at once
        // with SSL on, shown again with it off.
        m_window.item("cloudLoginSSL")->setProperty("checked", true);
        QVERIFY(!warning->isVisible());
        m_window.item("cloudLoginSSL")->setProperty("checked", false);
        QTRY_VERIFY(warning->isVisible());
        m_window.item("cloudLoginEmail")->setProperty("text", "ann@example.org");
        if (qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS")) {
            QTest::qWait(200);
            QVERIFY(m_window.root->grabWindow().save("cloud-login-message.png"));
        }
        QMetaObject::invokeMethod(m_window.item("cloudLoginSwitchButton"), "clicked");
        QCOMPARE(login("currentPage").toString(), QStringLiteral("SIGNUP"));
        // The same button serves both forms, and its text has to change with the page.
        QCOMPARE(m_window.item("cloudLoginButton")->property("text").toString(), QStringLiteral("Create Account"));
        // Switching clears the message.
        QTRY_VERIFY(!message->isVisible());
    }

    // The login page's message after each account step: a success reads as
    // one (green), a failure as a failure (red); what the account said is
    // gone after the log-out. Showing the page and its messages reports no
    // binding loop.
    void messagesReadAsWhatTheyTell()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        QStringList loops;
        // Qt takes a plain function pointer as message handler, so the lambda can't capture
        // anything. The list and the previous handler reach it through these statics.
        static QStringList *seen = nullptr;
        static QtMessageHandler previous = nullptr;
        // Set before the handler is installed, because the handler writes through this pointer
        // without testing it.
        seen = &loops;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.contains(QLatin1String("Binding loop")))
                *seen << text;
            // Passes each message on, so warnings still appear in the test's output while the
            // binding loops are collected.
            if (previous)
                previous(type, context, text);
        });
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; }); // Merge, Logout
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudLoginPicker")->isVisible());
        QQuickItem *message = m_window.item("cloudLoginMessage");
        // Decides by the stronger channel and not by one exact shade: a colour of red 46 and green
        // 125 counts as a success, one of red 198 and green 40 as a failure.
        auto green = [message]() {
            const QColor color = message->property("color").value<QColor>();
            return color.green() > color.red();
        };
        // Fills the whole form before each press, since pressing the button empties the password.
        auto fill = [&](const QString &email) {
            m_window.item("cloudLoginServer")->setProperty("text", QStringLiteral("127.0.0.1:%1").arg(server.port()));
            m_window.item("cloudLoginSSL")->setProperty("checked", false);
            m_window.item("cloudLoginEmail")->setProperty("text", email);
            m_window.item("cloudLoginPassword")->setProperty("text", "pw-ann");
        };

        // Signed up: a success.
        QMetaObject::invokeMethod(m_window.item("cloudLoginSwitchButton"), "clicked");
        QCOMPARE(login("currentPage").toString(), QStringLiteral("SIGNUP"));
        fill("ann@example.org");
        QMetaObject::invokeMethod(m_window.item("cloudLoginButton"), "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(message->property("text").toString(), QStringLiteral("Signup successful. Please log in."),
                                  60000);
        QVERIFY(message->isVisible());
        QVERIFY(green());
        shoot("cloud-login-success.png");
        // Signed up again: the service refuses.
        QMetaObject::invokeMethod(m_window.item("cloudLoginSwitchButton"), "clicked");
        // The successful sign-up had brought the page back to LOGIN, so the click above leads to
        // SIGNUP again. The refusal then leaves it there, which is why the next click on the
        // switch gives LOGIN.
        fill("ann@example.org");
        QMetaObject::invokeMethod(m_window.item("cloudLoginButton"), "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(message->property("text").toString(), QStringLiteral("User already exists."), 60000);
        QVERIFY(!green());

        // Logged in; the task-by-mail address retrieved: a success.
        QMetaObject::invokeMethod(m_window.item("cloudLoginSwitchButton"), "clicked");
        QCOMPARE(login("currentPage").toString(), QStringLiteral("LOGIN"));
        fill("ann@example.org");
        QMetaObject::invokeMethod(m_window.item("cloudLoginButton"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 60000);
        // Opened anew after the login, so that the account page is on screen before its retrieve
        // button is looked for.
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudTaskByMailRetrieve")->isVisible());
        QMetaObject::invokeMethod(m_window.item("cloudTaskByMailRetrieve"), "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(message->property("text").toString(), QStringLiteral("Address retrieved."), 60000);
        QVERIFY(message->isVisible());
        QVERIFY(green());
        shoot("cloud-account-retrieved.png");

        // Logged out: the sign-in form without the account's message.
        QMetaObject::invokeMethod(m_window.item("cloudLoginLogoutButton"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!cloud()->isLoggedIn(), 60000);
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudLoginPicker")->isVisible());
        QCOMPARE(login("currentPage").toString(), QStringLiteral("LOGIN"));
        // The text itself must be empty and not just hidden, or the old account's message could
        // come back the next time the line is shown.
        QCOMPARE(message->property("text").toString(), QString());
        QVERIFY(!message->isVisible());
        shoot("cloud-login-after-logout.png");
        // The handler goes first and the pointer after it: in the other order, a binding loop
        // reported in between would be written through null.
        qInstallMessageHandler(previous);
        seen = nullptr;
        QVERIFY2(loops.isEmpty(), qPrintable(loops.join('\n')));
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "hideAllPicker");
    }

    // A pull's record of t1 is held back by the service while the user
    // renames t1 in the task panel: the rename stays in the panel, the
    // list and the file, and the service ends with it too.
    void renameDuringAPullIsKept()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        signInTo(server);
        // A failed QVERIFY inside signInTo returns only from that method. Without this test, the
        // rest would run on a window that isn't signed in.
        if (QTest::currentTestFailed())
            return;
        cloud()->setPushSpacing(0);
        // Renamed on another device: the service holds the row as "Remote".
        QVariantMap row;
        {
            QSqlQuery q(QSqlDatabase::database("MASTER"));
            // Copies the whole row and not just the name, so that the service's record differs
            // from the local one in nothing but the title. The id is left out, as it numbers the
            // row in this file only.
            QVERIFY(q.exec("select * from aiitems where uid='t1'") && q.next());
            for (int i = 0; i < q.record().count(); ++i)
                if (q.record().fieldName(i) != "id")
                    row.insert(q.record().fieldName(i), q.value(i).toString());
        }
        row["name"] = "Remote";
        server.addChange("aiitems", "t1", "UPDATE", row);
        // Both renamed the task: the pull says which name was kept.
        QList<XAMessageSink::Message> notices;
        setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
        auto unhook = qScopeGuard([]() { setNoticeHook(nullptr); });
        // Holds the reply that carries the record. The check and the list go through, so the pull
        // is under way and stops just before the remote name arrives.
        server.holdScript("readupdate.php");
        cloud()->enableAutoUpdate(100);
        QTRY_COMPARE_WITH_TIMEOUT(server.heldCount(), 1, 60000);
        // Switched off once the pull is held, so no further round starts while the user edits. The
        // held pull itself goes on waiting.
        cloud()->disableAutoUpdate();

        // The user opens the list, selects t1 and renames it in the panel.
        m_window.controller->goToProject("pA");
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("t1") != nullptr, 60000);
        m_window.map()->selectItemByUID("t1", false);
        TaskPanelController *panel = m_window.taskPanel();
        // The panel has to show t1 before the field is set, or the new title would go to whatever
        // task it showed before.
        QTRY_COMPARE_WITH_TIMEOUT(panel->property("uid").toString(), QStringLiteral("t1"), 60000);
        QVERIFY(panel->setField("title", "Local"));
        // The rename waits in the queue: a push goes once the pull on its
        // way is applied (and the rename merged with what it brings).
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->sizeOfPushBacklog() > 0, 60000);
        // With the pull still open, the rename may only wait: nothing is being pushed, nothing is
        // scheduled and no push cycle is checked. The service therefore still holds "Remote", as
        // the next line confirms.
        QVERIFY(!cloud()->pushActive() && !cloud()->pushScheduled() && !cloud()->pushCycleChecked());
        QCOMPARE(server.storedRow("aiitems", "t1").value("name").toString(), QStringLiteral("Remote"));
        // Made before the held answer is released, so that the reload which ends the pull is
        // counted.
        QSignalSpy reloaded(cloud(), &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
        server.releaseHeld();
        // Reads the name from the database and not from the panel or the list, which could still
        // show "Local" after the file had been overwritten.
        auto stored = []() {
            QSqlQuery q(QSqlDatabase::database("MASTER"));
            return q.exec("select name from aiitems where uid='t1'") && q.next() ? q.value(0).toString() : QString();
        };
        // The held answer has been taken: the rename is still there.
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.count() > 0 && !cloud()->pullBusy() && cloud()->applyBacklog() == 0, 60000);
        QCOMPARE(stored(), QStringLiteral("Local"));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().text, QStringLiteral("Changes made on two computers met"));
        // The notice has to give both names, so that the user can see which one was kept and which
        // one was dropped.
        QVERIFY2(notices.first().informativeText.contains("Local") && notices.first().informativeText.contains("Remote"),
                 qPrintable(notices.first().informativeText));
        // Lets the rounds run again so that the waiting rename goes out. At least three checks are
        // awaited, which leaves room for a round that could bring the old name back.
        cloud()->enableAutoUpdate(100);
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->sizeOfPushBacklog() == 0 && !cloud()->pullBusy() && !cloud()->pushActive()
                                     && server.requestsTo("updatecheck.php").size() >= 3,
                                 60000);
        cloud()->disableAutoUpdate();

        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("select name from aiitems where uid='t1'") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Local"));
        QCOMPARE(server.storedRow("aiitems", "t1").value("name").toString(), QStringLiteral("Local"));
        QTRY_COMPARE(panel->property("title").toString(), QStringLiteral("Local"));
        QTRY_VERIFY2(m_window.rowTexts().join("|").contains("Local|t1"), qPrintable(m_window.rowTexts().join("|")));
        // The remote name must be gone from the list altogether; a second row with it would mean
        // that the pull added the task instead of merging it.
        QVERIFY(!m_window.rowTexts().join("|").contains("Remote"));
    }

    // The service no longer takes the stored sign-in: the page turns to
    // the log-in form and says why, and the account page's status line
    // tells it too.
    void endedSignInIsTold()
    {
        QTemporaryDir dir;
        FakeCloudServer server(dir.filePath("cloud.sqlite"));
        QVERIFY(server.start());
        signInTo(server);
        if (QTest::currentTestFailed())
            return;
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showCloudLoginPicker");
        QTRY_VERIFY(m_window.item("cloudLoginPicker")->isVisible());
        // A single refusal is enough to end the sign-in; later requests would be answered
        // normally.
        server.replyOnceWith("updatecheck.php", R"({"success":false,"errors":{"reason":"Token not valid"}})");
        cloud()->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(login("currentPage").toString(), QStringLiteral("LOGIN"), 60000);
        QQuickItem *message = m_window.item("cloudLoginMessage");
        QTRY_VERIFY(message->isVisible());
        // The two texts have different jobs: this one tells the user what to do, while
        // syncFailureText, checked next, holds the reason the service gave.
        QVERIFY2(message->property("text").toString().contains("log in again"),
                 qPrintable(message->property("text").toString()));
        QVERIFY(account()->property("syncFailureText").toString().contains("Token not valid"));
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "hideAllPicker");
    }

private:
    // A picture of the window under the screenshot run.
    void shoot(const char *file)
    {
        // Returns before the pause, so a normal run loses no time here.
        if (!qEnvironmentVariableIsSet("QUENMARK_SCREENSHOTS"))
            return;
        QTest::qWait(200);
        QVERIFY(m_window.root->grabWindow().save(QLatin1String(file)));
    }

    // Signs the window in to the fake service on 127.0.0.1.
    void signInTo(FakeCloudServer &server)
    {
        // Like signIn, but with the port of the running service and without SSL, since the fake
        // service is spoken to over plain HTTP. The reload is verified here, and a caller has to
        // test currentTestFailed afterwards, because the failing check leaves only this method.
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(server.port()));
        settings.setValue("prefPrivateCloudUseSSL", "0");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/test");
        XASecretStore::setValue("prefPrivateCloudToken", "tok-1");
        QVERIFY(cloud()->reloadSyncConnection());
    }

    // One object for the whole run: init opens it and cleanup closes it, and a few tests do so
    // themselves in between. Items and controllers taken from it are valid only until the next
    // close.
    MainWindowHarness::Window m_window;
};

// Supplies the program's main. The moc file has to be included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QUENMARK_TEST_MAIN(TestCloudPages)
#include "tst_cloudpages.moc"
