import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0

// The start or due date of the current task (or of the project on screen)
// from a month calendar; the calendar counts months from 0 and the date is
// kept at 09:00. Disabled while the list is read-only. Drawn on a popover
// balloon; where it floats below (handle up, 1) or above (handle down, 2)
// the date it edits, the handle points at that date.
Item {
    id: picker
    objectName: "pickerCalendarDate"

    property var handler: null
    // The wheels' lists and the date setters (the work area's date pickers' controller).
    readonly property QtObject datePickers: handler ? handler.datePickers : null
    property real s: 1.0
    property bool readOnly: false
    property bool dark: false
    // "start_dt" or "end_dt"
    property string fieldIndex: "start_dt"
    // the project's date instead of the task's
    property bool forProject: false
    property string pickedDate: ""
    signal done()
    // The calendar opens on the month of the date it edits.
    onPickedDateChanged: calendar.showMonthOf(pickedDate)
    Component.onCompleted: calendar.showMonthOf(pickedDate)

    function pick(dts) {
        pickedDate = dts
        if (!datePickers || readOnly)
            return
        var year = Number(dts.substring(0, 4)), month = Number(dts.substring(5, 7)) - 1, day = Number(dts.substring(8, 10))
        if (forProject)
            datePickers.setProjectDate(fieldIndex, year, month, day)
        else
            datePickers.setTaskDate(fieldIndex, year, month, day)
        done()
    }
    function clear() {
        pickedDate = ""
        if (!datePickers || readOnly)
            return
        if (forProject)
            datePickers.clearProjectDate(fieldIndex)
        else
            datePickers.clearTaskDate(fieldIndex)
        done()
    }

    // The balloon's handle (off inline, where nothing lies above it).
    property bool showHandle: false
    property int handleDirection: 1
    // The room the handle takes above (1) or below (2) the body.
    readonly property int handleTop: showHandle && handleDirection === 1 ? 8 : 0
    readonly property int handleBottom: showHandle && handleDirection === 2 ? 8 : 0
    property color color: dark ? "#2b2f36" : "#ffffff"

    enabled: !readOnly
    opacity: readOnly ? 0.5 : 1.0
    width: calendar.width + Math.round(24 * s)
    height: calendar.height + clearButton.height + Math.round(28 * s) + handleTop + handleBottom
    implicitWidth: width
    implicitHeight: height

    XAPopOverItem {
        objectName: "pickerCalendarDateBalloon"
        anchors.fill: parent
        color: picker.color
        direction: picker.handleDirection
        showHandle: picker.showHandle
    }

    MapExtBarCalendarPicker {
        id: calendar
        anchors { top: parent.top; topMargin: Math.round(12 * picker.s) + picker.handleTop; horizontalCenter: parent.horizontalCenter }
        s: picker.s
        dark: picker.dark
        pickedDate: picker.pickedDate
        onDatePicked: picker.pick(dts)
    }
    Button {
        id: clearButton
        objectName: "calendarDateClearButton"
        anchors { right: parent.right; bottom: parent.bottom; margins: Math.round(8 * picker.s); bottomMargin: Math.round(8 * picker.s) + picker.handleBottom }
        flat: true
        text: qsTr("Clear")
        font.pixelSize: Math.round(12 * picker.s)
        palette.buttonText: picker.dark ? "#f2f4f7" : "#1f2430"
        background: AccentButtonBackground { control: clearButton; accent: false; flatColor: picker.dark ? "#3a404a" : "#eef0f3" }
        onClicked: picker.clear()
    }
}
