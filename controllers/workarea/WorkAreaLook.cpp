// The work area's looks: view style state, zoom and the node geometry
// derived from it, node and inspector looks, task style, background.
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QSettings>
#include <cmath>

#include "core/AppGlobals.h"
#include "core/XAIntegratedWallpapers.h"
#include "core/XASharedSettings.h"

// Turns a zoom factor, a view style and stored settings into the sizes and flags the work area
// draws with. Zoom becomes geometry in setScaleFactor: setMapStyle and applyColumnStyleWithScaling
// both end there, and it notes the factor in _scaleForStyle, where setMapStyle finds it when the
// style is shown again. Node looks and preview lines are read through key tables picked by view
// style. The background setters keep their arguments besides passing them to QML, so that
// applyStoredBackground can replay them on a new scene.
WorkAreaLook::WorkAreaLook(AIActionMapWidget *area, bool tinyScreen)
    : _w(area)
{
    // The tinyScreen argument only picks these starting zooms; _runsOnTinyScreen stays false until
    // its own setter is called.
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_Tree, 1.0);
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_LRDiagram, tinyScreen ? 0.5 : 0.8);
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_WBS, tinyScreen ? 0.5 : 0.8);
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_KANBAN, 1.0);
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_Eisenhower, tinyScreen ? 0.8 : 1.0);
    _scaleForStyle.insert(AIActionMapWidget::XA_MapStyle_Gantt, 1.0);
}

// A column style carries both a column count and a zoom: 2 to 4 are two columns at 0.5, 0.8 and
// 1.0, and 5 to 7 are three columns at the same zooms.
double WorkAreaLook::scaleFactorForColumnStyle(int columnStyle)
{
    switch (columnStyle) {
    case 2: case 5: return 0.5;
    case 3: case 6: return 0.8;
    default: return 1.0;
    }
}

// -1 asks for the current column style. Values outside 2 to 7 count as one column.
int WorkAreaLook::columnsForColumnStyle(int style) const
{
    if (style == -1)
        style = _columnStyle;
    if (style >= 2 && style <= 4)
        return 2;
    if (style >= 5 && style <= 7)
        return 3;
    return 1;
}

void WorkAreaLook::applyColumnStyleWithScaling(int style, bool reload)
{
    // Set before the zoom, because setScaleFactor may reload and emits a signal, and whoever reads
    // columnStyle() then must get the new value.
    _columnStyle = style;
    setScaleFactor(scaleFactorForColumnStyle(style), reload);
}

void WorkAreaLook::setNodeStyle(int style)
{
    _nodeStyle = style;
    // Nodes of style 1 touch each other. For the others the gap is cut to whole pixels: zoom 0.8
    // gives 3.2, so 3.
    _geometry.itemGap = style == 1 ? 0 : int(_scaleFactor * 4);
}

QVector<int> WorkAreaLook::geometryValues() const
{
    const NodeGeometry &g = _geometry;
    // The values carry no names, so a reader can go only by position; reordering them breaks
    // readers without a compile error.
    return {g.itemWidth, g.itemHeight, g.itemSpacingX, g.itemSpacingY, g.itemIndent, g.itemGap, g.treeSpacing,
            g.wbsSpacingY, g.kanbanSwimLaneWidth, g.kanbanSwimLaneSpacing, g.kanbanCardSpacing, g.kanbanCardInset};
}

// The factor is taken as given, not held to minimumScale(). With 0.8 and a pixel scale of 1, a
// node is 240 by 32, the indent 14 (from 14.4) and the tree spacing 25 (from 25.6).
void WorkAreaLook::setScaleFactor(double factor, bool setNeedsReload)
{
    _scaleFactor = factor;
    const double px = pixelScaleFactor();
    const double s = factor * px;
    // Lower bound for the spacings, so that they don't shrink to nothing at small zooms: at 0.1
    // and pixel scale 1, itemSpacingY would be 2 and becomes 4. Width, height, indent and gap have
    // no such bound.
    const int min4 = int(4 * px);
    NodeGeometry &g = _geometry;
    g.itemWidth = int(std::floor(300 * s));
    g.itemHeight = int(std::floor(40 * s));
    g.itemSpacingX = qMax(int(std::floor(40 * s)), min4);
    g.itemSpacingY = qMax(int(std::floor(20 * s)), min4);
    g.itemIndent = int(std::floor((_runsOnTinyScreen ? 16 : 18) * s));
    g.itemGap = _nodeStyle == 1 ? 0 : int(std::floor(4 * s));
    g.treeSpacing = qMax(int(std::floor(32 * s)), min4);
    g.wbsSpacingY = qMax(int(std::floor(20 * s)), min4);
    // The board's measures follow the pixel scale alone, so lanes keep their width at every zoom.
    g.kanbanSwimLaneWidth = int(std::floor(280 * px));
    g.kanbanSwimLaneSpacing = int(std::floor(12 * px));
    g.kanbanCardSpacing = int(std::floor(6 * px));
    g.kanbanCardInset = int(std::floor(8 * px));
    // The dashboard's zoom comes from its column style in setMapStyle, so it isn't remembered
    // here.
    if (_mapStyle != AIActionMapWidget::XA_MapStyle_Dashboard)
        _scaleForStyle.insert(_mapStyle, factor);
    // Reloads only now that the whole geometry is set, since the layouts read it. The signal below
    // goes out even without a reload or a change of factor.
    if (setNeedsReload)
        _w->reload(true);
    emit _w->scaleFactorChanged(factor);
}

void WorkAreaLook::setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings)
{
    AIActionMapWidget *w = _w;
    // Only a real change of style drops the selection; a call with the current style still applies
    // the zoom and preview lines again.
    if (style != _mapStyle) {
        if (w->selectionModel()) {
            w->selectionModel()->clearCurrentIndex();
            w->selectionModel()->clearSelection();
        }
        w->selection()->setLastSelectedUID(QString());
        w->selection()->setKanbanLastSelectionUID(QString());
        w->selection()->setKanbanLastSelectionLaneUID(QString());
        if (!w->scene()->startupPrepIsRunning() && w->isTaskInspectorVisible())
            w->setTaskInspectorSelectionCount(0, w->readOnlyMode());
        // Must come before setScaleFactor below, which files the zoom under _mapStyle: otherwise
        // the new style's zoom would overwrite the remembered one of the style being left.
        _mapStyle = style;
    }
    // A view chosen while a search lists its hits replaces the one behind it.
    w->scene()->forgetStyleBehindSearch();
    double zoom;
    // The dashboard's zoom follows its columns. Other styles outside 0 to 6 borrow the tree's
    // zoom.
    if (style == AIActionMapWidget::XA_MapStyle_Dashboard)
        zoom = scaleFactorForColumnStyle(_columnStyle);
    else if (int(style) < 0 || int(style) > 6)
        zoom = _scaleForStyle.value(AIActionMapWidget::XA_MapStyle_Tree, 1.0);
    else
        zoom = _scaleForStyle.value(style, 1.0);
    // No reload from here: a caller that needs the nodes laid out anew has to start it.
    setScaleFactor(zoom, false);
    if (autoLoadPreviewSettings)
        loadNodeStyleOptionsForMapStyle(style);
}

void WorkAreaLook::setNumberOfPreviewLines(int lines)
{
    _numberOfPreviewLines = lines;
    _w->updateRibbonTaskStyleIcon();
}

int WorkAreaLook::taskStylePickerSelection() const
{
    // For example, -1 gives row 0, 0 gives row 1 and 3 gives row 2.
    return _numberOfPreviewLines < 0 ? 0 : (_numberOfPreviewLines == 0 ? 1 : 2);
}

void WorkAreaLook::applyGroupingStyle(int style)
{
    const QString uid = _w->currentModelUID();
    // Only lists whose uid starts with this prefix have their grouping stored, under a key that
    // ends in the full uid. For other lists it lives in _groupingStyle alone.
    if (uid.left(15) == SpecialList::ReviewPrefix) {
        QSettings settings;
        settings.setValue(QStringLiteral("defaultGroupingStyleFor") + uid, style);
    }
    _groupingStyle = style;
    emit _w->taskListSettingsChanged();
}

// --- Looks of the nodes, the inspector and the ribbon -----------------------

namespace {
// The border, text colour and colour marker keys of a view style.
struct NodeLookKeys {
    const char *border;
    const char *text;
    const char *marker;
};

// Styles without keys of their own share the task view's, so changing those settings alters all of
// them.
NodeLookKeys nodeLookKeys(int style)
{
    switch (style) {
    case AIActionMapWidget::XA_MapStyle_KANBAN:
        return {"kanbanNodeBorderStyle", "kanbanTextColorStyle", "kanbanViewNodeColorMarkerStyle"};
    case AIActionMapWidget::XA_MapStyle_WBS:
        return {"wbsNodeBorderStyle", "wbsTextColorStyle", "wbsViewNodeColorMarkerStyle"};
    case AIActionMapWidget::XA_MapStyle_LRDiagram:
        return {"lrDiagramNodeBorderStyle", "lrDiagramTextColorStyle", "lrDiagramViewNodeColorMarkerStyle"};
    default:
        return {"taskViewNodeBorderStyle", "taskViewTextColorStyle", "taskViewNodeColorMarkerStyle"};
    }
}

// The task style and preview keys of the styles that have them (0, 1, 2, 4).
struct PreviewKeys {
    const char *nodeStyle;
    // Used by loadNodeStyleOptionsForMapStyle only; defaultNumberOfPreviewLinesForMapStyle falls
    // back to 0 instead.
    int loadDefault;       // default when the view loads its style
    // Holds 1 for show, 2 for doing as the lastSelection key says; other values mean don't show.
    const char *showOnLoad;
    int showOnLoadDefault;
    const char *lastSelection;
    int lastSelectionDefault;
};

// On false, keys is left untouched, and the callers' structs are uninitialised, so the result must
// be checked before a key is read.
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

void WorkAreaLook::loadNodeUIStyle(AIActionMapWidget::XA_MapStyles mapstyle)
{
    const NodeLookKeys keys = nodeLookKeys(int(mapstyle));
    XASharedSettings settings;
    const int border = settings->value(QLatin1String(keys.border), 0).toInt();
    // Only transparent nodes take the text colour of the settings: the
    // others draw on their own light background.
    const int text = border == 1 ? settings->value(QLatin1String(keys.text), 1).toInt() : 1;
    const int marker = settings->value(QLatin1String(keys.marker), 1).toInt();
    _nodeStyle = border;
    // The gap depends on the border style, so it is renewed along with it; the rest of the
    // geometry stays as the last setScaleFactor left it.
    _geometry.itemGap = border == 1 ? 0 : int(_scaleFactor * 4);
    _textColorStyle = text;
    _colorMarkerStyle = marker;
}

void WorkAreaLook::loadInspectorUIStyle()
{
    if (_w->scene()->startupPrepIsRunning())
        return;
    const int s = XASharedSettings()->value(QStringLiteral("itemInspectorUIStyle"), 0).toInt();
    // 5 is dark everywhere, 2 only off the tiny screen.
    const bool dark = s == 5 || (s == 2 && !_runsOnTinyScreen);
    if (_w->sceneRoot())
        _w->sceneRoot()->setProperty("inspectorDarkUIStyle", dark);
    // The panel may not exist yet. Its own picker setting is handed back to it, so only the
    // darkness changes.
    if (WorkAreaTaskPanel *panel = _w->taskPanel())
        panel->setStyle(dark, panel->useInPlacePickers());
}

void WorkAreaLook::loadInspectorUIBackgroundStyle()
{
    const int s = XASharedSettings()->value(QStringLiteral("itemInspectorUIStyle"), 0).toInt();
    int solid = 0;
    // The tiny screen is tested first and wins: a stored 3 gives 1 there and 2 elsewhere.
    if (_runsOnTinyScreen || s == 4 || s == 5)
        solid = 1;
    else if (s == 3)
        solid = 2;
    if (_w->sceneRoot())
        _w->sceneRoot()->setProperty("inspectorSolidBackgroundColor_", solid);
}

int WorkAreaLook::onStartupShowTaskInspectorStyle()
{
    return QSettings().value(QStringLiteral("itemUIShowInspectorOnStartup"), 1).toInt();
}

void WorkAreaLook::initInspector()
{
    QSettings settings;
    const int onStart = onStartupShowTaskInspectorStyle();
    // 0 and 1 force the inspector hidden or shown by overwriting the stored visibility; another
    // value keeps the last one. This has to precede the read for initSideBarRight below.
    if (onStart == 0 || onStart == 1)
        settings.setValue(QStringLiteral("SideBarInspectorVisible"), onStart);
    loadInspectorUIBackgroundStyle();
    loadInspectorUIStyle();
    if (_w->sceneRoot())
        _w->callQml(_w->sceneRoot(), "initSideBarRight",
                {settings.value(QStringLiteral("SideBarInspectorVisible"), false)});
}


int WorkAreaLook::defaultNumberOfPreviewLinesForMapStyle(AIActionMapWidget::XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys))
        return 0;
    const int v = QSettings().value(QLatin1String(keys.nodeStyle), 0).toInt();
    // -2 stands for keeping the view's present lines, which is no line count, so it is reported as
    // 0.
    return v == -2 ? 0 : v;
}

bool WorkAreaLook::showPreviewOnLoadForMapStyle(AIActionMapWidget::XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys))
        return false;
    QSettings settings;
    const int v = settings.value(QLatin1String(keys.showOnLoad), keys.showOnLoadDefault).toInt();
    if (v == 1)
        return true;
    // With 2 the last choice decides: the preview shows only if that was stored as 1, or is unset
    // and defaults to 1, as for the tree.
    if (v == 2)
        return settings.value(QLatin1String(keys.lastSelection), keys.lastSelectionDefault).toInt() == 1;
    return false;
}

void WorkAreaLook::loadNodeStyleOptionsForMapStyle(AIActionMapWidget::XA_MapStyles style)
{
    PreviewKeys keys;
    if (!previewKeys(int(style), &keys)) {
        // Styles without preview keys get 0, so they don't inherit the lines of the view shown
        // before.
        setNumberOfPreviewLines(0);
        return;
    }
    const int v = QSettings().value(QLatin1String(keys.nodeStyle), keys.loadDefault).toInt();
    if (v == -2)
        return;   // keep what the view shows
    setNumberOfPreviewLines(v);
}

// --- Work-area background -------------------------------------------------

void WorkAreaLook::setBackgroundColor(QColor colour)
{
    _backgroundStyle = 0;
    _backgroundColor = colour;
    _w->setQmlProperty(QStringLiteral("mapBackground"), "backgroundStyle", 0);
    _w->setQmlProperty(QStringLiteral("contentAreaBackgroundColor"), "color", colour);
}

void WorkAreaLook::setBackgroundGradient(QColor first, QColor second)
{
    _backgroundStyle = 1;
    _backgroundGradientFirst = first;
    _backgroundGradientSecond = second;
    _w->setQmlProperty(QStringLiteral("mapBackground"), "backgroundStyle", 1);
    _w->setQmlProperty(QStringLiteral("contentAreaBackgroundColor"), "color", first);
}

void WorkAreaLook::setBackgroundFromIntegratedImage(const QString &title)
{
    const XAIntegratedWallpapers::Wallpaper w = XAIntegratedWallpapers::forTitle(title);
    // An empty url ends as background style 0, as in setBackgroundImage.
    setBackgroundImage(w.url, w.repeats);
}

void WorkAreaLook::setBackgroundImage(const QString &imagePath, bool repeats)
{
    // An empty path means no picture, so the style falls back to colour. The fields are set before
    // the item is looked up, so the choice survives when there is no item yet.
    _backgroundStyle = imagePath.isEmpty() ? 0 : 2;
    _backgroundImagePath = imagePath;
    _backgroundImageRepeats = repeats;
    if (QQuickItem *bg = _w->scene()->backgroundItem()) {
        bg->setProperty("backgroundStyle", _backgroundStyle);
        bg->setProperty("backgroundImage", imagePath);
        bg->setProperty("backgroundRepeat", repeats);
        // What texts and lines drawn straight on the picture are read against.
        bg->setProperty("backgroundImageColor", imagePath.isEmpty() ? QColor(Qt::transparent)
                                                                    : XAIntegratedWallpapers::meanColour(imagePath));
    }
}

void WorkAreaLook::applyStoredBackground()
{
    // A background chosen before the scene existed shows once it is built.
    switch (_backgroundStyle) {
    case 2: setBackgroundImage(_backgroundImagePath, _backgroundImageRepeats); break;
    case 1: setBackgroundGradient(_backgroundGradientFirst, _backgroundGradientSecond); break;
    case 0:
        // Style 0 can also come from an empty image path with no colour ever chosen; an invalid
        // colour must not reach QML.
        if (_backgroundColor.isValid())
            setBackgroundColor(_backgroundColor);
        break;
    default: break;   // nothing chosen yet
    }
}
