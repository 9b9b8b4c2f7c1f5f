import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The backstage's print panel: list type, font size and note size, and
// "Print Now", which opens the print dialog at once with those choices
// (indices in the order shown; notes in grey).
ColumnLayout {
    id: panel
    objectName: "printPanelToPrinter"

    property real s: 1.0
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    // Sent before the print starts (the backstage closes).
    signal printRequested()

    spacing: Math.round(8 * panel.s)

    component Choice: RowLayout {
        property alias label: choiceLabel.text
        property alias box: choiceBox
        property alias model: choiceBox.model
        property alias currentIndex: choiceBox.currentIndex
        spacing: Math.round(10 * panel.s)
        Label {
            id: choiceLabel
            Layout.preferredWidth: Math.round(90 * panel.s)
            horizontalAlignment: Text.AlignRight
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(13 * panel.s)
            color: "#1f2430"
        }
        ComboBox {
            id: choiceBox
            Layout.preferredWidth: Math.round(160 * panel.s)
            font.family: XATheme.baseFontFamily
            font.pixelSize: Math.round(13 * panel.s)
        }
    }

    Choice {
        id: listType
        objectName: "printPanelListType"
        label: qsTr("List Type")
        model: [qsTr("Checklist"), qsTr("Tasklist")]
        currentIndex: 0
    }
    Choice {
        id: fontSize
        objectName: "printPanelFontSize"
        label: qsTr("Font Size")
        model: [qsTr("Large"), qsTr("Normal"), qsTr("Small")]
        currentIndex: 1
    }
    Choice {
        id: noteSize
        objectName: "printPanelNoteSize"
        label: qsTr("Note Size")
        model: [qsTr("Large"), qsTr("Normal"), qsTr("Small"), qsTr("None")]
        currentIndex: 1
    }
    Button {
        objectName: "printPanelPrintNow"
        Layout.topMargin: Math.round(8 * panel.s)
        Layout.preferredWidth: Math.round(260 * panel.s)
        Layout.preferredHeight: Math.round(36 * panel.s)
        highlighted: true
        text: qsTr("Print Now")
        font.family: XATheme.baseFontFamily
        font.pixelSize: Math.round(13 * panel.s)
        onClicked: {
            panel.printRequested()
            if (panel.handler)
                panel.handler.printNow(listType.currentIndex, fontSize.currentIndex, noteSize.currentIndex, false)
        }
    }
}
