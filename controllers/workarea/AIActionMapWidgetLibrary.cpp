// The library side of the work area controller: which tab and entry the
// library panel shows, adding, renaming, counting and deleting projects and
// contexts, sort orders and load options, folding, search, the library's
// look and the reloads of the three library models.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlDatabase>
#include <QTimer>

namespace {
// Asks a destructive question; 1 only for the confirming button.
int askToDelete(const QString &title, const QString &informative, const QString &confirm)
{
    // The dialog has no parent. The title is passed twice, and Cancel goes ahead of the confirming
    // text. The delete methods act only on the answer 1, so any other result leaves the data as it
    // was.
    XAQMLHelper dialog(nullptr);
    return dialog.execDialogForApplication(title, title, informative, QString(), QString(),
                                           AIActionMapWidget::tr("Cancel"), confirm);
}
} // namespace

// Maps 1 to the projects tab and 2 to the contexts tab; any other number, 0 included, ends on the
// focus tab. The choice lives in the panel alone: nothing is stored here, and without a panel the
// call has no effect.
void AIActionMapWidget::selectLibraryTab(int tab)
{
    xaDebug() << "void AIActionMapWidget::selectLibraryTab(int tab)" << tab;
    const QString name = tab == 1 ? QStringLiteral("PROJECT") : tab == 2 ? QStringLiteral("CONTEXT") : QStringLiteral("FOCUS");
    if (QQuickItem *panel = findItem(QStringLiteral("menu_content_")))
        QMetaObject::invokeMethod(panel, "changeTabBarSelection", Q_ARG(QVariant, name));
}

// Reads the tab back from the panel on every call. A missing panel gives 0, which the methods
// below treat as the focus list.
int AIActionMapWidget::selectedLibraryTab() const
{
    QQuickItem *panel = findItem(QStringLiteral("menu_content_"));
    return panel ? panel->property("selectedTab").toInt() : 0;
}

// An empty result means no panel or nothing selected. Callers must not take it for an entry.
QString AIActionMapWidget::selectedLibraryUID() const
{
    QQuickItem *panel = findItem(QStringLiteral("menu_content_"));
    return panel ? panel->property("selectedUID").toString() : QString();
}

// Only the contexts tab yields "C"; the projects and focus tabs both yield "P", so a "P" does not
// prove that the project tree is showing. Without a panel the result is empty, which matches
// neither branch in _deleteSelectedItemFromLibrary.
QString AIActionMapWidget::selectedLibraryTypeIdentifier() const
{
    if (!findItem(QStringLiteral("menu_content_")))
        return QString();
    return selectedLibraryTab() == 2 ? QStringLiteral("C") : QStringLiteral("P");
}

// --- Adding ----------------------------------------------------------------------

void AIActionMapWidget::addProject(int category, bool createAsSubproject)
{
    xaDebug() << "void AIActionMapWidget::addProject" << category << createAsSubproject;
    if (!_projectModel)
        return;
    // Stays invalid, which means top level, unless a subproject was asked for while the projects
    // tab is showing. On another tab the selected UID belongs to a different list and is not used
    // as a parent.
    QModelIndex parent;
    // Read once before the tab switch below, because selectLibraryTab changes the very state this
    // reads.
    const bool onProjects = selectedLibraryTab() == 1;
    if (createAsSubproject && onProjects) {
        const QString selected = selectedLibraryUID();
        if (!selected.isEmpty())
            parent = _projectModel->indexForUID(selected);
    }
    if (!onProjects)
        selectLibraryTab(1);
    const QString uid = _projectModel->appendRowAsChildReturningUID(1, parent, tr("untitled"), QString(),
                                                                    QStringLiteral("P"), category);
    // An empty UID means that no row was made, so the selection and inspector steps are skipped.
    // The tab may have been switched already.
    if (uid.isEmpty())
        return;
    // The reload has to come before the selection below, which looks the UID up in this model to
    // choose the entry's type.
    _projectModel->reloadProjects();
    if (_model)
        _model->setProjectHueForProjectUID(uid, 165);
    // Passing true keeps the auto-hide setting from closing the dock while the new project is
    // about to be named.
    projectSelectionChangedInLibrary(uid, true);
    positionProjectViewAtEnd();
    // Must precede the title edit: that one runs from a timer and does nothing unless the
    // inspector is visible by then.
    showLibraryInspector();
    editProjectInspectorTitle();
}

// Creates the project without changing the tab, the selection or the inspector. An empty parentUID
// falls back to the panel's current selection. Returns the new UID, or an empty string when there
// is no project model or the append failed.
QString AIActionMapWidget::addSubprojectForProject(QString parentUID, QString title)
{
    xaDebug() << "QString AIActionMapWidget::addSubprojectForProject" << parentUID << title;
    if (!_projectModel)
        return QString();
    if (parentUID.isEmpty())
        parentUID = selectedLibraryUID();
    QModelIndex parent;
    // "INTERNAL PROJECTS" (the section) and the fixed lists mean top level.
    if (!parentUID.isEmpty() && !ProjectListModel::isFixedLibraryUID(parentUID))
        parent = _projectModel->indexForUID(parentUID);
    const QString uid = _projectModel->appendRowAsChildReturningUID(1, parent, title, QString(), QStringLiteral("P"), 0);
    if (uid.isEmpty())
        return QString();
    _projectModel->reloadProjects();
    if (_model)
        _model->setProjectHueForProjectUID(uid, 165);
    return uid;
}

// Adds a project next to the selected one. With no selection, or with a fixed entry selected, the
// sibling index stays invalid. The new row is neither selected nor opened for editing, and the
// tree is reloaded only if the append succeeded.
void AIActionMapWidget::addProjectSibling()
{
    xaDebug() << "void AIActionMapWidget::addProjectSibling()";
    if (!_projectModel)
        return;
    const QString selected = selectedLibraryUID();
    QModelIndex sibling;
    if (!selected.isEmpty() && !ProjectListModel::isFixedLibraryUID(selected))
        sibling = _projectModel->indexForUID(selected);
    if (_projectModel->appendRowAsSibling(-1, sibling, tr("untitled"), QString(), QStringLiteral("P"), 0))
        _projectModel->reloadProjects();
}

// Follows the same order as addProject, on tab 2 and the context model: read the tab, find the
// parent, switch, append, reload, select, then open the inspector. No hue is set, and the
// selection is announced as a context without any lookup.
void AIActionMapWidget::addContext(bool createAsSubcontext)
{
    xaDebug() << "void AIActionMapWidget::addContext" << createAsSubcontext;
    if (!_contextModel)
        return;
    QModelIndex parent;
    const bool onContexts = selectedLibraryTab() == 2;
    if (createAsSubcontext && onContexts) {
        const QString selected = selectedLibraryUID();
        if (!selected.isEmpty())
            parent = _contextModel->indexForUID(selected);
    }
    if (!onContexts)
        selectLibraryTab(2);
    const QString uid = _contextModel->appendRowAsChildReturningUID(1, parent, tr("untitled"), QString(),
                                                                    QStringLiteral("C"), 0);
    if (uid.isEmpty())
        return;
    // Reloaded before the entry is selected and scrolled to, so that the list already holds the
    // new row.
    _contextModel->reloadContexts();
    contextSelectionChanged(uid, true);
    positionProjectViewAtEnd();
    showLibraryInspector();
    editContextInspectorTitle();
}

// Creates no entry; it only refreshes the shared projects in the focus list.
void AIActionMapWidget::addFocus()
{
    reloadFocus(QString());
}

// --- Renaming --------------------------------------------------------------------

void AIActionMapWidget::updateProjectTitle(QString uid, QString title)
{
    xaDebug() << "void AIActionMapWidget::updateProjectTitle" << uid;
    // Fixed library entries cannot be renamed, so their UIDs stop here before any lookup.
    if (!_projectModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    const QModelIndex index = _projectModel->indexForUID(uid);
    if (!index.isValid())
        return;
    // The index found may stand on any column, so the write is moved to the name column of the
    // same row.
    _projectModel->setData(index.sibling(index.row(), ProjectListModel::ColumnName), title, Qt::EditRole);
    // The focus list shows joined and quick-access projects by name too.
    if (_focusModel && _focusModel->indexForUID(uid).isValid())
        _focusModel->reloadProjectFromDatabaseForUID(uid);
    // Reached only after a successful lookup; an unknown UID returns above and costs no reload.
    reload(true);
}

// The context counterpart of updateProjectTitle, with the same guards: fixed entries and unknown
// UIDs are ignored, and the map reloads only after the name was handed to the model.
void AIActionMapWidget::updateContextTitle(QString uid, QString title)
{
    xaDebug() << "void AIActionMapWidget::updateContextTitle" << uid;
    if (!_contextModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    const QModelIndex index = _contextModel->indexForUID(uid);
    if (!index.isValid())
        return;
    _contextModel->setData(index.sibling(index.row(), ProjectListModel::ColumnName), title, Qt::EditRole);
    reload(true);
}

// --- Counters ----------------------------------------------------------------------

void AIActionMapWidget::updateProjectCounterForUID(QString uid)
{
    xaDebug() << "void AIActionMapWidget::updateProjectCounterForUID(QString uid)" << uid;
    if (uid.isEmpty())
        return;
    // The Inbox takes its own path because its row carries a published marker besides the count.
    if (uid == SpecialList::Inbox) {
        updateInboxCounter();
        return;
    }
    // One project can have a row in the project tree and another in the focus list, so both are
    // visited. A missing model or row skips just that list and not the other.
    for (ProjectListModel *library : {_projectModel.data(), _focusModel.data()}) {
        if (!library)
            continue;
        const QModelIndex index = library->indexForUID(uid);
        if (index.isValid())
            library->updateCountForIndex(index);
    }
}

// Recounts the row in the context model only. An empty or unknown UID changes nothing.
void AIActionMapWidget::updateContextCounterForUID(QString uid)
{
    xaDebug() << "void AIActionMapWidget::updateContextCounterForUID(QString uid)" << uid;
    if (uid.isEmpty() || !_contextModel)
        return;
    const QModelIndex index = _contextModel->indexForUID(uid);
    if (index.isValid())
        _contextModel->updateCountForIndex(index);
}

// Recounts the Inbox row of the focus list and then sets the panel's marker. The marker is true
// only for the share flag "2"; any other flag, or a missing project model, clears it. Without an
// Inbox row neither the count nor the marker is touched.
void AIActionMapWidget::updateInboxCounter()
{
    if (!_focusModel)
        return;
    const QModelIndex index = _focusModel->indexForUID(SpecialList::Inbox);
    if (!index.isValid())
        return;
    _focusModel->updateCountForIndex(index);
    // The Inbox row's marker: the Inbox is shared by this user.
    if (QQuickItem *library = findItem(QStringLiteral("menu_content_")))
        library->setProperty(
            "itemInboxPublishedByMe",
            _projectModel && _projectModel->getProjectShareFlagForProjectUID(SpecialList::Inbox) == QLatin1String("2"));
}

// Prefers the count held in the project's row. A UID without a row, or a missing project model,
// falls back to a direct count that uses the library's authentication level.
int AIActionMapWidget::projectCounterForUID(QString uid)
{
    if (_projectModel) {
        const QModelIndex index = _projectModel->indexForUID(uid);
        if (index.isValid())
            return index.sibling(index.row(), ProjectListModel::ColumnCount).data().toInt();
    }
    return ProjectListModel::countItemsForProject(uid, _libraryAuthenticationLevel).toInt();
}

// --- Deleting ----------------------------------------------------------------------

void AIActionMapWidget::deleteContext(QString uid)
{
    xaDebug() << "void AIActionMapWidget::deleteContext(QString uid)" << uid;
    // The fixed sections and lists are no contexts; nothing is asked.
    if (!_contextModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // These two answers decide whether to ask. With no tasks and no subcontexts the context goes
    // at once; with three tasks and no subcontexts the dialog appears with the last of the three
    // sentences below.
    const bool hasTasks = !_contextModel->getTasksUIDListForContextUID(uid).isEmpty();
    const bool hasSubs = !_contextModel->getSubcontextUIDListForContextUID(uid).isEmpty();
    if (!hasTasks && !hasSubs) {
        _deleteContext(uid);
        return;
    }
    QString sentence;
    if (hasTasks && hasSubs)
        sentence = tr("This Context is still assigned to Items and has Sub-Contexts. The context assignments will be "
                      "removed and Sub-Contexts deleted. The items can still be accessed through their Project.");
    else if (hasSubs)
        sentence = tr("This Context contains Sub-Contexts that will also be deleted.");
    else
        sentence = tr("This Context is still assigned to Items. The context assignments will also be removed. The "
                      "items can still be accessed through their Project.");
    // Without an action model the name is empty and the title shows just a pair of quotes; the
    // deletion itself still works.
    const QString name = _model ? _model->getContextNameForContextUID(uid) : QString();
    const QString title = tr("Delete Context") + QStringLiteral(" '") + name + QStringLiteral("'");
    const QString informative = tr("Do you really want to permanently delete the selected Context? ")
        + tr("This action cannot be undone.") + QStringLiteral("<br><br>") + sentence;
    if (askToDelete(title, informative, tr("Delete Context")) == 1)
        _deleteContext(uid);
}

// Deletes without asking, so callers must have settled the question first. It repeats the guard of
// deleteContext and therefore holds when called on its own.
void AIActionMapWidget::_deleteContext(QString uid)
{
    xaDebug() << "void AIActionMapWidget::_deleteContext(QString uid)" << uid;
    if (!_contextModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // The list is complete before the first removal, so deleting contexts cannot change what the
    // loop walks. The context itself is appended last: for A with subcontexts B and C the order is
    // B, C, A.
    QStringList list = _contextModel->getSubcontextUIDListForContextUID(uid);
    list << uid;
    // The tasks stay; they lose only their links to these contexts.
    for (const QString &each : list) {
        // The links go before the context, so that no task is left pointing at a context that no
        // longer exists.
        _contextModel->removeContextAssignmentsForContextUID(each);
        _contextModel->removeContext(each);
    }
    _contextModel->reloadContexts();
    // The deleted context may have been the selected one, so the selection moves to the Inbox.
    // Passing false lets the dock hide itself if that setting is on.
    projectSelectionChangedInLibrary(SpecialList::Inbox, false);
}

void AIActionMapWidget::deleteProject(QString uid)
{
    xaDebug() << "void AIActionMapWidget::deleteProject(QString uid)" << uid;
    if (!_projectModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // Only undeleted tasks count. A project whose tasks are all in the trash, and which has no
    // subprojects, is deleted without a question.
    const bool hasTasks = !_projectModel->getUndeletedTasksForProjectUID(uid).isEmpty();
    const bool hasSubs = !ProjectListModel::getSubprojectUIDListForProjectUID(uid, _projectModel->database()).isEmpty();
    if (!hasTasks && !hasSubs) {
        _deleteProject(uid);
        return;
    }
    QString sentence;
    if (hasTasks && hasSubs)
        sentence = tr("This Project still has items and Sub-Projects. All items in this project and all Sub-Projects "
                      "will also be deleted.");
    else if (hasSubs)
        sentence = tr("This Project contains Sub-Projects that will also be deleted.");
    else
        sentence = tr("This Project still has items. All items in this project will also be deleted.");
    // The name comes from the action model if there is one, otherwise from the project model, so
    // the question can name the project in both cases.
    const QString name = _model ? _model->getProjectNameForProjectUID(uid, true)
                                : _projectModel->getProjectNameForProjectUID(uid);
    const QString title = tr("Delete Project") + QStringLiteral(" '") + name + QStringLiteral("'");
    const QString informative = tr("Do you really want to permanently delete the selected Project? ")
        + tr("This action cannot be undone.") + QStringLiteral("<br><br>") + sentence;
    if (askToDelete(title, informative, tr("Delete Project")) == 1)
        _deleteProject(uid);
}

// Deletes without asking; the question belongs to deleteProject. If trashProjectTree reports
// failure the method stops there, and the focus list and the selection stay as they were.
void AIActionMapWidget::_deleteProject(QString uid)
{
    xaDebug() << "void AIActionMapWidget::_deleteProject(QString uid)" << uid;
    if (!_projectModel || ProjectListModel::isFixedLibraryUID(uid))
        return;
    // The tasks of the whole tree go to the trash and the projects are
    // deleted in one transaction: all or nothing.
    if (!_projectModel->trashProjectTree(uid))
        return;
    // The focus list can show projects too, so it is reloaded after the tree has gone and before
    // the Inbox is selected.
    if (_focusModel)
        _focusModel->reloadFocuses();
    projectSelectionChangedInLibrary(SpecialList::Inbox, false);
}

// Called from the library panel. The work is put off by 50 ms, so this call returns before a
// question can appear. An empty UID starts no timer.
void AIActionMapWidget::deleteProjectFromLibrary(QString uid)
{
    if (uid.isEmpty())
        return;
    // The timer's slot takes no argument, so the UID waits in this member until the timer fires.
    _pendingDeleteProjectUID = uid;
    QTimer::singleShot(50, this, &AIActionMapWidget::_deleteProjectFromLibrary);
}

// Same delay and hand-over as deleteProjectFromLibrary, with a member of its own, so a pending
// project and a pending context do not overwrite each other.
void AIActionMapWidget::deleteContextFromLibrary(QString uid)
{
    if (uid.isEmpty())
        return;
    _pendingDeleteContextUID = uid;
    QTimer::singleShot(50, this, &AIActionMapWidget::_deleteContextFromLibrary);
}

void AIActionMapWidget::_deleteProjectFromLibrary()
{
    // Copied first, so that the deletion and the signal name the same project even if the member
    // changes in between.
    const QString uid = _pendingDeleteProjectUID;
    deleteProject(uid);
    // Sent whether the user confirmed, cancelled or the UID was a fixed entry. Receivers must not
    // read it as proof that the project is gone.
    emit projectInvalidated(uid);
    callQml(_sceneRoot, "endEditMode");
}

// Ends the scene's edit mode after either answer, as for projects, but sends no invalidation
// signal.
void AIActionMapWidget::_deleteContextFromLibrary()
{
    deleteContext(_pendingDeleteContextUID);
    callQml(_sceneRoot, "endEditMode");
}

void AIActionMapWidget::deleteSelectedItemFromLibrary()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_deleteSelectedItemFromLibrary);
}

void AIActionMapWidget::_deleteSelectedItemFromLibrary()
{
    // Type and UID are read when the timer fires, so the selection at that moment counts, not the
    // one at the request. Project UIDs with the global or internal prefix are left alone, and an
    // empty type deletes nothing; edit mode ends in each case.
    const QString type = selectedLibraryTypeIdentifier();
    const QString uid = selectedLibraryUID();
    if (type == QLatin1String("C"))
        deleteContext(uid);
    else if (type == QLatin1String("P") && !uid.startsWith(SpecialList::GlobalPrefix)
             && !uid.startsWith(SpecialList::InternalPrefix))
        deleteProject(uid);
    callQml(_sceneRoot, "endEditMode");
}

// --- Sort orders and reloads ---------------------------------------------------------

void AIActionMapWidget::presetProjectSortOrder(int order)
{
    // Kept for reloadProject, which passes it to the model. The panel learns of it now, but the
    // model is not reordered until that reload.
    _projectSortOrder = order;
    setQmlProperty(QStringLiteral("menu_content_"), "projectSortOrder", order);
}

// Stores the order for reloadContext and tells the panel; no reload is started here.
void AIActionMapWidget::presetContextSortOrder(int order)
{
    _contextSortOrder = order;
    setQmlProperty(QStringLiteral("menu_content_"), "contextSortOrder", order);
}

// Only records the flag; no load is started or stopped here.
void AIActionMapWidget::setLibraryLoadDeferred(bool deferred)
{
    _libraryLoadDeferred = deferred;
}

// Takes effect with the next reloadProject, so set the options before calling it.
void AIActionMapWidget::presetProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted)
{
    _showPausedProjects = showPaused;
    _showCanceledProjects = showCanceled;
    _showCompletedProjects = showCompleted;
}

void AIActionMapWidget::reloadProject(QString uid)
{
    xaDebug() << "void AIActionMapWidget::reloadProject(QString uid)" << uid;
    if (!_projectModel)
        return;
    // Sort order and load options must reach the model before it loads, or the rows would come in
    // under the previous settings.
    _projectModel->setProjectSortOrder(_projectSortOrder);
    _projectModel->setProjectLoadOptions(_showPausedProjects, _showCanceledProjects, _showCompletedProjects);
    // An empty UID reloads the whole tree; otherwise only the one project is read again.
    if (uid.isEmpty())
        _projectModel->reloadProjects();
    else
        _projectModel->reloadProjectFromDatabaseForUID(uid);
    // Done for a single project too, since the focus list may show the same project.
    if (_focusModel)
        _focusModel->reloadFocuses();
}

// Hands over the sort order before loading, like reloadProject. An empty UID means all contexts;
// the focus list is not touched.
void AIActionMapWidget::reloadContext(QString uid)
{
    xaDebug() << "void AIActionMapWidget::reloadContext(QString uid)" << uid;
    if (!_contextModel)
        return;
    _contextModel->setContextSortOrder(_contextSortOrder);
    if (uid.isEmpty())
        _contextModel->reloadContexts();
    else
        _contextModel->reloadContextFromDatabaseForUID(uid);
}

// Only an empty UID does anything; a specific UID is ignored.
void AIActionMapWidget::reloadFocus(QString uid)
{
    if (uid.isEmpty() && _focusModel)
        _focusModel->reloadSharedProjects();
}

// Shared projects are refreshed first, because reloadProject ends by reloading the focus list.
void AIActionMapWidget::reloadLibrary()
{
    xaDebug() << "void AIActionMapWidget::reloadLibrary()";
    reloadFocus(QString());
    reloadProject(QString());
    reloadContext(QString());
}

// --- Sections and search ---------------------------------------------------------------

void AIActionMapWidget::collapseLibrarySection(QString uid)
{
    // The UID goes only to the model of the visible tab. With no panel the tab reads as 0, so the
    // focus list takes the call.
    switch (selectedLibraryTab()) {
    case 1: if (_projectModel) _projectModel->collapseProject(uid); break;
    case 2: if (_contextModel) _contextModel->collapseContext(uid); break;
    default: if (_focusModel) _focusModel->collapseFocus(uid); break;
    }
}

// Picks the model exactly as collapseLibrarySection does, so a section opens in the list in which
// it was closed.
void AIActionMapWidget::expandLibrarySection(QString uid)
{
    switch (selectedLibraryTab()) {
    case 1: if (_projectModel) _projectModel->expandProject(uid); break;
    case 2: if (_contextModel) _contextModel->expandContext(uid); break;
    default: if (_focusModel) _focusModel->expandFocus(uid); break;
    }
}

// The focus list has no expand-all, so on that tab nothing happens.
void AIActionMapWidget::libraryExpandAll()
{
    const int tab = selectedLibraryTab();
    if (tab == 1)
        projectTreeExpandAll();
    else if (tab == 2)
        contextTreeExpandAll();
}

// Works on the projects tab only; the other tabs ignore it.
void AIActionMapWidget::libraryExpandActive()
{
    if (selectedLibraryTab() == 1)
        projectTreeExpandActive();
}

void AIActionMapWidget::libraryCollapseAll()
{
    const int tab = selectedLibraryTab();
    if (tab == 1)
        projectTreeCollapseAll();
    else if (tab == 2)
        contextTreeCollapseAll();
}

// This and the tree methods below act on their model whichever tab is showing; the library methods
// above choose by tab.
void AIActionMapWidget::projectTreeExpandAll()
{
    if (_projectModel)
        _projectModel->expandAllProjects();
}

void AIActionMapWidget::projectTreeExpandActive()
{
    if (_projectModel)
        _projectModel->expandActiveProjects();
}

void AIActionMapWidget::projectTreeCollapseAll()
{
    if (_projectModel)
        _projectModel->collapseAllProjects();
}

void AIActionMapWidget::contextTreeExpandAll()
{
    if (_contextModel)
        _contextModel->expandAllContexts();
}

void AIActionMapWidget::contextTreeCollapseAll()
{
    if (_contextModel)
        _contextModel->collapseAllContexts();
}

// Searches only the list of the visible tab; the other two keep their rows. The panel is asked to
// restore its focus after the reload, and not at all if the model is missing.
void AIActionMapWidget::reloadLibrarySectionForSearch(QString searchstring)
{
    const int tab = selectedLibraryTab();
    ProjectListModel *m = tab == 1 ? _projectModel.data() : tab == 2 ? _contextModel.data() : _focusModel.data();
    if (!m)
        return;
    m->fullReloadFromDBWithSearch(searchstring);
    callQml(QStringLiteral("menu_content_"), "refocusAfterSearch");
}

// --- Look and size ------------------------------------------------------------------------

void AIActionMapWidget::setLibraryUIStyle(int style)
{
    // The argument is ignored: the style is read from the settings, with 2 as the default. A new
    // choice must therefore be saved before this is called.
    Q_UNUSED(style)
    const int s = QSettings().value(QStringLiteral("displayLibraryUIWindowsStyleV5Selection"), 2).toInt();
    // Styles 2 and 5 are the dark ones. Traced through the branches below, style 2 gives dark with
    // background 0, 5 dark with 1, 3 light with 2, and 1 light with 0. A value outside 1 to 5 is
    // light and keeps background 1.
    const bool dark = s == 2 || s == 5;
    int background = 1;
    if (s == 4 || s == 5)
        background = 1;
    else if (s == 3)
        background = 2;
    else if (s == 1 || s == 2)
        background = 0;
    if (_sceneRoot) {
        _sceneRoot->setProperty("libraryDarkUIStyle", dark);
        _sceneRoot->setProperty("librarySolidBackgroundColor_", background);
    }
    if (_rootItem) {
        // An item that is not yet in a scene has no window, hence the check.
        QObject *window = _rootItem->window();
        if (window)
            window->setProperty("uiStyle", dark ? 1 : 0);
    }
    // The three lists share one look, so each existing model gets white icons for dark styles and
    // the matching icon style.
    for (ProjectListModel *m : {_focusModel.data(), _projectModel.data(), _contextModel.data()}) {
        if (!m)
            continue;
        m->setIconColorIsWhite(dark);
        m->setIconStyleByIndex(dark ? 1 : 0);
    }
    loadInspectorUIStyle();
}

// Passes both sizes to the panel as given, without scaling or saving them. Without a panel they
// are lost.
void AIActionMapWidget::setLibraryUISize(int tabSize, int fontSize)
{
    if (QQuickItem *panel = findItem(QStringLiteral("menu_content_"))) {
        panel->setProperty("uiTabSize", tabSize);
        panel->setProperty("uiFontSize", fontSize);
    }
}

// --- Inline rename in the library panel ---------------------------------------------------

void AIActionMapWidget::endMenuGridEdit(bool success)
{
    // Only passes the outcome on to the panel; no title is written here.
    callQml(QStringLiteral("menu_content_"), "endEdit", {success});
}
