import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAQuickItemViewDrag 1.0

// One event of the calendar column: its calendar's colour, title and time.
// It can be dragged onto a list of the main window.
Item {
    id: view
    property real sf: 1
    property string title: ""
    property string subtitle: ""
    property string itemUID: ""
    property string markerColor: ""
    signal openRequested()
    implicitHeight: 40 * sf

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2 * view.sf
        radius: 4 * view.sf
        color: hoverArea.containsMouse ? "#1affffff" : "transparent"
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4 * view.sf
        anchors.rightMargin: 4 * view.sf
        spacing: 8 * view.sf
        Rectangle {
            Layout.preferredWidth: 3 * view.sf
            Layout.fillHeight: true
            Layout.topMargin: 6 * view.sf
            Layout.bottomMargin: 4 * view.sf
            radius: 1.5 * view.sf
            color: view.markerColor.length > 0 ? view.markerColor : "#8ab4f8"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: view.title
                elide: Text.ElideRight
                color: "#ffffff"
                font.family: XATheme.baseFontFamily
                font.pixelSize: 12 * view.sf
            }
            Label {
                Layout.fillWidth: true
                text: view.subtitle
                elide: Text.ElideRight
                color: "#e6ffffff"
                font.family: XATheme.baseFontFamily
                font.pixelSize: 10 * view.sf
            }
        }
    }
    // hover only
    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    // The entry dragged onto a list of the main window becomes a task.
    XAQuickItemViewDrag {
        id: dragArea
        anchors.fill: parent
        label: view.title
        onNeedsMimeDataForDrag: mimeData = {
            "corbelnest/aicalendar_entry_notes": view.title + "\n" + view.subtitle,
            "application/x-plomvander-url-name-list": view.title
        }
        onDoubleClicked: view.openRequested()
    }
}
