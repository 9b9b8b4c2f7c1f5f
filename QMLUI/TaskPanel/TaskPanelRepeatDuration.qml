import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "../Map"

// The task's repeat rule (kind, interval and the rule in words) and its
// duration (presets, or days, hours and minutes on wheels).
ColumnLayout {
    id: repeatDuration
    property Item inspector
    readonly property var durationPresets: [0, 5, 10, 15, 30, 45, 60, 90, 120, 180, 240, 480]
    spacing: Math.round(6 * inspector.sf)

    // The boxes show the task's rule and duration.
    function followTask() {
        var pattern = inspector.panel.repeatPattern
        repeatKind.currentIndex = repeatKindIndex(pattern)
        repeatInterval.value = pattern.length >= 3 ? Math.max(1, parseInt(pattern.substr(1, 2), 10) || 1) : 1
        durationBox.model = durationChoices()
        durationBox.currentIndex = durationChoices().indexOf(inspector.panel.durationMinutes)
    }

    function repeatKindIndex(pattern) {
        if (pattern === "")
            return 0
        var kinds = ["d", "w", "m", "y"]
        var k = kinds.indexOf(pattern.charAt(0))
        return k < 0 ? 0 : k + 1
    }

    function durationChoices() {
        var list = durationPresets.slice()
        var minutes = inspector.panel.durationMinutes
        if (list.indexOf(minutes) < 0 && minutes > 0) {
            list.push(minutes)
            list.sort(function(a, b) { return a - b })
        }
        return list
    }

    function durationLabel(minutes) {
        var text = minutes > 0 ? inspector.panel.readableDuration(minutes) : ""
        return text !== "" ? text : qsTr("None")
    }

    // The anchor day of a new repeat rule: the day occurrences count from
    // (the start), else the due day, else the reminder, else today.
    function repeatAnchor() {
        var text = inspector.panel.startLocal !== "" ? inspector.panel.startLocal
                 : (inspector.panel.endLocal !== "" ? inspector.panel.endLocal : inspector.panel.reviewLocal)
        if (text === "")
            return new Date()
        return new Date(Number(text.substr(0, 4)), Number(text.substr(5, 2)) - 1, Number(text.substr(8, 2)))
    }

    function writeRepeat() {
        if (!inspector.handler || !inspector.editable)
            return
        var kinds = ["", "d", "w", "m", "y"]
        var kind = kinds[repeatKind.currentIndex]
        inspector.panel.setField("repeat", kind === "" ? "" : inspector.panel.repeatStringForKind(kind, repeatInterval.value, repeatAnchor()))
    }

    // The duration wheels' "D:H:M" in minutes.
    function minutesFromDurationText(text) {
        var parts = String(text).split(":")
        if (parts.length !== 3)
            return -1
        return Number(parts[0]) * 1440 + Number(parts[1]) * 60 + Number(parts[2])
    }

    FontMetrics { id: linkLabelMetrics; font: XATheme.sublabelFontForDialog() }

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[3]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        ComboBox {
            id: repeatKind
            objectName: "inspectorRepeatKind"
            Layout.fillWidth: true
            Layout.preferredHeight: inspector.rowHeight
            enabled: inspector.editable
            font: XATheme.labelFontForDialog()
            model: [qsTr("Never"), qsTr("Daily"), qsTr("Weekly"), qsTr("Monthly"), qsTr("Yearly")]
            onActivated: repeatDuration.writeRepeat()
        }
    }
    // Under the picker: the interval and the rule in words. The
    // line keeps its height with or without a rule, so choosing or
    // clearing a rule moves no control below it.
    RowLayout {
        objectName: "inspectorRepeatLine"
        readonly property int reservedHeight: Math.max(inspector.rowHeight, Math.ceil(2 * linkLabelMetrics.height))
        Layout.fillWidth: true
        Layout.leftMargin: inspector.labelWidth + Math.round(6 * inspector.sf)
        Layout.minimumHeight: reservedHeight
        Layout.maximumHeight: reservedHeight
        spacing: Math.round(6 * inspector.sf)
        SpinBox {
            id: repeatInterval
            objectName: "inspectorRepeatInterval"
            visible: repeatKind.currentIndex > 0
            Layout.preferredWidth: Math.round(64 * inspector.sf)
            Layout.preferredHeight: inspector.rowHeight
            from: 1
            to: 99
            editable: true
            enabled: inspector.editable
            font: XATheme.labelFontForDialog()
            onValueModified: repeatDuration.writeRepeat()
        }
        Label {
            objectName: "inspectorRepeatText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            text: inspector.panel.repeatPattern !== "" ? inspector.panel.repeatText : ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: XATheme.sublabelFontForDialog()
            color: inspector.mutedTextColor
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Label {
            Layout.preferredWidth: inspector.labelWidth
            text: inspector.rowLabels[4]
            wrapMode: Text.Wrap
            font: XATheme.labelFontForDialog()
            color: inspector.secondaryTextColor
        }
        ComboBox {
            id: durationBox
            objectName: "inspectorDuration"
            Layout.fillWidth: true
            Layout.preferredHeight: inspector.rowHeight
            enabled: inspector.editable
            font: XATheme.labelFontForDialog()
            model: repeatDuration.durationPresets
            displayText: repeatDuration.durationLabel(currentIndex >= 0 ? model[currentIndex] : 0)
            delegate: ItemDelegate {
                width: durationBox.width
                text: repeatDuration.durationLabel(modelData)
                font: XATheme.labelFontForDialog()
                highlighted: durationBox.highlightedIndex === index
            }
            onActivated: inspector.panel.setField("duration", model[index])
        }
        ToolButton {
            objectName: "inspectorDurationWheelsButton"
            Layout.preferredHeight: inspector.rowHeight
            Layout.preferredWidth: inspector.rowHeight
            enabled: inspector.editable
            checkable: true
            checked: durationWheelsLoader.shown
            palette.buttonText: inspector.textColor
            palette.button: inspector.buttonColor
            text: "\u22ef"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            font: XATheme.labelFontForDialog()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Days, hours and minutes")
            onClicked: {
                durationWheelsLoader.shown = !durationWheelsLoader.shown
                if (durationWheelsLoader.shown) {
                    durationWheelsLoader.active = true
                    var m = Math.max(0, inspector.panel.durationMinutes)
                    durationWheelsLoader.item.preset(Math.floor(m / 1440), Math.floor((m % 1440) / 60), m % 60)
                }
            }
        }
    }
    // The wheels are made the first time they are shown, and kept.
    Loader {
        id: durationWheelsLoader
        property bool shown: false
        Layout.alignment: Qt.AlignHCenter
        visible: shown
        active: false
        sourceComponent: PickerDurationInline {
            objectName: "inspectorDurationWheels"
            handler: inspector.handler
            s: inspector.sf
            dark: inspector.dark
            readOnly: !inspector.editable
            onDurationPicked: {
                var minutes = repeatDuration.minutesFromDurationText(duration)
                if (minutes >= 0)
                    inspector.panel.setField("duration", minutes)
            }
        }
    }
}
