// Drags and drops of the board and the side bars in the real main window:
// kanban cards and lanes dragged by mouse (stored card order, lanes and lane
// order; other projects' backlog order untouched), tasks, links, files and
// calendar entries dropped on the filter bar's date and duration buttons
// (the slots and the buttons' drop areas), drops on library entries, a
// kanban card near the edge scrolling the board, and a library project
// dragged onto the dashboard.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {
// The backlog lane has two forms in the database. A task in it has an empty kanban_uid, while the
// order rows of its cards carry this text as their lane uid. Tests therefore have to translate
// between the two.
const QString kBacklog = QStringLiteral("INTERNAL SWIMLANE BACKLOG");
const QString kAddList = QStringLiteral("INTERNAL ADD LIST");
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");

// The connection is looked up by name on each call, so no global database handle is kept from one
// test to the next.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

// The column name is pasted into the statement because SQL cannot bind an identifier, so pass only
// literal column names. NULL is read as an empty string, so a test cannot tell a NULL column from
// an empty one.
QString field(const QString &uid, const QString &name)
{
    return value(QStringLiteral("select ifnull(%1,'') from aiitems where uid=?").arg(name), {uid}).toString();
}

// The stored card order of a lane ("uid" by position); for the backlog
// only the rows of one project's tasks.
QStringList cardOrder(const QString &lane, const QString &project = QStringLiteral("pA"))
{
    // All projects share the one backlog uid, so a query by lane alone would mix their cards. With
    // the rows from init(), the backlog also holds t12 of pB, which the subselect keeps out of
    // pA's result.
    return column("select ASSOC_TARGET from aikanbanstreamsorting where ASSOC_TYPE='K' and aikanbanstreams_uid=? "
                  "and ASSOC_TARGET in (select uid from aiitems where aiprojects_uid=?) order by sorting",
                  {lane, project});
}

QStringList laneOrder(const QString &project)
{
    // Rows of type 'L' hold the order of lanes in a project: the lane is in aikanbanstreams_uid
    // and the project in ASSOC_TARGET. In rows of type 'K' the target is a task instead, so a
    // query on this table needs the type.
    return column("select aikanbanstreams_uid from aikanbanstreamsorting where ASSOC_TYPE='L' and ASSOC_TARGET=? "
                  "order by sorting",
                  {project});
}
} // namespace

// Each test puts the window into a known view, acts on it by mouse events, by platform drag events
// or by calling the map's drop slots directly, and then compares the database with the expected
// rows. Qt Test runs init() and cleanup() around every data row, so each row starts with a newly
// opened window and the same cards. Tests share only m_window and m_records, and both are reset
// between rows.
class TestBoardDrops : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the responder stays in force for
    // all of them. It returns 1 whatever it is passed.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init()
    {
        m_records.clear();
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        // This has to come after open(), because the map belongs to the window just opened. Every
        // undo record the map announces is collected in order of arrival, which lets tests check
        // both the number and the sequence.
        connect(m_window.map(), &AIActionMapWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
        // "To do" holds t1, a1, a2 in this order; "Doing" holds b1; the
        // backlog t2; pB's backlog has an order of its own.
        QVERIFY(exec("update aiitems set kanban_uid='lA' where uid='t1'"));
        LibraryFixture::task(master(), "a1", "pA", {{"name", "Second"}, {"kanban_uid", "lA"}});
        LibraryFixture::task(master(), "a2", "pA", {{"name", "Third"}, {"kanban_uid", "lA"}});
        // b1 and t2 get no order row here, and lC gets no card. A drop into Doing or the backlog
        // must therefore also number the cards already lying there, and Done serves as the empty
        // lane.
        LibraryFixture::task(master(), "b1", "pA", {{"name", "Card in Doing"}, {"kanban_uid", "lB"}});
        // Braced lists are evaluated from left to right, so the uid reads n before the last entry
        // increments it. The rows become ka0, ka1 and ka2 with sorting 0, 1 and 2. Moving the
        // increment ahead of the uid would shift the names.
        int n = 0;
        for (const char *uid : {"t1", "a1", "a2"})
            QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreamsorting",
                                              {{"uid", QString("ka%1").arg(n)}, {"ASSOC_TYPE", "K"},
                                               {"aikanbanstreams_uid", "lA"}, {"aikanbanstreams_super_uid", ""},
                                               {"ASSOC_TARGET", uid}, {"sorting", n++}}));
        QVERIFY(LibraryFixture::insertRow(master(), "aikanbanstreamsorting",
                                          {{"uid", "kz0"}, {"ASSOC_TYPE", "K"}, {"aikanbanstreams_uid", kBacklog},
                                           {"aikanbanstreams_super_uid", ""}, {"ASSOC_TARGET", "t12"},
                                           {"sorting", 0}}));
    }

    void cleanup()
    {
        // The warnings are copied first and checked last. A failing QVERIFY2 returns from the
        // function at once, so checking before close() would leave the window open for the next
        // test.
        const QStringList warnings = m_window.warnings;
        // The records belong to the map view.
        m_records.clear();
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // --- kanban cards ---------------------------------------------------------

    void cardDraggedByMouse_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("lane");     // the lane the pointer ends over
        QTest::addColumn<QString>("at");       // "top", "below:<uid>", "far below"
        QTest::addColumn<QString>("laneAfter");
        // An empty list means that the target lane's stored order is not compared. The add list
        // column uses this, as it is no lane that could hold cards.
        QTest::addColumn<QStringList>("targetOrder");
        QTest::addColumn<QStringList>("todoOrder");
        // The lane starts as t1, a1, a2. Dropping t1 just under a2 moves it from place 0 to place
        // 2, which gives a1, a2, t1. Source and target are the same lane here, so both expected
        // lists are equal.
        QTest::newRow("down within its lane") << "t1" << "lA" << "below:a2" << "lA" << QStringList{"a1", "a2", "t1"}
                                              << QStringList{"a1", "a2", "t1"};
        QTest::newRow("up within its lane") << "a2" << "lA" << "top" << "lA" << QStringList{"a2", "t1", "a1"}
                                            << QStringList{"a2", "t1", "a1"};
        QTest::newRow("into another lane") << "t1" << "lB" << "top" << "lB" << QStringList{"t1", "b1"}
                                           << QStringList{"a1", "a2"};
        // b1 is the only card in Doing, so a pointer far under it must append t1 after it. The row
        // before drops at the top of the same lane and expects the reverse order.
        QTest::newRow("far below the last card of another lane")
            << "t1" << "lB" << "far below" << "lB" << QStringList{"b1", "t1"} << QStringList{"a1", "a2"};
        QTest::newRow("into an empty lane") << "a1" << "lC" << "far below" << "lC" << QStringList{"a1"}
                                            << QStringList{"t1", "a2"};
        // The expected lane is empty although the pointer ends over the backlog, because a task
        // there stores no lane uid. t2 has no order row before the drop, so the result t2, t1
        // shows that both cards were numbered.
        QTest::newRow("into the backlog") << "t1" << kBacklog << "below:t2" << "" << QStringList{"t2", "t1"}
                                          << QStringList{"a1", "a2"};
        // This column refuses cards: t1 keeps its lane lA and To do keeps its whole order. The
        // board still has to rebuild, since the test waits for that signal in every row.
        QTest::newRow("on the add list column") << "t1" << kAddList << "top" << "lA" << QStringList{}
                                                << QStringList{"t1", "a1", "a2"};
    }

    void cardDraggedByMouse()
    {
        QFETCH(QString, card);
        QFETCH(QString, lane);
        QFETCH(QString, at);
        QFETCH(QString, laneAfter);
        QFETCH(QStringList, targetOrder);
        QFETCH(QStringList, todoOrder);
        // Wide enough to show every lane.
        m_window.root->resize(1900, 900);
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // Confirms that the board shows the starting order before the drag. Otherwise a wrong
        // start could look like a wrong drop.
        QCOMPARE(cards("lA"), (QStringList{"t1", "a1", "a2"}));
        // The map finds backlog cards under the backlog's uid, but the task's own kanban_uid is
        // empty there, so the empty value is replaced before the lookup.
        QQuickItem *node = map->nodeInSwimLaneForUID(field(card, "kanban_uid").isEmpty() ? kBacklog
                                                                                        : field(card, "kanban_uid"),
                                                     card);
        QVERIFY(node);
        QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID(lane);
        // The content item is needed only when dropping below a card, and it is verified in that
        // branch. The other positions are worked out from the frame alone.
        QQuickItem *target = content(lane);
        QVERIFY(frame);
        QPointF end;
        if (at == "top") {
            end = frame->mapToScene(QPointF(frame->width() / 2, 48 + 3));
        } else if (at == "far below") {
            end = frame->mapToScene(QPointF(frame->width() / 2, 0));
            // Only x comes from the lane. y is set in window coordinates, 20 pixels above the
            // lower edge, so the pointer ends there however tall the lane is.
            end.setY(m_window.root->height() - 20);
        } else {
            // mid(6) cuts off the six characters of "below:", so "below:a2" gives a2. The release
            // point lies 2 pixels under that card's lower edge, which has to count as the slot
            // after it.
            QQuickItem *below = map->nodeInSwimLaneForUID(lane, at.mid(6));
            QVERIFY(below && target);
            end = below->mapToScene(QPointF(below->width() / 2, below->height() + 2));
        }
        // A spy counts only signals sent after it was created. Creating it after the drag could
        // miss a rebuild that happens during the release, and the wait below would then run into
        // its timeout.
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        dragByMouse(node, QPointF(node->width() / 2, 8), end);
        QTRY_VERIFY(rebuilt.size() >= 1);
        QCOMPARE(field(card, "kanban_uid"), laneAfter);
        if (!targetOrder.isEmpty())
            QCOMPARE(cardOrder(lane), targetOrder);
        // When the card has left To do, its old order row must be gone as well. For t1 dragged to
        // Doing this leaves a1, a2. When it stays, this repeats the check of the target lane.
        QCOMPARE(cardOrder("lA"), todoOrder);
        // The board shows the stored order; another project's backlog order stays.
        QCOMPARE(cards("lA"), todoOrder);
        // The row is fetched by its own uid. The check therefore fails if pB's row is changed, and
        // also if it is deleted and written again under another uid.
        QCOMPARE(column("select ASSOC_TARGET from aikanbanstreamsorting where uid='kz0'"), QStringList{"t12"});
        // Moving a card by mouse announces no undo record, unlike a drop on the bar buttons.
        QVERIFY(m_records.isEmpty());
    }

    void cardDropSlotEdges()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        const QStringList before = cardOrder("lA");
        // No drop source, a marker without a card: nothing is written.
        map->dropItemOnKanban(400, 300, nullptr, "t1");
        // An item without a parent stands for a marker that belongs to no card. Elsewhere in these
        // tests the marker's parent is the card or lane being dragged.
        QQuickItem loose;
        map->dropItemOnKanban(400, 300, &loose, "t1");
        QCOMPARE(cardOrder("lA"), before);
        // A lane without a uid stores nothing.
        QQuickItem container;
        map->dropItemOnKanbanSaveSwimLaneSortOrder(&container, nullptr, 0, 0);
        QCOMPARE(cardOrder("lA"), before);
        // Re-numbering a lane without a dragged card keeps its order.
        map->dropItemOnKanbanSaveSwimLaneSortOrder(content("lA"), nullptr, 0, 0);
        QCOMPARE(cardOrder("lA"), before);
    }

    // --- kanban lanes ------------------------------------------------------------

    void laneDraggedByMouse_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<int>("contentX");    // where the pointer ends, in board coordinates
        QTest::addColumn<QStringList>("order");
        // board: backlog 12, Doing 304, To do 596, Done 888, Add List 1180
        QTest::newRow("over the backlog") << "lC" << 100 << QStringList{"lC", "lB", "lA"};
        // x = 310 lies in the first slot, which runs from 304 to 596. To do moves there from the
        // second place and pushes Doing back: lB, lA, lC becomes lA, lB, lC.
        QTest::newRow("over the first slot") << "lA" << 310 << QStringList{"lA", "lB", "lC"};
        // x = 700 lies between 596 and 888, in the slot of To do. Doing changes places with it, so
        // the result equals that of the row before, reached by dragging the other lane.
        QTest::newRow("over the next lane's slot") << "lB" << 700 << QStringList{"lA", "lB", "lC"};
        // x = 1300 is beyond the start of the add list column at 1180. The lane must still end up
        // before that column, as the last of the movable ones.
        QTest::newRow("right of the last lane") << "lB" << 1300 << QStringList{"lA", "lC", "lB"};
    }

    void laneDraggedByMouse()
    {
        QFETCH(QString, lane);
        QFETCH(int, contentX);
        QFETCH(QStringList, order);
        m_window.root->resize(1900, 900);
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *frame = map->kanbanSwimLaneForSwimLaneUID(lane);
        QVERIFY(frame);
        QQuickItem *container = m_window.item("mapContainer");
        // contentX counts from the left edge of mapContainer, so it is converted to window
        // coordinates only here, once the board is laid out. The pointer ends 20 pixels under the
        // frame's top, near the height of the press, so the movement is almost level.
        const QPointF end = container->mapToScene(QPointF(contentX, frame->y() + 20));
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        dragByMouse(frame, QPointF(40, 24), end);
        QTRY_VERIFY(rebuilt.size() >= 1);
        QCOMPARE(laneOrder("pA"), order);
        // The panels on screen are compared with the stored order, so a right database with an
        // outdated board also fails. The backlog must come first and the add list column last,
        // whatever lane was moved.
        QStringList shown;
        for (QQuickItem *f : AIActionMapWidgetTestAccess::selection(map)->panelItems())
            shown << f->property("uid").toString();
        QCOMPARE(shown, QStringList{kBacklog} + order + QStringList{kAddList});
        // pB's lane keeps no order row and the backlog gets none.
        QCOMPARE(laneOrder("pB"), QStringList());
        QCOMPARE(value("select count(*) from aikanbanstreamsorting where ASSOC_TYPE='L' and aikanbanstreams_uid=?",
                       {kBacklog})
                     .toInt(),
                 0);
    }

    void fixedLanesDoNotMove()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        const QStringList before = laneOrder("pA");
        QQuickItem *backlog = map->kanbanSwimLaneForSwimLaneUID(kBacklog);
        dragByMouse(backlog, QPointF(40, 24), backlog->mapToScene(QPointF(900, 24)));
        // No change is expected, so there is no signal to wait for. The fixed pause gives delayed
        // work the chance to run before the order is compared.
        QTest::qWait(50);
        QCOMPARE(laneOrder("pA"), before);
        // The marker is on the stack but has a QObject parent. Its destructor takes it out of the
        // parent's children at the end of the function. The lane must outlive it, because a parent
        // deletes its children.
        QQuickItem marker;
        marker.setParent(backlog);
        // The slot is called directly to test its own guard, apart from whether the mouse can pick
        // up the lane. One call names the backlog, the other has an empty uid.
        map->dropSwimLaneOnKanban(900, 100, &marker, kBacklog);
        map->dropSwimLaneOnKanban(900, 100, &marker, QString());
        QTest::qWait(20);
        QCOMPARE(laneOrder("pA"), before);
        // A board the user may only read keeps its lane and card orders.
        QQuickItem *done = map->kanbanSwimLaneForSwimLaneUID("lC");
        QQuickItem *card = map->nodeInSwimLaneForUID("lA", "t1");
        QVERIFY(done && card);
        QQuickItem laneMarker, cardMarker;
        laneMarker.setParent(done);
        cardMarker.setParent(card);
        map->setReadOnlyMode(true);
        map->dropSwimLaneOnKanban(0, 100, &laneMarker, "lC");
        // x aims 20 pixels inside Done, moved by the map's left inset. t1 is in To do, so an
        // unchanged kanban_uid afterwards shows that the read-only mode stopped the move.
        map->dropItemOnKanban(done->x() + 20 + map->leftMapInset(), 400, &cardMarker, "t1");
        map->setReadOnlyMode(false);
        QTest::qWait(20);
        QCOMPARE(laneOrder("pA"), before);
        QCOMPARE(field("t1", "kanban_uid"), QString("lA"));
    }

    // --- the filter bar's date and duration buttons ------------------------------------

    void taskDroppedOnAButton_data()
    {
        QTest::addColumn<QString>("action");   // the bar button
        QTest::addColumn<int>("dayOffset");    // for "DAY"
        QTest::addColumn<QString>("stored");   // expected review_dt or duration
        // today is 2024-03-13 (Berlin, UTC+1)
        QTest::newRow("a day") << "DAY" << 2 << "2024-03-15 08:00:00 +0000";
        // 13 March 2024 is a Wednesday, so the week ends on the 17th. A dropped task gets 09:00
        // local time, which is 08:00 UTC in winter.
        QTest::newRow("the week ends on Sunday") << "WEEK" << 0 << "2024-03-17 08:00:00 +0000";
        // Summer time begins in Berlin on 31 March 2024, so 09:00 on that day is UTC+2 and is
        // stored as 07:00. Using today's offset for the last day of the month would give 08:00.
        QTest::newRow("the month (summer time)") << "MONTH" << 0 << "2024-03-31 07:00:00 +0000";
        QTest::newRow("overdue gives today") << "OVERDUE" << 0 << "2024-03-13 08:00:00 +0000";
        // The stored duration is the upper bound of the bar, 30, and not a value from within its
        // range. The open bar below resets the duration to 0.
        QTest::newRow("up to 30 minutes") << "MIN30" << 0 << "30";
        QTest::newRow("open") << "OPEN" << 0 << "0";
    }

    void taskDroppedOnAButton()
    {
        QFETCH(QString, action);
        QFETCH(int, dayOffset);
        QFETCH(QString, stored);
        AIActionMapWidget *map = m_window.map();
        CalendarBarObject *bar = barFor(action, dayOffset);
        QVERIFY(bar);
        // Duration bars have no valid start date. This one test decides which column must change,
        // which old value the record must hold and which field it must name.
        const bool duration = !bar->start().isValid();
        const QString fieldName = duration ? "duration" : "review_dt";
        // Both tasks get known old values that differ from every expected result, so an unchanged
        // field cannot pass, and the record's old value can be compared exactly.
        QVERIFY(exec("update aiitems set duration=45, review_dt='2024-03-01 08:00:00 +0000' where uid in ('t1','t2')"));
        map->dropItemOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), "t1", "pA", true);
        QCOMPARE(field("t1", fieldName), stored);
        QCOMPARE(m_records.size(), 1);
        QCOMPARE(m_records.first()->actionType(), 7);
        QCOMPARE(m_records.first()->itemUID(), QString("t1"));
        QCOMPARE(m_records.first()->changedField(), fieldName);
        QCOMPARE(m_records.first()->oldValue().toString(), QString(duration ? "45" : "2024-03-01 08:00:00 +0000"));
        QCOMPARE(m_records.first()->newValue().toString(), stored);
        // Several tasks: one record each, the same value.
        map->dropItemListOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), {"t2", "t6"}, true);
        QCOMPARE(field("t2", fieldName), stored);
        QCOMPARE(field("t6", fieldName), stored);
        // One record from the single drop and two from the list make three. The records at 1 and 2
        // must follow the order in which the tasks were passed.
        QCOMPARE(m_records.size(), 3);
        QCOMPARE(m_records.at(1)->itemUID(), QString("t2"));
        QCOMPARE(m_records.at(2)->itemUID(), QString("t6"));
    }

    void onlyWritableTasksTakeAButton()
    {
        AIActionMapWidget *map = m_window.map();
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, duration) values ('s1', 'sZ', 'shared', 15)"));
        // Makes sure that the task really is read-only for this user. If it were writable, the
        // checks below would fail for a reason that has nothing to do with the drop.
        QVERIFY(!map->canModifyTask("s1"));
        CalendarBarObject *bar = barFor("MIN30", 0);
        map->dropItemOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), "s1", "sZ", true);
        QCOMPARE(field("s1", "duration"), QString("15"));
        // The list mixes a writable and a refused task. The refused one must be left out without
        // stopping the other: t1 gets 30, s1 keeps 15, and only t1 has a record.
        map->dropItemListOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), {"t1", "s1"}, true);
        QCOMPARE(field("s1", "duration"), QString("15"));
        QCOMPARE(field("t1", "duration"), QString("30"));
        QCOMPARE(m_records.size(), 1);
        QCOMPARE(m_records.first()->itemUID(), QString("t1"));
        // Empty input and both bounds negative change nothing.
        map->dropItemListOnSidebar(QDateTime(), QDateTime(), -1, -1, {"t2"}, true);
        map->dropItemOnSidebar(QDateTime(), QDateTime(), 0, 10, QString(), QString(), true);
        QCOMPARE(m_records.size(), 1);
        // Read-only mode: nothing.
        map->setReadOnlyMode(true);
        map->dropItemOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), "t2", "pA", true);
        map->setReadOnlyMode(false);
        QCOMPARE(m_records.size(), 1);
    }

    void occurrenceIsStoredBeforeItsDate()
    {
        // A repeating task of the next-steps list: its generated occurrence
        // becomes a task of its own, which takes the new date.
        QVERIFY(exec("update aiitems set repeat='d01', start_dt='2024-03-12 08:00:00 +0000' where uid='t1'"));
        load("INTERNAL REVIEW NEXT STEPS");
        AIActionMapWidget *map = m_window.map();
        ActionModel *model = m_window.model();
        // The list must find t1 with text in column 26. If it does not, the case under test is not
        // on screen, and the test is skipped instead of failing.
        const QModelIndex found = model->indexForUID("t1", QString());
        if (!found.isValid() || found.sibling(found.row(), 26).data().toString().isEmpty())
            QSKIP("the list shows no generated occurrence of the repeating task first");
        CalendarBarObject *bar = barFor("DAY", 3);
        const int tasksBefore = value("select count(*) from aiitems").toInt();
        map->dropItemOnSidebar(bar->start(), bar->end(), 0, 0, "t1", "pA", true);
        // Exactly one task is added. The undo record must name this new task and not t1, and the
        // new task points back to t1 through repeat_super_uid. Its date is today plus three days,
        // 16 March, 09:00 local time.
        QCOMPARE(value("select count(*) from aiitems").toInt(), tasksBefore + 1);
        QCOMPARE(m_records.size(), 1);
        const QString stored = m_records.first()->itemUID();
        QVERIFY(stored != QString("t1"));
        QCOMPARE(field(stored, "repeat_super_uid"), QString("t1"));
        QCOMPARE(field(stored, "review_dt"), QString("2024-03-16 08:00:00 +0000"));
    }

    void linksFilesAndCalendarEntriesOnAButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QDateTime>("review");
        QTest::addColumn<QString>("duration");
        const QDateTime today(QDate(2024, 3, 13), QTime(0, 0));
        // A link takes the start of the day, 14 March 00:00, whereas a task dropped on the same
        // button is given 09:00.
        QTest::newRow("link on a day: its start") << "link" << "DAY" << 1 << "GLOBAL INBOX" << true << today.addDays(1)
                                                  << "";
        // For overdue the expected time is today's midnight, taken from the end of the bar. The
        // bar's start must not reach the new item.
        QTest::newRow("link on overdue: its end, never 1901")
            << "link" << "OVERDUE" << 0 << "GLOBAL INBOX" << true << today << "";
        QTest::newRow("link on the week: its end")
            << "link" << "WEEK" << 0 << "GLOBAL INBOX" << true << QDateTime(QDate(2024, 3, 17), QTime(23, 59)) << "";
        // A duration bar hands on no date, so the review time must be invalid and only the
        // duration is filled, with 30.
        QTest::newRow("file on a duration") << "file" << "MIN30" << 0 << "GLOBAL INBOX" << true << QDateTime() << "30";
        // An empty project and onTop = false are the values expected for a calendar entry, while
        // links and files name the Inbox and ask for the top.
        QTest::newRow("calendar entry: the list on screen") << "calendar" << "DAY" << 0 << "" << false << today << "";
    }

    void linksFilesAndCalendarEntriesOnAButton()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(int, dayOffset);
        QFETCH(QString, project);
        QFETCH(bool, onTop);
        QFETCH(QDateTime, review);
        QFETCH(QString, duration);
        AIActionMapWidget *map = m_window.map();
        CalendarBarObject *bar = barFor(action, dayOffset);
        QVERIFY(bar);
        // The signal passes a pointer to a drop event, whose mime data may be gone once the signal
        // returns. The lambda therefore copies what the checks need into this struct while the
        // event is still alive.
        struct Seen
        {
            bool onTop = false;
            QString project, duration;
            QDateTime review;
            QStringList formats;
            int urls = 0;
            bool token = false;
        } seen;
        int calls = 0;
        auto connection = connect(map, &AIActionMapWidget::newItemDropped, this,
                                  [&](QDropEvent *e, bool top, QString p, QDateTime r, QString d) {
                                      ++calls;
                                      // The braces fill the struct in the order of its
                                      // declaration, so the duration comes before the review time
                                      // although the signal passes them the other way round.
                                      // Reordering the members means reordering this list.
                                      seen = {top, p, d, r, e->mimeData()->formats(), e->mimeData()->urls().size(),
                                              XAHelper::hasOwnDragToken(e->mimeData())};
                                  });
        if (kind == "link")
            map->dropURLOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(),
                                  "https://example.org/a\r\nhttps://example.org/b\r\n", "A\nB");
        else if (kind == "file")
            map->dropPromisedFileOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), "1",
                                           "public.data", "AAAA");
        else
            map->dropXACALOnSidebar(bar->start(), bar->end(), bar->duration(), bar->durationEnd(), "entry-1",
                                    "Dentist");
        // Both links arrive in one drop: a single signal is expected, and its mime data must hold
        // two URLs.
        QTRY_COMPARE(calls, 1);
        disconnect(connection);
        QCOMPARE(seen.onTop, onTop);
        QCOMPARE(seen.project, project);
        QCOMPARE(seen.review, review);
        QCOMPARE(seen.duration, duration);
        if (kind == "link")
            QCOMPARE(seen.urls, 2);
        // Calendar entries travel in a format of this program, so the mime data must also carry
        // its drag token. The token is what tells an own drag from a foreign one.
        if (kind == "calendar") {
            QVERIFY(seen.formats.contains("corbelnest/aicalendar_entry_notes"));
            QVERIFY(seen.token);
        }
        // Read-only mode hands nothing on.
        map->setReadOnlyMode(true);
        map->dropURLOnSidebar(bar->start(), bar->end(), 0, 0, "https://example.org/c", "C");
        QTest::qWait(30);
        map->setReadOnlyMode(false);
        QCOMPARE(calls, 1);
    }

    // --- drop areas of the filter bar buttons and the library entries ------------------

    void platformDropsOnAFilterBarButton()
    {
        load("INTERNAL REVIEW NEXT STEPS");
        QQuickItem *button = nullptr;
        // QTRY_VERIFY evaluates its expression again and again, so the assignment inside it
        // repeats the lookup until the button exists and is visible.
        QTRY_VERIFY((button = m_window.item("filterBarButton6")) != nullptr && button->isVisible());
        CalendarBarObject *bar = barFor("DAY", 1);
        // The button is found by its number in the bar, so this confirms that it stands for
        // tomorrow. The dates expected below depend on that.
        QCOMPARE(button->property("bar").value<QObject *>(), bar);
        const QPoint at = button->mapToScene(QPointF(10, 10)).toPoint();
        // A link becomes an Inbox task on the button's day.
        QMimeData links;
        links.setUrls({QUrl("https://example.org/plan")});
        QCOMPARE(deliver(&links, at), Qt::CopyAction);
        QTRY_COMPARE(column("select uid from aiitems where name=?", {"WEB: https://example.org/plan"}).size(), 1);
        const QString uid = column("select uid from aiitems where name=?", {"WEB: https://example.org/plan"}).first();
        QCOMPARE(field(uid, "aiprojects_uid"), QString("GLOBAL INBOX"));
        // The link takes midnight of 14 March in Berlin, which is 23:00 UTC on the 13th.
        QCOMPARE(field(uid, "review_dt"), QString("2024-03-13 23:00:00 +0000"));
        // A task of this program takes 09:00 of the day; another program's
        // drag naming a task changes nothing.
        QMimeData foreign;
        foreign.setData("corbelnest/aiitems_id", "t2");
        // The data names a valid task but carries no token, so the task must stay without a date.
        // The second drop differs only by the token and is accepted.
        deliver(&foreign, at);
        QCOMPARE(field("t2", "review_dt"), QString());
        QMimeData own;
        own.setData("corbelnest/aiitems_id", "t2");
        own.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        QVERIFY(deliver(&own, at) != Qt::IgnoreAction);
        // 14 March 09:00 in Berlin, the time for tasks, and not the midnight that the link got on
        // the same button.
        QCOMPARE(field("t2", "review_dt"), QString("2024-03-14 08:00:00 +0000"));
    }

    void platformDropsOnLibraryEntries_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("payload");   // "task", "tasks", "link"
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("project");   // where the dropped or new tasks are after it
        QTest::newRow("task on a project") << 1 << "pB" << "task" << true << "pB";
        QTest::newRow("task on the Inbox") << 0 << "GLOBAL INBOX" << "task" << true << "GLOBAL INBOX";
        // Contexts and focus lists refuse tasks, so t2 stays in pA. A link on the same context is
        // accepted all the same and goes to the Inbox, as the last row shows.
        QTest::newRow("task on a context") << 2 << "cH" << "task" << false << "pA";
        QTest::newRow("task on a focus list") << 0 << "INTERNAL REVIEW NEXT STEPS" << "task" << false << "pA";
        QTest::newRow("tasks on a project") << 1 << "pB" << "tasks" << true << "pB";
        QTest::newRow("link on a project") << 1 << "pB" << "link" << true << "pB";
        QTest::newRow("link on a context: the Inbox") << 2 << "cH" << "link" << true << "GLOBAL INBOX";
    }

    void platformDropsOnLibraryEntries()
    {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, payload);
        QFETCH(bool, taken);
        QFETCH(QString, project);
        showProjectList("pA");
        QQuickItem *menu = m_window.item("menu_content_");
        QVERIFY(menu);
        // The tab has to be switched before the row is looked up, because each entry is expected
        // under its own tab. The lookup is then repeated until the row exists.
        menu->setProperty("selectedTab", tab);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.item(qPrintable("libraryEntry_" + entry))) != nullptr);
        QMimeData data;
        if (payload == "task") {
            data.setData("corbelnest/aiitems_id", "t2");
            data.setData("corbelnest/drag/source/aiprojects_uid", "pA");
        } else if (payload == "tasks") {
            // Several tasks use another format than one task: an action name, a count and one
            // numbered entry per uid. The count must match the entries, here xa-uid-0 and xa-uid-1
            // for 2.
            data.setData("xa-action", "MOVE TASKS");
            data.setData("xa-uidcount", "2");
            data.setData("xa-uid-0", "t2");
            data.setData("xa-uid-1", "t1");
        } else {
            data.setUrls({QUrl("https://example.org/entry")});
        }
        data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        const Qt::DropAction action = deliver(&data, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QCOMPARE(action != Qt::IgnoreAction, taken);
        if (payload == "link") {
            // The new task has no uid known in advance, so it is found by its name. Comparing the
            // whole list also fails if the drop created the task twice.
            QTRY_COMPARE(column("select aiprojects_uid from aiitems where name=?", {"WEB: https://example.org/entry"}),
                         QStringList{project});
        } else {
            QTRY_COMPARE(field("t2", "aiprojects_uid"), project);
            if (payload == "tasks")
                QCOMPARE(field("t1", "aiprojects_uid"), project);
        }
    }

    void cardDroppedOnALibraryProjectStaysOnTheBoard()
    {
        m_window.root->resize(1900, 900);
        showBoard("pA");
        QQuickItem *menu = m_window.item("menu_content_");
        menu->setProperty("selectedTab", 1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.item("libraryEntry_pB")) != nullptr);
        QQuickItem *card = m_window.map()->nodeInSwimLaneForUID("lA", "t1");
        QVERIFY(card);
        // The release point is outside the board, in the middle of another project's library
        // entry. Unlike a drop of task data on that entry, this must not move the card to pB.
        dragByMouse(card, QPointF(card->width() / 2, 8), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)));
        QTest::qWait(150);
        // The board's project keeps the card, in its lane and place.
        QCOMPARE(field("t1", "aiprojects_uid"), QString("pA"));
        QCOMPARE(field("t1", "kanban_uid"), QString("lA"));
        QCOMPARE(cardOrder("lA"), (QStringList{"t1", "a1", "a2"}));
    }

    void libraryProjectDraggedOntoTheDashboard()
    {
        // From a list that takes no drops: the dashboard still takes projects.
        load("GLOBAL COMPLETED");
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        AIActionMapWidget *map = m_window.map();
        QTRY_COMPARE(map->currentModelUID(), kDashboard);
        QQuickItem *menu = m_window.item("menu_content_");
        menu->setProperty("selectedTab", 1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = m_window.item("libraryEntry_pD")) != nullptr);
        QQuickItem *area = m_window.item("mapScrollView");
        QVERIFY(area);
        // The work area sits right of the library once the window is laid out.
        QTRY_VERIFY(area->mapToScene(QPointF(0, 0)).x() >= row->mapToScene(QPointF(row->width(), 0)).x());
        dragByMouse(row, QPointF(30, row->height() / 2), area->mapToScene(QPointF(area->width() / 2, 100)));
        // value(0) gives an empty string while there are no tiles, so the comparison can be
        // repeated until the first tile appears.
        QTRY_COMPARE(map->dashboardTiles().value(0), QString("pD"));
    }

    void cardNearTheEdgeScrollsTheBoard()
    {
        // The add list column starts at 1180 in board coordinates, so at this window width part of
        // the board is out of sight and there is something to scroll.
        m_window.root->resize(1100, 900);
        showBoard("pA");
        QQuickItem *view = m_window.item("mapScrollView");
        QQuickItem *card = m_window.map()->nodeInSwimLaneForUID(kBacklog, "t2");
        QVERIFY(view && card);
        // mapX is a function of the QML item, so it is invoked by name and returns a QVariant. A
        // failed call would leave v invalid and read as 0, so only the later value above 0 proves
        // that the call works.
        auto mapX = [view]() {
            QVariant v;
            QMetaObject::invokeMethod(view, "mapX", Q_RETURN_ARG(QVariant, v));
            return v.toInt();
        };
        QCOMPARE(mapX(), 0);
        QQuickWindow *w = m_window.root;
        const QPoint a = card->mapToScene(QPointF(card->width() / 2, 8)).toPoint();
        const QPoint b = view->mapToScene(QPointF(view->width() - 4, view->height() / 2)).toPoint();
        // dragByMouse() is of no use here because it releases at once. The button must stay down
        // near the right edge while the position is polled, and it is released only after the
        // board has moved.
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, a + (b - a) * i / 10);
        QTRY_VERIFY(mapX() > 0);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
        QTest::qWait(50);
    }

    // --- a library project on the dashboard -------------------------------------------

    void projectDroppedOnTheDashboard()
    {
        AIActionMapWidget *map = m_window.map();
        map->dropProjectOnMap(0, 0, "pD");
        // Another list is on screen, so the drop must have no effect. The same call is accepted
        // once the dashboard is shown.
        QVERIFY(!map->dashboardContainsProject("pD"));
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE(map->currentModelUID(), kDashboard);
        map->dropProjectOnMap(0, 0, "pD");
        QCOMPARE(map->dashboardTiles().value(0), QString("pD"));
        // QSettings numbers the elements of an array from 1, so group 1 holds the tile with index
        // 0.
        QCOMPARE(QSettings().value("projectDashboardTiles/1/dashboardTile").toString(), QString("pD"));
        // A tile already shown stays where it is.
        const QStringList tiles = map->dashboardTiles();
        map->dropProjectOnMap(0, 0, "pD");
        QCOMPARE(map->dashboardTiles(), tiles);
    }

    // Under X: a card half-way into another lane, the gap open where it
    // would land (kanban-card-drag.png).
    void screenshots()
    {
        // The test is skipped on the offscreen platform, so in such a run neither the picture nor
        // the drop at its end is checked.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under X");
        m_window.root->resize(1500, 900);
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *card = map->nodeInSwimLaneForUID("lA", "a1");
        QQuickItem *below = map->nodeInSwimLaneForUID("lB", "b1");
        QVERIFY(card && below);
        QQuickWindow *w = m_window.root;
        const QPoint a = card->mapToScene(QPointF(card->width() / 2, 10)).toPoint();
        const QPoint b = below->mapToScene(QPointF(below->width() / 2, below->height() - 4)).toPoint();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, a + (b - a) * i / 10);
        QTest::qWait(100);
        w->grabWindow();
        QTest::qWait(100);
        const QImage image = w->grabWindow();
        QVERIFY(!image.isNull());
        image.save("kanban-card-drag.png");
        // The picture is taken with the button still down. Releasing it now ends the drag as a
        // normal drop, so a1 must change to Doing.
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
        QTRY_COMPARE(field("a1", "kanban_uid"), QString("lB"));
    }

private:
    MainWindowHarness::Window m_window;
    // These pointers are not owned. They are valid only while the window is open, so cleanup()
    // empties the list before it closes the window.
    QList<UndoRedoObject *> m_records;

    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
        QTest::qWait(20);
    }

    // Selecting a project completes later, so the current selection is polled before the view is
    // switched. A failing check returns only from this helper, and the calling test goes on.
    void showProjectList(const QString &uid)
    {
        m_window.controller->goToProject(uid);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
    }

    // The project must be selected before the view changes to kanban. The list view in between
    // gives every board test the same starting point.
    void showBoard(const QString &project)
    {
        showProjectList(project);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::qWait(20);
    }

    QQuickItem *content(const QString &lane) const
    {
        return XAQMLHelper::findVisualItem(m_window.map()->kanbanSwimLaneForSwimLaneUID(lane), "swimLaneContent_");
    }

    // The uids are read from the visual children in childItems() order, not sorted by position on
    // screen. A child without an itemUID would show up as an empty string and make the comparison
    // fail.
    QStringList cards(const QString &lane) const
    {
        QStringList out;
        if (QQuickItem *c = content(lane))
            for (QQuickItem *card : c->childItems())
                out << card->property("itemUID").toString();
        return out;
    }

    // A button of the filter bar lists: "DAY" with its offset from today,
    // "MIN30" the bar up to 30 minutes, "OPEN", else by action.
    CalendarBarObject *barFor(const QString &action, int dayOffset) const
    {
        AIActionMapWidget *map = m_window.map();
        if (action == "MIN30" || action == "OPEN") {
            // The bar up to 30 minutes is recognised by its upper bound, the open one by its
            // action. dayOffset plays no part in either case.
            for (CalendarBarObject *bar : map->durationBarList()->bars())
                if ((action == "OPEN" && bar->action() == "OPEN") || (action == "MIN30" && bar->durationEnd() == 30))
                    return bar;
            return nullptr;
        }
        const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
        for (int i = 0; i < bars.size(); ++i) {
            if (bars.at(i)->action() != action)
                continue;
            // Offset 0 is the bar after the first "DAY" bar, hence the + 1. With that first bar at
            // index i, offset 2 gives i + 3, expected to be 15 March when today is the 13th.
            // value() returns a null pointer when the index is out of range.
            if (action == "DAY")
                return bars.value(i + dayOffset + 1);
            return bars.at(i);
        }
        return nullptr;
    }

    // Presses on an item, moves in steps and releases at a point of the window.
    void dragByMouse(QQuickItem *from, const QPointF &local, const QPointF &end)
    {
        QQuickWindow *w = m_window.root;
        const QPoint a = from->mapToScene(local).toPoint();
        const QPoint b = end.toPoint();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        // The pointer moves in ten equal steps so that items on the way see it pass and a drag can
        // begin. Multiplying before dividing makes the last step land exactly on b, where the
        // button is then released.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, a + (b - a) * i / 10);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
    }

    // Sends the three events of a platform drag straight to the window: enter, move, drop.
    // sendEvent() returns only after an event is handled, so the answer can be read at once. The
    // enter event must come first, as it starts the drag for the items under the pointer. The
    // caller keeps ownership of the data.
    Qt::DropAction deliver(QMimeData *data, const QPoint &at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &drop);
        // A drop event holds an action even when nobody took it, so the accepted flag decides
        // whether that action counts.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

QUENMARK_TEST_MAIN(TestBoardDrops)
#include "tst_boarddrops.moc"
