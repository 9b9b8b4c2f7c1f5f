import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// One tab of the task panel: its title selects it, the arrow shows the list
// in the main window, and links or files dropped on it become its tasks.
Rectangle {
    id: button
    property real sf: 1
    property string text: ""
    property bool selected: false
    property string listUID: ""
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    signal clicked()
    signal goToRequested()

    implicitWidth: row.implicitWidth + 12 * sf
    implicitHeight: 26 * sf
    radius: 4 * sf
    color: drop.containsDrag ? "#59ffffff" : (selected ? "#1fffffff" : "transparent")

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4 * button.sf
        Label {
            text: button.text
            color: button.selected ? "#ffffff" : "#e6ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 11 * button.sf
            font.letterSpacing: 1
            font.weight: button.selected ? Font.DemiBold : Font.Normal
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4 * button.sf
                cursorShape: Qt.PointingHandCursor
                onClicked: button.clicked()
            }
        }
        Label {
            visible: button.selected
            text: "\u203A"
            color: "#ffffff"
            font.pixelSize: 15 * button.sf
            ToolTip.visible: goTo.containsMouse
            ToolTip.text: qsTr("Show in the main window")
            MouseArea {
                id: goTo
                anchors.fill: parent
                anchors.margins: -4 * button.sf
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: button.goToRequested()
            }
        }
    }

    DropArea {
        id: drop
        anchors.fill: parent
        keys: ["text/uri-list", "text/plain"]
        onDropped: {
            if (!button.handler)
                return
            var uri = drop.hasUrls ? drop.urls.join("\r\n") : drop.text
            if (!uri || uri.length === 0)
                return
            button.handler.dropURLOnMap(drop.x, drop.y, uri, drop.hasText ? drop.text : "", button.listUID, "P", "")
            drop.acceptProposedAction()
        }
    }
}
