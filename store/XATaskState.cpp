/*
 * Builds SQL conditions on a task row's state as text to be set into a larger statement. The
 * builders take their column names from column(), so one rule serves statements with and without a
 * table alias, and the outer parentheses keep a neighbouring AND or OR from splitting a condition.
 * A row never meets both inTrash() and live(), and one flagged 2 meets neither.
 */
#include "store/XATaskState.h"

namespace {

QString column(const QString &alias, const char *name)
{
    return alias.isEmpty() ? QString::fromLatin1(name) : alias + QLatin1Char('.') + QLatin1String(name);
}

} // namespace

QString XATaskState::open(const QString &alias)
{
    const QString c = column(alias, "completed_dt");
    return QStringLiteral("(") + c + QStringLiteral(" is null or ") + c + QStringLiteral("='')");
}

QString XATaskState::action(const QString &alias)
{
    const QString c = column(alias, "task_type");
    return QStringLiteral("(") + c + QStringLiteral("=0 or ") + c + QStringLiteral("='' or ") + c
        + QStringLiteral(" is null)");
}

QString XATaskState::completed(const QString &alias)
{
    const QString c = column(alias, "completed_dt");
    return QStringLiteral("(") + c + QStringLiteral(" is not null and ") + c + QStringLiteral("<>'')");
}

QString XATaskState::inTrash(const QString &alias)
{
    const QString flag = column(alias, "deleted_flag");
    // NULL<>2 is NULL in SQL, not true, so without the null test a filed row with a NULL flag
    // would be missed.
    return QStringLiteral("((") + flag + QStringLiteral("=1 or ") + column(alias, "super_uid")
        + QStringLiteral("='GLOBAL DELETED' or ") + column(alias, "aiprojects_uid")
        + QStringLiteral("='GLOBAL DELETED') and (") + flag + QStringLiteral(" is null or ") + flag
        + QStringLiteral("<>2))");
}

QString XATaskState::live(const QString &alias)
{
    // Neither flagged nor filed under the trash: a row filed there without
    // its flag is in the trash only, never in a live list as well.
    const QString flag = column(alias, "deleted_flag");
    const QString parent = column(alias, "super_uid");
    const QString project = column(alias, "aiprojects_uid");
    // The null tests keep rows without a parent or project: NULL<>'GLOBAL DELETED' alone would
    // drop them.
    return QStringLiteral("((") + flag + QStringLiteral("=0 or ") + flag + QStringLiteral(" is null) and (") + parent
        + QStringLiteral(" is null or ") + parent + QStringLiteral("<>'GLOBAL DELETED') and (") + project
        + QStringLiteral(" is null or ") + project + QStringLiteral("<>'GLOBAL DELETED'))");
}

bool XATaskState::isCompletedValue(const QVariant &completedDT)
{
    return !completedDT.isNull() && !completedDT.toString().isEmpty();
}
