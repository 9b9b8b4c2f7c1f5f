// The list filters as the user works them on the real main window: every
// date and duration button of the filter bar, with and without the
// completed tasks, the rows it keeps and the counts the buttons show; the
// show-completed toggle over each kind of list. What must be listed is
// worked out here from the stored rows and the meaning of each button.
#include "MainWindowHarness.h"

#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "ui/CalendarBarList.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// The fixture's clock: Wednesday 13 March 2024, 10:00 in Berlin.
const QDate kToday(2024, 3, 13);
const QString kProject = QStringLiteral("PF");

QString stored(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

QDateTime fromStored(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    QDateTime utc = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
    utc.setTimeSpec(Qt::UTC);
    return utc.toLocalTime();
}

// One stored task as the filters read it.
struct Task
{
    QString uid;
    QString project;
    QDateTime review, start, due, completed;
    QString duration;
    bool live = true;
    bool done() const { return completed.isValid(); }
};

QList<Task> storedTasks()
{
    QList<Task> out;
    QSqlQuery query("select uid, aiprojects_uid, review_dt, start_dt, end_dt, completed_dt, duration, "
                    "ifnull(deleted_flag, 0), ifnull(super_uid, '') from aiitems",
                    master());
    while (query.next()) {
        Task t;
        t.uid = query.value(0).toString();
        t.project = query.value(1).toString();
        t.review = fromStored(query.value(2).toString());
        t.start = fromStored(query.value(3).toString());
        t.due = fromStored(query.value(4).toString());
        t.completed = fromStored(query.value(5).toString());
        t.duration = query.value(6).toString();
        t.live = query.value(7).toInt() == 0 && query.value(8).toString() != "GLOBAL DELETED"
            && t.project != "GLOBAL DELETED";
        out << t;
    }
    return out;
}

// A span's end written 23:59 takes in that whole minute.
QDateTime lastMoment(const QDateTime &end)
{
    return end.time() == QTime(23, 59) ? end.addSecs(59).addMSecs(999) : end;
}

bool within(const QDateTime &at, const QDateTime &from, const QDateTime &till)
{
    return at.isValid() && at >= from && at <= lastMoment(till);
}

// The tasks of the fixture project a date span lists: one of its dates in
// the span; with completed tasks shown, also those completed in it.
QStringList expectedForSpan(const QList<Task> &tasks, const QDateTime &from, const QDateTime &till, bool completed)
{
    QStringList out;
    for (const Task &t : tasks) {
        if (t.project != kProject || !t.live || (t.done() && !completed))
            continue;
        if (within(t.review, from, till) || within(t.start, from, till) || within(t.due, from, till)
            || (completed && within(t.completed, from, till)))
            out << t.uid;
    }
    out.sort();
    return out;
}

// What a date button counts: open tasks of every list with that date in the span.
int expectedCount(const QList<Task> &tasks, QDateTime Task::*date, const QDateTime &from, const QDateTime &till)
{
    int n = 0;
    for (const Task &t : tasks)
        n += t.live && !t.done() && within(t.*date, from, till) ? 1 : 0;
    return n;
}

QStringList expectedForDuration(const QList<Task> &tasks, int from, int till, bool completed)
{
    QStringList out;
    for (const Task &t : tasks) {
        if (t.project != kProject || !t.live || (t.done() && !completed) || t.duration.isEmpty())
            continue;
        const int minutes = t.duration.toInt();
        // The "Open" button (0 to 0) lists every task with a duration.
        if ((from == 0 && till == 0) || (minutes >= from && minutes <= till))
            out << t.uid;
    }
    out.sort();
    return out;
}
} // namespace

class TestListFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PF', 'Filters')"));
        const QDate d = kToday;
        struct Row { const char *uid; const char *column; QDate day; QTime time; };
        const Row dated[] = {
            {"fOver", "review_dt", d.addDays(-3), QTime(12, 0)},     // last Sunday, the week's first day
            {"fYLate", "review_dt", d.addDays(-1), QTime(23, 59, 30)},
            {"fT0", "review_dt", d, QTime(0, 0)},
            {"fTLate", "review_dt", d, QTime(23, 59, 30)},
            {"fTomStart", "start_dt", d.addDays(1), QTime(0, 0)},
            {"fTomDue", "end_dt", d.addDays(1), QTime(23, 59)},
            {"fSun", "review_dt", d.addDays(4), QTime(12, 0)},       // the week's last day
            {"fNext", "review_dt", d.addDays(7), QTime(9, 0)},
            {"fUp14", "review_dt", d.addDays(14), QTime(10, 0)},     // the upcoming span's end
            {"fUp14b", "review_dt", d.addDays(14), QTime(10, 1)},
            {"fMonthEnd", "review_dt", QDate(2024, 3, 31), QTime(23, 59, 30)},
            {"fApr", "review_dt", QDate(2024, 4, 1), QTime(0, 0)},
        };
        for (const Row &r : dated)
            QVERIFY(exec(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, %1) values (?, 'PF', ?, ?)")
                             .arg(r.column),
                         {r.uid, r.uid, stored(r.day, r.time)}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('fNone', 'PF', 'fNone')"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid, review_dt) values "
                     "('fSub', 'PF', 'fSub', 'fTomStart', ?)", {stored(d, QTime(12, 0))}));
        // Completed: dated tomorrow and done yesterday; done today without a
        // date; done in today's last minute.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt, completed_dt) values "
                     "('cCross', 'PF', 'cCross', ?, ?)", {stored(d.addDays(1), QTime(12, 0)), stored(d.addDays(-1), QTime(12, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, completed_dt) values ('cToday', 'PF', 'cToday', ?)",
                     {stored(d, QTime(8, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, completed_dt) values ('cLate', 'PF', 'cLate', ?)",
                     {stored(d, QTime(23, 59, 30))}));
        // Durations on both sides of each button's bounds, one completed.
        for (const char *minutes : {"5", "10", "11", "30", "31", "240", "241", "1440", "2880", "2881", "0"})
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, duration) values (?, 'PF', ?, ?)",
                         {QStringLiteral("fD%1").arg(minutes), QStringLiteral("fD%1").arg(minutes), minutes}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, duration, completed_dt) values "
                     "('cD10', 'PF', 'cD10', '10', ?)", {stored(d, QTime(9, 0))}));
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Every date button pressed in turn, with the completed tasks hidden and
    // shown: the fixture project's rows are those with a date in the
    // button's span, and each button counts the open tasks dated in it.
    void dateButtons()
    {
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtButtonFilterBar");
        QVERIFY(bar);
        const QList<Task> tasks = storedTasks();
        const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
        QCOMPARE(bars.size(), 19);
        QStringList failures;
        for (bool completed : {false, true}) {
            setShowCompleted(completed);
            for (int i = 0; i < bars.size(); ++i) {
                // From the far end, so that each press changes the span.
                const int position = completed ? bars.size() - 1 - i : i;
                CalendarBarObject *b = map->calendarBarList()->bars().at(position);
                const QDateTime from = b->start();
                const QDateTime till = b->end();
                QMetaObject::invokeMethod(bar, "choose", Q_ARG(QVariant, position));
                QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->filterFromDate() == from
                                             && m_window.model()->filterTillDate() == till,
                                         60000);
                const QString row = QStringLiteral("%1 %2 %3").arg(b->action(), b->title()).arg(completed ? "+done" : "");
                const QStringList listed = projectRows();
                const QStringList expected = expectedForSpan(tasks, from, till, completed);
                if (listed != expected)
                    failures << row + ": listed " + listed.join(",") + " expected " + expected.join(",");
                // The Recently Completed section: the tasks completed in the
                // span (the overdue span has none).
                QStringList section;
                for (const Task &t : tasks)
                    if (t.project == kProject && t.live && b->action() != "OVERDUE" && within(t.completed, from, till))
                        section << t.uid;
                section.sort();
                if (projectRows(true) != section)
                    failures << row + ": recently completed " + projectRows(true).join(",") + " expected " + section.join(",");
                CalendarBarObject *shown = map->calendarBarList()->bars().at(position);
                const int counts[3] = {expectedCount(tasks, &Task::review, from, till),
                                       expectedCount(tasks, &Task::start, from, till),
                                       expectedCount(tasks, &Task::due, from, till)};
                if (shown->counter() != counts[0] || shown->leftCounter() != counts[1] || shown->rightCounter() != counts[2])
                    failures << row + QStringLiteral(": counts %1/%2/%3 expected %4/%5/%6")
                                          .arg(shown->counter()).arg(shown->leftCounter()).arg(shown->rightCounter())
                                          .arg(counts[0]).arg(counts[1]).arg(counts[2]);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    // Every duration button, with the completed tasks hidden and shown.
    void durationButtons()
    {
        load("INTERNAL REVIEW DURATION");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtButtonFilterBar");
        QVERIFY(bar);
        const QList<Task> tasks = storedTasks();
        const QList<CalendarBarObject *> bars = map->durationBarList()->bars();
        QCOMPARE(bars.size(), 9);
        QStringList failures;
        for (bool completed : {false, true}) {
            setShowCompleted(completed);
            for (int i = 0; i < bars.size(); ++i) {
                const int position = completed ? bars.size() - 1 - i : i;
                CalendarBarObject *b = bars.at(position);
                QMetaObject::invokeMethod(bar, "choose", Q_ARG(QVariant, position));
                QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->filterMinDuration() == b->duration()
                                             && m_window.model()->filterMaxDuration() == b->durationEnd(),
                                         60000);
                const QStringList listed = projectRows();
                const QStringList expected = expectedForDuration(tasks, b->duration(), b->durationEnd(), completed);
                if (listed != expected)
                    failures << QStringLiteral("%1-%2 %3: listed %4 expected %5")
                                    .arg(b->duration()).arg(b->durationEnd()).arg(completed ? "+done" : "")
                                    .arg(listed.join(","), expected.join(","));
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

private:
    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
    }

    // The show-completed button of the action bar, as the user presses it.
    void setShowCompleted(bool show)
    {
        if (m_window.dock()->showCompleted() != show)
            m_window.dock()->toggleViewCompleted();
        QCOMPARE(m_window.dock()->showCompleted(), show);
    }

    // The uids of the fixture project's rows at the list's top level (the
    // rows the filter keeps; a task's subtasks stand below it), outside the
    // Recently Completed section, or the rows of that section.
    QStringList projectRows(bool recentlyCompleted = false) const
    {
        QAbstractItemModel *model = m_window.model();
        QModelIndex parent;
        if (recentlyCompleted) {
            for (int r = 0; r < model->rowCount() && !parent.isValid(); ++r)
                if (model->index(r, 2).data().toString() == SpecialList::RecentlyCompleted)
                    parent = model->index(r, 0);
            if (!parent.isValid())
                return QStringList();
        }
        QStringList out;
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (index.sibling(r, 3).data().toString() == kProject)
                out << index.sibling(r, 2).data().toString();
        }
        out.sort();
        return out;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestListFilters)
#include "tst_listfilters.moc"
