import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The common frame of the modal dialogs: a card with a heading, an
// informative text, the dialog's own content and up to three buttons
// (help on the left, cancel and ok on the right). A button whose label is
// empty is not shown. Return presses ok (cancel where cancelIsDefault:
// ok gives up what cannot be had back), Escape presses cancel (also when
// no Cancel button is shown). The button Return presses is the highlighted one.
Dialog {
    id: frame

    property string heading: ""
    property string informativeText: ""
    property string detailedText: ""
    property string helpLabel: ""
    property string cancelLabel: ""
    property string okLabel: ""
    property string objectPrefix: "dialog"
    property color accentColor: "#2146a7"
    // Whether Return presses ok (off while a multi-line field has the focus).
    property bool returnAccepts: true
    property bool cancelIsDefault: false
    default property alias content: extraContent.data

    signal helpPressed()
    signal cancelPressed()
    signal okPressed()

    // A dialog opened before the window has its final size would keep the
    // height the window allowed then; it always takes its full height, up
    // to the window's (a longer text scrolls inside the dialog).
    readonly property real heightAvailable: Overlay.overlay ? Overlay.overlay.height - 24 : implicitHeight
    function fitHeight() { height = Math.min(implicitHeight, Math.max(0, heightAvailable)) }
    onOpened: fitHeight()
    onImplicitHeightChanged: if (opened) fitHeight()
    onHeightAvailableChanged: if (opened) fitHeight()

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    width: Math.max(320, Math.min(480, (parent && parent.width > 0 ? parent.width : 528) - 48))
    padding: 22
    topPadding: 20
    bottomPadding: 14

    background: Rectangle {
        color: "#ffffff"
        radius: 8
        border.color: "#d5d9e0"
    }

    Overlay.modal: Rectangle { color: "#59202632" }

    header: Item {
        visible: frame.title !== "" && frame.title !== frame.heading
        implicitHeight: visible ? captionLabel.implicitHeight + 14 : 0
        Label {
            id: captionLabel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            text: frame.title
            elide: Text.ElideRight
            font.pixelSize: 12
            color: "#7a8190"
        }
    }

    // The texts scroll when the window is too low for all of them.
    contentItem: Flickable {
        id: scroller
        objectName: frame.objectPrefix + "Scroller"
        // The column's height is handed over when it changes (a binding
        // would pass through the dialog's own height, a loop).
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: contentHeight > height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

    ColumnLayout {
        id: textColumn
        width: parent.width
        spacing: 10
        function handOver() {
            scroller.implicitHeight = implicitHeight
            scroller.contentHeight = implicitHeight
        }
        onImplicitHeightChanged: handOver()
        Component.onCompleted: handOver()

        Label {
            objectName: frame.objectPrefix + "Heading"
            Layout.fillWidth: true
            visible: text !== ""
            text: frame.heading
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "#1f232a"
            // words first, a path or an address anywhere
            wrapMode: Text.Wrap
        }
        Label {
            objectName: frame.objectPrefix + "InformativeText"
            Layout.fillWidth: true
            visible: text !== ""
            text: frame.informativeText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: "#454b57"
            lineHeight: 1.1
        }
        ColumnLayout {
            id: extraContent
            Layout.fillWidth: true
            visible: children.length > 0
            spacing: 8
        }
        Label {
            objectName: frame.objectPrefix + "DetailedText"
            Layout.fillWidth: true
            visible: text !== ""
            text: frame.detailedText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#7a8190"
        }
    }
    }

    footer: Item {
        implicitHeight: buttonRow.implicitHeight + 24
        RowLayout {
            id: buttonRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            spacing: 8

            Button {
                objectName: frame.objectPrefix + "HelpButton"
                visible: frame.helpLabel !== ""
                text: frame.helpLabel
                flat: true
                onClicked: frame.helpPressed()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: frame.objectPrefix + "CancelButton"
                visible: frame.cancelLabel !== ""
                text: frame.cancelLabel
                highlighted: frame.cancelIsDefault
                palette.button: frame.cancelIsDefault ? frame.accentColor : frame.palette.button
                palette.buttonText: frame.cancelIsDefault ? "#ffffff" : frame.palette.buttonText
                palette.highlight: frame.accentColor
                onClicked: frame.cancelPressed()
            }
            Button {
                id: okButton
                objectName: frame.objectPrefix + "OkButton"
                visible: frame.okLabel !== ""
                text: frame.okLabel
                highlighted: !frame.cancelIsDefault
                palette.button: frame.cancelIsDefault ? frame.palette.button : frame.accentColor
                palette.buttonText: frame.cancelIsDefault ? frame.palette.buttonText : "#ffffff"
                palette.highlight: frame.accentColor
                onClicked: frame.okPressed()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: frame.visible && frame.returnAccepts
                 && (frame.cancelIsDefault ? frame.cancelLabel !== "" : frame.okLabel !== "")
        onActivated: frame.cancelIsDefault ? frame.cancelPressed() : frame.okPressed()
    }
    // Also a dialog that only informs (no Cancel button) closes on Escape,
    // answering as Cancel does.
    Shortcut {
        sequence: "Escape"
        enabled: frame.visible
        onActivated: frame.cancelPressed()
    }
}
