import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One member of a shared project on the sharing page: picture or initials,
// name and e-mail, "TM" (team member) or "PM" (project manager), the
// invitation's status as a colour, and Remove. Reads the member model's
// roles "uid", "name", "email", "status", "membertype", "detailstag" and
// "detailsbase64image".
ItemDelegate {
    id: row
    property real s: 1.0
    signal removeRequested(string uid)

    readonly property string memberUid: model.uid !== undefined ? String(model.uid) : ""
    readonly property string memberName: model.name !== undefined ? String(model.name) : ""
    readonly property string memberEmail: model.email !== undefined ? String(model.email) : ""
    readonly property string memberStatus: model.status !== undefined ? String(model.status) : ""
    readonly property string memberTag: model.detailstag !== undefined ? String(model.detailstag) : ""
    readonly property string memberImage: model.detailsbase64image !== undefined ? String(model.detailsbase64image) : ""
    readonly property string memberType: model.membertype !== undefined ? String(model.membertype) : "0"

    function statusColor() {
        if (memberStatus == "ACCEPTED")
            return "#2e9e5b"
        if (memberStatus == "DECLINED")
            return "#d14343"
        return "#d89b28"
    }
    function initials() {
        if (memberTag !== "")
            return memberTag
        var source = memberName !== "" ? memberName : memberEmail
        return source.length > 0 ? source.charAt(0).toUpperCase() : "?"
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    height: Math.round(44 * s)
    topPadding: Math.round(3 * s)
    bottomPadding: Math.round(3 * s)
    leftPadding: Math.round(4 * s)
    rightPadding: Math.round(4 * s)
    objectName: "cloudShareMember_" + memberEmail

    contentItem: RowLayout {
        spacing: Math.round(8 * row.s)
        Rectangle {
            Layout.preferredWidth: Math.round(28 * row.s)
            Layout.preferredHeight: Math.round(28 * row.s)
            radius: width / 2
            color: "#e5e9f0"
            border.width: Math.round(2 * row.s)
            border.color: row.statusColor()
            clip: true
            Image {
                anchors.fill: parent
                anchors.margins: parent.border.width
                visible: row.memberImage !== ""
                source: row.memberImage
                fillMode: Image.PreserveAspectCrop
            }
            Label {
                anchors.centerIn: parent
                visible: row.memberImage === ""
                text: row.initials()
                font.pixelSize: Math.round(11 * row.s)
                font.weight: Font.DemiBold
                color: "#374151"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: row.memberName !== "" ? row.memberName : row.memberEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Math.round(13 * row.s)
                color: "#1f2430"
            }
            Label {
                Layout.fillWidth: true
                text: row.memberEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Math.round(11 * row.s)
                color: "#6b7280"
            }
        }
        Label {
            objectName: "cloudShareMemberType"
            text: row.memberType == "1" ? "PM" : "TM"
            font.pixelSize: Math.round(11 * row.s)
            font.weight: Font.DemiBold
            color: "#4b5563"
        }
        Button {
            objectName: "cloudShareMemberRemove"
            text: qsTr("Remove")
            flat: true
            font.pixelSize: Math.round(11 * row.s)
            onClicked: row.removeRequested(row.memberUid)
        }
    }
}
