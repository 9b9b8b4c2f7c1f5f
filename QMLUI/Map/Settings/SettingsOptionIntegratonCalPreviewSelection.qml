import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// "Filter Calendars": all calendars, or only the ones switched on in the
// list below (shown while "Manual Selection" is chosen). The switches add
// or remove the calendar's identifier from the enabled calendars.
Column {
    id: filter

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    // Set by the preferences handler: the number of calendars and the list.
    property int calFilterModelItems: 0
    property var calFilterModel: []
    // Why the calendar files could not be read, or which were left out
    // (the store's note, whole sentences; empty when all were read).
    property string readerError: ""
    readonly property alias selectedIndex: filterOption.selectedIndex

    function reload() {
        filterOption.reload()
        calFilterModel = handler ? handler.calendarList(filter) : []
        readerError = handler ? handler.calendarReaderError() : ""
    }

    // A click on the switch of the calendar at index.
    function toggleCalendar(index) {
        if (!handler || index < 0 || index >= calFilterModel.length)
            return
        var calendar = calFilterModel[index]
        var shown = calendar.displayCalendar === "YES"
        handler.setDisplayCalendar(calendar.calendarIdentifier, !shown)
        calendar.displayCalendar = shown ? "NO" : "YES"
        handler.defaultCalSidebarSettingsChanged()
    }

    width: parent ? parent.width : implicitWidth
    onVisibleChanged: if (visible) reload()
    Component.onCompleted: reload()

    SettingsOptionSegmented {
        id: filterOption
        objectName: "calsidebarFilterEnabledSelection"
        label: qsTr("Filter Calendars")
        key: "calsidebarFilterEnabledSelection"
        segments: [qsTr("Display All"), qsTr("Manual Selection")]
        defaultValue: 0
        relay: "defaultCalSidebarSettingsChanged"
        handler: filter.handler
    }

    Repeater {
        model: filterOption.selectedIndex === 1 ? filter.calFilterModel : []

        Item {
            objectName: "calendarLine" + index
            width: filter.width
            height: Math.round(34 * filter.sf)

            Rectangle {
                x: Math.round(14 * filter.sf)
                width: parent.width - x
                height: 1
                color: "#e6e8ec"
            }
            Rectangle {
                id: dot
                x: Math.round(28 * filter.sf)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(10 * filter.sf)
                height: width
                radius: width / 2
                color: modelData.calendarColor
            }
            Text {
                anchors.left: dot.right
                anchors.leftMargin: Math.round(10 * filter.sf)
                anchors.right: calendarSwitch.left
                anchors.rightMargin: Math.round(10 * filter.sf)
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                elide: Text.ElideRight
                font: XATheme.labelFontForDialog()
                color: "#1f232a"
            }
            SettingsSwitch {
                id: calendarSwitch
                sf: filter.sf
                objectName: "calendarSwitch" + index
                anchors.right: parent.right
                anchors.rightMargin: Math.round(8 * filter.sf)
                anchors.verticalCenter: parent.verticalCenter
                checked: modelData.displayCalendar === "YES"
                onToggled: filter.toggleCalendar(index)
            }
        }
    }

    SettingsSectionLabel {
        objectName: "calendarListNote"
        visible: filter.readerError !== ""
                 || (filterOption.selectedIndex === 1 && filter.calFilterModelItems === 0)
        topPadding: Math.round(10 * filter.sf)
        textFormat: Text.PlainText
        text: filter.readerError !== ""
              ? filter.readerError
              : qsTr("No calendars found. Put iCalendar files (.ics) into the calendar folder.")
    }
}
