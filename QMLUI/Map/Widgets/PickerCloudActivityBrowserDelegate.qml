import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One task change on the account page's "Activity" tab: the task's name,
// the kind of change and its time. Reads the activity model's roles
// "taskname", "changetype" and "dts".
ItemDelegate {
    id: row
    property real s: 1.0

    readonly property string taskName: model.taskname !== undefined ? String(model.taskname) : ""
    readonly property string changeType: model.changetype !== undefined ? String(model.changetype) : ""
    readonly property string when: model.dts !== undefined ? String(model.dts) : ""

    function changeText() {
        if (changeType == "INSERT")
            return qsTr("Added")
        if (changeType == "DELETE")
            return qsTr("Deleted")
        return qsTr("Changed")
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    height: Math.round(38 * s)
    topPadding: Math.round(3 * s)
    bottomPadding: Math.round(3 * s)
    leftPadding: Math.round(4 * s)
    rightPadding: Math.round(4 * s)

    contentItem: ColumnLayout {
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: row.taskName !== "" ? row.taskName : qsTr("(task no longer exists)")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Math.round(12 * row.s)
            color: row.taskName !== "" ? "#1f2430" : "#9ca3af"
        }
        Label {
            Layout.fillWidth: true
            text: row.changeText() + " \u2022 " + row.when
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Math.round(10 * row.s)
            color: "#6b7280"
        }
    }
}
