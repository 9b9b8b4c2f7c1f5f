import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The attachment area of the task panel: the task's files and web links
// (attachmentModel of the controller), "+" to add a file or a web link,
// each entry's options (preview, thumbnail, view, save, delete) and
// "Save all". The list is read again after each change the attachments'
// controller announces.
ColumnLayout {
    id: area
    objectName: "inspectorAttachments"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property string itemUID: ""
    property real sf: 1.0
    property bool editable: true
    property color textColor: "#1f2430"
    property color mutedTextColor: "#5f6673"
    property color sectionColor: "#6b7280"
    property color hoverColor: "#eef3fc"
    property var attachmentModel: []
    // The task's thumbnail (a data URL from the controller; "" for none).
    property string thumbnailSource: ""

    spacing: Math.round(2 * sf)

    function reload() {
        attachmentModel = (handler && itemUID !== "") ? handler.attachmentModel(itemUID) : []
    }
    Connections {
        target: area.handler ? area.handler.attachments : null
        function onAttachmentsChanged(taskUID) { area.reload() }
    }
    function showAddOptions() {
        if (handler && itemUID !== "")
            addPicker.get().showForList(handler.addAttachmentActionPickerList(), addButton)
    }
    function showOptionsFor(attachmentUID, anchorItem) {
        if (!handler || attachmentUID === "")
            return
        optionsPicker.get().attachmentUID = attachmentUID
        optionsPicker.get().showForList(handler.attachmentOptionsActionPickerList(attachmentUID), anchorItem)
    }

    onItemUIDChanged: reload()
    Component.onCompleted: reload()

    RowLayout {
        Layout.fillWidth: true
        InspectorSectionLabel { Layout.fillWidth: true; text: qsTr("ATTACHMENTS"); sf: area.sf; color: area.sectionColor }
        ToolButton {
            id: saveAllButton
            objectName: "inspectorSaveAllAttachmentsButton"
            palette.buttonText: area.textColor
            background: AccentButtonBackground { control: saveAllButton; accent: false; flatColor: area.hoverColor }
            visible: attachmentList.count > 0
            text: qsTr("Save all")
            font: XATheme.sublabelFontForDialog()
            onClicked: if (area.handler) area.handler.saveAllAttachments()
        }
        ToolButton {
            id: addButton
            objectName: "inspectorAddAttachmentButton"
            palette.buttonText: area.textColor
            background: AccentButtonBackground { control: addButton; accent: false; flatColor: area.hoverColor }
            text: "+"
            font.bold: true
            enabled: area.editable && area.itemUID !== ""
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Add Attachment")
            ToolTip.delay: 600
            onClicked: area.showAddOptions()
        }
    }

    // The thumbnail with its remove mark (asks before it deletes).
    Item {
        objectName: "inspectorThumbnail"
        visible: area.thumbnailSource !== ""
        Layout.fillWidth: true
        Layout.preferredHeight: visible ? Math.round(120 * area.sf) : 0
        Layout.bottomMargin: visible ? Math.round(4 * area.sf) : 0
        Rectangle {
            anchors.fill: parent
            radius: Math.round(6 * area.sf)
            color: "#f4f5f7"
            clip: true
            Image {
                anchors.fill: parent
                anchors.margins: Math.round(4 * area.sf)
                fillMode: Image.PreserveAspectFit
                source: area.thumbnailSource
                asynchronous: true
                cache: false
            }
        }
        ToolButton {
            objectName: "inspectorRemoveThumbnailButton"
            anchors { right: parent.right; top: parent.top; margins: Math.round(4 * area.sf) }
            visible: area.editable
            text: "\u2715"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            implicitWidth: Math.round(24 * area.sf)
            implicitHeight: Math.round(24 * area.sf)
            background: Rectangle { radius: width / 2; color: parent.hovered ? "#ffffff" : "#e6ffffff" }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Delete Thumbnail")
            ToolTip.delay: 600
            onClicked: if (area.handler) area.handler.removeThumbnailForTaskUID(area.itemUID)
        }
    }

    Repeater {
        id: attachmentList
        objectName: "inspectorAttachmentList"
        model: area.attachmentModel
        delegate: ItemDelegate {
            id: entry
            objectName: "attachmentRow"
            Layout.fillWidth: true
            implicitHeight: Math.round(26 * area.sf)
            padding: Math.round(4 * area.sf)
            property string attachmentUID: modelData ? modelData.uid : ""
            property string attachmentType: modelData ? modelData.att_type : ""
            background: Rectangle { color: entry.hovered ? area.hoverColor : "transparent"; radius: 4 }
            contentItem: RowLayout {
                spacing: Math.round(6 * area.sf)
                XASymbol {
                    text: entry.attachmentType === "URL" ? "\u2197" : "\u25a4"
                    font.pixelSize: Math.round(12 * area.sf)
                    color: area.mutedTextColor
                }
                Label {
                    objectName: "attachmentName"
                    Layout.fillWidth: true
                    // files by their name, links by their address
                    text: !modelData ? ""
                        : modelData.att_type === "FILE" ? modelData.url.split("/").pop()
                        : modelData.att_type === "URL" ? modelData.url : modelData.name
                    elide: Text.ElideMiddle
                    font: XATheme.labelFontForDialog()
                    color: area.textColor
                }
                ToolButton {
                    id: optionsButton
                    objectName: "attachmentOptionsButton"
                    palette.buttonText: area.textColor
                    background: AccentButtonBackground { control: optionsButton; accent: false; flatColor: area.hoverColor }
                    text: "..."
                    font.bold: true
                    implicitHeight: Math.round(22 * area.sf)
                    onClicked: area.showOptionsFor(entry.attachmentUID, optionsButton)
                }
            }
            onDoubleClicked: if (area.handler) area.handler.openExternalViewerForAttachment(attachmentUID)
            onClicked: area.showOptionsFor(attachmentUID, entry)
        }
    }
    Label {
        objectName: "inspectorNoAttachments"
        visible: attachmentList.count === 0
        text: qsTr("No attachments")
        font: XATheme.labelFontForDialog()
        color: area.mutedTextColor
    }

    LazyPopup {
        id: addPicker
        host: area
        component: PickerForActionList {
            objectName: "inspectorAddAttachmentPicker"
            sf: area.sf
            onSelectionChanged: if (area.handler) area.handler.addAttachmentActionPickerSelection(action, area.itemUID)
        }
    }
    LazyPopup {
        id: optionsPicker
        host: area
        component: PickerForActionList {
            objectName: "inspectorAttachmentOptionsPicker"
            property string attachmentUID: ""
            sf: area.sf
            onSelectionChanged: if (area.handler) area.handler.attachmentOptionsActionPickerSelection(action, attachmentUID)
        }
    }
}
