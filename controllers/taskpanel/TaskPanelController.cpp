#include "controllers/taskpanel/TaskPanelController.h"
#include "controllers/taskpanel/TaskPanelEdits.h"

#include <QSqlDatabase>
#include <algorithm>
#include <iterator>

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "core/SpecialList.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ProgressModel.h"
#include "core/TaskColumn.h"

namespace {

// Columns of the row alone: name, priority, start, due, completed, flag,
// kind, note, review date, colour (the consulted column), repeat rule,
// duration. The project
// (read-only state, lane, subtasks), the lane, the progress, the parent and
// the deleted flag are not among them.
bool columnLeavesAccessories(int column)
{
    static const int rowOnly[] = {col(TaskColumn::Name),      col(TaskColumn::Priority), col(TaskColumn::Start),
                                  col(TaskColumn::Due),       col(TaskColumn::Completed), col(TaskColumn::Flagged),
                                  col(TaskColumn::TaskKind),  col(TaskColumn::Note),      col(TaskColumn::Review),
                                  col(TaskColumn::Consulted), col(TaskColumn::Repeat),    col(TaskColumn::Duration)};
    return std::find(std::begin(rowOnly), std::end(rowOnly), column) != std::end(rowOnly);
}

} // namespace

TaskPanelController::TaskPanelController(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

TaskPanelController::~TaskPanelController() = default;

// --- Reading the task --------------------------------------------------------------

void TaskPanelController::setTask(const QString &uid)
{
    setTask(rowOf(uid));
}

QModelIndex TaskPanelController::rowOf(const QString &uid) const
{
    if (uid.isEmpty())
        return QModelIndex();
    QModelIndex row = _workArea->indexForNodeUID(uid);
    if (!row.isValid() && _workArea->model())
        row = _workArea->model()->indexForUID(uid, QString());
    return row;
}

void TaskPanelController::setTask(const QModelIndex &shownRow)
{
    QModelIndex row = shownRow;
    if (!row.isValid())
        return;
    const QString uid = row.sibling(row.row(), col(TaskColumn::UID)).data().toString();
    if (SpecialList::isMarkerRowUID(uid)) {
        // A section heading is no task: the panel shows none.
        if (!_v.uid.isEmpty()) {
            if (_editing && !_switching) {
                _switching = true;
                emit endEditRequested();
                _switching = false;
            }
            apply(Values(), false);
        }
        return;
    }
    if (_editing && !_switching && !_v.uid.isEmpty() && uid != _v.uid) {
        // A text typed for the shown task is written to it before the
        // panel shows another one (the write may reload the rows: the
        // new task's row is looked up again).
        const QPersistentModelIndex kept(row);
        _switching = true;
        emit endEditRequested();
        _switching = false;
        row = kept.isValid() ? QModelIndex(kept) : rowOf(uid);
        if (!row.isValid())
            return;
    }
    if (uid == _v.uid && _workArea->rowRefreshColumn() == col(TaskColumn::Completed)) {
        // The shown task's completion alone was written (completed or
        // reopened): the panel's other values, its accessories and the
        // state of its controls stay as they are.
        const QString completed = row.sibling(row.row(), col(TaskColumn::Completed)).data().toString();
        const QString text = XAHelper::sqlDateToLocaleDate(completed, false, false);
        if (_v.completed != !completed.isEmpty() || _v.completedText != text) {
            _v.completed = !completed.isEmpty();
            _v.completedText = text;
            emit completionChanged();
        }
        return;
    }
    const Values v = readRow(row);
    if (v.uid.isEmpty())
        return;
    // An edit of the shown task's own columns leaves its links, progress
    // history, picture, lane and subtasks as they are: none is read again.
    const bool keep = !_v.uid.isEmpty() && v.uid == _v.uid && v.projectUID == _v.projectUID
        && columnLeavesAccessories(_workArea->rowRefreshColumn()) && _progressHistory;
    apply(v, keep);
    // Pills read with the row's values served the row's node only.
    if (!_workArea->creatingNode())
        _workArea->clearSingleRowPills();
}

TaskPanelController::Values TaskPanelController::readRow(const QModelIndex &index) const
{
    auto value = [&index](TaskColumn c) { return index.sibling(index.row(), col(c)).data(); };
    Values v;
    v.uid = value(TaskColumn::UID).toString();
    v.projectUID = value(TaskColumn::Project).toString();
    // The project's name as the row's node read it (or one read).
    v.projectName = _workArea->rowProjectName(v.uid, v.projectUID);
    v.rowType = AIActionMapWidget::rowKind(value(TaskColumn::Type).toString());
    v.title = value(TaskColumn::Name).toString();
    v.completed = !value(TaskColumn::Completed).toString().isEmpty();
    v.completedText = XAHelper::sqlDateToLocaleDate(value(TaskColumn::Completed).toString(), false, false);
    v.deleted = value(TaskColumn::Deleted).toInt() == 1;
    v.readOnly = _workArea->readOnlyMode() || !_workArea->canModifyTask(v.uid);
    v.kanbanUID = value(TaskColumn::KanbanUID).toString();
    v.flag = value(TaskColumn::Flagged).toInt();
    v.priority = value(TaskColumn::Priority).toInt();
    v.kind = value(TaskColumn::TaskKind).toInt();
    v.protectionLevel = value(TaskColumn::Protection).toInt();
    v.progress = value(TaskColumn::Progress).toInt();
    // The panel shows and edits the whole note (rows keep only its start).
    v.note = value(TaskColumn::Note).toString();
    v.notePreview = _workArea->notePreview(v.note);
    v.durationText = XAHelper::readableStringFromDurationString(value(TaskColumn::Duration).toString(), true);
    v.durationMinutes = value(TaskColumn::Duration).toString().toInt();
    const QString review = value(TaskColumn::Review).toString();
    v.reviewText = XAHelper::sqlDateToLocaleDate(review, false, false);
    v.startText = XAHelper::sqlDateToLocaleDate(value(TaskColumn::Start).toString(), false, true);
    v.endText = XAHelper::sqlDateToLocaleDate(value(TaskColumn::Due).toString(), false, true);
    const auto local = [](const QString &stored) {
        return stored.isEmpty() ? QString() : XAHelper::sqlDateToLocaleAdjustedDate(stored).left(16);
    };
    v.reviewLocal = local(review);
    v.startLocal = local(value(TaskColumn::Start).toString());
    v.endLocal = local(value(TaskColumn::Due).toString());
    v.repeatPattern = value(TaskColumn::Repeat).toString();
    if (!v.repeatPattern.isEmpty())
        v.repeatText = XAHelper::readableStringFromRepeatString(v.repeatPattern);
    else if (!value(TaskColumn::RepeatSuperUID).toString().isEmpty())
        v.repeatText = v.reviewText;
    return v;
}

void TaskPanelController::apply(const Values &v, bool keepAccessories)
{
    const bool newTask = v.uid != _v.uid;
    const Values old = _v;
    const bool keptBefore = _accessoriesKept;
    _v = v;
    _accessoriesKept = keepAccessories;
    if (!keepAccessories)
        loadAccessories();
    if (newTask || old.projectUID != v.projectUID || old.projectName != v.projectName || old.rowType != v.rowType
        || old.readOnly != v.readOnly || old.deleted != v.deleted || keptBefore != keepAccessories)
        emit taskChanged();
    if (old.title != v.title)
        emit titleChanged();
    if (old.completed != v.completed || old.completedText != v.completedText)
        emit completionChanged();
    if (old.reviewText != v.reviewText || old.startText != v.startText || old.endText != v.endText
        || old.reviewLocal != v.reviewLocal || old.startLocal != v.startLocal || old.endLocal != v.endLocal)
        emit datesChanged();
    if (old.repeatPattern != v.repeatPattern || old.repeatText != v.repeatText)
        emit repeatChanged();
    if (old.durationMinutes != v.durationMinutes || old.durationText != v.durationText)
        emit durationChanged();
    if (old.kind != v.kind)
        emit kindChanged();
    if (old.priority != v.priority)
        emit priorityChanged();
    if (old.protectionLevel != v.protectionLevel)
        emit protectionChanged();
    if (old.progress != v.progress)
        emit progressChanged();
    if (old.flag != v.flag)
        emit flagsChanged();
    if (old.note != v.note || old.notePreview != v.notePreview)
        emit noteChanged();
    if (old.kanbanUID != v.kanbanUID)
        emit laneChanged();
    emit loaded(newTask);
}

void TaskPanelController::loadAccessories()
{
    reloadPills();
    reloadProgressHistory();
    const QString thumbnail = _workArea->thumbnailSourceForTask(_v.uid);
    if (thumbnail != _thumbnail) {
        _thumbnail = thumbnail;
        emit thumbnailChanged();
    }
    // The name of the task's kanban list for the panel's list row: the
    // list the board shows it in.
    QString lane;
    if (ActionModel *m = _workArea->model()) {
        // A stored lane that is no live lane of the task's project (removed
        // by a peer, of another project) shows the card in the backlog.
        const QString laneUID = m->getSwimLaneUIDForTaskUID(_v.uid);
        lane = m->getSwimLaneNameForSwimLaneUID(QString(SpecialList::SwimLaneBacklog), false);
        if (!laneUID.isEmpty() && m->getSwimLaneUIDListForProjectUID(_v.projectUID).contains(laneUID))
            lane = m->getSwimLaneNameForSwimLaneUID(laneUID, false);
    }
    if (lane != _kanbanName) {
        _kanbanName = lane;
        emit laneChanged();
    }
}

void TaskPanelController::reloadPills()
{
    int counts[5] = {0, 0, 0, 0, 0};
    if (_view && !_v.uid.isEmpty())
        _workArea->loadPillsInTaskPanel(_view, _v.uid, counts);
    if (!std::equal(std::begin(counts), std::end(counts), std::begin(_pills))) {
        std::copy(std::begin(counts), std::end(counts), std::begin(_pills));
        emit pillsChanged();
    }
}

void TaskPanelController::reloadProgressHistory()
{
    // Each load replaces the progress history of the previous task.
    auto *progress = new ProgressModel(QSqlDatabase::database(QStringLiteral("MASTER"), false), _v.uid, this);
    setProgressHistoryModel(progress);
    progress->setNeedsRefresh();
}

void TaskPanelController::setProgressHistoryModel(QObject *model)
{
    QObject *previous = _progressHistory;
    _progressHistory = model;
    emit progressHistoryChanged();
    // Freed once the view has let go of it.
    if (previous)
        previous->deleteLater();
}

// --- Writing one field ------------------------------------------------------------

QString TaskPanelController::repeatStringForKind(const QString &kind, int interval, const QDate &anchor) const
{
    return TaskPanelEdits::repeatStringForKind(kind, interval, anchor);
}

QString TaskPanelController::readableDuration(int minutes) const
{
    return TaskPanelEdits::readableDuration(minutes);
}

bool TaskPanelController::setField(const QString &name, const QVariant &value)
{
    if (_v.uid.isEmpty() || _v.readOnly)
        return false;
    AIActionMapWidget *w = _workArea;
    // The row's own columns are written to the shown task, also when the
    // selection has moved on meanwhile (a title typed before another task
    // was chosen goes to the task it was typed for).
    static const QHash<QString, QString> rowColumns{{QStringLiteral("title"), QStringLiteral("name")},
                                                    {QStringLiteral("duration"), QStringLiteral("duration")},
                                                    {QStringLiteral("progress"), QStringLiteral("progresspercent")},
                                                    {QStringLiteral("kind"), QStringLiteral("task_type")},
                                                    {QStringLiteral("priority"), QStringLiteral("priority")},
                                                    {QStringLiteral("protection"), QStringLiteral("protectionlevel")}};
    const auto column = rowColumns.constFind(name);
    if (column != rowColumns.constEnd()) {
        QVariant checked;
        bool ok = true;
        const int number = value.toInt(&ok);
        if (name == QLatin1String("title")) {
            const QString text = value.toString().trimmed();
            // A task keeps a title: an emptied field leaves the old one.
            if (text.isEmpty())
                return false;
            checked = text;
        } else if (!ok) {
            return false;
        } else if (name == QLatin1String("duration")) {
            checked = qMax(0, number);
        } else if (name == QLatin1String("progress")) {
            checked = qBound(0, number, 100);
        } else {
            const int top = name == QLatin1String("kind") ? 2 : name == QLatin1String("priority") ? 3 : 5;
            if (number < 0 || number > top)
                return false;
            checked = number;
        }
        const QString uid = _v.uid;
        w->taskEdits()->setFieldOfTask(uid, column.value(), checked);
        if (name == QLatin1String("duration") || name == QLatin1String("progress"))
            w->updateTopViewTotals();
        return true;
    }
    // The other writes act on the task the work area has current: the
    // panel's task must be that one.
    if (w->currentUID() != _v.uid)
        return false;
    if (name == QLatin1String("review_dt") || name == QLatin1String("start_dt") || name == QLatin1String("end_dt"))
        return w->taskEdits()->setDateTextForCurrentTask(name, value.toString());
    if (name == QLatin1String("repeat")) {
        w->repeatStringChanged(value.toString());
        return true;
    }
    if (name == QLatin1String("important") || name == QLatin1String("urgent")) {
        w->endEdit(true);
        const QModelIndex index = w->indexForNodeUID(_v.uid);
        if (!index.isValid())
            return false;
        if (name == QLatin1String("important"))
            w->setImportantForItem(index, value.toBool());
        else
            w->setUrgentForItem(index, value.toBool());
        return true;
    }
    if (name == QLatin1String("completed")) {
        if (value.toBool() == _v.completed)
            return false;
        const QModelIndex index = w->indexForNodeUID(_v.uid);
        if (!index.isValid())
            return false;
        w->toggleCompletedForIndex(index);
        return true;
    }
    if (name == QLatin1String("note")) {
        // The panel only clears the note; the note window edits it.
        if (!value.toString().isEmpty() || !hasNote())
            return false;
        w->endEdit(true);
        w->clearCommentForItem(_v.uid);
        return true;
    }
    return false;
}

// --- The view -----------------------------------------------------------------------

void TaskPanelController::setView(QQuickItem *view)
{
    if (_view == view)
        return;
    _view = view;
    emit viewChanged();
    // A task shown before the view came gets its pills now.
    if (_view && !_v.uid.isEmpty())
        reloadPills();
}

void TaskPanelController::setEditing(bool editing)
{
    if (_editing == editing)
        return;
    _editing = editing;
    emit editingChanged();
}

void TaskPanelController::setPickersOpen(bool open)
{
    if (_pickersOpen == open)
        return;
    _pickersOpen = open;
    emit pickersOpenChanged();
}

void TaskPanelController::setStyle(bool dark, bool inPlacePickers)
{
    if (dark == _dark && inPlacePickers == _inPlacePickers)
        return;
    _dark = dark;
    _inPlacePickers = inPlacePickers;
    emit styleChanged();
}

void TaskPanelController::commitEdit()
{
    emit commitEditRequested();
}

void TaskPanelController::endEdit()
{
    emit endEditRequested();
}

void TaskPanelController::editTitle()
{
    emit editTitleRequested();
}

void TaskPanelController::focusSubtaskField()
{
    emit subtaskFieldRequested();
}

bool TaskPanelController::closePickers()
{
    if (!_pickersOpen)
        return false;
    emit closePickersRequested();
    return true;
}
