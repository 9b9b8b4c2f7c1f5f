// The single-instance service: socket names per user and storage folder,
// the command line, the wire form with its limits, a hand-over from
// another client, the queue until start-up has ended and the XAOSXSupport
// that receives the requests.
#include "TestEnvironment.h"

#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtEndian>

using R = XAOSXAppDelegates::Request;
Q_DECLARE_METATYPE(QList<R>)

namespace {
QString typeName(R::Kind kind)
{
    switch (kind) {
    case R::Activate: return "activate";
    case R::Url: return "url";
    case R::File: return "file";
    case R::Text: return "text";
    case R::QuickAdd: return "quickadd";
    case R::Action: return "action";
    }
    return "?";
}

QStringList describe(const QList<R> &list)
{
    QStringList out;
    for (const R &r : list)
        out << typeName(r.kind) + ":" + r.value;
    return out;
}

QByteArray rawPayload(quint32 magic, qint32 count, const QList<QPair<qint32, QString>> &items)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << magic << count;
    for (const auto &item : items)
        out << item.first << item.second;
    return payload;
}
} // namespace

class TestAppDelegates : public QObject
{
    Q_OBJECT

private slots:
    void socketNames()
    {
        QTemporaryDir runtime;
        const QString a = XAOSXAppDelegates::serverNameFor(1000, "/home/a/.local/share/plomvander/Quenmark",
                                                           runtime.path(), "/tmp");
        const QString b = XAOSXAppDelegates::serverNameFor(1000, "/home/b/.local/share/plomvander/Quenmark",
                                                           runtime.path(), "/tmp");
        const QString otherUser = XAOSXAppDelegates::serverNameFor(1001, "/home/a/.local/share/plomvander/Quenmark",
                                                                   runtime.path(), "/tmp");
        QVERIFY(a.startsWith(runtime.path() + "/quenmark-1000-"));
        QVERIFY(a != b);
        QVERIFY(a != otherUser);
        // The same folder written differently is the same instance.
        QCOMPARE(XAOSXAppDelegates::serverNameFor(1000, "/home/a/.local/share/plomvander/Quenmark/", runtime.path(),
                                                  "/tmp"),
                 a);
        // Without a usable runtime folder the temporary folder is used.
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", QString(), "/tmp").startsWith("/tmp/quenmark-1000-"));
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", "relative/dir", "/tmp").startsWith("/tmp/"));
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", runtime.path() + "/missing", "/tmp").startsWith("/tmp/"));
        QVERIFY(a.size() < 100); // fits a socket address
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("errors");
        const QString file = TestEnvironment::homePath() + "/notes #1.txt";
        QTest::newRow("nothing") << QStringList() << QStringList() << 0;
        QTest::newRow("link") << QStringList{"quenmark:///complete?uid=abc"}
                              << QStringList{"url:quenmark:///complete?uid=abc"} << 0;
        QTest::newRow("link in capitals") << QStringList{"QUENMARK:///open"} << QStringList{"url:QUENMARK:///open"} << 0;
        QTest::newRow("quick add") << QStringList{"--quick-add"} << QStringList{"quickadd:"} << 0;
        QTest::newRow("text") << QStringList{"--add-text", "Buy milk\nand bread"}
                              << QStringList{"text:Buy milk\nand bread"} << 0;
        QTest::newRow("text with =") << QStringList{"--add-text=Call Bob"} << QStringList{"text:Call Bob"} << 0;
        QTest::newRow("text missing") << QStringList{"--add-text"} << QStringList() << 1;
        QTest::newRow("blank text") << QStringList{"--add-text", "  "} << QStringList() << 1;
        QTest::newRow("actions") << QStringList{"--action", "today", "--action=week", "--action", "overdue",
                                                "--action", "addtask"}
                                 << QStringList{"action:today", "action:week", "action:overdue", "action:addtask"} << 0;
        QTest::newRow("unknown action") << QStringList{"--action", "Today"} << QStringList() << 1;
        QTest::newRow("file") << QStringList{file} << QStringList{"file:" + file} << 0;
        QTest::newRow("file url") << QStringList{QUrl::fromLocalFile(file).toString()} << QStringList{"file:" + file}
                                  << 0;
        QTest::newRow("missing file") << QStringList{"/no/such/file.txt"} << QStringList() << 1;
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "--quick-add"} << QStringList{"quickadd:"} << 1;
        QTest::newRow("self-test is not a request") << QStringList{"--self-test"} << QStringList() << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, requests);
        QFETCH(int, errors);
        QFile f(TestEnvironment::homePath() + "/notes #1.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QStringList errorTexts;
        QCOMPARE(describe(XAOSXAppDelegates::parseArguments(arguments, &errorTexts)), requests);
        QCOMPARE(errorTexts.size(), errors);
    }

    void wireForm()
    {
        const QList<R> list{{R::Url, "quenmark:///open"}, {R::Text, QString::fromUtf8("Zürich\n€")},
                            {R::QuickAdd, QString()}, {R::Action, "week"}, {R::File, "/tmp/a b#c"}};
        QList<R> back;
        QVERIFY(XAOSXAppDelegates::decodeRequests(XAOSXAppDelegates::encodeRequests(list), &back));
        QCOMPARE(describe(back), describe(list));

        // Refused whole: wrong magic, bad kind, unknown action, too many
        // requests, an over-long value, trailing bytes, truncation.
        const quint32 magic = 0x514d4b31;
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(0x1234, 0, {}), nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(magic, 1, {{9, "x"}}), nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(magic, 1, {{R::Action, "rm -rf"}}), nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(magic, XAOSXAppDelegates::maxRequests + 1, {}), nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(
            rawPayload(magic, 1, {{R::Text, QString(XAOSXAppDelegates::maxValueChars + 1, 'x')}}), nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(magic, 1, {{R::Text, "a"}}) + "junk", nullptr));
        QVERIFY(!XAOSXAppDelegates::decodeRequests(rawPayload(magic, 2, {{R::Text, "a"}}), nullptr));
        QVERIFY(XAOSXAppDelegates::decodeRequests(rawPayload(magic, 0, {}), &back));
        QVERIFY(back.isEmpty());
    }

    // A second client hands its requests over; they wait for the end of
    // start-up and then reach the XAOSXSupport that registered last.
    void handOverAndDelivery()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        QCOMPARE(XAOSXAppDelegates::instance(), &delegates);

        XAOSXSupport first(nullptr, 0, false);
        XAOSXSupport second(nullptr, 0, false);
        first.registerURLHandler("quenmark");
        second.registerURLHandler("quenmark");
        QSignalSpy urlsFirst(&first, &XAOSXSupport::customURLSchemeTriggered);
        QSignalSpy urls(&second, &XAOSXSupport::customURLSchemeTriggered);
        QSignalSpy actions(&second, &XAOSXSupport::shortcutActionRequested);
        QSignalSpy quickAdds(&second, &XAOSXSupport::quickAddRequested);
        QSignalSpy texts(&second, &XAOSXSupport::addItemRequestedByOSService);
        QSignalSpy files(&second, &XAOSXSupport::addDroppedFileRequestedByOSService);
        QSignalSpy activations(&second, &XAOSXSupport::activationRequested);

        // The program's own command line is queued first.
        delegates.enqueue({{R::Action, "today"}});
        const QList<R> sent{{R::Url, "quenmark:///complete?uid=a%252Bb"}, {R::QuickAdd, QString()},
                            {R::Text, "First line\nsecond"}, {R::Text, "\n"}, {R::File, "/tmp/x #1.pdf"}};
        QFuture<bool> client = QtConcurrent::run([name, sent]() {
            return XAOSXAppDelegates::forwardToRunningInstance(sent, name);
        });
        QTRY_VERIFY(client.isFinished());
        QVERIFY(client.result());
        QCOMPARE(delegates.pendingCount(), 6);
        QCoreApplication::processEvents();
        QCOMPARE(urls.count(), 0); // start-up has not ended

        second.startupFinished();
        QTRY_COMPARE(urls.count(), 1);
        QCOMPARE(urlsFirst.count(), 0);
        QCOMPARE(urls.at(0).at(0).toUrl().path(), QStringLiteral("/complete"));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(0).toString(), QStringLiteral("today"));
        QCOMPARE(quickAdds.count(), 1);
        QCOMPARE(texts.count(), 2);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("First line"));
        QCOMPARE(texts.at(0).at(1).toString(), QStringLiteral("First line\nsecond"));
        QCOMPARE(texts.at(0).at(2).toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(texts.at(1).at(0).toString(), QStringLiteral("untitled"));
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("x #1.pdf"));
        QCOMPARE(files.at(0).at(1).toString(), QStringLiteral("/tmp/x #1.pdf"));
        QCOMPARE(delegates.pendingCount(), 0);

        // After start-up a hand-over is delivered at once; an empty one
        // asks for the window.
        QFuture<bool> again = QtConcurrent::run([name]() {
            return XAOSXAppDelegates::forwardToRunningInstance({}, name);
        });
        QTRY_VERIFY(again.isFinished());
        QVERIFY(again.result());
        QTRY_COMPARE(activations.count(), 1);
    }

    // A running instance busy with its own start-up answers once its event
    // loop turns again; the second start waits for that answer instead of
    // giving up and opening a window of its own on the same database.
    void busyInstanceStillTakesTheHandOver()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        QFuture<bool> client = QtConcurrent::run([name]() {
            return XAOSXAppDelegates::forwardToRunningInstance({{R::QuickAdd, QString()}}, name);
        });
        // Start-up work that keeps this event loop from turning for a while.
        QThread::sleep(5);
        QTRY_VERIFY(client.isFinished());
        QVERIFY(client.result());
        QCOMPARE(delegates.pendingCount(), 1);
    }

    void refusalsAndStaleSocket()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        // Nobody listens: nothing is handed over.
        QVERIFY(!XAOSXAppDelegates::forwardToRunningInstance({{R::QuickAdd, QString()}}, name, 500));

        // A socket file left by a crashed run does not stop the next one.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        QFile::Permissions perms = QFile::permissions(name);
        QVERIFY(!(perms & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));

        // A message over the size limit is refused and nothing is queued.
        QFuture<QByteArray> big = QtConcurrent::run([name]() {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(60000))
                return QByteArray("no connection");
            QByteArray frame(4, '\0');
            qToBigEndian<quint32>(quint32(XAOSXAppDelegates::maxMessageBytes + 1), frame.data());
            socket.write(frame);
            socket.waitForBytesWritten(60000);
            socket.waitForReadyRead(60000);
            return socket.readAll();
        });
        QTRY_VERIFY(big.isFinished());
        QCOMPARE(big.result(), QByteArray("R"));
        QCOMPARE(delegates.pendingCount(), 0);

        // A second server on the same name cannot take it over.
        XAOSXAppDelegates other;
        QVERIFY(!other.listen(name));
    }
};

QUENMARK_TEST_MAIN(TestAppDelegates)
#include "tst_appdelegates.moc"
