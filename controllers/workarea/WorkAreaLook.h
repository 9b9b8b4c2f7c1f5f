// The work area's looks: the zoom with its per-style memory and the node
// geometry derived from it, the dashboard column and grouping styles, the
// node look (border, text colour, colour marker), the task style (preview
// lines), the inspector's look and the work-area background. The work area
// owns one; the layouts, the boards and the node code read the geometry
// and the node look here, and the work area's members of the same names
// forward to it (WorkAreaLookForwarders.cpp).
#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

#include "controllers/workarea/AIActionMapWidget.h"

class WorkAreaLook
{
public:
    // Node geometry of the current zoom, in device-independent pixels.
    struct NodeGeometry {
        int itemWidth = 300;
        int itemHeight = 40;
        int itemSpacingX = 40;
        int itemSpacingY = 20;
        int itemIndent = 18;
        int itemGap = 4;
        int treeSpacing = 32;
        int wbsSpacingY = 20;
        int kanbanSwimLaneWidth = 280;
        int kanbanSwimLaneSpacing = 12;
        int kanbanCardSpacing = 6;
        int kanbanCardInset = 8;
    };

    // tinyScreen: the diagrams and the matrix start at a smaller zoom.
    WorkAreaLook(AIActionMapWidget *area, bool tinyScreen);

    // The view style shown (setMapStyle: with its zoom and node looks).
    AIActionMapWidget::XA_MapStyles mapStyle() const { return _mapStyle; }
    void setMapStyleValue(AIActionMapWidget::XA_MapStyles style) { _mapStyle = style; }
    // The phone layout's smaller indents and bar looks (off on the desktop).
    bool runsOnTinyScreen() const { return _runsOnTinyScreen; }
    void setRunsOnTinyScreen(bool tiny) { _runsOnTinyScreen = tiny; }

    const NodeGeometry &geometry() const { return _geometry; }
    // The geometry in the order width, height, spacing x, spacing y,
    // indent, gap, tree spacing, WBS row gap, lane width, lane spacing,
    // card spacing, card inset.
    QVector<int> geometryValues() const;

    // --- View style and zoom ----------------------------------------------------------
    void setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings);
    void setScaleFactor(double factor, bool setNeedsReload);
    double scaleFactor() const { return _scaleFactor; }
    // A requested zoom below it falls back to the style's remembered zoom.
    double minimumScale() const { return _minimumScale; }
    double rememberedScale(AIActionMapWidget::XA_MapStyles style) const { return _scaleForStyle.value(style, 1.0); }
    static double scaleFactorForColumnStyle(int columnStyle);
    int columnsForColumnStyle(int style) const;
    int columnStyle() const { return _columnStyle; }
    void setColumnStyle(int style) { _columnStyle = style; }
    void applyColumnStyleWithScaling(int style, bool reload);
    int groupingStyle() const { return _groupingStyle; }
    // The grouping the next load of a list uses, for a list being opened:
    // neither stored as a list's choice nor followed by a reload.
    void presetGroupingStyle(int style) { _groupingStyle = style; }
    void applyGroupingStyle(int style);

    // --- Node look and task style -----------------------------------------------------
    int nodeStyle() const { return _nodeStyle; }
    void setNodeStyle(int style);
    int colorMarkerStyle() const { return _colorMarkerStyle; }
    void setColorMarkerStyle(int style) { _colorMarkerStyle = style; }
    int textColorStyle() const { return _textColorStyle; }
    void setTextColorStyle(int style) { _textColorStyle = style; }
    int itemGap() const { return _geometry.itemGap; }
    void loadNodeUIStyle(AIActionMapWidget::XA_MapStyles mapstyle);
    int numberOfPreviewLines() const { return _numberOfPreviewLines; }
    void setNumberOfPreviewLines(int lines);
    // The task-style picker's row of the preview lines (0 single line,
    // 1 compact, 2 expanded).
    int taskStylePickerSelection() const;
    static int defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyles style);
    static bool showPreviewOnLoadForMapStyle(AIActionMapWidget::XA_MapStyles style);
    void loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyles style);

    // --- Inspector look ---------------------------------------------------------------
    void loadInspectorUIStyle();
    void loadInspectorUIBackgroundStyle();
    static int onStartupShowTaskInspectorStyle();
    void initInspector();
    // Theme defaults of the inspector's look (0 each) and the theme name.
    int inspectorUiStyle() const { return _themeInspectorStyle; }
    int inspectorUiBackgroundStyle() const { return _themeInspectorBackground; }
    QString uiTheme() const { return _uiTheme; }

    // --- Work-area background ---------------------------------------------------------
    // -1 nothing chosen yet, 0 colour, 1 gradient, 2 image
    int backgroundStyle() const { return _backgroundStyle; }
    QColor backgroundColor() const { return _backgroundColor; }
    QString backgroundImagePath() const { return _backgroundImagePath; }
    bool backgroundImageRepeats() const { return _backgroundImageRepeats; }
    void setBackgroundColor(QColor colour);
    void setBackgroundGradient(QColor first, QColor second);
    void setBackgroundFromIntegratedImage(const QString &title);
    void setBackgroundImage(const QString &imagePath, bool repeats);
    // Shows the kept background again (a new scene).
    void applyStoredBackground();

private:
    AIActionMapWidget *const _w;
    AIActionMapWidget::XA_MapStyles _mapStyle = AIActionMapWidget::XA_MapStyle_LRDiagram;
    bool _runsOnTinyScreen = false;
    NodeGeometry _geometry;
    QHash<int, double> _scaleForStyle;
    double _scaleFactor = 1.0;
    double _minimumScale = 0.25;
    int _numberOfPreviewLines = 0;
    int _groupingStyle = 0;
    int _columnStyle = 1;
    int _nodeStyle = 0;
    int _colorMarkerStyle = 0;
    int _textColorStyle = 0;
    int _themeInspectorStyle = 0;
    int _themeInspectorBackground = 0;
    QString _uiTheme;
    // the work-area background, kept so a new scene shows it again
    int _backgroundStyle = -1;
    QColor _backgroundColor;
    QColor _backgroundGradientFirst;
    QColor _backgroundGradientSecond;
    QString _backgroundImagePath;
    bool _backgroundImageRepeats = false;
};
