// ActionModel: task counts read without building a tree (the application
// badge, the duration bar and the calendar bar).
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <algorithm>
#include <functional>

namespace {
// Tasks above the authentication level stay out of every count.
const QString kCeiling =
    QStringLiteral(" and (protectionlevel <= ? or protectionlevel is null or protectionlevel='')");
} // namespace

int ActionModel::getCountForModel(const ListQuery &query)
{
    return getCountsForWindows(query, {qMakePair(query.startDate, query.endDate)}).value(0);
}

QList<int> ActionModel::getCountsForWindows(const ListQuery &query, const QList<QPair<QDateTime, QDateTime>> &windows)
{
    const QString &super_uid = query.superUID;
    const QString &selectedProjectUID = query.uid;
    const int loadflag = query.loadFlag;
    const int options = query.options;
    const QString &searchstring = query.searchString;
    const int aidflag = query.aidFilter;
    const int completedflag = query.completedFlag;
    const int showTaskStructureFlag = query.structureFlag;
    const QString &scopebarProjectUID = query.scopeProjectUID;
    const QString &scopebarContextUID = query.scopeContextUID;
    const int durationMin = query.minDuration;
    const int durationMax = query.maxDuration;
    xaDebug() << "ActionModel::getCountsForWindows" << selectedProjectUID << loadflag << windows.size();
    const bool internalList = selectedProjectUID.left(8) == SpecialList::InternalPrefix;

    // Per window: the uids counted from the list's statement (a uid counts
    // once); the count is their number.
    QVector<QSet<QString>> counted(windows.size());
    // The windows whose list runs the repeat pass, for one read of the
    // repeating tasks.
    QList<RepeatWindow> passWindows;
    QList<int> passOf;
    const auto countRow = [&](QSet<QString> &uids, const QSqlQuery &rows) {
        uids.insert(rows.value(0).toString());
        // A stored repeat instance brings its template along.
        const QString templateUID = rows.value(1).toString();
        if (!internalList && !templateUID.isEmpty())
            uids.insert(templateUID);
    };
    const auto run = [&](const SQLStatement &statement, const std::function<void(const QSqlQuery &)> &onRow) {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        bool ok = rows.prepare(statement.text);
        if (ok) {
            for (int v = 0; v < statement.values.size(); ++v)
                rows.bindValue(v, statement.values.at(v));
            ok = rows.exec();
        }
        if (!ok)
            xaDebug() << "ActionModel: count statement failed" << rows.lastError().text();
        while (ok && rows.next())
            onRow(rows);
    };
    // A date list's windows that all have a start and an end are read with
    // one statement: each row once, with a flag per window.
    bool together = windows.size() > 1 && searchstring.isEmpty() && rowLimit <= 0 && _isDateList(selectedProjectUID)
        && (loadflag == LoadByProjectUID || loadflag == LoadByDashboardPanel || loadflag == LoadBySharedProjectUID);
    for (int i = 0; together && i < windows.size(); ++i)
        together = windows.at(i).first.isValid() && windows.at(i).second.isValid();
    if (together) {
        const SQLStatement statement = _composeModelSQL(
            true, super_uid, selectedProjectUID, loadflag, searchstring, QDateTime(), QDateTime(), aidflag,
            completedflag, showTaskStructureFlag, scopebarProjectUID, scopebarContextUID, authenticationLevel,
            durationMin, durationMax, SubtaskLevels::Given, &windows);
        if (_countWindowsByDates(selectedProjectUID, completedflag, windows)) {
            // Every row the statement gives has the list's completion; a
            // window takes it by its dates as the window's own statement
            // would (SQLite's order of values: only a text is between two
            // texts) and leaves out the repeating tasks its pass takes in.
            struct Bounds {
                QString from, till, repeatFrom;
                bool passTakesRepeating = false;
            };
            QVector<Bounds> bounds;
            for (const QPair<QDateTime, QDateTime> &window : windows) {
                Bounds b;
                b.from = XAHelper::qDateTimeToSQLDate(window.first);
                b.till = XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(window.second));
                b.repeatFrom = XAHelper::qDateTimeToSQLDate(
                    isOpenStart(window.first) ? QDateTime(QDate(1901, 1, 1), QTime(0, 0)) : window.first);
                b.passTakesRepeating =
                    super_uid.isEmpty() && _passTakesRepeatingTasks(selectedProjectUID, loadflag, window.first, window.second);
                bounds << b;
            }
            const auto isText = [](const QVariant &v) { return !v.isNull() && v.type() == QVariant::String; };
            run(statement, [&](const QSqlQuery &rows) {
                const QVariant review = rows.value(2);
                const QVariant start = rows.value(3);
                const QVariant due = rows.value(4);
                const QVariant repeat = rows.value(5);
                const QVariant dates[3] = {review, start, due};
                QString texts[3];
                bool hasText[3];
                for (int c = 0; c < 3; ++c) {
                    hasText[c] = (reviewScope & (1 << c)) && isText(dates[c]);
                    if (hasText[c])
                        texts[c] = dates[c].toString();
                    hasText[c] = hasText[c] && !texts[c].isEmpty();
                }
                if (!hasText[0] && !hasText[1] && !hasText[2])
                    return;
                // A repeating task: a repeat that is not the empty text.
                const bool repeating = !repeat.isNull() && !(isText(repeat) && repeat.toString().isEmpty());
                const QString startText = isText(start) ? start.toString() : QString();
                const QString dueText = isText(due) ? due.toString() : QString();
                const QString reviewText = isText(review) ? review.toString() : QString();
                for (int i = 0; i < windows.size(); ++i) {
                    const Bounds &b = bounds.at(i);
                    bool in = false;
                    for (int c = 0; c < 3 && !in; ++c)
                        in = hasText[c] && texts[c] >= b.from && texts[c] <= b.till;
                    if (!in)
                        continue;
                    if (repeating && b.passTakesRepeating) {
                        // Its span overlaps the window (no start, or a start
                        // not after it; no end, or an end not before it), or
                        // its review date lies in it. A number sorts before
                        // any text, a blob after it.
                        const bool startFits = start.isNull()
                            || (isText(start) ? (startText.isEmpty() || startText <= b.till)
                                              : start.type() != QVariant::ByteArray);
                        const bool dueFits = due.isNull()
                            || (isText(due) ? (dueText.isEmpty() || dueText >= b.repeatFrom)
                                            : due.type() == QVariant::ByteArray);
                        const bool reviewed = isText(review) && reviewText >= b.repeatFrom && reviewText <= b.till;
                        if ((startFits && dueFits) || reviewed)
                            continue;
                    }
                    countRow(counted[i], rows);
                }
            });
        } else {
            int firstFlag = -1;
            run(statement, [&](const QSqlQuery &rows) {
                if (firstFlag < 0)
                    firstFlag = rows.record().count() - windows.size();
                for (int i = 0; i < windows.size(); ++i) {
                    if (rows.value(firstFlag + i).toInt() != 0)
                        countRow(counted[i], rows);
                }
            });
        }
    }
    for (int i = 0; i < windows.size(); ++i) {
        const QDateTime &fromDate = windows.at(i).first;
        const QDateTime &tillDate = windows.at(i).second;
        if (!together) {
            const SQLStatement statement = composeModelSQL(
                true, super_uid, selectedProjectUID, loadflag, options, searchstring, fromDate, tillDate, aidflag,
                completedflag, showTaskStructureFlag, scopebarProjectUID, scopebarContextUID, authenticationLevel,
                durationMin, durationMax);
            if (!statement.text.isEmpty())
                run(statement, [&](const QSqlQuery &rows) { countRow(counted[i], rows); });
        }
        if (runsRepeatPass(selectedProjectUID, loadflag, fromDate, tillDate)) {
            passWindows << RepeatWindow{fromDate, tillDate};
            passOf << i;
        }
    }

    QList<int> counts;
    for (const QSet<QString> &uids : qAsConst(counted))
        counts << uids.size();
    if (passWindows.isEmpty())
        return counts;

    // The rows the list's repeat pass gives repeating tasks, in place of
    // their own rows of the statement: a row for each occurrence without a
    // stored task, or the task itself on its review date (with the Repeat
    // Templates section the task stands there, below the list, and a task
    // shown on its review date has a second row above it).
    const bool section = showRepeatTemplates != 0;
    const QList<QList<RepeatTask>> tasks = readRepeatTasks(db, passWindows, completedflag, authenticationLevel,
                                                           scopebarProjectUID, scopebarContextUID, nullptr, false);
    for (int w = 0; w < passWindows.size(); ++w) {
        const int i = passOf.at(w);
        int rows = counts.at(i);
        for (const RepeatTask &task : tasks.value(w)) {
            if (counted.at(i).contains(task.values.at(col(TaskColumn::UID)).toString()))
                --rows;
            rows += task.rows.occurrences.size();
            if (task.rows.showsTask && !(section && task.rows.occurs))
                rows += section ? 2 : 1;
        }
        counts[i] = rows;
    }
    return counts;
}

ActionModel::CountSettings ActionModel::countSettings() const
{
    CountSettings settings;
    settings.sortOrder = sortOrder;
    settings.authenticationLevel = authenticationLevel;
    settings.inPlaceSubfolders = inPlaceSubfolders;
    settings.reviewScope = reviewScope;
    settings.showRepeatTemplates = showRepeatTemplates;
    settings.showRecentlyCompleted = showRecentlyCompleted;
    settings.swimLaneUID = swimLaneUID;
    settings.rowLimit = rowLimit;
    settings.searchFilters = searchFilters;
    settings.groupingStyle = groupingStyle;
    return settings;
}

ActionModel *ActionModel::countingModel(QSqlDatabase db, const CountSettings &settings)
{
    // A model of no list: only the settings below matter.
    ListQuery query;
    query.sortOrder = settings.sortOrder;
    query.authenticationLevel = settings.authenticationLevel;
    query.inPlaceFlag = settings.inPlaceSubfolders;
    query.reviewScope = settings.reviewScope;
    query.showRepeatTemplates = settings.showRepeatTemplates;
    query.showRecentlyCompleted = settings.showRecentlyCompleted;
    query.swimLaneUID = settings.swimLaneUID;
    query.rowLimit = settings.rowLimit;
    query.searchFilters = settings.searchFilters;
    query.groupingStyle = settings.groupingStyle;
    return new ActionModel(db, query);
}

int ActionModel::getItemCountForDuration(int startDuration, int endDuration)
{
    xaDebug() << "ActionModel::getItemCountForDuration" << startDuration << endDuration;
    // Tasks the library's lock hides are not counted, as the list leaves them out.
    return getValueFromSQL(QStringLiteral("select count(*) from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
                               + XATaskState::live() + QStringLiteral(" and ( duration >= ? and duration <= ? )")
                               + kCeiling,
                           {startDuration, endDuration, authenticationLevel})
        .toInt();
}

int ActionModel::getItemCountForTimespan(QString refField, QDateTime startSpan, QDateTime endSpan)
{
    xaDebug() << "ActionModel::getItemCountForTimespan" << refField << startSpan << endSpan;
    // The column name goes into the statement: only the three date columns.
    static const QStringList dateFields = {QStringLiteral("review_dt"), QStringLiteral("start_dt"),
                                           QStringLiteral("end_dt")};
    if (!dateFields.contains(refField))
        return 0;
    const QString sql = QStringLiteral("select count(*) from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
        + XATaskState::live() + QStringLiteral(" and (")
        + refField + QStringLiteral("  >= ? and ") + refField + QStringLiteral(" < ? )") + kCeiling;
    return getValueFromSQL(sql, {XAHelper::qDateTimeToSQLDate(startSpan), XAHelper::qDateTimeToSQLDate(endSpan),
                                 authenticationLevel})
        .toInt();
}

QList<int> ActionModel::getItemCountsForTimespans(const QString &refField, const QList<QPair<QDateTime, QDateTime>> &spans)
{
    QList<int> counts;
    for (int i = 0; i < spans.size(); ++i)
        counts << 0;
    static const QStringList dateFields = {QStringLiteral("review_dt"), QStringLiteral("start_dt"),
                                           QStringLiteral("end_dt")};
    if (!dateFields.contains(refField))
        return counts;
    // One range scan over the spans' hull; each span's count is a sum of its
    // own condition, as getItemCountForTimespan states it.
    QString sums;
    QVariantList values;
    QString hullFrom;
    QString hullEnd;
    QList<int> summed;
    for (int i = 0; i < spans.size(); ++i) {
        if (!spans.at(i).first.isValid() || !spans.at(i).second.isValid())
            continue;
        const QString from = XAHelper::qDateTimeToSQLDate(spans.at(i).first);
        const QString end = XAHelper::qDateTimeToSQLDate(spans.at(i).second);
        sums += (summed.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("sum(") + refField
            + QStringLiteral(" >= ? and ") + refField + QStringLiteral(" < ?)");
        values << from << end;
        if (hullFrom.isEmpty() || from < hullFrom)
            hullFrom = from;
        if (hullEnd.isEmpty() || hullEnd < end)
            hullEnd = end;
        summed << i;
    }
    if (summed.isEmpty())
        return counts;
    const QString sql = QStringLiteral("select ") + sums + QStringLiteral(" from aiitems where ") + XATaskState::open()
        + QStringLiteral(" and ") + XATaskState::live() + QStringLiteral(" and (") + refField
        + QStringLiteral(" >= ? and ") + refField + QStringLiteral(" < ? )") + kCeiling;
    values << hullFrom << hullEnd << authenticationLevel;
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    if (ok) {
        for (int v = 0; v < values.size(); ++v)
            query.bindValue(v, values.at(v));
        ok = query.exec() && query.next();
    }
    if (!ok) {
        xaDebug() << "ActionModel: span count statement failed" << query.lastError().text();
        return counts;
    }
    for (int k = 0; k < summed.size(); ++k)
        counts[summed.at(k)] = query.value(k).toInt();
    return counts;
}
