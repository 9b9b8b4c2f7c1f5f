// Converting tasks into projects, moving overdue tasks to today and moving
// tasks between projects, through the commands the window and its menus
// call, on the library fixture. Each case compares the stored rows that
// must change, and those that must not, with what the command means.
#include "MainWindowHarness.h"
#include "../models/WriteLog.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

QString field(const QString &column, const QString &uid)
{
    return value(QStringLiteral("select %1 from aiitems where uid=?").arg(column), {uid}).toString();
}

// Every row of the tables a command may touch, as text, without the rows
// of the named tasks (those a case checks on its own).
QStringList dump(const QStringList &except = {})
{
    QStringList out;
    for (const char *table : {"aiitems", "aiprojects", "aiitemcontext", "aiprojectcontext", "aikanbanstreams",
                              "aiattachments", "aicontexts"}) {
        QSqlQuery query(master());
        if (!query.exec(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)))) {
            out << QStringLiteral("QUERY FAILED ") + table;
            continue;
        }
        while (query.next()) {
            const QSqlRecord record = query.record();
            if (QLatin1String(table) == QLatin1String("aiitems") && except.contains(query.value("uid").toString()))
                continue;
            QStringList cells;
            for (int i = 0; i < record.count(); ++i)
                cells << record.fieldName(i) + QLatin1Char('=') + query.value(i).toString();
            out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

int projectCount()
{
    return value(QStringLiteral("select count(*) from aiprojects")).toInt();
}
} // namespace

class TestConvertMoves : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    QStringList m_asked;
    int m_answer = 1;

    void showList(const QString &project)
    {
        m_window.controller->goToProject(project);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), project, 60000);
        m_window.dock()->viewAsList();
        QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_asked << texts.value(1);
            return m_answer;
        });
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        m_asked.clear();
        m_answer = 1;
    }

    void cleanup() { m_window.close(); }

    void cleanupTestCase() { XAQMLHelper::setResponder(nullptr); }

    // Uids that name no task of the user's: nothing is made, nothing changes.
    void convertOnlyTasks_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("asked");
        const QString none = QStringLiteral("Convert Tasks to Project");
        QTest::newRow("a project") << "pA" << none;
        QTest::newRow("a fixed list") << "GLOBAL INBOX" << none;
        QTest::newRow("the trash") << "GLOBAL DELETED" << none;
        QTest::newRow("a section row") << "INTERNAL RECENTLY COMPLETED" << none;
        QTest::newRow("no such task") << "nothing" << none;
        QTest::newRow("a read-only shared task") << "z1" << "Read Only Access";
    }

    void convertOnlyTasks()
    {
        QFETCH(QString, uid);
        QFETCH(QString, asked);
        LibraryFixture::task(master(), "z1", "sZ");
        showList("pA");
        const QStringList before = dump();
        m_window.controller->convertItemToProject(uid);
        QTRY_COMPARE(m_asked, QStringList(asked));
        QCOMPARE(dump(), before);
        // The model refuses a uid that names no task as well (whose tasks
        // may be written is the window's question).
        if (uid != QLatin1String("z1")) {
            QCOMPARE(m_window.model()->convertUIDToProject(uid), QString());
            QCOMPARE(dump(), before);
        }
    }

    void overdueToToday()
    {
        // Overdue: t7 (Inbox); a subtask, a task of the read-only shared
        // project, a completed one, one in the trash, one reviewed today.
        const QString past = QStringLiteral("2024-03-10 08:00:00 +0000");
        LibraryFixture::task(master(), "o1", "pA", {{"review_dt", past}});
        LibraryFixture::task(master(), "o2", "pA", {{"review_dt", past}, {"super_uid", "o1"}});
        LibraryFixture::task(master(), "z1", "sZ", {{"review_dt", past}});
        LibraryFixture::task(master(), "o3", "pB", {{"review_dt", past}, {"completed_dt", past}});
        LibraryFixture::task(master(), "o4", "pB", {{"review_dt", past}, {"deleted_flag", 1}});
        LibraryFixture::task(master(), "o5", "pB", {{"review_dt", "2024-03-13 06:00:00 +0000"}});
        const QStringList moved = {"t7", "o1", "o2"};
        const QStringList before = dump(moved);
        m_window.controller->moveAllOverdueToToday();
        QTRY_COMPARE(m_asked.size(), 1);
        QTest::qWait(100);
        const QString now = XAHelper::qDateTimeToSQLDate(XAClock::nowUtc());
        for (const QString &uid : moved)
            QCOMPARE(field("review_dt", uid), now);
        QCOMPARE(dump(moved), before);
    }
};

QUENMARK_TEST_MAIN(TestConvertMoves)
#include "tst_convertmoves.moc"
