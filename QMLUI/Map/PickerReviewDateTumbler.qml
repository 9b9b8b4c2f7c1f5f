import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The reminder (review date) of the current task on three wheels: the day (today in
// the middle of 1400 days, and a stored day beyond them at their end), the
// hour and the minute. Disabled while the
// list is read-only.
Rectangle {
    id: picker
    objectName: "pickerReviewDateTumbler"

    property var handler: null
    // The wheels' lists and the date setters (the work area's date pickers' controller).
    readonly property QtObject datePickers: handler ? handler.datePickers : null
    property real s: 1.0
    property bool readOnly: false
    property bool dark: false
    // What the wheels set (the task panel's name of the field).
    property string title: qsTr("Reminder")
    signal done()

    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    readonly property color secondaryTextColor: dark ? "#aab2bf" : "#5f6673"

    function pad(n) { return (n < 10 ? "0" : "") + n }
    // The day wheel's rows: their labels and their days ("yyyy-MM-dd").
    property var dayLabels: []
    property var days: []
    property int todayRow: 700
    // What the wheels were opened on from a stored reminder (day, hour,
    // minute; null when there is none): Set without a change keeps it.
    property var stored: null
    function useWheel(wheel) {
        days = wheel ? wheel.days : []
        todayRow = wheel ? wheel.today : 700
        dayLabels = wheel ? wheel.labels : []
        return wheel ? wheel.index : 700
    }
    function showWheels(dayRow, hour, minute) {
        presetDayIndex = dayRow
        dayWheel.currentIndex = presetDayIndex
        hourWheel.currentIndex = hour
        minuteWheel.currentIndex = minute
    }
    // Shows the wheels at a day offset from today and a time.
    // (The day wheel's labels may arrive later: it moves to the day then.)
    property int presetDayIndex: 700
    function preset(dayOffset, hour, minute) {
        useWheel(datePickers ? datePickers.dayWheel("") : null)
        showWheels(todayRow + dayOffset, hour, minute)
    }
    // Shows the stored reminder, a local "yyyy-MM-dd HH:mm" text, whatever
    // its day (one beyond the wheel's days is a row of its own).
    function presetStored(localText, hour, minute) {
        var row = useWheel(datePickers ? datePickers.dayWheel(localText) : null)
        showWheels(row, hour, minute)
        stored = { day: days[row], hour: hour, minute: minute }
    }
    function apply() {
        var day = days[dayWheel.currentIndex]
        var unchanged = stored !== null && day === stored.day && hourWheel.currentIndex === stored.hour
                        && minuteWheel.currentIndex === stored.minute
        if (datePickers && !readOnly && day && !unchanged) {
            var parts = day.split("-")
            datePickers.setReviewDate(parseInt(parts[0], 10), parseInt(parts[1], 10), parseInt(parts[2], 10),
                                      hourWheel.currentIndex, minuteWheel.currentIndex)
        }
        done()
    }
    Component.onCompleted: if (days.length === 0) useWheel(datePickers ? datePickers.dayWheel("") : null)

    enabled: !readOnly
    opacity: readOnly ? 0.5 : 1.0
    width: Math.round(300 * s)
    height: Math.round(230 * s)
    radius: Math.round(8 * s)
    color: dark ? "#2b2f36" : "#ffffff"
    border.color: dark ? "#3a404a" : "#dfe2e7"

    Label {
        id: caption
        anchors { left: parent.left; top: parent.top; margins: Math.round(12 * picker.s) }
        objectName: "tumblerTitle"
        text: picker.title
        color: picker.textColor
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(13 * picker.s)
        font.weight: Font.DemiBold
    }

    // the band of the chosen row
    Rectangle {
        anchors { left: wheels.left; right: wheels.right; verticalCenter: wheels.verticalCenter }
        height: Math.round(28 * picker.s)
        radius: Math.round(5 * picker.s)
        color: picker.dark ? "#3a404a" : "#eef1f5"
    }

    Row {
        id: wheels
        anchors { top: caption.bottom; topMargin: Math.round(6 * picker.s); horizontalCenter: parent.horizontalCenter }
        height: Math.round(140 * picker.s)
        Tumbler {
            id: dayWheel
            objectName: "tumblerDayWheel"
            width: Math.round(140 * picker.s)
            height: parent.height
            visibleItemCount: 5
            model: picker.dayLabels
            // the first and the last day do not meet
            wrap: false
            currentIndex: 700
            onCountChanged: if (count > picker.presetDayIndex) currentIndex = picker.presetDayIndex
            delegate: Label {
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // The picked value in the text colour, its neighbours in the
                // secondary one (both readable); only rows leaving the
                // wheel fade.
                color: Math.abs(Tumbler.displacement) < 0.5 ? picker.textColor : picker.secondaryTextColor
                opacity: Math.max(0, Math.min(1, 2 * (dayWheel.visibleItemCount / 2 - Math.abs(Tumbler.displacement))))
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * picker.s)
            }
        }
        Tumbler {
            id: hourWheel
            objectName: "tumblerHourWheel"
            width: Math.round(60 * picker.s)
            height: parent.height
            visibleItemCount: 5
            model: 24
            currentIndex: 9
            delegate: Label {
                text: picker.pad(modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // The picked value in the text colour, its neighbours in the
                // secondary one (both readable); only rows leaving the
                // wheel fade.
                color: Math.abs(Tumbler.displacement) < 0.5 ? picker.textColor : picker.secondaryTextColor
                opacity: Math.max(0, Math.min(1, 2 * (hourWheel.visibleItemCount / 2 - Math.abs(Tumbler.displacement))))
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * picker.s)
            }
        }
        Tumbler {
            id: minuteWheel
            objectName: "tumblerMinuteWheel"
            width: Math.round(60 * picker.s)
            height: parent.height
            visibleItemCount: 5
            // every minute, 0 to 59
            model: 60
            delegate: Label {
                text: picker.pad(modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // The picked value in the text colour, its neighbours in the
                // secondary one (both readable); only rows leaving the
                // wheel fade.
                color: Math.abs(Tumbler.displacement) < 0.5 ? picker.textColor : picker.secondaryTextColor
                opacity: Math.max(0, Math.min(1, 2 * (minuteWheel.visibleItemCount / 2 - Math.abs(Tumbler.displacement))))
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * picker.s)
            }
        }
    }

    Row {
        anchors { right: parent.right; bottom: parent.bottom; margins: Math.round(10 * picker.s) }
        spacing: Math.round(6 * picker.s)
        Button {
            id: todayButton
            objectName: "tumblerTodayButton"
            flat: true
            text: qsTr("Today")
            font.pixelSize: Math.round(12 * picker.s)
            palette.buttonText: picker.textColor
            background: AccentButtonBackground { control: todayButton; accent: false; flatColor: picker.dark ? "#3a404a" : "#eef0f3" }
            onClicked: dayWheel.currentIndex = picker.todayRow
        }
        Button {
            id: clearButton
            objectName: "tumblerClearButton"
            flat: true
            text: qsTr("Clear")
            font.pixelSize: Math.round(12 * picker.s)
            palette.buttonText: picker.textColor
            background: AccentButtonBackground { control: clearButton; accent: false; flatColor: picker.dark ? "#3a404a" : "#eef0f3" }
            onClicked: {
                if (picker.datePickers && !picker.readOnly)
                    picker.datePickers.clearReviewDate()
                picker.done()
            }
        }
        Button {
            id: setButton
            objectName: "tumblerSetButton"
            highlighted: true
            text: qsTr("Set")
            font.pixelSize: Math.round(12 * picker.s)
            palette.buttonText: "white"
            background: AccentButtonBackground { control: setButton }
            onClicked: picker.apply()
        }
    }
}
