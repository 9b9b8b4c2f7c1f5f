// ActionModel: task counts read without building a tree (the application
// badge, the duration bar and the calendar bar).
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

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

    // The free occurrences of repeating tasks in the next-steps window.
    if (selectedProjectUID == SpecialList::NextSteps && fromDate.isValid() && tillDate.isValid() && (reviewScope & 1)) {
        // A day's end takes in its whole last minute, as in the list's query.
        tillDate = XADayWindow::lastMoment(tillDate);
        QList<ActionItemValues> templates;
        if (_runRows(db, _repeatTemplateSQL(fromDate, tillDate, completedflag, authenticationLevel), templates, -1)) {
            QStringList uids;
            for (const ActionItemValues &values : qAsConst(templates)) {
                if (!seen.contains(values.at(col(TaskColumn::UID)).toString()))
                    uids << values.at(col(TaskColumn::UID)).toString();
            }
            const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);
            for (const ActionItemValues &values : qAsConst(templates)) {
                const QString uid = values.at(col(TaskColumn::UID)).toString();
                if (seen.contains(uid))
                    continue;
                const QList<QDateTime> occurrences =
                    _occurrencesInWindow(XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Start)).toString()),
                                         XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Due)).toString()),
                                         values.at(col(TaskColumn::Repeat)).toString(), fromDate, tillDate);
                const QSet<QString> instances = stored.value(uid);
                bool added = false;
                for (const QDateTime &occurrence : occurrences) {
                    if (instances.contains(XAHelper::qDateTimeToSQLDate(occurrence)))
                        continue;
                    count(uid);
                    added = true;
                }
                if (added)
                    continue;
                const QString review = values.at(col(TaskColumn::Review)).toString();
                if (review.isEmpty())
                    continue;
                const QDateTime reviewDate = XAHelper::sqlDateToQDateTime(review);
                if (reviewDate.isValid() && fromDate <= reviewDate && reviewDate <= tillDate && !seen.contains(uid))
                    count(uid);
            }
        }
    }
    return counted.size();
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
    return getValueFromSQL(QStringLiteral("select count(*) from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
                               + XATaskState::live() + QStringLiteral(" and ( duration >= ? and duration <= ? )"),
                           {startDuration, endDuration})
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
        + refField + QStringLiteral("  >= ? and ") + refField + QStringLiteral(" < ? )");
    return getValueFromSQL(sql, {XAHelper::qDateTimeToSQLDate(startSpan), XAHelper::qDateTimeToSQLDate(endSpan)})
        .toInt();
}
