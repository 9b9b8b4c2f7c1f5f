// The end of a run and the next start. The user types somewhere (a title in
// the list, the task panel or the library, a note in place, in a note
// window, in the window's note editor or in quick add) and the program ends
// while the text is still open: Quit (the end of the session and SIGTERM
// run the same close sequence), the window's close button, Close Window.
// The text is in the library file afterwards (quick add's in the next
// run's quick add). Then what the user arranged (window size, the library
// and the task panel shown or hidden, the library's width and folded
// projects, the sort order, the views, a review list's grouping) is there
// again when a new window opens on the same file and settings.
#include "MainWindowHarness.h"
#include "TestDatabase.h"

#include "controllers/mainwindow/MainWindowDesktop.h"
#include "models/ProjectListModel.h"
#include "ui/AICommentInspector.h"
#include "ui/AIDesktopInfoViewer.h"
#include "ui/AIQuickAddInspector.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextDocument>

using MW = MainWindowQMLIntegrated;

namespace {

QString field(const QString &uid, const QString &column)
{
    return TestDatabase::scalar(QStringLiteral("select %1 from aiitems where uid=?").arg(column), {uid}).toString();
}

QString plain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestQuitState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LibraryFixture::registerModelTypes(); }

    void cleanup() { m_window.close(); }

    void typedTextOutlivesTheEnd_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("how");
        const QStringList wheres{"title in the list",
                                 "title in the task panel",
                                 "project renamed in the library",
                                 "project title in the project pane",
                                 "note in place",
                                 "note in place, task moved by a sync",
                                 "note in place, task deleted for good",
                                 "note window",
                                 "note editor in the window",
                                 "note window, task deleted for good",
                                 "note editor in the window, task deleted for good"};
        // SIGTERM and the end of the session run the close sequence as Quit does.
        const QStringList hows{"Quit", "window closed", "Close Window"};
        for (const QString &where : wheres)
            for (const QString &how : hows)
                QTest::newRow(qPrintable(where + ", " + how)) << where << how;
        QTest::newRow("note window, task deleted for good, note window closed")
            << "note window, task deleted for good"
            << "note window closed";
    }

    // The text is typed and left open; the program ends. What was typed is
    // stored, in the field it was typed into; the other field is unchanged.
    // A note whose task was deleted for good meanwhile (by a sync here) is
    // kept as a new Inbox task.
    void typedTextOutlivesTheEnd()
    {
        QFETCH(QString, where);
        QFETCH(QString, how);
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        const QString uid = QStringLiteral("t7");
        QTRY_VERIFY(m_window.node(uid));
        const QString nameBefore = field(uid, "name");
        const QString noteBefore = field(uid, "comment");
        const QString typed = QStringLiteral("Typed before the end");
        const bool title = where.startsWith("title");
        const bool deleted = where.endsWith("deleted for good");
        auto deleteForGood = [&]() {
            QSqlQuery purge(QSqlDatabase::database("MASTER"));
            purge.prepare("delete from aiitems where uid=?");
            purge.addBindValue(uid);
            QVERIFY(purge.exec());
            c->reloadAfterSync();
            QTRY_VERIFY(!m_window.node(uid));
        };

        if (where == "title in the list") {
            map->selectItemByUID(uid, false);
            QTRY_COMPARE(map->currentUID(), uid);
            map->edit();
            QTRY_COMPARE(map->editingUID(), uid);
            QQuickItem *editor = nullptr;
            QTRY_VERIFY((editor = XAQMLHelper::findVisualItem(m_window.node(uid), "inlineTitleEditor")) != nullptr);
            editor->setProperty("text", typed);
        } else if (where == "title in the task panel") {
            if (!map->isTaskInspectorVisible())
                map->showTaskInspector();
            map->selectItemByUID(uid, false);
            QQuickItem *input = nullptr;
            QTRY_VERIFY((input = m_window.item("inspectorTitle")) != nullptr
                        && m_window.taskPanel()->property("uid").toString() == uid && input->isVisible());
            QVERIFY(m_window.settleFocus());
            input->forceActiveFocus();
            QTRY_VERIFY(input->hasActiveFocus());
            input->setProperty("text", typed);
        } else if (where == "project renamed in the library") {
            map->selectLibraryTab(1);
            QQuickItem *library = m_window.item("menu_content_");
            QVERIFY(library);
            QTRY_COMPARE(library->property("selectedTab").toInt(), 1);
            library->setProperty("selectedUID", QStringLiteral("pA"));
            map->selectedLibraryStartEdit();
            QQuickItem *field = nullptr;
            QTRY_VERIFY((field = XAQMLHelper::findVisualItem(library, "libraryRenameField")) != nullptr);
            field->setProperty("text", typed);
        } else if (where == "project title in the project pane") {
            map->selectLibraryTab(1);
            map->projectSelectionChangedInLibrary(QStringLiteral("pA"), true);
            QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
            map->showLibraryInspector();
            QTRY_COMPARE(m_window.item("mapExtPSInspectorDetails")->property("projectUID").toString(),
                         QStringLiteral("pA"));
            QQuickItem *field = m_window.item("projectSettingsTitleField");
            QVERIFY(m_window.settleFocus());
            field->forceActiveFocus();
            QTRY_VERIFY(field->hasActiveFocus());
            field->setProperty("text", typed);
        } else if (where.startsWith("note in place")) {
            map->cachedCommentChangedByIndex(m_window.model()->indexForUID(uid, QString()),
                                             QStringLiteral("<p>%1</p>").arg(typed));
            QVERIFY(map->hasPendingCommentEdit());
            if (deleted) {
                deleteForGood();
            } else if (where.endsWith("moved by a sync")) {
                QVERIFY(TestDatabase::scalar("update aiitems set aiprojects_uid='pB' where uid=? returning uid", {uid})
                            .isValid());
                c->reloadAfterSync();
                QTRY_VERIFY(!m_window.node(uid));
            }
        } else if (where.startsWith("note window")) {
            c->showCommentInspector(uid, 0);
            QPointer<AICommentInspector> note;
            QTRY_VERIFY((note = MainWindowHarness::noteWindow(uid)) != nullptr);
            if (deleted)
                deleteForGood();
            QVERIFY(note);
            note->cachedCommentChanged(uid, QStringLiteral("<p>%1</p>").arg(typed));
        } else if (where.startsWith("note editor in the window")) {
            QSettings().setValue("displayCommentEditorInplace", true);
            c->showCommentInspector(uid, 0);
            QQuickItem *editor = m_window.item("htmlEditorItem");
            QVERIFY(editor);
            QQuickItem *area = XAQMLHelper::findVisualItem(editor, "commentTextArea");
            QVERIFY(area);
            if (deleted)
                deleteForGood();
            area->setProperty("text", typed);
        }

        if (how == "Quit") {
            c->quit();
        } else if (how == "window closed") {
            QSignalSpy closed(c, &MW::closeSequenceFinished);
            QVERIFY(m_window.root->close());
            QTRY_COMPARE(closed.count(), 1);
        } else if (how == "Close Window") {
            c->close();
        } else if (how == "note window closed") {
            MainWindowHarness::noteWindow(uid)->hideCommentInspector();
            bool told = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *panel = qobject_cast<AIDesktopInfoViewer *>(w))
                    told = told || (panel->isVisible() && panel->text().contains("kept"));
            QVERIFY2(told, "no word of the kept note");
        }

        if (deleted) {
            QSqlQuery q(QSqlDatabase::database("MASTER"));
            QVERIFY(q.exec("select comment, delegatedto from aiitems where aiprojects_uid='GLOBAL INBOX' "
                           "and deleted_flag is null and comment like '%Typed before%'"));
            QStringList kept;
            while (q.next())
                kept << plain(q.value(0).toString()).trimmed() + "|" + q.value(1).toString();
            QCOMPARE(kept, QStringList{typed + "|1"});
            QVERIFY(!TestDatabase::scalar("select 1 from aiitems where uid=?", {uid}).isValid());
        } else if (where.startsWith("project")) {
            QCOMPARE(TestDatabase::scalar("select name from aiprojects where uid='pA'").toString(), typed);
        } else if (title) {
            QCOMPARE(field(uid, "name"), typed);
            QCOMPARE(field(uid, "comment"), noteBefore);
        } else {
            QCOMPARE(plain(field(uid, "comment")).trimmed(), typed);
            QCOMPARE(field(uid, "name"), nameBefore);
        }
    }

    void quickAddTextComesBack_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"Quit", "window closed", "Close Window"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    // Quick add is open with a title and a note typed, not added; the
    // program ends. The next start's quick add shows them again, and no
    // task was made of them. Cleared and ended again, it opens empty.
    void quickAddTextComesBack()
    {
        QFETCH(QString, how);
        auto quickAdd = [this]() -> QQuickItem * {
            MainWindowDesktop *desktop = m_window.controller->desktop();
            if (!desktop->quickAddWindow() || !desktop->quickAddWindow()->isVisible())
                desktop->toggleQuickAddWindow();
            AIQuickAddInspector *window = desktop->quickAddWindow();
            return window && QTest::qWaitFor([window]() { return window->isVisible(); }, 60000) ? window->rootObject()
                                                                                           : nullptr;
        };
        auto typed = [](QQuickItem *root) {
            QQuickItem *note = XAQMLHelper::findVisualItem(root, "quickAddNote");
            QVariant html;
            QMetaObject::invokeMethod(note, "commentHtml", Q_RETURN_ARG(QVariant, html));
            return XAQMLHelper::findVisualItem(root, "quickAddTitle")->property("text").toString() + "|"
                + plain(html.toString()).trimmed();
        };
        auto end = [this, &how]() {
            MW *c = m_window.controller;
            if (how == "Quit") {
                c->quit();
            } else if (how == "window closed") {
                QSignalSpy closed(c, &MW::closeSequenceFinished);
                QVERIFY(m_window.root->close());
                QTRY_COMPARE(closed.count(), 1);
            } else {
                c->close();
            }
            m_window.close();
        };

        QVERIFY(m_window.open());
        QQuickItem *root = quickAdd();
        QVERIFY(root);
        XAQMLHelper::findVisualItem(root, "quickAddTitle")->setProperty("text", "Drafted task");
        QVERIFY(QMetaObject::invokeMethod(XAQMLHelper::findVisualItem(root, "quickAddNote"), "setComment",
                                          Q_ARG(QVariant, "<p>drafted note</p>")));
        end();

        QVERIFY(m_window.reopen());
        QVERIFY((root = quickAdd()) != nullptr);
        QCOMPARE(typed(root), QStringLiteral("Drafted task|drafted note"));
        QVERIFY(!TestDatabase::scalar("select 1 from aiitems where name like 'Drafted%'").isValid());
        QVERIFY(QMetaObject::invokeMethod(root, "doOp", Q_ARG(QVariant, "clear"), Q_ARG(QVariant, "")));
        end();

        QVERIFY(m_window.reopen());
        QVERIFY((root = quickAdd()) != nullptr);
        QCOMPARE(typed(root), QStringLiteral("|"));
    }

    // One run arranges the window; a restart on the same file and settings
    // shows it arranged so. Each difference is named.
    void aRestartBringsBackTheArrangement()
    {
        QVERIFY(m_window.open());
        MW *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        QStringList differences;
        auto expect = [&differences](const char *what, const QVariant &shown, const QVariant &wanted) {
            if (shown != wanted)
                differences << QStringLiteral("%1: %2, not %3").arg(what, shown.toString(), wanted.toString());
        };
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // The size set, and the size a window gets: never smaller than
        // 1100 x 650 and never larger than the usable screen.
        const int width = 1210;
        const int height = 700;
        const int shownWidth = qMin(qMax(width, 1100), area.width());
        const int shownHeight = qMin(qMax(height, 650), area.height());
        // The preferences: the Inbox and the projects open in their last view.
        QSettings().setValue("taskViewDefaultStyleForInbox", 0);
        QSettings().setValue("taskViewDefaultStyleForProjects", 0);
        // ... and the task panel as it was left.
        QSettings().setValue("itemUIShowInspectorOnStartup", 2);

        // The Inbox shown as a mind map, the projects as a board; the sort
        // order Alphabet; the next steps grouped by project; project Alpha
        // folded in the library; the library narrower, then hidden; the
        // window resized.
        map->actionBarViewStylesForSelectionChanged(QStringLiteral("VIEW_DIAGRAM"), QString());
        QTRY_COMPARE(int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_LRDiagram));
        c->goToProject("pB");
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("pB"));
        map->actionBarViewStylesForSelectionChanged(QStringLiteral("VIEW_KANBAN"), QString());
        QTRY_COMPARE(int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_KANBAN));
        map->actionBarViewFilterForSelectionChanged(QStringLiteral("SORT_ALPHABETICALLY"), QString());
        QTRY_COMPARE(map->itemSorting(), 4);
        // A change on the review page of the preferences keeps the order.
        emit preferencesHandler()->reviewSettingsChanged();
        expect("sort order after a preference change", map->itemSorting(), 4);
        c->goToReviewNextSteps();
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        map->actionBarGroupingStylesForSelectionChanged(QStringLiteral("GROUPING_BY_PROJECT"), QString());
        QTRY_COMPARE(int(map->groupingStyle()), 1);
        map->projectModel()->collapseProject(QStringLiteral("pA"));
        QVERIFY(map->projectModel()->collapsedProjects().contains("pA"));
        QQuickItem *dock = m_window.item("projectDock_");
        QVERIFY(dock);
        dock->setProperty("width", 301);
        map->saveProjectDockWidth(301);
        map->setProjectDockVisible(false);
        QVERIFY(!map->projectDockIsVisible());
        c->goToInbox();
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("GLOBAL INBOX"));
        // The task panel turned the other way from how it started.
        const bool panelShown = !map->isTaskInspectorVisible();
        c->menuAction(MW::CmdTaskInspector)->trigger();
        QTRY_COMPARE(map->isTaskInspectorVisible(), panelShown);
        m_window.root->setProperty("width", width);
        m_window.root->setProperty("height", height);
        c->quit();
        m_window.close();

        QVERIFY(m_window.reopen());
        c = m_window.controller;
        map = m_window.map();
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("GLOBAL INBOX"));
        expect("window width", m_window.root->width(), shownWidth);
        expect("window height", m_window.root->height(), shownHeight);
        expect("library shown", map->projectDockIsVisible(), false);
        expect("task panel shown", map->isTaskInspectorVisible(), panelShown);
        expect("library width", map->getProjectDockWidthFromSettings(), 301);
        expect("project folded", map->projectModel()->collapsedProjects().contains("pA"), true);
        expect("Inbox view", int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_LRDiagram));
        expect("sort order", map->itemSorting(), 4);
        QAction *alphabet = c->menuAction(MW::CmdSortAlphabet);
        expect("sort menu", alphabet && alphabet->isChecked(), true);
        c->goToReviewNextSteps();
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        expect("next steps grouping", int(map->groupingStyle()), 1);
        expect("next steps sort order", map->itemSorting(), 4);
        c->goToProject("pB");
        QTRY_COMPARE(map->currentModelUID(), QStringLiteral("pB"));
        expect("project view", int(map->mapStyle()), int(AIActionMapWidget::XA_MapStyle_KANBAN));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestQuitState)
#include "tst_quitstate.moc"
