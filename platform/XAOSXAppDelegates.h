#pragma once
// The program's single-instance service: the first Quenmark of a user and a
// storage folder listens on a local socket; a later start hands its command
// line (links of the program's scheme, files, text, quick add, quick
// actions) to it and exits. Requests are queued until the main window has
// finished its start-up, then delivered to the XAOSXSupport that registered
// the URL handler last.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class XAOSXSupport;

class XAOSXAppDelegates : public QObject
{
    Q_OBJECT
public:
    // One request of a command line.
    struct Request {
        enum Kind { Activate = 0, Url = 1, File = 2, Text = 3, QuickAdd = 4, Action = 5 };
        Kind kind = Activate;
        QString value;
        bool operator==(const Request &o) const { return kind == o.kind && value == o.value; }
    };

    // Limits of one hand-over: longer messages are refused whole.
    static constexpr int maxMessageBytes = 256 * 1024;
    static constexpr int maxValueChars = 64 * 1024;
    static constexpr int maxRequests = 64;

    explicit XAOSXAppDelegates(QObject *parent = nullptr);
    ~XAOSXAppDelegates() override;

    // The process's one instance (null until made).
    static XAOSXAppDelegates *instance();

    // The socket of this user and storage folder: in XDG_RUNTIME_DIR when
    // set, else in the temporary folder with the user id in its name.
    static QString serverName();
    static QString serverNameFor(uint userId, const QString &storageFolder, const QString &runtimeDir,
                                 const QString &tempDir);

    // The requests of a command line (without the program name): links of
    // the scheme, "--add-text TEXT", "--quick-add", "--action NAME" (addtask,
    // today, week, overdue), existing files and file: links. Unknown
    // options and missing files are reported in errors and left out.
    static QList<Request> parseArguments(const QStringList &arguments, QStringList *errors = nullptr);
    static bool isKnownAction(const QString &action);

    // The wire form of a hand-over (length-prefixed); decode refuses
    // anything over the limits or malformed.
    static QByteArray encodeRequests(const QList<Request> &requests);
    static bool decodeRequests(const QByteArray &payload, QList<Request> *requests);

    // Client side: true when a running instance on that socket accepted the
    // requests (an empty list asks it to show its window). Connecting takes
    // at most a second (nobody listening is known at once); an instance
    // that listens answers once its event loop turns, which during its own
    // start-up on a busy machine can take many seconds, so its answer is
    // waited for up to timeoutMs.
    static bool forwardToRunningInstance(const QList<Request> &requests, const QString &name,
                                         int timeoutMs = 30000);

    // Server side: listens on the socket (owner-only access); a socket file
    // left by a crashed run is removed first. False when it cannot listen.
    bool listen(const QString &name);
    bool isListening() const;
    QString listeningName() const;

    // Requests to deliver once start-up has finished (the process's own
    // command line, or what arrives meanwhile).
    void enqueue(const QList<Request> &requests);
    int pendingCount() const { return _pending.size(); }

    // Called by XAOSXSupport::registerURLHandler: the latest caller gets
    // the requests.
    void setTarget(XAOSXSupport *support);
    XAOSXSupport *target() const { return _target; }
    // Off until the main window's start-up has ended; on delivers the queue
    // from the event loop.
    void setDeliveryEnabled(bool enabled);
    bool deliveryEnabled() const { return _deliveryEnabled; }

signals:
    // A hand-over from another process was accepted (after queuing).
    void requestsReceived(int count);

private slots:
    void newConnection();
    void deliverPending();

private:
    void readFrom(QLocalSocket *socket);

    QLocalServer *_server = nullptr;
    QPointer<XAOSXSupport> _target;
    QList<Request> _pending;
    bool _deliveryEnabled = false;
    bool _deliveryScheduled = false;
};
