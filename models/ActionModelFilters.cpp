// ActionModel: the filtering pieces of the list statements (task kind, date
// window, search text), the windows of the date lists and the sub-projects
// of a project.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XADepthFirst.h"
#include "core/XAHelper.h"
#include "store/XASearchText.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString utcText(const QDateTime &dateTime)
{
    return XAHelper::qDateTimeToSQLDate(dateTime);
}

QDateTime localAt(const QDate &date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute, 0, 0), Qt::LocalTime);
}

// The upper bound that means "no upper bound, undated tasks count too".
bool isOpenEnd(const QDateTime &till)
{
    return till == QDateTime(QDate(9999, 12, 31), QTime(0, 0, 0, 0), Qt::LocalTime);
}

} // namespace

ActionModel::SQLStatement ActionModel::composeSQLAIDFilter(int aidflag, QString prefix)
{
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    SQLStatement st;
    st << QStringLiteral(" (");
    bool written = false;
    if (aidflag & 1) {
        st << XATaskState::action(prefix) + QStringLiteral(" ");
        written = true;
    }
    if (aidflag & 2) {
        if (written)
            st << QStringLiteral(" or ");
        st << p + QStringLiteral("task_type=1 ");
        written = true;
    }
    if (aidflag & 4) {
        if (written)
            st << QStringLiteral(" or ");
        st << p + QStringLiteral("task_type=2 ");
        written = true;
    }
    if (aidflag & 8) {
        if (written)
            st << QStringLiteral(" or ");
        const QString endOfToday = utcText(XADayWindow::lastMoment(XADayWindow::dayEnd(XAClock::now().date())));
        // An empty text is no date, as NULL is (it sorts before every date).
        st << XATaskState::action(prefix) << QStringLiteral(" and ((start_dt <> '' and start_dt <= ");
        st.bind(endOfToday);
        st << QStringLiteral(") or (review_dt <> '' and review_dt <= ");
        st.bind(endOfToday);
        st << QStringLiteral("))");
        written = true;
    }
    if (!written) {
        // Only bits above 8: no kind is asked for, the filter lets every task pass.
        st << QStringLiteral("1=1 ");
    }
    st << QStringLiteral(") ");
    return st;
}

ActionModel::SQLStatement ActionModel::composeSQLDateFilter(QString column, QDateTime from, QDateTime till, int completedflag)
{
    // Completion modes: 1 open, 2 completed, 3 both (a completion date in the
    // window counts as well); any other value adds no completion condition.
    const bool both = completedflag == 3;
    QString completion;
    if (completedflag == 1)
        completion = XATaskState::open() + QStringLiteral(" ");
    else if (completedflag == 2)
        completion = XATaskState::completed() + QStringLiteral(" ");

    SQLStatement st;
    st << QStringLiteral(" (") << completion;
    // Whether a condition stands in the clause yet (a following piece then
    // starts with "and").
    bool hasCondition = !completion.isEmpty();

    if (!from.isValid() && !till.isValid()) {
        // No date: NULL or the empty text.
        st << (hasCondition ? QStringLiteral("and ") : QString()) + QStringLiteral("(") + column
                + QStringLiteral(" is null or ") + column + QStringLiteral(" = '') ");
        st << QStringLiteral(")");
        return st;
    }

    if (both && from.isValid() && till.isValid() && !isOpenEnd(till)) {
        // Both bounds with the completed tasks: the date lies in the window,
        // or the completion does. (Each bound tested on its own would let in
        // a task dated after the window and completed before it.)
        const QString f = utcText(from);
        const QString t = utcText(XADayWindow::lastMoment(till));
        st << QStringLiteral(" ((") + column + QStringLiteral(" >= ");
        st.bind(f);
        st << QStringLiteral(" and ") + column + QStringLiteral(" <= ");
        st.bind(t);
        st << QStringLiteral(" and ") + column + QStringLiteral(" <>'') or (completed_dt >= ");
        st.bind(f);
        st << QStringLiteral(" and completed_dt <= ");
        st.bind(t);
        st << QStringLiteral(" and completed_dt <>'')))");
        return st;
    }

    if (from.isValid()) {
        const QString f = utcText(from);
        if (both) {
            st << QStringLiteral(" ((") + column + QStringLiteral(" >= ");
            st.bind(f);
            st << QStringLiteral(" or completed_dt >=");
            st.bind(f);
            st << QStringLiteral(") ");
        } else {
            st << (hasCondition ? QStringLiteral("and (") : QStringLiteral("(")) + column + QStringLiteral(" >= ");
            st.bind(f);
            st << QStringLiteral(" ");
        }
        hasCondition = true;
    }

    if (till.isValid()) {
        if (isOpenEnd(till)) {
            if (from.isValid()) {
                st << QStringLiteral("or ") + column + QStringLiteral(" is null or ") + column
                        + QStringLiteral(" = ''");
            } else if (!hasCondition) {
                // Neither a lower bound nor a completion condition: every task
                // is in the window, dated or not.
                st << QStringLiteral("1=1 ");
            }
            // Without a lower bound every task is in the window, dated or
            // not, and the completion condition alone decides: an open-ended
            // window never brings completed tasks into an open list.
        } else {
            // A day's end takes in its whole last minute.
            const QString t = utcText(XADayWindow::lastMoment(till));
            const QString connector = hasCondition ? QStringLiteral("and ") : QString();
            if (both) {
                st << connector + QStringLiteral("((") + column + QStringLiteral(" <= ");
                st.bind(t);
                st << QStringLiteral(" and ") + column + QStringLiteral(" <>'') or (completed_dt <= ");
                st.bind(t);
                st << QStringLiteral(" and completed_dt <>'') )");
                if (!from.isValid())
                    st << QStringLiteral(" ");
            } else {
                st << connector + column + QStringLiteral(" <= ");
                st.bind(t);
                st << QStringLiteral(" and ") + column + QStringLiteral(" <>'' ");
            }
        }
    }

    if (from.isValid())
        st << QStringLiteral(")");
    st << QStringLiteral(")");
    return st;
}

QDateTime ActionModel::getStartDateTime(QString listUID)
{
    const QDate today = XAClock::now().date();
    if (listUID == SpecialList::Today)
        return XADayWindow::dayStart(today);
    if (listUID == SpecialList::Tomorrow)
        return XADayWindow::dayStart(today.addDays(1));
    if (listUID == SpecialList::InTwoDays)
        return XADayWindow::dayStart(today.addDays(2));
    if (listUID == SpecialList::ThisWeek)
        return XADayWindow::dayStart(today.addDays(-today.dayOfWeek()));
    if (listUID == SpecialList::Overdue)
        return localAt(QDate(1901, 1, 1), 0, 0);
    if (listUID == SpecialList::Someday)
        return QDateTime();
    return XADayWindow::dayStart(today);
}

QDateTime ActionModel::getEndDateTime(QString listUID)
{
    const QDateTime now = XAClock::now();
    const QDate today = now.date();
    if (listUID == SpecialList::Today)
        return XADayWindow::dayEnd(today);
    if (listUID == SpecialList::Tomorrow)
        return XADayWindow::dayEnd(today.addDays(1));
    if (listUID == SpecialList::InTwoDays)
        return XADayWindow::dayEnd(today.addDays(2));
    if (listUID == SpecialList::ThisWeek)
        return XADayWindow::dayEnd(today.addDays(7 - today.dayOfWeek()));
    if (listUID == SpecialList::Overdue)
        return XADayWindow::dayStart(today);
    if (listUID == SpecialList::Someday)
        return QDateTime();
    return now;
}

ActionModel::SQLStatement ActionModel::composeSearchSQLClause(QString searchText, QString prefix)
{
    // The text is bound whole; "%" and "_" in it keep acting as wildcards.
    // The note is compared as the user reads it: a rich note without the
    // markup of its HTML (XASearchText).
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    const QString pattern = QLatin1Char('%') + searchText + QLatin1Char('%');
    SQLStatement st;
    const QString columns[4] = {p + QStringLiteral("name"), p + QStringLiteral("location"), p + QStringLiteral("task"),
                                XASearchText::noteFunctionName() + QStringLiteral("(") + p + QStringLiteral("comment, ")
                                    + p + QStringLiteral("delegatedto)")};
    st << QStringLiteral(" ( ");
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            st << QStringLiteral(" or ");
        st << QStringLiteral("upper(") + columns[i] + QStringLiteral(") like upper(");
        st.bind(pattern);
        st << QStringLiteral(")");
    }
    st << QStringLiteral(" ) ");
    return st;
}

QStringList ActionModel::getSubprojectUIDListForProjectUID(QString projectUID, bool directOnly)
{
    QStringList out;
    QSet<QString> seen;
    seen.insert(projectUID);
    _collectSubprojects(projectUID, directOnly, out, seen);
    return out;
}

void ActionModel::_collectSubprojects(const QString &projectUID, bool directOnly, QStringList &out, QSet<QString> &seen)
{
    // A project met again closes a cycle of parents and ends its branch.
    XADepthFirst::append(projectUID, out, seen, [this](const QString &parent) {
        return getStringListFromSQL(QStringLiteral("select uid from aiprojects where super_uid=? and (deleted_flag=0 or "
                                                   "deleted_flag is null) order by colorder, name"),
                                    {parent});
    }, directOnly);
}
