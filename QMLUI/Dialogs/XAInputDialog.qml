import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The text input dialog: the frame with one text field.
XADialogFrame {
    id: inputDialog
    objectPrefix: "inputDialog"

    property alias value: field.text

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    TextField {
        id: field
        objectName: "inputDialogField"
        Layout.fillWidth: true
        Layout.topMargin: 4
        selectByMouse: true
        font.pixelSize: 13
    }
}
