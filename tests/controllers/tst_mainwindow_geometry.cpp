// The main window's start rectangle (stored size, first run, Alt, the
// clamp to the usable area) and the defaults the controller writes once.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "controllers/mainwindow/MainWindowGeometry.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "preferences/PreferencesHandler.h"

#include <QScreen>
#include <QSettings>

// Checks the start rectangle at two levels. The table-driven tests pass invented screens to the
// functions of MainWindowGeometry, so their expected numbers don't depend on the machine that runs
// them. The other tests go through MainWindowQMLIntegrated and real QSettings keys, so they depend
// on what is stored and partly on the primary screen. Qt Test runs init() before each test
// function and each data row, which keeps one test's keys out of the next.
class TestMainWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        // The caches go after the keys, so that a later read can't bring back a value from the
        // previous test.
        dropSettingsCaches();
    }

    void storedSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRect>("expected");
        const int none = int(Qt::NoModifier);
        // The minimum of 1100x650 applies: x is (1440 - 1100) / 2 = 170, and y is half the spare
        // height, 125, less 60 = 65. QSize() passes -1 for both sides, which must not matter while
        // stored is false.
        QTest::newRow("nothing stored, 1440x900") << QSize(1440, 900) << 1.0 << false << QSize() << none
                                                  << QRect(170, 65, 1100, 650);
        QTest::newRow("stored larger than the minimum") << QSize(1920, 1080) << 1.0 << true << QSize(1200, 700)
                                                        << none << QRect(360, 130, 1200, 700);
        // The minimum grows with the factor: 1100x650 times 2 is 2200x1300, so x is (2560 - 2200)
        // / 2 = 180.
        QTest::newRow("800x500 at factor 2 is raised, y at least 60")
            << QSize(2560, 1600) << 2.0 << true << QSize(800, 500) << none << QRect(180, 60, 2200, 1300);
        // The place still comes from the stored 1200x700, (1920 - 1200) / 2 = 360; centring a
        // width of 1366 would give 277.
        QTest::newRow("Alt alone: 1366x768 at the computed place")
            << QSize(1920, 1080) << 1.0 << true << QSize(1200, 700) << int(Qt::AltModifier)
            << QRect(360, 130, 1366, 768);
        QTest::newRow("Alt with Shift: the stored size")
            << QSize(1920, 1080) << 1.0 << true << QSize(1200, 700) << int(Qt::AltModifier | Qt::ShiftModifier)
            << QRect(360, 130, 1200, 700);
        // Centring 3000 on 1440 would give x = -780. The width is cut to 1440 and x becomes 0,
        // while the height stays 700 and gives y = 100 - 60 = 40.
        QTest::newRow("wider than the screen is reduced, not pushed off the left")
            << QSize(1440, 900) << 1.0 << true << QSize(3000, 700) << none << QRect(0, 40, 1440, 700);
        QTest::newRow("a stored 0 is raised to the minimum") << QSize(1440, 900) << 1.0 << true << QSize(0, 0) << none
                                                            << QRect(170, 65, 1100, 650);
    }

    void storedSize()
    {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        QFETCH(bool, stored);
        QFETCH(QSize, size);
        QFETCH(int, modifiers);
        QFETCH(QRect, expected);
        const QRect area(QPoint(0, 0), screen);
        QCOMPARE(MainWindowGeometry::windowRectForScreen(area, area, factor, stored, size.width(), size.height(),
                                                             Qt::KeyboardModifiers(modifiers)),
                 expected);
    }

    void firstRun_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QRect>("expected");
        // Here the margins decide: 1280 - 2 * 120 = 1040 and 800 - 2 * 100 = 600, both below the
        // preferred 1480x880.
        QTest::newRow("1280x800") << QRect(0, 0, 1280, 800) << 1.0 << QRect(120, 100, 1040, 600);
        QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1440) << 1.0 << QRect(120, 100, 1480, 880);
        // The height sits on its boundary as well: 1080 - 200 = 880.
        QTest::newRow("width less 240 equals the preferred width")
            << QRect(0, 0, 1720, 1080) << 1.0 << QRect(120, 100, 1480, 880);
        // The margins count from the screen's own corner: 100 + 120 = 220 and 50 + 100 = 150.
        QTest::newRow("a screen not at the origin") << QRect(100, 50, 2560, 1440) << 1.0 << QRect(220, 150, 1480, 880);
    }

    void firstRun()
    {
        QFETCH(QRect, screen);
        QFETCH(double, factor);
        QFETCH(QRect, expected);
        QCOMPARE(MainWindowGeometry::firstRunWindowRect(screen, factor), expected);
    }

    // One stored key counts as none; the screen of the test run is used.
    void oneStoredKeyIsLikeNone()
    {
        const QRect none = MainWindowQMLIntegrated::getWindowRectFromSettings();
        QSettings().setValue("MainWindow/width", 1500);
        QCOMPARE(MainWindowQMLIntegrated::getWindowRectFromSettings(), none);
        QSettings().setValue("MainWindow/height", 900);
        // Only the size is compared, cut side by side to the usable area, because the place varies
        // with the screen of the test run.
        QCOMPARE(MainWindowQMLIntegrated::getWindowRectFromSettings().size(), QSize(1500, 900).boundedTo(
                     QGuiApplication::primaryScreen()->availableGeometry().size()));
    }

    void firstStartDefaultsAreWrittenOnce()
    {
        {
            // The inner scope destroys the controller before the settings are read back.
            MainWindowQMLIntegrated controller;
            QVERIFY(controller.isFirstRun());
        }
        QSettings settings;
        QCOMPARE(settings.value("displayTaskStyleSet").toInt(), 1);
        for (const char *key : {"libraryShowPausedProjects", "libraryShowCanceledProjects", "libraryShowCompletedProjects"})
            QCOMPARE(settings.value(key).toInt(), 1);
        // Values the user chose stay; only the absent default (-1) is replaced.
        settings.setValue("displayTaskStyleSet", 0);
        // 0 differs from the 1 written at the first start, so a second write of the defaults would
        // show up below.
        settings.setValue("libraryShowPausedProjects", 0);
        settings.setValue("firstRunDialog5Disabled", 1);
        {
            MainWindowQMLIntegrated controller;
            QVERIFY(!controller.isFirstRun());
        }
        QCOMPARE(settings.value("displayTaskStyleSet").toInt(), 0);
        QCOMPARE(settings.value("libraryShowPausedProjects").toInt(), 0);
    }
};

QUENMARK_TEST_MAIN(TestMainWindowGeometry)
#include "tst_mainwindow_geometry.moc"
