import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Editor"

// The note editor inside the main window: the item it shows comes from the
// window's note editor values (NoteEditor); the controller fills the text
// through setComment (by its comment handler), and the editor hands its text
// and whether the user typed back to NoteEditor, which the controller writes
// when the user is done (QtWindowHandler.hideCommentInspector()).
Rectangle {
    id: root
    objectName: "htmlEditorItem"

    readonly property var notes: typeof NoteEditor !== "undefined" ? NoteEditor : null
    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    // 0 task, 1 project, 2 context.
    readonly property int itemType: notes ? notes.type : 0
    readonly property string itemUID: notes ? notes.uid : ""
    readonly property bool itemIsReadOnly: notes ? notes.readOnly : false
    readonly property string itemComment: editor.commentHtml()
    property bool edited: false

    onItemCommentChanged: if (notes) notes.text = itemComment
    onEditedChanged: if (notes) notes.edited = edited
    Component.onCompleted: if (notes) { notes.editor = root; notes.text = itemComment; notes.edited = edited }
    Component.onDestruction: if (notes && notes.editor === root) notes.editor = null

    function setComment(comment) { editor.setComment(comment); root.edited = false }
    function activateInputFocus() { editor.activateInputFocus() }
    function setupInputForEmptyComment() { editor.clear(); editor.activateInputFocus() }
    function finish() {
        if (typeof QtWindowHandler !== "undefined" && QtWindowHandler)
            QtWindowHandler.hideCommentInspector()
    }

    color: "#fbfaf4"
    border.color: XATheme.signatureColor
    radius: 8 * sf

    Keys.onEscapePressed: finish()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10 * root.sf
        spacing: 6 * root.sf

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: root.itemType === 1 ? qsTr("Project Note") : root.itemType === 2 ? qsTr("Context Note") : qsTr("Note")
                font: XATheme.headerFontForDialog()
                color: "#1f232a"
                elide: Text.ElideRight
            }
            Label {
                objectName: "htmlEditorReadOnly"
                visible: root.itemIsReadOnly
                text: qsTr("Read Only")
                font: XATheme.sublabelFontForDialog()
                color: "#a33a3a"
            }
            Button {
                objectName: "htmlEditorDone"
                text: qsTr("Done")
                font: XATheme.buttonFontForDialog()
                onClicked: root.finish()
            }
        }

        RichCommentEditor {
            id: editor
            objectName: "htmlEditorEditor"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sf: root.sf
            readOnly: root.itemIsReadOnly
            placeholderText: qsTr("Note")
            onCommentEdited: root.edited = true
        }
    }
}
