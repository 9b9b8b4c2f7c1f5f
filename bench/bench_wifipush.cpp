// A Wi-Fi partner's push of 128,000 lines, from the first line sent to the
// server's answer, against the same bytes read line by line by a bare
// socket server in the same process and answered at their end. Two pushes:
// one whose document stores nothing (the server's own line handling and
// reading), and one of 128,000 tasks, against the bare reader plus the same
// rows written with bound inserts in one transaction. Both sides take their
// bytes through loopback sockets of the same event loop.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchMainWindow.h"
#include "BenchTiming.h"
#include "core/Json.h"
#include "core/XAClock.h"
#include "store/XADBHelper.h"
#include "store/XASyncBaseCopy.h"
#include "sync/SyncDocumentEngine.h"
#include "app/QuenmarkMain.h"
#include "sync/SyncServer.h"
#include "ui/MyDayWindow.h"

#include <algorithm>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
const int kLines = 128000;

QByteArray pushOf(bool tasks, int run)
{
    QByteArray push = "+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems>\n";
    push.reserve(kLines * 90);
    for (int i = 0; i < kLines; ++i) {
        if (tasks)
            push += "<RECORD uid=\"r" + QByteArray::number(run) + "-" + QByteArray::number(i) + "\" name=\"Task " +
                    QByteArray::number(i) + "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n";
        else
            push += "<!-- line " + QByteArray::number(i) + " of the partner's document, as long as a record -->\n";
    }
    push += "</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n";
    return push;
}

// Sends bytes and waits for the reply marker.
bool sendAndWait(QTcpSocket &socket, const QByteArray &bytes, const QByteArray &marker)
{
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&]() { received += socket.readAll(); });
    socket.write(bytes);
    const bool ok = QTest::qWaitFor([&]() { return received.contains(marker); }, 600000);
    socket.disconnect(&socket, &QTcpSocket::readyRead, nullptr, nullptr);
    return ok;
}

// The bare reader: takes lines, keeps them in one text, answers at the end
// marker; with store set, writes the records' rows with bound inserts.
class BareServer : public QTcpServer
{
public:
    bool store = false;
    int run = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        connect(s, &QTcpSocket::readyRead, s, [this, s]() {
            while (s->canReadLine()) {
                QByteArray line = s->readLine();
                line.chop(1);
                if (line == "-PUSH SYNC") {
                    if (store)
                        insertRows();
                    s->write("-REQUEST ATTACHMENTS\n");
                    _text.clear();
                } else if (line != "+PUSH SYNC") {
                    _text += QString::fromUtf8(line);
                }
            }
        });
    }

private:
    void insertRows()
    {
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        QSqlQuery q(db);
        q.exec("begin");
        QSqlQuery item(db);
        item.prepare("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'GLOBAL INBOX')");
        for (int i = 0; i < kLines; ++i) {
            item.addBindValue(QStringLiteral("b%1-%2").arg(run).arg(i));
            item.addBindValue(QStringLiteral("Task %1").arg(i));
            item.exec();
        }
        q.exec("commit");
    }
    QString _text;
};

// The longest gap between two ticks of a 5 ms timer of the window's thread
// while work runs from its event loop, until done() (the user's frozen window).
double longestStallMs(const std::function<void()> &start, const std::function<bool()> &done, bool *ok)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&]() {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, (now - last) / 1e6);
        last = now;
    });
    tick.start();
    QTimer::singleShot(0, start);
    *ok = QTest::qWaitFor(done, 600000);
    tick.stop();
    longest = qMax(longest, (clock.nsecsElapsed() - last) / 1e6);
    return longest;
}

// Once writer is started, the push goes out as a network brings it: 256 KiB a turn.
void writeAsANetworkBringsIt(QTimer *writer, QTcpSocket *socket, const QByteArray &push)
{
    writer->setInterval(0);
    auto offset = std::make_shared<int>(0);
    QObject::connect(writer, &QTimer::timeout, socket, [writer, socket, push, offset]() {
        socket->write(push.mid(*offset, 256 * 1024));
        *offset += 256 * 1024;
        if (*offset >= push.size())
            writer->stop();
    });
}

QByteArray recordsPush(const QByteArray &prefix, int records)
{
    QByteArray push = "+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems>\n";
    push.reserve(records * 100);
    for (int i = 0; i < records; ++i)
        push += "<RECORD uid=\"" + prefix + QByteArray::number(i) + "\" name=\"Pushed task " + QByteArray::number(i) +
                "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n";
    push += "</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n";
    return push;
}

// The server's part as it was before pushes were applied on a worker: the
// bytes read line by line as the server reads them, then the document read
// and applied on the window's connection, and answered.
class WindowThreadApplyServer : public QTcpServer
{
public:
    SyncServer *documents = nullptr;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        connect(s, &QTcpSocket::readyRead, s, [this, s]() {
            while (s->canReadLine()) {
                QByteArray line = s->readLine();
                line.chop(1);
                if (line == "-PUSH SYNC") {
                    const bool ok = documents->processPushedDocument(_text, QStringLiteral("Bench"));
                    s->write(ok ? "-REQUEST ATTACHMENTS\n" : "FAILED\n");
                    _text.clear();
                } else if (line != "+PUSH SYNC") {
                    _text += QString::fromUtf8(line);
                }
            }
        });
    }

private:
    QString _text;
};
} // namespace

class BenchWifiPush : public QObject
{
    Q_OBJECT
private slots:
    void pushAgainstLineReading_data();
    void pushAgainstLineReading();
    void windowStallOfALargePush();
    void pushMergedWithDesktopChanges();
    void windowStallUntilTheListShowsAPush();
    void windowStallOfALongValue();
};

void BenchWifiPush::pushAgainstLineReading_data()
{
    QTest::addColumn<bool>("tasks");
    QTest::newRow("lines only") << false;
    QTest::newRow("128,000 tasks stored") << true;
}

void BenchWifiPush::pushAgainstLineReading()
{
    QFETCH(bool, tasks);
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    SyncServer server;
    server.setDatabase(QSqlDatabase::database("MASTER"));
    server.setPairingPrompt([&server](const QString &, const QString &, const QString &) {
        QTimer::singleShot(0, &server, [&server]() { server.answerPairing(true); });
    });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    BareServer bare;
    bare.store = tasks;
    QVERIFY(bare.listen(QHostAddress::LocalHost, 0));

    QTcpSocket partner, plain;
    partner.connectToHost(QHostAddress::LocalHost, server.serverPort());
    plain.connectToHost(QHostAddress::LocalHost, bare.serverPort());
    QVERIFY(partner.waitForConnected(60000) && plain.waitForConnected(60000));
    QVERIFY(sendAndWait(partner, "+GET SYNC Bench\n", "\n-GET SYNC\n"));

    // The bytes are made before the clock runs.
    const int runs = 5;
    QVector<QByteArray> pushes;
    for (int run = 0; run <= runs; ++run)
        pushes << pushOf(tasks, run);
    bool failed = false;
    const BenchTiming::Pair pair = BenchTiming::timePair(
        runs, [&](int run) { return sendAndWait(partner, pushes.at(run), "-REQUEST ATTACHMENTS\n"); },
        [&](int run) {
            bare.run = run;
            return sendAndWait(plain, pushes.at(run), "-REQUEST ATTACHMENTS\n");
        },
        &failed);
    QVERIFY(!failed);
    if (tasks) {
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        QVERIFY(q.exec("select count(*) from aiitems where uid like 'r1-%'") && q.next());
        QCOMPARE(q.value(0).toInt(), kLines);
    }
    qInfo("%s: %d lines, push %.1f ms, bare line reading%s %.1f ms, ratio %.2f (target at most 2)",
          tasks ? "tasks" : "lines", kLines, pair.model, tasks ? " and bound inserts" : "", pair.raw, pair.ratio());
    TestDatabase::closeMaster();
}

// A paired partner's push of 250,000 records: the longest stall of the
// window's thread from the first byte sent to the answer, for the server
// (reading on the window's thread, the document read and applied on a
// worker connection) against the same bytes read the same way and applied
// on the window's connection, as the server did before. Runs alternate;
// each stores 250,000 new tasks. Target: no stall of 100 ms or more.
void BenchWifiPush::windowStallOfALargePush()
{
    const int records = 250000;
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    std::system("cat /proc/loadavg");
    SyncServer server;
    server.setDatabase(QSqlDatabase::database("MASTER"));
    QSettings().setValue("wifiSyncPairedPartners", QStringList{"Bench@127.0.0.1"});
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    WindowThreadApplyServer before;
    before.documents = &server;
    QVERIFY(before.listen(QHostAddress::LocalHost, 0));
    QTcpSocket partner, old;
    partner.connectToHost(QHostAddress::LocalHost, server.serverPort());
    old.connectToHost(QHostAddress::LocalHost, before.serverPort());
    QVERIFY(partner.waitForConnected(60000) && old.waitForConnected(60000));
    QVERIFY(sendAndWait(partner, "+GET SYNC Bench\n", "\n-GET SYNC\n"));

    const int runs = 3;
    std::vector<double> stallNew, stallOld, totalNew, totalOld;
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            QTcpSocket &socket = side == 0 ? partner : old;
            const QByteArray push = recordsPush((side == 0 ? "n" : "o") + QByteArray::number(run) + "-", records);
            QByteArray received;
            const auto connection = QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                                                     [&]() { received += socket.readAll(); });
            QElapsedTimer total;
            bool ok = false;
            QTimer writer;
            writeAsANetworkBringsIt(&writer, &socket, push);
            const double stall = longestStallMs(
                [&]() {
                    total.start();
                    writer.start();
                },
                [&]() { return received.contains("-REQUEST ATTACHMENTS\n") || received.contains("FAILED"); }, &ok);
            const double totalMs = total.nsecsElapsed() / 1e6;
            QObject::disconnect(connection);
            QVERIFY(ok && received.contains("-REQUEST ATTACHMENTS\n"));
            (side == 0 ? stallNew : stallOld).push_back(stall);
            (side == 0 ? totalNew : totalOld).push_back(totalMs);
            qInfo("run %d %s: longest stall %.1f ms, push answered after %.1f ms", run,
                  side == 0 ? "server (worker apply)" : "window-thread apply (before)", stall, totalMs);
        }
    }
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select count(*) from aiitems where uid like 'n0-%'") && q.next());
    QCOMPARE(q.value(0).toInt(), records);
    qInfo("250,000 records: longest stall median %.1f ms (worker apply) vs %.1f ms (window-thread apply); "
          "answered after %.1f ms vs %.1f ms (target: stall under 100 ms)",
          BenchTiming::median(stallNew), BenchTiming::median(stallOld), BenchTiming::median(totalNew),
          BenchTiming::median(totalOld));
    std::system("cat /proc/loadavg");
    TestDatabase::closeMaster();
}

// A partner's push of 10,000 records for rows it was sent before (each with
// another priority), applied by the document engine, when 1,000 of the rows
// were renamed on the desktop since (each merged column by column against
// the partner's base copy and logged again) against the same push with no
// desktop change pending. Each run works on rows of its own, made, synced
// and changed before its clock starts; runs alternate. Target 2x.
void BenchWifiPush::pushMergedWithDesktopChanges()
{
    const int records = 10000;
    const int pending = records / 10;
    QSqlDatabase db = TestDatabase::openFreshMaster();
    QVERIFY(db.isOpen());
    std::system("cat /proc/loadavg");
    const QDateTime start(QDate(2027, 1, 5), QTime(8, 0), Qt::UTC);
    std::vector<double> merged, plain, logTimes;
    const int runs = 5;
    for (int run = 0; run <= runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            const bool withChanges = (run + side) % 2 == 0;
            const QString prefix = QStringLiteral("%1%2-").arg(withChanges ? "m" : "n").arg(run);
            const QString partner = QStringLiteral("Bench ") + prefix;
            const QDateTime synced = start.addSecs((run * 2 + side) * 600);
            // The rows, sent to the partner at its last sync.
            XAClock::setFixedNow(synced);
            QStringList uids;
            db.transaction();
            QSqlQuery row(db);
            row.prepare("insert into aiitems (uid, name, aiprojects_uid, priority) values (?, ?, 'GLOBAL INBOX', 1)");
            for (int i = 0; i < records; ++i) {
                uids << prefix + QString::number(i);
                row.addBindValue(uids.last());
                row.addBindValue(QStringLiteral("Task %1").arg(i));
                QVERIFY(row.exec());
            }
            QVERIFY(XASyncBaseCopy::storePartnerRows(db, partner, "aiitems", &uids));
            QSqlQuery sync(db);
            sync.prepare("insert into aisync (syncpartner, lastsync, success) values (?, ?, 'YES')");
            sync.addBindValue(partner);
            sync.addBindValue(SyncDocumentEngine::syncTimeText(synced));
            QVERIFY(sync.exec());
            QVERIFY(db.commit());
            // Renamed on the desktop since, as the program writes it.
            XAClock::setFixedNow(synced.addSecs(60));
            if (withChanges) {
                db.transaction();
                const QStringList renamed = uids.mid(0, pending);
                QSqlQuery rename(db);
                rename.prepare("update aiitems set name=name || ' (desktop)' where uid in "
                               "(select value from json_each(?))");
                rename.addBindValue(Json::stringArray(renamed));
                QVERIFY(rename.exec());
                // The change-log rows, each row's column times noted.
                bool logged = false;
                const double logMs = BenchTiming::elapsedMs([&] {
                    logged = XADBHelper::addChangeRowsForUIDsInTransaction(db, "UPDATE", "aiitems", renamed, nullptr);
                });
                QVERIFY(logged);
                if (run > 0)
                    logTimes.push_back(logMs);
                QVERIFY(db.commit());
            }
            // The partner's push: every row with another priority.
            QString text = "<SYNC><INSERT_UPDATE><aiitems>\n";
            for (int i = 0; i < records; ++i)
                text += QStringLiteral("<RECORD uid=\"%1\" name=\"Task %2\" aiprojects_uid=\"GLOBAL INBOX\" "
                                       "priority=\"3\"/>\n")
                            .arg(uids.at(i))
                            .arg(i);
            text += "</aiitems></INSERT_UPDATE></SYNC>\n";
            const SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
            QVERIFY(doc.ok);
            XAClock::setFixedNow(synced.addSecs(120));
            SyncDocumentEngine engine;
            engine.setDatabase(db);
            bool applied = false;
            const double ms = BenchTiming::elapsedMs(
                [&] { applied = engine.apply(doc, partner, SyncDocumentEngine::syncTimeText(synced.addSecs(120))); });
            QVERIFY(applied);
            QSqlQuery check(db);
            QVERIFY(check.exec(QStringLiteral("select count(*) from aiitems where uid like '%1%' and priority=3 and "
                                              "name like '%(desktop)'")
                                   .arg(prefix))
                    && check.next());
            QCOMPARE(check.value(0).toInt(), withChanges ? pending : 0);
            if (run > 0)
                (withChanges ? merged : plain).push_back(ms);
        }
    }
    XAClock::setFixedNow(QDateTime());
    const double m = BenchTiming::median(merged);
    const double p = BenchTiming::median(plain);
    qInfo("push of %d records, %d of them with desktop changes merged: %.1f ms; with none pending: %.1f ms; "
          "ratio %.2f (target at most 2)",
          records, pending, m, p, p > 0 ? m / p : 0.0);
    qInfo("the change-log rows of the %d renamed rows with partner base copies (column times noted): %.1f ms", pending,
          BenchTiming::median(logTimes));
    std::system("cat /proc/loadavg");
    TestDatabase::closeMaster();
}

// The same push of 250,000 records to the real main window's server, the
// Inbox on screen: the longest stall of the window's thread from the first
// byte sent until the list on screen holds the pushed tasks (the apply,
// the exchange's end, the library and the list read again; from the
// second run on with a task of the list selected), and the time until
// then. Target: no stall of 100 ms or more.
void BenchWifiPush::windowStallUntilTheListShowsAPush()
{
    const int records = 250000;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    std::system("cat /proc/loadavg");
    QSettings().setValue("firstRunDialog5Disabled", 1);
    QSettings().setValue("wifiSyncPairedPartners", QStringList{"Bench@127.0.0.1"});
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    setMyDayViewHooks(myDayWindowHooks());
    registerProgramQmlTypes();
    MainWindowQMLIntegrated *controller = startBenchMainWindow(60000);
    QVERIFY(controller && controller->actionDockWidget());
    AIActionDockWidget *dock = controller->actionDockWidget();
    dock->reloadItemsBySelection(QStringLiteral("GLOBAL INBOX"), true, 0, 0, -1, QString(), 0);
    controller->createSyncServer();
    SyncServer *server = controller->syncServer();
    QVERIFY(server && server->startListening(QHostAddress::LocalHost, 0));
    QTcpSocket partner;
    partner.connectToHost(QHostAddress::LocalHost, server->serverPort());
    QVERIFY(partner.waitForConnected(60000));

    const int runs = 2;
    std::vector<double> stallShown, stallAfter, answeredMs, shownMs;
    for (int run = 0; run < runs; ++run) {
        // A task the user had selected stays selected in the new list
        // (its place found among all the rows).
        if (run > 0)
            controller->actionMapWidget()->selectItemByUID(QStringLiteral("w%1-%2").arg(run - 1).arg(records / 2),
                                                           false);
        QVERIFY(sendAndWait(partner, "+GET SYNC Bench\n", "\n-GET SYNC\n"));
        const QByteArray prefix = "w" + QByteArray::number(run) + "-";
        const QByteArray push = recordsPush(prefix, records);
        const QString last = QString::fromLatin1(prefix) + QString::number(records - 1);
        QByteArray received;
        const auto connection =
            QObject::connect(&partner, &QTcpSocket::readyRead, &partner, [&]() { received += partner.readAll(); });
        QElapsedTimer total;
        double answered = -1;
        bool ended = false;
        QTimer writer;
        writeAsANetworkBringsIt(&writer, &partner, push);
        // The partner ends the exchange once its push is answered.
        QTimer partnerSide;
        partnerSide.setInterval(1);
        QObject::connect(&partnerSide, &QTimer::timeout, &partner, [&]() {
            if (answered < 0 && received.contains("-REQUEST ATTACHMENTS\n")) {
                answered = total.nsecsElapsed() / 1e6;
                received.clear();
                partner.write("+GET ATTACHMENTS\n");
            } else if (answered >= 0 && !ended && received.contains("+PUSH ATTACHMENTS\n")) {
                ended = true;
                partner.write("-PUSH ATTACHMENTS\n");
            }
        });
        bool ok = false;
        const auto shown = [&]() {
            ActionModel *model = dock->model();
            AIActionMapWidget *map = controller->actionMapWidget();
            return ended && !dock->listReadPending() && map && !map->libraryReadPending() && model
                && model->indexForUID(last, QString()).isValid();
        };
        const double longest = longestStallMs(
            [&]() {
                total.start();
                writer.start();
                partnerSide.start();
            },
            shown, &ok);
        const double shownAfter = total.nsecsElapsed() / 1e6;
        partnerSide.stop();
        QObject::disconnect(connection);
        QVERIFY(ok);
        // What the window does right after (the old list let go, the
        // heap's trim): the second after the list shows.
        QElapsedTimer after;
        const double tail = longestStallMs([&]() { after.start(); }, [&]() { return after.elapsed() >= 1000; }, &ok);
        stallShown.push_back(longest);
        stallAfter.push_back(tail);
        answeredMs.push_back(answered);
        shownMs.push_back(shownAfter);
        qInfo("run %d: answered after %.1f ms, list shown after %.1f ms; longest stall %.1f ms, in the second "
              "after %.1f ms", run, answered, shownAfter, longest, tail);
        // The server closed the exchange: the next run connects again.
        QTRY_VERIFY_WITH_TIMEOUT(partner.state() == QAbstractSocket::UnconnectedState, 60000);
        partner.connectToHost(QHostAddress::LocalHost, server->serverPort());
        QVERIFY(partner.waitForConnected(60000));
    }
    qInfo("250,000 records to the main window, Inbox shown: longest stall until the list shows them %.1f ms "
          "(median; longest of the runs %.1f ms, in the second after %.1f ms), shown after %.1f ms, answered after "
          "%.1f ms (target: stall under 100 ms)",
          BenchTiming::median(stallShown), *std::max_element(stallShown.begin(), stallShown.end()),
          *std::max_element(stallAfter.begin(), stallAfter.end()), BenchTiming::median(shownMs),
          BenchTiming::median(answeredMs));
    // The library's step alone over the 500,000 tasks now stored, in turns:
    // read on the window (a plain reload) and with the counts read on the
    // worker (what a sync or an import does).
    AIActionMapWidget *map = controller->actionMapWidget();
    std::vector<double> onWindow, withWorker;
    QSqlQuery write(QSqlDatabase::database("MASTER"));
    for (int turn = 0; turn < 3; ++turn) {
        // A write before each reading, as a sync brings (no count kept).
        QVERIFY(write.exec(QStringLiteral("insert into aiitems (uid, name, aiprojects_uid) values ('lib%1a', 'a', "
                                          "'GLOBAL INBOX')").arg(turn)));
        bool ok = false;
        bool started = false;
        onWindow.push_back(longestStallMs(
            [&]() {
                map->reloadLibrary();
                started = true;
            },
            [&]() { return started; }, &ok));
        QVERIFY(write.exec(QStringLiteral("insert into aiitems (uid, name, aiprojects_uid) values ('lib%1b', 'b', "
                                          "'GLOBAL INBOX')").arg(turn)));
        started = false;
        withWorker.push_back(longestStallMs(
            [&]() {
                map->reloadLibraryAfterOutsideChange();
                started = true;
            },
            [&]() { return started && !map->libraryReadPending(); }, &ok));
        QVERIFY(ok);
    }
    qInfo("the library read again over 500,000 tasks: longest stall on the window %.1f ms, with the counts read "
          "on the worker %.1f ms (medians of 3)",
          BenchTiming::median(onWindow), BenchTiming::median(withWorker));
    std::system("cat /proc/loadavg");
}

// A paired partner's push of one value of 42 MB (longer than any value a
// document may hold: refused on the worker): the longest stall of the
// window's thread from the first byte until the connection ends. Target:
// under 100 ms.
void BenchWifiPush::windowStallOfALongValue()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    SyncServer server;
    server.setDatabase(QSqlDatabase::database("MASTER"));
    QSettings().setValue("wifiSyncPairedPartners", QStringList{"Bench@127.0.0.1"});
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray push = "+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"v1\" name=\"Long\" comment=\"" +
                            QByteArray(42 * 1000 * 1000, 'x') +
                            "\" aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n";
    std::vector<double> stalls;
    for (int run = 0; run < 3; ++run) {
        QTcpSocket partner;
        partner.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(partner.waitForConnected(60000));
        QVERIFY(sendAndWait(partner, "+GET SYNC Bench\n", "\n-GET SYNC\n"));
        QTimer writer;
        writeAsANetworkBringsIt(&writer, &partner, push);
        bool ok = false;
        const double stall = longestStallMs([&]() { writer.start(); },
                                            [&]() { return partner.state() == QAbstractSocket::UnconnectedState; }, &ok);
        QVERIFY(ok);
        stalls.push_back(stall);
        qInfo("run %d: a value of 42 MB, longest stall %.1f ms until the connection ended", run, stall);
    }
    QSqlQuery stored(QSqlDatabase::database("MASTER"));
    QVERIFY(stored.exec("select count(*) from aiitems where uid='v1'") && stored.next());
    QCOMPARE(stored.value(0).toInt(), 0);
    qInfo("a value of 42 MB: longest stall median %.1f ms (target under 100 ms)", BenchTiming::median(stalls));
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchWifiPush)
#include "bench_wifipush.moc"
