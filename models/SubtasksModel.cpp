#include "models/SubtasksModel.h"

#include "core/XADebug.h"
#include "core/XADepthFirst.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct SubtaskRow
{
    QString uid;
    QString superUID;
    QString name;
    QString type;
    QString flagged;
    QString completed;
};

} // namespace

SubtasksModel::SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, QObject *parent, QString text,
                             bool includeCompleted)
    : XAPickerListModel<SubtasksItem>({QStringLiteral("Tag"), QStringLiteral("Type"), QStringLiteral("UID"),
                                 QStringLiteral("Level"), QStringLiteral("isSelected"), QStringLiteral("flagged")},
                                parent),
      _db(db), _projectUID(projectUID), _itemUID(itemUID), _text(text), _includeCompleted(includeCompleted)
{
    setupModelDataFromDatabase();
}

SubtasksModel::~SubtasksModel() = default;

// One statement: the listed task's live subtasks and, without a filter,
// theirs to any depth (a completed task ends its branch unless completed
// ones are included); the order is laid out in memory.
void SubtasksModel::setupModelDataFromDatabase()
{
    xaDebug() << "SubtasksModel::setupModelDataFromDatabase" << _itemUID << _text << _includeCompleted;
    const QString columns = QStringLiteral(
        "uid, super_uid, name, type, flagged, not (completed_dt is null or completed_dt='')");
    QString live = QStringLiteral(" and (deleted_flag=0 or deleted_flag is null)");
    if (!_includeCompleted)
        live += QStringLiteral(" and (completed_dt is null or completed_dt='')");
    QVariantList values;
    QString first = QStringLiteral(" from aiitems where ");
    if (_itemUID.isEmpty()) {
        first += QStringLiteral("(super_uid='' or super_uid is null)");
    } else {
        first += QStringLiteral("super_uid=?");
        values << _itemUID;
    }
    first += live;
    QString sql;
    if (!_text.isEmpty()) {
        sql = QStringLiteral("select ") + columns + first + QStringLiteral(" and name like ? order by name");
        values << QStringLiteral("%") + _text + QStringLiteral("%");
    } else {
        // "union" drops rows met again, so a parent cycle ends the recursion.
        sql = QStringLiteral("with recursive sub(uid, super_uid, name, type, flagged, done) as (select ") + columns
            + first + QStringLiteral(" union select i.uid, i.super_uid, i.name, i.type, i.flagged, "
                                     "not (i.completed_dt is null or i.completed_dt='') from aiitems i "
                                     "join sub on i.super_uid=sub.uid where (i.deleted_flag=0 or i.deleted_flag is null)");
        if (!_includeCompleted)
            sql += QStringLiteral(" and (i.completed_dt is null or i.completed_dt='')");
        sql += QStringLiteral(") select uid, super_uid, name, type, flagged, done from sub order by name");
    }
    QSqlQuery query(_db);
    if (!execBound(query, sql, values)) {
        xaDebug() << "SubtasksModel: list failed" << query.lastError().text();
        return;
    }
    QHash<QString, QList<SubtaskRow>> children;
    while (query.next()) {
        SubtaskRow row{textOf(query.value(0)), textOf(query.value(1)), textOf(query.value(2)), textOf(query.value(3)),
                       textOf(query.value(4)), query.value(5).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")};
        // The first level hangs on the listed task (or on "" for tasks without parent).
        const QString key = (!_text.isEmpty() || row.superUID == _itemUID) ? _itemUID : row.superUID;
        children[key] << row;
    }
    const QList<SubtaskRow> firstLevel = children.value(_itemUID);
    QSet<QString> path;
    if (!_itemUID.isEmpty())
        path.insert(_itemUID);
    XADepthFirst::walkRows(
        firstLevel, 0, path,
        [this](const SubtaskRow &row, int level) {
            appendRootRow({row.name, row.type, row.uid, level, row.completed, row.flagged});
            return _text.isEmpty();
        },
        [&children, this](const QString &uid) -> const QList<SubtaskRow> * {
            if (uid == _itemUID)
                return nullptr;
            auto it = children.constFind(uid);
            return it == children.constEnd() ? nullptr : &it.value();
        });
}

QVariant SubtasksModel::data(const QModelIndex &index, int role) const
{
    if (role == FlaggedRole && index.isValid())
        return itemForIndex(index)->data(ViewSettingsColumn);
    return XAPickerListModel<SubtasksItem>::data(index, role);
}

bool SubtasksModel::isChecked(const SubtasksItem *item) const
{
    return item->data(StateColumn).toString() == QLatin1String("1");
}

QHash<int, QByteArray> SubtasksModel::roleNames() const
{
    QHash<int, QByteArray> roles = XAPickerListModel<SubtasksItem>::roleNames();
    roles.insert(FlaggedRole, "flagged");
    return roles;
}

void SubtasksModel::setNeedsRefresh()
{
    announceRefresh();
}
