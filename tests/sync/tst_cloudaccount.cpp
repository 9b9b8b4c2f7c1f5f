// The cloud account handler against a fake service on 127.0.0.1: log in
// with Merge, Replace and Cancel, the service's refusals and short replies,
// certificates, sign-up, log out, the task-by-mail address, the merge push,
// the sharing commands, invitations between two accounts and the status page.
#include "FakeCloudServer.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "preferences/XASecretStore.h"
#include "sync/AICloudLoginInspectorHandler.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs the login handler, the sync controller and the task model together against a local HTTP
// service and a fresh database. init() builds and connects them and plays the part of the main
// window by answering the handler's reload requests; cleanup() takes them down in reverse. A test
// that needs the service calls startServer() first, because logIn() and signInAs() read its
// address, and then signs in through the handler or straight through the settings. Work runs in
// the event loop, so tests wait for a signal, a request or a database row before they check.
// m_events keeps the order of signals and dialogs, and m_answer decides which button a dialog
// returns.
class TestCloudAccount : public QObject
{
    Q_OBJECT

    QSqlDatabase m_db;
    // Holds the database file of the fake service, so it has to live longer than m_server.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<XAPrivateCloudSyncController> m_cloud;
    // Works with a plain pointer to m_cloud, as m_handler does with a plain pointer to this model.
    // None of them owns the next, which is why cleanup() releases them one by one.
    std::unique_ptr<ActionModel> m_model;
    std::unique_ptr<AICloudLoginInspectorHandler> m_handler;
    // What happened, in order: signals of the handler and dialog texts.
    QStringList m_events;
    // What the next dialog returns. At the login question 0 is Cancel, 1 Merge and 2 Replace; at
    // the logout question 0 is Cancel and 1 Logout. It is read when the dialog opens, so a test
    // may change it between two steps.
    int m_answer = 1;

    static QString cert(const char *name) { return QFINDTESTDATA(QStringLiteral("../support/certs/") + name); }
    // Host and port without a scheme, since the use of TLS is passed separately. It reads m_server
    // and so needs startServer() before it.
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }

    // Starts the service, with TLS if a certificate is named; the certificate has to be set before
    // the service listens. Ann is added before Bob, and later checks count on that order: tok-1
    // and db1 are hers, tok-2 is his.
    void startServer(const char *certificate = nullptr)
    {
        m_server = std::make_unique<FakeCloudServer>(m_dir->filePath(QStringLiteral("cloud.sqlite")));
        if (certificate)
            QVERIFY(m_server->useCertificate(cert(certificate), cert("server-key.pem")));
        QVERIFY(m_server->start());
        m_server->addAccount("ann@example.org", "pw-ann");
        m_server->addAccount("bob@example.org", "pw-bob");
    }

    // Writes straight to the database, past the model and the controller. The values are bound to
    // the question marks in the order given. The query ends with the call, so no statement is left
    // open on the connection when cleanup() closes it.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.prepare(sql), qPrintable(sql));
        for (const QVariant &value : values)
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(sql));
    }

    // A query without a result reads as 0, so a check for 0 is worth most next to one that shows
    // the row can be there.
    int count(const QString &sql) { return TestDatabase::scalar(sql).toInt(); }

    // Logs in and waits for the end of the attempt.
    void logIn(const QString &email, const QString &password, bool ssl = false)
    {
        // pickerResetLogin ends an attempt whatever its outcome, which makes it the one signal to
        // wait for. A reload request follows it within the same run of the handler, so the caller
        // finds that in m_events as well once this returns.
        QSignalSpy ended(m_handler.get(), &AICloudLoginInspectorHandler::pickerResetLogin);
        m_handler->loginButtonPressed(server(), ssl, email, password);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 60000);
    }

    // Signs the controller in directly (what a finished login leaves).
    void signInAs(const QString &email)
    {
        QSettings settings;
        settings.setValue("prefPrivateCloudServer", server());
        settings.setValue("prefPrivateCloudUseSSL", "0");
        settings.setValue("prefPrivateCloudAccessUID", "DESKTOP/" + email);
        settings.setValue("prefPrivateCloudEmail", email);
        XASecretStore::setValue("prefPrivateCloudToken", m_server->tokenOf(email));
        // Server, access uid, e-mail and token have to be stored before this call, which reads
        // them and reports whether they are enough for a connection.
        QVERIFY(m_cloud->reloadSyncConnection());
    }

private slots:
    // QSignalSpy can store an argument only if its type is known to the meta-type system, and
    // shareStatusChanged carries this one.
    void initTestCase() { qRegisterMetaType<MemberModel::MemberOptions>(); }

    void init()
    {
        // Settings and token go before the controller and the handler are built, so neither finds
        // the sign-in of an earlier test. The token is kept apart from the settings and needs its
        // own removal.
        TestEnvironment::clearSettings();
        XASecretStore::remove("prefPrivateCloudToken");
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = TestDatabase::openFreshMaster();
        m_cloud = std::make_unique<XAPrivateCloudSyncController>();
        m_cloud->setDatabase(m_db);
        m_cloud->setPushSpacing(0);
        ListQuery listQuery;
        listQuery.sortOrder = 4;
        m_model.reset(new ActionModel(m_db, listQuery));
        // The handler below is given the model and nothing else, and reaches the controller
        // through it. The model therefore gets its controller first.
        m_model->setPrivateCloudSyncController(m_cloud.get());
        m_handler = std::make_unique<AICloudLoginInspectorHandler>();
        m_handler->setModel(m_model.get());
        m_events.clear();
        m_answer = 1;
        // Stands in for the dialogs: it notes the first text and returns m_answer at once, so no
        // window opens and nothing waits for a user. It captures this test object, hence its
        // removal in cleanup().
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_events << QStringLiteral("dialog:") + texts.value(0);
            return m_answer;
        });
        auto *h = m_handler.get();
        using H = AICloudLoginInspectorHandler;
        // Notes whether the new access uid is already stored when the tables are to be emptied.
        // The "replace" row expects "absent": the local data goes before the new sign-in is
        // written.
        connect(h, &H::resetAllTablesRequested, this, [this]() {
            m_events << QStringLiteral("reset, access uid %1")
                            .arg(QSettings().contains("prefPrivateCloudAccessUID") ? "set" : "absent");
        });
        // What the main window does with the request (sync connection reloaded).
        connect(h, &H::reloadPrivateSyncConnectionRequested, this, [this](int type) {
            m_events << QStringLiteral("reload %1").arg(type);
            // The automatic poll stops before the connection changes, so that it cannot start with
            // the old account in the middle of the switch.
            m_cloud->disableAutoUpdate();
            const bool ok = m_cloud->reloadSyncConnection();
            if (ok && type == 1) {
                m_cloud->processCloudMergeList();
            } else if (ok && type == 0) {
                m_cloud->enableAutoUpdate(10000);
                m_cloud->checkCloudForUpdates();
            }
            else if (!ok && type == -1)
                m_cloud->clearSyncBacklog();
        });
        connect(h, &H::baseTokenChanged, this, [this]() { m_events << QStringLiteral("token changed"); });
        connect(h, &H::pickerResetLogin, this, [this]() { m_events << QStringLiteral("reset login"); });
    }

    void cleanup()
    {
        // The order matters: the responder captures this object, the handler points to the model
        // and the model to the controller, and the service's file lies in m_dir. m_db is emptied
        // before the connection is closed, because Qt counts a connection as in use while a copy
        // of it exists.
        XAQMLHelper::setResponder(nullptr);
        m_handler.reset();
        m_model.reset();
        m_cloud.reset();
        m_server.reset();
        m_dir.reset();
        m_db = QSqlDatabase();
        TestDatabase::closeMaster();
        XASecretStore::remove("prefPrivateCloudToken");
    }

    // --- Log in ---------------------------------------------------------------

    void loginOutcomes_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the service answers
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("events");
        const QString noReply = "No reply on login request. Check your network connection and Proxy setup.";
        const QString verify = "Please verify your login credentials.";
        // The course of a refused login: no dialog, because the question about the local data
        // comes after the service has accepted the password.
        const QStringList failed{"token changed", "reset login"};
        // Replies of up to 8 characters count as no reply, even one that is valid JSON like this.
        // The 9 characters of the next row pass the length check and fail later, for want of a
        // token, with the other message.
        QTest::newRow("8 characters") << QByteArray("{\"a\":1 }") << "pw-ann" << 1 << noReply << false << failed;
        QTest::newRow("9 characters, no JSON") << QByteArray("123456789") << "pw-ann" << 1 << verify << false << failed;
        QTest::newRow("deactivated, no error")
            << QByteArray("{\"token\":\"deactivated\"}") << "pw-ann" << 1 << verify << false << failed;
        // The value "deactivated" does not count as a token in either row. Whether the reply also
        // has an error decides which of the two messages is shown.
        QTest::newRow("deactivated, with error")
            << QByteArray("{\"token\":\"deactivated\",\"error\":\"x\"}") << "pw-ann" << 1
            << "Login failed. Please verify your login credentials." << false << failed;
        QTest::newRow("wrong password") << QByteArray() << "wrong" << 1
                                        << "Login failed. Please verify your login credentials." << false << failed;
        // The service has accepted the password here, but the answer 0 leaves the user signed out,
        // and without a message, since nothing went wrong.
        QTest::newRow("cancel") << QByteArray() << "pw-ann" << 0 << "" << false
                                << QStringList{"dialog:Cloud Login Successful", "token changed", "reset login"};
        QTest::newRow("merge") << QByteArray() << "pw-ann" << 1 << "" << true
                               << QStringList{"dialog:Cloud Login Successful", "token changed", "reset login",
                                              "reload 1"};
        // Replace asks for the tables to be emptied between the change of the token and the reset
        // of the form; the reload comes last, when the new sign-in is in place.
        QTest::newRow("replace") << QByteArray() << "pw-ann" << 2 << "" << true
                                 << QStringList{"dialog:Cloud Login Successful", "token changed",
                                                "reset, access uid absent", "reset login", "reload 0"};
    }

    void loginOutcomes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, password);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, events);
        startServer();
        // A commit point from an earlier account. If it survived, the next pull would begin after
        // change 17 and pass over what comes before.
        QSettings().setValue("prefPrivateCloudLastSyncID5", 17);
        if (!reply.isEmpty())
            m_server->replyOnceWith("loginuser.php", reply);
        m_answer = answer;
        logIn("ann@example.org", password);
        QCOMPARE(m_events, events);
        QCOMPARE(m_handler->baseLoginMessage(), message);
        QCOMPARE(m_handler->hasBaseToken(), signedIn);
        QCOMPARE(m_cloud->isLoggedIn(), signedIn);
        // The address stays after a refusal or a cancel too, so the user need not type it again.
        QCOMPARE(m_handler->baseEmail(), QStringLiteral("ann@example.org"));
        // The commit points are gone whatever the outcome (0 after a login).
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID5", -1).toInt(), signedIn ? 0 : -1);
        // Checked with the token: an access uid is stored after Merge and Replace and is missing
        // after the other outcomes.
        QCOMPARE(QSettings().value("prefPrivateCloudAccessUID").toString().contains("/DESKTOP/"), signedIn);
        // E-mail in the query and the form body, the password in the body only.
        const FakeCloudServer::Request request = m_server->requestsTo("loginuser.php").value(0);
        // value(0) gives an empty request if none arrived, so the comparisons below fail with a
        // readable message instead of reading past the end of the list.
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.query.queryItemValue("EMAIL", QUrl::FullyDecoded), QStringLiteral("ann@example.org"));
        QVERIFY(!request.rawQuery.contains("PASSWORD"));
        // The exact body shows the escaping: the @ becomes %40, and the password goes through the
        // same percent-encoding.
        QCOMPARE(request.body, "EMAIL=ann%40example.org&PASSWORD=" + QUrl::toPercentEncoding(password));
    }

    // A password with form characters reaches the service unchanged.
    void loginEncodesTheForm()
    {
        startServer();
        // Sent as it stands, & and = would split the form field, % would begin an escape and +
        // would be read as a space; the last letter needs more than one byte in UTF-8. The + in
        // the address tests the same for the e-mail.
        m_server->addAccount("c+d@example.org", "p&w=%+ ü");
        logIn("c+d@example.org", "p&w=%+ ü");
        QVERIFY(m_handler->hasBaseToken());
    }

    // The rows come from the fake server; the name passed is that of the column with the expected
    // result, which the test fetches as "accepted".
    void certificates_data() { FakeCloudServer::addCertificateRows("accepted"); }

    // A certificate that does not verify gets no password; the page says why.
    void certificates()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        QFETCH(QString, certificate);
        QFETCH(bool, trustCA);
        QFETCH(bool, accepted);
        // The temporary byte array lives until the end of this statement, so its pointer is valid
        // for the whole call and not after it.
        startServer(certificate.toLatin1().constData());
        if (trustCA)
            QSettings().setValue("prefPrivateCloudCACertificate", cert("ca.pem"));
        logIn("ann@example.org", "pw-ann", true);
        QCOMPARE(m_handler->hasBaseToken(), accepted);
        if (accepted) {
            QCOMPARE(m_server->requestsTo("loginuser.php").size(), 1);
            return;
        }
        QVERIFY2(m_handler->baseLoginMessage().contains("certificate"), qPrintable(m_handler->baseLoginMessage()));
        QVERIFY(m_server->requests.isEmpty());
        // No request was read, and the raw bytes do not hold the password either: the connection
        // ended in the TLS handshake, before the form was sent.
        QVERIFY(!m_server->received.contains("pw-ann"));
        // The other requests of the page say it too.
        m_handler->resetBaseLoginMessage();
        // The message was emptied just before. With the old text still there, the wait below would
        // be over at once, whatever the sign-up did.
        m_handler->signupButtonPressed(server(), true, "new@example.org", "pw-new");
        QTRY_VERIFY_WITH_TIMEOUT(m_handler->baseLoginMessage().contains("certificate"), 60000);
        QVERIFY(!m_server->received.contains("pw-new"));
    }

    // --- Sign up ----------------------------------------------------------------

    void signUp_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // An empty reply leaves the answer to the service, which knows Ann and Bob and judges the
        // address itself. The rows with a reply test how the handler words an answer the service
        // would not give here.
        QTest::newRow("new account") << "new@example.org" << QByteArray() << "Signup successful. Please log in.";
        QTest::newRow("existing") << "ann@example.org" << QByteArray() << "User already exists.";
        QTest::newRow("not valid") << "nobody" << QByteArray() << "User not valid - check email address.";
        QTest::newRow("creation failed") << "x@example.org"
                                         << QByteArray("{\"success\":false,\"message\":\"User creation failed.\"}")
                                         << "User creation failed.";
        // A message the handler does not know is shown behind "Error: ", while the known ones,
        // like the one above, appear as they are. A missing message leaves just the prefix.
        QTest::newRow("other message") << "x@example.org"
                                       << QByteArray("{\"success\":false,\"message\":\"Quota reached\"}")
                                       << "Error: Quota reached";
        QTest::newRow("no message") << "x@example.org" << QByteArray("{\"success\":false}") << "Error: ";
        QTest::newRow("short reply") << "x@example.org" << QByteArray("{}")
                                     << "No reply on sign-up request. Check your network connection and Proxy setup.";
    }

    void signUp()
    {
        QFETCH(QString, email);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        startServer();
        if (!reply.isEmpty())
            m_server->replyOnceWith("createuser.php", reply);
        QSignalSpy pages(m_handler.get(), &AICloudLoginInspectorHandler::pickerShowPage);
        QSignalSpy prefill(m_handler.get(), &AICloudLoginInspectorHandler::pickerResetLoginWithEmail);
        m_handler->signupButtonPressed(server(), false, email, "pw-new");
        // The message is the last thing waited for; the page change, the prefilled form and the
        // address are checked right after it and have to be done by then.
        QTRY_COMPARE_WITH_TIMEOUT(m_handler->baseLoginMessage(), message, 60000);
        const bool created = message.startsWith("Signup successful");
        QCOMPARE(pages.count(), created ? 1 : 0);
        QCOMPARE(prefill.count(), created ? 1 : 0);
        QCOMPARE(m_handler->baseEmail(), created ? email : QString());
        // Signing up does not sign in: the user is sent back to the login page with server and
        // address filled in.
        QVERIFY(!m_handler->hasBaseToken());
        if (created) {
            QCOMPARE(prefill.at(0), (QVariantList{server(), false, email, true}));
            QCOMPARE(QSettings().value("prefPrivateCloudServer").toString(), server());
            QCOMPARE(QSettings().value("prefPrivateCloudUseSSL").toString(), QStringLiteral("0"));
            // The new account can log in.
            logIn(email, "pw-new");
            QVERIFY(m_handler->hasBaseToken());
        }
    }

    // --- Log out and the task-by-mail address --------------------------------

    void logout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("signedInBefore"); // in an earlier run of the program
        QTest::newRow("cancel") << 0 << false;
        QTest::newRow("logout") << 1 << false;
        QTest::newRow("logout, signed in an earlier run") << 1 << true;
    }

    void logout()
    {
        QFETCH(int, answer);
        QFETCH(bool, signedInBefore);
        startServer();
        // The two ways leave the handler in different states: after logIn() it has gone through
        // the login itself, while signInAs() leaves just the stored sign-in, as after a restart.
        // Logging out has to work from both.
        if (signedInBefore)
            signInAs("ann@example.org");
        else
            logIn("ann@example.org", "pw-ann");
        QVERIFY(m_cloud->isLoggedIn());
        QSignalSpy prefill(m_handler.get(), &AICloudLoginInspectorHandler::pickerResetLoginWithEmail);
        // Things of the account that a logout has to clear: the mail address, and below it a
        // change still waiting to be sent. With Cancel the address must survive.
        QSettings().setValue("prefPrivateCloudTaskByMailAddress", "db1@mail.test");
        exec("insert into aisyncdispatch (action, tablename, uid) values ('UPDATE', 'aiitems', 'q1')");
        // The events of the login are dropped, so the wait for the first event means the logout
        // dialog.
        m_events.clear();
        m_answer = answer;
        m_handler->logoutButtonPressed();
        QVERIFY(m_events.isEmpty()); // asked from the event loop
        QTRY_VERIFY_WITH_TIMEOUT(!m_events.isEmpty(), 60000);
        // The dialog is noted before its answer is used. The pause gives a logout that ignored
        // Cancel time to show in m_events.
        QTest::qWait(50);
        if (answer == 0) {
            QCOMPARE(m_events, QStringList{"dialog:Logout from Cloud"});
            QVERIFY(m_cloud->isLoggedIn());
            QCOMPARE(m_handler->taskByMailAddress(), QStringLiteral("db1@mail.test"));
            return;
        }
        // The connection is reloaded before the page hears of the changed token, so the page finds
        // the controller already signed out.
        QCOMPARE(m_events, (QStringList{"dialog:Logout from Cloud", "reload -1", "token changed"}));
        QVERIFY(!m_cloud->isLoggedIn());
        QVERIFY(!m_handler->hasBaseToken());
        QCOMPARE(m_handler->baseEmail(), QString());
        QCOMPARE(m_handler->taskByMailAddress(), QString());
        QCOMPARE(QSettings().value("prefPrivateCloudLastSyncID").toInt(), 0);
        // The waiting change is removed by clearSyncBacklog(), called for the reload of type -1 in
        // init(). Left behind, it would be sent for the next account that signs in.
        QTRY_COMPARE_WITH_TIMEOUT(count("select count(*) from aisyncdispatch"), 0, 60000);
        QCOMPARE(m_handler->sharePageName(), QStringLiteral("NOT-LOGGED-IN"));
        // The sign-in form keeps the plain server and its switched-off encryption.
        QCOMPARE(prefill.count(), 1);
        QCOMPARE(prefill.at(0).at(0).toString(), server());
        QCOMPARE(prefill.at(0).at(1).toBool(), false);
    }

    void taskByMail_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << QByteArray() << "db1@mail.test" << "Address retrieved.";
        // Success decides, not the address: a reply without one replaces the stored address with
        // an empty text. A refusal and a short reply leave the old address alone.
        QTest::newRow("success without address") << QByteArray("{\"success\":true}") << "" << "Address retrieved.";
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"message\":\"x\"}") << "old@mail.test"
                                 << "Error retrieving Task-by-Mail Address.";
        QTest::newRow("short reply") << QByteArray("{}") << "old@mail.test"
                                     << "No reply on the Task-by-Mail request. Check your network connection and "
                                        "Proxy setup.";
    }

    void taskByMail()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, address);
        QFETCH(QString, message);
        startServer();
        signInAs("ann@example.org");
        QSettings().setValue("prefPrivateCloudTaskByMailAddress", "old@mail.test");
        if (!reply.isEmpty())
            m_server->replyOnceWith("getTaskByMailAddress.php", reply);
        // The page passes no token: the stored one is used.
        m_handler->retrieveTaskByMailAddressButtonPressed(server(), false, "ann@example.org", QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_handler->baseLoginMessage(), message, 60000);
        QCOMPARE(m_handler->taskByMailAddress(), address);
        // signInAs() sends nothing, so the first request the service sees is the one for the
        // address.
        const FakeCloudServer::Request request = m_server->requests.value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/manage/getTaskByMailAddress.php"));
        QCOMPARE(request.rawQuery, QByteArray("EMAIL=ann%40example.org&TOKEN=tok-1"));
    }

    // --- Answers across a change of account ------------------------------------------

    // An answer of the service still on its way when the user logs out, or
    // logs out and in as another account, belongs to the account that asked:
    // nothing of it reaches the local data, the commit points, the pages or
    // the other account. Ann's three tasks wait on the service after Bob's
    // one (so a commit point of Ann's would pass Bob's change); the request
    // named is held until after the step.
    void lateAnswersStayWithTheirAccount_data()
    {
        QTest::addColumn<QString>("script"); // the request held
        QTest::addColumn<QString>("trigger"); // what sends it while Ann is signed in
        QTest::addColumn<QString>("step"); // "logout", or "switch" (logout, then Bob logs in)
        QTest::addColumn<QByteArray>("reply"); // the held request's answer; empty: the service's
        // A refusal that comes late. It concerns the token of the old account and must not be
        // shown as a failure of the account now signed in, nor sign that one out.
        const QByteArray expired = R"({"success":false,"errors":{"reason":"Token not valid"}})";
        // Seven requests with two steps each make fourteen rows, named like "records, switch".
        for (const char *step : {"logout", "switch"}) {
            auto row = [step](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QString(name) + ", " + step));
            };
            row("update check") << "updatecheck.php" << "poll" << step << QByteArray();
            row("update check, token expired") << "updatecheck.php" << "poll" << step << expired;
            row("update list") << "updatelist.php" << "poll" << step << QByteArray();
            row("records") << "readupdate.php" << "poll" << step << QByteArray();
            row("invitation list") << "invitationlist.php" << "login" << step << QByteArray();
            row("task-by-mail address") << "getTaskByMailAddress.php" << "taskbymail" << step << QByteArray();
            // The script is named with its folder, to tell it from the create scripts of other
            // tables. The part after the last slash is used where a name without folder is needed.
            row("pushed task") << "task/create.php" << "edit" << step << QByteArray();
        }
    }

    void lateAnswersStayWithTheirAccount()
    {
        QFETCH(QString, script);
        QFETCH(QString, trigger);
        QFETCH(QString, step);
        QFETCH(QByteArray, reply);
        startServer();
        m_server->addChange("aiitems", "tBob", "INSERT", {{"uid", "tBob"}, {"name", "Bob's"}, {"comment", ""}}, "DESKTOP/bob", "",
                            "db2");
        // Bob's project shared with Ann: an invitation to Ann only.
        m_server->addChange("aisyncmembers", "mAnn", "INSERT",
                            {{"uid", "mAnn"}, {"accesstype", "PROJECT;0"}, {"accessuid", "pBob"}, {"name", "Ann"},
                             {"email", "ann@example.org"}, {"status", "UNVERIFIED"}},
                            "DESKTOP/bob", "db2");
        // The two indicators of the cloud pages, as the signals leave them.
        bool checking = false;
        bool listing = false;
        using C = XAPrivateCloudSyncController;
        connect(m_cloud.get(), &C::cloudSyncUpdateCheckStarted, this, [&checking]() { checking = true; });
        connect(m_cloud.get(), &C::cloudSyncUpdateCheckCompleted, this, [&checking]() { checking = false; });
        connect(m_cloud.get(), &C::cloudSyncUpdateListStarted, this, [&listing]() { listing = true; });
        connect(m_cloud.get(), &C::cloudSyncUpdateListCompleted, this, [&listing]() { listing = false; });
        // Nothing is being sent, waiting to be sent, being fetched or waiting to be written. All
        // four are needed, because a change moves from one stage to the next and is in just one of
        // them at a time.
        auto settled = [this]() {
            return !m_cloud->pushActive() && m_cloud->pushBacklog() == 0 && !m_cloud->pullBusy()
                   && m_cloud->applyBacklog() == 0;
        };
        m_answer = 1; // Merge, Logout
        // The invitation list is asked for during the login, so it has to be held beforehand. The
        // other requests are held after the login has settled; otherwise the merge or its first
        // poll would be caught instead of the request meant.
        if (trigger == "login")
            m_server->holdScript(script);
        logIn("ann@example.org", "pw-ann");
        QVERIFY(m_cloud->isLoggedIn());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
        // Changes Ann made elsewhere since her log-in (its pull, which goes
        // before the merged rows are pushed, had none): what the held pull
        // answers carry.
        if (trigger == "poll")
            for (const char *uid : {"tAnn1", "tAnn2", "tAnn3"})
                m_server->addChange("aiitems", uid, "INSERT", {{"uid", uid}, {"name", "Ann's"}, {"comment", ""}},
                                    "DESKTOP/ann", "", "db1");
        // Set after the login for the same reason: the canned reply serves one request, and the
        // first poll would use it up.
        if (!reply.isEmpty())
            m_server->replyOnceWith(script.section('/', -1), reply);
        if (trigger != "login")
            m_server->holdScript(script);
        if (trigger == "poll") {
            m_cloud->checkCloudForUpdates();
        } else if (trigger == "taskbymail") {
            m_handler->retrieveTaskByMailAddressButtonPressed(server(), false, "ann@example.org", QString());
        } else if (trigger == "edit") {
            // The row is written directly, so the controller has to be told of it, as the program
            // would after an edit.
            exec("insert into aiitems (uid, name) values ('tLocal', 'Written here')");
            m_cloud->dispatchSyncRequest("INSERT", "aiitems", "tLocal");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->heldCount(), 1, 60000);
        // The replies of the cloud and the account requests still on their
        // way; the held one is followed to its end (an answer, or an abort).
        auto replies = [this]() {
            QList<QNetworkReply *> open;
            for (QObject *owner : {static_cast<QObject *>(m_cloud.get()), static_cast<QObject *>(m_handler.get())})
                for (QNetworkAccessManager *manager : owner->findChildren<QNetworkAccessManager *>())
                    for (QNetworkReply *reply : manager->findChildren<QNetworkReply *>())
                        if (!reply->isFinished())
                            open << reply;
            return open;
        };
        bool heldEnded = false;
        // Connected before the logout, because the logout may abort the request and its end would
        // then go unnoticed. Either way of ending sets the flag.
        for (QNetworkReply *reply : replies())
            if (reply->url().path().endsWith('/' + script))
                connect(reply, &QNetworkReply::finished, this, [&heldEnded]() { heldEnded = true; });

        m_events.clear();
        m_handler->logoutButtonPressed();
        QTRY_VERIFY_WITH_TIMEOUT(m_events.contains("reload -1"), 60000);
        QVERIFY(!m_cloud->isLoggedIn());
        if (step == "switch") {
            logIn("bob@example.org", "pw-bob");
            QVERIFY(m_cloud->isLoggedIn());
        }
        // Bob's own requests are answered first; then the held answer comes.
        QTRY_VERIFY_WITH_TIMEOUT(replies().size() <= (heldEnded ? 0 : 1), 60000);
        m_server->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(heldEnded, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);

        if (step == "switch") {
            // Bob's own pull brings his task, from his first change on.
            // (Bob's merge pushed the library's lists: changes wait.)
            const int lists = m_server->requestsTo("updatelist.php").size();
            m_cloud->checkCloudForUpdates();
            QTRY_VERIFY_WITH_TIMEOUT(m_server->requestsTo("updatelist.php").size() > lists, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
            // Bob's change is the first on the service. Had a late answer stored the commit point
            // of one of Ann's later changes for him, his pull would start behind it and this row
            // would be missing.
            QCOMPARE(count("select count(*) from aiitems where uid='tBob'"), 1);
            QCOMPARE(m_server->tokenOf("bob@example.org"), QStringLiteral("tok-2"));
            QString token;
            QVERIFY(XASecretStore::knownValue("prefPrivateCloudToken", &token) && token == "tok-2");
            // Bob's invitation list: nobody invited him.
            InvitationModel *invitations = m_handler->invitationModel();
            QVERIFY(invitations);
            QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo("invitationlist.php").isEmpty(), 60000);
            QCOMPARE(invitations->rowCount(), 0);
            if (trigger == "edit") {
                // Bob's merge sent the task to Bob's account.
                bool sentAsBob = false;
                for (const FakeCloudServer::Request &request : m_server->requestsTo("task/create.php"))
                    sentAsBob |= request.query.queryItemValue("TOKEN") == "tok-2"
                                 && request.json().value("uid").toString() == "tLocal";
                QVERIFY(sentAsBob);
            }
        } else {
            QVERIFY(!m_cloud->isLoggedIn());
            QCOMPARE(m_handler->invitationModel(), nullptr);
            // A missing commit point reads as 0. A positive one would mean that the late answer
            // had been recorded after the logout.
            QVERIFY(QSettings().value("prefPrivateCloudLastSyncID5", 0).toInt() <= 0);
        }
        // Ann's changes were only on their way: none is written here.
        QCOMPARE(count("select count(*) from aiitems where uid like 'tAnn%'"), 0);
        QCOMPARE(m_handler->taskByMailAddress(), QString());
        QCOMPARE(m_handler->baseLoginMessage(), QString());
        QCOMPARE(m_handler->syncFailureText(), QString());
        // Whatever started has to be reported as completed even if its answer is thrown away, or
        // the indicators of the pages would keep running.
        QVERIFY(!checking);
        QVERIFY(!listing);
    }

    // Two log-ins asked for in a row (the first answer slow): the last one
    // decides, and the first answer neither asks again nor signs in.
    void onlyTheLastLoginCounts()
    {
        startServer();
        m_answer = 1; // Merge
        // One request is held, the first to arrive. Bob's login to the same script is answered
        // normally, so the answers come in the reverse order of the questions.
        m_server->holdScript("loginuser.php");
        m_handler->loginButtonPressed(server(), false, "ann@example.org", "pw-ann");
        QTRY_COMPARE_WITH_TIMEOUT(m_server->heldCount(), 1, 60000);
        logIn("bob@example.org", "pw-bob");
        QVERIFY(m_cloud->isLoggedIn());
        // Ann's answer, still on its way, is followed to the handler.
        bool annAnswered = false;
        for (QNetworkReply *reply : m_handler->findChildren<QNetworkReply *>())
            if (!reply->isFinished())
                connect(reply, &QNetworkReply::finished, this, [&annAnswered]() { annAnswered = true; });
        // A new spy, made after Bob's login has ended, so a single signal now could come only from
        // Ann's answer.
        QSignalSpy ended(m_handler.get(), &AICloudLoginInspectorHandler::pickerResetLogin);
        m_server->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(annAnswered, 60000);
        // Gives work the answer may have queued time to run before its absence is checked.
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 0);
        // One dialog, the one for Bob. Ann's would ask about the local data a second time, when it
        // already belongs to his account.
        QCOMPARE(m_events.count("dialog:Cloud Login Successful"), 1);
        QString token;
        QVERIFY(XASecretStore::knownValue("prefPrivateCloudToken", &token));
        QCOMPARE(token, QStringLiteral("tok-2"));
        QCOMPARE(m_handler->baseEmail(), QStringLiteral("bob@example.org"));
    }

    // --- Merge ---------------------------------------------------------------------

    // Merge queues the library's tables in order and pushes them; then the poll runs.
    void mergePushesTheLocalRowsThenPolls_data()
    {
        QTest::addColumn<int>("contexts");
        QTest::addColumn<int>("projects");
        QTest::addColumn<int>("tasks");
        QTest::newRow("2, 3, 10") << 2 << 3 << 10;
        // Without rows of its own the test still merges what a new database contains, and the
        // merge has to finish and start the automatic poll just the same.
        QTest::newRow("none") << 0 << 0 << 0;
    }

    void mergePushesTheLocalRowsThenPolls()
    {
        QFETCH(int, contexts);
        QFETCH(int, projects);
        QFETCH(int, tasks);
        startServer();
        for (int i = 0; i < contexts; ++i)
            exec("insert into aicontexts (uid, subject) values (?, ?)", {QString("c%1").arg(i), "@Context"});
        for (int i = 0; i < projects; ++i)
            exec("insert into aiprojects (uid, name) values (?, ?)", {QString("p%1").arg(i), "Project"});
        for (int i = 0; i < tasks; ++i)
            exec("insert into aiitems (uid, name) values (?, ?)", {QString("t%1").arg(i), "Task"});
        // A task's lane, its place in the lane and in the list, a progress
        // entry and a dependency go too.
        if (tasks > 1) {
            exec("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) values ('k1', 'Doing', 'P', 'p0')");
            exec("update aiitems set kanban_uid='k1' where uid='t0'");
            exec("insert into aikanbanstreamsorting (uid, aikanbanstreams_uid, sorting) values ('ks1', 'k1', 1)");
            exec("insert into aiitemsorting (uid, itemuid, sorting) values ('s1', 't0', 1)");
            exec("insert into aiitemprogress (uid, itemuid, results) values ('g1', 't0', 'half done')");
            exec("insert into aiitemdependencies (uid, source_uid, dest_uid) values ('d1', 't0', 't1')");
        }
        // Local tables in the order the merge has to send them, each with its folder on the
        // service. A row comes after the rows it refers to: the lane before the task that stands
        // in it, the task before its progress and sorting.
        const QList<QPair<QString, QString>> tables{{"aicontexts", "context"},
                                                    {"aiprojects", "list"},
                                                    {"aiprojectcontext", "contextassignment"},
                                                    {"aikanbanstreams", "kanbanstreams"},
                                                    {"aiitems", "task"},
                                                    {"aiitemcontext", "contextassignment"},
                                                    {"aiitemdependencies", "taskdependencies"},
                                                    {"aiitemprogress", "progress"},
                                                    {"aiitemsorting", "sorting"},
                                                    {"aikanbanstreamsorting", "kanbanstreamsorting"},
                                                    {"aiattachments", "attachment"}};
        // Counted before the login, while nothing has been pushed or pulled. It includes the rows
        // a new database brings along, so the service has to end up with exactly this number.
        int local = 0;
        for (const auto &table : tables)
            local += count("select count(*) from " + table.first);
        // Both spies are attached before the login, because the merge starts while logIn() is
        // still running.
        QSignalSpy started(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncStarted);
        QSignalSpy completed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncCompleted);
        logIn("ann@example.org", "pw-ann");
        QCOMPARE(started.count(), 1);
        // The poll is still off here and on at the end of the test, so it cannot mix with the push
        // of the merge.
        QVERIFY(!m_cloud->autoUpdateActive());
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 1, 60000);
        QCOMPARE(count("select count(*) from aisyncdispatch"), 0);
        QCOMPARE(m_server->storedCount(), local);
        // Contexts first, then projects, then tasks.
        QStringList order;
        for (const auto &request : m_server->requests) {
            // A path like /x/y/task/create.php gives "task". A script that lies directly in that
            // place ends in .php and is no table. Repeated requests to one folder count once, so
            // order lists the changes of folder.
            const QString folder = request.path.section('/', 3, 3);
            if (!folder.endsWith(".php") && (order.isEmpty() || order.last() != folder))
                order << folder;
        }
        // Built by the same rule: empty tables are skipped and neighbours with the same folder are
        // joined. The two assignment tables share a folder but have the tasks between them, so
        // that folder may appear twice.
        QStringList expected;
        for (const auto &table : tables)
            if (count("select count(*) from " + table.first) > 0
                && (expected.isEmpty() || expected.last() != table.second))
                expected << table.second;
        QVERIFY2(order == expected, qPrintable(order.join(",") + " / " + expected.join(",")));
        // The links between the rows have to arrive too, not just their number: the lane of the
        // task, the lane of the sorting entry and the far end of the dependency.
        if (tasks > 1) {
            QCOMPARE(m_server->storedRow("aikanbanstreams", "k1").value("name").toString(), QString("Doing"));
            QCOMPARE(m_server->storedRow("aiitems", "t0").value("kanban_uid").toString(), QString("k1"));
            QCOMPARE(m_server->storedRow("aikanbanstreamsorting", "ks1").value("aikanbanstreams_uid").toString(),
                     QString("k1"));
            QCOMPARE(m_server->storedRow("aiitemsorting", "s1").value("itemuid").toString(), QString("t0"));
            QCOMPARE(m_server->storedRow("aiitemprogress", "g1").value("results").toString(), QString("half done"));
            QCOMPARE(m_server->storedRow("aiitemdependencies", "d1").value("dest_uid").toString(), QString("t1"));
        }
        QVERIFY(m_cloud->autoUpdateActive());
    }

    void mergePull_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the service's own list
        QTest::addColumn<bool>("applied");
        QTest::newRow("version 5.0") << QByteArray() << true;
        // A list that states the older version and names record r1 but does not contain it; the
        // record has to be fetched by a further request.
        QTest::newRow("version 1.0")
            << QByteArray(R"({"success": true, "Version": "1.0", "list": [{"id": 1, "tablename": "aiitems", )"
                          R"("uid": "r1", "changetype": "INSERT", "ownerdbname": "", "syncpartner": "x"}]})")
            << true;
    }

    // The merge pull asks for the whole list and hands it to the quick pull;
    // a list of the older protocol is pulled record by record.
    void mergePull()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, applied);
        startServer();
        signInAs("ann@example.org");
        // A commit point that must not narrow the request. The check below for two query items,
        // TOKEN and ACCESSUID, shows that it is not sent and the whole list is asked for.
        QSettings().setValue("prefPrivateCloudLastSyncID5", 5);
        m_server->addChange("aiitems", "r1", "INSERT", {{"uid", "r1"}, {"name", "From the cloud"}, {"comment", ""}});
        if (!reply.isEmpty())
            m_server->replyOnceWith("updatelist.php", reply);
        QSignalSpy listed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncUpdateListCompleted);
        m_cloud->processCloudMergeListPull();
        // The settings were cleared in init(), so the appearance of this key marks the end of the
        // pull.
        QTRY_VERIFY_WITH_TIMEOUT(QSettings().contains("prefPrivateCloudLastSync"), 60000);
        const FakeCloudServer::Request request = m_server->requestsTo("updatelist.php").value(0);
        QCOMPARE(request.query.queryItems().size(), 2);
        QVERIFY(request.query.hasQueryItem("TOKEN") && request.query.hasQueryItem("ACCESSUID"));
        if (applied)
            QTRY_COMPARE_WITH_TIMEOUT(count("select count(*) from aiitems where uid='r1'"), 1, 60000);
        // The merge pull does not report its list through this signal, unlike the list of an
        // ordinary poll.
        QCOMPARE(listed.count(), 0);
    }

    // --- Sharing ---------------------------------------------------------------------

    void inviteAndRemoveMembers()
    {
        startServer();
        signInAs("ann@example.org");
        exec("insert into aiprojects (uid, name) values ('pA', 'Shared')");
        QSignalSpy status(m_handler.get(), &AICloudLoginInspectorHandler::shareStatusChanged);
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        QCOMPARE(m_handler->sharePageName(), QStringLiteral("MEMBERS"));
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        // The apostrophe would end a text in SQL if the address were pasted into a statement. The
        // checks below also show that the address is compared as a whole and without regard to
        // case.
        m_handler->inviteButtonPressed("Oona", "o'neil@example.org", 1);
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.at(0), (QVariantList{"pA", QVariant::fromValue(MemberModel::MemberOptionProject)}));
        MemberModel *members = m_handler->memberModel();
        // The tester checks the model at each change it signals. The model is its parent, so it
        // goes when the model goes.
        new QAbstractItemModelTester(members, members);
        QCOMPARE(members->rowCount(), 2);
        QVERIFY(m_handler->isCurrentProjectSharedForMember("BOB@example.org"));
        QVERIFY(m_handler->isCurrentProjectSharedForMember("o'neil@example.org"));
        QVERIFY(!m_handler->isCurrentProjectSharedForMember("o@example.org"));
        QCOMPARE(members->data(members->index(0, 0), MemberModel::MemberTypeRole).toString(), QStringLiteral("0"));
        QCOMPARE(members->data(members->index(1, 0), MemberModel::MemberTypeRole).toString(), QStringLiteral("1"));
        // The invitations reach the service with the next push.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->storedCount(), 2, 60000);
        // Read before the removal, because the model obtained now need not be the one the handler
        // shows afterwards.
        const QString bobUid = members->data(members->index(0, 0), MemberModel::UIDRole).toString();
        m_handler->removeMember(bobUid);
        QCOMPARE(status.count(), 3);
        QCOMPARE(m_handler->memberModel()->rowCount(), 1);
        QVERIFY(!m_handler->isCurrentProjectSharedForMember("bob@example.org"));
        // Without a selection nothing is written.
        m_handler->setCurrentSelection("", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Eve", "eve@example.org", 0);
        QCOMPARE(status.count(), 3);
        // Two rows, though the page lists one member: removing Bob keeps his row in the table, and
        // the invitation without a selection adds none.
        QCOMPARE(count("select count(*) from aisyncmembers"), 2);
    }

    // The sharing page shows the members of the project as the last pull
    // left them: an answer to the invitation, a member added or taken off
    // on another device. A change of another project's members leaves the
    // page's model as it is.
    void memberListFollowsThePull_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("shown"); // name and status of each row
        QTest::newRow("invitation accepted") << "accepted" << QStringList{"Bob ACCEPTED"};
        QTest::newRow("invitation declined") << "declined" << QStringList{"Bob DECLINED"};
        QTest::newRow("member added elsewhere") << "added" << QStringList{"Bob UNVERIFIED", "Carla UNVERIFIED"};
        QTest::newRow("member taken off elsewhere") << "removed" << QStringList{};
        QTest::newRow("other project's member") << "other project" << QStringList{"Bob UNVERIFIED"};
    }

    void memberListFollowsThePull()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        startServer();
        signInAs("ann@example.org");
        exec("insert into aiprojects (uid, name) values ('pA', 'Garden')");
        exec("insert into aiprojects (uid, name) values ('pB', 'Roof')");
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        // Waits until the invitation is confirmed. The change made below starts from the row the
        // service holds, and no local change may still be waiting that could be sent over it.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->storedCount() == 1 && m_cloud->pushBacklog() == 0, 60000);
        const QString bob = TestDatabase::scalar("select uid from aisyncmembers").toString();
        QVariantMap row = m_server->storedRow("aisyncmembers", bob);
        QVERIFY(!row.isEmpty());
        // The change, made on another device of Ann's or by Bob's answer.
        QString uid = bob;
        if (change == "accepted") {
            row["status"] = "ACCEPTED";
        } else if (change == "declined") {
            row["status"] = "DECLINED";
        } else if (change == "removed") {
            // Taking a member off is an update of the row with this flag, not a deletion, which is
            // why the row is still expected in the table after the pull.
            row["deleted_flag"] = 1;
        } else {
            // The last two cases add a second member under a new uid and differ in the project
            // alone: pA is the one on the page, pB is not.
            uid = "mOther";
            row["uid"] = uid;
            row["name"] = "Carla";
            row["email"] = "carla@example.org";
            row["accessuid"] = change == "added" ? "pA" : "pB";
        }
        // Sent under an access uid other than the one signed in here, so it counts as a change
        // from another device.
        m_server->addChange("aisyncmembers", uid, uid == bob ? "UPDATE" : "INSERT", row, "DESKTOP/other", "", "db1");
        MemberModel *before = m_handler->memberModel();
        QVERIFY(before);
        QSignalSpy reloaded(m_cloud.get(), &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
        m_cloud->checkCloudForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.count() > 0 && !m_cloud->pullBusy() && m_cloud->applyBacklog() == 0, 60000);
        QCOMPARE(TestDatabase::scalar("select count(*) from aisyncmembers where uid=?", {uid}).toInt(), 1);
        // The page's model may be renewed from the event loop after the sync has reported its end.
        // It is fetched again afterwards for the same reason.
        QCoreApplication::processEvents();
        MemberModel *members = m_handler->memberModel();
        QVERIFY(members);
        QStringList rows;
        for (int r = 0; r < members->rowCount(); ++r)
            rows << members->data(members->index(r, 0), MemberModel::NameRole).toString() + " "
                        + members->data(members->index(r, 0), MemberModel::StatusRole).toString();
        QCOMPARE(rows, shown);
        QCOMPARE(m_handler->sharePageName(), QStringLiteral("MEMBERS"));
        QCOMPARE(count("select count(*) from aiprojects where uid='pA'"), 1);
        // The same pointer shows that the model was not replaced, so the page keeps its state when
        // another project's members change.
        if (change == "other project")
            QCOMPARE(members, before);
    }

    // Ann shares a project with Bob; Bob's list shows the invitation, he
    // accepts, and the list shows the answer.
    void invitationBetweenTwoAccounts()
    {
        startServer();
        signInAs("ann@example.org");
        exec("insert into aiprojects (uid, name) values ('pA', 'Shared')");
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        // Ann's push confirmed before Bob signs in here: the service keeps
        // accounts apart, so a row of Ann's sent again in Bob's sign-in
        // would be Bob's.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->storedCount() == 1 && m_cloud->pushBacklog() == 0, 60000);
        // The uid made on Ann's side. The service and Bob's list have to carry the same one, since
        // his answer names the invitation by it.
        const QString memberUid = TestDatabase::scalar("select uid from aisyncmembers").toString();

        signInAs("bob@example.org");
        QSignalSpy changed(m_handler.get(), &AICloudLoginInspectorHandler::invitationModelChanged);
        m_handler->setInvitationModelNeedsRefresh();
        InvitationModel *invitations = m_handler->invitationModel();
        QVERIFY(invitations);
        new QAbstractItemModelTester(invitations, invitations);
        QTRY_COMPARE_WITH_TIMEOUT(invitations->rowCount(), 1, 60000);
        QVERIFY(changed.count() >= 1);
        // Reads row 0 anew with each call, so it can be used in a wait while the list is being
        // reloaded.
        auto cell = [invitations](int role) { return invitations->data(invitations->index(0, 0), role).toString(); };
        QCOMPARE(cell(InvitationModel::InvitedByRole), QStringLiteral("ann@example.org"));
        QCOMPARE(cell(InvitationModel::AccessUIDRole), QStringLiteral("pA"));
        QCOMPARE(cell(InvitationModel::StatusRole), QStringLiteral("UNVERIFIED"));
        QCOMPARE(cell(InvitationModel::MemberUIDRole), memberUid);
        // The uid alone is not enough: the invitation lies in Ann's database, db1, and the answer
        // has to name it so that the service finds the row.
        m_handler->acceptInvitation(cell(InvitationModel::MemberUIDRole), cell(InvitationModel::TargetDBNameRole));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->memberStatus(memberUid), QStringLiteral("ACCEPTED"), 60000);
        const FakeCloudServer::Request answer = m_server->requestsTo("process.php").value(0);
        QCOMPARE(answer.query.queryItemValue("ACTION"), QStringLiteral("PROCESS"));
        QCOMPARE(answer.json().value("actionType").toString(), QStringLiteral("ACCEPT"));
        QCOMPARE(answer.json().value("actionDBName").toString(), QStringLiteral("db1"));
        // A new list follows the answer.
        QTRY_VERIFY_WITH_TIMEOUT(invitations->rowCount() == 1 && cell(InvitationModel::StatusRole) == "ACCEPTED",
                                 60000);
        // One list for the refresh and one after the answer. More would mean that a new list asks
        // for yet another.
        QCOMPARE(m_server->requestsTo("invitationlist.php").size(), 2);

        // Logged out, the page gets null before the model goes.
        QPointer<InvitationModel> old(invitations);
        XASecretStore::remove("prefPrivateCloudToken");
        m_cloud->reloadSyncConnection();
        changed.clear();
        m_handler->setInvitationModelNeedsRefresh();
        QCOMPARE(m_handler->invitationModel(), nullptr);
        QCOMPARE(changed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), 60000);
    }

    // Bob answers two invitations in a row: each answer asks for the list
    // again, and the list shows each invitation once, as the service holds
    // them.
    void twoAnswersInARowListEachInvitationOnce()
    {
        startServer();
        signInAs("ann@example.org");
        exec("insert into aiprojects (uid, name) values ('pA', 'Garden')");
        exec("insert into aiprojects (uid, name) values ('pB', 'Roof')");
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        m_handler->setCurrentSelection("pB", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->storedCount() == 2 && m_cloud->pushBacklog() == 0, 60000);

        signInAs("bob@example.org");
        m_handler->setInvitationModelNeedsRefresh();
        InvitationModel *invitations = m_handler->invitationModel();
        QVERIFY(invitations);
        new QAbstractItemModelTester(invitations, invitations);
        QTRY_COMPARE_WITH_TIMEOUT(invitations->rowCount(), 2, 60000);
        // Starts at 0 after the first list has been shown, so the two lists counted are those that
        // follow the answers. Answers sent are counted, not requests, because a list still on its
        // way could yet change the rows.
        int lists = 0;
        connect(m_server.get(), &FakeCloudServer::answered, this, [&lists](const QString &script) {
            if (script == "invitationlist.php")
                ++lists;
        });
        QStringList members;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = invitations->index(row, 0);
            members << index.data(InvitationModel::MemberUIDRole).toString();
            // The second answer is given without waiting for the first, so two lists are under way
            // together. If both were added to the model, it would show four rows.
            m_handler->acceptInvitation(members.last(), index.data(InvitationModel::TargetDBNameRole).toString());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_server->memberStatus(members.at(0)) == "ACCEPTED"
                                     && m_server->memberStatus(members.at(1)) == "ACCEPTED" && lists == 2,
                                 60000);
        // The list is sent by now but perhaps not yet read here. The pause lets it reach the model
        // before the rows are counted.
        QTest::qWait(50);
        QCOMPARE(invitations->rowCount(), 2);
        QStringList shown;
        for (int row = 0; row < invitations->rowCount(); ++row)
            shown << invitations->index(row, 0).data(InvitationModel::AccessUIDRole).toString() + " "
                         + invitations->index(row, 0).data(InvitationModel::StatusRole).toString();
        // The order of the rows is not part of the check.
        shown.sort();
        QCOMPARE(shown, (QStringList{"pA ACCEPTED", "pB ACCEPTED"}));
    }

    // An answer the service refuses is told on the account page; the list
    // is asked for again and shows the invitation as the service holds it.
    void refusedAnswerIsTold()
    {
        startServer();
        signInAs("ann@example.org");
        exec("insert into aiprojects (uid, name) values ('pA', 'Garden')");
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        m_handler->inviteButtonPressed("Bob", "bob@example.org", 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->storedCount() == 1 && m_cloud->pushBacklog() == 0, 60000);
        signInAs("bob@example.org");
        m_handler->setInvitationModelNeedsRefresh();
        InvitationModel *invitations = m_handler->invitationModel();
        QTRY_COMPARE_WITH_TIMEOUT(invitations->rowCount(), 1, 60000);
        const QModelIndex index = invitations->index(0, 0);
        const QString member = index.data(InvitationModel::MemberUIDRole).toString();
        // The canned reply takes the place of the service's own work on the answer, so the
        // invitation stays UNVERIFIED there.
        m_server->replyOnceWith("process.php", R"({"success":false,"errors":{"reason":"Invitation withdrawn"}})");
        QSignalSpy failed(m_cloud.get(), &XAPrivateCloudSyncController::cloudSyncFailed);
        m_handler->acceptInvitation(member, index.data(InvitationModel::TargetDBNameRole).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo("invitationlist.php").size(), 2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(invitations->rowCount(), 1, 60000);
        // Told once, although a list was asked for after the refusal; the text the user sees
        // contains the reason the service gave.
        QCOMPARE(failed.count(), 1);
        QVERIFY2(m_handler->syncFailureText().contains("Invitation withdrawn"), qPrintable(m_handler->syncFailureText()));
        QCOMPARE(m_server->memberStatus(member), QStringLiteral("UNVERIFIED"));
    }

    // Ann (on the service) shares her project with Bob, who logs in here
    // with Replace: he accepts, his next pull brings the project, joined
    // and not shareable; Ann takes him off and his next pull removes it.
    void sharedProjectJoinedAndLeft()
    {
        startServer();
        const QString ann = "DESKTOP/ann";
        // Ann has no device here: her project, tasks and invitation are put on the service
        // directly in her database, so none of it is in the local one to begin with.
        m_server->addChange("aiprojects", "pA", "INSERT", {{"uid", "pA"}, {"name", "Garden"}}, ann, "db1");
        m_server->addChange("aiitems", "tA1", "INSERT", {{"uid", "tA1"}, {"name", "Roses"}, {"aiprojects_uid", "pA"}},
                            ann, "db1");
        m_server->addChange("aiitems", "tA2", "INSERT", {{"uid", "tA2"}, {"name", "Tulips"}, {"aiprojects_uid", "pA"}},
                            ann, "db1");
        // A task outside the shared project. Bob must not receive it, even after he has accepted.
        m_server->addChange("aiitems", "tA3", "INSERT", {{"uid", "tA3"}, {"name", "Elsewhere"}}, ann, "db1");
        const QVariantMap member{{"uid", "m1"},     {"accesstype", "PROJECT;0"}, {"accessuid", "pA"},
                                 {"name", "Bob"},   {"email", "bob@example.org"}, {"status", "UNVERIFIED"}};
        m_server->addChange("aisyncmembers", "m1", "INSERT", member, ann, "db1");

        m_answer = 2;
        logIn("bob@example.org", "pw-bob");
        QVERIFY(m_cloud->isLoggedIn());
        // Nothing of Ann's reaches Bob before he accepts.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo("updatecheck.php").isEmpty(), 60000);
        InvitationModel *invitations = m_handler->invitationModel();
        QVERIFY(invitations);
        QTRY_COMPARE_WITH_TIMEOUT(invitations->rowCount(), 1, 60000);
        QCOMPARE(count("select count(*) from aiprojects where uid='pA'"), 0);
        auto cell = [invitations](int role) { return invitations->data(invitations->index(0, 0), role).toString(); };
        QCOMPARE(cell(InvitationModel::InvitedByRole), QStringLiteral("ann@example.org"));
        m_handler->acceptInvitation(cell(InvitationModel::MemberUIDRole), cell(InvitationModel::TargetDBNameRole));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->memberStatus("m1"), QStringLiteral("ACCEPTED"), 60000);

        // Bob's next pull.
        QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->pushActive() && m_cloud->pullBacklog() == 0, 60000);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(count("select count(*) from aiitems where aiprojects_uid='pA'"), 2, 60000);
        // This field is filled apart from the tasks, so it needs a wait of its own. The type of
        // the project is asked for after it, when the project is complete.
        QTRY_VERIFY_WITH_TIMEOUT(
            !TestDatabase::scalar("select informonprogress from aiprojects where uid='pA'").toString().isEmpty(), 60000);
        QCOMPARE(m_model->getProjectTypeForProjectUID("pA"), QStringLiteral("S"));
        QCOMPARE(count("select count(*) from aiitems where uid='tA3'"), 0);
        m_handler->setCurrentSelection("pA", MemberModel::MemberOptionProject);
        QCOMPARE(m_handler->sharePageName(), QStringLiteral("NON-SHAREABLE"));

        // Ann takes Bob off; his next pull removes the project and its tasks.
        m_server->removeMember("m1");
        // Again no pull may be under way, so that the one below starts after the removal and sees
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(m_cloud->pullBacklog() == 0 && m_cloud->applyBacklog() == 0, 60000);
        QTest::qWait(50);
        m_cloud->checkCloudForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(count("select count(*) from aiprojects where uid='pA'"), 0, 60000);
        // The tasks go with the project; left behind, they would stand in Bob's library without
        // it.
        QCOMPARE(count("select count(*) from aiitems where uid in ('tA1', 'tA2')"), 0);
    }

    // --- Status and activity ---------------------------------------------------------

    void statusPage_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("certificate"); // empty: plain HTTP
        QTest::newRow("configured") << true << "";
        QTest::newRow("not configured") << false << "";
        QTest::newRow("certificate not trusted") << true << "selfsigned.pem";
    }

    void statusPage()
    {
        QFETCH(bool, configured);
        QFETCH(QString, certificate);
        if (!certificate.isEmpty() && !QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        startServer(certificate.isEmpty() ? nullptr : certificate.toLatin1().constData());
        // Two services, of which the second has status 40. The page is stored under the key that
        // the settings below contain.
        m_server->setStatusPage("k-123", R"({"page": {"subheadtitle": "All good", "subheadinfo": "since 9:00"},
            "pagedescriptions": [{"token": "a", "name": "Sync", "lastAPIStatus": {"serviceStatus": 10}},
                                 {"token": "b", "name": "Mail", "lastAPIStatus": {"serviceStatus": 40}}]})");
        if (configured) {
            QSettings settings;
            settings.setValue("cloudStatusServiceURL", QStringLiteral("%1://%2/uptime/json/")
                                                           .arg(certificate.isEmpty() ? "http" : "https", server()));
            settings.setValue("cloudStatusServiceKey", "k-123");
        }
        QSignalSpy changed(m_handler.get(), &AICloudLoginInspectorHandler::uptimeModelChanged);
        m_handler->setUptimeModelNeedsRefresh();
        UptimeModel *status = m_handler->uptimeModel();
        QVERIFY(status);
        QVERIFY(changed.count() >= 1);
        // Both cases end with an empty list. With a certificate that is not trusted, the wait for
        // a connection first makes sure that the attempt was made, so the lack of requests means
        // that it was broken off.
        if (!configured || !certificate.isEmpty()) {
            // A refused certificate: no request gets through, nothing listed.
            if (configured)
                QTRY_VERIFY_WITH_TIMEOUT(m_server->connections > 0, 60000);
            // A wait for something that must not happen has no signal to end it, so it takes a
            // fixed time.
            QTest::qWait(500);
            QCOMPARE(status->rowCount(), 0);
            QVERIFY(m_server->requests.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(status->rowCount(), 2, 60000);
        QCOMPARE(status->getSubheadTitle(), QStringLiteral("All good"));
        QCOMPARE(status->data(status->index(1, 0), UptimeModel::ServiceStatusRole).toString(), QStringLiteral("40"));
        // A second refresh reloads the same model.
        m_handler->setUptimeModelNeedsRefresh();
        // The page may keep its pointer: a refresh fills the model again and does not make a new
        // one.
        QCOMPARE(m_handler->uptimeModel(), status);
        QTRY_COMPARE_WITH_TIMEOUT(status->rowCount(), 2, 60000);
    }

    void activityFollowsTheChangeLog()
    {
        ActivityModel *activity = m_handler->activityModel();
        QVERIFY(activity);
        new QAbstractItemModelTester(activity, activity);
        m_handler->setActivityModelNeedsRefresh();
        // A new database may already have entries in its log, so the test counts from what is
        // there.
        const int before = activity->rowCount();
        exec("insert into aiitems (uid, name) values ('t1', 'Write report')");
        // The date lies far ahead, so the entry sorts before the others and can be expected in row
        // 0.
        exec("insert into aisynclog (uid, changetype, tablename, dts) values ('t1', 'UPDATE', 'aiitems', "
             "'2099-01-02 10:00:00 +0000')");
        QSignalSpy changed(m_handler.get(), &AICloudLoginInspectorHandler::activityModelChanged);
        m_handler->setActivityModelNeedsRefresh();
        QCOMPARE(m_handler->activityModel(), activity);
        QVERIFY(changed.count() >= 1);
        // The list ends at 40 rows: with 12 before it grows to 13, with 40 it stays at 40 and the
        // oldest has to make room.
        QCOMPARE(activity->rowCount(), qMin(before + 1, 40));
        // The log entry holds just the uid; the name comes from the task with that uid, which is
        // why the task is written as well.
        QCOMPARE(activity->data(activity->index(0, 0), ActivityModel::TaskNameRole).toString(),
                 QStringLiteral("Write report"));
    }

    // The badge of the signed-in user.
    void loginDetails()
    {
        // Nobody is signed in yet, so the badge shows its placeholder and has no picture.
        QCOMPARE(m_handler->loginDetailsTag(), QStringLiteral("NA"));
        QVERIFY(!m_handler->loginDetailsHasImage());
        QCOMPARE(m_handler->loginDetailsQMLImageSource(), QString());
        QSettings().setValue("prefPrivateCloudEmail", "ann@example.org");
        // The stored address differs in case from the one in the settings and still has to be
        // found. The tag is made of the initials: Ann Lee gives AL. The picture is passed on as
        // stored, behind the prefix of a data URL.
        exec("insert into logindetails (uid, email, firstname, lastname, image) values "
             "('l1', 'ANN@example.org', 'Ann', 'Lee', 'QUJD')");
        QCOMPARE(m_handler->loginDetailsTag(), QStringLiteral("AL"));
        QVERIFY(m_handler->loginDetailsHasImage());
        QCOMPARE(m_handler->loginDetailsQMLImageSource(), QStringLiteral("data:image/jpg;base64,QUJD"));
    }

    // The sync's last failure reaches the account page's property.
    void syncFailureText()
    {
        startServer();
        signInAs("ann@example.org");
        QSignalSpy changed(m_handler.get(), &AICloudLoginInspectorHandler::syncFailureTextChanged);
        // Makes the update check fail on the service, so the failure comes from the sync and not
        // from a button of the page.
        m_server->failScript("updatecheck.php", 1, 500);
        m_cloud->checkCloudForUpdates();
        // The text has to become readable through the handler, and the page has to hear of it by
        // the signal; both are checked.
        QTRY_VERIFY_WITH_TIMEOUT(!m_handler->syncFailureText().isEmpty(), 60000);
        QVERIFY(changed.count() >= 1);
    }
};

QUENMARK_TEST_MAIN(TestCloudAccount)
#include "tst_cloudaccount.moc"
