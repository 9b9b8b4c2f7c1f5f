import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The task's progress reports, newest first, and the form that adds one.
ColumnLayout {
    id: history
    property Item inspector
    property alias resultsInput: progressResultsInput
    spacing: Math.round(6 * inspector.sf)

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Math.round(6 * inspector.sf)
        InspectorSectionLabel { text: qsTr("PROGRESS"); sf: inspector.sf; color: inspector.sectionColor; Layout.fillWidth: true }
        ToolButton {
            objectName: "inspectorAddProgressButton"
            enabled: inspector.editable
            palette.buttonText: inspector.textColor
            palette.button: inspector.buttonColor
            text: inspector.addProgressOpen ? qsTr("Cancel") : qsTr("Add Progress")
            font: XATheme.sublabelFontForDialog()
            onClicked: {
                inspector.addProgressOpen = !inspector.addProgressOpen
                if (inspector.addProgressOpen) {
                    progressResultsInput.text = ""
                    progressPercentInput.value = inspector.panel.progress
                    progressResultsInput.forceActiveFocus()
                }
            }
        }
    }
    ColumnLayout {
        objectName: "inspectorAddProgressForm"
        Layout.fillWidth: true
        visible: inspector.addProgressOpen
        spacing: Math.round(4 * inspector.sf)
        TextField {
            id: progressResultsInput
            objectName: "inspectorProgressResults"
            Layout.fillWidth: true
            placeholderText: qsTr("What was done?")
            selectByMouse: true
            font: XATheme.labelFontForDialog()
            onAccepted: addProgressButton.clicked()
        }
        RowLayout {
            Layout.fillWidth: true
            SpinBox {
                id: progressPercentInput
                objectName: "inspectorProgressPercent"
                from: 0
                to: 100
                stepSize: 5
                editable: true
                font: XATheme.labelFontForDialog()
                textFromValue: function(value) { return value + "%" }
                valueFromText: function(text) { return parseInt(text, 10) || 0 }
            }
            Item { Layout.fillWidth: true }
            Button {
                id: addProgressButton
                objectName: "inspectorAddProgressConfirm"
                text: qsTr("Add")
                font: XATheme.labelFontForDialog()
                onClicked: {
                    if (!inspector.handler)
                        return
                    inspector.handler.addProgress(inspector.panel.uid, progressPercentInput.value, progressResultsInput.text)
                    inspector.addProgressOpen = false
                }
            }
        }
    }
    Repeater {
        id: progressHistory
        objectName: "inspectorProgressHistory"
        model: inspector.panel.progressHistoryModel
        delegate: MapExtProgressHistoryItemView {
            objectName: "progressHistoryEntry"
            Layout.fillWidth: true
            sf: inspector.sf
            textColor: inspector.textColor
            secondaryTextColor: inspector.secondaryTextColor
            mutedTextColor: inspector.mutedTextColor
            processedby: model.processedBy !== undefined ? model.processedBy : ""
            results: model.results !== undefined ? model.results : ""
            progresspercent: model.progressPercent !== undefined ? model.progressPercent : ""
            entrydts: model.entryDTS !== undefined ? model.entryDTS : ""
            stepUID: model.uid !== undefined ? model.uid : ""
        }
    }
    Label {
        objectName: "inspectorNoProgress"
        visible: progressHistory.count === 0
        text: qsTr("No progress reports")
        font: XATheme.labelFontForDialog()
        color: inspector.mutedTextColor
    }
}
