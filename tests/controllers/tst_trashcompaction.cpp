// Empty Trash on the real main window, followed by the compaction of the
// file on a worker connection: edits made through the window while the
// compaction runs are stored (the compaction gives way to them), and a
// write that cannot get the file's lock within its wait is told to the
// user instead of being lost without a word.
#include "MainWindowHarness.h"
#include "TestDatabase.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "core/XANotices.h"
#include "models/ProjectListModel.h"
#include "store/XADBCompaction.h"
#include "store/XADBShutdown.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A connection of its own to the library file, as another reader or
// program has it.
class OtherConnection
{
public:
    explicit OtherConnection(const QString &name)
        : _name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(TestDatabase::masterPath());
        // Fails at once on a lock held elsewhere.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        db.open();
    }
    ~OtherConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(_name, false);
            QSqlQuery(db).exec("rollback");
            db.close();
        }
        QSqlDatabase::removeDatabase(_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(_name, false); }
    bool exec(const QString &sql) const
    {
        QSqlQuery query(db());
        return query.exec(sql);
    }
    QVariant one(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }

private:
    QString _name;
};

// Fills the file so that its compaction takes a while: purged tasks with
// long notes (no list shows them) and attachments of tasks that are gone,
// which Empty Trash deletes.
void fill(int tasks, int attachments)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    QVERIFY(db.transaction());
    QSqlQuery insert(db);
    QVERIFY(insert.prepare("insert into aiitems (uid, aiprojects_uid, name, comment, deleted_flag) "
                           "values (?, 'pB', ?, ?, 2)"));
    for (int i = 0; i < tasks; ++i) {
        insert.addBindValue(QString("bulk%1").arg(i));
        insert.addBindValue(QString("Bulk %1").arg(i));
        insert.addBindValue(QString(3000, QChar('a' + i % 26)));
        QVERIFY(insert.exec());
    }
    QSqlQuery attachment(db);
    QVERIFY(attachment.prepare("insert into aiattachments (uid, itemuid, comment) values (?, 'gone', ?)"));
    for (int i = 0; i < attachments; ++i) {
        attachment.addBindValue(QString("orphan%1").arg(i));
        attachment.addBindValue(QString(4000, QChar('x')));
        QVERIFY(attachment.exec());
    }
    QVERIFY(db.commit());
}

} // namespace

class TestTrashCompaction : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editsDuringTheCompactionAreStored();
    void editsDuringTheCleanUpAreStored();
    void aWriteLockedOutIsTold();
    void closeDoesNotWaitForTheCompaction();

private:
    MainWindowHarness::Window _w;
    QList<XAMessageSink::Message> _notices;
};

void TestTrashCompaction::init()
{
    _notices.clear();
    setNoticeHook([this](const XAMessageSink::Message &message, XANoticeAnswered) { _notices << message; });
    QVERIFY(_w.open());
}

void TestTrashCompaction::cleanup()
{
    _w.close();
    setNoticeHook(nullptr);
    XADBCompaction::setQuietMilliseconds(2000);
    TestDatabase::closeMaster();
}

void TestTrashCompaction::editsDuringTheCompactionAreStored()
{
    fill(15000, 400);
    AIActionMapWidget *map = _w.map();
    QSignalSpy compacted(map->projectModel(), &ProjectListModel::trashCompacted);
    // Another connection reads on: the log cannot be emptied meanwhile.
    OtherConnection reader("READER");
    QVERIFY(reader.exec("begin"));
    QVERIFY(reader.one("select count(*) from aiitems").toInt() > 0);

    map->emptyTrash();
    QTRY_VERIFY_WITH_TIMEOUT(XADBShutdown::activeWorkers() > 0 || compacted.count() > 0, 60000);

    // The user renames projects while the compaction works.
    QStringList names;
    const QStringList projects{"pA", "pB", "pA1", "pD", "pB1", "pD1"};
    for (const QString &uid : projects) {
        const QString name = QString("Renamed %1 while compacting").arg(uid);
        map->updateProjectTitle(uid, name);
        names << name;
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(compacted.count(), 1, 60000);
    QVERIFY(reader.exec("rollback"));
    qInfo() << "the compaction gave way" << XADBCompaction::timesGivenWay() << "times in all";

    // Nothing was refused, so nothing was told.
    QVERIFY2(_notices.isEmpty(), qPrintable(_notices.isEmpty() ? QString() : _notices.first().informativeText));
    QCOMPARE(compacted.at(0).at(0).toBool(), true);
    // What a reload of the file shows.
    OtherConnection fresh("FRESH");
    for (int i = 0; i < projects.size(); ++i)
        QCOMPARE(fresh.one("select name from aiprojects where uid=?", {projects.at(i)}).toString(), names.at(i));
    QCOMPARE(fresh.one("select count(*) from aiattachments where itemuid='gone'").toInt(), 0);
    QCOMPARE(fresh.one("select count(*) from aiitems where deleted_flag=1").toInt(), 0);
    QCOMPARE(fresh.one("pragma freelist_count").toInt(), 0);
    QCOMPARE(fresh.one("pragma integrity_check").toString(), QString("ok"));
    // Edits after the compaction go on as before, to the list and the file.
    map->updateProjectTitle("pA", "Renamed after compacting");
    QCOMPARE(fresh.one("select name from aiprojects where uid='pA'").toString(), QString("Renamed after compacting"));
    _w.dock()->deleteItemWithUID(fresh.one("select uid from aiitems where deleted_flag is null or deleted_flag=0 "
                                           "order by id limit 1").toString());
    QCOMPARE(fresh.one("select count(*) from aiitems where deleted_flag=1").toInt(), 1);
    QVERIFY(_notices.isEmpty());
}

void TestTrashCompaction::editsDuringTheCleanUpAreStored()
{
    // The clean-up of the storage page compacts the file too, on a worker
    // while the window turns; the window's timers go on writing meanwhile.
    fill(15000, 0);
    AIActionMapWidget *map = _w.map();
    OtherConnection reader("READER");
    QVERIFY(reader.exec("begin"));
    QVERIFY(reader.one("select count(*) from aiitems").toInt() > 0);
    const QStringList projects{"pA", "pB", "pA1", "pD", "pB1", "pD1"};
    QStringList names;
    QTimer edits;
    edits.setInterval(50);
    connect(&edits, &QTimer::timeout, this, [&]() {
        if (names.size() == projects.size()) {
            edits.stop();
            return;
        }
        const QString name = QString("Renamed %1 during the clean-up").arg(projects.at(names.size()));
        map->updateProjectTitle(projects.at(names.size()), name);
        names << name;
    });
    edits.start();
    _w.controller->cleanUpDatabaseRequested();
    QTRY_COMPARE_WITH_TIMEOUT(names.size(), projects.size(), 60000);
    QVERIFY(reader.exec("rollback"));
    OtherConnection fresh("FRESH");
    for (int i = 0; i < projects.size(); ++i)
        QCOMPARE(fresh.one("select name from aiprojects where uid=?", {projects.at(i)}).toString(), names.at(i));
    QVERIFY2(_notices.isEmpty(), qPrintable(_notices.isEmpty() ? QString() : _notices.first().informativeText));
    QCOMPARE(fresh.one("pragma integrity_check").toString(), QString("ok"));
}

void TestTrashCompaction::aWriteLockedOutIsTold()
{
    AIActionMapWidget *map = _w.map();
    {
        // Another program holds the write lock longer than the window waits.
        OtherConnection holder("HOLDER");
        QVERIFY(holder.exec("begin immediate"));
        map->updateProjectTitle("pA", "Renamed while locked");
        QVERIFY(holder.exec("rollback"));
    }
    OtherConnection fresh("FRESH");
    QCOMPARE(fresh.one("select name from aiprojects where uid='pA'").toString(), QString("Alpha"));
    // The change was not saved, and the user is told so.
    QTRY_COMPARE_WITH_TIMEOUT(_notices.size(), 1, 60000);
    QCOMPARE(_notices.first().text, QString("A Change Was Not Saved"));
    QVERIFY(_notices.first().informativeText.contains("could not save your last change"));
    // The next change goes through as usual.
    map->updateProjectTitle("pA", "Renamed after the lock");
    QCOMPARE(fresh.one("select name from aiprojects where uid='pA'").toString(), QString("Renamed after the lock"));
}

void TestTrashCompaction::closeDoesNotWaitForTheCompaction()
{
    fill(15000, 400);
    AIActionMapWidget *map = _w.map();
    QSignalSpy compacted(map->projectModel(), &ProjectListModel::trashCompacted);
    // The window keeps meeting the lock: the compaction waits for quiet.
    XADBCompaction::setQuietMilliseconds(600000);
    OtherConnection reader("READER");
    QVERIFY(reader.exec("begin"));
    QVERIFY(reader.one("select count(*) from aiitems").toInt() > 0);
    map->emptyTrash();
    // The edit comes while the compaction holds the lock (or after it).
    OtherConnection probe("PROBE");
    const auto lockTaken = [&probe]() {
        if (!probe.exec("begin immediate"))
            return true;
        probe.exec("rollback");
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lockTaken() || compacted.count() > 0, 60000);
    map->updateProjectTitle("pB", "Renamed before the close");
    QVERIFY(reader.exec("rollback"));
    // The close sequence's step: the compaction ends, the file is whole.
    const XADBShutdown::Outcome outcome = XADBShutdown::checkpointMaster(60000);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.workersLeft, 0);
    QTRY_COMPARE_WITH_TIMEOUT(compacted.count(), 1, 60000);
    OtherConnection fresh("FRESH");
    QCOMPARE(fresh.one("select name from aiprojects where uid='pB'").toString(), QString("Renamed before the close"));
    QCOMPARE(fresh.one("pragma integrity_check").toString(), QString("ok"));
}

QUENMARK_TEST_MAIN(TestTrashCompaction)
#include "tst_trashcompaction.moc"
