import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0
import "Settings"
import "PrintAndExport"

// The ribbon's backstage: a page over the whole work area with its menus
// on the left: information (version, rating, updates, cloud account),
// settings (the preference pages), import, export, print and help. The
// work area controller opens and closes it through the root item.
Rectangle {
    id: backstage
    objectName: "mapExtRibbonBackstage"

    property real s: 1.0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    // "INFO", "SETTINGS", "IMPORT", "EXPORT", "PRINT", "HELP"
    property string currentMenu: "INFO"
    readonly property var settingsSections: ["GENERAL", "LIBRARY", "TASKLIST", "INTEGRATION", "REVIEW", "STORAGE",
                                             "NETWORK", "SECURITY"]
    readonly property var settingsTitles: [qsTr("General"), qsTr("Library"), qsTr("Task View"), qsTr("Integration"),
                                           qsTr("Review"), qsTr("Storage"), qsTr("Network"), qsTr("Security")]
    property string currentSettingsSection: "GENERAL"
    property bool ratingOffered: false
    signal closeRequested()
    signal cloudAccountRequested()

    // Opens a menu; the settings menu at a section ("" keeps the last one).
    function showMenu(menu) {
        currentMenu = menu
        if (menu === "INFO")
            ratingOffered = handler ? handler.featureCheckForRateMe() : false
    }
    function showSettings(section) {
        if (settingsSections.indexOf(section) >= 0)
            currentSettingsSection = section
        showMenu("SETTINGS")
    }
    // The calendar settings changed elsewhere: the Integration page reads them again.
    function reloadSettingsForCalendar() {
        if (currentMenu === "SETTINGS" && currentSettingsSection === "INTEGRATION") {
            settingsLoader.active = false
            settingsLoader.active = true
        }
    }

    visible: false
    color: "#f4f5f7"

    // Presses do not reach the work area below.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }
    // Nor do drops: a drag over the backstage stays here and its drop does
    // nothing (text or files never become tasks of the list hidden below).
    DropArea {
        objectName: "backstageDropRefusal"
        anchors.fill: parent
        enabled: backstage.visible
        onEntered: drag.accept(Qt.IgnoreAction)
        onPositionChanged: drag.accept(Qt.IgnoreAction)
        onDropped: drop.accept(Qt.IgnoreAction)
    }
    Keys.onEscapePressed: backstage.closeRequested()

    // --- the menus --------------------------------------------------------
    Rectangle {
        id: menuColumn
        objectName: "backstageMenu"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: Math.round(190 * backstage.s)
        color: XATheme.signatureColor

        ColumnLayout {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Math.round(10 * backstage.s) }
            spacing: Math.round(2 * backstage.s)

            // drawn by itself, as the entries below: the style's own
            // background (white while focused) would hide the white text
            ItemDelegate {
                id: backEntry
                objectName: "backstageClose"
                Layout.fillWidth: true
                text: "\u2190  " + qsTr("Back")
                font.family: XATheme.baseFontFamily
                font.pixelSize: Math.round(13 * backstage.s)
                onClicked: backstage.closeRequested()
                background: Rectangle { color: backEntry.hovered || backEntry.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent" }
                contentItem: Row {
                    XASymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2190"
                        color: "white"
                        font: backEntry.font
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "  " + qsTr("Back")
                        color: "white"
                        font: backEntry.font
                    }
                }
            }
            Item { Layout.preferredHeight: Math.round(8 * backstage.s) }
            Repeater {
                model: [{ code: "INFO", label: qsTr("Info") }, { code: "SETTINGS", label: qsTr("Settings") },
                        { code: "IMPORT", label: qsTr("Import") }, { code: "EXPORT", label: qsTr("Export") },
                        { code: "PRINT", label: qsTr("Print") }, { code: "HELP", label: qsTr("Help") }]
                delegate: ItemDelegate {
                    id: menuEntry
                    objectName: "backstageMenu_" + modelData.code
                    readonly property bool current: backstage.currentMenu === modelData.code
                    Layout.fillWidth: true
                    height: Math.round(36 * backstage.s)
                    leftPadding: Math.round(22 * backstage.s)
                    onClicked: backstage.showMenu(modelData.code)
                    background: Rectangle { color: menuEntry.current ? Qt.rgba(1, 1, 1, 0.22) : (menuEntry.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent") }
                    contentItem: Label {
                        text: modelData.label
                        color: "white"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(14 * backstage.s)
                        font.weight: menuEntry.current ? Font.DemiBold : Font.Normal
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // --- the page of the chosen menu ----------------------------------------
    component PageTitle: Label {
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(24 * backstage.s)
        font.weight: Font.Light
        color: "#1f2430"
        Layout.bottomMargin: Math.round(8 * backstage.s)
    }
    component CommandButton: Button {
        Layout.preferredWidth: Math.round(260 * backstage.s)
        Layout.preferredHeight: Math.round(36 * backstage.s)
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(13 * backstage.s)
    }

    Item {
        id: content
        anchors { left: menuColumn.right; right: parent.right; top: parent.top; bottom: parent.bottom
                  margins: Math.round(28 * backstage.s) }

        // Info
        ColumnLayout {
            objectName: "backstagePageInfo"
            visible: backstage.currentMenu === "INFO"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Math.round(8 * backstage.s)
            PageTitle { text: qsTr("Info") }
            Label {
                text: backstage.handler ? backstage.handler.getFullAppName() : ""
                font.pixelSize: Math.round(16 * backstage.s)
                font.weight: Font.DemiBold
                color: "#1f2430"
            }
            Label {
                text: backstage.handler ? backstage.handler.getFullVersionString() : ""
                color: "#6b7280"
                font.pixelSize: Math.round(12 * backstage.s)
            }
            Item { Layout.preferredHeight: Math.round(10 * backstage.s) }
            CommandButton {
                objectName: "backstageRate"
                visible: backstage.ratingOffered
                highlighted: true
                text: qsTr("Rate ") + (backstage.handler ? backstage.handler.getShortVersionString() : "") + "..."
                onClicked: {
                    backstage.closeRequested()
                    if (backstage.handler)
                        backstage.handler.rateCurrentVersion(0)
                }
            }
            CommandButton {
                objectName: "backstageCheckForUpdates"
                text: qsTr("Check for Updates...")
                onClicked: if (backstage.handler) backstage.handler.qmlCheckForUpdatesButtonPressed()
            }
            CommandButton {
                objectName: "backstageCloudAccount"
                text: qsTr("Cloud Account...")
                onClicked: backstage.cloudAccountRequested()
            }
            Label {
                Layout.topMargin: Math.round(14 * backstage.s)
                text: qsTr("Maintenance")
                font.pixelSize: Math.round(12 * backstage.s)
                font.weight: Font.DemiBold
                color: "#7a8190"
            }
            CommandButton {
                objectName: "backstageClearSortingForCurrentProject"
                text: qsTr("Clear Manual Sorting...")
                flat: true
                onClicked: {
                    backstage.closeRequested()
                    if (backstage.handler)
                        backstage.handler.askToClearSortingForCurrentProject()
                }
            }
            CommandButton {
                objectName: "backstageClearSortingForAll"
                text: qsTr("Clear Manual Sorting for All Projects...")
                flat: true
                onClicked: {
                    backstage.closeRequested()
                    if (backstage.handler)
                        backstage.handler.askToClearSortingForAll()
                }
            }
            CommandButton {
                objectName: "backstageClearRatingData"
                text: qsTr("Reset Rating Prompt")
                flat: true
                onClicked: {
                    if (backstage.handler)
                        backstage.handler.clearRatingData()
                    backstage.ratingOffered = backstage.handler ? backstage.handler.featureCheckForRateMe() : false
                }
            }
        }

        // Settings: the section list and its page
        RowLayout {
            objectName: "backstagePageSettings"
            visible: backstage.currentMenu === "SETTINGS"
            anchors.fill: parent
            spacing: Math.round(16 * backstage.s)
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: false
                Layout.preferredWidth: Math.round(160 * backstage.s)
                spacing: 0
                PageTitle { text: qsTr("Settings") }
                Repeater {
                    model: backstage.settingsSections.length
                    delegate: ItemDelegate {
                        objectName: "backstageSettings_" + backstage.settingsSections[index]
                        Layout.fillWidth: true
                        text: backstage.settingsTitles[index]
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: Math.round(13 * backstage.s)
                        readonly property bool current: backstage.currentSettingsSection === backstage.settingsSections[index]
                        font.weight: current ? Font.DemiBold : Font.Normal
                        onClicked: backstage.currentSettingsSection = backstage.settingsSections[index]
                        background: Rectangle {
                            radius: Math.round(5 * backstage.s)
                            color: parent.current ? "#dfe3ea" : (parent.hovered ? "#e9ecf0" : "transparent")
                        }
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: "#ffffff"
                radius: Math.round(8 * backstage.s)
                border.color: "#dcdfe5"
                clip: true
                Loader {
                    id: settingsLoader
                    objectName: "backstageSettingsPage"
                    anchors { fill: parent; margins: 1 }
                    active: backstage.visible && backstage.currentMenu === "SETTINGS"
                    sourceComponent: {
                        switch (backstage.currentSettingsSection) {
                        case "LIBRARY": return libraryPage
                        case "TASKLIST": return taskViewPage
                        case "INTEGRATION": return integrationPage
                        case "REVIEW": return reviewPage
                        case "STORAGE": return storagePage
                        case "NETWORK": return networkPage
                        case "SECURITY": return securityPage
                        }
                        return generalPage
                    }
                }
            }
        }

        // Import
        ColumnLayout {
            objectName: "backstagePageImport"
            visible: backstage.currentMenu === "IMPORT"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Math.round(6 * backstage.s)
            PageTitle { text: qsTr("Import") }
            Repeater {
                model: backstage.visible && backstage.currentMenu === "IMPORT" && backstage.handler
                       ? backstage.handler.importPickerList() : []
                delegate: Loader {
                    readonly property var entry: modelData
                    sourceComponent: entry.action === "-" ? importSeparator : importButton
                }
            }
        }

        // Export
        ColumnLayout {
            objectName: "backstagePageExport"
            visible: backstage.currentMenu === "EXPORT"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Math.round(6 * backstage.s)
            PageTitle { text: qsTr("Export") }
            // The list leaves as a report, an image, a CSV file or a mail
            // (there is no XML or JSON form of a list).
            CommandButton { objectName: "backstageExportReport"; text: qsTr("Export as Report..."); onClicked: if (backstage.handler) backstage.handler.qmlExportAsReportButtonPressed() }
            CommandButton { objectName: "backstageExportImage"; text: qsTr("Export as Image..."); onClicked: if (backstage.handler) backstage.handler.qmlExportAsImageButtonPressed() }
            CommandButton { objectName: "backstageExportCSV"; text: qsTr("Export as CSV..."); onClicked: if (backstage.handler) backstage.handler.qmlExportAsCSVButtonPressed() }
            CommandButton { objectName: "backstageSendListByMail"; text: qsTr("Send List by Mail..."); onClicked: if (backstage.handler) backstage.handler.qmlSendListByMailButtonPressed() }
        }

        // Print
        ColumnLayout {
            objectName: "backstagePagePrint"
            visible: backstage.currentMenu === "PRINT"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Math.round(6 * backstage.s)
            PageTitle { text: qsTr("Print") }
            PrintPanelToPrinter {
                s: backstage.s
                onPrintRequested: backstage.closeRequested()
            }
            Item { Layout.preferredHeight: Math.round(16 * backstage.s) }
            Label {
                text: qsTr("Opens the Print Manager with a preview of the list on screen.")
                color: "#6b7280"
                font.pixelSize: Math.round(12 * backstage.s)
            }
            CommandButton {
                objectName: "backstagePrint"
                highlighted: true
                text: qsTr("Print...")
                onClicked: {
                    backstage.closeRequested()
                    if (backstage.handler)
                        backstage.handler.qmlPrintButtonPressed()
                }
            }
        }

        // Help
        ColumnLayout {
            objectName: "backstagePageHelp"
            visible: backstage.currentMenu === "HELP"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            spacing: Math.round(6 * backstage.s)
            PageTitle { text: qsTr("Help") }
            // Pages shipped with the program, opened in the browser.
            CommandButton { objectName: "backstageManual"; text: qsTr("Manual"); onClicked: if (backstage.handler) backstage.handler.qmlShowOnlineManualButtonPressed() }
            CommandButton { objectName: "backstageSupportNotes"; text: qsTr("Support Notes"); onClicked: if (backstage.handler) backstage.handler.qmlShowOnlineSupportButtonPressed() }
            CommandButton {
                text: qsTr("Keyboard Shortcuts")
                onClicked: {
                    backstage.closeRequested()
                    if (backstage.handler)
                        backstage.handler.showHelpOverlay()
                }
            }
        }
    }

    Component {
        id: importButton
        Button {
            width: Math.round(260 * backstage.s)
            height: Math.round(36 * backstage.s)
            objectName: "backstageImport_" + entry.action
            text: entry.label
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(13 * backstage.s)
            onClicked: {
                backstage.closeRequested()
                if (backstage.handler)
                    backstage.handler.importPickerSelectionChanged(entry.action)
            }
        }
    }
    Component {
        id: importSeparator
        Item { width: Math.round(260 * backstage.s); height: Math.round(8 * backstage.s) }
    }

    Component { id: generalPage; SettingsPanelGeneral {} }
    Component { id: libraryPage; SettingsPanelLibrary {} }
    Component { id: taskViewPage; SettingsPanelTaskView {} }
    Component { id: integrationPage; SettingsPanelIntegration {} }
    Component { id: reviewPage; SettingsPanelReview {} }
    Component { id: storagePage; SettingsPanelStorage {} }
    Component { id: networkPage; SettingsPanelNetwork {} }
    Component { id: securityPage; SettingsPanelSecurity {} }
}
