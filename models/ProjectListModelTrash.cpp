// Operations on the task table as a whole: the dashboard counts, the trash,
// moving every completed task to the trash and every overdue task to today,
// single-row marks, and removing the links of a context.
//
// Completed, open and in the trash follow the one rule of XATaskState,
// shared with the task model's lists. Each bulk
// operation runs in one transaction of set-based statements in chunks; a
// row whose update fails is left out with its change-log row, the others go
// on.
#include "models/ProjectListModel.h"
#include "models/XAStatisticsCountReader.h"
#include "store/XADBShutdown.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBCompaction.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"

#include <QAtomicInt>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtConcurrent>

namespace {

// The tasks of uids the user may change: those of a joined shared project
// with member type 0 (read only) are left out. The bulk commands of the
// Actions menu (move completed to the trash, move overdue to today, empty
// the trash) pass what they change through it.
QStringList tasksOutsideReadOnlyProjects(ProjectListModel *model, QSqlDatabase db, const QStringList &uids)
{
    QHash<QString, QString> projectOf;
    XADBHelper::readForUIDList(db, QStringLiteral("select uid, aiprojects_uid from aiitems where uid in (%1)"), uids,
                               [&projectOf](const QSqlQuery &row) {
                                   projectOf.insert(row.value(0).toString(), row.value(1).toString());
                               });
    QHash<QString, bool> readOnly;
    QStringList writable;
    for (const QString &uid : uids) {
        const QString project = projectOf.value(uid);
        auto known = readOnly.constFind(project);
        if (known == readOnly.constEnd())
            known = readOnly.insert(project, model->getProjectMemberTypeForSharedProjectUID(project) == 0);
        if (!known.value())
            writable << uid;
    }
    return writable;
}

} // namespace

namespace {

// The settings of a connection, to open another one on the same database.
struct ConnectionSettings {
    QString driver, file, host, user, password;
    int port = -1;
};

ConnectionSettings settingsOf(const QSqlDatabase &db)
{
    return {db.driverName(), db.databaseName(), db.hostName(), db.userName(), db.password(), db.port()};
}

// Compacts the database on a connection of its own, on a worker thread;
// true when the file was compacted.
QFuture<bool> compactOnWorker(const ConnectionSettings &c)
{
    return QtConcurrent::run([c]() {
        const QString &driver = c.driver;
        static QAtomicInt counter;
        const QString name = QStringLiteral("COMPACT%1").arg(counter.fetchAndAddRelaxed(1));
        const bool sqlite = driver == QLatin1String("QSQLITE");
        bool ok = false;
        // The close of the program waits for this connection.
        XADBShutdown::Worker running;
        {
            QSqlDatabase worker = QSqlDatabase::addDatabase(driver, name);
            worker.setDatabaseName(c.file);
            worker.setHostName(c.host);
            worker.setUserName(c.user);
            worker.setPassword(c.password);
            worker.setPort(c.port);
            // Waits while the window's connection writes, rather than failing.
            if (sqlite)
                worker.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
            if (worker.open()) {
                // Gives way to the window's writes (and with a write-ahead
                // log, the file shrinks at the checkpoint).
                ok = XADBCompaction::compact(worker);
                worker.close();
            } else {
                xaDebug() << "compaction: no connection:" << worker.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    });
}

bool isCompactable(const QSqlDatabase &db)
{
    const QString file = db.databaseName();
    return db.isOpen() && !file.isEmpty() && file != QLatin1String(":memory:")
        && !file.startsWith(QLatin1String("file::memory:"));
}

const QString kLive = XATaskState::live();
const QString kOpen = XATaskState::open();
const QString kCompleted = XATaskState::completed();
const QString kActions = QStringLiteral(" and ") + XATaskState::action();

} // namespace

int ProjectListModel::writeWithChangeRowsInChunks(QSqlDatabase db, const QStringList &uids, const QString &sql,
                                                  const QVariantList &leadingValues, const QString &changetype,
                                                  const QString &table)
{
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return 0;
    QSqlQuery list(db);
    QSqlQuery one(db);
    const bool setBased = list.prepare(sql.arg(QStringLiteral("(select value from json_each(?))")));
    if (!one.prepare(sql.arg(QStringLiteral("(?)")))) {
        xaDebug() << "SQL prepare failed:" << sql << one.lastError().text();
        return 0;
    }
    const auto bindLeading = [&leadingValues](QSqlQuery &query) {
        for (int i = 0; i < leadingValues.size(); ++i)
            query.bindValue(i, leadingValues.at(i));
    };
    int done = 0;
    for (int start = 0; start < uids.size(); start += XADBHelper::uidsPerBatchStatement) {
        const QStringList chunk = uids.mid(start, XADBHelper::uidsPerBatchStatement);
        if (setBased) {
            // The chunk with its change rows, or nothing of it.
            XADBTransaction batch(db);
            bindLeading(list);
            list.bindValue(leadingValues.size(), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(chunk))
                                                                       .toJson(QJsonDocument::Compact)));
            if (batch.isActive() && list.exec()
                && XADBHelper::addChangeRowsForUIDsInTransaction(db, changetype, table, chunk, _cloudDispatcher)
                && batch.commit()) {
                done += chunk.size();
                continue;
            }
            xaDebug() << "bulk write: chunk failed, row by row" << list.lastError().text();
        }
        for (const QString &uid : chunk) {
            // Each row with its change rows, or neither.
            XADBTransaction row(db);
            bindLeading(one);
            one.bindValue(leadingValues.size(), uid);
            if (!one.exec()) {
                xaDebug() << "bulk write failed for" << uid << one.lastError().text();
                continue;
            }
            if (!XADBHelper::addChangeOnTableForUID(db, changetype, table, uid, _cloudDispatcher))
                continue;
            if (row.commit())
                ++done;
        }
    }
    if (!transaction.commit())
        return 0;
    return done;
}

int ProjectListModel::bulkUpdateTasks(const QStringList &uids, const QString &assignments,
                                      const QVariantList &leadingValues)
{
    return bulkUpdateTasks(_db, uids, assignments, leadingValues);
}

int ProjectListModel::bulkUpdateTasks(QSqlDatabase db, const QStringList &uids, const QString &assignments,
                                      const QVariantList &leadingValues)
{
    return writeWithChangeRowsInChunks(db, uids, QStringLiteral("update aiitems set ") + assignments
                                                 + QStringLiteral(" where uid in %1"),
                                       leadingValues, QStringLiteral("UPDATE"), QStringLiteral("aiitems"));
}

int ProjectListModel::removeAttachmentsOfPurgedTasks(QSqlDatabase db, const QStringList &uids)
{
    // The attachments of each purged task, task by task in the order given.
    QHash<QString, QStringList> byTask;
    XADBHelper::readForUIDList(db,
                               QStringLiteral("select a.uid, a.itemuid from aiattachments a join aiitems i on "
                                              "i.uid=a.itemuid where a.itemuid in (%1) and i.deleted_flag=2"),
                               uids, [&byTask](const QSqlQuery &row) {
                                   byTask[row.value(1).toString()] << row.value(0).toString();
                               });
    QStringList attachments;
    for (const QString &task : uids)
        attachments << byTask.value(task);
    if (attachments.isEmpty())
        return 0;
    return writeWithChangeRowsInChunks(db, attachments, QStringLiteral("delete from aiattachments where uid in %1"), {},
                                       QStringLiteral("DELETE"), QStringLiteral("aiattachments"));
}

// --- Dashboard counts ----------------------------------------------------------
// A span's end that is a day's end (23:59) takes in that whole minute.

int ProjectListModel::countDueTasks(QDateTime startdts, QDateTime enddts, bool includeCompleted,
                                    bool onlyCountActions)
{
    QString sql = QStringLiteral("select count(*) from aiitems where ") + kLive;
    QVariantList values;
    if (!includeCompleted)
        sql += QStringLiteral(" and ") + kOpen;
    if (startdts.isValid() && enddts.isValid()) {
        const QString start = XAHelper::qDateTimeToSQLDate(startdts);
        const QString end = XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(enddts));
        sql += QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (end_dt >= ? and end_dt <= ?))");
        values << start << end << start << end;
    }
    if (onlyCountActions)
        sql += kActions;
    return getValueFromSQL(sql, values).toInt();
}

int ProjectListModel::countOpenTasks(QDateTime startdts, QDateTime enddts)
{
    QString sql = QStringLiteral("select count(*) from aiitems where ") + kLive + QStringLiteral(" and ") + kOpen;
    QVariantList values;
    if (startdts.isValid() && enddts.isValid()) {
        sql += QStringLiteral(" and (review_dt >= ? and review_dt <= ?)");
        values << XAHelper::qDateTimeToSQLDate(startdts) << XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(enddts));
    }
    return getValueFromSQL(sql, values).toInt();
}

int ProjectListModel::countCompletedTasks(QDateTime startdts, QDateTime enddts, bool onlyCountActions)
{
    QString sql = QStringLiteral("select count(*) from aiitems where ") + kLive + QStringLiteral(" and ") + kCompleted;
    QVariantList values;
    if (startdts.isValid() && enddts.isValid()) {
        sql += QStringLiteral(" and (completed_dt >= ? and completed_dt <= ?)");
        values << XAHelper::qDateTimeToSQLDate(startdts) << XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(enddts));
    }
    if (onlyCountActions)
        sql += kActions;
    return getValueFromSQL(sql, values).toInt();
}

int ProjectListModel::countDeletedTasks()
{
    // Only the trash flag: tasks filed under "GLOBAL DELETED" and purged tasks are not counted.
    return getValueFromSQL(QStringLiteral("select count(*) from aiitems where deleted_flag=1")).toInt();
}

ProjectListModel::StatisticsCounts ProjectListModel::statisticsCounts(const QList<QDateTime> &starts,
                                                                      const QList<QDateTime> &ends,
                                                                      const QDateTime &spanStart,
                                                                      const QDateTime &spanEnd)
{
    StatisticsCounts counts;
    const int buckets = int(qMin(starts.size(), ends.size()));
    if (buckets > 0 && XAStatisticsCountReader::readCounts(_db, starts, ends, spanStart, spanEnd, &counts))
        return counts;
    // Buckets out of order or open-ended (or the statement failed): the single counts.
    counts = StatisticsCounts();
    counts.open = countOpenTasks(QDateTime(), QDateTime());
    counts.completed = countCompletedTasks(QDateTime(), QDateTime(), false);
    counts.deleted = countDeletedTasks();
    for (int i = 0; i < buckets; ++i) {
        counts.due << countDueTasks(starts.at(i), ends.at(i), false, true);
        counts.completedIn << countCompletedTasks(starts.at(i), ends.at(i), true);
    }
    counts.spanDue = countDueTasks(spanStart, spanEnd, false, true);
    counts.spanCompleted = countCompletedTasks(spanStart, spanEnd, true);
    return counts;
}

// --- The trash -----------------------------------------------------------------

QStringList ProjectListModel::itemsInTrash()
{
    return uidColumn(QStringLiteral("select distinct uid from aiitems where ") + XATaskState::inTrash()
                         + QStringLiteral(" and (protectionlevel <= ? or protectionlevel is null or protectionlevel='')"),
        {_authenticationLevel});
}

void ProjectListModel::emptyTrash()
{
    emptyTrash([this](int, const std::function<bool(QSqlDatabase)> &writes) { return writes(_db); });
}

void ProjectListModel::emptyTrash(const WriteRunner &runWrites)
{
    xaDebug() << "void ProjectListModel::emptyTrash";
    // Tasks of a shared project the user may only read are not purged, as
    // every other change to them is refused.
    const QStringList uids = tasksOutsideReadOnlyProjects(this, _db, itemsInTrash());
    runWrites(uids.size(), [this, &uids](QSqlDatabase db) {
        bulkUpdateTasks(db, uids, QStringLiteral("deleted_flag=2"), {});
        // A task deleted for good takes its files along (partners remove
        // them too); then attachments whose task row is gone.
        removeAttachmentsOfPurgedTasks(db, uids);
        QSqlQuery orphans(db);
        if (!orphans.exec(QStringLiteral("delete from aiattachments where itemuid is not null and "
                                         "not exists (select 1 from aiitems i where i.uid=aiattachments.itemuid)")))
            xaDebug() << "emptyTrash:" << orphans.lastError().text();
        return true;
    });
    // The delete has committed; the compaction runs on a worker connection,
    // started from the event loop, and the user goes on working meanwhile.
    if (!isCompactable(_db))
        return;
    const ConnectionSettings connection = settingsOf(_db);
    QTimer::singleShot(0, this, [this, connection]() {
        auto *watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher]() {
            watcher->deleteLater();
            emit trashCompacted(watcher->result());
        });
        watcher->setFuture(compactOnWorker(connection));
    });
}

QStringList ProjectListModel::itemsCompleted()
{
    return uidColumn(QStringLiteral("select uid from aiitems where ") + kCompleted + QStringLiteral(" and ") + kLive);
}

void ProjectListModel::moveAllCompletedToTrash()
{
    xaDebug() << "void ProjectListModel::moveAllCompletedToTrash";
    // Tasks of a shared project the user may only read stay where they
    // are, as every other change to them is refused.
    bulkUpdateTasks(tasksOutsideReadOnlyProjects(this, _db, itemsCompleted()),
                    QStringLiteral("deleted_flag=1"), {});
}

QStringList ProjectListModel::itemsOverdue()
{
    // Reviewed before the start of today (local time); no review date is
    // never overdue.
    const QDateTime startOfToday = XADayWindow::dayStart(XAClock::today());
    return uidColumn(QStringLiteral("select uid from aiitems where review_dt < ? and review_dt<>'' and ") + kOpen
                         + QStringLiteral(" and ") + kLive,
                     {XAHelper::qDateTimeToSQLDate(startOfToday)});
}

void ProjectListModel::moveAllOverdueToToday()
{
    xaDebug() << "void ProjectListModel::moveAllOverdueToToday";
    const QString now = XAHelper::qDateTimeToSQLDate(XAClock::nowUtc());
    // Tasks of a shared project the user may only read keep their date, as
    // every other change to them is refused.
    bulkUpdateTasks(tasksOutsideReadOnlyProjects(this, _db, itemsOverdue()),
                    QStringLiteral("review_dt=?"), {now});
}

// --- Single rows -----------------------------------------------------------------

void ProjectListModel::checkAndMarkItemAsCompleted(QString uid)
{
    if (!getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + kOpen, {uid}).isValid())
        return;
    XADBHelper::runSQLWithChangeLogOnDatabase(_db, QStringLiteral("update aiitems set completed_dt=? where uid=?"),
                                              {XAHelper::qDateTimeToSQLDate(XAClock::nowUtc()), uid},
                                              QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid, _cloudDispatcher);
}

void ProjectListModel::checkAndMarkItemAsDeleted(QString uid)
{
    if (!getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and (deleted_flag is null or deleted_flag=0)"),
                         {uid}).isValid())
        return;
    XADBHelper::runSQLWithChangeLogOnDatabase(
        _db, QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=?"),
        {XAHelper::qDateTimeToSQLDate(XAClock::nowUtc()), uid}, QStringLiteral("UPDATE"), QStringLiteral("aiitems"),
        uid, _cloudDispatcher);
}

void ProjectListModel::checkAndMarkProjectAsDeleted(QString uid)
{
    softDeleteTree(QStringLiteral("aiprojects"), uid);
}

void ProjectListModel::checkAndMarkContextAsDeleted(QString uid)
{
    softDeleteTree(QStringLiteral("aicontexts"), uid);
}

void ProjectListModel::removeContextAssignmentsForContextUID(QString uid)
{
    xaDebug() << "void ProjectListModel::removeContextAssignmentsForContextUID" << uid;
    const QStringList taskLinks = uidColumn(QStringLiteral("select uid from aiitemcontext where contextuid=?"), {uid});
    const QStringList projectLinks =
        uidColumn(QStringLiteral("select uid from aiprojectcontext where contextuid=?"), {uid});
    if (taskLinks.isEmpty() && projectLinks.isEmpty())
        return;
    XADBTransaction transaction(_db);
    for (const QString &link : taskLinks) {
        XADBHelper::runSQLWithChangeLogOnDatabase(_db, QStringLiteral("update aiitemcontext set deleted_flag=1 where uid=?"),
                                                  {link}, QStringLiteral("UPDATE"), QStringLiteral("aiitemcontext"),
                                                  link, _cloudDispatcher);
    }
    for (const QString &link : projectLinks) {
        XADBHelper::runSQLWithChangeLogOnDatabase(
            _db, QStringLiteral("update aiprojectcontext set deleted_flag=1 where uid=?"), {link},
            QStringLiteral("UPDATE"), QStringLiteral("aiprojectcontext"), link, _cloudDispatcher);
    }
    transaction.commit();
}

bool ProjectListModel::trashProjectTree(QString uid)
{
    xaDebug() << "bool ProjectListModel::trashProjectTree" << uid;
    if (isFixedLibraryUID(uid))
        return false;
    QStringList projects = getSubprojectUIDListForProjectUID(uid, _db);
    projects << uid;
    const QString now = XAHelper::qDateTimeToSQLDate(XAClock::nowUtc());
    {
        XADBTransaction transaction(_db);
        if (!transaction.isActive())
            return false;
        for (const QString &project : projects) {
            for (const QString &task : getUndeletedTasksForProjectUID(project)) {
                if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                        _db, QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=?"), {now, task},
                        QStringLiteral("UPDATE"), QStringLiteral("aiitems"), task, _cloudDispatcher))
                    return false;
            }
            if (!XADBHelper::runSQLWithChangeLogOnDatabase(
                    _db, QStringLiteral("update aiprojects set deleted_flag=1 where uid=?"), {project},
                    QStringLiteral("UPDATE"), QStringLiteral("aiprojects"), project, _cloudDispatcher))
                return false;
        }
        if (!transaction.commit())
            return false;
    }
    fullReloadFromDB();
    return true;
}
