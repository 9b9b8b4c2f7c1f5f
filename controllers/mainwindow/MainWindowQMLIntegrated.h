#pragma once
// Owns the main QML window: keeps its engine and root object, builds the
// user-interface objects in phases once the root exists, wires the
// controllers to each other, and carries the window-level commands
// (navigation between lists, adding and deleting, undo and redo, change
// propagation). Its sources are split by concern:
//   MainWindowQMLIntegratedStartup.cpp      construction, window values, start-up forwarders
//   MainWindowQMLIntegratedWiring.cpp       the connections between the controllers
//   MainWindowQMLIntegratedPanel.cpp        the task panel's commands
//   MainWindowQMLIntegratedNavigation.cpp   which list is shown
//   MainWindowQMLIntegratedAdding.cpp       add and delete commands, outside requests
//   MainWindowQMLIntegratedPropagation.cpp  counters, reloads, My Day relays
//   MainWindowQMLIntegratedUndo.cpp         the undo and redo lists
//   MainWindowQMLIntegratedPending.cpp      slots of later work that only log for now
//   MainWindowQMLIntegratedReminders.cpp    today's reminders, the badge's turn
//   MainWindowQMLIntegratedForwarders.cpp   members kept by name whose work is a part's
//   MainWindowQMLIntegratedClose.cpp        the close sequence
//   MainWindowQMLIntegratedComments.cpp     note windows and the in-window note editor
//   MainWindowQMLIntegratedNetwork.cpp      proxy, Wi-Fi sync service, cloud reconnection
// Its parts in mainwindow/ own their data: MainWindowStartup (the phases
// that build the user interface), MainWindowGeometry (the window's start
// rectangle and stored size), MainWindowLook (the window's colours and
// style, bound by its QML), MainWindowMenus (actions, menus
// and their states), MainWindowUndo (undo and redo lists),
// MainWindowNetwork (proxy, Wi-Fi announcement and discovery),
// MainWindowNotes (note windows, the in-window note editor's values),
// MainWindowLibraryCounts (library counters after changes, the badge's turn),
// MainWindowDesktop (day break, badge, hot key, links, quick add, about,
// window commands), MainWindowHelp (help, web and mail commands, the
// update check), MainWindowImports (the File menu's imports, the progress
// overlay), MainWindowPrinting (page set-up and printing of the shown
// list), MainWindowAttachments (opening, sharing and saving attachments,
// their temporary copies), MainWindowMaintenance (clean-up, reset, database
// switch, the tour), MainWindowViewOptions (the View menu's options and
// the toolbar's) and MainWindowSettings (stored settings applied, and again
// on each preference change).
#include <QClipboard>
#include <functional>
#include <memory>
#include <QList>
#include <QModelIndex>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "core/SpecialList.h"
#include "controllers/mainwindow/MainWindowLibraryCounts.h"
#include "controllers/mainwindow/MainWindowMenus.h"
#include "controllers/mainwindow/MainWindowNetwork.h"
#include "controllers/mainwindow/MainWindowNotes.h"
#include "controllers/mainwindow/MainWindowUndo.h"

class AIActionDockWidget;
class AIActionMapWidget;
class AICommentInspectorHandler;
class MainWindowAttachments;
class MainWindowDesktop;
class MainWindowHelp;
class MainWindowImports;
class MainWindowPrinting;
class MainWindowLook;
class MainWindowMaintenance;
class MainWindowSettings;
class MainWindowViewOptions;
class MainWindowStartup;
class ActionModel;
class MainMenuModel;
class ModernSettingsDialog;
class QAction;
class QDropEvent;
class QMenu;
class QMenuBar;
class QMimeData;
class QQmlApplicationEngine;
class QQuickItem;
class UndoRedoObject;
class XALoadRemindersFromDatabase;
class XAMyDayHandler;
class XAOSXSupport;
class XAPrivateCloudSyncController;
class XATutorialManager;
class SyncServer;
class AIBonjourRegistrar;
class AIBonjourBrowser;

class MainWindowQMLIntegrated : public QObject, public MainWindowMenuCommands
{
    Q_OBJECT
public:
    explicit MainWindowQMLIntegrated(QObject *parent = nullptr);
    ~MainWindowQMLIntegrated() override;

    // --- Start-up (MainWindowQMLIntegratedStartup.cpp) --------------------
    // Hands the cloud controller to My Day and connects My Day's requests
    // to this controller (and this controller's change signals to My Day).
    void initMyDayViewController(XAMyDayHandler *handler);

    static bool windowShowFrameOnStartup();
    bool windowEnableVibrancy();
    static int windowTopInset();
    Q_INVOKABLE QString windowTitle() const;
    Q_INVOKABLE QObject *appMainWindow() const { return _rootItem; }
    // The progress overlay's Cancel (forwarded to MainWindowImports).
    Q_INVOKABLE void cancelWorkProgress();
    // The start rectangle of the main window (MainWindowGeometry).
    static QRect getWindowRectFromSettings();
    void readWindowSettings();
    void writeSettings();
    Q_INVOKABLE int onStartupShowLibraryStyle();
    bool isFirstRun() const { return _firstRun; }
    bool startupPrepIsRunning() const;

    void setEngine(QQmlApplicationEngine *engine);
    QQmlApplicationEngine *engine() const { return _engine; }
    void setSplashView(QQuickView *view);

    XAPrivateCloudSyncController *privateCloudSyncController() const { return _privateCloudSyncController; }
    AIActionDockWidget *actionDockWidget() const { return _actionDockWidget; }
    AIActionMapWidget *actionMapWidget() const;
    XAOSXSupport *osxSupport() const { return _osxSupport; }
    // The window's colours and style, bound by its QML ("QtMainWindowLook").
    MainWindowLook *look() const { return _look; }

    // A message for the user to read once the window is up (for example
    // which database file was opened instead of the chosen one).
    void setStartupNotice(const QString &title, const QString &text);

    // --- Propagation (MainWindowQMLIntegratedPropagation.cpp) -------------
    // The uid of the project or context on screen when it is no longer in
    // the library (removed by a sync or a log-out); empty otherwise.
    QString shownListGone() const;
    // The library entries recounted after a task changed, in order: the
    // selected entry, the task's project, its plainly linked contexts, the
    // list it came from (and Completed after the Trash). Repeats stay.
    QStringList libraryRecountList(const QString &selectedUID, const QString &updatedActionItemUID,
                                   const QString &sourceProjectUID) const;

    // --- Undo (MainWindowQMLIntegratedUndo.cpp) ---------------------------
    const QList<UndoRedoObject *> &undoList() const;
    const QList<UndoRedoObject *> &redoList() const;

public slots:
    void splashQMLStatusChanged(QQuickView::Status status);
    void closeSplashView();
    void mainQMLObjectCreated(QObject *object, const QUrl &url);
    void loadAppFrontend();
    void finalizeStartup();
    void _finalizeStartup();
    void delayedStartupOptions();
    void delayedStartupOptionsPhase2();
    // The task list controller replaced its model.
    void changeModel(ActionModel *newModel);
    // Shows the preferences window (made on the first request), at the
    // section when one is named (a section code such as "STORAGE").
    void showPreferences(const QString &section = QString());
    void showCalendarPreferences();


    // --- Navigation (MainWindowQMLIntegratedNavigation.cpp) ---------------
    void goToUID(const QString &projectUID, const QString &selectionOptions = QString(),
                 bool selectFirstChild = false);
    void goToProject(const QString &uid);
    void goToContext(const QString &uid);
    void goToReviewNextStepsForDate(const QString &sqlDate);
    void goToInbox();
    void goToReviewNextSteps();
    void goToReviewForTask(const QString &uid);
    // Selects the task in the list shown and brings it into view, when the
    // list holds it.
    void revealTaskInShownList(const QString &taskUID);
    // goToProject for a command on the selected task (the task menu, the
    // task panel, a task's project link): the task stays selected there.
    void goToProjectKeepingTask(const QString &uid);
    void goToReviewNextStepsToday();
    void goToReviewNextStepsForCurrentWeek();
    void goToReviewOverdue();
    void goToReviewEverything();
    void goToReviewFlagged();
    void goToReviewImportant();
    void goToReviewUrgent();
    void goToReviewUrgentAndImportant();
    void goToReviewPriority();
    void goToReviewRepeating();
    void goToReviewDuration();
    void goToProjectDashboard();
    void goToProjects();
    void goToContexts();
    void goToCompleted();
    void goToTrash();
    // The task sort code of the shown list (the map view's).
    int itemSorting() const;

    // --- Adding (MainWindowQMLIntegratedAdding.cpp) -----------------------
    void addNewItemAsDefault(int addAtLevel = -1);
    void addNewItemAtSublevelAsDefault();
    void addNewItemAtCurrentLevelAsDefault();
    void addNewItemAtTopLevelAsDefault();
    void addNewItemAsAction(int addAtLevel = -1);
    void addNewItemAsInformation(int addAtLevel = -1);
    void addNewItemAsDecision(int addAtLevel = -1);
    // The add button of the work area (a task by the add setting).
    void qmlAddButtonPressed();
    void delSelectedItem();
    void addItemRequestedByOSService(const QString &title, const QString &note,
                                     const QString &targetUID = SpecialList::Inbox, int option = 0);
    void addDroppedFileRequestedByOSService(const QString &title, const QString &filepath,
                                            const QString &targetUID = SpecialList::Inbox, int option = 0);
    void dropURLOnMap(int x, int y, const QString &uri, const QString &urlname, const QString &projectUID,
                      int modelType, const QString &comment);
    void addDroppedImageRequestedByOSService(const QByteArray &baImage, const QString &title = QString());
    void addDroppedUrlRequestedByOSService(const QString &url, const QString &title = QString());
    void addDroppedTextRequestedByOSService(const QString &text, const QString &title = QString());
    void addNewDropItem(QDropEvent *event, const QString &targetUID = SpecialList::Inbox);
    void addURLToDatabase(const QUrl &url);

    // --- Propagation (MainWindowQMLIntegratedPropagation.cpp) -------------
    void reloadContexts();
    void recountItemsForAllContexts();
    void itemDateChanged(const QString &itemUID = QString());
    void mapRequestsClosePicker();
    void reloadAfterSync();
    void reloadCurrentProjectSelection();
    void itemCountInCurrentListChanged(const QString &updatedActionItemUID,
                                       const QString &sourceProjectUID = QString());
    void itemCountForContextUIDChanged(const QString &contextUID);
    void itemSelectionChanged(const QModelIndex &qmi, bool singleSelection = true, bool startEdit = false);
    void itemSelectionChanged(const QString &itemuid, bool singleSelection = true);
    void taskWithUIDInvalidated(const QString &taskUID, bool fullReloadIfNotFound = false);
    void projectWithUIDInvalidated(const QString &projectUID);
    void contextWithUIDInvalidated(const QString &contextuid);
    void changePropagatorForTasks(const QString &modifiedTaskUID);
    void changePropagatorForProjects(const QString &modifiedProjectUID = QString());
    void projectDataChanged(const QString &uid);
    void projectDataChanged(const QModelIndex &qmi, const QModelIndex &old);
    void contextDataChanged(const QString &uid);
    void taskDataChanged(const QString &uid);

    // --- Undo (MainWindowQMLIntegratedUndo.cpp) ---------------------------
    void gotNewUndoObject(UndoRedoObject *undo);
    void undo();
    void redo();

    // --- Reminders, network, maintenance, printing and sync reactions -----
    // Refreshes today's reminders; the scheduler is made on the first call
    // once the QML root exists (MainWindowQMLIntegratedReminders.cpp).
    void reloadReminders();
    // The same with today's tasks read on a worker connection and
    // registered when read.
    void reloadRemindersInBackground();
    XALoadRemindersFromDatabase *reminderScheduler() const { return _reminders; }
    void reloadNetworkSettings();
    void reloadWiFiSettings();
    // Forwarded to MainWindowMaintenance.
    void databasePreferencesChanged();
    void cleanUpDatabaseRequested();
    void resetAllTablesRequested();
    void runTourRequested();
    void hidePreferencesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void resetSyncWithPartnerRequested(const QString &syncPartnerUID);
    void printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack);
    // The cloud sync's start and end only log (MainWindowQMLIntegratedPending.cpp).
    void privatecloudSyncStarted();
    void privatecloudSyncCompleted(int errorCode = 0);
    void privateCloudSyncConnectionChanged();

signals:
    void mainWindowReady(QObject *root);
    // The main window has drawn its first frame (the one with the first
    // list, right after firstListDrawn) and the splash is hidden.
    void firstFrameDrawn();
    // The first list (the Inbox) has its rows made and a frame drawn with
    // them; emitted once per run.
    void firstListDrawn();
    void propagateChangesToTask(QString modifiedTaskUID);
    void propagateChangesToAllProjects();
    void propagateChangesToProject(QString modifiedProjectUID);
    void requestUpdateAppBadgeOnUIThread();
    // The badge has been counted and today's reminders registered again.
    void appBadgeUpdated();
    // The close sequence has saved and closed everything; quitting follows.
    void closeSequenceFinished();

public:
    // --- What the main window's parts reach ------------------------------
    // The start-up phases keep what they build here.
    void setRootItem(QObject *rootItem) { _rootItem = rootItem; }
    void setActionDockWidget(AIActionDockWidget *dock) { _actionDockWidget = dock; }
    void setOsxSupport(XAOSXSupport *osx) { _osxSupport = osx; }
    QString startupNoticeText() const { return _startupNoticeText; }
    // The preferences window once made (null before).
    ModernSettingsDialog *preferencesDialog() const { return _preferencesDialog; }
    // Forgets every undo and redo step (the database changed under them).
    void clearUndo() { _undo.clear(); }
    // The library's and the badge's counts.
    MainWindowLibraryCounts *libraryCounts() { return &_libraryCounts; }
    // The connections of the work area and the task list (start-up).
    void createUIConnections();
    // The task model the replay works on (the task list controller's).
    ActionModel *currentModel() const;
    // "Task added to Inbox", or that it was not saved (and the hand-over's
    // sender told so).
    void reportOutsideAdd(bool saved, const QString &title);
    // Writes the note and title edits still open in the window.
    void savePendingEdits();

public slots:
    void _showStartupNotice();
    void projectSelectionChanged(const QString &typeIdentifier, const QString &loadByUID,
                                 const QString &loadFilter);


private slots:
    void _reloadCurrentProjectSelection();
    void projectSelectionChanged(const QString &typeIdentifier, const QString &loadByUID);
    void projectSelectionChanged(const QModelIndex &qmi, const QString &uid);
    void projectSelectionChanged(const QModelIndex &qmi);
    void projectSelectionChanged(const QModelIndex &qmi, const QModelIndex &old);

private:
    friend class MainWindowQMLIntegratedTest;
    // The task panel's commands (duplicate, convert) reach their slots.
    void createTaskPanelConnections();
    // The work area's ribbon and backstage pickers (MainWindowQMLIntegratedTutorial.cpp).
    void createMenuPickerConnections();
    void connectPreferencesHandler();
    void connectPrivateCloudSyncController();
    void showInfoPanel(const QString &text);

    QQmlApplicationEngine *_engine = nullptr;
    QObject *_rootItem = nullptr;
    QPointer<QQuickView> _splashView;
    ModernSettingsDialog *_preferencesDialog = nullptr;
    XAPrivateCloudSyncController *_privateCloudSyncController = nullptr;
    AIActionDockWidget *_actionDockWidget = nullptr;
    XAOSXSupport *_osxSupport = nullptr;
    XALoadRemindersFromDatabase *_reminders = nullptr;
    // Builds the user interface in phases; owned.
    QPointer<MainWindowStartup> _startup;
    MainWindowLook *_look = nullptr;
    bool _firstRun = false;
    MainWindowUndo _undo{[this]() { updateMenuEdit(); }};
    QString _startupNoticeTitle;
    QString _startupNoticeText;

    // --- Menus, actions, toolbar answers --------------------------------------
    // (MainWindowQMLIntegratedMenus.cpp, ...MenuState.cpp, ...Edit.cpp)
public:
    // Builds every action once (texts, keys, tips, icons, check states).
    void createMenuActions();
    // Fills the menu bar (made here when missing) and the five detached menus.
    void createMenus();
    // Connects every action to its slot, and the Edit, Share and View menus
    // to their refresh slots. Receivers that do not offer the slot yet are
    // skipped and logged.
    void createMenuConnections();

    MenuEditInputs menuEditInputs() const;
    // Sets the enabled states of the edit and add actions from the inputs.
    void applyMenuEditState(const MenuEditInputs &in);

    QAction *menuAction(MenuCommand command) const { return _menus.action(command); }
    QMenuBar *menuBar() const { return _menus.menuBar(); }
    QMenu *detachedMenu(DetachedMenu which) const { return _menus.detached(which); }
    // The bridge that publishes the menus to QML (made on first use).
    MainMenuModel *mainMenuModel();
    // Whether the main window can go full screen (always, on this platform).
    bool hasFullScreenSupport();
    bool appInFullScreenMode() const;

public slots:
    // Menu and toolbar state.
    void updateMenuEdit();
    void clipboardContentChanged(QClipboard::Mode clipboardMode);
    void updateMenuView();
    void updateMenuProject();
    QMenu *validateToolbarItemMenu(QVariant identifier);
    QVariant validateToolbarItemSelected(QVariant identifier);
    QVariant validateToolbarItemEnabled(QVariant identifier);
    QVariant validateToolbarItemToggleState(QVariant identifier);
    // The three answers above for each identifier, as one text: the
    // toolbar asks its items again only when it changed.
    QString toolbarValidationKey(const QStringList &identifiers);

    // Clipboard, duplicate and delete (MainWindowQMLIntegratedEdit.cpp).
    void cut();
    void copy();
    void paste();
    void pasteAsTask();
    bool duplicate(bool autoEdit = true, bool autoEditInInspector = false);
    void duplicatePlain(bool autoEditInInspector = true);
    void deleteItem();
    void selectAll();
    void deselectItem();
    void findItem();
    void startInlineEditForSelection();
    void endEdit(bool success);
    void _endEditSuccess();
    void _duplicate();
    void _deleteItem();
    // Convert to project and move overdue.
    void convertItemToProject(const QString &uid = QString());
    void _prepConvertItemToProject(const QString &uid);
    void _convertItemToProject(const QString &uid);
    void moveAllOverdueToToday();
    void _moveAllOverdueToToday();

    // View options and settings reactions, forwarded to MainWindowViewOptions
    // and MainWindowSettings (MainWindowQMLIntegratedForwarders.cpp).
    void setProjectsSortOrder(int sortorder);
    void setContextsSortOrder(int sortorder);
    void toggleShowActionsSingleLine();
    void toggleShowActionsCompact();
    void toggleShowActionsExpanded();
    void setAIDFilter(int filter, bool reload = true);
    void toggleProjectDashboard(int order);
    void showActionDetailsWindow(bool startEdit = false);
    void showCollectionDetailsEditor();
    void toggleRibbonUI();
    void togglePerspective();
    void displaySettingsChanged();
    void inspectorSettingsChanged();
    void setItemSorting(int order);
    void reviewSettingsChanged();
    void calSidebarSettingsChanged();
    void taskListSettingsChanged();

    // The File menu's imports and printing, forwarded to MainWindowImports
    // and MainWindowPrinting (MainWindowQMLIntegratedForwarders.cpp).
    void importFromOSXReminders();
    void importFromGoogleTasks();
    void importFromOutlookTasks();
    void importMindMap();
    void importMindManagerMap();
    void importTaskListCSV();
    void importTaskListJSON();
    void importTaskListXML();
    void importFromIOSReminders();
    void _importFromIOSReminders();
    void _importFromGoogleTasks();
    void printPageSetup();
    void print();
    // Help and Share commands, forwarded to MainWindowHelp
    // (MainWindowQMLIntegratedForwarders.cpp).
    void sendCurrentItemByEmail();
    void shareCurrentListOnCloud();
    void checkForUpdate();
    void showOnlineManual();
    void showKeyboardShortcuts();
    void showOnlineSupportSystem();
    void openEmailToContactUs();
    void openEmailToRecommendUs();

public:
    // What a paste as task makes of the clipboard: the task title and its
    // rich-text note.
    struct PastedTask {
        QString title;
        QString note;
        // The title or note was longer than its field limit and was cut.
        bool cut = false;
    };
    static PastedTask pastedTaskFromMimeData(const QMimeData *data);
    // The View menu's options and the stored settings' reactions.
    MainWindowViewOptions *viewOptions() const { return _viewOptions; }
    MainWindowSettings *settings() const { return _settings; }

private:
    MainWindowMenus _menus;
    // Receivers of the menu commands outside this controller.
    QObject *menuCommandReceiver(int receiverKind) const;
    MainWindowViewOptions *_viewOptions = nullptr;
    MainWindowSettings *_settings = nullptr;
    MainWindowHelp *_help = nullptr;
    MainWindowMaintenance *_maintenance = nullptr;
    void showNoTaskSelectedDialog(const QString &informativeText);
    // Arguments of duplicate() for the deferred _duplicate().
    bool _duplicateAutoEdit = true;
    bool _duplicateAutoEditInInspector = false;

    // --- Desktop (MainWindowDesktop), notes, attachments, the close sequence ---
public:
    // Day break, badge, hot key, links, quick add, about and window commands.
    MainWindowDesktop *desktop() const { return _desktop.get(); }
    // The Help and Share menus' commands.
    MainWindowHelp *help() const { return _help; }
    // The database commands of the preferences and the tour.
    MainWindowMaintenance *maintenance() const { return _maintenance; }
    AICommentInspectorHandler *commentHandler() const { return _commentHandler; }
    QStringList openCommentInspectorUIDs() const;
    // Opening, sharing and saving attachments, their temporary copies.
    MainWindowAttachments *attachments() const { return _attachments.get(); }

public slots:
    // Forwarded to MainWindowDesktop (MainWindowQMLIntegratedForwarders.cpp).
    void updateAppBadge();
    void setGlobalHotkey();
    bool parseStartupParameter(const QString &parameter);
    void showQuickAddWindow();
    void showCloudSyncPreferences();
    void hidePreferences();
    void about();
    void bringToFront();
    void projectDockResized();
    // The badge's update once the current event-loop turn is over: every
    // change of that turn (several writes, their count and date signals)
    // gives one update (MainWindowQMLIntegratedReminders.cpp).
    void scheduleAppBadgeUpdate();
    // True while a scheduled update waits for its turn.
    bool appBadgeUpdatePending() const;
    // The close sequence (MainWindowQMLIntegratedClose.cpp). It cancels the
    // imports running on a worker first (their rows are rolled back).
    void closingAppWindow();
    // True once the close sequence has begun.
    bool isClosing() const { return _closing; }
    void closingWindow();
    void quit();
    void close();
    void closeActiveWindow();
    // Notes (MainWindowQMLIntegratedComments.cpp).
    void showCommentInspector(const QString &uid, int itemType = 0);
    void showCommentInspectorForProject(const QString &uid);
    void showCommentInspectorForContext(const QString &uid);
    void loadAppCommentInspector(const QString &uid, int itemType = 0);
    void hideCommentInspector();
    void unloadAppCommentInspector();
    void closeCommentInspector(const QString &uid);
    void _closeCommentInspector();
    void closeAllCommentInspectors();
    // Attachments, forwarded to MainWindowAttachments
    // (MainWindowQMLIntegratedForwarders.cpp).
    void openViewerForAttachment(const QString &uid);
    void openAttachment(const QString &uid);
    void viewAttachment(const QString &uid);
    void shareAttachment(const QString &uid);
    void saveAttachment(const QString &uid);
    bool copyAssetFile(const QString &sourceFilePath, const QString &destinationFilePath);
    QString copyFileToSharedFilesFolder(const QString &sourcePath, const QString &fileName);

private:
    bool saveAppCommentEditor();
    void keepUnwrittenNote(const QString &itemTitle, const QString &note);
    void keepUnwrittenNote(AICommentInspector *window);
    QQuickItem *appCommentEditorItem() const;
    void commentInspectorsFollowModel(ActionModel *model);

    std::unique_ptr<MainWindowDesktop> _desktop;
    MainWindowLibraryCounts _libraryCounts{{[this]() { return actionMapWidget(); }, [this]() { return currentModel(); },
                                            [this](int counted) { showBadgeCounted(counted); },
                                            [this]() { reloadRemindersInBackground(); }}};
    // The badge shown after a count (counted: read already, -1: counted now).
    void showBadgeCounted(int counted);
    AICommentInspectorHandler *_commentHandler = nullptr;
    // A scope bar reload asked for by counters changed in this turn (once
    // for all of them, in the next turn).
    bool _scopeBarReloadPending = false;
    bool _closing = false;
    MainWindowNotes _notes;
    bool _notesPublished = false;
    std::unique_ptr<MainWindowAttachments> _attachments;

    // --- Imports, printing, help, maintenance and network ---------------------
public:
    // The imports (with their managers) and the progress overlay.
    MainWindowImports *imports() const { return _imports.get(); }
    // Page set-up and printing (with the print manager).
    MainWindowPrinting *printing() const { return _printing.get(); }
    // The tutorial loader (made on first use, with the cloud controller).
    XATutorialManager *tutorialManager();
    SyncServer *syncServer() const { return _syncServer; }
    AIBonjourRegistrar *bonjourRegistrar() const { return _network.registrar(); }
    AIBonjourBrowser *bonjourBrowser() const { return _network.browser(); }
    // Makes the Wi-Fi sync server (once; start-up) and applies enableWiFiServer.
    void createSyncServer();
    // Hands the server to the preferences window (QtWiFiSyncServer).
    void publishSyncServer();
    // The map view's import, print, share and help buttons reach their commands;
    // the automatic update check (MainWindowQMLIntegratedWiring.cpp).
    void createImportPrintHelpConnections();

private slots:
    void newSyncConnection();
    void closeSyncConnection();

private:
    std::unique_ptr<MainWindowImports> _imports;
    std::unique_ptr<MainWindowPrinting> _printing;
    XATutorialManager *_tutorialManager = nullptr;
    SyncServer *_syncServer = nullptr;
    MainWindowNetwork _network;
};
