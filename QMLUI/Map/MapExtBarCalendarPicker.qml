import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// A month calendar for the filter bar: picking a day shows the tasks of
// that day in the list of next steps. Reports "yyyy-MM-dd 00:00:00".
Item {
    id: picker
    objectName: "mapExtBarCalendarPicker"

    property real s: 1.0
    property bool dark: false
    // the day picked ("yyyy-MM-dd..." or empty) and the month shown
    property string pickedDate: ""
    property int shownYear: new Date().getFullYear()
    property int shownMonth: new Date().getMonth()
    signal datePicked(string dts)

    readonly property color textColor: dark ? "#f2f4f7" : "#1f2430"
    readonly property color secondaryTextColor: dark ? "#aab2bf" : "#6b7380"
    readonly property int cell: Math.round(28 * s)
    readonly property int firstDay: Qt.locale().firstDayOfWeek

    function pad(n) { return (n < 10 ? "0" : "") + n }
    function dateText(d) { return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) }
    // Shows the month of a "yyyy-MM-dd..." text; any other text changes nothing.
    function showMonthOf(dts) {
        var m = /^(\d{4})-(\d{2})-\d{2}/.exec(dts ? String(dts) : "")
        if (!m || Number(m[2]) < 1 || Number(m[2]) > 12)
            return
        shownYear = Number(m[1])
        shownMonth = Number(m[2]) - 1
    }
    function moveMonth(delta) {
        var m = shownMonth + delta
        shownYear += Math.floor(m / 12)
        shownMonth = ((m % 12) + 12) % 12
    }
    // The date in the grid cell (0 to 41).
    function cellDate(i) {
        var first = new Date(shownYear, shownMonth, 1)
        var offset = (first.getDay() - firstDay + 7) % 7
        return new Date(shownYear, shownMonth, 1 - offset + i)
    }
    function pick(d) {
        pickedDate = dateText(d) + " 00:00:00"
        datePicked(pickedDate)
    }

    width: cell * 7
    height: header.height + weekdays.height + cell * 6

    Item {
        id: header
        width: parent.width
        height: Math.round(28 * picker.s)
        ToolButton {
            id: previousMonth
            objectName: "calendarPreviousMonth"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            text: "\u2039"
            font.pixelSize: Math.round(18 * picker.s)
            palette.buttonText: picker.textColor
            background: AccentButtonBackground { control: previousMonth; accent: false; flatColor: picker.dark ? "#3a404a" : "#eef0f3" }
            onClicked: picker.moveMonth(-1)
        }
        Label {
            anchors.centerIn: parent
            text: Qt.locale().standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
            color: picker.textColor
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * picker.s)
            font.weight: Font.DemiBold
        }
        ToolButton {
            id: nextMonth
            objectName: "calendarNextMonth"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: "\u203a"
            font.pixelSize: Math.round(18 * picker.s)
            palette.buttonText: picker.textColor
            background: AccentButtonBackground { control: nextMonth; accent: false; flatColor: picker.dark ? "#3a404a" : "#eef0f3" }
            onClicked: picker.moveMonth(1)
        }
    }
    Row {
        id: weekdays
        anchors.top: header.bottom
        height: Math.round(18 * picker.s)
        Repeater {
            model: 7
            Label {
                width: picker.cell
                horizontalAlignment: Text.AlignHCenter
                text: Qt.locale().dayName((picker.firstDay + index) % 7, Locale.ShortFormat)
                color: picker.secondaryTextColor
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(10 * picker.s)
            }
        }
    }
    Grid {
        id: days
        objectName: "calendarDays"
        anchors.top: weekdays.bottom
        columns: 7
        Repeater {
            model: 42
            delegate: Item {
                readonly property var day: picker.cellDate(index)
                readonly property bool inMonth: day.getMonth() === picker.shownMonth
                readonly property bool isToday: picker.dateText(day) === picker.dateText(new Date())
                readonly property bool isPicked: picker.pickedDate.substring(0, 10) === picker.dateText(day)
                width: picker.cell
                height: picker.cell
                Rectangle {
                    anchors.centerIn: parent
                    width: picker.cell - Math.round(4 * picker.s)
                    height: width
                    radius: width / 2
                    color: isPicked ? XATheme.signatureColor : (dayMouse.containsMouse ? (picker.dark ? "#3a404a" : "#eef1f5") : "transparent")
                    border.color: isToday && !isPicked ? XATheme.signatureColor : "transparent"
                }
                Label {
                    anchors.centerIn: parent
                    text: day.getDate()
                    // Days of the months around in the secondary colour,
                    // still readable.
                    color: isPicked ? "#ffffff" : (inMonth ? picker.textColor : picker.secondaryTextColor)
                    font.family: XATheme.baseFontFamily
                    font.pixelSize: Math.round(11 * picker.s)
                }
                MouseArea {
                    id: dayMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: picker.pick(day)
                }
            }
        }
    }
}
