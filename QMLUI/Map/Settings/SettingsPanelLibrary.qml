import QtQuick 2.15
import com.plomvander.XATheme 1.0

// Page "Library": the library side bar's look and behaviour.
SettingsPage {
    objectName: "panelLibrary"

    SettingsSection {
        title: qsTr("Display Theme Options")
        SettingsOptionSegmented {
            objectName: "displayLibraryUITabSize5Selection"
            label: qsTr("Library Tab Size")
            key: "displayLibraryUITabSize5Selection"
            segments: [qsTr("Small"), qsTr("Large")]
            defaultValue: 1
            relay: "defaultDisplaySettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "displayLibraryUIFontSize5Selection"
            label: qsTr("Library Font Size")
            key: "displayLibraryUIFontSize5Selection"
            segments: [qsTr("Small"), qsTr("Medium"), qsTr("Large")]
            defaultValue: 1
            relay: "defaultDisplaySettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Library Sidebar Behaviour")
        SettingsOptionSegmented {
            objectName: "displayLibraryUIShowOnStartup"
            label: qsTr("Show on Startup")
            key: "displayLibraryUIShowOnStartup"
            segments: [qsTr("Hide"), qsTr("Show"), qsTr("Remember")]
            defaultValue: XATheme.runsOnTinyScreen() ? 0 : 2
            relay: "defaultDisplaySettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "displayLibraryUIAutohideSelection"
            label: qsTr("Hide on Select")
            key: "displayLibraryUIAutohideSelection"
            segments: [qsTr("Manual Hide"), qsTr("Auto Hide")]
            defaultValue: 0
            relay: "defaultDisplaySettingsChanged"
        }
    }
}
