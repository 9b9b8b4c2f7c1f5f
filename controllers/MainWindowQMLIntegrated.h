#pragma once
// Owns the main QML window: keeps its engine and root object, builds the
// user-interface objects once the root exists, and carries the window-level
// commands. Its sources are split by concern (MainWindowQMLIntegrated*.cpp).
#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QQuickView>
#include <QRect>
#include <QUrl>

class MainMenuModel;
class ModernSettingsDialog;
class QAction;
class QMenu;
class QMenuBar;
class QQmlApplicationEngine;
class XAMyDayHandler;
class XAPrivateCloudSyncController;

class MainWindowQMLIntegrated : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowQMLIntegrated(QObject *parent = nullptr);
    ~MainWindowQMLIntegrated() override;

    void initMyDayViewController(XAMyDayHandler *handler);

    static bool windowShowFrameOnStartup();
    bool windowEnableVibrancy();
    static int windowTopInset();
    static QRect getWindowRectFromSettings();

    void setEngine(QQmlApplicationEngine *engine);
    QQmlApplicationEngine *engine() const { return _engine; }
    void setSplashView(QQuickView *view);

    XAPrivateCloudSyncController *privateCloudSyncController() const { return _privateCloudSyncController; }

    // A message for the user to read once the window is up (for example
    // which database file was opened instead of the chosen one).
    void setStartupNotice(const QString &title, const QString &text);

public slots:
    void splashQMLStatusChanged(QQuickView::Status status);
    void mainQMLObjectCreated(QObject *object, const QUrl &url);
    // Shows the preferences window (made on the first request), at the
    // section when one is named (a section code such as "STORAGE").
    void showPreferences(const QString &section = QString());

signals:
    void mainWindowReady(QObject *root);

private slots:
    void _showStartupNotice();

private:
    QQmlApplicationEngine *_engine = nullptr;
    QPointer<QQuickView> _splashView;
    ModernSettingsDialog *_preferencesDialog = nullptr;
    XAPrivateCloudSyncController *_privateCloudSyncController = nullptr;
    QString _startupNoticeTitle;
    QString _startupNoticeText;

    // --- Menus, actions, toolbar answers, view options and settings ----------
    // (MainWindowQMLIntegratedMenus*.cpp, ...Edit.cpp, ...ViewOptions.cpp,
    // ...Settings.cpp, ...Commands.cpp)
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
        CmdSendItemByEmail, CmdSendListByEmail, CmdOpenCloud, CmdCreateReport, CmdExportImage,
        // Window
        CmdMinimize, CmdTaskInspector, CmdQuickAdd,
        // Help
        CmdAbout, CmdReenableFirstRun, CmdOnlineManual, CmdCreateTutorial, CmdShowTutorial,
        CmdKeyboardShortcuts, CmdOnlineSupport, CmdContactUs, CmdRecommendUs,
        CmdInfoWindows, CmdInfoMac, CmdInfoIOS, CmdInfoWeb, CmdCheckForUpdates, CmdPreferences,
        // In no menu
        CmdNewWindow, CmdImportOutlook, CmdFlagFolder, CmdTypeProject, CmdTypeFolder, CmdTypeMeeting,
        CmdStatusGreen, CmdStatusYellow, CmdStatusRed,
        CmdRunActive, CmdRunOnHold, CmdRunCanceled, CmdRunCompleted,
        CmdSaveAsTemplate, CmdAddCollectionSibling, CmdAddSubCollection, CmdRemoveLibraryItem,
        CmdAddSubItem, CmdDeleteItem, CmdDeleteTag, CmdRateApp, CmdShareProject,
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
        CmdCount
    };
    Q_ENUM(MenuCommand)

    // The five menus that live outside the menu bar.
    enum DetachedMenu { ToolbarShareMenu, ProjectLibraryMenu, ContextLibraryMenu, AIDFilterMenu, AutoSortMenu };

    // Builds every action once (texts, keys, tips, icons, check states).
    void createMenuActions();
    // Fills the menu bar (made here when missing) and the five detached menus.
    void createMenus();
    // Connects every action to its slot, and the Edit, Share and View menus
    // to their refresh slots. Receivers that do not offer the slot yet are
    // skipped and logged.
    void createMenuConnections();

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
    MenuEditInputs menuEditInputs() const;
    // Sets the enabled states of the edit and add actions from the inputs.
    void applyMenuEditState(const MenuEditInputs &in);

    QAction *menuAction(MenuCommand command) const;
    QMenuBar *menuBar() const { return _menuBar; }
    QMenu *detachedMenu(DetachedMenu which) const;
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

private:
    QMenuBar *_menuBar = nullptr;
    QVector<QAction *> _menuActions;
    QMenu *_fileMenu = nullptr;
    QMenu *_editMenu = nullptr;
    QMenu *_viewMenu = nullptr;
    QMenu *_actionsMenu = nullptr;
    QMenu *_shareMenu = nullptr;
    QMenu *_windowMenu = nullptr;
    QMenu *_helpMenu = nullptr;
    QMenu *_detachedMenus[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    MainMenuModel *_mainMenuModel = nullptr;
    // Receivers of the menu commands outside this controller.
    QObject *menuCommandReceiver(int receiverKind) const;
};
