// The task list controller's quick-add entries on the real main window:
// one task with note, dates and placeholder contexts; a text of lines as
// one task each, aimed at projects and at the special review lists.
#include "MainWindowHarness.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Adds tasks through the dock and reads the outcome back from MASTER with SQL. Most checks work by
// id: a test notes the highest id, acts, and then lists only the rows above it, so older rows stay
// out. For comparing two ways of adding, the random uids are replaced by numbered labels, which
// makes the written rows comparable as text. The window is opened for each test function and data
// row, and a warning collected in it fails that run. The connection is looked up at each call
// instead of being kept.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// A column name cannot be bound as a value, so it is put into the SQL text and has to be a fixed
// name. A missing row or a failed query gives an invalid QVariant, which reads as an empty string
// just like an empty field.
QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// The names of the tasks made after the given id, oldest first, with a field.
QStringList newTasks(int afterId, const QString &column)
{
    // Each entry is the name, a bar and the field, such as "x|2"; a NULL field leaves nothing
    // after the bar.
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select name, %1 from aiitems where id > ? order by id").arg(column));
    query.addBindValue(afterId);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString() + "|" + query.value(1).toString();
    return out;
}

int lastId(const QString &table = QStringLiteral("aiitems"))
{
    // table is one of this file's fixed names.
    QSqlQuery query("select max(id) from " + table, master());
    // On an empty table max(id) still returns one row, holding NULL, which reads as 0; "id > 0"
    // then takes in all later rows.
    return query.next() ? query.value(0).toInt() : 0;
}

bool exec(const QString &sql)
{
    QSqlQuery query(master());
    return query.exec(sql);
}

// What was written after the given ids: the new tasks with their context
// links, then the change-log and dispatch rows in order, each uid named by
// the task or link it belongs to ("task1", "link2", ...).
QStringList writtenRows(int afterTask, int afterLog, int afterDispatch)
{
    QStringList out;
    QHash<QString, QString> names;
    QSqlQuery tasks(master());
    // The creation time is read only as set or not set (1 or 0), since its value would differ
    // between two otherwise equal runs.
    tasks.prepare("select uid, name, aiprojects_uid, task_type, priority, protectionlevel, url, created_dt is not null "
                  "from aiitems where id > ? order by id");
    tasks.addBindValue(afterTask);
    // A failed query yields this single entry, which matches none of the literal rows the test
    // expects.
    if (!tasks.exec())
        return {"ERROR"};
    while (tasks.next()) {
        const QString uid = tasks.value(0).toString();
        // Tasks and links share one counter, the size of the map. A task with two links takes
        // task1, link2 and link3, so the next task is task4.
        names.insert(uid, QStringLiteral("task%1").arg(names.size() + 1));
        QStringList f;
        // Starts at 1 to leave out the uid. "task1|one|pA|2|3|0||1" reads as name, project, task
        // type 2, priority 3, protection level 0, no url, creation time set.
        for (int i = 1; i < 8; ++i)
            f << tasks.value(i).toString();
        out << names.value(uid) + "|" + f.join('|');
        QSqlQuery links(master());
        links.prepare("select uid, contextuid, type from aiitemcontext where itemuid=? order by id");
        links.addBindValue(uid);
        if (!links.exec())
            return {"ERROR"};
        while (links.next()) {
            names.insert(links.value(0).toString(), QStringLiteral("link%1").arg(names.size() + 1));
            // The two leading spaces keep link lines apart from task lines, so a filter on "^task"
            // finds tasks only.
            out << "  " + names.value(links.value(0).toString()) + "|" + links.value(1).toString() + "|"
                    + links.value(2).toString();
        }
    }
    // The two tables name their change column differently, so each comes with its own; the other
    // columns read here have the same names in both.
    for (const auto &table : {std::make_pair("aisynclog", "changetype"), std::make_pair("aisyncdispatch", "action")}) {
        QSqlQuery log(master());
        log.prepare(QStringLiteral("select %1, tablename, uid from %2 where id > ? order by id")
                        .arg(QLatin1String(table.second), QLatin1String(table.first)));
        // Each table counts its own ids, so each needs its own starting point.
        log.addBindValue(QString(table.first) == "aisynclog" ? afterLog : afterDispatch);
        if (!log.exec())
            return {"ERROR"};
        // A uid that belongs to no new task or link comes out as "?" followed by the uid, so a
        // stray change row stays visible.
        while (log.next())
            out << QString(table.first) + "|" + log.value(0).toString() + "|" + log.value(1).toString() + "|"
                    + names.value(log.value(2).toString(), "?" + log.value(2).toString());
    }
    return out;
}
} // namespace

class TestQuickAddTasks : public QObject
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
        // Copied before the window closes and checked after it, because a failing check returns at
        // once and would leave the window open.
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void oneTaskWithNoteDatesAndContexts()
    {
        QSqlQuery link(master());
        // A context chosen before the task exists hangs on the item uid "QUICK ADD TEMP". The add
        // has to move this link to the new task, where the query below looks for it.
        QVERIFY(link.exec("insert into aiitemcontext (uid, itemuid, contextuid, type) "
                          "values ('L-TMP', 'QUICK ADD TEMP', 'cB', '')"));
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QSignalSpy contexts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        // The checks below show the order of the three dates: review, start, end. The start is
        // left empty and must stay empty in the row.
        const QString uid = m_window.dock()->addNewQuickTask(
            "pB", "Call Anna", "<p>ring <b>twice</b><img src=\"https://tracker.example/x.png\"></p>",
            "2024-03-14 08:00:00 +0000", QString(), "2024-03-15 08:00:00 +0000");
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "name").toString(), QStringLiteral("Call Anna"));
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("pB"));
        QVERIFY(field(uid, "comment").toString().contains("twice"));
        // The note keeps its text but loses the remote image, so opening the task later does not
        // load anything from that address.
        QVERIFY(!field(uid, "comment").toString().contains("tracker.example"));
        // A value of 1 marks the note as HTML; a task with 0 or NULL has its note read as plain
        // text.
        QCOMPARE(field(uid, "delegatedto").toString(), QStringLiteral("1"));
        QCOMPARE(field(uid, "review_dt").toString(), QStringLiteral("2024-03-14 08:00:00 +0000"));
        QVERIFY(field(uid, "start_dt").toString().isEmpty());
        QCOMPARE(field(uid, "end_dt").toString(), QStringLiteral("2024-03-15 08:00:00 +0000"));
        QSqlQuery linked(master());
        // A link counts as present with a deleted_flag of 0 or NULL, so both have to be accepted.
        linked.prepare("select contextuid from aiitemcontext where itemuid=? and (deleted_flag=0 or deleted_flag is null)");
        linked.addBindValue(uid);
        QVERIFY(linked.exec() && linked.next());
        QCOMPARE(linked.value(0).toString(), QStringLiteral("cB"));
        QCOMPARE(counts.count(), 1);
        // The signal carries an empty first value and "GLOBAL INBOX" although the task itself went
        // to pB.
        QCOMPARE(counts.at(0), (QList<QVariant>{QString(), QStringLiteral("GLOBAL INBOX")}));
        QCOMPARE(contexts.count(), 1);
        QCOMPARE(contexts.at(0).at(0).toString(), QStringLiteral("cB"));
        // The moved link is logged for sync like any link the user makes.
        QSqlQuery logged(master());
        // A change-log row for a link carries the link's uid, not the task's, so the join leads
        // from the task to its links.
        logged.prepare("select count(*) from aisynclog l join aiitemcontext c on c.uid = l.uid "
                       "where l.tablename='aiitemcontext' and c.itemuid=?");
        logged.addBindValue(uid);
        QVERIFY(logged.exec() && logged.next());
        QVERIFY(logged.value(0).toInt() >= 1);
    }

    void targetsThatAreNoProjectGoToTheInbox_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("linkedContext");
        // A context cannot hold a task, so the task goes to the inbox and is linked to that
        // context instead.
        QTest::newRow("context") << "cB" << "cB";
        QTest::newRow("completed") << "GLOBAL COMPLETED" << "";
        QTest::newRow("trash") << "GLOBAL DELETED" << "";
        QTest::newRow("review list") << "INTERNAL REVIEW OVERDUE" << "";
    }

    void targetsThatAreNoProjectGoToTheInbox()
    {
        QFETCH(QString, target);
        QFETCH(QString, linkedContext);
        QSignalSpy contexts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        // Both entries, the single task and the text of lines, have to treat the target alike; the
        // id is noted anew for each.
        for (bool asList : {false, true}) {
            const int before = lastId();
            if (asList)
                m_window.dock()->addNewQuickList(target, "from list");
            else
                m_window.dock()->addNewQuickTask(target, "from window", QString(), QString(), QString(), QString());
            const QStringList made = newTasks(before, "aiprojects_uid");
            QCOMPARE(made.size(), 1);
            QVERIFY2(made.first().endsWith("|GLOBAL INBOX"), qPrintable(made.first()));
            QSqlQuery linked(master());
            // group_concat puts all links into one string, so a link too many would show, as in
            // "cB,cH". Without links it gives NULL, which reads as the empty string expected for
            // the other targets.
            linked.prepare("select group_concat(c.contextuid) from aiitemcontext c join aiitems i on i.uid = c.itemuid "
                           "where i.id > ? and (c.deleted_flag=0 or c.deleted_flag is null)");
            linked.addBindValue(before);
            QVERIFY(linked.exec() && linked.next());
            QCOMPARE(linked.value(0).toString(), linkedContext);
        }
        // The loop adds two tasks and each reports its context once, hence 2; a target without a
        // context reports none.
        QCOMPARE(contexts.count(), linkedContext.isEmpty() ? 0 : 2);
    }

    void aTextOfLinesRebuildsTheListOnce()
    {
        // Counts how often the dock swaps its model. Four lines must cause one rebuild, where a
        // rebuild for each line would give 4.
        QSignalSpy loads(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        m_window.dock()->addNewQuickList("GLOBAL INBOX", "one\ntwo\nthree\nfour");
        QCOMPARE(loads.count(), 1);
        // At least 4, not exactly 4, as the inbox may hold other tasks already.
        QCOMPARE(m_window.model()->rowCount(QModelIndex()) >= 4, true);
    }

    void specialListsSendTasksToTheInbox()
    {
        const QString uid = m_window.dock()->addNewQuickTask("INTERNAL REVIEW TODAY", "Pasted", QString(), QString(),
                                                             QString(), QString());
        // This also proves that the row exists; otherwise the empty note checked next could just
        // be a missing row.
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QVERIFY(field(uid, "comment").toString().isEmpty());
    }

    void listMakesOneTaskPerLine_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");
        // The empty line makes no task, and the leading spaces of "  two" stay in the name.
        QTest::newRow("project") << "pA" << "one\n\n  two" << "aiprojects_uid" << QStringList{"one|pA", "  two|pA"};
        // One carriage return before each line feed goes; a blank CRLF line is empty.
        QTest::newRow("carriage returns dropped") << "pA" << "a\r\n\r\nb\r\r\n" << "aiprojects_uid"
                                                  << QStringList{"a|pA", "b\r|pA"};
        // The review lists set a field on the new task: flagged is 1 for the flagged list, 2 for
        // urgent and 3 for urgent and important.
        QTest::newRow("urgent") << "INTERNAL REVIEW URGENT" << "x\ny" << "flagged" << QStringList{"x|2", "y|2"};
        QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << "x" << "flagged" << QStringList{"x|1"};
        QTest::newRow("urgent and important") << "INTERNAL REVIEW URGENT AND IMPORTANT" << "x" << "flagged"
                                              << QStringList{"x|3"};
        QTest::newRow("priority") << "INTERNAL REVIEW PRIORITY" << "x" << "priority" << QStringList{"x|3"};
        // This list has no field to set, so only the project is checked.
        QTest::newRow("everything") << "INTERNAL REVIEW EVERYTHING" << "x" << "aiprojects_uid"
                                    << QStringList{"x|GLOBAL INBOX"};
        QTest::newRow("empty") << "pA" << "" << "name" << QStringList{};
    }

    void listMakesOneTaskPerLine()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        QFETCH(QString, column);
        QFETCH(QStringList, expected);
        const int before = lastId();
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        m_window.dock()->addNewQuickList(target, text);
        QCOMPARE(newTasks(before, column), expected);
        // One signal covers all lines of the text, and a text that makes no task sends none.
        QCOMPARE(counts.count(), expected.isEmpty() ? 0 : 1);
    }

    // A text of lines writes the rows that adding its lines one by one
    // writes (the project's defaults and default contexts, change-log and
    // dispatch rows, in the same order); a line that cannot be stored leaves
    // the others stored, each once.
    void aTextOfLinesWritesTheRowsOfSingleAdds()
    {
        // These defaults must turn up in each new task: they are the 2 and the 3 in "one|pA|2|3".
        QVERIFY(exec("update aiprojects set task_type='2', task_priority='3' where uid='pA'"));
        QVERIFY(exec("insert into aiprojectcontext (uid, projectuid, contextuid, type) values "
                     "('pk2', 'pA', 'cH', '1'), ('pk3', 'pA', 'cB', '')"));
        const QStringList titles{"one", "  two", "three"};
        // Noted after the setup above, so the rows it inserted do not count as written by the add.
        int task = lastId(), log = lastId("aisynclog"), dispatch = lastId("aisyncdispatch");
        // Joined with CRLF while the single adds get the bare titles, so the rows match only if
        // the line ends are stripped.
        m_window.dock()->addNewQuickList("pA", titles.join("\r\n"));
        const QStringList asList = writtenRows(task, log, dispatch);
        // Moving the marks up keeps the first batch out of the second reading, whose labels then
        // start at task1 again.
        task = lastId(), log = lastId("aisynclog"), dispatch = lastId("aisyncdispatch");
        // The reference batch: the same titles added one at a time through the model, each of
        // which must return a uid.
        for (const QString &title : titles)
            QVERIFY(!m_window.model()->appendRowToCollection("pA", title, QString(), QString(), QString(), QString(),
                                                             QString(), QString())
                         .isEmpty());
        QCOMPARE(asList, writtenRows(task, log, dispatch));
        // Three tasks, each linked to cB and cH once (the second plain cB
        // default, stored as '' beside NULL, is skipped), each row with its
        // change-log row in write order.
        QCOMPARE(asList.mid(0, 3), (QStringList{"task1|one|pA|2|3|0||1", "  link2|cB|", "  link3|cH|1"}));
        QCOMPARE(asList.filter(QRegularExpression("^task")).size(), 3);
        // The row after the first task's two links belongs to task4, so a task's links are logged
        // before the next task begins.
        QCOMPARE(asList.filter(QRegularExpression("^aisynclog")).mid(0, 4),
                 (QStringList{"aisynclog|INSERT|aiitems|task1", "aisynclog|INSERT|aiitemcontext|link2",
                              "aisynclog|INSERT|aiitemcontext|link3", "aisynclog|INSERT|aiitems|task4"}));

        // A line the database refuses: the others are stored, nothing twice.
        QVERIFY(exec("create trigger refuse_bad before insert on aiitems when new.name = 'BAD' "
                     "begin select raise(abort, 'refused'); end"));
        task = lastId(), log = lastId("aisynclog"), dispatch = lastId("aisyncdispatch");
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        // The trigger aborts only the insert of BAD; the lines before and after it have to be
        // stored all the same.
        m_window.dock()->addNewQuickList("pA", "x\nBAD\ny");
        // Dropped before the comparisons, since a failing one returns at once and would leave the
        // trigger in the database.
        QVERIFY(exec("drop trigger refuse_bad"));
        const QStringList partly = writtenRows(task, log, dispatch);
        // The refused line uses up no label: y is task4, right after task1 and its links 2 and 3.
        QCOMPARE(partly.filter(QRegularExpression("^task")),
                 (QStringList{"task1|x|pA|2|3|0||1", "task4|y|pA|2|3|0||1"}));
        // Two stored tasks with two links each make exactly six rows; more would mean that a line
        // was written twice.
        QCOMPARE(partly.filter(QRegularExpression("^aisynclog")),
                 (QStringList{"aisynclog|INSERT|aiitems|task1", "aisynclog|INSERT|aiitemcontext|link2",
                              "aisynclog|INSERT|aiitemcontext|link3", "aisynclog|INSERT|aiitems|task4",
                              "aisynclog|INSERT|aiitemcontext|link5", "aisynclog|INSERT|aiitemcontext|link6"}));
        QVERIFY(partly.filter("|?").isEmpty()); // no change row of a task or link that is not stored
        // The refused line neither suppresses the signal nor adds a second one.
        QCOMPARE(counts.count(), 1);
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestQuickAddTasks)
#include "tst_quickaddtasks.moc"
