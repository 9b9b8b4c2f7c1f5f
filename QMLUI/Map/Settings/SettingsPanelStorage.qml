import QtQuick 2.15
import com.plomvander.XATheme 1.0

// Page "Storage": the database file, clean-up, backups and reset.
SettingsPage {
    id: panel
    objectName: "panelStorage"

    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property string databasePath: ""
    property string lastBackup: ""

    function reload() {
        if (!handler)
            return
        databasePath = handler.pathForActiveDatabaseFile()
        lastBackup = handler.getStringFromSettings("lastBackup", qsTr("Never"))
    }

    Component.onCompleted: reload()
    onVisibleChanged: if (visible) reload()

    SettingsSection {
        title: qsTr("Database")
        SettingsOptionAction {
            objectName: "database"
            label: qsTr("Database")
            buttons: [{ title: qsTr("Create..."), operation: "createDatabaseFile" },
                      { title: qsTr("Reveal"), operation: "revealDatabaseFile" },
                      { title: qsTr("Select..."), operation: "selectDatabaseFile" }]
            onActionFinished: panel.reload()
        }
        SettingsSectionLabel {
            objectName: "databaseLocation"
            topPadding: Math.round(8 * sf)
            text: panel.databasePath
            elide: Text.ElideLeft
            wrapMode: Text.NoWrap
        }
    }

    SettingsSection {
        title: qsTr("Backup and Reorg")
        SettingsOptionAction {
            objectName: "cleanUp"
            label: qsTr("Clean Up")
            buttons: [{ title: qsTr("Clean Up Now"), operation: "defaultVacuumDatabaseRequested" }]
        }
        SettingsOptionAction {
            objectName: "backup"
            label: qsTr("Backup")
            buttons: [{ title: qsTr("Reveal"), operation: "revealBackupPath" },
                      { title: qsTr("Backup Now"), operation: "backupDatabase" }]
            onActionFinished: panel.reload()
        }
        SettingsSectionLabel {
            objectName: "lastBackupLine"
            topPadding: Math.round(8 * sf)
            text: qsTr("Last Backup: ") + panel.lastBackup
        }
    }

    SettingsSection {
        title: qsTr("Reset Database")
        SettingsOptionAction {
            objectName: "resetDatabase"
            label: qsTr("Reset Database")
            buttons: [{ title: qsTr("Reset Now"), operation: "defaultResetAllTablesRequested" }]
        }
        SettingsOptionAction {
            objectName: "resetAndTour"
            label: qsTr("Reset and create Tour")
            buttons: [{ title: qsTr("Reset & Tour"), operation: "defaultResetAllTablesAndCreateTourRequested" }]
        }
    }
}
