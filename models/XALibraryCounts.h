#pragma once
// The open-task counts of the library (projects, the Inbox, contexts and the
// two archive folders) read in one pass, on a worker connection of its own,
// and written into the library models' rows that have no count yet.
//
// Start-up builds the library with its counts left empty (setDeferred) so
// the first list is drawn sooner; the counts follow from the worker.
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class ProjectListModel;

class XALibraryCounts : public QObject
{
    Q_OBJECT

public:
    struct Counts
    {
        bool ok = false;
        QHash<QString, int> projects; // by project uid, the Inbox's too
        QHash<QString, int> contexts; // by context uid
        int completed = 0;
        int deleted = 0;
    };

    explicit XALibraryCounts(QObject *parent = nullptr);

    // While true, library builds leave the counts of projects, the Inbox,
    // contexts and the archive folders empty (a null string).
    static void setDeferred(bool deferred);
    static bool deferred();

    // Every count, by the rules of ProjectListModel::countItemsForProject
    // and countItemsForContext, for tasks up to the authentication level.
    static Counts read(QSqlDatabase db, int authenticationLevel);
    // Writes the counts into the rows of the model whose count is empty
    // and announces them; rows counted meanwhile keep their count.
    static void apply(ProjectListModel *model, const Counts &counts);

    // Reads the counts on a worker (on the GUI thread when the file is not
    // a WAL file of its own) and applies them to the models given, then
    // emits applied(). A write to the file while the worker reads makes it
    // read again.
    void readAndApply(const QList<ProjectListModel *> &models, int authenticationLevel);
    // The same reading, handed to whenRead on the GUI thread instead (at
    // once when the file allows no worker); a reading under way is kept,
    // its answer goes to the latest whenRead.
    void readThen(int authenticationLevel, const std::function<void(const Counts &)> &whenRead);
    bool running() const { return _running; }
    // For tests: run on the worker before each reading (e.g. to hold it).
    static void setWorkerHook(const std::function<void()> &hook);

signals:
    void applied();

private:
    void startReading(const QSqlDatabase &master);
    void readFinished();
    void deliver(const Counts &counts);

    QList<QPointer<ProjectListModel>> _models;
    // Set by readThen: takes the counts instead of _models.
    std::function<void(const Counts &)> _whenRead;
    int _level = 0;
    int _readingLevel = 0; // the level of the reading under way
    QString _fingerprint;
    bool _running = false;
    int _rereads = 0; // readings asked again after a write meanwhile
    QFutureWatcher<Counts> _watcher;
};
