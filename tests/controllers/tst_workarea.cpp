// The work area: lists drawn as node items in the list, mind map and work
// breakdown styles, connector geometry, view style state and the default
// view style of a list. Screenshots go to the working folder, written by
// the work area's own image export (grabWindowToFile).
#include "AIActionMapWidgetTestAccess.h"
#include "TestEnvironment.h"
#include "WorkAreaWindow.h"
#include "../models/TaskFixture.h"

#include "core/AppGlobals.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "models/ActionModel.h"
#include "platform/XACalendarStore.h"
#include "ui/CalendarBarList.h"
#include "ui/XAGraphicsLineItem.h"

#include <QDesktopServices>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>


namespace {
// Walks the tree through column 0 and returns the number of rows below parent, at all depths, or 0
// for an empty model. With skipCompletedSection set, a row whose column 2 holds the recently
// completed marker is left out together with its children, because the continue comes before the
// recursion.
int countRows(const QAbstractItemModel *m, const QModelIndex &parent, bool skipCompletedSection)
{
    int n = 0;
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (skipCompletedSection && i.sibling(r, 2).data().toString() == QLatin1String("INTERNAL RECENTLY COMPLETED"))
            continue;
        // One for the row itself plus its descendants: a row with two leaf children adds 3.
        n += 1 + countRows(m, i, skipCompletedSection);
    }
    return n;
}

// Pixels of the connector colour in an image.
int linePixels(const QImage &image, const QColor &colour)
{
    int n = 0;
    // In Format_RGB32 a pixel is one QRgb, which makes the cast of the scan line below valid
    // whatever format the picture had. A null image has height 0 and gives 0.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        // The match allows each channel to be up to 11 off, so a red of 100 accepts 89 to 111.
        // Smoothed line edges can thus still count.
        for (int x = 0; x < img.width(); ++x)
            if (qAbs(qRed(line[x]) - colour.red()) < 12 && qAbs(qGreen(line[x]) - colour.green()) < 12
                && qAbs(qBlue(line[x]) - colour.blue()) < 12)
                ++n;
    }
    return n;
}
} // namespace

// Takes the viewer requests of the image export.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of the calls. save() empties it before an export and then expects exactly
    // one entry.
    QList<QUrl> urls;
public slots:
    // Has to be a slot taking a QUrl, since QDesktopServices calls the handler by its name through
    // the meta-object.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots in the order declared here. They share one database, dock and
// window, so the notes written to L-3 and L-1 and the added task L-5 remain for whatever runs
// later; a new test should load the list and set the view style it needs.
class TestWorkArea : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void segments_data();
    void segments();
    void geometry_data();
    void geometry();
    void defaultViewStyle_data();
    void defaultViewStyle();
    void dateBars();
    void listShowsOneNodePerRow();
    void searchShowsHits();
    void diagramsDrawLines_data();
    void diagramsDrawLines();
    void clickSelects();
    void reloadDuringRebuildRunsOnceAfter();
    void pendingCommentSurvivesModelChange();
    void taskStylesAndLooks_data();
    void taskStylesAndLooks();
    void nextStepsShowsCalendar();

private:
    // A member rather than a local, because the URL handler set in initTestCase() points to it
    // until cleanupTestCase() unsets it.
    OpenedFiles _opened;
    void save(const QString &name);
    QSqlDatabase _db;
    // Null until WorkAreaWindow::open() fills in the engine and the window during initTestCase().
    QQmlApplicationEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    AIActionDockWidget *_dock = nullptr;
};

void TestWorkArea::initTestCase()
{
    // The QML types must be registered before the engine loads any QML that imports them;
    // otherwise the import fails and the work area does not come up.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    _db = TaskFixture::build();
    using namespace TaskFixture;
    project(_db, "P-LAUNCH", "Product launch");
    // The review date lies two days before the fixture's today, which is what makes the list test
    // expect this row to be overdue.
    task(_db, "L-1", "P-LAUNCH", "Plan the launch", {{"review_dt", at(-2, 9, 0)}, {"flagged", 1}});
    // super_uid places a task under another one. The tree is two levels deep: L-1 has two
    // children, L-2 has one, L-3 and L-4 have none.
    task(_db, "L-1-1", "P-LAUNCH", "Write the announcement", {{"super_uid", "L-1"}, {"duration", "45"}});
    task(_db, "L-1-2", "P-LAUNCH", "Book the venue", {{"super_uid", "L-1"}, {"progresspercent", 40}});
    // The note holds markup on purpose: the list test expects the preview to read "Bring the
    // laptop" without the tags.
    task(_db, "L-2", "P-LAUNCH", "Prepare the demo", {{"end_dt", at(3, 17, 0)}, {"comment", "<b>Bring</b> the laptop"}});
    task(_db, "L-2-1", "P-LAUNCH", "Record the screencast", {{"super_uid", "L-2"}});
    task(_db, "L-3", "P-LAUNCH", "Send invitations", {{"priority", 2}, {"consulted", "2"}});
    task(_db, "L-4", "P-LAUNCH", "Order the catering", {{"consulted", "4"},
         {"comment", "Vegetarian options for forty guests, coffee and cake in the afternoon; confirm by Friday."}});
    context(_db, "C-LPHONE", "Phone");
    context(_db, "C-LERRANDS", "Errands");
    // L-1 gets two context links, the number that taskStylesAndLooks() expects in
    // contextPillCount.
    link(_db, "LL1", "L-1", "C-LPHONE", "R");
    link(_db, "LL2", "L-1", "C-OFFICE", "");
    link(_db, "LL3", "L-4", "C-LERRANDS", "A");
    // The export opens each screenshot; here nothing is opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &_opened, "open");
    // Answers 1 to whatever is asked, so that no question waits for a user during the run.
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });

    _dock = new AIActionDockWidget(_db, this);
    // The colour given here is the one taskStylesAndLooks() puts back after changing the
    // background.
    WorkAreaWindow::open(_engine, _window, _dock, this, QSize(1200, 800), QStringLiteral("#f4f5f7"));
}

// The URL handler and the responder outlast a single test, so both are removed before the window
// and the dock go.
void TestWorkArea::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    XAQMLHelper::setResponder(nullptr);
    WorkAreaWindow::close(_engine, _dock);
}

// Exports the work area to name and checks the result. The old file is removed first, so that
// finding the file proves this call wrote it. A failed check marks the running test as failed but
// ends just this function, and the caller goes on.
void TestWorkArea::save(const QString &name)
{
    QTest::qWait(50);
    QFile::remove(name);
    _opened.urls.clear();
    _dock->mapWidget()->grabWindowToFile(QFileInfo(name).absoluteFilePath());
    // The offscreen platform gives no window image; under X it must.
    if (!QFile::exists(name) && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QVERIFY(QFile::exists(name));
    QVERIFY(!QImage(name).isNull());
    // One open request, no more, and for the same absolute path that was handed to the export.
    QCOMPARE(_opened.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath())});
}

// Rows for the connector's path from (0, 0) to (w, h). Style 0 turns halfway across, style 1
// halfway down, and style 2 has a single corner.
void TestWorkArea::segments_data()
{
    QTest::addColumn<qreal>("w");
    QTest::addColumn<qreal>("h");
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<QLine>>("expected");
    // The turn is at x = 40 / 2 = 20: across to 20, down to 60, across to 40.
    QTest::newRow("step vertical") << 40.0 << 60.0 << 0
                                   << QList<QLine>{QLine(0, 0, 20, 0), QLine(20, 0, 20, 60), QLine(20, 60, 40, 60)};
    // The turn is at y = 30 / 2 = 15. A negative width simply runs to the left, here to -50.
    QTest::newRow("step horizontal, end left") << -50.0 << 30.0 << 1
                                              << QList<QLine>{QLine(0, 0, 0, 15), QLine(0, 15, -50, 15), QLine(-50, 15, -50, 30)};
    QTest::newRow("corner") << 30.0 << 60.0 << 2 << QList<QLine>{QLine(0, 0, 0, 60), QLine(0, 60, 30, 60)};
    // Without height the three parts collapse into one straight line.
    QTest::newRow("same row") << 40.0 << 0.0 << 0 << QList<QLine>{QLine(0, 0, 40, 0)};
    QTest::newRow("unknown style") << 40.0 << 10.0 << 3 << QList<QLine>{};
    // The flat case wins over the style: the same unknown style gives no line at height 10 but a
    // straight one at height 0.
    QTest::newRow("unknown style, flat") << 40.0 << 0.0 << 3 << QList<QLine>{QLine(0, 0, 40, 0)};
    // The height 0.6 becomes the whole number 0, which makes this the flat case.
    QTest::newRow("fraction truncates") << 40.0 << 0.6 << 0 << QList<QLine>{QLine(0, 0, 40, 0)};
}

void TestWorkArea::segments()
{
    QFETCH(qreal, w);
    QFETCH(qreal, h);
    QFETCH(int, style);
    QFETCH(QList<QLine>, expected);
    QCOMPARE(XAGraphicsLineItem::segmentsFor(w, h, style), expected);
}

// The first eight values follow the zoom and the last four stay at 280, 12, 6 and 8. Scaled values
// are cut to whole numbers, so at 0.1 the 18 becomes 1 and the 4 becomes 0, while the fourth,
// seventh and eighth do not fall below 4: 32 x 0.1 = 3.2 gives 4.
void TestWorkArea::geometry_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("1.0") << 1.0 << QVector<int>{300, 40, 40, 20, 18, 4, 32, 20, 280, 12, 6, 8};
    QTest::newRow("0.1") << 0.1 << QVector<int>{30, 4, 4, 4, 1, 0, 4, 4, 280, 12, 6, 8};
    QTest::newRow("0.5") << 0.5 << QVector<int>{150, 20, 20, 10, 9, 2, 16, 10, 280, 12, 6, 8};
}

void TestWorkArea::geometry()
{
    QFETCH(double, zoom);
    QFETCH(QVector<int>, expected);
    AIActionMapWidget map;
    map.setScaleFactor(zoom, false);
    QCOMPARE(map.look()->geometryValues(), expected);
    // the zoom is remembered per style
    map.setMapStyle(AIActionMapWidget::XA_MapStyle_WBS, false);
    map.setMapStyle(map.mapStyle() == AIActionMapWidget::XA_MapStyle_WBS ? AIActionMapWidget::XA_MapStyle_LRDiagram
                                                                          : AIActionMapWidget::XA_MapStyle_WBS,
                    false);
    QCOMPARE(map.columnsForColumnStyle(3), 2);
    QCOMPARE(map.columnsForColumnStyle(8), 1);
}

// The stored numbers are not the style numbers the dock returns: a stored 2 gives style 0, 3 gives
// 1, and 4 stays 4. With nothing stored the inbox gets 2.
void TestWorkArea::defaultViewStyle_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<int>("style");
    QTest::newRow("inbox default") << "GLOBAL INBOX" << QVariantMap() << 2;
    QTest::newRow("inbox mind map") << "GLOBAL INBOX" << QVariantMap{{"taskViewDefaultStyleForInbox", 2}} << 0;
    // A 0 in the inbox setting defers to the remembered value, whose 3 gives style 1.
    QTest::newRow("inbox remembered WBS") << "GLOBAL INBOX"
                                          << QVariantMap{{"taskViewDefaultStyleForInbox", 0},
                                                         {"taskViewDefaultStyleForInboxRemember", 3}}
                                          << 1;
    QTest::newRow("project kanban") << "P-BETA" << QVariantMap{{"taskViewDefaultStyleForProjects", 4}} << 4;
    // The enabled flag lets the project's own 3 win over the general 4 for projects, so the result
    // is 1 and not 4.
    QTest::newRow("project own style") << "P-BETA"
                                       << QVariantMap{{"taskViewDefaultStyleForProjects", 4},
                                                      {"DefaultViewStyleEnabledForProject-P-BETA", 1},
                                                      {"DefaultViewStyleForProject-P-BETA", 3}}
                                       << 1;
    QTest::newRow("dashboard") << "INTERNAL PROJECT DASHBOARD" << QVariantMap() << 3;
    // The setting for projects does not reach a special list, which keeps style 2 although a
    // stored 2 would mean style 0.
    QTest::newRow("special list") << "INTERNAL REVIEW TODAY" << QVariantMap{{"taskViewDefaultStyleForProjects", 2}} << 2;
}

void TestWorkArea::defaultViewStyle()
{
    QFETCH(QString, uid);
    QFETCH(QVariantMap, settings);
    QFETCH(int, style);
    // Settings persist between data rows, so they are cleared before and after; a key left over
    // from one row would change the result of the next.
    TestEnvironment::clearSettings();
    QSettings s;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.setValue(it.key(), it.value());
    QCOMPARE(int(_dock->defaultViewStyleForProject(uid)), style);
    TestEnvironment::clearSettings();
}

void TestWorkArea::dateBars()
{
    // The last day of a month, so that bars for the following days have to cross into February.
    const QDateTime now(QDate(2024, 1, 31), QTime(10, 0));
    CalendarBarList dates(0, now);
    QCOMPARE(dates.bars().size(), 19);
    QCOMPARE(dates.bars().at(0)->start(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    QCOMPARE(dates.bars().at(0)->end(), QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
    // Bar 5 is today, the 31st. Bar 18 is 13 days further on, 13 February, hence the number 13
    // below.
    QVERIFY(dates.bars().at(5)->marker());
    QCOMPARE(dates.bars().at(5)->number(), 31);
    QCOMPARE(dates.bars().at(18)->number(), 13);
    CalendarBarList durations(1, now);
    QCOMPARE(durations.bars().size(), 9);
    // This bar covers 31 to 60 minutes, both ends included in its values.
    QCOMPARE(durations.bars().at(3)->duration(), 31);
    QCOMPARE(durations.bars().at(3)->durationEnd(), 60);
    // A kind other than 0 and 1 gives an empty list.
    QCOMPARE(CalendarBarList(2, now).bars().size(), 0);
}

void TestWorkArea::listShowsOneNodePerRow()
{
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->reloadItemsBySelection("P-LAUNCH", true, 0);
    _dock->viewAsList();
    QCOMPARE(int(map->mapStyle()), 2);
    const int rows = countRows(_dock->model(), QModelIndex(), false);
    // Guards the comparison below, which an empty model with a lone header node would also
    // satisfy.
    QVERIFY(rows >= 6);
    QCOMPARE(map->nodeCount(), rows + 1);   // plus the list's header node
    QCOMPARE(AIActionMapWidgetTestAccess::connectorCount(map), 0);
    // nodes show their row's values
    QQuickItem *node = map->nodeForUID("L-2");
    QVERIFY(node);
    QCOMPARE(node->property("itemTitle").toString(), QString("Prepare the demo"));
    QCOMPARE(node->property("itemNotePreview").toString(), QString("Bring the laptop"));
    QVERIFY(node->property("itemHasChildren").toBool());
    QVERIFY(map->nodeForUID("L-1")->property("itemReviewDTSIsOverdue").toInt() == 1);
    // rows below each other, children indented
    QQuickItem *parent = map->nodeForUID("L-1");
    QQuickItem *child = map->nodeForUID("L-1-1");
    QVERIFY(child->y() > parent->y());
    QVERIFY2(child->x() > parent->x(), qPrintable(QString("%1 %2").arg(child->x()).arg(parent->x())));
    // few statements per rebuild, not several per row
    QVERIFY(map->lastRebuildStatementCount() <= 8);
    save("list-outline.png");
}

void TestWorkArea::searchShowsHits()
{
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->startSearch("launch");
    QVERIFY(map->nodeCount() >= 1);
    save("list-search.png");
    // The dock is shared, so the search is ended before the tests that follow.
    _dock->resetSearch(true);
}

void TestWorkArea::diagramsDrawLines_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("file");
    QTest::newRow("mind map") << 0 << "mindmap.png";
    QTest::newRow("wbs") << 1 << "wbs.png";
}

void TestWorkArea::diagramsDrawLines()
{
    QFETCH(int, style);
    QFETCH(QString, file);
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->reloadItemsBySelection("P-LAUNCH", true, 0);
    _dock->viewAsMap(AIActionMapWidget::XA_MapStyles(style));
    // The diagrams leave out the recently completed section, unlike the list, so its rows are not
    // counted here.
    const int rows = countRows(_dock->model(), QModelIndex(), true);
    QCOMPARE(map->nodeCount(), rows + 1);
    // Each row has one connector to the node above it and the root has none: seven rows make eight
    // nodes and seven connectors.
    QCOMPARE(AIActionMapWidgetTestAccess::connectorCount(map), rows);
    save(file);
    // the connectors take the work area's line colour
    QQuickItem *container = XAQMLHelper::findVisualItem(_window->contentItem(), QStringLiteral("mapContainer"));
    QVERIFY(container);
    const QColor lineColour = container->property("lineColor").value<QColor>();
    // A connector's item may not have been made yet, in which case madeConnectorAt() gives null;
    // the first one that exists is enough to check the colour.
    XAGraphicsLineItem *made = nullptr;
    for (int i = 0; i < AIActionMapWidgetTestAccess::connectorCount(map) && !made; ++i)
        made = AIActionMapWidgetTestAccess::rows(map)->madeConnectorAt(i);
    QVERIFY(made);
    QCOMPARE(made->color(), lineColour);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QVERIFY(linePixels(QImage(file), lineColour) > 50);
}

void TestWorkArea::clickSelects()
{
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->reloadItemsBySelection("P-LAUNCH", true, 0);
    _dock->viewAsList();
    // Created after the list is loaded, so that selection changes from loading are not counted and
    // the click alone must give the one signal.
    QSignalSpy spy(map, &AIActionMapWidget::selectionChanged);
    QQuickItem *node = map->nodeForUID("L-3");
    QVERIFY(node);
    // The click needs window coordinates, so the node's centre is mapped to the scene first.
    const QPointF p = node->mapToScene(QPointF(node->width() / 2, node->height() / 2));
    QTest::mouseClick(_window, Qt::LeftButton, Qt::NoModifier, p.toPoint());
    QTRY_VERIFY(node->property("isSelected").toBool());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(map->currentUID(), QString("L-3"));
    QCOMPARE(_dock->getUIDListForSelection(), QStringList{"L-3"});
}

void TestWorkArea::reloadDuringRebuildRunsOnceAfter()
{
    // A reload asked for while nodes are made runs once after the walk.
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->reloadItemsBySelection("P-LAUNCH", true, 0);
    _dock->viewAsList();
    QSignalSpy spy(map, &AIActionMapWidget::taskmapRebuilt);
    bool asked = false;
    auto c = connect(map, &AIActionMapWidget::taskmapRebuilt, this, [&]() {});
    Q_UNUSED(c)
    QObject::connect(_dock->model(), &QAbstractItemModel::dataChanged, map, [&]() {
        // Asks just while a rebuild is running, and the flag keeps it to a single request, so the
        // reload it causes cannot ask again.
        if (map->scene()->rebuildInProgress() && !asked) {
            asked = true;
            map->reload(true);
        }
    });
    map->reload(true);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(map->nodeCount(), countRows(_dock->model(), QModelIndex(), false) + 1);
}

// Builds an independent model of the list's open tasks. It gets no parent; the test below deletes
// a model only after the map has been given the next one.
static ActionModel *projectModel(QSqlDatabase db, const QString &uid)
{
    ListQuery listQuery;
    listQuery.uid = uid;
    listQuery.completedFlag = 0;
    listQuery.reviewScope = 0;
    listQuery.minDuration = 0;
    listQuery.maxDuration = 0;
    return new ActionModel(db, listQuery);
}

void TestWorkArea::pendingCommentSurvivesModelChange()
{
    // A note edited in place is kept by task uid: replacing the model
    // before the write still writes it to that task; with the task not on
    // screen the edit stays pending and the user is told.
    AIActionMapWidget *map = _dock->mapWidget();
    ActionModel *first = projectModel(_db, "P-LAUNCH");
    map->setModel(first, false);
    const QModelIndex index = first->indexForUID("L-3", QString());
    QVERIFY(index.isValid());
    map->cachedCommentChangedByIndex(index, "new note");
    ActionModel *second = projectModel(_db, "P-LAUNCH");
    // The map is moved to the second model before the first is deleted, so it does not keep a
    // pointer to a deleted model. The index used for the edit belonged to the first one, which is
    // why the pending note has to be tied to the uid.
    map->setModel(second, false);
    delete first;
    map->saveCachedUpdate();
    QVERIFY(!map->hasPendingCommentEdit());
    QCOMPARE(second->getItemHTMLCommentForItemUID("L-3").contains("new note"), true);

    map->cachedCommentChangedByIndex(second->indexForUID("L-1", QString()), "third note");
    QSignalSpy failed(map, &AIActionMapWidget::cachedCommentSaveFailed);
    // This list does not hold L-1, so the save finds no task to write to: it signals the failure
    // once and keeps the note.
    ActionModel *other = projectModel(_db, "P-BETA");
    map->setModel(other, false);
    delete second;
    map->saveCachedUpdate();
    QCOMPARE(failed.count(), 1);
    QVERIFY(map->hasPendingCommentEdit());
    ActionModel *back = projectModel(_db, "P-LAUNCH");
    map->setModel(back, false);
    delete other;
    // No new edit is made here. The note kept from the failed save is written once a model with
    // L-1 is shown again.
    map->saveCachedUpdate();
    QVERIFY(!map->hasPendingCommentEdit());
    QVERIFY(back->getItemHTMLCommentForItemUID("L-1").contains("third note"));
}

// The lines column is handed to setNumberOfPreviewLines() and must read back unchanged, -1
// included. An empty background means that no image is set.
void TestWorkArea::taskStylesAndLooks_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("file");
    QTest::newRow("compact list") << 2 << 0 << QVariantMap() << QString() << "list-compact.png";
    QTest::newRow("expanded list") << 2 << 2 << QVariantMap{{"taskViewNodeColorMarkerStyle", 0}} << QString()
                                   << "list-expanded.png";
    QTest::newRow("square wbs, line markers") << 1 << -1
                                              << QVariantMap{{"wbsNodeBorderStyle", 2}, {"wbsViewNodeColorMarkerStyle", 1}}
                                              << QString() << "wbs-square-line.png";
    QTest::newRow("transparent rows on paper") << 2 << 0
                                               << QVariantMap{{"taskViewNodeBorderStyle", 1}, {"taskViewTextColorStyle", 1}}
                                               << "Paper" << "background-paper.png";
}

void TestWorkArea::taskStylesAndLooks()
{
    QFETCH(int, style);
    QFETCH(int, lines);
    QFETCH(QVariantMap, settings);
    QFETCH(QString, background);
    QFETCH(QString, file);
    TestEnvironment::clearSettings();
    QSettings s;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        s.setValue(it.key(), it.value());
    AIActionMapWidget *map = _dock->mapWidget();
    if (!background.isEmpty())
        map->setBackgroundFromIntegratedImage(background);
    _dock->reloadItemsBySelection("P-LAUNCH", true, 0);
    // Preview lines and style are set before the explicit reload, so the row fetched below is
    // built with both.
    map->setNumberOfPreviewLines(lines);
    map->setMapStyle(AIActionMapWidget::XA_MapStyles(style), false);
    map->reload(false);
    QCOMPARE(map->numberOfPreviewLines(), lines);
    QQuickItem *row = map->nodeForUID("L-1");
    QVERIFY(row);
    QCOMPARE(row->property("contextPillCount").toInt(), 2);
    QCOMPARE(row->property("nodeStyle").toInt(), map->nodeStyle());
    QCOMPARE(row->property("numberOfPreviewLines").toInt(), lines);
    // Gives a background image time to appear before the picture is taken; without one there is
    // nothing to wait for.
    QTest::qWait(background.isEmpty() ? 0 : 300);
    save(file);
    // The map is shared, so the plain colour is put back and the image removed with an empty name.
    map->setBackgroundColor(QColor("#f4f5f7"));
    map->setBackgroundFromIntegratedImage(QString());
    TestEnvironment::clearSettings();
}

void TestWorkArea::nextStepsShowsCalendar()
{
    // The next steps of one day show that day's calendar events above.
    QTemporaryDir dir;
    {
        // The inner block closes the file at its end, which flushes the text to disk before the
        // store reads the folder.
        const QString day = TaskFixture::today().toString("yyyyMMdd");
        QFile f(dir.filePath("team.ics"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // arg() replaces every %1, so both events fall on the fixture's today. The times are UTC,
        // from 08:00 to 13:30, and stay on that date in zones from 8 hours behind to 10 hours
        // ahead.
        f.write(QString("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Team\r\n"
                        "BEGIN:VEVENT\r\nUID:a@example\r\nDTSTAMP:20240301T080000Z\r\nDTSTART:%1T080000Z\r\n"
                        "DTEND:%1T083000Z\r\nSUMMARY:Stand-up\r\nEND:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:b@example\r\nDTSTAMP:20240301T080000Z\r\nDTSTART:%1T120000Z\r\n"
                        "DTEND:%1T133000Z\r\nSUMMARY:Lunch with the printers\r\nLOCATION:Cafe\r\nEND:VEVENT\r\n"
                        "END:VCALENDAR\r\n").arg(day).toUtf8());
    }
    XACalendarStore store(dir.path());
    // Waits only if loading is still under way; after it has finished the signal would not come
    // again and the wait would run its full 60 seconds.
    if (store.isLoading()) {
        QSignalSpy loaded(&store, &XACalendarStore::loadFinished);
        QVERIFY(loaded.wait(60000));
    }
    // The second hook hands out a pointer to the local store, so the hooks have to be replaced
    // before the store goes out of scope, as the last line of the test does.
    setCalendarAccessHooks({[]() {}, [&store]() -> void * { return &store; }});
    TaskFixture::task(_db, "L-5", "P-LAUNCH", "Call the printers", {{"review_dt", TaskFixture::at(0, 14, 0)}});
    AIActionMapWidget *map = _dock->mapWidget();
    _dock->reloadItemsBySelection("INTERNAL REVIEW NEXT STEPS", true, 0);
    _dock->viewAsList();
    map->pickerbarCalendarSelectionChanged(TaskFixture::today().toString("yyyy-MM-dd"));
    // Waits for the preview item to exist first, because the next check reads a property through
    // that pointer.
    QTRY_VERIFY(AIActionMapWidgetTestAccess::calendarPreview(map));
    QTRY_COMPARE(AIActionMapWidgetTestAccess::calendarPreview(map)->property("eventCount").toInt(), 2);
    QVERIFY(map->nodeForUID("L-5"));
    save("nextsteps-calendar.png");
    // An empty date takes the chosen calendar day away again.
    map->pickerbarCalendarSelectionChanged(QString());
    setCalendarAccessHooks({[]() {}, []() -> void * { return nullptr; }});
}

// Supplies the entry point that runs the tests. The moc include after it is needed because the
// classes with Q_OBJECT are defined in a .cpp file.
QUENMARK_TEST_MAIN(TestWorkArea)
#include "tst_workarea.moc"
#include <QLine>
