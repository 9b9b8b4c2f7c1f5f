// ActionModel: construction, view parameters and the item-model interface.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XABackgroundRelease.h"
#include "core/XAHeapTrim.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XAKeptStatement.h"
#include "store/XASearchText.h"

#include <QSqlQuery>


namespace {

// Header titles of the 28 columns (the values of the root row).
const QList<QVariant> &headerTitles()
{
    // Built on the first call and then shared by all models; C++ guarantees that even two threads
    // meeting here run the lambda once. The first three titles are written out for display, and
    // the loop therefore starts at 3 and takes field names 3 to 27 as they are: 3 + 25 = 28
    // titles.
    static const QList<QVariant> titles = [] {
        QList<QVariant> list;
        list << QStringLiteral("Task") << QStringLiteral("Type") << QStringLiteral("UID");
        const QStringList &names = ActionModel::fieldNames();
        for (int i = 3; i < names.size(); ++i)
            list << names.at(i);
        return list;
    }();
    return titles;
}

void registerTypesOnce()
{
    // The static makes the registration run once per process, however many models are constructed.
    // Both spellings are needed because Qt finds a queued argument's type by the text used in the
    // signature, which may or may not carry the class name.
    static const bool done = [] {
        qRegisterMetaType<ActionModel::NotificationEvent>("ActionModel::NotificationEvent");
        qRegisterMetaType<ActionModel::NotificationEvent>("NotificationEvent");
        return true;
    }();
    Q_UNUSED(done)
}

} // namespace

// Copies the query into the members, adjusts what the view kind rules out, and only then loads,
// since reloadItems() works from the members. A review scope of 0 is stored as 7, so listQuery()
// later answers 7 as well.
ActionModel::ActionModel(QSqlDatabase db, const ListQuery &query)
    : QAbstractItemModel(nullptr)
    , db(db)
    , _selectedProjectUID(query.uid)
    , loadflag(query.loadFlag)
    , fromDate(query.startDate)
    , tillDate(query.endDate)
    , aidflag(query.aidFilter)
    , completedflag(query.completedFlag)
    , showTaskStructureFlag(query.structureFlag)
    , inPlaceSubfolders(query.inPlaceFlag)
    , scopebarProjectUID(query.scopeProjectUID)
    , scopebarContextUID(query.scopeContextUID)
    , authenticationLevel(query.authenticationLevel)
    , reviewScope(query.reviewScope == 0 ? 7 : query.reviewScope)
    , groupingStyle(query.groupingStyle)
    , durationMin(query.minDuration)
    , durationMax(query.maxDuration)
    , showRepeatTemplates(query.showRepeatTemplates)
    , showRecentlyCompleted(query.showRecentlyCompleted)
    , swimLaneUID(query.swimLaneUID)
    , rowLimit(query.rowLimit)
    , _searchString(query.searchString)
    , searchFilters(query.searchFilters)
    , sortOrder(query.sortOrder)
{
    registerTypesOnce();
    xaDebug() << "ActionModel::ActionModel" << query.uid << query.loadFlag << query.searchString;
    // A search compares notes through this function; the connections the
    // program prepares have it already, any other gets it here.
    if (!query.searchString.isEmpty())
        XASearchText::install(db);

    // This overrides the caller's choice and must precede the load. It also holds for
    // duplicateCoreModel(true), which comes through this constructor: a copy of a search or matrix
    // list still has the section off.
    if (loadflag == LoadByDashboardPanel || (loadflag >= LoadByMatrixImportant && loadflag <= LoadByMatrixNotFlagged)
        || !query.searchString.isEmpty())
        showRecentlyCompleted = false;

    // The root is never shown as a row. Its values serve as the header titles, and it is the
    // parent of the top-level rows.
    rootItem = new ActionItem(headerTitles(), nullptr);
    _watchRowIndex();

    // With an empty uid the model stays at its bare root, even when a search string is set.
    if (!_selectedProjectUID.isEmpty())
        reloadItems();
}

ActionModel::~ActionModel()
{
    // A list of thousands of rows leaves its memory free in the heap: it
    // goes back to the system once the window has had a moment.
    const bool large = rootItem && rootItem->childCount() >= kRowsWorthATrim;
    // Only top-level rows are counted: 2000 of them take the worker path, while 1999, or a few
    // rows with thousands of subtasks, are freed right here.
    if (large) {
        // A large list's rows and the tables over them are freed on a
        // worker (they share nothing the window uses but atomically
        // counted values).
        ActionItem *rows = rootItem;
        // From here on the worker's function owns the rows. With the member null, rowCount() and
        // columnCount() answer 0 for the top level instead of reaching into rows that are being
        // freed.
        rootItem = nullptr;
        // Moving the tables to the heap leaves empty members behind, so the member destructors
        // have nothing left to free on this thread. The function captures bare pointers and must
        // therefore run exactly once.
        auto *byUID = new QHash<QString, QVector<ActionItem *>>(std::move(_rowsByUID));
        auto *uidOfRow = new QHash<const ActionItem *, QString>(std::move(_uidOfRow));
        XABackgroundRelease::release([rows, byUID, uidOfRow]() {
            delete byUID;
            delete uidOfRow;
            delete rows;
        });
    } else {
        delete rootItem;
    }
    // These stay on this thread in both cases: Qt allows a connection's queries to be used only on
    // the thread that connection belongs to.
    qDeleteAll(_keptStatements);
    if (large)
        XAHeapTrim::request();
}

const QStringList &ActionModel::fieldNames()
{
    // The position in this list is the column number: "comment" is 14, "review_dt" 15,
    // "kanban_uid" 27. Inserting or reordering a name shifts the header titles and
    // getColumnFromFieldName(), and breaks the match with TaskColumn.
    static const QStringList names = {
        QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("uid"),
        QStringLiteral("aiprojects_uid"), QStringLiteral("priority"), QStringLiteral("start_dt"),
        QStringLiteral("end_dt"), QStringLiteral("completed_dt"), QStringLiteral("flagged"),
        QStringLiteral("category"), QStringLiteral("task_type"), QStringLiteral("task_owner"),
        QStringLiteral("delegatedto"), QStringLiteral("informonprogress"), QStringLiteral("comment"),
        QStringLiteral("review_dt"), QStringLiteral("consulted"), QStringLiteral("location"),
        QStringLiteral("url"), QStringLiteral("deleted_flag"), QStringLiteral("repeat"),
        QStringLiteral("duration"), QStringLiteral("super_uid"), QStringLiteral("protectionlevel"),
        QStringLiteral("progresspercent"), QStringLiteral("repeat_super_uid"),
        QStringLiteral("repeat_dt"), QStringLiteral("kanban_uid")};
    return names;
}

// --- Item-model interface ------------------------------------------------------

QModelIndex ActionModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() checks against rowCount() and columnCount(), so a row out of range, or a parent
    // index beyond column 0, ends here before any item is touched.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    ActionItem *childItem = parentItem->child(row);
    if (!childItem)
        return QModelIndex();
    // The item pointer travels inside the index; parent(), data() and flags() cast it back. An
    // index is thus usable only as long as its row lives.
    return createIndex(row, column, childItem);
}

QModelIndex ActionModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    ActionItem *childItem = static_cast<ActionItem *>(index.internalPointer());
    if (!childItem)
        return QModelIndex();
    ActionItem *parentItem = childItem->parent();
    // A top-level row reports an invalid parent, because the root has no index of its own.
    if (!parentItem || parentItem == rootItem)
        return QModelIndex();
    // This is the parent's own row among its siblings, not the row of the index passed in. The
    // column is fixed at 0 to agree with rowCount().
    const int row = parentItem->row();
    if (row < 0)
        return QModelIndex();
    return createIndex(row, 0, parentItem);
}

int ActionModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 carries children: with the parent index at column 0 a
    // view walking any other column would not find its way back.
    if (parent.isValid() && parent.column() > 0)
        return 0;
    const ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    return parentItem ? parentItem->childCount() : 0;
}

int ActionModel::columnCount(const QModelIndex &parent) const
{
    // The width comes from the parent item, or from the root with its 28 titles for the top level.
    const ActionItem *item = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    return item ? item->columnCount() : 0;
}

QVariant ActionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    if (!item)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A row may keep only the start of a long note: the whole one.
        if (index.column() == col(TaskColumn::Note))
            return QVariant(wholeNote(item));
        return item->data(index.column());
    // The named roles ignore the index's column, so any cell of a row answers with that row's
    // name, uid or review date.
    case NameRole: return item->data(col(TaskColumn::Name));
    case UIDRole: return item->data(col(TaskColumn::UID));
    case ReviewDTSRole: return item->data(col(TaskColumn::Review));
    case ReviewDTRole: {
        const QString text = item->data(col(TaskColumn::Review)).toString();
        // No review date gives an invalid variant, not a variant holding an invalid date-time.
        if (text.isEmpty())
            return QVariant();
        return XAHelper::sqlDateToQDateTime(text);
    }
    default:
        return QVariant();
    }
}

QVariant ActionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return rootItem->data(section);
    return QVariant();
}

Qt::ItemFlags ActionModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Section rows stand for no task and take no edits.
    const ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    // Both tests must hold: a row of type "I" with an ordinary uid remains editable.
    if (item && item->data(col(TaskColumn::Type)).toString() == QLatin1String("I")
        && item->data(col(TaskColumn::UID)).toString().startsWith(SpecialList::InternalWordPrefix))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> ActionModel::roleNames() const
{
    // The base class's names are not merged in, so "display" and "edit" are unknown to QML
    // delegates. Note that the role "review_dt" is a QDateTime, while the field "review_dt" in
    // fieldNames() is the stored text, which has the role "review_dts".
    QHash<int, QByteArray> roles;
    roles[NameRole] = "name";
    roles[UIDRole] = "uid";
    roles[ReviewDTSRole] = "review_dts";
    roles[ReviewDTRole] = "review_dt";
    roles[HasChildrenRole] = "has_children";
    return roles;
}

// --- View parameters and state -------------------------------------------------

ActionModel *ActionModel::duplicateCoreModel(bool showRecentlyCompleted)
{
    ListQuery query = listQuery();
    query.showRecentlyCompleted = showRecentlyCompleted;
    // The copy uses the same connection handle and so belongs on the same thread; with a non-empty
    // uid it reads its rows before this returns.
    return new ActionModel(db, query);
}

ListQuery ActionModel::listQuery() const
{
    // The reverse of the constructor's initialiser list. A view parameter added there must be
    // added here too, or duplicates silently fall back to the ListQuery default.
    ListQuery query;
    query.uid = _selectedProjectUID;
    query.loadFlag = loadflag;
    query.searchString = _searchString;
    query.startDate = fromDate;
    query.endDate = tillDate;
    query.aidFilter = aidflag;
    query.completedFlag = completedflag;
    query.structureFlag = showTaskStructureFlag;
    query.scopeProjectUID = scopebarProjectUID;
    query.scopeContextUID = scopebarContextUID;
    query.sortOrder = sortOrder;
    query.authenticationLevel = authenticationLevel;
    query.inPlaceFlag = inPlaceSubfolders;
    query.reviewScope = reviewScope;
    query.minDuration = durationMin;
    query.maxDuration = durationMax;
    query.showRepeatTemplates = showRepeatTemplates;
    query.showRecentlyCompleted = showRecentlyCompleted;
    query.swimLaneUID = swimLaneUID;
    query.rowLimit = rowLimit;
    query.searchFilters = searchFilters;
    query.groupingStyle = groupingStyle;
    return query;
}

XAPrivateCloudSyncController *ActionModel::privateCloudSyncController() const
{
    return cloudController;
}

QString ActionModel::selectedProjectUID() const
{
    return _selectedProjectUID;
}

QString ActionModel::currentModelUID() const
{
    return _selectedProjectUID;
}

int ActionModel::currentModelType() const
{
    return loadflag;
}

QString ActionModel::searchString() const
{
    return _searchString;
}

int ActionModel::subFolderCount() const
{
    return _subFolderCount;
}

bool ActionModel::isFlatModel() const
{
    return _flatModel;
}

void ActionModel::_isFlatModelCheck()
{
    // Looking at the top level is enough, since any deeper row has a top-level ancestor with
    // children. An empty tree counts as flat. The answer is stored, so it describes the tree as of
    // the last call.
    _flatModel = true;
    const int count = rootItem->childCount();
    for (int i = 0; i < count; ++i) {
        const ActionItem *child = rootItem->child(i);
        // The Recently Completed section may hold rows without making the list a tree.
        if (child->childCount() > 0 && child->data(col(TaskColumn::UID)).toString() != SpecialList::RecentlyCompleted) {
            _flatModel = false;
            return;
        }
    }
}

bool ActionModel::modelSupportsSubtasks(QString uid, int loadflag) const
{
    if (loadflag != LoadByProjectUID && loadflag != LoadBySharedProjectUID)
        return false;
    // The named lists are decided before the general prefix test below, which turns away the
    // remaining internal lists.
    if (uid == SpecialList::NextSteps)
        return true;
    if (uid == SpecialList::Completed || uid == SpecialList::Trash)
        return false;
    return !uid.startsWith(SpecialList::InternalPrefix);
}

int ActionModel::getColumnFromFieldName(QString field)
{
    // The match is exact and case-sensitive: "review_dt" gives 15, "Review_DT" gives -1.
    return fieldNames().indexOf(field);
}

void ActionModel::dumpTree(ActionItem *item, int depth)
{
    if (!item)
        return;
    // The item passed in is not printed itself, only what lies below it, indented by two blanks
    // per level: depth 2 gives four.
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        xaDebug() << QString(depth * 2, QLatin1Char(' ')) << child->data(col(TaskColumn::UID)).toString()
                  << child->data(col(TaskColumn::Name)).toString();
        dumpTree(child, depth + 1);
    }
}
