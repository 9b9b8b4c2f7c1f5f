// Real programs around the hand-over socket and the database lock: a flood
// of idle connections under a limit of 1,024 descriptors leaves the
// running program listening; a second program on the same file (no
// hand-over possible) refuses to open it; on a disk whose writes fail the
// sender is told its task was not saved and is given its text back.
#include "TestEnvironment.h"

#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

class HandOverTest : public QObject
{
    Q_OBJECT

    static QProcessEnvironment environment(const QString &home, const QString &runtimeDir = QString())
    {
        return TestEnvironment::forProgram(home, runtimeDir);
    }

    static QString storage(const QString &home) { return home + "/.local/share/plomvander/Quenmark"; }
    static QString dbPath(const QString &home) { return storage(home) + "/quenmark.qdb"; }
    static QString socketFor(const QString &home, const QString &runtimeDir = QString())
    {
        return XAOSXAppDelegates::serverNameFor(uint(::getuid()), storage(home), runtimeDir, home + "/.cache");
    }

    // Starts the first program (optionally through a wrapper such as
    // prlimit) and waits until it listens.
    static bool startFirst(QProcess &first, const QProcessEnvironment &env, const QString &socket,
                           const QStringList &wrapper = {})
    {
        QProcessEnvironment e = env;
        e.insert("QUENMARK_QUIT_AFTER_MS", "120000");
        first.setProcessEnvironment(e);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (wrapper.isEmpty())
            first.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        else
            first.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(QUENMARK_BINARY)});
        if (!first.waitForStarted(60000))
            return false;
        return QTest::qWaitFor([&]() { return QFileInfo::exists(socket) && QFileInfo::exists(dbPath(
                                                                             env.value("HOME"))); },
                               60000);
    }

    static void stop(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
    }

    // Runs a second start; its exit code and standard error.
    static QPair<int, QString> second(const QProcessEnvironment &env, const QStringList &args,
                                      const QString &quitAfterMs = QStringLiteral("4000"))
    {
        QProcess p;
        QProcessEnvironment e = env;
        e.insert("QUENMARK_QUIT_AFTER_MS", quitAfterMs);
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(QUENMARK_BINARY), args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return {-100, QString()};
        }
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // The first value of the statement with one bound value ("" when none).
    static QString valueOf(const QString &file, const QString &sql, const QString &value)
    {
        QString out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(sql);
                q.addBindValue(value);
                if (q.exec() && q.next())
                    out = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("inspect");
        return out;
    }

    static int tasksNamed(const QString &file, const QString &name)
    {
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare("select count(*) from aiitems where name=?");
                q.addBindValue(name);
                if (q.exec() && q.next())
                    count = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("inspect");
        return count;
    }

private slots:
    // 1,100 connections that send nothing, against a program limited to
    // 1,024 descriptors: it keeps listening, and a real hand-over after
    // them is carried out.
    void descriptorFlood()
    {
        const QString prlimit = QStandardPaths::findExecutable("prlimit");
        if (prlimit.isEmpty())
            QSKIP("prlimit is not installed");
        struct rlimit own;
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &own) == 0);
        if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 2048)
            QSKIP("the test cannot open 1,100 connections itself");
        own.rlim_cur = own.rlim_max == RLIM_INFINITY ? 4096 : qMin<rlim_t>(own.rlim_max, 4096);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &own) == 0);

        QTemporaryDir home;
        const QProcessEnvironment env = environment(home.path());
        const QString socket = socketFor(home.path());
        QProcess first;
        QVERIFY(startFirst(first, env, socket, {prlimit, "--nofile=1024"}));

        struct sockaddr_un addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, QFile::encodeName(socket).constData(), sizeof addr.sun_path - 1);
        std::vector<int> open;
        for (int i = 0; i < 1100; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            QVERIFY(fd >= 0);
            // A full backlog is waited out; a refusal ends the flood (the
            // server stopped listening).
            int result = -1;
            const bool done = QTest::qWaitFor(
                [&]() {
                    result = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
                    return result == 0 || errno != EAGAIN;
                },
                60000);
            if (!done || result != 0) {
                ::close(fd);
                break;
            }
            open.push_back(fd);
        }
        for (int fd : open)
            ::close(fd);
        QVERIFY(first.state() == QProcess::Running);

        const QPair<int, QString> result = second(env, {"--add-text", "After the flood\nnote"});
        QVERIFY2(result.second.contains("Handed over to the running Quenmark."), qPrintable(result.second));
        QCOMPARE(result.first, 0);
        QTRY_COMPARE_WITH_TIMEOUT(tasksNamed(dbPath(home.path()), "After the flood"), 1, 60000);
        stop(first);
    }

    // No hand-over between them (each has its own runtime folder): the
    // second program on the same file says it is in use and stores nothing.
    void twoInstancesOnOneFile()
    {
        QTemporaryDir home;
        QTemporaryDir runtimeA;
        QTemporaryDir runtimeB;
        QProcess first;
        QVERIFY(startFirst(first, environment(home.path(), runtimeA.path()), socketFor(home.path(), runtimeA.path())));
        const QPair<int, QString> result =
            second(environment(home.path(), runtimeB.path()), {"--add-text", "From a second window"});
        QVERIFY2(result.first != 0, qPrintable(result.second));
        QVERIFY2(result.second.contains("in use by another Quenmark"), qPrintable(result.second));
        QVERIFY(!result.second.contains("Handed over"));
        QCOMPARE(tasksNamed(dbPath(home.path()), "From a second window"), 0);
        QVERIFY(first.state() == QProcess::Running);
        stop(first);

        // Once the first has ended, the file opens again (its lock is gone).
        const QPair<int, QString> after =
            second(environment(home.path(), runtimeB.path()), {"--add-text", "After the first ended"}, "20000");
        QCOMPARE(after.first, 0);
        QCOMPARE(tasksNamed(dbPath(home.path()), "After the first ended"), 1);
    }

    // A run in a temporary home (the README's way to look at the program)
    // ends without a word about its files: the library's lock goes with
    // the closed library, before the home does.
    void temporaryHomeEndsQuietly()
    {
        QTemporaryDir home;
        QTemporaryDir tmp;
        QProcessEnvironment env = environment(home.path());
        env.insert("QUENMARK_TEMPORARY_HOME", "1");
        env.insert("TMPDIR", tmp.path());
        const QPair<int, QString> result = second(env, {}, "500");
        QCOMPARE(result.first, 0);
        QVERIFY2(!result.second.contains("lock file"), qPrintable(result.second));
        QVERIFY2(QDir(tmp.path()).isEmpty(), qPrintable(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(" ")));
    }

    // Without XDG_RUNTIME_DIR the socket lies in the user's cache folder:
    // another user who makes the temporary folder's socket folder first
    // (here: a link to elsewhere) changes nothing, the text is handed over.
    // With no private folder at all, the second start cannot open the file
    // the first holds and gives its text back.
    void handOverWithoutRuntimeFolder_data()
    {
        QTest::addColumn<bool>("cacheTaken");
        QTest::newRow("temporary folder's taken") << false;
        QTest::newRow("cache folder's taken too") << true;
    }

    void handOverWithoutRuntimeFolder()
    {
        QFETCH(bool, cacheTaken);
        QTemporaryDir home;
        const QString tmp = home.path() + "/tmp";
        const QString elsewhere = home.path() + "/elsewhere";
        QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(elsewhere) && QDir().mkpath(home.path() + "/.cache"));
        const QString runFolder = QStringLiteral("/quenmark-%1-run").arg(::getuid());
        QVERIFY(QFile::link(elsewhere, tmp + runFolder));
        if (cacheTaken)
            QVERIFY(QFile::link(elsewhere, home.path() + "/.cache" + runFolder));
        QProcessEnvironment env = environment(home.path());
        env.insert("TMPDIR", tmp);
        const QString socket = socketFor(home.path());
        QVERIFY(socket.startsWith(home.path() + "/.cache" + runFolder + "/"));

        QProcess first;
        if (cacheTaken) {
            QProcessEnvironment e = env;
            e.insert("QUENMARK_QUIT_AFTER_MS", "120000");
            first.setProcessEnvironment(e);
            first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            first.start(QStringLiteral(QUENMARK_BINARY), QStringList());
            QVERIFY(first.waitForStarted(60000));
            QVERIFY(QTest::qWaitFor([&]() { return QFileInfo::exists(dbPath(home.path()) + ".lock"); }, 60000));
        } else {
            QVERIFY(startFirst(first, env, socket));
        }
        const QString text = QStringLiteral("Handed over without a runtime folder\nits note");
        const QPair<int, QString> result = second(env, {"--add-text", text});
        if (cacheTaken) {
            QVERIFY2(result.first != 0, qPrintable(result.second));
            QVERIFY2(!result.second.contains("Handed over to the running Quenmark"), qPrintable(result.second));
            QVERIFY2(result.second.contains("not saved: " + text), qPrintable(result.second)); // given back
            QCOMPARE(tasksNamed(dbPath(home.path()), "Handed over without a runtime folder"), 0);
        } else {
            QVERIFY2(result.second.contains("Handed over to the running Quenmark."), qPrintable(result.second));
            QCOMPARE(result.first, 0);
            QTRY_COMPARE_WITH_TIMEOUT(tasksNamed(dbPath(home.path()), "Handed over without a runtime folder"), 1,
                                      60000);
            // Nothing went into the folder the link leads to.
            QVERIFY(QDir(elsewhere).isEmpty());
        }
        QVERIFY(first.state() == QProcess::Running);
        stop(first);
    }

    // Writes of the database fail as on a full disk: the sender is told
    // "could not be saved" and gets its text back; nothing is reported as
    // handed over.
    void fullDiskHandOver()
    {
        QTemporaryDir home;
        const QString flag = home.path() + "/disk-full";
        QProcessEnvironment env = environment(home.path());
        QProcessEnvironment firstEnv = env;
        firstEnv.insert("LD_PRELOAD", QStringLiteral(QUENMARK_IOFAULT_SHIM));
        firstEnv.insert("QUENMARK_IOFAULT_WHEN_EXISTS", flag);
        QProcess first;
        QVERIFY(startFirst(first, firstEnv, socketFor(home.path())));

        QPair<int, QString> result = second(env, {"--add-text", "Before the disk filled"});
        QCOMPARE(result.first, 0);
        QVERIFY2(result.second.contains("Handed over to the running Quenmark."), qPrintable(result.second));
        QCOMPARE(tasksNamed(dbPath(home.path()), "Before the disk filled"), 1);

        QFile full(flag);
        QVERIFY(full.open(QIODevice::WriteOnly));
        full.close();
        for (const QString &name : {QStringLiteral("Lost task one"), QStringLiteral("Lost task two")}) {
            result = second(env, {"--add-text", name + "\nits note"});
            QVERIFY2(result.first != 0, qPrintable(result.second));
            QVERIFY2(!result.second.contains("Handed over"), qPrintable(result.second));
            QVERIFY2(result.second.contains("refused: could not be saved"), qPrintable(result.second));
            QVERIFY2(result.second.contains(name + "\nits note"), qPrintable(result.second)); // given back
        }
        QFile::remove(flag);
        QCOMPARE(tasksNamed(dbPath(home.path()), "Lost task one"), 0);
        QVERIFY(first.state() == QProcess::Running);
        first.kill();
        first.waitForFinished(60000);
    }

    // "complete" links handed over while the disk is full: none is stored,
    // and none is answered as accepted (each sender hears "could not be
    // saved"); a link handed over before is stored and accepted.
    void fullDiskCompleteLinks()
    {
        QTemporaryDir home;
        const QString flag = home.path() + "/disk-full";
        QProcessEnvironment env = environment(home.path());
        QProcessEnvironment firstEnv = env;
        firstEnv.insert("LD_PRELOAD", QStringLiteral(QUENMARK_IOFAULT_SHIM));
        firstEnv.insert("QUENMARK_IOFAULT_WHEN_EXISTS", flag);
        QProcess first;
        QVERIFY(startFirst(first, firstEnv, socketFor(home.path())));
        const int tasks = 11;
        for (int i = 0; i < tasks; ++i) {
            const QPair<int, QString> added = second(env, {"--add-text", QStringLiteral("Complete me %1").arg(i)});
            QVERIFY2(added.first == 0, qPrintable(added.second));
        }
        const auto uidOf = [&](int i) {
            return valueOf(dbPath(home.path()), "select uid from aiitems where name=?",
                           QStringLiteral("Complete me %1").arg(i));
        };
        const auto completeLink = [&](int i) {
            return QStringLiteral("quenmark:///complete?uid=") + QString::fromLatin1(QUrl::toPercentEncoding(uidOf(i)));
        };
        QVERIFY(!uidOf(0).isEmpty());
        QPair<int, QString> result = second(env, {completeLink(0)});
        QVERIFY2(result.first == 0 && result.second.contains("Handed over"), qPrintable(result.second));
        QVERIFY(!valueOf(dbPath(home.path()), "select completed_dt from aiitems where uid=?", uidOf(0)).isEmpty());

        QFile full(flag);
        QVERIFY(full.open(QIODevice::WriteOnly));
        full.close();
        for (int i = 1; i < tasks; ++i) {
            result = second(env, {completeLink(i)});
            QVERIFY2(result.first != 0, qPrintable(result.second));
            QVERIFY2(!result.second.contains("Handed over"), qPrintable(result.second));
            QVERIFY2(result.second.contains("refused: could not be saved"), qPrintable(result.second));
        }
        QFile::remove(flag);
        first.kill();
        first.waitForFinished(60000);
        for (int i = 1; i < tasks; ++i)
            QVERIFY(valueOf(dbPath(home.path()), "select completed_dt from aiitems where uid=?", uidOf(i)).isEmpty());
    }
};

QUENMARK_TEST_MAIN(HandOverTest)
#include "tst_handover.moc"
