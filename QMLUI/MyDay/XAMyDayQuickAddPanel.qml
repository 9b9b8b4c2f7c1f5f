import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The quick-add field: the task goes to the list of the selected tab.
Rectangle {
    id: panel
    property real sf: 1
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    implicitHeight: 38 * sf
    radius: 6 * sf
    color: "#26ffffff"
    border.color: field.activeFocus ? "#80ffffff" : "#33ffffff"

    function focusField() { field.forceActiveFocus() }
    function add() {
        var text = field.text.trim()
        if (text.length === 0 || !handler)
            return
        handler.addTaskFromMyDay(text)
        field.text = ""
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10 * panel.sf
        anchors.rightMargin: 4 * panel.sf
        spacing: 4 * panel.sf
        TextField {
            id: field
            objectName: "mydayQuickAddField"
            Layout.fillWidth: true
            placeholderText: qsTr("Click to add task")
            placeholderTextColor: "#e6ffffff"
            color: "#ffffff"
            selectByMouse: true
            font.family: XATheme.baseFontFamily
            font.pixelSize: 14 * panel.sf
            background: Item {}
            onAccepted: panel.add()
            // Escape drops typed text; in an empty field it passes on and
            // closes the window.
            Keys.onEscapePressed: {
                if (text.length > 0)
                    text = ""
                else
                    event.accepted = false
            }
        }
        XAMyDayFlatButton {
            visible: field.text.length > 0
            text: qsTr("X")
            font.pixelSize: 11 * panel.sf
            onClicked: field.text = ""
        }
        XAMyDayFlatButton {
            framed: true
            text: qsTr("ADD")
            enabled: field.text.trim().length > 0
            font.pixelSize: 11 * panel.sf
            font.letterSpacing: 1
            onClicked: panel.add()
        }
    }
}
