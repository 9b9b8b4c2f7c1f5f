// The menu commands of the main window: one table of actions (text, key,
// slot, status tip, icon), the menu bar and the detached menus built from
// it, and the connections of each action to its slot.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "models/ProjectListModel.h"
#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/mainwindow/MainMenuModel.h"
#include "models/ProjectListModel.h"
// after the library model, which its inline accessor needs
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "core/XADebug.h"
#include "core/XALazyFileIcon.h"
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
enum Receiver { ToSelf, ToViewOptions, ToDesktop, ToHelp, ToImports, ToPrinting, ToMap, ToDock, ToLibraryProxy, ToMyDay, ToNothing };

// Check state at creation.
enum Check { NotCheckable, Unchecked, Checked };

// One row of the table, filled by position, so a new field must be added to each row in the same
// place. The strings are literals that are stored as pointers and live as long as the program.
// createMenuActions() reads the fields that shape the action. createMenuConnections() goes through
// the same rows later and reads only id, receiver and slot.
struct ActionSpec {
    // Also the index of the finished action in the vector that createMenuActions() fills, so it
    // must lie below CmdCount and occur in one row only. Because actions are found by this value,
    // rows can be moved within the table without changing which action a command gets.
    MW::MenuCommand id;
    // Source text, not yet translated: the table is constant data, while the language is only
    // known when createMenuActions() passes this to tr(). The "&" marks the mnemonic letter, so
    // "&Quit" shows as Quit with Q underlined where the platform displays mnemonics.
    const char *text;
    // Key text (native format) or null. It is looked up in the translation
    // like the texts ("Ctrl+Alt++" excepted), so a translation may change a
    // key; it is not marked for lupdate, so the translation files do not
    // invite translating "Ctrl", which would break the key.
    const char *key;
    // Used only when key is null, for commands whose keys Qt defines per platform, such as Undo or
    // Print. A row that gives a key text puts NoStd here, and a row with neither a key text nor a
    // standard key gets no shortcut.
    QKeySequence::StandardKey standardKey;
    // A kind and not a pointer, because the table is constant while the receiving objects belong
    // to one window and come into being at run time. menuCommandReceiver() turns the kind into the
    // object when the connections are made.
    Receiver receiver;
    // Plain signature with parentheses, such as "undo()", without the SLOT() macro: the macro puts
    // a code character in front, and indexOfMethod() would then find nothing. The text is matched
    // at run time, so a misspelled name still compiles and shows up only as a debug line. Several
    // rows may name the same slot, as the five AID filter rows do. It is null in the rows marked
    // ToNothing.
    const char *slot;
    // Filled in every row, which is why createMenuActions() translates it without the null check
    // that the optional texts get.
    const char *statusTip;
    // A name in ":/IconSetScreenDark/Small/png/" or a whole ":/" path; null for none.
    const char *icon;
    // True when the resources also hold a double resolution twin of the icon, with "@2x" before
    // the extension. iconFor() then lists both files. The flag has no effect in a row without an
    // icon.
    bool icon2x;
    // Short label that replaces the one QAction derives from the text. Without it Qt strips the
    // mnemonic mark and the trailing dots, so "&Cut" gives "Cut". With it "&Add Task (Auto-Level)"
    // becomes just "Task". Null keeps the derived label.
    const char *iconText;
    // Decides on macOS whether Qt moves the entry to the application menu. Only Quit, About and
    // Preferences carry a role of their own; the other rows say NoRole.
    QAction::MenuRole role;
    // Holds two facts in one value: whether the action can be checked at all, and if so its first
    // state. Only Show Structure and the two In-Place entries begin checked. That is merely the
    // state at creation.
    Check check;
    // Given only to the five AID filter actions. They share the slot viewToggleAIDFilter(), which
    // takes no argument, so the name is what tells one of these actions from another as a QObject.
    // Treat these strings as identifiers: they are neither shown nor translated.
    const char *objectName;
};

// Short name that keeps the table columns narrow. It is the value createMenuActions() compares
// with to see that a row has no standard key.
constexpr auto NoStd = QKeySequence::UnknownKey;
// Written out in the rows because it differs from the default of QAction, TextHeuristicRole. With
// the default, Qt on macOS guesses from the text and may move an entry to the application menu
// merely because of its wording.
constexpr auto NoRole = QAction::NoRole;

// Every action of the program's menus, in the order of the menus. The
// texts are marked with QT_TRANSLATE_NOOP itself (lupdate does not expand a
// macro that wraps it), so they reach the translation files.
const ActionSpec kActions[] = {
    // File
    {MW::CmdAddTaskTopLevel, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Task at Top Level"), "Ctrl++", NoStd, ToSelf, "addNewItemAtTopLevelAsDefault()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Task to the currently selected Collection at Top Level. Task type is derived from the Project Defaults"),
     nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskAutoLevel, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Task (Auto-Level)"), "Ctrl+L", NoStd, ToSelf, "addNewItemAsDefault()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Task to the currently selected Collection. Task type is derived from the Project Defaults"),
     "ToolbarAddTaskButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskSublevel, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Task at Sublevel"), "Ctrl+N", NoStd, ToSelf, "addNewItemAtSublevelAsDefault()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Task to the currently selected Collection below the currently selected task. Task type is derived from the Project Defaults"),
     nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddTaskCurrentLevel, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Task at Current Level"), "Ctrl+Shift+N", NoStd, ToSelf, "addNewItemAtCurrentLevelAsDefault()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Task to the currently selected Collection as sibling of the currently selected task. Task type is derived from the Project Defaults"),
     nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Task"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddAction, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Action"), nullptr, NoStd, ToSelf, "addNewItemAsAction()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Action Item to the currently selected Collection"),
     "ToolbarAddAButton16px", false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Action"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddInformation, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Information"), nullptr, NoStd, ToSelf, "addNewItemAsInformation()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Information Item to the currently selected Collection"),
     "ToolbarAddIButton16px", false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Information"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddDecision, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Decision"), nullptr, NoStd, ToSelf, "addNewItemAsDecision()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Decision Item to the currently selected Collection"),
     "ToolbarAddDButton16px", false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Decision"), NoRole, NotCheckable, nullptr},
    {MW::CmdAddProject, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Add &Project"), "Ctrl+Shift+M", NoStd, ToMap, "addProject()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a new Project"), "ToolbarAddProjectOptionsButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddProjectFromTemplate, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Add Project from &Template..."), "Ctrl+Shift+T", NoStd, ToMap, "addProjectFromTemplate()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a new Project"), "isbProjectAdd", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddContext, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Add &Context"), "Ctrl+Shift+J", NoStd, ToMap, "addContext()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a new Context"), "ToolbarAddContextOptionsButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportReminders, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Reminders (.ics)..."), nullptr, NoStd, ToImports, "importFromOSXReminders()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Tasks from a Reminders calendar file (.ics)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportGoogleTasks, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import from Google Tasks..."), nullptr, NoStd, ToImports, "importFromGoogleTasks()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Tasks from Google Tasks"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportMindMap, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import MindMap (.mm)..."), nullptr, NoStd, ToImports, "importMindMap()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import MindMap in .mm Format (FreeMind and others)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportMindManagerMap, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import MindMap (.mmap)..."), nullptr, NoStd, ToImports, "importMindManagerMap()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import MindMap in .mmap Format (MindManager and others)"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdImportCSV, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import from CSV File (.csv)..."), nullptr, NoStd, ToImports, "importTaskListCSV()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Tasks and Projects from other Applications"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCloseWindow, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Close Window"), "Ctrl+W", NoStd, ToSelf, "closeActiveWindow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Close"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPageSetup, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Page Setup..."), "Ctrl+Shift+P", NoStd, ToPrinting, "printPageSetup()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Page Setup dialog to configure Print output"), "ToolbarPrintSetupButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Page Setup"), NoRole, NotCheckable, nullptr},
    {MW::CmdPrint, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Print..."), nullptr, QKeySequence::Print, ToPrinting, "print()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Print current List"), "ToolbarPrintButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Print"), NoRole, NotCheckable, nullptr},
    {MW::CmdQuit, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Quit"), "Ctrl+Q", NoStd, ToSelf, "quit()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Quit the Application"), nullptr, false, nullptr, QAction::QuitRole, NotCheckable, nullptr},
    // Edit
    {MW::CmdUndo, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Undo"), nullptr, QKeySequence::Undo, ToSelf, "undo()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Undo last action"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRedo, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Redo"), nullptr, QKeySequence::Redo, ToSelf, "redo()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Redo last undone action"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCut, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Cut"), nullptr, QKeySequence::Cut, ToSelf, "cut()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Cut current selection to Pasteboard"), "ToolbarEditCut18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCopy, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Copy"), nullptr, QKeySequence::Copy, ToSelf, "copy()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Copy current selection to Pasteboard"), "isbClipboardCopy18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPaste, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Paste"), nullptr, QKeySequence::Paste, ToSelf, "paste()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Paste content of Pasteboard"), "isbClipboardPaste32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPasteAsTask, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Paste as Task"), "Ctrl+Alt++", NoStd, ToSelf, "pasteAsTask()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a new task with the content of the Pasteboard"), "isbClipboardPaste32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDuplicate, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Duplicate"), "Ctrl+Shift++", NoStd, ToSelf, "duplicate()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Duplicate selected item"), "isbDuplicate", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdSelectAll, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Select &All"), "Ctrl+A", NoStd, ToSelf, "selectAll()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Select all items in the current list"), "isbSelectAll", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDeselect, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Deselect"), "Ctrl+D", NoStd, ToSelf, "deselectItem()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Deselect the current selection"), "isbDeselect18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDelete, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Delete"), nullptr, QKeySequence::Delete, ToSelf, "deleteItem()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Delete the current selection"), "isbDelete", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddAttachment, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Attachment..."), nullptr, NoStd, ToMap, "addAttachmentToSelection()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Add a file as attachment to the current selection"), "ToolbarAddAttachmentButton18px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdConvertToProject, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Convert to Project..."), nullptr, NoStd, ToSelf, "convertItemToProject()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Convert the currently selected task to a new Project and move subtasks"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdFind, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Find"), nullptr, QKeySequence::Find, ToSelf, "findItem()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Activate the Search Field to find entries"), "isbFind", true, nullptr, NoRole, NotCheckable, nullptr},
    // Actions
    {MW::CmdMoveOverdueToToday, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Move all Overdue to Today..."), nullptr, NoStd, ToSelf, "moveAllOverdueToToday()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Sets the next review date for all overdue tasks to Today"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdMoveCompletedToTrash, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Move all Completed to Trash..."), nullptr, NoStd, ToDock, "moveAllCompletedToTrash()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Moves all completed Items to the trash"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdEmptyTrash, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Empty Trash..."), nullptr, NoStd, ToDock, "emptyTrash()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Removes all entry from the trash permanently"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    // Share
    {MW::CmdSendItemByEmail, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send Item By Email..."), nullptr, NoStd, ToHelp, "sendCurrentItemByEmail()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Sends currently selected Item by Email"), "ToolbarMailButton18px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send Email (Item)"), NoRole, NotCheckable, nullptr},
    {MW::CmdSendListByEmail, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send Task List By Email..."), nullptr, NoStd, ToDock, "sendCurrentListByEmail()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Sends currently selected List by Email"), "ToolbarMailListButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send by Email"), NoRole, NotCheckable, nullptr},
    {MW::CmdOpenCloud, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Plomvander CLOUD4"), nullptr, NoStd, ToHelp, "openCloud()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Access Plomvander CLOUD4 online in your Web Browser"), "ToolbarCloudButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Plomvander CLOUD4"), NoRole, NotCheckable, nullptr},
    {MW::CmdCreateReport, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create Report..."), nullptr, NoStd, ToDock, "exportWithManager()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a report from the currently displayed task list"), "ToolbarCreateReportButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create Report"), NoRole, NotCheckable, nullptr},
    {MW::CmdExportImage, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Export as Image..."), nullptr, NoStd, ToDock, "exportCurrentListAsImage()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Exports the currently diplayed task list or diagram to an image file"), "ToolbarExportListButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Export Image"), NoRole, NotCheckable, nullptr},
    {MW::CmdExportCSV, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Export as CSV..."), nullptr, NoStd, ToDock, "exportCurrentListAsCSV()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Exports the currently displayed task list to a CSV file"), "ToolbarExportListButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Export CSV"), NoRole, NotCheckable, nullptr},
    // Window
    {MW::CmdMinimize, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Minimize"), "Ctrl+M", NoStd, ToDesktop, "minimizeWindow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Minimize window to Dock"), nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Minimize"), NoRole, NotCheckable, nullptr},
    {MW::CmdTaskInspector, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Task Inspector"), nullptr, NoStd, ToViewOptions, "toggleActionDetailsWindow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Display/Hide Details Input Panel for selected Tasks"), nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Task Details"), NoRole, NotCheckable, nullptr},
    {MW::CmdQuickAdd, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Quick Add"), "Ctrl+Shift+A", NoStd, ToDesktop, "toggleQuickAddWindow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Display/Hide Quick Add Window"), nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Quick Add"), NoRole, NotCheckable, nullptr},
    // Help
    {MW::CmdAbout, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "About"), nullptr, NoStd, ToDesktop, "about()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show details about this application"), nullptr, false, nullptr, QAction::AboutRole, NotCheckable, nullptr},
    {MW::CmdReenableFirstRun, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Re-Enable First Run"), nullptr, NoStd, ToMyDay, "reenableFirstRun()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Shows the First Run info and overlay again"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdOnlineManual, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Online Manuals"), nullptr, NoStd, ToHelp, "showOnlineManual()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Opens the Quenmark Online Manual in your default Web Browser"), "ToolbarHelpButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCreateTutorial, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Create Tutorial Entries"), nullptr, NoStd, ToHelp, "createTutorial()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Creates Projects, Contexts and Tasks for the Tutorial"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShowTutorial, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Show Tutorial"), nullptr, NoStd, ToHelp, "showTutorial()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Short tutorials to show you the basic features of Quenmark (Web)"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdKeyboardShortcuts, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Keyboard Shortcuts"), nullptr, NoStd, ToHelp, "showKeyboardShortcuts()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Quenmark Keyboard Shortcuts"), "ToolbarHelpKeyboardButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdOnlineSupport, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Online Support"), nullptr, NoStd, ToHelp, "showOnlineSupportSystem()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Open a support ticket to request free assistance"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdContactUs, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Contact Us (Email)"), nullptr, NoStd, ToHelp, "openEmailToContactUs()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send us an email to report problems or tell us about your ideas and feature requests for Quenmark"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRecommendUs, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Recommend to Friends (Email)"), nullptr, NoStd, ToHelp, "openEmailToRecommendUs()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Send your friends and colleagues an email and tell them about Quenmark"), "ToolbarMailEnvelopeButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoWindows, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Quenmark for Windows"), nullptr, NoStd, ToHelp, "openInfoQuenmarkForWindows()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Display more information about Quenmark for Windows in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoMac, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Quenmark for Mac"), nullptr, NoStd, ToHelp, "openInfoQuenmarkForMac()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Display more information about Quenmark for Mac in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoIOS, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Quenmark for iOS"), nullptr, NoStd, ToHelp, "openInfoQuenmarkForIOS()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Display more information about Quenmark for iPhone and iPad in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdInfoWeb, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Plomvander CLOUD4"), nullptr, NoStd, ToHelp, "openInfoQuenmarkForWeb()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Access Plomvander CLOUD4 online in your Web Browser"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCheckForUpdates, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Check for Updates..."), nullptr, NoStd, ToHelp, "checkForUpdate()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Checks online for updates"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdPreferences, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Preferences..."), "Ctrl+,", NoStd, ToSelf, "showPreferences()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set Preferences for this application"), nullptr, false, nullptr, QAction::PreferencesRole, NotCheckable, nullptr},
    // In no menu
    {MW::CmdNewWindow, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&New Window"), nullptr, QKeySequence::New, ToDesktop, "newWindow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Create a new Quenmark Window"), ":/images/toolbar_new.png", false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "New Window"), NoRole, NotCheckable, nullptr},
    {MW::CmdImportOutlook, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Tasks from Outlook..."), nullptr, NoStd, ToImports, "importFromOutlookTasks()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Import Tasks from Outlook Tasks"), "ToolbarImportListButton32px", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdFlagFolder, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Flag Folder"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeToggleFlagging()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Flag/Unflag the currently selected Project"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeProject, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Project"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeProject()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project Type to Generic Project"), "isbProject", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeFolder, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Folder"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeFolder()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project Type to Generic Folder"), "isbProjectFolder", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdTypeMeeting, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Meeting"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderTypeMeeting()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project Type to Meeting"), "isbProjectMeeting", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusGreen, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Green"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusGreen()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project status to Green"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusYellow, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Yellow"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusYellow()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project status to Yellow"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdStatusRed, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Red"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusRed()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project status to Red"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunActive, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Active"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusActive()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project run status to Active"), "ToolbarProjectOptionsButton32px", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunOnHold, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&On Hold"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusOnHold()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project run status to On Hold"), ":/Elements/png/RunStatusPause10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunCanceled, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Canceled"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusCancelled()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project run status to Canceled"), ":/Elements/png/RunStatusStop10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdRunCompleted, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Completed"), nullptr, NoStd, ToLibraryProxy, "setSelectedFolderStatusCompleted()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Set the Project run status to Completed"), ":/Elements/png/RunStatusCompleted10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSaveAsTemplate, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Save as Template..."), nullptr, NoStd, ToMap, "exportSelectedProject()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Export the currently selected Project as Template"), "ToolbarExportListButton32px", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddCollectionSibling, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add Collection/Context"), "Ctrl+K", NoStd, ToMap, "addProjectSibling()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Collection/Context to the currently selected Level"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddSubCollection, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add New Sub-Collection/Sub-Context"), "Ctrl+Shift+K", NoStd, ToMap, "addProject()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Collection/Context in the currently selected Project"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRemoveLibraryItem, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Remove Project/Context"), nullptr, NoStd, ToMap, "deleteSelectedItemFromLibrary()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Deletes the currently selected Collection/Context and all Sub-Collections/Sub-Contexts"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAddSubItem, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Add New Sub-Item"), "Ctrl+Shift+J", NoStd, ToNothing, nullptr,
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Adds a new Sub-Item in the currently selected Item"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdDeleteItem, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Delete Item"), nullptr, NoStd, ToSelf, "delSelectedItem()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Deletes the currently selected Item and all Sub-Items"), nullptr, false, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Delete Item"), NoRole, NotCheckable, nullptr},
    {MW::CmdDeleteTag, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Delete Tag from Item"), nullptr, NoStd, ToNothing, nullptr,
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Deletes the currently selected Tag from the currently selected Item"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdRateApp, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Rate Quenmark on Mac AppStore"), nullptr, NoStd, ToHelp, "openAppStoreToRateQuenmark()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Write a review or rate Quenmark on the Mac AppStore"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShareProject, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Share Project..."), nullptr, NoStd, ToHelp, "shareCurrentListOnCloud()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Share project with other users of Plomvander CLOUD4"), "ToolbarCloudButton32px", true, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Share Project..."), NoRole, NotCheckable, nullptr},
    // View
    {MW::CmdGoInbox, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Inbox"), "Ctrl+1", NoStd, ToSelf, "goToInbox()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Inbox in Quenmark window"), "isbInbox", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoNextSteps, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review Next Steps"), "Ctrl+2", NoStd, ToSelf, "goToReviewNextSteps()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review Next Steps in Quenmark window"), "isbReviewNextSteps", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoNextStepsToday, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review Next Steps for Today"), "Ctrl+T", NoStd, ToSelf, "goToReviewNextStepsToday()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Today in Review Next Steps view in Quenmark window"), "isbReviewNextSteps", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoDashboard, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Project Dashboard"), "Ctrl+3", NoStd, ToSelf, "goToProjectDashboard()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Project Dashboard in Quenmark window"), "isbDashboard", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewDuration, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review by Duration"), "Ctrl+4", NoStd, ToSelf, "goToReviewDuration()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review by Duration in Quenmark window"), "isbReviewDuration", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewFlagged, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review Flagged"), nullptr, NoStd, ToSelf, "goToReviewFlagged()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review Flagged in Quenmark window"), "isbReviewFlagged", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewEverything, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review Everything"), nullptr, NoStd, ToSelf, "goToReviewEverything()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review Everything in Quenmark window"), "isbReviewEverything", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewPriority, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review by Priority"), nullptr, NoStd, ToSelf, "goToReviewPriority()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review by Priority in Quenmark window"), "isbReviewPrioritized", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoReviewRepeating, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Review Repeating"), nullptr, NoStd, ToSelf, "goToReviewRepeating()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Review Repeating in Quenmark window"), "isbReviewRepeating", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoProjects, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Projects"), "Ctrl+5", NoStd, ToSelf, "goToProjects()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Projects in Quenmark window"), "isbProject", true, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoContexts, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Contexts"), "Ctrl+6", NoStd, ToSelf, "goToContexts()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Contexts in Quenmark window"), "isbContextDesktop", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoCompleted, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Completed"), "Ctrl+7", NoStd, ToSelf, "goToCompleted()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Completed in Quenmark window"), "isbCompleted", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdGoTrash, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Trash"), "Ctrl+8", NoStd, ToSelf, "goToTrash()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Trash in Quenmark window"), "isbTrash", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdLibraryShowOnHold, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show On Hold"), nullptr, NoStd, ToViewOptions, "toggleToggleShowPausedProjects()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show/Hide paused Projects in the Library"), ":/Elements/png/RunStatusPause10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdLibraryShowCancelled, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Cancelled"), nullptr, NoStd, ToViewOptions, "toggleToggleShowCanceledProjects()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show/Hide canceled Projects in the Library"), ":/Elements/png/RunStatusStop10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdLibraryShowCompleted, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Completed"), nullptr, NoStd, ToViewOptions, "toggleToggleShowCompletedProjects()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show/Hide completed Projects in the Library"), ":/Elements/png/RunStatusCompleted10px.png", true, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdExpandAllProjects, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Expand &All Projects"), nullptr, NoStd, ToViewOptions, "projectTreeExpandAll()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show all Projects and Subprojects in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdExpandActiveProjects, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Expand Active"), nullptr, NoStd, ToViewOptions, "projectTreeExpandActive()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Expand only Active Projects and Subprojects in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCollapseSubprojects, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Collapse Subprojects"), nullptr, NoStd, ToViewOptions, "projectTreeCollapseAll()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only the Top Level Projects. Subprojects are Collapsed"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdExpandAllContexts, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Expand &All Contexts"), nullptr, NoStd, ToViewOptions, "contextTreeExpandAll()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show all Contexts and Subcontexts in the Library"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdCollapseSubcontexts, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Collapse Subcontexts"), nullptr, NoStd, ToViewOptions, "contextTreeCollapseAll()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only the Top Level Contexts. Subcontexts are Collapsed"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdAIDFilterOff, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&AID Filter Off"), "Ctrl+Shift+F", NoStd, ToViewOptions, "viewToggleAIDFilter()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Turn off AID Filter in current list"), "ToolbarAIDFilterOffButton32px", true, nullptr, NoRole, Unchecked, "viewAIDFilterOff"},
    {MW::CmdAIDFilterIntelligent, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Intelligent Action Filter"), "Ctrl+Shift+L", NoStd, ToViewOptions, "viewToggleAIDFilter()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only tasks marked as Actions with start date in the past"), "ToolbarAIDFilterAiButton32px", true, nullptr, NoRole, Unchecked, "viewAIDFilterIntelligent"},
    {MW::CmdAIDFilterActions, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Actions only"), "Ctrl+Shift+A", NoStd, ToViewOptions, "viewToggleAIDFilter()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only tasks marked as Actions in current list"), "ToolbarAIDFilterAButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleAction"},
    {MW::CmdAIDFilterInformation, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Information only"), "Ctrl+Shift+I", NoStd, ToViewOptions, "viewToggleAIDFilter()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only tasks marked as Information in current list"), "ToolbarAIDFilterIButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleInformation"},
    {MW::CmdAIDFilterDecisions, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Decisions only"), "Ctrl+Shift+D", NoStd, ToViewOptions, "viewToggleAIDFilter()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show only tasks marked as Decision in current list"), "ToolbarAIDFilterDButton18px", true, nullptr, NoRole, Unchecked, "viewAIDFilterToggleDecision"},
    {MW::CmdSortFlagged, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Urgent/Important"), nullptr, NoStd, ToViewOptions, "viewChangeSortToFlagged()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Order item list by Flagged, Priority, Date"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortPriority, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Priority"), nullptr, NoStd, ToViewOptions, "viewChangeSortToPrioritized()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Order item list by Priority, Date"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortMostRecent, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Most Recent"), nullptr, NoStd, ToViewOptions, "viewChangeSortToMostRecent()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Newest entries first"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortDueNext, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Due Next"), nullptr, NoStd, ToViewOptions, "viewChangeSortToDueNext()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Order by Due Date descending"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortAlphabet, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Alphabet"), nullptr, NoStd, ToViewOptions, "viewChangeSortToAlphabetically()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Order by Alphabet ascending (A-Z)"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdSortManual, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Manual"), nullptr, NoStd, ToViewOptions, "viewChangeSortToManually()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Order manually"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdReloadAndSort, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Reload and Sort"), "Ctrl+R", NoStd, ToViewOptions, "viewShowRefreshAllTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Reloads and all projects, contexts and items in current list and re-applies sorting"),
     ":/DialogAndEditorIcons/png/01-refresh.png", false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdShowCompleted, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Show Completed"), "Ctrl+Shift+C", NoStd, ToViewOptions, "viewToggleCompletedTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Shows completed items in current list"), nullptr, false, nullptr, NoRole, Unchecked, nullptr},
    {MW::CmdShowStructure, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Show Structure"), "Ctrl+Shift+T", NoStd, ToViewOptions, "viewToggleTaskStructureTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Shows subtasks as structure (indented)"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdInPlaceSubprojects, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "In-Place Sub&projects"), nullptr, NoStd, ToViewOptions, "viewToggleInPlaceSubprojectsTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Include tasks from subprojects in the current task list"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdInPlaceSubcontexts, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "In-Place &Subcontexts"), nullptr, NoStd, ToViewOptions, "viewToggleInPlaceSubcontextsTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Include tasks from subcontexts in the current task list"), nullptr, false, nullptr, NoRole, Checked, nullptr},
    {MW::CmdFullScreen, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Enter Full Screen..."), "Ctrl+Shift+F", NoStd, ToViewOptions, "viewShowFullScreenTriggered()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show Quenmark in Full Screen Mode"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdToggleLibrary, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show/Hide &Library"), "F9", NoStd, ToViewOptions, "toggleProjectDock()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Show or hide the Library of projects and contexts"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
    {MW::CmdEditTitle, QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "&Rename Task"), "F2", NoStd, ToSelf, "startInlineEditForSelection()",
     QT_TRANSLATE_NOOP("MainWindowQMLIntegrated", "Edit the title of the selected task in place"), nullptr, false, nullptr, NoRole, NotCheckable, nullptr},
};

// Stops the build when a command is added to the enumeration without a row here, or the other way
// round. It compares the number of rows only. That each id appears once remains a rule for whoever
// edits the table: with one id used twice and another left out the count would still match, and
// the omitted command would have a null action.
static_assert(sizeof(kActions) / sizeof(kActions[0]) == MW::CmdCount, "one table row per menu command");

// Read when first drawn: the menus here do not show icons.
QIcon iconFor(const ActionSpec &spec)
{
    // A row without an icon yields a null QIcon. createMenuActions() already tests for this before
    // it calls, so the check matters for a caller that passes any row.
    if (!spec.icon)
        return QIcon();
    // The icon names and paths in the table are plain ASCII, so the Latin-1 conversion loses
    // nothing.
    QString path = QString::fromLatin1(spec.icon);
    // A name without the ":/" prefix is completed to a resource path. "isbFind" becomes
    // ":/IconSetScreenDark/Small/png/isbFind.png", while ":/images/toolbar_new.png" is taken as it
    // stands. A short name must therefore leave out the extension, and a whole path must include
    // it.
    if (!path.startsWith(QLatin1String(":/")))
        path = QStringLiteral(":/IconSetScreenDark/Small/png/") + path + QStringLiteral(".png");
    // The normal file always comes first, and the double resolution file follows only if the row
    // announces one.
    QStringList files = {path};
    if (spec.icon2x) {
        QString hidpi = path;
        hidpi.insert(hidpi.length() - 4, QStringLiteral("@2x"));
        files << hidpi;
    }
    return XALazyFileIcon::icon(files);
}

} // namespace

// Turns each table row into a QAction and hands the full set to _menus. It only creates: no slot
// is attached here, that is left to createMenuConnections(). It can be called directly or through
// createMenus(), which calls it when no actions exist yet.
void MainWindowQMLIntegrated::createMenuActions()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenuActions()";
    // Makes a repeated call harmless. A second set of actions would carry the same shortcuts as
    // the first, and Qt treats a key claimed by two active actions as ambiguous and triggers
    // neither.
    if (_menus.hasActions())
        return;
    // Sized up front and filled with null pointers, because the rows follow the order of the menus
    // and not that of the ids. Each action is then stored at its own id, in whatever order the
    // rows come.
    QVector<QAction *> actions(CmdCount);
    for (const ActionSpec &spec : kActions) {
        // The window is the parent, so it owns the action and deletes it at the end, whichever
        // menus show it. tr() looks the text up under the name of this class, the same context
        // that the QT_TRANSLATE_NOOP marks in the table give. If the two differed, the texts would
        // stay untranslated.
        auto *action = new QAction(tr(spec.text), this);
        // The key text wins over the standard key, and a row with neither simply leaves the action
        // without a shortcut. "&Add Action" is such a row.
        if (spec.key) {
            // "Ctrl+Alt++" is the one key text that is not translated.
            const QString key = qstrcmp(spec.key, "Ctrl+Alt++") == 0 ? QString::fromLatin1(spec.key) : tr(spec.key);
            // Native format also understands the modifier names of the user's language, which a
            // translated key text may contain. Portable format would accept only the English
            // names. The result is one single sequence, unlike the standard keys below.
            action->setShortcut(QKeySequence::fromString(key, QKeySequence::NativeText));
        } else if (spec.standardKey != QKeySequence::UnknownKey) {
            // The plural call takes over all bindings the platform has for this command, not just
            // the first. On Windows, for example, Copy answers to Ctrl+Insert as well as to
            // Ctrl+C.
            action->setShortcuts(spec.standardKey);
        }
        action->setStatusTip(tr(spec.statusTip));
        if (spec.icon)
            action->setIcon(iconFor(spec));
        // Skipped for null so that QAction goes on deriving the label from the text that was set
        // in the constructor.
        if (spec.iconText)
            action->setIconText(tr(spec.iconText));
        // Set for every action, also when the row says NoRole, since leaving it out would bring
        // back Qt's guessing from the text.
        action->setMenuRole(spec.role);
        // NotCheckable needs no call because a new QAction cannot be checked. For the other two
        // values, the action is made checkable first: the check state has a meaning only for a
        // checkable action.
        if (spec.check != NotCheckable) {
            action->setCheckable(true);
            // Gives true for Checked and false for Unchecked. Setting the state in code emits
            // toggled() but not triggered(), and the commands hang on triggered(), so establishing
            // the first state does not run a command.
            action->setChecked(spec.check == Checked);
        }
        if (spec.objectName)
            action->setObjectName(QString::fromLatin1(spec.objectName));
        // Stored by id, not by position in the table. This is what lets the line after the loop,
        // and later _menus.action(), address an action by its command.
        actions[spec.id] = action;
    }
    // A new QAction is enabled, so this is the one command that starts out disabled. The table has
    // no column for it, which is why it is done separately, and it must come after the loop
    // because the action does not exist before.
    actions[CmdSendItemByEmail]->setEnabled(false);
    // Handed over in one piece after the loop, so _menus does not see a half filled set. Only the
    // pointers are passed on: the actions remain children of the window.
    _menus.setActions(actions);
}

// Builds the menus from the actions and the menu model. The connections are a separate step,
// createMenuConnections(), which comes after this one because it attaches to the Edit, Share and
// View menus as well as to the actions.
void MainWindowQMLIntegrated::createMenus()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenus()";
    // Lets a caller go straight to the menus. If the actions were created earlier they are kept,
    // so pointers to them that were already given out remain those of the menu entries.
    if (!_menus.hasActions())
        createMenuActions();
    // Both arguments are worked out by this window. hasFullScreenSupport() returns true without
    // looking at anything, and the model comes through the same accessor that
    // createMenuConnections() uses later, so building and connecting obtain it in the same way.
    _menus.build(hasFullScreenSupport(), mainMenuModel());
}

// Single way to the menu model for this code. createMenus() passes the result to the build, and
// createMenuConnections() listens to its shortcutAboutToMatch signal. Someone who gets the model
// in another way risks connecting to an object other than the one the menus were built with.
MainMenuModel *MainWindowQMLIntegrated::mainMenuModel()
{
    return _menus.bridge(this);
}

// Any window can go full screen on this platform.
bool MainWindowQMLIntegrated::hasFullScreenSupport()
{
    return true;
}

// Maps the receiver kind of a row to the object that has the slot, or to null. The parameter is an
// int because the Receiver enumeration is local to this source file and the class declaration
// cannot name it. The answer reflects the moment of the call, so a kind that gives null now may
// give an object once that part of the window exists.
QObject *MainWindowQMLIntegrated::menuCommandReceiver(int receiverKind) const
{
    switch (receiverKind) {
    case ToSelf:
        // The method is const, but a connection needs a receiver that may be changed, hence the
        // cast. It concerns this window alone; the other cases return pointers to separate
        // objects, which a const method can hand out as they are.
        return const_cast<MainWindowQMLIntegrated *>(this);
    case ToViewOptions:
        return _viewOptions;
    case ToDesktop:
        // The desktop, import and printing helpers are held by smart pointers. The caller gets the
        // bare pointer just to connect to it and must not delete it.
        return _desktop.get();
    case ToHelp:
        return _help;
    case ToImports:
        return _imports.get();
    case ToPrinting:
        return _printing.get();
    case ToMap:
        // Asked for through the accessor each time and not remembered here. The library commands
        // do the same when they are triggered, so they work with the map widget of that moment.
        return actionMapWidget();
    case ToDock:
        return _actionDockWidget;
    case ToLibraryProxy:
        // The proxy is reached through the dock. Without a dock there can be no proxy, so the
        // commands for type, flag, status and run status then find no receiver.
        return _actionDockWidget ? _actionDockWidget->libraryContextMenuProxy() : nullptr;
    case ToMyDay:
        return mydayHandler();
    default:
        // Reached by ToNothing and by any number outside the enumeration. createMenuConnections()
        // skips the ToNothing rows before it asks, so there null normally comes from one of the
        // cases above.
        return nullptr;
    }
}

// Joins each action to its slot by looking the slot up by name in the receiver's meta object, then
// lets the menus refresh themselves before they open. Call it once, after createMenus() and after
// the receiving parts are built. The connections are not made unique, so a second run would add a
// second set and each command would run twice per click.
void MainWindowQMLIntegrated::createMenuConnections()
{
    xaDebug() << "void MainWindowQMLIntegrated::createMenuConnections()";
    // Without actions there is nothing to connect. This return also skips the menu connections at
    // the end, so calling too early leaves everything unconnected until the method is called
    // again.
    if (!_menus.hasActions())
        return;
    // QAction declares triggered(bool) with a default argument, and Qt's meta object lists the
    // form without argument as a signal of its own. That form matches the slots of the table,
    // which take no arguments. It is the same for all actions, so it is looked up once before the
    // loop.
    const int triggered = QAction::staticMetaObject.indexOfSignal("triggered()");
    const QMetaMethod triggeredSignal = QAction::staticMetaObject.method(triggered);
    for (const ActionSpec &spec : kActions) {
        // Leaves out the rows without a command, which are Add New Sub-Item and Delete Tag from
        // Item. Their actions exist but do nothing when triggered. The test for a null slot also
        // protects the name lookup below, which needs a real string.
        if (spec.receiver == ToNothing || !spec.slot)
            continue;
        QAction *action = _menus.action(spec.id);
        // Looked up row by row, although many rows share a receiver, because the kind differs from
        // row to row and the lookup is cheap.
        QObject *receiver = menuCommandReceiver(spec.receiver);
        // metaObject() is virtual, so the search covers the real class of the receiver and its
        // base classes, whatever pointer type it was returned as. Only methods known to the meta
        // object are found, meaning slots, signals and invokable methods. Normalizing brings the
        // text to the spelling Qt stores. A missing receiver and an unknown name both end as -1
        // and are handled together.
        const int index = receiver ? receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(spec.slot)) : -1;
        if (index < 0) {
            // The receiver (or its slot) belongs to a part that is not built yet.
            xaDebug() << "MENU COMMAND NOT CONNECTED" << spec.slot;
            // The action keeps its place in the menu but has no effect. Nothing here tries again
            // later, so a part created after this call remains without its menu commands.
            continue;
        }
        // These rows need a step before the slot runs, so they cannot use the direct connection at
        // the end of the loop. The proxy works on a stored target, and that has to be set from the
        // library's selection at each trigger.
        if (spec.receiver == ToLibraryProxy) {
            // The library commands act on the library's selected entry, not on
            // the entry of a context menu opened long ago.
            const QMetaMethod slot = receiver->metaObject()->method(index);
            // Watches the proxy, because the preparing call in the lambda runs other code first
            // and the proxy might be gone afterwards. The pointer then reads as null. The receiver
            // is also the context of the connection, so Qt drops the connection itself when the
            // proxy is destroyed.
            QPointer<QObject> target = receiver;
            connect(action, &QAction::triggered, receiver, [this, target, slot]() {
                // Must come before the slot. Triggering "&Green", for example, first points the
                // proxy at the selected library entry and then calls
                // setSelectedFolderStatusGreen(). The other way round, the status would go to
                // whatever entry the proxy held before. The map widget is fetched at the time of
                // the trigger, not when connecting.
                if (AIActionMapWidget *map = actionMapWidget())
                    map->prepareLibraryContextMenuProxyForSelection();
                // Tested after the preparation and not before, since that is the call during which
                // the proxy could disappear. The slot is then called through its meta method,
                // found once while connecting, so no name is searched per click.
                if (target)
                    slot.invoke(target);
            });
            continue;
        }
        // The form of connect() that takes meta methods, needed because the slot is known only by
        // name and index. A typed pointer to member would need the class of each receiver at
        // compile time. The receiver is a party to the connection, so Qt removes it when that
        // object is destroyed.
        QObject::connect(action, triggeredSignal, receiver, receiver->metaObject()->method(index));
    }
    // aboutToShow comes just before the menu appears, so the entries are brought up to date at
    // each opening and nothing has to be tracked while the menu is closed.
    connect(_menus.editMenu(), &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuEdit);
    // A menu key meets the state the Edit menu would show when opened.
    connect(mainMenuModel(), &MainMenuModel::shortcutAboutToMatch, this, &MainWindowQMLIntegrated::updateMenuEdit);
    // The Share menu is refreshed by the same method as the Edit menu. A change to
    // updateMenuEdit() therefore affects both menus and also the state that shortcuts meet.
    connect(_menus.shareMenu(), &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuEdit);
    // The View menu has an update method of its own. Unlike updateMenuEdit() it is not tied to
    // shortcutAboutToMatch here, so in this method a key press alone does not cause a refresh of
    // the View entries.
    connect(_menus.viewMenu(), &QMenu::aboutToShow, this, &MainWindowQMLIntegrated::updateMenuView);
}
