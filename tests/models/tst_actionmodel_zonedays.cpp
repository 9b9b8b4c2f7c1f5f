// The date lists on the days a zone's clocks change, in zones east and west
// of UTC, with half-hour changes, with the change at midnight (the day then
// starts at 01:00) and with the change late in the evening (the day then
// ends at 23:00). The clock is pinned to noon of the day; tasks are dated
// every half hour over six days and in the last minute of each day, and
// each list must hold exactly the tasks whose local date (read back by Qt
// from the stored instant) lies in its window. The count of a list agrees
// with its rows, and a daily repeating task shows once, on the day.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

class TestActionModelZoneDays : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void dateLists_data();
    void dateLists();
};

namespace {

struct Dated
{
    QString uid;
    QDateTime instant; // UTC
};

// The earliest instant whose local date is the day, found by reading UTC
// instants (quarter hours, the finest step any zone changes by) back into
// local time: no local time is turned into an instant on the way.
QDateTime firstMoment(const QDate &day)
{
    const qint64 quarter = 15 * 60 * 1000LL;
    qint64 t = QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() - 16 * 3600 * 1000LL;
    while (QDateTime::fromMSecsSinceEpoch(t, Qt::LocalTime).date() < day)
        t += quarter;
    return QDateTime::fromMSecsSinceEpoch(t, Qt::UTC);
}

QString describe(const QStringList &uids, const QList<Dated> &tasks)
{
    QStringList out;
    for (const QString &uid : uids) {
        for (const Dated &t : tasks) {
            if (t.uid == uid)
                out << uid + QLatin1Char('@') + t.instant.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
        }
    }
    return out.join(QStringLiteral(", "));
}

QStringList rowUIDs(const QAbstractItemModel *model, QStringList *occurrences = nullptr)
{
    QStringList uids;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, 2).data().toString();
        const QString occurrence = model->index(r, 26).data().toString();
        if (uid.startsWith(QLatin1String("INTERNAL")))
            continue;
        if (!occurrence.isEmpty() && occurrences)
            *occurrences << uid + QLatin1Char('@') + occurrence;
        else
            uids << uid;
    }
    uids.sort();
    return uids;
}

} // namespace

void TestActionModelZoneDays::cleanup()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestActionModelZoneDays::dateLists_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    const auto add = [](const char *zone, const QDate &day, const char *what) {
        QTest::addRow("%s %s (%s)", zone, qPrintable(day.toString(Qt::ISODate)), what) << QByteArray(zone) << day;
    };
    add("UTC", QDate(2026, 3, 29), "no change");
    add("Europe/Berlin", QDate(2026, 3, 28), "eve of the spring change");
    add("Europe/Berlin", QDate(2026, 3, 29), "spring change at 02:00");
    add("Europe/Berlin", QDate(2026, 10, 25), "autumn change at 03:00");
    add("America/New_York", QDate(2026, 3, 8), "spring change");
    add("America/New_York", QDate(2026, 11, 1), "autumn change");
    add("America/Sao_Paulo", QDate(2026, 3, 29), "no change any more");
    add("America/Sao_Paulo", QDate(2018, 11, 4), "spring change at midnight");
    add("Australia/Lord_Howe", QDate(2026, 10, 4), "half-hour spring change");
    add("Australia/Lord_Howe", QDate(2026, 4, 5), "half-hour autumn change");
    add("Pacific/Kiritimati", QDate(2026, 6, 15), "UTC+14");
    add("Pacific/Apia", QDate(2026, 6, 15), "UTC+13");
    add("Atlantic/Azores", QDate(2026, 3, 28), "eve of the change at midnight");
    add("Atlantic/Azores", QDate(2026, 3, 29), "spring change at midnight");
    add("Atlantic/Azores", QDate(2026, 3, 30), "day after the change at midnight");
    add("Atlantic/Azores", QDate(2026, 10, 25), "autumn change repeats midnight");
    add("America/Santiago", QDate(2026, 9, 6), "spring change at midnight, a Sunday");
    add("America/Santiago", QDate(2026, 9, 9), "week that began with a change at midnight");
    add("America/Santiago", QDate(2026, 4, 4), "autumn change repeats 23:00");
    add("America/Havana", QDate(2026, 3, 8), "spring change at midnight");
    add("Africa/Cairo", QDate(2026, 4, 24), "spring change at midnight, a Friday");
    add("America/Nuuk", QDate(2026, 3, 28), "spring change at 23:00");
    add("America/Nuuk", QDate(2026, 3, 27), "eve of the change at 23:00");
}

void TestActionModelZoneDays::dateLists()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);

    TestEnvironment::setTimeZone(zone);
    XAClock::setFixedNow(QDateTime(day, QTime(12, 0), Qt::LocalTime));
    QCOMPARE(XAClock::today(), day);

    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(db.isOpen());
    QVERIFY(db.transaction());
    TaskFixture::project(db, "P-DAYS", "Days");
    TaskFixture::project(db, "P-REPEAT", "Repeating");

    // Every half hour from the start of the day nine days before to the end
    // of the day after tomorrow, and the last half minute of every day.
    QList<Dated> tasks;
    const QDate firstDay = day.addDays(-9);
    const QDate lastDay = day.addDays(3);
    QDateTime instant = firstMoment(firstDay).toUTC();
    const QDateTime stop = firstMoment(lastDay).toUTC();
    for (; instant < stop; instant = instant.addSecs(1800))
        tasks.append({QStringLiteral("T%1").arg(tasks.size(), 4, 10, QLatin1Char('0')), instant});
    for (QDate d = firstDay; d < lastDay; d = d.addDays(1)) {
        tasks.append({QStringLiteral("T%1").arg(tasks.size(), 4, 10, QLatin1Char('0')),
                      firstMoment(d.addDays(1)).addSecs(-30)});
    }
    for (const Dated &t : qAsConst(tasks)) {
        QVERIFY(t.instant.isValid());
        TaskFixture::insertRow(db, "aiitems",
                               {{"uid", t.uid}, {"aiprojects_uid", "P-DAYS"}, {"name", t.uid},
                                {"review_dt", XAHelper::qDateTimeToSQLDate(t.instant)},
                                {"created_dt", XAHelper::qDateTimeToSQLDate(firstMoment(firstDay))}});
    }
    // Daily tasks started ten days ago at 09:00 and at midnight (a midnight
    // the change skips moves on with the clock).
    const QDate repeatStart = day.addDays(-10);
    TaskFixture::insertRow(db, "aiitems",
                           {{"uid", "R-NINE"}, {"aiprojects_uid", "P-REPEAT"}, {"name", "Daily at nine"}, {"repeat", "d01"},
                            {"start_dt", XAHelper::qDateTimeToSQLDate(QDateTime(repeatStart, QTime(9, 0), Qt::LocalTime))}});
    TaskFixture::insertRow(db, "aiitems",
                           {{"uid", "R-MIDNIGHT"}, {"aiprojects_uid", "P-REPEAT"}, {"name", "Daily at midnight"}, {"repeat", "d01"},
                            {"start_dt", XAHelper::qDateTimeToSQLDate(firstMoment(repeatStart))}});
    QVERIFY(db.commit());

    const auto tasksWhere = [&tasks](const std::function<bool(const QDateTime &)> &inWindow) {
        QStringList uids;
        for (const Dated &t : tasks) {
            if (inWindow(t.instant))
                uids << t.uid;
        }
        uids.sort();
        return uids;
    };
    const auto onDays = [](const QDate &from, const QDate &till) {
        return [from, till](const QDateTime &when) {
            const QDate local = QDateTime::fromMSecsSinceEpoch(when.toMSecsSinceEpoch(), Qt::LocalTime).date();
            return local >= from && local <= till;
        };
    };
    const QDate sundayBefore = day.addDays(-day.dayOfWeek());
    const QDate comingSunday = day.addDays(7 - day.dayOfWeek());
    const QDateTime todayStart = firstMoment(day);

    struct ListCase
    {
        const char *uid;
        QStringList expected;
    };
    const QList<ListCase> lists = {
        {"INTERNAL REVIEW TODAY", tasksWhere(onDays(day, day))},
        {"INTERNAL REVIEW TOMORROW", tasksWhere(onDays(day.addDays(1), day.addDays(1)))},
        {"INTERNAL REVIEW +2 DAYS", tasksWhere(onDays(day.addDays(2), day.addDays(2)))},
        {"INTERNAL REVIEW THIS WEEK", tasksWhere(onDays(sundayBefore, comingSunday))},
        // Overdue: at or before the first moment of today.
        {"INTERNAL REVIEW OVERDUE", tasksWhere([&todayStart](const QDateTime &when) { return when <= todayStart; })},
    };

    for (const ListCase &list : lists) {
        ListQuery query = TaskFixture::view(QString::fromLatin1(list.uid)).review(1).scope("P-DAYS", "").query();
        ActionModel model(db, query);
        const QStringList actual = rowUIDs(&model);
        if (actual != list.expected) {
            QStringList missing, extra;
            for (const QString &uid : list.expected)
                if (!actual.contains(uid))
                    missing << uid;
            for (const QString &uid : actual)
                if (!list.expected.contains(uid))
                    extra << uid;
            QFAIL(qPrintable(QStringLiteral("%1: missing [%2] extra [%3]")
                                 .arg(QString::fromLatin1(list.uid), describe(missing, tasks), describe(extra, tasks))));
        }
        // The list's count (the library's badge) agrees with its rows.
        QCOMPARE(model.getCountForModel(query), actual.size());
    }

    // A dashboard's Today panel shows each daily task at today's occurrence.
    {
        ListQuery query = TaskFixture::view(QStringLiteral("INTERNAL REVIEW TODAY")).lf(2).review(1).query();
        ActionModel panel(db, query);
        QStringList occurrences;
        rowUIDs(&panel, &occurrences);
        occurrences.sort();
        const QStringList expected = {
            QStringLiteral("R-MIDNIGHT@") + XAHelper::qDateTimeToSQLDate(firstMoment(day)),
            QStringLiteral("R-NINE@") + XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0), Qt::LocalTime)),
        };
        QCOMPARE(occurrences, expected);
    }

    // The task list's day window (a day picked in the calendar bar): each
    // daily task once, on the day.
    {
        ListQuery query = TaskFixture::view(QStringLiteral("INTERNAL REVIEW NEXT STEPS")).review(1).query();
        query.startDate = XADayWindow::dayStart(day);
        query.endDate = XADayWindow::dayEnd(day);
        QVERIFY(query.startDate.isValid());
        QVERIFY(query.endDate.isValid());
        ActionModel list(db, query);
        QStringList occurrences;
        const QStringList rows = rowUIDs(&list, &occurrences);
        occurrences.sort();
        const QStringList expected = {
            QStringLiteral("R-MIDNIGHT@") + XAHelper::qDateTimeToSQLDate(firstMoment(day)),
            QStringLiteral("R-NINE@") + XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0), Qt::LocalTime)),
        };
        QCOMPARE(occurrences, expected);
        QCOMPARE(rows, tasksWhere(onDays(day, day)));
    }
}

QUENMARK_TEST_MAIN(TestActionModelZoneDays)
#include "tst_actionmodel_zonedays.moc"
