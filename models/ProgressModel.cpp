/*
 * Loads the live progress reports of one task as top-level rows when the model is built, and then
 * serves them by role. Header labels, the select list and the roles all keep the same field order,
 * which is what lets data() turn a role number into a column. A field added to one of them has to
 * be added to the others at the same position.
 */
#include "models/ProgressModel.h"
#include "core/TaskColumn.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"

#include <QSqlError>
#include <QSqlQuery>

ProgressModel::ProgressModel(QSqlDatabase db, QString selectedItemUID, QObject *parent)
    : XATreeModel<ProgressItem>({QStringLiteral("UID"), QStringLiteral("ITEMUID"), QStringLiteral("processedby"),
                                 QStringLiteral("results"), QStringLiteral("nextsteps"),
                                 QStringLiteral("progresspercent"), QStringLiteral("entrydts")},
                                parent),
      _db(db)
{
    // Loaded without insert or reset signals, since no view can be attached while the constructor
    // runs.
    setupModelDataFromDatabase(db, selectedItemUID);
}

ProgressModel::~ProgressModel() = default;

void ProgressModel::setupModelDataFromDatabase(QSqlDatabase db, QString selectedItemUID)
{
    xaDebug() << "ProgressModel::setupModelDataFromDatabase with selectedItemUID=" << selectedItemUID;
    _selectedItemUID = selectedItemUID;
    QSqlQuery query(db);
    // The rows are read once from first to last, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    // Reports of the same second: the later insert first, as the task's
    // own percentage and its newest report have it. A report deleted (on
    // another device, arriving by a sync) is no longer listed.
    query.prepare(QStringLiteral("select uid, itemuid, processedby, results, nextsteps, progresspercent, entrydts "
                                 "from aiitemprogress where itemuid=? and (deleted_flag=0 or deleted_flag is null) "
                                 "order by entrydts desc, id desc"));
    query.addBindValue(selectedItemUID);
    // When the query fails the model stays empty, and the error shows up just in the debug output
    // below.
    if (query.exec()) {
        while (query.next()) {
            QList<QVariant> values;
            // Each value is kept as text, the percentage too, and a NULL becomes empty text.
            for (int c = 0; c < 7; ++c)
                values << (query.value(c).isNull() ? QString() : query.value(c).toString());
            xaDebug() << "NEW ROW:" << values;
            appendRootRow(values);
        }
    }
    xaDebug() << query.lastError().text() << "ProgressModel::setupModelDataFromDatabase done.";
}

QVariant ProgressModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const ProgressItem *item = itemForIndex(index);
    switch (role) {
    // The display text is the same cell whatever column is asked for; EditRole is the one that
    // follows the column.
    case Qt::DisplayRole: return item->data(col(TaskColumn::Name));
    case Qt::EditRole:
        return item->data(index.column());
    case EntryDTSRole: return XAHelper::sqlDateToLocaleDate(item->data(col(TaskColumn::Due)).toString(), false, false);
    default:
        // A role's distance from UidRole is its column: ResultsRole is 260, and 260 - 257 gives
        // column 3, the results. EntryDTSRole is kept out of the range because its date is
        // formatted above.
        if (role >= UidRole && role < EntryDTSRole)
            return item->data(role - UidRole);
        return QVariant();
    }
}

bool ProgressModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    xaDebug() << "ProgressModel::setData" << value << data(index, Qt::DisplayRole);
    // Nothing was stored, but the signal makes an attached view read the old value again.
    if (index.isValid())
        emit dataChanged(index, index, QVector<int>());
    return true;
}

bool ProgressModel::removeRows(int row, int count, const QModelIndex &parent)
{
    Q_UNUSED(row)
    Q_UNUSED(count)
    Q_UNUSED(parent)
    return false;
}

Qt::ItemFlags ProgressModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> ProgressModel::roleNames() const
{
    return {{UidRole, "uid"},         {ItemUidRole, "itemUID"},
            {ProcessedByRole, "processedBy"}, {ResultsRole, "results"},
            {NextStepsRole, "nextSteps"}, {ProgressPercentRole, "progressPercent"},
            {EntryDTSRole, "entryDTS"}};
}

void ProgressModel::setNeedsRefresh()
{
    announceRefresh();
}
