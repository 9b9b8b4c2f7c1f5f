import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "../Map"

// The filter bar of the next-steps and duration lists: a row of date or
// duration buttons with their task counts and, when the bar is expandable,
// a month calendar to pick any single day.
Rectangle {
    id: filterBar
    objectName: "mapExtButtonFilterBar"

    property var handler: null
    property real s: 1.0
    // the list of bars (CalendarBarList) whose buttons are shown
    property var barList: null
    property bool filterBarDarkUIStyle: false
    // 0 glass, 1 solid, 2 transparent
    property int backgroundCode: 0
    property bool isExpandable: true
    property bool isExpanded: false
    property int currentIndex: -1
    property string pickedDate: ""

    readonly property color lineColor: filterBarDarkUIStyle ? "#3a404a" : "#e3e6eb"
    readonly property color textColor: filterBarDarkUIStyle ? "#f2f4f7" : "#1f2430"
    readonly property int buttonCount: buttons.count

    function choose(position) {
        if (!barList || position < 0 || position >= buttons.count)
            return
        currentIndex = position
        pickedDate = ""
        if (handler)
            handler.pickerbarSelectionChanged(barList.list[position].action, position)
    }

    height: buttonRow.height + (calendarRow.visible ? calendarRow.height : 0)
    color: backgroundCode === 2 ? "transparent"
           : (filterBarDarkUIStyle ? (backgroundCode === 1 ? "#2b2f36" : "#e62b2f36")
                                   : (backgroundCode === 1 ? "#ffffff" : "#f7ffffff"))

    Item {
        id: buttonRow
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.round(74 * filterBar.s)

        ListView {
            id: buttons
            objectName: "mapFilterBarButtons"
            anchors { left: parent.left; right: expandButton.visible ? expandButton.left : parent.right
                      top: parent.top; bottom: parent.bottom
                      leftMargin: Math.round(12 * filterBar.s); rightMargin: Math.round(8 * filterBar.s) }
            orientation: ListView.Horizontal
            spacing: Math.round(4 * filterBar.s)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: filterBar.barList ? filterBar.barList.list : []
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: MapExtButtonFilterBarItemView {
                objectName: "filterBarButton" + index
                y: Math.round(6 * filterBar.s)
                bar: modelData
                position: index
                s: filterBar.s
                dark: filterBar.filterBarDarkUIStyle
                handler: filterBar.handler
                selected: index === filterBar.currentIndex && filterBar.pickedDate.length < 10
                onPressed: filterBar.choose(position)
            }
        }

        Button {
            id: expandButton
            objectName: "filterBarExpandButton"
            visible: filterBar.isExpandable
            anchors { right: parent.right; rightMargin: Math.round(12 * filterBar.s); verticalCenter: parent.verticalCenter }
            flat: true
            checkable: true
            checked: filterBar.isExpanded
            text: filterBar.isExpanded ? qsTr("Hide Calendar") : qsTr("Calendar")
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * filterBar.s)
            palette.buttonText: filterBar.textColor
            // a panel of the bar's own tone, so its text reads in every state
            background: AccentButtonBackground {
                control: expandButton
                accent: false
                flatColor: filterBar.filterBarDarkUIStyle ? "#3a404a" : "#eef0f3"
            }
            onClicked: filterBar.isExpanded = !filterBar.isExpanded
        }
    }

    Item {
        id: calendarRow
        objectName: "mapFilterBarCalendarRow"
        visible: filterBar.isExpanded && filterBar.isExpandable
        anchors { left: parent.left; right: parent.right; top: buttonRow.bottom }
        height: calendar.height + Math.round(16 * filterBar.s)
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: filterBar.lineColor }
        MapExtBarCalendarPicker {
            id: calendar
            anchors { left: parent.left; leftMargin: Math.round(16 * filterBar.s); top: parent.top; topMargin: Math.round(8 * filterBar.s) }
            s: filterBar.s
            dark: filterBar.filterBarDarkUIStyle
            pickedDate: filterBar.pickedDate
            onDatePicked: {
                filterBar.pickedDate = dts
                if (filterBar.handler)
                    filterBar.handler.pickerbarCalendarSelectionChanged(dts)
            }
        }
        Label {
            anchors { left: calendar.right; leftMargin: Math.round(24 * filterBar.s); right: parent.right
                      rightMargin: Math.round(16 * filterBar.s); verticalCenter: calendar.verticalCenter }
            wrapMode: Text.WordWrap
            text: filterBar.pickedDate.length >= 10
                  ? qsTr("Showing the tasks of %1. Choose a button above to go back to a span.")
                        .arg(Qt.formatDate(new Date(Number(filterBar.pickedDate.substring(0, 4)),
                                                    Number(filterBar.pickedDate.substring(5, 7)) - 1,
                                                    Number(filterBar.pickedDate.substring(8, 10))), Qt.DefaultLocaleLongDate))
                  : qsTr("Pick a day to show its tasks.")
            color: filterBar.filterBarDarkUIStyle ? "#aab2bf" : "#6b7380"
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(12 * filterBar.s)
        }
    }

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: filterBar.lineColor }

    onPickedDateChanged: if (pickedDate.length >= 10) calendar.showMonthOf(pickedDate)
}
