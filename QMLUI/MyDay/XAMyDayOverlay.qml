import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import com.plomvander.XATheme 1.0

// The My Day window's root: the header with date and time, the greeting
// with the quote of the day, the quick-add field, the task panel and the
// calendar column. The window's look and the controller's values come
// from the controller (QtMyDayHandler); the overlay item repeats the controller's
// properties so that the panels read them from one place.
Item {
    id: root
    width: 640
    height: 460

    property real pixelScaleFactor: handler ? handler.windowScale : 1
    property color baseColor: "#e2000000"
    property bool _firstRun: handler ? handler.firstRun : false
    property bool showLoadAnimation: handler ? handler.loadAnimation : false
    readonly property var _calendarSelectionModel: handler ? handler.calendarModel : null
    readonly property bool _globalEventStoreEnabled: handler ? handler.calendarStoreEnabled : false
    property bool calendarDockExpanded: handler ? handler.calendarDockExpanded : true

    readonly property var handler: typeof QtMyDayHandler !== "undefined" ? QtMyDayHandler : null

    // Called each time the window is shown; preloadTaskList names the list
    // to show first (empty: keep the tab).
    function showAsOverlay(preloadTaskList) {
        dts.refresh()
        qotd.refresh()
        if (preloadTaskList === "GLOBAL INBOX")
            overlay.taskPanel.selectTab(1)
        else if (preloadTaskList === "INTERNAL REVIEW OVERDUE")
            overlay.taskPanel.selectTab(2)
        else if (preloadTaskList === "INTERNAL REVIEW TODAY")
            overlay.taskPanel.selectTab(0)
        quickAdd.focusField()
    }

    // The window draws its own translucent background, so it looks right
    // without a compositor.
    Rectangle {
        anchors.fill: parent
        color: root.baseColor
    }
    Image {
        id: sky
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        opacity: 0.3
        asynchronous: true
        // Decoded while the window is shown, at the size it is drawn.
        sourceSize: Qt.size(width, height)
        source: root.Window.visibility === Window.Hidden || width <= 0 || height <= 0 ? ""
                : dts.hour >= 7 && dts.hour < 19 ? "qrc:///myday/QMLUI/MyDay/pics/daysky001@2x.jpg"
                                                 : "qrc:///myday/QMLUI/MyDay/pics/nightsky004@2x.jpg"
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00000000" }
            GradientStop { position: 1.0; color: "#99000000" }
        }
    }

    Item {
        id: overlay
        objectName: "mydayOverlay_"
        anchors.fill: parent
        anchors.margins: 18 * root.pixelScaleFactor

        property var _calendarSelectionModel: root._calendarSelectionModel
        property bool _globalEventStoreEnabled: root._globalEventStoreEnabled
        property bool calendarDockExpanded: root.calendarDockExpanded
        property alias taskPanel: taskPanel
        readonly property real sf: root.pixelScaleFactor

        ColumnLayout {
            anchors.fill: parent
            spacing: 12 * overlay.sf

            RowLayout {
                Layout.fillWidth: true
                spacing: 12 * overlay.sf
                ColumnLayout {
                    spacing: 2 * overlay.sf
                    Label {
                        text: qsTr("Daily Briefing")
                        color: "#ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 22 * overlay.sf
                        font.weight: Font.Light
                    }
                    Label {
                        text: Qt.formatDate(dts.now, Qt.DefaultLocaleLongDate)
                        color: "#e6ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 12 * overlay.sf
                    }
                }
                Item { Layout.fillWidth: true }
                XAMyDayDTSPanel {
                    id: dts
                    sf: overlay.sf
                }
                XAMyDayFlatButton {
                    id: calendarToggle
                    objectName: "mydayCalendarToggle"
                    text: qsTr("CALENDAR")
                    checkable: true
                    checked: root.calendarDockExpanded
                    font.pixelSize: 11 * overlay.sf
                    font.letterSpacing: 1
                    onToggled: {
                        if (root.handler) {
                            root.handler.calendarDockExpanded = checked
                            root.handler.writeCalendarSidebarSetting(checked)
                        } else {
                            root.calendarDockExpanded = checked
                        }
                    }
                }
            }

            XAMyDayQOTDPanel {
                id: qotd
                Layout.fillWidth: true
                sf: overlay.sf
                hour: dts.hour
            }

            XAMyDayQuickAddPanel {
                id: quickAdd
                Layout.fillWidth: true
                sf: overlay.sf
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 12 * overlay.sf

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 6 * overlay.sf
                    Label {
                        text: qsTr("TASKS")
                        color: "#e6ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 11 * overlay.sf
                        font.letterSpacing: 1.5
                    }
                    XAMyDayTaskPanel {
                        id: taskPanel
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        sf: overlay.sf
                    }
                }
                ColumnLayout {
                    visible: overlay.calendarDockExpanded
                    Layout.fillWidth: false
                    Layout.preferredWidth: Math.max(200 * overlay.sf, overlay.width * 0.36)
                    Layout.maximumWidth: Layout.preferredWidth
                    Layout.fillHeight: true
                    spacing: 6 * overlay.sf
                    Label {
                        text: qsTr("CALENDAR")
                        color: "#e6ffffff"
                        font.family: XATheme.baseFontFamily
                        font.pixelSize: 11 * overlay.sf
                        font.letterSpacing: 1.5
                    }
                    XAMyDayCalendarGridView {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        sf: overlay.sf
                        calendarModel: overlay._calendarSelectionModel
                        storeEnabled: overlay._globalEventStoreEnabled
                    }
                }
            }
        }
    }

    // Loading indicator while the main window starts.
    Rectangle {
        anchors.fill: parent
        visible: root.showLoadAnimation
        color: "#b0000000"
        Column {
            anchors.centerIn: parent
            spacing: 8 * root.pixelScaleFactor
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: root.showLoadAnimation
            }
            Label {
                text: qsTr("LOADING")
                color: "#ffffff"
                font.pixelSize: 12 * root.pixelScaleFactor
                font.letterSpacing: 2
            }
        }
    }

    // The first-run introduction, until it is closed.
    Loader {
        id: intro
        anchors.fill: parent
        active: root._firstRun
        source: "qrc:///myday/QMLUI/MyDay/MyDayIntroOverlay.qml"
        onLoaded: item.sf = Qt.binding(function() { return root.pixelScaleFactor })
        Connections {
            target: intro.item
            ignoreUnknownSignals: true
            function onClosed() { root._firstRun = false }
        }
    }
}
