// Two real processes on one home: the second start hands its command line
// to the running Quenmark and ends with 0; the text it carried becomes an
// inbox task, and so do the add links of e-mailed tasks; SIGTERM closes
// the first in order. Another home is another instance.
#include "TestEnvironment.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>

class SingleInstanceTest : public QObject
{
    Q_OBJECT

    static QProcessEnvironment environment(const QString &home) { return TestEnvironment::forProgram(home); }

    static QString dbPath(const QString &home) { return home + "/.local/share/plomvander/Quenmark/quenmark.qdb"; }

    // Runs a second start; its exit code and standard error. One that opens
    // its own window (another home) ends 4 s after its start-up; a whole
    // start on a busy machine gets two minutes.
    static QPair<int, QString> second(const QString &home, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = environment(home);
        env.insert("QUENMARK_QUIT_AFTER_MS", "4000");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENMARK_BINARY), args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return {-100, QString()};
        }
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // The first value of a one-row query on the running program's file.
    static QVariant valueOf(const QString &file, const QString &sql, const QString &name)
    {
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(sql);
                q.addBindValue(name);
                if (q.exec() && q.next())
                    value = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("inspect");
        return value;
    }

    static int tasksNamed(const QString &file, const QString &name)
    {
        const QVariant count = valueOf(file, "select count(*) from aiitems where name=?", name);
        return count.isValid() ? count.toInt() : -1;
    }

    // "project|note" of the task of that name.
    static QString taskPlace(const QString &file, const QString &name)
    {
        return valueOf(file, "select aiprojects_uid || '|' || coalesce(comment, '') from aiitems where name=?", name)
            .toString();
    }

private slots:
    // "--add-selection" from a second process: the running program reads
    // the X selection this test owns and adds it to the inbox, titled by
    // its first line cut at 40 characters.
    void selectionHandsOver()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the selection is read under X (its own CTest entry)");
        QTemporaryDir home;
        QProcessEnvironment env = environment(home.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        env.insert("QUENMARK_QUIT_AFTER_MS", "900000");
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.setStandardOutputFile(home.filePath("first.log"));
        first.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        QVERIFY(first.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dbPath(home.path())), 60000);

        const QString line = QStringLiteral("Selected words from a web page that run on for a while");
        const QString text = "  " + line + "\nand a second line";
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        // The second start runs while this process answers for the selection.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QUENMARK_BINARY), {"--add-selection"});
        QVERIFY(second.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 120000);
        QCOMPARE(second.exitCode(), 0);
        const QString title = line.left(40) + "...";
        QTRY_COMPARE_WITH_TIMEOUT(tasksNamed(dbPath(home.path()), title), 1, 60000);
        QCOMPARE(taskPlace(dbPath(home.path()), title), "GLOBAL INBOX|" + text);

        ::kill(first.processId(), SIGTERM);
        QVERIFY(first.waitForFinished(60000));
    }

    void secondStartHandsOver()
    {
        QTemporaryDir home;
        QTemporaryDir otherHome;
        QProcess first;
        QProcessEnvironment env = environment(home.path());
        // The first runs until the test ends it (SIGTERM below); the second
        // starts may take minutes together on a busy machine.
        env.insert("QUENMARK_QUIT_AFTER_MS", "900000");
        first.setProcessEnvironment(env);
        // Its output goes to a file: nobody reads a pipe while the test waits
        // for a second start, and a full pipe would stop the first mid-write.
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.setStandardOutputFile(home.filePath("first.log"));
        first.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        QVERIFY(first.waitForStarted(60000));

        // The first listens before it opens its database.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dbPath(home.path())), 60000);
        QPair<int, QString> result = second(home.path(), {"--add-text", "Handed over text\nwith a note"});
        QCOMPARE(result.first, 0);
        QVERIFY2(result.second.contains("Handed over to the running Quenmark."), qPrintable(result.second));
        result = second(home.path(), {"--action", "today", "quenmark:///open", "--quick-add"});
        QCOMPARE(result.first, 0);
        QVERIFY(result.second.contains("Handed over"));

        // Another home is another instance: it starts and ends by itself.
        result = second(otherHome.path(), {"--quick-add"});
        QCOMPARE(result.first, 0);
        QVERIFY(!result.second.contains("Handed over"));

        // The add link of an e-mailed task, in both its forms, from a
        // second process.
        result = second(home.path(), {"quenmark:///add?name=Call%20the%20garage&note=Tyres%20%26%20brakes&type=TEXT",
                                      "quenmark://add/?name=Z%C3%BCrich%20trip&type=TEXT"});
        QCOMPARE(result.first, 0);
        QVERIFY2(result.second.contains("Handed over to the running Quenmark."), qPrintable(result.second));

        // The text became an inbox task once start-up had ended.
        QTRY_COMPARE_WITH_TIMEOUT(tasksNamed(dbPath(home.path()), "Handed over text"), 1, 60000);
        // The links made one inbox task each, the note decoded once.
        QTRY_COMPARE_WITH_TIMEOUT(tasksNamed(dbPath(home.path()), QString::fromUtf8("Zürich trip")), 1, 60000);
        QCOMPARE(tasksNamed(dbPath(home.path()), "Call the garage"), 1);
        QCOMPARE(taskPlace(dbPath(home.path()), "Call the garage"), QStringLiteral("GLOBAL INBOX|Tyres & brakes"));
        QCOMPARE(taskPlace(dbPath(home.path()), QString::fromUtf8("Zürich trip")), QStringLiteral("GLOBAL INBOX|"));

        // SIGTERM runs the close sequence: the window size is written and
        // the run ends normally.
        ::kill(first.processId(), SIGTERM);
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QSettings conf(home.path() + "/.config/plomvander/Quenmark.conf", QSettings::IniFormat);
        QVERIFY(conf.contains("MainWindow/width"));
    }
};

QUENMARK_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
