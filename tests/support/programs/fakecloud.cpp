// The fake private cloud service as a program of its own, for tests that
// end it from outside (SIGKILL) in the middle of a transfer and start it
// again on the same state file:
//   quenmark_fakecloud <state file> [port] [stall script] [list version]
// Serves plain HTTP on 127.0.0.1 (port 0: any free port) and writes
// "LISTENING <port>". With a stall script, the first request to it is left
// hanging mid-transfer (a push stored but not answered, a pull cut in the
// middle of its body) and "STALLED <script>" is written.
#include "FakeCloudServer.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <state file> [port] [stall script] [list version]\n",
                     qPrintable(args.value(0)));
        return 2;
    }
    FakeCloudServer server(args.at(1));
    if (args.size() > 3 && !args.at(3).isEmpty() && args.at(3) != QLatin1String("-"))
        server.stallScript(args.at(3));
    if (args.size() > 4)
        server.setListVersion(args.at(4));
    QObject::connect(&server, &FakeCloudServer::stalled, [](const QString &script) {
        std::printf("STALLED %s\n", qPrintable(script));
        std::fflush(stdout);
    });
    if (!server.listen(QHostAddress::LocalHost, quint16(args.value(2).toUInt()))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("LISTENING %u\n", unsigned(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
