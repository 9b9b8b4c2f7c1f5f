// A disk that fails or fills up under the database (the I/O-fault shim,
// preloaded by CTest, fails chosen writes or syncs): writes stop, the user
// is told once, what the program shows is what the file holds, and writes
// resume once a test write succeeds. Also the start on a full disk.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "../models/TaskFixture.h"
#include "models/ActionModel.h"
#include "core/AppGlobals.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XADBWriteGuard.h"

#include <QDir>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <dlfcn.h>
#include <memory>

namespace {
using ArmFn = int (*)(const char *, const char *, long, int);
using DisarmFn = void (*)();
using AttemptsFn = long (*)();

struct Shim
{
    ArmFn arm = reinterpret_cast<ArmFn>(dlsym(RTLD_DEFAULT, "quenmark_iofault_arm"));
    DisarmFn disarm = reinterpret_cast<DisarmFn>(dlsym(RTLD_DEFAULT, "quenmark_iofault_disarm"));
    AttemptsFn attempts = reinterpret_cast<AttemptsFn>(dlsym(RTLD_DEFAULT, "quenmark_iofault_attempts"));
    bool loaded() const { return arm && disarm && attempts; }
};

class RecordingSink : public XAMessageSink
{
public:
    int showMessage(const Message &message, QWidget *) override
    {
        shown << message.text + "\n" + message.informativeText;
        return 1;
    }
    QStringList shown;
};

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

bool addTask(const QString &name)
{
    return XADBHelper::runSQLWithLog("insert into aiitems (uid, name) values (?, ?)", {name, name},
                                     "INSERT", "aiitems", name);
}

QStringList taskNames(QSqlDatabase db)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec("select name from aiitems order by name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The tasks in the file as a new connection reads it after MASTER is closed.
QStringList taskNamesInFile(const QString &path)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "CHECK");
        db.setDatabaseName(path);
        if (db.open())
            names = taskNames(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("CHECK");
    return names;
}
} // namespace

class TestIOFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commitFailureStopsWrites_data();
    void commitFailureStopsWrites();
    void startOnFullDisk();
    void firstRunOnFailingDisk_data();
    void firstRunOnFailingDisk();
    void templateExportOnAFullDisk_data();
    void templateExportOnAFullDisk();
    void attachmentSavedOnAFullDisk_data();
    void attachmentSavedOnAFullDisk();

private:
    Shim _shim;
    RecordingSink _sink;
};

void TestIOFaults::initTestCase()
{
    QVERIFY2(_shim.loaded(), "the I/O-fault shim is not preloaded (LD_PRELOAD)");
    XADBWriteGuard::instance()->setRetryInterval(30);
}

void TestIOFaults::init()
{
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
    QDir(XADBHelper::defaultPathForStorageFolder()).removeRecursively();
    _sink.shown.clear();
    setMessageSink(&_sink);
}

void TestIOFaults::cleanup()
{
    _shim.disarm();
    // Let a pending test write resume the writes before the next case.
    QTRY_VERIFY(!XADBWriteGuard::instance()->writesSuspended());
    TestDatabase::closeMaster();
    setMessageSink(nullptr);
}

void TestIOFaults::commitFailureStopsWrites_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("told");
    QTest::newRow("sync of the log fails") << "sync" << EIO << "reported an error";
    QTest::newRow("disk full") << "write" << ENOSPC << "is full";
}

void TestIOFaults::commitFailureStopsWrites()
{
    QFETCH(QString, op);
    QFETCH(int, err);
    QFETCH(QString, told);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    const QString path = master().databaseName();
    QVERIFY(addTask("a kept"));
    XADBWriteGuard *guard = XADBWriteGuard::instance();
    QVERIFY(!guard->writesSuspended());

    int reopened = 0;
    QMetaObject::Connection c = connect(guard, &XADBWriteGuard::masterReopened, this, [&]() { ++reopened; });

    _shim.arm(op.toLatin1().constData(), "-wal", 1, err);
    QVERIFY(!addTask("b at the failure"));
    QVERIFY(guard->writesSuspended());
    // Stopped at once: the next edit fails without a write reaching the disk.
    const long attempts = _shim.attempts();
    QVERIFY(!addTask("c while stopped"));
    QCOMPARE(_shim.attempts(), attempts);

    // Reopened and told once, naming the file and the cause.
    QTRY_COMPARE(reopened, 1);
    QCOMPARE(_sink.shown.size(), 1);
    QVERIFY2(_sink.shown.first().contains(path) && _sink.shown.first().contains(told),
             qPrintable(_sink.shown.first()));
    QVERIFY(!addTask("d while stopped"));
    QCOMPARE(_sink.shown.size(), 1);

    // What the program shows is what the file holds.
    const QStringList shown = taskNames(master());
    QVERIFY(shown.contains("a kept"));
    QVERIFY(!shown.contains("c while stopped"));
    QCOMPARE(taskNamesInFile(path), shown);

    // The disk recovers: a test write succeeds and writes resume.
    QSignalSpy resumed(guard, &XADBWriteGuard::writesResumed);
    _shim.disarm();
    QTRY_COMPARE(resumed.count(), 1);
    QVERIFY(!guard->writesSuspended());
    QVERIFY(addTask("e after recovery"));
    disconnect(c);

    TestDatabase::closeMaster();
    QStringList expected = shown;
    expected << "e after recovery";
    expected.sort();
    QCOMPARE(taskNamesInFile(path), expected);
}

// An existing database on a full disk opens for reading and says so.
void TestIOFaults::startOnFullDisk()
{
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QVERIFY(addTask("kept"));
    const QString path = master().databaseName();
    TestDatabase::closeMaster();

    _shim.arm("write", "-wal", 1, ENOSPC);
    DBHandler handler;
    QVERIFY(handler.createAndOpenMasterDBConnection());
    QVERIFY(XADBWriteGuard::instance()->writesSuspended());
    QCOMPARE(taskNames(master()), QStringList{"kept"});
    QTRY_COMPARE(_sink.shown.size(), 1);
    QVERIFY(_sink.shown.first().contains(path) && _sink.shown.first().contains("is full"));
    QVERIFY(!addTask("refused"));
}

void TestIOFaults::firstRunOnFailingDisk_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("told");
    QTest::newRow("I/O error") << EIO << "the disk reported an error";
    QTest::newRow("full") << ENOSPC << "the disk is full";
}

// A new database whose schema cannot be written is reported as the disk
// problem it is, not as a damaged file.
void TestIOFaults::firstRunOnFailingDisk()
{
    QFETCH(int, err);
    QFETCH(QString, told);
    _shim.arm("write", "-wal", 1, err);
    DBHandler handler;
    QVERIFY(!handler.createAndOpenMasterDBConnection());
    QVERIFY2(handler.lastOpenError().contains(told), qPrintable(handler.lastOpenError()));
    QVERIFY(!handler.lastOpenError().contains("damaged"));
    QVERIFY(handler.lastOpenError().contains(XADBHelper::defaultPathForDatabaseFile(false)));
}

void TestIOFaults::templateExportOnAFullDisk_data()
{
    QTest::addColumn<QString>("failing"); // the end of the path whose writes fail
    QTest::newRow("the destination") << "/full.qtb";
    QTest::newRow("the file in the making") << ".part";
}

// A project saved as a template onto a full disk is reported as not
// written and leaves no file behind; one reported as written is whole.
// The temporary folder is on another file system than the template
// folder, as /tmp often is.
void TestIOFaults::templateExportOnAFullDisk()
{
    QFETCH(QString, failing);
    const QString folder = TestEnvironment::homePath() + "/templates";
    QVERIFY(QDir().mkpath(folder));
    const QString other = QStringLiteral("/dev/shm");
    if (!QFileInfo(other).isDir() || !QFileInfo(other).isWritable()
        || QStorageInfo(other).device() == QStorageInfo(folder).device())
        QSKIP("no second file system for the temporary folder");
    QTemporaryDir temporary(other + "/quenmark-test-XXXXXX");
    QVERIFY(temporary.isValid());
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toUtf8());

    QSqlDatabase db = TestDatabase::openFreshMaster();
    QSqlQuery q(db);
    QVERIFY(q.exec("insert into aiprojects (uid, name) values ('p', 'Trip')"));
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0'));
        q.prepare("insert into aiitems (uid, aiprojects_uid, name, comment) values (?, 'p', ?, ?)");
        q.addBindValue(QStringLiteral("t%1").arg(i));
        q.addBindValue(names.last());
        q.addBindValue(QString(3000, QLatin1Char('n')));
        QVERIFY(q.exec());
    }
    const QString path = folder + "/full.qtb";
    QFile::remove(path);
    _shim.arm("write", failing.toUtf8().constData(), 1, ENOSPC);
    DBHandler handler;
    const bool written = handler.exportProjectToTemplateFile(nullptr, "p", path);
    _shim.disarm();
    if (oldTemporary.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemporary);

    if (written)
        QCOMPARE(taskNamesInFile(path), names);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             written ? QStringList{"full.qtb"} : QStringList());
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QFile::remove(path);
}

void TestIOFaults::attachmentSavedOnAFullDisk_data()
{
    QTest::addColumn<QString>("failing"); // the end of the path whose writes fail
    QTest::addColumn<bool>("chosenFile"); // saved to a chosen file (else into a folder)
    QTest::newRow("chosen file: its own writes") << "/chosen.pdf" << true;
    QTest::newRow("chosen file: the file beside it") << ".part" << true;
    QTest::newRow("into a folder") << ".pdf" << false;
}

// An attachment saved onto a full disk: to a chosen file, the file there
// before stays whole and the save is reported as failed (or the new file is
// whole); into a folder, no half file is left. No file in the making stays.
void TestIOFaults::attachmentSavedOnAFullDisk()
{
    QFETCH(QString, failing);
    QFETCH(bool, chosenFile);
    QSqlDatabase db = TaskFixture::build();
    QByteArray bytes(200 * 1024, 'n');
    bytes.prepend("%PDF-1.7 new content ");
    QVERIFY(TaskFixture::insertRow(db, "aiattachments", {{"uid", "AT"}, {"itemuid", "B5"}, {"link", "report.pdf"},
                                                         {"att_type", "FILE"}, {"attachment", bytes.toBase64()}}));
    std::unique_ptr<ActionModel> model(TaskFixture::makeModel(db, TaskFixture::view("P-BETA")));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = folder.path() + "/chosen.pdf";
    const QByteArray before = "%PDF-1.4 the older file the user keeps";
    if (chosenFile) {
        QFile old(chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before);
    }

    _shim.arm("write", failing.toUtf8().constData(), 1, ENOSPC);
    bool saved = false;
    QString written;
    if (chosenFile)
        saved = model->saveAttachmentToPathForUID("AT", chosen);
    else
        saved = !(written = model->saveAttachmentToFolderForUID("AT", folder.path(), false)).isEmpty();
    _shim.disarm();

    const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    if (chosenFile) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved ? bytes : before);
        QCOMPARE(files, QStringList{"chosen.pdf"});
    } else {
        QVERIFY(!saved);
        QCOMPARE(files, QStringList());
    }
    model.reset();
}

QUENMARK_TEST_MAIN(TestIOFaults)
#include "tst_iofaults.moc"
