/*
 * Plays the partner's half of a sync over one TCP socket. Bytes from the server collect in
 * received through a readyRead handler, and until() takes them out again marker by marker.
 * exchange() stores the server's document first, then pushes the marked tasks, fetches attachments
 * one at a time and finally pushes its own. openDatabase() has to succeed before that, since these
 * steps read and write _db. Errors go through fail(), which keeps the text for error().
 */
#include "WiFiSyncPartner.h"

#include <QDomDocument>
#include <QHostAddress>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

#include <cstdio>

namespace {
QString fromB64(const QString &value)
{
    // Base64 is plain ASCII, so toLatin1() loses nothing: "TWlsaw==" gives "Milk". A missing
    // attribute arrives as an empty string and stays empty.
    return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
}

QString xmlEscaped(const QString &text)
{
    // Double quotes are escaped along with angle brackets and ampersands, but single quotes are
    // not, so the attributes built below must stay in double quotes.
    return text.toHtmlEscaped();
}
} // namespace

WiFiSyncPartner::~WiFiSyncPartner()
{
    if (_db.isValid()) {
        _db.close();
        // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member
        // lets go of it first. Copies handed out by database() must be gone by then too.
        _db = QSqlDatabase();
        QSqlDatabase::removeDatabase(_connection);
    }
}

// --- Raw side ----------------------------------------------------------------------

bool WiFiSyncPartner::connectTo(quint16 port, const QString &from)
{
    // Binding fixes the source address and must come before connecting; the system picks the port.
    if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
        return false;
    // The handler is attached once and serves later connections as well. Bytes left in received
    // from an earlier connection are not cleared here.
    if (!_connected) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this]() { received += socket.readAll(); });
        _connected = true;
    }
    socket.connectToHost(host, port);
    return socket.waitForConnected(60000);
}

void WiFiSyncPartner::send(const QByteArray &bytes)
{
    socket.write(bytes);
    // Passes on what the system accepts right now without waiting; any rest needs the event loop
    // or waitForBytesWritten().
    socket.flush();
}

void WiFiSyncPartner::sendInChunks(const QByteArray &bytes, int chunk)
{
    // mid() shortens the last piece: 10 bytes with a chunk of 4 go out as 4, 4 and 2. The chunk
    // must be above zero or the loop would not advance.
    for (int at = 0; at < bytes.size(); at += chunk) {
        send(bytes.mid(at, chunk));
        // Lets each piece leave on its own.
        socket.waitForBytesWritten(60000);
        QTest::qWait(5);
    }
}

QByteArray WiFiSyncPartner::until(const QByteArray &marker)
{
    // The wait turns the event loop, which lets the readyRead handler fill the buffer. On a
    // timeout the buffer stays as it is.
    if (!QTest::qWaitFor([&]() { return received.contains(marker); }, 60000))
        return QByteArray();
    // Cuts after the first match and keeps what follows for the next call: "abEND12" with the
    // marker "END" returns "abEND" and leaves "12".
    const int end = received.indexOf(marker) + marker.size();
    const QByteArray part = received.left(end);
    received.remove(0, end);
    return part;
}

bool WiFiSyncPartner::closedByServer()
{
    // Also true at once for a socket that was never connected.
    return QTest::qWaitFor([&]() { return socket.state() == QAbstractSocket::UnconnectedState; }, 60000);
}

// --- Exchange ------------------------------------------------------------------------

WiFiSyncPartner::StopAt WiFiSyncPartner::stopFromText(const QString &text)
{
    if (text == QLatin1String("document"))
        return StopAt::Document;
    if (text == QLatin1String("push"))
        return StopAt::Push;
    if (text == QLatin1String("attachment"))
        return StopAt::Attachment;
    // Any other text, the empty one included, means a run without a stop.
    return StopAt::Nowhere;
}

QString WiFiSyncPartner::textOfStop(StopAt stop)
{
    switch (stop) {
    case StopAt::Document:
        return QStringLiteral("document");
    case StopAt::Push:
        return QStringLiteral("push");
    case StopAt::Attachment:
        return QStringLiteral("attachment");
    case StopAt::Nowhere:
        break;
    }
    return QString();
}

bool WiFiSyncPartner::openDatabase(const QString &file)
{
    // Connection names are shared by the whole process, so a fresh one lets several partners live
    // side by side.
    _connection = QStringLiteral("wifisyncpartner-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    _db.setDatabaseName(file);
    if (!_db.open())
        return fail(_db.lastError().text());
    QSqlQuery q(_db);
    // Tables of an earlier run are kept with their marks, so a partner started again on the same
    // file still knows what it has to push. fail() returns false, which makes it usable as the
    // last operand here.
    return (q.exec(QStringLiteral("create table if not exists items (uid text primary key, name text, changed int)"))
            && q.exec(QStringLiteral(
                "create table if not exists attachments (uid text primary key, itemuid text, data blob, changed int)")))
        || fail(q.lastError().text());
}

bool WiFiSyncPartner::addItem(const QString &uid, const QString &name)
{
    QSqlQuery q(_db);
    // Adding a known uid again overwrites its row and marks it anew.
    q.prepare(QStringLiteral("insert or replace into items (uid, name, changed) values (?, ?, 1)"));
    q.addBindValue(uid);
    q.addBindValue(name);
    return q.exec() || fail(q.lastError().text());
}

bool WiFiSyncPartner::addAttachment(const QString &uid, const QString &itemUid, const QByteArray &data)
{
    QSqlQuery q(_db);
    q.prepare(QStringLiteral("insert or replace into attachments (uid, itemuid, data, changed) values (?, ?, ?, 1)"));
    q.addBindValue(uid);
    q.addBindValue(itemUid);
    q.addBindValue(data);
    return q.exec() || fail(q.lastError().text());
}

bool WiFiSyncPartner::fail(const QString &why)
{
    _error = why;
    return false;
}

void WiFiSyncPartner::reachedStop(StopAt stop, const std::function<void()> &stopped)
{
    std::printf("STOPPED %s\n", qPrintable(textOfStop(stop)));
    // The callback may never return and the process may be killed in it, so the line must leave
    // the buffer before that.
    std::fflush(stdout);
    if (stopped)
        stopped();
}

// Stores the tasks, deletes and attachments of a document of the server
// (values in Base64, delete uids plain).
bool WiFiSyncPartner::applyDocument(const QByteArray &text)
{
    // Serves both the change document and the single attachment answers. A section that is absent
    // gives a null element, so its loop simply does not run.
    QDomDocument doc;
    QString message;
    if (!doc.setContent(text, &message))
        return fail(QStringLiteral("server document: ") + message);
    const QDomElement root = doc.documentElement();
    QSqlQuery item(_db);
    // The server's row replaces a local one with the same uid, mark included. As this runs before
    // the push is built, such a task is not sent back.
    item.prepare(QStringLiteral("insert or replace into items (uid, name, changed) values (?, ?, 0)"));
    QSqlQuery attachment(_db);
    attachment.prepare(QStringLiteral("insert or replace into attachments (uid, itemuid, data, changed) values (?, ?, ?, 0)"));
    const QDomElement updates = root.firstChildElement(QStringLiteral("INSERT_UPDATE"));
    for (QDomElement r = updates.firstChildElement(QStringLiteral("aiitems")).firstChildElement(); !r.isNull();
         r = r.nextSiblingElement()) {
        // Values bind by position and start over after exec(), so their order must follow the
        // column list.
        item.addBindValue(fromB64(r.attribute(QStringLiteral("uid"))));
        item.addBindValue(fromB64(r.attribute(QStringLiteral("name"))));
        if (!item.exec())
            return fail(item.lastError().text());
    }
    for (QDomElement r = updates.firstChildElement(QStringLiteral("aiattachments")).firstChildElement(); !r.isNull();
         r = r.nextSiblingElement()) {
        // Skipping a record without data keeps it from replacing a stored attachment with an empty
        // one.
        if (!r.hasAttribute(QStringLiteral("attachment")))
            continue;
        attachment.addBindValue(fromB64(r.attribute(QStringLiteral("uid"))));
        attachment.addBindValue(fromB64(r.attribute(QStringLiteral("itemuid"))));
        attachment.addBindValue(fromB64(r.attribute(QStringLiteral("attachment"))).toUtf8());
        if (!attachment.exec())
            return fail(attachment.lastError().text());
    }
    QSqlQuery remove(_db);
    remove.prepare(QStringLiteral("delete from items where uid=?"));
    // Deletes run after the inserts, so a uid named in both ends up removed.
    const QDomElement deletes = root.firstChildElement(QStringLiteral("DELETE"));
    for (QDomElement r = deletes.firstChildElement(QStringLiteral("aiitems")).firstChildElement(); !r.isNull();
         r = r.nextSiblingElement()) {
        remove.addBindValue(r.attribute(QStringLiteral("uid")));
        if (!remove.exec())
            return fail(remove.lastError().text());
    }
    return true;
}

// The partner's document: its marked tasks, one line per record.
QByteArray WiFiSyncPartner::pushDocument(QStringList *uids) const
{
    // Values go out as escaped plain text here, not in Base64 as in the server's documents. The
    // uids written are also collected, so the caller can clear exactly those marks.
    QByteArray text = "<SYNC Sender=\"PARTNER\" Version=\"1.1\">\n<INSERT_UPDATE>\n<aiitems>\n";
    QSqlQuery q(_db);
    q.exec(QStringLiteral("select uid, name from items where changed=1 order by uid"));
    while (q.next()) {
        *uids << q.value(0).toString();
        text += "<RECORD uid=\"" + xmlEscaped(q.value(0).toString()).toUtf8() + "\" name=\"" +
                xmlEscaped(q.value(1).toString()).toUtf8() + "\" aiprojects_uid=\"GLOBAL INBOX\"/>\n";
    }
    text += "</aiitems>\n</INSERT_UPDATE>\n<ATTACHMENT_LIST>\n<ATTACHMENT_UID_LIST>\n";
    // Lists the uids of all stored attachments, marked or not, without their data.
    q.exec(QStringLiteral("select uid from attachments"));
    while (q.next())
        text += "<RECORD uid=\"" + xmlEscaped(q.value(0).toString()).toUtf8() + "\"/>\n";
    text += "</ATTACHMENT_UID_LIST>\n</ATTACHMENT_LIST>\n</SYNC>\n";
    return text;
}

bool WiFiSyncPartner::exchange(quint16 port, const QString &name, StopAt stop, const std::function<void()> &stopped)
{
    // An open connection is reused, so a test can call connectTo() beforehand, for instance with
    // its own source address.
    if (socket.state() != QAbstractSocket::ConnectedState && !connectTo(port))
        return fail(QStringLiteral("no connection: ") + socket.errorString());
    send("+GET SYNC " + name.toUtf8() + "\n");
    if (stop == StopAt::Document) {
        // Part of the document is here; the rest is never read.
        if (!QTest::qWaitFor([&]() { return !received.isEmpty(); }, 60000))
            return fail(QStringLiteral("no change document"));
        reachedStop(stop, stopped);
        // A stop returns false as well, so it does not count as a completed exchange.
        return fail(QStringLiteral("stopped"));
    }
    QByteArray document = until("\n-GET SYNC\n");
    if (document.isEmpty())
        return fail(QStringLiteral("no change document"));
    // The end marker is not part of the XML, and the parser would reject it; 11 bytes go.
    document.chop(int(qstrlen("\n-GET SYNC\n")));
    if (!applyDocument(document))
        return false;

    QStringList pushed;
    const QByteArray push = "+PUSH SYNC\n" + pushDocument(&pushed) + "-PUSH SYNC\n";
    if (stop == StopAt::Push) {
        // Half the push, rounded down: 150 of 301 bytes. They are written out before the stop,
        // since the callback may not return to the event loop.
        send(push.left(push.size() / 2));
        socket.waitForBytesWritten(60000);
        reachedStop(stop, stopped);
        return fail(QStringLiteral("stopped"));
    }
    send(push);
    // Marks are cleared only after this answer. If the process ends earlier, the tasks stay marked
    // and go out again in the next exchange.
    if (until("-REQUEST ATTACHMENTS\n").isEmpty())
        return fail(QStringLiteral("push not confirmed"));
    // Confirmed: these are on the server now.
    QSqlQuery done(_db);
    done.prepare(QStringLiteral("update items set changed=0 where uid=?"));
    for (const QString &uid : pushed) {
        done.addBindValue(uid);
        done.exec();
    }

    for (;;) {
        send("+GET ATTACHMENTS\n");
        // One request brings either one attachment or the server's turn to receive, so this waits
        // for whichever marker comes first and leaves both in the buffer.
        if (!QTest::qWaitFor([&]() { return received.contains("-GETNEXT ATTACHMENT\n") ||
                                            received.contains("+PUSH ATTACHMENTS\n"); },
                             60000))
            return fail(QStringLiteral("no attachment answer"));
        if (received.contains("-GETNEXT ATTACHMENT\n")) {
            QByteArray one = until("-GETNEXT ATTACHMENT\n");
            one.chop(int(qstrlen("-GETNEXT ATTACHMENT\n")));
            if (!applyDocument(one))
                return false;
            continue;
        }
        // Takes the hand-over line out of the buffer; otherwise the first wait for "+PUSH
        // ATTACHMENTS" below would match it and pass as a confirmation.
        until("-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n");
        break;
    }

    QSqlQuery own(_db);
    // Attachments just fetched carry changed = 0 and are left out. The rows are copied to a list
    // first, because the loop below updates the same table.
    own.exec(QStringLiteral("select uid, itemuid, data from attachments where changed=1 order by uid"));
    QList<QStringList> attachments;
    while (own.next())
        attachments << QStringList{own.value(0).toString(), own.value(1).toString(),
                                   QString::fromLatin1(own.value(2).toByteArray())};
    for (const QStringList &a : attachments) {
        const QByteArray text = "<SYNC><INSERT_UPDATE><aiattachments>\n<RECORD uid=\"" + xmlEscaped(a[0]).toUtf8() +
                                "\" itemuid=\"" + xmlEscaped(a[1]).toUtf8() + "\" att_type=\"FILE\" attachment=\"" +
                                xmlEscaped(a[2]).toUtf8() +
                                "\"/>\n</aiattachments></INSERT_UPDATE></SYNC>\n-PUSHNEXT ATTACHMENT\n";
        // Reached at the first marked attachment; with none marked, the exchange runs to its end
        // despite the stop point.
        if (stop == StopAt::Attachment) {
            send(text.left(text.size() / 2));
            socket.waitForBytesWritten(60000);
            reachedStop(stop, stopped);
            return fail(QStringLiteral("stopped"));
        }
        send(text);
        if (until("+PUSH ATTACHMENTS\n").isEmpty())
            return fail(QStringLiteral("attachment not confirmed"));
        // Clears one mark per confirmation, so after an interruption only the unconfirmed
        // attachments are sent again.
        QSqlQuery mark(_db);
        mark.prepare(QStringLiteral("update attachments set changed=0 where uid=?"));
        mark.addBindValue(a[0]);
        mark.exec();
    }
    send("-PUSH ATTACHMENTS\n");
    // The exchange counts as complete only once the server has closed its side.
    if (!closedByServer())
        return fail(QStringLiteral("the server kept the connection"));
    return true;
}
