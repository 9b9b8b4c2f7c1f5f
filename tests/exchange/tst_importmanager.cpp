// The parse cores of the file imports on real files of other programs
// (FreeMind and Freeplane maps, a MindManager map, CSV files, Google Tasks
// JSON), damaged input, and one whole import written into a fresh database.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAImportManager.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "Samples.h"

namespace {
// An empty result means that the samples folder is not there; init() tests for that and skips.
QString samples()
{
    return Samples::folder();
}

// Reads a sample file whole. A file that cannot be opened gives empty bytes, the same as an empty
// file, so a test whose expected result also fits empty input has to check the bytes first, as
// csvHeaders() does.
QByteArray sample(const QString &name)
{
    QFile f(samples() + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Flattens a parse result into "level:title" strings in record order, so that one comparison
// checks order, depth and titles together. A task "Buy seeds" at level 1 becomes "1:Buy seeds".
QStringList titles(const XAImportManager::Parsed &p)
{
    QStringList out;
    for (const auto &r : p.records)
        out << QString::number(r.level) + QLatin1Char(':') + r.title;
    return out;
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row, and init() runs before each of those runs.
// The _data slots themselves run before init(), so they cannot rely on its skip or on its
// database.
class TestImportManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mindMaps_data();
    void mindMaps();
    void mindManagerMap();
    void csvFiles_data();
    void csvFiles();
    void csvTaskColumns();
    void datesTheClocksSkip_data();
    void datesTheClocksSkip();
    void csvTextEncodings_data();
    void csvTextEncodings();
    void csvSamplesInOtherEncodings();
    void csvHeaders_data();
    void csvHeaders();
    void csvRefusalWritesNothing();
    void csvSummaryAfterABadRow();
    void csvWritesProjectsAndContexts();
    void damagedInputIsRefused_data();
    void damagedInputIsRefused();
    void googleTasks();
    void googleTasksEnvelopes_data();
    void googleTasksEnvelopes();
    void importWritesOneProjectTree();
};

// Runs before every test and every data row. The skip comes first, so without samples neither the
// settings nor the database are touched. The tests that count or select rows rely on the database
// opened here.
void TestImportManager::init()
{
    if (samples().isEmpty())
        QSKIP("the shared samples folder is not there");
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
}

// An empty project or an empty first list switches off that comparison in mindMaps(). Those rows
// still check that the map parses, has a project title and gives records with sound titles and
// levels.
void TestImportManager::mindMaps_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("freemind example") << "mm/freemind_work_example.mm" << "New Mindmap" << QStringList{"0:a0"};
    QTest::newRow("freeplane rich text") << "mm/freeplane_RichtextTests.mm" << "" << QStringList{};
    QTest::newRow("freeplane structured") << "mm/freeplane_StructuredMapTest.mm" << "" << QStringList{};
}

void TestImportManager::mindMaps()
{
    QFETCH(QString, file);
    QFETCH(QString, project);
    QFETCH(QStringList, first);
    const XAImportManager::Parsed p = XAImportManager::parseMindMap(sample(file));
    QVERIFY2(p.ok, qPrintable(p.error));
    QVERIFY(!p.projectTitle.isEmpty());
    if (!project.isEmpty())
        QCOMPARE(p.projectTitle, project);
    QVERIFY(!p.records.isEmpty());
    // Every record has a title (rich text nodes give theirs too) and a level
    // at most one deeper than the record before.
    int previous = -1;
    // Since previous starts at -1, the first record must have level 0. After a record of level 1
    // the next may be 0, 1 or 2, while 3 would be a child without a parent in between and fails.
    for (const auto &r : p.records) {
        QVERIFY2(!r.title.isEmpty(), qPrintable(file));
        QVERIFY(r.level >= 0 && r.level <= previous + 1);
        previous = r.level;
    }
    // Only as many titles as the row lists are compared, so the rest of the map is left open.
    if (!first.isEmpty())
        QCOMPARE(titles(p).mid(0, first.size()), first);
}

void TestImportManager::mindManagerMap()
{
    const XAImportManager::Parsed p =
        XAImportManager::parseMindManagerMap(sample("mmap/Test_DOM_MindManager23_mac.mmap"));
    QVERIFY2(p.ok, qPrintable(p.error));
    QVERIFY(!p.records.isEmpty());
    // A record titled "111" at level 2, found anywhere in the map.
    QVERIFY(titles(p).contains("2:111"));
    // Each flag is collected over all records, so the note, the link and the completed task may
    // sit on three different ones. The checks come after the loop because most records need not
    // have any of them.
    bool note = false, link = false, done = false;
    for (const auto &r : p.records) {
        // The note is kept as rich text.
        note |= r.noteIsHtml && r.note.contains(QLatin1String("Notes for 2"));
        link |= r.url == QLatin1String("https://www.microsoft.com");
        done |= r.completed;
    }
    QVERIFY(note);
    QVERIFY(link);
    QVERIFY(done);
}

// Each name stands for a pair of files, the CSV and a JSON array with one object per data row. The
// same name labels the test row, so a failure tells which pair differs.
void TestImportManager::csvFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("json");
    const QStringList names = {"comma_in_quotes", "escaped_quotes", "newlines", "newlines_crlf", "quotes_and_newlines",
                               "simple", "simple_crlf", "utf8", "json"};
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << "csv/csv-spectrum/csvs/" + n + ".csv" << "csv/csv-spectrum/json/" + n + ".json";
}

// The rows read from each file equal the values of its JSON twin.
void TestImportManager::csvFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, json);
    // csvRows() gives the raw cells with the header as its first row, before any column is given a
    // meaning. That is why files without a task column can be checked here, though parseCSV()
    // refuses them.
    const QVector<QStringList> rows = XAImportManager::csvRows(sample(file));
    const QJsonArray expected = QJsonDocument::fromJson(sample(json)).array();
    QVERIFY(!rows.isEmpty());
    const QStringList header = rows.first();
    // The header row has no object in the JSON, hence one less. This check also keeps rows.at(i +
    // 1) below within range.
    QCOMPARE(rows.size() - 1, expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject o = expected.at(i).toObject();
        // The header text of a column is the key in the JSON object. A row shorter than the header
        // gives an empty string through value(c) instead of failing an index check, and so
        // compares equal to an empty or absent JSON value.
        for (int c = 0; c < header.size(); ++c)
            QCOMPARE(rows.at(i + 1).value(c), o.value(header.at(c)).toString());
    }
}

// Builds the same single task in two layouts and six encodings each. The accented letters show a
// wrong decoding at once, and the quoted note with its comma shows that fields are still split
// correctly after decoding.
void TestImportManager::csvTextEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("omniFocus");
    const QString header = QStringLiteral("Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,"
                                          "Completion Date,Duration,Flagged,Notes");
    // This layout calls the title column Task instead of Name and has no Status column. Its row
    // below therefore has one empty field less, 11 instead of 12; a header and its row must be
    // changed together.
    const QString omniHeader = QStringLiteral("Task ID,Type,Task,Project,Context,Start,Due,Done,Duration,Flag,Notes");
    const QString row = QStringLiteral("1,Action,Caf\u00e9 cr\u00e8me,,M\u00fcller,,,,,,0,\"Gr\u00f6\u00dfe 5 \u20ac, na\u00efve\"");
    const QString omniRow = QStringLiteral("1,Action,Caf\u00e9 cr\u00e8me,M\u00fcller,,,,,,0,\"Gr\u00f6\u00dfe 5 \u20ac, na\u00efve\"");
    const auto utf16 = [](const QString &text, bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char lo = char(c.unicode() & 0xff);
            const char hi = char(c.unicode() >> 8);
            out.append(little ? lo : hi).append(little ? hi : lo);
        }
        return out;
    };
    const auto cp1252 = [](const QString &text) { return QTextCodec::codecForName("Windows-1252")->fromUnicode(text); };
    for (const bool omni : {false, true}) {
        const QString text = (omni ? omniHeader : header) + "\n" + (omni ? omniRow : row) + "\n";
        // QString::replace() changes the string it is called on, so it works on a copy and the LF
        // version stays available for the other rows.
        const QString crlf = QString(text).replace("\n", "\r\n");
        const char *kind = omni ? "OmniFocus, " : "own layout, ";
        QTest::newRow(qPrintable(kind + QString("UTF-8"))) << text.toUtf8() << omni;
        QTest::newRow(qPrintable(kind + QString("UTF-8 with mark, CRLF"))) << "\xEF\xBB\xBF" + crlf.toUtf8() << omni;
        // The two UTF-16 rows also differ in line ends, CRLF here and LF in the next, so both are
        // covered in two-byte text.
        QTest::newRow(qPrintable(kind + QString("UTF-16 LE with mark"))) << utf16(crlf, true) << omni;
        QTest::newRow(qPrintable(kind + QString("UTF-16 BE with mark"))) << utf16(text, false) << omni;
        QTest::newRow(qPrintable(kind + QString("Windows-1252"))) << cp1252(text) << omni;
        QTest::newRow(qPrintable(kind + QString("Windows-1252, CRLF"))) << cp1252(crlf) << omni;
    }
}

// A file in any of the encodings spreadsheets and task managers write
// reads with its letters intact: UTF-8 and UTF-16 by their byte-order
// mark, a file whose bytes are no UTF-8 in the Windows code page.
void TestImportManager::csvTextEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, omniFocus);
    const XAImportManager::Parsed p =
        omniFocus ? XAImportManager::parseOmniFocusCSV(bytes) : XAImportManager::parseCSV(bytes);
    QVERIFY2(p.ok, qPrintable(p.error));
    // One record for two lines: the header must not become a task, in any encoding.
    QCOMPARE(p.records.size(), 1);
    QCOMPARE(p.records.first().title, QStringLiteral("Caf\u00e9 cr\u00e8me"));
    QCOMPARE(p.records.first().project, QStringLiteral("M\u00fcller"));
    QCOMPARE(p.records.first().note, QStringLiteral("Gr\u00f6\u00dfe 5 \u20ac, na\u00efve"));
}

// The sample files of another CSV parser in Latin-1 and in UTF-16.
void TestImportManager::csvSamplesInOtherEncodings()
{
    QUENMARK_REQUIRE_SAMPLES();
    const QVector<QStringList> expected{{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", QStringLiteral("\u00a9")}};
    QCOMPARE(XAImportManager::csvRows(sample("csv/csvparser_latin.csv")), expected);
    // Of the UTF-16 file the first two rows are compared cell by cell; the third is only counted.
    const QVector<QStringList> utf16 = XAImportManager::csvRows(sample("csv/csvparser_utf16.csv"));
    QCOMPARE(utf16.size(), 3);
    QCOMPARE(utf16.at(0), expected.at(0));
    QCOMPARE(utf16.at(1), expected.at(1));
}

void TestImportManager::csvTaskColumns()
{
    // Our own twelve columns (also OmniFocus's export): project rows make no
    // task but number the rows below them; Project and Context name a project
    // and a context; the Task ID gives the parent.
    const QByteArray own = "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,"
                           "Flagged,Notes\n"
                           "1,Project,Garden,active,,,,,,,0,\n"
                           "1.1,Action,Buy seeds,,Garden,Shop,2024-03-01,2024-03-05 12:00:00 +0000,,30m,2,"
                           "\"two kinds,\nred\"\n"
                           "1.1.1,action,Compare prices,,Garden,,,,2024-03-02,1.5h,0,\n"
                           "\n"
                           "1.1.2,ACTION,Ask Anna,,Garden,Phone,,,,,x,\n"
                           "2,Action,Call Anna,,,Phone,,,,,0,\n";
    // The levels follow the dots in the Task ID: "2" is level 0, "1.1" level 1 and "1.1.1" level
    // 2. The Type is matched in any case, as the rows with "action" and "ACTION" show, and the
    // blank line makes no record.
    const XAImportManager::Parsed p = XAImportManager::parseCSV(own);
    QVERIFY(p.ok);
    QCOMPARE(titles(p), (QStringList{"1:Buy seeds", "2:Compare prices", "2:Ask Anna", "0:Call Anna"}));
    // Parents are indexes into the records, -1 for none. "Buy seeds" (1.1) is at level 1 yet has
    // no parent, because number 1 is a project row and projects make no record. 1.1.1 and 1.1.2
    // both point to record 0.
    QCOMPARE((QVector<int>{p.records.at(0).parent, p.records.at(1).parent, p.records.at(2).parent,
                           p.records.at(3).parent}),
             (QVector<int>{-1, 0, 0, -1}));
    QCOMPARE(p.records.at(0).project, QStringLiteral("Garden"));
    QCOMPARE(p.records.at(0).context, QStringLiteral("Shop"));
    // A date that already carries a time and an offset is kept as it stands, unlike the plain day
    // further down, which depends on the local time zone.
    QCOMPARE(p.records.at(0).dueDate, QStringLiteral("2024-03-05 12:00:00 +0000"));
    // Flag levels 1 to 3 are kept.
    QCOMPARE(p.records.at(0).flagged, 2);
    // "Ask Anna" has "x" in the Flagged column. A text that is no flag level counts as not flagged
    // and does not make the row fail.
    QCOMPARE(p.records.at(2).flagged, 0);
    QCOMPARE(p.records.at(0).note, QStringLiteral("two kinds,\nred"));
    // Durations are stored in minutes: "30m" gives 30 and "1.5h" gives 90. An empty field gives
    // -1, which keeps "no duration" apart from a duration of zero.
    QCOMPARE(p.records.at(0).durationMinutes, 30);
    QCOMPARE(p.records.at(1).durationMinutes, 90);
    QCOMPARE(p.records.at(3).durationMinutes, -1);
    // The file has no column for a completed state. The filled Completion Date of "Compare prices"
    // is what marks it as done.
    QVERIFY(p.records.at(1).completed);

    // Columns are found by name, in any order and case.
    const QByteArray shuffled = "notes;DUE DATE;name;task id;project\n"
                                "red;2024-03-05;Buy seeds;1;Garden\n"
                                ";;Compare prices;1.1;Garden\n";
    const XAImportManager::Parsed s = XAImportManager::parseCSV(shuffled);
    // This header is separated by semicolons, has no Type column and puts the Task ID fourth. The
    // numbers still give the tree: 1.1 comes out at level 1 with record 0 as its parent.
    QCOMPARE(titles(s), (QStringList{"0:Buy seeds", "1:Compare prices"}));
    QCOMPARE(s.records.at(0).note, QStringLiteral("red"));
    // The expected value is computed, not written out, because a plain day is stored as local
    // midnight in UTC and so differs from zone to zone.
    QCOMPARE(s.records.at(0).dueDate, XAImportManager::storedDateFromText("2024-03-05"));
    QCOMPARE(s.records.at(1).parent, 0);

    // A first row that names no task column is no header: the file is
    // refused, its first row is not imported as a task.
    const XAImportManager::Parsed plain = XAImportManager::parseCSV("Milk;2\r\nBread;1\r\n");
    QVERIFY(!plain.ok);
    QVERIFY(plain.records.isEmpty());
    // UTF-16 with its byte-order mark.
    const XAImportManager::Parsed utf16 = XAImportManager::parseCSV("\xFF\xFE" + QByteArray(
        reinterpret_cast<const char *>(QStringLiteral("Name,b\n1,2\n").utf16()), 2 * 11));
    // The text has 11 characters, so 22 bytes are passed with an explicit length; the zero byte in
    // each Latin letter would end a plain C string early. utf16() gives the byte order of the
    // machine, so the FF FE mark fits on a little-endian one.
    QVERIFY2(utf16.ok, qPrintable(utf16.error));
    QCOMPARE(titles(utf16), QStringList{"0:1"});
}

// Each row names a zone, the text as read from a file and the UTC text to be stored.
void TestImportManager::datesTheClocksSkip_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // The clocks jump from 00:00 to 01:00: the day starts at 01:00 (-03).
    QTest::newRow("Santiago, a day without midnight")
        << QByteArray("America/Santiago") << "2026-09-06" << "2026-09-06 04:00:00 +0000";
    // 00:30 falls into the skipped hour and is moved on by one hour to 01:30 (-03), which is 04:30
    // UTC.
    QTest::newRow("Santiago, midnight with a time")
        << QByteArray("America/Santiago") << "2026-09-06 00:30" << "2026-09-06 04:30:00 +0000";
    // 02:30 does not exist that night in Berlin: it reads as 03:30 (+02).
    QTest::newRow("Berlin, the spring change's hour")
        << QByteArray("Europe/Berlin") << "2026-03-29T02:30:00" << "2026-03-29 01:30:00 +0000";
    // The control case without a clock change: midnight on 30 March is +02 in Berlin, so the
    // stored UTC text shows 22:00 of the day before.
    QTest::newRow("Berlin, an ordinary day")
        << QByteArray("Europe/Berlin") << "2026-03-30" << "2026-03-29 22:00:00 +0000";
}

// A date of a map or CSV file on a day or hour the clocks skip keeps its
// day: it was dropped as no date.
void TestImportManager::datesTheClocksSkip()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // The zone holds for the whole process, so the old one is kept and put back.
    const QByteArray before = qgetenv("TZ");
    TestEnvironment::setTimeZone(zone);
    const QString got = XAImportManager::storedDateFromText(text);
    // The zone is restored before the comparison, because a failing QCOMPARE returns at once and
    // would leave the later tests in the wrong zone. googleTasks() for one expects Berlin.
    TestEnvironment::setTimeZone(before);
    QCOMPARE(got, stored);
}

// In the titles column a list holding just "-" marks a file that must be refused. An empty list
// means a file that is accepted and has no tasks, as in the row "header only".
void TestImportManager::csvHeaders_data()
{
    // Inline texts or a sample file ("@" and its name under the samples).
    QTest::addColumn<QString>("input");
    // "" when the file is refused; otherwise the titles of its tasks.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("unread");
    // Refused: the reason names these (the file's columns and the expected ones).
    QTest::addColumn<QStringList>("reason");
    // The part of the refusal that is the same for each file without a task column: the names that
    // would have been accepted and the full layout. The rows put the file's own columns in front
    // of it.
    const QStringList expected{"\"Name\"", "\"Title\"", "\"Task\"", "Task ID, Type, Name, Status, Project, Context"};

    QTest::newRow("own export") << "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,"
                                   "Duration,Flagged,Notes\n1,Project,Home,,,,,,,,0,\n1.1,Action,Paint,,Home,,,,,,0,\n"
                                << QStringList{"1:Paint"} << 0 << QStringList{} << QStringList{};
    QTest::newRow("omnifocus export")
        << "Task ID,Type,Task,Project,Context,Start Date,Due Date,Completion Date,Duration,Flagged,Notes\n"
           "1,Action,Call,,,,,,,0,\n"
        << QStringList{"0:Call"} << 0 << QStringList{} << QStringList{};
    // Two rows lack a title but only one counts as skipped: ";" is wholly empty and is passed
    // over, while ";Bob" holds a value that gets lost. Title serves as the name column here, and
    // Owner is reported as unread.
    QTest::newRow("title and an unknown column") << "Title;Owner\nShop;Ann\n;\n;Bob\n"
                                                 << QStringList{"0:Shop"} << 1 << QStringList{"Owner"}
                                                 << QStringList{};
    // A header with a task column is enough for the file to be accepted, even with no rows below
    // it.
    QTest::newRow("header only") << "Name,Notes\n" << QStringList{} << 0 << QStringList{} << QStringList{};

    QTest::newRow("a,b") << "@csv/csv-spectrum/csvs/quotes_and_newlines.csv" << QStringList{"-"} << 0
                         << QStringList{} << (QStringList{"\"a\", \"b\""} + expected);
    QTest::newRow("semicolons, quoted header")
        << "@csv/libreoffice_tdf142040.csv" << QStringList{"-"} << 0 << QStringList{}
        << (QStringList{"\"H1\", \"H2\""} + expected);
    QTest::newRow("notes but no task column")
        << "@csv/libreoffice_numberformat.csv" << QStringList{"-"} << 0 << QStringList{}
        << (QStringList{"\"Product\", \"Price\", \"Note\""} + expected);
    // The first row is always taken for the header, so the refusal quotes its data, here a date,
    // as if it were a column name.
    QTest::newRow("no header at all") << "@csv/csvparser_empty-columns.csv" << QStringList{"-"} << 0
                                      << QStringList{} << (QStringList{"\"2007-01-01\""} + expected);
    QTest::newRow("utf-16 without a task column")
        << "@csv/csvparser_utf16.csv" << QStringList{"-"} << 0 << QStringList{}
        << (QStringList{"\"a\", \"b\", \"c\""} + expected);
    // Without any row there are no columns to quote, so the reason is a different one and the
    // expected names are not asked for.
    QTest::newRow("empty file") << "" << QStringList{"-"} << 0 << QStringList{} << QStringList{"no rows"};
}

void TestImportManager::csvHeaders()
{
    QFETCH(QString, input);
    QFETCH(QStringList, titles);
    QFETCH(int, skipped);
    QFETCH(QStringList, unread);
    QFETCH(QStringList, reason);
    QByteArray bytes = input.toUtf8();
    if (input.startsWith(QLatin1Char('@'))) {
        bytes = sample(input.mid(1));
        // A missing sample would give empty bytes, and parseCSV() refuses those too. Without this
        // check a row that expects a refusal would fail later with a misleading reason.
        QVERIFY2(!bytes.isEmpty(), qPrintable(input));
    }
    const XAImportManager::Parsed p = XAImportManager::parseCSV(bytes);
    // For a refused file only the reason counts, so the checks on titles, skipped rows and unread
    // columns are left out by the return below.
    if (titles == QStringList{"-"}) {
        QVERIFY(!p.ok);
        QVERIFY(p.records.isEmpty());
        for (const QString &r : reason)
            QVERIFY2(p.error.contains(r), qPrintable(p.error + " lacks " + r));
        return;
    }
    QVERIFY2(p.ok, qPrintable(p.error));
    // The fetched variable titles hides the helper function of the same name; the leading ::
    // reaches the function.
    QCOMPARE(::titles(p), titles);
    QCOMPARE(p.skipped, skipped);
    QCOMPARE(p.unreadColumns, unread);
}

// A refused file: the user is told why and which columns were expected;
// nothing is written and no reload is asked for.
void TestImportManager::csvRefusalWritesNothing()
{
    const QString path = samples() + QStringLiteral("/csv/csv-spectrum/csvs/quotes_and_newlines.csv");
    // Makes sure that the refusal tested below comes from the content of the file and not from a
    // file that cannot be opened.
    QVERIFY(QFile::exists(path));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    // Gives the number of rows in a table, or -1 when the query fails. The query q is shared by
    // reference, so each call replaces the result of the one before.
    const auto count = [&q](const char *table) {
        return q.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) && q.next() ? q.value(0).toInt()
                                                                                                    : -1;
    };
    // Taken before the import, so that the checks at the end compare with the state of this
    // database and need not assume empty tables.
    const int projects = count("aiprojects"), tasks = count("aiitems"), log = count("aisynclog");
    QStringList shown;
    // Takes the place of the message dialog: it records the first and the third text as
    // "title|message" and answers at once, so the test does not wait for a user.
    XAQMLHelper::setResponder([&shown](const QString &, const QStringList &texts) {
        shown << texts.value(0) + QLatin1Char('|') + texts.value(2);
        return 0;
    });
    XAImportManager manager;
    // Takes the place of the file dialog. The chooser is static and outlives the manager, and it
    // refers to the local path, so it must be cleared before this function ends.
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    // The spy has to be connected before the import starts, or a signal sent during the call would
    // be missed.
    QSignalSpy completed(&manager, &XAImportManager::importCompleted);
    const QString uid = manager.startCSVImport();
    // Both hooks are cleared right after the call and ahead of the checks. A failing check returns
    // at once and would otherwise leave hooks behind that refer to local variables no longer
    // there.
    XAImportManager::setFileChooser({});
    XAQMLHelper::setResponder({});
    QVERIFY(uid.isEmpty());
    QCOMPARE(completed.count(), 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Import failed|")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QStringLiteral("\"a\", \"b\"")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QStringLiteral("column naming the task")), qPrintable(shown.first()));
    // section() from field 1 on gives everything after the first "|", so this is the whole message
    // even if it contains that character itself. The error kept by the manager must equal the one
    // shown.
    QCOMPARE(manager.lastError(), shown.first().section(QLatin1Char('|'), 1));
    QCOMPARE(count("aiprojects"), projects);
    QCOMPARE(count("aiitems"), tasks);
    QCOMPARE(count("aisynclog"), log);
}

// One row without a name is skipped and counted; a column the import does
// not read is named; the summary is what the user is shown at the end.
void TestImportManager::csvSummaryAfterABadRow()
{
    // The folder and the file in it are removed when dir goes out of scope, so dir has to live
    // until the import has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath("errands.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The second row has a note and an owner but no name, so it is the one skipped. The other two
    // give the count of 2.
    f.write("Name,Notes,Owner\nBuy milk,,Ann\n,a note without a task,Bob\nPost letter,stamps,\n");
    // Closing writes out the buffered text; the import opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    XAImportManager manager;
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    const QString uid = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(manager.lastImported(), 2);
    QCOMPARE(manager.lastSkipped(), 1);
    const QString summary = QStringLiteral("2 tasks imported, 1 skipped. Columns not imported: Owner.");
    QCOMPARE(manager.summaryText(), summary);
    QStringList shown;
    // Set only after the import, so the list holds nothing but what showSummary() shows.
    XAQMLHelper::setResponder([&shown](const QString &, const QStringList &texts) {
        shown << texts.value(0) + QLatin1Char('|') + texts.value(2);
        return 1;
    });
    manager.showSummary();
    XAQMLHelper::setResponder({});
    QCOMPARE(shown, QStringList{QStringLiteral("Import finished|") + summary});
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    // The uid returned by the import is that of the project it made, and it selects just the
    // imported tasks. Sorted by id, they come in the order of the file.
    q.prepare("select name from aiitems where aiprojects_uid=? order by id");
    q.addBindValue(uid);
    QVERIFY(q.exec());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QCOMPARE(names, (QStringList{"Buy milk", "Post letter"}));
}

// The format column picks the parser: 0 for mind maps, 1 for MindManager maps and 2 for CSV.
void TestImportManager::damagedInputIsRefused_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mm: not xml") << 0 << QByteArray("not a map <<<");
    // Well-formed XML with a node element in it, but the root is not a map; finding nodes is not
    // enough.
    QTest::newRow("mm: other xml") << 0 << QByteArray("<html><node TEXT='x'/></html>");
    QTest::newRow("mm: empty map") << 0 << QByteArray("<map version='1.0'></map>");
    // These four bytes open a zip entry, so the file looks like a zip at its start but holds no
    // readable archive.
    QTest::newRow("mmap: not a zip") << 1 << QByteArray("PK\x03\x04garbage");
    // A zip keeps its directory at the end, so cutting the file after 5000 bytes loses it although
    // the start is genuine.
    QTest::newRow("mmap: truncated") << 1 << sample("mmap/Test_DOM_MindManager23_mac.mmap").left(5000);
    QTest::newRow("csv: empty") << 2 << QByteArray();
}

void TestImportManager::damagedInputIsRefused()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    const XAImportManager::Parsed p = format == 0   ? XAImportManager::parseMindMap(bytes)
                                      : format == 1 ? XAImportManager::parseMindManagerMap(bytes)
                                                    : XAImportManager::parseCSV(bytes);
    QVERIFY(!p.ok);
    // A refusal must come with a reason, since ok alone would leave nothing to tell the user.
    QVERIFY(!p.error.isEmpty());
}

void TestImportManager::googleTasks()
{
    // The second argument is the title for tasks that come without a list title of their own. The
    // result is one entry per task list, each with its own parse result.
    const auto lists = XAGoogleTasksImportManager::parseTasks(sample("googletasks/tasks.json"), "Google Tasks");
    QCOMPARE(lists.size(), 1);
    // The child follows its parent, one level deeper.
    QCOMPARE(titles(lists.first().parsed), (QStringList{"0:Parent task", "1:Completed child task"}));
    // The due day is local midnight (the tests run in Berlin, summer time).
    QCOMPARE(lists.first().parsed.records.at(0).dueDate, QStringLiteral("2023-04-18 22:00:00 +0000"));
    QVERIFY(lists.first().parsed.records.at(1).completed);
    // A file that holds one single task is still returned as a list with one record.
    const auto single = XAGoogleTasksImportManager::parseTasks(sample("googletasks/task.json"), "Google Tasks");
    QCOMPARE(titles(single.first().parsed), QStringList{"0:Completed task"});
    const auto taskLists = XAGoogleTasksImportManager::parseTasks(sample("googletasks/task_lists.json"), "x");
    QCOMPARE(taskLists.size(), 2);
    QCOMPARE(taskLists.at(1).title, QStringLiteral("My Tasks 2"));
    // Text that is no JSON gives no lists at all, and so no error text either; the caller has to
    // treat an empty result as nothing found.
    QVERIFY(XAGoogleTasksImportManager::parseTasks("{]", "x").isEmpty());
}

// Lists and tasks one level down, in a reply envelope, read as at the top;
// an envelope of something else holds none. A batch reply (an array of
// replies) is read reply by reply; one reply that holds no lists or tasks
// refuses the file, naming it.
void TestImportManager::googleTasksEnvelopes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("lists"); // "title:task|task"
    QTest::addColumn<QString>("refusal");   // a text of the refusal; empty: none
    // Nothing here names its kind: the entries with an items array of their own are read as lists.
    // "Work" has no tasks and is still kept, which gives "Work:" with nothing after the colon.
    QTest::newRow("JSON-RPC result, lists without kind")
        << QByteArray(R"({"jsonrpc": "2.0", "id": 1, "result": {"items": [
               {"title": "Home", "items": [{"id": "a", "title": "Dishes"}, {"id": "b", "title": "Soap", "parent": "a"}]},
               {"title": "Work", "items": []}]}})")
        << QStringList{"Home:0:Dishes|1:Soap", "Work:"} << QString();
    QTest::newRow("result with kinds")
        << QByteArray(R"({"result": {"kind": "tasks#taskLists", "items": [
               {"kind": "tasks#taskList", "title": "Home", "items": [{"id": "a", "title": "Dishes"}]}]}})")
        << QStringList{"Home:0:Dishes"} << QString();
    // Also without kinds, but these entries have no items of their own, so they are read as tasks
    // and put into one list under the title passed in.
    QTest::newRow("data, tasks of one list")
        << QByteArray(R"({"data": {"items": [{"id": "a", "title": "Dishes"}, {"id": "b", "title": "Laundry"}]}})")
        << QStringList{"Google Tasks:0:Dishes|0:Laundry"} << QString();
    QTest::newRow("a single task in a result")
        << QByteArray(R"({"result": {"kind": "tasks#task", "id": "a", "title": "Dishes"}})")
        << QStringList{"Google Tasks:0:Dishes"} << QString();
    QTest::newRow("an envelope of another service") << QByteArray(R"({"result": {"kind": "drive#fileList", "items": []}})")
                                                    << QStringList() << QString();
    // Each reply gives its own list, even when both get the same fallback title. The parent "b" is
    // found within the second reply.
    QTest::newRow("a batch reply: each reply's tasks")
        << QByteArray(R"([{"id": "1", "result": {"kind": "tasks#tasks", "items": [{"id": "a", "title": "Dishes"}]}},
               {"id": "2", "result": {"kind": "tasks#tasks", "items": [{"id": "b", "title": "Laundry"},
               {"id": "c", "title": "Soap", "parent": "b"}]}}])")
        << QStringList{"Google Tasks:0:Dishes", "Google Tasks:0:Laundry|1:Soap"} << QString();
    QTest::newRow("a batch reply of lists and a single task")
        << QByteArray(R"([{"id": "1", "result": {"kind": "tasks#taskLists", "items": [
               {"kind": "tasks#taskList", "title": "Home", "items": [{"id": "a", "title": "Dishes"}]}]}},
               {"id": "2", "result": {"kind": "tasks#task", "id": "b", "title": "Post"}}])")
        << QStringList{"Home:0:Dishes", "Google Tasks:0:Post"} << QString();
    // One bad reply refuses the whole batch: the task of reply 1 is not returned, and a single
    // list without records carries the error. Replies are counted from 1 in the message.
    QTest::newRow("a batch reply with an error reply")
        << QByteArray(R"([{"id": "1", "result": {"kind": "tasks#tasks", "items": [{"id": "a", "title": "Dishes"}]}},
               {"id": "2", "error": {"code": 404, "message": "Not Found"}}])")
        << QStringList{"Google Tasks:"} << "Reply 2 of the file's batch of replies holds no Google Tasks lists or tasks";
    // The same kind of error outside an array gives no list and no refusal text, unlike in a
    // batch.
    QTest::newRow("an error reply") << QByteArray(R"({"jsonrpc": "2.0", "id": 1, "error": {"code": -32600}})")
                                    << QStringList() << QString();
}

void TestImportManager::googleTasksEnvelopes()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, lists);
    QFETCH(QString, refusal);
    QStringList read;
    QStringList errors;
    for (const XAGoogleTasksImportManager::TaskList &list : XAGoogleTasksImportManager::parseTasks(json, "Google Tasks")) {
        // An entry without records ends after the colon, which is how a refused batch and an empty
        // list both appear in the expected texts. The errors collected below tell the two apart.
        read << list.title + QLatin1Char(':') + titles(list.parsed).join(QLatin1Char('|'));
        if (!list.parsed.error.isEmpty())
            errors << list.parsed.error;
    }
    QCOMPARE(read, lists);
    // Without an expected refusal no list may carry an error; with one, exactly one list may.
    if (refusal.isEmpty())
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    else
        QVERIFY2(errors.size() == 1 && errors.first().contains(refusal), qPrintable(errors.join('\n')));
}

void TestImportManager::importWritesOneProjectTree()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("garden.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Task ID,Name,Notes\n1,Buy seeds,red\n1.1,Compare prices,\n2,Water,\n");
    f.close();
    ListQuery listQuery;
    listQuery.uid = "GLOBAL INBOX";
    listQuery.sortOrder = 4;
    // Declared before the manager, which is given its address, so it is destroyed after the
    // manager.
    ActionModel model(QSqlDatabase::database("MASTER"), listQuery);
    XAImportManager manager;
    manager.setActionModel(&model);
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    QSignalSpy completed(&manager, &XAImportManager::importCompleted);
    QSignalSpy progress(&manager, &XAImportManager::importProgress);
    const QString uid = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY(!uid.isEmpty());
    QCOMPARE(completed.count(), 1);
    // The last step reached the total: the progress overlay closes.
    QVERIFY(progress.size() >= 2);
    // The signal carries the steps done and the total, in that order; the two must be equal in the
    // last signal.
    QCOMPARE(progress.last().at(0).toInt(), progress.last().at(1).toInt());
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select name from aiprojects where uid='" + uid + "'") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("CSV Import - garden.csv"));
    // The join looks up the parent task through super_uid. It is a left join with coalesce so that
    // tasks without a parent stay in the result, with an empty name.
    q.prepare("select i.name, coalesce(p.name, '') from aiitems i left join aiitems p on p.uid=i.super_uid "
              "where i.aiprojects_uid=? order by i.id");
    q.addBindValue(uid);
    QVERIFY(q.exec());
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + "<" + q.value(1).toString();
    // Each row reads "task<parent". The Task IDs 1, 1.1 and 2 make "Compare prices" a child of
    // "Buy seeds", while "Water" stands alone.
    QCOMPARE(rows, (QStringList{"Buy seeds<", "Compare prices<Buy seeds", "Water<"}));
    // A cancelled dialog imports nothing.
    XAImportManager::setFileChooser([](const QString &, const QString &) { return QString(); });
    QVERIFY(manager.startCSVImport().isEmpty());
    XAImportManager::setFileChooser({});
}

void TestImportManager::csvWritesProjectsAndContexts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("garden.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Garden appears both as a project row and in the Project column of two tasks, Shop is used
    // twice, and "Call Anna" names no project. The checks below need each of these cases.
    f.write("Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,Flagged,Notes\n"
            "1,Project,Garden,active,,,,,,,0,\n"
            "1.1,Action,Buy seeds,,Garden,Shop,,,,30m,1,\n"
            "1.1.1,Action,Compare prices,,Garden,Shop,,,,,0,\n"
            "2,Action,Call Anna,,,Phone,,,,,0,\n");
    f.close();
    ListQuery listQuery;
    listQuery.uid = "GLOBAL INBOX";
    listQuery.sortOrder = 4;
    ActionModel model(QSqlDatabase::database("MASTER"), listQuery);
    XAImportManager manager;
    manager.setActionModel(&model);
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    const QString root = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY(!root.isEmpty());
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    // One project per name below the imported one; tasks without a project stay in it.
    q.prepare("select name from aiprojects where super_uid=?");
    q.addBindValue(root);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Garden"));
    // A second row would mean that Garden was created again for one of the rows that name it.
    QVERIFY(!q.next());
    // Selects the tasks of the imported project and of the projects directly below it. The root
    // uid is bound twice because each question mark takes its own value.
    q.prepare("select i.name, p.name, coalesce(s.name, ''), coalesce(i.duration, ''), i.flagged from aiitems i "
              "join aiprojects p on p.uid=i.aiprojects_uid left join aiitems s on s.uid=i.super_uid "
              "where p.uid=? or p.super_uid=? order by i.id");
    q.addBindValue(root);
    q.addBindValue(root);
    QVERIFY(q.exec());
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString()}.join('|');
    // The fields are task, project, parent, duration and flag. "30m" is stored as 30, and a
    // missing duration reads as an empty field. "Call Anna" stays in the imported project itself.
    QCOMPARE(rows, (QStringList{"Buy seeds|Garden||30|1", "Compare prices|Garden|Buy seeds||0",
                                "Call Anna|CSV Import - garden.csv|||0"}));
    // Contexts below one context named like the import, linked once per task.
    QVERIFY(q.exec("select c.subject, count(l.itemuid) from aicontexts c left join aiitemcontext l on "
                   "l.contextuid=c.uid where c.super_uid in (select uid from aicontexts where subject='CSV Import - garden.csv') "
                   "group by c.subject order by c.subject"));
    rows.clear();
    while (q.next())
        rows << q.value(0).toString() + ":" + q.value(1).toString();
    QCOMPARE(rows, (QStringList{"Phone:1", "Shop:2"}));
}

QUENMARK_TEST_MAIN(TestImportManager)
#include "tst_importmanager.moc"
