// Adding tasks by command and from outside requests.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/taskpanel/TaskPanelController.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XAFieldLimits.h"

#include <QItemSelectionModel>
#include <QSettings>
#include <QTimer>

namespace {
// Project given to tasks added from Next Steps, Completed or the Trash, so they are stored as open
// Inbox tasks.
const QString kInbox = SpecialList::Inbox;

// Decides whether a new task may be placed relative to the current row. A valid row is required
// because the project branch of addNewItem inserts beside or under it; a project list with no
// current row therefore takes the general branch. Uids shorter than nine characters, uids starting
// with the internal prefix, Completed and the Trash do not count as projects, even under a project
// load flag.
bool isProjectList(const QString &uid, int loadFlag, const QModelIndex &current)
{
    return current.isValid()
           && (loadFlag == ActionModel::LoadByProjectUID || loadFlag == ActionModel::LoadBySharedProjectUID)
           && uid.size() >= 9 && uid.left(8) != SpecialList::InternalPrefix && uid != SpecialList::Completed
           && uid != SpecialList::Trash;
}

// Writes one field of a loaded row through the model (with its change row).
void writeField(ActionModel *model, const QString &uid, const QString &field, const QVariant &value)
{
    // The row is looked up by uid for each write, so no index has to survive the insert or an
    // earlier write. A task that is not loaded gives an invalid index and nothing is written.
    const QModelIndex row = model->indexForUID(uid, QString());
    if (!row.isValid())
        return;
    model->setData(row.sibling(row.row(), ActionModel::getColumnFromFieldName(field)), value, Qt::EditRole);
}
} // namespace

// Adds one task where the shown list and map style call for it and returns its uid, or an empty
// string when nothing was added; callers test that before touching the new task. addAtLevel counts
// only in project lists: 0 is a subtask of the current row, 1 a sibling, 2 the top level of its
// section, and a negative value takes the stored setting.
QString AIActionDockWidget::addNewItem(int aidType, int addAtLevel, bool autoEdit, QString title, bool autoUpdate)
{
    xaDebug() << "QString AIActionDockWidget::addNewItem(int, int, bool, QString, bool)" << aidType << addAtLevel
              << autoEdit << title << autoUpdate;
    ActionModel *model = this->model();
    AIActionMapWidget *map = mapWidget();
    if (!model || !map)
        return QString();
    // The field writes below do not redraw one by one; every exit turns
    // the view's reload back on.
    map->disableAutoReload();
    // List, load flag and current row are read once, before the insert, so the checks and the
    // placement below all work from the same state.
    const QString listUID = currentSelectionUID();
    const int loadFlag = currentLoadFlag();
    const QModelIndex current = currentIndex();
    QString uid;

    if (listUID == SpecialList::NextSteps) {
        // One insert into the Inbox with the day of the bar: the task takes
        // none of the presets of a project shown in the list.
        const QDateTime day = map->getDateTimeForDayPickerSelection();
        xaDebug() << "ADD NEW ITEM WITH CALENDAR DATE SET on date selection:" << day;
        uid = model->appendRowAsSibling(-1, QModelIndex(), aidType, title, QString(),
                                        XAHelper::qDateTimeToSQLDate(day), kInbox, true);
        if (autoUpdate)
            map->reloadTaskmap(true, uid, autoEdit);
        emit itemCountInListChanged(uid, QString());
        emit deactivateFirstRun();
        map->enableAutoReload();
        xaDebug() << "Add new Item as Sibling completed 2.";
        return uid;
    }

    const bool kanban = map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN;
    const bool projectList = !kanban && isProjectList(listUID, loadFlag, current);
    // Wider than projectList on purpose: a project list without a current row still needs the
    // write check, though its task is placed by the general branch.
    const bool mayBeShared = kanban || projectList || loadFlag == ActionModel::LoadByProjectUID
                             || loadFlag == ActionModel::LoadBySharedProjectUID;
    // Must stay ahead of every insert below, so a read-only project refuses the task before
    // anything is stored.
    if (mayBeShared && XAHelper::isProjectReadOnly(model, false, listUID)) {
        xaDebug() << (kanban ? "KANBAN READ ONLY > BAILING OUT"
                             : projectList ? "PROJECT READ ONLY > BAILING OUT" : "SHARED PROJECT READ ONLY > BAILING OUT");
        map->enableAutoReload();
        return QString();
    }

    if (kanban) {
        xaDebug() << "ADD TO KANBAN";
        const QString card = map->currentUID();
        // The lane comes from the selected card, so the new card appears in the same lane. With no
        // card selected, or a card without a lane, no lane is set here.
        const QString lane = card.isEmpty() ? QString() : model->getSwimLaneUIDForTaskUID(card);
        uid = model->appendRowAsSibling(-1, current, aidType, title, QString(), QString(), QString(), true);
        if (!uid.isEmpty() && !lane.isEmpty())
            model->setSwimLaneForTaskUID(lane, uid);
    } else if (projectList) {
        xaDebug() << "ADD TO PROJECT";
        // A negative level means the caller has no preference. For example, addAndEdit passes -1;
        // with nothing stored the setting gives 0 and the task becomes a subtask of the current
        // row, while a stored 2 puts it at the section's top level.
        if (addAtLevel < 0)
            addAtLevel = QSettings().value(QStringLiteral("displayTaskListAddTaskBehaviour"), 0).toInt();
        if (addAtLevel == 2)
            uid = model->appendRowAsSibling(-1, model->sectionHeaderForIndex(current), aidType, title, QString(),
                                            QString(), QString(), true);
        else if (addAtLevel == 1)
            uid = model->appendRowAsSibling(-1, current, aidType, title, QString(), QString(), QString(), true);
        else if (addAtLevel == 0)
            uid = model->appendRowAsChild(1, current, aidType, title, QString(), QString(), QString(), true);
    } else {
        xaDebug() << "ADD TO SPECIAL " << loadFlag;
        if (loadFlag == ActionModel::LoadByContextUID) {
            xaDebug() << "ADD TO CONTEXT";
            uid = model->appendRowAsSibling(-1, model->sectionHeaderForIndex(current), aidType, title, QString(),
                                            QString(), QString(), true);
        } else {
            // A task added while Completed or the Trash is shown is an open
            // task: it goes to the Inbox, not under those lists.
            const bool archive = listUID == SpecialList::Completed || listUID == SpecialList::Trash;
            uid = model->appendRowAsSibling(-1, QModelIndex(), aidType, title, QString(), QString(),
                                            archive ? kInbox : QString(), true);
        }
        // The new task gets the value the shown special list stands for, otherwise it would lack
        // what that list collects. Adding in UrgentAndImportant, for instance, stores 3 in
        // flagged, while Flagged and Important both store 1. These writes need the uid, so they
        // follow the insert.
        if (!uid.isEmpty()) {
            if (listUID == SpecialList::Flagged || listUID == SpecialList::Important)
                writeField(model, uid, QStringLiteral("flagged"), 1);
            else if (listUID == SpecialList::Urgent)
                writeField(model, uid, QStringLiteral("flagged"), 2);
            else if (listUID == SpecialList::UrgentAndImportant)
                writeField(model, uid, QStringLiteral("flagged"), 3);
            else if (listUID == SpecialList::Priority)
                writeField(model, uid, QStringLiteral("priority"), 3);
            else if (listUID == SpecialList::ByDuration) {
                // An empty duration means the bar offers no value to copy, and the task keeps the
                // one it was inserted with.
                const QString duration = dropDurationForCurrentView();
                if (!duration.isEmpty())
                    writeField(model, uid, QStringLiteral("duration"), duration);
            }
        }
    }

    // Sent even when no task was added; the project is then left empty instead of being looked up
    // for an empty uid.
    emit itemCountInListChanged(uid, uid.isEmpty() ? QString() : model->getProjectUIDForActionUID(uid));
    emit deactivateFirstRun();
    if (!uid.isEmpty()) {
        // Contexts are read back from the stored task, so the counter of each context it carries
        // after the insert is refreshed.
        for (const QString &context : model->getContextUIDListForActionUID(uid, QStringLiteral("ALL")))
            emit itemCountForContextUIDChanged(context);
    }
    // With autoUpdate false the caller gets the task without this explicit reload or in-place
    // editing.
    if (autoUpdate)
        map->reloadTaskmap(true, uid, autoEdit);
    map->enableAutoReload();
    xaDebug() << "Add new Item as Sibling completed 2.";
    return uid;
}

// Turns the index into a uid before anything is reloaded, since an index may not outlive a reload.
// An invalid index clears the selection.
void AIActionDockWidget::updateAndSelect(QModelIndex index, bool enableEdit)
{
    if (!index.isValid()) {
        deselectAll();
        return;
    }
    updateAndSelect(index.sibling(index.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString(), enableEdit);
}

// Redraws one task and makes it the only selected one. The old selection goes first, and the
// reload comes before the selection so that the selected row is the refreshed one.
void AIActionDockWidget::updateAndSelect(QString uid, bool enableEdit)
{
    AIActionMapWidget *map = mapWidget();
    if (!map)
        return;
    if (QItemSelectionModel *selection = map->selectionModel())
        selection->clearSelection();
    map->hideContextMenu();
    map->reloadTask(uid);
    map->selectItemByUID(uid, false);
    // Editing starts 100 ms later, after control has returned to the event loop. The map is the
    // timer's context object, so the call is dropped if the map is destroyed in the meantime.
    if (enableEdit)
        QTimer::singleShot(100, map, &AIActionMapWidget::edit);
}

// Stores a task handed over from outside and files it under targetUID. The result is false when
// the task is refused or not inserted, and also when the task exists but its attachment or note
// could not be stored.
bool AIActionDockWidget::addItemByOSService(QString title, QString note, QString targetUID, int option,
                                            bool parseNoteAsFilepath)
{
    xaDebug() << "bool AIActionDockWidget::addItemByOSService(QString, QString, QString, int, bool)" << title
              << targetUID << option << parseNoteAsFilepath;
    // Cleared first, so each early return below leaves the flag reporting failure and not the
    // result of an earlier request.
    _lastOutsideAddSaved = false;
    ActionModel *model = this->model();
    AIActionMapWidget *map = mapWidget();
    if (!model || !map)
        return false;
    if (XAHelper::isProjectReadOnly(model, true, targetUID))
        return false;
    // Compares the list that was asked for, not the project it resolves to: a request for the
    // shown context still counts as shown although its task is filed in the Inbox.
    const bool shown = targetUID == currentSelectionUID();
    // Filed as every add files: a context gives an Inbox task linked to it;
    // Completed, the Trash and special lists give Inbox tasks.
    QString context;
    const QString project = quickAddTarget(targetUID, &context);
    // Text from other programs (a hand-over, the desktop's Services) as a
    // task's columns take it.
    XAFieldLimits::clip(XAFieldLimits::Name, &title);
    // A file path is left at full length, because a shortened one would name a different file.
    if (!parseNoteAsFilepath)
        XAFieldLimits::clip(XAFieldLimits::Note, &note);
    const QString uid = model->appendRowAsSibling(-1, QModelIndex(), -1, title, QString(), QString(), project, shown);
    bool saved = !uid.isEmpty();
    if (!uid.isEmpty() && !context.isEmpty())
        model->addContextToUID(context, uid, QString());
    if (!uid.isEmpty()) {
        if (parseNoteAsFilepath) {
            if (!model->addAttachmentToUID(note, uid, 0)) {
                saved = false;
                XAQMLHelper dialog;
                dialog.execDialogForApplication(tr("Error adding attachment"), tr("Error adding attachment"),
                                                QString(), model->lastAttachmentError, QString(), QString(),
                                                tr("Close"));
                // Emptied once shown, so the text cannot turn up again with a later failure.
                model->lastAttachmentError.clear();
            }
        } else if (!note.isEmpty()) {
            // Stored with its change row, also for a list not on screen.
            saved = model->setValueForUID(uid, QStringLiteral("comment"), note);
        }
    }
    if (shown) {
        map->reload(true);
        // Looked up after the reload, as indexes taken before it may no longer be valid.
        const QModelIndex row = model->indexForUID(uid, QString());
        map->selectIndex(row);
        emit itemSelectionChanged(row, true, false);
        emit itemCountInListChanged(QString(), targetUID);
    } else {
        emit itemCountInListChanged(QString(), SpecialList::Inbox);
    }
    _lastOutsideAddSaved = saved;
    return saved;
}

// The work area's add button: a new task below the current one, edited in place.
void AIActionDockWidget::addAndEdit()
{
    addNewItem(-1, -1, true, QString(), true);
}

// The add button without in-place editing: the title is typed in the
// task inspector instead.
void AIActionDockWidget::addPlain(bool autoEditInInspector)
{
    // An empty uid means the add was refused; opening the inspector then would edit the title of
    // whichever task was current before.
    const QString uid = addNewItem(-1, -1, false, QString(), true);
    if (!uid.isEmpty() && autoEditInInspector)
        if (AIActionMapWidget *map = mapWidget())
            map->editInspectorTitle();
}

void AIActionDockWidget::addSubtaskOfCurrentTask()
{
    AIActionMapWidget *map = mapWidget();
    if (!map)
        return;
    const int style = map->mapStyle();
    // addNewItem honours level 0 only in its project branch. In the other lists and styles the
    // task would not land under the current one, so the panel's subtask field is used there.
    const bool inPlace = style != AIActionMapWidget::XA_MapStyle_KANBAN
                         && style != AIActionMapWidget::XA_MapStyle_Dashboard
                         && style != AIActionMapWidget::XA_MapStyle_Eisenhower
                         && isProjectList(currentSelectionUID(), currentLoadFlag(), currentIndex());
    if (!inPlace) {
        // The panel's subtask field takes the name.
        if (_taskPanel)
            _taskPanel->focusSubtaskField();
        return;
    }
    // The explicit 0 overrides the stored setting: even with 2 stored, the task becomes a subtask.
    const QString uid = addNewItem(-1, 0, false, QString(), true);
    if (!uid.isEmpty())
        map->editInspectorTitle();
}

// A top-level task in the current task's section, edited in place.
void AIActionDockWidget::addTopLevelAndEdit()
{
    // Level 2 has effect in project lists only; elsewhere addNewItem places the task by its own
    // rules for that list.
    addNewItem(-1, 2, true, QString(), true);
}

// An Action at the top level of the shown list; nothing is reloaded.
void AIActionDockWidget::addNewSubitem()
{
    xaDebug() << "Add new Item as Child:";
    ActionModel *model = this->model();
    if (!model)
        return;
    // The invalid parent index stands for the top level, so the current row plays no part.
    model->appendRowAsChild(1, QModelIndex(), 0, QString(), QString(), QString(), QString(), true);
    emit itemCountInListChanged(QString(), QString());
    xaDebug() << "Add new Item as Child completed.";
}

// A row changed by the task menu: its node is drawn again.
void AIActionDockWidget::update(QModelIndex index)
{
    if (index.isValid())
        if (AIActionMapWidget *map = mapWidget())
            map->update(index);
}
