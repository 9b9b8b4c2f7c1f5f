// The board views of the real main window, built from the real QML over
// the library fixture: the kanban board (lanes, cards, lane commands with
// their questions, stored lane and card orders, drag gap and swipe
// snapping), the dashboard (tile list, grid, statistics charts, panel
// options) and the urgency/importance matrix (quadrants and grid); one
// build at a time when a build is asked for while another runs.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QAction>
#include <QDrag>
#include <QBuffer>
#include <QPainter>

#include <QQmlComponent>
#include <QQmlContext>

#include <QSqlQuery>

#include <algorithm>

namespace {
// The lane of tasks without a list of their own. A task in it has NULL in aiitems.kanban_uid,
// while the card order rows in aikanbanstreamsorting do name the lane by this uid.
const QString kBacklog = QStringLiteral("INTERNAL SWIMLANE BACKLOG");
// The column at the right end of the board that holds the button for a new list. It counts as a
// panel item of the board but has no order row and opens no gap for a dragged card.
const QString kAddList = QStringLiteral("INTERNAL ADD LIST");
// Passed to the dock as the uid of a list: the dashboard is opened by selecting this one.
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");

// Looks the connection up by name at each call, so no helper keeps a QSqlDatabase handle from one
// test's window to the next.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

// Reads a single value for a check. The values stand for the ? marks of the statement in order,
// and a NULL in the database can be told from an empty text with isNull(), which the lane checks
// depend on.
QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

// Runs one write statement on the library. QVERIFY2 returns from this helper alone: a failed
// statement marks the test as failed, yet the calling test goes on with its next line.
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    // Prepared and bound, so that uids with blanks, such as the backlog's, need no quoting in the
    // statement.
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVERIFY2(query.exec(), qPrintable(sql));
}

// "uid:sorting" rows of one kind of order, by position.
QStringList orderRows(const QString &type, const QString &where, const QVariantList &values)
{
    // Stays empty when the query fails as well as when there are no rows, so a check against an
    // empty list cannot tell the two apart.
    QStringList out;
    QSqlQuery query(master());
    // The two kinds of row use the columns the other way round. In an 'L' row the lane is what is
    // ordered and ASSOC_TARGET names its project; in a 'K' row the card in ASSOC_TARGET is ordered
    // and aikanbanstreams_uid names its lane. Type and condition are joined into the text, so they
    // must be fixed strings of the callers. Rows with the same sorting come in no set order.
    query.prepare("select case when ASSOC_TYPE='L' then aikanbanstreams_uid else ASSOC_TARGET end, sorting "
                  "from aikanbanstreamsorting where ASSOC_TYPE='" + type + "' and " + where + " order by sorting");
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (query.exec())
        while (query.next())
            out << query.value(0).toString() + ":" + query.value(1).toString();
    return out;
}

// The stored lane order of a project. A lane without a row is missing here though the board shows
// it: the fixture gives "lB:0", "lA:1" for pA and nothing for lC until a lane is moved.
QStringList laneOrder(const QString &project)
{
    return orderRows("L", "ASSOC_TARGET=?", {project});
}

// The stored card order of a lane, without regard to the project. The backlog's uid is shared by
// the projects, so its rows may include cards of another one.
QStringList cardOrder(const QString &lane)
{
    return orderRows("K", "aikanbanstreams_uid=?", {lane});
}

// How many changes to a table have been logged. Tests compare the count before and after a command
// to see whether it recorded a change.
int changeRows(const QString &table)
{
    return value("select count(*) from aisynclog where tablename=?", {table}).toInt();
}
} // namespace

// Drives the real window from outside: a test writes rows or settings, shows a view with
// showBoard(), showProjectList() or showView(), calls the map or clicks, then compares the panel
// items' properties with the database. Data comes first and the view second, because a view shows
// what it read when it was built. init() and cleanup() give each test a window of its own;
// m_answers and m_dialogs carry the replies to questions and the record of them. QCOMPARE is used
// where a result is there on return, QTRY_COMPARE where it comes through the event loop.
class TestBoardViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class. The responder set here stays in place for the tests that
    // follow, so what differs between them lies in the two lists it uses and not in the function.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Signals with a QModelIndex argument can be queued or recorded by a signal spy once the
        // type is registered at run time.
        qRegisterMetaType<QModelIndex>();
        // Answers a question instead of a dialog on screen: the first text, its title, goes into
        // m_dialogs, and the next entry of m_answers is the reply. With no entry left the reply is
        // 1, so a test that sets no answers agrees to whatever is asked. With {2}, the first
        // question gets 2 and a second one would get 1.
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            return m_answers.isEmpty() ? 1 : m_answers.takeFirst();
        });
    }

    // Starts each test, and each row of a data-driven one, with a window of its own and two cards
    // in known lanes. When a check fails here, Qt Test does not run the test function.
    void init()
    {
        // Emptied before the window opens, so that a question asked during opening is counted for
        // this test and an unused answer of the previous one is gone.
        m_dialogs.clear();
        m_answers.clear();
        QVERIFY(m_window.open());
        // A fixed size, since the layout of the views depends on the space they get.
        m_window.root->resize(1500, 900);
        // Cards: t1 in "To do", b1 in "Doing", t2 in the backlog.
        exec("update aiitems set kanban_uid='lA' where uid='t1'");
        // Written with the window already open but before any board is shown; the tests build
        // their board after this and so find the card.
        LibraryFixture::task(master(), "b1", "pA", {{"name", "Card in Doing"}, {"kanban_uid", "lB"}});
    }

    // Runs after a failed test too, which is why the scale settings are undone here and not at the
    // end of boardLayout(), where a failed check would skip it.
    void cleanup()
    {
        QSettings().remove("appUIScaleFactorSource");
        QSettings().remove("appUIScaleFactor");
        // The scale may have been read already; without this the next test could still lay out
        // with the factor 1.5 although the settings are gone.
        dropSettingsCaches();
        // Copied before the window closes, and checked after: a failed QVERIFY2 returns at once,
        // and the window would then stay open for the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // --- kanban: layout ------------------------------------------------------

    // A card shows its task's thumbnail across its top: set from a picture
    // attachment and removed again, the card grows and shrinks in place and
    // the cards below it move.
    void cardThumbnail()
    {
        // A second card in the same lane, whose y shows whether the cards below follow when t1
        // changes its height.
        LibraryFixture::task(master(), "a2", "pA", {{"name", "Below"}, {"kanban_uid", "lA"}});
        // The picture is 4:3 on purpose of the check further down, which expects 16:9 on the card:
        // the height comes from the card's width, not from the picture's own shape.
        QImage image(1024, 768, QImage::Format_RGB32);
        image.fill(QColor("#7fb069"));
        QByteArray png;
        // The buffer writes into the byte array it points to, so the PNG is complete in png once
        // save() has returned.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        // Stored as a plain file attachment with its bytes in base64. It becomes the thumbnail
        // through the command below, not by its type.
        LibraryFixture::insertRow(master(), "aiattachments",
                                  {{"uid", "pic"}, {"itemuid", "t1"}, {"att_type", "FILE"}, {"link", "garden.png"},
                                   {"attachment", QString::fromLatin1(png.toBase64())}});
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // Both lambdas look the node up again on each call, so a polled check never works with the
        // pointer of a node that a new build has replaced.
        auto card = [map](const QString &uid) { return map->nodeInSwimLaneForUID("lA", uid); };
        auto picture = [&card]() { return XAQMLHelper::findVisualItem(card("t1"), "kanbanCardThumbnail"); };
        QTRY_VERIFY(card("t1") && card("a2"));
        // The picture item belongs to the card from the start and is hidden while there is no
        // thumbnail.
        QVERIFY(picture());
        QVERIFY(!picture()->isVisible());
        // The command that follows names an attachment but no task, so t1 is made the current task
        // first.
        clickItem(card("t1"));
        QTRY_COMPARE(map->currentUID(), QString("t1"));

        // Makes the attachment "pic" the thumbnail. No question is asked for this; the list of
        // dialogs at the end has the removal's alone.
        map->attachmentOptionsActionPickerSelection("THUMBNAIL", "pic");
        QTRY_VERIFY(picture() && picture()->isVisible());
        // Read from the card, so the check holds for whatever padding the card uses.
        const qreal pad = card("t1")->property("pad").toReal();
        QCOMPARE(picture()->width(), card("t1")->width() - 2 * pad);
        // Height is width x 9 / 16, rounded to a whole pixel: a picture 224 wide is 126 high.
        QCOMPARE(picture()->height(), qreal(qRound(picture()->width() * 9 / 16)));
        // the picture heads the card's content, the cards below move down
        QCOMPARE(picture()->mapToItem(card("t1"), QPointF(0, 0)), QPointF(pad, pad));
        QTRY_VERIFY(card("t1")->height() > picture()->height() + 2 * pad);
        // The card below must start at or under the lower edge of t1; polled, since the lane is
        // laid out after the card has grown.
        QTRY_VERIFY(card("a2")->y() >= card("t1")->y() + card("t1")->height());
        // Kept to work out the height the card must go back to.
        const qreal withPicture = card("t1")->height();

        map->removeThumbnailForTaskUID("t1");
        // Hidden, not deleted: the lines below still read the picture's height and its parent.
        QTRY_VERIFY(!picture()->isVisible());
        // The column around the picture puts a gap after it, and a hidden item takes neither its
        // height nor that gap.
        const qreal spacing = picture()->parentItem()->property("spacing").toReal();
        // The card loses the picture's height and one spacing, nothing else. The sum relies on the
        // hidden picture keeping its height.
        QTRY_COMPARE(card("t1")->height(), withPicture - picture()->height() - spacing);
        // The card below has moved up from where it had to be with the picture, and the next line
        // checks that it has not moved too far and under t1.
        QTRY_VERIFY(card("a2")->y() < card("t1")->y() + withPicture);
        QVERIFY(card("a2")->y() >= card("t1")->y() + card("t1")->height());
        // Just one question in the whole test, from the removal, which the responder answered with
        // 1.
        QCOMPARE(m_dialogs, QStringList{"Delete Thumbnail"});
    }

    // Expected pixels for the two scale factors. The values of the second row are those of the
    // first times 1.5.
    void boardLayout_data()
    {
        QTest::addColumn<int>("scaleCode");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("spacing");
        // Lanes stand 292 apart, 256 of width and 36 between: 12, 304, 596, 888, 1180. With p =
        // 1.5 the step is 438, 384 and 54, starting at 18.
        QTest::newRow("p = 1") << 0 << QList<int>{12, 304, 596, 888, 1180} << 256 << 8 << 6;
        QTest::newRow("p = 1.5") << 1 << QList<int>{18, 456, 894, 1332, 1770} << 384 << 12 << 9;
    }

    // Checks a whole board against the numbers of its row: order, names and places of the lanes,
    // their arrows, the cards in them, and the lookups of a lane by uid and by position.
    void boardLayout()
    {
        QFETCH(int, scaleCode);
        QFETCH(QList<int>, xs);
        QFETCH(int, width);
        QFETCH(int, inset);
        QFETCH(int, spacing);
        // The scale has to be stored, and the cached settings dropped, before the board is built,
        // because the window has been open since init().
        QSettings().setValue("appUIScaleFactorSource", 1);
        QSettings().setValue("appUIScaleFactor", scaleCode);
        dropSettingsCaches();
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // "Doing" comes before "To do" because the stored order has lB at 0 and lA at 1. lC has no
        // order row and follows the stored ones; the backlog and "Add List" enclose them.
        QCOMPARE(laneUIDs(), (QStringList{kBacklog, "lB", "lA", "lC", kAddList}));
        QCOMPARE(laneValues("label"), (QStringList{"Backlog", "Doing", "To do", "Done", "Add List"}));
        QCOMPARE(laneValues("x"), intTexts(xs));
        // The stored code is not the factor: code 1 means 1.5, code 0 means 1.
        const double p = scaleCode == 1 ? 1.5 : 1.0;
        for (QQuickItem *lane : AIActionMapWidgetTestAccess::selection(map)->panelItems()) {
            QCOMPARE(lane->y(), 12 * p);
            QCOMPARE(int(lane->width()), width);
        }
        // Navigation: the backlog and "Add List" never move; the first real
        // lane cannot go left, the last not right.
        QCOMPARE(laneValues("enableLeftNav"), (QStringList{"false", "false", "true", "true", "false"}));
        // Read by position: backlog, lB, lA, lC, "Add List". lC has lanes to its left alone, so it
        // gets no right arrow.
        QCOMPARE(laneValues("enableRightNav"), (QStringList{"false", "true", "true", "false", "false"}));
        // Cards: open top-level tasks of the lane, stacked from V with the inset I.
        QCOMPARE(cards(kBacklog), QStringList{"t2"});
        QCOMPARE(cards("lA"), QStringList{"t1"});
        QCOMPARE(cards("lB"), QStringList{"b1"});
        QCOMPARE(cards("lC"), QStringList{});
        // Asked for by lane and uid together, which gives the card's node within that lane.
        QQuickItem *card = map->nodeInSwimLaneForUID("lA", "t1");
        QVERIFY(card);
        // The inset lies on both sides of the card: a lane of 256 with 8 leaves a card 240 wide,
        // one of 384 with 12 leaves 360.
        QCOMPARE(int(card->x()), inset);
        QCOMPARE(int(card->y()), spacing);
        QCOMPARE(int(card->width()), width - 2 * inset);
        // One spacing above the card and one below it; a lane without cards keeps a single
        // spacing, as the next line shows.
        QCOMPARE(int(content("lA")->height()), spacing + int(card->height()) + spacing);
        QCOMPARE(int(content("lC")->height()), spacing);
        // Neither of these two lanes has a stored colour; both show the colour id 9.
        QCOMPARE(map->colorIdForSwimLane(kBacklog), 9);
        QCOMPARE(map->colorIdForSwimLane(kAddList), 9);
        // An empty uid means the backlog here, as it does for the lane picker. An unknown uid
        // gives the point 0,0 and no error.
        QCOMPARE(map->kanbanSwimLaneBottomCenterPos(""), map->kanbanSwimLaneBottomCenterPos(kBacklog));
        QCOMPARE(map->kanbanSwimLaneBottomCenterPos("nope"), QPoint(0, 0));
        // The y of 0 lies above the lanes' upper edge, so it is x that decides which lane is
        // found.
        QCOMPARE(map->kanbanSwimLaneAtPos(xs.at(2), 0), AIActionMapWidgetTestAccess::selection(map)->panelItems().at(2));
        // One pixel left of the backlog there is no lane, and the lookup returns null.
        QVERIFY(!map->kanbanSwimLaneAtPos(xs.at(0) - 1, 0));
    }

    // The lists have two entries more than there are real lanes, for the backlog in front and "Add
    // List" at the end.
    void navigationForLaneCounts_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::newRow("none") << 0 << QStringList{"false", "false"} << QStringList{"false", "false"};
        // A lane that is first and last at once can go neither way.
        QTest::newRow("one") << 1 << QStringList{"false", "false", "false"} << QStringList{"false", "false", "false"};
        QTest::newRow("two") << 2 << QStringList{"false", "false", "true", "false"}
                             << QStringList{"false", "true", "false", "false"};
        // Left is open from the second real lane on, right up to the last but one, so the one in
        // the middle has both.
        QTest::newRow("three") << 3 << QStringList{"false", "false", "true", "true", "false"}
                               << QStringList{"false", "true", "true", "false", "false"};
    }

    // Checks the arrows on boards with zero to three lanes. Project pD has no lanes in the
    // fixture, so the loop makes exactly the number wanted.
    void navigationForLaneCounts()
    {
        QFETCH(int, lanes);
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        // Made through the model before the board is shown; the call returns the new lane's uid,
        // and an empty one would mean that no lane was made.
        for (int i = 0; i < lanes; ++i)
            QVERIFY(!m_window.model()->addNewSwimLaneForProject(QString("L%1").arg(i), "pD").isEmpty());
        showBoard("pD");
        QCOMPARE(laneValues("enableLeftNav"), left);
        QCOMPARE(laneValues("enableRightNav"), right);
        // "Add List" has the index lanes + 1: with three lanes it stands at 12 + 4 x 292 = 1180,
        // with none at 304.
        QCOMPARE(laneValues("x").last(), QString::number(12 + (lanes + 1) * 292));
    }

    // --- kanban: lane commands -------------------------------------------------

    void moveLanes()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // Created after the board is up, so the first build is not counted.
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        // The first real lane does not go left: nothing stored, no rebuild.
        const int logged = changeRows("aikanbanstreamsorting");
        // Three moves that are refused: the first real lane to the left, and the backlog in either
        // direction.
        map->moveKanbanSwimLaneLeft("lB");
        map->moveKanbanSwimLaneLeft(kBacklog);
        map->moveKanbanSwimLaneRight(kBacklog);
        // That something does not happen cannot be polled for; the short wait lets a queued
        // rebuild run before the count is read.
        QTest::qWait(20);
        QCOMPARE(rebuilt.size(), 0);
        // Still the two rows of the fixture. Any accepted move would have given lC a row as well.
        QCOMPARE(laneOrder("pA"), (QStringList{"lB:0", "lA:1"}));
        // A refused move leaves nothing in the change log either, so other devices would not be
        // told of a change that was none.
        QCOMPARE(changeRows("aikanbanstreamsorting"), logged);
        // "To do" left: real lanes only, numbered from 0; the board follows.
        map->moveKanbanSwimLaneLeft("lA");
        // One move numbers all three real lanes, so lC gets its first row here. The rows are there
        // on return, while the board is rebuilt later, hence the polling below.
        QCOMPARE(laneOrder("pA"), (QStringList{"lA:0", "lB:1", "lC:2"}));
        QTRY_COMPARE(rebuilt.size(), 1);
        QCOMPARE(laneUIDs(), (QStringList{kBacklog, "lA", "lB", "lC", kAddList}));
        // The last real lane right: "Add List" stays last, the order stays.
        map->moveKanbanSwimLaneRight("lC");
        QCOMPARE(laneOrder("pA"), (QStringList{"lA:0", "lB:1", "lC:2"}));
        // Unlike the refused moves above, this one does lead to a rebuild, though it leaves the
        // order as it was.
        QTRY_COMPARE(rebuilt.size(), 2);
        QCOMPARE(laneUIDs(), (QStringList{kBacklog, "lA", "lB", "lC", kAddList}));
        QCOMPARE(laneValues("x"), (QStringList{"12", "304", "596", "888", "1180"}));
        // The order is the stored one: a new board shows it.
        showProjectList("pA");
        // The way over the list view makes showBoard() build a new board from the stored rows
        // rather than show the one on screen.
        showBoard("pA");
        QCOMPARE(laneUIDs(), (QStringList{kBacklog, "lA", "lB", "lC", kAddList}));
    }

    // Clicks "Add List" on a board without lanes and follows the new lane from its first name to
    // the one typed. pD is used because the positions are then easy to tell: the backlog at 12 and
    // "Add List" at 304.
    void addListMakesALaneInPlace()
    {
        showBoard("pD");
        AIActionMapWidget *map = m_window.map();
        // Kept over the click. The same item is asked for its x afterwards, which works because
        // the lane is put in place and the board is not built anew.
        QQuickItem *addList = map->kanbanSwimLaneForSwimLaneUID(kAddList);
        QVERIFY(addList);
        QCOMPARE(int(addList->x()), 304);
        QQuickItem *button = XAQMLHelper::findVisualItem(addList, "addListButton");
        QVERIFY(button);
        // A real mouse click in the middle of the button, so the button must be within the window.
        clickItem(button);
        QTRY_COMPARE(laneUIDs().size(), 3);
        // Index 0 is the backlog and the last is "Add List", so the new lane is at 1.
        QQuickItem *lane = AIActionMapWidgetTestAccess::selection(map)->panelItems().at(1);
        // The lane takes the place "Add List" had, and that one moves on by 292 to 596.
        QCOMPARE(int(lane->x()), 304);
        QCOMPARE(lane->y(), 12.0);
        QCOMPARE(int(addList->x()), 596);
        // The only real lane of its board has no arrows, the same result as the row "one" of
        // navigationForLaneCounts().
        QCOMPARE(lane->property("enableLeftNav").toBool(), false);
        QCOMPARE(lane->property("enableRightNav").toBool(), false);
        // The title is open for typing at once, although the lane is already stored under its
        // first name.
        QVERIFY(lane->property("isEditingLabel").toBool());
        const QString uid = lane->property("uid").toString();
        // The row exists before a name has been typed, so a title left alone would stay "New
        // List".
        QCOMPARE(value("select name from aikanbanstreams where uid=?", {uid}).toString(), QString("New List"));
        // The title typed in the lane is stored as its name.
        QQuickItem *editor = XAQMLHelper::findVisualItem(lane, "swimLaneTitleEditor");
        // The text is set on the editor directly, and ending the edit with true is what stores it.
        // The argument is a QVariant because functions written in QML take their parameters as
        // such.
        editor->setProperty("text", "Review");
        QMetaObject::invokeMethod(lane, "endEditLabel", Q_ARG(QVariant, true));
        QCOMPARE(value("select name from aikanbanstreams where uid=?", {uid}).toString(), QString("Review"));
        // No order row for the new lane: it comes after the stored ones.
        QCOMPARE(laneOrder("pD"), QStringList{});
    }

    // One row for each way the removal can go. The answers are the replies in the order of the
    // questions; the last two columns tell where t1 must be afterwards and whether it has been
    // completed.
    void removeLane_data()
    {
        QTest::addColumn<QString>("lane");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("t1Lane");       // "null" for NULL
        QTest::addColumn<bool>("t1Completed");
        // An empty lane is removed without a question.
        QTest::newRow("no tasks") << "lC" << QList<int>{} << QStringList{} << true << "lA" << false;
        // Answer 1 completes the lane's open tasks. t1 loses its lane as well, since the lane no
        // longer exists.
        QTest::newRow("complete") << "lA" << QList<int>{1} << QStringList{"Remove Kanban List"} << true << "null"
                                  << true;
        // Answer 2 sends the tasks to the backlog, still open.
        QTest::newRow("backlog") << "lA" << QList<int>{2} << QStringList{"Remove Kanban List"} << true << "null"
                                 << false;
        // Answer 0 leaves lane and tasks as they were.
        QTest::newRow("cancel") << "lA" << QList<int>{0} << QStringList{"Remove Kanban List"} << false << "lA"
                                << false;
        // b1 in this lane has an open subtask. The title is a different one, and the lane stays
        // even though the reply is 1.
        QTest::newRow("open subtasks") << "lB" << QList<int>{1} << QStringList{"Open subtasks found"} << false << "lA"
                                       << false;
    }

    // Removes a lane and checks the lane's row, three kinds of task in it and the questions asked.
    // The fixture's t1 is the open task whose fate the rows describe.
    void removeLane()
    {
        QFETCH(QString, lane);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, dialogs);
        QFETCH(bool, removed);
        QFETCH(QString, t1Lane);
        QFETCH(bool, t1Completed);
        // "To do" also holds a task completed earlier and a trashed one;
        // "Doing" holds b1 with an open subtask.
        LibraryFixture::task(master(), "k1", "pA", {{"kanban_uid", "lA"}, {"completed_dt", "2024-03-01 10:00:00 +0000"}});
        // In the trash but still with the lane's uid, so a removal that simply took every row of
        // the lane would complete it.
        LibraryFixture::task(master(), "k2", "pA", {{"kanban_uid", "lA"}, {"deleted_flag", 1}});
        // Has no lane of its own; it matters as the open subtask of b1.
        LibraryFixture::task(master(), "k3", "pA", {{"super_uid", "b1"}});
        showBoard("pA");
        // Set before the command, because the question comes out of the event loop after the call
        // has returned.
        m_answers = answers;
        m_window.map()->removeKanbanSwimLane(lane, QString());
        // The question comes from the event loop, the removal after it.
        QTRY_COMPARE(m_dialogs, dialogs);
        // A removed lane keeps its row and has deleted_flag set to 1. When the lane must stay,
        // this holds at once, so the lane is looked for on the board again below.
        QTRY_COMPARE(value("select deleted_flag from aikanbanstreams where uid=?", {lane}).toInt() == 1, removed);
        // Turns NULL into the word "null", so that an empty text, which must not be stored for the
        // backlog, would show up as a difference.
        const auto laneOfT1 = []() {
            const QVariant t1 = value("select kanban_uid from aiitems where uid='t1'");
            return t1.isNull() ? QString("null") : t1.toString();
        };
        QTRY_COMPARE(laneOfT1(), t1Lane);
        // Longer than 10 characters means more than a date: "2024-03-01" alone has 10, a stored
        // completion has its time and zone after it.
        QTRY_COMPARE(value("select completed_dt from aiitems where uid='t1'").toString().size() > 10, t1Completed);
        // A completion time given earlier stays; a trashed task is not completed.
        QCOMPARE(value("select completed_dt from aiitems where uid='k1'").toString(),
                 QString("2024-03-01 10:00:00 +0000"));
        // The trashed task has no completion time, whichever answer was given.
        QVERIFY(value("select completed_dt from aiitems where uid='k2'").toString().isEmpty());
        // Last comes the board itself, which follows the database with a rebuild of its own.
        QTRY_COMPARE(laneUIDs().contains(lane), !removed);
        // NULL is the one way to say "backlog". An empty uid would be a second one, so no task in
        // the library may have it.
        QVERIFY(value("select count(*) from aiitems where kanban_uid=''").toInt() == 0);
        // Compared a second time after the waits above, to notice a further question that came
        // late.
        QCOMPARE(m_dialogs, dialogs);
    }

    // The command that completes the cards of a lane, run on a lane that also holds a completed
    // and a trashed task. Both must come out as they went in.
    void completeAllKeepsEarlierDates()
    {
        LibraryFixture::task(master(), "k1", "pA", {{"kanban_uid", "lA"}, {"completed_dt", "2024-03-01 10:00:00 +0000"}});
        // A task of the lane in the trash (with a subtask still open) is no
        // card: it neither stops the command nor is completed.
        LibraryFixture::task(master(), "k2", "pA", {{"kanban_uid", "lA"}, {"deleted_flag", 1}});
        // The open subtask hangs on the trashed task. On a card that is not in the trash it would
        // keep a lane from being removed, see the row "open subtasks" of removeLane_data().
        LibraryFixture::task(master(), "k3", "pA", {{"super_uid", "k2"}});
        showBoard("pA");
        m_window.map()->kanbanCompleteTasksInSwimLane("lA");
        // The command writes later than it returns, so t1 is polled; once it is done, the two
        // others can be compared straight away.
        QTRY_VERIFY(value("select completed_dt from aiitems where uid='t1'").toString().size() > 10);
        QCOMPARE(value("select completed_dt from aiitems where uid='k1'").toString(),
                 QString("2024-03-01 10:00:00 +0000"));
        QVERIFY(value("select completed_dt from aiitems where uid='k2'").toString().isEmpty());
        // Still in the trash: the command has not brought the task back.
        QCOMPARE(value("select deleted_flag from aiitems where uid='k2'").toInt(), 1);
        // No question is asked, neither for the command nor because of the subtask in the trash.
        QVERIFY(m_dialogs.isEmpty());
        // A completed task is no card any more, so the lane ends up empty.
        QTRY_COMPARE(cards("lA"), QStringList{});
    }

    // Gives a colour to a real lane and to the backlog. One is stored and logged, the other lives
    // in the item on screen until the board is built again.
    void laneColours()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        const int lanesLogged = changeRows("aikanbanstreams");
        map->kanbanShowOptionsForSwimLanePickerColorSelectionChanged(5, "lA");
        // The column holds the colour as text, while the lane's property is read as a number.
        QCOMPARE(value("select color from aikanbanstreams where uid='lA'").toString(), QString("5"));
        QCOMPARE(map->kanbanSwimLaneForSwimLaneUID("lA")->property("backgroundColorId").toInt(), 5);
        // Exactly one more entry: the colour is logged once and nothing else of the lane with it.
        QCOMPARE(changeRows("aikanbanstreams"), lanesLogged + 1);
        // The backlog shows the colour until the next build; nothing is stored or sent.
        map->kanbanShowOptionsForSwimLanePickerColorSelectionChanged(3, kBacklog);
        QCOMPARE(map->kanbanSwimLaneForSwimLaneUID(kBacklog)->property("backgroundColorId").toInt(), 3);
        // The same count as before, so the backlog's colour has left no trace in the log.
        QCOMPARE(changeRows("aikanbanstreams"), lanesLogged + 1);
        // After a new build the backlog is back at 9, while lA gets its 5 from the database.
        map->reloadKanbanBoard(true);
        QCOMPARE(map->kanbanSwimLaneForSwimLaneUID(kBacklog)->property("backgroundColorId").toInt(), 9);
        QCOMPARE(map->kanbanSwimLaneForSwimLaneUID("lA")->property("backgroundColorId").toInt(), 5);
    }

    // Opens the options of a real lane and of the backlog and looks at the number of commands
    // offered and at what the first one does.
    void optionsPicker()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        map->kanbanShowOptionsForSwimLane("lA");
        // The picker is made when it first opens.
        QObject *picker = nullptr;
        // The search is part of the polled condition, so picker holds the object found by the last
        // try.
        QTRY_VERIFY_WITH_TIMEOUT((picker = popup("swimlaneActionPicker")) != nullptr, 60000);
        QTRY_VERIFY(picker->property("visible").toBool());
        // Seven commands for a real lane; the backlog, which can be neither renamed nor removed,
        // gets a single one further down.
        QCOMPARE(picker->property("actionList").value<QVariantList>().size(), 7);
        // "Rename List" puts the lane's title in edit.
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 0));
        QTRY_VERIFY(map->kanbanSwimLaneForSwimLaneUID("lA")->property("isEditingLabel").toBool());
        // The picker is one object used for every lane: the pointer found above stays valid and
        // its list of actions is replaced.
        map->kanbanShowOptionsForSwimLane(kBacklog);
        QTRY_VERIFY(picker->property("visible").toBool());
        QCOMPARE(picker->property("actionList").value<QVariantList>().size(), 1);
    }

    // A new card goes to the end of its lane, and the lane's order rows are written anew for the
    // cards of this project. Positions of another project in the shared backlog must survive that.
    void addTaskRewritesTheLaneOrder()
    {
        // t2 and a second backlog card have positions; another project's
        // backlog rows must stay.
        LibraryFixture::task(master(), "b2", "pA", {{"name", "Second"}});
        // Two rows for cards of pA, b2 before t2, and one for t12 of another project at position 0
        // as well.
        exec("insert into aikanbanstreamsorting(uid, ASSOC_TYPE, aikanbanstreams_uid, ASSOC_TARGET, sorting) values "
             "('s1','K',?,'b2',0), ('s2','K',?,'t2',1), ('s3','K',?,'t12',0)",
             {kBacklog, kBacklog, kBacklog});
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // b2 is first by its stored position, although t2 was in the library before it.
        QCOMPARE(cards(kBacklog), (QStringList{"b2", "t2"}));
        QQuickItem *backlog = map->kanbanSwimLaneForSwimLaneUID(kBacklog);
        QQuickItem *button = XAQMLHelper::findVisualItem(backlog, "addTaskInSwimLaneButton");
        QVERIFY(button);
        clickItem(button);
        // The card appears after the click has been handled, hence the polling.
        QTRY_COMPARE(cards(kBacklog).size(), 3);
        const QString added = cards(kBacklog).last();
        // NULL and not the backlog's uid, as for any task in the backlog.
        QVERIFY(value("select kanban_uid from aiitems where uid=?", {added}).isNull());
        // Both lists are sorted before they are compared: b2 and t12 share the position 0, so the
        // query may return them either way round.
        QStringList rows = cardOrder(kBacklog);
        rows.sort();
        // The new card gets position 2 after b2 and t2, and "t12:0" is untouched.
        QStringList expected{"b2:0", "t12:0", "t2:1", added + ":2"};
        expected.sort();
        QCOMPARE(rows, expected);
        // The new card is selected with its title in edit.
        QCOMPARE(map->currentUID(), added);
        // The title goes into edit a moment after the card has been selected.
        QTRY_VERIFY(map->isEditing());
        // A card added to a real lane goes last there too.
        map->addTaskInSwimLane("lA", QString(), "Later", map->kanbanSwimLaneForSwimLaneUID("lA"), false);
        // Here the card is there on return; the call is made directly, not through a click.
        QCOMPARE(cards("lA").size(), 2);
        QCOMPARE(cardOrder("lA").size(), 2);
        // The card that was in the lane already has a row too, at 0, so the new one has something
        // to come after.
        QVERIFY(cardOrder("lA").at(0).startsWith("t1:0"));
    }

    // Moves a card to the backlog, to a lane and back. The backlog may be named by an empty uid or
    // by its own, and NULL is stored in both cases.
    void lanePickerMovesATask()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // The picker's "Backlog" entry has an empty uid: NULL is stored.
        map->moveAIItemToKanbanSwimLane("t1", "", "");
        QVERIFY(value("select kanban_uid from aiitems where uid='t1'").isNull());
        // The board shows the move at once, without a wait.
        QCOMPARE(cards(kBacklog), (QStringList{"t1", "t2"}));
        map->moveAIItemToKanbanSwimLane("t1", "lC", "");
        QCOMPARE(cards("lC"), QStringList{"t1"});
        // Now with the backlog's uid. Storing that text would leave the task in a lane that has no
        // row.
        map->moveAIItemToKanbanSwimLane("t1", kBacklog, "");
        QVERIFY(value("select kanban_uid from aiitems where uid='t1'").isNull());
    }

    // Creates the lane picker from its own QML file, outside the panel that normally holds it, and
    // uses it as a user would: choose a lane, type a new name, type the name of an existing one.
    void inlineLanePicker()
    {
        showBoard("pA");
        // The lane picker lists the lanes of the task panel's project.
        m_window.taskPanel()->setTask(QStringLiteral("t2"));
        // The picker depends on the panel's project, so this is made sure of before the picker
        // exists.
        QCOMPARE(m_window.taskPanel()->projectUID(), QStringLiteral("pA"));
        QQmlComponent component(m_window.engine, QUrl("qrc:/QMLUI/Map/PickerKanbanInline.qml"));
        // Created in the context of the map's layout item, so that the names the picker's QML
        // refers to can be found there.
        auto *picker = qobject_cast<QQuickItem *>(component.create(qmlContext(m_window.item("mapLayoutItem"))));
        QVERIFY2(picker, qPrintable(component.errorString()));
        // The filter field is looked up below as "testLanePickerFilter", this name with "Filter"
        // after it.
        picker->setObjectName("testLanePicker");
        // A visual parent puts the picker into the window but does not own it: the object belongs
        // to the test, which deletes it at the end.
        picker->setParentItem(m_window.item("mapLayoutItem"));
        picker->setProperty("itemUID", "t2");
        picker->setProperty("itemProjectUID", "pA");
        // The task and its project are set after creation, so the list of lanes has to be read
        // again for them.
        QMetaObject::invokeMethod(picker, "reload");
        auto *lanes = qobject_cast<QAbstractItemModel *>(picker->property("kanbanModel").value<QObject *>());
        QVERIFY(lanes);
        QStringList names;
        for (int row = 0; row < lanes->rowCount(); ++row)
            names << lanes->index(row, 0).data().toString();
        // In the order of the board, with the backlog in front. "Add List" is no lane to move a
        // task to and is missing.
        QCOMPARE(names, (QStringList{"Backlog", "Doing", "To do", "Done"}));
        // Choosing a lane moves the task there; the board follows.
        QMetaObject::invokeMethod(picker, "moveTo", Q_ARG(QVariant, "lC"));
        // Stored when the call returns, and the card is in its new lane by then.
        QCOMPARE(value("select kanban_uid from aiitems where uid='t2'").toString(), QString("lC"));
        QCOMPARE(cards("lC"), QStringList{"t2"});
        // A name typed in the filter makes a lane of the project and moves the task.
        QQuickItem *filter = XAQMLHelper::findVisualItem(picker, "testLanePickerFilter");
        filter->setProperty("text", "Waiting");
        QVariant made;
        // The QML function returns whether it has found or made a lane; the result comes back as a
        // QVariant.
        QMetaObject::invokeMethod(picker, "createFromFilter", Q_RETURN_ARG(QVariant, made));
        QVERIFY(made.toBool());
        // Searched by name and project together: the lane must have been made for pA.
        const QString lane = value("select uid from aikanbanstreams where name='Waiting' and ASSOC_TARGET='pA'").toString();
        QVERIFY(!lane.isEmpty());
        QCOMPARE(value("select kanban_uid from aiitems where uid='t2'").toString(), lane);
        // The new lane is shown after a rebuild, later than the rows were written.
        QTRY_VERIFY(laneUIDs().contains(lane));
        // The name of a lane the project has chooses that lane: no second
        // lane of the same name is made (spaces around and case aside).
        const int laneRows = value("select count(*) from aikanbanstreams").toInt();
        // Blanks around the name and the lower case: after trimming and without regard to case
        // this is "Doing", lane lB.
        filter->setProperty("text", "  doing ");
        QMetaObject::invokeMethod(picker, "createFromFilter", Q_RETURN_ARG(QVariant, made));
        QVERIFY(made.toBool());
        // The number of lanes counts removed ones too, so a lane that was made and flagged again
        // would be noticed.
        QCOMPARE(value("select count(*) from aikanbanstreams").toInt(), laneRows);
        QCOMPARE(value("select kanban_uid from aiitems where uid='t2'").toString(), QString("lB"));
        QTRY_VERIFY(cards("lB").contains("t2"));
        // The backlog's title chooses the backlog.
        filter->setProperty("text", "backlog");
        QMetaObject::invokeMethod(picker, "createFromFilter", Q_RETURN_ARG(QVariant, made));
        QVERIFY(made.toBool());
        // No lane called "backlog" was made; the name of the backlog counts as taken although it
        // has no row.
        QCOMPARE(value("select count(*) from aikanbanstreams").toInt(), laneRows);
        QVERIFY(value("select kanban_uid from aiitems where uid='t2'").isNull());
        QTRY_VERIFY(cards(kBacklog).contains("t2"));
        // Deleted while the window still lives, so the picker's context and parent are there until
        // its end.
        delete picker;
    }

    // --- kanban: drag layout and swipe snapping ------------------------------------

    void cardGap_data()
    {
        // Pointer positions given relative to the lane, and the gap they must open. The columns
        // count from the lane's left edge and from the top of its content.
        QTest::addColumn<QString>("lane");
        QTest::addColumn<int>("dx");       // pointer x, from the lane's left edge
        QTest::addColumn<int>("dy");       // pointer y, in the lane's content
        QTest::addColumn<bool>("gap");
        QTest::addColumn<int>("gapBefore"); // the card below the gap, -1 at the end
        // The lane is 256 wide. Neither 0 nor 256 belongs to it, so the pointer has to be strictly
        // between the edges.
        QTest::newRow("left edge") << "lA" << 0 << 10 << false << -1;
        QTest::newRow("top of the lane") << "lA" << 20 << 2 << true << 0;
        // Past the middle of the one card there: the gap opens after it, so no card moves and the
        // lane merely grows.
        QTest::newRow("over the last card's lower half") << "lA" << 20 << 30 << true << -1;
        // So far below the last card no gap opens, although x lies within the lane.
        QTest::newRow("far below the cards") << "lA" << 20 << 500 << false << -1;
        QTest::newRow("right edge") << "lA" << 256 << 10 << false << -1;
        // "Add List" has an area for cards like a lane but takes none.
        QTest::newRow("add list") << kAddList << 20 << 10 << false << -1;
    }

    // Calls the layout function with a pointer position instead of moving a mouse. The card b1 of
    // lane lB serves as the dragged one and is over another lane.
    void cardGap()
    {
        QFETCH(QString, lane);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, gap);
        QFETCH(int, gapBefore);
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        QQuickItem *dragged = map->nodeInSwimLaneForUID("lB", "b1");
        QQuickItem *target = content(lane);
        QVERIFY(dragged && target);
        // The gap is measured as the growth of the lane's content, so the height without one is
        // needed.
        const int before = int(target->height());
        // The lane's own place on the board, which has to be added to the offsets of the data row.
        const int LX = target->property("kanbanSwimLaneX").toInt();
        const int LY = target->property("kanbanSwimLaneY").toInt();
        // The function takes positions that include the map's insets and the top bar, so these are
        // added to the lane's place. The layout takes them off again to find the lane and the
        // card.
        const int boardX = LX + dx + map->leftMapInset();
        const int boardY = dy + LY + map->_topBarBottom() + map->topMapInset() + 48;
        map->layoutKanbanSwimLaneForNodeInContainer(target, dragged, true, boardX, boardY);
        // An open gap is exactly as high as the dragged card; without a gap the content does not
        // change.
        QCOMPARE(int(target->height()) - before, gap ? int(dragged->height()) : 0);
        if (gap && gapBefore >= 0) {
            // The first card of the lane, t1, is the one pushed down when the gap opens at the
            // top.
            QQuickItem *card = target->childItems().at(gapBefore);
            // 6 is the spacing above the first card at scale 1; the gap adds the dragged card's
            // height to it.
            QCOMPARE(int(card->y()), 6 + int(dragged->height()));
        }
        // The drop's end takes the gap away again.
        map->layoutKanbanSwimLaneForNodeInContainer(target, dragged, false, boardX, boardY);
        // Back to the old height with the same pointer position, so it is the flag that closes the
        // gap.
        QCOMPARE(int(target->height()), before);
    }

    // While a lane is dragged the others make room at the pointer. The test holds "Done" over the
    // first real slot and lets the board pack again.
    void laneDragOpensASlot()
    {
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // Taken once, in the order backlog, lB, lA, lC, "Add List"; the layout moves the items and
        // the list keeps this order.
        QList<QQuickItem *> lanes = AIActionMapWidgetTestAccess::selection(map)->panelItems();
        // "Done" is dragged; the pointer is over the first real slot.
        QQuickItem *dragged = lanes.at(3);
        // Without the inset the pointer is at 310, inside the slot that runs from 304 to 560.
        map->layoutKanbanSwimLaneForSwimLane(dragged, true, 310 + map->leftMapInset(), 0);
        QCOMPARE(int(lanes.at(0)->x()), 12);
        // lB moves from 304 to 596 and lA from 596 to 888. The slot at 304 is free for "Done",
        // while the backlog and "Add List" stay where they are.
        QCOMPARE(int(lanes.at(1)->x()), 596);
        QCOMPARE(int(lanes.at(2)->x()), 888);
        QCOMPARE(int(lanes.at(4)->x()), 1180);
        // Without a drag the real lanes pack again.
        map->layoutKanbanSwimLaneForSwimLane(dragged, false, 0, 0);
        // "Done" is back at 888: the layout alone has stored nothing.
        QCOMPARE(laneValues("x"), (QStringList{"12", "304", "596", "888", "1180"}));
    }

    // Positions where a swipe ends, its direction and where the board has to come to rest.
    void swipeSnap_data()
    {
        QTest::addColumn<int>("swipeX");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<int>("snapped");
        // viewport 400: a lane at x snaps to x - ((400 - 280) / 2 + 12) = x - 72
        QTest::newRow("back swipe") << 333 << -1 << false << 333;
        // While a card is being dragged the board must not jump, so the position is returned as it
        // came.
        QTest::newRow("while dragging") << 333 << 0 << true << 333;
        QTest::newRow("forward, near start") << 20 << 0 << false << 0;
        // "Doing" stands at 304, so it snaps to 304 - 72 = 232.
        QTest::newRow("forward to Doing") << 100 << 0 << false << 232;
        // "To do" at 596 gives 524. The backlog at 12 would give -60, and the rows near the start
        // expect 0 instead.
        QTest::newRow("forward to To do") << 400 << 0 << false << 524;
        QTest::newRow("direction 1") << 400 << 1 << false << 524;
        // 90 with direction 1 goes back to the start, whereas 100 with direction 0 goes on to
        // "Doing".
        QTest::newRow("direction 1, between lanes") << 90 << 1 << false << 0;
        QTest::newRow("other direction") << 100 << 3 << false << 0;
        QTest::newRow("other direction far") << 400 << 3 << false << 400;
    }

    // Asks for the resting place without a real swipe. The viewport is 400 wide in each row, the
    // number the expected values are worked out from.
    void swipeSnap()
    {
        QFETCH(int, swipeX);
        QFETCH(int, direction);
        QFETCH(bool, dragging);
        QFETCH(int, snapped);
        showBoard("pA");
        AIActionMapWidget *map = m_window.map();
        // A drag is started by telling the map of it, no mouse is needed.
        if (dragging)
            map->dragStartForKanbanNode("t1");
        QCOMPARE(map->kanbanSwimLaneSnapXForSwipeX(swipeX, direction, 400), snapped);
        // Called for each row, whether a drag was started in it or not.
        map->dragStopForKanbanNode();
    }

    // --- one build at a time ----------------------------------------------------------

    void reloadDuringABuildRunsOnceAfter_data()
    {
        // The numbers are those showView() takes.
        QTest::addColumn<int>("view");   // 4 board, 3 dashboard, 5 matrix
        QTest::newRow("board") << 4;
        QTest::newRow("dashboard") << 3;
        QTest::newRow("matrix") << 5;
    }

    // Asks for more builds from inside a running one and counts how many are done. The signal for
    // a created item is the hook, as it comes while the build is under way.
    void reloadDuringABuildRunsOnceAfter()
    {
        QFETCH(int, view);
        AIActionMapWidget *map = m_window.map();
        showView(view);
        // Created after the view is shown, so the first build is not counted.
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        // Lives outside the lambda, which holds it by reference and so counts over all the items.
        int asked = 0;
        auto connection = connect(map, &AIActionMapWidget::boardItemCreated, this, [&]() {
            // Asked for in the middle of a build (twice): one more build, after it.
            if (asked++ < 2) {
                // Both ways to ask are used, the general one and the one of the view. Two items
                // ask and no more; a build started within the build could otherwise keep asking
                // without an end.
                map->reload(true);
                if (view == 4)
                    map->reloadKanbanBoard(true);
                else if (view == 3)
                    map->reloadDashboard();
                else
                    map->reloadEisenhowerMatrix(true);
            }
        });
        // Builds before it returns, so the count is 1 right after. The build asked for meanwhile
        // waits for the event loop.
        map->reload(true);
        // Taken off before the second build runs; the lambda refers to local variables and must
        // not be called once the test is over.
        disconnect(connection);
        QCOMPARE(rebuilt.size(), 1);
        // Four or more requests come down to one more build. The wait after it gives a third one
        // the time to show itself.
        QTRY_COMPARE(rebuilt.size(), 2);
        QTest::qWait(100);
        QCOMPARE(rebuilt.size(), 2);
        // Five lanes with the backlog and "Add List", the five default tiles, or the four
        // quadrants. A build that ran into another would leave a different number.
        const int expected = view == 4 ? 5 : (view == 3 ? 5 : 4);
        QCOMPARE(AIActionMapWidgetTestAccess::selection(map)->panelItems().size(), expected);
        // The items of a build must end up visible, also when the next build was asked for before
        // it was done.
        for (QQuickItem *item : AIActionMapWidgetTestAccess::selection(map)->panelItems())
            QVERIFY(item->isVisible());
    }

    // --- dashboard --------------------------------------------------------------------

    void tileList()
    {
        AIActionMapWidget *map = m_window.map();
        // Never stored: the first display shows and stores the five defaults.
        QVERIFY(!QSettings().contains("projectDashboardTileCount"));
        // The first display is what stores the defaults, so the check for the missing setting has
        // to come before it.
        showView(3);
        QCOMPARE(panelValues("uid"), AIActionMapWidget::defaultDashboardTiles());
        QCOMPARE(QSettings().value("projectDashboardTileCount").toInt(), 5);
        // The last three names are taken from the panels themselves, so the line fixes the two
        // statistics names and the number of panels.
        QCOMPARE(panelValues("label"), (QStringList{"Daily Statistics", "Weekly Statistics", panelValues("label").at(2),
                                                    panelValues("label").at(3), panelValues("label").at(4)}));
        // Counts changes of the tile list from here on; storing the defaults above is not among
        // them.
        QSignalSpy changed(map, &AIActionMapWidget::projectDashboardSettingsChanged);
        // Present added, absent removed: nothing happens.
        map->addProjectToDashboard("INTERNAL REVIEW TODAY", 0);
        // pB has no tile. That matters again below, where it is moved although it is absent.
        map->removeProjectFromDashboard("pB");
        QCOMPARE(changed.size(), 0);
        // Up on the first wraps to the end, down on the last to the front.
        map->moveDashboardProjectUp("INTERNAL REVIEW COMPSTATS DAILY");
        // The list goes round: from the first place up to the last, and from the last one down to
        // the first again.
        QCOMPARE(map->dashboardTiles().last(), QString("INTERNAL REVIEW COMPSTATS DAILY"));
        map->moveDashboardProjectDown("INTERNAL REVIEW COMPSTATS DAILY");
        QCOMPARE(map->dashboardTiles().first(), QString("INTERNAL REVIEW COMPSTATS DAILY"));
        // Moving a project that has no tile puts it in front as a new one.
        map->moveDashboardProjectUp("pB");
        QCOMPARE(map->dashboardTiles().first(), QString("pB"));
        // A position past the end means the end.
        map->addProjectToDashboard("pA", 99);
        QCOMPARE(map->dashboardTiles().last(), QString("pA"));
        // The two moves, pB and pA: four changes, one signal for each.
        QCOMPARE(changed.size(), 4);
        // The list of tiles changes at once, the panels follow with a rebuild.
        QTRY_COMPARE(panelValues("uid"), map->dashboardTiles());
        // "Hide Panel" and the project settings switch.
        map->dashboardShowOptionsForPanelPickerSelectionChanged("REMOVE_PANEL", "pB");
        QVERIFY(!map->dashboardContainsProject("pB"));
        // Switched on in its settings, a project gets its tile in front.
        map->setProjectDashboard("pC", true);
        QCOMPARE(map->dashboardTiles().first(), QString("pC"));
        QTRY_COMPARE(panelValues("uid"), map->dashboardTiles());
        // Stored empty: stays empty, no default.
        for (const QString &uid : map->dashboardTiles())
            map->removeProjectFromDashboard(uid);
        // A stored 0 is not the same as no setting: the missing key brings the defaults, the 0
        // means that the user wants no tiles.
        QCOMPARE(QSettings().value("projectDashboardTileCount").toInt(), 0);
        map->reloadDashboard();
        QCOMPARE(AIActionMapWidgetTestAccess::selection(map)->panelItems().size(), 0);
        // Reading the settings again must not bring the five defaults back.
        map->loadDashboardSettings();
        QCOMPARE(map->dashboardTiles(), QStringList{});
    }

    // Two settings for the number of lines, one below and one near the ten rows the list has.
    void listTilesShowTheFirstRows_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("4") << 4;
        QTest::newRow("8") << 8;
    }

    // Checks that a change of the preview setting reaches a dashboard already on screen, with a
    // list longer than either number.
    void listTilesShowTheFirstRows()
    {
        QFETCH(int, items);
        for (int i = 0; i < 10; ++i)
            LibraryFixture::task(master(), QString("d%1").arg(i), "pC", {{"name", QString("Row %1").arg(i)}});
        // The tiles are stored before the dashboard is shown, which reads them when it is built.
        setTiles({"pC"});
        showView(3);
        AIActionMapWidget *map = m_window.map();
        map->setDashboardPreviewItems(items);
        QCOMPARE(QSettings().value("dashboardPreviewItems").toInt(), items);
        // Fetched after the setting was changed, since that may have built the panels again.
        QQuickItem *panel = AIActionMapWidgetTestAccess::selection(map)->panelItems().value(0);
        QVERIFY(panel);
        QCOMPARE(panel->property("label").toString(), QString("Gamma"));
        QCOMPARE(panel->property("maxEntries").toInt(), items);
        // The number of rows in the panel and not the length of the list, which has at least ten.
        QCOMPARE(panel->property("rowCount").toInt(), items);
    }

    // Each list tile shows the first rows of its list, as many as the
    // panel has lines: its count and its rows, tile by tile, over a fixture
    // of dated, flagged and prioritised tasks (no repeating ones).
    void listTilesShowTheirRows_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("rows");
        // The rows are given as uids from top to bottom. Those starting with t come from the
        // fixture, those with f from addDatedTasks().
        QTest::newRow("inbox") << "GLOBAL INBOX" << "t7,t8";
        QTest::newRow("overdue") << "INTERNAL REVIEW OVERDUE" << "f1,t7,f5";
        QTest::newRow("today") << "INTERNAL REVIEW TODAY" << "f2,f4";
        // The week runs from Sunday the 10th to Saturday the 16th, so f1 belongs to it while being
        // overdue as well. f4 would belong too but is the fifth, and the panel has four lines.
        QTest::newRow("this week") << "INTERNAL REVIEW THIS WEEK" << "f1,f2,f3,t7";
        QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << "f1,f2";
        // The two flagged tasks come first, then f6 with priority 3 and f3 with priority 2; the
        // four lines are full after that.
        QTest::newRow("everything") << "INTERNAL REVIEW EVERYTHING" << "f1,f2,f6,f3";
        QTest::newRow("project") << "pC" << "f1,f2,f6,f3";
        // A tile for a uid that no list has still makes a panel, an empty one.
        QTest::newRow("no such list") << "pX" << "";
    }

    // One tile at a time, so the panel in question is at index 0. The tasks are written before the
    // tile is built.
    void listTilesShowTheirRows()
    {
        QFETCH(QString, tile);
        QFETCH(QString, rows);
        addDatedTasks();
        QSettings().setValue("dashboardPreviewItems", 4);
        setTiles({tile});
        showView(3);
        QQuickItem *panel = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().value(0);
        QVERIFY(panel);
        QCOMPARE(panelRows(panel).join(','), rows);
        // One more than the commas. An empty text has no comma either, so it is counted as 0 apart
        // from the rest.
        QCOMPARE(panel->property("rowCount").toInt(), rows.isEmpty() ? 0 : rows.count(',') + 1);
        // Stays at the setting when the list has fewer rows than that.
        QCOMPARE(panel->property("maxEntries").toInt(), 4);
    }

    // A list tile's rows show their tasks' values beyond the list's own
    // (attachments without thumbnails, open subtasks, creation date, the
    // context pills by role then name), read for the panel's rows together.
    void listTileRowsShowTheirValues_data()
    {
        // The expected values of one task of the project pG, which the test itself fills.
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<bool>("openSubtasks");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QStringList>("pills");
        // g1 has three attachments, one of them a thumbnail, which does not count.
        QTest::newRow("attachments, subtask, pills") << "g1" << 2 << true << "2024-01-05" << QStringList{"@desk", "@phone"};
        QTest::newRow("only a completed subtask") << "g2" << 0 << false << "2024-02-10" << QStringList{};
        // g3 has two contexts, one of them deleted, and no creation date.
        QTest::newRow("a pill of a deleted context") << "g3" << 0 << false << "" << QStringList{"@desk"};
    }

    // Builds a project with three tasks that differ in subtasks, attachments and contexts, and
    // looks at the row of one of them.
    void listTileRowsShowTheirValues()
    {
        QFETCH(QString, uid);
        QFETCH(int, attachments);
        QFETCH(bool, openSubtasks);
        QFETCH(QString, created);
        QFETCH(QStringList, pills);
        QSqlDatabase db = master();
        LibraryFixture::project(db, "pG", "Garden", LibraryFixture::null());
        LibraryFixture::context(db, "xD", "@desk", LibraryFixture::null());
        LibraryFixture::context(db, "xP", "@phone", LibraryFixture::null());
        LibraryFixture::context(db, "xG", "@gone", LibraryFixture::null(), {{"deleted_flag", 1}});
        LibraryFixture::task(db, "g1", "pG", {{"created_dt", "2024-01-05 09:00:00 +0000"}});
        LibraryFixture::task(db, "g2", "pG", {{"created_dt", "2024-02-10 09:00:00 +0000"}});
        LibraryFixture::task(db, "g3", "pG");
        // An open subtask for g1 and a completed one for g2: what counts for the row is whether
        // any is still open.
        LibraryFixture::task(db, "g1s", "pG", {{"super_uid", "g1"}});
        LibraryFixture::task(db, "g2s", "pG", {{"super_uid", "g2"}, {"completed_dt", "2024-03-01 09:00:00 +0000"}});
        exec("insert into aiattachments (uid, itemuid, link, att_type) values ('ga1', 'g1', 'https://x.org', 'URL'), "
             "('ga2', 'g1', 'https://y.org', 'URL'), ('ga3', 'g1', '', 'Thumbnail')");
        // "@phone" is linked before "@desk", so the order of the links is not the alphabetical
        // one.
        LibraryFixture::link(db, "gl1", "g1", "xP");
        LibraryFixture::link(db, "gl2", "g1", "xD");
        LibraryFixture::link(db, "gl3", "g3", "xD");
        LibraryFixture::link(db, "gl4", "g3", "xG");
        setTiles({"pG"});
        showView(3);
        QQuickItem *panel = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().value(0);
        QVERIFY(panel);
        // Found through the children of the panel's content by its uid; stays null when the panel
        // has no such row.
        QQuickItem *row = nullptr;
        if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "dashboardContent_"))
            for (QQuickItem *r : c->childItems())
                if (r->property("itemUID").toString() == uid)
                    row = r;
        QVERIFY(row);
        QCOMPARE(row->property("itemAttachmentCount").toInt(), attachments);
        QCOMPARE(row->property("itemHasChildren").toBool(), openSubtasks);
        const QString createdShown = row->property("itemCreatedDTS").toString();
        // Says that both are empty or neither is, so that g3 shows no date at all.
        QCOMPARE(createdShown.isEmpty(), created.isEmpty());
        // The text depends on the locale, so the expected one is made with the same helper from
        // the stored form.
        if (!created.isEmpty())
            QCOMPARE(createdShown,
                     XAHelper::sqlDateToLocaleDate(created + QStringLiteral(" 09:00:00 +0000"), false, false));
        // Pills that are hidden or have no text are passed over; the row's item may hold more of
        // them than it shows.
        QStringList shown;
        if (QQuickItem *rect = row->findChild<QQuickItem *>("contextPillRect"))
            for (QQuickItem *pill : rect->childItems())
                if (pill->isVisible() && !pill->property("pillSubject").toString().isEmpty())
                    shown << pill->property("pillSubject").toString();
        // Sorted, because the expected lists are in alphabetical order.
        shown.sort();
        QCOMPARE(shown, pills);
    }

    // A daily task overdue for a year, one row in the database: each date
    // panel lists it once (the panels are lists of their own: it is overdue,
    // due today and due this week), the overdue panel at its last missed
    // occurrence as the Overdue list shows it, the others at their first
    // open occurrence, and no panel builds more rows than it shows.
    void repeatingTaskOncePerPanel()
    {
        // Local time on a day 365 days before the pinned 2024-03-13, so the task has a long row of
        // missed occurrences behind it.
        const QDateTime start(QDate(2023, 3, 14), QTime(9, 0), Qt::LocalTime);
        LibraryFixture::task(master(), "d1", "pC",
                             {{"name", "Water the plants"}, {"repeat", "d01"},
                              {"start_dt", XAHelper::qDateTimeToSQLDate(start)}});
        // Three lists that the same task belongs to at once.
        setTiles({"INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW THIS WEEK"});
        showView(3);
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
        QCOMPARE(panels.size(), 3);
        const QDate today = XAClock::today();
        // Expected dates by panel: yesterday, today and the start of the week. On the pinned
        // Wednesday dayOfWeek() is 3, so the last is Sunday the 10th.
        const QList<QDate> days = {today.addDays(-1), today, today.addDays(-today.dayOfWeek())};
        for (int p = 0; p < panels.size(); ++p) {
            const QStringList uids = panelRows(panels.at(p));
            QVERIFY2(uids.count("d1") == 1, qPrintable(panels.at(p)->property("uid").toString() + ": " + uids.join(',')));
            // A year of missed days must not fill the panel: it stays within its six lines.
            QVERIFY(uids.size() <= 6);
            QCOMPARE(panels.at(p)->property("rowCount").toInt(), uids.size());
            auto *model = qobject_cast<ActionModel *>(panels.at(p)->property("model").value<QObject *>());
            QVERIFY(model);
            // The limit holds for the model behind the panel as well; occurrences are not made
            // first and then hidden.
            QVERIFY(model->rowCount() <= 6);
            const QModelIndex row = model->indexForUID("d1", QString());
            QVERIFY(row.isValid());
            // Column 26 is read as the row's date in its SQL form. Only the day is compared, so
            // the zone of the stored time does not matter here beyond that.
            QCOMPARE(XAHelper::sqlDateToQDateTime(model->index(row.row(), 26).data().toString()).date(), days.at(p));
        }
    }

    // Leaving the dashboard for a list frees its panels, their task models
    // and the panels' rows.
    void leavingTheDashboardFreesIt()
    {
        // Gives the panels enough rows for the check that more than six were found.
        addDatedTasks();
        setTiles({"INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW COMPSTATS DAILY", "pC"});
        showView(3);
        // Each pointer turns null when its object is deleted. Panels, their models and their rows
        // go into the same list; a panel without a model adds a null, which counts as freed.
        QList<QPointer<QObject>> made;
        int rows = 0;
        for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems()) {
            made << panel << panel->property("model").value<QObject *>();
            if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "dashboardContent_"))
                for (QQuickItem *row : c->childItems()) {
                    made << row;
                    ++rows;
                }
        }
        // Makes sure that there was something to free, since the check below would pass with an
        // empty list.
        QVERIFY(rows > 6);
        showProjectList("pA");
        // The panels leave the map's list at once; their deletion may take until the event loop
        // runs, which is why it is polled.
        QCOMPARE(AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(made.cbegin(), made.cend(),
                                             [](const QPointer<QObject> &o) {
                                                 // Freed, or a row's node kept to show a row of the list.
                                                 auto *item = qobject_cast<QQuickItem *>(o.data());
                                                 // A node may go on living as a row of the list, but
                                                 // it must have dropped its dashboard mark. A model
                                                 // is no QQuickItem, so for a model just the deletion
                                                 // counts.
                                                 return !o || (item && !item->property("isPartOfDashboard").toBool());
                                             }),
                                 60000);
        // The other way round: no node the list uses now may still take itself for a part of the
        // dashboard.
        for (QQuickItem *node : m_window.map()->madeNodes())
            QVERIFY(!node->property("isPartOfDashboard").toBool());
    }

    // The style is a code and not the number of columns: 5 gives three of them.
    void gridGeometry_data()
    {
        QTest::addColumn<int>("columnStyle");
        QTest::addColumn<int>("columns");
        QTest::newRow("one column") << 1 << 1;
        QTest::newRow("three columns") << 5 << 3;
    }

    // Works the grid out from the width of the view and compares it with the panels. The style is
    // applied before the dashboard is shown.
    void gridGeometry()
    {
        QFETCH(int, columnStyle);
        QFETCH(int, columns);
        AIActionMapWidget *map = m_window.map();
        map->applyColumnStyleWithScaling(columnStyle, false);
        showView(3);
        QTRY_COMPARE(AIActionMapWidgetTestAccess::selection(map)->panelItems().size(), 5);
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(map)->panelItems();
        // The inner width of the scroll view, which is what the columns share.
        const int vw = m_window.item("mapScrollView")->property("viewportWidth").toInt();
        const int m = 12;
        // The margin of 12 lies before, between and after the columns. A view of 1200 with three
        // columns gives (1200 - 48) / 3 = 384; the division drops a remainder.
        const int w = (vw - (columns + 1) * m) / columns;
        const int lineHeight = qMax(1, 0);
        Q_UNUSED(lineHeight)
        const int H = int(panels.first()->height());
        // (laid out with the window's next frame)
        for (int i = 0; i < panels.size(); ++i) {
            // The column is the index modulo the columns and the row is the quotient. With three
            // columns panel 4 is the second of the second row.
            QTRY_COMPARE(int(panels.at(i)->x()), m + (i % columns) * (w + m));
            QTRY_COMPARE(int(panels.at(i)->y()), m + (i / columns) * (H + m));
            QTRY_COMPARE(int(panels.at(i)->width()), w);
        }
        // The content covers the last row, full or not.
        const int rows = (panels.size() + columns - 1) / columns;
        // Five panels in three columns take two rows, 12 + 2 x (H + 12) + 32 in height. When that
        // is less than the view, the content is as high as the view.
        QTRY_COMPARE(int(m_window.item("mapContainer")->height()),
                     qMax(int(m_window.item("mapScrollView")->height()), m + rows * (H + m) + 32));
        // Panel height: (line + 1) x 6 rows + 2 + 4 + 48, 44 per line when no row was laid out.
        map->adjustDashboardPanelSize(0);
        // (44 + 1) x 6 = 270, and 54 more make 324.
        QCOMPARE(int(panels.first()->height()), 324);
    }

    void statisticsCharts()
    {
        // Pinned at Wednesday 2024-03-13: t3 was completed on the 12th, t13
        // on the 13th, t7 is due on the 11th; the daily tile covers 03-07 to
        // 03-13.
        setTiles({"INTERNAL REVIEW COMPSTATS DAILY", "INTERNAL REVIEW COMPSTATS NONSENSE"});
        // The tiles have been stored just before, one of a known kind and one that no statistics
        // exist for.
        showView(3);
        AIActionMapWidget *map = m_window.map();
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(map)->panelItems();
        QCOMPARE(panels.size(), 2);
        // The chart is an item within the panel. It is there before its numbers are, so finding it
        // does not mean that it can be read.
        QQuickItem *chart = XAQMLHelper::findVisualItem(panels.at(0), "dashboardGraphCompletionFrame_");
        QVERIFY(chart);
        // The counts are read on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(!chart->property("countsPending").toBool(), 60000);
        QCOMPARE(panels.at(0)->property("label").toString(), QString("Daily Statistics"));
        // A panel carries the short name too, without the word "Statistics".
        QCOMPARE(panels.at(0)->property("shortLabel").toString(), QString("Daily"));
        QCOMPARE(chart->property("xValueCount").toInt(), 7);
        const QStringList labels = chart->property("xLabel").toStringList();
        // Seven days that end with the pinned one, so the index of a day is its date minus 7.
        QCOMPARE(labels.first(), QString("07 Mar"));
        QCOMPARE(labels.last(), QString("13 Mar"));
        // Index 4 is 11 March, the day t7 is due.
        QCOMPARE(numbers(chart->property("xDueTasks")), (QList<int>{0, 0, 0, 0, 1, 0, 0}));
        // Indexes 5 and 6 are the 12th and the 13th, the days of t3 and t13.
        QCOMPARE(numbers(chart->property("xCompletedTasks")), (QList<int>{0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(chart->property("targetTimespanCompletedTasks").toInt(), 2);
        QCOMPARE(chart->property("targetTimespanDeletedTasks").toInt(), 0);
        // Not limited to the seven days: the fixture has deleted tasks, but none that falls into
        // the span of the line above.
        QVERIFY(chart->property("deletedTasks").toInt() > 0);
        // An unknown kind: an empty chart with empty labels.
        QQuickItem *empty = XAQMLHelper::findVisualItem(panels.at(1), "dashboardGraphCompletionFrame_");
        QVERIFY(empty);
        // No values instead of an error, and the tile keeps its place on the dashboard.
        QCOMPARE(empty->property("xValueCount").toInt(), 0);
        QCOMPARE(panels.at(1)->property("label").toString(), QString());
    }

    // A day's last minute is the day's in the statistics and in the list
    // tiles alike: an action completed yesterday at 23:59:30 counts for
    // yesterday, one due today at 23:59:30 counts as due today and is in
    // the Today tile.
    void dayWindowsTakeInTheLastMinute()
    {
        // The pinned day written out; the indexes below depend on it.
        const QDate today(2024, 3, 13);
        // The times are meant in local time and stored in UTC, so the day's last minute is the
        // right one in whatever zone the test runs.
        const auto storedAt = [](const QDate &day, const QTime &time) {
            return QDateTime(day, time, Qt::LocalTime).toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
        };
        exec("insert into aiitems (uid, aiprojects_uid, name, task_type, completed_dt) values "
             "('lastDone', 'pA', 'done late', 0, ?)", {storedAt(today.addDays(-1), QTime(23, 59, 30))});
        // Due through its review date. The other one, just above, has a completion time and no due
        // date.
        exec("insert into aiitems (uid, aiprojects_uid, name, task_type, review_dt) values "
             "('lastDue', 'pA', 'due late', 0, ?)", {storedAt(today, QTime(23, 59, 30))});
        setTiles({"INTERNAL REVIEW COMPSTATS DAILY", "INTERNAL REVIEW TODAY"});
        showView(3);
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
        QCOMPARE(panels.size(), 2);
        QQuickItem *chart = XAQMLHelper::findVisualItem(panels.at(0), "dashboardGraphCompletionFrame_");
        QVERIFY(chart);
        QTRY_VERIFY_WITH_TIMEOUT(!chart->property("countsPending").toBool(), 60000);
        // As statisticsCharts, with one more completion on the 12th and one
        // more due action on the 13th.
        QCOMPARE(numbers(chart->property("xCompletedTasks")), (QList<int>{0, 0, 0, 0, 0, 2, 1}));
        // Index 6 is the 13th: due at 23:59:30 it still belongs to that day and not to the next.
        QCOMPARE(numbers(chart->property("xDueTasks")), (QList<int>{0, 0, 0, 0, 1, 0, 1}));
        // The two completions of the fixture and the late one.
        QCOMPARE(chart->property("targetTimespanCompletedTasks").toInt(), 3);
        auto *tile = qobject_cast<ActionModel *>(panels.at(1)->property("model").value<QObject *>());
        QVERIFY(tile);
        // Looked up among the uids of the tile's model, so the place of the row in the panel does
        // not matter.
        QVERIFY(tile->getItemsUIDListForModel().contains("lastDue"));
    }

    // Kinds of statistics with a day to count from, the number of bars and the first and last day
    // they cover.
    void statisticsPlan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("buckets");
        QTest::addColumn<QDate>("firstStart");
        QTest::addColumn<QDate>("lastEnd");
        QTest::addColumn<QString>("label");
        const QDate sunday(2024, 3, 17), monday(2024, 3, 18);
        // On a Sunday the current week is the one just ended: 17 - 7 is the 10th. On the Monday
        // after it is 18 - 1, the 17th.
        QTest::newRow("week on a Sunday") << "CURRENT WEEK" << sunday << 7 << QDate(2024, 3, 10) << QDate(2024, 3, 16)
                                          << "Current Week";
        QTest::newRow("week on a Monday") << "CURRENT WEEK" << monday << 7 << QDate(2024, 3, 17) << QDate(2024, 3, 23)
                                          << "Current Week";
        // Thirteen weeks of seven days are 91 days, from 17 December to 16 March. The week that
        // starts on this Sunday is not among them.
        QTest::newRow("weekly on a Sunday") << "WEEKLY" << sunday << 13 << QDate(2023, 12, 17)
                                            << QDate(2024, 3, 16) << "Weekly Statistics";
        // Unlike the weeks, the seven days include today as the last one.
        QTest::newRow("daily") << "DAILY" << monday << 7 << QDate(2024, 3, 12) << QDate(2024, 3, 18)
                               << "Daily Statistics";
        // A quarter has one bar for each day: 31 + 28 + 31 = 90.
        QTest::newRow("quarter of 90") << "CURRENT QUARTER" << QDate(2023, 2, 1) << 90 << QDate(2023, 1, 1)
                                       << QDate(2023, 3, 31) << "First Quarter 2023";
        // One more in a leap year, when February has 29 days.
        QTest::newRow("quarter of 91, leap") << "CURRENT QUARTER" << QDate(2024, 2, 1) << 91 << QDate(2024, 1, 1)
                                             << QDate(2024, 3, 31) << "First Quarter 2024";
        QTest::newRow("quarter of 91") << "CURRENT QUARTER" << QDate(2024, 5, 1) << 91 << QDate(2024, 4, 1)
                                       << QDate(2024, 6, 30) << "Second Quarter 2024";
        // 31 + 30 + 31 = 92, the longest quarter.
        QTest::newRow("quarter of 92") << "CURRENT QUARTER" << QDate(2024, 11, 30) << 92 << QDate(2024, 10, 1)
                                       << QDate(2024, 12, 31) << "Fourth Quarter 2024";
        QTest::newRow("month") << "CURRENT MONTH" << QDate(2024, 2, 10) << 29 << QDate(2024, 2, 1)
                               << QDate(2024, 2, 29) << "Current Month";
        // One bar for each month of the year before, and the year itself in the name.
        QTest::newRow("last year") << "LAST YEAR" << monday << 12 << QDate(2023, 1, 1) << QDate(2023, 12, 31)
                                   << "Year 2023";
        // An unknown kind has no bars, no name and no span.
        QTest::newRow("unknown") << "SOMETHING" << monday << 0 << QDate() << QDate() << "";
    }

    // Calls the planning function alone, without a dashboard or the library. It gets its day as an
    // argument, so the pinned clock plays no part.
    void statisticsPlan()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, today);
        QFETCH(int, buckets);
        QFETCH(QDate, firstStart);
        QFETCH(QDate, lastEnd);
        QFETCH(QString, label);
        // Three in the afternoon, so that a plan which took the time of day along would miss the
        // midnights expected below.
        const auto plan = AIActionMapWidget::statisticsPlan("INTERNAL REVIEW COMPSTATS " + kind,
                                                            QDateTime(today, QTime(15, 0)));
        QCOMPARE(plan.starts.size(), buckets);
        QCOMPARE(plan.xLabel.size(), buckets);
        QCOMPARE(plan.label, label);
        // Leaves here for the unknown kind, since first() and last() need at least one entry.
        if (buckets == 0) {
            QVERIFY(plan.spanStart.isNull() && plan.spanEnd.isNull());
            return;
        }
        QCOMPARE(plan.starts.first(), QDateTime(firstStart, QTime(0, 0)));
        // An end is the last minute of its day. dayWindowsTakeInTheLastMinute() expects a time of
        // 23:59:30 to count, so the whole minute belongs to the day.
        QCOMPARE(plan.ends.last(), QDateTime(lastEnd, QTime(23, 59)));
        // The span is the outer edge of the bars, from the first start to the last end.
        QCOMPARE(plan.spanStart, plan.starts.first());
        QCOMPARE(plan.spanEnd, plan.ends.last());
    }

    // Hides a panel through its options, then selects another one by uid and load flag.
    void panelOptionsAndSelection()
    {
        showView(3);
        AIActionMapWidget *map = m_window.map();
        map->dashboardShowOptionsForPanel("INTERNAL REVIEW TODAY");
        // The picker is made when it first opens.
        QObject *picker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picker = popup("dashboardPanelActionPicker")) != nullptr, 60000);
        QTRY_VERIFY(picker->property("visible").toBool());
        QCOMPARE(picker->property("title").toString(), QString("Dashboard Actions"));
        QCOMPARE(picker->property("actionList").value<QVariantList>().size(), 3);
        // The third entry hides the panel. The tile is gone from the list at once, and the panels
        // follow, four of the five defaults.
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QVariant, 2));
        QVERIFY(!map->dashboardContainsProject("INTERNAL REVIEW TODAY"));
        QTRY_COMPARE(AIActionMapWidgetTestAccess::selection(map)->panelItems().size(), 4);
        // A panel is current by its uid and load flag 0.
        map->selectPanel("INTERNAL REVIEW OVERDUE");
        QCOMPARE(map->currentPanelUID(), QString("INTERNAL REVIEW OVERDUE"));
        QCOMPARE(map->currentPanelLoadFlag(), 0);
        // With a load flag that no panel of this uid has, nothing is current, and the panel
        // selected before is not kept.
        map->selectPanel("INTERNAL REVIEW OVERDUE", 7);
        QCOMPARE(map->currentPanelUID(), QString());
    }

    // The switches in the settings pane and the dashboard itself must agree on what is shown when
    // nothing has been stored yet.
    void settingsPanelStartsFromTheOneDefault()
    {
        AIActionMapWidget *map = m_window.map();
        // The pane is made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "dashboardSettings"));
        QQuickItem *details = m_window.item("mapExtDashboardInspectorDetails");
        QVERIFY(details);
        // Fills the switches of the pane from the settings, so the pane has to exist before the
        // call.
        map->loadProjectDashboardMenuFromSettings();
        QVERIFY(details->property("displayStatsCompletionDaily").toBool());
        QVERIFY(details->property("displayToday").toBool());
        QVERIFY(!details->property("displayInbox").toBool());
        // Switching the inbox on adds it; nothing else changes.
        map->toggleProjectDashboard(0);
        // The default tiles in their order with the inbox after them: switching one on must not
        // lose the defaults that were never stored.
        QCOMPARE(MainWindowViewOptions::projectDashboardTiles(),
                 QStringList(AIActionMapWidget::defaultDashboardTiles()) << "GLOBAL INBOX");
        // Read once more, because the switch shows what was loaded last.
        map->loadProjectDashboardMenuFromSettings();
        QVERIFY(details->property("displayInbox").toBool());
    }

    // --- matrix ---------------------------------------------------------------------

    void matrixQuadrants()
    {
        // Flags 0, 1, 2, 3 and 7 in project pC (the column holds no NULL).
        const QList<QPair<QString, QVariant>> flags = {{"m0", 0}, {"mz", 0}, {"m1", 1},
                                                       {"m2", 2}, {"m3", 3}, {"m7", 7}};
        // Two tasks with flag 0, so that one quadrant has more than one row.
        for (const auto &f : flags)
            LibraryFixture::task(master(), f.first, "pC", {{"name", f.first}, {"flagged", f.second}});
        // The matrix shows the tasks of the list on screen, so the project has to be opened first.
        showProjectList("pC");
        showView(5);
        AIActionMapWidget *map = m_window.map();
        // Row by row from the upper left. Each load flag stands for one flag value: 7 for 3, 5 for
        // 1, 6 for 2 and 8 for 0.
        QCOMPARE(panelValues("loadflag"), (QStringList{"7", "5", "6", "8"}));
        QCOMPARE(panelValues("sublabel"), (QStringList{"Urgent and Important", "Important", "Urgent", ""}));
        // The name of the list in each quadrant; what tells them apart is the line below it.
        QCOMPARE(panelValues("label"), (QStringList{"Gamma", "Gamma", "Gamma", "Gamma"}));
        // m7 with its flag 7 appears in none of the four: the quadrants take the values 0 to 3.
        QCOMPARE(quadrantRows(), (QStringList{"m3", "m1", "m2", "m0 mz"}));
        // A task whose flag changes moves to its quadrant and stays selected.
        map->selectItemByUID("m1", true);
        // The current panel is the quadrant of the selected task, here the one for flag 1.
        QCOMPARE(map->currentPanelLoadFlag(), 5);
        // Changed in the database behind the matrix's back, so nothing moves before the reload.
        exec("update aiitems set flagged=3 where uid='m1'");
        map->reloadEisenhowerMatrix(false);
        // An empty text stands for the quadrant that m1 has left.
        QCOMPARE(quadrantRows(), (QStringList{"m1 m3", "", "m2", "m0 mz"}));
        QCOMPARE(map->currentUID(), QString("m1"));
        // The selection goes with the task into its new quadrant, not with the place on screen.
        QCOMPARE(map->currentPanelLoadFlag(), 7);
        // The grid of a 1000 x 700 view.
        map->adjustMatrixPanelSize(1000, 700);
        // Two columns and three margins of 12: (1000 - 36) / 2 = 482, and (700 - 36) / 2 = 332.
        // The second column starts at 12 + 482 + 12 = 506, the second row at 356.
        QStringList rects;
        for (QQuickItem *p : AIActionMapWidgetTestAccess::selection(map)->panelItems())
            rects << QString("%1,%2 %3x%4").arg(p->x()).arg(p->y()).arg(p->width()).arg(p->height());
        QCOMPARE(rects, (QStringList{"12,12 482x332", "506,12 482x332", "12,356 482x332", "506,356 482x332"}));
    }

    // A big quadrant makes the rows near its view only, and scrolling it
    // makes the rows there: each with the values, place and width the
    // same row has in a window tall enough to show every row at once, in
    // the quadrant's order, none over another; the row count counts them
    // all. A row made after scrolling is chosen with a click, drags as
    // any matrix row does, moves with the keys and stays selected across
    // a rebuild of the matrix.
    void matrixRowsNearTheView()
    {
        // Enough rows that the quadrant in the usual window shows less than half of them.
        const int n = 60;
        QStringList order;
        for (int i = 0; i < n; ++i) {
            // Two digits, so that the uids sort as text in the order of their numbers; the
            // comparison of the map's keys relies on it.
            const QString uid = QString("q%1").arg(i, 2, 10, QChar('0'));
            // The remainders mix the fields, so that neighbouring rows differ in what they show.
            // Row 17 gets priority 3, a duration and a note but no date.
            QVariantMap values{{"name", QString("Quadrant row %1").arg(i)}, {"flagged", 0}};
            if (i % 3 == 0)
                values.insert("review_dt", QString("2024-03-%1 09:00:00 +0000").arg(10 + i % 15));
            if (i % 4 == 1)
                values.insert("priority", i % 3 + 1);
            if (i % 5 == 2)
                values.insert("duration", "45");
            if (i % 7 == 3)
                values.insert("comment", "A note for row " + QString::number(i));
            LibraryFixture::task(master(), uid, "pC", values);
            order << uid;
        }
        // A row in another quadrant, to see that it stays out of the big one.
        LibraryFixture::task(master(), "qi", "pC", {{"name", "Important one"}, {"flagged", 1}});
        AIActionMapWidget *map = m_window.map();
        showProjectList("pC");

        // Every row near the view of a tall window: the reference.
        m_window.root->resize(1500, 6000);
        // Waits for the layout to take over the new window height before the matrix is built for
        // it.
        QTRY_VERIFY(map->findSceneItem("mapScrollView") && map->findSceneItem("mapScrollView")->height() > 5000);
        showView(5);
        // Neither a running build nor a waiting one, otherwise the nodes read below might be
        // replaced.
        QTRY_VERIFY(!map->scene()->rebuildInProgress() && !map->rebuildPending());
        QTRY_COMPARE(quadrantNodes(8).size(), n);
        QTest::qWait(100);
        QMap<QString, QString> reference;
        for (QQuickItem *row : quadrantNodes(8)) {
            const QString uid = row->property("itemUID").toString();
            // The number after the "q" tells which values the row was given.
            const int i = uid.mid(1).toInt();
            QCOMPARE(row->property("itemTitle").toString(), QString("Quadrant row %1").arg(i));
            QCOMPARE(row->property("itemHasNote").toBool(), i % 7 == 3);
            // Kept by uid, because the rows made later are compared one by one in an order that is
            // not known yet.
            reference.insert(uid, rowValues(row));
        }
        // The map's keys come sorted, so this says that each of the 60 tasks has its row, once.
        QCOMPARE(reference.keys(), order);
        // The quadrant's order, as the tall window shows it.
        order = uidsOf(quadrantNodes(8));
        // The count belongs to the tasks and not to the nodes; here the two are the same.
        QCOMPARE(quadrant(8)->property("rowCount").toInt(), n);

        // The usual window: the rows in and near the view, and the row count of all.
        m_window.root->resize(1500, 900);
        QTRY_VERIFY(map->findSceneItem("mapScrollView")->height() < 900);
        map->reloadEisenhowerMatrix(false);
        QTRY_VERIFY(!map->scene()->rebuildInProgress() && !map->rebuildPending());
        QTest::qWait(100);
        const int made = quadrantNodes(8).size();
        // The upper bound shows that rows are made on demand, the lower one that some are made at
        // all.
        QVERIFY2(made > 0 && made < n / 2, qPrintable(QString::number(made)));
        QCOMPARE(quadrant(8)->property("rowCount").toInt(), n);
        QCOMPARE(uidsOf(quadrantNodes(5)), QStringList{"qi"});
        QQuickItem *content = XAQMLHelper::findVisualItem(quadrant(8), "matrixContent_");
        // The content lies in the flickable's own content item, so the flickable is two parents
        // up. The check for contentY makes sure that it is the right one.
        QQuickItem *flickable = content->parentItem()->parentItem();
        QVERIFY(flickable && flickable->property("contentY").isValid());
        const qreal view = flickable->height();
        QVERIFY(view > 0);

        // Scrolled a view at a time, as the user scrolls: the rows there come.
        for (int step = 1; step < 200; ++step) {
            // Read again at each step, since the content's height may change as rows are made.
            const qreal bottom = content->height() - view;
            // A step is one view and ends at the bottom, so no band of the content is skipped.
            const qreal y = qMin(bottom, flickable->property("contentY").toReal() + view);
            flickable->setProperty("contentY", y);
            // Time for the rows of the new place to be made and laid out.
            QTest::qWait(20);
            // Every row in the view is made.
            const qreal top = flickable->property("contentY").toReal();
            QVERIFY2(coversView(content, top, view), qPrintable(QString("at %1").arg(top)));
            // Rows passed on the way stay made, so at the bottom all 60 are there. The limit of
            // 200 steps ends the loop if they never come.
            if (y >= bottom && quadrantNodes(8).size() == n)
                break;
        }
        QTRY_COMPARE(quadrantNodes(8).size(), n);
        QTest::qWait(100);
        const QList<QQuickItem *> rows = quadrantNodes(8);
        QCOMPARE(uidsOf(rows), order);
        for (int i = 0; i < rows.size(); ++i) {
            // The same texts, x, width and height as in the tall window, although this row was
            // made while scrolling.
            QCOMPARE(rowValues(rows.at(i)), reference.value(order.at(i)));
            // Each row knows its quadrant, also one that was made later than the quadrant was
            // built.
            QCOMPARE(rows.at(i)->property("panelItem").value<QObject *>(), static_cast<QObject *>(quadrant(8)));
            if (i > 0)
                QVERIFY(rows.at(i)->y() >= rows.at(i - 1)->y() + rows.at(i - 1)->height());
        }
        // The content is high enough for the last row, so it can be scrolled into view whole.
        QVERIFY(content->height() >= rows.last()->y() + rows.last()->height());

        // A row made after scrolling: clicked, dragged, moved with the keys.
        QQuickItem *row = map->nodeForUID(order.at(n - 2));
        QVERIFY(row && row->isVisible());
        // The click below goes to what is on screen, so a frame is waited for. update() asks for
        // one, since a window without changes draws none.
        QSignalSpy drawn(row->window(), &QQuickWindow::frameSwapped);
        row->window()->update();
        QTRY_VERIFY(drawn.count() > 0);
        clickItem(row);
        QTRY_COMPARE(map->currentUID(), order.at(n - 2));
        // The click makes the quadrant current along with the task.
        QCOMPARE(map->currentPanelLoadFlag(), 8);
        QTRY_VERIFY(row->property("isSelected").toBool());
        QCOMPARE(MainWindowHarness::dragRowAndLetGo(m_window.root, row), 1);
        // The task was let go without a change of quadrant, so its flag is still 0.
        QCOMPARE(value("select flagged from aiitems where uid=?", {order.at(n - 2)}).toInt(), 0);
        // Selected again after the drag, so that the keys start from a known row.
        map->selectItemByUID(order.at(n - 2), true);
        QCOMPARE(map->currentUID(), order.at(n - 2));
        // One down from the last but one reaches the last row; two up from there end at n - 3.
        map->keysDownPressed();
        QCOMPARE(map->currentUID(), order.at(n - 1));
        map->keysUpPressed();
        map->keysUpPressed();
        QCOMPARE(map->currentUID(), order.at(n - 3));

        // Scrolled back to the top and rebuilt: the task far down stays
        // selected, and its row, made when asked for, shows it.
        flickable->setProperty("contentY", 0);
        // The quadrant has to know of the new scroll position before the rebuild, which starts
        // from what the quadrant reports.
        QTRY_COMPARE(quadrant(8)->property("frame").value<QObject *>()->property("contentY").toInt(), 0);
        map->reloadEisenhowerMatrix(false);
        QTRY_VERIFY(!map->scene()->rebuildInProgress() && !map->rebuildPending());
        QCOMPARE(map->currentUID(), order.at(n - 3));
        QCOMPARE(map->currentPanelLoadFlag(), 8);
        // Fewer than n nodes again: the rebuild has made the rows near the view and not the 60
        // that scrolling had brought.
        QVERIFY(quadrantNodes(8).size() < n);
        // Asking for the current item makes its node, far below the view as it is.
        QQuickItem *current = map->currentItem();
        QVERIFY(current);
        QCOMPARE(current->property("itemUID").toString(), order.at(n - 3));
        QTRY_VERIFY(current->property("isSelected").toBool());
        QCOMPARE(rowValues(current), reference.value(order.at(n - 3)));

        // The keys scroll the quadrant, either way, to show the chosen row
        // whole: from the top of the view down to the row far below it,
        // then up to the first row.
        content = XAQMLHelper::findVisualItem(quadrant(8), "matrixContent_");
        // Found anew, since the rebuild may have replaced the quadrant with its content and
        // flickable.
        QVERIFY(content);
        flickable = content->parentItem()->parentItem();
        // Whether a row is whole within the quadrant's view, with one pixel to spare for rounding.
        // It reads flickable by reference and so uses the one assigned last.
        auto shows = [&](const QString &uid) {
            QQuickItem *node = map->nodeForUID(uid);
            if (!node || !node->isVisible())
                return false;
            const QRectF r = node->mapRectToItem(flickable, QRectF(0, 0, node->width(), node->height()));
            return r.top() >= -1 && r.bottom() <= flickable->height() + 1;
        };
        // The selected row has a node but is out of view: selection alone does not scroll.
        QVERIFY(!shows(order.at(n - 3)));
        map->keysDownPressed();
        QCOMPARE(map->currentUID(), order.at(n - 2));
        QTRY_VERIFY(shows(order.at(n - 2)));
        // Starts at n - 2 and goes up through each row, checking the scrolling at every step and
        // not just at the end.
        for (int i = n - 3; i >= 0; --i) {
            map->keysUpPressed();
            QCOMPARE(map->currentUID(), order.at(i));
            QTRY_VERIFY2(shows(order.at(i)), qPrintable(order.at(i)));
        }
        // The first row being whole is not enough here: the quadrant has to end up at its very
        // top.
        QTRY_COMPARE(qRound(flickable->property("contentY").toReal()), 0);

        // Scrolled half way and rebuilt, as any change in the matrix
        // rebuilds it: the quadrant shows the same row at the same place.
        auto firstShown = [&]() {
            QPair<QString, qreal> first;
            for (QQuickItem *node : quadrantNodes(8)) {
                const QRectF r = node->mapRectToItem(flickable, QRectF(0, 0, node->width(), node->height()));
                if (r.bottom() > 0) {
                    first = {node->property("itemUID").toString(), r.top()};
                    break;
                }
            }
            return first;
        };
        // Half of the way that can be scrolled and 7 pixels more, rounded to a whole pixel.
        flickable->setProperty("contentY", qRound((content->height() - flickable->height()) / 2 + 7));
        QTRY_VERIFY(coversView(content, flickable->property("contentY").toReal(), flickable->height()));
        QTest::qWait(100);
        const QPair<QString, qreal> before = firstShown();
        // Not the first row, for which a rebuild that jumps to the top would look like one that
        // keeps the place.
        QVERIFY(!before.first.isEmpty() && before.first != order.first());
        map->reloadEisenhowerMatrix(false);
        QTRY_VERIFY(!map->scene()->rebuildInProgress() && !map->rebuildPending());
        content = XAQMLHelper::findVisualItem(quadrant(8), "matrixContent_");
        QVERIFY(content);
        flickable = content->parentItem()->parentItem();
        // Both the row and its offset have to return, within a pixel. Polled, since the place may
        // be restored after the rebuild has ended.
        QTRY_VERIFY2(firstShown().first == before.first && qAbs(firstShown().second - before.second) <= 1,
                     qPrintable(QString("%1 at %2, now %3 at %4")
                                    .arg(before.first)
                                    .arg(before.second)
                                    .arg(firstShown().first)
                                    .arg(firstShown().second)));
        // Being at the same place is not enough: the rows around it must have been made there too.
        QVERIFY(coversView(content, flickable->property("contentY").toReal(), flickable->height()));
    }

    // --- Edit > Delete on the boards ------------------------------------------------

    // The board, the dashboard and the matrix keep their own selection (a
    // card, a task in a panel or quadrant), not the list's rows: Delete
    // removes that task and does not ask for a selection.
    void deleteActsOnTheBoardSelection_data()
    {
        QTest::addColumn<int>("view"); // 4 board, 3 dashboard, 5 matrix
        QTest::newRow("board") << 4;
        QTest::newRow("dashboard") << 3;
        QTest::newRow("matrix") << 5;
    }

    // Selects t1 in the way each view offers, then uses the real menu action. The database shows
    // whether the selected task was the one deleted.
    void deleteActsOnTheBoardSelection()
    {
        QFETCH(int, view);
        // The matrix shows the list on screen and t1 belongs to pA; the board is opened for pA by
        // showView() itself.
        if (view == 5)
            showProjectList("pA");
        // Without a tile for pA the dashboard might have no row for t1.
        if (view == 3)
            setTiles({"pA"});
        showView(view);
        AIActionMapWidget *map = m_window.map();
        if (view == 4) {
            QQuickItem *card = nullptr;
            for (QQuickItem *c : content("lA")->childItems())
                if (c->property("itemUID").toString() == "t1")
                    card = c;
            QVERIFY(card);
            clickItem(card);
        } else if (view == 3) {
            // The panel's rows take their width once the work area is laid out.
            QTRY_VERIFY(map->nodeForUID("t1") && map->nodeForUID("t1")->width() > 0);
            QQuickItem *node = map->nodeForUID("t1");
            // The click goes to a point of the window, so the row has to be scrolled into it
            // first.
            map->ensureVisible(node);
            // On the row's text, clear of its buttons.
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                              node->mapToScene(QPointF(60, node->height() / 2)).toPoint());
        } else {
            // Here the selection is made by call; the click on a matrix row is part of
            // matrixRowsNearTheView().
            map->selectItemByUID("t1", true);
        }
        QTRY_COMPARE(map->currentUID(), QString("t1"));
        // The enabled state of the actions is worked out here, so it has to be called after the
        // selection and before they are read.
        m_window.controller->updateMenuEdit();
        QAction *del = m_window.controller->menuAction(MainWindowQMLIntegrated::CmdDelete);
        QVERIFY(del->isEnabled());
        // One selected task: the commands for one task are offered.
        QVERIFY(m_window.controller->menuAction(MainWindowQMLIntegrated::CmdAddAttachment)->isEnabled());
        // A disabled action would ignore this, which is why isEnabled() is checked above.
        del->trigger();
        // The task goes to the trash: its row stays with deleted_flag 1. A question on the way is
        // answered with 1.
        QTRY_COMPARE(value("select deleted_flag from aiitems where uid='t1'").toInt(), 1);
        QVERIFY2(!m_dialogs.contains("No Task Selected"), qPrintable(m_dialogs.join("|")));
    }

    // --- looks, under a virtual X server --------------------------------------------

    void screenshots()
    {
        // The offscreen platform is left out; the test then counts as skipped, not failed.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures are taken under X");
        m_window.root->resize(1500, 900);
        // 4 is the board, as in showView(). The project opened below comes up as one without a
        // further command.
        QSettings().setValue("taskViewDefaultStyleForProjects", 4);
        QSqlDatabase db = master();
        LibraryFixture::project(db, "pK", "Website relaunch", LibraryFixture::null());
        // Uid and name of each lane; the position in the table becomes the stored position.
        const char *const lanes[][2] = {{"kW", "Design"}, {"kX", "Build"}, {"kY", "Review"}};
        for (int i = 0; i < 3; ++i) {
            // The colours are 1, 3 and 5, one for each lane.
            LibraryFixture::insertRow(db, "aikanbanstreams", {{"uid", lanes[i][0]}, {"name", lanes[i][1]},
                                                              {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "pK"},
                                                              {"color", QString::number(i * 2 + 1)}});
            // An 'L' row, with the project in ASSOC_TARGET and the lane in aikanbanstreams_uid, as
            // orderRows() reads it.
            LibraryFixture::insertRow(db, "aikanbanstreamsorting", {{"uid", QString("so%1").arg(i)}, {"ASSOC_TYPE", "L"},
                                                                   {"ASSOC_TARGET", "pK"},
                                                                   {"aikanbanstreams_uid", lanes[i][0]}, {"sorting", i}});
        }
        // Lane, name and review date. An empty text in the first or last place stands for none.
        const char *const cards[][3] = {
            {"", "Collect feedback from the sales team", ""}, {"", "Draft the sitemap", ""},
            {"", "Pick a hosting plan", ""}, {"kW", "Wireframes for the start page", "2024-03-14 09:00:00 +0000"},
            {"kW", "Colour palette and type scale", ""}, {"kW", "Icon set", ""},
            {"kX", "Set up the static site generator", "2024-03-12 15:00:00 +0000"}, {"kX", "Navigation component", ""},
            {"kX", "Contact form with spam protection", ""}, {"kX", "Image pipeline", ""},
            {"kY", "Accessibility review", "2024-03-18 10:00:00 +0000"}, {"kY", "Copy proofreading", ""},
            {"kY", "Performance budget check", ""}, {"", "Migrate the blog posts", ""}, {"kW", "Logo refresh", ""}};
        // Has to match the number of entries above. *cards[i][0] looks at the first character: an
        // empty text becomes NULL, so the card goes to the backlog.
        for (int i = 0; i < 15; ++i)
            LibraryFixture::task(db, QString("c%1").arg(i), "pK",
                                 {{"name", cards[i][1]}, {"kanban_uid", *cards[i][0] ? QVariant(cards[i][0]) : QVariant()},
                                  {"review_dt", *cards[i][2] ? QVariant(cards[i][2]) : QVariant()},
                                  {"flagged", i % 4}, {"duration", i % 3 == 0 ? "60" : ""}});
        // Two open subtasks for c2, the card about the hosting plan.
        LibraryFixture::task(db, "c2a", "pK", {{"name", "Compare prices"}, {"super_uid", "c2"}});
        LibraryFixture::task(db, "c2b", "pK", {{"name", "Ask about backups"}, {"super_uid", "c2"}});
        // Two cards with a thumbnail: a sketch of the start page, a palette.
        {
            QImage sketch(682, 512, QImage::Format_RGB32);
            sketch.fill(QColor("#f7f4ee"));
            QPainter p(&sketch);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(QRect(0, 0, 682, 70), QColor("#2146a7"));
            p.fillRect(QRect(40, 110, 360, 190), QColor("#d9e2f5"));
            p.fillRect(QRect(430, 110, 212, 40), QColor("#e0781f"));
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRect(430, 170 + i * 34, 212 - i * 30, 14), QColor("#9aa1ac"));
            for (int i = 0; i < 3; ++i)
                p.fillRect(QRect(40 + i * 210, 340, 180, 130), QColor("#ffffff"));
            // Painting is ended before the image is copied into the table below and saved.
            p.end();
            // Not filled first: five bars of 137 make 685 pixels and cover the width of 682.
            QImage palette(682, 512, QImage::Format_RGB32);
            QPainter q(&palette);
            const char *const colours[] = {"#264653", "#2a9d8f", "#e9c46a", "#f4a261", "#e76f51"};
            for (int i = 0; i < 5; ++i)
                q.fillRect(QRect(i * 137, 0, 137, 512), QColor(colours[i]));
            q.end();
            // The sketch goes to c3, the wireframes card, and the palette to c4, the one on
            // colours.
            const std::pair<const char *, QImage> thumbnails[] = {{"c3", sketch}, {"c4", palette}};
            for (const auto &entry : thumbnails) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                entry.second.save(&buffer, "PNG");
                // Stored as type "Thumbnail" straight away, where cardThumbnail() goes through the
                // command that makes one from a file.
                LibraryFixture::insertRow(db, "aiattachments",
                                          {{"uid", QString("th-") + entry.first}, {"itemuid", entry.first},
                                           {"att_type", "Thumbnail"}, {"link", "Thumbnail"},
                                           {"attachment", QString::fromLatin1(png.toBase64())}});
            }
        }
        // The stored default view of projects is the board.
        m_window.dock()->reloadItemsBySelection("pK", false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
        // The three lanes, the backlog and "Add List".
        QTRY_COMPARE(laneUIDs().size(), 5);
        grab("kanban-board.png");
        // Cards stack without overlapping once drawn.
        for (QQuickItem *lane : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems()) {
            // In the order of the children, which is the order of the cards; each has to start at
            // or below the end of the one before.
            const QList<QQuickItem *> list = XAQMLHelper::findVisualItem(lane, "swimLaneContent_")->childItems();
            for (int i = 1; i < list.size(); ++i)
                QVERIFY(list.at(i)->y() >= list.at(i - 1)->y() + list.at(i - 1)->height());
        }
        m_window.map()->kanbanShowOptionsForSwimLane("kX");
        QTest::qWait(100);
        grab("kanban-lane-options.png");
        // Closed before the next view, or it would be in the picture of the matrix.
        QMetaObject::invokeMethod(popup("swimlaneActionPicker"), "close");
        showView(5);
        grab("matrix.png");
        setTiles({"INTERNAL REVIEW COMPSTATS DAILY", "INTERNAL REVIEW COMPSTATS WEEKLY", "INTERNAL REVIEW OVERDUE",
                  "pK", "INTERNAL REVIEW THIS WEEK"});
        // Applied before the dashboard is built, as in gridGeometry().
        m_window.map()->applyColumnStyleWithScaling(3, false);
        showView(3);
        grab("dashboard.png");
    }

private:
    // Goes to the project's list first and then to the board, so the board is built anew even if
    // it was on screen. A failed check in here returns to the test, which then goes on.
    void showBoard(const QString &project)
    {
        showProjectList(project);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
    }

    // Opens a project and shows it as a plain list.
    void showProjectList(const QString &uid)
    {
        m_window.controller->goToProject(uid);
        // The list has to be the current one before its view is set; until then the view would be
        // changed for the list still on screen.
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        m_window.dock()->viewAsList();
        // Leaves time for what the change of view has queued, so that it does not fall into the
        // next step of the test.
        QTest::qWait(20);
    }

    // 4 the board of pA, 3 the dashboard, 5 the matrix of the list on screen.
    void showView(int view)
    {
        if (view == 4) {
            showBoard("pA");
        } else if (view == 3) {
            // The dashboard is a selection like a list and not a view of one, so it is opened
            // through the dock's reload.
            m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
            QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        } else {
            // Takes over whatever list is shown, so a test that needs a certain one calls
            // showProjectList() before.
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
            QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        }
        QTest::qWait(20);
    }

    // Tasks of pC with review dates around the pinned Wednesday 2024-03-13:
    // f1 overdue and flagged, f2 today and flagged, f3 on Friday, f4 today,
    // f5 overdue, f6 next month with priority 3.
    static void addDatedTasks()
    {
        // Puts name and date in after the extra values, so these two are set by the arguments in
        // any case.
        const auto task = [](const QString &uid, const QString &review, const QVariantMap &extra) {
            QVariantMap values = extra;
            values.insert("name", "Task " + uid);
            values.insert("review_dt", review);
            LibraryFixture::task(master(), uid, "pC", values);
        };
        task("f1", "2024-03-10 09:00:00 +0000", {{"flagged", 1}});
        task("f2", "2024-03-13 12:00:00 +0000", {{"flagged", 1}});
        task("f3", "2024-03-15 09:00:00 +0000", {{"priority", 2}});
        task("f4", "2024-03-13 15:00:00 +0000", {});
        task("f5", "2024-02-01 09:00:00 +0000", {});
        task("f6", "2024-04-20 09:00:00 +0000", {{"priority", 3}});
    }

    // The uids of the rows a panel shows, top to bottom.
    static QStringList panelRows(QQuickItem *panel)
    {
        // Children without an itemUID are not task rows and are left out.
        QList<QQuickItem *> rows;
        if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "dashboardContent_"))
            for (QQuickItem *row : c->childItems())
                if (!row->property("itemUID").toString().isEmpty())
                    rows << row;
        // The order of the children need not be the order on screen, so the rows are sorted by y;
        // those at the same height keep their order.
        std::stable_sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList uids;
        for (QQuickItem *row : rows)
            uids << row->property("itemUID").toString();
        return uids;
    }

    // To be called before showView(3), since the dashboard reads its tiles when it is built.
    static void setTiles(const QStringList &tiles) { LibraryFixture::setDashboardTiles(tiles); }

    QStringList laneUIDs() const { return laneValues("uid"); }

    // One property of each panel item as text, in the order of the board. It takes the items of
    // whatever view is shown, so it serves the dashboard and the matrix as well.
    QStringList laneValues(const char *name) const
    {
        QStringList out;
        for (QQuickItem *lane : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems()) {
            const QVariant v = lane->property(name);
            // Numbers go through double, so an int and a real both read "304". A property that the
            // item does not have reads "0".
            out << (v.type() == QVariant::Bool ? (v.toBool() ? "true" : "false") : QString::number(v.toDouble()));
            // A text is put in place of the number made from it just before.
            if (v.type() == QVariant::String)
                out.last() = v.toString();
        }
        return out;
    }

    // The same reading under a name that fits tiles and quadrants.
    QStringList panelValues(const char *name) const { return laneValues(name); }

    // The item that holds a lane's cards. "Add List" has one too, though it never gets a card.
    QQuickItem *content(const QString &lane) const
    {
        return XAQMLHelper::findVisualItem(m_window.map()->kanbanSwimLaneForSwimLaneUID(lane), "swimLaneContent_");
    }

    // The uids in the order of the children and not by y. Without a content item the list is
    // empty, the same as for an empty lane.
    QStringList cards(const QString &lane) const
    {
        QStringList out;
        if (QQuickItem *c = content(lane))
            for (QQuickItem *card : c->childItems())
                out << card->property("itemUID").toString();
        return out;
    }

    // The task uids of each quadrant, sorted and joined by blanks.
    QStringList quadrantRows() const
    {
        QStringList out;
        for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems()) {
            QStringList uids;
            if (QQuickItem *c = XAQMLHelper::findVisualItem(panel, "matrixContent_"))
                for (QQuickItem *row : c->childItems())
                    uids << row->property("itemUID").toString();
            // Sorted by uid, so the result tells which tasks are in a quadrant but not in which
            // order.
            uids.sort();
            // A quadrant without rows adds an empty text, so there is an entry for each quadrant.
            out << uids.join(' ');
        }
        return out;
    }

    // Brings expected numbers into the form in which laneValues() returns them.
    static QStringList intTexts(const QList<int> &values)
    {
        QStringList out;
        for (int v : values)
            out << QString::number(v);
        return out;
    }

    // For the value lists of a chart, which come as a list of variants and may hold reals.
    static QList<int> numbers(const QVariant &list)
    {
        QList<int> out;
        for (const QVariant &v : list.toList())
            out << qRound(v.toDouble());
        return out;
    }

    // Null until the popup has been opened for the first time; the callers that wait for one poll
    // this.
    QObject *popup(const char *name) const
    {
        return m_window.root->findChild<QObject *>(QLatin1String(name));
    }

    // The matrix quadrant of a load flag.
    QQuickItem *quadrant(int loadflag) const
    {
        for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems())
            if (panel->property("loadflag").toInt() == loadflag)
                return panel;
        // No quadrant has this flag, or the matrix is not the view on screen.
        return nullptr;
    }

    // The task rows a quadrant has made, top to bottom.
    QList<QQuickItem *> quadrantNodes(int loadflag) const
    {
        QList<QQuickItem *> out;
        QQuickItem *c = XAQMLHelper::findVisualItem(quadrant(loadflag), "matrixContent_");
        // Hidden nodes are left out, so a node that was made but is not in use does not count as a
        // row.
        for (QQuickItem *row : c ? c->childItems() : QList<QQuickItem *>())
            if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                out << row;
        // By y, for the same reason as in panelRows().
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return out;
    }

    // The uids in the order given, to compare an order of rows in one line.
    static QStringList uidsOf(const QList<QQuickItem *> &rows)
    {
        QStringList out;
        for (QQuickItem *row : rows)
            out << row->property("itemUID").toString();
        return out;
    }

    // What a quadrant's row shows and where.
    static QString rowValues(QQuickItem *row)
    {
        // Texts, flags, x, width and height. y is not among them: the test checks the vertical
        // place by the order of the rows and that none overlaps.
        static const char *const names[] = {"itemUID", "itemTitle", "itemType", "itemPriority", "itemReviewDTS",
                                            "itemReviewSQLDTS", "itemDuration", "itemHasNote", "itemNotePreview",
                                            "itemProjectName", "itemProjectUID", "itemFlag", "itemCompleted",
                                            "itemAttachmentCount", "isPartOfDashboard", "panelUID", "loadflag",
                                            "x", "width", "height"};
        QStringList out;
        // The name stands with its value, so a failed comparison shows which property differs.
        for (const char *name : names)
            out << QString("%1=%2").arg(name, row->property(name).toString());
        return out.join(' ');
    }

    // Whether made rows cover the content's band [top, top + height) with
    // no gap (the content's last row may end above the band's bottom).
    bool coversView(QQuickItem *content, qreal top, qreal height) const
    {
        QList<QQuickItem *> rows;
        for (QQuickItem *row : content->childItems())
            if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                rows << row;
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        // How far down the band is covered so far. For a band from 100 to 300, rows at 80 to 140,
        // 140 to 200 and 200 to 310 take it from 100 to 140, 200 and 310, which is past the end.
        qreal y = top;
        // Never below 2 pixels above the end of the content, so the last view does not ask for a
        // row after the last one.
        const qreal end = qMin(top + height, content->height() - 2);
        for (QQuickItem *row : rows) {
            // Rows that end above the part still to be covered do not matter.
            if (row->y() + row->height() <= y)
                continue;
            // Up to 2 pixels between rows are let through; a larger space means that a row is
            // missing there.
            if (row->y() > y + 2)
                return false;
            y = row->y() + row->height();
            if (y >= end)
                return true;
        }
        // Reached when the rows ran out before the end; true here just for a band with nothing
        // left to cover.
        return y >= end;
    }

    // Clicks the middle of an item in window coordinates. The item has to be in view there, and
    // whatever lies on top at this point gets the click.
    void clickItem(QQuickItem *item)
    {
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, p.toPoint());
    }

    // Saves a picture of the window into the working directory of the test.
    void grab(const QString &name)
    {
        // The first frame settles the items' sizes; the second shows them.
        QTest::qWait(100);
        // The result is not used; the call makes the window draw a frame.
        m_window.root->grabWindow();
        QTest::qWait(100);
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        image.save(name);
    }

    // Opened in init() and closed in cleanup(), so nothing in it may be kept from one test to the
    // next.
    MainWindowHarness::Window m_window;
    // Titles of the questions asked since init(), in their order.
    QStringList m_dialogs;
    // Replies still to be given, taken from the front; empty means 1.
    QList<int> m_answers;
};

QUENMARK_TEST_MAIN(TestBoardViews)
#include "tst_boardviews.moc"
