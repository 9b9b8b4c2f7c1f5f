import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// A rich-text comment editor: the formatting ribbon over a TextArea. Paste,
// middle-click paste and drops go through the comment handler's sanitiser,
// so pasted web pages keep their formatting but bring no remote images or
// scripts; links open through the handler.
ColumnLayout {
    id: editor

    property var handler: typeof QtCommentHandler !== "undefined" ? QtCommentHandler : null
    property alias textArea: area
    property bool readOnly: false
    property bool showRibbon: true
    property real sf: 1
    property string placeholderText: ""
    property color textColor: "#1f232a"
    // True while setComment fills the editor: no edit is reported then.
    property bool loading: false

    // The HTML after each change by the user.
    signal commentEdited(string html)

    function setComment(html) {
        loading = true
        area.text = html
        loading = false
        ribbon.refresh()
    }
    // The comment as HTML; empty when no text was typed.
    function commentHtml() { return area.length > 0 ? area.text : "" }
    function clear() {
        loading = true
        area.text = ""
        loading = false
    }
    function activateInputFocus() { area.forceActiveFocus() }
    function updateRibbonUIForSelection() { ribbon.refresh() }

    spacing: 4 * sf

    CommentRibbon {
        id: ribbon
        Layout.fillWidth: true
        visible: editor.showRibbon
        enabled: !editor.readOnly
        editor: area
        handler: editor.handler
        sf: editor.sf
        textColor: editor.textColor
    }

    ScrollView {
        id: scroller
        objectName: "commentScrollView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true

        TextArea {
            id: area
            objectName: "commentTextArea"
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            persistentSelection: true
            readOnly: editor.readOnly
            placeholderText: editor.placeholderText
            color: editor.textColor
            font.family: XATheme.baseFontFamily
            font.pixelSize: 13 * editor.sf
            background: Rectangle {
                color: "#ffffff"
                border.color: area.activeFocus ? XATheme.signatureColor : "#d5d9e0"
                radius: 4 * editor.sf
            }
            onTextChanged: if (!editor.loading) editor.commentEdited(text)
            onLinkActivated: if (editor.handler) editor.handler.linkClicked(link)
            onCursorPositionChanged: ribbon.refresh()
            Keys.onPressed: {
                if (event.matches(StandardKey.Paste) && editor.handler) {
                    if (!area.readOnly)
                        editor.handler.pasteSanitized(area.textDocument, area.selectionStart, area.selectionEnd)
                    event.accepted = true
                }
            }

            // The selection clipboard would paste unfiltered HTML: the middle
            // button only places the cursor.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.MiddleButton
                onPressed: area.cursorPosition = area.positionAt(mouse.x, mouse.y)
            }
            DropArea {
                anchors.fill: parent
                onDropped: {
                    if (area.readOnly || !editor.handler)
                        return
                    var pos = area.positionAt(drop.x, drop.y)
                    if (drop.hasHtml)
                        editor.handler.insertSanitizedHtml(area.textDocument, pos, pos, drop.html)
                    else if (drop.hasText)
                        editor.handler.insertPlainText(area.textDocument, pos, pos, drop.text)
                    drop.accept(Qt.CopyAction)
                }
            }
        }
    }
}
