import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The picture of an attachment over the work area (a "data:" PNG from the
// controller); a click or Escape closes it. An empty text says that the
// attachment has no picture to show.
Rectangle {
    id: overlay
    objectName: "attachmentPreviewOverlay"

    property real s: 1.0
    property string source: ""

    function show(text) {
        source = text
        visible = true
        forceActiveFocus()
    }
    function hide() {
        visible = false
        source = ""
    }

    visible: false
    color: "#cc1f2430"
    Keys.onEscapePressed: hide()

    MouseArea { anchors.fill: parent; onClicked: overlay.hide() }

    Image {
        id: picture
        objectName: "attachmentPreviewImage"
        anchors { fill: parent; margins: Math.round(24 * overlay.s) }
        fillMode: Image.PreserveAspectFit
        source: overlay.source
        asynchronous: true
        cache: false
    }
    Label {
        objectName: "attachmentPreviewEmpty"
        anchors.centerIn: parent
        visible: overlay.source === ""
        text: qsTr("No preview available")
        color: "#ffffff"
        font: XATheme.labelFontForDialog()
    }
}
