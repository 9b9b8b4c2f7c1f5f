// A profile of the program reduced to its private cloud sync, as a program of
// its own, for tests that end it from outside (SIGKILL) in the middle of a
// push or a pull and start it again on the same data file and settings:
//   quenmark_cloudprofile <data file> <host:port> <access uid> <poll ms> [die-after-merge]
// Opens the data file (made beforehand, schema included), signs in to the
// service at host:port over plain HTTP with the sync controller, and polls
// every <poll ms> ms: the waiting push queue first, then the pulls. The
// settings (commit points included) live under HOME, so a program started
// again with the same environment goes on where the last one stopped.
// Writes "READY" once running. A line "state" on its input is answered with
//   STATE push=<queued rows> busy=<0|1> last=<commit id> lastatt=<commit id>
// (busy: a push or pull in flight or waiting, or pulled records not yet
// written); "quit" ends the program. A notice for the user (the merge's
// notice of a change lost) is written as "NOTICE <text>: <informative
// text>", as the window would show it. With die-after-merge the program ends
// itself with SIGKILL as soon as pulled records merged with its local
// changes are in the file (before the merged rows are pushed).
#include "TestEnvironment.h"

#include "core/XANotices.h"
#include "preferences/XASecretStore.h"
#include "store/DBHandler.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSocketNotifier>
#include <QSqlDatabase>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's settings identity and hooks; the home is the one given.
    TestEnvironment::afterApplication();
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: %s <data file> <host:port> <access uid> <poll ms>\n", qPrintable(args.value(0)));
        return 2;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    db.setDatabaseName(args.at(1));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args.at(1)));
        return 1;
    }
    DBHandler::prepareSQLiteConnection(db);

    {
        QSettings settings;
        settings.setValue(QStringLiteral("prefPrivateCloudServer"), args.at(2));
        settings.setValue(QStringLiteral("prefPrivateCloudAccessUID"), args.at(3));
        settings.setValue(QStringLiteral("prefPrivateCloudUseSSL"), false);
    }
    XASecretStore::setValue(QStringLiteral("prefPrivateCloudToken"), QStringLiteral("tok-profile"));

    // The notices the window would show (no widgets in this program).
    setNoticeHook([](const XAMessageSink::Message &message, XANoticeAnswered answered) {
        say(QStringLiteral("NOTICE %1: %2").arg(message.text, message.informativeText));
        if (answered)
            answered(1);
    });

    XAPrivateCloudSyncController cloud;
    cloud.setDatabase(db);
    if (!cloud.reloadSyncConnection()) {
        std::fprintf(stderr, "no usable cloud connection\n");
        return 1;
    }
    QObject::connect(&cloud, &XAPrivateCloudSyncController::cloudSyncFailed,
                     [](int code) { say(QStringLiteral("FAILED %1").arg(code)); });
    if (args.value(5) == QLatin1String("die-after-merge"))
        QObject::connect(&cloud, &XAPrivateCloudSyncController::pulledRowsMerged, [](int rows) {
            say(QStringLiteral("MERGED %1").arg(rows));
            ::kill(::getpid(), SIGKILL);
        });
    cloud.enableAutoUpdate(args.at(4).toInt());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&]() {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            // The test went away.
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(chunk, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "state") {
                const bool busy = cloud.pushActive() || cloud.pushScheduled() || cloud.pullBusy()
                                  || cloud.applyBacklog() > 0;
                QSettings settings;
                say(QStringLiteral("STATE push=%1 busy=%2 last=%3 lastatt=%4")
                        .arg(cloud.pushBacklog())
                        .arg(busy ? 1 : 0)
                        .arg(settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt())
                        .arg(settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt()));
            } else if (command == "quit") {
                app.quit();
            }
        }
    });
    say(QStringLiteral("READY"));
    const int result = app.exec();
    cloud.disableAutoUpdate();
    return result;
}
