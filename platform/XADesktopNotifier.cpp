/*
 * Sends desktop notifications over D-Bus without blocking. notify() sends at once or, until the
 * service's capabilities are known, queues the notification and starts askCapabilities(). The
 * reply handler there passes the queue to send(), or returns to Unknown on an error. send()
 * records the id the service returns in _shown, which actionInvoked() and notificationClosed() use
 * to tell this object's notifications from others on the bus.
 */
#include "platform/XADesktopNotifier.h"

#include "core/XADebug.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
const char kInterface[] = "org.freedesktop.Notifications";
const char kToProject[] = "to-project";
// How many notifications may wait for the capability answer.
const int kMaxWaiting = 32;
} // namespace

XADesktopNotifier::XADesktopNotifier(QObject *parent)
    : XADesktopNotifier(QDBusConnection::sessionBus(), parent)
{
}

XADesktopNotifier::XADesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , _bus(bus)
{
    if (!_bus.isConnected())
        return;
    _connected = true;
    // The string-based SLOT() is matched at run time, so slot names and parameter types must stay
    // in step with the signals: an id and an action key here, two unsigned numbers below. A
    // mismatch still compiles, but the slot is not called.
    _bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                 QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    _bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                 QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
}

XADesktopNotifier::~XADesktopNotifier() = default;

QString XADesktopNotifier::bodyText(const QString &subtitle, const QString &text)
{
    QStringList lines;
    // An empty part adds no line, so a missing subtitle leaves no blank line above the text, and
    // two empty parts give an empty body.
    if (!subtitle.isEmpty())
        lines << subtitle.toHtmlEscaped();
    if (!text.isEmpty())
        lines << text.toHtmlEscaped();
    return lines.join(QLatin1Char('\n'));
}

void XADesktopNotifier::notify(const QString &title, const QString &subtitle, const QString &text,
                               const QString &taskUID, const QString &projectUID)
{
    if (!_connected) {
        if (!_reportedMissing)
            xaDebug() << "XADesktopNotifier: no session bus; desktop notifications are off";
        _reportedMissing = true;
        return;
    }
    const Pending pending{title, bodyText(subtitle, text), taskUID, projectUID};
    if (_capabilities == Capabilities::Known) {
        send(pending);
        return;
    }
    // With 32 entries waiting, a further notification is not kept. Appending comes before
    // askCapabilities() because that method takes the queue length as the number its question
    // covers: the first notification gives askedFor = 1.
    if (_waiting.size() < kMaxWaiting)
        _waiting.append(pending);
    askCapabilities();
}

void XADesktopNotifier::askCapabilities()
{
    // Keeps a single question in flight: while Asking, new entries just join the queue.
    if (_capabilities != Capabilities::Unknown)
        return;
    _capabilities = Capabilities::Asking;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QStringLiteral("GetCapabilities"));
    // The notifications waiting when the question goes out; later ones join
    // the queue while it is on its way.
    const int askedFor = _waiting.size();
    auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, askedFor](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // The queue is copied and emptied first, so a repeated question counts only what is put
        // back. With askedFor = 1 and two later arrivals, an error drops entry 0, puts entries 1
        // and 2 back and asks again with askedFor = 2.
        const QList<Pending> waiting = _waiting;
        _waiting.clear();
        if (reply.isError()) {
            // Asked again with the next notification: the service may start
            // later. The notifications given while this question was on its
            // way ask again at once (the service may have come meanwhile);
            // only those it was asked for are dropped.
            _capabilities = Capabilities::Unknown;
            if (!_reportedMissing)
                xaDebug() << "XADesktopNotifier: no notification service:" << reply.error().message();
            _reportedMissing = true;
            if (waiting.size() > askedFor) {
                _waiting = waiting.mid(askedFor);
                askCapabilities();
            }
            return;
        }
        _capabilities = Capabilities::Known;
        // Must be set before the loop, since send() reads _hasActions to decide on the button.
        _hasActions = reply.value().contains(QStringLiteral("actions"));
        for (const Pending &p : waiting)
            send(p);
    });
}

void XADesktopNotifier::send(const Pending &pending)
{
    QStringList actions;
    if (_hasActions)
        actions << QString::fromLatin1(kToProject) << tr("To Project");
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quenmark"));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    // Order and types form the Notify signature, so the uint and int casts matter: 0 replaces no
    // earlier notification, -1 leaves the display time to the server.
    call << QStringLiteral("Quenmark") << uint(0) << QString() << pending.title << pending.body << actions << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, pending](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            xaDebug() << "XADesktopNotifier: Notify failed:" << reply.error().message();
            emit notificationPosted(0);
            return;
        }
        const uint id = reply.value();
        // Stored before the signal, so a slot on notificationPosted already finds the id in
        // shownNotifications().
        _shown.insert(id, qMakePair(pending.taskUID, pending.projectUID));
        emit notificationPosted(id);
    });
}

void XADesktopNotifier::actionInvoked(uint id, const QString &actionKey)
{
    // Other programs' notifications come by on the same signal.
    if (!_shown.contains(id) || actionKey != QLatin1String(kToProject))
        return;
    emit projectRequested(_shown.value(id).second);
}

void XADesktopNotifier::notificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason)
    _shown.remove(id);
}
