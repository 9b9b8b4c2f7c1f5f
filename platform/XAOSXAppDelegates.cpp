/*
 * Hands the requests of a newly started process (files, texts, links, actions) to the instance
 * already running, over a local socket, and carries them out there. The sender turns its arguments
 * into requests and handOver sends them as one framed message, then waits for a one-byte answer.
 * The receiver collects the bytes of each connection, decodes a complete message into a batch in
 * _pending, and deliverPending passes the batch to the target and answers. Delivery starts only
 * with a target set, delivery enabled and the database check finished; until then batches wait and
 * their senders with them. The socket lies in a folder closed to other users, which both sides
 * check.
 */
#include "platform/XAOSXAppDelegates.h"

#include "core/XADebug.h"
#include "platform/XAOSXSupport.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
XAOSXAppDelegates *s_instance = nullptr;
constexpr quint32 kMagic = 0x514d4b31; // "QMK1"
// The whole answer is one of these bytes. handOver maps each to its result and takes any other
// byte as no answer.
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
constexpr char kNotSaved = 'N';
// Below zero: the process's own user id.
qint64 s_expectedPeerUid = -1;

qint64 expectedPeerUid()
{
    // Read anew for each hand-over, so a value set for tests works at once and a negative one
    // brings back the real id.
    return s_expectedPeerUid >= 0 ? s_expectedPeerUid : qint64(::geteuid());
}

// A folder (not followed when a link) of this user with no access for others.
bool isPrivateFolder(const QString &folder, QString *why)
{
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        if (why)
            *why = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (why)
            *why = QStringLiteral("%1 belongs to another user").arg(folder);
        return false;
    }
    // Any right for group or others is enough to refuse: mode 0750 leaves 050 under the mask.
    if (st.st_mode & 077) {
        if (why)
            *why = QStringLiteral("%1 is open to other users").arg(folder);
        return false;
    }
    return true;
}
} // namespace

XAOSXAppDelegates::XAOSXAppDelegates(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

XAOSXAppDelegates::~XAOSXAppDelegates()
{
    // A later object may have taken over the pointer; only the one it still names clears it.
    if (s_instance == this)
        s_instance = nullptr;
    // An empty name tells checkListening that the server is closed on purpose.
    _name.clear();
    if (_server)
        _server->close();
}

XAOSXAppDelegates *XAOSXAppDelegates::instance()
{
    return s_instance;
}

QString XAOSXAppDelegates::serverNameFor(uint userId, const QString &storageFolder, const QString &runtimeDir,
                                         const QString &cacheDir, const QString &tempDir)
{
    // The absolute, cleaned path is hashed, so different spellings of one storage folder lead to
    // the same socket, while other storage folders get sockets of their own.
    const QString folder = QDir::cleanPath(QFileInfo(storageFolder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString file = QStringLiteral("quenmark-%1-%2.sock").arg(userId).arg(QString::fromLatin1(hash));
    const QString runFolder = QStringLiteral("/quenmark-%1-run/").arg(userId);
    // The runtime folder counts only when nobody else may enter it.
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && isPrivateFolder(QDir::cleanPath(runtimeDir), nullptr))
        return QDir::cleanPath(runtimeDir) + "/" + file;
    // Else a folder of the user's own cache folder: in the user's home,
    // where no other user can make it first (as one can in the shared
    // temporary folder).
    if (!cacheDir.isEmpty() && QDir::isAbsolutePath(cacheDir)) {
        const QString name = QDir::cleanPath(cacheDir) + runFolder + file;
        // Counted in encoded bytes, because the system's limit is in bytes and a character outside
        // ASCII can take several.
        if (QFile::encodeName(name).size() < maxSocketPathBytes)
            return name;
    }
    // A home too deep for a socket's path: the shared temporary folder,
    // in a folder of its own that only this user may enter.
    return QDir::cleanPath(tempDir.isEmpty() ? QDir::tempPath() : tempDir) + runFolder + file;
}

QString XAOSXAppDelegates::serverName(QString *why)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString name = serverNameFor(uint(::getuid()), XADBHelper::defaultPathForStorageFolder(),
                                       qEnvironmentVariable("XDG_RUNTIME_DIR"), cache, QDir::tempPath());
    // ensurePrivateFolder creates one level only, so the cache folder must exist before it is
    // called.
    const QString folder = QFileInfo(name).path();
    // The cache folder itself may not exist yet.
    if (!cache.isEmpty() && folder.startsWith(QDir::cleanPath(cache) + QLatin1Char('/')))
        QDir().mkpath(QDir::cleanPath(cache));
    // An empty name means that no private folder could be had; the reason is in why.
    if (!ensurePrivateFolder(folder, true, why))
        return QString();
    return name;
}

bool XAOSXAppDelegates::ensurePrivateFolder(const QString &folder, bool create, QString *why)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (create && ::lstat(path.constData(), &st) != 0 && errno == ENOENT) {
        // Another start may create the folder between the two calls, so EEXIST is no failure; the
        // check at the end judges whatever is there then.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
            if (why)
                *why = QStringLiteral("cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // A folder of ours that others may enter is closed to them; anything
    // else is left alone and not used.
    if (create && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077))
        ::chmod(path.constData(), 0700);
    // Judges the folder as it now is, so a chmod that failed shows up here. Without create this
    // check is all that happens.
    return isPrivateFolder(folder, why);
}

bool XAOSXAppDelegates::isAttachableFile(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // stat() follows links, so a link to a regular file passes, while folders, pipes and devices
    // do not. Used when arguments are parsed and again at delivery, because the file may change in
    // between.
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.constData(), R_OK) == 0;
}

bool XAOSXAppDelegates::isKnownAction(const QString &action)
{
    // Shared by parseArguments and decodeRequests, so both ends accept the same actions. The
    // comparison is case-sensitive.
    static const QStringList known = {QStringLiteral("addtask"), QStringLiteral("today"), QStringLiteral("week"),
                                      QStringLiteral("overdue")};
    return known.contains(action);
}

QList<XAOSXAppDelegates::Request> XAOSXAppDelegates::parseArguments(const QStringList &arguments, QStringList *errors)
{
    QList<Request> out;
    // An error does not stop the parsing: the good arguments still become requests, and the
    // messages are collected beside them.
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
        } else if (arg == QLatin1String("--add-selection")) {
            out.append({Request::Selection, QString()});
        } else if (arg == QLatin1String("--add-text") || arg.startsWith(QLatin1String("--add-text="))) {
            QString text;
            if (arg.contains('=')) {
                // Cut at the first "=" only, so "--add-text=a=b" gives "a=b".
                text = arg.mid(arg.indexOf('=') + 1);
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument as the text even when it begins with a dash, and steps
                // past it.
                text = arguments.at(++i);
            } else {
                fail(QStringLiteral("--add-text needs a text"));
                continue;
            }
            if (text.trimmed().isEmpty()) {
                fail(QStringLiteral("--add-text needs a text"));
            } else {
                out.append({Request::Text, text.left(maxValueChars)});
                // What does not fit is said, and given back.
                if (text.size() > maxValueChars)
                    fail(QStringLiteral("--add-text: the text is longer than %1 characters; not saved: %2")
                             .arg(maxValueChars)
                             .arg(text.mid(maxValueChars)));
            }
        } else if (arg == QLatin1String("--action") || arg.startsWith(QLatin1String("--action="))) {
            QString action;
            if (arg.contains('='))
                action = arg.mid(arg.indexOf('=') + 1);
            else if (i + 1 < arguments.size())
                action = arguments.at(++i);
            // An --action without a value arrives here empty and is reported as unknown too.
            if (isKnownAction(action))
                out.append({Request::Action, action});
            else
                fail(QStringLiteral("unknown action \"%1\" (addtask, today, week or overdue)").arg(action));
        } else if (arg == QLatin1String("--self-test")) {
            // Accepted without making a request, so that it is not reported as an unknown option.
            continue;
        } else if (arg.startsWith('-')) {
            fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (arg.startsWith(QLatin1String("quenmark:"), Qt::CaseInsensitive)) {
            // Cut to the limit because decodeRequests refuses the whole message when one value is
            // longer.
            out.append({Request::Url, arg.left(maxValueChars)});
        } else {
            QString path = arg;
            if (arg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                path = QUrl(arg).toLocalFile();
            // The path is made absolute in this process, since the running instance may have
            // another working folder.
            const QFileInfo info(path);
            if (path.isEmpty() || !info.exists())
                fail(QStringLiteral("no such file: %1").arg(arg));
            else if (!isAttachableFile(info.absoluteFilePath()))
                fail(QStringLiteral("not a readable regular file: %1").arg(arg));
            else
                out.append({Request::File, info.absoluteFilePath()});
        }
    }
    return out;
}

QByteArray XAOSXAppDelegates::encodeRequests(const QList<Request> &requests)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // Both ends must set the same stream version, or the strings could be laid out differently.
    // The payload is the magic number, the count, then kind and value of each request.
    out.setVersion(QDataStream::Qt_5_15);
    out << kMagic << qint32(requests.size());
    for (const Request &r : requests)
        out << qint32(r.kind) << r.value;
    return payload;
}

bool XAOSXAppDelegates::decodeRequests(const QByteArray &payload, QList<Request> *requests)
{
    // All or nothing: the caller's list is written only after the whole payload has passed, so a
    // fault in the last request discards the earlier ones too.
    if (payload.size() > maxMessageBytes)
        return false;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    qint32 count = -1;
    in >> magic >> count;
    // The count is checked before the loop, so a made-up number cannot keep it running.
    if (in.status() != QDataStream::Ok || magic != kMagic || count < 0 || count > maxRequests)
        return false;
    QList<Request> list;
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = -1;
        QString value;
        in >> kind >> value;
        // The range test relies on Activate being the lowest and Selection the highest kind. A new
        // kind must lie between them, or this line must change with it.
        if (in.status() != QDataStream::Ok || kind < Request::Activate || kind > Request::Selection
            || value.size() > maxValueChars)
            return false;
        if (kind == Request::Action && !isKnownAction(value))
            return false;
        list.append({Request::Kind(kind), value});
    }
    // Bytes left over mean that the sender uses another layout, so the message is refused.
    if (!in.atEnd())
        return false;
    if (requests)
        *requests = list;
    return true;
}

QByteArray XAOSXAppDelegates::frame(const QByteArray &payload)
{
    // Four bytes of length, highest byte first, then the payload: a payload of 300 bytes begins
    // with 00 00 01 2C.
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

XAOSXAppDelegates::FrameState XAOSXAppDelegates::takeFrame(QByteArray *buffer, QByteArray *payload)
{
    // The buffer is changed only when a frame is complete, so the caller can add bytes after
    // NeedMore and call again.
    if (buffer->size() < 4)
        return NeedMore;
    const quint32 length = qFromBigEndian<quint32>(buffer->constData());
    // Compared while still unsigned and before any conversion to int, where a length such as
    // FFFFFFFF would turn negative.
    if (length > quint32(maxMessageBytes))
        return TooLong;
    if (qint64(buffer->size()) < qint64(length) + 4)
        return NeedMore;
    if (payload)
        *payload = buffer->mid(4, int(length));
    buffer->remove(0, int(length) + 4);
    return Complete;
}

qint64 XAOSXAppDelegates::peerUserId(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return -1;
    struct ucred cred;
    socklen_t size = sizeof cred;
    // The kernel supplies these credentials, not the peer. A failure gives -1, which no expected
    // id equals, so it counts as another user.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return -1;
    return qint64(cred.uid);
}

void XAOSXAppDelegates::setExpectedPeerUserIdForTests(qint64 userId)
{
    s_expectedPeerUid = userId;
}

XAOSXAppDelegates::HandOver XAOSXAppDelegates::handOver(const QList<Request> &requests, const QString &name,
                                                        int answerTimeoutMs)
{
    // Blocks the caller: up to one second for the connection, then up to answerTimeoutMs for
    // sending and as long again for the answer.
    const QString folder = QFileInfo(name).path();
    // listen() creates this folder, so without it no instance is listening.
    if (!QFileInfo::exists(folder))
        return NoServer;
    // A socket in a folder others may enter could be anybody's.
    if (!isPrivateFolder(folder, nullptr))
        return OtherUser;
    const QByteArray payload = encodeRequests(requests);
    if (payload.size() > maxMessageBytes)
        return Refused;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return NoServer;
    // Nothing goes to a listener of another user.
    if (peerUserId(socket.socketDescriptor()) != expectedPeerUid()) {
        socket.abort();
        return OtherUser;
    }
    socket.write(frame(payload));
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return NoAnswer;
    // The answer comes once the requests are carried out: after start-up
    // and the write.
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < 1 && clock.elapsed() < answerTimeoutMs
           && socket.state() == QLocalSocket::ConnectedState) {
        // Waits only for the time left. The lower bound of 1 matters when the time runs out
        // between the loop's test and this line: 5000 - 5001 is -1, which Qt takes as no limit at
        // all.
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, answerTimeoutMs - clock.elapsed()))))
            break;
    }
    // Also reached when the other side has closed the connection; an answer that came before that
    // is still in the buffer.
    const QByteArray answer = socket.read(1);
    socket.abort();
    if (answer.size() != 1)
        return NoAnswer;
    switch (answer.at(0)) {
    case kAccepted: return Accepted;
    case kNotSaved: return NotSaved;
    case kRefused: return Refused;
    default: return NoAnswer;
    }
}

bool XAOSXAppDelegates::forwardToRunningInstance(const QList<Request> &requests, const QString &name,
                                                 int answerTimeoutMs)
{
    // Every other outcome becomes false. A caller that must tell "no server" from "not saved" uses
    // handOver.
    return handOver(requests, name, answerTimeoutMs) == Accepted;
}

bool XAOSXAppDelegates::listen(const QString &name)
{
    if (!_server) {
        _server = new QLocalServer(this);
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        _server->setMaxPendingConnections(maxConnections);
        connect(_server, &QLocalServer::newConnection, this, &XAOSXAppDelegates::newConnection);
    }
    // Stays empty until listening has succeeded, so the watch does nothing after a failed call.
    _name.clear();
    // Closed before the probe below, which would otherwise reach this object's own server and take
    // it for another instance.
    if (_server->isListening())
        _server->close();
    QString why;
    if (!ensurePrivateFolder(QFileInfo(name).path(), true, &why)) {
        xaDebug() << "XAOSXAppDelegates::listen" << why;
        return false;
    }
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
    // Deletes the socket file, so it may come only after the probe has found nobody on it.
    QLocalServer::removeServer(name);
    const bool ok = _server->listen(name);
    if (!ok) {
        xaDebug() << "XAOSXAppDelegates::listen failed" << name << _server->errorString();
        return false;
    }
    _name = name;
    // QLocalServer closes its socket when an accept fails (out of
    // descriptors) and says nothing: the watch listens again.
    if (!_listenWatch) {
        _listenWatch = new QTimer(this);
        _listenWatch->setInterval(1000);
        connect(_listenWatch, &QTimer::timeout, this, &XAOSXAppDelegates::checkListening);
    }
    _listenWatch->start();
    return true;
}

void XAOSXAppDelegates::checkListening()
{
    if (_name.isEmpty() || !_server || isListening())
        return;
    // A copy is needed: listen() takes the name by reference and clears _name before using it.
    const QString name = _name;
    xaDebug() << "XAOSXAppDelegates: the server closed (" << _server->errorString() << "); listening again";
    if (!listen(name)) {
        // Out of descriptors still, or another instance took the name:
        // tried again on the next tick unless another one answers.
        QLocalSocket probe;
        probe.connectToServer(name);
        // When another instance answers, _name stays empty and the following ticks return at once:
        // the name is left to that instance.
        if (!probe.waitForConnected(300))
            _name = name;
        probe.abort();
    }
}

bool XAOSXAppDelegates::isListening() const
{
    // After a failed accept QLocalServer has closed its socket and removed
    // its file but still reports itself listening (it keeps its name): its
    // error text and the missing file tell. A file removed by someone else
    // counts as closed too.
    return _server && _server->isListening() && _server->errorString().isEmpty()
           && QFileInfo::exists(_server->fullServerName());
}

QString XAOSXAppDelegates::listeningName() const
{
    return _server ? _server->fullServerName() : QString();
}

void XAOSXAppDelegates::newConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        if (_connections.size() >= maxConnections) {
            // Room is made by the oldest connection still sending; when all
            // wait for their answer, the new one is closed.
            QLocalSocket *oldest = nullptr;
            // The list is in order of arrival, so the first one still in _reading is the oldest.
            // Connections no longer in it have sent their request and are not dropped to make
            // room.
            for (QLocalSocket *open : qAsConst(_connections)) {
                if (_reading.contains(open)) {
                    oldest = open;
                    break;
                }
            }
            if (oldest) {
                dropConnection(oldest);
            } else {
                socket->abort();
                socket->deleteLater();
                continue;
            }
        }
        socket->setParent(this);
        // A connection is in both containers while its message is incomplete, and in _connections
        // alone while it waits for its answer.
        _connections.append(socket);
        _reading.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { dropConnection(socket); });
        // A client that never finishes its message is dropped.
        QTimer::singleShot(idleTimeoutMs, socket, [this, socket]() {
            // The timer belongs to the socket and goes with it. Once the request is complete this
            // does nothing, since the answer may have to wait for the end of start-up.
            if (_reading.contains(socket))
                dropConnection(socket);
        });
        // Bytes that came before readyRead was connected may bring no further signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void XAOSXAppDelegates::dropConnection(QLocalSocket *socket)
{
    // Makes a second call for the same socket harmless, as the timer, the signal and newConnection
    // can each ask for the drop.
    if (!_connections.removeOne(socket))
        return;
    _reading.remove(socket);
    // Before abort(), whose disconnected signal would otherwise lead back here.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    // Not deleted directly, because this may run inside one of the socket's own signals.
    socket->deleteLater();
}

void XAOSXAppDelegates::answer(QLocalSocket *socket, char code)
{
    // The sender may have given up while its batch waited. The requests were carried out all the
    // same; there is just nobody to tell.
    if (!socket || !_connections.contains(socket))
        return;
    socket->write(&code, 1);
    socket->flush();
    // Closed once the answer is out; disconnected() drops it.
    socket->disconnectFromServer();
}

void XAOSXAppDelegates::readFrom(QLocalSocket *socket)
{
    auto it = _reading.find(socket);
    if (it == _reading.end()) {
        // Bytes after the request are not read.
        socket->readAll();
        return;
    }
    QByteArray &buffer = it.value();
    // Reads at most what one frame of the largest size can hold, so the buffer stays bounded
    // whatever is sent.
    buffer += socket->read(qMax<qint64>(0, qint64(maxMessageBytes) + 4 - buffer.size()));
    QByteArray payload;
    const FrameState state = takeFrame(&buffer, &payload);
    if (state == NeedMore)
        return;
    // From here on the connection waits for its answer. buffer refers into the erased entry and
    // must not be used any more; payload is its own array.
    _reading.erase(it);
    socket->readAll();
    QList<Request> requests;
    if (state == TooLong || !decodeRequests(payload, &requests)) {
        xaDebug() << "XAOSXAppDelegates: refused a malformed hand-over";
        answer(socket, kRefused);
        return;
    }
    // A start without arguments sends an empty list. It becomes one Activate request, so it too is
    // delivered and answered.
    if (requests.isEmpty())
        requests.append({Request::Activate, QString()});
    _pending.append({requests, socket});
    scheduleDelivery();
    // Delivery runs from the event loop, so this signal goes out before the batch is carried out.
    emit requestsReceived(requests.size());
}

int XAOSXAppDelegates::pendingCount() const
{
    // Counts requests, not batches. Batches that deliverPending has already taken out are not
    // included.
    int count = 0;
    for (const Batch &batch : _pending)
        count += batch.requests.size();
    return count;
}

void XAOSXAppDelegates::enqueue(const QList<Request> &requests)
{
    // Requests from within this process have no socket, so nobody is answered. An empty list adds
    // nothing but still asks for delivery of what waits.
    if (!requests.isEmpty())
        _pending.append({requests, nullptr});
    scheduleDelivery();
}

void XAOSXAppDelegates::scheduleDelivery()
{
    // At most one delivery is under way at a time; later requests join _pending and go out with
    // it.
    if (_deliveryEnabled && !_deliveryScheduled && !_pending.isEmpty()) {
        _deliveryScheduled = true;
        QTimer::singleShot(0, this, &XAOSXAppDelegates::deliverPending);
    }
}

void XAOSXAppDelegates::setTarget(XAOSXSupport *support)
{
    // Schedules nothing, so the target is set before delivery is enabled; that call then starts
    // the waiting batches.
    _target = support;
}

void XAOSXAppDelegates::setDeliveryEnabled(bool enabled)
{
    _deliveryEnabled = enabled;
    scheduleDelivery();
}

void XAOSXAppDelegates::deliverPending()
{
    // Cleared before the returns below, or a delivery that ends early would block all later ones.
    _deliveryScheduled = false;
    if (!_deliveryEnabled || !_target)
        return;
    // Nothing is written to a file whose pages are still to be checked (a
    // large file is checked after start-up): the requests wait for the
    // check, and a damaged file answers them "not saved".
    XADBIntegrityCheck *check = XADBIntegrityCheck::instance();
    if (check->checkPending()) {
        // Several deliveries may be tried while the check runs; the stored connection keeps them
        // from connecting again. It is cut after the first signal, which schedules the delivery
        // anew.
        if (!_checkWait)
            _checkWait = connect(check, &XADBIntegrityCheck::checkFinished, this, [this]() {
                QObject::disconnect(_checkWait);
                _checkWait = QMetaObject::Connection();
                scheduleDelivery();
            });
        return;
    }
    QList<Batch> batches;
    // Works on its own list, so requests that arrive while a batch is handled collect in _pending
    // without disturbing the loop.
    batches.swap(_pending);
    while (!batches.isEmpty()) {
        // Tested before each batch, as handling a request may remove the target or stop delivery.
        // The remaining batches go in front of newer ones, which keeps the order of arrival.
        if (!_target || !_deliveryEnabled) {
            // Left for a later target or a later end of start-up.
            _pending = batches + _pending;
            return;
        }
        const Batch batch = batches.takeFirst();
        // One answer stands for the whole batch: a failure does not stop the requests after it,
        // and "not saved" outranks "refused". With one stored, one refused and one not saved, the
        // sender gets kNotSaved.
        bool notSaved = false;
        bool refused = false;
        for (const Request &r : batch.requests) {
            // The target can go in the middle of a batch. The rest is then reported as not saved
            // instead of queued again, since the sender gets a single answer for a batch already
            // begun.
            if (!_target) {
                notSaved = true;
                continue;
            }
            if (r.kind == Request::File && !isAttachableFile(r.value)) {
                xaDebug() << "XAOSXAppDelegates: refused a file that is no readable regular file";
                refused = true;
                continue;
            }
            if (!_target->handleExternalRequest(int(r.kind), r.value))
                notSaved = true;
        }
        // Answered once carried out: "accepted" means stored.
        if (batch.replyTo)
            answer(batch.replyTo, notSaved ? kNotSaved : refused ? kRefused : kAccepted);
    }
}
