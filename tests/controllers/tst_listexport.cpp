// The list export commands: the CSV file of the shown list (layout, what
// Python's csv module reads, the way back through the CSV import), the
// save dialog's proposal and suffix rule, failures shown with their reason,
// and the image snapshot.
#include "TestEnvironment.h"
#include "controllers/workarea/WorkAreaFiles.h"
#include "WorkAreaWindow.h"
#include "ExportFixture.h"
#include "Samples.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "exchange/XACSVWriter.h"
#include "exchange/XAImportManager.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "ui/XAMessageBox.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Gives a fixture moment in the form the date cells of the CSV rows have: local time with seconds.
// The round trip tests compare with at() instead, the form the database stores.
QString localText(int dayOffset, int hour, int minute)
{
    return TaskFixture::local(dayOffset, hour, minute).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Builds one expected task row of twelve cells in the order of kHeader. Status, Context and
// Completion Date are fixed as empty, so this helper suits open tasks only. taskRow("1.1.1",
// "Draft", "Release 1.2") gives 1.1.1, ACTION, Draft, empty, Release 1.2, five empty cells, 0 and
// an empty note.
QStringList taskRow(const QString &id, const QString &name, const QString &project, const QString &start = QString(),
                    const QString &due = QString(), const QString &duration = QString(),
                    const QString &flagged = QStringLiteral("0"), const QString &note = QString())
{
    return {id, "ACTION", name, "", project, "", start, due, "", duration, flagged, note};
}

// The first row of an export. taskRow() and the literal project rows fill their cells by position,
// so a column added or moved here has to be changed there as well.
const QStringList kHeader{"Task ID",  "Type",       "Name",     "Status",          "Project",  "Context",
                          "Start Date", "Due Date", "Completion Date", "Duration", "Flagged", "Notes"};

QFile::Permissions readOnly()
{
    // Without the write right no file can be created in the folder, while the execute right still
    // lets it be entered.
    return QFile::ReadOwner | QFile::ExeOwner;
}
} // namespace

// Stands in for the desktop's file viewer. QDesktopServices::setUrlHandler() calls a slot by its
// name with the URL, so this has to be a QObject with a slot, and the test can then compare what
// was opened.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestListExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void csvRowsOfTheShownList();
    void csvFileAsPythonReadsIt();
    void csvListsOfOtherKinds_data();
    void csvListsOfOtherKinds();
    void csvRoundTripThroughTheImport();
    void csvRoundTripOfHardValues();
    void importedMapsComeBackThroughCSV_data();
    void importedMapsComeBackThroughCSV();
    void exportCommandAsksAndWrites_data();
    void exportCommandAsksAndWrites();
    void failedCSVExportIsShown_data();
    void failedCSVExportIsShown();
    void imageExportWritesThePicture();

private:
    void showRelease();
    QSqlDatabase _db;
    // Built anew by init() for each test and data row, and deleted by cleanup() before the
    // database is closed.
    AIActionDockWidget *_dock = nullptr;
    // Lives as long as the test object, so files stay from one test to the next. Data rows that
    // use the same file name, such as kinds.csv or map.csv, write over the file of the row before.
    QTemporaryDir _dir;
    // One entry for each message shown, its parts joined by a bar. An empty list means that the
    // user was told nothing.
    QStringList _messages;
    // One entry for each file dialog, as caption, proposed path and "file" or "folder", joined by
    // bars.
    QStringList _asked;
    // The path the file dialog returns. init() empties it, which stands for a cancelled dialog, so
    // a test sets it before it runs an export command.
    QString _answer;
};

void TestListExport::initTestCase()
{
    // QML types are registered for the whole process, so this is done once here and not in init(),
    // and before a test loads QML that imports them.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    QVERIFY(_dir.isValid());
}

void TestListExport::init()
{
    // Each test and data row starts from a fresh fixture, so the projects and tasks that an import
    // writes cannot show up in the next one.
    _db = ExportFixture::build();
    QVERIFY(_db.isOpen());
    _dock = new AIActionDockWidget(_db, this);
    _messages.clear();
    _asked.clear();
    _answer.clear();
    // Both kinds of message, the message box and the QML one, are recorded and answered at once
    // with 1. No dialog waits for a click, which would hang an unattended run.
    XAMessageBox::setResponder([this](const XAMessageBox &box) {
        _messages << box.text() + QLatin1Char('|') + box.informativeText();
        return 1;
    });
    XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
        _messages << texts.join(QLatin1Char('|'));
        return 1;
    });
    // Records the question before it answers, so a test can check the proposal even when the
    // answer cancels the export.
    WorkAreaFiles::setFileChooser([this](const QString &caption, const QString &start, bool folder) {
        _asked << caption + QLatin1Char('|') + start + QLatin1Char('|') + (folder ? "folder" : "file");
        return _answer;
    });
}

// Undoes init() in an order that matters: the callbacks that capture this object go first, then
// the widget that uses the database, then the database itself.
void TestListExport::cleanup()
{
    WorkAreaFiles::setFileChooser({});
    XAMessageBox::setResponder({});
    XAQMLHelper::setResponder({});
    delete _dock;
    _dock = nullptr;
    // Objects given to deleteLater() go only when an event loop delivers the event. It is sent by
    // hand here, so that they are gone before the database is closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QSqlDatabase is a shared handle. This copy has to be dropped first, or the connection would
    // still be in use when it is closed.
    _db = QSqlDatabase();
    TestDatabase::closeMaster();
}

// Shows the fixture's release list in the dock. A failed check in here returns from this helper
// only: the calling test is marked as failed but runs on.
void TestListExport::showRelease()
{
    ExportFixture::showRelease(_dock);
    QVERIFY(_dock->model()->rowCount() > 0);
}

// Depth first, section rows as empty lines that keep their number, the
// Recently Completed section and all after it left out, values as stored
// or in local time, notes on one line.
void TestListExport::csvRowsOfTheShownList()
{
    showRelease();
    const QList<QStringList> expected{
        kHeader,
        {"1", "PROJECT", "Release 1.2", "", "", "", "", "", "", "", "0", ""},
        taskRow("1.1", "Plan \"the\" release, v2", "Release 1.2", localText(-1, 9, 0), localText(2, 17, 30), "90", "3"),
        taskRow("1.1.1", "Draft", "Release 1.2"),
        taskRow("1.1.1.1", "Outline", "Release 1.2", "", "", "", "0", "First para Second & last"),
        taskRow("1.2", "No dates ##ACTIONCOMMENT##", "Release 1.2", "", "", "", "0", "a < b line <b>two</b>"),
        {},
        taskRow("1.3.1", "Write notes", "Docs", "", "", "30"),
        {},
        taskRow("1.4.1", "Smoke test", "Tests", "", "", "", "1"),
        taskRow("1.4.1.1", "Check logs", "Tests"),
        {},
        taskRow("1.5.1", "Upload", "Ship"),
    };
    const QList<QStringList> rows = _dock->composeCSVList();
    // Compares the rows both lists have before the sizes, so a failure names the first cell that
    // differs and not just two counts.
    for (int i = 0; i < qMin(rows.size(), expected.size()); ++i)
        QCOMPARE(rows.at(i), expected.at(i));
    QCOMPARE(rows.size(), expected.size());
}

// The file as a reader outside the program sees it.
void TestListExport::csvFileAsPythonReadsIt()
{
    // A missing interpreter says nothing about the export, so the test is skipped and not failed.
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("python3 is not installed");
    showRelease();
    const QString path = _dir.filePath("release.csv");
    QVERIFY(_dock->grabCSVToFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // These checks fix the bytes themselves: UTF-8 without a byte order mark, line feeds alone,
    // quoted fields, quotes inside a field doubled, and a section row as a blank line and not a
    // line of empty fields. A CSV reader would hide most of these differences.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.startsWith("\"Task ID\",\"Type\",\"Name\",\"Status\""));
    QVERIFY(bytes.contains("\n\n\"1.3.1\""));
    QVERIFY(bytes.contains("\"Plan \"\"the\"\" release, v2\""));

    QProcess python;
    // With -c the path that follows the script arrives as sys.argv[1]. newline='' leaves the line
    // ends to the csv module, and json.dumps writes non-ASCII letters as escapes, so the encoding
    // of the pipe does not matter.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    print(json.dumps(list(csv.reader(f))))\n",
                             path});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const QList<QStringList> rows = _dock->composeCSVList();
    // Python's csv reader returns an empty list for a blank line, so the section rows count here
    // too and the two sizes must agree.
    QCOMPARE(read.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QStringList fields;
        for (const QJsonValue &v : read.at(i).toArray())
            fields << v.toString();
        QCOMPARE(fields, rows.at(i));
    }
}

void TestListExport::csvListsOfOtherKinds_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("loadFlag");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("inbox") << "GLOBAL INBOX" << 0
                           << QList<QStringList>{kHeader, {"1", "PROJECT", "Inbox", "", "", "", "", "", "", "", "0", ""},
                                                 taskRow("1.1", "Inbox task", "Inbox")};
    // The project row stays but has no name, since a context is not a project, and the task still
    // names its own project. Numbers follow the list shown: the task that is 1.2 in the release
    // list is 1.1 here.
    QTest::newRow("context: no list name") << "C-HOME" << 1
                                           << QList<QStringList>{kHeader,
                                                                 {"1", "PROJECT", "", "", "", "", "", "", "", "", "0", ""},
                                                                 taskRow("1.1", "No dates ##ACTIONCOMMENT##", "Release 1.2",
                                                                         "", "", "", "0", "a < b line <b>two</b>")};
    QTest::newRow("empty project: two lines") << "P-SHP-EMPTY" << 0
                                              << QList<QStringList>{kHeader, {"1", "PROJECT", "Empty", "", "", "", "",
                                                                              "", "", "", "0", ""}};
}

void TestListExport::csvListsOfOtherKinds()
{
    QFETCH(QString, uid);
    QFETCH(int, loadFlag);
    QFETCH(QList<QStringList>, rows);
    // Only the last data row shows this project, but the fixture is rebuilt for each row, so it is
    // added each time.
    TaskFixture::project(_db, "P-SHP-EMPTY", "Empty");
    _dock->reloadItemsBySelection(uid, false, loadFlag, 0, -1, QString(), 0);
    QCOMPARE(_dock->composeCSVList(), rows);
    const QString path = _dir.filePath("kinds.csv");
    QVERIFY(_dock->grabCSVToFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares bytes with the writer's output for the expected rows. A rest of the longer file a
    // former data row left at this path would fail here.
    QCOMPARE(file.readAll(), XACSVWriter::compose(rows));
}

// What the export writes, the CSV import reads back: names, the task tree,
// dates, durations and flags.
void TestListExport::csvRoundTripThroughTheImport()
{
    showRelease();
    const QString path = _dir.filePath("roundtrip.csv");
    QVERIFY(_dock->grabCSVToFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Parses only and writes nothing to the database yet, so the records can be checked on their
    // own before writeImport() uses them.
    const XAImportManager::Parsed parsed = XAImportManager::parseCSV(file.readAll());
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QStringList seen;
    for (const XAImportManager::Record &r : parsed.records) {
        // The parent is an index into the same list of records, negative for a task at the top
        // level, which is shown as "-".
        const QString parent = r.parent >= 0 ? parsed.records.at(r.parent).title : QString("-");
        seen << QStringLiteral("%1<%2|%3|%4|%5|%6").arg(r.title, parent, r.startDate, r.dueDate)
                    .arg(r.durationMinutes)
                    .arg(r.flagged);
    }
    using TaskFixture::at;
    // Eight records come from thirteen rows: the header, the project row and the three blank
    // section lines make none. The first task of a section therefore has no parent. A missing
    // duration is -1, which keeps it apart from a duration of 0. The local times of the file are
    // back in the stored form that at() gives.
    const QStringList expected{
        QStringLiteral("Plan \"the\" release, v2<-|%1|%2|90|3").arg(at(-1, 9, 0), at(2, 17, 30)),
        "Draft<Plan \"the\" release, v2|||-1|0",
        "Outline<Draft|||-1|0",
        "No dates ##ACTIONCOMMENT##<-|||-1|0",
        "Write notes<-|||30|0",
        "Smoke test<-|||-1|1",
        "Check logs<Smoke test|||-1|0",
        "Upload<-|||-1|0",
    };
    QCOMPARE(seen, expected);

    // Written as a new project, the tasks keep their stored values.
    XAImportManager manager;
    manager.setActionModel(_dock->model());
    const QString uid = manager.writeImport(parsed, "Imported");
    QVERIFY(!uid.isEmpty());
    QSqlQuery q(_db);
    // The fixture's own task also begins with "Plan", so its uid is left out and the row found is
    // the imported copy.
    QVERIFY(q.exec("select name, start_dt, end_dt, duration, flagged from aiitems where name like 'Plan%' "
                   "and uid <> 'R1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Plan \"the\" release, v2"));
    QCOMPARE(q.value(1).toString(), at(-1, 9, 0));
    QCOMPARE(q.value(2).toString(), at(2, 17, 30));
    QCOMPARE(q.value(3).toString(), QStringLiteral("90"));
    // Flag 3 (urgent and important) survives the round trip.
    QCOMPARE(q.value(4).toInt(), 3);
}

// A list of hard values goes out through the export and comes back through
// the import of the file (on a path with blanks and non-ASCII letters) into
// a new project: every value the file carries arrives as it left.
void TestListExport::csvRoundTripOfHardValues()
{
    using namespace TaskFixture;
    QString longNote;
    // Each piece has at least 37 UTF-16 units, so the note is longer than 148,000. It mixes
    // commas, quotes, text that looks like markup, right-to-left letters and an emoji that takes a
    // surrogate pair.
    for (int i = 0; i < 4000; ++i)
        longNote += QStringLiteral("Line %1, \"quoted\" & <tagged> \u05e9\u05dc\u05d5\u05dd \U0001F600; ").arg(i);
    // Both moments lie outside what a signed 32-bit count of seconds since 1970 can hold, which
    // ends in December 1901 and January 2038.
    const QString past = XAHelper::qDateTimeToSQLDate(QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::LocalTime));
    const QString future = XAHelper::qDateTimeToSQLDate(QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59), Qt::LocalTime));
    project(_db, "P-HARD", "Hard, \"values\"");
    struct Source {
        QString uid;
        QString super;
        QString name;
        QVariantMap more;
    };
    // Parents stand before their children, because describe() reads the tasks in the order they
    // were created and needs the parent's path first. The cases cover quotes and commas, full-day
    // times, markup in a name, a name like a spreadsheet formula, a note with tab and line break,
    // five levels of nesting, a nameless parent and blanks around a name.
    const QList<Source> sources{
        {"H1", "", "Comma, and \"quotes\"", {{"start_dt", at(0, 0, 0)}, {"end_dt", at(0, 23, 59, 59)}}},
        {"H2", "", "Emoji \U0001F600 \U0001D11E and \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627",
         {{"start_dt", past}, {"end_dt", future}, {"flagged", 2}, {"duration", "45"}}},
        {"H3", "", "<b>bold</b> &amp; <i>not</i>", {{"comment", longNote}}},
        {"H4", "", "=SUM(A1:A2)", {{"comment", "tab\there, comma, \"quote\"\nsecond line"}}},
        {"H5", "", "Level 1", {}},
        {"H51", "H5", "Level 2", {{"flagged", 3}}},
        {"H511", "H51", "Level 3", {}},
        {"H5111", "H511", "Level 4", {{"duration", "600"}}},
        {"H51111", "H5111", "Level 5", {{"end_dt", at(3, 12, 0)}}},
        {"H6", "", "", {{"comment", "The task without a name"}, {"flagged", 1}}},
        {"H61", "H6", "Child of the nameless", {}},
        {"H7", "", "  blanks around  ", {}},
    };
    for (const Source &s : sources) {
        QVariantMap more = s.more;
        if (!s.super.isEmpty())
            more["super_uid"] = s.super;
        task(_db, s.uid, "P-HARD", s.name, more);
    }
    for (int i = 0; i < sources.size(); ++i)
        order(_db, "P", "P-HARD", sources.at(i).uid, i);
    _dock->reloadItemsBySelection("P-HARD", false, 0, 0, -1, QString(), 0);

    QTemporaryDir out;
    QVERIFY(QDir(out.path()).mkpath("Mein Ordner \u00e4\u00f6"));
    const QString path = out.filePath("Mein Ordner \u00e4\u00f6/Liste \u00e9t\u00e9.csv");
    QVERIFY(_dock->grabCSVToFile(path));

    // What the file carries for each task: its place in the tree, name,
    // dates, duration, flag and the note as one line of plain text.
    const auto describe = [](QSqlDatabase db, const QString &where, const QVariantList &values) {
        QSqlQuery q(db);
        // Null and empty text are read as the same, since a CSV cell cannot tell them apart. The
        // order by id puts a parent before its children.
        q.prepare("select uid, coalesce(super_uid, ''), name, coalesce(start_dt, ''), coalesce(end_dt, ''), "
                  "coalesce(completed_dt, ''), coalesce(duration, ''), coalesce(flagged, 0), coalesce(comment, ''), "
                  "coalesce(delegatedto, '') from aiitems where " + where + " order by id");
        for (const QVariant &v : values)
            q.addBindValue(v);
        q.exec();
        QHash<QString, QString> pathOf;
        QStringList rows;
        while (q.next()) {
            const QString super = q.value(1).toString();
            // The import tidies the blanks of a name (as every import does).
            const QString name = q.value(2).toString().simplified();
            // The imported tasks have new uids, so a task is known by the names above it: H511
            // becomes "Level 1 / Level 2 / Level 3". A parent not read before its child shows as
            // "?".
            const QString place = (super.isEmpty() ? QString() : pathOf.value(super, "?") + " / ") + name;
            pathOf.insert(q.value(0).toString(), place);
            const QString note = q.value(8).toString();
            const bool rich = q.value(9).toString() == "1";
            // A note not marked as rich is escaped first. Otherwise flattenHTML() would take text
            // such as <tagged> for markup and drop it on both sides.
            const QString plain = note.isEmpty() ? QString()
                : XADBHelper::flattenHTML(rich ? note : XAHelper::htmlescapeString(note), true);
            const auto moment = [](const QVariant &v) {
                // Brings each date to UTC in one format, so that the moment is compared and not
                // the way it is written in the database.
                return XAHelper::sqlDateToQDateTime(v.toString()).toUTC().toString(Qt::ISODate);
            };
            // The first 200 characters and the full length stand for the note, which keeps a
            // failure readable with a note of this size.
            rows << QStringList{place, moment(q.value(3)), moment(q.value(4)), moment(q.value(5)),
                                q.value(6).toString(), q.value(7).toString(), plain.left(200) + "#" + QString::number(plain.size())}
                        .join(" | ");
        }
        return rows;
    };
    QStringList before = describe(_db, "aiprojects_uid=?", {"P-HARD"});
    // The import may create the tasks in another order than the fixture did, so both lists are
    // sorted before they are compared.
    before.sort();

    XAImportManager manager;
    const QString root = manager.processCSVFile(path);
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    // The CSV import returns a project of its own, and the exported project is looked up below it
    // by name. This also shows that the comma and quotes in the project's name survived.
    const QString imported =
        TestDatabase::scalar("select uid from aiprojects where super_uid=? and name=?", {root, "Hard, \"values\""})
            .toString();
    QVERIFY(!imported.isEmpty());
    QStringList after = describe(_db, "aiprojects_uid=?", {imported});
    after.sort();
    // Prints the pairs that differ, cut to 300 characters. value() gives an empty string past the
    // end, so lists of unequal length are printed in full as well.
    for (int i = 0; i < qMax(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            qDebug().noquote() << "B:" << before.value(i).left(300) << "\n   A:" << after.value(i).left(300);
    QCOMPARE(after, before);
}

void TestListExport::importedMapsComeBackThroughCSV_data()
{
    QTest::addColumn<QString>("file");
    // One data row for each sample map, so a failure names the file it comes from.
    for (const QString &file : Samples::list("mm", {"*.mm"}) + Samples::list("mmap", {"*.mmap"}))
        QTest::newRow(qPrintable(file)) << file;
}

// Maps other programs wrote, imported, then exported as CSV and that file
// imported again: the open tasks come back with their names, their tree
// and their notes as one line.
void TestListExport::importedMapsComeBackThroughCSV()
{
    QUENMARK_REQUIRE_SAMPLES();
    QFETCH(QString, file);
    XAImportManager manager;
    const QString path = Samples::path(file);
    // The two map formats have an importer each, chosen by the suffix. Both return the uid of the
    // new project, or an empty string on failure.
    const QString first = file.endsWith(".mmap") ? manager.processMindManagerMapFile(path)
                                                 : manager.processMindMapFile(path);
    QVERIFY2(!first.isEmpty(), qPrintable(manager.lastError()));
    const auto tree = [this](const QString &project) {
        QSqlQuery q(_db);
        // Only open tasks are read, since the export leaves out the completed section and those
        // tasks could not come back.
        q.prepare("select uid, coalesce(super_uid, ''), name, coalesce(comment, ''), coalesce(delegatedto, '') "
                  "from aiitems where aiprojects_uid=? and completed_dt is null order by id");
        q.addBindValue(project);
        q.exec();
        QHash<QString, QString> pathOf;
        QStringList rows;
        while (q.next()) {
            const QString super = q.value(1).toString();
            // The name is taken as stored, without simplified(), because the first import has
            // already tidied its blanks.
            const QString place = (super.isEmpty() ? QString() : pathOf.value(super, "?") + " / ") + q.value(2).toString();
            pathOf.insert(q.value(0).toString(), place);
            const QString note = q.value(3).toString();
            const bool rich = q.value(4).toString() == "1";
            // Runs of blanks in a note shown from a CSV file's plain text
            // read as one blank.
            rows << place + " | "
                    + (note.isEmpty() ? QString()
                                      : XADBHelper::flattenHTML(rich ? note : XAHelper::htmlescapeString(note), true)
                                            .simplified());
        }
        return rows;
    };
    const QStringList before = tree(first);
    // Without this check a map that gave no tasks would pass by comparing two empty lists.
    QVERIFY(!before.isEmpty());
    _dock->reloadItemsBySelection(first, false, 0, 0, -1, QString(), 0);
    const QString csv = _dir.filePath("map.csv");
    QVERIFY(_dock->grabCSVToFile(csv));
    const QString root = manager.processCSVFile(csv);
    QVERIFY2(!root.isEmpty(), qPrintable(manager.lastError()));
    // The name is read from the database, as the import chose it from the map. It is then the key
    // to the copy below the new root.
    const QString name = TestDatabase::scalar("select name from aiprojects where uid=?", {first}).toString();
    const QString second =
        TestDatabase::scalar("select uid from aiprojects where super_uid=? and name=?", {root, name}).toString();
    QVERIFY2(!second.isEmpty(), qPrintable(name));
    const QStringList after = tree(second);
    for (int i = 0; i < qMax(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            qDebug().noquote() << "B:" << before.value(i).left(300) << "\n   A:" << after.value(i).left(300);
    QCOMPARE(after, before);
}

void TestListExport::exportCommandAsksAndWrites_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");   // relative to the temporary folder; "" cancels
    QTest::addColumn<QString>("proposed"); // the file the dialog proposes, in the documents folder
    QTest::addColumn<QString>("written");  // "" when no file is written
    // The suffix is added in capitals, so "list" becomes "list.CSV", although the dialog proposes
    // a name in lower case. The image command follows the same rule.
    QTest::newRow("csv, no suffix gets the type") << "exportCurrentListAsCSV" << "list" << "TaskList Snapshot.csv"
                                                  << "list.CSV";
    QTest::newRow("csv, own suffix kept") << "exportCurrentListAsCSV" << "list.txt" << "TaskList Snapshot.csv"
                                          << "list.txt";
    QTest::newRow("csv, cancelled") << "exportCurrentListAsCSV" << "" << "TaskList Snapshot.csv" << "";
    QTest::newRow("xml asks, writes nothing") << "exportCurrentListAsXML" << "list.xml" << "TaskList Snapshot.xml" << "";
    QTest::newRow("json asks, writes nothing") << "exportCurrentListAsJSON" << "list" << "TaskList Snapshot.json" << "";
}

void TestListExport::exportCommandAsksAndWrites()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, proposed);
    QFETCH(QString, written);
    showRelease();
    QTemporaryDir out;
    // A folder of its own for each data row, so that the listing below shows exactly what the
    // command wrote.
    _answer = answer.isEmpty() ? QString() : out.filePath(answer);
    // Calls the command by name, which works only while it is a slot or invokable and takes no
    // arguments. If not, invokeMethod() returns false and the test fails here.
    QVERIFY(QMetaObject::invokeMethod(_dock, command.toLatin1().constData()));
    QCOMPARE(_asked.size(), 1);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The bars on both sides pin the whole proposed path and show that a file was asked for, not a
    // folder.
    QVERIFY2(_asked.first().contains(QLatin1Char('|') + docs + QLatin1Char('/') + proposed + "|file"),
             qPrintable(_asked.first()));
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    // Compares the full listing, so a second or differently named file fails as well, and a
    // cancelled command must leave the folder empty.
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) {
        QFile file(out.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), XACSVWriter::compose(_dock->composeCSVList()));
    }
    QVERIFY2(_messages.isEmpty(), qPrintable(_messages.join('\n')));
}

void TestListExport::failedCSVExportIsShown_data()
{
    QTest::addColumn<QString>("target"); // in the temporary folder
    QTest::newRow("missing folder") << "missing/list.csv";
    // The test creates a folder of this name first, so the target exists but cannot be opened as a
    // file.
    QTest::newRow("a folder") << "folder.csv";
    QTest::newRow("read-only folder") << "locked/list.csv";
}

// A CSV file that cannot be written is reported with the reason, and an
// existing file stays as it was.
void TestListExport::failedCSVExportIsShown()
{
    QFETCH(QString, target);
    showRelease();
    QTemporaryDir out;
    QVERIFY(QDir(out.path()).mkpath("folder.csv"));
    QVERIFY(QDir(out.path()).mkpath("locked"));
    QFile::setPermissions(out.filePath("locked"), readOnly());
    // A process with root rights can write in spite of the missing right, so the export would not
    // fail and there would be nothing to test.
    if (target.startsWith("locked/") && QFileInfo(out.filePath("locked")).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    _answer = out.filePath(target);
    QVERIFY(!_dock->grabCSVToFile(_answer));
    _dock->exportCurrentListAsCSV();
    // The count covers both calls above, the direct one and the command, so the failure is shown
    // once and not twice.
    QCOMPARE(_messages.size(), 1);
    QVERIFY2(_messages.first().startsWith("The file could not be saved|"), qPrintable(_messages.first()));
    // For "missing/list.csv" the message has to name "list.csv", so the user knows which file is
    // meant.
    QVERIFY2(_messages.first().contains(QFileInfo(target).fileName()), qPrintable(_messages.first()));
    // Gives the write right back before the temporary folder is removed at the end of the test.
    QFile::setPermissions(out.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!QFileInfo(out.filePath(target)).isFile());
}

// The image command writes what the work area shows as PNG, named with the
// type as suffix when none is typed, and opens it; a platform that gives
// no picture is told to the user.
void TestListExport::imageExportWritesThePicture()
{
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    OpenedUrls opened;
    // Sends file URLs to the recorder, so that the export does not start a picture viewer on the
    // desktop.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    WorkAreaWindow::open(engine, window, _dock, this, QSize(900, 600), "#ffffff");
    showRelease();
    QTemporaryDir out;
    _answer = out.filePath("snapshot");
    _dock->exportCurrentListAsImage(3);
    // Taken back before the first check, because a failed check returns at once and the handler
    // would be left pointing to a local object that is gone.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(_asked.size(), 1);
    QVERIFY2(_asked.first().startsWith("PNG Image|") && _asked.first().endsWith("/TaskList Snapshot.png|file"),
             qPrintable(_asked.first()));
    const QString written = out.filePath("snapshot.PNG");
    // The offscreen platform may give no picture of the window; under X it must.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QVERIFY(QFile::exists(written));
    // Either the picture is there, loads as PNG, was opened once and no message came, or there is
    // no file and one message names it. Nothing in between passes.
    if (QFile::exists(written)) {
        QImage image;
        QVERIFY(image.load(written, "PNG"));
        QVERIFY(!image.isNull());
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(written)});
        QVERIFY(_messages.isEmpty());
    } else {
        QCOMPARE(_messages.size(), 1);
        QVERIFY2(_messages.first().contains("snapshot.PNG"), qPrintable(_messages.first()));
    }
    WorkAreaWindow::close(engine, _dock);
}

// The moc file has to be included below, because the classes with Q_OBJECT are declared in this
// source file and not in a header.
QUENMARK_TEST_MAIN(TestListExport)
#include "tst_listexport.moc"
