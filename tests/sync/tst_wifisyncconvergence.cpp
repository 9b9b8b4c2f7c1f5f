// Two libraries kept in step by the Wi-Fi sync, end to end over 127.0.0.1:
// library A is the desktop (the MASTER database and the sync server),
// library B a second library file played as the partner device, which builds
// its own change document with the program's document code (values sent as
// plain text, as the partner format has them) and stores the desktop's
// document the way the document controller does. Edits on both sides between
// syncs, as the program's writers make them (row and change-log row), then
// the two libraries compared table by table, every column but the local id.
// Also: the same task edited on both sides, deleted on one and edited on the
// other, an exchange cut at each step and run again, a sync with nothing new,
// and the status line the preferences show after each.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "core/XANotices.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "sync/SyncDocumentEngine.h"
#include "sync/SyncDocumentReader.h"
#include "sync/SyncServer.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamWriter>
#include <QtTest>

namespace {
const char kPartner[] = "Phone B";
const char kDesktop[] = "Desktop A";

// The synchronised tables that hold rows of their own ("aiitempredecessor"
// names no table and never carries records).
const QStringList kCompared = {"aicontexts",    "aiprojects",     "aiitems",       "aiprojectcontext",
                               "aiitemcontext", "aiitemprogress", "aiattachments"};

// Between the cells and the rows of a dumped table (no value holds them).
const QChar kCellSeparator(0x1f);
const QChar kRowSeparator(0x1e);

// Every row of a table by uid, every column but the local id, NULL apart from "".
QString dumpTable(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select * from %1 order by uid").arg(table)))
        return QStringLiteral("error: ") + q.lastError().text();
    QStringList rows;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) {
            if (r.fieldName(i) == QLatin1String("id"))
                continue;
            cells << r.fieldName(i) + QLatin1Char('=')
                    + (r.isNull(i) ? QStringLiteral("NULL") : QLatin1Char('"') + r.value(i).toString() + QLatin1Char('"'));
        }
        rows << cells.join(kCellSeparator);
    }
    return rows.join(kRowSeparator);
}

// The first differing row of two libraries (only its differing cells), or
// "" when they are equal.
QString difference(QSqlDatabase a, QSqlDatabase b)
{
    for (const QString &table : kCompared) {
        const QStringList left = dumpTable(a, table).split(kRowSeparator);
        const QStringList right = dumpTable(b, table).split(kRowSeparator);
        for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
            const QString l = left.value(i, QStringLiteral("(none)"));
            const QString r = right.value(i, QStringLiteral("(none)"));
            if (l == r)
                continue;
            const QStringList lc = l.split(kCellSeparator);
            const QStringList rc = r.split(kCellSeparator);
            QStringList cells{lc.value(0)};
            if (lc.value(0) == rc.value(0) && lc.size() == rc.size()) {
                for (int c = 1; c < lc.size(); ++c) {
                    if (lc[c] != rc[c])
                        cells << QStringLiteral("A ") + lc[c].left(60) + QStringLiteral(" B ") + rc[c].left(60);
                }
            } else {
                cells << QStringLiteral("A ") + l.left(120) + QStringLiteral(" | B ") + r.left(120);
            }
            return table + QStringLiteral(": ") + cells.join(QStringLiteral("; "));
        }
    }
    return QString();
}

QVariant value(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

// An edit as the program's writers make it: the statement and its change-log row.
bool edit(QSqlDatabase db, const QString &sql, const QVariantList &values, const QString &type, const QString &table,
          const QString &uid)
{
    return XADBHelper::runSQLWithChangeLogOnDatabase(db, sql, values, type, table, uid);
}

bool insertTask(QSqlDatabase db, const QString &uid, const QString &name, const QString &project = "GLOBAL INBOX",
                const QVariant &parent = QVariant(QVariant::String))
{
    return edit(db, "insert into aiitems (uid, name, aiprojects_uid, super_uid) values (?, ?, ?, ?)",
                {uid, name, project, parent}, "INSERT", "aiitems", uid);
}

bool updateTask(QSqlDatabase db, const QString &uid, const QString &assignments, const QVariantList &values = {})
{
    QVariantList bound = values;
    bound << uid;
    return edit(db, "update aiitems set " + assignments + " where uid=?", bound, "UPDATE", "aiitems", uid);
}

bool deleteRow(QSqlDatabase db, const QString &table, const QString &uid)
{
    return edit(db, "delete from " + table + " where uid=?", {uid}, "DELETE", table, uid);
}

// The partner's document as the partner format has it: the values of the
// program's change document (Base64) written as plain text, one element a line.
QByteArray plainDocument(const QString &base64Document, QHash<QString, QSet<QString>> *uids)
{
    const SyncDocumentReader::Document doc = SyncDocumentReader::read(base64Document);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartElement("SYNC");
    w.writeAttribute("Sender", "PARTNER");
    QString section;
    for (const SyncDocumentReader::Table &t : doc.tables) {
        const QString wanted = t.deletes ? QStringLiteral("DELETE") : QStringLiteral("INSERT_UPDATE");
        if (wanted != section) {
            if (!section.isEmpty())
                w.writeEndElement();
            w.writeStartElement(wanted);
            section = wanted;
        }
        w.writeStartElement(t.name);
        for (const SyncDocumentReader::Record &r : t.records) {
            w.writeStartElement("RECORD");
            for (const auto &a : r.attributes) {
                const QString text = t.deletes ? a.second : SyncDocumentEngine::decodeXMLAttributeValue(a.second);
                w.writeAttribute(a.first, text);
                if (uids && a.first == QLatin1String("uid"))
                    (*uids)[t.name].insert(text);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    if (!section.isEmpty())
        w.writeEndElement();
    w.writeStartElement("ATTACHMENT_LIST");
    w.writeStartElement("ATTACHMENT_UID_LIST");
    for (const QString &uid : doc.attachmentUids) {
        w.writeStartElement("RECORD");
        w.writeAttribute("uid", uid);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

// Library B as the partner device.
class PartnerLibrary
{
public:
    // Where an exchange is cut: the connection closes there.
    enum class Cut { Nowhere, InDocument, InPush, AfterPush, InAttachments };

    explicit PartnerLibrary(QSqlDatabase db)
        : _store(decodingOptions())
    {
        _own.setDatabase(db);
        _store.setDatabase(db);
    }

    QString error;
    // The desktop's change document of the last exchange.
    SyncDocumentReader::Document received;

    bool exchange(quint16 port, Cut cut = Cut::Nowhere)
    {
        error.clear();
        QTcpSocket socket;
        QByteArray in;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&]() { in += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(60000))
            return fail("no connection");
        auto send = [&](const QByteArray &bytes) {
            socket.write(bytes);
            socket.flush();
        };
        auto until = [&](const QByteArray &marker) {
            if (!QTest::qWaitFor([&]() { return in.contains(marker); }, 60000))
                return QByteArray();
            const int end = in.indexOf(marker) + marker.size();
            const QByteArray part = in.left(end);
            in.remove(0, end);
            return part;
        };
        auto cutHere = [&]() {
            socket.abort();
            return fail("cut");
        };

        // The time of this sync, taken before the own changes are read.
        const QString syncTime = SyncDocumentEngine::syncTimeText(XAClock::nowUtc());
        send(QByteArray("+GET SYNC ") + kDesktop + "\n");
        if (cut == Cut::InDocument) {
            if (!QTest::qWaitFor([&]() { return !in.isEmpty(); }, 60000))
                return fail("no document");
            return cutHere();
        }
        QByteArray document = until("\n-GET SYNC\n");
        if (document.isEmpty())
            return fail("no change document");
        document.chop(int(qstrlen("\n-GET SYNC\n")));
        received = SyncDocumentReader::read(QString::fromUtf8(document));
        if (!received.ok)
            return fail("unreadable change document: " + received.error);

        // The own changes since the last sync with the desktop, read before
        // the desktop's are stored; where both changed a row, the own
        // change is pushed and the desktop's is not stored.
        QHash<QString, QSet<QString>> pushedUids;
        const QByteArray push = plainDocument(_own.changesDocument(kDesktop, true), &pushedUids);
        SyncDocumentReader::Document theirs = received;
        for (SyncDocumentReader::Table &t : theirs.tables) {
            QVector<SyncDocumentReader::Record> kept;
            for (const SyncDocumentReader::Record &r : t.records) {
                const QString uid = t.deletes ? r.value("uid")
                                              : SyncDocumentEngine::decodeXMLAttributeValue(r.value("uid"));
                if (!pushedUids.value(t.name).contains(uid))
                    kept << r;
            }
            t.records = kept;
        }
        if (!_store.apply(theirs, kDesktop, QString()))
            return fail("change document not stored");

        const QByteArray pushText = "+PUSH SYNC\n" + push + "\n-PUSH SYNC\n";
        if (cut == Cut::InPush) {
            send(pushText.left(pushText.size() / 2));
            socket.waitForBytesWritten(60000);
            return cutHere();
        }
        send(pushText);
        if (until("-REQUEST ATTACHMENTS\n").isEmpty())
            return fail("push not confirmed");
        if (cut == Cut::AfterPush)
            return cutHere();

        for (;;) {
            send("+GET ATTACHMENTS\n");
            if (!QTest::qWaitFor([&]() { return in.contains("-GETNEXT ATTACHMENT\n") || in.contains("+PUSH ATTACHMENTS\n"); },
                                 60000))
                return fail("no attachment answer");
            if (!in.contains("-GETNEXT ATTACHMENT\n"))
                break;
            QByteArray one = until("-GETNEXT ATTACHMENT\n");
            one.chop(int(qstrlen("-GETNEXT ATTACHMENT\n")));
            if (!_store.apply(SyncDocumentReader::read(QString::fromUtf8(one)), kDesktop, QString()))
                return fail("attachment not stored");
            if (cut == Cut::InAttachments)
                return cutHere();
        }
        if (until("-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n").isEmpty())
            return fail("no attachment end");
        // The own attachments with content the desktop does not list.
        const QStringList theirAttachments = received.attachmentUids;
        for (const QString &uid : _own.attachmentUids()) {
            if (theirAttachments.contains(uid))
                continue;
            send(plainDocument(_own.attachmentDocument(uid, true), nullptr) + "\n-PUSHNEXT ATTACHMENT\n");
            if (until("+PUSH ATTACHMENTS\n").isEmpty())
                return fail("attachment push not confirmed");
        }
        send("-PUSH ATTACHMENTS\n");
        if (!QTest::qWaitFor([&]() { return socket.state() == QAbstractSocket::UnconnectedState; }, 60000))
            return fail("the desktop kept the connection");
        // Whole: from now on only what changes later is sent.
        _store.commitSyncWithPartner(kDesktop, syncTime);
        return true;
    }

private:
    static SyncDocumentEngine::Options decodingOptions()
    {
        SyncDocumentEngine::Options o;
        o.decodeVersioned = true;
        return o;
    }
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    // The own changes (the program's document) and the desktop's stored.
    SyncDocumentEngine _own;
    SyncDocumentEngine _store;
};

int records(const SyncDocumentReader::Document &doc)
{
    int n = 0;
    for (const SyncDocumentReader::Table &t : doc.tables)
        n += t.records.size();
    return n;
}
} // namespace

class TestWiFiSyncConvergence : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editsOnBothSidesConverge();
    void bothSidesChangeOneRow_data();
    void bothSidesChangeOneRow();
    void cutExchangesLoseNothing_data();
    void cutExchangesLoseNothing();
    void concurrentEditsMerge_data();
    void concurrentEditsMerge();
    void forgottenPartnerLosesItsBaseCopies();

private:
    // Moves the pinned clock on by a few seconds: edits and syncs in order.
    void tick(int seconds = 3);
    bool sync(PartnerLibrary::Cut cut = PartnerLibrary::Cut::Nowhere);

    QSqlDatabase _a;
    QSqlDatabase _b;
    SyncServer *_server = nullptr;
    PartnerLibrary *_partner = nullptr;
    QDateTime _now;
};

void TestWiFiSyncConvergence::init()
{
    _now = QDateTime(QDate(2026, 3, 28), QTime(23, 50, 0), Qt::UTC);
    XAClock::setFixedNow(_now);
    SyncServer::forgetPairings();
    _a = TestDatabase::openFreshMaster();
    // Library B starts as a copy of a fresh library: the same fixed rows.
    const QString fileB = TestDatabase::masterPath() + QStringLiteral(".partner");
    QFile::remove(fileB);
    QSqlQuery(_a).exec("pragma wal_checkpoint(TRUNCATE)");
    QVERIFY(QFile::copy(TestDatabase::masterPath(), fileB));
    _b = QSqlDatabase::addDatabase("QSQLITE", "LIBRARY_B");
    _b.setDatabaseName(fileB);
    QVERIFY(_b.open());
    _server = new SyncServer(this);
    _server->setDatabase(_a);
    _server->setPairingPrompt([this](const QString &, const QString &, const QString &) {
        QTimer::singleShot(0, _server, [this]() { _server->answerPairing(true); });
    });
    QVERIFY(_server->startListening(QHostAddress::LocalHost, 0));
    _partner = new PartnerLibrary(_b);
}

void TestWiFiSyncConvergence::cleanup()
{
    delete _partner;
    _partner = nullptr;
    delete _server;
    _server = nullptr;
    _b.close();
    _b = QSqlDatabase();
    QSqlDatabase::removeDatabase("LIBRARY_B");
    _a = QSqlDatabase();
    SyncServer::forgetPairings();
    XAClock::setFixedNow(QDateTime());
}

void TestWiFiSyncConvergence::tick(int seconds)
{
    _now = _now.addSecs(seconds);
    XAClock::setFixedNow(_now);
}

bool TestWiFiSyncConvergence::sync(PartnerLibrary::Cut cut)
{
    tick();
    const bool ok = _partner->exchange(_server->serverPort(), cut);
    if (!ok && cut == PartnerLibrary::Cut::Nowhere)
        qWarning() << "exchange failed:" << _partner->error;
    // The desktop has finished with the connection.
    QTest::qWaitFor([&]() { return !_server->isServing(); }, 60000);
    tick();
    return ok;
}

void TestWiFiSyncConvergence::editsOnBothSidesConverge()
{
    const QString longNote = QString::fromUtf8("Zeile 1 – «Grüße» 日本語 🙂 & <tag> \"q\" 'a'\n\tZeile 2\r\n")
                                 .repeated(400);
    // Round 1: projects, contexts, tasks with subtasks on A; tasks on B.
    QVERIFY(edit(_a, "insert into aiprojects (uid, name, super_uid, type) values ('p1', 'Garten', null, 'P')", {},
                 "INSERT", "aiprojects", "p1"));
    QVERIFY(edit(_a, "insert into aiprojects (uid, name, super_uid, type) values ('p2', 'Büro', null, 'P')", {},
                 "INSERT", "aiprojects", "p2"));
    QVERIFY(edit(_a, "insert into aicontexts (uid, subject, type) values ('c1', '@Zuhause', 'C')", {}, "INSERT",
                 "aicontexts", "c1"));
    QVERIFY(insertTask(_a, "a1", "Rasen mähen", "p1"));
    QVERIFY(insertTask(_a, "a1s", "Benzin kaufen", "p1", "a1"));
    QVERIFY(updateTask(_a, "a1", "comment=?", {longNote}));
    QVERIFY(edit(_a, "insert into aiitemcontext (uid, itemuid, contextuid, type) values ('ic1', 'a1', 'c1', 'C')", {},
                 "INSERT", "aiitemcontext", "ic1"));
    QVERIFY(edit(_a, "insert into aiprojectcontext (uid, projectuid, contextuid, type) values ('pc1', 'p1', 'c1', 'C')",
                 {}, "INSERT", "aiprojectcontext", "pc1"));
    QVERIFY(edit(_a, "insert into aiitemprogress (uid, itemuid, results, progresspercent) values ('pr1', 'a1', 'Halb', 50)",
                 {}, "INSERT", "aiitemprogress", "pr1"));
    QVERIFY(edit(_a, "insert into aiattachments (uid, itemuid, link, att_type) values ('l1', 'a1', 'https://example.org/ä', 'URL')",
                 {}, "INSERT", "aiattachments", "l1"));
    QVERIFY(edit(_a, "insert into aiattachments (uid, itemuid, link, att_type, attachment) values ('f1', 'a1', 'plan.pdf', 'FILE', ?)",
                 {QByteArray("%PDF-1.4 ünïcode\x01\x02").toBase64()}, "INSERT", "aiattachments", "f1"));
    QVERIFY(insertTask(_b, "b1", "Anruf beim Zahnarzt ☎"));
    QVERIFY(updateTask(_b, "b1", "end_dt=?, repeat=?", {"2026-04-01 10:00:00 +0000", "WEEKLY"}));
    QVERIFY(edit(_b, "insert into aiattachments (uid, itemuid, link, att_type, attachment) values ('f2', 'b1', 'scan.png', 'FILE', ?)",
                 {QByteArray("\x89PNG\r\n\x1a\n\0\0").toBase64()}, "INSERT", "aiattachments", "f2"));
    tick();
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    QCOMPARE(value(_b, "select comment from aiitems where uid='a1'").toString(), longNote);
    QVERIFY(!_server->lastSyncFailed());

    // Round 2: renames, completion, a move between projects, a lane and back
    // to the backlog, a repeat occurrence stored on B, deletions, notes cleared.
    QVERIFY(updateTask(_a, "a1", "name=?, completed_dt=?", {"Rasen mähen ✓", "2026-03-29 08:00:00 +0000"}));
    QVERIFY(updateTask(_a, "a1s", "aiprojects_uid=?, super_uid=NULL, kanban_uid=?", {"p2", "lane-1"}));
    QVERIFY(deleteRow(_a, "aiitemcontext", "ic1"));
    QVERIFY(updateTask(_b, "b1", "aiprojects_uid=?", {"p1"}));
    QVERIFY(edit(_b,
                 "insert into aiitems (uid, name, aiprojects_uid, repeat_super_uid, repeat_dt) values "
                 "('b1r', 'Anruf beim Zahnarzt ☎', 'p1', 'b1', '2026-04-08 10:00:00 +0000')",
                 {}, "INSERT", "aiitems", "b1r"));
    QVERIFY(deleteRow(_b, "aiitemprogress", "pr1"));
    QVERIFY(deleteRow(_b, "aiattachments", "l1"));
    QVERIFY(updateTask(_a, "a1", "deleted_flag=1, deleted_dt=?", {"2026-03-29 08:30:00 +0000"}));
    QVERIFY(updateTask(_b, "b1", "duration=?, progresspercent=?, category=?", {90, 40, 2}));
    QVERIFY(edit(_b, "update aiprojects set informonprogress=? where uid='p1'", {"share-1"}, "UPDATE", "aiprojects",
                 "p1"));
    QVERIFY(updateTask(_b, "b1", "informonprogress=?", {"share-1"}));
    tick();
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());

    // Round 3: values set back to nothing on each side travel too.
    QVERIFY(updateTask(_a, "a1s", "kanban_uid=NULL, aiprojects_uid=?", {"p1"}));
    QVERIFY(updateTask(_a, "a1", "completed_dt=NULL, deleted_flag=NULL, deleted_dt=NULL"));
    QVERIFY(updateTask(_b, "b1", "duration=NULL, progresspercent=NULL, category=NULL, informonprogress=NULL"));
    QVERIFY(updateTask(_b, "b1", "end_dt=NULL, repeat=NULL, kanban_uid=?", {"lane-2"}));
    tick();
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    QVERIFY(updateTask(_b, "b1", "kanban_uid=NULL"));
    QVERIFY(deleteRow(_a, "aiitems", "a1s"));
    tick();
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    QVERIFY(value(_a, "select kanban_uid from aiitems where uid='b1'").isNull());

    // A sync with nothing new sends no row and changes nothing.
    const QString beforeA = dumpTable(_a, "aiitems");
    tick(60);
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(records(_partner->received), 0);
    QCOMPARE(dumpTable(_a, "aiitems"), beforeA);
    QCOMPARE(difference(_a, _b), QString());
    QVERIFY(!_server->lastSyncFailed());
    QVERIFY(!_server->statusText().contains("failed"));
}

void TestWiFiSyncConvergence::bothSidesChangeOneRow_data()
{
    QTest::addColumn<QString>("onA");
    QTest::addColumn<QString>("onB");
    // What the desktop holds afterwards: the partner's change is applied last.
    QTest::addColumn<QString>("expected");
    QTest::newRow("renamed on both") << "rename" << "rename" << "B";
    QTest::newRow("renamed on A, deleted on B") << "rename" << "delete" << "gone";
    QTest::newRow("deleted on A, renamed on B") << "delete" << "rename" << "B";
    QTest::newRow("deleted on both") << "delete" << "delete" << "gone";
}

void TestWiFiSyncConvergence::bothSidesChangeOneRow()
{
    QFETCH(QString, onA);
    QFETCH(QString, onB);
    QFETCH(QString, expected);
    QVERIFY(insertTask(_a, "t1", "Original"));
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    auto change = [](QSqlDatabase db, const QString &how, const QString &name) {
        return how == "rename" ? updateTask(db, "t1", "name=?", {name}) : deleteRow(db, "aiitems", "t1");
    };
    QVERIFY(change(_a, onA, "A"));
    QVERIFY(change(_b, onB, "B"));
    QList<XAMessageSink::Message> notices;
    setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
    auto unhook = qScopeGuard([]() { setNoticeHook(nullptr); });
    QVERIFY2(sync(), qPrintable(_partner->error));
    // A name both changed: the desktop's is lost, and told once.
    QCOMPARE(notices.size(), onA == "rename" && onB == "rename" ? 1 : 0);
    if (!notices.isEmpty())
        QVERIFY2(notices.first().informativeText.contains("made elsewhere was kept")
                     && notices.first().informativeText.contains("made here was replaced"),
                 qPrintable(notices.first().informativeText));
    const QVariant name = value(_a, "select name from aiitems where uid='t1'");
    QCOMPARE(name.isValid() ? name.toString() : QStringLiteral("gone"), expected);
    QCOMPARE(difference(_a, _b), QString());
    // And they stay so.
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    QCOMPARE(notices.size(), onA == "rename" && onB == "rename" ? 1 : 0);
}

void TestWiFiSyncConvergence::cutExchangesLoseNothing_data()
{
    QTest::addColumn<int>("cut");
    QTest::newRow("in the change document") << int(PartnerLibrary::Cut::InDocument);
    QTest::newRow("in the push") << int(PartnerLibrary::Cut::InPush);
    QTest::newRow("after the push") << int(PartnerLibrary::Cut::AfterPush);
    QTest::newRow("in the attachments") << int(PartnerLibrary::Cut::InAttachments);
}

void TestWiFiSyncConvergence::cutExchangesLoseNothing()
{
    QFETCH(int, cut);
    QVERIFY(insertTask(_a, "a1", "Vom Desktop"));
    QVERIFY(edit(_a, "insert into aiattachments (uid, itemuid, link, att_type, attachment) values ('fa', 'a1', 'a.txt', 'FILE', 'QUJD')",
                 {}, "INSERT", "aiattachments", "fa"));
    QVERIFY(edit(_a, "insert into aiattachments (uid, itemuid, link, att_type, attachment) values ('fb', 'a1', 'b.txt', 'FILE', 'REVG')",
                 {}, "INSERT", "aiattachments", "fb"));
    QVERIFY(insertTask(_b, "b1", "Vom Telefon"));
    tick();
    QSignalSpy closed(_server, &SyncServer::closeConnection);
    QVERIFY(!sync(PartnerLibrary::Cut(cut)));
    QCOMPARE(_partner->error, QStringLiteral("cut"));
    // Nothing of the push is half stored: all of it or none.
    const int pushed = value(_a, "select count(*) from aiitems where uid='b1'").toInt();
    QCOMPARE(pushed, cut >= int(PartnerLibrary::Cut::AfterPush) ? 1 : 0);
    // A cut exchange is not a sync that ended well, nor a failed push.
    QVERIFY(!_server->statusText().contains("failed"));
    // Edits made meanwhile on both sides go out with the next syncs (a
    // partner whose exchange was cut after its push pushes its whole rows
    // again: the desktop's rename is kept and sent back with the next).
    QVERIFY(updateTask(_a, "a1", "name=?", {"Vom Desktop, geändert"}));
    QVERIFY(insertTask(_b, "b2", "Noch eins"));
    tick();
    QVERIFY2(sync(), qPrintable(_partner->error));
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    // Once the desktop has applied a push of the partner, it keeps the
    // partner's base copies (before, at a first sync, the partner's whole
    // row stands).
    if (cut >= int(PartnerLibrary::Cut::AfterPush))
        QCOMPARE(value(_b, "select name from aiitems where uid='a1'").toString(), QString("Vom Desktop, geändert"));
    // Nothing doubled.
    QCOMPARE(value(_a, "select count(*) from aiitems where uid in ('a1', 'b1', 'b2')").toInt(), 3);
    QCOMPARE(value(_b, "select count(*) from aiattachments where uid in ('fa', 'fb')").toInt(), 2);
    QCOMPARE(value(_a, "select count(*) from aisync").toInt(), 1);
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(records(_partner->received), 0);
    QCOMPARE(difference(_a, _b), QString());
}

void TestWiFiSyncConvergence::concurrentEditsMerge_data()
{
    QTest::addColumn<QString>("onA"); // the desktop's edit
    QTest::addColumn<QVariantList>("valuesA");
    QTest::addColumn<QString>("onB"); // the partner's edit
    QTest::addColumn<QVariantList>("valuesB");
    QTest::addColumn<QVariantMap>("expected"); // the task's columns on both at the end
    const QString done = "2026-03-29 08:00:00 +0000";
    const QString due = "2026-04-02 09:00:00 +0000";
    const QString start = "2026-04-01 08:00:00 +0000";
    struct Edit
    {
        QString sql;
        QVariantList values;
        QVariantMap result;
    };
    const QHash<QString, Edit> edits = {
        {"complete", {"completed_dt=?", {done}, {{"completed_dt", done}}}},
        {"priority", {"priority=3", {}, {{"priority", "3"}}}},
        {"rename", {"name=?", {"Hecke schneiden (neu)"}, {{"name", "Hecke schneiden (neu)"}}}},
        {"move", {"aiprojects_uid='p2'", {}, {{"aiprojects_uid", "p2"}}}},
        {"note", {"comment=?", {"Die lange Schere"}, {{"comment", "Die lange Schere"}}}},
        {"due", {"end_dt=?", {due}, {{"end_dt", due}}}},
        {"trash", {"deleted_flag=1, deleted_dt=?", {done}, {{"deleted_flag", "1"}, {"deleted_dt", done}}}},
        {"flag", {"flagged=1", {}, {{"flagged", "1"}}}},
        {"start", {"start_dt=?", {start}, {{"start_dt", start}}}},
    };
    const QList<QPair<QString, QString>> pairs = {{"complete", "priority"}, {"priority", "complete"},
                                                  {"rename", "move"},       {"move", "rename"},
                                                  {"note", "due"},          {"due", "note"},
                                                  {"trash", "rename"},      {"rename", "trash"},
                                                  {"flag", "start"}};
    for (const auto &pair : pairs) {
        const Edit a = edits.value(pair.first);
        const Edit b = edits.value(pair.second);
        QVariantMap expected = a.result;
        for (auto it = b.result.constBegin(); it != b.result.constEnd(); ++it)
            expected.insert(it.key(), it.value());
        QTest::addRow("%s vs %s", qPrintable(pair.first), qPrintable(pair.second))
            << a.sql << a.values << b.sql << b.values << expected;
    }
}

// Each side edits the same task while apart (the desktop one column, the
// partner another), then two exchanges: both libraries hold both edits; a
// completion, a deletion or a move is never undone by the other side's
// edit of another column; nothing is told (no column changed on both).
void TestWiFiSyncConvergence::concurrentEditsMerge()
{
    QFETCH(QString, onA);
    QFETCH(QVariantList, valuesA);
    QFETCH(QString, onB);
    QFETCH(QVariantList, valuesB);
    QFETCH(QVariantMap, expected);
    QVERIFY(edit(_a, "insert into aiprojects (uid, name, type) values ('p1', 'Garten', 'P')", {}, "INSERT",
                 "aiprojects", "p1"));
    QVERIFY(edit(_a, "insert into aiprojects (uid, name, type) values ('p2', 'Haus', 'P')", {}, "INSERT",
                 "aiprojects", "p2"));
    QVERIFY(insertTask(_a, "t1", "Hecke schneiden", "p1"));
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());

    QVERIFY(updateTask(_a, "t1", onA, valuesA));
    tick();
    QVERIFY(updateTask(_b, "t1", onB, valuesB));
    QList<XAMessageSink::Message> notices;
    setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
    auto unhook = qScopeGuard([]() { setNoticeHook(nullptr); });
    for (int round = 0; round < 2; ++round)
        QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        for (QSqlDatabase db : {_a, _b})
            QVERIFY2(value(db, "select " + it.key() + " from aiitems where uid='t1'").toString() == it.value().toString(),
                     qPrintable(it.key() + ": " + value(db, "select " + it.key() + " from aiitems where uid='t1'").toString()));
    QCOMPARE(notices.size(), 0);
    // And they stay so.
    QVERIFY2(sync(), qPrintable(_partner->error));
    QCOMPARE(difference(_a, _b), QString());
}

// A forgotten partner's base copies go with its sync records.
void TestWiFiSyncConvergence::forgottenPartnerLosesItsBaseCopies()
{
    QVERIFY(insertTask(_a, "t1", "Hecke schneiden"));
    QVERIFY2(sync(), qPrintable(_partner->error));
    const QString kept = "select count(*) from aisyncpartnerbase_aiitems where syncpartner=? and uid='t1'";
    QCOMPARE(value(_a, kept, {QString(kDesktop)}).toInt(), 1);
    QVERIFY(DBHandler::removeSyncRecordsOfPartner(_a, kDesktop));
    QCOMPARE(value(_a, kept, {QString(kDesktop)}).toInt(), 0);
    QCOMPARE(value(_a, "select count(*) from aisync where syncpartner=?", {QString(kDesktop)}).toInt(), 0);
}

QUENMARK_TEST_MAIN(TestWiFiSyncConvergence)
#include "tst_wifisyncconvergence.moc"
