#pragma once
// The program's single-instance service: the first Quenmark of a user and a
// storage folder listens on a local socket; a later start hands its command
// line (links of the program's scheme, files, text, quick add, quick
// actions) to it and exits. Requests are queued until the main window has
// finished its start-up, then delivered to the XAOSXSupport that registered
// the URL handler last.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QTimer;
class XAOSXSupport;

class XAOSXAppDelegates : public QObject
{
    Q_OBJECT
public:
    // One request of a command line.
    struct Request {
        // Selection: the running instance adds the text selected on the
        // desktop (the primary selection, else the clipboard).
        enum Kind { Activate = 0, Url = 1, File = 2, Text = 3, QuickAdd = 4, Action = 5, Selection = 6 };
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
    // it is a folder only this user may enter, else in the folder
    // "quenmark-<uid>-run" of the user's cache folder (XDG_CACHE_HOME,
    // ~/.cache: in the user's home, where no other user can make it
    // first), which listen() creates with mode 0700; only when that path
    // is too long for a socket, in that folder of the temporary folder.
    // Empty (with the reason in why) when the folder is not this user's
    // alone (another user's, a symbolic link, open to others and not ours
    // to tighten): nothing is handed over then.
    static QString serverName(QString *why = nullptr);
    static QString serverNameFor(uint userId, const QString &storageFolder, const QString &runtimeDir,
                                 const QString &cacheDir, const QString &tempDir = QString());
    // The longest path a local socket may have (sun_path, with its end).
    static constexpr int maxSocketPathBytes = 108;
    // Whether folder is a real folder of this user that nobody else may
    // enter; with create, a missing one is made (0700) and one of ours open
    // to others is tightened. The reason in why when not.
    static bool ensurePrivateFolder(const QString &folder, bool create, QString *why = nullptr);

    // The requests of a command line (without the program name): links of
    // the scheme, "--add-text TEXT", "--add-selection", "--quick-add", "--action NAME" (addtask,
    // today, week, overdue), readable regular files and file: links. Unknown
    // options and missing files are reported in errors and left out.
    static QList<Request> parseArguments(const QStringList &arguments, QStringList *errors = nullptr);
    static bool isKnownAction(const QString &action);
    // A file a hand-over may attach: a regular file (after links) that this
    // user may read; devices, pipes, sockets and folders are not.
    static bool isAttachableFile(const QString &path);

    // The wire form of a hand-over (length-prefixed); decode refuses
    // anything over the limits or malformed.
    static QByteArray encodeRequests(const QList<Request> &requests);
    static bool decodeRequests(const QByteArray &payload, QList<Request> *requests);
    // The frame around a payload: its length (4 bytes, big-endian), then it.
    static QByteArray frame(const QByteArray &payload);
    // Takes one whole frame from the front of buffer (bytes as they came
    // in): Complete with its payload, NeedMore while the length or the
    // payload is still incomplete, TooLong for a length over the limit.
    enum FrameState { NeedMore, Complete, TooLong };
    static FrameState takeFrame(QByteArray *buffer, QByteArray *payload);

    // Client side. The server answers after the requests were carried out
    // (a task stored), not before.
    enum HandOver {
        NoServer,     // nobody listens: this start runs on its own
        Accepted,     // done (and stored)
        Refused,      // malformed, or a file that may not be attached
        NotSaved,     // refused: could not be saved (a failed write)
        NoAnswer,     // sent, but no answer came in time
        OtherUser,    // the listener is not this user: nothing was sent
    };
    static HandOver handOver(const QList<Request> &requests, const QString &name, int answerTimeoutMs = 60000);
    // True when a running instance on that socket accepted the requests (an
    // empty list asks it to show its window).
    static bool forwardToRunningInstance(const QList<Request> &requests, const QString &name,
                                         int answerTimeoutMs = 60000);
    // The user id of the process at the other end of a connected local
    // socket (SO_PEERCRED); -1 when unknown.
    static qint64 peerUserId(qintptr socketDescriptor);
    // Tests: the user id a listener must have (default: this process's).
    static void setExpectedPeerUserIdForTests(qint64 userId);

    // Server side: listens on the socket (owner-only access, in a private
    // folder); a socket file left by a crashed run is removed first. False
    // when it cannot listen. Once listening, it listens again should the
    // server close (a failed accept when descriptors run out closes it).
    bool listen(const QString &name);
    bool isListening() const;
    QString listeningName() const;
    // At most this many hand-over connections are open at once; a new one
    // beyond it pushes out the oldest that has not sent its request.
    static constexpr int maxConnections = 32;
    // A connection that has not sent its whole request within this time is dropped.
    static constexpr int idleTimeoutMs = 5000;
    int openConnectionCount() const { return _connections.size(); }

    // Requests to deliver once start-up has finished (the process's own
    // command line, or what arrives meanwhile).
    void enqueue(const QList<Request> &requests);
    int pendingCount() const;

    // Called by XAOSXSupport::registerURLHandler: the latest caller gets
    // the requests.
    void setTarget(XAOSXSupport *support);
    XAOSXSupport *target() const { return _target; }
    // Off until the main window's start-up has ended; on delivers the queue
    // from the event loop.
    void setDeliveryEnabled(bool enabled);
    bool deliveryEnabled() const { return _deliveryEnabled; }

signals:
    // A hand-over from another process was read and queued (it is answered
    // once carried out).
    void requestsReceived(int count);

private slots:
    void newConnection();
    void deliverPending();
    void checkListening();

private:
    struct Batch {
        QList<Request> requests;
        QPointer<QLocalSocket> replyTo; // null: the process's own command line
    };
    void readFrom(QLocalSocket *socket);
    void scheduleDelivery();
    void answer(QLocalSocket *socket, char code);
    void dropConnection(QLocalSocket *socket);

    QLocalServer *_server = nullptr;
    QString _name;
    QTimer *_listenWatch = nullptr;
    // Open connections in the order they came; those still sending their
    // request are in _reading.
    QList<QLocalSocket *> _connections;
    QHash<QLocalSocket *, QByteArray> _reading;
    QPointer<XAOSXSupport> _target;
    QList<Batch> _pending;
    bool _deliveryEnabled = false;
    bool _deliveryScheduled = false;
    // Set while the requests wait for the database file's check.
    QMetaObject::Connection _checkWait;
};
