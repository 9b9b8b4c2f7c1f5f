// Database maintenance, printing and the network settings on the real main
// window: clean-up of a broken tree, reset keeping the configuration and the
// login, the screenshot tour, switching to another database file (models
// made before follow, pending edits stay in the old file, a file that cannot
// be opened keeps the previous one), printing to PDF with the panel's four
// options, the application proxy from the settings, the Wi-Fi sync service
// on a fake discovery backend, and the cloud reconnection by its answers.
#include "MainWindowHarness.h"
#include "UrlRecorder.h"
#include "controllers/mainwindow/MainWindowImports.h"
#include "controllers/mainwindow/MainWindowMaintenance.h"
#include "controllers/mainwindow/MainWindowPrinting.h"
#include "TestDatabase.h"

#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "exchange/XAPrintManager.h"
#include "models/ProjectListModel.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBWriteGuard.h"
#include "ui/XAMessageBox.h"
#include "FakeBonjourBackend.h"
#include "sync/AIBonjourBackend.h"
#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourRegistrar.h"
#include "sync/SyncServer.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QDesktopServices>
#include <QHostInfo>
#include <QNetworkProxyFactory>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

using MW = MainWindowQMLIntegrated;

// Replaces the controller's cloud object for cloudReconnection. It changes the pointer alone: the
// former object is not freed and the new one is not taken over, so the caller must keep both alive
// and put the former one back.
class MainWindowQMLIntegratedTest
{
public:
    static void setCloud(MW *c, XAPrivateCloudSyncController *cloud) { c->_privateCloudSyncController = cloud; }
};

namespace {
// Returns the first column of the first row. An SQL error or an empty result gives an invalid
// QVariant, so toInt() reads 0, and isNull() is true for a missing row as well as for a NULL
// value. The connection is looked up at each call, so after a switch of the database the new file
// is read.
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

// For statements without a result. It returns false on an SQL error, so callers wrap it in
// QVERIFY.
bool exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    return q.exec(sql);
}

// The cloud controller answering reloadSyncConnection as scripted.
class RecordingCloud : public XAPrivateCloudSyncController
{
public:
    // The answer that reloadSyncConnection gives, set by the test before the controller asks.
    bool valid = false;
    // The names of the calls in the order they came. The test compares the whole list, so an extra
    // call or a changed order fails too.
    QStringList calls;
    bool reloadSyncConnection() override
    {
        calls << "reload";
        return valid;
    }
    // The overrides do not call the base class, so a merge, a check or a sign-out leaves just its
    // name and does no work.
    void processCloudMergeList() override { calls << "merge"; }
    void checkCloudForUpdates() override { calls << "check"; }
    void clearSyncBacklog() override { calls << "backlog"; }
    void resetSyncMember() override { calls << "members"; }
    void removeSharedProjects() override { calls << "shared"; }
    void resetLoginDetails() override { calls << "login"; }
};

} // namespace

// Each test gets a newly opened main window. The settings, the clock, the responders and the proxy
// are shared by the whole process, so a test that changes them has to put them back, itself or
// through cleanup.
class TestMaintenanceCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cleanUpRepairsTheTree();
    void resetKeepsConfigurationAndLogin();
    void maintenanceShowsItsProgress();
    void tourWritesEightScreens();
    void switchFollowsInEveryHolder();
    void printsWithThePanelOptions();
    void proxyFromSettings_data();
    void proxyFromSettings();
    void wifiServiceOnAndOff();
    void wifiAnnouncementShowsTheNameInUse_data();
    void wifiAnnouncementShowsTheNameInUse();
    void cloudReconnection_data();
    void cloudReconnection();
    void switchFailureKeepsThePreviousFile();
    void damagedFileReplacedByRecoveredRows();

private:
    MainWindowHarness::Window _w;
    // The fake is installed by address, so it has to live as long as a window can use it.
    // Assigning a new value in init empties its records and keeps the address.
    FakeBonjourNetwork _discovery;
};

// The fake discovery is in place before the window opens, so whatever the window announces at
// start is recorded there; wifiServiceOnAndOff relies on this when it expects nothing. The
// responder answers every QML dialog with 0, so that no test waits for a user.
void TestMaintenanceCommands::init()
{
    _discovery = FakeBonjourNetwork();
    FakeBonjourNetwork::install(&_discovery);
    QVERIFY(_w.open());
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 0; });
}

// Undoes the global changes, after a failed test too, when the test did not get to its own
// restoring lines. The window closes while the fake network is still installed, so a service
// withdrawn on closing goes to the fake.
void TestMaintenanceCommands::cleanup()
{
    XAQMLHelper::setResponder({});
    XAMessageBox::setResponder({});
    _w.close();
    FakeBonjourNetwork::install(nullptr);
    XAClock::setFixedNow(QDateTime());
    // The tour test sets the pause to 0; this is put back here so that it does not depend on that
    // test passing.
    MainWindowMaintenance::setTourPauseSeconds(1);
}

void TestMaintenanceCommands::cleanUpRepairsTheTree()
{
    // Four tasks, three of them broken: "orphan" has a parent that does not exist, "l1" and "l2"
    // are each other's parent, and "kid" hangs properly below "orphan".
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid, super_uid) values "
                 "('orphan', 'Orphan', 'GLOBAL INBOX', 'gone'), ('l1', 'Loop 1', 'GLOBAL INBOX', 'l2'), "
                 "('l2', 'Loop 2', 'GLOBAL INBOX', 'l1'), ('kid', 'Kid', 'GLOBAL INBOX', 'orphan')"));
    // Starts from another list, so that finding the inbox selected at the end shows that the
    // clean-up went there.
    _w.controller->goToUID("GLOBAL COMPLETED");
    QTRY_COMPARE(_w.model()->selectedProjectUID(), QStringLiteral("GLOBAL COMPLETED"));
    _w.controller->cleanUpDatabaseRequested();
    // The missing parent is replaced by NULL, which makes the task a top-level one.
    QVERIFY(one("select super_uid from aiitems where uid='orphan'").isNull());
    // The loop is cut at one of its tasks; the healthy link stays.
    QCOMPARE(one("select count(*) from aiitems where uid in ('l1','l2') and super_uid is null").toInt(), 1);
    // Repairing the orphan must not touch its child: "kid" still has its parent.
    QCOMPARE(one("select super_uid from aiitems where uid='kid'").toString(), QStringLiteral("orphan"));
    QTRY_COMPARE(_w.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
}

// Fills what must survive and what must go, resets, and then checks both. The configuration is
// compared by its row count, the login by its value.
void TestMaintenanceCommands::resetKeepsConfigurationAndLogin()
{
    QVERIFY(exec("insert into logindetails (uid, email) values ('me', 'me@example.org')"));
    const int config = one("select count(*) from aiconfig").toInt();
    // Without tasks at the start, the zero after the reset would prove nothing.
    QVERIFY(one("select count(*) from aiitems").toInt() > 0);
    // Puts one record in the undo list, so that the check for an empty list below has something to
    // lose.
    _w.controller->gotNewUndoObject(new UndoRedoObject(3, "t1", "deleted_flag", "0", "1", _w.controller));
    _w.controller->resetAllTablesRequested();
    QCOMPARE(one("select count(*) from aiitems").toInt(), 0);
    QCOMPARE(one("select count(*) from aiprojects where uid not like 'GLOBAL%'").toInt(), 0);
    // The three built-in lists must exist after the reset; the program goes on working in the
    // inbox right away.
    QCOMPARE(one("select count(*) from aiprojects where uid in ('GLOBAL INBOX','GLOBAL DELETED','GLOBAL COMPLETED')").toInt(), 3);
    QCOMPARE(one("select count(*) from aiconfig").toInt(), config);
    QCOMPARE(one("select email from logindetails where uid='me'").toString(), QStringLiteral("me@example.org"));
    // Undo records name uids of the emptied file.
    QVERIFY(_w.controller->undoList().isEmpty());
    QTRY_COMPARE(_w.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
}

void TestMaintenanceCommands::maintenanceShowsItsProgress()
{
    // The overlay is up over the window while the work runs, and gone after
    // (the dialogs are made when first asked for).
    QVERIFY(QMetaObject::invokeMethod(_w.root, "loadDialogs"));
    QObject *overlay = _w.root->findChild<QObject *>("workProgressOverlay");
    QVERIFY(overlay);
    QStringList seen;
    // Notes the text of each progress signal together with the overlay's state at that moment. The
    // slot runs inside the emit, while the work is still going on, which a check after the call
    // could not see.
    connect(_w.controller->imports(), &MainWindowImports::workProgressChanged, this, [&](const QString &text, int, int) {
        seen << text + (overlay->property("visible").toBool() ? ":shown" : ":hidden");
    });
    _w.controller->cleanUpDatabaseRequested();
    // A closing popup can stay visible for the length of its transition, so it is enough here that
    // one of the two properties is already false. The last line of the test waits for the end.
    QVERIFY(!overlay->property("visible").toBool() || !overlay->property("opened").toBool());
    _w.controller->resetAllTablesRequested();
    // The lambda writes to a local list by reference, so the connection has to end before the list
    // does.
    disconnect(_w.controller->imports(), &MainWindowImports::workProgressChanged, this, nullptr);
    // An empty text marks the end of a job. Two jobs thus give four entries, shown and hidden in
    // turn.
    QCOMPARE(seen, (QStringList{"Cleaning up the database...:shown", ":hidden", "Resetting the database...:shown",
                                ":hidden"}));
    QTRY_VERIFY(!overlay->property("opened").toBool());
}

void TestMaintenanceCommands::tourWritesEightScreens()
{
    UrlRecorder recorder;
    // File links go to the recorder and not to the desktop, so no file manager opens during the
    // test. The recorder is a local object, hence the handler is removed again before the function
    // ends.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    MainWindowMaintenance::setTourPauseSeconds(0);
    // The fixed time makes the folder name predictable: 3 March 2024, 14:05:09 becomes
    // "tour_2024-03-03_14-05-09_".
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9), Qt::LocalTime));
    // The locale is a global that ends up in the folder name as "_de". It is put back right after
    // the tour, before the first check that could leave the function.
    const QString saved = _activeLocale;
    _activeLocale = QStringLiteral("de");
    _w.controller->runTourRequested();
    _activeLocale = saved;
    QDesktopServices::unsetUrlHandler("file");
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QStringList folders = documents.entryList({"tour_*"}, QDir::Dirs);
    // Exactly one folder may match, so the documents location must hold no tour folder from
    // before.
    QCOMPARE(folders.size(), 1);
    QVERIFY(folders.first().startsWith("tour_2024-03-03_14-05-09_"));
    QVERIFY(folders.first().endsWith("_de"));
    // Sorted by name, so the comparison does not depend on the order in which the screens were
    // written. The numbers have gaps, and 08 is there twice.
    const QStringList files = QDir(documents.filePath(folders.first())).entryList({"*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"01_TaskTree.png", "03_KanbanView.png", "04_MapView.png", "05_ProjectFromTemplate.png",
                                 "06_TaskInspector.png", "08_NextSteps.png", "08_NextSteps_Calendar.png",
                                 "09_DashboardView.png"}));
    // The folder is shown in the file manager; the window has the tour's size.
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls.first().toLocalFile(), documents.filePath(folders.first()));
    QCOMPARE(_w.root->width(), 1440);
    QCOMPARE(QSettings().value("defaultThemeAppliedForVersion").toInt(), 5);
    QCOMPARE(QSettings().value("displayUIThemeIntegratedSelection").toString(), QStringLiteral("ImageCompact"));
}

// Switches to an empty file while four holders still refer to the old one: a connection handle,
// the library model, the task list and an unsaved note. Afterwards both files are read.
void TestMaintenanceCommands::switchFollowsInEveryHolder()
{
    const QString oldFile = QSqlDatabase::database("MASTER").databaseName();
    // Copies of a QSqlDatabase share one connection. The test keeps such a copy from before the
    // switch, as long-lived models do, and expects it to read the new file without being fetched
    // again.
    QSqlDatabase held = QSqlDatabase::database("MASTER");
    ProjectListModel *library = _w.map()->projectModel();
    QVERIFY(library->rowCount() > 0);
    // Used twice below: the library must show fewer rows than this, and the old file must still
    // hold exactly this many.
    const int oldProjects = one("select count(*) from aiprojects").toInt();
    // A note edit the work area still holds goes to the old file.
    _w.controller->goToUID("GLOBAL INBOX");
    QTRY_VERIFY(_w.model()->rowCount() > 0);
    const QModelIndex first = _w.model()->index(0, 0);
    // The uid is remembered because the index belongs to a list that will show another file after
    // the switch.
    const QString edited = _w.model()->data(first, ActionModel::UIDRole).toString();
    // Leaves the note as a pending edit. The switch has to write it before the connection changes,
    // or it would be lost or land in the wrong file.
    _w.map()->cachedCommentChangedByIndex(first, QStringLiteral("<p>pending note</p>"));
    // Database files live in the storage folder; a new one starts empty.
    QVERIFY(QDir().mkpath(XADBHelper::defaultPathForStorageFolder()));
    const QString newFile = XADBHelper::defaultPathForStorageFolder() + "/other.qdb";
    { QFile nf(newFile); QVERIFY2(nf.open(QIODevice::WriteOnly), qPrintable(nf.errorString() + " " + newFile)); }
    // Storing the selection alone does not change the open file; the next call makes the window
    // follow it.
    XADBHelper::writeDatabaseSelection(newFile);
    _w.controller->databasePreferencesChanged();
    // A handle taken before the switch reads the new file.
    QVERIFY(held.isOpen());
    QCOMPARE(held.databaseName(), newFile);
    QSqlQuery q(held);
    QVERIFY(q.exec("select count(*) from aiprojects where uid not like 'GLOBAL%'") && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    // The library and the list show the new file without a restart.
    QTRY_COMPARE(_w.model()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
    // The switch may refresh the models later from the event loop, so these checks wait and do not
    // compare at once.
    QTRY_VERIFY(library->rowCount() < oldProjects);
    // The old file still holds its rows.
    {
        // A second connection under its own name reads the old file while MASTER stays on the new
        // one. The block ends before removeDatabase, because Qt requires that no handle or query
        // still uses a connection that is removed.
        QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "oldfile");
        old.setDatabaseName(oldFile);
        QVERIFY(old.open());
        QSqlQuery o(old);
        QVERIFY(o.exec("select count(*) from aiprojects") && o.next());
        QCOMPARE(o.value(0).toInt(), oldProjects);
        o.prepare("select comment from aiitems where uid=?");
        o.addBindValue(edited);
        QVERIFY(o.exec() && o.next());
        // The note is searched for and not compared as a whole, since the stored markup may differ
        // from what was passed in.
        QVERIFY(o.value(0).toString().contains("pending note"));
    }
    QSqlDatabase::removeDatabase("oldfile");
}

// Prints three times with different options and then opens the dialog, all on one print manager,
// so every part builds on the options that the part before has left.
void TestMaintenanceCommands::printsWithThePanelOptions()
{
    // Gives one inbox row a note. It is the row that has to come out taller than the others on the
    // task sheet.
    QVERIFY(exec("update aiitems set comment='<p>first line</p>', delegatedto='1' where rowid=(select min(rowid) "
                 "from aiitems where aiprojects_uid='GLOBAL INBOX')"));
    _w.controller->goToUID("GLOBAL INBOX");
    QTRY_VERIFY(_w.model()->rowCount() > 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    // Stands in for the system's print dialog: it sends the output to a PDF file, and true counts
    // as the user's OK.
    XAPrintManager::setDialogRunner([&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    // The panel's indices: task sheet, large font, small notes, black notes.
    _w.controller->printCurrentList(1, 0, 2, true);
    XAPrintManager *manager = _w.controller->printing()->printManager();
    const XAPrintManager::Options o = manager->options();
    QCOMPARE(o.printLayout, 1);
    QCOMPARE(o.fontSize, 0);
    QCOMPARE(o.noteSize, 2);
    QCOMPARE(o.noteBlack, true);
    // A size above 1000 bytes shows that pages were written and the file was not merely created.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // The copy printed is the list shown, and the manager owns it.
    QVERIFY(manager->actionModel() && manager->actionModel() != _w.model());
    QCOMPARE(manager->actionModel()->selectedProjectUID(), QStringLiteral("GLOBAL INBOX"));
    QVERIFY(!manager->lastRun().isEmpty());
    // Task sheet rows with large titles: the bare title box is 144 high; the
    // row with the note is taller.
    int withNote = 0;
    // With large titles a row is 144 high at least. Exactly one row may exceed that, the one that
    // got the note above; a count of 0 would mean that the note was not printed.
    for (const XAPrintManager::PrintedRow &row : manager->lastRun()) {
        QVERIFY2(row.height >= 144, qPrintable(row.uid));
        withNote += row.height > 144 ? 1 : 0;
    }
    QCOMPARE(withNote, 1);
    // The backstage's print panel: its choices reach the print at once and
    // the backstage closes (made when first asked for).
    QVERIFY(QMetaObject::invokeMethod(_w.item("mapLayoutItem"), "ribbonBackstage"));
    // Looked up after ribbonBackstage was called, since the backstage does not exist before that.
    QQuickItem *backstage = _w.item("mapExtRibbonBackstage");
    QVERIFY(backstage);
    _w.map()->showBackstage();
    QTRY_VERIFY(backstage->isVisible());
    QVERIFY(QMetaObject::invokeMethod(backstage, "showMenu", Q_ARG(QVariant, QStringLiteral("PRINT"))));
    QQuickItem *panel = _w.item("printPanelToPrinter");
    QVERIFY(panel && panel->isVisible());
    // Sets the combo box inside a panel control, as a user's choice would. A QVERIFY that fails in
    // here leaves the lambda and not the test, but still marks the test as failed.
    const auto choose = [&](const char *name, int index) {
        QObject *choice = panel->findChild<QObject *>(name);
        QVERIFY(choice);
        choice->property("box").value<QObject *>()->setProperty("currentIndex", index);
    };
    choose("printPanelListType", 0);
    choose("printPanelFontSize", 2);
    choose("printPanelNoteSize", 0);
    // The file of the first print is removed, so the size check below can be met by the second
    // print alone.
    QFile::remove(pdf);
    QVERIFY(QMetaObject::invokeMethod(panel->findChild<QObject *>("printPanelPrintNow"), "clicked"));
    QCOMPARE(manager->options().printLayout, 0);
    QCOMPARE(manager->options().fontSize, 2);
    QCOMPARE(manager->options().noteSize, 0);
    // The first print had black notes. The panel sends its own unticked state, so the option does
    // not carry over.
    QCOMPARE(manager->options().noteBlack, false);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QTRY_VERIFY(!backstage->isVisible());
    // A QPointer becomes null when its object is deleted, which is how the test sees that the next
    // print frees this copy.
    QPointer<ActionModel> first = manager->actionModel();
    // The checklist from the panel's start values: rows 168 high (the panel's
    // indices are not point sizes).
    _w.controller->printCurrentList(0, 1, 1, false);
    QVERIFY(!first); // the earlier copy was freed
    QVERIFY(!manager->lastRun().isEmpty());
    // In the checklist the rows have one height; unlike on the task sheet, no row is taller.
    for (const XAPrintManager::PrintedRow &row : manager->lastRun())
        QCOMPARE(row.height, 168);
    // From here on printing opens the manager's own print dialog, which the test rejects. The
    // options passed with that call stay set even so.
    XAPrintManager::setDialogRunner({});
    // The dialog: opens on the checklist, the other controls show the options
    // the panel set last.
    _w.controller->printCurrentList(1, 2, 3, true);
    QVERIFY(manager->printDialog());
    manager->printDialog()->reject();
    _w.controller->print();
    QVERIFY(manager->isVisible() && manager->previewWidget());
    // The call before asked for layout 1, yet the dialog opens on 0, while font size 2 and note
    // size 3 are taken over as they were set.
    QCOMPARE(manager->listTypeBox()->currentIndex(), 0);
    QCOMPARE(manager->options().printLayout, 0);
    QCOMPARE(manager->fontSizeBox()->currentIndex(), 2);
    QCOMPARE(manager->noteSizeBox()->currentIndex(), 3);
    QVERIFY(manager->highContrastBox()->isChecked());
    // The checklist has a fixed look, so the font size cannot be chosen for it.
    QVERIFY(!manager->fontSizeBox()->isEnabled());
    // The preview uses the printer that the page set-up changes.
    QCOMPARE(manager->previewWidget()->parentWidget()->parentWidget(), manager);
    manager->reject();
    QVERIFY(!manager->isVisible());
}

// Mode 0 is no proxy, 1 the system's and 2 the manual one; type 0 is HTTP and 1 is SOCKS5. The
// address and the user are the same in every row, so an empty expected user shows that the
// authentication switch is respected.
void TestMaintenanceCommands::proxyFromSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("auth");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<QString>("expectedUser");
    QTest::newRow("none") << 0 << 0 << "8080" << 0 << int(QNetworkProxy::NoProxy) << 0 << "";
    QTest::newRow("system") << 1 << 0 << "8080" << 0 << int(QNetworkProxy::NoProxy) << 0 << "";
    QTest::newRow("http") << 2 << 0 << "3128" << 1 << int(QNetworkProxy::HttpProxy) << 3128 << "anna";
    QTest::newRow("socks without credentials") << 2 << 1 << "8080" << 0 << int(QNetworkProxy::Socks5Proxy) << 8080 << "";
    // A port that is not entirely a number gives 0; the leading "80" is not used.
    QTest::newRow("port with a letter") << 2 << 0 << "80a8" << 0 << int(QNetworkProxy::HttpProxy) << 0 << "";
    // Ports end at 65535. Cutting 70000 down to 16 bits would give 4464, a wrong but plausible
    // port, so 0 is expected.
    QTest::newRow("port too large") << 2 << 0 << "70000" << 0 << int(QNetworkProxy::HttpProxy) << 0 << "";
}

// Writes the settings as the preferences would, lets the controller read them and looks at the
// resulting application proxy.
void TestMaintenanceCommands::proxyFromSettings()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(QString, port);
    QFETCH(int, auth);
    QFETCH(int, expectedType);
    QFETCH(int, expectedPort);
    QFETCH(QString, expectedUser);
    QSettings s;
    s.setValue("networkUseSystemProxy", mode);
    s.setValue("networkManualProxyConnectionType", type);
    s.setValue("networkManualProxyConnectionAddress", "proxy.example.org");
    s.setValue("networkManualProxyConnectionPort", port);
    s.setValue("networkManualProxyConnectionNeedsAuthentication", auth);
    s.setValue("networkManualProxyConnectionUser", "anna");
    _w.controller->reloadNetworkSettings();
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    QCOMPARE(int(proxy.type()), expectedType);
    QCOMPARE(int(proxy.port()), expectedPort);
    QCOMPARE(proxy.user(), expectedUser);
    if (mode == 2)
        QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example.org"));
    // Another value leaves the proxy as it was.
    s.setValue("networkUseSystemProxy", 7);
    _w.controller->reloadNetworkSettings();
    QCOMPARE(QNetworkProxy::applicationProxy(), proxy);
    // The application proxy applies to every socket of the process. Left in place, it would catch
    // the local connection that a later test makes.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void TestMaintenanceCommands::wifiAnnouncementShowsTheNameInUse_data()
{
    QTest::addColumn<bool>("clash");
    QTest::addColumn<int>("daemonError");
    QTest::addColumn<QString>("expected");
    // The announced name contains the host name, so it is put together at run time in the data and
    // in the test alike.
    const QString name = "Quenmark:Mac " + QHostInfo::localHostName();
    // When another machine has the name, the service is announced with a number added, and the
    // text must show that name and not the one asked for.
    QTest::newRow("another desktop with the name") << true << 0 << name + " #2";
    QTest::newRow("daemon not running") << false << -65563 << "Not announced: the local network service (Avahi) is not running";
}

// The fake is prepared before the service is switched on, because the registration happens during
// reloadWiFiSettings.
void TestMaintenanceCommands::wifiAnnouncementShowsTheNameInUse()
{
    QFETCH(bool, clash);
    QFETCH(int, daemonError);
    QFETCH(QString, expected);
    if (clash)
        _discovery.takenNames << "Quenmark:Mac " + QHostInfo::localHostName();
    _discovery.registrationError = daemonError;
    QSettings().setValue("enableWiFiServer", 1);
    _w.controller->reloadWiFiSettings();
    // The server listens whatever the announcement does.
    QVERIFY(_w.controller->syncServer()->isListening());
    QTRY_COMPARE(_w.controller->syncServer()->announcementText(), expected);
    // The switch is kept in the settings, which outlast this window, so it is turned off again for
    // the next row.
    QSettings().setValue("enableWiFiServer", 0);
    _w.controller->reloadWiFiSettings();
}

// Follows the sync service from off to on and back to off, with the fake network as witness, and
// then checks the partner list that the preferences window uses.
void TestMaintenanceCommands::wifiServiceOnAndOff()
{
    // Off by default: nothing listens, nothing is announced.
    QVERIFY(_w.controller->syncServer());
    QVERIFY(!_w.controller->syncServer()->isListening());
    QVERIFY(_discovery.registered.isEmpty());
    QSettings().setValue("enableWiFiServer", 1);
    _w.controller->reloadWiFiSettings();
    QVERIFY(_w.controller->syncServer()->isListening());
    QCOMPARE(_discovery.registered.size(), 1);
    QCOMPARE(_discovery.registered.first().first.serviceName, "Quenmark:Mac " + QHostInfo::localHostName());
    QCOMPARE(_discovery.registered.first().first.registeredType, QStringLiteral("_corbelnest1._tcp"));
    // The announced port has to be the one the server really got, or partners would find the
    // service and fail to connect.
    QCOMPARE(_discovery.registered.first().second, _w.controller->syncServer()->serverPort());
    // The program looks for the same service type that it announces, so two desktops find each
    // other.
    QCOMPARE(_discovery.browsing, QStringList{"_corbelnest1._tcp"});
    QCOMPARE(_w.controller->syncServer()->statusText(),
             QStringLiteral("Waiting for partners on port %1").arg(_w.controller->syncServer()->serverPort()));
    // The section's lines: the name in use, and the services seen as they come and go.
    QTRY_COMPARE(_w.controller->syncServer()->announcementText(), "Quenmark:Mac " + QHostInfo::localHostName());
    const AIBonjourRecord partner("Partner", "_corbelnest1._tcp", "local");
    _discovery.announce(partner);
    QCOMPARE(_w.controller->syncServer()->seenServices(), QStringList{"Partner"});
    _discovery.withdraw(partner);
    QCOMPARE(_w.controller->syncServer()->seenServices(), QStringList());
    // On again: nothing changes.
    _w.controller->reloadWiFiSettings();
    // Still one registration after a second reload. A repeated one would announce the service
    // twice or move it to a new name.
    QCOMPARE(_discovery.registered.size(), 1);
    // An unpaired peer is refused.
    QTcpSocket peer;
    // A real connection over the loopback address, from a peer that was not paired before.
    peer.connectToHost(QHostAddress::LocalHost, _w.controller->syncServer()->serverPort());
    QVERIFY(peer.waitForConnected(60000));
    peer.write("+PUSH SYNC\n");
    // The refusal is counted and the server closes the connection. Both reach the test through the
    // event loop, hence the waiting checks.
    QTRY_COMPARE(_w.controller->syncServer()->refusedConnections(), 1);
    QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
    // Off: withdrawn, closed, registrar and browser gone.
    QSettings().setValue("enableWiFiServer", 0);
    _w.controller->reloadWiFiSettings();
    QVERIFY(!_w.controller->syncServer()->isListening());
    // One registration and one browser were started above, so exactly one of each must be ended.
    QCOMPARE(_discovery.deregistered, 1);
    QCOMPARE(_discovery.stopped, 1);
    QVERIFY(!_w.controller->bonjourRegistrar());
    QVERIFY(!_w.controller->bonjourBrowser());
    QCOMPARE(_w.controller->syncServer()->statusText(), QStringLiteral("Off"));
    QCOMPARE(_w.controller->syncServer()->announcementText(), QString());

    // The preferences window reaches the server as QtWiFiSyncServer.
    _w.controller->showPreferences(QString());
    // The preferences are a window of their own and no child of the main window, so they are
    // searched for among the top-level windows by class name.
    QQuickView *preferences = nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->inherits("ModernSettingsDialog"))
            preferences = qobject_cast<QQuickView *>(window);
    QVERIFY(preferences);
    // QML finds the server under this name. The pointer must be the controller's own server, or
    // the page would show the state of another one.
    QCOMPARE(preferences->rootContext()->contextProperty("QtWiFiSyncServer").value<QObject *>(),
             static_cast<QObject *>(_w.controller->syncServer()));
    preferences->hide();

    // A partner forgotten there loses its sync records: its next exchange is a first sync.
    QSettings().setValue("wifiSyncPairedPartners", QStringList{"Tablet@192.168.1.5"});
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    QVERIFY(q.exec("insert into aisync (syncpartner, lastsync, success) values "
                   "('Tablet', '2024-01-01 00:00:00 +0000', 'YES'), ('Other', '2024-01-01 00:00:00 +0000', 'YES')"));
    // One partner is listed although aisync has two rows: the list comes from the paired partners,
    // and aisync adds the time of the last sync.
    const QVariantList listed = _w.controller->syncServer()->partners();
    QCOMPARE(listed.size(), 1);
    QVERIFY(listed.first().toMap().value("lastSync").toString() != QStringLiteral("Never"));
    QVERIFY(_w.controller->syncServer()->forgetPartner("Tablet@192.168.1.5"));
    QVERIFY(q.exec("select syncpartner from aisync"));
    QStringList left;
    while (q.next())
        left << q.value(0).toString();
    QCOMPARE(left, QStringList{"Other"});
}

// Merge type 1 asks for a merge, 0 for taking over the cloud's state and -1 is a sign-out. The
// expected calls start with "reload" in every row, since the answer to it decides what follows.
void TestMaintenanceCommands::cloudReconnection_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("mergeType");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("valid, merge") << true << 1 << QStringList{"reload", "merge"};
    QTest::newRow("valid, replace") << true << 0 << QStringList{"reload", "check"};
    // The local cloud data is cleared when the sign-out comes with an invalid connection, with the
    // login details last. If the connection is still valid, as in the next row, nothing is
    // cleared.
    QTest::newRow("signed out") << false << -1 << QStringList{"reload", "backlog", "members", "shared", "login"};
    QTest::newRow("signed out, still valid") << true << -1 << QStringList{"reload"};
    QTest::newRow("invalid, merge") << false << 1 << QStringList{"reload"};
}

void TestMaintenanceCommands::cloudReconnection()
{
    QFETCH(bool, valid);
    QFETCH(int, mergeType);
    QFETCH(QStringList, calls);
    RecordingCloud cloud;
    cloud.valid = valid;
    // The window's own controller is put back before the first comparison. A failing comparison
    // leaves the function, and the window would then keep a pointer to the destroyed local object.
    XAPrivateCloudSyncController *own = _w.controller->privateCloudSyncController();
    MainWindowQMLIntegratedTest::setCloud(_w.controller, &cloud);
    _w.controller->reloadPrivateSyncConnectionRequested(mergeType);
    MainWindowQMLIntegratedTest::setCloud(_w.controller, own);
    QCOMPARE(cloud.calls, calls);
    // The controller must not start the periodic updates on the object it was lent.
    QCOMPARE(cloud.autoUpdateActive(), false);
}

void TestMaintenanceCommands::switchFailureKeepsThePreviousFile()
{
    const QString oldFile = QSqlDatabase::database("MASTER").databaseName();
    QSignalSpy closed(_w.controller, &MW::closeSequenceFinished);
    QStringList dialogs;
    // Replaces the responder from init, to record the dialog titles as well. The answer 0 is the
    // Quit button of this dialog, which leads to the closing checked at the end.
    XAQMLHelper::setResponder([&dialogs](const QString &, const QStringList &texts) {
        dialogs << texts.value(0);
        return 0; // Quit
    });
    QVERIFY(QDir().mkpath(XADBHelper::defaultPathForStorageFolder()));
    const QString bad = XADBHelper::defaultPathForStorageFolder() + "/damaged.qdb";
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An SQLite file starts with a fixed header text. 8192 bytes of "x" do not have it, so the
        // file exists and can be read but is refused as a database.
        f.write(QByteArray(8192, 'x'));
    }
    XADBHelper::writeDatabaseSelection(bad);
    _w.controller->databasePreferencesChanged();
    QVERIFY(dialogs.contains(QStringLiteral("Database Not Accessible")));
    // The previous file is open again (and chosen again): nothing is written into a closed connection.
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    QVERIFY(db.isOpen());
    QCOMPARE(db.databaseName(), oldFile);
    // The stored selection must go back to the old file too, or the next start would try the
    // damaged one again.
    QCOMPARE(QSettings().value("prefDBDatabaseName").toString(), oldFile);
    // Reads through the reopened connection, which shows more than isOpen(): the rows are really
    // there.
    QVERIFY(one("select count(*) from aiitems").toInt() > 0);
    // The user chose Quit: the program closes in order.
    QTRY_COMPARE(closed.count(), 1);
}

// A chosen file with damaged pages opens read-only with the notice; its
// "Recover Into New File" leaves it as it is and the window goes on in the
// recovered file, writable, its tasks listed.
void TestMaintenanceCommands::damagedFileReplacedByRecoveredRows()
{
    QVERIFY(QDir().mkpath(XADBHelper::defaultPathForStorageFolder()));
    const QString damaged = XADBHelper::defaultPathForStorageFolder() + "/pages.qdb";
    QFile::remove(damaged);
    QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(damaged));
    // 3000 tasks are written first, so that the damage hits pages with rows while the start of the
    // file stays readable. That is the difference from the test before, where the file cannot be
    // opened at all.
    QVERIFY(TestDatabase::fillAndDamageMiddlePages(damaged, 3000) > 20);
    QFile original(damaged);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The bytes after the damage and before the program sees the file. The last check compares
    // against them.
    const QByteArray before = original.readAll();
    original.close();

    QStringList notices;
    // "Recover Into New File" (and OK to the outcome).
    XAMessageBox::setResponder([&notices](const XAMessageBox &box) {
        // Collects the titles and answers 1 to each box, so the same answer starts the recovery
        // and closes the message about its outcome.
        notices << box.text();
        return 1;
    });
    // Created before the switch, so the signal is caught even if the recovery ends quickly.
    QSignalSpy ready(XADBIntegrityCheck::instance(), &XADBIntegrityCheck::replacementReady);
    XADBHelper::writeDatabaseSelection(damaged);
    _w.controller->databasePreferencesChanged();
    // The notice about the damage has to come first, before the recovery is offered or reported.
    QCOMPARE(notices.value(0), QStringLiteral("Database File Damaged"));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    const QString recovered = ready.first().first().toString();
    // The window opened the recovered file and lists its tasks.
    QTRY_COMPARE_WITH_TIMEOUT(QSqlDatabase::database("MASTER").databaseName(), recovered, 60000);
    // The damaged file was open read-only. The block on writing must be lifted with the move to
    // the recovered file, which the insert below confirms.
    QVERIFY(!XADBWriteGuard::instance()->writesSuspended());
    QVERIFY(notices.contains(QStringLiteral("Database Recovered")));
    // Fewer than 3000 shows that the damage cost some rows, more than 1500 that over half of them
    // were saved. The exact number depends on which rows lay in the damaged pages.
    const int tasks = one("select count(*) from aiitems where aiprojects_uid='GLOBAL INBOX'").toInt();
    QVERIFY2(tasks > 1500 && tasks < 3000, qPrintable(QString::number(tasks)));
    _w.controller->goToUID("GLOBAL INBOX");
    QTRY_VERIFY(_w.model()->rowCount() > 0);
    QVERIFY(exec("insert into aiitems (uid, name, aiprojects_uid) values ('after', 'After', 'GLOBAL INBOX')"));
    QFile same(damaged);
    QVERIFY(same.open(QIODevice::ReadOnly));
    // The contents are compared inside QVERIFY, so a failure does not print parts of a large
    // binary file.
    QVERIFY(same.readAll() == before);
}

QUENMARK_TEST_MAIN(TestMaintenanceCommands)
#include "tst_maintenancecommands.moc"
