// Database file locations, the active file, the sandbox rule, the migration
// of stored paths, backups and the file dialogs.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XAClock.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "ui/XAMessageBox.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <unistd.h>

namespace {
// Asked of the helper again on each call, so nothing is cached between tests; paths() checks the
// same helper against QStandardPaths.
QString storage()
{
    return XADBHelper::defaultPathForStorageFolder();
}

// A query that fails gives an empty list, so comparing it with an expected value fails the test.
// The query and this handle on the connection are gone on return, which the later removeDatabase()
// calls rely on.
QStringList firstColumn(QSqlDatabase db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

class TestDBLocations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void paths();
    void folderCreation();
    void insideSandbox_data();
    void insideSandbox();
    void outsideSandboxDialog();
    void migration_data();
    void migration();
    void activePath_data();
    void activePath();
    void activeBackupFolder();
    void backupHoldsCommittedChanges();
    void backupRefusedWithoutDatabase();
    void fileDialogs_data();
    void fileDialogs();
    void messageBoxAnswers_data();
    void messageBoxAnswers();

private:
    QStringList _boxes; // texts of the message boxes shown
};

// Qt Test runs this before each test function and before each row of a data-driven one, so every
// row starts with no settings, no storage folder and no recorded boxes.
void TestDBLocations::init()
{
    TestEnvironment::clearSettings();
    QDir(storage()).removeRecursively();
    _boxes.clear();
    // Answers each message box with 1, the code that messageBoxAnswers() expects from the confirm
    // button, so a box cannot block the run and its text can be checked afterwards.
    XAMessageBox::setResponder([this](const XAMessageBox &box) {
        _boxes << box.text();
        return 1;
    });
    XADBHelper::setFileDialogResponder({});
}

// Runs after a failed check too, since QCOMPARE and QVERIFY merely return from the test function.
// Some responders capture locals of the test by reference, so they must be dropped before anything
// calls them again.
void TestDBLocations::cleanup()
{
    XAMessageBox::setResponder({});
    XADBHelper::setFileDialogResponder({});
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestDBLocations::paths()
{
    QCOMPARE(storage(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Confirms that the folder which init() deletes recursively lies below the test home.
    QVERIFY(storage().startsWith(TestEnvironment::homePath() + "/"));
    QVERIFY(storage().endsWith("/plomvander/Quenmark"));
    QCOMPARE(XADBHelper::baseName(), QString("Quenmark"));
    // The argument false asks for the path alone; folderCreation() checks that nothing is created
    // on disk.
    QCOMPARE(XADBHelper::defaultPathForDatabaseFile(false), storage() + "/quenmark.qdb");
    QCOMPARE(XADBHelper::defaultPathForDatabaseBackup(false), storage() + "/Backup");
    QCOMPARE(XADBHelper::defaultPathForWebStorageFolder(false), storage() + "/WebStorage");
    QVERIFY(XADBHelper::oldSupportFolderPath().endsWith("/Library/Application Support/Quenmark"));
    QCOMPARE(XADBHelper::backupFilePathForTime("/b", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))),
             QString("/b/Quenmark Backup 2024-01-02 03-04-05.qdb"));
}

void TestDBLocations::folderCreation()
{
    // Called for their possible side effects alone. These three must come before the first call
    // with true, or the check that no folder exists would prove nothing.
    XADBHelper::defaultPathForDatabaseFile(false);
    XADBHelper::defaultPathForDatabaseBackup(false);
    XADBHelper::defaultPathForWebStorageFolder(false);
    QVERIFY(!QDir(storage()).exists());
    XADBHelper::defaultPathForDatabaseFile(true);
    QVERIFY(QDir(storage()).exists());
    QVERIFY(QDir(XADBHelper::defaultPathForDatabaseBackup(true)).exists());
    QVERIFY(QDir(XADBHelper::defaultPathForWebStorageFolder(true)).exists());
}

void TestDBLocations::insideSandbox_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    const QString s = storage();
    QTest::newRow("file in folder") << s + "/x.qdb" << true;
    QTest::newRow("file in subfolder") << s + "/Tasks/x.qdb" << true;
    QTest::newRow("folder itself") << s << true;
    QTest::newRow("folder with slash") << s + "/" << true;
    // Needs the dots resolved as text: the folder "a" does not exist, as init() has removed the
    // whole storage folder.
    QTest::newRow("dot dot back inside") << s + "/a/../x.qdb" << true;
    // For a folder ".../Quenmark" this is ".../Quenmark2/x.qdb", a sibling that a bare prefix
    // comparison would accept.
    QTest::newRow("same prefix, no separator") << s + "2/x.qdb" << false;
    // Begins with the folder and a separator, yet resolves to a file beside the folder, so the
    // dots must be resolved before the comparison.
    QTest::newRow("dot dot outside") << s + "/../x.qdb" << false;
    QTest::newRow("parent folder") << QFileInfo(s).path() << false;
    QTest::newRow("elsewhere") << "/tmp/x.qdb" << false;
    QTest::newRow("relative") << "x.qdb" << false;
    QTest::newRow("empty") << "" << false;
    // The comparison respects letter case, even on file systems that do not.
    QTest::newRow("other letter case") << s.toUpper() + "/x.qdb" << false;
}

void TestDBLocations::insideSandbox()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    // With false as the second argument the answer comes without a message box, also for the rows
    // that lie outside.
    QCOMPARE(XADBHelper::isPathInsideSandbox(path, false, nullptr), inside);
    QVERIFY(_boxes.isEmpty());
}

void TestDBLocations::outsideSandboxDialog()
{
    QString informative;
    // Replaces the responder from init() because the informative text is needed as well; it still
    // records the box text, so the checks on _boxes keep working.
    XAMessageBox::setResponder([&](const XAMessageBox &box) {
        _boxes << box.text();
        informative = box.informativeText();
        return 1;
    });
    QVERIFY(XADBHelper::isPathInsideSandbox(storage() + "/x.qdb", true, nullptr));
    QVERIFY(_boxes.isEmpty());
    QVERIFY(!XADBHelper::isPathInsideSandbox(storage() + "2/x.qdb", true, nullptr));
    QCOMPARE(_boxes, QStringList{"Path outside Sandbox"});
    QVERIFY(informative.endsWith("Your Sandbox folder is:<br>" + storage()));
}

void TestDBLocations::migration_data()
{
    QTest::addColumn<QString>("storedName");   // "-" for absent
    QTest::addColumn<int>("flagBefore");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<int>("expectedFlag");
    const QString old = XADBHelper::oldSupportFolderPath();
    const QString s = storage();
    QTest::newRow("no settings") << "-" << 0 << s + "/quenmark.qdb" << 1;
    QTest::newRow("old folder") << old + "/quenmark.qdb" << 0 << s + "/quenmark.qdb" << 1;
    // The part after the old folder is kept: "/Tasks/x.qdb" below the old folder becomes
    // "/Tasks/x.qdb" below the storage folder.
    QTest::newRow("old subfolder") << old + "/Tasks/x.qdb" << 0 << s + "/Tasks/x.qdb" << 1;
    // A path outside the old folder is left alone and the flag stays unset, although the backup
    // folder is still rewritten in this row.
    QTest::newRow("elsewhere") << "/srv/x.qdb" << 0 << "/srv/x.qdb" << 0;
    // A flag already set stops the step, so even a path in the old folder stays as it is.
    QTest::newRow("already migrated") << old + "/x.qdb" << 1 << old + "/x.qdb" << 1;
}

void TestDBLocations::migration()
{
    QFETCH(QString, storedName);
    QFETCH(int, flagBefore);
    QFETCH(QString, expectedName);
    QFETCH(int, expectedFlag);
    {
        // The block destroys this object, and so writes out its values, before the migration reads
        // the settings.
        QSettings s;
        // The key is left out altogether for "-", which is a different case from storing an empty
        // text.
        if (storedName != "-")
            s.setValue("prefDBDatabaseName", storedName);
        if (flagBefore)
            s.setValue("migratedToSandbox", flagBefore);
        s.setValue("prefBackupPath", "/old/backups");
    }
    // The result is false in every row, including those where the settings change, so it does not
    // tell whether paths were migrated.
    QCOMPARE(XADBHelper::migrateToSandbox(), false);
    QSettings s;
    QCOMPARE(s.value("prefDBDatabaseName").toString(), expectedName);
    QCOMPARE(s.value("migratedToSandbox", 0).toInt(), expectedFlag);
    // The backup folder is rewritten whenever the migration step runs.
    QCOMPARE(s.value("prefBackupPath").toString(),
             flagBefore ? QString("/old/backups") : storage() + "/Backup");
    // Only settings change: no file appears at the new place.
    QVERIFY(!QFile::exists(expectedName));
}

// Each kind names a situation that activePath() builds. "absent" leaves the key unset while
// "empty" stores an empty text; both lead to the default path without a notice.
void TestDBLocations::activePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usesChosen");
    QTest::newRow("absent") << "absent" << false;
    QTest::newRow("writable file elsewhere") << "elsewhere" << true;
    QTest::newRow("writable file in storage") << "storage" << true;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("read-only file") << "readonly" << false;
    QTest::newRow("empty text") << "empty" << false;
}

void TestDBLocations::activePath()
{
    QFETCH(QString, kind);
    QFETCH(bool, usesChosen);
    // Permission bits do not hold back the super-user, so the read-only row would find a writable
    // file.
    if (kind == "readonly" && ::geteuid() == 0)
        QSKIP("the super-user may write every file");
    QString chosen;
    if (kind == "elsewhere" || kind == "readonly") {
        chosen = TestEnvironment::homePath() + "/elsewhere-" + kind + ".qdb";
    } else if (kind == "storage") {
        chosen = storage() + "/mine.qdb";
    } else if (kind == "missing") {
        chosen = storage() + "/gone.qdb";
    }
    if (kind == "elsewhere" || kind == "readonly" || kind == "storage") {
        // The storage folder was removed by init(), so the parent must be made before the file can
        // be opened for writing.
        QDir().mkpath(QFileInfo(chosen).path());
        // An empty file is enough: the choice of path rests on the file being there and writable,
        // not on its content.
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        if (kind == "readonly")
            QFile::setPermissions(chosen, QFileDevice::ReadOwner);
    }
    if (kind != "absent")
        QSettings().setValue("prefDBDatabaseName", chosen);

    const QString fallback = XADBHelper::defaultPathForDatabaseFile(false);
    QCOMPARE(XADBHelper::pathForActiveDatabaseFile(false), usesChosen ? chosen : fallback);
    // Read after the path call because the notice belongs to the latest lookup. It is empty when
    // the chosen file is used or none was chosen; otherwise it names both the refused path and the
    // fallback.
    const QString notice = XADBHelper::lastActivePathNotice();
    if (usesChosen || chosen.isEmpty()) {
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
    } else {
        QVERIFY(notice.contains(chosen));
        QVERIFY(notice.contains(fallback));
    }
    // The fallback is not stored.
    if (kind != "absent")
        QCOMPARE(QSettings().value("prefDBDatabaseName").toString(), chosen);
}

void TestDBLocations::activeBackupFolder()
{
    QCOMPARE(XADBHelper::activePathForDatabaseBackup(false), storage() + "/Backup");
    const QString mine = TestEnvironment::homePath() + "/my-backups";
    QSettings().setValue("prefBackupPath", mine);
    // The stored folder does not exist yet, so the default is returned, and true has it created.
    QCOMPARE(XADBHelper::activePathForDatabaseBackup(true), storage() + "/Backup"); // missing folder
    QVERIFY(QDir(storage() + "/Backup").exists());
    // Once the folder exists the stored choice takes effect without being set again, so the
    // earlier fallback did not overwrite it.
    QDir().mkpath(mine);
    QCOMPARE(XADBHelper::activePathForDatabaseBackup(false), mine);
}

// The backup holds a change committed just before (still in the write-ahead
// log), not an uncommitted one; a second backup in the same second is refused.
void TestDBLocations::backupHoldsCommittedChanges()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QCOMPARE(firstColumn(db, "pragma journal_mode"), QStringList{"wal"});
    // backupDatabase() takes no path, so the source has to be made the active database through the
    // settings.
    QSettings().setValue("prefDBDatabaseName", TestDatabase::masterPath());
    QVERIFY(QSqlQuery(db).exec("insert into aiitems (uid, name) values ('u1', 'committed')"));
    // A log with content is the premise of the test: a copy of the main file alone could miss the
    // row just inserted.
    QVERIFY(QFileInfo(TestDatabase::masterPath() + "-wal").size() > 0);

    const QDateTime t1(QDate(2024, 6, 1), QTime(10, 0, 0), Qt::LocalTime);
    // The clock decides the file name to the second: this backup ends in "2024-06-01
    // 10-00-00.qdb", and the one made a second later in "10-00-01.qdb".
    XAClock::setFixedNow(t1);
    QVERIFY(XADBHelper::backupDatabase());
    const QString b1 = XADBHelper::backupFilePathForTime(storage() + "/Backup", t1);
    QVERIFY(QFile::exists(b1));
    QCOMPARE(QSettings().value("lastBackup").toString(), t1.toString(Qt::TextDate));

    // The marker shows that a refused backup leaves the time of the last good one untouched.
    QSettings().setValue("lastBackup", "marker");
    QVERIFY(!XADBHelper::backupDatabase()); // same second
    QCOMPARE(QSettings().value("lastBackup").toString(), QString("marker"));

    const QDateTime t2 = t1.addSecs(1);
    XAClock::setFixedNow(t2);
    {
        // Keeps the second insert uncommitted while the backup runs. In write-ahead mode a reader
        // can go on beside an open write and sees the last committed state.
        XADBTransaction open(db);
        QVERIFY(QSqlQuery(db).exec("insert into aiitems (uid, name) values ('u2', 'open')"));
        QVERIFY(XADBHelper::backupDatabase());
    }
    const QString b2 = XADBHelper::backupFilePathForTime(storage() + "/Backup", t2);
    // Both copies must hold just the first row; the second would also show "open" if uncommitted
    // data leaked in.
    for (const QString &b : {b1, b2}) {
        {
            // The inner block destroys this handle before removeDatabase(), which needs the
            // connection out of use; the name "COPY" is then free for the next pass.
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "COPY");
            copy.setDatabaseName(b);
            QVERIFY(copy.open());
            QCOMPARE(firstColumn(copy, "select name from aiitems"), QStringList{"committed"});
            QCOMPARE(firstColumn(copy, "select count(*) from aiprojects"), QStringList{"3"});
            copy.close();
        }
        QSqlDatabase::removeDatabase("COPY");
    }
    QCOMPARE(QSettings().value("lastBackup").toString(), t2.toString(Qt::TextDate));
}

void TestDBLocations::backupRefusedWithoutDatabase()
{
    XAClock::setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(11, 0, 0), Qt::LocalTime));
    QVERIFY(!XADBHelper::backupDatabase());
    // SQLite creates a missing file when it opens one for writing, so this checks that the refused
    // attempt left no empty database behind.
    QVERIFY(!QFile::exists(XADBHelper::defaultPathForDatabaseFile(false)));
    QVERIFY(!QSettings().contains("lastBackup"));
    // The list is also empty when the folder does not exist, so this holds whether or not the
    // attempt created it.
    QCOMPARE(QDir(storage() + "/Backup").entryList(QDir::Files), QStringList());

    // A file that is no database gives no backup either.
    QFile f(XADBHelper::defaultPathForDatabaseFile(true));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Long enough to hold a database header but without a valid one, so SQLite cannot read it as a
    // database.
    f.write(QByteArray(2048, 'x'));
    f.close();
    QVERIFY(!XADBHelper::backupDatabase());
    QVERIFY(!QSettings().contains("lastBackup"));
    QCOMPARE(QDir(storage() + "/Backup").entryList(QDir::Files), QStringList());
}

void TestDBLocations::fileDialogs_data()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("answer");   // relative to storage, or absolute
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("box");      // message box shown, if any
    QTest::newRow("select: cancelled") << false << "" << false << "";
    // Nothing creates this file beforehand, so selecting accepts a path inside the folder even if
    // no file is there.
    QTest::newRow("select: inside") << false << "/mine.qdb" << true << "";
    // The answer is appended without a separator, which gives the sibling folder
    // ".../Quenmark2/mine.qdb".
    QTest::newRow("select: outside") << false << "2/mine.qdb" << false << "Path outside Sandbox";
    QTest::newRow("create: cancelled") << true << "" << false << "";
    QTest::newRow("create: inside") << true << "/new.qdb" << true << "";
    QTest::newRow("create: outside") << true << "/../new.qdb" << false << "Path outside Sandbox";
    // Passes the sandbox rule but fails on creation, because the folder "missing" does not exist.
    QTest::newRow("create: cannot create") << true << "/missing/new.qdb" << false << "Database Not Created";
}

void TestDBLocations::fileDialogs()
{
    QFETCH(bool, create);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, box);
    // Creation needs the folder to exist; with it in place, the row that cannot create fails
    // through its missing subfolder alone.
    QDir().mkpath(storage());
    {
        QSettings s;
        // Filled with earlier values so that an accepted file can be seen to clear the server,
        // user and password, and a refused or cancelled one to leave them.
        s.setValue("prefDBDatabaseSelection", 0);
        s.setValue("prefDBServerAddress", "server");
        s.setValue("prefDBDatabaseName", "before.qdb");
        s.setValue("prefDBLoginUser", "gu7");
        s.setValue("prefDBLoginPassword", "pw");
    }
    // An empty answer stands for a cancelled dialog and must stay an empty path, not turn into the
    // storage folder itself.
    const QString path = answer.isEmpty() ? QString() : storage() + answer;
    QStringList captions;
    XADBHelper::setFileDialogResponder([&](const QString &caption, bool save) {
        captions << caption + (save ? " (save)" : " (open)");
        return path;
    });
    const QString result = create ? XADBHelper::createDatabaseFile(nullptr) : XADBHelper::selectDatabaseFile(nullptr);
    // The list comparison also proves that exactly one dialog was asked for, and of the right
    // kind.
    QCOMPARE(captions, QStringList{create ? "Create Quenmark Database (save)" : "Open Quenmark Database (open)"});
    QCOMPARE(result, accepted ? path : QString());
    QCOMPARE(_boxes, box.isEmpty() ? QStringList() : QStringList{box});

    QSettings s;
    if (accepted) {
        QCOMPARE(s.value("prefDBDatabaseSelection").toInt(), 0);
        QCOMPARE(s.value("prefDBServerAddress").toString(), QString());
        QCOMPARE(s.value("prefDBDatabaseName").toString(), path);
        QCOMPARE(s.value("prefDBLoginUser").toString(), QString());
        QCOMPARE(s.value("prefDBLoginPassword").toString(), QString());
    } else {
        QCOMPARE(s.value("prefDBDatabaseName").toString(), QString("before.qdb"));
        QCOMPARE(s.value("prefDBLoginPassword").toString(), QString("pw"));
    }
    if (create && accepted) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "NEW");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // The new file is a working database with its starting rows, not just an empty file.
            QCOMPARE(firstColumn(db, "select count(*) from aiprojects"), QStringList{"3"});
            db.close();
        }
        QSqlDatabase::removeDatabase("NEW");
    }
    // A refused creation must leave no file behind; a cancelled one has no path to check.
    if (create && !accepted && !path.isEmpty())
        QVERIFY(!QFile::exists(path));
}

// The dialog itself (no responder): buttons appear once their texts are set,
// and each ends the dialog with its code.
void TestDBLocations::messageBoxAnswers_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("code");
    QTest::newRow("confirm") << "Close" << 1;
    QTest::newRow("info") << "Reveal" << 2;
    QTest::newRow("cancel") << "Cancel" << 0;
    // An empty text makes the test close the window, which gives the same code as Cancel.
    QTest::newRow("window closed") << "" << 0;
}

void TestDBLocations::messageBoxAnswers()
{
    QFETCH(QString, press);
    QFETCH(int, code);
    // The responder from init() would answer in place of the dialog, so it is removed to let the
    // real one run.
    XAMessageBox::setResponder({});
    XAMessageBox box;
    QCOMPARE(box.width(), 456);
    box.setText("Text");
    box.setInformativeText("a<br>b");
    QVERIFY(box.infoButtonText().isEmpty());
    QVERIFY(box.cancelButtonText().isEmpty());
    box.setConfirmButton("Close");
    box.setInfoButton("Reveal");
    box.setCancelButton("Cancel");
    QCOMPARE(box.informativeText(), QString("a<br>b"));
    // The timer fires only once exec() runs its event loop, when the dialog is shown; pressing a
    // button before that would not end exec().
    QTimer::singleShot(0, &box, [&box, press] {
        if (press.isEmpty()) {
            box.close();
            return;
        }
        // Buttons are found by the text they show, and hidden ones are skipped, so a button that
        // failed to appear is not pressed.
        for (QPushButton *b : box.findChildren<QPushButton *>()) {
            if (b->text() == press && b->isVisible())
                b->click();
        }
    });
    QCOMPARE(box.exec(), code);
}

QUENMARK_TEST_MAIN(TestDBLocations)
#include "tst_dblocations.moc"
