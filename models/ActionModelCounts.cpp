// ActionModel: task counts read without building a tree (the application
// badge, the duration bar and the calendar bar).
#include "models/ActionModel.h"

#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

int ActionModel::getCountForModel(QString super_uid, QString selectedProjectUID, int loadflag, int options,
                                  QString searchstring, QDateTime fromDate, QDateTime tillDate, int aidflag,
                                  int completedflag, int showTaskStructureFlag, QString scopebarProjectUID,
                                  QString scopebarContextUID, int durationMin, int durationMax)
{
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
    const bool internalList = selectedProjectUID.left(8) == QLatin1String("INTERNAL");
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
    if (selectedProjectUID == QLatin1String("INTERNAL REVIEW NEXT STEPS") && fromDate.isValid()
        && tillDate.isValid() && (reviewScope & 1)) {
        // A day's end takes in its whole last minute, as in the list's query.
        tillDate = XADayWindow::lastMoment(tillDate);
        QList<QVector<QVariant>> templates;
        if (_runRows(db, _repeatTemplateSQL(fromDate, tillDate, completedflag, authenticationLevel), templates, -1)) {
            QStringList uids;
            for (const QVector<QVariant> &values : qAsConst(templates)) {
                if (!seen.contains(values.at(2).toString()))
                    uids << values.at(2).toString();
            }
            const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);
            for (const QVector<QVariant> &values : qAsConst(templates)) {
                const QString uid = values.at(2).toString();
                if (seen.contains(uid))
                    continue;
                const QList<QDateTime> occurrences = _occurrencesInWindow(
                    XAHelper::sqlDateToQDateTime(values.at(5).toString()),
                    XAHelper::sqlDateToQDateTime(values.at(6).toString()), values.at(20).toString(), fromDate,
                    tillDate);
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
                const QString review = values.at(15).toString();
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
    return new ActionModel(db, QString(), 0, QString(), QDateTime(), QDateTime(), 7, 1, 0, QString(), QString(),
                           settings.sortOrder, settings.authenticationLevel, settings.inPlaceSubfolders,
                           settings.reviewScope, -1, -1, settings.showRepeatTemplates, settings.showRecentlyCompleted,
                           settings.swimLaneUID, settings.rowLimit, settings.searchFilters, settings.groupingStyle);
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
