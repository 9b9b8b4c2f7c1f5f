// Reports and mails of the shown list: the template composer (pre-order,
// the cut, escaping, notes, add links, RACI pills, single-pass markers),
// the built-in templates of each language, the report manager dialog, the
// report file, and the bodies and subjects of the task and list mails.
#include "TestEnvironment.h"
#include "WorkAreaWindow.h"
#include "ExportFixture.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "exchange/XAExportManager.h"
#include "models/ActionModel.h"
#include "ui/XAMessageBox.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
const QString kCut = QStringLiteral("H[##TITLE##]##SECTIONTITLE-START##S[##SECTIONTITLE##]##SECTIONTITLE-END##dropped"
                                    "##REPEAT-START##%1##REPEAT-END##F");

// Gives an empty string when the resource cannot be opened, so a caller has to check for that
// before comparing contents.
QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
} // namespace

// Takes the place of the desktop when a file address is opened. QDesktopServices calls its handler
// by slot name, so this has to be a QObject and open() has to stay a slot taking one QUrl.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The database, window and dock are built once and shared by all tests, which expect the list
// "Release 1.2" with the fixture's rows. A test that changes a row or shows another list has to
// put that back before it ends. Only the recorded messages and opened addresses are emptied
// between tests.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void composedDocument_data();
    void composedDocument();
    void itemValues_data();
    void itemValues();
    void richNotesAreSanitised();
    void longNotesAreWhole();
    void addLinks_data();
    void addLinks();
    void builtInTemplates_data();
    void builtInTemplates();
    void reportManagerLists();
    void reportManagerButtons();
    void reportFileNames_data();
    void reportFileNames();
    void reportIsWrittenAndOpened();
    void unwritableReportIsShown();
    void taskMailBody_data();
    void taskMailBody();
    void listMailSubject_data();
    void listMailSubject();

private:
    QSqlDatabase _db;
    QQmlApplicationEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    AIActionDockWidget *_dock = nullptr;
    // Registered as the handler for file addresses by pointer, so it has to live until
    // cleanupTestCase() takes the handler away.
    Recorder _opened;
    // One entry for each message shown, its texts joined with '|'. Tests match the start up to
    // that '|', which pins the whole first text and leaves the explanation after it free.
    QStringList _messages;
};

void TestReports::initTestCase()
{
    // The QML types are registered before the window is opened, because QML resolves its imports
    // while loading.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    _db = ExportFixture::build();
    QVERIFY(_db.isOpen());
    // Both responders answer 1 at once and write to the same list, so a test need not know which
    // kind of box the code under test used.
    XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
        _messages << texts.join(QLatin1Char('|'));
        return 1;
    });
    XAMessageBox::setResponder([this](const XAMessageBox &box) {
        _messages << box.text() + QLatin1Char('|') + box.informativeText();
        return 1;
    });
    // The slot is given by name and looked up at run time, so renaming Recorder::open() would
    // still compile but record nothing. Only the "file" scheme is redirected.
    QDesktopServices::setUrlHandler("file", &_opened, "open");
    _dock = new AIActionDockWidget(_db, this);
    WorkAreaWindow::open(_engine, _window, _dock, this, QSize(1000, 700), "#ffffff");
    ExportFixture::showRelease(_dock);
    // The map takes its title some time after the list is shown, so this runs the event loop until
    // the title arrives, for at most 60 seconds. The tests that follow compose from this list.
    QTRY_COMPARE_WITH_TIMEOUT(_dock->mapWidget()->currentTitle(), QStringLiteral("Release 1.2"), 60000);
}

void TestReports::cleanupTestCase()
{
    // The handler and the responders point into this object, so they are removed before it is
    // destroyed.
    QDesktopServices::unsetUrlHandler("file");
    XAQMLHelper::setResponder({});
    XAMessageBox::setResponder({});
    // reportManagerButtons() resets the chooser itself, but a failed check returns from it early;
    // this covers that case.
    XAExportManager::setFileChooser({});
    WorkAreaWindow::close(_engine, _dock);
}

// Qt Test calls this before each test function and again before each data row, so counts such as
// _messages.size() start at zero every time. It also drops what was recorded while the window was
// being built.
void TestReports::init()
{
    _messages.clear();
    _opened.urls.clear();
}

void TestReports::composedDocument_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("expected");
    // Draft and Outline follow Plan because a task's subtasks come straight after it. The first
    // four tasks lie in no section, so no S[ comes before them. Quotation marks in a title come
    // out as &quot;.
    QTest::newRow("pre-order, sections, cut at Recently Completed")
        << kCut.arg("I[##ACTIONTITLE##]") << false
        << "H[Release 1.2]I[Plan &quot;the&quot; release, v2]I[Draft]I[Outline]I[No dates ##ACTIONCOMMENT##]"
           "S[Docs]I[Write notes]S[Tests]I[Smoke test]I[Check logs]S[Ship]I[Upload]F";
    // A title holding a marker stays text: values are not scanned again.
    QTest::newRow("marker in a title") << kCut.arg("<##ACTIONTITLE##|##ACTIONFLAGTAG##>") << false
                                       << "H[Release 1.2]<Plan &quot;the&quot; release, v2|Flagged><Draft|><Outline|>"
                                          "<No dates ##ACTIONCOMMENT##|>S[Docs]<Write notes|>S[Tests]<Smoke test|Flagged>"
                                          "<Check logs|>S[Ship]<Upload|>F";
    // A repeat piece without a known marker is still written once for each task: four before Docs,
    // one in Docs, two in Tests and one in Ship, eight in all.
    QTest::newRow("unknown markers stay") << kCut.arg("##NOSUCH##") << false
                                          << "H[Release 1.2]##NOSUCH####NOSUCH####NOSUCH####NOSUCH##S[Docs]##NOSUCH##"
                                             "S[Tests]##NOSUCH####NOSUCH##S[Ship]##NOSUCH##F";
    QTest::newRow("empty template") << "" << false << "";
    // Without the cut markers the whole text counts as header. ##TITLE## is filled there, but
    // ##ACTIONTITLE## is only known in the repeat piece and stays as it is, and no task is
    // written.
    QTest::newRow("no cut markers: all header") << "<p>##TITLE## ##ACTIONTITLE##</p>" << false
                                                << "<p>Release 1.2 ##ACTIONTITLE##</p>";
    // All four markers are there, but the repeat piece comes before the section piece. The text is
    // then not cut at all, and even the markers themselves stay in the result.
    QTest::newRow("cut markers out of order: all header")
        << "##REPEAT-START##a##REPEAT-END####SECTIONTITLE-START##b##SECTIONTITLE-END##" << true
        << "##REPEAT-START##a##REPEAT-END####SECTIONTITLE-START##b##SECTIONTITLE-END##";
}

void TestReports::composedDocument()
{
    QFETCH(QString, html);
    QFETCH(bool, plain);
    QFETCH(QString, expected);
    QCOMPARE(_dock->composeHTMLFromTemplate(html, plain), expected);
}

void TestReports::itemValues_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("expected"); // the row and the rows below it
    // R1 has two subtasks, so the item piece comes out three times. Their rows show what unset
    // values become: priority Normal, tag Action, progress 0 and &nbsp; for the rest, which keeps
    // table cells from being empty. The project is filled in for subtasks too.
    QTest::newRow("task values")
        << "R1" << "[##ACTIONPRIORITY##|##ACTIONAIDTAG##|##ACTIONDURATION##|##ACTIONPROGRESSPERCENT##|##ACTIONLOCATION##|"
                   "##ACTIONPROJECT##|##ACTIONSTARTDTS##|##ACTIONENDDTS##|##ACTIONREVIEWDTS##|##ACTIONCOMPLETEDDTS##]"
        << false
        << "[High|Decision|01:30h|40|Room 4|Release 1.2|2024-03-12 09:00:00|2024-03-15 17:30:00|2024-03-14 08:15:00|&nbsp;]"
           "[Normal|Action|&nbsp;|0|&nbsp;|Release 1.2|&nbsp;|&nbsp;|&nbsp;|&nbsp;]"
           "[Normal|Action|&nbsp;|0|&nbsp;|Release 1.2|&nbsp;|&nbsp;|&nbsp;|&nbsp;]";
    // The stored note is "a < b", a line break and "line <b>two</b>". It is plain text, so its
    // tags are escaped and shown as typed, and the line break becomes <br/>.
    QTest::newRow("plain note escaped") << "R2" << "##ACTIONCOMMENT##" << false
                                        << "a &lt; b<br/>line &lt;b&gt;two&lt;/b&gt;";
    // Flattening turns the line break into a space but does not undo the escaping, as the result
    // still goes into HTML.
    QTest::newRow("plain note flattened stays escaped") << "R2" << "##ACTIONCOMMENT##" << true
                                                        << "a &lt; b line &lt;b&gt;two&lt;/b&gt;";
    // Here the note's own markup is removed and its two paragraphs are joined by a space, while
    // the ampersand remains an entity.
    QTest::newRow("rich note flattened") << "R1a1" << "##ACTIONCOMMENT##" << true << "First para Second &amp; last";
    // A missing note gives &nbsp; in the text, but the add link leaves the note and type parts out
    // altogether.
    QTest::newRow("no note") << "S1" << "##ACTIONCOMMENT##|##ADDITEMHREF##" << false
                             << "&nbsp;|quenmark:///add?name=Upload";
    // The '#' signs of the title become %23 in the link, so a title that holds a marker puts none
    // into the address. The parts are joined with &amp; because the link is written into an HTML
    // attribute.
    QTest::newRow("add link of a plain note")
        << "R2" << "##ADDITEMHREF##" << false
        << "quenmark:///add?name=No%20dates%20%23%23ACTIONCOMMENT%23%23&amp;note=a%20%3C%20b%0Aline%20%3Cb%3Etwo%3C%2Fb%3E"
           "&amp;type=TEXT";
    // Two pills joined by one space: the first has a coloured letter before the name, the second
    // only a name. The name's angle brackets are escaped, while the pill's own markup is not.
    QTest::newRow("RACI pills")
        << "R2" << "##ACTIONRACIPILLS##" << false
        << "<span style=\"padding-left:6px; padding-right:6px; border: none; -webkit-border-radius: 6px; "
           "-moz-border-radius: 6px; border-radius: 6px; background-color:#d8dde6; color: black;\">"
           "<span style=\"color:#7c9be4;\">R </span>Bob &lt;B&gt;</span> "
           "<span style=\"padding-left:6px; padding-right:6px; border: none; -webkit-border-radius: 6px; "
           "-moz-border-radius: 6px; border-radius: 6px; background-color:#d8dde6; color: black;\">Home</span>";
    QTest::newRow("no pills") << "S1" << "##ACTIONRACIPILLS##" << false << "&nbsp;";
    QTest::newRow("section piece only for a section row") << "Docs" << "I" << false << "S[Docs]I";
}

void TestReports::itemValues()
{
    QFETCH(QString, uid);
    QFETCH(QString, item);
    QFETCH(bool, plain);
    QFETCH(QString, expected);
    // Tasks are found by uid. If that fails, the loop below compares the display text of the
    // top-level rows and stops at the first match.
    QModelIndex row = ExportFixture::rowOf(_dock->model(), uid);
    // A section row is found by its name.
    for (int r = 0; !row.isValid() && r < _dock->model()->rowCount(); ++r)
        if (_dock->model()->index(r, 0).data().toString() == uid)
            row = _dock->model()->index(r, 0);
    QVERIFY(row.isValid());
    QCOMPARE(_dock->composeHTMLWithTemplate("S[##SECTIONTITLE##]", item, row, 0, plain), expected);
}

// Rich notes enter documents in their safe form: formatting kept, links
// the sanitiser does not allow dropped (their text stays).
void TestReports::richNotesAreSanitised()
{
    const QModelIndex row = ExportFixture::rowOf(_dock->model(), "R1a1");
    const QString out = _dock->composeHTMLWithTemplate("", "##ACTIONCOMMENT##", row, 0, false);
    // The bold style shows that formatting survives, so the note was not merely flattened to text.
    QVERIFY2(out.contains("First") && out.contains("font-weight:600"), qPrintable(out));
    // Compared without regard to case, because address schemes are not case-sensitive.
    QVERIFY2(!out.contains("javascript", Qt::CaseInsensitive), qPrintable(out));
    QVERIFY2(out.contains("last"), qPrintable(out));
    // The note is placed inside a document that has its own html and body, so it must come as a
    // fragment.
    QVERIFY2(!out.contains("<body") && !out.contains("<html"), qPrintable(out));
}

// A loaded row keeps only the start of a long note: reports and add links
// carry the whole note.
void TestReports::longNotesAreWhole()
{
    // Numbered words make every stretch of the note different, so a cut or a repeat anywhere would
    // show. The loop ends after word388 with 3002 characters, and the closing mark makes 3009.
    QString note;
    for (int i = 0; note.size() < 3000; ++i)
        note += QStringLiteral("word%1 ").arg(i);
    note += QStringLiteral("THE-END");
    QSqlQuery update(_db);
    QVERIFY(update.prepare("update aiitems set comment=? where uid='R2'"));
    update.addBindValue(note);
    QVERIFY(update.exec());
    // The statement goes past the model, so the rows have to be loaded again to see the new note.
    // The index is looked up after that, since a reload can invalidate older ones.
    _dock->model()->reloadItems();
    const QModelIndex row = ExportFixture::rowOf(_dock->model(), "R2");
    QVERIFY(row.isValid());
    const QString out = _dock->composeHTMLWithTemplate("", "##ACTIONCOMMENT##|##ADDITEMHREF##", row, 0, false);
    // The note holds only letters, digits, hyphens and spaces, so just the spaces change in the
    // link. For the same reason nothing needs escaping in the text, and both forms below equal the
    // note.
    const QString link = "quenmark:///add?name=No%20dates%20%23%23ACTIONCOMMENT%23%23&amp;note="
        + QString::fromLatin1(QUrl::toPercentEncoding(note)) + "&amp;type=TEXT";
    const QString flat = _dock->composeHTMLWithTemplate("", "##ACTIONCOMMENT##", row, 0, true);
    // The fixture's note again, for the other tests.
    update.addBindValue("a < b\nline <b>two</b>");
    // The prepared statement is used again: after exec() the next addBindValue() fills the first
    // placeholder once more.
    QVERIFY(update.exec());
    _dock->model()->reloadItems();
    // Compared only after the fixture's note is back, because a failed QCOMPARE returns at once
    // and would leave the long note to the following tests.
    QCOMPARE(out, note + "|" + link);
    QCOMPARE(flat, note);
}

void TestReports::addLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("expected");
    // A note alone makes no link: an empty name gives an empty string.
    QTest::newRow("no name") << "" << "note" << false << "";
    // With an empty note the type is left out as well, even though the call says the note is HTML.
    QTest::newRow("name only") << "Buy milk & eggs" << "" << true << "quenmark:///add?name=Buy%20milk%20%26%20eggs";
    // The ampersand inside the note becomes %26, which keeps it apart from the &amp; between the
    // parts.
    QTest::newRow("text note") << "A" << "x&y" << false << "quenmark:///add?name=A&amp;note=x%26y&amp;type=TEXT";
    // Characters outside ASCII are encoded as their UTF-8 bytes, so Ä gives %C3%84 and ü gives
    // %C3%BC. The characters ~ - . _ stay as they are.
    QTest::newRow("html note, utf-8") << "Ä~-._" << "<b>ü</b>" << true
                                      << "quenmark:///add?name=%C3%84~-._&amp;note=%3Cb%3E%C3%BC%3C%2Fb%3E&amp;type=HTML";
}

void TestReports::addLinks()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(bool, html);
    QFETCH(QString, expected);
    QCOMPARE(_dock->composeHREF(name, note, html), expected);
}

void TestReports::builtInTemplates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QStringList>("contains");
    // Five templates in each of three languages make 15 rows. A text expected in the wrong
    // language would point to a template placed in the wrong folder, which is why the review label
    // differs.
    for (const QString lang : {"en", "de", "fr"}) {
        const QString folder = ":/QMLUI/Templates/" + lang + "/Export/";
        const QString review = lang == "en" ? "Next Review" : lang == "de" ? "Nächste Prüfung" : "Prochaine revue";
        // Only the mail template is composed with flattened notes; the four report templates keep
        // the formatting.
        QTest::addRow("%s mail", qPrintable(lang))
            << folder + "OSXMailTemplateForList.html" << true
            << QStringList{"Release 1.2", "Upload", review, "No dates ##ACTIONCOMMENT##", XAHelper::productWebAddress()};
        QTest::addRow("%s action list", qPrintable(lang))
            << folder + "ActionListHTMLMail2.html" << false
            << QStringList{"Release 1.2", "quenmark:///add?name=Upload", "font-weight:600", review};
        QTest::addRow("%s action list with RACI", qPrintable(lang))
            << folder + "ActionListFull.html" << false << QStringList{"Release 1.2", "Bob &lt;B&gt;", "Decision"};
        // The colspan is matched together with the section title, so a change to the width of a
        // template's section row has to be made here too.
        QTest::addRow("%s table with RACI", qPrintable(lang))
            << folder + "ActionTableRACI.html" << false << QStringList{"Release 1.2", "colspan=\"10\">Docs", "High"};
        QTest::addRow("%s full table", qPrintable(lang))
            << folder + "ActionTableFull.html" << false << QStringList{"<td>40%</td>", "Room 4", "colspan=\"15\">Ship"};
    }
}

// Each built-in template fills from the list and is HTML a parser takes
// without complaint.
void TestReports::builtInTemplates()
{
    QFETCH(QString, path);
    QFETCH(bool, plain);
    QFETCH(QStringList, contains);
    const QString html = resourceText(path);
    // Checked first, because an empty template composes to an empty document and the later
    // failures would hide that the resource is missing.
    QVERIFY2(!html.isEmpty(), qPrintable(path));
    QVERIFY(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
    QVERIFY(html.contains("charset=utf-8"));
    const QString out = _dock->composeHTMLFromTemplate(html, plain);
    for (const QString &text : contains)
        QVERIFY2(out.contains(text), qPrintable(text + " in " + out));
    // No marker is left (the one in a task's name is its name).
    QVERIFY(!QString(out).remove("No dates ##ACTIONCOMMENT##").contains("##"));
    QVERIFY(!out.contains("{{"));
    QVERIFY(!out.contains("Already done"));
    // Without the tool only the parser check is skipped; the checks above have already run for
    // this row.
    if (QStandardPaths::findExecutable("xmllint").isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QTemporaryDir dir;
    QFile file(dir.filePath("report.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as UTF-8 to agree with the charset the template declares.
    file.write(out.toUtf8());
    // Closed before the parser starts, so that buffered text has reached the disk.
    file.close();
    QProcess lint;
    lint.start("xmllint", {"--html", "--noout", file.fileName()});
    QVERIFY(lint.waitForFinished(60000));
    // A parser that recovers from an error may still end with exit code 0, so its error output has
    // to be empty as well.
    const QByteArray complaints = lint.readAllStandardError();
    QVERIFY2(lint.exitCode() == 0 && complaints.isEmpty(), complaints.constData());
}

// The four built-in templates in the icon view (the first view) and the
// list view, each switch rebuilding the list with its first entry selected.
void TestReports::reportManagerLists()
{
    XAExportManager manager;
    QCOMPARE(manager.windowTitle(), QStringLiteral("Report Manager"));
    QCOMPARE(manager.size(), QSize(656, 600));
    QCOMPARE(manager.style(), 0);
    // After -1 the view is still the icon view of style 0, so this value fills the list without
    // switching the style.
    manager.loadTemplatesWithStyle(-1);
    QListWidget *list = manager.templateList();
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QStringList titles, files;
    for (int i = 0; i < list->count(); ++i) {
        titles << list->item(i)->text();
        // The file name travels with the entry as user data, apart from the title on show. The
        // order checked below matters elsewhere: reportManagerButtons() picks the full table as
        // row 3.
        files << list->item(i)->data(Qt::UserRole).toString();
        QVERIFY(!list->item(i)->icon().isNull());
        QCOMPARE(list->item(i)->sizeHint().width(), 147);
        QVERIFY(list->item(i)->sizeHint().height() > 168);
    }
    QCOMPARE(titles, (QStringList{"Action List", "Action List w RACI", "Action Table w RACI", "Action Table (full)"}));
    QCOMPARE(files, (QStringList{"ActionListHTMLMail2.html", "ActionListFull.html", "ActionTableRACI.html",
                                 "ActionTableFull.html"}));
    QCOMPARE(list->currentRow(), 0);
    manager.show();
    // The clicks below need a window that is laid out and on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&manager, 60000));
    manager.grab().save("report-manager-icons.png");

    // Moves the selection away from the first entry, so that finding row 0 after the switch proves
    // the list was rebuilt.
    list->setCurrentRow(2);
    // The click goes to the dialog, not to the label. The label's geometry is in its parent's
    // coordinates, so the point is right only while the label is a direct child of the dialog.
    QTest::mouseClick(&manager, Qt::LeftButton, {}, manager.listModeLabel()->geometry().center());
    QCOMPARE(manager.style(), 1);
    QCOMPARE(list->viewMode(), QListView::ListMode);
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(0)->sizeHint(), QSize(28, 32));
    manager.grab().save("report-manager-list.png");
    QTest::mouseClick(&manager, Qt::LeftButton, {}, manager.iconModeLabel()->geometry().center());
    QCOMPARE(manager.style(), 0);
    QCOMPARE(list->viewMode(), QListView::IconMode);

    // The property lists of the other languages name the same templates.
    QVERIFY(resourceText(":/QMLUI/Templates/de/Export/Templates.plist").contains("Aufgabentabelle (alles)"));
    // The French list carries this title in English, unlike the German one.
    QVERIFY(resourceText(":/QMLUI/Templates/fr/Export/Templates.plist").contains("Action Table (full)"));
}

void TestReports::reportManagerButtons()
{
    QTemporaryDir dir;
    QString answer;
    // The chooser holds answer by reference, so setting answer decides what the next dialog
    // returns. While it is empty the dialog counts as cancelled. The capture refers to local
    // variables, hence the reset at the end.
    XAExportManager::setFileChooser([&](const QString &, const QString &, bool) { return answer; });
    XAExportManager manager;
    QSignalSpy requested(&manager, &XAExportManager::exportWithTemplateRequested);
    const QString start = manager.pathField()->text();
    // The field shows the path with the platform's separators, so it is converted back before the
    // comparison.
    QCOMPARE(QDir::fromNativeSeparators(start), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(!manager.pathField()->isEnabled());

    // "Select...": cancelled changes nothing; a folder replaces the path.
    manager.selectExportPath();
    QCOMPARE(manager.pathField()->text(), start);
    // This folder is only named here and not made yet; the first "Reveal" below depends on that.
    answer = dir.filePath("reports");
    manager.selectExportPath();
    QCOMPARE(manager.pathField()->text(), QDir::toNativeSeparators(answer));

    // "Reveal": a folder that does not exist yet is explained.
    manager.revealExportPath();
    QCOMPARE(_messages.size(), 1);
    QVERIFY(_messages.first().startsWith("Report Folder does not exist|"));
    QVERIFY(QDir().mkpath(answer));
    manager.revealExportPath();
    QCOMPARE(_opened.urls, QList<QUrl>{QUrl::fromLocalFile(answer)});

    // "Create Report" without a list entry does not go on.
    manager.exportList();
    QCOMPARE(requested.count(), 0);
    QCOMPARE(_messages.size(), 2);
    QVERIFY(_messages.last().startsWith("Report Template does not exist|"));

    // A user template without content is refused, one with content handed on.
    QFile empty(dir.filePath("empty.html"));
    // Opening for writing creates the file with no content, so the file exists and only its
    // emptiness can be the reason for refusal.
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    answer = empty.fileName();
    manager.chooseUDT();
    QCOMPARE(requested.count(), 0);
    QVERIFY(_messages.last().startsWith("User defined file does not contain template|"));
    QFile own(dir.filePath("own.html"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("<p>##TITLE##</p>");
    own.close();
    answer = own.fileName();
    manager.chooseUDT();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.first().at(0).toString(), QStringLiteral("<p>##TITLE##</p>"));
    // The folder is still the one picked earlier, although the chooser has returned file names
    // since: choosing a template does not touch the export path.
    QCOMPARE(requested.first().at(1).toString(), dir.filePath("reports"));
    QCOMPARE(manager.result(), int(QDialog::Accepted));

    // A built-in entry hands on its template.
    manager.loadTemplatesWithStyle(1);
    manager.templateList()->setCurrentRow(3);
    manager.exportList();
    QCOMPARE(requested.count(), 2);
    // The signal carries the template's text, not its name or path, so it is compared with the
    // resource itself.
    QCOMPARE(requested.last().at(0).toString(), resourceText(":/QMLUI/Templates/en/Export/ActionTableFull.html"));
    XAExportManager::setFileChooser({});
}

void TestReports::reportFileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Inbox" << "2024-03-13_10-00-00_export_Inbox.html";
    // The full stop in "1.2" must not pass for a file suffix, or .html would be missing.
    QTest::newRow("full stop keeps the html suffix") << "Release 1.2" << "2024-03-13_10-00-00_export_Release 1.2.html";
    QTest::newRow("slash") << "Q1/Q2 plans" << "2024-03-13_10-00-00_export_Q1_Q2 plans.html";
    // Only the slash is replaced and the two full stops stay. Without a slash they are part of an
    // ordinary file name, so the report remains in the chosen folder.
    QTest::newRow("parent folder") << "../up" << "2024-03-13_10-00-00_export_.._up.html";
    // The tab and the line break each become one underscore.
    QTest::newRow("control characters") << "a\tb\nc" << "2024-03-13_10-00-00_export_a_b_c.html";
    QTest::newRow("empty") << "" << "2024-03-13_10-00-00_export_.html";
    // An existing suffix is recognised whatever its case and kept as typed, so no second one is
    // added.
    QTest::newRow("already .htm") << "page.HTM" << "2024-03-13_10-00-00_export_page.HTM";
}

void TestReports::reportFileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    const QDateTime when(QDate(2024, 3, 13), QTime(10, 0), Qt::LocalTime);
    // Only the path is put together here, so the folder need not exist.
    QCOMPARE(AIActionDockWidget::reportFilePath("/tmp/r", title, when), "/tmp/r/" + name);
}

// The report goes into the folder (made when missing) as UTF-8 with a
// byte-order mark and a final line break, and is opened.
void TestReports::reportIsWrittenAndOpened()
{
    QTemporaryDir dir;
    // Neither "new" nor "reports" exists, so more than one level of folders has to be made.
    const QString folder = dir.filePath("new/reports");
    _dock->exportWithTemplateRequested(kCut.arg("I[##ACTIONTITLE##]"), folder);
    // The name can be known beforehand because the tests run with the clock at 10:00 on 13 March
    // 2024.
    const QString path = folder + "/2024-03-13_10-00-00_export_Release 1.2.html";
    QCOMPARE(_dock->lastReportPath(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The three escapes are the UTF-8 byte-order mark. A hex escape takes in every hex digit after
    // it, and H is not one; a text starting with A to F would have to be split off into its own
    // literal.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFH[Release 1.2]I[Plan &quot;the&quot; release, v2]"));
    QVERIFY(bytes.endsWith("F\n"));
    QCOMPARE(_opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(_messages.isEmpty());
}

void TestReports::unwritableReportIsShown()
{
    QTemporaryDir dir;
    // A plain file stands where the folder should be, so saving fails whatever rights the user
    // running the test has.
    QFile blocker(dir.filePath("taken"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    _dock->exportWithTemplateRequested(kCut.arg("I"), dir.filePath("taken"));
    QCOMPARE(_messages.size(), 1);
    QVERIFY2(_messages.first().startsWith("The file could not be saved|"), qPrintable(_messages.first()));
    // After a failed save nothing may be opened, as there is no report to show.
    QVERIFY(_opened.urls.isEmpty());
}

void TestReports::taskMailBody_data()
{
    using TaskFixture::at;
    const QString spacer = "<div style=\"font-size:11px; font-family:arial;\"><br/><br/></div>";
    const QString footer = "<div style=\"font-size:11px; font-family:arial;\"><br/><br/><strong>Task forwarded from "
                           "Plomvander</strong><br/>Get it from <a href=\""
        + XAHelper::productWebAddress() + "\">" + QUrl(XAHelper::productWebAddress()).host() + "</a><br/></div>";
    // Left open on purpose: the expected text adds the dates and then closes the span and the div.
    const QString timelineHead = "<div style=\"color:#000; background-color:#f2f2f2; padding: 8px;\"><span "
                                 "style=\"font-size:10px; font-family:courier;\">---- TIMELINE ----</span><br/><span "
                                 "style=\"font-size:11px; font-family:courier;\">";
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("expected");
    // S1 has neither note, dates nor progress, and the headings of those parts are left out with
    // them.
    QTest::newRow("nothing but the footer") << "S1" << spacer + footer;
    // The days count from 13 March 2024: at(1, 8, 15) is the review on 14 March at 08:15, and
    // at(2, 17, 30) is the due date on 15 March at 17:30. The 50% entry of 12 March comes before
    // the 10% entry of 10 March. Dates go through the same locale function as the mail, so the
    // test does not depend on the machine's language.
    QTest::newRow("timeline with both dates, progress newest first")
        << "R1"
        << spacer + timelineHead + "<b>Review: " + XAHelper::sqlDateToLocaleDate(at(1, 8, 15), false, false)
               + "</b><br/><b>Due: " + XAHelper::sqlDateToLocaleDate(at(2, 17, 30), false, false) + "</b><br/></span></div>"
               + spacer
               + "<span style=\"font-size:10px; font-family:courier;\"><br/>---- PROGRESS ----</span><br/><span "
                 "style=\"font-size:11px; font-family:arial;\">50% on "
               + XAHelper::sqlDateToLocaleDate(at(-1, 15, 0), false, false)
               + "<br/>Half &lt;done&gt;<br/><span style=\"font-size:10px; font-family:courier;\">----</span><br/>10% on "
               + XAHelper::sqlDateToLocaleDate(at(-3, 9, 0), false, false)
               + "<br/>Started<br/><span style=\"font-size:10px; font-family:courier;\">----</span><br/></span>" + spacer
               + footer;
}

void TestReports::taskMailBody()
{
    QFETCH(QString, uid);
    QFETCH(QString, expected);
    QCOMPARE(_dock->taskMailBody(uid), expected);
}

void TestReports::listMailSubject_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("loadFlag");
    QTest::addColumn<QString>("subject");
    QTest::newRow("project") << "P-REL" << 0 << "Your tasks for Release 1.2";
    QTest::newRow("context") << "C-HOME" << 1 << "Your tasks for Home";
    QTest::newRow("inbox") << "GLOBAL INBOX" << 0 << "Your Inbox tasks";
    QTest::newRow("flagged") << "INTERNAL REVIEW FLAGGED" << 0 << "Your flagged Tasks";
    QTest::newRow("everything") << "INTERNAL REVIEW EVERYTHING" << 0 << "All your open tasks";
    // This list has no wording of its own, so it takes the general form, with the last word of its
    // uid as the name.
    QTest::newRow("special list outside the table") << "GLOBAL COMPLETED" << 0 << "Your tasks for COMPLETED";
}

void TestReports::listMailSubject()
{
    QFETCH(QString, uid);
    QFETCH(int, loadFlag);
    QFETCH(QString, subject);
    // The subject follows the list the dock is showing, so that list has to be loaded first.
    _dock->reloadItemsBySelection(uid, false, loadFlag, 0, -1, QString(), 0);
    QCOMPARE(_dock->listMailSubject(), subject);
    // Shows the project again, because the other tests compose from whatever list is on show.
    ExportFixture::showRelease(_dock);
}

// The moc output is included below because the Q_OBJECT classes are declared in this source file
// and not in a header.
QUENMARK_TEST_MAIN(TestReports)
#include "tst_reports.moc"
