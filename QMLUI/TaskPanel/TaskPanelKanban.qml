import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The task's kanban list (tasks of a project only), with the list picker
// in place.
ColumnLayout {
    id: kanban
    property Item inspector
    visible: inspector.panel.projectUID !== ""
    spacing: Math.round(6 * inspector.sf)

    InspectorSectionLabel { text: qsTr("KANBAN LIST"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
    Button {
        objectName: "inspectorKanbanButton"
        Layout.fillWidth: true
        Layout.preferredHeight: inspector.rowHeight
        flat: true
        palette.button: inspector.buttonColor
        enabled: inspector.editable
        font: XATheme.sublabelFontForDialog()
        contentItem: RowLayout {
            spacing: Math.round(4 * inspector.sf)
            Label {
                objectName: "inspectorKanbanName"
                Layout.fillWidth: true
                text: inspector.panel.kanbanName !== "" ? inspector.panel.kanbanName : qsTr("Backlog")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: XATheme.sublabelFontForDialog()
                color: inspector.secondaryTextColor
            }
            XASymbol {
                text: inspector.lanePickerOpen ? "\u25B4" : "\u25BE"
                font.pixelSize: Math.round(10 * inspector.sf)
                color: inspector.mutedTextColor
            }
        }
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Move to another kanban list")
        ToolTip.delay: 600
        onClicked: {
            inspector.lanePickerOpen = !inspector.lanePickerOpen
            if (inspector.lanePickerOpen) {
                lanePicker.itemKanbanUID = inspector.panel.kanbanUID !== "" ? inspector.panel.kanbanUID
                                                                         : "INTERNAL SWIMLANE BACKLOG"
                lanePicker.reload()
            }
        }
    }
    PickerKanbanInline {
        id: lanePicker
        objectName: "extInspectorKanbanInPlacePickerSelector"
        Layout.fillWidth: true
        visible: inspector.lanePickerOpen
        sf: inspector.sf
        editable: inspector.editable
        itemUID: inspector.panel.uid
        itemProjectUID: inspector.panel.projectUID
        textColor: inspector.textColor
        mutedTextColor: inspector.mutedTextColor
        hoverColor: inspector.hoverColor
        maximumListHeight: Math.round(160 * inspector.sf)
        onLaneChanged: inspector.lanePickerOpen = false
    }
}
