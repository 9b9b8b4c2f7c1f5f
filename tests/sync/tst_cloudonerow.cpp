// One row for one thing on every computer. Two computers of one account do
// the same thing while the service is out of reach (reorder one list, link
// one task to one context, complete one day's occurrence of a repeating
// task), or one trashes a task while the other adds a subtask under it;
// then they sync through the fake service on 127.0.0.1 in either order,
// with or without the program started again in between, twice. Both
// libraries and the service then hold the same rows, one per task place,
// link and occurrence, and nothing one side did is lost unseen. Pulled
// values over their field limits are cut; a shared list withdrawn from a
// member stays apart from it, comes back when shared again, and the
// member's unsent edits to it are told.
#include "CloudFixture.h"
#include "CloudProfiles.h"
#include "FakeCloudServer.h"
#include "TestEnvironment.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/ContextModel.h"
#include "models/ListQuery.h"
#include "models/TaskCommands.h"
#include "store/XADBHelper.h"
#include "sync/XACloudRowMerge.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {
const char *const created = "2027-01-04 08:00:00 +0000";
const char *const onA = "2027-01-05 09:00:00 +0000";
const char *const onB = "2027-01-05 10:00:00 +0000";
const char *const occurrence = "2027-01-06 09:00:00 +0000";

enum Case { Reorder, Link, Occurrence, TrashAndSubtask };

QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        while (query.next())
            out << query.value(0).toString();
    return out;
}

// The rows of a table the service holds (uid to row), of every account.
QHash<QString, QVariantMap> serviceRows(FakeCloudServer *server, const QString &table)
{
    QHash<QString, QVariantMap> out;
    QSqlQuery query(server->stateDatabase());
    query.prepare(QStringLiteral("select uid, body from records where tablename=?"));
    query.addBindValue(table);
    if (query.exec())
        while (query.next())
            out.insert(query.value(0).toString(), QJsonDocument::fromJson(query.value(1).toByteArray()).toVariant().toMap());
    return out;
}

std::unique_ptr<ActionModel> projectModel(CloudProfiles::Profile &profile, const QString &project)
{
    ListQuery listQuery;
    listQuery.uid = project;
    listQuery.completedFlag = 1;
    listQuery.reviewScope = 0;
    listQuery.minDuration = 0;
    listQuery.maxDuration = 0;
    listQuery.sortOrder = ActionModel::TaskSortOrderManual;
    auto model = std::make_unique<ActionModel>(profile.db, listQuery);
    model->setPrivateCloudSyncController(profile.cloud.get());
    return model;
}

// The edits run at a fixed time: the change log's time of the edit.
struct FixedNow
{
    explicit FixedNow(const char *at) { XAClock::setFixedNow(XAHelper::sqlDateToQDateTime(QLatin1String(at))); }
    ~FixedNow() { XAClock::setFixedNow(QDateTime()); }
};
} // namespace

class TestCloudOneRow : public QObject
{
    Q_OBJECT

    CloudFixture m_cloud;

    // The same change made on one computer, as the program makes it.
    static void edit(Case what, CloudProfiles::Profile &p, const char *at, bool first)
    {
        FixedNow now(at);
        switch (what) {
        case Reorder: {
            // A hand-sorted list reordered by a drop (its level's order
            // rows removed, the new order written).
            std::unique_ptr<ActionModel> model = projectModel(p, "P1");
            const QStringList order = first ? QStringList{"T3", "T1", "T2"} : QStringList{"T2", "T3", "T1"};
            QVERIFY(model->removeManualSortingForTasksIn("P", "P1", QString(), QString(), QString(), QString()));
            QVERIFY(model->saveManualSortOrderForTasksIn("P", "P1", QString(), QString(), order, QString(), 3));
            break;
        }
        case Link: {
            ContextModel links(p.db, "T1", QString());
            links.setPrivateCloudSyncController(p.cloud.get());
            QVERIFY(links.assignContextToSelectedTask("C1"));
            break;
        }
        case Occurrence: {
            // The occurrence stored as its own task (as the list stores a
            // generated occurrence before a change), then completed.
            const QString instance = first ? "IA" : "IB";
            QVERIFY(XADBHelper::runSQLWithChangeLogOnDatabase(
                p.db,
                "insert into aiitems (uid, name, aiprojects_uid, priority, flagged, super_uid, review_dt, "
                "repeat_super_uid, repeat_dt, created_dt) select ?, name, aiprojects_uid, priority, flagged, uid, ?, uid, "
                "?, ? from aiitems where uid='R'",
                {instance, occurrence, occurrence, QString(at)}, "INSERT", "aiitems", instance, p.cloud.get()));
            std::unique_ptr<ActionModel> model = projectModel(p, "P1");
            TaskCommands commands(model.get());
            QVERIFY(commands.complete(instance).ok);
            break;
        }
        case TrashAndSubtask: {
            std::unique_ptr<ActionModel> model = projectModel(p, "P1");
            if (first) {
                TaskCommands commands(model.get());
                QVERIFY(commands.trashSubtrees({"T1"}).ok);
            } else {
                QModelIndex parent;
                for (int r = 0; r < model->rowCount(QModelIndex()); ++r)
                    if (model->index(r, 0).data(ActionModel::UIDRole).toString() == "T1")
                        parent = model->index(r, 0);
                QVERIFY(parent.isValid());
                QVERIFY(!model->appendRowAsChild(0, parent, 0, "Buy shears", QString(), QString(), QString(), true)
                             .isEmpty());
            }
            break;
        }
        }
    }

    // A table's rows on both computers alike and as the service holds them.
    void sameEverywhere(CloudProfiles::Profile &a, CloudProfiles::Profile &b, const QString &table)
    {
        const QStringList onA = column(a.db, "select uid from " + table + " order by uid");
        const QStringList onB = column(b.db, "select uid from " + table + " order by uid");
        QCOMPARE(onA, onB);
        const QHash<QString, QVariantMap> service = serviceRows(m_cloud.server(), table);
        for (const QString &uid : onA) {
            const QVariantMap rowA = CloudProfiles::row(a.db, table, uid);
            const QVariantMap rowB = CloudProfiles::row(b.db, table, uid);
            for (const QString &key : rowA.keys())
                QVERIFY2(XACloudRowMerge::canonical(key, rowA.value(key)) == XACloudRowMerge::canonical(key, rowB.value(key)),
                         qPrintable(table + " " + uid + " " + key));
            if (!service.contains(uid))
                continue; // a fixed row of every new library
            for (const QString &key : service.value(uid).keys())
                if (key != "id")
                    QVERIFY2(XACloudRowMerge::canonical(key, service.value(uid).value(key))
                                 == XACloudRowMerge::canonical(key, rowA.value(key)),
                             qPrintable(table + " " + uid + " " + key + " on the service"));
        }
        for (const QString &uid : service.keys())
            QVERIFY2(onA.contains(uid), qPrintable(table + " " + uid + " only on the service"));
    }


    // Ann's list "Garden" shared with Bob; both synced.
    void shareGarden(CloudProfiles::Profile &ann, CloudProfiles::Profile &bob, const QString &member)
    {
        QVERIFY(m_cloud.profiles()->share(ann, bob, member, "pGarden", "Bob", "db1"));
        QVERIFY(m_cloud.profiles()->sync(bob));
    }

    void gardenOf(CloudProfiles::Profile &ann, CloudProfiles::Profile &bob)
    {
        QVERIFY(m_cloud.profiles()->change(ann, "INSERT", "aiprojects", "pGarden",
                                            "insert into aiprojects (uid, name) values ('pGarden', 'Garden')"));
        QVERIFY(m_cloud.profiles()->change(ann, "INSERT", "aiitems", "tGarden",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('tGarden', 'Roses', 'pGarden')"));
        QVERIFY(m_cloud.profiles()->sync(ann));
        QVERIFY(m_cloud.profiles()->sync(bob));
    }

    void withdraw(CloudProfiles::Profile &ann, const QString &member)
    {
        QVERIFY(m_cloud.profiles()->change(ann, "UPDATE", "aisyncmembers", member,
                                            "update aisyncmembers set deleted_flag=1 where uid=?", {member}));
    }

private slots:
    void init()
    {
        QVERIFY(m_cloud.start({QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org")}));
    }

    void cleanup()
    {
        m_cloud.stop();
    }

    void bothComputers_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<bool>("aFirst");
        QTest::addColumn<bool>("restart");
        const QList<QPair<const char *, Case>> cases = {{"both reorder", Reorder},
                                                         {"both link", Link},
                                                         {"both complete the occurrence", Occurrence},
                                                         {"trash here, subtask there", TrashAndSubtask}};
        for (const auto &c : cases)
            for (bool aFirst : {true, false})
                for (bool restart : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 syncs first%3")
                                                 .arg(QLatin1String(c.first), aFirst ? "A" : "B",
                                                      restart ? ", restarted" : "")))
                        << int(c.second) << aFirst << restart;
    }

    void bothComputers()
    {
        QFETCH(int, what);
        QFETCH(bool, aFirst);
        QFETCH(bool, restart);
        const Case kind = Case(what);
        CloudProfiles::Profile &a = m_cloud.add("a", "ann@example.org");
        CloudProfiles::Profile &b = m_cloud.add("b", "ann@example.org");

        // Both start with a list of three tasks, a repeating task and a context.
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiprojects", "P1", "insert into aiprojects (uid, name) values ('P1', 'Garden')",
                                            {}, created));
        for (const char *task : {"T1", "T2", "T3"})
            QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiitems", task,
                                                "insert into aiitems (uid, name, aiprojects_uid, created_dt) values (?, ?, 'P1', ?)",
                                                {QString(task), QString("Hedge ") + task, QString(created)}, created));
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiitems", "R",
                                            "insert into aiitems (uid, name, aiprojects_uid, repeat, review_dt, created_dt) "
                                            "values ('R', 'Water the roses', 'P1', 'FREQ=DAILY', ?, ?)",
                                            {QString(created), QString(created)}, created));
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aicontexts", "C1",
                                            "insert into aicontexts (uid, subject) values ('C1', 'Phone')", {}, created));
        QVERIFY(m_cloud.profiles()->sync(a));
        QVERIFY(m_cloud.profiles()->sync(b));
        QCOMPARE(CloudProfiles::cell(b.db, "select count(*) from aiitems where uid in ('T1','T2','T3','R')").toInt(), 4);

        // Apart: A, then B.
        edit(kind, a, onA, true);
        if (QTest::currentTestFailed())
            return;
        edit(kind, b, onB, false);
        if (QTest::currentTestFailed())
            return;
        QStringList notes;
        const auto listen = [&](CloudProfiles::Profile &p) {
            connect(p.cloud.get(), &XAPrivateCloudSyncController::pullNotesFound, this,
                    [&notes](const QStringList &lines) { notes << lines; });
        };
        // After every sync no live task stands under a task in the trash.
        auto noneHidden = [](CloudProfiles::Profile &p) {
            return CloudProfiles::cell(p.db, "select count(*) from aiitems c join aiitems t on t.uid=c.super_uid "
                                             "where t.deleted_flag=1 and coalesce(c.deleted_flag,0)<>1")
                       .toInt()
                   == 0;
        };
        const QString failed = m_cloud.profiles()->meet(a, b, aFirst, restart, listen, noneHidden);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        for (const char *table : {"aiitems", "aiitemcontext", "aiitemsorting"}) {
            sameEverywhere(a, b, table);
            if (QTest::currentTestFailed())
                return;
        }
        for (CloudProfiles::Profile *p : {&a, &b})
            QCOMPARE(CloudProfiles::cell(p->db, "select count(*) from aisyncdispatch").toInt(), 0);

        switch (kind) {
        case Reorder:
            // One place per task, the later reorder's (B's) on both.
            for (CloudProfiles::Profile *p : {&a, &b}) {
                QCOMPARE(column(p->db, "select itemuid from aiitemsorting where aiprojects_uid='P1' order by sorting"),
                         (QStringList{"R", "T2", "T3", "T1"}));
                std::unique_ptr<ActionModel> model = projectModel(*p, "P1");
                QStringList shown;
                for (int r = 0; r < model->rowCount(QModelIndex()); ++r)
                    shown << model->index(r, 0).data(ActionModel::UIDRole).toString();
                QCOMPARE(shown, (QStringList{"R", "T2", "T3", "T1"}));
            }
            QCOMPARE(serviceRows(m_cloud.server(), "aiitemsorting").size(), 4);
            break;
        case Link:
            for (CloudProfiles::Profile *p : {&a, &b})
                QCOMPARE(column(p->db, "select uid from aiitemcontext where itemuid='T1' and contextuid='C1' and "
                                       "coalesce(deleted_flag,0)<>1").size(),
                         1);
            break;
        case Occurrence:
            for (CloudProfiles::Profile *p : {&a, &b}) {
                const QStringList stored =
                    column(p->db, "select uid from aiitems where repeat_super_uid='R' and coalesce(deleted_flag,0)<>1");
                QCOMPARE(stored.size(), 1);
                QVERIFY(!CloudProfiles::cell(p->db, "select completed_dt from aiitems where uid=?", {stored.first()})
                             .toString()
                             .isEmpty());
            }
            break;
        case TrashAndSubtask: {
            // The subtask follows its parent into the trash, with its time,
            // and that is told once.
            for (CloudProfiles::Profile *p : {&a, &b}) {
                const QStringList below = column(p->db, "select uid from aiitems where super_uid='T1'");
                QCOMPARE(below.size(), 1);
                QCOMPARE(CloudProfiles::cell(p->db, "select name from aiitems where uid=?", {below.first()}).toString(),
                         QString("Buy shears"));
                QCOMPARE(CloudProfiles::cell(p->db, "select deleted_flag from aiitems where uid=?", {below.first()}).toInt(),
                         1);
                QCOMPARE(CloudProfiles::cell(p->db, "select deleted_dt from aiitems where uid=?", {below.first()}),
                         CloudProfiles::cell(p->db, "select deleted_dt from aiitems where uid='T1'"));
            }
            QCOMPARE(notes.size(), 1);
            QVERIFY2(notes.first().contains("Buy shears") && notes.first().contains("Hedge T1"), qPrintable(notes.first()));
            // The parent's trash undone on the computer that trashed it:
            // the subtask comes back with it everywhere.
            {
                FixedNow now("2027-01-05 12:00:00 +0000");
                std::unique_ptr<ActionModel> model = projectModel(a, "P1");
                TaskCommands commands(model.get());
                QVERIFY(commands.setTrashed({"T1"}, false).ok);
            }
            for (int round = 0; round < 2; ++round) {
                QVERIFY(m_cloud.profiles()->sync(a));
                QVERIFY(m_cloud.profiles()->sync(b));
            }
            sameEverywhere(a, b, "aiitems");
            for (CloudProfiles::Profile *p : {&a, &b})
                QCOMPARE(column(p->db, "select name from aiitems where super_uid='T1' and coalesce(deleted_flag,0)<>1"),
                         QStringList{"Buy shears"});
            break;
        }
        }
        if (kind != TrashAndSubtask)
            QCOMPARE(notes.size(), 0);
    }

    void linkOnTheServiceTwice_data()
    {
        QTest::addColumn<QString>("pulled"); // the other computer's link uid
        QTest::newRow("the pulled link's uid is the smaller") << "0000-link-elsewhere";
        QTest::newRow("the pulled link's uid is the larger") << "zzzz-link-elsewhere";
    }

    // Both computers pushed the same link before either pulled the other's:
    // the service holds two. The pull keeps the one with the smaller uid
    // live and ends the other through the change log, here and there.
    void linkOnTheServiceTwice()
    {
        QFETCH(QString, pulled);
        CloudProfiles::Profile &a = m_cloud.add("a", "ann@example.org");
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aiitems", "T1",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('T1', 'Hedge', 'GLOBAL INBOX')"));
        QVERIFY(m_cloud.profiles()->change(a, "INSERT", "aicontexts", "C1",
                                            "insert into aicontexts (uid, subject) values ('C1', 'Phone')"));
        {
            ContextModel links(a.db, "T1", QString());
            links.setPrivateCloudSyncController(a.cloud.get());
            QVERIFY(links.assignContextToSelectedTask("C1"));
        }
        QVERIFY(m_cloud.profiles()->sync(a));
        const QString here = CloudProfiles::cell(a.db, "select uid from aiitemcontext where itemuid='T1'").toString();
        QCOMPARE(pulled < here, pulled.startsWith("0"));
        m_cloud.server()->addChange("aiitemcontext", pulled, "INSERT",
                                    {{"uid", pulled}, {"itemuid", "T1"}, {"contextuid", "C1"}, {"type", ""}}, "DESKTOP/other",
                                    QString(), "db1");
        QVERIFY(m_cloud.profiles()->sync(a));
        QVERIFY(m_cloud.profiles()->sync(a));
        const QString kept = qMin(here, pulled);
        QCOMPARE(column(a.db, "select uid from aiitemcontext where itemuid='T1' and contextuid='C1' and "
                              "coalesce(deleted_flag,0)<>1"),
                 QStringList{kept});
        const QHash<QString, QVariantMap> service = serviceRows(m_cloud.server(), "aiitemcontext");
        QCOMPARE(service.size(), 2);
        for (const QString &uid : service.keys())
            QCOMPARE(service.value(uid).value("deleted_flag").toInt(), uid == kept ? 0 : 1);
        QCOMPARE(CloudProfiles::cell(a.db, "select count(*) from aisyncdispatch").toInt(), 0);
    }

    // A pulled value over its field limit is cut as at every other door: a
    // name to its limit, a link too long to keep left out.
    void pulledValuesAreCut()
    {
        CloudProfiles::Profile &a = m_cloud.add("a", "ann@example.org");
        const QString longName(5000, QLatin1Char('n'));
        const QString longLink = QStringLiteral("https://example.org/") + QString(20000, QLatin1Char('x'));
        m_cloud.server()->addChange("aiitems", "TL", "INSERT",
                                    {{"uid", "TL"}, {"name", longName}, {"aiprojects_uid", "GLOBAL INBOX"}, {"url", longLink},
                                     {"comment", "kept"}},
                                    "DESKTOP/other", QString(), "db1");
        QVERIFY(m_cloud.profiles()->sync(a));
        QCOMPARE(CloudProfiles::cell(a.db, "select name from aiitems where uid='TL'").toString(), longName.left(1000));
        QCOMPARE(CloudProfiles::cell(a.db, "select coalesce(url, '') from aiitems where uid='TL'").toString(), QString());
        QCOMPARE(CloudProfiles::cell(a.db, "select comment from aiitems where uid='TL'").toString(), QString("kept"));
        QCOMPARE(a.cloud->pulledValuesCut(), 2);
    }

    // A share withdrawn, then offered again and accepted: the joined list
    // and its task are back and stay at the next pulls, also after the
    // member's Reset Sync pulls everything again.
    void shareOfferedAgainStays()
    {
        CloudProfiles::Profile &ann = m_cloud.add("ann", "ann@example.org");
        CloudProfiles::Profile &bob = m_cloud.add("bob", "bob@example.org");
        gardenOf(ann, bob);
        shareGarden(ann, bob, "mBob");
        QCOMPARE(column(bob.db, "select uid from aiitems where aiprojects_uid='pGarden'"), QStringList{"tGarden"});
        withdraw(ann, "mBob");
        QVERIFY(m_cloud.profiles()->sync(ann));
        QVERIFY(m_cloud.profiles()->sync(bob));
        QCOMPARE(column(bob.db, "select uid from aiprojects where uid='pGarden'"), QStringList());

        shareGarden(ann, bob, "mBob2");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(m_cloud.profiles()->sync(ann));
            QVERIFY(m_cloud.profiles()->sync(bob));
            QCOMPARE(column(bob.db, "select uid from aiprojects where uid='pGarden'"), QStringList{"pGarden"});
            QCOMPARE(column(bob.db, "select uid from aiitems where aiprojects_uid='pGarden'"), QStringList{"tGarden"});
        }
        m_cloud.profiles()->activate(bob);
        bob.cloud->clearSyncBacklog();
        bob.cloud->resetLastSyncId();
        bob.cloud->resetLastAttachmentSyncId();
        QVERIFY(m_cloud.profiles()->sync(bob));
        QCOMPARE(column(bob.db, "select uid from aiprojects where uid='pGarden'"), QStringList{"pGarden"});
        QCOMPARE(column(bob.db, "select uid from aiitems where aiprojects_uid='pGarden'"), QStringList{"tGarden"});
    }

    // After the owner withdrew the share, the former member is listed and
    // given none of the owner's later changes: not of the withdrawn task,
    // not of a task new in that list. The member's edit made offline
    // meanwhile is not stored in the owner's list and is told once.
    void withdrawnMemberGetsNothing()
    {
        CloudProfiles::Profile &ann = m_cloud.add("ann", "ann@example.org");
        CloudProfiles::Profile &bob = m_cloud.add("bob", "bob@example.org");
        gardenOf(ann, bob);
        shareGarden(ann, bob, "mBob");
        QVERIFY(m_cloud.profiles()->change(bob, "UPDATE", "aiitems", "tGarden",
                                            "update aiitems set comment='Prune in March' where uid='tGarden'"));
        withdraw(ann, "mBob");
        QVERIFY(m_cloud.profiles()->sync(ann));
        const int withdrawnAt = m_cloud.server()->lastChangeId();
        QVERIFY(m_cloud.profiles()->change(ann, "UPDATE", "aiitems", "tGarden",
                                            "update aiitems set name='Roses, pruned' where uid='tGarden'"));
        QVERIFY(m_cloud.profiles()->change(ann, "INSERT", "aiitems", "tNew",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('tNew', 'Tulips', 'pGarden')"));
        QVERIFY(m_cloud.profiles()->sync(ann));

        QStringList notes;
        connect(bob.cloud.get(), &XAPrivateCloudSyncController::pullNotesFound, this,
                [&notes](const QStringList &lines) { notes << lines; });
        for (int round = 0; round < 2; ++round) {
            QVERIFY(m_cloud.profiles()->sync(bob));
            QVERIFY(m_cloud.profiles()->sync(ann));
        }
        QCOMPARE(column(bob.db, "select uid from aiitems where uid in ('tGarden', 'tNew')"), QStringList());
        QCOMPARE(column(bob.db, "select uid from aiprojects where uid='pGarden'"), QStringList());
        // Nothing of the list listed to Bob since, nor readable by him.
        QSqlQuery listed(m_cloud.server()->stateDatabase());
        QVERIFY(listed.exec(QStringLiteral("select count(*) from changes where visible_to='db2' and id>%1 and "
                                           "uid in ('tGarden', 'tNew', 'pGarden')")
                                .arg(withdrawnAt))
                && listed.next());
        QCOMPARE(listed.value(0).toInt(), 0);
        // Ann's task as she left it; Bob's edit is told, once.
        QCOMPARE(CloudProfiles::cell(ann.db, "select name from aiitems where uid='tGarden'").toString(),
                 QString("Roses, pruned"));
        QCOMPARE(CloudProfiles::cell(ann.db, "select coalesce(comment, '') from aiitems where uid='tGarden'").toString(),
                 QString());
        QCOMPARE(column(m_cloud.server()->stateDatabase(), "select owner from records where tablename='aiitems' and uid='tGarden'"),
                         QStringList{"db1"});
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.first().contains("Roses") && notes.first().contains("Garden"), qPrintable(notes.first()));
    }
};

QUENMARK_TEST_MAIN(TestCloudOneRow)
#include "tst_cloudonerow.moc"
