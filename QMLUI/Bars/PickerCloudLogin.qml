import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"
import com.plomvander.XAPopOverItem 1.0
import com.plomvander.XASymbol 1.0
import "../Map/Widgets"

// The cloud account page: the sign-in form ("LOGIN"), the sign-up form
// ("SIGNUP") or, once signed in, the account ("STATUS") with the sync
// state, the last sync failure, the tabs "Invitations", "Activity" and
// "Status", the task-by-mail address, restarting a stalled sync, the
// account menu and Log Out. The work area controller switches the page as
// the account handler says; the handler's message shows under the forms.
// The password lives only in its field, which is cleared after each use.
Item {
    id: picker
    objectName: "cloudLoginPicker"

    property real s: 1.0
    property string currentPage: "LOGIN"
    // The bars' cloud pages: the sync indicators, and the page, reset and
    // token requests of the account handler.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars.cloud : null
    readonly property bool cloudSyncInCheckRequest: bars ? bars.cloudSyncInCheckRequest : false
    readonly property bool cloudSyncInListRequest: bars ? bars.cloudSyncInListRequest : false
    Connections {
        target: picker.bars
        function onLoginPageRequested(page) { picker.showPage(page) }
        function onLoginResetRequested() { picker.resetLogin() }
        function onLoginResetWithEmailRequested(server, encryptConnection, email, activate) {
            picker.resetLoginWithEmail(server, encryptConnection, email, activate)
        }
        function onBaseTokenValidChanged(tokenValid) { picker.setBaseTokenValid(tokenValid) }
        function onUptimeHeaderReloadRequested() { picker.reloadUptimeHeader() }
    }
    // whether the stored sign-in was accepted by the server last time (kept
    // by the controller, so a page made later starts from the last answer)
    readonly property bool baseTokenValid: bars ? bars.baseTokenValid : false
    Component.onCompleted: {
        if (baseTokenValid)
            setBaseTokenValid(true)
        // and shows the status heading the account read before
        reloadUptimeHeader()
    }
    // the server status heading (empty when the status page said nothing)
    property string uptimeHeader: ""
    property string uptimeInfo: ""
    property int currentTab: 0
    readonly property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    readonly property var account: typeof QtCloudLoginHandler !== "undefined" ? QtCloudLoginHandler : null
    // Signing in needs the account commands of the handler.
    readonly property bool canSignIn: account !== null && typeof account.loginButtonPressed === "function"
    readonly property string message: account && account.baseLoginMessage !== undefined ? account.baseLoginMessage : ""
    readonly property bool messageIsSuccess: account && account.baseLoginMessageIsSuccess === true
    readonly property string syncFailure: account && account.syncFailureText !== undefined ? account.syncFailureText : ""
    readonly property var invitations: account && account.invitationModel ? account.invitationModel : null
    readonly property var activity: account && account.activityModel ? account.activityModel : null
    readonly property var uptime: account && account.uptimeModel ? account.uptimeModel : null
    signal manageAccountRequested(Item anchorItem)

    function showPage(page) {
        if (page === "STATUS" || page === "SIGNUP")
            currentPage = page
        else
            currentPage = "LOGIN"
    }
    // Back to an empty sign-in form with the stored server.
    function resetLogin() {
        passwordField.text = ""
        currentPage = baseTokenValid || (account && account.loggedIn) ? "STATUS" : "LOGIN"
    }
    // The sign-in form prefilled; activate shows the form at once.
    function resetLoginWithEmail(server, encryptConnection, email, activate) {
        serverField.text = server
        sslBox.checked = encryptConnection
        emailField.text = email
        passwordField.text = ""
        if (activate)
            currentPage = "LOGIN"
    }
    function setBaseTokenValid(tokenValid) {
        currentPage = tokenValid ? "STATUS" : "LOGIN"
    }
    function reloadUptimeHeader() {
        var model = account && account.uptimeModel ? account.uptimeModel : null
        uptimeHeader = model && typeof model.getSubheadTitle === "function" ? String(model.getSubheadTitle()) : ""
        uptimeInfo = model && typeof model.getSubheadInfo === "function" ? String(model.getSubheadInfo()) : ""
    }
    // An empty server or address: the handler says what is missing.
    function signIn() {
        if (!canSignIn)
            return
        var password = passwordField.text
        passwordField.text = ""
        account.resetBaseLoginMessage()
        account.loginButtonPressed(serverField.text, sslBox.checked, emailField.text, password)
        password = ""
    }
    function signUp() {
        if (!canSignIn)
            return
        var password = passwordField.text
        passwordField.text = ""
        account.resetBaseLoginMessage()
        account.signupButtonPressed(serverField.text, sslBox.checked, emailField.text, password)
        password = ""
    }
    function statusText(code) {
        var c = String(code)
        if (c === "10") return qsTr("No Issues")
        if (c === "20") return qsTr("Maintenance")
        if (c === "30") return qsTr("Monitoring")
        if (c === "40") return qsTr("Incident")
        if (c === "50") return qsTr("Outage")
        return c
    }
    function statusColor(code) {
        var c = String(code)
        if (c === "10") return "#2e9e5b"
        if (c === "20" || c === "30") return "#d89b28"
        if (c === "40" || c === "50") return "#d14343"
        return "#6b7280"
    }

    visible: false
    width: Math.round(360 * s)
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

    // The page follows the sign-in as the handler reports it.
    Connections {
        target: picker.account
        ignoreUnknownSignals: true
        function onMemberModelChanged() {
            if (picker.account.loggedIn && picker.currentPage !== "STATUS")
                picker.currentPage = "STATUS"
            else if (!picker.account.loggedIn && picker.currentPage === "STATUS" && !picker.baseTokenValid)
                picker.currentPage = "LOGIN"
        }
    }

    // A column, not a layout: a wrapped text's height fed back into the
    // layout pass ("Binding loop detected for property "height""), while in
    // a column wrapped texts take its width and give their height.
    Column {
        id: column
        x: Math.round(16 * picker.s)
        y: Math.round(16 * picker.s) + picker.handleTop
        width: picker.width - Math.round(32 * picker.s)
        spacing: Math.round(8 * picker.s)

        Label {
            objectName: "cloudLoginTitle"
            text: picker.currentPage === "STATUS" ? qsTr("Cloud Account")
                  : (picker.currentPage === "SIGNUP" ? qsTr("Create a Cloud Account") : qsTr("Log In to the Cloud"))
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(15 * picker.s)
            font.weight: Font.DemiBold
            color: "#1f2430"
        }

        // --- sign-in and sign-up forms -------------------------------------
        Column {
            objectName: "cloudLoginPageLogin"
            visible: picker.currentPage === "LOGIN" || picker.currentPage === "SIGNUP"
            width: column.width
            spacing: Math.round(6 * picker.s)
            TextField {
                id: serverField
                objectName: "cloudLoginServer"
                width: parent.width
                placeholderText: qsTr("Server")
                selectByMouse: true
                font.pixelSize: Math.round(13 * picker.s)
                text: picker.account && picker.account.baseServer !== undefined ? picker.account.baseServer : ""
            }
            CheckBox {
                id: sslBox
                objectName: "cloudLoginSSL"
                text: qsTr("Encrypt connection")
                checked: picker.account && picker.account.baseServerEncryptConnection !== undefined
                         ? picker.account.baseServerEncryptConnection : true
                font.pixelSize: Math.round(12 * picker.s)
            }
            Label {
                objectName: "cloudLoginPlainWarning"
                width: column.width
                visible: !sslBox.checked
                text: qsTr("Without encryption your password and login token travel in the clear.")
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(11 * picker.s)
                color: "#b45309"
            }
            TextField {
                id: emailField
                objectName: "cloudLoginEmail"
                width: parent.width
                placeholderText: qsTr("Email")
                selectByMouse: true
                inputMethodHints: Qt.ImhEmailCharactersOnly
                font.pixelSize: Math.round(13 * picker.s)
                text: picker.account && picker.account.baseEmail !== undefined ? picker.account.baseEmail : ""
            }
            TextField {
                id: passwordField
                objectName: "cloudLoginPassword"
                width: parent.width
                placeholderText: qsTr("Password")
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                font.pixelSize: Math.round(13 * picker.s)
                onAccepted: picker.currentPage === "SIGNUP" ? picker.signUp() : picker.signIn()
            }
            Label {
                width: column.width
                visible: !picker.canSignIn
                text: qsTr("Signing in to a cloud server is not available in this version.")
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(12 * picker.s)
                color: "#6b7280"
            }
            RowLayout {
                width: parent.width
                Button {
                    objectName: "cloudLoginSwitchButton"
                    flat: true
                    text: picker.currentPage === "SIGNUP" ? qsTr("Back to Log In") : qsTr("Sign Up")
                    onClicked: {
                        if (picker.account)
                            picker.account.resetBaseLoginMessage()
                        picker.currentPage = picker.currentPage === "SIGNUP" ? "LOGIN" : "SIGNUP"
                    }
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "cloudLoginButton"
                    text: picker.currentPage === "SIGNUP" ? qsTr("Create Account") : qsTr("Log In")
                    highlighted: true
                    enabled: picker.canSignIn
                    onClicked: picker.currentPage === "SIGNUP" ? picker.signUp() : picker.signIn()
                }
            }
        }

        // The handler's message (outcome of the last account request): a
        // success in green, a failure in red.
        Label {
            objectName: "cloudLoginMessage"
            width: column.width
            visible: picker.message !== ""
            text: picker.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: Math.round(12 * picker.s)
            color: picker.messageIsSuccess ? "#1e7a46" : "#b42318"
        }

        // --- signed in ----------------------------------------------------
        Column {
            objectName: "cloudLoginPageStatus"
            visible: picker.currentPage === "STATUS"
            width: column.width
            spacing: Math.round(6 * picker.s)
            Label {
                width: parent.width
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
                objectName: "cloudLoginSyncFailure"
                width: column.width
                visible: picker.syncFailure !== ""
                text: qsTr("Last sync problem: %1").arg(picker.syncFailure)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(11 * picker.s)
                color: "#b42318"
            }

            TabBar {
                id: tabs
                objectName: "cloudLoginTabs"
                width: parent.width
                currentIndex: picker.currentTab
                onCurrentIndexChanged: picker.currentTab = currentIndex
                Repeater {
                    model: [{ name: "cloudLoginTabInvitations", label: qsTr("Invitations") },
                            { name: "cloudLoginTabActivity", label: qsTr("Activity") },
                            { name: "cloudLoginTabStatus", label: qsTr("Status") }]
                    TabButton {
                        id: tabButton
                        objectName: modelData.name
                        text: modelData.label
                        font.pixelSize: Math.round(12 * picker.s)
                        contentItem: Label {
                            text: tabButton.text
                            font: tabButton.font
                            color: tabButton.checked ? "#1f2430" : "#4b5563"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            color: tabButton.checked ? "#ffffff" : "#eef1f5"
                            border.color: "#d5d9e0"
                        }
                    }
                }
            }

            // Invitations
            Column {
                visible: picker.currentTab === 0
                width: parent.width
                ListView {
                    id: invitationList
                    objectName: "cloudInvitationList"
                    width: parent.width
                    height: Math.min(contentHeight, Math.round(200 * picker.s))
                    clip: true
                    model: picker.invitations
                    delegate: PickerCloudInvitationBrowserDelegate {
                        s: picker.s
                        onAcceptRequested: picker.account.acceptInvitation(memberUid, targetDB)
                        onDeclineRequested: picker.account.declineInvitation(memberUid, targetDB)
                        onRemoveRequested: picker.account.removeInvitation(memberUid, targetDB)
                    }
                }
                Label {
                    objectName: "cloudInvitationEmpty"
                    visible: invitationList.count === 0
                    text: qsTr("No Invitations")
                    font.pixelSize: Math.round(12 * picker.s)
                    color: "#6b7280"
                }
            }
            // Activity
            Column {
                visible: picker.currentTab === 1
                width: parent.width
                ListView {
                    id: activityList
                    objectName: "cloudActivityList"
                    width: parent.width
                    height: Math.min(contentHeight, Math.round(200 * picker.s))
                    clip: true
                    model: picker.activity
                    delegate: PickerCloudActivityBrowserDelegate { s: picker.s }
                }
                Label {
                    objectName: "cloudActivityEmpty"
                    visible: activityList.count === 0
                    text: qsTr("No Activity")
                    font.pixelSize: Math.round(12 * picker.s)
                    color: "#6b7280"
                }
            }
            // Status of the cloud service
            Column {
                visible: picker.currentTab === 2
                width: parent.width
                Label {
                    objectName: "cloudLoginUptimeHeader"
                    width: column.width
                    visible: picker.uptimeHeader !== ""
                    text: picker.uptimeHeader
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: Math.round(12 * picker.s)
                    font.weight: Font.DemiBold
                    color: "#1f2430"
                }
                Label {
                    width: column.width
                    visible: picker.uptimeInfo !== ""
                    text: picker.uptimeInfo
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: Math.round(11 * picker.s)
                    color: "#6b7280"
                }
                ListView {
                    id: uptimeList
                    objectName: "cloudUptimeList"
                    width: parent.width
                    height: Math.min(contentHeight, Math.round(200 * picker.s))
                    clip: true
                    model: picker.uptime
                    delegate: ItemDelegate {
                        width: ListView.view.width
                        height: Math.round(28 * picker.s)
                        contentItem: RowLayout {
                            Label {
                                Layout.fillWidth: true
                                text: model.name !== undefined ? String(model.name) : ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Math.round(12 * picker.s)
                                color: "#1f2430"
                            }
                            Label {
                                text: picker.statusText(model.serviceStatus)
                                font.pixelSize: Math.round(11 * picker.s)
                                color: picker.statusColor(model.serviceStatus)
                            }
                        }
                    }
                }
                Label {
                    objectName: "cloudUptimeEmpty"
                    visible: uptimeList.count === 0
                    text: qsTr("No Status available")
                    font.pixelSize: Math.round(12 * picker.s)
                    color: "#6b7280"
                }
            }

            // Task by mail
            RowLayout {
                width: parent.width
                Label {
                    objectName: "cloudTaskByMailAddress"
                    Layout.fillWidth: true
                    text: picker.account && picker.account.taskByMailAddress
                          ? qsTr("Task by Mail: %1").arg(picker.account.taskByMailAddress)
                          : qsTr("Task by Mail: not retrieved")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Math.round(11 * picker.s)
                    color: "#4b5563"
                }
                Button {
                    objectName: "cloudTaskByMailRetrieve"
                    text: qsTr("Retrieve")
                    flat: true
                    font.pixelSize: Math.round(11 * picker.s)
                    onClicked: if (picker.account)
                                   picker.account.retrieveTaskByMailAddressButtonPressed(
                                       picker.account.baseServer, picker.account.baseServerEncryptConnection,
                                       picker.account.baseEmail, "")
                }
            }
            RowLayout {
                width: parent.width
                Button {
                    id: manageButton
                    objectName: "cloudLoginManageButton"
                    text: qsTr("Account") + "  \u25be"
                    contentItem: Item {
                        implicitWidth: accountRow.implicitWidth
                        implicitHeight: accountRow.implicitHeight
                        Row {
                            id: accountRow
                            anchors.centerIn: parent
                            Label { text: qsTr("Account") + "  "; font: manageButton.font; color: manageButton.palette.buttonText }
                            XASymbol { text: "\u25be"; font: manageButton.font; color: manageButton.palette.buttonText }
                        }
                    }
                    flat: true
                    onClicked: picker.manageAccountRequested(manageButton)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "cloudLoginRestartButton"
                    text: qsTr("Restart Sync")
                    onClicked: if (picker.handler) picker.handler.privateCloudSyncRestart()
                }
                Button {
                    objectName: "cloudLoginLogoutButton"
                    text: qsTr("Log Out")
                    onClicked: if (picker.account) picker.account.logoutButtonPressed()
                }
            }
        }
    }
}
