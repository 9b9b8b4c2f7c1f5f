// File imports of large files, read, parsed and written the way the File
// menu runs them (on the import worker), against writing the same task rows
// and their change-log rows with plain bound inserts in one transaction.
// A CSV file of our own columns with Task IDs (every fifth row a subtask of
// the row before, so every row looks up a parent) from 10,000 to 300,000
// rows, and a .mm mind map of 5,000 to 100,000 topics (5,000 also with a
// rich note on every topic, the raw side then writing the same note). The
// ratio shows the import's own cost per row; the microseconds per row stay
// flat when the import is linear.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "exchange/XAImportManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnvironment::homePath() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

QByteArray csvFile(int rows)
{
    QByteArray out = "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,"
                     "Flagged,Notes\n";
    out.reserve(rows * 64);
    int top = 0;
    for (int i = 0; i < rows; ++i) {
        QByteArray id;
        if (i % 5 == 0)
            id = QByteArray::number(++top);
        else
            id = QByteArray::number(top) + '.' + QByteArray::number(i % 5);
        out += id + ",Action,Task " + QByteArray::number(i) + ",,,,,2024-03-05,,,0,\n";
    }
    return out;
}

QByteArray mindMapFile(int topics, bool notes)
{
    // Four levels: each top-level node with branches of subtopics; with
    // notes every topic has a rich-text note (kept as sanitised HTML).
    QByteArray out = "<map version=\"1.0.1\"><node TEXT=\"Big map\">";
    out.reserve(topics * (notes ? 160 : 40));
    const QByteArray note = notes ? QByteArray("<richcontent TYPE=\"NOTE\"><html><body><p>A <b>note</b> with "
                                               "<a href=\"https://example.org\">a link</a></p></body></html>"
                                               "</richcontent>")
                                  : QByteArray();
    int made = 0;
    while (made < topics) {
        out += "<node TEXT=\"Topic " + QByteArray::number(made++) + "\">" + note;
        for (int j = 0; j < 4 && made < topics; ++j) {
            out += "<node TEXT=\"Topic " + QByteArray::number(made++) + "\">" + note;
            for (int k = 0; k < 4 && made < topics; ++k)
                out += "<node TEXT=\"Topic " + QByteArray::number(made++) + "\">" + note + "</node>";
            out += "</node>";
        }
        out += "</node>";
    }
    return out + "</node></map>";
}

// The note the map of mindMapFile gives each topic, as stored.
const char *const kStoredNote = "<html><body><p>A <b>note</b> with <a href=\"https://example.org\">a link</a></p>"
                                "</body></html>";

// The same number of task rows (with the note when the map has notes), each
// with its change-log row, written with plain bound inserts in one
// transaction: the floor of any import.
qint64 rawInserts(int tasks, bool notes)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER", false);
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.exec("begin");
    QSqlQuery item(db), log(db);
    item.prepare("insert into aiitems (uid, aiprojects_uid, name, super_uid, end_dt, created_dt, comment, "
                 "delegatedto) values (?, 'RAW', ?, ?, ?, ?, ?, ?)");
    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values ('INSERT', 'aiitems', ?, ?)");
    for (int i = 0; i < tasks; ++i) {
        const QString uid = QStringLiteral("raw-%1").arg(i);
        item.addBindValue(uid);
        item.addBindValue(QStringLiteral("Task %1").arg(i));
        item.addBindValue(i % 5 ? QStringLiteral("raw-%1").arg(i - 1) : QString());
        item.addBindValue(QStringLiteral("2024-03-05 00:00:00 +0000"));
        item.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        item.addBindValue(notes ? QVariant(QString::fromLatin1(kStoredNote)) : QVariant(QVariant::String));
        item.addBindValue(notes ? QVariant(1) : QVariant(QVariant::Int));
        item.exec();
        log.addBindValue(uid);
        log.addBindValue(QStringLiteral("2024-01-01 00:00:00 +0000"));
        log.exec();
    }
    q.exec("commit");
    return timer.elapsed();
}
} // namespace

class BenchImports : public QObject
{
    Q_OBJECT
private slots:
    void importAgainstRawInserts_data();
    void importAgainstRawInserts();
};

void BenchImports::importAgainstRawInserts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("rows");
    for (int rows : {10000, 30000, 100000, 300000})
        QTest::newRow(qPrintable(QStringLiteral("csv %1").arg(rows))) << "csv" << rows;
    for (int topics : {5000, 10000, 100000})
        QTest::newRow(qPrintable(QStringLiteral("mm %1").arg(topics))) << "mm" << topics;
    QTest::newRow("mm 5000 with rich notes") << "mm notes" << 5000;
}

void BenchImports::importAgainstRawInserts()
{
    QFETCH(QString, format);
    QFETCH(int, rows);
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    const bool csv = format == QLatin1String("csv");
    const QString path = csv ? writeFile("big.csv", csvFile(rows))
                             : writeFile("big.mm", mindMapFile(rows, format.endsWith(QLatin1String("notes"))));

    const qint64 raw = rawInserts(rows, format.endsWith(QLatin1String("notes")));
    XAImportManager manager;
    QElapsedTimer timer;
    timer.start();
    const QString uid = manager.importFile(path, csv ? &XAImportManager::parseCSV : &XAImportManager::parseMindMap);
    const qint64 import = timer.elapsed();
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(manager.lastImported(), rows);
    qInfo("%s %d rows: import %lld ms (%.1f us/row), raw bound inserts %lld ms (%.1f us/row), ratio %.2f",
          qPrintable(format), rows, import, 1000.0 * import / rows, raw, 1000.0 * raw / rows,
          raw > 0 ? double(import) / double(raw) : 0.0);
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchImports)
#include "bench_imports.moc"
