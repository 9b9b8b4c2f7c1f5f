import QtQuick 2.15
import QtQuick.Controls 2.15
import com.plomvander.XATheme 1.0
import "Settings"

// The style picker of the work area, in two views. "Apply Theme" offers the
// twelve presets: a click stores the preset's name under
// displayUIThemeIntegratedSelection and applies it. "Customize Theme" edits
// the theme keys one by one; every change there also stores the empty text
// under displayUIThemeIntegratedSelection, so no preset is marked afterwards.
Rectangle {
    id: picker
    objectName: "pickerUIStyle2"

    property real sf: typeof qtPixelScaleFactor !== "undefined" ? qtPixelScaleFactor : 1
    property var handler: typeof QtPreferencesHandler !== "undefined" ? QtPreferencesHandler : null
    // 0 "Apply Theme", 1 "Customize Theme".
    property int view: 0
    property string currentTheme: ""
    // The "Background" tab of the custom view: 0 image, 1 colour.
    property int backgroundTab: 0
    readonly property var styleNames: [qsTr("Automatic"), qsTr("Light Glass"), qsTr("Dark Glass"),
                                       qsTr("Transparent"), qsTr("Light"), qsTr("Dark")]
    readonly property var viewNames: [qsTr("Remember"), qsTr("Task List"), qsTr("Mind Map"), qsTr("WBS"),
                                      qsTr("Kanban"), qsTr("Eisenhower")]
    readonly property var loadStyleNames: [qsTr("Remember"), qsTr("Single Line"), qsTr("Compact"),
                                           qsTr("2 Lines"), qsTr("3 Lines"), qsTr("4 Lines")]
    // The stored values of the load style segments; any other value shows
    // as "Remember".
    readonly property var loadStyleValues: [-2, -1, 0, 2, 3, 4]
    signal closeRequested()

    function loadStyleIndex(value) {
        var index = loadStyleValues.indexOf(value)
        return index >= 0 ? index : 0
    }

    function reload() {
        currentTheme = handler ? handler.getStringFromSettings("displayUIThemeIntegratedSelection", "") : ""
        imageGrid.currentTitle = handler ? handler.getStringFromSettings("displayUIBackgroundImageIntegrated5Selection", "") : ""
        colorGrid.currentColor = handler ? handler.getStringFromSettings("displayUIBackgroundColorCode5Selection", "#ffffff") : ""
        customPage.reloadAll()
        inspectors.reload()
    }

    function applyTheme(name) {
        if (!handler)
            return
        handler.setStringForSettings("displayUIThemeIntegratedSelection", name)
        handler.applyTheme(name)
        reload()
    }

    // Opens the custom view at its last section, the background.
    function showBackground() {
        view = 1
        customPage.contentY = Math.max(0, customPage.contentHeight - customPage.height)
    }

    // After any change on the custom view: no preset is marked any more.
    function customized() {
        if (handler)
            handler.setStringForSettings("displayUIThemeIntegratedSelection", "")
        currentTheme = ""
    }

    function pickBackgroundImage(title) {
        if (!handler)
            return
        handler.setStringForSettings("displayUIBackgroundImageIntegrated5Selection", title)
        handler.defaultDisplaySettingsChanged()
        customized()
        imageGrid.currentTitle = title
    }

    function pickBackgroundColor(color) {
        if (!handler)
            return
        var name = handler.colorNameFromColor(color)
        handler.setStringForSettings("displayUIBackgroundColorCode5Selection", name)
        handler.defaultDisplaySettingsChanged()
        customized()
        colorGrid.currentColor = name
    }

    implicitWidth: Math.round(700 * sf)
    implicitHeight: Math.round(580 * sf)
    radius: Math.round(10 * sf)
    color: "#f4f5f7"
    border.color: "#d5d9e0"
    clip: true

    Component.onCompleted: {
        reload()
        backgroundTab = imageGrid.currentTitle !== "" ? 0 : 1
    }
    onVisibleChanged: if (visible) reload()

    // The title bar with the two views.
    Rectangle {
        id: titleBar
        width: parent.width
        height: Math.round(52 * picker.sf)
        radius: picker.radius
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
        Text {
            x: Math.round(20 * picker.sf)
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Style")
            font: XATheme.headerFontForDialog()
            color: "#1f232a"
        }
        SettingsSegmentedControl {
            objectName: "styleViews"
            anchors.centerIn: parent
            sf: picker.sf
            model: [qsTr("Apply Theme"), qsTr("Customize Theme")]
            currentIndex: picker.view
            onActivated: picker.view = index
        }
        SettingsButton {
            objectName: "styleDone"
            anchors.right: parent.right
            anchors.rightMargin: Math.round(16 * picker.sf)
            anchors.verticalCenter: parent.verticalCenter
            sf: picker.sf
            text: qsTr("Done")
            onClicked: picker.closeRequested()
        }
    }

    // "Apply Theme".
    SettingsPage {
        id: themePage
        objectName: "applyThemeView"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sf: picker.sf
        visible: picker.view === 0

        SettingsSection {
            title: qsTr("Default Themes")
            sf: picker.sf
            Item {
                width: parent.width
                height: themeGrid.height + 2 * Math.round(14 * picker.sf)
                PickerDefaultThemesSelectionGrid {
                    id: themeGrid
                    objectName: "defaultThemesGrid"
                    anchors.centerIn: parent
                    sf: picker.sf
                    currentTheme: picker.currentTheme
                    onThemeChosen: picker.applyTheme(name)
                }
            }
        }
        SettingsSectionLabel {
            sf: picker.sf
            text: qsTr("A theme sets the window and bar styles, the look of the tasks in every view and the background. Change single settings under Customize Theme.")
        }
    }

    // "Customize Theme".
    SettingsPage {
        id: customPage
        objectName: "customizeThemeView"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        sf: picker.sf
        visible: picker.view === 1

        SettingsSection {
            title: qsTr("Style")
            sf: picker.sf
            SettingsOptionSegmented {
                objectName: "displayLibraryUIWindowsStyleV5Selection"
                label: qsTr("Frame")
                key: "displayLibraryUIWindowsStyleV5Selection"
                segments: picker.styleNames
                defaultValue: 5
                relay: "defaultDisplaySettingsChanged"
                handler: picker.handler
                onChanged: picker.customized()
            }
            // One choice for the three inspector keys; no segment while
            // they differ.
            SettingsOptionRow {
                id: inspectors
                objectName: "inspectorStyles"
                readonly property var keys: ["itemInspectorUIStyle", "dateTimeSelectorUIStyle", "topBarUIStyle"]
                property int selectedIndex: -1
                label: qsTr("Inspectors")
                sf: picker.sf

                function reload() {
                    if (!picker.handler)
                        return
                    var first = picker.handler.getIntFromSettings(keys[0], 0)
                    for (var i = 1; i < keys.length; ++i) {
                        if (picker.handler.getIntFromSettings(keys[i], 0) !== first) {
                            selectedIndex = -1
                            return
                        }
                    }
                    selectedIndex = first >= 0 && first < picker.styleNames.length ? first : -1
                }

                function choose(index) {
                    if (!picker.handler || index < 0 || index >= picker.styleNames.length)
                        return
                    for (var i = 0; i < keys.length; ++i)
                        picker.handler.setIntForSettings(keys[i], index)
                    picker.handler.defaultInspectorSettingsChanged()
                    picker.handler.defaultDisplaySettingsChanged()
                    picker.customized()
                    reload()
                }

                control: SettingsSegmentedControl {
                    objectName: "inspectorStylesSegments"
                    sf: picker.sf
                    model: picker.styleNames
                    currentIndex: inspectors.selectedIndex
                    onActivated: inspectors.choose(index)
                }
            }
        }

        SettingsSection {
            title: qsTr("Default view for")
            sf: picker.sf
            Repeater {
                model: [["taskViewDefaultStyleForInbox", qsTr("Inbox")],
                        ["taskViewDefaultStyleForProjects", qsTr("Projects")]]
                SettingsOptionSegmented {
                    objectName: modelData[0]
                    label: modelData[1]
                    key: modelData[0]
                    segments: picker.viewNames
                    defaultValue: 1
                    handler: picker.handler
                    onChanged: picker.customized()
                }
            }
        }

        Repeater {
            // The three views with their load style keys and page defaults.
            model: [
                { title: qsTr("Task List Load Style"), nodeLabel: qsTr("Node"), styleLabel: qsTr("Frame"),
                  keys: ["taskViewNodeStyle", "taskViewNodeBorderStyle", "taskViewTextColorStyle", "taskViewNodeColorMarkerStyle"],
                  defaults: [0, 0, 1, 1] },
                { title: qsTr("Mind Map Load Style"), nodeLabel: qsTr("Node Size"), styleLabel: qsTr("Node Style"),
                  keys: ["lrDiagramViewNodeStyle", "lrDiagramNodeBorderStyle", "lrDiagramTextColorStyle", "lrDiagramViewNodeColorMarkerStyle"],
                  defaults: [0, 0, 1, 1] },
                { title: qsTr("WBS Load Style"), nodeLabel: qsTr("Node Size"), styleLabel: qsTr("Node Style"),
                  keys: ["wbsViewNodeStyle", "wbsNodeBorderStyle", "wbsTextColorStyle", "wbsViewNodeColorMarkerStyle"],
                  defaults: [1, 0, 1, 1] }
            ]
            SettingsSection {
                title: modelData.title
                sf: picker.sf
                SettingsOptionSegmented {
                    objectName: modelData.keys[0]
                    label: modelData.nodeLabel
                    key: modelData.keys[0]
                    segments: picker.loadStyleNames
                    values: picker.loadStyleValues
                    indexForValue: picker.loadStyleIndex
                    defaultValue: modelData.defaults[0]
                    handler: picker.handler
                    onChanged: picker.customized()
                }
                SettingsOptionSegmented {
                    objectName: modelData.keys[1]
                    label: modelData.styleLabel
                    key: modelData.keys[1]
                    segments: [qsTr("Rounded"), qsTr("Transparent"), qsTr("Square")]
                    defaultValue: modelData.defaults[1]
                    handler: picker.handler
                    onChanged: picker.customized()
                }
                SettingsOptionSegmented {
                    objectName: modelData.keys[2]
                    label: qsTr("Text")
                    key: modelData.keys[2]
                    segments: [qsTr("Light"), qsTr("Dark")]
                    defaultValue: modelData.defaults[2]
                    handler: picker.handler
                    onChanged: picker.customized()
                }
                SettingsOptionSegmented {
                    objectName: modelData.keys[3]
                    label: qsTr("Marker")
                    key: modelData.keys[3]
                    segments: [qsTr("Background"), qsTr("Line")]
                    defaultValue: modelData.defaults[3]
                    handler: picker.handler
                    onChanged: picker.customized()
                }
            }
        }

        SettingsSection {
            title: qsTr("Background")
            sf: picker.sf
            SettingsOptionRow {
                objectName: "backgroundKind"
                label: qsTr("Background")
                sf: picker.sf
                control: SettingsSegmentedControl {
                    objectName: "backgroundTabs"
                    sf: picker.sf
                    model: [qsTr("Image"), qsTr("Color")]
                    currentIndex: picker.backgroundTab
                    onActivated: picker.backgroundTab = index
                }
            }
            Item {
                width: parent.width
                height: (picker.backgroundTab === 0 ? imageGrid.height : colorGrid.height) + 2 * Math.round(12 * picker.sf)
                BackgroundImageGrid {
                    id: imageGrid
                    objectName: "styleBackgroundImages"
                    visible: picker.backgroundTab === 0
                    columns: Math.max(1, Math.floor((parent.width - Math.round(36 * picker.sf)) / cellWidth))
                    x: Math.round((parent.width - width) / 2)
                    y: Math.round(12 * picker.sf)
                    width: columns * cellWidth + Math.round(12 * picker.sf)
                    height: Math.round(2.3 * cellHeight)
                    sf: picker.sf
                    handler: picker.handler
                    onPicked: picker.pickBackgroundImage(title)
                }
                BackgroundColorGrid {
                    id: colorGrid
                    objectName: "styleBackgroundColors"
                    visible: picker.backgroundTab === 1
                    x: Math.round(16 * picker.sf)
                    y: Math.round(12 * picker.sf)
                    sf: picker.sf
                    onPicked: picker.pickBackgroundColor(color)
                }
            }
        }
    }
}
