/*
 * Plays a Bonjour daemon in memory, so that registering, browsing and resolving run without a
 * network. Once install() has set the factory, new backends share one FakeBonjourNetwork: they
 * note requests there, read the answer from its lists and emit it as a signal. Answers come from
 * the event loop unless answerAtOnce is set, so a request can be withdrawn before its answer is
 * due.
 */
#include "FakeBonjourBackend.h"

#include <QPointer>
#include <QTimer>

void FakeBonjourNetwork::install(FakeBonjourNetwork *network)
{
    if (!network) {
        AIBonjourBackend::setFactory({});
        return;
    }
    // The factory keeps the bare pointer, and backends use it up to their destructor: the network
    // has to outlive both.
    AIBonjourBackend::setFactory([network](QObject *parent) { return new FakeBonjourBackend(network, parent); });
}

void FakeBonjourNetwork::announce(const AIBonjourRecord &record)
{
    services.append(record);
    for (FakeBonjourBackend *b : backends)
        if (b->browsedType() == record.registeredType)
            emit b->itemChanged(record, true, false);
}

void FakeBonjourNetwork::withdraw(const AIBonjourRecord &record)
{
    services.removeAll(record);
    for (FakeBonjourBackend *b : backends)
        if (b->browsedType() == record.registeredType)
            emit b->itemChanged(record, false, false);
}

void FakeBonjourNetwork::answerResolves()
{
    holdResolves = false;
    // A copy, since a handler of the answer may create a backend, which appends to the network's
    // list during the loop.
    const QList<FakeBonjourBackend *> all = backends;
    for (FakeBonjourBackend *b : all)
        if (b->isResolving())
            b->answerResolve();
}

FakeBonjourBackend::FakeBonjourBackend(FakeBonjourNetwork *network, QObject *parent)
    : AIBonjourBackend(parent)
    , _network(network)
{
    _network->backends.append(this);
}

FakeBonjourBackend::~FakeBonjourBackend()
{
    _network->backends.removeAll(this);
}

void FakeBonjourBackend::answer(std::function<void()> f)
{
    if (_network->answerAtOnce) {
        f();
        return;
    }
    QPointer<FakeBonjourBackend> self(this);
    QTimer::singleShot(0, this, [self, f]() {
        if (self)
            f();
    });
}

void FakeBonjourBackend::registerService(const AIBonjourRecord &record, quint16 port)
{
    _network->registered.append({record, port});
    _registered = true;
    answer([this, record]() {
        // The answer may run a turn of the event loop later, after deregisterService() has
        // withdrawn the request.
        if (!_registered)
            return;
        if (_network->registrationError) {
            emit failed(_network->registrationError);
            return;
        }
        AIBonjourRecord inUse = record;
        // With "Desk" and "Desk #2" both taken, n reaches 3 and "Desk #3" is announced.
        for (int n = 2; _network->takenNames.contains(inUse.serviceName); ++n)
            inUse.serviceName = QStringLiteral("%1 #%2").arg(record.serviceName).arg(n);
        _network->takenNames.append(inUse.serviceName);
        emit registered(inUse);
    });
}

void FakeBonjourBackend::deregisterService()
{
    ++_network->deregistered;
    _registered = false;
}

void FakeBonjourBackend::browse(const QString &type)
{
    _network->browsing << type;
    _type = type;
    answer([this, type]() {
        // Stopped, or browsing another type by now: the old burst must not reach the new browse.
        if (_type != type)
            return;
        QList<AIBonjourRecord> burst;
        for (const AIBonjourRecord &r : _network->services)
            if (r.registeredType == type)
                burst << r;
        // The last argument says that more follow: three services give true, true, false.
        for (int i = 0; i < burst.size(); ++i)
            emit itemChanged(burst.at(i), true, i + 1 < burst.size());
    });
}

void FakeBonjourBackend::stopBrowsing()
{
    ++_network->stopped;
    _type.clear();
}

void FakeBonjourBackend::resolve(const AIBonjourRecord &record)
{
    _network->resolves << record;
    _resolving = true;
    _resolveRecord = record;
    if (!_network->holdResolves)
        answer([this]() { answerResolve(); });
}

void FakeBonjourBackend::answerResolve()
{
    if (!_resolving)
        return;
    const auto it = _network->addresses.constFind(_resolveRecord.serviceName);
    if (it == _network->addresses.constEnd()) {
        emit failed(AIBonjourBackend::UnknownError);
        return;
    }
    emit resolved(QStringLiteral("%1.local").arg(_resolveRecord.serviceName), it->first, it->second);
}

void FakeBonjourBackend::stopResolving()
{
    _resolving = false;
}
