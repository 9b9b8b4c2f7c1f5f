// The configurable fonts of node labels, section headers and notes.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAHelper.h"

#include <QSettings>

// Checks the family, style name and size that XAHelper gives the fonts of task labels, section
// headers, notes, script text and the library panel under different settings. The tests start from
// cleared settings, and those that need other values write them through store() before asking
// XAHelper for a font. Settings are cached on the reading side, so a new value reaches the fonts
// only after the caches are dropped, which init() and store() both do last. The families are
// compared through QFont::family(), which returns the requested name, so the fonts need not be
// installed.
class TestXAHelperFonts : public QObject
{
    Q_OBJECT

    static void store(const QVariantMap &values)
    {
        QSettings settings;
        // Keys missing from the map keep their stored value, so a second store() in one test adds
        // to the first.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
        // The values are written out before the caches go, so that the next font call reads them
        // afresh.
        settings.sync();
        dropSettingsCaches();
    }

private slots:
    void initTestCase()
    {
        // The "Open Sans" expected below rests on this global, so it is set before the first font
        // is built.
        _applicationFontFamily = "Open Sans";
    }

    // Runs before each data row too, so a style set stored by one row cannot reach the next.
    void init()
    {
        TestEnvironment::clearSettings();
        dropSettingsCaches();
    }

    void defaultsWithoutSettings()
    {
        const QFont header = XAHelper::sectionHeaderFontWithSize(30);
        QCOMPARE(header.family(), QString("Open Sans"));
        QCOMPARE(header.styleName(), QString("Thin"));
        // Set 0 ignores the requested 30 for the header, while the task label below takes it.
        QCOMPARE(header.pixelSize(), 14);
        const QFont task = XAHelper::singleTaskFontWithSize(30);
        QCOMPARE(task.family(), QString("Open Sans"));
        QCOMPARE(task.styleName(), QString("Thin"));
        QCOMPARE(task.pixelSize(), 30);
        // Task labels have a lower limit of 6 pixels, which catches both the -1 and the 3.
        QCOMPARE(XAHelper::singleTaskFontWithSize(-1).pixelSize(), 6);
        QCOMPARE(XAHelper::singleTaskFontWithSize(3).pixelSize(), 6);
        QCOMPARE(XAHelper::platformFontSizeAdjust(), 0);
    }

    // Set 0 to 4 and an unknown set: the families of the task labels and
    // the section headers.
    void styleSets_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("taskFamily");
        QTest::addColumn<QString>("headerFamily");
        QTest::addColumn<int>("headerPixels");
        QTest::newRow("base") << 0 << "Open Sans" << "Open Sans" << 14;
        QTest::newRow("regular") << 1 << "Open Sans" << "Open Sans" << 14;
        QTest::newRow("script") << 2 << "Apple Chancery" << "Apple Chancery" << 15;
        QTest::newRow("writer") << 3 << "American Typewriter" << "American Typewriter" << 14;
        // Here the header takes the 20 that styleSets() asks for; sets 0 to 3 bring their own 14
        // or 15.
        QTest::newRow("custom") << 4 << "Times New Roman" << "Open Sans" << 20;
        QTest::newRow("other") << 9 << "Open Sans Light" << "Open Sans" << 20;
    }

    void styleSets()
    {
        QFETCH(int, set);
        QFETCH(QString, taskFamily);
        QFETCH(QString, headerFamily);
        QFETCH(int, headerPixels);
        store({{"displayTaskStyleSet5", set}});
        const QFont task = XAHelper::singleTaskFontWithSize(17);
        QCOMPARE(task.family(), taskFamily);
        QCOMPARE(task.pixelSize(), 17);
        const QFont header = XAHelper::sectionHeaderFontWithSize(20);
        QCOMPARE(header.family(), headerFamily);
        QCOMPARE(header.pixelSize(), headerPixels);
    }

    void customSectionHeader_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // -1 means that the key is not stored. The stored flags act as bits: 2 is italic, and 3
        // adds bold.
        QTest::newRow("default flag (bold)") << -1 << true << false;
        QTest::newRow("italic") << 2 << false << true;
        QTest::newRow("both") << 3 << true << true;
    }

    void customSectionHeader()
    {
        QFETCH(int, flag);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QVariantMap values{{"displayTaskStyleSet5", 4}, {"appUIScaleFactorSource", 1}, {"appUIScaleFactor", 2}};
        // Storing -1 would test that value and not the default.
        if (flag >= 0)
            values.insert("displayTaskSectionHeaderFlag2", flag);
        store(values);
        const QFont header = XAHelper::sectionHeaderFontWithSize(-1);
        QCOMPARE(header.family(), QString("Open Sans"));
        QCOMPARE(header.bold(), bold);
        QCOMPARE(header.italic(), italic);
        QCOMPARE(header.pixelSize(), 26);
    }

    // The header comes out at 28, twice the base set's 14 and not twice the requested 4.
    // fallbackFontWithSize() does double its argument, from 10 to 20.
    void fallbackScalesTheBaseFont()
    {
        store({{"displayTaskStyleSet5", 9}, {"appUIScaleFactorSource", 1}, {"appUIScaleFactor", 2}});
        QCOMPARE(XAHelper::sectionHeaderFontWithSize(4).pixelSize(), 28);
        QCOMPARE(XAHelper::sectionHeaderFontWithSize(4).family(), QString("Open Sans"));
        QCOMPARE(XAHelper::fallbackFontWithSize(10).pixelSize(), 20);
    }

    // A size of -1 asks for the set's own size.
    void headerSizesBySet()
    {
        QCOMPARE(XAHelper::sectionHeaderFontSize(-1), 14);
        store({{"displayTaskStyleSet5", 2}});
        QCOMPARE(XAHelper::sectionHeaderFontSize(-1), 15);
        store({{"displayTaskStyleSet5", 3}});
        QCOMPARE(XAHelper::sectionHeaderFontSize(-1), 14);
    }

    void notesFont()
    {
        QFont notes = XAHelper::notesFontWithSize(-1);
        QCOMPARE(notes.family(), QString("American Typewriter"));
        QCOMPARE(notes.pixelSize(), 11);
        QCOMPARE(XAHelper::notesFontWithSize(20).pixelSize(), 20);
        // The stored 3 is raised to 6 on reading, as is the 5 passed to notesFontSize().
        store({{"displayTaskNotesFontSize2", 3}, {"displayTaskNotesFontName2", "Courier Prime"}});
        notes = XAHelper::notesFontWithSize(-1);
        QCOMPARE(notes.pixelSize(), 6);
        QCOMPARE(notes.family(), QString("Courier Prime"));
        QCOMPARE(XAHelper::notesFontSize(5), 6);
        QCOMPARE(XAHelper::notesFontFamily(), QString("Courier Prime"));
    }

    void scriptFontSizeFollowsTheScale()
    {
        QCOMPARE(XAHelper::scriptFontWithSize(-1).pixelSize(), 16);
        store({{"appUIScaleFactorSource", 1}, {"appUIScaleFactor", 1}});
        QCOMPARE(XAHelper::scriptFontWithSize(-1).pixelSize(), 17);
        QCOMPARE(XAHelper::writerFontWithSize(-1).pixelSize(), 14);
    }

    void libraryPanelFonts_data()
    {
        QTest::addColumn<int>("iconStyle");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");
        // These sizes are points, not pixels. The place matters as well: style 0 with index 2
        // gives 17 light below but 13 normal on top.
        QTest::newRow("below, style 0, 2") << 0 << 2 << 1 << 17 << int(QFont::Light);
        QTest::newRow("below, style 0, 0") << 0 << 0 << 1 << 13 << int(QFont::Normal);
        QTest::newRow("below, style 1, 1") << 1 << 1 << 1 << 13 << int(QFont::Light);
        QTest::newRow("top, style 1, 1") << 1 << 1 << 0 << 12 << int(QFont::Bold);
        QTest::newRow("top, style 0, 2") << 0 << 2 << 0 << 13 << int(QFont::Normal);
    }

    void libraryPanelFonts()
    {
        QFETCH(int, iconStyle);
        QFETCH(int, index);
        QFETCH(int, below);
        QFETCH(int, points);
        QFETCH(int, weight);
        const QFont font = XAHelper::fontForLibraryPanel(iconStyle, index, below);
        QCOMPARE(font.family(), QString("Open Sans"));
        QCOMPARE(font.pointSize(), points);
        QCOMPARE(font.weight(), weight);
        // An index without a font gives a default QFont.
        QCOMPARE(XAHelper::fontForLibraryPanel(0, 3, 0), QFont());
    }
};

QUENMARK_TEST_MAIN(TestXAHelperFonts)
#include "tst_xahelper_fonts.moc"
