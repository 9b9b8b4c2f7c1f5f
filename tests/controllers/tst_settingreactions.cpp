// What the settings change in the running window, through the calls the
// preferences pages and the style picker make (a write through
// QtPreferencesHandler, then the page's relay or applyTheme): the window's
// colour and bars, the library's look and sizes, the work area's colour or
// picture, the list's node look under each theme preset, and what a double
// click on a task opens. Then the display keys holding what an older
// settings file or a hand edit may leave there (texts where numbers belong,
// numbers outside the choices, colour names Qt cannot read): the window
// must show a sane look, draw without QML warnings and go on showing
// lists. The expected looks are worked out here from the choices of the
// pages and the presets, not asked from the code under test.
#include "MainWindowHarness.h"

#include "controllers/library/LibraryPanelController.h"
#include "controllers/mainwindow/MainWindowLook.h"
#include "core/SpecialList.h"
#include "core/XAIntegratedWallpapers.h"

#include <QSettings>

namespace {

// The window's colour for a frame style choice: "Light Glass" (1) and
// "Light" (4) white, "Dark Glass" (2) and "Dark" (5) the dark slate, every
// other value the light content look of "Automatic".
QColor windowColourFor(int style)
{
    if (style == 1 || style == 4)
        return QColor("#ffffff");
    if (style == 2 || style == 5)
        return QColor("#303d4b");
    return QColor("#efefef");
}

bool darkFrame(int style) { return style == 2 || style == 5; }

// What the window shows at one moment, in the terms of the choices.
struct Shown
{
    QColor window;
    bool toolbarDark = false;
    bool menuBarDark = false;
    bool libraryDark = false;
    int libraryTabSize = -1;
    int libraryFontSize = -1;
    QColor workArea;
    int backgroundStyle = -1;
    QString backgroundImage;
};

Shown shown(const MainWindowHarness::Window &w)
{
    Shown s;
    s.window = w.root->color();
    auto prop = [&w](const char *item, const char *property) {
        QQuickItem *i = w.item(item);
        return i ? i->property(property) : QVariant();
    };
    s.toolbarDark = prop("mainToolBar", "dark").toBool();
    s.menuBarDark = prop("mainMenuBar", "dark").toBool();
    LibraryPanelController *library = w.map()->libraryPanel();
    s.libraryDark = library->darkStyle();
    s.libraryTabSize = library->uiTabSize();
    s.libraryFontSize = library->uiFontSize();
    s.workArea = prop("contentAreaBackgroundColor", "color").value<QColor>();
    s.backgroundStyle = prop("mapBackground", "backgroundStyle").toInt();
    s.backgroundImage = prop("mapBackground", "backgroundImage").toString();
    return s;
}

} // namespace

class TestSettingReactions : public QObject
{
    Q_OBJECT

private:
    MainWindowHarness::Window m_window;

    // The page's way: write, relay, let the window follow.
    void write(const QString &key, const QVariant &value)
    {
        if (value.type() == QVariant::Int)
            _preferencesHandler->setIntForSettings(key, value.toInt());
        else
            _preferencesHandler->setStringForSettings(key, value.toString());
        _preferencesHandler->defaultDisplaySettingsChanged();
        QCoreApplication::processEvents();
    }

    // A value left in the settings file by something other than the pages.
    void leave(const QString &key, const QVariant &value)
    {
        {
            QSettings settings;
            settings.setValue(key, value);
            settings.sync();
        }
        dropSettingsCaches();
        _preferencesHandler->defaultDisplaySettingsChanged();
        QCoreApplication::processEvents();
    }

    // The window still shows a list after the change.
    bool listStillShows()
    {
        m_window.controller->goToProject("pA");
        return QTest::qWaitFor([this]() { return m_window.node("t1") != nullptr; }, 60000);
    }

private slots:
    void initTestCase() { LibraryFixture::registerModelTypes(); }

    void init() { QVERIFY(m_window.open()); }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Every frame choice of the style picker, one after the other and back.
    void frameStyles()
    {
        for (int style : {0, 1, 2, 3, 4, 5, 2, 4}) {
            write("displayLibraryUIWindowsStyleV5Selection", style);
            const Shown s = shown(m_window);
            const QString at = QStringLiteral("style %1").arg(style);
            QVERIFY2(s.window == windowColourFor(style), qPrintable(at + " " + s.window.name()));
            QVERIFY2(s.toolbarDark == darkFrame(style), qPrintable(at));
            QVERIFY2(s.menuBarDark == darkFrame(style), qPrintable(at));
            QVERIFY2(s.libraryDark == darkFrame(style), qPrintable(at));
        }
    }

    // The library's sizes, every choice of both rows.
    void librarySizes()
    {
        for (int tab : {0, 1})
            for (int font : {0, 1, 2}) {
                write("displayLibraryUITabSize5Selection", tab);
                write("displayLibraryUIFontSize5Selection", font);
                const Shown s = shown(m_window);
                QCOMPARE(s.libraryTabSize, tab);
                QCOMPARE(s.libraryFontSize, font);
            }
    }

    // A colour, then a picture over it, then no picture: the colour shows again.
    void backgrounds()
    {
        write("displayUIBackgroundColorCode5Selection", QStringLiteral("#427afb"));
        QCOMPARE(shown(m_window).workArea, QColor("#427afb"));
        QCOMPARE(shown(m_window).backgroundStyle, 0);
        const QString title = XAIntegratedWallpapers::titles().value(0);
        QVERIFY(!title.isEmpty());
        write("displayUIBackgroundImageIntegrated5Selection", title);
        QCOMPARE(shown(m_window).backgroundStyle, 2);
        QCOMPARE(shown(m_window).backgroundImage, XAIntegratedWallpapers::forTitle(title).url);
        write("displayUIBackgroundImageIntegrated5Selection", QString());
        QCOMPARE(shown(m_window).backgroundStyle, 0);
        QCOMPARE(shown(m_window).workArea, QColor("#427afb"));
    }

    // "Default Editor" on the "Task View" page: what a double click on a
    // task opens, in the list and on the board, while nothing is stored and
    // after each choice the page writes.
    void defaultEditor_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QVariant>("choice"); // invalid: nothing stored
        QTest::addColumn<bool>("inspector");
        const int list = int(AIActionMapWidget::XA_MapStyle_Tree);
        const int board = int(AIActionMapWidget::XA_MapStyle_KANBAN);
        QTest::newRow("list, nothing stored") << list << QVariant() << false;
        QTest::newRow("list, Inline Editor") << list << QVariant(0) << false;
        QTest::newRow("list, Details Inspector") << list << QVariant(1) << true;
        QTest::newRow("board, nothing stored") << board << QVariant() << false;
        QTest::newRow("board, Details Inspector") << board << QVariant(1) << true;
    }

    void defaultEditor()
    {
        QFETCH(int, view);
        QFETCH(QVariant, choice);
        QFETCH(bool, inspector);
        if (choice.isValid()) {
            _preferencesHandler->setIntForSettings("itemDefaultEditor", choice.toInt());
            _preferencesHandler->defaultDisplaySettingsChanged();
        }
        m_window.root->resize(1400, 900);
        QVERIFY(listStillShows());
        if (m_window.map()->isTaskInspectorVisible())
            m_window.map()->hideTaskInspector();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.map()->isTaskInspectorVisible(), 60000);
        QString uid = QStringLiteral("t1");
        QQuickItem *node = m_window.node(uid);
        if (view == int(AIActionMapWidget::XA_MapStyle_KANBAN)) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
            QCOMPARE(int(m_window.map()->mapStyle()), view);
            QTRY_VERIFY_WITH_TIMEOUT((node = m_window.map()->nodeInSwimLaneForUID(SpecialList::SwimLaneBacklog, uid))
                                         && node->isVisible() && node->width() > 0,
                                     60000);
        }
        QVERIFY(node);
        QTest::qWait(100);
        const QPoint at = node->mapToScene(QPointF(node->width() * 0.6, node->height() / 2)).toPoint();
        QTest::mouseDClick(m_window.root, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(m_window.map()->currentUID(), uid, 60000);
        if (inspector) {
            QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->isTaskInspectorVisible(), 60000);
            QVERIFY(!m_window.map()->isEditing());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_window.map()->isEditing(), 60000);
            QCOMPARE(m_window.map()->editingUID(), uid);
            QVERIFY(!m_window.map()->isTaskInspectorVisible());
            m_window.map()->endEdit(false);
        }
    }

    // The presets as the style picker applies them, one after the other
    // while a project's list shows: the list takes each preset's density,
    // frame, text and marker at once, the window its frame and work area.
    void presetsReachTheShownList()
    {
        QVERIFY(listStillShows());
        const QStringList walk = {"LightSingle", "DarkExpanded", "ColorCompact", "ImageSingle", "LightExpanded",
                                  "ColorSingle", "DarkCompact", "ImageExpanded", "LightCompact", "DarkSingle",
                                  "ColorExpanded", "ImageCompact"};
        for (const QString &preset : walk) {
            _preferencesHandler->setStringForSettings("displayUIThemeIntegratedSelection", preset);
            _preferencesHandler->applyTheme(preset);
            // What the preset means: the colour family and the density.
            const bool light = preset.startsWith("Light"), colour = preset.startsWith("Color"),
                       image = preset.startsWith("Image");
            const int frame = light ? 4 : colour ? 1 : image ? 2 : 5;
            const int lines = preset.endsWith("Single") ? -1 : preset.endsWith("Compact") ? 0 : 2;
            const int border = light ? 1 : colour ? 0 : 2;
            const int marker = colour ? 0 : 1;
            const QColor workArea(light ? "#ffffff" : (colour || image) ? "#427afb" : "#000000");
            auto node = [this]() { return m_window.node("t1"); };
            auto matches = [&]() {
                QQuickItem *n = node();
                return n && n->property("numberOfPreviewLines").toInt() == lines
                       && n->property("nodeStyle").toInt() == border
                       && n->property("colorMarkerStyle").toInt() == marker
                       && n->property("textColorStyle").toInt() == 1;
            };
            if (!QTest::qWaitFor(matches, 20000)) {
                QQuickItem *n = node();
                QFAIL(qPrintable(QStringLiteral("%1: the list shows lines %2, frame %3, marker %4, text %5")
                                     .arg(preset)
                                     .arg(n ? n->property("numberOfPreviewLines").toInt() : -9)
                                     .arg(n ? n->property("nodeStyle").toInt() : -9)
                                     .arg(n ? n->property("colorMarkerStyle").toInt() : -9)
                                     .arg(n ? n->property("textColorStyle").toInt() : -9)));
            }
            const Shown s = shown(m_window);
            QVERIFY2(s.window == windowColourFor(frame), qPrintable(preset));
            QVERIFY2(s.toolbarDark == darkFrame(frame), qPrintable(preset));
            QVERIFY2(s.workArea == workArea, qPrintable(preset + " " + s.workArea.name()));
            QVERIFY2((s.backgroundStyle == 2) == image, qPrintable(preset));
        }
    }

    // Two presets picked within one turn of the event loop, and the frame
    // changed twice: the window ends with the last choice.
    void twoChoicesInOneTurn()
    {
        QVERIFY(listStillShows());
        _preferencesHandler->applyTheme("ImageExpanded");
        _preferencesHandler->applyTheme("LightSingle");
        QVERIFY(QTest::qWaitFor(
            [this]() {
                QQuickItem *n = m_window.node("t1");
                return n && n->property("numberOfPreviewLines").toInt() == -1 && n->property("nodeStyle").toInt() == 1;
            },
            20000));
        Shown s = shown(m_window);
        QCOMPARE(s.window, windowColourFor(4));
        QCOMPARE(s.workArea, QColor("#ffffff"));
        QCOMPARE(s.backgroundStyle, 0);
        _preferencesHandler->setIntForSettings("displayLibraryUIWindowsStyleV5Selection", 2);
        _preferencesHandler->defaultDisplaySettingsChanged();
        _preferencesHandler->setIntForSettings("displayLibraryUIWindowsStyleV5Selection", 3);
        _preferencesHandler->defaultDisplaySettingsChanged();
        QCoreApplication::processEvents();
        s = shown(m_window);
        QCOMPARE(s.window, windowColourFor(3));
        QCOMPARE(s.libraryDark, false);
        QVERIFY(listStillShows());
    }

    // Values the pages never write, left by an older file or a hand edit.
    void oddStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("frame 9") << "displayLibraryUIWindowsStyleV5Selection" << QVariant(9);
        QTest::newRow("frame -1") << "displayLibraryUIWindowsStyleV5Selection" << QVariant(-1);
        QTest::newRow("frame text") << "displayLibraryUIWindowsStyleV5Selection" << QVariant("Dark");
        QTest::newRow("frame number text") << "displayLibraryUIWindowsStyleV5Selection" << QVariant("5");
        QTest::newRow("tab size 7") << "displayLibraryUITabSize5Selection" << QVariant(7);
        QTest::newRow("tab size -4") << "displayLibraryUITabSize5Selection" << QVariant(-4);
        QTest::newRow("font size 40") << "displayLibraryUIFontSize5Selection" << QVariant(40);
        QTest::newRow("font size -2") << "displayLibraryUIFontSize5Selection" << QVariant(-2);
        QTest::newRow("font size text") << "displayLibraryUIFontSize5Selection" << QVariant("Large");
        QTest::newRow("colour without #") << "displayUIBackgroundColorCode5Selection" << QVariant("427afb");
        QTest::newRow("colour word") << "displayUIBackgroundColorCode5Selection" << QVariant("navy");
        QTest::newRow("colour nonsense") << "displayUIBackgroundColorCode5Selection" << QVariant("not a colour");
        QTest::newRow("colour empty") << "displayUIBackgroundColorCode5Selection" << QVariant("");
        QTest::newRow("colour number") << "displayUIBackgroundColorCode5Selection" << QVariant(16777215);
        QTest::newRow("colour with alpha") << "displayUIBackgroundColorCode5Selection" << QVariant("#00ffffff");
        QTest::newRow("picture unknown") << "displayUIBackgroundImageIntegrated5Selection" << QVariant("Moon 9");
        QTest::newRow("picture number") << "displayUIBackgroundImageIntegrated5Selection" << QVariant(3);
    }

    void oddStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // From a known look: a coloured work area, the dark frame.
        write("displayUIBackgroundColorCode5Selection", QStringLiteral("#427afb"));
        write("displayLibraryUIWindowsStyleV5Selection", 5);
        leave(key, value);
        const Shown s = shown(m_window);

        // The frame: a number among the choices counts; anything else is
        // the light content look of "Automatic".
        bool isNumber = false;
        const int asNumber = value.toString().toInt(&isNumber);
        if (key == QLatin1String("displayLibraryUIWindowsStyleV5Selection")) {
            const int style = isNumber ? asNumber : 0;
            QCOMPARE(s.window, windowColourFor(style));
            QCOMPARE(s.toolbarDark, darkFrame(style));
            QCOMPARE(s.libraryDark, darkFrame(style));
        }
        // The library sizes stay among their choices: a value outside them
        // is the page's default ("Large" tabs, "Medium" font); a text reads as 0.
        const int number = isNumber ? asNumber : 0;
        if (key == QLatin1String("displayLibraryUITabSize5Selection"))
            QCOMPARE(s.libraryTabSize, number >= 0 && number <= 1 ? number : 1);
        else if (key == QLatin1String("displayLibraryUIFontSize5Selection"))
            QCOMPARE(s.libraryFontSize, number >= 0 && number <= 2 ? number : 1);
        QVERIFY2(s.libraryTabSize >= 0 && s.libraryTabSize <= 1, qPrintable(QString::number(s.libraryTabSize)));
        QVERIFY2(s.libraryFontSize >= 0 && s.libraryFontSize <= 2, qPrintable(QString::number(s.libraryFontSize)));
        // The work area is always drawn in an opaque colour: the one named
        // when Qt reads the name, else the page's default white.
        QVERIFY2(s.workArea.isValid() && s.workArea.alpha() == 255, qPrintable(s.workArea.name(QColor::HexArgb)));
        if (key == QLatin1String("displayUIBackgroundColorCode5Selection")) {
            const QColor named(value.toString());
            const QColor expected = named.isValid() && named.alpha() == 255 ? named : QColor("#ffffff");
            QCOMPARE(s.workArea, expected);
        }
        if (key == QLatin1String("displayUIBackgroundImageIntegrated5Selection"))
            QCOMPARE(s.backgroundStyle, 0);
        QVERIFY(listStillShows());
    }
};

QUENMARK_TEST_MAIN(TestSettingReactions)
#include "tst_settingreactions.moc"
