#include "sync/AIBonjourBrowser.h"

#include "sync/AIBonjourBackend.h"

AIBonjourBrowser::AIBonjourBrowser(QObject *parent)
    : QObject(parent)
    , _backend(AIBonjourBackend::create(this))
{
    connect(_backend, &AIBonjourBackend::recordsChanged, this, [this](const QList<AIBonjourRecord> &records) {
        if (!_browsing)
            return;
        _records = records;
        emit currentBonjourRecordsChanged(_records);
    });
}

AIBonjourBrowser::~AIBonjourBrowser()
{
    stopBrowsing();
}

void AIBonjourBrowser::browseForServiceType(const QString &type)
{
    _browsing = _backend->browse(type);
}

void AIBonjourBrowser::stopBrowsing()
{
    if (!_browsing)
        return;
    _backend->stopBrowsing();
    _browsing = false;
}
