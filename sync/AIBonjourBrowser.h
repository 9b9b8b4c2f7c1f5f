#pragma once
// Follows the Wi-Fi sync services of partners on the local network: the
// list grows and shrinks with the daemon's add and remove answers, and each
// burst of answers ends in one currentBonjourRecordsChanged().
#include "sync/AIBonjourRecord.h"

#include <QObject>

class AIBonjourBackend;

class AIBonjourBrowser : public QObject
{
    Q_OBJECT
public:
    explicit AIBonjourBrowser(QObject *parent = nullptr);
    ~AIBonjourBrowser() override;

    void browseForServiceType(const QString &serviceType);
    // Ends following the services; the list stays as it was.
    void stopBrowsing();
    bool isBrowsing() const { return _browsing; }
    QList<AIBonjourRecord> currentRecords() const { return _records; }

signals:
    void currentBonjourRecordsChanged(const QList<AIBonjourRecord> &list);
    void error(int err);

private:
    void onItemChanged(const AIBonjourRecord &record, bool added, bool moreComing);

    AIBonjourBackend *_backend = nullptr;
    QList<AIBonjourRecord> _records;
    bool _browsing = false;
};
