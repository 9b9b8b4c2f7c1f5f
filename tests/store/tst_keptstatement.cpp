// A kept statement gives the rows a fresh statement gives, is prepared once
// for runs of one text on one connection, prepared again when the text or
// the connection changes or the connection was reopened, and keeps no read
// open once finished.
#include "TestEnvironment.h"
#include "store/XAKeptStatement.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kFirst = QStringLiteral("KEPT_FIRST");
const QString kSecond = QStringLiteral("KEPT_SECOND");
const QString kSelect = QStringLiteral("select v from t where k >= ? order by k");

QSqlDatabase open(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.open();
    return db;
}

QStringList rows(XAKeptStatement &statement, const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QStringList out;
    QSqlQuery *q = statement.run(db, sql, values);
    if (!q)
        return {QStringLiteral("<failed>")};
    while (q->next())
        out << q->value(0).toString();
    statement.finish();
    return out;
}

} // namespace

class TestKeptStatement : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(_dir.isValid());
        const QString path = _dir.filePath(QStringLiteral("kept-%1.db").arg(++_counter));
        QSqlDatabase db = open(kFirst, path);
        QVERIFY(db.isOpen());
        QSqlQuery q(db);
        QVERIFY(q.exec("pragma journal_mode=wal"));
        QVERIFY(q.exec("create table t (k integer, v text)"));
        QVERIFY(q.exec("insert into t values (1, 'a'), (2, 'b'), (3, 'c')"));
        QVERIFY(open(kSecond, path).isOpen());
    }

    void cleanup()
    {
        for (const QString &name : {kFirst, kSecond}) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // Runs of one text on one connection: one preparation, the rows of each
    // run's own values.
    void keptAcrossRuns()
    {
        XAKeptStatement statement;
        const QSqlDatabase db = QSqlDatabase::database(kFirst);
        QCOMPARE(rows(statement, db, kSelect, {1}), (QStringList{"a", "b", "c"}));
        QCOMPARE(rows(statement, db, kSelect, {3}), (QStringList{"c"}));
        QCOMPARE(rows(statement, db, kSelect, {4}), QStringList());
        QCOMPARE(rows(statement, db, kSelect, {2}), (QStringList{"b", "c"}));
        QCOMPARE(statement.prepareCount(), 1);
    }

    void preparedAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("other text") << "text";
        QTest::newRow("other connection") << "connection";
        QTest::newRow("connection reopened") << "reopened";
        QTest::newRow("cleared") << "cleared";
    }

    void preparedAgain()
    {
        QFETCH(QString, change);
        XAKeptStatement statement;
        QSqlDatabase db = QSqlDatabase::database(kFirst);
        QCOMPARE(rows(statement, db, kSelect, {2}), (QStringList{"b", "c"}));
        QString sql = kSelect;
        if (change == "text")
            sql = QStringLiteral("select upper(v) from t where k >= ? order by k");
        else if (change == "connection")
            db = QSqlDatabase::database(kSecond);
        else if (change == "cleared")
            statement.clear();
        else {
            // The connection drops its statements when it closes.
            db.close();
            QVERIFY(db.open());
        }
        const QStringList expected = change == "text" ? QStringList{"B", "C"} : QStringList{"b", "c"};
        QCOMPARE(rows(statement, db, sql, {2}), expected);
        QCOMPARE(statement.prepareCount(), 2);
        QCOMPARE(rows(statement, db, sql, {2}), expected);
        QCOMPARE(statement.prepareCount(), 2);
    }

    // A run read only in part and finished holds no read: another
    // connection's write and a full checkpoint go through.
    void finishedRunKeepsNoReadOpen()
    {
        XAKeptStatement statement;
        QSqlQuery *q = statement.run(QSqlDatabase::database(kFirst), kSelect, {1});
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("a"));
        statement.finish();
        QSqlQuery other(QSqlDatabase::database(kSecond));
        QVERIFY(other.exec("insert into t values (4, 'd')"));
        QVERIFY(other.exec("pragma wal_checkpoint(truncate)"));
        QVERIFY(other.next());
        QCOMPARE(other.value(0).toInt(), 0); // not busy
        QCOMPARE(rows(statement, QSqlDatabase::database(kFirst), kSelect, {3}), (QStringList{"c", "d"}));
    }

    // A text that does not prepare and a closed connection give no query;
    // the next good run works.
    void failures()
    {
        XAKeptStatement statement;
        QSqlDatabase db = QSqlDatabase::database(kFirst);
        QVERIFY(!statement.run(db, QStringLiteral("select nothing from nowhere where k=?"), {1}));
        QCOMPARE(rows(statement, db, kSelect, {3}), (QStringList{"c"}));
        db.close();
        QVERIFY(!statement.run(db, kSelect, {3}));
        QVERIFY(db.open());
        QCOMPARE(rows(statement, db, kSelect, {3}), (QStringList{"c"}));
    }

private:
    QTemporaryDir _dir;
    int _counter = 0;
};

QUENMARK_TEST_MAIN(TestKeptStatement)
#include "tst_keptstatement.moc"
