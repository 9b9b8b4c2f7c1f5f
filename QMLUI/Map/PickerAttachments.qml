import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The attachments of one task as a picture grid over the work area (from a
// task node's attachment mark): "+" adds a file or a web link, "Save all"
// writes them into a folder, each cell offers the attachment's options.
Popup {
    id: picker
    objectName: "pickerAttachments"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property real sf: 1.0
    property string itemUID: ""
    property var attachmentModel: []

    function showForItem(uid) {
        itemUID = uid
        reload()
        open()
    }
    function reload() {
        attachmentModel = (handler && itemUID !== "") ? handler.attachmentModel(itemUID) : []
    }

    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - Math.round(40 * sf) : 600, Math.round(560 * sf))
    height: Math.min(parent ? parent.height - Math.round(40 * sf) : 480, Math.round(420 * sf))
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: Math.round(12 * sf)

    background: Rectangle {
        color: "#ffffff"
        radius: Math.round(8 * picker.sf)
        border.color: "#d5d9e0"
    }

    contentItem: ColumnLayout {
        spacing: Math.round(8 * picker.sf)
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("Attachments")
                font: XATheme.labelFontForDialog()
                color: "#1f2430"
            }
            ToolButton {
                objectName: "pickerAttachmentsSaveAll"
                visible: grid.count > 0
                text: qsTr("Save all")
                font: XATheme.sublabelFontForDialog()
                onClicked: if (picker.handler) picker.handler.saveAllAttachments()
            }
            ToolButton {
                id: addButton
                objectName: "pickerAttachmentsAdd"
                text: "+"
                font.bold: true
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Add Attachment")
                ToolTip.delay: 600
                onClicked: if (picker.handler) addPicker.showForList(picker.handler.addAttachmentActionPickerList(), addButton)
            }
        }
        GridView {
            id: grid
            objectName: "pickerAttachmentsGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: Math.round(120 * picker.sf)
            cellHeight: Math.round(142 * picker.sf)
            model: picker.attachmentModel
            ScrollBar.vertical: ScrollBar {}
            delegate: AIAttachmentsBrowserDelegate {
                attachment: modelData
                container: picker
                sf: picker.sf
                onOptionsRequested: {
                    optionsPicker.attachmentUID = attachmentUID
                    if (picker.handler)
                        optionsPicker.showForList(picker.handler.attachmentOptionsActionPickerList(attachmentUID), anchorItem)
                }
            }
        }
        Label {
            objectName: "pickerAttachmentsEmpty"
            visible: grid.count === 0
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No attachments")
            font: XATheme.labelFontForDialog()
            color: "#9aa1ac"
        }
    }

    PickerForActionList {
        id: addPicker
        sf: picker.sf
        onSelectionChanged: if (picker.handler) picker.handler.addAttachmentActionPickerSelection(action, picker.itemUID)
    }
    PickerForActionList {
        id: optionsPicker
        property string attachmentUID: ""
        sf: picker.sf
        onSelectionChanged: if (picker.handler) picker.handler.attachmentOptionsActionPickerSelection(action, attachmentUID)
    }
}
