// The work area's bars on the real main window: the top bar over every
// kind of list, the filter bar's buttons with their counts and the reload
// a press starts, the scope bar's name lists and filters, the My Day
// button. Under X it also saves bars-nextsteps.png and bars-project.png in
// the working folder.
#include "AIActionMapWidgetTestAccess.h"
#include "MainWindowHarness.h"

#include "controllers/bars/WorkAreaBarsController.h"
#include "models/MemberModel.h"
#include "ui/CalendarBarList.h"
#include "ui/MyDayWindow.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// Stored UTC text of a local date-time.
QString stored(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The fixture's clock: 13 March 2024, 10:00 in Berlin.
const QDate kToday(2024, 3, 13);
} // namespace

class TestWorkAreaBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        // Two open tasks at the first and the last minute of today (one in
        // Alpha linked to @Home, one in Beta), a completed one today, and
        // two durations on either side of the 10-minute bound.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt) values ('d0', 'pA', 'first minute', ?)",
                     {stored(kToday, QTime(0, 0))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt) values ('d1', 'pB', 'last minute', ?)",
                     {stored(kToday, QTime(23, 59))}));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, review_dt, completed_dt) values "
                     "('d2', 'pB', 'done today', ?, ?)", {stored(kToday, QTime(12, 0)), stored(kToday, QTime(9, 0))}));
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('kd0', 'd0', 'cH')"));
        QVERIFY(exec("update aiitems set duration='10' where uid='t1'"));
        QVERIFY(exec("update aiitems set duration='11' where uid='t6'"));
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- Top bar ---------------------------------------------------------------------

    void topBarByListKind_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        // view style, view filter, grouping, columns pickers as "1010"
        QTest::addColumn<QString>("pickers");
        QTest::addColumn<bool>("sharedByMe");
        QTest::addColumn<bool>("members");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("flagged");
        // the kind named above the title
        QTest::addColumn<QString>("kindText");
        QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << "Inbox" << "P" << "1100" << false << false << "" << "" << "List";
        QTest::newRow("completed") << "GLOBAL COMPLETED" << 0 << "" << "P" << "0100" << false << false << "" << "" << "List";
        QTest::newRow("review list") << "INTERNAL REVIEW TODAY" << 0 << "" << "R" << "0110" << false << false << "" << ""
                                     << "Review";
        QTest::newRow("dashboard") << "INTERNAL PROJECT DASHBOARD" << 0 << "" << "R" << "0001" << false << false << ""
                                   << "" << "Dashboard";
        QTest::newRow("project shared by me") << "pA" << 0 << "Alpha" << "P" << "1100" << true << true << "0" << "1"
                                              << "Project";
        QTest::newRow("folder") << "pD" << 0 << "Delta's plan" << "P" << "1100" << false << false << "1" << "" << "Folder";
        QTest::newRow("meeting") << "pD1" << 0 << "Delta notes" << "P" << "1100" << false << false << "2" << ""
                                 << "Meeting";
        QTest::newRow("context") << "cH" << 1 << "@Home" << "C" << "0100" << false << false << "0" << "" << "Context";
        QTest::newRow("own shared project joined") << "pA" << 3 << "Alpha" << "P" << "1100" << true << false << "0" << "1"
                                                   << "Project";
        QTest::newRow("joined, read only") << "sZ" << 3 << "Shared Zeta" << "P" << "1100" << false << false << "" << ""
                                           << "Project";
    }

    void topBarByListKind()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QString, pickers);
        QFETCH(bool, sharedByMe);
        QFETCH(bool, members);
        QFETCH(QString, category);
        QFETCH(QString, flagged);
        QFETCH(QString, kindText);
        load(uid, loadFlag);
        // The dashboard's own build names the list; here the bar is asked.
        m_window.map()->initTopBar();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        QVERIFY(bar);
        if (!title.isEmpty())
            QCOMPARE(bar->property("projectTitle").toString(), title);
        else
            QVERIFY(!bar->property("projectTitle").toString().isEmpty());
        QCOMPARE(m_window.map()->currentTitle(), bar->property("projectTitle").toString());
        QCOMPARE(bar->property("projectUID").toString() + " " + bar->property("projectType").toString(),
                 m_window.map()->currentProjectUID() + " " + kind);
        const QString seen = QString::number(bar->property("viewStyleSelectionEnabled").toBool())
                             + QString::number(bar->property("viewFilterSelectionEnabled").toBool())
                             + QString::number(bar->property("groupStyleSelectionEnabled").toBool())
                             + QString::number(bar->property("columnStyleSelectionEnabled").toBool());
        QCOMPARE(seen, pickers);
        QCOMPARE(bar->property("projectIsSharedByMe").toBool(), sharedByMe);
        auto *model = qobject_cast<MemberModel *>(bar->property("memberModel").value<QObject *>());
        QCOMPARE(model != nullptr, members);
        if (!members)
            QCOMPARE(bar->property("memberModel").toInt(), 0);
        else
            QCOMPARE(model->rowCount(), 1);
        QCOMPARE(bar->property("projectCategory").toString(), category);
        QCOMPARE(bar->property("projectFlagged").toString(), flagged);
        QCOMPARE(bar->property("kindText").toString(), kindText);
        if (uid == QLatin1String("INTERNAL REVIEW TODAY"))
            QCOMPARE(bar->property("displaySpanSubtitle").toString(), kToday.toString());
        else
            QCOMPARE(bar->property("displaySpanSubtitle").toString(), QString());
        if (uid == QLatin1String("sZ")) {
            QVERIFY(bar->property("projectIsReadOnly").toBool());
            QVERIFY(bar->property("joinedProjectAsTeamMember").toBool());
            QVERIFY(m_window.item("mapReadOnlyState")->isVisible());
        }
        // The icon beside the title is the library's icon of the list.
        QVERIFY(!m_window.item("mapListIcon")->property("source").toString().isEmpty());
    }

    void memberModelReplacedAndTotals()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        QPointer<QObject> first = bar->property("memberModel").value<QObject *>();
        QVERIFY(first);
        map->initTopBar();
        QObject *second = bar->property("memberModel").value<QObject *>();
        QVERIFY(second && second != first.data());
        QTRY_VERIFY(first.isNull());
        QCOMPARE(map->memberModel(), second);
        load("GLOBAL INBOX");
        QCOMPARE(bar->property("memberModel").toInt(), 0);

        map->setProgress(37);
        QCOMPARE(bar->property("projectProgress").toString(), QStringLiteral("37%"));
        QCOMPARE(bar->property("projectProgressValue").toInt(), 37);
        map->setProgress(0);
        QCOMPARE(bar->property("projectProgress").toString(), QString());
        // The totals of the list: 10 + 11 minutes in Alpha and its subproject.
        QSettings().setValue("itemListShowTotals", 1);
        load("pA");
        map->updateTopViewTotals();
        QVERIFY(!bar->property("projectDuration").toString().isEmpty());
        QSettings().setValue("itemListShowTotals", 0);
        map->updateTopViewTotals();
        QCOMPARE(bar->property("projectDuration").toString(), QString());
    }

    void myDayButtonTogglesMyDay()
    {
        initMyDayView();
        QQuickItem *button = m_window.item("myDayButton");
        QVERIFY(button && button->isVisible());
        const bool before = globalMyDayViewIsVisible();
        QMetaObject::invokeMethod(button, "clicked");
        QTRY_COMPARE(globalMyDayViewIsVisible(), !before);
        m_window.map()->toggleMyDayPanel();
        QTRY_COMPARE(globalMyDayViewIsVisible(), before);
    }

    // ---- Filter bar ------------------------------------------------------------------

    void filterBarCountsWhatItsListShows()
    {
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *wrapper = m_window.item("mapFilterBar");
        QVERIFY(wrapper->isVisible());
        QCOMPARE(wrapper->property("sideBarButtonType").toInt(), 0);
        QCOMPARE(map->pickerbarSelection(), 5);
        CalendarBarObject *today = map->calendarBarList()->bars().at(5);
        // Both tasks of the day are listed, and counted: the one at 23:59 too
        // (the counts are read on a worker and arrive when read).
        QCOMPARE(openListed(), QStringLiteral("d0,d1"));
        QTRY_VERIFY_WITH_TIMEOUT(!map->calendarBarCountersPending(), 60000);
        QCOMPARE(today->counter(), 2);
        QCOMPARE(map->calendarBarList()->bars().at(6)->rightCounter(), 1);   // t12 due tomorrow
        // Overdue: t7, and d0 at today's first minute, which the overdue
        // list (up to today 00:00) shows too.
        QCOMPARE(map->calendarBarList()->bars().at(2)->counter(), 2);
        // The buttons are a list view's delegates: in the narrow window the
        // view makes those beyond its visible part later, as it idles.
        QTRY_VERIFY(m_window.item("filterBarButton5") && m_window.item("filterBarButton6"));
        QCOMPARE(m_window.item("filterBarButton5")->property("selected").toBool(), true);
        QCOMPARE(m_window.item("filterBarButton6")->property("selected").toBool(), false);

        // Pressing "tomorrow" shows tomorrow's tasks and names the day.
        QMetaObject::invokeMethod(m_window.item("mapExtButtonFilterBar"), "choose", Q_ARG(QVariant, 6));
        QTRY_COMPARE(m_window.dock()->model()->filterFromDate(), QDateTime(kToday.addDays(1), QTime(0, 0)));
        QTRY_COMPARE(m_window.item("mapExtTopBar")->property("displaySpanSubtitle").toString(),
                     kToday.addDays(1).toString());
        QCOMPARE(map->getDateTimeForDayPickerSelection(), QDateTime(kToday.addDays(1), QTime(9, 0)));

        // The overdue span has no start: it reads open, not from 1 January 1901.
        QMetaObject::invokeMethod(m_window.item("mapExtButtonFilterBar"), "choose", Q_ARG(QVariant, 2));
        QTRY_COMPARE(m_window.dock()->model()->filterFromDate(), QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        QTRY_COMPARE(m_window.item("mapExtTopBar")->property("displaySpanSubtitle").toString(),
                     QString(QChar(0x2026)) + " - " + kToday.toString());
        QCOMPARE(map->hrtextForDayPickerSelection(), QString(QChar(0x2026)) + " - " + kToday.toString());
        // In a window of ordinary width the caption is whole, within the title's
        // column and not under the buttons beside it.
        const int narrowWidth = m_window.root->width();
        m_window.root->resize(1300, m_window.root->height());
        QQuickItem *span = m_window.item("mapListSpan");
        QQuickItem *title = m_window.item("mapListTitle");
        QVERIFY(span && span->isVisible());
        QTRY_VERIFY(title->width() > span->width());
        QVERIFY2(span->implicitWidth() <= span->width() + 0.5, qPrintable(span->property("text").toString()));
        const qreal spanRight = span->mapToScene(QPointF(span->width(), 0)).x();
        const qreal titleRight = title->mapToScene(QPointF(title->width(), 0)).x();
        QVERIFY2(spanRight <= titleRight + 0.5, qPrintable(QStringLiteral("%1 > %2").arg(spanRight).arg(titleRight)));
        m_window.root->resize(narrowWidth, m_window.root->height());

        // A calendar day replaces the span until a button is pressed.
        map->pickerbarCalendarSelectionChanged("2024-04-02 00:00:00");
        QTRY_COMPARE(m_window.dock()->model()->filterFromDate(), QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
        QVERIFY(m_window.item("mapExtButtonFilterBar")->property("isExpanded").toBool());
        QVERIFY(m_window.item("mapExtBarCalendarPicker")->isVisible());

        // Selection by span: today's bar, a span that matches nothing.
        map->setPickerBarSelectionByDate(QDateTime(kToday, QTime(0, 0)), QDateTime(kToday, QTime(23, 59)));
        QCOMPARE(map->pickerbarSelection(), 5);
        map->setPickerBarSelectionByDate(QDateTime(kToday, QTime(1, 0)), QDateTime(kToday, QTime(23, 59)));
        QCOMPARE(map->pickerbarSelection(), -1);

        // Other lists hide the bar; a press there changes nothing.
        load("pA");
        QVERIFY(!wrapper->isVisible());
        QSignalSpy dates(map, &AIActionMapWidget::reloadByDateBarSelection);
        map->pickerbarSelectionChanged("DAY", 7);
        QCOMPARE(dates.count(), 0);
    }

    void durationBarCounts()
    {
        load("INTERNAL REVIEW DURATION");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *wrapper = m_window.item("mapFilterBar");
        QVERIFY(wrapper->isVisible());
        QCOMPARE(wrapper->property("sideBarButtonType").toInt(), 1);
        QCOMPARE(m_window.item("mapExtButtonFilterBar")->property("buttonCount").toInt(), 9);
        QVERIFY(!m_window.item("mapExtButtonFilterBar")->property("isExpandable").toBool());
        const QList<CalendarBarObject *> bars = map->durationBarList()->bars();
        QCOMPARE(bars.at(0)->counter(), 0);   // "Open" never counts
        QCOMPARE(bars.at(1)->counter(), 1);   // 10 minutes
        QCOMPARE(bars.at(2)->counter(), 1);   // 11 minutes
        QCOMPARE(map->pickerbarSelection(), 2);
        QCOMPARE(map->getDurationForDurationPickerSelection(), QStringLiteral("30"));
        QCOMPARE(m_window.item("mapExtTopBar")->property("displaySpanSubtitle").toString(), QStringLiteral("30 Mins"));
        map->setPickerBarSelectionByDuration(0, 0);
        QCOMPARE(map->pickerbarSelection(), 0);
        map->setPickerBarSelectionByDuration(11, 30);
        QCOMPARE(map->pickerbarSelection(), 2);
        map->setPickerbarSelection(-1);
        QCOMPARE(map->getDurationForDurationPickerSelection(), QStringLiteral("0"));
        QCOMPARE(map->hrtextForDurationPickerSelection(), QStringLiteral("0 Mins"));
        // A press reloads with the bar's window.
        QMetaObject::invokeMethod(m_window.item("mapExtButtonFilterBar"), "choose", Q_ARG(QVariant, 1));
        QTRY_COMPARE(openListed(), QStringLiteral("t1"));
    }

    // ---- Scope bar -------------------------------------------------------------------

    void scopeBarNarrowsTheList()
    {
        load("INTERNAL REVIEW TODAY");
        AIActionMapWidget *map = m_window.map();
        QStringList projects = map->currentViewProjectNameList();
        QCOMPARE(projects.first(), QStringLiteral("All"));
        QCOMPARE(sorted(projects.mid(1)).join(","), QStringLiteral("Alpha,Beta"));
        QCOMPARE(map->projectFilterUID(0), QStringLiteral("INTERNAL DISPLAY ALL"));
        QCOMPARE(map->projectFilterUID(projects.size()), QString());
        const QStringList contexts = map->currentViewContextNameList();
        QCOMPARE(contexts, (QStringList{"All", "None", "@Home"}));
        QCOMPARE(map->contextFilterUID(1), QStringLiteral("INTERNAL DISPLAY NONE"));
        QCOMPARE(map->contextFilterUID(3), QString());
        QVERIFY(m_window.item("mapExtScopeBarFrame_")->isVisible());
        // The bar got the same names when the list loaded (both lists from
        // one walk of the rows) as asked one by one.
        QCOMPARE(m_window.item("scopeFieldFrame")->property("names").toStringList(), projects);
        map->setCurrentFilterSelector(1);
        map->reloadScopeBarAfterChanges();
        QCOMPARE(m_window.item("scopeFieldFrame")->property("names").toStringList(), contexts);
        map->setCurrentFilterSelector(0);
        map->reloadScopeBarAfterChanges();
        QCOMPARE(m_window.item("scopeFieldFrame")->property("names").toStringList(), projects);

        // An index beyond the list changes nothing and starts no reload.
        QSignalSpy reloads(map, &AIActionMapWidget::requestReload);
        map->filterProjectByNameList(9);
        QTest::qWait(120);
        QCOMPARE(reloads.count(), 0);

        // Beta only.
        const int beta = projects.indexOf("Beta");
        map->filterProjectByNameList(beta);
        QTRY_COMPARE(reloads.count(), 1);
        QCOMPARE(m_window.dock()->model()->getScopeBarProjectFilterUID(), QStringLiteral("pB"));
        QCOMPARE(openListed(), QStringLiteral("d1"));
        QCOMPARE(m_window.item("scopeFieldFrame")->property("currentIndex").toInt(), 1);

        // Tasks without a context.
        map->setCurrentFilterSelector(1);
        map->filterContextByNameList(1);
        QTRY_COMPARE(m_window.dock()->model()->getScopeBarContextFilterUID(), QStringLiteral("INTERNAL DISPLAY NONE"));
        QCOMPARE(openListed(), QStringLiteral("d1"));

        // The lists follow the filtered list: "@Home" is back after "All".
        QCOMPARE(map->currentViewContextNameList(), (QStringList{"All", "None"}));
        map->filterContextByNameList(0);
        QTRY_COMPARE(openListed(), QStringLiteral("d0,d1"));
        // A filter whose context is gone from the list shows nothing chosen.
        map->filterContextByNameList(2);
        QTRY_COMPARE(openListed(), QStringLiteral("d0"));
        QVERIFY(exec("update aiitemcontext set deleted_flag=1 where uid='kd0'"));
        m_window.dock()->reloadCurrentList();
        QTRY_COMPARE(m_window.item("scopeFieldFrame")->property("currentIndex").toInt(), -1);

        // "All" removes the filter.
        map->filterContextByNameList(0);
        QTRY_VERIFY(m_window.dock()->model()->getScopeBarContextFilterUID().isEmpty());
        QCOMPARE(openListed(), QStringLiteral("d0,d1"));
    }

    void scopeBarAndRowsAfterEachListChange()
    {
        // A list fills its scope bar from the rows its layout reads; the
        // bar shows what the model's own walk gives, and the rows stand
        // where a rebuild under a bar that keeps its state puts them,
        // whether the bar appeared, went or stayed. A subtask with its own
        // context, a list of several projects, empty lists and a context
        // list are among them.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values ('s1', 'pA', 'sub', 't1')"));
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('ks1', 's1', 'cO1')"));
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtScopeBarFrame_");
        QQuickItem *names = m_window.item("scopeFieldFrame");
        QVERIFY(bar && names);
        const QList<QPair<QString, int>> lists = {
            {"GLOBAL INBOX", 0}, {"pA", 0}, {"GLOBAL INBOX", 0}, {"pB", 0}, {"pC", 0}, {"pA1", 0},
            {"cH", 1}, {"INTERNAL REVIEW EVERYTHING", 0}, {"INTERNAL REVIEW TODAY", 0}, {"pA", 0}, {"GLOBAL INBOX", 0}};
        QSet<bool> seen;
        for (const auto &list : lists) {
            load(list.first, list.second);
            const QString context = list.first;
            const QStringList shownProjects = uidList(&AIActionMapWidget::projectFilterUID, map);
            const QStringList shownContexts = uidList(&AIActionMapWidget::contextFilterUID, map);
            const QStringList shownNames = names->property("names").toStringList();
            const bool visible = bar->isVisible();
            const QString rows = rowsState();
            seen.insert(visible);
            // The model's walk, asked one list at a time.
            const QStringList projectNames = map->currentViewProjectNameList();
            const QStringList contextNames = map->currentViewContextNameList();
            QCOMPARE(uidList(&AIActionMapWidget::projectFilterUID, map), shownProjects);
            QCOMPARE(uidList(&AIActionMapWidget::contextFilterUID, map), shownContexts);
            QCOMPARE(shownNames, names->property("selector").toInt() == 1 ? contextNames : projectNames);
            QCOMPARE(visible, projectNames.size() > 2 || contextNames.size() > 2);
            // Built again with the bar as it is.
            map->reload(false);
            QVERIFY2(rowsState() == rows, qPrintable(context));
            QCOMPARE(bar->isVisible(), visible);
        }
        // The bar appeared and went in the sequence.
        QCOMPARE(seen.size(), 2);
    }

    void scopeBarEntriesShowTheNames()
    {
        // The bar's entries are made while it shows, one per name in the
        // names' order, the current one checked; a hidden bar has none. A
        // list of as many names as the one before keeps its entries and
        // shows the new names.
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtScopeBarFrame_");
        QQuickItem *names = m_window.item("scopeFieldFrame");
        QVERIFY(bar && names);
        const auto check = [&](const char *step) {
            QTRY_VERIFY2(entryTexts(names) == (bar->isVisible() ? names->property("names").toStringList() : QStringList()),
                         step);
            const int current = names->property("currentIndex").toInt();
            for (QQuickItem *entry : entries(names))
                QVERIFY2(entry->property("checked").toBool() == (entry->objectName() == QStringLiteral("scopeEntry%1").arg(current)),
                         step);
        };
        load("INTERNAL REVIEW TODAY");
        QVERIFY(bar->isVisible());
        QCOMPARE(names->property("names").toStringList().size(), 3);
        check("projects");
        // The contexts: as many names, others.
        map->setCurrentFilterSelector(1);
        map->reloadScopeBarAfterChanges();
        QCOMPARE(names->property("names").toStringList(), (QStringList{"All", "None", "@Home"}));
        check("contexts");
        map->setCurrentFilterSelector(0);
        map->reloadScopeBarAfterChanges();
        check("projects again");
        load("pC");
        QVERIFY(!bar->isVisible());
        check("hidden");
        load("INTERNAL REVIEW TODAY");
        QVERIFY(bar->isVisible());
        check("shown again");
        // A chosen project narrows the list to it: the bar stays, its entry
        // checked after "All".
        map->filterProjectByNameList(2);
        QTRY_COMPARE(names->property("currentIndex").toInt(), 1);
        QVERIFY(bar->isVisible());
        QCOMPARE(names->property("names").toStringList().size(), 2);
        check("one project chosen");
        map->filterProjectByNameList(0);
        QTRY_COMPARE(names->property("currentIndex").toInt(), 0);
        check("all again");
    }

    void searchFieldAndOptions()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        QCOMPARE(map->searchFilterLimit(), -1);
        QCOMPARE(map->searchFilterMap().value("searchFilterForCompleted"), -1);
        bar->setProperty("filterForCompletedActive", true);
        bar->setProperty("filterForCompletedOption", 1);
        bar->setProperty("filterLimitActive", true);
        bar->setProperty("filterLimitRows", 1);
        QCOMPARE(map->searchFilterMap().value("searchFilterForCompleted"), 1);
        QCOMPARE(map->searchFilterLimit(), 1);
        // The field's text is searched; completed tasks only, one row.
        QQuickItem *field = m_window.item("searchFieldInputDesktop");
        field->setProperty("text", "t");
        map->startSearch();
        QTRY_COMPARE(m_window.dock()->model()->searchString(), QStringLiteral("t"));
        const QStringList hits = m_window.dock()->model()->getItemsUIDListForModel();
        QVERIFY2(hits.size() <= 1, qPrintable(hits.join(",")));
        // Setting an empty text clears the field without the search mode.
        map->deactivateSearch();
        map->setSearchText(QString());
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!m_window.item("mapSearchOptionsRow")->isVisible());
        map->setSearchText("abc");
        QVERIFY(m_window.item("mapSearchOptionsRow")->isVisible());
    }

    // ---- The bars' controller ------------------------------------------------------

    // Each list change gives the controller the list's values at once, and
    // the top bar and the ribbon show them.
    void controllerFollowsTheList_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        // view style, view filter, grouping, columns pickers as "1010"
        QTest::addColumn<QString>("pickers");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << "Inbox" << "P" << "1100" << false;
        QTest::newRow("review list") << "INTERNAL REVIEW TODAY" << 0 << "" << "R" << "0110" << false;
        QTest::newRow("project") << "pA" << 0 << "Alpha" << "P" << "1100" << false;
        QTest::newRow("context") << "cH" << 1 << "@Home" << "C" << "0100" << false;
        QTest::newRow("joined, read only") << "sZ" << 3 << "Shared Zeta" << "P" << "1100" << true;
    }

    void controllerFollowsTheList()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QString, pickers);
        QFETCH(bool, readOnly);
        WorkAreaBarsController *bars = m_window.map()->bars();
        QVERIFY(bars);
        // Start from another list so that every row is a change.
        load(uid == QLatin1String("pB") ? "pA" : "pB");
        QSignalSpy changed(bars, &WorkAreaBarsController::topBarChanged);
        load(uid, loadFlag);
        QVERIFY(changed.count() >= 1);
        // A review list is shown as the list it opens (today: next steps).
        QCOMPARE(bars->projectUID(), m_window.map()->currentProjectUID());
        if (!uid.startsWith(QLatin1String("INTERNAL")))
            QCOMPARE(bars->projectUID(), uid);
        if (!title.isEmpty())
            QCOMPARE(bars->projectTitle(), title);
        QCOMPARE(bars->projectType(), kind);
        const QString seen = QString::number(bars->viewStyleSelectionEnabled())
                             + QString::number(bars->viewFilterSelectionEnabled())
                             + QString::number(bars->groupStyleSelectionEnabled())
                             + QString::number(bars->columnStyleSelectionEnabled());
        QCOMPARE(seen, pickers);
        QCOMPARE(bars->projectIsReadOnly(), readOnly);
        // What QML shows is the controller's.
        QQuickItem *bar = m_window.item("mapExtTopBar");
        QCOMPARE(bar->property("projectUID").toString(), bars->projectUID());
        QCOMPARE(bar->property("projectTitle").toString(), bars->projectTitle());
        QCOMPARE(bar->property("projectType").toString(), kind);
        QCOMPARE(bar->property("projectIsReadOnly").toBool(), readOnly);
        QCOMPARE(m_window.map()->currentTitle(), bars->projectTitle());
        QQuickItem *ribbon = m_window.item("mapExtRibbonBar");
        QCOMPARE(ribbon->property("groupStyleSelectionEnabled").toBool(), bars->groupStyleSelectionEnabled());
        QCOMPARE(ribbon->property("columnStyleSelectionEnabled").toBool(), bars->columnStyleSelectionEnabled());
    }

    // The action bar's buttons follow the controller: the list's read-only
    // state and the task list's show-completed state.
    void buttonStatesFollowTheList_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<bool>("showCompleted");
        // add, quick add, delete, show completed: enabled; then checked
        QTest::addColumn<QString>("states");
        QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << false << "1111 0";
        QTest::newRow("inbox with completed") << "GLOBAL INBOX" << 0 << true << "1111 1";
        QTest::newRow("project") << "pA" << 0 << false << "1111 0";
        QTest::newRow("context with completed") << "cH" << 1 << true << "1111 1";
        QTest::newRow("joined, read only") << "sZ" << 3 << false << "0101 0";
    }

    void buttonStatesFollowTheList()
    {
        QFETCH(QString, uid);
        QFETCH(int, loadFlag);
        QFETCH(bool, showCompleted);
        QFETCH(QString, states);
        AIActionDockWidget *dock = m_window.dock();
        load(uid, loadFlag);
        if (dock->showCompleted() != showCompleted)
            dock->toggleViewCompleted();
        QTRY_COMPARE_WITH_TIMEOUT(dock->showCompleted(), showCompleted, 60000);
        WorkAreaBarsController *bars = m_window.map()->bars();
        QTRY_COMPARE_WITH_TIMEOUT(bars->buttonChecked(WorkAreaBarsController::ShowCompleted), showCompleted, 60000);
        const char *names[] = {"addButton", "quickAddButton", "deleteButton", "showCompletedToggleButton"};
        QString seen;
        for (const char *name : names) {
            QQuickItem *button = m_window.item(name);
            QVERIFY2(button, name);
            seen += QString::number(button->property("enabled").toBool());
        }
        seen += " " + QString::number(m_window.item("showCompletedToggleButton")->property("checked").toBool());
        QCOMPARE(seen, states);
        // A press asks the task list and leaves the mark to the controller.
        QQuickItem *toggle = m_window.item("showCompletedToggleButton");
        QMetaObject::invokeMethod(toggle, "clicked");
        QCOMPARE(toggle->property("checked").toBool(), showCompleted);
        QTRY_COMPARE_WITH_TIMEOUT(dock->showCompleted(), !showCompleted, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(toggle->property("checked").toBool(), !showCompleted, 60000);
    }

    // A search text and options set through the controller filter the list
    // at the next search; the field shows the text.
    void filterThroughTheControllerFiltersTheList()
    {
        load("pA");
        AIActionMapWidget *map = m_window.map();
        WorkAreaBarsController *bars = map->bars();
        const QStringList all = m_window.dock()->model()->getItemsUIDListForModel();
        QVERIFY(all.size() > 1);
        QVERIFY(bars->setProperty("filterLimitActive", true));
        QVERIFY(bars->setProperty("filterLimitRows", 1));
        QCOMPARE(map->searchFilterLimit(), 1);
        QCOMPARE(map->searchFilterForCompleted(), -1);
        QVERIFY(bars->setProperty("searchText", "t"));
        QCOMPARE(m_window.item("searchFieldInputDesktop")->property("text").toString(), QStringLiteral("t"));
        QCOMPARE(map->searchText(), QStringLiteral("t"));
        map->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->model()->searchString(), QStringLiteral("t"), 60000);
        QCOMPARE(m_window.dock()->model()->getItemsUIDListForModel().size(), 1);
        // Typing in the field reaches the controller.
        m_window.item("searchFieldInputDesktop")->setProperty("text", "zzz-no-such-task");
        QCOMPARE(bars->searchText(), QStringLiteral("zzz-no-such-task"));
        map->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->model()->searchString(), QStringLiteral("zzz-no-such-task"), 60000);
        QCOMPARE(m_window.dock()->model()->getItemsUIDListForModel().size(), 0);
        // The search ends: the field clears and the whole list is back.
        map->deactivateSearch();
        map->setSearchText(QString());
        QCOMPARE(m_window.item("searchFieldInputDesktop")->property("text").toString(), QString());
        map->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->model()->searchString(), QString(), 60000);
        QCOMPARE(sorted(m_window.dock()->model()->getItemsUIDListForModel()), sorted(all));
    }

    // ---- Pictures --------------------------------------------------------------------

    void screenshots()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures under X only");
        m_window.root->resize(1500, 900);
        load("INTERNAL REVIEW TODAY");
        QTest::qWait(300);
        save("bars-nextsteps.png");
        load("pA");
        m_window.map()->setProgress(40);
        m_window.map()->setDuration("2 hours");
        QTest::qWait(300);
        save("bars-project.png");
    }

private:
    // The open tasks of the list on screen, sorted and joined.
    QString openListed() const
    {
        QStringList out;
        for (const QString &uid : m_window.dock()->model()->getItemsUIDListForModel()) {
            QSqlQuery query(master());
            query.prepare("select uid from aiitems where uid=? and completed_dt is null");
            query.addBindValue(uid);
            if (query.exec() && query.next())
                out << uid;
        }
        return sorted(out).join(",");
    }

    // The uids of the scope bar's project or context entries.
    static QStringList uidList(QString (AIActionMapWidget::*uidAt)(int) const, AIActionMapWidget *map)
    {
        QStringList out;
        for (int i = 0; !(map->*uidAt)(i).isEmpty(); ++i)
            out << (map->*uidAt)(i);
        return out;
    }

    // The scope bar's entry buttons in the row's order.
    static QList<QQuickItem *> entries(QQuickItem *view)
    {
        QList<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName().startsWith(QLatin1String("scopeEntry")))
                    out << child;
                else
                    walk(child);
            }
        };
        walk(view);
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).x() < b->mapToScene(QPointF(0, 0)).x();
        });
        return out;
    }

    static QStringList entryTexts(QQuickItem *view)
    {
        QStringList out;
        for (QQuickItem *entry : entries(view))
            out << entry->property("text").toString();
        return out;
    }

    // Every row's place, the work area's size and the made rows' places.
    QString rowsState() const
    {
        AIActionMapWidget *map = m_window.map();
        QStringList out;
        for (int i = 0; i < map->nodeCount(); ++i) {
            const QRect box = AIActionMapWidgetTestAccess::rows(map)->nodeBoxAt(i);
            out << QStringLiteral("%1 %2,%3 %4x%5").arg(AIActionMapWidgetTestAccess::rows(map)->nodeUIDAt(i)).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        }
        QQuickItem *container = m_window.item("mapContainer");
        QQuickItem *view = m_window.item("mapScrollView");
        out << QStringLiteral("container %1x%2 view %3x%4 at %5")
                   .arg(container->width()).arg(container->height()).arg(view->width()).arg(view->height()).arg(view->mapToScene(QPointF(0, 0)).y());
        for (QQuickItem *n : map->madeNodes())
            out << QStringLiteral("node %1 %2,%3 %4x%5 %6")
                       .arg(n->property("itemUID").toString()).arg(n->x()).arg(n->y()).arg(n->width()).arg(n->height())
                       .arg(n->isVisible());
        return out.join("\n");
    }

    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
    }

    void save(const QString &name)
    {
        QTest::qWait(100);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestWorkAreaBars)
#include "tst_workareabars.moc"
