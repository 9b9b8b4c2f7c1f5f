// Change propagation: when one view changes data, the library counters,
// the shown list, the list header, the badge and My Day follow.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"

#include "core/AppGlobals.h"
#include "core/XANotices.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "ui/XAMyDayHandler.h"

#include <QTimer>

namespace {
// My Day lists tasks by their dates and states: a write in the window that
// changes a list's count or a task's date (completing, deleting, restoring,
// adding, rescheduling) has My Day rebuild its list, once per turn (hidden,
// it rebuilds when shown).
void scheduleMyDayRefresh(MainWindowQMLIntegrated *window)
{
    // The timer is found again by this name among the window's direct children, so the window owns
    // it and no member is needed. The lookup and setObjectName must use the same name, or each
    // call would make a further timer.
    const QString name = QStringLiteral("myDayRefreshTurn");
    auto *turn = window->findChild<QTimer *>(name, Qt::FindDirectChildrenOnly);
    if (!turn) {
        turn = new QTimer(window);
        turn->setObjectName(name);
        turn->setSingleShot(true);
        // With an interval of zero the timer fires once control is back in the event loop, after
        // the command that made the writes has returned.
        turn->setInterval(0);
        QObject::connect(turn, &QTimer::timeout, window,
                         [window]() { emit window->propagateChangesToAllProjects(); });
    }
    // A request made while the timer is active adds nothing: three count changes in one command
    // end in a single propagateChangesToAllProjects.
    if (!turn->isActive())
        turn->start();
}
} // namespace

// Collects the library rows whose counters a write may change: the selected one first, then the
// task's project and contexts as the current model reports them, then the list the task came from.
// With A selected, a task of project B in context C and A as the source, the result is A, B, C.
// Project and source are compared with the selection only, so the result is a list of rows to
// count, not a set.
QStringList MainWindowQMLIntegrated::libraryRecountList(const QString &selectedUID,
                                                       const QString &updatedActionItemUID,
                                                       const QString &sourceProjectUID) const
{
    QStringList uids{selectedUID};
    if (!updatedActionItemUID.isEmpty()) {
        if (ActionModel *model = currentModel()) {
            const QString project = model->getProjectUIDForActionUID(updatedActionItemUID);
            if (!project.isEmpty() && project != selectedUID)
                uids << project;
            const QStringList contexts = model->getContextUIDListForActionUID(updatedActionItemUID, QString());
            xaDebug() << "processing contexts:" << contexts;
            uids << contexts;
        }
    }
    if (!sourceProjectUID.isEmpty() && sourceProjectUID != selectedUID) {
        uids << sourceProjectUID;
        // With the Trash as the source, the Completed row is counted again too: selection A and
        // source Trash, without a task, give A, Trash, Completed.
        if (sourceProjectUID == SpecialList::Trash)
            uids << SpecialList::Completed;
    }
    return uids;
}

// Both arguments may be empty, and then only the selected row is counted again. Without a map the
// method ends early, and neither the badge nor My Day is scheduled.
void MainWindowQMLIntegrated::itemCountInCurrentListChanged(const QString &updatedActionItemUID,
                                                            const QString &sourceProjectUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::itemCountInCurrentListChanged(QString, QString)"
              << updatedActionItemUID << sourceProjectUID;
    AIActionMapWidget *map = actionMapWidget();
    if (!map)
        return;
    const QStringList uids = libraryRecountList(map->selectedLibraryUID(), updatedActionItemUID, sourceProjectUID);
    if (MainWindowLibraryCounts::readsOnWorker()) {
        // Counted on a worker in the badge's turn (every write of this
        // turn together), applied when read.
        _libraryCounts.ask(uids);
    } else {
        for (const QString &uid : uids)
            _libraryCounts.recountRow(uid);
    }
    scheduleAppBadgeUpdate();
    scheduleMyDayRefresh(this);
}

void MainWindowQMLIntegrated::itemCountForContextUIDChanged(const QString &contextUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::itemCountForContextUIDChanged(QString contextUID)" << contextUID;
    if (AIActionMapWidget *map = actionMapWidget()) {
        if (MainWindowLibraryCounts::readsOnWorker()) {
            // Counted on a worker in the badge's turn with the command's
            // other counters (a large context's count holds the window).
            _libraryCounts.ask({contextUID});
            // Only this branch schedules the badge, because the count asked for above is read in
            // the badge's turn; the other branch updates the counter through the map.
            scheduleAppBadgeUpdate();
        } else {
            map->updateContextCounterForUID(contextUID);
        }
        map->repaint();
        // Several contexts counted again in one command reload the bar once
        // (each reload walks the list's rows and reads their contexts).
        if (!_scopeBarReloadPending) {
            // The flag is set before the timer starts and cleared before the reload runs, so a
            // change that arrives during the reload can still ask for another one.
            _scopeBarReloadPending = true;
            QTimer::singleShot(0, this, [this]() {
                _scopeBarReloadPending = false;
                // The map is looked up again since this runs in a later turn: a pointer captured
                // earlier might no longer be the dock's map.
                if (AIActionMapWidget *shown = actionMapWidget())
                    shown->reloadScopeBarAfterChanges(false, true);
            });
        }
    }
}

void MainWindowQMLIntegrated::itemSelectionChanged(const QModelIndex &qmi, bool singleSelection, bool startEdit)
{
    xaDebug() << "void MainWindowQMLIntegrated::itemSelectionChanged(QModelIndex, bool, bool)" << qmi
              << singleSelection << startEdit;
    // Both overloads, by index and by UID, end in this one call; their arguments only go to the
    // log.
    updateMenuEdit();
}

void MainWindowQMLIntegrated::itemSelectionChanged(const QString &itemuid, bool singleSelection)
{
    xaDebug() << "void MainWindowQMLIntegrated::itemSelectionChanged(QString, bool)" << itemuid << singleSelection;
    updateMenuEdit();
}

// Reached from My Day's invalidateTask signal as well. It works on the model of the shown list
// only, and without a model the request is dropped.
void MainWindowQMLIntegrated::taskWithUIDInvalidated(const QString &taskUID, bool fullReloadIfNotFound)
{
    xaDebug() << "void MainWindowQMLIntegrated::taskWithUIDInvalidated(QString, bool)" << taskUID
              << fullReloadIfNotFound;
    if (ActionModel *model = currentModel())
        model->reloadItemWithUID(taskUID, fullReloadIfNotFound);
}

void MainWindowQMLIntegrated::projectWithUIDInvalidated(const QString &projectUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::projectWithUIDInvalidated(QString projectUID)" << projectUID;
    if (AIActionMapWidget *map = actionMapWidget())
        map->reloadProject(projectUID);
    // The badge is scheduled even when there is no map to reload the project in.
    scheduleAppBadgeUpdate();
}

void MainWindowQMLIntegrated::contextWithUIDInvalidated(const QString &contextuid)
{
    xaDebug() << "void MainWindowQMLIntegrated::contextWithUIDInvalidated(QString contextuid)" << contextuid;
    if (AIActionMapWidget *map = actionMapWidget())
        map->reloadContext(contextuid);
}

void MainWindowQMLIntegrated::reloadContexts()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadContexts()";
    // The empty UID names no single context; otherwise this is the call contextWithUIDInvalidated
    // makes for one.
    if (AIActionMapWidget *map = actionMapWidget())
        map->reloadContext(QString());
}

void MainWindowQMLIntegrated::recountItemsForAllContexts()
{
    reloadContexts();
}

void MainWindowQMLIntegrated::changePropagatorForTasks(const QString &modifiedTaskUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::changePropagatorForTasks(QString)" << modifiedTaskUID;
    // initMyDayViewController connects this signal to My Day's reload, which receives the UID.
    emit propagateChangesToTask(modifiedTaskUID);
}

void MainWindowQMLIntegrated::changePropagatorForProjects(const QString &modifiedProjectUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::changePropagatorForProjects(QString)" << modifiedProjectUID;
    // An empty UID stands for a change not tied to one project and goes out as the signal for all
    // projects, which My Day is connected to in initMyDayViewController. The signal for a single
    // project is not among those connected there.
    if (modifiedProjectUID.isEmpty())
        emit propagateChangesToAllProjects();
    else
        emit propagateChangesToProject(modifiedProjectUID);
}

void MainWindowQMLIntegrated::projectDataChanged(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::projectDataChanged(QString uid)" << uid;
    AIActionMapWidget *map = actionMapWidget();
    if (!map || !_actionDockWidget)
        return;
    // The root node is reloaded only if the changed project is the map's root. The top view and
    // the inspector values below are refreshed whichever project changed.
    if (map->rootNodeUID() == uid) {
        xaDebug() << "FOUND INDEX IN ACTIONMODEL";
        map->reloadRootNode();
    }
    _actionDockWidget->updateTopView();
    map->reloadValuesForCurrentSettingsInspector();
}

// The UID is read from column 2 of the changed row, whatever column the index points at: an index
// at row 4, column 0 leads to the text at row 4, column 2 under the same parent. An invalid index
// gives an empty UID. Unlike the overload taking a UID, this one leaves the settings inspector as
// it is.
void MainWindowQMLIntegrated::projectDataChanged(const QModelIndex &qmi, const QModelIndex &old)
{
    Q_UNUSED(old)
    const QString uid = qmi.isValid() && qmi.model()
                            ? qmi.model()->index(qmi.row(), 2, qmi.parent()).data(Qt::DisplayRole).toString()
                            : QString();
    xaDebug() << "CHECK ACTIONMODEL FOR PROJECT UID: " << uid;
    AIActionMapWidget *map = actionMapWidget();
    if (!map || !_actionDockWidget)
        return;
    if (map->rootNodeUID() == uid) {
        xaDebug() << "FOUND INDEX IN ACTIONMODEL";
        map->reloadRootNode();
    }
    _actionDockWidget->updateTopView();
}

// The UID is only logged: the top view and the inspector values are refreshed whichever context
// changed.
void MainWindowQMLIntegrated::contextDataChanged(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::contextDataChanged(QString uid)" << uid;
    if (_actionDockWidget)
        _actionDockWidget->updateTopView();
    if (AIActionMapWidget *map = actionMapWidget())
        map->reloadValuesForCurrentSettingsInspector();
}

void MainWindowQMLIntegrated::taskDataChanged(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::taskDataChanged(QString uid)" << uid;
    if (_actionDockWidget)
        _actionDockWidget->updateTopView();
    if (AIActionMapWidget *map = actionMapWidget()) {
        map->reloadTask(uid);
        map->loadInspectorValues();
    }
}

void MainWindowQMLIntegrated::itemDateChanged(const QString &itemUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::itemDateChanged(QString itemUID)" << itemUID;
    scheduleAppBadgeUpdate();
    scheduleMyDayRefresh(this);
    AIActionMapWidget *map = actionMapWidget();
    // The badge and My Day follow a date change in any list, but the dock gets its day break
    // update only while Next Steps is selected.
    if (map && _actionDockWidget && map->selectedLibraryUID() == SpecialList::NextSteps)
        _actionDockWidget->dayBreakUpdate(true);
}

void MainWindowQMLIntegrated::mapRequestsClosePicker()
{
    // The quick-add window's pickers close here once it exists.
    xaDebug() << "void MainWindowQMLIntegrated::mapRequestsClosePicker()";
}

void MainWindowQMLIntegrated::reloadAfterSync()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadAfterSync()";
    // While the start-up preparation runs, the whole reload is skipped, including the check for a
    // removed list.
    if (startupPrepIsRunning())
        return;
    AIActionMapWidget *map = actionMapWidget();
    // The project or context on screen that the sync (or a log-out)
    // removed: named before the library forgets it.
    const QString gone = shownListGone();
    // The project library's name is preferred, then the focus library's, then the map's current
    // title. If all are empty, or there is no map, the notice below uses its wording without a
    // name.
    QString goneTitle;
    if (!gone.isEmpty() && map) {
        // The library still holds its row until it reloads.
        for (ProjectListModel *library : {map->projectModel(), map->focusModel()}) {
            const QModelIndex row = library ? library->indexForUID(gone) : QModelIndex();
            if (goneTitle.isEmpty() && row.isValid())
                goneTitle = row.data(ProjectListModel::NameRole).toString();
        }
        if (goneTitle.isEmpty())
            goneTitle = map->currentTitle();
    }
    // A large library's counts are read on a worker, the library rebuilt
    // with them when they come.
    if (map)
        map->reloadLibraryAfterOutsideChange();
    if (!gone.isEmpty()) {
        // Nothing is added to a list that is gone: the Inbox is shown, and
        // the user is told why the list left the window.
        goToInbox();
        // The Inbox is opened before the notice appears, since the text says that it is already
        // shown.
        XAMessageSink::Message message;
        message.text = goneTitle.isEmpty() ? tr("The List Is Gone") : tr("“%1” Is Gone").arg(goneTitle);
        message.informativeText =
            tr("The list on screen is no longer in your library: it was removed on another device or by its "
               "owner, or it is no longer shared with you. The Inbox is shown instead.");
        message.confirmButton = tr("OK");
        globalShowNotice(message);
    } else if (_actionDockWidget) {
        // A large library's list is read on a worker: the window never
        // waits for it.
        _actionDockWidget->reloadAfterOutsideChange();
    }
    // My Day keeps a list of its own, so it is reloaded whether or not the shown list is gone.
    XAMyDayHandler *myday = mydayHandler();
    if (myday && myday->isVisible()) {
        xaDebug() << "MyDay Window is on screen > reloading";
        myday->reloadModelRequested(QString());
    }
}

// Returns the UID of the shown project or context if the model reports it gone, otherwise an empty
// string, which reloadAfterSync takes as "still there". An empty selection and UIDs with the
// global or internal prefix are sorted out before the model is asked.
QString MainWindowQMLIntegrated::shownListGone() const
{
    AIActionDockWidget *dock = _actionDockWidget;
    ActionModel *model = dock ? dock->model() : nullptr;
    if (!model)
        return QString();
    const QString uid = dock->currentSelectionUID();
    const int flag = dock->currentLoadFlag();
    if (uid.isEmpty() || uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix))
        return QString();
    // The model gets a list of one UID and returns those that are gone, so an empty answer means
    // the list still exists. The second argument is false for projects, shared or not, and true
    // for contexts.
    if (flag == ActionModel::LoadByProjectUID || flag == ActionModel::LoadBySharedProjectUID)
        return model->goneListUIDs({uid}, false).isEmpty() ? QString() : uid;
    if (flag == ActionModel::LoadByContextUID)
        return model->goneListUIDs({uid}, true).isEmpty() ? QString() : uid;
    return QString();
}

void MainWindowQMLIntegrated::reloadCurrentProjectSelection()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadCurrentProjectSelection()";
    // Each call starts its own timer of 10 ms. Nothing joins them as scheduleMyDayRefresh does, so
    // two quick calls reload twice.
    QTimer::singleShot(10, this, &MainWindowQMLIntegrated::_reloadCurrentProjectSelection);
}

// The model is asked from the dock on every call and not kept, so callers get the one in use now.
// They must test for null, which is the answer without a dock.
ActionModel *MainWindowQMLIntegrated::currentModel() const
{
    return _actionDockWidget ? _actionDockWidget->model() : nullptr;
}
