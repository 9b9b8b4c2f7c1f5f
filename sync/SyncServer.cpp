#include "sync/SyncServer.h"

#include "store/DBHandler.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBBackgroundWrite.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBWorkerConnection.h"
#include "store/XADBWriteGuard.h"
#include "store/XAFieldLimits.h"
#include "sync/AIAlertViewer.h"
#include "sync/SyncDocumentReader.h"
#include "sync/XACloudRowMerge.h"

#include <QFutureWatcher>
#include <QHostAddress>
#include <QLocale>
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
#include <QXmlStreamWriter>
#include <QtConcurrent>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#endif

namespace {
const char kPairingsKey[] = "wifiSyncPairedPartners";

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

bool sameText(const QByteArray &piece, const char *command)
{
    return piece == command;
}

// Commands the protocol sends without a line end of their own.
bool isWholeCommand(const QByteArray &rest)
{
    static const QList<QByteArray> whole = {"+FIRST SYNC", "+PUSH SYNC", "-PUSH SYNC", "+GET ATTACHMENTS"};
    return rest.size() <= 16 && whole.contains(rest);
}

// Keeps at most XAFieldLimits::attachmentsPerTask attachments of one task
// in a pushed document (the first ones); returns how many were left out.
int leaveOutExtraAttachments(SyncDocumentReader::Document *doc)
{
    int leftOut = 0;
    QHash<QString, int> perTask;
    for (SyncDocumentReader::Table &table : doc->tables) {
        if (table.deletes || table.name.compare(QLatin1String("aiattachments"), Qt::CaseInsensitive) != 0)
            continue;
        QVector<SyncDocumentReader::Record> kept;
        kept.reserve(table.records.size());
        for (const SyncDocumentReader::Record &record : qAsConst(table.records)) {
            // Values come as they were pushed (encoded or not): the same
            // task has the same text throughout one document.
            int &count = perTask[record.value(QStringLiteral("itemuid"))];
            if (++count > XAFieldLimits::attachmentsPerTask) {
                ++leftOut;
                continue;
            }
            kept.append(record);
        }
        table.records = kept;
    }
    return leftOut;
}

std::function<void(QSqlDatabase)> &applyHook()
{
    static std::function<void(QSqlDatabase)> hook;
    return hook;
}
} // namespace

int SyncServer::unpairedIdleMs = 120000;
int SyncServer::unpairedSilentMs = 5000;
int SyncServer::pairedIdleMs = 30000;
int SyncServer::pairingAnswerMs = 120000;
int SyncServer::pairingQuietMs = 60000;

SyncServer::SyncServer(QObject *parent)
    : QTcpServer(parent)
{
    _monotonic.start();
    // The announcement line depends on listening too.
    connect(this, &SyncServer::stateChanged, this, &SyncServer::discoveryChanged);
    // Listening never goes through a proxy.
    setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // A paired partner that stops sending makes room for others.
    _idleTimer = new QTimer(this);
    _idleTimer->setSingleShot(true);
    connect(_idleTimer, &QTimer::timeout, this, [this]() {
        if (_socket && _authorized)
            dropCurrent(QStringLiteral("paired partner silent"));
    });
}

SyncServer::~SyncServer()
{
    // A push still being applied is not committed for a server that is gone.
    if (_applyCancel)
        *_applyCancel = true;
    delete _alert;
    if (_socket)
        _socket->deleteLater();
}

void SyncServer::setApplyHookForTests(std::function<void(QSqlDatabase)> hook)
{
    applyHook() = std::move(hook);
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

namespace {
// "name@address": the address never holds '@', the name may.
QString nameOfEntry(const QString &entry)
{
    const int at = entry.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? entry : entry.left(at);
}
} // namespace

bool SyncServer::forgetPartner(const QString &entry)
{
    QStringList paired = pairedPartners();
    if (entry.isEmpty() || !paired.contains(entry))
        return false;
    paired.removeAll(entry);
    // The partner being served under this pairing loses it now: its
    // exchange ends at once, so nothing more it sends is applied and
    // nothing more is confirmed or recorded.
    if (_socket && _authorized && !_partnerName.isEmpty()
        && entry == _partnerName + QLatin1Char('@') + peerText(_socket))
        dropCurrent(QStringLiteral("partner forgotten"));
    QSettings settings;
    if (paired.isEmpty())
        settings.remove(QLatin1String(kPairingsKey));
    else
        settings.setValue(QLatin1String(kPairingsKey), paired);
    settings.sync();
    const QString name = nameOfEntry(entry);
    bool stillPaired = false;
    for (const QString &other : paired)
        stillPaired = stillPaired || nameOfEntry(other) == name;
    xaDebug() << "Wi-Fi sync: pairing forgotten" << entry << (stillPaired ? "(name still paired)" : "");
    // A name paired nowhere else loses its sync records: its next exchange
    // is a first sync again. The page that asked says so.
    if (stillPaired) {
        _forgetNotice = tr("\"%1\" at %2 is forgotten.").arg(name, entry.mid(name.size() + 1));
    } else {
        QString error;
        if (!_db.isValid() || DBHandler::removeSyncRecordsOfPartner(_db, name, &error))
            _forgetNotice = tr("\"%1\" is forgotten. If it pairs again, its first sync sends all tasks again.").arg(name);
        else
            _forgetNotice = tr("\"%1\" is forgotten, but its last sync could not be reset: %2").arg(name, error);
    }
    // The list shows the change before anyone hears of the reset.
    emit partnersChanged();
    if (!stillPaired)
        emit resetSyncWithPartnerRequested(name);
    return true;
}

QVariantList SyncServer::partners()
{
    QVariantList list;
    for (const QString &entry : pairedPartners()) {
        const QString name = nameOfEntry(entry);
        const QDateTime last = _db.isOpen() ? lastSyncWithPartner(name) : QDateTime();
        QVariantMap partner;
        partner.insert(QStringLiteral("entry"), entry);
        partner.insert(QStringLiteral("name"), name);
        partner.insert(QStringLiteral("address"), entry.mid(name.size() + 1));
        partner.insert(QStringLiteral("lastSync"),
                       last.isValid() ? QLocale().toString(last.toLocalTime(), QLocale::ShortFormat) : tr("Never"));
        list << partner;
    }
    return list;
}

// --- Listening and status --------------------------------------------------------------

bool SyncServer::startListening(const QHostAddress &address, quint16 port)
{
    const bool ok = isListening() || listen(address, port);
    _listenError = ok ? QString() : errorString();
    emit stateChanged();
    return ok;
}

void SyncServer::stopListening()
{
    if (isListening())
        close();
    _listenError.clear();
    emit stateChanged();
}

QString SyncServer::statusText() const
{
    QString text;
    if (isListening())
        text = tr("Waiting for partners on port %1").arg(serverPort());
    else if (!_listenError.isEmpty())
        text = tr("Not started: %1").arg(_listenError);
    else
        text = tr("Off");
    if (_lastSyncFailed)
        text = tr("Last sync failed.") + QLatin1Char(' ') + text;
    else if (_lastValuesCut > 0)
        text += QLatin1Char(' ')
            + tr("The last sync cut %1 values to their field limits (names %L2 characters, notes %L3).")
                  .arg(_lastValuesCut)
                  .arg(XAFieldLimits::nameChars)
                  .arg(XAFieldLimits::noteChars);
    if (!_lastSyncFailed && _lastAttachmentsLeftOut > 0)
        text += QLatin1Char(' ')
            + tr("The last sync left out %L1 attachments beyond %L2 on one task.")
                  .arg(_lastAttachmentsLeftOut)
                  .arg(XAFieldLimits::attachmentsPerTask);
    return text;
}

void SyncServer::setAnnouncedName(const QString &name)
{
    _announcedName = name;
    _announcementError = 0;
    emit discoveryChanged();
}

void SyncServer::setAnnouncementError(int code)
{
    _announcedName.clear();
    _announcementError = code;
    emit discoveryChanged();
}

void SyncServer::clearDiscovery()
{
    _announcedName.clear();
    _announcementError = 0;
    _seenServices.clear();
    emit discoveryChanged();
}

void SyncServer::setSeenServices(const QStringList &names)
{
    if (names == _seenServices)
        return;
    _seenServices = names;
    emit discoveryChanged();
}

QString SyncServer::announcementText() const
{
    if (!isListening())
        return QString();
    if (!_announcedName.isEmpty())
        return _announcedName;
    // The codes of AIBonjourBackend (DNS-SD's).
    if (_announcementError == -65563)
        return tr("Not announced: the local network service (Avahi) is not running");
    if (_announcementError == -65548)
        return tr("Not announced: no free service name");
    if (_announcementError != 0)
        return tr("Not announced: error %1").arg(_announcementError);
    return tr("Announcing…");
}

void SyncServer::showPairingPrompt(const QString &partner, const QString &address, const QString &code)
{
    // A device whose last question went unanswered or was denied is not
    // asked again at once: one question at a time, not one per connection.
    if (isQuiet(address)) {
        refuseCurrent(QStringLiteral("asked a moment ago"));
        return;
    }
    _waitingForPairing = true;
    // The question stands for a limited time; then the device makes room.
    QTimer::singleShot(pairingAnswerMs, _socket.data(), [this, socket = _socket.data()]() {
        if (socket == _socket && _waitingForPairing)
            endQuestion(QStringLiteral("no answer in time"));
    });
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

bool SyncServer::isQuiet(const QString &address) const
{
    const auto it = _quietUntil.constFind(address);
    return it != _quietUntil.constEnd() && _monotonic.elapsed() < it.value();
}

void SyncServer::endQuestion(const QString &why)
{
    _waitingForPairing = false;
    _heldPiece.clear();
    if (_alert)
        _alert->hide();
    _quietUntil.insert(peerText(_socket), _monotonic.elapsed() + pairingQuietMs);
    refuseCurrent(why);
}

void SyncServer::answerPairing(bool allowed)
{
    if (!_waitingForPairing)
        return;
    if (!allowed || !_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        endQuestion(QStringLiteral("pairing denied"));
        return;
    }
    _waitingForPairing = false;
    if (_alert)
        _alert->hide();
    authorize();
    const QByteArray held = _heldPiece;
    _heldPiece.clear();
    if (!held.isEmpty())
        handlePiece(held);
    readFortune();
}

void SyncServer::authorize()
{
    _authorized = true;
    _idleTimer->start(pairedIdleMs);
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
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Nothing is served before the first command: the connection waits
    // apart, so a device that stays silent keeps nobody out.
    makeRoomFor(peerText(socket));
    _newcomers.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { admit(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        if (_newcomers.removeOne(socket))
            socket->deleteLater();
    });
    QTimer::singleShot(qMin(unpairedSilentMs, unpairedIdleMs), socket, [this, socket]() {
        if (_newcomers.contains(socket))
            dropNewcomer(socket, QStringLiteral("no command in time"));
    });
    admit(socket);
}

void SyncServer::makeRoomFor(const QString &address)
{
    // One address holds a few places at most: its own oldest makes room.
    QList<QTcpSocket *> sameAddress;
    for (QTcpSocket *waiting : qAsConst(_newcomers)) {
        if (peerText(waiting) == address)
            sameAddress << waiting;
    }
    if (sameAddress.size() >= kMaxWaitingPerAddress) {
        dropNewcomer(sameAddress.first(), QStringLiteral("too many connections waiting from one address"));
        return;
    }
    if (_newcomers.size() < kMaxWaitingConnections)
        return;
    // Before anyone is pushed out, a first command that has arrived is
    // taken (its connection is served, or refused as busy): devices that
    // reconnect at once when pushed out never push out one that spoke.
    const QList<QTcpSocket *> waiting = _newcomers;
    for (QTcpSocket *newcomer : waiting) {
        if (_newcomers.contains(newcomer) && hasUnreadBytes(newcomer))
            newcomer->waitForReadyRead(0);
    }
    if (_newcomers.size() < kMaxWaitingConnections)
        return;
    // The one waiting longest without a word goes (one that has sent part
    // of its first line only when all have).
    QTcpSocket *out = _newcomers.first();
    for (QTcpSocket *newcomer : qAsConst(_newcomers)) {
        if (newcomer->bytesAvailable() == 0) {
            out = newcomer;
            break;
        }
    }
    dropNewcomer(out, QStringLiteral("too many connections waiting"));
}

bool SyncServer::hasUnreadBytes(QTcpSocket *socket)
{
    if (socket->bytesAvailable() > 0)
        return true;
#ifdef Q_OS_UNIX
    // What the system holds for the socket and it has not taken yet.
    int pending = 0;
    return socket->socketDescriptor() >= 0 && ::ioctl(int(socket->socketDescriptor()), FIONREAD, &pending) == 0
        && pending > 0;
#else
    return false;
#endif
}

void SyncServer::dropNewcomer(QTcpSocket *socket, const QString &why)
{
    if (!_newcomers.removeOne(socket))
        return;
    xaDebug() << "Wi-Fi sync: connection refused (" << why << ") from" << peerText(socket);
    ++_refused;
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void SyncServer::admit(QTcpSocket *socket)
{
    if (!_newcomers.contains(socket))
        return;
    // The first command: a whole line, or a command sent without its line end.
    const QByteArray head = socket->peek(kMaxUnpairedLine + 1);
    const int end = head.indexOf('\n');
    QByteArray line;
    if (end >= 0) {
        line = head.left(end);
        if (line.endsWith('\r'))
            line.chop(1);
    } else if (head.size() > kMaxUnpairedLine) {
        dropNewcomer(socket, QStringLiteral("line too long"));
        return;
    } else if (isWholeCommand(head)) {
        line = head;
    } else {
        return;
    }
    const bool busy = _socket && _socket->state() == QAbstractSocket::ConnectedState;
    if (!busy) {
        serve(socket);
        return;
    }
    // A paired partner is served in place of a device that is not (yet)
    // paired; anything else waits for the exchange to end (it tries again).
    const QString name = line.size() >= 11 && line.startsWith("+GET SYNC") ? QString::fromUtf8(line.mid(10)) : QString();
    const bool paired = isPaired(name, peerText(socket));
    if (!_authorized && paired) {
        xaDebug() << "Wi-Fi sync: a paired partner is served before the unpaired device at" << peerText(_socket);
        if (_waitingForPairing) {
            // The question ends without keeping the device out later.
            _waitingForPairing = false;
            _heldPiece.clear();
            if (_alert)
                _alert->hide();
        }
        ++_refused;
        dropCurrent(QStringLiteral("made room for a paired partner"));
        serve(socket);
        return;
    }
    dropNewcomer(socket, QStringLiteral("busy"));
}

void SyncServer::serve(QTcpSocket *socket)
{
    _newcomers.removeOne(socket);
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (_socket && _socket != socket)
        _socket->deleteLater();
    setDatabase(QSqlDatabase::database(QStringLiteral("MASTER"), true));
    // Partner name, pending attachments and time of sync are this connection's.
    _partnerName.clear();
    _serverSideAttachmentList.clear();
    _syncTime.clear();
    _appliedInConnection = false;
    _idleTimer->stop();
    _socket = socket;
    _receiveBuffer.clear();
    _pending.clear();
    _pendingPos = 0;
    _scannedTo = 0;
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
        if (_waitingForPairing)
            endQuestion(QStringLiteral("left before the answer"));
        // Its push still being applied was never confirmed: it is rolled
        // back (the partner pushes it again next time).
        if (_applying && _applyCancel)
            *_applyCancel = true;
        // What it pushed before it left is shown.
        reloadIfApplied();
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
    dropCurrent(why);
}

void SyncServer::failExchange(const QString &why)
{
    xaDebug() << "Wi-Fi sync: exchange failed (" << why << "); the partner keeps its changes";
    _lastSyncFailed = true;
    emit stateChanged();
    dropCurrent(why);
}

void SyncServer::reloadIfApplied()
{
    if (!_appliedInConnection)
        return;
    _appliedInConnection = false;
    emit closeConnection();
}

void SyncServer::dropCurrent(const QString &why)
{
    xaDebug() << "Wi-Fi sync: connection ended (" << why << ") from" << peerText(_socket);
    _idleTimer->stop();
    // A push of this exchange still being applied is not committed.
    if (_applying && _applyCancel)
        *_applyCancel = true;
    reloadIfApplied();
    _receiving = false;
    _receiveBuffer.clear();
    _pending.clear();
    _pendingPos = 0;
    _scannedTo = 0;
    _heldPiece.clear();
    if (_socket) {
        QTcpSocket *socket = _socket;
        _socket = nullptr;
        socket->abort();
        socket->deleteLater();
    }
}

void SyncServer::endExchange()
{
    _idleTimer->stop();
    if (_lastSyncFailed && !_syncTime.isEmpty()) {
        _lastSyncFailed = false;
        emit stateChanged();
    }
    emit partnersChanged();
    _appliedInConnection = false;
    _receiving = false;
    _receiveBuffer.clear();
    _pending.clear();
    _pendingPos = 0;
    _scannedTo = 0;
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
    // when it is a whole command or ends with an end marker. The bytes are
    // scanned once each (a long push costs time in proportion to its size).
    // While the user is asked about the device, nothing is taken; a device
    // that sends more than a command or two meanwhile is not waited for.
    if (_socket && _waitingForPairing
        && _socket->bytesAvailable() + (_pending.size() - _pendingPos) > kUnpairedReadBuffer) {
        endQuestion(QStringLiteral("sent too much while asked"));
        return;
    }
    // While a push is applied nothing more is taken (its answer comes first).
    // At most kReadTurnBytes are taken in one turn of the event loop; the
    // rest in the next turns, so the window never waits for a long push.
    qint64 taken = 0;
    while (_socket && !_waitingForPairing && !_applying) {
        // Bytes already looked at hold no line end: they are not scanned again.
        const int end = _pending.indexOf('\n', qMax(_pendingPos, _scannedTo));
        QByteArray line;
        if (end >= 0) {
            line = _pending.mid(_pendingPos, end - _pendingPos);
            _pendingPos = end + 1;
            if (line.endsWith('\r'))
                line.chop(1);
        } else {
            _scannedTo = _pending.size();
            int restSize = _pending.size() - _pendingPos;
            // A long line of a push (one large value) goes into the push as
            // it comes, in slices of at most a read turn, as bytes; its last
            // bytes wait for its end, which may hold a marker.
            if (_authorized && _receiving && restSize > kReadChunkBytes) {
                const int slice = restSize - kKeptLineTail;
                if (!takeIntoPush(QByteArray::fromRawData(_pending.constData() + _pendingPos, slice)))
                    break;
                _pendingPos += slice;
                restSize -= slice;
            }
            // A line longer than anything the protocol sends ends the
            // connection (short before the partner is paired).
            if (restSize > (_authorized ? kMaxPushedBytes : kMaxUnpairedLine)) {
                // From a paired partner this is a push that is not stored:
                // the status line shows the sync as failed.
                if (_authorized)
                    failExchange(QStringLiteral("line too long"));
                else
                    refuseCurrent(QStringLiteral("line too long"));
                break;
            }
            if (_socket->bytesAvailable() > 0) {
                if (taken >= kReadTurnBytes) {
                    scheduleRead();
                    break;
                }
                if (_authorized)
                    _idleTimer->start(pairedIdleMs);
                if (_pendingPos > 0) {
                    _pending.remove(0, _pendingPos);
                    _scannedTo -= _pendingPos;
                    _pendingPos = 0;
                }
                const QByteArray chunk = _socket->read(kReadChunkBytes);
                taken += chunk.size();
                _pending += chunk;
                continue;
            }
            if (restSize <= 0)
                break;
            const bool isWhole = isWholeCommand(_pending.mid(_pendingPos));
            if (!isWhole && !_pending.endsWith("-PUSHNEXT ATTACHMENT") && !_pending.endsWith("-PUSH ATTACHMENTS"))
                break;
            line = _pending.mid(_pendingPos);
            _pendingPos = _pending.size();
        }
        handlePiece(line);
    }
    if (_pendingPos > 0 && _pendingPos >= _pending.size()) {
        _pending.clear();
        _pendingPos = 0;
        _scannedTo = 0;
    }
    // Silence counts from the end of the work on what arrived: a long apply
    // is not the partner's silence.
    if (_socket && _authorized && _idleTimer->isActive())
        _idleTimer->start(pairedIdleMs);
}

void SyncServer::scheduleRead()
{
    if (_readScheduled)
        return;
    _readScheduled = true;
    QTimer::singleShot(0, this, [this]() {
        _readScheduled = false;
        readFortune();
    });
}

void SyncServer::handlePiece(const QByteArray &piece)
{
    if (sameText(piece, "+FIRST SYNC")) {
        if (!_authorized && isQuiet(peerText(_socket))) {
            refuseCurrent(QStringLiteral("asked a moment ago"));
            return;
        }
        // A code from the system's generator: not to be guessed from the time.
        _code = QString::asprintf("%04d", int(QRandomGenerator::system()->bounded(9999)));
        write("\n-FIRST SYNC " + _code.toLatin1() + "\n");
        if (!_authorized)
            showPairingPrompt(QString(), peerText(_socket), _code);
        return;
    }
    if (piece.size() >= 9 && piece.size() <= kMaxUnpairedLine && piece.startsWith("+GET SYNC")) {
        const QString name = piece.size() >= 11 ? QString::fromUtf8(piece.mid(10)) : _partnerName;
        if (!_authorized) {
            if (isPaired(name, peerText(_socket))) {
                authorize();
            } else {
                if (!_waitingForPairing) {
                    _heldPiece = piece;
                    showPairingPrompt(name, peerText(_socket), _code);
                } else {
                    _heldPiece = piece;
                }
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
            _forgetNotice.clear();
            emit partnersChanged();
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
        // Confirmed only when stored: otherwise the partner keeps its changes.
        QByteArray document;
        document.swap(_receiveBuffer);
        applyPush(document, "-REQUEST ATTACHMENTS\n", QStringLiteral("pushed document not applied"));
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
    static const QByteArray nextMarker("-PUSHNEXT ATTACHMENT");
    if (endsWithMarker(piece, nextMarker)) {
        // The document is everything before the marker, also when the
        // marker shares its line with the document's last text, or was
        // split over the buffer and this piece.
        if (!takeIntoPush(piece))
            return;
        _receiveBuffer.chop(nextMarker.size());
        QByteArray document;
        document.swap(_receiveBuffer);
        applyPush(document, "+PUSH ATTACHMENTS\n", QStringLiteral("pushed attachment not applied"));
        return;
    }
    if (piece.endsWith("-PUSH ATTACHMENTS")) {
        endExchange();
        return;
    }
    if (_receiving)
        takeIntoPush(piece);
}

bool SyncServer::takeIntoPush(const QByteArray &bytes)
{
    // The limit holds for the bytes as they came: nothing is converted on
    // the window's thread (the worker reads the document as text).
    if (qint64(_receiveBuffer.size()) + bytes.size() > kMaxPushedBytes) {
        failExchange(QStringLiteral("pushed document too large"));
        return false;
    }
    _receiveBuffer += bytes;
    return true;
}

void SyncServer::applyPush(QByteArray bytes, const QByteArray &reply, const QString &failure)
{
    // Nothing more is read, and the partner's silence is not counted, until
    // the push is stored and answered.
    _applying = true;
    _idleTimer->stop();
    _applyCancel = std::make_shared<std::atomic_bool>(false);
    const QPointer<QTcpSocket> socket = _socket;
    const auto finish = [this, socket, reply, failure](const ApplyResult &result) {
        pushApplied(socket.data(), result, reply, failure);
    };
    if (XADBWriteGuard::instance()->writesSuspended()) {
        ApplyResult refused;
        refused.error = XADBWriteGuard::instance()->suspensionText();
        QTimer::singleShot(0, this, [finish, refused]() { finish(refused); });
        return;
    }
    // A file whose pages are still to be checked takes no push before the
    // check has passed (a damaged one none at all).
    XADBIntegrityCheck *check = XADBIntegrityCheck::instance();
    if (check->checkPending()) {
        xaDebug() << "Wi-Fi sync: the push waits for the database file's check";
        auto waiting = std::make_shared<QMetaObject::Connection>();
        const std::shared_ptr<std::atomic_bool> cancel = _applyCancel;
        *waiting = connect(check, &XADBIntegrityCheck::checkFinished, this,
                           [this, waiting, cancel, bytes, reply, failure, finish]() {
                               QObject::disconnect(*waiting);
                               if (cancel->load()) {
                                   finish(ApplyResult());
                                   return;
                               }
                               _applying = false;
                               applyPush(bytes, reply, failure);
                           });
        return;
    }
    const SyncDocumentOptions options = _documents.options();
    const QString partner = _partnerName;
    const QString syncTime = _syncTime;
    const std::shared_ptr<std::atomic_bool> cancel = _applyCancel;
    const std::function<void(QSqlDatabase)> hook = applyHook();
    // Reads the document and applies it on db; false when nothing was stored.
    const auto work = [bytes, options, partner, syncTime, cancel, hook](QSqlDatabase db, ApplyResult *result) {
        SyncDocumentReader::Document doc = SyncDocumentReader::read(QString::fromUtf8(bytes));
        if (!doc.ok) {
            result->error = QStringLiteral("no valid sync document: ") + doc.error;
            return;
        }
        result->attachmentsLeftOut = leaveOutExtraAttachments(&doc);
        if (hook)
            hook(db);
        SyncDocumentEngine engine(options);
        engine.setDatabase(db);
        result->ok = engine.apply(doc, partner, syncTime, cancel.get());
        result->valuesCut = engine.valuesCut();
        result->mergeLosses = engine.mergeLossLines();
        result->attachmentUids = doc.attachmentUids;
        if (!result->ok)
            result->error = QStringLiteral("its transaction failed");
    };
    if (!XADBBackgroundWrite::usesWorker(_db)) {
        // No file a worker could open (a database in memory): applied here,
        // answered from the event loop all the same.
        ApplyResult result;
        work(_db, &result);
        QTimer::singleShot(0, this, [finish, result]() { finish(result); });
        return;
    }
    const QString file = _db.databaseName();
    auto *watcher = new QFutureWatcher<ApplyResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, finish]() {
        const ApplyResult result = watcher->result();
        watcher->deleteLater();
        finish(result);
    });
    watcher->setFuture(QtConcurrent::run([file, work]() {
        ApplyResult result;
        if (!XADBWorkerConnection::run(QStringLiteral("WIFIPUSH"), file, [&result, &work](QSqlDatabase db) {
                DBHandler::prepareSQLiteConnection(db);
                work(db, &result);
            }))
            result.error = QStringLiteral("no connection to the database file");
        return result;
    }));
}

void SyncServer::pushApplied(QTcpSocket *socket, const ApplyResult &result, const QByteArray &reply,
                             const QString &failure)
{
    _applying = false;
    if (result.ok && (_lastValuesCut != result.valuesCut || _lastAttachmentsLeftOut != result.attachmentsLeftOut)) {
        _lastValuesCut = result.valuesCut;
        _lastAttachmentsLeftOut = result.attachmentsLeftOut;
        emit stateChanged();
    }
    if (!socket || socket != _socket) {
        // The exchange ended while its push was applied: what it stored is
        // shown, and the connection that came meanwhile is read now.
        if (result.ok)
            emit closeConnection();
        if (_socket)
            scheduleRead();
        return;
    }
    if (result.ok) {
        for (const QString &uid : result.attachmentUids) {
            _serverSideAttachmentList.removeAll(uid);
            _serverSideAttachmentList.removeAll(decodeXMLAttributeValue(uid));
        }
        _appliedInConnection = true;
        // Told once, as the cloud sync tells them.
        XACloudRowMerge::tellLosses(result.mergeLosses);
    }
    if (_socket->state() != QAbstractSocket::ConnectedState) {
        reloadIfApplied();
        return;
    }
    if (!result.ok) {
        xaDebug() << "Wi-Fi sync: pushed document not stored:" << result.error;
        failExchange(failure);
        return;
    }
    write(reply);
    // Silence counts from the answer: a long apply is not the partner's.
    _idleTimer->start(pairedIdleMs);
    readFortune();
}

bool SyncServer::endsWithMarker(const QByteArray &piece, const QByteArray &marker) const
{
    if (piece.endsWith(marker))
        return true;
    if (!_receiving || piece.size() >= marker.size())
        return false;
    // The marker's start in the buffer, its end in this piece; compared in
    // place, so a long push is never copied per line.
    const int inBuffer = marker.size() - piece.size();
    return marker.endsWith(piece) && _receiveBuffer.endsWith(marker.left(inBuffer));
}

// --- Documents ---------------------------------------------------------------------

QStringList SyncServer::syncTables()
{
    return SyncDocumentEngine::syncTables();
}

QString SyncServer::encodeXMLAttributeValue(const QString &value)
{
    return SyncDocumentEngine::encodeXMLAttributeValue(value, false);
}

QString SyncServer::decodeXMLAttributeValue(const QString &value)
{
    return SyncDocumentEngine::decodeXMLAttributeValue(value);
}

QString SyncServer::getChangesForSyncPartner(const QString &partner)
{
    // The time of sync is taken before any row is read: what changes while
    // the partner is served has a later time and goes out next time.
    _syncTime = SyncDocumentEngine::syncTimeText(XAClock::nowUtc());
    return _documents.changesDocument(partner, true);
}

QStringList SyncServer::getAttachmentListForSyncPartner(const QString &partner)
{
    Q_UNUSED(partner)
    return _documents.attachmentUids();
}

QString SyncServer::getChangedAttachment(const QString &uid)
{
    return _documents.attachmentDocument(uid, true);
}

bool SyncServer::processPushedDocument(const QString &text, const QString &partner)
{
    // Read as a stream with a depth limit: a hostile nesting is refused, not recursed into.
    SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
    if (!doc.ok) {
        xaDebug() << "Error parsing pushed message - no valid sync document." << doc.error;
        return false;
    }
    leaveOutExtraAttachments(&doc);
    if (!_documents.apply(doc, partner, _syncTime))
        return false;
    XACloudRowMerge::tellLosses(_documents.mergeLossLines());
    for (const QString &uid : doc.attachmentUids) {
        _serverSideAttachmentList.removeAll(uid);
        _serverSideAttachmentList.removeAll(decodeXMLAttributeValue(uid));
    }
    _appliedInConnection = true;
    return true;
}

void SyncServer::commitSyncWithPartner(const QString &partner)
{
    _documents.commitSyncWithPartner(partner, _syncTime);
}

QDateTime SyncServer::lastSyncWithPartner(const QString &partner)
{
    return _documents.lastSyncWithPartner(partner);
}
