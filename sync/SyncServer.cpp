#include "sync/SyncServer.h"

#include "core/XADebug.h"

#include <QTcpSocket>

SyncServer::SyncServer(QObject *parent)
    : QTcpServer(parent)
{
}

void SyncServer::incomingConnection(qintptr socketDescriptor)
{
    // No partner is paired yet: the peer is refused unread.
    QTcpSocket socket;
    if (socket.setSocketDescriptor(socketDescriptor)) {
        xaDebug() << "Wi-Fi sync: connection refused (no paired partner) from" << socket.peerAddress().toString();
        socket.abort();
    }
    ++_refused;
}
