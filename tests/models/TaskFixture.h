/*
 * Fills a fresh test database with fixed rows and turns short descriptions of a list into watched
 * models whose content can be compared as text. build() pins the clock, opens the database and
 * inserts everything in one transaction through insertRow(). A test then describes a list with
 * view() and the chained ViewCase setters, hands it to makeModel() and can read the result with
 * treeText(). Row dates, window texts and the pinned time all derive from today(), so they keep
 * their distances if that day changes. The clock stays pinned afterwards, as nothing here releases
 * it.
 */
#pragma once
// A small task database for the task model tests: projects with sub-projects
// (and a cycle), contexts with sub-contexts (and a cycle), a swim lane, about
// forty tasks with subtasks, dates around a pinned "now", completed, deleted
// and protected tasks, context links, manual orders and parent cycles.
//
// Dates are written relative to the pinned local "now" (Wednesday
// 2024-03-13 10:00 in the current zone), so what each list shows is the same
// in every zone. Build the fixture after switching the zone.
#include "TestDatabase.h"

#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "core/XAHelper.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>
#include "ModelContract.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace TaskFixture {

// The one fixed point of all dates; moving it moves rows, windows and the pinned time together.
inline QDate today()
{
    return QDate(2024, 3, 13);
}

// Pins "now" to today 10:00 local time in the current zone.
inline void pinClock()
{
    // A Qt::LocalTime value gets its absolute time from the zone in force, so switching the zone
    // after this call would leave "now" and the stored rows at different absolute times.
    XAClock::setFixedNow(QDateTime(today(), QTime(10, 0), Qt::LocalTime));
}

inline QDateTime local(int dayOffset, int hour, int minute, int second = 0)
{
    // Days are added to the date and not as 24-hour steps, so the wall-clock hour survives a clock
    // change: local(-5, 9, 0) is 9:00 on 8 March even in a zone that changed its clocks on 10
    // March.
    return QDateTime(today().addDays(dayOffset), QTime(hour, minute, second), Qt::LocalTime);
}

// Stored date-time text of a local time relative to today.
inline QString at(int dayOffset, int hour, int minute, int second = 0)
{
    // Goes through the application's own conversion, so the fixture cannot drift from the text
    // form that helper produces.
    return XAHelper::qDateTimeToSQLDate(local(dayOffset, hour, minute, second));
}

// Builds the statement from the map's keys and binds the values, so texts such as "Beta's quote"
// need no escaping. Returns false when preparing or executing fails.
inline bool insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    // A QVariantMap iterates in key order, so this loop and the binding loop below see the same
    // sequence. With uid and name given, the statement lists "name, uid" and two marks, and name
    // is bound first.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    // Table and column names have to be part of the text, because placeholders can stand for
    // values only. The three-argument arg() fills all places in one pass, so a percent sign in one
    // part is not expanded by the next.
    if (!query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return false;
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query.bindValue(i++, it.value());
    if (!query.exec()) {
        qWarning() << "fixture insert failed" << table << query.lastError().text();
        return false;
    }
    return true;
}

// An empty super or share leaves its column out of the insert, so the table's own default applies
// and not an empty text.
inline void project(QSqlDatabase db, const QString &uid, const QString &name, const QString &super = QString(),
                    int colorder = 0, int deleted = 0, const QString &share = QString())
{
    QVariantMap v{{"uid", uid}, {"name", name}, {"colorder", colorder}, {"deleted_flag", deleted}};
    if (!super.isEmpty())
        v["super_uid"] = super;
    if (!share.isEmpty())
        v["informonprogress"] = share;
    insertRow(db, "aiprojects", v);
}

inline void context(QSqlDatabase db, const QString &uid, const QString &subject, const QString &super = QString(),
                    int deleted = 0)
{
    QVariantMap v{{"uid", uid}, {"subject", subject}, {"deleted_flag", deleted}};
    if (!super.isEmpty())
        v["super_uid"] = super;
    insertRow(db, "aicontexts", v);
}

// A task; `more` adds or replaces columns.
inline void task(QSqlDatabase db, const QString &uid, const QString &project, const QString &name,
                 const QVariantMap &more = QVariantMap())
{
    // The default creation time is twenty days back, 22 February 9:00, which is older than every
    // created_dt that build() sets itself.
    QVariantMap v{{"uid", uid}, {"aiprojects_uid", project}, {"name", name}, {"created_dt", at(-20, 9, 0)}};
    // Assigning by key replaces a default instead of adding a second column, as the created_dt of
    // S1 to S6 does.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        v[it.key()] = it.value();
    insertRow(db, "aiitems", v);
}

// The type is a QVariant so that a caller can store a letter, an empty text or an SQL null, which
// are three different cases for a query.
inline void link(QSqlDatabase db, const QString &uid, const QString &item, const QString &contextUID,
                 const QVariant &type, int deleted = 0)
{
    insertRow(db, "aiitemcontext",
              {{"uid", uid}, {"itemuid", item}, {"contextuid", contextUID}, {"type", type}, {"deleted_flag", deleted}});
}

// The uid is made of list and item, for example "O-P-SORT-S2". One task may therefore stand in
// several lists, as B1 does, but a second position in the same list would repeat the uid.
inline void order(QSqlDatabase db, const QString &type, const QString &list, const QString &item, int position)
{
    insertRow(db, "aiitemsorting",
              {{"uid", QStringLiteral("O-%1-%2").arg(list, item)}, {"AITYPE", type}, {"aiprojects_uid", list},
               {"itemuid", item}, {"sorting", position}});
}

// Opens a fresh MASTER and fills it. Call after switching the zone.
inline QSqlDatabase build()
{
    // Pinned before the database is opened, so that code reading XAClock from here on gets the
    // fixed time.
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    db.transaction();

    project(db, "P-ALPHA", "Alpha", QString(), 1);
    // Alpha A has colorder 2 and Alpha B has 1, so sorting by colorder and sorting by name give
    // different results.
    project(db, "P-ALPHA-A", "Alpha A", "P-ALPHA", 2);
    project(db, "P-ALPHA-A1", "Alpha A1", "P-ALPHA-A", 1);
    project(db, "P-ALPHA-B", "Alpha B", "P-ALPHA", 1);
    // The project is deleted while its task AC1 below is not, which separates the two conditions.
    project(db, "P-ALPHA-C", "Alpha C deleted", "P-ALPHA", 3, 1);
    project(db, "P-BETA", "Beta");
    project(db, "P-SORT", "Sorting");
    project(db, "P-CYC", "Cycle");
    project(db, "P-SHARED", "Shared", QString(), 0, 0, "KEY-1");
    // Each of the two names the other as parent, so a walk upwards never meets a root and has to
    // notice the repetition itself.
    project(db, "P-LOOP-1", "Loop one", "P-LOOP-2");
    project(db, "P-LOOP-2", "Loop two", "P-LOOP-1");

    context(db, "C-HOME", "Home");
    context(db, "C-GARAGE", "Garage", "C-HOME");
    context(db, "C-ATTIC", "Attic", "C-HOME");
    // Deleted, but B7 keeps a live link to it (L13).
    context(db, "C-OLD", "Old", "C-HOME", 1);
    context(db, "C-OFFICE", "Office");
    context(db, "C-CYC-1", "Cycle one", "C-CYC-2");
    context(db, "C-CYC-2", "Cycle two", "C-CYC-1");

    // The lane belongs to Beta through super_uid; B1, its subtask B1S and B7 are in it.
    insertRow(db, "aikanbanstreams", {{"uid", "K-DOING"}, {"super_uid", "P-BETA"}, {"name", "Doing"}});

    // Alpha: a subtree, completed, deleted, protected tasks and task kinds.
    task(db, "A1", "P-ALPHA", "Alpha one", {{"priority", 3}, {"flagged", 1}, {"review_dt", at(0, 12, 0)}});
    task(db, "A11", "P-ALPHA", "Alpha one child", {{"super_uid", "A1"}});
    // Third level of the chain A1, A11, A111, so a loader that stops after direct children is
    // noticed.
    task(db, "A111", "P-ALPHA", "Alpha grandchild", {{"super_uid", "A11"}});
    task(db, "A12", "P-ALPHA", "Alpha one child done", {{"super_uid", "A1"}, {"completed_dt", at(-1, 8, 0)}});
    task(db, "A2", "P-ALPHA", "Alpha two", {{"review_dt", at(1, 9, 0)}, {"end_dt", at(2, 18, 0)}});
    task(db, "A3", "P-ALPHA", "Alpha three protected", {{"protectionlevel", 3}});
    task(db, "A4", "P-ALPHA", "Alpha four done", {{"completed_dt", at(-1, 10, 0)}});
    task(db, "A5", "P-ALPHA", "Alpha five deleted", {{"deleted_flag", 1}});
    task(db, "A6", "P-ALPHA", "Alpha six info", {{"task_type", 1}});
    task(db, "A7", "P-ALPHA", "Alpha seven decision", {{"task_type", 2}, {"start_dt", at(0, 8, 0)}});
    // Completed and protected at once; its level 4 differs from the 3 of A3 and the 5 of T2, so an
    // authLevel can fall between them.
    task(db, "A8", "P-ALPHA", "Alpha eight protected done", {{"completed_dt", at(-2, 10, 0)}, {"protectionlevel", 4}});
    task(db, "AA1", "P-ALPHA-A", "Alpha A task");
    task(db, "AA11", "P-ALPHA-A1", "Alpha A1 task");
    task(db, "AB1", "P-ALPHA-B", "Alpha B task");
    task(db, "AB2", "P-ALPHA-B", "Alpha B done", {{"completed_dt", at(-1, 12, 0)}});
    task(db, "AC1", "P-ALPHA-C", "Alpha C task");

    // Beta: dates at the day boundaries, a swim lane, durations, a repeating
    // task and texts with a quote and a percent sign.
    task(db, "B1", "P-BETA", "Beta one", {{"flagged", 2}, {"kanban_uid", "K-DOING"}, {"review_dt", at(0, 23, 59, 0)}});
    task(db, "B1S", "P-BETA", "Beta one sub", {{"super_uid", "B1"}, {"kanban_uid", "K-DOING"}});
    // Thirty seconds after B1. The window text "d0e" ends at 23:59:00, exactly the time of B1, so
    // B2 lies just past that bound.
    task(db, "B2", "P-BETA", "Beta two", {{"review_dt", at(0, 23, 59, 30)}});
    // Midnight sharp, the same moment as the window start "d0".
    task(db, "B3", "P-BETA", "Beta three", {{"flagged", 3}, {"review_dt", at(0, 0, 0, 0)}});
    task(db, "B4", "P-BETA", "Beta four", {{"priority", 2}, {"review_dt", at(-3, 9, 0)}});
    task(db, "B5", "P-BETA", "Beta five", {{"duration", 30}});
    task(db, "B6", "P-BETA", "Beta six", {{"repeat", "d01"}, {"start_dt", at(-1, 9, 0)}, {"duration", 90}});
    task(db, "B7", "P-BETA", "Beta seven", {{"flagged", 1}, {"kanban_uid", "K-DOING"}, {"review_dt", at(2, 10, 0)}});
    // The end, 17 March 10:00, lies before the start, 18 March 9:00.
    task(db, "B8", "P-BETA", "Beta eight", {{"start_dt", at(5, 9, 0)}, {"end_dt", at(4, 10, 0)}});
    task(db, "B9", "P-BETA", "Beta's quote", {{"comment", "it's here"}});
    // A percent sign is a wildcard in an SQL like pattern, so this name tells a literal search
    // from a pattern search.
    task(db, "B10", "P-BETA", "Beta 50% off");

    // Sorting: one task per sort key, so every sort order gives its own order.
    task(db, "S1", "P-SORT", "Echo", {{"priority", 5}, {"review_dt", at(1, 10, 0)}, {"created_dt", at(-5, 9, 0)}});
    // The keys disagree on purpose of the order: oldest creation first gives S6, S1, S4, S3, S5,
    // S2, while rising priority numbers give S2, S3, S5, S4, S1. Changing one value can make two
    // sort orders look alike.
    task(db, "S2", "P-SORT", "Delta",
         {{"flagged", 1}, {"priority", 1}, {"review_dt", at(3, 10, 0)}, {"created_dt", at(-1, 9, 0)}, {"end_dt", at(1, 10, 0)}});
    task(db, "S3", "P-SORT", "Charlie", {{"flagged", 3}, {"priority", 2}, {"created_dt", at(-3, 9, 0)}, {"end_dt", at(2, 12, 0)}});
    task(db, "S4", "P-SORT", "Bravo", {{"flagged", 2}, {"priority", 4}, {"review_dt", at(2, 10, 0)}, {"created_dt", at(-4, 9, 0)}});
    // The lower-case name sorts first when case is ignored but last in a plain byte comparison.
    task(db, "S5", "P-SORT", "alpha", {{"priority", 3}, {"review_dt", at(0, 10, 0)}, {"created_dt", at(-2, 9, 0)}});
    task(db, "S6", "P-SORT", "Foxtrot", {{"completed_dt", at(-1, 9, 0)}, {"created_dt", at(-6, 9, 0)}});

    task(db, "I1", "GLOBAL INBOX", "Inbox one");
    task(db, "I2", "GLOBAL INBOX", "Inbox two");
    task(db, "I2S", "GLOBAL INBOX", "Inbox two sub", {{"super_uid", "I2"}});

    task(db, "T1", "P-BETA", "Trashed one", {{"deleted_flag", 1}});
    // T1 carries the deleted flag; this one hangs under the uid GLOBAL DELETED instead and leaves
    // the flag column out.
    task(db, "T2", "P-BETA", "Trash protected", {{"super_uid", "GLOBAL DELETED"}, {"protectionlevel", 5}});

    task(db, "SH1", "P-SHARED", "Shared one");

    // Parent cycles as a sync partner may leave them.
    task(db, "X1", "P-CYC", "Cycle one", {{"super_uid", "X2"}, {"review_dt", at(0, 11, 0)}});
    task(db, "X2", "P-CYC", "Cycle two", {{"super_uid", "X1"}});
    // The shortest cycle, a task that is its own parent. X1 to X3 all have a parent, so a walk
    // starting at parentless tasks does not reach them.
    task(db, "X3", "P-CYC", "Self parent", {{"super_uid", "X3"}, {"review_dt", at(0, 11, 30)}});

    link(db, "L1", "A1", "C-HOME", "");
    link(db, "L2", "B1", "C-HOME", "R");
    link(db, "L3", "A11", "C-HOME", QVariant(QVariant::String));
    link(db, "L4", "B4", "C-HOME", "");
    // Second link between B4 and C-HOME; a plain join over the links would return the task twice.
    link(db, "L5", "B4", "C-HOME", "A");
    link(db, "L6", "A2", "C-GARAGE", "");
    link(db, "L7", "B5", "C-ATTIC", "");
    link(db, "L8", "B2", "C-OFFICE", "");
    link(db, "L9", "B3", "C-OFFICE", "", 1);
    // L10 to L12 link a completed, a deleted and a protected task, so the context list has to
    // filter on the task and not just on the link.
    link(db, "L10", "A4", "C-HOME", "");
    link(db, "L11", "A5", "C-HOME", "");
    link(db, "L12", "A3", "C-HOME", "");
    link(db, "L13", "B7", "C-OLD", "");

    // S5 and S6 get no position, which leaves tasks without a manual place in a sorted list.
    order(db, "P", "P-SORT", "S2", 0);
    order(db, "P", "P-SORT", "S4", 1);
    order(db, "P", "P-SORT", "S1", 2);
    order(db, "P", "P-SORT", "S3", 3);
    order(db, "C", "C-HOME", "B4", 0);
    order(db, "C", "C-HOME", "A11", 1);
    order(db, "C", "C-HOME", "B1", 2);
    order(db, "C", "C-HOME", "A1", 3);
    // Tasks with a review date today, apart from A7, which has only a start date today. B2, due at
    // 23:59:30, gets no position.
    const QStringList todayOrder = {"X3", "B1", "A1", "A7", "B3", "S5", "X1"};
    for (int i = 0; i < todayOrder.size(); ++i)
        order(db, "I", "INTERNAL REVIEW TODAY", todayOrder.at(i), i);
    // Lane positions live in a table of their own: B7 comes before B1, and B1S has none.
    insertRow(db, "aikanbanstreamsorting",
              {{"uid", "KS1"}, {"ASSOC_TYPE", "K"}, {"ASSOC_TARGET", "B7"}, {"aikanbanstreams_uid", "K-DOING"}, {"sorting", 0}});
    insertRow(db, "aikanbanstreamsorting",
              {{"uid", "KS2"}, {"ASSOC_TYPE", "K"}, {"ASSOC_TARGET", "B1"}, {"aikanbanstreams_uid", "K-DOING"}, {"sorting", 1}});

    db.commit();
    // The returned handle shares the connection, so every copy has to be dropped before the
    // database is closed.
    return db;
}

// The loaded tree as text: row uids in order, children in parentheses;
// marker rows as "#G:<uid>" (grouping), "#S:<uid>" (section), "#RC"
// (Recently Completed) and "#REP" (Repeat Templates).
inline QString treeText(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    // Recurses depth first and ends only if the model's tree is finite, so a parent cycle has to
    // be cut by the model itself.
    QStringList parts;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex idx = model->index(r, 0, parent);
        // Column 2 identifies the row. For grouping and section markers it holds a shared
        // constant, and column 3 tells which marker it is.
        const QString uid = model->index(r, 2, parent).data().toString();
        QString text;
        if (uid == QLatin1String("INTERNAL GROUPING HEADER"))
            text = "#G:" + model->index(r, 3, parent).data().toString();
        else if (uid == QLatin1String("INTERNAL SECTION HEADER"))
            text = "#S:" + model->index(r, 3, parent).data().toString();
        else if (uid == QLatin1String("INTERNAL RECENTLY COMPLETED"))
            text = "#RC";
        else if (uid == QLatin1String("INTERNAL REPEATING TASKS"))
            text = "#REP";
        else
            text = uid;
        // Example: A1 with child A11 and grandchild A111, followed by A2, reads
        // "A1(A11(A111)),A2".
        if (model->rowCount(idx) > 0)
            text += "(" + treeText(model, idx) + ")";
        parts << text;
    }
    return parts.join(",");
}

inline QDateTime dateFromText(const QString &text)
{
    // An empty text becomes an invalid date-time, the value of a window side that is not set.
    if (text.isEmpty())
        return QDateTime();
    // Both fixed words must be tested before the offset is parsed: "1901" would otherwise read as
    // 901 days ahead and "open" as today.
    if (text == QLatin1String("1901"))
        return QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::LocalTime);
    if (text == QLatin1String("open"))
        return QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::LocalTime);
    const bool endOfDay = text.endsWith(QLatin1Char('e'));
    // Cuts off the leading letter and a final "e": "d-3e" leaves "-3", which gives 10 March 23:59.
    // A text that is no number counts as 0, so a typing error means today.
    const int offset = text.mid(1, text.size() - 1 - (endOfDay ? 1 : 0)).toInt();
    return endOfDay ? local(offset, 23, 59) : local(offset, 0, 0);
}

// The view parameters of one list, with the defaults of the task list
// (alphabetical order, so that every expected order is unique).
struct ViewCase
{
    QString uid;
    int loadflag = 0;
    QString searchText;
    QString fromText; // "", "1901", "open", "d<N>" (00:00) or "d<N>e" (23:59)
    QString tillText;
    int aidflag = 7;
    int completedflag = 1;
    int structure = 0;
    QString scopeProject;
    QString scopeContext;
    int sortOrder = 4;
    int authLevel = 0;
    int inPlace = 0;
    int reviewScope = 7;
    int durationMin = -1;
    int durationMax = -1;
    bool recentlyCompleted = true;
    QString laneUID;
    int rowLimit = -1;
    QMap<QString, int> filters;
    int grouping = 0;
    int repeatTemplates = 0;

    // Each setter returns a changed copy and leaves the original alone, so one base case can serve
    // several test rows and calls can be chained.
    ViewCase lf(int v) const { ViewCase c = *this; c.loadflag = v; return c; }
    ViewCase search(const QString &v) const { ViewCase c = *this; c.searchText = v; return c; }
    ViewCase window(const QString &f, const QString &t) const { ViewCase c = *this; c.fromText = f; c.tillText = t; return c; }
    ViewCase aid(int v) const { ViewCase c = *this; c.aidflag = v; return c; }
    ViewCase done(int v) const { ViewCase c = *this; c.completedflag = v; return c; }
    ViewCase flat(int v) const { ViewCase c = *this; c.structure = v; return c; }
    // Sets both scopes, so a later call also replaces the one it passes as empty.
    ViewCase scope(const QString &p, const QString &ctx) const { ViewCase c = *this; c.scopeProject = p; c.scopeContext = ctx; return c; }
    ViewCase sort(int v) const { ViewCase c = *this; c.sortOrder = v; return c; }
    ViewCase auth(int v) const { ViewCase c = *this; c.authLevel = v; return c; }
    ViewCase places(int v) const { ViewCase c = *this; c.inPlace = v; return c; }
    ViewCase review(int v) const { ViewCase c = *this; c.reviewScope = v; return c; }
    ViewCase dur(int lo, int hi) const { ViewCase c = *this; c.durationMin = lo; c.durationMax = hi; return c; }
    ViewCase noRC() const { ViewCase c = *this; c.recentlyCompleted = false; return c; }
    ViewCase lane(const QString &v) const { ViewCase c = *this; c.laneUID = v; return c; }
    ViewCase limit(int v) const { ViewCase c = *this; c.rowLimit = v; return c; }
    // Filters add up over chained calls; the same key given again keeps the last number.
    ViewCase filter(const QString &k, int v) const { ViewCase c = *this; c.filters.insert(k, v); return c; }
    ViewCase group(int v) const { ViewCase c = *this; c.grouping = v; return c; }
    ViewCase templates(int v) const { ViewCase c = *this; c.repeatTemplates = v; return c; }

    // The model's parameters of this list.
    ListQuery query() const
    {
        // Every field is copied by hand, so a new ViewCase field has no effect until it is added
        // here.
        ListQuery q;
        q.uid = uid;
        q.loadFlag = loadflag;
        q.searchString = searchText;
        // The window stays text until this point, so a case may be written down before the zone is
        // switched.
        q.startDate = dateFromText(fromText);
        q.endDate = dateFromText(tillText);
        q.aidFilter = aidflag;
        q.completedFlag = completedflag;
        q.structureFlag = structure;
        q.scopeProjectUID = scopeProject;
        q.scopeContextUID = scopeContext;
        q.sortOrder = sortOrder;
        q.authenticationLevel = authLevel;
        q.inPlaceFlag = inPlace;
        q.reviewScope = reviewScope;
        q.minDuration = durationMin;
        q.maxDuration = durationMax;
        q.showRecentlyCompleted = recentlyCompleted;
        q.swimLaneUID = laneUID;
        q.rowLimit = rowLimit;
        q.searchFilters = filters;
        q.groupingStyle = grouping;
        q.showRepeatTemplates = repeatTemplates;
        return q;
    }
};

inline ViewCase view(const QString &uid)
{
    ViewCase c;
    c.uid = uid;
    return c;
}

// Every model made here is watched by Qt's model tester in fatal mode for
// its whole life: a broken item-model contract ends the test at once.
inline ActionModel *makeModel(QSqlDatabase db, const ViewCase &c)
{
    // The caller owns the model and should delete it before closing the database it was given.
    auto *model = new ActionModel(db, c.query());
    ModelContract::watch(model);
    return model;
}

} // namespace TaskFixture

// Lets test data columns carry a ViewCase; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(TaskFixture::ViewCase)
