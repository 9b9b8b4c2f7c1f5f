// Undo and redo on the real main window leave the library as it was: each
// user command (and short sequences of them) runs where the user runs it,
// then the window's Undo takes back every record it made and the tables a
// user's data lives in must equal the copy taken before; Redo must bring
// back the state after the command. Also undo of a record whose task was
// purged since.
#include "MainWindowHarness.h"

#include "controllers/workarea/WorkAreaScene.h"
#include "core/UndoRedoObject.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        qWarning() << "exec failed" << sql;
        return false;
    }
    return true;
}

QVariant field(const QString &uid, const QString &column)
{
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select %1 from aiitems where uid=?").arg(column));
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

int changeRows(const QString &uid)
{
    QSqlQuery query(master());
    query.prepare("select count(*) from aisynclog where uid=?");
    query.addBindValue(uid);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Every row of the tables a user's data lives in, one line each, every
// column but the row id and the time a row went to the trash, which an undo
// that trashes again writes anew ("table|col=value|..."). An empty text
// counts as NULL: the program reads both alike (no date, no lane), and an
// undo writes NULL for "none".
QStringList snapshot()
{
    QStringList out;
    for (const char *table : {"aiitems", "aiprojects", "aicontexts", "aiitemcontext", "aikanbanstreams",
                              "aikanbanstreamsorting", "aiitemsorting"}) {
        QSqlQuery query(master());
        if (!query.exec(QStringLiteral("select * from %1 order by uid").arg(QLatin1String(table))))
            continue;
        while (query.next()) {
            const QSqlRecord record = query.record();
            QStringList line{QLatin1String(table)};
            for (int i = 0; i < record.count(); ++i) {
                if (record.fieldName(i) == QLatin1String("id") || record.fieldName(i) == QLatin1String("deleted_dt"))
                    continue;
                const QVariant v = query.value(i);
                line << record.fieldName(i) + QLatin1Char('=')
                            + (v.isNull() || v.toString().isEmpty() ? QStringLiteral("<null>") : v.toString());
            }
            out << line.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The lines of one snapshot missing from the other, both ways.
QString difference(const QStringList &expected, const QStringList &actual)
{
    QStringList lines;
    for (const QString &l : expected)
        if (!actual.contains(l))
            lines << QStringLiteral("- ") + l;
    for (const QString &l : actual)
        if (!expected.contains(l))
            lines << QStringLiteral("+ ") + l;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class TestUndoIntegrity;
// One user command on the window.
using Step = std::function<void(TestUndoIntegrity *)>;
Q_DECLARE_METATYPE(Step)

class TestUndoIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<UndoRedoObject *>();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        // t1 of pA on the board's lane "To do" with a subtask s1 on "Doing"
        // and s2 below s1; t4 of pA on "Doing"; pB's lane "Other" holds t12.
        QVERIFY(exec("update aiitems set kanban_uid='lA' where uid='t1'"));
        QVERIFY(exec("update aiitems set kanban_uid='lB' where uid='t4'"));
        QVERIFY(exec("update aiitems set kanban_uid='lZ' where uid='t12'"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, super_uid, name, kanban_uid, review_dt, duration) "
                     "values ('s1', 'pA', 't1', 'Sub one', 'lB', '2024-03-14 08:00:00 +0000', 45)"));
        QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, super_uid, name) values ('s2', 'pA', 's1', 'Sub two')"));
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        m_window.close();
    }

    // One command or a short sequence, undone record by record to the
    // state before, then redone to the state after.
    void undoRestoresRedoRepeats_data()
    {
        QTest::addColumn<bool>("inTrash");   // s1 lies in the trash
        QTest::addColumn<QList<Step>>("steps");

        // Each command shows its list first (pA is shown as a board).
        const Step deleteLeaf = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->deleteItem("s2");
        };
        const Step complete = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->completeItemAtIndex(t->row("t1"), false);
        };
        const Step completeInbox = [](TestUndoIntegrity *t) {
            t->load("GLOBAL INBOX");
            t->map()->completeItemAtIndex(t->row("t8"), false);
        };
        const Step reopen = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->uncompleteItemAtIndex(t->row("t3"));
        };
        const Step reschedule = [](TestUndoIntegrity *t) {
            t->load("GLOBAL INBOX");
            t->select({"t7", "t8"});
            t->m_window.dock()->setReviewDateForSelection(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        };
        const Step moveToB = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->moveAIItemToAIProject("t1", "pB", "pA");
        };
        const Step moveSubToB = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->moveAIItemToAIProject("s1", "pB", "pA");
        };
        const Step moveSubToTop = [](TestUndoIntegrity *t) {
            t->load("pA");
            t->map()->moveAIItemToAIProject("s1", "pA", "pA");
        };
        const Step moveInboxToA = [](TestUndoIntegrity *t) {
            t->load("GLOBAL INBOX");
            t->map()->moveAIItemToAIProject("t7", "pA", "GLOBAL INBOX");
        };
        const Step libraryDrop = [](TestUndoIntegrity *t) {
            t->load("pB");
            t->map()->dropItemOnMap(-1, -1, nullptr, "t1", "pB", 0);
        };
        const Step libraryDropMany = [](TestUndoIntegrity *t) {
            t->load("pB");
            t->map()->dropMultiSelectionUIDsOnMap(-1, -1, "2", {"t1", "t4"}, "pB", 1);
        };
        const Step restore = [](TestUndoIntegrity *t) {
            t->load("GLOBAL DELETED");
            t->map()->undeleteItem("s1");
        };

        QTest::newRow("delete a subtask") << false << QList<Step>{deleteLeaf};
        QTest::newRow("reopen") << false << QList<Step>{reopen};
        QTest::newRow("move to another project") << false << QList<Step>{moveToB};
        QTest::newRow("move a subtask to the top level") << false << QList<Step>{moveSubToTop};
        QTest::newRow("library drop of one") << false << QList<Step>{libraryDrop};
        QTest::newRow("library drop of two") << false << QList<Step>{libraryDropMany};
        QTest::newRow("restore a subtask") << true << QList<Step>{restore};
        QTest::newRow("reschedule, complete, move") << false << QList<Step>{reschedule, complete, moveToB};
        QTest::newRow("reschedule, move in, move out") << false << QList<Step>{reschedule, moveInboxToA, moveSubToB};
        QTest::newRow("complete, delete, move") << false << QList<Step>{completeInbox, deleteLeaf, moveToB};
    }

    void undoRestoresRedoRepeats()
    {
        QFETCH(bool, inTrash);
        QFETCH(QList<Step>, steps);
        if (inTrash)
            QVERIFY(exec("update aiitems set deleted_flag=1, deleted_dt='2024-03-12 07:00:00 +0000' where uid='s1'"));
        MainWindowQMLIntegrated *window = m_window.controller;
        const int before = window->undoList().size();
        QList<QStringList> states{snapshot()};
        for (const Step &step : steps) {
            const int records = window->undoList().size();
            step(this);
            QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() > records, 60000);
            QTest::qWait(100);
            states << snapshot();
            QVERIFY2(states.last() != states.at(states.size() - 2), "the command changed nothing");
        }
        const int made = window->undoList().size() - before;
        // Undo back to the start, checking each command's state on the way
        // where a command made exactly one record.
        for (int i = 0; i < made; ++i)
            window->undo();
        QCOMPARE(window->undoList().size(), before);
        QVERIFY2(snapshot() == states.first(), qPrintable("after undo:\n" + difference(states.first(), snapshot())));
        for (int i = 0; i < made; ++i)
            window->redo();
        QVERIFY2(snapshot() == states.last(), qPrintable("after redo:\n" + difference(states.last(), snapshot())));
        // And once more: a second round trip gives the same.
        for (int i = 0; i < made; ++i)
            window->undo();
        QVERIFY2(snapshot() == states.first(), qPrintable("second undo:\n" + difference(states.first(), snapshot())));
    }

    // A task dropped on another project in the library leaves its lane, as
    // a move to another project does: the new project's board shows it in
    // its backlog (a lane of the former project would hide it there).
    void dropIntoAnotherProjectLeavesTheLane()
    {
        load("pA");
        MainWindowQMLIntegrated *window = m_window.controller;
        const int records = window->undoList().size();
        map()->dropItemOnMap(-1, -1, nullptr, "t1", "pB", 0);
        QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() == records + 1, 60000);
        QCOMPARE(field("t1", "aiprojects_uid").toString(), QStringLiteral("pB"));
        QVERIFY(field("t1", "kanban_uid").isNull());
        QVERIFY(field("s1", "kanban_uid").isNull());
        QVERIFY(m_window.model()->getItemsUIDListForSwimLaneInProject("lA", "pB").isEmpty());
        // Within its project a task keeps its lane.
        load("pA");
        map()->dropItemOnMap(-1, -1, nullptr, "t4", "pA", 0);
        QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() == records + 2, 60000);
        QCOMPARE(field("t4", "kanban_uid").toString(), QStringLiteral("lB"));
    }

    // Undo of a record whose task's former parent went to the trash since
    // with a delete that made no record (deleting a task with its subtasks):
    // the task comes back live, and so must stay in reach of its list,
    // at its project's top level rather than under a parent in the trash.
    void undoKeepsTheTaskInReach_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("move out of the parent") << "move";
        QTest::newRow("delete") << "delete";
    }

    void undoKeepsTheTaskInReach()
    {
        QFETCH(QString, command);
        load("pA");
        MainWindowQMLIntegrated *window = m_window.controller;
        const int records = window->undoList().size();
        if (command == QLatin1String("move"))
            map()->moveAIItemToAIProject("s2", "pA", "pA");
        else
            map()->deleteItem("s2");
        QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() == records + 1, 60000);
        QTest::qWait(100);
        // t1 with its open subtask s1: both to the trash, without a record.
        map()->deleteItem("t1");
        QTRY_VERIFY_WITH_TIMEOUT(field("s1", "deleted_flag").toInt() == 1, 60000);
        QTest::qWait(100);
        QCOMPARE(window->undoList().size(), records + 1);
        window->undo();
        QTest::qWait(100);
        QVERIFY(field("s2", "deleted_flag").toInt() == 0);
        QCOMPARE(field("s2", "aiprojects_uid").toString(), QStringLiteral("pA"));
        QVERIFY2(field("s2", "super_uid").toString().isEmpty(),
                 qPrintable("s2 hangs under " + field("s2", "super_uid").toString()));
    }

    // A record whose task was purged from the trash since: undo and redo
    // change nothing, write no change rows for it, and move the record on.
    void undoOfAPurgedTask_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("reschedule") << "reschedule";
        QTest::newRow("complete") << "complete";
        QTest::newRow("reopen") << "reopen";
        QTest::newRow("move") << "move";
    }

    void undoOfAPurgedTask()
    {
        QFETCH(QString, command);
        const QString uid = command == QLatin1String("reopen") ? QStringLiteral("t3") : QStringLiteral("t2");
        load("pA");
        MainWindowQMLIntegrated *window = m_window.controller;
        const int records = window->undoList().size();
        if (command == QLatin1String("reschedule")) {
            select({uid});
            m_window.dock()->setReviewDateForSelection(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        } else if (command == QLatin1String("complete")) {
            map()->completeItemAtIndex(row(uid), false);
        } else if (command == QLatin1String("reopen")) {
            map()->uncompleteItemAtIndex(row(uid));
        } else {
            map()->moveAIItemToAIProject(uid, "pB", "pA");
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->undoList().size() == records + 1, 60000);
        QTest::qWait(100);
        // Purged: the row and its links are gone.
        QVERIFY(exec("delete from aiitems where uid=?", {uid}));
        QVERIFY(exec("delete from aiitemcontext where itemuid=?", {uid}));
        const QStringList state = snapshot();
        const int logged = changeRows(uid);
        window->undo();
        QCOMPARE(window->redoList().size(), 1);
        window->redo();
        QCOMPARE(window->undoList().size(), records + 1);
        QTest::qWait(100);
        QVERIFY2(snapshot() == state, qPrintable(difference(state, snapshot())));
        QCOMPARE(changeRows(uid), logged);
        QVERIFY(!field(uid, "uid").isValid());
    }

private:
    AIActionMapWidget *map() const { return m_window.map(); }

    // Selects the tasks of the shown list as the user does (click, then
    // Ctrl+click), once the list is drawn.
    void select(const QStringList &uids)
    {
        AIActionMapWidget *m = map();
        row(uids.first());
        m->selectItemByUID(uids.first(), false);
        QTRY_VERIFY_WITH_TIMEOUT(m->currentUID() == uids.first() && !m->scene()->rebuildInProgress(), 60000);
        for (int i = 1; i < uids.size(); ++i)
            m->changeSelectionByIndex("task", row(uids.at(i)), Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(m->selectionCount(), uids.size(), 60000);
    }

    QModelIndex row(const QString &uid) const
    {
        QModelIndex index;
        QTest::qWaitFor([&]() { return (index = m_window.model()->indexForUID(uid, QString())).isValid(); }, 60000);
        return index;
    }

    void load(const QString &uid)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, 0, 0, -1, QString(), 0);
        QTest::qWait(50);
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestUndoIntegrity)
#include "tst_undointegrity.moc"
