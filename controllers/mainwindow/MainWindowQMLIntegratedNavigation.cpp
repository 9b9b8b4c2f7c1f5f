// Which list the main window shows: every change of the shown list ends in
// projectSelectionChanged(type, uid, filter).
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"
#include "core/SpecialList.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "platform/XAOSXSupport.h"
#include "ui/AIQuickAddInspector.h"

#include <QAbstractItemModel>

namespace {
// The uid of a library tree's first row at depth 0 (a project or context,
// not a section or fixed entry); empty when there is none.
QString firstTopLevelUID(const ProjectListModel *tree)
{
    // Rows are tried from the top, and the first one at level 0 with a uid wins. With levels 1, 0,
    // 0 the second row is returned. A level cell without a number reads as 0, because toInt()
    // gives 0 on failure, so such a row counts as top level.
    for (int row = 0; row < tree->rowCount(); ++row) {
        if (tree->index(row, ProjectListModel::ColumnLevel).data(Qt::DisplayRole).toInt() != 0)
            continue;
        const QString uid = tree->index(row, ProjectListModel::ColumnUID).data(Qt::DisplayRole).toString();
        // A top-level row with no uid is passed over and the search goes on, so an empty result
        // means that no row qualified. goToUID relies on that to tell an empty tree from a filled
        // one.
        if (!uid.isEmpty())
            return uid;
    }
    return QString();
}

// The uids of the first releases and the lists that replaced them.
const QList<QPair<QString, QString>> &legacyListUIDs()
{
    // Each pair is old uid, then new uid, built once on the first call. goToProject walks the
    // whole table without stopping at a match, so a new uid must not reappear as the old uid of a
    // later row, or it would be replaced twice.
    static const QList<QPair<QString, QString>> table = {
        {SpecialList::LibraryReviewByDate, SpecialList::NextSteps},
        {SpecialList::LibraryReviewByDuration, SpecialList::ByDuration},
        {SpecialList::LibraryProjectDashboard, SpecialList::ProjectDashboard},
        {SpecialList::LibraryReviewSomeday, SpecialList::Someday},
        {SpecialList::LibraryReviewFlagged, SpecialList::Important},
        {SpecialList::LibraryReviewAll, SpecialList::Everything},
        {SpecialList::LibraryReviewRepeating, SpecialList::Repeating},
    };
    return table;
}

} // namespace

// The other overloads and the goTo commands end here. The uid is settled first, because grouping,
// reload, quick-add target and activity all depend on it. The selection is cleared only after the
// dock has loaded the new rows. Without a dock or a map nothing changes at all.
void MainWindowQMLIntegrated::projectSelectionChanged(const QString &typeIdentifier, const QString &loadByUID,
                                                      const QString &loadFilter)
{
    xaDebug() << "void MainWindowQMLIntegrated::projectSelectionChanged(QString, QString, QString)" << typeIdentifier
              << loadByUID << loadFilter;
    AIActionDockWidget *dock = _actionDockWidget;
    AIActionMapWidget *map = actionMapWidget();
    if (!dock || !map)
        return;
    // The list's settings are read through one QSettings.
    const XASharedSettings settings;
    map->prepareModelChange();
    dock->resetSearch(false);
    // Only "C" and "S" are told apart. Any other type, including the empty one that an invalid
    // index yields, loads as a project, and so do the fixed lists, which goToUID sends as "P".
    const int loadFlag = typeIdentifier == QLatin1String("C")   ? ActionModel::LoadByContextUID
                         : typeIdentifier == QLatin1String("S") ? ActionModel::LoadBySharedProjectUID
                                                                : ActionModel::LoadByProjectUID;
    // The list opens without a task-kind filter: the View menu's filter
    // items show it off.
    if (_menus.hasActions())
        _viewOptions->setAIDFilterChecks(0);
    // From here on the local uid counts, not loadByUID: the check below may swap it for the inbox,
    // and the later steps must all see the same list.
    QString uid = loadByUID;
    // A project that is gone (never stored, or deleted since a link or the
    // history named it) shows the inbox.
    if (loadFlag == ActionModel::LoadByProjectUID) {
        ActionModel *model = dock->model();
        // Both tests must pass for the uid to be kept: the project exists and is not reported as
        // gone. Fixed lists loaded as "P" go through this too, so projectExists has to accept
        // their uids or they would open as the inbox. Contexts and shared projects are not
        // checked, and without a model the uid is kept as given.
        if (model && (!model->projectExists(uid) || !model->goneListUIDs({uid}, false).isEmpty()))
            uid = SpecialList::Inbox;
    }
    // Asked after the inbox fallback, so a project that is gone opens with the inbox's grouping
    // and not with its own.
    const int grouping = dock->defaultGroupingStyleForProject(uid);
    // loadFilter narrows the list, for example to one day when goToReviewNextStepsForDate passes a
    // date. It is empty for ordinary projects and contexts.
    dock->reloadItemsBySelection(uid, true, loadFlag, 0, itemSorting(), loadFilter, grouping);
    map->deselectAll(QString());
    // The quick-add window (not the popover) follows the shown list without
    // showing itself: a project or shared project, else the inbox; a shared
    // project the user may only read sends new tasks to the inbox.
    if (AIQuickAddInspector *quickAdd = _desktop->quickAddWindow()) {
        // The inbox is the starting value, so a context list, or a type that is neither "P" nor
        // "S", leaves new tasks there without a further test.
        QString target = SpecialList::Inbox;
        if ((typeIdentifier == QLatin1String("P") || typeIdentifier == QLatin1String("S"))
            && !XAHelper::isProjectReadOnly(dock->model(), false, uid))
            target = uid;
        quickAdd->showForProject(target, false, 0, 0, false);
    }
    // The invalid index stands for no selected item, which matches the map after deselectAll.
    itemSelectionChanged(QModelIndex(), true, false);
    if (_osxSupport)
        _osxSupport->updateActivityWithUID(uid, typeIdentifier);
}

void MainWindowQMLIntegrated::projectSelectionChanged(const QString &typeIdentifier, const QString &loadByUID)
{
    projectSelectionChanged(typeIdentifier, loadByUID, QString());
}

// Turns a library row into a type and a uid. The type is always read from the row, while a uid
// given by the caller takes precedence over the row's own.
void MainWindowQMLIntegrated::projectSelectionChanged(const QModelIndex &qmi, const QString &uid)
{
    // An invalid index has a null model. The type then stays empty and the list is loaded as a
    // project by the given uid.
    const QAbstractItemModel *model = qmi.model();
    // Column 1 holds the type and column 2 the uid. Both are read from the index's row under the
    // same parent, so qmi may point to any column of that row.
    const QString type = model ? model->index(qmi.row(), 1, qmi.parent()).data(Qt::DisplayRole).toString() : QString();
    QString loadByUID = uid;
    if (loadByUID.isEmpty() && model)
        loadByUID = model->index(qmi.row(), 2, qmi.parent()).data(Qt::DisplayRole).toString();
    projectSelectionChanged(type, loadByUID, QString());
}

void MainWindowQMLIntegrated::projectSelectionChanged(const QModelIndex &qmi)
{
    projectSelectionChanged(qmi, QString());
}

// Takes the current and the previous index, the argument pair of QItemSelectionModel's
// currentChanged signal. Only the new index matters here.
void MainWindowQMLIntegrated::projectSelectionChanged(const QModelIndex &qmi, const QModelIndex &old)
{
    Q_UNUSED(old)
    projectSelectionChanged(qmi);
}

// Shows a list by uid or, with selectFirstChild, the first entry below it. If no entry is found,
// the uid itself is shown. The result is loaded as type "P", except for a first context, which
// needs "C" to be looked up as a context.
void MainWindowQMLIntegrated::goToUID(const QString &projectUID, const QString &selectionOptions, bool selectFirstChild)
{
    xaDebug() << "void MainWindowQMLIntegrated::goToUID(QString, QString, bool)" << projectUID << selectionOptions
              << selectFirstChild;
    QString uid = projectUID;
    AIActionMapWidget *map = actionMapWidget();
    // The project and context trees hold their rows at the top level, with
    // no node of their own: "Projects" and "Contexts" show the tree's first
    // project or context (a context as a context list), and the tree itself
    // only when it is empty.
    if (selectFirstChild && map && (uid == SpecialList::Projects || uid == SpecialList::Contexts)) {
        const bool contexts = uid == SpecialList::Contexts;
        ProjectListModel *tree = contexts ? map->contextModel() : map->projectModel();
        // This shortcut is only for a tree without a node for the uid. If the node exists, or the
        // tree is empty, control falls through to the general lookup below.
        if (tree && !tree->indexForUID(uid).isValid()) {
            const QString first = firstTopLevelUID(tree);
            if (!first.isEmpty()) {
                projectSelectionChanged(contexts ? QStringLiteral("C") : QStringLiteral("P"), first, QString());
                return;
            }
        }
    }
    if (selectFirstChild && map && map->projectModel()) {
        ProjectListModel *library = map->projectModel();
        const QModelIndex node = library->indexForUID(uid);
        // The library tree is flat: a node's children are the rows after it
        // with a deeper level.
        if (node.isValid()) {
            // A real child row is tried first, in case the model nests its rows. Only without one
            // are the levels compared.
            const QModelIndex first = library->index(0, 0, node);
            if (first.isValid()) {
                const QString child = library->index(first.row(), 2, node).data(Qt::DisplayRole).toString();
                if (!child.isEmpty())
                    uid = child;
            } else {
                // Say the node is at row 4 with level 0. If row 5 has level 1, it is the first
                // child and its uid is taken. If row 5 has level 0 too, the node has no children
                // and its own uid stays.
                const int level = library->index(node.row(), ProjectListModel::ColumnLevel, node.parent())
                                      .data(Qt::DisplayRole).toInt();
                const QModelIndex next = library->index(node.row() + 1, ProjectListModel::ColumnLevel, node.parent());
                // The validity test covers a node in the last row, which has no row after it.
                if (next.isValid() && next.data(Qt::DisplayRole).toInt() > level) {
                    const QString child =
                        library->index(next.row(), ProjectListModel::ColumnUID, node.parent()).data().toString();
                    if (!child.isEmpty())
                        uid = child;
                }
            }
        }
    }
    projectSelectionChanged(QStringLiteral("P"), uid, QString());
}

// The uid passes through ordered steps: old uids are renamed, fixed lists go to their commands,
// then tomorrow and the review prefix are tried, and whatever is left is opened as a plain uid.
// Renaming has to come first so that old uids reach the commands: LibraryReviewByDuration becomes
// ByDuration and runs goToReviewDuration.
void MainWindowQMLIntegrated::goToProject(const QString &requested)
{
    xaDebug() << "void MainWindowQMLIntegrated::goToProject(QString uid)" << requested;
    QString uid = requested;
    for (const auto &legacy : legacyListUIDs()) {
        if (uid == legacy.first)
            uid = legacy.second;
    }
    using Slot = void (MainWindowQMLIntegrated::*)();
    // The commands are called in place of goToUID because they also switch the library tab. A list
    // added here needs a slot without arguments; one that needs an argument, like tomorrow's date,
    // is handled after the loop.
    static const QList<QPair<QString, Slot>> dispatch = {
        {SpecialList::Inbox, &MainWindowQMLIntegrated::goToInbox},
        {SpecialList::Overdue, &MainWindowQMLIntegrated::goToReviewOverdue},
        {SpecialList::Everything, &MainWindowQMLIntegrated::goToReviewEverything},
        {SpecialList::Flagged, &MainWindowQMLIntegrated::goToReviewFlagged},
        {SpecialList::Important, &MainWindowQMLIntegrated::goToReviewImportant},
        {SpecialList::Urgent, &MainWindowQMLIntegrated::goToReviewUrgent},
        {SpecialList::UrgentAndImportant, &MainWindowQMLIntegrated::goToReviewUrgentAndImportant},
        {SpecialList::Priority, &MainWindowQMLIntegrated::goToReviewPriority},
        {SpecialList::Repeating, &MainWindowQMLIntegrated::goToReviewRepeating},
        {SpecialList::ByDuration, &MainWindowQMLIntegrated::goToReviewDuration},
        {SpecialList::ProjectDashboard, &MainWindowQMLIntegrated::goToProjectDashboard},
        // My Day's Today and Tomorrow commands open those days.
        {SpecialList::Today, &MainWindowQMLIntegrated::goToReviewNextStepsToday},
    };
    for (const auto &row : dispatch) {
        if (uid == row.first) {
            (this->*row.second)();
            return;
        }
    }
    if (uid == SpecialList::Tomorrow) {
        // Tomorrow is shown as the next steps list filtered by a date. addDays carries over month
        // ends, so January 31 gives a text ending in 02-01.
        goToReviewNextStepsForDate(XAClock::today().addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    // The 15 must agree with the length of ReviewPrefix: with a longer or shorter prefix, longer
    // uids starting with it would no longer match.
    if (uid.left(15) == SpecialList::ReviewPrefix) {
        goToUID(SpecialList::NextSteps, uid, false);
        return;
    }
    goToUID(uid);
}

void MainWindowQMLIntegrated::goToContext(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::goToContext(QString uid)" << uid;
    // goToContexts switches to the contexts tab but also shows the first context, or the tree
    // itself. The wanted context must therefore be loaded afterwards, or it would be replaced at
    // once.
    goToContexts();
    projectSelectionChanged(QStringLiteral("C"), uid, QString());
}

void MainWindowQMLIntegrated::goToReviewNextStepsForDate(const QString &sqlDate)
{
    xaDebug() << "void MainWindowQMLIntegrated::goToReviewNextStepsForDate(QString sqlDate)" << sqlDate;
    if (AIActionMapWidget *map = actionMapWidget())
        map->selectLibraryTab(0);
    // Calls projectSelectionChanged directly, since goToUID always passes an empty filter and the
    // date would be lost.
    projectSelectionChanged(QStringLiteral("P"), SpecialList::NextSteps, sqlDate);
}

// The fixed commands: a library tab, then the list.
#define QM_FIXED_LIST(slot, tab, uid, first)                                                                           \
    void MainWindowQMLIntegrated::slot()                                                                               \
    {                                                                                                                  \
        xaDebug() << "void MainWindowQMLIntegrated::" #slot "()";                                                      \
        if (AIActionMapWidget *map = actionMapWidget())                                                                \
            map->selectLibraryTab(tab);                                                                                \
        goToUID(uid, QString(), first);                                                                                \
    }

// The number is the library tab: 0 for the inbox and review lists, 1 for projects, completed and
// trash, 2 for contexts. The last argument is true only for projects and contexts, where goToUID
// then opens the first entry. goToReviewFlagged and goToReviewImportant open the same list.
QM_FIXED_LIST(goToInbox, 0, SpecialList::Inbox, false)
QM_FIXED_LIST(goToReviewNextSteps, 0, SpecialList::NextSteps, false)
QM_FIXED_LIST(goToReviewNextStepsToday, 0, SpecialList::Today, false)
QM_FIXED_LIST(goToReviewNextStepsForCurrentWeek, 0, SpecialList::ThisWeek, false)
QM_FIXED_LIST(goToReviewOverdue, 0, SpecialList::Overdue, false)
QM_FIXED_LIST(goToReviewEverything, 0, SpecialList::Everything, false)
QM_FIXED_LIST(goToReviewFlagged, 0, SpecialList::Important, false)
QM_FIXED_LIST(goToReviewImportant, 0, SpecialList::Important, false)
QM_FIXED_LIST(goToReviewUrgent, 0, SpecialList::Urgent, false)
QM_FIXED_LIST(goToReviewUrgentAndImportant, 0, SpecialList::UrgentAndImportant, false)
QM_FIXED_LIST(goToReviewPriority, 0, SpecialList::Priority, false)
QM_FIXED_LIST(goToReviewRepeating, 0, SpecialList::Repeating, false)
QM_FIXED_LIST(goToReviewDuration, 0, SpecialList::ByDuration, false)
QM_FIXED_LIST(goToProjectDashboard, 0, SpecialList::ProjectDashboard, false)
QM_FIXED_LIST(goToProjects, 1, SpecialList::Projects, true)
QM_FIXED_LIST(goToCompleted, 1, SpecialList::Completed, false)
QM_FIXED_LIST(goToTrash, 1, SpecialList::Trash, false)
QM_FIXED_LIST(goToContexts, 2, SpecialList::Contexts, true)

#undef QM_FIXED_LIST

void MainWindowQMLIntegrated::goToReviewForTask(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::goToReviewForTask(QString uid)" << uid;
    if (AIActionMapWidget *map = actionMapWidget())
        map->selectLibraryTab(0);
    // The list has to be loaded before the task is looked up, because revealTaskInShownList
    // searches the current model.
    goToUID(SpecialList::NextSteps, QString(), false);
    // The reminder's task is selected and brought into view when the list
    // holds it.
    revealTaskInShownList(uid);
}

void MainWindowQMLIntegrated::goToProjectKeepingTask(const QString &uid)
{
    AIActionMapWidget *map = actionMapWidget();
    // Read before goToProject, because loading the new list clears the map's selection. Without a
    // map the uid is empty and nothing is revealed afterwards.
    const QString task = map ? map->currentUID() : QString();
    goToProject(uid);
    revealTaskInShownList(task);
}

// Does nothing when the task is not in the shown list, so callers may pass a uid without checking
// that the new list holds it.
void MainWindowQMLIntegrated::revealTaskInShownList(const QString &taskUID)
{
    AIActionMapWidget *map = actionMapWidget();
    ActionModel *model = currentModel();
    // Section and header rows carry special uids: no task to show.
    if (!map || !model || taskUID.isEmpty() || taskUID.startsWith(SpecialList::GlobalPrefix)
        || taskUID.startsWith(SpecialList::InternalPrefix) || !model->indexForUID(taskUID, QString()).isValid())
        return;
    map->selectItemByUID(taskUID, false);
    map->ensureVisible(map->nodeForUID(taskUID));
}

int MainWindowQMLIntegrated::itemSorting() const
{
    AIActionMapWidget *map = actionMapWidget();
    // The map's sorting is handed to each reload, so it carries over from one list to the next. 0
    // is used when there is no map.
    return map ? map->itemSorting() : 0;
}

void MainWindowQMLIntegrated::_reloadCurrentProjectSelection()
{
    xaDebug() << "void MainWindowQMLIntegrated::_reloadCurrentProjectSelection()";
    AIActionDockWidget *dock = _actionDockWidget;
    if (!dock)
        return;
    // The display mode is recorded before the reload and applied again after it. Asking the dock
    // afterwards would give whatever mode the reload left behind.
    const bool list = dock->displaysAsList();
    const bool listPreview = dock->displaysAsListWithPreview();
    const bool mindMap = dock->displaysAsMap();
    const bool mindMapPreview = dock->displaysAsMapWithPreview();
    const bool wbs = dock->displaysAsWBS();
    const bool wbsPreview = dock->displaysAsWBSWithPreview();
    dock->reloadWithFilterApplied(true, false);
    // The tests use the recorded flags, so a view call here cannot influence the ones that follow.
    // If no flag was set, the dock keeps the view it has after the reload.
    if (list)
        dock->viewAsList();
    if (listPreview)
        dock->viewAsListWithPreview();
    if (mindMap)
        dock->viewAsMap(AIActionMapWidget::XA_MapStyles(0));
    if (mindMapPreview)
        dock->viewAsMapWithPreview(AIActionMapWidget::XA_MapStyles(0));
    // The WBS view is the same map view with style 1, where the mind map uses style 0.
    if (wbs)
        dock->viewAsMap(AIActionMapWidget::XA_MapStyles(1));
    if (wbsPreview)
        dock->viewAsMapWithPreview(AIActionMapWidget::XA_MapStyles(1));
}
