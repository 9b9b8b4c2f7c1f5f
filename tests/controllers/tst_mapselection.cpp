// The work area of the real main window: clicks and keys select and move
// over task rows, nodes are hit and scrolled to, titles are edited in
// place, tasks are completed, reopened, deleted and restored with the
// questions and undo records of each road, and a read-only joined project's
// task is never written, whatever list shows it.
#include "AIActionMapWidgetTestAccess.h"
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "StatementRecorder.h"
#include "controllers/taskpanel/TaskPanelController.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "core/UndoRedoObject.h"
#include "platform/XAAppBadge.h"
#include "ui/XALoadRemindersFromDatabase.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QSqlQuery>
#include <QScopeGuard>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

bool isCompleted(const QString &uid)
{
    return field(uid, "completed_dt").toString().size() >= 11;
}

bool isDeleted(const QString &uid)
{
    return field(uid, "deleted_flag").toInt() == 1;
}

int changeRows(const QString &uid)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(QStringLiteral("select count(*) from aisynclog where uid=? and tablename='aiitems'"));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

void setField(const QString &uid, const QString &column, const QVariant &value)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(QStringLiteral("update aiitems set %1=? where uid=?").arg(column));
    query.addBindValue(value);
    query.addBindValue(uid);
    QVERIFY(query.exec());
}

namespace TaskFixtureText {
// The loaded tree: every value of every row, level by level.
QString tree(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QStringList values;
        for (int c = 0; c < model->columnCount(parent); ++c)
            values << model->index(r, c, parent).data().toString();
        QString text = "[" + values.join("|") + "]";
        const QModelIndex idx = model->index(r, 0, parent);
        if (model->rowCount(idx) > 0)
            text += "{" + tree(model, idx) + "}";
        rows << text;
    }
    return rows.join("\n");
}
} // namespace TaskFixtureText

struct Click {
    QString uid;   // empty: the background of the work area
    Qt::KeyboardModifiers modifiers;
};
} // namespace

Q_DECLARE_METATYPE(QList<Click>)

class TestMapSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        qRegisterMetaType<UndoRedoObject *>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(0);
            if (m_duringDialog)
                m_duringDialog();
            return m_answers.isEmpty() ? 1 : m_answers.takeFirst();
        });
    }

    void init()
    {
        m_dialogs.clear();
        m_answers.clear();
        m_duringDialog = nullptr;
        QVERIFY(m_window.open());
        // A three-level subtree, a repeat template and a task of the joined
        // read-only project that a context list shows.
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "g1", "pA", {{"name", "Parent"}});
        LibraryFixture::task(db, "g1a", "pA", {{"name", "Child"}, {"super_uid", "g1"}});
        LibraryFixture::task(db, "g1a1", "pA", {{"name", "Grandchild"}, {"super_uid", "g1a"}});
        LibraryFixture::task(db, "g1b", "pA", {{"name", "Second child"}, {"super_uid", "g1"}});
        LibraryFixture::task(db, "r1", "pA", {{"name", "Weekly"}, {"repeat", "d01"},
                                              {"start_dt", "2024-03-12 08:00:00 +0000"}});
        LibraryFixture::task(db, "z1", "sZ", {{"name", "Shared"}});
        LibraryFixture::link(db, "kz", "z1", "cH");
        showProject("pA");
    }

    void cleanup()
    {
        QSettings().remove("itemUIAutoshowInspector");
        QSettings().remove("itemUIAutohideInspector");
        dropSettingsCaches();
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // --- clicks -------------------------------------------------------------

    void clicks_data()
    {
        QTest::addColumn<QList<Click>>("clicks");
        QTest::addColumn<QStringList>("selected");   // "range" rows are filled in from the node order
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("lastSignalValid");
        const auto none = Qt::NoModifier;
        QTest::newRow("plain") << QList<Click>{{"t1", none}} << QStringList{"t1"} << "t1" << true;
        QTest::newRow("plain replaces") << QList<Click>{{"t1", none}, {"t2", none}} << QStringList{"t2"} << "t2"
                                        << true;
        QTest::newRow("ctrl adds") << QList<Click>{{"t1", none}, {"t2", Qt::ControlModifier}}
                                   << QStringList{"t1", "t2"} << "t1" << false;
        QTest::newRow("alt adds") << QList<Click>{{"t1", none}, {"t2", Qt::AltModifier}} << QStringList{"t1", "t2"}
                                  << "t1" << false;
        QTest::newRow("ctrl twice removes")
            << QList<Click>{{"t1", none}, {"t2", Qt::ControlModifier}, {"t2", Qt::ControlModifier}}
            << QStringList{"t1"} << "t1" << false;
        QTest::newRow("ctrl+shift toggles") << QList<Click>{{"t1", none}, {"t2", Qt::ControlModifier | Qt::ShiftModifier}}
                                            << QStringList{"t1", "t2"} << "t1" << false;
        QTest::newRow("ctrl first click selects") << QList<Click>{{"t2", Qt::ControlModifier}} << QStringList{"t2"}
                                                  << "t2" << true;
        QTest::newRow("shift range") << QList<Click>{{"g1", none}, {"t2", Qt::ShiftModifier}}
                                     << QStringList{"range", "g1", "t2"} << "g1" << false;
        QTest::newRow("background clears") << QList<Click>{{"t1", none}, {"t2", Qt::ControlModifier}, {"", none}}
                                           << QStringList{} << "" << false;
    }

    void clicks()
    {
        QFETCH(QList<Click>, clicks);
        QFETCH(QStringList, selected);
        QFETCH(QString, current);
        QFETCH(bool, lastSignalValid);
        AIActionMapWidget *map = m_window.map();
        if (selected.value(0) == "range")
            selected = taskRange(selected.at(1), selected.at(2));
        QSignalSpy spy(map, &AIActionMapWidget::selectionChanged);
        for (const Click &c : clicks)
            click(c.uid, c.modifiers);
        QTRY_COMPARE(markedRows(), sorted(selected));
        QCOMPARE(sorted(tasksOnly(map->selectedUIDs())), sorted(selected));
        QCOMPARE(map->currentUID(), current);
        QCOMPARE(spy.size(), clicks.size());
        QCOMPARE(spy.last().at(0).value<QModelIndex>().isValid(), lastSignalValid);
        QTRY_COMPARE(m_window.item("mapSideBarRight")->property("selectionCount").toInt(), map->selectionCount());
    }

    // A marker row is selected in the model like any row, but its node is
    // not marked; the inspector opens and closes by the two settings.
    void markerRowsAndTheInspector()
    {
        AIActionMapWidget *map = m_window.map();
        preferencesHandler()->setIntForSettings("itemUIAutoshowInspector", 1);
        preferencesHandler()->setIntForSettings("itemUIAutohideInspector", 1);
        click("t1", Qt::NoModifier);
        QTRY_VERIFY(map->isTaskInspectorVisible());
        click("", Qt::NoModifier);
        QTRY_VERIFY(!map->isTaskInspectorVisible());
        QQuickItem *marker = nullptr;
        for (QQuickItem *n : map->nodes())
            if (AIActionMapWidgetTestAccess::selection(map)->nodePosition(n) > 0 && !n->property("itemType").toString().isEmpty())
                marker = n;
        if (marker) {
            map->changeSelectionByIndex("I", map->indexForNode(marker), 0);
            QCOMPARE(map->selectionCount(), 1);
            QTest::qWait(20);
            QVERIFY(!marker->property("isSelected").toBool());
        }
    }

    // A Shift range and Ctrl+A over a tree (subtasks, grandchildren, section
    // rows) select the task rows in node order, whatever rows lie between.
    void rangesFollowNodeOrder()
    {
        AIActionMapWidget *map = m_window.map();
        // The open rows (the Recently Completed section follows them).
        const QStringList tasks = taskRange(taskRows().first(), "r1");
        QVERIFY(tasks.contains("g1a1") && tasks.size() >= 6);
        click(tasks.first(), Qt::NoModifier);
        click(tasks.last(), Qt::ShiftModifier);
        QCOMPARE(tasksOnly(map->selectedUIDs()), tasks);
        QTRY_COMPARE(markedRows(), sorted(tasks));
        // From the other end: the same rows, the anchor stays current.
        click(tasks.last(), Qt::NoModifier);
        click(tasks.at(1), Qt::ShiftModifier);
        QCOMPARE(tasksOnly(map->selectedUIDs()), tasks.mid(1));
        QCOMPARE(map->currentUID(), tasks.last());
        map->selectAll();
        QCOMPARE(tasksOnly(map->selectedUIDs()), taskRows());
        QTRY_COMPARE(m_window.item("mapSideBarRight")->property("selectionCount").toInt(), map->selectionCount());
        // Whole rows, as the selection model itself reads them, and a Ctrl
        // click after Ctrl+A takes out just its row.
        QItemSelectionModel *sm = map->selectionModel();
        QStringList rowsSelected;
        for (const QModelIndex &row : sm->selectedRows(col(TaskColumn::UID)))
            rowsSelected << row.data().toString();
        QCOMPARE(sorted(tasksOnly(rowsSelected)), sorted(taskRows()));
        QTRY_VERIFY(markedRows().contains("g1a1"));
        QStringList marked = markedRows();
        click("g1a1", Qt::ControlModifier);
        QStringList rest = taskRows();
        rest.removeAll("g1a1");
        QCOMPARE(sorted(tasksOnly(map->selectedUIDs())), sorted(rest));
        marked.removeAll("g1a1");
        QTRY_COMPARE(markedRows(), marked);
    }

    // A Shift range taken after the list's rows changed and before the work
    // area was rebuilt finds each row by its task, not by where the rows
    // stood at the last rebuild.
    void rangeBeforeTheRebuild()
    {
        AIActionMapWidget *map = m_window.map();
        const QStringList tasks = taskRange(taskRows().first(), "r1");
        QVERIFY(tasks.size() >= 4);
        click(tasks.at(1), Qt::NoModifier);
        QCOMPARE(map->currentUID(), tasks.at(1));
        // The first row leaves the list; every row below it moves up.
        QVERIFY(map->model()->removeTrashedRows({tasks.first()}));
        QVERIFY(map->rebuildPending());
        for (const QString &uid : tasks.mid(1))
            QVERIFY2(map->model()->indexForUID(uid, QString()).isValid(), qPrintable(uid));
        map->changeSelectionByIndex(QString(), map->indexForNodeUID(tasks.last()), Qt::ShiftModifier);
        QCOMPARE(tasksOnly(map->selectedUIDs()), tasks.mid(1));
    }

    // A selected row is drawn with the selection's fill and frame, an
    // unselected one with its own; rows far down a long list show their
    // state when they come into view.
    void selectedLookOnScreen()
    {
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        for (int i = 0; i < 60; ++i)
            LibraryFixture::task(db, QString("long%1").arg(i, 2, 10, QChar('0')), "pA",
                                 {{"name", QString("Zz long %1").arg(i, 2, 10, QChar('0'))}});
        showProject("pA");
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY(map->nodeForUID("long59"));
        // The colour at a point of a node, when the platform draws the
        // window (under the virtual X server; offscreen nothing is drawn).
        auto pixelAt = [this](QQuickItem *node, qreal x, qreal y) {
            QTest::qWait(50);
            const QImage image = m_window.root->grabWindow();
            if (image.isNull())
                return QString();
            const QPointF p = node->mapToScene(QPointF(x, y)) * m_window.root->devicePixelRatio();
            return image.pixelColor(p.toPoint()).name();
        };
        auto expectPixel = [&pixelAt](QQuickItem *node, qreal x, const QString &colour) {
            const QString seen = pixelAt(node, x, node->height() / 2);
            if (!seen.isEmpty())
                QCOMPARE(seen, colour);
        };
        click("t1", Qt::NoModifier);
        QQuickItem *t1 = map->nodeForUID("t1");
        QQuickItem *t2 = map->nodeForUID("t2");
        QTRY_VERIFY(t1->property("isSelected").toBool());
        expectPixel(t1, 2, "#dde8fb");
        expectPixel(t1, 0, "#2f6fde");
        expectPixel(t2, 2, "#ffffff");
        expectPixel(t2, 0, "#dfe2e7");
        // Everything selected, then the end of the list scrolled into view.
        focusTheList();
        map->selectAll();
        QQuickItem *last = map->nodeForUID("long59");
        map->ensureVisible(last);
        QTRY_VERIFY(last->isVisible() && last->property("isSelected").toBool());
        expectPixel(last, 2, "#dde8fb");
        // One row picked again: the far rows lose the look as well.
        click("long59", Qt::NoModifier);
        QQuickItem *before = map->nodeForUID("long58");
        QTRY_VERIFY(!before->property("isSelected").toBool());
        map->ensureVisible(t1);
        QTRY_VERIFY(t1->isVisible());
        QTRY_VERIFY(!t1->property("isSelected").toBool());
        expectPixel(t1, 2, "#ffffff");
    }

    // --- keys ---------------------------------------------------------------

    void keys()
    {
        AIActionMapWidget *map = m_window.map();
        const QStringList tasks = taskRows();
        QVERIFY(tasks.size() >= 6);
        focusTheList();
        // Down without a selection: the first task row; Up wraps to the last.
        QTest::keyClick(m_window.root, Qt::Key_Down);
        QCOMPARE(map->currentUID(), tasks.first());
        QTest::keyClick(m_window.root, Qt::Key_Up);
        QCOMPARE(map->currentUID(), tasks.last());
        QTest::keyClick(m_window.root, Qt::Key_Down);
        QCOMPARE(map->currentUID(), tasks.first());
        // Marker rows are passed over, in both directions.
        for (int i = 1; i < tasks.size(); ++i) {
            QTest::keyClick(m_window.root, Qt::Key_Down);
            QCOMPARE(map->currentUID(), tasks.at(i));
        }
        for (int i = tasks.size() - 2; i >= 0; --i) {
            QTest::keyClick(m_window.root, Qt::Key_Up);
            QCOMPARE(map->currentUID(), tasks.at(i));
        }
        // Shift+Down three times: four rows, the fourth current, no scroll.
        QQuickItem *scroll = m_window.item("mapScrollView");
        const qreal y = scroll->property("contentY").toReal();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_window.root, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(sorted(map->selectedUIDs()), sorted(tasks.mid(0, 4)));
        QCOMPARE(map->currentUID(), tasks.at(3));
        QCOMPARE(scroll->property("contentY").toReal(), y);
        QTRY_COMPARE(markedRows(), sorted(tasks.mid(0, 4)));
    }

    // The board views: a click selects one row (a card of a lane on the
    // board, a row of its panel on the dashboard and in the matrix); Down
    // and Up move to the next and previous row of that lane or panel.
    void boardViews_data()
    {
        QTest::addColumn<int>("view");   // 4 board, 3 dashboard, 5 matrix
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("loadflag");
        QTest::newRow("kanban board") << 4 << "" << 0;
        QTest::newRow("dashboard") << 3 << "pA" << 0;
        QTest::newRow("matrix") << 5 << "pA" << 8;
    }

    void boardViews()
    {
        QFETCH(int, view);
        QFETCH(QString, panel);
        QFETCH(int, loadflag);
        AIActionMapWidget *map = m_window.map();
        if (view == 4) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        } else if (view == 5) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        } else {
            QSettings s;
            s.beginWriteArray("projectDashboardTiles", 1);
            s.setArrayIndex(0);
            s.setValue("dashboardTile", "pA");
            s.endArray();
            s.setValue("projectDashboardTileCount", 1);
            m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        }
        QTRY_COMPARE(int(map->mapStyle()), view);
        // The rows of the lane or panel that holds t1, in their order.
        QStringList rows;
        const auto laneRows = [&]() {
            rows.clear();
            QQuickItem *first = map->nodeForUID("t1");
            if (!first)
                return false;
            for (QQuickItem *row : first->parentItem()->childItems())
                if (!row->property("itemUID").toString().startsWith("INTERNAL"))
                    rows << row->property("itemUID").toString();
            return rows.size() >= 3;
        };
        // The board or panels built and laid out (cards placed, pills in them).
        QTRY_VERIFY(laneRows() && !map->scene()->rebuildInProgress() && !map->rebuildPending());
        // The cards' pills come in the turns after the build: let them run.
        QTest::qWait(100);
        QTRY_VERIFY(laneRows() && !map->scene()->rebuildInProgress() && !map->rebuildPending());
        click(rows.at(0), Qt::NoModifier);
        QCOMPARE(map->currentUID(), rows.at(0));
        QCOMPARE(map->selectionCount(), 1);
        QCOMPARE(map->currentPanelUID(), panel);
        QCOMPARE(map->currentPanelLoadFlag(), loadflag);
        QTRY_VERIFY(map->nodeForUID(rows.at(0))->property("isSelected").toBool());
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Down);
        QCOMPARE(map->currentUID(), rows.at(1));
        QTest::keyClick(m_window.root, Qt::Key_Down);
        QCOMPARE(map->currentUID(), rows.at(2));
        QTest::keyClick(m_window.root, Qt::Key_Up);
        QCOMPARE(map->currentUID(), rows.at(1));
        QCOMPARE(map->selectionCount(), 1);
        QTRY_VERIFY(map->nodeForUID(rows.at(1))->property("isSelected").toBool());
        QVERIFY(!map->nodeForUID(rows.at(0))->property("isSelected").toBool());
    }

    void keysOnAListWithoutTasks()
    {
        // Only the list's root node: the searches end after one pass.
        showProject("pA11");
        AIActionMapWidget *map = m_window.map();
        QVERIFY(map->nodeCount() <= 1);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Up);
        QTest::keyClick(m_window.root, Qt::Key_Down);
        QCOMPARE(map->selectionCount(), 0);
        QVERIFY(map->indexOfPrevTaskInNodemap(1, -1) <= 0);
        QVERIFY(map->indexOfNextTaskInNodemap(0, -1) <= 1);
    }

    void enterEditsAndStoresTheTitle()
    {
        AIActionMapWidget *map = m_window.map();
        click("t2", Qt::NoModifier);
        focusTheList();
        QSignalSpy editingChanges(map, &AIActionMapWidget::editingChanged);
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QCOMPARE(map->editingUID(), QString("t2"));
        // QML binds to the edit state (QtHandler.editing).
        QVERIFY(map->property("editing").toBool());
        QVERIFY(editingChanges.size() >= 1);
        QQuickItem *editor = XAQMLHelper::findVisualItem(m_window.node("t2"), "inlineTitleEditor");
        QVERIFY(editor && editor->hasActiveFocus());
        editor->setProperty("text", QString());
        for (const QChar c : QString("Renamed"))
            QTest::keyClick(m_window.root, c.toLatin1());
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE(field("t2", "name").toString(), QString("Renamed"));
        QVERIFY(map->editingUID().isEmpty());
        QVERIFY(!map->property("editing").toBool());
        // An unchanged title writes nothing.
        const int rows = changeRows("t2");
        map->dataChangedByIndex(map->indexForNodeUID("t2"), QString(), "name", "Renamed");
        QCOMPARE(changeRows("t2"), rows);
    }

    void escapeLeavesFullScreen()
    {
        QSignalSpy spy(m_window.map(), &AIActionMapWidget::escapePressed);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QCOMPARE(spy.size(), 1);
    }

    // Escape while a library entry is dragged cancels that drag (the library
    // tells the work area's keys it drags) and does not leave full screen.
    void escapeCancelsALibraryDrag()
    {
        AIActionMapWidget *map = m_window.map();
        QQuickItem *library = m_window.item("menu_content_");
        QVERIFY(library);
        QQuickItem *marker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (marker = XAQMLHelper::findVisualItem(library, QStringLiteral("libraryEntryDragMarker"))) != nullptr, 60000);
        QQmlProperty active(marker, QStringLiteral("Drag.active"), qmlContext(marker));
        QVERIFY(active.isValid());
        QVERIFY(active.write(true));
        QObject *keys = map->property("keys").value<QObject *>();
        QVERIFY(keys);
        QVERIFY(keys->setProperty("librarySourceDrag", true));
        QSignalSpy escapes(map, &AIActionMapWidget::escapePressed);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!active.read().toBool(), 60000);
        QVERIFY(!keys->property("librarySourceDrag").toBool());
        QCOMPARE(escapes.size(), 0);
        // With no drag running, Escape is the window's again.
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QCOMPARE(escapes.size(), 1);
    }

    // Escape in the inline title editor cancels the edit in every view: the
    // typed title is dropped, the row shows its title and nothing is written.
    void escapeCancelsTheTitleEdit_data()
    {
        QTest::addColumn<QString>("view"); // the map view's command
        QTest::newRow("list") << "viewAsList";
        QTest::newRow("mind map") << "viewAsMindMap";
        QTest::newRow("work breakdown") << "viewAsWBS";
        QTest::newRow("board") << "viewAsKanban";
    }

    void escapeCancelsTheTitleEdit()
    {
        QFETCH(QString, view);
        AIActionMapWidget *map = m_window.map();
        showProject("pA");
        QVERIFY(QMetaObject::invokeMethod(map, view.toLatin1().constData()));
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("t2"), 60000);
        const QString title = field("t2", "name").toString();
        const int rows = changeRows("t2");
        map->selectItemByUID("t2", false);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(map->editingUID(), QString("t2"), 60000);
        // The editor is looked up each time: a rebuild meanwhile makes a
        // new one, with the typed text.
        auto editor = [map]() { return XAQMLHelper::findVisualItem(map->nodeForUID("t2"), "inlineTitleEditor"); };
        QTRY_VERIFY_WITH_TIMEOUT(editor() && editor()->hasActiveFocus(), 60000);
        for (const char c : QByteArray("Typed and dropped"))
            QTest::keyClick(m_window.root, c);
        QVERIFY(editor());
        QVERIFY(editor()->property("text").toString().endsWith("Typed and dropped"));
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(map->editingUID().isEmpty(), 60000);
        QTest::qWait(100); // a late write would come from the event loop
        QCOMPARE(field("t2", "name").toString(), title);
        QCOMPARE(changeRows("t2"), rows);
        QCOMPARE(map->nodeForUID("t2")->property("itemTitle").toString(), title);
    }

    // A rebuild of the list while a title is typed (a reload from a sync, a
    // count, a timer) keeps the edit and what was typed so far.
    void typedTitleSurvivesARebuild()
    {
        AIActionMapWidget *map = m_window.map();
        showProject("pA");
        QTRY_VERIFY_WITH_TIMEOUT(map->nodeForUID("t2"), 60000);
        map->selectItemByUID("t2", false);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(map->editingUID(), QString("t2"), 60000);
        for (const char c : QByteArray("Half"))
            QTest::keyClick(m_window.root, c);
        QVERIFY(map->reloadTaskmap(true));
        QCOMPARE(map->editingUID(), QString("t2"));
        auto editor = [map]() { return XAQMLHelper::findVisualItem(map->nodeForUID("t2"), "inlineTitleEditor"); };
        QTRY_VERIFY_WITH_TIMEOUT(editor() && editor()->hasActiveFocus(), 60000);
        for (const char c : QByteArray(" done"))
            QTest::keyClick(m_window.root, c);
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(field("t2", "name").toString(), QString("Half done"), 60000);
    }

    // "-" collapses in place: the whole subtree's nodes go at once, later
    // rows move up by their heights and gaps; "+" brings them back.
    void collapseInPlace()
    {
        AIActionMapWidget *map = m_window.map();
        const QStringList subtree{"g1a", "g1a1", "g1b"};
        int h = 0;
        for (const QString &uid : subtree) {
            QVERIFY2(map->nodeForUID(uid), qPrintable(uid));
            h += int(map->nodeForUID(uid)->height()) + map->look()->itemGap();
        }
        QMap<QQuickItem *, qreal> later;
        const QList<QQuickItem *> nodes = map->nodes();
        for (int i = AIActionMapWidgetTestAccess::selection(map)->nodePosition(map->nodeForUID("g1")) + 1; i < nodes.size(); ++i)
            if (!subtree.contains(nodes.at(i)->property("itemUID").toString()))
                later.insert(nodes.at(i), nodes.at(i)->y());
        QVERIFY(!later.isEmpty());
        click("g1", Qt::NoModifier);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Minus);
        for (const QString &uid : subtree)
            QVERIFY2(!map->nodeForUID(uid), qPrintable(uid));
        for (auto it = later.constBegin(); it != later.constEnd(); ++it)
            QCOMPARE(it.key()->y(), it.value() - h);
        QVERIFY(map->nodeForUID("g1")->property("itemIsCollapsed").toBool());
        QTest::keyClick(m_window.root, Qt::Key_Minus);
        QCOMPARE(AIActionMapWidgetTestAccess::keys(map)->collapsedNodes().size(), 1);
        QTest::keyClick(m_window.root, Qt::Key_Plus, Qt::ShiftModifier);
        QTRY_VERIFY(map->nodeForUID("g1a1"));
        QVERIFY(AIActionMapWidgetTestAccess::keys(map)->collapsedNodes().isEmpty());
    }

    // --- geometry -------------------------------------------------------------

    void hitTests()
    {
        AIActionMapWidget *map = m_window.map();
        QQuickItem *a = map->nodeForUID("t1");
        QVERIFY(a);
        const int x = int(a->x()), y = int(a->y()), w = int(a->width()), h = int(a->height());
        const int gap = map->look()->itemGap();
        QCOMPARE(map->nodeAtPos(QPoint(x + w, y + h), false, nullptr), a);       // edges hit
        QCOMPARE(map->nodeAtPos(QPoint(x, y), false, nullptr), a);
        QVERIFY(map->nodeAtPos(QPoint(x + w + 1, y + 1), false, nullptr) != a);
        QCOMPARE(map->nodeAtPos(QPoint(x + 1, y + 1), false, a), map->nodeAtPos(QPoint(x + 1, y + 1), false, a));
        QVERIFY(!map->nodeAtPos(QPoint(-50, -50), false, nullptr));
        // Above: strictly below the bottom plus the gap.
        QVERIFY(map->nodeAbovePos(QPoint(x + 1, y + h + gap), false, nullptr) != a);
        QCOMPARE(map->nodeAbovePos(QPoint(x + 1, y + h + gap + 1), false, nullptr)->property("itemUID"),
                 a->property("itemUID"));
        // Between: the right edge is left out, the bottom edge counts.
        QVERIFY(!map->nodesBetween(QPoint(x - 20, y - 20), QPoint(x, y + 1), false).contains(a));
        QVERIFY(map->nodesBetween(QPoint(x - 20, y - 20), QPoint(x + 1, y), false).contains(a));
        // The root node is never hit in the list.
        QQuickItem *root = map->nodes().first();
        QVERIFY(map->nodeAtPos(QPoint(int(root->x()) + 1, int(root->y()) + 1), false, nullptr) != root);
        QCOMPARE(map->indexAt(QPoint(x + 1, y + 1)).sibling(map->indexAt(QPoint(x + 1, y + 1)).row(), 2).data()
                     .toString(),
                 QString("t1"));
    }

    void scrolling()
    {
        AIActionMapWidget *map = m_window.map();
        QQuickItem *scroll = m_window.item("mapScrollView");
        QQuickItem *container = m_window.item("mapContainer");
        // Enough rows to scroll.
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        for (int i = 0; i < 40; ++i)
            LibraryFixture::task(db, QString("m%1").arg(i, 2, 10, QChar('0')), "pA");
        showProject("pA");
        QVERIFY(container->height() > scroll->height());
        map->centerOn(0, 0);
        QCOMPARE(scroll->property("contentY").toInt(), 0);
        map->centerOn(0, 100000);
        QCOMPARE(scroll->property("contentY").toInt(),
                 qMax(0, int(container->height()) - int(map->sceneRoot()->height())));
        map->centerOn(0, 0);
        // Up from the first row wraps to the last and scrolls to it, never
        // sideways in the list.
        const QStringList tasks = taskRows();
        click(tasks.first(), Qt::NoModifier);
        focusTheList();
        scroll->setProperty("contentX", 0);
        QTest::keyClick(m_window.root, Qt::Key_Up);
        QQuickItem *last = map->nodeForUID(tasks.last());
        const qreal top = scroll->property("contentY").toReal();
        QVERIFY(last->y() + last->height() <= top + scroll->height());
        QVERIFY(last->y() >= top);
        QCOMPARE(scroll->property("contentX").toReal(), 0.0);
    }

    // --- completion ---------------------------------------------------------

    void completeAndReopenWithRecords()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy records(map, &AIActionMapWidget::undoableActionTriggered);
        const int logBefore = changeRows("t1");
        click("t1", Qt::NoModifier);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_X);
        QTRY_VERIFY(isCompleted("t1"));
        QCOMPARE(changeRows("t1"), logBefore + 1);
        QCOMPARE(records.size(), 1);
        auto *done = records.at(0).at(0).value<UndoRedoObject *>();
        QCOMPARE(done->actionType(), 5);
        QCOMPARE(done->itemUID(), QString("t1"));
        QCOMPARE(done->changedField(), QString("completed_dt"));
        QCOMPARE(done->oldValue().toString(), QString());
        QVERIFY(done->newValue().toDateTime().isValid());
        QVERIFY(!done->extraValue().isValid());
        QCOMPARE(done->parent(), map);
        // Reopening a row records the former text.
        const QString former = field("t1", "completed_dt").toString();
        map->uncompleteItemAtIndex(map->indexForNodeUID("t1"));
        QVERIFY(!isCompleted("t1"));
        QCOMPARE(records.size(), 2);
        auto *reopened = records.at(1).at(0).value<UndoRedoObject *>();
        QCOMPARE(reopened->oldValue().toString(), former);
        QCOMPARE(reopened->newValue().toString(), QString());
        // The check control of a node completes too.
        QQuickItem *box = XAQMLHelper::findVisualItem(m_window.node("t2"), "completionBox");
        QVERIFY(box);
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        QTRY_VERIFY(isCompleted("t2"));
    }

    // "x" on a task: one row announcement, one count announcement, and one
    // badge and reminder update once the event-loop turn is over.
    void oneEchoPerCompletion()
    {
        AIActionMapWidget *map = m_window.map();
        MainWindowQMLIntegrated *c = m_window.controller;
        c->updateAppBadge(); // the reminder scheduler is made on the first update
        QVERIFY(c->reminderScheduler());
        // The window's start-up updates the badge once more shortly after
        // opening; that update passes before the completion is counted.
        QTest::qWait(300);
        click("t1", Qt::NoModifier);
        focusTheList();
        QTRY_VERIFY(!c->appBadgeUpdatePending());
        QSignalSpy rows(m_window.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy counts(map, &AIActionMapWidget::itemCountInListChanged);
        QSignalSpy badge(c, &MainWindowQMLIntegrated::appBadgeUpdated);
        QSignalSpy reminders(c->reminderScheduler(), &XALoadRemindersFromDatabase::notificationsRegistered);
        QTest::keyClick(m_window.root, Qt::Key_X);
        QTRY_VERIFY(isCompleted("t1"));
        QTRY_VERIFY(badge.size() >= 1 && !c->appBadgeUpdatePending());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.at(0), (QList<QVariant>{"t1", "GLOBAL COMPLETED"}));
        QCOMPARE(badge.size(), 1);
        QCOMPARE(reminders.size(), 1);
        // Reopening by "x" alike.
        rows.clear();
        counts.clear();
        badge.clear();
        QTest::keyClick(m_window.root, Qt::Key_X);
        QTRY_VERIFY(!isCompleted("t1"));
        QTRY_VERIFY(badge.size() >= 1 && !c->appBadgeUpdatePending());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(badge.size(), 1);
    }

    // "x" from the key to the stored row: the questions asked first, then one
    // update per task written with its change-log row, the undo records of
    // the road, one dataChanged per changed row, and the panel told once.
    // The figures are printed for comparison between builds.
    void xRoute_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("completedBefore");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("undoRecords");
        QTest::newRow("complete") << "t1" << false << QList<int>{} << QStringList{} << QStringList{"t1"} << 1;
        QTest::newRow("reopen") << "t1" << true << QList<int>{} << QStringList{} << QStringList{"t1"} << 0;
        QTest::newRow("repeat template") << "r1" << false << QList<int>{1}
                                         << QStringList{"You are completing a template"} << QStringList{"r1"} << 1;
        QTest::newRow("open subtasks, auto-complete")
            << "g1" << false << QList<int>{1} << QStringList{"Open subtasks found"}
            << QStringList{"g1", "g1a", "g1a1", "g1b"} << 0;
    }

    void xRoute()
    {
        QFETCH(QString, uid);
        QFETCH(bool, completedBefore);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, written);
        QFETCH(int, undoRecords);
        AIActionMapWidget *map = m_window.map();
        if (completedBefore) {
            setField(uid, "completed_dt", "2024-03-01 10:00:00 +0000");
            showProject("pA");
        }
        click(uid, Qt::NoModifier);
        focusTheList();
        QTRY_COMPARE_WITH_TIMEOUT(map->currentUID(), uid, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->rebuildPending(), 60000);
        // The panel shows the task as it is before the key.
        QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->uid(), uid, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.taskPanel()->property("completed").toBool(), completedBefore, 60000);
        QHash<QString, int> logBefore;
        for (const QString &task : written)
            logBefore[task] = changeRows(task);
        m_answers = answers;
        QSignalSpy rows(m_window.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m_window.model(), &QAbstractItemModel::modelReset);
        QSignalSpy records(map, &AIActionMapWidget::undoableActionTriggered);
        QSignalSpy counts(map, &AIActionMapWidget::itemCountInListChanged);
        QSignalSpy panel(m_window.taskPanel(), &TaskPanelController::completionChanged);
        StatementRecorder recorder(QSqlDatabase::database("MASTER"));
        QVERIFY(recorder.handle);
        QTest::keyClick(m_window.root, Qt::Key_X);
        for (const QString &task : written)
            QTRY_COMPARE_WITH_TIMEOUT(isCompleted(task), !completedBefore, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!map->rebuildPending(), 60000);
        QTest::qWait(100); // what the turn scheduled (node refreshes) runs
        QStringList changedRows;
        for (const QList<QVariant> &signal : rows)
            changedRows << signal.at(0).toModelIndex().sibling(signal.at(0).toModelIndex().row(), 0).data().toString();
        qInfo("x route %s: %d statements (%d updates, %d row reads), %d dataChanged, %d count signals, "
              "%d panel completion signals",
              qPrintable(uid), int(recorder.statements.size()), recorder.count("update aiitems"),
              recorder.count("select 0, (select count(*) from aiattachments"), int(rows.size()), int(counts.size()),
              int(panel.size()));
        QCOMPARE(m_dialogs, dialogs);
        QCOMPARE(records.size(), undoRecords);
        for (const QList<QVariant> &r : records) {
            auto *record = r.at(0).value<UndoRedoObject *>();
            QCOMPARE(record->kind(), UndoKind::Completion);
            QCOMPARE(record->itemUID(), uid);
        }
        for (const QString &task : written)
            QCOMPARE(changeRows(task), logBefore.value(task) + 1);
        QCOMPARE(recorder.count("update aiitems"), written.size());
        // The row's values read once per changed row (node and panel together).
        QVERIFY(recorder.count("select 0, (select count(*) from aiattachments") <= written.size());
        QCOMPARE(resets.size(), 0);
        QCOMPARE(rows.size(), written.size());
        QCOMPARE(counts.size(), 1);
        QCOMPARE(panel.size(), 1);
        // The panel and the row show the new state: the completion date, the
        // title struck out, the circle filled.
        QCOMPARE(m_window.taskPanel()->property("completed").toBool(), !completedBefore);
        QCOMPARE(m_window.taskPanel()->property("completedText").toString().isEmpty(), completedBefore);
        QQuickItem *node = m_window.node(uid);
        QVERIFY(node);
        auto *strike = node->findChild<QQuickItem *>(QStringLiteral("rowTitleStrike"));
        QVERIFY(strike);
        QCOMPARE(strike->isVisible(), !completedBefore);
        QVERIFY(strike->width() > 0);
        auto *mark = node->findChild<QQuickItem *>(QStringLiteral("completedMark"));
        QVERIFY(mark);
        QCOMPARE(mark->opacity(), completedBefore ? 0.0 : 1.0);
    }

    // The repeat rule of a task changed in a list shown after another one:
    // the task's lists are counted again, and the badge (today's tasks,
    // the occurrences of repeating tasks among them) follows.
    void repeatRuleChangeRecounts()
    {
        AIActionMapWidget *map = m_window.map();
        MainWindowQMLIntegrated *c = m_window.controller;
        QSettings().setValue("appIconBadge", 1);
        showProject("pB");
        showProject("pA");
        c->updateAppBadge();
        const int before = c->desktop()->appBadge()->badgeNumber();
        click("r1", Qt::NoModifier);
        QTRY_COMPARE(map->currentUID(), QString("r1"));
        QSignalSpy counts(map, &AIActionMapWidget::itemCountInListChanged);
        map->repeatStringChanged(QString());
        QCOMPARE(field("r1", "repeat").toString(), QString());
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.at(0).at(0).toString(), QString("r1"));
        // Its occurrence today is no more.
        QTRY_COMPARE(c->desktop()->appBadge()->badgeNumber(), before - 1);
        QSettings().remove("appIconBadge");
    }

    void openSubtasksQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("auto-complete") << 1 << true;
        QTest::newRow("cancel") << 0 << false;
    }

    // "Auto-Complete" completes the whole open subtree with its grandchildren;
    // the project's counter in the library then shows a fresh count.
    void openSubtasksQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, done);
        m_answers = {answer};
        m_window.map()->toggleCompletedForIndex(m_window.map()->indexForNodeUID("g1"));
        QTRY_COMPARE(m_dialogs, QStringList{"Open subtasks found"});
        for (const QString &uid : {"g1", "g1a", "g1a1", "g1b"})
            QTRY_COMPARE(isCompleted(uid), done);
        ProjectListModel *projects = m_window.map()->projectModel();
        QVERIFY(projects);
        const QModelIndex row = projects->indexForUID("pA");
        const QString fresh = projects->countItemsForProject("pA", projects->authenticationLevel());
        QTRY_COMPARE_WITH_TIMEOUT(row.sibling(row.row(), ProjectListModel::ColumnCount).data().toString(), fresh,
                                  60000);
    }

    // A task completed with its subtree from outside the shown list (the
    // task panel, My Day): its project's counter follows as well.
    void subtreeCompletedOutsideTheListRecountsItsProject()
    {
        ProjectListModel *projects = m_window.map()->projectModel();
        QVERIFY(projects);
        const auto counter = [projects]() {
            const QModelIndex row = projects->indexForUID("pA");
            return row.sibling(row.row(), ProjectListModel::ColumnCount).data().toString();
        };
        m_window.map()->updateProjectCounterForUID("pA");
        QTRY_COMPARE_WITH_TIMEOUT(counter(), ProjectListModel::countItemsForProject("pA", projects->authenticationLevel()),
                                  60000);
        const QString before = counter();
        showProject("pB");
        QVERIFY(!m_window.model()->indexForUID("g1", QString()).isValid());
        m_window.map()->completeItem("g1", true);
        for (const QString &uid : {"g1", "g1a", "g1a1", "g1b"})
            QTRY_VERIFY_WITH_TIMEOUT(isCompleted(uid), 60000);
        const QString fresh = ProjectListModel::countItemsForProject("pA", projects->authenticationLevel());
        QVERIFY(fresh != before);
        QTRY_COMPARE_WITH_TIMEOUT(counter(), fresh, 60000);
    }

    // Another list replaces the shown one (its model is freed) while the
    // Auto-Complete question waits: the answer still completes the task
    // and its subtree, through the list shown now.
    void autoCompleteSurvivesAListChange()
    {
#ifdef __GLIBC__
        // Freed memory is overwritten, so that a use of the freed model fails.
        mallopt(M_PERTURB, 0xa5);
        const auto unpoison = qScopeGuard([]() { mallopt(M_PERTURB, 0); });
#endif
        QPointer<ActionModel> asked = m_window.model();
        m_answers = {1};
        m_duringDialog = [this]() {
            m_window.dock()->reloadItemsBySelection("pB", true, 0, 0, -1, QString(), 0);
            // What the dialog's own event loop does with the replaced model.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        m_window.map()->toggleCompletedForIndex(m_window.map()->indexForNodeUID("g1"));
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs, QStringList{"Open subtasks found"}, 60000);
        m_duringDialog = nullptr;
        QVERIFY(asked.isNull());
        for (const QString &uid : {"g1", "g1a", "g1a1", "g1b"})
            QTRY_VERIFY_WITH_TIMEOUT(isCompleted(uid), 60000);
        QCOMPARE(m_window.dock()->currentSelectionUID(), QString("pB"));
    }

    void completingSubtreeKeepsCompletedChildren()
    {
        AIActionMapWidget *map = m_window.map();
        setField("g1b", "completed_dt", "2024-03-01 10:00:00 +0000");
        showProject("pA");
        QSignalSpy records(map, &AIActionMapWidget::undoableActionTriggered);
        map->completeItemAtIndex(map->indexForNodeUID("g1"), true);
        QCOMPARE(field("g1b", "completed_dt").toString(), QString("2024-03-01 10:00:00 +0000"));
        QVERIFY(isCompleted("g1") && isCompleted("g1a") && isCompleted("g1a1"));
        QStringList recorded;
        for (const QList<QVariant> &r : records)
            recorded << r.at(0).value<UndoRedoObject *>()->itemUID();
        QCOMPARE(sorted(recorded), sorted({"g1", "g1a", "g1a1"}));
    }

    void reopeningASubtaskReopensItsSupertasks()
    {
        for (const QString &uid : {"g1", "g1a", "g1a1"})
            setField(uid, "completed_dt", "2024-03-01 10:00:00 +0000");
        showProject("pA");
        m_window.map()->toggleCompletedForIndex(m_window.map()->indexForNodeUID("g1a1"));
        QTRY_VERIFY(!isCompleted("g1a1"));
        QVERIFY(!isCompleted("g1a"));
        QVERIFY(!isCompleted("g1"));
    }

    // The list is reloaded while the repeat-template question waits: the
    // answer still completes the right task.
    void repeatTemplateQuestionSurvivesAReload()
    {
        AIActionMapWidget *map = m_window.map();
        m_answers = {0};
        map->toggleCompletedForIndex(map->indexForNodeUID("r1"));
        QTRY_COMPARE(m_dialogs, QStringList{"You are completing a template"});
        QVERIFY(!isCompleted("r1"));
        m_dialogs.clear();
        m_answers = {1};
        m_duringDialog = [this]() { m_window.model()->reloadItems(); };
        map->toggleCompletedForIndex(map->indexForNodeUID("r1"));
        QTRY_COMPARE(m_dialogs, QStringList{"You are completing a template"});
        QTRY_VERIFY(isCompleted("r1"));
        QVERIFY(!isCompleted("t1"));
    }

    // --- deletion ----------------------------------------------------------

    void deleteOneTaskByKey()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy records(map, &AIActionMapWidget::undoableActionTriggered);
        click("t2", Qt::NoModifier);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Backspace);
        QTRY_VERIFY(isDeleted("t2"));
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(records.size(), 1);
        auto *r = records.at(0).at(0).value<UndoRedoObject *>();
        QCOMPARE(r->actionType(), 3);
        QCOMPARE(r->itemUID(), QString("t2"));
        QCOMPARE(r->changedField(), QString("deleted_flag"));
        QCOMPARE(r->oldValue().toString(), QString("0"));
        QCOMPARE(r->newValue().toString(), QString("1"));
        QVERIFY(!r->extraValue().isValid());
        QTRY_VERIFY(!m_window.node("t2"));
    }

    void deleteQuestions_data()
    {
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("subtasks, auto-delete") << QStringList{"g1"} << 1 << "Undeleted subtasks found"
                                               << QStringList{"g1", "g1a", "g1a1", "g1b"};
        QTest::newRow("subtasks, cancel") << QStringList{"g1"} << 0 << "Undeleted subtasks found" << QStringList{};
        QTest::newRow("several, auto-delete") << QStringList{"t1", "g1a"} << 1 << "Delete multiple items"
                                              << QStringList{"t1", "g1a", "g1a1"};
        QTest::newRow("repeat template") << QStringList{"r1"} << 1 << "You are deleting a repeat template"
                                         << QStringList{"r1"};
        QTest::newRow("nothing selected") << QStringList{} << 1 << "No Task Selected" << QStringList{};
    }

    void deleteQuestions()
    {
        QFETCH(QStringList, select);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, deleted);
        for (int i = 0; i < select.size(); ++i)
            click(select.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        m_answers = {answer};
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Delete);
        QTRY_COMPARE(m_dialogs, QStringList{question});
        for (const QString &uid : {"t1", "g1", "g1a", "g1a1", "g1b", "r1"})
            QTRY_COMPARE(isDeleted(uid), deleted.contains(uid));
    }

    // Several selected tasks deleted: their rows leave the list in place
    // (subtrees with them, later rows move up), the list equals a reload,
    // nothing stays selected or counted in the inspector.
    void deleteSeveralInPlace()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy reloads(map, &AIActionMapWidget::itemListNeedsReload);
        const QStringList before = taskRows();
        click("t1", Qt::NoModifier);
        click("g1", Qt::ControlModifier);
        click("r1", Qt::ControlModifier);
        QTRY_COMPARE(markedRows().size(), 3);
        m_answers = {1};
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Delete);
        QTRY_COMPARE(m_dialogs, QStringList{"Delete multiple items"});
        const QStringList gone{"t1", "g1", "g1a", "g1a1", "g1b", "r1"};
        for (const QString &uid : gone)
            QTRY_VERIFY2(isDeleted(uid), qPrintable(uid));
        QStringList expected = before;
        for (const QString &uid : gone)
            expected.removeAll(uid);
        QTRY_COMPARE(taskRows(), expected);
        QCOMPARE(reloads.size(), 0);
        QCOMPARE(map->selectionCount(), 0);
        QVERIFY(markedRows().isEmpty());
        QTRY_COMPARE(m_window.item("mapSideBarRight")->property("selectionCount").toInt(), 0);
        // The rows below moved up into the freed place.
        QQuickItem *first = m_window.node(expected.value(0));
        QQuickItem *second = m_window.node(expected.value(1));
        QVERIFY(first && second);
        QVERIFY(second->y() > first->y() && second->y() - first->y() < 3 * second->height());
        // A reload of the list shows the same rows.
        const QString shown = TaskFixtureText::tree(m_window.model());
        m_window.controller->reloadCurrentProjectSelection();
        QTest::qWait(100);
        QTRY_COMPARE(taskRows(), expected);
        QCOMPARE(TaskFixtureText::tree(m_window.model()), shown);
    }

    void restoreByUID()
    {
        AIActionMapWidget *map = m_window.map();
        QSignalSpy records(map, &AIActionMapWidget::undoableActionTriggered);
        // t5 is in the trash and not on screen; it is restored by uid.
        QVERIFY(isDeleted("t5"));
        map->undeleteItem("t5");
        QTRY_VERIFY(!isDeleted("t5"));
        QCOMPARE(records.size(), 1);
        auto *r = records.at(0).at(0).value<UndoRedoObject *>();
        QCOMPARE(r->itemUID(), QString("t5"));
        QCOMPARE(r->oldValue().toString(), QString("1"));
        QCOMPARE(r->newValue().toString(), QString());
        // No task: nothing recorded.
        map->undeleteItem("no-such-task");
        QTest::qWait(20);
        QCOMPARE(records.size(), 1);
        // A restored subtask comes back at the top level of its project.
        map->deleteItem("g1a1");
        QTRY_VERIFY(isDeleted("g1a1"));
        map->undeleteItem("g1a1");
        QTRY_VERIFY(!isDeleted("g1a1"));
        QVERIFY(field("g1a1", "super_uid").toString().isEmpty());
    }

    // --- the write guard ----------------------------------------------------

    void readOnlyProjectTaskIsNeverWritten()
    {
        AIActionMapWidget *map = m_window.map();
        emit map->projectSelectionChanged("C", "cH");
        QTRY_VERIFY(m_window.node("z1"));
        const QModelIndex row = map->indexForNodeUID("z1");
        QVERIFY(row.isValid());
        QVERIFY(!map->canModifyTask("z1"));
        QVERIFY(!map->makeEditable(row));
        QVERIFY(map->makeEditable(map->indexForNodeUID("t1")));
        const int rows = changeRows("z1");
        map->toggleCompletedForIndex(row);
        map->deleteItem("z1");
        map->completeItem("z1", true);
        map->dataChangedByIndex(row, QString(), "name", "Changed");
        QTest::qWait(30);
        QVERIFY(!isCompleted("z1"));
        QVERIFY(!isDeleted("z1"));
        QCOMPARE(field("z1", "name").toString(), QString("Shared"));
        QCOMPARE(changeRows("z1"), rows);
    }

    void generatedOccurrenceIsStoredBeforeAnEdit()
    {
        AIActionMapWidget *map = m_window.map();
        // Today's next steps (the clock stands at 13 March, 09:00) show the
        // occurrence of r1, daily since 12 March, as a generated row: the
        // template's uid with an occurrence date and no stored instance.
        m_window.controller->goToReviewNextStepsToday();
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        QModelIndex occurrence;
        const auto findOccurrence = [&]() {
            for (const QModelIndex &i : m_window.model()->flatListOfAllIndexes(QModelIndex()))
                if (i.sibling(i.row(), 2).data(Qt::EditRole).toString() == QLatin1String("r1")
                    && !i.sibling(i.row(), 26).data(Qt::EditRole).toString().isEmpty()
                    && i.sibling(i.row(), 25).data(Qt::EditRole).toString().isEmpty())
                    occurrence = i;
            return occurrence.isValid();
        };
        QTRY_VERIFY(findOccurrence());
        const int before = TestDatabase::rowCount("aiitems");
        QSignalSpy counts(map, &AIActionMapWidget::itemCountInListChanged);
        QVERIFY(map->makeEditable(occurrence));
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 1);
        QCOMPARE(occurrence.sibling(occurrence.row(), 25).data(Qt::EditRole).toString(), QString("r1"));
        QCOMPARE(counts.size(), 1);
        // A stored one is editable as it is.
        QVERIFY(map->makeEditable(occurrence));
        QCOMPARE(TestDatabase::rowCount("aiitems"), before + 1);
    }

    // Three rows picked with Ctrl, the inspector open, a collapsed task.
    void screenshot()
    {
        AIActionMapWidget *map = m_window.map();
        preferencesHandler()->setIntForSettings("itemUIAutoshowInspector", 1);
        click("g1", Qt::NoModifier);
        focusTheList();
        QTest::keyClick(m_window.root, Qt::Key_Minus);
        click("t1", Qt::ControlModifier);
        click("t2", Qt::ControlModifier);
        QTRY_COMPARE(markedRows().size(), 3);
        QTRY_VERIFY(map->isTaskInspectorVisible());
        QTest::qWait(100);
        const QImage image = m_window.root->grabWindow();
        if (!image.isNull())
            image.save("mapselection.png");
    }

private:
    void showProject(const QString &uid)
    {
        m_window.controller->goToProject(uid);
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), uid);
        m_window.dock()->viewAsList();
        QTest::qWait(50);
    }

    void focusTheList()
    {
        m_window.root->requestActivate();
        QQuickItem *container = m_window.item("mapContainer");
        QVERIFY(container);
        container->forceActiveFocus();
        QTRY_VERIFY(container->hasActiveFocus());
    }

    void click(const QString &uid, Qt::KeyboardModifiers modifiers)
    {
        QPointF p;
        if (uid.isEmpty()) {
            // Left of the first task row, inside the work area.
            QQuickItem *container = m_window.item("mapContainer");
            QQuickItem *first = m_window.map()->nodeForUID("t1");
            QVERIFY(first && first->x() >= 6);
            m_window.map()->ensureVisible(first);
            p = container->mapToScene(QPointF(first->x() / 2, first->y() + first->height() / 2));
        } else {
            QQuickItem *node = m_window.map()->nodeForUID(uid);
            QVERIFY2(node, qPrintable(uid));
            m_window.map()->ensureVisible(node);
            // On the title: left of the context pills at a row's end, and in
            // a card's first line (its pills and dates stand below the title).
            const qreal scale = node->property("pixelScaleFactor").toReal();
            p = node->mapToScene(QPointF(qMin(node->width() / 2, 70.0 * scale), qMin(node->height() / 2, 14.0 * scale)));
        }
        QTest::mouseClick(m_window.root, Qt::LeftButton, modifiers, p.toPoint());
        QTest::qWait(5);
    }

    // The task rows of the work area in node order.
    QStringList taskRows() const
    {
        QStringList out;
        for (QQuickItem *n : m_window.map()->nodes()) {
            const QString uid = n->property("itemUID").toString();
            if (AIActionMapWidgetTestAccess::selection(m_window.map())->nodePosition(n) > 0 && !uid.startsWith("INTERNAL"))
                out << uid;
        }
        return out;
    }

    QStringList taskRange(const QString &a, const QString &b) const
    {
        const QStringList rows = taskRows();
        const int i = rows.indexOf(a), j = rows.indexOf(b);
        return rows.mid(qMin(i, j), qAbs(i - j) + 1);
    }

    QStringList markedRows() const
    {
        QStringList out;
        for (QQuickItem *n : m_window.map()->nodes())
            if (n->property("isSelected").toBool())
                out << n->property("itemUID").toString();
        return sorted(out);
    }

    static QStringList tasksOnly(QStringList list)
    {
        list.erase(std::remove_if(list.begin(), list.end(), [](const QString &u) { return u.startsWith("INTERNAL"); }),
                   list.end());
        return list;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    QList<int> m_answers;
    std::function<void()> m_duringDialog;
};

QUENMARK_TEST_MAIN(TestMapSelection)
#include "tst_mapselection.moc"
