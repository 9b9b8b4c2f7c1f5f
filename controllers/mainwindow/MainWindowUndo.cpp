// The undo and redo lists and the replay of one record.
#include "controllers/mainwindow/MainWindowUndo.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "core/SpecialList.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

#include <QSqlDatabase>
#include <QTimer>

namespace {
// A move between projects records the former and the new project as a
// two-entry list in the extra value; other moves leave it empty.
QString moveProject(const UndoRedoObject *record, bool forwards)
{
    const QStringList projects = record->extraValue().toStringList();
    if (projects.size() != 2)
        return QString();
    return forwards ? projects.at(1) : projects.at(0);
}

// Puts a moved task under parent; when project is given and differs from
// the task's present one, the task and its whole subtree go there, as the
// move took them all. One transaction for the task and its subtree.
void replayMove(ActionModel *model, const QString &uid, const QString &parent, const QString &project,
                bool disableReload)
{
    const QString present = model->getProjectUIDForActionUID(uid);
    if (project.isEmpty() || project == present) {
        model->setSuperUIDForUID(parent, uid, QString(), disableReload);
        return;
    }
    const QStringList below = model->getSubtasksUIDListForTaskUID(uid, QString());
    XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
    if (!model->setSuperUIDForUID(parent, uid, project, true)
        || (!below.isEmpty() && !model->setProjectUIDForUIDList(project, below)) || !transaction.commit()) {
        xaDebug() << "move not replayed" << uid << parent << project;
        return;
    }
    if (!disableReload) {
        model->refreshItems();
        model->reload();
    }
}

// A live task under a parent in the trash shows in no list. A replay can
// make one: the parent a record names may have gone to the trash since, by
// a command that made no record (a delete with the subtasks, a selection
// delete, a conversion into a project). Such a task comes back at its
// project's top level, as a restored task does.
void keepInReach(ActionModel *model, const QString &uid)
{
    const QString parent = model->getSuperUIDForActionUID(uid);
    if (parent.isEmpty() || parent.startsWith(SpecialList::GlobalPrefix))
        return;
    const bool live = model
                          ->getValueFromSQL(QStringLiteral("select 1 from aiitems where uid=? and (deleted_flag=0 or "
                                                           "deleted_flag is null)"),
                                            {uid})
                          .isValid();
    const bool parentInReach =
        model
            ->getValueFromSQL(QStringLiteral("select 1 from aiitems where uid=? and (deleted_flag=0 or "
                                             "deleted_flag is null)"),
                              {parent})
            .isValid();
    if (live && !parentInReach) {
        xaDebug() << "replayed task out of reach under" << parent << "- to the top level" << uid;
        model->setSuperUIDForUID(QString(), uid, QString(), true);
    }
}

// The tasks a move took out of their swim lanes: undo puts each back into
// its former lane (when that is still a live lane of the task's project),
// redo takes them out again.
void replayLanes(ActionModel *model, const QVariantMap &lanes, bool forwards)
{
    for (auto it = lanes.constBegin(); it != lanes.constEnd(); ++it) {
        const QString lane = forwards ? QString() : it.value().toString();
        if (model->getSwimLaneUIDForTaskUID(it.key()) == lane)
            continue;
        model->setSwimLaneForTaskUID(lane.isEmpty() ? QString(SpecialList::SwimLaneBacklog) : lane, it.key());
    }
}

// The manual order a drop replaced: undo gives the removed rows back and
// takes the added ones away, redo the other way round; the rows stored
// anew (under new uids) are what the next turn takes away.
void replayOrderRows(ActionModel *model, UndoRedoObject *record, bool forwards)
{
    const QVariantList removed = record->orderRowsRemoved();
    const QVariantList added = record->orderRowsAdded();
    if (removed.isEmpty() && added.isEmpty())
        return;
    QVariantList stored;
    if (!model->exchangeManualOrderRows(forwards ? removed : added, forwards ? added : removed, &stored)) {
        xaDebug() << "order rows not replayed" << record->itemUID();
        return;
    }
    if (forwards)
        record->setOrderRows(removed, stored);
    else
        record->setOrderRows(stored, added);
}
} // namespace

MainWindowUndo::MainWindowUndo(std::function<void()> editMenuStale)
    : _editMenuStale(std::move(editMenuStale))
{
}

void MainWindowUndo::add(UndoRedoObject *record)
{
    if (!record)
        return;
    _undoList.append(record);
    if (_refreshQueued && _undoList.size() > 1)
        return;
    _editMenuStale();
    _refreshQueued = true;
    QTimer::singleShot(0, this, [this]() {
        _refreshQueued = false;
        _editMenuStale();
    });
}

bool MainWindowUndo::undo(AIActionDockWidget *dock, ActionModel *model)
{
    if (_undoList.isEmpty())
        return false;
    UndoRedoObject *record = _undoList.last();
    xaDebug() << "UNDO ITEM: " << record->actionType() << record->changedField() << record->oldValue()
              << record->newValue() << record->itemUID();
    replay(record, false, dock, model);
    _redoList.append(record);
    _undoList.removeLast();
    return true;
}

bool MainWindowUndo::redo(AIActionDockWidget *dock, ActionModel *model)
{
    if (_redoList.isEmpty())
        return false;
    UndoRedoObject *record = _redoList.last();
    xaDebug() << "REDO ITEM: " << record->actionType() << record->changedField() << record->oldValue()
              << record->newValue() << record->itemUID();
    replay(record, true, dock, model);
    _undoList.append(record);
    _redoList.removeLast();
    return true;
}

void MainWindowUndo::clear()
{
    const QList<UndoRedoObject *> records = _undoList + _redoList;
    _undoList.clear();
    _redoList.clear();
    for (UndoRedoObject *r : records)
        r->deleteLater();
}

void MainWindowUndo::replay(UndoRedoObject *record, bool forwards, AIActionDockWidget *dock, ActionModel *model)
{
    if (!dock || !model)
        return;
    const QString uid = record->itemUID();
    const QVariant value = forwards ? record->newValue() : record->oldValue();
    const QString text = value.toString();
    switch (record->kind()) {
    case UndoKind::Trash: {
        // A restore from the trash took the task out of its parent (the
        // record's extra value): undo puts it back under it, redo takes it
        // out again.
        const QString parent = record->extraValue().toString();
        if (text == QLatin1String("1")) {
            dock->deleteItemWithUID(uid);
            if (!parent.isEmpty())
                model->setSuperUIDForUID(parent, uid, QString(), true);
        } else {
            dock->undoDeleteItemWithUID(uid);
            if (!parent.isEmpty())
                model->setSuperUIDForUID(QString(), uid, QString(), true);
            keepInReach(model, uid);
        }
        break;
    }
    case UndoKind::Completion:
        if (text.isEmpty())
            model->uncompleteItem(uid);
        else if (forwards)
            model->checkAndMarkAsCompleted(uid);
        else
            // Undoing a re-open puts the former completion time back.
            model->completeItem(uid, text);
        break;
    case UndoKind::DateOrDuration:
        if (record->changedField() == QLatin1String("duration"))
            model->setDurationForUID(text, uid);
        else
            model->setReviewDateForUID(text, uid);
        break;
    case UndoKind::Move:
        replayMove(model, uid, text, moveProject(record, forwards), false);
        keepInReach(model, uid);
        replayLanes(model, record->formerLanes(), forwards);
        replayOrderRows(model, record, forwards);
        break;
    case UndoKind::MoveMany: {
        const QStringList parents = (forwards ? record->extraValue() : record->oldValue()).toStringList();
        const QStringList projects = forwards ? record->newProjects() : record->formerProjects();
        const QStringList tasks = record->newValue().toStringList();
        // The model reloads once, after the last task.
        for (int i = 0; i < tasks.size(); ++i)
            replayMove(model, tasks.at(i), parents.value(i), projects.value(i), i != tasks.size() - 1);
        for (const QString &task : tasks)
            keepInReach(model, task);
        replayLanes(model, record->formerLanes(), forwards);
        replayOrderRows(model, record, forwards);
        break;
    }
    default:
        return;
    }
    dock->reloadWithFilterApplied(true, true);
}
