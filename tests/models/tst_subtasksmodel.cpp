// The subtask picker model: the depth-first order by name, completed and
// deleted subtrees left out, the filter over direct subtasks only, the
// empty item uid (every task without a parent), flags, and a parent cycle
// that ends the walk; seeded random trees against the stored rows.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/SubtasksModel.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace TaskFixture;

namespace {

// T: S2 "a", S1 "b" (S3 "c" below it), done "d" completed (with open
// "e" below it), gone "f" deleted (with open "g" below it), flagged "h".
QSqlDatabase buildTasks()
{
    // The uids and the names sort differently: S2 is "a" and S1 is "b". An order by uid or by
    // insertion would therefore put S1 first and fail the expected lists.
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
    // OTHER stores an empty super_uid, while T is written without naming one. The "no item" case
    // expects both at level 0, so both forms must count as having no parent.
    task(db, "OTHER", "GLOBAL INBOX", "Other top", {{"super_uid", ""}});
    return db;
}

// Builds one text per row from the role data of column 0: subject, colon, level, and a trailing
// "*" when the row is selected. The completed task "d" directly below T reads "d:0*", and the open
// "c" below S1 reads "c:1".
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

// Qt Test runs init and cleanup around each test function and each data row, so a case may change
// the stored tasks without affecting the next one.
class TestSubtasksModel : public QObject
{
    Q_OBJECT

private slots:
    void init() { db = buildTasks(); }
    void cleanup()
    {
        // The member's handle is released before the connection is closed, because a QSqlDatabase
        // copy that is still held keeps the connection in use. randomTrees calls this function
        // too, before it opens the database of its next seed.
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
    void randomTrees();

private:
    // Builds a picker that reads its own rows, and puts it under ModelContract::watch before the
    // test touches it. Models made from readSubtrees rows are constructed directly in the tests
    // and do not pass through here.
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
    // "c" follows "b" because a task's subtasks come before its next sibling. "e" and "g" are
    // missing although neither is completed or deleted itself: the walk does not go below "d" or
    // "f".
    QTest::newRow("open") << "T" << QString() << false << QStringList{"a:0", "b:0", "c:1", "h re:0"};
    // The completed flag brings in "d" and, through it, the open "e" one level deeper. The deleted
    // "f" stays out together with "g", since the flag says nothing about deleted tasks.
    QTest::newRow("with completed") << "T" << QString() << true
                                    << QStringList{"a:0", "b:0", "c:1", "d:0*", "e:1", "h re:0"};
    // The filter lists direct subtasks only, without descent.
    QTest::newRow("filter") << "T" << "B" << false << QStringList{"b:0"};
    QTest::newRow("filter direct only") << "T" << "c" << false << QStringList{};
    // The filter text must be matched as plain characters. If its quote ended the SQL literal, 1=1
    // would hold for each row and the list would not be empty.
    QTest::newRow("filter with quote") << "T" << "' or 1=1 --" << false << QStringList{};
    // "re" stands in the middle of "h re", so a match on the start of the name only would miss it.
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
    // The model is flat: depth is told by LevelRole alone, and an index never has a parent, not
    // even in the second column.
    for (int r = 0; r < model->rowCount(); ++r)
        QVERIFY(!model->parent(model->index(r, 1)).isValid());
}

void TestSubtasksModel::completedRow()
{
    auto model = make("T", QString(), true);
    // With completed subtasks shown the rows are a, b, c, d, e, h re, so row 3 is the completed
    // "d". Without them row 3 is "h re", which flags() relies on.
    const QModelIndex done = model->index(3, 0);
    QCOMPARE(done.data(SubtasksModel::UidRole).toString(), QString("DONE"));
    QCOMPARE(done.data(SubtasksModel::IsSelectedImagePathRole).toString(),
             QString("qrc:/Elements/png/CheckBox2WhiteChecked16px.png"));
    // The theme picks the dark or the white picture, the task's state picks checked or unchecked.
    // Row 0 is the open "a", hence the dark unchecked one.
    model->setLightBackgroundTheme(true);
    QCOMPARE(model->index(0, 0).data(SubtasksModel::IsSelectedImagePathRole).toString(),
             QString("qrc:/Elements/png/CheckBox2DarkUnchecked16px.png"));
    // Column 4 gives the completed state as the text "1" or "0" and not as the stored date.
    // Together with the header of column 5 this pins the column positions.
    QCOMPARE(model->index(3, 4).data(Qt::EditRole).toString(), QString("1"));
    QCOMPARE(model->index(0, 4).data(Qt::EditRole).toString(), QString("0"));
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QString("flagged"));
}

void TestSubtasksModel::flags()
{
    auto model = make("T", QString(), false);
    const QModelIndex h = model->index(3, 0);
    // Both roles must give the stored flag as text. Row 0 below is "a", which was written without
    // naming a flag and has to read "0", not an empty text.
    QCOMPARE(h.data(SubtasksModel::FlaggedRole).toString(), QString("3"));
    QCOMPARE(h.data(SubtasksModel::ViewSettingsRole).toString(), QString("3"));
    QCOMPARE(model->index(0, 0).data(SubtasksModel::FlaggedRole).toString(), QString("0"));
}

void TestSubtasksModel::parentCycleEnds()
{
    // Synced data can hold a loop: X under T, and T under X.
    task(db, "X", "GLOBAL INBOX", "x", {{"super_uid", "T"}});
    // The loop takes two steps, since X has to be written below T before T can be put below X. Y,
    // its own parent, is the shortest loop possible.
    QVERIFY(WriteLog::exec(db, "update aiitems set super_uid='X' where uid='T'"));
    task(db, "Y", "GLOBAL INBOX", "y", {{"super_uid", "Y"}});
    auto model = make("T", QString(), false);
    // X is listed as a child of T, but its own child T is the task the walk began with and does
    // not appear again. For Y the only child is Y itself, so that picker stays empty.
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
    // Argument 1 of dataChanged is the bottom right index. The picker has four rows, so row 3
    // shows that the single signal reaches the last of them.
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
    // S1 and S3 also lie inside the subtree of T, so one task belongs to several results with
    // different levels: "c" is at level 1 below T and at level 0 below S1.
    QTest::newRow("open") << QStringList{"T", "S1", "S3", "DONE", "GONE", "H", "OTHER"} << false << false;
    QTest::newRow("with completed") << QStringList{"T", "S1", "DONE", "GONE"} << true << false;
    // The repeated S1 shares one entry of the hash. The unknown "nope" still gets an entry, an
    // empty uid gets none.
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
        // rows() holds only subject, level and selection. Uid and flag are compared separately,
        // because two tasks with the same name could otherwise be swapped unnoticed.
        for (int r = 0; r < alone->rowCount(); ++r) {
            QCOMPARE(together.index(r, 0).data(SubtasksModel::UidRole), alone->index(r, 0).data(SubtasksModel::UidRole));
            QCOMPARE(together.index(r, 0).data(SubtasksModel::FlaggedRole),
                     alone->index(r, 0).data(SubtasksModel::FlaggedRole));
        }
    }
}

// Seeded random trees below R (names that tie and differ in case, open,
// completed and deleted tasks, empty and null completion texts): every
// picker, with and without completed subtasks, filtered or not, read alone
// or with other tasks, shows what the stored rows must give.
void TestSubtasksModel::randomTrees()
{
    // The test's own copy of each stored task. The expected rows are worked out from these nodes
    // alone, without asking the database or the model.
    struct Node {
        QString parent, name;
        int flag = 0;
        bool done = false, gone = false;
    };
    // "alpha" is listed twice, so it is drawn twice as often as another name and ties on the name
    // become likely. The uid then has to decide the order.
    const QStringList names{"alpha", "Alpha", "beta", "re do", "Zed", "alpha"};
    for (quint32 seed = 1; seed <= 12; ++seed) {
        cleanup();
        db = TestDatabase::openFreshMaster();
        // The generator is fixed by the seed, so a failure repeats under the seed its message
        // names. Adding or moving a draw changes the trees that follow it.
        QRandomGenerator rnd(seed);
        QMap<QString, Node> nodes;
        task(db, "R", "GLOBAL INBOX", "Root");
        QStringList uids{"R"};
        for (int i = 0; i < 25; ++i) {
            // Two digits with a leading zero make the uids sort as text in the order they were
            // made: "n03" comes before "n10".
            const QString uid = QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
            Node n;
            // The parent is drawn from R and the nodes made so far, so these trees cannot hold a
            // cycle and the recursive walk below ends.
            n.parent = uids.at(int(rnd.bounded(quint32(uids.size()))));
            n.name = names.at(int(rnd.bounded(quint32(names.size()))));
            n.flag = int(rnd.bounded(4));
            n.done = rnd.bounded(4) == 0;
            n.gone = rnd.bounded(6) == 0;
            QVariantMap more{{"super_uid", n.parent}, {"flagged", n.flag}};
            // Of the open tasks about half get an empty completion text and the others no value at
            // all. Both must count as open.
            if (n.done)
                more.insert("completed_dt", at(-1, 9, 0));
            else if (rnd.bounded(2))
                more.insert("completed_dt", "");
            if (n.gone)
                more.insert("deleted_flag", 1);
            task(db, uid, "GLOBAL INBOX", n.name, more);
            nodes.insert(uid, n);
            uids << uid;
        }
        // Two settings, three filter texts and 26 tasks (R and n00 to n24) give 156 pickers for
        // each seed.
        for (bool completed : {false, true}) {
            for (const QString &text : {QString(), QStringLiteral("ALP"), QStringLiteral("e")}) {
                // The shown children of a task, by name then uid.
                auto children = [&](const QString &parent) {
                    QStringList out;
                    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it)
                        if (it->parent == parent && !it->gone && (completed || !it->done)
                            && (text.isEmpty() || it->name.contains(text, Qt::CaseInsensitive)))
                            out << it.key();
                    // QString's "<" compares character codes, so capitals come first: Alpha, Zed,
                    // alpha, beta, re do. The filter above ignores case, the order does not.
                    std::sort(out.begin(), out.end(), [&](const QString &a, const QString &b) {
                        return nodes.value(a).name != nodes.value(b).name ? nodes.value(a).name < nodes.value(b).name
                                                                          : a < b;
                    });
                    return out;
                };
                for (const QString &item : uids) {
                    QStringList want;
                    // A std::function, because the lambda calls itself by name. The state of the
                    // starting task is not looked at: the picker of a completed or deleted task
                    // still lists its children. With a filter text the walk stops after the direct
                    // children.
                    std::function<void(const QString &, int)> walk = [&](const QString &parent, int level) {
                        for (const QString &c : children(parent)) {
                            // An entry reads uid, level, completed, flag: "n03:0:1:2" is a
                            // completed direct subtask with flag 2. The lambda shown() writes the
                            // model's rows in the same form.
                            want << QStringLiteral("%1:%2:%3:%4").arg(c).arg(level).arg(nodes.value(c).done ? 1 : 0)
                                        .arg(nodes.value(c).flag);
                            if (text.isEmpty())
                                walk(c, level + 1);
                        }
                    };
                    walk(item, 0);
                    auto shown = [](const QAbstractItemModel &m) {
                        QStringList out;
                        for (int r = 0; r < m.rowCount(); ++r) {
                            const QModelIndex i = m.index(r, 0);
                            out << QStringLiteral("%1:%2:%3:%4")
                                       .arg(i.data(SubtasksModel::UidRole).toString())
                                       .arg(i.data(SubtasksModel::LevelRole).toInt())
                                       .arg(i.data(SubtasksModel::IsSelectedRole).toBool() ? 1 : 0)
                                       .arg(i.data(SubtasksModel::FlaggedRole).toString());
                        }
                        return out;
                    };
                    auto alone = make(item, text, completed);
                    QVERIFY2(shown(*alone) == want, qPrintable(QStringLiteral("seed %1 item %2 text '%3' completed %4: %5 / %6")
                                                                   .arg(seed).arg(item, text).arg(completed)
                                                                   .arg(shown(*alone).join(' '), want.join(' '))));
                    if (text.isEmpty()) {
                        // readSubtrees takes no filter text, so reading together is compared for
                        // the unfiltered pickers only. When item is R or n03 itself, the list also
                        // holds a repeated uid.
                        const auto subtrees = SubtasksModel::readSubtrees(db, {item, "R", "n03"}, completed);
                        SubtasksModel together(db, "GLOBAL INBOX", item, subtrees.value(item), completed);
                        QCOMPARE(shown(together), want);
                    }
                }
            }
        }
    }
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QUENMARK_TEST_MAIN(TestSubtasksModel)
#include "tst_subtasksmodel.moc"
