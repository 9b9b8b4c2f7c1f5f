import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0

// The library panel: the Focus, Projects and Contexts tabs over the three
// library models. A click on an entry asks the work area controller
// (QtHandler) to show its list; the controller sets selectedUID back.
Rectangle {
    id: menuContent
    objectName: "menu_content_"

    property int selectedTab: 0
    property string selectedUID: ""
    property int projectSortOrder: 0
    property int contextSortOrder: 0
    property int uiTabSize: 0
    property int uiFontSize: 0
    property real scaleFactor: 1.0
    // The model of the selected tab (the context properties are null until
    // the work area has published them).
    readonly property var currentModel: selectedTab === 1 ? projectSelectionModel
                                        : selectedTab === 2 ? contextSelectionModel
                                        : focusSelectionModel

    color: "#eceef2"

    function changeTabBarSelection(tab) {
        selectedTab = tab === "PROJECT" ? 1 : (tab === "CONTEXT" ? 2 : 0)
    }
    function scrollToIndex(row) { libraryList.positionViewAtIndex(Math.max(0, row), ListView.Beginning) }
    function scrollToEndNoAnimation() { libraryList.positionViewAtEnd() }
    // Renaming in place arrives with the library commands.
    function startEdit() {}
    function refocusAfterSearch() { libraryList.forceActiveFocus() }

    // Asks for the list of an entry of the selected tab.
    function activateEntry(uid, itemType) {
        if (!uid || !QtHandler)
            return
        selectedUID = uid
        if (selectedTab === 1)
            QtHandler.projectSelectionChangedInLibrary(uid)
        else if (selectedTab === 2)
            QtHandler.contextSelectionChangedInLibrary(uid)
        else
            QtHandler.focusSelectionChanged(uid)
    }

    // Opens or closes the entry's branch.
    function toggleBranch(uid, opened) {
        var model = currentModel
        if (!model)
            return
        if (selectedTab === 1) {
            if (opened) model.collapseProject(uid); else model.expandProject(uid)
        } else if (selectedTab === 2) {
            if (opened) model.collapseContext(uid); else model.expandContext(uid)
        } else {
            if (opened) model.collapseFocus(uid); else model.expandFocus(uid)
        }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: "#dcdfe5"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        TabBar {
            id: tabBar
            objectName: "libraryTabBar"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            currentIndex: menuContent.selectedTab
            onCurrentIndexChanged: menuContent.selectedTab = currentIndex
            background: Rectangle { color: "#dfe2e8"; radius: 6 }

            Repeater {
                model: [qsTr("Focus"), qsTr("Projects"), qsTr("Contexts")]
                TabButton {
                    text: modelData
                    font.pixelSize: 12
                    font.weight: checked ? Font.DemiBold : Font.Normal
                    contentItem: Label {
                        text: parent.text
                        font: parent.font
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: parent.checked ? "#1f2430" : "#5b6272"
                    }
                    background: Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 5
                        color: parent.checked ? "#ffffff" : "transparent"
                    }
                }
            }
        }

        ListView {
            id: libraryList
            objectName: "libraryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            model: menuContent.currentModel
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: entry
                // Section headers are level -2; fixed entries -1; the tree from 0.
                readonly property bool isSection: model.level === -2
                readonly property bool isSelected: !isSection && model.uid === menuContent.selectedUID
                readonly property string entryUID: model.uid
                readonly property string rowText: model.name + "|" + model.uid + "|" + model.level + "|" + model.count
                width: ListView.view.width
                height: isSection ? 30 : 30
                leftPadding: isSection ? 16 : 14 + Math.max(model.level, 0) * 14
                rightPadding: 12
                highlighted: isSelected
                hoverEnabled: true

                onClicked: {
                    if (isSection)
                        menuContent.toggleBranch(model.uid, model.isOpened)
                    else
                        menuContent.activateEntry(model.uid, model.itemtype)
                }

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    radius: 5
                    color: entry.isSelected ? XATheme.signatureColor
                                            : (entry.hovered && !entry.isSection ? "#dfe3ea" : "transparent")
                }

                contentItem: RowLayout {
                    spacing: 8
                    Image {
                        visible: !entry.isSection && source !== ""
                        source: entry.isSection ? "" : (entry.isSelected ? model.iconpathSelected : model.iconpath)
                        sourceSize.width: 18
                        sourceSize.height: 18
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        fillMode: Image.PreserveAspectFit
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.isSection ? String(model.name).toUpperCase() : model.name
                        elide: Text.ElideRight
                        font.pixelSize: entry.isSection ? 11 : 13
                        font.weight: entry.isSection ? Font.DemiBold : Font.Normal
                        color: entry.isSelected ? "white" : (entry.isSection ? "#7a8190" : "#262a33")
                    }
                    Label {
                        visible: !entry.isSection && Number(model.count) > 0
                        text: model.count
                        font.pixelSize: 11
                        color: entry.isSelected ? "white" : "#7a8190"
                    }
                    Label {
                        visible: entry.isSection && model.hasChildren
                        text: model.isOpened ? "\u25BE" : "\u25B8"
                        font.pixelSize: 11
                        color: "#7a8190"
                    }
                }
            }
        }
    }
}
