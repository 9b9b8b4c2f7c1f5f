import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The start of the task's note; a click opens the note window, "Clear"
// removes the note.
ColumnLayout {
    id: note
    property Item inspector
    spacing: Math.round(6 * inspector.sf)

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Math.round(6 * inspector.sf)
        InspectorSectionLabel { text: qsTr("NOTE"); sf: inspector.sf; color: inspector.sectionColor; Layout.fillWidth: true }
        ToolButton {
            objectName: "inspectorClearNoteButton"
            visible: inspector.panel.hasNote
            enabled: inspector.editable
            palette.buttonText: inspector.textColor
            palette.button: inspector.buttonColor
            text: qsTr("Clear")
            font: XATheme.sublabelFontForDialog()
            onClicked: inspector.panel.setField("note", "")
        }
    }
    Rectangle {
        objectName: "inspectorNoteArea"
        Layout.fillWidth: true
        implicitHeight: Math.max(Math.round(54 * inspector.sf), notePreview.implicitHeight + Math.round(14 * inspector.sf))
        radius: Math.round(4 * inspector.sf)
        color: noteMouse.containsMouse ? inspector.hoverColor : inspector.fieldColor
        border.color: inspector.lineColor
        Label {
            id: notePreview
            anchors { fill: parent; margins: Math.round(7 * inspector.sf) }
            text: inspector.panel.hasNote ? inspector.panel.notePreview : qsTr("Add a note...")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            font: XATheme.labelFontForDialog()
            color: inspector.panel.hasNote ? inspector.textColor : inspector.mutedTextColor
        }
        MouseArea {
            id: noteMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (!inspector.handler)
                    return
                inspector.handler.endEdit(true)
                inspector.handler.showCommentInspectorForItem(inspector.panel.uid)
            }
        }
    }
}
