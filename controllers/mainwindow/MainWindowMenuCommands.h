#pragma once
// The main window's menu commands (one identifier per command), the menus
// outside the menu bar, and what the Edit menu's state is computed from.
// MainWindowQMLIntegrated and MainWindowMenus both name them.
#include <QObject>

struct MainWindowMenuCommands
{
    Q_GADGET
public:
    // One identifier per menu command; the table in
    // MainWindowQMLIntegratedMenus.cpp gives each its text, key and slot.
    enum MenuCommand {
        // File
        CmdAddTaskTopLevel, CmdAddTaskAutoLevel, CmdAddTaskSublevel, CmdAddTaskCurrentLevel,
        CmdAddAction, CmdAddInformation, CmdAddDecision,
        CmdAddProject, CmdAddProjectFromTemplate, CmdAddContext,
        CmdImportReminders, CmdImportGoogleTasks, CmdImportMindMap, CmdImportMindManagerMap, CmdImportCSV,
        CmdCloseWindow, CmdPageSetup, CmdPrint, CmdQuit,
        // Edit
        CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdPasteAsTask, CmdDuplicate, CmdSelectAll,
        CmdDeselect, CmdDelete, CmdAddAttachment, CmdConvertToProject, CmdFind,
        // Actions
        CmdMoveOverdueToToday, CmdMoveCompletedToTrash, CmdEmptyTrash,
        // Share
        CmdSendItemByEmail, CmdSendListByEmail, CmdOpenCloud, CmdCreateReport, CmdExportImage, CmdExportCSV,
        // Window
        CmdMinimize, CmdTaskInspector, CmdQuickAdd,
        // Help
        CmdAbout, CmdReenableFirstRun, CmdOnlineManual, CmdCreateTutorial,
        CmdKeyboardShortcuts, CmdOnlineSupport, CmdContactUs, CmdRecommendUs,
        CmdCheckForUpdates, CmdPreferences,
        // In no menu
        CmdNewWindow, CmdImportOutlook, CmdFlagFolder, CmdTypeProject, CmdTypeFolder, CmdTypeMeeting,
        CmdStatusGreen, CmdStatusYellow, CmdStatusRed,
        CmdRunActive, CmdRunOnHold, CmdRunCanceled, CmdRunCompleted,
        CmdSaveAsTemplate, CmdAddCollectionSibling, CmdAddSubCollection, CmdRemoveLibraryItem,
        CmdAddSubItem, CmdDeleteItem, CmdDeleteTag, CmdRateApp,
        // (the web tutorial and the other devices' pages: no address to open)
        CmdShowTutorial, CmdInfoWindows, CmdInfoMac, CmdInfoIOS, CmdInfoWeb,
        CmdShareProject,
        // View
        CmdGoInbox, CmdGoNextSteps, CmdGoNextStepsToday, CmdGoDashboard, CmdGoReviewDuration,
        CmdGoReviewFlagged, CmdGoReviewEverything, CmdGoReviewPriority, CmdGoReviewRepeating,
        CmdGoProjects, CmdGoContexts, CmdGoCompleted, CmdGoTrash,
        CmdLibraryShowOnHold, CmdLibraryShowCancelled, CmdLibraryShowCompleted,
        CmdExpandAllProjects, CmdExpandActiveProjects, CmdCollapseSubprojects,
        CmdExpandAllContexts, CmdCollapseSubcontexts,
        CmdAIDFilterOff, CmdAIDFilterIntelligent, CmdAIDFilterActions, CmdAIDFilterInformation, CmdAIDFilterDecisions,
        CmdSortFlagged, CmdSortPriority, CmdSortMostRecent, CmdSortDueNext, CmdSortAlphabet, CmdSortManual,
        CmdReloadAndSort, CmdShowCompleted, CmdShowStructure, CmdInPlaceSubprojects, CmdInPlaceSubcontexts,
        CmdFullScreen,
        // Added to the View and Edit menus: the library shown or hidden, the
        // selected task's title edited in place.
        CmdToggleLibrary, CmdEditTitle,
        CmdCount
    };
    Q_ENUM(MenuCommand)

    // The five menus that live outside the menu bar.
    enum DetachedMenu { ToolbarShareMenu, ProjectLibraryMenu, ContextLibraryMenu, AIDFilterMenu, AutoSortMenu };

    // What the Edit menu state is computed from (read afresh on each update).
    struct MenuEditInputs {
        bool hasCurrentTask = false;     // a current task in the task list
        int selectedRowCount = 0;        // selected rows of the task list
        bool isEditing = false;          // a text field of the work area is being edited
        bool textUndoAvailable = false;
        bool textRedoAvailable = false;
        bool hasSelectedText = false;
        bool modelHasTopLevelRows = false;
        bool clipboardHasUrls = false;
        bool clipboardHasText = false;
        bool clipboardHasHtml = false;
        bool onDashboard = false;        // the library shows the project dashboard
        bool readOnly = false;           // a joined shared project the user may only read
        bool undoListEmpty = true;
        bool redoListEmpty = true;
    };
};
