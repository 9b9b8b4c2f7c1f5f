// Hostile input for every import reader: documents nested far deeper than
// any person makes, archives that inflate to the size limit, parents that
// run in circles and counts beyond the caps. Each reader refuses with a
// reason or gives a bounded result; none may take the process down. Every
// input is generated here.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "ZipFixture.h"

#include "core/XACancellation.h"
#include "core/XAXmlLimits.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAImportManager.h"
#include "exchange/XAImportWriter.h"
#include "platform/XADropMimeNormalizer.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray repeated(const QByteArray &part, int times)
{
    QByteArray out;
    out.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// "<open>" x depth, then "<close>" x depth.
QByteArray nested(const QByteArray &head, const QByteArray &open, const QByteArray &close, int depth,
                  const QByteArray &tail)
{
    return head + repeated(open, depth) + repeated(close, depth) + tail;
}

QByteArray deepMindMap(int depth)
{
    return nested("<map>", "<node TEXT='x'>", "</node>", depth, "</map>");
}

QByteArray mindManagerDocument(const QByteArray &topics)
{
    return "<?xml version='1.0'?><ap:Map xmlns:ap='http://schemas.mindjet.com/MindManager/Application/2003'>"
           "<ap:OneTopic><ap:Topic><ap:Text PlainText='Root'/><ap:SubTopics>"
        + topics + "</ap:SubTopics></ap:Topic></ap:OneTopic></ap:Map>";
}

// " a0='' a1='' ..." : count attributes of empty values.
QByteArray attributes(int count)
{
    QByteArray out;
    out.reserve(count * 10);
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=''";
    return out;
}

// A mind map whose one task has the given markup after its TEXT attribute.
QByteArray mindMapWithTask(const QByteArray &markup, const QByteArray &prolog = QByteArray())
{
    return prolog + "<map><node TEXT='Root'><node TEXT='Task'" + markup + "/></node></map>";
}

// A map of many tasks, each with 63 attributes besides its TEXT: as wide as
// a map may be, and a few seconds to read.
QByteArray wideMindMap(int tasks)
{
    const QByteArray task = "<node TEXT='t'" + attributes(63) + "/>";
    QByteArray out = "<map><node TEXT='Wide'>";
    out.reserve(task.size() * tasks + 64);
    for (int i = 0; i < tasks; ++i)
        out += task;
    return out + "</node></map>";
}

QByteArray zipWith(const QByteArray &name, const QByteArray &content)
{
    return ZipFixture::oneEntry(name, content);
}

QByteArray googleTasks(const QStringList &entries)
{
    return "{\"kind\":\"tasks#tasks\",\"items\":[" + entries.join(QLatin1Char(',')).toUtf8() + "]}";
}

QString task(const QString &id, const QString &parent, const QString &position = QStringLiteral("0"))
{
    return QStringLiteral("{\"id\":\"%1\",\"title\":\"T%1\",\"parent\":\"%2\",\"position\":\"%3\"}")
        .arg(id, parent, position);
}

QStringList levelsAndTitles(const XAImportManager::Parsed &p)
{
    QStringList out;
    for (const auto &r : p.records)
        out << QString::number(r.level) + QLatin1Char(':') + r.title;
    return out;
}

enum Reader { MindMap, MindManagerDocument, MindManagerMap, Csv, GoogleTasks, XmlCheck };

XAImportManager::Parsed parseWith(int reader, const QByteArray &bytes)
{
    switch (reader) {
    case MindMap:
        return XAImportManager::parseMindMap(bytes);
    case MindManagerDocument:
        return XAImportManager::parseMindManagerDocument(bytes);
    case MindManagerMap:
        return XAImportManager::parseMindManagerMap(bytes);
    case Csv:
        return XAImportManager::parseCSV(bytes);
    case GoogleTasks: {
        const auto lists = XAGoogleTasksImportManager::parseTasks(bytes, QStringLiteral("Tasks"));
        XAImportManager::Parsed p;
        if (lists.isEmpty()) {
            p.error = QStringLiteral("no lists");
            return p;
        }
        return lists.first().parsed;
    }
    default: {
        XAImportManager::Parsed p;
        p.ok = XAXmlLimits::check(bytes, &p.error);
        return p;
    }
    }
}
} // namespace

class TestImportLimits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hostileInput_data();
    void hostileInput();
    void xmlLimitsCountDepthAndElements();
    void googleTaskCirclesAreCutAtTheirFirstTask();
    void csvParentsFollowTheLatestRowOfAnId();
    void dropOfManyBrowserLinksIsCapped();
    void cancelledWriteStoresNothing();
    void importRunsOnAWorkerAndCountsItsTasks();
    void parseCoresStopOnCancel_data();
    void parseCoresStopOnCancel();
    void cancelStopsTheImportOfAWideMap_data();
    void cancelStopsTheImportOfAWideMap();
};

void TestImportLimits::init()
{
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
}

void TestImportLimits::hostileInput_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QByteArray>("bytes");
    // A refusal names this text; an empty one expects a bounded result.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("maxRecords");

    const QString tooDeep = QStringLiteral("deeper than 256");
    const QString tooMany = QStringLiteral("more than 500000");
    QTest::newRow("xml: nested 50,000 deep") << int(XmlCheck) << nested("", "<a>", "</a>", 50000, "") << tooDeep << 0;
    QTest::newRow("xml: unclosed 50,000 deep") << int(XmlCheck) << repeated("<a>", 50000) << tooDeep << 0;
    QTest::newRow("xml: not well-formed") << int(XmlCheck) << QByteArray("<a><b></a>") << "not well-formed" << 0;
    QTest::newRow("xml: empty") << int(XmlCheck) << QByteArray() << "not well-formed" << 0;

    QTest::newRow("mm: nodes nested 50,000 deep") << int(MindMap) << deepMindMap(50000) << tooDeep << 0;
    QTest::newRow("mm: nodes nested 200,000 deep") << int(MindMap) << deepMindMap(200000) << tooDeep << 0;
    QTest::newRow("mm: 10 MB of nested div in a note")
        << int(MindMap)
        << "<map><node TEXT='a'><node TEXT='b'><richcontent TYPE='NOTE'><html><body>"
               + repeated("<div>", 2000000) + "</body></html></richcontent></node></node></map>"
        << tooDeep << 0;
    QTest::newRow("mm: 250 levels stay within the limit") << int(MindMap) << deepMindMap(250) << QString() << 249;
    QTest::newRow("mm: more nodes than the cap")
        << int(MindMap) << "<map><node TEXT='r'>" + repeated("<node/>", 500001) + "</node></map>" << tooMany << 0;

    QTest::newRow("mmap document: topics nested 20,000 deep")
        << int(MindManagerDocument)
        << mindManagerDocument(nested("", "<ap:Topic><ap:SubTopics>", "</ap:SubTopics></ap:Topic>", 20000, ""))
        << tooDeep << 0;
    // 64 MiB of topics in a small archive: refused at the cap on tasks,
    // without building a tree of the whole document.
    QTest::newRow("mmap: archive inflating to the size limit")
        << int(MindManagerMap)
        << zipWith("Document.xml",
                   mindManagerDocument(repeated("<ap:Topic/>", (XAImportManager::maxFileBytes - 400) / 11)))
        << tooMany << 0;
    QTest::newRow("mmap: archive inflating past the size limit")
        << int(MindManagerMap) << zipWith("Document.xml", QByteArray(XAImportManager::maxFileBytes + 1, ' '))
        << "unpacks to more than" << 0;
    QTest::newRow("mmap: nested 20,000 deep in an archive")
        << int(MindManagerMap)
        << zipWith("Document.xml", mindManagerDocument(nested("", "<ap:Topic><ap:SubTopics>",
                                                              "</ap:SubTopics></ap:Topic>", 20000, "")))
        << tooDeep << 0;

    // Wide markup: counted in the raw text before the stream reader, whose
    // time grows with the square of an element's attributes (a million took
    // about two hours).
    const QString tooWide = QStringLiteral("more than 64 attributes");
    QTest::newRow("xml: 64 attributes") << int(XmlCheck) << "<a" + attributes(64) + "/>" << QString() << 0;
    QTest::newRow("xml: 65 attributes") << int(XmlCheck) << "<a" + attributes(65) + "/>" << tooWide << 0;
    QTest::newRow("mm: a task of 64 attributes") << int(MindMap) << mindMapWithTask(attributes(63)) << QString() << 1;
    QTest::newRow("mm: a task of 65 attributes") << int(MindMap) << mindMapWithTask(attributes(64)) << tooWide << 0;
    QTest::newRow("mm: a task of a million attributes")
        << int(MindMap) << mindMapWithTask(attributes(1000000)) << tooWide << 0;
    QTest::newRow("mm: attributes in a value's quotes are none")
        << int(MindMap) << mindMapWithTask(" NOTE=\"" + attributes(1000) + "\"") << QString() << 1;
    // The defaults a document type declares are added to every element.
    QByteArray defaults = "<!DOCTYPE map [<!ATTLIST node";
    for (int i = 0; i < 64; ++i)
        defaults += " d" + QByteArray::number(i) + " CDATA 'v'";
    QTest::newRow("mm: 64 declared defaults and a TEXT")
        << int(MindMap) << mindMapWithTask(QByteArray(), defaults + ">]>") << tooWide << 0;
    QTest::newRow("mm: an entity of a few bytes for a long title")
        << int(MindMap)
        << "<!DOCTYPE map [<!ENTITY e '" + QByteArray(4000, 'x') + "'>]><map><node TEXT='Root'><node TEXT='"
               + repeated("&e;", 16000) + "'/></node></map>"
        << QStringLiteral("declares an entity") << 0;
    QTest::newRow("mm: an attribute of more than 16 MiB")
        << int(MindMap) << mindMapWithTask(" NOTE='" + QByteArray(16 * 1024 * 1024 + 1, 'n') + "'")
        << QStringLiteral("longer than 16777216 characters") << 0;
    QByteArray namespaces = "<map>";
    for (int i = 0; i < 65; ++i)
        namespaces += "<x xmlns:n" + QByteArray::number(i) + "='urn:" + QByteArray::number(i) + "'>";
    QTest::newRow("mm: 65 namespace declarations in effect")
        << int(MindMap) << namespaces << QStringLiteral("More than 64 namespace declarations") << 0;
    // A declaration goes out of effect when its element closes: notes that
    // each declare the XHTML namespace, more of them than the limit, are
    // read.
    QTest::newRow("mm: 100 notes each declaring the XHTML namespace")
        << int(MindMap)
        << "<map version='1.0.1'><node TEXT='Root'>"
               + repeated("<node TEXT='t'><richcontent TYPE='NOTE'><html xmlns='http://www.w3.org/1999/xhtml'><head/>"
                          "<body><p>n</p></body></html></richcontent></node>",
                          100)
               + "</node></map>"
        << QString() << 100;
    QTest::newRow("mmap document: 100 notes each declaring the XHTML namespace")
        << int(MindManagerDocument)
        << mindManagerDocument(repeated("<ap:Topic><ap:Text PlainText='t'/><ap:NotesGroup><ap:NotesXhtmlData>"
                                        "<xhtml:html xmlns:xhtml='http://www.w3.org/1999/xhtml'><xhtml:p>n</xhtml:p>"
                                        "</xhtml:html></ap:NotesXhtmlData></ap:NotesGroup></ap:Topic>",
                                        100))
        << QString() << 100;
    // The same in UTF-16, as a byte-order mark tells the reader.
    const QString wide = QString::fromUtf8(mindMapWithTask(attributes(1000)));
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    QTest::newRow("mm: 1,000 attributes in UTF-16") << int(MindMap) << utf16 << tooWide << 0;
    QTest::newRow("mmap document: a topic of 100,000 attributes")
        << int(MindManagerDocument) << mindManagerDocument("<ap:Topic" + attributes(100000) + "/>") << tooWide << 0;
    QTest::newRow("mmap: a topic of 100,000 attributes in an archive")
        << int(MindManagerMap) << zipWith("Document.xml", mindManagerDocument("<ap:Topic" + attributes(100000) + "/>"))
        << tooWide << 0;

    QByteArray chain = "Task ID,Name\n";
    QByteArray id = "1";
    for (int i = 0; i < 300; ++i) {
        chain += id + ",t\n";
        id += ".1";
    }
    QTest::newRow("csv: Task IDs nested 300 deep") << int(Csv) << chain << QStringLiteral("deeper than 256") << 0;
    QTest::newRow("csv: more rows than the cap") << int(Csv) << "Name\n" + repeated("x\n", 500001) << tooMany << 0;

    QStringList deep;
    for (int i = 0; i < 30000; ++i)
        deep << task(QString::number(i), i ? QString::number(i - 1) : QString());
    QTest::newRow("google: parent chain 30,000 deep") << int(GoogleTasks) << googleTasks(deep) << tooDeep << 0;
    QStringList deepReversed = deep;
    std::reverse(deepReversed.begin(), deepReversed.end());
    QTest::newRow("google: chain listed children first")
        << int(GoogleTasks) << googleTasks(deepReversed) << tooDeep << 0;
    QStringList ring;
    for (int i = 0; i < 30000; ++i)
        ring << task(QString::number(i), QString::number((i + 1) % 30000));
    // One circle of 30,000: cut once, then a chain as deep as the circle.
    QTest::newRow("google: circle of 30,000") << int(GoogleTasks) << googleTasks(ring) << tooDeep << 0;
    QStringList many;
    for (int i = 0; i < 500001; ++i)
        many << QStringLiteral("{\"id\":\"%1\"}").arg(i);
    QTest::newRow("google: more tasks than the cap") << int(GoogleTasks) << googleTasks(many) << tooMany << 0;
    // The cap holds for the lists of an export together.
    QStringList half;
    for (int i = 0; i < XAImportManager::maxRecords / 2 + 1; ++i)
        half << QStringLiteral("{\"id\":\"%1\"}").arg(i);
    const QByteArray list = "{\"title\":\"L\",\"items\":[" + half.join(QLatin1Char(',')).toUtf8() + "]}";
    QTest::newRow("google: two lists holding together more than the cap")
        << int(GoogleTasks) << "{\"kind\":\"tasks#taskLists\",\"items\":[" + list + "," + list + "]}" << tooMany << 0;
    // A batch reply: the cap holds for its replies together.
    const QByteArray reply = "{\"id\":\"r\",\"result\":{\"kind\":\"tasks#tasks\",\"items\":["
        + half.join(QLatin1Char(',')).toUtf8() + "]}}";
    QTest::newRow("google: a batch of replies holding together more than the cap")
        << int(GoogleTasks) << "[" + reply + "," + reply + "]" << tooMany << 0;
    QTest::newRow("google: more lists than the cap")
        << int(GoogleTasks)
        << "{\"kind\":\"tasks#taskLists\",\"items\":[" + repeated("{},", 500000) + "{}]}" << tooMany << 0;
    // Qt's reader would keep every object a repeated name replaces.
    const QString twice = QStringLiteral("names a field twice");
    QTest::newRow("google: a name twice in one task")
        << int(GoogleTasks) << googleTasks({R"({"id":"a","links":[{}],"links":"","title":"x"})"}) << twice << 0;
    QStringList repeating;
    for (int i = 0; i < 100000; ++i)
        repeating << QStringLiteral(R"({"id":"%1","notes":[1],"notes":1})").arg(i);
    QTest::newRow("google: a name twice in each of 100,000 tasks")
        << int(GoogleTasks) << googleTasks(repeating) << twice << 0;
}

void TestImportLimits::hostileInput()
{
    QFETCH(int, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, maxRecords);
    const XAImportManager::Parsed p = parseWith(reader, bytes);
    if (reason.isEmpty()) {
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.records.size(), maxRecords);
    } else {
        QVERIFY(!p.ok);
        QVERIFY2(p.error.contains(reason), qPrintable(p.error));
        QVERIFY(p.records.isEmpty());
    }
}

void TestImportLimits::xmlLimitsCountDepthAndElements()
{
    QString reason;
    QVERIFY2(XAXmlLimits::check("<a><b/><b><c/></b></a>", &reason, 3, 4), qPrintable(reason));
    QVERIFY(!XAXmlLimits::check("<a><b/><b><c/></b></a>", &reason, 2, 4));
    QVERIFY2(reason.contains("deeper than 2"), qPrintable(reason));
    QVERIFY(!XAXmlLimits::check("<a><b/><b><c/></b></a>", &reason, 3, 3));
    QVERIFY2(reason.contains("more than 3 elements"), qPrintable(reason));
    // The limit holds however the document is cut: the stream reader
    // stops at the first element beyond it.
    QVERIFY(!XAXmlLimits::check(repeated("<a>", 257), &reason));
    QVERIFY(reason.contains("deeper than 256"));
    QVERIFY(!XAXmlLimits::check("just text", &reason));
}

void TestImportLimits::googleTaskCirclesAreCutAtTheirFirstTask()
{
    // a <-> b run in a circle, c is its own parent, d hangs below b, e is
    // deleted: every live task is imported, the circle cut at a (first in
    // the file), c at the top level.
    const QByteArray json = googleTasks({task("a", "b", "1"), task("b", "a", "2"), task("c", "c", "3"),
                                         task("d", "b", "4"),
                                         "{\"id\":\"e\",\"title\":\"Te\",\"deleted\":true}"});
    const auto lists = XAGoogleTasksImportManager::parseTasks(json, "Tasks");
    QCOMPARE(lists.size(), 1);
    const XAImportManager::Parsed &p = lists.first().parsed;
    QVERIFY(p.ok);
    QCOMPARE(levelsAndTitles(p), (QStringList{"0:Ta", "1:Tb", "2:Td", "0:Tc"}));
    QCOMPARE(p.cyclesCut, 2);
    QCOMPARE(p.skipped, 1);
}

void TestImportLimits::csvParentsFollowTheLatestRowOfAnId()
{
    // Parents are found by the Task ID's latest row; a project row's ID
    // names no task, so its children stand at the top.
    const XAImportManager::Parsed p = XAImportManager::parseCSV("Task ID,Type,Name\n"
                                                                "1,Action,first one\n"
                                                                "1.1,Action,below first\n"
                                                                "1,Action,second one\n"
                                                                "1.1,Action,below second\n"
                                                                "1.1.1,Action,deepest\n"
                                                                "2,Project,list\n"
                                                                "2.1,Action,in list\n");
    QVERIFY(p.ok);
    QVector<int> parents;
    for (const auto &r : p.records)
        parents << r.parent;
    QCOMPARE(parents, (QVector<int>{-1, 0, -1, 2, 3, -1}));
}

void TestImportLimits::dropOfManyBrowserLinksIsCapped()
{
    QByteArray moz;
    for (int i = 0; i < 100000; ++i)
        moz += QStringLiteral("https://example.org/%1\nPage %1\n").arg(i).toUtf8();
    // Browsers write text/x-moz-url as UTF-16.
    const QString text = QString::fromUtf8(moz);
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const XADropMimeNormalizer::Result result =
        XADropMimeNormalizer::normalize({{QStringLiteral("text/x-moz-url"), utf16}}, QByteArray());
    const QStringList uris = XADropMimeNormalizer::parseUriList(result.formats.value("text/uri-list"));
    QCOMPARE(uris.size(), XADropMimeNormalizer::maxURLs);
    QCOMPARE(uris.first(), QStringLiteral("https://example.org/0"));
    // The same cap over a URI list and the browser's pairs together.
    const XADropMimeNormalizer::Result both = XADropMimeNormalizer::normalize(
        {{QStringLiteral("text/uri-list"), "https://a.example/\r\nhttps://example.org/0\r\n"},
         {QStringLiteral("text/x-moz-url"), utf16}},
        QByteArray());
    const QStringList all = XADropMimeNormalizer::parseUriList(both.formats.value("text/uri-list"));
    QCOMPARE(all.size(), XADropMimeNormalizer::maxURLs);
    QCOMPARE(all.mid(0, 2), (QStringList{"https://a.example/", "https://example.org/0"}));
}

void TestImportLimits::cancelledWriteStoresNothing()
{
    XAImportManager::Parsed parsed;
    parsed.ok = true;
    parsed.projectTitle = QStringLiteral("Cancelled");
    for (int i = 0; i < 500; ++i) {
        XAImportManager::Record r;
        r.title = QStringLiteral("task %1").arg(i);
        parsed.records << r;
    }
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    std::atomic_bool cancel{false};
    int calls = 0;
    const XAImportWriter::Outcome outcome = XAImportWriter::write(
        db, {parsed}, QString(),
        [&](int done, int) {
            ++calls;
            if (done >= 100)
                cancel = true;
        },
        &cancel);
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.ok);
    QVERIFY(calls > 0);
    QSqlQuery q(db);
    QVERIFY(q.exec("select count(*) from aiprojects where name='Cancelled'") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.exec("select count(*) from aiitems where name like 'task %'") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestImportLimits::importRunsOnAWorkerAndCountsItsTasks()
{
    // A Google Tasks file with a circle: stored whole, the summary counts
    // the tasks and names the circle; the rows come from a worker's
    // connection, so the window's thread keeps turning.
    QTemporaryDir dir;
    const QString path = dir.filePath("Tasks.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(googleTasks({task("a", "b"), task("b", "a"), "{\"id\":\"x\",\"deleted\":true}"}));
    f.close();
    XAGoogleTasksImportManager manager;
    QSignalSpy progress(&manager, &XAGoogleTasksImportManager::importProgress);
    const QStringList uids = manager.importFile(path);
    // The "Google Tasks Import" project, then its one list.
    QCOMPARE(uids.size(), 2);
    QVERIFY2(manager.lastSummary().contains("2 tasks imported"), qPrintable(manager.lastSummary()));
    QVERIFY2(manager.lastSummary().contains("1 skipped"), qPrintable(manager.lastSummary()));
    QVERIFY2(manager.lastSummary().contains("circle"), qPrintable(manager.lastSummary()));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0), progress.last().at(1));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select i.name, coalesce(p.name, '') from aiitems i left join aiitems p on p.uid=i.super_uid "
              "where i.aiprojects_uid=? order by i.id");
    q.addBindValue(uids.last());
    QVERIFY(q.exec());
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + "<" + q.value(1).toString();
    QCOMPARE(rows, (QStringList{"Ta<", "Tb<Ta"}));
    // Each row has its change-log row.
    QVERIFY(q.exec("select count(*) from aisynclog where tablename='aiitems' and changetype='INSERT'") && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TestImportLimits::parseCoresStopOnCancel_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mm") << int(MindMap) << wideMindMap(2000);
    QTest::newRow("mmap document")
        << int(MindManagerDocument) << mindManagerDocument(repeated("<ap:Topic><ap:Text PlainText='t'/></ap:Topic>", 5000));
    QTest::newRow("mmap") << int(MindManagerMap)
                          << zipWith("Document.xml", mindManagerDocument(repeated("<ap:Topic/>", 5000)));
    QTest::newRow("csv") << int(Csv) << "Name\n" + repeated("a task\n", 100000);
    QStringList tasks;
    for (int i = 0; i < 5000; ++i)
        tasks << task(QString::number(i), QString());
    QTest::newRow("google") << int(GoogleTasks) << googleTasks(tasks);
}

// A parse core on a worker whose Cancel was pressed stops within a few
// thousand steps and gives no tasks (the cores take no flag: the worker
// names it for its thread).
void TestImportLimits::parseCoresStopOnCancel()
{
    QFETCH(int, reader);
    QFETCH(QByteArray, bytes);
    const XAImportManager::Parsed whole = parseWith(reader, bytes);
    QVERIFY2(whole.ok, qPrintable(whole.error));
    QVERIFY(!whole.records.isEmpty());
    std::atomic_bool cancel{true};
    XAImportManager::Parsed stopped;
    {
        XACancellation::Scope scope(&cancel);
        stopped = parseWith(reader, bytes);
    }
    QVERIFY(!stopped.ok);
    QVERIFY(stopped.records.isEmpty());
    // Outside the scope the same thread reads the whole file again.
    QCOMPARE(parseWith(reader, bytes).records.size(), whole.records.size());
}

void TestImportLimits::cancelStopsTheImportOfAWideMap_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("the import's Cancel") << false;
    QTest::newRow("every running import cancelled (the end of the program)") << true;
}

// A map as wide as the limits let through, cancelled while it is read:
// nothing is stored, and the import says it was cancelled.
void TestImportLimits::cancelStopsTheImportOfAWideMap()
{
    QFETCH(bool, all);
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.mm");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wideMindMap(20000));
    f.close();
    XAImportManager manager;
    connect(&manager, &XAImportManager::importProgress, this, [&](int done, int) {
        if (done == 0) {
            QVERIFY(manager.isImportRunning());
            if (all)
                XAImportManager::cancelRunningImports();
            else
                manager.cancelImport();
        }
    });
    QVERIFY(manager.importFile(path, &XAImportManager::parseMindMap).isEmpty());
    QCOMPARE(manager.lastError(), QStringLiteral("The import was cancelled."));
    QVERIFY(!manager.isImportRunning());
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select count(*) from aiprojects where name='Wide'") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // Not cancelled, the same file is stored whole.
    disconnect(&manager, &XAImportManager::importProgress, this, nullptr);
    QVERIFY2(!manager.importFile(path, &XAImportManager::parseMindMap).isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(manager.lastImported(), 20000);
}

QUENMARK_TEST_MAIN(TestImportLimits)
#include "tst_importlimits.moc"
