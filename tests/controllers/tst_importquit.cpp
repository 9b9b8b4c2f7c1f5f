// SIGTERM while a file import runs on its worker (the end of the session and
// Quit run the same close sequence): the close cancels the import, nothing
// of it is stored, and the close goes on instead of waiting for the
// import to end. The map imported is as wide as the readers let through
// (64 attributes on every topic): a few seconds of reading and writing.
// On its own in this program: the close ends the application's loop.
#include "MainWindowHarness.h"

#include "controllers/mainwindow/MainWindowImports.h"
#include "exchange/XAImportManager.h"
#include "platform/XATerminationWatcher.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

using MW = MainWindowQMLIntegrated;

namespace {
int count(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// A .mm map of tasks, each with its TEXT and 63 more attributes.
QByteArray wideMap(int tasks)
{
    QByteArray task = "<node TEXT='t'";
    for (int i = 0; i < 63; ++i)
        task += " a" + QByteArray::number(i) + "='v'";
    task += "/>";
    QByteArray out = "<map><node TEXT='Wide'>";
    out.reserve(task.size() * tasks + 64);
    for (int i = 0; i < tasks; ++i)
        out += task;
    return out + "</node></map>";
}
} // namespace

class TestImportQuit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LibraryFixture::registerModelTypes(); }
    void sigtermStopsARunningImport();
    void cleanupTestCase();

private:
    MainWindowHarness::Window m_window;
};

void TestImportQuit::sigtermStopsARunningImport()
{
    QVERIFY(m_window.open());
    QTemporaryDir dir;
    const QString path = dir.filePath("Wide.mm");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wideMap(20000));
    f.close();
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    // As main() connects the signals.
    XATerminationWatcher watcher;
    QVERIFY(watcher.isActive());
    MW *controller = m_window.controller;
    connect(&watcher, &XATerminationWatcher::terminationRequested, controller, [controller](int) {
        controller->closingAppWindow();
        QCoreApplication::quit();
    });
    QSignalSpy closed(controller, &MW::closeSequenceFinished);
    XAImportManager *manager = controller->imports()->importManager();
    bool raised = false;
    connect(manager, &XAImportManager::importProgress, this, [&](int done, int) {
        if (done == 0 && !raised) {
            raised = true;
            ::raise(SIGTERM);
        }
    });
    // Returns when the import has ended.
    controller->importMindMap();
    XAImportManager::setFileChooser({});
    QVERIFY(raised);
    QCOMPARE(closed.count(), 1);
    QVERIFY(controller->isClosing());
    QCOMPARE(manager->lastError(), QStringLiteral("The import was cancelled."));
    QVERIFY(!manager->isImportRunning());
    QCOMPARE(count("select count(*) from aiprojects where name='Wide'"), 0);
    QCOMPARE(count("select count(*) from aiitems where name='t'"), 0);
}

void TestImportQuit::cleanupTestCase()
{
    m_window.close();
    // Leaves the thread's quit state as a finished main loop does.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

QUENMARK_TEST_MAIN(TestImportQuit)
#include "tst_importquit.moc"
