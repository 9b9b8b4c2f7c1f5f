// The seeds of the sync server's fuzz targets (bench/fuzz/corpus/<format>/)
// and the inputs that once broke it (kept from fuzzing, tools/fuzz.sh, in
// tests/sync/fuzz-regressions/<format>/), replayed with the targets' checks:
//   syncline      the input sent by a paired partner after "+GET SYNC", in
//                 two pieces split at its first byte's value; the server lets
//                 the connection go once the partner has gone, and serves
//                 the next partner.
//   syncdocument  the input read and applied as a pushed document; what the
//                 reader refuses is never applied, and a document not applied
//                 leaves the sync records as they were.
//   cloudpull     the input as each reply of the private cloud's pull, push
//                 and lists (bench/fuzz/CloudReplyDriver.h); the steps end
//                 with nothing left to apply, the schema and the rows of the
//                 tables the cloud does not own kept.
#include "TestDatabase.h"
#include "bench/fuzz/CloudReplyDriver.h"
#include "TestEnvironment.h"
#include "WiFiSyncPartner.h"

#include "sync/SyncDocumentReader.h"
#include "sync/SyncServer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {
const QStringList kFormats{QStringLiteral("syncline"), QStringLiteral("syncdocument"), QStringLiteral("cloudpull")};

QStringList inputFolders(const QString &format)
{
    return {QStringLiteral(QUENMARK_SOURCE_DIR "/bench/fuzz/corpus/") + format,
            QStringLiteral(QUENMARK_SOURCE_DIR "/tests/sync/fuzz-regressions/") + format};
}

QString syncRecords()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("MASTER")));
    QString text;
    if (!q.exec(QStringLiteral("select syncpartner, lastsync, success from aisync order by 1, 2")))
        return QStringLiteral("(unreadable)");
    while (q.next())
        text += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                q.value(2).toString() + QLatin1Char('\n');
    return text;
}
} // namespace

class TestSyncFuzzRegressions : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TestDatabase::openFreshMaster();
        SyncServer::forgetPairings();
    }

    void cleanup() { SyncServer::forgetPairings(); }

    void replay_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        for (const QString &format : kFormats) {
            for (const QString &folder : inputFolders(format)) {
                const QDir dir(folder);
                for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                    QTest::newRow(qPrintable(format + QLatin1Char('/') + dir.dirName() + QLatin1Char('/') + name))
                        << format << dir.filePath(name);
            }
        }
    }

    void replay()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        if (format == QLatin1String("cloudpull")) {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
            QSettings().setValue(QStringLiteral("prefPrivateCloudAccessUID"), QStringLiteral("DESKTOP/fuzz"));
            QVERIFY(CloudReplyChecks::install(db));
            CloudReplyDriver cloud;
            cloud.setDatabase(db);
            InvitationModel invitations(&cloud);
            UptimeModel uptime{QString(), QString()};
            const QString fault = CloudReplyChecks::replay(db, cloud, uptime, input);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            return;
        }

        SyncServer server;
        server.setDatabase(QSqlDatabase::database(QStringLiteral("MASTER")));

        if (format == QLatin1String("syncdocument")) {
            // A time of sync, as after "+GET SYNC".
            server.getChangesForSyncPartner(QStringLiteral("fuzz"));
            const QString text = QString::fromUtf8(input);
            const SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
            const QString before = syncRecords();
            const bool applied = server.processPushedDocument(text, QStringLiteral("fuzz"));
            QVERIFY2(!applied || doc.ok, "applied what the reader refused");
            if (!applied)
                QCOMPARE(syncRecords(), before);
            return;
        }

        QSettings().setValue(QStringLiteral("wifiSyncPairedPartners"), QStringList{QStringLiteral("Fuzz@127.0.0.1")});
        server.setPairingPrompt([&server](const QString &, const QString &, const QString &) {
            QTimer::singleShot(0, &server, [&server]() { server.answerPairing(false); });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        {
            WiFiSyncPartner p;
            QVERIFY(p.connectTo(server.serverPort()));
            // Served (its first command taken) before the input is sent or the partner goes.
            p.send("+GET SYNC Fuzz\n");
            QTRY_VERIFY_WITH_TIMEOUT(server.isServing(), 60000);
            const int split = input.isEmpty() ? 0 : int(quint8(input.at(0))) % (input.size() + 1);
            p.send(input.left(split));
            p.socket.waitForBytesWritten(60000);
            p.send(input.mid(split));
            p.socket.waitForBytesWritten(60000);
            p.socket.abort();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!server.isServing(), 60000);
        // The next partner is served.
        WiFiSyncPartner next;
        QVERIFY(next.connectTo(server.serverPort()));
        next.send("+GET SYNC Fuzz\n");
        QVERIFY(!next.until("\n-GET SYNC\n").isEmpty());
    }

    // Each format has inputs to replay.
    void everyFormatHasInputs()
    {
        for (const QString &format : kFormats) {
            int files = 0;
            for (const QString &folder : inputFolders(format))
                files += QDir(folder).entryList(QDir::Files).size();
            QVERIFY2(files > 0, qPrintable(format));
        }
    }
};

QUENMARK_TEST_MAIN(TestSyncFuzzRegressions)
#include "tst_syncfuzzregressions.moc"
