#pragma once
// The open-task counts of the library's rows (projects, special lists, the
// archives and contexts): the statements ProjectListModel counts with, and
// readings of them on a worker thread, on a connection of its own to the
// database file (in write-ahead-log mode, so that the reading holds up no
// write), so that the recount after a write leaves the window's thread free.
//
// A worker's counts reach the library through apply(): while it runs, the
// library's own recount (readOnMaster) takes the count the worker read for
// the same statement instead of reading it again; outside it, and for a
// statement the worker did not read, every count is read on MASTER.
// masterReadings() tells whether the window's thread read a count itself
// after a worker's reading began (its count may then be the newer one).
// A reading can carry one more count made on the worker's connection (the
// application badge's), handed back as extraCount().
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

class XALibraryCountReader : public QObject
{
    Q_OBJECT
public:
    // A count statement and its bound values.
    struct Statement {
        QString sql;
        QVariantList values;
        // The statement with its values, as one text (the worker's counts are kept by it).
        QString key() const;
    };

    explicit XALibraryCountReader(QObject *parent = nullptr);
    ~XALibraryCountReader() override;

    // Open tasks of a project or special list, tasks of the trash ("GLOBAL
    // DELETED"), completed tasks ("GLOBAL COMPLETED"); tasks above the
    // authentication level are not counted.
    static Statement projectCount(const QString &uid, int authenticationLevel);
    // Open tasks with a live link to the context.
    static Statement contextCount(const QString &uid, int authenticationLevel);
    // The count as text, read on db; empty when the statement failed.
    static QString read(QSqlDatabase db, const Statement &statement);
    // The count read on MASTER, or the worker's count of the same statement
    // while apply() runs.
    static QString readOnMaster(const Statement &statement);
    // How many counts the window's thread has read on MASTER so far.
    static quint64 masterReadings();

    // Whether a worker can read db's file while db writes: a database file
    // (not one held in memory) in write-ahead-log mode.
    static bool workerCanRead(const QSqlDatabase &db);
    // As workerCanRead, and no transaction is open on db: a worker reads
    // everything db sees (a row written in an open transaction is not in
    // the file for others yet).
    static bool workerSeesAll(const QSqlDatabase &db);

    // Reads the statements (and extra, when given) on a worker, with a
    // connection of its own to MASTER's file; countsRead() follows. A
    // reading under way is not started again (reading() tells).
    using ExtraCount = std::function<int(QSqlDatabase)>;
    void readInBackground(const QList<Statement> &statements, const ExtraCount &extra = ExtraCount());
    bool reading() const { return _running; }
    // The extra count of the last reading (-1: none asked, or no connection).
    int extraCount() const { return _extra; }
    // Runs recount with the counts of the last reading at hand (see readOnMaster).
    void apply(const std::function<void()> &recount);

signals:
    void countsRead();

private:
    void finished();

    struct Result {
        QHash<QString, QString> counts;
        int extra = -1;
    };
    QFutureWatcher<Result> _watcher;
    QHash<QString, QString> _counts;
    int _extra = -1;
    bool _running = false;
};
