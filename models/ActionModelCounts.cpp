// ActionModel: task counts read without building a tree.
#include "models/ActionModel.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"

int ActionModel::getItemCountForTimespan(QString refField, QDateTime startSpan, QDateTime endSpan)
{
    xaDebug() << "ActionModel::getItemCountForTimespan" << refField << startSpan << endSpan;
    // The column name goes into the statement: only the three date columns.
    static const QStringList dateFields = {QStringLiteral("review_dt"), QStringLiteral("start_dt"),
                                           QStringLiteral("end_dt")};
    if (!dateFields.contains(refField))
        return 0;
    const QString sql = QStringLiteral("select count(*) from aiitems  where  completed_dt is null and "
                                       "(deleted_flag=0 or deleted_flag is null)  and (")
        + refField + QStringLiteral("  >= ? and ") + refField + QStringLiteral(" < ? )");
    return getValueFromSQL(sql, {XAHelper::qDateTimeToSQLDate(startSpan), XAHelper::qDateTimeToSQLDate(endSpan)})
        .toInt();
}
