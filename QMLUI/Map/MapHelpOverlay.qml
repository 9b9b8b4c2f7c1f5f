import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The keyboard shortcut page of the program's language over the work area
// (Help > Keyboard Shortcuts). Esc, a click outside the card or the close
// button asks to close it.
Rectangle {
    id: overlay
    objectName: "mapHelpOverlay"

    property real s: 1.0
    // The page (HTML) to show.
    property string text: ""
    signal closeRequested()

    color: "#66000000"
    focus: true
    Keys.onEscapePressed: overlay.closeRequested()
    Component.onCompleted: forceActiveFocus()

    MouseArea {
        anchors.fill: parent
        onClicked: overlay.closeRequested()
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - Math.round(40 * overlay.s), Math.round(760 * overlay.s))
        height: Math.max(0, parent.height - Math.round(60 * overlay.s))
        radius: Math.round(10 * overlay.s)
        color: "#ffffff"
        border.color: "#d5d9e0"

        MouseArea { anchors.fill: parent }

        ScrollView {
            id: pageScroll
            anchors { fill: parent; margins: Math.round(24 * overlay.s); topMargin: Math.round(20 * overlay.s) }
            clip: true
            contentWidth: availableWidth
            Text {
                objectName: "helpOverlayText_"
                width: pageScroll.availableWidth
                wrapMode: Text.WordWrap
                textFormat: Text.RichText
                text: overlay.text
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * overlay.s)
                color: "#1f2430"
            }
        }

        ToolButton {
            objectName: "helpOverlayCloseButton"
            anchors { top: parent.top; right: parent.right; margins: Math.round(6 * overlay.s) }
            text: "\u00d7"
            font.pixelSize: Math.round(20 * overlay.s)
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Close")
            onClicked: overlay.closeRequested()
        }
    }
}
