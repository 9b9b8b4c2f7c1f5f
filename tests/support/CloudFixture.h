#pragma once
// The set-up the cloud tests share: a fake cloud service with its state in
// a temporary folder, accounts on it, and the libraries (CloudProfiles) made
// in the same folder. start() in a test's init(), stop() in its cleanup().
#include "CloudProfiles.h"

#include <QString>
#include <QStringList>

#include <memory>

class FakeCloudServer;
class QTemporaryDir;

class CloudFixture
{
public:
    CloudFixture();
    ~CloudFixture();

    // The process's settings cleared, a fresh folder and service with an
    // account for each e-mail (password "pw-" and the e-mail's name part);
    // false when the service did not start.
    bool start(const QStringList &emails);
    // The libraries, the service and the folder gone, in that order.
    void stop();

    FakeCloudServer *server() const { return _server.get(); }
    CloudProfiles *profiles() const { return _profiles.get(); }
    // A fresh library signed in to the account of email with its token.
    CloudProfiles::Profile &add(const QString &name, const QString &email);

private:
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<FakeCloudServer> _server;
    std::unique_ptr<CloudProfiles> _profiles;
};
