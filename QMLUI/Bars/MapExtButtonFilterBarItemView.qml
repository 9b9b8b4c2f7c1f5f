import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"
import "../Map/DropDispatch.js" as DropDispatch

// One button of the filter bar: a date span (month, week, overdue,
// upcoming, one day) or a duration span, with its caption, its number and
// how many rows its list shows (on the date buttons beside it the tasks
// starting and due in the span). Pressing it asks the controller for the
// span's list.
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
    // Green and red that read on the bar's light and dark tones (4.5:1).
    readonly property color startColor: selected ? "#d1fae5" : (dark ? "#4ade80" : "#15803d")
    readonly property color dueColor: selected ? "#fee2e2" : (dark ? "#fca5a5" : "#b91c1c")

    // A count that fits the button: thousands shortened ("1.2k", "29k").
    function shortCount(n) {
        if (n < 1000)
            return "" + n
        if (n < 10000)
            return (Math.floor(n / 100) / 10).toLocaleString(Qt.locale(), "f", 1) + "k"
        return Math.floor(n / 1000) + "k"
    }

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
        // The rows of the button's list, and beside them (date buttons) the
        // tasks starting (▸) and due (⚑) in its span, each with its tooltip.
        Row {
            id: countersRow
            objectName: "filterBarButtonCounters"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Math.round(3 * itemView.s)
            Label {
                id: rowsCounter
                objectName: "filterBarButtonCounter"
                text: bar ? (bar.counter > 0 ? itemView.shortCount(bar.counter) : "\u2013") : ""
                color: bar && bar.counter > 0 ? itemView.textColor : itemView.secondaryTextColor
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(11 * itemView.s)
                font.weight: bar && bar.counter > 0 ? Font.DemiBold : Font.Normal
            }
            Row {
                id: startCounter
                objectName: "filterBarButtonStartCounter"
                visible: itemView.dateBar && bar !== null && bar.leftCounter > 0
                spacing: Math.max(1, Math.round(1 * itemView.s))
                XASymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25b8"
                    color: itemView.startColor
                    font.pixelSize: Math.round(10 * itemView.s)
                }
                Label {
                    text: bar ? itemView.shortCount(bar.leftCounter) : ""
                    color: itemView.startColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * itemView.s)
                }
            }
            Row {
                id: dueCounter
                objectName: "filterBarButtonDueCounter"
                visible: itemView.dateBar && bar !== null && bar.rightCounter > 0
                spacing: Math.max(1, Math.round(1 * itemView.s))
                XASymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2691"
                    color: itemView.dueColor
                    font.pixelSize: Math.round(10 * itemView.s)
                }
                Label {
                    text: bar ? itemView.shortCount(bar.rightCounter) : ""
                    color: itemView.dueColor
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * itemView.s)
                }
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

    // The counter under the pointer ("rows", "start", "due"), whose own
    // text the tooltip shows; elsewhere on the button the tooltip names all.
    property string hoveredCounter: ""
    function counterAt(x, y) {
        // Along the line of counters: each counter spans its own columns.
        const p = countersRow.mapFromItem(mouse, x, y)
        if (p.y < 0 || p.y >= countersRow.height)
            return ""
        const parts = [[rowsCounter, "rows"], [startCounter, "start"], [dueCounter, "due"]]
        for (let i = 0; i < parts.length; ++i) {
            const item = parts[i][0]
            if (item.visible && p.x >= item.x - countersRow.spacing / 2
                    && p.x < item.x + item.width + countersRow.spacing / 2)
                return parts[i][1]
        }
        return ""
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: itemView.pressed(itemView.position)
        onEntered: itemView.hoveredCounter = itemView.counterAt(mouseX, mouseY)
        onPositionChanged: function(event) { itemView.hoveredCounter = itemView.counterAt(event.x, event.y) }
        onExited: itemView.hoveredCounter = ""
        ToolTip.visible: containsMouse && bar !== null
        ToolTip.delay: 700
        ToolTip.text: {
            if (!bar)
                return ""
            if (!itemView.dateBar)
                return qsTr("%1 open tasks").arg(bar.counter)
            if (itemView.hoveredCounter === "rows")
                return qsTr("Tasks in this list: %1").arg(bar.counter)
            if (itemView.hoveredCounter === "start")
                return qsTr("Starting in this span: %1").arg(bar.leftCounter)
            if (itemView.hoveredCounter === "due")
                return qsTr("Due in this span: %1").arg(bar.rightCounter)
            return qsTr("%1 in this list, %2 starting, %3 due").arg(bar.counter).arg(bar.leftCounter).arg(bar.rightCounter)
        }
    }
}
