import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The calendar column: the coming days of the calendar folder, a day header
// followed by that day's events, with a reload and an open-calendar button.
// Without calendar access a notice leads to the settings.
Rectangle {
    id: grid
    property real sf: 1
    property var calendarModel: null
    property bool storeEnabled: false
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    readonly property int rowCount: list.count

    radius: 6 * sf
    color: "#1fffffff"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6 * grid.sf
        spacing: 4 * grid.sf

        ListView {
            id: list
            objectName: "mydayCalendarList"
            visible: grid.storeEnabled
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: grid.storeEnabled ? grid.calendarModel : null
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Loader {
                width: ListView.view.width
                readonly property int rowLevel: level
                readonly property string rowName: name
                readonly property string rowSubtitle: subtitle !== undefined ? subtitle : ""
                readonly property string rowUID: uid
                readonly property string rowColor: realColorMarker
                readonly property int rowDay: day
                readonly property string rowMonth: month
                readonly property string rowWeekday: weekday
                sourceComponent: level === -2 ? headerComponent : eventComponent
            }
        }

        Component {
            id: headerComponent
            XAMyDayCalendarGridSectionHeaderView {
                sf: grid.sf
                title: parent ? parent.rowName : ""
                dayOfMonth: parent ? parent.rowDay : 0
                weekdayName: parent ? parent.rowWeekday : ""
                monthName: parent ? parent.rowMonth : ""
            }
        }
        Component {
            id: eventComponent
            XAMyDayCalendarGridItemView {
                sf: grid.sf
                title: parent ? parent.rowName : ""
                subtitle: parent ? parent.rowSubtitle : ""
                itemUID: parent ? parent.rowUID : ""
                markerColor: parent ? parent.rowColor : ""
                onOpenRequested: if (grid.handler) grid.handler.showEventInCalendar(itemUID)
            }
        }

        Label {
            id: disabledNotice
            objectName: "mydayCalendarDisabled"
            visible: !grid.storeEnabled
            Layout.fillWidth: true
            Layout.fillHeight: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            Layout.preferredWidth: 0
            text: qsTr("Calendar integration disabled. Click to change settings.")
            color: "#e6ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 12 * grid.sf
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (grid.handler) grid.handler.showCalendarPreferences()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: grid.storeEnabled
            spacing: 4 * grid.sf
            XAMyDayFlatButton {
                text: "\u21BB"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: "#ffffff"
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                font.pixelSize: 14 * grid.sf
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Reload Calendars")
                onClicked: if (grid.handler) grid.handler.reloadCalendar()
            }
            Item { Layout.fillWidth: true }
            XAMyDayFlatButton {
                text: qsTr("Open Calendar")
                font.pixelSize: 11 * grid.sf
                onClicked: if (grid.handler) grid.handler.showEventInCalendar()
            }
        }
    }
}
