// The task list controller's quick-add entries on the real main window:
// one task with note, dates and placeholder contexts; a text of lines as
// one task each, aimed at projects and at the special review lists.
#include "MainWindowHarness.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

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
    QSqlQuery query(master());
    query.prepare(QStringLiteral("select name, %1 from aiitems where id > ? order by id").arg(column));
    query.addBindValue(afterId);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString() + "|" + query.value(1).toString();
    return out;
}

int lastId()
{
    QSqlQuery query("select max(id) from aiitems", master());
    return query.next() ? query.value(0).toInt() : 0;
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
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void oneTaskWithNoteDatesAndContexts()
    {
        QSqlQuery link(master());
        QVERIFY(link.exec("insert into aiitemcontext (uid, itemuid, contextuid, type) "
                          "values ('L-TMP', 'QUICK ADD TEMP', 'cB', '')"));
        QSignalSpy counts(m_window.dock(), &AIActionDockWidget::itemCountInListChanged);
        QSignalSpy contexts(m_window.dock(), &AIActionDockWidget::itemCountForContextUIDChanged);
        const QString uid = m_window.dock()->addNewQuickTask(
            "pB", "Call Anna", "<p>ring <b>twice</b><img src=\"https://tracker.example/x.png\"></p>",
            "2024-03-14 08:00:00 +0000", QString(), "2024-03-15 08:00:00 +0000");
        QVERIFY(!uid.isEmpty());
        QCOMPARE(field(uid, "name").toString(), QStringLiteral("Call Anna"));
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("pB"));
        QVERIFY(field(uid, "comment").toString().contains("twice"));
        QVERIFY(!field(uid, "comment").toString().contains("tracker.example"));
        QCOMPARE(field(uid, "delegatedto").toString(), QStringLiteral("1"));
        QCOMPARE(field(uid, "review_dt").toString(), QStringLiteral("2024-03-14 08:00:00 +0000"));
        QVERIFY(field(uid, "start_dt").toString().isEmpty());
        QCOMPARE(field(uid, "end_dt").toString(), QStringLiteral("2024-03-15 08:00:00 +0000"));
        QSqlQuery linked(master());
        linked.prepare("select contextuid from aiitemcontext where itemuid=? and (deleted_flag=0 or deleted_flag is null)");
        linked.addBindValue(uid);
        QVERIFY(linked.exec() && linked.next());
        QCOMPARE(linked.value(0).toString(), QStringLiteral("cB"));
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.at(0), (QList<QVariant>{QString(), QStringLiteral("GLOBAL INBOX")}));
        QCOMPARE(contexts.count(), 1);
        QCOMPARE(contexts.at(0).at(0).toString(), QStringLiteral("cB"));
        // The moved link is logged for sync like any link the user makes.
        QSqlQuery logged(master());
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
            linked.prepare("select group_concat(c.contextuid) from aiitemcontext c join aiitems i on i.uid = c.itemuid "
                           "where i.id > ? and (c.deleted_flag=0 or c.deleted_flag is null)");
            linked.addBindValue(before);
            QVERIFY(linked.exec() && linked.next());
            QCOMPARE(linked.value(0).toString(), linkedContext);
        }
        QCOMPARE(contexts.count(), linkedContext.isEmpty() ? 0 : 2);
    }

    void aTextOfLinesRebuildsTheListOnce()
    {
        QSignalSpy loads(m_window.dock(), &AIActionDockWidget::actionModelChanged);
        m_window.dock()->addNewQuickList("GLOBAL INBOX", "one\ntwo\nthree\nfour");
        QCOMPARE(loads.count(), 1);
        QCOMPARE(m_window.model()->rowCount(QModelIndex()) >= 4, true);
    }

    void specialListsSendTasksToTheInbox()
    {
        const QString uid = m_window.dock()->addNewQuickTask("INTERNAL REVIEW TODAY", "Pasted", QString(), QString(),
                                                             QString(), QString());
        QCOMPARE(field(uid, "aiprojects_uid").toString(), QStringLiteral("GLOBAL INBOX"));
        QVERIFY(field(uid, "comment").toString().isEmpty());
    }

    void listMakesOneTaskPerLine_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("project") << "pA" << "one\n\n  two" << "aiprojects_uid" << QStringList{"one|pA", "  two|pA"};
        // One carriage return before each line feed goes; a blank CRLF line is empty.
        QTest::newRow("carriage returns dropped") << "pA" << "a\r\n\r\nb\r\r\n" << "aiprojects_uid"
                                                  << QStringList{"a|pA", "b\r|pA"};
        QTest::newRow("urgent") << "INTERNAL REVIEW URGENT" << "x\ny" << "flagged" << QStringList{"x|2", "y|2"};
        QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << "x" << "flagged" << QStringList{"x|1"};
        QTest::newRow("urgent and important") << "INTERNAL REVIEW URGENT AND IMPORTANT" << "x" << "flagged"
                                              << QStringList{"x|3"};
        QTest::newRow("priority") << "INTERNAL REVIEW PRIORITY" << "x" << "priority" << QStringList{"x|3"};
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
        QCOMPARE(counts.count(), expected.isEmpty() ? 0 : 1);
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestQuickAddTasks)
#include "tst_quickaddtasks.moc"
