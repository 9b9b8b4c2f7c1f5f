#pragma once
// Fonts, colours and sizes of the user interface. One instance serves the
// controllers; each QML engine gets its own through the singleton provider.
// Every value is fixed in code or derived from the pixel scale factor, the
// base font family, the system locale or the style hints; only the node
// fonts follow the settings (through XAHelper).
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

class XATheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseFontFamily READ baseFontFamily CONSTANT)
    Q_PROPERTY(QString signatureColor READ signatureColor CONSTANT)
    Q_PROPERTY(int uiFeatureRenderStyle READ uiFeatureRenderStyle NOTIFY uiFeatureRenderStyleChanged)
public:
    explicit XATheme(QObject *parent = nullptr);

    QString baseFontFamily() const;
    QString signatureColor() const;

    // --- Flags and platform values -------------------------------------
    // Native text rendering (1); QML reads it as the property.
    int uiFeatureRenderStyle() const;
    Q_INVOKABLE bool uiExternalLinksAllowed() const;
    Q_INVOKABLE bool uiFeatureMouseHoverSupported() const;
    Q_INVOKABLE bool runsOnTinyScreen() const;
    Q_INVOKABLE bool uiFeatureMobileDrag() const;
    Q_INVOKABLE bool uiFeatureTouchOptimized() const;
    Q_INVOKABLE int mouseDoubleClickInterval() const;
    Q_INVOKABLE QString imageHidpiTag(double scaleFactor) const;
    Q_INVOKABLE int wideLayoutThreshold() const;
    Q_INVOKABLE QString getNextAccessibleCount();
    Q_INVOKABLE QString systemLanguageString() const;
    Q_INVOKABLE QString activeLanguage() const;
    // The largest attachment accepted, in bytes (15 MiB).
    Q_INVOKABLE static qint64 maxAttachmentSizeAllowed(const QString &kind = QString());
    // Status-bar colours: nothing to colour on this platform; they only log.
    Q_INVOKABLE static void loadNativeStatusBarColorForContentView(bool topBarIsDarkOnLightBackground);
    Q_INVOKABLE static void loadNativeStatusBarColorForSettingsView();
    Q_INVOKABLE static void loadNativeStatusBarColorForMyDayView();

    // --- Fonts from the font database ----------------------------------
    Q_INVOKABLE QFont thinFont(int pixelSize);
    Q_INVOKABLE QFont ultraLightFont(int pixelSize);
    Q_INVOKABLE QFont lightFont(int pixelSize);
    Q_INVOKABLE QFont regularFont(int pixelSize);
    Q_INVOKABLE QFont baseFont(int pixelSize, bool capital);
    Q_INVOKABLE QFont baseFont(int pixelSize);
    Q_INVOKABLE QFont semiBoldFont(int pixelSize);
    Q_INVOKABLE QFont boldFont(int pixelSize);
    Q_INVOKABLE QFont commentPreviewFont(int pixelSize);

    Q_INVOKABLE QString qmlBaseFont() const;
    Q_INVOKABLE QString qmlLightFont() const;
    Q_INVOKABLE QString qmlSemiBoldFont() const;

    // --- Node fonts (follow the settings) -------------------------------
    Q_INVOKABLE QFont labelFontForNode(bool isSectionHeader, int level, double scaledFontSize);
    Q_INVOKABLE QFont labelFontForNode(bool isSectionHeader, int level);
    Q_INVOKABLE QFont previewFontForNode(double scaledFontSize);

    // --- Fonts of views and dialogs (N x scale) -------------------------
    Q_INVOKABLE QFont compactHeaderFontForView();
    Q_INVOKABLE QFont compactSectionHeaderFontForList(int adjustSize);
    Q_INVOKABLE QFont compactSectionHeaderFontForList();
    Q_INVOKABLE QFont headerFontForPopOver();
    Q_INVOKABLE QFont headerFontForDialog();
    Q_INVOKABLE QFont sectionHeaderFontForDialog();
    Q_INVOKABLE QFont tabFontForDialog();
    Q_INVOKABLE QFont segmentedButtonFontForDialog();
    Q_INVOKABLE QFont buttonFontForDialog();
    Q_INVOKABLE QFont selectionListFontForDialog();
    Q_INVOKABLE QFont labelFontForDialog();
    Q_INVOKABLE QFont sublabelFontForDialog();
    Q_INVOKABLE QFont singleLineLabelFontForDialog();
    Q_INVOKABLE QFont gridLabelFontForDialog();
    Q_INVOKABLE QFont infoLabelFontForDialog();
    Q_INVOKABLE QFont chartLabelFontForDialog();
    Q_INVOKABLE QFont listLabelFontForDialog();
    Q_INVOKABLE QFont listSublabelFontForDialog();

    // --- Fixed colours ---------------------------------------------------
    Q_INVOKABLE QColor uiShadeBackgroundForOverlayColor() const;
    Q_INVOKABLE QColor uiShadeBackgroundForInspectorOverlayColor() const;
    Q_INVOKABLE QColor uiLightTableBackgroundColor() const;
    Q_INVOKABLE QColor uiLightTableHeaderBackgroundColor() const;
    Q_INVOKABLE QColor uiDarkTableBackgroundColor() const;
    Q_INVOKABLE QColor uiDarkTableHeaderBackgroundColor() const;
    Q_INVOKABLE QColor uiDarkTableHeaderTextColor() const;
    Q_INVOKABLE QString uiFlagAsImportantBackgroundColor() const;
    Q_INVOKABLE QString uiFlagAsUrgentBackgroundColor() const;
    Q_INVOKABLE QString uiFlagAsSharedBackgroundColor() const;
    Q_INVOKABLE QString uiFloatingActionButtonColor() const;
    Q_INVOKABLE QString uiFloatingActionButtonPressedColor() const;
    Q_INVOKABLE QString uiFloatingActionButtonLightColor() const;
    Q_INVOKABLE QColor uiSelectionColor() const;
    Q_INVOKABLE QColor uiSettingsBackgroundTopLevelColor(bool wideLayoutMode) const;
    Q_INVOKABLE QColor uiSettingsBackgroundSecondLevelColor(bool wideLayoutMode) const;
    Q_INVOKABLE QColor addAlphaToColor(QColor color, int alpha) const;

    // --- Readable colours (WCAG relative luminance) -----------------------
    // The contrast ratio of two opaque colours, 1 to 21.
    Q_INVOKABLE static double contrastRatio(const QColor &a, const QColor &b);
    // Whether white reads better on the colour than black.
    Q_INVOKABLE static bool isDarkColor(const QColor &color);
    // The foreground as it is where it reaches `minimum` against the
    // background (4.5 for text, 3 for lines and marks); otherwise moved
    // towards black or white, whichever side reads better, just far enough.
    // A translucent foreground is taken as drawn over the background.
    Q_INVOKABLE static QColor readableOn(const QColor &foreground, const QColor &background, double minimum = 4.5);

    // --- Colour markers (index 0 none to 9) ------------------------------
    Q_INVOKABLE QString markerColorCodeForIndex(int colorIndex) const;
    Q_INVOKABLE QColor barColorForIndex(int colorIndex, bool enableAlpha) const;
    Q_INVOKABLE QColor barColorForIndex(int colorIndex) const;
    Q_INVOKABLE QColor backgroundColorForIndex(int colorIndex, bool enableAlpha) const;
    Q_INVOKABLE QColor backgroundColorForIndex(int colorIndex) const;
    Q_INVOKABLE QColor markerColorForIndex(int colorIndex, bool enableAlpha) const;
    Q_INVOKABLE QColor markerColorForIndex(int colorIndex) const;
    Q_INVOKABLE bool lightTextOnDarkBackgroundForIndex(int colorIndex) const;
    Q_INVOKABLE QColor textColorForIndex(int colorIndex) const;
    // Background of a kanban lane by its colour id: 0 none, 1 to 8 pale
    // tints of the marker colours, 9 the backlog and "Add List".
    Q_INVOKABLE QColor laneColorForIndex(int colorIndex) const;

signals:
    void uiFeatureRenderStyleChanged();
    void lightFontChanged();

private:
    // A font of the family and style, with the pixel size (6 at least).
    QFont fontWithStyle(const QString &family, const QString &style, int pixelSize, int pointSize = 13);
    // The pixel size N x scale, truncated.
    static int scaled(double n);

    QFontDatabase _fontDatabase;
    int _accessibleCount = 0;
};

// Provider of the QML singleton "com.plomvander.XATheme" 1.0: a new theme
// object, without parent, for every engine that asks.
QObject *xaThemeSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
