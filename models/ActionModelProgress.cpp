// ActionModel: progress reports of a task (who, what was achieved, what
// comes next, the percentage reached), newest last by entry time.
#include "models/ActionModel.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

bool ActionModel::addProgressForUID(QString uid, QString processedby, QString results, QString nextsteps,
                                    int progress)
{
    xaDebug() << "ActionModel::addProgressForUID" << uid << progress;
    const QString reportUID = XAHelper::createNewUID(QString());
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    if (!runSQLWithChangeLog(QStringLiteral("insert into aiitemprogress (uid, itemuid, processedby, results, "
                                            "nextsteps, progresspercent, entrydts)  values (?, ?, ?, ?, ?, ?, ?)"),
                             {reportUID, text(uid), text(processedby), text(results), text(nextsteps), progress,
                              XAHelper::sqlDateTimeNowUTC()},
                             QStringLiteral("INSERT"), QStringLiteral("aiitemprogress"), reportUID))
        return false;

    // The task's own percentage, when this model shows the task.
    const QModelIndex row = indexForUID(uid, QString());
    if (row.isValid())
        setData(index(row.row(), getColumnFromFieldName(QStringLiteral("progresspercent")), row.parent()),
                QVariant(progress), Qt::EditRole);
    return true;
}

QVariantMap ActionModel::getLastProgress(QString uid)
{
    QVariantMap map;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Reports of the same second: the later insert first; deleted ones do not count.
    if (!query.prepare(QStringLiteral("select * from aiitemprogress where itemuid=? and (deleted_flag=0 or deleted_flag "
                                      "is null) order by entrydts desc, id desc")))
        return map;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: progress query failed" << query.lastError().text();
        return map;
    }
    if (!query.next())
        return map;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        map.insert(record.fieldName(i), query.value(i));
    return map;
}
