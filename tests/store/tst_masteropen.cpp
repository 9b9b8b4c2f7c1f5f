// Opening the MASTER connection: first and second start, files that are no
// database, unknown database types, the dialog loop and the fallback notice.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "store/DBHandler.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBCompaction.h"
#include "store/XADBHelper.h"
#include "ui/XAMessageBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QSettings>
#include <QSqlQuery>

namespace {
QString storage()
{
    return XADBHelper::defaultPathForStorageFolder();
}

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

QStringList firstColumn(const QString &sql)
{
    QStringList out;
    QSqlQuery q(master());
    q.exec(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

void collectLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    logLines() << msg;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList backupFiles()
{
    return QDir(storage() + "/Backup").entryList(QDir::Files);
}

int modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return info.st_mode & 0777;
}

// Runs a plain SQLite script on a file through a connection of its own.
bool runOnFile(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "FIXTURE");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &sql : statements)
            ok = ok && q.exec(sql);
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("FIXTURE");
    return ok;
}

// Access tests answer for the real user id: a root test run checks them as
// "nobody" (the files themselves are still opened as root).
class RealUserNobody
{
public:
    RealUserNobody()
        : _root(::getuid() == 0)
    {
        if (_root)
            _root = ::setreuid(65534, 0) == 0;
    }
    ~RealUserNobody()
    {
        if (_root)
            (void)::setreuid(0, 0);
    }

private:
    bool _root;
};
} // namespace

class TestMasterOpen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstOpenOnEmptyHome();
    void secondOpenFindsTables();
    void openFails_data();
    void openFails();
    void dialogAnswersRetry_data();
    void dialogAnswersRetry();
    void unwritableChoiceFallsBackWithNotice();
    void readOnlyFolderFallsBackWithNotice();
    void foreignFileRefusedUnchanged();
    void lockedFileAnsweredAtOnce();
    void createdFilesArePrivate();
    void loosenedModesTightenedAtOpen_data();
    void loosenedModesTightenedAtOpen();
    void passwordNeverLogged();

private:
    QList<int> _answers;       // dialog answers in turn; 0 once they run out
    QStringList _dialogs;      // window titles of the dialogs asked
};

void TestMasterOpen::init()
{
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
    QDir(storage()).removeRecursively();
    _answers.clear();
    _dialogs.clear();
    XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
        _dialogs << texts.value(0);
        return _answers.isEmpty() ? 0 : _answers.takeFirst();
    });
    XAMessageBox::setResponder([](const XAMessageBox &) { return 1; });
}

void TestMasterOpen::cleanup()
{
    XAQMLHelper::setResponder({});
    XAMessageBox::setResponder({});
    XADBHelper::setFileDialogResponder({});
    TestDatabase::closeMaster();
}

void TestMasterOpen::firstOpenOnEmptyHome()
{
    QVERIFY(!QDir(storage()).exists());
    DBHandler handler;
    QVERIFY(handler.createAndOpenMasterDBConnection());
    QVERIFY(handler.lastOpenError().isEmpty());
    QVERIFY(_dialogs.isEmpty());

    const QString file = storage() + "/quenmark.qdb";
    QVERIFY(QFile::exists(file));
    QSettings s;
    QCOMPARE(s.value("prefDBDatabaseSelection").toString(), QString("0"));
    QCOMPARE(s.value("prefDBServerAddress").toString(), file);
    QCOMPARE(s.value("prefDBDatabaseName").toString(), file);
    QCOMPARE(s.value("prefDBLoginUser").toString(), QString("gu7"));
    QVERIFY(s.contains("prefDBLoginPassword"));
    QCOMPARE(s.value("prefDBLoginPassword").toString(), QString());
    QCOMPARE(s.value("migratedToSandbox").toInt(), 1);

    QVERIFY(master().isOpen());
    QCOMPARE(master().databaseName(), file);
    QCOMPARE(firstColumn("select count(*) from sqlite_master where type='table' and name not like 'sqlite_%'"),
             QStringList{"19"});
    QCOMPARE(firstColumn("select uid from aiprojects order by id"),
             (QStringList{"GLOBAL INBOX", "GLOBAL COMPLETED", "GLOBAL DELETED"}));
    QCOMPARE(firstColumn("select value from aiconfig where ckey='database.tables.version'"), QStringList{"8"});
    QCOMPARE(firstColumn("pragma journal_mode"), QStringList{"wal"});
    QCOMPARE(firstColumn("pragma synchronous"), QStringList{"2"}); // FULL
    QCOMPARE(firstColumn("pragma locking_mode"), QStringList{"normal"});
    // The window's own busy handler waits the 5 s (the pragma reads 0 then).
    QCOMPARE(XADBCompaction::busyWaitMilliseconds(master()), 5000);
    QCOMPARE(firstColumn("pragma cache_size"), QStringList{"-24576"}); // 24 MiB
    QCOMPARE(firstColumn("pragma mmap_size"), QStringList{"0"});
    QCOMPARE(firstColumn("select count(*) from sqlite_master where type='index' and name like 'qx\\_%' escape '\\'"),
             QStringList{"10"});
    QVERIFY(XADBHelper::lastActivePathNotice().isEmpty());
}

// The second open finds aiitems and neither recreates the schema nor adds
// fixed rows; lookup indexes dropped meanwhile come back.
void TestMasterOpen::secondOpenFindsTables()
{
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QSqlQuery q(master());
    QVERIFY(q.exec("delete from aiprojects where id=-1"));
    QVERIFY(q.exec("insert into aiitems (uid, name) values ('u1', 'kept')"));
    QVERIFY(q.exec("drop index qx_aiitems_super_uid"));
    q = QSqlQuery();
    TestDatabase::closeMaster();

    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QCOMPARE(firstColumn("select name from aiitems"), QStringList{"kept"});
    QCOMPARE(firstColumn("select count(*) from aiprojects"), QStringList{"2"});
    QCOMPARE(firstColumn("select count(*) from aiconfig"), QStringList{"1"});
    QCOMPARE(firstColumn("select name from sqlite_master where name='qx_aiitems_super_uid'"),
             QStringList{"qx_aiitems_super_uid"});
    QVERIFY(_dialogs.isEmpty());
}

void TestMasterOpen::openFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("database type 2") << "type2";
    QTest::newRow("database type -1") << "type-1";
}

// The open fails (Quit answered) with a reason; a foreign file stays untouched.
void TestMasterOpen::openFails()
{
    QFETCH(QString, kind);
    const QByteArray garbage = QByteArray("This is a text file, not a database.\n").repeated(100);
    const QString file = XADBHelper::defaultPathForDatabaseFile(true);
    if (kind == "garbage") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    } else {
        QSettings().setValue("prefDBDatabaseSelection", kind.mid(4).toInt());
    }
    DBHandler handler;
    QVERIFY(!handler.createAndOpenMasterDBConnection());
    QCOMPARE(_dialogs, QStringList{"Database Not Accessible"});
    QVERIFY(!handler.lastOpenError().isEmpty());
    QVERIFY(!master().isOpen());
    if (kind == "garbage") {
        QVERIFY(handler.lastOpenError().contains(file));
        QVERIFY(handler.lastOpenError().contains("not a Quenmark database or is damaged"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage);
        // No "backup" of a file that is no database of ours.
        QCOMPARE(backupFiles(), QStringList());
    } else {
        // The setting is named once, with its value; no driver text twice.
        QVERIFY2(handler.lastOpenError().contains("\"prefDBDatabaseSelection\" holds " + kind.mid(4)),
                 qPrintable(handler.lastOpenError()));
        QVERIFY(!handler.lastOpenError().contains("Driver not loaded"));
    }
}

// Select... and Create... lead to a new try with the new settings.
void TestMasterOpen::dialogAnswersRetry_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("Select...") << 1 << true;
    QTest::newRow("Create...") << 2 << false;
}

void TestMasterOpen::dialogAnswersRetry()
{
    QFETCH(int, answer);
    QFETCH(bool, fileExists);
    const QString chosen = storage() + "/chosen.qdb";
    QDir().mkpath(storage());
    if (fileExists)
        QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(chosen));
    QSettings().setValue("prefDBDatabaseSelection", 2);
    int fileDialogs = 0;
    XADBHelper::setFileDialogResponder([&](const QString &, bool save) {
        ++fileDialogs;
        // First a cancelled dialog (the question comes again), then the file.
        if (fileDialogs == 1)
            return QString();
        Q_ASSERT(save == (answer == 2));
        return chosen;
    });
    _answers = {answer, answer};

    DBHandler handler;
    QVERIFY(handler.createAndOpenMasterDBConnection());
    QCOMPARE(_dialogs.size(), 2);
    QCOMPARE(fileDialogs, 2);
    QCOMPARE(master().databaseName(), chosen);
    QCOMPARE(QSettings().value("prefDBDatabaseSelection").toInt(), 0);
    QCOMPARE(firstColumn("select count(*) from aiprojects"), QStringList{"3"});
}

// A chosen file that cannot be written: the default file is opened and the
// caller can tell the user which file replaced which.
void TestMasterOpen::unwritableChoiceFallsBackWithNotice()
{
    const QString gone = storage() + "/gone.qdb";
    QSettings().setValue("migratedToSandbox", 1);
    QSettings().setValue("prefDBDatabaseName", gone);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QVERIFY(_dialogs.isEmpty());
    QCOMPARE(master().databaseName(), storage() + "/quenmark.qdb");
    QVERIFY(!QFile::exists(gone));
    const QString notice = XADBHelper::lastActivePathNotice();
    QVERIFY(notice.contains(gone));
    QVERIFY(notice.contains(storage() + "/quenmark.qdb"));
    QCOMPARE(QSettings().value("prefDBDatabaseName").toString(), gone);
}

// A file in a folder the user may not write: SQLite could not create its
// -wal and -shm files there, so the choice counts as unusable.
void TestMasterOpen::readOnlyFolderFallsBackWithNotice()
{
    QTemporaryDir outside(QDir::tempPath() + "/quenmark-ro-XXXXXX");
    QVERIFY(outside.isValid());
    QVERIFY(::chmod(QFile::encodeName(outside.path()).constData(), 0755) == 0);
    const QString folder = outside.path() + "/locked";
    QVERIFY(QDir().mkpath(folder));
    const QString chosen = folder + "/tasks.qdb";
    QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(chosen));
    QVERIFY(::chmod(QFile::encodeName(chosen).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    QSettings().setValue("migratedToSandbox", 1);
    QSettings().setValue("prefDBDatabaseName", chosen);

    QString active;
    {
        RealUserNobody asUser;
        active = XADBHelper::pathForActiveDatabaseFile(true);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(active, storage() + "/quenmark.qdb");
    const QString notice = XADBHelper::lastActivePathNotice();
    QVERIFY2(notice.contains("folder") && notice.contains("read-only") && notice.contains(chosen), qPrintable(notice));

    // The same file in a writable folder stays the choice.
    QCOMPARE(XADBHelper::pathForActiveDatabaseFile(true), chosen);
    QVERIFY(XADBHelper::lastActivePathNotice().isEmpty());
}

// A valid SQLite file of another program is refused and left as it was:
// no tables of ours, no fixed rows, no backup copy.
void TestMasterOpen::foreignFileRefusedUnchanged()
{
    const QString file = XADBHelper::defaultPathForDatabaseFile(true);
    QVERIFY(runOnFile(file, {"create table recipes (id integer primary key, title text)",
                             "insert into recipes (title) values ('Bread')",
                             "insert into recipes (title) values ('Soup')"}));
    const QByteArray before = fileHash(file);

    DBHandler handler;
    QVERIFY(!handler.createAndOpenMasterDBConnection());
    QCOMPARE(_dialogs, QStringList{"Database Not Accessible"});
    QVERIFY2(handler.lastOpenError().contains(file) && handler.lastOpenError().contains("another program"),
             qPrintable(handler.lastOpenError()));
    QVERIFY(!master().isOpen());
    TestDatabase::closeMaster();
    QCOMPARE(fileHash(file), before);
    QCOMPARE(backupFiles(), QStringList());

    // Choosing it as a new database file in the preferences is refused too.
    QVERIFY(!PreferencesDBHandlerLocal().createDatabaseWithPath(file));
    QCOMPARE(fileHash(file), before);
}

// A file another program holds locked is answered, named as in use; no
// schema statement runs on it. (The answer comes after one wait of the
// busy timeout: bench_datastore's openLockedFile times it.)
void TestMasterOpen::lockedFileAnsweredAtOnce()
{
    const QString file = XADBHelper::defaultPathForDatabaseFile(true);
    QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(file));
    const QByteArray before = fileHash(file);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY(hold.exec("BEGIN EXCLUSIVE"));

        DBHandler handler;
        QVERIFY(!handler.createAndOpenMasterDBConnection());
        QVERIFY2(handler.lastOpenError().contains("in use by another program")
                     && handler.lastOpenError().contains(file),
                 qPrintable(handler.lastOpenError()));
        QVERIFY(hold.exec("ROLLBACK"));
        hold = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("OTHER");
    TestDatabase::closeMaster();
    QCOMPARE(fileHash(file), before);
    QCOMPARE(backupFiles(), QStringList());

    // Once the other program lets go, the file opens.
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
}

// The database, its -wal and -shm files, the storage folder and backups are
// the user's alone; an older file open to others is tightened at open.
void TestMasterOpen::createdFilesArePrivate()
{
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    const QString file = storage() + "/quenmark.qdb";
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(file + "-wal"), 0600);
    QCOMPARE(modeOf(file + "-shm"), 0600);
    QCOMPARE(modeOf(storage()) & 077, 0);
    QVERIFY(XADBHelper::backupDatabase());
    const QStringList backups = backupFiles();
    QCOMPARE(backups.size(), 1);
    QCOMPARE(modeOf(storage() + "/Backup/" + backups.first()), 0600);
    TestDatabase::closeMaster();

    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QCOMPARE(modeOf(file), 0600);
}

// Modes loosened after creation (by hand, a copy tool, a restore) do not
// stay: every open makes them private again, as it does the database file.
// A link in the backup folder is left alone, and so is its target.
void TestMasterOpen::loosenedModesTightenedAtOpen_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("loosened");
    QTest::addColumn<int>("expected");
    QTest::newRow("storage folder") << "" << 0755 << 0700;
    QTest::newRow("backup folder") << "/Backup" << 0755 << 0700;
    QTest::newRow("backup folder open to all") << "/Backup" << 0777 << 0700;
    QTest::newRow("backup file") << "/Backup/BACKUP" << 0644 << 0600;
    QTest::newRow("other file in the backup folder") << "/Backup/notes.txt" << 0666 << 0600;
    QTest::newRow("database file") << "/quenmark.qdb" << 0644 << 0600;
    QTest::newRow("private backup stays") << "/Backup/BACKUP" << 0400 << 0400;
}

void TestMasterOpen::loosenedModesTightenedAtOpen()
{
    QFETCH(QString, relative);
    QFETCH(int, loosened);
    QFETCH(int, expected);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QVERIFY(XADBHelper::backupDatabase());
    QCOMPARE(backupFiles().size(), 1);
    const QString backup = storage() + "/Backup/" + backupFiles().first();
    {
        QFile other(storage() + "/Backup/notes.txt");
        QVERIFY(other.open(QIODevice::WriteOnly));
    }
    QTemporaryDir outside;
    const QString target = outside.filePath("elsewhere.txt");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
    QVERIFY(QFile::link(target, storage() + "/Backup/link.qdb"));
    TestDatabase::closeMaster();

    const QString path = relative == "/Backup/BACKUP" ? backup : storage() + relative;
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(loosened)) == 0);
    QCOMPARE(modeOf(path), loosened);
    QVERIFY(DBHandler().createAndOpenMasterDBConnection());
    QCOMPARE(modeOf(path), expected);
    QCOMPARE(modeOf(target), 0644);
    // The storage folder and every backup are private after any open.
    QCOMPARE(modeOf(storage()) & 077, 0);
    QCOMPARE(modeOf(storage() + "/Backup") & 077, 0);
    QCOMPARE(modeOf(backup) & 077, 0);
}

void TestMasterOpen::passwordNeverLogged()
{
    const QString secret = QStringLiteral("pa55-Wörd-unique-7731");
    QSettings().setValue("prefDBLoginPassword", secret);
    logLines().clear();
    const bool wasOn = XADebug::globalEnabled();
    XADebug::setGlobalEnabled(true);
    QtMessageHandler previous = qInstallMessageHandler(collectLog);
    const bool ok = DBHandler().createAndOpenMasterDBConnection();
    qInstallMessageHandler(previous);
    XADebug::setGlobalEnabled(wasOn);
    QVERIFY(ok);
    QVERIFY(logLines().size() > 10); // the log was on
    for (const QString &line : logLines())
        QVERIFY2(!line.contains(secret), qPrintable(line));
}

QUENMARK_TEST_MAIN(TestMasterOpen)
#include "tst_masteropen.moc"
