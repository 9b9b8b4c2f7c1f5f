// The preferences window: its toolbar of eight sections published to QML,
// the toolbar and the QML page kept in step both ways, the window's size
// limits, and the main window controller showing it.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "platform/QtMacToolBar.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "platform/XAOSXSupport.h"
#include "ui/XAMyDayHandler.h"

#include <QAction>
#include <QQmlContext>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {
// Builds the preferences window in-process and drives it from both ends: from C++ by selecting
// sections, and from QML by invoking the toolbar delegates. A section has a code for the page and
// an identifier for the toolbar item, and the tests compare both sides after each step. Most tests
// use a dialog from buildDialog, held by the test object and destroyed in cleanup; the handlers
// are process-wide and made once. Settings that affect the window must be written, and the caches
// dropped, before the dialog is built.
QStringList s_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings, critical and fatal messages all count; only debug and info output is let through.
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings << message;
}

// The two lists run in parallel: entry i of each names the same section, and i is also the index
// of its page. A new section has to go in at the same place in both.
const QStringList kCodes = {"GENERAL", "LIBRARY", "TASKLIST", "INTEGRATION", "REVIEW", "STORAGE", "NETWORK", "SECURITY"};
const QStringList kIds = {"QtMacTBIdentifierGenericButton", "QtMacTBIdentifierDisplayButton",
                          "QtMacTBIdentifierStyleButton", "QtMacTBIdentifierIntegrationButton",
                          "QtMacTBIdentifierReviewButton", "QtMacTBIdentifierStorageButton",
                          "QtMacTBIdentifierNetworkButton", "QtMacTBIdentifierSecurityButton"};

// Finds an item by object name among the visual children (delegates of a
// Repeater have no object parent to search).
QObject *findItem(QObject *root, const QString &name)
{
    // Ends the search for a null root as well, since qobject_cast gives null for null; a dialog
    // whose QML did not load then yields no item instead of a crash.
    auto *item = qobject_cast<QQuickItem *>(root);
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Depth first, in child order: with two items of the same name the first one reached is
    // returned.
    for (QQuickItem *child : item->childItems())
        if (QObject *found = findItem(child, name))
            return found;
    return nullptr;
}
} // namespace

class TestModernSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared, but initTestCase before all of them, so the
    // preferences handler already exists here.
    void calendarAccessFollowsTheSetting();
    void initTestCase();
    void init();
    void cleanup();

    void toolbarItems();
    void loadsWithoutWarnings();
    void toolbarClickShowsThePage_data();
    void toolbarClickShowsThePage();
    void selectSectionSetsBoth();
    void unknownSectionKeepsBoth();
    void sectionBeforeTheViewIsIgnored();
    void sizeFollowsTheScaleFactor_data();
    void sizeFollowsTheScaleFactor();
    void toolbarOnItsOwn();
    void mainControllerShowsThePreferences();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();

private:
    QString qmlSection() const;
    // Owned by the test object and emptied in cleanup, also after a failed test. A window left
    // over would be counted in mainControllerShowsThePreferences, which expects exactly one.
    std::unique_ptr<ModernSettingsDialog> _dialog;
};

void TestModernSettingsDialog::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    // Both handlers have no parent and serve the whole run. They must exist before the first
    // dialog, because buildDialog passes the preferences handler on.
    _xaGlobalsHandler = new XAGlobalsHandler(nullptr);
    _preferencesHandler = new PreferencesHandler(nullptr);
}

void TestModernSettingsDialog::init()
{
    TestEnvironment::clearSettings();
    dropSettingsCaches();
}

void TestModernSettingsDialog::cleanup()
{
    // The window goes before the settings are cleared, so anything stored while it is being
    // destroyed does not reach the next test.
    _dialog.reset();
    TestEnvironment::clearSettings();
    dropSettingsCaches();
}

QString TestModernSettingsDialog::qmlSection() const
{
    // Without a root object the answer is an empty string, so a comparison with a section code
    // fails cleanly. _dialog itself must be set; it is not checked.
    return _dialog->rootObject() ? _dialog->rootObject()->property("currentSection").toString() : QString();
}

namespace {
// The properties are published twice, first without the handler and then with it, so a repeated
// call has to work. Both calls come before createPropertiesView, because the page's bindings look
// up the context properties as it is created.
std::unique_ptr<ModernSettingsDialog> buildDialog()
{
    auto dialog = std::make_unique<ModernSettingsDialog>(nullptr);
    dialog->initPropertiesForQML();
    dialog->qtPreferencesHandler = preferencesHandler();
    dialog->initPropertiesForQML();
    dialog->createPropertiesView();
    return dialog;
}
} // namespace

void TestModernSettingsDialog::toolbarItems()
{
    // No view is created here: the toolbar with its items and its first selection must be complete
    // after the constructor alone.
    ModernSettingsDialog dialog(nullptr);
    QtMacToolBar *toolbar = dialog.toolbar();
    QCOMPARE(toolbar->parent(), &dialog);
    QCOMPARE(toolbar->identifier(), QStringLiteral("QtPreferencesToolbar"));
    QVERIFY(!toolbar->allowsUserCustomization());
    QVERIFY(!toolbar->iconsOnly());
    QCOMPARE(toolbar->selectedItemIdentifier(), QStringLiteral("QtMacTBIdentifierGenericButton"));
    const QVariantList items = toolbar->items();
    QCOMPARE(items.size(), 8);
    const QStringList titles = {"General", "Library", "Task View", "Integration", "Review", "Storage", "Network", "Security"};
    for (int i = 0; i < 8; ++i) {
        const QVariantMap item = items.at(i).toMap();
        QCOMPARE(item.value("identifier").toString(), kIds.at(i));
        QCOMPARE(item.value("title").toString(), titles.at(i));
        QVERIFY(item.value("selectable").toBool());
        // An icon whose image is not found still is a QIcon, but it gives a null pixmap, so the
        // pixmap is what shows a missing resource.
        QVERIFY2(!toolbar->iconForIdentifier(kIds.at(i)).pixmap(32, 32).isNull(), qPrintable(kIds.at(i)));
    }
    QCOMPARE(ModernSettingsDialog::sectionCodes(), kCodes);
    QCOMPARE(ModernSettingsDialog::toolbarIdentifiers(), kIds);
}

void TestModernSettingsDialog::loadsWithoutWarnings()
{
    s_warnings.clear();
    // Installed before the dialog is built, to catch what the QML engine reports while loading.
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    _dialog = buildDialog();
    _dialog->show();
    QTest::qWait(50);
    // Every page is shown once, so that warnings raised only when a page appears are collected
    // too.
    for (const QString &code : kCodes) {
        _dialog->selectSection(code);
        QCoreApplication::processEvents();
    }
    // Put back before the checks: a failing QVERIFY returns at once and would leave the collector
    // installed for the tests that follow.
    qInstallMessageHandler(previous);
    QVERIFY(_dialog->errors().isEmpty());
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join("\n")));
    QCOMPARE(_dialog->title(), QStringLiteral("Preferences"));
    QVERIFY(_dialog->toolbar()->attached());
    QVERIFY(!_dialog->toolbar()->showsToolbarButton());
}

void TestModernSettingsDialog::toolbarClickShowsThePage_data()
{
    QTest::addColumn<int>("section");
    for (int i = 0; i < 8; ++i)
        QTest::newRow(qPrintable(kCodes.at(i))) << i;
}

void TestModernSettingsDialog::toolbarClickShowsThePage()
{
    QFETCH(int, section);
    _dialog = buildDialog();
    // The starting point matters for the GENERAL row, which clicks the item already selected and
    // still expects one trigger.
    QCOMPARE(qmlSection(), QStringLiteral("GENERAL"));
    // A click on the item drawn by QML goes through the toolbar's action.
    QSignalSpy triggered(_dialog->toolbar()->actionForIdentifier(kIds.at(section)), &QAction::triggered);
    // findChild would not reach a Repeater's delegate, so the search goes through the visual
    // children.
    QObject *item = findItem(_dialog->rootObject(), "toolbarItem_" + kIds.at(section));
    QVERIFY(item);
    // Calls clicked by name rather than sending a mouse event, so the window need not be shown or
    // have a layout.
    QVERIFY(QMetaObject::invokeMethod(item, "clicked"));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(_dialog->toolbar()->selectedItemIdentifier(), kIds.at(section));
    QCOMPARE(qmlSection(), kCodes.at(section));
    QCOMPARE(item->property("selected").toBool(), true);
    // The section name alone does not prove that the right page is in front, so the index of the
    // page container is compared as well.
    QObject *pages = _dialog->rootObject()->findChild<QObject *>("pages");
    QCOMPARE(pages->property("currentIndex").toInt(), section);
}

void TestModernSettingsDialog::selectSectionSetsBoth()
{
    _dialog = buildDialog();
    _dialog->show();
    _dialog->selectSection("STORAGE");
    QCOMPARE(_dialog->toolbar()->selectedItemIdentifier(), QStringLiteral("QtMacTBIdentifierStorageButton"));
    QCOMPARE(qmlSection(), QStringLiteral("STORAGE"));
    // Shown again without a section: the last page stays.
    _dialog->hide();
    // Hiding and showing must not bring back the first section, neither on the page nor in the
    // toolbar.
    _dialog->show();
    QCOMPARE(qmlSection(), QStringLiteral("STORAGE"));
    QCOMPARE(_dialog->toolbar()->selectedItemIdentifier(), QStringLiteral("QtMacTBIdentifierStorageButton"));
}

void TestModernSettingsDialog::unknownSectionKeepsBoth()
{
    _dialog = buildDialog();
    // Starts from a section other than the first, so that falling back to GENERAL would be
    // noticed. The code "storage" differs from a known one only in case and must be refused just
    // like "PRINT".
    _dialog->selectSection("NETWORK");
    _dialog->selectSection("storage");
    _dialog->selectSection("PRINT");
    QCOMPARE(_dialog->toolbar()->selectedItemIdentifier(), QStringLiteral("QtMacTBIdentifierNetworkButton"));
    QCOMPARE(qmlSection(), QStringLiteral("NETWORK"));
}

void TestModernSettingsDialog::sectionBeforeTheViewIsIgnored()
{
    ModernSettingsDialog dialog(nullptr);
    // Neither call may touch the page, which does not exist before createPropertiesView. The
    // toolbar does exist and follows selectSection, so it ends on the review item.
    dialog.setCurrentSection("STORAGE");
    dialog.selectSection("REVIEW");
    QVERIFY(!dialog.rootObject());
    QCOMPARE(dialog.toolbar()->selectedItemIdentifier(), QStringLiteral("QtMacTBIdentifierReviewButton"));
}

void TestModernSettingsDialog::sizeFollowsTheScaleFactor_data()
{
    QTest::addColumn<int>("factorIndex");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::newRow("1x") << 0 << QSize(640, 480) << QSize(500, 285) << QSize(780, 680);
    // Fractions are dropped, not rounded: the minimum height of 285 times 1.5 is 427.5 and is
    // expected as 427.
    QTest::newRow("1.5x") << 1 << QSize(960, 720) << QSize(750, 427) << QSize(1170, 1020);
    QTest::newRow("2x") << 2 << QSize(1280, 960) << QSize(1000, 570) << QSize(1560, 1360);
}

void TestModernSettingsDialog::sizeFollowsTheScaleFactor()
{
    QFETCH(int, factorIndex);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    {
        // The value stored is an index, not the factor: 0, 1 and 2 stand for 1, 1.5 and 2. The
        // block ends the settings object before the caches are dropped.
        QSettings settings;
        settings.setValue("appUIScaleFactorSource", 1);
        settings.setValue("appUIScaleFactor", factorIndex);
    }
    dropSettingsCaches();
    _dialog = buildDialog();
    QCOMPARE(_dialog->size(), size);
    QCOMPARE(_dialog->minimumSize(), minimum);
    QCOMPARE(_dialog->maximumSize(), maximum);
    // QML must get the same factor that sized the window, or its contents would not fit the
    // limits.
    QCOMPARE(_dialog->rootContext()->contextProperty("qtPixelScaleFactor").toDouble(), pixelScaleFactor());
}

void TestModernSettingsDialog::toolbarOnItsOwn()
{
    QObject owner;
    // An empty identifier is replaced by the class name; the last argument asks for icons only.
    QtMacToolBar toolbar(&owner, QString(), true);
    QCOMPARE(toolbar.identifier(), QStringLiteral("QtMacToolBar"));
    QVERIFY(toolbar.iconsOnly());
    // The last argument says whether the item can be selected; a plain item only fires.
    QAction *plain = toolbar.addAction(QIcon(), "Print", "print", false);
    toolbar.addAction(QIcon(), "One", "one", true);
    QSignalSpy selected(&toolbar, &QtMacToolBar::selectedItemIdentifierChanged);
    QSignalSpy fired(plain, &QAction::triggered);
    // A plain item fires its action and leaves the selection alone.
    toolbar.triggerItem("print");
    QCOMPARE(fired.count(), 1);
    QCOMPARE(toolbar.selectedItemIdentifier(), QString());
    // Neither a plain item nor an unknown identifier may become the selection, and no change
    // signal may be sent for the attempt.
    toolbar.setSelectedItemIdentifier("print");
    toolbar.setSelectedItemIdentifier("nothing");
    QCOMPARE(selected.count(), 0);
    toolbar.setSelectedItemIdentifier("one");
    QCOMPARE(toolbar.selectedItemIdentifier(), QStringLiteral("one"));
    QCOMPARE(selected.count(), 1);
    // Nothing to compare: an unknown identifier has to pass without a crash.
    toolbar.triggerItem("unknown");
    // Two items with one identifier: the one added last answers.
    QAction *first = toolbar.addAction(QIcon(), "Twin A", "twin", false);
    QAction *last = toolbar.addAction(QIcon(), "Twin B", "twin", false);
    QCOMPARE(toolbar.actionForIdentifier("twin"), last);
    QSignalSpy firstFired(first, &QAction::triggered);
    QSignalSpy lastFired(last, &QAction::triggered);
    toolbar.triggerItem("twin");
    QCOMPARE(firstFired.count(), 0);
    QCOMPARE(lastFired.count(), 1);
    // Allowing customization switches icons-only off, although the constructor had turned it on.
    toolbar.setAllowsUserCustomization(true);
    QVERIFY(!toolbar.iconsOnly());
}

// The calendar access setting decides who gets the store: off (0), My Day
// and the preferences get none; on (1), both get the desktop layer's store.
void TestModernSettingsDialog::calendarAccessFollowsTheSetting()
{
    // An empty folder of its own keeps the store away from the calendars of the user running the
    // test.
    QTemporaryDir calendars;
    QSettings().setValue("calendarFolderPath", calendars.path());
    XAOSXSupport support(nullptr, 0, false);
    XAMyDayHandler myday;
    _osxSupport = &support;
    _mydayHandler = &myday;
    // Declared after support and myday, so it runs before they are destroyed, also when a check
    // fails midway. The global pointers and the event store thus never outlive the objects they
    // point to.
    auto reset = qScopeGuard([]() {
        _osxSupport = nullptr;
        _mydayHandler = nullptr;
        preferencesHandler()->setEventStore(nullptr);
    });
    // A marker, not a store: it must be replaced before anything reads through it. It shows that
    // access switched off clears an earlier store rather than leaving it in place.
    preferencesHandler()->setEventStore(reinterpret_cast<void *>(0x1));
    QSettings().setValue("calsidebarScopeSelection", 0);
    initCalendarAccess();
    QVERIFY(!preferencesHandler()->eventStore());
    QVERIFY(!myday.calendarEnabled());
    QSettings().setValue("calsidebarScopeSelection", 1);
    initCalendarAccess();
    QVERIFY(preferencesHandler()->eventStore());
    // The very same store is expected, not a second one reading the same folder.
    QCOMPARE(preferencesHandler()->eventStore(), support.globalEventStore());
    QVERIFY(myday.calendarEnabled());
}

void TestModernSettingsDialog::mainControllerShowsThePreferences()
{
    MainWindowQMLIntegrated controller;
    preferencesHandler()->setEventStore(reinterpret_cast<void *>(0x1));
    controller.showPreferences("SECURITY");
    // No calendar store in this process: the preferences get none.
    QVERIFY(!preferencesHandler()->eventStore());
    QWindow *window = nullptr;
    // The window is looked up among the application's top-level windows by its type.
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (qobject_cast<ModernSettingsDialog *>(w))
            window = w;
    auto *dialog = qobject_cast<ModernSettingsDialog *>(window);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->rootObject()->property("currentSection").toString(), QStringLiteral("SECURITY"));
    QCOMPARE(dialog->rootContext()->contextProperty("QtPreferencesHandler").value<QObject *>(),
             static_cast<QObject *>(preferencesHandler()));
    // The same window again, at the page shown last.
    controller.showPreferences(QString());
    // A second call that built another window would leave two here.
    int count = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        count += qobject_cast<ModernSettingsDialog *>(w) ? 1 : 0;
    QCOMPARE(count, 1);
    QCOMPARE(dialog->rootObject()->property("currentSection").toString(), QStringLiteral("SECURITY"));
}

// Escape closes the window, whichever page shows and wherever the focus is
// (a field lets it pass).
void TestModernSettingsDialog::escapeClosesTheWindow_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("focusAField");
    for (const QString &code : kCodes)
        QTest::newRow(qPrintable(code)) << code << false;
    // A page with text fields, the focus in the first one that takes it.
    for (const char *code : {"INTEGRATION"})
        QTest::newRow(qPrintable(QStringLiteral("%1, in a text field").arg(QLatin1String(code))))
            << QString::fromLatin1(code) << true;
}

void TestModernSettingsDialog::escapeClosesTheWindow()
{
    QFETCH(QString, section);
    QFETCH(bool, focusAField);
    _dialog = buildDialog();
    _dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(_dialog.get(), 60000));
    _dialog->requestActivate();
    _dialog->selectSection(section);
    QCoreApplication::processEvents();
    if (focusAField) {
        QQuickItem *field = nullptr;
        const QList<QQuickItem *> items = _dialog->rootObject()->findChildren<QQuickItem *>();
        for (QQuickItem *item : items) {
            // Fields on the pages not in front are not visible and are passed over. The type is
            // tested by class name, which also accepts controls derived from QQuickTextInput.
            if (item->isVisible() && item->isEnabled() && item->inherits("QQuickTextInput")
                && !item->property("readOnly").toBool()) {
                field = item;
                break;
            }
        }
        QVERIFY(field);
        field->forceActiveFocus();
        // Active focus needs an active window, and activation arrives later from the window
        // system, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 60000);
    }
    // Sent to the window, which passes it to the focused item first; a field that kept the key
    // would leave the window open.
    QTest::keyClick(_dialog.get(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!_dialog->isVisible(), 60000);
}

QUENMARK_TEST_MAIN(TestModernSettingsDialog)
#include "tst_modernsettingsdialog.moc"
