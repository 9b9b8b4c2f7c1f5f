// The statements a list load runs, as SQLite plans them: the Recently
// Completed section reads its partial index (no sort of the project's
// completed tasks), and no other statement of any list is drawn to that
// index (without statistics SQLite would take it for the subtask reads,
// a thousand times slower there). The section's rows and order are the
// same with and without the index, tasks completed at the same time
// included.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QSqlDriver>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

using namespace TaskFixture;

namespace {

const char *const kIndex = "qx_aiitems_recently_completed";

sqlite3 *handleOf(QSqlDatabase db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Every statement text the connection runs while recording.
struct Recorder
{
    explicit Recorder(sqlite3 *handle) : handle(handle)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &Recorder::onStatement, this);
    }
    ~Recorder() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }

    static int onStatement(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<Recorder *>(context);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql)
            self->statements.insert(QString::fromUtf8(sql));
        return 0;
    }

    sqlite3 *handle;
    QSet<QString> statements;
};

// The plan lines of a statement (its parameters unbound).
QStringList planOf(sqlite3 *handle, const QString &sql)
{
    QStringList lines;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = "explain query plan " + sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        lines << QStringLiteral("ERROR ") + QString::fromUtf8(sqlite3_errmsg(handle));
        return lines;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

bool isRecentlyCompletedRead(const QString &sql)
{
    return sql.contains(QLatin1String("coalesce(deleted_flag, 0) = 0"))
        && sql.contains(QLatin1String("order by completed_dt desc limit 14"));
}

// Twenty completed tasks in Alpha: three completion times shared by many,
// some deleted or protected, so that the fourteen shown are cut inside a
// group of tasks completed at the same time.
void addCompletedTasks(QSqlDatabase db)
{
    const QStringList times = {at(-1, 9, 0), at(-2, 9, 0), at(-1, 9, 0), at(-3, 17, 30)};
    for (int i = 0; i < 20; ++i) {
        QVariantMap more{{"completed_dt", times.at(i % times.size())}};
        if (i % 7 == 3)
            more.insert("deleted_flag", 1);
        if (i % 5 == 4)
            more.insert("protectionlevel", 3);
        task(db, QStringLiteral("RC%1").arg(i, 2, 10, QLatin1Char('0')), "P-ALPHA",
             QStringLiteral("Done %1").arg(i), more);
    }
}

QString rowsOf(QSqlDatabase db, const ViewCase &c)
{
    std::unique_ptr<ActionModel> model(makeModel(db, c));
    return treeText(model.get());
}

} // namespace

class TestActionModelPlans : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void onlyTheSectionReadUsesItsIndex();
    void sectionRowsAsWithoutTheIndex();
};

void TestActionModelPlans::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestActionModelPlans::onlyTheSectionReadUsesItsIndex()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    addCompletedTasks(db);
    sqlite3 *handle = handleOf(db);
    QVERIFY(handle);

    const QList<ViewCase> lists = {
        view("P-ALPHA"),
        view("P-ALPHA").done(0).sort(0),
        view("P-ALPHA").done(2),
        view("P-ALPHA").places(1),
        view("P-SORT").sort(5),
        view("P-BETA").limit(4),
        view("INTERNAL REVIEW EVERYTHING").sort(0),
        view("INTERNAL REVIEW EVERYTHING").done(2),
        view("INTERNAL REVIEW NEXT STEPS").window("d0", "d6e").review(1),
        view("INTERNAL REVIEW TODAY").lf(2),
        view("GLOBAL COMPLETED"),
        view("GLOBAL DELETED"),
        view("GLOBAL INBOX"),
        view("C-HOME").lf(1).places(2),
        view("P-BETA").lf(4).lane("K-DOING"),
        view("P-BETA").lf(6),
        view("P-BETA").search("Beta"),
    };
    QSet<QString> statements;
    {
        Recorder recorder(handle);
        for (const ViewCase &c : lists) {
            std::unique_ptr<ActionModel> model(makeModel(db, c));
            QVERIFY(model->rowCount() > 0 || c.uid == QLatin1String("GLOBAL INBOX"));
        }
        statements = recorder.statements;
    }

    int sectionReads = 0;
    for (const QString &sql : qAsConst(statements)) {
        const QString plan = planOf(handle, sql).join(" / ");
        QVERIFY2(!plan.startsWith(QLatin1String("ERROR")), qPrintable(sql + "\n" + plan));
        if (isRecentlyCompletedRead(sql)) {
            ++sectionReads;
            QVERIFY2(plan.contains(QLatin1String(kIndex)), qPrintable(sql + "\n" + plan));
            QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(sql + "\n" + plan));
        } else {
            QVERIFY2(!plan.contains(QLatin1String(kIndex)), qPrintable(sql + "\n" + plan));
        }
    }
    QVERIFY(sectionReads >= 1);
}

void TestActionModelPlans::sectionRowsAsWithoutTheIndex()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    addCompletedTasks(db);
    const QList<ViewCase> lists = {view("P-ALPHA"), view("P-ALPHA").auth(5), view("P-ALPHA").done(0).sort(0)};

    QStringList withIndex;
    for (const ViewCase &c : lists)
        withIndex << rowsOf(db, c);
    QVERIFY(withIndex.first().contains(QLatin1String("#RC(")));

    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("drop index ") + QLatin1String(kIndex)));
    QStringList withoutIndex;
    for (const ViewCase &c : lists)
        withoutIndex << rowsOf(db, c);
    QCOMPARE(withIndex, withoutIndex);
}

QUENMARK_TEST_MAIN(TestActionModelPlans)
#include "tst_actionmodel_plans.moc"
