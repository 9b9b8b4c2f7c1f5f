// Small services of the work area for QML: the My Day panel, the status
// bar colour hook, the work area's metrics for popovers, the double-click
// editor, the input method hooks and a colour helper.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QQuickItem>
#include <QSettings>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"

// Answers small requests from QML with state kept elsewhere: the scene's root item, QSettings and
// the helpers XAQMLHelper and XATheme. My Day calls return at once and do their work 50 ms later
// in the method with the underscore, on a timer bound to this object, so nothing fires after its
// destruction. The metrics read properties of the scene root at the moment of the call.
void AIActionMapWidget::toggleMyDayPanel()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_toggleMyDayPanel);
}

void AIActionMapWidget::_toggleMyDayPanel()
{
    XAQMLHelper::toggleMyDayView();
    // Must follow the toggle, because the colour is picked from the view that is visible at this
    // moment.
    updateNativeStatusBarColor();
}

void AIActionMapWidget::viewMyDayPanel()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_viewMyDayPanel);
}

void AIActionMapWidget::_viewMyDayPanel()
{
    XAQMLHelper::showMyDayView();
}

void AIActionMapWidget::hideMyDayPanel()
{
    QTimer::singleShot(50, this, &AIActionMapWidget::_hideMyDayPanel);
}

void AIActionMapWidget::_hideMyDayPanel()
{
    XAQMLHelper::hideMyDayView();
    updateNativeStatusBarColor();
}

void AIActionMapWidget::updateNativeStatusBarColor()
{
    // My Day is asked first, so it wins when the settings view is visible too; the content colour
    // is left for when neither shows.
    if (XAQMLHelper::myDayViewIsVisible())
        XATheme::loadNativeStatusBarColorForMyDayView();
    else if (XAQMLHelper::settingsViewIsVisible())
        XATheme::loadNativeStatusBarColorForSettingsView();
    else
        XATheme::loadNativeStatusBarColorForContentView(topBarDarkUIStyle());
}

void AIActionMapWidget::toggleSideBarLeftTriggered()
{
    emit toggleViewLibrary();
}

void AIActionMapWidget::_reloadFromModel()
{
    // Only asks the background item for a repaint; no rows are read here.
    if (QQuickItem *background = _mapBackground.data())
        background->update();
}

static int rootMetric(QQuickItem *root, const char *name)
{
    // Without a root item, or when the property is missing or not a number, the metric is 0.
    return root ? root->property(name).toInt() : 0;
}

int AIActionMapWidget::rootObjectWidth() const
{
    return rootMetric(_sceneRoot, "width");
}

int AIActionMapWidget::rootObjectHeight() const
{
    return rootMetric(_sceneRoot, "height");
}

int AIActionMapWidget::rootObjectStatusBarHeight() const
{
    return rootMetric(_sceneRoot, "statusBarTopInset");
}

int AIActionMapWidget::rootObjectNavigationBarHeaderHeight() const
{
    return rootMetric(_sceneRoot, "navigationBarHeaderHeight");
}

int AIActionMapWidget::rootObjectFooterInsetHeight() const
{
    return rootMetric(_sceneRoot, "navigationBarBottomInset");
}

int AIActionMapWidget::itemDoubleClickDefaultBehaviour() const
{
    return QSettings().value(QStringLiteral("itemDefaultEditor"), 0).toInt();
}

void AIActionMapWidget::showInputMethod()
{
    // indexOfMethod compares the whole signature, so only a function without parameters is found
    // and called.
    if (_rootItem && _rootItem->metaObject()->indexOfMethod("showInputMethod()") >= 0)
        callQml(_rootItem, "showInputMethod");
}

void AIActionMapWidget::hideInputMethod()
{
    if (_rootItem && _rootItem->metaObject()->indexOfMethod("hideInputMethod()") >= 0)
        callQml(_rootItem, "hideInputMethod");
}

QColor AIActionMapWidget::addAlphaToColor(QColor color, int alpha) const
{
    // Built from red, green and blue alone, so the alpha of the given colour is dropped; an alpha
    // of 300 becomes 255 and -5 becomes 0.
    QColor c(color.red(), color.green(), color.blue());
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}
