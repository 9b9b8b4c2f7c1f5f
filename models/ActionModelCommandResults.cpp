// ActionModel: showing what a task command stored (TaskCommands). The
// command hands over the values it wrote; the loaded rows take them without
// reading the task again and are announced once each.
#include "models/ActionModel.h"

#include "core/ActionItem.h"
#include "models/TaskCommands.h"
#include "store/XADBRowReader.h"

#include <QHash>
#include <QSet>

void ActionModel::applyCommandResult(const TaskCommandResult &result)
{
    if (!result.changed())
        return;
    static const QSet<QString> ruleFields = {QStringLiteral("start_dt"), QStringLiteral("end_dt"),
                                             QStringLiteral("repeat")};
    bool refreshAll = false;
    bool ruleChanged = false;
    bool reviewChanged = false;
    // What a set of written fields does to the list, worked out once per
    // set: it composes the list's statements, and a command on thousands of
    // tasks writes the same fields on each.
    QHash<QString, EditEffect> effects;
    const auto effectOf = [this, &effects](const QStringList &fields) {
        const QString key = fields.join(QChar(0x1f));
        auto it = effects.constFind(key);
        if (it == effects.constEnd())
            it = effects.insert(key, _editEffect(fields));
        return it.value();
    };
    for (const QString &uid : result.uids) {
        const QVariantMap values = result.values.value(uid);
        if (values.isEmpty())
            continue;
        const QStringList fields = values.keys();
        QVector<QPair<int, QVariant>> columns;
        int lastColumn = col(TaskColumn::Duration);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const int column = getColumnFromFieldName(it.key());
            if (column < 0)
                continue;
            QVariant value = it.value();
            if (column == col(TaskColumn::Note) && !value.isNull()) {
                // The row keeps the start of a long note, as a loaded row does.
                const QString note = value.toString();
                value = note.left(XADBRowReader::clippedLength(note, kNoteKeptCharacters));
            }
            columns.append({column, value});
            lastColumn = qMax(lastColumn, column);
            ruleChanged = ruleChanged || ruleFields.contains(it.key());
            reviewChanged = reviewChanged || it.key() == QLatin1String("review_dt");
        }
        if (result.membershipChanged && effectOf(fields) == EditEffect::Rows) {
            // The rows of the task may leave or join the list. Read again
            // elsewhere, the list shows the written values until then.
            const bool inPlace = !refreshAll && _refreshMembershipInPlace(uid, fields);
            refreshAll = !inPlace;
            if (inPlace || !_wholeListReader)
                continue;
        }
        // A copy: the rows are not added or removed below, but the index of
        // rows may be rebuilt by a slot of dataChanged.
        const QVector<ActionItem *> rows = _rowsForUID(uid);
        bool isTemplate = false;
        for (ActionItem *item : rows)
            if (item->columnCount() >= 28 && !item->data(col(TaskColumn::Repeat)).toString().isEmpty())
                isTemplate = true;
        // One column written: the views may keep what it does not touch.
        const int written = columns.size() == 1 ? columns.first().first : -1;
        for (ActionItem *item : rows) {
            if (item->columnCount() < 28)
                continue; // a section row
            for (const auto &c : qAsConst(columns))
                item->setData(c.first, c.second);
            // A generated occurrence of a template follows it silently.
            if (isTemplate && !item->data(col(TaskColumn::RepeatDate)).toString().isEmpty())
                continue;
            const QModelIndex first = _indexForItem(item);
            if (!first.isValid())
                continue;
            const int outerColumn = _columnBeingWritten;
            _columnBeingWritten = written;
            emit dataChanged(first, first.sibling(first.row(), lastColumn));
            _columnBeingWritten = outerColumn;
        }
    }
    if (refreshAll && !(_wholeListReader && _wholeListReader()))
        refreshItems();
    if (ruleChanged)
        emit repeatPatternChanged();
    else if (reviewChanged)
        emit reviewDateChanged();
}
