import QtQuick 2.15

// Page "Task View": editing, the styles of the inspector and the bars, the
// inspector's behaviour and how values are picked.
SettingsPage {
    objectName: "panelTaskView"

    readonly property var uiStyles: [qsTr("Automatic"), qsTr("Light Glass"), qsTr("Dark Glass"),
                                     qsTr("Transparent"), qsTr("Light"), qsTr("Dark")]

    SettingsSection {
        title: qsTr("Task Edit Options")
        SettingsOptionSegmented {
            objectName: "itemDefaultEditor"
            label: qsTr("Default Editor")
            key: "itemDefaultEditor"
            segments: [qsTr("Inline Editor"), qsTr("Details Inspector")]
            // what a double click does while nothing is stored
            defaultValue: 0
            relay: "defaultDisplaySettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("UI Style")
        SettingsOptionSegmented {
            objectName: "itemInspectorUIStyle"
            label: qsTr("Task Inspector")
            key: "itemInspectorUIStyle"
            segments: uiStyles
            defaultValue: 0
            relay: "defaultInspectorSettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "dateTimeSelectorUIStyle"
            label: qsTr("Date/Duration Filter")
            key: "dateTimeSelectorUIStyle"
            segments: uiStyles
            defaultValue: 0
            relay: "defaultInspectorSettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "topBarUIStyle"
            label: qsTr("Top Bar")
            key: "topBarUIStyle"
            segments: uiStyles
            defaultValue: 0
            relay: "defaultInspectorSettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Task Inspector Behaviour")
        SettingsOptionSegmented {
            objectName: "itemUIShowInspectorOnStartup"
            label: qsTr("Show on Startup")
            key: "itemUIShowInspectorOnStartup"
            segments: [qsTr("Hide"), qsTr("Show"), qsTr("Remember")]
            defaultValue: 1
            relay: "defaultDisplaySettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "itemUIAutoshowInspector"
            label: qsTr("Show on Task select")
            key: "itemUIAutoshowInspector"
            segments: [qsTr("Manual Show"), qsTr("Auto Show")]
            defaultValue: 0
            relay: "defaultDisplaySettingsChanged"
        }
        SettingsOptionSegmented {
            objectName: "itemUIAutohideInspector"
            label: qsTr("Hide on Task deselect")
            key: "itemUIAutohideInspector"
            segments: [qsTr("Manual Hide"), qsTr("Auto Hide")]
            defaultValue: 0
            relay: "defaultDisplaySettingsChanged"
        }
    }

    SettingsSection {
        title: qsTr("Value Selection UI Style")
        SettingsOptionSegmented {
            objectName: "itemValueSelectionUIStyle"
            label: qsTr("Value Selection")
            key: "itemValueSelectionUIStyle"
            segments: [qsTr("System"), qsTr("In Place"), qsTr("Popover")]
            defaultValue: 0
            relay: "defaultDisplaySettingsChanged"
        }
    }
}
