/*
 * Builds and tears down the fake cloud and its libraries for a test; add() needs a start() that
 * returned true, because it dereferences the objects made there.
 */
#include "CloudFixture.h"

#include "FakeCloudServer.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

CloudFixture::CloudFixture() = default;

CloudFixture::~CloudFixture()
{
    stop();
}

bool CloudFixture::start(const QStringList &emails)
{
    stop();
    TestEnvironment::clearSettings();
    _dir = std::make_unique<QTemporaryDir>();
    _server = std::make_unique<FakeCloudServer>(_dir->filePath(QStringLiteral("cloud.sqlite")));
    if (!_server->start())
        return false;
    for (const QString &email : emails)
        _server->addAccount(email, QStringLiteral("pw-") + email.section(QLatin1Char('@'), 0, 0));
    _profiles = std::make_unique<CloudProfiles>(_server.get(), _dir->path());
    return true;
}

void CloudFixture::stop()
{
    // The profiles hold a raw pointer to the server and open databases in the folder, so both must
    // outlive them.
    _profiles.reset();
    _server.reset();
    _dir.reset();
}

CloudProfiles::Profile &CloudFixture::add(const QString &name, const QString &email)
{
    return _profiles->add(name, email, _server->tokenOf(email));
}
