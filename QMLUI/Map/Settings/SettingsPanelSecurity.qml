import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// Page "Security": the universal password (level 99) that locks the library.
// "Set Password" / "Change Password" opens the fields; "Set new Password"
// checks the current password, refuses an empty new one and stores the new
// one when both entries agree. Removing the password is its own action and
// also needs the current password.
SettingsPage {
    id: panel
    objectName: "panelSecurity"

    readonly property int level: 99
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property bool passwordSet: false
    property bool editing: false
    property bool currentEnabled: false
    property string status: ""

    function reload() {
        passwordSet = handler ? handler.hasPasswordForLevel(level) : false
    }

    // The "Set Password" / "Change Password" button.
    function startEditing() {
        reload()
        currentEnabled = passwordSet
        editing = true
        currentField.text = ""
        newField.text = ""
        confirmField.text = ""
        status = ""
        if (currentEnabled)
            currentField.forceActiveFocus()
        else
            newField.forceActiveFocus()
    }

    function finishEditing() {
        editing = false
        currentEnabled = false
        currentField.text = ""
        newField.text = ""
        confirmField.text = ""
        reload()
    }

    // The "Set new Password" button.
    function setNewPassword() {
        if (!handler)
            return
        if (currentEnabled && !handler.authenticatePasswordForLevel(currentField.text, level)) {
            status = qsTr("Current password does not match.")
            return
        }
        if (newField.text === "") {
            status = qsTr("The new password must not be empty.")
            return
        }
        if (newField.text === confirmField.text) {
            handler.setPasswordForLevel(newField.text, level)
            finishEditing()
            status = qsTr("Password updated.")
            return
        }
        status = qsTr("Password confirmation does not match.")
    }

    // The "Remove Password" button.
    function removePassword() {
        if (!handler)
            return
        if (!handler.removePasswordForLevel(currentField.text, level)) {
            status = qsTr("Current password does not match.")
            return
        }
        finishEditing()
        status = qsTr("Password removed.")
    }

    Component.onCompleted: reload()
    onVisibleChanged: if (visible) { finishEditing(); status = "" }

    SettingsSection {
        title: qsTr("Password")

        SettingsOptionRow {
            objectName: "universalPassword"
            label: qsTr("Universal Password")
            control: SettingsButton {
                objectName: "universalPasswordButton"
                text: panel.passwordSet ? qsTr("Change Password") : qsTr("Set Password")
                enabled: !panel.editing
                onClicked: panel.startEditing()
            }
        }
        SettingsOptionRow {
            label: qsTr("Current Password")
            control: TextField {
                id: currentField
                objectName: "currentPasswordField"
                width: Math.round(220 * panel.sf)
                height: Math.round(28 * panel.sf)
                font: XATheme.labelFontForDialog()
                echoMode: TextInput.Password
                enabled: panel.currentEnabled
                selectByMouse: true
                onAccepted: panel.setNewPassword()
            }
        }
        SettingsOptionRow {
            label: qsTr("New Password")
            control: TextField {
                id: newField
                objectName: "newPasswordField"
                width: Math.round(220 * panel.sf)
                height: Math.round(28 * panel.sf)
                font: XATheme.labelFontForDialog()
                echoMode: TextInput.Password
                enabled: panel.editing
                selectByMouse: true
                onAccepted: panel.setNewPassword()
            }
        }
        SettingsOptionRow {
            label: qsTr("Confirm Password")
            control: TextField {
                id: confirmField
                objectName: "confirmPasswordField"
                width: Math.round(220 * panel.sf)
                height: Math.round(28 * panel.sf)
                font: XATheme.labelFontForDialog()
                echoMode: TextInput.Password
                enabled: panel.editing
                selectByMouse: true
                onAccepted: panel.setNewPassword()
            }
        }
        SettingsOptionRow {
            objectName: "passwordActions"
            label: panel.status
            control: Row {
                spacing: Math.round(8 * panel.sf)
                SettingsButton {
                    objectName: "removePasswordButton"
                    visible: panel.passwordSet
                    text: qsTr("Remove Password")
                    enabled: panel.editing
                    onClicked: panel.removePassword()
                }
                SettingsButton {
                    objectName: "setNewPasswordButton"
                    text: qsTr("Set new Password")
                    prominent: true
                    enabled: panel.editing
                    onClicked: panel.setNewPassword()
                }
            }
        }
    }

    SettingsSectionLabel {
        text: qsTr("The universal password unlocks every protected project and task of the library.")
    }
}
