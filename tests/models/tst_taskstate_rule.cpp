// One rule for "completed" and "in the trash": the task model's lists and
// the library's counters and trash read the same fixture of NULL, empty and
// set completion times, trashed, filed (with and without the flag) and
// purged rows the same way.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "store/XATaskState.h"
#include "core/XAHelper.h"

#include <QtTest>
#include <algorithm>
#include <memory>

using namespace TaskFixture;

namespace {

QStringList uidsOf(const ViewCase &c, QSqlDatabase db)
{
    std::unique_ptr<ActionModel> model(makeModel(db, c.noRC()));
    QStringList uids;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, 2).data().toString();
        if (uid.startsWith(QLatin1String("ST-")))
            uids << uid;
    }
    std::sort(uids.begin(), uids.end());
    return uids;
}

QStringList onlyFixture(QStringList uids)
{
    uids = uids.filter(QRegularExpression("^ST-"));
    std::sort(uids.begin(), uids.end());
    return uids;
}

} // namespace

class TestTaskStateRule : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
        project(db, "P-STATE", "State");
        // ST-NULL and ST-EMPTY are open, ST-DONE is completed; ST-TRASH is in
        // the trash by its flag; ST-PURGED was purged (it still names the
        // trash as its parent) and ST-GONE-DONE too.
        task(db, "ST-NULL", "P-STATE", "open null", {{"review_dt", at(0, 9, 0)}});
        task(db, "ST-EMPTY", "P-STATE", "open empty", {{"completed_dt", ""}, {"review_dt", at(0, 9, 0)}});
        task(db, "ST-DONE", "P-STATE", "done", {{"completed_dt", at(-1, 9, 0)}, {"review_dt", at(0, 9, 0)}});
        task(db, "ST-TRASH", "P-STATE", "trashed", {{"deleted_flag", 1}, {"deleted_dt", at(-1, 9, 0)}});
        task(db, "ST-PURGED", "P-STATE", "purged", {{"deleted_flag", 2}, {"super_uid", "GLOBAL DELETED"}});
        task(db, "ST-GONE-DONE", "P-STATE", "purged done", {{"deleted_flag", 2}, {"completed_dt", at(-2, 9, 0)}});
        // Filed under the trash without its flag (an older version, a sync
        // peer): in the trash only, never in a live list as well.
        task(db, "ST-FILED", "P-STATE", "filed", {{"deleted_flag", 0}, {"super_uid", "GLOBAL DELETED"},
                                                  {"review_dt", at(0, 9, 0)}});
        task(db, "ST-FILED-DONE", "GLOBAL DELETED", "filed done", {{"completed_dt", at(-1, 9, 0)}});
    }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void bothModelsAgree()
    {
        const QStringList open{"ST-EMPTY", "ST-NULL"};
        // The task model: a project's open list, Everything, the date list of
        // today, Completed and the Trash.
        QCOMPARE(uidsOf(view("P-STATE"), db), open);
        QCOMPARE(uidsOf(view("P-STATE").done(2), db), QStringList{"ST-DONE"});
        QCOMPARE(uidsOf(view("INTERNAL REVIEW EVERYTHING"), db), open);
        QCOMPARE(uidsOf(view("INTERNAL REVIEW TODAY"), db), open);
        QCOMPARE(uidsOf(view("INTERNAL REVIEW NEXT STEPS").window("d-1", "open").review(1), db), open);
        QCOMPARE(uidsOf(view("GLOBAL COMPLETED"), db), QStringList{"ST-DONE"});
        const QStringList trash{"ST-FILED", "ST-FILED-DONE", "ST-TRASH"};
        QCOMPARE(uidsOf(view("GLOBAL DELETED"), db), trash);

        // The library: the project's count, the Completed and Trash counts and lists.
        std::unique_ptr<ProjectListModel> library(
            new ProjectListModel(db, QString(), QString(), 0, 0, 1, QString(), true, true));
        QCOMPARE(ProjectListModel::countItemsForProject("P-STATE", 0), QString::number(open.size()));
        QCOMPARE(onlyFixture(library->itemsCompleted()), QStringList{"ST-DONE"});
        QCOMPARE(onlyFixture(library->itemsInTrash()), trash);
        const int completedElsewhere = ProjectListModel::countItemsForProject("GLOBAL COMPLETED", 0).toInt();
        const int trashElsewhere = ProjectListModel::countItemsForProject("GLOBAL DELETED", 0).toInt();
        WriteLog::exec(db, "delete from aiitems where uid like 'ST-%'");
        QCOMPARE(ProjectListModel::countItemsForProject("GLOBAL COMPLETED", 0).toInt(), completedElsewhere - 1);
        QCOMPARE(ProjectListModel::countItemsForProject("GLOBAL DELETED", 0).toInt(), trashElsewhere - trash.size());
    }

    // The task model's state changes read the same rule: an empty
    // completion time is open.
    void lifecycleReadsTheRule()
    {
        std::unique_ptr<ActionModel> model(makeModel(db, view("P-STATE")));
        QVERIFY(!model->uncompleteItem("ST-EMPTY"));
        model->checkAndMarkAsCompleted("ST-EMPTY");
        QVERIFY(!WriteLog::field(db, "completed_dt", "ST-EMPTY").toString().isEmpty());
        QVERIFY(model->uncompleteItem("ST-EMPTY"));
        QVERIFY(!model->hasOpenSubtasks("ST-NULL"));
        task(db, "ST-CHILD", "P-STATE", "child", {{"super_uid", "ST-NULL"}, {"completed_dt", ""}});
        QVERIFY(model->hasOpenSubtasks("ST-NULL"));
        QVERIFY(XATaskState::isCompletedValue(QString("2024-03-12 09:00:00 +0000")));
        QVERIFY(!XATaskState::isCompletedValue(QString("")));
        QVERIFY(!XATaskState::isCompletedValue(QVariant()));
    }

    // An action's kind is 0, the empty text or NULL (a synced or imported
    // task carries either blank): the list's Actions filter and the
    // library's action counts take all three, and never an information.
    void actionsOfEveryBlankKind()
    {
        project(db, "P-KIND", "Kinds");
        const QDate today = QDate::currentDate();
        const QString due = XAHelper::qDateTimeToSQLDate(QDateTime(today, QTime(9, 0)));
        const QString done = XAHelper::qDateTimeToSQLDate(QDateTime(today, QTime(8, 0)));
        std::unique_ptr<ProjectListModel> library(
            new ProjectListModel(db, QString(), QString(), 0, 0, 1, QString(), true, true));
        const QDateTime start(today, QTime(0, 0));
        const QDateTime end(today, QTime(23, 59, 59));
        const int dueBefore = library->countDueTasks(start, end, false, true);
        const int completedBefore = library->countCompletedTasks(start, end, true);
        task(db, "KIND-ZERO", "P-KIND", "zero", {{"task_type", 0}, {"review_dt", due}});
        task(db, "KIND-EMPTY", "P-KIND", "empty", {{"task_type", ""}, {"review_dt", due}});
        task(db, "KIND-NULL", "P-KIND", "null", {{"task_type", QVariant()}, {"review_dt", due}});
        task(db, "KIND-INFO", "P-KIND", "information", {{"task_type", 1}, {"review_dt", due}});
        task(db, "KIND-DONE-NULL", "P-KIND", "done null", {{"task_type", QVariant()}, {"completed_dt", done}});
        task(db, "KIND-DONE-INFO", "P-KIND", "done information", {{"task_type", 1}, {"completed_dt", done}});

        std::unique_ptr<ActionModel> model(makeModel(db, view("P-KIND").aid(1)));
        QStringList shown;
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 2).data().toString();
        shown = shown.filter(QRegularExpression("^KIND-"));
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QStringList{"KIND-EMPTY", "KIND-NULL", "KIND-ZERO"}));
        QCOMPARE(library->countDueTasks(start, end, false, true) - dueBefore, 3);
        QCOMPARE(library->countCompletedTasks(start, end, true) - completedBefore, 1);
    }
};

QUENMARK_TEST_MAIN(TestTaskStateRule)
#include "tst_taskstate_rule.moc"
