// A database file with damaged pages: it opens read-only with a notice that
// names it (checked at open, or in the background for a large file), no
// byte of it changes, and the offers (a copy of the newest backup, the rows
// SQLite can still read in a new file) leave it as it is. A file too damaged
// to open is refused as damaged, not as moved.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBWriteGuard.h"
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"
#include "preferences/XASecretStore.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <sys/stat.h>

namespace {
const int kTasks = 5000;

class RecordingSink : public XAMessageSink
{
public:
    int showMessage(const Message &message, QWidget *) override
    {
        shown << message.text + "\n" + message.informativeText;
        buttons << QStringList{message.confirmButton, message.infoButton, message.cancelButton};
        return message.text == QLatin1String("Database File Damaged") ? damagedAnswer : 1;
    }
    QStringList shown;
    QList<QStringList> buttons;
    int damagedAnswer = 0;
};

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Tasks in a file, read through a connection of its own (-1: unreadable).
int taskCount(const QString &path)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "COUNT");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("select count(*) from aiitems") && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("COUNT");
    return count;
}

// Overwrites the given pages (numbered from 1) of the file with garbage;
// of page 1 only the bytes after the file header.
void damagePages(const QString &path, const QList<qint64> &pages)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int pageSize = 4096;
    QByteArray garbage(pageSize, '\0');
    for (int i = 0; i < pageSize; ++i)
        garbage[i] = char((i * 37 + 11) & 0xff);
    for (qint64 page : pages) {
        const int skip = page == 1 ? 100 : 0;
        QVERIFY(f.seek((page - 1) * pageSize + skip));
        QCOMPARE(f.write(garbage.mid(skip)), qint64(pageSize - skip));
    }
}
} // namespace

class TestDamagedFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void damagedPagesOpenReadOnly_data();
    void damagedPagesOpenReadOnly();
    void soundFileOpensWritable();
    void handOverWaitsForTheCheck_data();
    void handOverWaitsForTheCheck();
    void cloudPullWaitsForTheCheck();
    void refusalSaysDamaged_data();
    void refusalSaysDamaged();
    void recoveryIntoNewFile();
    void newestBackupInstead();

private:
    // A database of kTasks tasks (and a backup when asked), closed, with
    // eight leaf pages in the middle of its task table overwritten. Its path.
    QString makeDamagedDatabase(bool withBackup);

    RecordingSink _sink;
    QStringList _dialogTexts;
};

void TestDamagedFile::init()
{
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
    QDir(XADBHelper::defaultPathForStorageFolder()).removeRecursively();
    XADBIntegrityCheck::setOpenCheckLimit(16ll * 1024 * 1024);
    _sink = RecordingSink();
    setMessageSink(&_sink);
    _dialogTexts.clear();
    XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
        _dialogTexts << texts.value(2);
        return 0; // Quit
    });
}

void TestDamagedFile::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(!XADBIntegrityCheck::instance()->salvageRunning(), 60000);
    XAQMLHelper::setResponder({});
    TestDatabase::closeMaster();
    setMessageSink(nullptr);
}

QString TestDamagedFile::makeDamagedDatabase(bool withBackup)
{
    if (!DBHandler().createAndOpenMasterDBConnection())
        return QString();
    const QString path = master().databaseName();
    {
        QSqlDatabase db = master();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare("insert into aiitems (uid, aiprojects_uid, name, comment) values (?, 'GLOBAL INBOX', ?, ?)");
        for (int i = 0; i < kTasks; ++i) {
            insert.addBindValue(QString("task-%1").arg(i));
            insert.addBindValue(QString("Task number %1").arg(i));
            insert.addBindValue(QString("A note of task %1 ").arg(i).repeated(4));
            if (!insert.exec())
                return QString();
        }
        insert.finish();
        db.commit();
    }
    if (withBackup && !XADBHelper::backupDatabase())
        return QString();
    // Eight leaf pages from the middle of the task table.
    QList<qint64> leaves;
    {
        QSqlQuery pages(master());
        if (!pages.exec("select pageno from dbstat where name='aiitems' and pagetype='leaf' order by pageno"))
            return QString();
        while (pages.next())
            leaves << pages.value(0).toLongLong();
    }
    if (leaves.size() < 40)
        return QString();
    TestDatabase::closeMaster();
    // Closed: the log is written back into the file.
    if (QFileInfo(path + "-wal").size() > 0)
        return QString();
    damagePages(path, leaves.mid(leaves.size() / 2 - 4, 8));
    return path;
}

void TestDamagedFile::damagedPagesOpenReadOnly_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::newRow("checked at open") << false;
    QTest::newRow("large file, checked in the background") << true;
}

void TestDamagedFile::damagedPagesOpenReadOnly()
{
    QFETCH(bool, deferred);
    const QString path = makeDamagedDatabase(false);
    QVERIFY(!path.isEmpty());
    QByteArray before = fileHash(path);
    if (deferred)
        XADBIntegrityCheck::setOpenCheckLimit(1024);

    DBHandler handler;
    QVERIFY(handler.createAndOpenMasterDBConnection());
    QVERIFY(master().isOpen());
    XADBWriteGuard *guard = XADBWriteGuard::instance();
    if (deferred) {
        QVERIFY(!guard->fileDamaged());
        QVERIFY(XADBIntegrityCheck::instance()->deferredCheckDue());
        QSignalSpy finished(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::checkFinished);
        XADBIntegrityCheck::instance()->runDeferredCheck();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QCOMPARE(finished.first().at(1).toBool(), false);
        // Opened for writing until the check found the damage (the open's
        // test write); from then on nothing is written.
        before = fileHash(path);
    }
    QVERIFY(guard->fileDamaged());
    QVERIFY(guard->writesSuspended());

    // Told once, naming the file, with the recovery offer (no backup here).
    QTRY_COMPARE(_sink.shown.size(), 1);
    QVERIFY2(_sink.shown.first().startsWith("Database File Damaged\n"), qPrintable(_sink.shown.first()));
    QVERIFY2(_sink.shown.first().contains(path.toHtmlEscaped()), qPrintable(_sink.shown.first()));
    QVERIFY(_sink.shown.first().contains("read-only"));
    QCOMPARE(_sink.buttons.first(), (QStringList{"Recover Into New File", "", "Keep Read-Only"}));

    // Nothing is written: an edit fails, and the file keeps every byte.
    QVERIFY(!XADBHelper::runSQLWithLog("insert into aiitems (uid, name) values (?, ?)", {"new", "new task"},
                                      "INSERT", "aiitems", "new"));
    QSqlQuery write(master());
    QVERIFY(!write.exec("update aiprojects set name='x' where id=-1"));
    write.finish();
    // The rows before the damage are still shown.
    QSqlQuery read(master());
    QVERIFY(read.exec("select name from aiprojects where id=-1") && read.next());
    QCOMPARE(read.value(0).toString(), QString("Inbox"));
    read.finish();
    TestDatabase::closeMaster();
    QCOMPARE(fileHash(path), before);
    // No copy of any kind was made beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({"*.qdb"}, QDir::Files), QStringList{"quenmark.qdb"});
}

// A large file is checked after start-up: a hand-over that arrives before
// the check has passed waits for it. A sound file then takes it (accepted);
// a damaged one takes nothing, the sender hears "not saved" and no byte of
// the file changes.
void TestDamagedFile::handOverWaitsForTheCheck_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound file") << false;
    QTest::newRow("damaged file") << true;
}

void TestDamagedFile::handOverWaitsForTheCheck()
{
    QFETCH(bool, damaged);
    QString path;
    if (damaged) {
        path = makeDamagedDatabase(false);
        QVERIFY(!path.isEmpty());
    } else {
        // A file made before, sound.
        QVERIFY(DBHandler().createAndOpenMasterDBConnection());
        TestDatabase::closeMaster();
    }
    XADBIntegrityCheck::setOpenCheckLimit(1024);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    path = master().databaseName();
    QVERIFY(XADBIntegrityCheck::instance()->checkPending());

    QTemporaryDir dir;
    const QString name = dir.path() + "/qm.sock";
    XAOSXAppDelegates delegates;
    QVERIFY(delegates.listen(name));
    XAOSXSupport support(nullptr, 0, false);
    support.registerURLHandler("quenmark");
    support.startupFinished();
    // The running program's add: a task written to MASTER.
    int delivered = 0;
    connect(&support, &XAOSXSupport::addItemRequestedByOSService, this,
            [&](const QString &title, const QString &, const QString &, int) {
                ++delivered;
                if (!XADBHelper::runSQLWithLog("insert into aiitems (uid, aiprojects_uid, name) values (?, ?, ?)",
                                               {"handed", "GLOBAL INBOX", title}, "INSERT", "aiitems", "handed"))
                    support.reportRequestNotSaved();
            });
    QSignalSpy received(&delegates, &XAOSXAppDelegates::requestsReceived);
    const QList<XAOSXAppDelegates::Request> sent{{XAOSXAppDelegates::Request::Text, "Handed over early"}};
    QFuture<int> client = QtConcurrent::run([name, sent]() { return int(XAOSXAppDelegates::handOver(sent, name)); });
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 60000);
    // Held while the check has not run.
    QTest::qWait(300);
    QCOMPARE(delivered, 0);
    QVERIFY(!client.isFinished());

    // The file as the check left it (a damaged one is opened read-only
    // then), before anything is delivered.
    QByteArray before;
    connect(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::checkFinished, this,
            [&]() { before = fileHash(path); });
    QSignalSpy finished(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::checkFinished);
    XADBIntegrityCheck::instance()->runDeferredCheck();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    disconnect(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::checkFinished, this, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
    QCOMPARE(delivered, 1);
    QCOMPARE(client.result(), int(damaged ? XAOSXAppDelegates::NotSaved : XAOSXAppDelegates::Accepted));
    if (damaged) {
        // Not a byte of the damaged file changed.
        TestDatabase::closeMaster();
        QCOMPARE(fileHash(path), before);
        return;
    }
    QSqlQuery stored(master());
    QVERIFY(stored.exec("select name from aiitems where uid='handed'") && stored.next());
    QCOMPARE(stored.value(0).toString(), QStringLiteral("Handed over early"));
    stored.finish();
}

// The cloud's poll sends no update check (and so pulls nothing into the
// file) while a large file's check has yet to pass; once it has, it does.
void TestDamagedFile::cloudPullWaitsForTheCheck()
{
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    TestDatabase::closeMaster();
    XADBIntegrityCheck::setOpenCheckLimit(1024);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QVERIFY(XADBIntegrityCheck::instance()->checkPending());
    // A service on 127.0.0.1 that never answers: only whether a check is sent counts.
    QTcpServer service;
    QVERIFY(service.listen(QHostAddress::LocalHost, 0));
    QSettings settings;
    settings.setValue("prefPrivateCloudServer", QStringLiteral("127.0.0.1:%1").arg(service.serverPort()));
    settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/test");
    settings.setValue("prefPrivateCloudUseSSL", 0);
    settings.sync();
    XASecretStore::setValue("prefPrivateCloudToken", "token");
    XAPrivateCloudSyncController cloud;
    cloud.setDatabase(master());
    cloud.setOnlineCheck([]() { return true; });
    QVERIFY(cloud.reloadSyncConnection());
    QSignalSpy started(&cloud, &XAPrivateCloudSyncController::cloudSyncUpdateCheckStarted);
    cloud.checkCloudForUpdates();
    QCOMPARE(started.count(), 0);

    QSignalSpy finished(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::checkFinished);
    XADBIntegrityCheck::instance()->runDeferredCheck();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    cloud.checkCloudForUpdates();
    QCOMPARE(started.count(), 1);
    cloud.restartSync();
    XASecretStore::remove("prefPrivateCloudToken");
}

void TestDamagedFile::soundFileOpensWritable()
{
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    TestDatabase::closeMaster();
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QVERIFY(!XADBWriteGuard::instance()->fileDamaged());
    QVERIFY(!XADBWriteGuard::instance()->writesSuspended());
    QVERIFY(XADBHelper::runSQLWithLog("insert into aiitems (uid, name) values (?, ?)", {"u", "kept"}, "INSERT",
                                      "aiitems", "u"));
    QVERIFY(_sink.shown.isEmpty());
    QString detail;
    QVERIFY(XADBIntegrityCheck::quickCheck(master().databaseName(), &detail));
    QVERIFY(detail.isEmpty());
}

void TestDamagedFile::refusalSaysDamaged_data()
{
    QTest::addColumn<bool>("header");
    QTest::newRow("catalogue page damaged") << false;
    QTest::newRow("file header damaged") << true;
}

// The catalogue (or the header) itself is damaged: the file cannot open.
// The question says so, names the file, and no longer asks whether it
// was moved; the file is left as it was.
void TestDamagedFile::refusalSaysDamaged()
{
    QFETCH(bool, header);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    const QString path = master().databaseName();
    TestDatabase::closeMaster();
    if (header) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(100, 'x'));
    } else {
        damagePages(path, {1});
    }
    const QByteArray before = fileHash(path);

    DBHandler handler;
    QVERIFY(!handler.createAndOpenMasterDBConnection());
    QCOMPARE(_dialogTexts.size(), 1);
    const QString text = _dialogTexts.first();
    QVERIFY2(text.contains("is damaged"), qPrintable(text));
    QVERIFY2(!text.contains("if you moved the file"), qPrintable(text));
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY2(handler.lastOpenError().contains("damaged"), qPrintable(handler.lastOpenError()));
    QCOMPARE(fileHash(path), before);
}

// "Recover Into New File": the rows SQLite can read go into a new private
// file beside the damaged one, which becomes the chosen database.
void TestDamagedFile::recoveryIntoNewFile()
{
    const QString path = makeDamagedDatabase(false);
    QVERIFY(!path.isEmpty());
    const QByteArray before = fileHash(path);
    _sink.damagedAnswer = 1;
    QSignalSpy ready(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::replacementReady);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    const QString recovered = ready.first().first().toString();
    QCOMPARE(QFileInfo(recovered).absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY2(QFileInfo(recovered).fileName().startsWith("quenmark recovered "), qPrintable(recovered));
    QCOMPARE(QSettings().value("prefDBDatabaseName").toString(), recovered);
    QTRY_COMPARE(_sink.shown.size(), 2);
    QVERIFY2(_sink.shown.last().startsWith("Database Recovered\n"), qPrintable(_sink.shown.last()));

    TestDatabase::closeMaster();
    QCOMPARE(fileHash(path), before);
    QVERIFY(XADBIntegrityCheck::quickCheck(recovered));
    const int rows = taskCount(recovered);
    // The rows on the eight damaged pages are lost, the others are back.
    QVERIFY2(rows > kTasks / 2 && rows < kTasks, qPrintable(QString::number(rows)));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(recovered).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);

    // The recovered file opens as a sound, writable database.
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QCOMPARE(master().databaseName(), recovered);
    QVERIFY(!XADBWriteGuard::instance()->writesSuspended());
    QCOMPARE(TestDatabase::scalar("select name from aiprojects where id=-1").toString(), QString("Inbox"));
    QVERIFY(XADBHelper::runSQLWithLog("insert into aiitems (uid, name) values (?, ?)", {"n", "after"}, "INSERT",
                                      "aiitems", "n"));
}

// "Open Newest Backup": a copy of the backup beside the damaged file; the
// backup and the damaged file stay as they are.
void TestDamagedFile::newestBackupInstead()
{
    const QString path = makeDamagedDatabase(true);
    QVERIFY(!path.isEmpty());
    const QString backup = XADBIntegrityCheck::newestBackup();
    QVERIFY(!backup.isEmpty());
    const QByteArray before = fileHash(path);
    const QByteArray backupBefore = fileHash(backup);
    _sink.damagedAnswer = 2;
    QSignalSpy ready(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::replacementReady);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QCOMPARE(_sink.buttons.first(), (QStringList{"Recover Into New File", "Open Newest Backup", "Keep Read-Only"}));
    QVERIFY(_sink.shown.first().contains(backup.toHtmlEscaped()));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    const QString copy = ready.first().first().toString();
    QVERIFY2(QFileInfo(copy).fileName().startsWith("quenmark from backup "), qPrintable(copy));
    QCOMPARE(QSettings().value("prefDBDatabaseName").toString(), copy);
    QVERIFY2(_sink.shown.last().startsWith("Backup Opened\n"), qPrintable(_sink.shown.last()));
    TestDatabase::closeMaster();
    QCOMPARE(fileHash(path), before);
    QCOMPARE(fileHash(backup), backupBefore);
    QCOMPARE(taskCount(copy), kTasks);
}

QUENMARK_TEST_MAIN(TestDamagedFile)
#include "tst_damagedfile.moc"
