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
//   ActionModelQuery.cpp        select list, row reading, view statements
//   ActionModelFilters.cpp      task-kind, date-window and search clauses
//   ActionModelTreeLoader.cpp   the tree loader
//   ActionModelRepeatPass.cpp   rows for occurrences of repeating tasks
//   ActionModelProjects.cpp     project and context read helpers
#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class ActionItem;
class QSqlQuery;
class XAPrivateCloudSyncController;

class ActionModel : public QAbstractItemModel
{
    Q_OBJECT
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

    // The view parameters, in order. The connection is a handle copy (the
    // model never opens or closes it). A non-empty selectedProjectUID loads
    // the tree at once.
    ActionModel(QSqlDatabase db, QString selectedProjectUID, int loadflag, QString searchString,
                QDateTime fromDate, QDateTime tillDate, int aidflag, int completedflag,
                int showTaskStructureFlag, QString scopebarProjectUID, QString scopebarContextUID,
                int sortOrder, int authenticationLevel, int inPlaceSubfolders, int reviewScope,
                int durationMin, int durationMax, int showRepeatTemplates,
                bool showRecentlyCompleted, QString swimLaneUID, int rowLimit,
                QMap<QString, int> searchFilters, int groupingStyle);
    ~ActionModel() override;

    // --- Item-model interface ------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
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
    // Tells views the layout may have changed (no rows are read).
    void reload();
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

    // --- Project and context read helpers -----------------------------------------
    QString getProjectNameForProjectUID(QString uid, bool shorttext);
    QString getContextNameForContextUID(QString uid);
    QStringList getSubcontextUIDListForContextUID(QString uid, bool directOnly);
    QStringList getContextUIDListForActionUID(QString uid, QString type);
    int getProjectDefaultsBehaviourForProjectUID(QString uid);
    QString getDefaultTaskTypeForProjectUID(QString uid);
    QString getDefaultTaskPriorityForProjectUID(QString uid);
    QString getDefaultTaskSecurityLevelForProjectUID(QString uid);

    // Text of the last failed attachment insert; callers show and empty it.
    QString lastAttachmentError;

signals:
    void repeatPatternChanged();
    void reviewDateChanged();

private:
    struct LoadCache;
    enum class SubtaskLevels { Given, All };

    SQLStatement _composeModelSQL(bool justCount, const QString &super_uid, const QString &selectedProjectUID,
                                  int loadflag, const QString &searchstring, const QDateTime &fromDate,
                                  const QDateTime &tillDate, int aidflag, int completedflag,
                                  int showTaskStructureFlag, const QString &scopebarProjectUID,
                                  const QString &scopebarContextUID, int authenticationLevel,
                                  int durationMin, int durationMax, SubtaskLevels levels);
    // Runs a full-form select on db and appends its rows (at most maxRows
    // when not negative); false when the statement failed. Within a load the
    // statement is prepared once per text.
    bool _runRows(QSqlDatabase db, const SQLStatement &statement, QList<QList<QVariant>> &rows, int maxRows);
    QSqlQuery *_preparedQuery(QSqlDatabase db, const QString &text);
    // The uids among `uids` that are super_uid of at least one row.
    QSet<QString> _uidsWithSubtasks(QSqlDatabase db, const QStringList &uids);
    // Rows of `super_uid` below the ordinary list of `project`, read for the
    // whole list at once when the list's top level was loaded in this reload.
    const QList<QList<QVariant>> *_batchedSubtaskRows(const QString &project, int loadflag,
                                                      const QString &super_uid);
    void _loadRecentlyCompleted(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                const QString &searchstring, const QDateTime &fromDate,
                                const QDateTime &tillDate, int authenticationLevel);
    // The repeat pass: virtual rows for free occurrences of repeating tasks.
    void _addRepeatingRows(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                           int loadflag, QDateTime fromDate, QDateTime tillDate, int completedflag,
                           const QString &scopebarProjectUID, const QString &scopebarContextUID,
                           int authenticationLevel);
    ActionItem *_appendSectionRow(ActionItem *parent, const QString &title, const QString &markerUID,
                                  const QString &groupUID);
    QList<QVariant> _readTaskRow(QSqlDatabase db, const QString &uid);
    void _collectSubprojects(const QString &projectUID, bool directOnly, QStringList &out, QSet<QString> &seen);
    void _collectSubcontexts(const QString &uid, bool directOnly, QStringList &out, QSet<QString> &seen);
    static bool isSectionStart(const QString &uid);

    QSqlDatabase db;
    ActionItem *rootItem = nullptr;
    XAPrivateCloudSyncController *cloudController = nullptr;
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

    // Uids whose subtasks were loaded in the current reload (shared by all
    // models; emptied by every reloadItems).
    static QSet<QString> treestack_;
};

Q_DECLARE_METATYPE(ActionModel::NotificationEvent)
