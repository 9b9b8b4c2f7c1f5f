// The real program leaves its library file whole when it ends in order:
// tasks handed over to the running program, then the end of the run
// (SIGTERM runs the same close sequence as File > Quit): the write-ahead
// log is gone, and a copy of quenmark.qdb alone, in another folder, holds
// every task.
#include "TestEnvironment.h"

#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// Starts the program on a temporary home, hands it two tasks through short-lived second processes,
// ends it with SIGTERM and then inspects the database it left behind. The paths and the
// environment all derive from that one home, so the processes meet at the same socket and file.
// The database is read only after the first process has exited, and only through a copy.
class QuitFileTest : public QObject
{
    Q_OBJECT

    static QString storage(const QString &home) { return home + "/.local/share/plomvander/Quenmark"; }
    static QString dbPath(const QString &home) { return storage(home) + "/quenmark.qdb"; }

    static QProcessEnvironment environment(const QString &home) { return TestEnvironment::forProgram(home); }

    // The names of the tasks with the prefix in a copy of the file alone.
    static QStringList tasksInCopyOfFileAlone(const QString &file, const QString &prefix)
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath("quenmark.qdb");
        // A failed copy returns a marker that shows up in the caller's comparison; a failed open
        // or query returns an empty list, which also differs from the expected names.
        if (!QFile::copy(file, copy))
            return {QStringLiteral("no copy")};
        QStringList names;
        {
            // The inner scope destroys the connection and query objects before removeDatabase,
            // which otherwise warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
            db.setDatabaseName(copy);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare("select name from aiitems where name like ? order by name");
                q.addBindValue(prefix + "%");
                if (q.exec())
                    while (q.next())
                        names << q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("copy");
        return names;
    }

private slots:
    void handedOverTasksAreInTheFileAfterTheEnd()
    {
        QTemporaryDir home;
        const QProcessEnvironment env = environment(home.path());
        const QString socket =
            XAOSXAppDelegates::serverNameFor(uint(::getuid()), storage(home.path()), QString(), home.path() + "/.cache");

        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        QVERIFY(first.waitForStarted(60000));
        // A second start can hand over only once the first one listens, so the socket is awaited
        // as well as the database.
        QVERIFY(QTest::qWaitFor(
            [&]() { return QFileInfo::exists(socket) && QFileInfo::exists(dbPath(home.path())); }, 60000));

        // Kept in alphabetical order, because the query sorts by name and the lists are compared
        // element by element.
        const QStringList names{QStringLiteral("Quit check one"), QStringLiteral("Quit check two")};
        for (const QString &name : names) {
            QProcess second;
            QProcessEnvironment e = env;
            e.insert("QUENMARK_QUIT_AFTER_MS", "4000");
            second.setProcessEnvironment(e);
            second.start(QStringLiteral(QUENMARK_BINARY), {QStringLiteral("--add-text"), name});
            QVERIFY(second.waitForFinished(120000));
            const QString err = QString::fromLocal8Bit(second.readAllStandardError());
            // Exit code 0 alone would not prove a handover, so the message is required too.
            QVERIFY2(second.exitCode() == 0 && err.contains("Handed over"), qPrintable(err));
        }

        ::kill(pid_t(first.processId()), SIGTERM);
        // The result is kept because QVERIFY2 returns on failure; a process that hangs is killed
        // and reaped first.
        const bool ended = first.waitForFinished(60000);
        if (!ended) {
            first.kill();
            first.waitForFinished();
        }
        QVERIFY2(ended, "still running a minute after SIGTERM");
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);

        const QString file = dbPath(home.path());
        // Rows still in the log would be missing from the copy. Opening the original instead could
        // let SQLite replay and remove the log, hiding what both checks look for.
        QCOMPARE(tasksInCopyOfFileAlone(file, "Quit check"), names);
        QVERIFY2(!QFileInfo::exists(file + "-wal"), "the write-ahead log stayed beside the file");
    }
};

QUENMARK_TEST_MAIN(QuitFileTest)
#include "tst_quitfile.moc"
