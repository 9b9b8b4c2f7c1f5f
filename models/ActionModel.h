#pragma once
// The task model: one list view (a project, a context, a swim lane, a date,
// flag or special list, a matrix quadrant, a dashboard panel or a search) as
// a tree of ActionItem rows read from aiitems on one connection.
//
// A model is built once with its view parameters and never re-parameterised;
// a view that needs other parameters makes a new model. The tree holds task
// rows (the 28 values of the item column layout, all texts), section marker
// rows (27 values, Type "I", one of the "INTERNAL ..." marker uids in column
// 2) and, for repeating tasks, virtual rows standing for an occurrence.
//
// Every statement of the model is composed as text with '?' placeholders and
// runs with its values bound (SQLStatement); table and column names come
// from fixed lists only.
//
// The class is written in several source files, one per concern:
//   ActionModel.cpp             item-model interface, view parameters
//   ActionModelReload.cpp       reloading, lookup by uid, sections
//   ActionModelRefresh.cpp      refreshing after edits with row signals
//   ActionModelQuery.cpp        select list, row reading, view statements
//   ActionModelFilters.cpp      task-kind, date-window and search clauses
//   ActionModelTreeLoader.cpp   the tree loader
//   ActionModelRepeatPass.cpp   rows for occurrences of repeating tasks
//   ActionModelProjects.cpp     project records, names and breadcrumbs
//   ActionModelContexts.cpp     context records and the context links
//   ActionModelCloudUser.cpp    the signed-in cloud user
//   ActionModelOrder.cpp        manual task order
//   ActionModelKanban.cpp       kanban swim lanes and their order
//   ActionModelSQL.cpp          statements, the change-log and dispatch rows
//   ActionModelSetters.cpp      field setters by uid
//   ActionModelCreate.cpp       creating tasks and their context links
//   ActionModelHierarchy.cpp    parent and subtask walks, field getters by uid
//   ActionModelAttachments.cpp  attachments and thumbnails
//   ActionModelAttachmentFiles.cpp  attachments written out as files
//   ActionModelCounts.cpp       counts of lists, durations and date spans
//   ActionModelWalks.cpp        totals, reminders and uid lists of the tree
//   ActionModelColumnEdits.cpp  setData: one column of one loaded task
//   ActionModelLifecycle.cpp    completing, trashing, moving, converting
//   ActionModelTemplates.cpp    duplicating a task with links and attachments
//   ActionModelRepeat.cpp       repeat instances and copies into projects
//   ActionModelProgress.cpp     progress reports
#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QMetaType>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>

#include "models/ListQuery.h"
#include "core/ActionItemValues.h"
#include "core/TaskColumn.h"

class ActionItem;
struct TaskCommandResult;
class QSqlQuery;
class QThread;
class XAKeptStatement;
class XADBRowReader;
class XAPrivateCloudSyncController;
class XASyncDispatcher;

class ActionModel : public QAbstractItemModel
{
    Q_OBJECT
    // The commands check values as setData does (_fieldValueForStatement).
    friend class TaskCommands;
public:
    // View types (the load flag). 2 (a dashboard panel) takes the project
    // branch too; 5 to 8 are the quadrants of the urgency/importance matrix.
    enum LoadFlag {
        LoadByProjectUID = 0,
        LoadByContextUID = 1,
        LoadByDashboardPanel = 2,
        LoadBySharedProjectUID = 3,
        LoadBySwimLane = 4,
        LoadByMatrixImportant = 5,
        LoadByMatrixUrgent = 6,
        LoadByMatrixUrgentAndImportant = 7,
        LoadByMatrixNotFlagged = 8
    };
    Q_ENUM(LoadFlag)

    // Where a drop lands on a row of the task list.
    enum DroppedOnNodeSegment {
        DroppedOnNodeSegmentOnTop = 0,
        DroppedOnNodeSegmentAbove = 1,
        DroppedOnNodeSegmentBelow = 2,
        DroppedOnNodeSegmentOther = 3
    };
    Q_ENUM(DroppedOnNodeSegment)

    // While one lives, the loads of the models made on its thread share
    // their prepared statements (the lanes of a board run one statement
    // with other values). Keep it no longer than the loads and run no
    // events in it: a prepared statement keeps its connection from closing.
    class SharedStatements
    {
    public:
        SharedStatements();
        ~SharedStatements();
        SharedStatements(const SharedStatements &) = delete;
        SharedStatements &operator=(const SharedStatements &) = delete;

    private:
        friend class ActionModel;
        SharedStatements *_outer = nullptr;
        QHash<QString, XADBRowReader *> _readers;   // by connection
    };

    // Sort codes of task lists; open tasks come first in every order but
    // the manual one.
    enum TaskSortOrder {
        TaskSortOrderFlagged = 0,
        TaskSortOrderPriority = 1,
        TaskSortOrderMostRecent = 2,
        TaskSortOrderDueNext = 3,
        TaskSortOrderAlphabetical = 4,
        TaskSortOrderManual = 5,
        TaskSortOrderDueLast = 6
    };
    Q_ENUM(TaskSortOrder)

    // Task-kind filter bits; 0 and 7 filter nothing.
    enum AIDFilterMask {
        AIDFilterAction = 1,
        AIDFilterInformation = 2,
        AIDFilterDecision = 4,
        AIDFilterIntelligentAction = 8
    };
    Q_ENUM(AIDFilterMask)

    // The named roles; display (0) and edit (2) give the index's column.
    enum ItemRoles {
        NameRole = Qt::UserRole + 1,   // 257: column 0
        UIDRole,                       // 258: column 2
        ReviewDTSRole,                 // 259: column 15 as stored
        ReviewDTRole,                  // 260: column 15 as a local QDateTime
        HasChildrenRole                // 261: declared, never answered
    };

    // The reminder record of one task row.
    struct NotificationEvent
    {
        QString uid;
        QString name;
        QString projectUID;
        QString projectName;
        QString comment;
        QDateTime reviewDateTime;
        QDateTime startDateTime;
        QDateTime dueDateTime;
        QDateTime repeatDateTime;
        bool handled = false;
    };

    // A composed statement: text with '?' placeholders and the values bound
    // to them, in placeholder order. Pieces are appended in statement order.
    struct SQLStatement
    {
        QString text;
        QVariantList values;

        SQLStatement &operator<<(const QString &piece)
        {
            separate(piece);
            text += piece;
            return *this;
        }
        SQLStatement &operator<<(const SQLStatement &other)
        {
            separate(other.text);
            text += other.text;
            values += other.values;
            return *this;
        }
        // Appends one placeholder and its value.
        SQLStatement &bind(const QVariant &value)
        {
            text += QLatin1Char('?');
            values.append(value);
            return *this;
        }
        bool isEmpty() const { return text.isEmpty(); }

    private:
        // A word right after a placeholder needs a blank ("?and" is no
        // statement; "'...'and" was one).
        void separate(const QString &next)
        {
            if (!next.isEmpty() && next.at(0).isLetter() && text.endsWith(QLatin1Char('?')))
                text += QLatin1Char(' ');
        }
    };

    // The view parameters (what the list shows and how). The connection is
    // a handle copy (the model never opens or closes it). A non-empty
    // query.uid loads the tree at once.
    ActionModel(QSqlDatabase db, const ListQuery &query);
    ~ActionModel() override;

    // --- Item-model interface ------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    // The index of column 0 of item, the child at row of its parent (as
    // index() gives it, for a caller that walks the items itself).
    QModelIndex indexOfChildItem(int row, const ActionItem *item) const
    {
        return createIndex(row, 0, const_cast<ActionItem *>(item));
    }
    QModelIndex parent(const QModelIndex &index) const override;
    // Children of the row at column 0; an index of another column has none.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- View parameters and state -------------------------------------------
    // A new model (owned by the caller, no cloud controller) with this
    // model's view parameters and the given Recently Completed choice.
    ActionModel *duplicateCoreModel(bool showRecentlyCompleted);
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const;
    QString selectedProjectUID() const;
    QString currentModelUID() const;
    int currentModelType() const;
    QString searchString() const;
    // The review date window of the view (invalid: none).
    QDateTime filterFromDate() const { return fromDate; }
    QDateTime filterTillDate() const { return tillDate; }
    // The sort order (5: by hand) and the duration window in minutes (-1: none).
    int itemSortOrder() const { return sortOrder; }
    int filterMinDuration() const { return durationMin; }
    int filterMaxDuration() const { return durationMax; }
    int subFolderCount() const;
    bool isFlatModel() const;
    void _isFlatModelCheck();
    // Whether the tree loader shows subtasks under their parents in this view.
    bool modelSupportsSubtasks(QString uid, int loadflag) const;
    // The column whose field name is exactly `field`; -1 for any other text.
    static int getColumnFromFieldName(QString field);
    // The field names of the 28 columns, in column order.
    static const QStringList &fieldNames();
    // Writes the subtree to the log stream.
    void dumpTree(ActionItem *item, int depth);

    // --- Reloading, lookup and sections ------------------------------------------
    // Rebuilds the tree from the database inside one model reset.
    void reloadItems();
    // Rebuilds the tree from the database and applies the difference to
    // the loaded tree as row signals (removed, inserted, moved, changed
    // rows), so views keep their scroll position and selection; the result
    // is row for row what reloadItems gives. A difference too big to
    // announce row by row is one model reset.
    void refreshItems();
    // Tells views the layout may have changed (no rows are read).
    void reload();
    // Lets go of every row inside one model reset (a list left for another:
    // its rows need not wait for the next list to be read).
    void releaseRows();
    void reloadIndex(const QModelIndex &index);
    void reloadItemAtIndex(const QModelIndex &index);
    void reloadItemWithUID(QString uid, bool fullReloadIfNotFound);
    void reloadProjectNameForIndexFromDatabase(const QModelIndex &index);
    // The 28 values of a stored task; empty when there is none.
    QList<QVariant> loadItemByUID(QString uid);
    QModelIndex indexForUID(QString uid, QString projectuid) const;
    QModelIndex parseIndexForUID(ActionItem *item, QString uid, QString projectuid) const;
    QModelIndex parseIndexForSectionUID(QString projectuid, ActionItem *item) const;
    QModelIndex sectionHeaderForIndex(const QModelIndex &index) const;
    int nextSectionStartsAtRow(const QModelIndex &index, bool useIndexAsParent) const;
    bool moveRowNoDB(const QModelIndex &sourceParent, int src, const QModelIndex &destinationParent, int dst);
    // Takes one row out of the tree (no database change); always true.
    bool removeRowFromView(int row, const QModelIndex &parent);

    // --- Reading rows --------------------------------------------------------
    // The select list (ending in a blank); the manual-order sub-select binds
    // the list's uid, lane or window keys.
    SQLStatement composeSQLColumns(bool justCount, QString prefix, bool includeManualOrderColumn) const;
    // The 28 values of the row the query stands on.
    static QList<QVariant> buildQListFromDBRecord(const QSqlQuery &query, QString repeatDateOverride);

    // --- Notes of loaded rows ------------------------------------------------
    // A loaded row keeps its note's first kNoteKeptCharacters characters
    // shown (markup not counted): enough for a row's preview. Column 14
    // through data() is always the whole note: a kept text that long may be
    // cut, so the note is read from the file then.
    static const int kNoteKeptCharacters;
    // A model of at least this many top-level rows asks for the heap's free
    // pages to go back to the system when it goes (XAHeapTrim).
    static constexpr int kRowsWorthATrim = 2000;
    // The note of row values as a row keeps it (values unchanged when the
    // note is short).
    static void keepNoteStart(QVector<QVariant> &values);
    static void keepNoteStart(ActionItemValues &values);
    // The note as the row at index keeps it: the whole note, or its start
    // for a long one (for previews; no file read).
    QString keptNote(const QModelIndex &index) const;
    // The whole note of a loaded row (read from the file when the row keeps
    // only its start).
    QString wholeNote(const ActionItem *item) const;

    // --- Tree loader and view statements ---------------------------------------
    void setupModelDataFromDatabase(QSqlDatabase db, ActionItem *parent, QString super_uid,
                                    QString selectedProjectUID, int loadflag, int options,
                                    QString searchstring, QDateTime fromDate, QDateTime tillDate,
                                    int aidflag, int completedflag, int showTaskStructureFlag,
                                    QString scopebarProjectUID, QString scopebarContextUID,
                                    int authenticationLevel, int durationMin, int durationMax);
    SQLStatement composeModelSQL(bool justCount, QString super_uid, QString selectedProjectUID,
                                 int loadflag, int options, QString searchstring,
                                 QDateTime fromDate, QDateTime tillDate, int aidflag,
                                 int completedflag, int showTaskStructureFlag,
                                 QString scopebarProjectUID, QString scopebarContextUID,
                                 int authenticationLevel, int durationMin, int durationMax);

    // --- Filter clauses --------------------------------------------------------
    static SQLStatement composeSQLAIDFilter(int aidflag, QString prefix);
    static SQLStatement composeSQLDateFilter(QString column, QDateTime from, QDateTime till, int completedflag);
    static QDateTime getStartDateTime(QString listUID);
    static QDateTime getEndDateTime(QString listUID);
    static SQLStatement composeSearchSQLClause(QString searchText, QString prefix);
    // Live sub-projects ordered by colorder, name; every descendant (depth
    // first) unless directOnly. A project met twice on a branch ends it.
    QStringList getSubprojectUIDListForProjectUID(QString projectUID, bool directOnly);

    // --- Project records, names and breadcrumbs (ActionModelProjects.cpp) -----------
    // Getters read one column of the aiprojects row (the last row with the
    // uid wins; no row: empty text or 0). Setters write one column with its
    // "UPDATE" change rows and return false (nothing recorded) when the
    // statement failed; an update that matches no row succeeds and is recorded.
    // The seventeen built-in view uids answer category, flag, status and run
    // status without a query (empty text, -1).
    //
    // Display name: the translated title of a special list, else the stored name.
    QString getProjectNameForProjectUID(QString uid, bool shorttext);
    // Names from the top-most ancestor down to the project. A parent chain
    // that returns to a project already on the path ends there.
    QStringList getProjectCrumbListForProjectUID(QString uid);
    QString getProjectParentUIDForProjectUID(QString uid);   // "GLOBAL"/"INTERNAL": ""
    QString getProjectCreatedDTSForProjectUID(QString uid);
    QString getProjectModifiedDTSForProjectUID(QString uid);
    QString getProjectReviewDTSForProjectUID(QString uid);
    QString getProjectStartDTSForProjectUID(QString uid);
    QString getProjectEndDTSForProjectUID(QString uid);
    QString getProjectCommentForProjectUID(QString uid);
    QString getProjectCategoryForProjectUID(QString uid);
    QString getProjectFlaggedForProjectUID(QString uid);
    int getProjectStatusForProjectUID(QString uid);
    int getProjectRunstatusForProjectUID(QString uid);
    int getProjectViewSettingsForProjectUID(QString uid);
    int getProjectHueForProjectUID(QString uid);
    int getProjectDefaultsBehaviourForProjectUID(QString uid);
    // One-character codes of the project's task defaults; anything else "0".
    QString getDefaultTaskTypeForProjectUID(QString uid);
    QString getDefaultTaskPriorityForProjectUID(QString uid);
    QString getDefaultTaskSecurityLevelForProjectUID(QString uid);
    // Refuses (false) an empty uid and uids beginning "GLOBAL" or "INTERNAL".
    bool setProjectNameForProjectUID(QString uid, QString name);
    // Any uid; after a successful write the tree is reloaded, and with
    // invalidatesModel layoutChanged() is emitted.
    bool setProjectTitleForProjectUID(QString title, QString projectuid, bool invalidatesModel);
    // Stored date-time text (read with any offset, written as UTC "+0000");
    // empty text writes NULL; any other text is refused (false, nothing written).
    bool setProjectReviewDTSForProjectUID(QString uid, QString sqldts);
    bool setProjectStartDTSForProjectUID(QString uid, QString sqldts);
    bool setProjectEndDTSForProjectUID(QString uid, QString sqldts);
    // A null or invalid date-time writes NULL.
    bool setProjectReviewDTSForProjectUID(QString uid, QDateTime date);
    bool setProjectStartDTSForProjectUID(QString uid, QDateTime date);
    bool setProjectEndDTSForProjectUID(QString uid, QDateTime date);
    bool setProjectCategoryForProjectUID(QString uid, int category);
    bool setProjectDefaultsBehaviourForProjectUID(QString uid, int value);
    bool setDefaultTaskTypeForProjectUID(QString uid, int value);
    bool setDefaultTaskPriorityForProjectUID(QString uid, int value);
    bool setDefaultTaskSecurityLevelForProjectUID(QString uid, int value);
    bool setProjectStatusForProjectUID(QString uid, int status);
    bool setProjectRunStatusForProjectUID(QString uid, int status);
    bool setProjectViewSettingsForProjectUID(QString uid, int value);
    bool setFlagForProjectUID(QString uid, bool flag);
    bool setProjectCommentForProjectUID(QString uid, QString comment);
    // Replaces the hue bits of viewsettings, keeping the colour code. Writes
    // no change-log row.
    void setProjectHueForProjectUID(QString uid, int hue);
    // A new project row with only uid and name; its uid, or "" when not stored.
    QString createNewProject(QString name);
    // "I" for "GLOBAL"/"INTERNAL" uids, "S" for a joined shared project, else "P".
    QString getProjectTypeForProjectUID(QString uid);
    // The user's member type in a joined shared project (0: read-only);
    // -1 for special uids and projects that are not joined shared projects.
    int getProjectMemberTypeForSharedProjectUID(QString uid);
    // "" not shared; "2" own project with live members; for a joined
    // project its member type digit, or "1".
    QString getProjectShareFlagForProjectUID(QString uid);
    // Special uids exist; otherwise any row with the uid (deleted ones too).
    bool projectExists(QString uid);
    // Whether a task row has the uid (deleted ones too).
    bool taskExists(const QString &uid) { return _rowExists(QStringLiteral("aiitems"), uid); }
    // Of the uids of projects (of contexts when contexts is set), those
    // whose list can no longer be shown: no row, or a deleted one. Special
    // lists are always there.
    QStringList goneListUIDs(const QStringList &uids, bool contexts);
    QString getScopeBarProjectFilterUID() const;
    QString getScopeBarContextFilterUID() const;
    // Hooks the shared read-only test and the task tooltip breadcrumbs to
    // the two operations above (a null model asks a plain model on MASTER).
    static void installProjectLookup();

    // --- Context records (ActionModelContexts.cpp) -----------------------------------
    // Getters read one column of the aicontexts row (the last row wins; no
    // row: "" or 0; soft-deleted contexts answer too). Setters write one
    // column with its "UPDATE" change rows; false when the statement failed.
    QString getContextNameForContextUID(QString uid);
    // The names of many contexts at once, in the order of uids (as the
    // getter above answers each).
    QStringList getContextNamesForContextUIDs(const QStringList &uids);
    QString getContextParentUIDForContextUID(QString uid);  // "GLOBAL"/"INTERNAL": ""
    QString getContextCreatedDTSForContextUID(QString uid);
    QString getContextModifiedDTSForContextUID(QString uid);
    QString getContextFlaggedForContextUID(QString uid);     // "1", "0" or ""
    int getContextTypeForContextUID(QString uid);
    int getContextStatusForContextUID(QString uid);
    int getContextViewSettingsForContextUID(QString uid);
    QString getContextCommentForContextUID(QString uid);
    // The address and location fields of the settings pane (contextTextFields());
    // any other name reads "" and writes nothing (false).
    QString getContextTextFieldForContextUID(QString uid, QString field);
    bool setContextTextFieldForContextUID(QString uid, QString field, QString value);
    static const QStringList &contextTextFields();
    // Live sub-contexts ordered by subject: direct children, or every
    // descendant in pre-order. A context met again on a branch ends it.
    QStringList getSubcontextUIDListForContextUID(QString uid, bool directOnly);
    bool setFlagForContextUID(QString uid, bool flag);
    bool setContextTypeForContextUID(QString uid, int type);
    bool setContextNameForContextUID(QString uid, QString name);
    bool setContextStatusForContextUID(QString uid, int status);
    bool setContextViewSettingsForContextUID(QString uid, int value);
    bool setContextCommentForContextUID(QString uid, QString comment);

    // --- Context links of tasks and projects (ActionModelContexts.cpp) ---------------
    // Link type: "ALL" every type, "" a plain link (stored '' or NULL), else
    // that letter ("R", "A", "C", "I"). Lists hold live links to live contexts.
    QStringList getContextUIDListForActionUID(QString uid, QString type);
    QStringList getContextNameListForActionUID(QString uid, QString type);
    // Triples (context uid, link type as stored, context name): roles first
    // (R, I, C, A), then plain links; by name within one type.
    QList<QStringList> getContextRACIUIDListForActionUID(QString uid, QString type);
    QList<QStringList> getContextRACIUIDListForProjectUID(QString uid, QString type);
    // Names of the linked contexts joined by ", " (no "ALL").
    QString getContextsForUID(QString uid, QString type);
    // Soft-deletes every live link of the context with that type (one
    // "UPDATE" change row each); true when one was removed.
    bool removeContextFromUID(QString contextuid, QString itemuid, QString type);
    bool removeContextFromProjectUID(QString contextuid, QString projectuid, QString type);

    // --- Signed-in cloud user (ActionModelCloudUser.cpp) -------------------------------
    // The logindetails row of the address saved under prefPrivateCloudEmail
    // (compared without case); the first row counts.
    QString getLoginDetailsTag();        // initials of first, middle and last name
    bool loginDetailsHasImage();
    QString loginDetailsBase64Image();  // the stored Base64 text of the picture

    // --- Manual task order (ActionModelOrder.cpp) --------------------------------------
    // Order rows of aiitemsorting: kind aitype ("P" project, "C" context,
    // "I" special list, "S" joined shared project), list uid, window
    // (ai_from/ai_till, empty: none), level (super_uid), the placed uid and
    // its position. Inject positions: 0 before, 1 after, 2 first child,
    // 3 last child of the relative task. Each operation writes all its rows
    // (each with its change rows) in one transaction, or nothing: false then.
    //
    // Renumbers one level of the loaded tree with the injected uids put in
    // place (a group shares one position); stops at the Recently Completed row.
    bool saveManualSortOrderForTasksIn(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                       QStringList inject_uid_list, QString inject_relative_to_uid,
                                       int inject_position);
    // One order row (a new row uid).
    bool saveManualSortOrderInProject(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                      QString super_uid, QString uid, int sorting);
    // The rows of one level of a list (kinds "C" and "I": of the whole list),
    // and with itemUID that task's own rows in the list ("P", "C").
    bool removeManualSortingForTasksIn(QString aitype, QString aitype_uid, QString ai_from, QString ai_till,
                                       QString super_uid, QString itemUID);
    bool removeManualSortingForTasksInProject(QString aiprojects_uid, QString super_uid, QString itemUID);
    bool saveManualSortOrderForTasksInModel(QString aiprojects_uid, QStringList inject_uid_list,
                                            QString inject_relative_to_uid, int inject_position);
    bool saveManualSortOrderForTasksInModel(QString aiprojects_uid, QString inject_uid,
                                            QString inject_relative_to_uid, int inject_position);
    // Every row of one list / every row of the table (library order rows too).
    bool removeManualSortingForProject(QString aiprojects_uid);
    bool removeManualSortingForAllItems();
    // The order rows of the loaded tasks and of alsoUIDs, every list, each
    // a map of its columns (uid, AITYPE, aiprojects_uid, AI_FROM, AI_TILL,
    // super_uid, itemuid, sorting). A drop that writes order takes them
    // before and after, so that undo can give the rows back.
    QVariantList manualOrderRowsOfLoadedTasks(const QStringList &alsoUIDs);
    // What changed between two such readings: the rows gone and the rows new.
    static void manualOrderChange(const QVariantList &before, const QVariantList &after, QVariantList *removed,
                                  QVariantList *added);
    // Deletes the rows of remove (by uid; rows gone meanwhile are skipped)
    // and stores the rows of insert again under new row uids, each with its
    // change-log row, in one transaction. inserted gets the stored rows.
    bool exchangeManualOrderRows(const QVariantList &remove, const QVariantList &insert, QVariantList *inserted);

    // --- Kanban swim lanes and their order (ActionModelKanban.cpp) ----------------------
    // Lanes are aikanbanstreams rows of one project; "INTERNAL SWIMLANE
    // BACKLOG" (or "") stands for the backlog (tasks with kanban_uid NULL or
    // ''), "INTERNAL ADD LIST" for the column that adds a lane. Order rows
    // of aikanbanstreamsorting: "K" a task in a lane, "L" a lane in a project.
    //
    // The backlog, then the live lanes in lane order (unordered ones last).
    QStringList getSwimLaneUIDListForProjectUID(QString projectUID);
    // The same lanes with their names and colour ids, in one statement (the
    // backlog first, named and coloured as getSwimLaneNameForSwimLaneUID
    // and getSwimLaneColorIdForSwimLaneUID give them).
    struct SwimLaneLook {
        QString uid;
        QString name;
        int colorId = 9;
    };
    QVector<SwimLaneLook> getSwimLanesForProjectUID(const QString &projectUID);
    // The project's tasks in the lane (all states); empty for the backlog.
    QStringList getItemsUIDListForSwimLaneInProject(QString swimLaneUID, QString projectUID);
    QString getSwimLaneUIDForTaskUID(QString uid);
    // The colour id; 9 when there is no lane row (the special columns).
    int getSwimLaneColorIdForSwimLaneUID(QString uid);
    QString getSwimLaneNameForSwimLaneUID(QString uid, bool shorttext);
    // A new lane of the project; its uid, or "" when not stored.
    QString addNewSwimLaneForProject(QString swimLaneTitle, QString projectUID);
    // Writes "name" or "color" (laneFields()); any other field is refused.
    bool setSwimLaneFieldForSwimLaneUID(QString uid, QString field, QString name);
    bool setSwimLaneColorIdForSwimLaneUID(QString uid, int colorId);
    static const QStringList &laneFields();
    // Marks the lane removed and moves its tasks to the backlog, together.
    bool removeSwimLaneForSwimLaneUID(QString swimLaneUID);
    // A new top-level or sub task in the lane (the project's task defaults
    // when its defaults behaviour is 2, else "0"; flagged 0); its uid, or ""
    // when not stored or when the lane is no live lane of the project.
    QString addTaskInSwimLane(QString swimLaneUID, QString projectUID, QString title, QString super_uid);
    // The backlog stores NULL; a lane that is no live lane of the task's
    // project is refused (false).
    bool setSwimLaneForTaskUID(QString swimLaneUID, QString taskUID);
    bool saveManualSortOrderInSwimLane(QString aikanbanstreams_uid, QString aikanbanstreams_super_uid,
                                       QString uid, int sorting);
    bool saveSwimLaneSortOrderInProject(QString aikanbanstreams_uid, QString aikanbanstreams_super_uid,
                                        QString uid, int sorting);
    // The card order of a lane. The backlog's rows are those of projectUID's
    // tasks only (empty projectUID: the model's selected project; neither:
    // nothing is removed, false).
    bool removeManualSortingForSwimLane(QString swimLaneUID, QString projectUID = QString());
    bool removeManualSortingForSwimLanesInProject(QString projectUID);
    bool removeManualSortingForAllSwimLanes();
    bool removeManualSortingForAll();

    // --- SQL execution and the change log (ActionModelSQL.cpp) -------------------
    // Every value is bound ('?' placeholders, values in order); table and
    // column names come from fixed lists. A data statement, its change-log row
    // (aisynclog) and, with a cloud controller, its dispatch row (aisyncdispatch)
    // are written in one transaction that nests inside a caller's: the rows only
    // when the statement succeeded, and any failure undoes all of them.
    //
    // Runs a statement without change-log row; true when it ran.
    bool runCommand(QString sql, const QVariantList &values = QVariantList());
    // The first column of the first row; an invalid QVariant when there is no
    // row or the query fails.
    QVariant getValueFromSQL(QString sql, const QVariantList &values = QVariantList());
    // The first column of the last row (the getters by uid read every row and
    // keep the last); an invalid QVariant when there is none.
    QVariant getLastValueFromSQL(const QString &sql, const QVariantList &values = QVariantList());
    // The first column of every row as text, in result order.
    QStringList getStringListFromSQL(const QString &sql, const QVariantList &values = QVariantList());
    // The text with every single quote doubled (for texts that end up inside a
    // quoted literal outside the model's own bound statements).
    static QString escapeString(QString text);
    // The change-log row and, with a cloud controller, the dispatch row of one
    // changed row, together. An empty uid writes nothing (true). Commits only
    // the transaction it opened itself.
    bool addChangeOnTableForUID(QString changetype, QString table, QString uid);
    // A prepared (and bound) data statement, then its change rows for uid.
    bool execWithChangeLog(QSqlQuery &query, const QString &changetype, const QString &table,
                           const QString &uid);
    // The same for a statement text with its values.
    bool runSQLWithChangeLog(const QString &sql, const QVariantList &values, const QString &changetype,
                             const QString &table, const QString &uid);
    // One statement over several rows: change rows for every uid of the list,
    // in list order, all in the statement's transaction.
    bool runSQLWithChangeLogForUIDs(const QString &sql, const QVariantList &values,
                                    const QString &changetype, const QString &table,
                                    const QStringList &uids);

    // --- Field setters by uid (ActionModelSetters.cpp) ---------------------------
    // Each writes one aiitems statement with its "UPDATE" change rows and
    // returns false (no rows, no refresh) when the statement failed. Refresh:
    // full reload, row refresh (the first loaded row of the uid) or none.
    //
    // Re-parents uid (empty super_uid: top level); with projectuid also moves it
    // into that project with the project's share key. Refuses (false) a parent
    // that is the task itself or one of its subtasks. Full reload and
    // layoutChanged() unless disableReload.
    bool setSuperUIDForUID(QString super_uid, QString uid, QString projectuid, bool disableReload);
    // The parent taken from a row (a section header row: top level), inside a
    // reset and layout change of the setter above.
    bool setSuperUIDForUID(const QModelIndex &super_index, QString uid, QString projectuid);
    // Moves uid into projectuid with the project's share key; full reload.
    // Both flags are unused (every caller passes false).
    bool setProjectUIDForUID(QString uid, QString projectuid, bool resetInformOnProgress, bool unused);
    // Writes the share key without change-log row (the caller's move logged
    // the row); always true.
    bool setInformOnProgressForUID(QString informOnProgress, QString uid);
    // Dates as stored date-time text (empty: NULL) or as QDateTime (invalid: NULL).
    bool setReviewDateForUID(QString nextreview, QString uid);          // row refresh
    bool setReviewDateForUID(QDateTime nextreview, QString uid);
    bool setReviewDateForUIDList(QString nextreview, QStringList uids); // no refresh
    bool setReviewDateForUIDList(QDateTime nextreview, QStringList uids);
    // Moves stored tasks into a project (its share key comes along, their
    // kanban lanes are left); one change-log row per task, one transaction,
    // no refresh. False for a project that is not stored.
    bool setProjectUIDForUIDList(QString projectuid, QStringList uids);
    bool setStartDateForUID(QString date, QString uid);                 // no refresh
    bool setStartDateForUID(QDateTime date, QString uid);
    bool setEndDateForUID(QString date, QString uid);                   // no refresh
    bool setEndDateForUID(QDateTime date, QString uid);
    // Minutes as text (empty: NULL).
    bool setDurationForUID(QString duration, QString uid);              // row refresh
    bool setDurationForUIDList(QString duration, QStringList uids);     // no refresh
    bool setCommentForUID(QString uid, QString comment);                // full reload
    bool setFlagForUID(QString uid, int flag);                          // full reload
    bool setPriorityForUID(QString uid, int priority);                  // full reload
    // One aiitems column by its field name (only the 28 known fields; any
    // other name is refused with false). A null value writes NULL, a QDateTime
    // its stored text. Full reload.
    bool setValueForUID(QString uid, QString field, QVariant value);

    // --- Creating tasks (ActionModelCreate.cpp) -----------------------------------
    // aidType: -1 the project's default task type, 0 action, 1 information,
    // 2 decision. url: a link or a "file://" file, attached to the new task.
    // With addToCurrentView the new row goes into the loaded tree (before the
    // first section of its level) and layoutChanged() is emitted once.
    // Each returns the new uid, or an empty text when the task was not stored.
    QString appendRowAsChild(int row, const QModelIndex &parent, int aidType, QString tag, QString url,
                             QString nextReview, QString addToProject, bool addToCurrentView);
    QString appendRowAsSibling(int insertBeforeRow, const QModelIndex &index, int aidType, QString tag,
                               QString url, QString nextReview, QString addToProject, bool addToCurrentView);
    // A task added and never named (its title edit cancelled or ended
    // empty) goes as if it had never been added: its row, the rows that
    // name it (context links, order rows, reminders) and the change-log and
    // dispatch rows of all of them, and its rows in the loaded tree. A task
    // that may have left the machine already (its insert is gone from the
    // dispatch queue, or a Wi-Fi sync ran since) is purged as Empty Trash
    // purges it, with its change rows. Nothing for a task with a name, a
    // note or subtasks. True when the task is gone.
    bool discardUntitledTask(const QString &uid);
    // A task in a given project, without a view (the tree is never touched).
    QString appendRowToCollection(QString collectionUID, QString tag, QString url, QString nextReview,
                                  QString startdts, QString enddts, QString comment, QString superuid);
    // One task per title in a collection, each with the rows
    // appendRowToCollection writes for a plain title, in one transaction
    // level for the whole list (the collection's defaults read once); added
    // runs after each task's rows (in that level). All or nothing: false
    // when a statement failed, and then nothing of the list is stored.
    // uids receives the new tasks' uids in title order.
    bool appendRowsToCollection(const QString &collectionUID, const QStringList &titles,
                                const std::function<void(const QString &uid)> &added, QStringList *uids);
    // Links a context to a task unless it is linked already (with any type);
    // true when the link exists afterwards.
    bool addContextToUID(QString contextuid, QString itemuid, QString type);
    // The project's default contexts / another task's contexts, each with its type.
    void transferDefaultContextsToItemUID(QString projectuid, QString itemuid);
    void transferInheritedContextsToItemUID(QString templatetaskuid, QString itemuid);

    // --- Task hierarchy and field queries (ActionModelHierarchy.cpp) --------------
    // Field getters by task uid: the first column of the last row, as text.
    QString getItemNameForItemUID(QString uid);
    QString getProjectUIDForActionUID(QString uid);
    QString getSuperUIDForActionUID(QString uid);
    QString getCreationDateForItemUID(QString uid);
    QString getReviewDateForItemUID(QString uid);
    QString getDueDateForItemUID(QString uid);
    QString getDurationForItemUID(QString uid);
    // The comment as HTML (a plain-text comment converted).
    QString getItemHTMLCommentForItemUID(QString uid);
    // Direct subtasks: any / open and undeleted / undeleted.
    bool hasSubtasks(QString uid);
    bool hasOpenSubtasks(QString uid);
    bool hasUndeletedSubtasks(QString uid);
    // Every descendant, depth first ("INTERNAL SECTION HEADER": every task of
    // projectuid). A uid met again on its own branch (a parent cycle) ends it.
    QStringList getSubtasksUIDListForTaskUID(QString uid, QString projectuid);
    // The ancestors, nearest first; a cycle ends at the first repeated uid.
    QStringList supertaskListForUID(QString uid);
    bool hasClosedSupertasks(QString uid);
    // Whether dropUID is dropTargetUID or one of its open, undeleted ancestors;
    // false when the chain loops without meeting dropUID.
    bool isUIDSuperOfUID(QString dropUID, QString dropTargetUID);
    QStringList superUIDList();

    // --- Counts (ActionModelCounts.cpp) --------------------------------------------
    // How many tasks the list with these parameters would show (the other
    // view parameters come from this model): each uid of the list's rows once,
    // in project, context and "GLOBAL" lists a stored repeat instance's
    // template once more, and in the next-steps list with a window (review
    // scope bit 1) every free occurrence of a repeating task.
    // The query's list and filters are counted: superUID, uid, loadFlag,
    // options, searchString, the date and duration windows, aidFilter,
    // completedFlag, structureFlag and the scope bar's project and context.
    int getCountForModel(const ListQuery &query);
    // The view parameters getCountForModel takes from the model, to count
    // as this model does on another connection (a worker's own):
    // countingModel() makes a model of no list with them there.
    struct CountSettings {
        int sortOrder = 0;
        int authenticationLevel = 0;
        int inPlaceSubfolders = 0;
        int reviewScope = 7;
        int showRepeatTemplates = 0;
        bool showRecentlyCompleted = true;
        QString swimLaneUID;
        int rowLimit = -1;
        QMap<QString, int> searchFilters;
        int groupingStyle = 0;
    };
    CountSettings countSettings() const;
    static ActionModel *countingModel(QSqlDatabase db, const CountSettings &settings);
    // Open, undeleted tasks with startDuration <= duration <= endDuration (minutes).
    int getItemCountForDuration(int startDuration, int endDuration);
    // Open, undeleted tasks whose refField ("review_dt", "start_dt" or
    // "end_dt"; any other name counts 0) lies in [startSpan, endSpan).
    int getItemCountForTimespan(QString refField, QDateTime startSpan, QDateTime endSpan);
    // The same for several spans [first, second) with one statement; a span
    // without both ends counts 0.
    QList<int> getItemCountsForTimespans(const QString &refField, const QList<QPair<QDateTime, QDateTime>> &spans);
    // For each window (start, end): how many rows the list of query with
    // that window shows (getCountForModel of it), with one read of the
    // repeating tasks for all of them (the date buttons). An invalid
    // window counts 0.
    QList<int> getCountsForWindows(const ListQuery &query, const QList<QPair<QDateTime, QDateTime>> &windows);
    // Occurrences of one repeating task in one list window at most.
    static constexpr int kMaxOccurrencesPerWindow = 500;

    // --- Rows of repeating tasks (ActionModelRepeatPass.cpp) ---------------------------
    // What one repeating task shows in one list window: the day lists, My
    // Day, the dashboard's date panels, the date buttons' counts and the
    // badge all take it from here. occurrences: a row each (in date order);
    // occurs: the window holds an occurrence, done or not; showsTask: the
    // task itself on its review date (only when no occurrence lies on that
    // day, as that day's own list has it). A window with a start and an end
    // gives each occurrence in it that has no stored instance (its repeat_dt
    // text in stored); the overdue window (isOpenStart) at most the task's
    // last occurrence before its end, when that one has none; a window
    // without an end the first occurrence from its start without one.
    struct RepeatRows {
        QList<QDateTime> occurrences;
        bool occurs = false;
        bool showsTask = false;
    };
    static RepeatRows repeatRowsInWindow(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                         const QDateTime &review, const QDateTime &from, const QDateTime &till,
                                         const QSet<QString> &stored);
    // Whether a window's start is open: none, or 1 January 1901 (the
    // overdue list's).
    static bool isOpenStart(const QDateTime &from);
    // A repeating task of a list window (its row values) and its rows there.
    struct RepeatTask {
        ActionItemValues values;
        RepeatRows rows;
    };
    // A list window as the list is given it (till: a day's end or a moment).
    struct RepeatWindow {
        QDateTime from;
        QDateTime till;
    };
    // The repeating tasks each window's list takes in (live ones the span of
    // which meets the window, or whose review date lies in it, within the
    // completion filter, the level and the scope bar), in the order of
    // their rows, with their rows; the tasks are read once for all windows.
    // *ok false when the read failed. Without wholeRows a task's values hold
    // only what the rule reads (uid, start, due, review date and rule), for
    // counting.
    QList<QList<RepeatTask>> readRepeatTasks(QSqlDatabase db, const QList<RepeatWindow> &windows, int completedflag,
                                             int authenticationLevel, const QString &scopebarProjectUID,
                                             const QString &scopebarContextUID, bool *ok = nullptr,
                                             bool wholeRows = true);
    // Whether a load of this model with these parameters runs the repeat
    // pass of the next-steps list.
    bool runsRepeatPass(const QString &selectedProjectUID, int loadflag, const QDateTime &fromDate,
                        const QDateTime &tillDate) const;
    // The view parameters this model was made with.
    ListQuery listQuery() const;

    // --- Walks over the loaded tree (ActionModelWalks.cpp) ---------------------------
    // Every row index below index (the index itself first when valid; an
    // invalid index walks from the root), depth first, column 0.
    QModelIndexList flatListOfAllIndexes(const QModelIndex &index);
    // The Recently Completed marker rows at or below index.
    QModelIndexList listOfAllRecentlyCompletedIndexes(const QModelIndex &index);
    // Minutes of the row of index (invalid: the root) and its descendants;
    // "D:H:M" texts are converted, any other text that is no whole number counts 0.
    int totalDuration(const QModelIndex &index);
    int parseIndexForTotalDuration(ActionItem *item);
    // Duration-weighted progress of the whole tree (index is not looked at);
    // a completed row counts 100 %.
    int totalProgressPercent(const QModelIndex &index);
    // Duration -> percent, one entry per row with a positive duration.
    QMultiMap<int, int> parseIndexForTotalProgressPercent(ActionItem *item);
    // One reminder record per row with a uid, depth first; rich-text
    // comments as plain text.
    QList<NotificationEvent> getNotificationListForModel();
    QList<NotificationEvent> notificationListForModel(ActionItem *item);
    // The names of the projects of the rows below item (as
    // getProjectNameForProjectUID(uid, true) gives them), stored names read
    // in one statement.
    QHash<QString, QString> projectNamesForRows(ActionItem *item);
    // Uid / project uid columns of every row: duplicates removed (get...)
    // or kept (the workers below an item).
    QStringList getItemsUIDListForModel();
    QStringList itemsUIDListForModel(ActionItem *item);
    QStringList getProjectsUIDListForModel();
    QStringList projectsUIDListForModel(ActionItem *item);
    // Live contexts linked (plain links, or every link type) to the rows.
    QStringList getContextsUIDListForModel(bool includeRoleLinks);
    // Both lists above from one walk of the rows.
    void getProjectsAndContextsUIDListsForModel(bool includeRoleLinks, QStringList *projects, QStringList *contexts);
    // Live contexts linked to these tasks, in the tasks' order (the rows'
    // uids as a walk of them gave them).
    QStringList getContextsUIDListForTasks(const QVector<QString> &taskUIDs, bool includeRoleLinks);
    // The contexts linked (every link type) to the loaded rows, read where
    // the rows were read (a worker that loaded the list), for the scope bar
    // of the list's first layout; takeContextsOfRows hands them out once
    // (false when none were read, or they were taken).
    // The names of the rows' projects (getProjectNameForProjectUID, long
    // form) are read with them and handed out once the same way.
    void readContextsOfRows();
    // Files every row under its uid now (indexForUID's table, else built on
    // its first call): a list read on a worker is indexed there.
    void prepareRowIndex() const;
    bool takeContextsOfRows(QStringList *contexts);
    bool takeProjectNamesOfRows(QHash<QString, QString> *names);
    // The connection the model reads.
    QSqlDatabase database() const { return db; }
    // A model loaded on a worker's connection goes to the thread that shows
    // it: the statements it kept on that connection go, it belongs to
    // `thread` and reads and writes on `connection` from now on. Called on
    // the worker, before its connection closes.
    void handOver(QSqlDatabase connection, QThread *thread);

    // --- Column edits (ActionModelColumnEdits.cpp) ------------------------------------
    // Writes value into the index's column of the stored task (the row's uid)
    // and of the loaded row, with its "UPDATE" change rows; a null value
    // writes NULL, a QDateTime its stored text, an invalid QVariant is refused
    // (false). The role is not consulted. Emits dataChanged once, for columns
    // 0 to 21 of the row (to the edited column when that lies further),
    // updates the loaded virtual repeat rows of a repeating task, then
    // repeatPatternChanged() (start, end, repeat) or reviewDateChanged()
    // (review date).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // While setData announces its row (dataChanged), the column it wrote;
    // -1 at any other time (a row read again, a reload).
    int columnBeingWritten() const { return _columnBeingWritten; }
    // The field of a column (the inverse of getColumnFromFieldName); a null
    // text outside 0 to 27.
    static QString getFieldNameFromColumn(int column);
    // Writes value into column of every virtual repeat row of uid below item
    // (no database change, no signal).
    void updateVisibleRepeatInstances(ActionItem *item, QString uid, int column, const QVariant &value);

    // --- Results of task commands (ActionModelCommandResults.cpp) ---------------------
    // Shows what a TaskCommands command stored: the loaded rows of each
    // written task take the result's values, one dataChanged per changed row
    // (a generated occurrence of a repeat template takes them silently, as
    // setData's do); a result that may change which rows the list holds
    // (trash, restore, move) refreshes those rows as a setter's edit does.
    // Then repeatPatternChanged() or reviewDateChanged() when a date or rule
    // was written. Nothing is read back from the database for in-place rows.
    void applyCommandResult(const TaskCommandResult &result);
    // Who reads the whole list again when a command's result needs it
    // (returns false to have the model read it itself, at once). While that
    // reading is under way the written rows show the result's values.
    void setWholeListReader(std::function<bool()> reader) { _wholeListReader = std::move(reader); }

    // --- Completing, trashing, moving and converting (ActionModelLifecycle.cpp) ------
    // Each writes its update with one "UPDATE" change row, only when the
    // update ran; the tree is not touched (callers reload) unless noted.
    void checkAndMarkAsDeleted(QString uid);        // only a task not in the trash
    void undeleteItem(QString uid);
    void checkAndMarkAsCompleted(QString uid);      // only an open task
    // completionDate: stored date-time text; empty: now.
    void completeItem(QString uid, QString completionDate);
    // True when the task was not open and has been reopened.
    bool uncompleteItem(QString uid);
    // "GLOBAL DELETED" sets the trash flag, "GLOBAL COMPLETED" completes,
    // any other uid moves the task there, open and out of the trash.
    bool moveAIItemToAIProject(QString rowuid, QString projectuid);
    // A new project from the task (name and defaults); its descendants move
    // into it (direct subtasks to its top level), the task goes to the
    // trash; one reload when there were descendants. All or nothing: the
    // project's uid, or "" when nothing was stored.
    QString convertUIDToProject(QString uid);
    // Trashes the task of every row of the range and removes the rows; when a
    // trash write fails, false and every row stays.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // --- Trashing many tasks at once (ActionModelTrash.cpp) ---------------------------
    // Every task of uids with its whole subtree to the trash in one
    // transaction, each task after its subtasks (depth first), in the order
    // given; only tasks not in the trash are written, each with its "UPDATE"
    // change row. visited: every uid walked (repeats included), in that
    // order; written: the uids stored. False: nothing written.
    bool moveSubtreesToTrash(const QStringList &uids, QStringList *visited = nullptr, QStringList *written = nullptr);
    // The project uids of the stored tasks among uids, each once; and the
    // project uid of each stored task.
    QStringList getProjectUIDListForActionUIDs(const QStringList &uids);
    QHash<QString, QString> getProjectUIDsForActionUIDs(const QStringList &uids);
    // getContextUIDListForActionUID(uid, "ALL") of each uid, one after the other.
    QStringList getContextUIDListForActionUIDs(const QStringList &uids);
    // Takes every row of the (just trashed) tasks out of the loaded tree with
    // row signals, so it equals a fresh load; false, with nothing changed,
    // for lists whose rows depend on more than the rows themselves (the
    // caller loads them again).
    bool removeTrashedRows(const QStringList &uids);

    // --- Copies from templates (ActionModelTemplates.cpp) ------------------------------
    // A copy of the task templateUID (every column, a new uid, created now)
    // right after the row of index (invalid index: at the end of the top
    // level), with the template's context links per type and its attachments.
    // The new uid, or "" when nothing was stored. row is not used.
    QString appendRowAsSiblingUsingTemplate(int row, const QModelIndex &index, QString templateUID);
    // Links of one type ("" plain, "R", "A", "C", "I", "ALL") to live contexts.
    void transferTemplateContextsToItemUID(QString templateUID, QString itemUID, QString type);
    // Every attachment row (deleted ones too), as live copies.
    void transferTemplateAttachmentsToItemUID(QString templateUID, QString newuid);

    // --- Repeat instances and copies (ActionModelRepeat.cpp) ---------------------------
    // Stores the occurrence of a virtual repeat row as a subtask of its
    // template (review date = the occurrence, no dates, no rule) with the
    // template's context links; the row then shows the stored instance.
    bool createRepeatPatternInstance(const QModelIndex &index);
    // The row of one occurrence of a repeating task (its occurrence text as
    // repeat_dt holds it): the generated row, or the row of the instance
    // stored for it; invalid when the list shows neither. The generated rows
    // of a task all carry its uid, so a uid alone finds the first of them.
    QModelIndex indexForOccurrence(const QString &templateUID, const QString &occurrence) const;
    // The occurrence a row shows when it is a generated occurrence of a
    // repeating task (its repeat_dt text); empty for every other row.
    // Any task model's row (the list's, a lane's or a panel's).
    static QString occurrenceAt(const QModelIndex &index);
    // A copy of the task in projectuid (no lane, progress or links); its uid,
    // or "" when nothing was stored.
    QString copyAIItemToAIProject(QString uid, QString projectuid, bool detachFromSuper, bool resetState,
                                  bool resetInformOnProgress);

    // --- Progress reports (ActionModelProgress.cpp) -------------------------------------
    // Stores a report (with its "INSERT" change rows) and, when the task has
    // a row in this model, sets its percentage through setData.
    bool addProgressForUID(QString uid, QString processedby, QString results, QString nextsteps, int progress);
    // The newest report of the task by column name; empty when none.
    QVariantMap getLastProgress(QString uid);

    // --- Attachments and thumbnails (ActionModelAttachments.cpp) -------------------
    // A "file://" path (any case; percent-encoding resolved) attaches the file
    // (at most XATheme::maxAttachmentSizeAllowed() bytes), any other text a
    // link. A file not there yet is waited for (5 x 1 s, the event loop keeps
    // running). False with lastAttachmentError on failure.
    bool addAttachmentToUID(QString path, QString uid, int retry);
    bool addURLAttachmentToUID(QString url, QString uid);
    // Bytes held in memory under att_type ("PictureMemo" also makes the
    // thumbnail when the task has none); false for empty data.
    bool addImageToUID(QByteArray data, QString itemuid, QString att_type, QString link);
    // Stores a PNG thumbnail covering 512 x 512 (an extreme aspect ratio is
    // cropped around its centre to 4:1 first; a picture whose format cannot
    // decode at a reduced size is refused above 128 megapixels); true when stored.
    bool setThumbnailFromImageForUID(QByteArray image, QString uid);
    // Makes no thumbnail; always false (web pages are rendered by the view).
    bool setThumbnailFromURLForUID(QString url, QString uid);
    bool isThumbnailSetForTaskUID(QString uid);
    QImage getThumbnailForTaskUID(QString uid);
    void removeThumbnailForTaskUID(QString uid);
    // Deletes one attachment; the "DELETE" change rows only when the delete ran.
    bool removeAttachment(QString uid);
    int getAttachmentCountForUID(QString uid, bool includeThumbnails);
    QStringList getAttachmentListForUID(QString uid, bool filesOnly);
    QString getAttachmentNamesForUID(QString uid);
    // Display objects (DataObject, no parent: the caller owns them).
    QList<QObject *> getAttachmentNameListForUID(QString uid, bool includeThumbnails);
    QString getAttachmentLinkForUID(QString uid);
    QString getAttachmentLinkForAttachmentUID(QString uid);
    QString getAttachmentTypeForAttachmentUID(QString uid);
    QImage getAttachmentAsImageForAttachmentUID(QString uid);
    QVariant getAttachmentForUID(QString uid);

    // --- Writing attachments to files (ActionModelAttachmentFiles.cpp) ---------------
    // Writes the attachment (a link as a ".webloc" property list, anything
    // else its decoded bytes) under a made-up name that is not taken yet
    // ("Picture_", "Voice_", "URL_", ... + a UTC stamp; a file keeps its own
    // name or extension; " (n)" before the extension on a collision). The
    // path written, or "" when there is no such attachment or a file could
    // not be written (a file not written whole is removed). createTempFile
    // is not used.
    QString saveAttachmentToTempForUID(QString uid);
    QString saveAttachmentToFolderForUID(QString uid, QString folder, bool createTempFile);
    // Writes the attachment to exactly path, replacing a file there in one
    // step (written beside it, then renamed over it: a failed write leaves
    // the old file as it was); false when there is no such attachment or
    // the file could not be written.
    bool saveAttachmentToPathForUID(QString uid, QString path);

    // How the waits for a file that is not there yet are spent (tests inject
    // their own); the default runs the event loop for the given time.
    using AttachmentWaitFunction = std::function<void(int milliseconds)>;
    static void setAttachmentWaitFunction(AttachmentWaitFunction wait);

    // Text of the last failed attachment insert; callers show and empty it.
    QString lastAttachmentError;

signals:
    void repeatPatternChanged();
    void reviewDateChanged();

private:
    int _columnBeingWritten = -1;
    std::function<bool()> _wholeListReader;
    struct LoadCache;
    enum class SubtaskLevels { Given, All };

    // With countWindows (a date list counted over several windows, each with
    // a start and an end): one unordered statement for all of them, each row
    // followed by one flag per window, true where that window's list has it,
    // or (_countWindowsByDates) by its review, start and due dates and repeat.
    SQLStatement _composeModelSQL(bool justCount, const QString &super_uid, const QString &selectedProjectUID,
                                  int loadflag, const QString &searchstring, const QDateTime &fromDate,
                                  const QDateTime &tillDate, int aidflag, int completedflag,
                                  int showTaskStructureFlag, const QString &scopebarProjectUID,
                                  const QString &scopebarContextUID, int authenticationLevel,
                                  int durationMin, int durationMax, SubtaskLevels levels,
                                  const QList<QPair<QDateTime, QDateTime>> *countWindows = nullptr);
    // Whether a list reads its rows by a date window (the next steps and the day lists).
    static bool _isDateList(const QString &uid);
    // Whether the windows of a date list counted together are told apart in
    // code by the rows' dates (the next steps of open or of completed tasks,
    // every window with a start and an end) rather than by a flag per window
    // in the statement.
    bool _countWindowsByDates(const QString &selectedProjectUID, int completedflag,
                              const QList<QPair<QDateTime, QDateTime>> &windows) const;
    // The part of a date list's statement its window decides: the date
    // filter and, with repeatExclusion, leaving out the repeating tasks the
    // repeat pass takes in.
    SQLStatement _dateListWindowClause(const QString &super_uid, const QString &selectedProjectUID, int loadflag,
                                       const QDateTime &fromDate, const QDateTime &tillDate, int completedflag,
                                       bool repeatExclusion) const;
    // Runs a full-form select on db and appends its rows (at most maxRows
    // when not negative); false when the statement failed. Within a load the
    // statement is prepared once per text. The rows keep the start of a
    // long note (keepNoteStart).
    bool _runRows(QSqlDatabase db, const SQLStatement &statement, QList<ActionItemValues> &rows, int maxRows);
    QSqlQuery *_preparedQuery(QSqlDatabase db, const QString &text);
    // A new forward-only statement prepared on db; null (logged) when it
    // cannot be prepared. The caller owns it.
    static QSqlQuery *_newPreparedQuery(QSqlDatabase db, const QString &text);
    // Runs a statement the edits of this model ask again and again (the
    // row order comparison, the read of one task row), kept prepared with
    // the model (XAKeptStatement: prepared again when its connection was
    // reopened), with values bound in order. The query to read the rows
    // from, null when it could not run. Callers finish() it after reading.
    QSqlQuery *_runKept(QSqlDatabase db, const QString &text, const QVariantList &values);
    // The uids among `uids` that are super_uid of at least one row.
    QSet<QString> _uidsWithSubtasks(QSqlDatabase db, const QStringList &uids);
    // Rows of `super_uid` below the ordinary list of `project`, read for the
    // whole list at once when the list's top level was loaded in this reload.
    const QList<ActionItemValues> *_batchedSubtaskRows(const QString &project, int loadflag,
                                                      const QString &super_uid);
    void _loadRecentlyCompleted(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                const QString &searchstring, const QDateTime &fromDate,
                                const QDateTime &tillDate, int authenticationLevel);
    // The repeat pass: virtual rows for free occurrences of repeating tasks.
    void _addRepeatingRows(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                           int loadflag, QDateTime fromDate, QDateTime tillDate, int completedflag,
                           const QString &scopebarProjectUID, const QString &scopebarContextUID,
                           int authenticationLevel);
    // The repeating tasks whose span overlaps from..till or whose review
    // date lies in it (a condition on aiitems' columns, never NULL).
    static SQLStatement _repeatTemplateCondition(const QDateTime &from, const QDateTime &till);
    // Whether the repeat pass of a load with these parameters takes in the
    // repeating tasks (the next-steps list with its pass, a dashboard date
    // panel): their own rows are then left out of the list's statement.
    bool _passTakesRepeatingTasks(const QString &selectedProjectUID, int loadflag, const QDateTime &fromDate,
                                  const QDateTime &tillDate) const;
    // Repeat pass and count: the live repeating tasks whose span overlaps
    // from..till or whose review date lies in it (full select list).
    SQLStatement _repeatTemplateSQL(const QDateTime &from, const QDateTime &till, int completedflag,
                                    int authenticationLevel) const;
    // The occurrences of a rule in from..till, in order; every day after an
    // occurrence can hold the next one. An invalid start counts from today 00:00.
    static QList<QDateTime> _occurrencesInWindow(const QDateTime &start, const QDateTime &end,
                                                 const QString &repeat, const QDateTime &from,
                                                 const QDateTime &till);
    // Whether the task itself stands on its review date in from..till: the
    // date lies in the window and its day holds no occurrence of the task,
    // whatever the rest of the window holds, so that every list holding
    // that day shows what the day's own list shows.
    static bool _showsTaskOnReview(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                   const QDateTime &review, const QDateTime &from, const QDateTime &till);
    // The last occurrence before `before` (strictly), or invalid: searched
    // back from it, a few steps of the rule first, then four times as far.
    static QDateTime _lastOccurrenceBefore(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                           const QDateTime &before);
    // The first occurrence from `from` on without a stored instance (*occurs
    // set when any was met), or invalid.
    static QDateTime _firstOpenOccurrence(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                          const QDateTime &from, const QDateTime &till, const QSet<QString> &stored,
                                          bool *occurs);
    // Starts reading the repeating tasks of the next-steps window on a
    // worker with a connection of its own to db's file, for the pass of the
    // load under way (none when no worker sees what db sees).
    void _readRepeatTasksLater(QSqlDatabase db, const QDateTime &from, const QDateTime &till, int completedflag);
    struct RepeatRead;
    std::shared_ptr<RepeatRead> _pendingRepeatRead;
    // The rows' contexts read with them (readContextsOfRows).
    QStringList _contextsOfRows;
    bool _contextsOfRowsRead = false;
    QHash<QString, QString> _projectNamesOfRows;
    bool _projectNamesOfRowsRead = false;
    // The repeat_dt texts of the stored instances of each template uid.
    QHash<QString, QSet<QString>> _storedRepeatDates(QSqlDatabase db, const QStringList &templateUIDs);
    // The model index of a row item (invalid for the root).
    QModelIndex _indexForItem(ActionItem *item) const;
    // Repeat instances and copies: the values of the copied columns of uid
    // (empty when there is no row) and the insert of a copy with its
    // "INSERT" change rows.
    QVariantList _readCopiedColumns(const QString &uid);
    bool _insertCopiedRow(const QVariantList &values, const QStringList &extraColumns,
                          const QVariantList &extraValues, const QString &newUID);
    ActionItem *_appendSectionRow(ActionItem *parent, const QString &title, const QString &markerUID,
                                  const QString &groupUID);
    QList<QVariant> _readTaskRow(QSqlDatabase db, const QString &uid);
    void _collectSubprojects(const QString &projectUID, bool directOnly, QStringList &out, QSet<QString> &seen);
    void _collectSubcontexts(const QString &uid, bool directOnly, QStringList &out, QSet<QString> &seen);
    // Order rows: deletes the rows whose uids the select (bound values)
    // gives, one "DELETE" change row per uid, in one transaction.
    bool _deleteOrderRows(const QString &table, const QString &selectSql, const QVariantList &values);
    // Whether lane is a live lane of projectUID.
    bool _isLiveLaneOfProject(const QString &lane, const QString &projectUID);
    static bool isSectionStart(const QString &uid);
    // Writers: an update of the stored task uid with its "UPDATE" change
    // rows, in one transaction; false with nothing written when the
    // statement failed or no row has the uid.
    bool _runTaskUpdate(const QString &sql, const QVariantList &values, const QString &uid);
    // Trashes a live task with its change rows; true also when there is
    // nothing to trash (no such live task), false when the write failed.
    bool _markAsDeleted(const QString &uid);
    // The children of every task in the subtrees below uids, in stored order.
    QHash<QString, QStringList> _childrenOfSubtrees(const QStringList &uids, bool *ok);
    // Whether a row with the uid is stored in table ("aiitems" or "aiprojects").
    bool _rowExists(const QString &table, const QString &uid);
    // The value of a task field as it is bound: NULL for a null value or an
    // empty text, dates as stored text, numbers and rules checked. False (the
    // value is refused) for an unreadable date, number, duration or rule.
    static bool _fieldValueForStatement(const QString &field, const QVariant &value, QVariant *bound);
    // Writers: the row refresh of a setter (the first loaded row of uid).
    void _refreshRowForUID(const QString &uid);
    // Writers: what a setter that changed `fields` of uid shows: the rows of
    // uid re-read in place when no field decides which rows the list shows
    // or their order, the row moved to its new place when only the order
    // changes, else refreshItems().
    void _refreshAfterEdit(const QString &uid, const QStringList &fields);
    // Refresh helpers (ActionModelRefresh.cpp).
    enum class EditEffect { RowsOnly, Order, Rows };
    EditEffect _editEffect(const QStringList &fields) const;
    // Whether a condition of the list's statements tests the field.
    bool _listConditionsMention(const QString &field) const;
    bool _moveRowToSortedPlace(ActionItem *item);
    // The place uid takes among the task rows of parentItem (skip left
    // out) in list order; -1 when the list's order cannot tell.
    int _sortedPlace(ActionItem *parentItem, const QString &uid, const ActionItem *skip);
    // After an edit of only the completion or trash flag of uid: the row
    // removed, inserted or moved and the Recently Completed section read
    // again, so the tree equals a fresh load; false (nothing changed) where
    // the list needs refreshItems() (ActionModelRefreshMembership.cpp).
    bool _refreshMembershipInPlace(const QString &uid, const QStringList &fields);
    void _refreshRecentlyCompletedSection();
    void _reconcileChildren(ActionItem *oldParent, ActionItem *newParent, const QModelIndex &parentIndex);
    static int _differenceSize(ActionItem *oldParent, ActionItem *newParent, int limit);
    // The sort columns of the list's rows on "aiitems ai" (after " order
    // by ", without the row-id tie-break); comparable tells whether a row can
    // be placed by comparing it with two of its siblings (not in a search,
    // the manual order or a grouped list).
    QString _shownOrderColumns(bool *comparable = nullptr) const;
    void _loadTreeInto(ActionItem *root);

    // --- Rows by uid: every row of a uid, first row first (pre-order) ----------
    // Built on first need from the tree; row signals and resets keep it true.
    const QVector<ActionItem *> &_rowsForUID(const QString &uid) const;
    void _invalidateRowIndex() const;
    void _buildRowIndex() const;
    void _indexSubtree(ActionItem *item) const;
    void _unindexSubtree(ActionItem *item) const;
    // Adds one row (already in the tree) at its pre-order place among its uid's rows.
    void _indexRow(ActionItem *item) const;
    // Re-keys the rows of a changed range whose uid changed.
    void _rekeyRows(const QModelIndex &topLeft, const QModelIndex &bottomRight) const;
    void _watchRowIndex();
    static bool _precedes(const ActionItem *a, const ActionItem *b);
    // "update aiitems set <setClause> where uid in (...)" over uids (in chunks
    // of bound uids) with one change-log row per stored task, in one
    // transaction. Uids of no task are passed over; false when none of the
    // uids names a task (nothing written), true for an empty list.
    bool _updateUIDList(const QString &setClause, const QVariantList &setValues, const QStringList &uids);
    // Puts a new row into the loaded tree (position -1: before the first
    // section of that level, else at its end) and keeps
    // persistent indexes on their rows; no signal.
    void _insertTreeRow(ActionItem *parent, int position, const QList<QVariant> &values);
    // The same inside one layout change; a null parent only signals.
    void _showNewTaskRow(ActionItem *parent, int position, const QList<QVariant> &values);
    // The insert of appendRowAsChild/appendRowAsSibling with its change rows and
    // context links, in one transaction; false when nothing was stored.
    struct NewTaskValues;
    bool _insertNewTask(const NewTaskValues &values);
    // The end of a task insert statement (asks for the new row id where the driver cannot tell it).
    QString _insertStatementEnd() const;

    QSqlDatabase db;
    ActionItem *rootItem = nullptr;
    XAPrivateCloudSyncController *cloudController = nullptr;
    // The same controller as the store sees it (set together with it).
    XASyncDispatcher *cloudDispatcher = nullptr;
    QString _selectedProjectUID;
    int loadflag = 0;
    QDateTime fromDate;
    QDateTime tillDate;
    int aidflag = 7;
    int completedflag = 1;
    int showTaskStructureFlag = 0;
    int inPlaceSubfolders = 0;
    QString scopebarProjectUID;
    QString scopebarContextUID;
    int authenticationLevel = 0;
    int reviewScope = 7;
    int groupingStyle = 0;
    int durationMin = -1;
    int durationMax = -1;
    int showRepeatTemplates = 0;
    bool showRecentlyCompleted = true;
    QString swimLaneUID;
    int rowLimit = -1;
    QString _searchString;
    QMap<QString, int> searchFilters;
    int sortOrder = 0;
    bool _flatModel = true;
    int _subFolderCount = 0;

    // Set while reloadItems rebuilds the tree: row changes inside the reset
    // are not announced on their own.
    bool _resetting = false;
    // Statements and subtask rows reused within one load (null outside it).
    LoadCache *_loadCache = nullptr;
    // Statements kept by _runKept, by text.
    QHash<QString, XAKeptStatement *> _keptStatements;

    // Rows by uid (see _rowsForUID) and the uid each indexed row was filed under.
    mutable QHash<QString, QVector<ActionItem *>> _rowsByUID;
    mutable QHash<const ActionItem *, QString> _uidOfRow;
    mutable bool _rowIndexValid = false;
    // Set while reload() signals a layout change that moves no row.
    bool _layoutOnly = false;

    // Uids whose subtasks were loaded in the current reload of this model
    // (emptied by every reloadItems); each model walks on its own.
    QSet<QString> treestack_;
};

Q_DECLARE_METATYPE(ActionModel::NotificationEvent)
