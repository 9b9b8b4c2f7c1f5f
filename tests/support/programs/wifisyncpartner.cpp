// A partner device of the Wi-Fi sync as a program of its own, for tests
// that end it from outside (SIGKILL) in the middle of an exchange:
//   quenmark_wifisyncpartner <port> <name> <database file> [document|push|attachment]
// Runs one exchange against the server on 127.0.0.1:<port> with its own
// database. With a stop point it writes "STOPPED <point>" and waits there
// until it is ended. Exit code 0 when the exchange completed.
//   quenmark_wifisyncpartner discover <name> <database file>
// Finds the desktop on the local network instead: browses for the sync
// service, resolves the first "Quenmark:Mac" service to address and port
// ("RESOLVED <address> <port>") and runs the exchange there.
#include "WiFiSyncPartner.h"

#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourResolver.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {
// The address and port of the first desktop found; false within a minute,
// or at once (saying why) when the resolve fails or answers without an IPv4
// address (the exchange runs over IPv4).
bool discover(QHostAddress &address, quint16 &port)
{
    AIBonjourBrowser browser;
    AIBonjourResolver resolver;
    AIBonjourRecord desktop;
    QObject::connect(&browser, &AIBonjourBrowser::currentBonjourRecordsChanged,
                     [&](const QList<AIBonjourRecord> &list) {
                         for (const AIBonjourRecord &r : list) {
                             if (desktop.serviceName.isEmpty() && r.serviceName.startsWith("Quenmark:Mac"))
                                 desktop = r;
                         }
                     });
    bool done = false;
    bool failed = false;
    QObject::connect(&resolver, &AIBonjourResolver::recordResolved, [&](const QHostInfo &info, int p) {
        QStringList all;
        for (const QHostAddress &a : info.addresses()) {
            all << a.toString();
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address = a;
                port = quint16(p);
                done = true;
            }
        }
        if (!done) {
            std::fprintf(stderr, "resolved to no IPv4 address: %s port %d\n", qPrintable(all.join(' ')), p);
            failed = true;
        }
    });
    QObject::connect(&resolver, &AIBonjourResolver::error, [&](int code) {
        std::fprintf(stderr, "resolve failed: %d\n", code);
        failed = true;
    });
    browser.browseForServiceType(QStringLiteral("_corbelnest1._tcp"));
    if (!QTest::qWaitFor([&]() { return !desktop.serviceName.isEmpty(); }, 60000))
        return false;
    resolver.resolveBonjourRecord(desktop);
    return QTest::qWaitFor([&]() { return done || failed; }, 60000) && done;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: %s <port> <name> <database file> [document|push|attachment]\n"
                     "       %s discover <name> <database file>\n",
                     qPrintable(args.value(0)), qPrintable(args.value(0)));
        return 2;
    }
    WiFiSyncPartner partner;
    if (!partner.openDatabase(args.at(3))) {
        std::fprintf(stderr, "%s\n", qPrintable(partner.error()));
        return 1;
    }
    quint16 port = quint16(args.at(1).toUInt());
    if (args.at(1) == QLatin1String("discover")) {
        if (!discover(partner.host, port)) {
            std::fprintf(stderr, "no desktop found\n");
            return 1;
        }
        std::printf("RESOLVED %s %u\n", qPrintable(partner.host.toString()), unsigned(port));
        std::fflush(stdout);
    }
    const auto stop = WiFiSyncPartner::stopFromText(args.value(4));
    const bool ok = partner.exchange(port, args.at(2), stop, []() {
        // Waits to be ended from outside.
        for (;;)
            QThread::sleep(1);
    });
    if (!ok)
        std::fprintf(stderr, "exchange failed: %s\n", qPrintable(partner.error()));
    return ok ? 0 : 1;
}
