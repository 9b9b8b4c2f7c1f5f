// Seeded walks of drops on the real main window, each step compared with
// an outline worked out here from what the drop means: multi-selection
// drags (tasks with subtasks, tasks from another project) onto rows and
// empty space of a project list, sorted freely and by hand, each step
// undone and redone now and then; and a table of drops from other
// programs (text, several lines, links, files, a folder) onto rows and
// empty space, with the stored rows that must come out.
#include "MainWindowHarness.h"

#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "exchange/XADroppedCopies.h"
#include "models/ProjectListModel.h"
#include "controllers/workarea/WorkAreaDrops.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlComponent>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The connection is looked up by name on each call, so no handle is held over from one data row's
// window to the next.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {}) { return LibraryFixture::exec(master(), sql, values); }

// Gives one text per result row. A check that needs two columns joins them in SQL, as in name ||
// '@' || aiprojects_uid, and an expected list with one entry also proves that exactly one row
// matched.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

// The uids of the two projects init() inserts. The list tests put kShown on screen; kElse serves
// as a library target or as the project that dragged tasks come from.
const QString kShown = QStringLiteral("PROJECT-SHOWN");
const QString kElse = QStringLiteral("PROJECT-ELSE");

// Where a task stands: its parent and its project.
struct Place {
    // Empty for a task at the top level, whether the database holds null or an empty text there.
    QString parent;
    QString project;
    // QMap's own comparison needs this, so whole outlines can be compared with == and QCOMPARE.
    bool operator==(const Place &o) const { return parent == o.parent && project == o.project; }
};
using Outline = QMap<QString, Place>;

// Reads just the tasks whose uid starts with W-, the prefix the fixtures here use. Tasks a drop
// creates under other uids stay out, so comparing two outlines tells whether the fixture tasks
// kept their places.
Outline storedOutline()
{
    Outline out;
    QSqlQuery query(master());
    // Nulls become empty texts in the query, so a stored top-level task compares equal to a Place
    // built with QString().
    query.exec("select uid, ifnull(super_uid,''), ifnull(aiprojects_uid,'') from aiitems where uid like 'W-%'");
    while (query.next())
        out.insert(query.value(0).toString(), {query.value(1).toString(), query.value(2).toString()});
    return out;
}

// Prints each task as uid<parent@project, for example W-01<W-00@PROJECT-SHOWN. The map runs in uid
// order, so a stored and an expected outline can be read side by side in a failure message.
QString describe(const Outline &outline)
{
    QStringList out;
    for (auto it = outline.cbegin(); it != outline.cend(); ++it)
        out << it.key() + "<" + it.value().parent + "@" + it.value().project;
    return out.join(", ");
}

// Climbs from the parent of uid, so a task doesn't count as below itself. A uid the outline
// doesn't hold yields an empty Place and ends the climb with false.
bool isBelow(const Outline &outline, const QString &uid, const QString &ancestor)
{
    QString at = outline.value(uid).parent;
    // With W-03 under W-02 under W-01, asking for W-01 tries W-02 first and then finds W-01. The
    // guard ends the climb after 100 steps, so a ring of parents makes a test fail instead of
    // hang.
    for (int guard = 0; !at.isEmpty() && guard < 100; ++guard) {
        if (at == ancestor)
            return true;
        at = outline.value(at).parent;
    }
    return false;
}

// Leaves out uid itself: callers give the moved task a new parent and project, while the tasks
// below it change just their project. The result is in uid order, not in screen order.
QStringList subtreeOf(const Outline &outline, const QString &uid)
{
    QStringList out;
    for (auto it = outline.cbegin(); it != outline.cend(); ++it)
        if (isBelow(outline, it.key(), uid))
            out << it.key();
    return out;
}
} // namespace

// Qt Test calls init() and cleanup() around each data row, so each row starts on a newly opened
// window. m_window and m_records are the state the slots share; everything else a test needs it
// inserts by SQL and then has the window reload.
class TestDropWalk : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    // The undo records the list and the map have announced since init(). The tests just count
    // them, to see that a drop made one record or none, and don't follow or delete the pointers.
    QList<UndoRedoObject *> m_records;

    // Makes the list read its rows from the database again. The data rows use -1 for a freely
    // sorted list and 5 for one sorted by hand.
    void load(const QString &uid, int sortOrder = -1)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, 0, 0, sortOrder, QString(), 0);
        // Lets the event loop run so that the reload can start. It doesn't promise that the rows
        // are there, so callers go on to wait for a node or a row count.
        QTest::qWait(20);
    }

    // The shown rows as (uid, parent) in screen order, parents taken from the levels.
    QList<QPair<QString, QString>> shownRows() const
    {
        // The row texts give a level but no parent, so the parent is worked out from the rows
        // above. The stack holds the uids from the top level down to the last row, each at the
        // index of its level.
        QList<QPair<QString, QString>> out;
        QStringList stack;
        for (const QString &row : m_window.rowTexts()) {
            const QString uid = row.section(QLatin1Char('|'), 1, 1);
            const int level = row.section(QLatin1Char('|'), 2, 2).toInt();
            // Rows of other tasks are skipped before the stack is touched, so they can't become
            // the parent of a W- row.
            if (!uid.startsWith("W-"))
                continue;
            // Drops what belongs to deeper or equal levels. After A at level 0, B at 1 and C at 2,
            // a row D at level 1 cuts A B C down to A, and A is its parent.
            while (stack.size() > level)
                stack.removeLast();
            // At level 0 this asks for index -1, for which value() gives an empty string, the mark
            // for the top level. The at() function would stop the program there.
            out << qMakePair(uid, stack.value(level - 1));
            stack << uid;
        }
        return out;
    }

    // The children of each parent in screen order ("" for the top level).
    QMap<QString, QStringList> shownLevels() const
    {
        // A parent without shown children has no key. Two of these maps are equal when the same
        // parents have the same children in the same order, which is how the undo checks compare
        // the order of the list.
        QMap<QString, QStringList> out;
        for (const auto &row : shownRows())
            out[row.second] << row.first;
        return out;
    }

    // Runs the program's drop dispatch for a drop on the library project
    // kElse: formats from another program, or this window's dragged task.
    bool dispatchOnLibrary(const QVariantMap &formats, const QString &draggedTask = QString())
    {
        // A small QML object imports the program's own DropDispatch.js and calls it with a made-up
        // event, so the choice between formats is tested without a real drag from another program.
        QQmlComponent probe(m_window.engine);
        // The event takes one of two forms. Without a dragged task it has no source and offers the
        // keys of data as its formats, whose bytes are read through getDataAsArrayBuffer. With
        // one, its source carries the uid and its only key is the program's own task format.
        probe.setData("import QtQml 2.15\nimport \"qrc:/QMLUI/Map/DropDispatch.js\" as D\n"
                      "QtObject { function drop(h, data, task, project) {"
                      " var event = task === \"\" ? { source: null, keys: Object.keys(data), formats: Object.keys(data),"
                      " getDataAsArrayBuffer: function(name) { return data[name] } }"
                      " : { source: { myUID: task }, keys: [\"corbelnest/aiitems_id\"], formats: [] };"
                      " return D.dispatch(h, event, 0, 0, { kind: \"library\", projectUID: project, modelType: 1 }) } }",
                      QUrl("qrc:/QMLUI/Map/probe.qml"));
        // Declared after the component, so the object is destroyed before it. A script that
        // doesn't load gives no object; its error is printed and the false result fails the
        // caller's QVERIFY.
        QScopedPointer<QObject> object(probe.create());
        if (!object) {
            qWarning() << probe.errorString();
            return false;
        }
        // Functions written in QML take and return QVariant, hence the wrapping of each argument.
        // If the call can't be made, result stays invalid and toBool() turns it into false.
        QVariant result;
        QMetaObject::invokeMethod(object.data(), "drop", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_window.map())),
                                  Q_ARG(QVariant, formats), Q_ARG(QVariant, draggedTask), Q_ARG(QVariant, kElse));
        return result.toBool();
    }

    // Shows the list again and waits until it holds the expected tasks.
    bool showAgain(const Outline &expected, int sortOrder)
    {
        // Counts the expected tasks of the shown project, subtasks included, and waits for that
        // many rows. Just the number is compared here; parents and order are left to the caller,
        // who reads shownRows() or shownLevels() afterwards.
        load(kShown, sortOrder);
        int count = 0;
        for (const Place &p : expected)
            count += p.project == kShown ? 1 : 0;
        return QTest::qWaitFor([&]() { return shownRows().size() == count; }, 60000);
    }

private slots:
    // Runs once before all the tests. The record pointer has to be known to the meta-type system
    // before signals can carry it through a queued connection or a QVariant.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
    }

    void init()
    {
        // Answers each question with 1, so no test stands waiting for a user. It is set before the
        // window opens, so questions asked during the start are answered too.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        // The projects go in behind the back of the open window. Tests that add tasks by SQL have
        // the window reload before they drop anything.
        QVERIFY(m_window.open());
        QVERIFY(exec("insert into aiprojects (uid, name) values (?, 'Shown project'), (?, 'Other project')",
                     {kShown, kElse}));
        // The same test object serves all data rows, so records from the row before would
        // otherwise be counted again.
        m_records.clear();
        connect(m_window.dock(), &AIActionDockWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
        connect(m_window.map(), &AIActionMapWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        // The warnings are copied before the window is closed and checked after it. A failing
        // QVERIFY2 leaves the function at once, so a check placed first would leave the window
        // open for the next data row.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- drops from other programs on the list ------------------------------------------

    void foreignDropsOnTheList_data()
    {
        // The temporary folder doesn't exist yet when the table is built, so its path is written
        // as {dir} and put in by fill() inside the test.
        QTest::addColumn<QString>("kind");    // "text" or "uris" (a text/uri-list, {dir} the folder below)
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("where");   // "" empty space, "upper"/"lower" half of W-01
        QTest::addColumn<QStringList>("names"); // the new tasks, in list order
        QTest::addColumn<QStringList>("links"); // their links ("" none; a file: the name of its stored copy)
        QTest::addColumn<QString>("parent");
        QTest::newRow("a line of text below the list") << "text" << "Call the bank" << "" << QStringList{"Call the bank"}
                                                       << QStringList{""} << "";
        // Line breaks don't split a text: all three lines become the name of a single task.
        QTest::newRow("three lines of text: one task") << "text" << "one\ntwo\nthree" << ""
                                                       << QStringList{"one\ntwo\nthree"} << QStringList{""} << "";
        // W-01 stands under W-00 in this test, so a sibling of W-01 has W-00 as its parent.
        QTest::newRow("text on a row's upper half: its sibling") << "text" << "beside" << "upper"
                                                                 << QStringList{"beside"} << QStringList{""} << "W-00";
        QTest::newRow("text on a row's lower half: its subtask") << "text" << "under" << "lower"
                                                                 << QStringList{"under"} << QStringList{""} << "W-01";
        QTest::newRow("a link below the list") << "uris" << "https://example.org/a" << ""
                                               << QStringList{"WEB: https://example.org/a"}
                                               << QStringList{"https://example.org/a"} << "";
        // The list ends with a line break, as lists of this kind often do. The break after the
        // last link must not give a third, empty task.
        QTest::newRow("two links on a row") << "uris" << "https://example.org/a\r\nhttps://example.org/b\r\n" << "lower"
                                            << QStringList{"WEB: https://example.org/a", "WEB: https://example.org/b"}
                                            << QStringList{"https://example.org/a", "https://example.org/b"} << "W-01";
        // The task's name holds the full path of the file, its attachment just the file's name.
        QTest::newRow("a file") << "uris" << "file://{dir}/minutes.txt" << ""
                                << QStringList{"FILE: {dir}/minutes.txt"} << QStringList{"minutes.txt"}
                                << "";
        // The URL carries the blank as %20; both the task's name and the attachment's name must
        // show it decoded, as it is on disk.
        QTest::newRow("a file with a blank in its name") << "uris" << "file://{dir}/my%20notes.txt" << "lower"
                                                         << QStringList{"FILE: {dir}/my notes.txt"}
                                                         << QStringList{"my notes.txt"} << "W-01";
        // Checks the order of several files, and that a file from a subfolder keeps the path in
        // the task's name but not in the attachment's.
        QTest::newRow("three files") << "uris"
                                     << "file://{dir}/minutes.txt\r\nfile://{dir}/my%20notes.txt\r\nfile://{dir}/sub/inside.txt\r\n"
                                     << "" << QStringList{"FILE: {dir}/minutes.txt", "FILE: {dir}/my notes.txt",
                                                          "FILE: {dir}/sub/inside.txt"}
                                     << QStringList{"minutes.txt", "my notes.txt", "inside.txt"}
                                     << "";
    }

    void foreignDropsOnTheList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, payload);
        QFETCH(QString, where);
        QFETCH(QStringList, names);
        QFETCH(QStringList, links);
        QFETCH(QString, parent);
        // Each data row gets its own folder, which is removed when the function ends. The files
        // have to be there during the drop, because a stored copy is expected from it.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        for (const char *file : {"minutes.txt", "my notes.txt", "sub/inside.txt"}) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("notes\n");
        }
        // Takes the text by value, so the replacement works on a copy and the fetched table values
        // stay as they are.
        const auto fill = [&](QString text) { return text.replace("{dir}", dir.path()); };
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values ('W-00', ?, 'top', null), "
                     "('W-01', ?, 'middle', 'W-00'), ('W-02', ?, 'last', null)",
                     {kShown, kShown, kShown}));
        load(kShown);
        // W-02 is the last row, and the positions of the nodes are needed below, so the drop waits
        // until it has been laid out.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("W-02"), 60000);
        const Outline before = storedOutline();
        // All uids stored before the drop, not just the W- ones, so made() picks out what the drop
        // added whatever else the database held.
        const QStringList fixture = column("select uid from aiitems");
        // Queries again on each call, which lets the wait below poll it. The rows come in no
        // particular order; the order of the new tasks is taken from the screen further down.
        const auto made = [&fixture]() {
            QStringList out;
            for (const QString &uid : column("select uid from aiitems"))
                if (!fixture.contains(uid))
                    out << uid;
            return out;
        };
        // Empty space is a point 60 pixels under the lower edge of the last row.
        QPoint point(300, int(m_window.node("W-02")->y() + m_window.node("W-02")->height() + 60));
        // A quarter and three quarters of the way down keep clear of the middle, where the row's
        // two meanings meet. A row at y 40 with a height of 24 is hit at 46 for its sibling and at
        // 58 for its subtask.
        if (!where.isEmpty()) {
            QQuickItem *row = m_window.node("W-01");
            point = QPoint(300, int(row->y() + row->height() * (where == "upper" ? 0.25 : 0.75)));
        }
        if (kind == "text")
            m_window.map()->dropTextOnMap(point.x(), point.y(), payload);
        else
            m_window.map()->dropURLOnMap(point.x(), point.y(), fill(payload), QString(), QString(), 1, QString());
        QTRY_COMPARE_WITH_TIMEOUT(made().size(), names.size(), 60000);
        // Keeps the events running after the count is right, so that a task too many or a late
        // change is there for the checks that follow.
        QTest::qWait(150);
        // Nothing else changed; the new tasks in the shown project, in order.
        Outline now = storedOutline();
        // The outline holds just the three fixture tasks, so this says that none of them changed
        // its parent or project while the new ones came in.
        QVERIFY2(now == before, qPrintable(describe(now)));
        load(kShown);
        const QStringList fresh = made();
        // The three fixture rows plus the new ones. The new uids are then collected in screen
        // order, so index i matches the i-th expected name.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.rowTexts().size() == 3 + names.size(), 60000);
        QStringList shownNew;
        for (const QString &row : m_window.rowTexts())
            if (fresh.contains(row.section('|', 1, 1)))
                shownNew << row.section('|', 1, 1);
        QCOMPARE(shownNew.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString uid = shownNew.at(i);
            QCOMPARE(column("select name from aiitems where uid=?", {uid}), QStringList{fill(names.at(i))});
            QCOMPARE(column("select aiprojects_uid || '|' || ifnull(super_uid,'') from aiitems where uid=?", {uid}),
                     QStringList{kShown + "|" + parent});
            // An empty link in the table means no attachment row at all, not a row with an empty
            // link.
            QCOMPARE(column("select link from aiattachments where itemuid=?", {uid}),
                     links.at(i).isEmpty() ? QStringList() : QStringList{fill(links.at(i))});
        }
    }

    // ---- links dropped on the library and the date bar ----------------------------------

    void linksOnLibraryEntries_data()
    {
        // The rows pair what the list shows with where the link falls. As the row names tell,
        // shownType is 0 for a project and 1 for a context, and entryKind is 1 for a project, 2
        // for a context and 0 for a built-in entry.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownType");
        QTest::addColumn<QString>("entry"); // "date bar": a date button
        QTest::addColumn<int>("entryKind");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("contexts");
        QTest::newRow("project shown, on a project") << kShown << 0 << kElse << 1 << kElse << QStringList();
        QTest::newRow("project shown, on the Inbox") << kShown << 0 << "GLOBAL INBOX" << 0 << "GLOBAL INBOX"
                                                     << QStringList();
        // A context entry isn't a project, so the task is expected in the Inbox, and without a
        // link to cB.
        QTest::newRow("project shown, on a context") << kShown << 0 << "cB" << 2 << "GLOBAL INBOX" << QStringList();
        QTest::newRow("context shown, on a project") << "cO" << 1 << kElse << 1 << kElse << QStringList();
        QTest::newRow("context shown, on the Inbox") << "cO" << 1 << "GLOBAL INBOX" << 0 << "GLOBAL INBOX"
                                                     << QStringList();
        QTest::newRow("context shown, on another context") << "cO" << 1 << "cB" << 2 << "GLOBAL INBOX"
                                                           << QStringList();
        QTest::newRow("context shown, on the Today entry") << "cO" << 1 << "INTERNAL REVIEW TODAY" << 0
                                                           << "GLOBAL INBOX" << QStringList();
        QTest::newRow("context shown, on a date button") << "cO" << 1 << "date bar" << 0 << "GLOBAL INBOX"
                                                         << QStringList();
    }

    void linksOnLibraryEntries()
    {
        QFETCH(QString, shown);
        QFETCH(int, shownType);
        QFETCH(QString, entry);
        QFETCH(int, entryKind);
        QFETCH(QString, project);
        QFETCH(QStringList, contexts);
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('W-00', ?, 'here'), ('W-01', 'pB', 'there')",
                     {kShown}));
        // Gives the context list a row of its own: W-01 is the task to wait for when cO is shown,
        // W-00 when the project is.
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('LINK-W', 'W-01', 'cO')"));
        m_window.dock()->reloadItemsBySelection(shown, true, shownType, 0, -1, QString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node(shownType == 1 ? "W-01" : "W-00"), 60000);
        const QString address = QStringLiteral("https://example.org/dropped");
        // The date button passes a span of time instead of an entry. It runs from midnight two
        // days ahead for 86340 seconds, that is 1439 minutes, to 23:59 of the same day.
        if (entry == "date bar") {
            const QDateTime day(QDate::currentDate().addDays(2), QTime(0, 0));
            m_window.map()->dropURLOnSidebar(day, day.addSecs(86340), -1, -1, address, QString());
        } else {
            m_window.map()->dropURLOnMap(0, 0, address, QString(), entry, entryKind, QString());
        }
        const QString name = "WEB: " + address;
        // Waits for exactly one task with this name, so a drop that was carried out twice doesn't
        // pass.
        QTRY_COMPARE_WITH_TIMEOUT(column("select uid from aiitems where name=?", {name}).size(), 1, 60000);
        const QString uid = column("select uid from aiitems where name=?", {name}).first();
        QTest::qWait(150);
        // In the project of the entry, at its top level, linked to no
        // context (an entry's uid is never stored as one).
        QCOMPARE(column("select aiprojects_uid from aiitems where uid=?", {uid}), QStringList{project});
        QCOMPARE(column("select ifnull(super_uid,'') from aiitems where uid=?", {uid}), QStringList{QString()});
        QCOMPARE(column("select contextuid from aiitemcontext where itemuid=?", {uid}), contexts);
        // Looks at all the links in the table, so an entry's uid stored as a context would show up
        // whichever task it was stored for.
        QCOMPARE(column("select count(*) from aiitemcontext where contextuid not in (select uid from aicontexts)"),
                 QStringList{"0"});
        QCOMPARE(column("select link from aiattachments where itemuid=?", {uid}), QStringList{address});
        // The Today entry and a date button give a review date.
        const bool reviewed = entry == "date bar" || entry == "INTERNAL REVIEW TODAY";
        // Today and the date button must leave some review date, the other entries none. The exact
        // day is compared just for the date button, in the form XAHelper writes it.
        QCOMPARE(column("select ifnull(review_dt,'') from aiitems where uid=?", {uid}).value(0).isEmpty(), !reviewed);
        if (entry == "date bar")
            QCOMPARE(column("select review_dt from aiitems where uid=?", {uid}),
                     QStringList{XAHelper::qDateTimeToSQLDate(QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)))});
    }

    // The My Day panel's list buttons hand their drop's URLs on, one a line
    // (joined with line feeds before, CR LF now), to the Today list.
    void dropsOnMyDayButtons_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("links"); // each new task's links, joined by blanks
        QTest::newRow("one file") << QStringList{"file://{dir}/minutes.txt"} << "" << QStringList{"FILE: {dir}/minutes.txt"}
                                  << QStringList{"minutes.txt"};
        QTest::newRow("two files") << QStringList{"file://{dir}/minutes.txt", "file://{dir}/agenda.txt"} << ""
                                   << QStringList{"FILE: {dir}/minutes.txt", "FILE: {dir}/agenda.txt"}
                                   << QStringList{"minutes.txt", "agenda.txt"};
        // Web links go through the same call as files, but their attachment keeps the whole
        // address instead of a file name.
        QTest::newRow("two links") << QStringList{"https://example.org/a", "https://example.org/b"} << ""
                                   << QStringList{"WEB: https://example.org/a", "WEB: https://example.org/b"}
                                   << QStringList{"https://example.org/a", "https://example.org/b"};
        // A text is the task's name, never its link.
        QTest::newRow("plain text") << QStringList() << "Call the bank" << QStringList{"Call the bank"}
                                    << QStringList{""};
        // The part before the colon looks like the scheme of a URL, yet the text has to stay a
        // plain name without a link.
        QTest::newRow("text with a colon") << QStringList() << "Call: the bank at 9" << QStringList{"Call: the bank at 9"}
                                           << QStringList{""};
        // A link that is only part of a text doesn't count as one. The next row shows the other
        // side: a text that is nothing but a link becomes a link task.
        QTest::newRow("two lines of text, one with a link")
            << QStringList() << "Read this\nhttps://example.org/a" << QStringList{"Read this\nhttps://example.org/a"}
            << QStringList{""};
        QTest::newRow("a link as text") << QStringList() << "https://example.org/a"
                                        << QStringList{"WEB: https://example.org/a"}
                                        << QStringList{"https://example.org/a"};
    }

    void dropsOnMyDayButtons()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, links);
        QTemporaryDir dir;
        for (const char *file : {"minutes.txt", "agenda.txt"}) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("notes\n");
        }
        const auto fill = [&](QString s) { return s.replace("{dir}", dir.path()); };
        const QStringList fixture = column("select uid from aiitems");
        // The URLs travel as one string with a line feed between them. When there are none, the
        // text is sent in their place as well as in its own argument, so "Call the bank" arrives
        // twice and must still make one task.
        QStringList joined;
        for (const QString &url : urls)
            joined << fill(url);
        // As XAMyDayTaskPanelButton.qml called it.
        QMetaObject::invokeMethod(m_window.controller, "dropURLOnMap", Q_ARG(int, 5), Q_ARG(int, 5),
                                  Q_ARG(QString, urls.isEmpty() ? text : joined.join("\n")), Q_ARG(QString, text),
                                  Q_ARG(QString, QStringLiteral("INTERNAL REVIEW TODAY")), Q_ARG(int, 0),
                                  Q_ARG(QString, QString()));
        // A fixed wait, not a poll for the right number: the comparison below then sees tasks too
        // many as well as tasks too few.
        QTest::qWait(300);
        QStringList made;
        // Ordered by id, so the new tasks come in the order they were inserted and can be matched
        // to names and links by index.
        for (const QString &uid : column("select uid from aiitems order by id"))
            if (!fixture.contains(uid))
                made << uid;
        QStringList got;
        for (const QString &uid : made)
            got << column("select name || '@' || aiprojects_uid from aiitems where uid=?", {uid}).value(0);
        QStringList want;
        for (const QString &name : names)
            want << fill(name) + "@GLOBAL INBOX";
        QVERIFY2(got == want, qPrintable(got.join(" // ")));
        // A task without attachments gives an empty list, which joins to an empty text and so
        // equals the empty link in the table.
        for (int i = 0; i < made.size(); ++i)
            QCOMPARE(column("select link from aiattachments where itemuid=? order by id", {made.at(i)}).join(" "),
                     fill(links.value(i)));
    }

    // ---- tasks dropped on the library ---------------------------------------------------

    void tasksOnLibraryEntries_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownType");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("entryKind");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("project"); // empty: nothing moves
        // Each case runs once with W-01 alone and once with W-01 and W-04. The tag made by
        // qPrintable lasts just until the end of its statement, which is enough because newRow
        // copies it.
        for (const bool several : {false, true}) {
            const QString n = several ? " (two tasks)" : "";
            QTest::newRow(qPrintable("project shown, on a project" + n)) << kShown << 0 << kElse << 1 << several << kElse;
            QTest::newRow(qPrintable("project shown, on the Inbox" + n))
                << kShown << 0 << "GLOBAL INBOX" << 0 << several << "GLOBAL INBOX";
            // The empty project marks a drop that must change nothing: the outline stays as it was
            // and no undo record appears.
            QTest::newRow(qPrintable("project shown, on a context" + n)) << kShown << 0 << "cB" << 2 << several << "";
            QTest::newRow(qPrintable("context shown, on a project" + n)) << "cO" << 1 << kElse << 1 << several << kElse;
            QTest::newRow(qPrintable("context shown, on the Inbox" + n))
                << "cO" << 1 << "GLOBAL INBOX" << 0 << several << "GLOBAL INBOX";
            QTest::newRow(qPrintable("flagged shown, on a project" + n))
                << "INTERNAL REVIEW FLAGGED" << 0 << kElse << 1 << several << kElse;
        }
    }

    void tasksOnLibraryEntries()
    {
        QFETCH(QString, shown);
        QFETCH(int, shownType);
        QFETCH(QString, entry);
        QFETCH(int, entryKind);
        QFETCH(bool, several);
        QFETCH(QString, project);
        // W-01 (with its subtask W-02, and W-03 below that) under W-00; W-04 alone.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid, flagged) values "
                     "('W-00', ?, 'top', null, 1), ('W-01', ?, 'dragged', 'W-00', 1), "
                     "('W-02', ?, 'sub', 'W-01', 0), ('W-03', ?, 'subsub', 'W-02', 0), ('W-04', ?, 'alone', null, 1)",
                     {kShown, kShown, kShown, kShown, kShown}));
        // W-01 and W-04 are linked to cO and flagged in the rows above, so the tasks that get
        // dragged are on screen in the project, the context and the flagged list alike.
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('LINK-1', 'W-01', 'cO'), "
                     "('LINK-4', 'W-04', 'cO')"));
        m_window.dock()->reloadItemsBySelection(shown, true, shownType, 0, -1, QString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("W-01"), 60000);
        const Outline before = storedOutline();
        const QStringList dragged = several ? QStringList{"W-01", "W-04"} : QStringList{"W-01"};
        // The subtasks of W-01 are not named in the drag; they have to follow by themselves.
        if (several)
            m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "2", dragged, entry, entryKind);
        else
            m_window.map()->dropItemOnMap(-1, -1, nullptr, "W-01", entry, entryKind);
        QTest::qWait(150);
        Outline expected = before;
        if (!project.isEmpty()) {
            // At the top level of the entry's project, with the whole subtree.
            for (const QString &uid : dragged) {
                // For a drop of W-01 on kElse: W-01 gets no parent and the project kElse, W-02
                // stays under W-01 and W-03 under W-02, both now in kElse. W-00 stays behind
                // unchanged.
                expected[uid] = {QString(), project};
                for (const QString &sub : subtreeOf(before, uid))
                    expected[sub].project = project;
            }
        }
        QVERIFY2(storedOutline() == expected,
                 qPrintable("stored   " + describe(storedOutline()) + "\nexpected " + describe(expected)));
        // One record for the whole drop, also when two tasks were dragged, so that a single undo
        // brings both back.
        QCOMPARE(m_records.size(), project.isEmpty() ? 0 : 1);
        if (project.isEmpty())
            return;
        m_window.controller->undo();
        QVERIFY2(storedOutline() == before, qPrintable("after undo " + describe(storedOutline())));
        m_window.controller->redo();
        QVERIFY2(storedOutline() == expected, qPrintable("after redo " + describe(storedOutline())));
    }

    // ---- drops on a library project: its count and the shown list follow -------------

    // Whatever is dropped on a library project while the Inbox is shown
    // (tasks of the Inbox dragged there, a link, a text from another
    // program), the project's count and the Inbox's count are the ones a
    // fresh start shows, and the Inbox lists only the tasks it holds.
    void dropsOnALibraryProject_data()
    {
        // For the project, added counts what comes in, whether moved or new. For the Inbox, moved
        // counts what goes out, which is 0 for drops from other programs.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("moved"); // tasks that leave the Inbox
        QTest::addColumn<int>("added"); // tasks the project gains
        QTest::newRow("one task of the list") << "task" << 1 << 1;
        QTest::newRow("two tasks of the list") << "tasks" << 2 << 2;
        QTest::newRow("a link from another program") << "link" << 0 << 1;
        QTest::newRow("a text from another program") << "text" << 0 << 1;
    }

    void dropsOnALibraryProject()
    {
        QFETCH(QString, kind);
        QFETCH(int, moved);
        QFETCH(int, added);
        // W-05 isn't dragged in any case, so the Inbox keeps at least one row, and its node tells
        // when the list is ready.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('W-01', 'GLOBAL INBOX', 'first'), "
                     "('W-04', 'GLOBAL INBOX', 'second'), ('W-05', 'GLOBAL INBOX', 'stays')"));
        // The tasks were written by SQL, so the window has to read them before the Inbox is opened
        // and its counts are compared.
        m_window.controller->reloadAfterSync();
        m_window.controller->goToInbox();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("W-05"), 60000);
        // The count a library row shows (the Inbox is on the first tab).
        const auto libraryCount = [this](const QString &uid) {
            // An entry stands in one of the two library models; the first one that knows the uid
            // supplies its count. The text "no row" can't equal a count, so an entry that isn't
            // found fails the comparison with a readable value.
            for (ProjectListModel *model : {m_window.map()->projectModel(), m_window.map()->focusModel()}) {
                const QModelIndex row = model ? model->indexForUID(uid) : QModelIndex();
                if (row.isValid())
                    return row.data(ProjectListModel::CountRole).toString();
            }
            return QStringLiteral("no row");
        };
        // What the library shows after a fresh start, read from the file.
        const auto freshCount = [](const QString &uid) { return ProjectListModel::countItemsForProject(uid, 0); };
        // The shown counts must agree with the stored ones before the drop. Only then does
        // agreement afterwards show that the library followed it.
        QTRY_COMPARE_WITH_TIMEOUT(libraryCount(kElse), freshCount(kElse), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(libraryCount("GLOBAL INBOX"), freshCount("GLOBAL INBOX"), 60000);
        const int projectBefore = freshCount(kElse).toInt();
        const int inboxBefore = freshCount("GLOBAL INBOX").toInt();

        // One task, a link and a text go through the program's script dispatch; the drag of two
        // tasks calls the map directly with its list of uids.
        if (kind == "task") {
            QVERIFY(dispatchOnLibrary({}, "W-01"));
        } else if (kind == "tasks") {
            m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "2", {"W-01", "W-04"}, kElse, 1);
        } else if (kind == "link") {
            QVERIFY(dispatchOnLibrary({{"text/uri-list", "https://example.org/dropped\r\n"}}));
        } else {
            QVERIFY(dispatchOnLibrary({{"text/plain", "Buy bread"}}));
        }
        // The stored count is awaited first and the shown one after it, so a failure tells whether
        // the drop or the refresh of the library went wrong.
        QTRY_COMPARE_WITH_TIMEOUT(freshCount(kElse).toInt(), projectBefore + added, 60000);
        QCOMPARE(freshCount("GLOBAL INBOX").toInt(), inboxBefore - moved);
        QTRY_COMPARE_WITH_TIMEOUT(libraryCount(kElse), freshCount(kElse), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(libraryCount("GLOBAL INBOX"), freshCount("GLOBAL INBOX"), 60000);
        // The Inbox on screen lists what the Inbox holds.
        const auto listed = [this]() {
            // Sorted by uid, as is the stored list below: this test asks which tasks are listed,
            // not in what order.
            QStringList uids;
            for (const QString &row : m_window.rowTexts())
                uids << row.section('|', 1, 1);
            uids.sort();
            return uids;
        };
        // The tasks that belong in the Inbox list are open, not deleted and at the top level. A
        // deleted_flag of null counts as not deleted.
        QStringList held = column("select uid from aiitems where aiprojects_uid='GLOBAL INBOX' and completed_dt is null "
                                  "and coalesce(deleted_flag, 0)=0 and super_uid is null");
        held.sort();
        QTRY_COMPARE_WITH_TIMEOUT(listed(), held, 60000);
        // Looks a second time after 200 milliseconds, so a reload that arrives late and changes
        // the list is noticed too.
        QTest::qWait(200);
        QCOMPARE(listed(), held);
        // A drop on another entry must not take the user away from the list that was open.
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("GLOBAL INBOX"));
    }

    // A mail dragged as data (message/rfc822) onto a library project: the
    // task keeps the mail as an attachment named after its subject and no
    // link to the run's temporary copy, which is gone after the run.
    void mailAsDataKeepsNoTemporaryLink()
    {
        // The subject holds a slash and a colon, which don't belong in a file name. The task keeps
        // the subject as written after "MAIL: ", while the attachment becomes "Plan Budget
        // Q3.eml", each run of such characters and blanks turned into one blank.
        const QByteArray mail = "From: a@example.org\r\nSubject: Plan/Budget: Q3\r\n\r\nThe numbers.\r\n";
        QVERIFY(dispatchOnLibrary({{"message/rfc822", mail}}));
        QTRY_COMPARE_WITH_TIMEOUT(column("select count(*) from aiitems where aiprojects_uid=?", {kElse}),
                                  QStringList{"1"}, 60000);
        const QString uid = column("select uid from aiitems where aiprojects_uid=?", {kElse}).first();
        // Waited for on its own, since the task's row may be readable before the attachment has
        // been written.
        QTRY_COMPARE_WITH_TIMEOUT(column("select count(*) from aiattachments where itemuid=?", {uid}), QStringList{"1"},
                                  60000);
        QCOMPARE(column("select name from aiitems where uid=?", {uid}), QStringList{"MAIL: Plan/Budget: Q3"});
        QCOMPARE(column("select ifnull(url, '') from aiitems where uid=?", {uid}), QStringList{QString()});
        QCOMPARE(column("select link || '|' || att_type from aiattachments where itemuid=?", {uid}),
                 QStringList{"Plan Budget Q3.eml|FILE"});
        // The column holds the mail as base64. Decoded, it must match byte for byte, CR LF line
        // ends included.
        QCOMPARE(QByteArray::fromBase64(
                     column("select attachment from aiattachments where itemuid=?", {uid}).value(0).toLatin1()),
                 mail);
        // Nothing anywhere names the temporary folder.
        QCOMPARE(column("select count(*) from aiitems where url like '%quenmark-mail%' or comment like '%quenmark-mail%'"),
                 QStringList{"0"});
        QCOMPARE(column("select count(*) from aiattachments where link like '%quenmark-mail%'"), QStringList{"0"});
    }

    // The rules for turning a mail's subject into the name of its attachment, checked directly on
    // the helper, without a drop.
    void fileNamesForSubjects_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Plan for Monday" << "Plan for Monday.eml";
        // The doubled backslash is a single one in the subject. Slash, backslash and colon each
        // become a blank, and the colon's blank merges with the one after it.
        QTest::newRow("separators and colons") << "Re: a/b\\c" << "Re a b c.eml";
        QTest::newRow("control characters and runs of blanks") << "One\tTwo\n  Three" << "One Two Three.eml";
        // Leading dots are taken off, since a name that starts with a dot is hidden on Unix
        // systems.
        QTest::newRow("no hidden file") << "..hidden" << "hidden.eml";
        // Nothing is left once the dots are gone, so the name falls back to Mail, as it does for
        // an empty subject.
        QTest::newRow("only dots") << ".." << "Mail.eml";
        QTest::newRow("empty") << "" << "Mail.eml";
        // The subject part is cut at 100 characters and the ending added after that, which makes
        // 104 in all.
        QTest::newRow("long") << QString(150, QLatin1Char('x')) << QString(100, QLatin1Char('x')) + ".eml";
        QTest::newRow("other scripts kept") << "Überweisung 日本" << "Überweisung 日本.eml";
    }

    void fileNamesForSubjects()
    {
        QFETCH(QString, subject);
        QFETCH(QString, name);
        QCOMPARE(XADroppedCopies::fileNameForSubject(subject, "eml"), name);
    }

    // ---- one task dragged in a list sorted by hand, undone and redone -----------------

    void singleDropOrderUndone_data()
    {
        // These rows name no expected order. The test checks that the drop changes something and
        // that undo and redo switch between exactly the two orders seen.
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target"); // "" empty space below the list
        QTest::addColumn<double>("share");   // where on the target row: 0.1 above, 0.5 after, 0.9 first subtask
        QTest::newRow("a task onto the top of another") << "W-01" << "W-04" << 0.1;
        QTest::newRow("first task after the fourth") << "W-05" << "W-02" << 0.5;
        QTest::newRow("a task under another") << "W-03" << "W-01" << 0.9;
        QTest::newRow("a subtask out to the top") << "W-06" << "W-04" << 0.5;
        // With an empty target the share isn't used; the point is taken from the lower edge of the
        // last row.
        QTest::newRow("a task below the list") << "W-04" << "" << 0.0;
    }

    void singleDropOrderUndone()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(double, share);
        // Six top-level tasks sorted by hand W-05 first .. W-00 last, and W-06 under W-02.
        for (int i = 0; i < 7; ++i) {
            const QString uid = QStringLiteral("W-%1").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, ?, ?, ?)",
                         {uid, kShown, "task " + uid, i == 6 ? QVariant("W-02") : QVariant()}));
            // A lower sorting stands higher, counted within one parent. W-05 gets 5 - 5 = 0 and
            // comes first, W-00 gets 5 and comes last, and W-06 gets 0 as the only task under
            // W-02.
            QVERIFY(exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                         "values (?, 'P', ?, ?, ?, ?)",
                         {"ORDER-" + uid, kShown, i == 6 ? "W-02" : "", uid, i == 6 ? 0 : 5 - i}));
        }
        Outline outline;
        for (int i = 0; i < 7; ++i)
            outline.insert(QStringLiteral("W-%1").arg(i, 2, 10, QLatin1Char('0')), {i == 6 ? "W-02" : "", kShown});
        QVERIFY(showAgain(outline, 5));
        const QMap<QString, QStringList> first = shownLevels();
        // Proves that the order rows above are read as intended before anything is dragged;
        // otherwise the comparisons below would start from a wrong order.
        QCOMPARE(first.value(""), (QStringList{"W-05", "W-04", "W-03", "W-02", "W-01", "W-00"}));

        QPoint point(300, 0);
        // The lowest edge is searched over all shown rows, since W-06 stands among them as a
        // subtask, and the drop goes 40 pixels below it.
        if (target.isEmpty()) {
            qreal bottom = 0;
            for (const auto &row : shownRows())
                bottom = qMax(bottom, m_window.node(row.first)->y() + m_window.node(row.first)->height());
            point.setY(int(bottom) + 40);
        } else {
            QQuickItem *node = m_window.node(target);
            QVERIFY(node);
            point.setY(int(node->y() + node->height() * share));
        }
        const int records = m_records.size();
        m_window.map()->dropItemOnMap(point.x(), point.y(), nullptr, dragged, QString(), 0);
        QTest::qWait(150);
        QCOMPARE(m_records.size(), records + 1);
        // The outline after the drop is taken as stored and not predicted here. It serves as the
        // state that redo has to bring back.
        const Outline moved = storedOutline();
        QVERIFY(showAgain(moved, 5));
        const QMap<QString, QStringList> dropped = shownLevels();
        // A drop that left the order as it was would make the undo checks below pass without
        // proving anything. The message adds the stored order rows.
        QVERIFY2(dropped != first, qPrintable(QStringList(dropped.value("")).join(" ") + " / " + column("select itemuid || ':' || ifnull(super_uid,'') || ':' || sorting from aiitemsorting order by sorting").join(" ")));

        m_window.controller->undo();
        QCOMPARE(storedOutline(), outline);
        QVERIFY(showAgain(outline, 5));
        QCOMPARE(shownLevels(), first);
        m_window.controller->redo();
        QCOMPARE(storedOutline(), moved);
        QVERIFY(showAgain(moved, 5));
        QCOMPARE(shownLevels(), dropped);
        // And once more: the rows stored by the last turn are the ones taken away.
        m_window.controller->undo();
        QVERIFY(showAgain(outline, 5));
        QCOMPARE(shownLevels(), first);
        // After drop, undo, redo and undo there must again be one order row for each of the seven
        // tasks, with none doubled and none left over.
        QCOMPARE(column("select count(*) from aiitemsorting where itemuid like 'W-%'"), QStringList{"7"});
    }

    // ---- multi-selection drags ------------------------------------------------------

    void multiSelectionWalk_data()
    {
        // The seeds are fixed, so a failing walk can be run again step by step.
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("sorted freely") << -1 << 24u;
        QTest::newRow("sorted by hand") << 5 << 2412u;
    }

    void multiSelectionWalk()
    {
        QFETCH(int, sortOrder);
        QFETCH(quint32, seed);
        const bool byHand = sortOrder == 5;
        // All choices come from this one generator, so adding, removing or reordering a draw
        // changes every later step of the walk.
        QRandomGenerator rng(seed);
        // Ten tasks here, four in the other project, each under an earlier
        // one of its project or at the top.
        Outline expected;
        QStringList all;
        for (int i = 0; i < 14; ++i) {
            const QString uid = QStringLiteral("W-%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString project = i < 10 ? kShown : kElse;
            QString parent;
            const int first = i < 10 ? 0 : 10;
            // The parent is drawn from the tasks before this one in the same project, so no ring
            // can arise: for W-12, first is 10 and the draw from 2 gives W-10 or W-11. W-00 and
            // W-10 have none before them and stay at the top, which also avoids a draw from an
            // empty range.
            if (i > first && rng.bounded(2) == 0)
                parent = QStringLiteral("W-%1").arg(first + int(rng.bounded(i - first)), 2, 10, QLatin1Char('0'));
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, ?, ?, ?)",
                         {uid, project, "task " + uid, parent.isEmpty() ? QVariant() : QVariant(parent)}));
            expected.insert(uid, {parent, project});
            all << uid;
        }
        QVERIFY(showAgain(expected, sortOrder));
        // Makes sure the outline kept here and the stored one agree at the start, since each step
        // builds on the one before.
        QCOMPARE(storedOutline(), expected);

        // Undo puts the parents and the order rows back, redo the drop's.
        for (int step = 0; step < 30; ++step) {
            const QString where = QStringLiteral("seed %1 step %2").arg(seed).arg(step);
            // 1 to 4 dragged tasks, any project, in random order.
            QStringList dragged;
            // Draws 1 to 4 different tasks. They come from the list of all 14, so tasks of the
            // other project are dragged although the list doesn't show them.
            const int n = 1 + int(rng.bounded(4));
            while (dragged.size() < n) {
                const QString uid = all.at(int(rng.bounded(all.size())));
                if (!dragged.contains(uid))
                    dragged << uid;
            }
            // A shown row or empty space below the list; the part of the row.
            const QList<QPair<QString, QString>> rows = shownRows();
            // Kept for two uses: the order expected after a drop is built from it, and an undo has
            // to bring it back.
            const QMap<QString, QStringList> levelsBefore = shownLevels();
            const bool onEmpty = rng.bounded(6) == 0;
            // (only rows the user sees: the list makes no nodes past the viewport)
            QStringList seen;
            for (const auto &row : rows)
                if (m_window.node(row.first)->isVisible())
                    seen << row.first;
            QVERIFY2(!seen.isEmpty(), qPrintable(where));
            const QString target = onEmpty ? QString() : seen.at(int(rng.bounded(seen.size())));
            // 0 after it (sibling), 1 before it (by hand only), 2 first child.
            int segment = int(rng.bounded(byHand ? 3 : 2));
            // A freely sorted row has no place before it, just two halves. The draw gives 0 or 1
            // there, and 1 is turned into 2, first child.
            if (!byHand && segment == 1)
                segment = 2;
            QPoint point;
            if (onEmpty) {
                qreal bottom = 0;
                for (const auto &row : rows)
                    bottom = qMax(bottom, m_window.node(row.first)->y() + m_window.node(row.first)->height());
                point = QPoint(300, int(bottom) + 40);
            } else {
                QQuickItem *node = m_window.node(target);
                QVERIFY2(node, qPrintable(where));
                const int top = int(node->y());
                const int h = int(node->height());
                // Sorted by hand, a row has three parts: at a height of 40 the drop lands 4 pixels
                // down for before, 20 for after and 36 for first child. Sorted freely it has two,
                // hit at 10 and at 30.
                const qreal share = byHand ? (segment == 1 ? 0.1 : segment == 0 ? 0.5 : 0.9)
                                           : (segment == 0 ? 0.25 : 0.75);
                point = QPoint(300, top + int(h * share));
            }

            // What must come out.
            QStringList moved;
            // A task that lies below another dragged task travels with that one and is not moved
            // itself. If W-03 is under W-01 and both are dragged, just W-01 is moved and W-03
            // keeps its parent. The drag order of the rest is kept.
            for (const QString &uid : dragged) {
                bool below = false;
                for (const QString &other : dragged)
                    below = below || (other != uid && isBelow(expected, uid, other));
                if (!below)
                    moved << uid;
            }
            // A task can't go next to or under itself or under one of its own subtasks. One such
            // task refuses the whole drop, also for the others in the drag. On empty space there
            // is no target and nothing is refused.
            bool refused = false;
            for (const QString &uid : moved)
                refused = refused || (!target.isEmpty() && (uid == target || isBelow(expected, target, uid)));
            // The outline to return to when this step is undone.
            const Outline before = expected;
            const QString newParent =
                target.isEmpty() ? QString() : segment == 2 ? target : expected.value(target).parent;
            if (!refused) {
                for (const QString &uid : moved) {
                    // A subtree from the other project takes on the shown project but keeps its
                    // inner parents. For a task already in this project nothing below it changes.
                    if (expected.value(uid).project != kShown)
                        for (const QString &sub : subtreeOf(expected, uid))
                            expected[sub].project = kShown;
                    expected[uid] = {newParent, kShown};
                }
            }

            const int recordsBefore = m_records.size();
            m_window.map()->dropMultiSelectionUIDsOnMap(point.x(), point.y(), QString::number(dragged.size()),
                                                        dragged);
            QTest::qWait(150);
            // Names the seed, step, drag, target and part of the row, so a failure can be followed
            // by hand.
            const QString trace = where + " dragged " + dragged.join(" ") + " onto " + target + " segment "
                                  + QString::number(segment);
            QVERIFY2(storedOutline() == expected,
                     qPrintable(trace + "\nstored   " + describe(storedOutline()) + "\nexpected " + describe(expected)));
            // A refused drop must leave no record, or the next undo would seem to do nothing; a
            // carried out drop makes one, however many tasks it moves.
            QCOMPARE(m_records.size(), recordsBefore + (refused ? 0 : 1));
            QVERIFY2(showAgain(expected, sortOrder), qPrintable(trace));
            // Compares the parents that the levels on screen imply with the outline, which shows
            // that the list draws the tree as it is stored.
            for (const auto &row : shownRows())
                QVERIFY2(row.second == expected.value(row.first).parent,
                         qPrintable(trace + " shown under " + row.second + ": " + row.first));

            // Sorted by hand: the moved tasks stand together, in drag order,
            // where the drop put them; every other row keeps its order.
            if (byHand && !refused) {
                // The expected order starts from the levels before the drop with the moved tasks
                // taken out, so the remaining rows keep their order among themselves.
                QMap<QString, QStringList> want;
                for (auto it = levelsBefore.cbegin(); it != levelsBefore.cend(); ++it)
                    for (const QString &uid : it.value())
                        if (!moved.contains(uid))
                            want[it.key()] << uid;
                // A reference, so the changes below go straight into want. If the new parent had
                // no children yet, its level is created here.
                QStringList &level = want[newParent];
                if (target.isEmpty()) {
                    level << moved;
                } else if (segment == 2) {
                    // Dropped as first child: the moved tasks go ahead of the children that were
                    // there.
                    level = moved + level;
                } else {
                    // The target can't be among the moved tasks, or the drop would have been
                    // refused, so it is found. With W-05 W-04 left in the level and W-03 dropped
                    // after W-05, at is 0 + 1 and the result is W-05 W-03 W-04.
                    int at = level.indexOf(target) + (segment == 0 ? 1 : 0);
                    // Moving at on with each insertion keeps the tasks in drag order; a fixed
                    // position would reverse them.
                    for (const QString &uid : moved)
                        level.insert(at++, uid);
                }
                // The subtrees of tasks from the other project arrive with them.
                const QMap<QString, QStringList> shown = shownLevels();
                for (auto it = want.cbegin(); it != want.cend(); ++it) {
                    if (it.value().isEmpty())
                        continue;
                    QStringList got = shown.value(it.key());
                    // A drop on empty space has its top level checked by the tail alone: with two
                    // moved tasks, the last two shown must be these in drag order. The other
                    // levels are compared in full in both cases.
                    if (!target.isEmpty() || it.key() != newParent) {
                        QVERIFY2(got == it.value(), qPrintable(trace + " level " + it.key() + " shown "
                                                               + got.join(" ") + " expected " + it.value().join(" ")));
                    } else {
                        // On empty space: the moved tasks come last.
                        QVERIFY2(got.mid(got.size() - moved.size()) == moved,
                                 qPrintable(trace + " top level shown " + got.join(" ")));
                    }
                }
            }

            // Now and then one undo puts everything back, one redo moves again.
            if (!refused && rng.bounded(3) == 0) {
                // Taken before the undo, as the order that a redo has to restore.
                const QMap<QString, QStringList> levelsAfter = shownLevels();
                m_window.controller->undo();
                QVERIFY2(storedOutline() == before, qPrintable(trace + " undo\nstored   " + describe(storedOutline())
                                                               + "\nexpected " + describe(before)));
                QVERIFY2(showAgain(before, sortOrder), qPrintable(trace));
                // Sorted by hand, every level reads as before the drop.
                if (byHand)
                    QVERIFY2(shownLevels() == levelsBefore, qPrintable(trace + " undo: order"));
                // Half of the undone steps are redone. The others stay undone, so the walk also
                // goes on from states that an undo left behind.
                if (rng.bounded(2) == 0) {
                    m_window.controller->redo();
                    QVERIFY2(storedOutline() == expected, qPrintable(trace + " redo\nstored   "
                                                                     + describe(storedOutline())));
                    QVERIFY2(showAgain(expected, sortOrder), qPrintable(trace));
                    if (byHand)
                        QVERIFY2(shownLevels() == levelsAfter, qPrintable(trace + " redo: order"));
                } else {
                    // The drop is gone for good here, so the next step has to reckon from the
                    // outline before it.
                    expected = before;
                }
                // Reloads once more, so the next step reads its rows and node positions from a
                // list that matches expected.
                QVERIFY2(showAgain(expected, sortOrder), qPrintable(trace));
            }
        }
    }
};

// The class with Q_OBJECT is declared in a source file, not a header, so moc's output has to be
// included after it for the slots to be found and the program to link.
QUENMARK_TEST_MAIN(TestDropWalk)
#include "tst_dropwalk.moc"
