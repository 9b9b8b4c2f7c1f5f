import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "Map/Settings"

// The preferences window: the bar of the eight sections (the window's
// toolbar, published as qtMacToolBar) and the page of the chosen section.
// preselectSection(code) shows a section's page; a click in the bar goes
// through the toolbar, whose action tells this view which page to show.
Rectangle {
    id: root

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var toolbar: typeof qtMacToolBar !== "undefined" ? qtMacToolBar : null
    readonly property var sectionCodes: ["GENERAL", "LIBRARY", "TASKLIST", "INTEGRATION",
                                         "REVIEW", "STORAGE", "NETWORK", "SECURITY"]
    property string currentSection: "GENERAL"
    readonly property int currentIndex: Math.max(0, sectionCodes.indexOf(currentSection))

    // Shows the page of the section; an unknown code changes nothing.
    function preselectSection(section) {
        if (sectionCodes.indexOf(section) >= 0)
            currentSection = section
    }

    function currentPage() {
        return pages.children[currentIndex]
    }

    color: "#f4f5f7"
    implicitWidth: Math.round(640 * sf)
    implicitHeight: Math.round(480 * sf)

    // The section bar.
    Rectangle {
        id: sectionBar
        objectName: "sectionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.round(70 * root.sf)
        gradient: Gradient {
            GradientStop { position: 0; color: "#fbfbfc" }
            GradientStop { position: 1; color: "#eef0f3" }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#d3d7de"
        }

        Flickable {
            anchors.fill: parent
            contentWidth: sectionRow.width
            contentHeight: height
            interactive: contentWidth > width
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: sectionRow
                x: Math.max(0, (sectionBar.width - width) / 2)
                height: parent.height
                spacing: Math.round(2 * root.sf)

                Repeater {
                    model: root.toolbar ? root.toolbar.items : []

                    AbstractButton {
                        id: item
                        objectName: "toolbarItem_" + modelData.identifier
                        readonly property bool selected: root.toolbar
                                                         && root.toolbar.selectedItemIdentifier === modelData.identifier
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(Math.round(66 * root.sf), title.implicitWidth + Math.round(14 * root.sf))
                        height: Math.round(60 * root.sf)
                        hoverEnabled: true
                        focusPolicy: Qt.TabFocus
                        Accessible.name: modelData.title
                        Accessible.role: Accessible.PageTab

                        background: Rectangle {
                            radius: Math.round(8 * root.sf)
                            color: item.selected ? "#dfe3ea" : item.pressed ? "#e6e9ee" : item.hovered ? "#eceef2" : "transparent"
                            border.color: item.activeFocus ? XATheme.signatureColor : "transparent"
                        }

                        contentItem: Item {
                            Image {
                                id: icon
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: Math.round(5 * root.sf)
                                width: Math.round(32 * root.sf)
                                height: width
                                sourceSize.width: width * 2
                                sourceSize.height: height * 2
                                source: modelData.iconSource
                                smooth: true
                            }
                            Text {
                                id: title
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.top: icon.bottom
                                anchors.topMargin: Math.round(3 * root.sf)
                                text: modelData.title
                                font: XATheme.tabFontForDialog()
                                color: item.selected ? "#111418" : "#3a404a"
                                visible: !(root.toolbar && root.toolbar.iconsOnly)
                            }
                        }

                        onClicked: root.toolbar.triggerItem(modelData.identifier)
                    }
                }
            }
        }
    }

    // The pages, in the order of the sections.
    StackLayout {
        id: pages
        objectName: "pages"
        anchors.top: sectionBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: root.currentIndex

        SettingsPanelGeneral {}
        SettingsPanelLibrary {}
        SettingsPanelTaskView {}
        SettingsPanelIntegration {}
        SettingsPanelReview {}
        SettingsPanelStorage {}
        SettingsPanelNetwork {}
        SettingsPanelSecurity {}
    }
}
