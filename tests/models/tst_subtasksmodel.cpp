// The subtask picker model: the depth-first order by name, completed and
// deleted subtrees left out, the filter over direct subtasks only, the
// empty item uid (every task without a parent), flags, and a parent cycle
// that ends the walk.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/SubtasksModel.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// T: S2 "a", S1 "b" (S3 "c" below it), done "d" completed (with open
// "e" below it), gone "f" deleted (with open "g" below it), flagged "h".
QSqlDatabase buildTasks()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    task(db, "T", "GLOBAL INBOX", "Task");
    task(db, "S1", "GLOBAL INBOX", "b", {{"super_uid", "T"}});
    task(db, "S2", "GLOBAL INBOX", "a", {{"super_uid", "T"}});
    task(db, "S3", "GLOBAL INBOX", "c", {{"super_uid", "S1"}});
    task(db, "DONE", "GLOBAL INBOX", "d", {{"super_uid", "T"}, {"completed_dt", at(-1, 9, 0)}});
    task(db, "E", "GLOBAL INBOX", "e", {{"super_uid", "DONE"}});
    task(db, "GONE", "GLOBAL INBOX", "f", {{"super_uid", "T"}, {"deleted_flag", 1}});
    task(db, "G", "GLOBAL INBOX", "g", {{"super_uid", "GONE"}});
    task(db, "H", "GLOBAL INBOX", "h re", {{"super_uid", "T"}, {"flagged", 3}});
    task(db, "OTHER", "GLOBAL INBOX", "Other top", {{"super_uid", ""}});
    return db;
}

QStringList rows(const QAbstractItemModel &model)
{
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        list << i.data(SubtasksModel::SubjectRole).toString() + ":" + i.data(SubtasksModel::LevelRole).toString()
                + (i.data(SubtasksModel::IsSelectedRole).toBool() ? "*" : "");
    }
    return list;
}

} // namespace

class TestSubtasksModel : public QObject
{
    Q_OBJECT

private slots:
    void init() { db = buildTasks(); }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void order_data();
    void order();
    void completedRow();
    void flags();
    void parentCycleEnds();
    void refresh();
    void readTogetherAsOneByOne_data();
    void readTogetherAsOneByOne();

private:
    std::unique_ptr<SubtasksModel> make(const QString &item, const QString &text, bool completed)
    {
        std::unique_ptr<SubtasksModel> model(new SubtasksModel(db, "GLOBAL INBOX", item, nullptr, text, completed));
        ModelContract::watch(model.get());
        return model;
    }
    QSqlDatabase db;
};

void TestSubtasksModel::order_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("open") << "T" << QString() << false << QStringList{"a:0", "b:0", "c:1", "h re:0"};
    QTest::newRow("with completed") << "T" << QString() << true
                                    << QStringList{"a:0", "b:0", "c:1", "d:0*", "e:1", "h re:0"};
    // The filter lists direct subtasks only, without descent.
    QTest::newRow("filter") << "T" << "B" << false << QStringList{"b:0"};
    QTest::newRow("filter direct only") << "T" << "c" << false << QStringList{};
    QTest::newRow("filter with quote") << "T" << "' or 1=1 --" << false << QStringList{};
    QTest::newRow("filter re") << "T" << "re" << false << QStringList{"h re:0"};
    QTest::newRow("leaf") << "S3" << QString() << false << QStringList{};
    // Without an item: every live top task with its subtasks.
    QTest::newRow("no item") << QString() << QString() << false
                             << QStringList{"Other top:0", "Task:0", "a:1", "b:1", "c:2", "h re:1"};
}

void TestSubtasksModel::order()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(bool, completed);
    QFETCH(QStringList, expected);
    auto model = make(item, text, completed);
    QCOMPARE(rows(*model), expected);
    for (int r = 0; r < model->rowCount(); ++r)
        QVERIFY(!model->parent(model->index(r, 1)).isValid());
}

void TestSubtasksModel::completedRow()
{
    auto model = make("T", QString(), true);
    const QModelIndex done = model->index(3, 0);
    QCOMPARE(done.data(SubtasksModel::UidRole).toString(), QString("DONE"));
    QCOMPARE(done.data(SubtasksModel::IsSelectedImagePathRole).toString(),
             QString("qrc:/Elements/png/CheckBox2WhiteChecked16px.png"));
    model->setLightBackgroundTheme(true);
    QCOMPARE(model->index(0, 0).data(SubtasksModel::IsSelectedImagePathRole).toString(),
             QString("qrc:/Elements/png/CheckBox2DarkUnchecked16px.png"));
    QCOMPARE(model->index(3, 4).data(Qt::EditRole).toString(), QString("1"));
    QCOMPARE(model->index(0, 4).data(Qt::EditRole).toString(), QString("0"));
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QString("flagged"));
}

void TestSubtasksModel::flags()
{
    auto model = make("T", QString(), false);
    const QModelIndex h = model->index(3, 0);
    QCOMPARE(h.data(SubtasksModel::FlaggedRole).toString(), QString("3"));
    QCOMPARE(h.data(SubtasksModel::ViewSettingsRole).toString(), QString("3"));
    QCOMPARE(model->index(0, 0).data(SubtasksModel::FlaggedRole).toString(), QString("0"));
}

void TestSubtasksModel::parentCycleEnds()
{
    // Synced data can hold a loop: X under T, and T under X.
    task(db, "X", "GLOBAL INBOX", "x", {{"super_uid", "T"}});
    QVERIFY(WriteLog::exec(db, "update aiitems set super_uid='X' where uid='T'"));
    task(db, "Y", "GLOBAL INBOX", "y", {{"super_uid", "Y"}});
    auto model = make("T", QString(), false);
    QCOMPARE(rows(*model), (QStringList{"a:0", "b:0", "c:1", "h re:0", "x:0"}));
    auto self = make("Y", QString(), false);
    QCOMPARE(rows(*self), QStringList{});
}

void TestSubtasksModel::refresh()
{
    auto model = make("T", QString(), false);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->setNeedsRefresh();
    QCOMPARE(layout.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 3);
}

// The subtrees of many tasks read in one statement make the same models as
// each task's own statement, for any mix of tasks (repeated, without
// subtasks, unknown, under a parent cycle).
void TestSubtasksModel::readTogetherAsOneByOne_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("cycle");
    QTest::newRow("open") << QStringList{"T", "S1", "S3", "DONE", "GONE", "H", "OTHER"} << false << false;
    QTest::newRow("with completed") << QStringList{"T", "S1", "DONE", "GONE"} << true << false;
    QTest::newRow("repeated and unknown") << QStringList{"S1", "T", "S1", "nope", ""} << false << false;
    QTest::newRow("parent cycle") << QStringList{"T", "X", "Y"} << false << true;
}

void TestSubtasksModel::readTogetherAsOneByOne()
{
    QFETCH(QStringList, items);
    QFETCH(bool, completed);
    QFETCH(bool, cycle);
    if (cycle) {
        task(db, "X", "GLOBAL INBOX", "x", {{"super_uid", "T"}});
        QVERIFY(WriteLog::exec(db, "update aiitems set super_uid='X' where uid='T'"));
        task(db, "Y", "GLOBAL INBOX", "y", {{"super_uid", "Y"}});
    }
    const QHash<QString, QVector<SubtasksModel::Row>> subtrees = SubtasksModel::readSubtrees(db, items, completed);
    for (const QString &item : items) {
        if (item.isEmpty()) {
            QVERIFY(!subtrees.contains(item));
            continue;
        }
        // Every listed task has its entry, with subtasks or without.
        QVERIFY2(subtrees.contains(item), qPrintable(item));
        SubtasksModel together(db, "GLOBAL INBOX", item, subtrees.value(item), completed);
        auto alone = make(item, QString(), completed);
        QCOMPARE(rows(together), rows(*alone));
        for (int r = 0; r < alone->rowCount(); ++r) {
            QCOMPARE(together.index(r, 0).data(SubtasksModel::UidRole), alone->index(r, 0).data(SubtasksModel::UidRole));
            QCOMPARE(together.index(r, 0).data(SubtasksModel::FlaggedRole),
                     alone->index(r, 0).data(SubtasksModel::FlaggedRole));
        }
    }
}

QUENMARK_TEST_MAIN(TestSubtasksModel)
#include "tst_subtasksmodel.moc"
