import QtQuick 2.15
import QtQuick.Controls 2.15

// Page "General": ribbon, app icon badge, interface scaling, language and
// the window background.
SettingsPage {
    id: panel
    objectName: "panelGeneral"

    SettingsSection {
        title: qsTr("Ribbon UI")
        SettingsOptionSegmented {
            objectName: "displayRibbonUIShowOnStartup"
            label: qsTr("Show on Startup")
            key: "displayRibbonUIShowOnStartup"
            segments: [qsTr("Hide"), qsTr("Show"), qsTr("Remember")]
            defaultValue: 1
        }
    }

    SettingsSection {
        title: qsTr("App Icon")
        SettingsOptionSegmented {
            objectName: "appIconBadge"
            label: qsTr("App Icon Badge")
            key: "appIconBadge"
            segments: [qsTr("None"), qsTr("Today"), qsTr("Overdue"), qsTr("Inbox")]
            defaultValue: 1
            relay: "defaultIconSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("UI Scaling")
        SettingsOptionSegmented {
            id: scalingSource
            objectName: "appUIScaleFactorSource"
            label: qsTr("UI Scaling")
            key: "appUIScaleFactorSource"
            segments: [qsTr("System"), qsTr("Manual")]
            defaultValue: 0
            indexForValue: function(value) { return value >= 1 ? 1 : 0 }
        }
        SettingsOptionSegmented {
            id: scaleFactor
            objectName: "appUIScaleFactor"
            visible: scalingSource.selectedIndex === 1
            label: qsTr("UI Scale Factor")
            key: "appUIScaleFactor"
            segments: [qsTr("1x"), qsTr("1.5x"), qsTr("2x"), qsTr("3x"), qsTr("4x")]
            defaultValue: 0
            relay: "defaultIconSettingsChanged"
        }
        SettingsSectionLabel {
            objectName: "scalingRestartNote"
            visible: scalingSource.changedOnThisVisit || scaleFactor.changedOnThisVisit
            text: qsTr("Restart for scaling changes to take effect.")
        }
    }

    SettingsSection {
        title: qsTr("Language")
        SettingsOptionSegmented {
            id: languageSource
            objectName: "appLanguageSelection"
            label: qsTr("Language Selection")
            key: "appLanguage"
            segments: [qsTr("System"), qsTr("Manual")]
            defaultValue: 0
            indexForValue: function(value) { return value >= 1 ? 1 : 0 }
            relay: "updateAppLanguageSelection"
            relayWithValue: true
            onChanged: uiLanguage.reload()
        }
        SettingsOptionSegmented {
            id: uiLanguage
            objectName: "appLanguage"
            visible: languageSource.selectedIndex === 1
            label: qsTr("UI Language")
            key: "appLanguage"
            segments: ["English", "Deutsch", "Français"]
            values: [1, 2, 3]
            defaultValue: 0
            relay: "updateAppLanguageSelection"
            relayWithValue: true
            onChanged: languageSource.reload()
        }
        SettingsSectionLabel {
            objectName: "languageRestartNote"
            visible: languageSource.changedOnThisVisit || uiLanguage.changedOnThisVisit
            text: qsTr("Restart for language changes to take effect.")
        }
    }

    SettingsSection {
        title: qsTr("Background")
        SettingsOptionRow {
            objectName: "backgroundImage"
            label: qsTr("Background Image")
            control: SettingsButton {
                objectName: "backgroundImageButton"
                text: qsTr("Choose...")
                onClicked: imagePicker.open()
            }
        }
        SettingsOptionRow {
            objectName: "backgroundColor"
            label: qsTr("Background Color")
            control: SettingsButton {
                objectName: "backgroundColorButton"
                text: qsTr("Choose...")
                onClicked: colorPicker.open()
            }
        }
    }

    PickerBackgroundImage {
        id: imagePicker
        objectName: "pickerBackgroundImage"
    }

    PickerColorCode {
        id: colorPicker
        objectName: "pickerColorCode"
    }
}
