#include "models/MemberModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/XADebug.h"

MemberModel::MemberModel(QSqlDatabase db, QString selectedUID, MemberOptions option, QObject *parent)
    : QAbstractListModel(parent)
    , _selectedUID(selectedUID)
    , _option(option)
{
    if (selectedUID.isEmpty() || !db.isOpen())
        return;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select uid, name, email, accesstype, status from aisyncmembers "
                                 "where accessuid=? and (deleted_flag=0 or deleted_flag is null) order by id"));
    query.addBindValue(selectedUID);
    if (!query.exec()) {
        xaDebug() << "MemberModel: query failed" << query.lastError().text();
        return;
    }
    while (query.next())
        _members.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString()});
}

int MemberModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : _members.size();
}

QVariant MemberModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _members.size())
        return QVariant();
    const Member &m = _members.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return m.name.isEmpty() ? m.email : m.name;
    case EmailRole: return m.email;
    case AccessTypeRole: return m.accessType;
    case StatusRole: return m.status;
    case UIDRole: return m.uid;
    }
    return QVariant();
}

QHash<int, QByteArray> MemberModel::roleNames() const
{
    return {{NameRole, "name"}, {EmailRole, "email"}, {AccessTypeRole, "accesstype"}, {StatusRole, "status"},
            {UIDRole, "uid"}};
}

void MemberModel::setNeedsRefresh()
{
    if (!_members.isEmpty())
        emit dataChanged(index(0), index(_members.size() - 1));
    emit layoutChanged();
}
