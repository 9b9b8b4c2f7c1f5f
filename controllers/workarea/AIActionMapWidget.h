#pragma once
// The work area controller: shows the task model of the list on screen as
// QML node items (list, mind map, work breakdown, and the board views), and
// carries the work area's selection, commands, bars, pickers and cloud pages.
// The scene's work is done by the WorkArea* classes below (the members of
// the same names forward to them, WorkAreaSceneForwarders.cpp); the rest is
// this class, its sources split by concern:
//   AIActionMapWidget.cpp          construction, members, lifecycle
//   WorkAreaScene                  scene set-up, model binding, reload dispatch, scene reset, sizing
//   WorkAreaNodeValues             node values, the rows' batched reads and their extras
//                                  (RowExtras), single-node refresh
//   WorkAreaLayout                 task map rebuild, tree layouts, connectors, a board
//                                  lane's or panel's rows (parseBoardRows)
//   WorkAreaNodeSlots              the rows of the scene (one NodeSlot each) and their nodes
//                                  made near the view (band fill, node pool); rows by
//                                  position (nodeUIDAt, ...)
//   WorkAreaAccessories            pills, thumbnails, row widths, the calendar preview
//   WorkAreaLook                   view style state, zoom and node geometry, node and
//                                  inspector looks, task style, background (forwarders:
//                                  WorkAreaLookForwarders.cpp)
//   WorkAreaSelection              selection model and its display on the nodes, the kanban
//                                  board's selected card (forwarders:
//                                  WorkAreaSelectionForwarders.cpp)
//   WorkAreaKeyboard               keys of the work area, collapsed rows, scrolling a node
//                                  into view (forwarders: WorkAreaKeyboardForwarders.cpp)
//   WorkAreaGeometry, ...Viewport  hit tests, centring, swipe and accessory resets, scroll view
//   WorkAreaEditing                the write guard and its memo, in-place edits, the Edit
//                                  menu's text commands, committing edits before a model
//                                  change (forwarders: WorkAreaEditingForwarders.cpp)
//   WorkAreaScopeBar.h             the scope bar as the work area holds it, the rows a
//                                  list's walk gathers for it (WorkAreaScopeRows)
//   WorkAreaCommands               completing, reopening, trash and restore (questions, TaskCommands)
//   WorkAreaDragDrop               multi-selection drag, auto-scroll, task drops, node moves,
//                                  moving a task to a project (forwarders:
//                                  WorkAreaDragDropForwarders.cpp, with WorkAreaDrops')
//   WorkAreaDrops                  drop segments and marker, the pending drop, the reload
//                                  after a drag, links, text, files, mails, contexts,
//                                  calendar entries and contact cards dropped
//   bars/*Forwarders.cpp           top bar, scope and filter bars, search, the list on
//                                  screen, cloud pages, rating: forwarded to controllers/bars
//   bars/ActionBarForwarders.cpp   command buttons, ribbon state, sort resets, help, My Day
//                                  panel, small services for QML (ActionBarController)
//   WorkAreaViews(Forwarders).cpp  view switching and the action bar's view pickers
//   boards/KanbanForwarders.cpp    kanban board: build, cards, card stacking, drag layout, drops
//   boards/BoardForwarders.cpp     kanban lanes and lane commands, dashboard, statistics
//                                  tiles and matrix: forwarded to controllers/boards (whose
//                                  BoardController also guards the board builds)
//   taskpanel/TaskPanelEdits(Forwarders).cpp  the task panel's field writes, progress
//                                  reports, subtasks, flags, context links: forwarded
//   taskpanel/TaskNotes(Forwarders).cpp  note commands and kept note edits: forwarded
//   taskpanel/TaskPanelLinks(Forwarders).cpp  the panel's visibility on a selection,
//                                  pickers' notices, duplicate, reload after import
//   bars/PickersForwarders.cpp     pickers, menus, backstage, date pickers, template picker:
//                                  forwarded to controllers/bars
//   WorkAreaFiles                  file choosers, template files, image export
//                                  (forwarders: WorkAreaFilesForwarders.cpp)
//   taskpanel/TaskAttachmentsForwarders.cpp  attachments and thumbnails: forwarded
//                                  to controllers/taskpanel (TaskAttachmentsController)
//   AIActionMapWidgetLibraryDock.cpp  library dock, navigation, settings overlays
//   AIActionMapWidgetLibrary.cpp   library entries: add, rename, count, delete, fold
//   AIActionMapWidgetProjectPane.cpp, ...ContextPane.cpp  the settings panes
//   AIActionMapWidgetLock.cpp      library lock
//   library/LibraryMoves(Forwarders).cpp  a project or context hung under another one
//   WorkAreaBulkCommands           bulk trash commands, database change (forwarders:
//                                  WorkAreaBulkCommandsForwarders.cpp)
//   bars/SideBarDrops.cpp          drops on the filter bar's date and duration buttons
//   AIActionMapWidgetLibraryDrop.cpp a library project dropped on the dashboard
// The tests reach the WorkArea* classes through tests/controllers/AIActionMapWidgetTestAccess.h.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QVariantList>
#include <QSslError>

#include <QVariantMap>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QVector>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QUrl>

#include "core/ActionItemValues.h"
#include "core/TaskColumn.h"
#include "models/MemberModel.h"
#include "models/SubtasksModel.h"
#include "controllers/workarea/WorkAreaScopeBar.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ActionModel;
class WorkAreaTaskPanel;
class WorkAreaMenuBuilder;
class WorkAreaDragDrop;
class WorkAreaDrops;
class WorkAreaScene;
class WorkAreaNodeSlots;
class WorkAreaLayout;
class WorkAreaNodeValues;
class WorkAreaAccessories;
class WorkAreaGeometry;
class WorkAreaCommands;
class WorkAreaScopeBar;
class WorkAreaSelection;
class WorkAreaKeyboard;
class WorkAreaEditing;
class WorkAreaLook;
class WorkAreaViews;
class WorkAreaBarsController;
class TaskAttachmentsController;
class TaskPanelEdits;
class TaskNotes;
class TaskPanelLinks;
class BoardController;
class DatePickersController;
class PickersController;
class ContextMenuController;
class LibraryPanelController;
class AIActionDockContextMenuProxy;
class AIProjectDockContextMenuProxy;
class AICloudLoginInspectorHandler;
class CalendarBarList;
class MemberModel;
class ProjectListModel;

class QDropEvent;
class QImage;
class QItemSelectionModel;
class QMenu;
class QNetworkReply;
class QQmlApplicationEngine;
class QQmlContext;

class UndoRedoObject;
class XAPrivateCloudSyncController;

class AIActionMapWidget : public QObject
{
    Q_OBJECT
    // The task whose title is edited in its node ("" when none).
    Q_PROPERTY(QString editingUID READ editingUID NOTIFY editingChanged)
    // The scroll view's position and size, which its QML keeps (WorkAreaViewport).
    Q_PROPERTY(QObject *viewport READ viewport CONSTANT)
    // The day, time and duration pickers' lists and setters (controllers/bars).
    Q_PROPERTY(QObject *datePickers READ datePickersObject CONSTANT)
    // The ribbon's, backstage's and panels' pickers (controllers/bars).
    Q_PROPERTY(QObject *pickers READ pickersObject CONSTANT)
    // The attachments' controller, whose signals the attachment QML follows.
    Q_PROPERTY(QObject *attachments READ attachmentsObject CONSTANT)
    // Whether a title is edited in its node or a field of the task panel.
    Q_PROPERTY(bool editing READ isEditing NOTIFY editingChanged)
    // The keys of the work area (WorkAreaKeyboard).
    Q_PROPERTY(QObject *keys READ keysObject CONSTANT)
public:
    // View styles of the work area.
    enum XA_MapStyles {
        XA_MapStyle_LRDiagram = 0,
        XA_MapStyle_WBS = 1,
        XA_MapStyle_Tree = 2,
        XA_MapStyle_Dashboard = 3,
        XA_MapStyle_KANBAN = 4,
        XA_MapStyle_Eisenhower = 5,
        XA_MapStyle_Gantt = 6
    };
    Q_ENUM(XA_MapStyles)

    enum XA_GroupingStyles { XA_GroupingUngrouped = 0, XA_GroupingByProject = 1 };
    Q_ENUM(XA_GroupingStyles)

    // Buttons of the action bar whose state the task list sets (each code
    // names one QML item, objectNameForButton).
    enum AIActionBarButton {
        AIActionBarButtonAdd = 0,
        AIActionBarButtonQuickAdd = 1,
        AIActionBarButtonDelete = 2,
        AIActionBarButtonShowCompleted = 3,
        AIActionBarButtonAuthorize = 4,
        AIActionBarButtonUIStylePicker = 5
    };
    Q_ENUM(AIActionBarButton)
    static QString objectNameForButton(AIActionBarButton button);

    // Dashboard tile codes (100 weekly, 101 daily, ...).
    enum DashboardTileCode {
        DashboardTileWeekly = 100,
        DashboardTileDaily = 101,
        DashboardTileOverdue = 102,
        DashboardTileToday = 103,
        DashboardTileThisWeek = 104,
        DashboardTileInbox = 105
    };
    Q_ENUM(DashboardTileCode)

    explicit AIActionMapWidget(QObject *parent = nullptr);
    ~AIActionMapWidget() override;

    // ---- selection and the in-place title edit (WorkAreaSelection) ----
    QStringList selectedUIDs() const;
    // The selected rows of a selection model, as QItemSelectionModel::selectedRows
    // gives them, without its per-range test of every row.
    static QModelIndexList selectedRowsOf(const QItemSelectionModel *sm, int column = 0);
    QString editingUID() const;
    QObject *viewport() const;
    // The context uids of the completed rows.
    QStringList _completeItemAtIndex(QModelIndex index, bool autoCompleteSubs);

    // ---- scene state read directly by the controllers ----
    int AIDFilterMask = 7;

    // ---- scene, model binding and reload (WorkAreaScene, forwarded:
    // WorkAreaSceneForwarders.cpp) ----
    WorkAreaScene *scene() const { return _scene.get(); }
    Q_INVOKABLE void initSceneView(QQmlApplicationEngine *engine, QQuickItem *rootItem);
    void initRibbonUIFromSettings();
    void setModel(ActionModel *model, bool restore);
    ActionModel *model() const;
    Q_INVOKABLE ActionModel *modelForCurrentPanel() const;
    ActionModel *activeModel() const;
    QItemSelectionModel *selectionModel() const;
    QItemSelectionModel *selectionModelForCurrentPanel() const;
    QString currentModelUID() const;
    XA_MapStyles mapStyle() const;
    ProjectListModel *projectModel() const;
    ProjectListModel *contextModel() const;
    ProjectListModel *focusModel() const;
    void changeDB(QSqlDatabase db);
    // The connection the rebuild reads its batched row values from.
    void setDatabase(QSqlDatabase db) { _db = db; }
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const;
    void setContextMenuProxy(AIActionDockContextMenuProxy *proxy);
    AIActionDockContextMenuProxy *contextMenuProxy() const;
    void setLibraryContextMenuProxy(AIProjectDockContextMenuProxy *proxy);
    AIProjectDockContextMenuProxy *libraryContextMenuProxy() const;
    // The task list builds the context menus (it owns the builders above).
    void setMenuBuilder(WorkAreaMenuBuilder *builder);
    // The menu of the latest right click, until it is hidden.
    QMenu *openContextMenu() const;
    AICloudLoginInspectorHandler *cloudLoginHandler() const;
    QQuickItem *sceneRoot() const { return _sceneRoot; }
    QQuickItem *findSceneItem(const QString &objectName) const;
    // Kept while the main window's start-up asks for it (WorkAreaScene).
    bool rebuildPending() const;
    // The rows of the scene in scene order (position 0: the list's root
    // node). Every row has a slot; lists and diagrams make a row's node only
    // when it comes near the viewport or is asked for (nodeForUID,
    // nodeForIndex, currentItem; by position WorkAreaNodeSlots::nodeAt).
    // Rows are read without making nodes through WorkAreaNodeSlots'
    // nodeXxxAt accessors.
    int nodeCount() const;
    // The kind of row a stored Type column stands for: "I" a section or
    // header row, "" a task (whatever other type a task was stored with).
    static QString rowKind(const QString &storedType)
    {
        return storedType.size() == 1 && storedType.at(0) == QLatin1Char('I') ? storedType : QString();
    }
    // The nodes made so far, in scene order.
    QList<QQuickItem *> madeNodes() const;
    // One level of indentation of the list's tree (the drop marker below a
    // row starts there).
    Q_INVOKABLE int treeItemSpacingX() const;
    // The looks: zoom, node geometry, node look, task style, background
    // (controllers/workarea/WorkAreaLook).
    WorkAreaLook *look() const { return _look.get(); }
    int nodeStyle() const;
    void setNodeStyle(int style);
    static double scaleFactorForColumnStyle(int columnStyle);
    // Every row's node, made first where missing.
    QList<QQuickItem *> nodes() const;
    int leftMapInset() const;
    int topMapInset() const;
    int _topBarBottom() const;
    bool reloadFromModel(ActionModel *model, bool restore);
    void resetSceneView();
    void parseTree(QModelIndex parent, QQuickItem *parentNode, int level, QPoint dockingPoint,
                   QString panelUID, int loadflag);
    Q_INVOKABLE void setMapSizeByMax(int maxX, int maxY, bool forceXAdjust, bool forceYAdjust);
    // ---- image export (forwarded: WorkAreaFilesForwarders.cpp) ----
    Q_INVOKABLE void grabWindowToFile(QString filePath);
    void grabScreenshotToFile(QString filePath);
    Q_INVOKABLE void _grabToFileCompleted(QString filePath);
    Q_INVOKABLE void _grabToFileFailed(QString filePath);
    Q_INVOKABLE QString rootNodeUID() const;
    Q_INVOKABLE QQuickItem *nodeForUID(QString uid) const;
    QQuickItem *nodeForIndex(QModelIndex index, QString panelUID = QString(), int loadflag = 0) const;
    QQuickItem *currentItem() const;
    Q_INVOKABLE int numberOfPreviewLines() const;
    double scaleFactor() const;
    int groupingStyle() const;
    int columnStyle() const;
    Q_INVOKABLE int columnsForColumnStyle(int style = -1) const;
    Q_INVOKABLE void loadValuesInNode(QQuickItem *node, QString nodetype, QModelIndex index, bool forInspector);
    Q_INVOKABLE int reloadContextsForNode(QQuickItem *node, QString uid, QString pillRectName, QString pillType,
                                          bool forItem, bool editable);
    Q_INVOKABLE void loadSubtasksModelOnQuickItem(QQuickItem *item, QString itemUID, QString projectUID,
                                                  QString text, bool includeCompleted);
    Q_INVOKABLE bool isTaskInspectorVisible() const;
    Q_INVOKABLE QString searchText() const;
    Q_INVOKABLE int dayPickerMaxDelta() const { return 700; }
    // ---- node accessories (WorkAreaAccessories) ----
    Q_INVOKABLE void loadThumbnailForTaskUIDInNode(QQuickItem *node, QString taskUID);
    // The task's thumbnail as a data URL (empty: none), kept encoded by task.
    QString thumbnailSourceForTask(const QString &taskUID);
    // The calendar events of a one-day list, made by the rebuild above the
    // list (ItemCalendarPreview.qml over an XACalendarModel).
    Q_INVOKABLE QQuickItem *createOSCalendarPreview(QDateTime start, QDateTime end);
    Q_INVOKABLE QStringList dayPickerModel() const;
    // The row of dayPickerModel() for a local "yyyy-MM-dd[ HH:mm]" text
    // (today's row when empty or invalid, the ends beyond the range).
    Q_INVOKABLE int dayPickerIndexForLocalDate(QString text) const;
    QMenu *createContextMenuForIndex(const QModelIndex &index);
    QMenu *createLibraryContextMenuForUID(QString uid);
    QModelIndex indexAt(QPoint point) const;
    int getDropSegmentForNode(QQuickItem *node, int x, int y) const;
    // The drags and task moves, and the drops the task list places with
    // where a drop lands (controllers/workarea/WorkAreaDragDrop,
    // WorkAreaDrops; forwarders: WorkAreaDragDropForwarders.cpp).
    WorkAreaDragDrop *dragDrop() const { return _dragDrop.get(); }
    WorkAreaDrops *drops() const { return _drops.get(); }
    Q_INVOKABLE bool projectUIDIsOnScreen(QString uid) const;

    // ---- looks, task style, background (forwarded: WorkAreaLookForwarders.cpp) ----
    Q_INVOKABLE void loadNodeUIStyle(AIActionMapWidget::XA_MapStyles mapstyle);
    Q_INVOKABLE int pickerButtonRadius() const { return 1; }
    Q_INVOKABLE int uiFeatureRenderStyle() const { return 1; }
    int colorMarkerStyle() const;
    int textColorStyle() const;
    // The preview lines a view style's setting asks for (-2 counts as 0).
    static int defaultNumberOfPreviewLinesForMapStyle(XA_MapStyles style);
    static bool showPreviewOnLoadForMapStyle(XA_MapStyles style);
    void loadNodeStyleOptionsForMapStyle(XA_MapStyles style);
    void setBackgroundGradient(QColor first, QColor second);
    void setBackgroundImage(QString imagePath, bool repeats);
    // ---- library dock and lock (AIActionMapWidgetLibraryDock.cpp, ...Lock.cpp) ----
    Q_INVOKABLE bool isWideDevice() const;
    Q_INVOKABLE bool isLibraryInspectorVisible() const;
    Q_INVOKABLE int libraryAuthenticationLevel() const;
    // Whether any level has a password (without one the lock is not in use).
    Q_INVOKABLE bool libraryLockInUse() const;
    // Whether a password check of the lock is still running.
    Q_INVOKABLE bool authorizationInProgress() const;
    static QString authorizationFailedMessage();

    // ---- selection (WorkAreaSelection) ----
    Q_INVOKABLE QModelIndex currentIndex() const;
    // The row a node shows now, in the model of the node's panel (dashboard,
    // matrix) or the view model; resolved by uid, so never a stale index.
    Q_INVOKABLE QModelIndex indexForNode(QQuickItem *node) const;
    // ---- keys (WorkAreaKeyboard) ----
    QObject *keysObject() const;
    int indexOfPrevTaskInNodemap(int index, int breakIndex) const;
    int indexOfNextTaskInNodemap(int index, int breakIndex) const;
    // ---- geometry (WorkAreaGeometry) ----
    Q_INVOKABLE QQuickItem *nodeAtPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    Q_INVOKABLE QQuickItem *nodeAbovePos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    Q_INVOKABLE QQuickItem *nodeBelowPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    QList<QQuickItem *> nodesBetween(QPoint topPos, QPoint bottomPos, bool adjustScrollViewDisplacement) const;
    // ---- the write guard (WorkAreaEditing) ----
    // Whether the task may be written: false for a task of a joined shared
    // project in which the user may only read, whatever list shows it.
    Q_INVOKABLE bool canModifyTask(const QString &uid) const;
    // Whether rows of the project may be written (its lanes, its order,
    // tasks moved into it): false for a joined shared project in which the
    // user may only read; lists and unknown uids are no shared projects.
    Q_INVOKABLE bool canModifyProject(const QString &projectUID) const;
    // Why a project or context may not hang under the given parent (its own
    // subtree, a deleted or read-only parent, a read-only project or
    // library); empty when the move is allowed (library/LibraryMoves).
    Q_INVOKABLE QString projectMoveRefusal(const QString &parentProjectUID, const QString &projectUID);
    Q_INVOKABLE QString contextMoveRefusal(const QString &parentContextUID, const QString &contextUID);
    // The uids of the selected rows (the current panel's in the panel views).
    QStringList getUIDListForSelection() const;
    // The row of a node's task now (a node's stored index may be older
    // than the last row change).
    Q_INVOKABLE QModelIndex indexForNodeUID(const QString &uid) const;
    Q_INVOKABLE QString currentUID() const;
    Q_INVOKABLE int selectionCount() const;
    Q_INVOKABLE bool isEditing() const;
    Q_INVOKABLE bool hasSelectedText() const;
    Q_INVOKABLE bool isUndoTextAvailable() const;
    Q_INVOKABLE bool isRedoTextAvailable() const;
    Q_INVOKABLE bool makeEditable(const QModelIndex &index);

    // ---- library and bars state ----
    Q_INVOKABLE QString currentProjectUID() const { return _currentListUID; }
    int currentLoadFlag() const { return _currentLoadFlag; }
    Q_INVOKABLE QString currentTitle() const;
    Q_INVOKABLE int selectedLibraryTab() const;
    Q_INVOKABLE QString selectedLibraryUID() const;
    Q_INVOKABLE QString selectedLibraryTypeIdentifier() const;
    Q_INVOKABLE int projectCounterForUID(QString uid);
    Q_INVOKABLE bool projectDockIsVisible() const;
    Q_INVOKABLE int getProjectDockWidthFromSettings() const;
    Q_INVOKABLE bool featureCheckInPlacePickerEnabled() const;
    Q_INVOKABLE int pickerbarSelection() const;
    Q_INVOKABLE int currentFilterIndex() const;
    Q_INVOKABLE int currentFilterSelector() const { return _scopeBar->kind(); }
    Q_INVOKABLE QString projectFilterUID(int index) const;
    Q_INVOKABLE QString contextFilterUID(int index) const;
    // Search options of the top bar (-1: no restriction) and the row limit.
    int searchFilterLimit() const;
    int searchFilterForCompleted() const;
    int searchFilterForEisenhower() const;
    int searchFilterForReviewDate() const;
    QMap<QString, int> searchFilterMap() const;
    QString searchFieldOwnerName() const;
    QString searchFieldInputName() const;
    // The scope bar's project or context filter for the next list load
    // (empty when "All" or nothing is chosen).
    QString scopeFilterProjectUIDForLoad() const;
    QString scopeFilterContextUIDForLoad() const;
    Q_INVOKABLE QStringList currentViewProjectNameList();
    Q_INVOKABLE QStringList currentViewContextNameList();
    Q_INVOKABLE QString projectIconPath(QString uid, QString type, QString category, QString flagged, int iconStyle,
                                        bool multiColorIcons);
    int currentProjectLoadFlag() const { return _currentLoadFlag; }
    int memberType() const;
    MemberModel *memberModel() const;
    bool topBarDarkUIStyle() const;
    // ---- work area utilities (forwarded: bars/ActionBarForwarders.cpp) ----
    Q_INVOKABLE void updateNativeStatusBarColor();
    Q_INVOKABLE QColor addAlphaToColor(QColor color, int alpha) const;
    QDateTime getStartDateTimeForDayPickerSelection() const;
    QDateTime getEndDateTimeForDayPickerSelection() const;
    // The chosen date bar position (-1: none) and whether a day picked in
    // the filter bar's calendar stands in for it.
    int datePickerBarSelection() const;
    bool hasPickedCalendarDate() const;
    QDateTime getDateTimeForDayPickerSelection() const;
    int getStartDurationForDurationPickerSelection() const;
    int getEndDurationForDurationPickerSelection() const;
    QString getDurationForDurationPickerSelection() const;
    Q_INVOKABLE QString hrtextForDayPickerSelection() const;
    Q_INVOKABLE QString hrtextForDurationPickerSelection() const;
    CalendarBarList *calendarBarList() const;
    CalendarBarList *durationBarList() const;
    Q_INVOKABLE int taskStylePickerSelection() const;
    Q_INVOKABLE int qmlPerspectiveButtonState() const;
    Q_INVOKABLE bool qmlRibbonUIVisible() const;
    Q_INVOKABLE bool qmlRibbonUIExpanded() const;
    // Theme defaults of the bar looks (0 each) and the theme name.
    Q_INVOKABLE int topBarUiStyle() const;
    Q_INVOKABLE int topBarUiBackgroundStyle() const;
    Q_INVOKABLE int actionBarUiStyle() const;
    Q_INVOKABLE int actionBarUiBackgroundStyle() const;
    Q_INVOKABLE int filterBarUiStyle() const;
    Q_INVOKABLE int filterBarUiBackgroundStyle() const;
    Q_INVOKABLE int inspectorUiStyle() const;
    Q_INVOKABLE int inspectorUiBackgroundStyle() const;
    Q_INVOKABLE QString uiTheme() const;
    Q_INVOKABLE void clearSortingForAll();
    Q_INVOKABLE void clearSortingForCurrentProject();
    // The same after a question; true when the user agreed and it ran.
    Q_INVOKABLE bool askToClearSortingForCurrentProject();
    Q_INVOKABLE bool askToClearSortingForAll();
    Q_INVOKABLE QList<QObject *> actionBarColumnStylesForSelection();
    Q_INVOKABLE QList<QObject *> actionBarGroupingStylesForSelection();
    Q_INVOKABLE QList<QObject *> actionBarShowOptionsForSelection(QString type, QString uid);
    // ---- library entry options and tab pickers (AIActionMapWidgetLibraryOptions.cpp) ----
    Q_INVOKABLE void actionBarShowOptionsForSelectionChanged(QString action, QString uid);
    Q_INVOKABLE void cloudShareOrLogin();
    Q_INVOKABLE void librarySectionHeaderSelectionChanged(QString action);
    Q_INVOKABLE void setQuickAccessLoader(QString loader, bool reload);
    Q_INVOKABLE QString quickAccessLoader() const;
    Q_INVOKABLE QStringList focusActionPickerList() const;
    Q_INVOKABLE int focusActionPickerListSize() const;
    Q_INVOKABLE int focusActionPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList projectsActionPickerList() const;
    Q_INVOKABLE int projectsActionPickerListSize() const;
    Q_INVOKABLE int projectsActionPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList contextsActionPickerList() const;
    Q_INVOKABLE int contextsActionPickerListSize() const;
    Q_INVOKABLE int contextsActionPickerSelectionChanged(int index);
    // ---- ribbon, backstage and inspector pickers (forwarded: bars/PickersForwarders.cpp) ----
    Q_INVOKABLE void showBackstage(QString preselect = QString());
    Q_INVOKABLE void showBackstageSettingsPanel(QString preselect);
    Q_INVOKABLE void hideBackstage();
    Q_INVOKABLE QStringList tabBarMenuPickerList() const;
    Q_INVOKABLE QStringList taskStylePickerList() const;
    Q_INVOKABLE void taskStylePickerSelectionChanged(int index);
    Q_INVOKABLE QStringList sortTasksPickerList() const;
    Q_INVOKABLE int sortTasksPickerSelection() const;
    Q_INVOKABLE void sortTasksPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList taskFilterPickerList() const;
    Q_INVOKABLE int taskFilterPickerSelection() const;
    Q_INVOKABLE void taskFilterPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList automatePickerList() const;
    Q_INVOKABLE int automatePickerSelection() const { return -1; }
    Q_INVOKABLE void automatePickerSelectionChanged(int index);
    Q_INVOKABLE QStringList manageCloudPickerList() const;
    Q_INVOKABLE int manageCloudPickerSelection() const { return -1; }
    Q_INVOKABLE void manageCloudPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList sortProjectsPickerList() const;
    Q_INVOKABLE int sortProjectsPickerSelection() const;
    Q_INVOKABLE void sortProjectsPickerSelectionChanged(int index);
    Q_INVOKABLE QStringList sortContextsPickerList() const;
    Q_INVOKABLE int sortContextsPickerSelection() const;
    Q_INVOKABLE void sortContextsPickerSelectionChanged(int index);
    Q_INVOKABLE void projectAutomateActionListSelectionChanged(QString action);
    Q_INVOKABLE void contextAutomateActionListSelectionChanged(QString action);
    Q_INVOKABLE int importPickerSelection() const { return -1; }
    Q_INVOKABLE QList<QObject *> actionBarViewFilterForSelection();
    Q_INVOKABLE QList<QObject *> actionBarViewScalesForSelection();
    Q_INVOKABLE QList<QObject *> actionBarViewStylesForSelection();
    Q_INVOKABLE QList<QObject *> contextAutomateActionList();
    Q_INVOKABLE QList<QObject *> projectAutomateActionList();
    Q_INVOKABLE QList<QObject *> taskAutomateActionList();
    Q_INVOKABLE QList<QObject *> importPickerList();
    // The ribbon's share commands: the list by mail, a report, an image, a
    // CSV file, and sharing the project on the cloud.
    Q_INVOKABLE QList<QObject *> sharePickerList();
    Q_INVOKABLE QList<QObject *> librarySectionHeaderSelection(QString uid);
    Q_INVOKABLE QList<QObject *> addAttachmentActionPickerList();
    Q_INVOKABLE QList<QObject *> attachmentOptionsActionPickerList(QString attachmentUID);
    // ---- attachments and thumbnails (forwarded to controllers/taskpanel) ----
    Q_INVOKABLE int addAttachmentActionPickerSelection(QString action, QString addToTaskUID);
    Q_INVOKABLE int attachmentOptionsActionPickerSelection(QString action, QString attachmentUID);
    // The task's attachments without its thumbnail, one DataObject each.
    Q_INVOKABLE QList<QObject *> attachmentModel(QString uid);
    Q_INVOKABLE QStringList getAttachmentListForSelection();
    // The attachments' controller (made on first use; QML's "attachments").
    TaskAttachmentsController *attachments() const;
    // The task panel's writes and task commands, its notes and kept note
    // edits, its links to the selection (controllers/taskpanel; made on
    // first use, the members of the same names forward to them).
    TaskPanelEdits *taskEdits() const;
    TaskNotes *taskNotes() const;
    TaskPanelLinks *taskPanelLinks() const;
    // Refreshes the current task's node and the inspector after its attachments changed.
    void attachmentsChangedForUID(QString uid);
    // The web view's answer: the page's picture and the view.
    Q_INVOKABLE void _setAttachmentAsThumbnailForCurrentTaskLoaderFinised(QString taskUID, QVariant thumbnail,
                                                                          QVariant item);
    Q_INVOKABLE QList<QObject *> dashboardShowOptionsForPanelPickerList(QString uid);
    Q_INVOKABLE QList<QObject *> kanbanShowOptionsForSwimLanePickerList(QString uid);
    bool readOnlyMode() const { return _readOnlyMode; }

    // ---- board views (forwarded to controllers/boards) ----
    Q_INVOKABLE QQuickItem *currentPanel() const;
    Q_INVOKABLE QString currentPanelUID() const;
    Q_INVOKABLE QQuickItem *kanbanSwimLaneAtPos(int x, int y) const;
    // The position a card or lane drag reports (and the drop slots read):
    // the point in the board's viewport plus the bars and insets above and
    // left of it.
    Q_INVOKABLE QPoint kanbanDragPosition(QQuickItem *item, qreal x, qreal y) const;
    Q_INVOKABLE int kanbanSwimLaneSnapXForSwipeX(int swipeX, int direction, int adjustToViewportWidth);
    Q_INVOKABLE QQuickItem *nodeInSwimLaneForUID(QString swimLaneUID, QString nodeUID) const;
    // A lane's or a matrix quadrant's content scrolled or changed its size:
    // the cards or rows that come near its view are made
    // (controllers/boards/KanbanCards).
    Q_INVOKABLE void kanbanLaneViewChanged(QQuickItem *content);
    // The cards of a lane in row order, made or not: their task uids.
    QStringList kanbanLaneRowUIDs(const QString &swimLaneUID) const;
    // How many of the board's cards have been made.
    int kanbanMadeCardCount() const;
    static QStringList defaultDashboardTiles();
    // The buckets of a statistics tile at a moment: its labels, each
    // bucket's bounds and label, and the whole span (null for an unknown
    // kind, which has no buckets).
    struct StatisticsPlan {
        QString label;
        QString shortLabel;
        QList<QDateTime> starts;
        QList<QDateTime> ends;
        QStringList xLabel;
        QDateTime spanStart;
        QDateTime spanEnd;
    };
    static StatisticsPlan statisticsPlan(const QString &uid, const QDateTime &now);
    QStringList dashboardTiles() const;

    // Hooks for tests: the node component used by the rebuild and the
    // statements counter of the rebuild's batched row read.
    int lastRebuildStatementCount() const;
    // Benchmarks: nodes made without context pills.
    void setContextPillsEnabled(bool enabled);
    // Whether a comment edit waits to be written.
    bool hasPendingCommentEdit() const;
    QString takeUnwrittenComments();

    // ---- the rating prompt (forwarded: bars/RatingPrompt) ----
    // Offered from the third start of a version until it is rated or
    // dismissed for that version.
    Q_INVOKABLE bool featureCheckForRateMe() const;
    Q_INVOKABLE void disableRateMeForCurrentVersion();
    Q_INVOKABLE void clearRatingData();
    void updateRatingData();
    // Opens the cloud account page of the work area.
    Q_INVOKABLE void showCloudLoginPicker();
    // The scope bar's names as a picker list (bars/PickersForwarders.cpp).
    Q_INVOKABLE QStringList scopePickerList() const;
    Q_INVOKABLE void scopePickerSelectionChanged(int index);

    // ---- What the work area's own wings (workarea/) reach: the scene,
    // ---- its rows, layout, look, selection, keys, drops and commands.
    // The wings, each made once with the work area.
    WorkAreaNodeSlots *sceneSlots() const { return _sceneSlots.get(); }
    WorkAreaLayout *sceneLayout() const { return _sceneLayout.get(); }
    WorkAreaNodeValues *nodeValues() const { return _nodeValues.get(); }
    WorkAreaAccessories *accessories() const { return _accessories.get(); }
    WorkAreaGeometry *geometry() const { return _geometry.get(); }
    WorkAreaSelection *selection() const { return _selection.get(); }
    WorkAreaKeyboard *keyboard() const { return _keyboard.get(); }
    WorkAreaEditing *editing() const { return _editing.get(); }
    WorkAreaCommands *commands() const { return _commands.get(); }
    WorkAreaViews *views() const { return _views.get(); }
    // State the scene's set-up and model binding (WorkAreaScene) write and
    // every wing reads.
    QQmlApplicationEngine *engine() const { return _engine; }
    QQuickItem *rootItem() const { return _rootItem; }
    QSqlDatabase db() const { return _db; }
    void setSceneItems(QQmlApplicationEngine *engine, QQuickItem *rootItem, QQuickItem *sceneRoot);
    void setLibraryModels(ProjectListModel *focus, ProjectListModel *projects, ProjectListModel *contexts);
    // The model and its selection model as they are (setModel binds a new one).
    void setModelValue(ActionModel *model);
    void setSelectionModel(QItemSelectionModel *selectionModel);
    // The work area's fixed QML parts (WorkAreaScene; null before the scene
    // is set up).
    QQuickItem *mapContainer() const;
    QQuickItem *scrollViewItem() const;
    QQuickItem *backgroundItem() const;
    QQuickItem *topBarItem() const;
    QQuickItem *ribbonBarItem() const;
    // The scene's extents (WorkAreaScene).
    int maxX() const;
    void setMaxX(int x);
    int maxY() const;
    void setMaxY(int y);
    int panelLineHeight() const;
    void setPanelLineHeight(int height);
    // The style as it is, without the loads of setMapStyle (WorkAreaLook).
    void setMapStyleValue(XA_MapStyles style);
    bool runsOnTinyScreen() const;
    // The row showing the drop marker (WorkAreaDrops).
    QQuickItem *dropTargetMarker() const;
    void setDropTargetMarker(QQuickItem *node);
    // A task moved elsewhere in the view: the next rebuild brings it into
    // view (WorkAreaLayout).
    QString revealAfterRebuildUID() const;
    void setRevealAfterRebuildUID(const QString &uid);
    // Whether a node is being made (WorkAreaNodeSlots).
    bool creatingNode() const;
    // The task panel shows for the next single selection (WorkAreaSelection).
    bool inspectorAutoShowRequest() const;
    void setInspectorAutoShowRequest(bool on);
    // The task whose title is edited in place (WorkAreaEditing).
    void setEditingUID(const QString &uid);
    bool contextPillsEnabled() const;

    // Calls into the scene's QML, the bars, the library and the boards the
    // wings make.
    QObject *barsObject() const;
    // Shows the filter bar of the day and duration lists (without a
    // search), with its counters read; hides it on every other list.
    void showFilterBarForList(const QString &search);
    // Publishes the library's controllers to QML (at the scene's set-up).
    void publishLibraryPanel(QQmlContext *context);
    bool libraryLoadDeferred() const;
    QVariant callQml(QQuickItem *item, const char *function, const QVariantList &args = QVariantList()) const;
    QVariant callQml(const QString &objectName, const char *function,
                     const QVariantList &args = QVariantList()) const;
    void setQmlProperty(const QString &objectName, const char *property, const QVariant &value) const;
    // task panel: the model last handed to a picker object, by object name
    void setPickerModel(QObject *item, const char *property, QObject *model);
    void applyInspectorForSelectionCount(int count);
    // The panel items of the dashboard or matrix and the statistics tiles'
    // charts (kept by controllers/boards; these forward there).
    QList<QPointer<QQuickItem>> &dashboardPanelFrames() const;
    QList<QPointer<QQuickItem>> &dashboardCharts() const;
    // Takes a dashboard panel the scene reset lets go of, to show the next
    // dashboard's tile (false: not one; the caller frees it).
    bool parkBoardFrame(QQuickItem *frame);
    // The kanban board's lane frames, in board order, and its cards
    // (kept by controllers/boards; these forward there).
    QList<QPointer<QQuickItem>> &kanbanLaneFrames() const;
    // The card of a lane's row, made now when missing; of the row of a
    // lane's or a matrix quadrant's model.
    QQuickItem *kanbanCardFor(const QString &laneUID, const QString &uid);
    QQuickItem *kanbanCardForRow(const QModelIndex &index, const QString &uid);
    // Scrolls the lane or matrix quadrant of a made card or row so that
    // it shows (false: it is in neither).
    bool scrollKanbanCardIntoLaneView(QQuickItem *card);
    // Makes the cards near the board's view; the ones just beyond it a
    // moment later.
    void makeKanbanCardsInView();
    void scheduleKanbanFill();
    void clearKanbanLaneRows();
    // While cards are made: their subtasks as read for the whole board
    // (null: not read), and whether a card is known to have no thumbnail.
    const QVector<SubtasksModel::Row> *kanbanBatchedSubtasks(const QString &uid) const;
    bool kanbanCardWithoutThumbnail(const QString &uid) const;
    // initScopeBar with the lists from rows (nullptr: from a walk of the model).
    void initScopeBarFromRows(const QString &searchString, const WorkAreaScopeRows *rows);
    // selection: node-list positions by uid (and by panel), rebuilt when the
    // node list was replaced (WorkAreaSelection)
    void invalidateNodeLookup() const;

    // (end of the work area wings' part)

    // ---- What the bars, the library, the task panel and the main
    // ---- window's parts reach.

    // The scope bar (made with the work area) and the task list's menu builder.
    WorkAreaScopeBar *scopeBar() const { return _scopeBar; }
    WorkAreaMenuBuilder *menuBuilder() const { return _menuBuilder; }
    // Keeps the context menu about to run as the one open (null: none).
    void setOpenContextMenu(QMenu *menu);
    // While one row's node is refreshed after an edit: the column written
    // (-1 otherwise). The row values the refresh read: the task's project
    // name, a note's preview text; whether a node is being made, and the
    // end of the refresh's pill values (the rows' read serves the node only).
    int rowRefreshColumn() const;
    QString rowProjectName(const QString &uid, const QString &projectUID);
    QString notePreview(const QString &html);
    void clearSingleRowPills();

    // The work area's QML items by object name (found once, then kept).
    QQuickItem *findItem(const QString &objectName) const;
    // The library's sort orders of projects and contexts.
    int projectSortOrder() const;
    int contextSortOrder() const;
    // Whether the settings panes may write to a project or context.
    bool canWriteProject(const QString &uid) const;
    // The model of the selected row (the panel's in the board views).
    ActionModel *rowModel() const;
    // The task panel's pills of one task in the pill rows below view;
    // counts: plain contexts, then R, A, C and I links.
    void loadPillsInTaskPanel(QQuickItem *view, const QString &uid, int counts[5]);
    // The task commands' questions and results, the map layout's node
    // writes, the kanban board's selected card.
    const QPersistentModelIndex &kanbanLastSelectionIndex() const;

    // The list on screen: its uid and how it was loaded (the bars set them).
    void setCurrentListUID(const QString &uid) { _currentListUID = uid; }
    void setCurrentLoadFlag(int loadflag) { _currentLoadFlag = loadflag; }

    // (end of the bars', library's and task panel's part)

    // ---- What the boards (dashboard, matrix, kanban) reach (besides the
    // ---- getters above).
    // Brings the task asked for into view once, after a rebuild.
    void revealTaskAskedFor();

    // (end of the boards' part)

public slots:
    QString getShortVersionString() const;
    void rateCurrentVersion(int rating);
    bool processRatingForkOnAppStore(int rating);
    bool processRatingLinkAppStore();
    void _rateCurrentVersion();
    void _rateMeOnAppStore();
    void _updateRatingData();
    void sslErrors(QNetworkReply *reply, QList<QSslError> errors);

    // ---- the about window's questions (forwarded: bars/ActionBarForwarders.cpp) ----
    QString getFullAppName();
    QString getFullVersionString();
    QString getAppSignatureColorCode();

    // ---- lifecycle and scene ----
    void startupFinised();
    void initInspector();
    int onStartupShowTaskInspectorStyle();
    void updateRibbonTaskStyleIcon();
    void reload(bool restore);
    void reload();
    bool reloadTaskmap(bool restore, QString selectUIDAfterReload = QString(), bool autoEdit = false);
    void reloadAndFocusDocument();
    void reloadTask(QString uid);
    void reloadNode(QModelIndex index);
    void reloadNode(QString uid);
    void reloadRootNode();
    void refeshCurrentItemOnDashboards();
    void refreshItemOnDashboards(QString itemUID);
    void update(const QModelIndex &index);
    void viewStyleChanged();
    void toggleCollapsedForUID(QString uid, QString projectUID);
    void modelDataChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void mapSizeChanged(int width, int height);
    void adjustNodemapByImplicitHeight();
    void adjustNodemapToWidth(int width);
    void adjustNodeToWidth(QQuickItem *node, int width);
    void adjustNodeToWidth(QQuickItem *node);
    void disableAutoReload();
    void enableAutoReload();
    void repaint();
    void unlockScrollInList();
    void setupFlickableForKanbanBoard();
    void setupFlickableForMatrix();

    // ---- view style state ----
    void setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings = true);
    void setScaleFactor(double factor, bool setNeedsReload);
    void setNumberOfPreviewLines(int lines);
    void applyGroupingStyle(int style);
    void applyColumnStyleWithScaling(int style, bool reload);
    void setBackgroundColor(QColor colour);
    void setBackgroundFromIntegratedImage(QString title);
    // ---- view switching and view pickers (WorkAreaViews, WorkAreaViewsForwarders.cpp) ----
    void viewAsList(double scale);
    void viewAsKanban(double scale);
    void viewAsMindMap(double scale);
    void viewAsWBS(double scale);
    void viewAsEisenhower(double scale);
    void viewAsGantt(double scale);
    void viewAsList();
    void viewAsKanban();
    void viewAsMindMap();
    void viewAsWBS();
    void viewAsEisenhower();
    void viewAsGantt();
    void actionBarViewStylesForSelectionChanged(QString action, QString uid);
    void actionBarGroupingStylesForSelectionChanged(QString action, QString uid);
    void actionBarColumnStylesForSelectionChanged(QString action, QString uid);
    void actionBarViewScalesForSelectionChanged(QString action);
    void actionBarViewFilterForSelectionChanged(QString action, QString uid);
    // ---- command buttons, bar looks, ribbon, help (bars/ActionBarForwarders.cpp) ----
    void qmlPrintButtonPressed();
    void qmlExitButtonPressed();
    void qmlAddButtonPressed();
    void _qmlAddAndEditButtonPressed();
    void _qmlAddPlainButtonPressed();
    void qmlShareButtonPressed();
    void uiStyleSelectionChanged(int style);
    void setQMLRibbonUIVisible();
    void setQMLRibbonUIShowExpanded(bool visible);
    void setQMLRibbonUIShowExpanded();
    void hideHelpOverlay();
    QString shortCutHelpText();
    void loadInspectorUIStyle();
    void loadInspectorUIBackgroundStyle();
    void loadFilterBarUIStyle();
    void loadFilterBarUIBackgroundStyle();
    void loadTopBarUIStyle();
    void loadTopBarUIBackgroundStyle();
    void loadActionBarUIStyle();
    void loadActionBarUIBackgroundStyle();
    void setLibraryUISize(int tabSize, int fontSize);
    void setLibraryUIStyle(int style);

    // ---- selection, keys, drops ----
    void selectIndex(QModelIndex index);
    void selectItemByUID(QString uid, bool allowPanelChange = true);
    void changeSelectionByIndex(QString type, QModelIndex index, unsigned int modifiers,
                                QString panelUID = QString(), QQuickItem *panelItem = nullptr);
    void selectItem(QQuickItem *node);
    void selectionWillChange();
    void keysSelectAll();
    void clearFocus();
    void clearMultiSelectionDrag();
    void deselectAll(QString ignoreUID = QString());
    void clearSelection();
    void selectAll();
    void syncDisplayWithSelectionModel();
    void _syncDisplayWithSelectionModel();
    void setTaskInspectorSelectionCount(int count, bool readOnly);
    void ensureVisible(QQuickItem *node);
    void focusItem(QQuickItem *node);
    void edit();
    // A double click on a task: the editor the preferences name as the
    // default ("Default Editor"), the title in place or the task inspector.
    void openDefaultEditor();
    void endEdit(bool success);
    // The task just added for its title to be typed: when its title edit
    // ends without a title (cancelled, or left empty), the task is removed
    // as if it had never been added.
    void markUntitledNewTask(const QString &uid);
    void setFocus(Qt::FocusReason reason);
    void showTaskInspector();
    void hideTaskInspector();
    void toggleTaskInspector();
    void delSelectedItem();
    void duplicateCurrentItem(bool autoEdit);
    // A right click: x and y inside the clicked item, nodeX and nodeY the
    // item's place in the window; the menu opens at their sum.
    void showContextMenu(int x, int y, int nodeX, int nodeY, QModelIndex contextMenuTarget = QModelIndex());
    void showLibraryContextMenu(int x, int y, int nodeX, int nodeY, QString uid);
    void hideContextMenu();
    void _showContextMenu();
    // Points the library menu's builder at the library's selected entry
    // (the menu bar's project commands act on it).
    void prepareLibraryContextMenuProxyForSelection();
    void closeAllPickers(void *except = nullptr, bool includeContextMenu = false);
    void dropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType,
                      QString comment);
    // A library project dropped on the dashboard becomes its first tile.
    void dropProjectOnMap(int x, int y, QString uri);
    // Contact cards dropped on a library context (WorkAreaDrops):
    // vCard data (the drop's bytes as an ArrayBuffer, or text) and/or .vcf
    // file URLs become contexts under contextUID (the top level when empty);
    // the library reloads. False when nothing in the drop reads as a card.
    bool dropVCardsOnContext(QString contextUID, QVariant vcard, QStringList fileURLs);
    // ---- drops on the filter bar's date and duration buttons (controllers/bars/SideBarDrops) ----
    // Tasks get the span's last day at 09:00 as review date, or its upper
    // duration bound; links, files and calendar entries become new tasks with it.
    void dropItemOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString itemUID,
                           QString projectUID, bool forceReload = false);
    void dropItemListOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                               QStringList itemUIDs, bool forceReload = false);
    // Rows of a repeating task's days (occurrences beside the uids, empty for
    // other rows): each changes the day its row showed, as the other drops.
    void dropOccurrencesOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                  QStringList itemUIDs, QStringList occurrences);
    void dropURLOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                          QString urlname, QString comment = QString());
    void dropPromisedFileOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd,
                                   QString urlcount, QString contenttype, QString encodedurls);
    void dropXACALOnSidebar(QDateTime start, QDateTime end, int duration, int durationEnd, QString url,
                            QString urlname, QString comment = QString());
    // ---- kanban drops (forwarded to controllers/boards/KanbanDrops) ----
    // A lane dropped on the board takes the slot under the pointer.
    void dropSwimLaneOnKanban(int dragX, int dragY, QQuickItem *dropSource, QString swimLaneUID);
    // A card dropped on the board: its new lane and place, the lanes' card order.
    void dropItemOnKanban(int x, int y, QQuickItem *dropSource, QString itemUID = QString(),
                          QString projectUID = QString());
    // Stores the card order of one lane, with itemView placed at the drop
    // when the drop lies in that lane.
    void dropItemOnKanbanSaveSwimLaneSortOrder(QQuickItem *container, QQuickItem *itemView, int dragX, int dragY);
    void reloadAfterDrag();
    void _reloadAfterDrag();
    // ---- drops from other programs (WorkAreaDrops) ----
    // Dropped text becomes a task at the drop point (through newItemDropped).
    void dropTextOnMap(int x, int y, QString text);
    // The marker of drops on the work area (list view only).
    void initDropTargetMarker(int x, int y, QQuickItem *dragNode = nullptr);
    void updateDropTargetMarker(int x, int y, QQuickItem *dragNode = nullptr);
    void removeDropTargetMarker();
    // ---- drags and drops of tasks (WorkAreaDragDrop, WorkAreaDrops) ----
    // The drop dispatch (QMLUI/Map/DropDispatch.js) reads a drop through
    // these two: the formats worth reading, and the program's formats made
    // from them (values as text, contact cards as bytes; own formats only with the drag token).
    QStringList dropFormatsToRead(QStringList formats) const;
    QVariantMap normalizedDropFormats(QVariantMap raw);
    int currentMapStyle() const { return int(mapStyle()); }
    void dropItemOnMap(int x, int y, QQuickItem *dragNode, QString itemUID, QString projectUID = QString(),
                       int modelType = 1);
    void dropMultiSelectionUIDsOnMap(int x, int y, QString count, QStringList uids, QString projectUID = QString(),
                                     int modelType = 1);
    void dropNodeAt(QQuickItem *node, int x, int y, bool adjustNodeDelta = true);
    void dropNodeOnNode(QQuickItem *node, QString droponuid, QString droponprojectuid);
    void initMapDragSource(QQuickItem *dragNode);
    void updateMapDropTargetMarker(int x, int y, QQuickItem *dragNode);
    void dropContextOnMap(int x, int y, QString uri);
    void dropXACALOnMap(int x, int y, QString uri, QString urlname = QString(), QString projectUID = QString(),
                        int modelType = 1);
    void dropPromisedFileOnMap(int x, int y, QString urlcount, QString contenttype, QString encodedurls,
                               QString projectUID = QString(), int modelType = 1);
    void dropOutlookMailOnMap(int x, int y, QString projectUID = QString(), int modelType = 1);
    // The multi-selection drag: prepared once per selection.
    void prepareMultiSelectionDrag();
    uint multiSelectionDragSupportedActions();
    uint multiSelectionDragPreferredAction();
    QVariantMap multiSelectionDragData();
    QStringList multiSelectionDragKeys();
    // One auto-scroll step while a drag nears an edge (every 50 ms).
    void dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode = nullptr, bool adjustX = true,
                           bool adjustY = true, bool useRelativePositionInMap = true);
    void dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode = nullptr,
                                         bool adjustX = true, bool adjustY = true,
                                         bool useRelativePositionInMap = true);
    // The list views: pointerX/pointerY in the window (the pointer's global
    // position is not known on every platform).
    void dragScrollTreeTrigger(int pointerX = -1, int pointerY = -1);
    void dragStartForKanbanSwimLane(QString uid);
    void dragStopForKanbanSwimLane();
    void dragStartForKanbanNode(QString uid);
    void dragStopForKanbanNode();

    // ---- item and library commands ----
    void prepareModelChange();
    void saveCachedUpdate();
    void cachedCommentChangedByIndex(QModelIndex index, QString newValue);
    void cachedProjectCommentChanged(QString uid, QString newValue);
    void cachedContextCommentChanged(QString uid, QString newValue);
    void dataChangedByIndex(QModelIndex index, QString itemType, QString field, QString newValue);
    void keysUpPressed(bool shiftModifier = false, bool altModifier = false);
    void keysDownPressed(bool shiftModifier = false, bool altModifier = false);
    void keysEditPressed();
    void keysDeletePressed();
    void keysEscapePressed();
    void keysToggleCompletedPressed();
    void keysToggleQuickLook();
    void keysExpandPressed();
    void keysCollapsePressed();
    void regularKeyPressed(QString text);
    void expandItem(QString uid, QString projectuid);
    void collapseItem(QString uid, QString projectuid);
    void removeMapDropTargetMarker();
    void cornerOn(int x, int y);
    void centerOn(int x, int y);
    void hideAccessoryButtons();
    void endSwipeForAllNodes(QQuickItem *except);
    void lockScrollInList();
    void addPinchAction(int pinchCenterX, int pinchCenterY);
    void toggleCompletedForIndex(QModelIndex index);
    void uncompleteItemAtIndex(QModelIndex index);
    void completeItem(QString itemUID, bool autoCompleteSubs);
    void uncompleteItem(QString itemUID, bool autoUncompleteSupers);
    void completeStateChangedForTasks(QStringList taskUIDs);
    void _delSelectedItem();
    void deleteItem(QString uid);
    void deleteItemAtIndex(QModelIndex index);
    QStringList _deleteItemAtIndex(QModelIndex index);
    void undeleteItem(QString uid);
    void dateChanged(QString field, QString sqldts, bool updateProject);
    void repeatStringChanged(QModelIndex index, QString repeatString);
    void repeatStringChanged(QString repeatString);
    void setCurrentProjectUID(QString uid, int loadflag);
    void setLibraryAuthenticationLevel(int level);
    void setProjectDockVisible(bool visible);
    void loadProjectDockWidth(int width);
    void updateTopViewTotals();
    void completeItemAtIndex(QModelIndex index, bool autoCompleteSubs);
    void setFlagForItem(QModelIndex index, int flag);
    void setImportantForItem(QModelIndex index, bool important);
    void setUrgentForItem(QModelIndex index, bool urgent);
    void addAttachmentToSelection();
    void addAttachmentToItem(QString uid);
    void saveAttachmentsForSelection();
    void addProject(int category = 0, bool createAsSubproject = false);
    void addProjectSibling();
    QString addSubprojectForProject(QString parentUID, QString title);
    void addContext(bool createAsSubcontext = false);
    void addProjectFromTemplate();
    void hideProjectFromTemplatePicker();
    // Asks for a template file (the file chooser) and imports it.
    void importProjectFromChosenTemplateFile();
    void importProjectFromIncludedTemplateRequested(QString templateName);
    void exportSelectedProject();
    void editCurrentProject();
    void editInspectorTitle();
    void deleteSelectedItemFromLibrary();
    void deleteProjectFromLibrary(QString uid);
    void deleteContextFromLibrary(QString uid);
    void _deleteProjectFromLibrary();
    void _deleteContextFromLibrary();
    void deleteProject(QString uid);
    void deleteContext(QString uid);
    void endMenuGridEdit(bool success);
    void emptyTrash();
    void moveAllCompletedToTrash();
    void moveAllOverdueToToday();
    void loadInspectorValues();
    void reloadContextCountForContextUIDList(QStringList uids);
    void removeContextForTypeFromItem(QString pillUID, QString pillType, QString itemUID);
    void removeContextForTypeFromProject(QString pillUID, QString pillType, QString itemUID);
    void goToContext(QString uid);
    void goToProject(QString uid);
    void goToReviewNextStepsForDate(QString sqldate);
    void _goToProject();
    void _goToContext();
    void _goToReviewNextStepsForDate();
    void selectedLibraryStartEdit();
    void toggleProjectDockVisible(bool forceVisible = false);
    void triggerProjectDockAutoHide();
    void saveProjectDockWidth(int width);
    void updateLayoutForProjectDockWidth(int width);
    void updateQMLPerspectiveButtonState(int perspective = -1);
    void positionProjectViewAtEnd();
    void _positionProjectViewAtEnd();
    void hideLibraryInspector();
    void toggleLibraryInspector();
    void editProjectInspectorTitle();
    void _editProjectInspectorTitle();
    void editContextInspectorTitle();
    void _editContextInspectorTitle();
    void _startEditCurrentItem();
    void _startEditCurrentProject();
    void update();
    void setProjectModelInvalidated(QString projectuid = QString());
    void setItemCountForContextUIDChanged(QString contextUID);
    void setItemCountInListChanged(QString updatedActionItemUID, QString sourceProjectUID);
    void showCalendarPreferences();
    // library entries (AIActionMapWidgetLibrary.cpp)
    void addFocus();
    void updateProjectTitle(QString uid, QString title);
    void updateContextTitle(QString uid, QString title);
    void _deleteProject(QString uid);
    void _deleteContext(QString uid);
    void _deleteSelectedItemFromLibrary();
    void reloadFocus(QString uid = QString());
    void collapseLibrarySection(QString uid);
    void expandLibrarySection(QString uid);
    void libraryExpandAll();
    void libraryExpandActive();
    void libraryCollapseAll();
    void reloadLibrarySectionForSearch(QString searchstring);
    // library lock (AIActionMapWidgetLock.cpp): the check answers with
    // authorizationChecked; the returned text is a message to show at once
    // (empty while the check runs)
    QString authorizeButtonPressed(QString password);
    void deauthorizeButtonPressed();
    void _setLibraryAuthenticationLevel();
    // database change (forwarded: WorkAreaBulkCommandsForwarders.cpp)
    void _dbConnectionDidChange();
    // settings panes (AIActionMapWidgetProjectPane.cpp, ...ContextPane.cpp)
    void projectSettingsInpectorDidHide();
    void setNameForProject(QString projectuid, QString name);
    void setFlaggedForProject(QString projectuid, bool flagged);
    void setRunStatusForProject(QString projectuid, int status);
    void setStatusForProject(QString projectuid, int status);
    void setViewSettingsForProject(QString projectuid, int colorcode);
    void setCategoryForProject(QString projectuid, int category);
    void setDefaultsBehaviourForProject(QString projectuid, int category);
    void setDefaultViewStyleEnabledForProject(QString projectuid, int newSegment);
    void setDefaultViewStyleForProject(QString projectuid, int newSegment);
    void setDefaultsTaskPriorityForProject(QString projectuid, int category);
    void setDefaultsTaskAIDTypeForProject(QString projectuid, int category);
    void contextSettingsInpectorDidHide();
    void setNameForContext(QString contextuid, QString name);
    void setFlaggedForContext(QString contextuid, bool flagged);
    void setTypeForContext(QString contextuid, int contexttype);
    void setViewSettingsForContext(QString contextuid, int contexttype);
    void setStatusForContext(QString contextuid, int contexttype);
    void setTextFieldForContext(QString contextuid, QString field, QString name);
    void openUrl(QString url);
    void revealFolder(QString basefn);
    // attachments and thumbnails (forwarded to controllers/taskpanel)
    void addAttachmentToCurrentItem();
    void addWebLinkToItem(QString uid);
    void _addWebLinkToItem();
    void _addAttachmentOnDesktopToItem(QString uid);
    void _addAttachmentWithPathToItem(QString filename, QString uid);
    void reloadNodeAfterExternalValueChange(QString uid);
    void previewAttachment(QString uid);
    // Selects the task (unless it is the one selected task) and shows its attachments.
    void goToAttachmentForItem(QString uid);
    void viewAttachment(QString uid);
    void shareAttachment(QString uid);
    void saveAttachment(QString uid);
    void openExternalViewerForAttachment(QString uid);
    void openAttachment(QString uid);
    void setAttachmentAsThumbnailForCurrentTask(QString uid);
    void _setAttachmentAsThumbnailForCurrentTask();
    void setThumbnailForCurrentTask(QImage thumbnail);
    void removeAttachment(QString uid);
    void _removeAttachment();
    void removeThumbnailForTaskUID(QString uid);
    void _removeThumbnail();
    void saveAllAttachments();
    void _saveAttachmentsForSelectionOnDesktop();
    void _saveAttachmentsForSelectionWithPath(QString dir);
    void _exportSelectedProject();
    void dbConnectionDidChange();
    void presetProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted);
    void presetProjectSortOrder(int order);
    void presetContextSortOrder(int order);
    // While set, the library models made with the work area stay empty until
    // the library's view options are applied (start-up loads them once).
    void setLibraryLoadDeferred(bool deferred);
    void reloadContext(QString uid);
    void reloadProject(QString uid);
    void reloadLibrary();
    // After a sync or an import: a large library's counts are read on a
    // worker and the library rebuilt with them when they come.
    void reloadLibraryAfterOutsideChange();
    bool libraryReadPending();
    void reloadValuesForProjectSettingsInspector();
    void reloadValuesForContextSettingsInspector();
    void reloadValuesForCurrentSettingsInspector();
    void loadRACIForProjectSettings(bool editable);
    void projectTreeExpandAll();
    void projectTreeExpandActive();
    void projectTreeCollapseAll();
    void contextTreeExpandAll();
    void contextTreeCollapseAll();
    void selectLibraryTab(int tab);
    void updateContextCounterForUID(QString uid);
    void updateProjectCounterForUID(QString uid);
    void updateInboxCounter();
    void copySelectedText();
    void cutSelectedText();
    void pasteText();
    void selectAllText();
    void undoText();
    void redoText();

    // ---- bars, pickers, filters, search ----
    void initTopBar();
    void initScopeBar(QString searchString);
    void reloadScopeBarAfterChanges(bool reloadProjects, bool reloadContexts);
    void initPickerBarList();
    void reloadCalendarBar();
    void reloadDurationBar();
    // The date buttons' counts are read on a worker and written when they
    // arrive; whether a reading is under way.
    void reloadCalendarBarCounters();
    bool calendarBarCountersPending() const;
    void reloadDurationBarCounters();
    void pickerbarSelectionChanged(QString action, int index);
    void pickerbarCalendarSelectionChanged(QString dts);
    void setPickerbarSelection(int index);
    void setPickerBarSelectionByDate(QDateTime start, QDateTime end);
    void setPickerBarSelectionByDuration(int min, int max);
    void setPickerbarExpanded(bool expanded);
    // ---- day, time and duration pickers (forwarded: bars/PickersForwarders.cpp) ----
    QString weekdayHRForCode(int code) const;
    QString monthHRForCode(int code) const;
    QStringList dayPickerModel_Days(int year, int month) const;
    QStringList dayPickerModel_Months() const;
    QStringList dayPickerModel_Years(int yearmin, int yearmax) const;
    bool dayPickerModel_HasAMPM() const;
    QStringList dayPickerModel_Hours() const;
    QStringList dayPickerModel_Minutes() const;
    QStringList dayPickerModel_AMPM() const;
    QStringList durationPickerModel_Days() const;
    QStringList durationPickerModel_Hours() const;
    QStringList durationPickerModel_Minutes() const;
    void reviewDatePickerGoToToday();
    void reviewDatePickerClearDate();
    void reviewDatePickerSetDate(int year, int month, int day, int hour, int minutes);
    void reviewDatePickerTumblerSetDate(int dateIndex, int hourIndex, int minuteIndex);
    void calendarPickerClearDate(QString fieldIndex);
    void calendarPickerSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay);
    void calendarPickerProjectSetDate(QString fieldIndex, QString sqldts);
    void calendarPickerProjectSetDate(QString fieldIndex, int dateYear, int dateMonth, int dateDay);
    void calendarPickerProjectClearDate(QString fieldIndex);
    void setSearchText(QString text);
    void startSearch();
    void startSearch(QString text);
    void initScopeBar();
    void reloadScopeBarAfterChanges(bool reloadProjects);
    void reloadScopeBarAfterChanges();
    void setCurrentScopeFilter(int selector, int index);
    void setCurrentFilterSelector(int index);
    void filterProjectByNameList(int index);
    void filterContextByNameList(int index);
    void scopeSelectionChanged(int index);
    void _requestReload();
    // ---- work area utilities (bars/ActionBarForwarders.cpp) ----
    void toggleMyDayPanel();
    void _toggleMyDayPanel();
    void viewMyDayPanel();
    void _viewMyDayPanel();
    void _hideMyDayPanel();
    void toggleSideBarLeftTriggered();
    void _reloadFromModel();
    int rootObjectWidth() const;
    int rootObjectHeight() const;
    int rootObjectStatusBarHeight() const;
    int rootObjectNavigationBarHeaderHeight() const;
    int rootObjectFooterInsetHeight() const;
    int itemDoubleClickDefaultBehaviour() const;
    void showInputMethod();
    void hideInputMethod();
    void resetSearch();
    void deactivateSearch();
    void focusSearchField();
    void setItemSorting(int order);
    int itemSorting() const;
    void setDuration(QString text);
    void setProgress(int percent);
    void setMemberType(int type);
    void setReadOnlyMode(bool readonly);
    void setTeamMemberMode(bool on);
    void setProjectManagerMode(bool on);
    void setEnabled(AIActionMapWidget::AIActionBarButton button, bool enabled = true);
    void setCheckable(AIActionMapWidget::AIActionBarButton button, bool checkable = true);
    void setChecked(AIActionMapWidget::AIActionBarButton button, bool checked = true);
    void setPrevHistoryCount(int n);
    void setNextHistoryCount(int n);
    void goToPrevInHistory();
    void goToNextInHistory();
    void updateRibbonAIDFilterIcon();
    void qmlPerspectiveButtonPressed(int perspective);
    void setQMLRibbonUIVisible(bool visible);
    void showHelpOverlay();
    void showLibraryInspector();
    // The settings of the library's selected project or context, as the
    // main window shows them (showLibraryInspectorRequested); shown here
    // when no window listens.
    void requestLibraryInspector();
    void showShareOnCloudPicker();
    void hideMyDayPanel();
    void hidePreferences();
    void showPreferences(QString section);
    void reloadBackstageSettingsForCalendar();
    void closingWindow();
    void _requestFullReload();
    void qmlAddButtonPressed(bool autoEdit);
    void qmlAddTopLevelButtonPressed();
    void qmlQuickAddButtonPressed();
    void qmlDeleteButtonPressed();
    void qmlShowCompletedToggleButtonPressed();
    void qmlExportAsReportButtonPressed();
    void qmlExportAsImageButtonPressed();
    void qmlExportAsCSVButtonPressed();
    void qmlExportAsXMLButtonPressed();
    void qmlExportAsJSONButtonPressed();
    void qmlSendListByMailButtonPressed();
    void qmlShareCurrentTaskButtonPressed();
    // The update check runs after the press has ended (its dialog waits
    // for an answer, which the pressed button would otherwise keep).
    void qmlCheckForUpdatesButtonPressed();
    // The action bar's Style button: the input pickers close
    // (uistylePickerRequested), then the style picker opens.
    void qmlUIStylePickerButtonPressed();
    void qmlShowOnlineManualButtonPressed();
    void qmlShowOnlineSupportButtonPressed();
    void importPickerSelectionChanged(QString action);
    void sharePickerSelectionChanged(QString action);
    void taskAutomateActionListSelectionChanged(QString action, QString uid);
    // A click in the library. The project slot carries "InLibrary" in its
    // name: the signal projectSelectionChanged(type, uid) has the plain name.
    void focusSelectionChanged(QString uid);
    void focusSelectionChanged(QString selectedType, QString uid, bool ignoreAutoHide = false);
    void projectSelectionChangedInLibrary(QString uid, bool ignoreAutoHide = false);
    void contextSelectionChanged(QString uid, bool ignoreAutoHide = false);
    void contextSelectionChangedInLibrary(QString uid, bool ignoreAutoHide = false);

    // ---- task panel pickers and templates (bars/PickersForwarders.cpp, ...PanelLinks.cpp) ----
    // A fresh picker model on the QML object named selector (property
    // contextModel / subtasksModel); the object's previous model is freed.
    void resetContextModelForSelector(QString selector, QString contextType = QString(), QString filter = QString(),
                                      bool displayForTask = true, bool displayForParentSelection = false);
    void filterDisplayContentBy(QString selector, QString contextType, QString text, bool displayForTask = true);
    void resetSubtasksModelForSelector(QString selector, QString itemUID, QString projectUID, QString text,
                                       bool includeCompleted = true);
    void filterSubtasksDisplayContentBy(QString selector, QString itemUID, QString projectUID, QString text,
                                        bool includeCompleted = true);
    void contextAssignmentChanged(QString uid);
    // A picker created a context: the library's contexts read again.
    void setContextModelInvalidated();
    // The work area reports the panel shown or hidden; kept for the next start.
    void inspectorStatusChanged(bool display);
    // The task panel (controllers/taskpanel): the values of the task it
    // shows and the writes of its controls.
    WorkAreaTaskPanel *taskPanel() const { return _taskPanel; }
    // Installed by the task list, which creates the panel.
    void setTaskPanel(WorkAreaTaskPanel *panel);
    WorkAreaBarsController *bars() const { return _bars; }
    // The board views' controller, published to QML as "Boards".
    BoardController *boards() const;
    QObject *boardsObject() const;
    // The library panel's controller (made on first use).
    LibraryPanelController *libraryPanel() const;
    // The date pickers' controller (made on first use; bars/PickersForwarders.cpp).
    DatePickersController *datePickers() const;
    QObject *datePickersObject() const;
    // The other pickers' controller (made on first use; the same file).
    PickersController *pickers() const;
    QObject *pickersObject() const;
    // The right-click menus' controller (made on first use; the same file).
    ContextMenuController *contextMenus() const;
    void _addProjectFromTemplateOnMobile();
    void importProjectFromTemplateFileRequested(QString fileName);
    void revealTemplateFolder();

    // ---- task inspector: one field of the current task, the task commands
    // and notes (forwarded to controllers/taskpanel: TaskPanelEdits,
    // TaskNotes); moves (WorkAreaDragDrop, library/LibraryMoves); the context
    // menus (forwarded to bars/ContextMenuController) ----
    void selectionSetFieldToValue(QString field, QVariant value);
    void selectedItemDurationChanged(int minutes);
    void selectedItemProgressChanged(int progress);
    void selectedItemAIDChanged(int aid);
    void selectedItemPriorityChanged(int priority);
    void selectedItemProtectionLevelChanged(int level);
    void addProgress(QString uid, int percent, QString results);
    void _editInspectorTitle();
    void resetProjectModelForSelector(QString selector, QString filter = QString(), bool includeInbox = true,
                                      bool includeTopLevel = false);
    void projectAssignmentChanged(QString uid);
    void contextAssignmentForCurrentProjectChanged(QString contextType);
    void addSubtaskForTask(QString projectUID, QString super_uid, QString title);
    // A subtask row of the inspector: completes an open subtask, reopens a done one.
    void toggleSubtaskCompleted(QString uid);
    // Hang a project or context under another one (or at the top level);
    // false when refused (see the refusal texts below) or not written.
    bool moveAIProjectToAIProject(QString parentProjectUID, QString projectUID);
    bool moveAIContextToAIContext(QString parentContextUID, QString contextUID);
    void moveAIItemToAIProject(QString rowuid, QString projectuid, QString oldprojectuid = QString(),
                               bool disableReload = false);
    void showCommentInspectorForItem(QString uid);
    void _showCommentInspectorForItem();
    void showCommentInspectorForProject(QString uid);
    void showCommentInspectorForContext(QString uid);
    void clearCommentForItem(QString uid);
    void _clearCommentForItem();
    void clearCommentForProjectOrContext(QString projectUID);
    void _clearCommentForProjectOrContext();
    void copyTextToClipboard(QString text);

    // ---- cloud pages ----
    void defaultResetAllTablesRequested();
    void defaultReloadPrivateSyncConnectionRequested(int mergeType);
    void defaultShowPrivateSyncSettingsRequested();
    void cloudLoginPickerShowPage(QString page);
    void cloudPickerResetLogin();
    void cloudPickerResetLoginWithEmail(QString server, bool encryptConnection, QString email, bool activate);
    void cloudSharePickerShowPage(QString page);
    void cloudShareStatusChanged(QString targetuid, MemberModel::MemberOptions targettype);
    void cloudLoginReloadUptimeHeader();
    void cloudPickerSetBaseTokenValid(bool tokenValid);
    // The backlog and the update indicators of the library menu and the
    // cloud login page (the bars' cloud pages).
    void loadBarSyncBacklog(int push, int pull);
    void loadBarSyncUpdateCheck(bool active);
    void loadBarSyncUpdateList(bool active);
    void setCloudStatus(int status);
    void privateCloudSyncStarted();
    void privateCloudSyncCompleted();
    void reloadCloudSyncStatus();
    void privateCloudSyncStatusUpdated(int pull, int push);
    void privateCloudSyncUpdateCheckStarted();
    void privateCloudSyncUpdateCheckCompleted();
    void privateCloudSyncUpdateListStarted();
    void privateCloudSyncUpdateListCompleted();
    void privateCloudSyncUpdateBaseTokenValid(bool valid);
    void privateCloudSyncRestart();
    void manageCloudResetSync();
    void manageCloudOpenInWebPage();
    void manageCloudOpenInWebPage(QString email);

    // ---- board ----
    void reloadDashboard();
    void reloadEisenhowerMatrix(bool restore = true);
    void reloadKanbanBoard(bool restore = true);
    void setKanbanModelInvalidated();
    void selectPanel(QString paneluid, int loadflag = 0);
    void adjustDashboardPanelSize(int lineHeight);
    void adjustMatrixPanelSize(int width, int height);
    void layoutKanbanSwimLaneForSwimLane(QQuickItem *swimLaneView = nullptr, bool inDragOperation = false,
                                         int dragX = 0, int dragY = 0);
    void layoutKanbanSwimLaneForNode(QQuickItem *itemView = nullptr, bool inDragOperation = false, int dragX = 0,
                                     int dragY = 0);
    void loadDashboardSettings();
    void saveDashboardSettings();
    void loadProjectDashboardMenuFromSettings();
    void addProjectToDashboard(QString uid, int index = 0);
    void setProjectDashboard(QString uid, bool show);

    // kanban board (forwarded to controllers/boards)
    void loadKanbanSwimLanes();
    QQuickItem *addKanbanSwimLane(QString swimLaneUID, int left);
    void layoutKanbanSwimLaneForNodeInContainer(QQuickItem *container, QQuickItem *itemView = nullptr,
                                                bool inDragOperation = false, int dragX = 0, int dragY = 0);
    void updateKanbanSwimLaneNavigation();
    QQuickItem *kanbanSwimLaneForSwimLaneUID(QString swimLaneUID) const;
    QPoint kanbanSwimLaneBottomCenterPos(QString swimLaneUID) const;
    int colorIdForSwimLane(QString swimLaneUID, QString projectUID = QString()) const;
    int _scopeBarBottom() const;
    void kanbanSwimLanesLockInteractive();
    void kanbanSwimLanesUnlockInteractive();
    // kanban lane commands (forwarded to controllers/boards)
    void createKanbanSwimLane(QString swimLaneTitle, QString projectUID = QString(), QQuickItem *addItem = nullptr,
                              bool autoEdit = false);
    void moveKanbanSwimLaneLeft(QString swimLaneUID);
    void moveKanbanSwimLaneRight(QString swimLaneUID);
    void renameKanbanSwimLane(QString swimLaneUID, QString swimLaneTitle);
    void editKanbanSwimLaneLabel(QString swimLaneUID, QString projectUID = QString());
    void _editKanbanSwimLaneLabel();
    void removeKanbanSwimLane(QString swimLaneUID, QString projectUID = QString());
    void _removeKanbanSwimLane();
    void kanbanCompleteTasksInSwimLane(QString swimLaneUID);
    void _kanbanCompleteTasksInSwimLane();
    void kanbanShowOptionsForSwimLane(QString uid);
    void _kanbanShowOptionsForSwimLane();
    void kanbanShowOptionsForSwimLanePickerSelectionChanged(QString action, QString swimlaneUID);
    void kanbanShowOptionsForSwimLanePickerColorSelectionChanged(int index, QString swimlaneUID);
    void addTaskInSwimLane(QString swimLaneUID, QString projectUID, QString title, QQuickItem *item = nullptr,
                           bool autoStartEdit = true);
    void resetKanbanModelForSelector(QString selector, QString filter = QString());
    void moveAIItemToKanbanSwimLane(QString taskuid, QString moveToSwimLaneUID,
                                    QString moveFromSwimLaneUID = QString());
    void kanbanSwimLaneAssignmentChanged(QString uid);
    // dashboard (forwarded to controllers/boards)
    void setupFlickableForDashboard();
    QQuickItem *addDashboardPanel(QString paneluid, int top);
    bool dashboardContainsProject(QString uid) const;
    void dashboardShowOptionsForPanel(QString uid);
    void _dashboardShowOptionsForPanel();
    int _topBarCollapsibleAdjust() const;
    void dashboardShowOptionsForPanelPickerSelectionChanged(QString action, QString panelUID);
    void removeProjectFromDashboard(QString uid);
    void moveDashboardProjectUp(QString uid);
    void moveDashboardProjectDown(QString uid);
    int currentPanelLoadFlag() const;
    void toggleProjectDashboard(int order);
    void setDashboardPreviewItems(int items);
    void dashboardSettingsInpectorDidHide();
    // urgency/importance matrix (forwarded to controllers/boards)
    QQuickItem *addMatrixPanel(QString paneluid, int loadflag, int top);
    QString labelForModelLoadFlag(int loadflag) const;

signals:
    // The rating request ended: delivered to the server or not.
    void ratingRequestFinished(bool delivered);

    // One step of the list views' drag auto-scroll moved the list.
    void scrollDragViewUpdated();
    // work area and library
    void selectionChanged(QModelIndex index);
    void requestShowCalendarPreferences();
    void escapePressed();
    void toggleQuicklook();
    void projectDockResized();
    void addAttachmentToItemRequested(QString uid);
    void itemCountInListChanged(QString changedActionItemUID, QString sourceProjectUID);
    void itemListNeedsReload();
    void undoableActionTriggered(UndoRedoObject *event);
    void projectInvalidated(QString projectUID);
    void contextInvalidated(QString contextUID);
    void showTaskInspectorRequested();
    void showLibraryInspectorRequested();
    void showCommentInspectorRequested(QString uid);
    void showCommentInspectorForProjectRequested(QString uid);
    void showCommentInspectorForContextRequested(QString uid);
    void itemDateChanged();
    void itemTitleChanged();
    void itemCountForContextUIDChanged(QString contextUID);
    void contextModelInvalidated();
    void closeActionBarPickerRequested();
    void goToProjectRequested(QString projectuid);
    void goToContextRequested(QString contextuid);
    void goToReviewNextStepsForDateRequested(QString sqldate);
    void projectSelectionChanged(QString typeIdentifier, QString loadByUID);
    void toggleProjectDashboardRequested(int order);
    void toggleViewLibrary();
    void reloadAfterImportRequested();
    void projectSortOrderChanged(int sortorder);
    void contextSortOrderChanged(int sortorder);
    void taskSortOrderChanged(int sortorder);
    void actionListDisplayTypeChanged();
    void uistyleChanged(int style);
    void aidFilterChanged(int filter);
    void showActionsSingleLine();
    void showActionsCompact();
    void showActionsExpanded();
    void requestDuplicate();
    void requestDuplicatePlain();
    void requestShowPreferences(QString section);
    void requestHidePreferences();
    void exitButtonPressed();
    void printButtonPressed();
    void shareButtonPressed();
    void exportAsReportButtonPressed();
    void exportAsImageButtonPressed();
    void exportAsCSVButtonPressed();
    void exportAsXMLButtonPressed();
    void exportAsJSONButtonPressed();
    void sendListByMailButtonPressed();
    void sendCurrentTaskByMailButtonPressed();
    void importFromOSXReminderButtonPressed();
    void importFromGoogleTasksButtonPressed();
    void importMindMapButtonPressed();
    void importMindManagerMapButtonPressed();
    void importTaskListCSVButtonPressed();
    void importFromIOSReminderButtonPressed();
    void importFromOutlookButtonPressed();
    void importTaskListJSONButtonPressed();
    void importTaskListXMLButtonPressed();
    void showOnlineManualButtonPressed();
    void showOnlineSupportButtonPressed();
    void checkForUpdatesButtonPressed();
    void convertItemToProjectRequested(QString uid);
    void automateMoveAllOverdueToToday();
    void automateMoveAllCompletedToTrash();
    void automateEmptyTrash();
    void appWindowClosing();
    void openViewerForAttachment(QString uid);
    void saveAttachmentRequested(QString uid);
    void openAttachmentRequested(QString uid);
    void viewAttachmentRequested(QString uid);
    void shareAttachmentRequested(QString uid);
    void goToAttachmentForItemRequested(QString uid);
    void taskListSettingsChanged();
    void itemNeedsReload(QString uid);
    void authenticationLevelChanged(int level);
    // The answer of a lock password check: an empty message for a match
    // (level 0 to 5 or 99), else the message to show (level -1).
    void authorizationChecked(QString message, int level);
    // The library models now show items up to this level.
    void libraryAuthenticationLevelChanged(int level);
    void scaleFactorChanged(double factor);
    void projectDashboardSettingsChanged();
    // A lane, panel or chart of the board views was made (the build may
    // still be running).
    void boardItemCreated(QQuickItem *item);
    void newItemDropped(QDropEvent *event, bool dropOnTopView, QString overrideProject, QDateTime overrideReview,
                        QString overrideDuration);
    // connected by the task list controller
    void reloadByDateBarSelection();
    void reloadByDurationBarSelection();
    void addAndEditButtonPressed();
    void addPlainButtonPressed();
    // "Add Subtask" of the task panel's options.
    void addSubtaskButtonPressed();
    void addTopLevelButtonPressed();
    void quickAddButtonPressed();
    void deleteButtonPressed();
    void showCompletedToggleButtonPressed();
    void uistylePickerRequested();
    // The view scrolls to its top left corner (a view picker's choice).
    void viewToTopCornerRequested();
    void resetAllTablesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void showPrivateSyncSettingsRequested();
    void requestReload();
    void reloadPrevFromHistory();
    void reloadNextFromHistory();
    void viewStyleRequested(int style);
    // a rebuild of the task map finished (node count)
    void taskmapRebuilt(int nodes);
    // a kept comment edit could not be written (its task is not shown)
    void cachedCommentSaveFailed(QString uid);
    void editingChanged();
    // An included template or template file was imported (ok) or refused.
    void templateImportEnded(bool ok, QString projectUID);

private slots:
    void _replyRatingRequestFinished(QNetworkReply *reply);
    // Hands the pending drop to the task list (newItemDropped).
    void processLastDropEvent();

private:
    friend class AIActionMapWidgetTestAccess;
    // Reads the shown task's row values and the panel's extras.
    WorkAreaTaskPanel *_taskPanel = nullptr;
    // The bars' controller (controllers/bars), made by installBars(); the
    // bars' members of this class forward to it.
    WorkAreaBarsController *_bars = nullptr;
    void installBars();
    // The board views (controllers/boards): made on first use, reached
    // through the forwarding members of the board functions.
    mutable BoardController *_boards = nullptr;
    mutable DatePickersController *_datePickers = nullptr;
    mutable PickersController *_pickers = nullptr;
    mutable ContextMenuController *_contextMenus = nullptr;
    mutable LibraryPanelController *_libraryPanel = nullptr;
    // The looks and the view style (controllers/workarea/WorkAreaLook), made
    // first and gone last: every other wing reads the view style.
    std::unique_ptr<WorkAreaLook> _look;
    // View switching and the view pickers (controllers/workarea/WorkAreaViews).
    std::unique_ptr<WorkAreaViews> _views;
    // The drags, task drops and task moves (controllers/workarea/WorkAreaDragDrop);
    // the drop segments, the marker, the pending drop and the foreign drops
    // (WorkAreaDrops).
    std::unique_ptr<WorkAreaDragDrop> _dragDrop;
    std::unique_ptr<WorkAreaDrops> _drops;
    // The scene: its rows and their nodes near the view, the rebuild and
    // layouts, node values and accessories, hit tests and scrolling
    // (controllers/workarea/WorkArea*.h; WorkAreaSceneForwarders.cpp).
    std::unique_ptr<WorkAreaScene> _scene;
    std::unique_ptr<WorkAreaNodeSlots> _sceneSlots;
    std::unique_ptr<WorkAreaLayout> _sceneLayout;
    std::unique_ptr<WorkAreaNodeValues> _nodeValues;
    std::unique_ptr<WorkAreaAccessories> _accessories;
    std::unique_ptr<WorkAreaGeometry> _geometry;
    // The task commands: questions, TaskCommands, results
    // (controllers/workarea/WorkAreaCommands).
    std::unique_ptr<WorkAreaCommands> _commands;
    // The selection and the keys (controllers/workarea/WorkAreaSelection,
    // WorkAreaKeyboard).
    std::unique_ptr<WorkAreaSelection> _selection;
    std::unique_ptr<WorkAreaKeyboard> _keyboard;
    std::unique_ptr<WorkAreaEditing> _editing;

    // scene
    void layoutTaskmap();
    void writeNodeValues(QQuickItem *node, const QModelIndex &index);
    mutable QHash<QString, QPointer<QQuickItem>> _namedItems;

    bool autoshowTaskInspector() const;
    bool autohideTaskInspector() const;
    // The attachments' controller (controllers/taskpanel), made on first
    // use; the attachment members of this class forward to it.
    mutable TaskAttachmentsController *_attachments = nullptr;
    mutable TaskPanelEdits *_taskEdits = nullptr;
    mutable TaskNotes *_taskNotes = nullptr;
    mutable TaskPanelLinks *_taskPanelLinks = nullptr;
    QObject *attachmentsObject() const;

    // members
    QSqlDatabase _db;
    QQmlApplicationEngine *_engine = nullptr;
    QPointer<QQuickItem> _rootItem;
    QPointer<QQuickItem> _sceneRoot;   // "mapLayoutItem"
    QPointer<ActionModel> _model;
    QPointer<QItemSelectionModel> _selectionModel;
    QPointer<ProjectListModel> _focusModel;
    QPointer<ProjectListModel> _projectModel;
    QPointer<ProjectListModel> _contextModel;
    QPointer<XAPrivateCloudSyncController> _privateCloudSyncController;
    // Kept for their getters only; menus are built through _menuBuilder.
    AIActionDockContextMenuProxy *_contextMenuProxy = nullptr;
    AIProjectDockContextMenuProxy *_libraryContextMenuProxy = nullptr;
    WorkAreaMenuBuilder *_menuBuilder = nullptr;
    AICloudLoginInspectorHandler *_cloudLoginHandler = nullptr;
    QPointer<QMenu> _contextMenu;

    bool _readOnlyMode = true;


    // list on screen
    QString _currentListUID;
    int _currentLoadFlag = 0;

    // bars
    // The scope bar (the bars' ScopeBarController, made by makeScopeBar).
    static WorkAreaScopeBar *makeScopeBar(AIActionMapWidget *area);
    WorkAreaScopeBar *_scopeBar;

    // completion and deletion: each deferred request carries its own uid
    void _deleteItem(QString uid);
    void _undeleteItem(QString uid);
};
