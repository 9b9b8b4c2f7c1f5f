import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// One cell of the picture grid of a task's attachments: the picture of an
// image or a picture memo, the card of a web link, a document mark for any
// other file, and the name below. A click previews a picture (or opens
// anything else), a double click opens it in its own program, the "..."
// button shows the attachment's options.
ItemDelegate {
    id: cell
    objectName: "attachmentGridCell"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property var attachment: null
    // A popup holding the cell, closed before the preview shows below it.
    property var container: null
    property real sf: 1.0
    property int side: Math.round(112 * sf)
    readonly property string attachmentUID: attachment ? attachment.uid : ""
    readonly property string attachmentType: attachment ? attachment.att_type : ""
    readonly property string link: attachment ? attachment.url : ""
    // The picture for the cell ("" when the attachment holds none).
    readonly property string picture: handler && attachmentUID !== ""
                                      ? handler.attachments.attachmentPictureDataURL(attachmentUID, Math.round(side * 2)) : ""

    signal optionsRequested(string attachmentUID, var anchorItem)

    width: side
    height: side + nameLabel.implicitHeight + Math.round(10 * sf)
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered && cell.link !== ""
    ToolTip.delay: 800
    ToolTip.text: cell.link

    background: Rectangle {
        radius: Math.round(6 * cell.sf)
        color: cell.hovered ? "#eef3fc" : "transparent"
        border.color: cell.visualFocus ? XATheme.signatureColor : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: Math.round(4 * cell.sf)
        Rectangle {
            Layout.preferredWidth: cell.side - Math.round(8 * cell.sf)
            Layout.preferredHeight: cell.side - Math.round(8 * cell.sf)
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Math.round(4 * cell.sf)
            radius: Math.round(4 * cell.sf)
            color: "#f4f5f7"
            border.color: "#e1e4ea"
            clip: true
            Image {
                objectName: "attachmentGridPicture"
                anchors.fill: parent
                anchors.margins: 1
                fillMode: Image.PreserveAspectCrop
                source: cell.picture
                asynchronous: true
                cache: false
                visible: cell.picture !== ""
            }
            XASymbol {
                anchors.centerIn: parent
                visible: cell.picture === ""
                text: "\u25a4"
                color: "#9aa1ac"
                font.pixelSize: Math.round(36 * cell.sf)
            }
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: Math.round(28 * cell.sf)
                visible: cell.picture === ""
                text: {
                    var dot = cell.link.lastIndexOf(".")
                    return dot > 0 && cell.link.length - dot <= 5 ? cell.link.substring(dot + 1).toUpperCase() : ""
                }
                color: "#6b7280"
                font.pixelSize: Math.round(11 * cell.sf)
                font.bold: true
            }
            ToolButton {
                id: optionsButton
                objectName: "attachmentGridOptionsButton"
                anchors { right: parent.right; top: parent.top; margins: Math.round(2 * cell.sf) }
                visible: cell.hovered || cell.activeFocus
                text: "..."
                font.bold: true
                implicitWidth: Math.round(26 * cell.sf)
                implicitHeight: Math.round(22 * cell.sf)
                background: Rectangle { radius: 4; color: "#e6ffffff" }
                onClicked: cell.optionsRequested(cell.attachmentUID, optionsButton)
            }
        }
        Label {
            id: nameLabel
            objectName: "attachmentGridName"
            Layout.fillWidth: true
            Layout.leftMargin: Math.round(4 * cell.sf)
            Layout.rightMargin: Math.round(4 * cell.sf)
            horizontalAlignment: Text.AlignHCenter
            text: !cell.attachment ? ""
                : cell.attachmentType === "FILE" ? cell.link.split("/").pop()
                : cell.attachmentType === "URL" ? cell.link.replace(/^[a-z]+:\/\//i, "") : cell.attachment.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: XATheme.sublabelFontForDialog()
            color: "#1f2430"
        }
    }

    onClicked: {
        if (!handler)
            return
        // Pictures open in the preview, links and documents in their program.
        if (cell.attachmentType !== "URL" && cell.picture !== "") {
            if (container)
                container.close()
            handler.previewAttachment(attachmentUID)
        }
        else
            handler.openExternalViewerForAttachment(attachmentUID)
    }
    onDoubleClicked: if (handler) handler.openExternalViewerForAttachment(attachmentUID)
    Keys.onSpacePressed: clicked()
}
