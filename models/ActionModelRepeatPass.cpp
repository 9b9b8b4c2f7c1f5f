// ActionModel: the repeat pass of the tree loader. For the next-steps list
// with a window that covers review dates, repeating tasks show on the dates
// where they recur: one virtual row per occurrence without a stored instance
// (the task's row with the occurrence in repeat_dt), the task itself when
// its review date lies in the window, and the Repeat Templates section. A
// dashboard review panel shows each repeating task once, at its next open
// occurrence in the panel's window.
//
// The pass runs inside the model reset of reloadItems: rows it takes out go
// through removeRowFromView, which stays silent there.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XATaskState.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kNextSteps = SpecialList::NextSteps;

// Occurrences of one template in one window at most: an open-ended window
// (till 9999-12-31) would otherwise walk millions of days.
const int kMaxOccurrences = ActionModel::kMaxOccurrencesPerWindow;

// The first occurrence of a rule in from..till that has no stored instance
// (stored: the repeat_dt texts of the task's instances); invalid when there
// is none. The walk is the one of _occurrencesInWindow, stopped early.
QDateTime firstOpenOccurrence(const QDateTime &start, const QDateTime &end, const QString &repeat,
                              const QDateTime &from, const QDateTime &till, const QSet<QString> &stored)
{
    if (!till.isValid() && !end.isValid())
        return QDateTime();
    const QDateTime anchor = start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
    QDateTime lower = from;
    QDateTime previous;
    for (int i = 0; i < kMaxOccurrences; ++i) {
        QDateTime next;
        if (!XAHelper::repeatsInTimespan(anchor, end, repeat, lower, till, &next, false) || !next.isValid())
            break;
        if (previous.isValid() && next.date() <= previous.date())
            break;
        if (!stored.contains(XAHelper::qDateTimeToSQLDate(next)))
            return next;
        previous = next;
        lower = XAHelper::wallClockDateTime(next.date().addDays(1), QTime(0, 0), next);
    }
    return QDateTime();
}

// Templates read per statement by a dashboard panel's pass, at least.
const int kTemplatesPerRead = 16;

} // namespace

ActionModel::SQLStatement ActionModel::_repeatTemplateSQL(const QDateTime &from, const QDateTime &till,
                                                          int completedflag, int authenticationLevel) const
{
    const QString f = XAHelper::qDateTimeToSQLDate(from);
    const QString t = XAHelper::qDateTimeToSQLDate(till);
    SQLStatement st;
    st << QStringLiteral("select ") << composeSQLColumns(false, QString(), false) << QStringLiteral(" from aiitems")
       << QStringLiteral(" where ") << QStringLiteral("(") << QStringLiteral("( start_dt <> '' and start_dt <= ");
    st.bind(t);
    st << QStringLiteral(" and (end_dt is null or end_dt = '' or end_dt >= ");
    st.bind(f);
    st << QStringLiteral(") ) ") << QStringLiteral(" or ") << QStringLiteral("( review_dt >= ");
    st.bind(f);
    st << QStringLiteral(" and review_dt <= ");
    st.bind(t);
    st << QStringLiteral(" )") << QStringLiteral(")") << QStringLiteral(" and repeat is not null and repeat <> ''");
    if (completedflag == 2)
        st << QStringLiteral(" and ") + XATaskState::completed() + QStringLiteral(" ");
    else if (completedflag == 1)
        st << QStringLiteral(" and ") + XATaskState::open() + QStringLiteral(" ");
    st << QStringLiteral(" and (deleted_flag=0 or deleted_flag is null)") << QStringLiteral(" and (protectionlevel <= ");
    st.bind(authenticationLevel);
    st << QStringLiteral(" or protectionlevel is null or protectionlevel='')");
    // Row order (the order of insertion) whatever index the query planner
    // picks; a dashboard panel reads the newest first (see the pass).
    st << (loadflag == LoadByDashboardPanel ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id"));
    return st;
}

QList<QDateTime> ActionModel::_occurrencesInWindow(const QDateTime &start, const QDateTime &end,
                                                   const QString &repeat, const QDateTime &from,
                                                   const QDateTime &till)
{
    QList<QDateTime> found;
    // Without a window end the search would report an occurrence without
    // naming it; every caller passes a window.
    if (!till.isValid() && !end.isValid())
        return found;
    // A task without a start repeats from today, at 00:00, so that the same
    // occurrence has the same stored text at every load.
    const QDateTime anchor = start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
    QDateTime lower = from;
    QDateTime next;
    while (found.size() < kMaxOccurrences && XAHelper::repeatsInTimespan(anchor, end, repeat, lower, till, &next, false)) {
        if (!next.isValid() || (!found.isEmpty() && next.date() <= found.last().date()))
            break;
        found << next;
        // The search goes on from the start of the next day, and that day
        // counts (a daily rule recurs on it).
        lower = XAHelper::wallClockDateTime(next.date().addDays(1), QTime(0, 0), next);
    }
    return found;
}

QHash<QString, QSet<QString>> ActionModel::_storedRepeatDates(QSqlDatabase db, const QStringList &templateUIDs)
{
    QHash<QString, QSet<QString>> dates;
    XADBHelper::forEachUIDChunk(templateUIDs, [&](const QStringList &chunk, const QString &marks) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select repeat_super_uid, repeat_dt from aiitems where repeat_super_uid in (")
                           + marks + QLatin1Char(')'))) {
            xaDebug() << "ActionModel: instance query failed" << query.lastError().text();
            return true;
        }
        for (int i = 0; i < chunk.size(); ++i)
            query.bindValue(i, chunk.at(i));
        if (!query.exec()) {
            xaDebug() << "ActionModel: instance query failed" << query.lastError().text();
            return true;
        }
        while (query.next())
            dates[query.value(0).toString()].insert(query.value(1).toString());
        return true;
    });
    return dates;
}

QModelIndex ActionModel::_indexForItem(ActionItem *item) const
{
    if (!item || item == rootItem)
        return QModelIndex();
    const int row = item->row();
    if (row < 0)
        return QModelIndex();
    return createIndex(row, 0, item);
}

void ActionModel::_addRepeatingRows(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                    int loadflag, QDateTime fromDate, QDateTime tillDate, int completedflag,
                                    const QString &scopebarProjectUID, const QString &scopebarContextUID,
                                    int authenticationLevel)
{
    static const QStringList dashboardLists = {SpecialList::Today, SpecialList::Tomorrow, SpecialList::InTwoDays,
                                               SpecialList::ThisWeek, SpecialList::Overdue};
    const bool dashboardPanel = loadflag == LoadByDashboardPanel && dashboardLists.contains(selectedProjectUID);
    const bool nextSteps = selectedProjectUID == kNextSteps && fromDate.isValid() && tillDate.isValid()
        && (reviewScope & 1);
    if (!dashboardPanel && !nextSteps)
        return;
    if (!parent)
        parent = rootItem;

    QDateTime from = fromDate;
    QDateTime till = tillDate;
    if (dashboardPanel) {
        from = getStartDateTime(selectedProjectUID);
        till = getEndDateTime(selectedProjectUID);
    }
    // A day's end takes in its whole last minute, as in the list's query.
    till = XADayWindow::lastMoment(till);

    // The stored instances of the templates' occurrences, by template uid.
    const auto storedDatesOf = [this, &db](const QList<ActionItemValues> &templates) {
        QStringList uids;
        uids.reserve(templates.size());
        for (const ActionItemValues &values : templates)
            uids << values.at(col(TaskColumn::UID)).toString();
        return _storedRepeatDates(db, uids);
    };
    // Scope bar: the context, then (deciding alone) the project.
    const auto passesScopeBar = [&](const QString &uid) {
        bool passes = scopebarContextUID.isEmpty()
            || getContextUIDListForActionUID(uid, QStringLiteral("ALL")).contains(scopebarContextUID);
        if (!scopebarProjectUID.isEmpty())
            passes = getProjectUIDForActionUID(uid) == scopebarProjectUID;
        return passes;
    };

    // A dashboard panel lists a repeating task once: at its first occurrence
    // in the panel's window that has no stored instance (the next one to be
    // done), or else, when its review date lies in the window, as the task
    // itself. Its own row of the list statement makes way, as below. The rows
    // stand at the top of the list, the newest tasks first (the order the
    // pass below gives its rows). The panel shows its first rowLimit rows, so
    // the tasks are read newest first, a few at a time, until that many rows
    // are found: rows past them would stand below the ones the panel shows.
    if (dashboardPanel) {
        const int wanted = rowLimit > 0 ? rowLimit : -1;
        const int perRead = wanted > 0 ? qMax(kTemplatesPerRead, 4 * wanted) : -1;
        _buildRowIndex();
        QList<ActionItem *> rows;
        int offset = 0;
        bool done = false;
        while (!done) {
            SQLStatement statement = _repeatTemplateSQL(from, till, completedflag, authenticationLevel);
            if (perRead > 0) {
                statement << QStringLiteral(" limit ");
                statement.bind(perRead);
                statement << QStringLiteral(" offset ");
                statement.bind(offset);
            }
            QList<ActionItemValues> templates;
            if (!_runRows(db, statement, templates, -1) || templates.isEmpty())
                break;
            const QHash<QString, QSet<QString>> stored = storedDatesOf(templates);

            for (const ActionItemValues &values : qAsConst(templates)) {
                const QString uid = values.at(col(TaskColumn::UID)).toString();
                if (!passesScopeBar(uid))
                    continue;

                ActionItemValues row = values;
                const QDateTime occurrence =
                    firstOpenOccurrence(XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Start)).toString()),
                                        XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Due)).toString()),
                                        values.at(col(TaskColumn::Repeat)).toString(), from, till, stored.value(uid));
                if (occurrence.isValid()) {
                    row[col(TaskColumn::RepeatDate)] = XAHelper::qDateTimeToSQLDate(occurrence);
                } else {
                    const QString review = values.at(col(TaskColumn::Review)).toString();
                    const QDateTime reviewDate = review.isEmpty() ? QDateTime() : XAHelper::sqlDateToQDateTime(review);
                    if (!reviewDate.isValid() || reviewDate < from || till < reviewDate)
                        continue;
                }
                if (ActionItem *own = _rowsForUID(uid).value(0))
                    removeRowFromView(own->row(), _indexForItem(own->parent()));
                rows << new ActionItem(row, rootItem);
                if (wanted > 0 && rows.size() >= wanted) {
                    done = true;
                    break;
                }
            }
            if (perRead <= 0 || templates.size() < perRead)
                break;
            offset += perRead;
        }
        for (int i = 0; i < rows.size(); ++i) {
            rootItem->insertChild(i, rows.at(i));
            _indexRow(rows.at(i));
        }
        return;
    }

    const SQLStatement statement = _repeatTemplateSQL(from, till, completedflag, authenticationLevel);
    xaDebug() << selectedProjectUID + QStringLiteral(": ") << statement.text << statement.values;
    QList<ActionItemValues> templates;
    if (!_runRows(db, statement, templates, -1) || templates.isEmpty())
        return;

    const QHash<QString, QSet<QString>> stored = storedDatesOf(templates);

    const bool sectionWanted = selectedProjectUID == kNextSteps && showRepeatTemplates != 0;
    ActionItem *section = nullptr;

    // Each template's own row is found through the rows by uid, built once
    // here from the tree the loader made; the pass files the rows it adds
    // and removes (removeRowFromView) itself.
    _buildRowIndex();
    const auto insertRow = [this](ActionItem *into, int position, const ActionItemValues &values) {
        ActionItem *row = new ActionItem(values, into);
        into->insertChild(position, row);
        _indexRow(row);
        return row;
    };

    for (const ActionItemValues &values : qAsConst(templates)) {
        const QString uid = values.at(col(TaskColumn::UID)).toString();
        const QString name = values.at(col(TaskColumn::Name)).toString();
        xaDebug() << "CHECKING REPEATING ENTRY FOR:" << name;

        // The template's own row in the tree, taken out at most once.
        ActionItem *own = _rowsForUID(uid).value(0);
        const auto removeOwnRow = [&]() {
            if (!own)
                return;
            removeRowFromView(own->row(), _indexForItem(own->parent()));
            own = nullptr;
        };

        if (!passesScopeBar(uid))
            continue;

        const QDateTime start = XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Start)).toString());
        const QDateTime end = XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Due)).toString());
        const QString repeat = values.at(col(TaskColumn::Repeat)).toString();
        QList<QDateTime> occurrences;
        if (from.isValid() || till.isValid()) {
            // One walk per task and window in a load (nested levels of a
            // load run the pass again over the same tasks).
            const QString key = uid + QLatin1Char('\n') + values.at(col(TaskColumn::Start)).toString()
                                + QLatin1Char('\n') + values.at(col(TaskColumn::Due)).toString() + QLatin1Char('\n')
                                + repeat + QLatin1Char('\n') + XAHelper::qDateTimeToSQLDate(from) + QLatin1Char('\n')
                                + XAHelper::qDateTimeToSQLDate(till);
            auto walked = _occurrencesByWindow.constFind(key);
            if (walked == _occurrencesByWindow.constEnd())
                walked = _occurrencesByWindow.insert(key, _occurrencesInWindow(start, end, repeat, from, till));
            occurrences = walked.value();
        }

        bool moved = false;
        if (!occurrences.isEmpty()) {
            xaDebug() << "LOOPING FOR REPETITIONS:" << name << values.at(col(TaskColumn::Start)).toString()
                      << values.at(col(TaskColumn::Due)).toString();
            if (sectionWanted) {
                if (!section) {
                    section =
                        _appendSectionRow(parent, QCoreApplication::translate("QAbstractItemModel", "Repeat Templates"),
                                          SpecialList::RepeatingTasksSection, QStringLiteral("NOPROJECTUID"));
                    _indexRow(section);
                }
                insertRow(section, section->childCount(), values);
                removeOwnRow();
                moved = true;
            }
            const QSet<QString> instances = stored.value(uid);
            for (const QDateTime &occurrence : occurrences) {
                const QString text = XAHelper::qDateTimeToSQLDate(occurrence);
                xaDebug() << "CHECKING REPEATING ENTRY FOR:" << name << " calc repeat on:" << text
                          << " db repeat on:" << values.at(col(TaskColumn::RepeatDate)).toString();
                if (instances.contains(text))
                    continue;
                removeOwnRow();
                ActionItemValues virtualRow = values;
                virtualRow[col(TaskColumn::RepeatDate)] = text;
                insertRow(rootItem, 0, virtualRow);
            }
        }
        if (moved)
            continue;

        // The template itself on its review date.
        const QString review = values.at(col(TaskColumn::Review)).toString();
        if (review.isEmpty())
            continue;
        const QDateTime reviewDate = XAHelper::sqlDateToQDateTime(review);
        if (!reviewDate.isValid() || reviewDate < from || till < reviewDate)
            continue;
        xaDebug() << "ADDED REPEATING ENTRY FOR REVIEW " << reviewDate;
        removeOwnRow();
        insertRow(rootItem, 0, values);
        if (showRepeatTemplates != 0)
            insertRow(parent, section ? section->row() : parent->childCount(), values);
    }
}
