import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The top of the task panel: the restore banner of a task in the trash,
// then the completion circle, the title and the task's option and mail
// buttons.
ColumnLayout {
    id: titleRow
    property Item inspector
    property alias titleInput: titleInput
    property alias taskOptionsButton: taskOptionsButton
    spacing: Math.round(8 * inspector.sf)

    // The title field shows the task's title unless it is being typed in.
    function followTask() {
        if (!titleInput.activeFocus)
            titleInput.text = inspector.panel.title
    }

    // --- the restore banner of a task in the trash ------------------
    Rectangle {
        objectName: "inspectorDeletedBanner"
        Layout.fillWidth: true
        visible: inspector.panel.deleted
        implicitHeight: bannerRow.implicitHeight + Math.round(10 * inspector.sf)
        radius: Math.round(4 * inspector.sf)
        color: inspector.dark ? "#5a3a3a" : "#fdecec"
        border.color: inspector.dark ? "#7a4a4a" : "#f5c2c2"
        RowLayout {
            id: bannerRow
            anchors { fill: parent; leftMargin: Math.round(8 * inspector.sf); rightMargin: Math.round(4 * inspector.sf) }
            Label {
                Layout.fillWidth: true
                text: qsTr("Item deleted.")
                font: XATheme.labelFontForDialog()
                color: inspector.textColor
            }
            Button {
                objectName: "inspectorRestoreButton"
                text: qsTr("Restore")
                font: XATheme.labelFontForDialog()
                enabled: !inspector.readOnly
                onClicked: if (inspector.handler) inspector.handler.undeleteItem(inspector.panel.uid)
            }
        }
    }

    // --- completion, title, options ------------------------
    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(6 * inspector.sf)
        Rectangle {
            id: completeButton
            objectName: "inspectorCompleteButton"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.round(5 * inspector.sf)
            Layout.preferredWidth: Math.round(18 * inspector.sf)
            Layout.preferredHeight: Math.round(18 * inspector.sf)
            radius: width / 2
            color: "transparent"
            border.width: Math.max(1, Math.round(1.5 * inspector.sf))
            border.color: inspector.mutedTextColor
            opacity: inspector.editable ? 1.0 : 0.5
            // The completed look over the open one, shown by its opacity:
            // completing or reopening draws no circle or mark anew.
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "#3b82f6"
                opacity: inspector.panel.completed ? 1 : 0
                XASymbol {
                    anchors.centerIn: parent
                    text: "\u2713"
                    color: "white"
                    font.pixelSize: Math.round(12 * inspector.sf)
                    font.bold: true
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: inspector.editable
                cursorShape: Qt.PointingHandCursor
                onClicked: inspector.panel.setField("completed", !inspector.panel.completed)
            }
            ToolTip.visible: completeMouseHover.hovered
            ToolTip.text: inspector.panel.completed ? qsTr("Completed %1").arg(inspector.panel.completedText) : qsTr("Complete")
            ToolTip.delay: 600
            HoverHandler { id: completeMouseHover }
        }
        TextArea {
            id: titleInput
            objectName: "inspectorTitle"
            Layout.fillWidth: true
            text: inspector.panel.title
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            readOnly: !inspector.editable
            selectByMouse: true
            font: XATheme.headerFontForPopOver()
            color: inspector.panel.completed ? inspector.mutedTextColor : inspector.textColor
            leftPadding: Math.round(4 * inspector.sf)
            rightPadding: Math.round(4 * inspector.sf)
            topPadding: Math.round(3 * inspector.sf)
            bottomPadding: Math.round(3 * inspector.sf)
            placeholderText: qsTr("Title")
            background: Rectangle {
                radius: Math.round(3 * inspector.sf)
                color: titleInput.activeFocus ? inspector.fieldColor : "transparent"
                border.color: titleInput.activeFocus ? "#8fb3ee" : "transparent"
            }
            Keys.onReturnPressed: { inspector.commitTitle(); inspector.forceActiveFocus() }
            Keys.onEnterPressed: { inspector.commitTitle(); inspector.forceActiveFocus() }
            Keys.onEscapePressed: { text = inspector.panel.title; inspector.forceActiveFocus() }
            onActiveFocusChanged: if (!activeFocus && text !== inspector.panel.title) inspector.commitTitle()
        }
        ToolButton {
            id: taskOptionsButton
            objectName: "inspectorTaskOptionsButton"
            Layout.alignment: Qt.AlignTop
            text: "..."
            font.bold: true
            palette.buttonText: inspector.textColor
            palette.button: inspector.buttonColor
            enabled: !inspector.readOnly
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Task Options")
            ToolTip.delay: 600
            onClicked: inspector.showTaskOptions()
        }
        ToolButton {
            objectName: "inspectorShareButton"
            Layout.alignment: Qt.AlignTop
            text: "\u2709"
            contentItem: XASymbol {
                text: parent.text; font: parent.font; color: parent.palette.buttonText
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            palette.buttonText: inspector.textColor
            palette.button: inspector.buttonColor
            enabled: inspector.hasTask
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Send Task by Email")
            ToolTip.delay: 600
            onClicked: if (inspector.handler) inspector.handler.qmlShareCurrentTaskButtonPressed()
        }
    }
}
