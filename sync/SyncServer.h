#pragma once
// The Wi-Fi sync server: a TCP server on every address, announced by
// AIBonjourRegistrar. Until a partner has been paired (the pairing code
// exchange of the sync protocol), no peer is served: a connection is
// closed at once, before anything of the database is read.
#include <QSqlDatabase>
#include <QTcpServer>

class SyncServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit SyncServer(QObject *parent = nullptr);

    // The connection the sync document is read from and written to.
    void setDatabase(QSqlDatabase db) { _db = db; }
    QSqlDatabase database() const { return _db; }
    // Connections refused (no paired partner).
    int refusedConnections() const { return _refused; }

signals:
    // A sync connection opened / closed after a sync.
    void closeConnection();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QSqlDatabase _db;
    int _refused = 0;
};
