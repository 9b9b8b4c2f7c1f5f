#pragma once
// Follows the Wi-Fi sync services of partners on the local network.
#include "sync/AIBonjourRecord.h"

#include <QObject>

class AIBonjourBackend;

class AIBonjourBrowser : public QObject
{
    Q_OBJECT
public:
    explicit AIBonjourBrowser(QObject *parent = nullptr);
    ~AIBonjourBrowser() override;

    void browseForServiceType(const QString &type);
    void stopBrowsing();
    bool isBrowsing() const { return _browsing; }
    QList<AIBonjourRecord> currentRecords() const { return _records; }

signals:
    void currentBonjourRecordsChanged(const QList<AIBonjourRecord> &list);

private:
    AIBonjourBackend *_backend = nullptr;
    QList<AIBonjourRecord> _records;
    bool _browsing = false;
};
