import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One invitation on the account page's "Invitations" tab: the project, who
// shared it, its status, and Accept / Decline while it is open, Remove once
// answered. Reads the invitation model's roles "name", "invitedby",
// "status", "targetdbname" and "aisyncmembers_uid".
ItemDelegate {
    id: row
    property real s: 1.0
    signal acceptRequested(string memberUid, string targetDB)
    signal declineRequested(string memberUid, string targetDB)
    signal removeRequested(string memberUid, string targetDB)

    readonly property string projectName: model.name !== undefined ? String(model.name) : ""
    readonly property string invitedBy: model.invitedby !== undefined ? String(model.invitedby) : ""
    readonly property string status: model.status !== undefined ? String(model.status) : ""
    readonly property string targetDB: model.targetdbname !== undefined ? String(model.targetdbname) : ""
    readonly property string memberUid: model.aisyncmembers_uid !== undefined ? String(model.aisyncmembers_uid) : ""
    readonly property bool open: status == "UNVERIFIED" || status == "VERIFIED"

    function statusText() {
        if (status == "ACCEPTED")
            return qsTr("Accepted")
        if (status == "DECLINED")
            return qsTr("Declined")
        return qsTr("Waiting for your answer")
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    height: Math.round(52 * s)
    topPadding: Math.round(3 * s)
    bottomPadding: Math.round(3 * s)
    leftPadding: Math.round(4 * s)
    rightPadding: Math.round(4 * s)

    contentItem: RowLayout {
        spacing: Math.round(6 * row.s)
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: row.projectName !== "" ? row.projectName : qsTr("Shared project")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Math.round(13 * row.s)
                color: "#1f2430"
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("From %1").arg(row.invitedBy) + " \u2022 " + row.statusText()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Math.round(11 * row.s)
                color: row.status == "DECLINED" ? "#d14343" : (row.status == "ACCEPTED" ? "#2e9e5b" : "#6b7280")
            }
        }
        Button {
            objectName: "cloudInvitationAccept"
            visible: row.open
            text: qsTr("Accept")
            highlighted: true
            font.pixelSize: Math.round(11 * row.s)
            onClicked: row.acceptRequested(row.memberUid, row.targetDB)
        }
        Button {
            objectName: "cloudInvitationDecline"
            visible: row.open
            text: qsTr("Decline")
            font.pixelSize: Math.round(11 * row.s)
            onClicked: row.declineRequested(row.memberUid, row.targetDB)
        }
        Button {
            objectName: "cloudInvitationRemove"
            visible: !row.open
            text: qsTr("Remove")
            flat: true
            font.pixelSize: Math.round(11 * row.s)
            onClicked: row.removeRequested(row.memberUid, row.targetDB)
        }
    }
}
