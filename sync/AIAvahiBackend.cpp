/*
 * Announces, browses and resolves network services by talking to the Avahi daemon over the D-Bus
 * system bus. Calls whose answer matters go through callAsync(), and results leave as the signals
 * registered, itemChanged, resolved and failed. Registering, browsing and resolving each have a
 * generation counter: starting or stopping raises it, and an answer that carries an older number
 * is stale and must not touch the current state. Entry groups and browsers are objects inside the
 * daemon, known by their path and given back with Free. Their signals must be followed before
 * Commit or Start, because the daemon does not repeat them.
 */
#include "sync/AIAvahiBackend.h"

#include "core/XADebug.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Avahi");
const QString kServer = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kServer2 = QStringLiteral("org.freedesktop.Avahi.Server2");
const QString kEntryGroup = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
const QString kServiceBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
// Avahi's "unspecified" values: any network interface, and IPv4 as well as IPv6.
const int kIfUnspec = -1;
const int kProtoUnspec = -1;
// Entry group states.
const int kGroupEstablished = 2;
const int kGroupCollision = 3;
const int kGroupFailure = 4;
// How many other names a clash may take before the registration gives up.
const int kMaxRenames = 32;
// A daemon that answers nothing within this time is taken as failed.
const int kCallTimeoutMs = 60000;

bool isError(const QDBusMessage &m)
{
    return m.type() == QDBusMessage::ErrorMessage;
}

// Empty when the answer has no arguments or its first is no object path, as in an error reply;
// callers take an empty path as failure.
QString pathOf(const QDBusMessage &m)
{
    return m.arguments().isEmpty() ? QString() : m.arguments().first().value<QDBusObjectPath>().path();
}
} // namespace

AIAvahiBackend::AIAvahiBackend(QObject *parent)
    : AIBonjourBackend(parent)
{
    // The TXT record of AddService ("aay"): not known to QtDBus by default,
    // and a call with it would fail to marshal.
    static const int txtType = qDBusRegisterMetaType<QList<QByteArray>>();
    // Being static, the registration runs once, with the first backend made; its result is not
    // needed.
    Q_UNUSED(txtType)
}

AIAvahiBackend::~AIAvahiBackend()
{
    // The bus connection is shared by the process and outlives this object, so the daemon would
    // not notice its end and would go on announcing and browsing.
    deregisterService();
    stopBrowsing();
}

QDBusConnection AIAvahiBackend::bus() const
{
    return QDBusConnection::systemBus();
}

// Sorts D-Bus error names into the codes sent with failed(). A missing bus or daemon becomes
// ServiceNotRunningError; names not listed, a call's timeout among them, become UnknownError.
// addService() also relies on NameConflictError to decide whether another name is worth trying.
int AIAvahiBackend::errorCode(const QString &name)
{
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.NoServer")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")
        || name == QLatin1String("org.freedesktop.DBus.Error.FileNotFound")
        || name == QLatin1String("org.freedesktop.Avahi.DisconnectedError"))
        return ServiceNotRunningError;
    if (name == QLatin1String("org.freedesktop.Avahi.CollisionError"))
        return NameConflictError;
    if (name == QLatin1String("org.freedesktop.Avahi.InvalidArgumentError")
        || name == QLatin1String("org.freedesktop.Avahi.InvalidServiceNameError")
        || name == QLatin1String("org.freedesktop.Avahi.InvalidServiceTypeError")
        || name == QLatin1String("org.freedesktop.Avahi.InvalidPortError"))
        return InvalidError;
    return UnknownError;
}

// Calls a method of the daemon and hands its answer, or an error message in its place, to reply.
// That happens from the event loop after callAsync() has returned, so a caller can finish setting
// its state first. If this object is destroyed before then, reply is not called.
void AIAvahiBackend::callAsync(const QString &path, const QString &interface, const QString &method,
                               const QVariantList &args, Reply reply)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    // Without a system bus (no D-Bus daemon, so no Avahi either) a call
    // gives a pending call that never finishes: the answer is the bus's
    // "disconnected" error, from the event loop like any other answer.
    const QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        const QString reason = connection.lastError().isValid() ? connection.lastError().message()
                                                                : QStringLiteral("no system bus");
        const QDBusMessage error =
            m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), reason);
        // With this as context, the queued call is dropped when the object is gone, so a callback
        // does not run on a dead backend.
        QMetaObject::invokeMethod(this, [reply, error]() { reply(error); }, Qt::QueuedConnection);
        return;
    }
    // As a child of this object the watcher goes with it if no answer has come by then.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(m, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, reply]() {
        // Not a plain delete: the watcher is still emitting finished at this point.
        watcher->deleteLater();
        reply(watcher->reply());
    });
}

// Also called for answers that are no errors but lack what was asked for; their error name is
// empty, so failed() then carries UnknownError.
void AIAvahiBackend::fail(const char *what, const QDBusMessage &reply)
{
    qWarning("Quenmark: Wi-Fi sync service discovery: %s failed: %s %s", what, qPrintable(reply.errorName()),
             qPrintable(reply.errorMessage()));
    emit failed(errorCode(reply.errorName()));
}

// --- Registration ------------------------------------------------------------------

void AIAvahiBackend::registerService(const AIBonjourRecord &record, quint16 port)
{
    // Withdraws an earlier announcement first, since only one group is held in _group. The record
    // is a copy that takeAlternativeName() may rename.
    deregisterService();
    _record = record;
    _port = port;
    _renames = 0;
    const int generation = ++_registerGeneration;
    callAsync(QStringLiteral("/"), kServer, QStringLiteral("EntryGroupNew"), {},
              [this, generation](const QDBusMessage &reply) {
                  if (generation != _registerGeneration) {
                      // Withdrawn meanwhile: the group goes too.
                      if (!isError(reply) && !pathOf(reply).isEmpty())
                          bus().send(QDBusMessage::createMethodCall(kService, pathOf(reply), kEntryGroup,
                                                                    QStringLiteral("Free")));
                      return;
                  }
                  if (isError(reply) || pathOf(reply).isEmpty())
                      return fail("EntryGroupNew", reply);
                  _group = pathOf(reply);
                  // The group's states are followed before anything is
                  // committed, so none is missed.
                  followGroup(true);
                  addService(generation);
              });
}

// Puts the service into the group and commits it. Also run again after each rename, with the name
// then in _record, so it must read the record afresh.
void AIAvahiBackend::addService(int generation)
{
    // The D-Bus types must match the daemon's signature exactly. The port is wrapped as quint16 to
    // be sent as a 16-bit number; as a plain int it would go out as a 32-bit one and the call
    // would be refused.
    const QVariantList args = {kIfUnspec,
                               kProtoUnspec,
                               0u,
                               _record.serviceName,
                               _record.registeredType,
                               _record.replyDomain,
                               QString(),
                               QVariant::fromValue<quint16>(_port),
                               QVariant::fromValue(QList<QByteArray>())};
    callAsync(_group, kEntryGroup, QStringLiteral("AddService"), args, [this, generation](const QDBusMessage &reply) {
        if (generation != _registerGeneration)
            return;
        if (isError(reply)) {
            // A name already taken within the daemon is refused here at once; a clash found on the
            // network comes later, as a group state. Both ways lead to takeAlternativeName().
            if (errorCode(reply.errorName()) == NameConflictError)
                return takeAlternativeName(generation);
            return fail("AddService", reply);
        }
        callAsync(_group, kEntryGroup, QStringLiteral("Commit"), {}, [this, generation](const QDBusMessage &commit) {
            // A good answer to Commit only means that the daemon has begun; registered() waits for
            // the established state in groupStateChanged().
            if (generation == _registerGeneration && isError(commit))
                fail("Commit", commit);
        });
    });
}

void AIAvahiBackend::takeAlternativeName(int generation)
{
    // Renames 1 to 32 go ahead and the 33rd clash gives up. The count runs over the whole
    // registration and starts again only in registerService().
    if (++_renames > kMaxRenames) {
        qWarning("Quenmark: Wi-Fi sync service discovery: no free service name after %d tries", kMaxRenames);
        emit failed(NameConflictError);
        return;
    }
    // Asks with the name that has just clashed, so repeated clashes move on: "Desk" becomes "Desk
    // #2", then "Desk #3".
    callAsync(QStringLiteral("/"), kServer, QStringLiteral("GetAlternativeServiceName"), {_record.serviceName},
              [this, generation](const QDBusMessage &reply) {
                  if (generation != _registerGeneration)
                      return;
                  if (isError(reply) || reply.arguments().isEmpty())
                      return fail("GetAlternativeServiceName", reply);
                  const QString name = reply.arguments().first().toString();
                  xaDebug() << "Wi-Fi sync service name in use, announcing as" << name;
                  _record.serviceName = name;
                  // Reset empties the group but keeps its path, so the subscription to its states
                  // stays valid. The service is added again only after the answer, when the old
                  // entry is gone.
                  callAsync(_group, kEntryGroup, QStringLiteral("Reset"), {},
                            [this, generation](const QDBusMessage &reset) {
                                if (generation != _registerGeneration)
                                    return;
                                if (isError(reset))
                                    return fail("Reset", reset);
                                addService(generation);
                            });
              });
}

void AIAvahiBackend::followGroup(bool follow)
{
    // An empty path would make the subscription match the signals of any object, not just our
    // group.
    if (_group.isEmpty())
        return;
    const QString signal = QStringLiteral("StateChanged");
    // The last parameter, the message itself, is filled in by QtDBus and tells the slot which
    // object sent the signal.
    const char *slot = SLOT(groupStateChanged(int, QString, QDBusMessage));
    if (follow)
        bus().connect(kService, _group, kEntryGroup, signal, this, slot);
    else
        bus().disconnect(kService, _group, kEntryGroup, signal, this, slot);
}

void AIAvahiBackend::groupStateChanged(int state, const QString &error, const QDBusMessage &message)
{
    // A signal already on its way when the group was freed can still arrive; its path no longer
    // matches.
    if (_group.isEmpty() || message.path() != _group)
        return;
    const int generation = _registerGeneration;
    switch (state) {
    case kGroupEstablished:
        // Sends the record with the name in use, which may differ from the one asked for. A clash
        // after this point leads to a rename and to a second registered() with the new name.
        emit registered(_record);
        break;
    case kGroupCollision:
        takeAlternativeName(generation);
        break;
    case kGroupFailure:
        qWarning("Quenmark: Wi-Fi sync service discovery: announcement failed: %s", qPrintable(error));
        emit failed(UnknownError);
        break;
    default:
        break;
    }
}

void AIAvahiBackend::deregisterService()
{
    // Raised even when there is no group yet: an EntryGroupNew still unanswered then finds itself
    // stale, and its callback frees the group it made.
    ++_registerGeneration;
    if (_group.isEmpty())
        return;
    // Must come before _group is cleared, as followGroup() reads the path from there.
    followGroup(false);
    // Freeing the group withdraws the service; no answer is awaited.
    bus().send(QDBusMessage::createMethodCall(kService, _group, kEntryGroup, QStringLiteral("Free")));
    _group.clear();
}

// --- Browsing ----------------------------------------------------------------------

void AIAvahiBackend::followBrowser(const QString &path, bool follow)
{
    QDBusConnection b = bus();
    const char *newSlot = SLOT(itemNew(int, int, QString, QString, QString, uint, QDBusMessage));
    const char *removeSlot = SLOT(itemRemove(int, int, QString, QString, QString, uint, QDBusMessage));
    const char *failureSlot = SLOT(browserFailure(QString, QDBusMessage));
    if (follow) {
        b.connect(kService, path, kServiceBrowser, QStringLiteral("ItemNew"), this, newSlot);
        b.connect(kService, path, kServiceBrowser, QStringLiteral("ItemRemove"), this, removeSlot);
        b.connect(kService, path, kServiceBrowser, QStringLiteral("Failure"), this, failureSlot);
        // Kept apart from _browser because the two differ without Prepare: there the followed path
        // is empty, which matches any browser, while _browser holds the real one. Disconnecting
        // needs the path used to connect.
        _followedBrowserPath = path;
        _browserFollowed = true;
    } else {
        b.disconnect(kService, path, kServiceBrowser, QStringLiteral("ItemNew"), this, newSlot);
        b.disconnect(kService, path, kServiceBrowser, QStringLiteral("ItemRemove"), this, removeSlot);
        b.disconnect(kService, path, kServiceBrowser, QStringLiteral("Failure"), this, failureSlot);
        _browserFollowed = false;
    }
}

void AIAvahiBackend::browse(const QString &type)
{
    stopBrowsing();
    _browseType = type;
    const int generation = ++_browseGeneration;
    // The browser is prepared, followed, and only then started: what the
    // daemon already knows comes right after Start and reaches us.
    callAsync(QStringLiteral("/"), kServer2, QStringLiteral("ServiceBrowserPrepare"),
              {kIfUnspec, kProtoUnspec, type, QString(), 0u}, [this, generation](const QDBusMessage &reply) {
                  // Browsing was stopped or started anew meanwhile. The path never reached
                  // _browser, so stopBrowsing() could not free this browser and it is done here.
                  if (generation != _browseGeneration) {
                      if (!isError(reply) && !pathOf(reply).isEmpty())
                          bus().send(QDBusMessage::createMethodCall(kService, pathOf(reply), kServiceBrowser,
                                                                    QStringLiteral("Free")));
                      return;
                  }
                  if (isError(reply)) {
                      const QString name = reply.errorName();
                      // These three errors mean that the daemon lacks the Server2 call, not that
                      // browsing failed, so the older call is tried before any failure is
                      // reported.
                      if (name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
                          || name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")
                          || name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")) {
                          // An older daemon: follow every browser path first.
                          _browser.clear();
                          return startBrowserWithoutPrepare(generation);
                      }
                      return fail("ServiceBrowserPrepare", reply);
                  }
                  _browser = pathOf(reply);
                  followBrowser(_browser, true);
                  callAsync(_browser, kServiceBrowser, QStringLiteral("Start"), {},
                            [this, generation](const QDBusMessage &start) {
                                if (generation == _browseGeneration && isError(start))
                                    fail("ServiceBrowser.Start", start);
                            });
              });
}

void AIAvahiBackend::startBrowserWithoutPrepare(int generation)
{
    // The daemon sends its first items before the answer that names the
    // browser: they are kept by path until the path is known.
    followBrowser(QString(), true);
    // Set before the call goes out, so that browserItem() stores whatever arrives ahead of the
    // answer.
    _waitingForBrowserPath = true;
    _earlyItems.clear();
    callAsync(QStringLiteral("/"), kServer, QStringLiteral("ServiceBrowserNew"),
              {kIfUnspec, kProtoUnspec, _browseType, QString(), 0u}, [this, generation](const QDBusMessage &reply) {
                  if (generation != _browseGeneration)
                      return;
                  _waitingForBrowserPath = false;
                  if (isError(reply) || pathOf(reply).isEmpty()) {
                      _earlyItems.clear();
                      return fail("ServiceBrowserNew", reply);
                  }
                  _browser = pathOf(reply);
                  // The open subscription also catches other browsers on this connection. Only the
                  // items under our path are taken; the rest are thrown away.
                  const auto early = _earlyItems.take(_browser);
                  _earlyItems.clear();
                  // Replayed in the order of arrival, so a service that came and went in the
                  // meantime ends as removed.
                  for (const auto &item : early)
                      emit itemChanged(item.first, item.second, false);
              });
}

void AIAvahiBackend::browserItem(const QString &path, const AIBonjourRecord &record, bool added)
{
    if (_waitingForBrowserPath) {
        _earlyItems[path].append({record, added});
        return;
    }
    // While the empty path is followed, this test alone keeps other browsers' items out; otherwise
    // it drops late signals of a browser already freed.
    if (_browser.isEmpty() || path != _browser)
        return;
    emit itemChanged(record, added, false);
}

// Interface, protocol and flags are ignored, so a service seen on two interfaces, or by both IPv4
// and IPv6, is reported once for each with an equal record. itemRemove() reports the same way, so
// one removal need not mean that the service is gone everywhere.
void AIAvahiBackend::itemNew(int, int, const QString &name, const QString &type, const QString &domain, uint,
                             const QDBusMessage &message)
{
    browserItem(message.path(), AIBonjourRecord(name, type, domain), true);
}

void AIAvahiBackend::itemRemove(int, int, const QString &name, const QString &type, const QString &domain, uint,
                                const QDBusMessage &message)
{
    browserItem(message.path(), AIBonjourRecord(name, type, domain), false);
}

void AIAvahiBackend::browserFailure(const QString &error, const QDBusMessage &message)
{
    if (_browser.isEmpty() || message.path() != _browser)
        return;
    qWarning("Quenmark: Wi-Fi sync service discovery: browsing failed: %s", qPrintable(error));
    // Only reported: _browser stays set until stopBrowsing() frees it.
    emit failed(UnknownError);
}

// May be called with nothing to stop, as browse() and the destructor do: beyond raising the
// generation and clearing the early items, the steps depend on what is in place.
void AIAvahiBackend::stopBrowsing()
{
    ++_browseGeneration;
    if (_browserFollowed)
        followBrowser(_followedBrowserPath, false);
    _waitingForBrowserPath = false;
    _earlyItems.clear();
    // Without a path there is nothing to free yet. A Prepare call still unanswered frees its
    // browser itself once it sees the newer generation.
    if (_browser.isEmpty())
        return;
    bus().send(QDBusMessage::createMethodCall(kService, _browser, kServiceBrowser, QStringLiteral("Free")));
    _browser.clear();
}

// --- Resolving ---------------------------------------------------------------------

void AIAvahiBackend::resolve(const AIBonjourRecord &record)
{
    // One resolve counts at a time: a new one makes the answer to the one before stale, even if
    // that answer is good.
    const int generation = ++_resolveGeneration;
    // Avahi answers with the address itself: no host name lookup (and no
    // nss-mdns) is needed.
    callAsync(QStringLiteral("/"), kServer, QStringLiteral("ResolveService"),
              {kIfUnspec, kProtoUnspec, record.serviceName, record.registeredType, record.replyDomain, kProtoUnspec,
               0u},
              [this, generation](const QDBusMessage &reply) {
                  if (generation != _resolveGeneration)
                      return;
                  // The fields used are the host name (5), the address (7) and the port (8), hence
                  // at least 9 arguments.
                  const QVariantList a = reply.arguments();
                  if (isError(reply) || a.size() < 9)
                      return fail("ResolveService", reply);
                  emit resolved(a.at(5).toString(), a.at(7).toString(), quint16(a.at(8).toUInt()));
              });
}

void AIAvahiBackend::stopResolving()
{
    // ResolveService is a single call that leaves no object in the daemon, so there is nothing to
    // free; its answer is merely ignored when it comes.
    ++_resolveGeneration;
}
