// Edits of library nodes, the model's statement helpers and change-log
// write, and the appends and removals of projects, contexts and lanes.
//
// Every write runs its statement and its change-log row (with a cloud
// controller also its dispatch row) in one transaction; the rows are
// written only when the statement succeeded. An append that wrote nothing
// returns no uid and adds no node.
#include "models/ProjectListModel.h"
#include "core/SpecialList.h"

#include "core/ProjectItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// These names go into the SQL text and into the change log alike. softDeleteTree also compares its
// table argument with kProjects and handles any other value as contexts, so a further table needs
// a branch there.
const QString kProjects = QStringLiteral("aiprojects");
const QString kContexts = QStringLiteral("aicontexts");

// The project columns a library edit may write, by node column.
QString projectFieldForColumn(int column)
{
    // Works as a list of permitted columns. setData puts the returned name straight into the SQL
    // text, so it has to come from this fixed set. The empty string for any other column makes
    // setData refuse the edit before a statement is built.
    switch (column) {
    case ProjectListModel::ColumnName:
    case ProjectListModel::ColumnCategory:
    case ProjectListModel::ColumnFlagged:
    case ProjectListModel::ColumnStatus:
    case ProjectListModel::ColumnRunStatus:
    case ProjectListModel::ColumnTaskPriority:
    case ProjectListModel::ColumnTaskType:
    case ProjectListModel::ColumnViewSettings:
        return ProjectListModel::getFieldNameFromColumn(column);
    default:
        return QString();
    }
}

} // namespace

// --- Statements and the change log -------------------------------------------

QString ProjectListModel::escapeString(QString text)
{
    return XAHelper::dbescapeString(text);
}

bool ProjectListModel::addChangeOnTableForUID(QString changetype, QString tablename, QString uid)
{
    xaDebug() << "bool ProjectListModel::addChangeOnTableForUID" << changetype << tablename << uid;
    return XADBHelper::addChangeOnTableForUID(_db, changetype, tablename, uid, _cloudDispatcher);
}

// Returns the first column of the first row, with the values bound to the placeholders in list
// order. A failed prepare, a failed run and an empty result all give an invalid QVariant, so a
// caller can't tell them apart. The child tests turn it into an empty string and answer false.
QVariant ProjectListModel::getValueFromSQL(QString sql, const QVariantList &values)
{
    QSqlQuery query(_db);
    // Has to be set before the query runs. Only one row is read, so Qt need not keep earlier rows
    // for moving back.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "SQL prepare failed:" << sql << query.lastError().text();
        return QVariant();
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
        return QVariant();
    }
    if (query.next())
        return query.value(0);
    return QVariant();
}

// Takes the helper that is given no change type, table or uid. A write that has to be logged uses
// runSQLWithChangeLogOnDatabase, as the edits below do, or adds its row with
// addChangeOnTableForUID.
bool ProjectListModel::runCommand(QString sql, const QVariantList &values)
{
    return XADBHelper::runSQLOnDatabase(sql, _db, values);
}

// --- setData -----------------------------------------------------------------

bool ProjectListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The role plays no part: a call with any role writes the value to the database.
    Q_UNUSED(role)
    if (!index.isValid() || index.model() != this)
        return false;
    xaDebug() << "bool ProjectListModel::setData" << index.row() << index.column() << value;
    // Uid and type are read from their own columns of the same row, so the index may point to any
    // cell of it.
    const QString uid = index.sibling(index.row(), ColumnUID).data(Qt::DisplayRole).toString();
    const QString type = index.sibling(index.row(), ColumnType).data(Qt::DisplayRole).toString();
    QString table;
    QString field;
    if (type == QLatin1String("P")) {
        table = kProjects;
        field = projectFieldForColumn(index.column());
    } else if (type == QLatin1String("C")) {
        table = kContexts;
        if (index.column() == ColumnName)
            field = QStringLiteral("subject");
        else if (index.column() == ColumnViewSettings)
            field = QStringLiteral("viewsettings");
    }
    // Rows that are neither \"P\" nor \"C\", such as the \"F\" folders, leave the table empty and
    // end here, as do columns that have no editable field. Nothing has been written at this point.
    if (table.isEmpty() || field.isEmpty())
        return false;
    if (!XADBHelper::runSQLWithChangeLogOnDatabase(
            _db, QStringLiteral("update ") + table + QStringLiteral(" set ") + field + QStringLiteral("=? where uid=?"),
            {value.toString(), uid}, QStringLiteral("UPDATE"), table, uid, _cloudDispatcher))
        return false;
    // The node changes only after the database write succeeded, so a refused or failed edit leaves
    // the tree showing the stored value. The node keeps the QVariant as given, while the statement
    // above bound its text: an int 3 is bound as \"3\" and stays an int here.
    static_cast<ProjectItem *>(index.internalPointer())->setData(index.column(), value);
    if (index.column() == ColumnUID)
        forgetPaths();
    emit dataChanged(index, index, QVector<int>());
    // Another column can change how the rest of the row looks, so the whole span from the name to
    // the view settings is announced as well. An edited name announces its own cell only.
    if (index.column() != ColumnName) {
        emit dataChanged(this->index(index.row(), ColumnName, index.parent()),
                         this->index(index.row(), ColumnViewSettings, index.parent()), QVector<int>());
    }
    return true;
}

// --- Appends -----------------------------------------------------------------

bool ProjectListModel::insertLibraryRow(const QString &type, const QString &uid, const QString &name,
                                        const QString &parentUID, int category, bool withCategory)
{
    // The insert texts below are left without their closing parenthesis, because the ending
    // depends on the driver and is added once for all of them.
    QString sql;
    QString table;
    // The order has to match the column lists of the inserts: uid, name or subject, parent. The
    // category is the last placeholder and is therefore appended after these three, for projects
    // only.
    QVariantList values{uid, name, XADBHelper::nullIfEmpty(parentUID)};
    if (type == QLatin1String("P")) {
        table = kProjects;
        sql = withCategory ? QStringLiteral("insert into aiprojects (uid, name, super_uid, category) values (?, ?, ?, ?")
                           : QStringLiteral("insert into aiprojects (uid, name, super_uid) values (?, ?, ?");
        if (withCategory)
            values << category;
    } else if (type == QLatin1String("C")) {
        table = kContexts;
        sql = QStringLiteral("insert into aicontexts (uid, subject, super_uid) values (?, ?, ?");
    } else {
        // An unknown type writes nothing, and the callers then report failure without adding a
        // node.
        return false;
    }
    // A driver that can report the last inserted id gets \"... values (?, ?, ?)\". One that can't
    // gets \"... values (?, ?, ?) returning id\", so that the statement itself hands the id back.
    const bool lastInsertId = _db.driver() && _db.driver()->hasFeature(QSqlDriver::LastInsertId);
    sql += lastInsertId ? QStringLiteral(")") : QStringLiteral(") returning id");
    return XADBHelper::runSQLWithChangeLogOnDatabase(_db, sql, values, QStringLiteral("INSERT"), table, uid, _cloudDispatcher);
}

// The list is positional, as nodes are read by column number: name is at 0, type at 1, uid at 2,
// category at 4, level at 14 and the parent uid at 15, with 18 values in all. A new column must be
// inserted here at the position it has among the node columns, or later values shift.
QList<QVariant> ProjectListModel::newNodeValues(const QString &name, const QString &type, const QString &uid,
                                                const QVariant &category, const QVariant &level,
                                                const QString &parentUID) const
{
    // Number columns of a new node start as the text \"0\", not as an int, so code that compares
    // them has to convert or expect a string.
    const QString zero = QStringLiteral("0");
    QList<QVariant> values;
    values.reserve(NodeColumnCount);
    values << name << type << uid << zero << category << zero << zero << zero << zero << zero << zero << QString()
           << QString() << QString() << level << parentUID << false << false;
    return values;
}

// Writes the row first and then adds the matching node as the last child, without a reload. A
// valid parent decides the kind of the new row and overrides the type argument; without one the
// type argument counts and the node goes under the root.
QString ProjectListModel::appendRowAsChildReturningUID(int unused, const QModelIndex &parent, QString name,
                                                       QString unused2, QString type, int category)
{
    Q_UNUSED(unused)
    Q_UNUSED(unused2)
    xaDebug() << "QString ProjectListModel::appendRowAsChildReturningUID" << name << type << category;
    ProjectItem *parentNode = _rootItem;
    QModelIndex parentIndex;
    QString parentUID;
    QString rowType = type;
    int level = 0;
    if (parent.isValid() && parent.model() == this) {
        // The caller may pass any cell of the parent row, but child rows hang under column 0, and
        // beginInsertRows has to be given that index.
        parentIndex = index(parent.row(), 0, parent.parent());
        parentNode = static_cast<ProjectItem *>(parent.internalPointer());
        parentUID = parentNode->data(ColumnUID).toString();
        rowType = parentNode->data(ColumnType).toString();
        // A child sits one step deeper than its parent: under a parent of level 1 the new node
        // gets level 2.
        level = parentNode->data(ColumnLevel).toInt() + 1;
        // The section headers stand for a whole kind, so the kind follows from which header it is
        // and not from the header's own type.
        if (parentUID == SpecialList::Projects)
            rowType = QStringLiteral("P");
        else if (parentUID == SpecialList::Contexts)
            rowType = QStringLiteral("C");
        // Internal uids name sections of the list, not rows of a table, so they must not be stored
        // as super_uid. The new row then becomes a top-level one.
        if (parentUID.startsWith(SpecialList::InternalPrefix))
            parentUID.clear();
    }
    // A parent of another kind, such as an \"F\" folder, passed its type on above and is turned
    // away here, before a uid is made or a row written.
    if (rowType != QLatin1String("P") && rowType != QLatin1String("C"))
        return QString();
    const QString uid = XAHelper::createNewUID(QString());
    if (!insertLibraryRow(rowType, uid, name, parentUID, category, rowType == QLatin1String("P")))
        return QString();
    // Taken before the append, so it is the position the new node will have: with three children
    // it is 3. Views must hear of it through beginInsertRows before the child list changes.
    const int row = parentNode->childCount();
    beginInsertRows(parentIndex, row, row);
    parentNode->appendChild(new ProjectItem(newNodeValues(name, rowType, uid, category, level, parentUID), parentNode));
    endInsertRows();
    return uid;
}

// Succeeds exactly when the other method returned a uid. The category isn't passed on; a project
// is written with 0.
bool ProjectListModel::appendRowAsChild(int unused, const QModelIndex &parent, QString name, QString unused2,
                                        QString type, int category)
{
    Q_UNUSED(category)
    return !appendRowAsChildReturningUID(unused, parent, name, unused2, type, 0).isEmpty();
}

bool ProjectListModel::appendRowAsSibling(int unused, const QModelIndex &sibling, QString name, QString unused2,
                                          QString type, int category)
{
    Q_UNUSED(unused)
    Q_UNUSED(unused2)
    xaDebug() << "bool ProjectListModel::appendRowAsSibling" << name << type << category;
    ProjectItem *parentNode = nullptr;
    QModelIndex parentIndex;
    QString parentUID;
    QString rowType = type;
    QVariant level = 0;
    if (sibling.isValid() && sibling.model() == this) {
        ProjectItem *siblingNode = static_cast<ProjectItem *>(sibling.internalPointer());
        parentNode = siblingNode->parent();
        parentIndex = sibling.parent();
        // Nodes directly under the root can't learn their place from the parent node. For a
        // sibling of type \"P\" with parent uid \"A\" and level 2, the new row also gets \"P\",
        // \"A\" and 2, although both nodes hang under the root.
        if (parentNode == _rootItem) {
            // A flat tree: the sibling's own row names its parent and kind.
            const QString siblingUID = siblingNode->data(ColumnUID).toString();
            if (siblingUID == SpecialList::Projects) {
                rowType = QStringLiteral("P");
            } else if (siblingUID == SpecialList::Contexts) {
                rowType = QStringLiteral("C");
            } else {
                rowType = siblingNode->data(ColumnType).toString();
                parentUID = siblingNode->data(ColumnSuperUID).toString();
                level = siblingNode->data(ColumnLevel).toInt();
            }
        } else {
            // In a nested tree the parent node supplies uid and kind, and the level is the
            // sibling's own, since both stand at the same depth.
            parentUID = parentNode->data(ColumnUID).toString();
            rowType = parentNode->data(ColumnType).toString();
            if (parentUID == SpecialList::Focus) {
                const QString own = sibling.data(Qt::DisplayRole).toString();
                if (own == SpecialList::Projects)
                    rowType = QStringLiteral("P");
                else if (own == SpecialList::Contexts)
                    rowType = QStringLiteral("C");
            }
            if (parentUID == SpecialList::Projects)
                rowType = QStringLiteral("P");
            else if (parentUID == SpecialList::Contexts)
                rowType = QStringLiteral("C");
            level = siblingNode->data(ColumnLevel).toInt();
        }
        if (parentUID.startsWith(SpecialList::InternalPrefix))
            parentUID.clear();
    } else {
        parentNode = type == QLatin1String("C") ? _contextsItem : _projectsItem;
        if (!parentNode)
            parentNode = _rootItem;
    }
    // Only projects and contexts have a table to insert into, so a sibling of another kind ends
    // here with nothing written.
    if (!parentNode || (rowType != QLatin1String("P") && rowType != QLatin1String("C")))
        return false;
    const QString uid = XAHelper::createNewUID(QString());
    if (!insertLibraryRow(rowType, uid, name, parentUID, category, rowType == QLatin1String("P")))
        return false;
    // The node goes to the end of the parent's children and not next to the sibling: beside row 1
    // of five children it becomes row 5.
    const int row = parentNode->childCount();
    beginInsertRows(parentIndex, row, row);
    parentNode->appendChild(new ProjectItem(newNodeValues(name, rowType, uid, category, level, parentUID), parentNode));
    endInsertRows();
    return true;
}

// Writes the row only. No node is added and no signal sent, so the tree shows the project after a
// reload, unlike with the two methods above. The insert leaves the category column out, and an
// empty string means that nothing was stored.
QString ProjectListModel::appendProject(QString tag, QString super_uid)
{
    xaDebug() << "QString ProjectListModel::appendProject" << tag << super_uid;
    const QString uid = XAHelper::createNewUID(QString());
    return insertLibraryRow(QStringLiteral("P"), uid, tag, super_uid, 0, false) ? uid : QString();
}

QString ProjectListModel::appendProject(QString tag)
{
    return appendProject(tag, QString());
}

// Like appendProject, it leaves the tree alone and returns the new uid only when the row was
// written.
QString ProjectListModel::appendContext(QString tag, QString super_uid)
{
    xaDebug() << "QString ProjectListModel::appendContext" << tag << super_uid;
    const QString uid = XAHelper::createNewUID(QString());
    return insertLibraryRow(QStringLiteral("C"), uid, tag, super_uid, 0, false) ? uid : QString();
}

QString ProjectListModel::appendContext(QString tag)
{
    return appendContext(tag, QString());
}

// Stores a lane tied to a project through ASSOC_TYPE 'P' and the project uid in ASSOC_TARGET. The
// library tree isn't touched. An empty string means a read-only project or a failed write.
QString ProjectListModel::appendSwimlane(QString tag, QString super_uid, QString project_uid)
{
    xaDebug() << "QString ProjectListModel::appendSwimlane" << tag << super_uid << project_uid;
    // A project shared with this user read-only keeps its lanes as its owner made them.
    if (XAHelper::isProjectReadOnly(nullptr, false, project_uid))
        return QString();
    const QString uid = XAHelper::createNewUID(QString());
    QString sql = QStringLiteral(
        "insert into aikanbanstreams (uid, name, super_uid, ASSOC_TYPE, ASSOC_TARGET) values (?, ?, ?, 'P', ?");
    const bool lastInsertId = _db.driver() && _db.driver()->hasFeature(QSqlDriver::LastInsertId);
    sql += lastInsertId ? QStringLiteral(")") : QStringLiteral(") returning id");
    if (!XADBHelper::runSQLWithChangeLogOnDatabase(_db, sql, {uid, tag, XADBHelper::nullIfEmpty(super_uid), project_uid},
                                                   QStringLiteral("INSERT"), QStringLiteral("aikanbanstreams"), uid,
                                                   _cloudDispatcher))
        return QString();
    return uid;
}

// --- Removals ----------------------------------------------------------------

bool ProjectListModel::softDeleteTree(const QString &table, const QString &uid)
{
    // The node itself comes first, then the uids below it. Each gets its own update and change-log
    // row: a project with two subprojects makes three of both.
    QStringList uids{uid};
    if (table == kProjects)
        uids << getSubprojectUIDListForProjectUID(uid, _db);
    else
        uids << getSubcontextUIDListForContextUID(uid);
    // The rows stay in the table with the flag set; the child tests skip them through their
    // deleted_flag condition.
    const QString sql = table == kProjects ? QStringLiteral("update aiprojects set deleted_flag=1 where uid=?")
                                           : QStringLiteral("update aicontexts set deleted_flag=1 where uid=?");
    // Encloses the separate writes of the loop. The commit is reached only when every uid was
    // written; the first failure returns without it.
    XADBTransaction transaction(_db);
    if (!transaction.isActive())
        return false;
    for (const QString &each : uids) {
        if (!XADBHelper::runSQLWithChangeLogOnDatabase(_db, sql, {each}, QStringLiteral("UPDATE"), table, each,
                                                       _cloudDispatcher))
            return false;
    }
    return transaction.commit();
}

// A blank uid counts as fixed for a reason: the list helper that softDeleteTree calls is also used
// with an empty uid to fetch the uids of the whole library, as when all projects are folded.
bool ProjectListModel::isFixedLibraryUID(const QString &uid)
{
    return uid.trimmed().isEmpty() || uid.startsWith(SpecialList::GlobalPrefix)
           || uid.startsWith(SpecialList::InternalPrefix);
}

// The tree is rebuilt from the database only after the deletion was committed; a refusal or
// failure leaves it as it is.
bool ProjectListModel::removeProject(QString uid)
{
    xaDebug() << "bool ProjectListModel::removeProject" << uid;
    // The fixed lists and sections are no rows a user may delete.
    if (isFixedLibraryUID(uid))
        return false;
    if (!softDeleteTree(kProjects, uid))
        return false;
    fullReloadFromDB();
    return true;
}

bool ProjectListModel::removeContext(QString uid)
{
    xaDebug() << "bool ProjectListModel::removeContext" << uid;
    if (isFixedLibraryUID(uid))
        return false;
    if (!softDeleteTree(kContexts, uid))
        return false;
    fullReloadFromDB();
    return true;
}

// Deletes in the database first and then in the tree. It needs a valid parent, so rows directly
// under the root are refused. With four children, row 2 and count 2 pass (2 + 2 = 4), while count
// 3 is refused.
bool ProjectListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    xaDebug() << "bool ProjectListModel::removeRows" << row << count;
    if (!parent.isValid() || parent.model() != this || count < 1 || row < 0 || row + count > rowCount(parent))
        return false;
    ProjectItem *parentNode = static_cast<ProjectItem *>(parent.internalPointer());
    {
        // One transaction spans all the rows, around those that softDeleteTree opens. A single
        // child that is neither project nor context, or fails to delete, returns before the commit
        // and before any node is removed. The block ends the transaction object before the views
        // are told.
        XADBTransaction transaction(_db);
        if (!transaction.isActive())
            return false;
        for (int r = row; r < row + count; ++r) {
            ProjectItem *child = parentNode->child(r);
            const QString type = child->data(ColumnType).toString();
            const QString uid = child->data(ColumnUID).toString();
            bool done = false;
            if (type == QLatin1String("P"))
                done = softDeleteTree(kProjects, uid);
            else if (type == QLatin1String("C"))
                done = softDeleteTree(kContexts, uid);
            if (!done)
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    const QModelIndex parentIndex = index(parent.row(), 0, parent.parent());
    // The last row is inclusive: row 2 with count 3 announces rows 2 to 4.
    beginRemoveRows(parentIndex, row, row + count - 1);
    for (int r = 0; r < count; ++r) {
        // Reads the same row each time, because removing a child moves the next one up into its
        // place.
        ProjectItem *child = parentNode->child(row);
        parentNode->removeChild(child);
        delete child;
    }
    endRemoveRows();
    return true;
}

// Takes a node out of the tree without touching the database, so a reload can bring it back. An
// invalid parent stands for the root, which removeRows doesn't accept.
bool ProjectListModel::removeRowFromView(int row, const QModelIndex &parent)
{
    ProjectItem *parentNode = parent.isValid() && parent.model() == this
        ? static_cast<ProjectItem *>(parent.internalPointer())
        : _rootItem;
    if (!parentNode || row < 0 || row >= parentNode->childCount())
        return false;
    const QModelIndex parentIndex = parent.isValid() ? index(parent.row(), 0, parent.parent()) : QModelIndex();
    beginRemoveRows(parentIndex, row, row);
    ProjectItem *child = parentNode->child(row);
    // Detached before it is deleted, so the parent never lists a freed node, and both steps lie
    // between the begin and end calls that views rely on.
    parentNode->removeChild(child);
    delete child;
    endRemoveRows();
    return true;
}
