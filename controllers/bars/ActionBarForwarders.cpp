// The work area's command buttons (each press becomes a signal of the work
// area, which the task list or the main window handles), the My Day panel
// commands and the small services for QML, by the names QML and the other
// controllers call; the work is in ActionBarController.
#include "controllers/bars/ActionBarController.h"
#include "controllers/bars/WorkAreaBarsController.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"

// --- Command buttons -------------------------------------------------------------------

void AIActionMapWidget::qmlPrintButtonPressed()
{
    // Pickers are closed before the signal goes out, so directly connected handlers do not run
    // with a picker still open.
    closeAllPickers(nullptr, false);
    emit printButtonPressed();
}

void AIActionMapWidget::qmlExitButtonPressed()
{
    closeAllPickers(nullptr, false);
    emit exitButtonPressed();
}

void AIActionMapWidget::qmlAddButtonPressed()
{
    // The form without an argument means add and then edit.
    qmlAddButtonPressed(true);
}

void AIActionMapWidget::qmlAddButtonPressed(bool autoEdit)
{
    // A running edit is ended before the pickers close and before a new task is asked for. The
    // signal then waits for the event loop, so the QML click handler has returned by the time
    // listeners change the list.
    endEdit(true);
    closeAllPickers(nullptr, false);
    // Passing this as the context drops the pending call if the work area is destroyed first. The
    // flag is evaluated now, not when the timer fires.
    QTimer::singleShot(1, this, autoEdit ? &AIActionMapWidget::_qmlAddAndEditButtonPressed
                                         : &AIActionMapWidget::_qmlAddPlainButtonPressed);
}

// These two are named members because both branches of the conditional above need one common type;
// two lambdas would each have a type of their own.
void AIActionMapWidget::_qmlAddAndEditButtonPressed() { emit addAndEditButtonPressed(); }
void AIActionMapWidget::_qmlAddPlainButtonPressed() { emit addPlainButtonPressed(); }

void AIActionMapWidget::qmlAddTopLevelButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlAddTopLevelButtonPressed()";
    // Same order as in qmlAddButtonPressed, with a longer wait of 100 ms before the signal.
    endEdit(true);
    closeAllPickers(nullptr, false);
    QTimer::singleShot(100, this, [this]() { emit addTopLevelButtonPressed(); });
}

void AIActionMapWidget::qmlQuickAddButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlQuickAddButtonPressed()";
    // Unlike the add buttons, this one neither ends a running edit nor waits: listeners get the
    // signal within the click.
    closeAllPickers(nullptr, false);
    emit quickAddButtonPressed();
}

void AIActionMapWidget::qmlDeleteButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlDeleteButtonPressed()";
    closeAllPickers(nullptr, false);
    // The signal carries no task, so a listener that looks up the selection sees the one in place
    // 100 ms after the press, not the one at the press.
    QTimer::singleShot(100, this, [this]() { emit deleteButtonPressed(); });
}

void AIActionMapWidget::qmlShowCompletedToggleButtonPressed()
{
    xaDebug() << "void AIActionMapWidget::qmlShowCompletedToggleButtonPressed()";
    closeAllPickers(nullptr, false);
    // The signal tells only that the toggle was pressed; the new state is not passed along, so the
    // listener has to work it out.
    QTimer::singleShot(100, this, [this]() { emit showCompletedToggleButtonPressed(); });
}

// This group passes the press straight on: no picker is closed, no edit is ended and nothing is
// deferred. A listener that opens a dialog therefore runs inside the QML click.
void AIActionMapWidget::qmlShareButtonPressed() { emit shareButtonPressed(); }
void AIActionMapWidget::qmlExportAsReportButtonPressed() { emit exportAsReportButtonPressed(); }
void AIActionMapWidget::qmlExportAsImageButtonPressed() { emit exportAsImageButtonPressed(); }
void AIActionMapWidget::qmlExportAsCSVButtonPressed() { emit exportAsCSVButtonPressed(); }
void AIActionMapWidget::qmlExportAsXMLButtonPressed() { emit exportAsXMLButtonPressed(); }
void AIActionMapWidget::qmlExportAsJSONButtonPressed() { emit exportAsJSONButtonPressed(); }
void AIActionMapWidget::qmlSendListByMailButtonPressed() { emit sendListByMailButtonPressed(); }
// The signal's name differs from the button's: sharing the current task is announced as sending it
// by mail.
void AIActionMapWidget::qmlShareCurrentTaskButtonPressed() { emit sendCurrentTaskByMailButtonPressed(); }
void AIActionMapWidget::qmlShowOnlineManualButtonPressed() { emit showOnlineManualButtonPressed(); }
void AIActionMapWidget::qmlShowOnlineSupportButtonPressed() { emit showOnlineSupportButtonPressed(); }
void AIActionMapWidget::qmlCheckForUpdatesButtonPressed()
{
    // A dialog run inside the click would keep the button's mouse grab:
    // the dialog's own buttons would not get the clicks.
    QTimer::singleShot(0, this, &AIActionMapWidget::checkForUpdatesButtonPressed);
}
void AIActionMapWidget::qmlUIStylePickerButtonPressed()
{
    // The edit ends first, then listeners are told, and the picker opens last, so directly
    // connected listeners finish their work before it appears.
    endEdit(true);
    emit uistylePickerRequested();
    _bars->openStylePicker();
}

// --- The list history of the top bar ---------------------------------------------------

void AIActionMapWidget::goToPrevInHistory() { emit reloadPrevFromHistory(); }
void AIActionMapWidget::goToNextInHistory() { emit reloadNextFromHistory(); }

// --- Looks and ribbon ------------------------------------------------------------------

void AIActionMapWidget::uiStyleSelectionChanged(int style)
{
    // The item has no window until it is placed in a scene, hence both tests. update() only
    // schedules a repaint, so changes made by direct listeners of the signal below can still be
    // part of that frame.
    if (_rootItem && _rootItem->window())
        _rootItem->window()->update();
    emit uistyleChanged(style);
}

// The getters pass the scene root to static functions and so do not need the bars' controller; the
// setters go through it and fetch the root themselves.
bool AIActionMapWidget::qmlRibbonUIVisible() const { return ActionBarController::ribbonVisible(_sceneRoot); }
void AIActionMapWidget::setQMLRibbonUIVisible(bool visible) { _bars->actionBar()->setRibbonVisible(visible); }
// The form without an argument can only show the ribbon; hiding needs the overload with false.
void AIActionMapWidget::setQMLRibbonUIVisible() { setQMLRibbonUIVisible(true); }
bool AIActionMapWidget::qmlRibbonUIExpanded() const { return ActionBarController::ribbonExpanded(_sceneRoot); }
void AIActionMapWidget::setQMLRibbonUIShowExpanded(bool visible) { _bars->actionBar()->setRibbonExpanded(visible); }
// As with the visible state, the short form only switches on.
void AIActionMapWidget::setQMLRibbonUIShowExpanded() { setQMLRibbonUIShowExpanded(true); }
bool AIActionMapWidget::featureCheckInPlacePickerEnabled() const
{
    return ActionBarController::featureCheckInPlacePickerEnabled();
}

// --- Manual sort order and help ----------------------------------------------------------

void AIActionMapWidget::clearSortingForAll() { _bars->actionBar()->clearSortingForAll(); }
void AIActionMapWidget::clearSortingForCurrentProject() { _bars->actionBar()->clearSortingForCurrentProject(); }
// True means that the user agreed and the order was cleared; a refusal and a reset that is not
// possible both come back as false.
bool AIActionMapWidget::askToClearSortingForCurrentProject()
{
    return _bars->actionBar()->askToClearSortingForCurrentProject();
}
bool AIActionMapWidget::askToClearSortingForAll() { return _bars->actionBar()->askToClearSortingForAll(); }
QString AIActionMapWidget::shortCutHelpText() { return ActionBarController::shortCutHelpText(); }

// --- My Day panel ----------------------------------------------------------------------

void AIActionMapWidget::toggleMyDayPanel() { QTimer::singleShot(50, this, &AIActionMapWidget::_toggleMyDayPanel); }
// Runs 50 ms after the request. The colour is updated after the toggle because the choice depends
// on whether My Day is visible at that moment; the other way round it would follow the old state.
void AIActionMapWidget::_toggleMyDayPanel()
{
    XAQMLHelper::toggleMyDayView();
    updateNativeStatusBarColor();
}
// Each panel command has a public slot that starts the timer and an underscored one that does the
// work. Two quick requests are not merged: each timer fires on its own.
void AIActionMapWidget::viewMyDayPanel() { QTimer::singleShot(50, this, &AIActionMapWidget::_viewMyDayPanel); }
void AIActionMapWidget::_viewMyDayPanel() { XAQMLHelper::showMyDayView(); }
void AIActionMapWidget::hideMyDayPanel() { QTimer::singleShot(50, this, &AIActionMapWidget::_hideMyDayPanel); }
// Once My Day is hidden, the colour update falls through to the settings or the content colour, so
// the hiding has to come first.
void AIActionMapWidget::_hideMyDayPanel()
{
    XAQMLHelper::hideMyDayView();
    updateNativeStatusBarColor();
}

// --- Small services for QML --------------------------------------------------------------

void AIActionMapWidget::updateNativeStatusBarColor() { _bars->actionBar()->updateNativeStatusBarColor(); }
void AIActionMapWidget::toggleSideBarLeftTriggered() { emit toggleViewLibrary(); }
// Schedules a repaint of the background item, if there is one; no rows are read from the model
// here.
void AIActionMapWidget::_reloadFromModel()
{
    if (QQuickItem *background = backgroundItem())
        background->update();
}
// The metrics are read afresh on each call and are 0 while there is no scene root, so a popover
// placed early must not take them as final.
int AIActionMapWidget::rootObjectWidth() const { return ActionBarController::rootMetric(_sceneRoot, "width"); }
int AIActionMapWidget::rootObjectHeight() const { return ActionBarController::rootMetric(_sceneRoot, "height"); }
int AIActionMapWidget::rootObjectStatusBarHeight() const
{
    // The property names in these getters are plain strings, so a rename in QML is not caught when
    // compiling; the metric would silently become 0.
    return ActionBarController::rootMetric(_sceneRoot, "statusBarTopInset");
}
int AIActionMapWidget::rootObjectNavigationBarHeaderHeight() const
{
    return ActionBarController::rootMetric(_sceneRoot, "navigationBarHeaderHeight");
}
int AIActionMapWidget::rootObjectFooterInsetHeight() const
{
    // The footer inset is the root's navigation bar bottom inset, a property named differently
    // from this getter.
    return ActionBarController::rootMetric(_sceneRoot, "navigationBarBottomInset");
}
int AIActionMapWidget::itemDoubleClickDefaultBehaviour() const
{
    return ActionBarController::itemDoubleClickDefaultBehaviour();
}
// The text must equal the name of a parameterless function on the window root; if none matches,
// the call does nothing.
void AIActionMapWidget::showInputMethod() { _bars->actionBar()->callInputMethod("showInputMethod"); }
void AIActionMapWidget::hideInputMethod() { _bars->actionBar()->callInputMethod("hideInputMethod"); }
QColor AIActionMapWidget::addAlphaToColor(QColor color, int alpha) const
{
    return ActionBarController::addAlphaToColor(color, alpha);
}
QString AIActionMapWidget::objectNameForButton(AIActionBarButton button)
{
    return ActionBarController::objectNameForButton(button);
}

// --- About window --------------------------------------------------------------------

QString AIActionMapWidget::getFullAppName() { return ActionBarController::fullAppName(); }
QString AIActionMapWidget::getFullVersionString() { return ActionBarController::fullVersionString(); }
QString AIActionMapWidget::getAppSignatureColorCode() { return ActionBarController::appSignatureColorCode(); }
