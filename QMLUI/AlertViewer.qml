import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The pairing window of the Wi-Fi sync: a dark title bar (drag to move,
// x or Escape denies), the message, the confirmation code and the answers.
Rectangle {
    id: alertViewer
    objectName: "alertViewer"

    property var handler: typeof QtHandler !== "undefined" ? QtHandler : null
    property string alertTitle: typeof qtAlertTitle !== "undefined" ? qtAlertTitle : ""
    property string alertMessage: typeof qtAlertMessage !== "undefined" ? qtAlertMessage : ""
    property string alertCode: typeof qtAlertCode !== "undefined" ? qtAlertCode : ""

    width: 380
    height: 250
    color: "#1c1e22"
    focus: true
    Keys.onEscapePressed: if (handler) handler.deny()

    Rectangle {
        id: titlebarRect
        objectName: "titlebarRect"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 26
        color: "#222222"
        MouseArea {
            id: titlebarDragArea
            objectName: "titlebarDragArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: if (alertViewer.handler) alertViewer.handler.startMoveTrigger(mouseX, mouseY)
            onPositionChanged: if (pressed && alertViewer.handler) alertViewer.handler.moveTrigger(mouseX, mouseY)
        }
        Label {
            id: labelWindowTitle
            objectName: "labelWindowTitle"
            anchors.centerIn: parent
            text: alertViewer.alertTitle
            textFormat: Text.PlainText
            color: "#a8a8a8"
            font.family: XATheme.baseFontFamily
            font.bold: true
        }
        XASymbol {
            id: titlebarCloseImage
            objectName: "titlebarCloseImage"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: "\u2715"
            color: "#a8a8a8"
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: if (alertViewer.handler) alertViewer.handler.deny()
            }
        }
    }

    ColumnLayout {
        anchors { left: parent.left; right: parent.right; top: titlebarRect.bottom; bottom: parent.bottom; margins: 14 }
        spacing: 8
        Label {
            id: alertText
            objectName: "alertText"
            Layout.fillWidth: true
            text: alertViewer.alertMessage
            // Names come from the partner device: never read as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#e8e8e8"
            font.family: XATheme.baseFontFamily
        }
        Label {
            objectName: "alertCode"
            Layout.alignment: Qt.AlignHCenter
            visible: alertViewer.alertCode !== ""
            text: alertViewer.alertCode
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 30
            font.letterSpacing: 6
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "alertDenyButton"
                text: qsTr("Deny")
                onClicked: if (alertViewer.handler) alertViewer.handler.deny()
            }
            Button {
                objectName: "alertAllowButton"
                text: qsTr("Allow")
                highlighted: true
                onClicked: if (alertViewer.handler) alertViewer.handler.allow()
            }
        }
    }
}
