#pragma once
// The Wi-Fi sync server: a TCP server on every address, announced by
// AIBonjourRegistrar, that speaks the line protocol of the partner device:
//   "+FIRST SYNC"          -> "\n-FIRST SYNC <four-digit code>\n" (pairing)
//   "+GET SYNC <partner>"  -> the change document, "\n-GET SYNC\n"
//   "+PUSH SYNC" ... "-PUSH SYNC" -> applied, "-REQUEST ATTACHMENTS\n"
//   "+GET ATTACHMENTS"     -> one attachment document, "-GETNEXT ATTACHMENT\n",
//                             or when none is left "-GET ATTACHMENTS\n+PUSH ATTACHMENTS\n"
//   ... "-PUSHNEXT ATTACHMENT" -> applied, "+PUSH ATTACHMENTS\n"
//   ... "-PUSH ATTACHMENTS"    -> the connection closes, closeConnection()
//
// No peer is served until it is paired: a partner is paired with the
// address it connects from once the user has allowed it in the pairing
// window (which shows the code of "+FIRST SYNC"). Until then nothing of the
// database is read or written; a refused peer is disconnected.
//
// One exchange at a time. A new connection waits apart until its first
// command (dropped when none comes within unpairedSilentMs); then it is
// served when nothing else is, a paired partner also in place of an
// unpaired device (whose pairing question ends), and every other is
// refused as busy: a silent or unpaired device never keeps a paired
// partner out. When the waiting room is full, first commands that have
// arrived are taken before the one waiting longest is pushed out, and one
// address holds a few places at most. A pushed document is kept as bytes
// and read and applied on a worker thread with a connection of its own,
// in one transaction; the partner is answered once it is committed, and
// its silence counts from then. A partner that leaves before the commit
// has its push rolled back; the next connection is read when the apply ends.
#include <QDateTime>
#include <QElapsedTimer>
#include <QDomDocument>
#include <QHash>
#include <QSqlQuery>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QTcpServer>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>

#include "sync/SyncDocumentEngine.h"
#include "sync/SyncDocumentReader.h"

class AIAlertViewer;
class QTcpSocket;
class QTimer;
class QXmlStreamWriter;

class SyncServer : public QTcpServer
{
    Q_OBJECT
    // What the preferences show of the server (context property QtWiFiSyncServer).
    Q_PROPERTY(bool listening READ isListening NOTIFY stateChanged)
    Q_PROPERTY(int port READ port NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList partners READ partners NOTIFY partnersChanged)
    // What the last Forget did, for the page that asked ("" before any).
    Q_PROPERTY(QString forgetNotice READ forgetNotice NOTIFY partnersChanged)
    Q_PROPERTY(QString announcementText READ announcementText NOTIFY discoveryChanged)
    Q_PROPERTY(QStringList seenServices READ seenServices NOTIFY discoveryChanged)
public:
    explicit SyncServer(QObject *parent = nullptr);
    ~SyncServer() override;

    // The connection the sync document is read from and written to.
    void setDatabase(QSqlDatabase db)
    {
        _db = db;
        _documents.setDatabase(db);
    }
    QSqlDatabase database() const { return _db; }
    QSqlDatabase getDatabase() const { return _db; }
    void setSyncPartnerName(const QString &name) { _partnerName = name; }
    QString syncPartnerName() const { return _partnerName; }
    // Connections refused (not paired, denied, or while another runs).
    int refusedConnections() const { return _refused; }

    // --- Listening and status ----------------------------------------------------
    // listen()/close() that also keep the status line current; a failed
    // start keeps the error for the status line.
    bool startListening(const QHostAddress &address, quint16 port = 0);
    void stopListening();
    int port() const { return isListening() ? int(serverPort()) : 0; }
    // "Waiting for partners on port N", "Not started: <error>" or "Off",
    // led by "Last sync failed." while the last exchange ended so.
    QString statusText() const;
    bool lastSyncFailed() const { return _lastSyncFailed; }
    // The paired partners for the preferences: {entry, name, address, lastSync}.
    QVariantList partners();
    // Forgets one "name@address" pairing; when no other address of the name
    // stays paired, the name's sync records are removed here (its next sync
    // is a first sync) and resetSyncWithPartnerRequested tells the
    // listeners. The list changes (partnersChanged) before that; an exchange
    // running under that pairing ends at once. forgetNotice() says what was
    // done. False when the entry is not paired.
    Q_INVOKABLE bool forgetPartner(const QString &entry);
    QString forgetNotice() const { return _forgetNotice; }

    // --- Announcement on the local network (set by the main window) ----------------
    // The name the service is announced under, once the daemon confirmed it.
    void setAnnouncedName(const QString &name);
    // The announcement failed with a discovery error code.
    void setAnnouncementError(int code);
    // Withdrawn: nothing announced, nothing seen.
    void clearDiscovery();
    // The services of the sync type seen on the network, by name.
    void setSeenServices(const QStringList &names);
    // The announced name, "Not announced: the local network service (Avahi)
    // is not running" (or another reason), "Announcing…" while the daemon
    // has not answered, "" when off.
    QString announcementText() const;
    QStringList seenServices() const { return _seenServices; }

    // --- Pairing --------------------------------------------------------------
    // Asks the user whether the partner may sync: its name, its address and
    // the code sent to it ("" when it asked for no code). The answer comes
    // later through answerPairing(). Replaceable (tests); by default the
    // pairing window asks.
    using PairingPrompt = std::function<void(const QString &partner, const QString &address, const QString &code)>;
    void setPairingPrompt(PairingPrompt prompt) { _prompt = std::move(prompt); }
    // The user's answer for the connection waiting for it.
    void answerPairing(bool allowed);
    bool isWaitingForPairing() const { return _waitingForPairing; }
    // Whether a partner is connected now.
    bool isServing() const;
    // Paired partners, "name@address" each (kept in the settings store).
    static QStringList pairedPartners();
    static bool isPaired(const QString &partner, const QString &address);
    static void forgetPairings();

    // --- Documents (the database of setDatabase) --------------------------------
    // The eight synchronised tables in document order.
    static QStringList syncTables();
    QString getChangesForSyncPartner(const QString &partner);
    QStringList getAttachmentListForSyncPartner(const QString &partner);
    QString getChangedAttachment(const QString &uid);
    // Applies a pushed document and records the sync in one transaction;
    // false when it is no sync document or its transaction failed (nothing
    // applied, nothing recorded).
    bool processPushedDocument(const QString &text, const QString &partner);
    // Records the time of sync of this connection (taken when its change
    // document was built); records nothing when no change document was built.
    void commitSyncWithPartner(const QString &partner);
    // The time of sync of this connection ("" before its change document).
    QString syncTime() const { return _syncTime; }
    QDateTime lastSyncWithPartner(const QString &partner);
    // The uids of the server's attachments still to send in this exchange.
    QStringList pendingAttachments() const { return _serverSideAttachmentList; }

    static QString encodeXMLAttributeValue(const QString &value);
    static QString decodeXMLAttributeValue(const QString &value);

    // How long a paired partner may stay silent before its connection ends
    // (not counting the time its push is applied).
    static int pairedIdleMs;
    // How long a new connection may take to send its first command.
    static int unpairedSilentMs;
    // New connections waiting for their first command at once; one more
    // pushes out the one waiting longest (after taking the first commands
    // that have arrived).
    static constexpr int kMaxWaitingConnections = 16;
    // Of them, from one address at most.
    static constexpr int kMaxWaitingPerAddress = 4;
    // Connections waiting for their first command now.
    int waitingConnections() const { return _newcomers.size(); }
    // Whether a pushed document is being applied now.
    bool isApplying() const { return _applying; }
    // Tests: runs on the worker with its connection, before a pushed
    // document is applied.
    static void setApplyHookForTests(std::function<void(QSqlDatabase)> hook);
    // The most bytes a partner may push in one document (counted as they
    // come, before they are read as text).
    static constexpr int kMaxPushedBytes = 64 * 1024 * 1024;
    // The longest line before pairing, and how long an unpaired peer may
    // stay without asking to pair.
    static constexpr int kMaxUnpairedLine = 4096;
    static int unpairedIdleMs;
    // What a device may send while the user is asked about it.
    static constexpr int kUnpairedReadBuffer = 2 * kMaxUnpairedLine;
    // How long the pairing question waits for the user, and how long a
    // device whose question went unanswered or was denied is not asked again.
    static int pairingAnswerMs;
    static int pairingQuietMs;


signals:
    // A sync exchange ended normally and its connection was closed, or a
    // connection that stored pushed changes ended otherwise (the views reload).
    void closeConnection();
    // The user is asked whether the partner may sync.
    void pairingRequested(QString partner, QString address, QString code);
    // Listening, port or status text changed.
    void stateChanged();
    // The announced name, its error or the services seen changed.
    void discoveryChanged();
    // A pairing was added or forgotten, or a sync recorded.
    void partnersChanged();
    // A forgotten partner's sync records are to be reset.
    void resetSyncWithPartnerRequested(QString syncPartner);

public slots:
    void readFortune();
    void displayError(int socketError);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    // A new connection's first command: once it is there, the connection
    // is served, or refused as busy.
    void admit(QTcpSocket *socket);
    void dropNewcomer(QTcpSocket *socket, const QString &why);
    // Makes a place for a new connection from address in the waiting room.
    void makeRoomFor(const QString &address);
    // Whether bytes have come for the socket (also those not taken from the system yet).
    static bool hasUnreadBytes(QTcpSocket *socket);
    // Makes socket the connection being served.
    void serve(QTcpSocket *socket);
    // Applies a pushed document on a worker; reply is written once it is
    // committed, a failure ends the exchange with failure.
    void applyPush(QByteArray bytes, const QByteArray &reply, const QString &failure);
    struct ApplyResult {
        bool ok = false;
        QString error;
        QStringList attachmentUids;
        int valuesCut = 0;
        // Values of this side replaced where both sides changed a column.
        QStringList mergeLosses;
        int attachmentsLeftOut = 0;
    };
    void pushApplied(QTcpSocket *socket, const ApplyResult &result, const QByteArray &reply,
                     const QString &failure);
    // Runs the protocol over the lines waiting in the socket.
    void handlePiece(const QByteArray &piece);
    // Adds bytes to the push being received; false (the exchange failed)
    // past its limit.
    bool takeIntoPush(const QByteArray &bytes);
    // readFortune() again from the event loop (once).
    void scheduleRead();
    // Bytes taken from the socket at a time, and in one turn of the event loop.
    static constexpr qint64 kReadChunkBytes = 64 * 1024;
    static constexpr qint64 kReadTurnBytes = 1024 * 1024;
    // The end of an unfinished line of a push kept back (longer than any marker).
    static constexpr int kKeptLineTail = 64;
    void refuseCurrent(const QString &why);
    // Ends the current connection without a reply (not counted as refused).
    void dropCurrent(const QString &why);
    // A pushed document not applied: the partner gets no confirmation.
    void failExchange(const QString &why);
    // closeConnection() once for a connection that stored pushed changes.
    void reloadIfApplied();
    void endExchange();
    void write(const QByteArray &bytes);
    void showPairingPrompt(const QString &partner, const QString &address, const QString &code);
    void endQuestion(const QString &why);
    void authorize();
    bool isQuiet(const QString &address) const;
    bool endsWithMarker(const QByteArray &piece, const QByteArray &marker) const;

    QSqlDatabase _db;
    QByteArray _receiveBuffer;
    QPointer<QTcpSocket> _socket;
    bool _receiving = false;
    QString _partnerName;
    QStringList _serverSideAttachmentList;
    // Pairing of the current connection.
    QString _code;
    bool _authorized = false;
    bool _waitingForPairing = false;
    QByteArray _heldPiece;
    PairingPrompt _prompt;
    AIAlertViewer *_alert = nullptr;
    int _refused = 0;
    QString _announcedName;
    QString _forgetNotice;
    int _announcementError = 0;
    QStringList _seenServices;
    // The documents, on _db.
    SyncDocumentEngine _documents;
    // Received bytes not yet taken as lines, where the next line starts,
    // and how far they are known to hold no line end.
    QByteArray _pending;
    int _pendingPos = 0;
    int _scannedTo = 0;
    bool _readScheduled = false;
    // Addresses not asked again before the monotonic time given.
    QHash<QString, qint64> _quietUntil;
    QElapsedTimer _monotonic;
    // Time of sync of the current connection, taken at "+GET SYNC".
    QString _syncTime;
    QTimer *_idleTimer = nullptr;
    QString _listenError;
    bool _lastSyncFailed = false;
    // This connection stored a pushed document.
    bool _appliedInConnection = false;
    // Connections waiting for their first command, oldest first.
    QList<QTcpSocket *> _newcomers;
    // A pushed document being applied; its cancel flag (set when the
    // exchange ends before the commit).
    bool _applying = false;
    std::shared_ptr<std::atomic_bool> _applyCancel;
    int _lastValuesCut = 0;
    int _lastAttachmentsLeftOut = 0;
};
