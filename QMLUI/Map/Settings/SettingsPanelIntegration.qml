import QtQuick 2.15
import com.plomvander.XATheme 1.0

// Page "Integration": the calendar preview of My Day and the calendar side
// bar, and which calendars they show. The calendars are the iCalendar files
// of the calendar folder.
SettingsPage {
    objectName: "panelIntegration"

    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null

    SettingsSection {
        title: qsTr("Calendar Preview Options")
        SettingsOptionSegmented {
            objectName: "calsidebarScopeSelection"
            label: qsTr("System Calendar")
            key: "calsidebarScopeSelection"
            segments: [qsTr("Disabled"), qsTr("Enabled")]
            defaultValue: 1
            relay: "defaultCalSidebarSettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "calsidebarPeriodeSelection"
            label: qsTr("Calendar Preview Period")
            key: "calsidebarPeriodeSelection"
            segments: [qsTr("5 days"), qsTr("1 week"), qsTr("2 weeks"), qsTr("3 weeks")]
            defaultValue: 0
            relay: "defaultCalSidebarSettingsChanged"
        }
        SettingsOptionText {
            objectName: "calendarFolderPath"
            label: qsTr("Calendar Folder")
            key: "calendarFolderPath"
            placeholder: handler ? handler.defaultCalendarFolder() : ""
            relay: "defaultCalSidebarSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Calendar Sidebar Behaviour")
        SettingsOptionSegmented {
            objectName: "displayCalSidebarUIShowOnStartup"
            label: qsTr("Show on Startup")
            key: "displayCalSidebarUIShowOnStartup"
            segments: [qsTr("Hide"), qsTr("Show"), qsTr("Remember")]
            defaultValue: XATheme.runsOnTinyScreen() ? 0 : 2
            relay: "defaultDisplaySettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Calendar Selection")
        SettingsOptionIntegratonCalPreviewSelection {
            objectName: "calendarFilter"
        }
    }
}
