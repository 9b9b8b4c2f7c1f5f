// The progress history model: newest report first (deleted ones left out), the
// roles with the localised entry time, display against edit role, and the
// model neither writes nor removes.
#include "TestEnvironment.h"

#include "ModelContract.h"
#include "TaskFixture.h"
#include "models/ProgressModel.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

class TestProgressModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void newestFirst();
    void roles();
    void readOnly();
    void noReports();
    void reportsOfOneSecondLatestFirst();
    void deletedReportsLeaveTheHistory_data();
    void deletedReportsLeaveTheHistory();

private:
    std::unique_ptr<ProgressModel> make(const QString &uid)
    {
        std::unique_ptr<ProgressModel> model(new ProgressModel(db, uid));
        ModelContract::watch(model.get());
        return model;
    }
    QSqlDatabase db;
};

void TestProgressModel::init()
{
    db = TestDatabase::openFreshMaster();
    const auto report = [this](const QString &uid, const QString &item, const QString &results, int percent,
                               const QVariant &entry, int deleted = 0) {
        insertRow(db, "aiitemprogress", {{"uid", uid}, {"itemuid", item}, {"processedby", "Ann"},
                                         {"results", results}, {"nextsteps", "Next " + uid},
                                         {"progresspercent", percent}, {"entrydts", entry}, {"deleted_flag", deleted}});
    };
    report("R1", "T1", "First", 10, "2024-03-01 08:00:00 +0000");
    report("R3", "T1", "Third", 40, "2024-03-12 16:30:00 +0000");
    report("R2", "T1", "Second", 20, "2024-03-05 09:15:00 +0000", 1);
    report("R9", "T2", "Other task", 90, "2024-03-13 09:00:00 +0000");
    report("RE", "T3", "No time", 0, QString(""));
}

void TestProgressModel::newestFirst()
{
    auto model = make("T1");
    QStringList order;
    for (int r = 0; r < model->rowCount(); ++r)
        order << model->index(r, 0).data(ProgressModel::UidRole).toString();
    // The deleted report R2 is not listed.
    QCOMPARE(order, (QStringList{"R3", "R1"}));
    QCOMPARE(model->selectedItemUID(), QString("T1"));
}

void TestProgressModel::roles()
{
    auto model = make("T1");
    const QModelIndex newest = model->index(0, 3);
    QCOMPARE(newest.data(ProgressModel::ProgressPercentRole), QVariant(QString("40")));
    QCOMPARE(newest.data(ProgressModel::ProcessedByRole).toString(), QString("Ann"));
    QCOMPARE(newest.data(ProgressModel::ResultsRole).toString(), QString("Third"));
    QCOMPARE(newest.data(ProgressModel::NextStepsRole).toString(), QString("Next R3"));
    QCOMPARE(newest.data(ProgressModel::ItemUidRole).toString(), QString("T1"));
    // 16:30 UTC is 17:30 in Berlin, in the locale's short form.
    QCOMPARE(newest.data(ProgressModel::EntryDTSRole).toString(), QString("3/12/24 5:30 PM"));
    // The display role gives the report uid in any column; the edit role the column's value.
    QCOMPARE(newest.data(Qt::DisplayRole).toString(), QString("R3"));
    QCOMPARE(newest.data(Qt::EditRole).toString(), QString("Third"));
    QVERIFY(!newest.data(Qt::DecorationRole).isValid());
    QCOMPARE(model->roleNames().value(263), QByteArray("entryDTS"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("processedby"));
    QVERIFY(!model->headerData(2, Qt::Vertical).isValid());
    QCOMPARE(model->columnCount(), 7);

    auto untimed = make("T3");
    QCOMPARE(untimed->index(0, 0).data(ProgressModel::EntryDTSRole), QVariant(QString()));
}

void TestProgressModel::readOnly()
{
    auto model = make("T1");
    const QModelIndex cell = model->index(1, 3);
    QVERIFY(model->setData(cell, "Changed"));
    QCOMPARE(cell.data(Qt::EditRole).toString(), QString("First"));
    QVERIFY(!model->removeRows(0, 1));
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->flags(cell) & Qt::ItemIsEnabled);
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
}

void TestProgressModel::noReports()
{
    auto model = make("NONE");
    QCOMPARE(model->rowCount(), 0);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->setNeedsRefresh();
    QCOMPARE(layout.size(), 1);
    QCOMPARE(changed.size(), 0);
    auto full = make("T1");
    QSignalSpy fullChanged(full.get(), &QAbstractItemModel::dataChanged);
    full->setNeedsRefresh();
    QCOMPARE(fullChanged.size(), 1);
}

// Reports entered within one second (two quick entries, or reports that
// arrive together from another computer): the one entered last is on top,
// as the task's own percentage and the newest report of the task say.
void TestProgressModel::reportsOfOneSecondLatestFirst()
{
    const QString second = QStringLiteral("2024-03-14 10:00:00 +0000");
    const QStringList uids{"S1", "S2", "S3", "S4"};
    for (int i = 0; i < uids.size(); ++i)
        insertRow(db, "aiitemprogress", {{"uid", uids.at(i)}, {"itemuid", "T4"}, {"results", uids.at(i)},
                                         {"progresspercent", 10 * (i + 1)}, {"entrydts", second}});
    insertRow(db, "aiitemprogress", {{"uid", "S0"}, {"itemuid", "T4"}, {"progresspercent", 5},
                                     {"entrydts", "2024-03-14 09:59:59 +0000"}});
    auto model = make("T4");
    QStringList order;
    for (int r = 0; r < model->rowCount(); ++r)
        order << model->index(r, 0).data(ProgressModel::UidRole).toString();
    QCOMPARE(order, (QStringList{"S4", "S3", "S2", "S1", "S0"}));
}

// A report deleted elsewhere (its row arrives by a sync with the deletion
// mark) leaves the history; unmarked reports stay, whatever form the mark
// has when it is not set.
void TestProgressModel::deletedReportsLeaveTheHistory_data()
{
    QTest::addColumn<QVariantList>("marks"); // of D1 (oldest) .. D3 (newest); invalid: NULL
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none deleted") << QVariantList{QVariant(), 0, QVariant()} << QStringList{"D3", "D2", "D1"};
    QTest::newRow("the newest deleted") << QVariantList{0, QVariant(), 1} << QStringList{"D2", "D1"};
    QTest::newRow("the middle deleted") << QVariantList{QVariant(), 1, 0} << QStringList{"D3", "D1"};
    QTest::newRow("all deleted") << QVariantList{1, 1, 1} << QStringList();
}

void TestProgressModel::deletedReportsLeaveTheHistory()
{
    QFETCH(QVariantList, marks);
    QFETCH(QStringList, shown);
    for (int i = 0; i < marks.size(); ++i)
        insertRow(db, "aiitemprogress", {{"uid", QString("D%1").arg(i + 1)}, {"itemuid", "T5"},
                                         {"progresspercent", 30 * (i + 1)},
                                         {"entrydts", QString("2024-04-0%1 10:00:00 +0000").arg(i + 1)},
                                         {"deleted_flag", marks.at(i)}});
    auto model = make("T5");
    QStringList order;
    for (int r = 0; r < model->rowCount(); ++r)
        order << model->index(r, 0).data(ProgressModel::UidRole).toString();
    QCOMPARE(order, shown);
}

QUENMARK_TEST_MAIN(TestProgressModel)
#include "tst_progressmodel.moc"
