// Copies of tasks: Duplicate (every column, the context links per type,
// every attachment, the row right after the template's), copies into other
// projects with their three options, and empty NOT NULL values that every
// kind of copy writes as the column default.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// "context:type" of the live links of a task, sorted.
QStringList linksOf(QSqlDatabase db, const QString &uid)
{
    QStringList links;
    QSqlQuery query(db);
    query.prepare("select contextuid, type from aiitemcontext where itemuid=? and (deleted_flag=0 or deleted_flag is "
                  "null) order by contextuid");
    query.addBindValue(uid);
    query.exec();
    while (query.next())
        links << query.value(0).toString() + ":" + query.value(1).toString();
    return links;
}

// "link att_type content deleted" of the attachments of a task, by link.
QStringList attachmentsOf(QSqlDatabase db, const QString &uid)
{
    QStringList rows;
    QSqlQuery query(db);
    query.prepare("select link, att_type, attachment, deleted_flag, rating, comment from aiattachments where itemuid=? "
                  "order by link");
    query.addBindValue(uid);
    query.exec();
    while (query.next()) {
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).isNull() ? "live" : query.value(3).toString(), query.value(4).toString(),
                            query.value(5).toString()}
                    .join(' ');
    }
    return rows;
}

// B9 made a template: completed, repeating, in a lane, with links (plain
// and R to Home, A to Office, a deleted context and a deleted link) and
// two attachments, one of them deleted.
void dressTemplate(QSqlDatabase db)
{
    WriteLog::exec(db, "update aiitems set completed_dt='" + at(-1, 9, 0)
                           + "', repeat='d02', kanban_uid='K-DOING', progresspercent=40, duration=25, "
                             "review_dt='" + at(2, 9, 0) + "' where uid='B9'");
    link(db, "TL1", "B9", "C-HOME", "R");
    link(db, "TL2", "B9", "C-HOME", "");
    link(db, "TL3", "B9", "C-OFFICE", "A");
    link(db, "TL4", "B9", "C-OLD", "");
    link(db, "TL5", "B9", "C-GARAGE", "C", 1);
    insertRow(db, "aiattachments", {{"uid", "AT1"}, {"itemuid", "B9"}, {"link", "a.txt"}, {"att_type", "FILE"},
                                    {"attachment", QByteArray("aGVsbG8=")}, {"rating", 3}, {"comment", "it's a"}});
    insertRow(db, "aiattachments", {{"uid", "AT2"}, {"itemuid", "B9"}, {"link", "https://example.org"},
                                    {"att_type", "URL"}, {"deleted_flag", 1}});
}

} // namespace

class TestActionModelCopies : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    }
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void duplicate();
    void duplicatePositions();
    void duplicateRefused();
    void copyToProject_data();
    void copyToProject();
    void emptyNotNullValues_data();
    void emptyNotNullValues();
};

void TestActionModelCopies::duplicate()
{
    dressTemplate(db);
    RecordingCloudDispatch cloud;
    auto model = load(db, view("P-BETA").done(0).noRC());
    model->setPrivateCloudSyncController(&cloud);
    const WriteLog::Mark mark = WriteLog::mark(db);

    const QString copy = model->appendRowAsSiblingUsingTemplate(99, model->indexForUID("B9", QString()), "B9");
    QVERIFY(!copy.isEmpty());

    // Every column but the uid; created now.
    const QList<QVariant> original = model->loadItemByUID("B9");
    QList<QVariant> copied = model->loadItemByUID(copy);
    QCOMPARE(copied.at(2).toString(), copy);
    copied[2] = QString("B9");
    QCOMPARE(copied, original);
    QCOMPARE(WriteLog::field(db, "created_dt", copy).toString(), XAHelper::sqlDateTimeNowUTC());
    QCOMPARE(WriteLog::field(db, "name", copy).toString(), QString("Beta's quote"));

    // The plain link and the role to the same context are both copied;
    // deleted contexts and links are not.
    QCOMPARE(linksOf(db, copy), (QStringList{"C-HOME:", "C-HOME:R", "C-OFFICE:A"}));
    // Every attachment, as live rows.
    QCOMPARE(attachmentsOf(db, copy),
             (QStringList{"a.txt FILE aGVsbG8= live 3 it's a", "https://example.org URL  live  "}));

    const QStringList rows = WriteLog::changeRows(db, mark);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.first(), "INSERT aiitems " + copy);
    QVERIFY(rows.at(1).startsWith("INSERT aiitemcontext ") && rows.at(2).startsWith("INSERT aiitemcontext ")
            && rows.at(3).startsWith("INSERT aiitemcontext "));
    QVERIFY(rows.at(4).startsWith("INSERT aiattachments ") && rows.at(5).startsWith("INSERT aiattachments "));
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);

    // The row shows the copy's values.
    const QModelIndex row = model->indexForUID(copy, QString());
    QVERIFY(row.isValid());
    QCOMPARE(model->index(row.row(), 20, row.parent()).data().toString(), QString("d02"));
}

void TestActionModelCopies::duplicatePositions()
{
    auto model = load(db, view("P-ALPHA"));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QCOMPARE(treeText(model.get()), QString("A1(A11(A111)),A7,A6,A2,#RC(A4,A12)"));

    // Right after the row, under the same parent.
    const QModelIndex a11 = model->indexForUID("A11", QString());
    const QString first = model->appendRowAsSiblingUsingTemplate(0, a11, "A11");
    QCOMPARE(treeText(model.get()), QString("A1(A11(A111),%1),A7,A6,A2,#RC(A4,A12)").arg(first));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(layout.count(), 1);

    // Without a row: at the end of the top level, after the sections.
    const QString second = model->appendRowAsSiblingUsingTemplate(0, QModelIndex(), "A2");
    QCOMPARE(treeText(model.get()), QString("A1(A11(A111),%1),A7,A6,A2,#RC(A4,A12),%2").arg(first, second));
    QCOMPARE(layout.count(), 1);
    // The copy's subtasks are not copied.
    QVERIFY(!model->hasSubtasks(first));
}

void TestActionModelCopies::duplicateRefused()
{
    auto model = load(db, view("P-ALPHA"));
    const WriteLog::Mark mark = WriteLog::mark(db);
    QCOMPARE(model->appendRowAsSiblingUsingTemplate(0, QModelIndex(), ""), QString());
    QCOMPARE(model->appendRowAsSiblingUsingTemplate(0, QModelIndex(), "NO SUCH TASK"), QString());
    QCOMPARE(model->copyAIItemToAIProject("NO SUCH TASK", "P-ALPHA", true, true, true), QString());
    // An insert that fails stores nothing and adds no row.
    WriteLog::exec(db, "create trigger no_items before insert on aiitems begin select raise(abort, 'refused'); end");
    const QString tree = treeText(model.get());
    QCOMPARE(model->appendRowAsSiblingUsingTemplate(0, model->indexForUID("A2", QString()), "A2"), QString());
    QCOMPARE(model->copyAIItemToAIProject("A2", "P-BETA", true, false, false), QString());
    QCOMPARE(treeText(model.get()), tree);
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
}

void TestActionModelCopies::copyToProject_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("detach");
    QTest::addColumn<bool>("resetState");
    QTest::addColumn<bool>("resetShare");
    // "completed_dt deleted_flag informonprogress super_uid" of the copy.
    QTest::addColumn<QString>("expected");

    QTest::newRow("as is") << "P-ALPHA" << false << false << false << "C 1 KEY-S B1";
    QTest::newRow("reset state") << "P-ALPHA" << false << true << false << "- - KEY-S B1";
    QTest::newRow("share key of an unshared project") << "P-ALPHA" << false << false << true << "C 1 - B1";
    QTest::newRow("share key of a shared project") << "P-SHARED" << false << false << true << "C 1 KEY-1 B1";
    QTest::newRow("detached") << "P-ALPHA" << true << false << false << "C 1 KEY-S -";
}

void TestActionModelCopies::copyToProject()
{
    QFETCH(QString, target);
    QFETCH(bool, detach);
    QFETCH(bool, resetState);
    QFETCH(bool, resetShare);
    QFETCH(QString, expected);
    WriteLog::exec(db, "update aiitems set completed_dt='" + at(-1, 9, 0)
                           + "', deleted_flag=1, informonprogress='KEY-S', progresspercent=30, "
                             "comment='it''s mine' where uid='B1S'");
    auto model = load(db, view("P-BETA"));
    const QString tree = treeText(model.get());
    const WriteLog::Mark mark = WriteLog::mark(db);

    const QString copy = model->copyAIItemToAIProject("B1S", target, detach, resetState, resetShare);
    QVERIFY(!copy.isEmpty());
    const auto f = [&](const char *column) {
        const QVariant v = WriteLog::field(db, QLatin1String(column), copy);
        return v.isNull() ? QString("-") : v.toString();
    };
    QCOMPARE(QStringList({f("completed_dt") == at(-1, 9, 0) ? "C" : f("completed_dt"), f("deleted_flag"),
                          f("informonprogress"), f("super_uid")})
                 .join(' '),
             expected);
    QCOMPARE(f("aiprojects_uid"), target);
    QCOMPARE(f("comment"), QString("it's mine"));
    // Never copied: lane, progress, links.
    QCOMPARE(f("kanban_uid"), QString("-"));
    QCOMPARE(f("progresspercent"), QString("-"));
    QCOMPARE(linksOf(db, copy), QStringList());
    QCOMPARE(f("created_dt"), XAHelper::sqlDateTimeNowUTC());
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"INSERT aiitems " + copy});
    // The caller reloads.
    QCOMPARE(treeText(model.get()), tree);
}

void TestActionModelCopies::emptyNotNullValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("duplicate") << "duplicate";
    QTest::newRow("copy into a project") << "copy";
    QTest::newRow("repeat instance") << "instance";
}

void TestActionModelCopies::emptyNotNullValues()
{
    QFETCH(QString, kind);
    // Empty texts in the two NOT NULL columns (allowed there, unlike NULL).
    WriteLog::exec(db, "update aiitems set priority='', flagged='' where uid='B6'");
    auto model = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d0e"));

    QString copy;
    for (int round = 0; round < 2; ++round) {
        if (kind == "duplicate") {
            copy = model->appendRowAsSiblingUsingTemplate(0, QModelIndex(), "B6");
        } else if (kind == "copy") {
            copy = model->copyAIItemToAIProject("B6", "P-ALPHA", true, false, false);
        } else {
            // Each round stores the same occurrence anew.
            WriteLog::exec(db, "delete from aiitems where repeat_super_uid='B6'");
            model->reloadItems();
            QModelIndex row;
            for (int r = 0; r < model->rowCount() && !row.isValid(); ++r) {
                if (model->index(r, 2).data().toString() == "B6" && !model->index(r, 26).data().toString().isEmpty())
                    row = model->index(r, 0);
            }
            QVERIFY(row.isValid());
            QVERIFY(model->createRepeatPatternInstance(row));
            copy = model->index(row.row(), 2).data().toString();
        }
        // Every later copy works too: the defaults, not NULL, were written.
        QVERIFY2(!copy.isEmpty() && copy != "B6", qPrintable(kind));
        QCOMPARE(WriteLog::field(db, "priority", copy).toString(), QString("1"));
        QCOMPARE(WriteLog::field(db, "flagged", copy).toString(), QString("0"));
    }
}

QUENMARK_TEST_MAIN(TestActionModelCopies)
#include "tst_actionmodel_copies.moc"
