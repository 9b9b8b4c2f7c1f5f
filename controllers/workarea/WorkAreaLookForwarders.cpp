// The work area's look members, by the names QML, the task list and the
// main window call: each hands on to the work area's WorkAreaLook.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLook.h"

// --- View style and zoom --------------------------------------------------------------
void AIActionMapWidget::setMapStyle(AIActionMapWidget::XA_MapStyles style, bool autoLoadPreviewSettings)
{
    // _look is used unchecked throughout these members, so it must exist before the first call.
    // The second argument decides whether the preview lines are read from the settings too.
    _look->setMapStyle(style, autoLoadPreviewSettings);
}
void AIActionMapWidget::setScaleFactor(double factor, bool setNeedsReload)
{
    // With setNeedsReload the look calls back into this object's reload(true) before returning,
    // and it emits scaleFactorChanged on this object in either case.
    _look->setScaleFactor(factor, setNeedsReload);
}
double AIActionMapWidget::scaleFactor() const { return _look->scaleFactor(); }
double AIActionMapWidget::scaleFactorForColumnStyle(int columnStyle)
{
    // Goes to a static function, so the answer depends on the argument alone and not on the
    // current zoom.
    return WorkAreaLook::scaleFactorForColumnStyle(columnStyle);
}
// Pass -1 for the column count of the current style.
int AIActionMapWidget::columnsForColumnStyle(int style) const { return _look->columnsForColumnStyle(style); }
int AIActionMapWidget::columnStyle() const { return _look->columnStyle(); }
void AIActionMapWidget::applyColumnStyleWithScaling(int style, bool reload)
{
    _look->applyColumnStyleWithScaling(style, reload);
}
int AIActionMapWidget::groupingStyle() const { return _look->groupingStyle(); }
// Announces the change through this object's taskListSettingsChanged, after groupingStyle()
// already returns the new value.
void AIActionMapWidget::applyGroupingStyle(int style) { _look->applyGroupingStyle(style); }

// --- Node look and task style ---------------------------------------------------------
int AIActionMapWidget::nodeStyle() const { return _look->nodeStyle(); }
// Renews the node gap as well, but starts no reload.
void AIActionMapWidget::setNodeStyle(int style) { _look->setNodeStyle(style); }
int AIActionMapWidget::colorMarkerStyle() const { return _look->colorMarkerStyle(); }
int AIActionMapWidget::textColorStyle() const { return _look->textColorStyle(); }
// Returns the indent of the geometry, not its itemSpacingX: 18 against 40 in the unscaled
// geometry.
int AIActionMapWidget::treeItemSpacingX() const { return _look->geometry().itemIndent; }
void AIActionMapWidget::loadNodeUIStyle(XA_MapStyles mapstyle) { _look->loadNodeUIStyle(mapstyle); }
int AIActionMapWidget::numberOfPreviewLines() const { return _look->numberOfPreviewLines(); }
void AIActionMapWidget::setNumberOfPreviewLines(int lines) { _look->setNumberOfPreviewLines(lines); }
int AIActionMapWidget::taskStylePickerSelection() const { return _look->taskStylePickerSelection(); }
int AIActionMapWidget::defaultNumberOfPreviewLinesForMapStyle(XA_MapStyles style)
{
    // Reads the stored setting, which may differ from numberOfPreviewLines(), the value in use.
    return WorkAreaLook::defaultNumberOfPreviewLinesForMapStyle(style);
}
bool AIActionMapWidget::showPreviewOnLoadForMapStyle(XA_MapStyles style)
{
    return WorkAreaLook::showPreviewOnLoadForMapStyle(style);
}
void AIActionMapWidget::loadNodeStyleOptionsForMapStyle(XA_MapStyles style)
{
    // May leave the number of lines as it is, when the stored value is -2.
    _look->loadNodeStyleOptionsForMapStyle(style);
}

// --- Inspector look -------------------------------------------------------------------
void AIActionMapWidget::loadInspectorUIStyle() { _look->loadInspectorUIStyle(); }
void AIActionMapWidget::loadInspectorUIBackgroundStyle() { _look->loadInspectorUIBackgroundStyle(); }
int AIActionMapWidget::onStartupShowTaskInspectorStyle() { return WorkAreaLook::onStartupShowTaskInspectorStyle(); }
void AIActionMapWidget::initInspector() { _look->initInspector(); }
// This and the next two return the look's theme members; loadInspectorUIStyle doesn't write to
// them, so they don't tell which inspector style is stored in the settings.
int AIActionMapWidget::inspectorUiStyle() const { return _look->inspectorUiStyle(); }
int AIActionMapWidget::inspectorUiBackgroundStyle() const { return _look->inspectorUiBackgroundStyle(); }
QString AIActionMapWidget::uiTheme() const { return _look->uiTheme(); }

// --- Work-area background -------------------------------------------------------------
void AIActionMapWidget::setBackgroundColor(QColor colour) { _look->setBackgroundColor(colour); }
void AIActionMapWidget::setBackgroundGradient(QColor first, QColor second)
{
    _look->setBackgroundGradient(first, second);
}
void AIActionMapWidget::setBackgroundFromIntegratedImage(QString title)
{
    _look->setBackgroundFromIntegratedImage(title);
}
void AIActionMapWidget::setBackgroundImage(QString imagePath, bool repeats)
{
    // An empty path removes the picture and sets the background style to 0.
    _look->setBackgroundImage(imagePath, repeats);
}
