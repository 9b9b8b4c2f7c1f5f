// ActionModel: stored repeat instances (an occurrence of a repeating task
// that the user edits) and copies of tasks into other projects. Both copy 24
// columns of the source row under a new uid with some columns replaced.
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

// The copied columns; a copy never carries kanban_uid, progresspercent,
// task or deleted_dt.
const QStringList &copiedColumns()
{
    // The order is fixed: CopiedColumn indexes into this list, and the select and the insert both
    // follow it. A column added anywhere but at the end shifts the numbers after it; one put
    // before priority, for instance, would make CPriority (4) point at aiprojects_uid.
    static const QStringList columns = {
        QStringLiteral("uid"), QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("aiprojects_uid"),
        QStringLiteral("priority"), QStringLiteral("start_dt"), QStringLiteral("end_dt"),
        QStringLiteral("completed_dt"), QStringLiteral("flagged"), QStringLiteral("category"),
        QStringLiteral("task_type"), QStringLiteral("task_owner"), QStringLiteral("delegatedto"),
        QStringLiteral("informonprogress"), QStringLiteral("comment"), QStringLiteral("review_dt"),
        QStringLiteral("consulted"), QStringLiteral("location"), QStringLiteral("url"),
        QStringLiteral("deleted_flag"), QStringLiteral("repeat"), QStringLiteral("duration"),
        QStringLiteral("super_uid"), QStringLiteral("protectionlevel")};
    return columns;
}

// Positions in copiedColumns(), counted from 0, of the columns that the code below replaces or
// gives a default.
enum CopiedColumn {
    CUid = 0,
    CAIProjectsUID = 3,
    CPriority = 4,
    CStart = 5,
    CEnd = 6,
    CCompleted = 7,
    CFlagged = 8,
    CInformOnProgress = 13,
    CReview = 15,
    CDeleted = 19,
    CRepeat = 20,
    CSuperUID = 22
};

} // namespace

// Gives the row's values in the order of copiedColumns(), or an empty list when the statement
// fails or no row has this uid. Callers therefore need only test isEmpty() before they index by
// CopiedColumn.
QVariantList ActionModel::_readCopiedColumns(const QString &uid)
{
    QVariantList values;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select ") + copiedColumns().join(QStringLiteral(", "))
                       + QStringLiteral(" from aiitems where uid=?")))
        return values;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: reading the source row failed" << query.lastError().text();
        return values;
    }
    if (!query.next())
        return values;
    // As text, a NULL column and an empty one both become an empty string; _insertCopiedRow deals
    // with empty texts again when it binds them.
    for (int i = 0; i < copiedColumns().size(); ++i)
        values << query.value(i).toString();
    return values;
}

// Builds one insert from the copied values followed by the extra ones. Both pairs of lists must
// match in length and order: values with copiedColumns(), extraValues with extraColumns. For a
// repeat instance that makes 24 + 3 = 27 columns and as many marks. The extra column names go into
// the statement as they are, so they must be fixed names from the code. newUID has to equal
// values[CUid], since it is what the change log call is given for this row.
bool ActionModel::_insertCopiedRow(const QVariantList &values, const QStringList &extraColumns,
                                   const QVariantList &extraValues, const QString &newUID)
{
    QString sql = QStringLiteral("insert into aiitems (") + copiedColumns().join(QStringLiteral(", "));
    for (const QString &column : extraColumns)
        sql += QStringLiteral(", ") + column;
    sql += QStringLiteral(") values (");
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        QString text = values.at(i).toString();
        // NOT NULL columns: an empty value takes the column default.
        if (text.isEmpty() && i == CPriority)
            text = QStringLiteral("1");
        else if (text.isEmpty() && i == CFlagged)
            text = QStringLiteral("0");
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        bound << XADBHelper::nullIfEmpty(text);
    }
    // Unlike the copied values, these are bound unchanged: an empty text here is not passed
    // through nullIfEmpty.
    for (const QVariant &value : extraValues) {
        sql += QStringLiteral(", ?");
        bound << value;
    }
    // A driver that cannot report the last inserted id gets a "returning id" clause, so that the
    // statement itself yields it.
    sql += db.driver() && db.driver()->hasFeature(QSqlDriver::LastInsertId) ? QStringLiteral(")")
                                                                            : QStringLiteral(") returning id");
    return runSQLWithChangeLog(sql, bound, QStringLiteral("INSERT"), QStringLiteral("aiitems"), newUID);
}

// Turns a generated row of the list into a stored one. The row keeps its place and only changes
// its uid, from the template's to the instance's, before it is reloaded from the database. The
// index must belong to this model, because its internal pointer is cast to ActionItem. When false
// is returned, the row still carries the template's uid.
bool ActionModel::createRepeatPatternInstance(const QModelIndex &index)
{
    xaDebug() << "ActionModel::createRepeatPatternInstance" << index;
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this
        || !index.internalPointer())
        return false;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    const QString templateUID =
        this->index(index.row(), col(TaskColumn::UID), index.parent()).data(Qt::EditRole).toString();
    if (templateUID.isEmpty())
        return false;
    QVariantList values = _readCopiedColumns(templateUID);
    if (values.isEmpty())
        return false;

    const QString occurrence = item->data(col(TaskColumn::RepeatDate)).toString();
    // A list loaded before the occurrence was stored elsewhere (another
    // panel, another window) still shows it as generated: the row takes the
    // live instance already stored, and the occurrence gets no second one.
    const QString stored =
        getValueFromSQL(QStringLiteral("select uid from aiitems where repeat_super_uid=? and repeat_dt=? "
                                       "and (deleted_flag=0 or deleted_flag is null) order by id limit 1"),
                        {templateUID, occurrence})
            .toString();
    // A row without an occurrence date never matches a stored instance and goes on to the insert.
    if (!occurrence.isEmpty() && !stored.isEmpty()) {
        item->setData(col(TaskColumn::UID), stored);
        reloadItemAtIndex(index);
        return true;
    }
    const QString newUID = XAHelper::createNewUID(QString());
    values[CUid] = newUID;
    // With its repeat rule emptied, the instance is not picked up as a repeating task by the
    // repeat pass, which requires a non-empty repeat. Its start and end go too, and the occurrence
    // becomes its review date.
    values[CRepeat] = QString();
    values[CReview] = occurrence;
    values[CStart] = QString();
    values[CEnd] = QString();
    values[CSuperUID] = templateUID;

    {
        // The new row and its links are written under one transaction. The block ends the
        // transaction object's life before the list row is touched below.
        XADBTransaction transaction(db);
        if (!_insertCopiedRow(values, {QStringLiteral("repeat_super_uid"), QStringLiteral("repeat_dt"),
                                       QStringLiteral("created_dt")},
                              {templateUID, occurrence, XAHelper::sqlDateTimeNowUTC()}, newUID))
            return false;
        // The template's links, type by type (the plain link first).
        for (const QString &type : {QString(), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("C"),
                                    QStringLiteral("I")})
            transferTemplateContextsToItemUID(templateUID, newUID, type);
        if (!transaction.commit())
            return false;
    }

    // Done only after the commit, so that a failed write cannot leave the row pointing at a uid
    // that was not stored.
    item->setData(col(TaskColumn::UID), newUID);
    reloadItemAtIndex(index);
    return true;
}

// Finds the row that shows one occurrence, whether still generated or already stored. Generated
// rows carry the template's uid, so they are looked up in the list first; the database is asked
// only when none matches. Dates are compared as text, so occurrence must be in the form RepeatDate
// holds.
QModelIndex ActionModel::indexForOccurrence(const QString &templateUID, const QString &occurrence) const
{
    if (templateUID.isEmpty() || occurrence.isEmpty())
        return QModelIndex();
    for (ActionItem *row : _rowsForUID(templateUID)) {
        if (row->data(col(TaskColumn::RepeatDate)).toString() == occurrence
            && row->data(col(TaskColumn::RepeatSuperUID)).toString().isEmpty())
            return _indexForItem(row);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select uid from aiitems where repeat_super_uid=? and repeat_dt=? order by id")))
        return QModelIndex();
    query.addBindValue(templateUID);
    query.addBindValue(occurrence);
    if (!query.exec())
        return QModelIndex();
    // Several instances may be stored for one occurrence, and some may have no row in this list:
    // the lowest id that has one wins.
    while (query.next()) {
        const QVector<ActionItem *> &rows = _rowsForUID(query.value(0).toString());
        if (!rows.isEmpty())
            return _indexForItem(rows.first());
    }
    return QModelIndex();
}

// Gives the occurrence date of a generated row, and an empty string for others. A row with a
// repeat_super_uid is a stored instance, and a row without a repeat rule does not repeat. The
// template's own row passes both tests, but gives whatever its RepeatDate holds, which may be
// empty.
QString ActionModel::occurrenceAt(const QModelIndex &index)
{
    if (!index.isValid())
        return QString();
    const auto cell = [&](TaskColumn column) {
        return index.sibling(index.row(), col(column)).data(Qt::DisplayRole).toString();
    };
    if (cell(TaskColumn::Repeat).isEmpty() || !cell(TaskColumn::RepeatSuperUID).isEmpty())
        return QString();
    return cell(TaskColumn::RepeatDate);
}

// Copies one task under a new uid and returns that uid, or an empty string when the source cannot
// be read or the insert fails. The repeat rule and the dates come along, but repeat_super_uid and
// repeat_dt are not written, so a copy of a stored instance does not count as an instance of the
// template. Context links are not copied here.
QString ActionModel::copyAIItemToAIProject(QString uid, QString projectuid, bool detachFromSuper, bool resetState,
                                           bool resetInformOnProgress)
{
    xaDebug() << "ActionModel::copyAIItemToAIProject" << uid << projectuid << detachFromSuper << resetState
              << resetInformOnProgress;
    QVariantList values = _readCopiedColumns(uid);
    if (values.isEmpty())
        return QString();

    const QString newUID = XAHelper::createNewUID(QString());
    values[CUid] = newUID;
    values[CAIProjectsUID] = projectuid;
    // The copy starts open and not deleted; the list statements take an empty deleted_flag like 0.
    if (resetState) {
        values[CCompleted] = QString();
        values[CDeleted] = QString();
    }
    // Takes the target project's setting in place of the source task's.
    if (resetInformOnProgress)
        values[CInformOnProgress] =
            getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {projectuid})
                .toString();
    // Without this the copy stays under the source's parent task, even when that parent belongs to
    // another project.
    if (detachFromSuper)
        values[CSuperUID] = QString();

    if (!_insertCopiedRow(values, {QStringLiteral("created_dt")}, {XAHelper::sqlDateTimeNowUTC()}, newUID))
        return QString();
    return newUID;
}
