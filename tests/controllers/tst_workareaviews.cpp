// The work area's view switching, the action bar's pickers, the command
// buttons, the bar looks, the help overlay and the date pickers, on the
// real main window. Under X it also saves help-overlay.png,
// bars-pickers.png and the inspector's pickers (inspector-*.png) in the
// working folder.
#include "MainWindowHarness.h"

#include "controllers/bars/DatePickersController.h"
#include "controllers/bars/WorkAreaBarsController.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/PickerActionObject.h"

#include <QQmlComponent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The connection is looked up by name on each call, so the tests hold no database handle of their
// own between two queries.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// The column name goes into the text with arg() because SQL cannot bind an identifier; the uid is
// bound. A failed query and a missing row both give an invalid QVariant, and isNull() is true for
// that as well as for a NULL column. A check for null therefore says nothing about whether the row
// exists.
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Works as field() does, but on the projects' table, with the same result for a missing row and an
// empty column.
QVariant projectField(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiprojects where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Reads the picker entries through the property system, so the tests need not know their class.
// The order is kept, and an entry without the property gives an empty string, so positions and
// size still match the picker's list.
QStringList actions(const QList<QObject *> &list)
{
    QStringList out;
    for (QObject *o : list)
        out << o->property("action").toString();
    return out;
}
} // namespace

// Qt Test runs the private slots as tests and calls init() and cleanup() around each data row, so
// no row sees the window of the row before. A slot ending in _data only supplies the rows for the
// slot of the same name. The helpers at the end stay outside the slots section, otherwise they
// would be run as tests too.
class TestWorkAreaViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the model types are registered by the time a window
    // is opened.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        // The responder returns 1 whatever the text and the choices, so a question raised during a
        // test is answered at once and does not wait for a user.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        // Tests change the language and the default locale in passing. They are put back here,
        // because cleanup() also runs after a failed test and later checks compare English names
        // such as "Sunday" and "December".
        _activeLocale.clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The warnings are copied before the window closes and checked only afterwards. QVERIFY2
        // returns from the function when it fails, so checking first would leave the window open
        // for the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- View switching ----------------------------------------------------------------

    void viewSwitchRemembersTheView_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("slot");
        // The view as the map numbers it. The settings use another numbering, given in the code
        // column: WBS is map style 1 but is stored as 3, the dashboard's list is style 3 and is
        // stored as 1, while kanban is 4 in both.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("key");     // the remembered code's setting, "" for none
        QTest::addColumn<int>("code");
        QTest::newRow("kanban on the inbox") << "GLOBAL INBOX" << 0 << "viewAsKanban" << 4
                                             << "taskViewDefaultStyleForInboxRemember" << 4;
        QTest::newRow("Gantt on a project") << "pA" << 0 << "viewAsGantt" << 6
                                            << "taskViewDefaultStyleForProjectsRemember" << 6;
        QTest::newRow("WBS on a joined project") << "sZ" << 3 << "viewAsWBS" << 1
                                                 << "taskViewDefaultStyleForProjectsRemember" << 3;
        // A context has no remembered view, so the row leaves the key empty and the test then
        // checks that neither of the two settings was written.
        QTest::newRow("diagram on a context stores nothing") << "cH" << 1 << "viewAsMindMap" << 0 << "" << 0;
        QTest::newRow("list on the dashboard") << "INTERNAL PROJECT DASHBOARD" << 0 << "viewAsList" << 3
                                               << "taskViewDefaultStyleForProjectsRemember" << 1;
        QTest::newRow("matrix on a project") << "pB" << 0 << "viewAsEisenhower" << 5
                                             << "taskViewDefaultStyleForProjectsRemember" << 5;
    }

    void viewSwitchRemembersTheView()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(QString, slot);
        QFETCH(int, style);
        QFETCH(QString, key);
        QFETCH(int, code);
        load(uid, loadFlag);
        AIActionMapWidget *map = m_window.map();
        // Both settings are removed after the load and before the switch, so whatever is found
        // later was written by the switch itself.
        QSettings().remove("taskViewDefaultStyleForInboxRemember");
        QSettings().remove("taskViewDefaultStyleForProjectsRemember");
        // The spy is made after the load, so it counts only the signal of the switch under test.
        QSignalSpy switched(map, &AIActionMapWidget::actionListDisplayTypeChanged);
        // The slot is called by its name from the data row, without arguments, so its default
        // scale applies. invokeMethod returns false when there is no such slot, so a misspelled
        // row fails here and not in a later comparison.
        QVERIFY(QMetaObject::invokeMethod(map, slot.toLatin1().constData()));
        QCOMPARE(int(map->mapStyle()), style);
        QCOMPARE(switched.count(), 1);
        if (key.isEmpty()) {
            QVERIFY(!QSettings().contains("taskViewDefaultStyleForInboxRemember"));
            QVERIFY(!QSettings().contains("taskViewDefaultStyleForProjectsRemember"));
            return;
        }
        // The stored number is the settings' code, not the map style: after viewAsWBS on the
        // joined project this reads 3, although mapStyle() is 1.
        QCOMPARE(QSettings().value(key).toInt(), code);
        // With "remember" chosen, the next load of the list comes back in that view.
        QSettings().setValue("taskViewDefaultStyleForInbox", 0);
        QSettings().setValue("taskViewDefaultStyleForProjects", 0);
        // The project rows ask about pC, a project none of them loaded, which shows that the view
        // is remembered for projects as a group and not for the single list. The WBS row thus
        // stores 3 and gets style 1 back for pC. The dashboard is left out because its list has a
        // style number of its own.
        if (uid != QLatin1String("INTERNAL PROJECT DASHBOARD"))
            QCOMPARE(int(m_window.dock()->defaultViewStyleForProject(uid == "GLOBAL INBOX" ? uid : QString("pC"))), style);
    }

    void viewSwitchScaleAndReload()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        map->viewAsMindMap(0.25);
        QCOMPARE(map->scaleFactor(), 0.25);
        map->viewAsList(-1);
        map->viewAsMindMap(0.2);   // below the smallest scale: the diagram's remembered one
        QCOMPARE(map->scaleFactor(), 0.25);
        // The diagram and the WBS each keep their own scale, while the list goes back to 1.0 when
        // called without one. WBS at 0.6, then the list at 1.0, then WBS without a scale gives 0.6
        // again.
        map->viewAsWBS(0.6);
        map->viewAsList();
        QCOMPARE(map->scaleFactor(), 1.0);
        map->viewAsWBS();
        QCOMPARE(map->scaleFactor(), 0.6);

        // Leaving the board for a tree view reads the rows again; leaving it
        // for the matrix does not.
        QSignalSpy resets(m_window.dock()->model(), &QAbstractItemModel::modelReset);
        // The map is put on the board before each switch, because only the view being left decides
        // whether the rows are read again. The count stays 0 after the matrix and becomes 1 after
        // the list.
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
        map->viewAsEisenhower();
        QCOMPARE(resets.count(), 0);
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
        map->viewAsList();
        QCOMPARE(resets.count(), 1);
        // From the list to the diagram the board is not involved, so the count stays at 1.
        map->viewAsMindMap();
        QCOMPARE(resets.count(), 1);
        // The redraw follows 50 ms later, once per switch. The redraws of
        // the switches above run first (slow under load).
        QSignalSpy earlier(map, &AIActionMapWidget::taskmapRebuilt);
        // Waits for a quiet stretch before counting: each round clears the spy and then listens
        // for 250 ms, and the loop ends at the first round without a redraw. Twenty rounds limit
        // the wait to about five seconds.
        for (int i = 0; i < 20; ++i) {
            earlier.clear();
            QTest::qWait(250);
            if (earlier.isEmpty())
                break;
        }
        // A new spy starts at zero. It is still zero right after the two calls, since the redraw
        // comes from a timer that needs the event loop. Then exactly two must arrive, one for each
        // call, even though the second call asks for the view already shown.
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->viewAsList();
        map->viewAsList();
        QCOMPARE(rebuilt.count(), 0);
        QTRY_COMPARE(rebuilt.count(), 2);
        // QTRY_COMPARE stops as soon as the count is 2, so this further wait, five times the
        // redraw's delay, is what would reveal a third redraw.
        QTest::qWait(250);
        QCOMPARE(rebuilt.count(), 2);
    }

    // The ribbon's view buttons, pressed with the mouse: list, diagram, WBS,
    // kanban board and urgency/importance matrix.
    void ribbonViewButtons()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        // The numbers are map styles and also the ends of the buttons' object names: 4 is the
        // board, 5 the matrix, 0 the diagram, 1 the WBS and 2 the list. Neighbours in the list
        // differ, so a click has to change the style left by the click before.
        for (int style : {4, 5, 0, 1, 2}) {
            QQuickItem *button = m_window.item(qPrintable(QStringLiteral("ribbonViewButton%1").arg(style)));
            QVERIFY2(button && button->isVisible(), qPrintable(QString::number(style)));
            // mouseClick on a window expects window coordinates, so the button's centre is mapped
            // from its own coordinates to the scene first.
            const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QTRY_COMPARE(int(map->mapStyle()), style);
            // The button's highlight is a property of its own and is waited for separately, after
            // the map has taken the style.
            QTRY_VERIFY(button->property("current").toBool());
        }
    }

    // ---- Pickers -------------------------------------------------------------------------

    void pickerLists()
    {
        // No list is loaded here, so the pickers answer for what the window shows when it opens.
        // The lists are compared with their order, which is the order the user sees.
        AIActionMapWidget *map = m_window.map();
        QCOMPARE(actions(map->actionBarViewStylesForSelection()),
                 (QStringList{"VIEW_LIST", "VIEW_DIAGRAM", "VIEW_WBS", "VIEW_KANBAN"}));
        QCOMPARE(actions(map->actionBarGroupingStylesForSelection()),
                 (QStringList{"GROUPING_UNGROUPED", "GROUPING_BY_PROJECT"}));
        QCOMPARE(actions(map->actionBarColumnStylesForSelection()).size(), 7);
        QCOMPARE(actions(map->actionBarViewScalesForSelection()),
                 (QStringList{"SCALE_0.50", "SCALE_0.70", "SCALE_0.80", "SCALE_1.00", "SCALE_1.25", "SCALE_1.50", "SCALE_2.00"}));
        // The entries carry a label to show and an option beside the action code. The first sort
        // entry has a label but no option.
        const QList<QObject *> sort = map->actionBarViewFilterForSelection();
        QCOMPARE(sort.first()->property("label").toString(), QStringLiteral("Important"));
        QCOMPARE(sort.first()->property("option").toString(), QString());
    }

    void columnAndZoomPickers_data()
    {
        QTest::addColumn<QString>("action");
        // Expected column style after the pick. The style depends on the whole code and not only
        // on the number of columns: COL2_50 gives 2, but COL2_100 gives 4.
        QTest::addColumn<int>("column");   // -1: the column style stays
        QTest::addColumn<double>("scale");
        QTest::newRow("COL1_100") << "COL1_100" << 1 << 1.0;
        QTest::newRow("COL2_50") << "COL2_50" << 2 << 0.5;
        QTest::newRow("COL2_100") << "COL2_100" << 4 << 1.0;
        QTest::newRow("COL3_80") << "COL3_80" << 6 << 0.8;
        QTest::newRow("SCALE_0.70") << "SCALE_0.70" << -1 << 0.7;
        // 0.90 is missing from the scales that pickerLists() expects, yet the setter applies it:
        // the list offered to the user does not limit which codes are accepted.
        QTest::newRow("SCALE_0.90 (not offered)") << "SCALE_0.90" << -1 << 0.9;
        QTest::newRow("SCALE_2.00") << "SCALE_2.00" << -1 << 2.0;
    }

    void columnAndZoomPickers()
    {
        QFETCH(QString, action);
        QFETCH(int, column);
        QFETCH(double, scale);
        load("pA");
        AIActionMapWidget *map = m_window.map();
        // The start scale of 1.5 is not the result of any row, so a pick that did nothing would be
        // noticed. A column code sets the scale too: COL3_80 has to give 0.8.
        map->setScaleFactor(1.5, false);
        const int before = map->columnStyle();
        if (column > 0)
            map->actionBarColumnStylesForSelectionChanged(action, QString());
        else
            map->actionBarViewScalesForSelectionChanged(action);
        // The zoom rows carry -1 and are compared with the column style noted before the pick, so
        // a zoom must leave the columns alone.
        QCOMPARE(map->columnStyle(), column > 0 ? column : before);
        QCOMPARE(map->scaleFactor(), scale);
    }

    void sortAndGroupingPickers()
    {
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        QSignalSpy sort(map, &AIActionMapWidget::taskSortOrderChanged);
        // Six known codes and one unknown. The known ones emit 0 to 5 in this order, and the
        // unknown one falls back to 0, which is the order of SORT_FLAGGED.
        const QStringList codes{"SORT_FLAGGED", "SORT_PRIORITIZED", "SORT_MOSTRECENT", "SORT_DUENEXT",
                                "SORT_ALPHABETICALLY", "SORT_MANUALLY", "SORT_UNKNOWN"};
        for (const QString &code : codes)
            map->actionBarViewFilterForSelectionChanged(code, QString());
        QList<int> seen;
        // Each recorded emission is a list of arguments, and the first one is the sort order.
        // Comparing the whole sequence checks the values, their order and that each pick emitted
        // just once.
        for (const QList<QVariant> &args : sort)
            seen << args.at(0).toInt();
        QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 4, 5, 0}));
        map->actionBarGroupingStylesForSelectionChanged("GROUPING_BY_PROJECT", QString());
        QCOMPARE(map->groupingStyle(), 1);
        // The list loaded is INTERNAL REVIEW TODAY, but its grouping is kept under the key of
        // INTERNAL REVIEW NEXT STEPS. Renaming either name has to take this shared key into
        // account.
        QCOMPARE(QSettings().value("defaultGroupingStyleForINTERNAL REVIEW NEXT STEPS").toInt(), 1);
        map->actionBarGroupingStylesForSelectionChanged("GROUPING_UNGROUPED", QString());
        QCOMPARE(map->groupingStyle(), 0);
        // The ribbon's picker button opens the popover with the entries.
        QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "showActionBarPicker", Q_ARG(QVariant, "sort"),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_window.item("ribbonSortButton"))));
        // The picker is looked up once, after showActionBarPicker has been called. The retry below
        // waits only for it to become visible and does not search for it again.
        QObject *picker = m_window.root->findChild<QObject *>("actionBarViewFilterPicker");
        QTRY_VERIFY(picker && picker->property("visible").toBool());
        // Six entries, as many as the known sort codes picked above. choose() takes the index of
        // an entry: index 4 has to emit sort order 4, the one SORT_ALPHABETICALLY gave before.
        QCOMPARE(picker->property("actionList").toList().size(), 6);
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 4));
        QCOMPARE(sort.last().at(0).toInt(), 4);
    }

    // The view, grouping and column pickers show the list from its top left
    // corner after a choice, even one they do not know; the sort picker
    // leaves the view where it is.
    void pickersScrollToTheTopCorner_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("scrolls");
        // The first three rows use unknown codes, so the jump to the corner cannot come from a
        // changed view, grouping or column layout. The sort row uses a known code, to show that
        // even a real choice keeps the position.
        QTest::newRow("view style") << "view" << "VIEW_UNKNOWN" << true;
        QTest::newRow("grouping") << "grouping" << "GROUPING_UNKNOWN" << true;
        QTest::newRow("columns") << "column" << "COL_UNKNOWN" << true;
        QTest::newRow("sort") << "sort" << "SORT_FLAGGED" << false;
    }

    void pickersScrollToTheTopCorner()
    {
        QFETCH(QString, picker);
        QFETCH(QString, action);
        QFETCH(bool, scrolls);
        load("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *view = m_window.item("mapScrollView");
        QVERIFY(view);
        // The two offsets differ from zero and from each other, so a reset of one axis only, or a
        // swap of the two, would show.
        view->setProperty("contentX", 30);
        view->setProperty("contentY", 40);
        if (picker == "view")
            map->actionBarViewStylesForSelectionChanged(action, QString());
        else if (picker == "grouping")
            map->actionBarGroupingStylesForSelectionChanged(action, QString());
        else if (picker == "column")
            map->actionBarColumnStylesForSelectionChanged(action, QString());
        else
            map->actionBarViewFilterForSelectionChanged(action, QString());
        QCOMPARE(int(view->property("contentX").toReal()), scrolls ? 0 : 30);
        QCOMPARE(int(view->property("contentY").toReal()), scrolls ? 0 : 40);
    }

    // ---- Buttons, looks, ribbon, help -----------------------------------------------------

    void deferredButtonsEmitOncePerPress()
    {
        // The delete and add buttons emit later, from the event loop, and the print button emits
        // before its call returns. The presses must not be merged either: two delete presses give
        // two signals.
        AIActionMapWidget *map = m_window.map();
        QSignalSpy del(map, &AIActionMapWidget::deleteButtonPressed);
        QSignalSpy add(map, &AIActionMapWidget::addAndEditButtonPressed);
        QSignalSpy plain(map, &AIActionMapWidget::addPlainButtonPressed);
        QSignalSpy print(map, &AIActionMapWidget::printButtonPressed);
        map->qmlDeleteButtonPressed();
        map->qmlDeleteButtonPressed();
        map->qmlAddButtonPressed();
        // Still inside the same event handling, so nothing may have been emitted yet. An emission
        // during the call would show up here.
        QCOMPARE(del.count() + add.count(), 0);
        QTRY_COMPARE(add.count(), 1);
        // The add button asks for a new task that is then edited, so the plain signal has to stay
        // silent.
        QCOMPARE(plain.count(), 0);
        QTRY_COMPARE(del.count(), 2);
        map->qmlPrintButtonPressed();
        QCOMPARE(print.count(), 1);
    }

    void barLooks_data()
    {
        // Each row gives a stored code and the look expected from it, as a dark flag and a
        // background code. The two are independent: codes 1 and 2 share background 0 and differ in
        // the dark flag, while 2 and 5 are both dark with backgrounds 0 and 1.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("background");
        QTest::newRow("0 Automatic") << 0 << false << 0;
        QTest::newRow("1 Light Glass") << 1 << false << 0;
        QTest::newRow("2 Dark Glass") << 2 << true << 0;
        QTest::newRow("3 Transparent") << 3 << false << 2;
        QTest::newRow("4 Light") << 4 << false << 1;
        QTest::newRow("5 Dark") << 5 << true << 1;
        QTest::newRow("7 no code: as Automatic") << 7 << false << 0;
    }

    void barLooks()
    {
        QFETCH(int, code);
        QFETCH(bool, dark);
        QFETCH(int, background);
        AIActionMapWidget *map = m_window.map();
        // All three settings get the same code, so one row can expect the same look of the top
        // bar, the action bar and the filter bar.
        QSettings().setValue("topBarUIStyle", code);
        QSettings().setValue("actionBarUIStyle", code);
        QSettings().setValue("dateTimeSelectorUIStyle", code);
        // The window is already open when the settings change, so each bar is told to load its
        // background and its style again before the properties are read.
        map->loadTopBarUIBackgroundStyle();
        map->loadTopBarUIStyle();
        map->loadActionBarUIBackgroundStyle();
        map->loadActionBarUIStyle();
        map->loadFilterBarUIBackgroundStyle();
        map->loadFilterBarUIStyle();
        QQuickItem *root = m_window.item("mapLayoutItem");
        QCOMPARE(root->property("topBarDarkUIStyle").toBool(), dark);
        QCOMPARE(root->property("topBarSolidBackgroundColor_").toInt(), background);
        QCOMPARE(root->property("actionBarDarkUIStyle").toBool(), dark);
        QCOMPARE(root->property("actionBarSolidBackgroundColor_").toInt(), background);
        QCOMPARE(root->property("filterBarDarkUIStyle").toBool(), dark);
        QCOMPARE(root->property("filterBarSolidBackgroundColor_").toInt(), background);
        // The filter bar's buttons are made with the work area's later parts
        // (once the first list is drawn), and take the look then.
        QVERIFY(root->property("laterPartsLoaded").toBool());
        QQuickItem *filterBar = m_window.item("mapExtButtonFilterBar");
        QVERIFY(filterBar);
        // The checks above read the layout's own properties. These read the bars themselves, so a
        // look that reaches the layout but is not passed on to its parts would fail here.
        QCOMPARE(filterBar->property("filterBarDarkUIStyle").toBool(), dark);
        QCOMPARE(filterBar->property("backgroundCode").toInt(), background);
        QCOMPARE(m_window.item("mapExtTopBar")->property("darkUIStyle").toBool(), dark);
        QCOMPARE(map->topBarDarkUIStyle(), dark);
        // The Automatic look follows the theme's defaults.
        QCOMPARE(WorkAreaBarsController::barIsDark(0, 1), true);
        // For code 0 the second argument decides, here the default background 2.
        QCOMPARE(WorkAreaBarsController::barBackgroundCode(0, 2), 2);
    }

    void ribbonStateAndFilterIcon()
    {
        AIActionMapWidget *map = m_window.map();
        map->setQMLRibbonUIVisible(false);
        // Each change is checked twice, in the map's state and in the settings, because the
        // ribbon's state is also stored. Called without an argument, the setter shows the ribbon
        // again.
        QVERIFY(!map->qmlRibbonUIVisible());
        QCOMPARE(QSettings().value("ribbonBarVisible").toBool(), false);
        map->setQMLRibbonUIVisible();
        QVERIFY(map->qmlRibbonUIVisible());
        map->setQMLRibbonUIShowExpanded(false);
        QVERIFY(!map->qmlRibbonUIExpanded());
        QCOMPARE(QSettings().value("ribbonBarShowExpanded").toBool(), false);

        // Pairs of a filter mask and the icon id expected for it. Several masks share an icon: 0
        // and 7 give 0, 8 and 9 give 1, 1 and 3 give 2, 2 and 6 give 3, and 4 gives 4.
        const QList<QPair<int, int>> icons{{0, 0}, {7, 0}, {9, 1}, {8, 1}, {1, 2}, {3, 2}, {6, 3}, {2, 3}, {4, 4}};
        for (const auto &icon : icons) {
            // The mask is assigned directly, so the icon has to be brought up to date by the call
            // that follows.
            map->AIDFilterMask = icon.first;
            map->updateRibbonAIDFilterIcon();
            QCOMPARE(m_window.item("ribbonButtonAIDFilter")->property("currentSelectionIconId").toInt(), icon.second);
        }
        map->AIDFilterMask = 7;
        // Pressing the perspective button with 2 must change nothing, so the state and the dock's
        // visibility are noted first and compared afterwards.
        const int perspective = map->qmlPerspectiveButtonState();
        const bool dock = map->projectDockIsVisible();
        map->qmlPerspectiveButtonPressed(2);
        QCOMPARE(map->qmlPerspectiveButtonState(), perspective);
        QCOMPARE(map->projectDockIsVisible(), dock);
    }

    void helpOverlayByLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << "" << "Keyboard Shortcuts";
        // The heading is written with its HTML entity because the test searches the page's markup,
        // not the rendered text.
        QTest::newRow("German") << "de" << "Tastenk&uuml;rzel";
        QTest::newRow("French") << "fr" << "Raccourcis clavier";
        QTest::newRow("Spanish: the English page") << "es" << "Keyboard Shortcuts";
    }

    void helpOverlayByLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        // The language has to be set before the text is asked for. The window was opened by init()
        // before this, so the page must be chosen at the time of the call.
        _activeLocale = locale;
        AIActionMapWidget *map = m_window.map();
        const QString text = map->shortCutHelpText();
        QVERIFY2(text.contains("<h1>" + heading + "</h1>"), qPrintable(text.left(300)));
        QVERIFY(text.contains("Ctrl+P"));
        QVERIFY(!text.contains("Command-"));
        map->showHelpOverlay();
        QQuickItem *overlayText = nullptr;
        // The overlay's item exists only while the help is shown. The assignment sits inside the
        // retried condition, in its own brackets, so the item is looked up again on each try until
        // it appears.
        QTRY_VERIFY((overlayText = m_window.item("helpOverlayText_")));
        QCOMPARE(overlayText->property("text").toString(), text);
        // Only the English row saves the picture, so the rows for other languages do not overwrite
        // it. On the offscreen platform nothing is saved.
        if (locale.isEmpty() && QGuiApplication::platformName() != QLatin1String("offscreen"))
            save("help-overlay.png");
        map->hideHelpOverlay();
        QTRY_VERIFY(!m_window.item("helpOverlayText_"));
    }

    // ---- Day, time and duration pickers ---------------------------------------------------

    void pickerWheels()
    {
        AIActionMapWidget *map = m_window.map();
        // The day wheel holds 1400 days with today at index 700, so index i stands for today plus
        // i - 700 days: 699 is yesterday and 1399 the last day, 699 days ahead. The date setters'
        // index 701 therefore means tomorrow.
        const QStringList days = map->dayPickerModel();
        QCOMPARE(days.size(), 1400);
        QCOMPARE(days.at(700), QStringLiteral("Today"));
        const QDate today = XAClock::today();
        QCOMPARE(days.at(699), QLocale().toString(today.addDays(-1), "ddd d. MMM"));
        QCOMPARE(days.at(1399), QLocale().toString(today.addDays(699), "ddd d. MMM"));
        // The month counts from 1 here, so 2 is February with 29 days in 2024 and 28 in 2023. A
        // month that does not exist, such as 13, gives 31 days and not an empty wheel.
        QCOMPARE(map->dayPickerModel_Days(2024, 2).size(), 29);
        QCOMPARE(map->dayPickerModel_Days(2023, 2).size(), 28);
        QCOMPARE(map->dayPickerModel_Days(2023, 13).size(), 31);
        QCOMPARE(map->dayPickerModel_Days(2024, 2).first(), QStringLiteral("01"));
        // Both ends of the range are included, a reversed range gives an empty list, and years are
        // padded to four digits, so 999 becomes "0999".
        QCOMPARE(map->dayPickerModel_Years(2020, 2022), (QStringList{"2020", "2021", "2022"}));
        QVERIFY(map->dayPickerModel_Years(2022, 2020).isEmpty());
        QCOMPARE(map->dayPickerModel_Years(999, 999), QStringList{"0999"});
        // Twelve entries from 0 to 55 in steps of five, so a row's index times five is its minute.
        QCOMPARE(map->dayPickerModel_Minutes().size(), 12);
        QCOMPARE(map->dayPickerModel_Minutes().last(), QStringLiteral("55"));
        const QStringList durationDays = map->durationPickerModel_Days();
        QCOMPARE(durationDays.size(), 421);
        // The days run from 0 to 420 without padding, so each label equals its index: rows 99 and
        // 100 read "99" and "100".
        QCOMPARE(durationDays.mid(99, 2), (QStringList{"99", "100"}));
        QCOMPARE(durationDays.last(), QStringLiteral("420"));
        // Weekdays count from 0 for Sunday and months from 0 for January. A code outside the
        // range, such as 7 or -1, gives an empty string.
        QCOMPARE(map->weekdayHRForCode(0), QStringLiteral("Sunday"));
        QCOMPARE(map->weekdayHRForCode(7), QString());
        QCOMPARE(map->monthHRForCode(11), QStringLiteral("December"));
        QCOMPARE(map->monthHRForCode(-1), QString());
        QCOMPARE(map->dayPickerModel_Months().size(), 12);
    }

    void hoursByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ampm");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        // A 12-hour list starts at "01" and has twelve rows, a 24-hour list starts at "00" and has
        // twenty-four. The index of a row is therefore not the hour in both cases.
        QTest::newRow("en_US") << "en_US" << true << "01" << 12;
        QTest::newRow("de_DE") << "de_DE" << false << "00" << 24;
    }

    void hoursByLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, ampm);
        QFETCH(QString, first);
        QFETCH(int, count);
        // The default locale changes after the window is open, so the hours have to be worked out
        // from the locale at each call. cleanup() restores the English one.
        QLocale::setDefault(QLocale(locale));
        AIActionMapWidget *map = m_window.map();
        QCOMPARE(map->dayPickerModel_HasAMPM(), ampm);
        QCOMPARE(map->dayPickerModel_Hours().size(), count);
        QCOMPARE(map->dayPickerModel_Hours().first(), first);
    }

    void dateSettersUnderTwoZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("New York") << QByteArray("America/New_York");
    }

    void dateSettersUnderTwoZones()
    {
        QFETCH(QByteArray, zone);
        // The zone is set before the list is loaded and before any date is written, so that the
        // setters and the expected texts are worked out under the same zone.
        TestEnvironment::setTimeZone(zone);
        load("pA");
        AIActionMapWidget *map = m_window.map();
        // The date setters write only while the map is not read-only, so the tests that expect a
        // write switch this off after loading.
        map->setReadOnlyMode(false);
        map->selectItemByUID("t1", false);
        QCOMPARE(map->currentUID(), QStringLiteral("t1"));
        QSignalSpy changed(map, &AIActionMapWidget::itemDateChanged);
        const QDate today = XAClock::today();
        // Index 701 is one past today's row, so the reminder is set for tomorrow at 14:30.
        map->reviewDatePickerTumblerSetDate(701, 14, 30);
        QCOMPARE(field("t1", "review_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(today.addDays(1), QTime(14, 30))));
        QVERIFY(changed.count() >= 1);
        // This setter counts months from 1, so 5 is May.
        map->reviewDatePickerSetDate(2024, 5, 2, 8, 15);
        QCOMPARE(field("t1", "review_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 5, 2), QTime(8, 15))));
        // The calendar's setter counts months from 0, unlike the reminder's: 0 is January and 11
        // below is December. It takes no time of day and stores 09:00.
        map->calendarPickerSetDate("start_dt", 2024, 0, 15);
        QCOMPARE(field("t1", "start_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 1, 15), QTime(9, 0))));
        map->calendarPickerSetDate("end_dt", 2024, 11, 31);
        QCOMPARE(field("t1", "end_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 12, 31), QTime(9, 0))));
        // The view's row carries the stored text too.
        const QModelIndex row = m_window.dock()->model()->indexForUID("t1", QString());
        QCOMPARE(row.sibling(row.row(), ActionModel::getColumnFromFieldName("start_dt")).data().toString(),
                 field("t1", "start_dt").toString());
        // Clearing has to leave the column null, so that no text remains to be read as a date.
        map->calendarPickerClearDate("end_dt");
        QVERIFY(field("t1", "end_dt").isNull());
        map->reviewDatePickerClearDate();
        QVERIFY(field("t1", "review_dt").isNull());
        // cleanup() does not touch the time zone, so the test sets Berlin again for the tests that
        // run after it.
        TestEnvironment::setTimeZone("Europe/Berlin");
    }

    void readOnlyRefusesEveryDateSetter()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        map->selectItemByUID("t1", false);
        // The task is selected first and the map then made read-only, so the setters below do have
        // a current task and are refused only because of the mode.
        map->setReadOnlyMode(true);
        QSignalSpy changed(map, &AIActionMapWidget::itemDateChanged);
        map->reviewDatePickerTumblerSetDate(701, 14, 30);
        map->reviewDatePickerSetDate(2024, 5, 2, 8, 15);
        map->calendarPickerSetDate("start_dt", 2024, 0, 15);
        map->reviewDatePickerClearDate();
        // The calls use arguments that write in the test above. Here neither a signal nor a stored
        // value may result.
        QCOMPARE(changed.count(), 0);
        QVERIFY(field("t1", "review_dt").isNull());
        QVERIFY(field("t1", "start_dt").isNull());
        map->setReadOnlyMode(false);
    }

    void projectDateSetters()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        map->setReadOnlyMode(false);
        QSignalSpy invalidated(map, &AIActionMapWidget::projectInvalidated);
        // Months count from 0 here as well, so 5 is June and the due date becomes 30 June at
        // 09:00.
        map->calendarPickerProjectSetDate("end_dt", 2024, 5, 30);
        QCOMPARE(projectField("pA", "end_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 6, 30), QTime(9, 0))));
        // The project's setter does not write review_dt, so the value is read before the call and
        // compared after it. The call still announces a change: the signal count is 2 after one
        // written and one unwritten date.
        const QVariant review = projectField("pA", "review_dt");
        map->calendarPickerProjectSetDate("review_dt", 2024, 5, 30);
        QCOMPARE(projectField("pA", "review_dt"), review);
        QCOMPARE(invalidated.count(), 2);
        map->calendarPickerProjectClearDate("end_dt");
        QVERIFY(projectField("pA", "end_dt").isNull());
    }

    // A task of a read-only shared project keeps its dates whatever list
    // shows it (here the context list, which is not read-only itself).
    void dateSettersRefuseATaskOfAReadOnlyProject()
    {
        // tZ belongs to the joined project sZ and is linked to the context cH. Both rows are added
        // before the load, so the context list contains the task.
        LibraryFixture::task(master(), "tZ", "sZ");
        LibraryFixture::link(master(), "kZ", "tZ", "cH");
        load("cH", 1);
        AIActionMapWidget *map = m_window.map();
        // With the map itself writable, the refusals below can only come from the project the task
        // belongs to.
        map->setReadOnlyMode(false);
        map->selectItemByUID("tZ", false);
        QCOMPARE(map->currentUID(), QStringLiteral("tZ"));
        QSignalSpy changed(map, &AIActionMapWidget::itemDateChanged);
        map->reviewDatePickerTumblerSetDate(701, 14, 30);
        map->reviewDatePickerSetDate(2024, 5, 2, 8, 15);
        map->calendarPickerSetDate("start_dt", 2024, 0, 15);
        map->calendarPickerSetDate("end_dt", 2024, 0, 16);
        QCOMPARE(changed.count(), 0);
        // The three columns are checked one by one, and a failure prints the name of the column
        // that was written.
        for (const char *column : {"review_dt", "start_dt", "end_dt"})
            QVERIFY2(field("tZ", column).isNull(), column);
        // A task of an own project in the same list is written.
        map->selectItemByUID("t1", false);
        // The same setter with the same date goes through for t1, which shows that the refusals
        // before did not come from the list or the map's mode.
        map->calendarPickerSetDate("end_dt", 2024, 0, 16);
        QVERIFY(!field("t1", "end_dt").isNull());
    }

    // Where a reminder picker starts for a task without a reminder: never
    // at a time already past, nor in the night.
    void reminderStartTimes()
    {
        const QDate day(2024, 6, 12);
        // The rows sit on the edges of the rule. Before 09:00 the start is 09:00 the same day,
        // from 09:00 on it is the next whole hour, and from 21:00 on it is 09:00 the next day. A
        // time exactly on the hour moves on as well: 09:00 gives 10:00, while 20:59 still gives
        // 21:00.
        const struct {
            QTime now;
            QDateTime start;
        } table[] = {
            {QTime(6, 10), QDateTime(day, QTime(9, 0))},
            {QTime(8, 59), QDateTime(day, QTime(9, 0))},
            {QTime(9, 0), QDateTime(day, QTime(10, 0))},
            {QTime(14, 20), QDateTime(day, QTime(15, 0))},
            {QTime(20, 59), QDateTime(day, QTime(21, 0))},
            {QTime(21, 0), QDateTime(day.addDays(1), QTime(9, 0))},
            {QTime(23, 45), QDateTime(day.addDays(1), QTime(9, 0))},
        };
        for (const auto &row : table)
            QCOMPARE(DatePickersController::reminderStartAfter(QDateTime(day, row.now)), row.start);
    }

    // The inspector's date editor: the reminder on a tumbler (inline wheels
    // when pickers in place are asked for), start and due from a calendar;
    // the duration on wheels.
    void inspectorPickers()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        map->setReadOnlyMode(false);
        map->selectItemByUID("t1", false);
        QQuickItem *inspector = m_window.item("mapExtInspector");
        QVERIFY(inspector);
        // The panel follows the map's selection with a delay. The editor works on the panel's
        // task, so the test waits until that is t1.
        QTRY_COMPARE(m_window.taskPanel()->property("uid").toString(), QStringLiteral("t1"));
        QQuickItem *loader = m_window.item("inspectorDatePicker");
        QVERIFY(loader);

        // A task without a reminder: the tumbler, titled for what it sets,
        // starts at the next whole hour (14:20 now), not at a time past.
        XAClock::setFixedNow(QDateTime(XAClock::today(), QTime(14, 20)));
        // A failed check returns from the function at once. The guard then releases the fixed
        // clock, so later tests do not run at 14:20. An invalid QDateTime releases it.
        auto unpin = qScopeGuard([]() { XAClock::setFixedNow(QDateTime()); });
        QVERIFY(field("t1", "review_dt").toString().isEmpty());
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, "review_dt"));
        QQuickItem *fresh = nullptr;
        QTRY_VERIFY((fresh = loader->property("item").value<QQuickItem *>()));
        QCOMPARE(XAQMLHelper::findVisualItem(fresh, "tumblerTitle")->property("text").toString(),
                 QStringLiteral("Reminder"));
        // Index 700 is today. The hour wheel starts at 0, so index 15 is 15:00, the next whole
        // hour after 14:20.
        QTRY_COMPARE(XAQMLHelper::findVisualItem(fresh, "tumblerDayWheel")->property("currentIndex").toInt(), 700);
        QCOMPARE(XAQMLHelper::findVisualItem(fresh, "tumblerHourWheel")->property("currentIndex").toInt(), 15);
        QCOMPARE(XAQMLHelper::findVisualItem(fresh, "tumblerMinuteWheel")->property("currentIndex").toInt(), 0);
        // Emptying the edited field closes the editor, and the loader then drops its picker. The
        // test waits for that, so the next picker it finds is a new one.
        inspector->setProperty("editedDateField", QString());
        QTRY_VERIFY(!loader->property("item").value<QQuickItem *>());
        // The rest of the test uses the running clock. The guard is dismissed because the release
        // is done here by hand.
        unpin.dismiss();
        XAClock::setFixedNow(QDateTime());

        // Reminder: the tumbler, preset to the stored value.
        map->reviewDatePickerTumblerSetDate(703, 16, 45);
        // The editor is preset from the panel's values, so it is opened only after the panel has
        // received the new reminder.
        QTRY_VERIFY(!m_window.taskPanel()->property("reviewLocal").toString().isEmpty());
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, "review_dt"));
        QQuickItem *tumbler = nullptr;
        QTRY_VERIFY((tumbler = loader->property("item").value<QQuickItem *>()));
        QCOMPARE(tumbler->objectName(), QStringLiteral("pickerReviewDateTumbler"));
        QTRY_COMPARE(XAQMLHelper::findVisualItem(tumbler, "tumblerDayWheel")->property("currentIndex").toInt(), 703);
        QCOMPARE(XAQMLHelper::findVisualItem(tumbler, "tumblerHourWheel")->property("currentIndex").toInt(), 16);
        // The tumbler's minute wheel has a row for each minute, so index 45 is minute 45. The
        // inline wheels move in steps of five.
        QCOMPARE(XAQMLHelper::findVisualItem(tumbler, "tumblerMinuteWheel")->property("currentIndex").toInt(), 45);
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QTest::qWait(1500);
            save("inspector-tumbler.png");
        }
        // The tumbler's preset takes days from today, then hour and minute: 2, 7 and 5 mean the
        // day after tomorrow at 07:05.
        QMetaObject::invokeMethod(tumbler, "preset", Q_ARG(QVariant, 2), Q_ARG(QVariant, 7), Q_ARG(QVariant, 5));
        QMetaObject::invokeMethod(tumbler, "apply");
        QCOMPARE(field("t1", "review_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(XAClock::today().addDays(2), QTime(7, 5))));
        // Set on the tumbler also closes the editor, which shows in the emptied field name.
        QCOMPARE(inspector->property("editedDateField").toString(), QString());

        // Pickers in place: the inline wheels.
        m_window.taskPanel()->setStyle(m_window.taskPanel()->darkStyle(), true);
        // The loader chooses its picker when the editor opens, so the style asking for pickers in
        // place has to be set before this call.
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, "review_dt"));
        QQuickItem *inlineWheels = nullptr;
        QTRY_VERIFY((inlineWheels = loader->property("item").value<QQuickItem *>()));
        QCOMPARE(inlineWheels->objectName(), QStringLiteral("pickerReviewDateInlineForRT"));
        // The inline preset takes a full date, with the month counted from 1 and the hour in
        // 24-hour form: 28 February 2025 at 18:20.
        QMetaObject::invokeMethod(inlineWheels, "preset", Q_ARG(QVariant, 2025), Q_ARG(QVariant, 2), Q_ARG(QVariant, 28),
                                  Q_ARG(QVariant, 18), Q_ARG(QVariant, 20));
        QMetaObject::invokeMethod(inlineWheels, "apply");
        QCOMPARE(field("t1", "review_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2025, 2, 28), QTime(18, 20))));
        // The style is put back and the editor closed by hand, so the due date below starts from a
        // closed editor.
        m_window.taskPanel()->setStyle(m_window.taskPanel()->darkStyle(), false);
        inspector->setProperty("editedDateField", QString());

        // Due date: the calendar, kept at 09:00.
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, "end_dt"));
        QQuickItem *calendar = nullptr;
        QTRY_VERIFY((calendar = loader->property("item").value<QQuickItem *>()));
        QCOMPARE(calendar->objectName(), QStringLiteral("pickerCalendarDate"));
        QCOMPARE(calendar->property("fieldIndex").toString(), QStringLiteral("end_dt"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            save("inspector-calendar.png");
        // The picked day comes as text at midnight. The setter keeps only the day and stores
        // 09:00.
        QMetaObject::invokeMethod(calendar, "pick", Q_ARG(QVariant, "2024-04-02 00:00:00"));
        QCOMPARE(field("t1", "end_dt").toString(), XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2024, 4, 2), QTime(9, 0))));
        QCOMPARE(inspector->property("editedDateField").toString(), QString());
        QTRY_VERIFY(m_window.taskPanel()->property("endLocal").toString().startsWith("2024-04-02"));

        // Duration: days, hours and minutes.
        // The wheels are made when first shown.
        QVERIFY(!m_window.item("inspectorDurationWheels"));
        // Emits the button's clicked signal directly, so the wheels open without a mouse event and
        // wherever the button lies.
        QMetaObject::invokeMethod(m_window.item("inspectorDurationWheelsButton"), "clicked");
        QQuickItem *wheels = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((wheels = m_window.item("inspectorDurationWheels")) != nullptr, 60000);
        QTRY_VERIFY(wheels->isVisible());
        QCOMPARE(XAQMLHelper::findVisualItem(wheels, "durationHourWheel")->property("count").toInt(), 24);
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            save("inspector-duration.png");
        QMetaObject::invokeMethod(wheels, "durationPicked", Q_ARG(QString, "1:2:35"));
        // "1:2:35" means days, hours and minutes, and the column holds minutes: 1440 + 120 + 35 =
        // 1595.
        QCOMPARE(field("t1", "duration").toInt(), 1440 + 120 + 35);
    }

    // The reminder's inline wheels opened on a stored reminder show it (in
    // a 12-hour and a 24-hour locale) and give it back unchanged when set
    // without a turn; a turn of one wheel changes only what it shows.
    void inlineWheelsKeepTheStoredReminder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("reminder");
        // The years are relative to the current one, so the rows keep their distance from today
        // whenever the test runs. Month ends, midnight, noon and far years are included, and the
        // minutes are multiples of five, since the wheel has no other rows.
        const int thisYear = QDate::currentDate().year();
        const struct {
            int yearsAhead, month, day, hour, minute;
        } days[] = {{0, 2, 28, 18, 20}, {1, 3, 31, 9, 5},  {0, 1, 31, 0, 0},  {2, 12, 31, 12, 0},
                    {-1, 8, 31, 23, 55}, {3, 4, 30, 12, 35}, {-9, 6, 10, 10, 0}, {12, 10, 1, 7, 45}};
        for (const char *locale : {"en_US", "de_DE"}) {
            for (const auto &d : days) {
                const QDateTime reminder(QDate(thisYear + d.yearsAhead, d.month, d.day), QTime(d.hour, d.minute));
                QTest::addRow("%s %s", locale, qPrintable(reminder.toString("yyyy-MM-dd HH:mm")))
                    << QString::fromLatin1(locale) << reminder;
            }
        }
    }
    void inlineWheelsKeepTheStoredReminder()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, reminder);
        QLocale::setDefault(QLocale(locale));
        const QString stored = XAHelper::qDateTimeToSQLDate(reminder);
        // The locale is set before the editor opens, since it decides whether the hours come with
        // an AM/PM wheel.
        QQuickItem *loader = openDateEditorOn("review_dt", stored, true);
        QVERIFY(loader);
        QQuickItem *wheels = loader->property("item").value<QQuickItem *>();
        QCOMPARE(wheels->objectName(), QStringLiteral("pickerReviewDateInlineForRT"));
        // The picker as the loader holds it now.
        const auto current = [loader]() { return loader->property("item").value<QQuickItem *>(); };
        // Gives the label a wheel shows now. It returns an empty string while the picker or the
        // wheel does not exist yet or the index is out of range, so the retrying comparison keeps
        // waiting and does not follow a null pointer.
        const auto shown = [current](const char *name) {
            QQuickItem *wheel = current() ? XAQMLHelper::findVisualItem(current(), name) : nullptr;
            if (!wheel)
                return QString();
            const QStringList labels = wheel->property("model").toStringList();
            const int index = wheel->property("currentIndex").toInt();
            return labels.value(index);
        };
        const bool twelve = QLocale().timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"));
        const int hour = reminder.time().hour();
        // The hour as the wheel writes it, padded to two digits. In a 12-hour locale 0 and 12 both
        // read "12" and 18 reads "06", so the AM/PM wheel is needed to tell them apart. In a
        // 24-hour locale 18 stays "18".
        const QString hourLabel =
            QStringLiteral("%1").arg(twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour, 2, 10, QLatin1Char('0'));
        // Only the year is waited for. Once it is right the preset has been applied, and the other
        // wheels are compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(shown("inlineYearWheel"), QString::number(reminder.date().year()), 60000);
        QCOMPARE(shown("inlineMonthWheel"), XAHelper::repeatMonthString(reminder.date().month() - 1));
        QCOMPARE(shown("inlineDayWheel"), QStringLiteral("%1").arg(reminder.date().day(), 2, 10, QLatin1Char('0')));
        QCOMPARE(shown("inlineHourWheel"), hourLabel);
        QCOMPARE(shown("inlineMinuteWheel"), QStringLiteral("%1").arg(reminder.time().minute(), 2, 10, QLatin1Char('0')));
        if (twelve)
            QCOMPARE(shown("inlineAMPMWheel"), hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        // Set without a turn: the stored reminder stays as it was.
        wheels = current();
        QMetaObject::invokeMethod(wheels, "apply");
        QCOMPARE(field("t1", "review_dt").toString(), stored);
        // The minute wheel turned one step: only the minutes move.
        QQuickItem *minuteWheel = XAQMLHelper::findVisualItem(wheels, "inlineMinuteWheel");
        const int minuteIndex = minuteWheel->property("currentIndex").toInt();
        // At the last row the wheel is turned back, so the step never runs past the end and the
        // hour is not involved. 18:20 sits at index 4 and becomes 18:25, while 23:55 at index 11
        // becomes 23:50.
        minuteWheel->setProperty("currentIndex", minuteIndex == 11 ? 10 : minuteIndex + 1);
        QMetaObject::invokeMethod(wheels, "apply");
        const int minute = (minuteIndex == 11 ? 10 : minuteIndex + 1) * 5;
        QCOMPARE(field("t1", "review_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(reminder.date(), QTime(hour, minute))));
        m_window.taskPanel()->setStyle(m_window.taskPanel()->darkStyle(), false);
    }

    // The reminder's tumbler opened on a stored reminder shows its day, also
    // one far beyond the wheel's 1400 days, and Set without a turn keeps the
    // stored instant (seconds included); a turn of the hour wheel moves the
    // hour only, on the same day.
    void tumblerKeepsTheStoredReminder_data()
    {
        // The wheel covers today - 700 to today + 699. The rows lie on both sides of these limits:
        // -700 is its first row, and 700 is the first day beyond its last.
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<int>("second");
        QTest::newRow("900 days back") << -900 << 0;
        QTest::newRow("900 days ahead") << 900 << 0;
        QTest::newRow("9000 days back, with seconds") << -9000 << 23;
        QTest::newRow("700 days ahead (past the last row)") << 700 << 0;
        QTest::newRow("700 days back (the first row)") << -700 << 0;
        QTest::newRow("in three days") << 3 << 0;
    }
    void tumblerKeepsTheStoredReminder()
    {
        QFETCH(int, daysAhead);
        QFETCH(int, second);
        const QDate day = XAClock::today().addDays(daysAhead);
        const QDateTime reminder = XAHelper::wallClockDateTime(day, QTime(17, 48, second));
        const QString stored = XAHelper::qDateTimeToSQLDate(reminder);
        QQuickItem *loader = openDateEditorOn("review_dt", stored);
        QVERIFY(loader);
        const auto current = [loader]() { return loader->property("item").value<QQuickItem *>(); };
        QCOMPARE(current()->objectName(), QStringLiteral("pickerReviewDateTumbler"));
        QQuickItem *dayWheel = XAQMLHelper::findVisualItem(current(), "tumblerDayWheel");
        QVERIFY(dayWheel);
        // The first and the last day do not meet.
        QCOMPARE(dayWheel->property("wrap").toBool(), false);
        // Reads the ISO date that belongs to the current row. The lambda captures dayWheel by
        // reference, so after the editor is opened again and the pointer is set anew, it reads the
        // new wheel.
        const auto shownDay = [&]() {
            const QStringList days = current()->property("days").toStringList();
            return days.value(dayWheel->property("currentIndex").toInt());
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownDay(), day.toString(Qt::ISODate), 60000);
        const QString label = dayWheel->property("model").toStringList().value(dayWheel->property("currentIndex").toInt());
        QVERIFY2(label.contains(QLocale().monthName(day.month(), QLocale::ShortFormat)), qPrintable(label));
        QVERIFY2(label.contains(QString::number(day.day())), qPrintable(label));
        // Labels of days beyond the regular rows carry the year, because a day and a month alone
        // would not identify them. -700 is still a regular row, hence the uneven comparison.
        if (daysAhead >= 700 || daysAhead < -700)
            QVERIFY2(label.contains(QString::number(day.year())), qPrintable(label));
        QCOMPARE(XAQMLHelper::findVisualItem(current(), "tumblerHourWheel")->property("currentIndex").toInt(), 17);
        QCOMPARE(XAQMLHelper::findVisualItem(current(), "tumblerMinuteWheel")->property("currentIndex").toInt(), 48);
        // Set without a turn: the same instant stays.
        QMetaObject::invokeMethod(current(), "apply");
        QCOMPARE(field("t1", "review_dt").toString(), stored);
        // The tumbler goes away on Set, so the editor has to be opened again for the second half
        // and the wheels looked up anew.
        QTRY_VERIFY(!current());
        // The hour wheel turned: the day stays.
        QMetaObject::invokeMethod(m_window.item("mapExtInspector"), "openDateEditor", Q_ARG(QVariant, "review_dt"));
        QTRY_VERIFY_WITH_TIMEOUT(current() != nullptr, 60000);
        dayWheel = XAQMLHelper::findVisualItem(current(), "tumblerDayWheel");
        QTRY_COMPARE_WITH_TIMEOUT(shownDay(), day.toString(Qt::ISODate), 60000);
        XAQMLHelper::findVisualItem(current(), "tumblerHourWheel")->setProperty("currentIndex", 7);
        QMetaObject::invokeMethod(current(), "apply");
        // Turning the hour from 17 to 7 keeps the day and the minute and gives 07:48:00. The row
        // stored with 23 seconds loses them here, while Set without a turn kept them.
        QCOMPARE(field("t1", "review_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(XAHelper::wallClockDateTime(day, QTime(7, 48))));
    }

    // The start and due dates' calendar opens on the month of the stored
    // date, its weeks begin on the locale's first day, and picking the
    // stored day again keeps the stored date; a day of another month moves
    // the date there at 09:00.
    void calendarOpensOnTheStoredDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QDate>("day");
        const int thisYear = QDate::currentDate().year();
        for (const char *locale : {"en_US", "de_DE"}) {
            // The second date is the last day of February two years back. The comparison yields 0
            // or 1 and is taken off 29: in 2026, 2026 % 4 is 2, which gives 29 February 2024; in
            // 2025 it gives 28 February 2023. Without it the date would be invalid in most years.
            for (const QDate &day : {QDate(thisYear + 1, 7, 31), QDate(thisYear - 2, 2, 29 - (thisYear % 4 != 2)),
                                     QDate(thisYear, 1, 1), QDate(thisYear + 3, 12, 31)}) {
                QTest::addRow("%s due %s", locale, qPrintable(day.toString(Qt::ISODate)))
                    << QString::fromLatin1(locale) << "end_dt" << day;
            }
            QTest::addRow("%s start", locale) << QString::fromLatin1(locale) << "start_dt" << QDate(thisYear + 2, 3, 29);
        }
    }
    void calendarOpensOnTheStoredDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, column);
        QFETCH(QDate, day);
        QLocale::setDefault(QLocale(locale));
        // Stored at 09:00, the time the calendar writes too, so picking the same day again has to
        // give back the identical text.
        const QString stored = XAHelper::qDateTimeToSQLDate(QDateTime(day, QTime(9, 0)));
        QQuickItem *loader = openDateEditorOn(column, stored);
        QVERIFY(loader);
        QQuickItem *inspector = m_window.item("mapExtInspector");
        QQuickItem *picker = loader->property("item").value<QQuickItem *>();
        QCOMPARE(picker->objectName(), QStringLiteral("pickerCalendarDate"));
        // The calendar as the loader holds it now.
        const auto calendarNow = [loader]() {
            QQuickItem *item = loader->property("item").value<QQuickItem *>();
            return item ? XAQMLHelper::findVisualItem(item, "mapExtBarCalendarPicker") : nullptr;
        };
        // The calendar counts its months from 0 and QDate from 1, hence the + 1. Without a
        // calendar the result is an invalid date, which matches no expected month, so the wait
        // goes on.
        const auto shownMonth = [calendarNow]() {
            QQuickItem *calendar = calendarNow();
            return calendar ? QDate(calendar->property("shownYear").toInt(),
                                    calendar->property("shownMonth").toInt() + 1, 1)
                            : QDate();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownMonth(), QDate(day.year(), day.month(), 1), 60000);
        QQuickItem *calendar = calendarNow();
        QVERIFY(calendar);
        // The grid's first cell is the locale's first weekday, on or before the 1st.
        QVariant first;
        // Functions written in QML take and return QVariant, so the call has to name that type for
        // the argument and the result or it would not be found.
        QVERIFY(QMetaObject::invokeMethod(calendar, "cellDate", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 0)));
        const QDate firstCell = first.toDateTime().date();
        // Both sides number the days from 1 for Monday to 7 for Sunday, so en_US has to give 7 and
        // de_DE 1.
        QCOMPARE(firstCell.dayOfWeek(), int(QLocale().firstDayOfWeek()));
        QVERIFY(firstCell <= QDate(day.year(), day.month(), 1));
        // Less than a week before the 1st, so the month begins in the grid's first row and no row
        // is wasted.
        QVERIFY(firstCell.daysTo(QDate(day.year(), day.month(), 1)) < 7);
        // The stored day picked again: nothing changes.
        const int cell = int(firstCell.daysTo(day));
        QVariant cellDay;
        QVERIFY(QMetaObject::invokeMethod(calendar, "cellDate", Q_RETURN_ARG(QVariant, cellDay), Q_ARG(QVariant, cell)));
        QCOMPARE(cellDay.toDateTime().date(), day);
        QMetaObject::invokeMethod(calendar, "pick", Q_ARG(QVariant, cellDay));
        QCOMPARE(field("t1", column).toString(), stored);
        // The last cell, in the next month: the date moves there at 09:00.
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, column));
        QTRY_VERIFY_WITH_TIMEOUT((calendar = calendarNow()) != nullptr, 60000);
        QVariant last;
        // Index 41 is the last of six weeks. The first cell is at most six days before the 1st, so
        // the last is at least 35 days after it and lies beyond the shown month, whatever its
        // length.
        QVERIFY(QMetaObject::invokeMethod(calendar, "cellDate", Q_RETURN_ARG(QVariant, last), Q_ARG(QVariant, 41)));
        QCOMPARE(last.toDateTime().date(), firstCell.addDays(41));
        QMetaObject::invokeMethod(calendar, "pick", Q_ARG(QVariant, last));
        QCOMPARE(field("t1", column).toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(firstCell.addDays(41), QTime(9, 0))));
    }

    // The tumbler on the work area: wheels from the controller, "Set" writes.
    void tumblerWritesTheReviewDate()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        map->setReadOnlyMode(false);
        map->selectItemByUID("t1", false);
        QQmlComponent component(m_window.engine, QUrl("qrc:/QMLUI/Map/PickerReviewDateTumbler.qml"));
        QQuickItem *root = m_window.item("mapLayoutItem");
        // The tumbler is created in two steps, so its parent, handler and position are set before
        // its completion code runs and the wheels find their handler.
        QObject *object = component.beginCreate(m_window.engine->rootContext());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *tumbler = qobject_cast<QQuickItem *>(object);
        tumbler->setParentItem(root);
        tumbler->setProperty("handler", QVariant::fromValue<QObject *>(map));
        tumbler->setProperty("x", 520);
        tumbler->setProperty("y", 160);
        tumbler->setZ(100);
        component.completeCreate();
        // The lookup by name works because the tumbler was placed under the window's layout item.
        // 1400 rows show that the wheel is filled from the map's model.
        QTRY_COMPARE(m_window.item("tumblerDayWheel")->property("count").toInt(), 1400);
        // One day from today at 14:30, the value that Set has to write below.
        QMetaObject::invokeMethod(tumbler, "preset", Q_ARG(QVariant, 1), Q_ARG(QVariant, 14), Q_ARG(QVariant, 30));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            m_window.root->resize(1400, 860);
            QTest::qWait(500);
            save("picker-tumbler.png");
        }
        QMetaObject::invokeMethod(tumbler, "apply");
        QCOMPARE(field("t1", "review_dt").toString(),
                 XAHelper::qDateTimeToSQLDate(QDateTime(XAClock::today().addDays(1), QTime(14, 30))));
        // Read-only: the picker is disabled and the setter refuses.
        tumbler->setProperty("readOnly", true);
        QVERIFY(!tumbler->isEnabled());
        // The test owns the object it created, so it deletes it here, before cleanup() closes the
        // window and its engine.
        delete tumbler;
    }

private:
    // The tests select a task right after this call, so the rows have to be in the model when it
    // returns. The flag goes with the kind of list: the tests use 0 for projects and the inbox, 1
    // for contexts and 3 for the joined project.
    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
    }

    // t1 with the stored date text in the column, shown in the task panel
    // with the panel's date editor open on that column: the editor's picker
    // loader, once it holds a picker (null when it does not come). inPlace
    // asks for the reminder's inline wheels instead of the tumbler.
    QQuickItem *openDateEditorOn(const QString &column, const QString &stored, bool inPlace = false)
    {
        // The text is written straight into the table, past the setters, so a test can store exact
        // values such as seconds or far days. This comes before the load, which then reads it into
        // the list.
        QSqlQuery update(master());
        if (!update.exec(QStringLiteral("update aiitems set %1='%2' where uid='t1'").arg(column, stored)))
            return nullptr;
        load("pA");
        m_window.map()->setReadOnlyMode(false);
        m_window.map()->selectItemByUID("t1", false);
        const char *local = column == QLatin1String("review_dt") ? "reviewLocal"
                            : column == QLatin1String("start_dt") ? "startLocal" : "endLocal";
        // Sixteen characters reach up to the minutes, as in "2024-04-02 09:00". The panel's text
        // has no seconds, so they are cut off before comparing.
        const QString shown = XAHelper::sqlDateToLocaleAdjustedDate(stored).left(16);
        // Opening the editor before the panel has the new value would preset the picker from the
        // old one.
        if (!QTest::qWaitFor([&] { return m_window.taskPanel()->property(local).toString() == shown; }, 60000))
            return nullptr;
        QQuickItem *inspector = m_window.item("mapExtInspector");
        QQuickItem *loader = m_window.item("inspectorDatePicker");
        if (!inspector || !loader)
            return nullptr;
        m_window.taskPanel()->setStyle(m_window.taskPanel()->darkStyle(), inPlace);
        QMetaObject::invokeMethod(inspector, "openDateEditor", Q_ARG(QVariant, column));
        if (!QTest::qWaitFor([loader] { return loader->property("item").value<QQuickItem *>() != nullptr; }, 60000))
            return nullptr;
        // The loader is returned and not the picker, because its item can be replaced or dropped.
        // The callers fetch the picker from it again when they need it.
        return loader;
    }

    void save(const QString &name)
    {
        // Gives the window time to draw its last change before it is grabbed. A failed check in
        // here ends only save(); the caller goes on, though the test counts as failed.
        QTest::qWait(200);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    // One object serves all tests: init() opens it and cleanup() closes it, so pointers to its
    // items must not be kept from one test to the next.
    MainWindowHarness::Window m_window;
};

// The class is declared in this source file and uses Q_OBJECT, so the moc output has to be
// included after it.
QUENMARK_TEST_MAIN(TestWorkAreaViews)
#include "tst_workareaviews.moc"
