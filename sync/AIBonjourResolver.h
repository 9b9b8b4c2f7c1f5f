#pragma once
// Turns a found Wi-Fi sync service into the partner's address and port.
// One request at a time; once it is answered (or failed) the resolver may
// be asked again.
#include "sync/AIBonjourRecord.h"

#include <QHostInfo>
#include <QObject>

class AIBonjourBackend;

class AIBonjourResolver : public QObject
{
    Q_OBJECT
public:
    explicit AIBonjourResolver(QObject *parent = nullptr);
    ~AIBonjourResolver() override;

    // Starts resolving; while a request runs it only warns ("Resolve already in process").
    void resolveBonjourRecord(const AIBonjourRecord &record);
    bool isResolving() const { return _resolving; }

signals:
    void recordResolved(const QHostInfo &hostInfo, int port);
    void error(int error);

private slots:
    // Ends the request, so that the resolver can resolve again.
    void cleanupResolve();
    void finishConnect(const QHostInfo &hostInfo);

private:
    void onResolved(const QString &hostName, const QString &address, quint16 port);

    AIBonjourBackend *_backend = nullptr;
    bool _resolving = false;
    int _port = 0;
};
