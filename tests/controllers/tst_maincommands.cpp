// The main window's Edit and View commands on a real task list controller:
// paste as task, the HTML kept from the clipboard, converting tasks with
// scripted answers, the AID filter and sort marks, the list options, the
// dashboard tiles, the toolbar answers, and the keys of the QML menu bar.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainMenuModel.h"
#include "controllers/mainwindow/MainWindowLook.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "controllers/mainwindow/MainWindowSettings.h"
#include "controllers/mainwindow/MainWindowViewOptions.h"
#include "core/AppGlobals.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"

#include <QRegularExpression>
#include <functional>
#include <utility>
#include <vector>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QImage>
#include <QSignalSpy>
#include <QSqlQuery>

using MW = MainWindowQMLIntegrated;

// Gives a bare controller its task list controller, as start-up does.
class MainWindowQMLIntegratedTest
{
public:
    // Sets only the pointer and hands over no ownership. The tests build the controller without
    // the rest of the window, so nothing else in this file gives it a task list.
    static void setTaskList(MW *controller, AIActionDockWidget *dock) { controller->_actionDockWidget = dock; }
};

// Qt Test runs init() and cleanup() around each test function, and around each row of a test with
// a _data partner. Every row therefore starts with empty settings, a fresh MASTER database and a
// new controller, and no test can lean on what an earlier one stored.
class TestMainCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pasteAsTaskTitleAndNote_data();
    void pasteAsTaskTitleAndNote();
    void sanitizedHtml_data();
    void sanitizedHtml();
    void convertKeepsEachRequestsTask();
    void convertAsksAndCancelKeepsTheTask();
    void aidFilterMarks_data();
    void aidFilterMarks();
    void aidFilterUnknownSenderOnlyMarks();
    void sortMarks();
    void inPlaceOptions_data();
    void inPlaceOptions();
    void libraryTogglesStoreTheirMark();
    void dashboardTiles();
    void toolbarAnswers();
    void windowLookByStyle_data();
    void windowLookByStyle();
    void qmlKeysTriggerEachActionOnce();
    void altLetterOpensItsMenu();

private:
    // Held by pointer so that cleanup() can destroy the controller at a chosen moment, before the
    // database is closed.
    std::unique_ptr<MW> _controller;
    // Borrowed, not owned: init() creates the widget with the controller as its second argument,
    // nothing here deletes it, and cleanup() only clears the pointer after the controller is gone.
    AIActionDockWidget *_dock = nullptr;
};

// Runs once for the whole class, because QML type registration holds for the process and not for
// one engine. It has to come before the first engine in the tests below loads its QML.
void TestMainCommands::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
}

// The order matters. Settings are cleared before the controller exists, the database is open
// before the task list is given its connection, and the task list is in place before the menus are
// made and connected.
void TestMainCommands::init()
{
    TestEnvironment::clearSettings();
    TestDatabase::openFreshMaster();
    _controller = std::make_unique<MW>();
    _dock = new AIActionDockWidget(QSqlDatabase::database("MASTER"), _controller.get());
    MainWindowQMLIntegratedTest::setTaskList(_controller.get(), _dock);
    // Actions come first, then the menus, then the connections. The tests reach the actions
    // through menuAction(), and those that trigger one expect its effect, not just its mark.
    _controller->createMenuActions();
    _controller->createMenus();
    _controller->createMenuConnections();
}

void TestMainCommands::cleanup()
{
    // The convert tests install a lambda that captures a local list by reference. It has to go
    // before anything can ask again, since that list no longer exists once the test function has
    // returned.
    XAQMLHelper::setResponder({});
    // Goes before closeMaster(), because the task list was given the MASTER connection.
    _controller.reset();
    _dock = nullptr;
    TestDatabase::closeMaster();
    TestEnvironment::clearSettings();
}

// In the note column, "*" and "long" are markers and not expected text: the test function checks
// such notes by their properties. Any other value, the empty one included, is compared exactly.
void TestMainCommands::pasteAsTaskTitleAndNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");

    // With more than one line the note repeats the whole text, title line included, as HTML:
    // spaces become &nbsp; and the break becomes <br>. A single line, as in the next row, gives a
    // title and no note.
    QTest::newRow("two lines") << "Call Anna\nabout the offer" << "" << "Call Anna"
                               << "Call&nbsp;Anna<br>about&nbsp;the&nbsp;offer";
    QTest::newRow("one line") << "Buy milk" << "" << "Buy milk" << "";
    // A break at the very start does not end the title: the text is kept whole as the title, break
    // included, and there is no note.
    QTest::newRow("leading break") << "\nfirst" << "" << "\nfirst" << "";
    // Plain text that looks like markup is escaped in the note only; the title keeps the raw
    // characters.
    QTest::newRow("markup stays text") << "a < b & c\n<b>x</b>" << "" << "a < b & c"
                                       << "a&nbsp;&lt;&nbsp;b&nbsp;&amp;&nbsp;c<br>&lt;b&gt;x&lt;/b&gt;";
    // The title is the text before the first break with its tags removed, so the italic word stays
    // and the <br /> ends it.
    QTest::newRow("html, br slash only") << "" << "<p>Title <i>here</i><br />rest</p>" << "Title here" << "*";
    QTest::newRow("html, one line") << "" << "<b>Only</b> this" << "Only this" << "";
    QTest::newRow("nothing") << "" << "" << "" << "";
    // Past the field limits: a name of 1,000 characters, a note of at most 2,000,000.
    QTest::newRow("long one line") << QString(5000, 'n') << "" << QString(1000, 'n') << "";
    // Chosen so that the limit falls inside an entity. "Title<br>" and the x's take 1,100,009
    // characters, which leaves 899,991 for spaces of six characters each: 149,998 whole &nbsp; and
    // three characters over. A plain cut at 2,000,000 would end in "&nb".
    QTest::newRow("long note") << "Title\n" + QString(1100000, 'x') + QString(1000000, ' ') << "" << "Title" << "long";
    QTest::newRow("long html") << "" << "<p>Head<br>" + QString(2500000, 'y') + "</p>" << "Head" << "long";
}

void TestMainCommands::pasteAsTaskTitleAndNote()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, title);
    QFETCH(QString, note);
    QMimeData data;
    // Empty columns are not set at all, so the "nothing" row passes clipboard data that has no
    // format, rather than one with an empty text.
    if (!text.isEmpty())
        data.setText(text);
    if (!html.isEmpty())
        data.setHtml(html);
    const MW::PastedTask pasted = MW::pastedTaskFromMimeData(&data);
    QCOMPARE(pasted.title, title);
    // Only tells the two kinds of rows apart and is not a limit of the code under test: the short
    // rows stay under 100 characters and the long ones start at 5,000.
    const bool overLimits = text.size() > 4000 || html.size() > 4000;
    QCOMPARE(pasted.cut, overLimits);
    if (note == "long") {
        // Cut within the note limit, never inside an entity.
        QVERIFY(!pasted.note.isEmpty());
        QVERIFY(pasted.note.size() <= 2000000);
        // Matches an entity left open at the end, such as "&nb". A complete "&nbsp;" ends in a
        // semicolon and does not match.
        QVERIFY(!pasted.note.contains(QRegularExpression("&[a-z]*$")));
    } else if (note == "*") {
        // The HTML is kept in its normalised form, with the rest of the text.
        QVERIFY(pasted.note.contains("rest"));
        // Qt's rich text output starts with a doctype and the clipboard HTML of this row has none,
        // so finding one shows that the note was written anew and not copied through.
        QVERIFY(pasted.note.contains("<!DOCTYPE"));
    } else {
        QCOMPARE(pasted.note, note);
    }
}

// Each row lists fragments that must survive and fragments that must be gone. They are searched
// for in the result, so the exact form of the cleaned HTML is left open.
void TestMainCommands::sanitizedHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("dropped");

    QTest::newRow("script") << "<p>Hi<script>alert('x')</script> there</p>" << QStringList{"Hi", "there"}
                            << QStringList{"alert", "<script"};
    // The whole image tag has to go, address included, while the text on both sides of it stays.
    QTest::newRow("remote image") << "<p>A<img src=\"http://example.com/t.png\">B</p>" << QStringList{"A", "B"}
                                  << QStringList{"example.com", "<img"};
    QTest::newRow("file image") << "<p>A<img src=\"file:///etc/passwd\">B</p>" << QStringList{"A", "B"}
                                << QStringList{"passwd"};
    // An image whose data is part of the HTML itself is kept, unlike the two rows before, whose
    // images point to a server or a local file.
    QTest::newRow("embedded image") << "<p><img src=\"data:image/png;base64,iVBORw0KGgo=\"></p>"
                                    << QStringList{"data:image/png"} << QStringList{};
    // Web, mail and the program's own links keep their addresses. The javascript link loses its
    // address but not its text, which is why "bad" is among the kept fragments.
    QTest::newRow("links") << "<a href=\"https://ok.example\">ok</a> <a href=\"javascript:evil()\">bad</a> "
                              "<a href=\"mailto:a@b.c\">mail</a> <a href=\"quenmark:///open?uid=1\">own</a>"
                           << QStringList{"https://ok.example", "mailto:a@b.c", "quenmark:///open?uid=1", "bad"}
                           << QStringList{"javascript"};
}

void TestMainCommands::sanitizedHtml()
{
    QFETCH(QString, html);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, dropped);
    const QString clean = XAHtmlSanitizer::sanitize(html);
    for (const QString &k : kept)
        QVERIFY2(clean.contains(k), qPrintable(k + " in " + clean));
    // Case is ignored here, so a dropped fragment that comes back as "<IMG" or "JavaScript" fails
    // the test too. The kept fragments above must match exactly.
    for (const QString &d : dropped)
        QVERIFY2(!clean.contains(d, Qt::CaseInsensitive), qPrintable(d + " in " + clean));
}

namespace {
// Looked up by name on each call, since init() and cleanup() open and close the connection around
// every test and a stored handle would outlive it.
QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Adds a task to the inbox project, below a parent if one is given. A failed insert marks the test
// as failed, but QVERIFY returns only from this helper, so the calling test still runs on.
void insertTask(const QString &uid, const QString &name, const QString &parent = QString())
{
    QSqlQuery q(master());
    q.prepare("insert into aiitems (uid, name, aiprojects_uid, super_uid) values (?, ?, 'GLOBAL INBOX', ?)");
    q.addBindValue(uid);
    q.addBindValue(name);
    // Without a parent a null is bound and not an empty string, so a top-level task is stored with
    // NULL in super_uid.
    q.addBindValue(parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent));
    QVERIFY(q.exec());
}

// Gives -1 when the query fails, so that a database error cannot pass for "no such project" where
// a test expects 0.
int projectsNamed(const QString &name)
{
    QSqlQuery q(master());
    q.prepare("select count(*) from aiprojects where name = ?");
    q.addBindValue(name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Gives -1 when the query fails or the row does not exist. A result of 1 therefore proves that the
// task is still stored and marked as deleted, and a NULL flag reads as 0.
int deletedFlag(const QString &uid)
{
    QSqlQuery q(master());
    q.prepare("select deleted_flag from aiitems where uid = ?");
    q.addBindValue(uid);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}
} // namespace

void TestMainCommands::convertKeepsEachRequestsTask()
{
    insertTask("T-ONE", "First task");
    insertTask("T-TWO", "Second task");
    insertTask("T-TWO-SUB", "Sub of second", "T-TWO");
    QStringList asked;
    // Stands in for the user: it notes the second of the dialog's texts, which the tests compare
    // as its title, and answers 1 to go ahead. The next test answers 0 to cancel. value(1) gives
    // an empty string if there are fewer texts.
    XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
        asked << texts.value(1);
        return 1;
    });
    // Two requests before the deferred step runs: each converts its own task.
    _controller->convertItemToProject("T-ONE");
    // Follows the first request with no event loop in between. If the deferred step kept only the
    // latest task, the first would be lost, and both titles below would be the one for tasks with
    // subtasks.
    _controller->convertItemToProject("T-TWO");
    // Keeps the event loop running until both dialogs have been answered; the conversions are
    // deferred, so nothing has been asked when the calls above return.
    QTRY_COMPARE(asked.size(), 2);
    QCOMPARE(asked, QStringList({"Convert Task to Project", "Convert Task with Subtasks to Project"}));
    QCOMPARE(projectsNamed("First task"), 1);
    QCOMPARE(projectsNamed("Second task"), 1);
    // The source task stays in the table with its flag set; a removed row would read as -1.
    QCOMPARE(deletedFlag("T-ONE"), 1);
    QCOMPARE(deletedFlag("T-TWO"), 1);
}

void TestMainCommands::convertAsksAndCancelKeepsTheTask()
{
    insertTask("T-ONE", "First task");
    QStringList asked;
    XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
        asked << texts.value(1);
        return 0;
    });
    _controller->convertItemToProject("T-ONE");
    // Waiting for the question first is what gives the next two checks a meaning: before the
    // deferred step has run, an unchanged task would prove nothing about cancelling.
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(projectsNamed("First task"), 0);
    QCOMPARE(deletedFlag("T-ONE"), 0);
    // No task chosen: the dialog that says so, nothing else.
    asked.clear();
    _controller->convertItemToProject();
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(asked.first(), QStringLiteral("Convert Tasks to Project"));
}

// The rows show the mask's bits: 1 is Actions, 2 Information and 4 Decisions, so 3 marks two
// entries. With no bit or all three (7) the filter counts as Off, and 8 is the separate
// Intelligent mode.
void TestMainCommands::aidFilterMarks_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("marks"); // Off, Intelligent, Actions, Information, Decisions
    QTest::newRow("0") << 0 << "10000";
    QTest::newRow("7") << 7 << "10000";
    QTest::newRow("3") << 3 << "00110";
    QTest::newRow("8") << 8 << "01000";
    QTest::newRow("4") << 4 << "00001";
}

void TestMainCommands::aidFilterMarks()
{
    QFETCH(int, mask);
    QFETCH(QString, marks);
    _controller->setAIDFilter(mask, false);
    // The mask is kept as given: 7 is not turned into 0, although both are shown as Off.
    QCOMPARE(_dock->mapWidget()->AIDFilterMask, mask);
    QString actual;
    // Builds one digit for each command, so it relies on the five enumerators following each other
    // in the order named at the marks column.
    for (int c = MW::CmdAIDFilterOff; c <= MW::CmdAIDFilterDecisions; ++c)
        actual += _controller->menuAction(MW::MenuCommand(c))->isChecked() ? '1' : '0';
    QCOMPARE(actual, marks);
    // The toolbar's filter segments follow the same mask.
    const QVariant off = _controller->validateToolbarItemSelected("XATB-QtMainTBIdentifierViewAIDFilter-0");
    QCOMPARE(off.toBool(), mask == 0 || mask == 7);
    QCOMPARE(_controller->validateToolbarItemSelected("XATB-QtMainTBIdentifierViewAIDFilter-1").toBool(), mask == 8);
}

void TestMainCommands::aidFilterUnknownSenderOnlyMarks()
{
    _controller->setAIDFilter(2, false);
    // Puts the marks out of step with the mask on purpose. setChecked() does not emit triggered,
    // so this is not the same as a click on the entry.
    _controller->menuAction(MW::CmdAIDFilterOff)->setChecked(true);
    // Called directly (no sender): the marks follow the stored mask again.
    _controller->viewOptions()->viewToggleAIDFilter();
    QVERIFY(!_controller->menuAction(MW::CmdAIDFilterOff)->isChecked());
    QVERIFY(_controller->menuAction(MW::CmdAIDFilterInformation)->isChecked());
    QCOMPARE(_dock->mapWidget()->AIDFilterMask, 2);
}

void TestMainCommands::sortMarks()
{
    // One digit for each sort command from Flagged to Manual, read in enumerator order. Comparing
    // the whole string also shows that no second entry stays marked.
    auto checked = [this]() {
        QString s;
        for (int c = MW::CmdSortFlagged; c <= MW::CmdSortManual; ++c)
            s += _controller->menuAction(MW::MenuCommand(c))->isChecked() ? '1' : '0';
        return s;
    };
    _controller->setItemSorting(-1); // no stored order: manual
    QCOMPARE(checked(), QStringLiteral("000001"));
    _controller->menuAction(MW::CmdSortPriority)->trigger();
    QCOMPARE(checked(), QStringLiteral("010000"));
    // A sort order without a menu entry clears every mark instead of leaving the last one, here
    // Priority, in place.
    _controller->setItemSorting(7);
    QCOMPARE(checked(), QStringLiteral("000000"));
    // The argument -1 means "use the stored order", so a stored 3 now marks the fourth entry. The
    // same call gave Manual at the start because init() had cleared the settings.
    QSettings().setValue("itemSortOrder2", 3);
    _controller->setItemSorting(-1);
    QCOMPARE(checked(), QStringLiteral("000100"));
}

// The value is compared as a whole and not read as bits: 5 has the lowest bit set, yet it turns on
// neither option.
void TestMainCommands::inPlaceOptions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("subprojects");
    QTest::addColumn<bool>("subcontexts");
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << true << false;
    QTest::newRow("2") << 2 << false << true;
    QTest::newRow("3") << 3 << true << true;
    QTest::newRow("5") << 5 << false << false;
}

void TestMainCommands::inPlaceOptions()
{
    QFETCH(int, value);
    QFETCH(bool, subprojects);
    QFETCH(bool, subcontexts);
    QSettings().setValue("itemListInPlaceSubfolders", value);
    // The other rows store 2 and not 0, so reading the setting as "anything but zero" would
    // wrongly show completed tasks and fail.
    QSettings().setValue("itemListInPlaceCompleted", value == 1 ? 1 : 2);
    // The controller was built in init(), before these values were stored, so it has to read them
    // again.
    _controller->settings()->loadTaskListSettings();
    QCOMPARE(_controller->menuAction(MW::CmdInPlaceSubprojects)->isChecked(), subprojects);
    QCOMPARE(_controller->menuAction(MW::CmdInPlaceSubcontexts)->isChecked(), subcontexts);
    // Completed tasks show only for exactly 1.
    QCOMPARE(_controller->menuAction(MW::CmdShowCompleted)->isChecked(), value == 1);
}

void TestMainCommands::libraryTogglesStoreTheirMark()
{
    // The two settings start out opposite, so one pair of clicks covers both switching off and
    // switching on.
    QSettings().setValue("libraryShowPausedProjects", 1);
    QSettings().setValue("libraryShowCanceledProjects", 0);
    _controller->settings()->loadLibrarySettings();
    QAction *onHold = _controller->menuAction(MW::CmdLibraryShowOnHold);
    QAction *cancelled = _controller->menuAction(MW::CmdLibraryShowCancelled);
    QVERIFY(onHold->isChecked());
    QVERIFY(!cancelled->isChecked());
    // A click stores the new mark, so the library follows it.
    onHold->trigger();
    cancelled->trigger();
    QCOMPARE(QSettings().value("libraryShowPausedProjects").toInt(), 0);
    QCOMPARE(QSettings().value("libraryShowCanceledProjects").toInt(), 1);
}

void TestMainCommands::dashboardTiles()
{
    const QStringList defaults = AIActionMapWidget::defaultDashboardTiles();
    // One default for the dashboard, its settings panel and these switches.
    QCOMPARE(defaults, (QStringList{"INTERNAL REVIEW COMPSTATS DAILY", "INTERNAL REVIEW COMPSTATS WEEKLY",
                                    "INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW THIS WEEK"}));
    // Nothing is stored yet at this point, and in that case the defaults are returned.
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles(), defaults);
    _controller->viewOptions()->viewChangeProjectDashboardInbox();
    // The number of tiles is stored under a key of its own next to the array, so each change has
    // to keep the two in step.
    QCOMPARE(QSettings().value("projectDashboardTileCount").toInt(), defaults.size() + 1);
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles(), QStringList(defaults) << "GLOBAL INBOX");
    // Code 0 stands for the inbox tile. It was added just above, so this call takes it out again.
    _controller->toggleProjectDashboard(0);
    QCOMPARE(QSettings().value("projectDashboardTileCount").toInt(), defaults.size());
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles(), defaults);
    // The daily slot switches the daily tile (code 101), the weekly one 100:
    // off first (they are defaults), then on again at the end.
    _controller->viewOptions()->viewChangeProjectDashboardCompstatsDaily();
    QVERIFY(!MainWindowViewOptions::projectDashboardTiles().contains("INTERNAL REVIEW COMPSTATS DAILY"));
    _controller->viewOptions()->viewChangeProjectDashboardCompstatsDaily();
    // A tile switched on again goes to the end and does not return to its old place: the daily
    // tile was the first of the defaults and is now the last.
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles().last(), QStringLiteral("INTERNAL REVIEW COMPSTATS DAILY"));
    _controller->viewOptions()->viewChangeProjectDashboardCompstatsWeekly();
    QVERIFY(!MainWindowViewOptions::projectDashboardTiles().contains("INTERNAL REVIEW COMPSTATS WEEKLY"));
    _controller->viewOptions()->viewChangeProjectDashboardCompstatsWeekly();
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles().last(), QStringLiteral("INTERNAL REVIEW COMPSTATS WEEKLY"));
    // Removing every tile keeps an empty list (not the defaults).
    for (const QString &tile : MainWindowViewOptions::projectDashboardTiles()) {
        Q_UNUSED(tile)
    }
    QSettings s;
    // Writes a list of one tile by hand, with its separate count, so that the single toggle below
    // is enough to empty it.
    s.beginWriteArray("projectDashboardTiles", 1);
    s.setArrayIndex(0);
    s.setValue("dashboardTile", "GLOBAL INBOX");
    s.endArray();
    s.setValue("projectDashboardTileCount", 1);
    s.sync();
    _controller->toggleProjectDashboard(0);
    // The stored 0 is what tells an emptied list from one that was never saved, for which the
    // defaults would come back.
    QCOMPARE(QSettings().value("projectDashboardTileCount").toInt(), 0);
    QCOMPARE(MainWindowViewOptions::projectDashboardTiles(), QStringList());
}

void TestMainCommands::toolbarAnswers()
{
    // Enabled: the add-action item follows "&Add Action".
    _controller->menuAction(MW::CmdAddAction)->setEnabled(false);
    QCOMPARE(_controller->validateToolbarItemEnabled("QtMainTBIdentifierAddAction"), QVariant(false));
    _controller->menuAction(MW::CmdAddAction)->setEnabled(true);
    QCOMPARE(_controller->validateToolbarItemEnabled("QtMainTBIdentifierAddAction"), QVariant(true));
    _controller->menuAction(MW::CmdConvertToProject)->setEnabled(false);
    // The delete item has no state of its own here: it follows the Convert to Project action,
    // which the line above disables.
    QCOMPARE(_controller->validateToolbarItemEnabled("QtMainTBIdentifierDeleteItem"), QVariant(false));
    QCOMPARE(_controller->validateToolbarItemEnabled("XATB-QtMainTBIdentifierViewAs-1"), QVariant(true));
    QCOMPARE(_controller->validateToolbarItemEnabled("QtMainTBIdentifierChangePerspective"), QVariant(true));
    // Toggle states.
    _controller->setAIDFilter(2, false);
    // The answer is the number of the marked segment and not the mask. Mask 2 is Information,
    // segment 3 when Off counts as 0; mask 7 is Off and gives 0.
    QCOMPARE(_controller->validateToolbarItemToggleState("QtMainTBIdentifierViewAIDFilter"), QVariant(3));
    _controller->setAIDFilter(7, false);
    QCOMPARE(_controller->validateToolbarItemToggleState("QtMainTBIdentifierViewAIDFilter"), QVariant(0));
    QCOMPARE(_controller->validateToolbarItemToggleState("QtMainTBIdentifierAlignedSpacer").toDouble(),
             48.0 * pixelScaleFactor());
    // A segment index outside the item is no segment.
    QVERIFY(!_controller->validateToolbarItemSelected("XATB-QtMainTBIdentifierViewAs-3").isValid());
    QVERIFY(!_controller->validateToolbarItemSelected("XATB-QtMainTBIdentifierViewAIDFilter-5").isValid());

    // The toolbar asks its items again when the key of their answers
    // changes: every change of an answer above changes it, asking again
    // does not.
    const QStringList asked{"QtMainTBIdentifierAddAction", "QtMainTBIdentifierDeleteItem",
                            "QtMainTBIdentifierViewAIDFilter", "XATB-QtMainTBIdentifierViewAIDFilter-1"};
    // Taken with Add Action enabled, Convert to Project disabled and the filter at 7. The changes
    // below have to return to exactly this state.
    const QString key = _controller->toolbarValidationKey(asked);
    QCOMPARE(_controller->toolbarValidationKey(asked), key);
    // Called with true, each entry moves one answer away from the starting state, and with false
    // back to it. That is why the first one negates its argument: Add Action starts enabled,
    // Convert to Project disabled.
    const std::vector<std::pair<const char *, std::function<void(bool)>>> changes{
        {"add action", [this](bool on) { _controller->menuAction(MW::CmdAddAction)->setEnabled(!on); }},
        {"convert", [this](bool on) { _controller->menuAction(MW::CmdConvertToProject)->setEnabled(on); }},
        {"filter", [this](bool on) { _controller->setAIDFilter(on ? 2 : 7, false); }},
    };
    for (const auto &change : changes) {
        change.second(true);
        QVERIFY2(_controller->toolbarValidationKey(asked) != key, change.first);
        change.second(false);
        // Going back must give the old key again, so the key has to depend on the answers alone; a
        // counter of changes would fail here.
        QVERIFY2(_controller->toolbarValidationKey(asked) == key, change.first);
    }
}

// Six style numbers share three colours: 1 with 4, 2 with 5, and 3 with 0.
void TestMainCommands::windowLookByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("colour");
    QTest::newRow("1") << 1 << "#ffffff";
    QTest::newRow("4") << 4 << "#ffffff";
    QTest::newRow("2") << 2 << "#303d4b";
    QTest::newRow("5") << 5 << "#303d4b";
    QTest::newRow("3") << 3 << "#efefef";
    QTest::newRow("0") << 0 << "#efefef";
}

void TestMainCommands::windowLookByStyle()
{
    QFETCH(int, style);
    QFETCH(QString, colour);
    // The window's colour is bound to the controller's look, as the main
    // window's QML binds it.
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty("QtMainWindowLook", _controller->look());
    engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                    "Window { color: QtMainWindowLook.windowColor }");
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    QSettings().setValue("displayLibraryUIWindowsStyleV5Selection", style);
    // The controller was built before the style was stored, so it has to be told. The check on the
    // window itself passes only if the look also signals its change, since the QML binding is not
    // evaluated again otherwise.
    _controller->displaySettingsChanged();
    QCOMPARE(_controller->look()->windowColor().name(), colour);
    QCOMPARE(window->color().name(), colour);
}

void TestMainCommands::qmlKeysTriggerEachActionOnce()
{
    QQmlApplicationEngine engine;
    XAQMLHelper::setAppImportPath(&engine);
    engine.rootContext()->setContextProperty("QtMainMenuModel", _controller->mainMenuModel());
    // The address given with the text serves as its base, so MainMenuBar is looked up in the
    // qrc:/QMLUI directory. No file named keytest.qml is needed there.
    engine.loadData(R"(
        import QtQuick 2.15
        import QtQuick.Controls 2.15
        ApplicationWindow {
            width: 800; height: 500; visible: true
            menuBar: MainMenuBar {}
            TextField { objectName: "field"; width: 300; text: "hello world" }
        })", QUrl("qrc:/QMLUI/keytest.qml"));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    window->requestActivate();
    // Shortcuts go to the active window only, so pressing keys before this would test nothing.
    QVERIFY(QTest::qWaitForWindowActive(window, 60000));

    QMap<int, int> counts;
    // Listens to every command and not just the expected ones. A key that triggers two actions, or
    // one action twice, then shows up in the compared map.
    for (int c = 0; c < MW::CmdCount; ++c)
        connect(_controller->menuAction(MW::MenuCommand(c)), &QAction::triggered, this, [&counts, c]() { ++counts[c]; });
    // Sends one key and returns the commands it triggered with how often each ran. The counts are
    // cleared first, so an empty map means that the key reached no action.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        counts.clear();
        // Lets the event loop drop the Shortcuts of a rebuilt key table.
        QTest::qWait(1);
        QTest::keyClick(window, key, mods);
        QCoreApplication::processEvents();
        return counts;
    };
    QCOMPARE(press(Qt::Key_1, Qt::ControlModifier), (QMap<int, int>{{MW::CmdGoInbox, 1}}));
    QCOMPARE(press(Qt::Key_8, Qt::ControlModifier), (QMap<int, int>{{MW::CmdGoTrash, 1}}));
    // Ctrl+Shift+A is "Actions only" while no global quick-add key holds it.
    QCOMPARE(press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier), (QMap<int, int>{{MW::CmdAIDFilterActions, 1}}));
    // Reserving the key moves it: Quick Add gets it and "Actions only" loses it, so the press
    // below counts one action and not two. The empty reservation further down gives it back.
    _controller->mainMenuModel()->setReservedShortcut("Ctrl+Shift+A", _controller->menuAction(MW::CmdQuickAdd));
    QCOMPARE(press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier), (QMap<int, int>{{MW::CmdQuickAdd, 1}}));
    _controller->mainMenuModel()->setReservedShortcut(QString(), nullptr);
    QCOMPARE(press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier), (QMap<int, int>{{MW::CmdAIDFilterActions, 1}}));
    QCOMPARE(press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier),
             (QMap<int, int>{{MW::CmdAddProjectFromTemplate, 1}}));
    QCOMPARE(press(Qt::Key_R, Qt::ControlModifier), (QMap<int, int>{{MW::CmdReloadAndSort, 1}}));
    QCOMPARE(press(Qt::Key_Comma, Qt::ControlModifier), (QMap<int, int>{{MW::CmdPreferences, 1}}));
    // The preferences window is the one that opened.
    QWindow *preferences = nullptr;
    // The window is found by its class name among all top-level windows, because the command gives
    // no pointer to it.
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w != window && w->isVisible() && w->inherits("ModernSettingsDialog"))
            preferences = w;
    QVERIFY(preferences);
    // The preferences window may have become the active one. Unless it is hidden and the main
    // window activated again, the presses below could miss the menu bar.
    preferences->hide();
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, 60000));
    // A disabled action's key does nothing.
    _controller->menuAction(MW::CmdGoTrash)->setEnabled(false);
    QCOMPARE(press(Qt::Key_8, Qt::ControlModifier), (QMap<int, int>{}));

    // Keys typed in a text field stay with the field.
    auto *field = qobject_cast<QQuickItem *>(window->findChild<QObject *>("field"));
    QVERIFY(field);
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());
    // Checks only that no menu action runs for these keys; what the field does with its text is
    // not compared.
    for (auto key : {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z})
        QCOMPARE(press(key, Qt::ControlModifier), (QMap<int, int>{}));
    QCOMPARE(press(Qt::Key_Delete, Qt::NoModifier), (QMap<int, int>{}));
    QCOMPARE(press(Qt::Key_Backspace, Qt::NoModifier), (QMap<int, int>{}));
    // Other keys still work while the field has the focus.
    QCOMPARE(press(Qt::Key_2, Qt::ControlModifier), (QMap<int, int>{{MW::CmdGoNextSteps, 1}}));
}

// Alt and a menu's marked letter open that menu, which refreshes its entries
// first (the View menu through its aboutToShow). A menu makes its entries
// when it first opens: one a bridge entry, none before.
void TestMainCommands::altLetterOpensItsMenu()
{
    QQmlApplicationEngine engine;
    XAQMLHelper::setAppImportPath(&engine);
    engine.rootContext()->setContextProperty("QtMainMenuModel", _controller->mainMenuModel());
    // As in the key test, the address only sets the directory in which MainMenuBar is found.
    engine.loadData(R"(
        import QtQuick 2.15
        import QtQuick.Controls 2.15
        ApplicationWindow {
            width: 800; height: 500; visible: true
            menuBar: MainMenuBar {}
        })", QUrl("qrc:/QMLUI/alttest.qml"));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, 60000));
    QObject *bar = window->findChild<QObject *>("mainMenuBar");
    QVERIFY(bar);

    QMenu *viewMenu = nullptr;
    int viewEntries = 0;
    // The model describes each menu by its title, its QMenu and its entries. The QMenu is needed
    // to watch aboutToShow, and the number of entries to compare with the QML menu once it is
    // open.
    for (const QVariant &v : _controller->mainMenuModel()->menus())
        if (v.toMap().value("title").toString() == "&View") {
            viewMenu = qobject_cast<QMenu *>(v.toMap().value("menu").value<QObject *>());
            viewEntries = v.toMap().value("entries").toList().size();
        }
    QVERIFY(viewMenu);
    // Makes sure that the later comparison of counts is not one between two nearly empty menus.
    QVERIFY(viewEntries > 5);
    // Finds the menus by class name, as QQuickMenu is a private Qt class without a public header.
    auto qmlMenus = [&]() {
        QList<QObject *> menus;
        for (QObject *menu : bar->findChildren<QObject *>())
            if (menu->inherits("QQuickMenu"))
                menus << menu;
        return menus;
    };
    // Without this the loop below would also pass if no menu had been found at all.
    QVERIFY(qmlMenus().size() >= 5);
    for (QObject *menu : qmlMenus())
        QCOMPARE(menu->property("count").toInt(), 0);
    QSignalSpy refreshed(viewMenu, &QMenu::aboutToShow);
    QTest::keyClick(window, Qt::Key_V, Qt::AltModifier);
    // The QML menu titled "&View" is open.
    QObject *open = nullptr;
    // Polled because a popup reports "opened" only when its opening transition has ended, some
    // time after the key press.
    QTRY_VERIFY([&]() {
        for (QObject *menu : bar->findChildren<QObject *>())
            if (menu->inherits("QQuickMenu") && menu->property("title").toString() == "&View"
                && menu->property("opened").toBool())
                open = menu;
        return open != nullptr;
    }());
    // Exactly one refresh: opening the QML menu has to emit the bridged menu's aboutToShow, and
    // must not do so twice.
    QCOMPARE(refreshed.size(), 1);
    QCOMPARE(open->property("count").toInt(), viewEntries);
    QVERIFY(open->property("width").toReal() >= 230);
    // Under a virtual X server the open menu is kept as a picture.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QTest::qWait(300);
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        // The relative name puts the picture in the test's working directory, where each run
        // replaces the one before.
        QVERIFY(image.save(QStringLiteral("view-menu.png")));
    }
    // Escape closes it again.
    QTest::keyClick(window, Qt::Key_Escape);
    // Closing may run a transition as well, so this too is waited for and not checked at once.
    QTRY_VERIFY(!open->property("opened").toBool());
}

QUENMARK_TEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
