// A page cache cap holds a connection's cache to the cap while it lives and
// gives the connection its own size back (in its own unit, pages or KiB);
// it leaves a cache already as small, a connection inside a transaction and
// a closed connection alone, and reads through it give the same rows. The
// window's connection lets its cache go when the heap is trimmed.
#include "HeapFill.h"
#include "TestEnvironment.h"
#include "core/XAHeapTrim.h"
#include "store/DBHandler.h"
#include "store/XADBPageCacheCap.h"
#include "store/XADBRowReader.h"

#include <QSqlQuery>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

const QString kName = QStringLiteral("PAGECACHECAP");

QString cacheSize(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size")) || !query.next())
        return QStringLiteral("<failed>");
    return query.value(0).toString();
}

bool run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// The bytes of page cache the connection holds now.
qint64 cacheUsed(const QSqlDatabase &db)
{
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    int current = -1, highest = -1;
    if (!handle || sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0) != SQLITE_OK)
        return -1;
    return current;
}


} // namespace

class TestPageCacheCap : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(_dir.isValid());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(_dir.filePath(QStringLiteral("cap-%1.db").arg(++_counter)));
        QVERIFY(db.open());
        QVERIFY(run(db, QStringLiteral("PRAGMA page_size = 4096")));
        QVERIFY(run(db, QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(run(db, QStringLiteral("create table t (k integer primary key, v text)")));
        QSqlQuery insert(db);
        QVERIFY(db.transaction());
        QVERIFY(insert.prepare(QStringLiteral("insert into t (v) values (?)")));
        for (int i = 0; i < 2000; ++i) {
            insert.addBindValue(QString(200, QChar('a' + i % 26)));
            QVERIFY(insert.exec());
        }
        QVERIFY(db.commit());
    }

    void cleanup()
    {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }

    void capAndGiveBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("capKiB");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QString>("during");

        QTest::newRow("KiB above the cap") << "-24576" << 8192 << false << "-8192";
        QTest::newRow("pages above the cap") << "4000" << 8192 << false << "-8192";
        QTest::newRow("pages below the cap") << "1000" << 8192 << false << "1000";
        QTest::newRow("KiB at the cap") << "-8192" << 8192 << false << "-8192";
        QTest::newRow("KiB below the cap") << "-512" << 8192 << false << "-512";
        QTest::newRow("open transaction") << "-24576" << 8192 << true << "-24576";
        QTest::newRow("no cap") << "-24576" << 0 << false << "-24576";
    }

    void capAndGiveBack()
    {
        QFETCH(QString, before);
        QFETCH(int, capKiB);
        QFETCH(bool, inTransaction);
        QFETCH(QString, during);

        QSqlDatabase db = QSqlDatabase::database(kName);
        QVERIFY(run(db, QStringLiteral("PRAGMA cache_size = ") + before));
        if (inTransaction) {
            QVERIFY(db.transaction());
            QVERIFY(run(db, QStringLiteral("insert into t (v) values ('written')")));
        }
        QStringList rows;
        {
            XADBPageCacheCap cap(db, capKiB);
            QCOMPARE(cap.active(), during != before);
            QCOMPARE(cacheSize(db), during);
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("select v from t order by k desc limit 3")));
            while (query.next())
                rows << query.value(0).toString().left(3);
        }
        QCOMPARE(cacheSize(db), before);
        if (inTransaction) {
            QCOMPARE(rows.first(), QStringLiteral("wri"));
            QVERIFY(db.commit());
        } else {
            QCOMPARE(rows, (QStringList{"xxx", "www", "vvv"}));
        }
    }

    // A connection closed while capped is left as it is; nothing for another
    // driver or a connection never opened.
    void closedOrForeignConnections()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kName);
            QVERIFY(run(db, QStringLiteral("PRAGMA cache_size = -24576")));
            XADBPageCacheCap cap(db, 8192);
            QVERIFY(cap.active());
            db.close();
        }
        QSqlDatabase never = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("NEVEROPENED"));
        {
            XADBPageCacheCap cap(never, 8192);
            QVERIFY(!cap.active());
        }
        never = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("NEVEROPENED"));
    }

    // After a large read the window's connection holds a full cache; the
    // heap trim after a large list lets it go down to the kept size, and
    // the connection keeps its own size and reads the same.
    void windowConnectionLetsItsCacheGoWithTheTrim()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        const QString sum = QStringLiteral("select sum(length(v)), count(*) from big");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
            db.setDatabaseName(_dir.filePath(QStringLiteral("window.db")));
            QVERIFY(db.open());
            DBHandler::prepareSQLiteConnection(db);
            const QString configured = cacheSize(db);
            QCOMPARE(configured, QString::number(-DBHandler::pageCacheKiB()));
            QVERIFY(run(db, QStringLiteral("create table big (k integer primary key, v text)")));
            QVERIFY(db.transaction());
            QSqlQuery insert(db);
            QVERIFY(insert.prepare(QStringLiteral("insert into big (v) values (?)")));
            for (int i = 0; i < 6000; ++i) {
                insert.addBindValue(QString(2000, QChar('a' + i % 26)));
                QVERIFY(insert.exec());
            }
            QVERIFY(db.commit());
            QSqlQuery read(db);
            QVERIFY(read.exec(sum) && read.next());
            const QString before = read.value(0).toString() + "/" + read.value(1).toString();
            read.finish();
            QVERIFY2(cacheUsed(db) > 8 * 1024 * 1024, qPrintable(QString::number(cacheUsed(db))));

            auto keep = leaveFreeInHeap(32);
            XAHeapTrim::now();
            const qint64 kept = qint64(XADBPageCacheCap::keptAfterLargeListKiB()) * 1024;
            QVERIFY2(cacheUsed(db) <= kept + 256 * 1024, qPrintable(QString::number(cacheUsed(db))));
            QCOMPARE(cacheSize(db), configured);
            QVERIFY(read.exec(sum) && read.next());
            QCOMPARE(read.value(0).toString() + "/" + read.value(1).toString(), before);
            read.finish();
            QVERIFY(cacheUsed(db) > 8 * 1024 * 1024);

            // Asked for (the window's way), the cache goes in slices of the
            // window's event loop: one slice lets go of some, not all.
            const qint64 full = cacheUsed(db);
            QVERIFY(XADBPageCacheCap::releaseSomeBeyond(db, XADBPageCacheCap::keptAfterLargeListKiB(), 1024));
            QVERIFY2(cacheUsed(db) < full && cacheUsed(db) > kept + 4 * 1024 * 1024, qPrintable(QString::number(cacheUsed(db))));
            const int trims = XAHeapTrim::count();
            keep = leaveFreeInHeap(32);
            XAHeapTrim::request();
            QTRY_COMPARE_WITH_TIMEOUT(XAHeapTrim::count(), trims + 1, 60000);
            QVERIFY2(cacheUsed(db) <= kept + 256 * 1024, qPrintable(QString::number(cacheUsed(db))));
            QCOMPARE(cacheSize(db), configured);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
#endif
    }

private:
    QTemporaryDir _dir;
    int _counter = 0;
};

QUENMARK_TEST_MAIN(TestPageCacheCap)
#include "tst_pagecachecap.moc"
