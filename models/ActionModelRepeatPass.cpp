// ActionModel: the repeat pass of the tree loader. For the dashboard review
// panels and for the next-steps list with a window that covers review dates,
// repeating tasks show on the dates where they recur: one virtual row per
// occurrence without a stored instance, and the Repeat Templates section.
//
// The rows of the pass are not made yet: the lists show their stored rows
// only. Rows the pass takes out again go through removeRowFromView, which
// stays silent inside the model reset.
#include "models/ActionModel.h"

#include "core/XADebug.h"

void ActionModel::_addRepeatingRows(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                    int loadflag, QDateTime fromDate, QDateTime tillDate, int completedflag,
                                    const QString &scopebarProjectUID, const QString &scopebarContextUID,
                                    int authenticationLevel)
{
    Q_UNUSED(db)
    Q_UNUSED(parent)
    Q_UNUSED(completedflag)
    Q_UNUSED(scopebarProjectUID)
    Q_UNUSED(scopebarContextUID)
    Q_UNUSED(authenticationLevel)

    static const QStringList dashboardLists = {
        QStringLiteral("INTERNAL REVIEW TODAY"), QStringLiteral("INTERNAL REVIEW TOMORROW"),
        QStringLiteral("INTERNAL REVIEW +2 DAYS"), QStringLiteral("INTERNAL REVIEW THIS WEEK"),
        QStringLiteral("INTERNAL REVIEW OVERDUE")};
    const bool dashboardPanel = loadflag == 2 && dashboardLists.contains(selectedProjectUID);
    const bool nextSteps = selectedProjectUID == QLatin1String("INTERNAL REVIEW NEXT STEPS") && fromDate.isValid()
        && tillDate.isValid() && (reviewScope & 1);
    if (!dashboardPanel && !nextSteps)
        return;
    xaDebug() << "ActionModel: repeat pass for" << selectedProjectUID << "adds no rows in this build";
}
