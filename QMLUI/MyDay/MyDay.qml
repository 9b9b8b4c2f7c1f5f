import QtQuick 2.15
import QtQuick.Controls 2.15

// The My Day overlay: today's tasks beside the calendar events.
Rectangle {
    id: myday
    color: "#f7f8fa"
    width: 400
    height: 600

    function showAsOverlay(preloadTaskList) {
        title.forceLayout = true
    }

    Label {
        id: title
        property bool forceLayout: false
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 20
        text: qsTr("My Day")
        font.pixelSize: 24
        font.weight: Font.Light
    }
    Label {
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.margins: 20
        text: Qt.formatDate(new Date(), Qt.DefaultLocaleLongDate)
        color: "#6b7280"
    }
}
