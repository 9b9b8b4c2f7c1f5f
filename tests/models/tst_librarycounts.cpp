// The library's counts read in one pass (on a worker connection where the
// file allows it) and written into a library built without them: once they
// have arrived, every row shows what a build with its counts shows.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "models/XALibraryCounts.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <sqlite3.h>
#include <QtTest>
#include <functional>

using namespace LibraryFixture;

class TestLibraryCounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerModelTypes(); }
    void init()
    {
        TestEnvironment::clearSettings();
        QVERIFY(build().isOpen());
    }
    void cleanup()
    {
        XALibraryCounts::setDeferred(false);
        TestDatabase::closeMaster();
        XAClock::setFixedNow(QDateTime());
    }

    void deferredBuildThenCountsMatchesCountedBuild_data()
    {
        QTest::addColumn<int>("modelType");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("wal");
        for (bool wal : {false, true}) {
            const char *mode = wal ? "worker" : "same thread";
            QTest::addRow("focus list, %s", mode) << int(ProjectListModel::FocusList) << 0 << wal;
            QTest::addRow("projects and archives, %s", mode) << int(ProjectListModel::ProjectTree) << 0 << wal;
            QTest::addRow("projects at level 3, %s", mode) << int(ProjectListModel::ProjectTree) << 3 << wal;
            QTest::addRow("contexts, %s", mode) << int(ProjectListModel::ContextTree) << 0 << wal;
        }
    }

    void deferredBuildThenCountsMatchesCountedBuild()
    {
        QFETCH(int, modelType);
        QFETCH(int, level);
        QFETCH(bool, wal);
        QSqlQuery mode(QSqlDatabase::database("MASTER"));
        QVERIFY(mode.exec(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE"));

        const QStringList counted = rows(*makeModel(modelType, 1, level));

        XALibraryCounts::setDeferred(true);
        auto model = makeModel(modelType, 1, level);
        XALibraryCounts::setDeferred(false);
        const QStringList uncounted = rows(*model);
        QVERIFY2(uncounted != counted, qPrintable(uncounted.join('\n')));

        XALibraryCounts counts;
        QSignalSpy applied(&counts, &XALibraryCounts::applied);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        counts.readAndApply({model.get()}, level);
        QTRY_VERIFY_WITH_TIMEOUT(applied.count() == 1, 60000);
        QCOMPARE(rows(*model), counted);
        QVERIFY(changed.count() > 0);
    }

    void deferredBuildReadsNoCounts_data()
    {
        QTest::addColumn<int>("modelType");
        QTest::newRow("focus list") << int(ProjectListModel::FocusList);
        QTest::newRow("projects and archives") << int(ProjectListModel::ProjectTree);
        QTest::newRow("contexts") << int(ProjectListModel::ContextTree);
    }

    // A library built without its counts (start-up) counts no tasks, also
    // where a counted build would read all counts at once
    // (more projects and contexts than the batch threshold).
    void deferredBuildReadsNoCounts()
    {
        QFETCH(int, modelType);
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        for (int i = 0; i < 40; ++i) {
            project(db, QStringLiteral("pBatch%1").arg(i), QStringLiteral("Batch %1").arg(i), null());
            context(db, QStringLiteral("cBatch%1").arg(i), QStringLiteral("@Batch %1").arg(i), null());
            task(db, QStringLiteral("tBatch%1").arg(i), QStringLiteral("pBatch%1").arg(i));
        }
        const QVariant handle = db.driver()->handle();
        QVERIFY(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0);
        sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
        QStringList statements;
        sqlite3_trace_v2(
            connection, SQLITE_TRACE_STMT,
            [](unsigned, void *list, void *, void *sql) {
                static_cast<QStringList *>(list)->append(QString::fromUtf8(static_cast<const char *>(sql)));
                return 0;
            },
            &statements);
        XALibraryCounts::setDeferred(true);
        auto model = makeModel(modelType, 1, 0);
        // Rows counted again meanwhile (the first list's Inbox counter) read
        // nothing either and keep their empty count for the worker to fill.
        int recounted = 0;
        QStringList counted;
        std::function<void(const QModelIndex &)> recount = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                const QModelIndex countIndex = index.sibling(row, ProjectListModel::ColumnCount);
                const QString before = countIndex.data().toString();
                model->updateCountForIndex(index);
                const QString count = countIndex.data().toString();
                if (count != before)
                    counted << index.data(ProjectListModel::UIDRole).toString() + QLatin1Char('=') + count;
                ++recounted;
                recount(index);
            }
        };
        recount(QModelIndex());
        XALibraryCounts::setDeferred(false);
        sqlite3_trace_v2(connection, 0, nullptr, nullptr);
        QVERIFY(recounted > 0);
        QVERIFY2(counted.isEmpty(), qPrintable(counted.join(QLatin1Char(' '))));
        QVERIFY(!statements.isEmpty());
        // (The tree's own shape, sub-projects per project, is read as before.)
        for (const QString &sql : qAsConst(statements))
            QVERIFY2(!sql.contains(QLatin1String("count(")) || !sql.contains(QLatin1String("aiitems")), qPrintable(sql));
        QVERIFY(!rows(*model).isEmpty());
    }

    // A row counted again while the worker reads (a write in the list)
    // keeps its newer count; a write made meanwhile is in the counts shown,
    // read again on the worker, not on the window's connection.
    void writeWhileReadingKeepsNewerCounts()
    {
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        QSqlQuery mode(db);
        QVERIFY(mode.exec("PRAGMA journal_mode=WAL"));
        // Its row read, the statement ends: the writes below commit at once.
        mode.finish();
        XALibraryCounts::setDeferred(true);
        auto model = makeModel(ProjectListModel::ProjectTree, 1, 0);
        XALibraryCounts::setDeferred(false);

        XALibraryCounts counts;
        QSignalSpy applied(&counts, &XALibraryCounts::applied);
        counts.readAndApply({model.get()}, 0);
        QSqlQuery write(db);
        QVERIFY(write.exec("update aiitems set completed_dt=null, deleted_flag=0 where uid='t3'"));
        sqlite3 *connection = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
        QStringList onWindow;
        sqlite3_trace_v2(
            connection, SQLITE_TRACE_STMT,
            [](unsigned, void *list, void *, void *sql) {
                static_cast<QStringList *>(list)->append(QString::fromUtf8(static_cast<const char *>(sql)));
                return 0;
            },
            &onWindow);
        QTRY_VERIFY_WITH_TIMEOUT(applied.count() == 1, 60000);
        sqlite3_trace_v2(connection, 0, nullptr, nullptr);
        QVERIFY2(onWindow.filter(QStringLiteral("count(")).isEmpty(), qPrintable(onWindow.join(QLatin1Char('\n'))));
        QCOMPARE(rows(*model), rows(*makeModel(ProjectListModel::ProjectTree, 1, 0)));
    }
};

QUENMARK_TEST_MAIN(TestLibraryCounts)
#include "tst_librarycounts.moc"
