// The menu commands of the main window: one table of actions (text, key,
// slot, status tip, icon), the menu bar and the detached menus built from
// it, and the connections of each action to its slot.
#include "controllers/MainWindowQMLIntegrated.h"

#include "controllers/AIActionDockWidget.h"
#include "controllers/AIProjectDockContextMenuProxy.h"
#include "models/ProjectListModel.h"
#include "core/AppGlobals.h"
#include "controllers/AIActionDockWidget.h"
#include "controllers/MainMenuModel.h"
#include "models/ProjectListModel.h"
// after the library model, which its inline accessor needs
#include "controllers/AIProjectDockContextMenuProxy.h"
#include "core/XADebug.h"
#include "ui/XAMyDayHandler.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>

namespace {

using MW = MainWindowQMLIntegrated;

// Who receives an action's triggered() signal.
enum Receiver { ToSelf, ToMap, ToDock, ToLibraryProxy, ToMyDay, ToNothing };

// Check state at creation.
enum Check { NotCheckable, Unchecked, Checked };

// One row of constants per menu command. The rows are filled by position, so a field added or
// moved here must be added or moved in every row too. The pointers refer to string literals, so
// nothing has to be freed. createMenuActions() reads the fields for look and keys,
// createMenuConnections() reads receiver and slot.
struct ActionSpec {
    // Index of the finished action in _menuActions. Lookup goes by this id and not by the row's
    // position, so rows can be reordered freely, but two rows must not share an id: the later one
    // would replace the earlier one's entry.
    MW::MenuCommand id;
    // Untranslated source text; tr() is applied when the action is created. The ampersand marks
    // the mnemonic letter.
    const char *text;
    // Key text (translated, native format) or null; "Ctrl+Alt++" is kept as is.
    const char *key;
    // Used when key is null. Delete, for example, has no key text and QKeySequence::Delete here,
    // so it gets the bindings of the platform. With a null key and NoStd the action has no
    // shortcut.
    QKeySequence::StandardKey standardKey;
    // A kind and not a pointer, because the table is constant data and the objects exist only at
    // run time. menuCommandReceiver() turns it into the object.
    Receiver receiver;
    // Signature with parentheses, looked up by name at run time. Renaming a slot in its class
    // without changing it here still compiles; the command then stays unconnected and leaves just
    // a debug line. Null goes with ToNothing.
    const char *slot;
    // Goes to tr() without a null test, so every row has to give a text.
    const char *statusTip;
    // A name in ":/IconSetScreenDark/Small/png/" or a whole ":/" path; null for none.
    const char *icon;
    // True adds a second file for high-density screens, with "@2x" before the extension. Set it
    // when the resource has both files.
    bool icon2x;
    // Short caption for places such as tool buttons, for example "Task" for "&Add Task at Top
    // Level". With null, Qt derives the caption from the action's text.
    const char *iconText;
    // Matters on macOS, where Qt moves actions with the Quit, About or Preferences role into the
    // application menu.
    QAction::MenuRole role;
    // One value covers both questions, whether the action can be checked and whether it starts
    // checked, so a checked but uncheckable row cannot be written.
    Check check;
    // Set for the five AID filter rows. They share the slot viewToggleAIDFilter(), which takes no
    // argument, so the object name is what tells their actions apart. Changing a name here affects
    // code that compares it.
    const char *objectName;
};

// Marks a literal for the translation tools and leaves it unchanged, since a static table cannot
// call tr() usefully before a translator is installed. The context has to equal the class name,
// because the tr() calls in createMenuActions() look the texts up under that context.
#define T(s) QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", s)
// Stands for "no platform binding" in a row. createMenuActions() tests for the same value, so such
// a row takes its shortcut from the key text or has none.
constexpr auto NoStd = QKeySequence::UnknownKey;
// An explicit role for ordinary commands. A new QAction starts with a role that lets Qt on macOS
// guess from the text whether to move the entry to the application menu; NoRole switches that
// guess off.
constexpr auto NoRole = QAction::NoRole;

// Every action of the program's menus, in the order of the menus.
const ActionSpec kActions[] = {
    // File
    {MW::CmdAddTaskTopLevel, T("&Add Task at Top Level"), T("Ctrl++"), NoStd, ToSelf, "addNewItemAtTopLevelAsDefault()",
     T("Adds a new Task to the currently selected Collection at Top Level. Task type is derived from the Project Defaults"),
     nullptr, false, T("Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskAutoLevel, T("&Add Task (Auto-Level)"), T("Ctrl+L"), NoStd, ToSelf, "addNewItemAsDefault()",
     T("Adds a new Task to the currently selected Collection. Task type is derived from the Project Defaults"),
     "ToolbarAddTaskButton32px", true, T("Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskSublevel, T("&Add Task at Sublevel"), T("Ctrl+N"), NoStd, ToSelf, "addNewItemAtSublevelAsDefault()",
     T("Adds a new Task to the currently selected Collection below the currently selected task. Task type is derived from the Project Defaults"),
     nullptr, false, T("Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskCurrentLevel, T("&Add Task at Current Level"), T("Ctrl+Shift+N"), NoStd, ToSelf, "addNewItemAtCurrentLevelAsDefault()",
     T("Adds a new Task to the currently selected Collection as sibling of the currently selected task. Task type is derived from the Project Defaults"),
     nullptr, false, T("Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddAction, T("&Add Action"), nullptr, NoStd, ToSelf, "addNewItemAsAction()",
     T("Adds a new Action Item to the currently selected Collection"),
     "ToolbarAddAButton16px", false, T("Action"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddInformation, T("&Add Information"), nullptr, NoStd, ToSelf, "addNewItemAsInformation()",
     T("Adds a new Information Item to the currently selected Collection"),
     "ToolbarAddIButton16px", false, T("Information"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddDecision, T("&Add Decision"), nullptr, NoStd, ToSelf, "addNewItemAsDecision()",
     T("Adds a new Decision Item to the currently selected Collection"),
     "ToolbarAddDButton16px", false, T("Decision"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddProject, T("Add &Project"), T("Ctrl+Shift+M"), NoStd, ToMap, "addProject()",
     T("Create a new Project"), "ToolbarAddProjectOptionsButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddProjectFromTemplate, T("Add Project from &Template..."), T("Ctrl+Shift+T"), NoStd, ToMap, "addProjectFromTemplate()",
     T("Create a new Project"), "isbProjectAdd", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddContext, T("Add &Context"), T("Ctrl+Shift+J"), NoStd, ToMap, "addContext()",
     T("Create a new Context"), "ToolbarAddContextOptionsButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportReminders, T("Import Reminders (.ics)..."), nullptr, NoStd, ToSelf, "importFromOSXReminders()",
     T("Import Tasks from a Reminders calendar file (.ics)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportGoogleTasks, T("Import from Google Tasks..."), nullptr, NoStd, ToSelf, "importFromGoogleTasks()",
     T("Import Tasks from Google Tasks"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportMindMap, T("Import MindMap (.mm)..."), nullptr, NoStd, ToSelf, "importMindMap()",
     T("Import MindMap in .mm Format (FreeMind and others)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportMindManagerMap, T("Import MindMap (.mmap)..."), nullptr, NoStd, ToSelf, "importMindManagerMap()",
     T("Import MindMap in .mmap Format (MindManager and others)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportCSV, T("Import from CSV File (.csv)..."), nullptr, NoStd, ToSelf, "importTaskListCSV()",
     T("Import Tasks and Projects from other Applications"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCloseWindow, T("Close Window"), T("Ctrl+W"), NoStd, ToSelf, "closeActiveWindow()",
     T("Close"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPageSetup, T("&Page Setup..."), T("Ctrl+Shift+P"), NoStd, ToSelf, "printPageSetup()",
     T("Show Page Setup dialog to configure Print output"), "ToolbarPrintSetupButton32px", true, T("Page Setup"), NoRole, NotCheckable, nullptr},
    {MW::CmdPrint, T("&Print..."), nullptr, QKeySequence::Print, ToSelf, "print()",
     T("Print current List"), "ToolbarPrintButton32px", true, T("Print"), NoRole, NotCheckable, nullptr},
    {MW::CmdQuit, T("&Quit"), T("Ctrl+Q"), NoStd, ToSelf, "quit()",
     T("Quit the Application"), nullptr, false, nullptr, QAction::QuitRole, NotCheckable, nullptr},
    // Edit
    {MW::CmdUndo, T("&Undo"), nullptr, QKeySequence::Undo, ToSelf, "undo()",
     T("Undo last action"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRedo, T("&Redo"), nullptr, QKeySequence::Redo, ToSelf, "redo()",
     T("Redo last undone action"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCut, T("&Cut"), nullptr, QKeySequence::Cut, ToSelf, "cut()",
     T("Cut current selection to Pasteboard"), "ToolbarEditCut18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCopy, T("&Copy"), nullptr, QKeySequence::Copy, ToSelf, "copy()",
     T("Copy current selection to Pasteboard"), "isbClipboardCopy18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPaste, T("&Paste"), nullptr, QKeySequence::Paste, ToSelf, "paste()",
     T("Paste content of Pasteboard"), "isbClipboardPaste32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPasteAsTask, T("&Paste as Task"), "Ctrl+Alt++", NoStd, ToSelf, "pasteAsTask()",
     T("Create a new task with the content of the Pasteboard"), "isbClipboardPaste32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDuplicate, T("&Duplicate"), T("Ctrl+Shift++"), NoStd, ToSelf, "duplicate()",
     T("Duplicate selected item"), "isbDuplicate", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdSelectAll, T("Select &All"), T("Ctrl+A"), NoStd, ToSelf, "selectAll()",
     T("Select all items in the current list"), "isbSelectAll", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDeselect, T("&Deselect"), T("Ctrl+D"), NoStd, ToSelf, "deselectItem()",
     T("Deselect the current selection"), "isbDeselect18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDelete, T("&Delete"), nullptr, QKeySequence::Delete, ToSelf, "deleteItem()",
     T("Delete the current selection"), "isbDelete", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddAttachment, T("&Add Attachment..."), nullptr, NoStd, ToMap, "addAttachmentToSelection()",
     T("Add a file as attachment to the current selection"), "ToolbarAddAttachmentButton18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdConvertToProject, T("Convert to Project..."), nullptr, NoStd, ToSelf, "convertItemToProject()",
     T("Convert the currently selected task to a new Project and move subtasks"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdFind, T("&Find"), nullptr, QKeySequence::Find, ToSelf, "findItem()",
     T("Activate the Search Field to find entries"), "isbFind", true, nullptr, NoRole, NotCheckable, nullptr},
    // Actions
    {MW::CmdMoveOverdueToToday, T("&Move all Overdue to Today..."), nullptr, NoStd, ToSelf, "moveAllOverdueToToday()",
     T("Sets the next review date for all overdue tasks to Today"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdMoveCompletedToTrash, T("&Move all Completed to Trash..."), nullptr, NoStd, ToDock, "moveAllCompletedToTrash()",
     T("Moves all completed Items to the trash"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdEmptyTrash, T("&Empty Trash..."), nullptr, NoStd, ToDock, "emptyTrash()",
     T("Removes all entry from the trash permanently"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    // Share
    {MW::CmdSendItemByEmail, T("Send Item By Email..."), nullptr, NoStd, ToSelf, "sendCurrentItemByEmail()",
     T("Sends currently selected Item by Email"), "ToolbarMailButton18px", true, T("Send Email (Item)"), NoRole, NotCheckable, nullptr},
    {MW::CmdSendListByEmail, T("Send Task List By Email..."), nullptr, NoStd, ToDock, "sendCurrentListByEmail()",
     T("Sends currently selected List by Email"), "ToolbarMailListButton32px", true, T("Send by Email"), NoRole, NotCheckable, nullptr},
    {MW::CmdOpenCloud, T("Plomvander CLOUD4"), nullptr, NoStd, ToSelf, "openCloud()",
     T("Access Plomvander CLOUD4 online in your Web Browser"), "ToolbarCloudButton32px", true, T("Plomvander CLOUD4"), NoRole, NotCheckable, nullptr},
    {MW::CmdCreateReport, T("Create Report..."), nullptr, NoStd, ToDock, "exportWithManager()",
     T("Create a report from the currently displayed task list"), "ToolbarCreateReportButton32px", true, T("Create Report"), NoRole, NotCheckable, nullptr},
    {MW::CmdExportImage, T("Export as Image..."), nullptr, NoStd, ToDock, "exportCurrentListAsImage()",
     T("Exports the currently diplayed task list or diagram to an image file"), "ToolbarExportListButton32px", true, T("Export Image"), NoRole, NotCheckable, nullptr},
    // Window
    {MW::CmdMinimize, T("&Minimize"), T("Ctrl+M"), NoStd, ToSelf, "minimizeWindow()",
     T("Minimize window to Dock"), nullptr, false, T("Minimize"), NoRole, NotCheckable, nullptr},
    {MW::CmdTaskInspector, T("&Task Inspector"), nullptr, NoStd, ToSelf, "toggleActionDetailsWindow()",
     T("Display/Hide Details Input Panel for selected Tasks"), nullptr, false, T("Task Details"), NoRole, NotCheckable, nullptr},
    {MW::CmdQuickAdd, T("&Quick Add"), T("Ctrl+Shift+A"), NoStd, ToSelf, "toggleQuickAddWindow()",
     T("Display/Hide Quick Add Window"), nullptr, false, T("Quick Add"), NoRole, NotCheckable, nullptr},
    // Help
    {MW::CmdAbout, T("About"), nullptr, NoStd, ToSelf, "about()",
     T("Show details about this application"), nullptr, false, nullptr, QAction::AboutRole, NotCheckable, nullptr},
    {MW::CmdReenableFirstRun, T("&Re-Enable First Run"), nullptr, NoStd, ToMyDay, "reenableFirstRun()",
     T("Shows the First Run info and overlay again"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdOnlineManual, T("&Online Manuals"), nullptr, NoStd, ToSelf, "showOnlineManual()",
     T("Opens the Quenmark Online Manual in your default Web Browser"), "ToolbarHelpButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCreateTutorial, T("&Create Tutorial Entries"), nullptr, NoStd, ToSelf, "createTutorial()",
     T("Creates Projects, Contexts and Tasks for the Tutorial"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShowTutorial, T("&Show Tutorial"), nullptr, NoStd, ToSelf, "showTutorial()",
     T("Short tutorials to show you the basic features of Quenmark (Web)"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdKeyboardShortcuts, T("&Keyboard Shortcuts"), nullptr, NoStd, ToSelf, "showKeyboardShortcuts()",
     T("Show Quenmark Keyboard Shortcuts"), "ToolbarHelpKeyboardButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdOnlineSupport, T("&Online Support"), nullptr, NoStd, ToSelf, "showOnlineSupportSystem()",
     T("Open a support ticket to request free assistance"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdContactUs, T("&Contact Us (Email)"), nullptr, NoStd, ToSelf, "openEmailToContactUs()",
     T("Send us an email to report problems or tell us about your ideas and feature requests for Quenmark"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRecommendUs, T("&Recommend to Friends (Email)"), nullptr, NoStd, ToSelf, "openEmailToRecommendUs()",
     T("Send your friends and colleagues an email and tell them about Quenmark"), "ToolbarMailEnvelopeButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoWindows, T("Quenmark for Windows"), nullptr, NoStd, ToSelf, "openInfoQuenmarkForWindows()",
     T("Display more information about Quenmark for Windows in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoMac, T("Quenmark for Mac"), nullptr, NoStd, ToSelf, "openInfoQuenmarkForMac()",
     T("Display more information about Quenmark for Mac in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoIOS, T("Quenmark for iOS"), nullptr, NoStd, ToSelf, "openInfoQuenmarkForIOS()",
     T("Display more information about Quenmark for iPhone and iPad in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoWeb, T("Plomvander CLOUD4"), nullptr, NoStd, ToSelf, "openInfoQuenmarkForWeb()",
     T("Access Plomvander CLOUD4 online in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCheckForUpdates, T("&Check for Updates..."), nullptr, NoStd, ToSelf, "checkForUpdate()",
     T("Checks online for updates"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPreferences, T("&Preferences..."), T("Ctrl+,"), NoStd, ToSelf, "showPreferences()",
     T("Set Preferences for this application"), nullptr, false, nullptr, QAction::PreferencesRole, NotCheckable, nullptr},
    // In no menu
    {MW::CmdNewWindow, T("&New Window"), nullptr, QKeySequence::New, ToSelf, "newWindow()",
     T("Create a new Quenmark Window"), ":/images/toolbar_new.png", false, T("New Window"), NoRole, NotCheckable, nullptr},
    {MW::CmdImportOutlook, T("Import Tasks from Outlook..."), nullptr, NoStd, ToSelf, "importFromOutlookTasks()",
     T("Import Tasks from Outlook Tasks"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdFlagFolder, T("&Flag Folder"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeToggleFlagging()",
     T("Flag/Unflag the currently selected Project"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeProject, T("&Project"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeProject()",
     T("Set the Project Type to Generic Project"), "isbProject", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeFolder, T("&Folder"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeFolder()",
     T("Set the Project Type to Generic Folder"), "isbProjectFolder", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeMeeting, T("&Meeting"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeMeeting()",
     T("Set the Project Type to Meeting"), "isbProjectMeeting", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusGreen, T("&Green"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusGreen()",
     T("Set the Project status to Green"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusYellow, T("&Yellow"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusYellow()",
     T("Set the Project status to Yellow"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusRed, T("&Red"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusRed()",
     T("Set the Project status to Red"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunActive, T("&Active"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusActive()",
     T("Set the Project run status to Active"), "ToolbarProjectOptionsButton32px", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunOnHold, T("&On Hold"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusOnHold()",
     T("Set the Project run status to On Hold"), ":/Elements/png/RunStatusPause10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunCanceled, T("&Canceled"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusCancelled()",
     T("Set the Project run status to Canceled"), ":/Elements/png/RunStatusStop10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunCompleted, T("&Completed"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusCompleted()",
     T("Set the Project run status to Completed"), ":/Elements/png/RunStatusCompleted10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSaveAsTemplate, T("&Save as Template..."), nullptr, NoStd, ToMap, "exportSelectedProject()",
     T("Export the currently selected Project as Template"), "ToolbarExportListButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddCollectionSibling, T("&Add Collection/Context"), T("Ctrl+K"), NoStd, ToMap, "addProjectSibling()",
     T("Adds a new Collection/Context to the currently selected Level"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddSubCollection, T("&Add New Sub-Collection/Sub-Context"), T("Ctrl+Shift+K"), NoStd, ToMap, "addProject()",
     T("Adds a new Collection/Context in the currently selected Project"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRemoveLibraryItem, T("&Remove Project/Context"), nullptr, NoStd, ToMap, "deleteSelectedItemFromLibrary()",
     T("Deletes the currently selected Collection/Context and all Sub-Collections/Sub-Contexts"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddSubItem, T("&Add New Sub-Item"), T("Ctrl+Shift+J"), NoStd, ToNothing, nullptr,
     T("Adds a new Sub-Item in the currently selected Item"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDeleteItem, T("&Delete Item"), nullptr, NoStd, ToSelf, "delSelectedItem()",
     T("Deletes the currently selected Item and all Sub-Items"), nullptr, false, T("Delete Item"), NoRole, NotCheckable, nullptr},
    {MW::CmdDeleteTag, T("&Delete Tag from Item"), nullptr, NoStd, ToNothing, nullptr,
     T("Deletes the currently selected Tag from the currently selected Item"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRateApp, T("&Rate Quenmark on Mac AppStore"), nullptr, NoStd, ToSelf, "openAppStoreToRateQuenmark()",
     T("Write a review or rate Quenmark on the Mac AppStore"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShareProject, T("Share Project..."), nullptr, NoStd, ToSelf, "shareCurrentListOnCloud()",
     T("Share project with other users of Plomvander CLOUD4"), "ToolbarCloudButton32px", true, T("Share Project..."), NoRole, NotCheckable, nullptr},
    // View
    {MW::CmdGoInbox, T("&Inbox"), T("Ctrl+1"), NoStd, ToSelf, "goToInbox()",
     T("Show Inbox in Quenmark window"), "isbInbox", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoNextSteps, T("&Review Next Steps"), T("Ctrl+2"), NoStd, ToSelf, "goToReviewNextSteps()",
     T("Show Review Next Steps in Quenmark window"), "isbReviewNextSteps", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoNextStepsToday, T("&Review Next Steps for Today"), T("Ctrl+T"), NoStd, ToSelf, "goToReviewNextStepsToday()",
     T("Show Today in Review Next Steps view in Quenmark window"), "isbReviewNextSteps", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoDashboard, T("&Project Dashboard"), T("Ctrl+3"), NoStd, ToSelf, "goToProjectDashboard()",
     T("Show Project Dashboard in Quenmark window"), "isbDashboard", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewDuration, T("&Review by Duration"), T("Ctrl+4"), NoStd, ToSelf, "goToReviewDuration()",
     T("Show Review by Duration in Quenmark window"), "isbReviewDuration", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewFlagged, T("&Review Flagged"), nullptr, NoStd, ToSelf, "goToReviewFlagged()",
     T("Show Review Flagged in Quenmark window"), "isbReviewFlagged", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewEverything, T("&Review Everything"), nullptr, NoStd, ToSelf, "goToReviewEverything()",
     T("Show Review Everything in Quenmark window"), "isbReviewEverything", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewPriority, T("&Review by Priority"), nullptr, NoStd, ToSelf, "goToReviewPriority()",
     T("Show Review by Priority in Quenmark window"), "isbReviewPrioritized", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewRepeating, T("&Review Repeating"), nullptr, NoStd, ToSelf, "goToReviewRepeating()",
     T("Show Review Repeating in Quenmark window"), "isbReviewRepeating", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoProjects, T("&Projects"), T("Ctrl+5"), NoStd, ToSelf, "goToProjects()",
     T("Show Projects in Quenmark window"), "isbProject", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoContexts, T("&Contexts"), T("Ctrl+6"), NoStd, ToSelf, "goToContexts()",
     T("Show Contexts in Quenmark window"), "isbContextDesktop", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoCompleted, T("&Completed"), T("Ctrl+7"), NoStd, ToSelf, "goToCompleted()",
     T("Show Completed in Quenmark window"), "isbCompleted", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoTrash, T("&Trash"), T("Ctrl+8"), NoStd, ToSelf, "goToTrash()",
     T("Show Trash in Quenmark window"), "isbTrash", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdLibraryShowOnHold, T("Show On Hold"), nullptr, NoStd, ToSelf, "toggleToggleShowPausedProjects()",
     T("Show/Hide paused Projects in the Library"), ":/Elements/png/RunStatusPause10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdLibraryShowCancelled, T("Show Cancelled"), nullptr, NoStd, ToSelf, "toggleToggleShowCanceledProjects()",
     T("Show/Hide canceled Projects in the Library"), ":/Elements/png/RunStatusStop10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdLibraryShowCompleted, T("Show Completed"), nullptr, NoStd, ToSelf, "toggleToggleShowCompletedProjects()",
     T("Show/Hide completed Projects in the Library"), ":/Elements/png/RunStatusCompleted10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdExpandAllProjects, T("Expand &All Projects"), nullptr, NoStd, ToSelf, "projectTreeExpandAll()",
     T("Show all Projects and Subprojects in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdExpandActiveProjects, T("&Expand Active"), nullptr, NoStd, ToSelf, "projectTreeExpandActive()",
     T("Expand only Active Projects and Subprojects in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCollapseSubprojects, T("&Collapse Subprojects"), nullptr, NoStd, ToSelf, "projectTreeCollapseAll()",
     T("Show only the Top Level Projects. Subprojects are Collapsed"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdExpandAllContexts, T("Expand &All Contexts"), nullptr, NoStd, ToSelf, "contextTreeExpandAll()",
     T("Show all Contexts and Subcontexts in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCollapseSubcontexts, T("&Collapse Subcontexts"), nullptr, NoStd, ToSelf, "contextTreeCollapseAll()",
     T("Show only the Top Level Contexts. Subcontexts are Collapsed"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAIDFilterOff, T("&AID Filter Off"), T("Ctrl+Shift+F"), NoStd, ToSelf, "viewToggleAIDFilter()",
     T("Turn off AID Filter in current list"), "ToolbarAIDFilterOffButton32px", true, nullptr, NoRole, Unchecked, "viewAIDFilterOff"},
    {MW::CmdAIDFilterIntelligent, T("&Intelligent Action Filter"), T("Ctrl+Shift+L"), NoStd, ToSelf, "viewToggleAIDFilter()",
     T("Show only tasks marked as Actions with start date in the past"), "ToolbarAIDFilterAiButton32px", true, nullptr, NoRole, Unchecked, "viewAIDFilterIntelligent"},
    {MW::CmdAIDFilterActions, T("&Actions only"), T("Ctrl+Shift+A"), NoStd, ToSelf, "viewToggleAIDFilter()",
     T("Show only tasks marked as Actions in current list"), "ToolbarAIDFilterAButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleAction"},
    {MW::CmdAIDFilterInformation, T("&Information only"), T("Ctrl+Shift+I"), NoStd, ToSelf, "viewToggleAIDFilter()",
     T("Show only tasks marked as Information in current list"), "ToolbarAIDFilterIButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleInformation"},
    {MW::CmdAIDFilterDecisions, T("&Decisions only"), T("Ctrl+Shift+D"), NoStd, ToSelf, "viewToggleAIDFilter()",
     T("Show only tasks marked as Decision in current list"), "ToolbarAIDFilterDButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleDecision"},
    {MW::CmdSortFlagged, T("&Urgent/Important"), nullptr, NoStd, ToSelf, "viewChangeSortToFlagged()",
     T("Order item list by Flagged, Priority, Date"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortPriority, T("&Priority"), nullptr, NoStd, ToSelf, "viewChangeSortToPrioritized()",
     T("Order item list by Priority, Date"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortMostRecent, T("&Most Recent"), nullptr, NoStd, ToSelf, "viewChangeSortToMostRecent()",
     T("Newest entries first"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortDueNext, T("&Due Next"), nullptr, NoStd, ToSelf, "viewChangeSortToDueNext()",
     T("Order by Due Date descending"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortAlphabet, T("&Alphabet"), nullptr, NoStd, ToSelf, "viewChangeSortToAlphabetically()",
     T("Order by Alphabet ascending (A-Z)"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortManual, T("&Manual"), nullptr, NoStd, ToSelf, "viewChangeSortToManually()",
     T("Order manually"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdReloadAndSort, T("&Reload and Sort"), T("Ctrl+R"), NoStd, ToSelf, "viewShowRefreshAllTriggered()",
     T("Reloads and all projects, contexts and items in current list and re-applies sorting"),
     ":/DialogAndEditorIcons/png/01-refresh.png", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShowCompleted, T("&Show Completed"), T("Ctrl+Shift+C"), NoStd, ToSelf, "viewToggleCompletedTriggered()",
     T("Shows completed items in current list"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdShowStructure, T("&Show Structure"), T("Ctrl+Shift+T"), NoStd, ToSelf, "viewToggleTaskStructureTriggered()",
     T("Shows subtasks as structure (indented)"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdInPlaceSubprojects, T("In-Place Sub&projects"), nullptr, NoStd, ToSelf, "viewToggleInPlaceSubprojectsTriggered()",
     T("Include tasks from subprojects in the current task list"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdInPlaceSubcontexts, T("In-Place &Subcontexts"), nullptr, NoStd, ToSelf, "viewToggleInPlaceSubcontextsTriggered()",
     T("Include tasks from subcontexts in the current task list"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdFullScreen, T("&Enter Full Screen..."), T("Ctrl+Shift+F"), NoStd, ToSelf, "viewShowFullScreenTriggered()",
     T("Show Quenmark in Full Screen Mode"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
};
#undef T

// Stops the build when a command is added to the enum without a row here, or the reverse. It
// compares the counts alone, so that the ids are distinct remains a rule for whoever edits the
// table.
static_assert(sizeof(kActions) / sizeof(kActions[0]) == MW::CmdCount, "one table row per menu command");

// Builds the icon of one row from one or two resource files. The returned icon is null when the
// row names none, which the caller uses to skip setIcon().
QIcon iconFor(const ActionSpec &spec)
{
    QIcon icon;
    // This test has to come before the conversion, because the code below takes for granted that
    // there is a name.
    if (!spec.icon)
        return icon;
    // Resource names in the table are plain ASCII, so Latin-1 is enough.
    QString path = QString::fromLatin1(spec.icon);
    // A whole resource path is used as it stands, including its extension. A bare name is
    // completed: "isbFind" becomes ":/IconSetScreenDark/Small/png/isbFind.png". Bare names must
    // therefore be given without ".png".
    if (!path.startsWith(QLatin1String(":/")))
        path = QStringLiteral(":/IconSetScreenDark/Small/png/") + path + QStringLiteral(".png");
    // The normal-size file goes in first, the high-density one is added to the same icon, so Qt
    // can choose between them when it paints.
    icon.addFile(path);
    if (spec.icon2x) {
        // Works on a copy, so that path keeps the name of the normal file.
        QString hidpi = path;
        hidpi.insert(hidpi.length() - 4, QStringLiteral("@2x"));
        icon.addFile(hidpi);
    }
    return icon;
}

} // namespace

// Turns each table row into a QAction and stores it under its command id. The actions are only
// created here: createMenus() places them in menus and createMenuConnections() wires them to their
// slots. Commands that are in no menu get an action too, which menuAction() can hand out.
void MainWindowQMLIntegrated::createMenuActions()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenuActions()";
    // A filled vector means the actions exist. Returning here keeps a second call from creating a
    // second set, while the menus and connections would still use the first.
    if (!_menuActions.isEmpty())
        return;
    // The size is set before the loop because the rows are stored by id, in table order, which
    // need not be ascending. Entries start as null pointers.
    _menuActions.resize(CmdCount);
    for (const ActionSpec &spec : kActions) {
        // The window is the parent and so deletes the actions. The text is translated at this
        // moment, so a translator has to be installed before this method runs for its language to
        // appear.
        auto *action = new QAction(tr(spec.text), this);
        // Key text wins over the standard key; the standard key is looked at only when there is no
        // text.
        if (spec.key) {
            // "Ctrl+Alt++" is the one key text that is not translated.
            const QString key = qstrcmp(spec.key, "Ctrl+Alt++") == 0 ? QString::fromLatin1(spec.key) : tr(spec.key);
            // The translated text may use the local names of the keys, hence the native format and
            // not the portable one. In a text such as "Ctrl++" the last plus is the key itself and
            // the first one the separator.
            action->setShortcut(QKeySequence::fromString(key, QKeySequence::NativeText));
        } else if (spec.standardKey != QKeySequence::UnknownKey) {
            // The plural form takes over the whole list of bindings the platform has for this key,
            // which may be more than one or none, whereas setShortcut() would set a single one.
            action->setShortcuts(spec.standardKey);
        }
        action->setStatusTip(tr(spec.statusTip));
        const QIcon icon = iconFor(spec);
        // Rows without an icon leave the action's icon untouched.
        if (!icon.isNull())
            action->setIcon(icon);
        // The null test keeps Qt's own derived caption for rows that give none.
        if (spec.iconText)
            action->setIconText(tr(spec.iconText));
        // Set for every action, including those with NoRole, since leaving it out would bring back
        // Qt's guess from the text. The role should be in place before the action enters a menu
        // bar, and createMenus() runs its inserts after this loop.
        action->setMenuRole(spec.role);
        // Actions that are not checkable skip both calls and keep Qt's defaults.
        if (spec.check != NotCheckable) {
            // Comes before setChecked(), because a check state counts only on a checkable action.
            action->setCheckable(true);
            // Sets the starting state, for example checked for "Show Structure" and unchecked for
            // "Show Completed". setChecked() does not emit triggered(), so setting it runs no
            // command slot. When the user later triggers the action, Qt flips the state first and
            // then emits triggered().
            action->setChecked(spec.check == Checked);
        }
        if (spec.objectName)
            action->setObjectName(QString::fromLatin1(spec.objectName));
        // Stored by id and not appended, so that menuAction() and the menu lists can index
        // directly with a command.
        _menuActions[spec.id] = action;
    }
    // Sending an item starts out disabled, unlike the other commands, which keep Qt's enabled
    // default. It has to stand after the loop, when the entry is no longer null.
    _menuActions[CmdSendItemByEmail]->setEnabled(false);
}

// Gives access to a single action by its command, also for commands that are in no menu. The
// action stays owned by the window, so callers must not delete it.
QAction *MainWindowQMLIntegrated::menuAction(MenuCommand command) const
{
    // Covers values outside the enum's range and also the time before createMenuActions(), when
    // the vector is empty and every command is past its end. Callers therefore have to expect
    // null.
    if (command < 0 || command >= _menuActions.size())
        return nullptr;
    return _menuActions.at(command);
}

// The argument is used directly as array index, so it has to be one of the five menu values that
// createMenus() fills. Call it after createMenus() to get a finished menu.
QMenu *MainWindowQMLIntegrated::detachedMenu(DetachedMenu which) const
{
    return _detachedMenus[which];
}

// Builds the menu bar and the detached menus from the stored actions and then hands both to the
// menu model. The lists below decide the order and grouping the user sees; texts, keys and icons
// come from the table. createMenuConnections() needs the Edit, Share and View menus made here, so
// this method has to run first.
void MainWindowQMLIntegrated::createMenus()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenus()";
    // The lists below read the vector by index, so the actions must exist. Creating them on demand
    // makes a separate earlier call optional.
    if (_menuActions.isEmpty())
        createMenuActions();
    // Created without a parent widget, so no widget takes it over and deletes it. It has a guard
    // of its own because the bar may already exist while its menus do not.
    if (!_menuBar)
        _menuBar = new QMenuBar(nullptr);
    // The File menu is the first one built and so serves as the mark that the menus exist. Without
    // this return a second call would add every menu to the bar again.
    if (_fileMenu)
        return;
    // Appends a list of commands to a menu in the given order. It adds the stored action itself
    // and not a copy, so one action can be in several menus and its text, enabled state and check
    // state are the same in all of them.
    auto add = [this](QMenu *menu, std::initializer_list<int> commands) {
        for (int command : commands) {
            // Command ids start at zero, since they index the vector, which leaves negative
            // numbers free to mean a separator.
            if (command < 0)
                menu->addSeparator();
            else
                menu->addAction(_menuActions.at(command));
        }
    };
    // Declared as a plain int so it can be mixed with command ids in the lists, whose element type
    // is int for the same reason.
    constexpr int Sep = -1;

    // Menus made from a title by addMenu() belong to the bar or menu they are added to, unlike the
    // detached ones further down, which are created with new.
    _fileMenu = _menuBar->addMenu(tr("&File"));
    add(_fileMenu, {CmdAddTaskTopLevel});
    // The submenu is created at this point between two add() calls, because its place in the File
    // menu follows from the order of the calls. Moving the line moves the submenu.
    add(_fileMenu->addMenu(tr("Add Task at Level")), {CmdAddTaskAutoLevel, CmdAddTaskSublevel, CmdAddTaskCurrentLevel});
    add(_fileMenu, {CmdAddAction, CmdAddInformation, CmdAddDecision, Sep,
                    CmdAddProject, CmdAddProjectFromTemplate, CmdAddContext, Sep});
    // The Outlook import has an action in the table but is left out of this list.
    add(_fileMenu->addMenu(tr("Import")),
        {CmdImportReminders, CmdImportGoogleTasks, CmdImportMindMap, CmdImportMindManagerMap, CmdImportCSV});
    // Starts with a separator to set the Import submenu apart from the window and print commands.
    add(_fileMenu, {Sep, CmdCloseWindow, Sep, CmdPageSetup, CmdPrint, Sep, CmdQuit});

    _editMenu = _menuBar->addMenu(tr("&Edit"));
    // This menu is refreshed by updateMenuEdit() each time it is about to open, through the
    // connection made in createMenuConnections().
    add(_editMenu, {CmdUndo, CmdRedo, Sep, CmdCut, CmdCopy, CmdPaste, CmdPasteAsTask, CmdDuplicate,
                    CmdSelectAll, CmdDeselect, Sep, CmdDelete, Sep, CmdAddAttachment, Sep,
                    CmdConvertToProject, Sep, CmdFind});

    // The detached menus: the view submenus (shown, not owned, by the View
    // menu) and the share menu of the toolbar.
    _detachedMenus[ToolbarShareMenu] = new QMenu(tr("&Share"));
    // Created without a parent, like the other detached menus, so that each can be shown on its
    // own as well as inside the View menu.
    _detachedMenus[ProjectLibraryMenu] = new QMenu(tr("&Project Library"));
    _detachedMenus[ContextLibraryMenu] = new QMenu(tr("&Context Library"));
    _detachedMenus[AIDFilterMenu] = new QMenu(tr("&AID Filter"));
    _detachedMenus[AutoSortMenu] = new QMenu(tr("Auto &Sort"));
    // The detached menus are filled before the View menu is built, so they are complete when they
    // are attached to it.
    add(_detachedMenus[ProjectLibraryMenu], {CmdLibraryShowOnHold, CmdLibraryShowCancelled, CmdLibraryShowCompleted, Sep,
                                             CmdExpandAllProjects, CmdExpandActiveProjects, CmdCollapseSubprojects});
    add(_detachedMenus[ContextLibraryMenu], {CmdExpandAllContexts, CmdCollapseSubcontexts});
    // Five separate check actions with one common slot; no QActionGroup is set up here, so Qt
    // itself does not make them exclude one another.
    add(_detachedMenus[AIDFilterMenu], {CmdAIDFilterOff, Sep, CmdAIDFilterIntelligent, Sep,
                                        CmdAIDFilterActions, CmdAIDFilterInformation, CmdAIDFilterDecisions});
    // These sort commands have a slot each, in contrast to the filter commands above. They are
    // checkable but in no QActionGroup here, so a click flips just the clicked entry and the
    // others have to be reset by code.
    add(_detachedMenus[AutoSortMenu], {CmdSortFlagged, CmdSortPriority, CmdSortMostRecent, CmdSortDueNext,
                                       CmdSortAlphabet, CmdSortManual});
    // Holds the same actions as the Share menu of the bar, except for sending a single item.
    // Disabling one of them, for instance CmdCreateReport, shows in both menus.
    add(_detachedMenus[ToolbarShareMenu], {CmdSendListByEmail, Sep, CmdCreateReport, CmdExportImage, Sep, CmdOpenCloud});

    _viewMenu = _menuBar->addMenu(tr("&View"));
    // The trailing separator divides the places to go to from the submenus attached next.
    add(_viewMenu, {CmdGoInbox, CmdGoNextSteps, CmdGoNextStepsToday, CmdGoDashboard, CmdGoReviewDuration,
                    CmdGoReviewFlagged, CmdGoReviewEverything, CmdGoReviewPriority, CmdGoReviewRepeating,
                    CmdGoProjects, CmdGoContexts, CmdGoCompleted, CmdGoTrash, Sep});
    // This form of addMenu() inserts an existing menu and does not take ownership. The entry in
    // the View menu and the detached menu are therefore one object, and deleting that object would
    // remove the entry as well.
    _viewMenu->addMenu(_detachedMenus[ProjectLibraryMenu]);
    _viewMenu->addMenu(_detachedMenus[ContextLibraryMenu]);
    // Separates the two library submenus from the two that act on the current list.
    _viewMenu->addSeparator();
    _viewMenu->addMenu(_detachedMenus[AIDFilterMenu]);
    _viewMenu->addMenu(_detachedMenus[AutoSortMenu]);
    add(_viewMenu, {Sep, CmdReloadAndSort, CmdShowCompleted, CmdShowStructure, CmdInPlaceSubprojects, CmdInPlaceSubcontexts});
    // The separator belongs to the same condition, so that without full screen support the menu
    // would not end in an empty section.
    if (hasFullScreenSupport())
        add(_viewMenu, {Sep, CmdFullScreen});

    _actionsMenu = _menuBar->addMenu(tr("&Actions"));
    add(_actionsMenu, {CmdMoveOverdueToToday, Sep, CmdMoveCompletedToTrash, CmdEmptyTrash});

    _shareMenu = _menuBar->addMenu(tr("&Share"));
    // Sending a single item is listed in this menu of the bar but not in the toolbar's share menu.
    // The last separator sets off the Reporting submenu added next.
    add(_shareMenu, {CmdSendItemByEmail, CmdSendListByEmail, Sep, CmdOpenCloud, Sep});
    add(_shareMenu->addMenu(tr("Reporting")), {CmdCreateReport, CmdExportImage});

    _windowMenu = _menuBar->addMenu(tr("&Window"));
    add(_windowMenu, {CmdMinimize, Sep, CmdTaskInspector, Sep, CmdQuickAdd, Sep});

    _menuBar->addSeparator();

    _helpMenu = _menuBar->addMenu(tr("&Help"));
    add(_helpMenu, {CmdAbout, CmdReenableFirstRun, Sep, CmdOnlineManual});
    // Splitting the Help entries over several add() calls keeps each submenu at its place between
    // the plain commands.
    add(_helpMenu->addMenu(tr("&Tutorial")), {CmdCreateTutorial, CmdShowTutorial});
    add(_helpMenu, {CmdKeyboardShortcuts, CmdOnlineSupport, Sep, CmdContactUs, CmdRecommendUs, Sep});
    add(_helpMenu->addMenu(tr("Supported Devices")), {CmdInfoWindows, CmdInfoMac, CmdInfoIOS, CmdInfoWeb});
    // About and Preferences are listed in this menu, but their roles let Qt show them in the
    // application menu on macOS.
    add(_helpMenu, {Sep, CmdCheckForUpdates, Sep, CmdPreferences});

    // Comes last, when the bar and the five detached menus are filled, so the model receives
    // complete menus. The menus are passed as plain pointers to the same objects stored in this
    // window.
    mainMenuModel()->setMenus(_menuBar, {_detachedMenus[ToolbarShareMenu], _detachedMenus[ProjectLibraryMenu],
                                        _detachedMenus[ContextLibraryMenu], _detachedMenus[AIDFilterMenu],
                                        _detachedMenus[AutoSortMenu]});
}

// Creates the menu model on first use, so it can be asked for before or after createMenus(); both
// get the same object.
MainMenuModel *MainWindowQMLIntegrated::mainMenuModel()
{
    // The window is the model's parent and deletes it. Later calls return the stored pointer.
    if (!_mainMenuModel)
        _mainMenuModel = new MainMenuModel(this);
    return _mainMenuModel;
}

// Any window can go full screen on this platform.
bool MainWindowQMLIntegrated::hasFullScreenSupport()
{
    return true;
}

// Maps a Receiver value of the table to the object that holds the slot. The parameter is an int
// because the enum lives in this file's unnamed namespace and cannot be named in the class
// declaration. The result may be null, and createMenuConnections() treats null as "do not
// connect".
QObject *MainWindowQMLIntegrated::menuCommandReceiver(int receiverKind) const
{
    switch (receiverKind) {
    case ToSelf:
        // The method is const, but a connection needs a receiver that can be changed, hence the
        // cast.
        return const_cast<MainWindowQMLIntegrated *>(this);
    case ToMap:
        return actionMapWidget();
    case ToDock:
        // Returned as it is, null included, when there is no dock.
        return _actionDockWidget;
    case ToLibraryProxy:
        // The proxy is reached through the dock, so a missing dock has to be caught before the
        // call.
        return _actionDockWidget ? _actionDockWidget->libraryContextMenuProxy() : nullptr;
    case ToMyDay:
        return mydayHandler();
    // Covers ToNothing and any number outside the enum.
    default:
        return nullptr;
    }
}

// Connects each action to the slot named in its table row and the menus to their update methods.
// It runs after createMenus(), because the last lines use the menus built there. The connections
// are not made unique, so it is meant to run once per window: a repeated run would add a second
// connection and each click would run the slot twice.
void MainWindowQMLIntegrated::createMenuConnections()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenuConnections()";
    // Without actions there is nothing to connect, and the lookups by id below would go past the
    // end of the vector.
    if (_menuActions.isEmpty())
        return;
    // The signal is declared with a bool that has a default value, and Qt's meta-object lists a
    // second form without arguments for such a signal. That form fits the table's slots, which
    // take no arguments.
    const int triggered = QAction::staticMetaObject.indexOfSignal("triggered()");
    // Looked up once before the loop, since it is the same for all actions.
    const QMetaMethod triggeredSignal = QAction::staticMetaObject.method(triggered);
    for (const ActionSpec &spec : kActions) {
        // Commands such as CmdAddSubItem and CmdDeleteTag have no slot in the table. Skipping them
        // here keeps them out of the debug message below, which is for slots that were expected
        // but not found.
        if (spec.receiver == ToNothing || !spec.slot)
            continue;
        QAction *action = _menuActions.at(spec.id);
        // Resolved at this moment. An object that appears later is not picked up by the
        // connections made in this run.
        QObject *receiver = menuCommandReceiver(spec.receiver);
        // Searches the meta-object of the receiver's real class, base classes included, for a
        // method known to Qt's meta-object system, such as a slot or an invokable method. An
        // ordinary member function is not found. Normalizing brings the text into the form Qt
        // stores. A missing receiver also gives -1, so the next test handles both cases.
        const int index = receiver ? receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(spec.slot)) : -1;
        // An unresolved command is logged and skipped, so that the remaining rows are still
        // connected.
        if (index < 0) {
            // The receiver (or its slot) belongs to a part that is not built yet.
            xaDebug() << "MENU COMMAND NOT CONNECTED" << spec.slot;
            continue;
        }
        // Library commands need a step before the slot runs, so they go through a lambda and not
        // through the direct connection at the end of the loop.
        if (spec.receiver == ToLibraryProxy) {
            // The library commands act on the library's selected entry, not on
            // the entry of a context menu opened long ago.
            const QMetaMethod slot = receiver->metaObject()->method(index);
            // A guarded pointer that turns null if the proxy is destroyed. The lambda's
            // preparation step runs other code before the slot is called, and the pointer is
            // tested after it.
            QPointer<QObject> target = receiver;
            // The proxy is the context object, so Qt drops the connection when the proxy is
            // destroyed. The method handle is captured by value, because the loop variable is gone
            // when the action is triggered.
            connect(action, &QAction::triggered, receiver, [this, target, slot]() {
                // Points the proxy at the current selection first; the slot called next then works
                // on that entry. The map widget is fetched at each trigger, and if there is none
                // the preparation is left out and the slot still runs.
                if (AIActionMapWidget *map = actionMapWidget())
                    map->prepareLibraryContextMenuProxyForSelection();
                // Tested after the preparation and not before, because that call could have ended
                // the proxy's life.
                if (target)
                    slot.invoke(target);
            });
            continue;
        }
        // The form of connect() that takes method handles is needed here, because the slot is
        // known by its text and not as a member pointer. Qt removes the connection when either the
        // action or the receiver is destroyed.
        QObject::connect(action, triggeredSignal, receiver, receiver->metaObject()->method(index));
    }
    // aboutToShow() is emitted just before a menu opens, so states set in the handler are already
    // visible to the user.
    connect(_editMenu, &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuEdit);
    // The Share menu uses the same handler as the Edit menu, so a change to updateMenuEdit() takes
    // effect when either of them opens.
    connect(_shareMenu, &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuEdit);
    // Connected to the View menu itself. The detached submenus emit their own aboutToShow(), which
    // is not connected here, so opening one of them on its own does not run updateMenuView()
    // through this line.
    connect(_viewMenu, &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuView);
}
