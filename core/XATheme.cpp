/*
 * Turns a nominal size, a marker index or a pair of colours into the font, colour or string the
 * interface draws with. Apart from the node fonts, which XAHelper builds, fonts are made by
 * fontWithStyle, and view and dialog fonts pass their nominal size through scaled first. The bar,
 * background and marker colours build on one table, looked up by markerColorCodeForIndex. The
 * contrast functions are static and keep no state: luminance feeds contrastRatio, which
 * isDarkColor and readableOn rely on. The one value that changes between calls is the counter
 * behind getNextAccessibleCount.
 */
#include "core/XATheme.h"

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAFontFallbacks.h"
#include "core/XAHelper.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStyleHints>

#include <cmath>

namespace {
// The marker's fill and the colour of text drawn on top of it; the two are picked as a pair, so
// change them together.
struct MarkerColor {
    const char *code;
    const char *text;
};

// Colour marker of a task: index 0 (none) to 9.
const MarkerColor kMarkerColors[10] = {
    {"#f0eff5", "#040404"}, {"#ffff9c", "#040404"}, {"#ff2b36", "#fbfbfb"},
    {"#af7129", "#040404"}, {"#b2ff33", "#040404"}, {"#56b1ff", "#fbfbfb"},
    {"#ffa2f8", "#fbfbfb"}, {"#d37fff", "#fbfbfb"}, {"#999999", "#fbfbfb"},
    {"#444444", "#fbfbfb"},
};
// An index outside 0 to 9 gets the same fill as index 0.
const char *const kMarkerOutsideCode = "#f0eff5";
const char *const kMarkerOutsideText = "#fbfbfb";

// Guards the array access: QML can pass any int, and one outside the range would read beyond
// kMarkerColors.
bool markerIndexKnown(int index)
{
    return index >= 0 && index <= 9;
}
} // namespace

XATheme::XATheme(QObject *parent)
    : QObject(parent)
{
    // Runs for every instance, so again for each QML engine's own theme.
    XAFontFallbacks::install();
}

QString XATheme::baseFontFamily() const
{
    return XAFontFallbacks::baseFamily();
}

QString XATheme::signatureColor() const
{
    return appSignatureColorCode();
}

// --- Flags and platform values ----------------------------------------------

int XATheme::uiFeatureRenderStyle() const { return 1; }
bool XATheme::uiExternalLinksAllowed() const { return true; }
bool XATheme::uiFeatureMouseHoverSupported() const { return true; }
bool XATheme::runsOnTinyScreen() const { return false; }
bool XATheme::uiFeatureMobileDrag() const { return false; }
bool XATheme::uiFeatureTouchOptimized() const { return false; }

int XATheme::mouseDoubleClickInterval() const
{
    // In milliseconds, from the platform; the application object must exist by then.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

QString XATheme::imageHidpiTag(double scaleFactor) const
{
    // There is only one larger picture set, so a scale of 1.25 already takes "@2x" while 1.0 takes
    // the plain name.
    return scaleFactor >= 1.1 ? QStringLiteral("@2x") : QString();
}

int XATheme::wideLayoutThreshold() const
{
    return scaled(460);
}

QString XATheme::getNextAccessibleCount()
{
    // Counts from "0" and steps after reading. The count belongs to the instance, so numbers are
    // unique within one QML engine but repeat in another.
    return QString::number(_accessibleCount++);
}

QString XATheme::systemLanguageString() const
{
    // Gives Qt's English name of the language, such as "German", not a locale code.
    return QLocale::languageToString(QLocale::system().language());
}

QString XATheme::activeLanguage() const
{
    return globalActiveLocale();
}

qint64 XATheme::maxAttachmentSizeAllowed(const QString &kind)
{
    // Every kind has the same limit, 15728640 bytes.
    Q_UNUSED(kind)
    return qint64(15) * 1024 * 1024;
}

void XATheme::loadNativeStatusBarColorForContentView(bool topBarIsDarkOnLightBackground)
{
    xaDebug() << "void XATheme::loadNativeStatusBarColorForContentView(bool)" << topBarIsDarkOnLightBackground;
}

void XATheme::loadNativeStatusBarColorForSettingsView()
{
    xaDebug() << "void XATheme::loadNativeStatusBarColorForSettingsView()";
}

void XATheme::loadNativeStatusBarColorForMyDayView()
{
    xaDebug() << "void XATheme::loadNativeStatusBarColorForMyDayView()";
}

// --- Fonts -------------------------------------------------------------------

int XATheme::scaled(double n)
{
    // Truncation drops the fraction: 11 at a scale of 1.25 is 13.75 and becomes 13.
    return int(n * pixelScaleFactor());
}

// The point size only serves the lookup of the font; the pixel size set afterwards replaces it,
// since a QFont holds one or the other.
QFont XATheme::fontWithStyle(const QString &family, const QString &style, int pixelSize, int pointSize)
{
    QFont font = XAFontFallbacks::font(family, style, qMax(1, pointSize));
    // Qt refuses a pixel size of 0 or less, and the floor also catches small scaled sizes: 3
    // becomes 6.
    font.setPixelSize(qMax(6, pixelSize));
    return font;
}

QFont XATheme::thinFont(int pixelSize)
{
    return fontWithStyle(XAFontFallbacks::baseFamily(), QStringLiteral("Thin"), pixelSize);
}

QFont XATheme::ultraLightFont(int pixelSize)
{
    return fontWithStyle(XAFontFallbacks::baseFamily(), QStringLiteral("UltraLight"), pixelSize);
}

// Names its family outright where its neighbours ask for baseFamily(); the view and dialog fonts
// built on it inherit that.
QFont XATheme::lightFont(int pixelSize)
{
    return fontWithStyle(QStringLiteral("Helvetica Neue"), QStringLiteral("Light"), pixelSize);
}

QFont XATheme::regularFont(int pixelSize)
{
    QFont font = fontWithStyle(XAFontFallbacks::baseFamily(), QString(), pixelSize);
    // No style name is asked for; the weight is set to Bold after the lookup, so
    // headerFontForPopOver is bold too.
    font.setWeight(QFont::Bold);
    return font;
}

QFont XATheme::baseFont(int pixelSize, bool capital)
{
    QFont font = fontWithStyle(XAFontFallbacks::baseFamily(), QString(), pixelSize, pixelSize);
    // Changes only how the text is drawn; the string itself keeps its case.
    if (capital)
        font.setCapitalization(QFont::AllUppercase);
    return font;
}

QFont XATheme::baseFont(int pixelSize)
{
    return baseFont(pixelSize, false);
}

QFont XATheme::semiBoldFont(int pixelSize)
{
    // Semi-bold is the family's "Medium" style here.
    return fontWithStyle(XAFontFallbacks::baseFamily(), QStringLiteral("Medium"), pixelSize);
}

QFont XATheme::boldFont(int pixelSize)
{
    return fontWithStyle(XAFontFallbacks::baseFamily(), QStringLiteral("Bold"), pixelSize);
}

QFont XATheme::commentPreviewFont(int pixelSize)
{
    return fontWithStyle(XAHelper::notesFontFamily(), QString(), pixelSize, pixelSize);
}

QString XATheme::qmlBaseFont() const { return QStringLiteral(".Helvetica Neue DeskInterface"); }
QString XATheme::qmlLightFont() const { return QStringLiteral("Helvetica Neue"); }
QString XATheme::qmlSemiBoldFont() const { return QStringLiteral("Helvetica Neue Medium"); }

QFont XATheme::labelFontForNode(bool isSectionHeader, int level, double scaledFontSize)
{
    // The level has no influence; the size loses its fraction, so 13.9 asks for 13.
    Q_UNUSED(level)
    const int size = int(scaledFontSize);
    return isSectionHeader ? XAHelper::sectionHeaderFontWithSize(size)
                           : XAHelper::singleTaskFontWithSize(size);
}

QFont XATheme::labelFontForNode(bool isSectionHeader, int level)
{
    // Without a size, -1 goes on to XAHelper's font functions.
    return labelFontForNode(isSectionHeader, level, -1.0);
}

QFont XATheme::previewFontForNode(double scaledFontSize)
{
    return XAHelper::notesFontWithSize(int(scaledFontSize));
}

QFont XATheme::compactHeaderFontForView() { return lightFont(scaled(15)); }
// The adjustment is added before scaling: 2 at a scale of 1.5 gives 19.5, so 19 pixels.
QFont XATheme::compactSectionHeaderFontForList(int adjustSize) { return lightFont(scaled(11 + adjustSize)); }
QFont XATheme::compactSectionHeaderFontForList() { return compactSectionHeaderFontForList(0); }
QFont XATheme::headerFontForPopOver() { return regularFont(scaled(13)); }
QFont XATheme::headerFontForDialog() { return semiBoldFont(scaled(15)); }
QFont XATheme::sectionHeaderFontForDialog() { return semiBoldFont(scaled(15)); }
QFont XATheme::tabFontForDialog() { return lightFont(scaled(13)); }
QFont XATheme::segmentedButtonFontForDialog() { return lightFont(scaled(13)); }
QFont XATheme::buttonFontForDialog() { return lightFont(scaled(14)); }
QFont XATheme::selectionListFontForDialog() { return lightFont(scaled(13)); }
QFont XATheme::labelFontForDialog() { return lightFont(scaled(13)); }
QFont XATheme::sublabelFontForDialog() { return lightFont(scaled(12)); }
QFont XATheme::singleLineLabelFontForDialog() { return lightFont(scaled(15)); }
QFont XATheme::gridLabelFontForDialog() { return lightFont(scaled(10)); }
QFont XATheme::infoLabelFontForDialog() { return lightFont(scaled(15)); }
QFont XATheme::chartLabelFontForDialog() { return lightFont(scaled(10)); }
QFont XATheme::listLabelFontForDialog() { return lightFont(scaled(13)); }
QFont XATheme::listSublabelFontForDialog() { return lightFont(scaled(11)); }

// --- Colours -------------------------------------------------------------------

QColor XATheme::uiShadeBackgroundForOverlayColor() const { return QColor(Qt::transparent); }
QColor XATheme::uiShadeBackgroundForInspectorOverlayColor() const { return QColor(Qt::transparent); }
QColor XATheme::uiLightTableBackgroundColor() const { return QColor("#f0eff5"); }
QColor XATheme::uiLightTableHeaderBackgroundColor() const { return QColor("#fefeff"); }
QColor XATheme::uiDarkTableBackgroundColor() const { return QColor("#252525"); }
QColor XATheme::uiDarkTableHeaderBackgroundColor() const { return QColor("#393a39"); }
QColor XATheme::uiDarkTableHeaderTextColor() const { return QColor("white"); }
QString XATheme::uiFlagAsImportantBackgroundColor() const { return QStringLiteral("#427afb"); }
QString XATheme::uiFlagAsUrgentBackgroundColor() const { return QStringLiteral("#b32f34"); }
QString XATheme::uiFlagAsSharedBackgroundColor() const { return QStringLiteral("#77ca4d"); }
QString XATheme::uiFloatingActionButtonColor() const { return QStringLiteral("#5dc15d"); }
QString XATheme::uiFloatingActionButtonPressedColor() const { return QStringLiteral("#3ea23e"); }
QString XATheme::uiFloatingActionButtonLightColor() const { return QStringLiteral("#7ce07c"); }
QColor XATheme::uiSelectionColor() const { return QColor("#4d9adf"); }

QColor XATheme::uiSettingsBackgroundTopLevelColor(bool wideLayoutMode) const
{
    Q_UNUSED(wideLayoutMode)
    return QColor("#0068d8");
}

QColor XATheme::uiSettingsBackgroundSecondLevelColor(bool wideLayoutMode) const
{
    // Only the wide layout sets the second level apart; otherwise it has the top level's blue.
    return QColor(wideLayoutMode ? "#4394fd" : "#0068d8");
}

QColor XATheme::addAlphaToColor(QColor color, int alpha) const
{
    // Starts from red, green and blue alone, so alpha already in the colour is replaced, not
    // multiplied.
    QColor c(color.red(), color.green(), color.blue());
    // Alpha runs from 0 to 255, not 0 to 1; 300 becomes 255 and -5 becomes 0.
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}

// --- Readable colours --------------------------------------------------------

namespace {
double linearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is not looked at.
double relativeLuminance(const QColor &c)
{
    return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) + 0.0722 * linearChannel(c.blueF());
}

// Gives a at t = 0 and b at t = 1, always opaque; t must stay within 0 to 1 to keep the channels
// in range.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}
} // namespace

double XATheme::contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Larger over smaller makes the order of the arguments irrelevant, and 0.05 keeps the divisor
    // above zero: black on white is 1.05 / 0.05 = 21. Flatten translucent colours first, as
    // readableOn does.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

bool XATheme::isDarkColor(const QColor &color)
{
    // The switch lies at a luminance of about 0.18, not 0.5: #808080 has about 0.22 and so counts
    // as light. A tie counts as light too.
    return contrastRatio(color, Qt::white) > contrastRatio(color, Qt::black);
}

QColor XATheme::readableOn(const QColor &foreground, const QColor &background, double minimum)
{
    // An invalid background counts as white, an invalid foreground as black; the background's
    // alpha is dropped.
    const QColor bg = background.isValid() ? QColor(background.rgb()) : QColor(Qt::white);
    QColor fg = foreground.isValid() ? foreground : QColor(Qt::black);
    // Contrast has to be measured on the colour the eye sees: half-transparent black on white is
    // judged, and returned, as an opaque mid grey.
    if (fg.alpha() < 255)
        fg = mixed(bg, QColor(fg.rgb()), fg.alphaF());
    if (contrastRatio(fg, bg) >= minimum)
        return fg;
    // The better of black and white reaches at least about 4.58 on any background, so the default
    // of 4.5 can be met. A higher minimum may not be: 7 on #808080 ends at plain black, which
    // gives about 5.3.
    const QColor end = isDarkColor(bg) ? QColor(Qt::white) : QColor(Qt::black);
    // The smallest step towards the end that reads (the ratio grows with
    // t), in whole 8-bit channels as the colour is drawn.
    auto reads = [&](double t) { return contrastRatio(QColor(mixed(fg, end, t).rgb()), bg) >= minimum; };
    // high is 1.0 or a step that was tested and reads, low is 0 or one that does not. Sixteen
    // halvings narrow the gap to 1/65536, far finer than one 8-bit channel step.
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 16; ++i) {
        const double t = (low + high) / 2;
        if (reads(t))
            high = t;
        else
            low = t;
    }
    while (high < 1.0 && !reads(high))
        high = qMin(1.0, high + 1.0 / 255);
    // Rounded exactly as in the test, so the colour returned is the one that was measured.
    return QColor(mixed(fg, end, high).rgb());
}

QString XATheme::markerColorCodeForIndex(int colorIndex) const
{
    return QString::fromLatin1(markerIndexKnown(colorIndex) ? kMarkerColors[colorIndex].code : kMarkerOutsideCode);
}

QColor XATheme::barColorForIndex(int colorIndex, bool enableAlpha) const
{
    QColor color(markerColorCodeForIndex(colorIndex));
    // About 85% opaque, so what lies behind shows through slightly.
    if (enableAlpha)
        color.setAlpha(216);
    return color;
}

QColor XATheme::barColorForIndex(int colorIndex) const
{
    return barColorForIndex(colorIndex, false);
}

QColor XATheme::backgroundColorForIndex(int colorIndex, bool enableAlpha) const
{
    return barColorForIndex(colorIndex, enableAlpha);
}

QColor XATheme::backgroundColorForIndex(int colorIndex) const
{
    return barColorForIndex(colorIndex, false);
}

QColor XATheme::markerColorForIndex(int colorIndex, bool enableAlpha) const
{
    // No marker means nothing is drawn, whereas barColorForIndex gives index 0 its pale grey.
    if (colorIndex < 1 || colorIndex > 9)
        return QColor(Qt::transparent);
    return barColorForIndex(colorIndex, enableAlpha);
}

QColor XATheme::markerColorForIndex(int colorIndex) const
{
    return markerColorForIndex(colorIndex, false);
}

bool XATheme::lightTextOnDarkBackgroundForIndex(int colorIndex) const
{
    // Compares with the light text colour of kMarkerColors; if that changes in the table, this
    // literal must change with it.
    return textColorForIndex(colorIndex) == QColor("#fbfbfb");
}

QColor XATheme::laneColorForIndex(int colorIndex) const
{
    static const char *const lanes[10] = {"#eceef2", "#f8f3d2", "#f8dfe0", "#efe5d9", "#e4f1d6",
                                          "#deebf8", "#f6e2f3", "#ece2f7", "#e3e4e7", "#e8eaee"};
    // An id outside 0 to 9 gets the lane colour of 0. The tints are a table of their own and do
    // not follow changes to kMarkerColors.
    return QColor(QString::fromLatin1(colorIndex >= 0 && colorIndex <= 9 ? lanes[colorIndex] : lanes[0]));
}

QColor XATheme::textColorForIndex(int colorIndex) const
{
    return QColor(QString::fromLatin1(markerIndexKnown(colorIndex) ? kMarkerColors[colorIndex].text : kMarkerOutsideText));
}

QObject *xaThemeSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    // The QML engine owns what a singleton provider returns and deletes it, so each call needs a
    // new object; a shared one would vanish with the first engine.
    Q_UNUSED(engine)
    Q_UNUSED(scriptEngine)
    return new XATheme(nullptr);
}
