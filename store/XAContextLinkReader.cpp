#include "store/XAContextLinkReader.h"
#include "store/XADBPageCacheCap.h"

#include "core/Json.h"
#include "store/XADBRowReader.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstring>
#include <functional>
#include <limits>

namespace {

// Runs sql with values, handing each row's columns as text to row: through
// the C interface where it can, else through QSqlQuery.
bool readTexts(QSqlDatabase db, const QString &sql, const QVariantList &values,
               const std::function<void(const QVector<QString> &)> &row)
{
    XADBRowReader reader(db);
    if (reader.isNative() && XADBRowReader::canBind(values))
        return reader.readRows(sql, values, -1, row);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return false;
    QVector<QString> columns;
    while (query.next()) {
        columns.resize(query.record().count());
        for (int i = 0; i < columns.size(); ++i)
            columns[i] = query.value(i).toString();
        row(columns);
    }
    return true;
}

QString liveLinkConditions(bool includeRoleLinks)
{
    QString sql;
    if (!includeRoleLinks)
        sql += QStringLiteral(" and (aii.type is null or aii.type='')");
    sql += QStringLiteral(" and (ac.deleted_flag=0 or ac.deleted_flag is null) and (aii.deleted_flag=0 or "
                          "aii.deleted_flag is null)");
    return sql;
}

// The tasks' uids go in as one bound JSON array read by json_each: one
// statement whose text does not grow with the list (a statement with
// hundreds of placeholders costs more to prepare than to run). SQLite walks
// the array in order and each task's links by the itemuid index (link id
// order); a task listed twice adds nothing new.
QStringList byTask(QSqlDatabase db, const QVector<QString> &tasks, bool includeRoleLinks, bool *ok)
{
    const QString json = Json::stringArray(tasks);
    QStringList contexts;
    QSet<QString> seen;
    *ok = readTexts(db,
                    QStringLiteral("select distinct ac.uid from json_each(?) j, aiitemcontext aii, aicontexts ac "
                                   "where aii.itemuid=j.value and ac.uid=aii.contextuid ")
                        + liveLinkConditions(includeRoleLinks),
                    {json}, [&](const QVector<QString> &c) {
                        if (seen.contains(c.at(0)))
                            return;
                        seen.insert(c.at(0));
                        contexts << c.at(0);
                    });
    return *ok ? contexts : QStringList();
}

// The live links of every task: each task's contexts in link id order (a
// link counts when its context is one of the live contexts, as the join
// above). False when a read failed.
bool readLinksOfTask(QSqlDatabase db, bool includeRoleLinks, XAContextLinkTable &table)
{
    // The whole link table is read once into memory: its pages recycle in a
    // smaller cache instead of filling the connection's.
    const XADBPageCacheCap cacheCap(db, XADBPageCacheCap::wholeListCapKiB());
    QHash<QString, int> liveContexts;
    bool ok = readTexts(db, QStringLiteral("select uid from aicontexts where deleted_flag=0 or deleted_flag is null"),
                        {}, [&](const QVector<QString> &c) {
                            if (!liveContexts.contains(c.at(0))) {
                                liveContexts.insert(c.at(0), table.contexts.size());
                                table.contexts << c.at(0);
                            }
                        });
    // The links in id order by the table itself ("+" keeps SQLite from the
    // deleted_flag index and a sort).
    QString sql = QStringLiteral("select itemuid, contextuid from aiitemcontext where "
                                 "(+deleted_flag=0 or +deleted_flag is null)");
    if (!includeRoleLinks)
        sql += QStringLiteral(" and (type is null or type='')");
    sql += QStringLiteral(" order by id");
    if (ok && !liveContexts.isEmpty()) {
        ok = readTexts(db, sql, {}, [&](const QVector<QString> &c) {
            const auto context = liveContexts.constFind(c.at(1));
            if (context != liveContexts.constEnd())
                table.addLink(c.at(0), context.value());
        });
    }
    table.finish();
    return ok;
}

// The database's content fingerprint (empty: keep nothing); the same
// statement gives the highest link id.
QString contentFingerprint(QSqlDatabase db, qint64 *highestLinkId)
{
    QString highest;
    const QString fingerprint = XADBRowReader::contentFingerprint(
        db, QStringLiteral("(select max(id) from aiitemcontext)"), highestLinkId ? &highest : nullptr);
    if (highestLinkId && !fingerprint.isEmpty())
        *highestLinkId = highest.toLongLong();
    return fingerprint;
}

// The links read last, for the next list while nothing was written: a list
// change reads no link again. Kept for a library of any size up to a memory
// budget (XAContextLinkTable: about 60 bytes a linked task and 4 a link, so
// a 100 k-task library keeps about 6 MB of the 64 allowed).
struct KeptLinks
{
    QString fingerprint;
    QSharedPointer<const XAContextLinkTable> table;
};
constexpr qint64 kKeptLinksMaxBytes = qint64(64) << 20;
// The most links read to be kept by a list that would not read them all
// otherwise.
constexpr qint64 kKeptLinksMaxLinks = 400000;

QMutex keptLinksMutex;
KeptLinks keptLinks[2];

// Appends the task's contexts not seen yet (by context number), in link order.
void addContextsOfTask(const XAContextLinkTable &table, const QString &task, QVector<bool> &seen,
                       QStringList &contexts)
{
    const int t = table.taskNumber(task);
    if (t < 0)
        return;
    table.forEachContextOf(t, [&](int context) {
        if (seen.at(context))
            return;
        seen[context] = true;
        contexts << table.contexts.at(context);
    });
}

bool hasKeptLinks(const QString &fingerprint, bool includeRoleLinks)
{
    QMutexLocker lock(&keptLinksMutex);
    return !fingerprint.isEmpty() && keptLinks[includeRoleLinks ? 1 : 0].fingerprint == fingerprint;
}

// Every live link once (by id), then the tasks in their order.
QStringList byLink(QSqlDatabase db, const QString &fingerprint, const QVector<QString> &tasks, bool includeRoleLinks,
                   bool *ok)
{
    QSharedPointer<const XAContextLinkTable> table;
    if (!fingerprint.isEmpty()) {
        QMutexLocker lock(&keptLinksMutex);
        const KeptLinks &k = keptLinks[includeRoleLinks ? 1 : 0];
        if (k.fingerprint == fingerprint)
            table = k.table;
    }
    if (!table) {
        QSharedPointer<XAContextLinkTable> read(new XAContextLinkTable);
        *ok = readLinksOfTask(db, includeRoleLinks, *read);
        if (!*ok)
            return QStringList();
        table = read;
        QMutexLocker lock(&keptLinksMutex);
        KeptLinks &k = keptLinks[includeRoleLinks ? 1 : 0];
        const bool keep = !fingerprint.isEmpty() && table->bytes() <= kKeptLinksMaxBytes;
        k.fingerprint = keep ? fingerprint : QString();
        k.table = keep ? table : QSharedPointer<const XAContextLinkTable>();
    }
    *ok = true;
    QStringList contexts;
    if (table->isEmpty())
        return contexts;
    QVector<bool> seen(table->contexts.size(), false);
    for (const QString &task : tasks)
        addContextsOfTask(*table, task, seen, contexts);
    return contexts;
}

} // namespace

QStringList XAContextLinkReader::contextsOf(QSqlDatabase db, const QVector<QString> &taskUIDs, bool includeRoleLinks,
                                            Strategy strategy, bool *ok)
{
    bool read = true;
    QStringList contexts;
    if (!taskUIDs.isEmpty()) {
        // The highest link id bounds the number of links (read from the
        // table's key, not by counting).
        qint64 links = std::numeric_limits<qint64>::max();
        const QString fingerprint = strategy != Strategy::ByTask ? contentFingerprint(db, &links) : QString();
        if (strategy == Strategy::Auto) {
            if (fingerprint.isEmpty()) {
                QSqlQuery top(db);
                top.setForwardOnly(true);
                if (top.exec(QStringLiteral("select max(id) from aiitemcontext")) && top.next())
                    links = top.value(0).toLongLong();
            }
            // Links kept from the last call serve any list. A long list
            // (at least a sixteenth of the links) reads them all once when
            // they can be kept: the lists after it read none while nothing
            // is written.
            const bool keepable = !fingerprint.isEmpty() && links <= kKeptLinksMaxLinks;
            strategy = hasKeptLinks(fingerprint, includeRoleLinks) || links <= taskUIDs.size()
                               || (keepable && links <= 16 * qint64(taskUIDs.size()))
                           ? Strategy::ByLink
                           : Strategy::ByTask;
        }
        contexts = strategy == Strategy::ByLink ? byLink(db, fingerprint, taskUIDs, includeRoleLinks, &read)
                                                : byTask(db, taskUIDs, includeRoleLinks, &read);
    }
    if (ok)
        *ok = read;
    return contexts;
}

void XAContextLinkReader::TaskContexts::addTask(const QString &uid)
{
    if (_links && !_links->isEmpty())
        addContextsOfTask(*_links, uid, _seen, _contexts);
}

XAContextLinkReader::TaskContexts XAContextLinkReader::keptTaskContexts(QSqlDatabase db, bool includeRoleLinks)
{
    TaskContexts gatherer;
    const QString fingerprint = contentFingerprint(db, nullptr);
    if (fingerprint.isEmpty())
        return gatherer;
    QMutexLocker lock(&keptLinksMutex);
    const KeptLinks &k = keptLinks[includeRoleLinks ? 1 : 0];
    if (k.fingerprint == fingerprint) {
        gatherer._valid = true;
        gatherer._links = k.table;
        gatherer._seen = QVector<bool>(k.table->contexts.size(), false);
    }
    return gatherer;
}
