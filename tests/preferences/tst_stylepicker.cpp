// The style picker of the work area: "Apply Theme" stores and applies the
// chosen preset; every change on "Customize Theme" writes its key (the load
// styles through their -2...4 mapping, the inspectors to three keys) and
// clears the chosen preset; the backgrounds store a title or a colour.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "preferences/PreferencesHandler.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Loads the QML picker on top of a PreferencesHandler and checks both directions: what a choice
// stores in QSettings, and what the rows show for values already stored. init() builds a new
// handler, engine and picker for each test over cleared settings, and cleanup() takes them down in
// the opposite order. The tests find items by object name, call their functions or signals through
// the meta-object system, then read back settings, item properties and handler signals. The list
// below gathers messages only while init() creates the picker.
QStringList s_warnings;
// A free function with a file-level list, since qInstallMessageHandler takes a plain function
// pointer that cannot carry state.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings << message;
}

// The default of -99 is a value no test expects, so a key that was never written cannot pass for a
// stored 0.
int stored(const char *key, int absent = -99)
{
    return QSettings().value(key, absent).toInt();
}

// Gives an empty string for a missing key and for a stored empty text alike; where the difference
// matters, a test asks contains() as well.
QString storedText(const char *key)
{
    return QSettings().value(key).toString();
}
} // namespace

class TestStylePicker : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreferencesHandler> _handler;
    // Declared after the handler, so it is destroyed first: its root context holds a plain pointer
    // to the handler.
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QObject> _picker;

    // By object name, among the object children and the visual children
    // (delegates of a Repeater have no object parent).
    static QObject *findIn(QObject *root, const QString &name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        // findChild already searches the whole tree of object children, but it never crosses into
        // items that are only visual children.
        if (QObject *found = root->findChild<QObject *>(name))
            return found;
        // Object children are walked again because a visual-only item may hang below any of them.
        // An item that is both kinds of child is listed twice, which costs time but does not
        // change the result.
        QList<QObject *> below = root->children();
        if (auto *item = qobject_cast<QQuickItem *>(root))
            for (QQuickItem *child : item->childItems())
                below << child;
        for (QObject *child : below)
            if (QObject *found = findIn(child, name))
                return found;
        return nullptr;
    }
    QObject *find(const QString &name) { return findIn(_picker.get(), name); }
    // A failing QVERIFY returns from this helper only; the calling test carries on with its next
    // line.
    void choose(const QString &row, int index)
    {
        QObject *option = find(row);
        QVERIFY2(option, qPrintable(row));
        if (!option)
            return;
        // Untyped parameters of QML functions appear as QVariant in the meta-object, so the index
        // is passed as one. invokeMethod returns false when no method fits.
        QVERIFY(QMetaObject::invokeMethod(option, "choose", Q_ARG(QVariant, index)));
    }
    int shown(const QString &row)
    {
        QObject *option = find(row);
        // A missing row gives -100, kept apart from -1, which the inspector row reports when its
        // keys have no common value.
        return option ? option->property("selectedIndex").toInt() : -100;
    }
    void markPreset(const QString &name)
    {
        // Written past the picker and the handler, so no signal is emitted. The non-empty name is
        // what lets a later empty value prove that a change cleared it.
        QSettings().setValue("displayUIThemeIntegratedSelection", name);
    }

private slots:
    void initTestCase()
    {
        // QML type registration holds for the whole process, so it is done once here and not for
        // every engine in init().
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
    }

    void init()
    {
        // Clearing comes before the handler and the picker are made, so neither can start from the
        // keys of the previous test.
        TestEnvironment::clearSettings();
        dropSettingsCaches();
        _handler = std::make_unique<PreferencesHandler>();
        _engine = std::make_unique<QQmlEngine>();
        // Both context properties must be there before create(), or bindings that use them would
        // fail with reference errors while loading.
        _engine->rootContext()->setContextProperty("QtPreferencesHandler", _handler.get());
        _engine->rootContext()->setContextProperty("qtPixelScaleFactor", 1.0);
        s_warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        QQmlComponent component(_engine.get(), QUrl("qrc:/QMLUI/Map/PickerUIStyle2.qml"));
        _picker.reset(component.create());
        // Put back before the checks below: they return on failure and would leave the collector
        // installed, swallowing later messages.
        qInstallMessageHandler(previous);
        QVERIFY2(_picker, qPrintable(component.errorString()));
        // A broken binding only warns and still yields an object, so a picker that was created is
        // not proof enough.
        QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join('\n')));
    }

    void cleanup()
    {
        _picker.reset();
        _engine.reset();
        _handler.reset();
    }

    void applyThemeStoresAndAppliesThePreset()
    {
        QObject *grid = find("defaultThemesGrid");
        QVERIFY(grid);
        const QStringList names = grid->property("themeNames").toStringList();
        QCOMPARE(names, (QStringList{"LightSingle", "ColorSingle", "ImageSingle", "DarkSingle", "LightCompact",
                                     "ColorCompact", "ImageCompact", "DarkCompact", "LightExpanded",
                                     "ColorExpanded", "ImageExpanded", "DarkExpanded"}));
        // The delegates are reached through the visual children in findIn(), one for each name.
        for (const QString &name : names)
            QVERIFY2(find("theme" + name), qPrintable(name));

        // The spies start after init(), so they count only what the chosen preset causes.
        QSignalSpy display(_handler.get(), &PreferencesHandler::displaySettingsChanged);
        QSignalSpy taskList(_handler.get(), &PreferencesHandler::taskListSettingsChanged);
        QSignalSpy inspector(_handler.get(), &PreferencesHandler::inspectorSettingsChanged);
        QVERIFY(QMetaObject::invokeMethod(grid, "themeChosen", Q_ARG(QString, "ImageCompact")));
        QCOMPARE(storedText("displayUIThemeIntegratedSelection"), QStringLiteral("ImageCompact"));
        // Both halves of the name leave their mark: "Image" gives frame style 2 and the background
        // "Sea 1", "Compact" gives node style 0.
        QCOMPARE(stored("displayLibraryUIWindowsStyleV5Selection"), 2);
        QCOMPARE(stored("taskViewNodeStyle"), 0);
        QCOMPARE(storedText("displayUIBackgroundImageIntegrated5Selection"), QStringLiteral("Sea 1"));
        QCOMPARE(display.count() + taskList.count() + inspector.count(), 3);
        QCOMPARE(grid->property("currentTheme").toString(), QStringLiteral("ImageCompact"));
        QCOMPARE(find("themeImageCompact")->property("chosen").toBool(), true);
        // The custom view shows what the preset wrote.
        QCOMPARE(shown("inspectorStyles"), 2);
        // The stored value is 0, but the row shows a position: in the list -2, -1, 0, 2, 3, 4 the
        // value 0 stands at index 2.
        QCOMPARE(shown("taskViewNodeStyle"), 2); // "Compact"
    }

    // Every row of the custom view writes its key and clears the preset.
    void everyCustomChangeClearsThePreset_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        // Differs from the index only for the load styles; the other rows store the index as it
        // is.
        QTest::addColumn<int>("value");
        QTest::newRow("frame") << "displayLibraryUIWindowsStyleV5Selection" << 3
                               << "displayLibraryUIWindowsStyleV5Selection" << 3;
        QTest::newRow("inbox") << "taskViewDefaultStyleForInbox" << 4 << "taskViewDefaultStyleForInbox" << 4;
        QTest::newRow("projects") << "taskViewDefaultStyleForProjects" << 5 << "taskViewDefaultStyleForProjects" << 5;
        QTest::newRow("list border") << "taskViewNodeBorderStyle" << 2 << "taskViewNodeBorderStyle" << 2;
        QTest::newRow("list text") << "taskViewTextColorStyle" << 0 << "taskViewTextColorStyle" << 0;
        QTest::newRow("list marker") << "taskViewNodeColorMarkerStyle" << 0 << "taskViewNodeColorMarkerStyle" << 0;
        QTest::newRow("map border") << "lrDiagramNodeBorderStyle" << 1 << "lrDiagramNodeBorderStyle" << 1;
        QTest::newRow("map marker") << "lrDiagramViewNodeColorMarkerStyle" << 0
                                    << "lrDiagramViewNodeColorMarkerStyle" << 0;
        QTest::newRow("wbs text") << "wbsTextColorStyle" << 0 << "wbsTextColorStyle" << 0;
        // The load styles: segments 0 to 5 store -2, -1, 0, 2, 3, 4.
        QTest::newRow("remember") << "taskViewNodeStyle" << 0 << "taskViewNodeStyle" << -2;
        QTest::newRow("single line") << "lrDiagramViewNodeStyle" << 1 << "lrDiagramViewNodeStyle" << -1;
        QTest::newRow("compact") << "wbsViewNodeStyle" << 2 << "wbsViewNodeStyle" << 0;
        // The value 1 has no segment, so the offset changes here: indices 0 to 2 store index - 2,
        // indices 3 to 5 store index - 1. Index 3 thus stores 2.
        QTest::newRow("2 lines") << "taskViewNodeStyle" << 3 << "taskViewNodeStyle" << 2;
        QTest::newRow("4 lines") << "wbsViewNodeStyle" << 5 << "wbsViewNodeStyle" << 4;
    }

    void everyCustomChangeClearsThePreset()
    {
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(int, value);
        markPreset("DarkExpanded");
        choose(row, index);
        QCOMPARE(QSettings().value(key).toInt(), value);
        // Reads the mapping backwards: the stored value must lead to the segment that was chosen.
        QCOMPARE(shown(row), index);
        // Cleared means present but empty, not removed; the text comparison alone could not tell
        // these apart.
        QVERIFY(QSettings().contains("displayUIThemeIntegratedSelection"));
        QCOMPARE(storedText("displayUIThemeIntegratedSelection"), QString());
    }

    void loadStylesShowOtherValuesAsRemember_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("-2") << -2 << 0;
        QTest::newRow("-1") << -1 << 1;
        QTest::newRow("0") << 0 << 2;
        // 1 falls in the gap between 0 and 2 and 7 lies past the end, so both land on index 0, the
        // segment of -2.
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("3") << 3 << 4;
        QTest::newRow("7") << 7 << 0;
    }

    void loadStylesShowOtherValuesAsRemember()
    {
        QFETCH(int, value);
        QFETCH(int, index);
        QSettings().setValue("lrDiagramViewNodeStyle", value);
        // The value was written directly to the settings, so the picker has to be told to read
        // them again.
        QVERIFY(QMetaObject::invokeMethod(_picker.get(), "reload"));
        QCOMPARE(shown("lrDiagramViewNodeStyle"), index);
    }

    void inspectorsWriteThreeKeys()
    {
        QSignalSpy inspector(_handler.get(), &PreferencesHandler::inspectorSettingsChanged);
        QSignalSpy display(_handler.get(), &PreferencesHandler::displaySettingsChanged);
        markPreset("LightSingle");
        choose("inspectorStyles", 2); // "Dark Glass"
        for (const char *key : {"itemInspectorUIStyle", "dateTimeSelectorUIStyle", "topBarUIStyle"})
            QCOMPARE(stored(key), 2);
        // Three keys are written, yet each signal comes once for the whole choice.
        QCOMPARE(inspector.count(), 1);
        QCOMPARE(display.count(), 1);
        QCOMPARE(storedText("displayUIThemeIntegratedSelection"), QString());
        QCOMPARE(shown("inspectorStyles"), 2);
        // The date filter alone changed elsewhere: no common value.
        QSettings().setValue("dateTimeSelectorUIStyle", 4);
        QVERIFY(QMetaObject::invokeMethod(_picker.get(), "reload"));
        // The keys now hold 2, 4 and 2, so no segment speaks for all three.
        QCOMPARE(shown("inspectorStyles"), -1);
    }

    void backgroundsStoreTitleOrColour()
    {
        QSignalSpy display(_handler.get(), &PreferencesHandler::displaySettingsChanged);
        markPreset("ImageSingle");
        QObject *images = find("styleBackgroundImages");
        QVERIFY(QMetaObject::invokeMethod(images, "picked", Q_ARG(QString, "Night Sky 2")));
        QCOMPARE(storedText("displayUIBackgroundImageIntegrated5Selection"), QStringLiteral("Night Sky 2"));
        QCOMPARE(images->property("currentTitle").toString(), QStringLiteral("Night Sky 2"));
        QCOMPARE(storedText("displayUIThemeIntegratedSelection"), QString());
        // The image pick has just emptied the preset; without a new mark the last check on it
        // would pass on the old empty value.
        markPreset("ColorSingle");
        QVERIFY(QMetaObject::invokeMethod(find("styleBackgroundColors"), "picked", Q_ARG(QColor, QColor(0, 0, 0))));
        // The colour is stored as "#rrggbb" text, without an alpha part.
        QCOMPARE(storedText("displayUIBackgroundColorCode5Selection"), QStringLiteral("#000000"));
        QCOMPARE(storedText("displayUIThemeIntegratedSelection"), QString());
        // One signal for each of the two picks; marking the preset adds none.
        QCOMPARE(display.count(), 2);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QUENMARK_TEST_MAIN(TestStylePicker)
#include "tst_stylepicker.moc"
