// The library panel beside the work area: which tab and entry it shows, its
// sort orders, size and look, the dock's visibility and width, navigation
// to a project, a context or a date, a click on an entry turned into a list
// load, the settings overlays of the project and context panes, and the
// lock. The panel's QML binds to these properties (context property
// Library) and does what the request signals ask. The commands on the
// library's entries are LibraryCommands; the panes ProjectPaneController
// and ContextPaneController.
#pragma once

#include <QObject>
#include <memory>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class AIActionMapWidget;
class ContextPaneController;
class LibraryCommands;
class LibraryMoves;
class ProjectPaneController;
class QQmlContext;

class LibraryPanelController : public QObject
{
    Q_OBJECT
    // The tab shown (0 Focus, 1 Projects, 2 Contexts) and the selected entry;
    // the panel writes them back when the user changes them.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString selectedUID READ selectedUID WRITE setSelectedUID NOTIFY selectedUIDChanged)
    // Sort codes of the project and context trees
    Q_PROPERTY(int projectSortOrder READ projectSortOrder NOTIFY sortOrdersChanged)
    Q_PROPERTY(int contextSortOrder READ contextSortOrder NOTIFY sortOrdersChanged)
    // Row height and font steps of the display settings
    Q_PROPERTY(int uiTabSize READ uiTabSize NOTIFY uiSizeChanged)
    Q_PROPERTY(int uiFontSize READ uiFontSize NOTIFY uiSizeChanged)
    // The library's look: dark, and its background code (0, 1, 2)
    Q_PROPERTY(bool darkStyle READ darkStyle NOTIFY styleChanged)
    Q_PROPERTY(int solidBackground READ solidBackground NOTIFY styleChanged)
    // The Inbox row's marker: the Inbox is shared by this user.
    Q_PROPERTY(bool inboxPublishedByMe READ inboxPublishedByMe NOTIFY inboxPublishedByMeChanged)
    // The dock is shown (the setting MainWindow/projectDock follows only
    // through setProjectDockVisible).
    Q_PROPERTY(bool dockVisible READ projectDockIsVisible NOTIFY dockVisibleChanged)
    // The lock's level (0 after start)
    Q_PROPERTY(int authenticationLevel READ authenticationLevel NOTIFY authenticationLevelChanged)
    // The settings overlay shown (0 none, 1 project, 2 context), set by the
    // overlays' QML.
    Q_PROPERTY(int overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    // Set by the panel's QML: the panel item (without it the panel's
    // queries answer their neutral values).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QObject *projectPane READ projectPaneObject CONSTANT)
    Q_PROPERTY(QObject *contextPane READ contextPaneObject CONSTANT)

public:
    explicit LibraryPanelController(AIActionMapWidget *workArea);
    ~LibraryPanelController() override;

    // Publishes the panel's and the panes' controllers to QML (Library,
    // ProjectPane, ContextPane).
    void publish(QQmlContext *context);
    ProjectPaneController *projectPane() const { return _projectPane; }
    ContextPaneController *contextPane() const { return _contextPane; }
    LibraryCommands *commands() const { return _commands; }
    // Projects and contexts hung under others, with the refusal texts.
    LibraryMoves *moves() const { return _moves.get(); }

    // Tabs and selection
    void selectLibraryTab(int tab);
    int selectedLibraryTab() const;
    QString selectedLibraryUID() const;
    QString selectedLibraryTypeIdentifier() const;
    void selectedLibraryStartEdit();
    void endMenuGridEdit(bool success);
    void positionProjectViewAtEnd();
    void scrollToEnd();

    // Navigation (each deferred by 50 ms, the latest request wins)
    void goToProject(const QString &uid);
    void goToContext(const QString &uid);
    void goToReviewNextStepsForDate(const QString &sqldate);
    void goToPendingProject();
    void goToPendingContext();
    void goToPendingDate();

    // A click on an entry of the library
    void focusSelectionChanged(const QString &selectedType, const QString &uid, bool ignoreAutoHide);
    void focusSelectionChanged(const QString &uid);
    void projectSelectionChanged(const QString &uid, bool ignoreAutoHide);
    void contextSelectionChanged(const QString &uid, bool ignoreAutoHide);

    // The dock
    void setProjectDockVisible(bool visible);
    void toggleProjectDockVisible(bool forceVisible);
    bool projectDockIsVisible() const;
    // Reads the dock's visibility from the settings (at the scene's set-up).
    void loadDockVisibleSetting();
    void triggerProjectDockAutoHide();
    void updateQMLPerspectiveButtonState(int perspective);
    int qmlPerspectiveButtonState() const;
    void qmlPerspectiveButtonPressed(int perspective);
    int getProjectDockWidthFromSettings() const;
    void loadProjectDockWidth(int width);
    void saveProjectDockWidth(int width);
    void updateLayoutForProjectDockWidth(int width);
    bool isWideDevice() const;

    // The settings overlays
    bool isLibraryInspectorVisible() const;
    void hideLibraryInspector();
    void toggleLibraryInspector();
    void reloadValuesForCurrentSettingsInspector();
    void editProjectInspectorTitle();
    void editContextInspectorTitle();
    void editPaneTitle(int overlay);
    void editInspectorTitle();
    void editCurrentProject();

    // Sort orders, load options, look and size
    void presetProjectSortOrder(int order);
    void presetContextSortOrder(int order);
    void presetProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted);
    void setLibraryLoadDeferred(bool deferred) { _loadDeferred = deferred; }
    bool libraryLoadDeferred() const { return _loadDeferred; }
    void setLibraryUIStyle(int style);
    void setLibraryUISize(int tabSize, int fontSize);
    void setInboxPublishedByMe(bool published);
    void refocusAfterSearch();

    // The lock
    QString authorizeButtonPressed(const QString &password);
    bool authorizationInProgress() const { return _authorizationRequests > 0; }
    void deauthorizeButtonPressed();
    void setLibraryAuthenticationLevel(int level);
    void applyAuthenticationLevel();
    bool libraryLockInUse() const;
    int authenticationLevel() const { return _authenticationLevel; }

    int selectedTab() const { return _selectedTab; }
    void setSelectedTab(int tab);
    QString selectedUID() const { return _selectedUID; }
    void setSelectedUID(const QString &uid);
    int projectSortOrder() const { return _projectSortOrder; }
    int contextSortOrder() const { return _contextSortOrder; }
    bool showPausedProjects() const { return _showPaused; }
    bool showCanceledProjects() const { return _showCanceled; }
    bool showCompletedProjects() const { return _showCompleted; }
    int uiTabSize() const { return _uiTabSize; }
    int uiFontSize() const { return _uiFontSize; }
    bool darkStyle() const { return _dark; }
    int solidBackground() const { return _solidBackground; }
    bool inboxPublishedByMe() const { return _inboxPublishedByMe; }
    int overlay() const { return _overlay; }
    void setOverlay(int overlay);
    QQuickItem *view() const { return _view; }
    void setView(QQuickItem *view);
    QObject *projectPaneObject() const;
    QObject *contextPaneObject() const;

signals:
    void selectedTabChanged();
    void selectedUIDChanged();
    void sortOrdersChanged();
    void uiSizeChanged();
    void styleChanged();
    void inboxPublishedByMeChanged();
    void authenticationLevelChanged();
    void overlayChanged();
    void viewChanged();
    void dockVisibleChanged();
    // Requests to the panel's, the dock's and the overlays' QML.
    void scrollToIndexRequested(int row);
    void scrollToEndRequested();
    void startEditRequested();
    void endEditRequested(bool success);
    void refocusAfterSearchRequested();
    void dockWidthRequested(int width);
    void hideOverlaysRequested();

private:
    AIActionMapWidget *_workArea;
    ProjectPaneController *_projectPane;
    ContextPaneController *_contextPane;
    LibraryCommands *_commands;
    std::unique_ptr<LibraryMoves> _moves;
    QPointer<QQuickItem> _view;
    int _selectedTab = 0;
    QString _selectedUID;
    int _projectSortOrder = 0;
    int _contextSortOrder = 0;
    bool _showPaused = true;
    bool _showCanceled = true;
    bool _showCompleted = true;
    bool _loadDeferred = false;
    int _uiTabSize = 0;
    int _uiFontSize = 0;
    bool _dark = false;
    int _solidBackground = 0;
    bool _inboxPublishedByMe = false;
    int _overlay = 0;
    bool _dockVisible = true;
    // navigation targets waiting for their deferred half
    QString _goToProjectUID;
    QString _goToContextUID;
    QString _goToDate;
    // the lock
    int _authenticationLevel = 0;
    int _authorizationRequests = 0;
};
