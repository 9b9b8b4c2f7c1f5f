import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XASymbol 1.0

// The rating dialog: one to five stars, an optional review, an optional
// reply address and the offer to rate the program in a store.
XADialogFrame {
    id: ratingDialog
    objectPrefix: "ratingDialog"
    returnAccepts: !reviewArea.activeFocus

    property int rating: 0
    property string reviewLabel: ""
    property string appStoreText: ""
    property string replyLabel: ""
    property alias review: reviewArea.text
    property alias reply: replyField.text
    property alias rateOnAppStore: appStoreBox.checked

    Row {
        objectName: "ratingDialogStars"
        Layout.alignment: Qt.AlignHCenter
        spacing: 6
        Repeater {
            model: 5
            XASymbol {
                text: index < ratingDialog.rating ? "\u2605" : "\u2606"
                font.pixelSize: 28
                color: index < ratingDialog.rating ? "#f2b01e" : "#aab0bb"
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: ratingDialog.rating = index + 1
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        visible: text !== ""
        text: ratingDialog.reviewLabel
        font.pixelSize: 12
        color: "#454b57"
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: 84
        TextArea {
            id: reviewArea
            objectName: "ratingDialogReview"
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font.pixelSize: 13
            background: Rectangle { color: "#fbfbfc"; border.color: "#d5d9e0"; radius: 3 }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: text !== ""
        text: ratingDialog.replyLabel
        font.pixelSize: 12
        color: "#454b57"
    }
    TextField {
        id: replyField
        objectName: "ratingDialogReply"
        Layout.fillWidth: true
        selectByMouse: true
        font.pixelSize: 13
    }
    CheckBox {
        id: appStoreBox
        objectName: "ratingDialogAppStore"
        Layout.fillWidth: true
        visible: ratingDialog.appStoreText !== ""
        text: ratingDialog.appStoreText
        contentItem: Label {
            leftPadding: appStoreBox.indicator.width + appStoreBox.spacing
            text: appStoreBox.text
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: "#454b57"
            verticalAlignment: Text.AlignVCenter
        }
    }
}
