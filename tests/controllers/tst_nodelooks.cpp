// What the work area's nodes carry and how they follow changes: context
// pills, thumbnails, width fit, single-node refresh and the row signals of
// the model, the looks of nodes, inspector and ribbon from the settings,
// the task style, the background and the image export.
#include "AIActionMapWidgetTestAccess.h"
#include "TestEnvironment.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "WorkAreaWindow.h"
#include "../models/TaskFixture.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/taskpanel/TaskPanelController.h"
#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "platform/XACalendarStore.h"
#include "ui/XAGraphicsLineItem.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

using Access = AIActionMapWidgetTestAccess;

// Catches the urls the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Grows with every url opened and is emptied in init(), so a test can compare its size with
    // the number of files it exported itself.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name "open" given in initTestCase, so renaming it or
    // changing its QUrl parameter breaks the hook at run time, not at compile time.
    void open(const QUrl &url) { urls << url; }
};

// One database, window and dock serve all the tests, which Qt Test runs in the order of the slots
// below. init() resets the settings, the noted dialogs and the caught urls, but not the database:
// a row that a test adds or alters stays for the later ones unless that test undoes it.
class TestNodeLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pillsOnNodes();
    void rowValuesReadWithTheList();
    void pillsInInspector();
    void pillsReloadedTwice();
    void refreshedNodeShowsCurrentPills();
    void pillClickOpensContext();
    void thumbnails();
    void widthFit_data();
    void widthFit();

    // This test leaves a context link on N-2. The pill tests above count on N-2 having none, so
    // they have to stay declared before it.
    void refreshKeepsNode();
    void tallerNodeMovesRowsBelow();
    void rowWithoutNodeRebuildsOnce();
    void rootNode();
    void sceneFollowsRowSignals_data();
    void sceneFollowsRowSignals();

    void inspectorLooks_data();
    void inspectorLooks();
    void inspectorAndRibbonAtStart_data();
    void inspectorAndRibbonAtStart();
    void nodeLooks_data();
    void nodeLooks();
    void previewLines();
    void showPreviewOnLoad_data();
    void showPreviewOnLoad();
    void backgrounds();
    void backgroundChosenBeforeScene();

    void calendarPreviewAboveOneDayList();

    void exportWritesPngAndOpensIt();
    void exportToMissingFolderTellsAndWritesNothing();
    void exportKeepsOldFileOnFailure();

private:
    // The dock owns the way to the map widget, so this works only once initTestCase has made the
    // dock.
    AIActionMapWidget *map() const { return _dock->mapWidget(); }
    void showList(const QString &uid);
    QStringList pillTexts(QQuickItem *container) const;
    // The dock is built on this same connection, so rows that a test writes with its own queries
    // are what the next load or refresh of the list reads.
    QSqlDatabase _db;
    // Engine and window stay null until WorkAreaWindow::open fills them in during initTestCase.
    QQmlApplicationEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    AIActionDockWidget *_dock = nullptr;
    UrlCatcher _urls;
    // One entry per dialog in the form "kind: text|text", so the size tells how often the user was
    // told something.
    QStringList _dialogs;
};

void TestNodeLooks::initTestCase()
{
    // The QML types have to be registered before WorkAreaWindow::open loads the scene, because an
    // import of an unregistered module makes the loading of a component fail.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    _db = TaskFixture::build();
    using namespace TaskFixture;
    project(_db, "P-NODES", "Node project");
    context(_db, "C-PHONE", "Phone");
    context(_db, "C-ERRANDS", "Errands");
    context(_db, "C-CALLS", "Calls");
    context(_db, "C-OFFICE2", "Office");
    context(_db, "C-GONE", "Gone", QString(), 1);
    task(_db, "N-1", "P-NODES", "Call the plumber");
    task(_db, "N-2", "P-NODES", "Buy paint");
    task(_db, "N-3", "P-NODES", "Paint the hall");
    // The super_uid makes this a subtask of N-3. The tests on collapsing and on the children flag
    // rely on this pair.
    task(_db, "N-3-1", "P-NODES", "Sand the walls", {{"super_uid", "N-3"}});
    task(_db, "N-4", "P-NODES", "Clean up");
    // N-1 gets six links, of which four count: one of type R, one of type A and two without a
    // type. They are added in an order that differs from the one expected on the node, so a pass
    // shows that the pills are sorted and not merely listed as stored.
    link(_db, "NL1", "N-1", "C-PHONE", "R");
    link(_db, "NL2", "N-1", "C-OFFICE2", "");
    link(_db, "NL3", "N-1", "C-CALLS", "");
    link(_db, "NL4", "N-1", "C-ERRANDS", "A");
    link(_db, "NL5", "N-1", "C-GONE", "");           // a deleted context
    link(_db, "NL6", "N-1", "C-HOME", "", 1);        // a deleted link

    // Every dialog is answered at once and noted.
    XAQMLHelper::setResponder([this](const QString &kind, const QStringList &texts) {
        // A dialog with the texts "a" and "b" is noted as its kind followed by ": a|b". Returning
        // 1 is the answer the caller gets, so no test waits for a click.
        _dialogs << kind + ": " + texts.join(QLatin1Char('|'));
        return 1;
    });
    // Only urls with the file scheme are diverted to the catcher. Without this the export tests
    // would start the desktop's image viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &_urls, "open");

    _dock = new AIActionDockWidget(_db, this);
    // The types, the fixture and the dock must exist by now, as the scene is built on them. The
    // function passed last runs before the scene is there, which is what the check below depends
    // on.
    WorkAreaWindow::open(_engine, _window, _dock, this, QSize(1200, 800), QString(), [this]() {
        // A background chosen before the scene exists shows once it is built.
        map()->setBackgroundFromIntegratedImage(QStringLiteral("Paper"));
    });
    // Style 2 stands for a picture; backgrounds() shows that 0 is a plain colour and 1 a gradient.
    QCOMPARE(map()->findSceneItem("mapBackground")->property("backgroundStyle").toInt(), 2);
}

void TestNodeLooks::cleanupTestCase()
{
    // The catcher is a member of this object, so the handler is taken away while the catcher still
    // exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The responder captured this object and must not outlive it.
    XAQMLHelper::setResponder(nullptr);
    WorkAreaWindow::close(_engine, _dock);
}

void TestNodeLooks::init()
{
    // Qt Test calls init() before each data row too, so a row that stores no setting really meets
    // the defaults and not the values of the row before it.
    TestEnvironment::clearSettings();
    _dialogs.clear();
    _urls.urls.clear();
}

void TestNodeLooks::showList(const QString &uid)
{
    // The list view is asked for after the load, so the tests start from the list whatever map
    // style an earlier one left behind.
    _dock->reloadItemsBySelection(uid, true, 0);
    _dock->viewAsList();
    // A failing QVERIFY in a helper marks the test as failed but returns only from the helper; the
    // calling test runs on with its next line.
    QVERIFY(map()->nodeCount() > 0);
}

// Gives the visible pills in child order as "type:subject", or the bare subject for a link without
// a type, such as "R:Phone" and "Calls". Spare pills that are kept hidden are skipped. A null
// container gives an empty list, so it looks the same as a container without pills.
QStringList TestNodeLooks::pillTexts(QQuickItem *container) const
{
    QStringList texts;
    if (!container)
        return texts;
    for (QQuickItem *pill : container->childItems()) {
        if (!pill->isVisible())
            continue;
        const QString type = pill->property("pillType").toString();
        texts << (type.isEmpty() ? QString() : type + ":") + pill->property("pillSubject").toString();
    }
    return texts;
}

// --- Pills --------------------------------------------------------------------

void TestNodeLooks::pillsOnNodes()
{
    showList("P-NODES");
    // Types in descending order put R before A and the empty type last; within the empty type
    // Calls comes before Office.
    QQuickItem *node = map()->nodeForUID("N-1");
    QVERIFY(node);
    // types descending, then subject; deleted contexts and links give none
    QCOMPARE(pillTexts(node->findChild<QQuickItem *>("contextPillRect")),
             QStringList({"R:Phone", "A:Errands", "Calls", "Office"}));
    // Six links are stored for N-1; the deleted context and the deleted link take away two.
    QCOMPARE(node->property("contextPillCount").toInt(), 4);
    QQuickItem *plain = map()->nodeForUID("N-2");
    QCOMPARE(plain->property("contextPillCount").toInt(), 0);
    // the pills take room on the row
    QQuickItem *pill = node->findChild<QQuickItem *>("contextPillRect")->childItems().value(0);
    QVERIFY(pill->width() > 10);
    // Pills on a node are not editable, whereas those in the inspector are, as pillsInInspector()
    // checks.
    QCOMPARE(pill->property("pillActionEdit").toBool(), false);
    QCOMPARE(pill->property("itemUID").toString(), QString("N-1"));
}

// The values a row's node takes beyond its row, read for all rows at once:
// attachments (thumbnails left out), an open subtask below (open and live
// as everywhere else: a completion time stored empty is open, a subtask
// filed in the trash is not live), the creation time. Each row gets its
// own, also rows whose values are all missing; a node refreshed alone
// reads the same.
void TestNodeLooks::rowValuesReadWithTheList()
{
    // N-2 gets three attachments, one of them a thumbnail, so its count has to be 2.
    for (const char *uid : {"AT-1", "AT-2", "AT-TH"})
        QVERIFY(TaskFixture::insertRow(_db, "aiattachments",
                                       {{"uid", uid}, {"itemuid", "N-2"},
                                        {"att_type", QString(uid) == "AT-TH" ? "Thumbnail" : "File"}}));
    QVERIFY(TaskFixture::insertRow(_db, "aiattachments", {{"uid", "AT-3"}, {"itemuid", "N-4"}, {"att_type", "Link"}}));
    QSqlQuery q(_db);
    // N-4 gets a creation time and N-2 loses its own, so both outcomes of the last column below
    // are covered.
    QVERIFY(q.exec("update aiitems set created_dt='2024-02-03 10:00:00 +0000' where uid='N-4'"));
    QVERIFY(q.exec("update aiitems set created_dt=null where uid='N-2'"));
    // The empty completion time still counts as open, so this subtask gives N-4 its children flag.
    TaskFixture::task(_db, "N-4-1", "P-NODES", "Empty completion", {{"super_uid", "N-4"}, {"completed_dt", ""}});
    // This one names N-1 as its parent but lies in the trash project, so N-1 must still report no
    // children.
    TaskFixture::task(_db, "N-1-T", "GLOBAL DELETED", "Filed in the trash", {{"super_uid", "N-1"}});
    showList("P-NODES");
    struct Row { const char *uid; int attachments; bool children; bool created; };
    // N-3 has its flag from N-3-1 of the fixture. N-2 and N-4 differ in every value, so values
    // that slipped to a neighbouring row would show.
    const Row rows[] = {{"N-1", 0, false, true}, {"N-2", 2, false, false}, {"N-3", 0, true, true}, {"N-4", 1, true, true}};
    // The first pass checks the nodes as the whole list was loaded, the second after each row was
    // refreshed by itself; both have to give the same values.
    for (bool alone : {false, true}) {
        for (const Row &row : rows) {
            if (alone)
                map()->reloadTask(row.uid);
            QQuickItem *node = map()->nodeForUID(row.uid);
            QVERIFY2(node, row.uid);
            QCOMPARE(node->property("itemAttachmentCount").toInt(), row.attachments);
            QCOMPARE(node->property("itemHasChildren").toBool(), row.children);
            QCOMPARE(!node->property("itemCreatedDTS").toString().isEmpty(), row.created);
        }
    }
    // The added attachments and subtasks go again because later tests load the same project; the
    // changed creation times stay.
    QVERIFY(q.exec("delete from aiattachments where uid like 'AT-%'"));
    QVERIFY(q.exec("delete from aiitems where uid in ('N-4-1', 'N-1-T')"));
}

void TestNodeLooks::pillsInInspector()
{
    // The inspector's containers: untyped links, then one per role.
    QQmlComponent component(_engine);
    // The pills are looked up by the object names of these rows, so the names must match those the
    // task panel uses. The counts start at -1 and the image source at "x", values that no load
    // would give.
    component.setData("import QtQuick 2.15\nItem { property int contextPillCount: -1\n"
                      "property int raci_R_PillCount: -1; property int raci_A_PillCount: -1\n"
                      "property int raci_C_PillCount: -1; property int raci_I_PillCount: -1\n"
                      "property string thumbnailImageSource: \"x\"; property var progressHistoryModel: null\n"
                      "function initUIFromValues() { }\n"
                      "Row { objectName: \"extInspectorContextPillRect\" }\n"
                      "Column { Row { objectName: \"extInspectorRACI_R_PillRect\" } Row { objectName: \"extInspectorRACI_A_PillRect\" }\n"
                      "Row { objectName: \"extInspectorRACI_C_PillRect\" } Row { objectName: \"extInspectorRACI_I_PillRect\" } } }",
                      QUrl());
    std::unique_ptr<QQuickItem> inspector(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(inspector, qPrintable(component.errorString()));
    // The task panel makes its pills in the rows of this item for the test.
    TaskPanelController *panel = _dock->taskPanel();
    // A QPointer turns null if the former view is deleted meanwhile, so the guard below never
    // hands a dangling pointer back to the panel.
    QPointer<QQuickItem> shown = panel->view();
    // The guard after this line is declared later than the inspector and therefore runs first: the
    // panel gets its former view back before the inspector is destroyed, also when a failing check
    // leaves the test early.
    panel->setView(inspector.get());
    auto restore = qScopeGuard([&] { panel->setView(shown); });
    showList("P-NODES");
    const QModelIndex index = _dock->model()->indexForUID("N-1", QString());
    map()->loadValuesInNode(inspector.get(), QString(), index, true);
    QCOMPARE(panel->uid(), QStringLiteral("N-1"));
    QCOMPARE(panel->contextPillCount(), 2);
    QCOMPARE(panel->responsiblePillCount(), 1);
    QCOMPARE(panel->accountablePillCount(), 1);
    QCOMPARE(panel->consultedPillCount(), 0);
    QCOMPARE(panel->informedPillCount(), 0);
    QCOMPARE(pillTexts(inspector->findChild<QQuickItem *>("extInspectorContextPillRect")), QStringList({"Calls", "Office"}));
    QCOMPARE(pillTexts(inspector->findChild<QQuickItem *>("extInspectorRACI_R_PillRect")), QStringList({"R:Phone"}));
    QQuickItem *editable = inspector->findChild<QQuickItem *>("extInspectorContextPillRect")->childItems().value(0);
    // The same kind of pill that is fixed on a node can be edited here.
    QCOMPARE(editable->property("pillActionEdit").toBool(), true);
    // a progress history per load; the previous one is released
    QPointer<QObject> first = panel->progressHistoryModel();
    QVERIFY(first);
    map()->loadValuesInNode(inspector.get(), QString(), index, true);
    // Objects released with deleteLater() go only when their event is delivered. The test does not
    // return to the event loop here, so the deferred deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(panel->progressHistoryModel());
    // N-1 has no thumbnail, so the panel ends with an empty source.
    QCOMPARE(panel->thumbnailSource(), QString());
}

void TestNodeLooks::pillsReloadedTwice()
{
    showList("P-NODES");
    QQuickItem *node = map()->nodeForUID("N-1");
    // Loading twice in a row must give four pills both times and not add a second set to the
    // first.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(map()->reloadContextsForNode(node, "N-1", "contextPillRect", "ALL", true, false), 4);
    // Pills that were replaced and released later would still be counted below, so pending
    // deletions are carried out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QQuickItem *container = node->findChild<QQuickItem *>("contextPillRect");
    // childItems() follows the visual parent and findChildren() the object parent. Checking both
    // shows that no extra pill is left behind in either tree.
    QCOMPARE(container->childItems().size(), 4);
    QCOMPARE(container->findChildren<QQuickItem *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
    // These pointers are compared again below, which shows that the very same pills are used again
    // in the same order.
    const QList<QQuickItem *> made = container->childItems();
    const QStringList texts = pillTexts(container);
    // The same node showing a row with fewer pills, then none, then the
    // first row again: the pills are kept (the spare ones hidden and
    // named after no context) and show each row's own entries.
    TaskFixture::link(_db, "NL-N4", "N-4", "C-CALLS", "C");
    // The last argument decides whether the pills can be edited; it arrives as pillActionEdit,
    // which is checked below.
    QCOMPARE(map()->reloadContextsForNode(node, "N-4", "contextPillRect", "ALL", true, true), 1);
    QCOMPARE(pillTexts(container), QStringList({"C:Calls"}));
    QCOMPARE(container->childItems(), made);
    // A pill carries the uid of its context as its object name, and that name must change when the
    // pill is used for another row.
    QCOMPARE(made.at(0)->objectName(), QString("C-CALLS"));
    QCOMPARE(made.at(0)->property("itemUID").toString(), QString("N-4"));
    QCOMPARE(made.at(0)->property("pillActionEdit").toBool(), true);
    for (int i = 1; i < made.size(); ++i)
        QVERIFY(made.at(i)->objectName().isEmpty() && !made.at(i)->isVisible());
    QCOMPARE(map()->reloadContextsForNode(node, "N-2", "contextPillRect", "ALL", true, false), 0);
    QVERIFY(pillTexts(container).isEmpty());
    // A spare pill that kept its old name would be found by this search and taken for a context
    // the row does not have.
    QVERIFY(container->findChild<QQuickItem *>("C-CALLS", Qt::FindDirectChildrenOnly) == nullptr);
    QCOMPARE(map()->reloadContextsForNode(node, "N-1", "contextPillRect", "ALL", true, false), 4);
    QCOMPARE(pillTexts(container), texts);
    QCOMPARE(container->childItems(), made);
    // N-4 goes back to having no links, as the fixture made it.
    QSqlQuery(_db).exec("delete from aiitemcontext where uid='NL-N4'");
    // a node without the container gets none
    QQuickItem bare;
    // A plain item has no child of that name, and the call then reports zero pills.
    QCOMPARE(map()->reloadContextsForNode(&bare, "N-1", "contextPillRect", "ALL", true, false), 0);
}

// A node refreshed alone reads its pills with its values; pills loaded
// later on their own read the links as they are then.
void TestNodeLooks::refreshedNodeShowsCurrentPills()
{
    showList("P-NODES");
    QQuickItem *node = map()->nodeForUID("N-2");
    QVERIFY(node);
    QCOMPARE(node->property("contextPillCount").toInt(), 0);
    TaskFixture::link(_db, "NL-NEW", "N-2", "C-PHONE", "R");
    // The link is written first, since the refresh reads the pills together with the other values
    // of the row.
    map()->reloadTask("N-2");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(node->property("contextPillCount").toInt(), 1);
    QCOMPARE(pillTexts(node->findChild<QQuickItem *>("contextPillRect")), QStringList({"R:Phone"}));
    // The link is only flagged as deleted and no refresh follows, so the zero below shows that the
    // direct call reads the database again and does not reuse what the refresh read a moment ago.
    QSqlQuery(_db).exec("update aiitemcontext set deleted_flag=1 where uid='NL-NEW'");
    QCOMPARE(map()->reloadContextsForNode(node, "N-2", "contextPillRect", "ALL", true, false), 0);
    map()->reloadTask("N-2");
    QCOMPARE(node->property("contextPillCount").toInt(), 0);
    // The other rows keep theirs.
    map()->reloadTask("N-1");
    // Refreshing N-2 must not have disturbed the links of other rows: N-1 still has its four.
    QCOMPARE(map()->nodeForUID("N-1")->property("contextPillCount").toInt(), 4);
}

void TestNodeLooks::pillClickOpensContext()
{
    showList("P-NODES");
    // The signal carries the context's uid as its first argument, which is read below.
    QSignalSpy spy(map(), &AIActionMapWidget::goToContextRequested);
    QQuickItem *node = map()->nodeForUID("N-1");
    QQuickItem *pill = node->findChild<QQuickItem *>("contextPillRect")->childItems().value(0);
    QVERIFY(pill);
    // The click is sent to a point in the window, so the node has to be scrolled into view first;
    // the short wait lets that settle before the position is taken.
    map()->ensureVisible(node);
    QTest::qWait(50);
    // The middle of the pill is turned from its own coordinates into those of the scene, which are
    // what a click on the window takes.
    const QPointF p = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2));
    QTest::mouseClick(_window, Qt::LeftButton, Qt::NoModifier, p.toPoint());
    QTRY_COMPARE(spy.count(), 1);
    // R:Phone sorts first on N-1, so the first pill stands for C-PHONE.
    QCOMPARE(spy.at(0).at(0).toString(), QString("C-PHONE"));
}

void TestNodeLooks::thumbnails()
{
    QQuickItem node;
    // A plain item has no such property, so this creates a dynamic one. Its old value lets the
    // check tell a source that was cleared from one that was never written.
    node.setProperty("thumbnailImageSource", QStringLiteral("old"));
    showList("P-NODES");
    // N-2 has no thumbnail at this point, and the load has to empty the source, not leave the old
    // picture standing.
    map()->loadThumbnailForTaskUIDInNode(&node, "N-2");
    QCOMPARE(node.property("thumbnailImageSource").toString(), QString());
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    QVERIFY(TaskFixture::insertRow(_db, "aiattachments",
                                   {{"uid", "TH-1"}, {"itemuid", "N-2"}, {"att_type", "Thumbnail"},
                                    {"attachment", QString::fromLatin1(png.toBase64())}}));
    map()->loadThumbnailForTaskUIDInNode(&node, "N-2");
    const QString source = node.property("thumbnailImageSource").toString();
    QVERIFY(source.startsWith("data:image/png;base64,"));
    // The prefix "data:image/png;base64," is 22 characters long, so the encoded picture starts at
    // position 22.
    const QImage back = QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1()), "PNG");
    QCOMPARE(back.size(), QSize(512, 512));
    // a new thumbnail row replaces the kept image; a removed one clears it
    QImage small(64, 32, QImage::Format_RGB32);
    small.fill(Qt::red);
    png.clear();
    QBuffer again(&png);
    again.open(QIODevice::WriteOnly);
    QVERIFY(small.save(&again, "PNG"));
    QSqlQuery q(_db);
    // The row is deleted and another one with a new uid added for the same task, so an image kept
    // from TH-1 must not be shown for TH-2.
    QVERIFY(q.exec("delete from aiattachments where uid='TH-1'"));
    QVERIFY(TaskFixture::insertRow(_db, "aiattachments",
                                   {{"uid", "TH-2"}, {"itemuid", "N-2"}, {"att_type", "Thumbnail"},
                                    {"attachment", QString::fromLatin1(png.toBase64())}}));
    map()->loadThumbnailForTaskUIDInNode(&node, "N-2");
    const QString second = node.property("thumbnailImageSource").toString();
    // The two pictures differ in size, so 64 by 32 proves that the second one is shown and not the
    // first.
    QCOMPARE(QImage::fromData(QByteArray::fromBase64(second.mid(22).toLatin1()), "PNG").size(), QSize(64, 32));
    QVERIFY(q.exec("delete from aiattachments where uid='TH-2'"));
    map()->loadThumbnailForTaskUIDInNode(&node, "N-2");
    QCOMPARE(node.property("thumbnailImageSource").toString(), QString());
}

// The width in a list is the available width less the node's x of 36: 900 - 36 = 864 when -1 asks
// for the extent, and 600 - 36 = 564 for an explicit 600. The mind map and the wbs keep the 123
// the node came with.
void TestNodeLooks::widthFit_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("list, the extent") << 2 << -1 << 864;
    QTest::newRow("list, explicit 600") << 2 << 600 << 564;
    QTest::newRow("mind map untouched") << 0 << -1 << 123;
    QTest::newRow("wbs untouched") << 1 << 600 << 123;
}

void TestNodeLooks::widthFit()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, expected);
    // This widget never gets a scene, so the extent set through the test access is the only width
    // it can go by.
    AIActionMapWidget fresh;
    Access::setStyleOnly(&fresh, style);
    Access::setMaxX(&fresh, 900);
    QQuickItem node;
    node.setX(36);
    node.setWidth(123);
    fresh.adjustNodeToWidth(&node, width);
    QCOMPARE(int(node.width()), expected);
    if (style == 2) // no scroll view: the container is the extent plus 22
        QCOMPARE(node.property("_itemContainerWidth").toInt(), 922);
}

// --- Refreshing single nodes ----------------------------------------------------

void TestNodeLooks::refreshKeepsNode()
{
    showList("P-NODES");
    QQuickItem *node = map()->nodeForUID("N-2");
    // The spies start after the list is shown, so the building of the list itself is not meant to
    // count.
    QSignalSpy rebuilt(map(), &AIActionMapWidget::taskmapRebuilt);
    QSignalSpy needs(map(), &AIActionMapWidget::itemNeedsReload);
    ActionModel *model = _dock->model();
    const QModelIndex index = model->indexForUID("N-2", QString());
    // Column 0 holds the title, and the edit must reach the existing node without a new one being
    // made.
    QVERIFY(model->setData(index.sibling(index.row(), 0), "Buy blue paint", Qt::EditRole));
    QCOMPARE(map()->nodeForUID("N-2"), node);
    QCOMPARE(node->property("itemTitle").toString(), QString("Buy blue paint"));
    // The check sets only a lower limit, so one edit may announce the row more than once; what
    // matters is that the last announcement names N-2.
    QVERIFY(needs.count() >= 1);
    QCOMPARE(needs.last().at(0).toString(), QString("N-2"));
    // a context linked later shows as a pill after the row's refresh
    TaskFixture::link(_db, "NL7", "N-2", "C-CALLS", "");
    map()->reloadTask("N-2");
    QCOMPARE(map()->nodeForUID("N-2"), node);
    QCOMPARE(node->property("contextPillCount").toInt(), 1);
    // A rebuild may be started with a delay, so the test waits before it claims that none took
    // place.
    QTest::qWait(80);
    QCOMPARE(rebuilt.count(), 0);
}

void TestNodeLooks::tallerNodeMovesRowsBelow()
{
    showList("P-NODES");
    // Notes show in a node only through its preview lines; with two lines allowed, the note set
    // below can make the row taller.
    map()->setNumberOfPreviewLines(2);
    map()->reload(true);
    QQuickItem *node = map()->nodeForUID("N-2");
    QQuickItem *below = map()->nodeForUID("N-3");
    const qreal belowY = below->y();
    const qreal height = node->height();
    ActionModel *model = _dock->model();
    const QModelIndex index = model->indexForUID("N-2", QString());
    // the same height moves nothing
    QVERIFY(model->setData(index.sibling(index.row(), 0), "Buy red paint", Qt::EditRole));
    // The move of the rows below is delayed by 1 ms, so 20 ms are enough for an unwanted one to
    // show.
    QTest::qWait(20);
    QCOMPARE(below->y(), belowY);
    // a note makes the row taller: the rows below follow 1 ms later
    QVERIFY(model->setData(index.sibling(index.row(), 14), "Two tins of the matt kind, and a roller", Qt::EditRole));
    QVERIFY(node->height() > height);
    // This has to be checked before the event loop runs again, as the row below is moved from
    // there.
    QCOMPARE(below->y(), belowY);
    // The row below shifts by exactly what the node gained: a node that grows by 24 moves N-3 down
    // by 24.
    QTRY_COMPARE(below->y(), belowY + node->height() - height);
    QCOMPARE(map()->nodeForUID("N-2"), node);
    // The preview lines belong to the shared map widget and would otherwise change the row heights
    // in later tests.
    map()->setNumberOfPreviewLines(0);
}

void TestNodeLooks::rowWithoutNodeRebuildsOnce()
{
    showList("P-NODES");
    // Collapsing N-3 takes away the node of its subtask while the model still has the row, which
    // is the case reloadNode() is given below.
    map()->toggleCollapsedForUID("N-3", "P-NODES");
    QTRY_VERIFY(!map()->nodeForUID("N-3-1"));
    // The collapse rebuilds the list as well, and that has to be over before the spy starts
    // counting.
    QTest::qWait(20);
    QSignalSpy rebuilt(map(), &AIActionMapWidget::taskmapRebuilt);
    ActionModel *model = _dock->model();
    const QModelIndex child = model->indexForUID("N-3-1", QString());
    QVERIFY(child.isValid());
    map()->reloadNode(child);
    // Two requests right after each other must end in a single rebuild; the wait of 100 ms further
    // down would reveal a second one.
    map()->reloadNode(child);
    QTRY_COMPARE(rebuilt.count(), 1);
    QTest::qWait(100);
    QCOMPARE(rebuilt.count(), 1);
    // The subtask is unfolded again for the tests that follow.
    map()->toggleCollapsedForUID("N-3", "P-NODES");
    QTRY_VERIFY(map()->nodeForUID("N-3-1"));
    // with no node at all only a pending edit is saved; nothing is announced
    AIActionMapWidget empty;
    QSignalSpy needs(&empty, &AIActionMapWidget::itemNeedsReload);
    empty.reloadNode(child);
    QCOMPARE(needs.count(), 0);
}

void TestNodeLooks::rootNode()
{
    showList("P-NODES");
    QCOMPARE(map()->rootNodeUID(), QString("P-NODES"));
    // The name is changed in the model only; the node takes it over when reloadRootNode() runs.
    QVERIFY(_dock->model()->setProjectNameForProjectUID("P-NODES", "Renovation"));
    map()->reloadRootNode();
    // The first entry of nodes() is the root, so the rows of a list begin at index 1.
    QCOMPARE(map()->nodes().first()->property("itemTitle").toString(), QString("Renovation"));
    // Without its first node the map has no root to name and gives an empty uid; the full reload
    // after this builds the nodes again.
    Access::dropFirstNode(map());
    QCOMPARE(map()->rootNodeUID(), QString());
    map()->reload(true);
    QVERIFY(_dock->model()->setProjectNameForProjectUID("P-NODES", "Node project"));
}

void TestNodeLooks::sceneFollowsRowSignals_data()
{
    QTest::addColumn<QString>("change");
    // The rows build on each other: "inserted" adds N-5 and "removed" takes it away, so "removed"
    // has nothing to work on when it is run alone.
    QTest::newRow("inserted") << "insert";
    QTest::newRow("removed") << "remove";
    QTest::newRow("reset") << "reset";
}

void TestNodeLooks::sceneFollowsRowSignals()
{
    // Adds, removals and resets of the model redraw the list once.
    QFETCH(QString, change);
    showList("P-NODES");
    ActionModel *model = _dock->model();
    QSignalSpy rebuilt(map(), &AIActionMapWidget::taskmapRebuilt);
    QSqlQuery q(_db);
    if (change == "insert") {
        TaskFixture::task(_db, "N-5", "P-NODES", "Order tiles");
        // refreshItems() serves the insert and the remove case, reloadItems() the reset; both have
        // to read the change just written to the database.
        model->refreshItems();
        QTRY_COMPARE(rebuilt.count(), 1);
        QVERIFY(map()->nodeForUID("N-5"));
    } else if (change == "remove") {
        // The row is only flagged as deleted, and the list must still drop its node.
        QVERIFY(q.exec("update aiitems set deleted_flag=1 where uid='N-5'"));
        model->refreshItems();
        QTRY_COMPARE(rebuilt.count(), 1);
        QVERIFY(!map()->nodeForUID("N-5"));
    } else {
        QVERIFY(q.exec("update aiitems set name='Clean everything up' where uid='N-4'"));
        model->reloadItems();
        QTRY_COMPARE(rebuilt.count(), 1);
        QCOMPARE(map()->nodeForUID("N-4")->property("itemTitle").toString(), QString("Clean everything up"));
    }
    // The count reached 1 above; this wait shows that no second rebuild follows for the same
    // change.
    QTest::qWait(80);
    QCOMPARE(rebuilt.count(), 1);
}

// --- Looks from the settings ------------------------------------------------------

void TestNodeLooks::inspectorLooks_data()
{
    QTest::addColumn<QVariant>("style");
    QTest::addColumn<bool>("tiny");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("solid");
    // No stored value, 0 and a number out of range give the same look. On a tiny screen both dark
    // glass and transparent turn into the light solid look, so style 2 loses its dark flag there.
    QTest::newRow("absent") << QVariant() << false << false << 0;
    QTest::newRow("automatic") << QVariant(0) << false << false << 0;
    QTest::newRow("light glass") << QVariant(1) << false << false << 0;
    QTest::newRow("dark glass") << QVariant(2) << false << true << 0;
    QTest::newRow("dark glass, tiny") << QVariant(2) << true << false << 1;
    QTest::newRow("transparent") << QVariant(3) << false << false << 2;
    QTest::newRow("transparent, tiny") << QVariant(3) << true << false << 1;
    QTest::newRow("light") << QVariant(4) << false << false << 1;
    QTest::newRow("dark") << QVariant(5) << false << true << 1;
    QTest::newRow("out of range") << QVariant(9) << false << false << 0;
}

void TestNodeLooks::inspectorLooks()
{
    QFETCH(QVariant, style);
    QFETCH(bool, tiny);
    QFETCH(bool, dark);
    QFETCH(int, solid);
    // The "absent" row writes nothing, so the default for a key that does not exist is used.
    if (style.isValid())
        QSettings().setValue("itemInspectorUIStyle", style);
    Access::setTinyScreen(map(), tiny);
    map()->loadInspectorUIBackgroundStyle();
    map()->loadInspectorUIStyle();
    // The flag sits on the shared map widget and is put back before the first check, because a
    // failing check would leave the function with it still set.
    Access::setTinyScreen(map(), false);
    QQuickItem *root = map()->sceneRoot();
    QCOMPARE(root->property("inspectorDarkUIStyle").toBool(), dark);
    QCOMPARE(root->property("inspectorSolidBackgroundColor_").toInt(), solid);
    // The task panel has to follow the same dark flag as the scene.
    QCOMPARE(map()->taskPanel()->darkStyle(), dark);
    // during the start-up preparation nothing changes
    QSettings().setValue("itemInspectorUIStyle", dark ? 1 : 5);
    // The stored style was just switched to one with the opposite darkness: 1 is light and 5 is
    // dark. A load that ignored the preparation flag would therefore flip the property checked
    // below.
    Access::setStartupPrep(map(), true);
    map()->loadInspectorUIStyle();
    Access::setStartupPrep(map(), false);
    QCOMPARE(root->property("inspectorDarkUIStyle").toBool(), dark);
}

void TestNodeLooks::inspectorAndRibbonAtStart_data()
{
    QTest::addColumn<QVariant>("inspectorOnStart");
    QTest::addColumn<QVariant>("storedVisible");
    QTest::addColumn<bool>("inspectorShown");
    QTest::addColumn<QVariant>("ribbonOnStart");
    QTest::addColumn<QVariant>("ribbonLast");
    QTest::addColumn<bool>("ribbonBefore");
    QTest::addColumn<bool>("ribbonShown");
    // For both the inspector and the ribbon, 0 hides and 2 takes the stored last state. With
    // nothing stored both are shown.
    QTest::newRow("defaults") << QVariant() << QVariant() << true << QVariant() << QVariant() << false << true;
    QTest::newRow("hide both") << QVariant(0) << QVariant(1) << false << QVariant(0) << QVariant(true) << true << false;
    QTest::newRow("remember") << QVariant(2) << QVariant(0) << false << QVariant(2) << QVariant(false) << true << false;
    QTest::newRow("remember shown") << QVariant(2) << QVariant(1) << true << QVariant(2) << QVariant(true) << false << true;
    // The ribbon setting 3 has no meaning here, so the ribbon stays hidden as it was, although the
    // last stored state says shown.
    QTest::newRow("other value keeps") << QVariant(1) << QVariant() << true << QVariant(3) << QVariant(true) << false << false;
}

void TestNodeLooks::inspectorAndRibbonAtStart()
{
    QFETCH(QVariant, inspectorOnStart);
    QFETCH(QVariant, storedVisible);
    QFETCH(bool, inspectorShown);
    QFETCH(QVariant, ribbonOnStart);
    QFETCH(QVariant, ribbonLast);
    QFETCH(bool, ribbonBefore);
    QFETCH(bool, ribbonShown);
    QSettings s;
    if (inspectorOnStart.isValid())
        s.setValue("itemUIShowInspectorOnStartup", inspectorOnStart);
    if (storedVisible.isValid())
        s.setValue("SideBarInspectorVisible", storedVisible);
    if (ribbonOnStart.isValid())
        s.setValue("displayRibbonUIShowOnStartup", ribbonOnStart);
    if (ribbonLast.isValid())
        s.setValue("ribbonBarVisible", ribbonLast);
    QQuickItem *root = map()->sceneRoot();
    // The inspector starts in the opposite of the expected state, so a call that does nothing
    // cannot pass. The ribbon takes its start from the data, as one row expects it to be left
    // alone.
    root->setProperty("sideBarRightVisible", !inspectorShown);
    root->setProperty("ribbonBarVisible", ribbonBefore);
    map()->initInspector();
    map()->initRibbonUIFromSettings();
    QCOMPARE(root->property("sideBarRightVisible").toBool(), inspectorShown);
    QCOMPARE(root->property("ribbonBarVisible").toBool(), ribbonShown);
    // The later tests find the inspector hidden and the ribbon shown, whichever row ran last.
    root->setProperty("sideBarRightVisible", false);
    root->setProperty("ribbonBarVisible", true);
}

void TestNodeLooks::nodeLooks_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("nodeStyle");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("gap");
    // The gap is 4 for border styles 0 and 2 and 0 for the transparent style 1. It follows the
    // zoom: 4 times 0.8 is 3.2, which gives the 3 of the "square at 0.8" row.
    QTest::newRow("list defaults") << 2 << QVariantMap() << 1.0 << 0 << 1 << 1 << 4;
    // The text colour 0 is stored but 1 is expected, because the rounded style does not read that
    // setting; the next row reads it.
    QTest::newRow("rounded ignores text") << 2 << QVariantMap{{"taskViewTextColorStyle", 0}} << 1.0 << 0 << 1 << 1 << 4;
    QTest::newRow("transparent reads text") << 2 << QVariantMap{{"taskViewNodeBorderStyle", 1}, {"taskViewTextColorStyle", 0},
                                                               {"taskViewNodeColorMarkerStyle", 0}}
                                            << 1.0 << 1 << 0 << 0 << 0;
    QTest::newRow("square at 0.8") << 2 << QVariantMap{{"taskViewNodeBorderStyle", 2}} << 0.8 << 2 << 1 << 1 << 3;
    QTest::newRow("dashboard reads the list keys") << 3 << QVariantMap{{"taskViewNodeBorderStyle", 2}} << 1.0 << 2 << 1 << 1 << 4;
    // The matrix, like the dashboard, has no keys of its own in this table and follows those of
    // the list.
    QTest::newRow("matrix") << 5 << QVariantMap{{"taskViewNodeBorderStyle", 1}} << 1.0 << 1 << 1 << 1 << 0;
    // The list's key is stored with another value on purpose: a mind map that read it would end up
    // with border style 2, not 1.
    QTest::newRow("mind map") << 0 << QVariantMap{{"lrDiagramNodeBorderStyle", 1}, {"lrDiagramTextColorStyle", 0},
                                                  {"taskViewNodeBorderStyle", 2}}
                              << 1.0 << 1 << 0 << 1 << 0;
    // The border and the marker of the wbs are stored under different prefixes, wbs and wbsView,
    // so one cannot be derived from the other.
    QTest::newRow("wbs") << 1 << QVariantMap{{"wbsNodeBorderStyle", 2}, {"wbsViewNodeColorMarkerStyle", 0}} << 1.0 << 2 << 1 << 0 << 4;
    QTest::newRow("kanban") << 4 << QVariantMap{{"kanbanNodeBorderStyle", 1}} << 1.0 << 1 << 1 << 1 << 0;
}

void TestNodeLooks::nodeLooks()
{
    QFETCH(int, style);
    QFETCH(QVariantMap, settings);
    QFETCH(double, zoom);
    QFETCH(int, nodeStyle);
    QFETCH(int, text);
    QFETCH(int, marker);
    QFETCH(int, gap);
    QSettings s;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.setValue(it.key(), it.value());
    AIActionMapWidget fresh;
    // The zoom is set before the looks are loaded, since the expected gap already contains it.
    fresh.setScaleFactor(zoom, false);
    fresh.loadNodeUIStyle(AIActionMapWidget::XA_MapStyles(style));
    QCOMPARE(fresh.nodeStyle(), nodeStyle);
    QCOMPARE(fresh.textColorStyle(), text);
    QCOMPARE(fresh.colorMarkerStyle(), marker);
    QCOMPARE(fresh.look()->itemGap(), gap);
}

void TestNodeLooks::previewLines()
{
    QQuickItem *ribbon = map()->findSceneItem("ribbonLayoutItem");
    QVERIFY(ribbon);
    // A negative number of lines gives icon 0, no lines give icon 1 and both positive numbers
    // tried give icon 2.
    const QList<QPair<int, int>> icons = {{-1, 0}, {0, 1}, {2, 2}, {5, 2}};
    for (const auto &c : icons) {
        map()->setNumberOfPreviewLines(c.first);
        QCOMPARE(ribbon->property("taskStyleSelectionIconId").toInt(), c.second);
    }
    // the loaded style's setting, with the view's defaults
    map()->loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyle_WBS);
    // With nothing stored, loading the wbs sets 1 while the static default for the same style
    // gives 0. The two answers are not interchangeable.
    QCOMPARE(map()->numberOfPreviewLines(), 1);
    QCOMPARE(AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyle_WBS), 0);
    map()->loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyle_Dashboard);
    QCOMPARE(map()->numberOfPreviewLines(), 0);
    QSettings().setValue("taskViewNodeStyle", 2);
    map()->loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyle_Tree);
    QCOMPARE(map()->numberOfPreviewLines(), 2);
    QCOMPARE(AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyle_Tree), 2);
    // -2 keeps what is shown (and the icon)
    map()->setNumberOfPreviewLines(-1);
    QSettings().setValue("taskViewNodeStyle", -2);
    map()->loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyle_Tree);
    QCOMPARE(map()->numberOfPreviewLines(), -1);
    QCOMPARE(ribbon->property("taskStyleSelectionIconId").toInt(), 0);
    QCOMPARE(AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyle_Tree), 0);
    QCOMPARE(AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyle_Gantt), 0);
    // the style switch loads it when asked to
    QSettings().setValue("taskViewNodeStyle", 2);
    // The second argument asks the style switch to load the node options too, which replaces the
    // -1 from above with the stored 2.
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, true);
    QCOMPARE(map()->numberOfPreviewLines(), 2);
    map()->setNumberOfPreviewLines(0);
}

void TestNodeLooks::showPreviewOnLoad_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<bool>("expected");
    // With nothing stored, the mind map and the dashboard open without previews, while the wbs,
    // the list and the kanban open with them.
    QTest::newRow("mind map, none") << 0 << QVariantMap() << false;
    QTest::newRow("wbs, none") << 1 << QVariantMap() << true;
    QTest::newRow("list, none") << 2 << QVariantMap() << true;
    QTest::newRow("kanban, none") << 4 << QVariantMap() << true;
    QTest::newRow("dashboard") << 3 << QVariantMap() << false;
    // The value 2 means the last selection decides: 1, compact, gives previews and 2, expanded,
    // gives none. The values 0 and 1 decide directly, and the mind map has a key of its own.
    QTest::newRow("list, last compact") << 2 << QVariantMap{{"displayTaskShowPreviewOnLoad", 2}, {"displayTaskShowPreviewLastSelection", 1}} << true;
    QTest::newRow("list, last expanded") << 2 << QVariantMap{{"displayTaskShowPreviewOnLoad", 2}, {"displayTaskShowPreviewLastSelection", 2}} << false;
    QTest::newRow("list, without") << 2 << QVariantMap{{"displayTaskShowPreviewOnLoad", 0}} << false;
    QTest::newRow("mind map, with") << 0 << QVariantMap{{"displayLRDiagramShowPreviewOnLoad", 1}} << true;
}

void TestNodeLooks::showPreviewOnLoad()
{
    QFETCH(int, style);
    QFETCH(QVariantMap, settings);
    QFETCH(bool, expected);
    QSettings s;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.setValue(it.key(), it.value());
    QCOMPARE(AIActionMapWidget::showPreviewOnLoadForMapStyle(AIActionMapWidget::XA_MapStyles(style)), expected);
}

void TestNodeLooks::backgrounds()
{
    QQuickItem *bg = map()->findSceneItem("mapBackground");
    QQuickItem *colour = map()->findSceneItem("contentAreaBackgroundColor");
    QVERIFY(bg && colour);
    map()->setBackgroundColor(QColor("#336699"));
    QCOMPARE(bg->property("backgroundStyle").toInt(), 0);
    QCOMPARE(colour->property("color").value<QColor>(), QColor("#336699"));
    map()->setBackgroundGradient(QColor("#112233"), QColor("#445566"));
    QCOMPARE(bg->property("backgroundStyle").toInt(), 1);
    // The gradient's first colour also goes to the plain colour item, in place of the colour set
    // before.
    QCOMPARE(colour->property("color").value<QColor>(), QColor("#112233"));
    map()->setBackgroundFromIntegratedImage("Sea 1");
    QCOMPARE(bg->property("backgroundStyle").toInt(), 2);
    QCOMPARE(bg->property("backgroundImage").toString(),
             QString("qrc:wallpapers2015Q4/QMLUI/Wallpapers/Depositphotos2015/sea01@2x.jpg"));
    QCOMPARE(bg->property("backgroundRepeat").toBool(), false);
    QQuickItem *image = map()->findSceneItem("mapBackgroundImage");
    // The picture may be loaded in the background, so its status is polled. Reaching ready also
    // proves that the resource path above exists.
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    map()->setBackgroundFromIntegratedImage("Paper");
    // Paper is tiled while the sea picture is not, so the repeat flag depends on the title.
    QCOMPARE(bg->property("backgroundRepeat").toBool(), true);
    // letter case matters; unknown titles clear the image
    map()->setBackgroundFromIntegratedImage("sea 1");
    QCOMPARE(bg->property("backgroundStyle").toInt(), 0);
    QCOMPARE(bg->property("backgroundImage").toString(), QString());
    // An empty path gives the plain style, yet the repeat flag passed with it is kept.
    map()->setBackgroundImage("", true);
    QCOMPARE(map()->look()->backgroundStyle(), 0);
    QCOMPARE(map()->look()->backgroundImageRepeats(), true);
    map()->setBackgroundColor(QColor("#f4f5f7"));
}

void TestNodeLooks::backgroundChosenBeforeScene()
{
    // initTestCase chose "Paper" before the scene was set up; a second
    // scene set-up shows the stored choice again.
    AIActionMapWidget other;
    other.setBackgroundFromIntegratedImage("Desert");
    QCOMPARE(other.look()->backgroundStyle(), 2);
    QQuickItem *bg = map()->findSceneItem("mapBackground");
    // The scene is wiped first, so the picture found below can only come from the set-up of the
    // second widget.
    bg->setProperty("backgroundStyle", 0);
    bg->setProperty("backgroundImage", QString());
    // The second widget is given the scene that already belongs to map(), so what it stored shows
    // up in the same background item.
    other.initSceneView(nullptr, _window->contentItem());
    QCOMPARE(bg->property("backgroundStyle").toInt(), 2);
    QVERIFY(bg->property("backgroundImage").toString().endsWith("desert01@2x.jpg"));
    // The scene outlives the second widget, so the shared map puts a plain colour back for the
    // tests that follow.
    map()->setBackgroundColor(QColor("#f4f5f7"));
}

// --- Calendar preview ----------------------------------------------------------------

void TestNodeLooks::calendarPreviewAboveOneDayList()
{
    // Two events on the fixture's today (one all day), one the day after.
    QTemporaryDir dir;
    {
        // The inner block closes the file, and so writes it out fully, before the store reads the
        // folder.
        QFile f(dir.filePath("work.ics"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The end date of an all-day event is exclusive, so the trade fair belongs to the 13th
        // alone and that day has two events. The last event lies on the 15th, which leaves the
        // 14th empty for the second half of the test.
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Work\r\n"
                "BEGIN:VEVENT\r\nUID:standup@example\r\nDTSTAMP:20240301T080000Z\r\n"
                "DTSTART:20240313T090000Z\r\nDTEND:20240313T093000Z\r\nSUMMARY:Stand-up\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:fair@example\r\nDTSTAMP:20240301T080000Z\r\n"
                "DTSTART;VALUE=DATE:20240313\r\nDTEND;VALUE=DATE:20240314\r\nSUMMARY:Trade fair\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:later@example\r\nDTSTAMP:20240301T080000Z\r\n"
                "DTSTART:20240315T090000Z\r\nDTEND:20240315T100000Z\r\nSUMMARY:Later\r\nEND:VEVENT\r\n"
                "END:VCALENDAR\r\n");
    }
    XACalendarStore store(dir.path());
    // The wait is needed only while loading is still going on; if the signal had already been
    // sent, waiting for it would run into the time limit.
    if (store.isLoading()) {
        QSignalSpy loaded(&store, &XACalendarStore::loadFinished);
        QVERIFY(loaded.wait(60000));
    }
    // The hooks put this local store in place of the system's calendars; the first one does
    // nothing when access is asked for.
    setCalendarAccessHooks({[]() {}, [&store]() -> void * { return &store; }});

    _dock->reloadItemsBySelection("INTERNAL REVIEW NEXT STEPS", true, 0);
    map()->pickerbarCalendarSelectionChanged(TaskFixture::today().toString("yyyy-MM-dd"));
    // The preview is made some time after the day is chosen, so both its existence and its event
    // count are polled.
    QTRY_VERIFY(AIActionMapWidgetTestAccess::calendarPreview(map()));
    QQuickItem *preview = AIActionMapWidgetTestAccess::calendarPreview(map());
    QTRY_COMPARE(preview->property("eventCount").toInt(), 2);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->height() > 0);
    // the list starts below the preview
    QQuickItem *first = map()->nodes().value(1);
    QVERIFY(first);
    QVERIFY2(first->y() >= preview->y() + preview->height(), qPrintable(QString::number(first->y())));

    // a day without events takes no room; other lists have none
    map()->pickerbarCalendarSelectionChanged(TaskFixture::today().addDays(1).toString("yyyy-MM-dd"));
    // Another day gives a new preview item. The old pointer may be dangling by now, so only its
    // address is compared and it is not used in any other way.
    QTRY_VERIFY(AIActionMapWidgetTestAccess::calendarPreview(map()) && AIActionMapWidgetTestAccess::calendarPreview(map()) != preview);
    QCOMPARE(AIActionMapWidgetTestAccess::calendarPreview(map())->property("eventCount").toInt(), 0);
    QCOMPARE(AIActionMapWidgetTestAccess::calendarPreview(map())->height(), 0.0);
    // The chosen day is cleared before the list is changed, so it does not carry over to the lists
    // of later tests.
    map()->pickerbarCalendarSelectionChanged(QString());
    showList("P-NODES");
    QVERIFY(!AIActionMapWidgetTestAccess::calendarPreview(map()));
    // The store lives only as long as this function, so the hook must stop handing out its address
    // before the function ends.
    setCalendarAccessHooks({[]() {}, []() -> void * { return nullptr; }});
}

// --- Image export -------------------------------------------------------------------

void TestNodeLooks::exportWritesPngAndOpensIt()
{
    QTemporaryDir dir;
    // a path with blanks, "#" and "%" opens as itself, not as a fragment
    const QString path = dir.filePath("my list #2 100%.jpg");
    // The name ends in .jpg, but the signature checked below shows that PNG data is written
    // whatever the ending.
    map()->grabWindowToFile(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(_urls.urls.size(), 1);
    QCOMPARE(_urls.urls.first(), QUrl::fromLocalFile(path));
    // Turning the url back into a path shows that "#" and "%" were encoded; parsed as plain url
    // text, the name would be cut off at the "#".
    QCOMPARE(_urls.urls.first().toLocalFile(), path);
    QVERIFY(_dialogs.isEmpty());
    // the QML route saves and then opens the file
    const QString second = dir.filePath("grab #3.png");
    map()->grabScreenshotToFile(second);
    // The url of the first export is still in the list, so the second makes two. This route
    // finishes later, hence the polling.
    QTRY_COMPARE(_urls.urls.size(), 2);
    QCOMPARE(_urls.urls.last(), QUrl::fromLocalFile(second));
    QVERIFY(QFile::exists(second));
}

void TestNodeLooks::exportToMissingFolderTellsAndWritesNothing()
{
    QTemporaryDir dir;
    // The folder "missing" is not created anywhere, so opening the file for writing has to fail on
    // both routes.
    const QString path = dir.filePath("missing/list.png");
    map()->grabWindowToFile(path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(_urls.urls.isEmpty());
    QCOMPARE(_dialogs.size(), 1);
    QVERIFY(_dialogs.first().contains("list.png"));
    // The note of the first route is removed, so the one entry expected below can only come from
    // the second.
    _dialogs.clear();
    map()->grabScreenshotToFile(path);
    QTRY_COMPARE(_dialogs.size(), 1);
    QVERIFY(_urls.urls.isEmpty());
}

void TestNodeLooks::exportKeepsOldFileOnFailure()
{
    // A file that cannot be replaced keeps its content and the user is told.
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.png");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    // A null image cannot be encoded as PNG, which forces a failure although the folder and the
    // file are writable.
    QImage empty;
    QVERIFY(!WorkAreaFiles::writeImageToFile(empty, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old content"));
    // No widget takes part here, so the message comes from the writing function itself.
    QCOMPARE(_dialogs.size(), 1);
}

// The macro supplies the program's entry point. The .moc file included after it is needed because
// the two Q_OBJECT classes are defined in this source file and not in a header.
QUENMARK_TEST_MAIN(TestNodeLooks)
#include "tst_nodelooks.moc"
