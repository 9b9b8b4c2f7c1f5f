/*
 * Reads the counts of all projects and contexts and of the two archives with four statements, on a
 * worker where the file allows it. readAndApply() and readThen() record the target and the level
 * and start a reading unless one is running. readFinished() accepts the result if the file's
 * fingerprint and the level still match those of the start, and otherwise reads again. deliver()
 * then passes the counts to the callback or fills the models' empty rows.
 */
#include "models/XALibraryCounts.h"
#include "core/SpecialList.h"

#include "core/ProjectItem.h"
#include "core/XADebug.h"
#include "core/XAWorkerHook.h"
#include "models/ProjectListModel.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBRowReader.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>

namespace {

// One flag for the whole process; relaxed access is enough, as no other data is published through
// it.
QAtomicInt g_deferred;

const QString kMaster = QStringLiteral("MASTER");

XAWorkerHook &workerHook()
{
    static XAWorkerHook hook;
    return hook;
}

// Fills into with one entry per group. A uid without matching tasks gets no entry, so whoever
// looks it up must take a missing one as 0.
bool readGrouped(QSqlDatabase db, const QString &sql, int level, QHash<QString, int> &into)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "library counts: prepare failed:" << query.lastError().text();
        return false;
    }
    query.addBindValue(level);
    if (!query.exec()) {
        xaDebug() << "library counts: failed:" << query.lastError().text();
        return false;
    }
    while (query.next())
        into.insert(query.value(0).toString(), query.value(1).toInt());
    return true;
}

bool readOne(QSqlDatabase db, const QString &sql, int level, int *into)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    query.addBindValue(level);
    // An ungrouped count gives a row even when nothing matches, so having no row is a failure too,
    // not a zero.
    if (!query.exec() || !query.next())
        return false;
    *into = query.value(0).toInt();
    return true;
}

void applyUnder(ProjectListModel *model, const QModelIndex &parent, const XALibraryCounts::Counts &counts)
{
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        auto *item = static_cast<ProjectItem *>(index.internalPointer());
        if (!item)
            continue;
        const QString type = item->data(ProjectListModel::ColumnType).toString();
        const QString uid = item->data(ProjectListModel::ColumnUID).toString();
        const QVariant before = item->data(ProjectListModel::ColumnCount);
        // Both a null variant and a null string mean "not counted yet"; a row that already shows
        // "0" is counted and keeps it.
        if (before.isNull() || (before.userType() == QMetaType::QString && before.toString().isNull())) {
            // Stays -1 for a row of no known kind, which is then left empty.
            int count = -1;
            // The archive uids are tested before the types: a row of type "S" with such a uid
            // would otherwise be looked up among the projects and get 0.
            if (uid == SpecialList::Completed)
                count = counts.completed;
            else if (uid == SpecialList::Trash)
                count = counts.deleted;
            else if (type == QLatin1String("C"))
                count = counts.contexts.value(uid, 0);
            else if (type == QLatin1String("P") || type == QLatin1String("S") || uid == SpecialList::Inbox)
                count = counts.projects.value(uid, 0);
            // A project with no open tasks is missing from the hash, so value() gives 0 and the
            // row shows "0" instead of staying empty.
            if (count >= 0) {
                item->setData(ProjectListModel::ColumnCount, QString::number(count));
                // The item is written directly, past the model, so the views must be told here;
                // the empty role list means that any role may have changed.
                emit model->dataChanged(index, model->index(row, ProjectListModel::ColumnCount, parent),
                                        QVector<int>());
            }
        }
        // Children are visited even when the row itself kept its count, as they may still be
        // empty.
        if (model->rowCount(index) > 0)
            applyUnder(model, index, counts);
    }
}

} // namespace

XALibraryCounts::XALibraryCounts(QObject *parent)
    : QObject(parent)
{
    connect(&_watcher, &QFutureWatcher<Counts>::finished, this, &XALibraryCounts::readFinished);
}

void XALibraryCounts::setDeferred(bool deferred)
{
    g_deferred.storeRelaxed(deferred ? 1 : 0);
}

bool XALibraryCounts::deferred()
{
    return g_deferred.loadRelaxed() != 0;
}

XALibraryCounts::Counts XALibraryCounts::read(QSqlDatabase db, int authenticationLevel)
{
    const QString ai = QStringLiteral("ai");
    const QString ceiling =
        QStringLiteral(" and (ai.protectionlevel <= ? or ai.protectionlevel is null or ai.protectionlevel='')");
    Counts counts;
    // The first failure ends the chain and leaves ok false, perhaps with some counts already
    // filled in; such a result must not be used. Each statement binds a single value, the level.
    counts.ok =
        readGrouped(db,
                    QStringLiteral("select ai.aiprojects_uid, count(distinct ai.uid) from aiitems ai where ")
                        + XATaskState::live(ai) + QStringLiteral(" and ") + XATaskState::open(ai) + ceiling
                        + QStringLiteral(" group by ai.aiprojects_uid"),
                    authenticationLevel, counts.projects)
        && readGrouped(db,
                       QStringLiteral("select ac.contextuid, count(distinct ai.uid) from aiitemcontext ac, aiitems ai "
                                      "where ac.itemuid=ai.uid and (ac.deleted_flag=0 or ac.deleted_flag is null) and ")
                           + XATaskState::live(ai) + QStringLiteral(" and ") + XATaskState::open(ai) + ceiling
                           + QStringLiteral(" group by ac.contextuid"),
                       authenticationLevel, counts.contexts)
        && readOne(db,
                   QStringLiteral("select count(distinct ai.uid) from aiitems ai where ") + XATaskState::completed(ai)
                       + QStringLiteral(" and ") + XATaskState::live(ai) + ceiling,
                   authenticationLevel, &counts.completed)
        && readOne(db,
                   QStringLiteral("select count(distinct ai.uid) from aiitems ai where ") + XATaskState::inTrash(ai)
                       + ceiling,
                   authenticationLevel, &counts.deleted);
    return counts;
}

void XALibraryCounts::apply(ProjectListModel *model, const Counts &counts)
{
    if (model && counts.ok)
        applyUnder(model, QModelIndex(), counts);
}

void XALibraryCounts::setWorkerHook(const std::function<void()> &hook)
{
    workerHook().set(hook);
}

void XALibraryCounts::readAndApply(const QList<ProjectListModel *> &models, int authenticationLevel)
{
    _models.clear();
    // Held as guarded pointers: a model deleted while the worker reads turns null and is passed
    // over by apply().
    for (ProjectListModel *model : models)
        _models.append(model);
    // deliver() prefers the callback, so one left from an earlier readThen() would take the counts
    // meant for these models.
    _whenRead = nullptr;
    _level = authenticationLevel;
    const QSqlDatabase master = QSqlDatabase::database(kMaster, false);
    if (!XALibraryCountReader::workerCanRead(master)) {
        // On this path the counts are read and applied() is emitted before the call returns.
        deliver(read(master, _level));
        return;
    }
    // The reading under way will serve this request. If it runs at level 1 and _level is now 2,
    // readFinished() sees the difference and reads again at 2.
    if (_running)
        return;
    _rereads = 0;
    startReading(master);
}

void XALibraryCounts::readThen(int authenticationLevel, const std::function<void(const Counts &)> &whenRead)
{
    _models.clear();
    // Replaces the callback of an earlier request still waiting, which is then not called.
    _whenRead = whenRead;
    const QSqlDatabase master = QSqlDatabase::database(kMaster, false);
    if (!XALibraryCountReader::workerCanRead(master)) {
        _level = authenticationLevel;
        deliver(read(master, _level));
        return;
    }
    // A reading under way for another level is read again when it ends.
    _level = authenticationLevel;
    if (_running)
        return;
    _rereads = 0;
    startReading(master);
}

void XALibraryCounts::startReading(const QSqlDatabase &master)
{
    _running = true;
    // Taken before the worker starts, so that a write at any moment of the reading shows up as a
    // difference at its end.
    _fingerprint = XADBRowReader::contentFingerprint(master);
    const QString file = master.databaseName();
    // A copy for the worker, since a later request may change _level while it runs.
    const int level = _level;
    _readingLevel = level;
    _watcher.setFuture(QtConcurrent::run([file, level]() {
        // Stays not ok if the worker gets no connection, which sends readFinished() to MASTER.
        Counts counts;
        workerHook().run();
        XADBWorkerConnection::run(QStringLiteral("LIBRARYCOUNTS"), file,
                                  [&](QSqlDatabase db) { counts = read(db, level); },
                                  XADBWorkerConnection::onePassCacheKiB());
        return counts;
    }));
}

void XALibraryCounts::readFinished()
{
    _running = false;
    const Counts counts = _watcher.result();
    const QSqlDatabase master = QSqlDatabase::database(kMaster, false);
    const QString now = XADBRowReader::contentFingerprint(master);
    // The result counts only if it was read in full, the file can be shown unchanged, and the
    // level is still the one wanted.
    if (!counts.ok || _fingerprint.isEmpty() || now != _fingerprint || _readingLevel != _level) {
        // Written meanwhile: read again on the worker (a large library's
        // counts hold the window for a second), a few times at most; then,
        // or when the worker could not read, here.
        if (counts.ok && !_fingerprint.isEmpty() && _rereads < 3 && XALibraryCountReader::workerCanRead(master)) {
            // Goes from 0 to 3, so with the first reading there are at most four on the worker; if
            // the fourth is outdated as well, the counts are read on MASTER.
            ++_rereads;
            startReading(master);
            return;
        }
        _rereads = 0;
        // Holds this thread until it is done, so no write made on this thread can come in between.
        deliver(read(master, _level));
        return;
    }
    _rereads = 0;
    deliver(counts);
}

// Also called with counts that failed: apply() ignores those, but a callback gets them and must
// look at ok itself.
void XALibraryCounts::deliver(const Counts &counts)
{
    if (_whenRead) {
        // Called through a copy, because the callback may call readThen() and so replace _whenRead
        // while it is still running.
        const std::function<void(const Counts &)> whenRead = _whenRead;
        whenRead(counts);
    } else {
        for (const QPointer<ProjectListModel> &model : qAsConst(_models))
            apply(model, counts);
    }
    // Emitted on both paths, and also when the counts could not be read.
    emit applied();
}
