import QtQml 2.15
import QtQuick 2.15

// A popup made the first time it is asked for and kept after, so the
// window starts without it. get() makes it under the host item (the same
// parent a popup declared in the host has) and returns it; close() and
// opened leave an unmade popup alone.
QtObject {
    property Component component: null
    property Item host: null
    property QtObject popup: null
    readonly property bool opened: popup !== null && popup.opened
    readonly property bool made: popup !== null

    function get() {
        if (!popup && component)
            popup = component.createObject(host)
        return popup
    }
    function close() {
        if (popup)
            popup.close()
    }
}
