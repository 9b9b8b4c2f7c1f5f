import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "../Map"
import "../Map/DropDispatch.js" as DropDispatch

// One button of the filter bar: a date span (month, week, overdue,
// upcoming, one day) or a duration span, with its caption, its number and
// how many open tasks it holds (review, start and due dates on the date
// buttons). Pressing it asks the controller for the span's list.
Item {
    id: itemView

    property var bar: null
    property int position: 0
    property bool selected: false
    property bool dark: false
    property real s: 1.0
    property var handler: null
    signal pressed(int position)

    readonly property bool small: bar ? bar.smallDisplaySize : false
    readonly property bool dateBar: bar ? bar.action !== "OPEN" && bar.action !== "MIN" && bar.action !== "LONGER" : false
    readonly property color textColor: selected ? "#ffffff" : (dark ? "#f2f4f7" : "#1f2430")
    readonly property color secondaryTextColor: selected ? "#e6edff" : (dark ? "#aab2bf" : "#6b7380")

    width: Math.round((small ? 72 : 54) * s)
    height: Math.round(62 * s)

    Rectangle {
        id: face
        objectName: "filterBarButtonFace"
        anchors.fill: parent
        radius: Math.round(7 * itemView.s)
        color: itemView.selected ? XATheme.signatureColor
               : (mouse.containsMouse ? (itemView.dark ? "#3a404a" : "#eef1f5") : "transparent")
        border.color: itemView.dropHover || (bar && bar.marker && !itemView.selected) ? XATheme.signatureColor : "transparent"
        border.width: Math.max(1, Math.round(1.5 * itemView.s))
    }

    Column {
        anchors.centerIn: parent
        spacing: Math.round(1 * itemView.s)
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar ? (itemView.small ? bar.title : bar.title.toUpperCase()) : ""
            color: itemView.small ? itemView.textColor : itemView.secondaryTextColor
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round((itemView.small ? 12 : 10) * itemView.s)
            font.weight: itemView.small ? Font.Normal : Font.DemiBold
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !itemView.small
            text: bar ? bar.number : ""
            color: (bar && bar.marker && !itemView.selected) ? XATheme.signatureColor : itemView.textColor
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(19 * itemView.s)
            font.weight: Font.Light
        }
        Row {
            objectName: "filterBarButtonCounters"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Math.round(4 * itemView.s)
            Label {
                objectName: "filterBarButtonCounter"
                text: bar ? (bar.counter > 0 ? bar.counter : "\u2013") : ""
                color: bar && bar.counter > 0 ? itemView.textColor : itemView.secondaryTextColor
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(11 * itemView.s)
                font.weight: bar && bar.counter > 0 ? Font.DemiBold : Font.Normal
            }
            Label {
                visible: itemView.dateBar && bar && bar.leftCounter > 0
                text: bar ? bar.leftCounter : ""
                color: itemView.selected ? "#d1fae5" : "#16a34a"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(11 * itemView.s)
            }
            Label {
                visible: itemView.dateBar && bar && bar.rightCounter > 0
                text: bar ? bar.rightCounter : ""
                color: itemView.selected ? "#fee2e2" : "#dc2626"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(11 * itemView.s)
            }
        }
    }

    // Tasks dropped here take the button's date or duration; links, files
    // and calendar entries become new tasks with it (the one drop dispatch).
    property bool dropHover: false
    function dropTarget() {
        return { kind: "sidebar", start: bar.start, end: bar.end, duration: bar.duration, durationEnd: bar.durationEnd }
    }

    DropArea {
        id: buttonDropArea
        objectName: "filterBarButtonDropArea"
        anchors.fill: parent
        onEntered: function(drag) {
            if (!itemView.handler || !itemView.bar || !DropDispatch.accepts(itemView.handler, drag, itemView.dropTarget())) {
                drag.accepted = false
                return
            }
            itemView.dropHover = true
            drag.accept(drag.source ? Qt.MoveAction : Qt.CopyAction)
        }
        onExited: itemView.dropHover = false
        onDropped: function(drop) {
            itemView.dropHover = false
            if (itemView.handler && itemView.bar
                    && DropDispatch.dispatch(itemView.handler, drop, drop.x, drop.y, itemView.dropTarget()))
                drop.accept(drop.source ? Qt.MoveAction : Qt.CopyAction)
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: itemView.pressed(itemView.position)
        ToolTip.visible: containsMouse && bar !== null
        ToolTip.delay: 700
        ToolTip.text: !bar ? "" : (itemView.dateBar
                      ? qsTr("%1 by review date, %2 starting, %3 due").arg(bar.counter).arg(bar.leftCounter).arg(bar.rightCounter)
                      : qsTr("%1 open tasks").arg(bar.counter))
    }
}
