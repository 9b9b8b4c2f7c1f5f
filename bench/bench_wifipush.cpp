// A Wi-Fi partner's push of 128,000 lines, from the first line sent to the
// server's answer, against the same bytes read line by line by a bare
// socket server in the same process and answered at their end. Two pushes:
// one whose document stores nothing (the server's own line handling and
// reading), and one of 128,000 tasks, against the bare reader plus the same
// rows written with bound inserts in one transaction. Both sides take their
// bytes through loopback sockets of the same event loop.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "BenchTiming.h"
#include "sync/SyncServer.h"

#include <QSqlQuery>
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
} // namespace

class BenchWifiPush : public QObject
{
    Q_OBJECT
private slots:
    void pushAgainstLineReading_data();
    void pushAgainstLineReading();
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

QUENMARK_TEST_MAIN(BenchWifiPush)
#include "bench_wifipush.moc"
