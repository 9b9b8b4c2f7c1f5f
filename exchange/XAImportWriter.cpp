/*
 * Stores parsed task lists as projects, contexts and tasks, all inside one transaction. For each
 * list the writer first inserts its project, then the subprojects and contexts its records name,
 * and only then the tasks, which look up those uids by name. Every row goes through Writer, which
 * pairs the insert with its change-log entry. Failures and cancellation return before the commit
 * with an emptied result, so the caller never gets uids of rows that were rolled back. The outcome
 * counts as ok only once the commit has succeeded.
 */
#include "exchange/XAImportWriter.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>

namespace {
const QString kInsert = QStringLiteral("INSERT");

// The empty text '' (a null QString would be bound as NULL).
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(value);
}

// A value as its column takes it (the field limits); *cut counts a cut.
QString limited(XAFieldLimits::Kind kind, const QString &value, int *cut)
{
    QString v = value;
    if (XAFieldLimits::clip(kind, &v))
        ++*cut;
    return v;
}

// What a new task takes from its project: the project's task defaults (a
// one-character value, else 0), as a task added to it by hand does.
struct Defaults {
    int taskType = 0;
    int priority = 0;
    int protectionLevel = 0;
};

// Zeros come back when the query fails or finds no row. A stored "3" gives 3, while "12", an empty
// value or a single letter gives 0. The writer calls this right after inserting the project, on
// the same connection, so the uncommitted row is already visible.
Defaults projectDefaults(QSqlDatabase db, const QString &projectUID)
{
    Defaults d;
    XADBStatement statement(
        db, QStringLiteral("select task_type, task_priority, protectionlevel from aiprojects where uid=?"));
    if (!statement.exec({projectUID}))
        return d;
    while (statement.query().next()) {
        int *fields[3] = {&d.taskType, &d.priority, &d.protectionLevel};
        for (int i = 0; i < 3; ++i) {
            const QString value = statement.query().value(i).toString();
            *fields[i] = value.length() == 1 ? value.toInt() : 0;
        }
    }
    return d;
}

// Keeps the reason of the last failure for the caller. When the change-log row fails, the insert
// before it has already run, so the caller must give up the whole transaction instead of going on
// with the next row.
class Writer
{
public:
    Writer(QSqlDatabase db, XASyncDispatcher *dispatcher)
        : _db(db)
        , _dispatcher(dispatcher)
    {
    }
    // Runs one insert and its change-log row; false (with the reason) on failure.
    bool insert(const QString &sql, const QVariantList &values, const QString &table, const QString &uid)
    {
        XADBStatement statement(_db, sql);
        if (!statement.exec(values)) {
            _error = statement.query().lastError().text();
            return false;
        }
        if (!XADBHelper::addChangeRowsInTransaction(_db, kInsert, table, uid, _dispatcher)) {
            _error = _db.lastError().text();
            return false;
        }
        return true;
    }
    QString error() const { return _error; }

private:
    QSqlDatabase _db;
    XASyncDispatcher *_dispatcher = nullptr;
    QString _error;
};
} // namespace

// Both progress and cancel may be empty. Progress is called from within the loop, on the calling
// thread and while the transaction is still open.
XAImportWriter::Outcome XAImportWriter::write(QSqlDatabase db, const QVector<XAImportManager::Parsed> &lists,
                                              const QString &fallbackTitle, const Progress &progress,
                                              const std::atomic_bool *cancel, XASyncDispatcher *dispatcher,
                                              const QString &rootTitle)
{
    Outcome outcome;
    // Uids and count are reset because earlier lists may already have filled them when a later one
    // fails. The number of cuts is left as it was.
    const auto failed = [&outcome](const QString &reason) {
        outcome.error = QCoreApplication::translate("XAImportManager", "The tasks could not be stored: %1").arg(reason);
        outcome.projectUIDs.clear();
        outcome.imported = 0;
        return outcome;
    };
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return failed(transaction.lastError().text());
    Writer writer(db, dispatcher);
    int total = 0;
    for (const XAImportManager::Parsed &list : lists)
        total += list.records.size();
    // About a hundred reports however long the import: 1000 tasks report every 10th. Below 100
    // tasks the division gives 0, and the minimum of 1 keeps the modulo further down from dividing
    // by zero.
    const int step = qMax(1, total / 100);
    int done = 0;
    // Taken once, so all tasks of one import share the same creation time.
    const QString now = XAHelper::sqlDateTimeNowUTC();
    const QString projectSQL = QStringLiteral("insert into aiprojects (uid, name) values (?, ?)");
    const QString subprojectSQL = QStringLiteral("insert into aiprojects (uid, name, super_uid) values (?, ?, ?)");
    const QString contextSQL = QStringLiteral("insert into aicontexts (uid, subject) values (?, ?)");
    const QString subcontextSQL = QStringLiteral("insert into aicontexts (uid, subject, super_uid) values (?, ?, ?)");
    const QString linkSQL = QStringLiteral("insert into aiitemcontext (itemuid, contextuid, uid, type) values (?, ?, ?, ?)");
    const QString attachmentSQL =
        QStringLiteral("insert into aiattachments (uid, itemuid, link, att_type) values (?, ?, ?, 'URL')");

    const auto name = [&outcome](const QString &value) { return limited(XAFieldLimits::Name, value, &outcome.cut); };
    QString rootUID;
    // With a root title the lists' projects become children of this one, whose uid then stands
    // first in the outcome. Without it each list gets a project at the top level.
    if (!rootTitle.isEmpty()) {
        rootUID = XAHelper::createNewUID(QString());
        if (!writer.insert(projectSQL, {rootUID, name(rootTitle)}, QStringLiteral("aiprojects"), rootUID))
            return failed(writer.error());
        outcome.projectUIDs << rootUID;
    }
    for (const XAImportManager::Parsed &parsed : lists) {
        QString title = parsed.projectTitle.isEmpty() ? fallbackTitle : parsed.projectTitle;
        if (title.isEmpty())
            title = QCoreApplication::translate("XAImportManager", "Import");
        // Cut here once and reused for the root context below, so a title that is too long counts
        // as one cut, not two.
        title = name(title);
        const QString projectUID = XAHelper::createNewUID(QString());
        if (rootUID.isEmpty() ? !writer.insert(projectSQL, {projectUID, title}, QStringLiteral("aiprojects"), projectUID)
                              : !writer.insert(subprojectSQL, {projectUID, title, rootUID}, QStringLiteral("aiprojects"),
                                               projectUID))
            return failed(writer.error());
        // Projects and contexts named by the rows: one each below the
        // imported project and below one context named like it, in order
        // of appearance.
        QHash<QString, QString> projects;
        // Keyed by project uid, whereas projects and contexts are keyed by the name in the rows.
        // Those names are the uncut ones, so two long names that differ only past the limit still
        // get a row each.
        QHash<QString, Defaults> defaults;
        defaults.insert(projectUID, projectDefaults(db, projectUID));
        QHash<QString, QString> contexts;
        QString rootContext;
        if (parsed.makeRootContext) {
            rootContext = XAHelper::createNewUID(QString());
            if (!writer.insert(contextSQL, {rootContext, title}, QStringLiteral("aicontexts"), rootContext))
                return failed(writer.error());
        }
        // A pass of its own before any task is written: the second pass relies on finding each
        // named project and context in the hashes.
        for (const XAImportManager::Record &r : parsed.records) {
            if (!r.project.isEmpty() && !projects.contains(r.project)) {
                const QString uid = XAHelper::createNewUID(QString());
                if (!writer.insert(subprojectSQL, {uid, name(r.project), projectUID}, QStringLiteral("aiprojects"),
                                   uid))
                    return failed(writer.error());
                projects.insert(r.project, uid);
                defaults.insert(uid, projectDefaults(db, uid));
            }
            if (!r.context.isEmpty() && !contexts.contains(r.context)) {
                // Without makeRootContext the root context is created only when the first named
                // context needs it, so a list without contexts leaves none behind.
                if (rootContext.isEmpty()) {
                    rootContext = XAHelper::createNewUID(QString());
                    if (!writer.insert(contextSQL, {rootContext, title}, QStringLiteral("aicontexts"), rootContext))
                        return failed(writer.error());
                }
                const QString uid = XAHelper::createNewUID(QString());
                if (!writer.insert(subcontextSQL, {uid, name(r.context), rootContext}, QStringLiteral("aicontexts"),
                                   uid))
                    return failed(writer.error());
                contexts.insert(r.context, uid);
            }
        }
        // The record last written on each level (the parent of the next
        // deeper one), and the uid and project of each record written.
        QVector<int> parents;
        QVector<QString> written;
        QVector<QString> writtenProject;
        written.reserve(parsed.records.size());
        writtenProject.reserve(parsed.records.size());
        for (const XAImportManager::Record &r : parsed.records) {
            // Looked at before each task, so a cancel waits for one task's rows at most during
            // this loop.
            if (cancel && cancel->load()) {
                outcome.cancelled = true;
                outcome.projectUIDs.clear();
                outcome.imported = 0;
                return outcome; // the transaction rolls everything back
            }
            // A record can be at most one level deeper than the one before it. A first record with
            // level 3 is taken as level 0, and level 5 right after a level 0 becomes 1.
            const int level = qBound(0, r.level, parents.size());
            const QString project = projects.value(r.project, projectUID);
            int superIndex = level > 0 ? parents.at(level - 1) : -1;
            // An explicit parent overrides the one derived from the level: -1 means none, and
            // anything lower keeps the level's result. The index counts the records of this list,
            // which matches written because no record is skipped. Only earlier records qualify:
            // for the third record, with two written, a parent of 2 or more gives a task without
            // parent.
            if (r.parent >= -1)
                superIndex = r.parent >= 0 && r.parent < written.size() ? r.parent : -1;
            // A parent in another project cannot hold the task.
            const QString super =
                superIndex >= 0 && writtenProject.at(superIndex) == project ? written.at(superIndex) : QString();
            const Defaults d = defaults.value(project);
            const QString uid = XAHelper::createNewUID(QString());
            // Name, note and link as their columns take them: a task with
            // any of them cut counts once.
            int cutFields = 0;
            const QString title = limited(XAFieldLimits::Name, r.title, &cutFields);
            const QString url = limited(XAFieldLimits::Link, r.url, &cutFields);
            QString note;
            if (!r.note.isEmpty()) {
                bool noteCut = false;
                if (r.noteIsHtml) {
                    // Rich text is only clipped; plain text is converted first, and both end up
                    // stored as rich text.
                    note = r.note;
                    noteCut = XAFieldLimits::clip(XAFieldLimits::Note, &note);
                } else {
                    note = XAFieldLimits::noteFromPlainText(r.note, &noteCut);
                }
                cutFields += noteCut ? 1 : 0;
            }
            if (cutFields > 0)
                ++outcome.cut;
            QString columns = QStringLiteral("uid, aiprojects_uid, name, url, task_type, priority, protectionlevel, created_dt");
            QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?");
            QVariantList values{uid, project, text(title), text(url), d.taskType, d.priority, d.protectionLevel, now};
            // Column names, placeholders and values grow together, which keeps the positional
            // binding right whichever optional fields a record has. Fields left out get the
            // table's own default.
            const auto optional = [&](const char *column, const QVariant &value) {
                columns += QStringLiteral(", ") + QLatin1String(column);
                marks += QStringLiteral(", ?");
                values << value;
            };
            if (!r.startDate.isEmpty())
                optional("start_dt", r.startDate);
            if (!r.dueDate.isEmpty())
                optional("end_dt", r.dueDate);
            if (!note.isEmpty()) {
                // delegatedto 1: the comment is rich text.
                optional("comment", note);
                optional("delegatedto", 1);
            }
            if (!super.isEmpty())
                optional("super_uid", super);
            // Zero or less leaves the column out; higher values are capped, so 5 is stored as 3.
            if (r.flagged > 0)
                optional("flagged", qBound(1, r.flagged, 3));
            // Zero is a real duration and is stored; a negative number means none was given.
            if (r.durationMinutes >= 0)
                optional("duration", QString::number(r.durationMinutes));
            if (r.completed)
                optional("completed_dt", r.completedDate.isEmpty() ? now : r.completedDate);
            const QString sql = QStringLiteral("insert into aiitems (") + columns + QStringLiteral(") values (")
                + marks + QStringLiteral(")");
            if (!writer.insert(sql, values, QStringLiteral("aiitems"), uid))
                return failed(writer.error());
            // The link is kept twice, in the task's own row and as an attachment, both with the
            // clipped text.
            if (!url.isEmpty()) {
                const QString attachment = XAHelper::createNewUID(QString());
                if (!writer.insert(attachmentSQL, {attachment, uid, url}, QStringLiteral("aiattachments"), attachment))
                    return failed(writer.error());
            }
            if (!r.context.isEmpty()) {
                const QString link = XAHelper::createNewUID(QString());
                if (!writer.insert(linkSQL, {uid, contexts.value(r.context), link, QStringLiteral("")},
                                   QStringLiteral("aiitemcontext"), link))
                    return failed(writer.error());
            }
            written.append(uid);
            writtenProject.append(project);
            // Shrinking forgets the deeper levels of the previous branch. With levels 0, 1, 0, 2
            // the third record leaves one entry, so the fourth is taken as level 1 below the
            // third; otherwise it would land below the second.
            parents.resize(level + 1);
            parents[level] = written.size() - 1;
            ++done;
            if (progress && (done % step == 0 || done == total))
                progress(done, total);
        }
        outcome.projectUIDs << projectUID;
        outcome.imported += parsed.records.size();
    }
    // The last point at which a cancel counts. It also catches one that arrives during the last
    // task, or when there were no tasks at all.
    if (cancel && cancel->load()) {
        outcome.cancelled = true;
        outcome.projectUIDs.clear();
        outcome.imported = 0;
        return outcome;
    }
    if (!transaction.commit())
        return failed(transaction.lastError().text());
    outcome.ok = true;
    return outcome;
}
