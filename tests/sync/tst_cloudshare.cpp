// Two accounts on one fake cloud service (127.0.0.1), each with a library of
// its own: each pulls only its own rows and those shared with it; the owner
// of a shared project sees the member's answer; a share taken back stays
// gone, also after the member's Reset Sync pulls everything again.
#include "CloudFixture.h"
#include "CloudProfiles.h"
#include "FakeCloudServer.h"
#include "TestEnvironment.h"

#include "models/MemberModel.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QSqlQuery>
#include <QtTest>

class TestCloudShare : public QObject
{
    Q_OBJECT

    CloudFixture m_cloud;
    CloudProfiles::Profile *m_ann = nullptr;
    CloudProfiles::Profile *m_bob = nullptr;
    QString m_member;

    static QStringList uids(QSqlDatabase db, const QString &table)
    {
        QStringList out;
        QSqlQuery query(db);
        if (query.exec("select uid from " + table + " order by uid"))
            while (query.next())
                out << query.value(0).toString();
        return out;
    }

    // Ann and Bob each with a private task; Ann's project "Garden" with a
    // task; both synced.
    void twoAccounts()
    {
        m_ann = &m_cloud.add(QStringLiteral("ann"), QStringLiteral("ann@example.org"));
        m_bob = &m_cloud.add(QStringLiteral("bob"), QStringLiteral("bob@example.org"));
        QVERIFY(m_cloud.profiles()->change(*m_ann, "INSERT", "aiitems", "tAnn",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('tAnn', 'Ann''s own', 'GLOBAL INBOX')"));
        QVERIFY(m_cloud.profiles()->change(*m_ann, "INSERT", "aiprojects", "pGarden",
                                            "insert into aiprojects (uid, name) values ('pGarden', 'Garden')"));
        QVERIFY(m_cloud.profiles()->change(*m_ann, "INSERT", "aiitems", "tGarden",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('tGarden', 'Roses', 'pGarden')"));
        QVERIFY(m_cloud.profiles()->change(*m_bob, "INSERT", "aiitems", "tBob",
                                            "insert into aiitems (uid, name, aiprojects_uid) values ('tBob', 'Bob''s own', 'GLOBAL INBOX')"));
        QVERIFY(m_cloud.profiles()->sync(*m_ann));
        QVERIFY(m_cloud.profiles()->sync(*m_bob));
    }

    // Ann invites Bob to her project (the member row as the member list
    // writes it), Bob accepts; Bob's next pull, then Ann's.
    void shareGarden()
    {
        m_member = QStringLiteral("mBob");
        QVERIFY(m_cloud.profiles()->share(*m_ann, *m_bob, m_member, "pGarden", "Bob", "db1"));
        QCOMPARE(m_cloud.server()->memberStatus(m_member), QStringLiteral("ACCEPTED"));
    }

private slots:
    void init()
    {
        QVERIFY(m_cloud.start({QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org")}));
    }

    void cleanup()
    {
        m_cloud.stop();
        m_ann = m_bob = nullptr;
    }

    // Each account pulls its own rows and the rows shared with it, nothing
    // of the other's; both sides' changes of the shared task reach both.
    void accountsStayApart()
    {
        twoAccounts();
        QCOMPARE(uids(m_ann->db, "aiitems"), (QStringList{"tAnn", "tGarden"}));
        QCOMPARE(uids(m_bob->db, "aiitems"), (QStringList{"tBob"}));
        QVERIFY(!uids(m_bob->db, "aiprojects").contains("pGarden"));

        shareGarden();
        QCOMPARE(uids(m_ann->db, "aiitems"), (QStringList{"tAnn", "tGarden"}));
        QCOMPARE(uids(m_bob->db, "aiitems"), (QStringList{"tBob", "tGarden"}));
        QVERIFY(uids(m_bob->db, "aiprojects").contains("pGarden"));
        // Joined, not Bob's own: it carries its share key.
        QVERIFY(!CloudProfiles::cell(m_bob->db, "select informonprogress from aiprojects where uid='pGarden'")
                     .toString()
                     .isEmpty());
        QVERIFY(CloudProfiles::cell(m_ann->db, "select informonprogress from aiprojects where uid='pGarden'")
                    .toString()
                    .isEmpty());

        // The shared task changed by the member reaches the owner; private
        // rows still stay apart.
        QVERIFY(m_cloud.profiles()->change(*m_bob, "UPDATE", "aiitems", "tGarden",
                                            "update aiitems set name='Roses, pruned' where uid='tGarden'"));
        QVERIFY(m_cloud.profiles()->change(*m_bob, "UPDATE", "aiitems", "tBob", "update aiitems set name='Bob''s, again' where uid='tBob'"));
        QVERIFY(m_cloud.profiles()->sync(*m_bob));
        QVERIFY(m_cloud.profiles()->sync(*m_ann));
        QCOMPARE(CloudProfiles::cell(m_ann->db, "select name from aiitems where uid='tGarden'").toString(),
                 QString("Roses, pruned"));
        QCOMPARE(uids(m_ann->db, "aiitems"), (QStringList{"tAnn", "tGarden"}));
        QCOMPARE(uids(m_bob->db, "aiitems"), (QStringList{"tBob", "tGarden"}));
        // What the service lists to Bob names nothing private of Ann's.
        QSqlQuery listed(m_cloud.server()->stateDatabase());
        QVERIFY(listed.exec("select count(*) from changes where visible_to='db2' and uid='tAnn'") && listed.next());
        QCOMPARE(listed.value(0).toInt(), 0);
    }

    // Bob accepts: after his next pull, Ann's next pull shows him accepted
    // in her member list.
    void ownerSeesTheMemberAccepted()
    {
        twoAccounts();
        shareGarden();
        QCOMPARE(CloudProfiles::cell(m_ann->db, "select status from aisyncmembers where uid='mBob'").toString(),
                 QString("ACCEPTED"));
        MemberModel members(m_ann->db, QStringLiteral("pGarden"), MemberModel::MemberOptionProject, nullptr);
        QCOMPARE(members.rowCount(QModelIndex()), 1);
        QCOMPARE(members.index(0, 0).data(MemberModel::StatusRole).toString(), QString("ACCEPTED"));
    }

    void withdrawnShareStaysWithdrawn_data()
    {
        QTest::addColumn<QString>("version"); // the update list's: 5.0 quick, else record by record
        QTest::newRow("quick pull") << "5.0";
        QTest::newRow("record by record") << "1.0";
    }

    // Ann takes Bob off her project: his next pull removes it, and his
    // Reset Sync, which pulls everything listed to him again (the member
    // row from his own list before the project's rows from Ann's), leaves
    // it removed.
    void withdrawnShareStaysWithdrawn()
    {
        QFETCH(QString, version);
        m_cloud.server()->setListVersion(version);
        twoAccounts();
        shareGarden();
        QVERIFY(uids(m_bob->db, "aiprojects").contains("pGarden"));
        QVERIFY(m_cloud.profiles()->change(*m_ann, "UPDATE", "aisyncmembers", "mBob",
                                            "update aisyncmembers set deleted_flag=1 where uid='mBob'"));
        QVERIFY(m_cloud.profiles()->sync(*m_ann));
        QVERIFY(m_cloud.profiles()->sync(*m_bob));
        QVERIFY(!uids(m_bob->db, "aiprojects").contains("pGarden"));
        QCOMPARE(uids(m_bob->db, "aiitems"), (QStringList{"tBob"}));

        // Reset Sync, as the account page's command does it.
        m_cloud.profiles()->activate(*m_bob);
        m_bob->cloud->clearSyncBacklog();
        m_bob->cloud->resetSyncMember();
        m_bob->cloud->resetLastSyncId();
        m_bob->cloud->resetLastAttachmentSyncId();
        QVERIFY(m_cloud.profiles()->sync(*m_bob));
        QVERIFY(!uids(m_bob->db, "aiprojects").contains("pGarden"));
        QCOMPARE(uids(m_bob->db, "aiitems"), (QStringList{"tBob"}));
        // Ann's project is hers still.
        QVERIFY(m_cloud.profiles()->sync(*m_ann));
        QCOMPARE(uids(m_ann->db, "aiitems"), (QStringList{"tAnn", "tGarden"}));
    }
};

QUENMARK_TEST_MAIN(TestCloudShare)
#include "tst_cloudshare.moc"
