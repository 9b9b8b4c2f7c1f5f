/*
 * Serves the focus, project, context and picker trees as an item model over ProjectItem nodes, and
 * finds rows by uid. The settings are held in members, and fullReloadFromDB hands them to
 * setupModelDataFromDatabase with a fresh root, so most setters show their effect at the next
 * reload. Indexes carry a pointer to their node and therefore last no longer than the tree they
 * came from. Lookups by uid use a map of row paths that is filled on demand and emptied by the
 * model's own change signals, so changes to the tree have to be announced.
 */
#include "models/ProjectListModel.h"

#include "core/ProjectItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBProjectTree.h"

#include <QColor>
#include <QSet>
#include <QSize>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The position in this table is the column number, so "uid" is column 2. A new column needs its
// entry at the same place here and in kHeaderLabels; one left out at the end would be a null
// pointer.
const char *const kFieldNames[ProjectListModel::NodeColumnCount] = {
    "name", "type", "uid", "COUNT", "category", "flagged", "status", "runstatus", "task_priority",
    "task_type", "viewsettings", "informonprogress", "publish_flag", "i_shared_it", "LEVEL", "super_uid",
    "hasChildren", "isOpened"};

// The header texts, which differ from the field names in the first four columns.
const char *const kHeaderLabels[ProjectListModel::NodeColumnCount] = {
    "Project", "Type", "ID", "count", "category", "flagged", "status", "runstatus", "task_priority",
    "task_type", "viewsettings", "informonprogress", "publish_flag", "i_shared_it", "LEVEL", "super_uid",
    "hasChildren", "isOpened"};

} // namespace

// --- Construction ------------------------------------------------------------

ProjectListModel::ProjectListModel(QSqlDatabase db, QString selectedProjectUID, QString searchstring,
                                   int sortOrder, int authenticationLevel, int modelType,
                                   QString quickAccessLoader, bool includeInbox, bool includeTopLevel,
                                   bool loadNow)
    : QAbstractItemModel(nullptr)
    , _db(db)
    , _searchstring(searchstring)
    , _authenticationLevel(authenticationLevel)
    , _includeInbox(includeInbox)
    , _includeTopLevel(includeTopLevel)
    , _projectSortOrder(sortOrder)
    , _contextSortOrder(sortOrder)
    , _modelType(modelType)
    , _quickAccessLoader(quickAccessLoader)
    , _selectedProjectUID(selectedProjectUID)
    , _cache(new BuildCache)
{
    xaDebug() << "ProjectListModel::ProjectListModel" << selectedProjectUID << searchstring << sortOrder
              << authenticationLevel << modelType << quickAccessLoader << includeInbox << includeTopLevel;
    // The root exists even when loadNow is false, so the model answers as an empty tree with its
    // full set of columns until the first reload.
    _rootItem = new ProjectItem(headerLabels(), nullptr);
    // The rows' places by uid are read again after any change of the tree.
    const auto forget = [this] { forgetPaths(); };
    // Connected before the first load. Resets and removals are caught at both ends: a lookup made
    // while the change is under way could fill the map from the old tree, and the second signal
    // throws that away as well.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::layoutChanged, this, forget);
    connect(this, &QAbstractItemModel::rowsInserted, this, forget);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(this, &QAbstractItemModel::rowsMoved, this, forget);
    if (loadNow)
        fullReloadFromDB();
    // The stored folds take effect from the next reload on.
    switch (modelType) {
    case FocusList:
        loadFocusTreeCollapsedState(false);
        break;
    case ProjectTree:
        loadProjectTreeCollapsedState(false);
        break;
    case ContextTree:
        loadContextTreeCollapsedState(false);
        break;
    // The pickers come here; no stored folds are loaded for them.
    default:
        break;
    }
}

ProjectListModel::~ProjectListModel()
{
    delete _rootItem;
}

// These labels become the data of the root node, from which headerData takes its texts and
// columnCount its number for the top level.
QList<QVariant> ProjectListModel::headerLabels()
{
    QList<QVariant> labels;
    labels.reserve(NodeColumnCount);
    for (int i = 0; i < NodeColumnCount; ++i)
        labels << QString::fromLatin1(kHeaderLabels[i]);
    return labels;
}

ProjectItem *ProjectListModel::rootNode() const
{
    return _rootItem;
}

ProjectItem *ProjectListModel::nodeForIndex(const QModelIndex &index) const
{
    // An invalid index, or one of another model, stands for the root; this is how an empty parent
    // index comes to mean the top level.
    if (index.isValid() && index.model() == this)
        return static_cast<ProjectItem *>(index.internalPointer());
    return _rootItem;
}

// --- Item-model interface ----------------------------------------------------

QModelIndex ProjectListModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so child() is asked just
    // for rows that exist.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ProjectItem *parentNode = nodeForIndex(parent);
    ProjectItem *child = parentNode ? parentNode->child(row) : nullptr;
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex ProjectListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    ProjectItem *node = static_cast<ProjectItem *>(child.internalPointer());
    ProjectItem *parentNode = node ? node->parent() : nullptr;
    // The root has no index of its own, so top-level rows report an invalid parent.
    if (!parentNode || parentNode == _rootItem)
        return QModelIndex();
    // The parent index is in column 0, matching rowCount, which gives children to that column
    // alone.
    return createIndex(parentNode->row(), 0, parentNode);
}

int ProjectListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    ProjectItem *node = nodeForIndex(parent);
    return node ? node->childCount() : 0;
}

int ProjectListModel::columnCount(const QModelIndex &parent) const
{
    ProjectItem *node = nodeForIndex(parent);
    return node ? node->columnCount() : 0;
}

Qt::ItemFlags ProjectListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant ProjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && _rootItem)
        return _rootItem->data(section);
    return QVariant();
}

QHash<int, QByteArray> ProjectListModel::roleNames() const
{
    return {
        {SubjectRole, "subject"},
        {NameRole, "name"},
        {SubtitleRole, "subtitle"},
        {LevelRole, "level"},
        {IsOpenedRole, "isOpened"},
        {HasChildrenRole, "hasChildren"},
        {UIDRole, "uid"},
        {SuperUIDRole, "super_uid"},
        {CountRole, "count"},
        {IconPathRole, "iconpath"},
        {IconPathSelectedRole, "iconpathSelected"},
        {StatusRole, "status"},
        {RunStatusRole, "runstatus"},
        {ViewSettingsRole, "viewsettings"},
        {InformOnProgressRole, "informonprogress"},
        {PublishFlagRole, "publish_flag"},
        {ISharedItRole, "i_shared_it"},
        {ModelTypeRole, "modeltype"},
        {ItemTypeRole, "itemtype"},
    };
}

QVariant ProjectListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    ProjectItem *node = static_cast<ProjectItem *>(index.internalPointer());
    if (!node)
        return QVariant();
    // Rows directly under the root are drawn as headings, in grey and with a greater height.
    const bool topLevel = node->parent() == _rootItem;

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->data(index.column());
    case Qt::DecorationRole:
        return QVariant();
    case Qt::ForegroundRole:
        return topLevel ? QColor(Qt::darkGray) : QColor(Qt::black);
    case Qt::SizeHintRole: {
        static const int topHeights[] = {26, 28, 30};
        static const int childHeights[] = {20, 21, 24};
        // The font size index picks the height: index 1 gives 28 for a heading and 21 for a row
        // below it. Outside 0 to 2 the answer is an invalid size.
        if (_fontSizeIndex < 0 || _fontSizeIndex > 2)
            return QSize();
        return QSize(-1, topLevel ? topHeights[_fontSizeIndex] : childHeights[_fontSizeIndex]);
    }
    // From here on the roles read fixed columns of the row, so they answer alike for an index in
    // any column.
    case SubjectRole:
    case NameRole:
        return node->data(ColumnName);
    case SubtitleRole:
        return QString();
    case LevelRole:
        return node->data(ColumnLevel).toInt();
    case IsOpenedRole:
        return node->data(ColumnIsOpened).toBool();
    case HasChildrenRole:
        return node->data(ColumnHasChildren).toBool();
    case UIDRole:
        return node->data(ColumnUID);
    case SuperUIDRole:
        return node->data(ColumnSuperUID);
    case CountRole:
        return node->data(ColumnCount);
    case IconPathRole:
    case IconPathSelectedRole:
        // Both icon roles share this call. The selected form asks for the white icon regardless,
        // the plain one follows setIconColorIsWhite.
        return XAHelper::projectIconPath(node->data(ColumnUID).toString(), node->data(ColumnType).toString(),
                                         node->data(ColumnCategory).toString(),
                                         node->data(ColumnFlagged).toString(), 0,
                                         role == IconPathSelectedRole ? true : _iconColorIsWhite);
    case StatusRole:
        return node->data(ColumnStatus);
    case RunStatusRole:
        return node->data(ColumnRunStatus);
    case ViewSettingsRole:
        return node->data(ColumnViewSettings).toInt();
    case InformOnProgressRole:
        return node->data(ColumnInformOnProgress);
    case PublishFlagRole:
        return node->data(ColumnPublishFlag);
    case ISharedItRole:
        return node->data(ColumnISharedIt);
    case ModelTypeRole:
        // The picker of projects answers the same letter as the project tree; types not listed
        // here give empty text.
        switch (_modelType) {
        case FocusList:
            return QStringLiteral("F");
        case ProjectTree:
        case ProjectPicker:
            return QStringLiteral("P");
        case ContextTree:
            return QStringLiteral("C");
        default:
            return QString();
        }
    case ItemTypeRole:
        return node->data(ColumnType).toString();
    default:
        return QVariant();
    }
}

// --- Reload entry points -----------------------------------------------------

void ProjectListModel::clearNodeReferences()
{
    // These point to nodes of the tree, so they must be cleared before the root is deleted or they
    // would dangle.
    _inboxItem = nullptr;
    _projectsItem = nullptr;
    _contextsItem = nullptr;
    _archivesItem = nullptr;
}

void ProjectListModel::fullReloadFromDB()
{
    xaDebug() << "void ProjectListModel::fullReloadFromDB" << _modelType;
    ++_loadCount;
    // The tree is replaced inside the reset, because indexes handed out earlier point to nodes
    // that are deleted here. Views must not use them afterwards.
    beginResetModel();
    clearNodeReferences();
    // A new root with the header labels: deleting the old one deletes the tree.
    delete _rootItem;
    _rootItem = new ProjectItem(headerLabels(), nullptr);
    // The settings stored by the setters are read during this call; a setter called later needs
    // another reload to show.
    setupModelDataFromDatabase(_db, _rootItem, QString(), _selectedProjectUID, 0, _searchstring,
                               _authenticationLevel, _modelType);
    endResetModel();
}

void ProjectListModel::fullReloadFromDBWithSearch(QString searchstring)
{
    // The text is kept, so later reloads by any other entry point search with it too, until it is
    // replaced.
    _searchstring = searchstring;
    fullReloadFromDB();
}

void ProjectListModel::reloadFocuses()
{
    // The whole tree of this model is read again, whatever its type, and the reloads for projects
    // and contexts do the same. The signal follows the finished reset, so receivers already find
    // the new rows.
    fullReloadFromDB();
    emit projectListDidReload();
}

void ProjectListModel::reloadProjects()
{
    fullReloadFromDB();
    emit projectListDidReload();
}

void ProjectListModel::reloadContexts()
{
    fullReloadFromDB();
    emit projectListDidReload();
}

void ProjectListModel::reloadSharedProjects()
{
}

void ProjectListModel::reloadIndex(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != this)
        return;
    const QModelIndex first = this->index(index.row(), 0, index.parent());
    // The signal spans the row from column 0 to the super uid, but no further than the last column
    // that exists: with the order of kFieldNames that is qMin(15, 17), so 15. The empty role list
    // means that all roles may have changed. Nothing is read from the database.
    const int lastColumn = qMin(int(ColumnSuperUID), columnCount(index.parent()) - 1);
    const QModelIndex last = this->index(index.row(), lastColumn, index.parent());
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, QVector<int>());
}

void ProjectListModel::reloadItems(QSqlDatabase db)
{
    _db = db;
    fullReloadFromDB();
}

void ProjectListModel::changeDB(QSqlDatabase db, bool reload)
{
    // Without a reload the rows of the former connection stay until the next one.
    _db = db;
    if (reload)
        fullReloadFromDB();
}

void ProjectListModel::setAuthenticationLevel(int level, bool reload)
{
    // The level is handed on when the tree is loaded, so rows already present stay as they are
    // when reload is false.
    _authenticationLevel = level;
    if (reload)
        fullReloadFromDB();
}

int ProjectListModel::authenticationLevel() const
{
    return _authenticationLevel;
}

int ProjectListModel::modelType() const
{
    return _modelType;
}

QSqlDatabase ProjectListModel::database() const
{
    return _db;
}

QString ProjectListModel::searchString() const
{
    return _searchstring;
}

void ProjectListModel::setProjectLoadOptions(bool showPaused, bool showCanceled, bool showCompleted)
{
    // Just stored, as are the sort orders and the quick access loader below: the caller sets what
    // it needs and then reloads once.
    _showPaused = showPaused;
    _showCanceled = showCanceled;
    _showCompleted = showCompleted;
}

void ProjectListModel::setProjectSortOrder(int sortOrder)
{
    _projectSortOrder = sortOrder;
}

void ProjectListModel::setContextSortOrder(int sortOrder)
{
    _contextSortOrder = sortOrder;
}

void ProjectListModel::setQuickAccessLoader(QString quickAccessLoader)
{
    _quickAccessLoader = quickAccessLoader;
}

int ProjectListModel::projectSortOrder() const
{
    return _projectSortOrder;
}

int ProjectListModel::contextSortOrder() const
{
    return _contextSortOrder;
}

void ProjectListModel::setFontSizeByIndex(int index)
{
    _fontSizeIndex = index;
    // The nodes stay the same; the layout signals make views ask for sizes and pictures again.
    // layoutChanged also empties the path map, which the next lookup fills anew.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void ProjectListModel::setIconStyleByIndex(int index)
{
    _iconStyleIndex = index;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void ProjectListModel::setIconColorIsWhite(bool white)
{
    _iconColorIsWhite = white;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int ProjectListModel::fontSizeIndex() const
{
    return _fontSizeIndex;
}

XAPrivateCloudSyncController *ProjectListModel::privateCloudSyncController() const
{
    return _cloud;
}

QString ProjectListModel::getFieldNameFromColumn(int column)
{
    // Columns out of range give empty text, so the table is never read past its ends.
    if (column < 0 || column >= NodeColumnCount)
        return QString();
    return QString::fromLatin1(kFieldNames[column]);
}

int ProjectListModel::getColumnFromFieldName(QString name)
{
    // The reverse of getFieldNameFromColumn: "uid" gives 2. The match is exact in case, so "count"
    // is not found though "COUNT" is, and an unknown name gives -1.
    for (int i = 0; i < NodeColumnCount; ++i) {
        if (name == QLatin1String(kFieldNames[i]))
            return i;
    }
    return -1;
}

// --- Lookups by uid in the tree ----------------------------------------------

QModelIndex ProjectListModel::indexForUID(QString uid) const
{
    if (!_rootItem)
        return QModelIndex();
    // In the tree the Backlog lane has an empty uid, so its public uid is translated before the
    // search.
    if (_modelType == SwimLanePicker)
        uid = nodeUIDForSwimLaneUID(uid);
    // The map is filled by one walk at the first lookup after a change, so a series of lookups
    // does not search the tree each time.
    if (!_pathsKnown) {
        _pathsByUID.clear();
        QVector<int> path;
        notePaths(_rootItem, path);
        _pathsKnown = true;
    }
    // A uid missing from the map is answered at once, without a search; newly added rows are
    // therefore found only if their insertion was signalled.
    const auto known = _pathsByUID.constFind(uid);
    if (known == _pathsByUID.constEnd())
        return QModelIndex();
    ProjectItem *node = _rootItem;
    // The path is followed from the root: {2, 0} leads to the third top-level row and then to its
    // first child.
    for (int row : known.value()) {
        node = node ? node->child(row) : nullptr;
    }
    // The uid is compared again, because after an unannounced change the path may lead to a
    // different row.
    if (node && node != _rootItem && node->data(ColumnUID).toString() == uid)
        return createIndex(known.value().last(), 0, node);
    // The tree changed without saying so: looked up the long way, and the
    // places read again next time.
    forgetPaths();
    return parseIndexForUID(_rootItem, uid);
}

// Pre-order, as parseIndexForUID searches: the first row of a uid wins.
void ProjectListModel::notePaths(ProjectItem *node, QVector<int> &path) const
{
    // The path grows by one row for each child and shrinks again after it, so the caller gets it
    // back unchanged. With top-level rows A and C, and B below A, the map holds A as {0}, B as {0,
    // 0} and C as {1}.
    for (int row = 0; row < node->childCount(); ++row) {
        ProjectItem *child = node->child(row);
        path.append(row);
        const QString uid = child->data(ColumnUID).toString();
        if (!_pathsByUID.contains(uid))
            _pathsByUID.insert(uid, path);
        if (child->childCount() > 0)
            notePaths(child, path);
        path.removeLast();
    }
}

void ProjectListModel::forgetPaths() const
{
    _pathsKnown = false;
    _pathsByUID.clear();
}

QString ProjectListModel::swimLaneUIDForName(QString name) const
{
    name = name.trimmed();
    // Lane names are looked up in the swim lane picker alone; other model types and a blank name
    // give empty text, which means not found.
    if (!_rootItem || _modelType != SwimLanePicker || name.isEmpty())
        return QString();
    for (int row = 0; row < _rootItem->childCount(); ++row) {
        const ProjectItem *lane = _rootItem->child(row);
        const QString uid = lane->data(ColumnUID).toString();
        // Names match without regard to case and outer blanks, and the first match wins. A lane
        // with an empty uid is passed over, since returning that uid would read as not found; the
        // Backlog is answered by its own uid below.
        if (!uid.isEmpty() && lane->data(ColumnName).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return uid;
    }
    // The Backlog row is left out while the picker filters.
    if (name.compare(tr("Backlog"), Qt::CaseInsensitive) == 0)
        return backlogSwimLaneUID();
    return QString();
}

QModelIndex ProjectListModel::parseIndexForUID(ProjectItem *node, QString uid) const
{
    if (!node)
        return QModelIndex();
    // Each row is tested before its children, and its children before the next sibling, so of
    // several rows with the same uid the first from the top is found.
    for (int row = 0; row < node->childCount(); ++row) {
        ProjectItem *child = node->child(row);
        if (child->data(ColumnUID).toString() == uid)
            return createIndex(row, 0, child);
        if (child->childCount() > 0) {
            const QModelIndex found = parseIndexForUID(child, uid);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

QModelIndexList ProjectListModel::indexListForUIDs(QStringList uids) const
{
    QModelIndexList list;
    for (const QString &uid : uids) {
        // Empty uids are skipped, but an unknown uid still adds an invalid index, so callers have
        // to check the entries and cannot match them to uids by position.
        if (!uid.isEmpty())
            list << indexForUID(uid);
    }
    return list;
}

QModelIndexList ProjectListModel::indexListForRunstatus(ProjectItem *node, int runstatus) const
{
    QModelIndexList list;
    if (!node)
        return list;
    for (int row = 0; row < node->childCount(); ++row) {
        ProjectItem *child = node->child(row);
        // An empty run status reads as 0, so asking for 0 also returns rows that have none.
        if (child->data(ColumnRunStatus).toInt() == runstatus)
            list << createIndex(row, 0, child);
        // The children are searched even when the row itself does not match; a matching row comes
        // before its matching descendants.
        list << indexListForRunstatus(child, runstatus);
    }
    return list;
}

QModelIndexList ProjectListModel::indexListForNonActiveRunstatus() const
{
    QModelIndexList list;
    // One walk for each status from 1 to 3, so the result is grouped by status and not in the
    // order of the tree.
    for (int status = 1; status <= 3; ++status)
        list << indexListForRunstatus(_rootItem, status);
    return list;
}

void ProjectListModel::printModel(ProjectItem *node, int depth) const
{
    if (!node)
        return;
    for (int row = 0; row < node->childCount(); ++row) {
        ProjectItem *child = node->child(row);
        // Two blanks for each level: a row at depth 2 is indented by four. The node passed in is
        // not printed itself, just what lies below it.
        xaDebug() << QString(depth * 2, QLatin1Char(' ')) + child->data(ColumnName).toString();
        printModel(child, depth + 1);
    }
}

// --- The Backlog lane --------------------------------------------------------

QString ProjectListModel::backlogSwimLaneUID()
{
    return XADBProjectTree::backlogSwimLaneUID();
}

QString ProjectListModel::swimLaneUIDForNodeUID(const QString &nodeUID)
{
    // Turns the empty uid of the Backlog node into a uid of its own, so that outside the tree
    // empty text can mean no lane. nodeUIDForSwimLaneUID undoes this; other uids pass through both
    // unchanged.
    return nodeUID.isEmpty() ? backlogSwimLaneUID() : nodeUID;
}

QString ProjectListModel::nodeUIDForSwimLaneUID(const QString &laneUID)
{
    return laneUID == backlogSwimLaneUID() ? QString() : laneUID;
}

// --- The uid lists of the template files ---------------------------------------

QStringList ProjectListModel::getSubprojectUIDListForProjectUID(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList ProjectListModel::getSubprojectUIDListForProjectUID" << uid;
    // Like the two lists below, this is read through the connection passed in and not from the
    // loaded tree, so the search text and the folds of a model do not narrow it.
    return XADBProjectTree::subprojectUIDs(uid, db);
}

QStringList ProjectListModel::getTasksUIDListForProjectUID(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList ProjectListModel::getTasksUIDListForProjectUID" << uid;
    return XADBProjectTree::taskUIDs(uid, db);
}

QStringList ProjectListModel::getSwimLaneUIDListForProjectUID(const QString &uid, QSqlDatabase db)
{
    xaDebug() << "QStringList ProjectListModel::getSwimLaneUIDListForProjectUID" << uid;
    return XADBProjectTree::swimLaneUIDs(uid, db);
}
