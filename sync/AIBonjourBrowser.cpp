/*
 * Keeps the list of announced services up to date from the backend's add and remove answers. Both
 * the answers and the errors pass through _browsing: while it is false they are dropped, so
 * nothing is emitted after stopBrowsing(). A second browse request during a running one is
 * ignored, whatever its type.
 */
#include "sync/AIBonjourBrowser.h"

#include "sync/AIBonjourBackend.h"

AIBonjourBrowser::AIBonjourBrowser(QObject *parent)
    : QObject(parent)
    , _backend(AIBonjourBackend::create(this))
{
    qRegisterMetaType<AIBonjourRecord>();
    qRegisterMetaType<QList<AIBonjourRecord>>();
    // Connected before any browse starts: the answers that come at once
    // (services announced earlier) are taken too.
    connect(_backend, &AIBonjourBackend::itemChanged, this, &AIBonjourBrowser::onItemChanged);
    connect(_backend, &AIBonjourBackend::failed, this, [this](int code) {
        if (_browsing)
            emit error(code);
    });
}

AIBonjourBrowser::~AIBonjourBrowser()
{
    stopBrowsing();
}

void AIBonjourBrowser::browseForServiceType(const QString &serviceType)
{
    if (_browsing)
        return;
    _browsing = true;
    _backend->browse(serviceType);
}

void AIBonjourBrowser::onItemChanged(const AIBonjourRecord &record, bool added, bool moreComing)
{
    if (!_browsing)
        return;
    if (added) {
        // A repeated add of a record equal in name, type and domain leaves one entry in the list.
        if (!_records.contains(record))
            _records.append(record);
    } else {
        _records.removeAll(record);
    }
    if (!moreComing)
        emit currentBonjourRecordsChanged(_records);
}

void AIBonjourBrowser::stopBrowsing()
{
    if (!_browsing)
        return;
    _browsing = false;
    _backend->stopBrowsing();
}
