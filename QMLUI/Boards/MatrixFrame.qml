import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XATaskNode 1.0

// A quadrant of the urgency/importance matrix: the tasks of the list with
// one flag value; the controller places the rows into "matrixContent_",
// which scrolls inside the quadrant, making them as they come near its view.
Rectangle {
    id: panel

    // What the quadrant shows, from the controller's frame object.
    readonly property var frame: typeof boardFrame !== "undefined" ? boardFrame : null
    property real pixelScaleFactor: frame ? frame.pixelScaleFactor : 1.0
    property string uid: frame ? frame.uid : ""
    property int loadflag: frame ? frame.loadflag : 0
    property string label: frame ? frame.label : ""
    property string shortLabel: frame ? frame.shortLabel : ""
    property string sublabel: frame ? frame.sublabel : ""
    property var model: frame ? frame.model : null
    property var selectionModel: frame ? frame.selectionModel : null
    property bool isSelected: frame ? frame.selected : false
    property int rowCount: frame ? frame.rowCount : 0
    // The panel as the work area reads it (typed, see XATaskPanel).
    XATaskPanel.uid: uid
    XATaskPanel.loadFlag: loadflag
    XATaskPanel.model: model
    XATaskPanel.selectionModel: selectionModel

    readonly property real s: pixelScaleFactor
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // 7 urgent and important, 5 important, 6 urgent, 8 neither
    readonly property color accent: loadflag === 7 ? "#d93025" : (loadflag === 5 ? "#e0781f"
                                   : (loadflag === 6 ? "#2f6fde" : "#9aa1ac"))

    radius: Math.round(8 * s)
    color: "#ffffff"
    border.width: isSelected ? Math.max(1, Math.round(1.5 * s)) : 1
    border.color: isSelected ? "#2f6fde" : "#e1e4e9"

    MouseArea {
        anchors.fill: parent
        onClicked: if (panel.handler) panel.handler.selectPanel(panel.uid, panel.loadflag)
    }

    Item {
        id: header
        anchors { left: panel.left; right: panel.right; top: panel.top }
        height: Math.round(44 * panel.s)
        Rectangle {
            id: dot
            anchors { left: header.left; leftMargin: Math.round(14 * panel.s); verticalCenter: header.verticalCenter }
            width: Math.round(10 * panel.s); height: width; radius: width / 2
            color: panel.accent
        }
        Label {
            objectName: "matrixPanelTitle"
            anchors { left: dot.right; leftMargin: Math.round(8 * panel.s); right: count.left
                      rightMargin: Math.round(8 * panel.s); verticalCenter: header.verticalCenter }
            text: panel.sublabel !== "" ? panel.sublabel : qsTr("Neither Urgent nor Important")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(15 * panel.s)
            font.weight: Font.DemiBold
            color: "#1f2430"
        }
        Rectangle {
            id: count
            anchors { right: header.right; rightMargin: Math.round(12 * panel.s); verticalCenter: header.verticalCenter }
            width: Math.max(height, countText.implicitWidth + Math.round(12 * panel.s))
            height: Math.round(20 * panel.s)
            radius: height / 2
            color: Qt.rgba(panel.accent.r, panel.accent.g, panel.accent.b, 0.14)
            Text {
                id: countText
                anchors.centerIn: parent
                text: panel.rowCount
                color: "#1f2430"
                font.pixelSize: Math.round(11 * panel.s)
            }
        }
        Rectangle {
            anchors { left: header.left; right: header.right; bottom: header.bottom
                      leftMargin: Math.round(12 * panel.s); rightMargin: Math.round(12 * panel.s) }
            height: 1
            color: "#eef0f3"
        }
    }

    // The rows' scroll offset and the height of their view, as the
    // controller reads them (it makes the rows that come near the view,
    // as on the board's lanes, and may scroll the rows through contentY).
    Binding {
        target: panel.frame; property: "contentVisibleHeight"; when: panel.frame !== null
        value: Math.round(contentFlickable.height)
    }
    Connections {
        target: panel.frame
        function onContentYChanged() {
            var y = Math.max(0, Math.min(panel.frame.contentY, matrixContent.height - contentFlickable.height))
            if (Math.round(contentFlickable.contentY) !== y)
                contentFlickable.contentY = y
        }
    }
    // The quadrant's rows are made as a board lane's cards are (the same
    // call serves both).
    function viewChanged() {
        if (panel.handler)
            panel.handler.kanbanLaneViewChanged(matrixContent)
    }

    Flickable {
        id: contentFlickable
        anchors { left: panel.left; right: panel.right; top: header.bottom; bottom: panel.bottom
                  leftMargin: Math.round(2 * panel.s); rightMargin: Math.round(2 * panel.s)
                  topMargin: Math.round(2 * panel.s); bottomMargin: Math.round(4 * panel.s) }
        clip: true
        contentWidth: width
        // Set, not bound: a new height can move contentY, whose handler
        // makes rows and stacks them again, which sets this height once
        // more (a bound height counts that as a loop).
        contentHeight: 0
        Connections {
            target: matrixContent
            function onHeightChanged() { contentFlickable.contentHeight = matrixContent.height }
        }
        Component.onCompleted: contentHeight = matrixContent.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        onContentYChanged: {
            var y = Math.round(contentY)
            if (panel.frame && panel.frame.contentY !== y)
                panel.frame.contentY = y
            // The rows coming into view are made.
            panel.viewChanged()
        }
        // Later, not inside the change of the quadrant's size.
        onHeightChanged: Qt.callLater(panel.viewChanged)
        Item {
            id: matrixContent
            objectName: "matrixContent_"
            width: contentFlickable.width
            height: 0
        }
    }

    Text {
        anchors.centerIn: contentFlickable
        visible: panel.rowCount === 0
        text: qsTr("No tasks")
        color: "#9aa1ac"
        font.pixelSize: Math.round(13 * panel.s)
    }
}
