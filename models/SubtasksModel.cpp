#include "models/SubtasksModel.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XADepthFirst.h"
#include "store/XADBRowReader.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using SubtaskRow = SubtasksModel::Row;

// The columns of a subtask row, and the conditions on a live (and, unless
// completed ones are included, open) task, for the table alias given.
QString subtaskColumns(const QString &a)
{
    return QStringLiteral("%1uid, %1super_uid, %1name, %1type, %1flagged, not (%1completed_dt is null or "
                          "%1completed_dt='')")
        .arg(a);
}

// Tasks above the authentication level are left out, as the task list
// leaves them out; their own subtasks with them.
QString subtaskCondition(const QString &a, bool includeCompleted, int authenticationLevel)
{
    QString live = QStringLiteral("(%1deleted_flag=0 or %1deleted_flag is null)").arg(a);
    if (!includeCompleted)
        live += QStringLiteral(" and (%1completed_dt is null or %1completed_dt='')").arg(a);
    live += QStringLiteral(" and (%1protectionlevel <= %2 or %1protectionlevel is null or %1protectionlevel='')")
                .arg(a)
                .arg(authenticationLevel);
    return live;
}

} // namespace

SubtasksModel::SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, QObject *parent, QString text,
                             bool includeCompleted, int authenticationLevel)
    : XAPickerListModel<SubtasksItem>({QStringLiteral("Tag"), QStringLiteral("Type"), QStringLiteral("UID"),
                                 QStringLiteral("Level"), QStringLiteral("isSelected"), QStringLiteral("flagged")},
                                parent),
      _db(db), _projectUID(projectUID), _itemUID(itemUID), _text(text), _includeCompleted(includeCompleted),
      _authenticationLevel(authenticationLevel)
{
    setupModelDataFromDatabase();
    reportCountChanges();
}

SubtasksModel::SubtasksModel(QSqlDatabase db, QString projectUID, QString itemUID, const QVector<Row> &subtree,
                             bool includeCompleted, QObject *parent)
    : XAPickerListModel<SubtasksItem>({QStringLiteral("Tag"), QStringLiteral("Type"), QStringLiteral("UID"),
                                 QStringLiteral("Level"), QStringLiteral("isSelected"), QStringLiteral("flagged")},
                                parent),
      _db(db), _projectUID(projectUID), _itemUID(itemUID), _includeCompleted(includeCompleted)
{
    setupModelDataFromRows(subtree);
    reportCountChanges();
}

SubtasksModel::~SubtasksModel() = default;

QStringList SubtasksModel::names(int first, int n) const
{
    QStringList out;
    const int rows = rowCount();
    for (int r = qMax(0, first); r < rows && out.size() < n; ++r)
        out << data(index(r, 0), NameRole).toString();
    return out;
}

void SubtasksModel::reportCountChanges()
{
    connect(this, &QAbstractItemModel::modelReset, this, &SubtasksModel::countChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &SubtasksModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SubtasksModel::countChanged);
}

// One recursive statement for all listed tasks: each row carries the listed
// task it descends from, so a task below two listed ones is read for both.
QHash<QString, QVector<SubtasksModel::Row>> SubtasksModel::readSubtrees(QSqlDatabase db, const QStringList &itemUIDs,
                                                                         bool includeCompleted, bool *ok,
                                                                         int authenticationLevel)
{
    if (ok)
        *ok = true;
    QHash<QString, QVector<Row>> out;
    out.reserve(itemUIDs.size());
    QStringList roots;
    roots.reserve(itemUIDs.size());
    for (const QString &uid : itemUIDs) {
        if (uid.isEmpty() || out.contains(uid))
            continue;
        out.insert(uid, QVector<Row>());
        roots << uid;
    }
    if (roots.isEmpty())
        return out;
    // "union" drops rows met again, so a parent cycle ends the recursion.
    // The first level is found through the listed parents ("+" keeps the
    // deletion and completion indexes out: over them the statement walked
    // every live task, however few cards were listed).
    const QString sql =
        QStringLiteral("with recursive sub(root, uid, super_uid, name, type, flagged, done) as (select super_uid, ")
        + subtaskColumns(QString()) + QStringLiteral(" from aiitems where super_uid in (select value from json_each(?)) and ")
        + subtaskCondition(QStringLiteral("+"), includeCompleted, authenticationLevel)
        + QStringLiteral(" union select sub.root, ") + subtaskColumns(QStringLiteral("i."))
        + QStringLiteral(" from aiitems i join sub on i.super_uid=sub.uid where ")
        + subtaskCondition(QStringLiteral("i."), includeCompleted, authenticationLevel)
        + QStringLiteral(") select root, uid, super_uid, name, type, flagged, done from sub order by root, name, uid");
    const QVariantList values{Json::stringArray(roots)};
    QVector<Row> *rows = nullptr;
    QString current;
    {
        // A board reads the subtrees of thousands of cards: through the C
        // interface where the connection allows (the same texts as below).
        XADBRowReader reader(db);
        if (reader.isNative()) {
            const bool read = reader.readRows(sql, values, -1, [&](const QVector<QString> &c) {
                if (!rows || c.at(0) != current) {
                    current = c.at(0);
                    rows = &out[current];
                }
                rows->append({c.at(1), c.at(2), c.at(3), c.at(4), c.at(5),
                              c.at(6).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")});
            });
            if (!read) {
                xaDebug() << "SubtasksModel: subtrees failed" << reader.lastError();
                if (ok)
                    *ok = false;
            }
            return out;
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!execBound(query, sql, values)) {
        xaDebug() << "SubtasksModel: subtrees failed" << query.lastError().text();
        if (ok)
            *ok = false;
        return out;
    }
    while (query.next()) {
        const QString root = textOf(query.value(0));
        if (!rows || root != current) {
            current = root;
            rows = &out[root];
        }
        rows->append({textOf(query.value(1)), textOf(query.value(2)), textOf(query.value(3)), textOf(query.value(4)),
                      textOf(query.value(5)), query.value(6).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")});
    }
    return out;
}

// One statement: the listed task's live subtasks and, without a filter,
// theirs to any depth (a completed task ends its branch unless completed
// ones are included); the order is laid out in memory.
void SubtasksModel::setupModelDataFromDatabase()
{
    xaDebug() << "SubtasksModel::setupModelDataFromDatabase" << _itemUID << _text << _includeCompleted;
    const QString columns = subtaskColumns(QString());
    QVariantList values;
    QString first = QStringLiteral(" from aiitems where ");
    if (_itemUID.isEmpty()) {
        first += QStringLiteral("(super_uid='' or super_uid is null)");
    } else {
        first += QStringLiteral("super_uid=?");
        values << _itemUID;
    }
    first += QStringLiteral(" and ") + subtaskCondition(QString(), _includeCompleted, _authenticationLevel);
    QString sql;
    if (!_text.isEmpty()) {
        sql = QStringLiteral("select ") + columns + first + QStringLiteral(" and name like ? order by name, uid");
        values << QStringLiteral("%") + _text + QStringLiteral("%");
    } else {
        // "union" drops rows met again, so a parent cycle ends the recursion.
        sql = QStringLiteral("with recursive sub(uid, super_uid, name, type, flagged, done) as (select ") + columns
            + first + QStringLiteral(" union select ") + subtaskColumns(QStringLiteral("i."))
            + QStringLiteral(" from aiitems i join sub on i.super_uid=sub.uid where ")
            + subtaskCondition(QStringLiteral("i."), _includeCompleted, _authenticationLevel)
            + QStringLiteral(") select uid, super_uid, name, type, flagged, done from sub order by name, uid");
    }
    QSqlQuery query(_db);
    if (!execBound(query, sql, values)) {
        xaDebug() << "SubtasksModel: list failed" << query.lastError().text();
        return;
    }
    QVector<SubtaskRow> rows;
    while (query.next())
        rows.append({textOf(query.value(0)), textOf(query.value(1)), textOf(query.value(2)), textOf(query.value(3)),
                     textOf(query.value(4)), query.value(5).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0")});
    setupModelDataFromRows(rows);
}

// The rows come in name order; each task is followed by its own subtasks.
void SubtasksModel::setupModelDataFromRows(const QVector<Row> &rows)
{
    QHash<QString, QList<SubtaskRow>> children;
    for (const SubtaskRow &row : rows) {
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
