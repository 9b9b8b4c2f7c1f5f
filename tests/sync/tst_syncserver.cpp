// The Wi-Fi sync server against a partner played by the test over
// 127.0.0.1: nothing is served before the user allows the partner, a whole
// exchange (pairing code, change document, pushed document, attachments,
// end), a paired partner coming back from its address and from another,
// names and values of pushed records kept out of the statements, and one
// exchange at a time.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "core/XATheme.h"
#include "sync/AIAlertViewer.h"
#include "sync/SyncDocumentReader.h"
#include "sync/SyncServer.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {
QVariant one(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

bool exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    return q.exec(sql);
}

QString b64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The partner device: a socket on 127.0.0.1 (or from another loopback address).
struct Partner {
    QTcpSocket socket;
    QByteArray received;
    bool connectTo(quint16 port, const QString &from = QString())
    {
        if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
            return false;
        QObject::connect(&socket, &QTcpSocket::readyRead, [this]() { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(60000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Everything received up to and including the marker (taken out of the buffer).
    QByteArray until(const QByteArray &marker)
    {
        if (!QTest::qWaitFor([&]() { return received.contains(marker); }, 60000))
            return QByteArray();
        const int end = received.indexOf(marker) + marker.size();
        const QByteArray part = received.left(end);
        received.remove(0, end);
        return part;
    }
    bool closedByServer()
    {
        return QTest::qWaitFor([&]() { return socket.state() == QAbstractSocket::UnconnectedState; }, 60000);
    }
};

QDomElement child(const QDomElement &e, const QString &name)
{
    return e.firstChildElement(name);
}
} // namespace

class TestSyncServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unpairedPeersAreNotServed();
    void wholeExchange();
    void pairedPartnerComesBack();
    void pushedNamesStayOutOfStatements();
    void oneExchangeAtATime();
    void hostileDocuments_data();
    void hostileDocuments();
    void documentReaderKeepsOrder();
    void waitingPeerIsNotBuffered();
    void longPushIsTakenLineByLine();
    void screenshots();

private:
    // Answers the pairing window: 1 allow, 0 deny, -1 leave it open.
    void answerWith(int answer);

    SyncServer *_server = nullptr;
    QStringList _asked;
};

void TestSyncServer::init()
{
    TestDatabase::openFreshMaster();
    SyncServer::forgetPairings();
    _server = new SyncServer(this);
    _server->setDatabase(QSqlDatabase::database("MASTER"));
    QVERIFY(_server->listen(QHostAddress::LocalHost, 0));
    _asked.clear();
    answerWith(1);
}

void TestSyncServer::cleanup()
{
    delete _server;
    _server = nullptr;
    SyncServer::forgetPairings();
}

void TestSyncServer::answerWith(int answer)
{
    _server->setPairingPrompt([this, answer](const QString &partner, const QString &address, const QString &code) {
        _asked << QStringList{partner, address, code}.join('|');
        if (answer >= 0)
            QTimer::singleShot(10, _server, [this, answer]() { _server->answerPairing(answer == 1); });
    });
}

void TestSyncServer::unpairedPeersAreNotServed()
{
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Secret', 'GLOBAL INBOX')"));
    // Denied by the user: the connection closes and nothing was sent.
    answerWith(0);
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Mallory\n");
        QVERIFY(p.closedByServer());
        QVERIFY(p.received.isEmpty());
    }
    QCOMPARE(_asked, QStringList{"Mallory|127.0.0.1|"});
    // Any other command before pairing is refused without asking.
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+PUSH SYNC\n<SYNC><DELETE><aiitems><RECORD uid=\"t1\"/></aiitems></DELETE></SYNC>\n-PUSH SYNC\n");
        QVERIFY(p.closedByServer());
    }
    QCOMPARE(_asked.size(), 1);
    QCOMPARE(_server->refusedConnections(), 2);
    // A long line without an end, or silence, before pairing ends the connection.
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send(QByteArray(SyncServer::kMaxUnpairedLine + 10, 'x'));
        QVERIFY(p.closedByServer());
    }
    SyncServer::unpairedIdleMs = 100;
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        QVERIFY(p.closedByServer());
    }
    SyncServer::unpairedIdleMs = 120000;
    QCOMPARE(_server->refusedConnections(), 4);
    QCOMPARE(_asked.size(), 1);
    QCOMPARE(one("select name from aiitems where uid='t1'").toString(), QStringLiteral("Secret"));
    QCOMPARE(one("select count(*) from aisync").toInt(), 0);
    QVERIFY(SyncServer::pairedPartners().isEmpty());
}

void TestSyncServer::wholeExchange()
{
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9), Qt::UTC));
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, comment) values "
                 "('t1', 'Buy milk', 'GLOBAL INBOX', null), ('t2', 'Old', 'GLOBAL INBOX', 'x'), "
                 "('t3', 'Gone', 'GLOBAL INBOX', null)"));
    QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                 "('a1', 't1', 'https://example.org', 'URL', null), ('a2', 't1', 'photo.png', 'FILE', 'iVBOR'), "
                 "('a3', 't2', 'plan.pdf', 'FILE', 'JVBER')"));
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));

    // The code of the pairing goes to the partner and into the window.
    p.send("+FIRST SYNC\n");
    const QByteArray first = p.until("\n-FIRST SYNC ");
    QVERIFY(!first.isEmpty());
    const QByteArray codeLine = p.until("\n");
    QVERIFY(QRegularExpression("^\\d{4}\n$").match(QString::fromLatin1(codeLine)).hasMatch());
    QTRY_COMPARE(_asked.size(), 1);
    QCOMPARE(_asked.first(), "|127.0.0.1|" + QString::fromLatin1(codeLine.trimmed()));

    // The change document: every table (predecessors always empty), values
    // in Base64, empty nullable columns, attachments with content listed.
    p.send("+GET SYNC Anna's phone\n");
    const QByteArray document = p.until("\n-GET SYNC\n");
    QVERIFY(document.startsWith("<!DOCTYPE SYNC>"));
    QDomDocument doc;
    QVERIFY(doc.setContent(document.left(document.size() - int(strlen("\n-GET SYNC\n")))));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.attribute("Sender"), QStringLiteral("ME"));
    QCOMPARE(root.attribute("Version"), QStringLiteral("1.1"));
    QStringList tables;
    for (QDomElement t = child(root, "INSERT_UPDATE").firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
        tables << t.tagName();
    QCOMPARE(tables, SyncServer::syncTables());
    QVERIFY(!child(child(root, "INSERT_UPDATE"), "aiitempredecessor").hasChildNodes());
    QDomElement milk;
    for (QDomElement r = child(child(root, "INSERT_UPDATE"), "aiitems").firstChildElement(); !r.isNull();
         r = r.nextSiblingElement())
        if (r.attribute("uid") == b64("t1"))
            milk = r;
    QVERIFY(!milk.isNull());
    QCOMPARE(milk.attribute("name"), b64("Buy milk"));
    QVERIFY(milk.hasAttribute("completed_dt") && milk.attribute("completed_dt").isEmpty());
    QVERIFY(!milk.hasAttribute("comment"));
    QStringList links;
    for (QDomElement r = child(child(root, "INSERT_UPDATE"), "aiattachments").firstChildElement(); !r.isNull();
         r = r.nextSiblingElement())
        links << r.attribute("uid");
    QCOMPARE(links, QStringList{b64("a1")});
    QStringList listed;
    for (QDomElement r = child(child(root, "ATTACHMENT_LIST"), "ATTACHMENT_UID_LIST").firstChildElement();
         !r.isNull(); r = r.nextSiblingElement())
        listed << r.attribute("uid");
    QCOMPARE(listed, (QStringList{"a2", "a3"}));
    QCOMPARE(_server->pendingAttachments(), (QStringList{"a2", "a3"}));

    // The partner's document, as it arrives: lines without their breaks.
    p.send("+PUSH SYNC\n<SYNC Sender=\"PHONE\">\n<DELETE><aiitems><RECORD uid=\"t3\"/><RECORD uid=\"nope\"/></aiitems>"
           "</DELETE>\n<INSERT_UPDATE><aiitems>\n<RECORD uid=\"p1\" id=\"99\" name=\"It's new\" "
           "aiprojects_uid=\"GLOBAL INBOX\" start_dt=\"\" comment=\"\"/>\n<RECORD uid=\"t2\" name=\"Renamed\"/>\n"
           "</aiitems></INSERT_UPDATE>\n<ATTACHMENT_LIST><ATTACHMENT_UID_LIST><RECORD uid=\"" +
           b64("a3").toLatin1() + "\"/></ATTACHMENT_UID_LIST></ATTACHMENT_LIST>\n</SYNC>\n-PUSH SYNC\n");
    QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("It's new"));
    QVERIFY(one("select start_dt from aiitems where uid='p1'").isNull());
    QCOMPARE(one("select comment from aiitems where uid='p1'").toString(), QString(""));
    QVERIFY(one("select id from aiitems where uid='p1'").toInt() != 99);
    QCOMPARE(one("select name from aiitems where uid='t2'").toString(), QStringLiteral("Renamed"));
    QCOMPARE(one("select comment from aiitems where uid='t2'").toString(), QStringLiteral("x"));
    QCOMPARE(one("select count(*) from aiitems where uid='t3'").toInt(), 0);
    // What the partner sent is not logged for sending back.
    QCOMPARE(one("select count(*) from aisynclog where uid in ('p1','t2','t3')").toInt(), 0);
    // The partner named a3 (in Base64): only a2 is still to send.
    QCOMPARE(_server->pendingAttachments(), QStringList{"a2"});

    p.send("+GET ATTACHMENTS\n");
    const QByteArray attachment = p.until("-GETNEXT ATTACHMENT\n");
    QVERIFY(attachment.contains(b64("iVBOR").toLatin1()));
    p.send("+GET ATTACHMENTS\n");
    QVERIFY(!p.until("-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n").isEmpty());

    // A pushed attachment whose end marker the network split, sharing the
    // line with the document's end.
    p.send("<SYNC><INSERT_UPDATE><aiattachments><RECORD uid=\"a9\" itemuid=\"p1\" att_type=\"FILE\" "
           "attachment=\"QUJD\"/></aiattachments></INSERT_UPDATE></SYNC>-PUSHNEXT ATTA");
    QTest::qWait(50);
    p.send("CHMENT\n");
    QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select attachment from aiattachments where uid='a9'").toString(), QStringLiteral("QUJD"));

    p.send("-PUSH ATTACHMENTS\n");
    QVERIFY(p.closedByServer());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(one("select lastsync from aisync where syncpartner=?", {"Anna's phone"}).toString(),
             QStringLiteral("2024-03-03 14:05:09 +0000"));
    QCOMPARE(SyncServer::pairedPartners(), QStringList{"Anna's phone@127.0.0.1"});
    XAClock::setFixedNow(QDateTime());
}

void TestSyncServer::pairedPartnerComesBack()
{
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Before', 'GLOBAL INBOX')"));
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        p.send("+PUSH SYNC\n<SYNC/>\n-PUSH SYNC\n");
        QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
        p.send("+GET ATTACHMENTS\n");
        QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
        p.send("-PUSH ATTACHMENTS\n");
        QVERIFY(p.closedByServer());
    }
    QCOMPARE(_asked.size(), 1);
    // From the same address the partner is served without asking; the
    // document holds only what changed since.
    QVERIFY(exec("insert into aisynclog (changetype, tablename, uid, dts) values "
                 "('INSERT', 'aiitems', 't2', '2999-01-01 00:00:00 +0000')"));
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t2', 'After', 'GLOBAL INBOX')"));
    answerWith(0);
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        const QByteArray document = p.until("\n-GET SYNC\n");
        QVERIFY(document.contains(b64("After").toLatin1()));
        QVERIFY(!document.contains(b64("Before").toLatin1()));
    }
    QTRY_VERIFY(!_server->isServing());
    QCOMPARE(_asked.size(), 1);
    // The same name from another address is a new partner: asked, denied.
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort(), "127.0.0.2"));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(p.closedByServer());
        QVERIFY(p.received.isEmpty());
    }
    QCOMPARE(_asked.last(), QStringLiteral("Tablet|127.0.0.2|"));
}

void TestSyncServer::pushedNamesStayOutOfStatements()
{
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Keep', 'GLOBAL INBOX')"));
    _server->setSyncPartnerName("x");
    const bool applied = _server->processPushedDocument(
        "<SYNC><INSERT_UPDATE>"
        "<aiitems><RECORD uid=\"t1\" name=\"Kept'); drop table aiitems; --\" nosuchcolumn=\"1\" "
        "flagged=\"1 where 1=1; --\"/></aiitems>"
        "<sqlite_master><RECORD uid=\"x\" name=\"y\"/></sqlite_master>"
        "<aiitempredecessor><RECORD uid=\"r1\"/></aiitempredecessor>"
        "</INSERT_UPDATE><DELETE><aiitems where=\"1\"><RECORD uid=\"' or '1'='1\"/></aiitems></DELETE></SYNC>",
        "x");
    QVERIFY(applied);
    QCOMPARE(one("select count(*) from aiitems where uid='t1'").toInt(), 1);
    QCOMPARE(one("select name from aiitems where uid='t1'").toString(), QStringLiteral("Kept'); drop table aiitems; --"));
    QCOMPARE(one("select flagged from aiitems where uid='t1'").toString(), QStringLiteral("1 where 1=1; --"));
    // Not a sync document: nothing applied, nothing recorded.
    QVERIFY(!_server->processPushedDocument("<OTHER/>", "y"));
    QVERIFY(!_server->processPushedDocument("<SYNC>", "y"));
    QCOMPARE(one("select count(*) from aisync where syncpartner='y'").toInt(), 0);
    QCOMPARE(one("select count(*) from aisync where syncpartner='x'").toInt(), 1);
}

void TestSyncServer::oneExchangeAtATime()
{
    answerWith(-1);
    Partner first;
    QVERIFY(first.connectTo(_server->serverPort()));
    first.send("+FIRST SYNC\n");
    QVERIFY(!first.until("\n-FIRST SYNC ").isEmpty());
    QTRY_VERIFY(_server->isWaitingForPairing());
    Partner second;
    QVERIFY(second.connectTo(_server->serverPort()));
    QVERIFY(second.closedByServer());
    QCOMPARE(_server->refusedConnections(), 1);
    // The first partner leaves before the answer: the question is withdrawn.
    first.socket.disconnectFromHost();
    QTRY_VERIFY(!_server->isWaitingForPairing());
    _server->answerPairing(true);
    QVERIFY(SyncServer::pairedPartners().isEmpty());
}

// Documents a partner could push to take the program down or fill its
// memory: each is refused with its reason, nothing is applied or recorded.
void TestSyncServer::hostileDocuments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const int deep = 50000;
    QTest::newRow("nested 50,000 deep") << QString("<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"t1\">" +
                                                   QString("<x>").repeated(deep) + QString("</x>").repeated(deep) +
                                                   "</RECORD></aiitems></INSERT_UPDATE></SYNC>")
                                        << "nest deeper";
    QTest::newRow("nested, never closed") << QString("<SYNC>" + QString("<x>").repeated(deep)) << "nest deeper";
    QString laughs = "<!DOCTYPE SYNC [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        laughs += QString("<!ENTITY %1 \"%2\">").arg(QChar('a' + i)).arg(QString("&%1;").arg(QChar('a' + i - 1)).repeated(10));
    laughs += "]><SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"t1\" name=\"&j;\"/></aiitems></INSERT_UPDATE></SYNC>";
    QTest::newRow("entity expansion") << laughs << "entity";
    QTest::newRow("wrong root") << QString("<OTHER><INSERT_UPDATE/></OTHER>") << "wrong document root";
    QTest::newRow("not well-formed") << QString("<SYNC><INSERT_UPDATE></SYNC>") << "line 1";
    QTest::newRow("empty") << QString() << "";
}

void TestSyncServer::hostileDocuments()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Keep', 'GLOBAL INBOX')"));
    const SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
    QVERIFY(!doc.ok);
    QVERIFY2(doc.error.contains(reason, Qt::CaseInsensitive), qPrintable(doc.error));
    QVERIFY(doc.tables.isEmpty());
    QVERIFY(!_server->processPushedDocument(text, "x"));
    QCOMPARE(one("select name from aiitems where uid='t1'").toString(), QStringLiteral("Keep"));
    QCOMPARE(one("select count(*) from aisync").toInt(), 0);
}

// The reader keeps the document's order of tables and of attributes.
void TestSyncServer::documentReaderKeepsOrder()
{
    const SyncDocumentReader::Document doc = SyncDocumentReader::read(
        "<!DOCTYPE SYNC><SYNC Sender=\"PHONE\"><DELETE><aiitems><RECORD uid=\"d1\"/></aiitems></DELETE>"
        "<INSERT_UPDATE><aiprojects/><aiitems><RECORD uid=\"u1\" name=\"a &amp; b\" start_dt=\"\"/></aiitems>"
        "</INSERT_UPDATE><ATTACHMENT_LIST><ATTACHMENT_UID_LIST><RECORD uid=\"a1\"/><RECORD/></ATTACHMENT_UID_LIST>"
        "<OTHER><RECORD uid=\"no\"/></OTHER></ATTACHMENT_LIST><UNKNOWN><aiitems><RECORD uid=\"no\"/></aiitems>"
        "</UNKNOWN></SYNC>");
    QVERIFY2(doc.ok, qPrintable(doc.error));
    QCOMPARE(doc.tables.size(), 3);
    QVERIFY(doc.tables.at(0).deletes);
    QCOMPARE(doc.tables.at(0).records.at(0).value("uid"), QStringLiteral("d1"));
    QCOMPARE(doc.tables.at(1).name, QStringLiteral("aiprojects"));
    QVERIFY(doc.tables.at(1).records.isEmpty());
    const SyncDocumentReader::Record &r = doc.tables.at(2).records.at(0);
    QCOMPARE(r.attributes.size(), 3);
    QCOMPARE(r.attributes.at(1), qMakePair(QString("name"), QString("a & b")));
    QVERIFY(r.has("start_dt") && r.value("start_dt").isEmpty());
    QCOMPARE(doc.attachmentUids, QStringList{"a1"});
}

// A device that asks to pair and then streams is not waited for; a
// question ends after its time or when the device leaves; a device whose
// question ended so is not asked again at once, another device is.
void TestSyncServer::waitingPeerIsNotBuffered()
{
    answerWith(-1);
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+FIRST SYNC\n");
    QTRY_VERIFY_WITH_TIMEOUT(_server->isWaitingForPairing(), 60000);
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 64; ++i) // 4 MiB offered
        p.socket.write(chunk);
    QVERIFY(p.closedByServer());
    QVERIFY(!_server->isWaitingForPairing());
    QCOMPARE(_asked.size(), 1);

    // The same device at once: refused without a question.
    Partner again;
    QVERIFY(again.connectTo(_server->serverPort()));
    again.send("+FIRST SYNC\n");
    QVERIFY(again.closedByServer());
    QVERIFY(!again.received.contains("-FIRST SYNC"));
    QCOMPARE(_asked.size(), 1);

    // Another device is asked; nobody answers, the question ends after its time.
    SyncServer::pairingAnswerMs = 200;
    Partner other;
    QVERIFY(other.connectTo(_server->serverPort(), "127.0.0.3"));
    other.send("+FIRST SYNC\n");
    QTRY_COMPARE_WITH_TIMEOUT(_asked.size(), 2, 60000);
    QVERIFY(other.closedByServer());
    QVERIFY(!_server->isWaitingForPairing());
    SyncServer::pairingAnswerMs = 120000;

    // A device that leaves before the answer withdraws the question.
    Partner leaving;
    QVERIFY(leaving.connectTo(_server->serverPort(), "127.0.0.4"));
    leaving.send("+GET SYNC Phone\n");
    QTRY_COMPARE_WITH_TIMEOUT(_asked.size(), 3, 60000);
    leaving.socket.abort();
    QTRY_VERIFY_WITH_TIMEOUT(!_server->isWaitingForPairing(), 60000);
    QVERIFY(SyncServer::pairedPartners().isEmpty());
}

// A push of many lines, with the end marker of an attachment split over two
// lines: every line is taken once, the document arrives whole.
void TestSyncServer::longPushIsTakenLineByLine()
{
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Laptop\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    QByteArray push = "+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems>\n";
    const int lines = 20000;
    for (int i = 0; i < lines; ++i)
        push += "<RECORD uid=\"p" + QByteArray::number(i) + "\" name=\"Task " + QByteArray::number(i) +
                "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n";
    push += "</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n";
    p.send(push);
    QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select count(*) from aiitems where uid like 'p%'").toInt(), lines);
    QCOMPARE(one("select name from aiitems where uid='p19999'").toString(), QStringLiteral("Task 19999"));
    p.send("+GET ATTACHMENTS\n");
    QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    p.send("<SYNC><INSERT_UPDATE><aiattachments><RECORD uid=\"a7\" itemuid=\"p1\" att_type=\"FILE\" "
           "attachment=\"QUJD\"/></aiattachments></INSERT_UPDATE></SYNC>\n-PUSHNEXT\n ATTACHMENT\n");
    QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select attachment from aiattachments where uid='a7'").toString(), QStringLiteral("QUJD"));
    p.send("-PUSH ATTACHMENTS\n");
    QVERIFY(p.closedByServer());
}

// The pairing window (written under X only).
void TestSyncServer::screenshots()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("pictures are taken under X");
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    AIAlertViewer alert;
    QSignalSpy allowed(&alert, &AIAlertViewer::allowed);
    alert.showPairing("New Sync Partner",
                      "To authorize the new sync partner enter the confirmation code: 0427\n\n"
                      "\"Anna's phone\" at 192.168.1.23 asks to sync with this computer.",
                      "0427");
    QVERIFY(QTest::qWaitForWindowExposed(&alert, 60000));
    QVERIFY(alert.errors().isEmpty());
    QTest::qWait(300);
    QVERIFY(alert.grabWindow().save("pairing-window.png"));
    QQuickItem *allow = alert.rootObject()->findChild<QQuickItem *>("alertAllowButton");
    QVERIFY(allow);
    QMetaObject::invokeMethod(allow, "clicked");
    QCOMPARE(allowed.count(), 1);
    QVERIFY(!alert.isVisible());
}

QUENMARK_TEST_MAIN(TestSyncServer)
#include "tst_syncserver.moc"
