import QtQuick 2.15

// The calendar entries of the day shown above a one-day list.
Rectangle {
    property var calendarModel: null
    property real pixelScaleFactor: 1.0
    height: Math.round(40 * pixelScaleFactor)
    radius: Math.round(6 * pixelScaleFactor)
    color: "#fff8e6"
    border.color: "#f0dca8"
    Text {
        anchors.centerIn: parent
        text: qsTr("Calendar")
        color: "#6b5a2a"
    }
}
