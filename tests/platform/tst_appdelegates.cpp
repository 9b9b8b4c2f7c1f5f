// The single-instance service: socket names per user and storage folder,
// the command line, the wire form with its limits, a hand-over from
// another client, the queue until start-up has ended and the XAOSXSupport
// that receives the requests; the socket's private folder, the listener's
// user, frames in pieces, answers after the work, the cap on connections.
#include "TestEnvironment.h"

#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtEndian>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
    case R::Selection: return "selection";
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
        // Without a usable runtime folder a folder of the user's cache
        // folder is used (no other user can make it first).
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", QString(), "/home/a/.cache", "/tmp")
                    .startsWith("/home/a/.cache/quenmark-1000-run/quenmark-1000-"));
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", "relative/dir", "/home/a/.cache", "/tmp")
                    .startsWith("/home/a/.cache/"));
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", runtime.path() + "/missing", "/home/a/.cache", "/tmp")
                    .startsWith("/home/a/.cache/"));
        // Only a cache folder too deep for a socket's address gives the
        // temporary folder's.
        const QString deep = "/home/" + QString(90, 'd') + "/.cache";
        QVERIFY(XAOSXAppDelegates::serverNameFor(1000, "/x", QString(), deep, "/tmp")
                    .startsWith("/tmp/quenmark-1000-run/quenmark-1000-"));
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
        QTest::newRow("selection") << QStringList{"--add-selection"} << QStringList{"selection:"} << 0;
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
        // A file handed over must be there: only readable regular files are attached.
        const QString pdf = dir.path() + "/x #1.pdf";
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::WriteOnly));
        pdfFile.close();
        const QList<R> sent{{R::Url, "quenmark:///complete?uid=a%252Bb"}, {R::QuickAdd, QString()},
                            {R::Text, "First line\nsecond"}, {R::Text, "\n"}, {R::File, pdf}};
        QFuture<bool> client = QtConcurrent::run([name, sent]() {
            return XAOSXAppDelegates::forwardToRunningInstance(sent, name);
        });
        QTRY_COMPARE_WITH_TIMEOUT(delegates.pendingCount(), 6, 60000);
        QCoreApplication::processEvents();
        QCOMPARE(urls.count(), 0); // start-up has not ended
        // The client is answered once its requests are carried out, not
        // when they are queued.
        QVERIFY(!client.isFinished());

        second.startupFinished();
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        QVERIFY(client.result());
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
        // An empty first line gives an empty title; a file is titled by its
        // path, cut in the middle when long.
        QCOMPARE(texts.at(1).at(0).toString(), QString());
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toString(), pdf.size() > 40 ? pdf.left(10) + "..." + pdf.right(30) : pdf);
        QCOMPARE(files.at(0).at(1).toString(), pdf);
        QCOMPARE(delegates.pendingCount(), 0);

        // After start-up a hand-over is delivered at once; an empty one
        // asks for the window.
        QFuture<bool> again = QtConcurrent::run([name]() {
            return XAOSXAppDelegates::forwardToRunningInstance({}, name);
        });
        QTRY_VERIFY_WITH_TIMEOUT(again.isFinished(), 60000);
        QVERIFY(again.result());
        QTRY_COMPARE(activations.count(), 1);
    }

    // The socket's folder: made 0700 when missing, ours tightened; another
    // user's folder, a link or a file is not used.
    void privateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("ours, open to others") << "open" << true;
        QTest::newRow("link to our folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        if (::geteuid() == 0)
            QTest::newRow("another user's") << "other" << false;
    }

    void privateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, usable);
        QTemporaryDir temp;
        // The socket folder of this user in a cache (or temporary) folder.
        const QString name = XAOSXAppDelegates::serverNameFor(uint(::getuid()), "/home/a/data", QString(), temp.path());
        const QString folder = QFileInfo(name).path();
        QCOMPARE(folder, temp.path() + QStringLiteral("/quenmark-%1-run").arg(::getuid()));
        if (kind == "open" || kind == "other") {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
            if (kind == "other")
                QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkpath(temp.path() + "/elsewhere"));
            QVERIFY(QFile::link(temp.path() + "/elsewhere", folder));
        } else if (kind == "file") {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString why;
        QCOMPARE(XAOSXAppDelegates::ensurePrivateFolder(folder, true, &why), usable);
        QCOMPARE(why.isEmpty(), usable);
        XAOSXAppDelegates delegates;
        QCOMPARE(delegates.listen(name), usable);
        if (usable) {
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QCOMPARE(uint(st.st_uid), uint(::geteuid()));
        } else {
            // A client sends nothing there.
            QCOMPARE(XAOSXAppDelegates::handOver({{R::Text, "my bank PIN is 4711"}}, name, 2000),
                     XAOSXAppDelegates::OtherUser);
        }
    }

    // A frame read as its bytes come in, split anywhere: inside the length,
    // at its end, inside the payload.
    void frameInPieces_data()
    {
        QTest::addColumn<int>("firstCut");
        QTest::addColumn<int>("secondCut");
        const QByteArray whole = XAOSXAppDelegates::frame(
            XAOSXAppDelegates::encodeRequests({{R::Text, "split frame"}, {R::Action, "week"}}));
        for (int cut = 0; cut <= whole.size(); ++cut)
            QTest::newRow(qPrintable(QStringLiteral("one cut at %1").arg(cut))) << cut << whole.size();
        QTest::newRow("inside the length, then inside the payload") << 2 << 9;
        QTest::newRow("one byte of the length, then three") << 1 << 4;
    }

    void frameInPieces()
    {
        QFETCH(int, firstCut);
        QFETCH(int, secondCut);
        const QList<R> sent{{R::Text, "split frame"}, {R::Action, "week"}};
        const QByteArray whole = XAOSXAppDelegates::frame(XAOSXAppDelegates::encodeRequests(sent));
        QByteArray buffer;
        QByteArray payload;
        for (const QByteArray &piece : {whole.left(firstCut), whole.mid(firstCut, secondCut - firstCut)}) {
            buffer += piece;
            if (buffer.size() < whole.size())
                QCOMPARE(XAOSXAppDelegates::takeFrame(&buffer, &payload), XAOSXAppDelegates::NeedMore);
        }
        buffer += whole.mid(secondCut) + "next";
        QCOMPARE(XAOSXAppDelegates::takeFrame(&buffer, &payload), XAOSXAppDelegates::Complete);
        QList<R> back;
        QVERIFY(XAOSXAppDelegates::decodeRequests(payload, &back));
        QCOMPARE(describe(back), describe(sent));
        QCOMPARE(buffer, QByteArray("next")); // what follows stays
        // A length over the limit is refused as soon as it is whole.
        QByteArray tooLong = XAOSXAppDelegates::frame(QByteArray()).left(4);
        qToBigEndian<quint32>(quint32(XAOSXAppDelegates::maxMessageBytes + 1), tooLong.data());
        QByteArray part = tooLong.left(3);
        QCOMPARE(XAOSXAppDelegates::takeFrame(&part, &payload), XAOSXAppDelegates::NeedMore);
        QCOMPARE(XAOSXAppDelegates::takeFrame(&tooLong, &payload), XAOSXAppDelegates::TooLong);
    }

    // The same over a real connection: the request written in pieces, the
    // server waiting for each, is carried out whole.
    void frameInPiecesOverTheSocket()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        XAOSXSupport support(nullptr, 0, false);
        support.registerURLHandler("quenmark");
        support.startupFinished();
        QSignalSpy texts(&support, &XAOSXSupport::addItemRequestedByOSService);
        const QByteArray whole =
            XAOSXAppDelegates::frame(XAOSXAppDelegates::encodeRequests({{R::Text, "In pieces\nnote"}}));
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(60000));
        const QList<QByteArray> pieces{whole.left(2), whole.mid(2, 5), whole.mid(7)};
        for (int i = 0; i < pieces.size(); ++i) {
            socket.write(pieces.at(i));
            QVERIFY(socket.waitForBytesWritten(60000));
            // The server reads what came and carries out nothing yet.
            for (int spin = 0; spin < 20 && i < pieces.size() - 1; ++spin)
                QCoreApplication::processEvents();
            if (i < pieces.size() - 1)
                QCOMPARE(texts.count(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(texts.count(), 1, 60000);
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("In pieces"));
        QTRY_VERIFY_WITH_TIMEOUT(socket.bytesAvailable() > 0, 60000);
        QCOMPARE(socket.read(1), QByteArray("A"));
    }

    // "Accepted" means stored: a receiver whose write failed makes the
    // answer "not saved"; a file that is no readable regular file is
    // refused and never reaches the receivers.
    void answersAfterTheWork_data()
    {
        QTest::addColumn<QList<R>>("sent");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("delivered");
        const QString regular = TestEnvironment::homePath() + "/attach me.txt";
        QTest::newRow("stored") << QList<R>{{R::Text, "Stored\nnote"}} << false << int(XAOSXAppDelegates::Accepted) << 1;
        QTest::newRow("write failed") << QList<R>{{R::Text, "Lost\nnote"}} << true
                                      << int(XAOSXAppDelegates::NotSaved) << 1;
        QTest::newRow("add link, write failed") << QList<R>{{R::Url, "quenmark:///add?name=x&type=TEXT"}} << true
                                                << int(XAOSXAppDelegates::NotSaved) << 1;
        QTest::newRow("regular file") << QList<R>{{R::File, regular}} << false << int(XAOSXAppDelegates::Accepted)
                                      << 1;
        QTest::newRow("device file") << QList<R>{{R::File, "/dev/zero"}} << false << int(XAOSXAppDelegates::Refused)
                                     << 0;
        QTest::newRow("folder") << QList<R>{{R::File, TestEnvironment::homePath()}} << false
                                << int(XAOSXAppDelegates::Refused) << 0;
        QTest::newRow("pipe") << QList<R>{{R::File, TestEnvironment::homePath() + "/a pipe"}} << false
                              << int(XAOSXAppDelegates::Refused) << 0;
    }

    void answersAfterTheWork()
    {
        QFETCH(QList<R>, sent);
        QFETCH(bool, writeFails);
        QFETCH(int, answer);
        QFETCH(int, delivered);
        QFile regular(TestEnvironment::homePath() + "/attach me.txt");
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.close();
        const QByteArray pipe = QFile::encodeName(TestEnvironment::homePath() + "/a pipe");
        ::unlink(pipe.constData());
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);

        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        XAOSXSupport support(nullptr, 0, false);
        support.registerURLHandler("quenmark");
        support.startupFinished();
        int received = 0;
        auto receive = [&]() {
            ++received;
            if (writeFails)
                support.reportRequestNotSaved();
        };
        connect(&support, &XAOSXSupport::addItemRequestedByOSService, this, receive);
        connect(&support, &XAOSXSupport::addDroppedFileRequestedByOSService, this, receive);
        connect(&support, &XAOSXSupport::customURLSchemeTriggered, this, receive);
        QFuture<int> client = QtConcurrent::run([name, sent]() { return int(XAOSXAppDelegates::handOver(sent, name)); });
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        QCOMPARE(client.result(), answer);
        QCOMPARE(received, delivered);
        ::unlink(pipe.constData());
    }

    // Nothing goes to a listener of another user: where the test may switch
    // users, a real listener of user 65534 in a folder of ours; always, a
    // listener of ours that the client is told to expect of another user.
    void listenerOfAnotherUser()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        const QList<R> secret{{R::Text, "my bank PIN is 4711"}};
        if (::geteuid() == 0) {
            const QByteArray path = QFile::encodeName(name);
            int report[2];
            QVERIFY(::pipe(report) == 0);
            const pid_t child = ::fork();
            if (child == 0) {
                // The other user's listener: bound as root, listening as 65534.
                ::close(report[0]);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                struct sockaddr_un addr;
                std::memset(&addr, 0, sizeof addr);
                addr.sun_family = AF_UNIX;
                std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
                if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
                    || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
                    ::_exit(2);
                char ready = 'L';
                if (::write(report[1], &ready, 1) != 1)
                    ::_exit(3);
                const int conn = ::accept(fd, nullptr, nullptr);
                char byte;
                char buf[4096];
                ssize_t total = 0;
                ssize_t n;
                while (conn >= 0 && (n = ::read(conn, buf, sizeof buf)) > 0)
                    total += n;
                byte = total > 0 ? 'S' : 'N'; // sent anything, or nothing
                if (::write(report[1], &byte, 1) != 1)
                    ::_exit(3);
                ::_exit(0);
            }
            QVERIFY(child > 0);
            ::close(report[1]);
            char ready = 0;
            QCOMPARE(::read(report[0], &ready, 1), ssize_t(1));
            QCOMPARE(ready, 'L');
            QCOMPARE(XAOSXAppDelegates::handOver(secret, name, 5000), XAOSXAppDelegates::OtherUser);
            char outcome = 0;
            QCOMPARE(::read(report[0], &outcome, 1), ssize_t(1));
            QCOMPARE(outcome, 'N');
            ::close(report[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            QFile::remove(name);
        }

        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        QSignalSpy received(&delegates, &XAOSXAppDelegates::requestsReceived);
        XAOSXAppDelegates::setExpectedPeerUserIdForTests(qint64(::geteuid()) + 1);
        QFuture<int> client = QtConcurrent::run([name, secret]() { return int(XAOSXAppDelegates::handOver(secret, name)); });
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        XAOSXAppDelegates::setExpectedPeerUserIdForTests(-1);
        QCOMPARE(client.result(), int(XAOSXAppDelegates::OtherUser));
        for (int spin = 0; spin < 20; ++spin)
            QCoreApplication::processEvents();
        QCOMPARE(received.count(), 0);
        QCOMPARE(delegates.pendingCount(), 0);
    }

    // Connections that send nothing are capped and dropped; a real
    // hand-over still gets through.
    void idleConnectionsAreCapped()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        XAOSXSupport support(nullptr, 0, false);
        support.registerURLHandler("quenmark");
        support.startupFinished();
        QSignalSpy quickAdds(&support, &XAOSXSupport::quickAddRequested);
        QList<QLocalSocket *> idle;
        for (int i = 0; i < XAOSXAppDelegates::maxConnections * 3; ++i) {
            auto *socket = new QLocalSocket(this);
            socket->connectToServer(name);
            QVERIFY(socket->waitForConnected(60000));
            idle << socket;
            QCoreApplication::processEvents();
            QVERIFY(delegates.openConnectionCount() <= XAOSXAppDelegates::maxConnections);
        }
        QFuture<int> client = QtConcurrent::run(
            [name]() { return int(XAOSXAppDelegates::handOver({{R::QuickAdd, QString()}}, name)); });
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        QCOMPARE(client.result(), int(XAOSXAppDelegates::Accepted));
        QCOMPARE(quickAdds.count(), 1);
        // Idle ones are dropped after a while.
        QTRY_COMPARE_WITH_TIMEOUT(delegates.openConnectionCount(), 0, 60000);
        qDeleteAll(idle);
        QVERIFY(delegates.isListening());
    }

    // Out of descriptors, an accept fails and the server closes; once
    // descriptors are free again it listens again and hand-overs work.
    void listensAgainAfterAFailedAccept()
    {
        QTemporaryDir dir;
        const QString name = dir.path() + "/qm.sock";
        XAOSXAppDelegates delegates;
        QVERIFY(delegates.listen(name));
        XAOSXSupport support(nullptr, 0, false);
        support.registerURLHandler("quenmark");
        support.startupFinished();
        const QByteArray path = QFile::encodeName(name);
        int hold[2];
        QVERIFY(::pipe(hold) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Connects a few times and waits until the test is done.
            ::close(hold[1]);
            struct sockaddr_un addr;
            std::memset(&addr, 0, sizeof addr);
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
            for (int i = 0; i < 8; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd >= 0)
                    ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
            }
            char byte;
            while (::read(hold[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        QVERIFY(child > 0);
        ::close(hold[0]);
        // This process may open two more descriptors only.
        struct rlimit saved;
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        const int open = QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
        struct rlimit tight = saved;
        tight.rlim_cur = rlim_t(open + 1);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &tight) == 0);
        const bool closed = QTest::qWaitFor([&]() { return !delegates.isListening(); }, 60000);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
        ::close(hold[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(closed);
        QTRY_VERIFY_WITH_TIMEOUT(delegates.isListening(), 60000);
        QSignalSpy quickAdds(&support, &XAOSXSupport::quickAddRequested);
        QFuture<int> client = QtConcurrent::run(
            [name]() { return int(XAOSXAppDelegates::handOver({{R::QuickAdd, QString()}}, name)); });
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        QCOMPARE(client.result(), int(XAOSXAppDelegates::Accepted));
        QCOMPARE(quickAdds.count(), 1);
    }

    // Names from hand-overs lose control characters and terminal escapes;
    // the note keeps its lines.
    void namesWithoutControlCharacters()
    {
        XAOSXSupport support(nullptr, 0, false);
        QSignalSpy texts(&support, &XAOSXSupport::addItemRequestedByOSService);
        QSignalSpy files(&support, &XAOSXSupport::addDroppedFileRequestedByOSService);
        const QString text = QString::fromUtf8("\x1b[31mRed\x07 alert\x1b]0;title\x07!\r\nsecond line");
        QVERIFY(support.handleExternalRequest(R::Text, text));
        QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("Red alert!"));
        QCOMPARE(texts.at(0).at(1).toString(), text);
        QVERIFY(support.handleExternalRequest(R::File, QString::fromUtf8("/tmp/bad\x1b[2Jname\x08.txt")));
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("/tmp/badname.txt"));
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
        XAOSXSupport support(nullptr, 0, false);
        support.registerURLHandler("quenmark");
        support.startupFinished();
        QSignalSpy texts(&support, &XAOSXSupport::addItemRequestedByOSService);
        QFuture<bool> client = QtConcurrent::run([name]() {
            return XAOSXAppDelegates::forwardToRunningInstance({{R::Text, "While busy"}}, name);
        });
        // Start-up work that keeps this event loop from turning for a while.
        QThread::sleep(5);
        QTRY_VERIFY_WITH_TIMEOUT(client.isFinished(), 60000);
        QVERIFY(client.result());
        QCOMPARE(texts.count(), 1);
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
