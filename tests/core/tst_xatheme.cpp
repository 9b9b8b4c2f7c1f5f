// Theme values: fonts built from family and style with their pixel sizes,
// sizes scaled by the pixel scale factor, the colour-marker table, the
// per-instance counter, the node fonts that follow the settings, and the
// QML singleton.
#include "TestEnvironment.h"

#include "core/AppGlobals.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"

#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>

// Where a method is tested by name through invokeMethod(), the check also proves that it is
// invokable, as QML needs. Tests that change settings ask the same theme again afterwards, so a
// value fixed when the theme was constructed would fail.
class TestXATheme : public QObject
{
    Q_OBJECT

    static void setScaleCode(int code)
    {
        // Code 0 is stored with source 0 and any other code with source 1. Code 1 stands for a
        // factor of 1.5 in the tests below. The caches are dropped after the write, or the theme
        // could go on using the earlier factor.
        QSettings settings;
        settings.setValue("appUIScaleFactorSource", code == 0 ? 0 : 1);
        settings.setValue("appUIScaleFactor", code);
        settings.sync();
        dropSettingsCaches();
    }

private slots:
    void initTestCase()
    {
        // A global that the expected Open Sans rows rely on; the light font asks for Helvetica
        // Neue regardless.
        _applicationFontFamily = "Open Sans";
    }

    void init()
    {
        // Cleared before the caches are dropped, so that a cache filled again cannot pick up
        // values from the previous test.
        TestEnvironment::clearSettings();
        dropSettingsCaches();
    }

    void fontsKeepFamilyStyleAndPixelSize_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("pixelSize");
        // A request for 3 gives 6, the smallest size, while 40 in the next row passes unchanged.
        QTest::newRow("thin 3") << "thin" << 3 << "Open Sans" << "Thin" << 6;
        QTest::newRow("thin 40") << "thin" << 40 << "Open Sans" << "Thin" << 40;
        QTest::newRow("ultra light") << "ultraLight" << 12 << "Open Sans" << "UltraLight" << 12;
        QTest::newRow("light") << "light" << 13 << "Helvetica Neue" << "Light" << 13;
        // The style is named Medium although the method is called semiBoldFont.
        QTest::newRow("semi bold") << "semiBold" << 15 << "Open Sans" << "Medium" << 15;
        QTest::newRow("bold") << "bold" << 15 << "Open Sans" << "Bold" << 15;
    }

    void fontsKeepFamilyStyleAndPixelSize()
    {
        QFETCH(QString, which);
        QFETCH(int, request);
        QFETCH(QString, family);
        QFETCH(QString, style);
        QFETCH(int, pixelSize);
        XATheme theme;
        QFont font;
        // Builds the method name from the row, for example thin plus Font gives thinFont. The
        // argument types have to match the declared ones, and invokeMethod() returns false if no
        // such method is found.
        QVERIFY(QMetaObject::invokeMethod(&theme, (which + "Font").toLatin1().constData(),
                                          Q_RETURN_ARG(QFont, font), Q_ARG(int, request)));
        QCOMPARE(font.family(), family);
        QCOMPARE(font.styleName(), style);
        QCOMPARE(font.pixelSize(), pixelSize);
    }

    void regularBaseAndNotesFonts()
    {
        XATheme theme;
        // The regular font is bold by weight, whatever its name suggests.
        QCOMPARE(theme.regularFont(13).weight(), int(QFont::Bold));
        QCOMPARE(theme.baseFont(17).pixelSize(), 17);
        QCOMPARE(theme.baseFont(17).capitalization(), QFont::MixedCase);
        QCOMPARE(theme.baseFont(17, true).capitalization(), QFont::AllUppercase);
        QCOMPARE(theme.commentPreviewFont(12).family(), QString("American Typewriter"));
        // The lower limit of 6 pixels holds for the notes font as well.
        QCOMPARE(theme.commentPreviewFont(2).pixelSize(), 6);
        QCOMPARE(theme.qmlBaseFont(), QString(".Helvetica Neue DeskInterface"));
    }

    // Families missing on Debian are drawn with installed look-alikes.
    void missingFamiliesFallBackToInstalledOnes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("acceptable");
        // Each list starts with the wanted family itself, so the row also passes on a system that
        // has it installed.
        QTest::newRow("Helvetica Neue") << "Helvetica Neue" << QStringList({"Helvetica Neue", "Open Sans", "Nimbus Sans", "DejaVu Sans"});
        QTest::newRow("American Typewriter") << "American Typewriter" << QStringList({"American Typewriter", "Courier Prime", "Nimbus Mono PS", "DejaVu Sans Mono"});
        QTest::newRow("Times New Roman") << "Times New Roman" << QStringList({"Times New Roman", "Liberation Serif", "Nimbus Roman", "DejaVu Serif"});
        QTest::newRow("Apple Chancery") << "Apple Chancery" << QStringList({"Apple Chancery", "Z003", "URW Chancery L", "DejaVu Serif"});
    }

    void missingFamiliesFallBackToInstalledOnes()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, acceptable);
        XATheme theme; // registers the look-alikes
        QFont font(family);
        font.setPixelSize(14);
        // QFont::family() would return the name that was asked for; QFontInfo tells which font was
        // really matched.
        QString drawn = QFontInfo(font).family();
        // Without a foundry indexOf() gives -1, and left(-1) returns the whole name, so both forms
        // work.
        drawn = drawn.left(drawn.indexOf(" [")); // without the foundry
        QVERIFY2(acceptable.contains(drawn), qPrintable(family + " is drawn with " + drawn));
    }

    // The sizes at 1.5 are cut to whole pixels, not rounded: 15 gives 22.5 and so 22, 13 gives 19,
    // and 11 gives 16.
    void sizesFollowThePixelScaleFactor_data()
    {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<int>("at1");
        QTest::addColumn<int>("at15");
        QTest::newRow("button") << QByteArray("buttonFontForDialog") << 14 << 21;
        QTest::newRow("grid label") << QByteArray("gridLabelFontForDialog") << 10 << 15;
        QTest::newRow("compact header") << QByteArray("compactHeaderFontForView") << 15 << 22;
        QTest::newRow("dialog header") << QByteArray("headerFontForDialog") << 15 << 22;
        QTest::newRow("pop-over header") << QByteArray("headerFontForPopOver") << 13 << 19;
        QTest::newRow("list sublabel") << QByteArray("listSublabelFontForDialog") << 11 << 16;
        QTest::newRow("sublabel") << QByteArray("sublabelFontForDialog") << 12 << 18;
    }

    void sizesFollowThePixelScaleFactor()
    {
        QFETCH(QByteArray, function);
        QFETCH(int, at1);
        QFETCH(int, at15);
        XATheme theme;
        QFont font;
        QVERIFY(QMetaObject::invokeMethod(&theme, function.constData(), Q_RETURN_ARG(QFont, font)));
        QCOMPARE(font.pixelSize(), at1);
        // Raises the factor to 1.5 while the theme exists; the next call has to return the new
        // size.
        setScaleCode(1);
        QVERIFY(QMetaObject::invokeMethod(&theme, function.constData(), Q_RETURN_ARG(QFont, font)));
        QCOMPARE(font.pixelSize(), at15);
    }

    void scaledValues()
    {
        XATheme theme;
        QCOMPARE(theme.wideLayoutThreshold(), 460);
        setScaleCode(1);
        // The added 2 is scaled as well: the sizes differ by 3, whereas adding 2 after scaling
        // would give 18 here.
        QCOMPARE(theme.compactSectionHeaderFontForList(2).pixelSize(), 19);
        QCOMPARE(theme.compactSectionHeaderFontForList().pixelSize(), 16);
        QCOMPARE(theme.wideLayoutThreshold(), 690);
        // The tag depends on the ratio passed in and not on the scale code still in force: 1.0
        // gives none, and anything tested above it gives the same @2x.
        QCOMPARE(theme.imageHidpiTag(1.0), QString());
        QCOMPARE(theme.imageHidpiTag(1.1), QString("@2x"));
        QCOMPARE(theme.imageHidpiTag(2.0), QString("@2x"));
    }

    void markerTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        QTest::newRow("0") << 0 << "#f0eff5" << "#040404" << false;
        QTest::newRow("1") << 1 << "#ffff9c" << "#040404" << true;
        QTest::newRow("2") << 2 << "#ff2b36" << "#fbfbfb" << true;
        QTest::newRow("3") << 3 << "#af7129" << "#040404" << true;
        QTest::newRow("4") << 4 << "#b2ff33" << "#040404" << true;
        QTest::newRow("5") << 5 << "#56b1ff" << "#fbfbfb" << true;
        QTest::newRow("6") << 6 << "#ffa2f8" << "#fbfbfb" << true;
        QTest::newRow("7") << 7 << "#d37fff" << "#fbfbfb" << true;
        QTest::newRow("8") << 8 << "#999999" << "#fbfbfb" << true;
        QTest::newRow("9") << 9 << "#444444" << "#fbfbfb" << true;
        // Indexes outside the table get the background of index 0 but light text instead of dark,
        // and count as unmarked.
        QTest::newRow("-1") << -1 << "#f0eff5" << "#fbfbfb" << false;
        QTest::newRow("12") << 12 << "#f0eff5" << "#fbfbfb" << false;
    }

    // Bar and background colours exist for every index tested, but the marker colour is
    // transparent for unmarked ones, even when the version with alpha is asked for.
    void markerTable()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        XATheme theme;
        QCOMPARE(theme.markerColorCodeForIndex(index), code);
        QCOMPARE(theme.barColorForIndex(index), QColor(code));
        QCOMPARE(theme.backgroundColorForIndex(index), QColor(code));
        QColor withAlpha(code);
        // 216 is the alpha the theme applies when the second argument is true.
        withAlpha.setAlpha(216);
        QCOMPARE(theme.barColorForIndex(index, true), withAlpha);
        QCOMPARE(theme.markerColorForIndex(index), marked ? QColor(code) : QColor(Qt::transparent));
        QCOMPARE(theme.markerColorForIndex(index, true), marked ? withAlpha : QColor(Qt::transparent));
        QCOMPARE(theme.textColorForIndex(index), QColor(text));
        QCOMPARE(theme.lightTextOnDarkBackgroundForIndex(index), text == QLatin1String("#fbfbfb"));
    }

    void fixedValues()
    {
        XATheme theme;
        QCOMPARE(theme.uiFeatureRenderStyle(), 1);
        QVERIFY(theme.uiExternalLinksAllowed() && theme.uiFeatureMouseHoverSupported());
        QVERIFY(!theme.runsOnTinyScreen() && !theme.uiFeatureMobileDrag() && !theme.uiFeatureTouchOptimized());
        // 15 * 1024 * 1024 bytes. The cast is needed because QCOMPARE wants both sides to have the
        // same type.
        QCOMPARE(theme.maxAttachmentSizeAllowed(), qint64(15728640));
        QCOMPARE(theme.uiSettingsBackgroundSecondLevelColor(true), QColor("#4394fd"));
        QCOMPARE(theme.uiSettingsBackgroundSecondLevelColor(false), QColor("#0068d8"));
        QCOMPARE(theme.uiShadeBackgroundForOverlayColor().alpha(), 0);
        // Only the alpha changes; the three colour channels stay as they were.
        QCOMPARE(theme.addAlphaToColor(QColor("#2146a7"), 128), QColor(0x21, 0x46, 0xa7, 128));
        QCOMPARE(theme.activeLanguage(), QString());
    }

    // Readable colours: a colour that reads stays; one that does not moves
    // towards black or white just far enough, in whole channels.
    void readableColours_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<bool>("kept");
        QTest::newRow("dark title on white") << QColor("#1f2430") << QColor("#ffffff") << 4.5 << true;
        QTest::newRow("dark title on black") << QColor("#1f2430") << QColor("#000000") << 4.5 << false;
        QTest::newRow("dark title on the blue") << QColor("#1f2430") << QColor("#427afb") << 4.5 << false;
        // White reaches about 3.9 against this blue, short of 4.5. As the blue does not count as
        // dark, the text has to move towards black.
        QTest::newRow("white on the blue") << QColor("#ffffff") << QColor("#427afb") << 4.5 << false;
        QTest::newRow("grey note on white") << QColor("#9aa1ac") << QColor("#ffffff") << 4.5 << false;
        QTest::newRow("connector on black") << QColor("#444444") << QColor("#000000") << 3.0 << false;
        QTest::newRow("drop line on white") << QColor("#0354bd") << QColor("#ffffff") << 3.0 << true;
        // The single row with a translucent foreground. It needs no correction, but the result
        // must still be opaque.
        QTest::newRow("half white on black") << QColor(255, 255, 255, 128) << QColor("#000000") << 4.5 << true;
    }

    void readableColours()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        QFETCH(bool, kept);
        const QColor shown = XATheme::readableOn(foreground, background, minimum);
        QVERIFY2(XATheme::contrastRatio(shown, background) >= minimum,
                 qPrintable(shown.name() + " " + QString::number(XATheme::contrastRatio(shown, background))));
        // rgb() drops the alpha, so this comparison holds only for an opaque colour.
        QCOMPARE(shown, QColor(shown.rgb()));
        // A translucent foreground is left out, since its opaque result may have other channels
        // than the colour passed in.
        if (kept && foreground.alpha() == 255)
            QCOMPARE(shown.name(), foreground.name());
        if (!kept) {
            QVERIFY(shown.name() != foreground.name());
            // not further than needed: a step back reads no more
            const bool towardsWhite = XATheme::isDarkColor(background);
            // Undoes about 3 percent of the move: darker if the colour went towards white on a
            // dark background, lighter otherwise. Were the minimum 4.5, the colour one step back
            // must stay below 4.8, the 0.3 leaving room for whole channel values.
            const QColor back = towardsWhite ? shown.darker(103) : shown.lighter(103);
            // On very dark or very light colours the step can vanish in rounding, and then there
            // is nothing to compare.
            if (back != shown)
                QVERIFY(XATheme::contrastRatio(back, background) < minimum + 0.3);
        }
    }

    void contrastArithmetic()
    {
        // Ratios are compared to two decimals as whole numbers. Black on white is (1 + 0.05) / (0
        // + 0.05) = 21, so 2100.
        QCOMPARE(qRound(XATheme::contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(XATheme::contrastRatio(QColor("#767676"), Qt::white) * 100), 454);
        QVERIFY(XATheme::isDarkColor(QColor("#000000")) && XATheme::isDarkColor(QColor("#2b2f36")));
        QVERIFY(!XATheme::isDarkColor(QColor("#ffffff")) && !XATheme::isDarkColor(QColor("#427afb")));
    }

    // The count is returned as a string, starts at 0 and goes up with each call. A second theme
    // starts again at 0, so the counter must not become static.
    void accessibleCountIsPerInstance()
    {
        XATheme first;
        QCOMPARE(first.getNextAccessibleCount(), QString("0"));
        QCOMPARE(first.getNextAccessibleCount(), QString("1"));
        QCOMPARE(first.getNextAccessibleCount(), QString("2"));
        XATheme second;
        QCOMPARE(second.getNextAccessibleCount(), QString("0"));
    }

    void nodeFontsFollowTheSettings()
    {
        XATheme theme;
        // The first argument decides whether the size counts: with false the 30 is used, with true
        // the result is 14 despite it. Without a size the label falls to 6.
        QCOMPARE(theme.labelFontForNode(false, 2, 30.0).pixelSize(), 30);
        QCOMPARE(theme.labelFontForNode(false, 0).pixelSize(), 6);
        QCOMPARE(theme.labelFontForNode(true, 1, 30.0).pixelSize(), 14);
        QCOMPARE(theme.previewFontForNode(-1).family(), QString("American Typewriter"));

        QSettings().setValue("displayTaskStyleSet5", 4);
        QSettings().setValue("displayTaskNotesFontName2", "Liberation Serif");
        // Needed before asking again, because the two values were written past the theme's caches.
        dropSettingsCaches();
        // The style setting changes the label for false, while the one for true stays Open Sans
        // and bold. The notes font name reaches both preview fonts.
        QCOMPARE(theme.labelFontForNode(false, 0, 20.0).family(), QString("Times New Roman"));
        QCOMPARE(theme.labelFontForNode(true, 0, 20.0).family(), QString("Open Sans"));
        QVERIFY(theme.labelFontForNode(true, 0, 20.0).bold());
        QCOMPARE(theme.previewFontForNode(12.0).family(), QString("Liberation Serif"));
        QCOMPARE(theme.commentPreviewFont(12).family(), QString("Liberation Serif"));
    }

    void qmlSingleton()
    {
        // Registration has to come before the component is compiled, or its import would not
        // resolve.
        qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
        XASymbol::registerQmlTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"QML(
            import QtQuick 2.15
            import com.plomvander.XATheme 1.0
            QtObject {
                property string marker: XATheme.markerColorCodeForIndex(5)
                property int thin: XATheme.thinFont(20).pixelSize
                property string family: XATheme.lightFont(13).family
                property int renderStyle: XATheme.uiFeatureRenderStyle
                property string first: XATheme.getNextAccessibleCount()
                property string second: XATheme.getNextAccessibleCount()
            })QML", QUrl("qrc:/test/Theme.qml"));
        // Declared after the engine and therefore destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("marker").toString(), QString("#56b1ff"));
        QCOMPARE(object->property("thin").toInt(), 20);
        QCOMPARE(object->property("family").toString(), QString("Helvetica Neue"));
        QCOMPARE(object->property("renderStyle").toInt(), 1);
        // Joined as text, 0 and 1 give 01: both bindings use the same instance, and its count is
        // untouched by the themes of earlier tests.
        QCOMPARE(object->property("first").toString() + object->property("second").toString(), QString("01"));
    }
};

QUENMARK_TEST_MAIN(TestXATheme)
#include "tst_xatheme.moc"
