// The library file is whole after the main window's quit: tasks and
// projects added in the window are in a copy of the .qdb file alone (no
// -wal, no -shm beside it), and so is the backup made while the library is
// open and the one the close sequence makes.
#include "MainWindowHarness.h"

#include "core/XAClock.h"
#include "store/XADBHelper.h"
#include "store/XADBShutdown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using MW = MainWindowQMLIntegrated;

namespace {

// The uids of the live tasks and projects of a database file, read from a
// copy of that file alone in another folder ("" when it cannot be read).
QStringList uidsInCopyOfFileAlone(const QString &file)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("library.qdb");
    if (!QFile::copy(file, copy) || QFileInfo::exists(copy + "-wal"))
        return {QStringLiteral("no copy")};
    QStringList uids;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("select 'task ' || uid from aiitems union all select 'project ' || uid from aiprojects"))
                while (q.next())
                    uids << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("copy");
    uids.sort();
    return uids;
}

QStringList uidsOnMaster()
{
    QStringList uids;
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    if (q.exec("select 'task ' || uid from aiitems union all select 'project ' || uid from aiprojects"))
        while (q.next())
            uids << q.value(0).toString();
    uids.sort();
    return uids;
}

QStringList backupFiles()
{
    return QDir(XADBHelper::activePathForDatabaseBackup(false))
        .entryList({QStringLiteral("*.qdb")}, QDir::Files, QDir::Name);
}

} // namespace

class TestLibraryFile : public QObject
{
    Q_OBJECT
    MainWindowHarness::Window _w;

private slots:
    void cleanup() { _w.close(); }
    void quitLeavesTheFileWhole();
};

void TestLibraryFile::quitLeavesTheFileWhole()
{
    QVERIFY(_w.open());
    const QString file = QSqlDatabase::database("MASTER").databaseName();
    QVERIFY(QFileInfo(file).isFile());
    QSettings().setValue("prefBackupFrequencySelection", 1);
    // The open library is the chosen file (backups copy the chosen file).
    QSettings().setValue("prefDBDatabaseName", file);
    QCOMPARE(XADBHelper::pathForActiveDatabaseFile(false), file);

    // Projects and tasks added through the window's commands.
    QStringList added;
    for (int p = 0; p < 3; ++p) {
        const QString project = _w.map()->addSubprojectForProject(QStringLiteral("INTERNAL PROJECTS"),
                                                                  QStringLiteral("Project %1").arg(p));
        QVERIFY(!project.isEmpty());
        added << "project " + project;
        for (int t = 0; t < 20; ++t) {
            const QString task = _w.model()->appendRowToCollection(project, QStringLiteral("Task %1.%2").arg(p).arg(t),
                                                                   QString(), QString(), QString(), QString(),
                                                                   QString(), QString());
            QVERIFY(!task.isEmpty());
            added << "task " + task;
        }
    }
    const QStringList all = uidsOnMaster();
    for (const QString &uid : added)
        QVERIFY2(all.contains(uid), qPrintable(uid));

    // A backup made while the library is open holds everything.
    QVERIFY(XADBHelper::backupDatabase());
    QCOMPARE(backupFiles().size(), 1);
    QCOMPARE(uidsInCopyOfFileAlone(XADBHelper::activePathForDatabaseBackup(false) + "/" + backupFiles().first()),
             all);

    // Quit (Ctrl+Q): the close sequence runs; a copy of the file alone holds
    // every task and project.
    QSignalSpy closed(_w.controller, &MW::closeSequenceFinished);
    // The backup at quit is named by its second: a minute later on the clock.
    XAClock::setFixedNow(XAClock::nowUtc().addSecs(60));
    _w.controller->quit();
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
    QCOMPARE(QFileInfo(file + "-wal").size(), 0);
    QCOMPARE(uidsInCopyOfFileAlone(file), all);
    // The close sequence's backup too.
    QCOMPARE(backupFiles().size(), 2);
    QCOMPARE(uidsInCopyOfFileAlone(XADBHelper::activePathForDatabaseBackup(false) + "/" + backupFiles().last()),
             all);

    // The end of the run closes the file and removes its log.
    const XADBShutdown::Outcome end = XADBShutdown::closeMaster();
    QVERIFY2(end.ok && end.closed, qPrintable(end.error));
    QVERIFY(!QFileInfo::exists(file + "-wal"));
}

QUENMARK_TEST_MAIN(TestLibraryFile)
#include "tst_libraryfile.moc"
