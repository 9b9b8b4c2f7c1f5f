import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "Editor"

// A note window: the title bar (drag, pin, close), the rich-text editor with
// its ribbon, and the bottom bar (drag, save and close, resize corner). Each
// edit goes to the window (QtHandler) by item type; the window writes it
// when it loses focus or hides.
Item {
    id: root
    objectName: "commentInspector"

    property real pixelScaleFactor: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property bool displayInplace: false
    // The item shown and the window's state, from the window (QtHandler).
    readonly property bool windowGotFocus: handler ? handler.windowGotFocus === true : false
    readonly property string windowTitle: handler && handler.windowTitle !== undefined ? handler.windowTitle : ""
    readonly property bool itemIsReadOnly: handler ? handler.itemIsReadOnly === true : false
    property string itemUID: handler && handler.shownUID !== undefined ? handler.shownUID : ""
    // 0 task, 1 project, 2 context.
    property int itemType: handler && handler.itemType !== undefined ? handler.itemType : 0
    property bool pinned: false
    readonly property real sf: pixelScaleFactor
    readonly property color textColor: "#1f232a"

    function setComment(comment) { editor.setComment(comment) }
    function updateRibbonUIForSelection() { editor.updateRibbonUIForSelection() }
    function activateInputFocus() { editor.activateInputFocus() }
    function commentText() { return editor.textArea.text }

    Rectangle {
        anchors.fill: parent
        radius: 8 * root.sf
        color: "#fbfaf4"
        border.color: root.windowGotFocus ? XATheme.signatureColor : "#c9ced6"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10 * root.sf
            spacing: 6 * root.sf

            Item {
                id: titleBar
                objectName: "commentTitleBar"
                Layout.fillWidth: true
                implicitHeight: 30 * root.sf
                MouseArea {
                    anchors.fill: parent
                    onPressed: if (root.handler) root.handler.startMoveTrigger(mouse.x, mouse.y)
                    onPositionChanged: if (root.handler) root.handler.moveTrigger(mouse.x, mouse.y)
                }
                Label {
                    objectName: "commentWindowTitle"
                    anchors.left: parent.left
                    anchors.right: pinButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.windowTitle !== "" ? root.windowTitle : qsTr("Note")
                    elide: Text.ElideRight
                    font: XATheme.headerFontForDialog()
                    color: root.textColor
                }
                Label {
                    objectName: "commentReadOnly"
                    anchors.right: pinButton.left
                    anchors.rightMargin: 6 * root.sf
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.itemIsReadOnly
                    text: qsTr("Read Only")
                    font: XATheme.sublabelFontForDialog()
                    color: "#a33a3a"
                }
                ToolButton {
                    id: pinButton
                    objectName: "commentPin"
                    anchors.right: closeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    text: root.pinned ? qsTr("UNPIN") : qsTr("PIN")
                    font: XATheme.buttonFontForDialog()
                    onClicked: {
                        if (!root.handler)
                            return
                        if (root.handler.isWindowPinned())
                            root.handler.unpinWindow()
                        else
                            root.handler.pinWindow()
                        root.pinned = root.handler.isWindowPinned()
                    }
                }
                ToolButton {
                    id: closeButton
                    objectName: "commentClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    text: "\u2715"
                    contentItem: XASymbol {
                        text: parent.text; font: parent.font; color: parent.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: if (root.handler) root.handler.hideCommentInspector()
                }
            }

            RichCommentEditor {
                id: editor
                objectName: "commentEditor"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sf: root.sf
                readOnly: root.itemIsReadOnly
                placeholderText: qsTr("Note")
                onCommentEdited: {
                    if (!root.handler)
                        return
                    if (root.itemType === 1)
                        root.handler.cachedProjectCommentChanged(root.itemUID, html)
                    else if (root.itemType === 2)
                        root.handler.cachedContextCommentChanged(root.itemUID, html)
                    else
                        root.handler.cachedCommentChanged(root.itemUID, html)
                }
            }

            Item {
                objectName: "commentBottomBar"
                Layout.fillWidth: true
                implicitHeight: 32 * root.sf
                MouseArea {
                    anchors.fill: parent
                    onPressed: if (root.handler) root.handler.startMoveTrigger(mouse.x, mouse.y)
                    onPositionChanged: if (root.handler) root.handler.moveTrigger(mouse.x, mouse.y)
                }
                Button {
                    objectName: "commentSaveAndClose"
                    anchors.right: resizeCorner.left
                    anchors.rightMargin: 6 * root.sf
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Save and Close")
                    font: XATheme.buttonFontForDialog()
                    onClicked: if (root.handler) root.handler.hideCommentInspector()
                }
                Item {
                    id: resizeCorner
                    objectName: "commentResize"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: 18 * root.sf
                    height: 18 * root.sf
                    XASymbol {
                        anchors.centerIn: parent
                        text: "\u25e2"
                        color: "#9aa1ad"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.SizeFDiagCursor
                        onPressed: if (root.handler) root.handler.startResizeTrigger(mouse.x, mouse.y)
                        onPositionChanged: if (root.handler) root.handler.resizeTrigger(mouse.x, mouse.y)
                    }
                }
            }
        }
    }
}
