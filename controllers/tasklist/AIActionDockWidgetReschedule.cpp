// Commands on the selected tasks of the shown list: a new review date for
// each (with its undo record), and the refresh after the task menu set a
// duration or a progress.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTimer>

#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBTransaction.h"

namespace {
// The selected rows (column 0) as persistent indexes: the writes may move rows.
QList<QPersistentModelIndex> selectedRowsOf(AIActionMapWidget *map)
{
    QList<QPersistentModelIndex> rows;
    QItemSelectionModel *selection = map ? map->selectionModel() : nullptr;
    if (!selection)
        return rows;
    for (const QModelIndex &row : AIActionMapWidget::selectedRowsOf(selection, 0))
        rows << QPersistentModelIndex(row);
    return rows;
}

// A row the list made for one day of a repeating task (not yet stored).
bool isGeneratedOccurrence(const QModelIndex &row)
{
    return !row.sibling(row.row(), col(TaskColumn::RepeatDate)).data(Qt::DisplayRole).toString().isEmpty()
        && row.sibling(row.row(), col(TaskColumn::RepeatSuperUID)).data(Qt::DisplayRole).toString().isEmpty();
}

// Writes the review date of the row through its own model (a board panel has
// its own); the task's uid and its stored text before, and whether it was stored.
bool writeReviewDate(const QModelIndex &index, const QDateTime &date, QString *uid, QString *oldValue)
{
    auto *model = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !model)
        return false;
    *uid = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    TaskCommands::Options options;
    options.recordUndo = false;
    const TaskCommandResult result = TaskCommands(model).reschedule({*uid}, date, options);
    *oldValue = index.sibling(index.row(), col(TaskColumn::Review)).data(Qt::DisplayRole).toString();
    model->applyCommandResult(result);
    xaDebug() << "AIActionDockWidget: review date" << *uid << *oldValue << date << result.changed();
    return result.changed();
}
} // namespace

void AIActionDockWidget::setReviewDateForSelection(QDateTime nextReviewDate)
{
    xaDebug() << "void AIActionDockWidget::setReviewDateForSelection(QDateTime)" << nextReviewDate;
    AIActionMapWidget *map = _mapWidget;
    const QList<QPersistentModelIndex> rows = selectedRowsOf(map);
    if (rows.isEmpty())
        return;
    map->prepareModelChange();
    // The writes do not redraw one by one; the work area is rebuilt once.
    map->disableAutoReload();
    // One durable commit for the whole selection (each row keeps its change
    // rows), one command per model (a board panel has its own); the rows and
    // the undo records follow once it is stored.
    QVector<QPair<ActionModel *, QStringList>> tasks;
    QHash<QString, bool> readOnlyProjects;
    for (const QPersistentModelIndex &row : rows) {
        // Tasks of a project the user may only read keep their date.
        if (!row.isValid() || AIActionDockContextMenuProxy::isReadOnlyRow(row, &readOnlyProjects))
            continue;
        // A generated day of a repeating task is stored as a task of its own
        // first, and that day moves; the series keeps its date.
        if (isGeneratedOccurrence(row) && !map->makeEditable(row))
            continue;
        auto *model = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(row.model()));
        if (!model)
            continue;
        if (tasks.isEmpty() || tasks.last().first != model)
            tasks.append(qMakePair(model, QStringList()));
        tasks.last().second << row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    }
    QVector<QPair<ActionModel *, TaskCommandResult>> results;
    bool stored = false;
    {
        XADBTransaction transaction(_db);
        bool failed = false;
        for (const auto &t : qAsConst(tasks)) {
            const TaskCommandResult result = TaskCommands(t.first).reschedule(t.second, nextReviewDate);
            failed = failed || !result.ok;
            results.append(qMakePair(t.first, result));
        }
        stored = !failed && transaction.commit();
    }
    if (stored) {
        for (const auto &r : qAsConst(results)) {
            r.first->applyCommandResult(r.second);
            for (const TaskUndoRecord &u : r.second.undo)
                emit undoableActionTriggered(
                    new UndoRedoObject(u.kind, u.uid, u.field, u.oldValue, u.newValue, this, QVariant()));
        }
    } else {
        // Nothing was stored: the rows show the file again.
        for (const auto &t : qAsConst(tasks))
            t.first->refreshItems();
    }
    map->enableAutoReload();
    if (_currentSelectionUID == SpecialList::NextSteps)
        map->reloadCalendarBar();
    QTimer::singleShot(10, map, qOverload<>(&AIActionMapWidget::reload));
    emit itemDateChanged();
}

void AIActionDockWidget::updateReviewDate(QModelIndex index, QDateTime newReviewDT, bool createUndoObject)
{
    QString uid;
    QString oldValue;
    const bool stored = writeReviewDate(index, newReviewDT, &uid, &oldValue);
    // Only a stored change goes on the undo list.
    if (stored && createUndoObject)
        emit undoableActionTriggered(new UndoRedoObject(UndoKind::DateOrDuration, uid, QStringLiteral("review_dt"),
                                                        oldValue, XAHelper::qDateTimeToSQLDate(newReviewDT), this,
                                                        QVariant()));
}

void AIActionDockWidget::updateDurationForSelection(QString durationString)
{
    Q_UNUSED(durationString)
    // The task may have left the bucket of the duration list.
    if (_currentSelectionUID == SpecialList::ByDuration) {
        reloadWithFilterApplied(false, false);
        return;
    }
    updateProgressForSelection(0);
}

void AIActionDockWidget::updateProgressForSelection(int progress)
{
    Q_UNUSED(progress)
    for (const QPersistentModelIndex &row : selectedRowsOf(_mapWidget)) {
        if (row.isValid())
            _mapWidget->update(row);
    }
    _mapWidget->updateTopViewTotals();
}
