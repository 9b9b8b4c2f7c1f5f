// A profile syncing with the private cloud is killed (SIGKILL) in the middle
// of a push or a pull, started again on the same data file and settings,
// and synced to the end: every local change reaches the service once, every
// change made elsewhere is written once, nothing pulled is pushed back, the
// push queue is empty and the commit points stand at the service's last
// changes. The profile runs as a program of its own (quenmark_cloudprofile)
// against the fake service of this process.
#include "FakeCloudServer.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestCloudProfileKilled : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<QProcess> m_program;
    QByteArray m_out;
    QSqlDatabase m_profile;

    static constexpr int kRemoteTasks = 150;
    static constexpr int kLocalTasks = 6;
    const QString m_accessUID = QStringLiteral("DESKTOP/profile");

    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    QString dataFile() const { return m_dir->filePath(QStringLiteral("profile.qdb")); }

    void startProfile() { startProfileOn(dataFile(), home(), m_accessUID); }

    // The profile program on a data file with its own home (settings).
    void startProfileOn(const QString &file, const QString &profileHome, const QString &accessUID,
                        const QString &extra = QString())
    {
        m_program = std::make_unique<QProcess>();
        m_out.clear();
        QProcess *program = m_program.get();
        connect(program, &QProcess::readyReadStandardOutput, this,
                [this, program]() { m_out += program->readAllStandardOutput(); });
        // Its log (QUENMARK_DEBUG=1) and errors go to this test's output.
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->setProcessEnvironment(TestEnvironment::forProgram(profileHome));
        QStringList args{file, QStringLiteral("127.0.0.1:%1").arg(m_server->port()), accessUID, QStringLiteral("50")};
        if (!extra.isEmpty())
            args << extra;
        program->start(QStringLiteral(QUENMARK_CLOUDPROFILE), args);
        QTRY_VERIFY2_WITH_TIMEOUT(m_out.contains("READY"), m_out.constData(), 60000);
    }

    // Started, synced to the end and quit.
    void syncOnce(const QString &file, const QString &profileHome, const QString &accessUID)
    {
        startProfileOn(file, profileHome, accessUID);
        const bool synced = QTest::qWaitFor([&]() { return settled(); }, 60000);
        QVERIFY2(synced, m_out.constData());
        m_program->write("quit\n");
        waitUntilEnded();
    }

    // A change written into a data file the way the program writes one:
    // the row, its change-log row at the given time, its push queue row.
    static void changeInFile(const QString &file, const QString &sql, const QString &uid, const QString &at)
    {
        const QString name = QStringLiteral("edit-") + QFileInfo(file).baseName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(sql));
            QSqlQuery log(db);
            QVERIFY(log.prepare(QStringLiteral("insert into aisynclog (changetype, tablename, uid, dts) values "
                                               "('UPDATE', 'aiitems', ?, ?)")));
            log.addBindValue(uid);
            log.addBindValue(at);
            QVERIFY(log.exec());
            QSqlQuery queue(db);
            QVERIFY(queue.prepare(QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values "
                                                 "('UPDATE', 'aiitems', ?)")));
            queue.addBindValue(uid);
            QVERIFY(queue.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    static QVariant fileCell(const QString &file, const QString &sql)
    {
        const QString name = QStringLiteral("read-") + QFileInfo(file).baseName();
        QVariant out(QStringLiteral("<no row>"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    out = query.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    void waitUntilEnded()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_program->state() == QProcess::NotRunning, 60000);
        m_program.reset();
    }

    // The program's state line ("STATE push=.. busy=.. last=.. lastatt=..")
    // as key to number; empty when it does not answer.
    QMap<QString, int> state()
    {
        const int from = m_out.size();
        m_program->write("state\n");
        auto line = [&]() {
            const int at = m_out.indexOf("STATE ", from);
            return at >= 0 && m_out.indexOf('\n', at) >= 0 ? m_out.mid(at + 6, m_out.indexOf('\n', at) - at - 6)
                                                           : QByteArray();
        };
        QMap<QString, int> out;
        if (!QTest::qWaitFor([&]() { return !line().isEmpty() || m_program->state() != QProcess::Running; }, 60000))
            return out;
        for (const QString &pair : QString::fromLatin1(line()).split(QLatin1Char(' ')))
            out.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toInt());
        return out;
    }

    QVariant serverCell(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_server->stateDatabase());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec() && query.next() ? query.value(0) : QVariant(QStringLiteral("<no row>"));
    }
    int lastServerId(bool attachments)
    {
        return serverCell(QStringLiteral("select coalesce(max(id), 0) from changes where (tablename='aiattachments')=?"),
                          {attachments ? 1 : 0})
            .toInt();
    }

    QVariant profileCell(const QString &sql)
    {
        QSqlQuery query(m_profile);
        return query.exec(sql) && query.next() ? query.value(0) : QVariant(QStringLiteral("<no row>"));
    }

    // The program synced to the end: nothing queued or on its way, and the
    // commit points at the service's last changes.
    bool settled()
    {
        const QMap<QString, int> s = state();
        return s.value(QStringLiteral("push"), -1) == 0 && s.value(QStringLiteral("busy"), -1) == 0
               && s.value(QStringLiteral("last"), -1) == lastServerId(false)
               && s.value(QStringLiteral("lastatt"), -1) == lastServerId(true);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        for (const char *sub : {".config", ".local/share", ".cache"})
            QDir().mkpath(home() + QLatin1Char('/') + QLatin1String(sub));
        // The profile: a fresh data file with six tasks made here, their
        // push queue rows written as the change-log writers write them
        // (the first task renamed after it was made).
        {
            QSqlDatabase master = TestDatabase::openFreshMaster();
            QVERIFY(QSqlQuery(master).exec(QStringLiteral("vacuum into '%1'").arg(dataFile())));
        }
        TestDatabase::closeMaster();
        m_profile = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("profile"));
        m_profile.setDatabaseName(dataFile());
        QVERIFY(m_profile.open());
        QSqlQuery task(m_profile), queue(m_profile);
        QVERIFY(task.prepare(QStringLiteral("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'GLOBAL INBOX')")));
        QVERIFY(queue.prepare(QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, 'aiitems', ?)")));
        for (int i = 0; i < kLocalTasks; ++i) {
            const QString uid = QStringLiteral("t%1").arg(i);
            task.addBindValue(uid);
            task.addBindValue(QStringLiteral("Made here %1").arg(i));
            QVERIFY(task.exec());
            queue.addBindValue(QStringLiteral("INSERT"));
            queue.addBindValue(uid);
            QVERIFY(queue.exec());
        }
        QVERIFY(QSqlQuery(m_profile).exec(QStringLiteral("update aiitems set name='Renamed here' where uid='t0'")));
        queue.addBindValue(QStringLiteral("UPDATE"));
        queue.addBindValue(QStringLiteral("t0"));
        QVERIFY(queue.exec());

        // Changes made elsewhere: three projects, their tasks (two batches
        // of the quick pull: projects, then tasks) and an attachment.
        m_server = std::make_unique<FakeCloudServer>(m_dir->filePath(QStringLiteral("cloud.sqlite")));
        QVERIFY(m_server->start());
        QSqlDatabase state = m_server->stateDatabase();
        state.transaction();
        for (int i = 0; i < 3; ++i)
            m_server->addChange("aiprojects", QStringLiteral("p%1").arg(i),
                                "INSERT", {{"uid", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("Project %1").arg(i)}, {"comment", ""}});
        for (int i = 0; i < kRemoteTasks; ++i)
            m_server->addChange("aiitems", QStringLiteral("r%1").arg(i), "INSERT",
                                {{"uid", QStringLiteral("r%1").arg(i)},
                                 {"name", QStringLiteral("Remote %1").arg(i)},
                                 {"aiprojects_uid", QStringLiteral("p%1").arg(i % 3)},
                                 {"comment", ""}});
        m_server->addChange("aiattachments", "a1", "INSERT",
                            {{"uid", "a1"}, {"itemuid", "r0"}, {"link", "h.png"}, {"attachment", "aGk+Lz0="}});
        state.commit();
    }

    void cleanup()
    {
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished(60000);
            m_program.reset();
        }
        m_profile.close();
        m_profile = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("profile"));
        m_server.reset();
        m_dir.reset();
    }

    void killedMidTransfer_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("held");
        // held: the service keeps the answer back (a push stored but not
        // confirmed, a pull cut in the middle of its body) and the program
        // is killed while it waits. Otherwise it is killed as soon as the
        // service has sent that many whole answers of the script.
        QTest::newRow("push stored, reply held") << "task/create.php" << 1 << true;
        QTest::newRow("first push reply sent") << "task/create.php" << 1 << false;
        QTest::newRow("third push reply sent") << "task/create.php" << 3 << false;
        QTest::newRow("update list cut") << "updatelist.php" << 1 << true;
        QTest::newRow("first pull batch cut") << "readupdate.php" << 1 << true;
        QTest::newRow("second pull batch sent, first being written") << "readupdate.php" << 2 << false;
        QTest::newRow("attachment record sent") << "readupdate.php" << 3 << false;
    }

    void killedMidTransfer()
    {
        QFETCH(QString, script);
        QFETCH(int, answers);
        QFETCH(bool, held);
        bool killed = false;
        int answered = 0;
        auto kill = [&]() {
            if (!killed && m_program) {
                killed = true;
                m_program->kill();
            }
        };
        if (held) {
            m_server->stallScript(script);
            connect(m_server.get(), &FakeCloudServer::stalled, this, [&](const QString &) { kill(); });
        } else {
            connect(m_server.get(), &FakeCloudServer::answered, this, [&](const QString &answeredScript) {
                if (answeredScript == script && ++answered == answers)
                    kill();
            });
        }

        startProfile();
        QTRY_VERIFY2_WITH_TIMEOUT(killed, m_out.constData(), 60000);
        waitUntilEnded();
        disconnect(m_server.get(), nullptr, this, nullptr);
        if (held && script.startsWith(QLatin1String("task/"))) {
            // The first push was stored by the service and never confirmed:
            // its queue rows are still there.
            QCOMPARE(serverCell("select count(*) from records where tablename='aiitems' and uid='t0'").toInt(), 1);
            QCOMPARE(profileCell("select count(*) from aisyncdispatch where uid='t0'").toInt(), 2);
        }

        startProfile();
        // Asked until it holds once (the poll goes on, so the next answer
        // may show a check on its way again).
        const bool synced = QTest::qWaitFor([&]() { return settled(); }, 60000);
        QVERIFY2(synced, m_out.constData());
        m_program->write("quit\n");
        waitUntilEnded();

        // Every local change reached the service once, in its last state.
        QCOMPARE(serverCell("select count(*) from records where tablename='aiitems' and uid like 't%'").toInt(),
                 kLocalTasks);
        QCOMPARE(serverCell("select json_extract(body, '$.name') from records where tablename='aiitems' and uid='t0'")
                     .toString(),
                 QString("Renamed here"));
        QCOMPARE(serverCell("select count(*) from records where tablename='aiitems' and uid like 't%' and "
                            "json_extract(body, '$.name') = 'Made here ' || substr(uid, 2)")
                     .toInt(),
                 kLocalTasks - 1);
        // Nothing pulled went back.
        QCOMPARE(serverCell("select count(*) from changes where syncpartner=? and uid not like 't%'", {m_accessUID})
                     .toInt(),
                 0);
        // Every change made elsewhere was written once.
        QCOMPARE(profileCell("select count(*) from aiitems where uid like 'r%'").toInt(), kRemoteTasks);
        QCOMPARE(profileCell("select count(distinct uid) from aiitems where uid like 'r%'").toInt(), kRemoteTasks);
        QCOMPARE(profileCell("select count(*) from aiitems where uid like 'r%' and name = 'Remote ' || substr(uid, 2) "
                             "and aiprojects_uid = 'p' || (cast(substr(uid, 2) as integer) % 3)")
                     .toInt(),
                 kRemoteTasks);
        QCOMPARE(profileCell("select count(*) from aiprojects where uid in ('p0', 'p1', 'p2')").toInt(), 3);
        QCOMPARE(profileCell("select count(distinct uid) from aiprojects where uid in ('p0', 'p1', 'p2')").toInt(), 3);
        QCOMPARE(profileCell("select count(*) from aiattachments where uid='a1'").toInt(), 1);
        QCOMPARE(profileCell("select attachment from aiattachments where uid='a1'").toString(), QString("aGk+Lz0="));
        // The local tasks stay as made; the queue is empty; nothing pulled
        // was logged as a change of this profile.
        QCOMPARE(profileCell("select count(*) from aiitems where uid like 't%'").toInt(), kLocalTasks);
        QCOMPARE(profileCell("select count(*) from aisyncdispatch").toInt(), 0);
        QCOMPARE(profileCell("select count(*) from aisynclog where uid like 'r%' or uid in ('p0', 'p1', 'p2', 'a1')").toInt(), 0);
    }

    void killedBetweenMergeAndPush_data()
    {
        QTest::addColumn<bool>("firstMerges");
        QTest::addColumn<bool>("bothRename");
        QTest::addColumn<bool>("killed");
        QTest::newRow("the first computer merges") << true << false << true;
        QTest::newRow("the second computer merges") << false << false << true;
        QTest::newRow("both rename, the first merges") << true << true << true;
        QTest::newRow("both rename, the second merges, not killed") << false << true << false;
    }

    // Two computers of one account change a task while apart (one
    // completes it, the other raises its priority); one syncs, then the
    // other pulls that change, merges it with its own and is killed
    // (SIGKILL) before it pushes the merged row. Started again, it pushes
    // the merged row once: the service and both computers end with both
    // changes. Where both also renamed the task, the later name stands;
    // not killed, the merging program tells the lost name as the window
    // would and goes on.
    void killedBetweenMergeAndPush()
    {
        QFETCH(bool, firstMerges);
        QFETCH(bool, bothRename);
        QFETCH(bool, killed);
        m_server->addChange("aiitems", "T", "INSERT",
                            {{"uid", "T"}, {"name", "Hedge"}, {"aiprojects_uid", "GLOBAL INBOX"}, {"priority", 1},
                             {"comment", ""}});
        struct Computer
        {
            QString file;
            QString home;
            QString accessUID;
        };
        Computer computers[2];
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("computer%1").arg(i + 1);
            computers[i] = {m_dir->filePath(name + QStringLiteral(".qdb")), m_dir->filePath(name),
                            QStringLiteral("DESKTOP/") + name};
            for (const char *sub : {".config", ".local/share", ".cache"})
                QDir().mkpath(computers[i].home + QLatin1Char('/') + QLatin1String(sub));
            {
                QSqlDatabase master = TestDatabase::openFreshMaster();
                QVERIFY(QSqlQuery(master).exec(QStringLiteral("vacuum into '%1'").arg(computers[i].file)));
            }
            TestDatabase::closeMaster();
            syncOnce(computers[i].file, computers[i].home, computers[i].accessUID);
            QCOMPARE(fileCell(computers[i].file, "select name from aiitems where uid='T'").toString(), QString("Hedge"));
        }
        // Apart: the first completes the task, the second raises its priority.
        changeInFile(computers[0].file,
                     QStringLiteral("update aiitems set completed_dt='2027-01-05 09:00:00 +0000'%1 where uid='T'")
                         .arg(bothRename ? ", name='Hedge (1)'" : ""),
                     "T", "2027-01-05 09:00:00 +0000");
        changeInFile(computers[1].file,
                     QStringLiteral("update aiitems set priority=3%1 where uid='T'").arg(bothRename ? ", name='Hedge (2)'" : ""),
                     "T", "2027-01-05 10:00:00 +0000");
        const QString name = bothRename ? QStringLiteral("Hedge (2)") : QStringLiteral("Hedge");
        const Computer &merger = firstMerges ? computers[0] : computers[1];
        const Computer &other = firstMerges ? computers[1] : computers[0];
        syncOnce(other.file, other.home, other.accessUID);

        if (killed) {
            startProfileOn(merger.file, merger.home, merger.accessUID, QStringLiteral("die-after-merge"));
            waitUntilEnded();
            QVERIFY2(m_out.contains("MERGED 1"), m_out.constData());
            // The merged row is in the file; its push waits in the queue.
            QVERIFY(!fileCell(merger.file, "select completed_dt from aiitems where uid='T'").toString().isEmpty());
            QCOMPARE(fileCell(merger.file, "select priority from aiitems where uid='T'").toInt(), 3);
            QCOMPARE(fileCell(merger.file, "select name from aiitems where uid='T'").toString(), name);
            QVERIFY(fileCell(merger.file, "select count(*) from aisyncdispatch where uid='T'").toInt() > 0);
            QCOMPARE(
                serverCell("select count(*) from changes where syncpartner=? and uid='T'", {merger.accessUID}).toInt(), 0);
        } else {
            // The lost name is told once, and the program goes on.
            syncOnce(merger.file, merger.home, merger.accessUID);
            QCOMPARE(m_out.count("NOTICE "), 1);
            QVERIFY2(m_out.contains("NOTICE Changes made on two computers met") && m_out.contains("Hedge (1)")
                         && m_out.contains("Hedge (2)"),
                     m_out.constData());
        }

        syncOnce(merger.file, merger.home, merger.accessUID);
        // Pushed once, with both changes.
        QCOMPARE(serverCell("select count(*) from changes where syncpartner=? and uid='T'", {merger.accessUID}).toInt(),
                 1);
        QVERIFY(!m_server->storedRow("aiitems", "T").value("completed_dt").toString().isEmpty());
        QCOMPARE(m_server->storedRow("aiitems", "T").value("priority").toInt(), 3);
        QCOMPARE(m_server->storedRow("aiitems", "T").value("name").toString(), name);
        syncOnce(other.file, other.home, other.accessUID);
        for (const Computer &computer : computers) {
            QVERIFY(!fileCell(computer.file, "select completed_dt from aiitems where uid='T'").toString().isEmpty());
            QCOMPARE(fileCell(computer.file, "select priority from aiitems where uid='T'").toInt(), 3);
            QCOMPARE(fileCell(computer.file, "select name from aiitems where uid='T'").toString(), name);
            QCOMPARE(fileCell(computer.file, "select count(*) from aisyncdispatch").toInt(), 0);
        }
    }
};

QUENMARK_TEST_MAIN(TestCloudProfileKilled)
#include "tst_cloudprofilekilled.moc"
