// The menu bar's commands as a user gives them to the main window. The
// Edit and File commands by their keys in each view and selection: a key
// triggers its command exactly when the menu shows it enabled, an enabled
// command does its work on the right tasks (read back from the library
// file), a disabled one does nothing, and Undo after a delete brings the
// task back; a key right after a command meets the state it left. While a
// title is edited the text keys and the Edit menu's text commands go to
// the title. The Actions menu's bulk commands leave read-only shared tasks
// alone. After Escape closed a menu or a popover, one click on a menu
// title opens its menu.
#include "MainWindowHarness.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSqlQuery>
#include <QStyleHints>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

using MW = MainWindowQMLIntegrated;

// The stored tasks: uid -> name, project, parent, deleted, completed.
using Tasks = QMap<QString, QVariantList>;

Tasks storedTasks()
{
    Tasks tasks;
    QSqlQuery query(master());
    query.exec(QStringLiteral("select uid, name, aiprojects_uid, super_uid, deleted_flag, completed_dt from aiitems"));
    while (query.next())
        tasks.insert(query.value(0).toString(), {query.value(1), query.value(2), query.value(3), query.value(4),
                                                query.value(5)});
    return tasks;
}

QString describe(const Tasks &tasks, const QString &uid)
{
    QStringList parts;
    for (const QVariant &v : tasks.value(uid))
        parts << (v.isNull() ? QStringLiteral("null") : v.toString());
    return uid + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Puts the stored tasks back as they were (rows a command added go).
void restoreTasks(const Tasks &before)
{
    const Tasks now = storedTasks();
    QSqlQuery query(master());
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        if (!before.contains(it.key())) {
            query.prepare(QStringLiteral("delete from aiitems where uid = ?"));
            query.addBindValue(it.key());
            query.exec();
        } else if (before.value(it.key()) != it.value()) {
            const QVariantList &v = before.value(it.key());
            query.prepare(QStringLiteral("update aiitems set name = ?, aiprojects_uid = ?, super_uid = ?, "
                                         "deleted_flag = ?, completed_dt = ? where uid = ?"));
            for (const QVariant &value : v)
                query.addBindValue(value);
            query.addBindValue(it.key());
            query.exec();
        }
    }
}

struct Command
{
    MW::MenuCommand id;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const QList<Command> kCommands = {
    {MW::CmdAddTaskAutoLevel, Qt::Key_L, Qt::ControlModifier},
    {MW::CmdAddTaskSublevel, Qt::Key_N, Qt::ControlModifier},
    {MW::CmdAddTaskCurrentLevel, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier},
    {MW::CmdAddTaskTopLevel, Qt::Key_Plus, Qt::ControlModifier},
    {MW::CmdPasteAsTask, Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier},
    {MW::CmdDuplicate, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier},
    {MW::CmdDelete, Qt::Key_Delete, Qt::NoModifier},
    {MW::CmdSelectAll, Qt::Key_A, Qt::ControlModifier},
    {MW::CmdDeselect, Qt::Key_D, Qt::ControlModifier},
    {MW::CmdCut, Qt::Key_X, Qt::ControlModifier},
    {MW::CmdCopy, Qt::Key_C, Qt::ControlModifier},
    {MW::CmdPaste, Qt::Key_V, Qt::ControlModifier},
};
} // namespace

class TestMenuKeys : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    int m_dialogs = 0;
    QStringList m_dialogTitles;

    // The visible item that shows a task (a row, a node, a card).
    QQuickItem *taskItem(const QString &uid, QQuickItem *item = nullptr) const
    {
        if (!item)
            item = m_window.root->contentItem();
        if (!item->isVisible())
            return nullptr;
        const QVariant level = item->property("_itemLevel");
        if (item->property("itemUID").toString() == uid && item->width() > 0 && item->isEnabled()
            && (!level.isValid() || level.toInt() >= 1))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = taskItem(uid, child))
                return found;
        return nullptr;
    }

    // The menu of the menu bar with that title, and its title in the bar.
    QObject *barMenu(const QString &title) const { return barChild<QObject>("QQuickMenu", "title", title); }
    QQuickItem *barTitle(const QString &title) const { return barChild<QQuickItem>("QQuickMenuBarItem", "text", title); }
    template <typename T>
    T *barChild(const char *type, const char *property, const QString &title) const
    {
        QObject *bar = m_window.root->findChild<QObject *>("mainMenuBar");
        for (T *child : bar ? bar->findChildren<T *>() : QList<T *>())
            if (child->inherits(type) && child->property(property).toString() == title)
                return child;
        return nullptr;
    }

    // Opens a menu of the menu bar as a click on its title does.
    bool openMenu(const QString &title)
    {
        QObject *menu = barMenu(title);
        if (!menu || !m_window.settleFocus())
            return false;
        QMetaObject::invokeMethod(menu, "open");
        const bool opened = QTest::qWaitFor([menu]() { return menu->property("opened").toBool(); }, 5000);
        // (its entries are laid out after it opened)
        QTest::qWait(50);
        return opened;
    }

    // Moves the pointer onto an item and clicks it there, as a user does.
    void clickOn(QQuickItem *item)
    {
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseMove(m_window.root, at);
        QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    // Clicks the entry of an open menu that shows the command's action.
    bool clickEntry(MW::MenuCommand command)
    {
        QAction *action = m_window.controller->menuAction(command);
        for (QObject *o : m_window.root->findChildren<QObject *>()) {
            auto *item = qobject_cast<QQuickItem *>(o);
            if (!item || !item->inherits("QQuickMenuItem") || item->property("qaction").value<QObject *>() != action)
                continue;
            if (!item->isVisible() || !item->isEnabled())
                return false;
            QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier,
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            QTest::qWait(50);
            return true;
        }
        return false;
    }

    // Shows a list in a view style and makes a selection in it.
    bool show(const QString &list, int style, const QString &selection)
    {
        AIActionMapWidget *map = m_window.map();
        if (map->isEditing())
            map->endEdit(false);
        if (list == QLatin1String("dashboard"))
            m_window.controller->goToProjectDashboard();
        else if (list == QLatin1String("trash"))
            m_window.controller->goToTrash();
        else if (list == QLatin1String("inbox"))
            m_window.controller->goToInbox();
        else
            m_window.controller->goToProject(list);
        if (list != QLatin1String("dashboard"))
            map->setMapStyle(AIActionMapWidget::XA_MapStyles(style), true);
        if (!QTest::qWaitFor([&]() { return int(map->mapStyle()) == style; }, 60000))
            return false;
        QTest::qWait(20);
        if (!m_window.settleFocus())
            return false;
        m_window.dock()->deselectAll();
        QCoreApplication::processEvents();
        // Tasks are chosen as a user does: a click on the task, Shift+Down
        // for a second one.
        QString first;
        if (selection == QLatin1String("subtask"))
            first = QStringLiteral("s8a");
        else if (selection != QLatin1String("none"))
            for (const QString &uid : m_window.model()->getItemsUIDListForModel())
                if (taskItem(uid)) {
                    first = uid;
                    break;
                }
        if (selection != QLatin1String("none")) {
            QQuickItem *node = taskItem(first);
            if (!node)
                return false;
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier,
                              node->mapToScene(QPointF(qMin(node->width() / 2, 60.0), node->height() / 2)).toPoint());
            QTest::qWait(30);
            if (!QTest::qWaitFor([&]() { return m_window.map()->selectionCount() == 1; }, 5000))
                return false;
            if (selection == QLatin1String("two")) {
                QTest::keyClick(m_window.root, Qt::Key_Down, Qt::ShiftModifier);
                QTest::qWait(30);
            }
        }
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &title, const QStringList &) {
            ++m_dialogs;
            m_dialogTitles << title;
            return 1;
        });
        // Controls follow the pointer as on a desktop (the offscreen
        // platform turns hover off).
        QGuiApplication::styleHints()->setUseHoverEffects(true);
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        // A subtask in the inbox.
        LibraryFixture::task(master(), "s8a", "GLOBAL INBOX", {{"name", "Sub of t8"}, {"super_uid", "t8"}});
        // A project without tasks.
        LibraryFixture::project(master(), "pEmpty", "Empty", LibraryFixture::null());
        // Tasks in the shared project the user may only read.
        LibraryFixture::task(master(), "z1", "sZ", {{"name", "Shared one"}});
        LibraryFixture::task(master(), "z2", "sZ", {{"name", "Shared two"}});
    }

    void cleanupTestCase()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    void keysDoWhatTheMenuShows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("selection");
        const QList<QPair<QString, int>> views = {{"list", AIActionMapWidget::XA_MapStyle_Tree},
                                                  {"mind map", AIActionMapWidget::XA_MapStyle_LRDiagram},
                                                  {"work breakdown", AIActionMapWidget::XA_MapStyle_WBS},
                                                  {"board", AIActionMapWidget::XA_MapStyle_KANBAN},
                                                  {"matrix", AIActionMapWidget::XA_MapStyle_Eisenhower}};
        // The diagrams select like the list: one selection each.
        for (const auto &view : views)
            for (const QString &selection : {"none", "one", "two", "subtask"})
                if (view.first == "list" || view.first == "board" || view.first == "matrix" || selection == "one")
                    QTest::newRow(qPrintable(view.first + ", inbox, " + selection)) << "inbox" << view.second << selection;
        for (const QString &selection : {"none", "one"}) {
            QTest::newRow(qPrintable("list, trash, " + selection)) << "trash" << int(AIActionMapWidget::XA_MapStyle_Tree) << selection;
            QTest::newRow(qPrintable("list, read-only, " + selection)) << "sZ" << int(AIActionMapWidget::XA_MapStyle_Tree) << selection;
            if (selection == QLatin1String("one"))
                QTest::newRow("list, project, one") << "pA" << int(AIActionMapWidget::XA_MapStyle_Tree) << selection;
        }
        QTest::newRow("list, empty project, none") << "pEmpty" << int(AIActionMapWidget::XA_MapStyle_Tree) << "none";
        QTest::newRow("board, empty project, none") << "pEmpty" << int(AIActionMapWidget::XA_MapStyle_KANBAN) << "none";
        QTest::newRow("dashboard, none") << "dashboard" << int(AIActionMapWidget::XA_MapStyle_Dashboard) << "none";
    }

    void keysDoWhatTheMenuShows()
    {
        QFETCH(QString, list);
        QFETCH(int, style);
        QFETCH(QString, selection);
        QStringList failures;
        QGuiApplication::clipboard()->setText(QStringLiteral("Clip text"));
        for (const Command &command : kCommands) {
            QVERIFY(show(list, style, selection));
            QAction *action = m_window.controller->menuAction(command.id);
            const QString name = action->text();
            const bool keyEnabled = action->isEnabled();
            // The Edit menu refreshes its entries as it opens.
            m_window.controller->updateMenuEdit();
            const bool menuEnabled = action->isEnabled();
            if (keyEnabled != menuEnabled)
                failures << QStringLiteral("%1: key meets %2, menu shows %3").arg(name).arg(keyEnabled).arg(menuEnabled);
            const QStringList selected = m_window.map()->selectedUIDs();
            const int selectedCount = m_window.map()->selectionCount();
            const Tasks before = storedTasks();
            m_dialogs = 0;
            m_dialogTitles.clear();
            int triggered = 0;
            const QMetaObject::Connection counting =
                connect(action, &QAction::triggered, this, [&triggered]() { ++triggered; });
            QTest::keyClick(m_window.root, command.key, command.modifiers);
            QTest::qWait(80);
            disconnect(counting);
            const Tasks after = storedTasks();
            if ((triggered > 0) != menuEnabled)
                failures << QStringLiteral("%1: the menu shows %2, the key triggered it %3 times").arg(name).arg(menuEnabled).arg(triggered);
            QStringList added, changed;
            for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
                if (!before.contains(it.key()))
                    added << describe(after, it.key());
                else if (before.value(it.key()) != it.value())
                    changed << describe(before, it.key()) + "->" + describe(after, it.key());
            }
            for (auto it = before.constBegin(); it != before.constEnd(); ++it)
                if (!after.contains(it.key()))
                    changed << describe(before, it.key()) + "->gone";
            const QString seen = QStringLiteral("%1 [enabled %2, %3 selected %4]: added %5 changed %6 dialogs %7 %9 selection now %8")
                                     .arg(name).arg(menuEnabled).arg(selectedCount).arg(selected.join(','))
                                     .arg(added.join(' ')).arg(changed.join(' ')).arg(m_dialogs)
                                     .arg(m_window.map()->selectionCount()).arg(m_dialogTitles.join('/'));
            const bool didSomething = !added.isEmpty() || !changed.isEmpty() || m_dialogs > 0;
            // A disabled command's key does nothing; only Delete with no task
            // selected reaches the work area, which says that none is.
            const bool workAreaDelete = command.id == MW::CmdDelete && selectedCount == 0 && added.isEmpty()
                                        && changed.isEmpty() && m_dialogs == 1;
            if (!menuEnabled && didSomething && !workAreaDelete)
                failures << QStringLiteral("disabled but acted: ") + seen;
            // An enabled command does its work.
            if (menuEnabled) {
                bool done = true;
                switch (command.id) {
                case MW::CmdAddTaskAutoLevel:
                case MW::CmdAddTaskSublevel:
                case MW::CmdAddTaskCurrentLevel:
                case MW::CmdAddTaskTopLevel:
                    done = added.size() == 1 && changed.isEmpty();
                    break;
                case MW::CmdPasteAsTask:
                    done = added.size() == 1 && changed.isEmpty() && added.first().contains("(PASTED: Clip text,");
                    break;
                case MW::CmdDuplicate:
                    // Two or more selected tasks are not copied.
                    done = selectedCount != 1
                           || (added.size() == 1 && changed.isEmpty()
                               && added.first().contains("(" + before.value(selected.value(0)).value(0).toString() + ","));
                    break;
                case MW::CmdDelete:
                    // (A task in the trash stays there.)
                    done = selectedCount == 0 || list == QLatin1String("trash")
                           || (added.isEmpty() && changed.size() >= selected.size()
                               && after.value(selected.value(0)).value(3).toInt() == 1);
                    break;
                case MW::CmdDeselect:
                    done = m_window.map()->selectionCount() == 0;
                    break;
                default:
                    done = added.isEmpty() && changed.isEmpty();
                    break;
                }
                if (!done)
                    failures << QStringLiteral("enabled, not done: ") + seen;
            }
            // Undo after a delete brings the tasks back.
            // (Several tasks go after a question that says it cannot be undone.)
            if (command.id == MW::CmdDelete && !changed.isEmpty() && selectedCount == 1) {
                const int undoable = m_window.controller->menuAction(MW::CmdUndo)->isEnabled();
                QTest::keyClick(m_window.root, Qt::Key_Z, Qt::ControlModifier);
                QTest::qWait(150);
                if (storedTasks() != before)
                    failures << QStringLiteral("undo (enabled %1) did not bring back: ").arg(undoable) + seen;
            }
            restoreTasks(before);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // A key given right after a command meets the state the command left
    // (a task the command selected, or none left selected), not the state
    // of before it.
    void keyAfterACommand_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("addedNames");
        QTest::addColumn<int>("dialogs");
        // Paste as Task selects the new card; Duplicate copies it.
        QTest::newRow("board, paste as task, duplicate")
            << int(AIActionMapWidget::XA_MapStyle_KANBAN) << "none" << int(MW::CmdPasteAsTask) << int(MW::CmdDuplicate)
            << QStringList{"PASTED: Clip text", "PASTED: Clip text"} << 0;
        // Two tasks deleted: none is selected, Duplicate is off.
        QTest::newRow("list, delete two, duplicate")
            << int(AIActionMapWidget::XA_MapStyle_Tree) << "two" << int(MW::CmdDelete) << int(MW::CmdDuplicate)
            << QStringList() << 1;
    }

    void keyAfterACommand()
    {
        QFETCH(int, style);
        QFETCH(QString, selection);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, addedNames);
        QFETCH(int, dialogs);
        QGuiApplication::clipboard()->setText(QStringLiteral("Clip text"));
        QVERIFY(show("inbox", style, selection));
        const Tasks before = storedTasks();
        m_dialogs = 0;
        for (int command : {first, second}) {
            for (const Command &c : kCommands)
                if (c.id == command)
                    QTest::keyClick(m_window.root, c.key, c.modifiers);
            QTest::qWait(100);
        }
        QStringList added;
        const Tasks after = storedTasks();
        for (auto it = after.constBegin(); it != after.constEnd(); ++it)
            if (!before.contains(it.key()))
                added << it.value().value(0).toString();
        restoreTasks(before);
        QCOMPARE(added, addedNames);
        QCOMPARE(m_dialogs, dialogs);
    }

    // While a task's title is edited inline, the text keys and the Edit
    // menu's text commands go to the title: typing, Select All, Copy,
    // Paste and Undo change the text, not the tasks.
    void editedTitleTakesTheTextCommands()
    {
        QVERIFY(show("inbox", AIActionMapWidget::XA_MapStyle_Tree, "one"));
        AIActionMapWidget *map = m_window.map();
        const QString uid = map->currentUID();
        const Tasks before = storedTasks();
        const int undoRecords = m_window.controller->menuAction(MW::CmdUndo)->isEnabled();
        QTest::keyClick(m_window.root, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(map->isEditing(), 60000);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = m_window.root->activeFocusItem())
                                     && editor->objectName() == QLatin1String("inlineTitleEditor"), 60000);
        const QString title = editor->property("text").toString();
        QTest::keyClick(m_window.root, Qt::Key_End);
        for (const char c : QByteArray(" more"))
            QTest::keyClick(m_window.root, c);
        QCOMPARE(editor->property("text").toString(), title + " more");
        // Select All selects the title, not the tasks.
        QTest::keyClick(m_window.root, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor->property("selectedText").toString(), title + " more");
        QCOMPARE(map->selectionCount(), 1);
        m_window.controller->updateMenuEdit();
        QVERIFY(m_window.controller->menuAction(MW::CmdCopy)->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(m_window.root, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), title + " more");
        // Delete removes the selected text; the task stays.
        QTest::keyClick(m_window.root, Qt::Key_Delete);
        QTest::qWait(50);
        QCOMPARE(editor->property("text").toString(), QString());
        QTest::keyClick(m_window.root, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->property("text").toString(), title + " more");
        QTest::keyClick(m_window.root, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(editor->property("text").toString(), QString());
        QVERIFY(map->isEditing());
        // The same commands from the Edit menu while the title is edited.
        editor->setProperty("text", QStringLiteral("Menu text"));
        QMetaObject::invokeMethod(editor, "selectAll");
        QGuiApplication::clipboard()->clear();
        QVERIFY(openMenu("&Edit"));
        QVERIFY2(map->isEditing(), "the open menu ended the edit");
        QVERIFY(clickEntry(MW::CmdCopy));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("Menu text"), 5000);
        QVERIFY(map->isEditing());
        QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 0), Q_ARG(int, 4));
        QVERIFY(openMenu("&Edit"));
        QVERIFY(clickEntry(MW::CmdCut));
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), QStringLiteral(" text"), 5000);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Menu"));
        QVERIFY(openMenu("&Edit"));
        QVERIFY(clickEntry(MW::CmdPaste));
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), QStringLiteral("Menu text"), 5000);
        QVERIFY(openMenu("&Edit"));
        QVERIFY(clickEntry(MW::CmdUndo));
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("text").toString(), QStringLiteral(" text"), 5000);
        QVERIFY(openMenu("&Edit"));
        QVERIFY(clickEntry(MW::CmdSelectAll));
        QTRY_COMPARE_WITH_TIMEOUT(editor->property("selectedText").toString(), QStringLiteral(" text"), 5000);
        QTest::qWait(50);
        QCOMPARE(map->selectionCount(), 1);
        QVERIFY(map->isEditing());
        // Escape ends the edit and drops the typing; the text commands
        // are off again (no undo record was made).
        QTest::keyClick(m_window.root, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!map->isEditing(), 60000);
        QTest::qWait(100);
        QCOMPARE(storedTasks(), before);
        QCOMPARE(int(m_window.controller->menuAction(MW::CmdUndo)->isEnabled()), undoRecords);
        QVERIFY(!m_window.controller->menuAction(MW::CmdCut)->isEnabled());
        QVERIFY(!m_window.controller->menuAction(MW::CmdCopy)->isEnabled());
        restoreTasks(before);
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // Actions > Move all Completed to Trash, Move all Overdue to Today and
    // Empty Trash, chosen in the menu and confirmed: the user's own tasks
    // change, the tasks of a shared project the user may only read stay as
    // they are.
    void actionsMenuLeavesReadOnlyTasks()
    {
        QVERIFY(show("inbox", AIActionMapWidget::XA_MapStyle_Tree, "none"));
        const QString past = QStringLiteral("2024-03-10 08:00:00 +0000");
        LibraryFixture::task(master(), "zc", "sZ", {{"name", "Shared done"}, {"completed_dt", past}});
        LibraryFixture::task(master(), "zo", "sZ", {{"name", "Shared overdue"}, {"review_dt", past}});
        LibraryFixture::task(master(), "oc", "pA", {{"name", "Own done"}, {"completed_dt", past}});
        LibraryFixture::task(master(), "oo", "pA", {{"name", "Own overdue"}, {"review_dt", past}});
        // The owner of the shared project put one of its tasks in the trash.
        LibraryFixture::task(master(), "zt", "sZ", {{"name", "Shared trashed"}, {"deleted_flag", 1}});
        const auto value = [](const QString &column, const QString &uid) {
            QSqlQuery query(master());
            query.prepare(QStringLiteral("select %1 from aiitems where uid = ?").arg(column));
            query.addBindValue(uid);
            return query.exec() && query.next() ? query.value(0) : QVariant();
        };
        m_dialogTitles.clear();
        QVERIFY(openMenu("&Actions"));
        QVERIFY(clickEntry(MW::CmdMoveCompletedToTrash));
        QTRY_COMPARE_WITH_TIMEOUT(value("deleted_flag", "oc").toInt(), 1, 60000);
        QCOMPARE(m_dialogTitles.size(), 1);
        QCOMPARE(value("deleted_flag", "t3").toInt(), 1);
        QCOMPARE(value("deleted_flag", "zc").toInt(), 0);
        QVERIFY(openMenu("&Actions"));
        QVERIFY(clickEntry(MW::CmdMoveOverdueToToday));
        QTRY_VERIFY_WITH_TIMEOUT(value("review_dt", "oo").toString() != past, 60000);
        QCOMPARE(value("review_dt", "zo").toString(), past);
        // Empty Trash purges the user's own tasks only.
        QVERIFY(openMenu("&Actions"));
        QVERIFY(clickEntry(MW::CmdEmptyTrash));
        QTRY_COMPARE_WITH_TIMEOUT(value("deleted_flag", "oc").toInt(), 2, 60000);
        QCOMPARE(value("deleted_flag", "t5").toInt(), 2);
        QCOMPARE(value("deleted_flag", "zt").toInt(), 1);
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // After Escape closed a menu of the menu bar (the pointer resting on its
    // title) or a popover of the ribbon, one click on a menu title opens
    // that menu: the same title, another one, after a popover alone and
    // after a popover that followed a menu. Steps: menu titles, or a
    // ribbon button and the object name of the popover it opens.
    void titleClickAfterEscapeOpensItsMenu_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        const QString zoom = QStringLiteral("ribbonZoomButton>actionBarViewScalePicker");
        QTest::newRow("same title") << QStringList{"&File"} << "&File";
        QTest::newRow("another title") << QStringList{"&File"} << "&Edit";
        QTest::newRow("twice") << QStringList{"&View", "&View"} << "&View";
        QTest::newRow("popover") << QStringList{zoom} << "&File";
        QTest::newRow("menu then popover") << QStringList{"&Edit", zoom} << "&Edit";
    }

    void titleClickAfterEscapeOpensItsMenu()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QVERIFY(show("inbox", AIActionMapWidget::XA_MapStyle_Tree, "none"));
        const auto isOpen = [](QObject *popup) { return popup && popup->property("opened").toBool(); };
        for (const QString &step : steps) {
            QObject *popup = nullptr;
            if (step.contains(QLatin1Char('>'))) {
                QQuickItem *button = m_window.item(qPrintable(step.section(QLatin1Char('>'), 0, 0)));
                QVERIFY(button && button->isVisible());
                clickOn(button);
                QTRY_VERIFY_WITH_TIMEOUT(
                    isOpen(popup = m_window.root->findChild<QObject *>(step.section(QLatin1Char('>'), 1))), 60000);
            } else {
                QQuickItem *item = barTitle(step);
                QVERIFY(item);
                clickOn(item);
                popup = barMenu(step);
                QTRY_VERIFY2_WITH_TIMEOUT(isOpen(popup), qPrintable(step + " did not open"), 60000);
            }
            QTest::keyClick(m_window.root, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!popup->property("visible").toBool(), 60000);
        }
        // One click on the title: its menu opens, and it alone.
        QQuickItem *item = barTitle(title);
        QVERIFY(item);
        clickOn(item);
        QObject *menu = barMenu(title);
        QTRY_VERIFY2_WITH_TIMEOUT(isOpen(menu), qPrintable(title + " did not open"), 60000);
        QTest::qWait(50);
        QVERIFY(isOpen(menu));
        for (const QString &other : {"&File", "&Edit", "&View", "&Actions"})
            QVERIFY2(other == title || !barMenu(other)->property("visible").toBool(), qPrintable(other));
        // A second click on the title closes it again.
        clickOn(item);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 60000);
        QTest::qWait(50);
        QVERIFY(!menu->property("visible").toBool());
        QTest::mouseMove(m_window.root, QPoint(m_window.root->width() / 2, m_window.root->height() / 2));
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // The toolbar's items follow the state of the commands they stand for
    // without a click (its timer sees their answers change), both ways.
    void toolbarFollowsTheCommandsWithoutAClick()
    {
        QQuickItem *add = m_window.item("toolbarAddAction");
        QVERIFY(add);
        QAction *action = m_window.controller->menuAction(MW::CmdAddAction);
        const bool before = action->isEnabled();
        QTRY_COMPARE_WITH_TIMEOUT(add->isEnabled(), before, 60000);
        action->setEnabled(!before);
        QTRY_COMPARE_WITH_TIMEOUT(add->isEnabled(), !before, 60000);
        action->setEnabled(before);
        QTRY_COMPARE_WITH_TIMEOUT(add->isEnabled(), before, 60000);
    }
};

QUENMARK_TEST_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
