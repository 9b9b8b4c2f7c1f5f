// A chain of 60,000 nested projects (as a template file can bring in) loads
// into the library and is walked by the project helpers without running out
// of stack: every walk keeps its own stack.
#include "TestEnvironment.h"

#include "TestDatabase.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "store/XADBProjectTree.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

// Three readers are run over one chain in which each project is the sole child of the one before:
// the static subtree helper, the task model's UID list and the library model. Each must report the
// full depth.
class TestDeepProjectChain : public QObject
{
    Q_OBJECT

private slots:
    void chainLoads()
    {
        const int depth = 60000;
        QSqlDatabase db = TestDatabase::openFreshMaster();
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        QVERIFY(insert.prepare("insert into aiprojects (uid, name, super_uid) values (?, ?, ?)"));
        for (int i = 0; i < depth; ++i) {
            insert.bindValue(0, QStringLiteral("D%1").arg(i));
            insert.bindValue(1, QStringLiteral("Level %1").arg(i));
            // D0 gets a null parent and is the root; each later row names the row just before it,
            // so D59999 lies 59,999 levels below D0.
            insert.bindValue(2, i == 0 ? QVariant(QVariant::String) : QVariant(QStringLiteral("D%1").arg(i - 1)));
            QVERIFY(insert.exec());
        }
        QVERIFY(db.commit());

        QCOMPARE(XADBProjectTree::subprojectUIDs("D0", db).size(), depth - 1);

        ListQuery listQuery;
        listQuery.showRecentlyCompleted = false;
        std::unique_ptr<ActionModel> tasks(new ActionModel(db, listQuery));
        const QStringList below = tasks->getSubprojectUIDListForProjectUID("D0", false);
        QCOMPARE(below.size(), depth - 1);
        // The last UID being the deepest one shows that the list reaches the end of the chain,
        // which the size alone would not tell.
        QCOMPARE(below.last(), QStringLiteral("D%1").arg(depth - 1));

        std::unique_ptr<ProjectListModel> library(
            new ProjectListModel(db, QString(), QString(), 1, 0, 1, QString(), false, false));
        const QModelIndex deepest = library->indexForUID(QStringLiteral("D%1").arg(depth - 1));
        QVERIFY(deepest.isValid());
        QCOMPARE(library->data(deepest, ProjectListModel::LevelRole).toInt(), depth - 1);

        // Both models were built on this connection, so they go before it is closed, and the local
        // handle is emptied as well.
        library.reset();
        tasks.reset();
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }
};

QUENMARK_TEST_MAIN(TestDeepProjectChain)
#include "tst_deepprojectchain.moc"
