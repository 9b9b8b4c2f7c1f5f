// The dashboard and the urgency/importance matrix as a user sees them while
// working: a seeded walk of edits made through the window's own calls (a
// row's check box, the flag buttons, the project picker, the swipe to the
// trash and back, a day passing) over a library of dated, flagged,
// prioritised, nested and repeating tasks. After every step each list tile
// is compared with the list it names, worked out here from the stored rows
// (which tasks belong, a repeating task once at its next open occurrence or
// in Overdue at its last missed one, the panel's first rows by its order),
// each statistics tile with its
// counts and each quadrant with the list's tasks of that flag.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/XAClock.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace {
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");
const int kPreviewRows = 4;

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QString stored(const QDateTime &local)
{
    return local.toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

QDateTime localAt(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, Qt::LocalTime);
}

// A stored date-time text as local time; invalid for an empty text.
QDateTime readStored(const QString &text)
{
    if (text.size() < 19)
        return QDateTime();
    QDateTime utc = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
    utc.setTimeSpec(Qt::UTC);
    return utc.toLocalTime();
}

// One stored task as the lists read it.
struct Task
{
    QString uid, project, parent, name, repeat, repeatParent, repeatDT;
    QDateTime review, start, end, completedAt;
    bool completed = false, live = false, trashFlag = false, visible = false, action = false;
    int flagged = 0, priority = 0;
    bool flagNull = false;
};

QList<Task> readTasks()
{
    QList<Task> out;
    QSqlQuery q(master());
    q.exec("select uid, aiprojects_uid, super_uid, name, repeat, repeat_super_uid, repeat_dt, review_dt, start_dt, "
           "end_dt, completed_dt, deleted_flag, protectionlevel, task_type, flagged, priority from aiitems");
    while (q.next()) {
        Task t;
        t.uid = q.value(0).toString();
        t.project = q.value(1).toString();
        t.parent = q.value(2).toString();
        t.name = q.value(3).toString();
        t.repeat = q.value(4).toString();
        t.repeatParent = q.value(5).toString();
        t.repeatDT = q.value(6).toString();
        t.review = readStored(q.value(7).toString());
        t.start = readStored(q.value(8).toString());
        t.end = readStored(q.value(9).toString());
        // Completed: the column holds a time; the empty text is open.
        t.completed = !q.value(10).toString().isEmpty();
        t.completedAt = readStored(q.value(10).toString());
        const int deleted = q.value(11).toInt();
        const bool filedInTrash = t.project == "GLOBAL DELETED" || t.parent == "GLOBAL DELETED";
        t.live = deleted == 0 && !filedInTrash;
        // The trash's count on the statistics tile: the trash flag alone.
        t.trashFlag = deleted == 1;
        // Lists hide tasks protected above the window's level (0).
        t.visible = q.value(12).toString().isEmpty() || q.value(12).toInt() <= 0;
        t.action = q.value(13).toString().isEmpty() || q.value(13).toInt() == 0;
        t.flagNull = q.value(14).isNull();
        t.flagged = q.value(14).toInt();
        t.priority = q.value(15).toInt();
        out << t;
    }
    return out;
}

bool inWindow(const QDateTime &at, const QDateTime &from, const QDateTime &till)
{
    // A day's end (23:59) reaches to the end of its last minute.
    return at.isValid() && at >= from && at < till;
}

// The window of a date list: [from, till), local time.
bool dateWindow(const QString &list, QDateTime *from, QDateTime *till)
{
    const QDate d = XAClock::today();
    const auto day = [&](const QDate &first, const QDate &last) {
        *from = localAt(first, QTime(0, 0));
        *till = localAt(last.addDays(1), QTime(0, 0));
    };
    if (list == "INTERNAL REVIEW TODAY")
        day(d, d);
    else if (list == "INTERNAL REVIEW TOMORROW")
        day(d.addDays(1), d.addDays(1));
    else if (list == "INTERNAL REVIEW THIS WEEK")
        day(d.addDays(-d.dayOfWeek()), d.addDays(7 - d.dayOfWeek()));
    else if (list == "INTERNAL REVIEW OVERDUE") {
        *from = localAt(QDate(1901, 1, 1), QTime(0, 0));
        *till = localAt(d, QTime(0, 0)).addSecs(1);
    } else
        return false;
    return true;
}

// The occurrences in [from, till), by the simple rules of this fixture
// ("dNN": every NN days from the start, at the start's time of day).
QList<QDateTime> occurrencesIn(const Task &t, const QDateTime &from, const QDateTime &till)
{
    QList<QDateTime> out;
    if (!t.repeat.startsWith('d') || !t.start.isValid())
        return out;
    const int step = t.repeat.mid(1).toInt();
    for (QDateTime at = t.start; at < till; at = localAt(at.date().addDays(step), t.start.time())) {
        if (at >= from)
            out << at;
    }
    return out;
}

// Whether an occurrence has a stored instance (done, open or in the
// trash, an instance stands for its day).
bool storedInstance(const Task &t, const QList<Task> &all, const QDateTime &at)
{
    for (const Task &o : all)
        if (o.repeatParent == t.uid && o.repeatDT == stored(at))
            return true;
    return false;
}

// One row a list tile must be able to show: the task, the day of the
// occurrence it stands for (repeating tasks in date lists) and its place
// in the panel's order (open first, flagged, priority, earlier due date).
struct Expected
{
    QString uid;
    QDateTime occurrence;
    bool generated = false;
    int flagged = 0, priority = 0;
    QDateTime end;
};

// true when a is shown before b by the panel's order (ties: either).
bool before(const Expected &a, const Expected &b)
{
    if (a.flagged != b.flagged)
        return a.flagged > b.flagged;
    if (a.priority != b.priority)
        return a.priority > b.priority;
    if (a.end.isValid() != b.end.isValid())
        return !a.end.isValid();
    return a.end < b.end;
}

QList<Expected> expectedRows(const QString &tile, const QList<Task> &all)
{
    QList<Expected> out;
    QDateTime from, till;
    const bool dateList = dateWindow(tile, &from, &till);
    const auto undated = [](const Task &t) { return !t.review.isValid() && !t.start.isValid() && !t.end.isValid(); };
    for (const Task &t : all) {
        if (!t.live || !t.visible || t.completed)
            continue;
        bool in = false;
        QDateTime occurrence;
        bool generated = false;
        if (dateList) {
            const bool template_ = !t.repeat.isEmpty() && t.repeatParent.isEmpty();
            const bool listed = inWindow(t.review, from, till) || inWindow(t.start, from, till)
                                || inWindow(t.end, from, till);
            if (template_) {
                // A repeating task shows by its occurrences only: the first
                // one without a stored instance, in Overdue the last one
                // before today when it has none; else, when the window holds
                // no occurrence of it, on its review date.
                const bool overdue = tile == "INTERNAL REVIEW OVERDUE";
                QList<QDateTime> occurrences =
                    occurrencesIn(t, from, overdue ? localAt(XAClock::today(), QTime(0, 0)) : till);
                if (overdue && !occurrences.isEmpty())
                    occurrences = {occurrences.last()};
                for (const QDateTime &at : qAsConst(occurrences)) {
                    if (!storedInstance(t, all, at)) {
                        occurrence = at;
                        break;
                    }
                }
                generated = occurrence.isValid();
                in = generated || (occurrences.isEmpty() && inWindow(t.review, from, till));
            } else {
                in = listed;
            }
        } else if (tile == "GLOBAL INBOX" || !tile.startsWith("INTERNAL")) {
            in = t.project == tile && t.parent.isEmpty();
        } else if (tile == "INTERNAL REVIEW FLAGGED" || tile == "INTERNAL REVIEW IMPORTANT") {
            in = t.flagged == 1;
        } else if (tile == "INTERNAL REVIEW URGENT") {
            in = t.flagged == 2;
        } else if (tile == "INTERNAL REVIEW URGENT AND IMPORTANT") {
            in = t.flagged == 3;
        } else if (tile == "INTERNAL REVIEW PRIORITY") {
            in = t.priority > 0;
        } else if (tile == "INTERNAL REVIEW SOMEDAY") {
            in = undated(t);
        } else if (tile == "INTERNAL REVIEW EVERYTHING") {
            in = true;
        }
        if (in)
            out << Expected{t.uid, occurrence, generated, t.flagged, t.priority, t.end};
    }
    return out;
}

// The rows of a list tile as the user sees them: the panel's nodes top to
// bottom, with the occurrence each one shows from the panel's model.
struct ShownRow
{
    QString uid;
    QDateTime occurrence;
};

QList<ShownRow> shownRows(QQuickItem *panel, QString *why)
{
    QList<QQuickItem *> nodes;
    if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "dashboardContent_"))
        for (QQuickItem *row : c->childItems())
            if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                nodes << row;
    std::stable_sort(nodes.begin(), nodes.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    auto *model = qobject_cast<ActionModel *>(panel->property("model").value<QObject *>());
    QList<ShownRow> out;
    if (!model) {
        *why = "no model";
        return out;
    }
    const int uidColumn = ActionModel::getColumnFromFieldName("uid");
    const int repeatColumn = ActionModel::getColumnFromFieldName("repeat_dt");
    QStringList modelUIDs;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, uidColumn).data().toString();
        if (uid.startsWith("INTERNAL"))
            continue;
        modelUIDs << uid;
        out << ShownRow{uid, readStored(model->index(r, repeatColumn).data().toString())};
    }
    QStringList nodeUIDs;
    for (QQuickItem *n : nodes)
        nodeUIDs << n->property("itemUID").toString();
    if (nodeUIDs != modelUIDs)
        *why = "nodes " + nodeUIDs.join(',') + " but model rows " + modelUIDs.join(',');
    else if (panel->property("rowCount").toInt() != nodeUIDs.size())
        *why = QString("rowCount %1 for %2 rows").arg(panel->property("rowCount").toInt()).arg(nodeUIDs.size());
    return out;
}

// Empty when the panel shows what its list must show, else what differs.
QString compareListTile(QQuickItem *panel, const QList<Task> &all)
{
    const QString tile = panel->property("uid").toString();
    QString why;
    const QList<ShownRow> shown = shownRows(panel, &why);
    if (!why.isEmpty())
        return tile + ": " + why;
    const QList<Expected> expected = expectedRows(tile, all);
    QStringList shownTexts, expectedTexts;
    for (const ShownRow &s : shown)
        shownTexts << s.uid + (s.occurrence.isValid() ? "@" + s.occurrence.toString("MM-dd") : QString());
    for (const Expected &e : expected)
        expectedTexts << e.uid + (e.generated ? "@" + e.occurrence.toString("MM-dd") : QString());
    const QString both = "\n  shown:    " + shownTexts.join(' ') + "\n  expected: " + expectedTexts.join(' ');
    if (shown.size() != qMin(kPreviewRows, expected.size()))
        return tile + ": row count" + both;
    QStringList seen;
    QList<Expected> shownExpected;
    for (const ShownRow &s : shown) {
        if (seen.contains(s.uid))
            return tile + ": " + s.uid + " twice" + both;
        seen << s.uid;
        auto it = std::find_if(expected.begin(), expected.end(), [&](const Expected &e) { return e.uid == s.uid; });
        if (it == expected.end())
            return tile + ": " + s.uid + " does not belong" + both;
        if (it->generated && s.occurrence.date() != it->occurrence.date())
            return tile + ": " + s.uid + " at the wrong occurrence" + both;
        shownExpected << *it;
    }
    // The first rows by the panel's order (generated rows stand first).
    for (const Expected &e : expected) {
        if (seen.contains(e.uid) || e.generated)
            continue;
        for (const Expected &s : shownExpected)
            if (!s.generated && before(e, s))
                return tile + ": " + e.uid + " left out for " + s.uid + both;
    }
    return QString();
}

// Empty when the statistics tile's totals and today's bucket are right.
QString compareStatisticsTile(QQuickItem *panel, const QList<Task> &all)
{
    QQuickItem *chart = XAQMLHelper::findVisualItem(panel, "dashboardGraphCompletionFrame_");
    if (!chart)
        return "no chart";
    if (chart->property("countsPending").toBool())
        return "counts pending";
    int open = 0, completed = 0, trashed = 0, dueToday = 0, doneToday = 0;
    const QDate d = XAClock::today();
    const QDateTime from = localAt(d, QTime(0, 0)), till = localAt(d.addDays(1), QTime(0, 0));
    for (const Task &t : all) {
        trashed += t.trashFlag ? 1 : 0;
        if (!t.live)
            continue;
        (t.completed ? completed : open) += 1;
        if (t.action && !t.completed && (inWindow(t.review, from, till) || inWindow(t.end, from, till)))
            ++dueToday;
        if (t.action && t.completed && inWindow(t.completedAt, from, till))
            ++doneToday;
    }
    const QVariantList due = chart->property("xDueTasks").toList();
    const QVariantList done = chart->property("xCompletedTasks").toList();
    const QString got = QString("open %1 completed %2 trash %3 due today %4 done today %5")
                            .arg(chart->property("openTasks").toInt())
                            .arg(chart->property("completedTasks").toInt())
                            .arg(chart->property("deletedTasks").toInt())
                            .arg(due.isEmpty() ? -1 : qRound(due.last().toDouble()))
                            .arg(done.isEmpty() ? -1 : qRound(done.last().toDouble()));
    const QString want = QString("open %1 completed %2 trash %3 due today %4 done today %5")
                             .arg(open)
                             .arg(completed)
                             .arg(trashed)
                             .arg(dueToday)
                             .arg(doneToday);
    return got == want ? QString() : "statistics: " + got + ", expected " + want;
}
} // namespace

class TestDashboardWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        // Every question (a repeat template's deletion, open subtasks) is answered yes.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 1000);
        // The fixture's tasks with empty texts for no completion and no
        // review date stand as the program writes them (NULL).
        QVERIFY(LibraryFixture::exec(master(), "update aiitems set completed_dt=NULL where completed_dt=''"));
        QVERIFY(LibraryFixture::exec(master(), "update aiitems set review_dt=NULL where review_dt=''"));
        addTasks();
    }

    void cleanup()
    {
        LibraryFixture::pinClock();
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void dashboardFollowsEdits_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 23u, 37u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    void dashboardFollowsEdits()
    {
        QFETCH(quint32, seed);
        QSettings().setValue("dashboardPreviewItems", kPreviewRows);
        LibraryFixture::setDashboardTiles(
            {"INTERNAL REVIEW COMPSTATS DAILY", "GLOBAL INBOX", "INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY",
             "INTERNAL REVIEW TOMORROW", "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW FLAGGED",
             "INTERNAL REVIEW URGENT", "INTERNAL REVIEW URGENT AND IMPORTANT", "INTERNAL REVIEW PRIORITY",
             "INTERNAL REVIEW SOMEDAY", "INTERNAL REVIEW EVERYTHING", "pC", "pB"});
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        QVERIFY(checkDashboard("opened"));
        QRandomGenerator random(seed);
        QStringList trash;
        for (int step = 0; step < 30; ++step) {
            const QString done = dashboardStep(random, trash);
            QVERIFY(checkDashboard(QString("step %1: %2").arg(step).arg(done)));
        }
    }

    // Ticking a task in a tile far down the dashboard rebuilds the tiles
    // where the user was: the view stays scrolled, the task leaves, the
    // selection is kept while its panel shows it.
    void anEditKeepsTheDashboardInPlace()
    {
        QSettings().setValue("dashboardPreviewItems", kPreviewRows);
        LibraryFixture::setDashboardTiles({"INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW TOMORROW",
                                           "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW FLAGGED",
                                           "INTERNAL REVIEW PRIORITY", "INTERNAL REVIEW SOMEDAY",
                                           "INTERNAL REVIEW EVERYTHING", "pB", "pC"});
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        AIActionMapWidget *map = m_window.map();
        QQuickItem *view = m_window.item("mapScrollView");
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("contentHeight").toReal() > view->height() + 300, 60000);
        QQuickItem *panel = AIActionMapWidgetTestAccess::selection(map)->panelItems().last();
        QCOMPARE(panel->property("uid").toString(), QString("pC"));
        // Well inside the content, whatever height the view takes meanwhile.
        const qreal y = 600;
        view->setProperty("contentY", y);
        QList<QQuickItem *> rows;
        for (QQuickItem *r : XAQMLHelper::findVisualItem(panel, "dashboardContent_")->childItems())
            if (!r->property("itemUID").toString().isEmpty())
                rows << r;
        QVERIFY(rows.size() >= 2);
        QQuickItem *row = rows.at(0);
        const QString done = row->property("itemUID").toString();
        const QString kept = rows.at(1)->property("itemUID").toString();
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->changeSelectionByIndex(row->property("itemType").toString(), map->indexForNode(row), 0, "pC", panel);
        QCOMPARE(map->currentUID(), done);
        map->toggleCompletedForIndex(map->indexForNode(row));
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.size() > 0, 60000);
        QTest::qWait(200);
        QCOMPARE(view->property("contentY").toReal(), y);
        QVERIFY(!map->nodeForUID(done));
        // Another row of the panel, selected, stays selected across the rebuild.
        QQuickItem *again = nullptr;
        for (QQuickItem *r : XAQMLHelper::findVisualItem(AIActionMapWidgetTestAccess::selection(map)->panelItems().last(),
                                                         "dashboardContent_")->childItems())
            if (r->property("itemUID").toString() == kept)
                again = r;
        QVERIFY(again);
        map->changeSelectionByIndex(again->property("itemType").toString(), map->indexForNode(again), 0, "pC",
                                    AIActionMapWidgetTestAccess::selection(map)->panelItems().last());
        map->setFlagForItem(map->indexForNode(again), 2);
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.size() > 1, 60000);
        QTest::qWait(200);
        QCOMPARE(map->currentUID(), kept);
        QCOMPARE(map->currentPanelUID(), QString("pC"));
    }

    void matrixFollowsEdits_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("Gamma") << "pC" << 5u;
        QTest::newRow("Beta") << "pB" << 9u;
        QTest::newRow("Inbox") << "GLOBAL INBOX" << 13u;
    }

    void matrixFollowsEdits()
    {
        QFETCH(QString, list);
        QFETCH(quint32, seed);
        m_window.controller->goToProject(list);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), list);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        QVERIFY(checkMatrix(list, "opened"));
        QRandomGenerator random(seed);
        for (int step = 0; step < 24; ++step) {
            const QString done = matrixStep(random, list);
            QVERIFY(checkMatrix(list, QString("step %1: %2").arg(step).arg(done)));
        }
    }

private:
    // Tasks around the pinned Wednesday 2024-03-13 10:00 (Berlin) beside the
    // library fixture's own.
    static void addTasks()
    {
        QSqlDatabase db = master();
        const QDate d(2024, 3, 13);
        const auto at = [&](int days, int hour, int minute = 0) {
            return stored(localAt(d.addDays(days), QTime(hour, minute)));
        };
        const auto task = [&](const QString &uid, const QString &project, const QVariantMap &values) {
            LibraryFixture::task(db, uid, project, values);
        };
        task("w1", "pC", {{"review_dt", at(-3, 9)}});
        task("w2", "pC", {{"review_dt", at(0, 13)}, {"flagged", 1}});
        task("w3", "pC", {{"end_dt", at(1, 18)}, {"priority", 2}});
        task("w4", "pC", {{"start_dt", at(3, 9)}, {"flagged", 2}});
        task("w5", "pC", {{"review_dt", at(7, 9)}, {"flagged", 3}});
        task("w6", "pC", {{"priority", 1}});
        task("w7", "pC", {{"super_uid", "w6"}, {"review_dt", at(0, 9)}, {"flagged", 1}});
        task("w8", "pC", {{"review_dt", at(0, 8)}, {"completed_dt", at(-1, 9)}});
        task("w9", "pC", {{"review_dt", at(0, 11)}, {"protectionlevel", 2}});
        task("w10", "pC", {{"end_dt", at(0, 10)}, {"task_type", 1}, {"flagged", 3}});
        task("w11", "pC", {{"review_dt", at(0, 23, 59)}, {"priority", 3}});
        task("x1", "pB", {{"review_dt", at(-41, 9)}, {"flagged", 3}});
        task("x2", "pB", {{"flagged", 2}});
        task("x3", "pB", {{"end_dt", at(4, 22)}, {"priority", 1}});
        task("x4", "pB", {{"review_dt", at(1, 0)}, {"flagged", 1}, {"priority", 2}});
        task("y1", "GLOBAL INBOX", {{"review_dt", at(0, 22, 30)}});
        task("y2", "GLOBAL INBOX", {{"flagged", 1}});
        task("y3", "GLOBAL INBOX", {{"flagged", 2}, {"review_dt", at(-1, 7)}});
        // Repeating: daily for three weeks, every three days, weekly on Wednesdays.
        task("r1", "pC", {{"name", "Water the plants"}, {"repeat", "d01"}, {"start_dt", at(-22, 9)}});
        task("r2", "pB", {{"name", "Check the mail"}, {"repeat", "d03"}, {"start_dt", at(-12, 7)}, {"flagged", 1}});
        task("r3", "GLOBAL INBOX", {{"name", "Weekly review"}, {"repeat", "d07"}, {"start_dt", at(-70, 11)}});
    }

    // One edit as the user makes it; returns what was done.
    QString dashboardStep(QRandomGenerator &random, QStringList &trash)
    {
        AIActionMapWidget *map = m_window.map();
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(map)->panelItems();
        const int kind = random.bounded(100);
        if (kind < 6) {
            // A day passes.
            XAClock::setFixedNow(XAClock::now().addDays(1));
            m_window.controller->desktop()->dayBreakUpdate();
            return "a day passes, now " + XAClock::today().toString(Qt::ISODate);
        }
        if (kind < 14 && !trash.isEmpty()) {
            const QString uid = trash.takeAt(random.bounded(trash.size()));
            map->undeleteItem(uid);
            return "restore " + uid;
        }
        // A row of a list tile.
        QList<QPair<QQuickItem *, QQuickItem *>> rows;
        for (QQuickItem *panel : panels)
            if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "dashboardContent_"))
                for (QQuickItem *row : c->childItems())
                    if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                        rows.append(qMakePair(panel, row));
        if (rows.isEmpty())
            return "nothing shown";
        const auto pick = rows.at(random.bounded(rows.size()));
        QQuickItem *panel = pick.first;
        QQuickItem *node = pick.second;
        const QString uid = node->property("itemUID").toString();
        const QString tile = panel->property("uid").toString();
        // The click on the row selects it in its panel.
        map->changeSelectionByIndex(node->property("itemType").toString(), map->indexForNode(node), 0, tile, panel);
        if (map->currentUID() != uid)
            return "row " + uid + " of " + tile + " not selected";
        const QModelIndex index = map->indexForNode(node);
        if (kind < 50) {
            map->toggleCompletedForIndex(index);
            return "complete " + uid + " in " + tile;
        }
        if (kind < 70) {
            const int flag = random.bounded(4);
            map->setFlagForItem(index, flag);
            return QString("flag %1 on %2 in %3").arg(flag).arg(uid, tile);
        }
        if (kind < 85) {
            const QStringList projects = {"pC", "pB", "GLOBAL INBOX", "pA1"};
            const QString to = projects.at(random.bounded(projects.size()));
            const QString from = LibraryFixture::value(master(), "select aiprojects_uid from aiitems where uid=?", {uid}).toString();
            map->moveAIItemToAIProject(uid, to, from);
            return "move " + uid + " to " + to + " from " + tile;
        }
        map->deleteItem(uid);
        trash << uid;
        return "delete " + uid + " in " + tile;
    }

    QString matrixStep(QRandomGenerator &random, const QString &list)
    {
        AIActionMapWidget *map = m_window.map();
        QList<QPair<QQuickItem *, QQuickItem *>> rows;
        for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map)->panelItems())
            if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "matrixContent_"))
                for (QQuickItem *row : c->childItems())
                    if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                        rows.append(qMakePair(panel, row));
        const int kind = random.bounded(100);
        if (rows.isEmpty() || kind < 10) {
            // A new task in the list, from outside the matrix.
            const QString uid = QString("n%1").arg(random.bounded(100000));
            LibraryFixture::task(master(), uid, list, {{"flagged", random.bounded(4)}});
            map->reload(true);
            return "new task " + uid;
        }
        const auto pick = rows.at(random.bounded(rows.size()));
        QQuickItem *panel = pick.first;
        QQuickItem *node = pick.second;
        const QString uid = node->property("itemUID").toString();
        map->changeSelectionByIndex(node->property("itemType").toString(), map->indexForNode(node), 0,
                                    panel->property("uid").toString(), panel);
        if (map->currentUID() != uid)
            return "row " + uid + " not selected";
        const QModelIndex index = map->indexForNode(node);
        if (kind < 55) {
            const int flag = random.bounded(4);
            map->setFlagForItem(index, flag);
            return QString("flag %1 on %2").arg(flag).arg(uid);
        }
        if (kind < 80) {
            map->toggleCompletedForIndex(index);
            return "complete " + uid;
        }
        map->deleteItem(uid);
        return "delete " + uid;
    }

    // Waits until every tile shows what it must (a minute at most), then
    // once more after the window has settled.
    bool checkDashboard(const QString &step)
    {
        const auto differences = [this]() {
            QStringList out;
            const QList<Task> all = readTasks();
            const QList<QQuickItem *> panels =
                AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
            if (panels.size() != 14)
                out << QString("%1 panels").arg(panels.size());
            for (QQuickItem *panel : panels) {
                const QString uid = panel->property("uid").toString();
                const QString d = uid.startsWith("INTERNAL REVIEW COMPSTATS") ? compareStatisticsTile(panel, all)
                                                                              : compareListTile(panel, all);
                if (!d.isEmpty())
                    out << d;
            }
            return out.join('\n');
        };
        return agreeWithin(differences, step);
    }

    bool checkMatrix(const QString &list, const QString &step)
    {
        const auto differences = [this, &list]() {
            const QList<Task> all = readTasks();
            QStringList expected[4];
            for (const Task &t : all) {
                if (!t.live || !t.visible || t.completed || t.project != list || !t.parent.isEmpty())
                    continue;
                // Quadrants in build order: urgent and important, important, urgent, neither.
                const int q = t.flagged == 3 ? 0 : t.flagged == 1 ? 1 : t.flagged == 2 ? 2 : (t.flagged == 0 ? 3 : -1);
                if (q >= 0)
                    expected[q] << t.uid;
            }
            QStringList out;
            const QList<QQuickItem *> panels =
                AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
            if (panels.size() != 4)
                return QString("%1 quadrants").arg(panels.size());
            for (int q = 0; q < 4; ++q) {
                QStringList shown;
                if (QQuickItem *c = XAQMLHelper::findVisualItem(panels.at(q), "matrixContent_"))
                    for (QQuickItem *row : c->childItems())
                        if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                            shown << row->property("itemUID").toString();
                shown.sort();
                expected[q].sort();
                if (shown != expected[q])
                    out << QString("quadrant %1 (%2): shown %3, expected %4")
                               .arg(q)
                               .arg(panels.at(q)->property("sublabel").toString(), shown.join(' '),
                                    expected[q].join(' '));
            }
            return out.join('\n');
        };
        return agreeWithin(differences, step);
    }

    // Settles, then waits up to a minute for no differences; prints them
    // with the step's name when some remain.
    bool agreeWithin(const std::function<QString()> &differences, const QString &step)
    {
        settle();
        QString d = differences();
        for (int i = 0; i < 600 && !d.isEmpty(); ++i) {
            QTest::qWait(100);
            d = differences();
        }
        if (!d.isEmpty())
            qWarning().noquote() << step + "\n" + d;
        return d.isEmpty();
    }

    // The deferred command, the list's reload and the board's build run.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QTest::qWait(60);
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestDashboardWalk)
#include "tst_dashboardwalk.moc"
