import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// The review date of the current task on inline wheels: day, month, year,
// hour, minute and, where the locale uses it, AM/PM. Month 1-12 goes to
// the controller. Disabled while the list is read-only.
Item {
    id: picker
    objectName: "pickerReviewDateInlineForRT"

    property var handler: null
    // The wheels' lists and the date setters (the work area's date pickers' controller).
    readonly property QtObject datePickers: handler ? handler.datePickers : null
    property real s: 1.0
    property bool readOnly: false
    property bool dark: false
    // The year wheel: five years back to ten ahead, widened to take in the
    // year of the date shown (a reminder years away keeps its year).
    property int firstYear: new Date().getFullYear() - 5
    property int lastYear: new Date().getFullYear() + 10
    readonly property bool ampm: datePickers ? datePickers.hasAMPM : false
    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"

    // Shows a date on the wheels (month 1-12, hour 0-23).
    function preset(year, month, day, hour, minute) {
        var thisYear = new Date().getFullYear()
        firstYear = Math.min(thisYear - 5, year)
        lastYear = Math.max(thisYear + 10, year)
        yearWheel.currentIndex = year - firstYear
        monthWheel.currentIndex = month - 1
        dayWheel.currentIndex = day - 1
        hourWheel.currentIndex = ampm ? ((hour + 11) % 12) : hour
        if (ampm)
            ampmWheel.currentIndex = hour >= 12 ? 1 : 0
        minuteWheel.currentIndex = Math.floor(minute / 5)
    }
    function hour24() {
        if (!ampm)
            return hourWheel.currentIndex
        var h = hourWheel.currentIndex + 1   // 1 to 12
        return (h % 12) + (ampmWheel.currentIndex === 1 ? 12 : 0)
    }
    function apply() {
        if (!datePickers || readOnly)
            return
        datePickers.setReviewDate(firstYear + yearWheel.currentIndex, monthWheel.currentIndex + 1,
                                        dayWheel.currentIndex + 1, hour24(), minuteWheel.currentIndex * 5)
    }

    enabled: !readOnly
    opacity: readOnly ? 0.5 : 1.0
    implicitWidth: wheels.width
    implicitHeight: Math.round(120 * s)

    Row {
        id: wheels
        height: parent.height
        PickerWheel {
            id: dayWheel
            objectName: "inlineDayWheel"
            s: picker.s
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.daysOfMonth(picker.firstYear + yearWheel.currentIndex, monthWheel.currentIndex + 1) : []
            onSettled: picker.apply()
        }
        PickerWheel {
            id: monthWheel
            objectName: "inlineMonthWheel"
            s: picker.s
            width: Math.round(96 * picker.s)
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.months : []
            onSettled: picker.apply()
        }
        PickerWheel {
            id: yearWheel
            objectName: "inlineYearWheel"
            s: picker.s
            width: Math.round(60 * picker.s)
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.years(picker.firstYear, picker.lastYear) : []
            onSettled: picker.apply()
        }
        PickerWheel {
            id: hourWheel
            objectName: "inlineHourWheel"
            s: picker.s
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.hours : []
            onSettled: picker.apply()
        }
        PickerWheel {
            id: minuteWheel
            objectName: "inlineMinuteWheel"
            s: picker.s
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.minutes : []
            onSettled: picker.apply()
        }
        PickerWheel {
            id: ampmWheel
            objectName: "inlineAMPMWheel"
            visible: picker.ampm
            s: picker.s
            height: picker.height
            textColor: picker.textColor
            model: picker.datePickers ? picker.datePickers.ampm : []
            onSettled: picker.apply()
        }
    }
}
