#include "platform/XAOSXAppDelegates.h"

#include "core/XADebug.h"
#include "platform/XAOSXSupport.h"
#include "store/XADBHelper.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <unistd.h>

namespace {
XAOSXAppDelegates *s_instance = nullptr;
constexpr quint32 kMagic = 0x514d4b31; // "QMK1"
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
} // namespace

XAOSXAppDelegates::XAOSXAppDelegates(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

XAOSXAppDelegates::~XAOSXAppDelegates()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (_server)
        _server->close();
}

XAOSXAppDelegates *XAOSXAppDelegates::instance()
{
    return s_instance;
}

QString XAOSXAppDelegates::serverNameFor(uint userId, const QString &storageFolder, const QString &runtimeDir,
                                         const QString &tempDir)
{
    const QString folder = QDir::cleanPath(QFileInfo(storageFolder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString file = QStringLiteral("quenmark-%1-%2.sock").arg(userId).arg(QString::fromLatin1(hash));
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && QFileInfo(runtimeDir).isDir())
        return QDir::cleanPath(runtimeDir) + "/" + file;
    return QDir::cleanPath(tempDir) + "/" + file;
}

QString XAOSXAppDelegates::serverName()
{
    return serverNameFor(uint(::getuid()), XADBHelper::defaultPathForStorageFolder(),
                         qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

bool XAOSXAppDelegates::isKnownAction(const QString &action)
{
    static const QStringList known = {QStringLiteral("addtask"), QStringLiteral("today"), QStringLiteral("week"),
                                      QStringLiteral("overdue")};
    return known.contains(action);
}

QList<XAOSXAppDelegates::Request> XAOSXAppDelegates::parseArguments(const QStringList &arguments, QStringList *errors)
{
    QList<Request> out;
    auto fail = [errors](const QString &text) {
        if (errors)
            errors->append(text);
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        if (arg.isEmpty())
            continue;
        if (arg == QLatin1String("--quick-add")) {
            out.append({Request::QuickAdd, QString()});
        } else if (arg == QLatin1String("--add-text") || arg.startsWith(QLatin1String("--add-text="))) {
            QString text;
            if (arg.contains('=')) {
                text = arg.mid(arg.indexOf('=') + 1);
            } else if (i + 1 < arguments.size()) {
                text = arguments.at(++i);
            } else {
                fail(QStringLiteral("--add-text needs a text"));
                continue;
            }
            if (text.trimmed().isEmpty())
                fail(QStringLiteral("--add-text needs a text"));
            else
                out.append({Request::Text, text.left(maxValueChars)});
        } else if (arg == QLatin1String("--action") || arg.startsWith(QLatin1String("--action="))) {
            QString action;
            if (arg.contains('='))
                action = arg.mid(arg.indexOf('=') + 1);
            else if (i + 1 < arguments.size())
                action = arguments.at(++i);
            if (isKnownAction(action))
                out.append({Request::Action, action});
            else
                fail(QStringLiteral("unknown action \"%1\" (addtask, today, week or overdue)").arg(action));
        } else if (arg == QLatin1String("--self-test")) {
            continue;
        } else if (arg.startsWith('-')) {
            fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (arg.startsWith(QLatin1String("quenmark:"), Qt::CaseInsensitive)) {
            out.append({Request::Url, arg.left(maxValueChars)});
        } else {
            QString path = arg;
            if (arg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                path = QUrl(arg).toLocalFile();
            const QFileInfo info(path);
            if (!path.isEmpty() && info.exists() && info.isFile())
                out.append({Request::File, info.absoluteFilePath()});
            else
                fail(QStringLiteral("no such file: %1").arg(arg));
        }
    }
    return out;
}

QByteArray XAOSXAppDelegates::encodeRequests(const QList<Request> &requests)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << kMagic << qint32(requests.size());
    for (const Request &r : requests)
        out << qint32(r.kind) << r.value;
    return payload;
}

bool XAOSXAppDelegates::decodeRequests(const QByteArray &payload, QList<Request> *requests)
{
    if (payload.size() > maxMessageBytes)
        return false;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    qint32 count = -1;
    in >> magic >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || count < 0 || count > maxRequests)
        return false;
    QList<Request> list;
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = -1;
        QString value;
        in >> kind >> value;
        if (in.status() != QDataStream::Ok || kind < Request::Activate || kind > Request::Action
            || value.size() > maxValueChars)
            return false;
        if (kind == Request::Action && !isKnownAction(value))
            return false;
        list.append({Request::Kind(kind), value});
    }
    if (!in.atEnd())
        return false;
    if (requests)
        *requests = list;
    return true;
}

bool XAOSXAppDelegates::forwardToRunningInstance(const QList<Request> &requests, const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(qMin(timeoutMs, 1000)))
        return false;
    const QByteArray payload = encodeRequests(requests);
    if (payload.size() > maxMessageBytes)
        return false;
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < 1 && clock.elapsed() < timeoutMs) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
    }
    const QByteArray answer = socket.read(1);
    socket.disconnectFromServer();
    return answer.size() == 1 && answer.at(0) == kAccepted;
}

bool XAOSXAppDelegates::listen(const QString &name)
{
    if (!_server) {
        _server = new QLocalServer(this);
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        _server->setMaxPendingConnections(8);
        connect(_server, &QLocalServer::newConnection, this, &XAOSXAppDelegates::newConnection);
    }
    if (_server->isListening())
        _server->close();
    // Listening with owner-only access replaces a socket file of the same
    // name, so a running instance is asked first; a file nobody answers on
    // is the leftover of a crashed run.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(300)) {
        probe.abort();
        xaDebug() << "XAOSXAppDelegates::listen" << "another instance answers on" << name;
        return false;
    }
    QLocalServer::removeServer(name);
    const bool ok = _server->listen(name);
    if (!ok)
        xaDebug() << "XAOSXAppDelegates::listen failed" << name << _server->errorString();
    return ok;
}

bool XAOSXAppDelegates::isListening() const
{
    return _server && _server->isListening();
}

QString XAOSXAppDelegates::listeningName() const
{
    return _server ? _server->fullServerName() : QString();
}

void XAOSXAppDelegates::newConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setReadBufferSize(maxMessageBytes + 8);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its message is dropped.
        QTimer::singleShot(5000, socket, [socket]() { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void XAOSXAppDelegates::readFrom(QLocalSocket *socket)
{
    if (socket->property("qmDone").toBool())
        return;
    if (socket->bytesAvailable() < 4)
        return;
    QByteArray head = socket->peek(4);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > quint32(maxMessageBytes)) {
        socket->setProperty("qmDone", true);
        socket->write(&kRefused, 1);
        socket->flush();
        socket->disconnectFromServer();
        return;
    }
    if (socket->bytesAvailable() < qint64(length) + 4)
        return;
    socket->read(4);
    const QByteArray payload = socket->read(length);
    socket->setProperty("qmDone", true);
    QList<Request> requests;
    const bool ok = decodeRequests(payload, &requests);
    socket->write(ok ? &kAccepted : &kRefused, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (!ok) {
        xaDebug() << "XAOSXAppDelegates: refused a malformed hand-over";
        return;
    }
    if (requests.isEmpty())
        requests.append({Request::Activate, QString()});
    enqueue(requests);
    emit requestsReceived(requests.size());
}

void XAOSXAppDelegates::enqueue(const QList<Request> &requests)
{
    _pending.append(requests);
    if (_deliveryEnabled && !_deliveryScheduled && !_pending.isEmpty()) {
        _deliveryScheduled = true;
        QTimer::singleShot(0, this, &XAOSXAppDelegates::deliverPending);
    }
}

void XAOSXAppDelegates::setTarget(XAOSXSupport *support)
{
    _target = support;
}

void XAOSXAppDelegates::setDeliveryEnabled(bool enabled)
{
    _deliveryEnabled = enabled;
    if (enabled && !_pending.isEmpty() && !_deliveryScheduled) {
        _deliveryScheduled = true;
        QTimer::singleShot(0, this, &XAOSXAppDelegates::deliverPending);
    }
}

void XAOSXAppDelegates::deliverPending()
{
    _deliveryScheduled = false;
    if (!_deliveryEnabled || !_target)
        return;
    const QList<Request> requests = _pending;
    _pending.clear();
    for (const Request &r : requests) {
        if (!_target || !_deliveryEnabled) {
            // Left for a later target or a later end of start-up.
            _pending.append(r);
            continue;
        }
        _target->handleExternalRequest(int(r.kind), r.value);
    }
}
