// Switching the list on screen between its view styles (remembered for the
// inbox and the project lists) and the action bar's view, grouping,
// column, zoom and sort pickers. It keeps no state of its own: the view
// style, the zoom scales and the column style are the look's
// (WorkAreaLook); the work area holds one (its members of the same names
// forward).
#pragma once

#include <QList>
#include <QString>

#include "controllers/workarea/AIActionMapWidget.h"

class QObject;

class WorkAreaViews
{
public:
    explicit WorkAreaViews(AIActionMapWidget *workArea);

    // Remembers the view for the list on screen, sets the style and its
    // zoom (the style's remembered one for a scale below the minimum) and
    // redraws 50 ms later.
    void switchViewStyle(int rememberedCode, AIActionMapWidget::XA_MapStyles target,
                         AIActionMapWidget::XA_MapStyles scaleSlot, double scale);
    void viewAsList(double scale);
    void viewAsMindMap(double scale);
    void viewAsWBS(double scale);
    void viewAsKanban(double scale);
    void viewAsEisenhower(double scale);
    void viewAsGantt(double scale);

    // The pickers' entries and what a chosen action does.
    QList<QObject *> viewStyles();
    void viewStyleChosen(const QString &action);
    QList<QObject *> groupingStyles();
    void groupingStyleChosen(const QString &action);
    QList<QObject *> columnStyles();
    void columnStyleChosen(const QString &action);
    QList<QObject *> viewScales();
    void viewScaleChosen(const QString &action);
    QList<QObject *> sortOrders();
    // The sort order's code (0 for an unknown action).
    static int sortOrderCode(const QString &action);

private:
    AIActionMapWidget *const _area;
};
