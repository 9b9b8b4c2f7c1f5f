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
#include <QVector>

#include <algorithm>

namespace {
// Tasks above the authentication level stay out of every count.
const QString kCeiling =
    QStringLiteral(" and (protectionlevel <= ? or protectionlevel is null or protectionlevel='')");
} // namespace

int ActionModel::getCountForModel(const ListQuery &query)
{
    const QString &super_uid = query.superUID;
    const QString &selectedProjectUID = query.uid;
    const int loadflag = query.loadFlag;
    const int options = query.options;
    const QString &searchstring = query.searchString;
    const QDateTime &fromDate = query.startDate;
    QDateTime tillDate = query.endDate;
    const int aidflag = query.aidFilter;
    const int completedflag = query.completedFlag;
    const int showTaskStructureFlag = query.structureFlag;
    const QString &scopebarProjectUID = query.scopeProjectUID;
    const QString &scopebarContextUID = query.scopeContextUID;
    const int durationMin = query.minDuration;
    const int durationMax = query.maxDuration;
    xaDebug() << "ActionModel::getCountForModel" << selectedProjectUID << loadflag << fromDate << tillDate;
    // The counted uids (a uid counts once); the count is its length.
    QStringList counted;
    QSet<QString> seen;
    const auto count = [&](const QString &uid) {
        counted << uid;
        seen.insert(uid);
    };

    const SQLStatement statement = composeModelSQL(true, super_uid, selectedProjectUID, loadflag, options,
                                                   searchstring, fromDate, tillDate, aidflag, completedflag,
                                                   showTaskStructureFlag, scopebarProjectUID, scopebarContextUID,
                                                   authenticationLevel, durationMin, durationMax);
    const bool internalList = selectedProjectUID.left(8) == SpecialList::InternalPrefix;
    if (!statement.text.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool ok = query.prepare(statement.text);
        if (ok) {
            for (int i = 0; i < statement.values.size(); ++i)
                query.bindValue(i, statement.values.at(i));
            ok = query.exec();
        }
        if (!ok)
            xaDebug() << "ActionModel: count statement failed" << query.lastError().text();
        while (ok && query.next()) {
            const QString uid = query.value(0).toString();
            if (!seen.contains(uid))
                count(uid);
            // A stored repeat instance brings its template along.
            const QString templateUID = query.value(1).toString();
            if (!internalList && !templateUID.isEmpty() && !seen.contains(templateUID))
                count(templateUID);
        }
    }

    // The rows the list's repeat pass makes of repeating tasks in the
    // next-steps window: a row for each occurrence without a stored task,
    // in place of the task's own row, and the task itself on its review
    // date (or, gathered in the Repeat Templates section, not at the top).
    int passRows = 0;
    if (selectedProjectUID == SpecialList::NextSteps && fromDate.isValid() && tillDate.isValid() && (reviewScope & 1)) {
        // A day's end takes in its whole last minute, as in the list's query.
        tillDate = XADayWindow::lastMoment(tillDate);
        const bool section = showRepeatTemplates != 0;
        QList<ActionItemValues> templates;
        if (_runRows(db, _repeatTemplateSQL(fromDate, tillDate, completedflag, authenticationLevel), templates, -1)) {
            QStringList uids;
            for (const ActionItemValues &values : qAsConst(templates))
                uids << values.at(col(TaskColumn::UID)).toString();
            const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);
            for (const ActionItemValues &values : qAsConst(templates)) {
                const QString uid = values.at(col(TaskColumn::UID)).toString();
                // The task's own row, counted above when the list has it.
                const bool own = seen.contains(uid);
                const QList<QDateTime> occurrences =
                    _occurrencesInWindow(XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Start)).toString()),
                                         XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Due)).toString()),
                                         values.at(col(TaskColumn::Repeat)).toString(), fromDate, tillDate);
                const QSet<QString> instances = stored.value(uid);
                int free = 0;
                for (const QDateTime &occurrence : occurrences)
                    free += instances.contains(XAHelper::qDateTimeToSQLDate(occurrence)) ? 0 : 1;
                const QString review = values.at(col(TaskColumn::Review)).toString();
                const QDateTime reviewDate = review.isEmpty() ? QDateTime() : XAHelper::sqlDateToQDateTime(review);
                const bool reviewed = reviewDate.isValid() && fromDate <= reviewDate && reviewDate <= tillDate;
                int rows = 0;
                if (section && !occurrences.isEmpty())
                    rows = free; // the task itself stands in the section
                else if (free > 0)
                    rows = free + (reviewed ? 1 : 0);
                else if (reviewed)
                    rows = section ? 2 : 1; // with the section, a copy follows the list's rows
                else
                    rows = own ? 1 : 0;
                passRows += rows - (own ? 1 : 0);
            }
        }
    }
    return counted.size() + passRows;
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

QList<int> ActionModel::getRepeatDayCountsForSpans(const QList<QPair<QDateTime, QDateTime>> &spans)
{
    xaDebug() << "ActionModel::getRepeatDayCountsForSpans" << spans.size();
    QList<int> counts;
    // Each span as the next-steps list reads it (a day's end takes in its
    // whole last minute), and the window that holds them all.
    QList<QPair<QDateTime, QDateTime>> windows;
    QDateTime from;
    QDateTime till;
    for (const auto &span : spans) {
        counts << 0;
        const bool valid = span.first.isValid() && span.second.isValid();
        windows << (valid ? qMakePair(span.first, XADayWindow::lastMoment(span.second))
                          : qMakePair(QDateTime(), QDateTime()));
        if (!valid)
            continue;
        if (!from.isValid() || span.first < from)
            from = span.first;
        if (!till.isValid() || windows.last().second > till)
            till = windows.last().second;
    }
    if (!from.isValid())
        return counts;
    QList<QPair<QString, QString>> spanTexts;
    QList<QPair<qint64, qint64>> spanMSecs;
    for (const auto &window : qAsConst(windows)) {
        spanTexts << qMakePair(XAHelper::qDateTimeToSQLDate(window.first), XAHelper::qDateTimeToSQLDate(window.second));
        spanMSecs << qMakePair(window.first.toMSecsSinceEpoch(), window.second.toMSecsSinceEpoch());
    }
    // A walk depends on its window and, for a task without a start, on the day.
    const QString windowKey = XAHelper::qDateTimeToSQLDate(from) + QLatin1Char('\n')
        + XAHelper::qDateTimeToSQLDate(till) + QLatin1Char('\n') + XAClock::today().toString(Qt::ISODate);
    // The repeating tasks of the whole window; each span keeps those its own
    // list reads.
    QList<ActionItemValues> templates;
    if (!_runRows(db, _repeatTemplateSQL(from, till, 1, authenticationLevel), templates, -1))
        return counts;
    QStringList uids;
    for (const ActionItemValues &values : qAsConst(templates))
        uids << values.at(col(TaskColumn::UID)).toString();
    const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);
    // Each occurrence without a stored task is a row of its own; the task's
    // own row on its review date is counted by that date.
    for (const ActionItemValues &values : qAsConst(templates)) {
        const QSet<QString> instances = stored.value(values.at(col(TaskColumn::UID)).toString());
        const QString startText = values.at(col(TaskColumn::Start)).toString();
        const QString endText = values.at(col(TaskColumn::Due)).toString();
        const QString reviewText = values.at(col(TaskColumn::Review)).toString();
        const QString repeat = values.at(col(TaskColumn::Repeat)).toString();
        const QDateTime start = XAHelper::sqlDateToQDateTime(startText);
        const QDateTime end = XAHelper::sqlDateToQDateTime(endText);
        // One walk over the whole window serves every span, unless it ran
        // into the bound of a walk (a span's own walk can reach further).
        const QString key = values.at(col(TaskColumn::UID)).toString() + QLatin1Char('\n') + startText
            + QLatin1Char('\n') + endText + QLatin1Char('\n') + repeat + QLatin1Char('\n') + windowKey;
        auto walked = _repeatDayWalks.constFind(key);
        if (walked == _repeatDayWalks.constEnd()) {
            if (_repeatDayWalks.size() > 4096)
                _repeatDayWalks.clear();
            RepeatDayWalk walk;
            walk.occurrences = _occurrencesInWindow(start, end, repeat, from, till);
            for (const QDateTime &occurrence : qAsConst(walk.occurrences))
                walk.times << occurrence.toMSecsSinceEpoch();
            walked = _repeatDayWalks.insert(key, walk);
        }
        const QList<QDateTime> &all = walked.value().occurrences;
        const QVector<qint64> &times = walked.value().times;
        const bool bounded = all.size() >= kMaxOccurrencesPerWindow;
        // Before each occurrence, how many of those before it have no stored
        // task (the stored texts hold whole seconds).
        QVector<int> freeBefore{0};
        if (!bounded) {
            QSet<qint64> storedSeconds;
            for (const QString &text : instances) {
                QDateTime utc = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                utc.setTimeSpec(Qt::UTC);
                if (utc.isValid())
                    storedSeconds.insert(utc.toMSecsSinceEpoch() / 1000);
            }
            for (qint64 time : times)
                freeBefore << freeBefore.last() + (storedSeconds.contains(time / 1000) ? 0 : 1);
        }
        for (int i = 0; i < windows.size(); ++i) {
            const QDateTime &spanFrom = windows.at(i).first;
            const QDateTime &spanTill = windows.at(i).second;
            if (!spanFrom.isValid())
                continue;
            // The span's own template statement: the task's span meets it,
            // or its review date lies in it (stored texts compared as text).
            const QString &f = spanTexts.at(i).first;
            const QString &t = spanTexts.at(i).second;
            const bool meets = !startText.isEmpty() && startText <= t && (endText.isEmpty() || endText >= f);
            if (!meets && !(!reviewText.isEmpty() && reviewText >= f && reviewText <= t))
                continue;
            if (bounded) {
                for (const QDateTime &occurrence : _occurrencesInWindow(start, end, repeat, spanFrom, spanTill)) {
                    if (!instances.contains(XAHelper::qDateTimeToSQLDate(occurrence)))
                        ++counts[i];
                }
                continue;
            }
            const int first = int(std::lower_bound(times.cbegin(), times.cend(), spanMSecs.at(i).first) - times.cbegin());
            const int last = int(std::upper_bound(times.cbegin(), times.cend(), spanMSecs.at(i).second) - times.cbegin());
            if (last > first)
                counts[i] += freeBefore.at(last) - freeBefore.at(first);
        }
    }
    return counts;
}
