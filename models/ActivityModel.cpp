/*
 * Fills a read-only list from the aisynclog table. A reload drops the old rows, looks the
 * connection up by name, runs one query and hangs a row per result under _root.
 */
#include "models/ActivityModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/XADebug.h"
#include "core/XAHelper.h"

ActivityModel::ActivityModel(QSqlDatabase db, QObject *parent)
    : XACloudListModel<ActivityItem>({QStringLiteral("uid"), QStringLiteral("changetype"), QStringLiteral("tablename"),
                                      QStringLiteral("dts"), QStringLiteral("email"), QStringLiteral("taskname")},
                                     TaskNameColumn, parent)
    , _connection(db.connectionName())
{
    // Roles and columns run in different orders, so each pair is tied explicitly: TaskNameRole is
    // 20, its column 5.
    addRole(UIDRole, UIDColumn, "uid");
    addRole(ChangeTypeRole, ChangeTypeColumn, "changetype");
    addRole(TableNameRole, TableNameColumn, "tablename");
    addRole(TaskNameRole, TaskNameColumn, "taskname");
    addRole(DTSRole, DTSColumn, "dts");
    addRole(EmailRole, EmailColumn, "email");
}

void ActivityModel::reloadItems()
{
    beginResetModel();
    // The old rows go before the query runs, so a closed database or a failed query leaves the
    // list empty.
    deleteRows();
    setupModelDataFromDatabase(db(), _root);
    endResetModel();
    notifyLayout();
}

void ActivityModel::setupModelDataFromDatabase(QSqlDatabase db, ActivityItem *parent)
{
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A change whose task has no row in aiitems is still listed, with a null name.
    if (!query.exec(QStringLiteral("select uid, changetype, tablename, dts, "
                                   "(select name from aiitems tt where tt.uid = ais.uid) as \"TASK\" "
                                   "from aisynclog ais where tablename = 'aiitems' order by dts desc limit %1")
                        .arg(maximumRows))) {
        xaDebug() << "ActivityModel: query failed" << query.lastError().text();
        return;
    }
    while (query.next()) {
        // Values follow the Columns order: the empty string fills the unselected email column, so
        // result 4, the task name, lands in column 5.
        parent->appendChild(new ActivityItem({query.value(0).toString(), query.value(1).toString(),
                                              query.value(2).toString(),
                                              XAHelper::sqlDateToLocaleDate(query.value(3).toString(), false, false),
                                              QString(), query.value(4).toString()},
                                             parent));
    }
}

QVariant ActivityModel::data(const QModelIndex &index, int role) const
{
    return cellData(index, role);
}
