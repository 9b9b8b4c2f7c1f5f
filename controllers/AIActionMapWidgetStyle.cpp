// View style state: style, zoom and the node geometry derived from it.
#include "controllers/AIActionMapWidget.h"

#include <QItemSelectionModel>
#include <QSettings>
#include <QTimer>
#include <cmath>

#include "core/AppGlobals.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// Columns and zoom come from the same style number: this picks the zoom and columnsForColumnStyle
// the count. Style 5 gives three columns at 0.5, style 3 two at 0.8, style 4 two at full size.
double AIActionMapWidget::scaleFactorForColumnStyle(int columnStyle)
{
    switch (columnStyle) {
    case 2: case 5: return 0.5;
    case 3: case 6: return 0.8;
    default: return 1.0;
    }
}

int AIActionMapWidget::columnsForColumnStyle(int style) const
{
    // -1 means the style now in force. Numbers outside 2 to 7 end up as one column.
    if (style == -1)
        style = _columnStyle;
    if (style >= 2 && style <= 4)
        return 2;
    if (style >= 5 && style <= 7)
        return 3;
    return 1;
}

void AIActionMapWidget::applyColumnStyleWithScaling(int style, bool reload)
{
    // Stored before the scale is set, because with reload true setScaleFactor redraws at once and
    // must already find the new column count.
    _columnStyle = style;
    setScaleFactor(scaleFactorForColumnStyle(style), reload);
}

void AIActionMapWidget::setNodeStyle(int style)
{
    _nodeStyle = style;
    _itemGap = style == 1 ? 0 : int(_scaleFactor * 4);
}

QVector<int> AIActionMapWidget::geometry() const
{
    // The values carry no names, so a reader picks them by position: changing this order or
    // inserting a value shifts what each reader gets.
    return {_itemWidth, _itemHeight, _itemSpacingX, _itemSpacingY, _itemIndent, _itemGap, _treeSpacing,
            _wbsSpacingY, _kanbanSwimLaneWidth, _kanbanSwimLaneSpacing, _kanbanCardSpacing, _kanbanCardInset};
}

void AIActionMapWidget::setScaleFactor(double factor, bool setNeedsReload)
{
    _scaleFactor = factor;
    const double px = pixelScaleFactor();
    const double s = factor * px;
    // Lower bound for the spacings, so that strongly zoomed-out nodes don't touch. At factor 0.1
    // and pixel scale 1, _itemSpacingY would be 2 and is raised to 4.
    const int min4 = int(4 * px);
    // Sizes are rounded down to whole pixels: factor 0.8 at pixel scale 1 gives nodes of 240 by
    // 32.
    _itemWidth = int(std::floor(300 * s));
    _itemHeight = int(std::floor(40 * s));
    _itemSpacingX = qMax(int(std::floor(40 * s)), min4);
    _itemSpacingY = qMax(int(std::floor(20 * s)), min4);
    _itemIndent = int(std::floor((_runsOnTinyScreen ? 16 : 18) * s));
    _itemGap = _nodeStyle == 1 ? 0 : int(std::floor(4 * s));
    _treeSpacing = qMax(int(std::floor(32 * s)), min4);
    _wbsSpacingY = qMax(int(std::floor(20 * s)), min4);
    // The kanban sizes follow the pixel scale alone, so zooming leaves lane width and card spacing
    // unchanged.
    _kanbanSwimLaneWidth = int(std::floor(280 * px));
    _kanbanSwimLaneSpacing = int(std::floor(12 * px));
    _kanbanCardSpacing = int(std::floor(6 * px));
    _kanbanCardInset = int(std::floor(8 * px));
    // Remembers the zoom for the next visit to this style. The dashboard is left out because
    // setMapStyle derives its zoom from the column style.
    if (_mapStyle != XA_MapStyle_Dashboard)
        _scaleForStyle.insert(_mapStyle, factor);
    if (setNeedsReload)
        reload(true);
    emit scaleFactorChanged(factor);
}

void AIActionMapWidget::setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings)
{
    if (style != _mapStyle) {
        // The selection is cleared while _mapStyle still holds the old style, so slots called
        // directly by these signals run against the view being left.
        if (_selectionModel) {
            _selectionModel->clearCurrentIndex();
            _selectionModel->clearSelection();
        }
        _lastSelectedUID.clear();
        _kanbanLastSelectionUID.clear();
        _kanbanLastSelectionLaneUID.clear();
        if (!_startupPrepIsRunning && isTaskInspectorVisible())
            setTaskInspectorSelectionCount(0, _readOnlyMode);
        // Must be set before setScaleFactor below, which files the zoom under _mapStyle; otherwise
        // the new view's zoom would overwrite the old view's.
        _mapStyle = style;
    }
    // A style in the range 0 to 6 without a remembered zoom starts at 1.0; a number outside it
    // borrows the zoom of the tree.
    double zoom;
    if (style == XA_MapStyle_Dashboard)
        zoom = scaleFactorForColumnStyle(_columnStyle);
    else if (int(style) < 0 || int(style) > 6)
        zoom = _scaleForStyle.value(XA_MapStyle_Tree, 1.0);
    else
        zoom = _scaleForStyle.value(style, 1.0);
    setScaleFactor(zoom, false);
    if (autoLoadPreviewSettings) {
        QSettings settings;
        const QString key = QStringLiteral("numberOfPreviewLinesForMapStyle%1").arg(int(style));
        // A style with no saved value keeps the line count of the view before it.
        if (settings.contains(key))
            setNumberOfPreviewLines(settings.value(key).toInt());
    }
}

void AIActionMapWidget::setNumberOfPreviewLines(int lines)
{
    _numberOfPreviewLines = lines;
    setQmlProperty(QStringLiteral("mapExtRibbonBar"), "taskStyle", taskStylePickerSelection());
}

int AIActionMapWidget::taskStylePickerSelection() const
{
    // For example, -1 lines gives entry 0, no lines entry 1 and three lines entry 2.
    return _numberOfPreviewLines < 0 ? 0 : (_numberOfPreviewLines == 0 ? 1 : 2);
}

void AIActionMapWidget::applyGroupingStyle(int style)
{
    const QString uid = currentModelUID();
    // Only lists whose uid starts with these 15 characters have their grouping saved, one setting
    // per uid; for other lists it changes just the current state.
    if (uid.left(15) == QLatin1String("INTERNAL REVIEW")) {
        QSettings settings;
        settings.setValue(QStringLiteral("defaultGroupingStyleFor") + uid, style);
    }
    _groupingStyle = style;
    emit taskListSettingsChanged();
}

// Switches to a view style; a scale below the smallest allowed one (-1)
// asks for the style's remembered zoom. The view redraws 50 ms later.
static void switchView(AIActionMapWidget *map, AIActionMapWidget::XA_MapStyles style, double scale,
                       double minimum, QTimer *timer)
{
    // Comes first because it applies the style's remembered zoom; an explicit scale then replaces
    // that and is remembered in turn.
    map->setMapStyle(style, true);
    if (scale >= minimum)
        map->setScaleFactor(scale, false);
    // Starting a running timer restarts its wait, so several quick switches don't each cause a
    // redraw.
    timer->start(50);
}

void AIActionMapWidget::viewAsList(double scale)
{
    switchView(this, XA_MapStyle_Tree, scale, _minimumScale, _reloadTimer);
}

void AIActionMapWidget::viewAsKanban(double scale)
{
    switchView(this, XA_MapStyle_KANBAN, scale, _minimumScale, _reloadTimer);
}

void AIActionMapWidget::viewAsMindMap(double scale)
{
    switchView(this, XA_MapStyle_LRDiagram, scale, _minimumScale, _reloadTimer);
}

void AIActionMapWidget::viewAsWBS(double scale)
{
    switchView(this, XA_MapStyle_WBS, scale, _minimumScale, _reloadTimer);
}
