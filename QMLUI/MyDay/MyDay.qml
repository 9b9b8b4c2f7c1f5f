import QtQuick 2.15
import QtQuick.Controls 2.15

// The My Day overlay: today's tasks beside the calendar events.
Rectangle {
    id: myday
    color: "#f7f8fa"
    width: 400
    height: 600

    // Set while the main window is being built.
    property bool showLoadAnimation: false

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

    BusyIndicator {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        width: 28
        height: 28
        running: myday.showLoadAnimation
        visible: running
    }
}
