/*
 * Carries out the library's actions on the work area's three list models: focus, projects and
 * contexts. The panel supplies the selected tab (1 projects, 2 contexts, otherwise focus) and the
 * selected uid, and is told what to select afterwards. A model may be absent, so its pointer is
 * tested before use. Adding, renaming and deleting change a model first, then reload the lists or
 * views that show the same data. Renaming and deleting turn away the uids of the fixed sections
 * and lists. Deletions asked for from an entry's menu wait in a member until a short timer calls
 * back through the work area.
 */
#include "controllers/library/LibraryCommands.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/library/LibraryPanelController.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/PickerActionObject.h"
#include "models/ProjectListModel.h"
#include "models/XADashboardTileReader.h"

#include <QQuickItem>
#include <QSettings>
#include <QTimer>

namespace {
// Asks a destructive question; 1 only for the confirming button.
int askToDelete(const QString &title, const QString &informative, const QString &confirm)
{
    // The dialog lives only for this call. Callers compare the result with 1, so any other way of
    // closing it counts as a refusal.
    XAQMLHelper dialog(nullptr);
    return dialog.execDialogForApplication(title, title, informative, QString(), QString(),
                                           AIActionMapWidget::tr("Cancel"), confirm);
}

// The list of accepted filter names: sectionHeaderOptionChosen() drops whatever is not in it, such
// as the "-" of a separator. It is built once, on the first call.
const QStringList &quickAccessActions()
{
    static const QStringList actions{"QUICK_FLAGGED", "QUICK_RED",     "QUICK_YELLOW",
                                     "QUICK_UPCOMING", "QUICK_RUNNING", "QUICK_OVERDUE"};
    return actions;
}

// Tells only that the uid is not empty and carries neither reserved prefix. It does not say
// whether the entry is a project or a context, so the pickers also look the uid up in their model.
bool isUserUID(const QString &uid)
{
    return !uid.isEmpty() && !uid.startsWith(SpecialList::GlobalPrefix) && !uid.startsWith(SpecialList::InternalPrefix);
}
} // namespace

// The panel is the QObject parent and deletes this object; the work area is only pointed to and
// has to outlive it.
LibraryCommands::LibraryCommands(AIActionMapWidget *workArea, LibraryPanelController *panel)
    : QObject(panel), _workArea(workArea), _panel(panel)
{
}

// --- Adding ----------------------------------------------------------------------

void LibraryCommands::addProject(int category, bool createAsSubproject)
{
    xaDebug() << "void LibraryCommands::addProject" << category << createAsSubproject;
    ProjectListModel *projects = _workArea->projectModel();
    if (!projects)
        return;
    // An invalid parent index stands for the top level.
    QModelIndex parent;
    const bool onProjects = _panel->selectedLibraryTab() == 1;
    // The selected uid belongs to the tab on screen, so it can serve as parent only if that tab is
    // the projects one. With tab 2 shown and a context selected, parent stays invalid and the new
    // project goes to the top level. The tab is therefore read before it is switched below.
    if (createAsSubproject && onProjects) {
        const QString selected = _panel->selectedLibraryUID();
        if (!selected.isEmpty())
            parent = projects->indexForUID(selected);
    }
    if (!onProjects)
        _panel->selectLibraryTab(1);
    const QString uid =
        projects->appendRowAsChildReturningUID(1, parent, AIActionMapWidget::tr("untitled"), QString(), QStringLiteral("P"), category);
    // A failed insertion ends here; the switch to the projects tab stays in effect.
    if (uid.isEmpty())
        return;
    // From here on the project is addressed by uid: the parent index was taken before the reload
    // and is not used again.
    projects->reloadProjects();
    // The hue goes through the action model, so this step is skipped without one.
    // addSubprojectForProject() sets the same 165; change both together if new projects are to
    // start alike.
    if (_workArea->model())
        _workArea->model()->setProjectHueForProjectUID(uid, 165);
    // The new project is selected before the inspector opens and its title goes into editing, so
    // that these steps act on it and not on the earlier selection.
    _panel->projectSelectionChanged(uid, true);
    _panel->positionProjectViewAtEnd();
    _workArea->showLibraryInspector();
    _panel->editProjectInspectorTitle();
}

// Unlike addProject(), this leaves the tab, the selection and the inspector alone and hands the
// new uid to the caller. An empty result means that there was no model or that the insertion
// failed.
QString LibraryCommands::addSubprojectForProject(QString parentUID, const QString &title)
{
    xaDebug() << "QString LibraryCommands::addSubprojectForProject" << parentUID << title;
    ProjectListModel *projects = _workArea->projectModel();
    if (!projects)
        return QString();
    // An empty parent means the selected entry, not the top level. A caller that wants the top
    // level whatever is selected passes a fixed uid.
    if (parentUID.isEmpty())
        parentUID = _panel->selectedLibraryUID();
    QModelIndex parent;
    // "INTERNAL PROJECTS" (the section) and the fixed lists mean top level.
    if (!parentUID.isEmpty() && !ProjectListModel::isFixedLibraryUID(parentUID))
        parent = projects->indexForUID(parentUID);
    const QString uid = projects->appendRowAsChildReturningUID(1, parent, title, QString(), QStringLiteral("P"), 0);
    if (uid.isEmpty())
        return QString();
    projects->reloadProjects();
    if (_workArea->model())
        _workArea->model()->setProjectHueForProjectUID(uid, 165);
    return uid;
}

void LibraryCommands::addProjectSibling()
{
    xaDebug() << "void LibraryCommands::addProjectSibling()";
    ProjectListModel *projects = _workArea->projectModel();
    if (!projects)
        return;
    const QString selected = _panel->selectedLibraryUID();
    // Stays invalid when nothing or a fixed entry is selected, so the model gets no row to place
    // the new one beside.
    QModelIndex sibling;
    if (!selected.isEmpty() && !ProjectListModel::isFixedLibraryUID(selected))
        sibling = projects->indexForUID(selected);
    // Only success is reported, not the new uid, so the selection is not moved to the new project.
    if (projects->appendRowAsSibling(-1, sibling, AIActionMapWidget::tr("untitled"), QString(), QStringLiteral("P"), 0))
        projects->reloadProjects();
}

// Follows the steps of addProject() on the context model, with row type "C", a fixed category of 0
// and no hue.
void LibraryCommands::addContext(bool createAsSubcontext)
{
    xaDebug() << "void LibraryCommands::addContext" << createAsSubcontext;
    ProjectListModel *contexts = _workArea->contextModel();
    if (!contexts)
        return;
    QModelIndex parent;
    const bool onContexts = _panel->selectedLibraryTab() == 2;
    // As with projects, the selection is a usable parent only while its own tab is shown, and it
    // is read before the tab changes.
    if (createAsSubcontext && onContexts) {
        const QString selected = _panel->selectedLibraryUID();
        if (!selected.isEmpty())
            parent = contexts->indexForUID(selected);
    }
    if (!onContexts)
        _panel->selectLibraryTab(2);
    const QString uid =
        contexts->appendRowAsChildReturningUID(1, parent, AIActionMapWidget::tr("untitled"), QString(), QStringLiteral("C"), 0);
    if (uid.isEmpty())
        return;
    contexts->reloadContexts();
    // Selecting comes first so that the inspector and the title editing below concern the new
    // context.
    _panel->contextSelectionChanged(uid, true);
    _panel->positionProjectViewAtEnd();
    _workArea->showLibraryInspector();
    _panel->editContextInspectorTitle();
}

// --- Renaming --------------------------------------------------------------------

void LibraryCommands::updateProjectTitle(const QString &uid, const QString &title)
{
    xaDebug() << "void LibraryCommands::updateProjectTitle" << uid;
    ProjectListModel *projects = _workArea->projectModel();
    // Sections and fixed lists keep their names; a rename of one is dropped silently.
    if (!projects || ProjectListModel::isFixedLibraryUID(uid))
        return;
    const QModelIndex index = projects->indexForUID(uid);
    if (!index.isValid())
        return;
    // The index found by uid need not be in the name column. sibling() keeps row and parent and
    // changes only the column, which also works for nested rows.
    projects->setData(index.sibling(index.row(), ProjectListModel::ColumnName), title, Qt::EditRole);
    // The focus list shows joined and quick-access projects by name too.
    ProjectListModel *focus = _workArea->focusModel();
    // Tested first, because many projects have no row in the focus list; only the one row is read
    // again.
    if (focus && focus->indexForUID(uid).isValid())
        focus->reloadProjectFromDatabaseForUID(uid);
    _workArea->reload(true);
}

void LibraryCommands::updateContextTitle(const QString &uid, const QString &title)
{
    xaDebug() << "void LibraryCommands::updateContextTitle" << uid;
    ProjectListModel *contexts = _workArea->contextModel();
    if (!contexts || ProjectListModel::isFixedLibraryUID(uid))
        return;
    const QModelIndex index = contexts->indexForUID(uid);
    if (!index.isValid())
        return;
    // Same column step as for projects. The focus list is not touched here.
    contexts->setData(index.sibling(index.row(), ProjectListModel::ColumnName), title, Qt::EditRole);
    _workArea->reload(true);
}

// --- Counters ----------------------------------------------------------------------

void LibraryCommands::updateProjectCounterForUID(const QString &uid)
{
    xaDebug() << "void LibraryCommands::updateProjectCounterForUID(QString uid)" << uid;
    if (uid.isEmpty())
        return;
    // The Inbox has its own path, which avoids repeated counting of a large list.
    if (uid == SpecialList::Inbox) {
        updateInboxCounter();
        return;
    }
    // A project can have a row in both lists, so both are tried; a missing model or row is skipped
    // without affecting the other.
    for (ProjectListModel *library : {_workArea->projectModel(), _workArea->focusModel()}) {
        if (!library)
            continue;
        const QModelIndex index = library->indexForUID(uid);
        if (index.isValid())
            library->updateCountForIndex(index);
    }
}

void LibraryCommands::updateContextCounterForUID(const QString &uid)
{
    xaDebug() << "void LibraryCommands::updateContextCounterForUID(QString uid)" << uid;
    ProjectListModel *contexts = _workArea->contextModel();
    if (uid.isEmpty() || !contexts)
        return;
    const QModelIndex index = contexts->indexForUID(uid);
    if (index.isValid())
        contexts->updateCountForIndex(index);
}

void LibraryCommands::updateInboxCounter()
{
    ProjectListModel *focus = _workArea->focusModel();
    if (!focus)
        return;
    const QModelIndex index = focus->indexForUID(SpecialList::Inbox);
    if (!index.isValid())
        return;
    // Every list shown asks for it: a large Inbox is counted again only
    // when the file changed since the library was built, and not while the
    // library's counts are read on a worker (they bring it).
    const bool counted = !index.sibling(index.row(), ProjectListModel::ColumnCount).data().toString().isEmpty();
    // With "12" in the count column and current counts, nothing is counted. An empty column, or a
    // file changed since the build, leads to a count, unless a worker is reading.
    if (!libraryReadPending() && !(counted && focus->countsCurrent()))
        focus->updateCountForIndex(index);
    // The Inbox row's marker: the Inbox is shared by this user.
    ProjectListModel *projects = _workArea->projectModel();
    // Set even when the count above was skipped. Without a project model the marker is switched
    // off.
    _panel->setInboxPublishedByMe(projects
                                  && projects->getProjectShareFlagForProjectUID(SpecialList::Inbox) == QLatin1String("2"));
}

// Prefers the number already in the project's row, where an empty cell reads as 0. Only a uid
// without a row is counted from the database, at the authentication level now in force.
int LibraryCommands::projectCounterForUID(const QString &uid) const
{
    if (ProjectListModel *projects = _workArea->projectModel()) {
        const QModelIndex index = projects->indexForUID(uid);
        if (index.isValid())
            return index.sibling(index.row(), ProjectListModel::ColumnCount).data().toInt();
    }
    return ProjectListModel::countItemsForProject(uid, _panel->authenticationLevel()).toInt();
}

// --- Deleting ----------------------------------------------------------------------

void LibraryCommands::deleteContext(const QString &uid)
{
    xaDebug() << "void LibraryCommands::deleteContext(QString uid)" << uid;
    ProjectListModel *contexts = _workArea->contextModel();
    // The fixed sections and lists are no contexts; nothing is asked.
    if (!contexts || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // The question depends on what else would be affected: a context with neither tasks nor
    // sub-contexts is deleted at once.
    const bool hasTasks = !contexts->getTasksUIDListForContextUID(uid).isEmpty();
    const bool hasSubs = !contexts->getSubcontextUIDListForContextUID(uid).isEmpty();
    if (!hasTasks && !hasSubs) {
        deleteContextNow(uid);
        return;
    }
    QString sentence;
    // The case with neither has already returned, so the last branch can only mean tasks without
    // sub-contexts.
    if (hasTasks && hasSubs)
        sentence = AIActionMapWidget::tr("This Context is still assigned to Items and has Sub-Contexts. The context assignments will be "
                      "removed and Sub-Contexts deleted. The items can still be accessed through their Project.");
    else if (hasSubs)
        sentence = AIActionMapWidget::tr("This Context contains Sub-Contexts that will also be deleted.");
    else
        sentence = AIActionMapWidget::tr("This Context is still assigned to Items. The context assignments will also be removed. The "
                      "items can still be accessed through their Project.");
    const QString name = _workArea->model() ? _workArea->model()->getContextNameForContextUID(uid) : QString();
    const QString title = AIActionMapWidget::tr("Delete Context") + QStringLiteral(" '") + name + QStringLiteral("'");
    const QString informative = AIActionMapWidget::tr("Do you really want to permanently delete the selected Context? ")
        + AIActionMapWidget::tr("This action cannot be undone.") + QStringLiteral("<br><br>") + sentence;
    if (askToDelete(title, informative, AIActionMapWidget::tr("Delete Context")) == 1)
        deleteContextNow(uid);
}

void LibraryCommands::deleteContextNow(const QString &uid)
{
    xaDebug() << "void LibraryCommands::deleteContextNow(QString uid)" << uid;
    ProjectListModel *contexts = _workArea->contextModel();
    // Tested again because this method can be called without going through deleteContext() and its
    // question.
    if (!contexts || ProjectListModel::isFixedLibraryUID(uid))
        return;
    QStringList list = contexts->getSubcontextUIDListForContextUID(uid);
    // The context itself goes last: for A with sub-contexts B and C the order is B, C, A.
    list << uid;
    // The tasks stay; they lose only their links to these contexts.
    for (const QString &each : list) {
        // The links are removed while the context still exists, then the context itself.
        contexts->removeContextAssignmentsForContextUID(each);
        contexts->removeContext(each);
    }
    // One reload after the loop serves the whole list of removed contexts.
    contexts->reloadContexts();
    // The deleted context may have been the selected one, so the selection moves to the Inbox, an
    // entry that deletion refuses to touch.
    _panel->projectSelectionChanged(SpecialList::Inbox, false);
}

void LibraryCommands::deleteProject(const QString &uid)
{
    xaDebug() << "void LibraryCommands::deleteProject(QString uid)" << uid;
    ProjectListModel *projects = _workArea->projectModel();
    if (!projects || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // Tasks already in the trash do not count, so a project holding only those, and no
    // sub-projects, is deleted without a question.
    const bool hasTasks = !projects->getUndeletedTasksForProjectUID(uid).isEmpty();
    const bool hasSubs = !ProjectListModel::getSubprojectUIDListForProjectUID(uid, projects->database()).isEmpty();
    if (!hasTasks && !hasSubs) {
        deleteProjectNow(uid);
        return;
    }
    QString sentence;
    if (hasTasks && hasSubs)
        sentence = AIActionMapWidget::tr("This Project still has items and Sub-Projects. All items in this project and all Sub-Projects "
                      "will also be deleted.");
    else if (hasSubs)
        sentence = AIActionMapWidget::tr("This Project contains Sub-Projects that will also be deleted.");
    else
        sentence = AIActionMapWidget::tr("This Project still has items. All items in this project will also be deleted.");
    // The title needs a name even without an action model; the list model then supplies it.
    const QString name = _workArea->model() ? _workArea->model()->getProjectNameForProjectUID(uid, true)
                                           : projects->getProjectNameForProjectUID(uid);
    const QString title = AIActionMapWidget::tr("Delete Project") + QStringLiteral(" '") + name + QStringLiteral("'");
    const QString informative = AIActionMapWidget::tr("Do you really want to permanently delete the selected Project? ")
        + AIActionMapWidget::tr("This action cannot be undone.") + QStringLiteral("<br><br>") + sentence;
    if (askToDelete(title, informative, AIActionMapWidget::tr("Delete Project")) == 1)
        deleteProjectNow(uid);
}

void LibraryCommands::deleteProjectNow(const QString &uid)
{
    xaDebug() << "void LibraryCommands::deleteProjectNow(QString uid)" << uid;
    ProjectListModel *projects = _workArea->projectModel();
    if (!projects || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // The tasks of the whole tree go to the trash and the projects are
    // deleted in one transaction: all or nothing.
    if (!projects->trashProjectTree(uid))
        return;
    // Focus entries may refer to projects of the deleted tree, so that list is built again.
    if (ProjectListModel *focus = _workArea->focusModel())
        focus->reloadFocuses();
    // The tasks now in the trash no longer count in their contexts.
    if (ProjectListModel *contexts = _workArea->contextModel())
        contexts->reloadContexts();
    _panel->projectSelectionChanged(SpecialList::Inbox, false);
}

void LibraryCommands::deleteProjectFromLibrary(const QString &uid)
{
    if (uid.isEmpty())
        return;
    // The timer's slot takes no argument, so the uid waits in this member. It holds one uid: a
    // later request replaces an earlier one.
    _pendingDeleteProjectUID = uid;
    // The wait lets the handler that asked return before a question may open. With the work area
    // as context object, Qt drops the call if the work area is destroyed first.
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_deleteProjectFromLibrary);
}

void LibraryCommands::deleteContextFromLibrary(const QString &uid)
{
    if (uid.isEmpty())
        return;
    // Contexts wait in a member of their own, so a pending project deletion is not overwritten.
    _pendingDeleteContextUID = uid;
    QTimer::singleShot(50, _workArea, &AIActionMapWidget::_deleteContextFromLibrary);
}

void LibraryCommands::deletePendingProject()
{
    // Copied first, so the signal below names the project just handled even if the member changes
    // while the question is open.
    const QString uid = _pendingDeleteProjectUID;
    deleteProject(uid);
    // Sent after a cancelled question too, since deleteProject() does not report whether it
    // deleted.
    emit _workArea->projectInvalidated(uid);
    // The work area leaves edit mode.
    if (_workArea->sceneRoot())
        _workArea->endEdit(true);
}

void LibraryCommands::deletePendingContext()
{
    deleteContext(_pendingDeleteContextUID);
    // Leaving edit mode needs the scene, so it is skipped when no scene root exists.
    if (_workArea->sceneRoot())
        _workArea->endEdit(true);
}

void LibraryCommands::deleteSelectedItem()
{
    // Type and uid both come from the panel's selection. A type other than "C" or "P" deletes
    // nothing, and only edit mode ends.
    const QString type = _panel->selectedLibraryTypeIdentifier();
    const QString uid = _panel->selectedLibraryUID();
    if (type == QLatin1String("C"))
        deleteContext(uid);
    else if (type == QLatin1String("P") && !uid.startsWith(SpecialList::GlobalPrefix)
             && !uid.startsWith(SpecialList::InternalPrefix))
        deleteProject(uid);
    if (_workArea->sceneRoot())
        _workArea->endEdit(true);
}

// --- Reloads --------------------------------------------------------------------------

void LibraryCommands::reloadProject(const QString &uid)
{
    xaDebug() << "void LibraryCommands::reloadProject(QString uid)" << uid;
    // An empty uid means the whole list. The null counts make the models do their own counting,
    // and the level is then not used.
    if (uid.isEmpty()) {
        reloadProjects(nullptr, 0);
        return;
    }
    ProjectListModel *projects = projectModelWithOptions();
    if (!projects)
        return;
    projects->reloadProjectFromDatabaseForUID(uid);
    if (ProjectListModel *focus = _workArea->focusModel())
        focus->reloadFocuses();
}

// Copies the panel's sort order and its three show switches into the model before handing it out,
// so that the reload which follows works with the current choices. Returns null without a project
// model.
ProjectListModel *LibraryCommands::projectModelWithOptions()
{
    ProjectListModel *projects = _workArea->projectModel();
    if (projects) {
        projects->setProjectSortOrder(_panel->projectSortOrder());
        projects->setProjectLoadOptions(_panel->showPausedProjects(), _panel->showCanceledProjects(),
                                        _panel->showCompletedProjects());
    }
    return projects;
}

void LibraryCommands::reloadProjects(const XALibraryCounts::Counts *counts, int level)
{
    ProjectListModel *projects = projectModelWithOptions();
    if (!projects)
        return;
    ProjectListModel *focus = _workArea->focusModel();
    // Counts read beforehand go to both lists, so a project in both shows the same number. The
    // level passed along has to be the one the counts were read for.
    if (counts) {
        projects->reloadWithCounts(*counts, level);
        if (focus)
            focus->reloadWithCounts(*counts, level);
        return;
    }
    projects->reloadProjects();
    if (focus)
        focus->reloadFocuses();
}

void LibraryCommands::reloadContext(const QString &uid)
{
    xaDebug() << "void LibraryCommands::reloadContext(QString uid)" << uid;
    if (uid.isEmpty()) {
        reloadContexts(nullptr, 0);
        return;
    }
    if (ProjectListModel *contexts = _workArea->contextModel()) {
        // Set before the row is read again, so that the order chosen in the panel applies.
        contexts->setContextSortOrder(_panel->contextSortOrder());
        contexts->reloadContextFromDatabaseForUID(uid);
    }
}

void LibraryCommands::reloadContexts(const XALibraryCounts::Counts *counts, int level)
{
    ProjectListModel *contexts = _workArea->contextModel();
    if (!contexts)
        return;
    contexts->setContextSortOrder(_panel->contextSortOrder());
    // Null means that no counts were read beforehand; the model then reloads by itself and level
    // is ignored.
    if (counts)
        contexts->reloadWithCounts(*counts, level);
    else
        contexts->reloadContexts();
}

void LibraryCommands::reloadFocus(const QString &uid)
{
    ProjectListModel *focus = _workArea->focusModel();
    // Only an empty uid has an effect: it reloads the shared projects.
    if (uid.isEmpty() && focus)
        focus->reloadSharedProjects();
}

void LibraryCommands::reloadLibrary()
{
    xaDebug() << "void LibraryCommands::reloadLibrary()";
    reloadLibraryWith(nullptr, 0);
}

// The counts are only borrowed for the duration of the call; null asks for a plain reload. The
// focus list is refreshed in the projects step as well, so it takes the same counts.
void LibraryCommands::reloadLibraryWith(const XALibraryCounts::Counts *counts, int level)
{
    reloadFocus(QString());
    reloadProjects(counts, level);
    reloadContexts(counts, level);
}

void LibraryCommands::reloadLibraryAfterOutsideChange()
{
    ProjectListModel *projects = _workArea->projectModel();
    // A large library's counts (every open task counted per project and
    // context) take the window a second: they are read on a worker.
    if (!projects || !XADashboardTileReader::readsOnWorker(QSqlDatabase::database(QStringLiteral("MASTER"), false))) {
        // Taken when there is no project model, which would have to supply the level, or when the
        // reader does not call for a worker. The library is then complete on return.
        reloadLibrary();
        return;
    }
    // Made on first need and kept as a child, so later changes use the same reader and
    // libraryReadPending() can ask it.
    if (!_outsideCounts)
        _outsideCounts = new XALibraryCounts(this);
    // A reading under way reads again by itself when the file changed
    // since it began; its counts come for the level asked last.
    const int level = projects->authenticationLevel();
    // This method returns before the counts arrive. The level is captured by value, so the reload
    // uses the level the reading was asked for even if the model's level has changed meanwhile.
    _outsideCounts->readThen(level, [this, level](const XALibraryCounts::Counts &counts) {
        reloadLibraryWith(&counts, level);
    });
}

bool LibraryCommands::libraryReadPending() const
{
    // The reader does not exist until an outside change needed it; until then nothing is pending.
    return _outsideCounts && _outsideCounts->running();
}

void LibraryCommands::setProjectModelInvalidated(const QString &projectUID)
{
    if (ProjectListModel *projects = _workArea->projectModel())
        projects->reloadProjects();
    // An empty uid refreshes only the project tree. With a uid the items are loaded again first,
    // then the screen is drawn from them.
    if (!projectUID.isEmpty() && _workArea->model()) {
        _workArea->model()->reloadItems();
        _workArea->reload(true);
    }
}

// --- Folding and search ------------------------------------------------------------------

void LibraryCommands::collapseLibrarySection(const QString &uid)
{
    // The uid is looked for only in the model of the tab on screen; any tab other than 1 and 2
    // means the focus list.
    switch (_panel->selectedLibraryTab()) {
    case 1: if (_workArea->projectModel()) _workArea->projectModel()->collapseProject(uid); break;
    case 2: if (_workArea->contextModel()) _workArea->contextModel()->collapseContext(uid); break;
    default: if (_workArea->focusModel()) _workArea->focusModel()->collapseFocus(uid); break;
    }
}

void LibraryCommands::expandLibrarySection(const QString &uid)
{
    // Has to choose its model by the same tab numbers as collapseLibrarySection(), or a section
    // folded in one list would be unfolded in another.
    switch (_panel->selectedLibraryTab()) {
    case 1: if (_workArea->projectModel()) _workArea->projectModel()->expandProject(uid); break;
    case 2: if (_workArea->contextModel()) _workArea->contextModel()->expandContext(uid); break;
    default: if (_workArea->focusModel()) _workArea->focusModel()->expandFocus(uid); break;
    }
}

void LibraryCommands::libraryExpandAll()
{
    // The focus tab has no case here: the call does nothing there.
    const int tab = _panel->selectedLibraryTab();
    if (tab == 1)
        projectTreeExpandAll();
    else if (tab == 2)
        contextTreeExpandAll();
}

void LibraryCommands::libraryExpandActive()
{
    // Only projects can be expanded by activity; on the other tabs nothing happens.
    if (_panel->selectedLibraryTab() == 1)
        projectTreeExpandActive();
}

void LibraryCommands::libraryCollapseAll()
{
    const int tab = _panel->selectedLibraryTab();
    if (tab == 1)
        projectTreeCollapseAll();
    else if (tab == 2)
        contextTreeCollapseAll();
}

void LibraryCommands::projectTreeExpandAll()
{
    if (_workArea->projectModel())
        _workArea->projectModel()->expandAllProjects();
}

void LibraryCommands::projectTreeExpandActive()
{
    if (_workArea->projectModel())
        _workArea->projectModel()->expandActiveProjects();
}

void LibraryCommands::projectTreeCollapseAll()
{
    if (_workArea->projectModel())
        _workArea->projectModel()->collapseAllProjects();
}

void LibraryCommands::contextTreeExpandAll()
{
    if (_workArea->contextModel())
        _workArea->contextModel()->expandAllContexts();
}

void LibraryCommands::contextTreeCollapseAll()
{
    if (_workArea->contextModel())
        _workArea->contextModel()->collapseAllContexts();
}

void LibraryCommands::reloadLibrarySectionForSearch(const QString &searchstring)
{
    const int tab = _panel->selectedLibraryTab();
    // The search covers only the list of the tab on screen, with the focus list as the fallback
    // for tabs other than 1 and 2.
    ProjectListModel *m = tab == 1 ? _workArea->projectModel()
        : tab == 2                 ? _workArea->contextModel()
                                   : _workArea->focusModel();
    if (!m)
        return;
    m->fullReloadFromDBWithSearch(searchstring);
    // Comes after the reload, because the rows it has to focus are those of the search result.
    _panel->refocusAfterSearch();
}

// --- Options of an entry and of a section header --------------------------------------------

QList<QObject *> LibraryCommands::optionsForSelection(const QString &type, const QString &uid)
{
    xaDebug() << "QList<QObject*> LibraryCommands::optionsForSelection" << type << uid;
    // An entry is a pair of label and action; an empty label with "-" is a separator.
    QList<QStringList> entries;
    if (type == QLatin1String("P")) {
        // The share flag decides the menu: "0" gives nothing and "1" only Edit. Any other value,
        // "2" for instance, gives Edit, Share and Delete with two separators, five entries in all.
        // Without a model the flag is empty and also leads to the full menu.
        const QString share = _workArea->model() ? _workArea->model()->getProjectShareFlagForProjectUID(uid) : QString();
        if (uid == SpecialList::Inbox || share == QLatin1String("0")) {
            // The Inbox and a project the user may only read: nothing.
        } else if (share == QLatin1String("1")) {
            entries << QStringList{AIActionMapWidget::tr("Edit"), QStringLiteral("EDIT_PROJECT")};
        } else {
            entries << QStringList{AIActionMapWidget::tr("Edit"), QStringLiteral("EDIT_PROJECT")} << QStringList{QString(), "-"}
                    << QStringList{AIActionMapWidget::tr("Share Project"), QStringLiteral("SHARE_PROJECT")} << QStringList{QString(), "-"}
                    << QStringList{AIActionMapWidget::tr("Delete Project"), QStringLiteral("REMOVE_PROJECT")};
        }
    } else if (type == QLatin1String("C")) {
        entries << QStringList{AIActionMapWidget::tr("Edit"), QStringLiteral("EDIT_CONTEXT")} << QStringList{QString(), "-"}
                << QStringList{AIActionMapWidget::tr("Delete Context"), QStringLiteral("REMOVE_CONTEXT")};
    } else if (type == QLatin1String("D")) {
        entries << QStringList{AIActionMapWidget::tr("Edit"), QStringLiteral("EDIT_DASHBOARD")};
    }
    return PickerActionObject::makeList(_workArea, QStringLiteral("libraryEntryOptions"), entries);
}

void LibraryCommands::optionForSelectionChosen(const QString &action, const QString &uid)
{
    xaDebug() << "void LibraryCommands::optionForSelectionChosen" << action << uid;
    // The three edit actions share one path, because the inspector follows the selection and not
    // the uid passed here. An action not named in this chain is ignored.
    if (action == QLatin1String("EDIT_PROJECT") || action == QLatin1String("EDIT_CONTEXT")
        || action == QLatin1String("EDIT_DASHBOARD"))
        _workArea->requestLibraryInspector();
    else if (action == QLatin1String("SHARE_PROJECT") || action == QLatin1String("SHARE_INBOX"))
        cloudShareOrLogin();
    else if (action == QLatin1String("REMOVE_PROJECT"))
        deleteProjectFromLibrary(uid);
    else if (action == QLatin1String("REMOVE_CONTEXT"))
        deleteContextFromLibrary(uid);
}

void LibraryCommands::cloudShareOrLogin()
{
    QQuickItem *root = _workArea->sceneRoot();
    if (!root)
        return;
    const QString email = QSettings().value(QStringLiteral("prefPrivateCloudEmail")).toString();
    // The cloud pages are made when first asked for.
    _workArea->callQml(root, "cloudPickers");
    // Looked up after the call above, since the item does not exist before the pages are made.
    // Sharing needs the item, a valid base token and a stored email address; if one is missing,
    // the login page is shown.
    QQuickItem *login = _workArea->findItem(QStringLiteral("cloudLoginPicker"));
    if (login && login->property("baseTokenValid").toBool() && !email.isEmpty())
        _workArea->showShareOnCloudPicker();
    else
        _workArea->callQml(root, "showCloudLoginPicker");
}

QList<QObject *> LibraryCommands::sectionHeaderOptions(const QString &uid)
{
    QList<QStringList> entries;
    // Only the quick access section has options; another section gets a list made from no entries.
    // The action strings must match quickAccessActions(), or a choice would be dropped.
    if (uid == SpecialList::QuickAccess) {
        const QStringList separator{QString(), QStringLiteral("-")};
        entries << QStringList{AIActionMapWidget::tr("Flagged"), QStringLiteral("QUICK_FLAGGED")} << separator
                << QStringList{AIActionMapWidget::tr("Red Traffic Light"), QStringLiteral("QUICK_RED")}
                << QStringList{AIActionMapWidget::tr("Yellow Traffic Light"), QStringLiteral("QUICK_YELLOW")} << separator
                << QStringList{AIActionMapWidget::tr("Upcoming"), QStringLiteral("QUICK_UPCOMING")}
                << QStringList{AIActionMapWidget::tr("Running"), QStringLiteral("QUICK_RUNNING")}
                << QStringList{AIActionMapWidget::tr("Overdue"), QStringLiteral("QUICK_OVERDUE")};
    }
    return PickerActionObject::makeList(_workArea, QStringLiteral("librarySectionHeader"), entries);
}

void LibraryCommands::sectionHeaderOptionChosen(const QString &action)
{
    if (quickAccessActions().contains(action))
        setQuickAccessLoader(action, true);
}

void LibraryCommands::setQuickAccessLoader(const QString &loader, bool reload)
{
    xaDebug() << "void LibraryCommands::setQuickAccessLoader" << loader << reload;
    // Stored before the model is tested, so the choice is kept even when there is no focus list to
    // apply it to.
    QSettings().setValue(QStringLiteral("QuickAccessLoader"), loader);
    ProjectListModel *focus = _workArea->focusModel();
    if (!focus)
        return;
    // The model has to know the new filter before the reload, which would otherwise fill the list
    // by the old one.
    focus->setQuickAccessLoader(loader);
    if (reload)
        focus->reloadFocuses();
}

QString LibraryCommands::quickAccessLoader() const
{
    // Read from the settings, not from the model. Until a filter has been chosen, the flagged
    // items are the default.
    return QSettings().value(QStringLiteral("QuickAccessLoader"), QStringLiteral("QUICK_FLAGGED")).toString();
}

// --- The tabs' add/remove pickers -----------------------------------------------------------

QStringList LibraryCommands::focusActionPickerList() const
{
    // The positions are the contract with focusActionPickerSelectionChanged(): a label moved here
    // needs its case moved there.
    return {AIActionMapWidget::tr("Add Project"), AIActionMapWidget::tr("Add Project from Template..."), AIActionMapWidget::tr("Add Context")};
}

int LibraryCommands::focusActionPickerSelectionChanged(int index)
{
    switch (index) {
    case 0: addProject(0, false); break;
    case 1: _workArea->addProjectFromTemplate(); break;
    case 2: addContext(false); break;
    // This list has a fixed length, so an index outside 0 to 2 simply ends here.
    default: break;
    }
    return 0;
}

QStringList LibraryCommands::projectsActionPickerList() const
{
    QStringList labels{AIActionMapWidget::tr("Add Project"), AIActionMapWidget::tr("Add Subproject"), AIActionMapWidget::tr("Add Project from Template..."), AIActionMapWidget::tr("Add Context")};
    const QString selected = _panel->selectedLibraryUID();
    ProjectListModel *projects = _workArea->projectModel();
    // The two labels that need a user's project are appended at the end, so positions 0 to 3 mean
    // the same with and without them.
    if (isUserUID(selected) && projects && projects->indexForUID(selected).isValid())
        labels << AIActionMapWidget::tr("Save as Template...") << AIActionMapWidget::tr("Delete Project");
    return labels;
}

int LibraryCommands::projectsActionPickerSelectionChanged(int index)
{
    // Positions beyond the list as it is now are not offered.
    if (index < 0 || index >= projectsActionPickerList().size())
        return 0;
    // The guard above makes cases 4 and 5 reachable only while a project of the user is selected:
    // with 4 labels, index 5 has already returned; with 6 it deletes.
    switch (index) {
    case 0: addProject(0, false); break;
    // Asks for a subproject, but addProject() still uses the top level if nothing is selected or
    // another tab is shown.
    case 1: addProject(0, true); break;
    case 2: _workArea->addProjectFromTemplate(); break;
    case 3: addContext(false); break;
    case 4: _workArea->exportSelectedProject(); break;
    case 5: _workArea->deleteSelectedItemFromLibrary(); break;
    default: break;
    }
    return 0;
}

QStringList LibraryCommands::contextsActionPickerList() const
{
    QStringList labels{AIActionMapWidget::tr("Add Project"), AIActionMapWidget::tr("Add Project from Template..."), AIActionMapWidget::tr("Add Subcontext")};
    const QString selected = _panel->selectedLibraryUID();
    ProjectListModel *contexts = _workArea->contextModel();
    // Being last, the delete label leaves positions 0 to 2 unchanged: 3 labels without a user's
    // context selected, 4 with one.
    if (isUserUID(selected) && contexts && contexts->indexForUID(selected).isValid())
        labels << AIActionMapWidget::tr("Delete Context");
    return labels;
}

int LibraryCommands::contextsActionPickerSelectionChanged(int index)
{
    // The list is built again from the selection as it is now. If the context has been deselected
    // since the picker opened, index 3 meets a size of 3 and nothing is deleted.
    if (index < 0 || index >= contextsActionPickerList().size())
        return 0;
    switch (index) {
    case 0: addProject(0, false); break;
    case 1: _workArea->addProjectFromTemplate(); break;
    // The selected context becomes the parent; with none selected the new one goes to the top
    // level.
    case 2: addContext(true); break;
    case 3: _workArea->deleteSelectedItemFromLibrary(); break;
    default: break;
    }
    return 0;
}

// --- A project dropped on the dashboard ----------------------------------------------------

void LibraryCommands::dropProjectOnMap(const QString &uri)
{
    xaDebug() << "LibraryCommands::dropProjectOnMap" << uri;
    // A drop counts only while the project dashboard is the list on screen; elsewhere it is
    // ignored, as is an empty uri.
    if (uri.isEmpty() || _workArea->currentModelUID() != SpecialList::ProjectDashboard)
        return;
    // The place of the drop is not passed on to this method, so the position is a fixed 0.
    _workArea->addProjectToDashboard(uri, 0);
}
