// The day break on the real main window: the clock is pinned at 23:59:30
// and moved past midnight, and the midnight timer fires. The day list on
// screen loads the new day, the date bar shows the new days with their
// counts, a task added to "Today" takes the new date, yesterday's task is
// overdue and the launcher badge counts the new day; on an ordinary day and
// on both sides of the two daylight-saving changes (Europe/Berlin).
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/XAClock.h"
#include "platform/XASystemTimeZone.h"
#include "platform/XAAppBadge.h"
#include "ui/CalendarBarList.h"
#include "ui/XALoadRemindersFromDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <stdio.h>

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

// Stored UTC text of a local date-time.
QString stored(const QDate &day, const QTime &time)
{
    return local(day, time).toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

bool addTask(const QString &uid, const QString &reviewText)
{
    QSqlQuery query(master());
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, review_dt) values (?, 'pC', ?, ?)");
    query.addBindValue(uid);
    query.addBindValue("Task " + uid);
    query.addBindValue(reviewText);
    return query.exec();
}

QString reviewOf(const QString &uid)
{
    QSqlQuery query(master());
    query.prepare("select review_dt from aiitems where uid=?");
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}
} // namespace

class TestDayBreak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        TestEnvironment::setTimeZone("Europe/Berlin");
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    void midnightWalk_data()
    {
        QTest::addColumn<QDate>("evening");
        QTest::addColumn<int>("hoursOfTheNewDay");
        QTest::newRow("ordinary night") << QDate(2024, 6, 12) << 24;
        QTest::newRow("into the 23-hour day") << QDate(2024, 3, 30) << 23;
        QTest::newRow("out of the 23-hour day") << QDate(2024, 3, 31) << 24;
        QTest::newRow("into the 25-hour day") << QDate(2024, 10, 26) << 25;
        QTest::newRow("out of the 25-hour day") << QDate(2024, 10, 27) << 24;
    }

    void midnightWalk()
    {
        QFETCH(QDate, evening);
        QFETCH(int, hoursOfTheNewDay);
        const QDate morning = evening.addDays(1);
        MW *c = m_window.controller;
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        QVERIFY(c->desktop()->appBadge());
        QSettings().setValue("appIconBadge", 1);

        // 23:59:30: one task today, two tomorrow; "Today" on screen, the
        // bars made on this day.
        XAClock::setFixedNow(local(evening, QTime(23, 59, 30)));
        map->reloadCalendarBar();
        QVERIFY(addTask("eve", stored(evening, QTime(15, 0))));
        QVERIFY(addTask("morn1", stored(morning, QTime(8, 0))));
        QVERIFY(addTask("morn2", stored(morning, QTime(18, 0))));
        dock->reloadItemsBySelection("INTERNAL REVIEW TODAY", true, 0, 0, -1, QString(), 0);
        QCOMPARE(listed(), QStringLiteral("eve"));
        QCOMPARE(bar(5)->start(), local(evening, QTime(0, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(bar(5)->counter(), 1, 60000);
        QCOMPARE(bar(6)->counter(), 2);
        c->updateAppBadge();
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 1);
        QCOMPARE(MainWindowDesktop::msecsToNextMidnight(XAClock::now()), qint64(30000));

        // The timer armed a moment before midnight fires after it.
        XAClock::setFixedNow(local(evening, QTime(23, 59, 59, 950)));
        c->desktop()->setNextDaybreakTimer();
        XAClock::setFixedNow(local(morning, QTime(0, 0, 30)));
        QTRY_VERIFY_WITH_TIMEOUT(bar(5)->start() == local(morning, QTime(0, 0)), 60000);

        // The bars are the new day's: yesterday, today (marked), tomorrow.
        QCOMPARE(bar(4)->start(), local(evening, QTime(0, 0)));
        QVERIFY(bar(5)->marker());
        QVERIFY(!bar(4)->marker());
        QCOMPARE(bar(5)->end(), local(morning, QTime(23, 59)));
        QCOMPARE(bar(6)->start(), local(morning.addDays(1), QTime(0, 0)));
        QCOMPARE(bar(2)->end(), local(morning, QTime(0, 0)));
        QCOMPARE(bar(5)->start().secsTo(bar(6)->start()), qint64(hoursOfTheNewDay) * 3600);
        // "Today" is still chosen and now lists the new day.
        QCOMPARE(map->pickerbarSelection(), 5);
        QCOMPARE(dock->model()->filterFromDate(), local(morning, QTime(0, 0)));
        QCOMPARE(listed(), QStringLiteral("morn1,morn2"));
        // The counters and the badge count the new day.
        QTRY_COMPARE_WITH_TIMEOUT(bar(5)->counter(), 2, 60000);
        QCOMPARE(bar(4)->counter(), 1);
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 2);
        // The next midnight is armed.
        QVERIFY(c->desktop()->dayBreakTimer()->isActive());

        // A task added to "Today" takes the new day.
        const QString added = dock->addNewItem(0, 0, false, "after midnight", true);
        QVERIFY(!added.isEmpty());
        QCOMPARE(reviewOf(added), stored(morning, QTime(9, 0)));

        // Yesterday's task is overdue now; tomorrow's are not.
        dock->reloadItemsBySelection("INTERNAL REVIEW OVERDUE", true, 0, 0, -1, QString(), 0);
        const QStringList overdue = listed().split(',');
        QVERIFY(overdue.contains("eve"));
        QVERIFY(!overdue.contains("morn1"));
    }

    // The day break counts the badge and reads today's reminders once each
    // (the badge's update reads the reminders itself).
    void dayBreakReadsRemindersOnce()
    {
        MW *c = m_window.controller;
        c->updateAppBadge(); // the reminder scheduler is made on the first update
        QVERIFY(c->reminderScheduler());
        QSignalSpy reminders(c->reminderScheduler(), &XALoadRemindersFromDatabase::notificationsRegistered);
        QSignalSpy badge(c, &MW::appBadgeUpdated);
        c->desktop()->dayBreakUpdate();
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(badge.size(), 1);
    }

    // The window activated on the same day reads the badge and today's
    // reminders on workers after the call, with the same result as a direct
    // update; activated on a later day it rolls the day over at once.
    void activationReadsBadgeAndRemindersLater()
    {
        const QDate day(2024, 6, 12);
        MW *c = m_window.controller;
        QSettings().setValue("appIconBadge", 1);
        XAClock::setFixedNow(local(day, QTime(10, 0)));
        c->desktop()->setNextDaybreakTimer();
        m_window.map()->reloadCalendarBar();
        QVERIFY(addTask("one", stored(day, QTime(15, 0))));
        c->updateAppBadge(); // the reminder scheduler is made on the first update
        QVERIFY(c->reminderScheduler());
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 1);

        QVERIFY(addTask("two", stored(day, QTime(16, 0))));
        QSignalSpy reminders(c->reminderScheduler(), &XALoadRemindersFromDatabase::notificationsRegistered);
        QSignalSpy badge(c, &MW::appBadgeUpdated);
        c->desktop()->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(reminders.size(), 0);
        QCOMPARE(badge.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(reminders.size() == 1 && badge.size() == 1 && !c->appBadgeUpdatePending(), 60000);
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 2);
        c->updateAppBadge();
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 2);

        // Another state reads nothing.
        badge.clear();
        c->desktop()->applicationStateChanged(Qt::ApplicationInactive);
        QTest::qWait(50);
        QCOMPARE(badge.size(), 0);

        const QDate next = day.addDays(1);
        XAClock::setFixedNow(local(next, QTime(9, 0)));
        QVERIFY(addTask("three", stored(next, QTime(15, 0))));
        reminders.clear();
        c->desktop()->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(bar(5)->start(), local(next, QTime(0, 0)));
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(c->desktop()->appBadge()->badgeNumber(), 1);
        QVERIFY(c->desktop()->dayBreakTimer()->isActive());
    }

    // A day picked in the filter bar's calendar is that day after midnight
    // too; the bars still roll over to the new day.
    void pickedDayStaysThatDay()
    {
        const QDate evening(2024, 6, 12);
        const QDate morning = evening.addDays(1);
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        XAClock::setFixedNow(local(evening, QTime(23, 59, 30)));
        map->reloadCalendarBar();
        QVERIFY(addTask("eve", stored(evening, QTime(15, 0))));
        dock->reloadItemsBySelection("INTERNAL REVIEW TODAY", true, 0, 0, -1, QString(), 0);
        map->pickerbarCalendarSelectionChanged(evening.toString("yyyy-MM-dd") + " 00:00:00");
        QTRY_COMPARE(dock->model()->filterFromDate(), local(evening, QTime(0, 0)));

        XAClock::setFixedNow(local(morning, QTime(0, 0, 30)));
        m_window.controller->desktop()->dayBreakUpdate();
        QCOMPARE(bar(5)->start(), local(morning, QTime(0, 0)));
        QCOMPARE(dock->model()->filterFromDate(), local(evening, QTime(0, 0)));
        QCOMPARE(listed(), QStringLiteral("eve"));
    }

    // The system's zone moves east past midnight while "Today" is on
    // screen (Berlin 20:30 is Tokyo 03:30 of the next day): the program's
    // watch of the zone names the new one, the list shows the new day, the
    // bars start at its midnight and the day break is armed for Tokyo's
    // next midnight, not Berlin's.
    void zoneMoveEast()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        XASystemTimeZone::Paths paths;
        paths.localtime = root.path() + "/etc/localtime";
        paths.timezone = root.path() + "/etc/timezone";
        paths.zoneinfo = root.path() + "/zoneinfo";
        QVERIFY(QDir().mkpath(root.path() + "/etc"));
        for (const char *id : {"Europe/Berlin", "Asia/Tokyo"}) {
            QVERIFY(QDir().mkpath(QFileInfo(paths.zoneinfo + "/" + id).absolutePath()));
            QVERIFY(QFile::copy(QString("/usr/share/zoneinfo/") + id, paths.zoneinfo + "/" + id));
        }
        QVERIFY(QFile::link(paths.zoneinfo + "/Europe/Berlin", paths.localtime));
        qunsetenv("TZ");
        QVERIFY(XASystemTimeZone::pin(paths));
        auto restoreZone = qScopeGuard([]() { TestEnvironment::setTimeZone("Europe/Berlin"); });
        XASystemTimeZone watch(paths);
        MW *c = m_window.controller;
        c->desktop()->followSystemTimeZone(&watch);

        const QDateTime instant(QDate(2024, 6, 12), QTime(18, 30), Qt::UTC);
        XAClock::setFixedNow(instant);
        QCOMPARE(XAClock::today(), QDate(2024, 6, 12));
        c->desktop()->setNextDaybreakTimer();
        m_window.map()->reloadCalendarBar();
        // 15:00 in Berlin on the 12th; 08:00 in Tokyo on the 13th.
        QVERIFY(addTask("berlinDay", "2024-06-12 13:00:00 +0000"));
        QVERIFY(addTask("tokyoDay", "2024-06-12 23:00:00 +0000"));
        m_window.dock()->reloadItemsBySelection("INTERNAL REVIEW TODAY", true, 0, 0, -1, QString(), 0);
        QCOMPARE(listed(), QStringLiteral("berlinDay"));
        QVERIFY(c->desktop()->dayBreakTimer()->remainingTime() < 4 * 3600 * 1000);

        const QString next = paths.localtime + ".new";
        QVERIFY(QFile::link(paths.zoneinfo + "/Asia/Tokyo", next));
        QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(paths.localtime).constData()) == 0);
        // The watch's own look at the zone (its file watch may have made it
        // already; a file watch is not promised on a busy machine).
        watch.refresh();
        QCOMPARE(qgetenv("TZ"), QByteArray(":Asia/Tokyo"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringLiteral("tokyoDay"), 60000);
        QCOMPARE(XAClock::today(), QDate(2024, 6, 13));
        QCOMPARE(bar(5)->start(), QDateTime(QDate(2024, 6, 13), QTime(0, 0), Qt::UTC).addSecs(-9 * 3600));
        // 20 hours 30 minutes to Tokyo's midnight (Berlin's was 3 h 30 min away).
        QVERIFY(c->desktop()->dayBreakTimer()->isActive());
        QVERIFY2(c->desktop()->dayBreakTimer()->remainingTime() > 20 * 3600 * 1000,
                 qPrintable(QString::number(c->desktop()->dayBreakTimer()->remainingTime())));
    }

private:
    CalendarBarObject *bar(int position) const
    {
        CalendarBarList *list = m_window.map()->calendarBarList();
        return list ? list->bars().value(position) : nullptr;
    }

    // The open tasks of the list on screen, sorted.
    QString listed() const
    {
        QStringList out;
        for (const QString &uid : m_window.dock()->model()->getItemsUIDListForModel()) {
            QSqlQuery query(master());
            query.prepare("select uid from aiitems where uid=? and completed_dt is null");
            query.addBindValue(uid);
            if (query.exec() && query.next())
                out << uid;
        }
        out.sort();
        return out.join(',');
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestDayBreak)
#include "tst_daybreak.moc"
