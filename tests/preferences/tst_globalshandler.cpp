// The globals handler for QML: remembered window sizes raised to their
// minimum at the pixel scale factor, colours with alpha, cloud account
// values with their defaults, and the appearance calls that do nothing here.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"

#include <QSettings>

// Checks the values QML reads from XAGlobalsHandler by writing settings and reading them back
// through its getters. Window sizes go in through the handler's own change calls, while the scale
// factor and the account values are written by a PreferencesHandler, so the tests hold only as
// long as both classes work on the same settings. Each test starts from emptied settings and
// dropped caches.
class TestGlobalsHandler : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TestEnvironment::clearSettings();
        dropSettingsCaches();
    }

    void windowSizesAtScale_data()
    {
        QTest::addColumn<QVariant>("storedWidth");
        QTest::addColumn<QVariant>("storedHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << 480 << 690;
        // The minimum is not the default: a stored height of 100 comes back as 390, while no
        // stored height gives 690. An invalid QVariant means the change call is left out.
        QTest::newRow("small height") << QVariant() << QVariant(100) << 480 << 390;
        QTest::newRow("wide") << QVariant(1000) << QVariant(500) << 1000 << 500;
    }

    void windowSizesAtScale()
    {
        QFETCH(QVariant, storedWidth);
        QFETCH(QVariant, storedHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        PreferencesHandler bridge;
        // The factor is set before the sizes are read, as the expected minimums are already
        // scaled. A stored 1000 by 500 comes back as it is, not multiplied.
        bridge.setIntForSettings("appUIScaleFactorSource", 1);
        bridge.setIntForSettings("appUIScaleFactor", 1);
        XAGlobalsHandler handler;
        if (storedWidth.isValid())
            handler.windowPrefsWidthChanged(storedWidth.toInt());
        if (storedHeight.isValid())
            handler.windowPrefsHeightChanged(storedHeight.toInt());
        QCOMPARE(handler.windowPrefsWidth(), width);
        QCOMPARE(handler.windowPrefsHeight(), height);
    }

    void valuesForQml()
    {
        XAGlobalsHandler handler;
        QCOMPARE(handler.addAlphaToColor(QColor("#2146a7"), 128), QColor(0x21, 0x46, 0xa7, 128));
        QCOMPARE(handler.baseEmail(), QString());
        QCOMPARE(handler.baseToken(), QString());
        QCOMPARE(handler.baseServer(), XAGlobalsHandler::defaultCloudServer());
        QCOMPARE(handler.activeLanguage(), QString());
        QVERIFY(!handler.systemLanguageString().isEmpty());
        PreferencesHandler bridge;
        bridge.setStringForSettings("prefPrivateCloudEmail", "me@example.org");
        bridge.setStringForSettings("prefPrivateCloudToken", "tok-1");
        // Both getters answered with an empty string above, so this also shows that the handler
        // does not hold on to its first answer.
        QCOMPARE(handler.baseEmail(), QString("me@example.org"));
        QCOMPARE(handler.baseToken(), QString("tok-1"));
        // No vibrancy on this platform: harmless with or without a window.
        handler.setVibrancy(nullptr);
    }
};

QUENMARK_TEST_MAIN(TestGlobalsHandler)
#include "tst_globalshandler.moc"
