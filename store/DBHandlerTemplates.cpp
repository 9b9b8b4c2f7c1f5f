// Project template files (".qtb"): one project subtree in a SQLite file of
// its own. Export writes the file from MASTER; import adds its projects,
// swim lanes and tasks to MASTER under new uids, in the caller's thread or
// on a worker thread with a connection of its own. Values are copied as bound
// values, so NULL stays NULL and every uid reaches SQL as a value.
#include "store/DBHandler.h"
#include "store/XADBShutdown.h"

#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBProjectTree.h"
#include "store/XADBTransaction.h"
#include "store/XADBWriteGuard.h"
#include "store/XAFieldLimits.h"
#include "store/XATaskState.h"
#include "store/XATemplateImportPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <climits>
#include <memory>

namespace {

using Row = QVector<QVariant>;

// Names in Qt's connection registry. The export and the import in the caller's thread use them as
// they stand and remove the connection at the end, so the name is free for the next run. The
// worker thread appends a suffix to the import name, as two threads must not share a connection.
const QString kExportConnection = QStringLiteral("EXPORTPROJECT");
const QString kImportConnection = QStringLiteral("IMPORT");

// Columns written to a template file, in this order.
const QStringList &exportProjectColumns()
{
    // The same list builds the select on MASTER and the insert into the file, so a value's
    // position ties it to its column. "super_uid" has to stay in it: the export looks up its index
    // to empty the root project's parent.
    static const QStringList columns = {
        "uid", "name", "super_uid", "type", "colorder", "viewsettings", "defaults_behaviour",
        "comment", "priority", "flagged", "category", "delegatedto", "task_type", "task_priority",
        "task_owner", "task_protectionlevel", "protectionlevel", "status",
        "runstatus", "review_dt", "start_dt", "end_dt", "custom_icon_id"};
    // informonprogress and publish_flag (the share key and member type of the
    // sender's cloud account) stay out of files that users pass on.
    return columns;
}


// Serves both the export and the import. On import ASSOC_TARGET gets the new uid of the lane's
// project. "created_dt" must stay out of this list, because the import appends that column itself
// and an insert may not name a column twice.
const QStringList &laneColumns()
{
    static const QStringList columns = {
        "uid", "super_uid", "ASSOC_TYPE", "ASSOC_TARGET", "colorder", "name", "custom_icon_id",
        "color", "status", "comment", "flagged"};
    return columns;
}

// As with the lanes, "created_dt" stays out because the import appends it. A column that holds a
// uid of another row needs its own branch in the import's task loop when it is added here, or the
// old uid would be copied into MASTER.
const QStringList &taskColumns()
{
    static const QStringList columns = {
        "uid", "name", "type", "aiprojects_uid", "priority", "start_dt", "end_dt", "completed_dt",
        "flagged", "category", "task_type", "task_owner", "delegatedto", "informonprogress",
        "comment", "review_dt", "consulted", "location", "url", "deleted_flag", "repeat",
        "duration", "super_uid", "protectionlevel", "progresspercent", "repeat_super_uid",
        "repeat_dt", "kanban_uid"};
    return columns;
}

// The task columns of an export: the share columns stay out.
const QStringList &exportTaskColumns()
{
    // The lambda runs once, at the first call. Deriving the list from taskColumns() lets a column
    // added there reach the export without a second edit.
    static const QStringList columns = [] {
        QStringList c = taskColumns();
        c.removeAll(QStringLiteral("informonprogress"));
        return c;
    }();
    return columns;
}

// Columns read from a template file; those a file lacks are left out.
const QStringList &importProjectColumns()
{
    // Wider than the export list: informonprogress and publish_flag are accepted from files that
    // have them, but the import writes NULL in their place. Reading a column here therefore does
    // not mean that its value reaches MASTER.
    static const QStringList columns = {
        "uid", "name", "super_uid", "type", "colorder", "viewsettings", "comment", "priority",
        "flagged", "category", "delegatedto", "task_type", "task_priority", "task_owner",
        "task_protectionlevel", "informonprogress", "protectionlevel", "status", "runstatus",
        "start_dt", "end_dt", "review_dt", "defaults_behaviour", "custom_icon_id", "publish_flag"};
    return columns;
}

// Keeps the order of wanted, so the result can serve for a select and for the insert that follows.
// With "uid, name, color" wanted and no "name" in the table, the result is "uid, color". If none
// is there the list is empty, and the caller has to check for the columns it cannot do without.
QStringList columnsPresent(QSqlDatabase db, const QString &table, const QStringList &wanted)
{
    QStringList present;
    for (const QString &column : wanted) {
        if (DBHandler::checkTableForColumn(db, table, column))
            present << column;
    }
    return present;
}

// The rows of table with this uid (and the extra condition), columns in order.
QVector<Row> selectRows(QSqlDatabase db, const QString &table, const QStringList &columns,
                        const QString &uid, const QString &condition, bool *ok)
{
    // *ok is set anew by each call and does not keep an earlier failure. A caller that gathers
    // several results in one flag must therefore test it before calling again, as the export's
    // loops do. No matching row is no failure: the result is empty and *ok is true.
    QVector<Row> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Placeholders can stand for values but not for names, so table, columns and condition are
    // joined in as text. They have to come from the program itself; the uid is bound.
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
        + table + QStringLiteral(" where uid=?") + condition;
    *ok = query.prepare(sql);
    if (*ok) {
        query.addBindValue(uid);
        *ok = query.exec();
    }
    if (!*ok) {
        xaDebug() << "SQL failed:" << sql << uid << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        Row row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// Prepares a new statement for each row, which the export does for its three tables; the import
// uses TemplateInserter instead. values must hold one entry per column, in the same order: three
// columns give "(?, ?, ?)" and need three values.
bool insertRow(QSqlDatabase db, const QString &table, const QStringList &columns, const Row &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(db);
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") values (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        xaDebug() << "insert failed:" << sql << query.lastError().text();
    return ok;
}


// A QVariant with a type but no value is bound as SQL NULL. linkText() and the import use it
// wherever a column has to end up NULL, not ''.
QVariant nullText()
{
    return QVariant(QVariant::String);
}

// The empty text '' (a null QString would be bound as NULL).
QString emptyText()
{
    return QString::fromLatin1("");
}


// A link to another row of the file: NULL and '' stay as they are; any
// other value becomes the new uid of the row it names, or '' when that row
// is not imported.
QVariant linkText(const QVariant &value, const QString &mapped)
{
    // The null test has to come first: toString() of a NULL is empty too, so the next test would
    // turn NULL into ''. With value "A1" and mapped "T9" the result is "T9"; with value "A1" and
    // nothing mapped it is '', and the lost link is logged.
    if (value.isNull())
        return nullText();
    if (value.toString().isEmpty() || mapped.isEmpty()) {
        if (!value.toString().isEmpty())
            xaDebug() << " >> NO MAP UID FOUND" << value.toString();
        return emptyText();
    }
    return mapped;
}

// Inserts rows of one table through one prepared statement, each value
// as its column takes it (the field limits); a row with a value cut counts
// once in *cut.
class TemplateInserter
{
public:
    // Compiles the statement once, so that a large import does not parse the same SQL again for
    // each row. A failed prepare is remembered in _prepared and shows up as false from the first
    // insert(). The counter behind cut must outlive this object.
    TemplateInserter(QSqlDatabase db, const QString &table, const QStringList &columns, int *cut)
        : _query(db)
        , _table(table)
        , _columns(columns)
        , _cut(cut)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        _sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
            + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        _prepared = _query.prepare(_sql);
    }
    bool insert(const Row &values)
    {
        if (!_prepared)
            return false;
        bool cut = false;
        // The statement is reused, and a position that is not bound again would keep the value of
        // the row before. A row therefore needs as many values as there are columns. The value is
        // copied first, because clip() changes it in place and the caller's row is const.
        for (int i = 0; i < values.size(); ++i) {
            QVariant value = values.at(i);
            if (i < _columns.size() && XAFieldLimits::clip(_table, _columns.at(i), &value))
                cut = true;
            _query.bindValue(i, value);
        }
        // Counted before the row is written, so a row that then fails is counted as well. This
        // does no harm: a failed row ends the import, and finishImport() reports 0 cut rows for a
        // failed import.
        if (cut && _cut)
            ++*_cut;
        if (_query.exec())
            return true;
        xaDebug() << "insert failed:" << _sql << _query.lastError().text();
        return false;
    }

private:
    QSqlQuery _query;
    QString _table;
    QStringList _columns;
    // Points to the caller's counter, which the inserters of one import share; with a null pointer
    // nothing is counted.
    int *_cut = nullptr;
    QString _sql;
    bool _prepared = false;
};

// A free name beside path for its file in the making ("x.qtb.part",
// "x.qtb0.part", ...), claimed by creating it; empty when none is free.
QString freePathBeside(const QString &path)
{
    // The first round, n = -1, tries the name without a number; 0 to 99 follow, so 101 names are
    // tried at most. NewOnly makes the open fail when the file exists, which puts the test and the
    // claim into one step. The file left behind is empty, and SQLite takes an empty file as a new
    // database.
    for (int n = -1; n < 100; ++n) {
        const QString candidate = path + (n < 0 ? QString() : QString::number(n)) + QStringLiteral(".part");
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return candidate;
        }
    }
    return QString();
}

} // namespace

// Returns the path of a new, empty file that the caller has to remove. For "template" it tries
// template.qtb, then template0.qtb, up to template4999.qtb. The result is empty when none could be
// created, which is also the case when the folder cannot be written to.
QString DBHandler::getTempDBFilePath(QString name)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/" + name;
    for (int n = -1; n < 5000; ++n) {
        const QString candidate = n < 0 ? base + ".qtb" : base + QString::number(n) + ".qtb";
        // Creating the file claims the name, also against another process.
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return candidate;
        }
        xaDebug() << "TEMPLATE DEST ALREADY EXISTS: " << candidate;
    }
    return QString();
}

// Creates a database beside filename, copies the project, its subprojects, their swim lanes and
// tasks from MASTER within one transaction, then renames it. True is returned only after the
// rename; the failures before it remove the file in the making. The model is not used.
bool DBHandler::exportProjectToTemplateFile(ProjectListModel *model, QString projectuid, QString filename)
{
    Q_UNUSED(model)
    xaDebug() << "bool DBHandler::exportProjectToTemplateFile" << projectuid << filename;
    // The fixed lists are no projects; their template would make nothing.
    if (projectuid.isEmpty() || projectuid.startsWith(SpecialList::GlobalPrefix)
        || projectuid.startsWith(SpecialList::InternalPrefix)) {
        xaDebug() << "not a project:" << projectuid;
        return false;
    }
    // The file is written beside its destination and renamed into place.
    // A rename from another file system would copy it, and such a copy that
    // meets a full disk can end as a half file at the destination, even
    // reported as written; in one folder the rename never copies, and a
    // full disk fails the writing itself.
    const QString tmp = freePathBeside(filename);
    if (tmp.isEmpty()) {
        xaDebug() << "MOVE FAILED " << filename;
        return false;
    }

    // Stays false until the tables exist and MASTER is open, and from then on carries the first
    // failure through the loops to the end. The clean-up below the block relies on it alone.
    bool ok = false;
    {
        // The handle and the queries on it live in this inner block, because removeDatabase() may
        // be called only when nothing uses the connection any longer. Moving it into the block
        // would make Qt warn and leave the queries without a working connection.
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kExportConnection);
        out.setDatabaseName(tmp);
        if (!out.open()) {
            xaDebug() << out.lastError().text();
        } else {
            createSQLiteTablesOnConnection(out);
            // The false argument fetches the connection without opening it; the next line opens it
            // if needed. That line also looks for "aiitems" in the new file, to find out whether
            // the tables were really created.
            QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
            ok = checkTableExists(out, QStringLiteral("aiitems")) && (master.isOpen() || master.open());
            if (ok) {
                // The root is appended after the subprojects, so its rows come last in the file. A
                // reader must not expect a parent project before its children.
                QStringList list = XADBProjectTree::subprojectUIDs(projectuid, master);
                list << projectuid;
                const int superColumn = exportProjectColumns().indexOf(QStringLiteral("super_uid"));
                // Used for the swim lanes. The test for null is needed because "deleted_flag=0"
                // alone is not true for NULL and would drop lanes whose flag was never set.
                const QString live = QStringLiteral(" and (deleted_flag is null or deleted_flag=0)");

                // Besides making the rows one unit, the transaction spares SQLite a commit of its
                // own for each insert, which would make the export of a large project slow.
                XADBTransaction transaction(out);
                ok = transaction.isActive();
                bool rootFound = false;
                for (int p = 0; ok && p < list.size(); ++p) {
                    const QString &uid = list.at(p);
                    QVector<Row> rows = selectRows(master, QStringLiteral("aiprojects"), exportProjectColumns(),
                                                   uid, QString(), &ok);
                    for (Row &row : rows) {
                        xaDebug() << "ProjectModel found row.";
                        if (uid == projectuid) {
                            // The root's parent in MASTER is not part of this export, so a link to
                            // it would lead nowhere in the file. Emptied, it makes the project the
                            // top level of the template, even if it was a subproject before.
                            row[superColumn] = emptyText();
                            rootFound = true;
                        }
                        // "ok &&" in front skips the remaining inserts after a failure and keeps a
                        // later success from hiding it.
                        ok = ok && insertRow(out, QStringLiteral("aiprojects"), exportProjectColumns(), row);
                    }
                    // Without its root project a file is no template.
                    if (uid == projectuid && !rootFound) {
                        xaDebug() << "project not found:" << projectuid;
                        ok = false;
                    }
                    const QStringList lanes = XADBProjectTree::swimLaneUIDs(uid, master);
                    for (const QString &lane : lanes) {
                        // Has to stand before selectRows(), which overwrites ok: without it, a
                        // lane read well would hide the failure of the lane before. The task loop
                        // below tests for the same reason.
                        if (!ok)
                            break;
                        if (lane.isEmpty() || lane == XADBProjectTree::backlogSwimLaneUID())
                            continue;
                        const QVector<Row> laneRows = selectRows(master, QStringLiteral("aikanbanstreams"),
                                                                 laneColumns(), lane, live, &ok);
                        for (const Row &row : laneRows) {
                            xaDebug() << "ProjectModel found kanban swimlane row.";
                            ok = ok && insertRow(out, QStringLiteral("aikanbanstreams"), laneColumns(), row);
                        }
                    }
                    const QStringList tasks = XADBProjectTree::taskUIDs(uid, master);
                    for (const QString &task : tasks) {
                        if (!ok)
                            break;
                        // Tasks in the trash (flagged, or filed under it) stay out of templates.
                        const QVector<Row> taskRows =
                            selectRows(master, QStringLiteral("aiitems"), exportTaskColumns(), task,
                                       QStringLiteral(" and ") + XATaskState::live(), &ok);
                        for (const Row &row : taskRows) {
                            xaDebug() << "ProjectModel found task row.";
                            ok = ok && insertRow(out, QStringLiteral("aiitems"), exportTaskColumns(), row);
                        }
                    }
                }
                // A commit can still fail, for instance on a full disk, so its result decides as
                // well whether the file is kept.
                ok = ok && transaction.commit();
            }
            // Closed before the rename, so that SQLite has let go of the file when it gets its
            // final name.
            out.close();
        }
    }
    QSqlDatabase::removeDatabase(kExportConnection);

    if (!ok) {
        xaDebug() << "export failed; no file written";
        QFile::remove(tmp);
        return false;
    }
    // QFile::rename() does not overwrite: if a file already exists at filename, the export fails
    // here and the new file is removed. A caller that wants to replace a file has to remove the
    // old one first.
    if (!QFile::rename(tmp, filename)) {
        xaDebug() << "MOVE FAILED " << filename;
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// The worker's lambda holds this and emits progress signals through it, so the object must not go
// before the thread has ended.
DBHandler::~DBHandler()
{
    waitForImport();
}

// The shared part of both ways to import; it runs on the caller's thread or on the worker. Both
// connections must belong to the thread that calls it, as Qt allows a connection to be used only
// in the thread that made it. The result is returned and no member is written, so finishImport()
// can store it later on the object's own thread.
DBHandler::ImportOutcome DBHandler::importTemplate(const QString &filename, QSqlDatabase master,
                                                   const QString &importConnection, const ImportProgress &progress)
{
    // A "file:" URL names its file with escapes ("%20" for a blank).
    QString path = filename.startsWith(QLatin1String("file:")) ? QUrl(filename).toLocalFile() : filename;
    path = QDir::toNativeSeparators(path);

    ImportOutcome outcome;
    {
        // Ends with the inner block for the same reason as in the export: the connection can be
        // removed only after its last handle is gone.
        QSqlDatabase in = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), importConnection);
        in.setDatabaseName(path);
        // Opened read-only, SQLite neither changes the user's template nor creates an empty
        // database where the file is missing. The isFile() test on the next line comes first and
        // also turns away folders.
        in.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFileInfo(path).isFile() || !in.open()) {
            xaDebug() << "IMPORT DB FILE OPEN FAILED: " << path;
            outcome.error = tr("The template file \"%1\" cannot be opened.").arg(path);
        } else {
            xaDebug() << "IMPORT DB FILE OPENED: " << path;
            if (master.isOpen() || master.open()) {
                xaDebug() << "TARGET DB FILE OPENED";
                outcome = importProjectsFromConnection(in, master, progress);
                // importProjectsFromConnection() leaves the error empty when the file does not
                // have the shape of a template; only the path is missing for a useful message, and
                // it is known here. More exact errors, such as a damaged file, are kept.
                if (!outcome.ok && outcome.error.isEmpty())
                    outcome.error = tr("\"%1\" is not a Quenmark template file.").arg(path);
            } else {
                outcome.error = tr("The database cannot be opened: %1").arg(errorReason(master.lastError()));
            }
            in.close();
        }
    }
    QSqlDatabase::removeDatabase(importConnection);
    xaDebug() << (outcome.ok ? "IMPORT COMPLETED." : "IMPORT FAILED.");
    return outcome;
}

// Stores the result for later queries. The synchronous import, the end of the worker and refused
// starts come through here. A failure sets the counts to 0 and clears the uid, so nothing of an
// earlier import shows through; a success clears the old error.
void DBHandler::finishImport(const ImportOutcome &outcome)
{
    _lastImportedRows = outcome.ok ? outcome.imported : 0;
    _lastSkippedRows = outcome.ok ? outcome.skipped : 0;
    _lastCutRows = outcome.ok ? outcome.cut : 0;
    if (_lastCutRows > 0)
        xaDebug() << "template import:" << _lastCutRows << "rows with a value cut to the field limits";
    _lastImportedProjectUID = outcome.ok ? outcome.projectUID : QString();
    _lastImportError = outcome.ok ? QString() : outcome.error;
}

// Blocks until the import is done and works on MASTER itself, so it has to be called on the thread
// that owns that connection. The empty last argument means that no progress is reported.
// projectuid is only logged: the template becomes a project of its own and is not placed below
// that one.
bool DBHandler::importProjectFromTemplateFile(ProjectListModel *model, QString projectuid, QString filename)
{
    Q_UNUSED(model)
    xaDebug() << "bool DBHandler::importProjectFromTemplateFile" << projectuid << filename;
    const ImportOutcome outcome =
        importTemplate(filename, QSqlDatabase::database(QStringLiteral("MASTER"), false), kImportConnection, {});
    finishImport(outcome);
    return outcome.ok;
}

// Stays true a little longer than the thread runs: the pointer is cleared by the handler of
// finished(), which needs the event loop or waitForImport().
bool DBHandler::isImportRunning() const
{
    return _importThread != nullptr;
}

// Waits at most the given time, or without limit for a negative value. True means that no import
// is left and its result has been stored; false means that the time ran out and the import goes
// on. Call it on the thread this object lives in, since it delivers that object's queued calls.
bool DBHandler::waitForImport(int milliseconds)
{
    if (!_importThread)
        return true;
    if (!_importThread->wait(milliseconds < 0 ? ULONG_MAX : static_cast<unsigned long>(milliseconds)))
        return false;
    // The thread has ended; its report is delivered here and now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The handler of finished() was queued from the worker and has been run by the line above,
    // which set the pointer to null. Without that delivery the thread would have ended, yet the
    // import would still count as running.
    return _importThread == nullptr;
}

// Returns at once; the outcome arrives through templateImportFinished, for a refused start as
// well. Before the thread is made, it checks for a running import, for suspended writes and for an
// open MASTER, in this order. The included-template variant relies on the first check coming
// before filename is used.
void DBHandler::startImportProjectFromTemplateFile(QString projectuid, QString filename)
{
    xaDebug() << "void DBHandler::startImportProjectFromTemplateFile" << projectuid << filename;
    // Posts the refusal to the event loop instead of emitting it here, so the caller gets the
    // signal after this method has returned, as with a real import.
    const auto refuse = [this](const QString &error) {
        ImportOutcome outcome;
        outcome.error = error;
        QMetaObject::invokeMethod(
            this,
            [this, outcome]() {
                // While an import runs, the stored result is left alone, because its own end will
                // fill it in. The signal for the refused start is sent all the same.
                if (!isImportRunning())
                    finishImport(outcome);
                emit templateImportFinished(false, QString(), 0, 0);
            },
            Qt::QueuedConnection);
    };
    if (_importThread) {
        refuse(tr("A template is being imported already."));
        return;
    }
    if (XADBWriteGuard::instance()->writesSuspended()) {
        refuse(XADBWriteGuard::instance()->suspensionText());
        return;
    }
    // Not opened here, unlike in the synchronous import: the worker clones the settings of this
    // connection, so MASTER has to be registered and open already.
    QSqlDatabase master = QSqlDatabase::database(QStringLiteral("MASTER"), false);
    if (!master.isValid() || !master.isOpen()) {
        refuse(tr("The database cannot be opened: %1").arg(errorReason(master.lastError())));
        return;
    }

    // The worker's own connection to MASTER's file, made and ended on it;
    // everything it reports comes back through the event loop.
    auto outcome = std::make_shared<ImportOutcome>();
    // outcome is shared by this lambda and the finished() handler, so it lives until both are
    // gone. The worker writes it and the handler reads it after the thread has ended, which is why
    // no lock is needed.
    _importThread = QThread::create([this, outcome, filename]() {
        // The thread id in hexadecimal keeps the names apart from those of other threads: an id of
        // 4660 gives "MASTER-IMPORT-1234" for the database and "IMPORT-1234" for the template.
        const QString suffix = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
        const QString workerName = QStringLiteral("MASTER-IMPORT-") + suffix;
        // The close of the program waits for this connection.
        XADBShutdown::Worker running;
        {
            // Cloned inside the thread, because a connection belongs to the thread that creates
            // it. The clone takes over the settings but is not open, so it is opened and, for
            // SQLite, prepared here.
            QSqlDatabase worker = QSqlDatabase::cloneDatabase(QStringLiteral("MASTER"), workerName);
            if (worker.open()) {
                if (worker.driverName() == QLatin1String("QSQLITE"))
                    prepareSQLiteConnection(worker);
                *outcome = importTemplate(filename, worker, kImportConnection + QLatin1Char('-') + suffix,
                                          [this](int done, int total) { emit templateImportProgress(done, total); });
                worker.close();
            } else {
                outcome->error = tr("The database cannot be opened: %1").arg(errorReason(worker.lastError()));
            }
        }
        QSqlDatabase::removeDatabase(workerName);
    });
    // With this as context the handler runs on this object's thread, although finished() is
    // emitted from the worker. The pointer is cleared before the signal goes out, so a slot can
    // start the next import right away.
    connect(_importThread, &QThread::finished, this, [this, outcome]() {
        _importThread->deleteLater();
        _importThread = nullptr;
        // Set when the import reads a copy of an included template. By now the worker has closed
        // the file, so it can be removed.
        if (!_importTemporaryFile.isEmpty()) {
            QFile::remove(_importTemporaryFile);
            _importTemporaryFile.clear();
        }
        finishImport(*outcome);
        xaDebug() << "template import finished" << outcome->ok << outcome->imported << outcome->skipped;
        emit templateImportFinished(outcome->ok, _lastImportedProjectUID, _lastImportedRows, _lastSkippedRows);
    });
    // Started after the connection above is made; a very short import could otherwise end before
    // anyone listens.
    _importThread->start();
}

// Works in four steps: check the tables and columns, read the file into memory, plan the new uids
// and links, write the rows to MASTER. Nothing is written before the plan is complete, and the
// writing is one transaction. An outcome with ok false and no error text means "not a template",
// for which importTemplate() supplies the message.
DBHandler::ImportOutcome DBHandler::importProjectsFromConnection(QSqlDatabase in, QSqlDatabase master,
                                                                 const ImportProgress &progress)
{
    ImportOutcome outcome;
    // A file that is no database, or holds no projects table, is no template.
    if (!checkTableExists(in, QStringLiteral("aiprojects")) || !checkTableExists(in, QStringLiteral("aiitems"))) {
        xaDebug() << "not a template file";
        return outcome;
    }
    // A file without swim lanes is accepted too: its lane columns and lane table stay empty. Where
    // the lanes table exists, it needs a uid column like the other two.
    const bool newer = checkTableExists(in, QStringLiteral("aikanbanstreams"));
    const QStringList projectColumns = columnsPresent(in, QStringLiteral("aiprojects"), importProjectColumns());
    const QStringList taskColumnsRead = columnsPresent(in, QStringLiteral("aiitems"), taskColumns());
    const QStringList laneColumnsRead =
        newer ? columnsPresent(in, QStringLiteral("aikanbanstreams"), laneColumns()) : QStringList();
    if (!projectColumns.contains(QStringLiteral("uid")) || !taskColumnsRead.contains(QStringLiteral("uid"))
        || (newer && !laneColumnsRead.contains(QStringLiteral("uid")))) {
        xaDebug() << "template file without uid columns";
        return outcome;
    }

    // Each table is read once, in file order, and the links are resolved in
    // memory: the import takes time in proportion to its rows.
    bool ok = true;
    // deleted_flag is added for the plan when the file has it and the list lacks it. It goes to
    // the end, so the positions of the wanted columns stay the same, and the insert loops below,
    // which run over the wanted columns, do not reach it. With the 11 lane columns it sits at
    // index 11, and the loop ends at 10.
    const auto readTable = [&](const QString &table, const QStringList &wanted) {
        XATemplateImportPlan::Table result;
        result.columns = wanted;
        if (DBHandler::checkTableForColumn(in, table, QStringLiteral("deleted_flag"))
            && !result.columns.contains(QStringLiteral("deleted_flag")))
            result.columns << QStringLiteral("deleted_flag");
        QSqlQuery query(in);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select ") + result.columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                        + table + QStringLiteral(" order by rowid"))) {
            xaDebug() << "SQL failed:" << table << query.lastError().text();
            // Leaves the error text empty, so the file is reported as no template. A failure while
            // rows are being read, further down, gives the text about a damaged file instead.
            ok = false;
            return result;
        }
        while (query.next()) {
            Row row;
            row.reserve(result.columns.size());
            for (int i = 0; i < result.columns.size(); ++i)
                row << query.value(i);
            result.rows << row;
        }
        // A damaged page ends the reading early: no part of such a file is taken.
        if (query.lastError().isValid()) {
            xaDebug() << "SQL failed:" << table << query.lastError().text();
            if (outcome.error.isEmpty())
                outcome.error = tr("The template file is damaged: %1").arg(errorReason(query.lastError()));
            ok = false;
        }
        return result;
    };
    const XATemplateImportPlan::Table projects = readTable(QStringLiteral("aiprojects"), projectColumns);
    const XATemplateImportPlan::Table tasks = readTable(QStringLiteral("aiitems"), taskColumnsRead);
    const XATemplateImportPlan::Table lanes =
        newer ? readTable(QStringLiteral("aikanbanstreams"), laneColumnsRead) : XATemplateImportPlan::Table();
    // Tested after the three reads, so a failure in the first table does not stop the others from
    // being read; the error of the first damaged table is the one kept.
    if (!ok)
        return outcome;
    // The plan refers to the source by position: entry.row is an index into the rows of the table
    // passed in here. These tables must stay unchanged until the last row is written.
    const XATemplateImportPlan plan = XATemplateImportPlan::make(
        projects, lanes, tasks, [](const QString &prefix) { return XAHelper::createNewUID(prefix); });
    xaDebug() << "   IMPORT " << plan.projects.size() << " PROJECTS / SUBPROJECTS," << plan.imported()
              << "rows," << plan.skipped << "skipped," << plan.circlesCut << "circles cut";
    // A file without a project to make is no template: nothing is made.
    if (plan.projects.isEmpty()) {
        outcome.error = tr("The template holds no project.");
        return outcome;
    }

    // Taken once, so the lanes and tasks of one import carry the same created_dt. Projects are
    // inserted without this column.
    const QString insertedAt = XAHelper::sqlDateTimeNowUTC();
    const QString inserted = QStringLiteral("INSERT");
    XADBTransaction transaction(master);
    if (!transaction.isActive()) {
        outcome.error = tr("The template could not be written to the database: %1")
                            .arg(errorReason(transaction.lastError()));
        return outcome;
    }
    // A failed row ends the import; the transaction undoes what was written.
    const auto writeFailed = [&outcome, &master]() {
        outcome.error = tr("The template could not be written to the database: %1").arg(errorReason(master.lastError()));
        return outcome;
    };
    // Progress about a hundred times over the whole import, and at its end.
    const int total = plan.imported();
    // With 1000 rows the step is 10, which gives 100 reports. With 40 rows the division gives 0,
    // and qMax() raises it to 1, which also keeps the modulo below from dividing by zero. With 257
    // rows the step is 2, and the test for total adds the last report.
    const int progressStep = qMax(1, total / 100);
    int done = 0;
    const auto rowWritten = [&]() {
        ++done;
        // progress is an empty function in the synchronous import and must not be called then.
        if (progress && (done % progressStep == 0 || done == total))
            progress(done, total);
    };

    // One prepared statement per table, and the change rows, for every row.
    TemplateInserter projectInsert(master, QStringLiteral("aiprojects"), projectColumns, &outcome.cut);
    // created_dt is the last column here, and its value is appended last in the loop below. The
    // two have to stay in step, as do those of the tasks.
    QStringList laneInsertColumns = laneColumnsRead;
    laneInsertColumns << QStringLiteral("created_dt");
    TemplateInserter laneInsert(master, QStringLiteral("aikanbanstreams"), laneInsertColumns, &outcome.cut);
    QStringList taskInsertColumns = taskColumnsRead;
    taskInsertColumns << QStringLiteral("created_dt");
    TemplateInserter taskInsert(master, QStringLiteral("aiitems"), taskInsertColumns, &outcome.cut);

    // The loop adds exactly one value per column, in column order; a branch that added none would
    // shift the values after it into the wrong columns.
    for (const XATemplateImportPlan::Entry &entry : plan.projects) {
        const Row &source = projects.rows.at(entry.row);
        Row values;
        for (int c = 0; c < projectColumns.size(); ++c) {
            const QString &column = projectColumns.at(c);
            if (column == QLatin1String("uid"))
                values << entry.newUid;
            else if (column == QLatin1String("super_uid"))
                values << plan.projectParent.value(entry.row);
            else if (column == QLatin1String("informonprogress") || column == QLatin1String("publish_flag"))
                values << nullText();   // share key and member type belong to the sender's account
            else
                values << source.at(c);
        }
        // The change row is written in the same transaction as the project, so neither can remain
        // without the other. If the insert fails, "||" skips the change row.
        if (!projectInsert.insert(values)
            || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aiprojects"), entry.newUid, master))
            return writeFailed();
        rowWritten();
    }
    // Lanes follow the projects because they refer to them: plan.projectUid turns entry.project
    // into the new uid for ASSOC_TARGET.
    for (const XATemplateImportPlan::Entry &entry : plan.lanes) {
        const Row &source = lanes.rows.at(entry.row);
        Row values;
        for (int c = 0; c < laneColumnsRead.size(); ++c) {
            const QString &column = laneColumnsRead.at(c);
            if (column == QLatin1String("uid"))
                values << entry.newUid;
            else if (column == QLatin1String("ASSOC_TARGET"))
                values << plan.projectUid.value(entry.project);
            else
                values << source.at(c);
        }
        values << insertedAt;
        if (!laneInsert.insert(values)
            || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aikanbanstreams"), entry.newUid, master))
            return writeFailed();
        rowWritten();
    }
    for (const XATemplateImportPlan::Entry &entry : plan.tasks) {
        const Row &source = tasks.rows.at(entry.row);
        Row values;
        for (int c = 0; c < taskColumnsRead.size(); ++c) {
            const QString &column = taskColumnsRead.at(c);
            const QVariant &value = source.at(c);
            if (column == QLatin1String("uid")) {
                values << entry.newUid;
            } else if (column == QLatin1String("aiprojects_uid")) {
                values << plan.projectUid.value(entry.project);
            } else if (column == QLatin1String("start_dt") || column == QLatin1String("end_dt")
                       || column == QLatin1String("completed_dt") || column == QLatin1String("review_dt")
                       || column == QLatin1String("repeat_dt")) {
                // A date stored as '' becomes NULL, so that a missing date has one form in MASTER.
                values << (value.toString().isEmpty() ? nullText() : value);
            } else if (column == QLatin1String("deleted_flag") || column == QLatin1String("informonprogress")) {
                // An imported task starts outside the trash whatever the file says, and it does
                // not take over the sender's share data.
                values << nullText();
            } else if (column == QLatin1String("super_uid")) {
                // The value from the file decides between NULL, '' and a link; the plan supplies
                // the new uid. The branches for repeat_super_uid and kanban_uid work the same way
                // with their own maps.
                values << linkText(value, plan.taskParent.value(entry.row));
            } else if (column == QLatin1String("repeat_super_uid")) {
                values << linkText(value, plan.taskRepeatTemplate.value(entry.row));
            } else if (column == QLatin1String("kanban_uid")) {
                values << linkText(value, plan.taskLane.value(entry.row));
            } else if (column == QLatin1String("priority") && value.isNull()) {
                // Applies to files that have the column but no value in it. If the file lacks the
                // column, the insert does not name it and the database fills in its default.
                values << 1;   // the column's default; it takes no NULL
            } else if (column == QLatin1String("flagged") && value.isNull()) {
                values << 0;
            } else {
                values << value;
            }
        }
        values << insertedAt;
        if (!taskInsert.insert(values)
            || !XADBHelper::addChangeOnTableForUIDOnDatabase(inserted, QStringLiteral("aiitems"), entry.newUid, master))
            return writeFailed();
        rowWritten();
    }
    if (!transaction.commit()) {
        outcome.error = tr("The template could not be written to the database: %1")
                            .arg(errorReason(transaction.lastError()));
        return outcome;
    }
    // Set after the commit and nowhere before, so an early return cannot report success for rows
    // that were undone.
    outcome.ok = true;
    outcome.imported = plan.imported();
    outcome.skipped = plan.skipped;
    // The first project without a parent is reported as the imported one. If the template holds
    // several top-level projects, the others are imported too but not named in the result.
    for (const XATemplateImportPlan::Entry &entry : plan.projects) {
        if (plan.projectParent.value(entry.row).isEmpty()) {
            outcome.projectUID = entry.newUid;
            break;
        }
    }
    return outcome;
}

// SQLite needs a file on disk, so the included template is copied to a temporary one. The caller
// has to remove the file whose path is returned. On failure the path is empty and nothing is left
// behind, which is why the exits after the name is claimed remove target.
QString DBHandler::copyIncludedTemplate(const QString &templatename)
{
    const QString source = XADBHelper::getURLFromProjectTemplateQRC(templatename, false);
    const QString target = getTempDBFilePath(QStringLiteral("template"));
    if (target.isEmpty())
        return QString();

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        xaDebug() << "COULD NOT OPEN TEMPLATE: " << in.errorString() << " from " << source;
        QFile::remove(target);
        return QString();
    }
    QFile out(target);
    if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        xaDebug() << "COULD NOT OPEN OUTPUT FILE: " << out.errorString() << " to " << target;
        QFile::remove(target);
        return QString();
    }
    const QByteArray bytes = in.readAll();
    // write() returns the number of bytes taken, or -1 on an error, so a short copy is noticed too
    // and not handed to the import.
    const bool written = out.write(bytes) == bytes.size();
    in.close();
    out.close();
    xaDebug() << " BUFFER SIZE " << bytes.size();
    xaDebug() << "COPIED TEMPLATE FILE TO " << target << " with size " << QFileInfo(target).size();
    xaDebug() << "USING SOURCE " << templatename;
    if (!written) {
        QFile::remove(target);
        return QString();
    }
    return target;
}

bool DBHandler::importProjectFromIncludedTemplateFile(ProjectListModel *model, QString projectuid,
                                                      QString templatename)
{
    xaDebug() << "bool DBHandler::importProjectFromIncludedTemplateFile" << projectuid << templatename;
    const QString target = copyIncludedTemplate(templatename);
    if (target.isEmpty()) {
        // The failure is stored like that of a real import; otherwise the result of an earlier one
        // would still be read as the current one.
        ImportOutcome failed;
        failed.error = tr("The template \"%1\" cannot be read.").arg(templatename);
        finishImport(failed);
        return false;
    }
    const bool result = importProjectFromTemplateFile(model, projectuid, target);
    xaDebug() << "REMOVE TEMPLATE FILE";
    // Done after a failed import as well. The import has closed its connection to the file by
    // then.
    QFile::remove(target);
    return result;
}

void DBHandler::startImportProjectFromIncludedTemplateFile(QString projectuid, QString templatename)
{
    xaDebug() << "void DBHandler::startImportProjectFromIncludedTemplateFile" << projectuid << templatename;
    // Checked before copying, so no temporary file is made for a start that will be refused. The
    // empty file name is not used, since the refusal comes first.
    if (_importThread) {
        startImportProjectFromTemplateFile(projectuid, QString());   // answers "already running"
        return;
    }
    const QString target = copyIncludedTemplate(templatename);
    if (target.isEmpty()) {
        ImportOutcome failed;
        failed.error = tr("The template \"%1\" cannot be read.").arg(templatename);
        // Queued, as other refusals are, so the signal does not reach the caller before this
        // method has returned.
        QMetaObject::invokeMethod(
            this,
            [this, failed]() {
                finishImport(failed);
                emit templateImportFinished(false, QString(), 0, 0);
            },
            Qt::QueuedConnection);
        return;
    }
    startImportProjectFromTemplateFile(projectuid, target);
    // A set pointer means that the worker has started and still needs the file, so its removal
    // passes to the finished() handler. That handler is queued to this thread and cannot run
    // before the path is stored. Without a worker the start was refused, and the copy is removed
    // at once.
    if (_importThread)
        _importTemporaryFile = target;
    else
        QFile::remove(target);
}
