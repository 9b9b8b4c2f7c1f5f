// A QML ListView bound to a task model shows its top-level rows and reads
// the roles name, uid, review_dts and review_dt; it follows a reload.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

QStringList s_messages;

void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_messages << message;
}

QStringList rowTexts(QQuickItem *list)
{
    QVariant result;
    if (!QMetaObject::invokeMethod(list, "rowTexts", Q_RETURN_ARG(QVariant, result)))
        return {QStringLiteral("rowTexts() failed")};
    return result.toStringList();
}

QString expectedRow(const QString &name, const QString &uid, const QDateTime &review)
{
    const QString stored = review.isValid() ? XAHelper::qDateTimeToSQLDate(review) : QString();
    const QString shown = review.isValid() ? review.toString("yyyy-MM-dd HH:mm") : QStringLiteral("-");
    return name + "|" + uid + "|" + stored + "|" + shown;
}

} // namespace

class TestActionModelQml : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void listViewReadsRoles_data();
    void listViewReadsRoles();
};

void TestActionModelQml::cleanup()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestActionModelQml::listViewReadsRoles_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
}

void TestActionModelQml::listViewReadsRoles()
{
    QFETCH(QByteArray, zone);
    TestEnvironment::setTimeZone(zone);
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, view("INTERNAL REVIEW TOMORROW").review(1).scope("", "")));

    s_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    {
        QQuickView quickView;
        quickView.rootContext()->setContextProperty("taskModel", model.get());
        quickView.setSource(QUrl::fromLocalFile(QFINDTESTDATA("qml/TaskList.qml")));
        QCOMPARE(quickView.status(), QQuickView::Ready);
        quickView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quickView, 60000));
        QQuickItem *list = quickView.rootObject();
        QVERIFY(list);

        // Tomorrow by review date: Alpha two at 09:00 and Echo at 10:00.
        QCOMPARE(rowTexts(list), (QStringList{expectedRow("Alpha two", "A2", local(1, 9, 0)),
                                              expectedRow("Echo", "S1", local(1, 10, 0))}));

        // A task moved to tomorrow without a name change shows after a reload;
        // a review date taken away shows as none.
        QSqlQuery query(db);
        QVERIFY(query.exec("update aiitems set review_dt='" + at(1, 8, 30) + "' where uid='B5'"));
        model->reloadItems();
        QCOMPARE(rowTexts(list), (QStringList{expectedRow("Alpha two", "A2", local(1, 9, 0)),
                                              expectedRow("Beta five", "B5", local(1, 8, 30)),
                                              expectedRow("Echo", "S1", local(1, 10, 0))}));
        QVERIFY(query.exec("update aiitems set review_dt=null where uid='S1'"));
        model->reloadItemAtIndex(model->indexForUID("S1", QString()));
        QCOMPARE(rowTexts(list).last(), expectedRow("Echo", "S1", QDateTime()));
    }
    qInstallMessageHandler(previous);
    QVERIFY2(s_messages.isEmpty(), qPrintable(s_messages.join("\n")));
}

QUENMARK_TEST_MAIN(TestActionModelQml)
#include "tst_actionmodel_qml.moc"
