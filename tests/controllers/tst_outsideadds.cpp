// Tasks handed over to the running window: the sender is answered once the
// task is stored, and told when it could not be; names lose control
// characters; a device file is not attached; the log names a handed-over
// task and gives its note's length, never the note.
#include "MainWindowHarness.h"

#include "core/XADebug.h"
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtConcurrent>

using R = XAOSXAppDelegates::Request;
// Sends requests over a local socket to a delegate in the same process, then compares the answer
// with the rows in MASTER and with the captured log. The client runs on a worker thread while the
// main thread keeps handling events, since both ends live in one process. Each test function gets
// a new delegate and window. The metatype lets a list of requests be a test data column.
Q_DECLARE_METATYPE(QList<R>)

namespace {
// Counts every row of that name, trashed ones too. A failed query gives -1, which no real count
// can equal.
int tasksNamed(const QString &name)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(QStringLiteral("select count(*) from aiitems where name=?"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// A Qt message handler is a plain function without captures, so the target list is reached through
// this pointer; null drops the text.
QStringList *s_log = nullptr;
void keepLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (s_log)
        s_log->append(text);
}
} // namespace

class TestOutsideAdds : public QObject
{
    Q_OBJECT

    // Hands requests over from another thread, as a second start does.
    XAOSXAppDelegates::HandOver handOver(const QList<R> &requests)
    {
        // Name and requests are copied into the lambda, so a client still running after the wait
        // below times out does not touch this object.
        const QString name = m_socket;
        QFuture<int> client =
            QtConcurrent::run([name, requests]() { return int(XAOSXAppDelegates::handOver(requests, name)); });
        // Waiting this way handles events; blocking on the future would stop the main thread that
        // has to answer. After 60 seconds the result is NoAnswer.
        if (!QTest::qWaitFor([&]() { return client.isFinished(); }, 60000))
            return XAOSXAppDelegates::NoAnswer;
        return XAOSXAppDelegates::HandOver(client.result());
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init()
    {
        m_delegates.reset(new XAOSXAppDelegates);
        m_socket = m_dir.path() + "/qm.sock";
        QVERIFY(m_delegates->listen(m_socket));
        QVERIFY(m_window.open());
        m_window.controller->osxSupport()->startupFinished();
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the window first, then the delegate, before
        // the next init() listens on the same path.
        m_window.close();
        m_delegates.reset();
    }

    void storedThenAnswered_data()
    {
        QTest::addColumn<QList<R>>("sent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::newRow("text") << QList<R>{{R::Text, "Call the bank\nmy bank PIN is 4711"}} << "Call the bank"
                              << int(XAOSXAppDelegates::Accepted);
        // Whole escape sequences go, not just their first byte: "[1;31m" and "[0m" leave no trace,
        // and the line break ends the name.
        QTest::newRow("escapes and bells in a text")
            << QList<R>{{R::Text, QString::fromUtf8("\x1b[1;31mUrgent\x07 call\x1b[0m\r\nnote")}} << "Urgent call"
            << int(XAOSXAppDelegates::Accepted);
        // Decoded, the name holds an escape sequence, a CRLF and a bell; the CRLF becomes one
        // space, giving "Clean name".
        QTest::newRow("escapes in an add link")
            << QList<R>{{R::Url, "quenmark:///add?name=%1B%5B2JClean%0D%0Aname%07&note=n&type=TEXT"}} << "Clean name"
            << int(XAOSXAppDelegates::Accepted);
        QTest::newRow("a device file") << QList<R>{{R::File, "/dev/zero"}} << "zero" << int(XAOSXAppDelegates::Refused);
    }

    void storedThenAnswered()
    {
        QFETCH(QList<R>, sent);
        QFETCH(QString, name);
        QFETCH(int, answer);
        // Rows left by earlier data would upset an absolute count, so only the difference is
        // checked.
        const int before = tasksNamed(name);
        QCOMPARE(int(handOver(sent)), answer);
        // Stored before the answer came.
        QCOMPARE(tasksNamed(name), before + (answer == XAOSXAppDelegates::Accepted ? 1 : 0));
    }

    // Writes stopped (as once the disk is full): the sender hears "not
    // saved", and no task appears.
    void notSavedIsSaid()
    {
        // With query_only on, this connection can still read, but its writes fail.
        QSqlQuery(QSqlDatabase::database("MASTER")).exec("PRAGMA query_only = 1");
        QCOMPARE(handOver({{R::Text, "Never stored\nnote"}}), XAOSXAppDelegates::NotSaved);
        QCOMPARE(handOver({{R::Url, "quenmark:///add?name=Never%20linked&type=TEXT"}}), XAOSXAppDelegates::NotSaved);
        QSqlQuery(QSqlDatabase::database("MASTER")).exec("PRAGMA query_only = 0");
        QCOMPARE(tasksNamed("Never stored"), 0);
        QCOMPARE(tasksNamed("Never linked"), 0);
    }

    // With logging on, the log names the task and counts its note.
    void logKeepsTheNoteOut()
    {
        QStringList log;
        s_log = &log;
        const bool wasOn = XADebug::globalEnabled();
        XADebug::setGlobalEnabled(true);
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        // Both answers are kept and compared later: a failing QCOMPARE returns at once and would
        // leave the handler and the pointer to the local list in place.
        const XAOSXAppDelegates::HandOver text = handOver({{R::Text, "Logged name\nsecret note 4711"}});
        const XAOSXAppDelegates::HandOver link =
            handOver({{R::Url, "quenmark:///add?name=Linked%20name&note=secret%20link%20note%204711&type=TEXT"}});
        qInstallMessageHandler(previous);
        XADebug::setGlobalEnabled(wasOn);
        s_log = nullptr;
        QCOMPARE(text, XAOSXAppDelegates::Accepted);
        QCOMPARE(link, XAOSXAppDelegates::Accepted);
        const QString all = log.join('\n');
        // Finding the names shows that the log was captured at all; on an empty log the checks for
        // the notes' words would pass for nothing.
        QVERIFY(all.contains("Logged name"));
        QVERIFY(all.contains("Linked name"));
        QVERIFY2(!all.contains("4711"), qPrintable(log.filter("4711").join('\n').left(3000)));
        QVERIFY(!all.contains("secret"));
    }

private:
    MainWindowHarness::Window m_window;
    QTemporaryDir m_dir;
    QString m_socket;
    std::unique_ptr<XAOSXAppDelegates> m_delegates;
};

QUENMARK_TEST_MAIN(TestOutsideAdds)
#include "tst_outsideadds.moc"
