// The import, help and mail commands of the main window on the real window:
// the reminders lists of a calendar folder become a project tree (access
// off, cancel, a second run), the file imports show their project (or the
// inbox, or nothing for a cancelled CSV), the web pages and the prepared
// mails reach the desktop, and the update check asks a loopback server.
#include "MainWindowHarness.h"
#include "UrlRecorder.h"
#include "controllers/mainwindow/MainWindowHelp.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowPrinting.h"

#include "core/AppGlobals.h"
#include "core/XAWebAddresses.h"
#include "exchange/XAGoogleTasksImportManager.h"
#include "exchange/XAImportManager.h"
#include "exchange/XAPrintManager.h"
#include "platform/XACalendarStore.h"
#include "platform/XAUpdateManager.h"

#include "core/XAHelper.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPageSetupDialog>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {
// Answers one GET with {"release": ...}, over TLS when asked.
class ReleaseServer : public QTcpServer
{
public:
    // The certificate and key are used only when tls is true; a plain server may be given null
    // ones.
    ReleaseServer(bool tls, const QSslCertificate &certificate, const QSslKey &key, const QByteArray &release)
        : _tls(tls), _certificate(certificate), _key(key), _release(release)
    {
    }
    // Gathers the readable bytes of the request. A test checks its start for the GET line, or
    // checks that no GET arrived when the handshake failed.
    QByteArray request;

protected:
    // Takes the raw descriptor in place of the base class, which would make a plain QTcpSocket;
    // this is what lets one server speak either HTTP or TLS.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (_tls) {
            // The server is the parent of its sockets, so they are deleted with it at the end of a
            // test.
            auto *ssl = new QSslSocket(this);
            // The order matters: the descriptor gives the socket its connection, and certificate
            // and key must be set before the handshake starts, since the server presents them in
            // it.
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(_certificate);
            ssl->setPrivateKey(_key);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        // The socket is also the context object, so the connection ends with the socket that the
        // lambda captures.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            request += socket->readAll();
            // TCP may deliver the request in pieces; the answer waits for the blank line that ends
            // the headers.
            if (!request.contains("\r\n\r\n"))
                return;
            // The release is put in without escaping, so it must contain no quotes. "99.0.0" gives
            // a body of 21 bytes, and Content-Length is taken from that.
            const QByteArray body = "{\"release\": \"" + _release + "\"}";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            // Closes only after the pending bytes are written, so the answer is not cut off.
            socket->disconnectFromHost();
        });
    }

private:
    bool _tls;
    QSslCertificate _certificate;
    QSslKey _key;
    QByteArray _release;
};

// Three reminders for three cases: an open one with a due date and a description of two lines, a
// completed one with a URL, and one whose due date lies in 1980. The import test checks each field
// against these values.
const char kHome[] = "BEGIN:VCALENDAR\r\n"
                     "VERSION:2.0\r\n"
                     "PRODID:-//Quenmark//tests//EN\r\n"
                     "X-WR-CALNAME:Home\r\n"
                     "BEGIN:VTODO\r\n"
                     "UID:milk@example\r\n"
                     "DTSTAMP:20240301T080000Z\r\n"
                     "SUMMARY:Buy milk\r\n"
                     "DESCRIPTION:Two litres\\nthe organic one\r\n"
                     "DUE:20240310T090000Z\r\n"
                     "END:VTODO\r\n"
                     "BEGIN:VTODO\r\n"
                     "UID:tax@example\r\n"
                     "DTSTAMP:20240301T080000Z\r\n"
                     "SUMMARY:File taxes\r\n"
                     "STATUS:COMPLETED\r\n"
                     "COMPLETED:20240302T101500Z\r\n"
                     "URL:https://tax.example/form\r\n"
                     "END:VTODO\r\n"
                     "BEGIN:VTODO\r\n"
                     "UID:old@example\r\n"
                     "DTSTAMP:20240301T080000Z\r\n"
                     "SUMMARY:Old reminder\r\n"
                     "DUE:19800105T120000Z\r\n"
                     "END:VTODO\r\n"
                     "END:VCALENDAR\r\n";
// A named calendar without entries, which must still become a project, only an empty one.
const char kWork[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\nX-WR-CALNAME:Work\r\nEND:VCALENDAR\r\n";
// Holds an event and no VTODO, so the import must not make a project of it.
const char kEvents[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quenmark//tests//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20240301T080000Z\r\nDTSTART:20240304T080000Z\r\n"
                       "DTEND:20240304T090000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Gives the first column of the first row on the MASTER connection. A failing statement and an
// empty result both give an invalid QVariant, which reads as 0 or as an empty string. Further rows
// are ignored, so the caller's "order by" decides which one counts.
QVariant one(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

// The import manager as the controller sees it, answering as scripted.
class RecordingImportManager : public XAImportManager
{
public:
    // One entry for each start, in order, so that comparing the list checks both which import ran
    // and how often.
    QStringList calls;
    // Returned by every start method as the uid of the imported project; empty means that the user
    // cancelled.
    QString answer;
    QString startMindMapImport() override { calls << "mm"; return answer; }
    QString startMindManagerMapImport() override { calls << "mmap"; return answer; }
    QString startCSVImport() override { calls << "csv"; return answer; }
};
} // namespace

// The tests drive the real controller and read the outcome from the database with one(), from the
// model's selected project and from the recorded dialogs. A test scripts the user through _answers
// and the calendar permission through _accessOn, both set back in init before every row.
class TestImportCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void remindersBecomeAProjectTree();
    void remindersAccessOffAndCancel_data();
    void remindersAccessOffAndCancel();
    void fileImportsNavigate_data();
    void fileImportsNavigate();
    void fileMenuReachesImportsAndPrinting_data();
    void fileMenuReachesImportsAndPrinting();
    void ribbonImportRunsOnce_data();
    void ribbonImportRunsOnce();
    void googleTasksFileImport();
    void fileImportShowsProgressAndCancels();
    void csvImportEndsWithWhatItDid_data();
    void csvImportEndsWithWhatItDid();
    void webPagesAndMails();
    void keyboardShortcutsOverlay();
    void updateCheckOnLoopback_data();
    void updateCheckOnLoopback();
    void updateCheckSchedule_data();
    void updateCheckSchedule();
    void updateDialogAnswers();
    void screenshots();

private:
    // Must run before a reminders import that is meant to find calendars, since it also creates
    // _store.
    void writeCalendars();
    MainWindowHarness::Window _w;
    QTemporaryDir _calendars;
    // Owned by the test: writeCalendars creates it, cleanup deletes it, and the access hook only
    // lends it out.
    XACalendarStore *_store = nullptr;
    bool _accessOn = true;
    // The first text of each dialog in the order shown, recorded by the responder that init
    // installs.
    QStringList _dialogs;
    // Answers for the coming dialogs, used up from the front; once the list is empty, each further
    // dialog gets 0.
    QList<int> _answers;
};

void TestImportCommands::initTestCase()
{
    // Installed once for all tests. The second hook reads _accessOn and _store when it is called,
    // so a test can change either later. A null result means no access to the calendars.
    setCalendarAccessHooks({[]() {}, [this]() -> void * { return _accessOn ? _store : nullptr; }});
}

void TestImportCommands::init()
{
    // The window is opened anew for every data row, while the members below live as long as the
    // test object and have to be reset by hand.
    QVERIFY(_w.open());
    _accessOn = true;
    _dialogs.clear();
    _answers.clear();
    XAQMLHelper::setResponder([this](const QString &, const QStringList &texts) {
        _dialogs << texts.value(0);
        // With _answers = {1} the first dialog gets 1 and a second one 0, which is also the answer
        // used for closing or cancelling in these tests.
        return _answers.isEmpty() ? 0 : _answers.takeFirst();
    });
}

void TestImportCommands::cleanup()
{
    XAQMLHelper::setResponder({});
    delete _store;
    // The access hook returns whatever this pointer holds, so it must not keep the deleted store
    // for a later test that writes no calendars.
    _store = nullptr;
    _w.close();
}

void TestImportCommands::writeCalendars()
{
    const auto write = [this](const char *name, const char *text) {
        QFile f(_calendars.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("Home.ics", kHome);
    write("Work.ics", kWork);
    write("Meetings.ics", kEvents);
    // The store is made after the files are written, so the folder is complete when it opens. Each
    // call makes a new one, so a test calls this once.
    _store = new XACalendarStore(_calendars.path());
}

// Runs the import twice to show that it adds a tree and does not merge into the old one, then
// checks the newest tree from its root down to the single fields.
void TestImportCommands::remindersBecomeAProjectTree()
{
    writeCalendars();
    for (int run = 1; run <= 2; ++run) {
        // Confirms the question; the responder uses the answer up, so it is set again for each
        // run.
        _answers = {1};
        _w.controller->importFromOSXReminders();
        QCOMPARE(_dialogs.last(), QStringLiteral("Import macOS Reminders"));
        // Each run makes a tree of its own.
        QCOMPARE(one("select count(*) from aiprojects where name='macOS Reminders Import'").toInt(), run);
    }
    // Both runs left a root of this name. The descending order puts the second run's root first,
    // and one() takes that row.
    const QString top = one("select uid from aiprojects where name='macOS Reminders Import' order by id desc").toString();
    QVERIFY(one("select super_uid from aiprojects where uid=?", {top}).toString().isEmpty());
    // Home and Work are lists; the file of events only is not.
    QCOMPARE(one("select group_concat(name, ',') from (select name from aiprojects where super_uid=? order by id)", {top})
                 .toString(),
             QStringLiteral("Home,Work"));
    const QString home = one("select uid from aiprojects where super_uid=? and name='Home'", {top}).toString();
    const QString work = one("select uid from aiprojects where super_uid=? and name='Work'", {top}).toString();
    // The inner select fixes the order by id, so one joined string checks the names, their number
    // and the order in which they were stored.
    QCOMPARE(one("select group_concat(name, '|') from (select name from aiitems where aiprojects_uid=? order by id)", {home})
                 .toString(),
             QStringLiteral("Buy milk|File taxes|Old reminder"));
    // Work.ics has a name but no reminders: the project exists and stays empty.
    QCOMPARE(one("select count(*) from aiitems where aiprojects_uid=?", {work}).toInt(), 0);
    // Completion with the reminder's date, due date as end date, none before 1981.
    QCOMPARE(one("select completed_dt from aiitems where aiprojects_uid=? and name='File taxes'", {home}).toString(),
             QStringLiteral("2024-03-02 10:15:00 +0000"));
    // An open reminder must leave the completion date empty, not set it to the time of the import.
    QVERIFY(one("select completed_dt from aiitems where aiprojects_uid=? and name='Buy milk'", {home}).toString().isEmpty());
    QCOMPARE(one("select end_dt from aiitems where aiprojects_uid=? and name='Buy milk'", {home}).toString(),
             QStringLiteral("2024-03-10 09:00:00 +0000"));
    // The reminder's due date is 5 January 1980, before the limit, so it is dropped while the task
    // itself is kept.
    QVERIFY(one("select end_dt from aiitems where aiprojects_uid=? and name='Old reminder'", {home}).toString().isEmpty());
    // The description holds an escaped line break. Looking for the words after it shows that the
    // note does not stop at the first line.
    const QString note = one("select comment from aiitems where aiprojects_uid=? and name='Buy milk'", {home}).toString();
    QVERIFY2(note.contains(QStringLiteral("the organic one")), qPrintable(note));
    // The URL is the task's url and a link attachment.
    const QString taxes = one("select uid from aiitems where aiprojects_uid=? and name='File taxes'", {home}).toString();
    QCOMPARE(one("select url from aiitems where uid=?", {taxes}).toString(), QStringLiteral("https://tax.example/form"));
    QCOMPARE(one("select link from aiattachments where itemuid=?", {taxes}).toString(),
             QStringLiteral("https://tax.example/form"));
    // The project tab shows the new project.
    QTRY_COMPARE(_w.map()->selectedLibraryTab(), 1);
    // The newest root is shown, not the one of the first run.
    QCOMPARE(_w.model()->selectedProjectUID(), top);
}

// The answers for the three ways in which the reminders import ends early. With access off both
// answers end without an import, so 0 and 1 each get a row.
void TestImportCommands::remindersAccessOffAndCancel_data()
{
    QTest::addColumn<bool>("access");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("access off, close") << false << 0 << "Calendar Integration needed";
    QTest::newRow("access off, go to preferences") << false << 1 << "Calendar Integration needed";
    QTest::newRow("cancel") << true << 0 << "Import macOS Reminders";
}

// Each row must show exactly one dialog and leave both the projects and the selection as they
// were.
void TestImportCommands::remindersAccessOffAndCancel()
{
    QFETCH(bool, access);
    QFETCH(int, answer);
    QFETCH(QString, dialog);
    writeCalendars();
    // The calendars exist in every row; with access off the hook hides them, so the missing
    // permission is the only reason to stop.
    _accessOn = access;
    _answers = {answer};
    // The count is taken first and compared afterwards, so the check doesn't depend on how many
    // projects the opened library holds.
    const int projects = one("select count(*) from aiprojects").toInt();
    const QString shown = _w.model()->selectedProjectUID();
    _w.controller->importFromOSXReminders();
    QCOMPARE(_dialogs, QStringList{dialog});
    QCOMPARE(one("select count(*) from aiprojects").toInt(), projects);
    QCOMPARE(_w.model()->selectedProjectUID(), shown);
}

// Each row gives the slot to call, the uid the scripted manager returns, the start method expected
// to run, and whether the window moves to another project.
void TestImportCommands::fileImportsNavigate_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("navigates");
    QTest::newRow("mm imported") << "importMindMap" << "p1" << "mm" << true;
    // An empty answer still navigates here: the mind map import falls back to the inbox.
    QTest::newRow("mm cancelled shows the inbox") << "importMindMap" << "" << "mm" << true;
    QTest::newRow("mmap") << "importMindManagerMap" << "p1" << "mmap" << true;
    // The JSON command has no start method of its own in the scripted manager; it must arrive as
    // "mmap".
    QTest::newRow("json uses the mmap start") << "importTaskListJSON" << "" << "mmap" << true;
    QTest::newRow("csv imported") << "importTaskListCSV" << "p1" << "csv" << true;
    // Only a cancelled CSV import leaves the selection alone, unlike the mind map and JSON rows
    // with the same empty answer.
    QTest::newRow("csv cancelled changes nothing") << "importTaskListCSV" << "" << "csv" << false;
}

// Replaces the import manager by the recording one, so no file is read and the test sees only what
// the controller does with the returned uid.
void TestImportCommands::fileImportsNavigate()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, call);
    QFETCH(bool, navigates);
    // A real project for "p1" to show.
    QSqlQuery(QSqlDatabase::database("MASTER")).exec("insert into aiprojects (uid, name) values ('p1', 'Imported')");
    // Starts from a list that is neither the inbox nor p1, so each navigation is visible and the
    // row that changes nothing has a place to stay.
    _w.controller->goToUID(QStringLiteral("GLOBAL COMPLETED"));
    QTRY_COMPARE(_w.model()->selectedProjectUID(), QStringLiteral("GLOBAL COMPLETED"));
    RecordingImportManager manager;
    manager.answer = answer;
    _w.controller->imports()->setImportManager(&manager);
    // The row names the slot, so a renamed import command fails here at run time.
    QVERIFY(QMetaObject::invokeMethod(_w.controller, command.toLatin1().constData()));
    QCOMPARE(manager.calls, QStringList{call});
    // Three cases: no navigation keeps "GLOBAL COMPLETED", an empty answer gives "GLOBAL INBOX",
    // and "p1" gives p1 itself.
    const QString expected = !navigates ? QStringLiteral("GLOBAL COMPLETED")
                                        : answer.isEmpty() ? QStringLiteral("GLOBAL INBOX") : answer;
    QTRY_COMPARE(_w.model()->selectedProjectUID(), expected);
    if (navigates)
        QTRY_COMPARE(_w.map()->selectedLibraryTab(), 1);
    // The manager lives on the stack, so the controller must let go of it before this function
    // ends.
    _w.controller->imports()->setImportManager(nullptr);
}

// The column holds an int, so the enum values are cast here and turned back into a MenuCommand
// before the action is looked up.
void TestImportCommands::fileMenuReachesImportsAndPrinting_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("mind map") << int(MainWindowQMLIntegrated::CmdImportMindMap) << QStringList{"mm"} << QStringList{};
    QTest::newRow("mindmanager map") << int(MainWindowQMLIntegrated::CmdImportMindManagerMap) << QStringList{"mmap"}
                                     << QStringList{};
    QTest::newRow("csv") << int(MainWindowQMLIntegrated::CmdImportCSV) << QStringList{"csv"} << QStringList{};
    QTest::newRow("reminders without calendar access") << int(MainWindowQMLIntegrated::CmdImportReminders)
                                                       << QStringList{} << QStringList{"Calendar Integration needed"};
    // Expects neither an import nor a question; the test looks for the set-up window instead.
    QTest::newRow("page setup") << int(MainWindowQMLIntegrated::CmdPageSetup) << QStringList{} << QStringList{};
}

// The File menu's import and print entries run their command once each.
void TestImportCommands::fileMenuReachesImportsAndPrinting()
{
    QFETCH(int, command);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, dialogs);
    RecordingImportManager manager;
    _w.controller->imports()->setImportManager(&manager);
    // Keeps the reminders row from importing: it has to end at the question about calendar access.
    // The other rows don't depend on this.
    _accessOn = false;
    QAction *action = _w.controller->menuAction(MainWindowQMLIntegrated::MenuCommand(command));
    QVERIFY(action);
    action->trigger();
    // Equal lists mean one call, not merely at least one, so an action connected twice would fail
    // here.
    QCOMPARE(manager.calls, calls);
    QCOMPARE(_dialogs, dialogs);
    _w.controller->imports()->setImportManager(nullptr);
    if (command == MainWindowQMLIntegrated::CmdPageSetup) {
        // The page set-up opens on the printer that printing uses.
        QWidget *setup = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // A hidden dialog of the same name doesn't count; the menu entry must have brought it
            // onto the screen.
            if (widget->objectName() == QLatin1String("quenmarkPageSetup") && widget->isVisible())
                setup = widget;
        }
        QVERIFY(setup);
        auto *dialog = qobject_cast<QPageSetupDialog *>(setup);
        QVERIFY(dialog);
        // Compares the pointers: with a printer of its own, the dialog's settings would not reach
        // the printed page.
        QCOMPARE(dialog->printer(), _w.controller->printing()->printManager()->printer());
        // trigger() returned with the dialog still open, so the test has to close it.
        dialog->close();
    }
}

// The columns count file choosers, dialogs and stored projects, so a choice that runs twice fails
// even if its second run changes nothing visible.
void TestImportCommands::ribbonImportRunsOnce_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("choosers");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<int>("imported");
    // The one row that gets a path back from the chooser, so it is also the only one with a
    // finished import.
    QTest::newRow("mind map, a file chosen") << "IMPORT_MM" << 1 << QStringList{"Import finished"} << 1;
    QTest::newRow("mindmanager map, cancelled") << "IMPORT_MMAP" << 1 << QStringList{} << 0;
    QTest::newRow("csv, cancelled") << "IMPORT_CSV" << 1 << QStringList{} << 0;
    // Google Tasks asks its question before any file chooser, so the answer 0 ends it with no
    // chooser opened.
    QTest::newRow("google tasks, cancelled") << "IMPORT_GOOGLE_TASKS" << 0 << QStringList{"Google Tasks Import"} << 0;
    QTest::newRow("reminders, no calendar access") << "IMPORT_MACOS_REMINDERS" << 0
                                                   << QStringList{"Calendar Integration needed"} << 0;
}

// A choice of the ribbon's import picker runs its command once: one file
// chooser or question, one project for the chosen file.
void TestImportCommands::ribbonImportRunsOnce()
{
    QFETCH(QString, choice);
    QFETCH(int, choosers);
    QFETCH(QStringList, dialogs);
    QFETCH(int, imported);
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.mm");
    {
        // The block closes the file at its end, so the whole text is on disk before the import
        // reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<map version=\"1.0.1\"><node TEXT=\"Ribbon trip\"><node TEXT=\"Pack\"/></node></map>");
    }
    int chosen = 0;
    XAImportManager::setFileChooser([&](const QString &, const QString &filter) {
        ++chosen;
        // The closing parenthesis matters: a filter ending in "*.mm)" gets the file, while
        // "*.mmap)" does not contain that text and gets an empty path, as if cancelled.
        return filter.contains(QLatin1String("*.mm)")) ? path : QString();
    });
    _accessOn = false;
    // An unexpected second dialog would be answered as well and then show up as an extra entry in
    // _dialogs.
    _answers = {0, 0};
    _w.map()->importPickerSelectionChanged(choice);
    // The lambda refers to locals, so it is taken out before the comparisons, which leave the
    // function when they fail.
    XAImportManager::setFileChooser({});
    QCOMPARE(chosen, choosers);
    QCOMPARE(_dialogs, dialogs);
    QCOMPARE(one("select count(*) from aiprojects where name='Ribbon trip'").toInt(), imported);
    if (imported)
        QTRY_COMPARE(_w.model()->selectedProjectUID(),
                     one("select uid from aiprojects where name='Ribbon trip'").toString());
}

// Goes through the whole Google Tasks path: declining the offer, two imports of one file, a file
// of another kind, and lists inside a reply envelope. The database checks in the middle count on
// exactly two successful imports before them.
void TestImportCommands::googleTasksFileImport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tasks.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Bank comes last in the file but has the lower position, Stamps names Post office as its
    // parent, and the second list has no items at all. The checks below rest on these three cases.
    f.write(R"({"kind": "tasks#taskLists", "items": [
        {"kind": "tasks#taskList", "title": "Errands", "items": [
            {"id": "a", "title": "Post office", "position": "2"},
            {"id": "b", "title": "Stamps", "parent": "a", "status": "completed", "completed": "2024-03-02T10:00:00.000Z"},
            {"id": "c", "title": "Bank", "position": "1", "due": "2024-03-09T00:00:00.000Z"}]},
        {"kind": "tasks#taskList", "title": "Empty"}]})");
    f.close();
    int chosen = 0;
    XAImportManager::setFileChooser([&](const QString &, const QString &) {
        ++chosen;
        return path;
    });
    // No sign-in: the user is told so and offered the exported file.
    QStringList asked;
    int answer = 0;
    // Replaces the responder of init, because this test tells the dialogs apart by their second
    // text and changes the answer between calls.
    XAQMLHelper::setResponder([&](const QString &, const QStringList &texts) {
        asked << texts.value(1);
        return answer;
    });
    _w.controller->importFromGoogleTasks();
    // The answer 0 declines the offer, so the file chooser must not open.
    QCOMPARE(asked, QStringList{"The Google Tasks import is not set up"});
    QCOMPARE(chosen, 0);
    // From here on the offer of an exported file is accepted. The lambda reads the variable by
    // reference, so the change takes effect at once.
    answer = 1;
    _w.controller->importFromGoogleTasks();
    // The window shows the imported root, as after the file imports.
    const QString root = one("select uid from aiprojects where name='Google Tasks Import'").toString();
    QVERIFY(!root.isEmpty());
    QTRY_COMPARE(_w.model()->selectedProjectUID(), root);
    QCOMPARE(_w.dock()->currentSelectionUID(), root);
    // Kept to show at the end that later imports use the same manager object.
    XAGoogleTasksImportManager *first = _w.controller->imports()->googleTasksImportManager();
    _w.controller->importFromGoogleTasks();
    // Three calls so far: the declined one opened no chooser, the two accepted ones opened one
    // each.
    QCOMPARE(chosen, 2);
    // A file that is no Google Tasks export is named as such.
    QFile bad(dir.filePath("other.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"kind\": \"drive#file\"}");
    bad.close();
    // This chooser does not count, so chosen stays at 2 while the wrong file is tried.
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return bad.fileName(); });
    asked.clear();
    _w.controller->importFromGoogleTasks();
    // The offer still comes first; the refusal follows once the file has been read.
    QCOMPARE(asked, (QStringList{"The Google Tasks import is not set up", "Import failed"}));
    XAQMLHelper::setResponder({});
    XAImportManager::setFileChooser({});
    // The same dialog serves every call; each call imports anew.
    QCOMPARE(_w.controller->imports()->googleTasksImportManager(), first);
    // Two successful imports make two projects of each name; the refused file adds none. The list
    // without items is counted as well, so it must not be left out.
    QCOMPARE(one("select count(*) from aiprojects where name='Errands'").toInt(), 2);
    QCOMPARE(one("select count(*) from aiprojects where name='Empty'").toInt(), 2);
    // Each import makes one "Google Tasks Import" project with a child per list.
    QCOMPARE(one("select count(*) from aiprojects where name='Google Tasks Import'").toInt(), 2);
    // Two roots with two lists each make four children.
    QCOMPARE(one("select count(*) from aiprojects p join aiprojects r on r.uid=p.super_uid where "
                 "r.name='Google Tasks Import' and p.name in ('Errands', 'Empty')").toInt(),
             4);
    // Either of the two Errands projects will do, since both come from the same file.
    const QString errands = one("select uid from aiprojects where name='Errands'").toString();
    // Bank (position 1) is stored before Post office (position 2), and the subtask Stamps follows
    // its parent.
    QCOMPARE(one("select group_concat(name, '|') from (select name from aiitems where aiprojects_uid=? order by id)",
                 {errands}).toString(),
             QStringLiteral("Bank|Post office|Stamps"));
    // The "parent" id of the file has become the super_uid of the stored task.
    QCOMPARE(one("select p.name from aiitems i join aiitems p on p.uid=i.super_uid where i.name='Stamps' and "
                 "i.aiprojects_uid=?", {errands}).toString(),
             QStringLiteral("Post office"));
    // The file's time with milliseconds and Z is stored in the database's own form, with the same
    // clock time and +0000.
    QCOMPARE(one("select completed_dt from aiitems where name='Stamps' and aiprojects_uid=?", {errands}).toString(),
             QStringLiteral("2024-03-02 10:00:00 +0000"));

    // Lists one level down, in a JSON-RPC reply envelope, import as well.
    QFile envelope(dir.filePath("reply.json"));
    QVERIFY(envelope.open(QIODevice::WriteOnly));
    // The lists sit under "result" and carry no "kind", so they have to be recognised by their
    // shape.
    envelope.write(R"({"jsonrpc": "2.0", "id": 7, "result": {"items": [
        {"title": "Garden", "items": [{"id": "g", "title": "Rake leaves"}]}]}})");
    envelope.close();
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return envelope.fileName(); });
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    _w.controller->importFromGoogleTasks();
    XAQMLHelper::setResponder({});
    XAImportManager::setFileChooser({});
    const QString garden = one("select uid from aiprojects where name='Garden'").toString();
    QCOMPARE(one("select name from aiitems where aiprojects_uid=?", {garden}).toString(), QStringLiteral("Rake leaves"));
    // Further roots may have the same name by now, so the expected one is found as the parent of
    // Garden, a name used once.
    QTRY_COMPARE(_w.model()->selectedProjectUID(),
                 one("select super_uid from aiprojects where uid=?", {garden}).toString());
}

// Imports the same file twice: the first progress report presses Cancel, the second import runs
// through. One handler serves both, with press telling them apart.
void TestImportCommands::fileImportShowsProgressAndCancels()
{
    // The overlay shows the import with a Cancel button; pressing it stops
    // the import before anything is stored. Without it the file imports.
    QTemporaryDir dir;
    const QString path = dir.filePath("cancelled.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The Task ID carries the outline: 1.1 belongs under 1, which is checked after the second
    // import.
    f.write("Task ID,Name\n1,Kept out\n1.1,Also kept out\n");
    f.close();
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    // The dialogs are made when first asked for.
    QVERIFY(QMetaObject::invokeMethod(_w.root, "loadDialogs"));
    QObject *overlay = _w.root->findChild<QObject *>("workProgressOverlay");
    QVERIFY(overlay);
    bool press = true;
    int shownWithCancel = 0;
    // The handler is called while the import is running, which is the only time when the Cancel
    // button can be pressed. An empty text marks the end of the work and is skipped.
    connect(_w.controller->imports(), &MainWindowImports::workProgressChanged, this, [&](const QString &text, int, int) {
        if (text.isEmpty())
            return;
        QObject *cancel = overlay->findChild<QObject *>("workProgressCancel");
        QVERIFY(cancel);
        // Counts the reports during which the button could be seen; a Cancel that the user cannot
        // see would not pass.
        if (cancel->property("visible").toBool())
            ++shownWithCancel;
        if (press)
            QVERIFY(QMetaObject::invokeMethod(cancel, "clicked"));
        // Only the first report presses the button, so the second import is not cancelled.
        press = false;
    });
    _w.controller->importTaskListCSV();
    // No wait is needed: the import has already ended, or been cancelled, when the command
    // returns.
    QVERIFY(shownWithCancel >= 1);
    // Neither row may be left behind; a half-stored file would show up here.
    QCOMPARE(one("select count(*) from aiitems where name in ('Kept out', 'Also kept out')").toInt(), 0);
    QCOMPARE(one("select count(*) from aiprojects where name='cancelled'").toInt(), 0);
    QTRY_VERIFY(!overlay->property("opened").toBool());
    // Again without Cancel: stored, and the overlay closes.
    _w.controller->importTaskListCSV();
    // The handler refers to locals of this function, while the imports object lives on until the
    // window closes.
    disconnect(_w.controller->imports(), &MainWindowImports::workProgressChanged, this, nullptr);
    XAImportManager::setFileChooser({});
    QCOMPARE(one("select count(*) from aiitems where name in ('Kept out', 'Also kept out')").toInt(), 2);
    // The number 1.1 made the second task a child of the first.
    QCOMPARE(one("select p.name from aiitems i join aiitems p on p.uid=i.super_uid where i.name='Also kept out'")
                 .toString(),
             QStringLiteral("Kept out"));
    // The overlay may take a moment to close, so its state is waited for and not read once.
    QTRY_VERIFY(!overlay->property("opened").toBool());
}

// One file that is imported in part and one that is refused, each with the title and a piece of
// the text the closing dialog must show.
void TestImportCommands::csvImportEndsWithWhatItDid_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tasks");
    // Of the three rows under the header, the one with only a note has no name and is skipped: 2
    // imported, 1 skipped.
    QTest::newRow("one row without a name")
        << QByteArray("Name,Notes\nBuy milk,\n,a note alone\nPost letter,stamps\n") << "Import finished"
        << "2 tasks imported, 1 skipped." << 2;
    // Neither header is known, so the whole file is refused, and the text must quote both headers
    // to the user.
    QTest::newRow("generic table") << QByteArray("a,b\n1,2\n3,4\n") << "Import failed"
                                   << "names no column Quenmark can import (\"a\", \"b\")" << 0;
}

// File > Import from CSV File: the import ends with what it imported and
// skipped, or with why the file was refused (and then nothing is written
// and the list stays).
void TestImportCommands::csvImportEndsWithWhatItDid()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, tasks);
    QTemporaryDir dir;
    const QString path = dir.filePath("errands.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Both tables are counted before the import, so the checks below see every added row, wherever
    // it was stored.
    const int projects = one("select count(*) from aiprojects").toInt();
    const int allTasks = one("select count(*) from aiitems").toInt();
    QStringList shown;
    XAQMLHelper::setResponder([&shown](const QString &, const QStringList &texts) {
        // Title and third text are joined with a bar, for example "Import finished|2 tasks
        // imported, 1 skipped.", so that one string holds both.
        shown << texts.value(0) + QLatin1Char('|') + texts.value(2);
        return 1;
    });
    XAImportManager::setFileChooser([&](const QString &, const QString &) { return path; });
    _w.controller->importTaskListCSV();
    XAImportManager::setFileChooser({});
    // Exactly one dialog per import, whether it succeeded or was refused.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(title + QLatin1Char('|')), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(text), qPrintable(shown.first()));
    QCOMPARE(one("select count(*) from aiitems").toInt(), allTasks + tasks);
    // The project for the file may exist only if tasks were imported: one more in the first row,
    // none in the second.
    QCOMPARE(one("select count(*) from aiprojects").toInt(), projects + (tasks > 0 ? 1 : 0));
    // A finished import also selects its new project, which is named after the file.
    if (tasks > 0)
        QTRY_COMPARE(one("select name from aiprojects where uid=?", {_w.model()->selectedProjectUID()}).toString(),
                     QStringLiteral("CSV Import - errands.csv"));
}

// The recorder takes the three URL schemes away from the desktop, so the tests can read what would
// have been opened. The handlers are removed at the end, since the recorder is a local object.
void TestImportCommands::webPagesAndMails()
{
    UrlRecorder recorder;
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    _w.controller->showOnlineManual();
    _w.controller->showOnlineSupportSystem();
    _w.controller->help()->showTutorial();
    QCOMPARE(recorder.urls.size(), 3);
    // The manual and the support command lead to the same page.
    QCOMPARE(recorder.urls.at(0), recorder.urls.at(1));
    // The tutorial is a page of the product's site.
    QVERIFY(recorder.urls.at(2).toString().startsWith(XAHelper::productWebAddress() + "/"));
    QCOMPARE(recorder.urls.at(0).scheme(), QStringLiteral("https"));
    // Emptied so that the mail checks can count from zero.
    recorder.urls.clear();

    _w.controller->openEmailToContactUs();
    _w.controller->openEmailToRecommendUs();
    QCOMPARE(recorder.urls.size(), 2);
    const QUrl contact = recorder.urls.at(0);
    QCOMPARE(contact.scheme(), QStringLiteral("mailto"));
    // Read from the same source as the command, so a changed recipient needs no change here.
    QCOMPARE(contact.path(), MainWindowHelp::contactMail().recipient);
    const QUrlQuery contactQuery(contact);
    // The line breaks are percent-encoded in the URL and have to be decoded before the text can be
    // compared.
    QCOMPARE(contactQuery.queryItemValue("body", QUrl::FullyDecoded),
             QStringLiteral("Hi Quenmark Support Team,\n\nI have some questions/comments about Quenmark:\n\n"));
    const QUrl recommend = recorder.urls.at(1);
    // A recommendation has no recipient; the user fills it in.
    QVERIFY(recommend.path().isEmpty());
    const QUrlQuery recommendQuery(recommend);
    QCOMPARE(recommendQuery.queryItemValue("subject", QUrl::FullyDecoded),
             QStringLiteral("Try Plomvander to manage your tasks!"));
    const QString body = recommendQuery.queryItemValue("body", QUrl::FullyDecoded);
    QVERIFY(body.startsWith('\n'));
    // The address of the product page closes the body, with nothing after it.
    QVERIFY(body.endsWith(XAWebAddresses::page(XAWebAddresses::ProductWebSite)));
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Follows the overlay through its life: absent at first, made on request, gone after its close
// request.
void TestImportCommands::keyboardShortcutsOverlay()
{
    QVERIFY(!_w.item("helpOverlay_"));
    _w.controller->showKeyboardShortcuts();
    QQuickItem *overlay = nullptr;
    // The search is repeated on every try because the item does not exist at the start; the
    // assignment keeps the found one for the check of visibility.
    QTRY_VERIFY((overlay = _w.item("helpOverlay_")) && overlay->isVisible());
    // The page of the program's language (English here), with the keys of
    // the Linux menus.
    QQuickItem *text = _w.item("helpOverlayText_");
    QVERIFY(text);
    const QString page = text->property("text").toString();
    QVERIFY(page.contains("<h1>Keyboard Shortcuts</h1>"));
    QVERIFY(page.contains("Ctrl+P"));
    // A QML error while loading the overlay would be recorded here even if the overlay still
    // appeared.
    QVERIFY(_w.warnings.isEmpty());
    // The close button, Esc and a click outside ask the container to unload it.
    QMetaObject::invokeMethod(overlay, "closeRequested");
    // Unloading happens after the signal, so the test waits until the item can no longer be found.
    QTRY_VERIFY(!_w.item("helpOverlay_"));
}

// Each row combines a transport, the release the server names and the way the check is started,
// with the dialogs and the written date that must follow.
void TestImportCommands::updateCheckOnLoopback_data()
{
    // How the server is reached: plain HTTP, HTTPS with a certificate the
    // test trusts, HTTPS with a self-signed one nobody trusts.
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("dateWritten");
    // Read at run time, so the two "same" rows stay right when the program's version changes.
    const QString installed = QCoreApplication::applicationVersion();
    QTest::newRow("newer") << 0 << "99.0.0" << false << QStringList{"Newer release available"} << true;
    // A comparison of the first number alone would miss this one. The row needs an installed
    // version below 4.11.0.
    QTest::newRow("newer in the second number") << 0 << "4.11.0" << false << QStringList{"Newer release available"}
                                                << true;
    QTest::newRow("same, automatic") << 0 << installed << false << QStringList{} << true;
    QTest::newRow("same, by hand") << 0 << installed << true << QStringList{"Latest release installed"} << true;
    // Two parts are never newer, though 10 is more than the installed major.
    QTest::newRow("two parts, by hand") << 0 << "10.15" << true << QStringList{"Latest release installed"} << true;
    // Fewer than five characters tell nothing: no dialog, nothing written.
    QTest::newRow("6.0, by hand") << 0 << "6.0" << true << QStringList{} << false;
    QTest::newRow("1.0, automatic") << 0 << "1.0" << false << QStringList{} << false;
    QTest::newRow("https, trusted") << 1 << "99.0.0" << true << QStringList{"Newer release available"} << true;
    // A failed check says so when asked for by hand, and leaves no date, so it doesn't count as
    // done.
    QTest::newRow("https, self-signed") << 2 << "99.0.0" << true << QStringList{"Update check failed"} << false;
}

void TestImportCommands::updateCheckOnLoopback()
{
    QFETCH(int, transport);
    QFETCH(QString, release);
    QFETCH(bool, byHand);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, dateWritten);
    // The two https rows cannot run without TLS; the plain rows still do.
    if (transport > 0 && !QSslSocket::supportsSsl())
        QSKIP("no TLS in this Qt build");
    QSslCertificate certificate;
    QSslKey key;
    // Both https rows use the same certificate and key; only the trust setting below makes the one
    // succeed and the other fail.
    if (transport > 0) {
        QFile cert(QFINDTESTDATA("data/rating-test-cert.pem"));
        QFile keyFile(QFINDTESTDATA("data/rating-test-key.pem"));
        QVERIFY(cert.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        certificate = QSslCertificate(cert.readAll());
        key = QSslKey(keyFile.readAll(), QSsl::Rsa);
    }
    // The test's own certificate is trusted only in the "trusted" row.
    const QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    if (transport == 1) {
        QSslConfiguration trusted = defaults;
        // The test's certificate is added to the existing ones, and this has to happen before the
        // check opens its connection.
        trusted.setCaCertificates(defaults.caCertificates() << certificate);
        QSslConfiguration::setDefaultConfiguration(trusted);
    }
    // The default configuration belongs to the whole process. The guard puts it back even when a
    // failing comparison leaves the function early, so the next row starts untrusting again.
    auto restore = qScopeGuard([&]() { QSslConfiguration::setDefaultConfiguration(defaults); });

    QStringList titles;
    QStringList texts;
    XAQMLHelper::setResponder([&](const QString &, const QStringList &dialog) {
        titles << dialog.value(0);
        // The second text tells the dialogs apart; the first is the same title for all of them and
        // is checked separately.
        texts << dialog.value(1);
        return 0;
    });
    ReleaseServer server(transport > 0, certificate, key, release.toUtf8());
    // No port is given, so the system picks a free one, which is then written into the server
    // setting.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Dates of an earlier row would make the check on dateWritten meaningless, so both keys are
    // removed first.
    QSettings().remove("lastUpdateCheckDate");
    QSettings().remove("lastUpdateCheck");
    QSettings().setValue("updateCheckServer", QStringLiteral("%1://127.0.0.1:%2")
                                                  .arg(transport > 0 ? "https" : "http")
                                                  .arg(server.serverPort()));
    XAUpdateManager *manager = _w.controller->help()->updateManager();
    // Both spies are set up before the check starts, so no signal can be missed.
    QSignalSpy finished(manager, &XAUpdateManager::checkFinished);
    QSignalSpy completed(manager, &XAUpdateManager::updateCheckCompleted);
    // A check by hand goes through the window's command, an automatic one straight to the manager
    // with false.
    if (byHand)
        _w.controller->checkForUpdate();
    else
        manager->checkForUpdate(false);
    // Every row must reach checkFinished, including the failed handshake and the unusable answers.
    QVERIFY(finished.wait(60000));
    QCOMPARE(texts, dialogs);
    for (const QString &title : titles)
        QCOMPARE(title, QStringLiteral("Update Check"));
    if (transport == 2) {
        // The handshake failed: the request itself never left.
        QVERIFY(!server.request.contains("GET"));
    } else {
        // The space at the end closes the request target, so a further parameter would fail the
        // comparison.
        QVERIFY(server.request.startsWith("GET /cloud/check/xalatestversion.php?PLATFORM=MAC "));
    }
    // The date is written for any usable answer, newer or not, and not for a failed check or one
    // that is too short.
    QCOMPARE(QSettings().contains("lastUpdateCheckDate"), dateWritten);
    if (dateWritten) {
        QCOMPARE(QSettings().value("lastUpdateCheckDate").toDate(), QDate::currentDate());
        // The local date and time of the check, as text.
        const QDateTime at = QDateTime::fromString(QSettings().value("lastUpdateCheck").toString(), Qt::TextDate);
        QVERIFY(at.isValid());
        // Allows a day of difference, as only the rough time matters and not the second of
        // writing.
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 24 * 3600);
    }
    // Only an automatic check that found nothing newer ends quietly.
    const bool quiet = !byHand && dialogs.isEmpty() && dateWritten;
    QCOMPARE(completed.count(), quiet ? 0 : 1);
}

// The newer-release dialog: Download (1) opens the download page, Info (2)
// the release notes, Close (0) nothing.
void TestImportCommands::updateDialogAnswers()
{
    UrlRecorder recorder;
    // Only https is caught, so both pages have to be https addresses to be seen here.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    auto unset = qScopeGuard([]() { QDesktopServices::unsetUrlHandler("https"); });
    const struct {
        int answer;
        QString opened;
    } rows[] = {{1, XAWebAddresses::page(XAWebAddresses::DownloadPage)},
                {2, XAWebAddresses::page(XAWebAddresses::ReleaseNotesPage)},
                {0, QString()}};
    for (const auto &row : rows) {
        recorder.urls.clear();
        XAQMLHelper::setResponder([&](const QString &, const QStringList &) { return row.answer; });
        // Each row has its own server and so its own port, which is why the setting is written
        // again below.
        ReleaseServer server(false, QSslCertificate(), QSslKey(), "99.0.0");
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSettings().setValue("updateCheckServer", QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        XAUpdateManager *manager = _w.controller->help()->updateManager();
        QSignalSpy finished(manager, &XAUpdateManager::checkFinished);
        manager->checkForUpdate(false);
        QVERIFY(finished.wait(60000));
        // The empty string marks the row in which closing the dialog must open nothing.
        if (row.opened.isEmpty())
            QVERIFY(recorder.urls.isEmpty());
        else
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl(row.opened)});
    }
}

// Frequencies 0 to 3 stand for never, daily, weekly and monthly. A daysAgo of -1 means that no
// check was ever made.
void TestImportCommands::updateCheckSchedule_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    QTest::newRow("never") << 0 << 400 << false;
    QTest::newRow("daily, today") << 1 << 0 << false;
    QTest::newRow("daily, yesterday") << 1 << 1 << true;
    QTest::newRow("weekly, six days") << 2 << 6 << false;
    // Seven days are enough, six are not: the limit itself counts as due.
    QTest::newRow("weekly, seven days") << 2 << 7 << true;
    QTest::newRow("monthly, 27 days") << 3 << 27 << false;
    // The rows fix the monthly rule at 27 and 32 days and leave the days between open.
    QTest::newRow("monthly, 32 days") << 3 << 32 << true;
    // A frequency outside 0 to 3 is due at once, even on the day of the last check.
    QTest::newRow("other, today") << 9 << 0 << true;
    QTest::newRow("daily, never checked") << 1 << -1 << true;
    // "Never" wins over a missing date, while the daily setting above takes a missing date as due.
    QTest::newRow("never, never checked") << 0 << -1 << false;
}

void TestImportCommands::updateCheckSchedule()
{
    QFETCH(int, frequency);
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    // A fixed day keeps the rows independent of the clock and puts the monthly ones across a
    // month's end: 27 days back is 17 November, 32 days back is 12 November.
    const QDate today(2026, 12, 14);
    // A negative number gives a null date, which stands for "never checked"; 1 gives 13 December
    // 2026.
    const QDate last = daysAgo < 0 ? QDate() : today.addDays(-daysAgo);
    QCOMPARE(XAUpdateManager::isCheckDue(frequency, last, today), due);
    // The release rule: three parts each, the first three numbers decide.
    QVERIFY(XAUpdateManager::isNewerRelease("5.10.0", "5.2.1"));
    // The same release is not newer, so an up-to-date program is offered nothing.
    QVERIFY(!XAUpdateManager::isNewerRelease("5.2.1", "5.2.1"));
    QVERIFY(!XAUpdateManager::isNewerRelease("10.15", "5.2.1"));
    QVERIFY(!XAUpdateManager::isNewerRelease("5.2.1.9", "5.2.1"));
    // The first number already decides, 5 against 4, so the x in third place does not matter.
    QVERIFY(XAUpdateManager::isNewerRelease("5.2.x", "4.9.9"));
    QVERIFY(!XAUpdateManager::isUsableRelease("6.0"));
    // Usable only means long enough to be an answer: "10.15" passes here and is still refused as
    // newer above.
    QVERIFY(XAUpdateManager::isUsableRelease("10.15"));
}

// Pictures of the imported reminders project in the library and of the
// print preview of its list (written under X only).
void TestImportCommands::screenshots()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("pictures are taken under X");
    writeCalendars();
    // A fixed size keeps the pictures comparable from run to run.
    _w.root->resize(1400, 860);
    // Confirms the import question, which would otherwise get 0 and end without a project.
    _answers = {1};
    _w.controller->importFromOSXReminders();
    QTRY_COMPARE(_w.map()->selectedLibraryTab(), 1);
    const QString home = one("select uid from aiprojects where name='Home'").toString();
    _w.controller->goToUID(home);
    // The list must be the selected one before the picture is taken, since print() below is meant
    // to show the same list.
    QTRY_COMPARE(_w.model()->selectedProjectUID(), home);
    // The selection changes before the window has painted it; the pause gives the scene time to
    // draw.
    QTest::qWait(500);
    const QImage library = _w.root->grabWindow();
    QVERIFY(library.save("import-reminders.png"));
    _w.controller->print();
    XAPrintManager *manager = _w.controller->printing()->printManager();
    // print() has to return with its preview open, or there would be nothing to grab.
    QVERIFY(manager->isVisible() && manager->previewWidget());
    // The preview draws its pages after it is shown, so this picture gets a longer pause.
    QTest::qWait(1500);
    const QPixmap preview = manager->grab();
    QVERIFY(preview.save("print-preview.png"));
    // Closes the preview without printing.
    manager->reject();
}

// The test class has Q_OBJECT in this .cpp, so its moc output has to be included after the class.
QUENMARK_TEST_MAIN(TestImportCommands)
#include "tst_importcommands.moc"
