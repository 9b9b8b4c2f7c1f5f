#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).
//
// Every call to the service is asynchronous, so a hung or missing service
// never stops the window. The service's capabilities are asked once; while
// that answer is outstanding notifications wait in a short queue. When the
// service lists "actions", a notification carries the action "to-project"
// (shown as "To Project"); invoking it emits projectRequested with the
// project uid of that notification. The body is sent with the markup
// characters escaped, as servers with "body-markup" read them as markup.
// Without a service there is one log line and nothing else.
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QDBusPendingCallWatcher;

class XADesktopNotifier : public QObject
{
    Q_OBJECT
public:
    explicit XADesktopNotifier(QObject *parent = nullptr);
    // Talks to the service on the given bus (tests pass a private one).
    explicit XADesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);
    ~XADesktopNotifier() override;

    // Posts one notification: summary title, body subtitle and text (each
    // escaped, on lines of their own), the uids kept for the action.
    void notify(const QString &title, const QString &subtitle, const QString &text, const QString &taskUID,
                const QString &projectUID);

    // The body as it is sent: subtitle and text escaped and joined by a line break.
    static QString bodyText(const QString &subtitle, const QString &text);

    // Notifications the service still shows (id -> task uid, project uid).
    QHash<uint, QPair<QString, QString>> shownNotifications() const { return _shown; }
    // True once the service answered the capability question with "actions".
    bool serviceHasActions() const { return _hasActions; }

signals:
    // The user chose "To Project" on a notification.
    void projectRequested(QString projectUID);
    // The service accepted a notification (id) or refused it (0).
    void notificationPosted(uint id);

private slots:
    void actionInvoked(uint id, const QString &actionKey);
    void notificationClosed(uint id, uint reason);

private:
    struct Pending {
        QString title;
        QString body;
        QString taskUID;
        QString projectUID;
    };
    void askCapabilities();
    void send(const Pending &pending);

    QDBusConnection _bus;
    bool _connected = false;
    enum class Capabilities { Unknown, Asking, Known } _capabilities = Capabilities::Unknown;
    bool _hasActions = false;
    bool _reportedMissing = false;
    QList<Pending> _waiting;
    QHash<uint, QPair<QString, QString>> _shown;
};
