import QtQuick 2.15
import QtQuick.Controls 2.15

// An action row: a label and one to three buttons, each calling an
// operation of the preferences handler by name. While a button's operation
// runs the button is not selectable; actionFinished(operation) follows.
SettingsOptionRow {
    id: option

    // [{ title: "Backup Now", operation: "backupDatabase" }, ...]
    property var buttons: []
    property bool buttonsSelected: true
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null

    signal actionFinished(string operation)

    function reload() {
        buttonsSelected = true
    }

    function run(index) {
        if (!handler || index < 0 || index >= buttons.length)
            return
        var operation = buttons[index].operation
        buttonsSelected = false
        handler[operation]()
        actionFinished(operation)
        reload()
    }

    control: Row {
        spacing: Math.round(8 * option.sf)
        Repeater {
            model: option.buttons
            SettingsButton {
                objectName: option.objectName + "Button" + index
                sf: option.sf
                text: modelData.title
                enabled: option.buttonsSelected
                onClicked: option.run(index)
            }
        }
    }
}
