// Drops on the real work area: drag events sent to the window at a row go
// through the one dispatch (a row per rule and precedence, the drag token,
// the multi-selection count bounded by its entries, browser links, mails
// stored as private files); the drop segments; tasks dropped by segment
// in lists sorted by hand or not, refused inside their own subtree even
// past a completed task, moved to a library project with their subtree,
// selections moved to a library project in one step; node moves; the
// prepared multi-selection drag; the list's drag auto-scroll; contact
// cards dropped on a context.
#include "MainWindowHarness.h"

#include "core/UndoRedoObject.h"
#include "core/XAHelper.h"
#include "core/XANotices.h"
#include "core/XAQMLHelper.h"
#include "core/XAReaderModule.h"
#include "exchange/XAImportHelper.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XATaskNode.h"

#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QItemSelectionModel>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Formats = QMap<QString, QByteArray>;
// The alias is needed because a macro argument cannot hold the comma of QMap<QString, QByteArray>.
// The declaration stands outside the unnamed namespace and lets addColumn and QFETCH carry the map
// in a QVariant.
Q_DECLARE_METATYPE(Formats)

namespace {
// Looked up by name at each call, so no QSqlDatabase copy stays behind in these helpers between
// one test's window and the next.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// The values fill the question marks in order. The result has to be checked by the caller: wrapped
// in QVERIFY, a fixture row that could not be written ends the test there instead of showing up
// later as a wrong drop.
bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

// Gives the rows of a one-column query as strings. Callers that expect one row take value(0),
// which yields an empty string for an empty result instead of asserting.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::column(master(), sql, values);
}

// The column name is put into the statement as text because SQL cannot bind identifiers; only the
// uid is bound. Null is read as an empty string, and a uid without a row gives an empty string
// too, so an empty result alone does not prove that the task exists.
QString value(const QString &uid, const QString &field)
{
    return column(QStringLiteral("select ifnull(%1,'') from aiitems where uid=?").arg(field), {uid}).value(0);
}
// Empty for a top-level task, whether its super_uid is null or ''. Tests compare it with QString()
// for "no parent", and mostly check project() as well, which is empty if the row is gone.
QString super(const QString &uid) { return value(uid, "super_uid"); }
QString project(const QString &uid) { return value(uid, "aiprojects_uid"); }

// Builds the byte form that text/x-moz-url carries: two bytes per UTF-16 unit, low byte first, no
// byte order mark. "M" (U+004D) becomes 4D 00. A character outside the basic plane is written as
// its two surrogates.
QByteArray utf16le(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// What the work area handed to the task list as a pending drop.
// count cards "C0", "C1", ... as an address book writes them.
QByteArray cards(int count)
{
    // Only the name line differs from card to card, so the cards are the smallest that still count
    // as separate contacts. cards(2) holds C0 and C1; cards(0) would be an empty array.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:C" + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
    return out;
}

// Presses a QML button once, when a signal comes.
class ButtonPresser : public QObject
{
    Q_OBJECT
public:
    // The button is borrowed, not owned, and has to outlive the presser.
    explicit ButtonPresser(QObject *button)
        : _button(button)
    {
    }
    // Counts the signals received, not the clicks made, so a test that compares it with 1 also
    // proves that the signal came exactly once.
    int presses = 0;
public slots:
    void press()
    {
        // The count is raised before the click goes out. If the click itself makes the signal come
        // again, the nested call sees 1 and does not click a second time. Invoking "clicked" emits
        // the button's signal directly, so neither a pointer position nor a visible button is
        // needed.
        if (presses++ == 0)
            QMetaObject::invokeMethod(_button, "clicked");
    }

private:
    QObject *_button;
};

// A copy of a drop event's contents. The event and its mime data are only good while the signal is
// being delivered, and the tests look at the drop afterwards, so all that they compare is copied
// out here.
struct Pending
{
    QStringList formats;
    QString text;
    QList<QUrl> urls;
    // The raw bytes by format name. This shows what the dispatch wrote itself, such as a corrected
    // xa-uidcount or a link title under another format, next to what was dropped.
    QMap<QString, QByteArray> values;
    // The subjects of the mails read ahead, on a worker, before the drop
    // reached the task list.
    QStringList readMails;
};
} // namespace

// Each test function runs on a window and task tree set up by init(). It makes a drop, either as
// window events through deliver() or by a direct call on the map, and then reads the outcome from
// three places: the task rows in the database, the undo records in m_records and the drops handed
// on in m_pending.
class TestMapDrops : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    // Undo records in the order the map announced them. They are only pointed to here and not
    // deleted; most tests check the count, since a refused drop must leave none and a whole
    // selection must leave one.
    QList<UndoRedoObject *> m_records;
    // Drops that the work area passed on through newItemDropped. An empty list means that the drop
    // was refused or carried out by the work area itself.
    QList<Pending> m_pending;

    // Shows the list of a project or, with loadFlag 1, of a context. Sort order 5 is the list
    // sorted by hand and 2 one that is not. The short wait lets the event loop build the rows;
    // rows fetched before a load should be looked up again after it.
    void load(const QString &uid, int sortOrder = -1, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, sortOrder, QString(), 0);
        QTest::qWait(30);
    }

    // A point on a row in the container's coordinates: the given fraction
    // of its height.
    QPoint at(const QString &uid, double fraction)
    {
        // Works in the coordinates that dropItemOnMap and updateDropTargetMarker take, unlike
        // deliver(), which needs scene coordinates. A row at y 100 and 40 high with fraction 0.75
        // gives y 130. A missing row gives (-1, -1), so tests that depend on the row check for it
        // first.
        QQuickItem *node = m_window.node(uid);
        if (!node)
            return QPoint(-1, -1);
        return QPoint(int(node->x() + node->width() / 2), int(node->y() + node->height() * fraction));
    }

    // Enter, move and drop at a row, as a platform drag does.
    Qt::DropAction deliver(QMimeData *data, const QString &uid, double fraction)
    {
        // The three events are sent synchronously, so when this returns the window has answered
        // the drop. What the drop sets off may still come later from the event loop, which is why
        // callers wait for their results. A missing row reads as a refused drop.
        QQuickItem *node = m_window.node(uid);
        if (!node)
            return Qt::IgnoreAction;
        // The events go to the window itself, whose positions are scene coordinates, so the row's
        // point has to be mapped out of the scrolled list first.
        const QPoint p = node->mapToScene(QPointF(node->width() / 2, node->height() * fraction)).toPoint();
        // Both actions are offered, so the action that comes back is the receiver's choice and not
        // the only one possible.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &enter);
        QDragMoveEvent move(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &move);
        QDropEvent drop(p, offered, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &drop);
        // A QDropEvent already has a drop action before anybody has looked at it. Only together
        // with isAccepted() does the action say something, so a drop that nobody accepted is
        // returned as IgnoreAction.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

private slots:
    void initTestCase()
    {
        // Done once for the whole run, ahead of the first window: types have to be registered
        // before signals that carry them can be queued or recorded by a spy.
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
        qRegisterMetaType<ActionModel *>();
    }

    void init()
    {
        // Answers each question the program asks with 1, the accepting answer (0 declines, as
        // contactCardDropLimits() shows). Without a responder a question would wait for a user. It
        // is set before the window opens so that it already covers the start.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OWN', 'Own project')"));
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OTHER', 'Other project')"));
        // one > one a > one a1 (done) > one a1x ; two ; three ; four
        const QList<QStringList> tasks = {{"TASK-ONE", "one", ""},
                                          {"TASK-ONE-A", "one a", "TASK-ONE"},
                                          {"TASK-ONE-A1", "one a1", "TASK-ONE-A"},
                                          {"TASK-ONE-A1X", "one a1x", "TASK-ONE-A1"},
                                          {"TASK-TWO", "two", ""},
                                          {"TASK-THREE", "three", ""},
                                          {"TASK-FOUR", "four", ""}};
        // An empty parent is bound as a null value, so top-level tasks get a null super_uid and
        // not an empty string.
        for (const QStringList &t : tasks)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values (?, 'PROJECT-OWN', ?, ?)",
                         {t.at(0), t.at(1), t.at(2).isEmpty() ? QVariant() : QVariant(t.at(2))}));
        // The completed task sits in the middle of the chain, between "one a" and "one a1x". A
        // check for the task's own subtree that looked only at open tasks would stop here and miss
        // "one a1x".
        QVERIFY(exec("update aiitems set completed_dt='2024-01-01 10:00:00' where uid='TASK-ONE-A1'"));
        // A task that is not in the loaded list. It serves as a target known only by its uid and
        // as a selection entry from a second project.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('OTHER-ONE', 'PROJECT-OTHER', 'other')"));
        // All test functions share one object, so what the previous test recorded has to go before
        // the new connections are made.
        m_records.clear();
        m_pending.clear();
        connect(m_window.map(), &AIActionMapWidget::undoableActionTriggered, this,
                [this](UndoRedoObject *r) { m_records << r; });
        // Everything is read inside the slot, because the event is gone once the signal has
        // returned. Reading the mails here as well shows whether they can be had at the moment the
        // task list receives the drop.
        connect(m_window.map(), &AIActionMapWidget::newItemDropped, this,
                [this](QDropEvent *event, bool, QString, QDateTime, QString) {
                    Pending p;
                    const QMimeData *data = event->mimeData();
                    p.formats = data->formats();
                    p.text = data->text();
                    p.urls = data->urls();
                    for (const QString &f : p.formats)
                        p.values.insert(f, data->data(f));
                    for (const XAImportHelper::Mail &mail : XAImportHelper::readMailsOf(data))
                        p.readMails << mail.subject;
                    m_pending << p;
                });
        // Loaded after the rows are in place and the signals connected. The check that follows
        // makes sure the row most tests drop on is really there, as at() and deliver() would
        // otherwise quietly miss it.
        load("PROJECT-OWN");
        QVERIFY(m_window.node("TASK-TWO"));
    }

    void cleanup()
    {
        // The tests that replace the responder or the notice hook restore them through a guard
        // object; this removes the one that init() set.
        XAQMLHelper::setResponder(nullptr);
        // The warnings are copied, the window closed and only then the check made. QVERIFY2
        // returns on failure, so checking first would leave the window open for the next test. A
        // collected warning fails a test whose own checks have passed.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- the dispatch ------------------------------------------------------------

    void dispatch_data()
    {
        // The token marks a drag that began in this program. It is asked for at run time and sent
        // as a format of its own, and the rows with and without it show that the internal task
        // formats count only together with it.
        const QByteArray token = XAHelper::dragToken().toUtf8();
        const QString tokenFormat = XAHelper::dragTokenFormat();
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<QString>("expect"); // "moved", "nothing" or a check of the pending drop
        QTest::addColumn<QString>("detail");

        // The plain case: token, task and source project. The dispatch moves the task itself, so
        // nothing may turn up as a pending drop.
        QTest::newRow("own task")
            << Formats{{tokenFormat, token}, {"corbelnest/aiitems_id", "TASK-FOUR"},
                       {"corbelnest/drag/source/aiprojects_uid", "PROJECT-OWN"}}
            << "moved" << "";
        // The same formats as above without the token. Another program could offer such formats,
        // and they must not move a task.
        QTest::newRow("task without token")
            << Formats{{"corbelnest/aiitems_id", "TASK-FOUR"}, {"corbelnest/drag/source/aiprojects_uid", "PROJECT-OWN"}}
            << "nothing" << "";
        // Carries a single task and a selection of another one. The single task wins: TASK-FOUR
        // moves, and dispatch() checks that TASK-THREE stays at the top level.
        QTest::newRow("task over multi")
            << Formats{{tokenFormat, token},
                       {"corbelnest/aiitems_id", "TASK-FOUR"},
                       {"xa-action", "MOVE TASKS"},
                       {"xa-uidcount", "1"},
                       {"xa-uid-0", "TASK-THREE"}}
            << "moved" << "";
        // The count claims a thousand million entries but only three exist, numbered 0, 1 and 7.
        // The drop handed on must say 3 and number them without a gap, so OTHER-ONE comes out as
        // xa-uid-2. A loop up to the claimed count would hang the program.
        QTest::newRow("multi count bounded by its entries")
            << Formats{{tokenFormat, token},
                       {"xa-action", "MOVE TASKS"},
                       {"xa-uidcount", "1000000000"},
                       {"xa-uid-0", "TASK-FOUR"},
                       {"xa-uid-1", "TASK-THREE"},
                       {"xa-uid-7", "OTHER-ONE"}}
            << "count" << "3";
        // The token rule holds for a selection in the same way as for one task.
        QTest::newRow("multi without token")
            << Formats{{"xa-action", "MOVE TASKS"}, {"xa-uidcount", "1"}, {"xa-uid-0", "TASK-FOUR"}} << "nothing"
            << "";
        // Three texts compete here: the name list, the public name and the plain text. The plain
        // text has to come out as the drop's text.
        QTest::newRow("names take the plain text as note")
            << Formats{{"text/uri-list", "https://example.org/n\r\n"},
                       {"application/x-plomvander-url-name-list", "Name"},
                       {"application/x-plomvander-public-url-name", "public"},
                       {"text/plain", "note"}}
            << "text" << "note";
        // Without a plain text the public name takes its place, so the link does not arrive
        // without any text.
        QTest::newRow("uri list takes the public name as note")
            << Formats{{"text/uri-list", "https://example.org/p\r\n"},
                       {"application/x-plomvander-public-url-name", "public"}}
            << "text" << "public";
        // The whole text is handed on, the second line included. Cutting it down to the first line
        // is left to the naming of the task, which linkNamedByTheDroppedText() checks.
        QTest::newRow("a link with a text takes the text")
            << Formats{{"text/uri-list", "https://example.org/t\r\n"},
                       {"application/x-plomvander-public-url-name", "public"},
                       {"text/plain", "Page title\nmore"}}
            << "text" << "Page title\nmore";
        // This format holds the address and the title on two lines of UTF-16. The dispatch has to
        // split them: the first line becomes the URL, the second the entry of the name list.
        QTest::newRow("browser link with title")
            << Formats{{"text/x-moz-url", utf16le("https://example.org/moz\nMoz page")}} << "url"
            << "https://example.org/moz";
        // A context dragged with the token is handed on with its own format instead of being
        // treated as a task move.
        QTest::newRow("own context")
            << Formats{{tokenFormat, token}, {"corbelnest/aicontexts_uid", "CONTEXT-X"}} << "format"
            << "corbelnest/aicontexts_uid";
        // The mail arrives as bare bytes without a file. The row's checks are in dispatch(): one
        // local .eml file, readable by its owner only, with its subject already read.
        QTest::newRow("mail")
            << Formats{{"message/rfc822", "From: a@example.org\r\nSubject: Plan\r\n\r\nText"}} << "mail" << "";
        // A Windows link format with no URL list beside it is not taken, and neither is a picture
        // alone in the row below.
        QTest::newRow("windows link only") << Formats{{"UniformResourceLocatorW", "x"}} << "nothing" << "";
        QTest::newRow("picture only") << Formats{{"image/png", QByteArray("\x89PNG", 4)}} << "nothing" << "";
    }

    void dispatch()
    {
        QFETCH(Formats, formats);
        QFETCH(QString, expect);
        QFETCH(QString, detail);
        QMimeData data;
        for (auto it = formats.constBegin(); it != formats.constEnd(); ++it)
            data.setData(it.key(), it.value());
        // At three quarters of its height the point lies in the lower half of TASK-TWO, so a task
        // that is accepted becomes its subtask. That is the parent the "moved" rows look for.
        const Qt::DropAction action = deliver(&data, "TASK-TWO", 0.75);
        // Gives a drop that is handled later the time to show itself. Without the wait the
        // "nothing" rows would pass simply because the pending drop had not arrived yet.
        QTest::qWait(80);
        if (expect == "moved") {
            QCOMPARE(action, Qt::MoveAction);
            QTRY_COMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
            // Tells a single move from a selection move: in the "task over multi" row this task
            // was named in the selection and must not have been touched.
            QCOMPARE(super("TASK-THREE"), QString());
            QCOMPARE(m_pending.size(), 0);
            return;
        }
        // (The task list moves a multi-selection itself.)
        if (expect != "count")
            QCOMPARE(super("TASK-FOUR"), QString());
        // Refused means both things: the platform is told that nothing was taken, and no drop is
        // waiting for the task list.
        if (expect == "nothing") {
            QCOMPARE(action, Qt::IgnoreAction);
            QCOMPARE(m_pending.size(), 0);
            return;
        }
        // The answer to the platform is given at once, while the drop itself is handed on later.
        // So the action is checked directly and the pending list with a retry.
        QVERIFY(action != Qt::IgnoreAction);
        QTRY_COMPARE(m_pending.size(), 1);
        const Pending p = m_pending.first();
        if (expect == "count") {
            // The third entry proves the renumbering: it was dropped as xa-uid-7, and its number
            // in the handed-on data is 2.
            QCOMPARE(p.values.value("xa-uidcount"), detail.toUtf8());
            QCOMPARE(p.values.value("xa-uid-2"), QByteArray("OTHER-ONE"));
        } else if (expect == "text") {
            QCOMPARE(p.text, detail);
        } else if (expect == "url") {
            QCOMPARE(p.urls, QList<QUrl>{QUrl(detail)});
            // The title, the second line of the dropped text, is now UTF-8 under the name-list
            // format, where a task gets its name from.
            QCOMPARE(p.values.value("application/x-plomvander-url-name-list"), QByteArray("Moz page"));
        } else if (expect == "format") {
            QVERIFY(p.formats.contains(detail));
        } else if (expect == "mail") {
            // The bytes have become a file and the pending drop points to it, so from here on a
            // mail from a mail program looks like a dropped file.
            QCOMPARE(p.urls.size(), 1);
            const QString path = p.urls.first().toLocalFile();
            QVERIFY(path.endsWith(".eml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("Subject: Plan"));
            // The two read bits are masked out and must both be 0: the mail lies in a temporary
            // place, and other users of the machine are not to read it.
            QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
            // Read before the drop was placed, off the window's thread.
            QCOMPARE(p.readMails, QStringList{"Plan"});
        }
    }

    // A link dropped with a text (a browser's page title) is named by the
    // text's first line, not "WEB: " and the link; the link stays its link.
    void linkNamedByTheDroppedText()
    {
        QMimeData data;
        data.setData("text/uri-list", "https://example.org/page\r\n");
        // The second line repeats the address, as some browsers send it. It must not find its way
        // into the task's name.
        data.setData("text/plain", "The page's title\nhttps://example.org/page");
        QVERIFY(deliver(&data, "TASK-TWO", 0.75) != Qt::IgnoreAction);
        // Looks the task up by its link, so the link is proved to be stored unchanged. Comparing
        // with a list of one name also fails if the drop made two tasks. The retry is needed since
        // the task is made after the drop has returned.
        QTRY_COMPARE(column("select name from aiitems where url='https://example.org/page'"),
                     QStringList{"The page's title"});
    }

    // The private folder of dropped mails removed behind the program's back
    // (a clean-up of the temporary folder): the next mail is stored whole in
    // a new one and handed on.
    void mailAfterItsFolderWasRemoved()
    {
        // Keeps the path from each round, so that the two folders can be compared after the loop.
        QStringList stored;
        for (int i = 0; i < 2; ++i) {
            QMimeData data;
            // The subject carries the round's number, so a second drop that handed out the first
            // mail again would fail the comparison of the bytes.
            const QByteArray mail = "From: a@example.org\r\nSubject: Plan " + QByteArray::number(i) + "\r\n\r\nText";
            data.setData("message/rfc822", mail);
            QVERIFY(deliver(&data, "TASK-TWO", 0.75) != Qt::IgnoreAction);
            // The pending drops pile up over the rounds: one after the first, two after the
            // second. Waiting for i + 1 makes last() the drop of this round.
            QTRY_COMPARE(m_pending.size(), i + 1);
            QCOMPARE(m_pending.last().urls.size(), 1);
            stored << m_pending.last().urls.first().toLocalFile();
            QFile file(stored.last());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(stored.last()));
            QCOMPARE(file.readAll(), mail);
            // Only the first round removes the folder. The second round then meets a remembered
            // path that no longer exists.
            if (i == 0)
                QVERIFY(QDir(QFileInfo(stored.last()).absolutePath()).removeRecursively());
        }
        // A new folder is asked for, not the old name made again.
        QVERIFY(QFileInfo(stored.at(1)).absolutePath() != QFileInfo(stored.at(0)).absolutePath());
        // The replacement folder must be as private as the first one: no read bits for the group
        // or for others.
        QCOMPARE(QFileInfo(QFileInfo(stored.at(1)).absolutePath()).permissions()
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // ---- drop segments --------------------------------------------------------------

    void segments_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("segment");
        // The sort order of a list arranged by hand, where a row has three useful zones instead of
        // two. The numbers below are for a row that begins at y 100.
        const int manual = 5;
        // Not sorted by hand, a row 40 high is split at 100 + 20 = 120. Above the line is segment
        // 0, a sibling; below it is segment 2, a subtask. The line itself gives -1, no segment.
        QTest::newRow("free: top") << 2 << 40 << 100 << 0;
        QTest::newRow("free: 119") << 2 << 40 << 119 << 0;
        QTest::newRow("free: middle line") << 2 << 40 << 120 << -1;
        QTest::newRow("free: 121") << 2 << 40 << 121 << 2;
        // A point below the row still counts as its lower half, while the next row, a point above
        // it, has no segment.
        QTest::newRow("free: below the node") << 2 << 40 << 200 << 2;
        QTest::newRow("free: above the node") << 2 << 40 << 99 << -1;
        // Sorted by hand, a quarter of 40 is 10, so the borders are at 110 and 130. Up to 109 is
        // segment 1 (place before), 110 to 129 is 0 (place after), 130 gives -1 and from 131 on it
        // is 2 (subtask).
        QTest::newRow("manual: top") << manual << 40 << 100 << 1;
        QTest::newRow("manual: 109") << manual << 40 << 109 << 1;
        QTest::newRow("manual: 110") << manual << 40 << 110 << 0;
        QTest::newRow("manual: 129") << manual << 40 << 129 << 0;
        QTest::newRow("manual: 130") << manual << 40 << 130 << -1;
        QTest::newRow("manual: 131") << manual << 40 << 131 << 2;
        // A height that four does not divide. 42 / 4 is 10 in whole numbers, so the borders stay
        // at 110 and 130. With 10.5 the point 110 would still fall into the top segment, so this
        // row and the next pin down the rounding.
        QTest::newRow("manual 42: 110") << manual << 42 << 110 << 0;
        QTest::newRow("manual 42: 130") << manual << 42 << 130 << -1;
    }

    void segments()
    {
        QFETCH(int, sortOrder);
        QFETCH(int, height);
        QFETCH(int, y);
        QFETCH(int, segment);
        // Loaded only to put the list into the wanted sort order, which decides between two and
        // three zones.
        load("PROJECT-OWN", sortOrder);
        // A bare item with a position and a height is enough, since the segment is worked out from
        // the geometry alone. The height can then be chosen freely, independent of how tall the
        // real rows are.
        QQuickItem node;
        node.setY(100);
        node.setHeight(height);
        QCOMPARE(m_window.map()->getDropSegmentForNode(&node, 0, y), segment);
        // No row under the pointer is an ordinary case during a drag and has to give "no segment".
        QCOMPARE(m_window.map()->getDropSegmentForNode(nullptr, 0, y), -1);
    }

    void markerFollowsPointer()
    {
        for (int i = 0; i < 40; ++i)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values (?, 'PROJECT-OWN', ?)",
                         {QStringLiteral("LONG-%1").arg(i), QStringLiteral("long %1").arg(i)}));
        // The 40 extra rows make the pointer cross many borders between rows, where a marker left
        // behind on the former row would show.
        load("PROJECT-OWN", 2);
        AIActionMapWidget *map = m_window.map();
        // These are pointers to the rows of this one load. They are used up to the removal of the
        // marker and not after the switch of the view below, which builds new nodes.
        const QList<QQuickItem *> nodes = map->nodes();
        // Collects all marked rows rather than the first one, so that two rows marked at the same
        // time are noticed.
        auto marked = [&nodes]() {
            QList<QQuickItem *> out;
            for (QQuickItem *n : nodes)
                if (n->property("showDragOverMarker").toBool())
                    out << n;
            return out;
        };
        QQuickItem *last = nodes.last();
        const int x = int(last->x() + 30);
        // Every 3 px down the list the marked row is the row under the point.
        for (int y = 0; y < int(last->y() + last->height() + 20); y += 3) {
            // Called without an event, straight at the point, so only the marker logic is tested
            // and not the window's drag handling.
            map->updateDropTargetMarker(x, y, nullptr);
            QQuickItem *hit = map->nodeAtPos(QPoint(x, y), false, nullptr);
            const QList<QQuickItem *> now = marked();
            // Ordinary task rows have an empty itemType. For headers, the entry of recently
            // completed tasks and the empty area it is left open whether something is marked, but
            // more than one marked row is wrong there too.
            if (hit && hit->property("itemUID").toString() != "INTERNAL RECENTLY COMPLETED"
                && hit->property("itemType").toString().isEmpty())
                QVERIFY2(now == QList<QQuickItem *>{hit}, qPrintable(QString::number(y)));
            else
                QVERIFY2(now.size() <= 1, qPrintable(QString::number(y)));
        }
        // What happens when a drag leaves or ends: no row may keep its marker.
        map->removeDropTargetMarker();
        QVERIFY(marked().isEmpty());
        // Outside the list view the marker never shows.
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
        // Changing the view builds the nodes anew, so the node is waited for and looked up again.
        QTRY_VERIFY(m_window.node("TASK-TWO"));
        const QPoint p = at("TASK-TWO", 0.5);
        map->updateDropTargetMarker(p.x(), p.y(), nullptr);
        QVERIFY(!m_window.node("TASK-TWO")->property("showDragOverMarker").toBool());
    }

    // ---- one task dropped in the list ------------------------------------------

    void taskBySegment_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("placed"); // "before" / "after" TASK-TWO, "first child", "" unchecked
        // The fractions are chosen well inside each zone. Free lists split at one half, so 0.25
        // and 0.75 fall clearly on either side. In a list sorted by hand a row of 40 px has its
        // borders at 10 and 30, and 0.1, 0.5 and 0.9 give 4, 20 and 36.
        QTest::newRow("free: upper half, sibling") << 2 << 0.25 << "" << "";
        QTest::newRow("free: lower half, subtask") << 2 << 0.75 << "TASK-TWO" << "";
        QTest::newRow("manual: top quarter, before") << 5 << 0.1 << "" << "before";
        QTest::newRow("manual: middle, after") << 5 << 0.5 << "" << "after";
        QTest::newRow("manual: bottom quarter, first subtask") << 5 << 0.9 << "TASK-TWO" << "first child";
    }

    void taskBySegment()
    {
        QFETCH(int, sortOrder);
        QFETCH(double, fraction);
        QFETCH(QString, parent);
        QFETCH(QString, placed);
        load("PROJECT-OWN", sortOrder);
        // Created after the load, so a rebuild counted here belongs to the drop.
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        const QPoint p = at("TASK-TWO", fraction);
        // Calls the map directly with the task's uid and source project, the step that the
        // dispatch reaches after it has read the mime data. No row is passed as the dragged item.
        m_window.map()->dropItemOnMap(p.x(), p.y(), nullptr, "TASK-FOUR", "PROJECT-OWN");
        QCOMPARE(super("TASK-FOUR"), parent);
        QCOMPARE(project("TASK-FOUR"), QStringLiteral("PROJECT-OWN"));
        QCOMPARE(m_records.size(), 1);
        // Type 8 is the record of one task moved. A drop that only changes the order in a
        // hand-sorted list still leaves this record, with the old and the new parent both empty.
        QCOMPARE(m_records.first()->actionType(), 8);
        QCOMPARE(m_records.first()->oldValue().toString(), QString());
        QCOMPARE(m_records.first()->newValue().toString(), parent);
        // The extra value holds the former and the new project when the project changes, as in
        // taskOnLibraryProjectTakesItsSubtree(). Inside one project it has to stay unset.
        QVERIFY(!m_records.first()->extraValue().isValid());
        // The positions compared below are those of the new rows, so the rebuild has to be over
        // before any row is looked up.
        QTRY_VERIFY(rebuilt.size() >= 1);
        if (sortOrder == 5) {
            // Placing a task among its siblings has to be stored, or the order would be lost at
            // the next load. For the first subtask the stored rows are not checked, only its place
            // on the screen.
            if (placed != "first child")
                QVERIFY(!column("select uid from aiitemsorting").isEmpty());
            QQuickItem *four = m_window.node("TASK-FOUR");
            QQuickItem *two = m_window.node("TASK-TWO");
            QQuickItem *three = m_window.node("TASK-THREE");
            QVERIFY(four && two && three);
            // "After" and "first child" share the second check: in both cases the row comes
            // directly between TASK-TWO and TASK-THREE. The parent compared above tells the two
            // apart.
            if (placed == "before")
                QVERIFY(four->y() < two->y());
            else
                QVERIFY(four->y() > two->y() && four->y() < three->y());
        }
    }

    void contextListOnlyOrders()
    {
        // In a context list nothing becomes a subtask by dropping, and the
        // parent stays: in a hand-sorted one only the order changes.
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-X', '@Desk')"));
        // TASK-ONE-A is in the context while its parent is not, so a drop that reset or replaced
        // the parent would be seen at once.
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('K1', 'TASK-TWO', 'CONTEXT-X'), "
                     "('K2', 'TASK-FOUR', 'CONTEXT-X'), ('K3', 'TASK-ONE-A', 'CONTEXT-X')"));
        load("CONTEXT-X", 5, 1);
        QTRY_VERIFY(m_window.node("TASK-TWO") && m_window.node("TASK-ONE-A"));
        // In the hand-sorted list of a project this point would mean "first subtask". Here the
        // same point must only give a place in the order.
        const QPoint p = at("TASK-TWO", 0.9);
        m_window.map()->dropItemOnMap(p.x(), p.y(), nullptr, "TASK-ONE-A", "PROJECT-OWN");
        QCOMPARE(super("TASK-ONE-A"), QStringLiteral("TASK-ONE"));
        // No undo record, since neither the parent nor the project has changed.
        QCOMPARE(m_records.size(), 0);
        // The order of a context is stored under type 'C', with the context's uid in the project
        // column. Project orders use 'P', so the two do not mix.
        QVERIFY(!column("select uid from aiitemsorting where AITYPE='C' and aiprojects_uid='CONTEXT-X'").isEmpty());
    }

    void taskOnBackgroundGoesLast()
    {
        load("PROJECT-OWN", 5);
        QQuickItem *last = m_window.node("TASK-FOUR");
        QVERIFY(last);
        // Four row heights below the top of the last row there is no row any more. The drop then
        // counts for the list as a whole: top level, at the end.
        m_window.map()->dropItemOnMap(int(last->x() + 10), int(last->y() + last->height() * 4), nullptr, "TASK-TWO",
                                      "PROJECT-OWN");
        QCOMPARE(super("TASK-TWO"), QString());
        // The nodes are looked up again at each try, since the rebuild after the drop replaces
        // them and a pointer kept from before could be left dangling.
        QTRY_VERIFY(m_window.node("TASK-TWO") && m_window.node("TASK-FOUR")
                    && m_window.node("TASK-TWO")->y() > m_window.node("TASK-FOUR")->y());
    }

    void refusals()
    {
        // Onto its own grandchild past a completed task: refused, nothing
        // written, nothing reloaded.
        QSignalSpy counts(m_window.map(), &AIActionMapWidget::itemCountInListChanged);
        QQuickItem *one = m_window.node("TASK-ONE");
        QVERIFY(one);
        // The chain is one, one a, one a1 (done), one a1x. Moving "one" below "one a1x" would
        // close a circle that no list could reach from the top. The check has to walk up through
        // the completed task to notice it.
        m_window.map()->dropNodeOnNode(one, "TASK-ONE-A1X", "PROJECT-OWN");
        QCOMPARE(super("TASK-ONE"), QString());
        QCOMPARE(super("TASK-ONE-A1X"), QStringLiteral("TASK-ONE-A1"));
        // The grandchild lies below a completed task, so the list may not show it. The drop by
        // position is tried only if there is a row to aim at; the check by uid above has covered
        // the rule either way.
        if (QQuickItem *grandchild = m_window.node("TASK-ONE-A1X")) {
            const QPoint p(int(grandchild->x() + 20), int(grandchild->y() + grandchild->height() * 3 / 4));
            m_window.map()->dropItemOnMap(p.x(), p.y(), nullptr, "TASK-ONE", "PROJECT-OWN");
            QCOMPARE(super("TASK-ONE"), QString());
        }
        // On itself.
        const QPoint self = at("TASK-TWO", 0.75);
        // The pointer is in the lower half, which would ask for the task to become its own
        // subtask.
        m_window.map()->dropItemOnMap(self.x(), self.y(), nullptr, "TASK-TWO", "PROJECT-OWN");
        QCOMPARE(super("TASK-TWO"), QString());
        QCOMPARE(m_records.size(), 0);
        QCOMPARE(counts.size(), 0);

        // Read-only, a context entry and the kanban view move nothing.
        m_window.map()->setReadOnlyMode(true);
        // The same drop that moves TASK-FOUR in taskBySegment(), so it is the read-only mode alone
        // that holds it back.
        const QPoint p = at("TASK-TWO", 0.75);
        m_window.map()->dropItemOnMap(p.x(), p.y(), nullptr, "TASK-FOUR", "PROJECT-OWN");
        m_window.map()->setReadOnlyMode(false);
        // The position (-1, -1) stands for a drop on the library, where the target's uid and its
        // type say where it goes. Type 2 is a context entry.
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-FOUR", "CONTEXT-X", 2);
        QCOMPARE(super("TASK-FOUR"), QString());
        QCOMPARE(project("TASK-FOUR"), QStringLiteral("PROJECT-OWN"));
        QCOMPARE(m_records.size(), 0);
    }

    // ---- library drops -----------------------------------------------------------

    void taskOnLibraryProjectTakesItsSubtree()
    {
        // Type 1 is a project in the library. There is no row as a target, so the task arrives at
        // the top level there and loses its parent.
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-ONE-A", "PROJECT-OTHER", 1);
        QCOMPARE(super("TASK-ONE-A"), QString());
        // The move has to reach the whole subtree, through the completed task as well. A subtask
        // left behind would have its parent in one project and itself in another.
        for (const QString &uid : {"TASK-ONE-A", "TASK-ONE-A1", "TASK-ONE-A1X"})
            QCOMPARE(project(uid), QStringLiteral("PROJECT-OTHER"));
        QCOMPARE(project("TASK-ONE"), QStringLiteral("PROJECT-OWN"));
        // Only the top of the moved tree changes its parent; the tasks below keep theirs.
        QCOMPARE(super("TASK-ONE-A1X"), QStringLiteral("TASK-ONE-A1"));
        QCOMPARE(m_records.size(), 1);
        QCOMPARE(m_records.first()->actionType(), 8);
        // Undo needs the former parent and both projects. Of the subtree nothing is listed: there
        // is one record for the one task that was dropped.
        QCOMPARE(m_records.first()->oldValue().toString(), QStringLiteral("TASK-ONE"));
        QCOMPARE(m_records.first()->extraValue().toStringList(), (QStringList{"PROJECT-OWN", "PROJECT-OTHER"}));
        // The Inbox entry.
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-TWO", "GLOBAL INBOX", 0);
        QCOMPARE(project("TASK-TWO"), QStringLiteral("GLOBAL INBOX"));
        // A deleted project and a list take no tasks.
        QVERIFY(exec("insert into aiprojects (uid, name, deleted_flag) values ('PROJECT-GONE', 'Gone', 1)"));
        // The target exists as a row but is flagged as deleted. The next line tries the same
        // target through the path for selections, so that both refuse it.
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-THREE", "PROJECT-GONE", 1);
        m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "1", {"TASK-THREE"}, "PROJECT-GONE", 1);
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-THREE", "GLOBAL COMPLETED", 0);
        QCOMPARE(project("TASK-THREE"), QStringLiteral("PROJECT-OWN"));
        // The two records are the move of TASK-ONE-A and the one to the Inbox; the three refused
        // drops have added none.
        QCOMPARE(m_records.size(), 2);
    }

    void libraryDropKeepsTheTargetsOrder()
    {
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values ('OTHER-TWO', 'PROJECT-OTHER', 'other two')"));
        // The stored order is the reverse of the order in which the two tasks were made, so a
        // target sorted anew by the drop would show.
        QVERIFY(exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) values "
                     "('O1', 'P', 'PROJECT-OTHER', '', 'OTHER-TWO', 0), ('O2', 'P', 'PROJECT-OTHER', '', 'OTHER-ONE', 1)"));
        // The list on the screen is sorted by hand, the state in which drops write an order. The
        // write must not reach the other project.
        load("PROJECT-OWN", 5);
        m_window.map()->dropItemOnMap(-1, -1, nullptr, "TASK-TWO", "PROJECT-OTHER", 1);
        QCOMPARE(project("TASK-TWO"), QStringLiteral("PROJECT-OTHER"));
        // Exactly the two old rows with their old numbers: the task that was moved in gets no
        // sorting row of its own either.
        QCOMPARE(column("select itemuid || ':' || sorting from aiitemsorting where aiprojects_uid='PROJECT-OTHER' "
                        "order by sorting"),
                 (QStringList{"OTHER-TWO:0", "OTHER-ONE:1"}));
    }

    void selectionOnLibraryProject()
    {
        // Both spies are set before the drop, to count how often the model was read and the view
        // rebuilt for three selected tasks.
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        QSignalSpy resets(m_window.dock()->model(), &QAbstractItemModel::modelReset);
        // The count comes as text, as it does in the mime data. The list names TASK-ONE-A1 as
        // well, which lies below TASK-ONE-A and must not be moved a second time on its own.
        m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "3", {"TASK-ONE-A", "TASK-TWO", "TASK-ONE-A1"},
                                                     "PROJECT-OTHER", 1);
        // TASK-ONE-A1 goes along below TASK-ONE-A.
        QCOMPARE(m_records.size(), 1);
        UndoRedoObject *r = m_records.first();
        // Type 9 is the one record for a whole selection, so a single undo takes the drop back.
        // The target project is its item.
        QCOMPARE(r->actionType(), 9);
        QCOMPARE(r->itemUID(), QStringLiteral("PROJECT-OTHER"));
        // The lists run side by side, one entry for each task moved: TASK-ONE-A came from
        // TASK-ONE, and TASK-TWO had no parent. An empty parent has to keep its place, or the
        // later entries would belong to the wrong task.
        QCOMPARE(r->oldValue().toStringList(), (QStringList{"TASK-ONE", ""}));
        QCOMPARE(r->newValue().toStringList(), (QStringList{"TASK-ONE-A", "TASK-TWO"}));
        QCOMPARE(r->extraValue().toStringList(), (QStringList{"", ""}));
        for (const QString &uid : {"TASK-ONE-A", "TASK-ONE-A1", "TASK-ONE-A1X", "TASK-TWO"})
            QCOMPARE(project(uid), QStringLiteral("PROJECT-OTHER"));
        // Moved for itself, this task would have ended up at the top level of the project. Its
        // parent shows that it only went along.
        QCOMPARE(super("TASK-ONE-A1"), QStringLiteral("TASK-ONE-A"));
        // One read of the list and one rebuild for the whole drop.
        QTest::qWait(300);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(rebuilt.size(), 1);
    }

    void selectionFromTwoProjectsOnLibraryUndoAndRedo()
    {
        // Two tasks with subtrees, from two projects, dropped on a third.
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-THIRD', 'Third project')"));
        // Gives the second task a subtree of its own, so that undo has to take two trees back to
        // two different projects.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, super_uid) values "
                     "('OTHER-CHILD', 'PROJECT-OTHER', 'other child', 'OTHER-ONE')"));
        const QStringList ownTree = {"TASK-ONE-A", "TASK-ONE-A1", "TASK-ONE-A1X"};
        const QStringList otherTree = {"OTHER-ONE", "OTHER-CHILD"};
        // Reads the projects of several tasks in order, so one comparison covers a whole tree and
        // a failure names the first task that is wrong.
        const auto projectsOf = [](const QStringList &uids) {
            QStringList out;
            for (const QString &uid : uids)
                out << project(uid);
            return out;
        };
        const auto all = [](const QString &project, int n) { return QVector<QString>(n, project).toList(); };
        m_window.map()->dropMultiSelectionUIDsOnMap(-1, -1, "2", {"TASK-ONE-A", "OTHER-ONE"}, "PROJECT-THIRD", 1);
        // Five tasks: three of the first tree and two of the second, though only two were named in
        // the drop.
        QCOMPARE(projectsOf(ownTree + otherTree), all("PROJECT-THIRD", 5));
        QCOMPARE(m_records.size(), 1);
        UndoRedoObject *r = m_records.first();
        QCOMPARE(r->actionType(), 9);
        // One former project for each moved task. A single one for the whole record would send
        // both trees back to the same project.
        QCOMPARE(r->formerProjects(), (QStringList{"PROJECT-OWN", "PROJECT-OTHER"}));
        QCOMPARE(r->newProjects(), (QStringList{"PROJECT-THIRD", "PROJECT-THIRD"}));

        // Undo: each task under its former parent, in its former project,
        // with its whole subtree; redo: all in the third project again.
        for (int round = 0; round < 2; ++round) {
            // Done twice, because the redo must leave a state from which the undo works again.
            m_window.controller->undo();
            QCOMPARE(super("TASK-ONE-A"), QStringLiteral("TASK-ONE"));
            QCOMPARE(super("OTHER-ONE"), QString());
            QCOMPARE(projectsOf(ownTree), all("PROJECT-OWN", 3));
            QCOMPARE(projectsOf(otherTree), all("PROJECT-OTHER", 2));
            // Looks at the deepest task: undo brings back the structure inside the tree as well,
            // not just the project of its top.
            QCOMPARE(super("TASK-ONE-A1X"), QStringLiteral("TASK-ONE-A1"));
            QCOMPARE(super("OTHER-CHILD"), QStringLiteral("OTHER-ONE"));
            m_window.controller->redo();
            QCOMPARE(super("TASK-ONE-A"), QString());
            QCOMPARE(super("OTHER-ONE"), QString());
            QCOMPARE(projectsOf(ownTree + otherTree), all("PROJECT-THIRD", 5));
            QCOMPARE(super("OTHER-CHILD"), QStringLiteral("OTHER-ONE"));
        }
        // The parent was not part of the drop and must have stayed where it was through all
        // rounds.
        QCOMPARE(project("TASK-ONE"), QStringLiteral("PROJECT-OWN"));
    }

    // ---- calendar entries, promised files and contexts ----------------------------

    void calendarEntryOnLibrary_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("modelType");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("context");
        // Target types as elsewhere in the library: 1 a project, 0 a fixed entry, 2 a context. A
        // context is no project, so its task goes to the Inbox and is linked to the context.
        // "CONTEXT-X:" is the link's context and its empty type.
        QTest::newRow("project") << "PROJECT-OTHER" << 1 << "PROJECT-OTHER" << "";
        QTest::newRow("Inbox entry") << "GLOBAL INBOX" << 0 << "GLOBAL INBOX" << "";
        QTest::newRow("context") << "CONTEXT-X" << 2 << "GLOBAL INBOX" << "CONTEXT-X:";
    }

    void calendarEntryOnLibrary()
    {
        QFETCH(QString, target);
        QFETCH(int, modelType);
        QFETCH(QString, list);
        QFETCH(QString, context);
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-X', '@Desk')"));
        // Connected before the drop, as the context's number in the library has to be announced
        // when a task is added to it.
        QSignalSpy contextCounts(m_window.map(), &AIActionMapWidget::itemCountForContextUIDChanged);
        // The first text is the entry as a whole and becomes the note, the second is its title and
        // becomes the name.
        m_window.map()->dropXACALOnMap(-1, -1, "Standup\n09:00 - 09:15", "Standup", target, modelType);
        const QStringList made = column("select uid from aiitems where name='Standup'");
        QCOMPARE(made.size(), 1);
        QCOMPARE(project(made.first()), list);
        // The entry's text is kept as the task's note.
        QVERIFY(value(made.first(), "comment").contains("09:15"));
        // Context and type are joined into one text, so a link that is missing, doubled or of
        // another type fails the same comparison. Without a context the query finds nothing and
        // gives an empty text.
        QCOMPARE(column("select contextuid || ':' || ifnull(type,'') from aiitemcontext where itemuid=?", {made.first()})
                     .join(","),
                 context);
        QCOMPARE(contextCounts.size(), context.isEmpty() ? 0 : 1);
        // The task is made straight away; nothing is left for the task list to place.
        QCOMPARE(m_pending.size(), 0);
    }

    void pendingDropTargets()
    {
        AIActionMapWidget *map = m_window.map();
        struct Seen
        {
            bool onTop;
            QString project;
        };
        QList<Seen> seen;
        // A second listener beside the one from init(). For each drop m_pending and this list both
        // grow, so the same index means the same drop in both.
        connect(map, &AIActionMapWidget::newItemDropped, this,
                [&seen](QDropEvent *, bool onTop, QString project, QDateTime, QString) { seen << Seen{onTop, project}; });
        // Each drop is waited for before the next is made, since the signal does not have to come
        // within the call. Otherwise a later target could be mistaken for an earlier one.
        map->dropPromisedFileOnMap(5, 5, "1", "mail", "AAAA", "PROJECT-OTHER", 1);
        QTRY_COMPARE(seen.size(), 1);
        map->dropPromisedFileOnMap(5, 5, "1", "mail", "AAAA", "CONTEXT-X", 2);
        QTRY_COMPARE(seen.size(), 2);
        map->dropPromisedFileOnMap(5, 5, "1", "mail", "AAAA");
        QTRY_COMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).project, QStringLiteral("PROJECT-OTHER"));
        QVERIFY(seen.at(0).onTop);
        // As with calendar entries, a context names no project, so the drop is sent to the Inbox.
        QCOMPARE(seen.at(1).project, QStringLiteral("GLOBAL INBOX"));
        QVERIFY(seen.at(1).onTop);
        // The fields do not carry over to the next drop.
        QCOMPARE(seen.at(2).project, QString());
        QVERIFY(!seen.at(2).onTop);
        // The number of promised files travels as a format of the pending drop, so the receiver
        // knows that the files are still to come.
        QCOMPARE(m_pending.at(2).values.value("application/x-plomvander-promised-file-url-count"), QByteArray("1"));

        // Read-only: none of them does anything.
        map->setReadOnlyMode(true);
        map->dropContextOnMap(5, 5, "CONTEXT-X");
        map->dropXACALOnMap(5, 5, "notes", "Entry");
        map->dropXACALOnMap(-1, -1, "notes", "Entry", "PROJECT-OTHER", 1);
        map->dropPromisedFileOnMap(5, 5, "1", "mail", "AAAA");
        map->dropMultiSelectionUIDsOnMap(5, 5, "1", {"TASK-TWO"});
        // The wait comes before the read-only mode is switched off. A drop that was only put off
        // would otherwise be carried out afterwards and go unnoticed.
        QTest::qWait(120);
        map->setReadOnlyMode(false);
        QCOMPARE(seen.size(), 3);
        QVERIFY(column("select uid from aiitems where name='Entry'").isEmpty());
    }

    // ---- mind map and work breakdown nodes ---------------------------------------

    void dropOnMindMapNode()
    {
        // In the mind map a task dropped on a node becomes its subtask,
        // wherever on the node it lands.
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_LRDiagram);
        QTRY_VERIFY(m_window.node("TASK-TWO") && m_window.node("TASK-FOUR"));
        // Gives the nodes time to reach their places in the diagram, since the point is worked out
        // from their position.
        QTest::qWait(100);
        // In a list this height would be the upper half and so make a sibling. That the task
        // becomes a subtask here is due to the view.
        const QPoint p = at("TASK-TWO", 0.2);
        m_window.map()->dropItemOnMap(p.x(), p.y(), nullptr, "TASK-FOUR", "PROJECT-OWN");
        QCOMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
    }

    void nodeMoves()
    {
        QQuickItem *four = m_window.node("TASK-FOUR");
        QVERIFY(four);
        m_window.map()->dropNodeOnNode(four, "TASK-TWO", "PROJECT-OWN");
        QCOMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
        // The move rebuilds the list, so the next node is fetched only now; a pointer from before
        // the move might no longer be valid.
        QTRY_VERIFY(m_window.node("TASK-THREE"));
        QQuickItem *three = m_window.node("TASK-THREE");
        // The target is not in the loaded list. The node move goes by the target's uid and project
        // and needs no row for it.
        m_window.map()->dropNodeOnNode(three, "OTHER-ONE", "PROJECT-OTHER");
        QCOMPARE(super("TASK-THREE"), QStringLiteral("OTHER-ONE"));
        QCOMPARE(project("TASK-THREE"), QStringLiteral("PROJECT-OTHER"));
        // A header row as target: top level of its project.
        QTRY_VERIFY(m_window.node("TASK-TWO"));
        m_window.map()->dropNodeOnNode(m_window.node("TASK-TWO"), "INTERNAL SECTION HEADER", "PROJECT-OTHER");
        QCOMPARE(super("TASK-TWO"), QString());
        QCOMPARE(project("TASK-TWO"), QStringLiteral("PROJECT-OTHER"));
        // TASK-FOUR became a subtask of TASK-TWO in the first step and has to follow it into the
        // other project.
        QCOMPARE(project("TASK-FOUR"), QStringLiteral("PROJECT-OTHER"));
    }

    // ---- the prepared multi-selection drag ---------------------------------------

    void multiSelectionDrag()
    {
        AIActionMapWidget *map = m_window.map();
        // Nothing selected: the three fixed entries.
        map->clearMultiSelectionDrag();
        QCOMPARE(map->multiSelectionDragKeys(),
                 (QStringList{"corbelnest/drag/source/type", "xa-action", "xa-uidcount"}));
        QCOMPARE(map->multiSelectionDragData().value("xa-uidcount").toInt(), 0);
        QCOMPARE(map->multiSelectionDragSupportedActions(), uint(Qt::CopyAction | Qt::MoveAction));
        QCOMPARE(map->multiSelectionDragPreferredAction(), uint(Qt::MoveAction));

        QItemSelectionModel *selection = map->selectionModel();
        QVERIFY(selection);
        // Selects through the model and not by clicks, since the drag takes its tasks from the
        // selection model.
        for (const QString &uid : {"TASK-TWO", "TASK-FOUR"})
            selection->select(map->indexForNodeUID(uid), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        map->clearMultiSelectionDrag();
        const QVariantMap data = map->multiSelectionDragData();
        QCOMPARE(data.value("xa-action").toString(), QStringLiteral("MOVE TASKS"));
        QCOMPARE(data.value("xa-uidcount").toInt(), 2);
        // Compared as sets, since the order of the selected tasks in the data is not settled.
        QCOMPARE(QSet<QString>({data.value("xa-uid-0").toString(), data.value("xa-uid-1").toString()}),
                 QSet<QString>({"TASK-TWO", "TASK-FOUR"}));
        // The three fixed entries and one for each of the two tasks. The drag token is not among
        // them; it is added when the mime data is made, as checked below.
        QCOMPARE(map->multiSelectionDragKeys().size(), 5);
        // The drag item writes every value as UTF-8 text.
        QScopedPointer<QMimeData> mime(XAQuickItemViewDrag::mimeDataForMap(data));
        QCOMPARE(mime->data("xa-uidcount"), QByteArray("2"));
        QVERIFY(XAHelper::hasOwnDragToken(mime.data()));

        // Read-only: copy only; kept until the next selection change.
        map->setReadOnlyMode(true);
        // Prepared again on purpose: the actions belong to the prepared drag, and the one above
        // was made while the list could still be changed.
        map->prepareMultiSelectionDrag();
        QCOMPARE(map->multiSelectionDragSupportedActions(), uint(Qt::CopyAction));
        QCOMPARE(map->multiSelectionDragPreferredAction(), uint(Qt::CopyAction));
        map->setReadOnlyMode(false);
    }

    // ---- drag auto-scroll -----------------------------------------------------------

    void listAutoScroll_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pointer"); // from the scroll view's top; negative: from its bottom
        QTest::addColumn<int>("expected"); // -1: the end of the list
        // The zone at each edge is 42 px deep and the step is what is left of it at the pointer: 1
        // px in gives 42 - 1 = 41, so 200 becomes 159. The nearer the edge, the faster the scroll.
        QTest::newRow("top zone, 1 px in") << 200 << 1 << 159;
        // 20 - 41 would be -21, so the step is cut at the top of the list.
        QTest::newRow("top zone reaches the very top") << 20 << 1 << 0;
        QTest::newRow("at the top already") << 0 << 1 << 0;
        // 21 px in leaves 42 - 21 = 21, so 200 becomes 179.
        QTest::newRow("half the zone") << 200 << 21 << 179;
        QTest::newRow("middle") << 200 << 200 << 200;
        // The same step downwards: 200 + 41 = 241.
        QTest::newRow("bottom zone, 1 px in") << 200 << -1 << 241;
        // A negative start counts from the end. 10 px are left, the step would be 41, and the list
        // has to stop at its end.
        QTest::newRow("bottom zone reaches the end") << -10 << -1 << -1;
    }

    void listAutoScroll()
    {
        QFETCH(int, start);
        QFETCH(int, pointer);
        QFETCH(int, expected);
        for (int i = 0; i < 60; ++i)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values (?, 'PROJECT-OWN', ?)",
                         {QStringLiteral("LONG-%1").arg(i), QStringLiteral("long %1").arg(i)}));
        load("PROJECT-OWN");
        QQuickItem *view = m_window.item("mapScrollView");
        QVERIFY(view);
        const int height = int(view->height());
        // The largest scroll position: the height of all rows less the part that is visible.
        const int end = int(view->property("contentHeight").toDouble()) - height;
        // With a short list the starts at 200 would already be out of range, and the expected
        // positions would mean nothing.
        QVERIFY2(end > 300, "the list must be longer than the view");
        view->setProperty("contentY", start < 0 ? end + start : start);
        const QPointF top = view->mapToScene(QPointF(view->width() / 2, 0));
        // A negative pointer counts from the bottom edge. In a view 500 high, -1 becomes 499 below
        // its top.
        const int py = int(top.y()) + (pointer >= 0 ? pointer : height + pointer);
        QSignalSpy scrolled(m_window.map(), &AIActionMapWidget::scrollDragViewUpdated);
        m_window.map()->dragScrollTreeTrigger(int(top.x()), py);
        const int want = expected < 0 ? end : expected;
        QCOMPARE(int(view->property("contentY").toDouble()), want);
        // The signal is tied to a real change: in the middle and at an end already reached the
        // position stays and no signal may come.
        QCOMPARE(scrolled.size(), want != (start < 0 ? end + start : start) ? 1 : 0);
        // A pointer outside the work area scrolls nothing.
        m_window.map()->dragScrollTreeTrigger(-5000, -5000);
        QCOMPARE(int(view->property("contentY").toDouble()), want);
    }

    void nodeAutoScroll()
    {
        for (int i = 0; i < 60; ++i)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name) values (?, 'PROJECT-OWN', ?)",
                         {QStringLiteral("LONG-%1").arg(i), QStringLiteral("long %1").arg(i)}));
        load("PROJECT-OWN");
        QQuickItem *view = m_window.item("mapScrollView");
        const int height = int(view->height());
        // A stand-alone item plays the dragged node. It needs only a size and the attached value
        // that says whether it is being dragged.
        QQuickItem node;
        node.setSize(QSizeF(200, 40));
        QQuickItem adjust;
        adjust.setPosition(QPointF(50, 300));
        // A row being dragged says so through its typed values.
        auto *dragged = qobject_cast<XATaskNode *>(qmlAttachedPropertiesObject<XATaskNode>(&node, true));
        // The attached object is created on demand for a plain item as well. If that failed, the
        // two states below could not be set.
        QVERIFY(dragged);
        dragged->setInDragOperation(false);
        view->setProperty("contentY", 200);
        m_window.map()->dragScrollTrigger(&node, 10, 210, &adjust);
        QCOMPARE(int(view->property("contentY").toDouble()), 200); // not in a drag
        dragged->setInDragOperation(true);
        // The node is at y 210 with the list at 200, so 10 px below the upper edge. One call
        // scrolls by 12, from 200 to 188.
        m_window.map()->dragScrollTrigger(&node, 100, 210, &adjust);
        QCOMPARE(int(view->property("contentY").toDouble()), 188);
        // The item passed along moves by the same 12 px, from 300 to 288. Without that it would
        // drift away from the pointer as the list scrolls.
        QCOMPARE(int(adjust.y()), 288); // carried along by the scroll
        // Measured from the position reached above: the node begins 50 px above the lower edge and
        // is 40 high, which leaves 10 px. The list goes back by 12 to 200.
        m_window.map()->dragScrollTrigger(&node, 100, 188 + height - 50, &adjust, true, true);
        QCOMPARE(int(view->property("contentY").toDouble()), 200);
        // The vertical scroll may be left alone.
        m_window.map()->dragScrollTrigger(&node, 100, 210, nullptr, true, false);
        QCOMPARE(int(view->property("contentY").toDouble()), 200);
        // Near the top the step stops at 0.
        view->setProperty("contentY", 5);
        // 5 - 12 would be negative, so the list stops at its beginning.
        m_window.map()->dragScrollTrigger(&node, 100, 10, nullptr);
        QCOMPARE(int(view->property("contentY").toDouble()), 0);
    }

    // ---- a row dragged by mouse -------------------------------------------------------

    void screenshotMidDrag()
    {
        load("PROJECT-OWN", 2);
        QQuickItem *source = m_window.node("TASK-FOUR");
        QQuickItem *target = m_window.node("TASK-TWO");
        QVERIFY(source && target);
        // Both points are worked out before the drag, as the rows may be replaced once the drop
        // has changed the list.
        const QPoint from = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        const QPoint over = target->mapToScene(QPointF(target->width() / 2, target->height() * 0.8)).toPoint();
        bool marked = false;
        int segment = -1;
        QImage picture;
        // Takes the place of the platform's drag loop, which would wait for a real pointer. It is
        // called from within the mouse move below with the program's own QDrag, so the mime data
        // is what a real drag would carry, token included.
        XAQuickItemViewDrag::setDragRunner([&](QDrag *drag, Qt::DropActions offered) -> Qt::DropAction {
            // What the platform would deliver while the pointer rests over
            // the lower half of another row.
            QDragEnterEvent enter(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &enter);
            QDragMoveEvent move(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &move);
            // Read between the move and the drop, the only time at which the marker is there. The
            // values are kept for checks after the drag, because a failed check cannot return from
            // the test out of this function.
            marked = target->property("showDragOverMarker").toBool();
            segment = target->property("showDragOverMarkerInSegment").toInt();
            QTest::qWait(100);
            // Without a real screen nothing is grabbed and the picture stays null, which also
            // skips the saving at the end.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                picture = m_window.root->grabWindow();
            QDropEvent drop(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_window.root, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
        // Press and movement as a user makes them. The last point is 14 px from the press, far
        // enough to start a drag, and the runner has done its work by the time the move returns.
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(m_window.root, from + QPoint(0, 6));
        QTest::mouseMove(m_window.root, from + QPoint(0, 14));
        // Taken away before the first check. The runner refers to local variables, and a failed
        // check returns at once, which would leave it in place for the next test with references
        // to variables that are gone.
        XAQuickItemViewDrag::setDragRunner(nullptr);
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 14));
        QVERIFY(marked);
        // The target point lies at 0.8 of the row's height in a list not sorted by hand: lower
        // half, segment 2, a subtask. The marker has to announce what the drop then does.
        QCOMPARE(segment, 2);
        // The drop made the dragged task a subtask of the row under it.
        QTRY_COMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
        // The whole way through mouse, drag and drop events must end in one undo step, just like
        // the direct call.
        QCOMPARE(m_records.size(), 1);
        if (!picture.isNull())
            QVERIFY(picture.save("drag-marker.png"));
    }

    void rebuildWaitsForTheDrag()
    {
        load("PROJECT-OWN", 2);
        // A QPointer turns null when the row is deleted, so it can tell whether the dragged row
        // lived through the reload.
        QPointer<QQuickItem> source = m_window.node("TASK-FOUR");
        QVERIFY(source);
        const QPoint from = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        bool aliveAfterReload = false;
        // Starts at -1, so a drag that never began fails the comparison with 0 below instead of
        // passing.
        int rebuildsDuring = -1;
        XAQuickItemViewDrag::setDragRunner([&](QDrag *, Qt::DropActions) -> Qt::DropAction {
            // Asks for a reload in the middle of the drag, as a change from elsewhere would.
            // Deleting the rows now would take away the source of the running drag.
            m_window.map()->reload();
            // Long enough for a rebuild that was not held back to have run; only then does a count
            // of 0 say something.
            QTest::qWait(120);
            aliveAfterReload = !source.isNull();
            rebuildsDuring = rebuilt.size();
            return Qt::IgnoreAction;
        });
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(m_window.root, from + QPoint(0, 14));
        XAQuickItemViewDrag::setDragRunner(nullptr);
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 14));
        QVERIFY(aliveAfterReload);
        QCOMPARE(rebuildsDuring, 0);
        // The rebuild runs once the drag has ended.
        QTRY_VERIFY(rebuilt.size() >= 1);
    }

    void selectionDraggedTogether()
    {
        load("PROJECT-OWN", 2);
        QItemSelectionModel *selection = m_window.map()->selectionModel();
        for (const QString &uid : {"TASK-THREE", "TASK-FOUR"})
            selection->select(m_window.map()->indexForNodeUID(uid),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The selection was changed in the model, so the rows have to be told. The drag starts
        // from a row and depends on that row showing as selected, hence the wait below.
        m_window.map()->syncDisplayWithSelectionModel();
        QQuickItem *source = m_window.node("TASK-FOUR");
        QTRY_VERIFY(source->property("isSelected").toBool());
        QQuickItem *target = m_window.node("TASK-TWO");
        const QPoint from = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        const QPoint over = target->mapToScene(QPointF(target->width() / 2, target->height() * 0.8)).toPoint();
        QStringList formats;
        QSize pixmap;
        XAQuickItemViewDrag::setDragRunner([&](QDrag *drag, Qt::DropActions offered) -> Qt::DropAction {
            // The drag object belongs to the running drag, so its formats and picture size are
            // copied here and compared afterwards.
            formats = drag->mimeData()->formats();
            pixmap = drag->pixmap().size();
            QDropEvent drop(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QDragEnterEvent enter(over, offered, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            // The order of sending is what counts: the enter event goes first, though the drop
            // event was built before it.
            QCoreApplication::sendEvent(m_window.root, &enter);
            QCoreApplication::sendEvent(m_window.root, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
        QTest::mousePress(m_window.root, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(m_window.root, from + QPoint(0, 14));
        XAQuickItemViewDrag::setDragRunner(nullptr);
        QTest::mouseRelease(m_window.root, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 14));
        // An entry numbered 1 means that at least two tasks are in the drag.
        QVERIFY(formats.contains("xa-uid-1"));
        // A single-task format must be absent. The dispatch gives it precedence over the
        // selection, so with it only one of the two tasks would move.
        QVERIFY(!formats.contains("corbelnest/aiitems_id"));
        // The picture under the pointer has a fixed size for a selection.
        QCOMPARE(pixmap, QSize(192, 44));
        // The task list moves both under the row (one undo record).
        QTRY_COMPARE(super("TASK-FOUR"), QStringLiteral("TASK-TWO"));
        QCOMPARE(super("TASK-THREE"), QStringLiteral("TASK-TWO"));
    }

    // Contact cards dropped on a context (the bytes an address book hands
    // over and card files) become contacts under it in one step; bytes
    // that hold no card add nothing; without the cards' reader nothing is
    // added and a notice says why.
    void contactCardsOnContext_data()
    {
        QTest::addColumn<QByteArray>("dropped");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readerMissing");
        // Each expected contact is written as name, email, phone and company with bars between
        // them, empty where the card has no such line.
        QTest::addColumn<QStringList>("contacts");
        QTest::addColumn<QString>("notice");
        // Holds the full name and the structured one. The expected subject is the full name, "Ada
        // Lovelace", and not the family name first.
        const QByteArray ada = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\n"
                               "EMAIL;TYPE=INTERNET:ada@example.org\r\nORG:Analytical Engines\r\nEND:VCARD\r\n";
        const QByteArray twoMore = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Grace Hopper\r\nTEL;TYPE=WORK:+1 555 0100\r\n"
                                   "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alan Turing\r\nEND:VCARD\r\n";
        QTest::newRow("one card") << ada << QByteArray() << false
                                  << QStringList{"Ada Lovelace|ada@example.org||Analytical Engines"} << QString();
        // One card from the bytes and two from the file have to arrive together. The expected list
        // is sorted by name, as the query returns it, so Alan comes before Grace although his card
        // is the later one.
        QTest::newRow("dropped card and a card file")
            << ada << twoMore << false
            << QStringList{"Ada Lovelace|ada@example.org||Analytical Engines", "Alan Turing|||",
                           "Grace Hopper||+1 555 0100|"}
            << QString();
        QTest::newRow("no card in the bytes") << QByteArray("just some text\n") << QByteArray() << false
                                              << QStringList() << QString();
        // The same input as the row above, which adds three contacts, so the result is due to the
        // missing reader alone.
        QTest::newRow("reader missing") << ada << twoMore << true << QStringList()
                                        << QStringLiteral("Contact Cards Not Added");
    }
    void contactCardsOnContext()
    {
        QFETCH(QByteArray, dropped);
        QFETCH(QByteArray, file);
        QFETCH(bool, readerMissing);
        QFETCH(QStringList, contacts);
        QFETCH(QString, notice);
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-PEOPLE', 'People')"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList files;
        if (!file.isEmpty()) {
            QFile out(dir.filePath(QStringLiteral("people.vcf")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
            out.close();
            files << QUrl::fromLocalFile(out.fileName()).toString();
        }
        // A file that is not there is passed over.
        files << QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.vcf"))).toString();
        // Points the loader to a file in the new temporary folder that does not exist, so the
        // loading fails on any machine.
        if (readerMissing)
            XAReaderModule::setModulePathForTests(dir.filePath(QStringLiteral("quenmark_readers.so")));
        QList<XAMessageSink::Message> notices;
        // Collects the notices instead of showing them, so that the test does not wait for
        // somebody to close one.
        setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
        // Undoes both settings on every way out, a failed check included. The hook writes into the
        // local list above; this object is declared after that list and so destroyed before it,
        // which leaves no moment at which the hook points to a dead list.
        struct Restore {
            ~Restore()
            {
                setNoticeHook(nullptr);
                XAReaderModule::setModulePathForTests(QString());
            }
        } restore;

        const bool added = m_window.map()->dropVCardsOnContext(QStringLiteral("CONTEXT-PEOPLE"), dropped, files);
        // The result says whether contacts were added: false for bytes without a card and for the
        // missing reader.
        QCOMPARE(added, !contacts.isEmpty());
        // In SQL a null joined with a text gives null, so without ifnull a contact lacking one
        // field would lose its whole line.
        QCOMPARE(column("select subject || '|' || ifnull(adr_email,'') || '|' || ifnull(adr_phone,'') || '|' || "
                        "ifnull(adr_company,'') from aicontexts where super_uid='CONTEXT-PEOPLE' order by subject"),
                 contacts);
        if (notice.isEmpty()) {
            QVERIFY(notices.isEmpty());
        } else {
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().text, notice);
            // The title alone could stand for other failures; the further text has to name the
            // reader as the cause.
            QVERIFY2(notices.first().informativeText.contains(QStringLiteral("The contact card reader could not be loaded")),
                     qPrintable(notices.first().informativeText));
        }
    }

    // The limits of a card drop: past the card limit (the bytes and the
    // files together) refused with a notice; cards too wide left out and
    // told; above askAboveCards the user is asked first. The drop is taken
    // (true) in each case.
    void contactCardDropLimits_data()
    {
        QTest::addColumn<QByteArray>("dropped");
        QTest::addColumn<int>("fileCards");
        QTest::addColumn<int>("answer"); // of the question, -1: none asked
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("notice");
        // A well-formed card with 300 phone lines. It is left out for its width, not because it
        // could not be read.
        const QByteArray wide = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Wide\r\n" + QByteArray("TEL:1\r\n").repeated(300)
            + "END:VCARD\r\n";
        // One card in the bytes and 10,000 in the file make 10,001. Each part alone keeps within
        // the limit, so this fails if the two are counted separately. Nothing is stored, not even
        // a first part.
        QTest::newRow("a card and a file of 10,000: refused") << cards(1) << 10000 << -1 << 0
                                                              << "Contact Cards Not Added";
        // Two good cards stand before the wide one. They are stored, and the notice tells of the
        // one left out.
        QTest::newRow("a card too wide: left out") << cards(2) + wide << 0 << -1 << 2 << "Contact Cards Left Out";
        // 300 is the last number added without a question and 301 the first that asks. The two
        // rows of 301 take one card from the bytes and 300 from the file, so the question also
        // goes by the sum.
        QTest::newRow("300 cards: not asked") << cards(300) << 0 << -1 << 300 << "";
        QTest::newRow("301 cards: asked, declined") << cards(1) << 300 << 0 << 0 << "";
        QTest::newRow("301 cards: asked, added") << cards(1) << 300 << 1 << 301 << "";
    }

    void contactCardDropLimits()
    {
        QFETCH(QByteArray, dropped);
        QFETCH(int, fileCards);
        QFETCH(int, answer);
        QFETCH(int, stored);
        QFETCH(QString, notice);
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-PEOPLE', 'People')"));
        QTemporaryDir dir;
        QStringList files;
        if (fileCards > 0) {
            QFile out(dir.filePath(QStringLiteral("people.vcf")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(cards(fileCards));
            out.close();
            files << QUrl::fromLocalFile(out.fileName()).toString();
        }
        QStringList asked;
        // Replaces the responder from init() to record the questions and give the row's answer.
        // For rows with -1 it should not be called at all, which the comparison of the recorded
        // questions checks.
        XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
            asked << texts.value(0);
            return answer;
        });
        QList<XAMessageSink::Message> notices;
        setNoticeHook([&notices](const XAMessageSink::Message &message, XANoticeAnswered) { notices << message; });
        struct Restore {
            ~Restore()
            {
                // The hook and the responder both refer to local variables and must not outlive
                // them. The responder goes back to the accepting answer that init() sets.
                setNoticeHook(nullptr);
                XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
            }
        } restore;

        // True even when the user declined or the cards were refused: the drop was recognised and
        // dealt with, so it is not to be tried as anything else.
        QVERIFY(m_window.map()->dropVCardsOnContext(QStringLiteral("CONTEXT-PEOPLE"), dropped, files));
        // Counts the contexts under the target, which stands for all or nothing in the 301 rows: 0
        // when declined, 301 when accepted.
        QCOMPARE(column("select count(*) from aicontexts where super_uid='CONTEXT-PEOPLE'").value(0).toInt(), stored);
        // One question in all, with the full number in it. Asking separately for the bytes and the
        // file would give two entries or a smaller number.
        QCOMPARE(asked, answer < 0 ? QStringList() : QStringList{QStringLiteral("Add 301 Contexts?")});
        QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty())
            QCOMPARE(notices.first().text, notice);
    }

    // The progress overlay's Cancel stops a card drop being read: nothing
    // is stored.
    void cancelledCardDropStoresNothing()
    {
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-PEOPLE', 'People')"));
        // The dialogs are made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.root, "loadDialogs"));
        // Found by object name, and only after the dialogs have been loaded; before that the
        // search would give null.
        QObject *overlay = m_window.root->findChild<QObject *>("workProgressOverlay");
        QVERIFY(overlay);
        QObject *cancel = overlay->findChild<QObject *>("workProgressCancel");
        QVERIFY(cancel);
        // The overlay's text is set as the reading begins: Cancel is pressed then.
        ButtonPresser presser(cancel);
        // Connected by signal name, because the overlay is known here only as a QObject and offers
        // no signal whose address could be taken. The call is direct, so Cancel is pressed while
        // the drop is still being handled.
        QVERIFY(connect(overlay, SIGNAL(textChanged()), &presser, SLOT(press())));
        // 2000 cards give the reading something to be stopped in. The call still returns true: a
        // cancelled drop has been taken, only without a result.
        QVERIFY(m_window.map()->dropVCardsOnContext(QStringLiteral("CONTEXT-PEOPLE"), cards(2000), {}));
        // Exactly one signal: the text was set, so the button really was pressed, and it was not
        // set again after the cancel.
        QCOMPARE(presser.presses, 1);
        QCOMPARE(column("select count(*) from aicontexts where super_uid='CONTEXT-PEOPLE'").value(0).toInt(), 0);
        // The overlay has to go away after a cancel too, or it would keep covering the window.
        QTRY_VERIFY(!overlay->property("opened").toBool());
    }

    void readOnlyListTakesNoDrop()
    {
        // The list of completed tasks takes no drops. This is ensured by hiding the drop area, so
        // the check is on its visibility and no events are sent.
        load("GLOBAL COMPLETED");
        QQuickItem *area = m_window.item("mapDropArea");
        QVERIFY(area);
        QTRY_VERIFY(!area->isVisible());
    }
};

// The include below pulls in the code that moc makes for this source. It is needed because classes
// with Q_OBJECT are defined here and not in a header, and it has to come after their definitions.
QUENMARK_TEST_MAIN(TestMapDrops)
#include "tst_mapdrops.moc"
