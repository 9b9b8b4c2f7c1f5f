// The Wi-Fi sync server against a partner played by the test over
// 127.0.0.1: nothing is served before the user allows the partner, a whole
// exchange (pairing code, change document, pushed document, attachments,
// end), a paired partner coming back from its address and from another,
// names and values of pushed records kept out of the statements, one
// exchange at a time, idle limits, pushes that are not stored and never
// confirmed, the time of sync, per-connection state, forgetting a partner,
// and a partner program killed in the middle of an exchange.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "WiFiSyncPartner.h"

#include "core/XAClock.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "sync/AIAlertViewer.h"
#include "sync/SyncDocumentReader.h"
#include "store/XAFieldLimits.h"
#include "sync/SyncServer.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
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
using Partner = WiFiSyncPartner;

// The change document of goldenChangeDocument's fixture, byte for byte.
const char kGoldenDocument[] = R"xml(<!DOCTYPE SYNC>
<SYNC Sender="ME" Version="1.1">
 <INSERT_UPDATE>
  <aicontexts>
   <RECORD id="MQ==" uid="YzE=" super_uid="" subject="SG9tZQ==" type="Qw==" deleted_flag="" deleted_dt=""/>
  </aicontexts>
  <aiprojects/>
  <aiitems>
   <RECORD id="MQ==" uid="dDE=" aiprojects_uid="R0xPQkFMIElOQk9Y" name="QnV5IG1pbGs=" priority="MQ==" kanban_uid="" start_dt="" end_dt="" review_dt="" repeat="" duration="" completed_dt="" flagged="MA==" category="" delegatedto="" consulted="" informonprogress="" progresspercent="" super_uid="" task_type="" deleted_flag="" protectionlevel="" deleted_dt="" repeat_dt=""/>
  </aiitems>
  <aiprojectcontext/>
  <aiitemcontext/>
  <aiitempredecessor/>
  <aiitemprogress/>
  <aiattachments/>
 </INSERT_UPDATE>
 <DELETE>
  <aicontexts/>
  <aiprojects/>
  <aiitems>
   <RECORD uid="gone"/>
  </aiitems>
  <aiprojectcontext/>
  <aiitemcontext/>
  <aiitempredecessor/>
  <aiitemprogress/>
  <aiattachments/>
 </DELETE>
 <ATTACHMENT_LIST>
  <ATTACHMENT_UID_LIST/>
 </ATTACHMENT_LIST>
</SYNC>
)xml";

void pair(const QStringList &entries)
{
    QSettings().setValue("wifiSyncPairedPartners", entries);
}

QString lastSyncText(const QString &partner)
{
    return one("select lastsync from aisync where syncpartner=?", {partner}).toString();
}

// The rest of an exchange after "+GET SYNC": the push, no attachments, the end.
bool finishExchange(WiFiSyncPartner &p, const QByteArray &document)
{
    p.send("+PUSH SYNC\n" + document + "\n-PUSH SYNC\n");
    if (p.until("-REQUEST ATTACHMENTS\n").isEmpty())
        return false;
    for (;;) {
        p.send("+GET ATTACHMENTS\n");
        if (!QTest::qWaitFor([&]() { return p.received.contains("-GETNEXT ATTACHMENT\n") ||
                                            p.received.contains("+PUSH ATTACHMENTS\n"); },
                             60000))
            return false;
        if (!p.received.contains("-GETNEXT ATTACHMENT\n"))
            break;
        p.until("-GETNEXT ATTACHMENT\n");
    }
    if (p.until("+PUSH ATTACHMENTS\n").isEmpty())
        return false;
    p.send("-PUSH ATTACHMENTS\n");
    return p.closedByServer();
}

// Holds every pushed document's apply on the worker until released; the
// worker is never left waiting, whatever the test finds.
struct HeldApply {
    QSemaphore started;
    QSemaphore release;
    HeldApply()
    {
        SyncServer::setApplyHookForTests([this](QSqlDatabase) {
            started.release();
            release.acquire();
        });
    }
    ~HeldApply()
    {
        SyncServer::setApplyHookForTests({});
        release.release(4);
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
    void silentPartnersMakeRoom();
    void pairedPartnerIsNeverKeptOut_data();
    void pairedPartnerIsNeverKeptOut();
    void crowdThatReconnectsNeverKeepsThePartnerOut_data();
    void crowdThatReconnectsNeverKeepsThePartnerOut();
    void longApplyIsConfirmedNotCutAsSilence();
    void partnerLeavingDuringItsApply();
    void pushedValuesAreCutToTheirLimits();
    void attachmentsOfOneTaskAreBounded();
    void unstoredPushIsNeverConfirmed_data();
    void unstoredPushIsNeverConfirmed();
    void oversizedPushIsAFailedSync_data();
    void oversizedPushIsAFailedSync();
    void changeDuringExchangeGoesOutNextTime();
    void stateBelongsToTheConnection();
    void splitCharactersAndMissingLastLineEnd();
    void forgetPartner_data();
    void forgetPartner();
    void forgettingCutsTheOwnExchange_data();
    void forgettingCutsTheOwnExchange();
    void goldenChangeDocument();
    void partnerKilledMidTransfer_data();
    void partnerKilledMidTransfer();
    void pairingWindowDenies_data();
    void pairingWindowDenies();
    void screenshots();

private:
    // Answers the pairing window: 1 allow, 0 deny, -1 leave it open.
    void answerWith(int answer);

    SyncServer *_server = nullptr;
    QStringList _asked;
};

void TestSyncServer::init()
{
    SyncServer::unpairedIdleMs = 120000;
    SyncServer::unpairedSilentMs = 5000;
    SyncServer::setApplyHookForTests({});
    SyncServer::pairedIdleMs = 30000;
    SyncServer::pairingAnswerMs = 120000;
    XAClock::setFixedNow(QDateTime());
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
    SyncServer::setApplyHookForTests({});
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
    // The change document of this connection gives the time of sync.
    QVERIFY(!_server->getChangesForSyncPartner("x").isEmpty());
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
    // Wide and long records, counted in the raw text before the stream
    // reader (a push of 100,000 attributes froze the window for a minute).
    QString wide = "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"t1\"";
    for (int i = 0; i < 100000; ++i)
        wide += QString(" c%1=\"\"").arg(i);
    wide += "/></aiitems></INSERT_UPDATE></SYNC>";
    QTest::newRow("a record of 100,000 attributes") << wide << "more than 128 attributes";
    QTest::newRow("a value longer than any attachment's content")
        << QString("<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"t1\" name=\"" + QString(32 * 1024 * 1024 + 1, 'n')
                   + "\"/></aiitems></INSERT_UPDATE></SYNC>")
        << "longer than 33554432 characters";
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
    // A record as wide as the reader takes: one attribute a column, 128.
    QString widest = "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"w1\"";
    for (int i = 1; i < SyncDocumentReader::kMaxAttributes; ++i)
        widest += QString(" c%1=\"%1\"").arg(i);
    const SyncDocumentReader::Document read =
        SyncDocumentReader::read(widest + "/></aiitems></INSERT_UPDATE></SYNC>");
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.tables.at(0).records.at(0).attributes.size(), SyncDocumentReader::kMaxAttributes);
    QCOMPARE(read.tables.at(0).records.at(0).value("c127"), QStringLiteral("127"));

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

// A paired partner that stops sending, and a pairing question nobody
// answers, each end their connection; the next partner is served.
void TestSyncServer::silentPartnersMakeRoom()
{
    pair({"Tablet@127.0.0.1"});
    SyncServer::pairedIdleMs = 300;
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        QVERIFY(p.closedByServer());
        QVERIFY(!p.received.contains("REQUEST"));
    }
    QTRY_VERIFY(!_server->isServing());
    SyncServer::pairedIdleMs = 30000;

    answerWith(-1);
    SyncServer::pairingAnswerMs = 300;
    {
        Partner q;
        QVERIFY(q.connectTo(_server->serverPort(), "127.0.0.2"));
        q.send("+GET SYNC Other\n");
        QTRY_COMPARE(_asked.size(), 1);
        QVERIFY(q.closedByServer());
        QVERIFY(q.received.isEmpty());
    }
    QVERIFY(!_server->isWaitingForPairing());
    SyncServer::pairingAnswerMs = 120000;

    Partner next;
    QVERIFY(next.connectTo(_server->serverPort()));
    next.send("+GET SYNC Tablet\n");
    QVERIFY(!next.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(next, "<SYNC/>"));
    QCOMPARE(one("select count(*) from aisync where syncpartner='Tablet'").toInt(), 1);
    // Silence cost no sync record: the first connection pushed nothing.
    QCOMPARE(one("select count(*) from aisync").toInt(), 1);
}

// Devices that are not paired never keep a paired partner out: one that
// connects and stays silent, one whose pairing question stands, and more
// silent ones than may wait at once. The partner's whole exchange runs
// while they are connected; the silent ones are dropped in time.
void TestSyncServer::pairedPartnerIsNeverKeptOut_data()
{
    QTest::addColumn<QString>("others");
    QTest::addColumn<int>("count");
    QTest::newRow("one silent device") << "silent" << 1;
    QTest::newRow("a device asking to pair") << "asking" << 1;
    QTest::newRow("more silent devices than may wait") << "silent" << SyncServer::kMaxWaitingConnections + 4;
}

void TestSyncServer::pairedPartnerIsNeverKeptOut()
{
    QFETCH(QString, others);
    QFETCH(int, count);
    pair({"Tablet@127.0.0.1"});
    answerWith(-1);
    // Long enough that the silent devices are still there during the exchange.
    SyncServer::unpairedSilentMs = 120000;
    std::vector<std::unique_ptr<Partner>> devices;
    for (int i = 0; i < count; ++i) {
        devices.push_back(std::make_unique<Partner>());
        QVERIFY(devices.back()->connectTo(_server->serverPort(), QStringLiteral("127.0.0.%1").arg(10 + i)));
    }
    if (others == QLatin1String("asking")) {
        devices.front()->send("+FIRST SYNC\n");
        QVERIFY(!devices.front()->until("\n-FIRST SYNC ").isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(_server->isWaitingForPairing(), 60000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(_server->waitingConnections(), qMin(count, SyncServer::kMaxWaitingConnections),
                                  60000);
    }

    Partner tablet;
    QVERIFY(tablet.connectTo(_server->serverPort()));
    tablet.send("+GET SYNC Tablet\n");
    QVERIFY(!tablet.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(tablet, "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"From the tablet\" "
                                   "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>"));
    QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("From the tablet"));
    QVERIFY(!lastSyncText("Tablet").isEmpty());
    if (others == QLatin1String("asking")) {
        // Its question ended; it was not paired.
        QVERIFY(!_server->isWaitingForPairing());
        QVERIFY(devices.front()->closedByServer());
        QCOMPARE(SyncServer::pairedPartners(), QStringList{"Tablet@127.0.0.1"});
        return;
    }
    // Those that stay silent are dropped once their time is up.
    SyncServer::unpairedSilentMs = 200;
    Partner late;
    QVERIFY(late.connectTo(_server->serverPort(), "127.0.0.99"));
    QVERIFY(late.closedByServer());
    QVERIFY(late.received.isEmpty());
}

// Silent devices that connect again the moment they are pushed out of the
// waiting room churn it; the paired partner still gets through every time,
// whether the crowd comes from many addresses or from one.
void TestSyncServer::crowdThatReconnectsNeverKeepsThePartnerOut_data()
{
    QTest::addColumn<int>("addresses");
    QTest::newRow("50 devices from 50 addresses") << 50;
    QTest::newRow("50 devices from one address") << 1;
}

void TestSyncServer::crowdThatReconnectsNeverKeepsThePartnerOut()
{
    QFETCH(int, addresses);
    pair({"Tablet@127.0.0.1"});
    answerWith(-1);
    SyncServer::unpairedSilentMs = 120000;
    // The crowd runs on a thread of its own, so its connections pile up
    // while the server's thread is busy, as other devices' do.
    QThread thread;
    QObject crowd;
    crowd.moveToThread(&thread);
    std::atomic_int reconnects{0};
    const quint16 port = _server->serverPort();
    std::function<void(int)> connectDevice = [&](int i) {
        auto *socket = new QTcpSocket(&crowd);
        if (!socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i % addresses))))
            return;
        // Pushed out: back at once.
        QObject::connect(socket, &QTcpSocket::disconnected, &crowd, [&, i, socket]() {
            ++reconnects;
            socket->deleteLater();
            connectDevice(i);
        });
        socket->connectToHost(QHostAddress::LocalHost, port);
    };
    thread.start();
    const int devices = 50;
    QMetaObject::invokeMethod(&crowd, [&]() {
        for (int i = 0; i < devices; ++i)
            connectDevice(i);
    });
    const auto stop = qScopeGuard([&]() {
        QMetaObject::invokeMethod(
            &crowd,
            [&]() {
                for (QTcpSocket *socket : crowd.findChildren<QTcpSocket *>()) {
                    QObject::disconnect(socket, nullptr, nullptr, nullptr);
                    delete socket;
                }
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    });
    QTRY_VERIFY_WITH_TIMEOUT(reconnects > 2 * devices, 60000);
    int confirmed = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        Partner tablet;
        QVERIFY(tablet.connectTo(_server->serverPort()));
        tablet.send("+GET SYNC Tablet\n");
        QVERIFY(QTest::qWaitFor([&]() { return tablet.received.contains("\n-GET SYNC\n")
                                                || tablet.socket.state() == QAbstractSocket::UnconnectedState; },
                                60000));
        if (tablet.received.contains("\n-GET SYNC\n") && finishExchange(tablet, "<SYNC/>"))
            ++confirmed;
        // One address never holds more than a few places.
        if (addresses == 1)
            QVERIFY(_server->waitingConnections() <= SyncServer::kMaxWaitingPerAddress);
    }
    QCOMPARE(confirmed, 12);
    QVERIFY(reconnects > 4 * devices);
}

// A push whose apply takes longer than a paired partner may be silent is
// stored and confirmed (the window keeps turning meanwhile: another
// partner is told the server is busy); the partner's silence counts from
// the answer, so one that then stays silent is dropped.
void TestSyncServer::longApplyIsConfirmedNotCutAsSilence()
{
    pair({"Tablet@127.0.0.1", "Phone@127.0.0.2"});
    SyncServer::pairedIdleMs = 300;
    HeldApply held;
    QSemaphore &started = held.started;
    QSemaphore &release = held.release;
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Tablet\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    p.send("+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"Slow\" "
           "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n");
    QVERIFY(QTest::qWaitFor([&]() { return started.available() > 0; }, 60000));
    QVERIFY(_server->isApplying());
    // Several idle limits pass while the apply runs; the window answers others.
    Partner phone;
    QVERIFY(phone.connectTo(_server->serverPort(), "127.0.0.2"));
    phone.send("+GET SYNC Phone\n");
    QVERIFY(phone.closedByServer());
    QTest::qWait(5 * SyncServer::pairedIdleMs);
    QVERIFY(_server->isServing());
    release.release();
    QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("Slow"));
    QVERIFY(!lastSyncText("Tablet").isEmpty());
    SyncServer::setApplyHookForTests({});
    // Silent after the answer: dropped after the idle limit; what it pushed stays.
    QVERIFY(p.closedByServer());
    QTRY_VERIFY(!_server->isServing());
    QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("Slow"));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!_server->lastSyncFailed());
}

// A partner that leaves while its push is applied: the push was never
// confirmed, so it is rolled back (the partner pushes it again), and the
// partner that connects meanwhile is served as soon as the apply ends.
void TestSyncServer::partnerLeavingDuringItsApply()
{
    pair({"Tablet@127.0.0.1", "Phone@127.0.0.2"});
    HeldApply held;
    QSemaphore &started = held.started;
    QSemaphore &release = held.release;
    {
        Partner tablet;
        QVERIFY(tablet.connectTo(_server->serverPort()));
        tablet.send("+GET SYNC Tablet\n");
        QVERIFY(!tablet.until("\n-GET SYNC\n").isEmpty());
        tablet.send("+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"gone1\" name=\"Left before its answer\" "
                    "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n");
        QVERIFY(QTest::qWaitFor([&]() { return started.available() > 0; }, 60000));
        tablet.socket.disconnectFromHost();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!_server->isServing(), 60000);
    Partner phone;
    QVERIFY(phone.connectTo(_server->serverPort(), "127.0.0.2"));
    phone.send("+GET SYNC Phone\n");
    QTRY_VERIFY_WITH_TIMEOUT(_server->isServing(), 60000);
    SyncServer::setApplyHookForTests({});
    release.release();
    QVERIFY(!phone.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(phone, "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p2\" name=\"From the phone\" "
                                  "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>"));
    QCOMPARE(one("select name from aiitems where uid='p2'").toString(), QStringLiteral("From the phone"));
    QVERIFY(!_server->isApplying());
    QCOMPARE(one("select count(*) from aiitems where uid='gone1'").toInt(), 0);
    QVERIFY(lastSyncText("Tablet").isEmpty());
    QVERIFY(!lastSyncText("Phone").isEmpty());
}

// One push gives a task at most as many attachments as a drop does; the
// rest are left out and the status line says how many.
void TestSyncServer::attachmentsOfOneTaskAreBounded()
{
    pair({"Tablet@127.0.0.1"});
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Many links', 'GLOBAL INBOX')"));
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t2', 'Few links', 'GLOBAL INBOX')"));
    const int many = XAFieldLimits::attachmentsPerTask + 44;
    QByteArray document = "<SYNC><INSERT_UPDATE><aiattachments>\n";
    for (int i = 0; i < many; ++i)
        document += "<RECORD uid=\"a" + QByteArray::number(i) + "\" itemuid=\"t1\" att_type=\"URL\" "
                    "link=\"https://example.org/" + QByteArray::number(i) + "\"/>\n";
    for (int i = 0; i < 10; ++i)
        document += "<RECORD uid=\"b" + QByteArray::number(i) + "\" itemuid=\"t2\" att_type=\"URL\" "
                    "link=\"https://example.org/b" + QByteArray::number(i) + "\"/>\n";
    document += "</aiattachments></INSERT_UPDATE></SYNC>";
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Tablet\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(p, document));
    QCOMPARE(one("select count(*) from aiattachments where itemuid='t1'").toInt(), XAFieldLimits::attachmentsPerTask);
    // The first ones are kept.
    QCOMPARE(one("select count(*) from aiattachments where itemuid='t1' and uid='a0'").toInt(), 1);
    QCOMPARE(one("select count(*) from aiattachments where itemuid='t2'").toInt(), 10);
    QVERIFY2(_server->statusText().contains("left out 44 attachments beyond 256 on one task"),
             qPrintable(_server->statusText()));
}

// A partner's values longer than their columns take are stored cut: a name
// to 1,000 characters, a note within 2,000,000, a link too long left out;
// the status line says so.
void TestSyncServer::pushedValuesAreCutToTheirLimits()
{
    pair({"Tablet@127.0.0.1"});
    const QByteArray longName(40000, 'n');
    const QByteArray longLink = "https://example.org/" + QByteArray(20000, 'l');
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Tablet\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(p, "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"" + longName +
                                  "\" url=\"" + longLink + "\" comment=\"short note\" "
                                  "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>"));
    QCOMPARE(one("select length(name) from aiitems where uid='p1'").toInt(), 1000);
    QCOMPARE(one("select url from aiitems where uid='p1'").toString(), QString());
    QCOMPARE(one("select comment from aiitems where uid='p1'").toString(), QStringLiteral("short note"));
    QVERIFY2(_server->statusText().contains("cut 2 values"), qPrintable(_server->statusText()));
}

// A pushed document or attachment that is not stored (not a sync document,
// or its transaction fails) gets no confirmation: the connection closes,
// nothing is recorded, the status line says so, and the partner's retry
// stores everything.
void TestSyncServer::unstoredPushIsNeverConfirmed_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("commitFails");
    QTest::addColumn<bool>("asAttachment");
    const QByteArray item = "<RECORD uid=\"p1\" name=\"New\" aiprojects_uid=\"GLOBAL INBOX\"/>";
    const QByteArray boom = "<RECORD uid=\"p1\" name=\"Boom\" aiprojects_uid=\"GLOBAL INBOX\"/>";
    const QByteArray att = "<RECORD uid=\"a1\" itemuid=\"t1\" att_type=\"FILE\" attachment=\"Qm9vbQ==\"/>";
    QTest::newRow("not well-formed") << "<SYNC><INSERT_UPDATE><aiitems>" + item + "</aiitems></SYNC>" << false << false;
    QTest::newRow("wrong root") << "<OTHER><INSERT_UPDATE><aiitems>" + item + "</aiitems></INSERT_UPDATE></OTHER>"
                                << false << false;
    QTest::newRow("nothing pushed") << QByteArray() << false << false;
    // A paired partner's push of one record of 100,000 attributes (1.1 MB)
    // held the window for a minute; it is refused as it is read.
    QByteArray wide = "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"New\" aiprojects_uid=\"GLOBAL INBOX\"";
    for (int i = 0; i < 100000; ++i)
        wide += " c" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("a record of 100,000 attributes") << wide + "/></aiitems></INSERT_UPDATE></SYNC>" << false << false;
    QTest::newRow("commit fails") << "<SYNC><INSERT_UPDATE><aiitems>" + boom + "</aiitems></INSERT_UPDATE></SYNC>"
                                  << true << false;
    QTest::newRow("attachment not well-formed") << "<SYNC><INSERT_UPDATE><aiattachments>" + att + "</SYNC>" << false
                                                << true;
    QTest::newRow("attachment commit fails")
        << "<SYNC><INSERT_UPDATE><aiattachments>" + att + "</aiattachments></INSERT_UPDATE></SYNC>" << true << true;
}

void TestSyncServer::unstoredPushIsNeverConfirmed()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, commitFails);
    QFETCH(bool, asAttachment);
    pair({"Tablet@127.0.0.1"});
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Desk', 'GLOBAL INBOX')"));
    if (commitFails) {
        // A deferred constraint broken by the pushed rows: the commit fails
        // (the constraint is kept by the connection the push is applied on).
        SyncServer::setApplyHookForTests([](QSqlDatabase db) { QSqlQuery(db).exec("pragma foreign_keys = on"); });
        QVERIFY(exec("create table syncguardparent (uid text primary key)"));
        QVERIFY(exec("create table syncguard (ref text references syncguardparent(uid) deferrable initially deferred)"));
        QVERIFY(exec("create trigger syncguarditems after insert on aiitems when new.name='Boom' "
                     "begin insert into syncguard values ('missing'); end"));
        QVERIFY(exec("create trigger syncguardattachments after insert on aiattachments "
                     "when new.attachment='Qm9vbQ==' begin insert into syncguard values ('missing'); end"));
    }
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    QVERIFY(_server->startListening(QHostAddress::LocalHost));
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        QString recorded;
        if (asAttachment) {
            p.send("+PUSH SYNC\n<SYNC/>\n-PUSH SYNC\n");
            QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
            recorded = lastSyncText("Tablet");
            QVERIFY(!recorded.isEmpty());
            p.send("+GET ATTACHMENTS\n");
            QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
            p.send(document + "\n-PUSHNEXT ATTACHMENT\n");
        } else {
            p.send("+PUSH SYNC\n" + document + "\n-PUSH SYNC\n");
        }
        QVERIFY(p.closedByServer());
        QVERIFY(!p.received.contains("-REQUEST ATTACHMENTS"));
        QVERIFY(!p.received.contains("+PUSH ATTACHMENTS"));
        QCOMPARE(lastSyncText("Tablet"), recorded);
    }
    QCOMPARE(one("select count(*) from aisync").toInt(), asAttachment ? 1 : 0);
    QCOMPARE(one("select count(*) from aiitems where uid='p1'").toInt(), 0);
    QCOMPARE(one("select count(*) from aiattachments where uid='a1'").toInt(), 0);
    // The views reload only when the connection stored something (the document before the attachment).
    QCOMPARE(closed.count(), asAttachment ? 1 : 0);
    QVERIFY(_server->lastSyncFailed());
    QVERIFY2(_server->statusText().startsWith("Last sync failed."), qPrintable(_server->statusText()));
    QVERIFY(_server->statusText().contains(QString::number(_server->serverPort())));

    // The partner kept its changes and sends them again.
    if (commitFails)
        SyncServer::setApplyHookForTests({});
    Partner again;
    QVERIFY(again.connectTo(_server->serverPort()));
    again.send("+GET SYNC Tablet\n");
    QVERIFY(!again.until("\n-GET SYNC\n").isEmpty());
    QVERIFY(finishExchange(again, "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"New\" "
                                  "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>"));
    QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("New"));
    QCOMPARE(one("select count(*) from aisync").toInt(), 1);
    QCOMPARE(closed.count(), asAttachment ? 2 : 1);
    QVERIFY(!_server->lastSyncFailed());
    QVERIFY(_server->statusText().startsWith("Waiting for partners on port"));
}

void TestSyncServer::oversizedPushIsAFailedSync_data()
{
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("threeByteCharacters");
    // An attachment document of a large file comes as one line.
    QTest::newRow("one line") << true << false;
    QTest::newRow("many lines") << false << false;
    // The limit counts the bytes that come, not the characters they make.
    QTest::newRow("many lines of fewer characters than bytes") << false << true;
}

// A push larger than the server takes is not stored and not confirmed, and
// the status line says the sync failed (not the plain waiting line of a
// sync that went well).
void TestSyncServer::oversizedPushIsAFailedSync()
{
    QFETCH(bool, oneLine);
    QFETCH(bool, threeByteCharacters);
    pair({"Tablet@127.0.0.1"});
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        p.send("+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"p1\" name=\"New\"/>\n");
        const QByteArray piece = threeByteCharacters ? QString(1024 * 1024 / 3, QChar(0x20ac)).toUtf8()
                                                     : QByteArray(1024 * 1024, 'x');
        const QByteArray line = oneLine ? piece : piece + '\n';
        for (int sent = 0; sent <= SyncServer::kMaxPushedBytes && p.socket.state() == QAbstractSocket::ConnectedState;
             sent += line.size()) {
            p.send(line);
            // The server reads meanwhile (same thread).
            QTest::qWaitFor([&]() { return p.socket.bytesToWrite() == 0
                                           || p.socket.state() != QAbstractSocket::ConnectedState; },
                            60000);
        }
        // Ended as a whole document would be (not confirmed all the same).
        if (p.socket.state() == QAbstractSocket::ConnectedState)
            p.send("</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n");
        QVERIFY(p.closedByServer());
        QVERIFY(!p.received.contains("-REQUEST ATTACHMENTS"));
    }
    QCOMPARE(one("select count(*) from aiitems where uid='p1'").toInt(), 0);
    QCOMPARE(one("select count(*) from aisync").toInt(), 0);
    QCOMPARE(closed.count(), 0);
    QVERIFY(_server->lastSyncFailed());
    QVERIFY2(_server->statusText().startsWith("Last sync failed."), qPrintable(_server->statusText()));
}

// The time of sync is taken at "+GET SYNC": a task changed on the desktop
// while the partner is served reaches the partner in the next exchange.
void TestSyncServer::changeDuringExchangeGoesOutNextTime()
{
    pair({"Tablet@127.0.0.1"});
    XAClock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC));
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        QCOMPARE(_server->syncTime(), QStringLiteral("2024-05-01 08:00:00 +0000"));
        // Edited on the desktop meanwhile.
        XAClock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 5), Qt::UTC));
        QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t9', 'Edited meanwhile', 'GLOBAL INBOX')"));
        QVERIFY(exec("insert into aisynclog (changetype, tablename, uid, dts) values "
                     "('INSERT', 'aiitems', 't9', '2024-05-01 08:00:05 +0000')"));
        XAClock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 10), Qt::UTC));
        QVERIFY(finishExchange(p, "<SYNC/>"));
    }
    QCOMPARE(lastSyncText("Tablet"), QStringLiteral("2024-05-01 08:00:00 +0000"));
    Partner next;
    QVERIFY(next.connectTo(_server->serverPort()));
    next.send("+GET SYNC Tablet\n");
    const QByteArray document = next.until("\n-GET SYNC\n");
    QVERIFY(document.contains(b64("Edited meanwhile").toLatin1()));
}

// Partner name, pending attachments and time of sync belong to one
// connection: a second device's push before "+GET SYNC" moves no other
// partner's last sync, and "+GET SYNC" without a name is nobody paired.
void TestSyncServer::stateBelongsToTheConnection()
{
    pair({"Tablet@127.0.0.1"});
    QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                 "('a2', 't1', 'photo.png', 'FILE', 'iVBOR')"));
    XAClock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC));
    {
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
        QCOMPARE(_server->pendingAttachments(), QStringList{"a2"});
        QVERIFY(finishExchange(p, "<SYNC/>"));
    }
    QTRY_VERIFY(!_server->isServing());
    QCOMPARE(lastSyncText("Tablet"), QStringLiteral("2024-05-01 08:00:00 +0000"));

    XAClock::setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0), Qt::UTC));
    answerWith(1);
    {
        Partner b;
        QVERIFY(b.connectTo(_server->serverPort(), "127.0.0.2"));
        b.send("+FIRST SYNC\n");
        QVERIFY(!b.until("\n-FIRST SYNC ").isEmpty());
        QTRY_COMPARE(_asked.size(), 1);
        QTRY_VERIFY(!_server->isWaitingForPairing());
        QVERIFY(_server->syncPartnerName().isEmpty());
        QVERIFY(_server->pendingAttachments().isEmpty());
        b.send("+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"b1\" name=\"From B\" "
               "aiprojects_uid=\"GLOBAL INBOX\"/></aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n");
        QVERIFY(!b.until("-REQUEST ATTACHMENTS\n").isEmpty());
        QCOMPARE(one("select name from aiitems where uid='b1'").toString(), QStringLiteral("From B"));
        // Nothing of the earlier connection is sent or recorded here.
        b.send("+GET ATTACHMENTS\n");
        QVERIFY(!b.until("-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n").isEmpty());
        QVERIFY(!b.received.contains("iVBOR"));
        b.send("-PUSH ATTACHMENTS\n");
        QVERIFY(b.closedByServer());
    }
    QCOMPARE(lastSyncText("Tablet"), QStringLiteral("2024-05-01 08:00:00 +0000"));
    QCOMPARE(one("select count(*) from aisync").toInt(), 1);

    answerWith(0);
    {
        Partner c;
        QVERIFY(c.connectTo(_server->serverPort()));
        c.send("+GET SYNC\n");
        QVERIFY(c.closedByServer());
        QVERIFY(c.received.isEmpty());
    }
    QCOMPARE(_asked.last(), QStringLiteral("|127.0.0.1|"));
}

// Text split by the network inside a character arrives whole; the last
// line may come without its line end.
void TestSyncServer::splitCharactersAndMissingLastLineEnd()
{
    pair({"Laptop@127.0.0.1"});
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    const QString name = QString::fromUtf8("Grüße – 日本語 ✓");
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Laptop\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    p.sendInChunks("+PUSH SYNC\n<SYNC><INSERT_UPDATE><aiitems>\n<RECORD uid=\"u1\" name=\"" + name.toUtf8() +
                       "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n</aiitems></INSERT_UPDATE></SYNC>\n-PUSH SYNC\n",
                   3);
    QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select name from aiitems where uid='u1'").toString(), name);
    p.send("+GET ATTACHMENTS\n");
    QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    p.sendInChunks("<SYNC><INSERT_UPDATE><aiattachments><RECORD uid=\"a5\" itemuid=\"u1\" link=\"" + name.toUtf8() +
                       "\" att_type=\"FILE\" attachment=\"QUJD\"/></aiattachments></INSERT_UPDATE></SYNC>"
                       "-PUSHNEXT ATTACHMENT\n",
                   5);
    QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    QCOMPARE(one("select link from aiattachments where uid='a5'").toString(), name);
    p.send("-PUSH ATTACHMENTS");
    QVERIFY(p.closedByServer());
    QCOMPARE(closed.count(), 1);
}

// Forgetting one "name@address": only that entry leaves the list, and the
// name's sync records are reset only when no other address of it stays
// paired. Names are the partner's own text: quotes, '@', markup.
void TestSyncServer::forgetPartner_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("forgotten");
    QTest::addColumn<QString>("reset");
    QTest::newRow("one of two addresses") << "Tablet@127.0.0.1" << true << "";
    QTest::newRow("quote in the name") << "x' or '1'='1@10.0.0.1" << true << "x' or '1'='1";
    QTest::newRow("@ in the name") << "a@b@10.0.0.2" << true << "a@b";
    QTest::newRow("markup") << "<b>Bold</b>@10.0.0.3" << true << "<b>Bold</b>";
    QTest::newRow("name only") << "Tablet" << false << "";
    QTest::newRow("pattern") << "%@%" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestSyncServer::forgetPartner()
{
    QFETCH(QString, entry);
    QFETCH(bool, forgotten);
    QFETCH(QString, reset);
    const QStringList entries{"Tablet@127.0.0.1", "Tablet@127.0.0.2", "x' or '1'='1@10.0.0.1", "a@b@10.0.0.2",
                              "<b>Bold</b>@10.0.0.3"};
    pair(entries);
    const QStringList names{"Tablet", "x' or '1'='1", "a@b", "a", "<b>Bold</b>", "%"};
    for (const QString &name : names) {
        QSqlQuery q(QSqlDatabase::database("MASTER"));
        q.prepare("insert into aisync (syncpartner, lastsync, success) values (?, '2024-01-01 00:00:00 +0000', 'YES')");
        q.addBindValue(name);
        QVERIFY(q.exec());
    }
    QSignalSpy resetAsked(_server, &SyncServer::resetSyncWithPartnerRequested);
    QSignalSpy changed(_server, &SyncServer::partnersChanged);
    QCOMPARE(_server->forgetPartner(entry), forgotten);
    QStringList left = entries;
    left.removeAll(entry);
    QCOMPARE(SyncServer::pairedPartners(), left);
    QCOMPARE(changed.count(), forgotten ? 1 : 0);
    QCOMPARE(resetAsked.count(), reset.isEmpty() ? 0 : 1);
    if (!reset.isEmpty())
        QCOMPARE(resetAsked.first().first().toString(), reset);
    QCOMPARE(_server->partners().size(), left.size());
    for (const QVariant &v : _server->partners()) {
        const QVariantMap m = v.toMap();
        QCOMPARE(m.value("name").toString() + "@" + m.value("address").toString(), m.value("entry").toString());
    }
    // A forgotten address is asked again on its next connection.
    if (entry == QLatin1String("Tablet@127.0.0.1")) {
        answerWith(0);
        Partner p;
        QVERIFY(p.connectTo(_server->serverPort()));
        p.send("+GET SYNC Tablet\n");
        QVERIFY(p.closedByServer());
        QCOMPARE(_asked, QStringList{"Tablet|127.0.0.1|"});
    }
}

// Forgetting the partner being served ends its exchange at once: the
// connection closes, nothing it sends afterwards is applied, nothing more
// is confirmed or recorded. Forgetting another address of the same name
// leaves the exchange alone.
void TestSyncServer::forgettingCutsTheOwnExchange_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("cut");
    QTest::newRow("after the document") << "Tablet@127.0.0.1" << "document" << true;
    QTest::newRow("inside the push") << "Tablet@127.0.0.1" << "push" << true;
    QTest::newRow("before the attachment") << "Tablet@127.0.0.1" << "attachment" << true;
    QTest::newRow("other address") << "Tablet@127.0.0.2" << "document" << false;
}

void TestSyncServer::forgettingCutsTheOwnExchange()
{
    QFETCH(QString, entry);
    QFETCH(QString, at);
    QFETCH(bool, cut);
    pair({"Tablet@127.0.0.1", "Tablet@127.0.0.2"});
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Desk', 'GLOBAL INBOX')"));
    const QByteArray document = "<SYNC><INSERT_UPDATE><aiitems>\n<RECORD uid=\"p1\" name=\"Pushed\" "
                                "aiprojects_uid=\"GLOBAL INBOX\"/>\n</aiitems></INSERT_UPDATE></SYNC>";
    const int split = document.indexOf("<RECORD");
    const QByteArray head = "+PUSH SYNC\n" + document.left(split);
    const QByteArray tail = document.mid(split) + "\n-PUSH SYNC\n";
    const QByteArray attachment = "<SYNC><INSERT_UPDATE><aiattachments><RECORD uid=\"a1\" itemuid=\"t1\" "
                                  "att_type=\"FILE\" attachment=\"QUJD\"/></aiattachments></INSERT_UPDATE></SYNC>"
                                  "\n-PUSHNEXT ATTACHMENT\n";
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Tablet\n");
    QVERIFY(!p.until("\n-GET SYNC\n").isEmpty());
    QString recorded;
    if (at == QLatin1String("push")) {
        p.send(head);
    } else if (at == QLatin1String("attachment")) {
        p.send(head + tail);
        QVERIFY(!p.until("-REQUEST ATTACHMENTS\n").isEmpty());
        recorded = lastSyncText("Tablet");
        QVERIFY(!recorded.isEmpty());
        p.send("+GET ATTACHMENTS\n");
        QVERIFY(!p.until("+PUSH ATTACHMENTS\n").isEmpty());
    }
    QVERIFY(_server->forgetPartner(entry));
    QCOMPARE(_server->isServing(), !cut);
    if (!cut) {
        QVERIFY(finishExchange(p, document));
        QCOMPARE(one("select name from aiitems where uid='p1'").toString(), QStringLiteral("Pushed"));
        return;
    }
    QVERIFY(p.closedByServer());
    // What the partner sends now reaches nobody.
    p.send(at == QLatin1String("attachment") ? attachment : (at == QLatin1String("push") ? tail : head + tail));
    QTRY_VERIFY(!_server->isServing());
    QVERIFY(!p.received.contains("-REQUEST ATTACHMENTS"));
    QVERIFY(!p.received.contains("+PUSH ATTACHMENTS"));
    QCOMPARE(one("select count(*) from aiitems where uid='p1'").toInt(), at == QLatin1String("attachment") ? 1 : 0);
    QCOMPARE(one("select count(*) from aiattachments where uid='a1'").toInt(), 0);
    QCOMPARE(lastSyncText("Tablet"), recorded);
    QCOMPARE(SyncServer::pairedPartners(), QStringList{"Tablet@127.0.0.2"});
    // A user's choice, not a failed sync.
    QVERIFY(!_server->lastSyncFailed());
}

// A small fixture gives exactly this change document: the doctype line,
// indentation 1, short empty elements, the table order, an empty
// "aiitempredecessor", an empty completed_dt (and the other columns whose
// NULL travels as an empty value, such as kanban_uid) and no comment attribute.
void TestSyncServer::goldenChangeDocument()
{
    for (const QString &table : SyncServer::syncTables())
        exec("delete from " + table);
    QVERIFY(exec("delete from aisynclog"));
    QVERIFY(exec("insert into aicontexts (uid, subject, type) values ('c1', 'Home', 'C')"));
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Buy milk', 'GLOBAL INBOX')"));
    QVERIFY(exec("insert into aisynclog (changetype, tablename, uid, dts) values "
                 "('DELETE', 'aiitems', 'gone', '2024-01-01 00:00:00 +0000')"));
    const QString document = _server->getChangesForSyncPartner("Golden");
    const QString golden = QString::fromUtf8(kGoldenDocument);
    if (document != golden)
        qWarning().noquote() << document;
    QCOMPARE(document, golden);
}

// The partner as a program of its own, killed (SIGKILL) while the change
// document comes, while it pushes, and while it pushes an attachment; the
// next exchange leaves every change on both sides once, with equal values.
void TestSyncServer::partnerKilledMidTransfer_data()
{
    QTest::addColumn<QString>("stopAt");
    QTest::newRow("document") << "document";
    QTest::newRow("push") << "push";
    QTest::newRow("attachment") << "attachment";
}

void TestSyncServer::partnerKilledMidTransfer()
{
    QFETCH(QString, stopAt);
    pair({"Phone@127.0.0.1"});
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('s1', 'Desk one', 'GLOBAL INBOX'), "
                 "('s2', 'Desk two: Grüße', 'GLOBAL INBOX')"));
    QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type, attachment) values "
                 "('sa1', 's1', 'desk.png', 'FILE', 'REVTSw==')"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("partner.db");
    {
        WiFiSyncPartner setUp;
        QVERIFY(setUp.openDatabase(file));
        QVERIFY(setUp.addItem("p1", "Phone one"));
        QVERIFY(setUp.addItem("p2", "Phone's <two> & more"));
        QVERIFY(setUp.addAttachment("pa1", "p1", "UEhPTkU="));
    }
    QSignalSpy reloads(_server, &SyncServer::closeConnection);
    const QString program = QStringLiteral(QUENMARK_WIFISYNCPARTNER);
    const QStringList args{QString::number(_server->serverPort()), "Phone", file};
    {
        QProcess partner;
        QByteArray out;
        QObject::connect(&partner, &QProcess::readyReadStandardOutput, [&]() { out += partner.readAllStandardOutput(); });
        partner.start(program, args + QStringList{stopAt});
        QTRY_VERIFY2(out.contains("STOPPED " + stopAt.toLatin1()), partner.readAllStandardError().constData());
        partner.kill();
        QTRY_VERIFY(partner.state() == QProcess::NotRunning);
    }
    QTRY_VERIFY(!_server->isServing());
    // Killed after its document was stored: the views reload once; else not at all.
    QTRY_COMPARE(reloads.count(), stopAt == QLatin1String("attachment") ? 1 : 0);
    {
        QProcess partner;
        partner.start(program, args);
        QTRY_VERIFY(partner.state() == QProcess::NotRunning);
        QVERIFY2(partner.exitStatus() == QProcess::NormalExit && partner.exitCode() == 0,
                 partner.readAllStandardError().constData());
    }
    QTRY_COMPARE(reloads.count(), stopAt == QLatin1String("attachment") ? 2 : 1);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "partnerfile");
    db.setDatabaseName(file);
    QVERIFY(db.open());
    QMap<QString, QString> theirs;
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("select uid, name from items"));
        while (q.next())
            theirs.insert(q.value(0).toString(), q.value(1).toString());
        QVERIFY(q.exec("select count(*) from items where changed=1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    QMap<QString, QString> ours;
    for (const QString &uid : {"s1", "s2", "p1", "p2"}) {
        QCOMPARE(one("select count(*) from aiitems where uid=?", {uid}).toInt(), 1);
        ours.insert(uid, one("select name from aiitems where uid=?", {uid}).toString());
    }
    QCOMPARE(theirs, ours);
    QMap<QString, QString> theirAttachments;
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("select uid, data from attachments"));
        while (q.next())
            theirAttachments.insert(q.value(0).toString(), QString::fromLatin1(q.value(1).toByteArray()));
    }
    QMap<QString, QString> ourAttachments;
    for (const QString &uid : {"sa1", "pa1"}) {
        QCOMPARE(one("select count(*) from aiattachments where uid=?", {uid}).toInt(), 1);
        ourAttachments.insert(uid, one("select attachment from aiattachments where uid=?", {uid}).toString());
    }
    QCOMPARE(theirAttachments, ourAttachments);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("partnerfile");
}

// Escape and the window's close mark answer the pairing question with
// Deny: the window hides, the connection closes, nothing is sent.
void TestSyncServer::pairingWindowDenies_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close mark") << false;
}

void TestSyncServer::pairingWindowDenies()
{
    QFETCH(bool, escape);
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Secret', 'GLOBAL INBOX')"));
    _server->setPairingPrompt({});
    Partner p;
    QVERIFY(p.connectTo(_server->serverPort()));
    p.send("+GET SYNC Phone\n");
    AIAlertViewer *alert = nullptr;
    QTRY_VERIFY((alert = [&]() -> AIAlertViewer * {
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (auto *a = qobject_cast<AIAlertViewer *>(w); a && a->isVisible())
                return a;
        return nullptr;
    }()));
    QVERIFY(QTest::qWaitForWindowExposed(alert, 60000));
    QVERIFY(_server->isWaitingForPairing());
    if (escape) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(alert->rootObject(), &press);
    } else {
        auto *mark = alert->rootObject()->findChild<QQuickItem *>("titlebarCloseImage");
        QVERIFY(mark);
        const QPointF centre = mark->mapToScene(QPointF(mark->width() / 2, mark->height() / 2));
        QTest::mouseClick(alert, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QVERIFY(p.closedByServer());
    QVERIFY(p.received.isEmpty());
    QVERIFY(!alert->isVisible());
    QVERIFY(!_server->isWaitingForPairing());
    QVERIFY(SyncServer::pairedPartners().isEmpty());
}

// The pairing window (written under X only).
void TestSyncServer::screenshots()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("pictures are taken under X");
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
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
