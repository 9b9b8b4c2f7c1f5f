import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The first-run introduction of My Day: a few pages to swipe through;
// "Close" turns it off for the next starts.
Rectangle {
    id: intro
    objectName: "mydayIntroOverlay"
    property real sf: 1
    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null
    signal closed()
    color: "#f2101418"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16 * intro.sf
        spacing: 8 * intro.sf

        SwipeView {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            MyDayIntroTagFrame {
                sf: intro.sf
                mark: "\u2600"
                title: qsTr("Know what to do next")
                description: qsTr("My Day shows the tasks of today, the inbox and the overdue tasks beside your calendar.")
            }
            MyDayIntroTagFrame {
                sf: intro.sf
                mark: "+"
                title: qsTr("Add tasks on the go")
                description: qsTr("Type a task into the field at the top: on the Today tab it gets the next free time slot of the day.")
            }
            MyDayIntroTagFrame {
                sf: intro.sf
                mark: "\u21B3"
                title: qsTr("Drop any task on another task to make it a subtask")
                description: qsTr("Drop links and files on a tab to make tasks of them, and drag calendar events onto your lists.")
            }
        }
        RowLayout {
            Layout.fillWidth: true
            PageIndicator {
                count: pages.count
                currentIndex: pages.currentIndex
                interactive: true
                onCurrentIndexChanged: pages.currentIndex = currentIndex
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "mydayIntroClose"
                text: qsTr("Close")
                onClicked: {
                    if (intro.handler)
                        intro.handler.disableFirstRun()
                    intro.closed()
                }
            }
        }
    }
}
