import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XATaskNode 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// A panel of the dashboard: a titled card whose rows (a list tile) or
// chart (a statistics tile) the controller places into "dashboardContent_";
// its buttons move the tile, hide it or open its options.
Rectangle {
    id: panel
    objectName: "dashboardPanel"

    // What the panel shows, from the controller's frame object.
    readonly property var frame: typeof boardFrame !== "undefined" ? boardFrame : null
    property real pixelScaleFactor: frame ? frame.pixelScaleFactor : 1.0
    property string uid: frame ? frame.uid : ""
    property string label: frame ? frame.label : ""
    property string shortLabel: frame ? frame.shortLabel : ""
    property int maxEntries: frame ? frame.maxEntries : 6
    property var model: frame ? frame.model : null
    property var selectionModel: frame ? frame.selectionModel : null
    property bool isSelected: frame ? frame.selected : false
    property int loadflag: frame ? frame.loadflag : 0
    property bool isStatistics: frame ? frame.statistics : false
    property int rowCount: frame ? frame.rowCount : 0
    // The panel as the work area reads it (typed, see XATaskPanel).
    XATaskPanel.uid: uid
    XATaskPanel.loadFlag: loadflag
    XATaskPanel.model: model
    XATaskPanel.selectionModel: selectionModel

    readonly property real s: pixelScaleFactor
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property int headerHeight: Math.round(48 * s)
    // Where the options picker points to, in the panel's coordinates.
    readonly property int sandwichButtonPointToX: Math.round(buttons.x + optionsButton.x + optionsButton.width / 2)
    readonly property int sandwichButtonPointToY: Math.round(buttons.y + optionsButton.y + optionsButton.height)

    // The dark presets' tiles are dark, as the bars above them.
    readonly property bool dark: typeof Bars !== "undefined" && Bars ? Bars.topBarDarkUIStyle : false
    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"

    radius: Math.round(8 * s)
    color: dark ? "#2b2f36" : "#ffffff"
    border.width: isSelected ? Math.max(1, Math.round(1.5 * s)) : 1
    border.color: isSelected ? "#2f6fde" : (dark ? "#3a404a" : "#e1e4e9")

    MouseArea {
        anchors.fill: parent
        onClicked: if (panel.handler) panel.handler.selectPanel(panel.uid)
    }

    Item {
        id: header
        anchors { left: panel.left; right: panel.right; top: panel.top }
        height: panel.headerHeight
        Label {
            objectName: "dashboardPanelTitle"
            anchors { left: header.left; leftMargin: Math.round(14 * panel.s); right: buttons.left
                      rightMargin: Math.round(6 * panel.s); verticalCenter: header.verticalCenter }
            text: panel.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(15 * panel.s)
            font.weight: Font.DemiBold
            color: panel.textColor
        }
        Row {
            id: buttons
            anchors { right: header.right; rightMargin: Math.round(6 * panel.s); verticalCenter: header.verticalCenter }
            ToolButton {
                objectName: "dashboardPanelUp"
                id: dashboardPanelUpButton
                palette.buttonText: panel.textColor
                background: AccentButtonBackground { control: dashboardPanelUpButton; accent: false; flatColor: panel.dark ? "#3a404a" : "#eef0f3" }
                width: Math.round(26 * panel.s); height: Math.round(28 * panel.s)
                text: "\u2039"
                font.pixelSize: Math.round(18 * panel.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Move Panel Back")
                onClicked: if (panel.handler) panel.handler.moveDashboardProjectUp(panel.uid)
            }
            ToolButton {
                objectName: "dashboardPanelDown"
                id: dashboardPanelDownButton
                palette.buttonText: panel.textColor
                background: AccentButtonBackground { control: dashboardPanelDownButton; accent: false; flatColor: panel.dark ? "#3a404a" : "#eef0f3" }
                width: Math.round(26 * panel.s); height: Math.round(28 * panel.s)
                text: "\u203a"
                font.pixelSize: Math.round(18 * panel.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Move Panel Forward")
                onClicked: if (panel.handler) panel.handler.moveDashboardProjectDown(panel.uid)
            }
            ToolButton {
                id: optionsButton
                objectName: "dashboardPanelOptionsButton"
                palette.buttonText: panel.textColor
                background: AccentButtonBackground { control: optionsButton; accent: false; flatColor: panel.dark ? "#3a404a" : "#eef0f3" }
                width: Math.round(30 * panel.s); height: Math.round(28 * panel.s)
                text: "\u22EF"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: parent.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                font.pixelSize: Math.round(16 * panel.s)
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Panel Options")
                onClicked: if (panel.handler) panel.handler.dashboardShowOptionsForPanel(panel.uid)
            }
        }
        Rectangle {
            anchors { left: header.left; right: header.right; bottom: header.bottom
                      leftMargin: Math.round(12 * panel.s); rightMargin: Math.round(12 * panel.s) }
            height: 1
            color: panel.dark ? "#3a404a" : "#eef0f3"
        }
    }

    Item {
        id: dashboardContent
        objectName: "dashboardContent_"
        anchors { left: panel.left; right: panel.right; top: header.bottom; bottom: panel.bottom
                  leftMargin: Math.round(2 * panel.s); rightMargin: Math.round(2 * panel.s)
                  topMargin: Math.round(2 * panel.s); bottomMargin: Math.round(4 * panel.s) }
        clip: true
    }

    Text {
        anchors.centerIn: dashboardContent
        visible: !panel.isStatistics && panel.rowCount === 0
        text: qsTr("No open tasks")
        color: panel.dark ? "#aab2bf" : "#6b7380"
        font.pixelSize: Math.round(13 * panel.s)
    }
}
