import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "../Map"
import com.plomvander.XAPopOverItem 1.0
import "../Map/Widgets"

// The sharing page of the list on screen: "MEMBERS" lists the people the
// project is shared with (from the account handler's member model) and
// invites another one by name, e-mail and role; "NON-SHAREABLE" says the
// list cannot be shared, "NOT-LOGGED-IN" offers the cloud sign-in. The
// work area controller switches the page.
Item {
    id: picker
    objectName: "cloudSharePicker"

    property real s: 1.0
    property string currentPage: "NOT-LOGGED-IN"
    property string inviteMessage: ""
    // The page the account handler asks for, through the bars' cloud pages.
    readonly property QtObject bars: typeof Bars !== "undefined" && Bars ? Bars.cloud : null
    Connections {
        target: picker.bars
        function onSharePageRequested(page) { picker.showPage(page) }
    }
    readonly property var account: typeof QtCloudLoginHandler !== "undefined" ? QtCloudLoginHandler : null
    readonly property var members: account ? account.memberModel : null
    signal loginRequested()

    function showPage(page) {
        if (page === "MEMBERS" || page === "NON-SHAREABLE" || page === "NOT-LOGGED-IN")
            currentPage = page
    }
    // The page made or shown asks the account handler for its state: a
    // page name sent before the page existed is not needed.
    function askForPage() {
        if (account)
            showPage(account.sharePageName())
    }
    Component.onCompleted: askForPage()
    // Invites the typed address unless the project is already shared with it.
    function invite() {
        var email = inviteEmail.text.trim()
        if (!account || email === "" || email.indexOf("@") < 1) {
            inviteMessage = qsTr("Enter the e-mail address of the person to invite.")
            return
        }
        if (account.isCurrentProjectSharedForMember(email)) {
            inviteMessage = qsTr("Already invited.")
            return
        }
        account.inviteButtonPressed(inviteName.text.trim(), email, inviteRole.currentIndex)
        inviteName.text = ""
        inviteEmail.text = ""
        inviteMessage = ""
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
        objectName: "cloudSharePickerBalloon"
        anchors.fill: parent
        color: picker.color
        direction: picker.handleDirection
        showHandle: picker.showHandle
    }

    onVisibleChanged: {
        inviteMessage = ""
        if (visible)
            askForPage()
    }

    // A plain column: wrapped texts take the column's width and give their
    // height, so the picker's height never feeds back into a layout pass.
    Column {
        id: column
        x: Math.round(16 * picker.s)
        y: Math.round(16 * picker.s) + picker.handleTop
        width: picker.width - Math.round(32 * picker.s)
        spacing: Math.round(8 * picker.s)

        Label {
            objectName: "cloudShareTitle"
            text: qsTr("Share")
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(15 * picker.s)
            font.weight: Font.DemiBold
            color: "#1f2430"
        }
        Label {
            objectName: "cloudSharePageText"
            width: column.width
            visible: picker.currentPage !== "MEMBERS"
            wrapMode: Text.WordWrap
            font.pixelSize: Math.round(12 * picker.s)
            color: "#4b5563"
            text: picker.currentPage === "NON-SHAREABLE"
                  ? qsTr("This list cannot be shared. Choose one of your own projects to share it.")
                  : qsTr("Log in to the cloud to share projects with others.")
        }
        Button {
            objectName: "cloudShareLoginButton"
            visible: picker.currentPage === "NOT-LOGGED-IN"
            anchors.right: parent.right
            text: qsTr("Log In...")
            highlighted: true
            onClicked: picker.loginRequested()
        }
        ListView {
            id: memberList
            objectName: "cloudShareMembers"
            visible: picker.currentPage === "MEMBERS"
            width: column.width
            height: Math.min(contentHeight, Math.round(240 * picker.s))
            clip: true
            model: picker.currentPage === "MEMBERS" ? picker.members : null
            delegate: PickerCloudShareMemberBrowserDelegate {
                s: picker.s
                onRemoveRequested: if (picker.account) picker.account.removeMember(uid)
            }
        }
        Label {
            visible: picker.currentPage === "MEMBERS" && memberList.count === 0
            text: qsTr("Not shared with anyone yet.")
            font.pixelSize: Math.round(12 * picker.s)
            color: "#6b7280"
        }

        // --- invite ----------------------------------------------------------
        Column {
            objectName: "cloudShareInviteForm"
            visible: picker.currentPage === "MEMBERS"
            width: column.width
            spacing: Math.round(6 * picker.s)
            Label {
                text: qsTr("Invite")
                font.pixelSize: Math.round(12 * picker.s)
                font.weight: Font.DemiBold
                color: "#1f2430"
            }
            TextField {
                id: inviteName
                objectName: "cloudShareInviteName"
                width: parent.width
                placeholderText: qsTr("Name")
                selectByMouse: true
                font.pixelSize: Math.round(13 * picker.s)
            }
            TextField {
                id: inviteEmail
                objectName: "cloudShareInviteEmail"
                width: parent.width
                placeholderText: qsTr("Email")
                selectByMouse: true
                inputMethodHints: Qt.ImhEmailCharactersOnly
                font.pixelSize: Math.round(13 * picker.s)
                onAccepted: picker.invite()
                onTextChanged: picker.inviteMessage = ""
            }
            RowLayout {
                width: parent.width
                ComboBox {
                    id: inviteRole
                    objectName: "cloudShareInviteRole"
                    Layout.fillWidth: true
                    model: [qsTr("Team Member"), qsTr("Project Manager")]
                    font.pixelSize: Math.round(12 * picker.s)
                }
                Button {
                    objectName: "cloudShareInviteButton"
                    text: qsTr("Invite")
                    highlighted: true
                    enabled: inviteEmail.text.trim() !== ""
                    onClicked: picker.invite()
                }
            }
            Label {
                objectName: "cloudShareInviteMessage"
                width: parent.width
                visible: picker.inviteMessage !== ""
                text: picker.inviteMessage
                wrapMode: Text.WordWrap
                font.pixelSize: Math.round(11 * picker.s)
                color: "#b42318"
            }
        }
    }
}
