#pragma once
// Service discovery without a daemon: one FakeBonjourNetwork plays the
// local network for every backend the registrar, browser and resolver
// create while it is installed. It records what was asked and answers as a
// daemon would: a taken name makes the announcement take "<name> #2", the
// services already on the network come as one burst when a browse starts,
// and a resolve answers with the service's address and port.
#include "sync/AIBonjourBackend.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

class FakeBonjourBackend;

struct FakeBonjourNetwork {
    // What was asked.
    QList<QPair<AIBonjourRecord, quint16>> registered;
    int deregistered = 0;
    QStringList browsing;
    int stopped = 0;
    QList<AIBonjourRecord> resolves;

    // How the network answers.
    // Names announced by other hosts: a registration with one of them gets another name.
    QStringList takenNames;
    // Services on the network: sent as one burst (more coming) when a browse starts.
    QList<AIBonjourRecord> services;
    // Address and port a resolve answers with, by service name.
    QHash<QString, QPair<QString, quint16>> addresses;
    // Answers inside the call (as a daemon's burst right after the browser
    // starts) instead of from the event loop.
    bool answerAtOnce = false;
    // Answers nothing to a resolve until answerResolves() (a slow daemon).
    bool holdResolves = false;
    // A registration fails with this code (0: it succeeds).
    int registrationError = 0;

    // A service that comes or goes while browsers run.
    void announce(const AIBonjourRecord &record);
    void withdraw(const AIBonjourRecord &record);
    // Sends the held resolve answers.
    void answerResolves();

    // Installs this network as the factory of AIBonjourBackend (nullptr: none).
    static void install(FakeBonjourNetwork *network);

    QList<FakeBonjourBackend *> backends;
};

class FakeBonjourBackend : public AIBonjourBackend
{
    Q_OBJECT
public:
    FakeBonjourBackend(FakeBonjourNetwork *network, QObject *parent);
    ~FakeBonjourBackend() override;
    void registerService(const AIBonjourRecord &record, quint16 port) override;
    void deregisterService() override;
    void browse(const QString &type) override;
    void stopBrowsing() override;
    void resolve(const AIBonjourRecord &record) override;
    void stopResolving() override;

    bool isBrowsing() const { return !_type.isEmpty(); }
    QString browsedType() const { return _type; }
    bool isResolving() const { return _resolving; }
    void answerResolve();

private:
    void answer(std::function<void()> f);

    FakeBonjourNetwork *_network;
    QString _type;
    bool _registered = false;
    bool _resolving = false;
    AIBonjourRecord _resolveRecord;
};
