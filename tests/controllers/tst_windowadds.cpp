// Adds in the real window as the user makes them: every add opens its
// title field, signed in to the cloud or not, after a visit to the board or
// the matrix, also when a change from another computer arrives while the
// title is typed; the typed title is what is stored. A board lane's add left without a title leaves nothing
// (Escape or a click away), and a title confirmed there shows on the card.
#include "FakeCloudServer.h"
#include "MainWindowHarness.h"
#include "TestDatabase.h"

#include "controllers/boards/BoardController.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "preferences/XASecretStore.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QVariant stored(const QString &sql, const QVariantList &values = {})
{
    return TestDatabase::scalar(sql, values);
}
} // namespace

class TestWindowAdds : public QObject
{
    Q_OBJECT

    XAPrivateCloudSyncController *cloud() const { return m_window.map()->privateCloudSyncController(); }

    // Signed in to the fake service as a fresh account would be.
    void signIn()
    {
        m_server->addAccount("ann@example.org", "pw-ann");
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
        settings.setValue("prefPrivateCloudUseSSL", "0");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/ann");
        settings.setValue("prefPrivateCloudEmail", "ann@example.org");
        XASecretStore::setValue("prefPrivateCloudToken", m_server->tokenOf("ann@example.org"));
        QVERIFY(cloud()->reloadSyncConnection());
        cloud()->setPushSpacing(0);
        QVERIFY(cloud()->isLoggedIn());
    }

    // Nothing waits to be sent, pulled or applied.
    bool cloudAtRest() const
    {
        return QTest::qWaitFor(
            [this]() {
                return !cloud()->pushActive() && cloud()->pushBacklog() == 0 && !cloud()->pullBusy()
                       && cloud()->applyBacklog() == 0;
            },
            60000);
    }

    QQuickItem *editorOf(const QString &uid) const
    {
        return XAQMLHelper::findVisualItem(m_window.map()->nodeForUID(uid), "inlineTitleEditor");
    }

    // The add's title field has the keys.
    void typeInto(const QString &uid, const QString &text)
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->editingUID(), uid, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(editorOf(uid) && editorOf(uid)->hasActiveFocus(), 60000);
        for (const QChar c : text)
            QTest::keyClick(m_window.root, c.toLatin1());
    }

    // A change made on another computer of the account reaches this one
    // (and the list is read again).
    void changeArrives(int n)
    {
        QSignalSpy applied(cloud(), &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
        const QString uid = QStringLiteral("elsewhere-%1").arg(n);
        m_server->addChange("aiitems", uid, "INSERT",
                            {{"uid", uid}, {"name", "Added elsewhere"}, {"aiprojects_uid", "GLOBAL INBOX"}, {"comment", ""}},
                            "DESKTOP/other", "db1");
        cloud()->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(applied.count() > 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiitems where uid=?", {uid}).toInt(), 1, 60000);
        QVERIFY(cloudAtRest());
    }

    // The uid of the task an add announced.
    static QString addedUID(const QSignalSpy &counts)
    {
        for (const QList<QVariant> &args : counts)
            if (!args.value(0).toString().isEmpty())
                return args.value(0).toString();
        return QString();
    }

    // The n-th add of a test: Add Task (odd n) or Add at Top Level, and the
    // title "Typed n" typed into the field it opens (signed in, another
    // computer's change arrives halfway), then Return: the title is stored.
    static QString typedTitle(int n) { return QStringLiteral("Typed %1").arg(n); }
    void addTitled(int n, bool signedIn, QString &uid)
    {
        const QString title = typedTitle(n);
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QVERIFY(m_window.settleFocus());
        QVERIFY(QMetaObject::invokeMethod(m_window.dock(), n % 2 ? "addAndEdit" : "addTopLevelAndEdit"));
        QTRY_VERIFY_WITH_TIMEOUT(!addedUID(counts).isEmpty(), 60000);
        uid = addedUID(counts);
        // The add reached the service before the title is typed, as it
        // does while the user starts typing.
        if (signedIn)
            QVERIFY(cloudAtRest());
        typeInto(uid, title.left(5));
        if (QTest::currentTestFailed())
            return;
        if (signedIn) {
            changeArrives(n);
            if (QTest::currentTestFailed())
                return;
        }
        typeInto(uid, title.mid(5));
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(stored("select name from aiitems where uid=?", {uid}).toString(), title, 60000);
        QCOMPARE(stored("select count(*) from aiitems where uid=? and coalesce(deleted_flag, 0)=0", {uid}).toInt(), 1);
    }

    QQuickItem *laneFrame(const QString &lane) const
    {
        for (QObject *frame : m_window.map()->boards()->lanes())
            if (frame->property("uid").toString() == lane)
                return qobject_cast<QQuickItem *>(frame->parent());
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; }); // Merge
        m_server.reset(new FakeCloudServer(m_dir.filePath("cloud.sqlite")));
        QVERIFY(m_server->start());
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        XASecretStore::remove("prefPrivateCloudToken");
        QSettings().remove("prefPrivateCloudServer");
        m_window.close();
        m_server.reset();
        QFile::remove(m_dir.filePath("cloud.sqlite"));
    }

    // Signed in or not, after the board or the matrix: Add Task and Add at
    // Top Level open the new task's title field, and the title typed there
    // is the task's, also when the list is read again after a sync while
    // it is typed.
    void addsOpenTheirTitleField_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("list");
        for (bool signedIn : {true, false})
            for (const QString &before : {"list only", "board", "matrix"})
                for (const QString &list : {"pA", "GLOBAL INBOX"}) {
                    const QString name = (signedIn ? "signed in, " : "not signed in, ") + before + ", " + list;
                    QTest::newRow(qPrintable(name)) << signedIn << before << list;
                }
    }

    void addsOpenTheirTitleField()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, before);
        QFETCH(QString, list);
        QVERIFY(m_window.open());
        if (signedIn) {
            signIn();
            QVERIFY(cloudAtRest());
        }
        AIActionMapWidget *const map = m_window.map();
        m_window.controller->goToProject("pA");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"), 60000);
        const auto style = before == "board" ? AIActionMapWidget::XA_MapStyle_KANBAN
                                             : AIActionMapWidget::XA_MapStyle_Eisenhower;
        if (before != "list only") {
            m_window.dock()->viewAsMap(style);
            QTRY_COMPARE_WITH_TIMEOUT(map->mapStyle(), int(style), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildInProgress() && map->nodeCount() > 0, 60000);
        }
        m_window.controller->goToProject(list);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), list, 60000);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Tree);
        QTRY_COMPARE_WITH_TIMEOUT(map->mapStyle(), int(AIActionMapWidget::XA_MapStyle_Tree), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildInProgress(), 60000);
        for (int n : {1, 2}) {
            QString uid;
            addTitled(n, signedIn, uid);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(m_window.node(uid), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.node(uid)->property("itemTitle").toString(), typedTitle(n), 60000);
        }
    }

    // The matrix chosen for the Inbox or a project (with "Remember" as the
    // default view, as the presets set it) comes back after a restart, and
    // there, signed in, Add Task and Add at Top Level open the new task's
    // title field in its quadrant; the title typed there (a change from
    // another computer arriving meanwhile) is stored and shown, and the
    // matrix stays.
    void addsAfterAStartOnTheMatrix_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("list");
        for (bool signedIn : {true, false}) {
            const QString how = signedIn ? "signed in, " : "not signed in, ";
            QTest::newRow(qPrintable(how + "Inbox")) << signedIn << "GLOBAL INBOX";
            QTest::newRow(qPrintable(how + "project")) << signedIn << "pA";
        }
    }

    void addsAfterAStartOnTheMatrix()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, list);
        QVERIFY(m_window.open());
        QSettings().setValue("taskViewDefaultStyleForInbox", 0);
        QSettings().setValue("taskViewDefaultStyleForProjects", 0);
        if (signedIn) {
            signIn();
            QVERIFY(cloudAtRest());
        }
        m_window.controller->goToProject(list);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), list, 60000);
        // The ribbon's Matrix button.
        m_window.map()->actionBarViewStylesForSelectionChanged("VIEW_EISENHOWER", "");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->mapStyle(), int(AIActionMapWidget::XA_MapStyle_Eisenhower), 60000);
        m_window.close();

        QVERIFY(m_window.reopen());
        if (signedIn) {
            QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 60000);
            cloud()->setPushSpacing(0);
            QVERIFY(cloudAtRest());
        }
        AIActionMapWidget *const map = m_window.map();
        if (list != m_window.dock()->currentSelectionUID()) {
            m_window.controller->goToProject(list);
            QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), list, 60000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(map->mapStyle(), int(AIActionMapWidget::XA_MapStyle_Eisenhower), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildInProgress() && map->dashboardPanelFrames().size() == 4, 60000);
        for (int n : {1, 2}) {
            QString uid;
            addTitled(n, signedIn, uid);
            if (QTest::currentTestFailed())
                return;
            // Shown in the matrix, in a quadrant, with its title.
            QCOMPARE(map->mapStyle(), int(AIActionMapWidget::XA_MapStyle_Eisenhower));
            QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildInProgress() && map->dashboardPanelFrames().size() == 4, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID(uid), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(map->nodeForUID(uid)->property("itemTitle").toString(), typedTitle(n), 60000);
            bool inQuadrant = false;
            for (const QPointer<QQuickItem> &panel : map->dashboardPanelFrames())
                inQuadrant = inQuadrant || (panel && panel->isAncestorOf(map->nodeForUID(uid)));
            QVERIFY(inQuadrant);
        }
    }

    // A lane's "+ Add Task" clicked on the board: left by Escape or by a
    // click away without a title, nothing stays (card or row); with a
    // title and Return, the card shows the stored title, also when the
    // list is read again while the title is typed (a change made outside,
    // a sync bringing another computer's change).
    void laneAdd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("a click away") << "click away";
        QTest::newRow("a title and Return") << "title";
        QTest::newRow("a title read again halfway") << "title, read again";
        QTest::newRow("a title synced halfway") << "title, sync";
    }

    void laneAdd()
    {
        QFETCH(QString, end);
        QVERIFY(m_window.open());
        if (end == "title, sync") {
            signIn();
            QVERIFY(cloudAtRest());
        }
        m_window.root->resize(1280, 800);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("mapScrollView")->width() > 600, 60000);
        AIActionMapWidget *map = m_window.map();
        m_window.controller->goToProject("pA");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"), 60000);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QTRY_COMPARE_WITH_TIMEOUT(map->mapStyle(), int(AIActionMapWidget::XA_MapStyle_KANBAN), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->scene()->rebuildInProgress() && map->kanbanSwimLaneForSwimLaneUID("lA"), 60000);
        QVERIFY(m_window.settleFocus());
        const int tasks = stored("select count(*) from aiitems").toInt();
        const QStringList before = map->boards()->kanban()->cards()->laneRowUIDs("lA");

        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (button = XAQMLHelper::findVisualItem(map->kanbanSwimLaneForSwimLaneUID("lA"), "addTaskInSwimLaneButton")),
            60000);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiitems").toInt(), tasks + 1, 60000);
        const QString uid = stored("select uid from aiitems order by id desc limit 1").toString();
        QTRY_COMPARE_WITH_TIMEOUT(map->editingUID(), uid, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(editorOf(uid) && editorOf(uid)->hasActiveFocus(), 60000);

        if (end == "escape") {
            QTest::keyClick(m_window.root, Qt::Key_Escape);
        } else if (end == "click away") {
            // On another card of the board.
            QQuickItem *other = nullptr;
            for (const QString &lane : {"lA", "lB", "lC", "INTERNAL SWIMLANE BACKLOG"})
                for (const QString &card : map->boards()->kanban()->cards()->laneRowUIDs(lane))
                    if (!other && card != uid)
                        other = map->nodeForUID(card);
            QVERIFY(other);
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                              other->mapToScene(QPointF(other->width() / 2, 8)).toPoint());
        } else {
            for (const char c : QByteArray("Lane"))
                QTest::keyClick(m_window.root, c);
            if (end == "title, read again") {
                QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
                m_window.dock()->reloadAfterOutsideChange();
                QTRY_VERIFY_WITH_TIMEOUT(rebuilt.count() > 0 && !map->scene()->rebuildInProgress(), 60000);
            } else if (end == "title, sync") {
                QVERIFY(cloudAtRest());
                changeArrives(1);
                if (QTest::currentTestFailed())
                    return;
            }
            // The field still has the keys and what was typed.
            QTRY_COMPARE_WITH_TIMEOUT(map->editingUID(), uid, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(editorOf(uid) && editorOf(uid)->hasActiveFocus(), 60000);
            QCOMPARE(editorOf(uid)->property("text").toString(), QStringLiteral("Lane"));
            for (const char c : QByteArray(" title"))
                QTest::keyClick(m_window.root, c);
            QTest::keyClick(m_window.root, Qt::Key_Return);
        }
        if (!end.startsWith("title")) {
            // Nothing of the add is kept: no row, no card.
            QTRY_COMPARE_WITH_TIMEOUT(stored("select count(*) from aiitems where uid=?", {uid}).toInt(), 0, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!map->nodeForUID(uid), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(map->boards()->kanban()->cards()->laneRowUIDs("lA"), before, 60000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(stored("select name from aiitems where uid=?", {uid}).toString(),
                                  QStringLiteral("Lane title"), 60000);
        // The card shows what was stored.
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID(uid), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(map->nodeForUID(uid)->property("itemTitle").toString(), QStringLiteral("Lane title"),
                                  60000);
    }

private:
    MainWindowHarness::Window m_window;
    QTemporaryDir m_dir;
    std::unique_ptr<FakeCloudServer> m_server;
};

QUENMARK_TEST_MAIN(TestWindowAdds)
#include "tst_windowadds.moc"
