// The task and library context menus on the real main window: which entries
// a task, the empty work area and each kind of library row offer, what every
// entry writes or asks for, the reschedule submenu's dates with a pinned
// clock, the read-only rule per row, a model freed while a menu is open, the
// right-click road from QML and the menu bar's library commands. With the
// argument "screenshots" under X it saves task-menu.png and library-menu.png.
#include "MainWindowHarness.h"

#include "controllers/tasklist/AIActionDockContextMenuProxy.h"
#include "controllers/tasklist/AIProjectDockContextMenuProxy.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ProjectListModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// Looks up the connection registered under this name on each call, so the helpers below work only
// once that connection exists.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Table and column are pasted into the statement because an SQL placeholder can stand only for a
// value; callers pass fixed names. The uid is bound. A failed query and an unknown uid both give
// an invalid QVariant, which reads as 0 or an empty string.
QVariant field(const QString &table, const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from %2 where uid=?").arg(column, table));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QVariant task(const QString &uid, const QString &column) { return field("aiitems", uid, column); }

// Binds the values to the question marks in order. The result is false when the statement fails,
// so callers wrap the call in QVERIFY to stop before testing on wrong data.
bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

// The QSqlQuery constructor already runs the statement. A query without a row gives -1, which
// cannot be mistaken for a real count of 0.
int count(const QString &sql)
{
    QSqlQuery query(sql, master());
    return query.next() ? query.value(0).toInt() : -1;
}

// One line per entry: "-" a separator, ">" before a submenu's title, and
// " [x]" or " [ ]" after a checkable entry.
QStringList describe(const QMenu *menu)
{
    // A separator is tested first because it is an action too, just without a useful text. Texts
    // are kept raw, so a mnemonic's ampersand stays in, as in "&Delete Project".
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            out << "-";
        else if (a->menu())
            out << ">" + a->text();
        else
            out << a->text() + (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : "");
    }
    return out;
}

// Looks only at the menu's own entries; for one in a submenu, fetch that with submenu() first. The
// text must match exactly, ampersand included, and the first match wins. Callers that trigger the
// result at once rely on the entry being there.
QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// findChild searches all levels, so a nested menu such as nextReviewTomorrowMenu is found straight
// from the top menu. It goes by object name, because some titles change with the day.
QMenu *submenu(const QMenu *menu, const char *name)
{
    return menu->findChild<QMenu *>(QLatin1String(name));
}

// Whether the colour icon is the large (current) one: its ring reaches
// near the pixmap's edge.
bool largeIcon(const QAction *a)
{
    // Pixel (4, 16) lies at half height, four pixels in from the left edge of the 32 pixel
    // picture. Only a ring that reaches that far out paints it; with the small icon it stays fully
    // transparent.
    const QImage image = a->icon().pixmap(32, 32).toImage();
    return qAlpha(image.pixel(4, 16)) > 0;
}

// In menu order, with the ">" that describe() puts before a submenu. The lists are compared whole,
// so moving a submenu in the menu means moving it here as well.
const QStringList kSubmenus{">Set Next Review", ">Item Priority", ">Item Type",
                            ">Color Marker",     ">Set Duration",  ">Set Progress"};
// Shared by the expectations for one task, several tasks and the empty work area; the read-only
// rows leave these entries out.
const QStringList kAdds{"Add Action", "Add Information", "Add Decision"};

// Expected dates are built in the machine's local zone, so the comparisons hold in any zone,
// except for the test of the skipped hour, which needs Berlin's clock change.
QDateTime local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}
} // namespace

// A task menu test goes load(), select(), buildMenu(), then trigger() on an entry, and reads the
// result from the database or from a QSignalSpy on the proxy. The order matters: select() looks
// rows up in the model load() has put in place, and the menu is built for the selection found at
// that moment. The library tests give their proxy a model first and then build a menu for a uid.
// The menus are mostly never shown; only the right-click tests and the screenshots go through the
// mouse.
class TestContextMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        // Pointer types must be known to the meta type system by name before they can travel in
        // queued signals, so this runs once, before the first window opens.
        qRegisterMetaType<UndoRedoObject *>();
        qRegisterMetaType<ActionModel *>();
    }

    // QtTest calls this before each test function and, for the data-driven ones, before each data
    // row, so every row starts with a newly opened window.
    void init()
    {
        // Answers each question with 0, which the tests treat as cancelled. Without a responder a
        // question could wait for a user; it is set before the window opens so that it covers that
        // step too.
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
        QVERIFY(m_window.open());
        // A task of the joined project the user may only read, flagged so
        // that it also shows in the review lists.
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, flagged) values ('tz1', 'sZ', 'zeta task', 1)"));
        // Puts an own task beside the read-only one in the flagged list. As a result t1 starts
        // each test with flagged=1; tests that need another value write it themselves.
        QVERIFY(exec("update aiitems set flagged=1 where uid='t1'"));
    }

    void cleanup()
    {
        // Some tests install a responder that captures a local counter by reference. That counter
        // is gone once the test function has returned, so the responder must go before the window
        // closes and might ask something.
        XAQMLHelper::setResponder(nullptr);
        // Copied before close(), and checked only after it: QVERIFY2 returns on failure, and
        // checking first would leave the window open for the next test.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // ---- Task menu: which entries -------------------------------------------------------

    void taskMenuEntries_data()
    {
        // An empty target stands for a click on the empty work area. withSelection=false passes a
        // null selection model, and loadFlag is handed through to the reload of the list.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withSelection");
        QTest::addColumn<QStringList>("expected");

        // The full menu, for exactly one selected task. Edit, Note Editor, Add Attachment, Go to
        // Project and Convert to Project appear only in this form when a task is the target.
        const QStringList one = QStringList{"Edit", "Task Inspector", "Note Editor", "-"} + kSubmenus
                                + QStringList{"Add Attachment...", "-", "Go to Project", "-", "Convert to Project...", "-"}
                                + kAdds + QStringList{"-", "Delete"};
        // With several tasks the entries that need a single one drop out, while the submenus and
        // Delete stay because they work on the whole selection.
        const QStringList several = QStringList{"Task Inspector", "-"} + kSubmenus + QStringList{"-"} + kAdds
                                    + QStringList{"-", "Delete"};
        QTest::newRow("own task, one selected") << "pA" << 0 << QStringList{"t1"} << "t1" << true << one;
        QTest::newRow("several selected") << "pA" << 0 << QStringList{"t1", "t2"} << "t1" << true << several;
        // Without a selection model the menu cannot know that exactly one task is meant, so even
        // with a valid target it takes the form for several.
        QTest::newRow("no selection model") << "pA" << 0 << QStringList{"t1"} << "t1" << false << several;
        // The click hit no task, yet the selected one still brings in Edit and Note Editor. The
        // submenus and Delete need a target and are missing.
        QTest::newRow("empty space, one selected")
            << "pA" << 0 << QStringList{"t1"} << "" << true
            << QStringList{"Edit", "Task Inspector", "Note Editor", "-"} + kAdds;
        QTest::newRow("empty space, none selected")
            << "pA" << 0 << QStringList{} << "" << true << QStringList{"Task Inspector", "-"} + kAdds;
        // Nothing that writes is offered, not even the add entries, and no separator is left over
        // at the end.
        QTest::newRow("read-only shared project")
            << "sZ" << 3 << QStringList{"tz1"} << "tz1" << true << QStringList{"Task Inspector", "Note Editor"};
        // The read-only rule follows the task, not the list shown: here tz1 gets two entries,
        // while t1 in the very same list gets the full menu in the next row.
        QTest::newRow("read-only task in a review list") << "INTERNAL REVIEW FLAGGED" << 0 << QStringList{"tz1"}
                                                         << "tz1" << true
                                                         << QStringList{"Task Inspector", "Note Editor"};
        QTest::newRow("own task in the same review list") << "INTERNAL REVIEW FLAGGED" << 0 << QStringList{"t1"} << "t1"
                                                          << true << one;
    }

    void taskMenuEntries()
    {
        QFETCH(QString, list);
        QFETCH(int, loadFlag);
        QFETCH(QStringList, selected);
        QFETCH(QString, target);
        QFETCH(bool, withSelection);
        QFETCH(QStringList, expected);
        load(list, loadFlag);
        select(selected);
        // The caller owns the menu that is returned, here and in the other tests, hence the
        // unique_ptr.
        std::unique_ptr<QMenu> menu(buildMenu(target, withSelection));
        // Comparing the whole list also catches a doubled or trailing separator and a changed
        // order, not just a missing entry.
        QCOMPARE(describe(menu.get()), expected);
        // Qt treats a key sequence held by two enabled actions of a window as ambiguous and runs
        // neither, so a shortcut on an entry could silence a menu bar command with the same key.
        for (QAction *a : menu->actions())
            QVERIFY(a->shortcut().isEmpty());
    }

    void saveAttachmentsOnlyWithAnAttachment()
    {
        load("pA");
        // The menu is opened on t1, but the attachment added below belongs to t2: the entry has to
        // depend on the whole selection, not on the clicked task alone.
        select({"t1", "t2"});
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QVERIFY(!entry(menu.get(), "Save Attachments..."));
        QVERIFY(exec("insert into aiattachments (uid, itemuid, link, att_type) values ('a1', 't2', 'https://x.org', 'URL')"));
        // Which entries exist is settled while the menu is built, so the new attachment shows only
        // in a newly built menu.
        menu.reset(buildMenu("t1"));
        QCOMPARE(describe(menu.get()).filter("Save Attachments...").size(), 1);
        const QStringList lines = describe(menu.get());
        // The entry opens its own group: the line just before it must be a separator.
        QCOMPARE(lines.at(lines.indexOf("Save Attachments...") - 1), QStringLiteral("-"));
    }

    // ---- Task menu: ticks and values shown --------------------------------------------------

    void taskMenuTicks()
    {
        // Written before load() so that the model reads them. Expected marks: priority 3 ticks
        // "3", task_type 2 ticks Decision (Action is 0, Information 1), and consulted 4 enlarges
        // the icon at index 4, Green.
        QVERIFY(exec("update aiitems set priority=3, flagged=1, task_type=2, consulted=4 where uid='t1'"));
        load("pA");
        select({"t1"});
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QMenu *priorities = submenu(menu.get(), "itemPriorityMenu");
        QVERIFY(priorities);
        QCOMPARE(describe(priorities), QStringList({"0 [ ]", "1 [ ]", "2 [ ]", "3 [x]", "4 [ ]", "5 [ ]", "6 [ ]",
                                                    "7 [ ]", "8 [ ]"}));
        // Position, object name and the xa_priority property must all give the same number; the
        // other tests pick priorities by position or by text.
        for (int p = 0; p <= 8; ++p) {
            QAction *a = priorities->actions().at(p);
            QCOMPARE(a->objectName(), QString::number(p));
            QCOMPARE(a->property("xa_priority").toInt(), p);
        }
        QCOMPARE(describe(submenu(menu.get(), "itemTypeMenu")),
                 QStringList({"Flagged [x]", "-", "Action [ ]", "Information [ ]", "Decision [x]"}));
        QMenu *colours = submenu(menu.get(), "colormenu");
        QCOMPARE(describe(colours), QStringList({"None", "Yellow", "Red", "Brown", "Green", "Blue", "Pink", "Magenta",
                                                 "Light Grey", "Dark Grey"}));
        // The colours are not checkable, so the large icon is the only mark of the current one. It
        // must be forced visible, since an application or platform may hide icons in menus.
        for (int c = 0; c < 10; ++c) {
            QAction *a = colours->actions().at(c);
            QCOMPARE(a->data().toInt(), c);
            QVERIFY(a->isIconVisibleInMenu());
            QCOMPARE(largeIcon(a), c == 4);
        }
        // 15 durations and 13 progress steps, the same numbers as in the lists of
        // valueEntriesWriteEverySelectedTask(), which triggers every one of them by position.
        QCOMPARE(submenu(menu.get(), "itemDurationMenu")->actions().size(), 15);
        QCOMPARE(submenu(menu.get(), "itemProgressMenu")->actions().size(), 13);

        // Several selected: no flag, type or colour marks; the priority stays.
        select({"t1", "t2"});
        // The marks are set when the menu is built, so the changed selection needs a new menu. The
        // target is still t1, whose priority 3 stays ticked although t2 is selected as well.
        menu.reset(buildMenu("t1"));
        QCOMPARE(describe(submenu(menu.get(), "itemTypeMenu")),
                 QStringList({"Flagged [ ]", "-", "Action [ ]", "Information [ ]", "Decision [ ]"}));
        QVERIFY(entry(submenu(menu.get(), "itemPriorityMenu"), "3")->isChecked());
        for (QAction *a : submenu(menu.get(), "colormenu")->actions())
            QVERIFY(!largeIcon(a));
    }

    // ---- Task menu: what the entries write ---------------------------------------------------

    void flagToggle_data()
    {
        // With one task the stored number goes by odd or even: 0 and 2 become 1, 1 and 3 become 0,
        // so a value above 1 never survives. With several tasks nothing is toggled; all are set to
        // 1, whatever they held.
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("0 -> 1") << QStringList{"t1"} << QList<int>{0} << QList<int>{1};
        QTest::newRow("1 -> 0") << QStringList{"t1"} << QList<int>{1} << QList<int>{0};
        QTest::newRow("2 -> 1") << QStringList{"t1"} << QList<int>{2} << QList<int>{1};
        QTest::newRow("3 -> 0") << QStringList{"t1"} << QList<int>{3} << QList<int>{0};
        QTest::newRow("several -> all 1") << QStringList{"t1", "t2"} << QList<int>{1, 2} << QList<int>{1, 1};
    }

    void flagToggle()
    {
        QFETCH(QStringList, selected);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        // The lists run in parallel, one value for each selected task. They are stored before
        // load() so that the model starts from them.
        for (int i = 0; i < selected.size(); ++i)
            QVERIFY(exec("update aiitems set flagged=? where uid=?", {before.at(i), selected.at(i)}));
        load("pA");
        select(selected);
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QSignalSpy updates(proxy(), &AIActionDockContextMenuProxy::updateItemDisplay);
        // trigger() runs directly connected slots before it returns, so the database can be read
        // on the next line without waiting.
        entry(submenu(menu.get(), "itemTypeMenu"), "Flagged")->trigger();
        for (int i = 0; i < selected.size(); ++i)
            QCOMPARE(task(selected.at(i), "flagged").toInt(), after.at(i));
        // One update for each selected task, even for t1 in the last data row, which goes from 1
        // to 1.
        QCOMPARE(updates.count(), selected.size());
    }

    void valueEntriesWriteEverySelectedTask()
    {
        load("pA");
        select({"t1", "t2"});
        // Reads one column of both tasks as text, so that a single comparison with twice() shows
        // whether both rows were written.
        auto both = [](const QString &column) {
            return QStringList{task("t1", column).toString(), task("t2", column).toString()};
        };
        auto twice = [](const QString &v) { return QStringList{v, v}; };

        // This one menu serves all the loops below. A write must therefore leave the selection
        // usable, or the second entry triggered would reach no task.
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QSignalSpy durations(proxy(), &AIActionDockContextMenuProxy::setDurationForSelectionRequested);
        // In the order of the entries, as the stored texts. The long ones are whole days: 1440 is
        // 24 × 60, 2880 two days, 4320 three and 10080 seven.
        const QStringList minutes{"10", "15", "20", "30", "45", "60", "90", "120", "180", "240", "360", "1440",
                                  "2880", "4320", "10080"};
        QMenu *durationMenu = submenu(menu.get(), "itemDurationMenu");
        // Each pass checks both effects of a click, the value in the two rows and the signal's
        // argument. takeFirst() removes the signal, so the next pass sees its own.
        for (int i = 0; i < minutes.size(); ++i) {
            durationMenu->actions().at(i)->trigger();
            QCOMPARE(both("duration"), twice(minutes.at(i)));
            QCOMPARE(durations.takeFirst().at(0).toString(), minutes.at(i));
        }
        // Ties a label to its value: 1.5 × 60 = 90. The loop above goes by position alone and
        // would not notice swapped labels.
        QCOMPARE(entry(durationMenu, "1,5 hours")->data().toString(), QStringLiteral("90"));

        QSignalSpy progresses(proxy(), &AIActionDockContextMenuProxy::setProgressForSelectionRequested);
        // Steps of ten with 5 and 95 added near the ends, 13 in all. The signal carries a number
        // here, while the duration travels as text.
        const QList<int> percents{0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};
        QMenu *progressMenu = submenu(menu.get(), "itemProgressMenu");
        for (int i = 0; i < percents.size(); ++i) {
            progressMenu->actions().at(i)->trigger();
            QCOMPARE(both("progresspercent"), twice(QString::number(percents.at(i))));
            QCOMPARE(progresses.takeFirst().at(0).toInt(), percents.at(i));
        }
        QCOMPARE(entry(progressMenu, "95% - Finishing")->data().toInt(), 95);

        QMenu *colourMenu = submenu(menu.get(), "colormenu");
        for (int c = 0; c < 10; ++c) {
            colourMenu->actions().at(c)->trigger();
            QCOMPARE(both("consulted"), twice(QString::number(c)));
        }
        QMenu *priorityMenu = submenu(menu.get(), "itemPriorityMenu");
        // Counting down makes the first write an 8. Tasks that start at 0 would pass a first check
        // for 0 even if the click wrote nothing.
        for (int p = 8; p >= 0; --p) {
            priorityMenu->actions().at(p)->trigger();
            QCOMPARE(both("priority"), twice(QString::number(p)));
        }
        QMenu *typeMenu = submenu(menu.get(), "itemTypeMenu");
        const QStringList types{"Action", "Information", "Decision"};
        // The position in the list is the stored task_type: Decision 2, Information 1, Action 0.
        for (int t = 2; t >= 0; --t) {
            entry(typeMenu, types.at(t))->trigger();
            QCOMPARE(both("task_type"), twice(QString::number(t)));
        }
        // The rows refresh in place: the nodes still stand for the tasks.
        QTRY_VERIFY(m_window.node("t1") && m_window.node("t2"));
    }

    void readOnlyRowsOfASelectionAreLeftAlone()
    {
        // Both start from the same priority, so that after the click a changed t1 and an unchanged
        // tz1 can be told apart.
        QVERIFY(exec("update aiitems set priority=1 where uid in ('t1', 'tz1')"));
        load("INTERNAL REVIEW FLAGGED");
        select({"t1", "tz1"});
        // The target t1 may be edited, so the full menu appears although tz1 is selected too. The
        // read-only rule then has to be applied again for each row when an entry writes.
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        entry(submenu(menu.get(), "itemPriorityMenu"), "7")->trigger();
        QCOMPARE(task("t1", "priority").toInt(), 7);
        QCOMPARE(task("tz1", "priority").toInt(), 1);
        // Compared with the value found before the click, so the test does not depend on the new
        // row's review date being empty.
        const QString reviewBefore = task("tz1", "review_dt").toString();
        submenu(menu.get(), "nextReviewTomorrowMenu")->actions().at(9)->trigger();
        // Waits until t1 has its date before looking at tz1. Checked earlier, tz1 could look
        // untouched simply because nothing had been written yet.
        QTRY_VERIFY(!task("t1", "review_dt").toString().isEmpty());
        QCOMPARE(task("tz1", "review_dt").toString(), reviewBefore);
    }

    void modelFreedWhileTheMenuIsOpen()
    {
        // Each value differs from what the entries below would write (priority 6, flagged 1,
        // colour 3, 20 minutes), so any write through the old menu would show.
        QVERIFY(exec("update aiitems set priority=2, flagged=0, consulted=0, duration='' where uid='t1'"));
        load("pA");
        select({"t1"});
        // A QPointer turns null when its object is destroyed, which lets the test wait for the
        // real end of the model.
        QPointer<ActionModel> old = m_window.model();
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        // A reload (as a bar change or a sync makes) replaces and frees the model.
        m_window.dock()->reloadWithFilterApplied(false, false);
        QTRY_VERIFY(old.isNull());
        QSignalSpy anything(proxy(), &AIActionDockContextMenuProxy::showCommentInspectorRequested);
        QSignalSpy projects(proxy(), &AIActionDockContextMenuProxy::goToProjectRequested);
        // From here on the menu refers to rows of a model that is gone. Every entry must do
        // nothing: no crash, no write and no signal with a stale task.
        entry(submenu(menu.get(), "itemPriorityMenu"), "6")->trigger();
        entry(submenu(menu.get(), "itemTypeMenu"), "Flagged")->trigger();
        submenu(menu.get(), "colormenu")->actions().at(3)->trigger();
        submenu(menu.get(), "itemDurationMenu")->actions().at(2)->trigger();
        entry(menu.get(), "Note Editor")->trigger();
        entry(menu.get(), "Go to Project")->trigger();
        QCOMPARE(task("t1", "priority").toInt(), 2);
        QCOMPARE(task("t1", "flagged").toInt(), 0);
        QCOMPARE(task("t1", "consulted").toInt(), 0);
        QCOMPARE(task("t1", "duration").toString(), QString());
        QCOMPARE(anything.count(), 0);
        QCOMPARE(projects.count(), 0);
    }

    // ---- Task menu: requests -------------------------------------------------------------------

    void requests()
    {
        // The spies below watch what the menu asks of others. Most of these entries change no data
        // themselves, so the signal is the result to check; note and convert requests also carry
        // the uid of the task.
        load("INTERNAL REVIEW FLAGGED");
        select({"t1"});
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        AIActionDockContextMenuProxy *p = proxy();
        QSignalSpy notes(p, &AIActionDockContextMenuProxy::showCommentInspectorRequested);
        QSignalSpy converts(p, &AIActionDockContextMenuProxy::convertItemToProjectRequested);
        QSignalSpy inspector(p, &AIActionDockContextMenuProxy::showTaskInspectorRequested);
        QSignalSpy attach(p, &AIActionDockContextMenuProxy::addAttachmentToSelection);
        QSignalSpy edits(p, &AIActionDockContextMenuProxy::editSelectedItemRequested);
        entry(menu.get(), "Note Editor")->trigger();
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.at(0).at(0).toString(), QStringLiteral("t1"));
        entry(menu.get(), "Task Inspector")->trigger();
        QCOMPARE(inspector.count(), 1);
        entry(menu.get(), "Add Attachment...")->trigger();
        QCOMPARE(attach.count(), 1);
        entry(menu.get(), "Edit")->trigger();
        QCOMPARE(edits.count(), 1);
        // The convert command asks before it converts; cancelled here.
        entry(menu.get(), "Convert to Project...")->trigger();
        // The request went out with the right uid, but the responder's 0 cancelled the conversion,
        // so the task still lies in its project.
        QCOMPARE(converts.count(), 1);
        QCOMPARE(converts.at(0).at(0).toString(), QStringLiteral("t1"));
        QCOMPARE(task("t1", "aiprojects_uid").toString(), QStringLiteral("pA"));

        // Go to Project shows the task's project.
        entry(menu.get(), "Go to Project")->trigger();
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
    }

    void deleteEntry()
    {
        load("pA");
        // Several tasks: the work area asks first; cancelled, nothing moves.
        select({"t1", "t2"});
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        int questions = 0;
        // Replaces the responder from init() with one that counts. It holds a reference to the
        // local counter, which is why cleanup() takes it away.
        XAQMLHelper::setResponder([&questions](const QString &, const QStringList &) { ++questions; return 0; });
        entry(menu.get(), "Delete")->trigger();
        QTRY_COMPARE(questions, 1);
        QCOMPARE(task("t1", "deleted_flag").toInt(), 0);
        QCOMPARE(task("t2", "deleted_flag").toInt(), 0);
        // One task goes to the trash (and back with undo).
        select({"t2"});
        // Built again for the new selection. A single task is deleted at once; the row stays in
        // aiitems with deleted_flag=1, and t1, no longer selected, must stay as it was.
        menu.reset(buildMenu("t2"));
        entry(menu.get(), "Delete")->trigger();
        QTRY_COMPARE(task("t2", "deleted_flag").toInt(), 1);
        QCOMPARE(task("t1", "deleted_flag").toInt(), 0);
    }

    void goToProjectFromAReviewList()
    {
        // The starting list is no project, so the dock reporting pA afterwards proves that the
        // jump took place. Loaded from pA itself, the check would pass without it.
        load("INTERNAL REVIEW FLAGGED");
        select({"t1"});
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        // Go to Project shows the task's project.
        entry(menu.get(), "Go to Project")->trigger();
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QStringLiteral("pA"));
    }

    void addEntriesAddATaskOfThatKind()
    {
        load("pA");
        select({"t1"});
        const QStringList kinds{"Add Action", "Add Information", "Add Decision"};
        // The index is the task_type expected in the new row: 0 for Add Action, 1 for Add
        // Information, 2 for Add Decision.
        for (int kind = 0; kind < kinds.size(); ++kind) {
            // Built for the empty work area, so the new task's project must come from the loaded
            // list, pA, and not from a clicked task.
            std::unique_ptr<QMenu> menu(buildMenu(""));
            const int before = count("select count(*) from aiitems");
            QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
            entry(menu.get(), kinds.at(kind))->trigger();
            QCOMPARE(count("select count(*) from aiitems"), before); // 10 ms later
            QTRY_COMPARE(count("select count(*) from aiitems"), before + 1);
            // The row with the highest id is the one just added.
            QSqlQuery last("select task_type, aiprojects_uid from aiitems order by id desc limit 1", master());
            QVERIFY(last.next());
            QCOMPARE(last.value(0).toInt(), kind);
            QCOMPARE(last.value(1).toString(), QStringLiteral("pA"));
            // Closes an edit the new task may have opened, so the next pass selects and builds its
            // menu from a quiet work area.
            m_window.map()->endEdit(false);
            select({"t1"});
        }
    }

    // ---- Reschedule submenu ---------------------------------------------------------------------

    void rescheduleHours()
    {
        load("pA");
        select({"t1"});
        // The clock is pinned before the menu is built because titles depend on the day: 13 March
        // 2024 is a Wednesday, which makes the submenus two and three days ahead Friday and
        // Saturday.
        XAClock::setFixedNow(local(2024, 3, 13, 10, 0));
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QMenu *review = submenu(menu.get(), "nextReviewMenu");
        QCOMPARE(describe(review), QStringList({">Today", ">Tomorrow", ">Friday", ">Saturday", ">By Days",
                                                ">By Weeks", ">By Months"}));
        QMenu *today = submenu(menu.get(), "nextReviewTodayMenu");
        // One entry for each hour, at the position of that hour: 0 reads "12 AM" and 12 reads "12
        // PM", as usual on a twelve-hour clock.
        QCOMPARE(today->actions().size(), 24);
        QCOMPARE(today->actions().first()->text(), QStringLiteral("12 AM"));
        QCOMPARE(today->actions().at(1)->text(), QStringLiteral("01 AM"));
        QCOMPARE(today->actions().at(12)->text(), QStringLiteral("12 PM"));
        QCOMPARE(today->actions().last()->text(), QStringLiteral("11 PM"));
        // An entry keeps the day offset and the hour, here 2 days and 15 h, not a finished date.
        // That is why the date can still be worked out at the click.
        QCOMPARE(submenu(menu.get(), "nextReviewPlus2DaysMenu")->actions().at(15)->data().toString(),
                 QStringLiteral("2:15"));

        QSignalSpy dates(proxy(), &AIActionDockContextMenuProxy::setReviewDateForSelectionRequested);
        // At 10:00 the first entry of Today means midnight that has already passed. It stays on 13
        // March and does not roll on to the next day.
        today->actions().first()->trigger();
        submenu(menu.get(), "nextReviewTomorrowMenu")->actions().last()->trigger();
        // Built at 23:58, chosen after midnight: the day is the one of the click.
        XAClock::setFixedNow(local(2024, 3, 13, 23, 58));
        menu.reset(buildMenu("t1"));
        XAClock::setFixedNow(local(2024, 3, 14, 0, 1));
        // Position 9 of Today gives 09:00 on 14 March, the day of the click. A date fixed at build
        // time would have been 13 March.
        submenu(menu.get(), "nextReviewTodayMenu")->actions().at(9)->trigger();
        QCOMPARE(dates.count(), 3);
        QCOMPARE(dates.at(0).at(0).toDateTime(), local(2024, 3, 13, 0, 0));
        QCOMPARE(dates.at(1).at(0).toDateTime(), local(2024, 3, 14, 23, 0));
        QCOMPARE(dates.at(2).at(0).toDateTime(), local(2024, 3, 14, 9, 0));

        // Chosen from the shown submenu, the selection gets the date and the
        // list reloads.
        QSignalSpy rebuilt(m_window.map(), &AIActionMapWidget::taskmapRebuilt);
        // The clock still stands at 00:01 on 14 March, so Tomorrow at position 8 is 15 March,
        // 08:00.
        submenu(menu.get(), "nextReviewTomorrowMenu")->actions().at(8)->trigger();
        QCOMPARE(dates.count(), 4);
        QCOMPARE(task("t1", "review_dt").toString(), XAHelper::qDateTimeToSQLDate(local(2024, 3, 15, 8, 0)));
        QTRY_VERIFY(rebuilt.count() >= 1);
    }

    void rescheduleDates()
    {
        // Monday 10:20: built, then chosen at 11:05.
        XAClock::setFixedNow(local(2024, 3, 11, 10, 20));
        AIActionDockContextMenuProxy *p = proxy();
        // These submenus can be built on their own, without a task or a list. The number picks the
        // kind of step: 4 for days, 5 for weeks, 6 for months.
        std::unique_ptr<QMenu> days(p->createDaysMenuForSegment(4));
        std::unique_ptr<QMenu> weeks(p->createWeeksMenuForSegment(5));
        QCOMPARE(days->actions().size(), 14);
        QCOMPARE(weeks->actions().size(), 14);
        // The label has a two-digit number, the singular only for one, and the date as
        // month/day/year. The weekday appears in the day entries alone, since a week or month
        // entry shows just the date.
        QCOMPARE(days->actions().at(0)->text(), QStringLiteral("+01 Day - Tue 3/12/24"));
        QCOMPARE(days->actions().at(1)->text(), QStringLiteral("+02 Days - Wed 3/13/24"));
        QCOMPARE(days->actions().at(13)->text(), QStringLiteral("+14 Days - Mon 3/25/24"));
        QCOMPARE(weeks->actions().at(0)->text(), QStringLiteral("+01 Week - 3/18/24"));
        // 70 days after 11 March: 20 days reach 31 March, 30 more 30 April, and the last 20 give
        // 20 May.
        QCOMPARE(weeks->actions().at(9)->text(), QStringLiteral("+10 Weeks - 5/20/24"));
        QSignalSpy dates(p, &AIActionDockContextMenuProxy::setReviewDateForSelectionRequested);
        XAClock::setFixedNow(local(2024, 3, 11, 11, 5));
        days->actions().at(0)->trigger();
        QCOMPARE(dates.count(), 1);
        // Day and hour both come from the clock at the click, with the minutes cut off: 11:05
        // gives 11:00 on the next day. Taken at build time it would have been 10:00.
        QCOMPARE(dates.at(0).at(0).toDateTime(), local(2024, 3, 12, 11, 0));

        // 31 January plus a month is the last day of February.
        XAClock::setFixedNow(local(2024, 1, 31, 10, 0));
        std::unique_ptr<QMenu> months(p->createMonthsMenuForSegment(6));
        QCOMPARE(months->actions().size(), 12);
        // 2024 is a leap year, so February ends on the 29th. Likewise three months from 31 January
        // stop at 30 April, because April has no 31st.
        QCOMPARE(months->actions().at(0)->text(), QStringLiteral("+01 Month - 2/29/24"));
        QCOMPARE(months->actions().at(2)->text(), QStringLiteral("+03 Months - 4/30/24"));
        months->actions().at(0)->trigger();
        // Index 1, because the spy still holds the signal from the day entry above.
        QCOMPARE(dates.at(1).at(0).toDateTime(), local(2024, 2, 29, 10, 0));

        // Segments beyond the table give no date.
        QCOMPARE(AIActionDockContextMenuProxy::reviewDTSForSegment(6), local(2024, 2, 29, 10, 0));
        QVERIFY(AIActionDockContextMenuProxy::reviewDTSForSegment(7).isNull());
    }

    // Tomorrow is the day of the spring change (Berlin, 29 March 2026: the
    // clocks jump from 02:00 to 03:00): "02 AM" of that day, and a date
    // chosen at 02:10 for that day, move on with the clock to 03:00, as a
    // typed time does, instead of clearing the review date.
    void rescheduleIntoTheSkippedHour()
    {
        XAClock::setFixedNow(local(2026, 3, 28, 2, 10));
        AIActionDockContextMenuProxy *p = proxy();
        std::unique_ptr<QMenu> hours(p->createHoursMenuForSegment(1));
        std::unique_ptr<QMenu> days(p->createDaysMenuForSegment(4));
        QSignalSpy dates(p, &AIActionDockContextMenuProxy::setReviewDateForSelectionRequested);
        // Position 2 is "02 AM" of tomorrow. The day entry below reaches the same hour another
        // way: 02:10 plus one day, minutes cut, is 02:00 on the 29th, a time that does not exist.
        hours->actions().at(2)->trigger();
        days->actions().at(0)->trigger();
        QCOMPARE(dates.count(), 2);
        const QDateTime three = local(2026, 3, 29, 3, 0);
        // Makes sure that the expected time itself exists in the local zone before both results
        // are compared with it.
        QVERIFY(three.isValid());
        QCOMPARE(dates.at(0).at(0).toDateTime(), three);
        QCOMPARE(dates.at(1).at(0).toDateTime(), three);
    }

    void rescheduleWeekdayTitlesFollowTheDay()
    {
        load("pA");
        select({"t1"});
        // Two and three days after a Friday are Sunday and Monday. In rescheduleHours() the same
        // two submenus read Friday and Saturday: the object names stay fixed and only the titles
        // move.
        XAClock::setFixedNow(local(2024, 3, 15, 9, 0)); // a Friday
        std::unique_ptr<QMenu> menu(buildMenu("t1"));
        QCOMPARE(submenu(menu.get(), "nextReviewPlus2DaysMenu")->title(), QStringLiteral("Sunday"));
        QCOMPARE(submenu(menu.get(), "nextReviewPlus3DaysMenu")->title(), QStringLiteral("Monday"));
    }

    // ---- Library menu ---------------------------------------------------------------------------

    void libraryMenuEntries_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("expected");
        const QStringList adds{"Add Project", "Add Project from Template...", "Add Context"};
        // Only a project has the Folder Type and Status submenus and can be saved as a template. A
        // context, in the next row, keeps Rename, Color Marker and Delete.
        QTest::newRow("project")
            << "pA"
            << QStringList{"Rename", "-"} + adds
                   + QStringList{"-", ">Folder Type", ">Status", ">Color Marker", "-", "Save as Template...", "-",
                                 "&Delete Project", "-", "Properties..."};
        QTest::newRow("context") << "cH"
                                 << QStringList{"Rename", "-", ">Color Marker", "-"} + adds
                                        + QStringList{"-", "&Delete Context", "-", "Properties..."};
        QTest::newRow("completed") << "GLOBAL COMPLETED" << adds + QStringList{"-", "&Move all Completed to Trash"};
        QTest::newRow("trash") << "GLOBAL DELETED" << adds + QStringList{"-", "&Empty Trash"};
        QTest::newRow("inbox") << "GLOBAL INBOX" << adds;
        QTest::newRow("review list") << "INTERNAL REVIEW FLAGGED" << adds;
        QTest::newRow("shared project") << "sZ" << adds + QStringList{"-", "Properties..."};
        // A uid the model does not hold gets the same entries as a shared project: nothing that
        // would rename, mark or delete it.
        QTest::newRow("unknown uid") << "nosuch" << adds + QStringList{"-", "Properties..."};
    }

    void libraryMenuEntries()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, expected);
        AIProjectDockContextMenuProxy *p = libraryProxy();
        // No model holds "nosuch", so the search would return null and test the case without a
        // model instead. The model that holds pA stands in: it exists but does not know the uid.
        p->setModel(libraryModelHolding(uid == "nosuch" ? "pA" : uid));
        std::unique_ptr<QMenu> menu(p->createContextMenuForUID(uid));
        QCOMPARE(describe(menu.get()), expected);
        // Building a menu also makes its uid the proxy's current one, even an unknown uid; the
        // entries later act on that.
        QCOMPARE(p->currentUID(), uid);
        // Without a model every row gets the add entries.
        p->setModel(nullptr);
        // Only the first three lines are compared; what follows them without a model is left open
        // here.
        menu.reset(p->createContextMenuForUID(uid));
        QCOMPARE(describe(menu.get()).mid(0, 3),
                 QStringList({"Add Project", "Add Project from Template...", "Add Context"}));
    }

    void libraryMenuTicks_data()
    {
        // The expected ticks show how the columns read. Category is 0 Project, 1 Folder, 2
        // Meeting; status is 0 Green, 1 Yellow, 2 Red, the reverse of the menu's order; runstatus
        // is 0 Active, 1 On Hold, 2 Cancelled, 3 Completed.
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("type");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<int>("largeColour");
        QTest::newRow("flagged red active, colour 2")
            << "pA" << QStringList{"Flagged [x]", "-", "Project [x]", "Folder [ ]", "Meeting [ ]"}
            << QStringList{"Red [x]", "Yellow [ ]", "Green [ ]", "-", "Active [x]", "On Hold [ ]", "Cancelled [ ]",
                           "Completed [ ]"}
            << 2;
        QTest::newRow("empty texts: project, green, active")
            << "pEmpty" << QStringList{"Flagged [ ]", "-", "Project [x]", "Folder [ ]", "Meeting [ ]"}
            << QStringList{"Red [ ]", "Yellow [ ]", "Green [x]", "-", "Active [x]", "On Hold [ ]", "Cancelled [ ]",
                           "Completed [ ]"}
            << 0;
        // This project's viewsettings is 39, that is 32 + 7. Only the low part is the colour, so
        // index 7, Magenta, has the large icon.
        QTest::newRow("meeting, on hold") << "pMeet" << QStringList{"Flagged [ ]", "-", "Project [ ]", "Folder [ ]", "Meeting [x]"}
                                          << QStringList{"Red [ ]", "Yellow [x]", "Green [ ]", "-", "Active [ ]",
                                                         "On Hold [x]", "Cancelled [ ]", "Completed [ ]"}
                                          << 7;
    }

    void libraryMenuTicks()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, type);
        QFETCH(QStringList, status);
        QFETCH(int, largeColour);
        QVERIFY(exec("insert into aiprojects (uid, name, category, status, runstatus, flagged, viewsettings) values "
                     "('pEmpty', 'Empty', '', '', '', '', '')"));
        QVERIFY(exec("insert into aiprojects (uid, name, category, status, runstatus, flagged, viewsettings) values "
                     "('pMeet', 'Meet', '2', '1', '1', '0', '39')"));
        // The library models were filled when the window opened. Without a reload they lack the
        // two new projects, and libraryModelHolding() would find no model for them.
        m_window.map()->reloadLibrary();
        AIProjectDockContextMenuProxy *p = libraryProxy();
        p->setModel(libraryModelHolding(uid));
        std::unique_ptr<QMenu> menu(p->createContextMenuForUID(uid));
        QCOMPARE(describe(submenu(menu.get(), "folderTypeMenu")), type);
        QCOMPARE(describe(submenu(menu.get(), "folderStatusMenu")), status);
        QMenu *colours = submenu(menu.get(), "colormenu");
        // Eight colours, two fewer than for tasks: the greys are missing, so an index runs only
        // from 0 to 7.
        QCOMPARE(describe(colours), QStringList({"None", "Yellow", "Red", "Brown", "Green", "Blue", "Pink", "Magenta"}));
        for (int c = 0; c < 8; ++c)
            QCOMPARE(largeIcon(colours->actions().at(c)), c == largeColour);
    }

    void libraryMenuWrites()
    {
        // 53 is 48 + 5: a colour in the low part and other settings above it, so the test can tell
        // whether a colour change keeps the rest.
        QVERIFY(exec("update aiprojects set viewsettings='53', flagged='' where uid='pB'"));
        m_window.map()->reloadLibrary();
        AIProjectDockContextMenuProxy *p = libraryProxy();
        ProjectListModel *model = libraryModelHolding("pB");
        p->setModel(model);
        std::unique_ptr<QMenu> menu(p->createContextMenuForUID("pB"));
        QSignalSpy changed(p, &AIProjectDockContextMenuProxy::projectStatusChanged);
        // The database alone is not enough: the model must announce the changed row too, or the
        // library would go on drawing the old state.
        QSignalSpy rowChanged(model, &QAbstractItemModel::dataChanged);
        auto project = [](const QString &column) { return field("aiprojects", "pB", column).toString(); };

        // None clears only the colour: 48 + 5 becomes 48. Red then adds its index 2, giving 50.
        entry(submenu(menu.get(), "colormenu"), "None")->trigger();
        QCOMPARE(project("viewsettings"), QStringLiteral("48"));
        entry(submenu(menu.get(), "colormenu"), "Red")->trigger();
        QCOMPARE(project("viewsettings"), QStringLiteral("50"));
        QVERIFY(rowChanged.count() > 0);

        // One click and its expected trace: the submenu's object name, the entry's text, and the
        // aiprojects column with the text it must then hold.
        struct Write {
            const char *menu;
            const char *entry;
            const char *column;
            const char *value;
        };
        // The order counts. Each group ends with 0, so that the write of 0 is a real change, and
        // Flagged is a toggle that starts from an empty text: it goes to 1, back to 0 and to 1
        // again.
        const QList<Write> writes = {
            {"folderTypeMenu", "Folder", "category", "1"},       {"folderTypeMenu", "Meeting", "category", "2"},
            {"folderTypeMenu", "Project", "category", "0"},      {"folderStatusMenu", "Red", "status", "2"},
            {"folderStatusMenu", "Yellow", "status", "1"},       {"folderStatusMenu", "Green", "status", "0"},
            {"folderStatusMenu", "On Hold", "runstatus", "1"},   {"folderStatusMenu", "Cancelled", "runstatus", "2"},
            {"folderStatusMenu", "Completed", "runstatus", "3"}, {"folderStatusMenu", "Active", "runstatus", "0"},
            {"folderTypeMenu", "Flagged", "flagged", "1"},       {"folderTypeMenu", "Flagged", "flagged", "0"},
            {"folderTypeMenu", "Flagged", "flagged", "1"},
        };
        for (const Write &w : writes) {
            entry(submenu(menu.get(), w.menu), w.entry)->trigger();
            QCOMPARE(project(w.column), QString::fromLatin1(w.value));
        }
        // The two colour clicks plus 13 writes make 15 signals, exactly one for each click.
        QCOMPARE(changed.count(), 2 + writes.size());
        for (const QList<QVariant> &args : changed)
            QCOMPARE(args.at(0).toString(), QStringLiteral("pB"));

        // A context row: the project setters change nothing but still announce.
        p->setModel(libraryModelHolding("cH"));
        menu.reset(p->createContextMenuForUID("cH"));
        // Called directly, because a context's menu has no Folder Type entry to trigger. The
        // stored value 3 must survive the call.
        p->setSelectedFolderTypeFolder();
        QCOMPARE(field("aicontexts", "cH", "viewsettings").toString(), QStringLiteral("3"));
        entry(submenu(menu.get(), "colormenu"), "Blue")->trigger();
        // Blue is index 5, and the write goes to aicontexts: the row's kind decides the table.
        QCOMPARE(field("aicontexts", "cH", "viewsettings").toString(), QStringLiteral("5"));
    }

    // A project the library menu marks completed leaves a library that
    // hides completed projects and the quick access list of active flagged
    // projects; flagging it brings it into that list at once.
    void libraryMenuMovesProjectInLibrary()
    {
        // Starts unflagged, so that pB is surely missing from the quick access list before the
        // click.
        QVERIFY(exec("update aiprojects set flagged='0' where uid='pB'"));
        AIActionMapWidget *map = m_window.map();
        // The options must be set before the reload below, which applies them.
        map->presetProjectLoadOptions(true, true, false);
        map->reloadProject(QString());
        map->setQuickAccessLoader("QUICK_FLAGGED", true);
        ProjectListModel *projects = map->projectModel();
        ProjectListModel *focus = map->focusModel();
        // Checks the starting point: pB in the project list but not in the quick access list.
        // Otherwise the waits below could succeed without any change.
        QVERIFY(projects->indexForUID("pB").isValid());
        QVERIFY(!focus->indexForUID("pB").isValid());
        AIProjectDockContextMenuProxy *p = libraryProxy();
        p->setModel(projects);
        std::unique_ptr<QMenu> menu(p->createContextMenuForUID("pB"));
        entry(submenu(menu.get(), "folderTypeMenu"), "Flagged")->trigger();
        // QTRY returns as soon as the condition holds, so the long limit costs time only when the
        // test fails.
        QTRY_VERIFY_WITH_TIMEOUT(focus->indexForUID("pB").isValid(), 60000);
        entry(submenu(menu.get(), "folderStatusMenu"), "Completed")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!projects->indexForUID("pB").isValid() && !focus->indexForUID("pB").isValid(), 60000);
        // The project has left both lists but not the table, where it is merely marked as
        // completed.
        QCOMPARE(field("aiprojects", "pB", "runstatus").toString(), QStringLiteral("3"));
    }

    void libraryRequests()
    {
        AIProjectDockContextMenuProxy *p = libraryProxy();
        p->setModel(libraryModelHolding("GLOBAL DELETED"));
        std::unique_ptr<QMenu> menu(p->createContextMenuForUID("GLOBAL DELETED"));
        int questions = 0;
        XAQMLHelper::setResponder([&questions](const QString &, const QStringList &) { ++questions; return 0; });
        // The number found now is the measure, so the test does not depend on how many deleted
        // tasks the data holds.
        const int trash = count("select count(*) from aiitems where deleted_flag=1");
        entry(menu.get(), "&Empty Trash")->trigger();
        QTRY_COMPARE(questions, 1);
        // The question was answered with 0, so the trash must hold as many tasks as before.
        QCOMPARE(count("select count(*) from aiitems where deleted_flag=1"), trash);

        p->setModel(libraryModelHolding("pA"));
        menu.reset(p->createContextMenuForUID("pA"));
        QSignalSpy props(p, &AIProjectDockContextMenuProxy::showInspector);
        QSignalSpy deletes(p, &AIProjectDockContextMenuProxy::delSelectedItem);
        entry(menu.get(), "Properties...")->trigger();
        entry(menu.get(), "&Delete Project")->trigger();
        QCOMPARE(props.count(), 1);
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(field("aiprojects", "pA", "deleted_flag").toInt(), 0); // asked and cancelled
    }

    // The menu bar's project commands act on the library's selected entry,
    // not on the entry of an older context menu.
    void menuBarActsOnTheSelectedEntry()
    {
        m_window.map()->selectLibraryTab(1);
        m_window.map()->projectSelectionChangedInLibrary("pB");
        QTRY_COMPARE(m_window.map()->selectedLibraryUID(), QStringLiteral("pB"));
        // This menu makes pC the current uid of the library's context menu while pB stays
        // selected. The commands below must go to pB all the same.
        std::unique_ptr<QMenu> old(m_window.map()->createLibraryContextMenuForUID("pC"));
        m_window.controller->menuAction(MainWindowQMLIntegrated::CmdTypeMeeting)->trigger();
        QCOMPARE(field("aiprojects", "pB", "category").toString(), QStringLiteral("2"));
        // An empty category shows that pC was spared. For runstatus further down pC already holds
        // the value being written, so this column gives the clearer answer.
        QCOMPARE(field("aiprojects", "pC", "category").toString(), QString());
        m_window.controller->menuAction(MainWindowQMLIntegrated::CmdRunCanceled)->trigger();
        QCOMPARE(field("aiprojects", "pB", "runstatus").toString(), QStringLiteral("2"));
        QCOMPARE(field("aiprojects", "pC", "runstatus").toString(), QStringLiteral("2")); // as before
    }

    // ---- The right-click road from QML --------------------------------------------------------

    void rightClickOnATaskOpensItsMenu()
    {
        load("pA");
        // t1 is selected but t2 is clicked, so the checks below show that the right click moves
        // the current task to the one under the mouse.
        select({"t1"});
        QQuickItem *node = m_window.node("t2");
        QVERIFY(node);
        rightClick(node, QPointF(node->width() / 2, node->height() / 2));
        QTRY_VERIFY(m_window.map()->openContextMenu());
        QMenu *menu = m_window.map()->openContextMenu();
        // Column 2 of the model holds the uid, so the index the proxy remembers is read through
        // its sibling in that column.
        QCOMPARE(proxy()->currentIndex().sibling(proxy()->currentIndex().row(), 2).data().toString(),
                 QStringLiteral("t2"));
        QCOMPARE(m_window.map()->currentUID(), QStringLiteral("t2"));
        QVERIFY(entry(menu, "Delete"));

        // A second right click, on the empty work area: one menu, for no task.
        QQuickItem *container = m_window.item("mapContainer");
        // Turns null when the first menu is freed, which shows that the second click replaces the
        // menu and does not open another beside it.
        QPointer<QMenu> first = menu;
        // 20 pixels in from the lower right corner, away from the task nodes. The click must also
        // clear the selection, hence the entries for "none selected".
        rightClick(container, QPointF(container->width() - 20, container->height() - 20));
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(m_window.map()->openContextMenu());
        QCOMPARE(describe(m_window.map()->openContextMenu()), QStringList({"Task Inspector", "-"}) + kAdds);
        QCOMPARE(m_window.map()->selectionModel()->selectedRows().size(), 0);
        // Closed here so that no open popup is left when cleanup() takes the window down.
        m_window.map()->hideContextMenu();
    }

    void noMenuOnTheProjectDashboard()
    {
        load("INTERNAL PROJECT DASHBOARD");
        // Calls the two slots directly, with no mouse, so the refusal has to come from them and
        // not from a click that misses.
        m_window.map()->showContextMenu(10, 10, 0, 0);
        m_window.map()->showLibraryContextMenu(10, 10, 0, 0, "pA");
        // There is nothing to wait for when no menu may appear, so the event loop gets a short
        // while in which a delayed one would show up.
        QTest::qWait(20);
        QVERIFY(!m_window.map()->openContextMenu());
    }

    void rightClickInTheLibrarySelectsTheEntry()
    {
        load("GLOBAL INBOX");
        m_window.map()->selectLibraryTab(1);
        QQuickItem *list = m_window.item("menu_content_");
        QVERIFY(list);
        QQuickItem *row = nullptr;
        // The assignment sits inside the condition on purpose: the search is repeated until the
        // row has been created, and the pointer found is kept for the click.
        QTRY_VERIFY((row = libraryRow("pB")) != nullptr);
        rightClick(row, QPointF(20, row->height() / 2));
        QTRY_VERIFY(m_window.map()->openContextMenu());
        // Both must follow the click: the proxy, whose entries act on this uid, and the library's
        // own selection, on which the menu bar's commands act.
        QCOMPARE(libraryProxy()->currentUID(), QStringLiteral("pB"));
        QCOMPARE(m_window.map()->selectedLibraryUID(), QStringLiteral("pB"));
        QVERIFY(entry(m_window.map()->openContextMenu(), "&Delete Project"));
        m_window.map()->hideContextMenu();
    }

    // ---- Pictures ----------------------------------------------------------------------------------

    void screenshots()
    {
        // The offscreen platform has no real desktop to photograph, so the argument alone is not
        // enough.
        if (!QCoreApplication::arguments().contains(QStringLiteral("screenshots"))
            || QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("pictures only under X with the argument \"screenshots\"");
        load("pA");
        select({"t1"});
        QQuickItem *node = m_window.node("t1");
        QVERIFY(node);
        QVERIFY(m_window.settleFocus());
        rightClick(node, QPointF(120, node->height() / 2));
        QTRY_VERIFY(m_window.map()->openContextMenu() && m_window.map()->openContextMenu()->isVisible());
        QMenu *menu = m_window.map()->openContextMenu();
        QMenu *review = submenu(menu, "nextReviewMenu");
        // Highlights the submenu's entry; the Right key then opens it, the way a user does by
        // keyboard. Showing the submenu by itself would not place it beside its parent.
        menu->setActiveAction(review->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        QTRY_VERIFY(review->isVisible());
        saveScreen("task-menu.png");
        m_window.map()->hideContextMenu();

        m_window.map()->selectLibraryTab(1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = libraryRow("pA")) != nullptr);
        QVERIFY(m_window.settleFocus());
        rightClick(row, QPointF(40, row->height() / 2));
        QTRY_VERIFY(m_window.map()->openContextMenu() && m_window.map()->openContextMenu()->isVisible());
        QMenu *library = m_window.map()->openContextMenu();
        QMenu *status = submenu(library, "folderStatusMenu");
        library->setActiveAction(status->menuAction());
        QTest::keyClick(library, Qt::Key_Right);
        QTRY_VERIFY(status->isVisible());
        saveScreen("library-menu.png");
        m_window.map()->hideContextMenu();
    }

private:
    // Fetched from the window on every call. The window is opened anew for each test, so a pointer
    // kept from an earlier one would dangle.
    AIActionDockContextMenuProxy *proxy() const { return m_window.dock()->contextMenuProxy(); }
    AIProjectDockContextMenuProxy *libraryProxy() const { return m_window.dock()->libraryContextMenuProxy(); }

    // Shows the list or project and then lets the event loop run for 60 ms, so that delayed steps
    // of the load can finish. A reload replaces the model, so indexes and selections taken before
    // it must not be used afterwards.
    void load(const QString &uid, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, -1, QString(), 0);
        QTest::qWait(60);
    }

    // Call it after load(). A failed check returns from this helper only, not from the test that
    // called it, though the test still counts as failed.
    void select(const QStringList &uids)
    {
        QItemSelectionModel *selection = m_window.map()->selectionModelForCurrentPanel();
        QVERIFY(selection);
        selection->clearSelection();
        for (const QString &uid : uids) {
            const QModelIndex index = m_window.model()->indexForUID(uid, QString());
            QVERIFY2(index.isValid(), qPrintable(uid));
            // Whole rows are selected because the check at the end counts selectedRows(). NoUpdate
            // below moves the current index without touching the selection, so the last uid given
            // ends up current.
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        // Also catches a uid given twice, which would select one row fewer than the list is long.
        QCOMPARE(selection->selectedRows(0).size(), uids.size());
    }

    // An empty uid becomes an invalid index, the proxy's sign for the empty work area. The caller
    // must delete the menu that comes back.
    QMenu *buildMenu(const QString &targetUID, bool withSelection = true)
    {
        const QModelIndex target = targetUID.isEmpty() ? QModelIndex() : m_window.model()->indexForUID(targetUID, QString());
        return proxy()->createContextMenuForIndex(target,
                                                  withSelection ? m_window.map()->selectionModelForCurrentPanel() : nullptr);
    }

    // The library model (of the three the window shows) that holds uid.
    ProjectListModel *libraryModelHolding(const QString &uid) const
    {
        // The first match wins, in this order: a project that is also in the quick access list is
        // found in the project model. Null means that none of the three holds the uid.
        for (const char *name : {"projectSelectionModel", "contextSelectionModel", "focusSelectionModel"}) {
            auto *model = qobject_cast<ProjectListModel *>(
                m_window.engine->rootContext()->contextProperty(QLatin1String(name)).value<QObject *>());
            if (model && model->indexForUID(uid).isValid())
                return model;
        }
        return nullptr;
    }

    QQuickItem *libraryRow(const QString &uid) const
    {
        // The list may not exist yet; null then lets the callers' QTRY loops try again.
        QQuickItem *list = m_window.item("menu_content_");
        if (!list)
            return nullptr;
        // Delegates are visual children only: walk the item tree.
        QList<QQuickItem *> pending{list};
        // Goes level by level, taking from the front and adding children at the back. An item
        // without an entryUID property reads as an empty text, so uid must not be empty. Invisible
        // items with the right uid are passed over, as they could not be clicked.
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->property("entryUID").toString() == uid && item->isVisible())
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    void rightClick(QQuickItem *item, const QPointF &local)
    {
        // The position is given in the item's own coordinates, but the click goes to the window.
        // It therefore takes the same way through QML as a real one, including whatever lies on
        // top of the item.
        const QPoint point = item->mapToScene(local).toPoint();
        QTest::mouseClick(m_window.root, Qt::RightButton, Qt::NoModifier, point);
    }

    void saveScreen(const QString &name)
    {
        QTest::qWait(200);
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // Window 0 means the whole desktop. Menus are windows of their own and would be missing
        // from a picture of the main window alone.
        const QImage image = screen->grabWindow(0).toImage();
        QVERIFY(!image.isNull());
        // A bare file name lands in the working directory, and its suffix picks the picture
        // format.
        QVERIFY(image.save(name));
    }

    // A single object for all tests, opened in init() and closed in cleanup(); whatever is reached
    // through it is valid only between the two.
    MainWindowHarness::Window m_window;
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included in this same
// file, after the class is complete.
QUENMARK_TEST_MAIN(TestContextMenus)
#include "tst_contextmenus.moc"
