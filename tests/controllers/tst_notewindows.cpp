// Note windows of the running main window across list changes: a window
// opened on a task, a project or a context, then the main window shows
// another list, reloads after a sync, or a sync moves or trashes the task;
// what the user types afterwards and closes with reaches the window's own
// item and no other, and a note changed by a sync reaches an open window.
#include "TestDatabase.h"
#include "MainWindowHarness.h"

#include "ui/AICommentInspector.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextDocument>

namespace {

QString plain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

const char *tableOf(int kind)
{
    return kind == 1 ? "aiprojects" : kind == 2 ? "aicontexts" : "aiitems";
}

QString storedNote(int kind, const QString &uid)
{
    return TestDatabase::scalar(QStringLiteral("select comment from %1 where uid=?").arg(tableOf(kind)), {uid})
        .toString();
}

// A stored note as the user reads it: a task's plain note as it is, any
// other as its HTML shows.
QString storedPlain(int kind, const QString &uid)
{
    const bool plainTask = kind == 0
        && TestDatabase::scalar(QStringLiteral("select ifnull(delegatedto, 0) from aiitems where uid=?"), {uid}).toInt() == 0;
    return plainTask ? storedNote(kind, uid) : plain(storedNote(kind, uid));
}

QQuickItem *textArea(AICommentInspector *window)
{
    return XAQMLHelper::findVisualItem(window->rootObject(), QStringLiteral("commentTextArea"));
}

QString editorPlainText(AICommentInspector *window)
{
    QQuickItem *area = textArea(window);
    QString text;
    QMetaObject::invokeMethod(area, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                              Q_ARG(int, area->property("length").toInt()));
    // A line break within a paragraph reads as a line separator.
    return text.replace(QChar(0x2028), QLatin1Char('\n'));
}

} // namespace

class TestNoteWindows : public QObject
{
    Q_OBJECT

private slots:
    // One main window for every case; each starts from the same notes on
    // the list of project Alpha.
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        QVERIFY(m_window.open());
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "nA", "pA", {{"name", "Note A"}});
        LibraryFixture::task(db, "nB", "pA", {{"name", "Note B"}});
    }

    void init()
    {
        QVERIFY(exec("update aiitems set aiprojects_uid='pA', deleted_flag=null, delegatedto=1, "
                     "comment='<p>stored A</p>' where uid='nA'"));
        QVERIFY(exec("update aiitems set aiprojects_uid='pA', deleted_flag=null, delegatedto=0, "
                     "comment='stored B < C & D' where uid='nB'"));
        QVERIFY(exec("update aiprojects set comment='<p>project A</p>' where uid='pA'"));
        QVERIFY(exec("update aicontexts set comment='<p>context H</p>' where uid='cH'"));
        m_window.controller->goToProject("pA");
        m_window.controller->reloadAfterSync();
        QVERIFY(QTest::qWaitFor([this]() { return m_window.node("nA") && m_window.node("nB"); }, 60000));
    }

    void cleanup() { m_window.controller->closeAllCommentInspectors(); }

    void cleanupTestCase() { m_window.close(); }

    void editsReachTheirItemAcrossListChanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("between");
        const QStringList betweens{"nothing", "other list", "sync reload", "moved by sync", "trashed by sync"};
        for (const QString &between : betweens) {
            QTest::newRow(qPrintable("task, " + between)) << 0 << "nA" << between;
            QTest::newRow(qPrintable("plain task, " + between)) << 0 << "nB" << between;
            if (!between.contains("by sync")) {
                QTest::newRow(qPrintable("project, " + between)) << 1 << "pA" << between;
                QTest::newRow(qPrintable("context, " + between)) << 2 << "cH" << between;
            }
        }
    }

    // The window is opened, the user goes back to the main window (which
    // saves nothing, nothing typed yet), the list changes, the user types in
    // the window and closes it with its own button.
    void editsReachTheirItemAcrossListChanges()
    {
        QFETCH(int, kind);
        QFETCH(QString, uid);
        QFETCH(QString, between);
        MainWindowQMLIntegrated *c = m_window.controller;
        const QMap<QString, QString> before{{"nA", storedNote(0, "nA")}, {"nB", storedNote(0, "nB")},
                                            {"pA", storedNote(1, "pA")}, {"cH", storedNote(2, "cH")}};
        c->showCommentInspector(uid, kind);
        QPointer<AICommentInspector> window = MainWindowHarness::noteWindow(uid);
        QVERIFY(window);
        QCOMPARE(editorPlainText(window), plain(kind == 0 && uid == "nB" ? "<p>stored B &lt; C &amp; D</p>"
                                                                         : before.value(uid)));
        window->windowActivationChanged();

        if (between == "other list") {
            c->goToProject("pB");
        } else if (between == "sync reload") {
            c->reloadAfterSync();
        } else if (between == "moved by sync") {
            QVERIFY(exec("update aiitems set aiprojects_uid='pB' where uid=?", {uid}));
            c->reloadAfterSync();
        } else if (between == "trashed by sync") {
            QVERIFY(exec("update aiitems set deleted_flag=1 where uid=?", {uid}));
            c->reloadAfterSync();
        }
        if (between != "nothing") {
            const bool gone = between != "sync reload";
            const QString watched = kind == 0 ? uid : QStringLiteral("nA");
            QVERIFY(QTest::qWaitFor([&]() { return (m_window.node(watched) == nullptr) == gone; }, 60000));
            QTest::qWait(50); // the old list's model is deleted
        }

        const QString typed = QStringLiteral("<p>typed <b>after</b> %1</p>").arg(between);
        QVERIFY(window);
        textArea(window)->setProperty("text", typed);
        window->hideCommentInspector();
        QTRY_VERIFY(!window);

        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            const int itemKind = it.key().startsWith('p') ? 1 : it.key().startsWith('c') ? 2 : 0;
            if (it.key() == uid)
                QCOMPARE(plain(storedNote(itemKind, it.key())), plain(typed));
            else
                QCOMPARE(storedNote(itemKind, it.key()), it.value());
        }
        if (kind == 0)
            QCOMPARE(TestDatabase::scalar("select delegatedto from aiitems where uid=?", {uid}).toString(),
                     QStringLiteral("1"));
    }

    void aNoteChangedBySyncReachesTheOpenWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("uid");
        QTest::newRow("task") << 0 << "nA";
        QTest::newRow("project") << 1 << "pA";
        QTest::newRow("context") << 2 << "cH";
    }

    // A window with nothing typed shows a note a sync changed; what the user
    // types then builds on it, and the sync's text is not overwritten by the
    // window's old one.
    void aNoteChangedBySyncReachesTheOpenWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, uid);
        MainWindowQMLIntegrated *c = m_window.controller;
        c->showCommentInspector(uid, kind);
        QPointer<AICommentInspector> window = MainWindowHarness::noteWindow(uid);
        QVERIFY(window);
        window->windowActivationChanged();
        QVERIFY(exec(QStringLiteral("update %1 set comment=? where uid=?").arg(tableOf(kind)),
                     {QStringLiteral("<p>from the other computer</p>"), uid}));
        c->reloadAfterSync();
        QTRY_COMPARE_WITH_TIMEOUT(editorPlainText(window), QStringLiteral("from the other computer"), 60000);

        QQuickItem *area = textArea(window);
        QVERIFY(QMetaObject::invokeMethod(area, "insert", Q_ARG(int, area->property("length").toInt()),
                                          Q_ARG(QString, QStringLiteral(", and more"))));
        window->hideCommentInspector();
        QCOMPARE(plain(storedNote(kind, uid)), QStringLiteral("from the other computer, and more"));
    }

    // A window opened from a quadrant of the matrix gets that quadrant's
    // model, which goes when the quadrants are built again (after any edit
    // made in them); the window still writes what the user types next.
    void aWindowOpenedFromTheMatrixOutlivesItsQuadrant()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        const auto style = map->mapStyle();
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        QPointer<ActionModel> quadrant;
        for (int flag = 5; flag <= 8 && !quadrant; ++flag) {
            map->selectPanel("pA", flag);
            ActionModel *m = map->activeModel();
            if (m && m != m_window.model() && m->indexForUID("nA", QString()).isValid())
                quadrant = m;
        }
        QVERIFY(quadrant);
        c->showCommentInspector("nA");
        QPointer<AICommentInspector> window = MainWindowHarness::noteWindow("nA");
        QVERIFY(window);
        window->windowActivationChanged();
        map->reloadEisenhowerMatrix(false);
        QTRY_VERIFY_WITH_TIMEOUT(!quadrant, 60000);

        textArea(window)->setProperty("text", QStringLiteral("<p>typed after the quadrants were built again</p>"));
        window->hideCommentInspector();
        QCOMPARE(plain(storedNote(0, "nA")), QStringLiteral("typed after the quadrants were built again"));
        m_window.dock()->viewAsMap(style);
    }

    // A plain note (as a sync or an older version stores it) shows as it
    // is: runs of spaces, indents and tabs kept; closing without typing
    // writes nothing.
    void plainNotesShowAsTheyAre()
    {
        const QString note = QStringLiteral("Packing list:\n    boots  (two pairs)\n\tmap < compass & torch\nend");
        QVERIFY(exec("update aiitems set comment=?, delegatedto=0 where uid='nB'", {note}));
        MainWindowQMLIntegrated *c = m_window.controller;
        c->showCommentInspector("nB");
        QPointer<AICommentInspector> window = MainWindowHarness::noteWindow("nB");
        QVERIFY(window);
        QCOMPARE(editorPlainText(window), note);
        window->hideCommentInspector();
        QCOMPARE(storedNote(0, "nB"), note);
    }

    // A note closed, opened again and closed again at once (a double
    // click on the note, the close button twice): each window is saved and
    // deleted, none is left behind hidden.
    void reopenedAndClosedAgainAtOnce()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        c->showCommentInspector("nA");
        QPointer<AICommentInspector> first = MainWindowHarness::noteWindow("nA");
        QVERIFY(first);
        textArea(first)->setProperty("text", QStringLiteral("<p>first window</p>"));
        first->hideCommentInspector();
        c->showCommentInspector("nA");
        QPointer<AICommentInspector> second = MainWindowHarness::noteWindow("nA");
        QVERIFY(second && second != first);
        QCOMPARE(editorPlainText(second), QStringLiteral("first window"));
        textArea(second)->setProperty("text", QStringLiteral("<p>second window</p>"));
        second->hideCommentInspector();
        QCOMPARE(plain(storedNote(0, "nA")), QStringLiteral("second window"));
        QTRY_VERIFY_WITH_TIMEOUT(!first && !second, 60000);
        QVERIFY(c->openCommentInspectorUIDs().isEmpty());
    }

    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 3") << 3u;
        QTest::newRow("seed 17") << 17u;
        QTest::newRow("seed 29") << 29u;
    }

    // A seeded walk of what a user and a sync do with note windows: open,
    // type, click into the main window, show another list, a sync changing
    // a note, close one, close all. After every step the stored notes and
    // what the open windows show are compared with what must be: a window's
    // text is written when it loses the focus or closes, to its own item
    // only; a note a sync changed shows in a window with nothing typed, and
    // the user's typing wins in one that has.
    void walk()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        MainWindowQMLIntegrated *c = m_window.controller;
        const QStringList items{"nA", "nB", "pA", "cH"};
        const auto kindOf = [](const QString &uid) { return uid.startsWith('p') ? 1 : uid.startsWith('c') ? 2 : 0; };
        QMap<QString, QString> stored; // each note as the user reads it
        for (const QString &uid : items)
            stored[uid] = storedPlain(kindOf(uid), uid);
        QMap<QString, QString> shown; // the open windows and what their editors show
        QString active;               // the note window with the focus (empty: the main window)
        QString pending;              // the window with typed text not yet written (only the active one)
        const QStringList lists{"pB", "GLOBAL INBOX", "pA"};
        int listIndex = 0;
        int counter = 0;
        // The focus moves: the window that had it writes what it holds.
        const auto focus = [&](const QString &at) {
            QWindow *window = at.isEmpty() ? static_cast<QWindow *>(m_window.root) : MainWindowHarness::noteWindow(at);
            window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(window, 60000));
            QCoreApplication::processEvents();
            if (!pending.isEmpty() && pending != at) {
                stored[pending] = shown[pending];
                pending.clear();
            }
            active = at;
        };
        const auto replaceList = [&](const std::function<void()> &change) {
            QPointer<ActionModel> before = m_window.model();
            change();
            QVERIFY(QTest::qWaitFor([&]() { return m_window.model() != before.data(); }, 60000));
            QTest::qWait(20); // the old model is deleted
        };

        for (int step = 0; step < 40; ++step) {
            const QString uid = items.at(random.bounded(items.size()));
            const QString open = shown.isEmpty() ? QString() : shown.keys().at(random.bounded(shown.size()));
            const int kind = random.bounded(100);
            QString did;
            if (kind < 20) {
                did = "open " + uid;
                c->showCommentInspector(uid, kindOf(uid));
                if (!shown.contains(uid))
                    shown[uid] = stored[uid];
                focus(uid);
            } else if (kind < 45 && !open.isEmpty()) {
                const QString text = QStringLiteral("typed %1 in %2").arg(++counter).arg(open);
                did = "type in " + open;
                focus(open);
                textArea(MainWindowHarness::noteWindow(open))->setProperty("text", "<p>" + text + "</p>");
                shown[open] = text;
                pending = open;
            } else if (kind < 55) {
                did = "click into the main window";
                focus(QString());
            } else if (kind < 65) {
                const QString list = lists.at(listIndex++ % lists.size());
                did = "show list " + list;
                focus(QString());
                replaceList([&]() { c->goToProject(list); });
            } else if (kind < 80) {
                const QString text = QStringLiteral("synced %1 for %2").arg(++counter).arg(uid);
                did = "sync changes " + uid;
                QVERIFY(exec(QStringLiteral("update %1 set comment=? where uid=?").arg(tableOf(kindOf(uid))),
                             {"<p>" + text + "</p>", uid}));
                if (kindOf(uid) == 0)
                    QVERIFY(exec("update aiitems set delegatedto=1 where uid=?", {uid}));
                replaceList([&]() { c->reloadAfterSync(); });
                stored[uid] = text;
                if (shown.contains(uid) && pending != uid)
                    shown[uid] = text;
            } else if (kind < 95 && !open.isEmpty()) {
                did = "close " + open;
                MainWindowHarness::noteWindow(open)->hideCommentInspector();
                if (pending == open) {
                    stored[open] = shown[open];
                    pending.clear();
                }
                shown.remove(open);
                focus(QString());
            } else {
                did = "close all";
                c->closeAllCommentInspectors();
                if (!pending.isEmpty())
                    stored[pending] = shown[pending];
                pending.clear();
                shown.clear();
                focus(QString());
            }
            const QString where = QStringLiteral("step %1: %2").arg(step).arg(did);
            QCOMPARE(QStringList(c->openCommentInspectorUIDs()), QStringList(shown.keys()));
            for (const QString &at : items) {
                QVERIFY2(storedPlain(kindOf(at), at) == stored[at],
                         qPrintable(where + ", stored " + at + ": " + storedPlain(kindOf(at), at)));
                if (shown.contains(at)) {
                    AICommentInspector *window = MainWindowHarness::noteWindow(at);
                    QVERIFY2(window, qPrintable(where + ", no window for " + at));
                    QVERIFY2(editorPlainText(window) == shown[at],
                             qPrintable(where + ", window " + at + " shows: " + editorPlainText(window)));
                }
            }
        }
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestNoteWindows)
#include "tst_notewindows.moc"
