// The invitation and server status lists of the cloud account page: list
// replies shown in place of the last and cleared by a reload, answers forwarded to the
// request sender, a swapped controller, and the status page read into rows
// and heading, also from a local server.
#include "TestEnvironment.h"

#include "../models/ModelContract.h"
#include "sync/InvitationModel.h"
#include "sync/UptimeModel.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Stands in for the cloud sync controller's invitation signals.
class InvitationSource : public QObject
{
    Q_OBJECT
signals:
    // The model is handed this object where the controller would go, and the two share nothing
    // visible here but QObject, so the signal names and argument types have to match what the
    // model listens for.
    void invitationListUpdated(QByteArray json);
    void invitationListChanged();
};

// Reads one role of column 0 down the rows in order, so a single comparison checks the row count,
// the order and the values together.
QStringList names(const QAbstractItemModel &model, int role)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, 0).data(role).toString();
    return out;
}

// The second entry has no "invited" and gives its status as a number, which lets the tests check
// that a missing field reads as empty text and that 3 reads as "3".
const QByteArray kTwo = R"({"success": true, "list": [
  {"invitedby": "ann@example.org", "name": "Garden", "invited": "me@example.org", "status": "UNVERIFIED",
   "accessuid": "P1", "targetdbname": "db-ann", "aisyncmembers_uid": "M1"},
  {"invitedby": "bob@example.org", "name": "Roof", "status": 3, "accessuid": "P2",
   "targetdbname": "db-bob", "aisyncmembers_uid": "M2"}]})";

// The second component lacks description, info and lastAPIStatus, so four of its six cells must
// come out empty rather than take over values from the first.
const QByteArray kStatus = R"({"page": {"subheadtitle": "All good", "subheadinfo": "Since noon", "x": 1},
  "pagedescriptions": [
    {"token": "t1", "name": "Sync", "description": "d", "info": "i",
     "lastAPIStatus": {"serviceStatus": 10, "serviceStatusTS": "2026-01-01"}},
    {"token": "t2", "name": "Mail"}]})";

} // namespace

// The models are fed by signals or raw JSON and read back through their roles, so no account is
// needed; the last test alone opens a socket, on the loopback address.
class TestCloudStatusModels : public QObject
{
    Q_OBJECT

private slots:
    void invitationRepliesReplaceAndReloadClears();
    void invitationAnswersGoToTheSender();
    void invitationControllerSwapped();
    void uptimeParsing_data();
    void uptimeParsing();
    void uptimeFromLocalServer();
};

void TestCloudStatusModels::invitationRepliesReplaceAndReloadClears()
{
    InvitationSource source;
    QStringList sent;
    // The sender writes into sent by reference, so the list is declared before the model and
    // outlives it.
    InvitationModel model(&source, [&](const QString &action, const QString &, const QString &) { sent << action; });
    ModelContract::watch(&model);
    // Constructing the model already asks for the list, but rows appear only when a reply is
    // signalled.
    QCOMPARE(sent, QStringList{"LIST"});
    QCOMPARE(model.rowCount(), 0);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    emit source.invitationListUpdated(kTwo);
    QCOMPARE(names(model, InvitationModel::NameRole), (QStringList{"Garden", "Roof"}));
    QCOMPARE(model.index(1, 0).data(InvitationModel::InvitedRole).toString(), QString());
    QCOMPARE(model.index(1, 0).data(InvitationModel::StatusRole).toString(), QString("3"));
    // Neither entry in kTwo carries a member type, and the role then answers -1 instead of empty
    // text.
    QCOMPARE(names(model, InvitationModel::MemberTypeRole), (QStringList{"-1", "-1"}));
    // One cell answers differently by role: it displays the invitation's name, while its edit
    // value is the targetdbname.
    QCOMPARE(model.index(0, 5).data().toString(), QString("Garden"));
    QCOMPARE(model.index(0, 5).data(Qt::EditRole).toString(), QString("db-ann"));
    QCOMPARE(model.roleNames().value(23), QByteArray("aisyncmembers_uid"));
    QCOMPARE(model.roleNames().size(), 8);
    // A second answer (two lists asked for in a row) is the whole list
    // again: shown once, not after the first.
    emit source.invitationListUpdated(kTwo);
    QCOMPARE(names(model, InvitationModel::NameRole), (QStringList{"Garden", "Roof"}));
    // Failed replies change nothing but still tell the views; an empty
    // list empties it.
    emit source.invitationListUpdated(R"({"success": false, "list": [{"name": "x"}]})");
    emit source.invitationListUpdated("not json");
    QCOMPARE(model.rowCount(), 2);
    emit source.invitationListUpdated(R"({"success": true, "list": []})");
    QCOMPARE(model.rowCount(), 0);
    // One layout change for each reply so far: two full lists, the refused one, the unreadable one
    // and the empty one make 5.
    QCOMPARE(layout.count(), 5);
    emit source.invitationListUpdated(kTwo);
    QCOMPARE(model.rowCount(), 2);
    // The change signal carries no data: the model drops its rows and sends a second LIST, and
    // stays empty here because nothing answers it.
    emit source.invitationListChanged();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(sent, (QStringList{"LIST", "LIST"}));
    QVERIFY(model.setData(model.index(0, 0), "x"));
    QVERIFY(!model.removeRows(0, 1));
}

void TestCloudStatusModels::invitationAnswersGoToTheSender()
{
    QStringList sent;
    InvitationModel model(nullptr, [&](const QString &action, const QString &uid, const QString &db) {
        sent << action + " " + uid + " " + db;
    });
    // The false result does not mean the answer was not sent: the sender receives each of the
    // three calls, as the next comparison shows.
    QVERIFY(!model.acceptRow("M1", "db-ann"));
    QVERIFY(!model.declineRow("M2", "db-bob"));
    QVERIFY(!model.removeRow("M3", "db-cy"));
    // The first entry ends in two spaces because LIST is sent with an empty uid and an empty
    // database name.
    QCOMPARE(sent, (QStringList{"LIST  ", "ACCEPT M1 db-ann", "DECLINE M2 db-bob", "REMOVE M3 db-cy"}));
    // With neither controller nor sender, the answers and the reload must still be harmless calls.
    InvitationModel silent;
    QVERIFY(!silent.acceptRow("M1", "db-ann"));
    silent.reloadItems();
    QCOMPARE(silent.rowCount(), 0);
}

void TestCloudStatusModels::invitationControllerSwapped()
{
    InvitationSource first;
    InvitationSource second;
    InvitationModel model(&first);
    ModelContract::watch(&model);
    model.setPrivateCloudSyncController(&second);
    emit first.invitationListUpdated(kTwo);
    QCOMPARE(model.rowCount(), 0);
    emit second.invitationListUpdated(kTwo);
    QCOMPARE(model.rowCount(), 2);
    // A controller still connected would empty the list here, since this signal clears the rows of
    // the model listening to it.
    emit first.invitationListChanged();
    QCOMPARE(model.rowCount(), 2);
}

void TestCloudStatusModels::uptimeParsing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    // Each row is its six role values joined by '|', in role order, so missing values show as
    // adjacent bars.
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("two components") << kStatus << "All good"
                                    << QStringList{"t1|Sync|d|i|10|2026-01-01", "t2|Mail||||"};
    QTest::newRow("no components") << QByteArray(R"({"page": {"subheadtitle": "Quiet"}, "pagedescriptions": []})")
                                   << "Quiet" << QStringList{};
    QTest::newRow("not json") << QByteArray("<html>") << "" << QStringList{};
}

void TestCloudStatusModels::uptimeParsing()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    // Braces are needed: with parentheses this line would declare a function taking two functions,
    // not create a model.
    UptimeModel model{QString(), QString()};
    ModelContract::watch(&model);
    // A full page is loaded first, so each case must replace it: the empty and the unreadable
    // replies have to remove two rows and the old title.
    model._setupModelFromCloud(kStatus);
    model._setupModelFromCloud(json);
    QCOMPARE(model.getSubheadTitle(), title);
    QStringList got;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        // The loop counts through the role numbers, so the roles from TokenRole to
        // ServiceStatusTSRole must stay consecutive and in this order.
        for (int role = UptimeModel::TokenRole; role <= UptimeModel::ServiceStatusTSRole; ++role)
            cells << model.index(r, 0).data(role).toString();
        got << cells.join('|');
    }
    QCOMPARE(got, rows);
    if (!rows.isEmpty()) {
        QCOMPARE(model.getSubheadInfo(), QString("Since noon"));
        QCOMPARE(model.index(0, 4).data().toString(), QString("Sync"));
        QCOMPARE(model.roleNames().value(21), QByteArray("serviceStatus"));
    }
    QVERIFY(model.setData(model.index(0, 0), "x"));
    QVERIFY(!model.removeRows(0, 1));
}

void TestCloudStatusModels::uptimeFromLocalServer()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QStringList requests;
    connect(&server, &QTcpServer::newConnection, &server, [&]() {
        QTcpSocket *socket = server.nextPendingConnection();
        // The socket pointer is captured by value because it is a local of the outer lambda, which
        // has returned by the time data arrives.
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket]() {
            const QByteArray request = socket->readAll();
            requests << QString::fromLatin1(request.left(request.indexOf('\r')));
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(kStatus.size()) + "\r\n\r\n" + kStatus);
            // Closing happens after the pending bytes are written, and each new request then needs
            // a connection of its own.
            socket->disconnectFromHost();
        });
    });
    const QString url = QString("http://127.0.0.1:%1/uptime/json/").arg(server.serverPort());
    UptimeModel model(url, "0123456789abcdef");
    ModelContract::watch(&model);
    QTRY_VERIFY_WITH_TIMEOUT(model.rowCount() == 2, 60000);
    QCOMPARE(requests, QStringList{"POST /uptime/json/?token=0123456789abcdef HTTP/1.1"});
    QCOMPARE(model.getSubheadTitle(), QString("All good"));
    model.reloadItems();
    // The rows go at once, before the event loop can deliver the second answer, which then fills
    // them again.
    QCOMPARE(model.rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(model.rowCount() == 2, 60000);
    QCOMPARE(requests.size(), 2);
    // Without a key nothing is asked.
    UptimeModel idle(url, QString());
    QCOMPARE(requests.size(), 2);
    // Two requests have been made by now, yet there is one manager: a reload reuses it instead of
    // adding another child.
    QCOMPARE(model.findChildren<QNetworkAccessManager *>().size(), 1);
}

QUENMARK_TEST_MAIN(TestCloudStatusModels)
#include "tst_cloudstatusmodels.moc"
