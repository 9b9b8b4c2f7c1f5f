// The twelve theme presets: every preset writes its twenty keys (checked
// against the rules the presets are built from: the colour family decides
// styles, borders, markers and background; the density the node styles),
// then the kanban keys; the signals follow only with applyNow.
#include "TestEnvironment.h"

#include "preferences/PreferencesHandler.h"
#include "preferences/XAThemePresets.h"

#include <QSettings>

// Applies presets through PreferencesHandler::applyTheme and compares the resulting QSettings with
// a table that expectedFor() works out from the two halves of the name, so the presets are checked
// by rule and not against twelve literal lists. init() empties the settings before each test and
// each data row, which the exact key counts depend on. Further tests cover the order of names and
// signals, names that match no preset, and one preset applied over another.
class TestThemePresets : public QObject
{
    Q_OBJECT

    static QVariantMap expectedFor(const QString &family, const QString &density)
    {
        // The last branch stands for "Dark", so a misspelt family would silently get the values of
        // "Dark" here.
        const int style = family == "Light" ? 4 : family == "Color" ? 1 : family == "Image" ? 2 : 5;
        const int border = family == "Light" ? 1 : family == "Color" ? 0 : 2;
        const int marker = family == "Color" ? 0 : 1;
        const int nodeStyle = density == "Single" ? -1 : density == "Compact" ? 0 : 2;
        // Only "Image" has a picture; for the others the key is still expected, with an empty
        // text.
        const QString image = family == "Image" ? "Sea 1" : "";
        // "Image" shares the last branch with "Color", so it expects a colour beside its picture.
        const QString colour = family == "Light" ? "#ffffff" : family == "Dark" ? "#000000" : "#427afb";
        QVariantMap m;
        for (const char *k : {"displayLibraryUIWindowsStyleV5Selection", "itemInspectorUIStyle",
                              "dateTimeSelectorUIStyle", "topBarUIStyle"})
            m.insert(k, style);
        m.insert("taskViewDefaultStyleForInbox", 0);
        m.insert("taskViewDefaultStyleForProjects", 0);
        for (const char *prefix : {"taskView", "lrDiagram", "wbs"}) {
            const QString p = prefix;
            // "taskView" already ends in "View", so nothing is added to it: "taskViewNodeStyle",
            // but "lrDiagramViewNodeStyle". Border and text keys take the bare prefix, as in
            // "lrDiagramNodeBorderStyle".
            m.insert(p == "taskView" ? "taskViewNodeStyle" : p + "ViewNodeStyle", nodeStyle);
            m.insert(p + "NodeBorderStyle", border);
            m.insert(p + "TextColorStyle", 1);
            m.insert(p == "taskView" ? "taskViewNodeColorMarkerStyle" : p + "ViewNodeColorMarkerStyle", marker);
        }
        m.insert("displayUIBackgroundImageIntegrated5Selection", image);
        m.insert("displayUIBackgroundColorCode5Selection", colour);
        // Written on every call.
        m.insert("kanbanViewNodeStyle", 2);
        m.insert("kanbanNodeBorderStyle", 0);
        m.insert("kanbanTextColorStyle", 1);
        m.insert("kanbanViewNodeColorMarkerStyle", 0);
        // 24 keys in all: 4 window and inspector styles, 2 default styles, 3 times 4 view keys and
        // 2 backgrounds make the preset's 20, and the kanban keys add 4.
        return m;
    }

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
    }

    void everyPresetWritesItsTable_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("density");
        // Density is the outer loop, which gives the rows the same order as presetNames().
        for (const char *density : {"Single", "Compact", "Expanded"})
            for (const char *family : {"Light", "Color", "Image", "Dark"})
                QTest::newRow(qPrintable(QString(family) + density)) << QString(family) << QString(density);
    }

    void everyPresetWritesItsTable()
    {
        QFETCH(QString, family);
        QFETCH(QString, density);
        PreferencesHandler handler;
        handler.applyTheme(family + density, false);

        const QVariantMap expected = expectedFor(family, density);
        QSettings settings;
        // Equal counts, together with every expected key being found below, mean that no extra key
        // was written.
        QCOMPARE(settings.allKeys().size(), expected.size());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QVERIFY2(settings.contains(it.key()), qPrintable(it.key()));
            // Compared as text, because a settings backend may hand numbers back as strings: -1
            // and "-1" must count as equal.
            QCOMPARE(settings.value(it.key()).toString(), it.value().toString());
        }
        // applyTheme leaves the name of the chosen preset unstored; recording it is up to the
        // caller.
        QVERIFY(!settings.contains("displayUIThemeIntegratedSelection"));
        // The preset's own table leaves out the 4 kanban keys, hence 20 and not 24.
        QCOMPARE(XAThemePresets::settingsForPreset(family + density).size(), 20);
    }

    void namesInTheirOrder()
    {
        QCOMPARE(XAThemePresets::presetNames(),
                 QStringList({"LightSingle", "ColorSingle", "ImageSingle", "DarkSingle", "LightCompact",
                              "ColorCompact", "ImageCompact", "DarkCompact", "LightExpanded", "ColorExpanded",
                              "ImageExpanded", "DarkExpanded"}));
    }

    void applyNowEmitsTheThreeSignalsInOrder()
    {
        PreferencesHandler handler;
        QStringList order;
        // Handler and test live in one thread, so the connections are direct and the list is
        // complete when applyTheme returns.
        connect(&handler, &PreferencesHandler::displaySettingsChanged, this, [&]() { order << "display"; });
        connect(&handler, &PreferencesHandler::taskListSettingsChanged, this, [&]() { order << "taskList"; });
        connect(&handler, &PreferencesHandler::inspectorSettingsChanged, this, [&]() { order << "inspector"; });
        // Called without the second argument, which shows that applyNow is on by default.
        handler.applyTheme("ImageCompact");
        QCOMPARE(order, QStringList({"display", "taskList", "inspector"}));
        QSettings settings;
        QCOMPARE(settings.value("displayLibraryUIWindowsStyleV5Selection").toInt(), 2);
        QCOMPARE(settings.value("taskViewNodeStyle").toInt(), 0);
        QCOMPARE(settings.value("displayUIBackgroundImageIntegrated5Selection").toString(), QString("Sea 1"));
        QCOMPARE(settings.value("displayUIBackgroundColorCode5Selection").toString(), QString("#427afb"));
        // The kanban style stays at 2 although "Compact" sets the other node styles to 0.
        QCOMPARE(settings.value("kanbanViewNodeStyle").toInt(), 2);
    }

    void unknownNamesWriteOnlyTheKanbanKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("applyNow");
        QTest::addColumn<int>("signalCount");
        // Names must match exactly: a difference in case or one trailing blank is enough to miss
        // the preset.
        QTest::newRow("lower case, later") << "darkexpanded" << false << 0;
        // The signals depend on applyNow alone, so all three come even though no preset was found.
        QTest::newRow("empty, now") << "" << true << 3;
        QTest::newRow("trailing blank") << "DarkExpanded " << false << 0;
    }

    void unknownNamesWriteOnlyTheKanbanKeys()
    {
        QFETCH(QString, name);
        QFETCH(bool, applyNow);
        QFETCH(int, signalCount);
        PreferencesHandler handler;
        int emitted = 0;
        connect(&handler, &PreferencesHandler::displaySettingsChanged, this, [&]() { ++emitted; });
        connect(&handler, &PreferencesHandler::taskListSettingsChanged, this, [&]() { ++emitted; });
        connect(&handler, &PreferencesHandler::inspectorSettingsChanged, this, [&]() { ++emitted; });
        handler.applyTheme(name, applyNow);
        QSettings settings;
        QStringList keys = settings.allKeys();
        // Sorted so that the comparison does not rest on the order in which the backend lists its
        // keys.
        keys.sort();
        QCOMPARE(keys, QStringList({"kanbanNodeBorderStyle", "kanbanTextColorStyle",
                                    "kanbanViewNodeColorMarkerStyle", "kanbanViewNodeStyle"}));
        QCOMPARE(emitted, signalCount);
    }

    void aLaterPresetEmptiesTheBackgroundImage()
    {
        PreferencesHandler handler;
        handler.applyTheme("ImageSingle", false);
        handler.applyTheme("LightSingle", false);
        QSettings settings;
        // "LightSingle" has to write its empty image over "Sea 1". If empty values were skipped,
        // the old picture would survive the change of preset.
        QVERIFY(settings.contains("displayUIBackgroundImageIntegrated5Selection"));
        QCOMPARE(settings.value("displayUIBackgroundImageIntegrated5Selection").toString(), QString());
        QCOMPARE(settings.value("displayUIBackgroundColorCode5Selection").toString(), QString("#ffffff"));
    }
};

QUENMARK_TEST_MAIN(TestThemePresets)
#include "tst_themepresets.moc"
