// ActionModel: the select list, reading result rows, and the one select
// statement behind every kind of list.
#include "models/ActionModel.h"
#include "core/XADayWindow.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XATaskState.h"

#include <QSqlQuery>

namespace {

// The backlog of a project's board: its tasks in no lane, and those whose
// stored lane is no live lane of the project (a lane removed by a peer, a
// task that came from another project): every task shows in one column.
// The project's live lanes are read once for the statement; the project
// uid is bound after it.
const QString kBacklogClause = QStringLiteral(
    " and (ai.kanban_uid='' or ai.kanban_uid is null or ai.kanban_uid not in (select kl.uid from "
    "aikanbanstreams kl where kl.uid is not null and kl.ASSOC_TYPE='P' "
    "and (kl.deleted_flag=0 or kl.deleted_flag is null) and kl.ASSOC_TARGET=");

QString columnList(const QString &p)
{
    QString text;
    const QStringList &names = ActionModel::fieldNames();
    // The select order puts the uid first: uid, name, type, then columns 3 to 27.
    static const int order[28] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    for (int i = 0; i < 28; ++i) {
        text += p + names.at(order[i]);
        text += i < 27 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return text;
}

const QString &fullColumns(bool withAlias)
{
    static const QString plain = columnList(QString());
    static const QString aliased = columnList(QStringLiteral("ai."));
    return withAlias ? aliased : plain;
}

// The reminder, else the due date, else a text after every date (the
// empty text is no date, as NULL is).
QString undatedLast(const QString &p)
{
    return QStringLiteral("coalesce(nullif(") + p + QStringLiteral("review_dt, ''), nullif(") + p
        + QStringLiteral("end_dt, ''), 'ZZZZZ')");
}

// The sort columns of a list (after " order by "), with the table prefix p
// ("ai." or empty). Open tasks come first in every order but the manual one.
QString orderColumns(int sortOrder, const QString &p)
{
    const QString openFirst = QStringLiteral(" coalesce(nullif(") + p + QStringLiteral("completed_dt, ''), 'ZZZZZZ') desc, ");
    switch (sortOrder) {
    case 0:
        return openFirst + p + QStringLiteral("flagged desc, ") + p + QStringLiteral("priority desc, ") + p
            + QStringLiteral("review_dt asc");
    case 1:
        return openFirst + p + QStringLiteral("priority desc, ") + p + QStringLiteral("review_dt asc");
    case 2:
        return openFirst + p + QStringLiteral("created_dt desc");
    case 3:
        return openFirst + undatedLast(p);
    case 4:
        return openFirst + QStringLiteral("upper(") + p + QStringLiteral("name) asc, ") + p + QStringLiteral("flagged desc, ")
            + p + QStringLiteral("priority desc");
    case 5:
        return QStringLiteral(" coalesce(manualOrder, 999999999) asc");
    case 6:
        return openFirst + undatedLast(p) + QStringLiteral(" desc");
    default:
        return QString();
    }
}

// Rows equal in every sort column keep the order they were stored in, so
// that a list reads the same rows in the same order every time and a row
// can be put in its place by comparing it with its neighbours.
const QString kTieBreak = QStringLiteral(", ai.id");

// The order clause of the context, lane, matrix and search statements.
QString plainOrderClause(int sortOrder)
{
    const QString columns = orderColumns(sortOrder, QStringLiteral("ai."));
    return columns.isEmpty() ? QString() : QStringLiteral(" order by") + columns + kTieBreak;
}

// The sort column text of the project branch (after " order by ").
QString projectOrderColumns(int sortOrder)
{
    return orderColumns(sortOrder, QString());
}

bool isDateList(const QString &uid)
{
    static const QStringList lists = {SpecialList::NextSteps, SpecialList::Today,    SpecialList::Tomorrow,
                                      SpecialList::InTwoDays, SpecialList::ThisWeek, SpecialList::Someday,
                                      SpecialList::Overdue};
    return lists.contains(uid);
}

const QString kDisplayNoneClause = QStringLiteral(
    " and ai.uid in ( select distinct aill.uid from aiitems aill left outer join aiitemcontext aillc on "
    "aill.uid=aillc.itemuid where (contextuid is not null and aillc.deleted_flag = 1) except select distinct "
    "aill.uid from aiitems aill left outer join aiitemcontext aillc on aill.uid=aillc.itemuid where "
    "(contextuid is not null and (aillc.deleted_flag = 0 or aillc.deleted_flag is null)) union select distinct "
    "aill.uid from aiitems aill left outer join aiitemcontext aillc on aill.uid=aillc.itemuid where "
    "(aillc.contextuid is null and (aillc.deleted_flag=0 or aillc.deleted_flag is null)) )");

} // namespace

// --- Select list and row values --------------------------------------------------

QString ActionModel::_shownOrderColumns(bool *comparable) const
{
    if (comparable)
        *comparable = false;
    if (!_searchString.isEmpty())
        return QString();
    QString columns;
    if (loadflag == LoadByProjectUID || loadflag == LoadByDashboardPanel || loadflag == LoadBySharedProjectUID) {
        if (_selectedProjectUID == SpecialList::Completed)
            columns = QStringLiteral("completed_dt desc");
        else if (loadflag == LoadByDashboardPanel)
            columns = completedflag == 2 ? QStringLiteral("completed_dt desc")
                                         : QStringLiteral("completed_dt, flagged desc, priority desc, end_dt asc");
        else if (groupingStyle == 1)
            return QStringLiteral("ai.aiprojects_uid asc, ") + orderColumns(sortOrder, QStringLiteral("ai."));
        else
            columns = orderColumns(sortOrder, QStringLiteral("ai."));
    } else if (loadflag == LoadByContextUID || loadflag == LoadBySwimLane
               || (loadflag >= LoadByMatrixImportant && loadflag <= LoadByMatrixNotFlagged)) {
        columns = orderColumns(sortOrder, QStringLiteral("ai."));
    }
    // The manual order is a sub-select of the list statement.
    if (comparable)
        *comparable = !columns.isEmpty() && !columns.contains(QLatin1String("manualOrder"));
    return columns;
}

ActionModel::SQLStatement ActionModel::composeSQLColumns(bool justCount, QString prefix, bool includeManualOrderColumn) const
{
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    SQLStatement st;
    if (justCount)
        st << p + QStringLiteral("uid, ") + p + QStringLiteral("repeat_super_uid ");
    else if (prefix.isEmpty())
        st << fullColumns(false);
    else if (prefix == QLatin1String("ai"))
        st << fullColumns(true);
    else
        st << columnList(p);

    if (!includeManualOrderColumn)
        return st;

    if (loadflag == LoadBySwimLane) {
        // The lane's order with the unsorted last, worked out once a row:
        // the lane's statement sorts by this column itself.
        st << QStringLiteral(", coalesce((select sorting from aikanbanstreamsorting aso where ")
           << QStringLiteral(" aso.ASSOC_TYPE='K'") << QStringLiteral(" and aso.ASSOC_TARGET=") + p + QStringLiteral("uid")
           << QStringLiteral(" and aso.aikanbanstreams_uid=");
        st.bind(swimLaneUID);
        st << QStringLiteral("), 999999999) as manualOrder ");
        return st;
    }

    if (!_selectedProjectUID.startsWith(SpecialList::InternalPrefix) && loadflag != LoadByContextUID) {
        // A project's order, its own or a joined shared project's: its "P"
        // rows; the shared kind ("S", which earlier versions and other
        // members' programs write for a joined project) where a task has no
        // "P" row.
        const QString row = QStringLiteral(" and aso.aiprojects_uid=") + p + QStringLiteral("aiprojects_uid")
                            + QStringLiteral(" and aso.itemuid=") + p + QStringLiteral("uid)");
        st << QStringLiteral(", coalesce((select sorting from aiitemsorting aso where  aso.aitype='P'") + row
           << QStringLiteral(", (select sorting from aiitemsorting aso where  aso.aitype='S'") + row
           << QStringLiteral(") as manualOrder ");
        return st;
    }
    st << QStringLiteral(", (select sorting from aiitemsorting aso where ");
    if (!_selectedProjectUID.startsWith(SpecialList::InternalPrefix)) {
        st << QStringLiteral(" aso.aitype='C'") << QStringLiteral(" and aso.aiprojects_uid=");
        st.bind(_selectedProjectUID);
    } else {
        st << QStringLiteral(" aso.aitype='I'") << QStringLiteral(" and aso.aiprojects_uid=");
        st.bind(_selectedProjectUID);
        if (_selectedProjectUID == SpecialList::NextSteps) {
            if (fromDate.isValid()) {
                st << QStringLiteral(" and aso.ai_from=");
                st.bind(fromDate.toString(QStringLiteral("yyyyMMdd")));
            }
            if (tillDate.isValid()) {
                st << QStringLiteral(" and aso.ai_till=");
                st.bind(tillDate.toString(QStringLiteral("yyyyMMdd")));
            }
        } else if (_selectedProjectUID == SpecialList::ByDuration) {
            if (durationMin > 0) {
                st << QStringLiteral(" and aso.ai_from=");
                st.bind(QString::number(durationMin));
            }
            if (durationMax > 0) {
                st << QStringLiteral(" and aso.ai_till=");
                st.bind(QString::number(durationMax));
            }
        }
    }
    st << QStringLiteral(" and aso.itemuid=") + p + QStringLiteral("uid") << QStringLiteral(") as manualOrder ");
    return st;
}

QList<QVariant> ActionModel::buildQListFromDBRecord(const QSqlQuery &query, QString repeatDateOverride)
{
    QList<QVariant> values;
    values.reserve(28);
    values << QVariant(query.value(1).toString()) << QVariant(query.value(2).toString())
           << QVariant(query.value(0).toString());
    for (int i = 3; i <= 25; ++i)
        values << QVariant(query.value(i).toString());
    values << QVariant(repeatDateOverride.isEmpty() ? query.value(26).toString() : repeatDateOverride);
    values << QVariant(query.value(27).toString());
    return values;
}

bool ActionModel::_isDateList(const QString &uid)
{
    return isDateList(uid);
}

bool ActionModel::_countWindowsByDates(const QString &selectedProjectUID, int completedflag,
                                       const QList<QPair<QDateTime, QDateTime>> &windows) const
{
    if (selectedProjectUID != SpecialList::NextSteps || (completedflag != 1 && completedflag != 2) || !(reviewScope & 7))
        return false;
    for (const QPair<QDateTime, QDateTime> &window : windows) {
        if (!window.first.isValid() || !window.second.isValid() || window.second.date() >= QDate(9999, 12, 31))
            return false;
    }
    return true;
}

ActionModel::SQLStatement ActionModel::_dateListWindowClause(const QString &super_uid,
                                                             const QString &selectedProjectUID, int loadflag,
                                                             const QDateTime &fromDate, const QDateTime &tillDate,
                                                             int completedflag, bool repeatExclusion) const
{
    QDateTime from = fromDate;
    QDateTime till = tillDate;
    if (selectedProjectUID != SpecialList::NextSteps) {
        from = getStartDateTime(selectedProjectUID);
        till = getEndDateTime(selectedProjectUID);
    }
    SQLStatement st;
    static const char *const dateColumns[3] = {"review_dt", "start_dt", "end_dt"};
    if (from.isNull() && till.isNull()) {
        for (int bit = 0; bit < 3; ++bit) {
            if (reviewScope & (1 << bit))
                st << QStringLiteral(" and (") + QLatin1String(dateColumns[bit]) + QStringLiteral(" is null or ")
                        + QLatin1String(dateColumns[bit]) + QStringLiteral(" = '') ");
        }
        if (completedflag == 2)
            st << QStringLiteral(" and ") + XATaskState::completed() + QStringLiteral(" ");
        else if (completedflag == 1)
            st << QStringLiteral(" and ") + XATaskState::open() + QStringLiteral(" ");
    } else {
        bool first = true;
        for (int bit = 0; bit < 3; ++bit) {
            if (!(reviewScope & (1 << bit)))
                continue;
            st << (first ? QStringLiteral(" and (") : QStringLiteral(" or "));
            st << composeSQLDateFilter(QLatin1String(dateColumns[bit]), from, till, completedflag);
            first = false;
        }
        if (!first)
            st << QStringLiteral(")");
    }
    // The repeating tasks the repeat pass takes in show by the rows it gives
    // them, not by their own row.
    if (repeatExclusion && super_uid.isEmpty()
        && _passTakesRepeatingTasks(selectedProjectUID, loadflag, fromDate, tillDate))
        st << QStringLiteral(" and not ")
           << _repeatTemplateCondition(ActionModel::isOpenStart(from) ? QDateTime(QDate(1901, 1, 1), QTime(0, 0)) : from,
                                       XADayWindow::lastMoment(till));
    return st;
}

// --- View statements ---------------------------------------------------------------

ActionModel::SQLStatement ActionModel::composeModelSQL(bool justCount, QString super_uid, QString selectedProjectUID,
                                                       int loadflag, int options, QString searchstring,
                                                       QDateTime fromDate, QDateTime tillDate, int aidflag,
                                                       int completedflag, int showTaskStructureFlag,
                                                       QString scopebarProjectUID, QString scopebarContextUID,
                                                       int authenticationLevel, int durationMin, int durationMax)
{
    Q_UNUSED(options)
    return _composeModelSQL(justCount, super_uid, selectedProjectUID, loadflag, searchstring, fromDate, tillDate,
                            aidflag, completedflag, showTaskStructureFlag, scopebarProjectUID, scopebarContextUID,
                            authenticationLevel, durationMin, durationMax, SubtaskLevels::Given);
}

ActionModel::SQLStatement ActionModel::_composeModelSQL(bool justCount, const QString &super_uid,
                                                        const QString &selectedProjectUID, int loadflag,
                                                        const QString &searchstring, const QDateTime &fromDate,
                                                        const QDateTime &tillDate, int aidflag, int completedflag,
                                                        int showTaskStructureFlag, const QString &scopebarProjectUID,
                                                        const QString &scopebarContextUID, int authenticationLevel,
                                                        int durationMin, int durationMax, SubtaskLevels levels,
                                                        const QList<QPair<QDateTime, QDateTime>> *countWindows)
{
    xaDebug() << "ActionModel::composeModelSQL" << selectedProjectUID << fromDate << tillDate << reviewScope;
    xaDebug() << "using sort order: " << sortOrder;

    const bool kindFilter = aidflag != 0 && aidflag != 7;

    // Scope-bar clause of the search and project branches.
    SQLStatement scopeClause;
    if (!scopebarProjectUID.isEmpty()) {
        scopeClause << QStringLiteral(" and ai.aiprojects_uid=");
        scopeClause.bind(scopebarProjectUID);
    }
    if (scopebarContextUID == SpecialList::DisplayNone) {
        scopeClause << kDisplayNoneClause;
    } else if (!scopebarContextUID.isEmpty()) {
        scopeClause << QStringLiteral(" and ai.uid in (select itemuid from aiitemcontext aillc where contextuid=");
        scopeClause.bind(scopebarContextUID);
        scopeClause << QStringLiteral(" ") << QStringLiteral(" and (aillc.deleted_flag = 0 or aillc.deleted_flag is null))");
    }

    // Scope pieces of the context, lane and matrix branches.
    SQLStatement plainScope;
    if (!scopebarProjectUID.isEmpty()) {
        plainScope << QStringLiteral(" and ai.aiprojects_uid=");
        plainScope.bind(scopebarProjectUID);
    }
    if (!scopebarContextUID.isEmpty()) {
        // Live links only: a context removed from a task no longer holds it.
        plainScope << QStringLiteral(" and ai.uid in (select itemuid from aiitemcontext where contextuid=");
        plainScope.bind(scopebarContextUID);
        plainScope << QStringLiteral(" and (deleted_flag=0 or deleted_flag is null))");
    }

    auto ceiling = [&](bool qualified) {
        SQLStatement c;
        const QString col = qualified ? QStringLiteral("ai.protectionlevel") : QStringLiteral("protectionlevel");
        c << QStringLiteral(" and (") + col + QStringLiteral(" <= ");
        c.bind(authenticationLevel);
        c << QStringLiteral(" or ") + col + QStringLiteral(" is null or ") + col + QStringLiteral("='')");
        return c;
    };

    SQLStatement limitClause;
    if (rowLimit > 0 && levels == SubtaskLevels::Given) {
        limitClause << QStringLiteral(" limit ");
        limitClause.bind(rowLimit);
    }

    SQLStatement st;

    // --- Search ---
    if (!searchstring.isEmpty()) {
        xaDebug() << "LOAD FOR SEARCH";
        const SQLStatement columns = composeSQLColumns(justCount, QStringLiteral("ai"), false);
        if (loadflag == LoadBySwimLane) {
            const bool backlog = swimLaneUID == SpecialList::SwimLaneBacklog;
            xaDebug() << "  SEARCH IN SWIMLANE " << swimLaneUID;
            st << QStringLiteral("select ") << columns;
            st << (backlog ? QStringLiteral(" from aiitems ai where") : QStringLiteral(" from aiitems ai, aikanbanstreams kanban where "));
            st << composeSearchSQLClause(searchstring, QStringLiteral("ai"));
            // Live tasks: neither flagged deleted nor filed in the trash.
            st << QStringLiteral(" and ") + XATaskState::live(QStringLiteral("ai")) + QStringLiteral(" ");
            if (backlog) {
                st << kBacklogClause;
                st.bind(selectedProjectUID);
                st << QStringLiteral("))");
            } else {
                st << QStringLiteral(" and ai.kanban_uid=kanban.uid and kanban.uid=");
                st.bind(swimLaneUID);
            }
            st << QStringLiteral(" and ai.aiprojects_uid=");
            st.bind(selectedProjectUID);
        } else {
            xaDebug() << "  SEARCH IN FULL DATABASE";
            st << QStringLiteral("select ") << columns << QStringLiteral(" from aiitems ai where ")
               << composeSearchSQLClause(searchstring, QStringLiteral("ai"))
               << QStringLiteral(" and ") + XATaskState::live(QStringLiteral("ai")) + QStringLiteral(" ");
        }
        if (!searchFilters.isEmpty()) {
            const int completed = searchFilters.value(QStringLiteral("searchFilterForCompleted"), -1);
            if (completed == 1)
                st << QStringLiteral("and ") + XATaskState::completed(QStringLiteral("ai")) + QStringLiteral(" ");
            else if (completed == 0)
                st << QStringLiteral("and ") + XATaskState::open(QStringLiteral("ai")) + QStringLiteral(" ");
            const int eisenhower = searchFilters.value(QStringLiteral("searchFilterForEisenhower"), -1);
            if (eisenhower == 0)
                st << QStringLiteral("and (ai.flagged = 0 or ai.flagged is null) ");
            else if (eisenhower >= 1 && eisenhower <= 3)
                st << QStringLiteral("and (ai.flagged = %1) ").arg(eisenhower);
            const int review = searchFilters.value(QStringLiteral("searchFilterForReviewDate"), -1);
            if (review == 0) {
                // Overdue: a review date, at or before now (an empty text
                // is no date).
                st << QStringLiteral("and (ai.review_dt <> '' and ai.review_dt <=");
                st.bind(XAHelper::qDateTimeToSQLDate(XAClock::now()));
                st << QStringLiteral(") ");
            } else if (review == 1) {
                st << QStringLiteral("and (ai.review_dt <> '' and ai.review_dt not null) ");
            } else if (review == 2) {
                st << QStringLiteral("and (ai.review_dt = '' or ai.review_dt is null) ");
            }
        }
        st << scopeClause << ceiling(true);
        if (sortOrder != 5 && sortOrder != 6)
            st << plainOrderClause(sortOrder);
        st << limitClause;
        return st;
    }

    // The completion condition of the statements on "aiitems ai".
    QString aliasedCompletion;
    if (completedflag == 1)
        aliasedCompletion = QStringLiteral(" and ") + XATaskState::open(QStringLiteral("ai")) + QStringLiteral(" ");
    else if (completedflag == 2)
        aliasedCompletion = QStringLiteral(" and ") + XATaskState::completed(QStringLiteral("ai")) + QStringLiteral(" ");

    SQLStatement kindClause;
    const QString kindPrefix =
        loadflag == LoadByProjectUID || loadflag == LoadByDashboardPanel || loadflag == LoadBySharedProjectUID
            ? QString()
            : QStringLiteral("ai");
    if (kindFilter)
        kindClause << QStringLiteral(" and ") << composeSQLAIDFilter(aidflag, kindPrefix);

    // --- Project branch: a project, the Inbox, a shared project or a special list ---
    if (loadflag == LoadByProjectUID || loadflag == LoadByDashboardPanel || loadflag == LoadBySharedProjectUID) {
        xaDebug() << "LOAD FOR PROJECT " << selectedProjectUID << loadflag << sortOrder << " with Grouping " << groupingStyle;
        const SQLStatement columns = composeSQLColumns(justCount, QStringLiteral("ai"), sortOrder == 5);

        QString order;
        if (selectedProjectUID == SpecialList::Completed) {
            order = QStringLiteral(" order by completed_dt desc");
        } else if (loadflag == LoadByDashboardPanel) {
            order = completedflag == 2 ? QStringLiteral("order by completed_dt desc")
                                       : QStringLiteral(" order by completed_dt, flagged desc, priority desc, end_dt asc");
        } else {
            const QString columnsText = projectOrderColumns(sortOrder);
            if (!columnsText.isEmpty())
                order = QStringLiteral(" order by ") + (groupingStyle == 1 ? QStringLiteral(" ai.aiprojects_uid asc, ") : QString()) + columnsText;
        }
        if (!order.isEmpty())
            order += kTieBreak;

        QString completion;
        if (completedflag == 2)
            completion = QStringLiteral("and ") + XATaskState::completed() + QStringLiteral(" ");
        else if (completedflag == 1)
            completion = QStringLiteral("and ") + XATaskState::open() + QStringLiteral(" ");

        SQLStatement base;
        base << QStringLiteral("select ") << columns << QStringLiteral("from aiitems ai where")
             << QStringLiteral(" ") + XATaskState::live() + QStringLiteral(" ");

        if (selectedProjectUID == SpecialList::Trash) {
            st << QStringLiteral("select ") << columns;
            if (super_uid.isEmpty()) {
                // Every way into the trash is one alternative for the filters after it.
                st << QStringLiteral("from aiitems ai where ") + XATaskState::inTrash();
            } else {
                st << QStringLiteral("from aiitems ai where super_uid=");
                st.bind(super_uid);
                st << QStringLiteral(" and deleted_flag=1");
            }
            st << scopeClause;
        } else if (selectedProjectUID == SpecialList::Completed) {
            st << QStringLiteral("select ") << columns
               << QStringLiteral("from aiitems ai where ") + XATaskState::completed() + QStringLiteral(" and ")
                      + XATaskState::live()
               << scopeClause;
        } else if (isDateList(selectedProjectUID)) {
            if (countWindows && justCount) {
                // Several windows at once: the rows of their hull, each with
                // one flag per window (that window's own list condition).
                SQLStatement flags;
                const bool byDates = _countWindowsByDates(selectedProjectUID, completedflag, *countWindows);
                if (byDates)
                    flags << QStringLiteral(", ai.review_dt, ai.start_dt, ai.end_dt, ai.repeat");
                QDateTime hullFrom;
                QDateTime hullTill;
                for (const QPair<QDateTime, QDateTime> &window : *countWindows) {
                    if (!hullFrom.isValid() || window.first < hullFrom)
                        hullFrom = window.first;
                    if (!hullTill.isValid() || hullTill < window.second)
                        hullTill = window.second;
                    if (byDates)
                        continue;
                    // A condition of "case" stops at its first false part.
                    flags << QStringLiteral(", case when 1=1")
                          << _dateListWindowClause(super_uid, selectedProjectUID, loadflag, window.first,
                                                   window.second, completedflag, true)
                          << QStringLiteral(" then 1 else 0 end");
                }
                st << QStringLiteral("select ") << composeSQLColumns(true, QStringLiteral("ai"), false) << flags
                   << QStringLiteral(" from aiitems ai where ") + XATaskState::live() + QStringLiteral(" ")
                   << _dateListWindowClause(super_uid, selectedProjectUID, loadflag, hullFrom, hullTill,
                                            completedflag, false)
                   << scopeClause << ceiling(false) << kindClause;
                return st;
            }
            st << base
               << _dateListWindowClause(super_uid, selectedProjectUID, loadflag, fromDate, tillDate, completedflag,
                                        true);
            st << scopeClause;
        } else if (selectedProjectUID == SpecialList::ByDuration) {
            st << base;
            if (durationMin == -1 && durationMax == -1) {
                st << QStringLiteral("and (duration is null or duration='') ");
            } else {
                if (durationMin == 0) {
                    st << QStringLiteral("and duration is not null and duration <> '' ");
                } else if (durationMin > 0) {
                    // The lower bound belongs to the window (the duration
                    // buttons meet: 1-10, 11-30, ...).
                    st << QStringLiteral("and duration >= ");
                    st.bind(durationMin);
                    st << QStringLiteral(" ");
                }
                if (durationMax == 0) {
                    st << QStringLiteral("and duration is not null and duration <> '' ");
                } else if (durationMax > 0) {
                    st << QStringLiteral("and duration <= ");
                    st.bind(durationMax);
                    st << QStringLiteral(" ");
                }
            }
            st << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::Flagged || selectedProjectUID == SpecialList::Important) {
            st << base << QStringLiteral("and flagged=1 ") << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::Urgent) {
            st << base << QStringLiteral("and flagged=2 ") << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::UrgentAndImportant) {
            st << base << QStringLiteral("and flagged=3 ") << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::Priority) {
            st << base << QStringLiteral("and priority>0 ") << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::Repeating) {
            st << base << QStringLiteral("and (repeat is not null and repeat <> '') ") << completion << scopeClause;
        } else if (selectedProjectUID == SpecialList::Everything) {
            st << base << completion << scopeClause;
        } else {
            // An ordinary list: a project, the Inbox or a shared project.
            st << QStringLiteral("select ") << columns << QStringLiteral("from aiitems ai where");
            if (showTaskStructureFlag == 0) {
                if (levels == SubtaskLevels::All) {
                    st << QStringLiteral(" (super_uid<>'' and super_uid is not null) and");
                } else if (super_uid.isEmpty()) {
                    st << QStringLiteral(" (super_uid='' or super_uid is null) and");
                } else {
                    st << QStringLiteral(" (super_uid=");
                    st.bind(super_uid);
                    st << QStringLiteral(") and");
                }
            }
            st << QStringLiteral(" ") + XATaskState::live() + QStringLiteral(" ") << completion;

            QStringList subprojects;
            if (loadflag == LoadByDashboardPanel && (inPlaceSubfolders & 1))
                subprojects = getSubprojectUIDListForProjectUID(selectedProjectUID, false);
            if (subprojects.isEmpty()) {
                st << QStringLiteral(" and aiprojects_uid=");
                st.bind(selectedProjectUID);
            } else {
                st << QStringLiteral(" and aiprojects_uid in (");
                st.bind(selectedProjectUID);
                for (const QString &uid : qAsConst(subprojects)) {
                    st << QStringLiteral(", ");
                    st.bind(uid);
                }
                st << QStringLiteral(") ");
            }
            st << scopeClause;
        }
        st << ceiling(false) << kindClause << order << limitClause;
        return st;
    }

    // --- Context ---
    if (loadflag == LoadByContextUID) {
        xaDebug() << "LOAD FOR CONTEXT";
        st << QStringLiteral("select ") << QStringLiteral("distinct ")
           << composeSQLColumns(justCount, QStringLiteral("ai"), sortOrder == 5)
           << QStringLiteral("from aiitems ai, aiitemcontext ac where ") + XATaskState::live(QStringLiteral("ai"))
                  + QStringLiteral(" and (ac.deleted_flag=0 or ac.deleted_flag is null)");
        st << aliasedCompletion;
        st << QStringLiteral("and ac.itemuid=ai.uid and ac.contextuid=");
        st.bind(selectedProjectUID);
        st << plainScope << ceiling(true) << kindClause << plainOrderClause(sortOrder) << limitClause;
        return st;
    }

    // --- Swim lane ---
    if (loadflag == LoadBySwimLane) {
        xaDebug() << "LOAD FOR SWIM LANE";
        const bool backlog = swimLaneUID == SpecialList::SwimLaneBacklog;
        st << QStringLiteral("select ") << QStringLiteral("distinct ")
           << composeSQLColumns(justCount, QStringLiteral("ai"), sortOrder == 5);
        st << (backlog ? QStringLiteral(" from aiitems ai") : QStringLiteral(" from aiitems ai, aikanbanstreams kanban"));
        st << QStringLiteral(" where (ai.deleted_flag=0 or ai.deleted_flag is null)");
        if (backlog) {
            st << kBacklogClause;
            st.bind(selectedProjectUID);
            st << QStringLiteral("))");
        } else {
            st << QStringLiteral(" and ai.kanban_uid=kanban.uid and kanban.uid=");
            st.bind(swimLaneUID);
        }
        st << aliasedCompletion;
        st << QStringLiteral(" and ai.aiprojects_uid=");
        st.bind(selectedProjectUID);
        st << QStringLiteral(" and (ai.super_uid is null or ai.super_uid = '')");
        st << plainScope << ceiling(true) << kindClause;
        // The manual order by its column (a sort by the expression would
        // read each row's order a second time).
        st << (sortOrder == 5 ? QStringLiteral(" order by manualOrder asc") + kTieBreak : plainOrderClause(sortOrder));
        st << limitClause;
        return st;
    }

    // --- Matrix quadrant ---
    if (loadflag >= LoadByMatrixImportant && loadflag <= LoadByMatrixNotFlagged) {
        xaDebug() << "LOAD FOR MATRIX BY PROJECT";
        st << QStringLiteral("select ") << QStringLiteral("distinct ")
           << composeSQLColumns(justCount, QStringLiteral("ai"), sortOrder == 5)
           << QStringLiteral(" from aiitems ai") << QStringLiteral(" where (ai.deleted_flag=0 or ai.deleted_flag is null)");
        switch (loadflag) {
        case LoadByMatrixImportant: st << QStringLiteral(" and flagged=1"); break;
        case LoadByMatrixUrgent: st << QStringLiteral(" and flagged=2"); break;
        case LoadByMatrixUrgentAndImportant: st << QStringLiteral(" and flagged=3"); break;
        default: st << QStringLiteral(" and (flagged=0 or flagged is null)"); break;
        }
        st << aliasedCompletion;
        st << QStringLiteral(" and ai.aiprojects_uid=");
        st.bind(selectedProjectUID);
        st << QStringLiteral(" and (ai.super_uid is null or ai.super_uid = '')");
        st << plainScope << ceiling(true) << kindClause << plainOrderClause(sortOrder) << limitClause;
        return st;
    }

    // Any other view type selects nothing.
    st << limitClause;
    return st;
}
