#pragma once
// The 40 newest task changes of the change log, newest first, with the
// task's name and the time of the change in local time (read-only).
#include "models/XACloudListItem.h"
#include "models/XACloudListModel.h"

#include <QSqlDatabase>

struct ActivityItemTag;
using ActivityItem = XACloudListItem<ActivityItemTag>;

class ActivityModel : public XACloudListModel<ActivityItem>
{
    Q_OBJECT
public:
    enum Columns { UIDColumn = 0, ChangeTypeColumn, TableNameColumn, DTSColumn, EmailColumn, TaskNameColumn };
    enum Roles { UIDRole = 17, ChangeTypeRole, TableNameRole, TaskNameRole, DTSRole, EmailRole };
    // How many changes the list shows.
    static constexpr int maximumRows = 40;

    explicit ActivityModel(QSqlDatabase db, QObject *parent = nullptr);

    void setupModelDataFromDatabase(QSqlDatabase db, ActivityItem *parent);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &, const QVariant &, int = Qt::EditRole) override { return false; }
    bool removeRows(int, int, const QModelIndex & = QModelIndex()) override { return false; }
    bool removeRowFromView(int, const QModelIndex & = QModelIndex()) { return false; }
    Q_INVOKABLE QString appendRowAsChild(int, const QModelIndex &) { return QString(); }
    Q_INVOKABLE QString appendRowAsSibling(int, const QModelIndex &) { return QString(); }

public slots:
    void setNeedsRefresh() { refreshViews(); }
    // Replaces the rows with the current newest changes.
    void reloadItems();

private:
    // The connection by name, not a handle: a handle kept here would keep
    // the database open after the window closed it.
    QString _connection;
    QSqlDatabase db() const { return QSqlDatabase::database(_connection, false); }
};
