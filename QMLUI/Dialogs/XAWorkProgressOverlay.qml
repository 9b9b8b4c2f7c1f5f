import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XAPopOverItem 1.0

// Shown over the whole window while long work runs on a worker (database
// clean-up and reset, imports): the work's name, a busy mark and, when the
// work counts its steps, how far it is; work that can stop has a Cancel
// button. Input to the window waits meanwhile.
Popup {
    id: overlay

    property string text: ""
    property int done: 0
    property int total: 0
    property bool cancellable: false
    property bool cancelPressed: false
    property color accentColor: "#2146a7"

    signal cancelRequested()

    function showWork(label, doneSteps, totalSteps, canCancel) {
        if (!opened)
            cancelPressed = false
        text = label
        done = doneSteps
        total = totalSteps
        cancellable = canCancel === true
        if (!opened)
            open()
    }
    function hideWork() { close() }

    modal: true
    closePolicy: Popup.NoAutoClose
    width: Math.max(300, Math.min(420, (parent && parent.width > 0 ? parent.width : 460) - 48))
    padding: 22

    // A popover balloon without a handle: the panel belongs to no control.
    background: XAPopOverItem {
        objectName: "workProgressBalloon"
        color: "#ffffff"
        showHandle: false
    }
    Overlay.modal: Rectangle { color: "#40202632" }

    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BusyIndicator {
                objectName: "workProgressBusy"
                running: overlay.opened
                implicitWidth: 32
                implicitHeight: 32
            }
            Label {
                objectName: "workProgressText"
                Layout.fillWidth: true
                text: overlay.text
                wrapMode: Text.WordWrap
                font: XATheme.labelFontForDialog()
                color: "#1f2430"
            }
        }
        ProgressBar {
            objectName: "workProgressBar"
            Layout.fillWidth: true
            indeterminate: overlay.total <= 0
            from: 0
            to: Math.max(1, overlay.total)
            value: overlay.done
        }
        Button {
            objectName: "workProgressCancel"
            Layout.alignment: Qt.AlignRight
            visible: overlay.cancellable
            enabled: !overlay.cancelPressed
            text: qsTr("Cancel")
            onClicked: {
                overlay.cancelPressed = true
                overlay.cancelRequested()
            }
        }
    }
}
