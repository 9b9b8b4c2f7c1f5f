import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0

// The cloud account page: the sign-in form ("LOGIN") or, once signed in,
// the account with the sync state ("STATUS"): whether an update check or
// an update list runs, the server status line, restarting a stalled sync
// and the account commands. The work area controller switches the page as
// the account handler says. The password lives only in its field, which
// is cleared after each use.
Item {
    id: picker
    objectName: "cloudLoginPicker"

    property real s: 1.0
    property string currentPage: "LOGIN"
    property bool cloudSyncInCheckRequest: false
    property bool cloudSyncInListRequest: false
    // whether the stored sign-in was accepted by the server last time
    property bool baseTokenValid: false
    // the server status line (empty when the server said nothing)
    property string uptimeHeader: ""
    property string message: ""
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property var account: typeof QtCloudLoginHandler !== "undefined" ? QtCloudLoginHandler : null
    // Signing in needs the account commands of the handler.
    readonly property bool canSignIn: account !== null && typeof account.loginButtonPressed === "function"
    signal manageAccountRequested(Item anchorItem)

    function showPage(page) {
        currentPage = page === "STATUS" ? "STATUS" : "LOGIN"
    }
    // Back to an empty sign-in form with the stored server.
    function resetLogin() {
        passwordField.text = ""
        message = ""
        currentPage = baseTokenValid ? "STATUS" : "LOGIN"
    }
    // The sign-in form prefilled; activate shows the form at once.
    function resetLoginWithEmail(server, encryptConnection, email, activate) {
        serverField.text = server
        sslBox.checked = encryptConnection
        emailField.text = email
        passwordField.text = ""
        message = ""
        if (activate)
            currentPage = "LOGIN"
    }
    function setBaseTokenValid(tokenValid) {
        baseTokenValid = tokenValid
        currentPage = tokenValid ? "STATUS" : "LOGIN"
    }
    function reloadUptimeHeader() {
        var model = account && account.uptimeModel ? account.uptimeModel : null
        uptimeHeader = model && model.title !== undefined ? String(model.title) : ""
    }
    function signIn() {
        if (!canSignIn || serverField.text === "" || emailField.text === "")
            return
        var password = passwordField.text
        passwordField.text = ""
        account.loginButtonPressed(serverField.text, sslBox.checked, emailField.text, password)
        password = ""
    }

    visible: false
    width: Math.round(320 * s)
    height: column.implicitHeight + Math.round(32 * s) + (showHandle && (handleDirection === 1 || handleDirection === 2) ? 8 : 0)
    // Drawn on a popover balloon; with the handle on (1 up, 2 down) it
    // points at what the page belongs to.
    property bool showHandle: false
    property int handleDirection: 1
    property color color: "#ffffff"
    readonly property int handleTop: showHandle && handleDirection === 1 ? 8 : 0

    XAPopOverItem {
        objectName: "cloudLoginPickerBalloon"
        anchors.fill: parent
        color: picker.color
        direction: picker.handleDirection
        showHandle: picker.showHandle
    }

    onVisibleChanged: if (!visible) passwordField.text = ""

    ColumnLayout {
        id: column
        x: Math.round(16 * picker.s)
        y: Math.round(16 * picker.s) + picker.handleTop
        width: picker.width - Math.round(32 * picker.s)
        spacing: Math.round(8 * picker.s)

        Label {
            objectName: "cloudLoginTitle"
            text: picker.currentPage === "STATUS" ? qsTr("Cloud Account") : qsTr("Log In to the Cloud")
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(15 * picker.s)
            font.weight: Font.DemiBold
            color: "#1f2430"
        }

        // --- sign-in form -------------------------------------------------
        ColumnLayout {
            objectName: "cloudLoginPageLogin"
            visible: picker.currentPage === "LOGIN"
            Layout.fillWidth: true
            spacing: Math.round(6 * picker.s)
            TextField {
                id: serverField
                objectName: "cloudLoginServer"
                Layout.fillWidth: true
                placeholderText: qsTr("Server")
                selectByMouse: true
                font.pixelSize: Math.round(13 * picker.s)
                text: picker.account && picker.account.baseServer !== undefined ? picker.account.baseServer : ""
            }
            CheckBox {
                id: sslBox
                objectName: "cloudLoginSSL"
                text: qsTr("Encrypted connection (SSL)")
                checked: true
                font.pixelSize: Math.round(12 * picker.s)
            }
            TextField {
                id: emailField
                objectName: "cloudLoginEmail"
                Layout.fillWidth: true
                placeholderText: qsTr("Email")
                selectByMouse: true
                inputMethodHints: Qt.ImhEmailCharactersOnly
                font.pixelSize: Math.round(13 * picker.s)
            }
            TextField {
                id: passwordField
                objectName: "cloudLoginPassword"
                Layout.fillWidth: true
                placeholderText: qsTr("Password")
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                font.pixelSize: Math.round(13 * picker.s)
                onAccepted: picker.signIn()
            }
            Label {
                Layout.preferredWidth: column.width
                visible: !picker.canSignIn
                text: qsTr("Signing in to a cloud server is not available in this version.")
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(12 * picker.s)
                color: "#6b7280"
            }
            Button {
                objectName: "cloudLoginButton"
                Layout.alignment: Qt.AlignRight
                text: qsTr("Log In")
                highlighted: true
                enabled: picker.canSignIn && serverField.text !== "" && emailField.text !== ""
                onClicked: picker.signIn()
            }
        }

        // --- signed in ----------------------------------------------------
        ColumnLayout {
            objectName: "cloudLoginPageStatus"
            visible: picker.currentPage === "STATUS"
            Layout.fillWidth: true
            spacing: Math.round(6 * picker.s)
            Label {
                Layout.fillWidth: true
                text: picker.account && picker.account.baseEmail !== undefined ? picker.account.baseEmail : ""
                visible: text !== ""
                elide: Text.ElideRight
                font.pixelSize: Math.round(13 * picker.s)
                color: "#1f2430"
            }
            RowLayout {
                visible: picker.cloudSyncInCheckRequest || picker.cloudSyncInListRequest
                spacing: Math.round(6 * picker.s)
                BusyIndicator {
                    running: parent.visible
                    Layout.preferredWidth: Math.round(18 * picker.s)
                    Layout.preferredHeight: Math.round(18 * picker.s)
                }
                Label {
                    objectName: "cloudLoginActivity"
                    text: picker.cloudSyncInListRequest ? qsTr("Receiving changes...") : qsTr("Checking for changes...")
                    font.pixelSize: Math.round(12 * picker.s)
                    color: "#4b5563"
                }
            }
            Label {
                objectName: "cloudLoginUptimeHeader"
                Layout.preferredWidth: column.width
                visible: picker.uptimeHeader !== ""
                text: picker.uptimeHeader
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(11 * picker.s)
                color: "#6b7280"
            }
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: manageButton
                    objectName: "cloudLoginManageButton"
                    text: qsTr("Account") + "  \u25be"
                    flat: true
                    onClicked: picker.manageAccountRequested(manageButton)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "cloudLoginRestartButton"
                    text: qsTr("Restart Sync")
                    onClicked: if (picker.handler) picker.handler.privateCloudSyncRestart()
                }
            }
        }
    }
}
