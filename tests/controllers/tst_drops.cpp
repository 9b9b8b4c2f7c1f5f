// Drops on the real main window: links and text at the drop point (the
// indentation rule, the recently-completed header, drops on a list as a
// whole), library contexts linked with Shift alone, dragged tasks moved
// with one undo record (never into their own subtree, never from another
// program's drag), the date and duration bars, the add link of e-mailed
// tasks through the scheme handler, Services requests, promised mails,
// and synthetic platform drops of text/uri-list and text/plain on the
// work area's drop area. Under X it saves drop-link.png.
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "exchange/XADropParser.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The handle is looked up by connection name on each call and not kept, since every test opens and
// closes its own window and a stored handle could outlive the connection behind it.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// The column text is pasted into the statement, so it may be an SQL expression, as super() and the
// scheme link test use it, while the uid is bound. A failed query, a task that does not exist and
// a NULL column all come back as a null QVariant.
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Gives an empty string for a top-level task and for a uid that has no row alike, so a test that
// expects "" has to prove by other means that the task exists, as with the size check on named().
QString super(const QString &uid) { return field(uid, "ifnull(super_uid,'')").toString(); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

// Takes a select with a single result expression; tests that need two values of a row join them in
// SQL, as links() and changeRows() do.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

// Sorted by id, so where two tasks share a name last() is the one with the higher id;
// promisedMails() picks the second drop's task that way. The list may be empty, hence a size check
// before first(), or value(0), which then yields an empty uid.
QStringList named(const QString &name) { return column("select uid from aiitems where name=? order by id", {name}); }

QStringList links(const QString &uid)
{
    // A link reads "context:type": "cO:" is a plain link (type empty or NULL) and "cO:R" a
    // responsible one. Links flagged as deleted are left out. The order is by context alone, so
    // two links to the same context come in no fixed order.
    return column("select contextuid || ':' || ifnull(type, '') from aiitemcontext where itemuid=? and "
                  "(deleted_flag=0 or deleted_flag is null) order by contextuid",
                  {uid});
}

QStringList changeRows(const QString &uid)
{
    // Entries read like "UPDATE aiitems", in the order they were written. An empty list is how the
    // tests prove that a refused task was not logged for sync.
    return column("select changetype || ' ' || tablename from aisynclog where uid=? order by rowid", {uid});
}

// A drag of this program's own: the token, the multi-selection entries.
void ownMultiDrag(QMimeData &data, const QStringList &uids, bool token = true)
{
    // Without the token the same entries stand for a drag of another program, which the drop must
    // refuse.
    if (token)
        data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    data.setData("xa-action", "MOVE TASKS");
    // The count goes with entries numbered from 0: for two uids it is "2", followed by xa-uid-0
    // and xa-uid-1 in the order of the dragged list.
    data.setData("xa-uidcount", QByteArray::number(uids.size()));
    for (int i = 0; i < uids.size(); ++i)
        data.setData(QStringLiteral("xa-uid-%1").arg(i), uids.at(i).toUtf8());
}

// The project shown when a test starts, created by init() along with its tasks.
const QString kOwn = QStringLiteral("PROJECT-OWN");
} // namespace

// Drives the real window but judges mostly by the database: a test builds a QMimeData, hands it to
// the dock or the window, then reads the rows it left. One object serves all tests, so init() has
// to bring back every member and the sample tasks before each test and each data row.
class TestDrops : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    // Undo records in the order the dock announced them. The tests only read them and do not
    // delete them; moveSelection() still reads its record after undoing the step, so the record
    // has to survive that.
    QList<UndoRedoObject *> m_records;
    int m_dialogs = 0;

    // Shows a list through the same dock call in all tests. A context list needs loadFlag 1 and
    // the joined project is loaded with 3, while projects and the built-in lists use 0. The -1
    // stands where the hand-sorted test passes its sort order.
    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
        // qWait runs the event loop, so work the reload has put off gets its turn before rows are
        // looked up.
        QTest::qWait(20);
    }

    // The drop event handed to the task list, as the work area builds it.
    void dropAt(QMimeData *data, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool onTop = false,
                QDropEvent **keep = nullptr)
    {
        // Made on the heap because a caller that passes keep reads the accepted state after this
        // returns, and then has to delete the event itself. The event only points to the mime
        // data, so that must live at least as long.
        auto *event = new QDropEvent(QPointF(pos), Qt::LinkAction, data, Qt::LeftButton, modifiers);
        // Called straight on the dock, without the QML drop area in between, so the tests can read
        // the database as soon as this returns. platformDropsOnTheWorkArea() covers the way
        // through the window.
        m_window.dock()->addNewDropItem(event, onTop, QString(), QDateTime(), QString());
        if (keep)
            *keep = event;
        else
            delete event;
    }

    // A point on a row's line: x given, y in its upper or lower half.
    QPoint onRow(const QString &uid, int x, bool lowerHalf)
    {
        QQuickItem *node = m_window.node(uid);
        // A missing row gives a point outside the list and not a failure, so a test that depends
        // on the row should check node() first, or its drop would silently miss.
        if (!node)
            return QPoint(-1, -1);
        // For a row at y 40 with height 24 the lower point is 40 + 24 * 3 / 4 = 58 and the upper
        // one 42. In a sorted list the lower half makes the drop a subtask and the upper half puts
        // it beside the row.
        const int y = int(node->y()) + (lowerHalf ? int(node->height()) * 3 / 4 : 2);
        return QPoint(x, y);
    }

    // A QVERIFY that fails here leaves only this helper: the calling test is marked as failed but
    // runs on.
    void save(const QString &name)
    {
        QTest::qWait(150);
        // The offscreen platform saves no picture; the wait above is still made, so the event loop
        // runs equally on both kinds of platform.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        const QImage image = m_window.root->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(name));
    }

private slots:
    // Runs once for the whole class. The pointer types must be known to the meta-object system
    // before a signal that carries them is queued or recorded by a QSignalSpy.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        m_dialogs = 0;
        // Set before the window opens, so that a question raised while opening is answered with 1
        // as well and no dialog blocks the test.
        XAQMLHelper::setResponder([this](const QString &, const QStringList &) {
            ++m_dialogs;
            return 1;
        });
        QVERIFY(m_window.open());
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OWN', 'Own project')"));
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OTHER', 'Other project')"));
        // A chain of three levels, TASK-ONE > TASK-ONE-A > TASK-ONE-A1 at depths 0, 1 and 2, with
        // two top-level tasks beside it. The subtree and indentation tests rest on exactly this
        // shape.
        const QList<QStringList> tasks = {{"TASK-ONE", "one", ""},          {"TASK-ONE-A", "one a", "TASK-ONE"},
                                          {"TASK-ONE-A1", "one a1", "TASK-ONE-A"}, {"TASK-TWO", "two", ""},
                                          {"TASK-THREE", "three", ""}};
        // An empty third entry is stored as a NULL parent and not as an empty string; super()
        // reads both as "".
        for (const QStringList &t : tasks)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'PROJECT-OWN', ?, ?)",
                         {t.at(0), t.at(1), t.at(2).isEmpty() ? QVariant() : QVariant(t.at(2))}));
        // A task with a child in a second project, to show that a subtree follows its root when
        // the root changes project.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('OTHER-ONE', 'PROJECT-OTHER', 'other')"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('OTHER-CHILD', 'PROJECT-OTHER', 'other child')"));
        QVERIFY(exec("update aiitems set super_uid='OTHER-ONE' where uid='OTHER-CHILD'"));
        // A task of the joined project the user may only read.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('ZETA-ONE', 'sZ', 'zeta')"));
        // The test object outlives the window, so records of the test before must go or the size
        // checks would count them.
        m_records.clear();
        // Connected after open(), because the dock is reached through the open window, and before
        // the list is loaded, so that no record of the test is missed.
        connect(m_window.dock(), &AIActionDockWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
        load(kOwn);
        // Once the deepest row is there, all three levels are on screen and the tests can aim at
        // any of them.
        QVERIFY(m_window.node("TASK-ONE-A1"));
    }

    void cleanup()
    {
        // The responder captures this test object, so it is taken away before the window goes.
        XAQMLHelper::setResponder(nullptr);
        // The warnings are copied before the window closes and judged after it: QVERIFY2 returns
        // on failure, and checked earlier it would leave the window open for the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- links and text at the drop point -------------------------------------------

    void linkIndentation_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("parent");
        // The four rows straddle the limit from which x counts as being on the row: 6 at depth 0
        // and 34 at depth 2, which fits 6 + 14 * depth (6 + 2 * 14 = 34). One pixel to the left
        // the task lands at top level.
        QTest::newRow("top level, x 5: no row") << "TASK-ONE" << 0 << 5 << "";
        QTest::newRow("top level, x 6: under the row") << "TASK-ONE" << 0 << 6 << "TASK-ONE";
        QTest::newRow("depth 2, x 33: no row") << "TASK-ONE-A1" << 2 << 33 << "";
        QTest::newRow("depth 2, x 34: under the row") << "TASK-ONE-A1" << 2 << 34 << "TASK-ONE-A1";
    }

    void linkIndentation()
    {
        QFETCH(QString, row);
        QFETCH(int, depth);
        QFETCH(int, x);
        QFETCH(QString, parent);
        // Checks the depth claimed by the data row first; at another depth the x values would test
        // a different limit.
        QCOMPARE(XAHelper::getIndentationLevelForIndex(m_window.model()->indexForUID(row, QString())), depth);
        QMimeData data;
        data.setUrls({QUrl("https://example.org/dropped")});
        // The lower half is used so that x alone decides: on a row's upper half the task would not
        // become a subtask whatever x is.
        dropAt(&data, onRow(row, x, true));
        // The address becomes the task's name behind "WEB: " and is kept in an attachment row as
        // well, which is checked below.
        const QStringList made = named("WEB: https://example.org/dropped");
        QCOMPARE(made.size(), 1);
        QCOMPARE(super(made.first()), parent);
        QCOMPARE(field(made.first(), "aiprojects_uid").toString(), kOwn);
        QCOMPARE(column("select link from aiattachments where itemuid=?", {made.first()}),
                 QStringList{"https://example.org/dropped"});
        // The new task is selected.
        QTRY_COMPARE(m_window.map()->currentUID(), made.first());
    }

    void dropsWithoutRow()
    {
        // On a list as a whole: top level whatever lies under the point.
        QMimeData top;
        top.setText("On the list");
        // The same point without onTop would put the task under TASK-ONE-A1, since x 200 is well
        // past the limit of 34 and y is in the lower half.
        dropAt(&top, onRow("TASK-ONE-A1", 200, true), Qt::NoModifier, true);
        QCOMPARE(named("On the list").size(), 1);
        QCOMPARE(super(named("On the list").first()), QString());

        // The recently-completed header counts as empty space.
        QVERIFY(exec("update aiitems set completed_dt=? where uid='TASK-THREE'",
                     {XAHelper::qDateTimeToSQLDate(QDateTime::currentDateTime().addSecs(-60))}));
        // The list is loaded again because the completion was written straight into the database,
        // behind the window's back.
        load(kOwn);
        QQuickItem *header = m_window.node("INTERNAL RECENTLY COMPLETED");
        if (!header)
            QSKIP("no recently completed header in this list");
        QMimeData onHeader;
        onHeader.setText("On the header");
        // Two pixels above the header's lower edge and 40 to the right: on a top-level task row
        // this point would make a subtask, so an empty parent shows that the header is not treated
        // as a row.
        dropAt(&onHeader, QPoint(int(header->x()) + 40, int(header->y()) + int(header->height()) - 2));
        QCOMPARE(super(named("On the header").first()), QString());
    }

    // The line break stays in the name: two lines of text make one task, not two and not a name
    // with a note. The drop on the upper half keeps it at top level.
    void textBecomesOneTask()
    {
        QMimeData data;
        data.setText("Ring Anna\nabout Friday");
        dropAt(&data, onRow("TASK-TWO", 100, false));
        const QStringList made = named("Ring Anna\nabout Friday");
        QCOMPARE(made.size(), 1);
        QCOMPARE(super(made.first()), QString());
        QCOMPARE(field(made.first(), "aiprojects_uid").toString(), kOwn);
        QTRY_COMPARE(m_window.map()->currentUID(), made.first());
    }

    // ---- contexts from the library ---------------------------------------------

    void contextDrop_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QString>("context");
        QTest::addColumn<bool>("onTask");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("linked"); // the task's link to cO before the drop: its type, "-" none
        // Modifiers travel as plain ints because the column type is int; contextDrop() turns them
        // back into Qt::KeyboardModifiers.
        QTest::newRow("Shift alone: responsible") << int(Qt::ShiftModifier) << true << "cO" << true
                                                  << QStringList{"cO:R"} << "-";
        QTest::newRow("Shift and Ctrl: plain") << int(Qt::ShiftModifier | Qt::ControlModifier) << true << "cO" << true
                                               << QStringList{"cO:"} << "-";
        QTest::newRow("no modifier: plain") << 0 << true << "cO" << true << QStringList{"cO:"} << "-";
        QTest::newRow("empty space: nothing") << 0 << true << "cO" << false << QStringList() << "-";
        QTest::newRow("another program's drag: nothing") << 0 << false << "cO" << true << QStringList() << "-";
        QTest::newRow("unknown context: nothing") << 0 << true << "c-none" << true << QStringList() << "-";
        // A context the task holds plainly becomes its responsible too, and
        // the other way round; the same link again adds nothing.
        QTest::newRow("Shift onto a plain link: responsible too")
            << int(Qt::ShiftModifier) << true << "cO" << true << QStringList{"cO:", "cO:R"} << "";
        QTest::newRow("no modifier onto a responsible link: plain too")
            << 0 << true << "cO" << true << QStringList{"cO:", "cO:R"} << "R";
        QTest::newRow("no modifier onto a plain link: as it was") << 0 << true << "cO" << true << QStringList{"cO:"}
                                                                  << "";
    }

    void contextDrop()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, token);
        QFETCH(QString, context);
        QFETCH(bool, onTask);
        QFETCH(QStringList, expected);
        QFETCH(QString, linked);
        // "-" means no link beforehand, whereas an empty string is a real value: the type of a
        // plain link.
        if (linked != "-")
            QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid, type) values ('LINK-BEFORE', "
                         "'TASK-TWO', 'cO', ?)",
                         {linked}));
        QMimeData data;
        data.setData("corbelnest/aicontexts_uid", context.toUtf8());
        if (token)
            data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        // Announced once for each drop, the refused ones included, as the count at the end shows.
        QSignalSpy first(m_window.dock(), &AIActionDockWidget::deactivateFirstRun);
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        QDropEvent *event = nullptr;
        // y 5000 lies far below the few rows, so it stands for the empty space of the list.
        const QPoint pos = onTask ? onRow("TASK-TWO", 100, false) : QPoint(100, 5000);
        dropAt(&data, pos, Qt::KeyboardModifiers(modifiers), false, &event);
        // Sorted here because links() leaves the order of "cO:" and "cO:R" open when both point to
        // the same context.
        QStringList got = links("TASK-TWO");
        got.sort();
        QCOMPARE(got, expected);
        // Acceptance follows from whether the task holds the link afterwards, not from whether a
        // row was added: dropping a plain link onto the same plain link adds nothing, yet is
        // accepted and counted once.
        QCOMPARE(event->isAccepted(), !expected.isEmpty());
        QCOMPARE(counts.count(), expected.isEmpty() ? 0 : 1);
        QCOMPARE(first.count(), 1);
        delete event;
    }

    // ---- dragged tasks ------------------------------------------------------------

    void moveSelection_data()
    {
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("moved"); // empty: refused
        QTest::addColumn<QString>("completed"); // a task completed before the drop (in a context list)
        // The child comes first in the drag to show that order does not matter: TASK-ONE-A is
        // dropped from the selection because its parent is dragged too, and it moves along inside
        // the subtree.
        QTest::newRow("parent with child: the parent moves") << QStringList{"TASK-ONE-A", "TASK-ONE"} << "TASK-THREE"
                                                             << QStringList{"TASK-ONE"} << "";
        // The dragged ancestor is two levels up and the task between them is not dragged, so
        // looking at the direct parent alone would not be enough.
        QTest::newRow("task with grandchild: the task moves") << QStringList{"TASK-ONE", "TASK-ONE-A1"} << "TASK-TWO"
                                                              << QStringList{"TASK-ONE"} << "";
        // One impossible task refuses the whole drop: TASK-TWO and TASK-THREE could go there, but
        // TASK-ONE would end up inside its own subtree.
        QTest::newRow("three onto a grandchild of one: refused")
            << QStringList{"TASK-TWO", "TASK-ONE", "TASK-THREE"} << "TASK-ONE-A1" << QStringList() << "";
        // The way up from the target leads through a completed task that the list does not show,
        // so the subtree check cannot rely on the rows on screen.
        QTest::newRow("onto a grandchild past a completed child: refused")
            << QStringList{"TASK-ONE"} << "TASK-ONE-A1" << QStringList() << "TASK-ONE-A";
        QTest::newRow("three onto another task, one from another project")
            << QStringList{"TASK-TWO", "TASK-THREE", "OTHER-ONE"} << "TASK-ONE-A"
            << QStringList{"TASK-TWO", "TASK-THREE", "OTHER-ONE"} << "";
        // Unlike a cycle, a task without write access does not stop the others; it is just left
        // out of the move and of the record.
        QTest::newRow("a read-only shared task among them: left out")
            << QStringList{"TASK-TWO", "ZETA-ONE", "TASK-THREE"} << "TASK-ONE-A"
            << QStringList{"TASK-TWO", "TASK-THREE"} << "";
    }

    void moveSelection()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(QStringList, moved);
        QFETCH(QString, completed);
        if (!completed.isEmpty()) {
            // The project list hides a completed task's subtree: a context
            // list shows the target by itself.
            QVERIFY(exec("update aiitems set completed_dt='2024-03-12 10:00:00 +0000' where uid=?", {completed}));
            QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('LINK-TARGET', ?, 'cO')",
                         {target}));
            load("cO", 1);
        }
        // Parents are noted for all tasks, not just the dragged ones, so that a refused drop which
        // changed some other row would show up too.
        const QStringList all = {"TASK-ONE", "TASK-ONE-A", "TASK-ONE-A1", "TASK-TWO", "TASK-THREE", "OTHER-ONE",
                                 "ZETA-ONE"};
        QStringList before;
        for (const QString &uid : all)
            before << super(uid);
        // Without the target's row onRow() returns (-1, -1), and a refusal would then pass for the
        // wrong reason.
        QVERIFY2(m_window.node(target), qPrintable(m_window.rowTexts().join(", ")));
        QMimeData data;
        ownMultiDrag(data, dragged);
        QDropEvent *event = nullptr;
        dropAt(&data, onRow(target, 300, true), Qt::NoModifier, false, &event); // lower half: children
        // A refusal must leave three things: the event not accepted, all parents as they were and
        // no undo record.
        if (moved.isEmpty()) {
            QVERIFY(!event->isAccepted());
            QStringList after;
            for (const QString &uid : all)
                after << super(uid);
            QCOMPARE(after, before);
            QVERIFY(m_records.isEmpty());
            delete event;
            return;
        }
        QVERIFY(event->isAccepted());
        delete event;
        // Tasks take the target's project as well as the target as their parent.
        for (const QString &uid : moved) {
            QCOMPARE(super(uid), target);
            QCOMPARE(field(uid, "aiprojects_uid").toString(), kOwn);
        }
        // The subtree of a task from another project comes along.
        if (moved.contains("OTHER-ONE")) {
            QCOMPARE(field("OTHER-CHILD", "aiprojects_uid").toString(), kOwn);
            QCOMPARE(super("OTHER-CHILD"), QStringLiteral("OTHER-ONE"));
        }
        // The link inside the dragged subtree stays as it is; only the roots of the selection get
        // a new parent.
        QCOMPARE(super("TASK-ONE-A"), QStringLiteral("TASK-ONE"));
        // One record covers the whole selection. Its lists run in parallel, entry i of each
        // belonging to moved task i: uid in newValue, former parent in oldValue, new parent in
        // extraValue, and the former and new projects.
        QCOMPARE(m_records.size(), 1);
        const UndoRedoObject *record = m_records.first();
        QCOMPARE(record->actionType(), 9);
        QCOMPARE(record->itemUID(), target);
        QCOMPARE(record->changedField(), QStringLiteral("super_uid"));
        QCOMPARE(record->newValue().toStringList(), moved);
        // Only the length is checked here; the former parents themselves are compared after the
        // undo below.
        QCOMPARE(record->oldValue().toStringList().size(), moved.size());
        QStringList parents;
        for (int i = 0; i < moved.size(); ++i)
            parents << target;
        QCOMPARE(record->extraValue().toStringList(), parents);
        QStringList projects;
        // The former project is read off the uid's prefix. For TASK-TWO, TASK-THREE and OTHER-ONE
        // this gives own, own, other.
        for (const QString &uid : moved)
            projects << (uid.startsWith("OTHER") ? QStringLiteral("PROJECT-OTHER") : kOwn);
        QCOMPARE(record->formerProjects(), projects);
        QCOMPARE(record->newProjects(), QVector<QString>(moved.size(), kOwn).toList());
        // One undo step puts the parents back, and a task from another
        // project goes back there with its subtree; redo moves them again.
        m_window.controller->undo();
        // Read right after undo(), without waiting, so undoing has to write the database before it
        // returns.
        for (int i = 0; i < moved.size(); ++i) {
            QCOMPARE(super(moved.at(i)), record->oldValue().toStringList().at(i));
            QCOMPARE(field(moved.at(i), "aiprojects_uid").toString(), projects.at(i));
        }
        if (moved.contains("OTHER-ONE")) {
            QCOMPARE(field("OTHER-CHILD", "aiprojects_uid").toString(), QStringLiteral("PROJECT-OTHER"));
            QCOMPARE(super("OTHER-CHILD"), QStringLiteral("OTHER-ONE"));
        }
        // Redo has to reach the same state as the drop did, including the project of the child
        // that is not named in the record.
        m_window.controller->redo();
        for (const QString &uid : moved) {
            QCOMPARE(super(uid), target);
            QCOMPARE(field(uid, "aiprojects_uid").toString(), kOwn);
        }
        if (moved.contains("OTHER-ONE"))
            QCOMPARE(field("OTHER-CHILD", "aiprojects_uid").toString(), kOwn);
        // The read-only task was never written nor logged for sync.
        QCOMPARE(super("ZETA-ONE"), QString());
        QCOMPARE(field("ZETA-ONE", "aiprojects_uid").toString(), QStringLiteral("sZ"));
        QCOMPARE(changeRows("ZETA-ONE"), QStringList());
    }

    void subtreeMovesAcrossProjectsInOneStep()
    {
        // A task of the other project with 200 descendants (20 children with
        // 9 subtasks each), dragged with one more task onto a task here.
        QStringList tree = {"BIG"};
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('BIG', 'PROJECT-OTHER', 'big')"));
        for (int c = 0; c < 20; ++c) {
            const QString child = QStringLiteral("BIG-%1").arg(c);
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'PROJECT-OTHER', ?, 'BIG')",
                         {child, child}));
            tree << child;
            for (int g = 0; g < 9; ++g) {
                const QString sub = child + QStringLiteral("-%1").arg(g);
                QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'PROJECT-OTHER', ?, ?)",
                             {sub, sub, child}));
                tree << sub;
            }
        }
        // 1 root + 20 children + 20 * 9 subtasks = 201.
        QCOMPARE(tree.size(), 201);
        // A set, so a single expected entry proves that all tasks agree. A uid without a row would
        // add an empty string and fail the comparison.
        const auto projectsOf = [](const QStringList &uids) {
            QSet<QString> out;
            for (const QString &uid : uids)
                out << field(uid, "aiprojects_uid").toString();
            return out;
        };
        save("drop-subtree-before.png");
        ActionModel *model = m_window.dock()->model();
        // The four spies cover the ways the model can tell its views of changed rows; they are set
        // up before the drop so that nothing during it is missed.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
        QMimeData data;
        ownMultiDrag(data, {"BIG", "OTHER-ONE"});
        QDropEvent *event = nullptr;
        dropAt(&data, onRow("TASK-THREE", 300, true), Qt::NoModifier, false, &event);
        QVERIFY(event->isAccepted());
        delete event;
        // The move itself reads the list not once: the list is read again
        // afterwards, once, from the event loop.
        QCOMPARE(resets.size() + inserted.size() + removed.size() + layouts.size(), 0);
        QCOMPARE(super("BIG"), QStringLiteral("TASK-THREE"));
        QCOMPARE(super("OTHER-ONE"), QStringLiteral("TASK-THREE"));
        QCOMPARE(projectsOf(tree + QStringList{"OTHER-ONE", "OTHER-CHILD"}), QSet<QString>{kOwn});
        // Only the project changes below the root; the inner parents stay, or the tree would be
        // flattened.
        QCOMPARE(super("BIG-7-8"), QStringLiteral("BIG-7"));
        // One change-log row per descendant.
        QCOMPARE(changeRows("BIG-7-8"), QStringList{"UPDATE aiitems"});
        // The reload comes from the event loop, so the new row has to be waited for, while the
        // database was already right above.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("BIG"), 60000);
        save("drop-subtree-after.png");
        QCOMPARE(m_records.size(), 1);
        // The record names the two dragged roots and none of the 200 descendants.
        QCOMPARE(m_records.first()->newValue().toStringList(), (QStringList{"BIG", "OTHER-ONE"}));

        // One undo step takes both back with their subtrees.
        m_window.controller->undo();
        QCOMPARE(super("BIG"), QString());
        QCOMPARE(super("OTHER-ONE"), QString());
        // The descendants go back too, although newValue lists only the roots, so undo has to
        // carry whole subtrees between projects just as the drop does.
        QCOMPARE(projectsOf(tree + QStringList{"OTHER-ONE", "OTHER-CHILD"}), QSet<QString>{"PROJECT-OTHER"});
        QCOMPARE(super("BIG-7-8"), QStringLiteral("BIG-7"));
    }

    void filesDroppedIntoAHandSortedList()
    {
        QTemporaryDir dir;
        QStringList files;
        // Each QFile is destroyed at the end of its turn, which closes it and writes the text out
        // before the drop reads the file.
        for (const char *name : {"minutes.txt", "budget.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("notes");
            files << file.fileName();
        }
        // Sort order 5 is the list sorted by hand. There a drop on the middle of a row goes after
        // it, where a sorted list has just two halves.
        const auto showSortedByHand = [this] {
            m_window.dock()->reloadItemsBySelection(kOwn, true, 0, 0, 5, QString(), 0);
            QTest::qWait(20);
        };
        const auto shownOrder = [this] {
            QStringList out;
            // The second field of a row's text, between the first two bars, is the uid.
            for (const QString &row : m_window.rowTexts())
                out << row.section(QLatin1Char('|'), 1, 1);
            return out;
        };
        showSortedByHand();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("TASK-TWO"), 60000);
        // Makes sure the list really is in the hand-sorted order, since only there does the place
        // of a drop between rows persist.
        QCOMPARE(m_window.dock()->model()->itemSortOrder(), 5);
        save("drop-handsorted-before.png");
        // Both files on the middle of a row: right after it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(files.at(0)), QUrl::fromLocalFile(files.at(1))});
        QQuickItem *two = m_window.node("TASK-TWO");
        // Half the height is clear of the top and bottom quarters, which mean before the row and
        // subtask in this order.
        dropAt(&data, QPoint(300, int(two->y() + two->height() / 2)));
        const QString first = named("FILE: " + files.at(0)).value(0);
        const QString second = named("FILE: " + files.at(1)).value(0);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(first) && m_window.node(second), 60000);
        const QStringList dropped = shownOrder();
        const int at = dropped.indexOf("TASK-TWO");
        // Compared as a set: the two files must be the next two rows after TASK-TWO, in whichever
        // order.
        QCOMPARE((QSet<QString>{dropped.value(at + 1), dropped.value(at + 2)}), (QSet<QString>{first, second}));
        // Read again, the list shows them where they were dropped.
        load(kOwn);
        showSortedByHand();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(first) && m_window.node(second), 60000);
        QCOMPARE(shownOrder(), dropped);
        save("drop-handsorted-after.png");
    }

    void multiDropIntoAProjectThatTakesNoTasks_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QStringList>("moved");
        // A deleted project takes nothing from outside, but its own tasks can still be rearranged
        // in it: GONE-TWO moves under GONE-ONE while TASK-TWO stays where it was.
        QTest::newRow("a deleted project: the task from elsewhere stays")
            << "PROJECT-GONE" << 0 << "GONE-ONE" << QStringList{"TASK-TWO", "GONE-TWO"} << QStringList{"GONE-TWO"};
        QTest::newRow("a deleted project: nothing from elsewhere") << "PROJECT-GONE" << 0 << "GONE-ONE"
                                                                  << QStringList{"TASK-TWO", "OTHER-ONE"} << QStringList();
        // The joined project is loaded with flag 3, not 0 as one's own projects are.
        QTest::newRow("a project joined read-only") << "sZ" << 3 << "ZETA-ONE" << QStringList{"TASK-TWO"} << QStringList();
    }

    void multiDropIntoAProjectThatTakesNoTasks()
    {
        QFETCH(QString, list);
        QFETCH(int, loadFlag);
        QFETCH(QString, target);
        QFETCH(QStringList, dragged);
        QFETCH(QStringList, moved);
        // Created only for this test, deleted flag and all, so the other tests never meet a
        // deleted project.
        QVERIFY(exec("insert into aiprojects (uid, name, deleted_flag) values ('PROJECT-GONE', 'Gone', 1)"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('GONE-ONE', 'PROJECT-GONE', 'gone one'), "
                     "('GONE-TWO', 'PROJECT-GONE', 'gone two')"));
        load(list, loadFlag);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(target), 60000);
        QMimeData data;
        ownMultiDrag(data, dragged);
        QDropEvent *event = nullptr;
        dropAt(&data, onRow(target, 300, true), Qt::NoModifier, false, &event);
        // One task that may move is enough for the drop to be accepted; it is refused only when
        // none is left.
        QCOMPARE(event->isAccepted(), !moved.isEmpty());
        delete event;
        for (const QString &uid : dragged) {
            if (moved.contains(uid)) {
                QCOMPARE(super(uid), target);
            } else {
                // As a single dragged task: not written, not logged.
                QCOMPARE(super(uid), QString());
                QVERIFY(field(uid, "aiprojects_uid").toString() != field(target, "aiprojects_uid").toString());
                QCOMPARE(changeRows(uid), QStringList());
            }
        }
        // A drop that moved nothing must not leave an empty step in the undo history.
        QCOMPARE(m_records.size(), moved.isEmpty() ? 0 : 1);
        if (!moved.isEmpty())
            QCOMPARE(m_records.first()->newValue().toStringList(), moved);
    }

    void foreignTaskDragsAreRefused()
    {
        // Without this process's token, or with uids no task has.
        QMimeData foreign;
        ownMultiDrag(foreign, {"TASK-TWO"}, false);
        dropAt(&foreign, onRow("TASK-THREE", 300, true));
        QMimeData unknown;
        // This drag carries a valid token, so it is the lookup of the uids that has to stop it.
        ownMultiDrag(unknown, {"NO-SUCH-TASK", "ALSO-NONE"});
        dropAt(&unknown, onRow("TASK-THREE", 300, true));
        QCOMPARE(super("TASK-TWO"), QString());
        QVERIFY(m_records.isEmpty());
        // Looks from the target's side as well: nothing at all became a child of TASK-THREE, which
        // also covers a row made up for an unknown uid.
        QCOMPARE(column("select uid from aiitems where super_uid='TASK-THREE'"), QStringList());
    }

    // ---- the date and duration bars ------------------------------------------------

    void barDrops()
    {
        // A known duration to start from, so that both a change and its absence can be told.
        QVERIFY(exec("update aiitems set duration=15 where uid in ('TASK-ONE','TASK-TWO','TASK-THREE')"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, duration) values ('TASK-SHARED', 'sZ', 'shared', 15)"));
        load("INTERNAL REVIEW DURATION");
        AIActionMapWidget *map = m_window.map();
        // The shared task has to be read-only, or leaving it out further down would prove nothing.
        QVERIFY(!map->canModifyTask("TASK-SHARED"));
        // The value a drop assigns is the bar's selected entry, not the segment passed in: segment
        // 2 and segment 0 both give barValue below. A negative segment is the exception and
        // changes nothing.
        const QString barValue = map->getDurationForDurationPickerSelection();
        QVERIFY(barValue.toInt() > 0);

        // Another program's drag and a negative segment change nothing.
        QMimeData single;
        single.setData("corbelnest/aiitems_id", "TASK-ONE");
        QDropEvent foreign(QPointF(1, 1), Qt::MoveAction, &single, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->moveDropItemToDurationSegment(&foreign, 1);
        QCOMPARE(field("TASK-ONE", "duration").toString(), QStringLiteral("15"));
        // The events share this mime data, so adding the token here turns the very same drag into
        // one of this program's own.
        single.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        QDropEvent negative(QPointF(1, 1), Qt::MoveAction, &single, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->moveDropItemToDurationSegment(&negative, -1);
        QCOMPARE(field("TASK-ONE", "duration").toString(), QStringLiteral("15"));

        // One task, then several (a read-only shared task among them).
        QDropEvent one(QPointF(1, 1), Qt::MoveAction, &single, Qt::LeftButton, Qt::NoModifier);
        // No component calls the bar slots; they are reached by name.
        QVERIFY(QMetaObject::invokeMethod(m_window.dock(), "moveDropItemToDurationSegment",
                                          Q_ARG(QDropEvent *, &one), Q_ARG(int, 2)));
        QCOMPARE(field("TASK-ONE", "duration").toString(), barValue);
        QCOMPARE(m_records.size(), 1);
        // The old duration is in the record, which is what an undo needs to put 15 back.
        QCOMPARE(m_records.first()->actionType(), 7);
        QCOMPARE(m_records.first()->oldValue().toString(), QStringLiteral("15"));
        QMimeData many;
        ownMultiDrag(many, {"TASK-TWO", "TASK-SHARED", "TASK-THREE"});
        QDropEvent several(QPointF(1, 1), Qt::MoveAction, &many, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->moveDropItemToDurationSegment(&several, 0);
        QCOMPARE(field("TASK-TWO", "duration").toString(), barValue);
        QCOMPARE(field("TASK-THREE", "duration").toString(), barValue);
        QCOMPARE(field("TASK-SHARED", "duration").toString(), QStringLiteral("15"));
        // One record from the single drop plus one for each of the two changed tasks makes 3. The
        // bars record task by task, unlike a move in the list, and the read-only task adds none.
        QCOMPARE(m_records.size(), 3);

        // No entry selected: nothing changes.
        map->setPickerbarSelection(-1);
        // Set back to 15 first, as TASK-TWO already holds the bar's value and a wrong second
        // change would go unseen.
        QVERIFY(exec("update aiitems set duration=15 where uid='TASK-TWO'"));
        QDropEvent unselected(QPointF(1, 1), Qt::MoveAction, &many, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->moveDropItemToDurationSegment(&unselected, 0);
        QCOMPARE(field("TASK-TWO", "duration").toString(), QStringLiteral("15"));
        QCOMPARE(m_records.size(), 3);
        QVERIFY(!unselected.isAccepted());

        // The date bar works only while the day list is shown.
        QDropEvent wrongList(QPointF(1, 1), Qt::MoveAction, &single, Qt::LeftButton, Qt::NoModifier);
        // The duration list is still on screen here, so the date drop must leave review_dt NULL
        // although the drag itself is valid.
        m_window.dock()->moveDropItemToDateSegment(&wrongList, 1);
        QVERIFY(field("TASK-ONE", "review_dt").isNull());
        load("INTERNAL REVIEW TODAY");
        // As with durations, the day comes from the bar's selection; segment 3 in the call below
        // does not choose it.
        const QDateTime day = map->getDateTimeForDayPickerSelection();
        QVERIFY(day.isValid());
        QDropEvent dated(QPointF(1, 1), Qt::MoveAction, &single, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->moveDropItemToDateSegment(&dated, 3);
        // The day is stored as the SQL date text that the helper makes, and the record holds the
        // same text.
        QCOMPARE(field("TASK-ONE", "review_dt").toString(), XAHelper::qDateTimeToSQLDate(day));
        QCOMPARE(m_records.last()->changedField(), QStringLiteral("review_dt"));
        QCOMPARE(m_records.last()->newValue().toString(), XAHelper::qDateTimeToSQLDate(day));
    }

    // ---- the add link and Services -------------------------------------------------

    void addLinkThroughTheSchemeHandler_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("inboxShown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("html");
        // The two accepted forms differ in how the link is parsed: with three slashes "add" is the
        // path, with two it is the host and the path is "/".
        QTest::newRow("triple slash, Inbox shown")
            << "quenmark:///add?name=Buy%20milk&note=Hello&type=TEXT" << true << "Buy milk" << "Hello" << 0;
        QTest::newRow("double slash, project shown")
            << "quenmark://add/?name=Buy%20bread&note=It%27s%20%22fresh%22&type=TEXT" << false << "Buy bread"
            << "It's \"fresh\"" << 0;
        QTest::newRow("HTML note off screen") << "quenmark:///add?name=Rich&note=%3Cb%3Ebold%3C%2Fb%3E&type=HTML"
                                              << false << "Rich" << "bold" << 1;
        // The type is compared with its case: only "HTML" makes a rich note, anything else is
        // taken as text.
        QTest::newRow("html in lower case is text") << "quenmark:///add?name=Lower&note=x&type=html" << true << "Lower"
                                                    << "x" << 0;
    }

    void addLinkThroughTheSchemeHandler()
    {
        QFETCH(QString, url);
        QFETCH(bool, inboxShown);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(int, html);
        // Showing the Inbox first makes the new task visible, which decides whether it is also
        // selected and opened for editing.
        if (inboxShown)
            load("GLOBAL INBOX");
        const QString shownBefore = m_window.dock()->currentSelectionUID();
        m_window.controller->desktop()->urlHandlerForCustomScheme(QUrl(url));
        const QStringList made = named(name);
        QCOMPARE(made.size(), 1);
        const QString uid = made.first();
        // The task goes to the Inbox whichever list is on screen.
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        // Tested with contains() because the stored comment may hold more than the words, such as
        // the markup of an HTML note.
        QVERIFY2(field(uid, "comment").toString().contains(note), qPrintable(field(uid, "comment").toString()));
        // Whatever its name suggests, this column is where the note's kind is read from here: 1
        // for HTML, 0 or NULL for text.
        QCOMPARE(field(uid, "ifnull(delegatedto,0)").toInt(), html);
        // The note is logged for sync.
        QVERIFY2(changeRows(uid).size() >= 2, qPrintable(changeRows(uid).join(",")));
        if (inboxShown) {
            QTRY_COMPARE(m_window.map()->currentUID(), uid);
            QTRY_VERIFY(m_window.map()->isEditing());
        } else {
            // With another list on screen the link must not pull the user away: neither the list
            // nor the selection changes.
            QCOMPARE(m_window.dock()->currentSelectionUID(), shownBefore);
            QVERIFY(m_window.map()->currentUID() != uid);
        }
    }

    void otherSchemeLinksAddNothing()
    {
        const int before = column("select uid from aiitems").size();
        // Near misses of the accepted forms: a slash after "add" with three slashes, none with
        // two, no name, and a capital letter in the path.
        for (const char *url : {"quenmark:///add/?name=A", "quenmark://add?name=A", "quenmark:///add?note=no%20name",
                                "quenmark:///Add?name=A"})
            m_window.controller->desktop()->urlHandlerForCustomScheme(QUrl(url));
        QCOMPARE(column("select uid from aiitems").size(), before);
        // A plain link becomes a task that keeps it, named by the title.
        m_window.dock()->addNewItem(QUrl("https://example.org/page"), "A page");
        QCOMPARE(column("select link from aiattachments where itemuid=?", {named("A page").value(0)}),
                 QStringList{"https://example.org/page"});
        m_window.dock()->addNewItem(QUrl("https://example.org/untitled"), QString());
        // Without a title the address itself is the name, and without the "WEB: " that a dropped
        // link gets.
        QCOMPARE(named("https://example.org/untitled").size(), 1);
        // A file link from outside reads no file.
        m_window.dock()->addNewItem(QUrl::fromLocalFile("/etc/hostname"), "file link");
        // The link points to a local file, and no attachment row may come of it, unlike a file
        // dropped by the user.
        QCOMPARE(column("select uid from aiattachments where itemuid=?", {named("file link").value(0)}), QStringList());
    }

    void servicesRequests()
    {
        // Aimed at a context: an Inbox task linked to it.
        m_window.dock()->addItemByOSService("From services", "Note's text", "cO", 7, false);
        const QString uid = named("From services").value(0);
        // A context is not a place for tasks, so the task is stored in the Inbox and linked to the
        // context.
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(field(uid, "comment").toString(), QStringLiteral("Note's text"));
        QCOMPARE(links(uid), QStringList{"cO:"});
        // A read-only shared project takes nothing.
        const int before = column("select uid from aiitems").size();
        m_window.dock()->addItemByOSService("Refused", "x", "sZ", 0, false);
        // Counted over the whole table, so a task that ended up in some other project instead
        // would be noticed too.
        QCOMPARE(column("select uid from aiitems").size(), before);
        // A file given to the program: attached, shown in the Inbox.
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        // Closed before the request, so the text is on disk when the program reads the file.
        file.close();
        m_window.controller->addDroppedFileRequestedByOSService("notes.txt", path, "GLOBAL INBOX", 0);
        // The request also switches the window to the Inbox; the test began with the project on
        // screen.
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
        const QString fileTask = named("notes.txt").value(0);
        QCOMPARE(column("select att_type from aiattachments where itemuid=?", {fileTask}).size(), 1);
    }

    // ---- promised mails ---------------------------------------------------------------

    void promisedMails()
    {
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (int i = 1; i <= 3; ++i) {
            const QString path = dir.filePath(QStringLiteral("mail %1.eml").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A minimal mail: headers, an empty line, the body. The subject becomes the name
            // behind "MAIL: " and the body the comment, without its closing line break ("Text
            // 1\r\n" is stored as "Text 1").
            file.write(QStringLiteral("Subject: Mail number %1\r\nContent-Type: text/plain\r\n\r\nText %1\r\n")
                           .arg(i).toUtf8());
            file.close();
            urls << QUrl::fromLocalFile(path);
        }
        QMimeData data;
        data.setData("application/x-plomvander-promised-file-url-count", "3");
        data.setData("application/x-plomvander-promised-file-content-type", "message/rfc822");
        // Encoded by the parser's own helper, so the test follows the format the parser reads.
        data.setData("application/x-plomvander-promised-file-urls", XADropParser::encodePromisedFileURLs(urls));
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The list is shown: three tasks, the last one selected.
        QVERIFY(QMetaObject::invokeMethod(m_window.dock(), "addMacOutlookItemsDroppedOnProject",
                                          Q_ARG(QDropEvent *, &event), Q_ARG(QString, kOwn)));
        for (int i = 1; i <= 3; ++i) {
            const QString uid = named(QStringLiteral("MAIL: Mail number %1").arg(i)).value(0);
            QCOMPARE(field(uid, "aiprojects_uid").toString(), kOwn);
            QCOMPARE(field(uid, "comment").toString(), QStringLiteral("Text %1").arg(i));
            QCOMPARE(column("select uid from aiattachments where itemuid=?", {uid}).size(), 1);
        }
        // Of the three new tasks the last one ends up selected, once the list has taken them in.
        QTRY_COMPARE(m_window.map()->currentUID(), named("MAIL: Mail number 3").value(0));
        // Not shown, with a context: the list's counter, the context linked.
        QSignalSpy lists(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QSignalSpy contexts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        m_window.dock()->addMacOutlookItemsDroppedOnProject(&event, "PROJECT-OTHER", QString(), "cO");
        const QStringList again = named("MAIL: Mail number 2");
        // One task from each of the two drops; the later one has the higher id and is last.
        QCOMPARE(again.size(), 2);
        QCOMPARE(field(again.last(), "aiprojects_uid").toString(), QStringLiteral("PROJECT-OTHER"));
        QCOMPARE(links(again.last()), QStringList{"cO:"});
        // Told once for each mail and not once for the drop, and each signal names the project
        // that received the task as its second argument.
        QCOMPARE(lists.count(), 3);
        QCOMPARE(lists.first().at(1).toString(), QStringLiteral("PROJECT-OTHER"));
        QCOMPARE(contexts.count(), 3);
        // A crafted count makes nothing; the sibling slot never does anything.
        QByteArray crafted;
        {
            QDataStream out(&crafted, QIODevice::WriteOnly);
            // Announces 4294967280 entries with none behind it. Decoding has to end with no
            // address at all instead of making room for that many.
            out << quint32(0xfffffff0u);
        }
        // Replaces the list in the shared mime data, so the older event passed to the sibling slot
        // below carries the crafted list as well.
        data.setData("application/x-plomvander-promised-file-urls", crafted.toBase64());
        const int before = column("select uid from aiitems").size();
        QDropEvent bad(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        m_window.dock()->addMacOutlookItemsDroppedOnProject(&bad, kOwn);
        m_window.dock()->addOutlookItemsDroppedOnProject(&event, kOwn);
        QCOMPARE(column("select uid from aiitems").size(), before);
    }

    // ---- platform drops on the work area ------------------------------------------

    void platformDropsOnTheWorkArea()
    {
        QQuickItem *area = m_window.item("mapDropArea");
        QVERIFY(area);
        QVERIFY(area->isVisible());
        QQuickItem *node = m_window.node("TASK-TWO");
        QVERIFY(node);
        // Taken in scene coordinates because the events go to the window, not to the list. Three
        // quarters down the row means a subtask of TASK-TWO.
        const QPoint inWindow = node->mapToScene(QPointF(node->width() / 2, node->height() * 3 / 4)).toPoint();
        QTemporaryDir dir;
        const QString path = dir.filePath("plan.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plan");
        file.close();

        // Sends the events in the order the platform would. The window picks the drop area on
        // enter and move, so a drop sent alone would find no taker. A refused drop is reported as
        // IgnoreAction.
        auto deliver = [this, inWindow](QMimeData *data) {
            QDragEnterEvent enter(inWindow, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &enter);
            QDragMoveEvent move(inWindow, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &move);
            QDropEvent drop(inWindow, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
        QMimeData links;
        links.setUrls({QUrl("https://example.org/board"), QUrl::fromLocalFile(path)});
        // Both copy and move are offered, and the drop area has to settle on copy: reporting a
        // move could lead the source program to remove its original.
        QCOMPARE(deliver(&links), Qt::CopyAction);
        // From here on the results are waited for, as the way through the window need not be
        // finished when the drop event returns.
        QTRY_COMPARE(named("WEB: https://example.org/board").size(), 1);
        QTRY_COMPARE(named("FILE: " + path).size(), 1);
        const QString fileTask = named("FILE: " + path).first();
        QCOMPARE(super(fileTask), QStringLiteral("TASK-TWO"));
        QTRY_COMPARE(column("select att_type from aiattachments where itemuid=?", {fileTask}).size(), 1);
        // The file is the second of the two addresses, so the selection again ends on the last
        // task made.
        QTRY_COMPARE(m_window.map()->currentUID(), fileTask);
        save("drop-link.png");

        QMimeData text;
        text.setText("Dropped words");
        deliver(&text);
        QTRY_COMPARE(named("Dropped words").size(), 1);
        QCOMPARE(super(named("Dropped words").first()), QStringLiteral("TASK-TWO"));

        // A read-only list takes no drop.
        load("GLOBAL COMPLETED");
        // The whole drop area is hidden in this list, and a hidden item gets no drag events, so no
        // drop can reach the dock.
        QTRY_VERIFY(!area->isVisible());
    }
};

QUENMARK_TEST_MAIN(TestDrops)
#include "tst_drops.moc"
