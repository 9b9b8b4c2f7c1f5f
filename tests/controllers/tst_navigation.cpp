// Moving between lists through the real window on the library fixture: a
// seeded walk of library clicks, fixed commands, links, back and forward,
// and deletions and moves in the library, compared after every step with
// the list, the library selection and the history the user must see.
#include "MainWindowHarness.h"

#include "models/ProjectListModel.h"
#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "platform/XAOSXAppDelegates.h"
#include "platform/XAOSXSupport.h"
#include "ui/XALoadRemindersFromDatabase.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace {
QStringList liveUIDs(const QString &table)
{
    QStringList out;
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.exec(QStringLiteral("select uid from %1 where coalesce(deleted_flag, 0)=0 order by uid").arg(table));
    while (query.next())
        out << query.value(0).toString();
    return out;
}

bool isSpecial(const QString &uid)
{
    return uid.startsWith("GLOBAL") || uid.startsWith("INTERNAL");
}

// One entry of the history as the user walks it: the list and its kind
// (0 project or special list, 1 context, 3 joined shared project).
struct Entry
{
    QString uid;
    int kind = 0;
};

// What the window must show: computed from the meaning of the history, the
// stored rows and the step taken, never by asking the window.
struct Expected
{
    QList<Entry> back;
    QList<Entry> forward;
    QString shown;

    static QStringList uids(const QList<Entry> &list)
    {
        QStringList out;
        for (const Entry &e : list)
            out << e.uid;
        return out;
    }

    static bool gone(const Entry &e)
    {
        if (isSpecial(e.uid))
            return false;
        return !liveUIDs(e.kind == 1 ? "aicontexts" : "aiprojects").contains(e.uid);
    }

    // Lists deleted since they were shown are no steps; a list met twice in
    // a row in the back list is one step.
    void prune()
    {
        for (QList<Entry> *list : {&back, &forward}) {
            for (int i = list->size() - 1; i >= 0; --i)
                if (gone(list->at(i)))
                    list->removeAt(i);
        }
        for (int i = back.size() - 1; i > 0; --i)
            if (back.at(i).uid == back.at(i - 1).uid)
                back.removeAt(i);
        while (back.size() > 11)
            back.removeFirst();
        while (forward.size() > 11)
            forward.removeFirst();
    }

    void load(QString uid, int kind, bool checked = true)
    {
        // A project that is not there shows the inbox.
        if (checked && kind == 0 && !isSpecial(uid) && !liveUIDs("aiprojects").contains(uid))
            uid = "GLOBAL INBOX";
        static const QStringList dayLists{"INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY",
                                          "INTERNAL REVIEW TOMORROW", "INTERNAL REVIEW +2 DAYS",
                                          "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW SOMEDAY"};
        if (dayLists.contains(uid))
            uid = "INTERNAL REVIEW NEXT STEPS";
        // The empty context overview is shown but not recorded.
        if ((back.isEmpty() || back.last().uid != uid) && uid != "INTERNAL CONTEXTS")
            back.append({uid, kind});
        prune();
        shown = uid;
    }

    void goBack()
    {
        prune();
        if (back.isEmpty())
            return;
        if (back.last().uid == shown) {
            if (back.size() < 2)
                return;
            forward.append(back.takeLast());
        }
        load(back.last().uid, back.last().kind, false);
    }

    void goForward()
    {
        prune();
        if (forward.isEmpty())
            return;
        const Entry next = forward.takeLast();
        load(next.uid, next.kind, false);
    }
};
} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    }

    void init() { QVERIFY(m_window.open()); }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // Short walks that once went wrong, as step lists (see walk()).
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Back to a project deleted meanwhile: the list before it.
        QTest::newRow("back over a deleted project")
            << QStringList{"project pB", "project pA", "delete-project pB", "back", "back"};
        // A link to a deleted project shows the inbox.
        QTest::newRow("link to a deleted project") << QStringList{"project pA", "link pE"};
        QTest::newRow("link to a project deleted meanwhile")
            << QStringList{"project pD1", "delete-project pD", "link pD11"};
        // A trashed context is no step back.
        QTest::newRow("back over a deleted context")
            << QStringList{"context cH", "project pA", "delete-context cH", "back", "forward"};
        // Forward to a list deleted meanwhile: skipped.
        QTest::newRow("forward over a deleted project")
            << QStringList{"project pA", "project pB", "back", "back", "delete-project pB", "forward", "forward"};
        // Back from the empty context overview (not recorded) is the list
        // before it, not the one before that.
        QTest::newRow("back from the empty context overview")
            << QStringList{"delete-context cB", "delete-context cH", "delete-context cO", "project pA",
                           "fixed contexts", "back", "back"};
        // A project moved into a folder keeps its place in the history.
        QTest::newRow("moved project")
            << QStringList{"project pB", "project pA", "move pB pD", "back", "forward"};
    }

    void steps()
    {
        QFETCH(QStringList, steps);
        Expected expected;
        expected.load("GLOBAL INBOX", 0);
        for (const QString &step : steps) {
            run(step, expected);
            if (!compare(step, expected))
                return;
        }
    }

    // A click on a reminder shows today's next steps with the reminder's
    // task selected and in view, also far down a long list.
    void reminderShowsItsTask()
    {
        QSqlDatabase db = QSqlDatabase::database("MASTER");
        for (int i = 0; i < 80; ++i)
            LibraryFixture::task(db, QString("r%1").arg(i, 2, 10, QChar('0')), "GLOBAL INBOX",
                                 {{"name", QString("Reminder %1").arg(i, 2, 10, QChar('0'))},
                                  {"review_dt", "2024-03-13 08:00:00 +0000"}});
        MainWindowQMLIntegrated *c = m_window.controller;
        m_window.map()->projectSelectionChangedInLibrary("pB", true);
        QVERIFY(c->reminderScheduler());
        emit c->reminderScheduler()->reminderPopupActivated("r77");
        QCOMPARE(m_window.map()->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        const QModelIndex current = m_window.dock()->currentIndex();
        QCOMPARE(current.sibling(current.row(), 2).data().toString(), QStringLiteral("r77"));
        QQuickItem *node = m_window.node("r77");
        QVERIFY(node);
        QTRY_VERIFY_WITH_TIMEOUT(inView(node), 60000);
        // A task the list does not hold selects nothing.
        emit c->reminderScheduler()->reminderPopupActivated("t12");
        QCOMPARE(m_window.map()->currentModelUID(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"));
        QVERIFY(!m_window.dock()->currentIndex().isValid());
    }

    // "Go to Project" on a task (the task panel, the task menu, its project
    // link) shows the project with that task selected.
    void goToProjectKeepsTheTask()
    {
        MainWindowQMLIntegrated *c = m_window.controller;
        AIActionMapWidget *map = m_window.map();
        c->goToReviewEverything();
        map->selectItemByUID("t12", false);
        // As the task panel's "Go to Project" and a task's project link do.
        map->goToProject("pB");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pB"), 60000);
        QCOMPARE(map->currentUID(), QStringLiteral("t12"));
        QVERIFY(m_window.node("t12"));

        c->goToReviewEverything();
        map->selectItemByUID("t6", false);
        emit m_window.dock()->contextMenuProxy()->goToProjectRequested("pA1");
        QCOMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA1"));
        QCOMPARE(map->currentUID(), QStringLiteral("t6"));
        // A library entry's list that does not hold the selected task
        // opens with nothing selected.
        map->goToProject("pB");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QStringLiteral("pB"), 60000);
        QCOMPARE(map->currentUID(), QString());
    }

    // Links that arrive while the window starts are carried out once it
    // has started, in their order; a link of no known kind changes nothing.
    void linksDuringStartUp()
    {
        m_window.close();
        XAOSXAppDelegates delegates;
        using R = XAOSXAppDelegates::Request;
        QVERIFY(m_window.start());
        delegates.enqueue({{R::Url, "quenmark:///openproject?uid=pB"}, {R::Url, "quenmark:///frobnicate?uid=pA"},
                           {R::Url, "quenmark:///openproject?uid=pA1"}, {R::Url, "quenmark://%00/../.."}});
        QVERIFY(m_window.waitStarted());
        QTRY_COMPARE_WITH_TIMEOUT(delegates.pendingCount(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->currentModelUID(), QStringLiteral("pA1"), 60000);
        QCOMPARE(m_window.dock()->historyUIDs(), (QStringList{"GLOBAL INBOX", "pB", "pA1"}));
        // Closed before the hand-over server goes.
        m_window.close();
    }

    void walk_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    // A seeded walk over every kind of step.
    void walk()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        Expected expected;
        expected.load("GLOBAL INBOX", 0);
        const QStringList focus{"GLOBAL INBOX", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW IMPORTANT",
                                "GLOBAL COMPLETED"};
        const QStringList fixed{"inbox", "trash", "overdue", "completed"};
        QStringList done;
        for (int i = 0; i < 70; ++i) {
            // The library's own entries (not the fixed lists' rows).
            QStringList projects = liveUIDs("aiprojects");
            projects.erase(std::remove_if(projects.begin(), projects.end(), isSpecial), projects.end());
            const QStringList contexts = liveUIDs("aicontexts");
            auto pick = [&](const QStringList &from) { return from.value(int(random.bounded(quint32(qMax(1, from.size()))))); };
            const int kind = int(random.bounded(20u));
            QString step;
            if (kind < 4)
                step = "project " + pick(projects);
            else if (kind < 6)
                step = "context " + pick(contexts);
            else if (kind < 7)
                step = "focus " + pick(focus);
            else if (kind < 8)
                step = "fixed " + pick(fixed);
            else if (kind < 9)
                step = "link " + pick(QStringList{"pA", "pB", "pD1", "pE", "pB1", "nope"});
            else if (kind < 13)
                step = "back";
            else if (kind < 16)
                step = "forward";
            else if (kind < 17 && projects.size() > 4)
                step = "delete-project " + pick(projects);
            else if (kind < 18 && contexts.size() > 2)
                step = "delete-context " + pick(contexts);
            else
                step = "move " + pick(projects) + " " + pick(projects);
            done << step;
            run(step, expected);
            if (!compare(done.join(", "), expected))
                return;
        }
    }

private:
    // One step as the user takes it, through the calls the window makes;
    // the expected state follows its meaning.
    void run(const QString &step, Expected &expected)
    {
        const QStringList words = step.split(' ');
        const QString what = words.value(0);
        const QString uid = words.value(1);
        AIActionMapWidget *map = m_window.map();
        MainWindowQMLIntegrated *c = m_window.controller;
        if (what == "project") {
            map->projectSelectionChangedInLibrary(uid, true);
            expected.load(uid, uid == "sZ" ? 3 : 0);
        } else if (what == "context") {
            map->contextSelectionChanged(uid, true);
            expected.load(uid, 1);
        } else if (what == "focus") {
            map->focusSelectionChanged(uid);
            expected.load(uid, 0);
        } else if (what == "fixed") {
            static const QMap<QString, QPair<void (MainWindowQMLIntegrated::*)(), QString>> commands{
                {"inbox", {&MainWindowQMLIntegrated::goToInbox, "GLOBAL INBOX"}},
                {"trash", {&MainWindowQMLIntegrated::goToTrash, "GLOBAL DELETED"}},
                {"overdue", {&MainWindowQMLIntegrated::goToReviewOverdue, "INTERNAL REVIEW OVERDUE"}},
                {"completed", {&MainWindowQMLIntegrated::goToCompleted, "GLOBAL COMPLETED"}},
                // Only in a library without contexts (else the first context).
                {"contexts", {&MainWindowQMLIntegrated::goToContexts, "INTERNAL CONTEXTS"}}};
            (c->*commands.value(uid).first)();
            expected.load(commands.value(uid).second, 0);
        } else if (what == "link") {
            c->goToProject(uid);
            expected.load(uid, 0);
        } else if (what == "back") {
            map->goToPrevInHistory();
            expected.goBack();
        } else if (what == "forward") {
            map->goToNextInHistory();
            expected.goForward();
        } else if (what == "delete-project") {
            map->deleteProject(uid);
            expected.load("GLOBAL INBOX", 0);
        } else if (what == "delete-context") {
            map->deleteContext(uid);
            expected.load("GLOBAL INBOX", 0);
        } else if (what == "move") {
            map->moveAIProjectToAIProject(words.value(2), uid);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    // Whether the node lies whole within the work area's visible part.
    bool inView(QQuickItem *node) const
    {
        QQuickItem *view = m_window.item("mapScrollView");
        if (!node || !view)
            return false;
        const QRectF box = node->mapRectToItem(view, QRectF(QPointF(), node->size()));
        return box.top() >= 0 && box.bottom() <= view->height();
    }

    bool compare(const QString &steps, const Expected &expected)
    {
        AIActionDockWidget *dock = m_window.dock();
        AIActionMapWidget *map = m_window.map();
        QQuickItem *bar = m_window.item("mapExtTopBar");
        const QStringList shown{dock->currentSelectionUID(), map->currentModelUID(), map->selectedLibraryUID()};
        const QStringList history{dock->historyUIDs().join(","), dock->forwardHistoryUIDs().join(","),
                                  bar ? bar->property("historyCount").toString() : QString(),
                                  bar ? bar->property("forwardHistoryCount").toString() : QString()};
        const QStringList wantShown{expected.shown, expected.shown, expected.shown};
        const QStringList wantHistory{Expected::uids(expected.back).join(","),
                                      Expected::uids(expected.forward).join(","),
                                      QString::number(expected.back.size()),
                                      QString::number(expected.forward.size())};
        if (shown != wantShown || history != wantHistory) {
            QTest::qFail(qPrintable(QString("after %1:\n shown %2\n want  %3\n history %4\n want    %5")
                                        .arg(steps, shown.join(" | "), wantShown.join(" | "),
                                             history.join(" | "), wantHistory.join(" | "))),
                         __FILE__, __LINE__);
            return false;
        }
        // The list shown is never one that is gone.
        if (Expected::gone({expected.shown, 0}) && !liveUIDs("aicontexts").contains(expected.shown)) {
            QTest::qFail(qPrintable("a deleted list is shown after " + steps), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
