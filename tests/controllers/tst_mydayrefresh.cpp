// My Day open beside the main window: what the user does in the main
// window (completing, deleting and undoing, moving a task to tomorrow,
// adding to Today) shows in My Day's Today tab, and the badge counts the
// same tasks; a tick in My Day stays there until taken back.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/XAClock.h"
#include "platform/XAAppBadge.h"
#include "ui/MyDayWindow.h"

#include <QQuickView>
#include <QSqlQuery>

namespace {
using MW = MainWindowQMLIntegrated;

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QDateTime local(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, Qt::LocalTime);
}

QString stored(const QDateTime &t)
{
    return t.toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

bool addTask(const QString &uid, const QDateTime &review)
{
    QSqlQuery query(master());
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, review_dt) values (?, 'pA', ?, ?)");
    query.addBindValue(uid);
    query.addBindValue("Task " + uid);
    query.addBindValue(stored(review));
    return query.exec();
}

// Today's open, live tasks as stored.
QStringList storedToday(const QDate &day)
{
    QSqlQuery query(master());
    query.prepare("select uid from aiitems where completed_dt is null and (deleted_flag is null or deleted_flag = 0) "
                  "and review_dt >= ? and review_dt <= ? order by uid");
    query.addBindValue(stored(local(day, QTime(0, 0))));
    query.addBindValue(stored(local(day, QTime(23, 59, 59))));
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}
} // namespace

class TestMyDayRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        TestEnvironment::setTimeZone("Europe/Berlin");
        setMyDayViewHooks(myDayWindowHooks());
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        // As main() does once the window is up.
        m_window.controller->initMyDayViewController(mydayHandler());
    }

    void cleanup()
    {
        globalHideMyDayView();
        XAQMLHelper::setResponder(nullptr);
        XAClock::setFixedNow(QDateTime());
        m_window.close();
    }

    void mainWindowChangesReachMyDay()
    {
        const QDate day(2024, 6, 12);
        MW *c = m_window.controller;
        AIActionDockWidget *dock = m_window.dock();
        QSettings().setValue("appIconBadge", 1);
        XAClock::setFixedNow(local(day, QTime(10, 0)));
        QVERIFY(addTask("m1", local(day, QTime(15, 0))));
        QVERIFY(addTask("m2", local(day, QTime(16, 0))));
        QVERIFY(addTask("m3", local(day, QTime(17, 0))));
        m_window.map()->reloadCalendarBar();
        dock->reloadItemsBySelection("INTERNAL REVIEW TODAY", true, 0, 0, -1, QString(), 0);
        QTRY_VERIFY(m_window.node("m1"));

        globalShowMyDayView(QString());
        QVERIFY(globalMyDayViewIsVisible());
        mydayHandler()->setSelectedTab(0);
        mydayHandler()->updateModelForMyDay();
        const QStringList before = storedToday(day);
        QVERIFY(before.contains("m1") && before.contains("m3"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), before, 60000);

        // Completed in the main window.
        m_window.map()->toggleCompletedForIndex(m_window.model()->indexForUID("m1", QString()));
        QTRY_VERIFY(!storedToday(day).contains("m1"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(badge(), storedToday(day).size(), 10000);

        // Deleted, and back by undo.
        m_window.map()->selectItemByUID("m2", false);
        c->deleteItem();
        QTRY_VERIFY(!storedToday(day).contains("m2"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);
        c->undo();
        QTRY_VERIFY(storedToday(day).contains("m2"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);

        // Moved to tomorrow in the main window (as the task panel's date field does).
        m_window.map()->dataChangedByIndex(m_window.model()->indexForUID("m3", QString()), QString(), "review_dt",
                                           stored(local(day.addDays(1), QTime(9, 0))));
        QTRY_VERIFY(!storedToday(day).contains("m3"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);

        // Added to Today in the main window.
        const QString added = dock->addNewItem(0, 0, false, "added in the window", true);
        QVERIFY(!added.isEmpty());
        QTRY_VERIFY(storedToday(day).contains(added));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(badge(), storedToday(day).size(), 10000);

        // A tick in My Day itself: the main window follows, My Day keeps the
        // ticked row (its tick can be taken back there).
        QVERIFY(mydayHandler()->setCompletedStateForUID(true, "m2"));
        QTRY_COMPARE_WITH_TIMEOUT(badge(), storedToday(day).size(), 10000);
        QTest::qWait(200);
        QVERIFY(MainWindowHarness::myDayRows().contains("m2"));
        QVERIFY(!mydayHandler()->setCompletedStateForUID(false, "m2"));
        QVERIFY(storedToday(day).contains("m2"));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowHarness::myDayRows(), storedToday(day), 10000);
    }

private:
    int badge() const
    {
        XAAppBadge *b = m_window.controller->desktop()->appBadge();
        return b ? b->badgeNumber() : -1;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestMyDayRefresh)
#include "tst_mydayrefresh.moc"
