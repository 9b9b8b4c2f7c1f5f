import QtQuick 2.15

// A statistics panel of the dashboard: completed share of a list.
Rectangle {
    property string uid: ""
    property int completed: 0
    property int total: 0
    property real pixelScaleFactor: 1.0
    radius: Math.round(8 * pixelScaleFactor)
    color: "#eef0f4"
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Math.round(10 * parent.pixelScaleFactor) }
        height: Math.round(6 * parent.pixelScaleFactor)
        radius: height / 2
        color: "#d5d9e0"
        Rectangle {
            width: parent.parent.total > 0 ? parent.width * parent.parent.completed / parent.parent.total : 0
            height: parent.height; radius: parent.radius; color: "#34a853"
        }
    }
}
