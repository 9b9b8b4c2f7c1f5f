// The values read from the settings on hot paths: the pixel scale factor and
// the node fonts, as every rebuild of the task map asks them (thousands of
// times), cached and (for comparison) read afresh each time.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "preferences/PreferencesHandler.h"

class BenchSettingsCache : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        _applicationFontFamily = "Open Sans";
        PreferencesHandler bridge;
        // A settings file of realistic size.
        bridge.applyTheme("DarkExpanded", false);
        for (int i = 0; i < 200; ++i)
            bridge.setIntForSettings(QString("benchKey%1").arg(i), i);
        bridge.setIntForSettings("appUIScaleFactorSource", 1);
        bridge.setIntForSettings("appUIScaleFactor", 2);
    }

    void pixelScaleFactorCached()
    {
        double sum = 0;
        QBENCHMARK {
            for (int i = 0; i < 1000; ++i)
                sum += pixelScaleFactor();
        }
        QCOMPARE(sum > 0, true);
    }

    void pixelScaleFactorRead()
    {
        double sum = 0;
        QBENCHMARK {
            for (int i = 0; i < 1000; ++i) {
                dropSettingsCaches();
                sum += pixelScaleFactor();
            }
        }
        QCOMPARE(sum > 0, true);
    }

    void nodeFontsCached()
    {
        int sum = 0;
        QBENCHMARK {
            for (int i = 0; i < 1000; ++i)
                sum += XAHelper::singleTaskFontWithSize(14).pixelSize()
                    + XAHelper::sectionHeaderFontWithSize(14).pixelSize();
        }
        QCOMPARE(sum > 0, true);
    }

    void nodeFontsRead()
    {
        int sum = 0;
        QBENCHMARK {
            for (int i = 0; i < 1000; ++i) {
                dropSettingsCaches();
                sum += XAHelper::singleTaskFontWithSize(14).pixelSize()
                    + XAHelper::sectionHeaderFontWithSize(14).pixelSize();
            }
        }
        QCOMPARE(sum > 0, true);
    }
};

QUENMARK_TEST_MAIN(BenchSettingsCache)
#include "bench_settingscache.moc"
