import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAQuickItemSwipeHandler 1.0

// The library dock: the library panel (menu_content_), a handle on its
// right edge that resizes the dock and keeps the width, and at its foot the
// lock button with the current access level. A swipe to the left over the
// library hides the dock, as "Hide Library" does.
Item {
    id: projectDock
    objectName: "projectDock_"

    property real scaleFactor: 1.0
    // The work area's root item, whose picker the lock button opens.
    property var mapLayout: null
    // The library's dark look: the window's style, which the controller sets
    // with the work area's (from the first frame on).
    property bool darkStyle: false
    property int authenticationLevel: 0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property int minimumWidth: Math.floor(240 * scaleFactor)

    width: Math.floor(280 * scaleFactor)
    // The window's layout follows the width the controller or the handle sets.
    implicitWidth: Math.floor(280 * scaleFactor)
    onWidthChanged: if (width > 0 && implicitWidth !== width) implicitWidth = width

    // The library panel's controller sets the dock's width (the kept one).
    readonly property QtObject library: typeof Library !== "undefined" && Library ? Library : null
    Connections {
        target: projectDock.library
        function onDockWidthRequested(width) { projectDock.width = width }
    }
    Connections {
        target: projectDock.handler
        ignoreUnknownSignals: true
        function onLibraryAuthenticationLevelChanged(level) {
            projectDock.authenticationLevel = level
            projectDock.refreshLockInUse()
        }
    }
    // The lock is not in use without any password or protected task; a
    // password set or removed in the preferences shows at once, a task
    // protected since once the window is active again.
    Connections {
        target: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
        ignoreUnknownSignals: true
        function onPasswordChangeFinished(requestId, level, result) { projectDock.refreshLockInUse() }
    }
    property bool lockInUse: true
    function refreshLockInUse() { lockInUse = handler ? handler.libraryLockInUse() : true }
    Component.onCompleted: refreshLockInUse()
    onHandlerChanged: refreshLockInUse()
    Window.onActiveChanged: if (Window.active) refreshLockInUse()

    // Hides the dock (the setting is kept, the ribbon's library button follows).
    function swipeAway() {
        if (!visible || !handler)
            return
        handler.setProjectDockVisible(false)
    }

    // The mouse swipes with Shift held and a drag to the left (a Shift press
    // starts no entry drag; without a swipe it stays the Shift click it
    // was); a touchpad with a horizontal two-finger swipe to the left.
    XAQuickItemSwipeHandler {
        id: librarySwipe
        objectName: "librarySwipe"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: lockBar.top }
        property bool shiftPressed: false
        onPressed: function(modifiers) { shiftPressed = (modifiers & Qt.ShiftModifier) !== 0 }
        onSwipeLeftDetected: if (shiftPressed) projectDock.swipeAway()

        MenuGridView {
            id: libraryPanel
            objectName: "menu_content_"
            anchors.fill: parent
            scaleFactor: projectDock.scaleFactor
            darkStyle: projectDock.darkStyle
            entryDragsEnabled: !librarySwipe.shiftPressed
        }

        // Touchpad: horizontal wheel steps to the left add up to a swipe;
        // vertical ones scroll the library as before.
        MouseArea {
            objectName: "librarySwipeWheel"
            anchors.fill: parent
            z: 1
            acceptedButtons: Qt.NoButton
            property real wheelSwipe: 0
            onWheel: function(wheel) {
                var dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 4
                if (Math.abs(wheel.angleDelta.x) <= Math.abs(wheel.angleDelta.y) || dx === 0) {
                    wheelSwipe = 0
                    wheel.accepted = false
                    return
                }
                wheelSwipe = dx < 0 ? wheelSwipe + dx : 0
                if (wheelSwipe <= -librarySwipe.swipeThreshold) {
                    wheelSwipe = 0
                    projectDock.swipeAway()
                }
            }
        }
    }

    // The lock: opens the password picker of the work area.
    Rectangle {
        id: lockBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.round(36 * projectDock.scaleFactor)
        color: libraryPanel.color
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: libraryPanel.darkStyle ? "#1e2127" : "#dcdfe5" }
        RowLayout {
            anchors { fill: parent; leftMargin: Math.round(8 * projectDock.scaleFactor); rightMargin: Math.round(8 * projectDock.scaleFactor) }
            ToolButton {
                id: lockButton
                objectName: "libraryLockButton"
                text: !projectDock.lockInUse ? qsTr("Lock not in use")
                      : projectDock.authenticationLevel > 0 ? qsTr("Unlocked (level %1)").arg(projectDock.authenticationLevel)
                      : qsTr("Locked")
                font.pixelSize: Math.round(12 * projectDock.scaleFactor)
                // a lock not in use reads quieter (a readable grey, not faded)
                palette.buttonText: projectDock.lockInUse ? libraryPanel.textColor : libraryPanel.mutedTextColor
                contentItem: Row {
                    spacing: Math.round(6 * projectDock.scaleFactor)
                    // A drawn padlock: the shackle lifts when protected items are shown.
                    Item {
                        id: padlock
                        objectName: "libraryLockPadlock"
                        width: Math.round(10 * projectDock.scaleFactor)
                        height: Math.round(13 * projectDock.scaleFactor)
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool open: projectDock.authenticationLevel > 0 || !projectDock.lockInUse
                        Rectangle {
                            width: Math.round(7 * projectDock.scaleFactor)
                            height: Math.round(8 * projectDock.scaleFactor)
                            x: padlock.open ? Math.round(4 * projectDock.scaleFactor) : Math.round(1.5 * projectDock.scaleFactor)
                            y: padlock.open ? -Math.round(1 * projectDock.scaleFactor) : 0
                            radius: width / 2
                            color: "transparent"
                            border.width: Math.max(1, Math.round(1.5 * projectDock.scaleFactor))
                            border.color: lockButton.palette.buttonText
                        }
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: Math.round(7 * projectDock.scaleFactor)
                            radius: Math.round(1.5 * projectDock.scaleFactor)
                            color: lockButton.palette.buttonText
                        }
                    }
                    Label {
                        text: lockButton.text
                        font: lockButton.font
                        color: lockButton.palette.buttonText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle { radius: 5; color: lockButton.hovered ? libraryPanel.hoverColor : "transparent" }
                ToolTip.visible: hovered
                ToolTip.text: projectDock.lockInUse ? qsTr("Show protected items")
                                                    : qsTr("No password is set. Set one in Preferences, Security, to protect items.")
                onClicked: if (projectDock.mapLayout && projectDock.mapLayout.showAuthorizePicker) projectDock.mapLayout.showAuthorizePicker()
            }
            Item { Layout.fillWidth: true }
        }
    }

    // Resize handle on the right edge.
    MouseArea {
        id: resizeHandle
        objectName: "projectDockResizeHandle"
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right; rightMargin: -3 }
        width: 6
        cursorShape: Qt.SplitHCursor
        property real startX: 0
        property int startWidth: 0
        onPressed: { startX = mapToItem(null, mouse.x, 0).x; startWidth = projectDock.width }
        onPositionChanged: {
            if (!pressed)
                return
            var x = mapToItem(null, mouse.x, 0).x
            projectDock.width = Math.max(projectDock.minimumWidth, Math.min(startWidth + x - startX, Math.floor(600 * projectDock.scaleFactor)))
            if (projectDock.handler)
                projectDock.handler.updateLayoutForProjectDockWidth(projectDock.width)
        }
        onReleased: if (projectDock.handler) projectDock.handler.saveProjectDockWidth(projectDock.width)
    }
}
