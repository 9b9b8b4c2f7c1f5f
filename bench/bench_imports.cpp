// File imports of large files, read, parsed and written the way the File
// menu runs them (on the import worker), against writing the same rows
// (the project, a list's root context, each task with its change-log row)
// with plain bound inserts in one transaction; the test checks that both
// sides leave the same row counts and value sizes in every table an import
// writes. A CSV file of our own columns with Task IDs (four of every five
// rows subtasks of the row heading their group, so every row looks up a
// parent) from 10,000 to 300,000 rows, and a .mm mind map of 5,000 to
// 100,000 topics (5,000 also with a rich note on every topic). The ratio
// shows the import's own cost per row; the microseconds per row stay flat
// when the import is linear.
//
// wideInputs: the readers' parse cores over wide input, each shape at a
// size and ten times that size (medians of a few runs): one map topic of
// many attributes, a map of many topics as wide as the limits let through,
// a pushed sync record of many attributes, a contact card of many phone
// numbers, a drop of many cards. Run the build of the old code and the new
// one in turn for the figures before and after.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "exchange/XAImportManager.h"
#include "store/XADBHelper.h"
#include "sync/SyncDocumentReader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

namespace {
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

// The rows of a parsed file written with plain bound inserts in one
// transaction: the floor of any import. They are the rows the import
// writes (its project, the root context of a list, each task with its
// change-log row), with the same columns and values of the same sizes
// (uids made as the program makes them, the same date texts and notes);
// everything but the inserts themselves is made before the clock starts.
qint64 rawInserts(const XAImportManager::Parsed &parsed, const QString &title)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER", false);
    const int n = parsed.records.size();
    const QString projectUID = XAHelper::createNewUID(QString());
    const QString contextUID = parsed.makeRootContext ? XAHelper::createNewUID(QString()) : QString();
    const QString now = XAHelper::sqlDateTimeNowUTC();
    QVector<QString> uids(n), supers(n), notes(n);
    QVector<int> parents;
    bool anyNote = false, anyDue = false;
    for (int i = 0; i < n; ++i) {
        const XAImportManager::Record &r = parsed.records.at(i);
        uids[i] = XAHelper::createNewUID(QString());
        // The parent as the import chooses it: by index, else by level.
        const int level = qBound(0, r.level, parents.size());
        int super = level > 0 ? parents.at(level - 1) : -1;
        if (r.parent >= -1)
            super = r.parent >= 0 && r.parent < i ? r.parent : -1;
        if (super >= 0)
            supers[i] = uids.at(super);
        parents.resize(level + 1);
        parents[level] = i;
        if (!r.note.isEmpty()) {
            notes[i] = r.noteIsHtml ? r.note : XADBHelper::textToHTML(r.note);
            anyNote = true;
        }
        anyDue = anyDue || !r.dueDate.isEmpty();
    }
    QString columns = "uid, aiprojects_uid, name, url, task_type, priority, protectionlevel, created_dt, super_uid";
    QString marks = "?, ?, ?, '', 0, 0, 0, ?, ?";
    if (anyDue) {
        columns += ", end_dt";
        marks += ", ?";
    }
    if (anyNote) {
        columns += ", comment, delegatedto";
        marks += ", ?, 1";
    }

    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.exec("begin");
    QSqlQuery project(db), context(db), item(db), log(db);
    log.prepare("insert into aisynclog (changetype, tablename, uid, dts) values ('INSERT', ?, ?, ?)");
    const auto logged = [&log, &now](const char *table, const QString &uid) {
        log.bindValue(0, QString::fromLatin1(table));
        log.bindValue(1, uid);
        log.bindValue(2, now);
        log.exec();
    };
    project.prepare("insert into aiprojects (uid, name) values (?, ?)");
    project.bindValue(0, projectUID);
    project.bindValue(1, parsed.projectTitle.isEmpty() ? title : parsed.projectTitle);
    project.exec();
    logged("aiprojects", projectUID);
    if (!contextUID.isEmpty()) {
        context.prepare("insert into aicontexts (uid, subject) values (?, ?)");
        context.bindValue(0, contextUID);
        context.bindValue(1, title);
        context.exec();
        logged("aicontexts", contextUID);
    }
    item.prepare("insert into aiitems (" + columns + ") values (" + marks + ")");
    for (int i = 0; i < n; ++i) {
        const XAImportManager::Record &r = parsed.records.at(i);
        item.bindValue(0, uids.at(i));
        item.bindValue(1, projectUID);
        item.bindValue(2, r.title);
        item.bindValue(3, now);
        item.bindValue(4, supers.at(i).isEmpty() ? QVariant(QVariant::String) : QVariant(supers.at(i)));
        int next = 5;
        if (anyDue)
            item.bindValue(next++, r.dueDate.isEmpty() ? QVariant(QVariant::String) : QVariant(r.dueDate));
        if (anyNote)
            item.bindValue(next++, notes.at(i));
        item.exec();
        logged("aiitems", uids.at(i));
    }
    q.exec("commit");
    return timer.elapsed();
}

// Row counts and the summed sizes of every column of the tables an import
// writes, to show that both sides wrote the same rows.
QStringList tableFingerprint()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER", false);
    QStringList out;
    for (const char *table : {"aiprojects", "aicontexts", "aiitems", "aisynclog", "aisyncdispatch", "aiattachments",
                              "aiitemcontext", "aiitemsorting"}) {
        QSqlQuery info(db);
        info.exec(QStringLiteral("pragma table_info(%1)").arg(QLatin1String(table)));
        QStringList sums;
        while (info.next()) {
            const QString column = info.value(1).toString();
            if (column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                sums << QStringLiteral("coalesce(sum(length(\"%1\")), 0)").arg(column);
        }
        QSqlQuery sizes(db);
        sizes.exec(QStringLiteral("select count(*), %1 from %2").arg(sums.join(", "), QLatin1String(table)));
        QStringList values;
        if (sizes.next())
            for (int i = 0; i <= sums.size(); ++i)
                values << sizes.value(i).toString();
        out << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char(' '));
    }
    return out;
}
} // namespace

namespace {
QByteArray attributeList(int count, const char *value = "")
{
    QByteArray out;
    out.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "='" + value + "'";
    return out;
}

QByteArray wideInput(const QString &shape, int size)
{
    if (shape == QLatin1String("map attributes"))
        return "<map><node TEXT='Root'><node TEXT='Task'" + attributeList(size) + "/></node></map>";
    if (shape == QLatin1String("wide map")) {
        const QByteArray task = "<node TEXT='t'" + attributeList(63, "v") + "/>";
        QByteArray out = "<map><node TEXT='Wide'>";
        for (int i = 0; i < size; ++i)
            out += task;
        return out + "</node></map>";
    }
    if (shape == QLatin1String("sync attributes"))
        return "<SYNC Version='1.1'><INSERT_UPDATE><aiitems><RECORD uid='u'" + attributeList(size)
            + "/></aiitems></INSERT_UPDATE></SYNC>";
    if (shape == QLatin1String("card properties")) {
        QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Wide\r\n";
        for (int i = 0; i < size; ++i)
            out += "TEL:" + QByteArray::number(i) + "\r\n";
        return out + "END:VCARD\r\n";
    }
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Card " + QByteArray::number(i) + "\r\nTEL:1\r\nEND:VCARD\r\n";
    return out;
}
} // namespace

class BenchImports : public QObject
{
    Q_OBJECT
private slots:
    void importAgainstRawInserts_data();
    void importAgainstRawInserts();
    void wideInputs_data();
    void wideInputs();
};

void BenchImports::wideInputs_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("size");
    const QList<QPair<QString, int>> rows{{"map attributes", 4000},  {"map attributes", 40000},
                                          {"wide map", 2000},        {"wide map", 20000},
                                          {"sync attributes", 5000}, {"sync attributes", 50000},
                                          {"card properties", 2000}, {"card properties", 20000},
                                          {"cards", 1000},           {"cards", 10000}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(row.first + QLatin1Char(' ') + QString::number(row.second))) << row.first
                                                                                            << row.second;
}

void BenchImports::wideInputs()
{
    QFETCH(QString, shape);
    QFETCH(int, size);
    const QByteArray bytes = wideInput(shape, size);
    const QString text = QString::fromUtf8(bytes);
    QString result;
    std::vector<double> times;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (shape.startsWith(QLatin1String("sync"))) {
            const SyncDocumentReader::Document doc = SyncDocumentReader::read(text);
            result = doc.ok ? QStringLiteral("read") : doc.error;
        } else if (shape.startsWith(QLatin1String("card"))) {
            QString error;
            const auto cards = XAImportManager::parseVCards(bytes, &error);
            result = QStringLiteral("%1 cards %2").arg(cards.size()).arg(error);
        } else {
            const XAImportManager::Parsed p = XAImportManager::parseMindMap(bytes);
            result = p.ok ? QStringLiteral("%1 tasks").arg(p.records.size()) : p.error;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (run > 0)
            times.push_back(ms);
        // A slow side (quadratic) is measured on fewer runs.
        if (run >= 2 && ms > 2000)
            break;
    }
    std::sort(times.begin(), times.end());
    qInfo("wide input %s %d (%d bytes): %.3f ms (median of %d), %s", qPrintable(shape), size, bytes.size(),
          times.at(times.size() / 2), int(times.size()), qPrintable(result.left(120)));
}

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
    const QString path = csv ? TestEnvironment::writeHomeFile("big.csv", csvFile(rows))
                             : TestEnvironment::writeHomeFile("big.mm", mindMapFile(rows, format.endsWith(QLatin1String("notes"))));

    // Each side writes into a fresh file of its own, so neither pays for
    // the other's rows (index depth, a checkpoint of the other's log).
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const XAImportManager::Parsed parsed = csv ? XAImportManager::parseCSV(bytes) : XAImportManager::parseMindMap(bytes);
    QVERIFY(parsed.ok);
    const QString title = QFileInfo(path).completeBaseName();
    const qint64 raw = rawInserts(parsed, title);
    const QStringList rawRows = tableFingerprint();
    QVERIFY(TestDatabase::openFreshMaster().isOpen());

    XAImportManager manager;
    QElapsedTimer timer;
    timer.start();
    const QString uid = manager.importFile(path, csv ? &XAImportManager::parseCSV : &XAImportManager::parseMindMap);
    const qint64 import = timer.elapsed();
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(manager.lastImported(), rows);
    QCOMPARE(tableFingerprint(), rawRows);
    qInfo("%s %d rows: import %lld ms (%.1f us/row), raw bound inserts %lld ms (%.1f us/row), ratio %.2f",
          qPrintable(format), rows, import, 1000.0 * import / rows, raw, 1000.0 * raw / rows,
          raw > 0 ? double(import) / double(raw) : 0.0);
    TestDatabase::closeMaster();
}

QUENMARK_TEST_MAIN(BenchImports)
#include "bench_imports.moc"
