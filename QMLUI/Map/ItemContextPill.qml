import QtQuick 2.15
import com.plomvander.XATheme 1.0

// A context linked to a task or project, shown as a small pill: the link
// type (R, A, C, I, ...) at the left, then the context's name. On a node a
// click opens the context's list; in an editor a click removes the link.
Rectangle {
    id: pill

    property string pillUID: ""
    property string pillType: ""
    property string pillSubject: ""
    property bool displayForItemUID: true
    property string itemUID: ""
    property bool pillActionEdit: false
    property bool pillLocked: false
    property real pixelScaleFactor: 1.0
    property bool pillActionEnabled: Qt.platform.os !== "android" && Qt.platform.os !== "ios"

    property color pillColorLocked: "#d0e3e3e6"
    property color pillColorUnlocked: "#e0e5effe"
    property color pillColorLockedHover: "#6b6b70"
    property color pillColorUnlockedHover: "#3a6fd8"
    property color pillTextColor: "black"
    property color pillTextColorHover: "white"
    property string pillActionLabel: pillActionEdit ? qsTr("X") : ">>>"

    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property bool hovered: pillActionEnabled && pillMouse.containsMouse
    // A pill follows the scale of the row or card that holds it (the view's
    // zoom included); elsewhere its own factor.
    readonly property real s: pill.parent && typeof pill.parent.pillScale === "number" ? pill.parent.pillScale
                                                                                      : pixelScaleFactor

    signal lockedPillTriggered()

    function remove() { visible = false }

    width: pillText.paintedWidth + (pillType === "" ? 14 : 21) * s
    height: pill.parent && typeof pill.parent.pillHeight === "number" ? pill.parent.pillHeight : Math.round(13 * s)
    radius: height / 2
    color: hovered ? (pillLocked ? pillColorLockedHover : pillColorUnlockedHover)
                   : (pillLocked ? pillColorLocked : pillColorUnlocked)

    Text {
        id: typeText
        visible: pill.pillType !== ""
        anchors { left: pill.left; leftMargin: Math.round(4 * pill.s); verticalCenter: pill.verticalCenter }
        text: pill.pillType
        textFormat: Text.PlainText
        // readable on the pill however dark the row beneath it (the pill is
        // translucent), and on the hover colour
        color: pill.hovered ? pill.pillTextColorHover : "#1f4690"
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.max(6, Math.round(9 * pill.s))
        font.bold: true
    }
    Text {
        id: pillText
        anchors { left: pill.left; leftMargin: (pill.pillType === "" ? 7 : 14) * pill.s; verticalCenter: pill.verticalCenter }
        text: pill.pillSubject
        textFormat: Text.PlainText
        opacity: pill.hovered ? 0 : 1
        color: pill.pillTextColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.max(6, Math.round(9 * pill.s))
    }
    // The action's label over the name, made while the pointer is over the pill.
    Loader {
        anchors.centerIn: pillText
        active: pill.hovered
        visible: active
        sourceComponent: Text {
            text: pill.pillActionLabel
            textFormat: Text.PlainText
            color: pill.pillTextColorHover
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.max(6, Math.round(9 * pill.s))
            font.bold: true
        }
    }
    MouseArea {
        id: pillMouse
        anchors.fill: parent
        enabled: pill.pillActionEnabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (pill.pillLocked) {
                pill.lockedPillTriggered()
                return
            }
            if (!pill.handler)
                return
            if (pill.pillActionEdit) {
                if (pill.displayForItemUID)
                    pill.handler.removeContextForTypeFromItem(pill.pillUID, pill.pillType, pill.itemUID)
                else
                    pill.handler.removeContextForTypeFromProject(pill.pillUID, pill.pillType, pill.itemUID)
            } else {
                pill.handler.goToContext(pill.pillUID)
            }
        }
    }
}
