import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The task's project (a button that opens the project picker in place)
// and its "Important" and "Urgent" flags.
ColumnLayout {
    id: projectRow
    property Item inspector
    spacing: Math.round(8 * inspector.sf)

    // The open project picker follows the shown task.
    function followTask() {
        if (inspector.projectPickerOpen) {
            projectPicker.itemUID = inspector.panel.uid
            projectPicker.currentProjectUID = inspector.panel.projectUID
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Button {
            id: projectButton
            objectName: "inspectorProjectButton"
            Layout.fillWidth: true
            Layout.preferredHeight: inspector.rowHeight
            flat: true
            palette.button: inspector.buttonColor
            enabled: inspector.editable
            font: XATheme.sublabelFontForDialog()
            contentItem: RowLayout {
                spacing: Math.round(4 * inspector.sf)
                Label {
                    objectName: "inspectorProjectName"
                    Layout.fillWidth: true
                    text: inspector.panel.projectName !== "" ? inspector.panel.projectName : qsTr("Inbox")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: XATheme.sublabelFontForDialog()
                    color: inspector.secondaryTextColor
                }
                XASymbol {
                    text: inspector.projectPickerOpen ? "\u25B4" : "\u25BE"
                    font.pixelSize: Math.round(10 * inspector.sf)
                    color: inspector.mutedTextColor
                }
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Move to another project")
            ToolTip.delay: 600
            onClicked: {
                inspector.projectPickerOpen = !inspector.projectPickerOpen
                if (inspector.projectPickerOpen) {
                    projectPicker.itemUID = inspector.panel.uid
                    projectPicker.currentProjectUID = inspector.panel.projectUID
                    projectPicker.resetForNewItem()
                }
            }
        }
        Button {
            objectName: "inspectorImportantButton"
            Layout.preferredHeight: inspector.rowHeight
            Layout.preferredWidth: Math.max(Math.round(30 * inspector.sf), implicitContentWidth + leftPadding + rightPadding)
            text: "!"
            font.bold: true
            checked: inspector.panel.important
            enabled: inspector.editable
            palette.buttonText: checked ? inspector.importantColor : inspector.secondaryTextColor
            palette.button: inspector.buttonColor
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Important")
            ToolTip.delay: 600
            onClicked: inspector.toggleImportant()
        }
        Button {
            objectName: "inspectorUrgentButton"
            Layout.preferredHeight: inspector.rowHeight
            Layout.preferredWidth: Math.max(Math.round(30 * inspector.sf), implicitContentWidth + leftPadding + rightPadding)
            text: "\u25CF"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            checked: inspector.panel.urgent
            enabled: inspector.editable
            palette.buttonText: checked ? inspector.urgentColor : inspector.secondaryTextColor
            palette.button: inspector.buttonColor
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Urgent")
            ToolTip.delay: 600
            onClicked: inspector.toggleUrgent()
        }
    }

    PickerProjectInline {
        id: projectPicker
        objectName: "extInspectorProjectInPlacePickerSelector"
        Layout.fillWidth: true
        visible: inspector.projectPickerOpen
        sf: inspector.sf
        editable: inspector.editable
        textColor: inspector.textColor
        secondaryTextColor: inspector.secondaryTextColor
        mutedTextColor: inspector.mutedTextColor
        hoverColor: inspector.hoverColor
        onProjectChosen: inspector.projectPickerOpen = false
    }
}
