import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0

// Page "Security": the universal password (level 99) that locks the library.
// "Set Password" / "Change Password" opens the fields; "Set new Password"
// checks the current password, refuses an empty new one and stores the new
// one when both entries agree. Removing the password is its own action and
// also needs the current password. The checks and the hashing run on the
// preferences handler's worker: the page asks, shows that it waits, and
// reports the answer that comes back (a failure as a failure).
SettingsPage {
    id: panel
    objectName: "panelSecurity"

    readonly property int level: 99
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    property bool passwordSet: false
    property bool editing: false
    property bool currentEnabled: false
    property string status: ""
    // The request the page waits for (0: none) and what it was for:
    // "verify" (the current password), "set" or "remove".
    property int pendingRequest: 0
    property string pendingAction: ""
    readonly property bool busy: pendingRequest !== 0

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

    function ask(action, requestId) {
        pendingAction = action
        pendingRequest = requestId
        status = qsTr("Checking password...")
    }

    // The "Set new Password" button: the current password first, then the
    // new one.
    function setNewPassword() {
        if (!handler || busy)
            return
        if (currentEnabled)
            ask("verify", handler.checkPasswordForLevel(currentField.text, level))
        else
            submitNewPassword()
    }

    function submitNewPassword() {
        if (newField.text === "") {
            status = qsTr("The new password must not be empty.")
            return
        }
        if (newField.text !== confirmField.text) {
            status = qsTr("Password confirmation does not match.")
            return
        }
        // The handler checks the current password again before it changes anything.
        ask("set", handler.changePasswordForLevel(currentEnabled ? currentField.text : "", newField.text, level))
    }

    // The "Remove Password" button.
    function removePassword() {
        if (!handler || busy)
            return
        ask("remove", handler.changePasswordForLevel(currentField.text, "", level))
    }

    Connections {
        target: panel.handler
        ignoreUnknownSignals: true
        function onPasswordChecked(requestId, level, matches) {
            if (requestId !== panel.pendingRequest)
                return
            panel.pendingRequest = 0
            if (!matches) {
                panel.status = qsTr("Current password does not match.")
                return
            }
            panel.status = ""
            panel.submitNewPassword()
        }
        function onPasswordChangeFinished(requestId, level, result) {
            if (requestId !== panel.pendingRequest)
                return
            panel.pendingRequest = 0
            if (result === 1) {
                panel.status = qsTr("Current password does not match.")
                return
            }
            if (result !== 0) {
                panel.status = qsTr("The password could not be saved; the old one still holds.")
                return
            }
            var removed = panel.pendingAction === "remove"
            panel.finishEditing()
            panel.status = removed ? qsTr("Password removed.") : qsTr("Password updated.")
        }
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
                    enabled: panel.editing && !panel.busy
                    onClicked: panel.removePassword()
                }
                SettingsButton {
                    objectName: "setNewPasswordButton"
                    text: qsTr("Set new Password")
                    prominent: true
                    enabled: panel.editing && !panel.busy
                    onClicked: panel.setNewPassword()
                }
            }
        }
    }

    SettingsSectionLabel {
        text: qsTr("The universal password unlocks every protected project and task of the library.")
    }
}
