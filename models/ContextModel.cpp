/*
 * Lays out a picker's contexts once, in the constructor, and afterwards keeps those rows in step
 * with the writes made through them. Loading turns one select into rows whose StateColumn holds
 * the uid of a link, and that cell later decides whether a click goes to endLinks or insertLink.
 * Changes to contexts, tasks and ordinary links pass through writeWithChangeRows, while links of
 * the placeholder go straight to runSQLOnDatabase. Where a write and a list row change together,
 * the database comes first, so a failed write leaves the row as it was.
 */
#include "models/ContextModel.h"

#include "core/XADebug.h"
#include "core/XADepthFirst.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kInsert = QStringLiteral("INSERT");
const QString kUpdate = QStringLiteral("UPDATE");
const QString kContexts = QStringLiteral("aicontexts");

// One result row of the loading select, held until the whole result is read: a child can sort
// before its parent, so rows cannot go into the list as they arrive. An empty superUID means top
// level, an empty link means not linked.
struct ContextRow
{
    QString uid;
    QString superUID;
    QString subject;
    QString type;
    QString link;
    QString viewsettings;
};

} // namespace

const QString ContextModel::quickAddPlaceholder = QStringLiteral("QUICK ADD TEMP");

ContextModel::ContextModel(QSqlDatabase db, QString selectedItemUID, QString contextType, QObject *parent,
                           ContextOptions options, QString searchString)
    : XAPickerListModel<ContextItem>({QStringLiteral("Tag"), QStringLiteral("Type"), QStringLiteral("UID"),
                                QStringLiteral("Level"), QStringLiteral("isSelected"), QStringLiteral("viewsettings")},
                               parent),
      _db(db), _selectedItemUID(selectedItemUID), _contextType(contextType), _searchString(searchString),
      _options(options)
{
    // Runs last, when the mode, type, selected uid and search text that shape the select are set.
    setupModelDataFromDatabase();
}

ContextModel::~ContextModel() = default;

void ContextModel::setReadOnly(bool readOnly)
{
    if (_readOnly == readOnly)
        return;
    // Clicks and assignments test the flag when they run, so a change takes effect on the next one
    // without loading again.
    _readOnly = readOnly;
    emit readOnlyChanged();
}

QString ContextModel::linkTable() const
{
    // Every mode but DisplayForTask gets the project table, the parent selection included; the
    // methods that use the name turn that mode away before they get here. linkKeyColumn must
    // branch the same way, since the two are spliced into one statement.
    return _options == DisplayForTask ? QStringLiteral("aiitemcontext") : QStringLiteral("aiprojectcontext");
}

QString ContextModel::linkKeyColumn() const
{
    return _options == DisplayForTask ? QStringLiteral("itemuid") : QStringLiteral("projectuid");
}

// One statement reads every live context (or every match of the search) with
// the uid of its live link of the model's type; the hierarchy is laid out
// from those rows in memory.
void ContextModel::setupModelDataFromDatabase()
{
    xaDebug() << "ContextModel::setupModelDataFromDatabase" << _selectedItemUID << _contextType << _options
              << _searchString;
    // This row has an empty uid, and the methods that link, rename or remove a context recognise
    // it by that. It is added before the select, so it is there even when the select fails.
    if (_options == DisplayForParentSelection)
        appendRootRow({tr("Top Level"), QStringLiteral("I"), QString(), QStringLiteral("0"), QString(), QString()});

    // The placeholders are positional: values must be appended in the order their question marks
    // appear in the text, which is selected uid, then link type when there is one, then search
    // pattern.
    QVariantList values;
    QString sql = QStringLiteral("select uid, super_uid, subject, type, viewsettings");
    if (_options == DisplayForParentSelection) {
        // A constant stands in for the link uid, so the loop below can read column 5 in every
        // mode.
        sql += QStringLiteral(", ''");
    } else {
        // Table and key column come from the fixed pair of the mode.
        sql += QStringLiteral(", (select uid from ") + linkTable() + QStringLiteral(" where ") + linkKeyColumn()
            + QStringLiteral("=? and contextuid=aicontexts.uid and (deleted_flag=0 or deleted_flag is null) and ");
        values << _selectedItemUID;
        // In SQL, type='' is not true for a NULL type, so a plain assignment has to be looked for
        // in both forms.
        if (_contextType.isEmpty()) {
            sql += QStringLiteral("(type='' or type is null)");
        } else {
            sql += QStringLiteral("type=?");
            values << _contextType;
        }
        // The subselect supplies a single cell, yet several live links can exist for one context.
        // Which of them is shown does not matter for unticking, because endLinks looks up all of
        // them again.
        sql += QStringLiteral(" limit 1)");
    }
    sql += QStringLiteral(" from aicontexts where (deleted_flag=0 or deleted_flag is null)");
    if (!_searchString.isEmpty()) {
        sql += QStringLiteral(" and subject like ?");
        values << QStringLiteral("%") + _searchString + QStringLiteral("%");
    }
    sql += QStringLiteral(" order by subject");

    QSqlQuery query(_db);
    if (!execBound(query, sql, values)) {
        xaDebug() << "ContextModel: list failed" << query.lastError().text();
        return;
    }
    QList<ContextRow> topLevel;
    // Children are grouped by the uid of their parent, and both containers keep the order of the
    // query, so each level stays sorted by subject. With Garden under Home, the rows arrive as
    // Garden, Home, Work; topLevel becomes Home, Work, the children of Home are Garden, and the
    // list reads Home, Garden, Work.
    QHash<QString, QList<ContextRow>> children;
    while (query.next()) {
        // The struct has link before viewsettings while the select has them the other way round,
        // hence value(5) before value(4).
        ContextRow row{textOf(query.value(0)), textOf(query.value(1)), textOf(query.value(2)),
                       textOf(query.value(3)), textOf(query.value(5)), textOf(query.value(4))};
        // A match's parent need not match too, so under a search every match is a top-level row at
        // level 0 and no children are collected.
        if (!_searchString.isEmpty() || row.superUID.isEmpty())
            topLevel << row;
        else
            children[row.superUID] << row;
    }
    QSet<QString> path;
    XADepthFirst::walkRows(
        topLevel, 0, path,
        [this](const ContextRow &row, int level) {
            appendRootRow({row.subject, row.type, row.uid, level, row.link, row.viewsettings});
            return _searchString.isEmpty();
        },
        [&children](const QString &uid) -> const QList<ContextRow> * {
            auto it = children.constFind(uid);
            return it == children.constEnd() ? nullptr : &it.value();
        });
}

bool ContextModel::isChecked(const ContextItem *item) const
{
    return !item->data(StateColumn).toString().isEmpty();
}

void ContextModel::setNeedsRefresh()
{
    announceRefresh();
}

void ContextModel::switchSelectionOnIndex(QModelIndex index)
{
    Q_UNUSED(index)
}

bool ContextModel::writeWithChangeRows(const QString &sql, const QVariantList &values, const QString &changetype,
                                       const QString &table, const QString &uid)
{
    // The table and uid must name the very row the statement changes, since they are what the
    // change log is given; for a link that is the uid of the link, not of the context.
    return XADBHelper::runSQLWithChangeLogOnDatabase(_db, sql, values, changetype, table, uid, _cloud);
}

QString ContextModel::insertLink(const QString &contextUID)
{
    const QString linkUID = XAHelper::createNewUID(QString());
    // Table and key column come from the fixed pair of the mode.
    const QString sql = QStringLiteral("insert into ") + linkTable() + QStringLiteral(" (") + linkKeyColumn()
        + QStringLiteral(", contextuid, uid, type) values (?, ?, ?, ?)");
    // Qt binds a null QString as NULL, so a null type is replaced by an empty text and new plain
    // links are stored with ''.
    const QVariantList values{_selectedItemUID, contextUID, linkUID, _contextType.isNull() ? QString("") : _contextType};
    const bool ok = isPlaceholder() ? XADBHelper::runSQLOnDatabase(sql, _db, values)
                                    : writeWithChangeRows(sql, values, kInsert, linkTable(), linkUID);
    return ok ? linkUID : QString();
}

// Ends every live link of the selected item to the context with the
// model's link type (the row shows one; a sync can bring a second from
// another device): soft-deleted with a change row each, a placeholder's
// deleted outright. All or none.
bool ContextModel::readLiveLinks(QSqlQuery &query, const QString &columns, const QString &contextUID)
{
    // Table and key column come from the fixed pair of the mode.
    QString sql = QStringLiteral("select ") + columns + QStringLiteral(" from ") + linkTable()
        + QStringLiteral(" where ") + linkKeyColumn()
        + QStringLiteral("=? and contextuid=? and (deleted_flag=0 or deleted_flag is null) and ");
    // Bound in the order of the statement: key column, contextuid, then the type when one is set.
    // The type test mirrors the one of the loading select, so a row's tick and this lookup agree
    // on what counts as a link.
    QVariantList values{_selectedItemUID, contextUID};
    if (_contextType.isEmpty()) {
        sql += QStringLiteral("(type='' or type is null)");
    } else {
        sql += QStringLiteral("type=?");
        values << _contextType;
    }
    return execBound(query, sql, values);
}

bool ContextModel::endLinks(const QString &contextUID, const QString &shownLinkUID)
{
    // The links are collected first and the reading query goes out of scope before the transaction
    // opens, so no select is still stepping through the table while its rows are changed.
    QList<QPair<qint64, QString>> links;
    {
        QSqlQuery query(_db);
        if (!readLiveLinks(query, QStringLiteral("id, uid"), contextUID)) {
            xaDebug() << "ContextModel: links not read" << query.lastError().text();
            return false;
        }
        while (query.next())
            links << qMakePair(query.value(0).toLongLong(), textOf(query.value(1)));
    }
    if (links.isEmpty()) {
        // Ended elsewhere meanwhile: the row's own link is all there is.
        QSqlQuery query(_db);
        // This lookup ignores deleted_flag, so a link that was already ended is found and marked
        // once more. If the row is gone altogether, links stays empty, the loop does nothing, and
        // a successful commit still lets the caller clear the tick.
        if (execBound(query, QStringLiteral("select id from ") + linkTable() + QStringLiteral(" where uid=?"),
                      {shownLinkUID}) && query.next())
            links << qMakePair(query.value(0).toLongLong(), shownLinkUID);
    }
    XADBTransaction transaction(_db);
    for (const auto &link : links) {
        // The fixed table name is right here because a placeholder gets this far only in
        // DisplayForTask, where linkTable() is aiitemcontext as well. Its links were inserted
        // without change rows, so deleting them needs none.
        const bool ok = isPlaceholder()
            ? XADBHelper::runSQLOnDatabase(QStringLiteral("delete from aiitemcontext where id=?"), _db, {link.first})
            : writeWithChangeRows(QStringLiteral("update ") + linkTable()
                                      + QStringLiteral(" set deleted_flag = 1 where id=?"),
                                  {link.first}, kUpdate, linkTable(), link.second);
        if (!ok)
            return false;
    }
    return transaction.commit();
}

// Toggles the link of one row: a live link is ended (soft-deleted; a
// placeholder link is deleted outright), a missing one is inserted.
void ContextModel::switchSelectionOnItem(int numIndex)
{
    if (numIndex < 0 || numIndex >= rootItem->childCount())
        return;
    ContextItem *item = rootItem->child(numIndex);
    const QString contextUID = item->data(UidColumn).toString();
    const QString linkUID = item->data(StateColumn).toString();
    xaDebug() << "ContextModel::switchSelectionOnItem" << numIndex << contextUID << linkUID;
    // The parent choice has no links; without a task or project, or on the
    // "Top Level" row, there is nothing to link.
    const bool writable = !_readOnly && _options != DisplayForParentSelection && !_selectedItemUID.isEmpty()
        && !contextUID.isEmpty() && !(isPlaceholder() && _options != DisplayForTask);
    if (writable) {
        // The stored link uid is the toggle state: filled means end the links, empty means insert
        // one. The cell changes only after the write succeeded, and it takes the new link's uid so
        // that the next click can end it.
        if (!linkUID.isEmpty()) {
            if (endLinks(contextUID, linkUID))
                item->setData(StateColumn, QString());
        } else {
            const QString newLink = insertLink(contextUID);
            if (!newLink.isEmpty())
                item->setData(StateColumn, newLink);
        }
    }
    // Sent whether or not anything was written, so a view that reacted to the click reads the
    // row's real state again.
    const QModelIndex changed = index(numIndex, 0);
    emit dataChanged(changed, changed);
}

QString ContextModel::insertContextRow(const QString &name, const QString &superUID)
{
    const QString uid = XAHelper::createNewUID(QString());
    const bool ok = writeWithChangeRows(
        QStringLiteral("insert into aicontexts (uid, subject, super_uid) values (?, ?, ?)"),
        {uid, name, superUID.isEmpty() ? QVariant(QVariant::String) : QVariant(superUID)}, kInsert, kContexts, uid);
    return ok ? uid : QString();
}

QString ContextModel::appendContext(QString tag, QString super_uid)
{
    xaDebug() << "ContextModel::appendContext" << tag << super_uid;
    if (_readOnly)
        return QString();
    // Only the database gains the context. No row is added to the list and no link is made; the
    // returned uid is what assignContextToSelectedTask needs for that.
    return insertContextRow(tag, super_uid);
}

QString ContextModel::appendContext(QString tag)
{
    return appendContext(tag, QString());
}

QString ContextModel::appendContext()
{
    return appendContext(tr("untitled"), QString());
}

bool ContextModel::assignContextToSelectedTask(QString contextuid)
{
    xaDebug() << "ContextModel::assignContextToSelectedTask" << contextuid;
    if (_readOnly || contextuid.isEmpty() || _selectedItemUID.isEmpty() || _options == DisplayForParentSelection)
        return false;
    if (isPlaceholder() && _options != DisplayForTask)
        return false;
    // Inserts without looking for an existing link and leaves the tick of a listed row alone;
    // assignContextNamed is the variant that checks first.
    return !insertLink(contextuid).isEmpty();
}

QString ContextModel::liveContextNamed(QSqlDatabase db, const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    QSqlQuery query(db);
    if (!execBound(query, QStringLiteral("select uid, subject from aicontexts where (deleted_flag=0 or deleted_flag "
                                         "is null) order by id"),
                   {}))
        return QString();
    // Remembers the first match that differs only in case while the scan goes on for an exact one.
    // For "home" with Home, HOME and home in id order, Home is remembered but home is returned;
    // without the third row the result is Home, the lowest id.
    QString foldedMatch;
    while (query.next()) {
        const QString uid = textOf(query.value(0));
        const QString subject = textOf(query.value(1)).trimmed();
        // An empty uid cannot be returned, because callers read it as no match.
        if (uid.isEmpty())
            continue;
        if (subject == wanted)
            return uid;
        if (foldedMatch.isEmpty() && subject.compare(wanted, Qt::CaseInsensitive) == 0)
            foldedMatch = uid;
    }
    return foldedMatch;
}

QString ContextModel::assignContextNamed(QString name)
{
    name = name.trimmed();
    if (name.isEmpty() || _readOnly || _options == DisplayForParentSelection || _selectedItemUID.isEmpty())
        return QString();
    if (isPlaceholder() && _options != DisplayForTask)
        return QString();
    const QString found = liveContextNamed(_db, name);
    if (found.isEmpty())
        return QString();
    // Ticked when it is not yet: through its row when listed, else only when
    // no live link of the type exists.
    for (int r = 0; r < rootItem->childCount(); ++r) {
        const ContextItem *item = rootItem->child(r);
        if (item->data(UidColumn).toString() != found)
            continue;
        // switchSelectionOnItem toggles, so calling it on a ticked row would end the link instead
        // of keeping it.
        if (!isChecked(item))
            switchSelectionOnItem(r);
        return found;
    }
    QSqlQuery query(_db);
    if (!readLiveLinks(query, QStringLiteral("1"), found))
        return QString();
    // The insert is tried only when the select gave no row. A failed select has already returned
    // above, so a link is never added without knowing whether one exists.
    if (!query.next() && insertLink(found).isEmpty())
        return QString();
    return found;
}

bool ContextModel::removeQuickAddTemps()
{
    // Placeholder links are made only in task mode, so aiitemcontext is the one table to clear.
    // All link types go at once, whatever type this model has.
    return XADBHelper::runSQLOnDatabase(QStringLiteral("delete from aiitemcontext where itemuid=?"), _db,
                                        {quickAddPlaceholder});
}

// Renames the row's context; the name goes into the row's name column
// whatever column the index has.
bool ContextModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    if (!index.isValid())
        return false;
    const QString contextUID = itemForIndex(index)->data(UidColumn).toString();
    bool ok = false;
    // The "Top Level" row has no uid and so no context to rename; the call then returns false.
    if (!contextUID.isEmpty()) {
        ok = writeWithChangeRows(QStringLiteral("update aicontexts set subject=? where uid=?"),
                                 {value.toString(), contextUID}, kUpdate, kContexts, contextUID);
        if (ok)
            itemForIndex(index)->setData(NameColumn, value.toString());
    }
    emit dataChanged(index, index);
    return ok;
}

// Soft-deletes the contexts of the rows (all or none) and takes the rows out.
bool ContextModel::removeRows(int row, int count, const QModelIndex &parent)
{
    ContextItem *parentItem = itemForIndex(parent);
    if (count < 1 || row < 0 || row + count > parentItem->childCount())
        return false;
    // All uids are gathered before the first write, so a range that includes the "Top Level" row
    // is refused with nothing changed.
    QStringList uids;
    for (int r = row; r < row + count; ++r) {
        const QString uid = parentItem->child(r)->data(UidColumn).toString();
        if (uid.isEmpty())
            return false;
        uids << uid;
    }
    {
        // The block ends the transaction before the view is told anything: a failure returns with
        // all rows still in the list.
        XADBTransaction transaction(_db);
        for (const QString &uid : uids) {
            if (!writeWithChangeRows(QStringLiteral("update aicontexts set deleted_flag=1 where uid=?"), {uid},
                                     kUpdate, kContexts, uid))
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    // Removing a child shifts the positions after it, so the pointers are taken while the numbers
    // still hold. The items are deleted only after endRemoveRows, when the model no longer refers
    // to them.
    QList<ContextItem *> removed;
    for (int r = row; r < row + count; ++r)
        removed << parentItem->child(r);
    for (ContextItem *item : removed)
        parentItem->removeChild(item);
    endRemoveRows();
    qDeleteAll(removed);
    return true;
}

bool ContextModel::moveAIItemToAIProject(QString itemuid, QString projectuid)
{
    // Changes the task's project only; no row of this list shows it, so no signal is due.
    return writeWithChangeRows(QStringLiteral("update aiitems set aiprojects_uid=? where uid=?"), {projectuid, itemuid},
                               kUpdate, QStringLiteral("aiitems"), itemuid);
}

QString ContextModel::appendRowAsChild(int row, QModelIndex parent, QString name)
{
    Q_UNUSED(row)
    const QModelIndex parentRow = parent.isValid() ? parent.sibling(parent.row(), 0) : QModelIndex();
    ContextItem *parentItem = itemForIndex(parentRow);
    // An invalid parent passes an empty uid, which makes a top-level context. The row is written
    // before beginInsertRows, so a failure needs no undoing in the view.
    const QString uid = insertContextRow(name, parentRow.isValid() ? parentItem->data(UidColumn).toString() : QString());
    if (uid.isEmpty())
        return QString();
    // The new row goes last among its siblings, not to its place by subject, and the row argument
    // has no effect.
    const int position = parentItem->childCount();
    beginInsertRows(parentRow, position, position);
    parentItem->appendChild(new ContextItem({name, QString(), uid, 0, QString(), QString()}, parentItem));
    endInsertRows();
    return uid;
}

QString ContextModel::appendRowAsSibling(int row, QModelIndex index, QString name, QString unused)
{
    Q_UNUSED(unused)
    return appendRowAsChild(row, index.isValid() ? parent(index) : QModelIndex(), name);
}

void ContextModel::removeRowFromView(int row, QModelIndex parent)
{
    // Takes the row out of memory only; the context stays live in the database and is listed again
    // by the next model.
    ContextItem *parentItem = itemForIndex(parent);
    ContextItem *item = parentItem->child(row);
    if (!item)
        return;
    beginRemoveRows(parent, row, row);
    parentItem->removeChild(item);
    endRemoveRows();
    delete item;
}

QString ContextModel::getContextNameForContextUID(QString uid)
{
    QSqlQuery query(_db);
    // There is no test of deleted_flag, so the name of a soft-deleted context is found too. An
    // unknown uid and a failed select both give an empty string.
    if (!execBound(query, QStringLiteral("select subject from aicontexts where uid=?"), {uid}) || !query.next())
        return QString();
    return textOf(query.value(0));
}
