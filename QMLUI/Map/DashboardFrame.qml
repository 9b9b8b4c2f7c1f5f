import QtQuick 2.15

// A panel of the board views: a titled frame whose rows the controller
// places into "swimLaneContent_".
Rectangle {
    property string uid: ""
    property int loadflag: 0
    property string title: ""
    property bool isSelected: false
    property var model: null
    property var selectionModel: null
    property int laneContentHeight: 0
    property real pixelScaleFactor: 1.0
    radius: Math.round(8 * pixelScaleFactor)
    color: "#eef0f4"
    border.color: isSelected ? "#2f6fde" : "#d5d9e0"
    Text {
        id: frameTitle
        x: Math.round(10 * parent.pixelScaleFactor); y: Math.round(8 * parent.pixelScaleFactor)
        text: parent.title
        textFormat: Text.PlainText
        font.bold: true
        color: "#1f2430"
    }
    Item {
        objectName: "swimLaneContent_"
        anchors { fill: parent; topMargin: frameTitle.y + frameTitle.height + Math.round(6 * parent.pixelScaleFactor) }
        clip: true
    }
}
