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

// Writes the review date of the row through its own model (a board panel has
// its own); the task's uid and its stored text before, and whether it was stored.
bool writeReviewDate(const QModelIndex &index, const QDateTime &date, QString *uid, QString *oldValue)
{
    auto *model = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
    if (!index.isValid() || !model)
        return false;
    const int column = ActionModel::getColumnFromFieldName(QStringLiteral("review_dt"));
    const QModelIndex cell = index.sibling(index.row(), column);
    *uid = index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    *oldValue = cell.data(Qt::DisplayRole).toString();
    const bool stored = model->setData(cell, date, Qt::EditRole);
    xaDebug() << "AIActionDockWidget: review date" << *uid << *oldValue << date << stored;
    return stored;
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
    // rows); the undo records go out once it is stored.
    QList<QPair<QString, QString>> changed;
    QSet<ActionModel *> models;
    bool stored = false;
    QHash<QString, bool> readOnlyProjects;
    {
        XADBTransaction transaction(_db);
        for (const QPersistentModelIndex &row : rows) {
            // Tasks of a project the user may only read keep their date.
            if (!row.isValid() || AIActionDockContextMenuProxy::isReadOnlyRow(row, &readOnlyProjects))
                continue;
            models.insert(qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(row.model())));
            QString uid;
            QString oldValue;
            if (writeReviewDate(row, nextReviewDate, &uid, &oldValue))
                changed.append({uid, oldValue});
        }
        stored = transaction.commit();
    }
    if (stored) {
        const QString newValue = XAHelper::qDateTimeToSQLDate(nextReviewDate);
        for (const auto &c : qAsConst(changed))
            emit undoableActionTriggered(new UndoRedoObject(
                UndoKind::DateOrDuration, c.first, QStringLiteral("review_dt"), c.second, newValue, this, QVariant()));
    } else {
        // Nothing was stored: the rows show the file again.
        for (ActionModel *model : qAsConst(models))
            if (model)
                model->refreshItems();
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
