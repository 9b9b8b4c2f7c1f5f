// View style state: style, zoom and the node geometry derived from it.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QSettings>
#include <QTimer>
#include <cmath>

#include "core/AppGlobals.h"
#include "core/XAIntegratedWallpapers.h"
#include "core/XASharedSettings.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "sync/XAPrivateCloudSyncController.h"

// Pairs with columnsForColumnStyle: 2 to 4 are two columns at 0.5, 0.8 and full size, and 5 to 7
// are three columns at the same sizes. Other values give full size.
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
    // -1 asks for the current style. Styles outside 2 to 7 count as one column.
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
    // Stored first, because setScaleFactor may reload the view, which should find the new style.
    _columnStyle = style;
    setScaleFactor(scaleFactorForColumnStyle(style), reload);
}

void AIActionMapWidget::setNodeStyle(int style)
{
    _nodeStyle = style;
    // Nodes of style 1 touch each other. The gap depends on the zoom, so setScaleFactor works it
    // out again when that changes.
    _itemGap = style == 1 ? 0 : int(_scaleFactor * 4);
}

QVector<int> AIActionMapWidget::geometry() const
{
    // The values are told apart by position alone, so a new one belongs at the end and the order
    // must stay.
    return {_itemWidth, _itemHeight, _itemSpacingX, _itemSpacingY, _itemIndent, _itemGap, _treeSpacing,
            _wbsSpacingY, _kanbanSwimLaneWidth, _kanbanSwimLaneSpacing, _kanbanCardSpacing, _kanbanCardInset};
}

// Derives the node geometry from the zoom and the pixel scale. At zoom 0.5 and pixel scale 1 a
// node is 150 by 20, with spacings of 20 and 10. Sizes are rounded down to whole pixels.
void AIActionMapWidget::setScaleFactor(double factor, bool setNeedsReload)
{
    _scaleFactor = factor;
    const double px = pixelScaleFactor();
    const double s = factor * px;
    // Lower bound for the spacings, four pixels before pixel scaling. At zoom 0.1 the vertical
    // spacing would be 2 and is raised to 4, so that nodes do not run into each other.
    const int min4 = int(4 * px);
    _itemWidth = int(std::floor(300 * s));
    _itemHeight = int(std::floor(40 * s));
    _itemSpacingX = qMax(int(std::floor(40 * s)), min4);
    _itemSpacingY = qMax(int(std::floor(20 * s)), min4);
    _itemIndent = int(std::floor((_runsOnTinyScreen ? 16 : 18) * s));
    _itemGap = _nodeStyle == 1 ? 0 : int(std::floor(4 * s));
    _treeSpacing = qMax(int(std::floor(32 * s)), min4);
    _wbsSpacingY = qMax(int(std::floor(20 * s)), min4);
    // The kanban sizes leave out the zoom and follow the pixel scale alone, so lanes keep their
    // width at any zoom.
    _kanbanSwimLaneWidth = int(std::floor(280 * px));
    _kanbanSwimLaneSpacing = int(std::floor(12 * px));
    _kanbanCardSpacing = int(std::floor(6 * px));
    _kanbanCardInset = int(std::floor(8 * px));
    // Remembers the zoom for each view style. The dashboard is left out because setMapStyle
    // derives its zoom from the column style.
    if (_mapStyle != XA_MapStyle_Dashboard)
        _scaleForStyle.insert(_mapStyle, factor);
    if (setNeedsReload)
        reload(true);
    // Sent last, so listeners find the new geometry in place and, if asked for, the reload
    // started.
    emit scaleFactorChanged(factor);
}

void AIActionMapWidget::setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings)
{
    // The selection belongs to the view being left, so it is dropped when the style really
    // changes. Setting the same style again keeps it, but still applies the zoom and the preview
    // options below.
    if (style != _mapStyle) {
        if (_selectionModel) {
            _selectionModel->clearCurrentIndex();
            _selectionModel->clearSelection();
        }
        _lastSelectedUID.clear();
        _kanbanLastSelectionUID.clear();
        _kanbanLastSelectionLaneUID.clear();
        if (!_startupPrepIsRunning && isTaskInspectorVisible())
            setTaskInspectorSelectionCount(0, _readOnlyMode);
        // Must come before setScaleFactor, which stores the zoom under _mapStyle; otherwise the
        // new view's zoom would replace the one remembered for the old view.
        _mapStyle = style;
    }
    double zoom;
    // Values outside 0 to 6 start with the zoom of the tree view. A style without a stored zoom
    // starts at 1.0.
    if (style == XA_MapStyle_Dashboard)
        zoom = scaleFactorForColumnStyle(_columnStyle);
    else if (int(style) < 0 || int(style) > 6)
        zoom = _scaleForStyle.value(XA_MapStyle_Tree, 1.0);
    else
        zoom = _scaleForStyle.value(style, 1.0);
    // Does not reload: a caller that wants the new style on screen has to do that itself.
    setScaleFactor(zoom, false);
    if (autoLoadPreviewSettings)
        loadNodeStyleOptionsForMapStyle(style);
}

void AIActionMapWidget::setNumberOfPreviewLines(int lines)
{
    _numberOfPreviewLines = lines;
    updateRibbonTaskStyleIcon();
}

int AIActionMapWidget::taskStylePickerSelection() const
{
    // A negative number of lines gives entry 0, no lines entry 1 and one or more lines entry 2; so
    // -1 gives 0 and 3 gives 2.
    return _numberOfPreviewLines < 0 ? 0 : (_numberOfPreviewLines == 0 ? 1 : 2);
}

void AIActionMapWidget::applyGroupingStyle(int style)
{
    const QString uid = currentModelUID();
    // Review lists keep their grouping in the settings, under a key that ends in the list's uid.
    // For other lists this method changes just the member and sends the signal. The comparison can
    // match only while the prefix is exactly 15 characters long.
    if (uid.left(15) == SpecialList::ReviewPrefix) {
        QSettings settings;
        settings.setValue(QStringLiteral("defaultGroupingStyleFor") + uid, style);
    }
    _groupingStyle = style;
    emit taskListSettingsChanged();
}

// --- Looks of the nodes, the inspector and the ribbon -----------------------

namespace {
// The border, text colour and colour marker keys of a view style.
struct NodeLookKeys {
    // These point to string literals, which live as long as the program, so the struct can be
    // copied and returned freely.
    const char *border;
    const char *text;
    const char *marker;
};

NodeLookKeys nodeLookKeys(int style)
{
    switch (style) {
    case AIActionMapWidget::XA_MapStyle_KANBAN:
        return {"kanbanNodeBorderStyle", "kanbanTextColorStyle", "kanbanViewNodeColorMarkerStyle"};
    case AIActionMapWidget::XA_MapStyle_WBS:
        return {"wbsNodeBorderStyle", "wbsTextColorStyle", "wbsViewNodeColorMarkerStyle"};
    case AIActionMapWidget::XA_MapStyle_LRDiagram:
        return {"lrDiagramNodeBorderStyle", "lrDiagramTextColorStyle", "lrDiagramViewNodeColorMarkerStyle"};
    // Styles without keys of their own, the tree and the dashboard among them, share those of the
    // task view.
    default:
        return {"taskViewNodeBorderStyle", "taskViewTextColorStyle", "taskViewNodeColorMarkerStyle"};
    }
}

// The task style and preview keys of the styles that have them (0, 1, 2, 4).
struct PreviewKeys {
    const char *nodeStyle;
    int loadDefault;       // default when the view loads its style
    // The setting under this key is 1 for showing the preview and 2 for following the last
    // selection, kept under lastSelection; other values mean no preview.
    const char *showOnLoad;
    int showOnLoadDefault;
    const char *lastSelection;
    int lastSelectionDefault;
};

// Returns false for a style without preview settings and then leaves keys unset, so callers must
// check the result before they read it.
bool previewKeys(int style, PreviewKeys *keys)
{
    switch (style) {
    case AIActionMapWidget::XA_MapStyle_LRDiagram:
        *keys = {"lrDiagramViewNodeStyle", 0, "displayLRDiagramShowPreviewOnLoad", 0,
                 "displayLRDiagramShowPreviewLastSelection", 0};
        return true;
    case AIActionMapWidget::XA_MapStyle_WBS:
        *keys = {"wbsViewNodeStyle", 1, "displayWBSShowPreviewOnLoad", 1, "displayWBSShowPreviewLastSelection", 1};
        return true;
    case AIActionMapWidget::XA_MapStyle_Tree:
        *keys = {"taskViewNodeStyle", 0, "displayTaskShowPreviewOnLoad", 1, "displayTaskShowPreviewLastSelection", 1};
        return true;
    case AIActionMapWidget::XA_MapStyle_KANBAN:
        *keys = {"kanbanViewNodeStyle", 1, "displayKanbanShowPreviewOnLoad", 1,
                 "displayKanbanShowPreviewLastSelection", 1};
        return true;
    default:
        return false;
    }
}
} // namespace

void AIActionMapWidget::loadNodeUIStyle(XA_MapStyles mapstyle)
{
    const NodeLookKeys keys = nodeLookKeys(int(mapstyle));
    XASharedSettings settings;
    // Style 1 is the transparent one, which also gets no gap between nodes. A border that was not
    // stored counts as 0.
    const int border = settings->value(QLatin1String(keys.border), 0).toInt();
    // Only transparent nodes take the text colour of the settings: the
    // others draw on their own light background.
    const int text = border == 1 ? settings->value(QLatin1String(keys.text), 1).toInt() : 1;
    const int marker = settings->value(QLatin1String(keys.marker), 1).toInt();
    _nodeStyle = border;
    _itemGap = border == 1 ? 0 : int(_scaleFactor * 4);
    _textColorStyle = text;
    _colorMarkerStyle = marker;
}

void AIActionMapWidget::loadInspectorUIStyle()
{
    // Does nothing during startup, so the style has to be loaded again once that is over.
    if (_startupPrepIsRunning)
        return;
    const int s = XASharedSettings()->value(QStringLiteral("itemInspectorUIStyle"), 0).toInt();
    // Style 5 is dark everywhere, style 2 is dark except on tiny screens.
    const bool dark = s == 5 || (s == 2 && !_runsOnTinyScreen);
    if (_sceneRoot)
        _sceneRoot->setProperty("inspectorDarkUIStyle", dark);
    // The picker setting is passed back as it is, so that changing the style does not alter it.
    if (_taskPanel)
        _taskPanel->setStyle(dark, _taskPanel->useInPlacePickers());
}

void AIActionMapWidget::loadInspectorUIBackgroundStyle()
{
    const int s = XASharedSettings()->value(QStringLiteral("itemInspectorUIStyle"), 0).toInt();
    int solid = 0;
    // A tiny screen is tested first and gives 1 whatever the setting, so style 3 gives 2 on larger
    // screens only.
    if (_runsOnTinyScreen || s == 4 || s == 5)
        solid = 1;
    else if (s == 3)
        solid = 2;
    if (_sceneRoot)
        _sceneRoot->setProperty("inspectorSolidBackgroundColor_", solid);
}

int AIActionMapWidget::onStartupShowTaskInspectorStyle()
{
    return QSettings().value(QStringLiteral("itemUIShowInspectorOnStartup"), 1).toInt();
}

void AIActionMapWidget::initInspector()
{
    QSettings settings;
    const int onStart = onStartupShowTaskInspectorStyle();
    // 0 and 1 force the inspector closed or open by overwriting its remembered state. Another
    // value leaves that state alone, so the inspector comes back as it was. The sidebar call below
    // reads the same key and so has to come after this.
    if (onStart == 0 || onStart == 1)
        settings.setValue(QStringLiteral("SideBarInspectorVisible"), onStart);
    loadInspectorUIBackgroundStyle();
    loadInspectorUIStyle();
    if (_sceneRoot)
        callQml(_sceneRoot, "initSideBarRight",
                {settings.value(QStringLiteral("SideBarInspectorVisible"), false)});
}


int AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys))
        return 0;
    const int v = QSettings().value(QLatin1String(keys.nodeStyle), 0).toInt();
    // -2 means "keep what the view shows", which is no number of lines, so it becomes 0 here.
    // loadNodeStyleOptionsForMapStyle reads the same key but leaves the view unchanged for -2.
    return v == -2 ? 0 : v;
}

bool AIActionMapWidget::showPreviewOnLoadForMapStyle(XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys))
        return false;
    QSettings settings;
    const int v = settings.value(QLatin1String(keys.showOnLoad), keys.showOnLoadDefault).toInt();
    if (v == 1)
        return true;
    // Follows the last choice made in this view, with a default that depends on the style: off for
    // the left-right diagram, on for the other three.
    if (v == 2)
        return settings.value(QLatin1String(keys.lastSelection), keys.lastSelectionDefault).toInt() == 1;
    return false;
}

void AIActionMapWidget::loadNodeStyleOptionsForMapStyle(XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys)) {
        // Styles without preview settings show no preview lines; otherwise the number from the
        // view before would stay.
        setNumberOfPreviewLines(0);
        return;
    }
    const int v = QSettings().value(QLatin1String(keys.nodeStyle), keys.loadDefault).toInt();
    if (v == -2)
        return;   // keep what the view shows
    setNumberOfPreviewLines(v);
}

// --- Work-area background -------------------------------------------------

void AIActionMapWidget::setBackgroundColor(QColor colour)
{
    // The choice is kept in members as well as sent to QML, so that applyStoredBackground can
    // repeat it once the scene exists.
    _backgroundStyle = 0;
    _backgroundColor = colour;
    setQmlProperty(QStringLiteral("mapBackground"), "backgroundStyle", 0);
    setQmlProperty(QStringLiteral("contentAreaBackgroundColor"), "color", colour);
}

void AIActionMapWidget::setBackgroundGradient(QColor first, QColor second)
{
    _backgroundStyle = 1;
    _backgroundGradientFirst = first;
    _backgroundGradientSecond = second;
    setQmlProperty(QStringLiteral("mapBackground"), "backgroundStyle", 1);
    // The area around the map has a single colour and takes the first one of the gradient.
    setQmlProperty(QStringLiteral("contentAreaBackgroundColor"), "color", first);
}

void AIActionMapWidget::setBackgroundFromIntegratedImage(QString title)
{
    const XAIntegratedWallpapers::Wallpaper w = XAIntegratedWallpapers::forTitle(title);
    setBackgroundImage(w.url, w.repeats);
}

void AIActionMapWidget::setBackgroundImage(QString imagePath, bool repeats)
{
    // An empty path takes the picture away and goes back to the plain style 0.
    _backgroundStyle = imagePath.isEmpty() ? 0 : 2;
    _backgroundImagePath = imagePath;
    _backgroundImageRepeats = repeats;
    // Before the scene is built there is no item to set; the members above then hold the picture
    // until applyStoredBackground runs.
    if (QQuickItem *bg = _mapBackground.data()) {
        bg->setProperty("backgroundStyle", _backgroundStyle);
        bg->setProperty("backgroundImage", imagePath);
        bg->setProperty("backgroundRepeat", repeats);
        // What texts and lines drawn straight on the picture are read against.
        bg->setProperty("backgroundImageColor", imagePath.isEmpty() ? QColor(Qt::transparent)
                                                                    : XAIntegratedWallpapers::meanColour(imagePath));
    }
}

void AIActionMapWidget::applyStoredBackground()
{
    // A background chosen before the scene existed shows once it is built.
    switch (_backgroundStyle) {
    // The setters write the same members that are passed in here. That works because they take
    // their arguments by value, so keep it that way.
    case 2: setBackgroundImage(_backgroundImagePath, _backgroundImageRepeats); break;
    case 1: setBackgroundGradient(_backgroundGradientFirst, _backgroundGradientSecond); break;
    case 0:
        // An invalid colour means that none was chosen, and the scene keeps its own.
        if (_backgroundColor.isValid())
            setBackgroundColor(_backgroundColor);
        break;
    default: break;   // nothing chosen yet
    }
}
