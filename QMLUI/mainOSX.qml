import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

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
        messageDialog.mainText = text
        messageDialog.informativeText = informativeText
        messageDialog.detailedText = detailedText
    }

    function showMessageDialogWithButtons(helpButton, cancelButton, okButton) {
        messageDialog.helpLabel = helpButton
        messageDialog.cancelLabel = cancelButton
        messageDialog.okLabel = okButton
        messageDialog.open()
    }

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
                    ListElement { label: qsTr("Inbox"); section: qsTr("Focus") }
                    ListElement { label: qsTr("Today"); section: qsTr("Focus") }
                    ListElement { label: qsTr("Completed"); section: qsTr("Focus") }
                    ListElement { label: qsTr("Trash"); section: qsTr("Focus") }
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

    Dialog {
        id: messageDialog
        property string mainText: ""
        property string informativeText: ""
        property string detailedText: ""
        property string helpLabel: ""
        property string cancelLabel: ""
        property string okLabel: ""

        anchors.centerIn: parent
        width: Math.min(460, mainWindow.width - 40)
        modal: true
        closePolicy: Popup.NoAutoClose

        contentItem: ColumnLayout {
            spacing: 10
            Label {
                Layout.fillWidth: true
                text: messageDialog.mainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: messageDialog.informativeText
                textFormat: Text.StyledText
                wrapMode: Text.WordWrap
                color: "#4b5160"
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: messageDialog.detailedText
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: "#7a8190"
            }
        }

        footer: DialogButtonBox {
            Button {
                text: messageDialog.helpLabel
                visible: text !== ""
                DialogButtonBox.buttonRole: DialogButtonBox.HelpRole
                onClicked: { messageDialog.close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogInfoButtonClicked() }
            }
            Button {
                text: messageDialog.cancelLabel
                visible: text !== ""
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: { messageDialog.close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogCancelButtonClicked() }
            }
            Button {
                text: messageDialog.okLabel
                visible: text !== ""
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: { messageDialog.close(); if (mainWindow.messageDialogHandler) mainWindow.messageDialogHandler.dialogConfirmButtonClicked() }
            }
        }
    }
}
