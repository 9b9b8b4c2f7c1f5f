// The task model after an edit, refreshed in place with row signals, against
// a model of the same list loaded afresh: every row, value and level must be
// the same, no reset may happen, rows that stay keep their persistent
// indexes, and the rows by uid answer like a depth-first walk. Each model
// runs under Qt's model tester (fatal) and the layout/reset order checks.
#include "ModelText.h"
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QtTest>
#include <functional>
#include <memory>

using namespace TaskFixture;

namespace {

using Edit = std::function<void(ActionModel &, QSqlDatabase)>;

// Every value of every row, level by level.
QString dump(const QAbstractItemModel *model)
{
    return ModelText::rows(model);
}

// The first row of each uid in a depth-first walk.
void firstRows(const QAbstractItemModel *model, const QModelIndex &parent, QHash<QString, QModelIndex> &out)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex idx = model->index(r, 0, parent);
        const QString uid = model->index(r, 2, parent).data().toString();
        if (!out.contains(uid))
            out.insert(uid, idx);
        firstRows(model, idx, out);
    }
}

// indexForUID answers every uid of the tree with its first row.
void checkRowsByUID(ActionModel *model)
{
    QHash<QString, QModelIndex> expected;
    firstRows(model, QModelIndex(), expected);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        if (it.key() == QLatin1String("INTERNAL SECTION HEADER"))
            continue;
        QCOMPARE(model->indexForUID(it.key(), QString()), it.value());
    }
    QVERIFY(!model->indexForUID("NO SUCH TASK", QString()).isValid());
}

QSqlDatabase secondConnection()
{
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "SECOND");
    other.setDatabaseName(QSqlDatabase::database("MASTER").databaseName());
    other.open();
    return other;
}

void execOn(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " " + sql));
}

} // namespace

class TestActionModelRefresh : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void refreshEqualsReload_data();
    void refreshEqualsReload();
    void editOnlyTouchesItsRows();
    void completionTouchesOnlyItsRow();
    void rowsByUIDFollowTheTree();
    void secondConnectionWriteIsSeen();
    void keptStatementsAfterWritesAndReopen();
    void freshLoadHoldsEachTaskOnce();
};

void TestActionModelRefresh::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestActionModelRefresh::refreshEqualsReload_data()
{
    QTest::addColumn<ViewCase>("viewCase");
    QTest::addColumn<QString>("edit");

    const QList<QPair<const char *, ViewCase>> lists = {
        {"project with sections", view("P-ALPHA").places(1)},
        {"project by flag", view("P-BETA").sort(0)},
        {"project by due date", view("P-BETA").sort(3)},
        {"project in manual order", view("P-SORT").sort(5)},
        {"project with a row limit", view("P-BETA").limit(4)},
        {"everything by flag", view("INTERNAL REVIEW EVERYTHING").sort(0)},
        {"everything grouped", view("INTERNAL REVIEW EVERYTHING").group(1)},
        {"flagged", view("INTERNAL REVIEW FLAGGED")},
        {"context with sub-contexts", view("C-HOME").lf(1).places(2)},
        {"next steps with repeats", view("INTERNAL REVIEW NEXT STEPS").window("d0", "d6e").review(1)},
        {"today panel", view("INTERNAL REVIEW TODAY").lf(2)},
        {"swim lane", view("P-BETA").lf(4).lane("K-DOING")},
        {"trash", view("GLOBAL DELETED")},
        {"search", view("P-BETA").search("Beta")},
        {"project with completed tasks", view("P-ALPHA").done(0).sort(0)},
        {"project without recently completed", view("P-ALPHA").noRC()},
        {"inbox", view("GLOBAL INBOX")},
        {"completed", view("GLOBAL COMPLETED")},
        {"context", view("C-HOME").lf(1)},
        {"matrix quadrant", view("P-BETA").lf(6)},
    };
    const QStringList edits = {"flag",          "priority",       "comment",      "rename first", "rename last",
                               "review date",   "complete",       "trash",        "restore",      "move project",
                               "reparent",      "unparent",       "repeat rule",  "second add",   "second delete",
                               "manual order",  "complete by setter", "reopen by setter", "reopen subtask",
                               "complete parent", "complete subtask", "trash by setter", "restore by setter"};
    for (const auto &list : lists) {
        for (const QString &edit : edits)
            QTest::newRow(qPrintable(QString(list.first) + " / " + edit)) << list.second << edit;
    }
}

void TestActionModelRefresh::refreshEqualsReload()
{
    QFETCH(ViewCase, viewCase);
    QFETCH(QString, edit);
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();

    const QHash<QString, Edit> table = {
        {"flag", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setFlagForUID("B4", 3)); }},
        {"priority", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setPriorityForUID("A2", 5)); }},
        {"comment", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setCommentForUID("B4", "a new comment")); }},
        {"rename first", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("B5", "name", "Aaa first")); }},
        {"rename last", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("A1", "name", "zzz last")); }},
        {"review date",
         [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("B5", "review_dt", at(1, 15, 0))); }},
        {"complete",
         [](ActionModel &m, QSqlDatabase) {
             m.completeItem("B4", QString());
             m.refreshItems();
         }},
        {"trash",
         [](ActionModel &m, QSqlDatabase) {
             m.checkAndMarkAsDeleted("A1");
             m.refreshItems();
         }},
        {"restore",
         [](ActionModel &m, QSqlDatabase) {
             m.undeleteItem("T1");
             m.refreshItems();
         }},
        {"move project", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setProjectUIDForUID("B7", "P-ALPHA", false, false)); }},
        {"reparent", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setSuperUIDForUID("A2", "B4", "P-ALPHA", false)); }},
        {"unparent", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setSuperUIDForUID("", "A11", "", false)); }},
        {"repeat rule",
         [](ActionModel &m, QSqlDatabase) {
             QVERIFY(m.setValueForUID("B2", "repeat", "d01"));
             QVERIFY(m.setValueForUID("B2", "start_dt", at(0, 7, 0)));
         }},
        {"second add",
         [](ActionModel &m, QSqlDatabase) {
             {
                 QSqlDatabase other = secondConnection();
                 execOn(other, "insert into aiitems (uid, aiprojects_uid, name, flagged, review_dt) values "
                               "('N1', 'P-BETA', 'Beta new', 2, '" + at(0, 14, 0) + "')");
                 execOn(other, "insert into aiitems (uid, aiprojects_uid, name, super_uid) values "
                               "('N2', 'P-ALPHA', 'Alpha new child', 'A1')");
                 other.close();
             }
             QSqlDatabase::removeDatabase("SECOND");
             m.refreshItems();
         }},
        {"second delete",
         [](ActionModel &m, QSqlDatabase) {
             {
                 QSqlDatabase other = secondConnection();
                 execOn(other, "delete from aiitems where uid in ('A11', 'B6', 'S2')");
                 other.close();
             }
             QSqlDatabase::removeDatabase("SECOND");
             m.refreshItems();
         }},
        // Completion and trash through the setter: the rows are refreshed in
        // place, not reloaded.
        {"complete by setter",
         [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("B4", "completed_dt", at(0, 9, 30))); }},
        {"reopen by setter", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("A4", "completed_dt", "")); }},
        {"reopen subtask", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("A12", "completed_dt", "")); }},
        {"complete parent",
         [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("A1", "completed_dt", at(0, 9, 45))); }},
        {"complete subtask",
         [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("A11", "completed_dt", at(0, 9, 50))); }},
        {"trash by setter", [](ActionModel &m, QSqlDatabase) { QVERIFY(m.setValueForUID("B5", "deleted_flag", 1)); }},
        {"restore by setter",
         [](ActionModel &m, QSqlDatabase) {
             QVERIFY(m.setValueForUID("A5", "deleted_flag", ""));
             QVERIFY(m.setValueForUID("T1", "deleted_flag", 0));
         }},
        {"manual order",
         [](ActionModel &m, QSqlDatabase db) {
             execOn(db, "update aiitemsorting set sorting = 9 where itemuid = 'S2'");
             m.refreshItems();
         }},
    };
    QVERIFY(table.contains(edit));

    std::unique_ptr<ActionModel> model(makeModel(db, viewCase));
    checkRowsByUID(model.get());
    // A row far from every edit keeps its persistent index.
    QHash<QString, QModelIndex> before;
    firstRows(model.get(), QModelIndex(), before);
    QList<QPair<QString, QPersistentModelIndex>> held;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        held.append({it.key(), QPersistentModelIndex(it.value())});

    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    table.value(edit)(*model, db);
    QCOMPARE(reset.count(), 0);

    std::unique_ptr<ActionModel> fresh(makeModel(db, viewCase));
    QCOMPARE(dump(model.get()), dump(fresh.get()));
    QCOMPARE(model->isFlatModel(), fresh->isFlatModel());
    checkRowsByUID(model.get());
    // Held rows that are still shown still point at their task.
    for (const auto &h : held) {
        if (h.second.isValid())
            QCOMPARE(h.second.sibling(h.second.row(), 2).data().toString(), h.first);
    }
}

void TestActionModelRefresh::editOnlyTouchesItsRows()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA").sort(0)));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);

    // A comment: one row changes, nothing moves.
    QVERIFY(model->setCommentForUID("B5", "noted"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->indexForUID("B5", QString()));
    QCOMPARE(moved.count() + inserted.count() + removed.count() + layout.count(), 0);

    // A flag in a list sorted by flag: the row changes and moves once.
    const QPersistentModelIndex b5 = model->indexForUID("B5", QString());
    QVERIFY(model->setFlagForUID("B5", 3));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(inserted.count() + removed.count() + layout.count(), 0);
    QCOMPARE(b5.sibling(b5.row(), 2).data().toString(), QString("B5"));
    std::unique_ptr<ActionModel> fresh(makeModel(db, view("P-BETA").sort(0)));
    QCOMPARE(dump(model.get()), dump(fresh.get()));

    // The same value again: nothing at all.
    QVERIFY(model->setFlagForUID("B5", 3));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(moved.count(), 1);
}

void TestActionModelRefresh::completionTouchesOnlyItsRow()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-ALPHA").noRC()));
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    const QPersistentModelIndex a2 = model->indexForUID("A2", QString());

    // Completing a parent takes its row, with the rows below it, out at once.
    QVERIFY(model->setValueForUID("A1", "completed_dt", at(0, 9, 0)));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toModelIndex(), QModelIndex());
    QVERIFY(!model->indexForUID("A11", QString()).isValid());
    // Reopening puts it back at its place with its open subtasks.
    QVERIFY(model->setValueForUID("A1", "completed_dt", ""));
    QCOMPARE(inserted.count(), 1);
    QVERIFY(model->indexForUID("A111", QString()).isValid());
    QCOMPARE(changed.count() + moved.count() + layout.count(), 0);
    QCOMPARE(a2.sibling(a2.row(), 2).data().toString(), QString("A2"));
    std::unique_ptr<ActionModel> fresh(makeModel(db, view("P-ALPHA").noRC()));
    QCOMPARE(treeText(model.get()), treeText(fresh.get()));
}

void TestActionModelRefresh::rowsByUIDFollowTheTree()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    // Next steps: a repeating task stands in the tree several times (its
    // occurrences first, at the top).
    std::unique_ptr<ActionModel> model(
        makeModel(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d6e").review(1)));
    QVERIFY(model->indexForUID("B6", QString()).isValid());
    QCOMPARE(model->indexForUID("B6", QString()).row(), 0);
    checkRowsByUID(model.get());

    // Moves within a level, removals, in-place rows, reloads.
    QVERIFY(model->moveRowNoDB(QModelIndex(), 0, QModelIndex(), model->rowCount()));
    checkRowsByUID(model.get());
    const int rows = model->rowCount();
    QVERIFY(model->removeRowFromView(rows - 2, QModelIndex()));
    checkRowsByUID(model.get());
    QVERIFY(model->removeRows(0, 1, QModelIndex()));
    checkRowsByUID(model.get());
    model->reloadItems();
    checkRowsByUID(model.get());
    model->refreshItems();
    checkRowsByUID(model.get());

    std::unique_ptr<ActionModel> project(makeModel(db, view("P-ALPHA").places(1)));
    const QModelIndex a1 = project->indexForUID("A1", QString());
    QVERIFY(project->moveRowNoDB(QModelIndex(), a1.row(), QModelIndex(), 2));
    checkRowsByUID(project.get());
    project->appendRowAsChild(-1, project->indexForUID("A11", QString()), 0, "New child", "", "", "", true);
    checkRowsByUID(project.get());
    project->reloadItemWithUID("A2", true);
    checkRowsByUID(project.get());
}

void TestActionModelRefresh::secondConnectionWriteIsSeen()
{
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    std::unique_ptr<ActionModel> model(makeModel(db, view("P-BETA").sort(0)));
    {
        QSqlDatabase other = secondConnection();
        execOn(other, "update aiitems set name = 'Beta five elsewhere', flagged = 3 where uid = 'B5'");
        other.close();
    }
    QSqlDatabase::removeDatabase("SECOND");
    // Nothing is cached: the refresh reads what the file holds now.
    model->refreshItems();
    const QModelIndex b5 = model->indexForUID("B5", QString());
    QCOMPARE(b5.data().toString(), QString("Beta five elsewhere"));
    QCOMPARE(b5.row(), 0);
    model->reloadItems();
    QCOMPARE(model->indexForUID("B5", QString()).data().toString(), QString("Beta five elsewhere"));
}

void TestActionModelRefresh::keptStatementsAfterWritesAndReopen()
{
    // Edits keep their row order and row read statements prepared with the
    // model: they still read what another connection wrote, the connection
    // closes cleanly with them kept, and after it is opened again the next
    // edit places its row as a fresh load does.
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    const ViewCase byFlag = view("P-BETA").sort(0);
    std::unique_ptr<ActionModel> model(makeModel(db, byFlag));
    QVERIFY(model->setFlagForUID("B5", 3));
    QCOMPARE(model->indexForUID("B5", QString()).row(), 0);
    {
        QSqlDatabase other = secondConnection();
        execOn(other, "update aiitems set name = 'Beta four elsewhere', flagged = 3 where uid = 'B4'");
        other.close();
    }
    QSqlDatabase::removeDatabase("SECOND");
    QVERIFY(model->setPriorityForUID("B4", 5));
    QCOMPARE(model->indexForUID("B4", QString()).data().toString(), QString("Beta four elsewhere"));
    {
        std::unique_ptr<ActionModel> fresh(makeModel(db, byFlag));
        QCOMPARE(dump(model.get()), dump(fresh.get()));
    }

    db.close();
    QVERIFY2(!db.lastError().isValid(), qPrintable(db.lastError().text()));
    QVERIFY(db.open());
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(model->setFlagForUID("B5", 0));
    QVERIFY(model->setValueForUID("B4", "name", "Beta four again"));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->indexForUID("B4", QString()).data().toString(), QString("Beta four again"));
    std::unique_ptr<ActionModel> fresh(makeModel(db, byFlag));
    QCOMPARE(dump(model.get()), dump(fresh.get()));
}

void TestActionModelRefresh::freshLoadHoldsEachTaskOnce()
{
    // Each fixture file is this process's own (under its temporary home, a
    // new file each time): a file shared with a parallel test process held
    // the fixture's rows twice, and a fresh load showed every task twice.
    TestEnvironment::setTimeZone("Europe/Berlin");
    QSqlDatabase db = build();
    const QString first = TestDatabase::masterPath();
    QVERIFY(!TestEnvironment::homePath().isEmpty());
    QVERIFY2(first.startsWith(TestEnvironment::homePath() + "/"), qPrintable(first));
    QSqlQuery query(db);
    QVERIFY(query.exec("select count(*), count(distinct uid) from aiitems"));
    QVERIFY(query.next());
    QVERIFY(query.value(0).toInt() > 0);
    QCOMPARE(query.value(0).toInt(), query.value(1).toInt());
    query.finish();

    std::unique_ptr<ActionModel> model(makeModel(db, view("INTERNAL REVIEW EVERYTHING").sort(0)));
    QSet<QString> seen;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString uid = model->index(r, 2).data().toString();
        if (uid.startsWith("INTERNAL "))
            continue;
        QVERIFY2(!seen.contains(uid), qPrintable(uid));
        seen.insert(uid);
    }
    QVERIFY(seen.size() > 5);
    model.reset();

    // The next fixture takes a new file, also inside the home.
    db = build();
    QVERIFY(TestDatabase::masterPath() != first);
    QVERIFY(TestDatabase::masterPath().startsWith(TestEnvironment::homePath() + "/"));
}

QUENMARK_TEST_MAIN(TestActionModelRefresh)
#include "tst_actionmodel_refresh.moc"
