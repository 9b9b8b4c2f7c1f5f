import QtQuick 2.15
import com.plomvander.XATheme 1.0

// Page "Integration": the calendar preview of My Day and the calendar side
// bar, and which calendars they show (the calendars are the iCalendar files
// of the calendar folder); the Google Tasks sign-in's client (its id, and
// its secret, which goes to the desktop keyring, never to the settings file).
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

    SettingsSection {
        title: qsTr("Google Tasks")
        SettingsOptionText {
            objectName: "googleTasksClientId"
            label: qsTr("Client ID")
            key: "googleTasksClientId"
            placeholder: "…apps.googleusercontent.com"
        }
        SettingsOptionText {
            objectName: "googleTasksClientSecret"
            label: qsTr("Client Secret")
            key: "googleTasksClientSecret"
            masked: true
            secret: true
        }
        SettingsSectionLabel {
            objectName: "googleTasksHelp"
            text: qsTr("File > Import > Import from Google Tasks signs in to Google with an OAuth client of your own: in the Google Cloud Console enable the Google Tasks API and create credentials of the type \"Desktop app\", then enter its client ID and client secret here. Without them the import reads a Google Takeout export (Tasks.json) instead.")
        }
    }
}
