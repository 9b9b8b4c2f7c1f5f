// The selection of the list as the user drives it: clicks with and
// without Ctrl and Shift, the arrow keys, select all, deselect, subtasks
// collapsed and expanded, in seeded random walks; after every step the
// selected rows, the current row, the marked nodes and the Edit menu are
// compared with what the steps mean. Delete and duplicate then act on the
// rows the user sees selected, and on no other.
#include "AIActionMapWidgetTestAccess.h"
#include "MainWindowHarness.h"

#include "controllers/mainwindow/MainWindowMenuCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>

namespace {
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

QStringList trashed(const QStringList &uids)
{
    QStringList out;
    for (const QString &uid : uids)
        if (field(uid, "deleted_flag").toInt() == 1)
            out << uid;
    out.sort();
    return out;
}

int tasksNamed(const QString &name)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare("select count(*) from aiitems where name=? and (deleted_flag is null or deleted_flag=0)");
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// One step of a scripted sequence: "click:u", "ctrl:u", "shift:u", "down",
// "up", "sdown", "sup", "all", "none", "collapse:u", "expand:u".
using Steps = QStringList;
} // namespace

class TestSelectionWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(1);
            return 1;
        });
    }

    void init()
    {
        m_dialogs.clear();
        QVERIFY(m_window.open());
        // Two subtrees (one three levels deep) among plain tasks.
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "g1", "pA", {{"name", "Parent"}});
        LibraryFixture::task(db, "g1a", "pA", {{"name", "Child"}, {"super_uid", "g1"}});
        LibraryFixture::task(db, "g1a1", "pA", {{"name", "Grandchild"}, {"super_uid", "g1a"}});
        LibraryFixture::task(db, "g1b", "pA", {{"name", "Second child"}, {"super_uid", "g1"}});
        LibraryFixture::task(db, "h1", "pA", {{"name", "Other parent"}});
        LibraryFixture::task(db, "h1a", "pA", {{"name", "Other child"}, {"super_uid", "h1"}});
        for (int i = 1; i <= 4; ++i)
            LibraryFixture::task(db, QString("w%1").arg(i), "pA", {{"name", QString("Plain %1").arg(i)}});
        m_window.controller->goToProject("pA");
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QString("pA"));
        m_window.dock()->viewAsList();
        settle();
        m_order = visibleRows();
        m_collapsed.clear();
        QVERIFY(m_order.contains("g1a1") && m_order.contains("h1a") && m_order.contains("w4"));
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Seeded walks; each step is checked against the expected selection.
    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 23u, 42u, 99u, 2024u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    void walk()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        Expected e;
        QStringList trail;
        for (int step = 0; step < 40; ++step) {
            const QStringList tasks = visibleTasks();
            QString s;
            const int kind = random.bounded(12);
            const QString any = tasks.at(random.bounded(tasks.size()));
            QStringList parents;
            for (const QString &uid : tasks)
                if (!subtree(uid).isEmpty())
                    parents << uid;
            switch (kind) {
            case 0: case 1: s = "click:" + any; break;
            case 2: case 3: s = "ctrl:" + any; break;
            case 4: s = "shift:" + any; break;
            case 5: s = "down"; break;
            case 6: s = "up"; break;
            case 7: s = random.bounded(2) ? "sdown" : "sup"; break;
            case 8: s = random.bounded(3) ? "all" : "none"; break;
            case 9: case 10:
                s = parents.isEmpty() ? "none" : "collapse:" + parents.at(random.bounded(parents.size()));
                break;
            default:
                s = m_collapsed.isEmpty() ? "down" : "expand:" + m_collapsed.at(random.bounded(m_collapsed.size()));
                break;
            }
            trail << s;
            run(s, e);
            verify(e, trail.join(" "));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Short sequences found by the walks, kept as rows.
    void sequences_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("ctrl takes the current row away") << Steps{"click:w1", "ctrl:w2", "ctrl:w1"};
        QTest::newRow("ctrl alone after the current row went")
            << Steps{"click:w1", "ctrl:w1", "ctrl:w3"};
        QTest::newRow("collapse hides a selected subtask") << Steps{"click:g1a", "collapse:g1"};
        QTest::newRow("collapse hides one of several") << Steps{"click:w2", "ctrl:g1a1", "collapse:g1"};
        QTest::newRow("collapse of a selected parent keeps it")
            << Steps{"click:g1", "shift:g1b", "collapse:g1a"};
        QTest::newRow("collapse after select all") << Steps{"all", "collapse:g1", "expand:g1"};
        // The first subtask and the first completed row share their row
        // number under different parents.
        QTest::newRow("ctrl off a subtask keeps the current row") << Steps{"click:t3", "shift:g1a", "ctrl:h1a"};
        QTest::newRow("arrows after a collapse") << Steps{"click:g1a1", "collapse:g1", "down", "sdown"};
    }

    void sequences()
    {
        QFETCH(Steps, steps);
        Expected e;
        QStringList trail;
        for (const QString &s : steps) {
            trail << s;
            run(s, e);
            verify(e, trail.join(" "));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Delete (the Edit menu's command) trashes the selected rows and their
    // subtasks, and nothing the user does not see selected.
    void deleteActsOnTheSelection_data()
    {
        QTest::addColumn<int>("view");   // 2 list, 0 mind map
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("one row") << 2 << Steps{"click:w2"} << QStringList{"w2"};
        QTest::newRow("two rows") << 2 << Steps{"click:w2", "ctrl:w4"} << QStringList{"w2", "w4"};
        QTest::newRow("a parent takes its subtree")
            << 2 << Steps{"click:h1", "ctrl:w1"} << QStringList{"h1", "h1a", "w1"};
        QTest::newRow("the row left after ctrl took the current one away")
            << 2 << Steps{"click:w1", "ctrl:w2", "ctrl:w1"} << QStringList{"w2"};
        QTest::newRow("nothing selected after ctrl took the only row away")
            << 2 << Steps{"click:w1", "ctrl:w1"} << QStringList{};
        QTest::newRow("a collapsed parent hides its selected subtask")
            << 2 << Steps{"click:w3", "ctrl:g1a1", "collapse:g1"} << QStringList{"w3"};
        QTest::newRow("mind map: a collapsed parent hides its selected subtask")
            << 0 << Steps{"click:w3", "ctrl:g1a1", "collapse:g1"} << QStringList{"w3"};
        QTest::newRow("mind map: the only selected row hidden")
            << 0 << Steps{"click:g1b", "collapse:g1"} << QStringList{};
    }

    void deleteActsOnTheSelection()
    {
        QFETCH(int, view);
        QFETCH(Steps, steps);
        QFETCH(QStringList, gone);
        if (view != 2) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyles(view));
            QTRY_COMPARE(int(m_window.map()->mapStyle()), view);
            settle();
            m_order = visibleRows();
            QVERIFY(m_order.contains("g1a1"));
        }
        Expected e;
        for (const QString &s : steps)
            run(s, e);
        verify(e, steps.join(" "));
        const QStringList all = m_order;
        QVERIFY(trashed(all).isEmpty());
        m_window.controller->deleteItem();
        // The deferred command, its question and the deferred delete ran.
        QTest::qWait(200);
        QTRY_COMPARE(trashed(all), sorted(gone));
        QTest::qWait(100);
        QCOMPARE(trashed(all), sorted(gone));
    }

    // Duplicate copies the one row the user sees selected.
    void duplicateActsOnTheSelection_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("copied");   // the title copied, empty: nothing
        QTest::newRow("one row") << Steps{"click:w2"} << "Plain 2";
        QTest::newRow("the row left after ctrl took the current one away")
            << Steps{"click:w1", "ctrl:w3", "ctrl:w1"} << "Plain 3";
        QTest::newRow("two rows") << Steps{"click:w1", "ctrl:w3"} << "";
    }

    void duplicateActsOnTheSelection()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, copied);
        Expected e;
        for (const QString &s : steps)
            run(s, e);
        verify(e, steps.join(" "));
        QHash<QString, int> before;
        for (int i = 1; i <= 4; ++i)
            before.insert(QString("Plain %1").arg(i), tasksNamed(QString("Plain %1").arg(i)));
        m_window.controller->duplicate(false);
        QTest::qWait(200);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QCOMPARE(tasksNamed(it.key()), it.value() + (it.key() == copied ? 1 : 0));
    }

    // A dashboard panel shows its current row as the selected one: after a
    // Ctrl click took that row out, the row left selected shows, and it is
    // the one the commands act on.
    void panelShowsTheRowCommandsActOn()
    {
        AIActionMapWidget *map = m_window.map();
        QSettings s;
        s.beginWriteArray("projectDashboardTiles", 1);
        s.setArrayIndex(0);
        s.setValue("dashboardTile", "pA");
        s.endArray();
        s.setValue("projectDashboardTileCount", 1);
        m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE(int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_Dashboard));
        QTRY_VERIFY(map->nodeForUID("w1") && map->nodeForUID("w2") && !map->rebuildPending()
                    && !map->scene()->rebuildInProgress());
        QTest::qWait(100);
        auto click = [map](const QString &uid, unsigned int modifiers) {
            QQuickItem *node = map->nodeForUID(uid);
            QVERIFY(node);
            map->changeSelectionByIndex(QString(), node->property("itemModelIndex").value<QModelIndex>(), modifiers,
                                        node->property("panelUID").toString());
        };
        click("w1", 0);
        click("w2", Qt::ControlModifier);
        click("w1", Qt::ControlModifier);
        QCOMPARE(map->selectedUIDs(), QStringList{"w2"});
        QCOMPARE(map->currentUID(), QString("w2"));
        QTRY_VERIFY(map->nodeForUID("w2")->property("isSelected").toBool());
        QTRY_VERIFY(!map->nodeForUID("w1")->property("isSelected").toBool());
    }

    // On the board a card is the selection: Cut, Copy and Paste of the
    // Edit menu work on its title being edited, as the menu says they do.
    void textCommandsOnABoardCard()
    {
        AIActionMapWidget *map = m_window.map();
        MainWindowQMLIntegrated *c = m_window.controller;
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QTRY_COMPARE(int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_KANBAN));
        QTRY_VERIFY(map->nodeForUID("w2") && !map->rebuildPending() && !map->scene()->rebuildInProgress());
        QQuickItem *card = map->nodeForUID("w2");
        map->changeSelectionByIndex(QString(), card->property("itemModelIndex").value<QModelIndex>(), 0);
        QCOMPARE(map->currentUID(), QString("w2"));
        map->edit();
        QCOMPARE(map->editingUID(), QString("w2"));
        QQuickItem *editor = XAQMLHelper::findVisualItem(map->nodeForUID("w2"), "inlineTitleEditor");
        QVERIFY(editor && editor->isVisible());
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText("outside");
        QMetaObject::invokeMethod(editor, "selectAll");
        QCOMPARE(editor->property("selectedText").toString(), QString("Plain 2"));
        c->updateMenuEdit();
        QVERIFY(c->menuAction(MainWindowMenuCommands::CmdCopy)->isEnabled());
        QVERIFY(c->menuAction(MainWindowMenuCommands::CmdPaste)->isEnabled());
        c->copy();
        QCOMPARE(clipboard->text(), QString("Plain 2"));
        c->cut();
        QCOMPARE(editor->property("text").toString(), QString());
        clipboard->setText("Pasted");
        c->paste();
        QCOMPARE(editor->property("text").toString(), QString("Pasted"));
    }

private:
    struct Expected {
        QStringList selected;   // in no particular order
        QString current;        // the row the next Shift click or arrow starts from (empty:
                                // any selected row, the one the work area reports)
        bool anchorSet = false; // a row was picked since the selection was cleared
    };

    // Waits for the work area to be built again; a collapse or expand
    // rebuilds it 50 ms later.
    void settle(int wait = 20)
    {
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY(!map->rebuildPending() && !map->scene()->rebuildInProgress());
        QTest::qWait(wait);
        QTRY_VERIFY(!map->rebuildPending() && !map->scene()->rebuildInProgress());
    }

    // The rows of the work area below the root, in order (uids).
    QStringList visibleRows() const
    {
        QStringList out;
        AIActionMapWidget *map = m_window.map();
        WorkAreaNodeSlots *rows = AIActionMapWidgetTestAccess::rows(map);
        for (int i = 1; i < map->nodeCount(); ++i)
            out << rows->nodeUIDAt(i);
        return out;
    }

    QStringList visibleTasks() const
    {
        QStringList out;
        for (const QString &uid : visibleRows())
            if (!uid.startsWith("INTERNAL"))
                out << uid;
        return out;
    }

    // The subtasks below a task at every depth, from the stored rows.
    QStringList subtree(const QString &uid) const
    {
        QStringList out;
        QSqlQuery query(QSqlDatabase::database("MASTER"));
        query.prepare("select uid from aiitems where super_uid=? and (deleted_flag is null or deleted_flag=0)");
        query.addBindValue(uid);
        if (query.exec())
            while (query.next())
                out << query.value(0).toString();
        for (const QString &child : QStringList(out))
            out << subtree(child);
        return out;
    }

    // What must be on screen: the full order less every collapsed subtree.
    QStringList expectedTasks() const
    {
        QSet<QString> hidden;
        for (const QString &uid : m_collapsed)
            for (const QString &s : subtree(uid))
                hidden.insert(s);
        QStringList out;
        for (const QString &uid : m_order)
            if (!uid.startsWith("INTERNAL") && !hidden.contains(uid))
                out << uid;
        return out;
    }

    void run(const QString &step, Expected &e)
    {
        AIActionMapWidget *map = m_window.map();
        const QString verb = step.section(':', 0, 0);
        const QString uid = step.section(':', 1);
        const QStringList tasks = expectedTasks();
        // Where the next Shift click or arrow starts.
        const QString start = e.current.isEmpty() ? map->currentUID() : e.current;
        auto press = [&](bool down, bool shift) {
            int from = tasks.indexOf(start);
            int target;
            if (from < 0)
                target = down ? 0 : tasks.size() - 1;
            else
                target = down ? (from + 1) % tasks.size() : (from + tasks.size() - 1) % tasks.size();
            const QString t = tasks.value(target);
            if (shift) {
                if (!e.selected.contains(t))
                    e.selected << t;
            } else {
                e.selected = QStringList{t};
            }
            e.current = t;
            e.anchorSet = true;
            if (down)
                map->keysDownPressed(shift, false);
            else
                map->keysUpPressed(shift, false);
        };
        if (verb == "click" || verb == "ctrl" || verb == "shift") {
            const Qt::KeyboardModifiers mods = verb == "ctrl" ? Qt::ControlModifier
                                               : verb == "shift" ? Qt::ShiftModifier
                                                                 : Qt::NoModifier;
            const QString anchor = start;
            bool currentGone = false;
            if (verb == "click" || !e.anchorSet) {
                e.selected = QStringList{uid};
                e.current = uid;
            } else if (verb == "ctrl") {
                if (e.selected.contains(uid))
                    e.selected.removeAll(uid);
                else
                    e.selected << uid;
                // The current row is one the user sees selected.
                currentGone = !e.selected.contains(e.current);
                if (currentGone)
                    e.current.clear();
            } else if (!anchor.isEmpty()) {
                const int a = tasks.indexOf(anchor), b = tasks.indexOf(uid);
                for (int i = qMin(a, b); i <= qMax(a, b); ++i)
                    if (!e.selected.contains(tasks.at(i)))
                        e.selected << tasks.at(i);
            }
            e.anchorSet = true;
            m_window.map()->changeSelectionByIndex(QString(), map->indexForNodeUID(uid), mods);
        } else if (verb == "down" || verb == "up" || verb == "sdown" || verb == "sup") {
            press(verb.endsWith("down"), verb.startsWith('s'));
        } else if (verb == "all") {
            e.selected = tasks;
            map->selectAll();
            // No row is made current: the arrows start from a selected row.
            e.current.clear();
            e.anchorSet = true;
        } else if (verb == "none") {
            e.selected.clear();
            e.current.clear();
            e.anchorSet = false;
            map->deselectAll(QString());
        } else if (verb == "collapse") {
            if (!m_collapsed.contains(uid))
                m_collapsed << uid;
            const QStringList below = subtree(uid);
            for (const QString &s : below)
                e.selected.removeAll(s);
            // With nothing left selected the next click starts afresh.
            if (e.selected.isEmpty())
                e.anchorSet = false;
            if (below.contains(e.current))
                e.current.clear();
            map->collapseItem(uid, "pA");
        } else if (verb == "expand") {
            m_collapsed.removeAll(uid);
            map->expandItem(uid, "pA");
        }
        settle(verb == "collapse" || verb == "expand" ? 120 : 20);
    }

    void verify(const Expected &e, const QString &trail)
    {
        AIActionMapWidget *map = m_window.map();
        const QByteArray where = trail.toUtf8();
        QCOMPARE(visibleTasks(), expectedTasks());
        QStringList selected;
        for (const QString &uid : map->selectedUIDs())
            if (!uid.startsWith("INTERNAL"))
                selected << uid;
        QVERIFY2(sorted(selected) == sorted(e.selected),
                 where + "\nselected " + sorted(selected).join(",").toUtf8() + " expected "
                     + sorted(e.selected).join(",").toUtf8());
        QCOMPARE(map->selectionCount(), e.selected.size());
        // The current row is one of the selected rows (none without any).
        const QString current = map->currentUID();
        if (e.selected.isEmpty())
            QVERIFY2(current.isEmpty(), where + "\ncurrent " + current.toUtf8());
        else
            QVERIFY2(e.selected.contains(current), where + "\ncurrent " + current.toUtf8());
        if (e.selected.size() == 1 || (!e.selected.isEmpty() && !e.current.isEmpty()))
            QVERIFY2(current == (e.selected.size() == 1 ? e.selected.first() : e.current),
                     where + "\ncurrent " + current.toUtf8() + " expected " + e.current.toUtf8());
        // The nodes on screen show it (rows out of view get their look
        // when they come into view).
        QTRY_VERIFY2(markedRows() == sorted(onScreen(e.selected)),
                     where + "\nmarked " + markedRows().join(",").toUtf8());
        // The Edit menu follows it.
        m_window.controller->updateMenuEdit();
        auto enabled = [this](MainWindowMenuCommands::MenuCommand c) {
            return m_window.controller->menuAction(c)->isEnabled();
        };
        const bool any = !e.selected.isEmpty();
        QVERIFY2(enabled(MainWindowMenuCommands::CmdDelete) == any, where);
        QVERIFY2(enabled(MainWindowMenuCommands::CmdDuplicate) == any, where);
        QVERIFY2(enabled(MainWindowMenuCommands::CmdConvertToProject) == (e.selected.size() == 1), where);
        QVERIFY2(enabled(MainWindowMenuCommands::CmdSendItemByEmail) == any, where);
    }

    // The rows among uids whose nodes are on screen.
    QStringList onScreen(const QStringList &uids) const
    {
        QStringList out;
        for (QQuickItem *n : m_window.map()->nodes())
            if (n->isVisible() && uids.contains(n->property("itemUID").toString()))
                out << n->property("itemUID").toString();
        return out;
    }

    // The task rows whose nodes show the selected look.
    QStringList markedRows() const
    {
        QStringList out;
        for (QQuickItem *n : m_window.map()->nodes())
            if (n->isVisible() && n->property("isSelected").toBool()
                && !n->property("itemUID").toString().startsWith("INTERNAL"))
                out << n->property("itemUID").toString();
        return sorted(out);
    }

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    QStringList m_order;
    QStringList m_collapsed;
};

QUENMARK_TEST_MAIN(TestSelectionWalk)
#include "tst_selectionwalk.moc"
