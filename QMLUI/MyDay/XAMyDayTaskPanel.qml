import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import com.plomvander.XASymbol 1.0

// The tabs today, inbox and overdue with the open tasks of the selected
// one. The tab and the model (an ActionModel) are the controller's
// (QtMyDayHandler: selectedTab, taskModel). Each tab has a go-to button
// (the list in the main window) and a drop target (links and files dropped
// become tasks of that list).
Rectangle {
    id: panel
    objectName: "taskPanel_"
    property real sf: 1
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    property int selectedTab: handler ? handler.selectedTab : 0
    readonly property var model: handler ? handler.taskModel : null

    function selectTab(tab) {
        if (handler)
            handler.selectedTab = tab
        else
            selectedTab = tab
    }
    readonly property var listUIDs: ["INTERNAL REVIEW TODAY", "GLOBAL INBOX", "INTERNAL REVIEW OVERDUE"]
    readonly property int taskCount: list.count

    radius: 6 * sf
    color: "#1fffffff"

    onSelectedTabChanged: if (handler) handler.updateModelForMyDay()

    function goToList(tab) {
        if (!handler)
            return
        if (tab === 1)
            handler.activateInbox()
        else if (tab === 2)
            handler.activateReviewOverdue()
        else
            handler.activateReviewToday()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6 * panel.sf
        spacing: 4 * panel.sf

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * panel.sf
            Repeater {
                model: [qsTr("TODAY"), qsTr("INBOX"), qsTr("OVERDUE")]
                delegate: XAMyDayTaskPanelButton {
                    sf: panel.sf
                    text: modelData
                    selected: panel.selectedTab === index
                    listUID: panel.listUIDs[index]
                    onClicked: panel.selectTab(index)
                    onGoToRequested: panel.goToList(index)
                }
            }
            Item { Layout.fillWidth: true }
        }

        ListView {
            id: list
            objectName: "mydayTaskList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.model
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: row
                // Section rows of the list stand for no task.
                readonly property bool isTask: uid !== undefined && String(uid).indexOf("INTERNAL") !== 0
                property bool done: false
                width: ListView.view.width
                height: isTask ? 34 * panel.sf : 0
                visible: isTask

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 4 * panel.sf
                    color: hover.containsMouse ? "#1affffff" : "transparent"
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6 * panel.sf
                    anchors.rightMargin: 8 * panel.sf
                    spacing: 8 * panel.sf
                    Rectangle {
                        id: check
                        objectName: "mydayTaskCheck"
                        width: 16 * panel.sf
                        height: width
                        radius: width / 2
                        color: row.done ? "#34a853" : "transparent"
                        border.color: row.done ? "#34a853" : "#b3ffffff"
                        border.width: 1.5
                        XASymbol {
                            anchors.centerIn: parent
                            visible: row.done
                            text: "\u2713"
                            color: "#ffffff"
                            font.pixelSize: 11 * panel.sf
                        }
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6 * panel.sf
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                if (!panel.handler)
                                    return
                                if (row.done) {
                                    panel.handler.setCompletedStateForUID(false, uid)
                                    row.done = false
                                } else {
                                    row.done = panel.handler.setCompletedStateForUID(true, uid)
                                }
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: name !== undefined ? name : ""
                        elide: Text.ElideRight
                        color: row.done ? "#d9ffffff" : "#ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 13 * panel.sf
                        font.strikeout: row.done
                    }
                    Label {
                        text: panel.handler && review_dt !== undefined ? panel.handler.dayMarkupFromDateTime(review_dt) : ""
                        color: "#e6ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 11 * panel.sf
                    }
                }
            }
        }
        Label {
            visible: list.count === 0
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12 * panel.sf
            text: qsTr("No tasks")
            color: "#e6ffffff"
            font.family: XATheme.baseFontFamily
            font.pixelSize: 13 * panel.sf
        }
    }
}
