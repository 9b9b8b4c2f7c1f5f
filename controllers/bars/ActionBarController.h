// The small chrome of the work area that is not a bar of its own: the
// ribbon's visible and expanded state, the in-place picker switch, the
// manual sort order resets with their questions, the keyboard shortcut
// help text, the native status bar colour, the work area's metrics for
// popovers, the double-click editor, the input method hooks, a colour
// helper and the action bar's button names. Stateless; the bars'
// controller holds one (WorkAreaBarsController::actionBar), to which the
// work area's members of the same names forward; the command buttons'
// slots, which only emit the work area's signals, are defined with them
// (controllers/bars/ActionBarForwarders.cpp).
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>

#include "controllers/workarea/AIActionMapWidget.h"

class QQuickItem;

class ActionBarController
{
    // The questions keep the work area's translations.
    Q_DECLARE_TR_FUNCTIONS(AIActionMapWidget)

public:
    explicit ActionBarController(AIActionMapWidget *map) : _map(map) {}

    // --- Ribbon ----------------------------------------------------------------------
    // The root item's ribbonBarVisible / ribbonBarShowExpanded; false
    // without a root. The setters write the setting of the same name too
    // (nothing without a root).
    static bool ribbonVisible(const QQuickItem *root);
    void setRibbonVisible(bool visible);
    static bool ribbonExpanded(const QQuickItem *root);
    void setRibbonExpanded(bool expanded);
    static bool featureCheckInPlacePickerEnabled();

    // --- Manual sort order -----------------------------------------------------------
    void clearSortingForAll();
    void clearSortingForCurrentProject();
    // The same after a question; true when the user agreed and it ran.
    bool askToClearSortingForCurrentProject();
    bool askToClearSortingForAll();

    // --- Help, status bar, metrics, input method --------------------------------------
    static QString shortCutHelpText();
    void updateNativeStatusBarColor();
    // A property of the work area's root item as an int (0 without it).
    static int rootMetric(const QQuickItem *root, const char *name);
    static int itemDoubleClickDefaultBehaviour();
    // Calls the window root's function of that name when it has one.
    void callInputMethod(const char *function);
    static QColor addAlphaToColor(const QColor &color, int alpha);
    static QString objectNameForButton(AIActionMapWidget::AIActionBarButton button);

    // --- About window ------------------------------------------------------------------
    static QString fullAppName();
    static QString fullVersionString();
    static QString appSignatureColorCode();

private:
    AIActionMapWidget *const _map;
};
