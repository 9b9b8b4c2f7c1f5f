import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Map"

// The library's overlays of the work area: the project and context
// settings panes (at the right edge) and the lock's password picker.
// current: 0 none, 1 project settings, 2 context settings.
Item {
    id: overlays

    property real s: 1.0
    property int current: 0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // The library panel's controller: it knows which pane is shown and asks
    // for the panes to close.
    readonly property QtObject library: typeof Library !== "undefined" && Library ? Library : null
    Binding { target: overlays.library; property: "overlay"; value: overlays.current }
    Connections {
        target: overlays.library
        function onHideOverlaysRequested() { overlays.hide() }
    }
    // The actions button of a settings pane was pressed.
    signal projectActionsRequested(Item anchorItem)
    signal contextActionsRequested(Item anchorItem)

    function show(kind) {
        current = kind
        // The pane is filled once it is visible (its pills need that).
        if (handler) {
            if (kind === 1)
                handler.reloadValuesForProjectSettingsInspector()
            else if (kind === 2)
                handler.reloadValuesForContextSettingsInspector()
        }
    }
    function hide() {
        var was = current
        current = 0
        if (handler) {
            if (was === 1)
                handler.projectSettingsInpectorDidHide()
            else if (was === 2)
                handler.contextSettingsInpectorDidHide()
        }
    }
    function showAuthorizePicker() { authorizePicker.show() }
    function hideAuthorizePicker() { authorizePicker.hide() }

    // Escape in a pane or the password picker closes it (a field that
    // cancels its own edit takes the key first).
    Keys.onEscapePressed: {
        if (authorizePicker.visible)
            authorizePicker.hide()
        else if (overlays.current !== 0)
            overlays.hide()
        else
            event.accepted = false
    }

    // A press outside an open pane closes it.
    MouseArea {
        anchors.fill: parent
        visible: overlays.current !== 0 || authorizePicker.visible
        onPressed: { overlays.hide(); authorizePicker.hide() }
    }

    MapExtProjectSettingsInspector {
        id: mapExtPSInspectorDetails
        s: overlays.s
        onActionsRequested: overlays.projectActionsRequested(anchorItem)
        visible: overlays.current === 1
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right; margins: Math.round(10 * overlays.s) }
        width: Math.min(Math.round(420 * overlays.s), parent.width - Math.round(20 * overlays.s))
    }

    MapExtContextSettingsInspector {
        id: mapExtCSInspectorDetails
        s: overlays.s
        onActionsRequested: overlays.contextActionsRequested(anchorItem)
        visible: overlays.current === 2
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right; margins: Math.round(10 * overlays.s) }
        width: Math.min(Math.round(420 * overlays.s), parent.width - Math.round(20 * overlays.s))
    }

    PickerAuthorize {
        id: authorizePicker
        s: overlays.s
        anchors.centerIn: parent
    }
}
