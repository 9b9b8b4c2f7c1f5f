import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"

// The task's kind (action, info, decision), priority, protection level
// and progress.
ColumnLayout {
    id: properties
    property Item inspector
    spacing: Math.round(6 * inspector.sf)

    // The box and the slider show the task's values (not while dragged).
    function followTask() {
        protectionBox.currentIndex = Math.max(0, Math.min(5, inspector.panel.protectionLevel))
        if (!progressSlider.pressed)
            progressSlider.value = inspector.panel.progress
    }

    InspectorSectionLabel { text: qsTr("PROPERTIES"); sf: inspector.sf; color: inspector.sectionColor; Layout.topMargin: Math.round(6 * inspector.sf) }
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[5]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [qsTr("Action"), qsTr("Info"), qsTr("Decision")]
                delegate: Button {
                    objectName: "inspectorKind" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.round(40 * inspector.sf)
                    // never narrower than its text in the language shown
                    Layout.minimumWidth: implicitContentWidth + leftPadding + rightPadding
                    Layout.preferredHeight: inspector.rowHeight
                    leftPadding: Math.round(2 * inspector.sf)
                    rightPadding: Math.round(2 * inspector.sf)
                    text: modelData
                    checked: inspector.panel.kind === index
                    enabled: inspector.editable
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * inspector.sf)
                    onClicked: inspector.panel.setField("kind", index)
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[6]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [qsTr("Low"), qsTr("Normal"), qsTr("Medium"), qsTr("High")]
                delegate: Button {
                    objectName: "inspectorPriority" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.round(40 * inspector.sf)
                    // never narrower than its text in the language shown
                    Layout.minimumWidth: implicitContentWidth + leftPadding + rightPadding
                    Layout.preferredHeight: inspector.rowHeight
                    leftPadding: Math.round(2 * inspector.sf)
                    rightPadding: Math.round(2 * inspector.sf)
                    text: modelData
                    checked: inspector.panel.priority === index
                    enabled: inspector.editable
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * inspector.sf)
                    onClicked: inspector.panel.setField("priority", index)
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[7]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        ComboBox {
            id: protectionBox
            objectName: "inspectorProtection"
            Layout.fillWidth: true
            Layout.preferredHeight: inspector.rowHeight
            enabled: inspector.editable
            font: XATheme.labelFontForDialog()
            model: [qsTr("L0: Unclassified"), qsTr("L1: Controlled Unclassified"), qsTr("L2: Restricted"),
                    qsTr("L3: Confidential"), qsTr("L4: Secret"), qsTr("L5: Top Secret")]
            onActivated: inspector.panel.setField("protection", index)
        }
    }

    // --- progress -------------------------------------------
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[8]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        Slider {
            id: progressSlider
            objectName: "inspectorProgressSlider"
            Layout.fillWidth: true
            from: 0
            to: 100
            stepSize: 5
            snapMode: Slider.SnapAlways
            enabled: inspector.editable
            onPressedChanged: if (!pressed && Math.round(value) !== inspector.panel.progress) inspector.panel.setField("progress", Math.round(value))
        }
        Label {
            objectName: "inspectorProgressValue"
            Layout.preferredWidth: Math.round(34 * inspector.sf)
            horizontalAlignment: Text.AlignRight
            text: Math.round(progressSlider.value) + "%"
            font: XATheme.labelFontForDialog()
            color: inspector.textColor
        }
    }
}
