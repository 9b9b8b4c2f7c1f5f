#include "sync/SyncServer.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "sync/AIAlertViewer.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>

namespace {
const char kPairingsKey[] = "wifiSyncPairedPartners";
const QString kTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Columns written as an empty value when NULL, and stored as NULL when empty.
bool isNullableColumn(const QString &name)
{
    static const QStringList columns = {"COMPLETED_DT", "REVIEW_DT", "END_DT", "START_DT",
                                        "REPEAT",       "SUPER_UID", "DELETED_FLAG"};
    return columns.contains(name.toUpper());
}

QString syncTimeText(const QDateTime &utc)
{
    return utc.toUTC().toString(kTimePattern) + QStringLiteral(" +0000");
}

// The peer's address as text (IPv4 peers on a dual-stack socket as IPv4).
QString peerText(QTcpSocket *socket)
{
    if (!socket)
        return QString();
    QHostAddress address = socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        address = QHostAddress(v4);
    return address.toString();
}

bool sameText(const QString &piece, const char *command)
{
    return piece == QLatin1String(command);
}
} // namespace

int SyncServer::unpairedIdleMs = 120000;

SyncServer::SyncServer(QObject *parent)
    : QTcpServer(parent)
{
    // Listening never goes through a proxy.
    setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

SyncServer::~SyncServer()
{
    delete _alert;
    if (_socket)
        _socket->deleteLater();
}

// --- Pairing ---------------------------------------------------------------------

QStringList SyncServer::pairedPartners()
{
    return QSettings().value(QLatin1String(kPairingsKey)).toStringList();
}

bool SyncServer::isPaired(const QString &partner, const QString &address)
{
    return !partner.isEmpty() && pairedPartners().contains(partner + QLatin1Char('@') + address);
}

void SyncServer::forgetPairings()
{
    QSettings().remove(QLatin1String(kPairingsKey));
}

void SyncServer::showPairingPrompt(const QString &partner, const QString &address, const QString &code)
{
    _waitingForPairing = true;
    emit pairingRequested(partner, address, code);
    if (_prompt) {
        _prompt(partner, address, code);
        return;
    }
    if (!_alert) {
        _alert = new AIAlertViewer(nullptr);
        connect(_alert, &AIAlertViewer::allowed, this, [this]() { answerPairing(true); });
        connect(_alert, &AIAlertViewer::denied, this, [this]() { answerPairing(false); });
    }
    QStringList lines;
    if (!code.isEmpty())
        lines << tr("To authorize the new sync partner enter the confirmation code: %1").arg(code);
    lines << (partner.isEmpty() ? tr("A device at %1 asks to sync with this computer.").arg(address)
                                : tr("\"%1\" at %2 asks to sync with this computer.").arg(partner, address));
    const QString message = lines.join(QStringLiteral("\n\n"));
    _alert->showPairing(tr("New Sync Partner"), message, code);
}

void SyncServer::answerPairing(bool allowed)
{
    if (!_waitingForPairing)
        return;
    _waitingForPairing = false;
    if (_alert)
        _alert->hide();
    if (!allowed || !_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        refuseCurrent(QStringLiteral("pairing denied"));
        return;
    }
    _authorized = true;
    const QString held = _heldPiece;
    _heldPiece.clear();
    if (!held.isEmpty())
        handlePiece(held);
    readFortune();
}

// --- Connections --------------------------------------------------------------------

bool SyncServer::isServing() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

void SyncServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        xaDebug() << "SyncServer Connection error: " << socket->errorString();
        delete socket;
        return;
    }
    // One exchange at a time: a second partner waits for the first to end.
    if (_socket && _socket->state() == QAbstractSocket::ConnectedState) {
        xaDebug() << "Wi-Fi sync: busy, connection refused from" << peerText(socket);
        ++_refused;
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (_socket)
        _socket->deleteLater();
    _db = QSqlDatabase::database(QStringLiteral("MASTER"), true);
    _socket = socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    _receiveBuffer.clear();
    _receiving = false;
    _code.clear();
    _authorized = false;
    _waitingForPairing = false;
    _heldPiece.clear();
    // A peer that neither pairs nor is paired in time makes room for others.
    QTimer::singleShot(unpairedIdleMs, socket, [this, socket]() {
        if (socket == _socket && !_authorized && !_waitingForPairing)
            refuseCurrent(QStringLiteral("no pairing in time"));
    });
    connect(socket, &QTcpSocket::readyRead, this, &SyncServer::readFortune);
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { displayError(int(e)); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        if (socket != _socket)
            return;
        // A partner that leaves while the user is asked needs no answer.
        if (_waitingForPairing) {
            _waitingForPairing = false;
            _heldPiece.clear();
            if (_alert)
                _alert->hide();
        }
    });
    readFortune();
}

void SyncServer::displayError(int socketError)
{
    switch (QAbstractSocket::SocketError(socketError)) {
    case QAbstractSocket::RemoteHostClosedError:
        break;
    case QAbstractSocket::ConnectionRefusedError:
        xaDebug() << "The connection was refused by the peer. ";
        break;
    case QAbstractSocket::HostNotFoundError:
        xaDebug() << "The host was not found. Please check the host name and port settings.";
        break;
    default:
        xaDebug() << "The following error occurred:" << (_socket ? _socket->errorString() : QString());
    }
}

void SyncServer::refuseCurrent(const QString &why)
{
    xaDebug() << "Wi-Fi sync: connection refused (" << why << ") from" << peerText(_socket);
    ++_refused;
    _receiving = false;
    _receiveBuffer.clear();
    _heldPiece.clear();
    if (_socket) {
        _socket->abort();
        _socket->deleteLater();
        _socket = nullptr;
    }
}

void SyncServer::endExchange()
{
    _receiving = false;
    _receiveBuffer.clear();
    if (_socket) {
        _socket->flush();
        _socket->disconnectFromHost();
        _socket->deleteLater();
        _socket = nullptr;
    }
    emit closeConnection();
}

void SyncServer::write(const QByteArray &bytes)
{
    if (_socket)
        _socket->write(bytes);
}

void SyncServer::readFortune()
{
    // Whole lines only: a command or a marker split by the network is
    // handled once its line is complete. A rest without a line end is taken
    // when it is a whole command or ends with an end marker.
    while (_socket && !_waitingForPairing) {
        QByteArray line;
        if (_socket->canReadLine()) {
            line = _socket->readLine();
        } else if (_socket->bytesAvailable() > 0) {
            // A line longer than anything the protocol sends ends the
            // connection (short before the partner is paired).
            if (_socket->bytesAvailable() > (_authorized ? qint64(kMaxPushedChars) : qint64(kMaxUnpairedLine))) {
                refuseCurrent(QStringLiteral("line too long"));
                break;
            }
            const QString rest = QString::fromUtf8(_socket->peek(_socket->bytesAvailable()));
            static const QStringList whole = {"+FIRST SYNC", "+PUSH SYNC", "-PUSH SYNC", "+GET ATTACHMENTS"};
            if (!whole.contains(rest) && !rest.endsWith(QLatin1String("-PUSHNEXT ATTACHMENT"))
                && !rest.endsWith(QLatin1String("-PUSH ATTACHMENTS")))
                break;
            line = _socket->readAll();
        } else {
            break;
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        handlePiece(QString::fromUtf8(line));
    }
}

void SyncServer::handlePiece(const QString &piece)
{
    if (sameText(piece, "+FIRST SYNC")) {
        // A code from the system's generator: not to be guessed from the time.
        _code = QString::asprintf("%04d", int(QRandomGenerator::system()->bounded(9999)));
        write("\n-FIRST SYNC " + _code.toLatin1() + "\n");
        if (!_authorized)
            showPairingPrompt(QString(), peerText(_socket), _code);
        return;
    }
    if (piece.size() >= 9 && piece.startsWith(QLatin1String("+GET SYNC"))) {
        const QString name = piece.size() >= 11 ? piece.mid(10) : _partnerName;
        if (!_authorized) {
            if (isPaired(name, peerText(_socket))) {
                _authorized = true;
            } else {
                _heldPiece = piece;
                if (!_waitingForPairing)
                    showPairingPrompt(name, peerText(_socket), _code);
                return;
            }
        }
        _partnerName = name;
        // Remembered from now on: this partner at this address.
        const QString pairing = name + QLatin1Char('@') + peerText(_socket);
        QStringList paired = pairedPartners();
        if (!name.isEmpty() && !paired.contains(pairing)) {
            paired.append(pairing);
            QSettings().setValue(QLatin1String(kPairingsKey), paired);
        }
        if (_alert)
            _alert->hide();
        const QString document = getChangesForSyncPartner(_partnerName);
        _serverSideAttachmentList = getAttachmentListForSyncPartner(_partnerName);
        write(document.toUtf8() + "\n-GET SYNC\n");
        return;
    }
    // Nothing else is served before the partner is paired.
    if (!_authorized) {
        refuseCurrent(QStringLiteral("not paired"));
        return;
    }
    if (sameText(piece, "+PUSH SYNC")) {
        _receiving = true;
        return;
    }
    if (sameText(piece, "-PUSH SYNC")) {
        _receiving = false;
        processPushedDocument(_receiveBuffer, _partnerName);
        _receiveBuffer.clear();
        write("-REQUEST ATTACHMENTS\n");
        return;
    }
    if (sameText(piece, "+GET ATTACHMENTS")) {
        if (!_serverSideAttachmentList.isEmpty()) {
            const QString uid = _serverSideAttachmentList.takeFirst();
            write(getChangedAttachment(uid).toUtf8() + "-GETNEXT ATTACHMENT\n");
        } else {
            _receiveBuffer.clear();
            _receiving = true;
            write("-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n");
        }
        return;
    }
    static const QString nextMarker = QStringLiteral("-PUSHNEXT ATTACHMENT");
    if (piece.endsWith(nextMarker) || (_receiving && (_receiveBuffer + piece).endsWith(nextMarker))) {
        // The document is everything before the marker, also when the
        // marker shares its line with the document's last text.
        QString document = _receiveBuffer + piece;
        document.chop(nextMarker.size());
        processPushedDocument(document, _partnerName);
        _receiveBuffer.clear();
        write("+PUSH ATTACHMENTS\n");
        return;
    }
    if (piece.endsWith(QLatin1String("-PUSH ATTACHMENTS"))) {
        endExchange();
        return;
    }
    if (_receiving) {
        if (_receiveBuffer.size() + piece.size() > kMaxPushedChars) {
            refuseCurrent(QStringLiteral("pushed document too large"));
            return;
        }
        _receiveBuffer += piece;
    }
}

// --- Documents ---------------------------------------------------------------------

QStringList SyncServer::syncTables()
{
    return {QStringLiteral("aicontexts"),       QStringLiteral("aiprojects"),     QStringLiteral("aiitems"),
            QStringLiteral("aiprojectcontext"), QStringLiteral("aiitemcontext"),  QStringLiteral("aiitempredecessor"),
            QStringLiteral("aiitemprogress"),   QStringLiteral("aiattachments")};
}

QString SyncServer::encodeXMLAttributeValue(const QString &value)
{
    return QString::fromLatin1(value.toUtf8().toBase64());
}

QString SyncServer::decodeXMLAttributeValue(const QString &value)
{
    QByteArray bytes = QByteArray::fromBase64(value.toUtf8());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

QDomElement SyncServer::updatesOnTable(QDomDocument &doc, const QString &table, const QString &partner,
                                       const QString &condition, const QVariantList &values)
{
    QDomElement element = doc.createElement(table);
    // Only tables of the database: the name goes into the statement.
    if (!_db.tables().contains(table))
        return element;
    const QDateTime last = partner.isEmpty() ? QDateTime() : lastSyncWithPartner(partner);
    QString sql;
    QVariantList bound;
    if (last.isValid()) {
        sql = QStringLiteral("select distinct ai.* from %1 ai, aisynclog asl where asl.tablename=? and "
                             "(asl.changetype='UPDATE' or asl.changetype='INSERT') and asl.uid=ai.uid and "
                             "asl.dts >= ?")
                  .arg(table);
        bound << table << syncTimeText(last);
        if (!condition.isEmpty())
            sql += QStringLiteral(" and ") + condition;
    } else {
        sql = QStringLiteral("select * from %1").arg(table);
        if (!condition.isEmpty())
            sql += QStringLiteral(" where ") + condition;
    }
    bound += values;
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return element;
    }
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return element;
    }
    while (q.next()) {
        QDomElement record = doc.createElement(QStringLiteral("RECORD"));
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QString name = r.fieldName(i);
            if (r.isNull(i)) {
                if (isNullableColumn(name))
                    record.setAttribute(name, QString());
                continue;
            }
            record.setAttribute(name, encodeXMLAttributeValue(r.value(i).toString()));
        }
        element.appendChild(record);
    }
    return element;
}

QDomElement SyncServer::deletesOnTable(QDomDocument &doc, const QString &table, const QString &partner)
{
    QDomElement element = doc.createElement(table);
    const QDateTime last = lastSyncWithPartner(partner);
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    q.prepare(last.isValid() ? QStringLiteral("select distinct asl.uid from aisynclog asl where asl.tablename=? and "
                                              "asl.changetype='DELETE' and asl.dts >= ?")
                             : QStringLiteral("select distinct asl.uid from aisynclog asl where asl.tablename=? and "
                                              "asl.changetype='DELETE'"));
    q.addBindValue(table);
    if (last.isValid())
        q.addBindValue(syncTimeText(last));
    if (!q.exec()) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return element;
    }
    while (q.next()) {
        if (q.isNull(0))
            continue;
        QDomElement record = doc.createElement(QStringLiteral("RECORD"));
        record.setAttribute(QStringLiteral("uid"), q.value(0).toString());
        element.appendChild(record);
    }
    return element;
}

QString SyncServer::getChangesForSyncPartner(const QString &partner)
{
    QDomDocument doc(QStringLiteral("SYNC"));
    QDomElement root = doc.createElement(QStringLiteral("SYNC"));
    root.setAttribute(QStringLiteral("Sender"), QStringLiteral("ME"));
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.1"));
    doc.appendChild(root);
    QDomElement updates = doc.createElement(QStringLiteral("INSERT_UPDATE"));
    QDomElement deletes = doc.createElement(QStringLiteral("DELETE"));
    for (const QString &table : syncTables()) {
        // Attachments with stored content travel one by one afterwards.
        const QString condition = table == QLatin1String("aiattachments") ? QStringLiteral("attachment is null")
                                                                          : QString();
        updates.appendChild(updatesOnTable(doc, table, partner, condition, {}));
    }
    for (const QString &table : syncTables())
        deletes.appendChild(deletesOnTable(doc, table, partner));
    QDomElement attachments = doc.createElement(QStringLiteral("ATTACHMENT_LIST"));
    QDomElement list = doc.createElement(QStringLiteral("ATTACHMENT_UID_LIST"));
    for (const QString &uid : getAttachmentListForSyncPartner(partner)) {
        QDomElement record = doc.createElement(QStringLiteral("RECORD"));
        record.setAttribute(QStringLiteral("uid"), uid);
        list.appendChild(record);
    }
    attachments.appendChild(list);
    root.appendChild(updates);
    root.appendChild(deletes);
    root.appendChild(attachments);
    return doc.toString(1);
}

QStringList SyncServer::getAttachmentListForSyncPartner(const QString &partner)
{
    Q_UNUSED(partner)
    QStringList uids;
    QSqlQuery q(_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select uid from aiattachments where attachment is not null"))) {
        xaDebug() << "Wi-Fi sync:" << q.lastError().text();
        return uids;
    }
    while (q.next()) {
        if (!q.isNull(0))
            uids << q.value(0).toString();
    }
    return uids;
}

QString SyncServer::getChangedAttachment(const QString &uid)
{
    QDomDocument doc(QStringLiteral("SYNC"));
    QDomElement root = doc.createElement(QStringLiteral("SYNC"));
    root.setAttribute(QStringLiteral("Sender"), QStringLiteral("ME"));
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.1"));
    doc.appendChild(root);
    QDomElement updates = doc.createElement(QStringLiteral("INSERT_UPDATE"));
    updates.appendChild(updatesOnTable(doc, QStringLiteral("aiattachments"), QString(), QStringLiteral("uid=?"), {uid}));
    root.appendChild(updates);
    return doc.toString(1);
}

bool SyncServer::uidExistsInTable(const QString &uid, const QString &table)
{
    QSqlQuery q(_db);
    q.prepare(QStringLiteral("select uid from %1 where uid=?").arg(table));
    q.addBindValue(uid);
    return q.exec() && q.next() && q.value(0).toString() == uid;
}

void SyncServer::insertOrUpdateOnTable(const QDomElement &tableElement, const QString &table)
{
    // Table and column names come from the partner: only the synchronised
    // tables and their real columns reach a statement; values are bound.
    if (!syncTables().contains(table) || !_db.tables().contains(table)) {
        xaDebug() << "Wi-Fi sync: records of an unknown table skipped:" << table;
        return;
    }
    const QSqlRecord columns = _db.record(table);
    for (QDomElement r = tableElement.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
        if (!r.hasAttribute(QStringLiteral("uid")))
            continue;
        const QString uid = r.attribute(QStringLiteral("uid"));
        QStringList names;
        QVariantList values;
        const QDomNamedNodeMap attributes = r.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            const QString name = a.name();
            if (name == QLatin1String("id") || name == QLatin1String("uid"))
                continue;
            if (columns.indexOf(name) < 0) {
                xaDebug() << "Wi-Fi sync: unknown column skipped:" << table << name;
                continue;
            }
            names << columns.fieldName(columns.indexOf(name));
            const QString value = a.value();
            values << (value.isEmpty() ? (isNullableColumn(name) ? QVariant(QVariant::String) : QVariant(QString()))
                                       : QVariant(value));
        }
        QSqlQuery q(_db);
        if (uidExistsInTable(uid, table)) {
            if (names.isEmpty())
                continue;
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral("=?");
            q.prepare(QStringLiteral("update %1 set %2 where uid=?").arg(table, sets.join(QStringLiteral(", "))));
            values << uid;
        } else {
            names.prepend(QStringLiteral("uid"));
            values.prepend(uid);
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        }
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            xaDebug() << "Wi-Fi sync: record not stored:" << q.lastError().text();
    }
}

void SyncServer::deleteOnTable(const QDomElement &tableElement, const QString &table)
{
    if (!syncTables().contains(table) || !_db.tables().contains(table)) {
        xaDebug() << "Wi-Fi sync: deletes of an unknown table skipped:" << table;
        return;
    }
    for (QDomElement r = tableElement.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
        if (!r.hasAttribute(QStringLiteral("uid")))
            continue;
        const QString uid = r.attribute(QStringLiteral("uid"));
        if (!uidExistsInTable(uid, table))
            continue;
        QSqlQuery q(_db);
        q.prepare(QStringLiteral("delete from %1 where uid=?").arg(table));
        q.addBindValue(uid);
        if (!q.exec())
            xaDebug() << "Wi-Fi sync: delete failed:" << q.lastError().text();
    }
}

bool SyncServer::processPushedDocument(const QString &text, const QString &partner)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(text, false, &error, &line, &column)) {
        xaDebug() << "Error parsing pushed message - no valid sync document." << error << "Line: " << line
                  << " Column: " << column;
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("SYNC")) {
        xaDebug() << "Found wrong document root - no valid sync document.";
        return false;
    }
    // One transaction for the document: the window's reads see all of it or none.
    const bool transaction = _db.transaction();
    for (QDomElement part = root.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
        const QString name = part.tagName();
        if (name == QLatin1String("INSERT_UPDATE")) {
            for (QDomElement t = part.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
                insertOrUpdateOnTable(t, t.tagName());
        } else if (name == QLatin1String("DELETE")) {
            for (QDomElement t = part.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
                deleteOnTable(t, t.tagName());
        } else if (name == QLatin1String("ATTACHMENT_LIST")) {
            for (QDomElement list = part.firstChildElement(QStringLiteral("ATTACHMENT_UID_LIST")); !list.isNull();
                 list = list.nextSiblingElement(QStringLiteral("ATTACHMENT_UID_LIST"))) {
                for (QDomElement r = list.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
                    if (!r.hasAttribute(QStringLiteral("uid")))
                        continue;
                    const QString uid = r.attribute(QStringLiteral("uid"));
                    _serverSideAttachmentList.removeAll(uid);
                    _serverSideAttachmentList.removeAll(decodeXMLAttributeValue(uid));
                }
            }
        }
    }
    if (transaction && !_db.commit())
        xaDebug() << "Wi-Fi sync: commit failed:" << _db.lastError().text();
    commitSyncWithPartner(partner);
    return true;
}

void SyncServer::commitSyncWithPartner(const QString &partner)
{
    const QString now = syncTimeText(XAClock::nowUtc());
    QSqlQuery q(_db);
    if (!lastSyncWithPartner(partner).isValid()) {
        q.prepare(QStringLiteral("insert into aisync (syncpartner, lastsync, success) values (?, ?, 'YES')"));
        q.addBindValue(partner);
        q.addBindValue(now);
    } else {
        q.prepare(QStringLiteral("update aisync set lastsync=? where syncpartner=? and success='YES'"));
        q.addBindValue(now);
        q.addBindValue(partner);
    }
    if (!q.exec())
        xaDebug() << "Wi-Fi sync: sync not recorded:" << q.lastError().text();
}

QDateTime SyncServer::lastSyncWithPartner(const QString &partner)
{
    QSqlQuery q(_db);
    q.prepare(QStringLiteral("select lastsync from aisync where syncpartner=? and success='YES' order by lastsync desc"));
    q.addBindValue(partner);
    if (!q.exec() || !q.next())
        return QDateTime();
    QDateTime t = QDateTime::fromString(q.value(0).toString().left(19), kTimePattern);
    if (!t.isValid())
        return QDateTime();
    t.setTimeSpec(Qt::UTC);
    return t;
}
