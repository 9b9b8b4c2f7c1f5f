#pragma once
// The library of folders, projects and contexts: one item model class for
// five kinds of tree, chosen once at construction (LibraryModelType): the
// focus list, the project tree, the context tree, the project picker and
// the swim-lane picker.
//
// The tree is flat: every node is a direct child of the root, in display
// order, and its depth is the integer in the LEVEL column (-2 a section
// header, -1 a fixed entry or an entry of a focus-list section, 0 and deeper
// for projects, contexts and lanes). Every reload is a model reset that
// rebuilds the whole tree; indexes and node pointers are invalid afterwards.
//
// Every statement runs with its values bound; table and column names come
// from fixed lists. Every write records its change-log row (and, with a
// cloud controller, its dispatch row) in the same transaction as the data
// statement; bulk operations run in one transaction.
//
// The class is written in several source files, one per concern:
//   ProjectListModel.cpp          item-model interface, roles, reload entry
//                                 points, display settings, lookups by index,
//                                 the uid lists of the template files
//   ProjectListModelLoaders.cpp   the tree build by model type and the loaders
//   ProjectListModelCounters.cpp  open-task counts, child tests, recounts
//   ProjectListModelLookups.cpp   read-only questions by uid
//   ProjectListModelEdits.cpp     setData, statements, change log, appends
//                                 and removals
//   ProjectListModelOrder.cpp     re-parenting and the library's manual order
//   ProjectListModelFolding.cpp   collapsed sections and their settings
//   ProjectListModelTrash.cpp     dashboard counts, trash, bulk task moves
#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QModelIndex>
#include <QModelIndexList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <QVariantList>
#include <memory>

#include "models/XALibraryCounts.h"

class ProjectItem;
class QSqlQuery;
class XAPrivateCloudSyncController;
class XASyncDispatcher;

class ProjectListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The kind of a library model, fixed at construction.
    enum LibraryModelType {
        FocusList = 0,
        ProjectTree = 1,
        ContextTree = 2,
        ProjectPicker = 3,
        SwimLanePicker = 4
    };
    Q_ENUM(LibraryModelType)

    // The 18 columns of a library node.
    enum Column {
        ColumnName = 0,
        ColumnType = 1,
        ColumnUID = 2,
        ColumnCount = 3,
        ColumnCategory = 4,
        ColumnFlagged = 5,
        ColumnStatus = 6,
        ColumnRunStatus = 7,
        ColumnTaskPriority = 8,
        ColumnTaskType = 9,
        ColumnViewSettings = 10,
        ColumnInformOnProgress = 11,
        ColumnPublishFlag = 12,
        ColumnISharedIt = 13,
        ColumnLevel = 14,
        ColumnSuperUID = 15,
        ColumnHasChildren = 16,
        ColumnIsOpened = 17,
        NodeColumnCount = 18
    };

    // The roles QML delegates read (258 and 259 are not assigned).
    enum Role {
        SubjectRole = 257,
        NameRole = 260,
        SubtitleRole = 261,
        LevelRole = 262,
        IsOpenedRole = 263,
        HasChildrenRole = 264,
        UIDRole = 265,
        SuperUIDRole = 266,
        CountRole = 267,
        IconPathRole = 268,
        IconPathSelectedRole = 269,
        StatusRole = 270,
        RunStatusRole = 271,
        ViewSettingsRole = 272,
        InformOnProgressRole = 273,
        PublishFlagRole = 274,
        ISharedItRole = 275,
        ModelTypeRole = 276,
        ItemTypeRole = 277
    };

    ProjectListModel(QSqlDatabase db, QString selectedProjectUID, QString searchstring, int sortOrder,
                     int authenticationLevel, int modelType, QString quickAccessLoader,
                     bool includeInbox, bool includeTopLevel, bool loadNow = true);
    ~ProjectListModel() override;

    // Loads of the tree since construction (a model made with loadNow false
    // is empty until its first reload).
    int loadCount() const { return _loadCount; }

    // --- Item-model interface -----------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    Q_INVOKABLE int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Edits a project or context node: stores the value, the node and the
    // change-log row. Projects: columns 0 name, 4 category, 5 flagged,
    // 6 status, 7 runstatus, 8 task_priority, 9 task_type, 10 viewsettings;
    // contexts: 0 subject, 10 viewsettings. Anything else: false.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Soft-deletes the projects or contexts of count rows under a valid
    // parent (each with its live descendants) and takes them out of the tree.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- Reloads and settings -----------------------------------------------
    // Announces that a node's values were changed in place (columns 0 to 15).
    void reloadIndex(const QModelIndex &index);
    void reloadItems(QSqlDatabase db);
    void changeDB(QSqlDatabase db, bool reload);
    void setAuthenticationLevel(int level, bool reload);
    int authenticationLevel() const;
    int modelType() const;
    QSqlDatabase database() const;
    // Whether the project is a joined shared project (it carries a share
    // key). Such a project is listed alone, outside the project tree: it
    // takes no parent and no children there.
    static bool isJoinedSharedProject(QSqlDatabase db, const QString &uid);
    QString searchString() const;

    // Take effect at the next reload.
    void setProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted);
    void setProjectSortOrder(int sortOrder);
    void setContextSortOrder(int sortOrder);
    void setQuickAccessLoader(QString quickAccessLoader);
    int projectSortOrder() const;
    int contextSortOrder() const;

    // Display settings: store the value and announce a new layout.
    void setFontSizeByIndex(int index);
    void setIconStyleByIndex(int index);
    void setIconColorIsWhite(bool white);
    int fontSizeIndex() const;

    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const;

    // Field names of the columns ("name", "type", "uid", "COUNT", ...).
    static QString getFieldNameFromColumn(int column);
    static int getColumnFromFieldName(QString name);

    // --- Lookups by uid in the tree -----------------------------------------
    // The first node (depth first, pre-order) whose uid is uid. In the
    // swim-lane picker the backlog uid finds the Backlog node.
    Q_INVOKABLE QModelIndex indexForUID(QString uid) const;
    // In the swim-lane picker: the first lane whose name is name (spaces
    // around and case aside), else the backlog's uid when name is its
    // title; "" when neither is.
    Q_INVOKABLE QString swimLaneUIDForName(QString name) const;
    QModelIndex parseIndexForUID(ProjectItem *node, QString uid) const;
    QModelIndexList indexListForUIDs(QStringList uids) const;
    QModelIndexList indexListForRunstatus(ProjectItem *node, int runstatus) const;
    QModelIndexList indexListForNonActiveRunstatus() const;
    // Writes the titles of a subtree to the log stream.
    void printModel(ProjectItem *node, int depth) const;
    ProjectItem *rootNode() const;

    // --- Tree build (ProjectListModelLoaders.cpp) ---------------------------
    void setupModelDataFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                    QString selectedProjectUID, int options, QString searchstring,
                                    int authenticationLevel, int modelType);
    static ProjectItem *createNode(ProjectItem *parent, QString title, QString type, QString uid,
                                   QString count, int level, bool hasChildren, bool isOpened);
    void setupModelDataForProjectsFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                               QString selectedProjectUID, int options, QString searchstring,
                                               int authenticationLevel, int level, QString quickAccessLoader);
    void setupModelDataForSharedProjectsFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                                     QString selectedProjectUID, int options, QString searchstring,
                                                     int authenticationLevel, int level);
    void setupModelDataForContextsFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                               QString selectedProjectUID, int options, QString searchstring,
                                               int authenticationLevel, int level);
    void setupModelDataForKanbanSwimLanesFromDatabase(QSqlDatabase db, ProjectItem *parent, QString super_uid,
                                                      QString selectedProjectUID, int options,
                                                      QString searchstring, int authenticationLevel, int level);
    // The number of live joined shared projects.
    int countSharedProjects();
    // Copies one project row (one context row) into its node again.
    void reloadProjectFromDatabaseForUID(QString uid);
    void reloadContextFromDatabaseForUID(QString uid);
    void reloadItemForUID(QString uid);
    void reloadProjectNameForIndexFromDatabase(const QModelIndex &index);

    // The Backlog lane: its node in the swim-lane picker carries the empty
    // uid, the lane lists carry "INTERNAL SWIMLANE BACKLOG". The one mapping
    // between the two forms.
    static QString backlogSwimLaneUID();
    static QString swimLaneUIDForNodeUID(const QString &nodeUID);
    static QString nodeUIDForSwimLaneUID(const QString &laneUID);

    // --- Counters (ProjectListModelCounters.cpp) ----------------------------
    // Open tasks of a project or special list, tasks of the trash, completed
    // tasks; tasks above the authentication level are not counted. Read on
    // MASTER. The count as text; empty when the query failed.
    static QString countItemsForProject(QString uid, int authenticationLevel);
    // Open tasks with a live link to the context.
    static QString countItemsForContext(QString uid, int authenticationLevel);
    bool checkProjectHasChildren(QString uid);
    bool checkContextHasChildren(QString uid);
    void updateCountForIndex(const QModelIndex &index);
    void parseIndexAndRecountItems(ProjectItem *node);

    // --- Lookups (ProjectListModelLookups.cpp) ------------------------------
    QString getProjectShareFlagForProjectUID(QString uid);
    int getProjectMemberTypeForSharedProjectUID(QString uid);
    QString getProjectNameForProjectUID(QString uid);
    // True when superUID is uid or one of its ancestors; ends on a cycle.
    bool isProjectUIDSuperOfProjectUID(QString superUID, QString uid);
    bool isContextUIDSuperOfContextUID(QString superUID, QString uid);
    QString getContextsForUID(QString uid, QString contextType);
    QString getProjectUIDForActionUID(QString uid);
    QStringList getUndeletedTasksForProjectUID(QString uid);
    QStringList getTasksUIDListForContextUID(QString uid, QSqlDatabase db = QSqlDatabase());

    // The live sub-projects of uid at every depth, each followed by its own
    // (depth first); for an empty uid the live top-level projects and theirs.
    // uid itself is not listed; a deleted project hides its whole branch.
    // A project is listed once, also when the parent links run in a circle.
    // On db, or on MASTER when db is not valid.
    static QStringList getSubprojectUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());
    // Every aiitems row whose aiprojects_uid is uid (completed and deleted
    // included), each followed by the rows filed under its own uid; empty
    // uids and uids already listed are skipped.
    static QStringList getTasksUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());
    // "INTERNAL SWIMLANE BACKLOG", then the live lanes of project uid in
    // their manual order (lanes without an order row last).
    static QStringList getSwimLaneUIDListForProjectUID(const QString &uid, QSqlDatabase db = QSqlDatabase());
    // The same walk over aicontexts on the model's connection.
    QStringList getSubcontextUIDListForContextUID(QString uid);

    // --- Edits and statements (ProjectListModelEdits.cpp) -------------------
    static QString escapeString(QString text);
    // The change-log row and, with a cloud controller, its dispatch row.
    bool addChangeOnTableForUID(QString changetype, QString tablename, QString uid);
    QVariant getValueFromSQL(QString sql, const QVariantList &values = QVariantList());
    bool runCommand(QString sql, const QVariantList &values = QVariantList());

    // Tree appends: write the row and add its node. The new uid, or empty
    // (false) when nothing was written.
    QString appendRowAsChildReturningUID(int unused, const QModelIndex &parent, QString name, QString unused2,
                                         QString type, int category);
    bool appendRowAsChild(int unused, const QModelIndex &parent, QString name, QString unused2, QString type,
                          int category);
    bool appendRowAsSibling(int unused, const QModelIndex &sibling, QString name, QString unused2, QString type,
                            int category);
    // Picker appends: write the row only. The new uid, or empty on failure.
    Q_INVOKABLE QString appendProject(QString tag, QString super_uid);
    Q_INVOKABLE QString appendProject(QString tag);
    Q_INVOKABLE QString appendContext(QString tag, QString super_uid);
    Q_INVOKABLE QString appendContext(QString tag);
    Q_INVOKABLE QString appendSwimlane(QString tag, QString super_uid, QString project_uid);
    // Soft-delete the row and its live descendants, then reload. The fixed
    // uids ("GLOBAL ...", "INTERNAL ...", empty) are refused (false).
    bool removeProject(QString uid);
    bool removeContext(QString uid);
    // Whether uid names a fixed list or section rather than a user's row.
    static bool isFixedLibraryUID(const QString &uid);
    // Deletes a project with its live sub-projects: every live task of each
    // goes to the trash and each project is soft-deleted, sub-projects first,
    // all in one transaction (nothing changes when one write fails); then
    // the model reloads. Fixed uids are refused. False when nothing changed.
    bool trashProjectTree(QString uid);
    // Takes a node out of the tree; the database is not touched.
    bool removeRowFromView(int row, const QModelIndex &parent);

    // --- Re-parenting (ProjectListModelOrder.cpp) ---------------------------
    // Makes projectuid a child of droptargetUID ("INTERNAL PROJECTS", the
    // empty text or projectuid itself: top level). Refused (false, library
    // rebuilt) when the target is no live project or lies in the moved
    // project's own subtree.
    Q_INVOKABLE bool moveAIProjectUIDToAIProjectUID(QString droptargetUID, QString projectuid);
    Q_INVOKABLE bool moveAIContextUIDToAIContextUID(QString droptargetUID, QString contextuid);
    // Gives targetProjectUID the parent of sourceProjectUID; refused when that
    // parent is the target itself or one of its descendants.
    Q_INVOKABLE bool transferAIProjectSuperUID(QString targetProjectUID, QString sourceProjectUID);
    Q_INVOKABLE bool transferAIContextSuperUID(QString targetContextUID, QString sourceContextUID);
    bool moveAIProjectToAIProject(const QModelIndex &unused, QString unused2, QString projectuid,
                                  QString parentuid);
    bool moveAIContextToAIContext(const QModelIndex &unused, QString unused2, QString contextuid,
                                  QString parentuid);
    bool moveAIItemToAIProject(QString uid, QString targetuid, bool clearSuperUID, bool resetDeletedAndCompleted,
                               bool copyInformOnProgress);

    // --- Collapsed sections (ProjectListModelFolding.cpp) -------------------
    void loadFocusTreeCollapsedState(bool reload);
    void loadProjectTreeCollapsedState(bool reload);
    void loadContextTreeCollapsedState(bool reload);
    void saveFocusTreeCollapsedState();
    void saveProjectTreeCollapsedState();
    void saveContextTreeCollapsedState();
    QStringList collapsedFocuses() const;
    QStringList collapsedProjects() const;
    QStringList collapsedContexts() const;
    void setCollapsedFocuses(QStringList list, bool reload);
    void setCollapsedProjects(QStringList list, bool reload);
    void setCollapsedContexts(QStringList list, bool reload);
    Q_INVOKABLE void collapseFocus(QString uid);
    Q_INVOKABLE void expandFocus(QString uid);
    Q_INVOKABLE void expandAllFocuses();
    Q_INVOKABLE void collapseAllFocuses();
    Q_INVOKABLE void collapseProject(QString uid);
    Q_INVOKABLE void expandProject(QString uid);
    Q_INVOKABLE void expandAllProjects();
    Q_INVOKABLE void collapseAllProjects();
    Q_INVOKABLE void expandActiveProjects();
    Q_INVOKABLE void collapseContext(QString uid);
    Q_INVOKABLE void expandContext(QString uid);
    Q_INVOKABLE void expandAllContexts();
    Q_INVOKABLE void collapseAllContexts();
    // Live projects that are on hold, cancelled or completed.
    QStringList getUIDListForInactiveProjects();

    // --- Dashboard counts, trash, bulk moves (ProjectListModelTrash.cpp) ----
    // A task is completed when its completed_dt is neither null nor empty.
    int countDueTasks(QDateTime startdts, QDateTime enddts, bool includeCompleted, bool onlyCountActions);
    int countOpenTasks(QDateTime startdts, QDateTime enddts);
    int countCompletedTasks(QDateTime startdts, QDateTime enddts, bool onlyCountActions);
    int countDeletedTasks();
    // Every count of a dashboard statistics tile from one statement (one
    // pass over the table): the open, completed and deleted totals, and per
    // bucket [starts[i], ends[i]] the open actions due in it (countDueTasks
    // without completed, actions only) and the actions completed in it
    // (countCompletedTasks, actions only), then the same two for the span.
    struct StatisticsCounts {
        int open = 0;
        int completed = 0;
        int deleted = 0;
        QVector<int> due;
        QVector<int> completedIn;
        int spanDue = 0;
        int spanCompleted = 0;
    };
    StatisticsCounts statisticsCounts(const QList<QDateTime> &starts, const QList<QDateTime> &ends,
                                      const QDateTime &spanStart, const QDateTime &spanEnd);
    // Tasks in the trash within the authentication level (purged ones never).
    QStringList itemsInTrash();
    // Purges the trash (deleted_flag 2) in one transaction, removes
    // attachments left without a task, then has the file compacted on a
    // worker connection (trashCompacted tells when it is done).
    void emptyTrash();
    // The same with its writes (over tasks tasks) handed to runWrites, which
    // runs them on the connection it gives (a worker's own, say) and returns
    // their result.
    using WriteRunner = std::function<bool(int tasks, const std::function<bool(QSqlDatabase)> &writes)>;
    void emptyTrash(const WriteRunner &runWrites);
    QStringList itemsCompleted();
    void moveAllCompletedToTrash();
    QStringList itemsOverdue();
    void moveAllOverdueToToday();
    void checkAndMarkItemAsCompleted(QString uid);
    void checkAndMarkItemAsDeleted(QString uid);
    void checkAndMarkProjectAsDeleted(QString uid);
    void checkAndMarkContextAsDeleted(QString uid);
    void removeContextAssignmentsForContextUID(QString uid);

signals:
    void projectListDidReload();
    // The compaction after emptyTrash ended; ok false when it failed.
    void trashCompacted(bool ok);

public slots:
    void fullReloadFromDB();
    void fullReloadFromDBWithSearch(QString searchstring);
    void recountItemsForAllProjects();
    void recountItemsForAllContexts();
    void recountItemsForAllArchives();
    void removeProjectSortOrder();
    void saveProjectSortOrder(QString aiprojects_uid, int sorting);
    void removeContextSortOrder();
    void saveContextSortOrder(QString aicontexts_uid, int sorting);
    Q_INVOKABLE void reloadFocuses();
    Q_INVOKABLE void reloadProjects();
    Q_INVOKABLE void reloadContexts();
    Q_INVOKABLE void reloadSharedProjects();
    // The same reload with the open-task counts read already (on a worker,
    // XALibraryCounts, for tasks up to authenticationLevel): the tree's rows
    // are read here, its counts come from counts. Counts that failed or
    // were read for another level are read here as by a plain reload.
    void reloadWithCounts(const XALibraryCounts::Counts &counts, int authenticationLevel);
    // True when nothing was written since the tree was built with its
    // counts: the counts on show are those a recount would read.
    bool countsCurrent() const;

private:
    // One project or context row as the loaders read it (texts; NULL is empty).
    struct ProjectRow
    {
        QString uid, name, type, viewsettings, category, flagged, status, runstatus, taskPriority, taskType,
            informonprogress, publishFlag, superUID;
    };
    struct ContextRow
    {
        QString uid, subject, type, viewsettings, flagged, status, superUID;
    };
    // What one tree build reads once instead of once per node: open-task
    // counts, live child counts, the first member row of each shared uid and
    // the candidate rows grouped by parent. Valid while a CacheScope is open.
    struct BuildCache
    {
        int scopes = 0;
        bool projectCountsLoaded = false, projectCountsOk = false;
        int projectCountsLevel = 0;
        QHash<QString, int> projectCounts;
        bool contextCountsLoaded = false, contextCountsOk = false;
        int contextCountsLevel = 0;
        QHash<QString, int> contextCounts;
        bool projectChildCountsLoaded = false, projectChildCountsOk = false;
        QHash<QString, int> projectChildCounts;
        bool contextChildCountsLoaded = false, contextChildCountsOk = false;
        QHash<QString, int> contextChildCounts;
        bool membersLoaded = false;
        QHash<QString, QString> firstAccessType;
        bool projectMapLoaded = false;
        QHash<QString, QList<ProjectRow>> projectChildren;
        bool contextMapLoaded = false;
        QHash<QString, QList<ContextRow>> contextChildren;
        // Nodes counted one by one so far (before the grouped query).
        int projectMisses = 0;
        int contextMisses = 0;
        // Counts of the tree before a fold, by type and uid.
        QHash<QString, QString> carried;
    };
    class CacheScope
    {
    public:
        explicit CacheScope(ProjectListModel *model);
        ~CacheScope();
        CacheScope(const CacheScope &) = delete;
        CacheScope &operator=(const CacheScope &) = delete;

    private:
        ProjectListModel *_model;
    };

    ProjectItem *nodeForIndex(const QModelIndex &index) const;
    static QList<QVariant> headerLabels();
    void clearNodeReferences();
    void rebuildAfterMove(bool projects);

    // Loaders' helpers (ProjectListModelLoaders.cpp).
    void loadProjectCounts(int authenticationLevel);
    void loadContextCounts(int authenticationLevel);
    QString projectCountText(const QString &uid, int authenticationLevel);
    QString fixedCountText(const QString &type, const QString &uid);
    // What identifies the data the counts were read from: the MASTER
    // connection, its data version, its own changes and the level. Empty
    // when it cannot be told.
    QString countsFingerprint() const;
    // Before a fold or unfold: keeps the counts on show for the next build
    // when nothing was written since this tree was built.
    void carryCountsIntoNextBuild();
    QString contextCountText(const QString &uid, int authenticationLevel);
    bool projectHasLiveChildren(const QString &uid);
    bool contextHasLiveChildren(const QString &uid);
    QString shareFlagFor(const QString &uid, const QString &informonprogress);
    QString projectSelectHead() const;
    QString projectOrderClause() const;
    QString projectFilterClauses() const;
    QString contextSelectHead() const;
    QString contextOrderClause() const;
    bool readProjectRows(QSqlDatabase db, const QString &sql, const QVariantList &values, QList<ProjectRow> &rows);
    bool readContextRows(QSqlDatabase db, const QString &sql, const QVariantList &values, QList<ContextRow> &rows);
    const QHash<QString, QList<ProjectRow>> &projectChildrenMap(QSqlDatabase db);
    const QHash<QString, QList<ContextRow>> &contextChildrenMap(QSqlDatabase db);
    void appendProjectRows(ProjectItem *parent, const QList<ProjectRow> &rows, int level, bool descend,
                           int authenticationLevel, QSqlDatabase db, QSet<QString> &path);
    void appendContextRows(ProjectItem *parent, const QList<ContextRow> &rows, int level, bool descend,
                           int authenticationLevel, QSqlDatabase db, QSet<QString> &path);
    ProjectItem *makeProjectNode(ProjectItem *parent, const ProjectRow &row, int level, int authenticationLevel);
    ProjectItem *makeContextNode(ProjectItem *parent, const ContextRow &row, int level, int authenticationLevel);

    // Edits' helpers (ProjectListModelEdits.cpp).
    bool insertLibraryRow(const QString &type, const QString &uid, const QString &name,
                          const QString &parentUID, int category, bool withCategory);
    bool softDeleteTree(const QString &table, const QString &uid);
    QList<QVariant> newNodeValues(const QString &name, const QString &type, const QString &uid,
                                  const QVariant &category, const QVariant &level,
                                  const QString &parentUID) const;

    // Order helpers (ProjectListModelOrder.cpp).
    bool isLiveRow(const QString &table, const QString &uid);
    bool wouldMakeCycle(const QString &table, const QString &movedUID, const QString &newParentUID);
    bool writeParent(const QString &table, const QString &uid, const QString &parentUID);
    void removeSortOrder(const QString &prefix);
    void saveSortOrder(const QString &prefix, const QString &uid, int sorting);
    QStringList subcontextList(const QString &uid, QSet<QString> &seen);

    // Folding helpers (ProjectListModelFolding.cpp).
    static QStringList readCollapsedList(const char *array, const char *element, const char *countKey,
                                         const QStringList &fallback);
    static void writeCollapsedList(const char *array, const char *element, const char *countKey,
                                   const QStringList &list);

    // Trash helpers (ProjectListModelTrash.cpp).
    QStringList uidColumn(const QString &sql, const QVariantList &values = QVariantList());
    // Sets assignments (with leadingValues bound to its marks) on the tasks
    // of uids, each with its change rows; the number written. Set-based in
    // chunks; a chunk whose statements fail is written row by row, a row
    // that fails is left out with its change rows and the others go on.
    int bulkUpdateTasks(const QStringList &uids, const QString &assignments, const QVariantList &leadingValues);
    int bulkUpdateTasks(QSqlDatabase db, const QStringList &uids, const QString &assignments,
                        const QVariantList &leadingValues);
    // The statement (sql, "%1" where the uid or the list of uids goes) run
    // for uids in chunks, each chunk with the change rows (changetype,
    // table) of its uids; a failing chunk goes row by row as above. The
    // number of uids written.
    int writeWithChangeRowsInChunks(QSqlDatabase db, const QStringList &uids, const QString &sql,
                                    const QVariantList &leadingValues, const QString &changetype,
                                    const QString &table);
    // Deletes the attachments of the tasks that are purged (flag 2), each
    // with its change-log row; the number deleted.
    int removeAttachmentsOfPurgedTasks(QSqlDatabase db, const QStringList &uids);

    QSqlDatabase _db;
    QString _lastSuperUID;
    QString _lastSelectedUID;
    QString _searchstring;
    int _lastOptions = 0;
    QStringList _collapsedFocuses;
    QStringList _collapsedProjects;
    QStringList _collapsedContexts;
    int _authenticationLevel = 0;
    int _fontSizeIndex = 0;
    int _iconStyleIndex = 0;
    bool _includeInbox = false;
    bool _includeTopLevel = false;
    bool _showPaused = true;
    bool _showCanceled = true;
    bool _showCompleted = true;
    int _projectSortOrder = 0;
    int _contextSortOrder = 0;
    int _modelType = 0;
    int _loadCount = 0;
    QString _quickAccessLoader;
    bool _iconColorIsWhite = true;
    ProjectItem *_rootItem = nullptr;
    // Where each uid's row is (its row at each level from the root), read
    // once per shape of the tree: the library's counters look rows up by
    // uid many times a turn. Forgotten when rows come, go or move.
    mutable QHash<QString, QVector<int>> _pathsByUID;
    mutable bool _pathsKnown = false;
    void notePaths(ProjectItem *node, QVector<int> &path) const;
    void forgetPaths() const;
    // Nodes the recounts and the sibling append start from; set by every
    // build (null where the model type has no such node).
    ProjectItem *_inboxItem = nullptr;
    ProjectItem *_projectsItem = nullptr;
    ProjectItem *_contextsItem = nullptr;
    ProjectItem *_archivesItem = nullptr;
    QString _selectedProjectUID;
    QString _lastFingerprint;
    XAPrivateCloudSyncController *_cloud = nullptr;
    // The same controller as the store sees it (set together with it).
    XASyncDispatcher *_cloudDispatcher = nullptr;
    std::unique_ptr<BuildCache> _cache;
};
