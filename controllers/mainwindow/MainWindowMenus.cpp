// The main window's menus built from the actions, and the actions'
// enabled states.
#include "controllers/mainwindow/MainWindowMenus.h"

#include "controllers/mainwindow/MainMenuModel.h"

#include <QAction>
#include <QMenu>
#include <QQmlEngine>
#include <QMenuBar>

// Holds one action per menu command in a vector indexed by the command's enum value, and builds
// the menu bar and the detached menus from it. The actions must be set before build or
// applyEditState, which both return without effect while the vector is empty. The same action
// object may sit in several menus, so applyEditState enables or disables a command once and each
// menu that shows it follows. This lookup returns null for a negative value or one past the end,
// so CmdCount yields null when there is one action per command.
QAction *MainWindowMenus::action(MenuCommand command) const
{
    if (command < 0 || command >= _actions.size())
        return nullptr;
    return _actions.at(command);
}

// The owner matters only on the first call, which creates the bridge. Later calls return the same
// bridge and ignore their argument.
MainMenuModel *MainWindowMenus::bridge(QObject *owner)
{
    if (!_bridge)
        _bridge = new MainMenuModel(owner);
    return _bridge;
}

// The order matters: the detached menus must exist before the View menu takes four of them in as
// submenus, and the bridge gets everything last, once all menus are filled. The bridge must not be
// null on the call that builds.
void MainWindowMenus::build(bool withFullScreen, MainMenuModel *bridge)
{
    if (_actions.isEmpty())
        return;
    if (!_menuBar)
        _menuBar = new QMenuBar(nullptr);
    // The File menu is the first one created below, so its pointer marks the build as done. A
    // second call stops here, adds no entry twice and does not hand the menus to a bridge again.
    if (_fileMenu)
        return;
    // Takes plain ints so that separators can stand among the commands: {Sep, CmdQuit} gives a
    // separator followed by the Quit action. The vector is read without a range check, so it must
    // reach up to the highest command used in any list.
    auto add = [this](QMenu *menu, std::initializer_list<int> commands) {
        for (int command : commands) {
            if (command < 0)
                menu->addSeparator();
            else
                menu->addAction(_actions.at(command));
        }
    };
    // Command values start at 0, so -1 cannot collide with one.
    constexpr int Sep = -1;

    _fileMenu = _menuBar->addMenu(tr("&File"));
    add(_fileMenu, {CmdAddTaskTopLevel});
    add(_fileMenu->addMenu(tr("Add Task at Level")), {CmdAddTaskAutoLevel, CmdAddTaskSublevel, CmdAddTaskCurrentLevel});
    add(_fileMenu, {CmdAddAction, CmdAddInformation, CmdAddDecision, Sep,
                    CmdAddProject, CmdAddProjectFromTemplate, CmdAddContext, Sep});
    add(_fileMenu->addMenu(tr("Import")),
        {CmdImportReminders, CmdImportGoogleTasks, CmdImportMindMap, CmdImportMindManagerMap, CmdImportCSV});
    add(_fileMenu, {Sep, CmdCloseWindow, Sep, CmdPageSetup, CmdPrint, Sep, CmdQuit});

    _editMenu = _menuBar->addMenu(tr("&Edit"));
    add(_editMenu, {CmdUndo, CmdRedo, Sep, CmdCut, CmdCopy, CmdPaste, CmdPasteAsTask, CmdDuplicate,
                    CmdSelectAll, CmdDeselect, Sep, CmdEditTitle, CmdDelete, Sep, CmdAddAttachment, Sep,
                    CmdConvertToProject, Sep, CmdFind});

    // The detached menus: the view submenus (shown, not owned, by the View
    // menu) and the share menu of the toolbar.
    _detached[ToolbarShareMenu] = new QMenu(tr("&Share"));
    _detached[ProjectLibraryMenu] = new QMenu(tr("&Project Library"));
    _detached[ContextLibraryMenu] = new QMenu(tr("&Context Library"));
    _detached[AIDFilterMenu] = new QMenu(tr("&AID Filter"));
    _detached[AutoSortMenu] = new QMenu(tr("Auto &Sort"));
    // QML receives them from the toolbar's pull-downs; a menu without a
    // parent handed to QML would otherwise be its garbage to delete.
    for (QMenu *menu : _detached)
        QQmlEngine::setObjectOwnership(menu, QQmlEngine::CppOwnership);
    add(_detached[ProjectLibraryMenu], {CmdLibraryShowOnHold, CmdLibraryShowCancelled, CmdLibraryShowCompleted, Sep,
                                             CmdExpandAllProjects, CmdExpandActiveProjects, CmdCollapseSubprojects});
    add(_detached[ContextLibraryMenu], {CmdExpandAllContexts, CmdCollapseSubcontexts});
    add(_detached[AIDFilterMenu], {CmdAIDFilterOff, Sep, CmdAIDFilterIntelligent, Sep,
                                        CmdAIDFilterActions, CmdAIDFilterInformation, CmdAIDFilterDecisions});
    add(_detached[AutoSortMenu], {CmdSortFlagged, CmdSortPriority, CmdSortMostRecent, CmdSortDueNext,
                                       CmdSortAlphabet, CmdSortManual});
    add(_detached[ToolbarShareMenu], {CmdSendListByEmail, Sep, CmdCreateReport, CmdExportImage, CmdExportCSV, Sep,
                                           CmdOpenCloud});

    _viewMenu = _menuBar->addMenu(tr("&View"));
    add(_viewMenu, {CmdGoInbox, CmdGoNextSteps, CmdGoNextStepsToday, CmdGoDashboard, CmdGoReviewDuration,
                    CmdGoReviewFlagged, CmdGoReviewEverything, CmdGoReviewPriority, CmdGoReviewRepeating,
                    CmdGoProjects, CmdGoContexts, CmdGoCompleted, CmdGoTrash, Sep});
    add(_viewMenu, {CmdToggleLibrary});
    // The same menu object appears here and in the toolbar's pull-down, so an entry added to it
    // shows in both places.
    _viewMenu->addMenu(_detached[ProjectLibraryMenu]);
    _viewMenu->addMenu(_detached[ContextLibraryMenu]);
    _viewMenu->addSeparator();
    _viewMenu->addMenu(_detached[AIDFilterMenu]);
    _viewMenu->addMenu(_detached[AutoSortMenu]);
    add(_viewMenu, {Sep, CmdReloadAndSort, CmdShowCompleted, CmdShowStructure, CmdInPlaceSubprojects, CmdInPlaceSubcontexts});
    // The separator is added together with the command, so the menu does not end in a stray line
    // when full screen is left out.
    if (withFullScreen)
        add(_viewMenu, {Sep, CmdFullScreen});

    _actionsMenu = _menuBar->addMenu(tr("&Actions"));
    add(_actionsMenu, {CmdMoveOverdueToToday, Sep, CmdMoveCompletedToTrash, CmdEmptyTrash});

    _shareMenu = _menuBar->addMenu(tr("&Share"));
    add(_shareMenu, {CmdSendItemByEmail, CmdSendListByEmail, Sep, CmdOpenCloud, Sep});
    add(_shareMenu->addMenu(tr("Reporting")), {CmdCreateReport, CmdExportImage, CmdExportCSV});

    _windowMenu = _menuBar->addMenu(tr("&Window"));
    add(_windowMenu, {CmdMinimize, Sep, CmdTaskInspector, Sep, CmdQuickAdd, Sep});

    _menuBar->addSeparator();

    // The manual and the support notes are pages shipped with the program;
    // the web tutorial and the pages of the other devices' programs have
    // no address this program could open, so they are not offered.
    _helpMenu = _menuBar->addMenu(tr("&Help"));
    add(_helpMenu, {CmdAbout, CmdReenableFirstRun, Sep, CmdOnlineManual});
    add(_helpMenu->addMenu(tr("&Tutorial")), {CmdCreateTutorial});
    add(_helpMenu, {CmdKeyboardShortcuts, CmdOnlineSupport, Sep, CmdContactUs, CmdRecommendUs, Sep,
                    CmdCheckForUpdates, Sep, CmdPreferences});

    // The list is in the order of the DetachedMenu values; keep both in step when a menu is added.
    bridge->setMenus(_menuBar, {_detached[ToolbarShareMenu], _detached[ProjectLibraryMenu],
                                        _detached[ContextLibraryMenu], _detached[AIDFilterMenu],
                                        _detached[AutoSortMenu]});
}

// Computes the states afresh from the inputs on each call. Undo and Redo combine two sources: with
// no text undo but a filled undo list, Undo is still enabled, even when the project is read-only.
void MainWindowMenus::applyEditState(const MenuEditInputs &in)
{
    if (_actions.isEmpty())
        return;
    // The selection falls into one of four cases, each giving eight flags.
    bool textUndo = false, textRedo = false, cutCopy = false, del = false;
    // These defaults are the result for an empty selection: Select All stays available, and only
    // URLs count as something to paste.
    bool selectAll = true, duplicate = false, oneItem = false, pasteable = in.clipboardHasUrls;
    // Both conditions are needed. A current task with 0 selected rows is not this case; it falls
    // through to the last branch and is treated like a multiple selection.
    if (!in.hasCurrentTask && in.selectedRowCount == 0) {
        // nothing selected: the defaults above
    } else if (in.selectedRowCount == 1 && in.isEditing) {
        // While a text field is edited, the commands act on its text: Cut, Copy, Delete and
        // Deselect need selected text, and text or HTML on the clipboard can be pasted as well as
        // URLs.
        textUndo = in.textUndoAvailable;
        textRedo = in.textRedoAvailable;
        cutCopy = in.hasSelectedText;
        del = in.hasSelectedText;
        duplicate = true;
        oneItem = true;
        pasteable = in.clipboardHasText || in.clipboardHasUrls || in.clipboardHasHtml;
    } else if (in.selectedRowCount == 1) {
        // One selected row outside editing: the item commands are on, but Cut and Copy stay off
        // because they serve text only.
        del = true;
        duplicate = true;
        oneItem = true;
    } else {
        // With 3 rows selected in a writable list, Delete and Duplicate are on, while Edit Title,
        // which needs exactly one item, is off. Select All now depends on the model having
        // top-level rows.
        del = true;
        selectAll = in.modelHasTopLevelRows;
        duplicate = true;
    }
    const bool ro = in.readOnly;
    const bool dash = in.onDashboard;
    // On the dashboard, attaching and converting are allowed without a selected row, while Paste
    // and Duplicate are off whatever the selection.
    auto set = [this](MenuCommand c, bool on) { _actions.at(c)->setEnabled(on); };
    set(CmdUndo, textUndo || !in.undoListEmpty);
    set(CmdRedo, textRedo || !in.redoListEmpty);
    set(CmdCut, cutCopy);
    set(CmdCopy, cutCopy);
    set(CmdPaste, pasteable && !dash && !ro);
    set(CmdPasteAsTask, (in.clipboardHasText || in.clipboardHasHtml) && !ro);
    set(CmdDuplicate, duplicate && !dash && !ro);
    set(CmdSelectAll, selectAll);
    set(CmdDelete, del && !ro);
    set(CmdDeselect, del && !ro);
    set(CmdAddAttachment, (oneItem || dash) && !ro);
    set(CmdConvertToProject, (oneItem || dash) && !ro);
    set(CmdEditTitle, oneItem && !ro);
    // These depend on the read-only flag alone, not on the selection.
    for (MenuCommand c : {CmdAddTaskAutoLevel, CmdAddTaskSublevel, CmdAddTaskTopLevel, CmdAddTaskCurrentLevel,
                          CmdAddAction, CmdAddInformation, CmdAddDecision, CmdAddSubItem, CmdDeleteItem})
        set(c, !ro);
    // On the dashboard the action keeps the state it had before; this method does not touch it
    // there.
    if (!dash)
        set(CmdSendItemByEmail, in.hasCurrentTask);
}
