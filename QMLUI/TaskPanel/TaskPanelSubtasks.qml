import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Map"

// The task's subtasks: a filter that also adds one, and their list.
ColumnLayout {
    id: subtasks
    property Item inspector
    property alias picker: subtasksPicker
    spacing: Math.round(6 * inspector.sf)

    // Another task: the list starts anew. The same task: read again unless
    // the load kept the task's accessories in the same project.
    function followTask(newTask) {
        if (newTask) {
            subtasksPicker.itemUID = inspector.panel.uid
            subtasksPicker.projectUID = inspector.panel.projectUID
            subtasksPicker.resetForNewItem()
        } else if (!inspector.panel.accessoriesKept || subtasksPicker.projectUID !== inspector.panel.projectUID) {
            subtasksPicker.projectUID = inspector.panel.projectUID
            subtasksPicker.reload()
        }
    }

    InspectorSectionLabel { text: qsTr("SUBTASKS"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
    PickerSubtasksInline {
        id: subtasksPicker
        textColor: inspector.textColor
        secondaryTextColor: inspector.secondaryTextColor
        mutedTextColor: inspector.mutedTextColor
        hoverColor: inspector.hoverColor
        objectName: "extInspectorSubtasksInPlacePickerSelector"
        Layout.fillWidth: true
        sf: inspector.sf
        editable: inspector.editable
    }
}
