import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The library lock: a password unlocks the access level it was set for,
// so that protected projects and tasks up to that level are shown.
// The check runs in the background; the answer comes by signal.
Rectangle {
    id: picker
    objectName: "authorizePicker"

    property real s: 1.0
    property int currentLevel: 0
    property string resultMessage: ""
    property bool busy: false
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null

    function levelLabel(level) {
        switch (level) {
        case 0: return qsTr("L0: Unclassified")
        case 1: return qsTr("L1: Controlled Unclassified")
        case 2: return qsTr("L2: Restricted")
        case 3: return qsTr("L3: Confidential")
        case 4: return qsTr("L4: Secret")
        case 5: return qsTr("L5: Top Secret")
        case 99: return qsTr("L99: Universal")
        }
        return "L" + level
    }
    function show() {
        if (handler)
            currentLevel = handler.libraryAuthenticationLevel()
        resultMessage = ""
        visible = true
        passwordField.forceActiveFocus()
    }
    function hide() {
        passwordField.text = ""
        visible = false
    }
    function authorize() {
        if (!handler || busy)
            return
        var typed = passwordField.text
        // The field is cleared after each try.
        passwordField.text = ""
        resultMessage = ""
        busy = true
        var message = handler.authorizeButtonPressed(typed)
        typed = ""
        if (message !== "") {
            busy = false
            resultMessage = message
        }
    }

    visible: false
    width: Math.round(340 * s)
    height: column.height + Math.round(32 * s)
    radius: Math.round(8 * s)
    color: "#ffffff"
    border.color: "#d5d9e0"

    Connections {
        target: picker.handler
        ignoreUnknownSignals: true
        function onAuthorizationChecked(message, level) {
            picker.busy = false
            picker.resultMessage = message
            if (message === "" && level > 0)
                picker.currentLevel = level
        }
        function onLibraryAuthenticationLevelChanged(level) { picker.currentLevel = level }
    }

    Column {
        id: column
        x: Math.round(16 * picker.s)
        y: Math.round(16 * picker.s)
        width: picker.width - Math.round(32 * picker.s)
        spacing: Math.round(10 * picker.s)

        Label {
            text: qsTr("Access Level")
            font.pixelSize: Math.round(15 * picker.s)
            font.weight: Font.DemiBold
            color: "#1f2430"
        }
        Label {
            objectName: "authorizeCurrentLevel"
            text: picker.levelLabel(picker.currentLevel)
            font.pixelSize: Math.round(13 * picker.s)
            color: "#374151"
        }
        TextField {
            id: passwordField
            objectName: "authorizePasswordField"
            width: column.width
            echoMode: TextInput.Password
            placeholderText: qsTr("Password")
            enabled: !picker.busy
            font.pixelSize: Math.round(13 * picker.s)
            onAccepted: picker.authorize()
            Keys.onEscapePressed: picker.hide()
        }
        Label {
            objectName: "authorizeResultMessage"
            width: column.width
            visible: text !== ""
            text: picker.busy ? qsTr("Checking...") : picker.resultMessage
            wrapMode: Text.WordWrap
            color: picker.busy ? "#6b7280" : "#b42318"
            font.pixelSize: Math.round(12 * picker.s)
        }
        Row {
            spacing: Math.round(8 * picker.s)
            Button {
                objectName: "authorizeButton"
                text: qsTr("AUTHORIZE")
                highlighted: true
                enabled: !picker.busy
                palette.button: XATheme.signatureColor
                palette.buttonText: "white"
                onClicked: picker.authorize()
            }
            Button {
                objectName: "deauthorizeButton"
                text: qsTr("DE-AUTHORIZE")
                enabled: !picker.busy && picker.currentLevel > 0
                onClicked: {
                    passwordField.text = ""
                    picker.resultMessage = ""
                    if (picker.handler)
                        picker.handler.deauthorizeButtonPressed()
                }
            }
            ToolButton {
                text: "\u2715"
                contentItem: XASymbol {
                    text: parent.text; font: parent.font; color: parent.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                onClicked: picker.hide()
            }
        }
        Label {
            width: column.width
            text: qsTr("The lock hides protected items on this screen; it does not encrypt the database file.")
            wrapMode: Text.WordWrap
            color: "#6b7280"
            font.pixelSize: Math.round(11 * picker.s)
        }
    }
}
