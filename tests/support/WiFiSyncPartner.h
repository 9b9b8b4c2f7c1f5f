#pragma once
// A partner device of the Wi-Fi sync played over 127.0.0.1: the raw side
// (connect, send bytes as they are, in chunks or split anywhere, read up to
// a marker) and a whole exchange against its own small database, which can
// stop at a chosen point so that a test ends the process there.
//
// The partner's database (SQLite file) holds
//   items(uid primary key, name, changed)        the tasks (aiitems)
//   attachments(uid primary key, itemuid, data, changed)
// where changed = 1 marks what the partner still has to push.
#include <QByteArray>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <functional>

class WiFiSyncPartner
{
public:
    WiFiSyncPartner() = default;
    ~WiFiSyncPartner();

    // --- Raw side -------------------------------------------------------------
    QTcpSocket socket;
    // Everything received and not yet taken by until().
    QByteArray received;
    // The server's address (127.0.0.1 unless a discovered partner says otherwise).
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    // Connects to host:port, from the loopback address `from` when given.
    bool connectTo(quint16 port, const QString &from = QString());
    void send(const QByteArray &bytes);
    // Sends the bytes in pieces of `chunk` bytes, each flushed on its own.
    void sendInChunks(const QByteArray &bytes, int chunk);
    // Everything received up to and including the marker (taken out of the
    // buffer); empty when it does not come within a minute.
    QByteArray until(const QByteArray &marker);
    // Waits (up to a minute) for the server to close the connection.
    bool closedByServer();

    // --- Exchange against the partner's own database ----------------------------
    // Where a scripted exchange stops (and waits to be ended from outside).
    enum class StopAt { Nowhere, Document, Push, Attachment };
    // Opens (and creates) the partner's database file.
    bool openDatabase(const QString &file);
    // Adds a task (or attachment) of the partner, marked to push.
    bool addItem(const QString &uid, const QString &name);
    bool addAttachment(const QString &uid, const QString &itemUid, const QByteArray &data);
    // Runs "+GET SYNC name" to "-PUSH ATTACHMENTS": stores the server's
    // document and attachments, pushes what is marked, clears the marks of
    // what the server confirmed. At a stop point it writes "STOPPED <point>"
    // to stdout and calls `stopped` (a test program waits there to be
    // killed). False, with error() set, when the exchange failed.
    bool exchange(quint16 port, const QString &name, StopAt stop = StopAt::Nowhere,
                  const std::function<void()> &stopped = {});
    QString error() const { return _error; }
    QSqlDatabase database() const { return _db; }

    static StopAt stopFromText(const QString &text);
    static QString textOfStop(StopAt stop);

private:
    bool applyDocument(const QByteArray &text);
    QByteArray pushDocument(QStringList *uids) const;
    bool fail(const QString &why);
    void reachedStop(StopAt stop, const std::function<void()> &stopped);

    QSqlDatabase _db;
    QString _connection;
    QString _error;
    bool _connected = false;
};
