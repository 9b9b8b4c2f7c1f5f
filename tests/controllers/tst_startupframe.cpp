// Start-up order of the main window: the window is built while hidden and
// shows once the Inbox's rows exist, before the library has counted its
// tasks; the counts then fill in with the values a fresh load gives.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "ui/AIQuickAddInspector.h"

#include "controllers/mainwindow/MainWindowLook.h"
#include "models/ProjectListModel.h"

#include <QPalette>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>

namespace {

// Every row of a library model, depth first: uid, name and count.
QStringList libraryRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList out;
    if (!model)
        return out;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << QStringLiteral("%1|%2|%3")
                   .arg(index.data(ProjectListModel::UIDRole).toString(),
                        index.data(ProjectListModel::NameRole).toString(),
                        index.data(ProjectListModel::CountRole).toString());
        out << libraryRows(model, index);
    }
    return out;
}

// Every row of the task list, depth first: title and uid.
QStringList taskRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList out;
    if (!model)
        return out;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << index.data(Qt::DisplayRole).toString() + QLatin1Char('|')
                   + model->index(row, 2, parent).data(Qt::DisplayRole).toString();
        out << taskRows(model, index);
    }
    return out;
}

} // namespace

class TestStartupFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LibraryFixture::registerModelTypes(); }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        dropSettingsCaches();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The window shows with the library loaded once but not yet counted
    // and the Inbox's rows made; after start-up the library, its counts
    // and the Inbox list are those of a fresh load.
    void windowShowsBeforeTheCountsThenTheyFillIn()
    {
        QVERIFY(m_window.start());
        struct Seen
        {
            bool shown = false;
            int libraryRowsWhenShown = -1;
            int libraryLoadsWhenShown = -1;
            QString projectCountWhenShown = QStringLiteral("unread");
            QStringList inboxNodesWhenShown;
        } seen;
        QObject::connect(m_window.root, &QWindow::visibleChanged, m_window.root, [&](bool visible) {
            if (!visible || seen.shown)
                return;
            seen.shown = true;
            AIActionMapWidget *map = m_window.map();
            ProjectListModel *projects = map ? map->projectModel() : nullptr;
            seen.libraryRowsWhenShown = projects ? projects->rowCount() : 0;
            seen.libraryLoadsWhenShown = projects ? projects->loadCount() : 0;
            if (projects)
                seen.projectCountWhenShown =
                    projects->indexForUID("pA").data(ProjectListModel::CountRole).toString();
            for (const char *uid : {"t7", "t8"})
                if (m_window.node(QLatin1String(uid)))
                    seen.inboxNodesWhenShown << QLatin1String(uid);
        });
        QSignalSpy listDrawn(m_window.controller, &MainWindowQMLIntegrated::firstListDrawn);
        QSignalSpy frameDrawn(m_window.controller, &MainWindowQMLIntegrated::firstFrameDrawn);
        QVERIFY(m_window.waitStarted());

        QVERIFY(seen.shown);
        QVERIFY(seen.libraryRowsWhenShown > 0);
        QCOMPARE(seen.libraryLoadsWhenShown, 1);
        QCOMPARE(seen.projectCountWhenShown, QString());
        // The Inbox's open tasks.
        QCOMPARE(seen.inboxNodesWhenShown, QStringList({"t7", "t8"}));
        QTRY_COMPARE_WITH_TIMEOUT(listDrawn.count(), 1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(frameDrawn.count(), 1, 60000);

        AIActionMapWidget *map = m_window.map();
        QVERIFY(map);
        ProjectListModel *projects = map->projectModel();
        ProjectListModel *contexts = map->contextModel();
        ProjectListModel *focus = map->focusModel();
        QVERIFY(projects && contexts && focus);
        // One load each, with the fixture's counts.
        QCOMPARE(projects->loadCount(), 1);
        QCOMPARE(projects->indexForUID("pA").data(ProjectListModel::CountRole).toString(), QStringLiteral("2"));
        QCOMPARE(projects->indexForUID("pA1").data(ProjectListModel::CountRole).toString(), QStringLiteral("1"));
        QCOMPARE(projects->indexForUID("pB").data(ProjectListModel::CountRole).toString(), QStringLiteral("1"));
        QCOMPARE(contexts->indexForUID("cH").data(ProjectListModel::CountRole).toString(), QStringLiteral("1"));
        QCOMPARE(contexts->indexForUID("cO").data(ProjectListModel::CountRole).toString(), QStringLiteral("1"));

        const QStringList projectRows = libraryRows(projects);
        const QStringList contextRows = libraryRows(contexts);
        const QStringList focusRows = libraryRows(focus);
        const QStringList inboxRows = taskRows(m_window.model());
        QVERIFY(!projectRows.isEmpty());
        QVERIFY(!contextRows.isEmpty());
        QVERIFY(!focusRows.isEmpty());
        QCOMPARE(inboxRows.size(), 2);

        // A fresh load of everything gives the same rows and counts.
        map->reloadLibrary();
        QCOMPARE(libraryRows(projects), projectRows);
        QCOMPARE(libraryRows(contexts), contextRows);
        QCOMPARE(libraryRows(focus), focusRows);
        m_window.controller->goToInbox();
        QTRY_COMPARE(taskRows(m_window.model()), inboxRows);
    }

    // The window's first frame shows it finished: when it shows, the
    // controllers, the menu bar, toolbar, library and the work area are
    // there (the work area's empty stand-in hidden), and every one of them
    // is there when start-up ends. The pickers, the dialogs and the hidden
    // panes and pages are made when first asked for: none before the list
    // is drawn, nor when start-up ends.
    void windowShowsFinishedThenEverythingIsThere()
    {
        QVERIFY(m_window.start());
        const QStringList madeOnDemand = {
            "actionBarActionPicker", "sortProjectsPicker", "sortContextsPicker", "librarySectionHeaderPicker",
            "scopeBarPicker", "swimlaneActionPicker", "dashboardPanelActionPicker", "detailsProjectAutomatePicker",
            "detailsContextAutomatePicker", "actionBarViewStylePicker", "actionBarGroupStylePicker",
            "actionBarColumnStylePicker", "actionBarViewScalePicker", "actionBarViewFilterPicker",
            "manageCloudPicker", "ribbonFullMenuPicker", "ribbonTaskStylePicker", "ribbonTaskFilterPicker",
            "ribbonAutomatePicker", "ribbonImportPicker", "ribbonSharePicker", "ribbonOverflowPicker",
            "inspectorTaskOptionsPicker", "inspectorAddAttachmentPicker", "inspectorAttachmentOptionsPicker",
            "inspectorDurationWheels", "messageDialog", "inputDialog", "ratingDialog", "workProgressOverlay",
            "mapExtPSInspectorDetails", "mapExtCSInspectorDetails", "authorizePicker",
            "mapExtDashboardInspectorDetails", "mapExtRibbonBackstage", "cloudPickerLayer", "cloudLoginPicker",
            "cloudSharePicker"};
        const QStringList madeLater = {"mainToolBar", "mainMenuBar", "libraryAddMenu", "mapLayoutItem"};
        // Not made with the Inbox drawn: the dialogs, the work area's hidden
        // panes, the backstage and the cloud pages (made when asked for); the
        // quick-add window and popover, the tray icon and the badge (made
        // right after).
        const QStringList madeAfterTheList = {"messageDialog", "inputDialog", "ratingDialog", "workProgressOverlay",
                                              "mapExtPSInspectorDetails", "mapExtCSInspectorDetails",
                                              "authorizePicker", "mapExtDashboardInspectorDetails",
                                              "mapExtRibbonBackstage", "cloudPickerLayer", "cloudLoginPicker",
                                              "cloudSharePicker", "mapExtButtonFilterBar", "mapSearchOptionsRow"};
        // Hidden at the first frame and made with the work area's later
        // parts: the filter bar's buttons and the search options.
        const QStringList madeWithTheLaterParts = {"mapExtButtonFilterBar", "mapSearchOptionsRow"};
        struct Seen
        {
            bool shown = false;
            bool controllers = false;
            bool placeholderShown = true;
            bool workAreaShown = false;
            bool libraryShown = false;
            QStringList notYetMade;
            bool listDrawn = false;
            QStringList madeWithTheList;
            QStringList pickersWithTheList;
        } seen;
        QObject::connect(m_window.controller, &MainWindowQMLIntegrated::firstListDrawn, m_window.root, [&]() {
            seen.listDrawn = true;
            for (const QString &name : madeOnDemand)
                if (m_window.root->findChild<QObject *>(name))
                    seen.pickersWithTheList << name;
            for (const QString &name : madeAfterTheList)
                if (m_window.root->findChild<QObject *>(name))
                    seen.madeWithTheList << name;
            if (m_window.controller->desktop()->quickAddWindow())
                seen.madeWithTheList << QStringLiteral("quick-add window");
            if (m_window.controller->desktop()->quickAddPopover())
                seen.madeWithTheList << QStringLiteral("quick-add popover");
            if (m_window.controller->desktop()->appBadge())
                seen.madeWithTheList << QStringLiteral("badge");
        }, Qt::DirectConnection);
        QObject::connect(m_window.root, &QWindow::visibleChanged, m_window.root, [&](bool visible) {
            if (!visible || seen.shown)
                return;
            seen.shown = true;
            seen.controllers = m_window.controller->actionDockWidget() != nullptr;
            QQuickItem *placeholder = m_window.item("workAreaPlaceholder");
            seen.placeholderShown = placeholder && placeholder->isVisible() && placeholder->width() > 0;
            QQuickItem *workArea = m_window.item("mapLayoutItem");
            // (Laid out with the window's first frame.)
            seen.workAreaShown = workArea && workArea->isVisible();
            QQuickItem *library = m_window.item("projectDock_");
            seen.libraryShown = library && library->isVisible() && library->width() > 0;
            for (const QString &name : madeLater)
                if (!m_window.root->findChild<QObject *>(name))
                    seen.notYetMade << name;
        });
        QVERIFY(m_window.waitStarted());

        QVERIFY(seen.shown);
        QVERIFY(seen.controllers);
        QVERIFY(!seen.placeholderShown);
        QVERIFY(seen.workAreaShown);
        QVERIFY(seen.libraryShown);
        QCOMPARE(seen.notYetMade, QStringList());
        QVERIFY(seen.listDrawn);
        QCOMPARE(seen.madeWithTheList, QStringList());
        QCOMPARE(seen.pickersWithTheList, QStringList());
        for (const QString &name : madeOnDemand)
            QVERIFY2(!m_window.root->findChild<QObject *>(name), qPrintable(name));

        for (const QString &name : madeLater)
            QVERIFY2(m_window.root->findChild<QObject *>(name), qPrintable(name));
        for (const QString &name : madeWithTheLaterParts)
            QTRY_VERIFY2_WITH_TIMEOUT(m_window.root->findChild<QObject *>(name), qPrintable(name), 60000);
        QVERIFY(m_window.controller->actionDockWidget());
        QVERIFY(m_window.controller->desktop()->appBadge());
        // The quick-add window and popover come when first asked for.
        QVERIFY(!m_window.controller->desktop()->quickAddWindow());
        QVERIFY(!m_window.controller->desktop()->quickAddPopover());
        m_window.controller->showQuickAddWindow();
        QVERIFY(m_window.controller->desktop()->quickAddWindow());
        QTRY_VERIFY_WITH_TIMEOUT(m_window.controller->desktop()->quickAddWindow()->isVisible(), 60000);
        m_window.controller->desktop()->quickAddWindow()->hide();
        QQuickItem *workArea = m_window.item("mapLayoutItem");
        QVERIFY(workArea && workArea->isVisible() && workArea->width() > 0);
        QVERIFY(!m_window.item("workAreaPlaceholder")->isVisible());
        // The dialogs answer through the window's functions as before.
        QVERIFY(QMetaObject::invokeMethod(m_window.root, "prepMessageDialog", Q_ARG(QVariant, "T"),
                                          Q_ARG(QVariant, "Heading"), Q_ARG(QVariant, ""), Q_ARG(QVariant, "")));
        QCOMPARE(m_window.root->findChild<QObject *>("messageDialog")->property("heading").toString(),
                 QStringLiteral("Heading"));
        // The hidden panes and pages come when first asked for.
        struct Asked { const char *function; QStringList made; };
        const QList<Asked> asked = {
            {"libraryOverlays", {"mapExtPSInspectorDetails", "mapExtCSInspectorDetails", "authorizePicker"}},
            {"cloudPickers", {"cloudPickerLayer", "cloudLoginPicker", "cloudSharePicker"}},
            {"ribbonBackstage", {"mapExtRibbonBackstage"}},
            {"showDashboardSettingsOverlay", {"mapExtDashboardInspectorDetails"}},
            {"hideDashboardSettingsOverlay", {"mapExtDashboardInspectorDetails"}}};
        for (const Asked &a : asked) {
            QVERIFY2(QMetaObject::invokeMethod(workArea, a.function), a.function);
            for (const QString &name : a.made)
                QVERIFY2(m_window.root->findChild<QObject *>(name), qPrintable(name));
        }
        // The library's add menu opens from its button with the tab's
        // commands and its own four.
        QObject *addMenu = m_window.root->findChild<QObject *>("libraryAddMenu");
        QVERIFY(QMetaObject::invokeMethod(m_window.root->findChild<QObject *>("libraryAddMenuButton"), "clicked"));
        QTRY_VERIFY(addMenu->property("opened").toBool());
        QStringList entries;
        for (int i = 0; i < addMenu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(addMenu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            entries << (entry ? entry->property("text").toString() : QString());
        }
        QVERIFY2(entries.size() > 5, qPrintable(entries.join('|')));
        QCOMPARE(entries.mid(entries.size() - 5),
                 QStringList({"New Folder", "", "Expand All", "Expand Active", "Collapse All"}));
    }

    // A day list shown before the work area's later parts are made (right
    // after the first list is drawn) makes the filter bar's buttons at once:
    // with the list's day chosen and the bar look set before they
    // existed. What the bar is told before then (a position, hidden) it
    // keeps without making them.
    void dayListShowsItsBarBeforeTheLaterParts()
    {
        QVERIFY(m_window.start());
        struct Seen
        {
            bool listDrawn = false;
            bool laterPartsBefore = true;
            bool madeBefore = true;
            int positionKept = -2;
            bool madeBeforeShown = true;
            bool shown = false;
            bool laterPartsWhenShown = true;
            int shownPosition = -2;
            int reportedPosition = -2;
            bool expandable = false;
            bool dark = false;
            int background = -1;
            qreal barHeight = 0;
            qreal wrapperHeight = -1;
        } seen;
        QObject::connect(m_window.controller, &MainWindowQMLIntegrated::firstListDrawn, m_window.root, [&]() {
            seen.listDrawn = true;
            QQuickItem *workArea = m_window.item("mapLayoutItem");
            QQuickItem *wrapper = m_window.item("mapFilterBar");
            if (!workArea || !wrapper)
                return;
            seen.laterPartsBefore = workArea->property("laterPartsLoaded").toBool();
            seen.madeBefore = m_window.item("mapExtButtonFilterBar") != nullptr;
            QMetaObject::invokeMethod(wrapper, "setFilterBarPickerSelection", Q_ARG(QVariant, 3));
            QVariant position;
            QMetaObject::invokeMethod(wrapper, "filterBarPickerSelection", Q_RETURN_ARG(QVariant, position));
            seen.positionKept = position.toInt();
            QMetaObject::invokeMethod(wrapper, "hideFilterBar");
            // The bar's look chosen now: dark and solid.
            QSettings().setValue("dateTimeSelectorUIStyle", 5);
            m_window.map()->loadFilterBarUIBackgroundStyle();
            m_window.map()->loadFilterBarUIStyle();
            seen.madeBeforeShown = m_window.item("mapExtButtonFilterBar") != nullptr;
            // The list of today, as the library shows it.
            m_window.dock()->reloadItemsBySelection("INTERNAL REVIEW TODAY", true, 0, 0, -1, QString(), 0);
            QQuickItem *bar = m_window.item("mapExtButtonFilterBar");
            seen.shown = wrapper->isVisible() && bar;
            seen.laterPartsWhenShown = workArea->property("laterPartsLoaded").toBool();
            if (!bar)
                return;
            seen.shownPosition = bar->property("currentIndex").toInt();
            seen.reportedPosition = m_window.map()->pickerbarSelection();
            seen.expandable = bar->property("isExpandable").toBool();
            seen.dark = bar->property("filterBarDarkUIStyle").toBool();
            seen.background = bar->property("backgroundCode").toInt();
            seen.barHeight = bar->height();
            seen.wrapperHeight = wrapper->height();
        }, Qt::DirectConnection);
        QVERIFY(m_window.waitStarted());
        QSettings().remove("dateTimeSelectorUIStyle");

        QVERIFY(seen.listDrawn);
        QVERIFY(!seen.laterPartsBefore);
        QVERIFY(!seen.madeBefore);
        QCOMPARE(seen.positionKept, 3);
        QVERIFY(!seen.madeBeforeShown);
        QVERIFY(seen.shown);
        QVERIFY(!seen.laterPartsWhenShown);
        QCOMPARE(seen.shownPosition, 5);   // today
        QCOMPARE(seen.reportedPosition, 5);
        QVERIFY(seen.expandable);
        QVERIFY(seen.dark);
        QCOMPARE(seen.background, 1);
        QVERIFY(seen.barHeight > 0);
        QCOMPARE(seen.wrapperHeight, seen.barHeight);

        // The bar stays as made once the later parts come; its buttons show
        // the choice and a press chooses another day.
        QQuickItem *bar = m_window.item("mapExtButtonFilterBar");
        QVERIFY(bar);
        QVERIFY(m_window.item("mapLayoutItem")->property("laterPartsLoaded").toBool());
        QVERIFY(m_window.item("mapFilterBar")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("filterBarButton5") && m_window.item("filterBarButton6"), 60000);
        QVERIFY(m_window.item("filterBarButton5")->property("selected").toBool());
        QVERIFY(!m_window.item("filterBarButton6")->property("selected").toBool());
        QMetaObject::invokeMethod(bar, "choose", Q_ARG(QVariant, 6));
        QCOMPARE(m_window.map()->pickerbarSelection(), 6);
        QCOMPARE(m_window.item("mapFilterBar")->property("currentIndex").toInt(), 6);
        QVERIFY(m_window.item("filterBarButton6")->property("selected").toBool());
        // The calendar opened from the bar is kept by the bar and closed by
        // the controller's request.
        QMetaObject::invokeMethod(m_window.item("filterBarExpandButton"), "clicked");
        QVERIFY(m_window.item("mapFilterBar")->property("isExpanded").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(m_window.item("mapExtBarCalendarPicker")
                                     && m_window.item("mapExtBarCalendarPicker")->isVisible(), 60000);
        QMetaObject::invokeMethod(m_window.item("mapFilterBar"), "collapseFilterBar", Q_ARG(QVariant, false),
                                  Q_ARG(QVariant, QString()));
        QVERIFY(!bar->property("isExpanded").toBool());
        QVERIFY(!m_window.item("mapExtBarCalendarPicker")->isVisible());
    }

    // The window shows the stored look from its first frame: its colour and
    // dark style follow the style setting through the look the window's
    // QML binds to, and unavailable controls keep a readable text.
    void firstFrameHasTheStoredLook_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("uiStyle");
        QTest::newRow("light") << 1 << QColor("white") << 0;
        QTest::newRow("dark") << 5 << QColor("#303d4b") << 1;
        QTest::newRow("other") << 3 << QColor("#efefef") << 0;
    }

    void firstFrameHasTheStoredLook()
    {
        QFETCH(int, style);
        QFETCH(QColor, colour);
        QFETCH(int, uiStyle);
        QVERIFY(m_window.start());
        // No style stored: the dark look (style 2) from the first frame on.
        QColor shownColour;
        QObject::connect(m_window.root, &QWindow::visibleChanged, m_window.root, [&](bool visible) {
            if (visible && !shownColour.isValid())
                shownColour = m_window.root->color();
        });
        QVERIFY(m_window.waitStarted());
        QCOMPARE(shownColour, QColor("#303d4b"));
        QCOMPARE(m_window.root->property("uiStyle").toInt(), 1);
        const QPalette palette = m_window.root->property("palette").value<QPalette>();
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor("#545a66"));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor("#545a66"));

        QSettings().setValue("displayLibraryUIWindowsStyleV5Selection", style);
        QSettings().setValue("displayUIBackgroundColorCode5Selection", "#123456");
        m_window.controller->displaySettingsChanged();
        QCOMPARE(m_window.root->color(), colour);
        QCOMPARE(m_window.root->property("uiStyle").toInt(), uiStyle);
        m_window.controller->look()->applyStoredLook();
        QCOMPARE(m_window.root->property("workAreaColor").value<QColor>(), QColor("#123456"));
        QCOMPARE(m_window.root->color(), colour);
    }

    // An Inbox longer than the window: its first frame is drawn with the
    // rows in view, not the whole list; rows further down are there when
    // scrolled to. The rows made before the first frame reach the view's
    // foot and end within the window's height (the view, not yet laid out
    // when they are made, is never taller than its window).
    void rowsBeyondTheViewFollowTheFirstFrame()
    {
        QVERIFY(m_window.start());
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
        db.transaction();
        for (int i = 0; i < 300; ++i)
            LibraryFixture::task(db, QStringLiteral("long%1").arg(i, 3, 10, QLatin1Char('0')), "GLOBAL INBOX");
        QVERIFY(db.commit());
        int madeAtFirstFrame = -1;
        QObject::connect(m_window.root, &QQuickWindow::frameSwapped, m_window.root, [&]() {
            if (madeAtFirstFrame < 0 && m_window.map())
                madeAtFirstFrame = m_window.map()->madeNodes().size();
        }, Qt::DirectConnection);
        // Right before the first frame's scene is taken (the window laid
        // out): the view's height and the foot of the lowest row made.
        qreal viewHeight = -1, lowestRowFoot = -1, rowHeight = 0;
        QObject::connect(m_window.root, &QQuickWindow::afterAnimating, m_window.root, [&]() {
            AIActionMapWidget *map = m_window.map();
            QQuickItem *flick = map ? map->findSceneItem(QStringLiteral("mapScrollView")) : nullptr;
            if (viewHeight >= 0 || !flick || !m_window.root->isVisible() || map->madeNodes().isEmpty())
                return;
            viewHeight = flick->height();
            for (QQuickItem *node : map->madeNodes()) {
                lowestRowFoot = qMax(lowestRowFoot, node->y() + node->height());
                rowHeight = qMax(rowHeight, node->height());
            }
        });
        QVERIFY(m_window.waitStarted());
        QTRY_VERIFY_WITH_TIMEOUT(viewHeight >= 0, 60000);
        QVERIFY2(viewHeight > 0 && lowestRowFoot >= viewHeight,
                 qPrintable(QStringLiteral("%1 %2").arg(viewHeight).arg(lowestRowFoot)));
        QVERIFY2(lowestRowFoot <= m_window.root->height() + 2 * rowHeight,
                 qPrintable(QStringLiteral("%1 %2").arg(m_window.root->height()).arg(lowestRowFoot)));
        QTRY_VERIFY_WITH_TIMEOUT(madeAtFirstFrame >= 0, 60000);
        AIActionMapWidget *map = m_window.map();
        QVERIFY(map);
        QVERIFY2(map->nodeCount() > 300, qPrintable(QString::number(map->nodeCount())));
        // The rows in view were there for the first frame.
        QVERIFY2(madeAtFirstFrame > 5, qPrintable(QString::number(madeAtFirstFrame)));
        QVERIFY(m_window.node(QStringLiteral("long000")));
        QVERIFY2(madeAtFirstFrame < map->nodeCount() / 2, qPrintable(QString::number(madeAtFirstFrame)));
        // Rows further down get their nodes when scrolled to.
        QQuickItem *flick = map->findSceneItem(QStringLiteral("mapScrollView"));
        QVERIFY(flick);
        QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(2 * flick->height())));
        QTRY_VERIFY_WITH_TIMEOUT(map->madeNodes().size() > madeAtFirstFrame, 60000);
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestStartupFrame)
#include "tst_startupframe.moc"
