// With no hook installed (a process that never ran the start-up), the lower
// floors' requests for the higher ones are safe no-ops: a store write still
// writes its rows, a message box request shows nothing and answers 0, a mail
// request opens nothing.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "ui/XAMessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardItemModel>
#include <QUrl>

namespace {
// Collects the URLs handed to the desktop (mail, folders).
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};
} // namespace

class TestWithoutHooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        clearGlobalHooks();
        // Any message box that is still shown is recorded, never waited for.
        XAMessageBox::setResponder([this](const XAMessageBox &box) {
            boxes << box.text();
            return 2;
        });
        for (const char *scheme : {"mailto", "file"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"mailto", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
        XAMessageBox::setResponder({});
        TestDatabase::closeMaster();
    }

    void storeWrite()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        const int logRows = TestDatabase::rowCount("aisynclog");
        const int dispatchRows = TestDatabase::rowCount("aisyncdispatch");
        QVERIFY(XADBHelper::runSQLWithChangeLogOnDatabase(db, "insert into aiitems (uid, name) values (?, ?)",
                                                          {"T-1", "one"}, "INSERT", "aiitems", "T-1"));
        QVERIFY(XADBHelper::addChangeOnTableForUID(db, "UPDATE", "aiitems", "T-1", nullptr));
        QCOMPARE(TestDatabase::rowCount("aiitems"), 1);
        QCOMPARE(TestDatabase::rowCount("aisynclog"), logRows + 2);
        QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), dispatchRows);
        // A new connection reads no secret without the keyring hook.
        QCOMPARE(globalSecretValue("prefDBLoginPassword", "none").toString(), QString("none"));
        QSqlDatabase second = XADBHelper::newDefaultDBConnection(7);
        QVERIFY(second.password().isEmpty());
        QSqlDatabase::removeDatabase(second.connectionName());
    }

    void dialogRequest()
    {
        const QString outside = QDir(XADBHelper::defaultPathForStorageFolder()).absolutePath() + "2/x.qdb";
        QVERIFY(!XADBHelper::isPathInsideSandbox(outside, true, nullptr));
        XAMessageSink::Message message;
        message.text = "Question";
        message.confirmButton = "OK";
        QCOMPARE(globalShowMessage(message, nullptr), 0);
        QVERIFY(messageSink() == nullptr);
        QVERIFY(boxes.isEmpty());
        // Nothing was revealed either.
        QVERIFY(catcher.urls.isEmpty());
    }

    void mailRequest()
    {
        QStandardItemModel model(1, 15);
        model.setData(model.index(0, 0), "Buy milk");
        XAHelper::sendItemByEmail(model.index(0, 0));
        QVERIFY(!globalSendMail("subject", "body"));
        QVERIFY(catcher.urls.isEmpty());
    }

    void windowAndCalendarRequests()
    {
        globalShowMyDayView(QString());
        globalToggleMyDayView("list");
        globalHideMyDayView();
        QVERIFY(!globalMyDayViewIsVisible());
        initCalendarAccess();
        QVERIFY(globalEventStore() == nullptr);
    }

private:
    QStringList boxes;
    UrlCatcher catcher;
};

QUENMARK_TEST_MAIN(TestWithoutHooks)
#include "tst_withouthooks.moc"
