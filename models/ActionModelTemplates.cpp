// ActionModel: a task created as a copy of another (Duplicate), with the
// template's context links per link type and its attachments.
#include "models/ActionModel.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBTransaction.h"
#include "store/XADBHelper.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The link types in the order the copies take them: the plain link first,
// so a context linked both plainly and with a role is copied plainly.
const QStringList &linkTypes()
{
    // The null string at the head stands for the plain link. The list is built on the first call
    // and shared by later ones.
    static const QStringList types = {QString(), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("C"),
                                      QStringLiteral("I")};
    return types;
}

} // namespace

// Stores the copy first and shows it afterwards, so the tree gains a row only once the transaction
// has committed. Returns the new uid, or an empty string when templateUID is empty, the template
// yields no values, or the insert or commit fails.
QString ActionModel::appendRowAsSiblingUsingTemplate(int row, const QModelIndex &index, QString templateUID)
{
    xaDebug() << "ActionModel::appendRowAsSiblingUsingTemplate" << row << templateUID;
    Q_UNUSED(row)
    if (templateUID.isEmpty())
        return QString();
    QList<QVariant> values = loadItemByUID(templateUID);
    if (values.isEmpty())
        return QString();

    ActionItem *treeParent = rootItem;
    int position = rootItem->childCount();
    // The model test has to come before the cast below: an index of another model carries a
    // pointer that need not be an ActionItem. Without a usable index the copy goes to the end of
    // the top level.
    const bool placed = index.isValid() && index.model() == this && index.internalPointer();
    if (placed) {
        ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
        treeParent = item->parent() ? item->parent() : rootItem;
        // Directly below the given row, capped at an append: with 5 children, row 2 gives 3 and
        // row 4 gives 5.
        position = qMin(index.row() + 1, treeParent->childCount());
    }

    const QString newUID = XAHelper::createNewUID(QString());
    // From here on values describes the copy; the same list feeds the insert and the new tree row.
    // The template's links and attachments are still found through templateUID.
    values[col(TaskColumn::UID)] = newUID;
    // NOT NULL columns: an empty value takes the column default.
    if (values.at(col(TaskColumn::Priority)).toString().isEmpty())
        values[col(TaskColumn::Priority)] = QStringLiteral("1");
    if (values.at(col(TaskColumn::Flagged)).toString().isEmpty())
        values[col(TaskColumn::Flagged)] = QStringLiteral("0");

    // Columns in select order (uid, name, type, then 3 to 27).
    static const int order[28] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    QString columns;
    QString marks;
    QVariantList bound;
    // Names, marks and values grow in the same pass, so each mark meets its own value. The model's
    // list starts name, type, uid: i = 0 takes entry 2 (uid), i = 1 entry 0 (name), i = 2 entry 1
    // (type).
    for (int i = 0; i < 28; ++i) {
        columns += fieldNames().at(order[i]) + QStringLiteral(", ");
        marks += QStringLiteral("?, ");
        const QString text = values.at(order[i]).toString();
        bound << XADBHelper::nullIfEmpty(text);
    }
    // The 29th value, for created_dt and the last mark: the copy is dated now, not with the
    // template's creation time.
    bound << XAHelper::sqlDateTimeNowUTC();
    QString sql = QStringLiteral("insert into aiitems (") + columns + QStringLiteral("created_dt) values (") + marks
        + QStringLiteral("?");
    // Where the driver cannot report the last insert id, the statement returns the id itself.
    sql += db.driver() && db.driver()->hasFeature(QSqlDriver::LastInsertId) ? QStringLiteral(")")
                                                                            : QStringLiteral(") returning id");

    {
        XADBTransaction transaction(db);
        if (!runSQLWithChangeLog(sql, bound, QStringLiteral("INSERT"), QStringLiteral("aiitems"), newUID))
            return QString();
        // Links and attachments that fail to copy leave the copy as it is.
        for (const QString &type : linkTypes())
            transferTemplateContextsToItemUID(templateUID, newUID, type);
        transferTemplateAttachmentsToItemUID(templateUID, newUID);
        if (!transaction.commit())
            return QString();
    }

    const QModelIndex parentIndex = _indexForItem(treeParent);
    beginInsertRows(parentIndex, position, position);
    treeParent->insertChild(position, new ActionItem(values, treeParent));
    endInsertRows();
    if (placed) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    return newUID;
}

void ActionModel::transferTemplateContextsToItemUID(QString templateUID, QString itemUID, QString type)
{
    // The whole list is read before the first link is written.
    const QStringList contexts = getContextUIDListForActionUID(templateUID, type);
    for (const QString &context : contexts)
        addContextToUID(context, itemUID, type);
}

void ActionModel::transferTemplateAttachmentsToItemUID(QString templateUID, QString newuid)
{
    QSqlQuery query(db);
    // Must be set before the query runs; rows already passed are then not cached, which matters
    // with attachment contents in them.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select uid, link, rating, comment, att_type, attachment from aiattachments "
                                      "where itemuid=?")))
        return;
    query.addBindValue(templateUID);
    if (!query.exec()) {
        xaDebug() << "Attachment transfer failed" << query.lastError().text();
        return;
    }
    // The inserts go into the table being read, but carry newuid, so the select on templateUID
    // does not match them. A row that fails is logged and the next one is still tried.
    while (query.next()) {
        const QString attachmentUID = XAHelper::createNewUID(QString());
        // The values as read: NULL stays NULL, the content keeps its type.
        if (!runSQLWithChangeLog(QStringLiteral("insert into aiattachments (uid, itemuid, link, rating, comment, "
                                                "att_type, attachment) values (?, ?, ?, ?, ?, ?, ?)"),
                                 {attachmentUID, newuid, query.value(1), query.value(2), query.value(3),
                                  query.value(4), query.value(5)},
                                 QStringLiteral("INSERT"), QStringLiteral("aiattachments"), attachmentUID))
            xaDebug() << "Attachment transfer failed" << attachmentUID;
    }
}
