// The list filters and rescheduling as the user works them on the real main
// window: every date and duration button of the filter bar, with and
// without the completed tasks, the rows it keeps and the counts the buttons
// show; the toggles (completed, structure, task kinds, in-place
// sub-projects) over each kind of list; the grouping a review list keeps;
// a walk of reschedules by the task menu and by drops on the buttons. What
// must be listed is worked out here from the stored rows and the meaning of
// each button and toggle.
#include "MainWindowHarness.h"

#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "ui/CalendarBarList.h"

#include <QSqlQuery>
#include <functional>
#include <QtTest>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

// The fixture's clock: Wednesday 13 March 2024, 10:00 in Berlin.
const QDate kToday(2024, 3, 13);
const QString kProject = QStringLiteral("PF");

// Stored text of a local date-time.
QString stored(const QDate &day, const QTime &time)
{
    return XAHelper::qDateTimeToSQLDate(QDateTime(day, time));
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
    QString super;
    int kind = 0;
    int flagged = 0;
    bool live = true;
    bool done() const { return completed.isValid(); }
};

QList<Task> storedTasks()
{
    QList<Task> out;
    QSqlQuery query("select uid, aiprojects_uid, review_dt, start_dt, end_dt, completed_dt, duration, "
                    "ifnull(deleted_flag, 0), ifnull(super_uid, ''), ifnull(task_type, 0), ifnull(flagged, 0) from aiitems",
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
        t.super = query.value(8).toString();
        t.kind = query.value(9).toInt();
        t.flagged = query.value(10).toInt();
        t.live = query.value(7).toInt() == 0 && t.super != "GLOBAL DELETED" && t.project != "GLOBAL DELETED";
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

// What a date button counts: the rows of the list it opens, the tasks of
// every project with one of their dates in the span (with completed tasks
// shown, also those completed in it), each once.
int expectedRows(const QList<Task> &tasks, const QDateTime &from, const QDateTime &till, bool completed)
{
    int n = 0;
    for (const Task &t : tasks) {
        if (!t.live || (t.done() && !completed))
            continue;
        if (within(t.review, from, till) || within(t.start, from, till) || within(t.due, from, till)
            || (completed && within(t.completed, from, till)))
            ++n;
    }
    return n;
}

// The open tasks with that date in the span (the starting and due counters).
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
// The fixture's own tasks and sub-project sections (uids "f…", "c…" and
// "§<project>"), as "parent/uid" lines of the list's tree.
bool fixtureRow(const QString &uid)
{
    return uid.size() > 1 && (uid.at(0) == 'f' || uid.at(0) == 'c') && uid.at(1).isUpper();
}

QStringList treeLines(QAbstractItemModel *model, const QModelIndex &parent, const QString &parentName)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        const QString uid = index.sibling(r, 2).data().toString();
        if (uid == SpecialList::RecentlyCompleted)
            continue;
        QString name = uid;
        if (uid == SpecialList::SectionHeader)
            name = QStringLiteral("§") + index.sibling(r, 3).data().toString();
        else if (!fixtureRow(uid))
            continue;
        out << parentName + QLatin1Char('/') + name;
        out << treeLines(model, index, name);
    }
    return out;
}

// One way of looking at a list: its kind and the four toggles.
struct View
{
    QString list;
    int loadFlag = 0;
    bool completed = false;
    bool structure = true;
    int kinds = 0;          // task-kind mask; 0 and 7 show every kind
    bool subprojects = false;
};

bool kindShown(const Task &t, int kinds)
{
    if (kinds == 0 || kinds == 7)
        return true;
    return ((kinds & 1) && t.kind == 0) || ((kinds & 2) && t.kind == 1) || ((kinds & 4) && t.kind == 2);
}

QStringList linkedTo(const QString &context)
{
    QStringList out;
    QSqlQuery query(master());
    query.prepare("select itemuid from aiitemcontext where contextuid=? and ifnull(deleted_flag, 0)=0");
    query.addBindValue(context);
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

// What the list must show of the fixture's tasks.
QStringList expectedTree(const QList<Task> &tasks, const View &v)
{
    const bool flat = !v.structure || (v.kinds != 0 && v.kinds != 7);
    const QStringList linked = v.loadFlag == 1 ? linkedTo(v.list) : QStringList();
    auto shown = [&](const Task &t) {
        return fixtureRow(t.uid) && t.live && (v.completed || !t.done()) && kindShown(t, v.kinds);
    };
    QStringList out;
    // A project's rows below a parent (recursively), or flat.
    std::function<void(const QString &, const QString &, const QString &)> projectRows =
        [&](const QString &project, const QString &parent, const QString &parentName) {
            for (const Task &t : tasks) {
                if (t.project != project || !shown(t) || (!flat && t.super != parent))
                    continue;
                out << parentName + QLatin1Char('/') + t.uid;
                if (!flat)
                    projectRows(project, t.uid, t.uid);
            }
        };
    if (v.loadFlag == 1) {
        for (const Task &t : tasks)
            if (linked.contains(t.uid) && shown(t))
                out << QLatin1Char('/') + t.uid;
    } else if (v.list == SpecialList::Flagged) {
        for (const Task &t : tasks)
            if (t.flagged == 1 && shown(t))
                out << QLatin1Char('/') + t.uid;
    } else if (v.list == SpecialList::Everything) {
        for (const Task &t : tasks)
            if (shown(t))
                out << QLatin1Char('/') + t.uid;
    } else {
        projectRows(v.list, QString(), QString());
        if (v.subprojects) {
            out << QStringLiteral("/§PF1");
            projectRows(QStringLiteral("PF1"), QString(), QStringLiteral("§PF1"));
        }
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
        // A row named by a date runs on that day (10:00 in Berlin), the
        // others on the fixture's.
        const QDate tagged = QDate::fromString(QString::fromLatin1(QTest::currentDataTag()).left(10), "yyyy-MM-dd");
        m_today = tagged.isValid() ? tagged : kToday;
        if (m_today != kToday) {
            XAClock::setFixedNow(QDateTime(m_today, QTime(10, 0)));
            m_window.map()->reloadCalendarBar();
        }
        // The Today button's span is the day's.
        QCOMPARE(m_window.map()->calendarBarList()->bars().at(5)->start(), QDateTime(m_today, QTime(0, 0)));
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PF', 'Filters')"));
        const QDate d = m_today;
        struct Row { const char *uid; const char *column; QDate day; QTime time; };
        const Row dated[] = {
            {"fOver", "review_dt", d.addDays(-3), QTime(12, 0)},     // three days before (on the fixture.s day a Sunday, the week.s first)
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
        // A sub-project with an open and a completed task; a completed
        // subtask; an Information and a Decision; two flagged tasks; tasks
        // linked to @Bob.
        QVERIFY(exec("insert into aiprojects (uid, name, super_uid) values ('PF1', 'Filters sub', 'PF')"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('fP1', 'PF1', 'fP1')"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, completed_dt) values ('cP1', 'PF1', 'cP1', ?)",
                     {stored(d.addDays(-2), QTime(9, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid, completed_dt) values "
                     "('cSub', 'PF', 'cSub', 'fT0', ?)", {stored(d.addDays(-2), QTime(9, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, task_type) values ('fInfo', 'PF', 'fInfo', 1)"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, task_type) values ('fDec', 'PF', 'fDec', 2)"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, flagged) values ('fFlag', 'PF', 'fFlag', 1)"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, flagged, completed_dt) values "
                     "('cFlag', 'PF', 'cFlag', 1, ?)", {stored(d.addDays(-2), QTime(9, 0))}));
        int link = 0;
        for (const char *uid : {"fT0", "cToday", "fSub", "fInfo", "fP1"})
            QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values (?, ?, 'cB')",
                         {QStringLiteral("kf%1").arg(link++), uid}));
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
    // button's span; each button counts the rows its list shows when it is
    // opened (read on a worker, so waited for), and beside them the open
    // tasks starting and due in its span.
    void dateButtons_data() { dayRows(); }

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
                QTRY_VERIFY_WITH_TIMEOUT(!map->calendarBarCountersPending(), 60000);
                CalendarBarObject *shown = map->calendarBarList()->bars().at(position);
                const int counts[3] = {expectedRows(tasks, from, till, completed),
                                       expectedCount(tasks, &Task::start, from, till),
                                       expectedCount(tasks, &Task::due, from, till)};
                if (shown->counter() != listRows())
                    failures << row + QStringLiteral(": counts %1, its list shows %2").arg(shown->counter()).arg(listRows());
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

    // Each kind of list with every combination of the toggles, set as the
    // user sets them (the action bar's buttons, the task-kind filter, the
    // View menu's in-place sub-projects): the tree of the fixture's rows.
    void togglesOverListKinds()
    {
        const QList<Task> tasks = storedTasks();
        MainWindowQMLIntegrated *window = m_window.controller;
        QStringList failures;
        int rowsSeen = 0;
        const QList<QPair<QString, int>> lists = {{kProject, 0},
                                                  {QStringLiteral("cB"), 1},
                                                  {QString(SpecialList::Flagged), 0},
                                                  {QString(SpecialList::Everything), 0}};
        for (const auto &list : lists) {
            for (int combination = 0; combination < 2 * 2 * 4 * 2; ++combination) {
                View v;
                v.list = list.first;
                v.loadFlag = list.second;
                v.completed = combination & 1;
                v.structure = combination & 2;
                v.kinds = QList<int>{0, 1, 2, 6}.at((combination >> 2) & 3);
                v.subprojects = combination & 16;
                if (v.subprojects && v.list != kProject)
                    continue;
                load(v.list, v.loadFlag);
                setShowCompleted(v.completed);
                if (m_window.dock()->showTaskStructure() != v.structure)
                    m_window.dock()->toggleViewTaskStructure();
                m_window.dock()->updateInPlaceSubfoldersByMenuSelection(v.subprojects, false);
                window->setAIDFilter(v.kinds);
                const QStringList shown = treeLines(m_window.model(), QModelIndex(), QString());
                QStringList sortedShown = shown;
                sortedShown.sort();
                const QStringList expected = expectedTree(tasks, v);
                rowsSeen += shown.size();
                if (sortedShown != expected)
                    failures << QStringLiteral("%1 completed %2 structure %3 kinds %4 subprojects %5:\n  shown    %6\n  expected %7")
                                    .arg(v.list).arg(v.completed).arg(v.structure).arg(v.kinds).arg(v.subprojects)
                                    .arg(sortedShown.join(" "), expected.join(" "));
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
        QVERIFY(rowsSeen > 300);
    }

    // A grouping chosen on a review list is that list's the next time it
    // is picked in the library (and after a restart, from the same
    // setting); the day lists, shown as the list of next steps, keep theirs
    // like the others.
    void groupingKeptPerList_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::newRow("flagged") << QString(SpecialList::Flagged);
        QTest::newRow("everything") << QString(SpecialList::Everything);
        QTest::newRow("today") << QString(SpecialList::Today);
        QTest::newRow("overdue") << QString(SpecialList::Overdue);
        QTest::newRow("this week") << QString(SpecialList::ThisWeek);
        QTest::newRow("next steps") << QString(SpecialList::NextSteps);
    }

    void groupingKeptPerList()
    {
        QFETCH(QString, uid);
        AIActionMapWidget *map = m_window.map();
        pick(uid);
        QCOMPARE(map->groupingStyle(), 0);
        map->actionBarGroupingStylesForSelectionChanged("GROUPING_BY_PROJECT", QString());
        QCOMPARE(map->groupingStyle(), 1);
        pick(kProject);
        QCOMPARE(map->groupingStyle(), 0);
        pick(uid);
        QCOMPARE(map->groupingStyle(), 1);
        // The rows come under their projects' headers.
        ActionModel *model = m_window.model();
        QVERIFY(model->rowCount() > 0);
        QCOMPARE(model->index(0, 2).data().toString(), QString(SpecialList::GroupingHeader));
    }

    // A walk of reschedules as the user makes them: "Set Next Review" on the
    // selected rows (subtasks among them), tasks dropped on a date or
    // duration button, the review date cleared. After each step the list on
    // screen and every button's counts are those of the stored rows.
    void rescheduleWalk()
    {
        AIActionMapWidget *map = m_window.map();
        const QDate d = kToday;
        struct Step {
            QString list;       // a day list, or the duration list
            int button;         // the button pressed first
            QStringList tasks;
            QString command;    // "menu", "drop" or "clear"
            QDateTime date;     // the menu's date
            int dropOn;         // the button dropped on
        };
        const QList<Step> steps = {
            {SpecialList::Today, 5, {"fT0", "fTLate", "fSub"}, "menu", QDateTime(d.addDays(1), QTime(9, 0)), -1},
            {SpecialList::Today, 5, {"fTomDue"}, "drop", {}, 5},
            {SpecialList::Today, 2, {"fOver", "fYLate"}, "menu", QDateTime(d, QTime(17, 0)), -1},
            {SpecialList::Today, 0, {"fApr", "fNone"}, "drop", {}, 18},
            {SpecialList::Today, 1, {"fSun", "fSub"}, "clear", {}, -1},
            {SpecialList::Today, 3, {"fNext", "fUp14"}, "drop", {}, 2},
            {SpecialList::Today, 6, {"fT0"}, "drop", {}, 1},
            {SpecialList::ByDuration, 1, {"fD30", "fD240"}, "drop", {}, 1},
            {SpecialList::ByDuration, 5, {"fD2881"}, "drop", {}, 5},
        };
        QStringList failures;
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps.at(i);
            const bool durations = step.list == SpecialList::ByDuration;
            load(step.list);
            QMetaObject::invokeMethod(m_window.item("mapExtButtonFilterBar"), "choose", Q_ARG(QVariant, step.button));
            CalendarBarList *bars = durations ? map->durationBarList() : map->calendarBarList();
            CalendarBarObject *chosen = bars->bars().at(step.button);
            QTRY_VERIFY_WITH_TIMEOUT(durations ? m_window.model()->filterMinDuration() == chosen->duration()
                                                 : m_window.model()->filterFromDate() == chosen->start(),
                                     60000);
            if (step.command == "drop") {
                CalendarBarObject *target = bars->bars().at(step.dropOn);
                map->dropItemListOnSidebar(target->start(), target->end(), target->duration(), target->durationEnd(),
                                           step.tasks, true);
            } else {
                map->deselectAll(QString());
                for (const QString &uid : step.tasks) {
                    const QModelIndex row = m_window.model()->indexForUID(uid, QString());
                    QVERIFY2(row.isValid(), qPrintable(uid));
                    map->changeSelectionByIndex("task", row, Qt::ControlModifier);
                }
                QCOMPARE(map->selectionModel()->selectedRows().size(), step.tasks.size());
                m_window.dock()->setReviewDateForSelection(step.command == "clear" ? QDateTime() : step.date);
            }
            // The stored values.
            for (const QString &uid : step.tasks) {
                QSqlQuery query(master());
                query.prepare(durations ? "select duration from aiitems where uid=?" : "select review_dt from aiitems where uid=?");
                query.addBindValue(uid);
                QVERIFY(query.exec() && query.next());
                QString expected;
                if (durations)
                    expected = QString::number(bars->bars().at(step.dropOn)->durationEnd());
                else if (step.command == "drop")
                    expected = stored(bars->bars().at(step.dropOn)->end().date(), QTime(9, 0));
                else if (step.command == "menu")
                    expected = stored(step.date.date(), step.date.time());
                if (query.value(0).toString() != expected)
                    failures << QStringLiteral("step %1: %2 stored %3 expected %4").arg(i).arg(uid, query.value(0).toString(), expected);
            }
            // The list and the counts, once the work area has caught up.
            const QList<Task> tasks = storedTasks();
            CalendarBarList *shownBars = durations ? map->durationBarList() : map->calendarBarList();
            CalendarBarObject *bar = shownBars->bars().at(step.button);
            const QStringList expected = durations
                ? expectedForDuration(tasks, bar->duration(), bar->durationEnd(), false)
                : expectedForSpan(tasks, bar->start(), bar->end(), false);
            QTest::qWaitFor([&] { return projectRows() == expected; }, 5000);
            QTest::qWait(100);
            if (projectRows() != expected)
                failures << QStringLiteral("step %1: listed %2 expected %3").arg(i).arg(projectRows().join(","), expected.join(","));
            if (m_window.dock()->model() != m_window.map()->model())
                failures << QStringLiteral("step %1: the work area shows another model").arg(i);
            QTRY_VERIFY_WITH_TIMEOUT(!map->calendarBarCountersPending(), 60000);
            for (CalendarBarObject *b : map->calendarBarList()->bars()) {
                if (durations)
                    break;
                const int count = expectedRows(tasks, b->start(), b->end(), false);
                if (b->counter() != count)
                    failures << QStringLiteral("step %1: %2 %3 counts %4 expected %5")
                                    .arg(i).arg(b->action(), b->title()).arg(b->counter()).arg(count);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    // A repeating task's days are rows of a date button's list (one for
    // each day without a stored task, the stored task on its own day; in
    // Overdue the last missed day only; a reminder on one of its days is
    // that day's row): the button counts them with the other rows of its
    // list.
    void dateButtonsCountRepeatingDays_data() { dayRows(); }

    void dateButtonsCountRepeatingDays()
    {
        const QDate d = m_today;
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PR', 'Repeats')"));
        // Daily at 09:00 from two days ago, today's day stored as a task.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, repeat, start_dt) values "
                     "('rDaily', 'PR', 'rDaily', 'd01', ?)", {stored(d.addDays(-2), QTime(9, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, repeat_super_uid, repeat_dt, review_dt) values "
                     "('rDailyToday', 'PR', 'rDailyToday', 'rDaily', ?, ?)",
                     {stored(d, QTime(9, 0)), stored(d, QTime(9, 0))}));
        // Daily at 09:00 from in three days, reviewed in five days.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, repeat, start_dt, review_dt) values "
                     "('rLater', 'PR', 'rLater', 'd01', ?, ?)",
                     {stored(d.addDays(3), QTime(9, 0)), stored(d.addDays(5), QTime(12, 0))}));
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtButtonFilterBar");
        QVERIFY(bar);
        QList<Task> others;
        for (const Task &t : storedTasks())
            if (t.project != "PR")
                others << t;
        // The days of a rule at 09:00 from its first day that lie in the span.
        const auto days = [](const QDate &first, const QDateTime &from, const QDateTime &till) {
            int n = 0;
            for (QDate day = first; day <= till.date(); day = day.addDays(1))
                n += within(QDateTime(day, QTime(9, 0)), from, till) ? 1 : 0;
            return n;
        };
        QStringList failures;
        const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
        for (int position = 0; position < bars.size(); ++position) {
            CalendarBarObject *b = map->calendarBarList()->bars().at(position);
            const QDateTime from = b->start();
            const QDateTime till = b->end();
            QMetaObject::invokeMethod(bar, "choose", Q_ARG(QVariant, position));
            QTRY_VERIFY_WITH_TIMEOUT(m_window.model()->filterFromDate() == from
                                         && m_window.model()->filterTillDate() == till,
                                     60000);
            // rLater's reminder (day 5, 12:00) falls on one of its days.
            // Overdue: rDaily's yesterday; rLater has not begun.
            const bool overdue = b->action() == QLatin1String("OVERDUE");
            const int repeatRows =
                overdue ? 1 : days(d.addDays(-2), from, till) + days(d.addDays(3), from, till);
            int listed = 0;
            QAbstractItemModel *model = m_window.model();
            for (int r = 0; r < model->rowCount(); ++r)
                listed += model->index(r, 3).data().toString() == "PR" ? 1 : 0;
            const QString row = QStringLiteral("%1 %2").arg(b->action(), b->title());
            if (listed != repeatRows)
                failures << row + QStringLiteral(": listed %1 expected %2").arg(listed).arg(repeatRows);
            const int count = expectedRows(others, from, till, false) + repeatRows;
            QTRY_VERIFY_WITH_TIMEOUT(!map->calendarBarCountersPending(), 60000);
            CalendarBarObject *shown = map->calendarBarList()->bars().at(position);
            if (shown->counter() != listRows())
                failures << row + QStringLiteral(": counts %1, its list shows %2").arg(shown->counter()).arg(listRows());
            if (shown->counter() != count)
                failures << row + QStringLiteral(": counts %1 expected %2").arg(shown->counter()).arg(count);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    // Tasks the library's lock hides are neither listed nor counted by the
    // date and duration buttons; unlocked, they are both.
    void buttonsCountWhatTheLockShows()
    {
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        const auto counters = [map]() {
            QList<int> out;
            if (!QTest::qWaitFor([map] { return !map->calendarBarCountersPending(); }, 60000))
                return out;
            for (CalendarBarObject *b : map->calendarBarList()->bars())
                out << b->counter() << b->leftCounter() << b->rightCounter();
            map->reloadDurationBarCounters();
            for (CalendarBarObject *b : map->durationBarList()->bars())
                out << b->counter();
            return out;
        };
        const QList<int> before = counters();
        const QDate d = kToday;
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt, start_dt, end_dt, duration, "
                     "protectionlevel) values ('fLocked', 'PF', 'fLocked', ?, ?, ?, '30', 3)",
                     {stored(d, QTime(12, 0)), stored(d, QTime(12, 0)), stored(d, QTime(12, 0))}));
        load("INTERNAL REVIEW TODAY");
        QVERIFY(!projectRows().contains("fLocked"));
        QCOMPARE(counters(), before);

        // Unlocked to the task's level: listed, and counted once by each
        // button whose span holds today (and by the 11-30 minutes button).
        emit map->authenticationLevelChanged(3);
        QTRY_VERIFY_WITH_TIMEOUT(projectRows().contains("fLocked"), 60000);
        QList<int> after = counters();
        QList<int> expected = before;
        const QDateTime noon(d, QTime(12, 0));
        const QList<CalendarBarObject *> dates = map->calendarBarList()->bars();
        for (int i = 0; i < dates.size(); ++i)
            for (int k = 0; k < 3; ++k)
                expected[3 * i + k] += within(noon, dates.at(i)->start(), dates.at(i)->end()) ? 1 : 0;
        const QList<CalendarBarObject *> durations = map->durationBarList()->bars();
        for (int i = 0; i < durations.size(); ++i)
            expected[3 * dates.size() + i] +=
                durations.at(i)->duration() >= 1 && durations.at(i)->duration() <= 30 && durations.at(i)->durationEnd() >= 30
                ? 1 : 0;
        QCOMPARE(after, expected);
    }

private:
    // A list picked in the library.
    void pick(const QString &uid)
    {
        QVERIFY(QMetaObject::invokeMethod(m_window.controller, "projectSelectionChanged", Q_ARG(QString, "P"),
                                          Q_ARG(QString, uid)));
    }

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

    // The task rows of the list at its top level, as a button counts them
    // (section rows and the rows of the Recently Completed section left out).
    int listRows() const
    {
        QAbstractItemModel *model = m_window.model();
        int rows = 0;
        for (int r = 0; r < model->rowCount(); ++r)
            rows += model->index(r, 2).data().toString().startsWith(QLatin1String("INTERNAL")) ? 0 : 1;
        return rows;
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

    // The days the date buttons are checked on: an ordinary Wednesday and
    // the two Sundays Berlin's clocks change (a day of 23 and of 25 hours).
    static void dayRows()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("2024-03-13 Wednesday") << 0;
        QTest::newRow("2024-03-31 clocks go forward") << 0;
        QTest::newRow("2024-10-27 clocks go back") << 0;
    }

    MainWindowHarness::Window m_window;
    QDate m_today = kToday;
};

QUENMARK_TEST_MAIN(TestListFilters)
#include "tst_listfilters.moc"
