#pragma once
// A private cloud service on 127.0.0.1 for tests: HTTP/1.1, or HTTPS with
// one of the certificates in tests/support/certs, on a QTcpServer. Every
// request is recorded (method, path, decoded query, body). The push scripts
// store the posted row (or delete it) in the server's own SQLite file and
// confirm it; knobs make the next replies fail.
//
// Every stored push is also a numbered change (table, uid, action, the
// pushing ACCESSUID as syncpartner); updatecheck.php counts, updatelist.php
// lists (Version 5.0) the changes after LASTID / LASTATTID, and
// readupdate.php answers a batch of uids of one TABLE with their rows.
//
// readupdate.php with a UID (and no ACCESS=QUICK) is the record-by-record
// read: that one row, or a DELETE when the row is gone. Attachment texts
// are sent percent-encoded, as the service does.
//
// Accounts: loginuser.php and createuser.php (form bodies EMAIL, PASSWORD)
// answer a token or the service's messages; /manage/getTaskByMailAddress.php
// the account's address. Each account has a database of its own: a pushed
// row is stored in the pushing account's database (a token the fake did not
// issue stands for an account of its own) and listed to that account only;
// the lists and reads of an account hold its own rows, and another
// account's only where they were listed to it. Sharing: a member row pushed
// by one account names another by e-mail; invitationlist.php lists those
// rows to it and invitation/process.php stores its answer in the row, which
// is listed back to the inviting account. Once accepted, the project and
// the rows standing in it are listed to the member under the owner's
// database (the project arriving joined: its share key is the member row),
// later changes of them go to both, a member's push of them is stored in
// the owner's database, and the member row itself is listed to the member
// in its own list (its withdrawal too). A push may name its change time
// (query item CHANGED); the lists give it back as "changed". The status
// page of an outside monitor is served at /uptime/json/.
//
// Fixtures: addChange without an owner database or account stands for a
// row of no account, listed to and read by every account.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <QVariantMap>

class QTcpSocket;

class FakeCloudServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QByteArray rawQuery;
        QByteArray contentType;
        QByteArray body;
        QVariantMap json() const;
        // The sign-in token the request carries.
        QString token() const;
    };

    // stateFile: the server's SQLite file (made when missing).
    explicit FakeCloudServer(const QString &stateFile, QObject *parent = nullptr);
    ~FakeCloudServer() override;

    // HTTPS with the certificate file (PEM) and the shared server key;
    // the file name is one of tests/support/certs.
    bool useCertificate(const QString &certificateFile, const QString &keyFile);
    bool start();
    quint16 port() const { return serverPort(); }

    // Replies to come: the next n pushes answer {"success": false} with the
    // reason; the next n requests answer with the HTTP status.
    void refuseNext(int n, const QString &reason = QStringLiteral("refused for the test"));
    void failNextWithStatus(int n, int status);

    // A change made elsewhere: the row stored (or removed for DELETE) and
    // listed with the partner as its syncpartner. The change's id. With an
    // owner database the row belongs to that account and only it (and the
    // accounts it shares the row with) is listed the change. With an
    // account (its database name) and no owner, the change is the
    // account's own, made on another of its devices, and listed to it only.
    int addChange(const QString &table, const QString &uid, const QString &action, const QVariantMap &row,
                  const QString &partner = QStringLiteral("DESKTOP/other"), const QString &ownerDB = QString(),
                  const QString &account = QString());
    // The owner takes a member off its shared project: the member row is
    // marked deleted and listed to the member's account.
    void removeMember(const QString &memberUID);
    int lastChangeId() const;
    // The last change listed to the account (its fixtures included), of
    // attachments or of the other tables.
    int lastChangeIdFor(const QString &email, bool attachments = false) const;
    // The state file's connection (benchmarks fill it in one transaction).
    QSqlDatabase stateDatabase() const { return _db; }
    // The next n requests of the script answer with the HTTP status.
    void failScript(const QString &script, int n, int status);
    // Requests to one script.
    QList<Request> requestsTo(const QString &script) const;
    // The Version the update list answers with ("5.0": quick pull; any
    // other: record by record).
    void setListVersion(const QString &version) { _listVersion = version; }
    // The next request to the script is left hanging mid-transfer: a push
    // is stored and then not answered; a pull gets its headers and half its
    // body. stalled() tells when; the test then ends the server.
    void stallScript(const QString &script) { _stallScript = script; }
    // The next request to the script is answered as the service stands
    // now, but the answer is held back until releaseHeld(): what a slow
    // network does to a reply already on its way. held() tells when.
    void holdScript(const QString &script) { _holdScript = script; }
    void releaseHeld();
    int heldCount() const { return _held.size(); }

    // An account: its database name, its token and its task-by-mail address
    // are made from the number of accounts ("db1", "tok-1", "db1@mail.test").
    QString addAccount(const QString &email, const QString &password);
    // The token of an account (empty for none).
    QString tokenOf(const QString &email) const;
    // The next request to the script (e.g. "loginuser.php") is answered with
    // these bytes, status 200.
    void replyOnceWith(const QString &script, const QByteArray &body);
    // The JSON served at /uptime/json/ to requests whose token is key.
    void setStatusPage(const QString &key, const QByteArray &json);
    // The status stored for a member row (the invitation's answer).
    QString memberStatus(const QString &uid) const;

    QList<Request> requests;
    // Bytes that reached the server on any connection (before TLS, too).
    QByteArray received;
    // Connections accepted (a refused TLS handshake counts, too).
    int connections = 0;
    // The rows stored by the push scripts: "table/uid" to the posted object.
    QVariantMap storedRow(const QString &table, const QString &uid) const;
    int storedCount() const;

    // The table and action a push script stands for ("task/create.php" ->
    // aiitems, INSERT); empty table for no push script.
    // The certificate cases of the TLS tests: columns certificate (a file
    // of the test certificates), trustCA and the named outcome (true: the
    // connection verifies).
    static void addCertificateRows(const char *outcome);
    static QPair<QString, QString> scriptTarget(const QString &script, const QVariantMap &body);

signals:
    void stalled(const QString &script);
    void held(const QString &script);
    // A request's whole answer was handed to the connection (script as in
    // stallScript, e.g. "task/create.php").
    void answered(const QString &script);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QTcpSocket *socket);
    QByteArray answer(const Request &request, int *status);

    QSqlDatabase _db;
    QString _connection;
    QByteArray _certificate;
    QByteArray _key;
    bool _tls = false;
    int _refuse = 0;
    QString _refuseReason;
    int _failStatus = 0;
    int _failCount = 0;
    QString _failScript;
    int _failScriptCount = 0;
    int _failScriptStatus = 0;
    QString _listVersion = QStringLiteral("5.0");
    QString _stallScript;
    QString _holdScript;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
        QString script;
    };
    QList<Held> _held;
    QByteArray pullAnswer(const QString &script, const Request &request, int *status);
    QByteArray accountAnswer(const QString &script, const Request &request, int *status);
    QVariantMap accountByToken(const QString &token) const;
    // Lists a stored row to one account as a change of the owner database.
    void listTo(const QString &account, const QString &ownerDB, const QString &table, const QString &uid,
                const QString &action);
    int insertChange(const QString &table, const QString &uid, const QString &action, const QString &partner,
                     const QString &ownerdbname, const QString &visibleTo, const QString &changed,
                     const QString &changedColumns = QString());
    // A change of a row of the owner's database, listed to the owner and to
    // the accounts the row's project is shared with (a member row also to
    // its member once accepted).
    void listChange(const QString &table, const QString &uid, const QString &action, const QString &partner,
                    const QString &changed, const QString &owner, const QVariantMap &body, const QString &project,
                    const QString &changedColumns = QString());
    void storeRow(const QString &owner, const QString &table, const QString &uid, const QVariantMap &row);
    // The account database of a token.
    QString databaseOf(const QString &token) const;
    QString emailOf(const QString &database) const;
    QString databaseOfEmail(const QString &email) const;
    // A stored row of any account (the newest), with its owner.
    QVariantMap anyRow(const QString &table, const QString &uid, QString *owner = nullptr) const;
    // The project a row stands in (empty: none).
    QString projectOf(const QString &table, const QString &uid, const QVariantMap &body) const;
    // The member rows (uid, row) of the owner's project; the accounts that
    // accepted and were not taken off; the owner database that shares the
    // project with the account (empty: none).
    QList<QPair<QString, QVariantMap>> memberRows(const QString &ownerDB, const QString &project) const;
    QStringList membersOf(const QString &ownerDB, const QString &project) const;
    QString sharingOwner(const QString &project, const QString &member) const;
    bool listedTo(const QString &database, const QString &table, const QString &uid) const;
    // A row as the reader may read it (empty: none or not the reader's).
    QVariantMap readableRow(const QString &table, const QString &uid, const QString &reader,
                            const QString &sharedDB) const;
    QHash<QString, QByteArray> _scripted;
    QString _statusKey;
    QByteArray _statusPage;
};
