// ActionModel: editing one column of one loaded task through the item-model
// interface. The stored row and the loaded row change together and the row
// is announced with dataChanged; the tree is not reloaded, so views keep
// their rows and selection.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBRowReader.h"

QString ActionModel::getFieldNameFromColumn(int column)
{
    const QStringList &names = fieldNames();
    if (column < 0 || column >= names.size())
        return QString();
    return names.at(column);
}

bool ActionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    // A note is logged by its length only: it may hold anything.
    xaDebug() << "ActionModel::setData" << index
              << (getFieldNameFromColumn(index.column()) == QLatin1String("comment")
                      ? QVariant(QStringLiteral("note length %1").arg(value.toString().size()))
                      : value);
    if (!value.isValid())
        return false;
    if (!index.isValid() || index.model() != this)
        return false;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    if (!item)
        return false;

    const QString uid = this->index(index.row(), col(TaskColumn::UID), index.parent()).data(Qt::DisplayRole).toString();
    const QString field = getFieldNameFromColumn(index.column());
    // The field name goes into the statement: only the 28 known ones.
    if (field.isEmpty()) {
        xaDebug() << "SQL NOT VALID" << "no field for column" << index.column();
        return false;
    }

    // Section rows stand for no task: nothing to edit.
    if (item->data(col(TaskColumn::Type)).toString() == QLatin1String("I")
        && uid.startsWith(SpecialList::InternalWordPrefix)) {
        xaDebug() << "refused: a section row is not editable";
        return false;
    }
    QVariant bound;
    if (!_fieldValueForStatement(field, value, &bound))
        return false;
    const QString target = bound.toString();
    if ((field == QLatin1String("aiprojects_uid") && !target.isEmpty() && !_rowExists(QStringLiteral("aiprojects"), target))
        || (field == QLatin1String("super_uid") && !target.isEmpty() && !_rowExists(QStringLiteral("aiitems"), target))) {
        xaDebug() << "refused: no such project or parent" << target;
        return false;
    }
    const bool isDate = !bound.isNull() && value.type() != QVariant::String
        && (value.type() == QVariant::DateTime || value.type() == QVariant::Date);

    QString sql = QStringLiteral("update aiitems set ") + field + QStringLiteral(" = ?");
    // A task moved to another project leaves its swim lane.
    if (field == QLatin1String("aiprojects_uid"))
        sql += QStringLiteral(", kanban_uid=''");
    sql += QStringLiteral(" where uid=?");
    if (!_runTaskUpdate(sql, {bound, uid}, uid)) {
        xaDebug() << "SQL NOT VALID" << sql;
        return false;
    }

    QVariant shown = isDate && !value.isNull() ? QVariant(bound.toString()) : value;
    if (field == QLatin1String("comment")) {
        // The row keeps the start of a long note, as a loaded row does.
        const QString note = value.toString();
        shown = QVariant(note.left(XADBRowReader::clippedLength(note, kNoteKeptCharacters)));
    }
    item->setData(index.column(), shown);
    // One announcement per write: the row from column 0 to 21 (what the
    // views show of a task), reaching further when the edited column does.
    const int outerColumn = _columnBeingWritten;
    _columnBeingWritten = index.column();
    emit dataChanged(this->index(index.row(), 0, index.parent()),
                     this->index(index.row(), qMax(col(TaskColumn::Duration), index.column()), index.parent()));
    _columnBeingWritten = outerColumn;

    if (!item->data(col(TaskColumn::Repeat)).toString().isEmpty())
        updateVisibleRepeatInstances(rootItem, uid, index.column(), item->data(index.column()).toString());

    const int column = index.column();
    if (column == col(TaskColumn::Start) || column == col(TaskColumn::Due) || column == col(TaskColumn::Repeat))
        emit repeatPatternChanged();
    else if (column == col(TaskColumn::Review))
        emit reviewDateChanged();
    return true;
}

void ActionModel::updateVisibleRepeatInstances(ActionItem *item, QString uid, int column, const QVariant &value)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (!child)
            continue;
        if (child->data(col(TaskColumn::UID)).toString() == uid
            && !child->data(col(TaskColumn::RepeatDate)).toString().isEmpty())
            child->setData(column, value);
        if (child->childCount() > 0)
            updateVisibleRepeatInstances(child, uid, column, value);
    }
}
