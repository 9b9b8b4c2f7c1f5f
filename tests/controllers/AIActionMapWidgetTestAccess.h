#pragma once
// The work area's privates as the tests reach them: the scene's classes it
// holds (its rows and nodes, layouts, node values, selection, keys) and a
// few switches of its state.
#include <QTimer>

#include "controllers/boards/BoardController.h"
#include "controllers/boards/DashboardController.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaSelection.h"

class AIActionMapWidgetTestAccess
{
public:
    static WorkAreaNodeSlots *rows(AIActionMapWidget *m) { return m->_sceneSlots.get(); }
    static WorkAreaLayout *layout(AIActionMapWidget *m) { return m->_sceneLayout.get(); }
    static WorkAreaNodeValues *nodeValues(AIActionMapWidget *m) { return m->_nodeValues.get(); }
    static WorkAreaSelection *selection(AIActionMapWidget *m) { return m->_selection.get(); }
    static WorkAreaKeyboard *keys(AIActionMapWidget *m) { return m->_keyboard.get(); }

    // The calendar preview above a one-day list (null: none).
    static QQuickItem *calendarPreview(AIActionMapWidget *m) { return m->_accessories->osCalendarPreviewItem(); }

    // The diagrams' connectors: one per row below the root.
    static int connectorCount(AIActionMapWidget *m) { return m->_sceneSlots->connectorSlots().size(); }

    // The waiting row nodes and dashboard panels freed: the next scene makes its own.
    static void emptyPool(AIActionMapWidget *m)
    {
        m->_sceneSlots->clearNodePool();
        m->boards()->dashboard()->dropParkedPanels();
    }
    // The waiting row nodes forget the rows they showed (as nodes parked
    // by an earlier scene than the last): any view's rows may take them.
    static void forgetParkedRows(AIActionMapWidget *m)
    {
        for (const QPointer<QQuickItem> &n : m->_sceneSlots->nodePool())
            if (n)
                n->setProperty(WorkAreaNodeSlots::kParkedRowProperty, QString());
        m->_sceneSlots->_parkedByRow.clear();
    }
    // Whether rows of the band beyond the view still wait to be made.
    static bool bandFillPending(AIActionMapWidget *m)
    {
        return (m->_sceneSlots->_bandFillTimer && m->_sceneSlots->_bandFillTimer->isActive()) || m->_sceneSlots->_bandFillDue;
    }
    static void dropFirstNode(AIActionMapWidget *m) { m->_sceneSlots->removeNodeSlotAt(0); }

    static void setTinyScreen(AIActionMapWidget *m, bool tiny) { m->_look->setRunsOnTinyScreen(tiny); }
    static void setStartupPrep(AIActionMapWidget *m, bool on) { m->_scene->setStartupPrepIsRunning(on); }
    static void setMaxX(AIActionMapWidget *m, int x) { m->setMaxX(x); }
    static void setStyleOnly(AIActionMapWidget *m, int style) { m->setMapStyleValue(AIActionMapWidget::XA_MapStyles(style)); }
};
