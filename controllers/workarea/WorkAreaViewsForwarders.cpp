// The work area's view slots and the action bar's view pickers, kept under
// their names for QML and the other controllers: each hands its work to
// WorkAreaViews.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaViews.h"

// Passes the calls that switch the list on screen, or that fill and answer the action bar's
// pickers, on through _views, which must be set before they run. A view slot without a scale goes
// through its overload with one, so a view has one path to follow. The pickers come in pairs: one
// method gives the entries and its Changed partner takes the action of the chosen one. The sort
// picker alone ends in a signal.
void AIActionMapWidget::viewAsList(double scale) { _views->viewAsList(scale); }
void AIActionMapWidget::viewAsMindMap(double scale) { _views->viewAsMindMap(scale); }
void AIActionMapWidget::viewAsWBS(double scale) { _views->viewAsWBS(scale); }
void AIActionMapWidget::viewAsKanban(double scale) { _views->viewAsKanban(scale); }
void AIActionMapWidget::viewAsEisenhower(double scale) { _views->viewAsEisenhower(scale); }
void AIActionMapWidget::viewAsGantt(double scale) { _views->viewAsGantt(scale); }
// The negative scale stands for none given: being below the minimum, it makes the style's
// remembered zoom apply.
void AIActionMapWidget::viewAsList() { viewAsList(-1.0); }
void AIActionMapWidget::viewAsMindMap() { viewAsMindMap(-1.0); }
void AIActionMapWidget::viewAsWBS() { viewAsWBS(-1.0); }
void AIActionMapWidget::viewAsKanban() { viewAsKanban(-1.0); }
void AIActionMapWidget::viewAsEisenhower() { viewAsEisenhower(-1.0); }
void AIActionMapWidget::viewAsGantt() { viewAsGantt(-1.0); }

QList<QObject *> AIActionMapWidget::actionBarViewStylesForSelection() { return _views->viewStyles(); }

void AIActionMapWidget::actionBarViewStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    _views->viewStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarGroupingStylesForSelection()
{
    return _views->groupingStyles();
}

void AIActionMapWidget::actionBarGroupingStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    _views->groupingStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarColumnStylesForSelection() { return _views->columnStyles(); }

void AIActionMapWidget::actionBarColumnStylesForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    _views->columnStyleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarViewScalesForSelection() { return _views->viewScales(); }

void AIActionMapWidget::actionBarViewScalesForSelectionChanged(QString action)
{
    _views->viewScaleChosen(action);
}

QList<QObject *> AIActionMapWidget::actionBarViewFilterForSelection() { return _views->sortOrders(); }

// Nothing is stored here: the static function turns the action into a code, and applying it is
// left to what is connected to the signal. An unknown action is still sent on, as 0.
void AIActionMapWidget::actionBarViewFilterForSelectionChanged(QString action, QString uid)
{
    Q_UNUSED(uid)
    emit taskSortOrderChanged(WorkAreaViews::sortOrderCode(action));
}
