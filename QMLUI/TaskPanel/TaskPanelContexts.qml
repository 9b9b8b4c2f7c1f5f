import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The task's contexts: the plain ones, then one row per link type
// (responsible, accountable, consulted, informed), and the context picker.
// The work area makes the pills in the rows named extInspector...PillRect.
ColumnLayout {
    id: contexts
    property Item inspector
    spacing: Math.round(6 * inspector.sf)

    function resetForNewItem() { contextPicker.resetForNewItem() }

    InspectorSectionLabel { text: qsTr("CONTEXTS"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
    Flow {
        objectName: "extInspectorContextPillRect"
        Layout.fillWidth: true
        visible: inspector.panel.contextPillCount > 0
        spacing: Math.round(4 * inspector.sf)
        property int pillHeight: Math.round(18 * inspector.sf)
    }
    Repeater {
        model: [
            { type: "R", label: inspector.linkLabels[0], name: "extInspectorRACI_R_PillRect" },
            { type: "A", label: inspector.linkLabels[1], name: "extInspectorRACI_A_PillRect" },
            { type: "C", label: inspector.linkLabels[2], name: "extInspectorRACI_C_PillRect" },
            { type: "I", label: inspector.linkLabels[3], name: "extInspectorRACI_I_PillRect" }
        ]
        delegate: RowLayout {
            Layout.fillWidth: true
            readonly property int pills: modelData.type === "R" ? inspector.panel.responsiblePillCount
                                         : modelData.type === "A" ? inspector.panel.accountablePillCount
                                         : modelData.type === "C" ? inspector.panel.consultedPillCount
                                         : inspector.panel.informedPillCount
            visible: pills > 0
            spacing: Math.round(6 * inspector.sf)
            Label {
                Layout.preferredWidth: inspector.linkLabelWidth
                Layout.alignment: Qt.AlignTop
                text: modelData.label
                wrapMode: Text.Wrap
                font: XATheme.sublabelFontForDialog()
                color: inspector.secondaryTextColor
            }
            Flow {
                objectName: modelData.name
                Layout.fillWidth: true
                spacing: Math.round(4 * inspector.sf)
                property int pillHeight: Math.round(18 * inspector.sf)
            }
        }
    }
    PickerContextInline {
        id: contextPicker
        textColor: inspector.textColor
        secondaryTextColor: inspector.secondaryTextColor
        mutedTextColor: inspector.mutedTextColor
        hoverColor: inspector.hoverColor
        objectName: "extInspectorContextInPlacePickerSelector"
        Layout.fillWidth: true
        sf: inspector.sf
        editable: inspector.editable
        maximumListHeight: Math.round(160 * inspector.sf)
        onAssignmentChanged: if (inspector.handler) inspector.handler.loadInspectorValues()
    }
}
