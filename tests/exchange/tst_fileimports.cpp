// The file imports written into a fresh database: maps (samples and made
// ones: floating topics, several top topics, rich notes made safe), CSV
// files (the root project and context, flags, durations, dates), OmniFocus
// exports with their record splitter, links kept as link rows, and the
// change-log and cloud dispatch rows of every write.
#include "RecordingCloudDispatch.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "exchange/XAImportManager.h"

#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "Samples.h"
#include "ZipFixture.h"

namespace {
QByteArray zipWith(const QByteArray &name, const QByteArray &content)
{
    return ZipFixture::oneEntry(name, content);
}

QByteArray mindManagerDocument(const QByteArray &oneTopic)
{
    return "<?xml version='1.0' encoding='UTF-8'?><ap:Map xmlns:ap='http://schemas.mindjet.com/MindManager/"
           "Application/2003'><ap:OneTopic>"
        + oneTopic + "</ap:OneTopic></ap:Map>";
}

QByteArray topic(const QByteArray &text, const QByteArray &inner = QByteArray())
{
    return "<ap:Topic>" + inner + "<ap:Text PlainText='" + text + "'/></ap:Topic>";
}

// A note with what must not stay: a script, a remote image, a script link.
const QByteArray hostileNote =
    "<p>Keep <b>this</b> <a href='javascript:alert(1)'>link text</a> and "
    "<a href='https://example.org/page'>that</a></p><script>alert('x')</script>"
    "<img src='http://tracker.example/pixel.png'/>";

struct Written {
    QString project;
    // "level:name" depth first in row order (level 0 is a top-level task).
    QStringList tasks;
    int htmlNotes = 0;
    QStringList comments;
    QStringList links;
    int logRows = 0;
    int dispatchRows = 0;
};

// What one import wrote below the project uid (its sub-projects included).
Written written(const QString &projectUID)
{
    Written w;
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select name from aiprojects where uid=?");
    q.addBindValue(projectUID);
    if (q.exec() && q.next())
        w.project = q.value(0).toString();
    q.prepare("select uid, coalesce(super_uid, ''), name, coalesce(delegatedto, 0), coalesce(comment, '') "
              "from aiitems where aiprojects_uid=? or aiprojects_uid in (select uid from aiprojects where "
              "super_uid=?) order by id");
    q.addBindValue(projectUID);
    q.addBindValue(projectUID);
    q.exec();
    QHash<QString, int> level;
    QStringList uids;
    while (q.next()) {
        const QString uid = q.value(0).toString();
        const QString super = q.value(1).toString();
        level.insert(uid, super.isEmpty() ? 0 : level.value(super, -100) + 1);
        w.tasks << QString::number(level.value(uid)) + QLatin1Char(':') + q.value(2).toString();
        if (q.value(3).toInt() == 1 && !q.value(4).toString().isEmpty())
            ++w.htmlNotes;
        if (!q.value(4).toString().isEmpty())
            w.comments << q.value(4).toString();
        uids << uid;
    }
    q.prepare("select a.link from aiattachments a join aiitems i on i.uid=a.itemuid where a.att_type='URL' and "
              "(i.aiprojects_uid=? or i.aiprojects_uid in (select uid from aiprojects where super_uid=?)) "
              "order by a.id");
    q.addBindValue(projectUID);
    q.addBindValue(projectUID);
    q.exec();
    while (q.next())
        w.links << q.value(0).toString();
    w.logRows = TestDatabase::rowCount("aisynclog");
    w.dispatchRows = TestDatabase::rowCount("aisyncdispatch");
    return w;
}

QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

int deepest(const QStringList &tasks)
{
    int d = -1;
    for (const QString &t : tasks)
        d = qMax(d, t.section(QLatin1Char(':'), 0, 0).toInt());
    return d + 1;
}
} // namespace

class TestFileImports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mapSamples_data();
    void mapSamples();
    void madeMaps_data();
    void madeMaps();
    void plainRichNotesStayAsWritten_data();
    void plainRichNotesStayAsWritten();
    void csvRootFlagsAndDurations();
    void durations_data();
    void durations();
    void csvDatesInThreeZones_data();
    void csvDatesInThreeZones();
    void linksAreLinkRowsNeverFiles();
    void omniFocusRecords_data();
    void omniFocusRecords();
    void omniFocusImport();
};

void TestFileImports::init()
{
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
}

void TestFileImports::mapSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("project");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("htmlNotes");
    QTest::addColumn<int>("links");
    QTest::newRow("freemind test map") << "mm/freemind_testmap.mm" << "" << 9 << 3 << 1 << 0;
    QTest::newRow("freemind work example") << "mm/freemind_work_example.mm" << "New Mindmap" << 10 << 3 << 0 << 0;
    QTest::newRow("freeplane lists") << "mm/freeplane_ListsTest.mm" << "My ListTest Map" << 37 << 7 << 0 << 0;
    QTest::newRow("freeplane structured") << "mm/freeplane_StructuredMapTest.mm" << "Title of the Map" << 58 << 5
                                          << 0 << 0;
    QTest::newRow("freeplane applications") << "mm/freeplane_freeplaneApplications.mm" << "" << 40 << 6 << 9 << 1;
    QTest::newRow("freeplane functions") << "mm/freeplane_freeplaneFunctions.mm" << "" << 68 << 5 << 37 << 3;
    QTest::newRow("mindmanager 23") << "mmap/Test_DOM_MindManager23_mac.mmap" << "" << 11 << 3 << 2 << 2;
}

// Each sample imports whole: every topic a task, rich notes as HTML with
// delegatedto 1, links as link rows, one change-log and one dispatch row
// per row written.
void TestFileImports::mapSamples()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    QFETCH(QString, project);
    QFETCH(int, tasks);
    QFETCH(int, depth);
    QFETCH(int, htmlNotes);
    QFETCH(int, links);
    RecordingCloudDispatch cloud;
    XAImportManager manager;
    manager.setSyncDispatcher(&cloud);
    const int logBefore = TestDatabase::rowCount("aisynclog");
    const QString path = Samples::path(file);
    const QString uid = file.endsWith(QLatin1String(".mmap")) ? manager.processMindManagerMapFile(path)
                                                              : manager.processMindMapFile(path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    if (!project.isEmpty())
        QCOMPARE(w.project, project);
    QVERIFY(!w.project.isEmpty());
    QCOMPARE(w.tasks.size(), tasks);
    QCOMPARE(deepest(w.tasks), depth);
    QCOMPARE(w.htmlNotes, htmlNotes);
    QCOMPARE(w.links.size(), links);
    const int rows = 1 + tasks + links;
    QCOMPARE(w.logRows - logBefore, rows);
    QCOMPARE(cloud.calls.size(), rows);
    QCOMPARE(w.dispatchRows, rows);
    QCOMPARE(cloud.calls.first(), (RecordingCloudDispatch::Call{"INSERT", "aiprojects", uid}));
}

void TestFileImports::madeMaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("tasks");

    // Floating topics of the central topic are top-level tasks; those of
    // any other topic (and their own floating topics) hang under it.
    const QByteArray floating = topic(
        "Centre",
        "<ap:SubTopics>" + topic("A", "<ap:FloatingTopics>" + topic("A float", "<ap:FloatingTopics>"
                                                                                  + topic("A float float")
                                                                                  + "</ap:FloatingTopics>")
                                     + "</ap:FloatingTopics>")
            + "</ap:SubTopics><ap:FloatingTopics>" + topic("Loose", "<ap:SubTopics>" + topic("Loose child")
                                                                      + "</ap:SubTopics>")
            + "</ap:FloatingTopics>");
    QTest::newRow("mmap: floating topics")
        << "float.mmap" << zipWith("Document.xml", mindManagerDocument(floating)) << "Centre"
        << QStringList{"0:A", "1:A float", "2:A float float", "0:Loose", "1:Loose child"};
    QTest::newRow("mmap: a second top topic")
        << "two.mmap"
        << zipWith("Document.xml", mindManagerDocument(topic("One", "<ap:SubTopics>" + topic("One child")
                                                                      + "</ap:SubTopics>")
                                                       + topic("Two", "<ap:SubTopics>" + topic("Two child")
                                                                          + "</ap:SubTopics>")))
        << "One" << QStringList{"0:One child", "0:Two", "1:Two child"};
    QTest::newRow("mmap: a hostile rich note")
        << "note.mmap"
        << zipWith("Document.xml",
                   mindManagerDocument(topic(
                       "Centre", "<ap:SubTopics>"
                           + topic("Noted", "<ap:NotesGroup><ap:NotesXhtmlData PreviewPlainText='plain'>"
                                            "<html xmlns='http://www.w3.org/1999/xhtml'>"
                                       + hostileNote + "</html></ap:NotesXhtmlData></ap:NotesGroup>")
                           + "</ap:SubTopics>")))
        << "Centre" << QStringList{"0:Noted"};
    QTest::newRow("mm: a second top node")
        << "two.mm"
        << QByteArray("<map><node TEXT='One'><node TEXT='One child'/></node>"
                      "<node TEXT='Two'><node TEXT='Two child'><node TEXT='deep'/></node></node></map>")
        << "One" << QStringList{"0:One child", "0:Two", "1:Two child", "2:deep"};
    QTest::newRow("mm: a hostile rich note")
        << "note.mm"
        << "<map><node TEXT='Root'><node TEXT='Noted'><richcontent TYPE='NOTE'><html><body>" + hostileNote
            + "</body></html></richcontent></node></node></map>"
        << "Root" << QStringList{"0:Noted"};
    QTest::newRow("mm: a plain note and hostile details")
        << "notes.mm"
        << "<map><node TEXT='Root'><node TEXT='Noted'><richcontent TYPE='NOTE'><html><body><p>plain</p></body>"
           "</html></richcontent><richcontent TYPE='DETAILS'><html><body>" + hostileNote
            + "</body></html></richcontent></node></node></map>"
        << "Root" << QStringList{"0:Noted"};
}

// A rich note of nothing but formatting (the common case) is stored as the
// map writes it, without the rich-text parse; a note of nothing but markup
// is none.
void TestFileImports::plainRichNotesStayAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("comments");
    const QByteArray plain = "<p>A <b>note</b> with <a href=\"https://example.org\">a link</a></p>";
    QTest::newRow("mm") << "plain.mm"
                        << "<map><node TEXT='Root'><node TEXT='Noted'><richcontent TYPE='NOTE'><html><body>" + plain
                               + "</body></html></richcontent></node><node TEXT='Bare'><richcontent TYPE='NOTE'>"
                                 "<html><body><p> </p></body></html></richcontent></node></node></map>"
                        << QStringList{"<html><body>" + plain + "</body></html>"};
    QTest::newRow("mmap")
        << "plain.mmap"
        << zipWith("Document.xml",
                   mindManagerDocument(topic(
                       "Centre", "<ap:SubTopics>"
                           + topic("Noted", "<ap:NotesGroup><ap:NotesXhtmlData PreviewPlainText='A note'>"
                                            "<html xmlns='http://www.w3.org/1999/xhtml'>"
                                       + plain + "</html></ap:NotesXhtmlData></ap:NotesGroup>")
                           + "</ap:SubTopics>")))
        << QStringList{QString::fromUtf8(plain)};
}

void TestFileImports::plainRichNotesStayAsWritten()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, comments);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, bytes);
    XAImportManager manager;
    const QString uid = name.endsWith(QLatin1String(".mmap")) ? manager.processMindManagerMapFile(path)
                                                              : manager.processMindMapFile(path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    QCOMPARE(w.comments, comments);
    QCOMPARE(w.htmlNotes, comments.size());
}

void TestFileImports::madeMaps()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, project);
    QFETCH(QStringList, tasks);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, bytes);
    XAImportManager manager;
    const QString uid = name.endsWith(QLatin1String(".mmap")) ? manager.processMindManagerMapFile(path)
                                                              : manager.processMindMapFile(path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    QCOMPARE(w.project, project);
    QCOMPARE(w.tasks, tasks);
    if (!name.startsWith(QLatin1String("note")))
        return;
    // (With a hostile part anywhere, the whole note goes through the
    // rich-text sanitiser.)
    // The note stays rich text with its safe parts; the script, the remote
    // image and the script link are gone (the link's text stays).
    QCOMPARE(w.htmlNotes, 1);
    const QString note = w.comments.value(0);
    for (const char *kept : {"font-weight:600;\">this</span>", "link text", "href=\"https://example.org/page\""})
        QVERIFY2(note.contains(QLatin1String(kept)), qPrintable(note));
    for (const char *gone : {"script", "alert", "javascript", "tracker.example", "<img"})
        QVERIFY2(!note.contains(QLatin1String(gone), Qt::CaseInsensitive), qPrintable(note));
}

// "CSV Import - " and the file's name for the root project and the root
// context (made also without contexts); flags 0 to 3 kept; durations.
void TestFileImports::csvRootFlagsAndDurations()
{
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "errands.csv",
        "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,Flagged,Notes\n"
        "1,Action,none,,,,,,,2d,0,\n"
        "2,Action,flagged,,,,,,,1h30m,1,\n"
        "3,Action,urgent,,,,,,,45m,2,\n"
        "4,Action,urgent and important,,,,,,,1.5h,3,\n"
        "5,Action,odd flag,,,,,,,,7,\n");
    RecordingCloudDispatch cloud;
    XAImportManager manager;
    manager.setSyncDispatcher(&cloud);
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    QSignalSpy completed(&manager, &XAImportManager::importCompleted);
    const QString root = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(TestDatabase::scalar("select name from aiprojects where uid=?", {root}).toString(),
             QStringLiteral("CSV Import - errands.csv"));
    QCOMPARE(TestDatabase::scalar("select count(*) from aicontexts where subject=? and coalesce(super_uid,'')=''",
                                  {QStringLiteral("CSV Import - errands.csv")})
                 .toInt(),
             1);
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select name, coalesce(flagged, 0), coalesce(duration, '') from aiitems where aiprojects_uid=? "
              "order by id");
    q.addBindValue(root);
    QVERIFY(q.exec());
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
    QCOMPARE(rows, (QStringList{"none|0|2880", "flagged|1|90", "urgent|2|45", "urgent and important|3|90",
                                "odd flag|1|"}));
    // project, context, five tasks: each with its change-log and dispatch row.
    QCOMPARE(cloud.calls.size(), 7);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 7);
    QCOMPARE(cloud.calls.at(1).table, QStringLiteral("aicontexts"));
}

void TestFileImports::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("plain minutes") << "30" << 30;
    QTest::newRow("m") << "30m" << 30;
    QTest::newRow("h") << "2h" << 120;
    QTest::newRow("decimal h") << "1.5h" << 90;
    QTest::newRow("decimal comma") << "1,5h" << 90;
    QTest::newRow("d") << "2d" << 2880;
    QTest::newRow("h and m") << "1h30m" << 90;
    QTest::newRow("d and h, spaced, upper case") << "1D 2H" << 1560;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("words") << "soon" << -1;
    QTest::newRow("negative") << "-5m" << -1;
    QTest::newRow("number after a unit") << "1h30" << -1;
    QTest::newRow("unknown unit") << "3w" << -1;
}

void TestFileImports::durations()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(XAImportManager::durationMinutesFromText(text), minutes);
}

void TestFileImports::csvDatesInThreeZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("stored");
    // A date without zone is that day's local midnight; with a zone it is
    // that moment.
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << "2024-03-04 23:00:00 +0000";
    QTest::newRow("New York") << QByteArray("America/New_York") << "2024-03-05 05:00:00 +0000";
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << "2024-03-04 15:00:00 +0000";
}

void TestFileImports::csvDatesInThreeZones()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, stored);
    const QByteArray before = qgetenv("TZ");
    TestEnvironment::setTimeZone(zone);
    const XAImportManager::Parsed p = XAImportManager::parseCSV(
        "Name,Start Date,Due Date\nA,2024-03-05,2024-03-05 12:00:00 +0000\n");
    TestEnvironment::setTimeZone(before);
    QVERIFY(p.ok);
    QCOMPARE(p.records.value(0).startDate, stored);
    QCOMPARE(p.records.value(0).dueDate, QStringLiteral("2024-03-05 12:00:00 +0000"));
}

// A link names a file or a missing place: it is stored as a link row, the
// file is never read (it would land in the database) and nothing waits.
void TestFileImports::linksAreLinkRowsNeverFiles()
{
    QTemporaryDir dir;
    const QString secret = writeFile(dir, "id_rsa", "PRIVATE KEY MATERIAL");
    const QString secretUrl = QUrl::fromLocalFile(secret).toString();
    const QString missing = QStringLiteral("file:///nonexistent/place/report.pdf");
    QStringList rows{"Name,URL"};
    rows << "secret," + secretUrl;
    for (int i = 0; i < 20; ++i)
        rows << QStringLiteral("missing %1,%2").arg(i).arg(missing);
    const QString csv = writeFile(dir, "links.csv", rows.join('\n').toUtf8());
    const QString mm = writeFile(dir, "links.mm",
                                 "<map><node TEXT='r'><node TEXT='secret' LINK='" + secretUrl.toUtf8()
                                     + "'/></node></map>");
    XAImportManager manager;
    for (const QString &path : {csv, mm}) {
        const QString uid =
            path.endsWith(QLatin1String(".csv")) ? manager.processCSVFile(path) : manager.processMindMapFile(path);
        QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
        const Written w = written(uid);
        QCOMPARE(w.links.value(0), secretUrl);
        QCOMPARE(w.links.size(), path.endsWith(QLatin1String(".csv")) ? 21 : 1);
    }
    QCOMPARE(TestDatabase::scalar("select count(*) from aiattachments where att_type<>'URL'").toInt(), 0);
    QCOMPARE(TestDatabase::scalar("select count(*) from aiattachments where cast(coalesce(attachment, '') as text) "
                                  "like '%PRIVATE KEY%'")
                 .toInt(),
             0);
}

void TestFileImports::omniFocusRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records"); // fields joined by "|", records in order
    QTest::newRow("quoted comma and line break") << "a,\"b,\nc\",d\nx" << QStringList{"a|b,\nc|d", "x"};
    QTest::newRow("doubled quotes inside quotes") << "\"say \"\"hi\"\", ok\",2\n"
                                                  << QStringList{"say \"hi\", ok|2"};
    QTest::newRow("empty quoted field") << "a,\"\",c\n" << QStringList{"a||c"};
    QTest::newRow("two line feeds end one record") << "a\n\nb\n" << QStringList{"a", "b"};
    QTest::newRow("a third line feed is an empty record") << "a\n\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("form feed ends a record") << "a,b\fc,d\f" << QStringList{"a|b", "c|d"};
    QTest::newRow("carriage return is a character") << "a,b\r\nc\r\n" << QStringList{"a|b\r", "c\r"};
    QTest::newRow("no line break at the end") << "a,b,c" << QStringList{"a|b|c"};
}

void TestFileImports::omniFocusRecords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    int position = 0;
    QStringList read;
    while (position < text.size()) {
        const int before = position;
        read << XAImportManager::processCSVRecord(&text, &position).join(QLatin1Char('|'));
        QVERIFY(position > before);
    }
    QCOMPARE(read, records);
}

// A made OmniFocus export: eleven columns, form feeds and CR LF ending
// records, imported through the slot nothing in the menus calls.
void TestFileImports::omniFocusImport()
{
    QTemporaryDir dir;
    const QByteArray header =
        "Task ID,Type,Task,Project,Context,Start Date,Due Date,Completion Date,Duration,Flagged,Notes\r\n";
    const QString path = writeFile(dir, "OmniFocus.csv",
                                   header + "1,Project,Garden,,,,,,,0,\r\n"
                                            "1.1,Action,Buy seeds,Garden,Shop,,2024-03-05,,30m,3,\"red, and\nwhite\"\f"
                                            "1.1.1,Action,Compare prices,Garden,,,,,2h,0,\r\n"
                                            "2,Action,Call Anna,,Phone,,,,,1,note\r\n");
    XAImportManager manager;
    XAImportManager::setFileChooser([&](const QString &, const QString &filter) {
        return filter.contains(QLatin1String("OmniFocus")) ? path : QString();
    });
    QSignalSpy completed(&manager, &XAImportManager::importCompleted);
    const QString root = manager.startOmniFocusCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(completed.count(), 1);
    const Written w = written(root);
    QCOMPARE(w.project, QStringLiteral("CSV Import - OmniFocus.csv"));
    QCOMPARE(w.tasks, (QStringList{"0:Buy seeds", "1:Compare prices", "0:Call Anna"}));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select flagged, duration, comment from aiitems where name='Buy seeds'") && q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(q.value(1).toString(), QStringLiteral("30"));
    QVERIFY2(q.value(2).toString().contains(QLatin1String("red, and")), qPrintable(q.value(2).toString()));
    QCOMPARE(TestDatabase::scalar("select count(*) from aicontexts where super_uid=(select uid from aicontexts "
                                  "where subject='CSV Import - OmniFocus.csv')")
                 .toInt(),
             2);
    // Another header is refused: nothing written, no signal.
    const int projects = TestDatabase::rowCount("aiprojects");
    const QString other = writeFile(dir, "other.csv",
                                    "Task ID,Type,Name,Project,Context,Start,Due,Done,Duration,Flagged,Notes\n"
                                    "1,Action,x,,,,,,,0,\n");
    QVERIFY(manager.processOmniFocusCSVFile(other).isEmpty());
    QVERIFY2(manager.lastError().contains(QLatin1String("OmniFocus")), qPrintable(manager.lastError()));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
    QCOMPARE(completed.count(), 1);
}

QUENMARK_TEST_MAIN(TestFileImports)
#include "tst_fileimports.moc"
