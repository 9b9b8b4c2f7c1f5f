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
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QUrl>
#include <QFileInfo>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QHash>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

#include "Samples.h"
#include "ZipFixture.h"

namespace {
// Wraps the bytes as a zip archive with the single entry the caller names. The .mmap rows below
// pass "Document.xml", the same entry mapSamplesArriveWhole() unpacks from the sample maps.
QByteArray zipWith(const QByteArray &name, const QByteArray &content)
{
    return ZipFixture::oneEntry(name, content);
}

// Puts the given markup straight under one ap:OneTopic. The argument may hold several ap:Topic
// elements one after the other; that is how the row with a second top topic is made from two
// joined topic() results.
QByteArray mindManagerDocument(const QByteArray &oneTopic)
{
    return "<?xml version='1.0' encoding='UTF-8'?><ap:Map xmlns:ap='http://schemas.mindjet.com/MindManager/"
           "Application/2003'><ap:OneTopic>"
        + oneTopic + "</ap:OneTopic></ap:Map>";
}

// Builds one ap:Topic with the inner markup ahead of its ap:Text, so a topic's title comes after
// its children in the file. The text goes into a single-quoted attribute without escaping: it must
// hold no apostrophe, ampersand or "<", or the document is no longer well-formed XML.
QByteArray topic(const QByteArray &text, const QByteArray &inner = QByteArray())
{
    return "<ap:Topic>" + inner + "<ap:Text PlainText='" + text + "'/></ap:Topic>";
}

// A note with what must not stay: a script, a remote image, a script link.
const QByteArray hostileNote =
    "<p>Keep <b>this</b> <a href='javascript:alert(1)'>link text</a> and "
    "<a href='https://example.org/page'>that</a></p><script>alert('x')</script>"
    "<img src='http://tracker.example/pixel.png'/>";

// The result of one import read back from the database, in a form the tests compare with plain
// lists. The tasks, comments and links belong to the project asked for, while the two row counts
// are of whole tables.
struct Written {
    QString project;
    // "level:name" depth first in row order (level 0 is a top-level task).
    QStringList tasks;
    // Counts tasks with delegatedto 1 and a comment that is not empty; a task with the flag but no
    // text does not count.
    int htmlNotes = 0;
    // Holds the non-empty comments in task order. Tasks without a note leave no gap, so an index
    // here is not an index into the task list.
    QStringList comments;
    QStringList links;
    // Rows of the whole aisynclog table at the time of reading, not those of this import; a caller
    // that wants the difference has to count before the import, as mapSamples() does.
    int logRows = 0;
    int dispatchRows = 0;
};

// What one import wrote below the project uid (its sub-projects included).
Written written(const QString &projectUID)
{
    // Reads through the connection named "MASTER", so that connection must be open when this is
    // called. A project uid that is not found leaves the name empty and the lists without entries,
    // which the callers' comparisons then show.
    Written w;
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select name from aiprojects where uid=?");
    q.addBindValue(projectUID);
    if (q.exec() && q.next())
        w.project = q.value(0).toString();
    // Takes the tasks of the project and of its direct sub-projects, but not those of projects
    // deeper down. Ordering by id gives the order in which the rows were inserted, and the level
    // computation below depends on it.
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
        // A task's level is its parent's plus one, so the parent's row has to come first. A task
        // with an empty super_uid gets 0 and its child 1. If the parent has not been seen yet, the
        // level becomes -99, which no expected list holds, so a wrong insertion order shows up at
        // once.
        level.insert(uid, super.isEmpty() ? 0 : level.value(super, -100) + 1);
        w.tasks << QString::number(level.value(uid)) + QLatin1Char(':') + q.value(2).toString();
        if (q.value(3).toInt() == 1 && !q.value(4).toString().isEmpty())
            ++w.htmlNotes;
        if (!q.value(4).toString().isEmpty())
            w.comments << q.value(4).toString();
        uids << uid;
    }
    // Reaches the links through the tasks they hang on, so a link row whose itemuid fits no task
    // is not listed and the count comes out short. Ordered by attachment id, the list follows the
    // order in which the links were written.
    q.prepare("select a.link from aiattachments a join aiitems i on i.uid=a.itemuid where a.att_type='URL' and "
              "(i.aiprojects_uid=? or i.aiprojects_uid in (select uid from aiprojects where super_uid=?)) "
              "order by a.id");
    q.addBindValue(projectUID);
    q.addBindValue(projectUID);
    q.exec();
    while (q.next())
        w.links << q.value(0).toString();
    // These two counts are taken after the import and cover every project in the database. With
    // two imports in one test they would add up.
    w.logRows = TestDatabase::rowCount("aisynclog");
    w.dispatchRows = TestDatabase::rowCount("aisyncdispatch");
    return w;
}

// A map file imported by the reader its name calls for (.mmap or .mm).
QString importMap(XAImportManager &manager, const QString &path)
{
    // Chooses by the file name alone, not by the content: "note.mmap" goes to the MindManager
    // reader, "note.mm" and every other name to the mind map reader. Made files therefore need the
    // right ending.
    return path.endsWith(QLatin1String(".mmap")) ? manager.processMindManagerMapFile(path)
                                                 : manager.processMindMapFile(path);
}

// Writes the bytes into the temporary folder and returns the full path, or an empty string when
// the file cannot be opened. The folder belongs to the caller and is removed with its
// QTemporaryDir, so that object has to live until the import is done.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// What a map holds, read from the file on its own: "level:title" of each
// task in file order (level 0 the top of the project), the plain text of
// its note, its link and whether it is done.
struct MapTask {
    // Has the same "level:title" form as the entries of Written::tasks, so the two lists can be
    // compared directly.
    QString line;
    QString note;
    QString link;
    bool done = false;
    // Used to find the topics listed in sampleImageTopics; it stays empty for tasks read from a
    // MindManager document.
    QString id; // a node's ID in a .mm file
};

// The topics of the sample maps whose title is nothing but an image, with
// the image's file name: the task is "untitled" and its note names the
// file. (The test's own reading of a rich title gives the invisible U+FFFC
// an image stands as, so these are written down here.)
struct ImageTopic {
    const char *file;
    const char *id;
    const char *image;
};
// Each entry is matched by file and node ID in mapSamplesArriveWhole(), which fails when a listed
// ID is not in its file, so an entry that no longer fits its sample cannot go unnoticed.
const ImageTopic sampleImageTopics[] = {
    {"mm/freeplane_freeplaneApplications.mm", "ID_470539907", "freeplaneApplications.png"},
    {"mm/freeplane_freeplaneFunctions.mm", "ID_300419503", "freeplaneApplications.png"},
};

// Reduces HTML to its text on one line: runs of blanks and line breaks become one blank and the
// ends are trimmed. "<p>Walk at six</p><p>now</p>" gives "Walk at six now". Notes are compared in
// this form, so differences in markup and spacing do not count.
QString plainOf(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// Writes out again what stands inside the element whose start tag the reader has just read,
// without that element's own tags. The matching end tag is consumed too, so the caller gets no end
// event for the element and must not push it on its stacks.
QString innerMarkup(QXmlStreamReader &reader)
{
    QString markup;
    QXmlStreamWriter writer(&markup);
    // Counts the open elements, the outer one included. For <richcontent><p>x</p></richcontent> it
    // goes from 1 to 2 at <p>, back to 1 at </p> and to 0 at the outer end tag, where the loop
    // stops.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            // Only local names are written, for attributes as well. Prefixes and namespace
            // declarations fall away, so XHTML with a prefix still reads as plain HTML in
            // plainOf().
            writer.writeStartElement(reader.name().toString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                writer.writeAttribute(a.name().toString(), a.value().toString());
        } else if (reader.isEndElement()) {
            // The end tag that brings the depth to 0 is the outer element's; its start tag was not
            // written here, so its end tag is left out as well.
            if (--depth > 0)
                writer.writeEndElement();
        } else if (reader.isCharacters()) {
            writer.writeCharacters(reader.text().toString());
        }
    }
    return markup;
}

// A .mm file: nested "node" elements under "map"; the first is the project.
QPair<QString, QVector<MapTask>> mindMapHolds(const QByteArray &bytes)
{
    // Reads the map apart from the import manager, so the expected values do not come from the
    // code under test. The three stacks and lists below are kept by hand: open and levels grow and
    // shrink together, localized runs parallel to tasks.
    QXmlStreamReader reader(bytes);
    QVector<MapTask> tasks;
    QString project;
    QVector<QString> localized;
    // Per open element: the task of a node (-1 the project, -2 no node).
    QVector<int> open;
    QVector<int> levels;
    // Counts the nodes directly under the map element. The first becomes the project; a later one
    // becomes a task of level 0.
    int roots = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // True when the directly enclosing element is the project node or a task node.
            // Elements inside a hook or another foreign element see -2 and are not taken as part
            // of the tree.
            const bool underNode = !open.isEmpty() && open.last() != -2;
            // With one element open, that element is the document's root, so the node is a top
            // node. Otherwise a node counts only when it stands directly in another node.
            if (reader.name() == QLatin1String("node") && (open.size() == 1 || underNode)) {
                const QXmlStreamAttributes a = reader.attributes();
                // A TEXT that begins with "<html" is rich text (FreeMind, Freeplane).
                QString text = a.value("TEXT").toString();
                // Leading blanks and the case of the tag do not matter here: " <HTML>..." is
                // reduced to its text as well.
                if (text.trimmed().startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
                    text = plainOf(text);
                // The project gets level -1, so that the general rule "parent plus one" gives its
                // children level 0. The counter goes up only for top nodes, since the size is
                // tested first.
                if (open.size() == 1 && roots++ == 0) {
                    project = text;
                    open << -1;
                    levels << -1;
                    continue;
                }
                MapTask t;
                // A second top node starts again at 0 and its child is 1. In the made map
                // "two.mm", "Two" is 0, "Two child" 1 and "deep" 2.
                const int level = open.size() == 1 ? 0 : levels.last() + 1;
                t.line = QString::number(level) + QLatin1Char(':') + text;
                t.link = a.value("LINK").toString();
                t.id = a.value("ID").toString();
                // The list is made one longer before the task is appended, so tasks.size() is the
                // index the new task will have in both lists.
                localized.resize(tasks.size() + 1);
                localized[tasks.size()] = a.value("LOCALIZED_TEXT").toString();
                open << tasks.size();
                levels << level;
                tasks << t;
                continue;
            }
            // Rich content of a task node only. That of the project node (-1) falls through to the
            // general case below and is skipped, so a project named by rich content alone comes
            // back with an empty name.
            if (reader.name() == QLatin1String("richcontent") && underNode && open.last() >= 0) {
                const QString type = reader.attributes().value("TYPE").toString();
                // The type has to be read before this call, because innerMarkup() moves the reader
                // on to the end tag and the attributes are gone after that.
                const QString text = plainOf(innerMarkup(reader));
                MapTask &t = tasks[open.last()];
                // Rich text of type NODE is the title, used only while the node has none from its
                // TEXT; otherwise it is dropped. Other types, such as NOTE and DETAILS, are joined
                // in file order into one note with a blank between them.
                if (type == QLatin1String("NODE") && t.line.section(QLatin1Char(':'), 1).isEmpty())
                    t.line += text;
                else if (type != QLatin1String("NODE"))
                    t.note = (t.note + QLatin1Char(' ') + text).simplified();
                // innerMarkup() has consumed the end tag, so nothing may be pushed for this
                // element; a push here would leave both stacks one too long for the rest of the
                // file.
                continue;
            }
            // Any other element is recorded too, because its end tag will pop one entry from each
            // stack.
            open << -2;
            levels << (levels.isEmpty() ? -1 : levels.last());
        } else if (reader.isEndElement()) {
            // One end tag takes away what its start tag pushed. This holds because project, task
            // and other elements each push once on both stacks, and rich content does not reach
            // this branch.
            open.removeLast();
            levels.removeLast();
        }
    }
    // Titles are settled after the whole file is read, since a node's rich title comes as a child
    // element after its start tag. The order of preference is the text, then LOCALIZED_TEXT, then
    // "untitled".
    for (int i = 0; i < tasks.size(); ++i) {
        MapTask &t = tasks[i];
        // Splits at the first colon, the one behind the level. A title with colons of its own
        // stays whole: "0:Note: call" is cut into "0:" and "Note: call".
        const int colon = t.line.indexOf(QLatin1Char(':'));
        QString title = t.line.mid(colon + 1).simplified();
        if (title.isEmpty())
            title = localized.value(i).simplified();
        if (title.isEmpty())
            title = QStringLiteral("untitled");
        t.line = t.line.left(colon + 1) + title;
    }
    return {project.simplified(), tasks};
}

// A MindManager document: ap:Topic elements under ap:OneTopic, ap:SubTopics
// and ap:FloatingTopics; the first topic is the project.
QPair<QString, QVector<MapTask>> mindManagerHolds(const QByteArray &xml)
{
    // Walks the document with three parallel stacks, one entry per open element: its name, the
    // task it stands for and its level. Elements that are no topics pass the level on, so a topic
    // inside ap:SubTopics finds the level of the topic around it.
    QXmlStreamReader reader(xml);
    QVector<MapTask> tasks;
    QString project;
    // Per open element: its local name and the task of the topic it is
    // (-1 the project, -2 none).
    QVector<QString> names;
    QVector<int> topic;
    QVector<int> levels;
    int topTopics = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString();
            // On the root element the index is -1, for which value() returns an empty string, so
            // no special case is needed.
            const QString parent = names.value(names.size() - 1);
            const int parentTopic = topic.isEmpty() ? -2 : topic.last();
            const int parentLevel = levels.isEmpty() ? -1 : levels.last();
            int mine = -2;
            int level = parentLevel;
            // A Topic element counts only directly under one of these three parents.
            if (name == QLatin1String("Topic")
                && (parent == QLatin1String("OneTopic") || parent == QLatin1String("SubTopics")
                    || parent == QLatin1String("FloatingTopics"))) {
                // The counter is touched only under OneTopic, so floating topics and subtopics do
                // not use it up. The first topic there is the project with level -1; a second one
                // becomes a task of level 0.
                if (parent == QLatin1String("OneTopic") && topTopics++ == 0) {
                    mine = -1;
                    level = -1;
                } else {
                    // Subtopics and floating topics follow the same rule. Directly below the
                    // project they get -1 + 1 = 0, and a floating topic of a task of level 0 gets
                    // 1, as "A float" under "A" does in the made map.
                    level = parent == QLatin1String("OneTopic") ? 0 : parentLevel + 1;
                    mine = tasks.size();
                    // The task is appended at its start tag with the title still open, which keeps
                    // the file's order even where ap:Text stands behind the subtopics. The title
                    // is added to the line when ap:Text is read.
                    tasks << MapTask{QString::number(level) + QLatin1Char(':'), QString(), QString(), false};
                }
            } else if (names.size() >= 1 && (parent == QLatin1String("Topic"))) {
                const QXmlStreamAttributes a = reader.attributes();
                if (name == QLatin1String("Text")) {
                    // Text, Hyperlink and Task are taken only as direct children of a topic, where
                    // the top of the stack is that topic's own entry. The project's title is kept;
                    // its link and its completion are not.
                    if (parentTopic == -1)
                        project = a.value("PlainText").toString();
                    else if (parentTopic >= 0)
                        tasks[parentTopic].line += a.value("PlainText").toString();
                } else if (parentTopic >= 0 && name == QLatin1String("Hyperlink")) {
                    tasks[parentTopic].link = a.value("Url").toString();
                } else if (parentTopic >= 0 && name == QLatin1String("Task")) {
                    // Done means 100 percent or more. A missing or unreadable percentage converts
                    // to 0, so such a task counts as open.
                    tasks[parentTopic].done = a.value("TaskPercentage").toInt() >= 100;
                }
                // Passes the topic's number on through the group element, so the NotesXhtmlData
                // inside it still knows its task. Other children of a topic push -2.
                if (name == QLatin1String("NotesGroup"))
                    mine = parentTopic;
            } else if (parent == QLatin1String("NotesGroup") && name == QLatin1String("NotesXhtmlData")
                       && parentTopic >= 0) {
                // The rich note where it holds text, else its plain preview.
                const QString preview = reader.attributes().value("PreviewPlainText").toString().simplified();
                const QString rich = plainOf(innerMarkup(reader));
                tasks[parentTopic].note = rich.isEmpty() ? preview : rich;
                // The end tag went with innerMarkup(), so this element must leave no entry on the
                // stacks.
                continue;
            }
            names << name;
            topic << mine;
            levels << level;
        } else if (reader.isEndElement()) {
            names.removeLast();
            topic.removeLast();
            levels.removeLast();
        }
    }
    // Same last step as for .mm files: the title is trimmed behind the first colon, and an empty
    // one becomes "untitled".
    for (MapTask &t : tasks) {
        const int colon = t.line.indexOf(QLatin1Char(':'));
        QString title = t.line.mid(colon + 1).simplified();
        if (title.isEmpty())
            title = QStringLiteral("untitled");
        t.line = t.line.left(colon + 1) + title;
    }
    return {project.simplified(), tasks};
}

// Gives the number of levels, not the highest level: "0:A", "1:B" gives 2, and an empty list gives
// 0. The depth column of mapSamples_data() is meant this way.
int deepest(const QStringList &tasks)
{
    int d = -1;
    for (const QString &t : tasks)
        d = qMax(d, t.section(QLatin1Char(':'), 0, 0).toInt());
    return d + 1;
}
} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a test with its rows by
// name: a slot with the suffix _data fills the table for the test of the same name, wherever the
// two stand in the list. A new test has to be declared here to run at all.
class TestFileImports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mapSamples_data();
    void mapSamples();
    void madeMaps_data();
    void madeMaps();
    void imageOnlyTopics_data();
    void imageOnlyTopics();
    void plainRichNotesStayAsWritten_data();
    void plainRichNotesStayAsWritten();
    void csvRootFlagsAndDurations();
    void csvContextsMatchTheLibrarys();
    void durations_data();
    void durations();
    void csvDatesInThreeZones_data();
    void csvDatesInThreeZones();
    void linksAreLinkRowsNeverFiles();
    void omniFocusRecords_data();
    void omniFocusRecords();
    void omniFocusImport();
    void mapSamplesArriveWhole_data();
    void csvDatesAsTheLocaleWritesThem_data();
    void csvDatesAsTheLocaleWritesThem();
    void mapLinksToFilesBesideTheMap();
    void csvSpectrumReadsAsWritten_data();
    void csvSpectrumReadsAsWritten();
    void csvOfAMailProgramsTasks();
    void mapSamplesArriveWhole();
};

// Qt Test calls this ahead of every test function and again for every data row. Several tests
// compare whole-table counts, such as the 7 rows in csvRootFlagsAndDurations(), and so depend on
// rows of an earlier test being gone.
void TestFileImports::init()
{
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
}

void TestFileImports::mapSamples_data()
{
    // The depth is the number of levels, so 3 means that the deepest task line begins with "2:".
    // An empty project name asks only that the import gives some name.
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
    // Each has a topic that is only an image: its note names the image.
    QTest::newRow("freeplane applications") << "mm/freeplane_freeplaneApplications.mm"
                                            << "Getting Things Done With Freeplane" << 40 << 6 << 10 << 1;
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
    // The change log is compared as a difference to this count, whereas the dispatch table is
    // compared as it stands and so has to be empty when the import starts.
    const int logBefore = TestDatabase::rowCount("aisynclog");
    const QString path = Samples::path(file);
    const QString uid = importMap(manager, path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    // Rows with an empty expected name skip the comparison, but the check below still refuses an
    // import that leaves the project without a name.
    if (!project.isEmpty())
        QCOMPARE(w.project, project);
    QVERIFY(!w.project.isEmpty());
    QCOMPARE(w.tasks.size(), tasks);
    QCOMPARE(deepest(w.tasks), depth);
    QCOMPARE(w.htmlNotes, htmlNotes);
    QCOMPARE(w.links.size(), links);
    // One row for the project, one per task and one per link. For the map of Freeplane functions
    // that is 1 + 68 + 3 = 72, expected alike in the change log, in the calls to the dispatcher
    // and in the dispatch table.
    const int rows = 1 + tasks + links;
    QCOMPARE(w.logRows - logBefore, rows);
    QCOMPARE(cloud.calls.size(), rows);
    QCOMPARE(w.dispatchRows, rows);
    // The project has to be reported ahead of everything that hangs on it, so it must be the first
    // call.
    QCOMPARE(cloud.calls.first(), (RecordingCloudDispatch::Call{"INSERT", "aiprojects", uid}));
}

void TestFileImports::madeMaps_data()
{
    // The file name does two things: its ending picks the reader, and a name that begins with
    // "note" makes madeMaps() check the stored note as well. A new row with a note needs such a
    // name, and one without a note must avoid it.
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
    // The first top topic is the project, so its child has level 0. The second becomes a task on
    // that same level, and its child has level 1.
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
    // The note is harmless and only the details hold the hostile markup. Both are expected in the
    // one comment of the one task, so this row shows that a hostile part outside the note itself
    // is caught too.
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
    // Compared as an exact string, so the tags, the double quotes around the address and the
    // blanks all have to come through unchanged.
    const QByteArray plain = "<p>A <b>note</b> with <a href=\"https://example.org\">a link</a></p>";
    // The node "Bare" has a note with nothing but a blank paragraph. It is missing from the
    // expected comments, so the import must store no comment for it. The html and body tags around
    // the other note are expected to stay.
    QTest::newRow("mm") << "plain.mm"
                        << "<map><node TEXT='Root'><node TEXT='Noted'><richcontent TYPE='NOTE'><html><body>" + plain
                               + "</body></html></richcontent></node><node TEXT='Bare'><richcontent TYPE='NOTE'>"
                                 "<html><body><p> </p></body></html></richcontent></node></node></map>"
                        << QStringList{"<html><body>" + plain + "</body></html>"};
    // Here the html element of the file is not part of the expected comment: for a MindManager
    // note only the markup inside it is stored, while the .mm row keeps its wrapper.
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
    const QString uid = importMap(manager, path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    QCOMPARE(w.comments, comments);
    // Each stored comment must also carry the rich-text mark; a comment stored as plain text would
    // pass the line above and fail here.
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
    const QString uid = importMap(manager, path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    QCOMPARE(w.project, project);
    QCOMPARE(w.tasks, tasks);
    // Matches "note.mmap", "note.mm" and "notes.mm". For the other rows the test ends here, as
    // their maps hold no note.
    if (!name.startsWith(QLatin1String("note")))
        return;
    // (With a hostile part anywhere, the whole note goes through the
    // rich-text sanitiser.)
    // The note stays rich text with its safe parts; the script, the remote
    // image and the script link are gone (the link's text stays).
    QCOMPARE(w.htmlNotes, 1);
    // value(0) gives an empty string when no comment was stored, and the check for the kept parts
    // then fails with that text instead of reading past the end of the list.
    const QString note = w.comments.value(0);
    // The bold word is expected as the span Qt's rich text writes for it. That shows the note went
    // through the parse, in contrast to a plain note, which keeps its own <b>.
    for (const char *kept : {"font-weight:600;\">this</span>", "link text", "href=\"https://example.org/page\""})
        QVERIFY2(note.contains(QLatin1String(kept)), qPrintable(note));
    // Looks for the words in any case and anywhere in the note, so neither a tag, its content nor
    // an address may leave a trace.
    for (const char *gone : {"script", "alert", "javascript", "tracker.example", "<img"})
        QVERIFY2(!note.contains(QLatin1String(gone), Qt::CaseInsensitive), qPrintable(note));
}

// A context name of the file that the library has already (the same text,
// else the same but for case, without surrounding blanks) links the
// library's context; only a new name makes a context under the import's
// root context. A context in the Trash is no match.
void TestFileImports::csvContextsMatchTheLibrarys()
{
    // Two contexts that differ only in case are needed here: "Home" in the file has an exact
    // match, while "home" fits both only by ignoring case and is expected to get the one inserted
    // first. The blanks around "Office" are in the library's own name, those around "office " in
    // the file.
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("insert into aicontexts (uid, subject) values ('cHome', 'Home')"));
    QVERIFY(q.exec("insert into aicontexts (uid, subject) values ('cHOME', 'HOME')"));
    QVERIFY(q.exec("insert into aicontexts (uid, subject) values ('cOffice', ' Office ')"));
    QVERIFY(q.exec("insert into aicontexts (uid, subject, deleted_flag) values ('cOld', 'Garage', 1)"));
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "chores.csv",
        "Task ID,Type,Name,Status,Project,Context,Start Date,Due Date,Completion Date,Duration,Flagged,Notes\n"
        "1,Action,same text,,,Home,,,,,,\n"
        "2,Action,other case,,,home,,,,,,\n"
        "3,Action,blanks,,,\"office \",,,,,,\n"
        "4,Action,in the trash,,,Garage,,,,,,\n"
        "5,Action,new name,,,Garden,,,,,,\n"
        "6,Action,new name again,,,garden,,,,,,\n");
    XAImportManager manager;
    // The chooser is a static setting that outlives this test, and the lambda holds a reference to
    // a local path. It is therefore taken back right after the import and ahead of the checks,
    // since a failing check leaves the function at once.
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    const QString root = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    const QString rootContext =
        TestDatabase::scalar("select uid from aicontexts where subject='CSV Import - chores.csv'").toString();
    QVERIFY(!rootContext.isEmpty());
    // Each task's context: a library context by uid, else "new:" and the
    // name of a context made under the root context.
    QStringList links;
    // Gives one row per pair of task and context, so a task without a context would be missing
    // from the list and a task with two would stand there twice.
    QVERIFY(q.exec("select i.name, c.uid, c.subject, coalesce(c.super_uid, '') from aiitems i join aiitemcontext l "
                   "on l.itemuid=i.uid join aicontexts c on c.uid=l.contextuid order by i.id"));
    while (q.next()) {
        const QString uid = q.value(1).toString();
        // A library context must have a uid that begins with "c" and no parent. The test for the
        // parent matters, because a context made by the import might by chance have a uid with the
        // same first letter.
        links << q.value(0).toString() + '>'
                   + (uid.startsWith('c') && q.value(3).toString().isEmpty() ? uid
                                                                           : (q.value(3).toString() == rootContext
                                                                                  ? "new:" + q.value(2).toString()
                                                                                  : "elsewhere"));
    }
    QCOMPARE(links, (QStringList{"same text>cHome", "other case>cHome", "blanks>cOffice",
                                 "in the trash>new:Garage", "new name>new:Garden", "new name again>new:Garden"}));
    // Still the two rows inserted at the start: neither "Home" nor "home" of the file made a third
    // one.
    QCOMPARE(TestDatabase::scalar("select count(*) from aicontexts where lower(trim(subject))='home'").toInt(), 2);
    // "Garage" and "Garden". The last row's "garden" has to find the context made for the row
    // above it, or this count would be 3.
    QCOMPARE(TestDatabase::scalar("select count(*) from aicontexts where super_uid=?", {rootContext}).toInt(), 2);
}

// A topic whose title is only an image is "untitled", never the invisible
// U+FFFC an image stands as in rich text; its note names the image's file
// when the map names one. Rows: name, the map, the task line, the plain
// text of its note.
void TestFileImports::imageOnlyTopics_data()
{
    // The note column is the plain text of the whole comment; an empty one stands for a task with
    // no comment.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("note");
    QTest::newRow("rich node text of one image")
        << "node.mm"
        << QByteArray("<map><node TEXT='Root'><node><richcontent TYPE='NODE'><html><body><img src='pics/cat.png'/>"
                      "</body></html></richcontent></node></node></map>")
        << "0:untitled" << "cat.png";
    // The XML parser turns the escaped TEXT into <img src="my%20dog.jpg">. The file name is
    // expected with its blank decoded, and behind the text of the map's own note, which must not
    // be replaced.
    QTest::newRow("an image in a TEXT written as HTML, beside a note")
        << "text.mm"
        << QByteArray("<map><node TEXT='Root'><node TEXT='&lt;html&gt;&lt;body&gt;&lt;img src=&quot;my%20dog.jpg&quot;&gt;"
                      "&lt;/body&gt;&lt;/html&gt;'><richcontent TYPE='NOTE'><html><body><p>Walk at six</p></body></html>"
                      "</richcontent></node></node></map>")
        << "0:untitled" << "Walk at six my dog.jpg";
    // The picture comes from the hook element, not from a rich title, and only the last part of
    // "photos/bird.jpg" is expected in the note.
    QTest::newRow("a picture of its own and no text")
        << "hook.mm"
        << QByteArray("<map><node TEXT='Root'><node TEXT=''><hook NAME='ExternalObject' URI='photos/bird.jpg' "
                      "SIZE='1.0'/></node></node></map>")
        << "0:untitled" << "bird.jpg";
    QTest::newRow("an image beside text: the text is the title")
        << "both.mm"
        << QByteArray("<map><node TEXT='Root'><node><richcontent TYPE='NODE'><html><body><p>Cat <img src='cat.png'/>"
                      "</p></body></html></richcontent></node></node></map>")
        << "0:Cat" << "";
    // A data address holds the picture itself, so there is no file name to put in the note, and
    // none of the encoded text may appear there.
    QTest::newRow("an embedded image names no file")
        << "data.mm"
        << QByteArray("<map><node TEXT='Root'><node><richcontent TYPE='NODE'><html><body>"
                      "<img src='data:image/png;base64,iVBORw0KGgo='/></body></html></richcontent></node></node></map>")
        << "0:untitled" << "";
    // The three bytes are the UTF-8 form of U+FFFC, here as the whole plain title. It must count
    // as empty just as a rich title of one image does.
    QTest::newRow("mmap: a plain text of the image's stand-in")
        << "image.mmap"
        << zipWith("Document.xml",
                   mindManagerDocument(topic("Centre", "<ap:SubTopics>" + topic("\xef\xbf\xbc") + "</ap:SubTopics>")))
        << "0:untitled" << "";
}

void TestFileImports::imageOnlyTopics()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, task);
    QFETCH(QString, note);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, bytes);
    XAImportManager manager;
    const QString uid = importMap(manager, path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    QCOMPARE(w.tasks, QStringList{task});
    // Compares text only, so it does not matter whether the image's name was added as HTML or as
    // plain text. With no comment at all, value(0) gives an empty string, which fits the rows that
    // expect no note.
    QCOMPARE(plainOf(w.comments.value(0)), note);
}

// "CSV Import - " and the file's name for the root project and the root
// context (made also without contexts); flags 0 to 3 kept; durations.
void TestFileImports::csvRootFlagsAndDurations()
{
    // The rows leave the project and context columns empty, so their tasks have to land in the
    // root project itself, and the root context must be made although no task uses one.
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
    // Has to be connected before the import starts, as it records only signals sent from then on.
    QSignalSpy completed(&manager, &XAImportManager::importCompleted);
    const QString root = manager.startCSVImport();
    XAImportManager::setFileChooser({});
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(TestDatabase::scalar("select name from aiprojects where uid=?", {root}).toString(),
             QStringLiteral("CSV Import - errands.csv"));
    // The condition on super_uid makes sure that the context stands at the top and not under
    // another one.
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
    // The day is counted as 24 hours: 2d is 2 x 1440 = 2880 minutes. 1h30m and 1.5h both give 90.
    // The flag 7 lies outside 0 to 3 and is stored as 1, and a missing duration is stored empty
    // rather than as 0.
    QCOMPARE(rows, (QStringList{"none|0|2880", "flagged|1|90", "urgent|2|45", "urgent and important|3|90",
                                "odd flag|1|"}));
    // project, context, five tasks: each with its change-log and dispatch row.
    QCOMPARE(cloud.calls.size(), 7);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 7);
    // Fixes the order as well: the root project is the first call and the root context the second,
    // ahead of the tasks.
    QCOMPARE(cloud.calls.at(1).table, QStringLiteral("aicontexts"));
}

void TestFileImports::durations_data()
{
    // A result of -1 means that the text is no duration. That covers empty text and also text
    // which is readable only in part, so that half a value is not taken for the whole.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("plain minutes") << "30" << 30;
    QTest::newRow("m") << "30m" << 30;
    QTest::newRow("h") << "2h" << 120;
    QTest::newRow("decimal h") << "1.5h" << 90;
    QTest::newRow("decimal comma") << "1,5h" << 90;
    QTest::newRow("d") << "2d" << 2880;
    QTest::newRow("h and m") << "1h30m" << 90;
    // Upper-case units and a blank between the parts are accepted: 1 x 1440 + 2 x 60 = 1560.
    QTest::newRow("d and h, spaced, upper case") << "1D 2H" << 1560;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("words") << "soon" << -1;
    QTest::newRow("negative") << "-5m" << -1;
    // A number without a unit means minutes only when it stands alone, as in the first row. Behind
    // another unit it is refused, not read as 90.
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
    // On 5 March 2024 Berlin is one hour ahead of UTC, New York five hours behind and Tokyo nine
    // ahead. Local midnight is therefore 23:00 and 15:00 of the day before for Berlin and Tokyo,
    // and 05:00 of the same day for New York.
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
    // The zone belongs to the whole process. It is put back straight after the parse and ahead of
    // the checks, because a failing check returns at once and would leave the wrong zone to the
    // tests that follow.
    const QByteArray before = qgetenv("TZ");
    TestEnvironment::setTimeZone(zone);
    const XAImportManager::Parsed p = XAImportManager::parseCSV(
        "Name,Start Date,Due Date\nA,2024-03-05,2024-03-05 12:00:00 +0000\n");
    TestEnvironment::setTimeZone(before);
    QVERIFY(p.ok);
    QCOMPARE(p.records.value(0).startDate, stored);
    // The due date carries its own offset, so it has to be the same in all three rows, whatever
    // the local zone is.
    QCOMPARE(p.records.value(0).dueDate, QStringLiteral("2024-03-05 12:00:00 +0000"));
}

// A link names a file or a missing place: it is stored as a link row, the
// file is never read (it would land in the database) and nothing waits.
void TestFileImports::linksAreLinkRowsNeverFiles()
{
    // The first link names a file that does exist, with content that can be recognised; the other
    // twenty name a place that does not. Together they show that neither reading a file nor
    // looking for one is part of the import.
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
    // Both imports go into the same database. written() picks out the rows by project, so the
    // second pass does not see the links of the first.
    for (const QString &path : {csv, mm}) {
        const QString uid =
            path.endsWith(QLatin1String(".csv")) ? manager.processCSVFile(path) : manager.processMindMapFile(path);
        QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
        const Written w = written(uid);
        QCOMPARE(w.links.value(0), secretUrl);
        // One link to the existing file and twenty to the missing one make 21 for the CSV file.
        // The map has a single linked node.
        QCOMPARE(w.links.size(), path.endsWith(QLatin1String(".csv")) ? 21 : 1);
    }
    QCOMPARE(TestDatabase::scalar("select count(*) from aiattachments where att_type<>'URL'").toInt(), 0);
    // Looks at the stored content itself, over both imports. The cast to text makes the search
    // work whether the column holds text or a blob.
    QCOMPARE(TestDatabase::scalar("select count(*) from aiattachments where cast(coalesce(attachment, '') as text) "
                                  "like '%PRIVATE KEY%'")
                 .toInt(),
             0);
}

void TestFileImports::omniFocusRecords_data()
{
    // The two line feed rows belong together: after "a", a second line feed is swallowed with the
    // first, and only a third one makes an empty record.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records"); // fields joined by "|", records in order
    QTest::newRow("quoted comma and line break") << "a,\"b,\nc\",d\nx" << QStringList{"a|b,\nc|d", "x"};
    QTest::newRow("doubled quotes inside quotes") << "\"say \"\"hi\"\", ok\",2\n"
                                                  << QStringList{"say \"hi\", ok|2"};
    QTest::newRow("empty quoted field") << "a,\"\",c\n" << QStringList{"a||c"};
    QTest::newRow("two line feeds end one record") << "a\n\nb\n" << QStringList{"a", "b"};
    QTest::newRow("a third line feed is an empty record") << "a\n\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("form feed ends a record") << "a,b\fc,d\f" << QStringList{"a|b", "c|d"};
    // The splitter keeps the carriage return as the last character of the last field; only the
    // line feed ends the record. A caller that reads files with CR LF has to deal with that
    // character itself.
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
        // Each call returns the fields of one record and moves the position behind it, so repeated
        // calls walk through the text until its end.
        read << XAImportManager::processCSVRecord(&text, &position).join(QLatin1Char('|'));
        // The loop ends only when the position reaches the end of the text. A call that does not
        // move it on would repeat without end, so the test stops there instead.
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
    // The task IDs give the tree: 1.1 lies in project 1, and 1.1.1 lies under task 1.1. The second
    // record ends with a form feed, and its quoted note holds both a comma and a line feed that
    // must end neither the field nor the record.
    const QString path = writeFile(dir, "OmniFocus.csv",
                                   header + "1,Project,Garden,,,,,,,0,\r\n"
                                            "1.1,Action,Buy seeds,Garden,Shop,,2024-03-05,,30m,3,\"red, and\nwhite\"\f"
                                            "1.1.1,Action,Compare prices,Garden,,,,,2h,0,\r\n"
                                            "2,Action,Call Anna,,Phone,,,,,1,note\r\n");
    XAImportManager manager;
    // The path is handed out only when the dialog's filter speaks of OmniFocus. With another
    // filter the chooser returns an empty path and the check of the root uid fails, so the filter
    // is tested along the way.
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
    // "Garden" is a record of type Project and so does not appear as a task. "Buy seeds" is a
    // top-level task although its ID has two parts, while "Compare prices" hangs under it.
    // written() also looks into direct sub-projects, so the list covers tasks placed in one.
    QCOMPARE(w.tasks, (QStringList{"0:Buy seeds", "1:Compare prices", "0:Call Anna"}));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("select flagged, duration, comment from aiitems where name='Buy seeds'") && q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(q.value(1).toString(), QStringLiteral("30"));
    QVERIFY2(q.value(2).toString().contains(QLatin1String("red, and")), qPrintable(q.value(2).toString()));
    // The two contexts are "Shop" and "Phone", made under the root context of the import.
    QCOMPARE(TestDatabase::scalar("select count(*) from aicontexts where super_uid=(select uid from aicontexts "
                                  "where subject='CSV Import - OmniFocus.csv')")
                 .toInt(),
             2);
    // Another header is refused: nothing written, no signal.
    const int projects = TestDatabase::rowCount("aiprojects");
    // Has eleven columns like the real export but other names for some of them, such as "Name" in
    // place of "Task". The refusal must therefore rest on the names and not on the number of
    // columns.
    const QString other = writeFile(dir, "other.csv",
                                    "Task ID,Type,Name,Project,Context,Start,Due,Done,Duration,Flagged,Notes\n"
                                    "1,Action,x,,,,,,,0,\n");
    QVERIFY(manager.processOmniFocusCSVFile(other).isEmpty());
    QVERIFY2(manager.lastError().contains(QLatin1String("OmniFocus")), qPrintable(manager.lastError()));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
    QCOMPARE(completed.count(), 1);
}

void TestFileImports::mapSamplesArriveWhole_data()
{
    // Takes its rows from the sample folders, so a map added there is tested without a change
    // here, in contrast to the fixed list and counts of mapSamples_data().
    QTest::addColumn<QString>("file");
    for (const QString &file : Samples::list("mm", {"*.mm"}) + Samples::list("mmap", {"*.mmap"}))
        QTest::newRow(qPrintable(file)) << file;
}

// Every topic of each sample map as the file holds it: title, place in the
// tree and order, note text, link and completion, nothing twice.
void TestFileImports::mapSamplesArriveWhole()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    const bool mmap = file.endsWith(QLatin1String(".mmap"));
    QByteArray bytes = Samples::read(file);
    if (mmap) {
        // The document is unpacked by a separate program, so a mistake in the importer's own
        // unpacking cannot hide by appearing on both sides. Without that program the .mmap rows
        // are skipped, while the .mm rows still run.
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            QSKIP("no unzip to read the map's document on its own");
        QProcess unzip;
        unzip.start("unzip", {"-p", Samples::path(file), "Document.xml"});
        QVERIFY(unzip.waitForFinished(60000));
        bytes = unzip.readAllStandardOutput();
        QVERIFY(!bytes.isEmpty());
    }
    QPair<QString, QVector<MapTask>> holds = mmap ? mindManagerHolds(bytes) : mindMapHolds(bytes);
    // Corrects the expected values for the topics that are only an image: the title becomes
    // "untitled" behind the level it had, and the image's file name is added after whatever the
    // note already says.
    for (const ImageTopic &image : sampleImageTopics) {
        if (file != QLatin1String(image.file))
            continue;
        bool found = false;
        for (MapTask &t : holds.second) {
            if (t.id != QLatin1String(image.id))
                continue;
            found = true;
            t.line = t.line.section(QLatin1Char(':'), 0, 0) + QStringLiteral(":untitled");
            t.note = (t.note + QLatin1Char(' ') + QLatin1String(image.image)).simplified();
        }
        QVERIFY2(found, image.id);
    }
    XAImportManager manager;
    const QString uid = mmap ? manager.processMindManagerMapFile(Samples::path(file))
                             : manager.processMindMapFile(Samples::path(file));
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    const Written w = written(uid);
    // The reader above finds no name when the project's title is rich content, so there is nothing
    // to compare with in that case.
    if (!holds.first.isEmpty())
        QCOMPARE(w.project, holds.first);
    QStringList lines;
    for (const MapTask &t : holds.second)
        lines << t.line;
    // Compares titles, levels and order in one step. A topic that is missing, written twice or
    // hung in the wrong place makes the lists differ.
    QCOMPARE(w.tasks, lines);
    // No title is an invisible character.
    QVERIFY(!w.project.contains(QChar::ObjectReplacementCharacter));
    for (const QString &task : qAsConst(w.tasks))
        QVERIFY2(!task.contains(QChar::ObjectReplacementCharacter), qPrintable(task));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    // Gives one row per task in the same order as the list checked above, so the two can be walked
    // side by side. The links of a task are joined with blanks: a link stored twice gives a longer
    // string and fails the comparison.
    q.prepare("select i.name, coalesce(i.comment, ''), coalesce((select group_concat(a.link, ' ') from aiattachments a "
              "where a.itemuid=i.uid), ''), coalesce(i.completed_dt, '') from aiitems i where i.aiprojects_uid=? "
              "order by i.id");
    q.addBindValue(uid);
    QVERIFY(q.exec());
    for (const MapTask &t : holds.second) {
        QVERIFY(q.next());
        const QString name = q.value(0).toString();
        QCOMPARE(plainOf(q.value(1).toString()), t.note);
        // A link by a path relative to the map names the file beside it.
        QString link = t.link;
        // A link without a scheme that does not begin with "#" is a path. "#..." points into the
        // map and stays as it is, as does a full address. An absolute path is not changed by
        // absoluteFilePath() and only gains the file scheme.
        if (!link.isEmpty() && QUrl(link).scheme().isEmpty() && !link.startsWith(QLatin1Char('#')))
            link = QUrl::fromLocalFile(QFileInfo(Samples::path(file)).dir().absoluteFilePath(link)).toString();
        QCOMPARE(q.value(2).toString(), link);
        // The completion date must be there exactly when the map calls the task done.
        // mindMapHolds() sets no task done, so every task from a .mm file has to arrive without a
        // completion date.
        QVERIFY2(q.value(3).toString().isEmpty() != t.done, qPrintable(name));
    }
}

void TestFileImports::csvDatesAsTheLocaleWritesThem_data()
{
    // The time zone is not set in this test: the expected values need the run to be in Berlin's
    // zone. All dates lie in mid-March, ahead of the change to summer time, so the offset is one
    // hour and 2:30 PM becomes 13:30 UTC.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("stored"); // empty: not read, and said so
    // Berlin: midnight of 15 March is 23:00 UTC the day before.
    QTest::newRow("US day") << "en_US" << "3/15/2024" << "2024-03-14 23:00:00 +0000";
    QTest::newRow("US day, short year and time") << "en_US" << "3/15/24 2:30 PM" << "2024-03-15 13:30:00 +0000";
    QTest::newRow("German day") << "de_DE" << "15.03.2024" << "2024-03-14 23:00:00 +0000";
    QTest::newRow("German day and time") << "de_DE" << "15.03.24 14:30" << "2024-03-15 13:30:00 +0000";
    QTest::newRow("ISO in any locale") << "de_DE" << "2024-03-15" << "2024-03-14 23:00:00 +0000";
    // Read month first, 15 would be the month. The date must be left out and reported, not turned
    // round by guessing.
    QTest::newRow("German day in the US") << "en_US" << "15.03.2024" << "";
    QTest::newRow("no date") << "en_US" << "next week" << "";
}

// A spreadsheet saves dates as the user's locale writes them; a date the
// import cannot read is not passed over in silence.
void TestFileImports::csvDatesAsTheLocaleWritesThem()
{
    QFETCH(QString, locale);
    QFETCH(QString, due);
    QFETCH(QString, stored);
    // A default-constructed QLocale is the current default, so it has to be taken before
    // setDefault() changes that. The guard puts it back on every way out, including the early
    // return of a failing check.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QTemporaryDir dir;
    // The separator is a semicolon, which the reader must recognise by itself. The quotes keep a
    // date with blanks, such as "3/15/24 2:30 PM", in one field.
    const QString path = writeFile(dir, "sheet.csv", "Title;Due\nPay the rent;\"" + due.toUtf8() + "\"\n");
    XAImportManager manager;
    const QString uid = manager.processCSVFile(path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select coalesce(end_dt, '') from aiitems where name='Pay the rent' and aiprojects_uid=?");
    q.addBindValue(uid);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), stored);
    // Works in both directions: an unread date has to be reported, and a date that was read must
    // not be.
    QCOMPARE(manager.summaryText().contains(QLatin1String("One date could not be read")), stored.isEmpty());
}

// A map links documents by paths relative to itself: the link of the task
// names the file there. Links into the map and web links stay as written.
void TestFileImports::mapLinksToFilesBesideTheMap()
{
    // None of the linked documents is created, so the addresses have to be worked out from the
    // map's folder alone, without looking whether a file is there.
    QTemporaryDir dir;
    const QString mm = writeFile(dir, "plan.mm",
                                 "<map><node TEXT='Plan'><node TEXT='a' LINK='docs/budget.ods'/>"
                                 "<node TEXT='b' LINK='../shared/list.txt'/><node TEXT='c' LINK='#ID_123'/>"
                                 "<node TEXT='d' LINK='https://example.org/x'/><node TEXT='e' LINK='/srv/report.pdf'/>"
                                 "</node></map>");
    const QString mmap = writeFile(
        dir, "plan.mmap",
        zipWith("Document.xml",
                mindManagerDocument(topic("Plan", "<ap:SubTopics>"
                                                      + topic("a", "<ap:Hyperlink Url='budget.ods'/>")
                                                      + topic("b", "<ap:Hyperlink Url='mailto:ann@example.org'/>")
                                                      + "</ap:SubTopics>"))));
    const QDir folder(dir.path());
    // Builds the expected address. The cleaning is needed for "../shared/list.txt", since
    // absoluteFilePath() leaves ".." in the path while the stored link is expected without it.
    const auto beside = [&folder](const QString &relative) {
        return QUrl::fromLocalFile(QDir::cleanPath(folder.absoluteFilePath(relative))).toString();
    };
    XAImportManager manager;
    QString uid = manager.processMindMapFile(mm);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    // Two links are resolved against the folder, the one into the map and the web address stay as
    // they are, and the absolute path only gets the file scheme.
    QCOMPARE(written(uid).links,
             (QStringList{beside("docs/budget.ods"), beside("../shared/list.txt"), "#ID_123", "https://example.org/x",
                          "file:///srv/report.pdf"}));
    uid = manager.processMindManagerMapFile(mmap);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QCOMPARE(written(uid).links, (QStringList{beside("budget.ods"), "mailto:ann@example.org"}));
}

void TestFileImports::csvSpectrumReadsAsWritten_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : Samples::list("csv/csv-spectrum/csvs", {"*.csv"}))
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

// The rows of each shared CSV edge case are the records its JSON twin
// holds: quoted separators, doubled quotes, line breaks kept in fields,
// empty fields, CR LF and LF.
void TestFileImports::csvSpectrumReadsAsWritten()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    QString twin = file;
    // Turns ".../csvs/location_coordinates.csv" into ".../json/location_coordinates.json". The
    // slashes around the folder name keep the other "csv" parts of the path from being replaced.
    twin.replace(QLatin1String("/csvs/"), QLatin1String("/json/")).replace(QLatin1String(".csv"), QLatin1String(".json"));
    const QByteArray json = Samples::read(twin);
    QVERIFY(!json.isEmpty());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // A twin may hold a single object instead of a list; it is then treated as a list of one
    // record.
    const QJsonArray records = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    const QVector<QStringList> rows = XAImportManager::csvRows(Samples::read(file));
    QVERIFY(!rows.isEmpty());
    const QStringList header = rows.first();
    // The first row is the header, so the records start at row 1 and record r is compared with row
    // r + 1.
    QCOMPARE(rows.size() - 1, records.size());
    for (int r = 0; r < records.size(); ++r) {
        const QJsonObject record = records.at(r).toObject();
        QCOMPARE(rows.at(r + 1).size(), header.size());
        // An absent key and a value that is no string both read as an empty string below and would
        // match an empty field. Comparing the number of columns with the number of keys catches a
        // key that is missing.
        QCOMPARE(header.size(), record.size());
        for (int c = 0; c < header.size(); ++c) {
            // (The twin of location_coordinates.csv holds another phone
            // number than the file: so it stands in the suite's source.)
            if (header.at(c) == QLatin1String("Contact Phone Number"))
                continue;
            QCOMPARE(rows.at(r + 1).at(c), record.value(header.at(c)).toString());
        }
    }
}

// A mail program's task list saved as CSV names its completion "Date
// Completed" and writes an empty date as "None": completed tasks arrive
// completed, and no date is reported unread.
void TestFileImports::csvOfAMailProgramsTasks()
{
    // The test sets neither locale nor time zone. Its expected values need a default locale that
    // reads the month first and a zone one hour ahead of UTC: 1 March at midnight becomes 23:00 on
    // 29 February, as 2024 is a leap year.
    QTemporaryDir dir;
    const QString path = writeFile(dir, "tasks.csv",
                                   "\"Subject\",\"Start Date\",\"Due Date\",\"Date Completed\",\"Notes\"\r\n"
                                   "\"Send report\",\"3/1/2024\",\"3/15/2024\",\"3/14/2024\",\"to Ann\"\r\n"
                                   "\"Book hotel\",\"None\",\"3/20/2024\",\"None\",\"\"\r\n");
    XAImportManager manager;
    const QString uid = manager.processCSVFile(path);
    QVERIFY2(!uid.isEmpty(), qPrintable(manager.lastError()));
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("select name || '|' || coalesce(start_dt, '') || '|' || coalesce(end_dt, '') || '|' || "
              "coalesce(completed_dt, '') from aiitems where aiprojects_uid=? order by id");
    q.addBindValue(uid);
    QVERIFY(q.exec());
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    // For the second task "None" leaves both the start and the completion empty, so it arrives as
    // an open task that has only a due date.
    QCOMPARE(rows, (QStringList{"Send report|2024-02-29 23:00:00 +0000|2024-03-14 23:00:00 +0000|"
                                "2024-03-13 23:00:00 +0000",
                                "Book hotel||2024-03-19 23:00:00 +0000|"}));
    QVERIFY2(!manager.summaryText().contains(QLatin1String("could not be read")), qPrintable(manager.summaryText()));
    // The summary must not mention the completion column either: its name has to be understood,
    // not listed as something left over.
    QVERIFY2(!manager.summaryText().contains(QLatin1String("Date Completed")), qPrintable(manager.summaryText()));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the output of
// moc has to be included here at the end, behind the class; without it the program does not link.
QUENMARK_TEST_MAIN(TestFileImports)
#include "tst_fileimports.moc"
