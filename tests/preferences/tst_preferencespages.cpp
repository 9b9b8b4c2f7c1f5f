// The eight preferences pages: every option row of every page, every
// choice: the stored value, the relay that tells the reading subsystem,
// and what the row shows afterwards; the page defaults of an empty store;
// text rows; the storage actions; the security page's password steps.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAQMLHelper.h"
#include "core/XAIntegratedWallpapers.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XASecretStore.h"
#include "store/XADBHelper.h"

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

// The preferences handler as the pages see it, recording the value of the
// one relay that takes an argument.
class RecordingPreferencesHandler : public PreferencesHandler
{
    Q_OBJECT
public:
    // One entry per call, in call order, so a choice that calls the relay twice shows as two
    // entries.
    QList<int> languages;
public slots:
    // The pages reach the slot by name through the meta-object, which finds the one of the most
    // derived class first. It must keep the signature of the base slot, or the pages would no
    // longer land here.
    void updateAppLanguageSelection(int language)
    {
        languages << language;
        // Passed on so that languageSettingsChanged is still emitted and the signal checks hold
        // for this handler as well.
        PreferencesHandler::updateAppLanguageSelection(language);
    }
};

// Every signal of the handler, in the order emitted.
class SignalRecorder : public QObject
{
public:
    // Counts from construction on: what was emitted earlier, for instance while a page loaded, is
    // not seen. Tests therefore create the recorder after loadPage() and before the action.
    explicit SignalRecorder(QObject *source)
    {
        // Taken from the base class and not from the source, whose own class is
        // RecordingPreferencesHandler: methodOffset() of that class would start behind the signals
        // of interest.
        const QMetaObject *mo = &PreferencesHandler::staticMetaObject;
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            // The "2" is the prefix of the SIGNAL() macro, which QSignalSpy requires.
            auto *spy = new QSignalSpy(source, ("2" + m.methodSignature()).constData());
            // The bare name is kept, without parameters, so expected lists say
            // "iconSettingsChanged" and not "iconSettingsChanged()".
            _spies.append({QString::fromLatin1(m.name()), spy});
        }
    }
    // The recorder owns its spies. It is a local of the test and so is gone before cleanup()
    // deletes the handler.
    ~SignalRecorder() override
    {
        for (auto &s : _spies)
            delete s.second;
    }
    // The names of the signals emitted since the last clear, with repeats.
    QStringList emitted() const
    {
        QStringList names;
        for (const auto &s : _spies)
            for (int i = 0; i < s.second->count(); ++i)
                names << s.first;
        // Names are gathered spy by spy, so emission order is lost anyway; sorting makes the
        // result independent of the order of declaration. An expected list must be alphabetical:
        // "hidePreferencesRequested" comes before "resetAllTablesRequested", whichever was emitted
        // first.
        names.sort();
        return names;
    }
    void clear()
    {
        for (auto &s : _spies)
            s.second->clear();
    }

private:
    // Signal name and owned spy, one pair for each signal that PreferencesHandler declares.
    QList<QPair<QString, QSignalSpy *>> _spies;
};

// A handler whose password store cannot keep anything: every check passes,
// every change answers "not stored", each a little later, as the worker does.
class FailingPasswordHandler : public QObject
{
    Q_OBJECT
public:
    // Both the number of requests so far and the source of their ids: the first request gets id 1.
    int requests = 0;
    // Reports a password for any level, so the page takes the path that checks the current
    // password before it changes anything.
    Q_INVOKABLE bool hasPasswordForLevel(int) { return true; }
    Q_INVOKABLE int checkPasswordForLevel(const QString &, int level)
    {
        const int id = ++requests;
        // The id is returned first and the answer follows 20 ms later, so the page can match the
        // two. With this as context object the timer is dropped if the handler is destroyed
        // earlier.
        QTimer::singleShot(20, this, [=]() { emit passwordChecked(id, level, true); });
        return id;
    }
    Q_INVOKABLE int changePasswordForLevel(const QString &, const QString &, int level)
    {
        const int id = ++requests;
        // The last argument, 2, is the result for "not stored"; the page has to turn it into its
        // failure text.
        QTimer::singleShot(20, this, [=]() { emit passwordChangeFinished(id, level, 2); });
        return id;
    }
signals:
    // The answers carry the request id and level, so a receiver can tell its own request from
    // others.
    void passwordChecked(int requestId, int level, bool matches);
    void passwordChangeFinished(int requestId, int level, int result);
};

// Takes the place of the file manager: storageFileCommands() registers it for "file" URLs and
// counts what arrives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The URLs received so far, oldest first.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {
// One line of the table that drives everyChoiceOfEveryOption(): which page to load, which row to
// find on it, and what a choice must store and announce.
struct OptionTableRow {
    // The part of the QML file name after "SettingsPanel", as loadPage() expects it.
    const char *page;
    // The objectName of the row. It equals the key except for "appLanguageSelection", which shares
    // the key "appLanguage" with the row of that name.
    const char *row;
    const char *key;
    // Number of choices; each becomes a test row of its own, so "appUIScaleFactor" with 5 gives
    // five.
    int segments;
    // When filled, it needs one entry per segment, because the data function reads it at each
    // index below segments.
    QList<int> values; // stored value per segment; empty: the index
    const char *signal; // the relay's signal, or "" for none
};

// Every segmented option row of the eight pages.
const QList<OptionTableRow> &options()
{
    // Built once, at the first call. A new option row on a page needs its line here, or its
    // choices stay untested.
    static const QList<OptionTableRow> list = {
        {"General", "displayRibbonUIShowOnStartup", "displayRibbonUIShowOnStartup", 3, {}, ""},
        {"General", "appIconBadge", "appIconBadge", 4, {}, "iconSettingsChanged"},
        {"General", "appUIScaleFactorSource", "appUIScaleFactorSource", 2, {}, ""},
        {"General", "appUIScaleFactor", "appUIScaleFactor", 5, {}, "iconSettingsChanged"},
        {"General", "appLanguageSelection", "appLanguage", 2, {}, "languageSettingsChanged"},
        {"General", "appLanguage", "appLanguage", 3, {1, 2, 3}, "languageSettingsChanged"},
        {"Library", "displayLibraryUITabSize5Selection", "displayLibraryUITabSize5Selection", 2, {}, "displaySettingsChanged"},
        {"Library", "displayLibraryUIFontSize5Selection", "displayLibraryUIFontSize5Selection", 3, {}, "displaySettingsChanged"},
        {"Library", "displayLibraryUIShowOnStartup", "displayLibraryUIShowOnStartup", 3, {}, "displaySettingsChanged"},
        {"Library", "displayLibraryUIAutohideSelection", "displayLibraryUIAutohideSelection", 2, {}, "displaySettingsChanged"},
        {"TaskView", "itemDefaultEditor", "itemDefaultEditor", 2, {}, "displaySettingsChanged"},
        {"TaskView", "itemInspectorUIStyle", "itemInspectorUIStyle", 6, {}, "inspectorSettingsChanged"},
        {"TaskView", "dateTimeSelectorUIStyle", "dateTimeSelectorUIStyle", 6, {}, "inspectorSettingsChanged"},
        {"TaskView", "topBarUIStyle", "topBarUIStyle", 6, {}, "inspectorSettingsChanged"},
        {"TaskView", "itemUIShowInspectorOnStartup", "itemUIShowInspectorOnStartup", 3, {}, "displaySettingsChanged"},
        {"TaskView", "itemUIAutoshowInspector", "itemUIAutoshowInspector", 2, {}, "displaySettingsChanged"},
        {"TaskView", "itemUIAutohideInspector", "itemUIAutohideInspector", 2, {}, "displaySettingsChanged"},
        {"TaskView", "itemValueSelectionUIStyle", "itemValueSelectionUIStyle", 3, {}, "displaySettingsChanged"},
        {"Integration", "calsidebarScopeSelection", "calsidebarScopeSelection", 2, {}, "calSidebarSettingsChanged"},
        {"Integration", "calsidebarPeriodeSelection", "calsidebarPeriodeSelection", 4, {}, "calSidebarSettingsChanged"},
        {"Integration", "displayCalSidebarUIShowOnStartup", "displayCalSidebarUIShowOnStartup", 3, {}, "displaySettingsChanged"},
        {"Integration", "calsidebarFilterEnabledSelection", "calsidebarFilterEnabledSelection", 2, {}, "calSidebarSettingsChanged"},
        {"Review", "reviewPreSelection", "reviewPreSelection", 8, {}, "reviewSettingsChanged"},
        {"Review", "reviewScopeOnStartDate", "reviewScopeOnStartDate", 2, {}, "reviewSettingsChanged"},
        {"Review", "reviewScopeOnDueDate", "reviewScopeOnDueDate", 2, {}, "reviewSettingsChanged"},
        {"Review", "reviewByDurationPreSelection", "reviewByDurationPreSelection", 8, {}, "reviewSettingsChanged"},
        {"Network", "networkUseSystemProxy", "networkUseSystemProxy", 3, {}, "networkSettingsChanged"},
        {"Network", "networkManualProxyConnectionType", "networkManualProxyConnectionType", 2, {}, "networkSettingsChanged"},
        {"Network", "networkManualProxyConnectionNeedsAuthentication", "networkManualProxyConnectionNeedsAuthentication", 2, {}, "networkSettingsChanged"},
    };
    return list;
}
} // namespace

// Each test loads real pages from the resources and works them through their QML functions and
// properties, without mouse or keyboard. Results are read from QSettings, from the signals of the
// handler and from what the row shows.
class TestPreferencesPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPageLoadsWithoutWarnings_data();
    void everyPageLoadsWithoutWarnings();
    void everyChoiceOfEveryOption_data();
    void everyChoiceOfEveryOption();
    void defaultsOfAnEmptyStore_data();
    void defaultsOfAnEmptyStore();
    void mappedValues();
    void dependentRowsAndRestartNotes();
    void textRows_data();
    void textRows();
    void proxyPasswordIsASecret();
    void backgroundPickers();
    void storageActions_data();
    void storageActions();
    void storageFileCommands();
    void securityPasswordSteps();
    void securityFailureShowsAsFailure();

private:
    QObject *loadPage(const QString &page);
    QObject *row(const QString &name);
    void choose(QObject *option, int index);
    int shown(QObject *option);

    // Members are destroyed from the last to the first: page, engine, handler. Keep this order,
    // since the page uses the handler through the engine's context; cleanup() resets them in the
    // same sequence.
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<RecordingPreferencesHandler> _handler;
    std::unique_ptr<QObject> _page;
};

namespace {
// Reached from collectWarnings(), which as a plain function pointer has no object to keep its
// messages in.
QStringList s_warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages may appear while a page loads; warnings and anything more serious
    // count against it.
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings << message;
}
} // namespace

// Type registration is global to the process, so it is done once here, while the engines that use
// it are made anew for each test.
void TestPreferencesPages::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
}

// Gives each test and data row an empty store and a new handler and engine, so neither stored
// values nor recorded languages carry over.
void TestPreferencesPages::init()
{
    TestEnvironment::clearSettings();
    // The store was cleared without the bridge, which would have dropped the caches itself.
    dropSettingsCaches();
    _handler = std::make_unique<RecordingPreferencesHandler>();
    _engine = std::make_unique<QQmlEngine>();
    // Both properties are set before any page loads, as its bindings look them up by name. The
    // engine does not own the handler, so _handler must live longer.
    _engine->rootContext()->setContextProperty("QtPreferencesHandler", _handler.get());
    _engine->rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
}

void TestPreferencesPages::cleanup()
{
    // The page goes first, then the engine, then the handler, so that no binding is left that
    // could still call a deleted object.
    _page.reset();
    _engine.reset();
    _handler.reset();
    // Both responders are global and may refer to locals of the finished test, so they are removed
    // here even after a failure.
    XAQMLHelper::setResponder(nullptr);
    XADBHelper::setFileDialogResponder(nullptr);
}

// Returns the page, or null after printing the QML errors, so callers wrap the call in QVERIFY.
// The test class keeps ownership: the pointer, and those to rows found on the page, end with the
// next loadPage() or cleanup().
QObject *TestPreferencesPages::loadPage(const QString &page)
{
    // The old page is deleted before the new one is created, so two pages never answer to the same
    // handler at once.
    _page.reset();
    // The component may be local because a created object does not depend on it. A qrc file is
    // loaded at once, so create() can follow directly.
    QQmlComponent component(_engine.get(), QUrl("qrc:/QMLUI/Map/Settings/SettingsPanel" + page + ".qml"));
    _page.reset(component.create());
    if (!_page)
        qWarning("%s", qPrintable(component.errorString()));
    return _page.get();
}

QObject *TestPreferencesPages::row(const QString &name)
{
    // Searches the whole object tree below the page by objectName and gives null when the name is
    // unknown.
    return _page ? _page->findChild<QObject *>(name) : nullptr;
}

void TestPreferencesPages::choose(QObject *option, int index)
{
    // An untyped QML function takes QVariant arguments, so the index is wrapped in one; passing it
    // as int would not match. A failure marks the test as failed but leaves only this helper, and
    // the caller runs on.
    QVERIFY(QMetaObject::invokeMethod(option, "choose", Q_ARG(QVariant, index)));
}

// The index of the highlighted segment, or -1 when none is highlighted.
int TestPreferencesPages::shown(QObject *option)
{
    return option->property("selectedIndex").toInt();
}

void TestPreferencesPages::everyPageLoadsWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    // The names complete the file name in loadPage(), so a ninth page needs its name here.
    for (const char *p : {"General", "Library", "TaskView", "Integration", "Review", "Storage", "Network", "Security"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestPreferencesPages::everyPageLoadsWithoutWarnings()
{
    QFETCH(QString, page);
    s_warnings.clear();
    // Installed around the loading only. A QML error that loadPage() prints with qWarning() lands
    // in the list too.
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QObject *root = loadPage(page);
    // Lets work that the page queued while loading run now, so that its warnings are still caught.
    QCoreApplication::processEvents();
    // Restored before the checks, since a failing check would leave the function with the
    // collector still installed.
    qInstallMessageHandler(previous);
    QVERIFY(root);
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join("\n")));
}

void TestPreferencesPages::everyChoiceOfEveryOption_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("signal");
    for (const OptionTableRow &o : options()) {
        for (int i = 0; i < o.segments; ++i) {
            // Without a value list, index and stored value are the same. For "appLanguage" with
            // {1, 2, 3}, index 1 stores 2.
            const int stored = o.values.isEmpty() ? i : o.values.at(i);
            // The tag names page, row and index, as in "General/appLanguage/1", so a single choice
            // can be run alone from the command line.
            QTest::addRow("%s/%s/%d", o.page, o.row, i)
                << QString::fromLatin1(o.page) << QString::fromLatin1(o.row) << QString::fromLatin1(o.key) << i
                << stored << QString::fromLatin1(o.signal);
        }
    }
}

void TestPreferencesPages::everyChoiceOfEveryOption()
{
    QFETCH(QString, page);
    QFETCH(QString, row);
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(int, stored);
    QFETCH(QString, signal);
    QVERIFY(loadPage(page));
    // The fetched variable row hides the method of the same name, hence the explicit this.
    QObject *option = this->row(row);
    QVERIFY2(option, qPrintable(row));
    QCOMPARE(option->property("key").toString(), key);

    SignalRecorder recorder(_handler.get());
    choose(option, index);
    // Read straight from the store and not through the handler, which shows that the choice was
    // really written.
    QCOMPARE(QSettings().value(key).toInt(), stored);
    // The whole list is compared: a missing relay, a second call and a signal meant for another
    // subsystem all fail. Rows without a signal must stay silent.
    QCOMPARE(recorder.emitted(), signal.isEmpty() ? QStringList() : QStringList{signal});
    // The only relay with an argument also has to carry the stored value: index 1 of "appLanguage"
    // must pass 2, not 1.
    if (signal == "languageSettingsChanged")
        QCOMPARE(_handler->languages, QList<int>{stored});
    QCOMPARE(shown(option), index);

    // A value stored elsewhere shows when the row is shown again.
    const int other = (index + 1) % option->property("segments").toList().size();
    const QVariantList values = option->property("values").toList();
    // Written past the bridge, so nothing tells the row; only reload() can make it show the new
    // value. The index is mapped as in the row itself: for "appLanguage", other 0 stores 1.
    QSettings().setValue(key, values.isEmpty() ? other : values.at(other).toInt());
    QVERIFY(QMetaObject::invokeMethod(option, "reload"));
    QCOMPARE(shown(option), other);
}

// The index each row highlights while its key is absent. It need not be 0, and -1 means that no
// segment is highlighted. These are defaults of the page: nothing is stored for them.
void TestPreferencesPages::defaultsOfAnEmptyStore_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("index");
    QTest::newRow("badge Today") << "General" << "appIconBadge" << 1;
    QTest::newRow("ribbon Show") << "General" << "displayRibbonUIShowOnStartup" << 1;
    QTest::newRow("scaling System") << "General" << "appUIScaleFactorSource" << 0;
    QTest::newRow("language System") << "General" << "appLanguageSelection" << 0;
    QTest::newRow("no UI language") << "General" << "appLanguage" << -1;
    // the editor a double click opens while nothing is stored
    QTest::newRow("editor Inline Editor") << "TaskView" << "itemDefaultEditor" << 0;
    QTest::newRow("inspector shown") << "TaskView" << "itemUIShowInspectorOnStartup" << 1;
    QTest::newRow("top bar Automatic") << "TaskView" << "topBarUIStyle" << 0;
    QTest::newRow("tab size Large") << "Library" << "displayLibraryUITabSize5Selection" << 1;
    QTest::newRow("font Medium") << "Library" << "displayLibraryUIFontSize5Selection" << 1;
    QTest::newRow("library Remember") << "Library" << "displayLibraryUIShowOnStartup" << 2;
    QTest::newRow("calendar Enabled") << "Integration" << "calsidebarScopeSelection" << 1;
    QTest::newRow("5 days") << "Integration" << "calsidebarPeriodeSelection" << 0;
    QTest::newRow("calendar bar Remember") << "Integration" << "displayCalSidebarUIShowOnStartup" << 2;
    QTest::newRow("all calendars") << "Integration" << "calsidebarFilterEnabledSelection" << 0;
    QTest::newRow("next actions Today") << "Review" << "reviewPreSelection" << 5;
    QTest::newRow("start date Enabled") << "Review" << "reviewScopeOnStartDate" << 1;
    QTest::newRow("30 mins") << "Review" << "reviewByDurationPreSelection" << 2;
    QTest::newRow("proxy System") << "Network" << "networkUseSystemProxy" << 1;
}

void TestPreferencesPages::defaultsOfAnEmptyStore()
{
    QFETCH(QString, page);
    QFETCH(QString, row);
    QFETCH(int, index);
    QVERIFY(loadPage(page));
    QObject *option = this->row(row);
    QVERIFY(option);
    QCOMPARE(shown(option), index);
    // Reading writes nothing.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void TestPreferencesPages::mappedValues()
{
    QVERIFY(loadPage("General"));
    // Two rows over the one key "appLanguage": the first chooses between system and manual, the
    // second names the language. A choice in either must update the other without a reload from
    // outside.
    QObject *selection = row("appLanguageSelection");
    QObject *language = row("appLanguage");
    // "Deutsch" stores 2 and "Language Selection" shows "Manual".
    choose(language, 1);
    QCOMPARE(QSettings().value("appLanguage").toInt(), 2);
    QCOMPARE(shown(selection), 1);
    // "System" stores 0; no language is selected then.
    choose(selection, 0);
    QCOMPARE(QSettings().value("appLanguage").toInt(), 0);
    QCOMPARE(shown(language), -1);
    // "Manual" stores 1, English, until a language is picked.
    choose(selection, 1);
    QCOMPARE(QSettings().value("appLanguage").toInt(), 1);
    QCOMPARE(shown(language), 0);
    // One relay call per choice, in order: German 2, system 0, manual 1. The outer parentheses
    // keep the commas from splitting the macro arguments.
    QCOMPARE(_handler->languages, (QList<int>{2, 0, 1}));
    // Any scale source of 1 or more shows "Manual".
    QSettings().setValue("appUIScaleFactorSource", 4);
    QVERIFY(QMetaObject::invokeMethod(row("appUIScaleFactorSource"), "reload"));
    QCOMPARE(shown(row("appUIScaleFactorSource")), 1);
    // A stored value outside the choices selects nothing.
    QSettings().setValue("appIconBadge", 9);
    QVERIFY(QMetaObject::invokeMethod(row("appIconBadge"), "reload"));
    QCOMPARE(shown(row("appIconBadge")), -1);
}

void TestPreferencesPages::dependentRowsAndRestartNotes()
{
    QVERIFY(loadPage("General"));
    // An item reports visible as false when one of its parents is hidden too, so these checks hold
    // whether the row itself or a group around it is switched off.
    QCOMPARE(row("appUIScaleFactor")->property("visible").toBool(), false);
    QCOMPARE(row("scalingRestartNote")->property("visible").toBool(), false);
    choose(row("appUIScaleFactorSource"), 1);
    QCOMPARE(row("appUIScaleFactor")->property("visible").toBool(), true);
    QCOMPARE(row("scalingRestartNote")->property("visible").toBool(), true);
    // The two notes are independent: changing the scaling must not bring up the language note.
    QCOMPARE(row("languageRestartNote")->property("visible").toBool(), false);
    QCOMPARE(row("appLanguage")->property("visible").toBool(), false);
    choose(row("appLanguageSelection"), 1);
    QCOMPARE(row("appLanguage")->property("visible").toBool(), true);
    QCOMPARE(row("languageRestartNote")->property("visible").toBool(), true);
    // A new visit of the page starts without the notes.
    QVERIFY(QMetaObject::invokeMethod(_page.get(), "resetVisit"));
    QCOMPARE(row("scalingRestartNote")->property("visible").toBool(), false);

    // Deletes the General page, so pointers to its rows would be dead from here on; row() now
    // searches the Network page.
    QVERIFY(loadPage("Network"));
    QObject *address = row("networkManualProxyConnectionAddress");
    QCOMPARE(address->property("visible").toBool(), false);
    // Index 2 is the manual proxy. The address appears with it, while user name and password stay
    // hidden until authentication is switched on as well.
    choose(row("networkUseSystemProxy"), 2);
    QCOMPARE(address->property("visible").toBool(), true);
    QCOMPARE(row("networkManualProxyConnectionUser")->property("visible").toBool(), false);
    choose(row("networkManualProxyConnectionNeedsAuthentication"), 1);
    QCOMPARE(row("networkManualProxyConnectionUser")->property("visible").toBool(), true);
    QCOMPARE(row("networkManualProxyConnectionPassword")->property("visible").toBool(), true);
}

void TestPreferencesPages::textRows_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("signal");
    // Each of these rows holds a text field named after the row with "Field" added, which is how
    // textRows() finds it.
    QTest::newRow("proxy address") << "Network" << "networkManualProxyConnectionAddress" << "networkSettingsChanged";
    QTest::newRow("proxy port") << "Network" << "networkManualProxyConnectionPort" << "networkSettingsChanged";
    QTest::newRow("proxy user") << "Network" << "networkManualProxyConnectionUser" << "networkSettingsChanged";
    QTest::newRow("calendar folder") << "Integration" << "calendarFolderPath" << "calSidebarSettingsChanged";
}

void TestPreferencesPages::textRows()
{
    QFETCH(QString, page);
    QFETCH(QString, row);
    QFETCH(QString, signal);
    QVERIFY(loadPage(page));
    QObject *option = this->row(row);
    QVERIFY(option);
    QCOMPARE(option->property("text").toString(), QString());
    // Created after the page has loaded, so only the edit below is counted.
    SignalRecorder recorder(_handler.get());
    // Editing ends: the text is stored, the relay called, the row reloaded.
    QObject *field = option->findChild<QObject *>(row + "Field");
    QVERIFY(field);
    // Setting the text alone stores nothing; it is the editingFinished signal, emitted here by
    // name, that makes the row save and call its relay.
    field->setProperty("text", "proxy.example.org");
    QVERIFY(QMetaObject::invokeMethod(field, "editingFinished"));
    QCOMPARE(QSettings().value(option->property("key").toString()).toString(), QStringLiteral("proxy.example.org"));
    QCOMPARE(recorder.emitted(), QStringList{signal});
    // Changed past the bridge, so the row keeps its old text until it is told to reload.
    QSettings().setValue(option->property("key").toString(), "other");
    QVERIFY(QMetaObject::invokeMethod(option, "reload"));
    QCOMPARE(option->property("text").toString(), QStringLiteral("other"));
}

void TestPreferencesPages::proxyPasswordIsASecret()
{
    QVERIFY(loadPage("Network"));
    QObject *option = row("networkManualProxyConnectionPassword");
    QVERIFY(option);
    QCOMPARE(option->property("masked").toBool(), true);
    QObject *field = option->findChild<QObject *>("networkManualProxyConnectionPasswordField");
    QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
    // The key goes through the secret store of the bridge.
    QVERIFY(XASecretStore::isSecretKey(option->property("key").toString()));
    SignalRecorder recorder(_handler.get());
    field->setProperty("text", "pr0xy-pass");
    QVERIFY(QMetaObject::invokeMethod(field, "editingFinished"));
    // Read through the handler, not from QSettings, because a secret need not lie in the ordinary
    // store.
    QCOMPARE(_handler->getStringFromSettings("networkManualProxyConnectionPassword", QString()),
             QStringLiteral("pr0xy-pass"));
    QCOMPARE(recorder.emitted(), QStringList{"networkSettingsChanged"});
    // Shown again, the password comes from the secret store later, without
    // waiting for it.
    field->setProperty("text", QString());
    QVERIFY(QMetaObject::invokeMethod(option, "reload"));
    // Still empty right after reload(), which shows that the call did not wait. The event loop
    // then delivers the password.
    QCOMPARE(field->property("text").toString(), QString());
    QTRY_COMPARE(field->property("text").toString(), QStringLiteral("pr0xy-pass"));
}

void TestPreferencesPages::backgroundPickers()
{
    QVERIFY(loadPage("General"));
    SignalRecorder recorder(_handler.get());
    QObject *colors = row("pickerColorCode");
    // The colour is stored by name, so pure red becomes "#ff0000".
    QVERIFY(QMetaObject::invokeMethod(colors, "pickColor", Q_ARG(QVariant, QColor(255, 0, 0))));
    QCOMPARE(QSettings().value("displayUIBackgroundColorCode5Selection").toString(), QStringLiteral("#ff0000"));
    QObject *images = row("pickerBackgroundImage");
    QVERIFY(QMetaObject::invokeMethod(images, "pickImage", Q_ARG(QVariant, "Sea 1")));
    QCOMPARE(QSettings().value("displayUIBackgroundImageIntegrated5Selection").toString(), QStringLiteral("Sea 1"));
    // Both pickers use the same relay, so two picks give the same name twice.
    QCOMPARE(recorder.emitted(), (QStringList{"displaySettingsChanged", "displaySettingsChanged"}));
    // The image picker offers the program's own pictures by title, each
    // with its image, "None" first; never files of the working folder.
    QCOMPARE(_handler->integratedBackgroundImages(), XAIntegratedWallpapers::titles());
    // Follows the path from title to URL to resource for each picture, so a title without its
    // image fails here and not as an empty tile.
    for (const QString &title : _handler->integratedBackgroundImages())
        QVERIFY2(QFile::exists(XAIntegratedWallpapers::resourcePath(_handler->integratedBackgroundImageUrl(title))),
                 qPrintable(title));
    QVERIFY(_handler->integratedBackgroundImageUrl("None").isEmpty());
    QObject *grid = images->findChild<QObject *>("backgroundImageGrid");
    QVERIFY(grid);
    QCOMPARE(grid->property("count").toInt(), XAIntegratedWallpapers::titles().size() + 1);
    // A click on a tile picks its title; "None" stores the empty text.
    QVERIFY(QMetaObject::invokeMethod(grid, "picked", Q_ARG(QString, QStringLiteral("Desert"))));
    QCOMPARE(QSettings().value("displayUIBackgroundImageIntegrated5Selection").toString(), QStringLiteral("Desert"));
    QVERIFY(QMetaObject::invokeMethod(grid, "picked", Q_ARG(QString, QString())));
    QCOMPARE(QSettings().value("displayUIBackgroundImageIntegrated5Selection").toString(), QString());
}

// The expected names are alphabetical because SignalRecorder sorts them; their real order is
// checked in the tests of the handler.
void TestPreferencesPages::storageActions_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expectedSignals");
    QTest::newRow("clean up") << "cleanUp" << 1 << QStringList{"cleanUpDatabaseRequested"};
    QTest::newRow("clean up cancelled") << "cleanUp" << 0 << QStringList();
    QTest::newRow("reset") << "resetDatabase" << 1
                           << QStringList{"hidePreferencesRequested", "resetAllTablesRequested"};
    QTest::newRow("reset and tour") << "resetAndTour" << 1
                                    << QStringList{"hidePreferencesRequested", "resetAllTablesRequested",
                                                   "runTourRequested"};
}

void TestPreferencesPages::storageActions()
{
    QFETCH(QString, row);
    QFETCH(int, answer);
    QFETCH(QStringList, expectedSignals);
    // The answer is captured by value, so the responder does not depend on this function's
    // variables.
    XAQMLHelper::setResponder([answer](const QString &, const QStringList &) { return answer; });
    QVERIFY(loadPage("Storage"));
    QObject *option = this->row(row);
    QVERIFY(option);
    SignalRecorder recorder(_handler.get());
    // The row is a QML type without a C++ class, so the signal can only be named by its text
    // signature.
    QSignalSpy finished(option, SIGNAL(actionFinished(QString)));
    // The argument is the index of the button in the row; 0 is the first.
    QVERIFY(QMetaObject::invokeMethod(option, "run", Q_ARG(QVariant, 0)));
    // The action counts as finished when the request has been made, not when the user has
    // answered.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(option->property("buttonsSelected").toBool(), true);
    // The confirmation runs 1 ms after the request.
    QVERIFY(recorder.emitted().isEmpty());
    QTRY_COMPARE(recorder.emitted(), expectedSignals);
    // For a cancelled request the empty list matches at once, before the question has been asked.
    // The extra 50 ms give a wrong or repeated signal time to arrive before the second comparison.
    QTest::qWait(50);
    QCOMPARE(recorder.emitted(), expectedSignals);
}

void TestPreferencesPages::storageFileCommands()
{
    QVERIFY(loadPage("Storage"));
    QCOMPARE(_page->property("databasePath").toString(), _handler->pathForActiveDatabaseFile());
    // With an empty store no backup has been recorded, and the line has to say so.
    QCOMPARE(row("lastBackupLine")->property("text").toString(), QStringLiteral("Last Backup: Never"));

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    // The folder must exist, because for a missing one the command shows a dialog and opens
    // nothing.
    QDir().mkpath(XADBHelper::activePathForDatabaseBackup(false));
    QVERIFY(QMetaObject::invokeMethod(row("backup"), "run", Q_ARG(QVariant, 0)));
    // Removed before the check, so that a failure cannot leave the local catcher registered.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.urls.size(), 1);

    // "Create..." cancelled changes nothing; a new file switches the database.
    SignalRecorder recorder(_handler.get());
    // An empty path stands for a cancelled dialog.
    XADBHelper::setFileDialogResponder([](const QString &, bool) { return QString(); });
    QVERIFY(QMetaObject::invokeMethod(row("database"), "run", Q_ARG(QVariant, 0)));
    QVERIFY(recorder.emitted().isEmpty());
    const QString path = XADBHelper::defaultPathForStorageFolder() + "/Other.qdb";
    XADBHelper::setFileDialogResponder([&](const QString &, bool) { return path; });
    QVERIFY(QMetaObject::invokeMethod(row("database"), "run", Q_ARG(QVariant, 0)));
    QCOMPARE(recorder.emitted(), QStringList{"databasePreferencesChanged"});
    // The page has to follow the switch by itself; nothing reloads it here.
    QCOMPARE(_page->property("databasePath").toString(), _handler->pathForActiveDatabaseFile());
}

// One pass through the life of a password: set "abc", change it to "xyz", remove it, with the
// refused attempts in between. The steps build on each other and cannot be reordered. Level 99 is
// the one the page works on.
void TestPreferencesPages::securityPasswordSteps()
{
    QVERIFY(loadPage("Security"));
    QObject *button = row("universalPasswordButton");
    QObject *current = row("currentPasswordField");
    QObject *fresh = row("newPasswordField");
    QObject *confirm = row("confirmPasswordField");
    // Fills the current, new and confirmation fields, in that order.
    auto fill = [&](const char *c, const char *n, const char *f) {
        current->setProperty("text", c);
        fresh->setProperty("text", n);
        confirm->setProperty("text", f);
    };
    // Calls a function of the page by name, as its buttons would; a missing function fails the
    // check.
    auto press = [&](const char *function) { QVERIFY(QMetaObject::invokeMethod(_page.get(), function)); };
    // Awaited with QTRY_COMPARE because the answer can arrive later. Neighbouring steps expect
    // different texts, so the status of the step before cannot pass for the new one.
    auto status = [&]() { return _page->property("status").toString(); };

    QCOMPARE(button->property("text").toString(), QStringLiteral("Set Password"));
    QCOMPARE(fresh->property("enabled").toBool(), false);

    // Setting the first password: no current password asked.
    press("startEditing");
    // During editing the button that started it is locked. The current password field stays locked
    // too, as there is no password to confirm yet.
    QCOMPARE(button->property("enabled").toBool(), false);
    QCOMPARE(current->property("enabled").toBool(), false);
    QCOMPARE(fresh->property("enabled").toBool(), true);
    fill("", "abc", "abd");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("Password confirmation does not match."));
    QVERIFY(!_handler->hasPasswordForLevel(99));
    // Two empty fields match each other, so the confirmation check lets them through and the check
    // for emptiness has to stop them.
    fill("", "", "");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("The new password must not be empty."));
    fill("", "abc", "abc");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("Password updated."));
    // The status text alone proves little, so the stored password is tried as well.
    QVERIFY(_handler->authenticatePasswordForLevel("abc", 99));
    QCOMPARE(button->property("text").toString(), QStringLiteral("Change Password"));
    // Success ends the editing: the button is free again with its new label, and the fields are
    // locked and emptied so that no password stays on the page.
    QCOMPARE(button->property("enabled").toBool(), true);
    QCOMPARE(fresh->property("enabled").toBool(), false);
    QCOMPARE(fresh->property("text").toString(), QString());

    // Changing it: the current password is checked first.
    press("startEditing");
    // Starting again clears the message of the previous round.
    QTRY_COMPARE(status(), QString());
    QCOMPARE(current->property("enabled").toBool(), true);
    fill("abd", "xyz", "xyz");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("Current password does not match."));
    // After a refused change the old password must still open the lock.
    QVERIFY(_handler->authenticatePasswordForLevel("abc", 99));
    // An empty new password with the right current one keeps the lock.
    fill("abc", "", "");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("The new password must not be empty."));
    QVERIFY(_handler->authenticatePasswordForLevel("abc", 99));
    fill("abc", "xyz", "xyz");
    press("setNewPassword");
    QTRY_COMPARE(status(), QStringLiteral("Password updated."));
    QVERIFY(_handler->authenticatePasswordForLevel("xyz", 99));
    // The new password replaces the old one; the two are not valid side by side.
    QVERIFY(!_handler->authenticatePasswordForLevel("abc", 99));

    // Removing it is its own action and needs the current password too.
    press("startEditing");
    // "abc" was right until the last change and is now wrong, so the removal must be refused and
    // the password kept.
    fill("abc", "", "");
    press("removePassword");
    QTRY_COMPARE(status(), QStringLiteral("Current password does not match."));
    QVERIFY(_handler->hasPasswordForLevel(99));
    fill("xyz", "", "");
    press("removePassword");
    QTRY_COMPARE(status(), QStringLiteral("Password removed."));
    QVERIFY(!_handler->hasPasswordForLevel(99));
    QCOMPARE(button->property("text").toString(), QStringLiteral("Set Password"));
}

void TestPreferencesPages::securityFailureShowsAsFailure()
{
    FailingPasswordHandler failing;
    // Replaces the handler set in init(), and does so before the page loads so that its bindings
    // start with the failing one.
    _engine->rootContext()->setContextProperty("QtPreferencesHandler", &failing);
    QVERIFY(loadPage("Security"));
    QObject *setButton = row("setNewPasswordButton");
    auto press = [&](const char *function) { QVERIFY(QMetaObject::invokeMethod(_page.get(), function)); };
    auto status = [&]() { return _page->property("status").toString(); };
    const QString failure = QStringLiteral("The password could not be saved; the old one still holds.");

    press("startEditing");
    row("currentPasswordField")->setProperty("text", "abc");
    row("newPasswordField")->setProperty("text", "xyz");
    row("confirmPasswordField")->setProperty("text", "xyz");
    // Starts two steps of 20 ms each: the check, which passes, and then the change, which answers
    // "not stored".
    press("setNewPassword");
    // While the answer is out, the page waits and takes no second request.
    QCOMPARE(_page->property("busy").toBool(), true);
    QCOMPARE(setButton->property("enabled").toBool(), false);
    // Called directly, past the disabled button, so the page function itself has to turn down a
    // request while it is busy.
    press("setNewPassword");
    QTRY_COMPARE(status(), failure);
    // A second accepted press would have added requests of its own and raised the count above 2.
    QCOMPARE(failing.requests, 2); // the check, then the change
    // Editing stays open after a failure and the button is usable again, so the user can try once
    // more.
    QCOMPARE(_page->property("editing").toBool(), true);
    QCOMPARE(setButton->property("enabled").toBool(), true);

    press("removePassword");
    QTRY_COMPARE(status(), failure);
    QCOMPARE(_page->property("editing").toBool(), true);
    // The page is deleted here while the failing handler still exists; that handler is a local and
    // would be gone by the time cleanup() runs.
    _page.reset();
}

QUENMARK_TEST_MAIN(TestPreferencesPages)
#include "tst_preferencespages.moc"
