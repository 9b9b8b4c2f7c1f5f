// The C-interface row reader gives the rows QSqlQuery gives: the same text
// (and null) for every stored kind of value, the same binding of every
// value type it accepts, and the same failures.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "store/XADBRowReader.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

// Every row through QSqlQuery, each column as value(i).toString().
QList<QVector<QString>> viaQSqlQuery(const QString &sql, const QVariantList &values)
{
    QList<QVector<QString>> rows;
    QSqlQuery query(master());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return rows;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return rows;
    while (query.next()) {
        QVector<QString> row;
        for (int c = 0; c < query.record().count(); ++c)
            row << query.value(c).toString();
        rows << row;
    }
    return rows;
}

QList<QVector<QString>> viaReader(XADBRowReader &reader, const QString &sql, const QVariantList &values,
                                  bool *ok = nullptr, int maxRows = -1)
{
    QList<QVector<QString>> rows;
    const bool read = reader.readRows(sql, values, maxRows, [&rows](const QVector<QString> &c) { rows << c; });
    if (ok)
        *ok = read;
    return rows;
}

// Equal texts, and null exactly where QSqlQuery gives null.
void compareRows(const QList<QVector<QString>> &got, const QList<QVector<QString>> &expected)
{
    QCOMPARE(got.size(), expected.size());
    for (int r = 0; r < got.size(); ++r) {
        QCOMPARE(got.at(r).size(), expected.at(r).size());
        for (int c = 0; c < got.at(r).size(); ++c) {
            QCOMPARE(got.at(r).at(c), expected.at(r).at(c));
            QCOMPARE(got.at(r).at(c).isNull(), expected.at(r).at(c).isNull());
        }
    }
}

} // namespace

class TestRowReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storedValues();
    void repeatedValues();
    void boundValues_data();
    void boundValues();
    void failures();
    void statementsAreReused();
    void valueRows();
    void repeatingColumns();
    void clippedColumn_data();
    void clippedColumn();
};

void TestRowReader::init()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    TestEnvironment::clearSettings();
}

void TestRowReader::cleanup()
{
    TestDatabase::closeMaster();
}

void TestRowReader::storedValues()
{
    // Every kind of value a column can hold, as typed inserts.
    QSqlQuery q(master());
    QVERIFY(q.exec("create table kinds (id integer primary key, v)"));
    QVERIFY(q.exec("insert into kinds (v) values (null), (''), (' '), ('plain'), ('Grüße, 東京 👋'), (42), (-7), "
                   "(0), (9007199254740993), (1.5), (100.0), (1e20), (-0.25), (x'00ff41'), (x''), ('2024-03-13 "
                   "10:00:00 +0000'), ('line\none')"));
    XADBRowReader reader(master());
    QVERIFY(reader.isNative());
    const QString sql = QStringLiteral("select id, v, typeof(v) from kinds order by id");
    compareRows(viaReader(reader, sql, {}), viaQSqlQuery(sql, {}));
    // The task columns as the lists read them.
    QVERIFY(q.exec("insert into aiitems (uid, name, aiprojects_uid, priority, flagged, completed_dt, comment) values "
                   "('T-1', 'Task', 'GLOBAL INBOX', 3, 1, '', null)"));
    const QString task = QStringLiteral("select * from aiitems where uid='T-1'");
    compareRows(viaReader(reader, task, {}), viaQSqlQuery(task, {}));
}

void TestRowReader::repeatedValues()
{
    // The reader shares the texts of small whole numbers and short texts
    // between rows: every row still reads as through QSqlQuery, at the edges
    // of that sharing too, and an empty text stays empty (not null) when it
    // comes again. A second read by the same reader takes them all from
    // what it kept.
    QSqlQuery q(master());
    QVERIFY(q.exec("create table rep (id integer primary key, a, b)"));
    const QVariantList samples = {-17, -16, -1, 0, 1, 1023, 1024, qlonglong(1) << 40, QStringLiteral(""),
                                  QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("0123456789abcdef"),
                                  QStringLiteral("0123456789abcdefg"), QStringLiteral("Grüße"), QVariant(), 2.0};
    QVERIFY(q.prepare("insert into rep (a, b) values (?, ?)"));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < samples.size(); ++i) {
            q.bindValue(0, samples.at(i));
            q.bindValue(1, samples.at((i + round + 1) % samples.size()));
            QVERIFY(q.exec());
        }
    }
    XADBRowReader reader(master());
    const QString sql = QStringLiteral("select id, a, b, typeof(a) from rep order by id");
    const QList<QVector<QString>> expected = viaQSqlQuery(sql, {});
    QCOMPARE(expected.size(), 3 * samples.size());
    compareRows(viaReader(reader, sql, {}), expected);
    compareRows(viaReader(reader, sql, {}), expected);
}

void TestRowReader::boundValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("null string") << QVariant(QVariant::String);
    QTest::newRow("null QString") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("text") << QVariant(QStringLiteral("Grüße 👋"));
    QTest::newRow("digits as text") << QVariant(QStringLiteral("5"));
    QTest::newRow("int") << QVariant(5);
    QTest::newRow("negative int") << QVariant(-3);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("uint") << QVariant(4000000000u);
    QTest::newRow("long long") << QVariant(qlonglong(1) << 40);
    QTest::newRow("double") << QVariant(2.5);
    QTest::newRow("whole double") << QVariant(3.0);
    QTest::newRow("bytes") << QVariant(QByteArray("ab\0c", 4));
}

void TestRowReader::boundValues()
{
    // A value is bound with the type QSqlQuery gives it: a comparison with
    // an integer column and typeof() tell the types apart.
    QFETCH(QVariant, value);
    QVERIFY(XADBRowReader::canBind({value}));
    XADBRowReader reader(master());
    const QString sql = QStringLiteral("select typeof(?), ?, ? = 5, ? < 'a'");
    const QVariantList values = {value, value, value, value};
    const QList<QVector<QString>> expected = viaQSqlQuery(sql, values);
    QCOMPARE(expected.size(), 1);
    compareRows(viaReader(reader, sql, values), expected);
}

void TestRowReader::failures()
{
    XADBRowReader reader(master());
    bool ok = true;
    // A statement that does not prepare, and a wrong number of values.
    QVERIFY(viaReader(reader, QStringLiteral("select nothing from nowhere"), {}, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(!reader.lastError().isEmpty());
    viaReader(reader, QStringLiteral("select ?, ?"), {1}, &ok);
    QVERIFY(!ok);
    // Values QSqlQuery binds in its own way are left to QSqlQuery.
    QVERIFY(!XADBRowReader::canBind({QDateTime::currentDateTime()}));
    QVERIFY(!XADBRowReader::canBind({QVariant(qulonglong(7))}));
    viaReader(reader, QStringLiteral("select ?"), {QDateTime::currentDateTime()}, &ok);
    QVERIFY(!ok);
    // Another driver: not native, reads nothing.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowreader-closed"));
        XADBRowReader closed(other);
        QVERIFY(!closed.isNative());
        viaReader(closed, QStringLiteral("select 1"), {}, &ok);
        QVERIFY(!ok);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowreader-closed"));
}

void TestRowReader::statementsAreReused()
{
    // One statement run again with other values, and a run stopped early,
    // leave nothing open: a write on a second connection goes through and
    // is read at once.
    QSqlQuery q(master());
    QVERIFY(q.exec("create table n (v integer)"));
    QVERIFY(q.exec("insert into n values (1), (2), (3), (4)"));
    XADBRowReader reader(master());
    const QString sql = QStringLiteral("select v from n where v >= ? order by v");
    QCOMPARE(viaReader(reader, sql, {2}).size(), 3);
    QCOMPARE(viaReader(reader, sql, {4}).size(), 1);
    QCOMPARE(viaReader(reader, sql, {1}, nullptr, 2).size(), 2);
    {
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rowreader-second"));
        second.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(second.open());
        QSqlQuery write(second);
        QVERIFY(write.exec("insert into n values (5)"));
        second.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rowreader-second"));
    QCOMPARE(viaReader(reader, sql, {1}).size(), 5);
}

void TestRowReader::valueRows()
{
    // Rows read as values: the same texts (and nulls) as QSqlQuery in the
    // order asked for, a text for every value (QVariant::String), a null
    // text where the column asked for is not in the statement, and rows
    // appended after those already in the list; a row limit holds.
    QSqlQuery q(master());
    QVERIFY(q.exec("create table kinds (id integer primary key, v, w)"));
    QVERIFY(q.exec("insert into kinds (v, w) values (null, 'x'), ('', 1), ('Grüße, 東京 👋', 2.5), (42, null), "
                   "(1e20, x'00ff41'), (-7, 'same'), ('0123456789abcdefg', 'same')"));
    const QString sql = QStringLiteral("select id, v, w, typeof(v) from kinds where id >= ? order by id");
    const QList<QVector<QString>> expected = viaQSqlQuery(sql, {1});
    QCOMPARE(expected.size(), 7);
    const QVector<int> order{2, 0, 7, 1, 3, -1};
    XADBRowReader reader(master());
    QList<ActionItemValues> rows{ActionItemValues{QStringLiteral("kept")}};
    QVERIFY(reader.readValueRows(sql, {1}, -1, order, rows));
    QVERIFY(reader.readValueRows(sql, {1}, 2, order, rows));
    QCOMPARE(rows.size(), 1 + 7 + 2);
    QCOMPARE(rows.first().toVector(), QVector<QVariant>{QStringLiteral("kept")});
    for (int r = 1; r < rows.size(); ++r) {
        const QVector<QString> &want = expected.at((r - 1) % 7);
        const QVector<QVariant> got = rows.at(r).toVector();
        QCOMPARE(got.size(), order.size());
        for (int i = 0; i < order.size(); ++i) {
            const int c = order.at(i);
            const QString text = c >= 0 && c < want.size() ? want.at(c) : QString();
            QCOMPARE(got.at(i).userType(), int(QMetaType::QString));
            QCOMPARE(got.at(i).toString(), text);
            QCOMPARE(got.at(i).toString().isNull(), text.isNull());
        }
    }
    // A failing statement adds nothing.
    QVERIFY(!reader.readValueRows(QStringLiteral("select nothing from nowhere"), {}, -1, order, rows));
    QCOMPARE(rows.size(), 10);
}

void TestRowReader::repeatingColumns()
{
    // A column whose texts repeat from row to row reads as any other
    // (texts, nulls, numbers, empty texts, a text that comes back after
    // another), in every statement of the same reader.
    QSqlQuery q(master());
    QVERIFY(q.exec("create table proj (id integer primary key, p, n)"));
    const QString longUID = QStringLiteral("2024-01-01 00:00:00 000 +0000/a project of the list");
    const QVariantList projects = {longUID, longUID, longUID, QStringLiteral("another project's uid, long too"),
                                   longUID, QVariant(), QVariant(), 5, 5, QStringLiteral(""), QStringLiteral(""),
                                   longUID + QStringLiteral("x"), longUID};
    QVERIFY(q.prepare("insert into proj (p, n) values (?, ?)"));
    for (int i = 0; i < projects.size(); ++i) {
        q.bindValue(0, projects.at(i));
        q.bindValue(1, i);
        QVERIFY(q.exec());
    }
    const QString sql = QStringLiteral("select id, p, n from proj where id >= ? order by id");
    const QList<QVector<QString>> expected = viaQSqlQuery(sql, {1});
    const QVector<int> order{1, 0, 2};
    XADBRowReader reader(master());
    QList<ActionItemValues> rows;
    QVERIFY(reader.readValueRows(sql, {1}, -1, order, rows));
    QCOMPARE(rows.size(), projects.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(rows.at(r).at(i).toString(), expected.at(r).at(order.at(i)));
            QCOMPARE(rows.at(r).at(i).toString().isNull(), expected.at(r).at(order.at(i)).isNull());
        }
    }
    const auto text = [&rows](int r) { return rows.at(r).at(0).toString(); };
    QCOMPARE(text(1), longUID);
    QCOMPARE(text(4), longUID);
    QCOMPARE(text(5), QString());
    QVERIFY(text(5).isNull());
    QCOMPARE(text(7), QStringLiteral("5"));
    QCOMPARE(text(9), QStringLiteral(""));
    QVERIFY(!text(10).isNull());
    QCOMPARE(text(12), longUID);
    QList<ActionItemValues> again;
    QVERIFY(reader.readValueRows(QStringLiteral("select id, p, n from proj where id >= ? order by id desc"), {1}, -1,
                                 order, again));
    QCOMPARE(again.size(), projects.size());
    QCOMPARE(again.first().at(0).toString(), longUID);
    QCOMPARE(again.at(1).at(0).toString(), longUID + QStringLiteral("x"));
}

void TestRowReader::clippedColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("kept");

    const QString ten = QStringLiteral("0123456789");
    QTest::newRow("shorter") << QStringLiteral("short") << 10 << QStringLiteral("short");
    QTest::newRow("exactly as long") << ten << 10 << ten;
    QTest::newRow("one more") << ten + QStringLiteral("a") << 10 << ten;
    QTest::newRow("empty") << QStringLiteral("") << 10 << QStringLiteral("");
    QTest::newRow("line breaks count") << QStringLiteral("ab\ncd\nef") << 4 << QStringLiteral("ab\nc");
    // Characters, not bytes or UTF-16 units: a cut never splits one.
    QTest::newRow("two-byte characters") << QStringLiteral("ÄÖÜäöüß and more") << 5 << QStringLiteral("ÄÖÜäö");
    QTest::newRow("CJK") << QStringLiteral("東京都の会議は明日です") << 3 << QStringLiteral("東京都");
    QTest::newRow("outside the BMP") << QStringLiteral("a👋b👋c👋d") << 4 << QStringLiteral("a👋b👋");
    // Markup is kept and not counted; the cut comes before the next shown
    // character, never inside a tag.
    QTest::newRow("rich text")
        << QStringLiteral("<html><head><style>p{}</style></head><body><p>Hello <b>bold</b> world</p></body></html>")
        << 13 << QStringLiteral("<html><head><style>p{}</style></head><body><p>Hello <b>bold</b>");
    QTest::newRow("tag right at the cut") << QStringLiteral("abc<br/>def") << 3 << QStringLiteral("abc<br/>");
    QTest::newRow("unclosed tag keeps the rest") << QStringLiteral("a < b, and then some more") << 3
                                                 << QStringLiteral("a < b, and then some more");
}

void TestRowReader::clippedColumn()
{
    // A clipped column keeps its first characters shown, the same through
    // the C interface (UTF-8) and for a text in memory (UTF-16); the other
    // columns are whole.
    QFETCH(QString, text);
    QFETCH(int, characters);
    QFETCH(QString, kept);
    QCOMPARE(text.left(XADBRowReader::clippedLength(text, characters)), kept);

    QSqlQuery q(master());
    QVERIFY(q.exec("create table notes (id integer primary key, note, other)"));
    QVERIFY(q.prepare("insert into notes (note, other) values (?, ?)"));
    q.addBindValue(text);
    q.addBindValue(text);
    QVERIFY(q.exec());
    XADBRowReader reader(master());
    QList<ActionItemValues> rows;
    QVERIFY(reader.readValueRows(QStringLiteral("select id, note, other from notes"), {}, -1, {1, 2}, rows,
                                 {1, characters}));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toString(), kept);
    QCOMPARE(rows.first().at(1).toString(), text);
    // A kept text shorter than the limit is never a cut one.
    QVERIFY(kept == text || kept.size() >= characters);
}

QUENMARK_TEST_MAIN(TestRowReader)
#include "tst_rowreader.moc"
