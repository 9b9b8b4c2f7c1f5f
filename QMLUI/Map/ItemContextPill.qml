import QtQuick 2.15

// A context shown as a small pill on a task row.
Rectangle {
    property string pillUID: ""
    property string pillType: ""
    property string pillSubject: ""
    property bool displayForItemUID: true
    property string itemUID: ""
    property bool pillActionEdit: false
    property real pixelScaleFactor: 1.0
    height: Math.round(18 * pixelScaleFactor)
    width: pillText.implicitWidth + Math.round(12 * pixelScaleFactor)
    radius: height / 2
    color: "#eef1f6"
    border.color: "#d5d9e0"
    Text {
        id: pillText
        anchors.centerIn: parent
        text: parent.pillSubject
        textFormat: Text.PlainText
        color: "#374151"
        font.pixelSize: Math.round(11 * parent.pixelScaleFactor)
    }
}
