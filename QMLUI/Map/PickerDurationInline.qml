import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A duration on three wheels: days (0-420), hours and minutes in steps of
// five. Reports the duration as "D:H:M".
Item {
    id: picker
    objectName: "pickerDurationInline"

    property var handler: null
    // The wheels' lists and the date setters (the work area's date pickers' controller).
    readonly property QtObject datePickers: handler ? handler.datePickers : null
    property real s: 1.0
    property bool readOnly: false
    property bool dark: false
    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    signal durationPicked(string duration)

    function preset(days, hours, minutes) {
        dayWheel.currentIndex = days
        hourWheel.currentIndex = hours
        minuteWheel.currentIndex = Math.floor(minutes / 5)
    }
    function durationText() {
        return dayWheel.currentIndex + ":" + hourWheel.currentIndex + ":" + (minuteWheel.currentIndex * 5)
    }

    enabled: !readOnly
    opacity: readOnly ? 0.5 : 1.0
    implicitWidth: wheels.width
    implicitHeight: Math.round(120 * s)

    Row {
        id: caption
        height: Math.round(16 * picker.s)
        Repeater {
            model: [qsTr("Days"), qsTr("Hours"), qsTr("Minutes")]
            Label {
                width: Math.round(56 * picker.s)
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                color: picker.dark ? "#aab2bf" : "#6b7380"
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(10 * picker.s)
            }
        }
    }
    Row {
        id: wheels
        anchors.top: caption.bottom
        PickerWheel {
            id: dayWheel
            objectName: "durationDayWheel"
            s: picker.s
            width: Math.round(56 * picker.s)
            height: picker.height - caption.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.durationDays : []
            onSettled: if (!picker.readOnly) picker.durationPicked(picker.durationText())
        }
        PickerWheel {
            id: hourWheel
            objectName: "durationHourWheel"
            s: picker.s
            width: Math.round(56 * picker.s)
            height: picker.height - caption.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.durationHours : []
            onSettled: if (!picker.readOnly) picker.durationPicked(picker.durationText())
        }
        PickerWheel {
            id: minuteWheel
            objectName: "durationMinuteWheel"
            s: picker.s
            width: Math.round(56 * picker.s)
            height: picker.height - caption.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.durationMinutes : []
            onSettled: if (!picker.readOnly) picker.durationPicked(picker.durationText())
        }
    }
}
