import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "Dialogs"

// The main window. Controllers reach it through its properties and the
// functions below (the modal dialogs are drawn here).
ApplicationWindow {
    id: mainWindow

    property var applicationHandler: null
    property var messageDialogHandler: null
    property var messageInputHandler: null
    property var messageRatingInputHandler: null
    property var xaGlobalsHandler: __xaGlobalsHandler
    property real scaleFactor: qtPixelScaleFactor

    x: __x
    y: __y
    width: __width
    height: __height
    minimumWidth: 800
    minimumHeight: 480
    visible: true
    title: "Quenmark"
    font.family: XATheme.baseFontFamily
    color: "#f4f5f7"

    // --- Message dialog -------------------------------------------------
    function prepMessageDialog(windowTitle, text, informativeText, detailedText) {
        messageDialog.title = windowTitle
        messageDialog.heading = text
        messageDialog.informativeText = informativeText
        messageDialog.detailedText = detailedText
    }

    function showMessageDialogWithButtons(helpButton, cancelButton, okButton) {
        messageDialog.helpLabel = helpButton
        messageDialog.cancelLabel = cancelButton
        messageDialog.okLabel = okButton
        messageDialog.open()
    }

    // --- Text input dialog ----------------------------------------------
    property string lastInputValue: ""

    function prepInputDialog(windowTitle, text, informativeText, detailedText, value) {
        inputDialog.title = windowTitle
        inputDialog.heading = text
        inputDialog.informativeText = informativeText
        inputDialog.detailedText = detailedText
        inputDialog.value = value
    }

    function showInputDialogWithButtons(helpButton, cancelButton, okButton) {
        inputDialog.helpLabel = helpButton
        inputDialog.cancelLabel = cancelButton
        inputDialog.okLabel = okButton
        inputDialog.open()
    }

    function inputGetLastValue() {
        return lastInputValue
    }

    // --- Rating dialog ----------------------------------------------------
    property string lastRatingValue: ""
    property string lastRatingReview: ""
    property string lastRatingReply: ""
    property bool lastRatingRateOnAppStore: false

    function prepRatingInputDialog(windowTitle, text, informativeTextForLocalReview,
                                   informativeTextForAppStoreReview, replyText, detailedText,
                                   reviewText, initialRating) {
        ratingDialog.title = windowTitle
        ratingDialog.heading = text
        ratingDialog.reviewLabel = informativeTextForLocalReview
        ratingDialog.appStoreText = informativeTextForAppStoreReview
        ratingDialog.replyLabel = replyText
        ratingDialog.detailedText = detailedText
        ratingDialog.review = reviewText
        ratingDialog.reply = ""
        ratingDialog.rateOnAppStore = false
        ratingDialog.rating = Math.max(0, Math.min(5, initialRating))
    }

    function showRatingInputDialogWithDefaultButtons() {
        ratingDialog.helpLabel = ""
        ratingDialog.cancelLabel = qsTr("Cancel")
        ratingDialog.okLabel = qsTr("Send")
        ratingDialog.open()
    }

    function ratingInputGetLastRatingValue() { return lastRatingValue }
    function ratingInputGetLastReviewValue() { return lastRatingReview }
    function ratingInputGetLastReplyValue() { return lastRatingReply }
    function ratingInputGetLastRateOnAppStoreValue() { return lastRatingRateOnAppStore ? "true" : "false" }

    menuBar: MainMenuBar {}

    header: ToolBar {
        height: 46
        background: Rectangle {
            color: "#ffffff"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#e2e5ea" }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12
            Label {
                text: "Quenmark"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: XATheme.signatureColor
            }
            Item { Layout.fillWidth: true }
            TextField {
                id: searchField
                Layout.preferredWidth: 240
                placeholderText: qsTr("Search")
                selectByMouse: true
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Library side bar.
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            color: "#eceef2"
            Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: "#dcdfe5" }

            ListView {
                id: libraryList
                anchors.fill: parent
                anchors.topMargin: 12
                currentIndex: 0
                model: ListModel {
                    ListElement { label: qsTr("Inbox"); section: qsTr("Focus"); iconName: "isbInbox" }
                    ListElement { label: qsTr("Today"); section: qsTr("Focus"); iconName: "isbReviewNextSteps" }
                    ListElement { label: qsTr("Completed"); section: qsTr("Focus"); iconName: "ActionCheckboxTaskOn24" }
                    ListElement { label: qsTr("Trash"); section: qsTr("Focus"); iconName: "isbTrash" }
                }
                section.property: "section"
                section.delegate: Label {
                    leftPadding: 16
                    topPadding: 6
                    bottomPadding: 4
                    text: section.toUpperCase()
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "#7a8190"
                }
                delegate: ItemDelegate {
                    width: libraryList.width - 1
                    height: 32
                    leftPadding: 20
                    text: label
                    highlighted: ListView.isCurrentItem
                    palette.highlightedText: "white"
                    // Library icons: dark glyphs, white ones on the selected row.
                    icon.source: highlighted
                        ? "qrc:/IconSetScreenLight/Regular/png/" + (iconName === "ActionCheckboxTaskOn24" ? "ActionCheckboxTaskOnWhite24" : iconName + "White") + XATheme.imageHidpiTag(mainWindow.scaleFactor) + ".png"
                        : "qrc:/IconSetScreenDark/Regular/png/" + iconName + XATheme.imageHidpiTag(mainWindow.scaleFactor) + ".png"
                    icon.color: "transparent"
                    icon.width: 18
                    icon.height: 18
                    spacing: 10
                    background: Rectangle {
                        color: parent.highlighted ? XATheme.signatureColor : (parent.hovered ? "#dfe3ea" : "transparent")
                    }
                    onClicked: libraryList.currentIndex = index
                }
            }
        }

        // Work area.
        Item {
            id: mapLayoutItem
            objectName: "mapLayoutItem"
            Layout.fillWidth: true
            Layout.fillHeight: true

            function hideAllPicker() {}

            Column {
                anchors.centerIn: parent
                spacing: 8
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: libraryList.currentItem ? libraryList.currentItem.text : ""
                    font.pixelSize: 22
                    font.weight: Font.Light
                    color: "#30343b"
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("No tasks here yet.")
                    color: "#7a8190"
                }
            }
        }
    }

    // The three modal dialogs of the controllers (XAQMLHelper). Each button
    // closes its dialog, keeps the values and then calls the handler's slot.
    XADialogFrame {
        id: messageDialog
        objectName: "messageDialog"
        objectPrefix: "messageDialog"
        anchors.centerIn: Overlay.overlay
        accentColor: XATheme.signatureColor
        onHelpPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogInfoButtonClicked() }
        onCancelPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogCancelButtonClicked() }
        onOkPressed: { close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogConfirmButtonClicked() }
    }

    XAInputDialog {
        id: inputDialog
        objectName: "inputDialog"
        anchors.centerIn: Overlay.overlay
        accentColor: XATheme.signatureColor
        function finish() { mainWindow.lastInputValue = value; close() }
        onHelpPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputInfoButtonClicked() }
        onCancelPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputCancelButtonClicked() }
        onOkPressed: { finish(); if (mainWindow.messageInputHandler) mainWindow.messageInputHandler.inputConfirmButtonClicked() }
    }

    XARatingDialog {
        id: ratingDialog
        objectName: "ratingDialog"
        anchors.centerIn: Overlay.overlay
        accentColor: XATheme.signatureColor
        function finish() {
            mainWindow.lastRatingValue = String(rating)
            mainWindow.lastRatingReview = review
            mainWindow.lastRatingReply = reply
            mainWindow.lastRatingRateOnAppStore = rateOnAppStore
            close()
        }
        onHelpPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputInfoButtonClicked() }
        onCancelPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputCancelButtonClicked() }
        onOkPressed: { finish(); if (mainWindow.messageRatingInputHandler) mainWindow.messageRatingInputHandler.ratingInputConfirmButtonClicked() }
    }
}
