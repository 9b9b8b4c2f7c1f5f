#pragma once
// The task list controller: loads the list chosen in the library into a task
// model with the filters, sort and view style that belong to it, hands it to
// the work area (AIActionMapWidget) and carries the task list commands.
#include <QDateTime>
#include <QHash>
#include <QItemSelection>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>

#include "controllers/workarea/WorkAreaListWalk.h"
#include <memory>
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaMenuBuilder.h"
#include "models/ListQuery.h"

class ActionModel;
class AIActionDockContextMenuProxy;
class HistoryObject;
class AIProjectDockContextMenuProxy;
class TaskPanelController;
class QDropEvent;
class QMenu;
class UndoRedoObject;
class XAPrivateCloudSyncController;
class XADashboardTileReader;

class AIActionDockWidget : public QObject, public WorkAreaMenuBuilder
{
    Q_OBJECT
public:
    AIActionDockWidget(QSqlDatabase db, QObject *parent = nullptr);
    ~AIActionDockWidget() override;

    // The work area controller (never null) and the task model on screen
    // (replaced on every reload; never null after construction).
    AIActionMapWidget *mapWidget() const { return _mapWidget; }
    ActionModel *model() const;
    AIActionDockContextMenuProxy *contextMenuProxy() const { return _contextMenuProxy; }
    // The task panel beside the work area (context property "TaskPanel").
    TaskPanelController *taskPanel() const { return _taskPanel; }
    AIProjectDockContextMenuProxy *libraryContextMenuProxy() const { return _libraryContextMenuProxy; }

    QString currentSelectionUID() const { return _currentSelectionUID; }
    int currentLoadFlag() const { return _currentLoadFlag; }
    QModelIndex currentIndex() const;
    // The current task's uid, the task at a point of the work area, the
    // number of selected tasks and whether a project's rows are on screen:
    // the work area's answers.
    QString currentUID() const;
    QModelIndex indexAt(QPoint point) const;
    int selectionCount() const;
    bool projectUIDIsOnScreen(QString uid) const;
    QModelIndexList selectedRows() const;
    QStringList getUIDListForSelection() const;
    QMenu *createContextMenuForIndex(QModelIndex const &index);

    bool displaysAsList() const;
    bool displaysAsListWithPreview() const;
    bool displaysAsMap() const;
    bool displaysAsMapWithPreview() const;
    bool displaysAsWBS() const;
    bool displaysAsWBSWithPreview() const;
    // The filters of the shown list: completed 1 hides completed tasks, 3
    // shows them; structure 0 shows subtasks under their parents, 1 flat;
    // in place bit 1 sub-projects, bit 2 sub-contexts.
    int completedFilter() const { return _completedFilter; }
    int taskStructureFilter() const { return _taskStructureFilter; }
    int inPlaceSubfoldersFilter() const { return _inPlaceSubfoldersFilter; }
    int dashboardScope() const { return _dashboardScope; }
    // The navigation history: the lists seen (the last one is on screen)
    // and the lists to go forward to (the last one is the next).
    QStringList historyUIDs() const;
    QStringList forwardHistoryUIDs() const;
    bool showCompletedMenuEnabled() const { return _showCompletedMenuEnabled; }
    bool showTaskStructureMenuEnabled() const { return _showTaskStructureMenuEnabled; }
    bool showInPlaceSubprojectsMenuEnabled() const { return _showInPlaceMenuEnabled; }
    bool showInPlaceSubcontextsMenuEnabled() const { return _showInPlaceMenuEnabled; }
    bool shareMenuEnabled() const { return _shareMenuEnabled; }
    bool shareOnCloudMenuEnabled() const { return _shareOnCloudMenuEnabled; }
    int rescheduleDisplayBarType() const { return _rescheduleDisplayBarType; }

    AIActionMapWidget::XA_MapStyles defaultViewStyleForProject(QString projectUID) const;
    int defaultGroupingStyleForProject(QString projectUID) const;

    // The view model's arguments for a list (what reloadWithFilterApplied
    // builds); exposed so the table of lists can be checked.
    using ListArguments = ListQuery;
    ListArguments listArgumentsForCurrentList() const;
    // A new view model of the shown list (or of the list these arguments
    // name), as reloadWithFilterApplied makes it (the caller owns it).
    ActionModel *makeModelForCurrentList() const;
    ActionModel *makeModelForCurrentList(const ListArguments &a) const;
    // Whether the list asked for last is still being read on a worker (a
    // large library's day list); the list on screen stays until it comes.
    bool listReadPending() const { return _listRead.ticket != 0; }
    // Selects a task of the shown list (updateAndSelect): now, or, while the
    // list is being read on a worker, once it is shown. Nothing is selected
    // when the list does not hold the task.
    void selectWhenListShown(const QString &uid, bool enableEdit);

public slots:
    // list loading and filters
    // Shows a list: its kind (loadFlag), the task-kind filter it opens with
    // (aidfilterPreset, 0 none), sort order, day (filter) and grouping.
    void reloadItemsBySelection(QString selectionUID, bool addToHistory = true, int loadFlag = 0,
                                int aidfilterPreset = 0, int sortOrder = -1, QString filter = QString(),
                                int groupingStyle = -1);
    void reloadWithFilterApplied(bool rebuildDynamicFilter = false, bool savePosition = false);
    // The shown list read again after a change from outside (a sync, an
    // import): whatever list it is, a large library's is read on a worker
    // and the selection comes back when it is shown.
    void reloadAfterOutsideChange();
    void reloadCurrentList();
    void loadDefaultViewStyle(QString projectUID);
    // Which menu entries apply to the shown list (and tells the main window);
    // filterBy (0 no bar, 1 date bar, 2 duration bar) is only logged.
    void composeAndSetLayout(int filterBy);
    void loadDefaultGroupingStyle(QString projectUID);
    void updateCompletedByMenuSelection(bool show);
    void updateTaskStructureByMenuSelection(bool show);
    void updateInPlaceSubfoldersByMenuSelection(bool showSubprojects, bool showSubcontexts);
    void updateAIDByMenuSelection(bool showAction, bool showInformation, bool showDecision,
                                  bool showIntelligentAction);
    void updateDashboardScopeByMenuSelection(int scope);
    void updateDateSegment(int index);
    void updateDurationSegment(int index);
    void updateSegFilterDateCounter();
    void updateTopView();
    void dayBreakUpdate(bool reloadListIfDisplayed);
    // After a change of the system's time zone: the bars as at a day break,
    // and the shown list read again (its days are other hours now).
    void timeZoneChangedUpdate();
    void setAuthenticationLevel(int level, bool reload = true);
    QDateTime dropDateForCurrentView() const;
    QString dropDurationForCurrentView() const;

    // filter toggles and selection commands
    void toggleViewCompleted();
    void toggleViewTaskStructure();
    void toggleTaskStructure();
    bool showCompleted() const;
    bool showTaskStructure() const;
    bool showInPlaceSubprojects() const;
    bool showInPlaceSubcontexts() const;
    void startSearch();
    void startSearch(QString text);
    void resetSearch(bool reload = true);
    void setReviewDateForSelection(QDateTime nextReviewDate);
    void updateReviewDate(QModelIndex index, QDateTime newReviewDT, bool createUndoObject);
    void updateDurationForSelection(QString durationString);
    void updateProgressForSelection(int progress);

    // navigation history
    void addToHistory(QString selectionUID, int loadflag, int aidfilterPreset, int order,
                      QDateTime start = QDateTime(), QDateTime end = QDateTime(), int durationstart = -1,
                      int durationend = -1);
    void updateHistoryStatus();
    void reloadPrevFromHistory();
    void reloadNextFromHistory();
    void loadFromHistoryObject(HistoryObject *lastProject);

    // view style
    void viewAsList();
    void viewAsListWithPreview();
    void viewAsMap(AIActionMapWidget::XA_MapStyles style);
    void viewAsMapWithPreview(AIActionMapWidget::XA_MapStyles style);
    void viewAsMindMap();
    void viewAsWBS();

    // The shown list again in its style (list or mind map, with or without
    // note lines; the other views are left as they are).
    void reload();

    // selection and editing
    void deselectAll();
    // Both start the in-place title edit of the selected task unless the
    // shown list is read-only (a shared project the user may only read:
    // the user is told and nothing is edited).
    void edit();
    void editCurrentSelection();
    void updateAndSelect(QModelIndex index, bool enableEdit);
    void updateAndSelect(QString uid, bool enableEdit);
    void setLibraryVisible(bool visible);
    void closeAllPicker();
    void closeActionBarPicker();
    // Asks the main window to close the input pickers (closeInputPickerRequested).
    void closeInputPicker();
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    void setRescheduleDisplayBarType(int type);

    // adding
    QString addNewItem(int aidType, int addAtLevel, bool autoEdit, QString title = QString(), bool autoUpdate = true);
    void addNewItem(QUrl url, QString title);
    void addAndEdit();
    void addPlain(bool autoEditInInspector = true);
    void addTopLevelAndEdit();
    // "Add Subtask" of the task panel: in a project list a new subtask of
    // the current task, whatever the add-level setting, with its title
    // edited in the panel; where a list cannot show it in place (boards,
    // dashboard, matrix, review and context lists) the panel's subtask
    // field takes the name instead.
    void addSubtaskOfCurrentTask();
    void addNewSubitem();
    void update(QModelIndex index);
    void addNewQuickList(QString projectuid, QString text);
    QString addNewQuickTask(QString projectuid, QString title, QString comment, QString review_dts = QString(),
                            QString start_dts = QString(), QString end_dts = QString());
    // True when the task (with its note or attachment) was stored.
    bool addItemByOSService(QString title, QString note, QString targetUID, int option, bool parseNoteAsFilepath);
    // Whether the last task from outside (addNewItem with a link,
    // osRequestedAdd, addItemByOSService) was stored.
    bool lastOutsideAddSaved() const { return _lastOutsideAddSaved; }
    void addNewDropItem(QDropEvent *event, bool dropOnTopView = false, QString overrideProject = QString(),
                        QDateTime overrideReview = QDateTime(), QString overrideDuration = QString());
    // Tasks dropped on the date or duration bar of the shown day or
    // duration list take the selected entry's value (one undo record each).
    void moveDropItemToDateSegment(QDropEvent *event, int segment);
    void moveDropItemToDurationSegment(QDropEvent *event, int segment);
    // One task per promised file or mail of the drop in list uid.
    void addMacOutlookItemsDroppedOnProject(QDropEvent *event, QString uid, QString nextReview = QString(),
                                            QString addContextUID = QString());
    void addOutlookItemsDroppedOnProject(QDropEvent *event, QString uid, QString nextReview = QString(),
                                         QString addContextUID = QString());
    // The work area's requests as the task list's signals: quick add
    // (previewQuickAdd), the list mailed (shareTriggered), the library shown
    // or hidden (toggleViewLibrary), a selection change (itemSelectionChanged
    // with no index).
    void eventForwarderQuickAddTriggered();
    void eventForwarderShareTriggered();
    void eventCollapseLeftTriggered();
    void eventForwarderSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

    // trash
    void delSelectedItem();
    void deleteItemWithUID(QString uid);
    void undoDeleteItemWithUID(QString uid);
    void emptyTrash();
    void moveAllCompletedToTrash();
    void _emptyTrash();
    void _moveAllCompletedToTrash();

    // export and e-mail
    // Each asks for a file (proposed: the documents folder's "TaskList
    // Snapshot"); a name without suffix gets the type as its suffix. PNG
    // writes a snapshot of the work area, CSV the shown list; XML, JSON and
    // other types write nothing. style is only logged.
    void exportCurrentListAsImage(int style = 0);
    void exportCurrentListAsCSV(int style = 0);
    void exportCurrentListAsXML(int style = 0);
    void exportCurrentListAsJSON(int style = 0);
    void exportCurrentListAs(QString fileType, int style = 0);
    // The shown list with all its subtasks as a CSV file in the task list
    // layout (the CSV import reads it back); false when it was not written.
    bool grabCSVToFile(QString fileName);
    // Every row of that file in order (an empty row is an empty line).
    QList<QStringList> composeCSVList();
    // The rows of the subtree at index, its own row numbered prefix.
    QList<QStringList> _composeCSVParseTree(QModelIndex index, QString prefix);
    // The twelve fields of one task row; empty for a section row.
    QStringList _composeCSVForItem(QModelIndex index, QString prefix);
    // Opens the user's mail program with the shown list (as HTML) or the
    // current task (timeline, note, progress).
    void sendCurrentListByEmail();
    void sendCurrentTaskByEmail();
    // The subject of the list mail for the shown list.
    QString listMailSubject();
    // The body of the task mail for the task uid.
    QString taskMailBody(const QString &uid);

    // Reports: opens a new report manager (deleted when closed).
    void exportWithManager();
    // Composes the report from html and writes it into the folder
    // exportdest as "<time>_export_<list title>.html", then opens it.
    void exportWithTemplateRequested(QString html, QString exportdest);
    // The template filled from the shown list: header (with the list's
    // title), section and item pieces for its rows in pre-order up to the
    // Recently Completed section, footer. removeCommentFormatting gives
    // notes as plain text.
    QString composeHTMLFromTemplate(QString html, bool removeCommentFormatting = false);
    // The section or item piece of the row at index followed by those of
    // all rows below it.
    QString composeHTMLWithTemplate(QString sectiontemplate, QString itemtemplate, const QModelIndex &index,
                                    int level, bool removeCommentFormatting);
    // The add link of a task for a report ("" without a name); its query
    // separators written "&amp;" for an HTML attribute.
    QString composeHREF(QString name, QString note, bool isHTML);

    // cloud relays
    void defaultResetAllTablesRequested();
    void defaultReloadPrivateSyncConnectionRequested(int mergeType);
    void defaultShowPrivateSyncSettingsRequested();

signals:
    void actionModelChanged(ActionModel *model);
    void actionModelInvalidated();
    void itemSelectionChanged(QModelIndex qmi, bool singleSelection, bool startEdit);
    void undoableActionTriggered(UndoRedoObject *event);
    void resetAllTablesRequested();
    void reloadPrivateSyncConnectionRequested(int mergeType);
    void showPrivateSyncSettingsRequested();
    void filterCompletedMenuStatusChanged();
    void filterTaskStructureMenuStatusChanged();
    void filterInPlaceSubfoldersMenuStatusChanged();
    void filterShareMenuStatusChanged();
    void rescheduleDisplayBarTypeChanged();
    void itemCountInListChanged(QString changedActionItemUID, QString sourceProjectUID);
    void itemCountForContextUIDChanged(QString contextUID);
    // a task was added (nothing in this program listens)
    void deactivateFirstRun();
    void itemDateChanged();
    void shareTriggered();
    void previewQuickAdd();
    void itemListNeedsReload();
    void toggleCompletedTriggered();
    void toggleTaskStructureTriggered();
    void closeInputPickerRequested();
    void toggleViewLibrary();
    // a list finished loading (uid, load flag)
    void listLoaded(QString uid, int loadFlag);

public:
    // The report file for a list title at a time: the title with the
    // characters no file name can hold replaced by "_", ".html" appended
    // unless it ends in ".html" or ".htm".
    static QString reportFilePath(const QString &folder, const QString &listTitle, const QDateTime &when);
    // A stored rich note as safe HTML to embed (what its body holds).
    static QString richNoteHTML(const QString &storedNote);
    // The report manager while it is open, and the latest report's path.
    QObject *exportManager() const { return _exportManager; }
    QString lastReportPath() const { return _lastReportPath; }

    // The task of an add link or a system request, in the Inbox (selected
    // and in edit when the Inbox is shown). True when it and its note were
    // stored.
    bool osRequestedAdd(QString title, QString note, bool noteIsHTML);

    // The work area's context menus, from the two menu builders.
    QMenu *buildTaskContextMenu(const QModelIndex &index, QItemSelectionModel *selection) override;
    void prepareLibraryContextMenu(ProjectListModel *model, const QString &currentUID) override;
    QMenu *buildLibraryContextMenu(const QString &uid) override;

private:
    bool writeCSVToFile(const QString &fileName, QString *error);
    QString composeRACIPills(const QString &uid);
    // A project's short name, read once per uid while a file is composed.
    QString projectNameFor(const QString &projectUID);
    // Reads the creation dates and context links of the tasks below these
    // rows at once, when the item piece shows them.
    void prefetchReportValues(const QList<QModelIndex> &topRows, const QString &itemTemplate);
    // Tells the user a written export failed, with the reason.
    void showExportFailure(const QString &path, const QString &reason);
    void moveDropItemToBarSegment(QDropEvent *event, int segment, bool durationBar);
    void replaceModel(ActionModel *model, bool restore);
    // The query of the list these arguments name, with the list settings.
    ListQuery queryForList(const ListArguments &a) const;
    // Loads the shown list's model: at once, or (mayReadOnWorker, a day
    // list, a search or a large project of a large library) on a worker,
    // shown when it comes. anyList: any list of a large library goes to the
    // worker (after a sync or an import changed the file from outside).
    void loadList(bool savePosition, bool mayReadOnWorker, bool anyList = false);
    void askListOnWorker(const ListQuery &query);
    void listReadOnWorker(quint64 ticket, const QVector<ActionModel *> &models);
    // Whether the shown list is read on a worker when it is read again (a
    // day list or a search of a large library, a large project; any list
    // with anyList).
    bool listReadsOnWorker(const ListArguments &a, bool anyList = false) const;
    // A library project whose counter shows more open tasks than a large
    // library's worker threshold, or is not counted yet.
    bool isLargeProject(const ListArguments &a) const;
    void _delayedSelect();
    // Where quick add files a task aimed at uid, and the context it links
    // (when uid names a context).
    QString quickAddTarget(const QString &uid, QString *context) const;
    void runTrashCommand(bool emptyTrash);
    // Moves one task to the trash or back, then reloads and recounts.
    void setTaskDeleted(const QString &uid, bool deleted);

    QSqlDatabase _db;
    AIActionMapWidget *_mapWidget = nullptr;
    QPointer<ActionModel> _model;
    // The day list read on a worker: its ticket (0: none awaited), its
    // query, the file's content when it was asked (a change meanwhile
    // reads it again) and the reads so far; whether the view keeps its
    // place and the task selected once it is shown (edited too: edit).
    XADashboardTileReader *_listReader = nullptr;
    struct ListRead {
        quint64 ticket = 0;
        ListQuery query;
        QString content;
        int reads = 0;
        bool restore = false;
        QString select;
        bool edit = false;
        // The list's layout walked on the worker with it (none: walked here).
        std::shared_ptr<WorkAreaListWalk::Prepared> walk;
    } _listRead;
    AIActionDockContextMenuProxy *_contextMenuProxy = nullptr;
    AIProjectDockContextMenuProxy *_libraryContextMenuProxy = nullptr;
    TaskPanelController *_taskPanel = nullptr;
    QPointer<XAPrivateCloudSyncController> _privateCloudSyncController;

    QString _currentSelectionUID;
    int _currentLoadFlag = 0;
    int _authenticationLevel = 0;
    int _completedFilter = 1;
    int _taskStructureFilter = 0;
    int _inPlaceSubfoldersFilter = 0;
    bool _showCompletedMenuEnabled = false;
    bool _showTaskStructureMenuEnabled = false;
    bool _showInPlaceMenuEnabled = false;
    bool _shareMenuEnabled = false;
    bool _shareOnCloudMenuEnabled = false;
    int _rescheduleDisplayBarType = 0;
    int _dashboardScope = 0;
    int _sortOrder = 0;
    QString _searchText;
    QDateTime _filterStart;
    QDateTime _filterEnd;
    // The date bar position the window was taken from (-1: a day given
    // as a date, or no bar); the day break takes the window from it again.
    int _filterBarPosition = -1;
    // The day the shown list was loaded on.
    QDate _listDay;
    int _filterMinDuration = 0;
    int _filterMaxDuration = 0;
    // Back list (oldest first; the last is on screen) and forward list
    // (the last is the next), at most 11 entries each, owned here.
    QList<HistoryObject *> projectUIDHistory;
    QList<HistoryObject *> projectUIDForwardHistory;
    // Drops the entries of lists that are gone (deleted since) from both.
    void dropGoneListsFromHistory();
    // A trash command's confirmation is open (a second trigger is ignored).
    bool _trashDialogOpen = false;
    bool _lastOutsideAddSaved = true;
    QString _selectUIDAfterLoad;
    // Project names by uid while a CSV file or report is composed.
    QHash<QString, QString> _projectNames;
    // A report's prefetched values (while it is composed).
    bool _reportPrefetched = false;
    QHash<QString, QString> _reportCreated;
    QHash<QString, QList<QStringList>> _reportPills;
    QPointer<QObject> _exportManager;
    QString _lastReportPath;
    bool _editAfterSelect = false;
};
