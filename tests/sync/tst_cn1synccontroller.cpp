// The sync document controller on a small database: escaped values, the
// declared version that switches decoding of pushed values on, the optional
// attachment list, "#file" and the separate content fetch with its size
// limit, the partner name that asks for full tables, and the partner's
// attachment list kept as received.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "sync/CN1SyncController.h"

#include <QDomDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
bool exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    const bool ok = q.exec(sql);
    if (!ok)
        qWarning() << sql << q.lastError().text();
    return ok;
}

QDomElement child(const QDomElement &e, const QString &name)
{
    return e.firstChildElement(name);
}

int records(const QDomElement &table)
{
    int n = 0;
    for (QDomElement r = table.firstChildElement("RECORD"); !r.isNull(); r = r.nextSiblingElement("RECORD"))
        ++n;
    return n;
}

// "decl|" when the text starts with the XML declaration, the root's
// sections, and the task records under INSERT_UPDATE and DELETE.
QString summary(const QString &text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return QStringLiteral("unreadable");
    QStringList sections;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        sections << e.tagName();
    const bool declared = text.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE SYNC>"));
    return (declared ? QStringLiteral("decl|") : QString()) + sections.join(',') + QStringLiteral("|items=")
        + QString::number(records(child(child(root, "INSERT_UPDATE"), "aiitems"))) + QStringLiteral("|deletes=")
        + QString::number(records(child(child(root, "DELETE"), "aiitems")));
}

const char kTasks[] = "select group_concat(uid || ':' || name, ',') from (select uid, name from aiitems order by uid)";
} // namespace

class TestCN1SyncController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controllerDocuments_data();
    void controllerDocuments();
    void echoedValuesRoundTrip();
    void domElementsMatchTheDocument();

private:
    CN1SyncController *_c = nullptr;
};

void TestCN1SyncController::init()
{
    XAClock::setFixedNow(QDateTime());
    TestDatabase::openFreshMaster();
    QVERIFY(exec("delete from aiitems"));
    QVERIFY(exec("delete from aisynclog"));
    QVERIFY(exec("delete from aiattachments"));
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('t1', 'Name', 'GLOBAL INBOX'), "
                 "('t2', 'Other', 'GLOBAL INBOX')"));
    QVERIFY(exec("insert into aiattachments (uid, itemuid, attachment) values ('a1', 't1', 'a')"));
    // Everything logged until now is older than any sync recorded below.
    QVERIFY(exec("delete from aisynclog"));
    QVERIFY(exec("insert into aisynclog (tablename, uid, changetype, dts) values "
                 "('aiitems', 'gone', 'DELETE', '2000-01-01 00:00:00 +0000')"));
    _c = new CN1SyncController(this);
    _c->setDatabase(QSqlDatabase::database("MASTER"));
}

void TestCN1SyncController::cleanup()
{
    delete _c;
    _c = nullptr;
    TestDatabase::closeMaster();
}

void TestCN1SyncController::controllerDocuments_data()
{
    // action: what the controller is asked with argument; setup: statements
    // run first; the result (or, for a push, the tasks afterwards) is compared.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    const QStringList none;
    const QString tasks = QStringLiteral("t1:Name,t2:Other");
    const QString synced = QStringLiteral("insert into aisync (syncpartner, lastsync, success) values ('%1', "
                                          "'2099-01-01 00:00:00 +0000', 'YES')");

    QTest::newRow("a escaped") << none << "encode" << "a" << "YQ%3D%3D";
    QTest::newRow("abc plain") << none << "encode" << "abc" << "YWJj";
    QTest::newRow("plus escaped") << none << "encode" << "??>" << "Pz8%2B";
    QTest::newRow("slash escaped") << none << "encode" << "???" << "Pz8%2F";
    QTest::newRow("escaped value decodes") << none << "decode" << "YQ%3D%3D" << "a";
    QTest::newRow("plain value decodes") << none << "decode" << "YQ==" << "a";

    QTest::newRow("version 1.1 decodes")
        << none << "push" << "<SYNC Version=\"1.1\"><INSERT_UPDATE><aiitems><RECORD uid=\"dDE=\" name=\"YWJj\"/>"
                             "</aiitems></INSERT_UPDATE></SYNC>"
        << "t1:abc,t2:Other";
    QTest::newRow("no version stores as sent")
        << none << "push" << "<SYNC><INSERT_UPDATE><aiitems><RECORD uid=\"t1\" name=\"YWJj\"/>"
                             "</aiitems></INSERT_UPDATE></SYNC>"
        << "t1:YWJj,t2:Other";
    QTest::newRow("other version stores as sent")
        << none << "push" << "<SYNC Version=\"1.10\"><INSERT_UPDATE><aiitems><RECORD uid=\"t1\" name=\"YWJj\"/>"
                             "</aiitems></INSERT_UPDATE></SYNC>"
        << "t1:YWJj,t2:Other";
    QTest::newRow("base64 uid updates, delete uid not decoded")
        << none << "push" << "<SYNC Version=\"1.1\"><INSERT_UPDATE><aiitems><RECORD uid=\"dDE%3D\" name=\"bmV3\"/>"
                             "</aiitems></INSERT_UPDATE><DELETE><aiitems><RECORD uid=\"dDI=\"/></aiitems></DELETE></SYNC>"
        << "t1:new,t2:Other";
    QTest::newRow("plain delete uid matches")
        << none << "push" << "<SYNC Version=\"1.1\"><DELETE><aiitems><RECORD uid=\"t2\"/></aiitems></DELETE></SYNC>"
        << "t1:Name";
    QTest::newRow("no sync document applies nothing") << none << "push" << "<SYNC><INSERT_UPDATE>" << tasks;
    QTest::newRow("quote stored intact")
        << none << "push" << "<SYNC Version=\"1.1\"><INSERT_UPDATE><aiitems><RECORD uid=\"dDE%3D\" name=\"aXQncw%3D%3D\"/>"
                             "</aiitems></INSERT_UPDATE></SYNC>"
        << "t1:it's,t2:Other";

    QTest::newRow("changes without attachment list")
        << none << "changes" << "P|nolist" << "decl|INSERT_UPDATE,DELETE|items=2|deletes=1";
    QTest::newRow("changes with attachment list after DELETE")
        << none << "changes" << "P|list" << "decl|INSERT_UPDATE,DELETE,ATTACHMENT_LIST|items=2|deletes=1";
    QTest::newRow("synced partner gets what changed since")
        << QStringList{synced.arg("P")} << "changes" << "P|nolist" << "decl|INSERT_UPDATE,DELETE|items=0|deletes=0";
    QTest::newRow("full sync request gets every row, deletes since its sync")
        << QStringList{synced.arg("XA-FULL-SYNC-REQUEST")} << "changes" << "XA-FULL-SYNC-REQUEST|nolist"
        << "decl|INSERT_UPDATE,DELETE|items=2|deletes=0";

    QTest::newRow("attachment as placeholder") << none << "attachment" << "a1|file" << "#file";
    QTest::newRow("attachment inlined escaped") << none << "attachment" << "a1|inline" << "YQ%3D%3D";
    QTest::newRow("binary") << none << "binary" << "a1" << "YQ%3D%3D";
    const QString big = QStringLiteral("insert into aiattachments (uid, itemuid, attachment) values "
                                       "('big', 't1', replace(hex(zeroblob(2500000)), '0', 'a')%1)");
    QTest::newRow("binary of 5,000,000") << QStringList{big.arg("")} << "binary" << "big" << "length 5000000";
    QTest::newRow("binary of 5,000,001") << QStringList{big.arg(" || 'b'")} << "binary" << "big" << "";
    QTest::newRow("binary of an unknown uid") << none << "binary" << "nope" << "";
    QTest::newRow("binary uid is a value, not SQL") << none << "binary" << "x' or uid like '%" << "";

    QTest::newRow("attachment list kept twice")
        << none << "attachmentList"
        << "<SYNC><ATTACHMENT_LIST><ATTACHMENT_UID_LIST><RECORD uid=\"a1\"/><RECORD uid=\"a1\"/><RECORD uid=\"YTI=\"/>"
           "</ATTACHMENT_UID_LIST></ATTACHMENT_LIST></SYNC>"
        << "a1,a1,YTI=";
}

void TestCN1SyncController::controllerDocuments()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, action);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    for (const QString &sql : setup)
        QVERIFY(exec(sql));
    const QStringList parts = argument.split('|');
    QString result;
    if (action == "encode") {
        result = CN1SyncController::encodeXMLAttributeValue(argument);
    } else if (action == "decode") {
        result = CN1SyncController::decodeXMLAttributeValue(argument);
    } else if (action == "push") {
        _c->processPushedUpdatesFromSyncPartner(argument, "P");
        result = TestDatabase::scalar(kTasks).toString();
    } else if (action == "changes") {
        result = summary(_c->getChangesForSyncPartner(parts.at(0), parts.at(1) == "list"));
    } else if (action == "attachment") {
        QDomDocument doc;
        QVERIFY(doc.setContent(_c->getChangedAttachment(parts.at(0), parts.at(1) == "inline")));
        const QDomElement table = child(child(doc.documentElement(), "INSERT_UPDATE"), "aiattachments");
        QCOMPARE(records(table), 1);
        result = table.firstChildElement("RECORD").attribute("attachment");
    } else if (action == "binary") {
        result = _c->getAttachmentBinary(argument);
        if (result.size() > 100)
            result = QStringLiteral("length %1").arg(CN1SyncController::decodeXMLAttributeValue(result).size());
    } else if (action == "attachmentList") {
        _c->processPushedUpdatesFromSyncPartner(argument, "P");
        result = _c->postProcessGetAttachmentList().join(',');
    } else {
        QFAIL("unknown action");
    }
    QCOMPARE(result, expected);
}

void TestCN1SyncController::echoedValuesRoundTrip()
{
    // Values whose Base64 holds "+", "/" and "=" come back from a partner
    // that echoes them and are stored as they were.
    const QString name = QStringLiteral("??> ???, ä'ö \"x\" <y>");
    QVERIFY(exec(QStringLiteral("update aiitems set name='%1' where uid='t1'").arg(QString(name).replace("'", "''"))));
    const QString text = _c->getChangesForSyncPartner("P", false);
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    QDomElement record = child(child(doc.documentElement(), "INSERT_UPDATE"), "aiitems").firstChildElement("RECORD");
    while (!record.isNull() && CN1SyncController::decodeXMLAttributeValue(record.attribute("uid")) != "t1")
        record = record.nextSiblingElement("RECORD");
    QVERIFY(!record.isNull());
    const QString sent = record.attribute("name");
    QVERIFY(sent.contains("%2B") && sent.contains("%2F") && sent.contains("%3D"));
    // The partner echoes the record under another uid.
    _c->processPushedUpdatesFromSyncPartner(
        QStringLiteral("<SYNC Version=\"1.1\"><INSERT_UPDATE><aiitems><RECORD uid=\"%1\" name=\"%2\" "
                       "aiprojects_uid=\"%3\"/></aiitems></INSERT_UPDATE></SYNC>")
            .arg(CN1SyncController::encodeXMLAttributeValue("t3"), sent, record.attribute("aiprojects_uid")),
        "P");
    QCOMPARE(TestDatabase::scalar("select name from aiitems where uid='t3'").toString(), name);
    QCOMPARE(TestDatabase::scalar("select aiprojects_uid from aiitems where uid='t3'").toString(),
             QStringLiteral("GLOBAL INBOX"));
    // The sync with the partner is recorded.
    QVERIFY(_c->lastSyncWithPartner("P").isValid());
}

void TestCN1SyncController::domElementsMatchTheDocument()
{
    QDomDocument doc("SYNC");
    const QDomElement updates = _c->getUpdatesOnTableForSyncPartner(doc, "aiattachments", QString(), QString(), false);
    QCOMPARE(updates.tagName(), QStringLiteral("aiattachments"));
    QCOMPARE(updates.firstChildElement("RECORD").attribute("attachment"), QStringLiteral("#file"));
    QCOMPARE(updates.ownerDocument(), doc);
    const QDomElement deletes = _c->getDeletesOnTableForSyncPartner(doc, "aiitems", "P", QString());
    QCOMPARE(deletes.firstChildElement("RECORD").attribute("uid"), QStringLiteral("gone"));
    const QDomElement list = _c->getLocalAttachmentList(doc);
    QCOMPARE(list.tagName(), QStringLiteral("ATTACHMENT_UID_LIST"));
    QCOMPARE(list.firstChildElement("RECORD").attribute("uid"), QStringLiteral("a1"));
    QCOMPARE(_c->getAttachmentListForSyncPartner("P"), QStringList{"a1"});
    // The pushed-table entry points apply what they are given.
    QDomDocument pushed;
    QVERIFY(pushed.setContent(QStringLiteral("<aiitems><RECORD uid=\"dDE=\" name=\"WA==\"/></aiitems>")));
    _c->processInsertOrUpdateOnTable(pushed.documentElement(), "aiitems", true);
    QCOMPARE(TestDatabase::scalar(kTasks).toString(), QStringLiteral("t1:X,t2:Other"));
    QVERIFY(pushed.setContent(QStringLiteral("<aiitems><RECORD uid=\"t2\"/></aiitems>")));
    _c->processDeletedOnTable(pushed.documentElement(), "aiitems", false);
    QCOMPARE(TestDatabase::scalar(kTasks).toString(), QStringLiteral("t1:X"));
}

QUENMARK_TEST_MAIN(TestCN1SyncController)
#include "tst_cn1synccontroller.moc"
