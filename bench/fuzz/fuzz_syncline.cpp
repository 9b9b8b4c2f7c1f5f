// Fuzz target: the sync server's line reader and protocol over a loopback
// connection from a paired partner. The input goes out as it is, in two
// pieces split at its first byte's value; the server must neither crash nor
// keep the connection once the partner has gone.
#include "sync/SyncServer.h"
#include "store/DBHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSettings>
#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

namespace {
SyncServer *server()
{
    static SyncServer *s = nullptr;
    if (!s) {
        // The pairing list goes to a settings file of this run, never the user's.
        static QTemporaryDir settingsDir;
        if (!settingsDir.isValid())
            std::abort();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("QuenmarkFuzz"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            std::abort();
        DBHandler::prepareSQLiteConnection(db);
        DBHandler handler;
        handler.createSQLiteTablesOnConnection(db);
        QSettings().setValue(QStringLiteral("wifiSyncPairedPartners"), QStringList{QStringLiteral("Fuzz@127.0.0.1")});
        s = new SyncServer();
        s->setDatabase(db);
        // Nobody answers questions: denied at once.
        s->setPairingPrompt([](const QString &, const QString &, const QString &) {
            QTimer::singleShot(0, s, []() { s->answerPairing(false); });
        });
        if (!s->listen(QHostAddress::LocalHost, 0))
            std::abort();
    }
    return s;
}
// Runs the event loop until `done` holds (false after `ms`). No sleeping
// between turns: each input costs only the work it causes.
template <typename Done>
bool spinUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets the bytes written reach the server and the server read them.
void deliver(QTcpSocket &partner)
{
    partner.flush();
    partner.waitForBytesWritten(1000);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SyncServer *s = server();
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QTcpSocket partner;
    partner.connectToHost(QHostAddress::LocalHost, s->serverPort());
    if (!partner.waitForConnected(10000))
        return 0;
    // Served (its first command taken) before the input is sent or the partner goes.
    partner.write("+GET SYNC Fuzz\n");
    deliver(partner);
    if (!spinUntil([s]() { return s->isServing(); }, 10000))
        std::abort();
    const int split = size > 0 ? int(data[0]) % (int(size) + 1) : 0;
    partner.write(input.left(split));
    deliver(partner);
    partner.write(input.mid(split));
    deliver(partner);
    partner.abort();
    // The partner is gone: the server lets the connection go.
    if (!spinUntil([s]() { return !s->isServing(); }, 10000))
        std::abort();
    return 0;
}
