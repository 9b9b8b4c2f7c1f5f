// Starts the real program on an empty home and checks what it leaves behind:
// the database with its schema and fixed rows, the start-up counters and the
// database keys in the settings; and the exit code of unusable databases.
// A start on a full disk tells the user without waiting for an answer,
// reaches the event loop, and SIGTERM ends it. A file with damaged pages is
// named in a notice and not one byte of it changes. The first drawn Inbox
// needs the interface font's files only: its symbols are drawn as shapes,
// not from a fallback font.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/XAFontFallbacks.h"
#include "preferences/XAThemePresets.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QRawFont>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <csignal>

class StartupTest : public QObject
{
    Q_OBJECT

    struct Run {
        int exitCode = -100;
        QString stdErr;
        QString stdOut;
    };

    static QString dataDir(const QString &home) { return home + "/.local/share/plomvander/Quenmark"; }
    static QString dbPath(const QString &home) { return dataDir(home) + "/quenmark.qdb"; }
    static QString confPath(const QString &home) { return home + "/.config/plomvander/Quenmark.conf"; }

    // The program's environment on its own home (offscreen, no blocking
    // dialogs, no debug lines, no quit timer).
    static QProcessEnvironment programEnvironment(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.remove("XDG_RUNTIME_DIR");
        env.remove("QUENMARK_TEMPORARY_HOME");
        env.remove("QUENMARK_QUIT_AFTER_MS");
        env.remove("QUENMARK_DEBUG");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUENMARK_NO_BLOCKING_DIALOGS", "1");
        return env;
    }

    static Run runProgram(const QString &home, bool debugLines = false)
    {
        QProcess p;
        QProcessEnvironment env = programEnvironment(home);
        env.insert("QUENMARK_QUIT_AFTER_MS", "1500");
        if (debugLines)
            env.insert("QUENMARK_DEBUG", "1");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        Run r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -200;
        r.stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        r.stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
        return r;
    }

    static QVariant query(const QString &file, const QString &sql)
    {
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    result = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("inspect");
        return result;
    }

    // Starts the program on a new empty home (offscreen), waits for marker
    // on its output ("FIRST FRAME", "LIST DRAWN"), reads its memory map and
    // ends it. False when the marker never came.
    static bool mapsOnceShown(const QByteArray &marker, QByteArray *maps)
    {
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = programEnvironment(home.path());
        env.insert("QUENMARK_REPORT_FIRST_FRAME", "1");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        if (!p.waitForStarted(60000))
            return false;
        QByteArray out;
        const bool shown = QTest::qWaitFor(
            [&]() {
                out += p.readAllStandardOutput();
                return out.contains(marker) || p.state() == QProcess::NotRunning;
            },
            60000);
        const bool running = p.state() == QProcess::Running;
        if (shown && running) {
            QFile file(QStringLiteral("/proc/%1/maps").arg(p.processId()));
            if (file.open(QIODevice::ReadOnly))
                *maps = file.readAll();
        }
        ::kill(p.processId(), SIGTERM);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        return shown && running;
    }

private slots:
    // "--help" prints the options and "--version" the version on standard
    // output and end with 0 at once: no window, no database, no settings;
    // the README lists every option the help names.
    void helpAndVersionStartNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: quenmark";
        QTest::newRow("-h after another option") << QStringList{"--quick-add", "-h"} << "Usage: quenmark";
        QTest::newRow("--version") << QStringList{"--version"} << "Quenmark 4.10.19.0";
    }

    void helpAndVersionStartNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(programEnvironment(home.path()));
        p.start(QStringLiteral(QUENMARK_BINARY), arguments);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(printed), qPrintable(out));
        QVERIFY(!QFileInfo::exists(dbPath(home.path())));
        QVERIFY(!QFileInfo::exists(confPath(home.path())));
        QVERIFY(!QString::fromLocal8Bit(p.readAllStandardError()).contains("CREATED APP"));
        if (printed.startsWith("Usage")) {
            QFile readme(QStringLiteral(QUENMARK_SOURCE_DIR "/README.md"));
            QVERIFY(readme.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(readme.readAll());
            const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z-]+)"));
            QStringList named;
            for (const QString &line : out.split('\n')) {
                if (!line.startsWith(QLatin1String("  -")))
                    continue;
                auto it = option.globalMatch(line);
                while (it.hasNext())
                    named << it.next().captured(1);
            }
            QVERIFY(named.size() >= 7);
            for (const QString &name : named)
                QVERIFY2(text.contains("`" + name), qPrintable(name + " is not in the README"));
        }
    }

    void firstAndSecondStart()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());

        // A start prints nothing of its progress unless the log is on.
        Run first = runProgram(home.path());
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.stdOut.isEmpty(), qPrintable(first.stdOut));
        for (const char *line : {"starting plomvander main...", "APP: ", "APP COREPATH MAC: ", "CREATED APP.",
                                 "INSTANTIATE DATABASE AND OPEN CONNECTION"})
            QVERIFY2(!first.stdErr.contains(QLatin1String(line)), qPrintable(first.stdErr));

        QVERIFY(QFileInfo::exists(dbPath(home.path())));
        QCOMPARE(query(dbPath(home.path()), "select count(*) from sqlite_master where type='table' and name like 'ai%' or name='logindetails'").toInt(), 19);
        QCOMPARE(query(dbPath(home.path()), "select value from aiconfig where ckey='database.tables.version'").toString(), QString("8"));
        QCOMPARE(query(dbPath(home.path()), "select count(*) from aiprojects where uid in ('GLOBAL INBOX','GLOBAL DELETED','GLOBAL COMPLETED')").toInt(), 3);

        {
            QSettings s(confPath(home.path()), QSettings::IniFormat);
            QCOMPARE(s.value("appOpenCounter").toInt(), 1);
            QCOMPARE(s.value("currentVersionOpenCounter").toInt(), 1);
            QCOMPARE(s.value("lastOpenedVersion").toString(), QString("Quenmark 4.10"));
            QCOMPARE(s.value("defaultThemeAppliedForVersion").toInt(), 5);
            // The first start's look is the "DarkExpanded" row of the preset
            // table, key by key (dark frame, black work area, square rows).
            for (const XAThemePresets::Setting &p : XAThemePresets::settingsForPreset("DarkExpanded"))
                QVERIFY2(s.value(p.key).toString() == p.value.toString(),
                         qPrintable(p.key + ": " + s.value(p.key).toString()));
            QCOMPARE(s.value("displayUIBackgroundColorCode5Selection").toString(), QString("#000000"));
            // and the style picker marks that preset as the one in use
            QCOMPARE(s.value("displayUIThemeIntegratedSelection").toString(), QString("DarkExpanded"));
            QVERIFY(s.value("UUID").toString().startsWith("{"));
            QVERIFY(s.contains("firstRunDTS"));
            QCOMPARE(s.value("prefDBDatabaseSelection").toInt(), 0);
            QCOMPARE(s.value("prefDBLoginUser").toString(), QString("gu7"));
            QCOMPARE(s.value("migratedToSandbox").toInt(), 1);
            QCOMPARE(s.value("prefDBDatabaseName").toString(), dbPath(home.path()));
        }
        QCOMPARE(QFileInfo(confPath(home.path())).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // With the log on, the progress lines come first, the database's
        // opening among them.
        Run second = runProgram(home.path(), true);
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.stdErr.contains("INSTANTIATE DATABASE AND OPEN CONNECTION.\n"), qPrintable(second.stdErr));
        QVERIFY(second.stdErr.startsWith("starting plomvander main...\n"));
        QVERIFY2(second.stdOut.isEmpty(), qPrintable(second.stdOut));
        QSettings s(confPath(home.path()), QSettings::IniFormat);
        QCOMPARE(s.value("appOpenCounter").toInt(), 2);
        QCOMPARE(s.value("currentVersionOpenCounter").toInt(), 2);
        QCOMPARE(query(dbPath(home.path()), "select count(*) from aiprojects").toInt(), 3);
    }

    void newVersionRestartsItsCounter()
    {
        QTemporaryDir home;
        QCOMPARE(runProgram(home.path()).exitCode, 0);
        {
            QSettings s(confPath(home.path()), QSettings::IniFormat);
            s.setValue("lastOpenedVersion", "Quenmark 4.9");
            s.setValue("currentVersionOpenCounter", 7);
        }
        QCOMPARE(runProgram(home.path()).exitCode, 0);
        QSettings s(confPath(home.path()), QSettings::IniFormat);
        QCOMPARE(s.value("lastOpenedVersion").toString(), QString("Quenmark 4.10"));
        QCOMPARE(s.value("currentVersionOpenCounter").toInt(), 1);
        QCOMPARE(s.value("appOpenCounter").toInt(), 2);
    }

    // The splash window is on screen at every start, while a new file is
    // made, an existing one opens and an older one is upgraded.
    void splashAtEveryStart()
    {
        const QString splashLine = QStringLiteral("splashQMLStatusChanged");
        QTemporaryDir home;
        Run first = runProgram(home.path(), true);
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.stdErr.contains(splashLine), qPrintable(first.stdErr));
        Run plain = runProgram(home.path(), true);
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(plain.stdErr.contains(splashLine));

        // The same file, marked as schema version 7: upgraded under the splash.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older");
            db.setDatabaseName(dbPath(home.path()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("update aiconfig set value='7' where ckey='database.tables.version'"));
            db.close();
        }
        QSqlDatabase::removeDatabase("older");
        Run upgraded = runProgram(home.path(), true);
        QCOMPARE(upgraded.exitCode, 0);
        QVERIFY2(upgraded.stdErr.contains(splashLine), qPrintable(upgraded.stdErr));
        QCOMPARE(query(dbPath(home.path()), "select value from aiconfig where ckey='database.tables.version'").toString(),
                 QString("8"));
    }

    void unusableDatabaseEndsWithMinusOne_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("garbageFile");
        QTest::newRow("unknown database type") << "prefDBDatabaseSelection" << "2" << false;
        QTest::newRow("file is not a database") << "prefDBDatabaseName" << "" << true;
    }

    void unusableDatabaseEndsWithMinusOne()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, garbageFile);
        QTemporaryDir home;
        QDir().mkpath(dataDir(home.path()));
        QDir().mkpath(home.path() + "/.config/plomvander");
        if (garbageFile) {
            value = dbPath(home.path());
            QFile f(value);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        {
            QSettings s(confPath(home.path()), QSettings::IniFormat);
            s.setValue(key, value);
            if (garbageFile)
                s.setValue("migratedToSandbox", 1);
        }
        Run r = runProgram(home.path());
        QCOMPARE(r.exitCode, 255); // -1
        QVERIFY2(r.stdErr.contains("cannot open its database"), qPrintable(r.stdErr));
        QVERIFY(!r.stdErr.contains("INSTANTIATE DATABASE AND OPEN CONNECTION.\n"));
    }

    void missingChosenFileFallsBackAndSaysSo()
    {
        QTemporaryDir home;
        QDir().mkpath(home.path() + "/.config/plomvander");
        const QString chosen = dataDir(home.path()) + "/gone.qdb";
        {
            QSettings s(confPath(home.path()), QSettings::IniFormat);
            s.setValue("prefDBDatabaseName", chosen);
            s.setValue("migratedToSandbox", 1);
        }
        Run r = runProgram(home.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.stdErr.contains(chosen), qPrintable(r.stdErr));
        QVERIFY(QFileInfo::exists(dbPath(home.path())));
        QSettings s(confPath(home.path()), QSettings::IniFormat);
        QCOMPARE(s.value("prefDBDatabaseName").toString(), chosen);
    }

    // Eight leaf pages in the middle of the task table of 5,000 tasks are
    // overwritten: the program starts, says the file is damaged, names it,
    // and leaves every byte of it as it was.
    void damagedFileOpensReadOnly()
    {
        QTemporaryDir home;
        QCOMPARE(runProgram(home.path()).exitCode, 0);
        const QString file = dbPath(home.path());
        QVERIFY(TestDatabase::fillAndDamageMiddlePages(file, 5000) > 40);
        const auto hash = [&file]() {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = hash();

        Run r = runProgram(home.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.stdErr.contains("Database File Damaged\n"), qPrintable(r.stdErr));
        QVERIFY2(r.stdErr.contains("The database file \"" + file + "\" is damaged"), qPrintable(r.stdErr));
        QCOMPARE(hash(), before);
    }

    // The readers module (calendars, mails, contact cards, archives) and its
    // KF5 libraries are not mapped once the main window has drawn its first
    // frame on a home without calendars or imports: the program does not
    // need them to start.
    void readersModuleNotLoadedAtStart()
    {
        QByteArray maps;
        const bool framed = mapsOnceShown("FIRST FRAME", &maps);
        QVERIFY2(framed, "no first frame");
        QVERIFY(maps.contains("quenmark"));
        QVERIFY2(!maps.contains("quenmark_readers"), maps.constData());
        QVERIFY2(!maps.contains("libKF5"), maps.constData());
        QVERIFY2(!maps.contains("libical"), maps.constData());
    }

    // The disk under an existing database is full (the I/O-fault shim fails
    // every write of its log with ENOSPC): the notice is given without a
    // box that waits, start-up reaches the event loop (the main window's
    // first frame), and SIGTERM ends the program through it.
    void fullDiskStartReachesTheLoopAndEndsOnSigterm()
    {
        QTemporaryDir home;
        QCOMPARE(runProgram(home.path()).exitCode, 0);
        QVERIFY(QFileInfo::exists(dbPath(home.path())));

        QProcess p;
        QProcessEnvironment env = programEnvironment(home.path());
        env.insert("QUENMARK_REPORT_FIRST_FRAME", "1");
        env.insert("LD_PRELOAD", QStringLiteral(QUENMARK_IOFAULT_SHIM));
        env.insert("QUENMARK_IOFAULT", "write:.qdb-wal:1:28"); // ENOSPC
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENMARK_BINARY), QStringList());
        QVERIFY(p.waitForStarted(60000));
        QByteArray out;
        QByteArray err;
        const bool framed = QTest::qWaitFor(
            [&]() {
                out += p.readAllStandardOutput();
                err += p.readAllStandardError();
                return out.contains("FIRST FRAME") && err.contains("Changes Are Not Being Saved")
                    || p.state() == QProcess::NotRunning;
            },
            60000);
        if (!framed || p.state() == QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            QFAIL(qPrintable("no first frame with the notice:\n" + QString::fromLocal8Bit(err)));
        }
        QVERIFY2(err.contains("is full"), err.constData());

        ::kill(p.processId(), SIGTERM);
        const bool ended = p.waitForFinished(60000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(ended, "still running a minute after SIGTERM");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
    // The font files the program has open once it has drawn the Inbox (a
    // new empty file: the library, the ribbon, the scope bar and the list):
    // all of the interface font's family, none picked as a fallback for the
    // symbols.
    void firstDrawnInboxOpensOnlyTheInterfaceFont()
    {
        QByteArray maps;
        const bool drawn = mapsOnceShown("LIST DRAWN", &maps);
        QStringList fontFiles;
        for (const QByteArray &line : maps.split('\n')) {
            const int slash = line.indexOf('/');
            const QString path = slash >= 0 ? QString::fromLocal8Bit(line.mid(slash)) : QString();
            const QString lower = path.toLower();
            if ((lower.endsWith(".ttf") || lower.endsWith(".otf") || lower.endsWith(".ttc") || lower.endsWith(".pfb"))
                && !fontFiles.contains(path))
                fontFiles << path;
        }
        QVERIFY2(drawn, "the Inbox was not drawn");
        QVERIFY2(!fontFiles.isEmpty(), "no font file open: the font files are not mapped as expected");
        const QString base = XAFontFallbacks::baseFamily();
        for (const QString &file : fontFiles) {
            const QRawFont font(file, 12);
            QVERIFY2(font.isValid() && font.familyName().startsWith(base),
                     qPrintable(file + QStringLiteral(" (") + font.familyName() + QStringLiteral(") is open, not of ")
                                + base));
        }
    }
};

QUENMARK_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
