import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.plomvander.XATheme 1.0
import "MainMenu"
import "MainMenu/MenuBuilder.js" as MenuBuilder
import "MainToolBar"

// The toolbar of the main window (its header): the main toolbar's items in
// their order. Every item asks the controller for its state
// (validateToolbarItemEnabled/Selected/ToggleState) and calls the
// controller's slot; the pull-downs show the controller's menus through the
// menu bridge.
ToolBar {
    id: toolbar
    objectName: "mainToolBar"

    // The main window controller; null until the window is built.
    property var handler: null
    property var menuModel: (typeof QtMainMenuModel !== "undefined") ? QtMainMenuModel : null
    property real scaleFactor: (typeof qtPixelScaleFactor !== "undefined") ? qtPixelScaleFactor : 1.0
    // The window's dark appearance (frame styles Dark and Dark Glass).
    property bool dark: false
    // Bumped to ask every item again (after each click, and on the timer
    // when one of the answers the items were given has changed).
    property int validation: 0
    property string validationKey: ""
    // The identifiers the items ask about, in the order first asked.
    property var askedIdentifiers: ({})

    function revalidate() { validation++ }
    function revalidateIfChanged() {
        const key = handler ? handler.toolbarValidationKey(Object.keys(askedIdentifiers)) : ""
        if (key !== validationKey) {
            validationKey = key
            validation++
        }
    }
    function enabledFor(identifier) {
        validation
        askedIdentifiers[identifier] = true
        return handler ? handler.validateToolbarItemEnabled(identifier) === true : false
    }
    function selectedFor(identifier) {
        validation
        askedIdentifiers[identifier] = true
        return handler ? handler.validateToolbarItemSelected(identifier) === true : false
    }
    function toggleStateFor(identifier) {
        validation
        askedIdentifiers[identifier] = true
        return handler ? Number(handler.validateToolbarItemToggleState(identifier)) : 0
    }
    function iconUrl(name) {
        return "qrc:/Elements/png/" + name + XATheme.imageHidpiTag(scaleFactor) + ".png"
    }
    function call(slot, argument) {
        if (!handler)
            return
        if (argument === undefined)
            handler[slot]()
        else
            handler[slot](argument)
        revalidate()
    }

    Timer {
        interval: 400
        repeat: true
        running: toolbar.handler !== null && toolbar.visible
        onTriggered: toolbar.revalidateIfChanged()
    }

    implicitHeight: 44
    background: Rectangle {
        color: toolbar.dark ? "#24282e" : "#ffffff"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: toolbar.dark ? "#1b1e23" : "#e2e5ea" }
    }

    // Shows the controller's menu for a pull-down item, as it is now.
    function openPullDown(button, identifier) {
        if (!handler || !menuModel)
            return
        var qmenu = handler.validateToolbarItemMenu(identifier)
        if (!qmenu)
            return
        var menu = menuComponent.createObject(button, { qmenu: qmenu, menuModel: menuModel })
        MenuBuilder.fillMenu(menu, menuModel.entriesForMenu(qmenu), menuParts, menuModel)
        menu.closed.connect(function() { menu.destroy() })
        menu.popup(button, 0, button.height + 2)
    }

    Component { id: menuComponent; MainMenu {} }
    Component { id: itemComponent; MainMenuItem {} }
    Component { id: separatorComponent; MainMenuSeparator {} }
    readonly property var menuParts: ({ menu: menuComponent, item: itemComponent, separator: separatorComponent })


    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        ToolbarButton {
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarChangePerspective"
            image: toolbar.toggleStateFor("QtMainTBIdentifierChangePerspective") !== 0
                   ? "OSXToolbarPerspectiveFocusButton20px" : "OSXToolbarPerspectiveHelicopterButton20px"
            tip: qsTr("Toggle Helicopter and Focus Perspective")
            label: qsTr("Change Perspective")
            onClicked: toolbar.call("togglePerspective")
        }
        Item {
            Layout.preferredWidth: Math.max(6, toolbar.toggleStateFor("QtMainTBIdentifierAlignedSpacer"))
        }
        ToolbarButton {
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarAddAction"
            image: "OSXToolbarAdd2Button20px"
            tip: qsTr("Create a new action")
            label: qsTr("Add Task")
            enabled: toolbar.enabledFor("QtMainTBIdentifierAddAction")
            onClicked: toolbar.call("addNewItemAtSublevelAsDefault")
        }
        ToolbarButton {
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarShowQuickAdd"
            image: "OSXToolbarShowQuickAddButton20px"
            tip: qsTr("Show Quick Add Window")
            label: qsTr("Quick Add")
            onClicked: toolbar.call("showQuickAddWindow")
        }
        Item { Layout.preferredWidth: 12 }
        SegmentedGroup {
            toolbar: toolbar
            dark: toolbar.dark
            objectName: "toolbarViewAs"
            identifier: "QtMainTBIdentifierViewAs"
            images: ["OSXToolbarListModeButton20px", "OSXToolbarListModeButton20px", "OSXToolbarPreviewModeButton20px"]
            tips: [qsTr("Single Line"), qsTr("Compact"), qsTr("Expanded")]
            onSegmentClicked: toolbar.call(index === 0 ? "toggleShowActionsSingleLine"
                                           : (index === 1 ? "toggleShowActionsCompact" : "toggleShowActionsExpanded"))
        }
        ToolbarButton {
            id: toolbarSortMenu
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarSortMenu"
            onClicked: toolbar.openPullDown(toolbarSortMenu, "QtMainTBIdentifierSortMenu")
            image: "OSXToolbarArrangeButton16px"
            tip: qsTr("Arrange sort order")
            label: qsTr("Arrange")
        }
        SegmentedGroup {
            toolbar: toolbar
            dark: toolbar.dark
            objectName: "toolbarViewAIDFilter"
            identifier: "QtMainTBIdentifierViewAIDFilter"
            images: ["OSXToolbarAIDFilterOffNew20px", "OSXToolbarAIDFilterAi20px", "OSXToolbarAIDFilterA20px",
                     "OSXToolbarAIDFilterI20px", "OSXToolbarAIDFilterD20px"]
            tips: [qsTr("Disable AID Filter"), qsTr("Intelligent Actions"), qsTr("Actions"), qsTr("Information"),
                   qsTr("Decisions")]
            onSegmentClicked: toolbar.call("setAIDFilter", [0, 8, 1, 2, 4][index])
        }
        ToolbarButton {
            id: toolbarActionMenu
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarActionMenu"
            onClicked: toolbar.openPullDown(toolbarActionMenu, "QtMainTBIdentifierActionMenu")
            image: "OSXToolbarWheelButton16px"
            tip: qsTr("Display Action Menu")
            label: qsTr("Action")
        }
        ToolbarButton {
            id: toolbarShareMenu
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarShareMenu"
            onClicked: toolbar.openPullDown(toolbarShareMenu, "QtMainTBIdentifierShareMenu")
            image: "OSXToolbarShareButton16px"
            tip: qsTr("Display Share Menu")
            label: qsTr("Share")
        }
        Item { Layout.fillWidth: true }
        ToolbarButton {
            scaleFactor: toolbar.scaleFactor
            dark: toolbar.dark
            objectName: "toolbarToggleRibbonUI"
            image: toolbar.toggleStateFor("QtMainTBIdentifierToggleRibbonUI") !== 0
                   ? "OSXToolbarRibbonUIHideButton20px" : "OSXToolbarRibbonUIButton20px"
            tip: qsTr("Show/Hide Ribbon")
            label: qsTr("Toggle Ribbon")
            onClicked: toolbar.call("toggleRibbonUI")
        }
    }
}
