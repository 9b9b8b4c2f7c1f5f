// tools/check_floors.sh over small source trees: an include that runs up a
// floor, or from one controllers' wing to a wing on its left, is reported
// and fails the check; includes that run the right way pass.
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// Starts the shell script as a child process on a directory tree and judges it by exit code and
// printed text. A data row names one source file, the path it includes and the report expected;
// oneInclude() builds a temporary tree with just that file and hands it to runCheck(). The last
// test runs the same check on the project's own sources.
class TestFloorsCheck : public QObject
{
    Q_OBJECT

private slots:
    void oneInclude_data();
    void oneInclude();
    void sourceTreePasses();

private:
    // Runs the check on root; returns its exit code and fills output.
    static int runCheck(const QString &root, QString *output);
};

// Returns -1 when bash does not start or is not done within 60 seconds. That equals neither the 0
// nor the 1 the tests expect, so it fails them.
int TestFloorsCheck::runCheck(const QString &root, QString *output)
{
    QProcess check;
    // Error output is merged in, so a failing test prints the script's own complaints as well.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("bash"),
                {QStringLiteral(QUENMARK_SOURCE_DIR "/tools/check_floors.sh"), root});
    if (!check.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(check.readAll());
    return check.exitCode();
}

void TestFloorsCheck::oneInclude_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("included");
    QTest::addColumn<QString>("reported"); // a part of the report line; "" when it passes

    // Floors.
    QTest::newRow("models includes ui") << "models/M.cpp" << "ui/U.h" << "models/ (floor 3) includes ui/ (floor 5)";
    // The expected text may stop early, since only a part of the report line is looked for.
    QTest::newRow("models includes preferences (same floor)")
        << "models/M.cpp" << "preferences/P.h" << "models/ (floor 3) includes preferences/";
    QTest::newRow("store includes core") << "store/S.cpp" << "core/C.h" << "";
    QTest::newRow("app includes controllers") << "app/A.cpp" << "controllers/mainwindow/M.h" << "";
    // Wings: mainwindow -> tasklist -> {taskpanel, library, boards, bars} -> workarea.
    QTest::newRow("workarea includes tasklist")
        << "controllers/workarea/W.cpp" << "controllers/tasklist/T.h" << "wing workarea/ includes wing tasklist/";
    QTest::newRow("tasklist includes mainwindow")
        << "controllers/tasklist/T.h" << "controllers/mainwindow/M.h" << "wing tasklist/ includes wing mainwindow/";
    // Neither of two wings of the same rank counts as lower, so an include between them is
    // reported.
    QTest::newRow("taskpanel includes library (same rank)")
        << "controllers/taskpanel/P.cpp" << "controllers/library/L.h" << "wing taskpanel/ includes wing library/";
    QTest::newRow("boards includes mainwindow")
        << "controllers/boards/B.cpp" << "controllers/mainwindow/M.h" << "wing boards/ includes wing mainwindow/";
    QTest::newRow("mainwindow includes workarea") << "controllers/mainwindow/M.cpp" << "controllers/workarea/W.h" << "";
    // The reverse of the tasklist row above: the same two wings, now in the permitted direction.
    QTest::newRow("mainwindow includes tasklist") << "controllers/mainwindow/M.cpp" << "controllers/tasklist/T.h" << "";
    QTest::newRow("bars includes workarea") << "controllers/bars/B.cpp" << "controllers/workarea/W.h" << "";
    QTest::newRow("wing includes itself") << "controllers/library/L.cpp" << "controllers/library/L2.h" << "";
    QTest::newRow("wing includes lower floor") << "controllers/workarea/W.cpp" << "models/M.h" << "";
    // Files directly in controllers/ are not checked yet.
    QTest::newRow("direct file includes a wing") << "controllers/X.cpp" << "controllers/mainwindow/M.h" << "";
    QTest::newRow("wing includes a direct file") << "controllers/workarea/W.cpp" << "controllers/X.h" << "";
}

void TestFloorsCheck::oneInclude()
{
    QFETCH(QString, file);
    QFETCH(QString, included);
    QFETCH(QString, reported);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = root.filePath(file);
    // Makes the folders in between, such as controllers/workarea. The included file itself is not
    // created, so the verdict must come from the path in the include line.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile source(path);
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(QStringLiteral("// fixture\n#include \"%1\"\n").arg(included).toUtf8());
    // Closed before the script starts, so that the text is on disk and not still in the buffer.
    source.close();

    QString output;
    const int code = runCheck(root.path(), &output);
    if (reported.isEmpty()) {
        QVERIFY2(code == 0, qPrintable(output));
    } else {
        // Exactly 1, not just any failure: bash gives 127 for a script it cannot find, and that
        // must not pass as a report.
        QVERIFY2(code == 1, qPrintable(output));
        // For the first row this looks for "models/M.cpp:2: models/ (floor 3) includes ui/ (floor
        // 5)".
        QVERIFY2(output.contains(file + QStringLiteral(":2: ") + reported), qPrintable(output));
    }
}

void TestFloorsCheck::sourceTreePasses()
{
    QString output;
    // An include that breaks the rules anywhere in the checked sources fails here.
    QCOMPARE(runCheck(QStringLiteral(QUENMARK_SOURCE_DIR), &output), 0);
}

QUENMARK_TEST_MAIN(TestFloorsCheck)
#include "tst_floorscheck.moc"
