// The drop routines on a fixture database: dragged tasks placed at a row
// (subtrees change project with them, a list sorted by hand keeps the
// order), links, files, mails and text made into tasks at the drop target
// with the review lists' presets, and the error dialog of a file over the
// attachment limit.
#include "../models/TaskFixture.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADropParser.h"
#include "exchange/XAImportHelper.h"
#include "models/ActionModel.h"

#include <QDropEvent>
#include <QFile>
#include <QSqlDriver>
#include <QMimeData>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include "StatementRecorder.h"
#include "SampleReadings.h"
#include "Samples.h"

using namespace TaskFixture;

namespace {
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Gives the first column of the first row. A failing statement and one that finds nothing both end
// as an invalid QVariant, which toString() turns into "" and toInt() into 0.
QVariant value(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Gives the first column of all rows in the statement's order, NULL as an empty string. Lists are
// compared in order, so a statement that may find several rows needs an "order by".
QStringList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QStringList out;
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

// NULL and the empty string both mean top level here. An unknown uid gives the same answer, so the
// tests also check the task's project or name where it matters.
QString super(const QString &uid) { return value("select ifnull(super_uid,'') from aiitems where uid=?", {uid}).toString(); }
// Tests with a local variable named project must call this as ::project, because the variable
// hides the function.
QString project(const QString &uid) { return value("select aiprojects_uid from aiitems where uid=?", {uid}).toString(); }

// Uids of tasks named `name` (newest last).
QStringList named(const QString &name) { return column("select uid from aiitems where name=? order by id", {name}); }

QStringList attachments(const QString &uid)
{
    return column("select att_type || ' ' || ifnull(link,'') from aiattachments where itemuid=? order by id", {uid});
}

// Look a row up anew after each reload or open(): a QModelIndex is good only until the model
// changes.
QModelIndex rowOf(ActionModel *model, const QString &uid) { return model->indexForUID(uid, QString()); }

// The change log of one uid in the order written, such as "UPDATE aiitems". Repeated rows are
// kept, so comparing with a list of one entry also proves that the change was logged only once.
QStringList changeRows(const QString &uid)
{
    return column("select changetype || ' ' || tablename from aisynclog where uid=? order by rowid", {uid});
}

// The saved manual order of one list level: "uid:position" in order.
QStringList savedOrder(const QString &type, const QString &list, const QString &parent)
{
    // The position is part of the text, so a gap or a doubled number in the saved order shows up
    // in a comparison, not just a wrong sequence.
    return column("select itemuid || ':' || sorting from aiitemsorting where AITYPE=? and aiprojects_uid=? and "
                  "ifnull(super_uid,'')=? order by sorting",
                  {type, list, parent});
}

// A drop to be handed to the routines: fill data, then pass make(). The event holds a bare pointer
// to data and does not own it, so a Drop must outlive the call. The event is declared after data
// and is therefore destroyed before it.
struct Drop {
    QMimeData data;
    std::unique_ptr<QDropEvent> event;
    Drop() { }
    QDropEvent *make()
    {
        // All three actions are offered, which leaves the choice to the routine under test.
        event.reset(new QDropEvent(QPointF(50, 10), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                                   Qt::LeftButton, Qt::NoModifier));
        // The event starts as a move that is not accepted. If it is later an accepted copy, the
        // routine must have made it so.
        event->setDropAction(Qt::MoveAction);
        event->ignore();
        return event.get();
    }
};
} // namespace

// Qt Test calls init() before and cleanup() after each test and each row of a table, so every case
// starts from a fresh fixture and what one case drops is not seen by the next. One model at a time
// is kept in m_model.
class TestDropRoutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<ActionModel> m_model;
    // One entry for each dialog the code under test asked for, its texts joined with a bar. An
    // empty list means that the drop went through without a message.
    QStringList m_dialogs;

    // Makes the list and keeps it in m_model. The new model is built first and then the previous
    // one is deleted, so pointers and indexes from an earlier open() must not be used after this
    // call.
    ActionModel *open(const ViewCase &c)
    {
        m_model.reset(makeModel(master(), c));
        return m_model.get();
    }

private slots:
    void init()
    {
        TaskFixture::build();
        m_dialogs.clear();
        // Answers each dialog with 1 at once, so no test waits for a click. The function captures
        // this object, which is why cleanup() has to take it out again.
        XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
            m_dialogs << texts.join(QLatin1Char('|'));
            return 1;
        });
    }

    void cleanup()
    {
        // The model is dropped here so that none is left over the tables when the next init()
        // builds them anew.
        m_model.reset();
        XAQMLHelper::setResponder(nullptr);
    }

    // ---- moving dragged tasks ------------------------------------------------

    void moveOnEmptySpaceAndRows()
    {
        ActionModel *model = open(view("P-BETA"));
        // An empty list of uids counts as success and not as a failed move.
        QVERIFY(XAHelper::moveUIDListToIndex({}, QModelIndex(), 0, model));

        // Empty space: top level of the shown project, subtree along.
        QVERIFY(XAHelper::moveUIDListToIndex({"A1"}, QModelIndex(), 0, model));
        // Only A1 was dragged. A11, A111 and A12 follow it into P-BETA, and A111 keeps A11 as its
        // parent: the move carries the subtree along without flattening it.
        QCOMPARE(super("A1"), QString());
        for (const char *uid : {"A1", "A11", "A111", "A12"})
            QCOMPARE(project(uid), QStringLiteral("P-BETA"));
        QCOMPARE(super("A111"), QStringLiteral("A11"));

        // Below a task of the list: first children, into its project.
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"A2", "AB1"}, rowOf(model, "B5"), ActionModel::DroppedOnNodeSegmentBelow, model));
        QCOMPARE(super("A2"), QStringLiteral("B5"));
        QCOMPARE(super("AB1"), QStringLiteral("B5"));
        QCOMPARE(project("AB1"), QStringLiteral("P-BETA"));

        // Beside a child row: the child's parent; beside a top-level row: top level.
        model->reloadItems();
        // Above and on top both mean beside the row, so the target's own parent becomes the new
        // parent: B1 for B1S, and none for B2 further down. Only the segment below makes subtasks
        // of the target.
        QVERIFY(XAHelper::moveUIDListToIndex({"AA1"}, rowOf(model, "B1S"), ActionModel::DroppedOnNodeSegmentAbove, model));
        QCOMPARE(super("AA1"), QStringLiteral("B1"));
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"AA1"}, rowOf(model, "B2"), ActionModel::DroppedOnNodeSegmentOnTop, model));
        QCOMPARE(super("AA1"), QString());

        // Dropped below its own row: that task stays, the others move.
        model->reloadItems();
        // B3 below its own row would become its own parent, a loop in the tree. It is left out,
        // and B4 still goes under B3 in the same call.
        QVERIFY(XAHelper::moveUIDListToIndex({"B3", "B4"}, rowOf(model, "B3"), ActionModel::DroppedOnNodeSegmentBelow, model));
        QCOMPARE(super("B3"), QString());
        QCOMPARE(super("B4"), QStringLiteral("B3"));
    }

    void moveInListsThatAreNoProject()
    {
        // A context list: the tasks keep their projects and lose their parents.
        ActionModel *model = open(view("C-HOME").lf(1));
        // A111 is checked too because it follows A11: the subtree's project must stay P-ALPHA as
        // well.
        QVERIFY(XAHelper::moveUIDListToIndex({"A11"}, QModelIndex(), 0, model));
        QCOMPARE(super("A11"), QString());
        QCOMPARE(project("A11"), QStringLiteral("P-ALPHA"));
        QCOMPARE(project("A111"), QStringLiteral("P-ALPHA"));
        // A special list: no task is filed under the list's uid.
        model = open(view("INTERNAL REVIEW TODAY"));
        QVERIFY(XAHelper::moveUIDListToIndex({"B1S"}, QModelIndex(), 0, model));
        // With the list's uid written here, B1S would vanish from its project, since a task's
        // project is held in this one field.
        QCOMPARE(project("B1S"), QStringLiteral("P-BETA"));
        QCOMPARE(super("B1S"), QString());
    }

    void moveKeepsHandOrder()
    {
        // Sort order 5 is the order by hand. In the other order tried in moveTable(), 4, a move
        // saves no positions.
        ActionModel *model = open(view("P-SORT").sort(5));
        const QString list = "select itemuid from aiitemsorting where AITYPE='P' and aiprojects_uid='P-SORT' "
                             "order by sorting";
        // The dragged tasks go in as one block in the order of the uid list, right before the
        // target: S3, S5, S2.
        QVERIFY(XAHelper::moveUIDListToIndex({"S3", "S5"}, rowOf(model, "S2"), ActionModel::DroppedOnNodeSegmentAbove, model));
        QStringList order = column(list);
        QCOMPARE(order.mid(0, 3), (QStringList{"S3", "S5", "S2"}));
        model->reloadItems();
        QVERIFY(XAHelper::moveUIDListToIndex({"S1"}, rowOf(model, "S2"), ActionModel::DroppedOnNodeSegmentOnTop, model));
        order = column(list);
        // On top of a row means directly after it in the saved order, so S1 comes one place behind
        // S2.
        QCOMPARE(order.indexOf("S1"), order.indexOf("S2") + 1);
    }

    // A joined shared project sorted by hand: a task dropped there keeps
    // its place, written under the one order kind a project's list reads
    // ("P"), whether the project is shown as joined or as a project list;
    // rows of the shared kind that earlier versions and other members'
    // programs write are read where a task has no "P" row.
    void joinedSharedProjectKeepsDroppedPlaces()
    {
        // The project joined from another account's share, its order as
        // earlier versions wrote it ("S"), and one "P" row (a later write
        // or the owner's), which outranks the task's "S" row.
        QSqlQuery q(master());
        QVERIFY(q.exec("update aiprojects set informonprogress='KEY-9' where uid='P-SORT'"));
        QVERIFY(q.exec("delete from aiitemsorting where aiprojects_uid='P-SORT'"));
        const QStringList legacy{"S5", "S4", "S3", "S2", "S1"};
        // The positions are S5:0, S4:1, S3:2, S2:3 and S1:4, all under the kind "S" and at top
        // level.
        for (int i = 0; i < legacy.size(); ++i) {
            q.prepare("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                      "values (?, 'S', 'P-SORT', '', ?, ?)");
            q.addBindValue("legacy-" + legacy.at(i));
            q.addBindValue(legacy.at(i));
            q.addBindValue(i);
            QVERIFY(q.exec());
        }
        // S3 now has 2 under "S" and 9 under "P". As 9 counts, it moves from the third place to
        // behind S1 with its 4, which gives S5, S4, S2, S1, S3. S6 has no row of either kind and
        // comes last.
        QVERIFY(q.exec("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                       "values ('own-S3', 'P', 'P-SORT', '', 'S3', 9)"));
        // The two views differ only in the load flag. Each open() gets a view made afresh, and
        // both must show the same order throughout.
        const auto joined = []() { return view("P-SORT").lf(ActionModel::LoadBySharedProjectUID).sort(5); };
        const auto own = []() { return view("P-SORT").sort(5); };
        QCOMPARE(treeText(open(joined())), QStringLiteral("S5,S4,S2,S1,S3,#RC(S6)"));
        QCOMPARE(treeText(open(own())), QStringLiteral("S5,S4,S2,S1,S3,#RC(S6)"));

        // A task dropped in the joined list keeps its place, shown so
        // however the project is opened; the level is written anew as "P".
        ActionModel *model = open(joined());
        QVERIFY(XAHelper::moveUIDListToIndex({"S1"}, rowOf(model, "S4"), ActionModel::DroppedOnNodeSegmentAbove, model));
        // S1 moves from the fourth place to the one before S4, and the level is numbered again
        // from 0, so S3 goes from 9 to 4. S6 is not part of the saved order.
        QCOMPARE(savedOrder("P", "P-SORT", ""), (QStringList{"S5:0", "S1:1", "S4:2", "S2:3", "S3:4"}));
        // The rows of the old kind are removed in the same step, so the two kinds cannot
        // contradict each other for this project afterwards.
        QCOMPARE(value("select count(*) from aiitemsorting where AITYPE='S' and aiprojects_uid='P-SORT'").toInt(), 0);
        QCOMPARE(treeText(open(joined())), QStringLiteral("S5,S1,S4,S2,S3,#RC(S6)"));
        QCOMPARE(treeText(open(own())), QStringLiteral("S5,S1,S4,S2,S3,#RC(S6)"));

        // A new task dropped after S4 stays there in both.
        model = open(joined());
        Drop drop;
        drop.data.setText("Dropped after Bravo");
        const QModelIndex made = XAHelper::processTextDropOnIndex(drop.make(), rowOf(model, "S4"),
                                                                  ActionModel::DroppedOnNodeSegmentOnTop, model, "P-SORT",
                                                                  ActionModel::LoadBySharedProjectUID, QDateTime(), QString());
        QVERIFY(made.isValid());
        // Column 2 of a row holds the task's uid. The routine returns an index, and sibling()
        // reaches that column under the same parent; the other tests read the new uid in this way
        // too.
        const QString uid = made.sibling(made.row(), 2).data().toString();
        const QString shown = QStringLiteral("S5,S1,S4,%1,S2,S3,#RC(S6)").arg(uid);
        QCOMPARE(treeText(open(joined())), shown);
        QCOMPARE(treeText(open(own())), shown);
        QCOMPARE(value("select count(*) from aiitemsorting where AITYPE='S' and aiprojects_uid='P-SORT'").toInt(), 0);
    }

    // Two tasks dragged in the Alpha list (its sub-projects shown as
    // sections): B1 of Beta with its subtask, A2 of Alpha with a subtask
    // added here. Every segment on every kind of target, sorted by hand
    // or not.
    void moveTable_data()
    {
        // The table gives 50 cases: five targets, five segments and two sort orders.
        QTest::addColumn<QString>("target"); // "" empty space; "#B" the Alpha B section row
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("parent");     // the dragged tasks' new parent
        QTest::addColumn<QString>("project");    // their new project
        QTest::addColumn<QString>("orderParent"); // level of the saved order; "-" none saved
        // What a drop on this target should lead to: beside is the new parent for a drop next to
        // the row, below the one for a drop under it, and project the new project. stored tells
        // whether the target is a task, since only then is an order saved.
        struct Target {
            const char *name;
            QString uid, beside, below, project;
            bool stored;
        };
        // A11 is a subtask of A1: beside it the parent is A1, below it A11 itself. The section row
        // is no task, so each segment leads to the top level of P-ALPHA-B.
        const QList<Target> targets = {{"empty space", "", "", "", "P-ALPHA", false},
                                       {"top-level task", "A6", "", "A6", "P-ALPHA", true},
                                       {"nested task", "A11", "A1", "A11", "P-ALPHA", true},
                                       {"section row", "#B", "", "", "P-ALPHA-B", false},
                                       {"own row", "A2", "", "A2", "P-ALPHA", true}};
        for (const Target &t : targets) {
            // The values go beyond the named segments on purpose. Only above and below have
            // expectations of their own; any other value is treated like on top and places the
            // tasks after the target.
            for (int segment : {-1, 0, 1, 2, 3}) {
                for (int sort : {5, 4}) {
                    // Below needs a row. On empty space the segment has no effect, and the tasks
                    // go to the top level.
                    const bool below = segment == ActionModel::DroppedOnNodeSegmentBelow && !t.uid.isEmpty();
                    QString orderParent = QStringLiteral("-");
                    // With sort order 5, below A11 the level saved is that of A11's subtasks,
                    // beside A11 that of A1's. Beside A6 it is the top level, written as an empty
                    // string, which is why "-" and not "" stands for no saved order.
                    if (sort == 5 && t.stored)
                        orderParent = below ? t.uid : t.beside;
                    QTest::addRow("%s, segment %d, sort %d", t.name, segment, sort)
                        << t.uid << segment << sort << (below ? t.below : t.beside) << t.project << orderParent;
                }
            }
        }
    }

    void moveTable()
    {
        QFETCH(QString, target);
        QFETCH(int, segment);
        QFETCH(int, sort);
        QFETCH(QString, parent);
        QFETCH(QString, project);
        QFETCH(QString, orderParent);
        // Added before the list is opened, so that the model loads A2 together with its subtask.
        insertRow(master(), "aiitems", {{"uid", "A2C"}, {"aiprojects_uid", "P-ALPHA"}, {"name", "Alpha two sub"},
                                        {"super_uid", "A2"}});
        ActionModel *model = open(view("P-ALPHA").places(1).sort(sort));
        QCOMPARE(model->itemSortOrder(), sort);
        // Section rows all carry the same uid and are told apart by the project given as second
        // argument.
        const QModelIndex row = target.isEmpty() ? QModelIndex()
                                : target == "#B" ? model->indexForUID("INTERNAL SECTION HEADER", "P-ALPHA-B")
                                                 : rowOf(model, target);
        // A row that was not found would be an invalid index, and the drop would pass for one on
        // empty space. This check keeps such a case from testing the wrong thing.
        QCOMPARE(row.isValid(), !target.isEmpty());
        // Empties the change log, so that the comparisons below see the rows of this move alone.
        QVERIFY(master().exec("delete from aisynclog").isActive());

        // B1 has to change its project while A2 is already in Alpha, so one call covers both
        // cases. Their order here is also the order expected in the list.
        const QStringList dragged = {"B1", "A2"};
        QVERIFY(XAHelper::moveUIDListToIndex(dragged, row, segment, model));

        // A task dropped below its own row stays; the others are placed.
        const bool ownBelow = target == "A2" && segment == ActionModel::DroppedOnNodeSegmentBelow;
        const QStringList placed = ownBelow ? QStringList{"B1"} : dragged;
        for (const QString &uid : placed) {
            QCOMPARE(super(uid), parent);
            QCOMPARE(::project(uid), project);
            // A dragged task is written and logged once even if nothing changes: A2 dropped beside
            // A6 keeps both its parent and its project and still gets its row.
            QCOMPARE(changeRows(uid), QStringList{"UPDATE aiitems"});
        }
        if (ownBelow) {
            QCOMPARE(super("A2"), QString());
            QCOMPARE(::project("A2"), QStringLiteral("P-ALPHA"));
            QCOMPARE(changeRows("A2"), QStringList());
            // Nor is it filed in the order of its own subtasks.
            QCOMPARE(value("select count(*) from aiitemsorting where itemuid='A2' and super_uid='A2'").toInt(), 0);
        }
        // Subtasks keep their parents and follow into another project, with
        // one change-log row each; in the same project they are not written.
        QCOMPARE(super("B1S"), QStringLiteral("B1"));
        QCOMPARE(::project("B1S"), project);
        QCOMPARE(changeRows("B1S"), QStringList{"UPDATE aiitems"});
        QCOMPARE(super("A2C"), QStringLiteral("A2"));
        // Of the targets, only the section row leads out of P-ALPHA, so only there does A2C have
        // to follow its parent.
        const bool a2Moved = !ownBelow && project != "P-ALPHA";
        QCOMPARE(::project("A2C"), a2Moved ? project : QStringLiteral("P-ALPHA"));
        QCOMPARE(changeRows("A2C"), a2Moved ? QStringList{"UPDATE aiitems"} : QStringList());

        // The manual order: only sorted by hand on a stored task, the
        // target's level written anew from 0 with the placed tasks at the
        // segment's place; one change-log row per order row.
        const QStringList loggedOrderRows = column("select changetype from aisynclog where tablename='aiitemsorting'");
        if (orderParent == "-") {
            QCOMPARE(loggedOrderRows, QStringList());
            // Besides the empty log, the table itself must hold no position for this project; a
            // write that was not logged would be found here.
            QCOMPARE(value("select count(*) from aiitemsorting where aiprojects_uid='P-ALPHA'").toInt(), 0);
            return;
        }
        const QStringList saved = savedOrder("P", "P-ALPHA", orderParent);
        QVERIFY(!saved.isEmpty());
        // As many INSERT entries as saved positions, and no UPDATE or DELETE among them: three
        // positions would have to give three entries.
        QCOMPARE(loggedOrderRows, QVector<QString>(saved.size(), "INSERT").toList());
        // This counts the whole project, not one level. Equality with the saved level proves that
        // no other level was written and that the rows carry no date or duration window, which a
        // project's list does not have.
        QCOMPARE(value("select count(*) from aiitemsorting where AITYPE='P' and aiprojects_uid='P-ALPHA' and "
                       "AI_FROM is null and AI_TILL is null").toInt(),
                 saved.size());
        QStringList order;
        for (int i = 0; i < saved.size(); ++i) {
            // Splits "A6:0" into uid and position. The positions must be 0, 1, 2 and so on without
            // a gap.
            QCOMPARE(saved.at(i).section(':', 1).toInt(), i);
            order << saved.at(i).section(':', 0, 0);
        }
        // The run of uids expected side by side. Dropped above A6 it is B1, A2, A6, and on top of
        // it A6, B1, A2. If the target is A2, it is itself part of the block, so only B1, A2 can
        // be checked. Below its own row just B1 remains.
        QStringList expected;
        if (segment == ActionModel::DroppedOnNodeSegmentBelow)
            expected = placed;
        else if (placed.contains(target))
            expected = placed;
        else if (segment == ActionModel::DroppedOnNodeSegmentAbove)
            expected = placed + QStringList{target};
        else
            expected = QStringList{target} + placed;
        // The level also holds tasks that took no part, so the run is looked for within the saved
        // order. Only for a drop below must it stand at the very start, before older subtasks.
        const int at = order.indexOf(expected.first());
        QVERIFY2(at >= 0 && order.mid(at, expected.size()) == expected, qPrintable(order.join(',')));
        if (segment == ActionModel::DroppedOnNodeSegmentBelow)
            QCOMPARE(at, 0);
    }

    void subtreeMovesWithOneListUpdate()
    {
        // 200 descendants of a Beta task dropped (with A2) under an Alpha row.
        QSqlDatabase db = master();
        insertRow(db, "aiitems", {{"uid", "BIG"}, {"aiprojects_uid", "P-BETA"}, {"name", "Big"}});
        QStringList below;
        // 20 children with 9 subtasks each: 20 + 180 = 200 descendants on two levels, enough to
        // tell one statement for all from one for each.
        for (int c = 0; c < 20; ++c) {
            const QString child = QStringLiteral("BIG-%1").arg(c);
            insertRow(db, "aiitems", {{"uid", child}, {"aiprojects_uid", "P-BETA"}, {"name", child}, {"super_uid", "BIG"}});
            below << child;
            for (int g = 0; g < 9; ++g) {
                const QString sub = child + QStringLiteral("-%1").arg(g);
                insertRow(db, "aiitems", {{"uid", sub}, {"aiprojects_uid", "P-BETA"}, {"name", sub}, {"super_uid", child}});
                below << sub;
            }
        }
        ActionModel *model = open(view("P-ALPHA"));
        // Adding the tasks and loading the list are over at this point. The log is emptied and the
        // recorder set up only now, so both see nothing but the move.
        QVERIFY(db.exec("delete from aisynclog").isActive());
        StatementRecorder recorder(db);
        QVERIFY(XAHelper::moveUIDListToIndex({"BIG", "A2"}, rowOf(model, "A6"), ActionModel::DroppedOnNodeSegmentBelow,
                                             model));
        // Checked first because the count of 0 below says something only if statements were
        // recorded at all.
        QVERIFY(recorder.handle);
        // No read of the list (the caller reloads once) and one update for
        // all 200 descendants, not one each.
        QCOMPARE(recorder.count("as manualOrder"), 0);
        // The recorder looks for pieces of statement text. If the wording of these statements
        // changes in the program, both search texts have to change with it, or the count of 0
        // would hold for no reason.
        QCOMPARE(recorder.count("update aiitems set aiprojects_uid"), 1);
        QCOMPARE(super("BIG"), QStringLiteral("A6"));
        // One distinct value for BIG and everything under it means that no level was left behind
        // in P-BETA.
        QCOMPARE(column("select distinct aiprojects_uid from aiitems where uid like 'BIG%'"), QStringList{"P-ALPHA"});
        QCOMPARE(super("BIG-19-8"), QStringLiteral("BIG-19"));
        // The pattern with the hyphen leaves out BIG itself, hence 200 and not 201. The update is
        // a single statement, but each descendant still gets its own log row.
        QCOMPARE(value("select count(*) from aisynclog where uid like 'BIG-%' and changetype='UPDATE'").toInt(), 200);
    }

    void moveAndCopyToProject()
    {
        ActionModel *model = open(view("P-BETA"));
        // Into a project with a share key: top level, subtrees along, the
        // share key written when asked; a task already there keeps its
        // subtasks and only leaves its parent.
        QStringList moved = XAHelper::moveUIDListToProject({"A11", "SH1"}, "P-SHARED", model, true);
        // The returned list names the tasks that were refiled, subtasks included and each behind
        // its parent: A111 was not asked for but comes along with A11.
        QCOMPARE(moved, (QStringList{"A11", "A111", "SH1"}));
        QCOMPARE(super("A11"), QString());
        QCOMPARE(super("A111"), QStringLiteral("A11"));
        for (const QString &uid : moved) {
            QCOMPARE(::project(uid), QStringLiteral("P-SHARED"));
            QCOMPARE(value("select informonprogress from aiitems where uid=?", {uid}).toString(), QStringLiteral("KEY-1"));
        }
        // Emptied so that I2S can be shown further down to have no log row at all.
        QVERIFY(master().exec("delete from aisynclog").isActive());
        moved = XAHelper::moveUIDListToProject({"B1S"}, "P-BETA", model, false);
        QCOMPARE(moved, QStringList{"B1S"});
        QCOMPARE(super("B1S"), QString());
        moved = XAHelper::moveUIDListToProject({"I2"}, "GLOBAL INBOX", model, false);
        // I2 is already in the Inbox, so its subtask I2S is neither returned nor written: within
        // the same project only the named task changes.
        QCOMPARE(moved, QStringList{"I2"});
        QCOMPARE(super("I2S"), QStringLiteral("I2"));
        QCOMPARE(changeRows("I2S"), QStringList());
        // No task is filed under a list, a context or an unknown uid.
        for (const QString &list : {"INTERNAL REVIEW TODAY", "C-HOME", "NO-SUCH", "GLOBAL DELETED", ""}) {
            // An empty list is how both functions refuse. GLOBAL INBOX was accepted above and
            // GLOBAL DELETED is not, so the beginning of the uid does not decide.
            QVERIFY(XAHelper::moveUIDListToProject({"A1"}, list, model, true).isEmpty());
            QVERIFY(XAHelper::copyUIDListToProject({"A1"}, list, model, true).isEmpty());
        }
        // A1 was offered to five wrong targets, moved and copied, and must still be where it was.
        QCOMPARE(::project("A1"), QStringLiteral("P-ALPHA"));

        // Copies: top level, state kept, without descendants; a missing
        // task gives no copy.
        const QStringList copies = XAHelper::copyUIDListToProject({"A1", "NO-SUCH", "A4"}, "P-SORT", model, false);
        // Three uids go in and two come out; the unknown one in the middle is passed over and does
        // not stop the rest.
        QCOMPARE(copies.size(), 2);
        QCOMPARE(column("select name from aiitems where uid=? or uid=? order by name", {copies.at(0), copies.at(1)}),
                 (QStringList{"Alpha four done", "Alpha one"}));
        for (const QString &copy : copies) {
            QCOMPARE(::project(copy), QStringLiteral("P-SORT"));
            QCOMPARE(super(copy), QString());
            QCOMPARE(column("select uid from aiitems where super_uid=?", {copy}), QStringList());
        }
        // Copies are returned in the order of the uids given, without a gap for the missing one.
        // A4, third in the request, is therefore at index 1, and its completion date shows that
        // the copy kept its state.
        QVERIFY(!value("select completed_dt from aiitems where uid=?", {copies.at(1)}).toString().isEmpty());
        // The name occurs once, so the subtask was not copied along with A1.
        QCOMPARE(named("Alpha one child").size(), 1);
    }

    // ---- new tasks in a list sorted by hand ------------------------------------------

    void newTaskKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("segment");
        for (const char *kind : {"text", "link"}) {
            QTest::addRow("%s above", kind) << kind << "S1" << int(ActionModel::DroppedOnNodeSegmentAbove);
            QTest::addRow("%s on top", kind) << kind << "S1" << int(ActionModel::DroppedOnNodeSegmentOnTop);
            QTest::addRow("%s below", kind) << kind << "S1" << int(ActionModel::DroppedOnNodeSegmentBelow);
            QTest::addRow("%s on empty space", kind) << kind << "" << int(ActionModel::DroppedOnNodeSegmentOnTop);
        }
    }

    void newTaskKeepsItsPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QFETCH(int, segment);
        ActionModel *model = open(view("P-SORT").sort(5));
        const QModelIndex row = target.isEmpty() ? QModelIndex() : rowOf(model, target);
        // Taken before the drop, because the new row may push the target down. On empty space this
        // is -1 and is not used.
        const int targetRow = row.row();
        Drop drop;
        if (kind == "text")
            drop.data.setText("Dropped here");
        else
            drop.data.setUrls({QUrl("https://example.org/dropped")});
        const QModelIndex made = kind == "text"
                                     ? XAHelper::processTextDropOnIndex(drop.make(), row, segment, model, "P-SORT", 0,
                                                                        QDateTime(), QString())
                                     : XAHelper::processURLDropOnIndex(drop.make(), row, segment, model, "P-SORT", 0,
                                                                       QDateTime(), QString());
        QVERIFY(made.isValid());
        const QString uid = made.sibling(made.row(), 2).data().toString();
        // Where the drop put it.
        if (segment == ActionModel::DroppedOnNodeSegmentBelow) {
            // The new task's parent is the target, and it is the first subtask there.
            QCOMPARE(made.parent().sibling(made.parent().row(), 2).data().toString(), target);
            QCOMPARE(made.row(), 0);
        } else if (!target.isEmpty()) {
            QVERIFY(!made.parent().isValid());
            // With the target in row 0, a drop above gives the new task row 0 and pushes the
            // target to 1; a drop on top gives it row 1.
            QCOMPARE(made.row(), segment == ActionModel::DroppedOnNodeSegmentAbove ? targetRow : targetRow + 1);
        }
        // The list as the drop left it, without a reload. It must be read before the next open(),
        // which deletes this model.
        const QString shown = treeText(model);
        // Saved under the project's key, and so shown there again.
        QVERIFY(value("select count(*) from aiitemsorting where AITYPE='P' and aiprojects_uid='P-SORT' and itemuid=? "
                      "and AI_FROM is null and AI_TILL is null",
                      {uid})
                    .toInt()
                == 1);
        // Only the first entry is looked at: the task has to be logged as new before anything else
        // is logged for it, and later entries do not matter here.
        QCOMPARE(changeRows(uid).first(), QStringLiteral("INSERT aiitems"));
        ActionModel *again = open(view("P-SORT").sort(5));
        QCOMPARE(treeText(again), shown);
    }

    void newTaskKeepsItsPlaceInReviewWindows_data()
    {
        QTest::addColumn<ViewCase>("list");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("till");
        QTest::addColumn<QString>("duration");
        // Seven days, from today to today plus 6. The saved order writes both ends as yyyyMMdd,
        // and these texts are part of its key.
        QTest::newRow("next steps, one week")
            << view("INTERNAL REVIEW NEXT STEPS").window("d0", "d6e").sort(5) << today().toString("yyyyMMdd")
            << today().addDays(6).toString("yyyyMMdd") << "";
        // A lower limit of 0 is saved as no limit, so from is empty, while the upper one is saved
        // as "60". The dropped tasks get 45 minutes, which lies in the window, so the list shows
        // them again when it is reopened.
        QTest::newRow("duration, up to 60 minutes")
            << view("INTERNAL REVIEW DURATION").dur(0, 60).sort(5) << "" << "60" << "45";
    }

    void newTaskKeepsItsPlaceInReviewWindows()
    {
        QFETCH(ViewCase, list);
        QFETCH(QString, from);
        QFETCH(QString, till);
        QFETCH(QString, duration);
        ActionModel *model = open(list);
        // The window the order key is made of.
        QCOMPARE(model->itemSortOrder(), 5);
        if (list.uid == "INTERNAL REVIEW NEXT STEPS") {
            QCOMPARE(model->filterFromDate().toString("yyyyMMdd"), from);
            QCOMPARE(model->filterTillDate().toString("yyyyMMdd"), till);
        } else {
            // Brings the model's limit into the form of the saved key: 0 becomes an empty text,
            // other values their digits.
            QCOMPARE(model->filterMinDuration() > 0 ? QString::number(model->filterMinDuration()) : QString(), from);
            QCOMPARE(QString::number(model->filterMaxDuration()), till);
        }
        // Both limits belong to the key, so each window of the same list has its own manual order.
        // The ifnull lets an absent limit match the empty text of the table.
        const QString window = "AITYPE='I' and aiprojects_uid=? and ifnull(AI_FROM,'')=? and ifnull(AI_TILL,'')=?";

        // Text and a link dropped on the list's empty space.
        Drop text;
        text.data.setText("Dropped words");
        const QModelIndex first = XAHelper::processTextDropOnIndex(text.make(), QModelIndex(), 0, model, list.uid, 0,
                                                                   local(1, 9, 0), duration);
        Drop link;
        link.data.setUrls({QUrl("https://example.org/window")});
        const QModelIndex second = XAHelper::processURLDropOnIndex(link.make(), QModelIndex(), 0, model, list.uid, 0,
                                                                   local(1, 9, 0), duration);
        QVERIFY(first.isValid() && second.isValid());
        const QString textUID = named("Dropped words").value(0);
        const QString linkUID = named("WEB: https://example.org/window").value(0);
        for (const QString &uid : {textUID, linkUID})
            QCOMPARE(value("select count(*) from aiitemsorting where " + window + " and itemuid=?",
                           {list.uid, from, till, uid})
                         .toInt(),
                     1);
        // Read from the list that took both drops, then compared with one loaded anew: a position
        // saved under another window's key would show up as a different order.
        const QString shown = treeText(model);
        QCOMPARE(treeText(open(list)), shown);

        // A task moved in the list: the same key.
        model = m_model.get();
        // The previous line opened the list again and thereby deleted the model used so far, so
        // the pointer was fetched anew before this row is looked up.
        const QModelIndex onto = rowOf(model, linkUID);
        QVERIFY(XAHelper::moveUIDListToIndex({textUID}, onto, ActionModel::DroppedOnNodeSegmentOnTop, model));
        const QStringList order = column("select itemuid from aiitemsorting where " + window + " order by sorting",
                                         {list.uid, from, till});
        QCOMPARE(order.indexOf(textUID), order.indexOf(linkUID) + 1);
    }

    // ---- links, files and mails ------------------------------------------------

    void linksOnEmptySpace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadflag");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("project");
        // This text is put into the statement as it is and may therefore be an expression instead
        // of a plain column, as in the row for the duration list.
        QTest::addColumn<QString>("presetField");
        QTest::addColumn<QString>("presetValue");
        // A project's list files the task under itself and gives no flag. The review lists, the
        // context and the completed list cannot hold tasks, so their rows expect the Inbox.
        QTest::newRow("project") << "P-BETA" << 0 << "" << "P-BETA" << "flagged" << "0";
        QTest::newRow("project with duration") << "P-BETA" << 0 << "45" << "P-BETA" << "duration" << "45";
        QTest::newRow("urgent list") << "INTERNAL REVIEW URGENT" << 0 << "" << "GLOBAL INBOX" << "flagged" << "2";
        QTest::newRow("priority list") << "INTERNAL REVIEW PRIORITY" << 0 << "" << "GLOBAL INBOX" << "priority" << "3";
        QTest::newRow("flagged list") << "INTERNAL REVIEW FLAGGED" << 0 << "" << "GLOBAL INBOX" << "flagged" << "1";
        QTest::newRow("important list") << "INTERNAL REVIEW IMPORTANT" << 0 << "" << "GLOBAL INBOX" << "flagged" << "1";
        // The value 3 is the sum of the 2 from the urgent list and the 1 from the important list,
        // so neither flag may overwrite the other.
        QTest::newRow("urgent and important list")
            << "INTERNAL REVIEW URGENT AND IMPORTANT" << 0 << "" << "GLOBAL INBOX" << "flagged" << "3";
        QTest::newRow("next steps list") << "INTERNAL REVIEW NEXT STEPS" << 0 << "" << "GLOBAL INBOX" << "review_dt"
                                         << XAHelper::qDateTimeToSQLDate(local(1, 10, 0));
        // Reading NULL as "none" tells it apart from an empty text: without a duration given, the
        // field must stay unset.
        QTest::newRow("duration list, no duration") << "INTERNAL REVIEW DURATION" << 0 << "" << "GLOBAL INBOX"
                                                    << "ifnull(duration,'none')" << "none";
        // With load flag 1 the list is a context. The task goes to the Inbox, and a row of its own
        // links it to the context.
        QTest::newRow("context") << "C-OFFICE" << 1 << "" << "GLOBAL INBOX" << "flagged" << "0";
        QTest::newRow("Completed") << "GLOBAL COMPLETED" << 0 << "" << "GLOBAL INBOX" << "flagged" << "0";
    }

    void linksOnEmptySpace()
    {
        QFETCH(QString, list);
        QFETCH(int, loadflag);
        QFETCH(QString, duration);
        QFETCH(QString, project);
        QFETCH(QString, presetField);
        QFETCH(QString, presetValue);
        ActionModel *model = open(view(list).lf(loadflag));
        Drop drop;
        // The escaped percent sign shows that name and link keep the address as written; decoded,
        // it would end in "100%".
        drop.data.setUrls({QUrl("https://example.org/a?q=100%25")});
        const QDateTime review = local(1, 10, 0);
        const QModelIndex result = XAHelper::processURLDropOnIndex(drop.make(), QModelIndex(), 0, model, list, loadflag,
                                                                   review, duration);
        const QStringList made = named("WEB: https://example.org/a?q=100%25");
        QCOMPARE(made.size(), 1);
        const QString uid = made.first();
        QCOMPARE(::project(uid), project);
        QVERIFY(drop.event->isAccepted());
        // The event came in as a move. It has to go back as a copy, since a program that offers a
        // move may delete its original once the drop is accepted.
        QCOMPARE(drop.event->dropAction(), Qt::CopyAction);
        QCOMPARE(attachments(uid), QStringList{"URL https://example.org/a?q=100%25"});
        QCOMPARE(value(QStringLiteral("select %1 from aiitems where uid=?").arg(presetField), {uid}).toString(),
                 presetValue);
        if (loadflag == 1)
            QCOMPARE(column("select contextuid from aiitemcontext where itemuid=?", {uid}), QStringList{"C-OFFICE"});
        // The index may be invalid, because a list need not show the task it has just taken: a new
        // open task has no place among the completed ones. If there is an index, it must be that
        // of the new task.
        if (result.isValid())
            QCOMPARE(result.sibling(result.row(), 2).data().toString(), uid);
        QVERIFY(m_dialogs.isEmpty());
    }

    void reviewDateOfNextSteps()
    {
        ActionModel *model = open(view("INTERNAL REVIEW NEXT STEPS"));
        Drop drop;
        drop.data.setText("Call the plumber\nabout the sink");
        const QDateTime review = local(2, 9, 0);
        XAHelper::processTextDropOnIndex(drop.make(), QModelIndex(), 0, model, "INTERNAL REVIEW NEXT STEPS", 0,
                                         review, QString());
        // The whole text names the task, line break included.
        const QStringList made = named("Call the plumber\nabout the sink");
        QCOMPARE(made.size(), 1);
        QCOMPARE(value("select review_dt from aiitems where uid=?", {made.first()}).toString(),
                 XAHelper::qDateTimeToSQLDate(review));
        QCOMPARE(project(made.first()), QStringLiteral("GLOBAL INBOX"));
    }

    void filesAndMails()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report one.pdf");
        const QString mail = dir.filePath("offer.eml");
        QFile f1(pdf);
        QVERIFY(f1.open(QIODevice::WriteOnly));
        f1.write("%PDF-1.4");
        f1.close();
        QFile f2(mail);
        QVERIFY(f2.open(QIODevice::WriteOnly));
        f2.write("Subject: The offer\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nPrices inside\r\n");
        f2.close();

        ActionModel *model = open(view("P-BETA"));
        Drop drop;
        // As file managers send them: the URLs, and their paths as text.
        drop.data.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(mail)});
        // The same two files arrive twice, as addresses and as text. Each name is counted once
        // below, so the text must not lead to tasks of its own.
        drop.data.setText(pdf + "\n" + mail);
        const QModelIndex result = XAHelper::processURLDropOnIndex(drop.make(), rowOf(model, "B5"),
                                                                   ActionModel::DroppedOnNodeSegmentBelow, model,
                                                                   "P-BETA", 0, QDateTime(), QString());
        const QStringList pdfTask = named("FILE: " + pdf);
        const QStringList mailTask = named("MAIL: The offer");
        QCOMPARE(pdfTask.size(), 1);
        QCOMPARE(mailTask.size(), 1);
        QCOMPARE(super(pdfTask.first()), QStringLiteral("B5"));
        // A mail's text becomes the note, without its closing line break, and the subject replaces
        // the file name in the task's name.
        QCOMPARE(value("select comment from aiitems where uid=?", {mailTask.first()}).toString(),
                 QStringLiteral("Prices inside"));
        QCOMPARE(attachments(pdfTask.first()).size(), 1);
        QVERIFY(attachments(pdfTask.first()).first().contains("report one.pdf"));
        // With several files in one drop, the index returned belongs to the task made last.
        QCOMPARE(result.sibling(result.row(), 2).data().toString(), mailTask.first());
        QVERIFY(drop.event->isAccepted());
    }

    void oversizedFileShowsOneDialog()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath("big.bin");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() gives the file its length of 16777216 bytes without any content having to be
        // written.
        QVERIFY(file.resize(16 * 1024 * 1024));
        file.close();
        ActionModel *model = open(view("INTERNAL REVIEW FLAGGED"));
        Drop drop;
        drop.data.setUrls({QUrl::fromLocalFile(big)});
        XAHelper::processURLDropOnIndex(drop.make(), QModelIndex(), 0, model, "INTERNAL REVIEW FLAGGED", 0, QDateTime(),
                                        QString());
        // The task is made although its file cannot be attached; the dialog reports the missing
        // attachment and does not undo the task.
        QCOMPARE(named("FILE: " + big).size(), 1);
        QCOMPARE(m_dialogs.size(), 1);
        QVERIFY2(m_dialogs.first().contains("Error Processing Drop"), qPrintable(m_dialogs.first()));
        // The error text is kept in the model and must be emptied once it was shown. Otherwise the
        // next drop, a plain link, would bring up the old message again, and the count at the end
        // would be 2.
        QVERIFY(model->lastAttachmentError.isEmpty());
        // The next drop starts clean.
        Drop next;
        next.data.setUrls({QUrl("https://example.org")});
        XAHelper::processURLDropOnIndex(next.make(), QModelIndex(), 0, model, "INTERNAL REVIEW FLAGGED", 0, QDateTime(),
                                        QString());
        QCOMPARE(m_dialogs.size(), 1);
    }

    void refusedTargetsAndPromisedFiles()
    {
        // A kanban lane or dashboard panel list takes no task on empty space.
        ActionModel *model = open(view("P-BETA"));
        Drop lane;
        lane.data.setUrls({QUrl("https://example.org/lane")});
        QVERIFY(!XAHelper::processURLDropOnIndex(lane.make(), QModelIndex(), 0, model, "P-BETA", 4, QDateTime(), QString())
                     .isValid());
        QVERIFY(!lane.event->isAccepted());
        // The action is set to copy even when the drop is refused, so it tells nothing about
        // success. That the event is not accepted and no task exists is what counts.
        QCOMPARE(lane.event->dropAction(), Qt::CopyAction);
        QVERIFY(named("WEB: https://example.org/lane").isEmpty());

        // Promised files with a crafted count: the drop's own URL list is used.
        Drop promised;
        QByteArray crafted;
        {
            QDataStream out(&crafted, QIODevice::WriteOnly);
            out << quint32(1u << 30);
        }
        // This entry says 1, but the stream has its own count of 1073741824 and no address after
        // it. Decoding it gives an empty list, and the routine falls back on the ordinary URLs.
        promised.data.setData("application/x-plomvander-promised-file-url-count", "1");
        promised.data.setData("application/x-plomvander-promised-file-content-type", "com.apple.mail.email");
        promised.data.setData("application/x-plomvander-promised-file-urls", crafted.toBase64());
        promised.data.setUrls({QUrl("https://example.org/fallback")});
        XAHelper::processURLDropOnIndex(promised.make(), QModelIndex(), 0, model, "P-BETA", 0, QDateTime(), QString());
        QCOMPARE(named("WEB: https://example.org/fallback").size(), 1);
        // A well-formed promised list is used alone.
        Drop good;
        good.data.setData("application/x-plomvander-promised-file-url-count", "2");
        good.data.setData("application/x-plomvander-promised-file-content-type", "com.apple.mail.email");
        good.data.setData("application/x-plomvander-promised-file-urls",
                          XADropParser::encodePromisedFileURLs({QUrl("https://a.example"), QUrl("https://b.example")}));
        // A third address, found nowhere in the promised list, so that mixing the two sources
        // would leave a trace.
        good.data.setUrls({QUrl("https://c.example")});
        XAHelper::processURLDropOnIndex(good.make(), QModelIndex(), 0, model, "P-BETA", 0, QDateTime(), QString());
        QCOMPARE(named("WEB: https://a.example").size() + named("WEB: https://b.example").size(), 2);
        QVERIFY(named("WEB: https://c.example").isEmpty());
    }

    void textOnRowsAndRefusals()
    {
        ActionModel *model = open(view("P-BETA"));
        Drop beside;
        beside.data.setText("Next to Beta two");
        const QModelIndex result = XAHelper::processTextDropOnIndex(beside.make(), rowOf(model, "B2"), 0, model,
                                                                    "P-BETA", 0, QDateTime(), QString());
        QVERIFY(result.isValid());
        const QString uid = result.sibling(result.row(), 2).data().toString();
        QCOMPARE(named("Next to Beta two"), QStringList{uid});
        // The row of B2 is looked up after the drop, so both numbers belong to the same state of
        // the list.
        QCOMPARE(result.row(), rowOf(model, "B2").row() + 1);
        // Plain text on a task row becomes a name and nothing more. On a section row, as the next
        // test shows, the same text is also kept as a link.
        QVERIFY(attachments(uid).isEmpty());
        // A shared project's list (load flag 3) takes no text on empty space.
        Drop shared;
        shared.data.setText("not here");
        // The open model shows P-BETA. The refusal must therefore follow from the list and load
        // flag passed to the routine, not from what the model has loaded.
        QVERIFY(!XAHelper::processTextDropOnIndex(shared.make(), QModelIndex(), 0, model, "P-SHARED", 3, QDateTime(),
                                                  QString())
                     .isValid());
        QVERIFY(!shared.event->isAccepted());
        QVERIFY(named("not here").isEmpty());
    }

    void textOnASectionRowIsOnlyALink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a local file's address") << "file://%1";
        // Schemes are valid in any case, so the address in capitals must be treated in the same
        // way as the one above.
        QTest::newRow("a local file's address in capitals") << "FILE://%1";
        QTest::newRow("a web address") << "https://example.org/page";
        QTest::newRow("plain words") << "plain words";
    }

    void textOnASectionRowIsOnlyALink()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        // The file really exists and could be read, so a routine that followed the address would
        // store its content and fail the checks on the attachment below.
        const QString secret = dir.filePath("id_rsa");
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PRIVATE KEY");
        file.close();
        // Only the two file addresses have a place for the path. arg() on a text without a place
        // marker would print a warning.
        if (text.contains("%1"))
            text = text.arg(secret);
        ActionModel *model = open(view("P-ALPHA").places(1));
        const QModelIndex section = model->indexForUID("INTERNAL SECTION HEADER", "P-ALPHA-B");
        QVERIFY(section.isValid());
        Drop drop;
        drop.data.setText(text);
        const QModelIndex made = XAHelper::processTextDropOnIndex(drop.make(), section, 0, model, "P-ALPHA", 0,
                                                                  QDateTime(), QString());
        QVERIFY(made.isValid());
        QVERIFY(drop.event->isAccepted());
        const QString uid = made.sibling(made.row(), 2).data().toString();
        QCOMPARE(named(text), QStringList{uid});
        // The text is the task's link, kept as a link row; no file is read.
        QCOMPARE(attachments(uid), QStringList{"URL " + text});
        // The link row must hold no content, whatever the address points to.
        QCOMPARE(value("select count(*) from aiattachments where itemuid=? and attachment is not null", {uid}).toInt(), 0);
        QCOMPARE(value("select url from aiitems where uid=?", {uid}).toString(), text);
        QVERIFY(m_dialogs.isEmpty());
    }

    // Every sample mail dropped as a file from a file manager: one task named
    // after its subject, the note the text a mail program shows (as Python's
    // email package reads it, SampleReadings), and the mail file itself
    // attached under its own name, byte for byte.
    void sampleMailsArriveWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("noteStart");
        // One case for each expected reading, named after its file. The folder is put in front
        // here because the readings give the bare file name.
        for (const SampleReadings::Mail &m : SampleReadings::mails())
            QTest::newRow(qPrintable(m.file)) << QStringLiteral("mail/") + m.file << m.subject << m.noteStart;
    }

    void sampleMailsArriveWhole()
    {
        QUENMARK_REQUIRE_SAMPLES();
        QFETCH(QString, file);
        QFETCH(QString, subject);
        QFETCH(QString, noteStart);
        const QString path = Samples::path(file);
        const QByteArray bytes = Samples::read(file);
        // The samples are known to be there at this point, so an empty read is a failure and not a
        // reason to skip.
        QVERIFY2(!bytes.isEmpty(), qPrintable(path));

        ActionModel *model = open(view("P-BETA"));
        Drop drop;
        drop.data.setUrls({QUrl::fromLocalFile(path)});
        drop.data.setText(path);
        const QModelIndex made = XAHelper::processURLDropOnIndex(drop.make(), rowOf(model, "B5"),
                                                                 ActionModel::DroppedOnNodeSegmentBelow, model,
                                                                 "P-BETA", 0, QDateTime(), QString());
        QVERIFY(made.isValid());
        const QString uid = made.sibling(made.row(), 2).data().toString();
        QCOMPARE(named("MAIL: " + subject), QStringList{uid});
        // simplified() trims the note and turns each run of blanks and line breaks into one blank,
        // so the comparison does not depend on how the mail was wrapped.
        const QString note = value("select ifnull(comment,'') from aiitems where uid=?", {uid}).toString().simplified();
        if (noteStart.isEmpty())
            QVERIFY2(note.isEmpty(), qPrintable(note.left(80)));
        else
            QVERIFY2(note.startsWith(noteStart), qPrintable(note.left(80)));
        // The link of a file attachment is its bare name; the folder it was dropped from is not
        // stored.
        QCOMPARE(attachments(uid), QStringList{"FILE " + QFileInfo(path).fileName()});
        // The table holds the file as Base64 text, so it is decoded before it is compared with the
        // sample's bytes.
        const QByteArray stored = QByteArray::fromBase64(
            value("select attachment from aiattachments where itemuid=? and att_type='FILE'", {uid}).toByteArray());
        QVERIFY(stored == bytes);
        QVERIFY2(m_dialogs.isEmpty(), qPrintable(m_dialogs.join('\n')));
    }

    void subtaskOfASpecialListRowJoinsItsProject()
    {
        // Under a task shown in a day list: the task's project, not the Inbox.
        ActionModel *model = open(view("INTERNAL REVIEW TODAY").flat(0));
        const QModelIndex row = rowOf(model, "A1");
        // Without a valid row the call would count as a drop on empty space, and the task would go
        // to the Inbox for the wrong reason.
        QVERIFY(row.isValid());
        // This function returns the new task's uid and not an index. The list's uid is passed as
        // well, but the project has to come from A1, the row the task is placed under.
        const QString uid = XAHelper::addNewDropItemWithURL(row, ActionModel::DroppedOnNodeSegmentBelow, model,
                                                            "INTERNAL REVIEW TODAY", 0, "child", QString(), QDateTime());
        QVERIFY(!uid.isEmpty());
        QCOMPARE(project(uid), QStringLiteral("P-ALPHA"));
        QCOMPARE(super(uid), QStringLiteral("A1"));
        // Load flags other than 0, 1 and 3 make nothing.
        QVERIFY(XAHelper::addNewDropItemWithURL(QModelIndex(), 0, model, "P-BETA", 2, "x", QString(), QDateTime()).isEmpty());
    }
};

QUENMARK_TEST_MAIN(TestDropRoutines)
#include "tst_droproutines.moc"
