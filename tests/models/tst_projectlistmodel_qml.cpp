// A QML ListView over the project tree shows the rows in order, indented by
// their level, with their counts; it follows a fold and a project created
// through the picker's create call, without a QML warning.
#include "TestEnvironment.h"

#include "LibraryFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace LibraryFixture;

namespace {

// Kept at file scope because a Qt message handler is a plain function and cannot carry state of
// its own.
QStringList s_messages;

void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings and anything more severe are kept; a single one fails the test at its end.
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_messages << message;
}

QStringList rowTexts(QQuickItem *list)
{
    QVariant result;
    // A failed call returns one telling row instead of an empty list, so the caller's comparison
    // fails with the reason in its output.
    if (!QMetaObject::invokeMethod(list, "rowTexts", Q_RETURN_ARG(QVariant, result)))
        return {QStringLiteral("rowTexts() failed")};
    return result.toStringList();
}

} // namespace

class TestProjectListModelQml : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listViewShowsTheTree();
};

void TestProjectListModelQml::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

void TestProjectListModelQml::cleanup()
{
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
    XAClock::setFixedNow(QDateTime());
}

void TestProjectListModelQml::listViewShowsTheTree()
{
    auto model = makeModel(1);
    s_messages.clear();
    // Installed before the view exists, so that warnings raised while the QML loads are collected
    // too.
    QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    {
        // The inner scope destroys the view while the handler is still installed, so teardown
        // warnings count, and before the model it shows.
        QQuickView view;
        // Set before the source is loaded, so that bindings find libraryModel on their first
        // evaluation.
        view.rootContext()->setContextProperty("libraryModel", model.get());
        view.setSource(QUrl::fromLocalFile(QFINDTESTDATA("qml/ProjectTree.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, 60000));
        QQuickItem *list = view.rootObject();
        QVERIFY(list);

        // Each row starts with name, uid, level and indent. The indent is 16 per level, so level 2
        // gives 32, while the negative levels of the last three rows give 0.
        const QStringList full{"Alpha|pA|0|0|2|P|o",
                               "Alpha design|pA1|1|16|1|P|o",
                               "Alpha mockups|pA11|2|32|0|P|o",
                               "Alpha launch|pA2|1|16|0|P|o",
                               "Beta|pB|0|0|1|P|o",
                               "Beta research|pB1|1|16|0|P|o",
                               "Delta's plan|pD|0|0|0|P|o",
                               "Delta notes|pD1|1|16|0|P|o",
                               "Delta archive|pD11|2|32|0|P|o",
                               "Gamma|pC|0|0|0|P|o",
                               "ARCHIVES|INTERNAL ARCHIVES|-2|0|-1|I|o",
                               "COMPLETED|GLOBAL COMPLETED|-1|0|2|F|o",
                               "TRASH|GLOBAL DELETED|-1|0|3|F|o"};
        QCOMPARE(rowTexts(list), full);

        // Folding Alpha from QML hides its branch at once.
        QVERIFY(QMetaObject::invokeMethod(list, "fold", Q_ARG(QVariant, QVariant("pA"))));
        QStringList folded = full;
        // The end of the range is exclusive: indexes 1 to 3 go, which are Alpha's three
        // descendants, and Beta moves up to index 1.
        folded.erase(folded.begin() + 1, folded.begin() + 4);
        // Only the last field changes, from o to c; the count stays 2 although the branch is
        // hidden.
        folded[0] = "Alpha|pA|0|0|2|P|c";
        QCOMPARE(rowTexts(list), folded);

        // The picker's create call adds a top-level project.
        QVariant uid;
        QVERIFY(QMetaObject::invokeMethod(list, "createFromPicker", Q_RETURN_ARG(QVariant, uid),
                                          Q_ARG(QVariant, QVariant("Echo"))));
        QVERIFY(!uid.toString().isEmpty());
        QStringList created = folded;
        // With Alpha folded, index 6 is Gamma, so Echo lands after Delta's branch and before
        // Gamma. The uid is known only at run time, hence the row is built from the returned
        // value.
        created.insert(6, "Echo|" + uid.toString() + "|0|0|0|P|o");
        QCOMPARE(rowTexts(list), created);
    }
    qInstallMessageHandler(previous);
    QVERIFY2(s_messages.isEmpty(), qPrintable(s_messages.join("\n")));
}

QUENMARK_TEST_MAIN(TestProjectListModelQml)
#include "tst_projectlistmodel_qml.moc"
