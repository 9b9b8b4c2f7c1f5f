/*
 * Turns the edits of the task panel's controls into writes on the current task and points the
 * panel at the row to show. A control's value is checked or clamped here, then usually goes
 * through setFieldOfTask or dateChanged, which skip unchanged values and ask for write access
 * before the work area's commands write the row. Completion and flags run through TaskCommands
 * instead, and their result is handed to showCommandResult. After a write the matching node,
 * totals or panel lists are refreshed. The current row, map style and models are asked from the
 * work area on each call, so nothing about the task is kept between calls.
 */
#include "controllers/taskpanel/TaskPanelEdits.h"
#include "controllers/workarea/WorkAreaScene.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaCommands.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaSelection.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QSet>
#include <QSettings>

#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

namespace {

// QModelIndex hands out its model as const, so the cast is needed before writing through it. The
// result is null for an index without a model and for a model of another class.
ActionModel *modelOfIndex(const QModelIndex &index)
{
    return qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
}

} // namespace

// The work area is also the QObject parent and deletes this object, which is why _workArea is used
// without null checks.
TaskPanelEdits::TaskPanelEdits(AIActionMapWidget *workArea)
    : QObject(workArea), _workArea(workArea)
{
}

// Chooses by the open project, whereas rowModel chooses by map style: an Eisenhower view of an
// ordinary project gets model() here but the current panel's model there. The result can be null,
// so callers check it.
ActionModel *TaskPanelEdits::inspectorTargetModel() const
{
    if (_workArea->currentProjectUID() == SpecialList::ProjectDashboard)
        return _workArea->modelForCurrentPanel();
    return _workArea->model();
}

ActionModel *TaskPanelEdits::rowModel() const
{
    AIActionMapWidget *w = _workArea;
    return (w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
            || w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower)
        ? w->modelForCurrentPanel()
        : w->model();
}

// --- The panel's task -------------------------------------------------------------------

void TaskPanelEdits::loadInspectorValues()
{
    AIActionMapWidget *w = _workArea;
    if (!w->sceneRoot() || !w->taskPanel())
        return;
    // The dark flag is passed back as it is; only the picker setting is read anew, so a changed
    // preference takes effect at the next load.
    w->taskPanel()->setStyle(w->taskPanel()->darkStyle(), w->featureCheckInPlacePickerEnabled());
    QModelIndex index;
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard
        || w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        // In panel views the selection of the current panel comes first, and the work area's
        // current index serves only when that panel has none.
        QItemSelectionModel *selection = w->selectionModelForCurrentPanel();
        if (selection)
            index = selection->currentIndex();
        if (!index.isValid())
            index = w->currentIndex();
    } else if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        if (w->kanbanLastSelectionIndex().isValid() && w->kanbanLastSelectionIndex().model())
            index = w->kanbanLastSelectionIndex();
    } else if (w->selectionModel()) {
        // Several rows selected: the inspector keeps what it shows.
        const QModelIndexList rows = AIActionMapWidget::selectedRowsOf(w->selectionModel());
        if (rows.size() == 1)
            index = rows.first();
    }
    // Without a single clear row the panel is left alone instead of being emptied.
    if (!index.isValid())
        return;
    // The panel's values with its links, lane, picture and progress history
    // (read there once per load; none of them when the panel keeps them).
    w->taskPanel()->setTask(index);
}

void TaskPanelEdits::editTitle()
{
    if (_workArea->isTaskInspectorVisible() && _workArea->taskPanel())
        _workArea->taskPanel()->editTitle();
}

// --- One field of the current task ---------------------------------------------------------

void TaskPanelEdits::dateChanged(const QString &field, const QString &sqldts, bool updateProject)
{
    xaDebug() << "TaskPanelEdits::dateChanged" << field << sqldts << updateProject;
    AIActionMapWidget *w = _workArea;
    // A date arriving during a rebuild of the scene is dropped, not queued.
    if (w->scene()->rebuildInProgress())
        return;
    // A comment still being typed is saved first, ahead of the date write and the node reload that
    // follows it.
    if (w->hasPendingCommentEdit())
        w->saveCachedUpdate();
    // With updateProject the date belongs to the open project, not to a task. The three names
    // match the project's setters and another name writes nothing; the inspector's values are
    // reloaded in either case, even when the project can't be written.
    if (updateProject) {
        if (w->model() && w->canWriteProject(w->currentProjectUID())) {
            if (field == QLatin1String("review_dt"))
                w->model()->setProjectReviewDTSForProjectUID(w->currentProjectUID(), sqldts);
            else if (field == QLatin1String("start_dt"))
                w->model()->setProjectStartDTSForProjectUID(w->currentProjectUID(), sqldts);
            else if (field == QLatin1String("end_dt"))
                w->model()->setProjectEndDTSForProjectUID(w->currentProjectUID(), sqldts);
        }
        w->reloadValuesForProjectSettingsInspector();
        return;
    }
    ActionModel *m = inspectorTargetModel();
    const QModelIndex index = w->currentIndex();
    if (!m || !index.isValid())
        return;
    // An unknown field name gives a negative column and ends the call before anything is written.
    const int column = ActionModel::getColumnFromFieldName(field);
    if (column < 0)
        return;
    // The current index may stand in another column, so the field's own cell on the same row is
    // taken for the comparison. Equal text ends the call, which keeps a control that repeats its
    // value from causing a write.
    const QModelIndex cell = index.column() == column ? index : index.sibling(index.row(), column);
    if (cell.data(Qt::EditRole).toString() == sqldts)
        return;
    // Column 2 supplies the uid that the access check takes.
    if (!w->canModifyTask(index.sibling(index.row(), 2).data().toString()))
        return;
    // Empty text becomes a null string variant, which clears the date; other text is converted to
    // a QDateTime so the write gets a typed value.
    const QVariant value = sqldts.isEmpty() ? QVariant(QVariant::String)
                                            : QVariant(XAHelper::sqlDateToQDateTime(sqldts));
    // A refused write leaves the node as it is and announces no date change.
    if (!w->commands()->writeFieldOfRow(m, index, field, value))
        return;
    w->reloadNode(index);
    emit w->itemDateChanged();
}

void TaskPanelEdits::repeatStringChanged(const QString &repeatString)
{
    xaDebug() << "TaskPanelEdits::repeatStringChanged" << repeatString;
    AIActionMapWidget *w = _workArea;
    if (w->scene()->rebuildInProgress())
        return;
    const QModelIndex index = w->currentIndex();
    ActionModel *m = inspectorTargetModel();
    if (!index.isValid() || !m)
        return;
    // Column 20 is the cell of the "repeat" field written below; the number and the name have to
    // stay in step, or the unchanged check compares the wrong cell.
    const QModelIndex cell = index.sibling(index.row(), 20);
    if (cell.data(Qt::EditRole).toString() == repeatString)
        return;
    if (!w->canModifyTask(index.sibling(index.row(), 2).data().toString()))
        return;
    // An empty rule is written as a null string, the same way dateChanged clears a date.
    const QVariant value = repeatString.isEmpty() ? QVariant(QVariant::String) : QVariant(repeatString);
    if (!w->commands()->writeFieldOfRow(m, index, QStringLiteral("repeat"), value))
        return;
    w->reloadNode(index);
}

void TaskPanelEdits::selectionSetFieldToValue(const QString &field, const QVariant &value)
{
    xaDebug() << "TaskPanelEdits::selectionSetFieldToValue" << field << value;
    // With no current task the uid is empty, and setFieldOfTask returns at once.
    setFieldOfTask(_workArea->currentUID(), field, value);
}

// Works by uid, so the task need not be the current one. Access, field name, model and row are
// checked in turn, and a failure at one of them returns silently; callers get no result to test.
void TaskPanelEdits::setFieldOfTask(const QString &uid, const QString &field, const QVariant &value)
{
    AIActionMapWidget *w = _workArea;
    if (uid.isEmpty() || !w->canModifyTask(uid))
        return;
    const int column = ActionModel::getColumnFromFieldName(field);
    ActionModel *m = inspectorTargetModel();
    if (column < 0 || !m)
        return;
    const QModelIndex index = m->indexForUID(uid, QString());
    if (!index.isValid())
        return;
    // Both sides are compared as text, so a stored 3 equals an incoming "3", and a null value
    // equals an empty cell.
    const QModelIndex cell = index.sibling(index.row(), column);
    // An unchanged value writes nothing.
    if (cell.data(Qt::EditRole).toString() == value.toString())
        return;
    // The panel's row takes the stored value from the command's result.
    if (!w->commands()->writeFieldOfRow(m, index, field, value))
        return;
    w->update(index);
}

void TaskPanelEdits::selectedItemDurationChanged(int minutes)
{
    // Negative minutes count as none: -15 is stored as 0.
    selectionSetFieldToValue(QStringLiteral("duration"), QVariant(qMax(0, minutes)));
    _workArea->updateTopViewTotals();
}

void TaskPanelEdits::selectedItemProgressChanged(int progress)
{
    // Progress is clamped, not refused: 130 is stored as 100 and -5 as 0.
    selectionSetFieldToValue(QStringLiteral("progresspercent"), QVariant(qBound(0, progress, 100)));
    _workArea->updateTopViewTotals();
}

void TaskPanelEdits::selectedItemAIDChanged(int aid)
{
    // Kinds run from 0 to 2. A value outside is dropped rather than clamped, since the nearest
    // kind would be a different choice.
    if (aid < 0 || aid > 2)
        return;
    selectionSetFieldToValue(QStringLiteral("task_type"), QVariant(aid));
}

void TaskPanelEdits::selectedItemPriorityChanged(int priority)
{
    // Priorities run from 0 to 3; others are ignored.
    if (priority < 0 || priority > 3)
        return;
    selectionSetFieldToValue(QStringLiteral("priority"), QVariant(priority));
}

void TaskPanelEdits::selectedItemProtectionLevelChanged(int level)
{
    // Levels run from 0 to 5; others are ignored.
    if (level < 0 || level > 5)
        return;
    selectionSetFieldToValue(QStringLiteral("protectionlevel"), QVariant(level));
}

void TaskPanelEdits::selectedItemTitleChanged(const QString &title)
{
    const QString trimmed = title.trimmed();
    // A task keeps a title: an emptied field leaves the old one.
    if (trimmed.isEmpty())
        return;
    // The title is stored under the field name "name", without its outer blanks.
    selectionSetFieldToValue(QStringLiteral("name"), QVariant(trimmed));
}

// --- Progress reports ----------------------------------------------------------------------

void TaskPanelEdits::addProgress(const QString &uid, int percent, const QString &results)
{
    xaDebug() << "TaskPanelEdits::addProgress" << uid << percent;
    AIActionMapWidget *w = _workArea;
    if (w->readOnlyMode() || uid.isEmpty() || !w->canModifyTask(uid))
        return;
    // The report's author comes from the settings and is an empty string when that setting is
    // absent.
    const QString author = QSettings().value(QStringLiteral("prefPrivateCloudEmail"), QString()).toString();
    percent = qBound(0, percent, 100);
    if (w->currentProjectUID() != SpecialList::ProjectDashboard) {
        if (w->model())
            w->model()->addProgressForUID(uid, author, results, QString(), percent);
    } else {
        // On the dashboard the task lives in the current panel's model, so the report is added
        // there, and the row and its node are then refreshed explicitly.
        ActionModel *panel = w->modelForCurrentPanel();
        if (!panel)
            return;
        panel->addProgressForUID(uid, author, results, QString(), percent);
        const QModelIndex index = panel->indexForUID(uid, QString());
        if (index.isValid()) {
            panel->reloadItemAtIndex(index);
            w->update(index);
        }
    }
    w->updateTopViewTotals();
    // The inspector lists the new report.
    if (w->taskPanel() && w->taskPanel()->uid() == uid)
        w->taskPanel()->reloadProgressHistory();
}

// --- Values the panel's controls build -------------------------------------------------------

bool TaskPanelEdits::setDateTextForCurrentTask(const QString &field, const QString &text)
{
    // Only these three names are taken; dateChanged itself would accept any field that has a
    // column.
    static const QStringList fields{QStringLiteral("review_dt"), QStringLiteral("start_dt"), QStringLiteral("end_dt")};
    if (!fields.contains(field))
        return false;
    const QString trimmed = text.trimmed();
    // Empty text clears the date. True tells the caller that the text was understood, not that a
    // row changed, because dateChanged returns nothing.
    if (trimmed.isEmpty()) {
        dateChanged(field, QString(), false);
        return true;
    }
    QDateTime local = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Text in the form "yyyy-MM-dd HH:mm" is 16 characters long with the blank at index 10, so the
    // first 10 characters are the day and the time starts at 11. Other shapes fall through to the
    // date-only reading.
    if (!local.isValid() && trimmed.size() == 16 && trimmed.at(10) == QLatin1Char(' ')) {
        // A time the clocks skip (the spring change) moves on with them.
        const QDate day = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(trimmed.mid(11), QStringLiteral("HH:mm"));
        if (day.isValid() && time.isValid())
            local = XAHelper::wallClockDateTime(day, time);
    }
    if (!local.isValid()) {
        const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            return false;
        // A day without a time is set to 09:00 local time.
        local = QDateTime(day, QTime(9, 0));
    }
    // The local time travels as SQL date text, the form dateChanged compares with the cell and
    // parses again.
    dateChanged(field, XAHelper::qDateTimeToSQLDate(local), false);
    return true;
}

QString TaskPanelEdits::repeatStringForKind(const QString &kind, int interval, QDate anchor)
{
    // A missing anchor falls back to today, so the rule still names a real weekday or day.
    if (!anchor.isValid())
        anchor = QDate::currentDate();
    // The limit of 99 keeps the interval at two digits, as the rule's fixed-width form needs: 3
    // becomes "03" and 0 becomes "01".
    interval = qBound(1, interval, 99);
    const QString every = QStringLiteral("%1").arg(interval, 2, 10, QLatin1Char('0'));
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (kind == QLatin1String("d"))
        return QLatin1Char('d') + every;
    if (kind == QLatin1String("w")) {
        // Weekday flags, Sunday first.
        QString days(7, QLatin1Char('0'));
        // Qt counts Monday as 1 and Sunday as 7; modulo 7 moves Sunday to position 0. A Wednesday
        // (3) every two weeks gives "w02:0001000".
        days[anchor.dayOfWeek() % 7] = QLatin1Char('1');
        return QLatin1Char('w') + every + QLatin1Char(':') + days;
    }
    // The day is stored counting from zero: the 15th, monthly, gives "m01:0:14".
    if (kind == QLatin1String("m"))
        return QLatin1Char('m') + every + QStringLiteral(":0:") + two(anchor.day() - 1);
    // Month and day both count from zero: 15 March, yearly, gives "y01:0:02:14".
    if (kind == QLatin1String("y"))
        return QLatin1Char('y') + every + QStringLiteral(":0:") + two(anchor.month() - 1) + QLatin1Char(':')
            + two(anchor.day() - 1);
    // An unknown kind gives an empty rule, which repeatStringChanged would take as clearing the
    // repeat.
    return QString();
}

QString TaskPanelEdits::readableDuration(int minutes)
{
    // Zero or less reads as no duration and shows no text.
    if (minutes <= 0)
        return QString();
    return XAHelper::readableStringFromDurationString(QString::number(minutes), false);
}

// --- Subtasks ------------------------------------------------------------------------------

void TaskPanelEdits::addSubtaskForTask(QString projectUID, const QString &superUID, QString title)
{
    xaDebug() << "TaskPanelEdits::addSubtaskForTask" << projectUID << superUID << title;
    AIActionMapWidget *w = _workArea;
    title = title.trimmed();
    if (title.isEmpty() || superUID.isEmpty() || w->readOnlyMode() || !w->canModifyTask(superUID))
        return;
    ActionModel *m = rowModel();
    if (!m)
        return;
    // The subtask goes where its parent is.
    const QString project = m->getProjectUIDForActionUID(superUID);
    // The caller's project is used only when the model knows none for the parent.
    if (!project.isEmpty())
        projectUID = project;
    const QString newUID = m->addTaskInSwimLane(QString(), projectUID, title, superUID);
    if (newUID.isEmpty())
        return;
    emit w->itemCountInListChanged(newUID, projectUID);
    emit w->projectInvalidated(projectUID);
    QSet<QString> contexts;
    // The links of all types are read, so one context can turn up under several of them; the set
    // lets each context be announced once.
    for (const QStringList &entry : m->getContextRACIUIDListForActionUID(newUID, QStringLiteral("ALL"))) {
        const QString uid = entry.value(0);
        if (!uid.isEmpty() && !contexts.contains(uid)) {
            contexts.insert(uid);
            emit w->contextInvalidated(uid);
        }
    }
    // How much is refreshed depends on the view: the diagram styles reload the rows and lay the
    // map out again, the dashboard refreshes just the parent's row and node, and the rest reload
    // the parent task.
    switch (w->mapStyle()) {
    case AIActionMapWidget::XA_MapStyle_LRDiagram:
    case AIActionMapWidget::XA_MapStyle_WBS:
    case AIActionMapWidget::XA_MapStyle_Tree:
        m->reloadItems();
        w->reloadTaskmap(true, superUID, false);
        break;
    case AIActionMapWidget::XA_MapStyle_Dashboard: {
        const QModelIndex index = m->indexForUID(superUID, QString());
        if (index.isValid()) {
            m->reloadItemAtIndex(index);
            w->update(index);
        }
        break;
    }
    default:
        w->reloadTask(superUID);
        break;
    }
}

void TaskPanelEdits::toggleSubtaskCompleted(const QString &uid)
{
    xaDebug() << "TaskPanelEdits::toggleSubtaskCompleted" << uid;
    AIActionMapWidget *w = _workArea;
    if (uid.isEmpty() || !w->model() || w->readOnlyMode() || !w->canModifyTask(uid))
        return;
    ActionModel *m = w->activeModel();
    if (!m)
        return;
    TaskCommands::Options options = w->commands()->taskCommandOptions();
    // The check box completes a subtask with its open subtasks, without a
    // question (as completeItem does when asked to complete them).
    options.openSubtasks = TaskCommands::Options::OpenSubtasks::Complete;
    // The first run goes without confirmation. If it is refused because the task is a repeat
    // template, the user is asked, and a second run carries the confirmed flag.
    TaskCommandResult result = TaskCommands(m).toggleCompleted(uid, options);
    if (result.refusal == TaskCommandResult::Refusal::RepeatTemplate) {
        if (!w->commands()->confirmRepeatTemplateCompletion())
            return;
        // The list may have been replaced while the question was open.
        m = w->activeModel();
        if (!m || w->readOnlyMode())
            return;
        options.repeatTemplateConfirmed = true;
        result = TaskCommands(m).toggleCompleted(uid, options);
    }
    if (!result.changed())
        return;
    // An empty completed_dt in the result means the toggle opened the task again; only then can a
    // row or card be lacking in the view.
    const bool reopened = result.values.value(uid).value(QStringLiteral("completed_dt")).toString().isEmpty();
    // The rows, the undo records and the counts of the tasks' lists.
    w->commands()->showCommandResult(m, result, true);
    // The comparison relies on the order of the enum: the styles up to Tree are handled together
    // here, so a new style's position decides whether it joins them.
    if (reopened && w->mapStyle() <= AIActionMapWidget::XA_MapStyle_Tree) {
        // A reopened task that the list did not show (completed tasks
        // hidden) comes back with a reload of the list.
        bool nodeMissing = false;
        for (const QString &task : qAsConst(result.uids))
            nodeMissing = nodeMissing || !w->nodeForUID(task);
        // One task without a node is enough for the reload, and open pickers are closed before the
        // rows under them are replaced.
        if (nodeMissing) {
            w->closeAllPickers(nullptr, false);
            m->reloadItems();
            m->reload();
        }
    } else if (reopened && w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // A reopened task without a card rebuilds the board.
        if (!w->nodeForUID(uid) || !m->indexForUID(uid, QString()).isValid())
            w->reloadKanbanBoard(true);
    }
    // One count announcement: the task's lists and the completed list.
    emit w->itemCountInListChanged(uid, SpecialList::Completed);
}

// --- Flags ---------------------------------------------------------------------------------

void TaskPanelEdits::setFlagForItem(const QModelIndex &index, int flag)
{
    xaDebug() << "TaskPanelEdits::setFlagForItem" << flag;
    AIActionMapWidget *w = _workArea;
    if (w->readOnlyMode() || !index.isValid() || !index.model() || !w->makeEditable(index))
        return;
    // The uid is read before the row is looked up again, as it is what still identifies the task
    // if rows have moved.
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    ActionModel *m = rowModel();
    if (!m || uid.isEmpty())
        return;
    // The index may be older than the row: write the row of the uid.
    QModelIndex row = m->indexForUID(uid, QString());
    if (!row.isValid()) {
        // When the view's model does not list the task, the model the index came from is used
        // instead.
        ActionModel *own = modelOfIndex(index);
        if (!own)
            return;
        m = own;
        row = index;
    }
    // The row was made editable above (its write access checked).
    const TaskCommandResult result = TaskCommands(m).setFlag(uid, flag);
    if (!result.changed())
        return;
    w->commands()->showCommandResult(m, result);
    if (w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        // The task moves to the quadrant of its new flags and stays selected.
        w->reloadEisenhowerMatrix(false);
        w->selectItemByUID(uid, true);
    }
}

void TaskPanelEdits::setImportantForItem(const QModelIndex &index, bool important)
{
    if (!index.isValid())
        return;
    // setFlagForItem writes the whole value, so the present flags are read and only bit 1 is
    // changed: 2 becomes 3 when set, and 3 becomes 2 when cleared.
    const int flag = index.sibling(index.row(), col(TaskColumn::Flagged)).data().toInt();
    setFlagForItem(index, important ? (flag | 1) : (flag & ~1));
}

void TaskPanelEdits::setUrgentForItem(const QModelIndex &index, bool urgent)
{
    if (!index.isValid())
        return;
    // The same for bit 2, leaving the important bit alone: 1 becomes 3 when set, and 3 becomes 1
    // when cleared.
    const int flag = index.sibling(index.row(), col(TaskColumn::Flagged)).data().toInt();
    setFlagForItem(index, urgent ? (flag | 2) : (flag & ~2));
}

// --- Context links -------------------------------------------------------------------------

void TaskPanelEdits::removeContextForTypeFromItem(const QString &pillUID, const QString &pillType,
                                                  const QString &itemUID)
{
    xaDebug() << "TaskPanelEdits::removeContextForTypeFromItem" << pillUID << pillType << itemUID;
    AIActionMapWidget *w = _workArea;
    if (!w->model() || pillUID.isEmpty() || itemUID.isEmpty() || w->readOnlyMode() || !w->canModifyTask(itemUID))
        return;
    // If the model removes no link, the pills stay and no count is announced.
    if (!w->model()->removeContextFromUID(pillUID, itemUID, pillType))
        return;
    // The node's pills are rebuilt and their new number stored on it; a task without a node in the
    // view skips this, while the panel and the count below are still updated.
    if (QQuickItem *node = w->nodeForUID(itemUID))
        w->sceneLayout()->writeNodeProperty(node, "contextPillCount",
                                           w->reloadContextsForNode(node, itemUID, QStringLiteral("contextPillRect"),
                                                                    QStringLiteral("ALL"), true, false));
    // The panel reads its pills again only if it shows this very task, which need not be the one
    // whose pill was removed.
    if (w->taskPanel() && w->taskPanel()->uid() == itemUID)
        w->taskPanel()->reloadPills();
    emit w->itemCountForContextUIDChanged(pillUID);
}
