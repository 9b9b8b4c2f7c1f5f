// A partner device of the Wi-Fi sync as a program of its own, for tests
// that end it from outside (SIGKILL) in the middle of an exchange:
//   quenmark_wifisyncpartner <port> <name> <database file> [document|push|attachment]
// Runs one exchange against the server on 127.0.0.1:<port> with its own
// database. With a stop point it writes "STOPPED <point>" and waits there
// until it is ended. Exit code 0 when the exchange completed.
#include "WiFiSyncPartner.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s <port> <name> <database file> [document|push|attachment]\n",
                     qPrintable(args.value(0)));
        return 2;
    }
    WiFiSyncPartner partner;
    if (!partner.openDatabase(args.at(3))) {
        std::fprintf(stderr, "%s\n", qPrintable(partner.error()));
        return 1;
    }
    const auto stop = WiFiSyncPartner::stopFromText(args.value(4));
    const bool ok = partner.exchange(quint16(args.at(1).toUInt()), args.at(2), stop, []() {
        // Waits to be ended from outside.
        for (;;)
            QThread::sleep(1);
    });
    if (!ok)
        std::fprintf(stderr, "exchange failed: %s\n", qPrintable(partner.error()));
    return ok ? 0 : 1;
}
