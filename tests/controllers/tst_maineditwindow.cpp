// The main window's commands on the real window and the library fixture,
// where they need a selection, an inline edit or a shown list: duplicate,
// delete, convert to project, the AID filter items, the sort order, the
// quick-add target of the shown list, and the preferences (opened at a
// section; their signals applying the settings again).
#include "MainWindowHarness.h"
#include "controllers/mainwindow/MainWindowDesktop.h"

#include "core/UndoRedoObject.h"
#include "ui/AIQuickAddInspector.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>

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

int taskCount()
{
    return TestDatabase::rowCount("aiitems");
}

QString newestTaskUID()
{
    QSqlQuery query("select uid from aiitems order by id desc limit 1", QSqlDatabase::database("MASTER"));
    return query.next() ? query.value(0).toString() : QString();
}

int projectsNamed(const QString &name)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare("select count(*) from aiprojects where name = ?");
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}
} // namespace

class TestMainEditWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<ActionModel *>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.value(1);
            m_informative << texts.value(2);
            return m_answer;
        });
    }

    void init()
    {
        m_dialogs.clear();
        m_informative.clear();
        m_answer = 1;
        QVERIFY(m_window.open());
        QTRY_COMPARE(m_window.rowTexts().size(), 2);
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Duplicate: nothing selected says so, two selected do nothing, one
    // selected makes a copy beside it and edits its title in place.
    void duplicateBySelection()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        const int before = taskCount();
        m_window.map()->deselectAll(QString());
        QVERIFY(c->duplicate());
        QTRY_COMPARE(m_dialogs, QStringList{"No Task Selected"});
        QCOMPARE(taskCount(), before);

        m_dialogs.clear();
        selectRows({"t7", "t8"});
        QCOMPARE(m_window.map()->selectionCount(), 2);
        c->duplicate();
        runDeferredCommands();
        QCOMPARE(taskCount(), before);
        QVERIFY(m_dialogs.isEmpty());

        selectRows({"t7"});
        c->duplicate();
        QTRY_COMPARE(taskCount(), before + 1);
        const QString copy = newestTaskUID();
        QVERIFY(copy != "t7");
        QCOMPARE(field(copy, "name").toString(), QStringLiteral("Task t7"));
        QCOMPARE(field(copy, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QCOMPARE(field(copy, "review_dt").toString(), field("t7", "review_dt").toString());
        QTRY_COMPARE(m_window.map()->currentUID(), copy);
        QCOMPARE(m_window.map()->editingUID(), copy);
        QTRY_COMPARE(m_window.rowTexts().size(), 3);
        QVERIFY(m_dialogs.isEmpty());
    }

    // The plain form copies without an inline edit (the title is edited in
    // the inspector instead).
    void duplicatePlainEditsNoRow()
    {
        selectRows({"t8"});
        const int before = taskCount();
        m_window.controller->duplicatePlain(false);
        QTRY_COMPARE(taskCount(), before + 1);
        const QString copy = newestTaskUID();
        QTRY_COMPARE(m_window.map()->currentUID(), copy);
        QVERIFY(m_window.map()->editingUID().isEmpty());
    }

    // Delete while a title is edited keeps the task (the text is selected
    // instead); with one row it deletes with an undo record; with none it
    // does nothing.
    void deleteBySelectionAndEdit()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        // Nothing selected: nothing to delete, nothing to say.
        m_window.map()->deselectAll(QString());
        c->deleteItem();
        runDeferredCommands();
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join("|")));
        QCOMPARE(field("t7", "deleted_flag").toInt(), 0);

        selectRows({"t7"});
        m_window.map()->edit();
        QCOMPARE(m_window.map()->editingUID(), QStringLiteral("t7"));
        QQuickItem *editor = titleEditor();
        QVERIFY(editor);
        QMetaObject::invokeMethod(editor, "deselect");
        c->deleteItem();
        runDeferredCommands();
        QCOMPARE(field("t7", "deleted_flag").toInt(), 0);
        QCOMPARE(m_window.map()->editingUID(), QStringLiteral("t7"));
        QCOMPARE(editor->property("selectedText").toString(), QStringLiteral("Task t7"));
        QVERIFY(m_dialogs.isEmpty());
        m_window.map()->endEdit(true);
        QTRY_VERIFY(m_window.map()->editingUID().isEmpty());

        selectRows({"t8"});
        c->deleteItem();
        QTRY_COMPARE(field("t8", "deleted_flag").toInt(), 1);
        QCOMPARE(c->undoList().last()->actionType(), 3);

    }

    // Delete with a current task but no selected row asks the user to
    // select one and deletes nothing; so does the work area's Delete key
    // with nothing selected. A selected row is deleted without it.
    void deleteAsksForASelectedTask()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        const QString ask = QStringLiteral("Select a task before pressing delete to remove it.");
        QItemSelectionModel *selection = m_window.map()->selectionModelForCurrentPanel();
        QVERIFY(selection);
        m_window.map()->deselectAll(QString());
        // One cell of t7, not its whole row: a current task, no selected row.
        selection->setCurrentIndex(m_window.model()->indexForUID("t7", QString()), QItemSelectionModel::Select);
        QVERIFY(m_window.dock()->currentIndex().isValid());
        QCOMPARE(m_window.dock()->selectedRows().size(), 0);
        c->deleteItem();
        QTRY_COMPARE(m_dialogs, QStringList{"No Task Selected"});
        QCOMPARE(m_informative, QStringList{ask});
        QCOMPARE(field("t7", "deleted_flag").toInt(), 0);
        QCOMPARE(c->undoList().size(), 0);

        // The Delete key of the work area with nothing selected.
        m_dialogs.clear();
        m_informative.clear();
        m_window.map()->deselectAll(QString());
        m_window.map()->keysDeletePressed();
        QTRY_COMPARE(m_dialogs, QStringList{"No Task Selected"});
        QCOMPARE(m_informative, QStringList{ask});
        QCOMPARE(field("t7", "deleted_flag").toInt(), 0);
        QCOMPARE(field("t8", "deleted_flag").toInt(), 0);

        // A selected row: deleted, no such question.
        m_dialogs.clear();
        m_informative.clear();
        selectRows({"t7"});
        c->deleteItem();
        QTRY_COMPARE(field("t7", "deleted_flag").toInt(), 1);
        QVERIFY(!m_informative.contains(ask));
    }

    // Cut, copy, paste and select all work on the title being edited, and
    // change nothing outside an edit.
    void textCommandsOnTheEditedTitle()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("outside"));
        selectRows({"t7"});
        c->cut();
        c->copy();
        c->paste();
        QCOMPARE(clipboard->text(), QStringLiteral("outside"));
        QCOMPARE(field("t7", "name").toString(), QStringLiteral("Task t7"));

        m_window.map()->edit();
        QQuickItem *editor = titleEditor();
        QVERIFY(editor);
        QMetaObject::invokeMethod(editor, "deselect");
        QVERIFY(!m_window.map()->hasSelectedText());
        c->selectAll();
        QCOMPARE(editor->property("selectedText").toString(), QStringLiteral("Task t7"));
        QVERIFY(m_window.map()->hasSelectedText());
        c->copy();
        QCOMPARE(clipboard->text(), QStringLiteral("Task t7"));
        c->cut();
        QCOMPARE(editor->property("text").toString(), QString());
        QVERIFY(m_window.map()->isUndoTextAvailable());
        clipboard->setText(QStringLiteral("Pasted title"));
        c->paste();
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Pasted title"));
        // The Edit menu follows the editor.
        c->updateMenuEdit();
        QVERIFY(c->menuAction(MainWindowQMLIntegrated::CmdUndo)->isEnabled());
        QVERIFY(!c->menuAction(MainWindowQMLIntegrated::CmdCut)->isEnabled());
        c->selectAll();
        c->updateMenuEdit();
        QVERIFY(c->menuAction(MainWindowQMLIntegrated::CmdCut)->isEnabled());
        QVERIFY(c->menuAction(MainWindowQMLIntegrated::CmdCopy)->isEnabled());
    }

    // Convert from the menu takes the selected task; a task of a shared
    // project the user may only read is refused by every way in.
    void convertSelectedAndReadOnly()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        selectRows({"t7"});
        c->menuAction(MainWindowQMLIntegrated::CmdConvertToProject)->setEnabled(true);
        c->menuAction(MainWindowQMLIntegrated::CmdConvertToProject)->trigger();
        QTRY_COMPARE(m_dialogs, QStringList{"Convert Task to Project"});
        QCOMPARE(projectsNamed("Task t7"), 1);
        QCOMPARE(field("t7", "deleted_flag").toInt(), 1);
        // The new project is shown, in the projects tab.
        QCOMPARE(m_window.map()->selectedLibraryTab(), 1);
        QCOMPARE(m_window.dock()->currentLoadFlag(), 0);
        QVERIFY(m_window.dock()->currentSelectionUID() != QLatin1String("GLOBAL INBOX"));

        m_dialogs.clear();
        LibraryFixture::task(QSqlDatabase::database("MASTER"), "tZ", "sZ");
        c->convertItemToProject("tZ");
        QTRY_COMPARE(m_dialogs, QStringList{"Read Only Access"});
        runDeferredCommands();
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(projectsNamed("Task tZ"), 0);
        QCOMPARE(field("tZ", "deleted_flag").toInt(), 0);
    }

    // The five AID filter items tell themselves apart by their names: each
    // sets its mask, reloads the list once and moves the marks.
    void aidFilterBySender_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("marks"); // Off, Intelligent, Actions, Information, Decisions
        QTest::newRow("actions") << int(MainWindowQMLIntegrated::CmdAIDFilterActions) << 1
                                 << QStringList{"t7", "t8"} << "00100";
        QTest::newRow("information") << int(MainWindowQMLIntegrated::CmdAIDFilterInformation) << 2
                                     << QStringList{"tI"} << "00010";
        QTest::newRow("decisions") << int(MainWindowQMLIntegrated::CmdAIDFilterDecisions) << 4
                                   << QStringList{"tD"} << "00001";
        // (which actions are due is the list's own matter)
        QTest::newRow("intelligent") << int(MainWindowQMLIntegrated::CmdAIDFilterIntelligent) << 8
                                     << QStringList() << "01000";
        QTest::newRow("off") << int(MainWindowQMLIntegrated::CmdAIDFilterOff) << 7
                             << QStringList{"t7", "t8", "tD", "tI"} << "10000";
    }

    void aidFilterBySender()
    {
        QFETCH(int, command);
        QFETCH(int, mask);
        QFETCH(QStringList, rows);
        QFETCH(QString, marks);
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        LibraryFixture::task(db, "tI", "GLOBAL INBOX", {{"task_type", 1}});
        LibraryFixture::task(db, "tD", "GLOBAL INBOX", {{"task_type", 2}});
        // Start from another filter, so that each item changes something.
        m_window.controller->setAIDFilter(command == MainWindowQMLIntegrated::CmdAIDFilterOff ? 2 : 7, true);
        QSignalSpy reloads(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        m_window.controller->menuAction(MainWindowQMLIntegrated::MenuCommand(command))->trigger();
        QCOMPARE(m_window.map()->AIDFilterMask, mask);
        QCOMPARE(reloads.size(), 1);
        QStringList shown;
        for (const QString &row : m_window.model()->getItemsUIDListForModel())
            shown << row;
        shown.sort();
        if (!rows.isEmpty())
            QCOMPARE(shown, rows);
        else
            QVERIFY(!shown.contains("tI") && !shown.contains("tD"));
        QString actual;
        for (int c = MainWindowQMLIntegrated::CmdAIDFilterOff; c <= MainWindowQMLIntegrated::CmdAIDFilterDecisions; ++c)
            actual += m_window.controller->menuAction(MainWindowQMLIntegrated::MenuCommand(c))->isChecked() ? '1' : '0';
        QCOMPARE(actual, marks);
    }

    // The toolbar's filter segments, clicked in the real window, set the
    // masks 0, 8, 1, 2 and 4 in their order.
    void toolbarFilterSegments()
    {
        QQuickItem *group = m_window.item("toolbarViewAIDFilter");
        QVERIFY(group);
        QList<QQuickItem *> segments;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->inherits("QQuickAbstractButton"))
                    segments << child;
                else
                    collect(child);
            }
        };
        collect(group);
        std::sort(segments.begin(), segments.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x(); });
        QCOMPARE(segments.size(), 5);
        const int masks[] = {0, 8, 1, 2, 4};
        m_window.controller->setAIDFilter(7, true);
        for (int i = 0; i < 5; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(segments.at(i)->isEnabled(), 60000);
            const QPointF centre = segments.at(i)->mapToScene(
                QPointF(segments.at(i)->width() / 2, segments.at(i)->height() / 2));
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->AIDFilterMask, masks[i], 60000);
        }
    }

    // The toolbar's pull-downs (Arrange, Action, Share), clicked in the
    // real window, open a menu with their menu's entries, again after the
    // QML engine collected its garbage (the menus stay the window's).
    void toolbarPullDownsOpenTheirMenus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Arrange") << "toolbarSortMenu";
        QTest::newRow("Action") << "toolbarActionMenu";
        QTest::newRow("Share") << "toolbarShareMenu";
    }

    void toolbarPullDownsOpenTheirMenus()
    {
        QFETCH(QString, button);
        // The Action menu is the selected task's menu.
        m_window.map()->selectItemByUID(m_window.model()->getItemsUIDListForModel().value(0), false);
        QQuickItem *item = m_window.item(qPrintable(button));
        QVERIFY(item);
        QTRY_VERIFY_WITH_TIMEOUT(item->isEnabled() && item->isVisible(), 60000);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(m_window.root, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            QObject *menu = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((menu = [&]() -> QObject * {
                                         for (QObject *child : item->findChildren<QObject *>())
                                             if (child->inherits("QQuickMenu") && child->property("opened").toBool())
                                                 return child;
                                         return nullptr;
                                     }()) != nullptr,
                                     60000);
            QVERIFY(menu->property("count").toInt() > 0);
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 60000);
            QTest::qWait(50);
            m_window.engine->collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(m_window.warnings.isEmpty(), qPrintable(m_window.warnings.join('\n')));
    }

    // The stored order applies once: asking for it twice reloads once.
    void storedSortOrderReloadsOnce()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        c->setItemSorting(2);
        // The chosen order is stored; another one stored meanwhile (settings
        // of an older run) is the stored order asked for below.
        QCOMPARE(QSettings().value("itemSortOrder2").toInt(), 2);
        QSettings().setValue("itemSortOrder2", 5);
        QSignalSpy reloads(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        c->setItemSorting(-1);
        QCOMPARE(c->itemSorting(), 5);
        QCOMPARE(reloads.size(), 1);
        c->setItemSorting(-1);
        QCOMPARE(reloads.size(), 1);
        QVERIFY(c->menuAction(MainWindowQMLIntegrated::CmdSortManual)->isChecked());
        // An order outside the six items: none is marked, the list reloads.
        c->setItemSorting(7);
        QCOMPARE(reloads.size(), 2);
        for (int s = MainWindowQMLIntegrated::CmdSortFlagged; s <= MainWindowQMLIntegrated::CmdSortManual; ++s)
            QVERIFY(!c->menuAction(MainWindowQMLIntegrated::MenuCommand(s))->isChecked());
        QCOMPARE(QSettings().value("itemSortOrder2").toInt(), 5);
    }

    // The quick-add window follows the shown list without showing itself;
    // a shared project the user may only read sends its tasks to the inbox.
    void quickAddFollowsTheShownList()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        // Made when first asked for; from then on it follows.
        c->desktop()->createQuickAddWindow();
        QVERIFY(c->desktop()->quickAddWindow());
        AIQuickAddInspector &quickAdd = *c->desktop()->quickAddWindow();
        struct Row { const char *type; const char *uid; const char *target; };
        const QList<Row> rows = {
            {"P", "pB", "pB"},
            {"S", "sZ", "GLOBAL INBOX"}, // read-only member
            {"S", "pA", "pA"},           // member with write rights
            {"C", "cH", "GLOBAL INBOX"},
            {"I", "INTERNAL REVIEW TODAY", "GLOBAL INBOX"},
            {"P", "nowhere", "GLOBAL INBOX"},
        };
        for (const Row &row : rows) {
            emit m_window.map()->projectSelectionChanged(row.type, row.uid);
            QCOMPARE(quickAdd.targetProjectUID(), QString::fromLatin1(row.target));
            QVERIFY(!quickAdd.isVisible());
        }
        QVERIFY(m_dialogs.isEmpty());
    }

    // The work area's request opens the preferences at its section; the
    // preference signals apply their settings again.
    void preferencesOpenAndTheirSignalsApply()
    {
        emit m_window.map()->requestShowPreferences(QStringLiteral("REVIEW"));
        QQuickView *preferences = nullptr;
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->inherits("ModernSettingsDialog"))
                preferences = qobject_cast<QQuickView *>(w);
        QVERIFY(preferences);
        QVERIFY(preferences->rootObject());
        QCOMPARE(preferences->rootObject()->property("currentSection").toString(), QStringLiteral("REVIEW"));
        preferences->hide();

        QSettings().setValue("displayLibraryUIWindowsStyleV5Selection", 5);
        emit preferencesHandler()->displaySettingsChanged();
        QCOMPARE(m_window.root->color().name(), QStringLiteral("#303d4b"));
        QSettings().setValue("displayLibraryUIWindowsStyleV5Selection", 3);
        emit preferencesHandler()->displaySettingsChanged();
        QCOMPARE(m_window.root->color().name(), QStringLiteral("#efefef"));

        QSettings().setValue("itemListInPlaceCompleted", 1);
        QSettings().setValue("itemSortOrder2", 1);
        QSignalSpy reloads(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        emit preferencesHandler()->reviewSettingsChanged();
        QVERIFY(m_window.controller->menuAction(MainWindowQMLIntegrated::CmdShowCompleted)->isChecked());
        QVERIFY(m_window.controller->menuAction(MainWindowQMLIntegrated::CmdSortPriority)->isChecked());
        QCOMPARE(m_window.controller->itemSorting(), 1);
        QVERIFY(m_window.dock()->showCompleted());
        QVERIFY(!reloads.isEmpty());
    }

private:
    // The controller runs duplicate, delete and convert from a 1 ms timer.
    // Waits until they have run, however long the machine takes: a timer
    // of the same interval armed after them fires after them.
    void runDeferredCommands()
    {
        bool ran = false;
        QObject guard;
        QTimer::singleShot(1, Qt::PreciseTimer, &guard, [&ran]() { ran = true; });
        QTRY_VERIFY(ran);
    }

    // The visible title editor of the node being edited.
    QQuickItem *titleEditor() const
    {
        QQuickItem *node = m_window.node(m_window.map()->editingUID());
        QQuickItem *editor = node ? XAQMLHelper::findVisualItem(node, QStringLiteral("inlineTitleEditor")) : nullptr;
        return editor && editor->isVisible() ? editor : nullptr;
    }

    void selectRows(const QStringList &uids)
    {
        QItemSelectionModel *selection = m_window.map()->selectionModelForCurrentPanel();
        QVERIFY(selection);
        m_window.map()->deselectAll(QString());
        bool first = true;
        for (const QString &uid : uids) {
            const QModelIndex index = m_window.model()->indexForUID(uid, QString());
            QVERIFY2(index.isValid(), qPrintable(uid));
            if (first)
                m_window.map()->selectItemByUID(uid, false);
            else
                selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
        QCOMPARE(m_window.dock()->selectedRows().size(), uids.size());
    }

    MainWindowHarness::Window m_window;
    QStringList m_dialogs;
    QStringList m_informative;
    int m_answer = 1;
};

QUENMARK_TEST_MAIN(TestMainEditWindow)
#include "tst_maineditwindow.moc"
