// ActionModel: creating tasks (as a subtask, as a sibling, in a project
// without a view) with their project's defaults, context links and an
// optional link or file attachment, and the task-context links themselves.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"

#include <QPointer>
#include <QTextDocumentFragment>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

// Creates tasks in aiitems, links them to contexts and can take back one that was never named.
// Adding a child or sibling fills a NewTaskValues from the tree row and the project, inserts it
// with its context links in one transaction, and then puts a row into the visible tree. Adding to
// a collection writes to the database and leaves the tree alone. Attachments come after the task
// is stored, because the model may be gone when addAttachmentToUID returns. Writes to synced
// tables go with change rows, which discardUntitledTask later reads to choose between marking a
// task deleted and erasing it.
struct ActionModel::NewTaskValues
{
    QString uid;
    QString project;
    QString name;
    QString parentUID;
    int taskType = 0;
    int flagged = 0;
    int priority = 0;
    int protectionLevel = 0;
    QString url;
    // Copied from informonprogress of the project the task is filed in, so the task carries the
    // same value as its project.
    QString shareKey;
    // An empty value leaves review_dt out of the insert altogether, so the column keeps its
    // database default.
    QString nextReview;
};

namespace {

// discardUntitledTask searches aisynclog for this same word in changetype, so the two must stay
// equal.
const QString kInsert = QStringLiteral("INSERT");

// Free text is stored as given; a null text as the empty text.
QString text(const QString &value)
{
    // Qt binds a null QString as SQL NULL, while the empty literal is a non-null string and is
    // stored as ''.
    return value.isNull() ? QStringLiteral("") : value;
}

bool isInternalList(const QString &uid)
{
    // The prefix alone is not enough: a uid of 8 characters or fewer is not taken for an internal
    // list, one of 9 or more with the prefix is.
    return uid.length() > 8 && uid.startsWith(SpecialList::InternalPrefix);
}

// Tells rows that only structure the tree from rows that stand for a task. Such a uid must not end
// up in super_uid, and discardUntitledTask refuses it.
bool isMarkerUID(const QString &uid)
{
    return uid == SpecialList::SectionHeader || uid == SpecialList::RepeatingTasksSection
           || uid == SpecialList::RecentlyCompleted || uid == QLatin1String("UID");
}

// The 28 values of a new tree row: what was written, every other column empty.
QList<QVariant> treeRowValues(const QString &uid, const QString &tag, const QString &project, int taskType,
                              int flagged, int priority, int protectionLevel, const QString &nextReview)
{
    // The list is filled to its full length first, because the assignments below go by index and
    // QList does not grow on operator[].
    QList<QVariant> values;
    for (int i = 0; i < 28; ++i)
        values << QString();
    values[col(TaskColumn::Name)] = tag;
    values[col(TaskColumn::UID)] = uid;
    values[col(TaskColumn::Project)] = project;
    // Numbers are kept as text, and appendRowAsChild reads them back with toString().toInt() when
    // a subtask inherits from its parent row.
    values[col(TaskColumn::Priority)] = QString::number(priority);
    values[col(TaskColumn::Flagged)] = QString::number(flagged);
    values[col(TaskColumn::TaskKind)] = QString::number(taskType);
    values[col(TaskColumn::Review)] = nextReview;
    values[col(TaskColumn::Protection)] = QString::number(protectionLevel);
    return values;
}

} // namespace

// Wraps the tree insert in the layout signals. A null parent means that nothing was stored: no row
// is added, but both signals still go out.
void ActionModel::_showNewTaskRow(ActionItem *parent, int position, const QList<QVariant> &values)
{
    emit layoutAboutToBeChanged();
    if (parent)
        _insertTreeRow(parent, position, values);
    // Persistent indexes have to be corrected before this signal, since views use them again as
    // soon as it arrives. _insertTreeRow has done that by now.
    emit layoutChanged();
}

// Puts a row under parent, which must not be null, and moves the persistent indexes along. It
// emits nothing itself, so the caller has to announce the layout change around it.
void ActionModel::_insertTreeRow(ActionItem *parent, int position, const QList<QVariant> &values)
{
    // Without a position: before the first section of that level (a level
    // without sections: at its end).
    if (position < 0 || position > parent->childCount()) {
        // With 5 children and the first section start at row 2, a position of -1 or 9 becomes 2;
        // without a section it becomes 5, the end. A position equal to childCount() is valid and
        // stays.
        position = parent->childCount();
        for (int i = 0; i < parent->childCount(); ++i) {
            if (isSectionStart(parent->child(i)->data(col(TaskColumn::UID)).toString())) {
                position = i;
                break;
            }
        }
    }
    ActionItem *item = new ActionItem(values, parent);
    parent->insertChild(position, item);
    // Rows after the new one moved down: persistent indexes follow their items.
    const QModelIndexList persistent = persistentIndexList();
    // After an insert at row 2, the item that was at row 2 reports row 3, and its index is
    // rewritten to 3. Indexes above the new row already match and are left alone.
    for (const QModelIndex &idx : persistent) {
        ActionItem *held = static_cast<ActionItem *>(idx.internalPointer());
        // Only children of the same parent can have changed their row number; indexes on other
        // levels stay valid.
        if (!held || held->parent() != parent)
            continue;
        const int row = held->row();
        if (row >= 0 && row != idx.row())
            changePersistentIndex(idx, createIndex(row, idx.column(), held));
    }
}

// Writes the task row and its change log entry, and returns false without writing if the named
// project is missing. Both callers run it inside their own transaction, so the context links that
// follow are committed with it.
bool ActionModel::_insertNewTask(const NewTaskValues &v)
{
    // No task is filed in a project that is not there (a shared project
    // withdrawn by a sync while it was on screen).
    if (!v.project.isEmpty() && !projectExists(v.project)) {
        xaDebug() << "no task for a project that does not exist" << v.project;
        return false;
    }
    // The column list stays open here, so that review_dt can be added before the bracket is
    // closed.
    QString sql = QStringLiteral(
        "insert into aiitems (uid, aiprojects_uid, name, super_uid, task_type, flagged, priority, protectionlevel, "
        "url, informonprogress, created_dt");
    // Eleven marks for the eleven columns above. With a review date, columns, marks and values
    // each grow to twelve.
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values;
    // The order must follow the column list exactly, because the values are bound by position.
    values << v.uid << text(v.project) << text(v.name) << XADBHelper::nullIfEmpty(v.parentUID) << v.taskType << v.flagged
           << v.priority << v.protectionLevel << text(v.url) << XADBHelper::nullIfEmpty(v.shareKey)
           << XAHelper::sqlDateTimeNowUTC();
    if (!v.nextReview.isEmpty()) {
        sql += QStringLiteral(", review_dt");
        marks += QStringLiteral(", ?");
        values << v.nextReview;
    }
    sql += QStringLiteral(") values (") + marks + QStringLiteral(")");
    return runSQLWithChangeLog(sql, values, kInsert, QStringLiteral("aiitems"), v.uid);
}

// Adds a task below parent, or at the top level if parent is invalid, and returns its uid, or an
// empty string if it was not stored. The project's defaults behaviour decides where type,
// priority, flag and protection level come from.
QString ActionModel::appendRowAsChild(int row, const QModelIndex &parent, int aidType, QString tag, QString url,
                                      QString nextReview, QString addToProject, bool addToCurrentView)
{
    xaDebug() << "ActionModel::appendRowAsChild" << row << aidType << tag << url << nextReview << addToProject
              << addToCurrentView;
    Q_UNUSED(row)
    ActionItem *treeParent = nullptr;
    QString parentUID;
    QString project;
    bool parentCompleted = false;
    // Without the current view there is no tree parent and no parent uid, so the project comes
    // from addToProject or falls back to the Inbox rule below.
    if (addToCurrentView) {
        if (parent.isValid()) {
            treeParent = static_cast<ActionItem *>(parent.internalPointer());
            parentUID = treeParent->data(col(TaskColumn::UID)).toString();
            project = treeParent->data(col(TaskColumn::Project)).toString();
            // A section marker row holds the text "completed_dt" here.
            parentCompleted = !treeParent->data(col(TaskColumn::Completed)).toString().isEmpty();
        } else {
            treeParent = rootItem;
            project = _selectedProjectUID;
        }
    }
    // A project named by the caller wins over the one taken from the parent row or the selected
    // list.
    if (!addToProject.isEmpty()) {
        project = addToProject;
    } else if (project.isEmpty()) {
        // Outside the two project views the selected uid need not be a project, and an internal
        // list is none either, so the task goes to the Inbox. In a view of a real project an empty
        // value stays empty.
        if ((loadflag != LoadByProjectUID && loadflag != LoadBySharedProjectUID) || isInternalList(_selectedProjectUID))
            project = SpecialList::Inbox;
    }
    const QString shareKey =
        getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {project}).toString();

    // -1 leaves the choice to _insertTreeRow, which places the row before the first section among
    // the parent's children.
    int position = -1;
    if (parentCompleted) {
        // Not below a completed task or a marker row: a top-level task of the
        // view, before the first section of the top level.
        treeParent = rootItem;
        parentUID.clear();
        project = _selectedProjectUID;
        position = nextSectionStartsAtRow(index(0, 0), false);
    }

    NewTaskValues v;
    v.uid = XAHelper::createNewUID(QString());
    v.project = project;
    v.name = tag;
    v.parentUID = parentUID;
    v.url = url;
    v.shareKey = shareKey;
    v.nextReview = nextReview;
    const int behaviour = getProjectDefaultsBehaviourForProjectUID(project);
    // Behaviour 2 takes the project's defaults. An aidType of 0 or more overrides the default
    // type; -1 asks for the project's own.
    if (behaviour == 2) {
        v.taskType = aidType >= 0 ? aidType : getDefaultTaskTypeForProjectUID(project).toInt();
        v.priority = getDefaultTaskPriorityForProjectUID(project).toInt();
        v.protectionLevel = getDefaultTaskSecurityLevelForProjectUID(project).toInt();
        v.flagged = 0;
    } else if (behaviour == 1 && parent.isValid()) {
        // Behaviour 1 copies the four values from the parent's tree row, so they are the ones on
        // screen and need no query.
        const ActionItem *p = static_cast<ActionItem *>(parent.internalPointer());
        v.taskType = p->data(col(TaskColumn::TaskKind)).toString().toInt();
        v.flagged = p->data(col(TaskColumn::Flagged)).toString().toInt();
        v.priority = p->data(col(TaskColumn::Priority)).toString().toInt();
        v.protectionLevel = p->data(col(TaskColumn::Protection)).toString().toInt();
    }
    // Behaviour 1 without a parent row and every other behaviour: all 0.

    bool stored = false;
    {
        // The task and its context links become visible together. If the insert fails, commit() is
        // not reached and stored stays false.
        XADBTransaction transaction(db);
        if (_insertNewTask(v)) {
            if (behaviour == 2)
                transferDefaultContextsToItemUID(project, v.uid);
            else if (behaviour == 1 && !parentUID.isEmpty())
                transferInheritedContextsToItemUID(parentUID, v.uid);
            stored = transaction.commit();
        }
    }

    if (addToCurrentView)
        _showNewTaskRow(stored ? treeParent : nullptr, position,
                        treeRowValues(v.uid, tag, project, v.taskType, v.flagged, v.priority, v.protectionLevel,
                                      nextReview));

    if (stored && !url.isEmpty()) {
        // The model can be destroyed while the attachment is being added. After that no member may
        // be touched, and v.uid is still good because it is a local value.
        QPointer<ActionModel> self(this);
        addAttachmentToUID(url, v.uid, 0);
        if (!self)
            return v.uid;
    }
    _isFlatModelCheck();
    return stored ? v.uid : QString();
}

// Adds a task on the same level as index and returns its uid, or an empty string if it was not
// stored. Unlike appendRowAsChild it does not ask for the defaults behaviour: the values come from
// the project, and the flag starts at 0.
QString ActionModel::appendRowAsSibling(int insertBeforeRow, const QModelIndex &index, int aidType, QString tag,
                                        QString url, QString nextReview, QString addToProject, bool addToCurrentView)
{
    xaDebug() << "ActionModel::appendRowAsSibling" << insertBeforeRow << aidType << tag << url << nextReview
              << addToProject << addToCurrentView;
    // Cleared first, so that the text logged after a failed attachment belongs to this call.
    lastAttachmentError.clear();
    ActionItem *treeParent = nullptr;
    QString parentUID;
    QString project;
    int position = -1;
    if (addToCurrentView && index.isValid()) {
        ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
        project = item->data(col(TaskColumn::Project)).toString();
        // On a section header the new row becomes a child of the header in the tree. parentUID
        // stays empty, so in the database it is a top-level task.
        if (item->data(col(TaskColumn::UID)).toString() == SpecialList::SectionHeader) {
            treeParent = item;
            position = nextSectionStartsAtRow(index, true);
        } else if (!this->parent(index).isValid()) {
            treeParent = rootItem;
            position = nextSectionStartsAtRow(index, false);
        } else {
            // Inside a branch the new row shares the parent of index. That parent may be a section
            // marker, whose uid is removed again further down.
            treeParent = item->parent();
            parentUID = treeParent->data(col(TaskColumn::UID)).toString();
            position = nextSectionStartsAtRow(index, false);
        }
    } else if (addToCurrentView) {
        treeParent = rootItem;
        project = (loadflag == LoadByProjectUID || loadflag == LoadBySharedProjectUID) ? _selectedProjectUID
                                                                                       : SpecialList::Inbox;
        position = nextSectionStartsAtRow(this->index(0, 0), false);
    }
    // An explicit row replaces the computed position; -1 means that the caller gave none.
    if (insertBeforeRow != -1)
        position = insertBeforeRow;

    if (!addToProject.isEmpty()) {
        project = addToProject;
    } else if (project.isEmpty()) {
        if ((loadflag != LoadByProjectUID && loadflag != LoadBySharedProjectUID) || isInternalList(_selectedProjectUID))
            project = SpecialList::Inbox;
    }
    // An internal list is not a project a task can be filed in. This check also covers a list
    // passed in addToProject and a project read from the row.
    if (isInternalList(project))
        project = SpecialList::Inbox;
    const QString shareKey =
        getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {project}).toString();
    // Next to a row inside a section: a top-level task in the database.
    if (isMarkerUID(parentUID))
        parentUID.clear();

    NewTaskValues v;
    v.uid = XAHelper::createNewUID(QString());
    v.project = project;
    v.name = tag;
    v.parentUID = parentUID;
    v.url = url;
    v.shareKey = shareKey;
    v.nextReview = nextReview;
    v.taskType = aidType >= 0 ? aidType : getDefaultTaskTypeForProjectUID(project).toInt();
    v.priority = getDefaultTaskPriorityForProjectUID(project).toInt();
    v.protectionLevel = getDefaultTaskSecurityLevelForProjectUID(project).toInt();
    v.flagged = 0;

    bool stored = false;
    {
        XADBTransaction transaction(db);
        if (_insertNewTask(v)) {
            // In a context view _selectedProjectUID holds the context's uid. Without this link the
            // new task would not belong to the list it was added to. Below a section header, the
            // header's project column names the context instead.
            if (loadflag == LoadByContextUID) {
                QString contextUID = _selectedProjectUID;
                const QModelIndex header = sectionHeaderForIndex(index);
                if (header.isValid())
                    contextUID =
                        static_cast<ActionItem *>(header.internalPointer())->data(col(TaskColumn::Project)).toString();
                addContextToUID(contextUID, v.uid, QString());
            }
            // Runs after the view's context was linked. If the project has the same context with
            // an empty type, addContextToUID finds that link and writes no second one.
            transferDefaultContextsToItemUID(project, v.uid);
            stored = transaction.commit();
        }
    }

    if (addToCurrentView)
        _showNewTaskRow(stored ? treeParent : nullptr, position,
                        treeRowValues(v.uid, tag, project, v.taskType, v.flagged, v.priority, v.protectionLevel,
                                      nextReview));

    if (stored && !url.isEmpty()) {
        QPointer<ActionModel> self(this);
        // A failed attachment does not undo the task, which is already committed. self is tested
        // before lastAttachmentError is read, as that is a member.
        const bool attached = addAttachmentToUID(url, v.uid, 0);
        if (self && !attached)
            xaDebug() << "ERROR ADDING ATTACHMENT " << lastAttachmentError;
    }
    return stored ? v.uid : QString();
}

namespace {

// What a new task takes from the collection it is filed in: the project's
// task defaults (a one-character value, else 0) and its default contexts.
struct CollectionDefaults
{
    // The zeros remain if the collection has no row or the query fails.
    int taskType = 0;
    int priority = 0;
    int protectionLevel = 0;
};

// Reads the three defaults with one query, for use by both collection methods.
CollectionDefaults collectionDefaults(QSqlDatabase db, const QString &collectionUID)
{
    CollectionDefaults defaults;
    XADBStatement statement(
        db, QStringLiteral("select task_type, task_priority, protectionlevel from aiprojects where uid=?"));
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec({collectionUID}))
        return defaults;
    // The last row holds, as for each default on its own.
    while (query.next()) {
        // The pointers stand in the order of the selected columns, so field i receives column i. A
        // stored "2" gives 2, while "12", an empty text and NULL give 0.
        int *fields[3] = {&defaults.taskType, &defaults.priority, &defaults.protectionLevel};
        for (int i = 0; i < 3; ++i) {
            const QString value = query.value(i).toString();
            *fields[i] = value.length() == 1 ? value.toInt() : 0;
        }
    }
    return defaults;
}

// Declared ahead because appendRowsToCollection uses it before its definition further down.
QList<QPair<QString, QString>> contextRows(QSqlDatabase db, const QString &sql, const QString &uid);

// The contexts a project gives its new tasks: its default context and
// default roles, not its participants (owner, board, manager, team), which
// are the project's own.
const QString kDefaultContextsSQL = QStringLiteral(
    "select contextuid, type from aiprojectcontext where projectuid=? and (deleted_flag=0 or deleted_flag is null) "
    "and (type is null or type not in ('O', 'B', 'P', 'T'))");

} // namespace

// Stores one task directly in a project, without touching the tree. An empty collectionUID is
// accepted and stored as the empty text; a uid with no project returns an empty string.
QString ActionModel::appendRowToCollection(QString collectionUID, QString tag, QString url, QString nextReview,
                                           QString startdts, QString enddts, QString comment, QString superuid)
{
    xaDebug() << "ActionModel::appendRowToCollection" << collectionUID << tag << url << superuid;
    if (!collectionUID.isEmpty() && !projectExists(collectionUID)) {
        xaDebug() << "no task for a project that does not exist" << collectionUID;
        return QString();
    }
    const QString uid = XAHelper::createNewUID(QString());
    QString columns = QStringLiteral("uid, aiprojects_uid, name, url, task_type, priority, protectionlevel, created_dt");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values;
    const CollectionDefaults defaults = collectionDefaults(db, collectionUID);
    values << uid << text(collectionUID) << text(tag) << text(url) << defaults.taskType << defaults.priority
           << defaults.protectionLevel << XAHelper::sqlDateTimeNowUTC();
    // Extends column, mark and value together, so the three lists cannot drift apart. With an end
    // date and a comment, the 8 fixed columns become 11, since a comment also brings delegatedto.
    const auto optional = [&](const QString &column, const QVariant &value) {
        columns += QStringLiteral(", ") + column;
        marks += QStringLiteral(", ?");
        values << value;
    };
    if (!nextReview.isEmpty())
        optional(QStringLiteral("review_dt"), nextReview);
    if (!startdts.isEmpty())
        optional(QStringLiteral("start_dt"), startdts);
    if (!enddts.isEmpty())
        optional(QStringLiteral("end_dt"), enddts);
    if (!comment.isEmpty()) {
        // delegatedto 1: the comment is rich text.
        optional(QStringLiteral("comment"), comment);
        optional(QStringLiteral("delegatedto"), 1);
    }
    if (!superuid.isEmpty())
        optional(QStringLiteral("super_uid"), superuid);
    const QString sql = QStringLiteral("insert into aiitems (") + columns + QStringLiteral(") values (") + marks
        + _insertStatementEnd();

    // The insert and its change rows commit together (one transaction of
    // their own); the attachment (which may wait for its file) follows.
    if (!runSQLWithChangeLog(sql, values, kInsert, QStringLiteral("aiitems"), uid))
        return QString();
    if (!url.isEmpty()) {
        // addAttachmentToUID may outlive the model. The context transfer below needs the model, so
        // the method returns at once if it is gone.
        QPointer<ActionModel> self(this);
        addAttachmentToUID(url, uid, 0);
        if (!self)
            return uid;
    }
    transferDefaultContextsToItemUID(collectionUID, uid);
    return uid;
}

// Closes the value list of an insert, so callers leave their last bracket open. A driver that
// cannot report the last inserted id gets a "returning id" clause instead.
QString ActionModel::_insertStatementEnd() const
{
    return db.driver() && db.driver()->hasFeature(QSqlDriver::LastInsertId) ? QStringLiteral(")")
                                                                            : QStringLiteral(") returning id");
}

// Stores a list of plain titles, all or none. added is called while the transaction is still open,
// so a uid it receives is not final until the method returns true. uids is emptied at the start
// and filled only after the commit.
bool ActionModel::appendRowsToCollection(const QString &collectionUID, const QStringList &titles,
                                         const std::function<void(const QString &uid)> &added, QStringList *uids)
{
    xaDebug() << "ActionModel::appendRowsToCollection" << collectionUID << titles.size();
    if (uids)
        uids->clear();
    if (!collectionUID.isEmpty() && !projectExists(collectionUID))
        return false;
    // One level for the whole list: a failure leaves none of it behind.
    XADBTransaction batch(db);
    if (!batch.isActive())
        return false;
    // Defaults and contexts are read once before the loop, as they are the same for every title.
    const CollectionDefaults defaults = collectionDefaults(db, collectionUID);
    const QList<QPair<QString, QString>> contexts = contextRows(db, kDefaultContextsSQL, collectionUID);
    const QString sql = QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, url, task_type, priority, "
                                       "protectionlevel, created_dt) values (?, ?, ?, ?, ?, ?, ?, ?")
        + _insertStatementEnd();
    const QString linkSQL = QStringLiteral("insert into aiitemcontext (itemuid, contextuid, uid, type) "
                                           "values (?, ?, ?, ?)");
    const QString items = QStringLiteral("aiitems");
    const QString links = QStringLiteral("aiitemcontext");
    QStringList stored;
    for (const QString &title : titles) {
        // The rows appendRowToCollection writes for a plain title, in its order.
        const QString uid = XAHelper::createNewUID(QString());
        {
            // The inner block ends this statement before the change rows are written.
            XADBStatement insert(db, sql);
            if (!insert.exec({uid, text(collectionUID), text(title), QStringLiteral(""), defaults.taskType,
                              defaults.priority, defaults.protectionLevel, XAHelper::sqlDateTimeNowUTC()})) {
                xaDebug() << "ActionModel: task insert failed" << insert.query().lastError().text();
                return false;
            }
        }
        // The insert above does not go through runSQLWithChangeLog, so its change rows are added
        // here, inside the same transaction.
        if (!XADBHelper::addChangeRowsInTransaction(db, kInsert, items, uid, cloudDispatcher))
            return false;
        QSet<QString> linked;
        for (const auto &context : contexts) {
            // One link per context and type, as addContextToUID keeps them.
            const QString key = context.first + QLatin1Char('\n') + text(context.second);
            if (linked.contains(key))
                continue;
            linked.insert(key);
            // A link has a uid of its own, and its change rows are logged under that uid, not
            // under the task's.
            const QString linkUID = XAHelper::createNewUID(QString());
            XADBStatement link(db, linkSQL);
            if (!link.exec({uid, text(context.first), linkUID, text(context.second)})
                || !XADBHelper::addChangeRowsInTransaction(db, kInsert, links, linkUID, cloudDispatcher))
                return false;
        }
        stored << uid;
        if (added)
            added(uid);
    }
    if (!batch.commit())
        return false;
    if (uids)
        *uids = stored;
    return true;
}

// --- Context links ------------------------------------------------------------------------

bool ActionModel::addContextToUID(QString contextuid, QString itemuid, QString type)
{
    xaDebug() << "ActionModel::addContextToUID" << contextuid << itemuid << type;
    // Already linked with this type (a plain link stored as empty text or
    // NULL): nothing to write. A link of another type is another link: a
    // task can hold a context plainly and as responsible, as the pickers
    // and pills show them.
    if (getValueFromSQL(QStringLiteral("select 1 from aiitemcontext ic where ic.itemuid=? and ic.contextuid=? and "
                                       "ifnull(ic.type,'')=? and (ic.deleted_flag=0 or ic.deleted_flag is null)"),
                        {itemuid, contextuid, text(type)})
            .isValid())
        return true;
    // Reached only if no live link of this type exists. A link marked as deleted does not count,
    // so the context can be linked again with a new uid.
    const QString linkUID = XAHelper::createNewUID(QString());
    return runSQLWithChangeLog(
        QStringLiteral("insert into aiitemcontext (itemuid, contextuid, uid, type) values (?, ?, ?, ?)"),
        {text(itemuid), text(contextuid), linkUID, text(type)}, kInsert, QStringLiteral("aiitemcontext"), linkUID);
}

namespace {

// Runs a query with one placeholder for uid and returns its first two columns as pairs. A failed
// query is logged and gives an empty list, which callers cannot tell from no contexts.
QList<QPair<QString, QString>> contextRows(QSqlDatabase db, const QString &sql, const QString &uid)
{
    QList<QPair<QString, QString>> rows;
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec({uid})) {
        xaDebug() << "ActionModel: context query failed" << query.lastError().text();
        return rows;
    }
    while (query.next())
        rows << qMakePair(query.value(0).toString(), query.value(1).toString());
    return rows;
}

} // namespace

// Links the project's default contexts to the task. The rows are read completely before the first
// link is written, so no select is open during the inserts.
void ActionModel::transferDefaultContextsToItemUID(QString projectuid, QString itemuid)
{
    const auto rows = contextRows(db, kDefaultContextsSQL, projectuid);
    for (const auto &row : rows)
        addContextToUID(row.first, itemuid, row.second);
}

// Copies the live links of one task to another with their types. Unlike the project query it
// excludes no type, so links of type 'O', 'B', 'P' or 'T' are copied too.
void ActionModel::transferInheritedContextsToItemUID(QString templatetaskuid, QString itemuid)
{
    const auto rows = contextRows(db,
                                  QStringLiteral("select contextuid, type from aiitemcontext where itemuid=? and "
                                                 "(deleted_flag=0 or deleted_flag is null)"),
                                  templatetaskuid);
    for (const auto &row : rows)
        addContextToUID(row.first, itemuid, row.second);
}

// --- A new task never named ----------------------------------------------------------

bool ActionModel::discardUntitledTask(const QString &uid)
{
    xaDebug() << "ActionModel::discardUntitledTask" << uid;
    if (uid.isEmpty() || isMarkerUID(uid))
        return false;
    {
        QSqlQuery row(db);
        // Subtasks are counted whatever their deleted_flag, so even a deleted one keeps the task.
        // The task itself must not be deleted already, or no row is found and the method returns
        // false.
        row.prepare(QStringLiteral("select coalesce(name, ''), coalesce(comment, ''), "
                                   "(select count(*) from aiitems s where s.super_uid=aiitems.uid) "
                                   "from aiitems where uid=? and coalesce(deleted_flag, 0)=0"));
        row.addBindValue(uid);
        if (!row.exec() || !row.next())
            return false;
        // A note can hold markup without any text: "<p> </p>" becomes empty after conversion and
        // trimming, and does not keep the task.
        if (!row.value(0).toString().trimmed().isEmpty()
            || !QTextDocumentFragment::fromHtml(row.value(1).toString()).toPlainText().trimmed().isEmpty()
            || row.value(2).toInt() > 0)
            return false;
    }
    // Whether the insert may have reached a partner: the cloud took its
    // dispatch row, or a Wi-Fi sync succeeded since it was logged.
    const QString logged =
        getValueFromSQL(QStringLiteral("select min(dts) from aisynclog where tablename='aiitems' and uid=? and "
                                       "changetype='INSERT'"),
                        {uid})
            .toString();
    // A dispatch row that is still there means that the cloud has not yet taken the insert.
    const bool queued =
        getValueFromSQL(QStringLiteral("select count(*) from aisyncdispatch where tablename='aiitems' and uid=?"), {uid})
            .toInt()
        > 0;
    // Without a log entry min(dts) is NULL and logged is empty. It is then unknown when the task
    // was created, so the cautious answer is that it may have left.
    const bool wifiSince =
        logged.isEmpty()
        || getValueFromSQL(QStringLiteral("select count(*) from aisync where success='YES' and lastsync>=?"), {logged})
                   .toInt()
               > 0;
    // Erasing needs both proofs: no successful Wi-Fi sync since the entry and, if a cloud
    // dispatcher is set, a waiting dispatch row. Without a dispatcher the Wi-Fi test decides
    // alone.
    const bool mayHaveLeft = wifiSince || (cloudDispatcher && !queued);

    bool gone = false;
    if (mayHaveLeft) {
        // Partners learn of it as of every purged task.
        gone = runSQLWithChangeLog(QStringLiteral("update aiitems set deleted_flag=2 where uid=?"), {uid},
                                   QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid);
    } else {
        XADBTransaction transaction(db);
        // ok carries the first failure through all later steps: && skips each further prepare and
        // exec, and the commit at the end is not reached.
        bool ok = transaction.isActive();
        // The rows that name the task, with their change rows.
        static const char *const kLinked[] = {"aiitemcontext", "aiitemsorting", "aireminders", "aiattachments",
                                              "aiitemprogress", "aiitempredecessors"};
        for (const char *table : kLinked) {
            const QString name = QLatin1String(table);
            const QString rows = QStringLiteral("select uid from ") + name + QStringLiteral(" where itemuid=?");
            // The log and dispatch rows have to go before the linked rows, because the subselect
            // finds their uids in the table that is emptied next.
            for (const QString &statement :
                 {QStringLiteral("delete from aisynclog where tablename=? and uid in (") + rows + QLatin1Char(')'),
                  QStringLiteral("delete from aisyncdispatch where tablename=? and uid in (") + rows + QLatin1Char(')')}) {
                QSqlQuery query(db);
                ok = ok && query.prepare(statement);
                // Binding follows the marks from left to right: the table name for tablename, then
                // the task's uid inside the subselect.
                query.addBindValue(name);
                query.addBindValue(uid);
                ok = ok && query.exec();
            }
            QSqlQuery remove(db);
            ok = ok && remove.prepare(QStringLiteral("delete from ") + name + QStringLiteral(" where itemuid=?"));
            remove.addBindValue(uid);
            ok = ok && remove.exec();
        }
        // The task's own log and dispatch rows are found by its uid directly. Nothing about its
        // creation then remains to be sent.
        for (const QString &statement : {QStringLiteral("delete from aisynclog where tablename='aiitems' and uid=?"),
                                         QStringLiteral("delete from aisyncdispatch where tablename='aiitems' and uid=?"),
                                         QStringLiteral("delete from aiitems where uid=?")}) {
            QSqlQuery query(db);
            ok = ok && query.prepare(statement);
            query.addBindValue(uid);
            ok = ok && query.exec();
        }
        gone = ok && transaction.commit();
    }
    if (!gone) {
        xaDebug() << "the untitled task stays" << uid;
        return false;
    }
    // If the rows cannot be taken out of the tree one by one, the whole list is loaded again, so
    // the discarded task does not stay on screen.
    if (!removeTrashedRows({uid}))
        reloadItems();
    return true;
}
